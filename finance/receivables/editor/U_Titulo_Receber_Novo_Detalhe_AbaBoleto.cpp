// The "Boleto" tab of a receivable title: the slips stored for it and the actions on them. The
// checks of each action are made here before it hands over to the slip print dialog ("Impressão
// Boleto"), the slip engine or the notification composer, which make, store and queue.
#include "GeracaoBoleto.h"
#include "InconsistenciaTitulo.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_Notify.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "U_ZORVA_Negocio.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Componentes.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/Form.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// The title's stored slips, newest first.
constexpr platform::TextConstant kTituloReceberBoleto =
    uR"SQL(SELECT /*PRG# 4050*/ b.id_titulo_receber_boleto, b.sequencial_titulo_receber, b.boleto_impresso,
       b.nome_arquivo, b.usuario_criacao, b.data_criacao, b.origem, b.valor_boleto, b.justificativa,
       CASE WHEN b.origem = 'A' THEN 'Faturamento' ELSE 'Manual' END AS descricao_origem
  FROM zorva_fin.titulo_receber_boleto b
 WHERE b.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY b.data_criacao DESC, b.id_titulo_receber_boleto DESC)SQL";
// An instruction that changed the title's value, while the title has a stored slip.
constexpr platform::TextConstant kInstrucaoValor = uR"SQL(SELECT /*PRG# 4050*/ it.sequencial_instrucao_receber
  FROM zorva_fin.instrucao_titulo it
  JOIN zorva_fin.instrucao_cobranca ic ON ic.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca
 WHERE it.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
   AND ic.campo_modificacao = 'V'
   AND ic.tipo_complemento = 'N'
   AND ic.atualiza_titulo = 1
   AND EXISTS (SELECT 1
                 FROM zorva_fin.titulo_receber_boleto b
                WHERE b.sequencial_titulo_receber = it.sequencial_titulo_receber))SQL";
// The title was made by a complementary or substitute slip.
constexpr platform::TextConstant kVerficaConversao = uR"SQL(SELECT /*PRG# 4050*/ i.id_item_conversao_receber
  FROM zorva_fin.item_conversao_receber i
 WHERE i.sequencial_titulo_destino = :SEQUENCIAL_TITULO_RECEBER
   AND i.origem = 'B')SQL";
// There is no FROM clause, so the query gives one row for any title key. The click handlers can
// therefore read its field without testing for an empty result.
constexpr platform::TextConstant kRetiradaBanco = uR"SQL(SELECT /*PRG# 4050*/
       zorva_fin.pkg_titulo_receber__possui_retirada_banco(:SEQUENCIAL_TITULO_RECEBER) AS possui_retirada_banco)SQL";
// One row per company. The first column is a flag that opens the document value option of the slip
// dialog when it is 1, and the second is the code named in the bank withdrawal refusals.
constexpr platform::TextConstant kParametrosVenda =
    uR"SQL(SELECT /*PRG# 4050*/ desconto_abatimento_boleto, codigo_instrucao_cancelamento
  FROM zorva_ven.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";
// The invoice behind the title: its first relation's electronic invoice.
constexpr platform::TextConstant kSituacaoNota = uR"SQL(SELECT /*PRG# 4050*/ nf.situacao, nf.numero_documento
  FROM zorva_fin.relacionamento_titulo_receber r
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = r.sequencial_nota_saida
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
 WHERE r.sequencial_titulo_receber = :p_sequencial_titulo_receber
 ORDER BY r.id_relacionamento_titulo_receb NULLS LAST
 LIMIT 1)SQL";
// A code that is not blank here leaves just "Visualiza" and "Envia" usable, see
// RestricaoBoletoAutorizacao.
constexpr platform::TextConstant kAutorizacaoFornecedor = uR"SQL(SELECT /*PRG# 4050*/ supplier_codigo_autorizacao
  FROM zorva_fin.titulo_receber
 WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
// Used in the slip run to name the title's own account in a refusal, even when the check was made
// on the correspondent account.
constexpr platform::TextConstant kNumeroConta = uR"SQL(SELECT /*PRG# 4050*/ numero_conta
  FROM zorva_fin.conta_corrente
 WHERE sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE)SQL";
// The open value is computed by a database function, so it has to be read again after a
// complementary or substitute slip.
constexpr platform::TextConstant kValorAberto = uR"SQL(SELECT /*PRG# 4050*/
       zorva_fin.pkg_titulo_receber__valor_aberto(sequencial_titulo_receber) AS valor_aberto
  FROM zorva_fin.titulo_receber
 WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
// The text must also belong to notification process 1. An id that exists under another process
// gives no row, and the composer then keeps its own subject and message.
constexpr platform::TextConstant kAutoTexto = uR"SQL(SELECT /*PRG# 4050*/ assunto, mensagem
  FROM zorva.auto_texto
 WHERE id_auto_texto = :ID_AUTO_TEXTO
   AND id_processo_notificacao = 1)SQL";

// Asked by both "Visualiza" and "Envia"; a yes leads to the same code as "Atualizar".
constexpr platform::TextConstant kNaoExisteBoleto = u"ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?";
constexpr platform::TextConstant kGerarNotificacao = u"Deseja Gerar Notificação para o Título Selecionado?";
// Shown as a message by "Atualizar" on screen and by "Substituir", but thrown as an exception by
// the slip run.
constexpr platform::TextConstant kPossuiRecebimento =
    u"Operação não permitida porque o título já possui histórico de recebimento. Por favor utilize a opção "
    u"Complementar!";
constexpr platform::TextConstant kValorModificado =
    u"Operação não permitida porque o valor original do título já foi modificado. Por favor utilize a opção "
    u"Substituir ou Complementar!";
