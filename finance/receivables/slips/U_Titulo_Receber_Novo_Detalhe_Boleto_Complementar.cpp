/*
 * Turns one source title into a complementary or substitute title with its own number, bank,
 * account, due date and value, and then shows, prints or undoes the result. FormShow fills the
 * fields from the current row of Titulo, so the opener must set that dataset, the origin letter
 * and the two settings before showing the window. The field exits turn typed codes into
 * descriptions and keep the hidden account key, v_sequencial_conta_corrente, in step with the
 * visible number. B_GravarClick checks bank and account again, generates inside a transaction and
 * reopens Q_TituloReceberGerado, whose first row detail, print and undo then work from. The flag
 * m_gerado decides whether the main button saves or undoes. The two functions at the end open the
 * window, one from the title editor and one for a title found by company and key.
 */
#include "U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

#include "C_PesquisaGlobal.h"
#include "CamposTituloReceber.h"
#include "ContasReceber.h"
#include "TituloComplementar.h"
#include "U_EdicaoRegistro.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_PesquisaBase.h"
#include "U_PlugBoleto.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "U_ZORVA_Negocio.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;
namespace campos = campos_titulo_receber;

// Set by the first instance constructed or by AbreBoletoComplementar, and reset to null by the
// destructor of the instance it points to.
TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar *F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar = nullptr;

namespace {

constexpr platform::TextConstant kCaptionComplementar = u"Título a Receber Detalhe - Boleto Complementar";
constexpr platform::TextConstant kCaptionSubstituto = u"Título a Receber Detalhe - Boleto Substituto";
// B_Gravar carries this caption or the next one, following m_gerado, so the text on the button
// tells which action a click runs.
constexpr platform::TextConstant kGravar = u"&Gravar";
constexpr platform::TextConstant kDesfazer = u"&Desfazer";
// Shared by the bank field's exit and by the save, which both refuse a code that is not in the
// bank table.
constexpr platform::TextConstant kBancoInvalido = u"Banco inválido! Verifique!";

// The titles that are destinations of the conversions in which the source title is an origin,
// the newest slip conversion first.
constexpr platform::TextConstant kTituloReceberGerado = uR"SQL(SELECT /*PRG #6085*/ t.*, cc.numero_conta,
       CASE WHEN t.codigo_empresa_local IS NOT NULL
            THEN concat(t.codigo_empresa_local, ' - ', el.razao_social) END AS razao_social_empresa_origem,
       CASE WHEN t.codigo_empresa IS NOT NULL THEN concat(t.codigo_empresa, ' - ', e.razao_social) END
         AS razao_social_empresa,
       CASE WHEN et.codigo_especie IS NOT NULL THEN concat(et.codigo_especie, ' - ', et.descricao) END
         AS descricao_especie_titulo,
       CASE WHEN t.codigo_cliente IS NOT NULL THEN concat(t.codigo_cliente, ' - ', c.razao_social) END
         AS razao_social_cliente,
       CASE WHEN t.codigo_cliente_emitente IS NOT NULL THEN concat(t.codigo_cliente_emitente, ' - ', em.razao_social) END
         AS emitente,
       CASE WHEN t.codigo_representante IS NOT NULL THEN concat(t.codigo_representante, ' - ', r.razao_social) END
         AS razao_social_representante,
       CASE WHEN t.codigo_empenho IS NOT NULL THEN concat(t.codigo_empenho, ' - ', ep.descricao) END
         AS descricao_empenho,
       CASE WHEN t.codigo_objeto_custo IS NOT NULL THEN concat(t.codigo_objeto_custo, ' - ', oc.descricao) END
         AS descricao_objeto_custo,
       CASE WHEN t.id_especie_cobranca IS NOT NULL THEN concat(t.id_especie_cobranca, ' - ', ec.descricao) END
         AS descricao_especie_cobranca,
       CASE WHEN t.codigo_banco IS NOT NULL THEN concat(t.codigo_banco, ' - ', b.nome) END AS nome_banco,
       CASE WHEN cc.numero_conta IS NOT NULL THEN concat(cc.numero_conta, ' - ', cc.nome) END AS nome_conta_corrente,
       CASE WHEN t.banco_correspondente IS NOT NULL THEN concat(t.banco_correspondente, ' - ', bc.nome) END
         AS nome_banco_correspondente,
       CASE WHEN ccr.numero_conta IS NOT NULL THEN concat(ccr.numero_conta, ' - ', ccr.nome) END AS nome_conta_corres,
       CASE WHEN t.codigo_indice IS NOT NULL THEN concat(t.codigo_indice, ' - ', i.descricao) END AS descricao_indice,
       zorva_fin.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber) AS valor_atualizado,
       CAST(substr(t.observacao, 1, 250) AS varchar(250)) AS desc_observacao
  FROM zorva_fin.item_conversao_receber d
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = d.sequencial_titulo_destino
  LEFT JOIN zorva_fis.empresa el ON el.codigo_empresa = t.codigo_empresa_local
  LEFT JOIN zorva_fis.empresa e ON e.codigo_empresa = t.codigo_empresa
  LEFT JOIN zorva_fin.especie_titulo et ON et.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fin.cliente em ON em.codigo_cliente = t.codigo_cliente_emitente
  LEFT JOIN zorva_fin.representante r ON r.codigo_representante = t.codigo_representante
  LEFT JOIN zorva_ger.empenho ep ON ep.codigo_empenho = t.codigo_empenho
  LEFT JOIN zorva_ger.objeto_custo oc ON oc.codigo_objeto_custo = t.codigo_objeto_custo
  LEFT JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = t.id_especie_cobranca
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = t.codigo_banco
  LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = t.sequencial_conta_corrente
  LEFT JOIN zorva_fin.banco bc ON bc.codigo_banco = t.banco_correspondente
  LEFT JOIN zorva_fin.conta_corrente ccr ON ccr.sequencial_conta_corrente = t.seq_conta_correspondente
  LEFT JOIN zorva_fin.indice i ON i.codigo_indice = t.codigo_indice
 WHERE d.sequencial_conversao IN (SELECT o.sequencial_conversao
                                    FROM zorva_fin.item_conversao_receber o
                                   WHERE o.sequencial_titulo_origem = :sequencial_titulo_receber)
   AND d.sequencial_titulo_destino IS NOT NULL
 ORDER BY CASE WHEN d.origem = 'B' THEN 0 ELSE 1 END, t.sequencial_titulo_receber DESC)SQL";
