/*
 * Drives a dialog that previews, prints or e-mails the settlement report of one cattle purchase
 * order. An opening function fills in the order, lot filter, receipt flag and rate, then shows the
 * window modally. Preview, print and e-mail all go through RelatorioPreparado, which copies the
 * on-screen options into fields, opens the queries for the order and picks the report by the
 * layout code those queries return. E-mailing then writes the report and the optional slaughter
 * slips to a temporary folder, reads them into memory and queues one notification. The query
 * objects and option fields are shared state, so the preparation has to run before anything reads
 * a layout, a company code or a report row.
 */
#include "U_OrdemCompraDetalheRelAdiantamento.h"

#include "Pesagem.h"
#include "U_Preview.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBNumericEdit.h"
#include "core/Errors.h"
#include "db/Componentes.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "report/Output.h"
#include "report/Report.h"
#include "services/ConsultasRelatorioAcerto.h"
#include "services/NotificacaoAcerto.h"
#include "textprint/TextPrinter.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <unistd.h>

using platform::Decimal;
using platform::db::Query;
using platform::report::DeviceType;
using platform::report::Report;
namespace ui = platform::ui;
namespace consultas = consultas_relatorio_acerto;

// Points to the window only while one of the two opening functions below is running. It doesn't
// own the window, and it is null again once that function returns.
TF_OrdemCompraDetalheRelAdiantamento *F_OrdemCompraDetalheRelAdiantamento = nullptr;

namespace {

constexpr platform::TextConstant kPergunta = u"Deseja enviar o acerto para o email do Pecuarista?";
constexpr platform::TextConstant kSemRemetente =
    u"É necessário configurar o e-mail do Setor de Compras. (Cadastro Empresa -> Parâmetros Internet ->  E-Mail "
    u"Setor Compras)";
constexpr platform::TextConstant kSemDestinatario =
    u"Não existe e-mail cadastrado no cadastro do pecuarista! Verifique o e-mail configurado\r\n"
    u"nos Dados Gerais da Entidade ou então e-mail do tipo \"Pessoal\" na relação de e-mails\r\n"
    u"cadastrados.";
constexpr platform::TextConstant kErroNotificacao = u"Erro ao gerar Notificação. Erro: ";

// The file's bytes, and the file removed (whatever stood under the name goes as well).
QByteArray LeERemove(const QString &arquivo)
{
    QFile f(arquivo);
    QByteArray bytes;
    // A file that can't be opened gives an empty array rather than an error, so the caller can't
    // tell a missing file from an empty one.
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // Closed before the removal because some platforms refuse to delete a file that is still open.
    f.close();
    QFile::remove(arquivo);
    return bytes;
}

// A path in `pasta` for `nome`, with nothing left under it (a link is not written through).
QString Caminho(const QString &pasta, const QString &nome)
{
    const QString arquivo = QDir(pasta).filePath(nome);
    // The result is ignored on purpose: a name that doesn't exist yet is the normal case. unlink
    // drops a symbolic link itself and leaves its target alone.
    unlink(QFile::encodeName(arquivo).constData());
    return arquivo;
}

} // namespace

