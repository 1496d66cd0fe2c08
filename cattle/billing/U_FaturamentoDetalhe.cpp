/*
 * Runs the settlement form of one purchase order: it lists the order's settlements, opens the
 * items window to create or change one, and deletes them with their invoices. The order is the
 * current row of the billing list, read afresh through campoLista. FormCreate builds the helper
 * windows, and FormShow then opens the queries in an order where later steps read earlier ones.
 * The action buttons go through SpeedButton4Click, which checks with VerificaAcaoAcerto before
 * ExecutaAcaoAcerto acts. The invoice numbers, advances and discount held here are handed to the
 * items window for each opening.
 */
#include "U_FaturamentoDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "Compra.h"
#include "U_FaturamentoDetalheDesconto.h"
#include "U_FaturamentoDetalheObservacao.h"
#include "U_FaturamentoEntrada.h"
#include "U_FaturamentoEntradaAtalhos.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_LoginFaturamento.h"
#include "U_RegrasAcerto.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kSpeedButton1Click =
    u"SELECT /*PRG# 3321*/ min(f.codigo_fornecedor) FROM zorva_mat.fornecedor f\n"
    u"  JOIN zorva_pec.ordem_compra_gado o ON o.id_entidade_proprietario = f.id_entidade\n"
    u" WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// A null flag counts as 0, while an unknown category returns no row at all.
constexpr platform::TextConstant kValidaCategoriaEntrada =
    u"SELECT /*PRG# 3321*/ coalesce(imprime_nota_devolucao, 0) AS imprime_nota_devolucao\n"
    u"  FROM zorva_mat.categoria_nota_entrada\n"
    u" WHERE sequencial_categoria_entrada = :CATEGORIA";
// A column name cannot be a bound parameter, so %1 is replaced in the text before the statement
// runs. It must come from a fixed set of column names.
constexpr platform::TextConstant kMaiorTextoNotas = u"SELECT /*PRG# 3321*/ max(%1) FROM zorva_mat.nota_entrada";
constexpr platform::TextConstant kFormClose = u"DELETE /*PRG# 3321*/ FROM zorva_pec.temp_adiantamento_nota_entrada";
// Reads the stored closed flag again, since the row in the grid may be older than the database.
constexpr platform::TextConstant kSpeedButton4Click =
    u"SELECT /*PRG# 3321*/ encerrado FROM zorva_pec.acerto WHERE id_acerto = :ID_ACERTO";
// A producer invoice goes back to its former settlement only if it still belongs to the one being
// deleted and the former one still exists. Otherwise no row matches, and kExcluiAcertoAtual2 then
// frees the invoice if it is still linked.
constexpr platform::TextConstant kExcluiAcertoAtual =
    u"UPDATE /*PRG# 3321*/ zorva_pec.nota_fiscal_produtor SET id_acerto = :ANTERIOR\n"
    u" WHERE id_nota_fiscal_produtor = :NOTA_PRODUTOR AND id_acerto = :ID_ACERTO\n"
    u"   AND EXISTS (SELECT 1 FROM zorva_pec.acerto WHERE id_acerto = :ANTERIOR)";
// Frees whatever producer invoices are still linked, so it has to run after the links have been
// given back.
constexpr platform::TextConstant kExcluiAcertoAtual2 =
    u"UPDATE /*PRG# 3321*/ zorva_pec.nota_fiscal_produtor SET id_acerto = NULL\n"
    u" WHERE id_acerto = :ID_ACERTO";
constexpr platform::TextConstant kExcluiAcertoAtual3 =
    u"DELETE /*PRG# 3321*/ FROM zorva_pec.acerto_forma_pagamento WHERE id_acerto = :ID_ACERTO";
constexpr platform::TextConstant kExcluiAcertoAtual4 =
    u"DELETE /*PRG# 3321*/ FROM zorva_pec.acerto WHERE id_acerto = :ID_ACERTO";
constexpr platform::TextConstant kExcluiAcertoAtual5 =
    u"DELETE /*PRG# 3321*/ FROM zorva_pec.ocorrencia_acerto WHERE id_acerto = :ID_ACERTO";
constexpr platform::TextConstant kExcluiAcertoAtual6 =
    u"DELETE /*PRG# 3321*/ FROM zorva_mat.vencimentos_nota WHERE sequencial_nota_entrada = :NOTA";
// Payable titles are kept and only lose their link to the invoice, which is about to be deleted.
constexpr platform::TextConstant kExcluiAcertoAtual7 =
    u"UPDATE /*PRG# 3321*/ zorva_fin.titulo_pagar SET sequencial_nota_entrada = NULL\n"
    u" WHERE sequencial_nota_entrada = :NOTA";
constexpr platform::TextConstant kExcluiAcertoAtual8 =
    u"DELETE /*PRG# 3321*/ FROM zorva_pec.adiantamento_nota_entrada WHERE sequencial_nota_entrada = :NOTA";
constexpr platform::TextConstant kExcluiAcertoAtual9 =
    u"DELETE /*PRG# 3321*/ FROM zorva_pec.item_especie_nota WHERE sequencial_nota_entrada = :NOTA";
constexpr platform::TextConstant kExcluiAcertoAtual10 =
    u"UPDATE /*PRG# 3321*/ zorva_mat.nota_entrada SET nota_saida = NULL\n"
    u" WHERE sequencial_nota_entrada = :NOTA";
// This is a database function called through SELECT, which is why it runs with selectValue and not
// with executeSql.
constexpr platform::TextConstant kExcluiAcertoAtual11 =
    u"SELECT /*PRG# 3321*/ zorva_mat.pkg_tributacao_entrada__desfaz_calculo_irrf_csll(:NOTA)";
constexpr platform::TextConstant kExcluiAcertoAtual12 =
    u"DELETE /*PRG# 3321*/ FROM zorva_mat.nota_entrada WHERE sequencial_nota_entrada = :NOTA";
// kAcertos and kNotas are not run by themselves in the deletion: they are put as subselects into
// the commands for a whole order, which then need only the parameter :OC.
constexpr platform::TextConstant kAcertos =
    u"SELECT a.id_acerto FROM zorva_pec.acerto a WHERE a.id_ordem_compra_gado = :OC";
// Settlements without an invoice are left out, so the IN lists built from this hold no nulls.
constexpr platform::TextConstant kNotas =
    u"SELECT a.sequencial_nota_entrada FROM zorva_pec.acerto a\n"
    u" WHERE a.id_ordem_compra_gado = :OC AND a.sequencial_nota_entrada IS NOT NULL";
// Reaches the titles through the order's advances and not through its invoices, so an advance
// title is unlinked whichever invoice it points at.
constexpr platform::TextConstant kExcluiAcerto =
    u"UPDATE /*PRG# 3321*/ zorva_fin.titulo_pagar SET sequencial_nota_entrada = NULL\n"
    u" WHERE sequencial_titulo_pagar IN (SELECT ad.sequencial_titulo_pagar\n"
    u"                                     FROM zorva_pec.adiantamento_compra_gado ad\n"
    u"                                    WHERE ad.id_ordem_compra_gado = :OC)";
constexpr platform::TextConstant kExcluiAcerto2 =
    u"DELETE /*PRG# 3321*/ FROM zorva_pec.acerto WHERE id_ordem_compra_gado = :OC";
constexpr platform::TextConstant kSpbCategoriaEntradaClick =
    u"SELECT /*PRG# 3321*/ sequencial_categoria_entrada AS \"Código\", descricao AS \"Descrição\"\n"
    u"  FROM zorva_mat.categoria_nota_entrada\n"
    u" WHERE visibilidade = 'F'\n"
    u"   AND coalesce(imprime_nota_devolucao, 0) = 1";
constexpr platform::TextConstant kFormaPagamentoSefazCategoria =
    u"SELECT /*PRG# 3321*/ forma_pgto_sefaz, desc_meio_pagamento_sefaz\n"
    u"  FROM zorva_mat.categoria_nota_entrada\n"
    u" WHERE sequencial_categoria_entrada = :CATEGORIA";
// Same two columns as the category statement, but as stored on an invoice; FormShow uses it when
// the order already has a settlement.
constexpr platform::TextConstant kFormaPagamentoSefazNota =
    u"SELECT /*PRG# 3321*/ forma_pgto_sefaz, desc_meio_pagamento_sefaz\n"
    u"  FROM zorva_mat.nota_entrada\n"
    u" WHERE sequencial_nota_entrada = :NOTA_ENTRADA";
constexpr platform::TextConstant kCategoriaContabiliza = u"SELECT /*PRG# 3321*/ coalesce(contabilizar, 0)\n"
                                                         u"  FROM zorva_mat.categoria_nota_entrada\n"
                                                         u" WHERE sequencial_categoria_entrada = :CATEGORIA";
// Finds payable titles with a settlement date among the settlement's payment lines. Lines with an
// id_historico_ocorrencia_dev do not count, so their titles do not block a change.
constexpr platform::TextConstant kTituloBaixadoAcerto =
    uR"SQL(SELECT /*PRG# 3321*/ tp.data_baixa, tp.sequencial_titulo_pagar
  FROM zorva_fin.titulo_pagar tp
 WHERE tp.sequencial_titulo_pagar IN (SELECT afp.sequencial_titulo_pagar
                                        FROM zorva_pec.acerto_forma_pagamento afp
                                       WHERE afp.id_acerto = :ID_ACERTO
                                         AND afp.id_historico_ocorrencia_dev IS NULL)
   AND tp.data_baixa IS NOT NULL
 ORDER BY tp.sequencial_titulo_pagar)SQL";
constexpr platform::TextConstant kValorDevolucaoAcerto =
    u"SELECT /*PRG# 3321*/ zorva_pec.pkg_acerto__valor_devolucao_acerto(:ID_ACERTO) AS valor";
