// "Detalhe do Acerto": the early-slaughter incentive of the lots, the state-fund fees
// (FUNDEPEC, Fundeinfra, Fundesa), the TFSA discount and the hidden FUNDEPEC button.
#include "U_ItemFaturamentoDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "U_CalculoAcerto.h"
#include "core/Format.h"

#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

using platform::Currency;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

constexpr platform::TextConstant kAlias = u"Data_Base";

// Runs `sql` (a call of a package routine) with the given parameters.
void executa(const QString &sql, const QList<std::pair<const char *, QVariant>> &params)
{
    Query q(nullptr, kAlias);
    q.setSql(sql);
    for (const auto &[nome, valor] : params)
        q.paramByName(QString::fromLatin1(nome)).setValue(valor);
    q.execSQL();
}

// The billing session's database (for the transaction of an action).
platform::db::Database &base()
{
    const Query q(nullptr, kAlias);
    return q.database();
}

} // namespace

Currency TF_ItemFaturamentoDetalhe::BuscaValorIncentivoPrecoce(double vcodigo_empresa, double vId_Acerto,
                                                               double vId_Lote_Abate)
{
    Query q(nullptr, kAlias);
    q.setSql(QStringLiteral("SELECT /*PRG# 3331*/ coalesce(sum(l.valor_incentivo), 0) AS valor_incentivo\n"
                            "  FROM zorva_pec.lote_abate l\n"
                            "  JOIN zorva_pec.parametros p ON p.codigo_empresa = :CODIGO_EMPRESA\n"
                            " WHERE coalesce(p.utiliza_novilho_precoce, 0) = 1\n"
                            "   AND coalesce(l.eh_novilho_precoce, 0) = 1\n"
                            "   AND coalesce(l.valor_incentivo, 0) > 0\n"
                            "   AND coalesce(l.incentivo_utilizado, 0) <> 1\n"
                            "   AND ((:ID_LOTE_ABATE <> 0 AND l.id_lote_abate = :ID_LOTE_ABATE)\n"
                            "        OR (:ID_LOTE_ABATE = 0 AND l.id_lote_abate IN (SELECT al.id_lote_abate\n"
                            "                                                          FROM zorva_pec.acerto_lote al\n"
                            "                                                         WHERE al.id_acerto = :ID_ACERTO)))"));
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(vcodigo_empresa);
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(vId_Acerto);
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsFloat(vId_Lote_Abate);
    q.open();
    return q.fieldByName(QStringLiteral("VALOR_INCENTIVO")).asCurrency();
}

void TF_ItemFaturamentoDetalhe::GeraItemPrecoce(double vcodigo_empresa, double vId_Acerto, double vId_Lote_Abate,
                                                double vSequencialNota, int vComplemento)
{
    if (vcodigo_empresa == 0 || vId_Acerto == 0 || vId_Lote_Abate == 0 || vSequencialNota == 0 || vComplemento == 1)
        return;
    // The item and the invoice's taxes together, or neither.
    platform::db::Transaction t(base());
    executa(QStringLiteral("SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__gera_item_precoce(:P_CODIGO_EMPRESA, :P_ID_ACERTO,\n"
                           "         :P_SEQUENCIAL_NOTA_ENTRADA, :P_ID_LOTE_ABATE),\n"
                           "       zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(:P_SEQUENCIAL_NOTA_ENTRADA)"),
            {{"P_CODIGO_EMPRESA", vcodigo_empresa},
             {"P_ID_ACERTO", vId_Acerto},
             {"P_SEQUENCIAL_NOTA_ENTRADA", vSequencialNota},
             {"P_ID_LOTE_ABATE", vId_Lote_Abate}});
    t.commit();
}

void TF_ItemFaturamentoDetalhe::RetiraIncentivoPrecoce(double vId_Lote_Abate)
{
    // 1. The lot's incentive.
    const Currency incentivoLote = [&] {
        Query q(nullptr, kAlias);
        q.setSql(QStringLiteral("SELECT /*PRG# 3331*/ CASE WHEN coalesce(valor_incentivo, 0) > 0 THEN valor_incentivo ELSE 0 END\n"
                                "       AS valor_incentivo\n"
                                "  FROM zorva_pec.lote_abate WHERE id_lote_abate = :ID_LOTE_ABATE"));
        q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsFloat(vId_Lote_Abate);
        q.open();
        return q.isEmpty() ? Currency() : q.fieldByName(QStringLiteral("VALOR_INCENTIVO")).asCurrency();
    }();
    // 2. Its incentive can be used again.
    executa(QStringLiteral("UPDATE /*PRG# 3331*/ ZORVA_PEC.lote_abate SET incentivo_utilizado = 0\n"
                           " WHERE id_lote_abate = :ID_LOTE_ABATE"),
            {{"ID_LOTE_ABATE", vId_Lote_Abate}});
    // 3. Taken off the settlement's incentive, never below 0.
    if (!MainTable || !MainTable->active() || incentivoLote <= Currency())
        return;
    const Currency atual = campo("VALOR_INCENTIVO").asCurrency();
    if (atual <= Currency())
        return;
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("VALOR_INCENTIVO").setAsCurrency(incentivoLote > atual ? Currency() : atual - incentivoLote);
}