// Builds the controls, then the queries, then the text printer and finally the two report layouts,
// so every query object exists before MontaRelatorioA and MontaRelatorioB run. No query is opened
// here; each one waits for its parameters.
TF_OrdemCompraDetalheRelAdiantamento::TF_OrdemCompraDetalheRelAdiantamento(QWidget *AOwner)
    : TF_Print_Form5(AOwner, QStringLiteral("F_OrdemCompraDetalheRelAdiantamento"))
{
    setCaption(QStringLiteral("Relatório de Acerto"));
    B_Envia->setVisible(true);
    B_Envia->setToolTip(QStringLiteral("Enviar E-mail"));
    // The options are copied before the confirmation question appears, and RelatorioPreparado
    // copies them once more when the report is prepared.
    B_Envia->onClick = [this](QObject *) {
        executaUmaVez(m_enviando, [this] {
            CopiaOpcoes();
            EnviarEmail();
        });
    };

    QWidget *c = ClientArea;
    // Takes the member pointer by reference, so each call both creates the box and stores it in
    // its field. The object name matches the field name, and every box is 22 pixels high.
    const auto caixa = [c](QCheckBox *&b, const char *nome, const QString &texto, int x, int y, int w) {
        b = new QCheckBox(texto, c);
        b->setObjectName(QLatin1String(nome));
        b->setGeometry(x, y, w, 22);
    };
    caixa(ckbInformaValorAdiantamento, "ckbInformaValorAdiantamento", QStringLiteral("Valor do Adiantamento"), 12, 12,
          190);
    edtValorAdiantamento = new platform::controls::DBNumericEdit(c, QStringLiteral("edtValorAdiantamento"));
    edtValorAdiantamento->setDecimals(2);
    edtValorAdiantamento->setToolTip(QStringLiteral("Informe o Valor do Adiantamento"));
    edtValorAdiantamento->setGeometry(210, 11, 150, 24);
    edtValorAdiantamento->setReadOnly(true);
    // The slip box is last: the billing's road moves it up beside the others (top 100, left 94).
    caixa(ckbImprimirGraxaria, "ckbImprimirGraxaria", QStringLiteral("Imprimir Graxaria"), 12, 44, 200);
    caixa(ckbImprimirContasBancarias, "ckbImprimirContasBancarias",
          QStringLiteral("Imprimir Contas Bancárias do Pecuarista no Cabeçalho"), 12, 70, 400);
    caixa(chkRomaneioDoAbate, "chkRomaneioDoAbate", QStringLiteral("Enviar o Romaneio do Abate por e-mail"), 12, 126,
          360);
    connect(ckbInformaValorAdiantamento, &QCheckBox::clicked, this, [this] { ckbInformaValorAdiantamentoClick(); });
    // Keeps the field in step with each change of the text, including changes made by code through
    // setValue. An edit without a value counts as zero.
    connect(edtValorAdiantamento, &QLineEdit::textChanged, this,
            [this] { vVALOR_ADIANTAMENTO = edtValorAdiantamento->value().value_or(Decimal()); });
    // The lowest control is the slip box at top 126 with height 22, so it ends at 148 and leaves 8
    // pixels of margin in a height of 156.
    defineTamanhoCliente(430, 156);

    const auto consulta = [this](const char *nome, const QString &sql) {
        return platform::db::novaConsulta(this, QLatin1String(nome), sql);
    };
    Q_Parametros = consulta("Q_Parametros", consultas::SqlParametros());
    Q_Parametro_Compra = consulta("Q_Parametro_Compra", consultas::SqlParametroCompra());
    Q_Adiantamento = consulta("Q_Adiantamento", consultas::SqlAdiantamento());
    Q_ParametrosEmail = consulta("Q_ParametrosEmail", notificacao_acerto::SqlParametrosEmail());
    QLotes = consulta("QLotes", consultas::SqlLotes());
    Q_RelatorioA = consulta("Q_RelatorioA", consultas::SqlRelatorioA());
    Q_AcertoFormaPagamento = consulta("Q_AcertoFormaPagamento", consultas::SqlAcertoFormaPagamento());
    Q_ContasBancariasEntidade = consulta("Q_ContasBancariasEntidade", consultas::SqlContasBancariasEntidade());
    // Runs the same SQL as the query above but as a separate object, so each keeps its own
    // parameters and its own current row.
    Q_AllContasBancarias2 = consulta("Q_AllContasBancarias2", consultas::SqlContasBancariasEntidade());
    Q_AcertoContasBancarias = consulta("Q_AcertoContasBancarias", consultas::SqlAcertoContasBancarias());
    // Makes a query whose rows are divided by the column named in grupo: the slaughter lot for
    // Q_PesagemFeto, the group sequence for the two summaries of layout B.
    const auto porGrupo = [this](const char *nome, const QString &sql, const char *grupo) {
        auto *q = new platform::db::GroupedQuery(this, QLatin1String(grupo));
        q->setObjectName(QLatin1String(nome));
        q->setSql(sql);
        return q;
    };
    Q_PesagemFeto = porGrupo("Q_PesagemFeto", consultas::SqlPesagemFeto(), "ID_LOTE_ABATE");
    Q_RelatorioB = consulta("Q_RelatorioB", consultas::SqlRelatorioB());
    Q_ResumoQualidadeB = porGrupo("Q_ResumoQualidadeB", consultas::SqlResumoQualidadeB(), "SEQUENCIA_GRUPO");
    Q_ResumoIdadeB = porGrupo("Q_ResumoIdadeB", consultas::SqlResumoIdadeB(), "SEQUENCIA_GRUPO");
    Q_NotasProdutor = consulta("Q_NotasProdutor", consultas::SqlNotasProdutor());

    RDprint1 = new platform::textprint::TextPrinter(this, QStringLiteral("RDprint1"));
    RDprint1->window = this;
    MontaRelatorioA();
    MontaRelatorioB();
}

