// The order's origin (procedência) and the rancher's signature card: the origin's exit rule and
// lookup, the card panel and the opening of the card's file from a folder of the user's own. A
// card is a picture or a PDF: a file of any other kind (a script, a launcher, a page) is neither
// written nor opened.
#include "C_PesquisaGlobal5.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/Navigation.h"
#include "controls/ToolBar.h"
#include "core/DocumentKind.h"
#include "core/Errors.h"
#include "core/SafeFile.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The unit's statements.
constexpr platform::TextConstant kDBEdtProcedenciaExit =
    uR"SQL(SELECT /*PRG# 3362*/ id_destino_abate, descricao, coalesce(rastreado, 0) AS rastreado,
       coalesce(exige_conferencia_assinatura, 0) AS exige_conferencia_assinatura
  FROM zorva_pec.destino_abate
 WHERE sigla = :SIGLA
   AND tipo_destino = 'P'
   AND coalesce(ativo, 1) = 1)SQL";
} // namespace

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

// Uses the same conditions as the exit rule's query (type P and active, with a null "ativo"
// counting as active), so a code picked in the lookup is one that DBEdt_ProcedenciaExit also
// accepts. Change the two together.
QString TF_OrdemCompraDetalhe::SqlPesquisaProcedencia()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ d.sigla AS "Sigla", d.descricao AS "Descrição"
  FROM zorva_pec.destino_abate d
 WHERE d.tipo_destino = 'P'
   AND coalesce(d.ativo, 1) = 1)SQL");
}

// Wires the origin field and creates the card button. It has to run before
// VerificaCartaoAssinatura, which uses that button and relies on the panel's background setting
// made here.
void TF_OrdemCompraDetalhe::LigaProcedencia()
{
    b_destino_abate->onClick = [this](QObject *) {
        PesquisaCabecalho(DBEdt_Procedencia, SqlPesquisaProcedencia(), "SIGLA");
    };
    DBEdt_Procedencia->onExit = [this](QObject *s) { DBEdt_ProcedenciaExit(s); };
    // F3 goes through the button's click, so key and mouse share one lookup. Setting the key to 0
    // marks it as handled, so it is not processed further.
    AoPressionarTecla(DBEdt_Procedencia, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            b_destino_abate->performClick();
        }
    });
    bVisualizarCartaoAssinatura =
        ToolBar1->addButton(QStringLiteral("&Cartão Assinatura"), QStringLiteral("bVisualizarCartaoAssinatura"),
                            QStringLiteral("Visualizar Cartão de Assinatura"));
    bVisualizarCartaoAssinatura->setGlyph(QStyle::SP_FileIcon);
    // Button and panel start hidden; VerificaCartaoAssinatura decides when each one appears.
    bVisualizarCartaoAssinatura->setVisible(false);
    bVisualizarCartaoAssinatura->onClick = [this](QObject *) { AbreCartaoAssinatura(); };
    // A plain Qt widget paints its palette's Window colour only with this flag on; without it the
    // red or green set by VerificaCartaoAssinatura would not show.
    pnlCartaoAssinatura->setAutoFillBackground(true);
    pnlCartaoAssinatura->setVisible(false);
}

