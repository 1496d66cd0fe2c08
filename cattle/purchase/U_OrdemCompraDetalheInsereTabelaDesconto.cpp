/*
 * Copies discount-table rows that match four optional criteria into the purchase order open in
 * F_OrdemCompra. FormShow opens Q_Empresa first, because the classification search and the
 * confirmation both take the company code from its current row. Each criterion ties an edit, a
 * search button and a description label together in m_criterios, so one pair of handlers serves
 * the four. A criterion of 0 means any, both in the label and in the SQL. Confirming runs
 * Q_Consulta, asks the user, then inserts the rows found under a single transaction and closes the
 * form.
 */
#include "U_OrdemCompraDetalheInsereTabelaDesconto.h"

#include "C_PesquisaGlobal5.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QProgressBar>

namespace {
// The unit's statements.
constexpr platform::TextConstant kInsereTabelaDesconto =
    uR"SQL(INSERT INTO /*PRG# 8968*/ zorva_pec.ordem_compra_tabela_desconto
  (id_oc_tabela_desconto, id_tabela_desconto, id_ordem_compra_gado, percentual_desconto, data_criacao,
   usuario_criacao)
VALUES
  (nextval('zorva_pec.sq_ordem_compra_tabela_descont'), :ID_TABELA_DESCONTO, :ID_ORDEM_COMPRA_GADO,
   :PERCENTUAL_DESCONTO, localtimestamp(0), upper(session_user::text)))SQL";
// The code is selected twice: raw, for binding into the other statements, and formatted for
// display. In PostgreSQL the '09' mask pads to two digits after a sign position, so company 5 is
// shown as " 05 - " followed by its name.
constexpr platform::TextConstant kEmpresa =
    u"SELECT /*PRG# 8968*/ codigo_empresa,\n"
    u"       to_char(codigo_empresa, '09') || ' - ' || razao_social AS razao_social\n"
    u"  FROM zorva_fis.empresa\n"
    u" WHERE codigo_empresa = :CODIGO_EMPRESA";
// With a parameter at 0 the CASE compares the column with itself, which lets any non-null value
// through. With species 2 and the rest 0, rows of species 2 come back whatever their
// classification, typification or quality. The NOT EXISTS drops rows the order already has, so a
// second confirmation with the same criteria offers just what was added to the table since.
constexpr platform::TextConstant kConsulta = uR"SQL(SELECT /*PRG# 8968*/ td.*
  FROM zorva_pec.tabela_desconto td
  JOIN zorva_pec.classificacao_pesagem cp ON cp.id_classificacao_pesagem = td.id_classificacao_pesagem
 WHERE cp.id_especie_gado = CASE WHEN :ID_ESPECIE_GADO = 0 THEN cp.id_especie_gado ELSE :ID_ESPECIE_GADO END
   AND td.id_classificacao_pesagem = CASE WHEN :ID_CLASSIFICACAO_PESAGEM = 0 THEN td.id_classificacao_pesagem
                                          ELSE :ID_CLASSIFICACAO_PESAGEM END
   AND td.id_tipificacao_gado = CASE WHEN :ID_TIPIFICACAO_GADO = 0 THEN td.id_tipificacao_gado
                                     ELSE :ID_TIPIFICACAO_GADO END
   AND td.id_qualidade_carcaca = CASE WHEN :ID_QUALIDADE_CARCACA = 0 THEN td.id_qualidade_carcaca
                                      ELSE :ID_QUALIDADE_CARCACA END
   AND td.codigo_empresa = :CODIGO_EMPRESA
   AND NOT EXISTS (SELECT FROM zorva_pec.ordem_compra_tabela_desconto o
                    WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
                      AND o.id_tabela_desconto = td.id_tabela_desconto)
 ORDER BY td.codigo_empresa, cp.id_especie_gado, td.id_classificacao_pesagem, td.id_tipificacao_gado,
          td.id_qualidade_carcaca)SQL";
// Used for the classification search alone: unlike the other three lookups it is limited to a
// company and shows the weight range. Species 0 lists the classifications of any species.
constexpr platform::TextConstant kPesquisaCriterio =
    uR"SQL(SELECT /*PRG# 8968*/ id_classificacao_pesagem AS "Código", descricao AS "Descrição",
       peso_inicial AS "Peso Inicial", peso_final AS "Peso Final"
  FROM zorva_pec.classificacao_pesagem
 WHERE codigo_empresa = :CODIGO_EMPRESA
   AND id_especie_gado = CASE WHEN :ID_ESPECIE_GADO = 0 THEN id_especie_gado ELSE :ID_ESPECIE_GADO END
 ORDER BY descricao)SQL";
} // namespace

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