// Reduces the window to e-mailing: print, preview and the advance controls are hidden. The slip
// box goes to top 100, just under the bank accounts box, which ends at 92. Call it before the
// window is shown.
void TF_OrdemCompraDetalheRelAdiantamento::PreparaEnvioFaturamento()
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{B_Imprime, B_Visualiza, ckbInformaValorAdiantamento, edtValorAdiantamento})
        w->setVisible(false);
    chkRomaneioDoAbate->move(94, 100);
}

// Resets the options each time the window is shown and then loads the advance of the current
// order, so vORDEM_COMPRA must already be set.
void TF_OrdemCompraDetalheRelAdiantamento::FormShow(QObject *Sender)
{
    TF_Print_Form5::FormShow(Sender);
    // Starts unchecked, so checking it runs its click rule: the typed advance is used.
    ckbInformaValorAdiantamento->setChecked(true);
    // setChecked doesn't emit clicked, the signal connected in the constructor, so the rule is
    // called directly. Without this call the edit would stay read-only and vINFORMA_ADTO would not
    // become 1.
    ckbInformaValorAdiantamentoClick();
    ckbImprimirGraxaria->setChecked(false);
    Q_Adiantamento->close();
    Q_Adiantamento->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(vORDEM_COMPRA);
    Q_Adiantamento->open();
    // setValue changes the text, and the textChanged handler then carries the amount into
    // vVALOR_ADIANTAMENTO. When the order has no advance row the edit is left as it is.
    if (!Q_Adiantamento->isEmpty())
        edtValorAdiantamento->setValue(
            std::optional<Decimal>(Q_Adiantamento->fieldByName(QStringLiteral("VALOR_ADIANTAMENTO")).asDecimal()));
    // EnviarEmail takes a non-empty name as the sign that slips were generated, so both names
    // start out empty.
    nomeArquivoRomaneio.clear();
    nomeArquivoRomaneioLotes.clear();
}

// Switches between a typed advance and none. Unchecking sets the amount to zero, locks the edit
// and sets the flag to 0; checking again unlocks the edit but doesn't bring the earlier amount
// back.
void TF_OrdemCompraDetalheRelAdiantamento::ckbInformaValorAdiantamentoClick()
{
    if (ckbInformaValorAdiantamento->isChecked()) {
        edtValorAdiantamento->setReadOnly(false);
        edtValorAdiantamento->setBackgroundRole(QPalette::Base);
        vINFORMA_ADTO = 1;
    } else {
        edtValorAdiantamento->setValue(std::optional<Decimal>(Decimal()));
        edtValorAdiantamento->setReadOnly(true);
        edtValorAdiantamento->setBackgroundRole(QPalette::Button);
        vINFORMA_ADTO = 0;
    }
}

// Moves the on-screen choices into the fields that RelatorioPreparado passes on. vINFORMA_ADTO
// isn't copied here because the check box rule maintains it.
void TF_OrdemCompraDetalheRelAdiantamento::CopiaOpcoes()
{
    vVALOR_ADIANTAMENTO = edtValorAdiantamento->value().value_or(Decimal());
    vIMPRIME_GRAXARIA = ckbImprimirGraxaria->isChecked() ? 1 : 0;
}

// Gives the trimmed layout code of the order last loaded into Q_Parametros. It is empty while that
// query is closed or has no row, and an empty code matches no report.
QString TF_OrdemCompraDetalheRelAdiantamento::Layout() const
{
    return Q_Parametros->active() && !Q_Parametros->isEmpty()
               ? Q_Parametros->fieldByName(QStringLiteral("LAYOUT_ACERTO")).asString().trimmed()
               : QString();
}