// The company's sales setting of the slip's value option.
constexpr platform::TextConstant kDescontoAbatimentoBoleto =
    uR"SQL(SELECT /*PRG #6085*/ coalesce(p.desconto_abatimento_boleto, 0) AS desconto_abatimento_boleto
  FROM zorva_ven.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";

// Only the presence of a row matters; the selected 1 is never read as a value.
constexpr platform::TextConstant kExisteBanco =
    u"SELECT /*PRG #6085*/ 1 FROM zorva_fin.banco WHERE codigo_banco = :CODIGO_BANCO";
// The account as the homologation warning names it.
constexpr platform::TextConstant kContaTexto =
    uR"SQL(SELECT /*PRG #6085*/ coalesce(cc.numero_conta::text, '') || '-' || coalesce(cc.digito::text, '') AS conta
  FROM zorva_fin.conta_corrente cc
 WHERE cc.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE)SQL";

// Reads a typed code as a number, with 0 standing for "no code". " 12 " gives 12, while an empty
// text, "12A" or a number too large for 64 bits gives 0, so callers need one test for all of
// these.
qint64 codigo(const QString &texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// A refusal as a field is left: its box, the focus back in the field, and the exit ends.
[[noreturn]] void recusaCampo(QWidget *campo, const QString &texto)
{
    // The box comes before the focus change, so the clerk has closed it by the time the cursor
    // returns to the field.
    ui::messageDlg(texto, ui::MsgType::Warning, ui::mbOK);
    // A disabled or hidden field cannot take the focus; the bank field, for instance, is disabled
    // while the collection type fixes it.
    if (PodeReceberFoco(campo))
        campo->setFocus();
    // Control does not come back to the caller, so a handler needs no return after a refusal and
    // its remaining steps do not run.
    platform::abortSilently();
}

// A lookup of the library's dialog; Null when cancelled.
QVariant Pesquisa(const QString &sql, int coluna, const std::function<void(Query &)> &parametros = {})
{
    // Without the shared search window the answer is the same Null as for a cancelled search, and
    // callers leave their fields alone.
    if (!F_PesquisaGlobal)
        return {};
    // The search window and its query are shared by the lookups, so the previous result is closed
    // before the new statement goes in.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(sql);
    // Parameters are bound after the SQL is set, because their names belong to the new statement.
    if (parametros)
        parametros(*F_PesquisaGlobal->Query);
    // The column whose value Open returns. The other columns of the chosen row can still be read
    // afterwards through GetResults, as the account lookup does.
    F_PesquisaGlobal->ResultField = coluna;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}

} // namespace