// A sum without grouping returns exactly one row, and coalesce makes it 0 when nothing matches.
constexpr platform::TextConstant kValorOcorrenciaNFComplementoDebito =
    uR"SQL(SELECT /*PRG# 3321*/ coalesce(sum(oa.valor), 0) AS valor
  FROM zorva_pec.ocorrencia_acerto oa
  JOIN zorva_pec.ocorrencia o ON o.codigo_ocorrencia = oa.codigo_ocorrencia
 WHERE oa.id_acerto = :ID_ACERTO
   AND o.gera_nota_complemento = 1
   AND o.tipo = 'D')SQL";
} // namespace

using namespace platform::controls;
using platform::Currency;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;

TF_FaturamentoDetalhe *F_FaturamentoDetalhe = nullptr;

namespace {

// Gives the billing list only when it is open and has a current row, so a non-null result can be
// read without further tests.
Dataset *listaOrdens()
{
    return F_FaturamentoEntrada && F_FaturamentoEntrada->MainTable->active() &&
                   !F_FaturamentoEntrada->MainTable->isEmpty()
               ? F_FaturamentoEntrada->MainTable
               : nullptr;
}

// Returns null both when there is no current order and when the list lacks the column. Callers
// that convert the result to a number then get 0.
QVariant campoLista(const char *nome)
{
    Dataset *lista = listaOrdens();
    const platform::db::Field *f = lista ? lista->findField(QString::fromUtf8(nome)) : nullptr;
    return f ? f->value() : QVariant();
}

void defineParametro(Query &q, const char *nome, const QVariant &valor)
{
    q.paramByName(QString::fromLatin1(nome)).setValue(valor);
}

constexpr const char *kFormatoReais = "R$ ##,###,##0.00";
// Money columns of the settlement list. Q_AcertoAfterOpen looks each one up with findField, so a
// name the query does not return is skipped.
const char *const kCamposReais[] = {
    "VALOR_BRUTO",           "ICMS_ORIGEM",      "VALOR_ADIANTAMENTO", "VALOR_LIQUIDO",
    "VALOR_LIQUIDO_TELA",    "VALOR_FUNRURAL",   "VALOR_FUNDEPEC",     "VALOR_BONUS_FIDELIDADE",
    "VALOR_BONUS_QUALIDADE", "Valor Total",      "VALOR_INCENTIVO",    "CUSTO_LIQUIDO",
    "CUSTO_TOTAL",           "VALOR_FUNDEINFRA", "VALOR_FUNDESA",      "TOTAL_PRECO_OC",
    "VALOR_DESPESAS"};
const char *const kCamposPercentuais[] = {"ALIQUOTA_FUNRURAL", "ALIQUOTA_FUNDEINFRA"};
const char *const kCamposDecimais[] = {"VALOR_IRRF", "VALOR_CSLL", "BONUS_FIDELIDADE", "BONUS_QUALIDADE"};

constexpr platform::TextConstant kAtencao = u"Atenção";

} // namespace

TF_FaturamentoDetalhe::TF_FaturamentoDetalhe(QWidget *AOwner)
    : TCF_FaturamentoDetalhe(AOwner, QStringLiteral("F_FaturamentoDetalhe"))
{
    // The first form created becomes the global one, and only that form clears it in the
    // destructor, so a second instance does not disturb it.
    if (!F_FaturamentoDetalhe)
        F_FaturamentoDetalhe = this;
    CriaComponentesEncerramento();
}

TF_FaturamentoDetalhe::~TF_FaturamentoDetalhe()
{
    if (F_FaturamentoDetalhe == this)
        F_FaturamentoDetalhe = nullptr;
}

// Reads the list each time instead of keeping a copy, so it changes when the list moves to another
// order. It is null when there is no current order.
QVariant TF_FaturamentoDetalhe::OrdemCompra() const
{
    return campoLista("Número Ordem Compra");
}

QVariant TF_FaturamentoDetalhe::Empresa() const
{
    return campoLista("Empresa");
}

int TF_FaturamentoDetalhe::CompraTransferencia() const
{
    return campoLista("compra_transferencia").toInt();
}

// 0 stands for no current settlement; callers test for it before using the id.
platform::Id TF_FaturamentoDetalhe::AcertoAtual() const
{
    return Q_Acerto->active() && !Q_Acerto->isEmpty() ? Q_Acerto->fieldByName(QStringLiteral("ID_ACERTO")).asId() : 0;
}

// ---- creation, showing, closing ----------------------------------------------------------------

void TF_FaturamentoDetalhe::FormCreate(QObject *Sender)
{
    TCF_FaturamentoDetalhe::FormCreate(Sender);

    // The order header reads the billing list's current row.
    if (F_FaturamentoEntrada)
        VinculaCabecalhoOrdem(F_FaturamentoEntrada->DS_MainTable);

    // Opened before the due dates are worked out, because FORMA_CALCULO_VENCIMENTO decides which
    // date they start from. FormShow opens it again for the showing.
    Q_Parametros->close();
    defineParametro(*Q_Parametros, "CODIGO_EMPRESA", Empresa());
    defineParametro(*Q_Parametros, "ID_ORDEM_COMPRA_GADO", OrdemCompra());
    Q_Parametros->open();

    // Due dates from the slaughter date, the issue date (still empty) or the shipment date.
    const QString forma = Q_Parametros->isEmpty()
                              ? QString()
                              : Q_Parametros->fieldByName(QStringLiteral("FORMA_CALCULO_VENCIMENTO")).asString();
    // Stays null for form "F" while the issue date box is empty, and also when the chosen column
    // of the list is null.
    QVariant dataFaturamento;
    if (forma == QLatin1String("A"))
        dataFaturamento = campoLista("Data Abate");
    else if (forma == QLatin1String("F"))
        dataFaturamento =
            cxDateEdit1->date().isValid() ? QVariant(platform::makeDateTime(cxDateEdit1->date())) : QVariant();
    else
        dataFaturamento = campoLista("Data Embarque");
    Q_FormaPagamentoOC->close();
    defineParametro(*Q_FormaPagamentoOC, "DATA_FATURAMENTO", dataFaturamento);
    defineParametro(*Q_FormaPagamentoOC, "ID_ORDEM_COMPRA_GADO", OrdemCompra());
    Q_FormaPagamentoOC->open();

    // Created as a child of this form; FormDestroy deletes it and clears the global pointer.
    F_FaturamentoDetalheObservacao = ui::create<TF_FaturamentoDetalheObservacao>(this);

    // The shortcuts dialog shows the current settlement's rate.
    if (F_FaturamentoEntradaAtalhos)
        F_FaturamentoEntradaAtalhos->AliquotaFunruralAcerto = [this] {
            // The shortcuts dialog keeps this function, which captures this form. FormDestroy must
            // clear it, or the dialog would call into a destroyed form.
            if (!Q_Acerto->active() || Q_Acerto->isEmpty())
                return QString();
            return Q_Acerto->fieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).displayText();
        };

    // 4. The settlement items window lives as long as this form.
    F_ItemFaturamentoDetalhe = ui::create<TF_ItemFaturamentoDetalhe>(this);
}