// True only when the purchase parameters of the company are open, have a row and hold exactly 1. A
// closed query or a missing row counts as false.
bool TF_OrdemCompraDetalheRelAdiantamento::AgruparPorIdade()
{
    return Q_Parametro_Compra->active() && !Q_Parametro_Compra->isEmpty() &&
           Q_Parametro_Compra->fieldByName(QStringLiteral("ACERTO_POR_IDADE_ANIMAL")).asInteger() == 1;
}

// Opens the data in order of dependency: the order gives the company code and the layout, the
// company code gives the purchase parameters, and the layout decides which report query is opened.
// With an unrecognised layout no report query is touched.
void TF_OrdemCompraDetalheRelAdiantamento::PreparaRelatorioAcerto(int graxaria, int reciboUnico, int informaAdto,
                                                                  int filtraLote, const Decimal &adiantamento,
                                                                  platform::Id ordem)
{
    // Closed so that no bank account rows of a previously prepared order remain. They are not
    // reopened in this method.
    for (Query *q : {Q_ContasBancariasEntidade, Q_AllContasBancarias2, Q_AcertoContasBancarias})
        q->close();
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(ordem);
    Q_Parametros->open();
    Q_Parametro_Compra->close();
    // An order without a parameter row yields company code 0 instead of a read from an empty
    // query.
    Q_Parametro_Compra->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setAsInteger(Q_Parametros->isEmpty() ? 0 : Q_Parametros->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId());
    Q_Parametro_Compra->open();
    const QString layout = Layout();
    // Closes the query and sets the parameters that layouts A, B and C have in common. It leaves
    // the opening to the caller, because each branch still has its own parameters to set.
    const auto comuns = [&](Query *q, int filtro) {
        q->close();
        q->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(ordem);
        q->paramByName(QStringLiteral("FILTRA_LOTE_ABATE")).setAsInteger(filtro);
        q->paramByName(QStringLiteral("INFORMA_ADTO")).setAsInteger(informaAdto);
        q->paramByName(QStringLiteral("ADIANTAMENTO")).setAsDecimal(adiantamento);
        q->paramByName(QStringLiteral("GRAXARIA")).setAsInteger(graxaria);
    };
    if (layout == QLatin1String("A")) {
        comuns(Q_RelatorioA, filtraLote);
        // Layout A takes the numeric rate. When the funrural detail isn't open the rate is zero.
        Q_RelatorioA->paramByName(QStringLiteral("ALIQUOTA_FUNRURAL"))
            .setAsDecimal(funruralDetalhe.aberto ? funruralDetalhe.aliquota : Decimal());
        Q_RelatorioA->open();
        CabecalhoA();
        Q_AcertoFormaPagamento->close();
        Q_AcertoFormaPagamento->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(ordem);
        Q_AcertoFormaPagamento->paramByName(QStringLiteral("FILTRA_LOTE_ABATE")).setAsInteger(filtraLote);
        Q_AcertoFormaPagamento->open();
    } else if (layout.startsWith(u'B') || layout.startsWith(u'C')) {
        // Exactly "C" turns the lot filter off and covers the whole order. Codes that merely start
        // with B or C, such as "B" or "C1", keep the filter they were given.
        comuns(Q_RelatorioB, layout == QLatin1String("C") ? 0 : filtraLote);
        Q_RelatorioB->paramByName(QStringLiteral("IMPRIME_RECIBO_UNICO")).setAsInteger(reciboUnico);
        // The rate label's number; a text that is not one gives 0.
        Decimal aliquota;
        // The label uses a decimal comma, so "1,5" becomes "1.5" before parsing. The reset after a
        // failed parse guarantees zero whatever the parser left in the variable.
        if (funruralDetalhe.aberto &&
            !Decimal::parse(QString(funruralDetalhe.textoRotulo).replace(u',', u'.').trimmed(), aliquota))
            aliquota = Decimal();
        Q_RelatorioB->paramByName(QStringLiteral("ALIQUOTA_FUNRURAL")).setAsDecimal(aliquota);
        Q_RelatorioB->open();
    }
}

