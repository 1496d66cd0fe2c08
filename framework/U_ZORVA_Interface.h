#pragma once
// Routines of U_ZORVA around the user interface and the desktop: switching the controls of a
// container between editable and read-only, laying a toolbar out by tag order, the workstation's
// name, the grid export to a spreadsheet file, opening and printing files through the desktop,
// and merging PDF files.
//
// Each platform control stands for several kinds of control the routines tell apart: DBEdit for
// the data-aware edit box, DBMemo for the data-aware memos, DBDateEdit for the date edits,
// DBNumericEdit for the calculator edits, DBRadioGroup for the radio groups (a bound one is the
// data-aware radio group), DBCheckBox for the check boxes, DBGrid for the grid; QLineEdit and
// QPlainTextEdit/QTextEdit are the plain edit box and memo. A widget's tag is its "Tag"
// property (0 when it has none).
#include "ui/LayoutBuilder.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QLabel;
class QWidget;

namespace platform::controls {
class DBEdit;
class DBGrid;
class SpeedButton;
class ToolBar;
} // namespace platform::controls
namespace platform::db {
class DataSource;
}

void HabilitaControles(QWidget *container, bool enable);
void HabilitaCampos(QWidget *container, int flag);
void HabilitaCampo(QWidget *control, int flag);
void HabilitaCampoLogico(QWidget *control, bool enable);
// Gives the focus to a control that may lie on a page of a tab widget: walking from the
// outermost container of its window inwards, each page on the way becomes its tab widget's
// current page and each control on the way that can take the focus is focused, so that the
// control itself ends focused. Nothing changes when the control cannot take the focus (hidden
// other than by a page, disabled, or on a hidden or disabled window).
void FocaControle(QWidget *control);

namespace platform::db {
class Field;
}
// The description of an NF-e payment means: with means 99 ("Outros") it must be given, at least
// two characters long and other than "OUTROS"/"OUTRAS" (a warning and the silent abort refuse
// it); any other means drops it.
void VerificaDescricaoMeioPagamento(const QString &meio, platform::db::Field &descricao);

// A code field of a record window: its caption, the code edit, the search button and the
// looked-up name beside them.
struct CampoCodigo {
    QLabel *Label = nullptr;
    platform::controls::DBEdit *Codigo = nullptr;
    platform::controls::SpeedButton *Busca = nullptr;
    platform::controls::DBEdit *Nome = nullptr;
};
// The row of a code field, its components named Label_<nome>, DBEdit_<nome>, SpeedButton_<nome>
// and DBEdit_Nome<nome>, the code and the name bound to their columns of `ds`; the name is
// read-only, looks it (kCorMenu) and takes no focus.
platform::ui::layout::Item LinhaCampoCodigo(CampoCodigo &c, const char *nome, const QString &rotulo,
                                            platform::db::DataSource *ds, const char *campo, const char *campoNome,
                                            int larguraRotulo = 120);
// Wires a code field: its search button, F3 in the code edit (when `f3SoHabilitado`, only while
// the button is enabled) running the button's search, and the check when the edit is left.
void LigaCampoCodigo(CampoCodigo &c, std::function<void(QObject *)> busca, std::function<void(QObject *)> saida,
                     bool f3SoHabilitado);

// Background colours of edits: editable (window), read-only (menu), disabled (button face).
inline constexpr QRgb kCorJanela = 0xffffffff;
inline constexpr QRgb kCorMenu = 0xfff0f0f0;
inline constexpr QRgb kCorBotao = 0xfff0f0f0;
void PintaFundo(QWidget *w, QRgb cor);
// Enables or disables the widgets (null ones are passed over), painting the edits among them
// white when enabled and `corDesligado` when not.
void HabilitaEPinta(std::initializer_list<QWidget *> ws, bool on, QRgb corDesligado = kCorMenu);

int TagDe(const QWidget *widget);
void DefineTag(QWidget *widget, int tag);
void OrdenaBotoesToolBar(platform::controls::ToolBar *toolbar);

QString NomeEstacao();

// Asks for the file (save dialog "Exportar dados do grid"); empty when cancelled or when an
// existing file is not to be replaced.
QString ObtemArquivoExportacao();
// Every row of the grid's dataset in the grid's visible columns, to ".xls" or ".xlsx".
void ExportaGridExcel(platform::controls::DBGrid *grid);

// Open and print a file with the desktop's program for it, through the UI seam (tests read which
// file was opened or printed); false when the file does not exist or the desktop cannot.
bool AbreArquivo(const QString &arquivo);
bool ImprimeArquivo(const QString &arquivo);

// The user's own folder inside the temporary folder: a real folder (not a link) that belongs to
// the user and that no one else may enter; a fresh one when that name is taken by anything else.
QString PastaTemporariaPropria();

// Merges the PDF files in list order into the file `nome` of the user's temporary folder and
// returns its path. Only the file name part of `nome` is used.
QString MesclaPDF(const QStringList &arquivos, const QString &nome);

// Windows-only routines: the desktop here has no elevation, no COM servers to register and no
// shell folders of that kind. They report that they cannot do it and callers go on.
bool ExecutaComoAdministrador(const QString &programa, const QString &parametros); // false
void RegistraDLL(const QString &dll, bool registrar, bool mostraMensagem);
QString PastaEspecial(int folderId); // empty
QString PastaDadosComuns();          // empty
// Nothing to install: PDF merging needs no outside component here.
void InstalaComponentePDF(bool mostraMensagem);
bool DLLCarregavel(const QString &caminho);

// What a command whose window is not part of this version shows ("Função ainda não disponível.").
void FuncaoIndisponivel();

// The current company's logo; a null image when there is none or anything fails.
QImage LogotipoEmpresa();