void TF_FaturamentoDetalhe::FormShow(QObject *Sender)
{
    // 1.
    TCF_FaturamentoDetalhe::FormShow(Sender);
    FaturamentoDetalheAberto = true;

    // 2. The company's invoice number mask.
    const QVariant empresaLista =
        F_FaturamentoEntrada && F_FaturamentoEntrada->Q_Empresa->active() && !F_FaturamentoEntrada->Q_Empresa->isEmpty()
            ? F_FaturamentoEntrada->Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
            : Empresa();
    // Takes the company of the list's open company query when it has a row, else the company of
    // the current order. Q_ExibeNFAfterOpen reads the mask from here, so this must be open before
    // AbreNotasAcerto runs in step 13.
    Q_NotaEntradaParametro->close();
    defineParametro(*Q_NotaEntradaParametro, "CODIGO_EMPRESA", empresaLista);
    Q_NotaEntradaParametro->open();

    // 3. The invoice legend, as the database names the situations.
    const std::pair<const char *, QLabel *> legendas[] = {
        {"D", lblNaoEmitidas}, {"A", lblEmitidas}, {"C", lblCanceladas}, {"R", lblDenegadas}};
    // The procedure is reopened once for each situation code, with its text and colour going to
    // the matching label. The invoice grid later takes its row colours from these same labels.
    for (const auto &[situacao, rotulo] : legendas) {
        SP_DESCRICAO_SITUACAO_TELAS->close();
        defineParametro(*SP_DESCRICAO_SITUACAO_TELAS, "SITUACAO", QString::fromLatin1(situacao));
        SP_DESCRICAO_SITUACAO_TELAS->open();
        // A situation the database does not describe keeps the label's own text and colour;
        // likewise an invalid colour name below leaves the palette alone.
        if (SP_DESCRICAO_SITUACAO_TELAS->isEmpty())
            continue;
        rotulo->setText(SP_DESCRICAO_SITUACAO_TELAS->fieldByName(QStringLiteral("SITUACAO")).asString());
        const QColor cor =
            colorFromName(SP_DESCRICAO_SITUACAO_TELAS->fieldByName(QStringLiteral("COR_LABEL")).asString());
        if (cor.isValid()) {
            QPalette p = rotulo->palette();
            p.setColor(QPalette::WindowText, cor);
            rotulo->setPalette(p);
        }
    }
    SP_DESCRICAO_SITUACAO_TELAS->close();

    // 4.
    vMetodoPisCofins = LeConfiguracao(QStringLiteral("METODO_PIS_COFINS")).toString();
    // The menu item follows the list's shortcut key, and AbreItensAcerto passes that key on to the
    // items window as text.
    Atalhos1->setShortcut(F_FaturamentoEntrada ? F_FaturamentoEntrada->Atalhos1->shortcut() : QKeySequence());

    // 5.
    Q_VenParametros->close();
    defineParametro(*Q_VenParametros, "CODIGO_EMPRESA", Empresa());
    Q_VenParametros->open();
    utiliza_nfe =
        Q_VenParametros->isEmpty() ? 0 : Q_VenParametros->fieldByName(QStringLiteral("UTILIZA_NFE")).asInteger();
    tipo_ambiente = Q_VenParametros->isEmpty()
                        ? 0
                        : Q_VenParametros->fieldByName(QStringLiteral("IDENTIFICACAO_AMBIENTE_NFE")).asInteger();
    tipo_emissor =
        Q_VenParametros->isEmpty() ? 0 : Q_VenParametros->fieldByName(QStringLiteral("TIPO_EMISSOR")).asInteger();

    // 6.
    ValorRandomico = ui::random(400);
    // Amounts left from an earlier showing must not reach the first settlement of this one.
    adiantamento = Currency();
    adiantamento_compra = Currency();

    // 7.
    AbreAcerto();
    // AbreAcerto has just positioned the settlement list, and the entry invoice is the one of its
    // current row. Without a settlement there is no invoice to open.
    if (!Q_Acerto->isEmpty())
        AbreNotaEntrada();

    // 8.
    Q_Parametros->close();
    defineParametro(*Q_Parametros, "CODIGO_EMPRESA", Empresa());
    defineParametro(*Q_Parametros, "ID_ORDEM_COMPRA_GADO", OrdemCompra());
    Q_Parametros->open();
    Q_CodSEFAZ->close();
    defineParametro(*Q_CodSEFAZ, "COD_SEFAZ", QVariant());
    defineParametro(*Q_CodSEFAZ, "DESC_MEIO_PAGAMENTO_SEFAZ", QVariant());
    Q_CodSEFAZ->open();
    // The row is put into edit at once because the category handler in step 9 and the assignments
    // in step 16 write to its fields.
    Q_CodSEFAZ->edit();
    Q_PgtoSEFAZ->close();
    Q_PgtoSEFAZ->open();
    DBLKPgtoSEFAZ->reloadList();

    // 9.
    QVariant categoria = Q_Acerto->isEmpty()
                             ? QVariant()
                             : Q_Acerto->fieldByName(QStringLiteral("SEQ_CATEGORIA_ENTRADA_ACERTO")).value();
    // The settlement's own category comes first; the company parameter serves only when there is
    // no settlement or it has no category.
    if (categoria.isNull() && !Q_Parametros->isEmpty())
        categoria = Q_Parametros->fieldByName(QStringLiteral("CATEGORIA_A_PRAZO")).value();
    edtCategoriaEntrada->setValue(categoria);
    // The exit handler is called directly because setting the box in code is not the same as
    // leaving it: the description and the payment means have to follow the new category too.
    edtCategoriaEntradaExit(edtCategoriaEntrada);

    // 10.
    desconto_pf = Currency();
    AbreEntidade();

    // 11.
    HabilitaBotoes();

    // 12.
    cxDateEdit1->setDate(DataHoraServidor().date());
    // Needs Q_Parametros from step 8, which says whether the entry date is the day before the
    // issue date.
    AjustaDataEntrada();

    // 13.
    AbreNotasAcerto();

    // 14.
    Q_Parametro->close();
    defineParametro(*Q_Parametro, "CODIGO_EMPRESA", Empresa());
    Q_Parametro->open();
    // Shown only when both the order takes part in the bonus programme and the company parameter
    // has it switched on; HabilitaBonus then decides whether the button can be pressed.
    B_Bonus->setVisible(campoLista("PARTICIPA_PROGRAMA_BONUS").toInt() == 1 && !Q_Parametro->isEmpty() &&
                        Q_Parametro->fieldByName(QStringLiteral("PROGRAMA_BONUS")).asInteger() == 1);
    HabilitaBonus();

    // 15.
    AtualizaBotaoEncerrar();

    // 16.
    if (!Q_Acerto->isEmpty()) {
        QString codigo, descricao;
        // With a settlement, the payment means come from its invoice and replace what the category
        // may have proposed in step 9. This is why the step comes after the category handler.
        FormaPagamentoSefazNota(Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value(), codigo,
                                descricao);
        Q_CodSEFAZ->fieldByName(QStringLiteral("COD_SEFAZ")).setValue(codigo);
        Q_CodSEFAZ->fieldByName(QStringLiteral("DESC_MEIO_PAGAMENTO_SEFAZ")).setValue(descricao);
    }
    DBLKPgtoSEFAZExit(DBLKPgtoSEFAZ);
}

// The checks run in sequence, and the first refusal keeps the form open: first the base class,
// then the advances, then the legal entity's invoices.
void TF_FaturamentoDetalhe::FormCloseQuery(QObject *Sender, bool &CanClose)
{
    TCF_FaturamentoDetalhe::FormCloseQuery(Sender, CanClose);
    if (!CanClose)
        return;
    // Advances of the order that no settlement deducted.
    const Currency bruto = Q_Acerto->active() && !Q_Acerto->isEmpty()
                               ? Q_Acerto->fieldByName(QStringLiteral("VALOR_BRUTO")).asCurrency()
                               : Currency();
    // The two functions let the check delete all settlements of the order and read the list again.
    // ExcluiAcerto does not refresh the list itself, so the second one is needed after it.
    CanClose = VerificaDescontoAdiantamento(
        OrdemCompra().toLongLong(), Empresa().toLongLong(), bruto, [this] { ExcluiAcerto(); },
        [this] { AtivaQueryAcerto(); });
    // A legal entity's invoices that do not add up to its settlement.
    if (CanClose)
        CanClose = VerificarAcertoPessoaJuridica();
}

void TF_FaturamentoDetalhe::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    // The advances this connection chose while the form was open.
    platform::db::executeSql(BaseDados(), kFormClose, {});
    TCF_FaturamentoDetalhe::FormClose(Sender, Action);
    // The shortcuts dialog serves the list again.
    if (F_FaturamentoEntradaAtalhos)
        F_FaturamentoEntradaAtalhos->Habilita(true, true, false, false);
}

void TF_FaturamentoDetalhe::FormDestroy(QObject *Sender)
{
    // Cleared before the form goes, since the function captures this form and the dialog can live
    // longer.
    if (F_FaturamentoEntradaAtalhos)
        F_FaturamentoEntradaAtalhos->AliquotaFunruralAcerto = nullptr;
    // Deletes the window only if this form is its parent; one that belongs to another form must
    // stay valid for that form.
    if (F_FaturamentoDetalheObservacao && F_FaturamentoDetalheObservacao->parent() == this) {
        delete F_FaturamentoDetalheObservacao;
        F_FaturamentoDetalheObservacao = nullptr;
    }
    TCF_FaturamentoDetalhe::FormDestroy(Sender);
}

void TF_FaturamentoDetalhe::B_SairClick(QObject *Sender)
{
    TCF_FaturamentoDetalhe::B_SairClick(Sender);
}

// ---- the settlement list -----------------------------------------------------------------------

void TF_FaturamentoDetalhe::AbreAcerto()
{
    // The query is closed before the parameter changes and opened again after it, so the list is
    // always read for the order current at this moment.
    Q_Acerto->close();
    defineParametro(*Q_Acerto, "ID_ORDEM_COMPRA_GADO", OrdemCompra());
    Q_Acerto->open();
}

void TF_FaturamentoDetalhe::AbreNotaEntrada()
{
    Q_NotaEntrada->close();
    // With no settlement the parameter is null, so that the invoice of an earlier row is not kept.
    defineParametro(*Q_NotaEntrada, "SEQUENCIAL_NOTA_ENTRADA",
                    Q_Acerto->isEmpty() ? QVariant()
                                        : Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value());
    Q_NotaEntrada->open();
}

// Looks up the order's owner as an entity of the type the settlement needs. ExecutaAcaoAcerto
// takes an empty result to mean that the rancher is not registered as a supplier, and then refuses
// a new settlement.
void TF_FaturamentoDetalhe::AbreEntidade()
{
    Q_Entidade->close();
    defineParametro(*Q_Entidade, "ID_ENTIDADE", campoLista("ID_ENTIDADE_PROPRIETARIO"));
    defineParametro(*Q_Entidade, "CODIGO_TIPO_ENTIDADE", 3);
    Q_Entidade->open();
}

void TF_FaturamentoDetalhe::AtivaQueryAcerto()
{
    // The current id is noted before the list is reopened, so the clerk stays on the same
    // settlement. If it has been deleted, or there was none, the first row becomes current.
    const platform::Id atual = AcertoAtual();
    AbreAcerto();
    if (atual == 0 || !Q_Acerto->locate(QStringLiteral("ID_ACERTO"), atual))
        Q_Acerto->first();
    CheckBox1->setChecked(!Q_Acerto->isEmpty() &&
                          Q_Acerto->fieldByName(QStringLiteral("ACERTO_PESSOA_JURIDICA")).asInteger() == 1);
}

// Without settlements the actions that need a selected one are switched off; adding stays
// possible, as its button is not in this group.
void TF_FaturamentoDetalhe::HabilitaBotoes()
{
    const bool temAcertos = Q_Acerto->active() && !Q_Acerto->isEmpty();
    for (SpeedButton *b : {SpeedButton5, SpeedButton6, SpeedButton8})
        b->setEnabled(temAcertos);
}