// Reopens the queries with the current options and returns the report that matches the layout, or
// null when the code starts with none of A, B or C. Callers must allow for the null.
Report *TF_OrdemCompraDetalheRelAdiantamento::RelatorioPreparado()
{
    CopiaOpcoes();
    PreparaRelatorioAcerto(vIMPRIME_GRAXARIA, vIMPRIME_RECIBO_UNICO, vINFORMA_ADTO, vFILTRA_LOTE_ABATE,
                           vVALOR_ADIANTAMENTO, vORDEM_COMPRA);
    // Must be read after the preparation, since that is what loads Q_Parametros for this order.
    const QString layout = Layout();
    if (layout.startsWith(u'A'))
        return ppRelatorioA;
    if (layout.startsWith(u'B') || layout.startsWith(u'C'))
        return ppRelatorioB;
    return nullptr;
}

void TF_OrdemCompraDetalheRelAdiantamento::B_VisualizaClick(QObject *)
{
    Report *r = RelatorioPreparado();
    if (!r)
        return;
    r->device = DeviceType::Screen;
    auto viewer = ui::make<TF_Preview>(this);
    F_Preview = viewer.get();
    // Declared after the viewer and therefore destroyed before it, so F_Preview is cleared while
    // the window still exists and never dangles, even if Execute throws.
    auto solta = qScopeGuard([] { F_Preview = nullptr; });
    viewer->Execute(*r);
}

void TF_OrdemCompraDetalheRelAdiantamento::B_ImprimeClick(QObject *)
{
    Report *r = RelatorioPreparado();
    if (!r)
        return;
    // The report's print dialog, then the job spooled off the window's thread.
    r->device = DeviceType::Printer;
    r->showPrintDialog = true;
    r->generate();
    r->printToPrinter(true, this);
}

// Lists the lots whose slips go with the e-mail. With the filter at 1 they are the rows of QLotes,
// which takes no parameter here; otherwise they are all the lots the order's query returns.
QList<platform::Id> TF_OrdemCompraDetalheRelAdiantamento::LotesDoEmail()
{
    QList<platform::Id> lotes;
    if (vFILTRA_LOTE_ABATE == 1) {
        // Closing first forces a fresh read, so the list reflects the rows as they are now and not
        // those of an earlier opening.
        QLotes->close();
        QLotes->open();
        for (QLotes->first(); !QLotes->eof(); QLotes->next())
            lotes.append(QLotes->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId());
        return lotes;
    }
    Query q(nullptr, BaseDados());
    q.setSql(consultas::SqlLotesOrdem());
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(vORDEM_COMPRA);
    q.open();
    for (; !q.eof(); q.next())
        lotes.append(q.fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId());
    return lotes;
}

// Writes the slips to pasta and reports the outcome through two name fields: nomeArquivoRomaneio
// for a single PDF, nomeArquivoRomaneioLotes for text files per lot. Q_Parametros must already be
// open for this order, because the company code is read from it.
void TF_OrdemCompraDetalheRelAdiantamento::GeraRomaneiosAcerto(const QList<platform::Id> &lotes, const QString &pasta)
{
    {
        Query q(nullptr, BaseDados());
        q.setSql(consultas::SqlPrimeiroLote());
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(vORDEM_COMPRA);
        q.open();
        // An order without lots leaves 0 here.
        vLote_Abate = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    }
    // Upper-cased, so the comparisons below ignore how the setting was typed. An empty or unknown
    // value ends in the final else, the general weighing slip.
    const QString valor = LeConfiguracao(QStringLiteral("LAYOUT_ROMANEIO_ORDEM_COMPRA")).toString().toUpper();
    const QString ordem = QString::number(vORDEM_COMPRA);
    if (valor == QLatin1String("LAYOUT_H")) {
        nomeArquivoRomaneio = QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC") + ordem + QStringLiteral(".PDF");
        // One slip over the lots of the e-mail; none when they have no carcass.
        if (!GravaRomaneioAbateOrdemPDF(vORDEM_COMPRA, vFILTRA_LOTE_ABATE == 1, Caminho(pasta, nomeArquivoRomaneio)))
            nomeArquivoRomaneio.clear();
        return;
    }
    const int empresa =
        Q_Parametros->isEmpty() ? 0 : Q_Parametros->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
    for (platform::Id lote : lotes) {
        // For order 15 and lot 7 the name is ROMANEIO_DE_ABATE_ACERTO_OC15LOTE_7.txt. EnviarEmail
        // rebuilds the same name to find the file, so both places must change together. After the
        // loop the field holds the name for the last lot only, and stays untouched if there were
        // no lots.
        nomeArquivoRomaneioLotes = QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC") + ordem + QStringLiteral("LOTE_") +
                                   QString::number(lote) + QStringLiteral(".txt");
        const QString arquivo = Caminho(pasta, nomeArquivoRomaneioLotes);
        if (valor == QLatin1String("LAYOUT_I"))
            ImprimeRomaneioLayoutI(*RDprint1, false, arquivo, lote);
        else if (valor == QLatin1String("LAYOUT_J"))
            ImprimeRomaneioLayoutJ(*RDprint1, false, arquivo, lote);
        else if (valor == QLatin1String("LAYOUT_G"))
            GeraRomaneioEmailLayoutG(*RDprint1, false, arquivo, lote);
        else
            GeraRomaneioPesagemEmail(*RDprint1, false, arquivo, lote, empresa);
    }
}