// This text and the next are recorded per title by the slip run; the path for a single title does
// not use them.
constexpr platform::TextConstant kSomenteCobranca =
    u"Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!";
constexpr platform::TextConstant kLiquidado = u"Não é permitido gerar boleto de títulos liquidados!";
constexpr platform::TextConstant kSemConta = u"Não foi informado a Conta Corrente no Título a Receber!";
constexpr platform::TextConstant kSemBoletoComplemento =
    u"Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!";
constexpr platform::TextConstant kComplementarDeConversao =
    u"Não é permitido gerar um Boleto Complementar de um Título que foi originado de um Boleto Substituto ou "
    u"Complementar! ";
constexpr platform::TextConstant kSubstitutoDeConversao =
    u"Não é permitido gerar um Boleto Substituto de um Título que foi originado de um Boleto Substituto ou "
    u"Complementar! ";
// The mirror of kPossuiRecebimento: a title with receipts is sent to "Complementar", one without
// them to "Substituir".
constexpr platform::TextConstant kSemRecebimento =
    u"Operação não permitida porque o título não possui histórico de recebimento! Por favor utilize a opção "
    u"Substituir!";
constexpr platform::TextConstant kJaBaixado =
    u"Operação não permitida porque o título já foi baixado. Por favor verifique!";

// The slip run records this text as it stands, while on screen VerificaSituacaoNota adds a closing
// request to it.
QString TextoNota(const QString &numero)
{
    return QStringLiteral("Só é possível visualizar o boleto se a Nota Fiscal ") + numero +
           QStringLiteral(" estiver Autorizada!");
}

// "Complementar" passes true because it has one message for two causes, no withdrawal or nothing
// left to pay. "Substituir" passes false because it reports a settled title with its own text.
QString TextoSemInstrucao(const QString &codigo, bool baixado)
{
    return QStringLiteral("Operação não permitida! O título não possui a instrução (") + codigo +
           (baixado ? QStringLiteral(") de retirada do banco, ou já está baixado. Por favor verifique!")
                    : QStringLiteral(") de retirada do banco. Por favor verifique!"));
}

// The collection species is padded with zeros to five digits, so species 12 is shown as 00012.
QString TextoNaoHomologado(const QString &conta, const QVariant &especie)
{
    return QStringLiteral("ATENÇÃO: Não está homologada a impressão de boleto para a conta \" ") + conta +
           QStringLiteral(" \", espécie de cobrança ") +
           QStringLiteral("%1").arg(especie.toLongLong(), 5, 10, QLatin1Char('0')) +
           QStringLiteral(" e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!");
}

void Informa(const QString &texto)
{
    ui::messageDlg(texto, ui::MsgType::Information, ui::mbOK);
}

// Null counts as 0, so an empty account, flag or key can be compared with plain numbers. A
// fraction is rounded half to even: 2.5 gives 2 and 3.5 gives 4.
qint64 Numero(const platform::db::Field &f)
{
    return f.isNull() ? 0 : f.asDecimal().toInteger(platform::Rounding::HalfEven);
}

} // namespace

// Each pair holds the constant's name as text beside the constant itself. The compiler does not
// compare the two, so a rename has to change both.
ZORVA_SQL_UNIT({"kTituloReceberBoleto", kTituloReceberBoleto}, {"kInstrucaoValor", kInstrucaoValor},
               {"kVerficaConversao", kVerficaConversao}, {"kRetiradaBanco", kRetiradaBanco},
               {"kParametrosVenda", kParametrosVenda}, {"kSituacaoNota", kSituacaoNota},
               {"kAutorizacaoFornecedor", kAutorizacaoFornecedor}, {"kNumeroConta", kNumeroConta},
               {"kValorAberto", kValorAberto}, {"kAutoTexto", kAutoTexto});

// The constants live in an unnamed namespace; these functions are how code outside this unit can
// reach the statement texts.
QString TF_Titulo_Receber_Novo_Detalhe::SqlTituloReceberBoleto()
{
    return kTituloReceberBoleto;
}
QString TF_Titulo_Receber_Novo_Detalhe::SqlInstrucaoValor()
{
    return kInstrucaoValor;
}
QString TF_Titulo_Receber_Novo_Detalhe::SqlVerficaConversao()
{
    return kVerficaConversao;
}
QString TF_Titulo_Receber_Novo_Detalhe::SqlRetiradaBanco()
{
    return kRetiradaBanco;
}
QString TF_Titulo_Receber_Novo_Detalhe::SqlParametrosVenda()
{
    return kParametrosVenda;
}