// Builds the widgets and queries and wires the events, but reads nothing of the title: Titulo is
// still unset here and is first used in FormShow.
TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(QWidget *AOwner)
    : TF_Consult_Form5(AOwner, QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar"))
{
    setCaption(kCaptionComplementar);
    // A second instance leaves the pointer with the first one; the destructor makes the matching
    // test before clearing it.
    if (!F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar)
        F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar = this;
    B_Localiza->setVisible(false);
    B_Gravar =
        new SpeedButton(kGravar, ToolBar1, QStringLiteral("B_Gravar"), QStringLiteral("Gravar boleto complementar"));
    B_Gravar->setGlyph(QStyle::SP_DialogSaveButton);
    ToolBar1->insertItem(0, B_Gravar);

    Q_TituloReceberGerado = new Query(this);
    Q_TituloReceberGerado->setObjectName(QStringLiteral("Q_TituloReceberGerado"));
    Q_TituloReceberGerado->setSql(SqlTituloReceberGerado());
    // Runs at every open, so the display formats are applied again each time ReabreGerado
    // refreshes the row.
    Q_TituloReceberGerado->afterOpen = [this](platform::db::Dataset &d) { Q_TituloReceberGeradoAfterOpen(d); };
    // The detail window is given this source and so displays the same query that save, undo and
    // print use.
    DS_TituloReceberGerado = new platform::db::DataSource(this);
    DS_TituloReceberGerado->setObjectName(QStringLiteral("DS_TituloReceberGerado"));
    DS_TituloReceberGerado->setDataSet(Q_TituloReceberGerado);
    // Goes through pointers to the member pointers so that one loop can fill all three. It has to
    // run before the names and statements below are set on them.
    for (Query **q : {&Q_ParametrosPlugBoleto, &Q_Obs_Banco, &Q_SolicitaPlugBoleto})
        *q = new Query(this);
    Q_ParametrosPlugBoleto->setObjectName(QStringLiteral("Q_ParametrosPlugBoleto"));
    Q_Obs_Banco->setObjectName(QStringLiteral("Q_Obs_Banco"));
    Q_SolicitaPlugBoleto->setObjectName(QStringLiteral("Q_SolicitaPlugBoleto"));
    // The registration service statements are taken from the ordinary slip dialog, so a change to
    // them there also changes what ImprimeServico reads here.
    Q_ParametrosPlugBoleto->setSql(TF_Titulo_Receber_Novo_Detalhe_Boleto::SqlParametrosPlugBoleto());
    Q_Obs_Banco->setSql(TF_Titulo_Receber_Novo_Detalhe_Boleto::SqlObsBanco());
    Q_SolicitaPlugBoleto->setSql(TF_Titulo_Receber_Novo_Detalhe_Boleto::SqlSolicitaPlugBoleto());

    using namespace platform::ui::layout;
    // Object names are plain Latin-1, but the captions hold accented letters and so are converted
    // from UTF-8.
    const auto rotulo = [](const char *nome, const char *texto) {
        return make<QLabel>(QString::fromLatin1(nome), text(QString::fromUtf8(texto)));
    };
    // Takes the member pointer by reference, because make both creates the button and stores it
    // there.
    const auto botao = [](SpeedButton *&b, const char *nome) {
        return make(b, QString::fromLatin1(nome), text(QStringLiteral("...")), fixedWidth(26),
                    [](SpeedButton *s) { s->setToolTip(QStringLiteral("Pesquisar (F3)")); });
    };
    // A grid of label, field, lookup button and description, in which the fourth column takes the
    // spare width. Below it, the value option and the amount share a row, and the last stretch
    // keeps everything at the top.
    Column{margins(10, 8, 10, 8), spacing(6),
           Cells{noMargins(),
                 spacing(6),
                 columnStretch(3, 1),
                 rotulo("Label_Cliente", "Cliente"),
                 span(1, 3, make(edtCliente, "edtCliente", readOnly())),
                 br(),
                 rotulo("Label_Titulo", "Título"),
                 make(edtTitulo, "edtTitulo", fixedWidth(160)),
                 br(),
                 rotulo("Label_ContaContabil", "Conta Contábil"),
                 make(edtContaContabil, "edtContaContabil", fixedWidth(160)),
                 botao(b_ContaContabil, "b_ContaContabil"),
                 make(lblContaContabil, "lblContaContabil", minWidth(320)),
                 br(),
                 rotulo("Label_EspecieCobranca", "Espécie Cobrança"),
                 make(edtEspecieCobranca, "edtEspecieCobranca", fixedWidth(160)),
                 botao(b_EspecieCobranca, "b_EspecieCobranca"),
                 make(lblEspecieCobranca, "lblEspecieCobranca", minWidth(320)),
                 br(),
                 rotulo("Label_Banco", "Banco"),
                 make(edtBanco, "edtBanco", fixedWidth(160)),
                 botao(b_Banco, "b_Banco"),
                 make(lblBanco, "lblBanco", minWidth(320)),
                 br(),
                 rotulo("Label_ContaCorrente", "Conta Corrente"),
                 make(edtContaCorrente, "edtContaCorrente", fixedWidth(160)),
                 botao(b_ContaCorrente, "b_ContaCorrente"),
                 make(lblContaCorrente, "lblContaCorrente", minWidth(320)),
                 br(),
                 rotulo("Label_DataVencimento", "Data Vencimento"),
                 make(edtDataVencimento, "edtDataVencimento", fixedWidth(160)),
                 br()},
           Row{noMargins(), spacing(12),
               make(cxRadioGroupValor, "cxRadioGroupValor", title(QStringLiteral("Valor")), fixedWidth(220)),
               align(Qt::AlignBottom, make(lblValor, "lblValor", bold(), minWidth(160))), stretch()},
           stretch()}
        .attachTo(ClientArea);
    cxRadioGroupValor->setItems({QStringLiteral("Aberto"), QStringLiteral("Atualizado")});
    // Parallel to the captions above: index 0 is the open value and index 1 the updated one.
    // MostraValor and the save test the index, so reordering the items would change the amount
    // shown and the kind of value saved.
    cxRadioGroupValor->setValues({QStringLiteral("VA"), QStringLiteral("VT")});
    cxRadioGroupValor->setColumns(2);
    // Selected before onChange is connected further down, so this change cannot reach MostraValor,
    // which needs a title.
    cxRadioGroupValor->setItemIndex(1);
    // The client is fixed by the source title, so the tab order and the mouse pass over this
    // field.
    edtCliente->setFocusPolicy(Qt::NoFocus);
    for (QLabel *l : {lblContaContabil, lblEspecieCobranca, lblBanco, lblContaCorrente})
        l->setStyleSheet(QStringLiteral("color: #000080"));

    B_Gravar->onClick = [this](QObject *s) { B_GravarClick(s); };
    b_detalhe->onClick = [this](QObject *s) { b_detalheClick(s); };
    b_imprime->onClick = [this](QObject *s) { b_imprimeClick(s); };
    cxRadioGroupValor->onChange = [this](QObject *s) { cxRadioGroupValorClick(s); };
    edtContaContabil->onExit = [this](QObject *s) { edtContaContabilExit(s); };
    edtEspecieCobranca->onExit = [this](QObject *s) { edtEspecieCobrancaExit(s); };
    edtBanco->onEnter = [this](QObject *s) { edtBancoEnter(s); };
    edtBanco->onExit = [this](QObject *s) { edtBancoExit(s); };
    // Entering the account also runs the bank's enter handler. The bank then in the field becomes
    // the reference, and a later exit from the bank with the same code does not replace an account
    // typed here.
    edtContaCorrente->onEnter = [this](QObject *s) { edtBancoEnter(s); };
    edtContaCorrente->onExit = [this](QObject *s) { edtContaCorrenteExit(s); };
    b_ContaContabil->onClick = [this](QObject *s) { b_ContaContabilClick(s); };
    b_EspecieCobranca->onClick = [this](QObject *s) { b_EspecieCobrancaClick(s); };
    b_Banco->onClick = [this](QObject *s) { b_BancoClick(s); };
    b_ContaCorrente->onClick = [this](QObject *s) { b_ContaCorrenteClick(s); };
    // F3 in each code field clicks its lookup button when that is enabled.
    const std::pair<DBEdit *, SpeedButton *> pesquisas[] = {{edtContaContabil, b_ContaContabil},
                                                            {edtEspecieCobranca, b_EspecieCobranca},
                                                            {edtBanco, b_Banco},
                                                            {edtContaCorrente, b_ContaCorrente}};
    // The button is copied into the lambda under an explicit name, since a structured binding
    // cannot portably be captured directly. The copied pointer also stays valid after this local
    // array is gone.
    for (const auto &[campo, b] : pesquisas)
        AoPressionarTecla(campo, [b = b](int &key) {
            // The test on the button matters for the bank: when the collection type fixes the
            // bank, b_Banco is disabled and F3 must not open a way round that.
            if (key != Qt::Key_F3 || !b->isEnabled())
                return;
            // The key arrives by reference; zeroing it before the lookup opens leaves no F3 for
            // whoever reads it after this handler.
            key = 0;
            b->performClick();
        });
    defineTamanhoCliente(720, 330);
}

TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::~TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar()
{
    // The handler captures this window, while the query is a child that the base class destroys
    // only later. Clearing it first means it can no longer be called on a window already partly
    // destroyed.
    Q_TituloReceberGerado->afterOpen = nullptr;
    // Another instance may hold the global pointer, and closing this window must not clear it.
    if (F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar == this)
        F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar = nullptr;
}

QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::SqlTituloReceberGerado()
{
    return kTituloReceberGerado;
}

QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::SqlDescontoAbatimentoBoleto()
{
    return kDescontoAbatimentoBoleto;
}

// Reads a column of the source title straight from the dataset's current row, with no copy kept.
// Moving that dataset while the window is open would therefore change the title being converted.
platform::db::Field &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Origem(const char *campo) const
{
    // Stops with a readable error instead of following a null pointer when neither the opener nor
    // the list supplied a dataset.
    if (!Titulo)
        throw platform::Exception(QStringLiteral("Nenhum título a receber selecionado."));
    return Titulo->fieldByName(QString::fromLatin1(campo));
}

// The source dataset calls its key CHAVE; the same value is bound as sequencial_titulo_receber
// when the generated title is looked up.
platform::Id TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ChaveOrigem() const
{
    return Origem("CHAVE").asId();
}

// ---- show ----------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormShow(QObject *Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    // An opener that set no dataset gets the list's current title, provided the list window
    // exists.
    if (!Titulo && F_Titulo_Receber_Novo)
        Titulo = F_Titulo_Receber_Novo->Q_Titulo_Receber;
    // Only "S" means a substitute; any other value, an empty one included, is treated as
    // complementary. The save applies the same rule.
    setCaption(v_origem_processo == QLatin1String("S") ? kCaptionSubstituto : kCaptionComplementar);
    // 1.
    edtCliente->setText(Origem("CODIGO_CLIENTE").asString() + QStringLiteral(" - ") +
                        Origem("RAZAO_SOCIAL_CLIENTE").asString());
    edtContaContabil->setText(Origem("CODIGO_EMPENHO").asString());
    edtEspecieCobranca->setText(Origem("ID_ESPECIE_COBRANCA").asString());
    // 2.
    if (Origem("BANCO_CORRESPONDENTE").isNull()) {
        // Without a correspondent bank the title's own bank and account are proposed, otherwise
        // the correspondent pair is. Number, names and hidden key must come from the same pair,
        // because the save uses the key and not the visible number.
        edtBanco->setText(Origem("CODIGO_BANCO").asString());
        edtContaCorrente->setText(Origem("NUMERO_CONTA").asString());
        v_sequencial_conta_corrente = Origem("SEQUENCIAL_CONTA_CORRENTE").asId();
        lblBanco->setText(Origem("NOME_BANCO").asString());
        lblContaCorrente->setText(Origem("NOME_CONTA_CORRENTE").asString());
    } else {
        edtBanco->setText(Origem("BANCO_CORRESPONDENTE").asString());
        edtContaCorrente->setText(Origem("NUMERO_CONTA_CORRES").asString());
        v_sequencial_conta_corrente = Origem("SEQ_CONTA_CORRESPONDENTE").asId();
        lblBanco->setText(Origem("NOME_BANCO_CORRESPONDENTE").asString());
        lblContaCorrente->setText(Origem("NOME_CONTA_CORRES").asString());
    }
    // Both codes start equal, so leaving the bank field unchanged does not count as a change of
    // bank and the title's own account is not replaced by the bank's default one.
    NewCodBanco = OldCodBanco = codigo(edtBanco->text());
    // 3.
    cxRadioGroupValor->setItemIndex(1);
    // Called directly so that the amount is right even if option 1 was already selected and
    // setting it again changed nothing.
    MostraValor();
    lblContaContabil->setText(Origem("DESCRICAO_EMPENHO").asString());
    lblEspecieCobranca->setText(Origem("DESCRICAO_ESPECIE_COBRANCA").asString());
    // 4.
    const QDate hoje = DataHoraServidor().date();
    const QDate vencimento = Origem("DATA_VENCIMENTO").asDateTime().date();
    // The later of today and the source's due date: a title due five days ago proposes today, one
    // due in five days keeps its date. The day comes from the server, not from the workstation.
    edtDataVencimento->setDate(hoje > vencimento ? hoje : vencimento);
    // 5.
    v_numero_titulo = ProximoNumeroTitulo();
    // Only a proposal: the save takes the number from the field, as the clerk left it.
    edtTitulo->setText(v_numero_titulo);
    // 6.
    DefineGerado(false);
}

