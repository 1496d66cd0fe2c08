/*
 * Edits one attachment row of the payable title held by the detail form, and writes a stored
 * attachment to disk to open it. Choosing a file puts its bare name in the row and keeps the full
 * path in arquivoAnexado; the bytes are read later, when the commit handler set in FormCreate
 * runs. That path is the link between the two steps, so it has to be cleared whenever the dialog
 * turns to another row. The dialog takes its data source from the detail form, which must exist
 * first for the edits to be bound.
 */
#include "U_Titulo_Pagar_Detalhe_Anexos.h"

#include "AnexoTituloPagar.h"
#include "U_PesquisaBase.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/ToolBar.h"
#include "core/DocumentKind.h"
#include "core/Errors.h"
#include "core/SafeFile.h"
#include "db/Field.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
namespace anexo = anexo_titulo_pagar;
using namespace platform::ui::layout;

TF_Titulo_Pagar_Detalhe_Anexos *F_Titulo_Pagar_Detalhe_Anexos = nullptr;

namespace {

// Needs a living detail form: the pointer is dereferenced unchecked, whereas the constructor
// accepts a null one and leaves the edits unbound.
Query &anexos()
{
    return *F_Titulo_Pagar_Detalhe->Q_TituloPagarAnexos;
}

} // namespace

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(QWidget *AOwner)
    : TF_DetailGrid5(AOwner, QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos"))
{
    setCaption(QStringLiteral("Título Pagar Detalhe Anexos"));
    platform::db::DataSource *ds = F_Titulo_Pagar_Detalhe ? F_Titulo_Pagar_Detalhe->DS_TituloPagarAnexos : nullptr;
    // The inner lambda is generic, so the same binder serves both the line edit and the memo. The
    // field name is kept as a bare pointer, so pass string literals.
    auto liga = [ds](const char *campo) {
        return [ds, campo](auto *w) {
            if (ds)
                w->bind(ds, QString::fromLatin1(campo));
        };
    };
    Column{margins(8, 8, 8, 8), spacing(4),
           Row{make<QLabel>(QStringLiteral("Label1"), text(QStringLiteral("Arquivo")), fixedWidth(70)),
               grow(make(edtArquivo, "edtArquivo", liga("NOME_ARQUIVO"))),
               make(B_Anexo, "B_Anexo", glyph(QStyle::SP_DirOpenIcon), fixedWidth(24),
                    tooltip(QStringLiteral("Escolhe o arquivo")))},
           Row{make<QLabel>(QStringLiteral("Label2"), text(QStringLiteral("Descrição")), fixedWidth(70),
                            [](QLabel *l) { l->setAlignment(Qt::AlignLeft | Qt::AlignTop); }),
               grow(make(edtDescricao, "edtDescricao", liga("DESCRICAO")))}}
        .attachTo(ClientArea);
    // The name comes only from the file chosen.
    edtArquivo->setReadOnly(true);
    PintaFundo(edtArquivo, kCorMenu);
    edtDescricao->setMaxLength(250);
    edtDescricao->setMinimumHeight(80);
    defineTamanhoCliente(560, 170);

    B_Anexo->onClick = [this](QObject *s) { B_AnexoClick(s); };
    AoPressionarTecla(edtArquivo, [this](int &key) {
        // The key comes by reference and is zeroed before the click, so code that reads it after
        // this handler no longer sees F3.
        if (key == Qt::Key_F3) {
            key = 0;
            B_Anexo->performClick();
        }
    });
}

TF_Titulo_Pagar_Detalhe_Anexos::~TF_Titulo_Pagar_Detalhe_Anexos()
{
    if (F_Titulo_Pagar_Detalhe_Anexos == this)
        F_Titulo_Pagar_Detalhe_Anexos = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormCreate(QObject *Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    // A deletion has no bytes to store, so just inserts and changes go on to the chosen file.
    OnCommit = [this](bool excluindo) {
        if (!excluindo)
            GravaArquivoEscolhido();
    };
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(QObject *Sender)
{
    // A path left from an earlier showing that was not saved would otherwise be stored with the
    // row shown now.
    arquivoAnexado.clear();
    FirstTabField = edtArquivo;
    TF_DetailGrid5::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick(QObject *Sender)
{
    FocaControle(edtArquivo);
    TF_DetailGrid5::B_NovoClick(Sender);
    // Cleared after the base call: if that call throws, the file chosen for the current row is
    // still remembered.
    arquivoAnexado.clear();
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick(QObject *)
{
    const QString escolhido = ui::seam().openFileName(QStringLiteral("Anexar arquivo"), {}, QStringLiteral("*.*"));
    if (escolhido.isEmpty())
        return;
    // A file over the limit is refused before anything is taken from it.
    const qint64 limite = anexo::LimiteBytes(BaseDados());
    // A file of exactly the limit passes. The message divides in whole megabytes, so a limit of
    // 5767168 bytes (5.5 MB) is shown as 5. The lines below rely on ui::refuse not returning.
    if (QFileInfo(escolhido).size() > limite)
        ui::refuse(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo \"%1\" passa do limite de %2 MB para anexos. "
                                  "Por favor verifique.")
                       .arg(QFileInfo(escolhido).fileName())
                       .arg(limite / (1024 * 1024)),
                   ui::MsgType::Error);
    arquivoAnexado = escolhido;
    Query &a = anexos();
    // A row already being inserted or edited keeps its state; a browsed one must enter edit before
    // its field is written.
    if (a.state() != DatasetState::Insert && a.state() != DatasetState::Edit)
        a.edit();
    a.fieldByName(QStringLiteral("NOME_ARQUIVO")).setValue(anexo::NomeSemPasta(escolhido));
    FocaControle(edtDescricao);
}

void TF_Titulo_Pagar_Detalhe_Anexos::GravaArquivoEscolhido()
{
    // With no new file, a save that changes just the description leaves the stored bytes alone.
    if (arquivoAnexado.isEmpty())
        return;
    // The limit is applied again because the file may have changed on disk since it was chosen.
    const auto lido = anexo::LeArquivo(arquivoAnexado, anexo::LimiteBytes(BaseDados()));
    if (const auto *recusa = std::get_if<anexo::Recusa>(&lido))
        throw platform::Exception(recusa->mensagem);
    // The bytes are stored under the key of the current row, so the dataset must still stand on
    // the row being saved.
    anexo::GravaArquivo(BaseDados(), anexos().fieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).asId(),
                        std::get<QByteArray>(lido));
    // Reached after a successful write; a failure keeps the path, so saving again retries the same
    // file.
    arquivoAnexado.clear();
}

void AbreArquivoAnexo(const QString &nomeGravado, const QByteArray &bytes)
{
    const QString caminho = QDir(PastaTemporariaPropria()).filePath(anexo::NomeSeguro(nomeGravado));
    // A new file renamed onto the name: a link planted there is replaced, never followed.
    platform::writeFileReplacing(caminho, bytes, 0600);
    // The test takes the name as saved, which NomeSeguro may have changed from the stored one. The
    // file is already on disk here, so the warning can tell the user where it is.
    if (platform::isRunnable(QFileInfo(caminho).fileName(), bytes)) {
        ui::messageDlg(QStringLiteral("ATENÇÃO! O anexo \"%1\" é um programa ou script e não foi aberto. O arquivo foi "
                                      "salvo em %2.")
                           .arg(QFileInfo(caminho).fileName(), caminho),
                       ui::MsgType::Warning, ui::mbOK);
        return;
    }
    AbreArquivo(caminho);
}