// The steps depend on each other: queries first, then the data source the grid is bound to, then
// the panel and grid, and last the buttons, columns and handlers that need those widgets. Nothing
// is opened here; the queries wait for a title.
void TF_Titulo_Receber_Novo_Detalhe::MontaAbaBoleto()
{
    qryTituloReceberBoleto = NovaConsulta("qryTituloReceberBoleto", kTituloReceberBoleto);
    Q_InstrucaoValor = NovaConsulta("Q_InstrucaoValor", kInstrucaoValor);
    // Read for each title of a slip run: one plan for the connection (the title's key picks its rows).
    Q_InstrucaoValor->setPlan(platform::db::Database::Plan::Kept);
    Q_VerficaConversao = NovaConsulta("Q_VerficaConversao", kVerficaConversao);
    Q_RetiradaBanco = NovaConsulta("Q_RetiradaBanco", kRetiradaBanco);
    Q_ParametrosVenda = NovaConsulta("Q_ParametrosVenda", kParametrosVenda);
    // The form is the parent of the data source and so frees it.
    dsTituloReceberBoleto = new platform::db::DataSource(this);
    dsTituloReceberBoleto->setObjectName(QStringLiteral("dsTituloReceberBoleto"));
    dsTituloReceberBoleto->setDataSet(qryTituloReceberBoleto);

    using namespace platform::ui::layout;
    // Takes the member pointer by reference and fills it, so the buttons exist as members once it
    // has run. It adds the button to the panel's layout, which must be in place before the first
    // call.
    const auto botao = [this](SpeedButton *&b, const char *nome, const QString &texto) {
        b = new SpeedButton(texto, pnlBoletoBotao, QString::fromLatin1(nome));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(96);
        pnlBoletoBotao->layout()->addWidget(b);
    };
    // pnlBoletoBotao and grdBoleto get their widgets from this layout, so the buttons and columns
    // can be added only after it. The grid takes the spare height, and the stretch keeps the
    // buttons together at the start of their row.
    Column{margins(8, 8, 8, 8), spacing(4),
           Row{noMargins(), make(pnlBoletoBotao, "pnlBoletoBotao", [](QWidget *) {}), stretch()},
           grow(make(grdBoleto, "grdBoleto", dataSource(dsTituloReceberBoleto), readOnly()))}
        .attachTo(TabBoleto);
    // Passing the panel to the constructor installs this as its layout, which is where the lambda
    // finds it through layout().
    auto *linha = new QHBoxLayout(pnlBoletoBotao);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(4);
    botao(btnVisualizaBoleto, "btnVisualizaBoleto", QStringLiteral("Visualiza"));
    botao(btnEnvia, "btnEnvia", QStringLiteral("Envia"));
    // The member is named for a new slip but the caption reads "Atualizar"; the messages and
    // section titles use the caption.
    botao(btnNovoBoleto, "btnNovoBoleto", QStringLiteral("Atualizar"));
    botao(btnComplementar, "btnComplementar", QStringLiteral("Complementar"));
    botao(btnSubstituirBoleto, "btnSubstituirBoleto", QStringLiteral("Substituir"));
    // Column names must match the columns and aliases of kTituloReceberBoleto. DESCRICAO_ORIGEM is
    // the alias computed there, with "Faturamento" for origin A and "Manual" for anything else.
    grdBoleto->addColumn(QStringLiteral("DESCRICAO_ORIGEM"), QStringLiteral("Origem"), 70);
    grdBoleto->addColumn(QStringLiteral("DATA_CRIACAO"), QString::fromUtf8("Criação"), 115);
    grdBoleto->addColumn(QStringLiteral("USUARIO_CRIACAO"), QString::fromUtf8("Usuário"), 125);
    grdBoleto->addColumn(QStringLiteral("VALOR_BOLETO"), QStringLiteral("Valor Boleto"), 85)->displayFormat =
        QStringLiteral(",0.00");
    grdBoleto->addColumn(QStringLiteral("JUSTIFICATIVA"), QStringLiteral("Justificativa"), 170);
    grdBoleto->setToolTip(QStringLiteral("Duplo clique: a justificativa completa"));

    btnVisualizaBoleto->onClick = [this](QObject *s) { btnVisualizaBoletoClick(s); };
    btnEnvia->onClick = [this](QObject *s) { btnEnviaClick(s); };
    btnNovoBoleto->onClick = [this](QObject *s) { btnNovoBoletoClick(s); };
    btnComplementar->onClick = [this](QObject *s) { btnComplementarClick(s); };
    btnSubstituirBoleto->onClick = [this](QObject *s) { btnSubstituirBoletoClick(s); };
    grdBoleto->onDblClick = [this](QObject *s) { grdBoletoDblClick(s); };
}

// ---- the list, the tab and its buttons ------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::ReabreBoletos()
{
    // Closing comes before the test on purpose: with no active title the list stays closed, and
    // PossuiBoletos then answers no instead of reporting the slips of the previous title.
    qryTituloReceberBoleto->close();
    if (!MainTable || !MainTable->active())
        return;
    qryTituloReceberBoleto->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))
        .setValue(MainTable->fieldByName(QStringLiteral("CHAVE")).value());
    qryTituloReceberBoleto->open();
}

// Looks at the rows already loaded and does not query again. After a slip is stored, ReabreBoletos
// has to run before this answer can change.
bool TF_Titulo_Receber_Novo_Detalhe::PossuiBoletos() const
{
    return qryTituloReceberBoleto->active() && !qryTituloReceberBoleto->isEmpty();
}

// Needs MainTable open on a title, because the company code is taken from its current row.
void TF_Titulo_Receber_Novo_Detalhe::AbreBoletosEParametrosVenda()
{
    // 28.
    ReabreBoletos();
    MostraCifrasNacionais();
    // Closed before the new company code is set, so that the parameters are read again when the
    // next title belongs to another company.
    Q_ParametrosVenda->close();
    Q_ParametrosVenda->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    Q_ParametrosVenda->open();
}

// Any one of three conditions enables all five buttons together. A title that is not of type CO
// can still qualify by origin F, or by having a species, no invoice and billing method METODO_A.
void TF_Titulo_Receber_Novo_Detalhe::HabilitaBotoesBoleto()
{
    if (!MainTable || !MainTable->active())
        return;
    const bool semNota = Campo("SEQUENCIAL_NOTA_SAIDA").isNull();
    // The setting is looked up last, and just for a title that has a collection species and no
    // invoice; the && skips it otherwise.
    const bool faturado =
        !Campo("ID_ESPECIE_COBRANCA").isNull() && semNota &&
        LeConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() == QStringLiteral("METODO_A");
    const bool cobranca = Campo("TIPO_COBRANCA").asString() == QStringLiteral("CO");
    const bool origemF = Campo("ORIGEM").asString() == QStringLiteral("F");
    const bool habilita = faturado || cobranca || origemF;
    for (SpeedButton *b : {btnVisualizaBoleto, btnEnvia, btnNovoBoleto, btnComplementar, btnSubstituirBoleto})
        b->setEnabled(habilita);
}