// Turns the typed code into the origin's fields on the order. A blank code clears them, an unknown
// or inactive one warns and empties the code, and a match copies id, description, traceability and
// the card requirement from the origin.
void TF_OrdemCompraDetalhe::DBEdt_ProcedenciaExit(QObject *)
{
    Query &o = Ordem();
    // The branches below write to the order's fields, so the record has to be in an edit state
    // first.
    if (!OrdemEmEdicao())
        o.edit();
    auto campo = [&o](const char *n) -> platform::db::Field & { return o.fieldByName(QString::fromUtf8(n)); };
    const QString sigla = campo("SIGLA").asString().trimmed();
    // The code is trimmed, so one made only of spaces counts as blank. RASTREADO is not in this
    // list and keeps its value.
    if (sigla.isEmpty()) {
        for (const char *c : {"ID_DESTINO_ABATE", "SIGLA", "DESCRICAO_DESTINO_ABATE", "EXIGE_CONFERENCIA_ASSINATURA"})
            campo(c).setValue(QVariant());
    } else {
        Query q(this);
        q.setSql(kDBEdtProcedenciaExit);
        q.paramByName(QStringLiteral("SIGLA")).setValue(sigla);
        q.open();
        if (q.isEmpty()) {
            campo("DESCRICAO_DESTINO_ABATE").setValue(QVariant());
            ui::messageDlg(QStringLiteral("Sigla não cadastrada ou inativa!!"), ui::MsgType::Warning, ui::mbOK);
            if (PodeReceberFoco(DBEdt_Procedencia))
                DBEdt_Procedencia->setFocus();
            campo("SIGLA").setValue(QVariant());
            campo("EXIGE_CONFERENCIA_ASSINATURA").setValue(0);
        } else {
            // A match overwrites the order's RASTREADO with the origin's own setting; the query
            // turns a null there into 0.
            campo("RASTREADO").setValue(q.fieldByName(QStringLiteral("RASTREADO")).value());
            campo("DESCRICAO_DESTINO_ABATE").setValue(q.fieldByName(QStringLiteral("DESCRICAO")).value());
            campo("ID_DESTINO_ABATE").setValue(q.fieldByName(QStringLiteral("ID_DESTINO_ABATE")).value());
            campo("EXIGE_CONFERENCIA_ASSINATURA")
                .setValue(q.fieldByName(QStringLiteral("EXIGE_CONFERENCIA_ASSINATURA")).value());
        }
    }
    // Each branch above sets EXIGE_CONFERENCIA_ASSINATURA, so panel and button are worked out
    // again whatever the outcome.
    VerificaCartaoAssinatura();
}

// Returns at most one row: the rancher's card with the latest inclusion date.
// VerificaCartaoAssinatura and AbreCartaoAssinatura both use it, so the card described on the
// panel and the file that gets opened are chosen by the same rule.
QString TF_OrdemCompraDetalhe::SqlCartaoAssinatura()
{
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3362*/ a.data_vigencia, a.cartao_assinatura_nome, a.cartao_assinatura_arquivo
  FROM zorva_pec.pecuarista_assinatura a
  JOIN zorva_pec.pecuarista p ON p.id_entidade = a.id_pecuarista
 WHERE p.id_entidade = :ID_PECUARISTA
 ORDER BY a.data_inclusao DESC
 LIMIT 1)SQL");
}

// Shows the panel only when the origin demands a signature check, then looks up the rancher's
// newest card. No card or an ended one gives a red panel; a card with a null DATA_VIGENCIA gives a
// green panel and the button that opens it.
void TF_OrdemCompraDetalhe::VerificaCartaoAssinatura()
{
    Query &o = Ordem();
    // Hidden first, so the early return and both red outcomes leave no button behind from an
    // earlier origin or rancher.
    bVisualizarCartaoAssinatura->setVisible(false);
    const bool exige = o.fieldByName(QStringLiteral("EXIGE_CONFERENCIA_ASSINATURA")).asInteger() == 1;
    pnlCartaoAssinatura->setVisible(exige);
    const QVariant pecuarista = o.fieldByName(QStringLiteral("ID_PECUARISTA")).value();
    if (!exige || pecuarista.isNull())
        return;
    Query q(this);
    q.setSql(SqlCartaoAssinatura());
    q.paramByName(QStringLiteral("ID_PECUARISTA")).setValue(pecuarista);
    q.open();
    QPalette paleta = pnlCartaoAssinatura->palette();
    if (q.isEmpty()) {
        paleta.setColor(QPalette::Window, Qt::red);
        lblCartaoAssinatura->setText(QStringLiteral("Cartão de Assinatura não Anexado no Cadastro de Pecuarista"));
    } else if (!q.fieldByName(QStringLiteral("DATA_VIGENCIA")).isNull()) {
        paleta.setColor(QPalette::Window, Qt::red);
        lblCartaoAssinatura->setText(
            QStringLiteral("Cartão de Assinatura Expirado em ") +
            q.fieldByName(QStringLiteral("DATA_VIGENCIA")).asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        paleta.setColor(QPalette::Window, QColor(0, 185, 0));
        lblCartaoAssinatura->setText(QStringLiteral("Cartão de Assinatura Anexado"));
        // Puts the button just before B_Sair, so the exit button stays after it on the bar.
        ToolBar1->insertItem(ToolBar1->indexOf(B_Sair), bVisualizarCartaoAssinatura);
        // Its caption is longer than the bar's buttons are wide.
        bVisualizarCartaoAssinatura->setFixedWidth(
            qMax(bVisualizarCartaoAssinatura->width(), bVisualizarCartaoAssinatura->sizeHint().width()));
        bVisualizarCartaoAssinatura->setVisible(true);
    }
    // The palette is a copy, so the colours chosen above take effect only once it is set back on
    // the panel.
    pnlCartaoAssinatura->setPalette(paleta);
}

// Only works out the path; AbreCartaoAssinatura creates the folder. The branch under the home
// directory covers the case where Qt reports no writable location and returns an empty string.
QString TF_OrdemCompraDetalhe::PastaCartaoAssinatura()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share/zorva");
    return QDir(base).filePath(QStringLiteral("MORLENTA"));
}