void TF_ItemFaturamentoDetalhe::AtualizaAcerto()
{
    const double chave = id_acerto();
    if (Acerto && Acerto->AtivaQueryAcerto) {
        Acerto->AtivaQueryAcerto();
    } else {
        MainTable->close();
        MainTable->open();
    }
    if (MainTable->active() && id_acerto() != chave)
        MainTable->locate(QStringLiteral("ID_ACERTO"), chave);
    const double notaFiscal = Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty()
                                  ? Q_AcertoNotaFiscal->fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).asFloat()
                                  : 0;
    reabre(*Q_FormaPagamento, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(chave);
        q.paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsFloat(notaFiscal);
    });
    if (MainTable->active() && MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

void TF_ItemFaturamentoDetalhe::RotinaTaxa(const char *rotina)
{
    const double acerto = id_acerto();
    try {
        // The routine's name is one of this file's fixed names, never outside input.
        executa(QStringLiteral("SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__%1(:P_ID_ACERTO, :P_CODIGO_EMPRESA)")
                    .arg(QLatin1String(rotina)),
                {{"P_ID_ACERTO", acerto}, {"P_CODIGO_EMPRESA", Acerto->codigoEmpresa}});
    } catch (...) {
        AtualizaAcerto();
        throw;
    }
    AtualizaAcerto();
}

void TF_ItemFaturamentoDetalhe::CalculaFundepec() { RotinaTaxa("calcular_fundepec"); }
void TF_ItemFaturamentoDetalhe::CalculaFundeinfra() { RotinaTaxa("calcular_fundeinfra"); }
void TF_ItemFaturamentoDetalhe::DesfazFundepec() { RotinaTaxa("desfazer_fundepec"); }
void TF_ItemFaturamentoDetalhe::DesfazFundeinfra() { RotinaTaxa("desfazer_fundeinfra"); }
void TF_ItemFaturamentoDetalhe::DesfazFundesa() { RotinaTaxa("desfazer_fundesa"); }

void TF_ItemFaturamentoDetalhe::CalculaFundesa()
{
    const bool calcula = !Q_Parametros->isEmpty() && Q_Parametros->fieldByName(QStringLiteral("FUNDESA_CALCULAR")).asInteger() == 1;
    if (!calcula || Acerto->nfTerceiros)
        return;
    reabre(*Q_ContaLotesAbatidos, [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(id_acerto()); });
    if (Q_ContaLotesAbatidos->fieldByName(QStringLiteral("QTDE")).asInteger() <= 0)
        return;
    RotinaTaxa("calcular_fundesa");
}

void TF_ItemFaturamentoDetalhe::B_CalcularTFSAClick(QObject *)
{
    const bool desfaz = B_CalcularTFSA->text() == QLatin1String("Desfazer &TFSA");
    const QString pergunta = desfaz
                                 ? QStringLiteral("Deseja desfazer o Cálculo do Desconto TFSA para a Nota de Entrada gerara no Acerto? ")
                                 : QStringLiteral("Deseja calcular o Desconto TFSA para a Nota de Entrada gerara no Acerto? ");
    if (ui::messageDlg(pergunta, ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        return;
    const double nota = Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty()
                            ? Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asFloat()
                            : 0;
    {
        platform::db::Transaction t(base());
        executa(desfaz ? QStringLiteral("SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__desfazer_tfsa(:P_SEQUENCIAL_NOTA_ENTRADA, "
                                        ":P_CODIGO_EMPRESA)")
                       : QStringLiteral("SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__calcular_tfsa(:P_SEQUENCIAL_NOTA_ENTRADA, "
                                        ":P_CODIGO_EMPRESA)"),
                {{"P_SEQUENCIAL_NOTA_ENTRADA", nota}, {"P_CODIGO_EMPRESA", Acerto->codigoEmpresa}});
        t.commit();
    }
    Q_OcorrenciaAcerto->close();
    Q_OcorrenciaAcerto->open();
    if (desfaz) {
        B_CalcularTFSA->setText(QStringLiteral("Calcular &TFSA"));
        HabilitaEdicao(true);
    } else {
        Q_FormaPagamento->close();
        Q_FormaPagamento->open();
        FormResize(DBGrid2);
        HabilitaEdicao(false);
        B_CalcularTFSA->setEnabled(true);
        if (MainTable->state() == DatasetState::Browse)
            MainTable->edit();
        // In memory only: the settlement's update statement does not write it.
        campo("ENCERRADO").setAsInteger(1);
        B_CalcularTFSA->setText(QStringLiteral("Desfazer &TFSA"));
    }
    const double acerto = id_acerto();
    reabre(*Q_AcertoNotaFiscal, [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsFloat(acerto); });
}

void TF_ItemFaturamentoDetalhe::btnFundepecClick(QObject *)
{
    struct Edita {
        TF_ItemFaturamentoDetalhe *w;
        ~Edita()
        {
            if (w->MainTable->active() && w->MainTable->state() == DatasetState::Browse)
                w->MainTable->edit();
        }
    } edita{this};
    DesfazFundepec();
    CalculaFundepec();
}

void TF_ItemFaturamentoDetalhe::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_F12 && (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                                  == Qt::ControlModifier) {
        const bool mostra = btnFundepec->isHidden();
        btnFundepec->setVisible(mostra);
        btnFundepec->setEnabled(mostra);
    }
}

// Lots ------------------------------------------------------------------------------------

namespace {

void aviso(const QString &texto)
{
    ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
}

QVariant valorDe(const QString &sql, const QList<std::pair<const char *, QVariant>> &params)
{
    Query q(nullptr, kAlias);
    q.setSql(sql);
    for (const auto &[nome, valor] : params)
        q.paramByName(QString::fromLatin1(nome)).setValue(valor);
    q.open();
    return q.isEmpty() ? QVariant() : q.fields().first()->value();
}

} // namespace

// The lots of the order the clerk may add: in no settlement that is not cancelled, released for
// billing, with carcass weighings.
QString TF_ItemFaturamentoDetalhe::SqlPesquisaLote()
{
    return QStringLiteral(
        "SELECT /*PRG# 3331*/ l.id_lote_abate AS \"Lote\", l.data AS \"Data Abate\",\n"
        "       substr(zorva_pec.pkg_especie_gado__especie_gado(l.id_ordem_compra_gado, :ID_PROPRIEDADE_RURAL,\n"
        "                                                       l.id_lote_abate), 1, 20) AS \"Especie\",\n"
        "       sum(q.quantidade) OVER () AS \"Quantidade\"\n"
        "  FROM zorva_pec.lote_abate l\n"
        "  CROSS JOIN LATERAL (SELECT coalesce(sum(lc.quantidade), 0) AS quantidade\n"
        "                        FROM zorva_pec.lote_abate_curral lc\n"
        "                        JOIN zorva_pec.item_recebimento_gado ir ON ir.id_item_recebimento_gado = lc.id_item_recebimento_gado\n"
        "                        JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = ir.id_recebimento_gado\n"
        "                       WHERE lc.id_lote_abate = l.id_lote_abate\n"
        "                         AND r.id_ordem_compra_gado = l.id_ordem_compra_gado) q\n"
        " WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
        "   AND l.data_liberacao_fat IS NOT NULL\n"
        "   AND EXISTS (SELECT 1 FROM zorva_pec.carcaca_pesagem c WHERE c.id_lote_abate = l.id_lote_abate)\n"
        "   AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al\n"
        "                     JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto\n"
        "                    WHERE al.id_lote_abate = l.id_lote_abate AND a.cancelado = 0)");
}

bool TF_ItemFaturamentoDetalhe::acertoNovo() const
{
    return inserindo()
           || (campo("SEQUENCIAL_NOTA_ENTRADA").isNull() && Q_LotesAbatidos->active() && Q_LotesAbatidos->isEmpty());
}

void TF_ItemFaturamentoDetalhe::ZeraValores()
{
    for (Currency *v : {&valor_bruto, &despesas_acessorias, &subtotal, &subtotal_nota, &desconto, &aliquota_funrural,
                        &adiantamento, &total_liquido, &bonus_fidelidade, &bonus_qualidade, &perc_bonus_fidelidade,
                        &perc_bonus_qualidade})
        *v = Currency();
}

// Step 8: the lot to process (0: none); `parar` when a guard stopped the action.
double TF_ItemFaturamentoDetalhe::EscolheLote(bool &parar)
{
    TFormularioAcerto &a = *Acerto;
    parar = false;
    DBGrid1->setFocus(Qt::OtherFocusReason);
    if (*a.exclusao != 0) {
        ZeraValores();
        return Q_LotesAbatidos->isEmpty() ? 0 : Q_LotesAbatidos->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asFloat();
    }
    if (campo("ACERTO_PESSOA_JURIDICA").asInteger() != 1) {
        reabre(*Q_NotaFiscalProdutor, [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsFloat(id_acerto()); });
        if (Q_NotaFiscalProdutor->isEmpty()) {
            aviso(QStringLiteral("Operação não permitida! \r Nota Fiscal do produtor não informada!"));
            PageControl2->setCurrentWidget(TS_DocumentosReferenciados);
            parar = true;
            return 0;
        }
    }
    *a.gerando_acerto = 1;
    if (acertoNovo() && !a.nfTerceiros) {
        reabre(*Q_ContaLotes, [&](Query &q) {
            q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsFloat(a.idOrdemCompra);
            q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsFloat(campo("ID_PROPRIEDADE_RURAL").asFloat());
        });
        if (!Q_ContaLotes->isEmpty() && Q_ContaLotes->fieldByName(QStringLiteral("QTDE")).asInteger() == 1)
            return Q_ContaLotes->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asFloat();
    }
    if (CheckBox2->isChecked()) {
        const std::pair<QLineEdit *, const char *> exigidos[] = {
            {Edit4, "O número da nota fiscal de complemento precisa ser informado!"},
            {Edit5, "A espécie da nota fiscal de complemento precisa ser informada!"},
            {Edit6, "A série da nota fiscal de complemento precisa ser informada!"}};
        for (const auto &[edit, texto] : exigidos)
            if (edit->text().trimmed().isEmpty()) {
                ui::messageBox(QString::fromUtf8(texto), QStringLiteral("Informação"), ui::MB_OK | ui::MB_ICONINFORMATION);
                parar = true;
                return 0;
            }
    }
    const double propriedade = campo("ID_PROPRIEDADE_RURAL").asFloat();
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaLote(), 1, 1, 4, pgWordSearch, {}, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsFloat(a.idOrdemCompra);
        q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsFloat(propriedade);
    });
    return v.isNull() ? 0 : v.toDouble();
}