void TF_FaturamentoDetalhe::AtualizaBotaoEncerrar()
{
    // The one button both closes and releases: its text and hint follow the ENCERRADO flag of the
    // current settlement. It has to be refreshed on every scroll, which Q_AcertoAfterScroll does.
    const bool encerrado = Q_Acerto->active() && !Q_Acerto->isEmpty() &&
                           Q_Acerto->fieldByName(QStringLiteral("ENCERRADO")).asInteger() == 1;
    // Without a settlement there is nothing to close.
    B_Encerrar->setEnabled(Q_Acerto->active() && !Q_Acerto->isEmpty());
    B_Encerrar->setText(encerrado ? QStringLiteral("&Liberar") : QStringLiteral("&Encerrar"));
    B_Encerrar->setToolTip(encerrado ? QStringLiteral("Libera Acerto") : QStringLiteral("Encerra Acerto"));
    MostraSituacaoServico();
}

void TF_FaturamentoDetalhe::HabilitaBonus()
{
    // The bonus can be worked on only while the order has no settlement yet, so this must be
    // called again after each insertion or deletion.
    B_Bonus->setEnabled(Q_Acerto->active() && Q_Acerto->isEmpty());
}

void TF_FaturamentoDetalhe::Q_AcertoAfterOpen(Dataset &DataSet)
{
    // The name lists have different types, arrays and an initializer list, so the helper takes
    // either. A column that the query does not return is skipped and not treated as an error.
    auto formata = [&](const auto &nomes, const char *formato) {
        for (const char *nome : nomes)
            if (platform::db::Field *f = DataSet.findField(QString::fromUtf8(nome)))
                f->setDisplayFormat(QString::fromUtf8(formato));
    };
    formata(kCamposReais, kFormatoReais);
    formata(kCamposPercentuais, "##,###,##0.00 %");
    formata(std::initializer_list<const char *>{"ALIQUOTA_FUNDEPEC"}, "##,###,##0.0000");
    formata(kCamposDecimais, "##,###,##0.00");
    CheckBox1->setChecked(!DataSet.isEmpty() &&
                          DataSet.fieldByName(QStringLiteral("ACERTO_PESSOA_JURIDICA")).asInteger() == 1);
    // The payment means is chosen only before the order's first settlement.
    DBLKPgtoSEFAZ->setEnabled(DataSet.isEmpty());
    dbeDescricaoMeioPagamento->setEnabled(DataSet.isEmpty());
    // Called after the two controls have been enabled or disabled as a whole, so that the
    // description box ends up matching the payment code as well.
    DBLKPgtoSEFAZExit(DBLKPgtoSEFAZ);
}

void TF_FaturamentoDetalhe::Q_AcertoNewRecord(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("VALOR_INCENTIVO")).setValue(0);
}