// Not set by the constructor here; the destructor resets it.
TF_OrdemCompraDetalheInsereTabelaDesconto *F_OrdemCompraDetalheInsereTabelaDesconto = nullptr;

namespace {

// Label text of a criterion at 0, shown from construction on and put back by SaiCriterio.
const char *const kTodas = "< Todas > ";

// Table and column names cannot be bound as parameters, so they are placed in the text; pass fixed
// identifiers only, not user input. The placeholders go by number rather than position: tabela
// fills %1 after FROM and chave fills %2 after SELECT.
QString SqlPesquisa(const char *tabela, const char *chave)
{
    return QStringLiteral("SELECT /*PRG# 8968*/ %2 AS \"Código\", descricao AS \"Descrição\"\n"
                          "  FROM %1\n"
                          " ORDER BY descricao")
        .arg(QString::fromLatin1(tabela), QString::fromLatin1(chave));
}

} // namespace

// The layout has to come before m_criterios, which copies the widget pointers, and the handlers
// are wired from that table afterwards.
TF_OrdemCompraDetalheInsereTabelaDesconto::TF_OrdemCompraDetalheInsereTabelaDesconto(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_OrdemCompraDetalheInsereTabelaDesconto"))
{
    setCaption(QStringLiteral("Ordem Compra Inserir Tabela Desconto"));
    btnConfirma = ToolBar1->addButton(QStringLiteral("&Confirma"), QStringLiteral("btnConfirma"),
                                      QStringLiteral("Fechar a tela"));
    using namespace platform::ui::layout;
    using construcao_detalhe::Rotulo;
    // Starts the edit at 0, so an untouched criterion filters nothing and agrees with the label's
    // initial text.
    auto numero = [](DBNumericEdit *&e, const char *nome) {
        return make(e, QString::fromLatin1(nome), fixedWidth(90), [](DBNumericEdit *w) {
            w->setDecimals(0);
            w->setDisplayFormat(QStringLiteral("#,##0"));
            w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            w->setValue(0);
        });
    };
    auto busca = [](SpeedButton *&b, const char *nome) {
        return construcao_detalhe::Busca(b, nome, "Pesquisa Acessores");
    };
    auto descricao = [](QLabel *&l, const char *nome) {
        return make(l, QString::fromLatin1(nome), text(QString::fromUtf8(kTodas)));
    };
    // The grid has four columns: caption, number, search button and description. The company text
    // spans the last three and the progress bar spans the four; the stretch gives spare width to
    // the descriptions.
    Cells{margins(8, 8, 8, 8),
          columnStretch(3, 1),
          Rotulo("Label_Empresa", "Empresa"),
          span(1, 3, make(txtEmpresa, "txtEmpresa", bold())),
          br(),
          Rotulo("Label_Especie", "Espécie"),
          numero(nedtEspecie, "nedtEspecie"),
          busca(btnEspecie, "btnEspecie"),
          descricao(txtEspecie, "txtEspecie"),
          br(),
          Rotulo("Label_Classificacao", "Classificação"),
          numero(nedtClassificacao, "nedtClassificacao"),
          busca(btnClassificacao, "btnClassificacao"),
          descricao(txtClassificacao, "txtClassificacao"),
          br(),
          Rotulo("Label_Tipificacao", "Tipificação"),
          numero(nedtTipificacao, "nedtTipificacao"),
          busca(btnTipificacao, "btnTipificacao"),
          descricao(txtTipificacao, "txtTipificacao"),
          br(),
          Rotulo("Label_Qualidade", "Qualidade"),
          numero(nedtQualidade, "nedtQualidade"),
          busca(btnQualidade, "btnQualidade"),
          descricao(txtQualidade, "txtQualidade"),
          br(),
          span(1, 4, make(barraDeProgresso, "barraDeProgresso"))}
        .attachTo(ClientArea);
    // Chains the four edits so that Tab goes from one number to the next without stopping at the
    // search buttons, which F3 reaches from the keyboard.
    QWidget::setTabOrder(nedtEspecie, nedtClassificacao);
    QWidget::setTabOrder(nedtClassificacao, nedtTipificacao);
    QWidget::setTabOrder(nedtTipificacao, nedtQualidade);

    Q_Empresa = new Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setSql(kEmpresa);
    Q_Consulta = new Query(this);
    Q_Consulta->setObjectName(QStringLiteral("Q_Consulta"));
    Q_Consulta->setSql(kConsulta);

    // The last entry of each row serves as the key column in the lookups and has the same name as
    // the matching parameter of kConsulta. Both names are kept as bare pointers, so they must be
    // string literals or otherwise outlive the form.
    m_criterios = {
        {nedtEspecie, btnEspecie, txtEspecie, "ZORVA_PEC.ESPECIE_GADO", "ID_ESPECIE_GADO"},
        {nedtClassificacao, btnClassificacao, txtClassificacao, "ZORVA_PEC.CLASSIFICACAO_PESAGEM",
         "ID_CLASSIFICACAO_PESAGEM"},
        {nedtTipificacao, btnTipificacao, txtTipificacao, "ZORVA_PEC.TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO"},
        {nedtQualidade, btnQualidade, txtQualidade, "ZORVA_PEC.QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA"}};
    for (const Criterio &c : m_criterios) {
        // c is captured by value because the handlers run long after the loop variable is gone;
        // the copy holds just pointers.
        c.edit->onExit = [this, c](QObject *) { SaiCriterio(c); };
        c.botao->onClick = [this, c](QObject *) { PesquisaCriterio(c); };
        // F3 acts as a click on the criterion's search button. The key arrives by reference and is
        // zeroed before the click; other keys pass unchanged.
        AoPressionarTecla(c.edit, [b = c.botao](int &key) {
            if (key != Qt::Key_F3)
                return;
            key = 0;
            b->performClick();
        });
    }
    btnConfirma->onClick = [this](QObject *s) { btnConfirmaClick(s); };
    defineTamanhoCliente(460, 210);
}

TF_OrdemCompraDetalheInsereTabelaDesconto::~TF_OrdemCompraDetalheInsereTabelaDesconto()
{
    // Clears the global only when it points to this instance, so destroying another one leaves it
    // usable.
    if (F_OrdemCompraDetalheInsereTabelaDesconto == this)
        F_OrdemCompraDetalheInsereTabelaDesconto = nullptr;
}

int TF_OrdemCompraDetalheInsereTabelaDesconto::Valor(DBNumericEdit *edit)
{
    return int(edit->idValue());
}

// Reopens the company query on each show, so the form follows the order that is current at that
// moment. The criteria are not reset here.
void TF_OrdemCompraDetalheInsereTabelaDesconto::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    if (PodeReceberFoco(nedtEspecie))
        nedtEspecie->setFocus();
    Q_Empresa->close();
    // Without an order form the parameter is null, and a comparison with null matches no company
    // row.
    Q_Empresa->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(F_OrdemCompra ? F_OrdemCompra->MainTable->fieldByName(QStringLiteral("Empresa")).value()
                                : QVariant());
    Q_Empresa->open();
    txtEmpresa->setText(Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
    barraDeProgresso->setValue(0);
}

// Brings the description in line with the number in the edit. It runs when the edit loses focus
// and again after a search has filled it.
void TF_OrdemCompraDetalheInsereTabelaDesconto::SaiCriterio(const Criterio &c)
{
    const int valor = Valor(c.edit);
    if (valor <= 0) {
        c.texto->setText(QString::fromUtf8(kTodas));
        return;
    }
    const QString d =
        BuscaValor(QString::fromLatin1(c.tabela), QStringLiteral("DESCRICAO"), QString::fromLatin1(c.chave), valor)
            .toString();
    c.texto->setText(d);
    // An empty description means the number gave nothing to show, so the focus goes back to the
    // edit for correction.
    if (d.isEmpty() && PodeReceberFoco(c.edit))
        c.edit->setFocus();
}

// Opens the search for one criterion and stores the chosen key in its edit. Cancelling leaves both
// number and description as they were.
void TF_OrdemCompraDetalheInsereTabelaDesconto::PesquisaCriterio(const Criterio &c)
{
    if (!c.botao->isEnabled())
        return;
    if (PodeReceberFoco(c.edit))
        c.edit->setFocus();
    QString sql;
    std::function<void(Query &)> parametros;
    if (c.edit == nedtClassificacao) {
        // The test looks at the text, not the value: a cleared species edit is refused, while one
        // showing 0 passes and lists classifications of any species.
        if (nedtEspecie->text().trimmed().isEmpty()) {
            ui::messageDlg(QStringLiteral("É necessário informar a Espécie Gado!"), ui::MsgType::Warning, ui::mbOK);
            if (PodeReceberFoco(nedtEspecie))
                nedtEspecie->setFocus();
            return;
        }
        // Company and species are bound, never written into the statement.
        sql = kPesquisaCriterio;
        const QVariant empresa =
            Q_Empresa->active() ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() : QVariant();
        const int especie = Valor(nedtEspecie);
        // Captures copies rather than references, so the binder does not depend on the locals or
        // on later changes to the species edit.
        parametros = [empresa, especie](Query &q) {
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
            q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(especie);
        };
    } else {
        sql = SqlPesquisa(c.tabela, c.chave);
    }
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, {}, parametros);
    if (escolhido.isNull())
        return;
    c.edit->setValue(escolhido);
    // Called directly so the description changes at once instead of waiting for the user to leave
    // the edit.
    SaiCriterio(c);
}