// Step 11, 2 to 7: the Funrural rate, the incentive, the computation and the settlement's values.
void TF_ItemFaturamentoDetalhe::CalculaLote(double lote, Currency &incentivo)
{
    TFormularioAcerto &a = *Acerto;
    const auto parametro = [this](const char *nome) {
        return Q_Parametros->isEmpty() ? 0 : Q_Parametros->fieldByName(QString::fromLatin1(nome)).asInteger();
    };
    *a.NumeroLote = lote;
    // 2. The Funrural rate.
    reabre(*Q_Entidade, [&](Query &q) { q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(campo("CODIGO_ENTIDADE").value()); });
    Currency &aliquota = *a.ValorCalculado;
    if (parametro("UTILIZA_ALIQUOTA_DESCONTO") != 0) {
        aliquota = BuscaAliquotaFunrural(a.codigoEmpresa, campo("CODIGO_ENTIDADE").asFloat());
    } else if (Q_Entidade->isEmpty() || Q_Entidade->fieldByName(QStringLiteral("TIPO_ENTIDADE")).asString() != QLatin1String("F")) {
        aliquota = Currency();
    } else if (*a.situacao_acerto == QLatin1String("N")) {
        // 2.25 plus the settlement form's draw in ten-thousandths: the same for every lot.
        aliquota = a.utiliza23 && a.utiliza23() ? Currency::fromUnits(23000) : Currency::fromUnits(22500 + a.ValorRandomico);
    } else {
        aliquota = platform::db::variantToCurrency(
            valorDe(QStringLiteral("SELECT /*PRG# 3331*/ aliquota_funrural FROM zorva_pec.acerto WHERE id_acerto = :ID_ACERTO"),
                    {{"ID_ACERTO", id_acerto()}}));
    }
    const QVariant livre = valorDe(QStringLiteral(" SELECT /*PRG #3331*/ coalesce(FUNRURAL_LIVRE,0) FUNRURAL_LIVRE\n"
                                                  "   FROM zorva_pec.ordem_compra_gado WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"),
                                   {{"ID_ORDEM_COMPRA_GADO", a.idOrdemCompra}});
    if (livre.toInt() == 1)
        aliquota = Currency();
    // 3. The incentive.
    incentivo = incentivo + BuscaValorIncentivoPrecoce(a.codigoEmpresa, id_acerto(), lote);
    // 4. The lot's state, the items sharing the ICMS advance, the property's state.
    const QVariant integral = valorDe(QStringLiteral("SELECT /*PRG# 3331*/ coalesce(integral, 1) AS integral FROM zorva_pec.lote_abate\n"
                                                     " WHERE id_lote_abate = :ID_LOTE_ABATE"),
                                      {{"ID_LOTE_ABATE", lote}});
    const QVariant itens = valorDe(QStringLiteral(
        "SELECT /*PRG# 3331*/ count(DISTINCT (coalesce(p.id_especie_gado_nota, cp.id_especie_gado), p.id_lote_abate)) AS quantidade_item\n"
        "  FROM zorva_pec.lote_abate_preco p\n"
        "  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate\n"
        "  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
        "  LEFT JOIN zorva_pec.classificacao_pesagem cp ON cp.id_classificacao_pesagem = p.id_classificacao_pesagem\n"
        " WHERE p.tipo_peso = CASE WHEN coalesce(o.peso_morto, 0) = 0 THEN 'V' ELSE 'M' END\n"
        "   AND (p.id_lote_abate = :ID_LOTE_ABATE\n"
        "        OR p.id_lote_abate IN (SELECT al.id_lote_abate FROM zorva_pec.acerto_lote al WHERE al.id_acerto = :ID_ACERTO))"),
        {{"ID_LOTE_ABATE", lote}, {"ID_ACERTO", id_acerto()}});
    if (!Q_Estado->active())
        reabre(*Q_Estado, [&](Query &q) {
            q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsFloat(campo("ID_PROPRIEDADE_RURAL").asFloat());
        });
    const QString uf = Q_Estado->isEmpty() ? QString() : Q_Estado->fieldByName(QStringLiteral("UF")).asString();
    const QString ufEmpresa = valorDe(QStringLiteral("SELECT /*PRG# 3331*/ uf FROM zorva_fis.empresa WHERE codigo_empresa = :CODIGO_EMPRESA"),
                                      {{"CODIGO_EMPRESA", a.codigoEmpresa}})
                                  .toString();
    const bool foraEstado = uf != ufEmpresa;
    // 5. Subtotals and bonuses.
    calculo_acerto::SubTotal sub;
    calculo_acerto::Bonus bonus;
    Currency icmsFrete;
    if (!integral.isNull()) {
        calculo_acerto::Entrada e;
        e.idLoteAbate = lote;
        e.idAcerto = id_acerto();
        e.codigoEmpresa = a.codigoEmpresa;
        e.aliquotaFunrural = aliquota;
        e.situacao = integral.toInt() == 1 ? 1 : 0;
        e.despesa = *a.desconto_pf;
        e.uf = uf;
        e.quantidadeItem = itens.toInt();
        e.valorIncentivo = incentivo;
        e.ratearItensValorUn = parametro("AGRUPAR_ITENS_VALOR_UNITARIO");
        e.adiantamentoIcms = *a.adiantamento;
        if (foraEstado) {
            Query n(nullptr, kAlias);
            n.setSql(QStringLiteral("SELECT /*PRG# 3331*/ coalesce(sum(valor_icms), 0) AS icms,\n"
                                    "       coalesce(sum(valor_icms_frete_rec_origem), 0) AS frete\n"
                                    "  FROM zorva_pec.nota_fiscal_produtor WHERE id_acerto = :ID_ACERTO"));
            n.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(id_acerto());
            n.open();
            despesas_acessorias = n.fieldByName(QStringLiteral("ICMS")).asCurrency();
            icmsFrete = n.fieldByName(QStringLiteral("FRETE")).asCurrency();
            e.adiantamentoIcms = despesas_acessorias + icmsFrete;
        }
        sub = calculo_acerto::CalculaSubTotal(e);
        if (valorDe(QStringLiteral("SELECT /*PRG# 3331*/ programa_bonus FROM zorva_pec.parametro_ordem_compra_gado\n"
                                   " WHERE codigo_empresa = :CODIGO_EMPRESA"),
                    {{"CODIGO_EMPRESA", a.codigoEmpresa}})
                .toInt()
            == 1) {
            e.adiantamentoIcms = *a.adiantamento;
            bonus = calculo_acerto::CalculaBonus(lote, id_acerto(), calculo_acerto::CalculaSubTotalBonus(e));
        }
    }
    // 6. Totals.
    calculo_acerto::EntradaTotais t;
    t.idLoteAbate = lote;
    t.codigoEmpresa = a.codigoEmpresa;
    t.aliquotaFunrural = aliquota;
    t.funrural = sub.funrural;
    t.adiantamento = *a.adiantamento + *a.adiantamento_compra;
    t.bonusFidelidade = bonus.fidelidade;
    t.bonusQualidade = bonus.qualidade;
    calculo_acerto::Totais r;
    if (foraEstado) {
        t.idAcerto = parametro("GERA_ICMS_NFP") == 1 && campo("ACERTO_PESSOA_JURIDICA").asInteger() != 1 ? id_acerto() : 0;
        t.subtotalNota = sub.subtotalNota;
        r = calculo_acerto::CalculaTotais(t, true);
    } else {
        t.idAcerto = id_acerto();
        t.subtotalNota = sub.subtotalSemAdianta;
        r = calculo_acerto::CalculaTotais(t, false);
        despesas_acessorias = r.icmsOrigem;
        icmsFrete = Currency();
    }
    valor_bruto = r.valorBruto;
    subtotal_nota = r.subtotalNota;
    subtotal = r.subtotal;
    desconto = r.desconto;
    adiantamento = r.adiantamentos;
    bonus_fidelidade = r.bonusFidelidade;
    bonus_qualidade = r.bonusQualidade;
    aliquota_funrural = aliquota;
    total_liquido = r.totalLiquido;
    reabre(*Q_Adiantamentos, [&](Query &q) { q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsFloat(a.idOrdemCompra); });
    if ((!Q_Adiantamentos->isEmpty() && Q_Adiantamentos->fieldByName(QStringLiteral("DEDUZ_ACERTO_FINAL")).asInteger() != 0)
        || deduz_adiantamento != 0)
        total_liquido = total_liquido - adiantamento;
    perc_bonus_fidelidade = bonus.existe ? bonus.percFidelidade : Currency();
    perc_bonus_qualidade = bonus.existe ? bonus.percQualidade : Currency();
    // 7. The settlement's values.
    const auto grava = [this](const char *coluna, Currency v) {
        if (platform::db::Field *f = MainTable->findField(QString::fromLatin1(coluna)))
            f->setAsCurrency(v);
    };
    grava("VALOR_BRUTO", subtotal);
    grava("VALOR_LIQUIDO", total_liquido);
    grava("ICMS_ORIGEM", despesas_acessorias);
    grava("ICMS_ORIGEM_FRETE", icmsFrete);
    grava("ALIQUOTA_FUNRURAL", aliquota_funrural);
    grava("VALOR_FUNRURAL", desconto);
    grava("VALOR_ADIANTAMENTO", adiantamento);
    grava("ADIANTAMENTO_COMPRA", *a.adiantamento_compra);
    grava("VALOR_DESPESAS", *a.desconto_pf);
    grava("VALOR_BONUS_FIDELIDADE", bonus_fidelidade);
    grava("VALOR_BONUS_QUALIDADE", bonus_qualidade);
    grava("BONUS_FIDELIDADE", perc_bonus_fidelidade);
    grava("BONUS_QUALIDADE", perc_bonus_qualidade);
    grava("VALOR_INCENTIVO", incentivo);
    const bool fundepec = parametro("DESCONTAR_FUNDEPEC") == 1;
    if (fundepec)
        grava("ALIQUOTA_FUNDEPEC", Q_Parametros->fieldByName(QStringLiteral("ALIQUOTA_FUNDEPEC")).asCurrency());
    // The same values on the stored settlement, whatever columns the settlement form's record holds.
    Query u(nullptr, kAlias);
    u.setSql(QStringLiteral(
        "UPDATE /*PRG# 3331*/ zorva_pec.acerto\n"
        "   SET valor_bruto = :VALOR_BRUTO, valor_liquido = :VALOR_LIQUIDO, icms_origem = :ICMS_ORIGEM,\n"
        "       icms_origem_frete = :ICMS_ORIGEM_FRETE, aliquota_funrural = :ALIQUOTA_FUNRURAL,\n"
        "       valor_funrural = :VALOR_FUNRURAL, valor_adiantamento = :VALOR_ADIANTAMENTO,\n"
        "       adiantamento_compra = :ADIANTAMENTO_COMPRA, valor_despesas = :VALOR_DESPESAS,\n"
        "       valor_bonus_fidelidade = :VALOR_BONUS_FIDELIDADE, valor_bonus_qualidade = :VALOR_BONUS_QUALIDADE,\n"
        "       bonus_fidelidade = :BONUS_FIDELIDADE, bonus_qualidade = :BONUS_QUALIDADE,\n"
        "       valor_incentivo = :VALOR_INCENTIVO,\n"
        "       aliquota_fundepec = CASE WHEN :FUNDEPEC = 1 THEN :ALIQUOTA_FUNDEPEC ELSE aliquota_fundepec END\n"
        " WHERE id_acerto = :ID_ACERTO"));
    const std::pair<const char *, Currency> valores[] = {
        {"VALOR_BRUTO", subtotal}, {"VALOR_LIQUIDO", total_liquido}, {"ICMS_ORIGEM", despesas_acessorias},
        {"ICMS_ORIGEM_FRETE", icmsFrete}, {"ALIQUOTA_FUNRURAL", aliquota_funrural}, {"VALOR_FUNRURAL", desconto},
        {"VALOR_ADIANTAMENTO", adiantamento}, {"ADIANTAMENTO_COMPRA", *a.adiantamento_compra},
        {"VALOR_DESPESAS", *a.desconto_pf}, {"VALOR_BONUS_FIDELIDADE", bonus_fidelidade},
        {"VALOR_BONUS_QUALIDADE", bonus_qualidade}, {"BONUS_FIDELIDADE", perc_bonus_fidelidade},
        {"BONUS_QUALIDADE", perc_bonus_qualidade}, {"VALOR_INCENTIVO", incentivo},
        {"ALIQUOTA_FUNDEPEC", Q_Parametros->isEmpty() ? Currency()
                                                      : Q_Parametros->fieldByName(QStringLiteral("ALIQUOTA_FUNDEPEC")).asCurrency()}};
    for (const auto &[nome, valor] : valores)
        u.paramByName(QString::fromLatin1(nome)).setAsCurrency(valor);
    u.paramByName(QStringLiteral("FUNDEPEC")).setAsInteger(fundepec ? 1 : 0);
    u.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(id_acerto());
    u.execSQL();
}