// Must run after HabilitaBotoesBoleto, which sets all five buttons and would undo this
// restriction. With a blank code it changes nothing.
void TF_Titulo_Receber_Novo_Detalhe::RestricaoBoletoAutorizacao()
{
    if (!MainTable || !MainTable->active())
        return;
    const QString codigo = platform::db::selectValue(BaseDados(), kAutorizacaoFornecedor,
                                                     {{"SEQUENCIAL_TITULO_RECEBER", Campo("CHAVE").value()}})
                               .toString();
    // A null code turns into an empty text here, so null, empty and blanks all mean no
    // authorisation.
    if (codigo.trimmed().isEmpty())
        return;
    // The whole panel is disabled first and two buttons are then enabled again; in the reverse
    // order they would end up disabled too. Both are enabled whatever HabilitaBotoesBoleto had
    // decided for them.
    HabilitaControles(pnlBoletoBotao, false);
    btnVisualizaBoleto->setEnabled(true);
    btnEnvia->setEnabled(true);
}

// Has no result to test: the callers take a normal return as permission to go on. That is the
// outcome when no invoice is found for the title and when the invoice is in status A.
void TF_Titulo_Receber_Novo_Detalhe::VerificaSituacaoNota(qint64 p_sequencial_titulo_receber)
{
    // AtualizarLote sends this same statement ahead with the same parameter name and plan. A
    // change to any of them here has to be made there as well.
    const platform::db::Row r = platform::db::selectRow(BaseDados(), kSituacaoNota,
                                                        {{"p_sequencial_titulo_receber", p_sequencial_titulo_receber}},
                                                        platform::db::Plan::Kept);
    if (!r || r["SITUACAO"].asString() == QStringLiteral("A"))
        return;
    const QString texto = TextoNota(r["NUMERO_DOCUMENTO"].asString());
    // In the slip run the refusal must be a plain exception, because the run catches it and stores
    // its message as the title's reason. On screen the user is told directly.
    if (ImpressaoBoletoPelaTelaTituloReceber)
        throw platform::Exception(texto);
    ui::refuse(texto + QStringLiteral(" Por favor, verifique!"), ui::MsgType::Error);
}

void TF_Titulo_Receber_Novo_Detalhe::grdBoletoDblClick(QObject *)
{
    if (!PossuiBoletos())
        return;
    // The dialog lives on the stack and owns the text box and the layout, so all of it is gone
    // when the method returns.
    QDialog d(this);
    d.setObjectName(QStringLiteral("F_JustificativaBoleto"));
    d.setWindowTitle(QStringLiteral("Justificativa"));
    auto *texto =
        new QPlainTextEdit(qryTituloReceberBoleto->fieldByName(QStringLiteral("JUSTIFICATIVA")).asString(), &d);
    // The justification is shown for reading; the stored slip is not changed from this window.
    texto->setReadOnly(true);
    (new QVBoxLayout(&d))->addWidget(texto);
    d.resize(480, 220);
    ui::seam().execModal(d);
}

// ---- "Visualiza" and "Envia" ------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::btnVisualizaBoletoClick(QObject *Sender)
{
    if (!btnVisualizaBoleto->isEnabled())
        return;
    // 1. Viewing always runs in screen mode.
    ImpressaoBoletoPelaTelaTituloReceber = false;
    // 2.
    if (!PossuiBoletos()) {
        // The handler of "Atualizar" is called directly, with the screen mode set just above, so a
        // yes leads to AtualizarTela and not to a slip run.
        if (ui::messageDlg(kNaoExisteBoleto, ui::MsgType::Warning, ui::mbYesNo) == ui::mrYes)
            btnNovoBoletoClick(Sender);
        // Leaves also after a yes. A slip made this way is not opened here; the user presses
        // "Visualiza" again to see it.
        return;
    }
    // 3. and 4.
    const qint64 titulo = Numero(Campo("CHAVE"));
    // Runs before the engine is created, so a refused invoice leaves nothing to clean up.
    VerificaSituacaoNota(titulo);
    const std::unique_ptr<TF_eDocImpressaoBoleto> motor = ui::make<TF_eDocImpressaoBoleto>(this);
    // The engine's slip object carries its own flag of the same name; setting the form's does not
    // change it, so both are put in screen mode.
    motor->Boletos().ImpressaoBoletoPelaTelaTituloReceber = false;
    motor->Boletos().Empresa = int(Numero(Campo("CODIGO_EMPRESA")));
    motor->ImprimeBoletoGerado(titulo, true);
}