// Asks for confirmation, composes the message from the report's main row, generates the
// attachments and queues everything. Composing comes before any file is written, so a missing
// sender or recipient ends the method with nothing to clean up.
void TF_OrdemCompraDetalheRelAdiantamento::EnviarEmail()
{
    if (ui::messageDlg(kPergunta, ui::MsgType::Warning, ui::mbYesNo) != ui::mrYes)
        return;
    // Without a stored template the composition works on a default one, and the notification
    // carries process id 0.
    const std::optional<notificacao_acerto::Modelo> modelo = notificacao_acerto::LeModelo(BaseDados());
    Q_ParametrosEmail->close();
    Q_ParametrosEmail->open();
    // Preparing the report also opens the main query that supplies the names and addresses below,
    // so it has to come before they are read.
    Report *relatorio = RelatorioPreparado();
    notificacao_acerto::ValoresRelatorio valores;
    Query *principal = relatorio == ppRelatorioA ? Q_RelatorioA : relatorio == ppRelatorioB ? Q_RelatorioB : nullptr;
    // With no main query or no rows, all the values stay at their defaults and Compoe decides
    // whether the message can still be built.
    if (principal && !principal->isEmpty()) {
        principal->first();
        const auto texto = [principal](const char *campo) {
            return principal->fieldByName(QLatin1String(campo)).asString();
        };
        // A null date becomes an empty text, so no made-up day appears in the message.
        valores.dataAbate = principal->fieldByName(QStringLiteral("DATA_ABATE")).isNull()
                                ? QString()
                                : principal->fieldByName(QStringLiteral("DATA_ABATE"))
                                      .asDateTime()
                                      .toString(QStringLiteral("dd/MM/yyyy"));
        valores.nomeFantasiaEmpresa = texto("NOME_FANTASIA_EMPRESA");
        valores.cidadeEmpresa = texto("CIDADE_EMPRESA");
        valores.ufEmpresa = texto("UF_EMPRESA");
        valores.pecuarista = texto("PECUARISTA");
        valores.emailComprador = texto("E_MAIL_COMPRADOR");
        valores.emailPecuarista = texto("E_MAIL_PECUARISTA");
    }
    const auto composta = notificacao_acerto::Compoe(modelo.value_or(notificacao_acerto::Modelo{}), valores);
    // Compoe returns either a refusal or the composed text. Only after this return is it certain
    // that the std::get below finds a Composta.
    if (const auto *recusa = std::get_if<notificacao_acerto::Recusa>(&composta)) {
        ui::messageDlg(*recusa == notificacao_acerto::Recusa::SemRemetente ? QString(kSemRemetente)
                                                                           : QString(kSemDestinatario),
                       ui::MsgType::Error, ui::mbOK);
        return;
    }

    // Every file first, in the user's own folder, each read and removed at once.
    const QString pasta = PastaTemporariaPropria();
    notificacao_acerto::Notificacao n;
    n.idProcesso = modelo ? modelo->idProcesso : 0;
    n.codigoEmpresa = Q_Parametros->isEmpty() ? 0 : Q_Parametros->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId();
    n.texto = std::get<notificacao_acerto::Composta>(composta);
    QStringList escritos;
    // Removes whatever is still on disk on every way out, including an exception. Files already
    // taken by LeERemove are gone by then, and removing a missing file does no harm.
    auto limpa = qScopeGuard([&escritos] {
        for (const QString &f : escritos)
            QFile::remove(f);
    });
    const QString nomeAcerto = QStringLiteral("ACERTO_OC") + QString::number(vORDEM_COMPRA) + QStringLiteral(".PDF");
    {
        const QString arquivo = Caminho(pasta, nomeAcerto);
        // Registered before printing, so that a file left half-written by a failed print is
        // removed too.
        escritos << arquivo;
        relatorio->device = DeviceType::PdfFile;
        relatorio->outputFileName = arquivo;
        relatorio->showPrintDialog = false;
        relatorio->print();
        n.anexos.push_back({nomeAcerto, LeERemove(arquivo)});
    }
    if (chkRomaneioDoAbate->isChecked()) {
        // Cleared so that the test below reflects this sending and not a PDF name left by an
        // earlier one in the same window.
        nomeArquivoRomaneio.clear();
        const QList<platform::Id> lotes = LotesDoEmail();
        // Uses the same lot list as the loop below, which keeps the generated files and the
        // attachments in step.
        GeraRomaneiosAcerto(lotes, pasta);
        if (!nomeArquivoRomaneio.isEmpty()) {
            const QString arquivo = QDir(pasta).filePath(nomeArquivoRomaneio);
            escritos << arquivo;
            n.anexos.push_back({nomeArquivoRomaneio, LeERemove(arquivo)});
        } else if (!nomeArquivoRomaneioLotes.isEmpty()) {
            for (platform::Id lote : lotes) {
                const QString nome = QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC") + QString::number(vORDEM_COMPRA) +
                                     QStringLiteral("LOTE_") + QString::number(lote) + QStringLiteral(".txt");
                const QString arquivo = QDir(pasta).filePath(nome);
                escritos << arquivo;
                // A lot for which no file was written is skipped; otherwise LeERemove would give
                // an empty attachment.
                if (QFileInfo::exists(arquivo))
                    n.anexos.push_back({nome, LeERemove(arquivo)});
            }
        }
    }

    // The notification and all its attachments, or nothing.
    try {
        platform::db::Transaction t(BaseDados());
        notificacao_acerto::Enfileira(BaseDados(), n);
        t.commit();
    } catch (const platform::DatabaseError &e) {
        ui::messageDlg(QString(kErroNotificacao) + e.message(), ui::MsgType::Error, ui::mbOK);
    }
}