// Step 14: always at the end of the add action.
void TF_ItemFaturamentoDetalhe::FinalizaLotes()
{
    TFormularioAcerto &a = *Acerto;
    *a.exclusao = 0;
    reabre(*Q_AcertoNotaFiscal, [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsFloat(id_acerto()); });
    Q_AcertoNotaFiscal->first();
    const bool comLotes = Q_LotesAbatidos->active() && !Q_LotesAbatidos->isEmpty();
    B_CalcularTFSA->setEnabled(comLotes);
    const auto parametro = [this](const char *nome) {
        return Q_Parametros->isEmpty() ? 0 : Q_Parametros->fieldByName(QString::fromLatin1(nome)).asInteger();
    };
    if (comLotes && !a.nfTerceiros) {
        if (parametro("DESCONTAR_FUNDEPEC") == 1)
            CalculaFundepec();
        if (parametro("DESCONTAR_FUNDEINFRA") == 1)
            CalculaFundeinfra();
        if (parametro("FUNDESA_CALCULAR") == 1)
            CalculaFundesa();
    }
    if (MainTable->active() && campo("DEVOLUCAO_FINANCEIRA").isNull()) {
        const QVariant padrao = valorDe(QStringLiteral("SELECT /*PRG# 3331*/ devolucao_financeira_default FROM zorva_mat.parametro_materiais\n"
                                                       " WHERE codigo_empresa = :CODIGO_EMPRESA"),
                                        {{"CODIGO_EMPRESA", a.codigoEmpresa}});
        if (!padrao.isNull()) {
            if (MainTable->state() == DatasetState::Browse)
                MainTable->edit();
            campo("DEVOLUCAO_FINANCEIRA").setValue(padrao);
        }
    }
    habilitaTxtTotais();
}