void TF_FaturamentoDetalhe::Q_AcertoAfterInsert(Dataset &DataSet)
{
    auto campo = [&](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    // The key is taken from the sequence on insertion, not on post, so the new settlement can be
    // referred to by its id before it is stored.
    campo("ID_ACERTO").setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO")));
    campo("ID_ORDEM_COMPRA_GADO").setValue(OrdemCompra());
    const QDate emissao = cxDateEdit1->date();
    const QDate entrada = cxDateEdit2->date();
    // An empty or invalid date box gives a null date in the record.
    campo("DATA").setValue(emissao.isValid() ? QVariant(platform::makeDateTime(emissao)) : QVariant());
    campo("DATA_ENTRADA").setValue(entrada.isValid() ? QVariant(platform::makeDateTime(entrada)) : QVariant());
    campo("USUARIO").setValue(UsuarioBanco());
    campo("SITUACAO_ACERTO").setValue(QStringLiteral("C"));
    // The amounts start at zero and not at null, so they can be shown and added up before anything
    // has been worked out.
    for (const char *nome : {"VALOR_BRUTO", "ICMS_ORIGEM", "ALIQUOTA_FUNRURAL", "ALIQUOTA_FUNDEPEC",
                             "VALOR_ADIANTAMENTO", "VALOR_LIQUIDO", "VALOR_DESPESAS", "ADIANTAMENTO_COMPRA"})
        campo(nome).setAsCurrency(Currency());
    campo("SUBTOTALIZA").setValue(0);
    const QVariant devolucao =
        F_FaturamentoEntrada && F_FaturamentoEntrada->Q_ParametrosMateriais->active() &&
                !F_FaturamentoEntrada->Q_ParametrosMateriais->isEmpty()
            ? F_FaturamentoEntrada->Q_ParametrosMateriais->fieldByName(QStringLiteral("DEVOLUCAO_FINANCEIRA_DEFAULT"))
                  .value()
            : QVariant();
    // The default comes from the materials parameters of the billing list; it stays null when that
    // query is closed or empty.
    campo("DEVOLUCAO_FINANCEIRA").setValue(devolucao);
    campo("ACERTO_PESSOA_JURIDICA").setValue(CheckBox1->isChecked() ? 1 : 0);
}

void TF_FaturamentoDetalhe::Q_AcertoAfterScroll(Dataset &DataSet)
{
    // Reached when the list has no rows. The invoice grid and the close button are still
    // refreshed, or they would go on showing the last settlement.
    if (DataSet.isEmpty()) {
        AbreNotasAcerto();
        AtualizaBotaoEncerrar();
        return;
    }
    // The category box follows the selected settlement only when that settlement has a category
    // description; otherwise the clerk's current choice stays.
    if (!DataSet.fieldByName(QStringLiteral("DESCRICAO_CATEGORIA")).asString().trimmed().isEmpty()) {
        QVariant categoria = DataSet.fieldByName(QStringLiteral("SEQ_CATEGORIA_ENTRADA_ACERTO")).value();
        // The category stored on the settlement comes first, and the other category column of the
        // row fills in when it is null.
        if (categoria.isNull())
            categoria = DataSet.fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value();
        edtCategoriaEntrada->setValue(categoria);
        edtCategoriaEntradaExit(edtCategoriaEntrada);
    }
    AbreNotasAcerto();
    AtualizaBotaoEncerrar();
}

// Stops a deletion with Abort after showing the settled titles. ExcluiAcertoAtual deletes by SQL
// and not through the data set, so it calls this handler itself.
void TF_FaturamentoDetalhe::Q_AcertoBeforeDelete(Dataset &DataSet)
{
    if (TituloBaixadoAcerto(DataSet.fieldByName(QStringLiteral("ID_ACERTO")).asId(), true))
        throw platform::Abort();
}

void TF_FaturamentoDetalhe::Q_AcertoAfterDelete(Dataset &)
{
    HabilitaBonus();
}

void TF_FaturamentoDetalhe::Q_AcertoUpdateError()
{
    Q_Acerto->cancel();
    Q_Acerto->edit();
}

void TF_FaturamentoDetalhe::DBGrid1DrawColumnCell(int Row, const DBGridColumn &, CellStyle &Style)
{
    // The grid may paint a row that the query no longer has, for example while it is reopened, so
    // the index is checked before valueAt.
    if (!Q_Acerto->active() || Row < 0 || Row >= Q_Acerto->recordCount())
        return;
    if (Style.selected && DBGrid1->hasFocus()) {
        Style.foreground = Qt::white;
        return;
    }
    auto valor = [&](const char *nome) {
        // Reads the row being painted without moving the data set; fieldByName alone would give
        // the value of the current row for every line.
        return Q_Acerto->valueAt(Row, Q_Acerto->fieldByName(QString::fromLatin1(nome))).toInt();
    };
    if (valor("ENCERRADO") != 1)
        return;
    // Only closed settlements are coloured, in the colours of the legend labels. Cancelled ones
    // take the cancelled colour, and a closed one that is marked DEVOLUCAO but not cancelled keeps
    // the normal colour.
    if (valor("CANCELADO") == 0 && valor("DEVOLUCAO") == 0)
        Style.foreground = Label_Encerrados->palette().color(QPalette::WindowText);
    else if (valor("CANCELADO") == 1)
        Style.foreground = Label_Cancelados->palette().color(QPalette::WindowText);
}

void TF_FaturamentoDetalhe::DBGrid1TitleClick(DBGridColumn *Column)
{
    CliqueTitulo(Column);
}

// ---- the settlement actions ----------------------------------------------------------------------

void TF_FaturamentoDetalhe::SpeedButton4Click(QObject *Sender)
{
    // Another clerk may have closed or released the settlement meanwhile.
    if (Q_Acerto->active() && !Q_Acerto->isEmpty()) {
        const QVariant encerrado =
            platform::db::selectValue(BaseDados(), kSpeedButton4Click, {{"ID_ACERTO", AcertoAtual()}});
        // A deleted settlement reads as null, which converts to 0 and would look equal to an open
        // one, so null is tested separately. In both cases the list is read again before anything
        // is decided on it.
        if (encerrado.toInt() != Q_Acerto->fieldByName(QStringLiteral("ENCERRADO")).asInteger() || encerrado.isNull())
            AtivaQueryAcerto();
    }
    // A deletion from the button or the menu is recognised by its sender; both lead here, as do
    // adding and changing.
    const bool exclui = (Sender == SpeedButton6 || Sender == Exclui1) && Q_Acerto->active() && !Q_Acerto->isEmpty();
    // Remembers which settlement the question below is about, because the checks after it can
    // change the list.
    const platform::Id alvo = exclui ? AcertoAtual() : 0;
    if (exclui && ui::messageDlg(QStringLiteral("Deseja excluir o Acerto selecionado?"), ui::MsgType::Confirmation,
                                 ui::mbYesNo) != ui::mrYes)
        return;
    if (!VerificaAcaoAcerto(Sender))
        return;
    // The settlement asked about may be gone already (its lots removed, the items window deleted
    // it): another settlement of the list is not deleted in its place.
    if (exclui && (Q_Acerto->isEmpty() || AcertoAtual() != alvo)) {
        // The buttons are refreshed here as well, since this path returns before the refresh at
        // the end.
        HabilitaBonus();
        HabilitaBotoes();
        return;
    }
    ExecutaAcaoAcerto(Sender);
    HabilitaBonus();
    HabilitaBotoes();
}

// Checks in order whether the requested action may go on, telling the clerk what is wrong in the
// cases handled here. It is not free of side effects: a change sets the check box, and a deletion
// with lots opens the items window.
bool TF_FaturamentoDetalhe::VerificaAcaoAcerto(QObject *Sender)
{
    const bool novo = Sender == SpeedButton4 || Sender == Adiciona1;
    const bool altera = Sender == SpeedButton5 || Sender == Modifica1;
    const bool exclui = Sender == SpeedButton6 || Sender == Exclui1;
    const bool comAcerto = Q_Acerto->active() && !Q_Acerto->isEmpty();
    // 1. The entry category.
    const platform::Id categoriaAcerto =
        comAcerto ? Q_Acerto->fieldByName(QStringLiteral("SEQ_CATEGORIA_ENTRADA_ACERTO")).asId() : 0;
    // Either a category in the box or one stored on the current settlement is enough; an empty box
    // counts as 0.
    if (edtCategoriaEntrada->value().value_or(0) == 0 && categoriaAcerto == 0) {
        ui::messageBox(QStringLiteral("Atenção! Informe a Categoria de Entrada!"), QStringLiteral("Atenção"),
                       ui::MB_OK | ui::MB_ICONWARNING);
        edtCategoriaEntrada->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // 2, 3. The category and the payment means of the invoice.
    if (!ValidaCategoriaEntrada()) {
        edtCategoriaEntrada->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Validates what is on screen: the code in the payment means row and the description typed
    // beside it.
    if (!ValidaCodFormaPgtoSefaz(Q_CodSEFAZ->fieldByName(QStringLiteral("COD_SEFAZ")).asString(),
                                 dbeDescricaoMeioPagamento->text())) {
        dbeDescricaoMeioPagamento->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // 4. The producer invoices against their items.
    if (!CheckBox1->isChecked() && NotasProdutorDivergentes(OrdemCompra().toLongLong())) {
        // This check is skipped when the third-party invoice box is ticked. The message only stops
        // the action; the invoices have to be corrected elsewhere.
        ui::messageDlg(
            QStringLiteral("Atenção! Essa Ordem de Compra possui Notas do Produtor com divergência de valor na "
                           "Base e Valor de ICMS! A soma dos valores dos itens não conferem com a nota! Por "
                           "favor, verifique!"),
            ui::MsgType::Error, ui::mbOK);
        return false;
    }
    // 5. The registration of a legal entity in the state registry.
    if (novo && !VerificaCNPJAtivo(campoLista("ID_PROPRIEDADE_RURAL").toLongLong(),
                                   campoLista("ID_PECUARISTA").toLongLong(), Empresa().toLongLong()))
        return false;
    // 6. A change takes "NF de Terceiros" from the settlement.
    if (altera && comAcerto)
        CheckBox1->setChecked(Q_Acerto->fieldByName(QStringLiteral("ACERTO_PESSOA_JURIDICA")).asInteger() == 1);
    // 7. The lots go before the settlement: the clerk removes them in the items window.
    if (exclui && comAcerto && ContaLotesAcerto(AcertoAtual()) > 0) {
        // The id is kept because the items window may delete the settlement or move the list, and
        // the lots must be counted for the same settlement afterwards.
        const platform::Id acerto = AcertoAtual();
        ui::messageBox(QStringLiteral("Atenção!\rAntes de Excluir este Acerto é necessário excluir os Lotes Abatidos "
                                      "relacionados a este Acerto."),
                       QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
        // Opens the settlement for change directly, without going through these checks again. If
        // the clerk removes all its lots there, the deletion goes on; if one is left, it stops.
        ExecutaAcaoAcerto(SpeedButton5);
        if (ContaLotesAcerto(acerto) > 0)
            return false;
    }
    // 8. A transfer order.
    if (campoLista("compra_transferencia").toInt() == 1 && !VerificaTransferencia(Empresa().toLongLong()))
        return false;
    return true;
}

// Carries out an action that has already been checked. The items window can also call it to
// delete, through the function it receives in AbreItensAcerto, so no question is asked here.
void TF_FaturamentoDetalhe::ExecutaAcaoAcerto(QObject *Sender)
{
    const bool novo = Sender == SpeedButton4 || Sender == Adiciona1;
    const bool altera = Sender == SpeedButton5 || Sender == Modifica1;
    const bool exclui = Sender == SpeedButton6 || Sender == Exclui1;
    // Whatever happens, the buttons and the invoice grid follow the settlement list.
    auto depois = qScopeGuard([this] {
        // Being in a scope guard, this runs on the early return and also when a deletion throws.
        HabilitaBotoes();
        AbreNotasAcerto();
    });
    AbreEntidade();
    if (novo) {
        // A settlement needs the rancher as a supplier, so adding stops here when AbreEntidade
        // found none. Changing and deleting do not need this.
        if (Q_Entidade->isEmpty()) {
            ui::messageDlg(QStringLiteral("É necessário cadastrar o Pecuarista como Fornecedor! "),
                           ui::MsgType::Information, ui::mbOK);
            return;
        }
        // "N" marks a new settlement and "A" a changed one; the mark goes to the items window and
        // to the checks before the record is stored.
        situacao_acerto = QStringLiteral("N");
        // A new settlement has no invoice yet: the last settlement's must not be written to.
        nota_entrada = 0;
        nota_entrada_complemento = 0;
        AbreItensAcerto(true);
    } else if (altera && !Q_Acerto->isEmpty()) {
        situacao_acerto = QStringLiteral("A");
        // The invoices of the settlement being changed, not those of the one changed before it.
        nota_entrada = Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId();
        nota_entrada_complemento = Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_COMPLEMENTO")).asId();
        AbreItensAcerto(false);
    } else if (exclui && !Q_Acerto->isEmpty()) {
        ExcluiAcertoAtual();
    }
}

void TF_FaturamentoDetalhe::AbreItensAcerto(bool novo)
{
    // The items window normally exists since FormCreate; it is created here only if the global is
    // empty.
    if (!F_ItemFaturamentoDetalhe)
        F_ItemFaturamentoDetalhe = ui::create<TF_ItemFaturamentoDetalhe>(this);
    // This local structure carries the form's state and the functions the items window may call
    // back. Several of them capture this form, and one captures the structure itself, so none may
    // be kept after this method returns.
    TFormularioAcerto a;
    a.codigoEmpresa = Empresa().toLongLong();
    a.idOrdemCompra = OrdemCompra().toLongLong();
    a.codigoPecuarista = campoLista("Código Pecuarista").toLongLong();
    a.funcao = Atalhos1->shortcut().toString();
    a.categoriaEntrada = edtCategoriaEntrada->idValue();
    a.nfTerceiros = CheckBox1->isChecked();
    a.situacao_acerto = situacao_acerto;
    a.nota_entrada = nota_entrada;
    a.nota_entrada_complemento = nota_entrada_complemento;
    a.desconto_pf = desconto_pf;
    a.adiantamento = adiantamento;
    a.adiantamento_compra = adiantamento_compra;
    a.postagem = EntradaPostagem();
    a.ValorRandomico = ValorRandomico;
    // A function and not a value: the box in the shortcuts dialog can change while the items
    // window is open, so it is read at the moment of use.
    a.utiliza23 = [] { return F_FaturamentoEntradaAtalhos && F_FaturamentoEntradaAtalhos->CheckBox1->isChecked(); };
    a.AtivaQueryAcerto = [this] { AtivaQueryAcerto(); };
    a.ExcluiAcerto = [this, &a] {
        // Lends ExcluiAcertoAtual the list of producer invoices taken from other settlements, so a
        // settlement given up in the items window returns them. The guard takes the pointer back
        // even when the deletion throws, as the list lives only as long as this call.
        devolveVinculos = &a.vinculosProdutor;
        auto solta = qScopeGuard([this] { devolveVinculos = nullptr; });
        ExecutaAcaoAcerto(SpeedButton6);
    };
    a.TituloBaixadoAcerto = [this](platform::Id id) { return TituloBaixadoAcerto(id, true); };
    a.Parametros = [this](QWidget *dono) { AbreParametros(dono); };
    a.AcertoPostado = [this](const postagem_acerto::Resultado &r) { AcertoPostado(r); };
    a.AtualizaNotas = [this] { AbreNotasAcerto(); };
    TF_ItemFaturamentoDetalhe *itens = F_ItemFaturamentoDetalhe;
    itens->Acerto = &a;
    auto solta = qScopeGuard([this, itens] {
        // The pointer must be cleared before the local structure goes, or the items window, which
        // lives on, would hold a dangling pointer.
        itens->Acerto = nullptr;
        // The advances of the deductions dialog served the settlement the window closed on.
        adiantamento = platform::Currency();
        adiantamento_compra = platform::Currency();
    });
    // The guard above clears the state as soon as these calls return, so the editing has to be
    // finished by then.
    if (novo)
        itens->NovoRegistro(*Q_Acerto);
    else
        itens->AlteraRegistro(*Q_Acerto);
}

void TF_FaturamentoDetalhe::GeraDevolucao()
{
    devolucao_acerto::Entrada e;
    // The return invoices take the same issue and entry dates as the posting of the settlement,
    // instead of reading the date boxes a second time.
    const postagem_acerto::Entrada formulario = EntradaPostagem();
    e.dataEmissao = formulario.dataEmissao;
    e.dataEntrada = formulario.dataEntrada;
    ::GeraDevolucao(
        AcertoAtual(), Empresa().toLongLong(), [this] { ExcluiNotaDevolucao(); }, e);
    // the invoice grid lists them as they now are
    AbreNotasAcerto();
}

// Gathers what the storing rules need from this form, the billing list and the items window;
// VerificaGravacaoAcerto then applies them to the record before it is written.
void TF_FaturamentoDetalhe::Q_AcertoBeforePost(Dataset &DataSet)
{
    TGravacaoAcerto g;
    g.codigoEmpresa = Empresa().toLongLong();
    g.idOrdemCompra = OrdemCompra().toLongLong();
    g.situacao_acerto = situacao_acerto;
    // Handed over by address, so the rules work on the form's own invoice number and a change they
    // make stays here.
    g.nota_entrada = &nota_entrada;
    g.dataEmissao = cxDateEdit1->date();
    g.textoDataEmissao = cxDateEdit1->text();
    g.devolucaoFinanceiraDefault =
        F_FaturamentoEntrada && F_FaturamentoEntrada->Q_ParametrosMateriais->active() &&
                !F_FaturamentoEntrada->Q_ParametrosMateriais->isEmpty()
            ? F_FaturamentoEntrada->Q_ParametrosMateriais->fieldByName(QStringLiteral("DEVOLUCAO_FINANCEIRA_DEFAULT"))
                  .asString()
            : QString();
    g.somaDevolucaoNotaEntrada =
        Q_Parametros->isEmpty() ? 0
                                : Q_Parametros->fieldByName(QStringLiteral("SOMA_DEVOLUCAO_NOTA_ENTRADA")).asInteger();
    // Declared outside the block because g keeps a pointer to it, which must remain valid until
    // VerificaGravacaoAcerto has run.
    TNotaPessoaJuridica nota;
    if (F_ItemFaturamentoDetalhe) {
        nota = F_ItemFaturamentoDetalhe->NotaPessoaJuridica();
        g.notaPessoaJuridica = &nota;
    }
    // The id is copied now, so the check below concerns the record being stored even if the list's
    // current row changes.
    const platform::Id acerto = DataSet.fieldByName(QStringLiteral("ID_ACERTO")).asId();
    g.tituloBaixadoAcerto = [this, acerto] { return TituloBaixadoAcerto(acerto, true); };
    VerificaGravacaoAcerto(DataSet, g);
}

// Deletes the current settlement with its payment lines, occurrences and invoices in one
// transaction. Its caller has already asked the clerk; here only a closed settlement or settled
// titles can still refuse it.
void TF_FaturamentoDetalhe::ExcluiAcertoAtual()
{
    if (Q_Acerto->fieldByName(QStringLiteral("ENCERRADO")).asInteger() != 0) {
        ui::messageDlg(QStringLiteral("Exclusão não permitida! Nota já impressa!"), ui::MsgType::Information, ui::mbOK);
        return;
    }
    // A settlement whose payable titles were already settled stays.
    Q_AcertoBeforeDelete(*Q_Acerto);
    const platform::Id acerto = AcertoAtual();
    nota_entrada = Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId();
    nota_entrada_complemento = Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_COMPLEMENTO")).asId();
    // Kept as QVariant so that a missing invoice stays null. The statements compare with equality,
    // so for a null they change nothing, and a settlement without a complement needs no special
    // case.
    const QVariant nota = Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
    const QVariant complemento = Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_COMPLEMENTO")).value();
    try {
        // All the statements succeed together: an exception leaves the block before commit, so no
        // half-deleted settlement is stored.
        platform::db::Transaction transacao(Q_Acerto->database());
        // No producer invoice is left pointing at a settlement that no longer exists: those the
        // settlement took from another one when it was created go back to it, the others are free.
        if (devolveVinculos)
            for (const VinculoProdutor &v : *devolveVinculos)
                platform::db::executeSql(
                    BaseDados(), kExcluiAcertoAtual,
                    {{"ANTERIOR", v.acertoAnterior}, {"NOTA_PRODUTOR", v.notaProdutor}, {"ID_ACERTO", acerto}});
        // Must follow the loop above: that statement finds the invoices by their link to this
        // settlement, which this one clears.
        platform::db::executeSql(BaseDados(), kExcluiAcertoAtual2, {{"ID_ACERTO", acerto}});
        platform::db::executeSql(BaseDados(), kExcluiAcertoAtual3, {{"ID_ACERTO", acerto}});
        platform::db::executeSql(BaseDados(), kExcluiAcertoAtual4, {{"ID_ACERTO", acerto}});
        platform::db::executeSql(BaseDados(), kExcluiAcertoAtual5, {{"ID_ACERTO", acerto}});
        platform::db::executeSql(BaseDados(), kExcluiAcertoAtual6, {{"NOTA", nota}});
        // The links to the invoice are cleared and its dependent rows removed before the invoice
        // itself is deleted at the end.
        platform::db::executeSql(BaseDados(), kExcluiAcertoAtual7, {{"NOTA", nota}});
        platform::db::executeSql(BaseDados(), kExcluiAcertoAtual8, {{"NOTA", nota}});
        platform::db::executeSql(BaseDados(), kExcluiAcertoAtual9, {{"NOTA", nota}});
        platform::db::executeSql(BaseDados(), kExcluiAcertoAtual10, {{"NOTA", nota}});
        // The tax calculation is undone for both invoices while they still exist, so this loop has
        // to come before the one that deletes them.
        for (const QVariant &n : {nota, complemento})
            platform::db::selectValue(BaseDados(), kExcluiAcertoAtual11, {{"NOTA", n}});
        for (const QVariant &n : {nota, complemento})
            platform::db::executeSql(BaseDados(), kExcluiAcertoAtual12, {{"NOTA", n}});
        transacao.commit();
    } catch (const platform::Abort &) {
        // An Abort passes through unchanged; wrapped like the errors below, a silent stop would
        // become an error message.
        throw;
    } catch (const platform::Exception &e) {
        throw platform::Exception(QStringLiteral("Erro ao excluir o acerto \r") + e.message());
    }
    // The list is read again only after the commit, and since the deleted id is no longer found,
    // the first row becomes current.
    AtivaQueryAcerto();
}

namespace {
// What deletes every settlement of an order (:OC) with its entry invoices, in this order.
QStringList comandosExcluiAcertos()
{
    // The subselects read the settlements themselves, so the settlements must be deleted last:
    // once they are gone, IN finds nothing and the remaining commands would do nothing. The
    // statement list at the end of the unit picks these commands by position, 0 to 12, so a
    // command added or removed here needs the same change there.
    const QString acertos = kAcertos;
    const QString notas = kNotas;
    return {
        QStringLiteral("DELETE /*PRG# 3321*/ FROM zorva_pec.acerto_lote WHERE id_acerto IN (%1)").arg(acertos),
        QStringLiteral("DELETE /*PRG# 3321*/ FROM zorva_pec.acerto_forma_pagamento WHERE id_acerto IN (%1)")
            .arg(acertos),
        QStringLiteral(
            "DELETE /*PRG# 3321*/ FROM zorva_pec.adiantamento_nota_entrada WHERE sequencial_nota_entrada IN (%1)")
            .arg(notas),
        QStringLiteral("DELETE /*PRG# 3321*/ FROM zorva_pec.item_especie_nota WHERE sequencial_nota_entrada IN (%1)")
            .arg(notas),
        QStringLiteral("UPDATE /*PRG# 3321*/ zorva_fin.titulo_pagar SET sequencial_nota_entrada = NULL\n"
                       " WHERE sequencial_nota_entrada IN (%1)")
            .arg(notas),
        kExcluiAcerto,
        QStringLiteral("DELETE /*PRG# 3321*/ FROM zorva_mat.vencimentos_nota WHERE sequencial_nota_entrada IN (%1)")
            .arg(notas),
        QStringLiteral("DELETE /*PRG# 3321*/ FROM zorva_pec.acerto_nota_fiscal WHERE id_acerto IN (%1)").arg(acertos),
        QStringLiteral("DELETE /*PRG# 3321*/ FROM zorva_mat.nota_entrada WHERE sequencial_nota_entrada IN (%1)")
            .arg(notas),
        QStringLiteral("DELETE /*PRG# 3321*/ FROM zorva_pec.ocorrencia_acerto WHERE id_acerto IN (%1)").arg(acertos),
        QStringLiteral("DELETE /*PRG# 3321*/ FROM zorva_pec.acerto_devolucao WHERE id_acerto IN (%1)").arg(acertos),
        // no producer invoice keeps pointing at a deleted settlement
        QStringLiteral("UPDATE /*PRG# 3321*/ zorva_pec.nota_fiscal_produtor SET id_acerto = NULL\n"
                       " WHERE id_acerto IN (%1)")
            .arg(acertos),
        kExcluiAcerto2,
    };
}
} // namespace

// Deletes all settlements of the order, not just the current one, either completely or not at all.
// It neither asks the clerk nor refreshes the list; callers have to do both.
void TF_FaturamentoDetalhe::ExcluiAcerto()
{
    // Read once before the transaction, so that every command works on the same order.
    const QVariant ordem = OrdemCompra();
    const QStringList comandos = comandosExcluiAcertos();
    platform::db::Transaction transacao(Q_Acerto->database());
    for (const QString &sql : comandos)
        platform::db::executeSql(BaseDados(), sql, {{"OC", ordem}});
    transacao.commit();
}

void TF_FaturamentoDetalhe::AbreNotasAcerto()
{
    Q_ExibeNF->close();
    // Without a settlement the parameter is null and not 0, and the grid of invoices is opened for
    // no settlement.
    defineParametro(*Q_ExibeNF, "ID_ACERTO", AcertoAtual() == 0 ? QVariant() : QVariant(AcertoAtual()));
    Q_ExibeNF->open();
}

// ---- order detail, shortcuts and the windows of later versions ----------------------------------

void TF_FaturamentoDetalhe::B_GravaClick(QObject *)
{
    const QVariant ordem = OrdemCompra();
    if (!ordem.isNull())
        AbreOrdemCompraRecebida(this, ordem.toLongLong());
}

void TF_FaturamentoDetalhe::Atalhos1Click(QObject *)
{
    // Nothing opens without the shortcuts dialog or when the login check refuses.
    if (!F_FaturamentoEntradaAtalhos || !TF_LoginFaturamento::Permite(this))
        return;
    // The dialog is limited while it serves this form; FormClose sets it back for the list.
    F_FaturamentoEntradaAtalhos->Habilita(false, false, false, false);
    F_FaturamentoEntradaAtalhos->show();
    F_FaturamentoEntradaAtalhos->raise();
}

void TF_FaturamentoDetalhe::SpeedButton1Click(QObject *)
{
    AbreParametros(this);
}

void TF_FaturamentoDetalhe::AbreParametros(QWidget *dono)
{
    // The deductions dialog of the current settlement.
    if (!Q_Acerto->active() || Q_Acerto->isEmpty())
        return;
    // The owner is the window that asked for the dialog, this form or the items window, so it
    // opens above the right one.
    F_FaturamentoDetalheDesconto = ui::create<TF_FaturamentoDetalheDesconto>(dono);
    // Frees the dialog on every way out. Its results are therefore copied into this form further
    // down, before the method ends.
    auto libera = qScopeGuard([] {
        delete F_FaturamentoDetalheDesconto;
        F_FaturamentoDetalheDesconto = nullptr;
    });
    // These fields have to be filled before showModal, which returns only when the dialog has been
    // closed.
    F_FaturamentoDetalheDesconto->situacao_lote = QStringLiteral("C");
    F_FaturamentoDetalheDesconto->codigoEmpresa = Empresa().toLongLong();
    F_FaturamentoDetalheDesconto->idOrdemCompra = OrdemCompra().toLongLong();
    // The rancher as a supplier: the supplier of the order's owner.
    F_FaturamentoDetalheDesconto->codigoPecuarista =
        platform::db::selectValue(BaseDados(), kSpeedButton1Click, {{"ID_ORDEM_COMPRA_GADO", OrdemCompra()}})
            .toLongLong();
    F_FaturamentoDetalheDesconto->dadosPostagem = EntradaPostagem();
    F_FaturamentoDetalheDesconto->showModal();
    // What the dialog chose serves the lots of the settlement; after its "&Ok" the settlement is
    // what the posting stored: the form follows the posting it made (the list, its invoices and the
    // record the items window edits are read again).
    if (F_FaturamentoDetalheDesconto->okConcluido) {
        // Copied only after a completed "&Ok"; a cancelled dialog leaves the form's discount and
        // advances as they were.
        desconto_pf = F_FaturamentoDetalheDesconto->desconto_pf;
        adiantamento = F_FaturamentoDetalheDesconto->adiantamento;
        adiantamento_compra = F_FaturamentoDetalheDesconto->adiantamento_compra;
        // An edit still pending on the record holds values from before the posting. It is dropped
        // first, so that it cannot be stored over what the posting wrote.
        if (Q_Acerto->state() != platform::db::DatasetState::Browse)
            Q_Acerto->cancel();
        AcertoPostado(F_FaturamentoDetalheDesconto->postagem);
        // the items window shows the advances its invoice took when it opens again
        if (F_ItemFaturamentoDetalhe)
            F_ItemFaturamentoDetalhe->AbreAdiantamentosNota(nota_entrada);
    }
}

// ---- dates ------------------------------------------------------------------------------------------

void TF_FaturamentoDetalhe::AjustaDataEntrada()
{
    // Derives the entry date from the issue date: with the parameter set to 1, an issue date of 10
    // March gives 9 March, otherwise both are the same.
    const QDate emissao = cxDateEdit1->date();
    const bool diaAnterior = !Q_Parametros->isEmpty() &&
                             Q_Parametros->fieldByName(QStringLiteral("DATA_ENTRADA_INFERIOR_SAIDA")).asInteger() == 1;
    // An invalid issue date is passed on unchanged, so clearing one box clears the other.
    cxDateEdit2->setDate(emissao.isValid() && diaAnterior ? emissao.addDays(-1) : emissao);
}

// Leaving the issue date always works the entry date out again, so an entry date typed earlier is
// replaced.
void TF_FaturamentoDetalhe::cxDateEdit1Exit(QObject *)
{
    AjustaDataEntrada();
}

// ---- entry category and payment means ---------------------------------------------------------------

void TF_FaturamentoDetalhe::edtCategoriaEntradaExit(QObject *)
{
    // Cleared first, so that an empty, unknown or failing category does not keep the description
    // of the one before it.
    lblDescricaoCategoria->clear();
    const std::optional<platform::Id> categoria =
        edtCategoriaEntrada->value() ? std::optional<platform::Id>(edtCategoriaEntrada->idValue()) : std::nullopt;
    try {
        if (categoria)
            lblDescricaoCategoria->setText(BuscaValor(QStringLiteral("ZORVA_MAT.CATEGORIA_NOTA_ENTRADA"),
                                                      QStringLiteral("DESCRICAO"),
                                                      QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), *categoria,
                                                      QStringLiteral("VISIBILIDADE = 'F'"))
                                               .toString());
    } catch (const platform::Exception &) {
        // The description stays empty.
    }
    // The payment means follow the category only while their box is enabled, that is, before the
    // order's first settlement. After that they belong to the invoice and must not be replaced
    // from here.
    if (categoria && DBLKPgtoSEFAZ->isEnabled() && Q_CodSEFAZ->active()) {
        QString codigo, descricao;
        FormaPagamentoSefazCategoria(*categoria, codigo, descricao);
        // Fields can be written only in an editing state, and edit is called only from browse so
        // that an edit already under way goes on.
        if (Q_CodSEFAZ->state() == platform::db::DatasetState::Browse)
            Q_CodSEFAZ->edit();
        Q_CodSEFAZ->fieldByName(QStringLiteral("COD_SEFAZ")).setValue(codigo);
        Q_CodSEFAZ->fieldByName(QStringLiteral("DESC_MEIO_PAGAMENTO_SEFAZ")).setValue(descricao);
        DBLKPgtoSEFAZExit(DBLKPgtoSEFAZ);
    }
}

void TF_FaturamentoDetalhe::edtCategoriaEntradaKeyDown(QObject *, int &Key)
{
    if (Key == Qt::Key_F3) {
        // Setting the key to 0 marks it as handled, so F3 does nothing more than open the search.
        Key = 0;
        spbCategoriaEntrada->performClick();
    }
}

void TF_FaturamentoDetalhe::spbCategoriaEntradaClick(QObject *)
{
    edtCategoriaEntrada->setFocus();
    if (!F_PesquisaGlobal5)
        return;
    const QVariant v = F_PesquisaGlobal5->Open(kSpbCategoriaEntradaClick, 1, 2, 1, pgWordSearch);
    // A search closed without a choice leaves the category as it was.
    if (v.isNull() || v.toString().isEmpty())
        return;
    edtCategoriaEntrada->setValue(v);
    // Setting the value in code does not stand for leaving the box, so the handler is called to
    // refresh the description and the payment means.
    edtCategoriaEntradaExit(edtCategoriaEntrada);
}

void TF_FaturamentoDetalhe::DBLKPgtoSEFAZExit(QObject *)
{
    // The free description goes only with code "99". With another code, or with no row open, its
    // box is switched off.
    const bool outros = Q_CodSEFAZ->active() && !Q_CodSEFAZ->isEmpty() &&
                        Q_CodSEFAZ->fieldByName(QStringLiteral("COD_SEFAZ")).asString() == QLatin1String("99");
    HabilitaCampoLogico(dbeDescricaoMeioPagamento, outros);
}

void TF_FaturamentoDetalhe::FormaPagamentoSefazCategoria(const QVariant &categoria, QString &codigo, QString &descricao)
{
    auto q = platform::db::selectRows(BaseDados(), kFormaPagamentoSefazCategoria, {{"CATEGORIA", categoria}});
    // A category that is not found falls back to "99" with an empty description, so the clerk has
    // to describe the payment means.
    codigo = q->isEmpty() ? QStringLiteral("99") : q->fieldByName(QStringLiteral("FORMA_PGTO_SEFAZ")).asString();
    descricao = q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("DESC_MEIO_PAGAMENTO_SEFAZ")).asString();
}

void TF_FaturamentoDetalhe::FormaPagamentoSefazNota(const QVariant &notaEntrada, QString &codigo, QString &descricao)
{
    auto q = platform::db::selectRows(BaseDados(), kFormaPagamentoSefazNota, {{"NOTA_ENTRADA", notaEntrada}});
    // Unlike the category lookup, a missing invoice gives an empty code and not "99", since
    // nothing is proposed for an invoice that already exists.
    codigo = q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("FORMA_PGTO_SEFAZ")).asString();
    descricao = q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("DESC_MEIO_PAGAMENTO_SEFAZ")).asString();
}

bool TF_FaturamentoDetalhe::ValidaCategoriaEntrada()
{
    const platform::Id categoria = edtCategoriaEntrada->idValue();
    // Without a valid category the database is not asked; the empty value goes on to
    // AvisosCategoria together with the id, which decides what to tell the clerk.
    const QVariant imprime =
        categoria <= 0 ? QVariant()
                       : platform::db::selectValue(BaseDados(), kValidaCategoriaEntrada, {{"CATEGORIA", categoria}});
    const QList<postagem_acerto::Aviso> avisos = postagem_acerto::AvisosCategoria(categoria, imprime);
    MostraAvisosPostagem(avisos);
    // Any notice at all counts as a refusal; the method is true only when there was nothing to
    // show.
    return avisos.isEmpty();
}

platform::Id TF_FaturamentoDetalhe::CategoriaContabiliza()
{
    return platform::db::selectValue(BaseDados(), kCategoriaContabiliza,
                                     {{"CATEGORIA", edtCategoriaEntrada->idValue()}})
        .toLongLong();
}

bool TF_FaturamentoDetalhe::ValidaCodFormaPgtoSefaz(const QString &vCodPgto, const QString &vNomePgto)
{
    // The rule lives in postagem_acerto and only returns notices; this method shows them and turns
    // them into yes or no.
    const QList<postagem_acerto::Aviso> avisos = postagem_acerto::AvisosMeioPagamento(vCodPgto, vNomePgto);
    MostraAvisosPostagem(avisos);
    return avisos.isEmpty();
}

void TF_FaturamentoDetalhe::inserirObservacoesNota(Dataset &DataSet)
{
    if (DataSet.state() != platform::db::DatasetState::Edit)
        return;
    for (const char *coluna : {"OBSERVACOES", "OBSERVACOES_ADICIONAIS"}) {
        platform::db::Field &f = DataSet.fieldByName(QString::fromLatin1(coluna));
        if (!f.asString().isEmpty())
            continue;
        // The greatest text of all entry invoices; the column is one of the two above.
        f.setValue(platform::db::selectValue(BaseDados(),
                                             QString(kMaiorTextoNotas).arg(QString::fromLatin1(coluna).toLower()), {}));
    }
}

// True means that the settlement may not be changed, because at least one of its titles is already
// settled. Alertar only decides whether the clerk sees the list; the answer is the same either
// way.
bool TF_FaturamentoDetalhe::TituloBaixadoAcerto(platform::Id ID_Acerto, bool Alertar)
{
    auto q = platform::db::selectRows(BaseDados(), kTituloBaixadoAcerto, {{"ID_ACERTO", ID_Acerto}});
    if (q->isEmpty())
        return false;
    if (Alertar) {
        QString texto =
            QStringLiteral("Atenção!\r\rO Acerto não pode ser modificado. Existem títulos a pagar baixados.\r"
                           "Chave     Data Baixa\r");
        // Adds one line for each title, its key and then its date, such as 1234 and 05/03/2024, in
        // the order of the query.
        for (platform::db::RecordWalk w(*q); w.next();)
            texto += q->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asString() + QStringLiteral("    ") +
                     q->fieldByName(QStringLiteral("DATA_BAIXA"))
                         .asDateTime()
                         .date()
                         .toString(QStringLiteral("dd/MM/yyyy")) +
                     QStringLiteral("\r");
        ui::messageBox(texto, kAtencao, ui::MB_ICONWARNING);
    }
    return true;
}

Currency TF_FaturamentoDetalhe::ValorDevolucaoAcerto(platform::Id id_acerto)
{
    auto q = platform::db::selectRows(BaseDados(), kValorDevolucaoAcerto, {{"ID_ACERTO", id_acerto}});
    // Zero stands for no row, so callers can use the result in sums without a test.
    return q->isEmpty() ? Currency() : q->fieldByName(QStringLiteral("VALOR")).asCurrency();
}

Currency TF_FaturamentoDetalhe::ValorOcorrenciaNFComplementoDebito(platform::Id ID_Acerto)
{
    auto q = platform::db::selectRows(BaseDados(), kValorOcorrenciaNFComplementoDebito, {{"ID_ACERTO", ID_Acerto}});
    // Read without testing for an empty result, because the statement is a sum without grouping
    // and so returns one row for any settlement.
    return q->fieldByName(QStringLiteral("VALOR")).asCurrency();
}

// ---- the invoice grid and the return invoices ----------------------------------------------------

QLabel *TF_FaturamentoDetalhe::LegendaSituacao(const QString &situacao) const
{
    // The codes are the ones FormShow uses to fill the legend. Code "D" and any unknown or empty
    // code end at the label for invoices not issued.
    if (situacao == QLatin1String("A"))
        return lblEmitidas;
    if (situacao == QLatin1String("C"))
        return lblCanceladas;
    if (situacao == QLatin1String("R"))
        return lblDenegadas;
    return lblNaoEmitidas;
}

void TF_FaturamentoDetalhe::Q_ExibeNFAfterOpen(Dataset &DataSet)
{
    // The document mask is applied only for one configured country code and when the company's
    // parameter row is open; otherwise the number keeps its plain form.
    if (LeConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() == 5860 && Q_NotaEntradaParametro->active() &&
        !Q_NotaEntradaParametro->isEmpty()) {
        const QString mascara =
            Q_NotaEntradaParametro->fieldByName(QStringLiteral("MASCARA_NUMERO_DOCUMENTO")).asString();
        platform::db::Field &nota = DataSet.fieldByName(QStringLiteral("NOTA"));
        nota.setDisplayFormat(mascara);
        nota.setEditMask(mascara);
    }
    DataSet.fieldByName(QStringLiteral("VALOR_TOTAL")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_FaturamentoDetalhe::DBGridDevolucoesDrawColumnCell(int Row, const DBGridColumn &, CellStyle &Style)
{
    // Guards against a row index that the query does not have, before the value is read.
    if (!Q_ExibeNF->active() || Row < 0 || Row >= Q_ExibeNF->recordCount())
        return;
    if (Style.selected && DBGridDevolucoes->hasFocus()) {
        Style.foreground = Qt::white;
        return;
    }
    // Takes the situation of the painted row and not of the current one. The colour comes from the
    // legend label, so a colour set from the database in FormShow shows in the grid too.
    const QString situacao = Q_ExibeNF->valueAt(Row, Q_ExibeNF->fieldByName(QStringLiteral("SITUACAO"))).toString();
    Style.foreground = LegendaSituacao(situacao)->palette().color(QPalette::WindowText);
}

void TF_FaturamentoDetalhe::ExcluiNotaDevolucao()
{
    // Both invoices or, when one refuses, what was removed before it (joins the caller's
    // transaction when there is one).
    std::optional<QString> recusa;
    {
        platform::db::Transaction transacao(BaseDados());
        recusa = devolucao_acerto::RemoveNotas(BaseDados(), AcertoAtual());
        transacao.commit();
    }
    // The grid is refreshed before a refusal is reported, because some invoices may already have
    // been removed.
    AbreNotasAcerto();
    if (recusa) {
        ui::messageBox(*recusa, kAtencao, ui::MB_ICONWARNING);
        // Stops the caller from going on to create new return invoices while an old one remains.
        // It is thrown after the commit above, so without a caller's transaction the removals made
        // before the refusal stay.
        throw platform::Abort();
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kMaiorTextoNotas", [] { return QString(kMaiorTextoNotas).arg(QStringLiteral("observacoes")); }},
               {"comandosExcluiAcertos 1", [] { return comandosExcluiAcertos()[0]; }},
               {"comandosExcluiAcertos 2", [] { return comandosExcluiAcertos()[1]; }},
               {"comandosExcluiAcertos 3", [] { return comandosExcluiAcertos()[2]; }},
               {"comandosExcluiAcertos 4", [] { return comandosExcluiAcertos()[3]; }},
               {"comandosExcluiAcertos 5", [] { return comandosExcluiAcertos()[4]; }},
               {"comandosExcluiAcertos 6", [] { return comandosExcluiAcertos()[5]; }},
               {"comandosExcluiAcertos 7", [] { return comandosExcluiAcertos()[6]; }},
               {"comandosExcluiAcertos 8", [] { return comandosExcluiAcertos()[7]; }},
               {"comandosExcluiAcertos 9", [] { return comandosExcluiAcertos()[8]; }},
               {"comandosExcluiAcertos 10", [] { return comandosExcluiAcertos()[9]; }},
               {"comandosExcluiAcertos 11", [] { return comandosExcluiAcertos()[10]; }},
               {"comandosExcluiAcertos 12", [] { return comandosExcluiAcertos()[11]; }},
               {"comandosExcluiAcertos 13", [] { return comandosExcluiAcertos()[12]; }}, {"kFormClose", kFormClose},
               {"kSpeedButton4Click", kSpeedButton4Click}, {"kExcluiAcertoAtual", kExcluiAcertoAtual},
               {"kExcluiAcertoAtual2", kExcluiAcertoAtual2}, {"kExcluiAcertoAtual3", kExcluiAcertoAtual3},
               {"kExcluiAcertoAtual4", kExcluiAcertoAtual4}, {"kExcluiAcertoAtual5", kExcluiAcertoAtual5},
               {"kExcluiAcertoAtual6", kExcluiAcertoAtual6}, {"kExcluiAcertoAtual7", kExcluiAcertoAtual7},
               {"kExcluiAcertoAtual8", kExcluiAcertoAtual8}, {"kExcluiAcertoAtual9", kExcluiAcertoAtual9},
               {"kExcluiAcertoAtual10", kExcluiAcertoAtual10}, {"kExcluiAcertoAtual11", kExcluiAcertoAtual11},
               {"kExcluiAcertoAtual12", kExcluiAcertoAtual12}, {"kAcertos", kAcertos}, {"kNotas", kNotas},
               {"kExcluiAcerto", kExcluiAcerto}, {"kExcluiAcerto2", kExcluiAcerto2},
               {"kSpbCategoriaEntradaClick", kSpbCategoriaEntradaClick},
               {"kFormaPagamentoSefazCategoria", kFormaPagamentoSefazCategoria},
               {"kFormaPagamentoSefazNota", kFormaPagamentoSefazNota}, {"kCategoriaContabiliza", kCategoriaContabiliza},
               {"kTituloBaixadoAcerto", kTituloBaixadoAcerto}, {"kValorDevolucaoAcerto", kValorDevolucaoAcerto},
               {"kValorOcorrenciaNFComplementoDebito", kValorOcorrenciaNFComplementoDebito},
               {"kSpeedButton1Click", kSpeedButton1Click}, {"kValidaCategoriaEntrada", kValidaCategoriaEntrada});