// Proposes the next installment number after the source title's. If a title already has that
// number, it continues from that title, until the search finds none or a number comes up for the
// second time.
QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ProximoNumeroTitulo()
{
    // Company, client and title type limit the search: a number counts as taken only if
    // LocalizaTitulo finds it for this combination.
    const titulo_complementar::Chave chave{int(Origem("CODIGO_EMPRESA").asLargeInt()), Origem("CODIGO_CLIENTE").value(),
                                           Origem("SEQUENCIAL_ESPECIE_TITULO").value()};
    const auto numeroDe = [&](platform::Id titulo) {
        // 1. and 2.
        const titulo_complementar::NumeroDividido n = titulo_complementar::DivideNumero(BaseDados(), titulo);
        // With prefix "500", installment 2 and suffix "B", the formatter receives "500" and 3, and
        // "/B" is then added to its result.
        const qint64 p = n.parcela + 1;
        // A number without a prefix uses the new installment number in its place: after
        // installment 1, both the prefix and the installment passed on are 2.
        const QString prefixo = n.prefixo.trimmed().isEmpty() ? QString::number(p) : n.prefixo;
        QString numero = FormataNumeroTituloReceber(prefixo, QString(), QString(), int(p), chave.empresa);
        // The suffix is added after formatting, so the formatter's own rules do not touch it.
        if (!n.sufixo.isEmpty())
            numero += QStringLiteral("/") + n.sufixo;
        return numero;
    };
    // 3. A number the search keeps coming back to is proposed as it is: saving it will say that it
    // is taken.
    QString numero = numeroDe(ChaveOrigem());
    // Keeps each number already tried. The next number is derived from a found title and not from
    // a plain counter, so the chain could return to an earlier number and otherwise never end.
    QSet<QString> vistos;
    while (!vistos.contains(numero)) {
        vistos.insert(numero);
        // No match means that the number is free, and the loop ends with it.
        const std::optional<platform::Id> achado = titulo_complementar::LocalizaTitulo(BaseDados(), chave, numero);
        if (!achado)
            break;
        // The next try splits the number of the title just found: if the source leads to
        // installment 2 and a title with that number exists, that title leads to 3.
        numero = numeroDe(*achado);
    }
    return numero;
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::MostraValor()
{
    // Index 0 shows the open value and any other index the updated one, the same split the save
    // uses for "VA" and "VT".
    const char *campo = cxRadioGroupValor->itemIndex() == 0 ? "VALOR_ABERTO" : "VALOR_ATUALIZADO";
    lblValor->setText(platform::formatDecimal(QStringLiteral("###,###,##0.00"), Origem(campo).asDecimal()));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::cxRadioGroupValorClick(QObject *)
{
    MostraValor();
}

// Switches the window between its two states. Before a conversion only saving is possible; after
// it the same button undoes, and detail and print become available because there is a generated
// title to read.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::DefineGerado(bool gerado)
{
    // B_GravarClick reads this flag and not the caption, so both have to change together here.
    m_gerado = gerado;
    B_Gravar->setText(gerado ? QString(kDesfazer) : QString(kGravar));
    B_Gravar->setEnabled(true);
    b_detalhe->setEnabled(gerado);
    b_imprime->setEnabled(gerado);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    TF_Consult_Form5::FormClose(Sender, Action);
    // These three serve only the printing through the registration service, and none of their rows
    // needs to outlive the window's closing.
    fechaQueriesPlugBoleto();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::fechaQueriesPlugBoleto()
{
    Q_ParametrosPlugBoleto->close();
    Q_Obs_Banco->close();
    Q_SolicitaPlugBoleto->close();
}

// ---- the code fields -------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_ContaContabilClick(QObject *)
{
    FocaControle(edtContaContabil);
    const bool unificado = plano_contas_unificado == 1;
    // The company is bound only for the unified plan; the same flag chooses the statement, so the
    // two must stay in agreement.
    const QVariant escolhido = Pesquisa(campos::SqlPesquisaEmpenho(unificado), 2, [this, unificado](Query &q) {
        if (unificado)
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(Origem("CODIGO_EMPRESA").value());
    });
    if (escolhido.isNull())
        return;
    edtContaContabil->setText(escolhido.toString());
    // Setting the text from code does not leave the field, so the exit is called by hand to check
    // the chosen code and load its description as if it had been typed.
    edtContaContabilExit(edtContaContabil);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaContabilExit(QObject *)
{
    if (edtContaContabil->text().trimmed().isEmpty())
        return;
    const campos::EmpenhoLido e = campos::LeEmpenho(BaseDados(), edtContaContabil->text(),
                                                    int(Origem("CODIGO_EMPRESA").asLargeInt()), plano_contas_unificado);
    // The description is set before the refusal, since recusaCampo does not return and the label
    // would otherwise still describe the previous code.
    lblContaContabil->setText(e.descricao);
    if (e.aviso)
        recusaCampo(edtContaContabil, *e.aviso);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_EspecieCobrancaClick(QObject *)
{
    FocaControle(edtEspecieCobranca);
    const QVariant escolhido = Pesquisa(campos::SqlPesquisaEspecieCobranca(), 1);
    if (escolhido.isNull())
        return;
    edtEspecieCobranca->setText(QString::number(escolhido.toLongLong()));
    edtEspecieCobrancaExit(edtEspecieCobranca);
}

// Text, name and key are cleared together. A key left behind would belong to an account no longer
// shown, while 0 makes the save refuse until an account is chosen.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::LimpaContaCorrente()
{
    edtContaCorrente->clear();
    lblContaCorrente->clear();
    v_sequencial_conta_corrente = 0;
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtEspecieCobrancaExit(QObject *)
{
    // An empty collection type is accepted, and the save passes it on as null. The bank and
    // account are left as they are.
    if (edtEspecieCobranca->text().trimmed().isEmpty()) {
        lblEspecieCobranca->setText(QStringLiteral("< Todos >"));
        return;
    }
    const campos::EspecieCobranca k = campos::LeEspecieCobranca(BaseDados(), codigo(edtEspecieCobranca->text()));
    lblEspecieCobranca->setText(k.descricao);
    // The account is dropped at each exit with a code, even if the bank stays the same; it must
    // then be filled by the bank's default or chosen again.
    LimpaContaCorrente();
    // A collection type of kind "CO" collects through its own bank, unless the source title uses a
    // correspondent bank.
    const bool travaBanco = k.tipo == QLatin1String("CO") && Origem("BANCO_CORRESPONDENTE").isNull();
    if (travaBanco) {
        edtBanco->setText(k.codigoBanco.toString());
        // The exit handler checks the bank, shows its name and may fill the default account. It
        // must run before the enter handler below, because it compares the new code with the old
        // one.
        edtBancoExit(edtBanco);
        // Makes the bank just set the reference, so that a later exit with the same code is not
        // taken for a change.
        edtBancoEnter(edtBanco);
    }
    // Field and button are switched together; F3 looks at the button, so this also turns the
    // keyboard lookup on or off.
    edtBanco->setEnabled(!travaBanco);
    b_Banco->setEnabled(!travaBanco);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_BancoClick(QObject *)
{
    FocaControle(edtBanco);
    const QVariant escolhido = Pesquisa(campos::SqlPesquisaBanco(), 2);
    if (escolhido.isNull())
        return;
    edtBanco->setText(escolhido.toString());
    edtBancoExit(edtBanco);
}

// Remembers the bank on entry. The exit compares against it to tell a real change from merely
// passing through the field.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoEnter(QObject *)
{
    OldCodBanco = codigo(edtBanco->text());
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoExit(QObject *)
{
    const qint64 banco = codigo(edtBanco->text());
    // An empty or non-numeric code ends the exit without a box, unlike an unknown bank, which is
    // refused with a message. The save makes the same check and does show one.
    if (banco == 0) {
        NewCodBanco = 0;
        lblBanco->clear();
        platform::abortSilently();
    }
    const QVariant nome =
        BuscaValor(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_BANCO"), banco);
    if (nome.isNull())
        recusaCampo(edtBanco, kBancoInvalido);
    lblBanco->setText(nome.toString());
    NewCodBanco = banco;
    // The default account is proposed only if the setting is 1 and the bank really changed.
    // Entering with bank 12 and leaving with 12 keeps the account, while leaving with 34 looks up
    // the default of 34.
    if (LeConfiguracao(QStringLiteral("CONTA_CORRENTE_TITULO_RECEBER")).toInt() == 1 && NewCodBanco != OldCodBanco) {
        const campos::Conta c = campos::LeContaPadraoBanco(
            BaseDados(), NewCodBanco, int(Origem("CODIGO_EMPRESA").asLargeInt()), nUtilizaEmpresaLocal == 1);
        // A bank without a default account leaves the account fields untouched; the save later
        // looks the number up under the new bank.
        if (!c.numero.isNull()) {
            v_sequencial_conta_corrente = c.sequencial.toLongLong();
            edtContaCorrente->setText(c.numero.toString());
            // The default account comes with key and number only as used here, so its name is read
            // by bank and number, with the company filter switched off.
            lblContaCorrente->setText(
                campos::LeContasDoNumero(BaseDados(), NewCodBanco, c.numero.toString(), 0, false).nome.toString());
        }
    }
}

// Opens the account search for the bank now in the field and, when local companies are in use, for
// the source title's local company. Returns the requested column of the chosen row, or Null when
// cancelled.
QVariant TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::pesquisaContaCorrente(int colunaRetorno)
{
    const bool empresa = nUtilizaEmpresaLocal == 1;
    return Pesquisa(campos::SqlPesquisaContaCorrente(empresa), colunaRetorno, [this, empresa](Query &q) {
        q.paramByName(QStringLiteral("CODIGO_BANCO")).setValue(codigo(edtBanco->text()));
        if (empresa)
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(Origem("CODIGO_EMPRESA_LOCAL").value());
    });
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_ContaCorrenteClick(QObject *)
{
    FocaControle(edtContaCorrente);
    // Column 5 is the account key; number and name are taken below from columns 1 and 2 of the
    // same row.
    const QVariant escolhida = pesquisaContaCorrente(5);
    if (escolhida.isNull())
        return;
    // The key comes from the chosen row and the exit is not called, unlike in the other lookups.
    // Resolving the number again could find several accounts and ask the clerk a second time.
    v_sequencial_conta_corrente = escolhida.toLongLong();
    edtContaCorrente->setText(F_PesquisaGlobal->GetResults(1).toString());
    lblContaCorrente->setText(F_PesquisaGlobal->GetResults(2).toString());
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaCorrenteExit(QObject *)
{
    const QString numero = edtContaCorrente->text().trimmed();
    // An empty account may be left without a message; the zero key makes the save refuse it.
    if (numero.isEmpty()) {
        v_sequencial_conta_corrente = 0;
        lblContaCorrente->clear();
        return;
    }
    try {
        const campos::ContasDoNumero c =
            campos::LeContasDoNumero(BaseDados(), codigo(edtBanco->text()), numero,
                                     int(Origem("CODIGO_EMPRESA_LOCAL").asLargeInt()), nUtilizaEmpresaLocal == 1);
        // One match gives its key. No match gives a null key, stored as 0 with an empty name, so
        // the clerk can move on but cannot save.
        if (c.quantidade < 2) {
            v_sequencial_conta_corrente = c.sequencial.isNull() ? 0 : c.sequencial.toLongLong();
            lblContaCorrente->setText(c.nome.toString());
            return;
        }
        ui::messageDlg(QStringLiteral("Existem várias contas correntes com o número informado..\r Informe a conta "
                                      "corrente desejada na pesquisa a seguir!"),
                       ui::MsgType::Warning, ui::mbOK);
        // A number shared by several accounts cannot decide the key, so the clerk picks the row.
        // The typed number stays in the field and only key and name are taken.
        const QVariant escolhida = pesquisaContaCorrente(5);
        // Cancelling must not leave the key of an earlier account behind an ambiguous number.
        if (escolhida.isNull()) {
            LimpaContaCorrente();
            return;
        }
        v_sequencial_conta_corrente = escolhida.toLongLong();
        lblContaCorrente->setText(F_PesquisaGlobal->GetResults(2).toString());
    } catch (const platform::Abort &) {
        // A silent abort passes through to end the action, instead of being handled below as a
        // failed lookup.
        throw;
    } catch (const std::exception &) {
        // The account could not be resolved: it is cleared.
        LimpaContaCorrente();
    }
}

// ---- save and undo -----------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ReabreGerado()
{
    // Closed first, because the parameter is set for a fresh execution. Save, undo, detail and
    // print all come through here, so each works on the database's present state and not on an
    // earlier result.
    Q_TituloReceberGerado->close();
    Q_TituloReceberGerado->paramByName(QStringLiteral("sequencial_titulo_receber")).setValue(qint64(ChaveOrigem()));
    Q_TituloReceberGerado->open();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Q_TituloReceberGeradoAfterOpen(platform::db::Dataset &d)
{
    // Uses findField, so a column missing from the result is skipped instead of raising an error.
    for (const char *c : {"VALOR", "ABATIMENTO", "DESCONTO", "MULTA", "VALOR_ATUALIZADO"})
        if (platform::db::Field *f = d.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QStringLiteral(",0.00"));
    // Daily interest is often below one cent: 0.0333 would read 0.03 with the two decimals of the
    // other amounts.
    if (platform::db::Field *f = d.findField(QStringLiteral("MORA_DIARIA")))
        f->setDisplayFormat(QStringLiteral(",0.0000"));
    for (const char *c : {"DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO"})
        if (platform::db::Field *f = d.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}

// One button for two actions: undo once a title has been generated, save before that. A refused
// check leaves before the transaction begins, so nothing is written.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::B_GravarClick(QObject *)
{
    if (m_gerado) {
        Desfaz();
        return;
    }
    // 1.
    const qint64 banco = codigo(edtBanco->text());
    // Checked again from the text itself, because the save must not depend on the field's exit
    // having run or succeeded. The zero test comes first and spares the query.
    if (banco == 0 || !platform::db::rowExists(BaseDados(), kExisteBanco, {{"CODIGO_BANCO", banco}}))
        recusaCampo(edtBanco, kBancoInvalido);
    // 2.
    const QString numeroConta = edtContaCorrente->text().trimmed();
    // An empty number skips the lookup and keeps the default result, while a filled one must exist
    // under the bank being saved.
    const campos::ContasDoNumero contas =
        numeroConta.isEmpty()
            ? campos::ContasDoNumero{}
            : campos::LeContasDoNumero(BaseDados(), banco, numeroConta,
                                       int(Origem("CODIGO_EMPRESA_LOCAL").asLargeInt()), nUtilizaEmpresaLocal == 1);
    // Both conditions are needed. The count shows that the number exists for this bank, and the
    // key shows that one account was settled on: a number with two matches passes the first test
    // but is refused while the key is 0.
    if (contas.quantidade == 0 || v_sequencial_conta_corrente == 0)
        recusaCampo(edtContaCorrente, QStringLiteral("Número da conta inválido ou não pertence ao Banco! Verifique!"));
    // 3.
    titulo_complementar::Entrada e;
    e.titulo = ChaveOrigem();
    e.numero = edtTitulo->text().trimmed();
    // An empty field is passed as null, not as the 0 that codigo would return, so "not given"
    // stays distinct from a code.
    e.contaContabil =
        edtContaContabil->text().trimmed().isEmpty() ? QVariant() : QVariant(codigo(edtContaContabil->text()));
    e.especieCobranca =
        edtEspecieCobranca->text().trimmed().isEmpty() ? QVariant() : QVariant(codigo(edtEspecieCobranca->text()));
    e.banco = banco;
    // The resolved key is saved and not the visible number, which several accounts may share.
    e.contaCorrente = qint64(v_sequencial_conta_corrente);
    e.vencimento = edtDataVencimento->date();
    e.origemProcesso = v_origem_processo == QLatin1String("S") ? u'S' : u'C';
    e.tipoValor = cxRadioGroupValor->itemIndex() == 0 ? QStringLiteral("VA") : QStringLiteral("VT");
    // The commit is reached only if Gera returns, so an error during generation leaves this
    // function with nothing committed.
    platform::db::Transaction t(BaseDados());
    titulo_complementar::Gera(BaseDados(), e);
    t.commit();
    // 4.
    ReabreGerado();
    // Without a generated title the window stays in its saving state, with no success message.
    if (Q_TituloReceberGerado->isEmpty())
        return;
    ui::messageDlg(QStringLiteral("Conversão realizada com sucesso! Gerado a Chave ") +
                       Q_TituloReceberGerado->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asString(),
                   ui::MsgType::Information, ui::mbOK);
    // Set only after the new row has been read back, so detail and print are never enabled here
    // without a title behind them.
    DefineGerado(true);
}

// Removes the conversion after a confirmation, unless the generated title already has a slip.
// Success is judged by reading the database again, not by the delete call having returned.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Desfaz()
{
    if (ui::messageDlg(QStringLiteral("Deseja realmente desfazer a Conversão do Título?"), ui::MsgType::Confirmation,
                       ui::mbYesNo) != ui::mrYes)
        return;
    // Read again after the confirmation, so the slip check uses the title as it is now and not as
    // it was when saved.
    ReabreGerado();
    if (!Q_TituloReceberGerado->isEmpty() &&
        titulo_complementar::PossuiBoleto(
            BaseDados(), Q_TituloReceberGerado->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId())) {
        ui::messageDlg(QStringLiteral("Operação não permitida o boleto já foi impresso!"), ui::MsgType::Error,
                       ui::mbOK);
        return;
    }
    platform::db::Transaction t(BaseDados());
    // Takes the source title's key, not the generated one's.
    titulo_complementar::Exclui(BaseDados(), ChaveOrigem());
    t.commit();
    ReabreGerado();
    // If a generated title is still found, the window stays in its undo state and reports no
    // success.
    if (!Q_TituloReceberGerado->isEmpty())
        return;
    ui::messageDlg(QStringLiteral("Conversão desfeita com sucesso!"), ui::MsgType::Information, ui::mbOK);
    DefineGerado(false);
}

// ---- detail and print ----------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_detalheClick(QObject *)
{
    // Refreshed before showing, so changes made since the save, such as a slip already printed,
    // are read.
    ReabreGerado();
    const auto janela = ui::make<TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza>(this);
    janela->mostra(DS_TituloReceberGerado);
    janela->showModal();
}

QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::TipoParametrizacao(platform::Id ATituloReceber)
{
    return titulo_complementar::TipoParametrizacao(BaseDados(), ATituloReceber);
}

// Chooses among three ways to print. A title without a slip goes through the slip dialog; one that
// has a slip goes to the registration service for types "PM" and "PA", and to the slip engine for
// any other type.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_imprimeClick(QObject *)
{
    // 1.
    const int empresa = int(Origem("CODIGO_EMPRESA").asLargeInt());
    ReabreGerado();
    // Nothing to print if the conversion no longer exists, for instance after being undone
    // elsewhere.
    if (Q_TituloReceberGerado->isEmpty())
        return;
    const platform::Id novo = Q_TituloReceberGerado->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId();
    // 3.
    if (!titulo_complementar::PossuiBoleto(BaseDados(), novo)) {
        ImprimeComDialogo(novo);
        return;
    }
    // 2.
    const QString tipo = TipoParametrizacao(novo);
    if (tipo != QLatin1String("PM") && tipo != QLatin1String("PA")) {
        const auto motor = ui::make<TF_eDocImpressaoBoleto>(this);
        // The company is taken from the source title and must be set before the engine is asked to
        // print.
        motor->Boletos().Empresa = empresa;
        motor->ImprimeBoletoGerado(novo, true);
        return;
    }
    ImprimeServico(novo);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ImprimeComDialogo(platform::Id titulo)
{
    // The dialog is kept in its global pointer because some of its own functions work on that
    // pointer and not on a local one.
    F_Titulo_Receber_Novo_Detalhe_Boleto = ui::create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(this);
    // Deletes the dialog on each way out, including the early return below and an exception, and
    // then clears the pointer so that no other code finds a deleted window.
    auto libera = qScopeGuard([] {
        delete F_Titulo_Receber_Novo_Detalhe_Boleto;
        F_Titulo_Receber_Novo_Detalhe_Boleto = nullptr;
    });
    // The slip's account: the correspondent account when the new title has one.
    const platform::db::Dataset &g = *Q_TituloReceberGerado;
    // Follows the same preference as FormShow, where a correspondent bank takes the place of the
    // title's own.
    const platform::Id conta = !g.fieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).isNull()
                                   ? g.fieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).asId()
                                   : g.fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).asId();
    const QString contaTexto =
        platform::db::selectValue(BaseDados(), kContaTexto, {{"SEQUENCIAL_CONTA_CORRENTE", qint64(conta)}}).toString();
    // Without approval for this account and collection type the dialog is never shown; the guard
    // above still deletes it.
    if (!BoletoHomologado(contaTexto, true, g.fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).asId(), conta))
        return;
    TF_Titulo_Receber_Novo_Detalhe_Boleto &dialogo = *F_Titulo_Receber_Novo_Detalhe_Boleto;
    dialogo.setSequencialTitulo(qint64(titulo));
    // Only a setting of exactly 1 fixes the option. A null setting reads as 0 through the
    // statement's coalesce and leaves the option free.
    dialogo.habilitaOpcaoValorDocumento(
        platform::db::selectValue(BaseDados(), kDescontoAbatimentoBoleto,
                                  {{"CODIGO_EMPRESA", Origem("CODIGO_EMPRESA").asLargeInt()}})
            .toInt() == 1);
    dialogo.showModal();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ImprimeServico(platform::Id titulo)
{
    // The registration row of the new title at its value and today, its bank's observation, then
    // the slip registered and the batch of its one slip printed. The client sends outside any
    // transaction and off the window's thread, and records each answer in a short one of its own.
    Q_ParametrosPlugBoleto->close();
    Q_ParametrosPlugBoleto->paramByName(QStringLiteral("TITULO_RECEBER")).setAsInteger(qint64(titulo));
    Q_ParametrosPlugBoleto->paramByName(QStringLiteral("OPCAO_VALOR")).setAsInteger(0);
    Q_ParametrosPlugBoleto->paramByName(QStringLiteral("DATA_BASE")).setAsDate(DataHoraServidor().date());
    Q_ParametrosPlugBoleto->open();
    // Without a registration row there is nothing to send, so the function ends before the client
    // is called.
    if (Q_ParametrosPlugBoleto->isEmpty())
        return;
    // Needs the open registration row, because the bank and default account that select the
    // observation are read from it.
    TF_Titulo_Receber_Novo_Detalhe_Boleto::ReabreObsBanco(*Q_Obs_Banco, *Q_ParametrosPlugBoleto);
    plug_boleto::EnviarBoletosPlugBoleto(*Q_ParametrosPlugBoleto, Q_Obs_Banco, nullptr);
    // Opened only after the sending, so that it can see what the client recorded about the slip.
    Q_SolicitaPlugBoleto->close();
    Q_SolicitaPlugBoleto->paramByName(QStringLiteral("TITULO_RECEBER")).setAsInteger(qint64(titulo));
    Q_SolicitaPlugBoleto->open();
    plug_boleto::ImprimirBoletosPlugBoleto(*Q_SolicitaPlugBoleto, QStringLiteral("Print"), nullptr, QString());
}

void AbreBoletoComplementar(TF_Titulo_Receber_Novo_Detalhe *editor, QChar origemProcesso)
{
    F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar =
        ui::create<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar>(editor);
    // The window is deleted when the modal loop ends or if anything before it throws; the pointer
    // is then null for the next opening.
    auto libera = qScopeGuard([] {
        delete F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar;
        F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar = nullptr;
    });
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w = *F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar;
    // These assignments must precede showModal, because FormShow reads the origin letter and the
    // dataset at once. The dataset still belongs to the editor, and this window only borrows it.
    w.v_origem_processo = QString(origemProcesso);
    w.Titulo = editor->MainTable;
    w.plano_contas_unificado = editor->plano_contas_unificado;
    w.nUtilizaEmpresaLocal = editor->nUtilizaEmpresaLocal;
    w.showModal();
}

namespace contas_receber {

// Opens the window for a title given by company and key, without the editor. False means that the
// title was not found; true means only that the window was shown, not that a conversion was saved.
bool AbreBoletoComplementarTitulo(QWidget *dono, int empresa, qint64 sequencial)
{
    // Declared before the window, and so destroyed after it. The window keeps a pointer to this
    // object's query, which has to stay valid while it exists.
    const ListaNoTitulo noTitulo(dono, empresa, sequencial);
    if (!noTitulo.encontrado())
        return false;
    Query &q = noTitulo.titulo();
    // Money already received decides the kind: a received value of 150.00 opens a complementary
    // slip ("C"), and 0.00 a substitute ("S").
    const bool recebimentos = !q.fieldByName(QStringLiteral("VALOR_RECEBIDO")).asDecimal().isZero();
    const auto w = ui::make<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar>(dono);
    w->v_origem_processo = recebimentos ? QStringLiteral("C") : QStringLiteral("S");
    w->Titulo = &q;
    // With no editor to copy from, the two settings are read from the configuration; a value that
    // is not a number becomes 0, which switches the option off.
    w->plano_contas_unificado = LeConfiguracao(QStringLiteral("PLANO_CONTAS_UNIFICADO")).toInt();
    w->nUtilizaEmpresaLocal = LeConfiguracao(QStringLiteral("UTILIZA_EMPRESA_LOCAL")).toInt();
    w->showModal();
    return true;
}

} // namespace contas_receber

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kTituloReceberGerado", kTituloReceberGerado}, {"kDescontoAbatimentoBoleto", kDescontoAbatimentoBoleto},
               {"kExisteBanco", kExisteBanco}, {"kContaTexto", kContaTexto});