// Builds the target path from the name stored with the card. For example, "C:\cartoes\ficha.pdf"
// becomes "C:/cartoes/ficha.pdf", of which only "ficha.pdf" is kept.
QString TF_OrdemCompraDetalhe::CaminhoCartaoAssinatura(const QString &nomeGravado)
{
    // Only the file-name part of the stored name: no folder, drive letter or ".." leads outside.
    QString nome = nomeGravado;
    // Backslashes are turned into slashes first so that the single cut below handles both Windows
    // and Unix paths. Section -1 is the text after the last slash, or the whole name when there is
    // none.
    nome.replace(u'\\', u'/');
    nome = nome.section(u'/', -1);
    // Covers a drive letter without a slash, which the cut leaves in place: "C:foto.png" becomes
    // "Cfoto.png".
    nome.remove(u':');
    nome = nome.trimmed();
    // A name ending in a slash, such as "cartoes/", leaves nothing after the cut. That case and
    // the two directory names get a fixed file name, so the path points to a file and not to a
    // folder.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        nome = QStringLiteral("cartao_assinatura");
    return QDir(PastaCartaoAssinatura()).filePath(nome);
}

// Reads the card again from the database, checks its kind, writes it to the card folder and opens
// it from there. A missing card only brings up a message; every later failure is raised as an
// exception with a common opening text.
void TF_OrdemCompraDetalhe::AbreCartaoAssinatura()
{
    Query q(this);
    q.setSql(SqlCartaoAssinatura());
    q.paramByName(QStringLiteral("ID_PECUARISTA"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_PECUARISTA")).value());
    q.open();
    // No row and a row with a blank name both end in the same "not attached" message.
    const QString nome = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("CARTAO_ASSINATURA_NOME")).asString();
    if (nome.trimmed().isEmpty()) {
        ui::messageDlg(QStringLiteral("Cartão de Assinatura não Anexado! Verifique."), ui::MsgType::Information,
                       ui::mbOK);
        return;
    }
    // This helper throws, so nothing after a call to it runs. The checks below depend on that and
    // have no return of their own.
    auto falha = [](const QString &motivo) {
        throw platform::Exception(QStringLiteral("Erro ao Carregar o Cartão de Assinatura!") + motivo);
    };
    const QString pasta = PastaCartaoAssinatura();
    // mkpath also succeeds when the folder already exists. The permissions are set each time,
    // leaving read, write and entry to the owner only.
    if (!QDir().mkpath(pasta) || !QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        falha(QStringLiteral(" Não foi possível criar a pasta ") + pasta);
    const QString caminho = CaminhoCartaoAssinatura(nome);
    const QByteArray conteudo = q.fieldByName(QStringLiteral("CARTAO_ASSINATURA_ARQUIVO")).value().toByteArray();
    // Tested before the write, so a rejected file does not reach the disk. Both the file name and
    // the content bytes take part in the check.
    if (!platform::isPictureOrPdf(QFileInfo(caminho).fileName(), conteudo))
        falha(QStringLiteral(" O arquivo \"%1\" não é uma imagem nem um documento PDF e não foi aberto.")
                  .arg(QFileInfo(caminho).fileName()));
    try {
        // Mode 0600 gives read and write to the owner only. A platform exception from the write is
        // raised again through falha, so the user sees the same opening text followed by the
        // cause.
        platform::writeFileReplacing(caminho, conteudo, 0600);
    } catch (const platform::Exception &e) {
        falha(QLatin1Char(' ') + e.message());
    }
    if (!AbreArquivo(caminho))
        falha(QStringLiteral(" Não foi possível abrir ") + caminho);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlPesquisaProcedencia", &TF_OrdemCompraDetalhe::SqlPesquisaProcedencia},
               {"kDBEdtProcedenciaExit", kDBEdtProcedenciaExit},
               {"SqlCartaoAssinatura", &TF_OrdemCompraDetalhe::SqlCartaoAssinatura});