void TF_Titulo_Receber_Novo_Detalhe::btnEnviaClick(QObject *Sender)
{
    if (!btnEnvia->isEnabled())
        return;
    // 1. and 2.
    if (!PossuiBoletos()) {
        // As in "Visualiza", a yes makes the slip and the handler then ends; sending it takes a
        // second press.
        if (ui::messageDlg(kNaoExisteBoleto, ui::MsgType::Warning, ui::mbYesNo) == ui::mrYes)
            btnNovoBoletoClick(Sender);
        return;
    }
    // Asked before any file is written, so a no leaves nothing behind on disk.
    if (ui::messageDlg(kGerarNotificacao, ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    // 3. The newest slip, written into the clerk's private folder under its stored name (its
    // name part only): the file is left there for the composer to attach.
    qryTituloReceberBoleto->first();
    const qint64 titulo = Numero(Campo("CHAVE"));
    // The third argument is a name built from the title's key and the current time to the second:
    // title 4512 gives Tit4512, then day, month, year and time, then .pdf.
    const QString caminho = geracao_boleto::GravaBoletoArmazenado(
        qryTituloReceberBoleto->fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(),
        qryTituloReceberBoleto->fieldByName(QStringLiteral("BOLETO_IMPRESSO")).asBytes(),
        QStringLiteral("Tit%1%2.pdf").arg(titulo).arg(ui::now().toString(QStringLiteral("ddMMyyyyHHmmss"))));
    // Taken from the path that was really written, not from the stored name, so that the
    // attachment and its template variable show the name the file has on disk.
    const QString nome = QFileInfo(caminho).fileName();
    // 4. The recipient and its template variables, in their order.
    const std::unique_ptr<TF_Notify> notify = ui::make<TF_Notify>(this);
    const QString entidade = Campo("ID_ENTIDADE").asString();
    // Shared ownership: the same recipient object is placed in the list given to the composer, so
    // it can outlive this variable.
    std::shared_ptr<TEntidade> destinatario(new TEntidade);
    destinatario->idEntidade = entidade;
    const auto tag = [&](const QString &variavel, const QString &valor) {
        destinatario->adicionarTag(variavel, valor);
    };
    // For these six the variable is the field name in angle brackets, so EMPRESA_CNPJ fills
    // <EMPRESA_CNPJ>. The client variables further down are written out because some differ from
    // their field, such as <CLIENTE_RAZAO_SOCIAL> from RAZAO_SOCIAL_CLIENTE.
    for (const char *c :
         {"EMPRESA_CNPJ", "EMPRESA_RAZAO_SOCIAL", "EMPRESA_ENDERECO", "EMPRESA_CEP", "EMPRESA_UF", "EMPRESA_CIDADE"})
        tag(QStringLiteral("<%1>").arg(QLatin1String(c)), Campo(c).asString());
    tag(QStringLiteral("<LISTA_ANEXO>"), nome);
    tag(QStringLiteral("<CLIENTE_CNPJ>"), Campo("CLIENTE_CNPJ").asString());
    tag(QStringLiteral("<CLIENTE_RAZAO_SOCIAL>"), Campo("RAZAO_SOCIAL_CLIENTE").asString());
    // These variables get no value when a single slip is sent. They are still added, as empty
    // text, so the recipient carries them along with the filled ones.
    for (const char *c : {"<CLIENTE_LISTA_ATRASADOS>", "<CLIENTE_TOTAL_ATRASADOS>", "<CLIENTE_LISTA_VENCER>",
                          "<CLIENTE_TOTAL_VENCER>", "<CLIENTE_LISTA_ABERTOS>", "<CLIENTE_TOTAL_ABERTOS>",
                          "<CLIENTE_LIMITE_CREDITO>", "<CLIENTE_SALDO_LIMITE_CREDITO>", "<DATA_REMESSA>",
                          "<CONTA_REMESSA>", "<AGENCIA_REMESSA>", "<CLIENTE_TITULOS_VENCIMENTO_DIA>"})
        tag(QString::fromLatin1(c), QString());
    tag(QStringLiteral("<RAZAO_SOCIAL_REPRESENTANTE>"), Campo("RAZAO_SOCIAL_REPRESENTANTE").asString());
    tag(QStringLiteral("<TITULO_NUMERO_NOTA>"), Campo("NOTA_SAIDA").asString());
    tag(QStringLiteral("<TITULO_DATA_VENCIMENTO>"), Campo("DATA_VENCIMENTO").asString());
    // 5. and 6.
    const TListaEntidades lista{{entidade, destinatario}};
    notify->gerenciarNotificacoes(1, QStringLiteral("ZORVA_VEN.ENTIDADE"), lista, Numero(Campo("CODIGO_EMPRESA")),
                                  true);
    // The size is worked out from the file on disk, so the slip must already have been written at
    // this point.
    TAnexo anexo;
    anexo.caminhoArquivo = caminho;
    anexo.nomeArquivo = nome;
    anexo.tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(caminho);
    notify->adicionarAnexo(anexo, 0);
    // 7. The company's subject and message.
    if (!Q_Parametros->isEmpty() && Q_Parametros->fieldByName(QStringLiteral("ENVIAR_EMAIL_BOLETO")).asInteger() == 1)
        if (const platform::db::Row t = platform::db::selectRow(
                BaseDados(), kAutoTexto,
                {{"ID_AUTO_TEXTO", Q_Parametros->fieldByName(QStringLiteral("ID_AUTO_TEXTO")).value()}})) {
            // The subject is replaced, while the message is appended after any text the composer
            // already holds. With no matching text both stay as they were.
            notify->edtAssunto->setText(t["ASSUNTO"].asString());
            notify->meMensagens->appendPlainText(t["MENSAGEM"].asString());
        }
    // 8.
    notify->showModal();
}

// ---- "Atualizar" ------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::btnNovoBoletoClick(QObject *)
{
    // "Visualiza" and "Envia" call this handler directly, without a click, so a disabled
    // "Atualizar" has to be caught here.
    if (!btnNovoBoleto->isEnabled())
        return;
    // A title being edited or inserted goes through GravaEVoltaAEdicao first, because the checks
    // that follow query the database by the title's key and do not see values held just on screen.
    if (MainTable && (MainTable->state() == DatasetState::Edit || MainTable->state() == DatasetState::Insert))
        GravaEVoltaAEdicao();
    // The flag separates one title on screen from a run over the checked titles of the list. The
    // two paths make similar checks but report differently: messages here, stored reasons or
    // exceptions there.
    if (ImpressaoBoletoPelaTelaTituloReceber)
        AtualizarLote();
    else
        AtualizarTela();
}

// Handles the current title. The checks run in order and the first one that fails ends the method,
// so the user sees one reason at a time.
void TF_Titulo_Receber_Novo_Detalhe::AtualizarTela()
{
    const qint64 titulo = Numero(Campo("CHAVE"));
    // 1. to 3.
    VerificaSituacaoNota(titulo);
    if (PossuiRecebimentos()) {
        Informa(kPossuiRecebimento);
        return;
    }
    // Closed before the key is set, since the query may still hold the rows of an earlier title.
    Q_InstrucaoValor->close();
    Q_InstrucaoValor->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setAsInteger(titulo);
    Q_InstrucaoValor->open();
    // kInstrucaoValor also requires a stored slip. A title whose value was changed before it had
    // any slip therefore gives no row and may get its first one.
    if (!Q_InstrucaoValor->isEmpty()) {
        Informa(kValorModificado);
        return;
    }
    // 4. Homologated for the account the slip is drawn on.
    const qint64 conta = Campo("SEQ_CONTA_CORRESPONDENTE").isNull() ? Numero(Campo("SEQUENCIAL_CONTA_CORRENTE"))
                                                                    : Numero(Campo("SEQ_CONTA_CORRESPONDENTE"));
    // The number passed is the one shown on the title, while conta is the correspondent account
    // when there is one. Nothing is reported here on failure, unlike in AtualizarLote, which
    // passes false and records the reason itself.
    if (!BoletoHomologado(Campo("NUMERO_CONTA").asString(), true, Numero(Campo("ID_ESPECIE_COBRANCA")), conta))
        return;
    // 5. and 6.
    bool gerado = false;
    {
        // The smart pointer on the next line owns the dialog; the global just points to it and
        // must not be used once this block ends.
        F_Titulo_Receber_Novo_Detalhe_Boleto = ui::create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(this);
        const std::unique_ptr<TF_Titulo_Receber_Novo_Detalhe_Boleto> dialogo(F_Titulo_Receber_Novo_Detalhe_Boleto);
        dialogo->setSequencialTitulo(titulo);
        // A company without a parameter row counts as having the option off.
        dialogo->habilitaOpcaoValorDocumento(
            !Q_ParametrosVenda->isEmpty() &&
            Q_ParametrosVenda->fieldByName(QStringLiteral("DESCONTO_ABATIMENTO_BOLETO")).asInteger() == 1);
        dialogo->showModal();
        // Read while the dialog still exists. It is destroyed at the closing brace, which is why
        // gerado is declared outside the block.
        gerado = dialogo->getNovoBoletoGerado();
    }
    // The list is read again just when a slip was made, so that the grid and PossuiBoletos include
    // it.
    if (gerado)
        ReabreBoletos();
}

// Walks the rows of MainTable and takes those that are checked and have no slips. Most problems
// are stored as a reason for that title and the run goes on; receipts, a changed value or an Abort
// from the invoice check leave by exception and stop it.
void TF_Titulo_Receber_Novo_Detalhe::AtualizarLote()
{
    TF_Titulo_Receber_Novo *l = Lista();
    if (!l || !MainTable || !MainTable->active())
        return;
    Query &q = *MainTable;
    // 1. One dialog for the run (a fresh one after a title whose step failed), the grid still.
    q.disableControls();
    std::unique_ptr<TF_Titulo_Receber_Novo_Detalhe_Boleto> dialogo;
    const auto novoDialogo = [&] {
        // A dialog made during the run keeps the run's "already shown".
        const bool mostrou = vMostrouTelaImpressaoBoleto;
        dialogo.reset(ui::create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(this));
        F_Titulo_Receber_Novo_Detalhe_Boleto = dialogo.get();
        vMostrouTelaImpressaoBoleto = mostrou;
    };
    // Runs on a normal end and on an exception alike. The dialog is destroyed before the grid is
    // switched on again; without this guard an exception would leave the grid's controls disabled.
    const auto fim = qScopeGuard([&] {
        dialogo.reset();
        q.enableControls();
    });
    novoDialogo();
    const auto texto = [&q](const char *c) { return q.fieldByName(QString::fromLatin1(c)).asString(); };
    // 2.
    for (q.first(); !q.eof(); q.next()) {
        // Lets one title collect more than one reason: a refused invoice does not hide a missing
        // account, and the title is skipped after both checks.
        bool recusado = false;
        // 2.1
        if (Numero(q.fieldByName(QStringLiteral("check"))) != 1 ||
            Numero(q.fieldByName(QStringLiteral("QTDE_BOLETOS"))) != 0)
            continue;
        const qint64 titulo = Numero(q.fieldByName(QStringLiteral("CHAVE")));
        // An optional hook, called for each title the run takes up and before any of its checks.
        if (aoServirTituloEmLote)
            aoServirTituloEmLote(titulo);
        // 2.2 to 2.4; for a title in collection and open, the reads of 2.5 to 2.7 travel behind the
        // removal of its old reasons, in its round trip.
        if (texto("TIPO_COBRANCA") == QStringLiteral("CO") && q.fieldByName(QStringLiteral("DATA_BAIXA")).isNull()) {
            // Bound to the same title as in the opens further down, because the answers fetched
            // ahead belong to these values.
            Q_Baixa->close();
            Q_Baixa->paramByName(QStringLiteral("sequencial")).setAsInteger(titulo);
            Q_InstrucaoValor->close();
            Q_InstrucaoValor->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setAsInteger(titulo);
            // A throwaway query that repeats the statement, parameter and plan of
            // VerificaSituacaoNota, so that the later read can be served from what was sent ahead.
            Query nota(nullptr, BaseDados());
            nota.setSql(kSituacaoNota);
            nota.setPlan(platform::db::Database::Plan::Kept);
            platform::db::bindValues(nota, {{"p_sequencial_titulo_receber", titulo}});
            // Must stay directly before Apaga: the reads travel with the next database call, and a
            // call placed between the two would carry them instead.
            BaseDados().readBehindNext({nota.statement(), Q_Baixa->statement(), Q_InstrucaoValor->statement()});
        }
        // Done before the first check, so a title that is run again shows just the reasons of this
        // run. Rows skipped at the top of the loop keep their old ones.
        inconsistencia_titulo::Apaga(BaseDados(), titulo);
        if (texto("TIPO_COBRANCA") != QStringLiteral("CO")) {
            l->InsereInconsistencia(titulo, kSomenteCobranca);
            continue;
        }
        // A filled settlement date means the title is paid off, and there is nothing left to
        // collect with a slip.
        if (!q.fieldByName(QStringLiteral("DATA_BAIXA")).isNull()) {
            l->InsereInconsistencia(titulo, kLiquidado);
            continue;
        }
        // 2.5 The invoice's refusal is kept and the checks after it still run.
        try {
            VerificaSituacaoNota(titulo);
        } catch (const platform::Abort &) {
            // This handler stands before the general one so that an Abort ends the run instead of
            // being stored as a reason.
            throw;
        } catch (const platform::Exception &e) {
            l->InsereInconsistencia(titulo, e.message());
            recusado = true;
        }
        // 2.6 and 2.7 end the whole run.
        Q_Baixa->close();
        Q_Baixa->paramByName(QStringLiteral("sequencial")).setAsInteger(titulo);
        Q_Baixa->open();
        if (!Q_Baixa->isEmpty())
            throw platform::Exception(kPossuiRecebimento);
        Q_InstrucaoValor->close();
        Q_InstrucaoValor->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setAsInteger(titulo);
        Q_InstrucaoValor->open();
        if (!Q_InstrucaoValor->isEmpty())
            throw platform::Exception(kValorModificado);
        // 2.8 The account the slip is drawn on is checked; the text names the title's own.
        const qint64 contaTitulo = Numero(q.fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")));
        // The correspondent account wins when it is filled. With own account 7 and correspondent
        // 12, account 12 is checked and a refusal names the number of account 7.
        const qint64 conta = q.fieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).isNull()
                                 ? contaTitulo
                                 : Numero(q.fieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")));
        // Tests the title's own account, even when a correspondent one is filled. A null account
        // became 0 through Numero and is caught here.
        if (contaTitulo <= 0) {
            recusado = true;
            // Tells a missing account (false) from one not homologated (true). A title that passes
            // does not touch it, so it keeps the value of the last one refused here.
            vErroHomologacao = false;
            l->InsereInconsistencia(titulo, kSemConta);
        } else if (!BoletoHomologado(texto("NUMERO_CONTA"), false,
                                     Numero(q.fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA"))), conta)) {
            recusado = true;
            vErroHomologacao = true;
            const QString numero =
                platform::db::selectValue(BaseDados(), kNumeroConta, {{"SEQUENCIAL_CONTA_CORRENTE", contaTitulo}})
                    .toString();
            l->InsereInconsistencia(
                titulo, TextoNaoHomologado(numero, q.fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).value()));
        }
        // Placed after the account check, so that a title refused for its invoice has also had its
        // account examined.
        if (recusado)
            continue;
        // 2.9 The first title shows the dialog; the others take the choices it stored.
        try {
            if (!dialogo)
                novoDialogo();
            // Tells the dialog that it works for a slip run; it has its own flag, separate from
            // the form's.
            dialogo->ImpressaoBoletoPelaTelaTituloReceber = true;
            // The title is set before either branch, since both the pressed buttons and the shown
            // dialog work on it.
            dialogo->setSequencialTitulo(titulo);
            if (vMostrouTelaImpressaoBoleto) {
                // The dialog is filled and operated by code without being shown. The three values
                // come from the list form, so they have to be there before the second title is
                // reached.
                dialogo->edtDataBase->setDate(l->ImpressaoBoletoDataBase);
                dialogo->mmJustificativa->setPlainText(l->ImpressaoBoletoJustificativa);
                dialogo->rdgValorDocumento->setItemIndex(l->ImpressaoBoletoValorDocumento);
                // Any value other than V, including an empty one, prints.
                if (l->ImprimeVisualiza != QStringLiteral("V"))
                    dialogo->B_Imprime->performClick();
                else
                    dialogo->B_Visualiza->performClick();
                // Presses the exit button as a user would after printing or viewing, before the
                // same dialog is given the next title.
                dialogo->B_Sair->performClick();
            } else {
                // Set before the dialog is shown, so that a failure inside it does not make the
                // next title show it again. novoDialogo carries the value over to a replacement
                // dialog.
                vMostrouTelaImpressaoBoleto = true;
                dialogo->HabilitaDesabilitaComponentes(l->BoletosNovos > 0);
                dialogo->showModal();
            }
        } catch (const platform::Abort &) {
            // An Abort here drops this title without recording a reason, and the run goes on. The
            // dialog is thrown away because its state is unknown; the next title makes a new one.
            dialogo.reset();
        } catch (const std::exception &e) {
            // Any other error becomes the title's reason, and the run continues with a fresh
            // dialog.
            l->InsereInconsistencia(titulo, QString::fromUtf8(e.what()));
            dialogo.reset();
        }
    }
}

// ---- "Complementar" and "Substituir" --------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::AbreBoletoComplementar(QChar origem, QObject *Sender)
{
    // The window takes its caption from the origin and is released when it closes, also on an
    // error; the substitute's refresh runs before its error propagates.
    try {
        ::AbreBoletoComplementar(this, origem);
    } catch (...) {
        // A failed complementary slip goes straight to the rethrow. If the refresh for a
        // substitute throws as well, that newer error replaces the first.
        if (origem == u'S')
            AtualizaAposComplementar(Sender);
        throw;
    }
    // Runs whenever the window returns normally, with no test of whether a slip was made in it.
    AtualizaAposComplementar(Sender);
}

// Brings the title on screen up to date after the window has worked on the database: the open
// value is computed again there and the form is then shown afresh through FormShow.
void TF_Titulo_Receber_Novo_Detalhe::AtualizaAposComplementar(QObject *Sender)
{
    // The open value can be set only while the dataset is being edited, and edit() is skipped when
    // an edit or insert is already under way.
    if (MainTable->state() != DatasetState::Edit && MainTable->state() != DatasetState::Insert)
        MainTable->edit();
    Campo("VALOR_ABERTO")
        .setValue(platform::db::selectValue(BaseDados(), kValorAberto,
                                            {{"SEQUENCIAL_TITULO_RECEBER", Campo("CHAVE").value()}}));
    FormShow(Sender);
}

// The checks shared by "Complementar" and "Substituir"; the parameter is the refusal text of the
// calling action. It returns false when there is no slip, and true leaves Q_RetiradaBanco open,
// which both callers rely on.
bool TF_Titulo_Receber_Novo_Detalhe::VerificaComplemento(const QString &textoConversao)
{
    const qint64 titulo = Numero(Campo("CHAVE"));
    // 1. to 4.
    if (!PossuiBoletos()) {
        Informa(kSemBoletoComplemento);
        return false;
    }
    // A refused invoice is reported inside this call, not through the false result.
    VerificaSituacaoNota(titulo);
    Q_VerficaConversao->close();
    Q_VerficaConversao->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setAsInteger(titulo);
    Q_VerficaConversao->open();
    if (!Q_VerficaConversao->isEmpty())
        ui::refuse(textoConversao, ui::MsgType::Error);
    // Opened last, once the other checks have passed, and left open because the callers read the
    // withdrawal flag from it.
    Q_RetiradaBanco->close();
    Q_RetiradaBanco->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setAsInteger(titulo);
    Q_RetiradaBanco->open();
    return true;
}

void TF_Titulo_Receber_Novo_Detalhe::btnComplementarClick(QObject *Sender)
{
    // The order matters: for a disabled button the second test is not evaluated, so no message
    // appears and no query runs.
    if (!btnComplementar->isEnabled() || !VerificaComplemento(kComplementarDeConversao))
        return;
    // 5. to 7.
    if (!PossuiRecebimentos()) {
        Informa(kSemRecebimento);
        return;
    }
    // A null answer counts as 0, that is, no withdrawal.
    const qint64 retirada = Numero(Q_RetiradaBanco->fieldByName(QStringLiteral("POSSUI_RETIRADA_BANCO")));
    // Both are needed. With flag 1 and 150.00 to pay the window opens; with flag 1 and 0.00, or
    // with flag 0, the message below covers both causes.
    if (retirada == 1 && ValorAtualizado() > platform::Decimal()) {
        AbreBoletoComplementar(u'C', Sender);
        return;
    }
    Informa(TextoSemInstrucao(
        Q_ParametrosVenda->fieldByName(QStringLiteral("CODIGO_INSTRUCAO_CANCELAMENTO")).asString(), true));
}

void TF_Titulo_Receber_Novo_Detalhe::btnSubstituirBoletoClick(QObject *Sender)
{
    // Same gate as "Complementar" with its own text. The receipts test that follows is the
    // opposite one: receipts are required there and refused here.
    if (!btnSubstituirBoleto->isEnabled() || !VerificaComplemento(kSubstitutoDeConversao))
        return;
    // 5. to 9.
    if (PossuiRecebimentos()) {
        Informa(kPossuiRecebimento);
        return;
    }
    const qint64 retirada = Numero(Q_RetiradaBanco->fieldByName(QStringLiteral("POSSUI_RETIRADA_BANCO")));
    // Kept in a variable because two tests below use it.
    const platform::Decimal atualizado = ValorAtualizado();
    if (retirada == 1 && atualizado > platform::Decimal()) {
        AbreBoletoComplementar(u'S', Sender);
        return;
    }
    // Needs the withdrawal too: with flag 1 and 0.00 the title is reported as settled, while with
    // flag 0 and 0.00 it falls through to the missing instruction.
    if (retirada != 0 && atualizado.isZero()) {
        Informa(kJaBaixado);
        return;
    }
    if (retirada == 0)
        Informa(TextoSemInstrucao(
            Q_ParametrosVenda->fieldByName(QStringLiteral("CODIGO_INSTRUCAO_CANCELAMENTO")).asString(), false));
}

// A null value counts as zero, so both actions treat such a title as having nothing left to pay.
platform::Decimal TF_Titulo_Receber_Novo_Detalhe::ValorAtualizado() const
{
    return Campo("VALOR_ATUALIZADO").isNull() ? platform::Decimal() : Campo("VALOR_ATUALIZADO").asDecimal();
}