void TF_ItemFaturamentoDetalhe::SpeedButton4Click(QObject *)
{
    TFormularioAcerto &a = *Acerto;
    // 1, 2. A closed settlement; the producer invoices first.
    if (VerificaAcertoEncerrado())
        return;
    const bool pj = campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1;
    if (!pj && (!Q_NotaFiscalProdutor->active() || Q_NotaFiscalProdutor->isEmpty())) {
        VinculaNotaFiscalProdutor(campo("ID_PROPRIEDADE_RURAL").asFloat(), 0, id_acerto(), a.idOrdemCompra);
        if (Q_NotaFiscalProdutor->isEmpty()) {
            aviso(QStringLiteral("Operação não permitida! \rInforme as notas ficais do produtor"));
            PageControl2->setCurrentWidget(TS_DocumentosReferenciados);
            return;
        }
    }
    // 3, 4. The stored entry invoice.
    if (campo("SEQUENCIAL_NOTA_ENTRADA").isNull()) {
        const QVariant gravada = valorDe(QStringLiteral(" select sequencial_nota_entrada from zorva_pec.acerto where id_acerto = :ID_ACERTO"),
                                         {{"ID_ACERTO", id_acerto()}});
        if (!gravada.isNull()) {
            MainTable->cancel();
            if (a.AtivaQueryAcerto)
                a.AtivaQueryAcerto();
            MainTable->edit();
        }
        if (campo("SEQUENCIAL_NOTA_ENTRADA").isNull())
            *a.situacao_acerto = QStringLiteral("N");
    }
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // 5. The incentive so far.
    Currency incentivo = campo("VALOR_INCENTIVO").asCurrency();
    if (incentivo < Currency())
        incentivo = Currency();
    // 6. A legal entity's invoices first.
    if (pj) {
        if (!Q_AcertoNotaFiscal->active() || Q_AcertoNotaFiscal->isEmpty())
            reabre(*Q_AcertoNotaFiscal, [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsFloat(id_acerto()); });
        if (!Q_AcertoNotaFiscal->isEmpty()) {
            aviso(QStringLiteral("Atenção! Antes de remover/adicionar Lotes no Acerto é preciso excluir as Notas relacionadas no grupo NF PJ / NFe."));
            return;
        }
    }
    // 7. Advances on the invoice.
    const double notaAtual = Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty()
                                 ? Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asFloat()
                                 : 0;
    reabre(*Q_AdiantamentosNotaEntrada,
           [&](Query &q) { q.paramByName(QStringLiteral("sequencial_nota_entrada")).setAsFloat(notaAtual); });
    if (!Q_AdiantamentosNotaEntrada->isEmpty()) {
        aviso(QStringLiteral("Operação não Permitida!\rPara Prosseguir Exclua os Adiantamentos Lançados neste Acerto."));
        PageControl1->setCurrentWidget(TS_Adiantamentos);
        return;
    }
    // 8. The lot.
    bool parar = false;
    const double lote = EscolheLote(parar);
    if (parar)
        return;
    // 9. A partial lot starts from nothing.
    if (Q_LotesAbatidos->isEmpty() || Q_LotesAbatidos->fieldByName(QStringLiteral("INTEGRAL")).asInteger() == 0)
        ZeraValores();
    // 10.
    if (lote == 0) {
        FinalizaLotes();
        return;
    }
    // 11 to 13 as one unit of work: nothing of it stays when any step fails. The rollback also
    // takes away an entry invoice the posting created for the settlement; an invoice the settlement
    // had before the action stays as it was, and the settlement form forgets a rolled-back one.
    const bool removendo = *a.exclusao != 0;
    const QString situacaoAntes = *a.situacao_acerto;
    const double notaAntes = *a.nota_entrada;
    const double complementoAntes = *a.nota_entrada_complemento;
    try {
        platform::db::Transaction t(base());
        CalculaLote(lote, incentivo);
        *a.conta_lotes += 1;
        Grava();
        MainTable->edit();
        *a.situacao_acerto = QStringLiteral("A");
        executa(QStringLiteral("update ZORVA_pec.ACERTO set sequencial_categoria_entrada = :CATEGORIA where id_acerto = :ID_ACERTO"),
                {{"CATEGORIA", a.categoriaEntrada}, {"ID_ACERTO", id_acerto()}});
        // 12. The whole-lot flag from the lot's first price row.
        Query preco(nullptr, kAlias);
        preco.setSql(QStringLiteral(" Select /*PRG# 3331*/ id_lote_abate, quantidade, quantidade_acerto from ZORVA_PEC.LOTE_ABATE_PRECO\n"
                                    "  where id_lote_abate = :ID_LOTE_ABATE\n"
                                    "  order by id_lote_abate_preco limit 1"));
        preco.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsFloat(lote);
        preco.open();
        const bool inteiro = preco.isEmpty()
                             || preco.fieldByName(QStringLiteral("QUANTIDADE")).value()
                                    == preco.fieldByName(QStringLiteral("QUANTIDADE_ACERTO")).value();
        executa(QStringLiteral("update /*PRG# 3331*/ ZORVA_pec.lote_abate set integral = :INTEGRAL where id_lote_abate = :ID_LOTE_ABATE"),
                {{"INTEGRAL", inteiro ? 1 : 0}, {"ID_LOTE_ABATE", lote}});
        // 13. The link and the incentive item.
        if (!removendo) {
            executa(QStringLiteral(" insert into /*PRG# 3331*/ ZORVA_PEC.ACERTO_LOTE (id_acerto_lote, id_acerto, id_lote_abate)\n"
                                   " values (nextval('zorva_pec.sq_acerto_lote'), :ID_ACERTO, :ID_LOTE_ABATE)"),
                    {{"ID_ACERTO", id_acerto()}, {"ID_LOTE_ABATE", lote}});
            if (!a.nfTerceiros)
                GeraItemPrecoce(a.codigoEmpresa, id_acerto(), lote, *a.nota_entrada, 0);
        }
        t.commit();
        // The window deletes the settlement on closing when its lots are all removed again.
        vPossuiLotes = 1;
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &e) {
        // The record of the settlement form read again: the stored settlement is as before.
        *a.conta_lotes = std::max(0, *a.conta_lotes - 1);
        *a.situacao_acerto = situacaoAntes;
        *a.nota_entrada = notaAntes;
        *a.nota_entrada_complemento = complementoAntes;
        if (MainTable->state() != DatasetState::Browse)
            MainTable->cancel();
        if (a.AtivaQueryAcerto)
            a.AtivaQueryAcerto();
        AtivaQuery();
        const QString mensagem = dynamic_cast<const platform::Exception *>(&e)
                                     ? static_cast<const platform::Exception &>(e).message()
                                     : QString::fromUtf8(e.what());
        throw platform::Exception(QStringLiteral("Problemas ao gerar o Acerto, por favor exclua o acerto e refaça o processo.\rErro: ")
                                  + mensagem);
    }
    AtivaQuery();
    if (a.AtivaQueryAcerto)
        a.AtivaQueryAcerto();
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // 14.
    FinalizaLotes();
}