// Opens the window for selected lots: filter 1 makes the reports and slips follow the lot
// selection. The fields are filled before showModal because FormShow looks up the advance by
// order.
void AbreRelatorioAcertoLotes(QWidget *dono, platform::Id idOrdemCompra, bool reciboUnico,
                              const FunruralDetalheAberto &funrural)
{
    auto janela = ui::make<TF_OrdemCompraDetalheRelAdiantamento>(dono);
    F_OrdemCompraDetalheRelAdiantamento = janela.get();
    // Runs before janela is destroyed, since it was declared later, so the global pointer never
    // refers to a deleted window.
    auto solta = qScopeGuard([] { F_OrdemCompraDetalheRelAdiantamento = nullptr; });
    janela->vORDEM_COMPRA = idOrdemCompra;
    janela->vFILTRA_LOTE_ABATE = 1;
    janela->vIMPRIME_RECIBO_UNICO = reciboUnico ? 1 : 0;
    janela->funruralDetalhe = funrural;
    janela->showModal();
}

// Opens the window for e-mailing a whole order: filter 0 takes every lot of the order and the
// single receipt is off. PreparaEnvioFaturamento must come before showModal, which doesn't return
// until the window closes.
void AbreRelatorioAcertoEmail(QWidget *dono, platform::Id idOrdemCompra, int codigoEmpresa,
                              const FunruralDetalheAberto &funrural)
{
    auto janela = ui::make<TF_OrdemCompraDetalheRelAdiantamento>(dono);
    F_OrdemCompraDetalheRelAdiantamento = janela.get();
    auto solta = qScopeGuard([] { F_OrdemCompraDetalheRelAdiantamento = nullptr; });
    janela->vFILTRA_LOTE_ABATE = 0;
    janela->vINFORMA_ADTO = 0;
    janela->vIMPRIME_RECIBO_UNICO = 0;
    janela->vORDEM_COMPRA = idOrdemCompra;
    janela->VCOD_EMPRESA = codigoEmpresa;
    janela->funruralDetalhe = funrural;
    janela->PreparaEnvioFaturamento();
    janela->showModal();
}