// Read the order number once and use it both to exclude existing rows and to insert, so the two
// steps concern the same order.
void TF_OrdemCompraDetalheInsereTabelaDesconto::btnConfirmaClick(QObject *)
{
    const QVariant ordem = F_OrdemCompra
                               ? F_OrdemCompra->MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value()
                               : QVariant();
    Q_Consulta->close();
    Q_Consulta->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(Q_Empresa->active() ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() : QVariant());
    Q_Consulta->paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(Valor(nedtEspecie));
    Q_Consulta->paramByName(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).setValue(Valor(nedtClassificacao));
    Q_Consulta->paramByName(QStringLiteral("ID_TIPIFICACAO_GADO")).setValue(Valor(nedtTipificacao));
    Q_Consulta->paramByName(QStringLiteral("ID_QUALIDADE_CARCACA")).setValue(Valor(nedtQualidade));
    Q_Consulta->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    Q_Consulta->open();
    // The count feeds both the question and the progress range: with 3 rows the bar runs from 0 to
    // 3 and moves one step per insert.
    const int c = Q_Consulta->recordCount();
    if (c <= 0) {
        ui::messageDlg(QStringLiteral("Não existem registros a serem gerado(s)."), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    // Any answer but Yes leaves the form open with nothing written, so the criteria can be
    // changed.
    if (ui::messageDlg(QStringLiteral("Existem %1 registro(s) a ser(em) gerados. Deseja continuar?").arg(c),
                       ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    barraDeProgresso->setRange(0, c);
    barraDeProgresso->setValue(0);
    // The rows of one confirmation are written together: a row the database refuses leaves none.
    Query insere(this);
    insere.setSql(kInsereTabelaDesconto);
    platform::db::Transaction t(insere.database());
    // The walk moves Q_Consulta itself, so fieldByName below reads the row being copied.
    for (platform::db::RecordWalk w(*Q_Consulta); w.next();) {
        insere.paramByName(QStringLiteral("ID_TABELA_DESCONTO"))
            .setValue(Q_Consulta->fieldByName(QStringLiteral("ID_TABELA_DESCONTO")).value());
        insere.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
        // The percentage is copied, not referenced, so the order's row holds its own value.
        insere.paramByName(QStringLiteral("PERCENTUAL_DESCONTO"))
            .setValue(Q_Consulta->fieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).value());
        insere.execSQL();
        barraDeProgresso->setValue(barraDeProgresso->value() + 1);
    }
    // Must stay after the loop: committing inside it would keep the earlier rows when a later one
    // fails.
    t.commit();
    closeForm();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlPesquisa species", [] { return SqlPesquisa("ZORVA_PEC.ESPECIE_GADO", "ID_ESPECIE_GADO"); }},
               {"SqlPesquisa typification",
                [] { return SqlPesquisa("ZORVA_PEC.TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO"); }},
               {"SqlPesquisa quality",
                [] { return SqlPesquisa("ZORVA_PEC.QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA"); }},
               {"kEmpresa", kEmpresa}, {"kConsulta", kConsulta}, {"kPesquisaCriterio", kPesquisaCriterio},
               {"kInsereTabelaDesconto", kInsereTabelaDesconto});