void TF_ItemFaturamentoDetalhe::SpeedButton6Click(QObject *)
{
    TFormularioAcerto &a = *Acerto;
    // 1 to 4. The guards.
    if (VerificaAcertoEncerrado())
        return;
    if (campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1) {
        if (!Q_AcertoNotaFiscal->active() || Q_AcertoNotaFiscal->isEmpty())
            reabre(*Q_AcertoNotaFiscal, [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsFloat(id_acerto()); });
        if (!Q_AcertoNotaFiscal->isEmpty()) {
            aviso(QStringLiteral("Atenção! Antes de remover/adicionar Lotes no Acerto é preciso excluir as Notas relacionadas no grupo NF PJ / NFe."));
            return;
        }
    }
    reabre(*Q_AdiantamentosNotaEntrada, [&](Query &q) {
        q.paramByName(QStringLiteral("sequencial_nota_entrada")).setAsFloat(campo("SEQUENCIAL_NOTA_ENTRADA").asFloat());
    });
    if (!Q_AdiantamentosNotaEntrada->isEmpty()) {
        aviso(QStringLiteral("Operação não Permitida!\rPara Prosseguir Exclua os Adiantamentos Lançados neste Acerto."));
        PageControl1->setCurrentWidget(TS_Adiantamentos);
        return;
    }
    reabre(*Q_Devolucao, [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(id_acerto()); });
    if (!Q_Devolucao->isEmpty()) {
        aviso(QStringLiteral("Operação não Permitida!\rPara Prosseguir Exclua as Devoluções Lançadas neste Acerto."));
        PageControl1->setCurrentWidget(TS_Devolucoes);
        return;
    }
    if (Q_LotesAbatidos->isEmpty())
        return;
    // 5.
    HabilitaNotaPessoaJuridica(a.nfTerceiros);
    *a.gerando_acerto = 1;
    *a.exclusao = 1;
    const double lote = Q_LotesAbatidos->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asFloat();
    const bool parcial = Q_LotesAbatidos->fieldByName(QStringLiteral("INTEGRAL")).asInteger() == 0;
    // 6 to 9 as one unit of work; after a failure the lists show the settlement as before.
    try {
        platform::db::Transaction t(base());
        if (parcial)
            executa(QStringLiteral("update /*PRG# 3331*/ ZORVA_pec.lote_abate set integral = 1 where id_lote_abate = :ID_LOTE_ABATE"),
                    {{"ID_LOTE_ABATE", lote}});
        RetiraIncentivoPrecoce(lote);
        executa(QStringLiteral(" delete /*PRG# 3331*/ from ZORVA_pec.acerto_lote where id_acerto = :ID_ACERTO and id_lote_abate = :ID_LOTE_ABATE"),
                {{"ID_ACERTO", id_acerto()}, {"ID_LOTE_ABATE", lote}});
        AtivaQuery();
        SpeedButton4Click(SpeedButton4);
        if (Q_LotesAbatidos->isEmpty())
            executa(QStringLiteral(" delete /*PRG# 3331*/ from ZORVA_pec.ocorrencia_acerto where id_acerto = :ID_ACERTO"),
                    {{"ID_ACERTO", id_acerto()}});
        t.commit();
    } catch (...) {
        // Nothing of the removal stays: the record (its incentive) and the lots as stored.
        *a.exclusao = 0;
        if (MainTable->state() != DatasetState::Browse)
            MainTable->cancel();
        if (a.AtivaQueryAcerto)
            a.AtivaQueryAcerto();
        AtivaQuery();
        throw;
    }
    Q_OcorrenciaAcerto->close();
    Q_OcorrenciaAcerto->open();
    // 10, 11.
    const Currency resto = campo("VALOR_BRUTO").asCurrency() - TotalNotasPessoaJuridica(id_acerto())
                           + platform::db::variantToCurrency(valorDe(
                               QStringLiteral("SELECT zorva_pec.pkg_acerto__valor_devolucao_acerto(:ID_ACERTO)"), {{"ID_ACERTO", id_acerto()}}));
    NumEdit2->setText(platform::formatCurrency(QStringLiteral("#,###,##0.00"), std::max(resto, Currency())));
    DesfazFundepec();
    DesfazFundeinfra();
    DesfazFundesa();
    habilitaTxtTotais();
}
