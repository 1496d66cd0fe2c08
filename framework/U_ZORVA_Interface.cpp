#include "U_ZORVA_Interface.h"

#include "U_ConstrucaoDetalhe.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"

#include <QStackedWidget>
#include <QTabWidget>

#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "export/Spreadsheet.h"
#include "ui/UiSeam.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSysInfo>
#include <QTextEdit>
#include <sys/stat.h>
#include <unistd.h>

#include <typeinfo>

using namespace platform::controls;
using namespace platform::ui;

namespace {

// The background of a read-only field: the system's menu colour.
const QColor kCorSomenteLeitura(240, 240, 240);

bool isDataControl(const QWidget *w)
{
    return dataControlOf(const_cast<QWidget *>(w)) != nullptr;
}

bool isPlainEdit(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) && !isDataControl(w);
}

bool isMemo(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// Controls whose own inner widgets are not controls of the window.
bool isLeafControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractScrollArea *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const DBRadioGroup *>(w) || isDataControl(w);
}

QList<QWidget *> childControls(QWidget *container)
{
    QList<QWidget *> out;
    for (QObject *o : container->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow())
            out << w;
    return out;
}

void setReadOnly(QWidget *w, bool on)
{
    if (DataControl *dc = dataControlOf(w))
        dc->setReadOnly(on);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(on);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->setReadOnly(on);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setReadOnly(on);
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        s->setReadOnly(on);
}

void setBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// The control's class is exactly T (not a class derived from it).
template <typename T>
bool exactly(const QWidget *w)
{
    return typeid(*w) == typeid(T);
}

} // namespace

void HabilitaControles(QWidget *container, bool enable)
{
    if (!container)
        return;
    for (QWidget *child : childControls(container)) {
        if (!isLeafControl(child) && !childControls(child).isEmpty())
            HabilitaControles(child, enable);
        if (isPlainEdit(child) || qobject_cast<DBEdit *>(child)) {
            setReadOnly(child, !enable);
        } else if (isMemo(child) || (qobject_cast<LineEditControl *>(child) && !qobject_cast<DBNumericEdit *>(child)) ||
                   (qobject_cast<QAbstractButton *>(child) && !qobject_cast<QRadioButton *>(child)) ||
                   qobject_cast<DBRadioGroup *>(child) || qobject_cast<QDateTimeEdit *>(child) ||
                   qobject_cast<DBLookupComboBox *>(child) || qobject_cast<DBGrid *>(child)) {
            child->setEnabled(enable);
        }
    }
}

void HabilitaCampos(QWidget *container, int flag)
{
    if (!container)
        return;
    for (QWidget *child : childControls(container)) {
        if (!isLeafControl(child) && childControls(child).size() >= 2) {
            HabilitaCampos(child, flag);
            continue;
        }
        if (qobject_cast<QLineEdit *>(child) || isMemo(child) || qobject_cast<QDateTimeEdit *>(child) ||
            qobject_cast<DBLookupComboBox *>(child) || qobject_cast<DBComboBox *>(child)) {
            HabilitaCampo(child, flag);
        } else if (auto *rg = qobject_cast<DBRadioGroup *>(child); rg && rg->isBound()) {
            if (flag == 0)
                rg->setReadOnly(true);
        } else if ((qobject_cast<QAbstractButton *>(child) && !qobject_cast<QRadioButton *>(child)) ||
                   qobject_cast<DBRadioGroup *>(child)) {
            child->setEnabled(flag == 1);
        }
    }
}

void HabilitaCampo(QWidget *control, int flag)
{
    if (!control)
        return;
    const bool memo = exactly<QPlainTextEdit>(control) || exactly<QTextEdit>(control) || exactly<DBMemo>(control);
    const bool known = memo || exactly<QLineEdit>(control) || exactly<DBEdit>(control) || exactly<QDateEdit>(control) ||
                       exactly<DBDateEdit>(control) || exactly<DBLookupComboBox>(control) ||
                       exactly<DBNumericEdit>(control) || exactly<DBComboBox>(control);
    if (!known)
        return;
    if (flag != 0) {
        control->setEnabled(true);
        setReadOnly(control, false);
        control->setFocusPolicy(Qt::StrongFocus);
        setBackground(control, Qt::white);
    } else {
        setReadOnly(control, true);
        // a memo stays reachable so that its text can still be scrolled
        if (!memo)
            control->setFocusPolicy(Qt::ClickFocus);
        setBackground(control, kCorSomenteLeitura);
    }
}

void HabilitaCampoLogico(QWidget *control, bool enable)
{
    HabilitaCampo(control, enable ? 1 : 0);
}

platform::ui::layout::Item LinhaCampoCodigo(CampoCodigo &c, const char *nome, const QString &rotulo,
                                            platform::db::DataSource *ds, const char *campo, const char *campoNome,
                                            int larguraRotulo)
{
    using namespace platform::ui::layout;
    using construcao_detalhe::Liga;
    const QString n = QString::fromLatin1(nome);
    return Row{noMargins(), make(c.Label, QStringLiteral("Label_") + n, text(rotulo), fixedWidth(larguraRotulo)),
               make(c.Codigo, QStringLiteral("DBEdit_") + n, Liga(ds, campo), fixedWidth(90)),
               make(c.Busca, QStringLiteral("SpeedButton_") + n, text(QStringLiteral("...")), fixedWidth(24)),
               grow(make(c.Nome, QStringLiteral("DBEdit_Nome") + n, Liga(ds, campoNome), readOnly(), [](DBEdit *e) {
                   e->setFocusPolicy(Qt::NoFocus);
                   PintaFundo(e, kCorMenu); // looks read-only
               }))};
}

void PintaFundo(QWidget *w, QRgb cor)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(cor));
    w->setPalette(p);
}

void HabilitaEPinta(std::initializer_list<QWidget *> ws, bool on, QRgb corDesligado)
{
    for (QWidget *w : ws) {
        if (!w)
            continue;
        w->setEnabled(on);
        if (qobject_cast<DBEdit *>(w))
            PintaFundo(w, on ? kCorJanela : corDesligado);
    }
}

void FocaControle(QWidget *control)
{
    if (!control)
        return;
    QWidget *janela = control->window();
    if (!janela || janela == control || !janela->isVisible() || !janela->isEnabled() || !control->isEnabled() ||
        control->focusPolicy() == Qt::NoFocus)
        return;
    // The containers from below the window down to the control.
    QList<QWidget *> caminho;
    for (QWidget *w = control; w && w != janela; w = w->parentWidget())
        caminho.prepend(w);
    // A page of a tab widget: a child of its page stack whose grandparent is the tab widget.
    auto abaDe = [](QWidget *w) -> QTabWidget * {
        QWidget *pilha = w->parentWidget();
        return pilha && qobject_cast<QStackedWidget *>(pilha) ? qobject_cast<QTabWidget *>(pilha->parentWidget())
                                                              : nullptr;
    };
    for (QWidget *w : std::as_const(caminho))
        if (w->isHidden() && !abaDe(w))
            return;
    for (QWidget *w : std::as_const(caminho)) {
        if (QTabWidget *abas = abaDe(w))
            abas->setCurrentWidget(w);
        else if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            w->setFocus(Qt::OtherFocusReason);
    }
}

int TagDe(const QWidget *widget)
{
    return widget ? widget->property("Tag").toInt() : 0;
}

void DefineTag(QWidget *widget, int tag)
{
    if (widget)
        widget->setProperty("Tag", tag);
}

void OrdenaBotoesToolBar(ToolBar *toolbar)
{
    if (!toolbar)
        return;
    const QList<QWidget *> items = toolbar->items();
    const int n = int(items.size());
    QList<QWidget *> ordem;
    for (int t = 0; t < n; ++t) {
        for (QWidget *w : items) {
            if (TagDe(w) != t)
                continue;
            if (w->isVisibleTo(toolbar) && !ordem.contains(w))
                ordem << w;
            break;
        }
    }
    // the buttons found go first, one after the other; the others keep their order after them
    auto *layout = qobject_cast<QBoxLayout *>(toolbar->layout());
    int pos = 0;
    for (QWidget *w : ordem) {
        if (layout)
            layout->removeWidget(w);
        toolbar->insertItem(pos++, w);
    }
    if (layout)
        layout->activate();
}

QString NomeEstacao()
{
    const QString cliente = qEnvironmentVariable("ClientName");
    const QString t = cliente.trimmed();
    if (t.isEmpty() || t == QLatin1String("Console") || t == QLatin1String("MS Sans Serif") || t.size() < 4 ||
        cliente.contains(u'?') || cliente.contains(QChar(0x00FF)))
        return QSysInfo::machineHostName().toUpper();
    return cliente.toUpper();
}

QString ObtemArquivoExportacao()
{
    const QString arquivo = seam().saveFileName(QStringLiteral("Exportar dados do grid"), QString(),
                                                QStringLiteral("Excel XLSX (*.xlsx);;Excel XLS (*.xls)"));
    if (arquivo.isEmpty())
        return {};
    if (QFileInfo::exists(arquivo) &&
        messageDlg(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), MsgType::Confirmation, mbYesNo) != mrYes)
        return {};
    return arquivo;
}

void ExportaGridExcel(DBGrid *grid)
{
    if (!grid)
        return;
    const QString arquivo = ObtemArquivoExportacao();
    if (arquivo.isEmpty())
        return;
    const QString ext = QStringLiteral(".") + QFileInfo(arquivo).suffix().toUpper();
    std::unique_ptr<platform::exports::SpreadsheetWriter> xls;
    if (ext == QLatin1String(".XLS"))
        xls = std::make_unique<platform::exports::XlsWorkbook>(arquivo);
    else if (ext == QLatin1String(".XLSX"))
        xls = std::make_unique<platform::exports::XlsxWorkbook>(arquivo);
    else
        throw platform::Exception(QStringLiteral("Extensão de arquivo não suportada!"));

    const int planilha = xls->addSheet(QString());
    const QList<DBGridColumn *> colunas = grid->visibleColumns();
    QAbstractItemModel *modelo = grid->gridModel();
    for (int c = 0; c < colunas.size(); ++c) {
        const platform::db::Field *f = colunas[c]->field();
        const QString titulo =
            !colunas[c]->title.isEmpty() ? colunas[c]->title : (f ? f->displayLabel() : colunas[c]->fieldName);
        xls->writeText(planilha, 0, c, titulo, true);
        xls->setColumnWidth(planilha, c, qMax(8.43, grid->columnWidth(c) / 7.0));
    }
    platform::db::Dataset *ds = grid->dataset();
    const int linhas = ds && ds->active() ? ds->recordCount() : 0;
    for (int r = 0; r < linhas; ++r) {
        for (int c = 0; c < colunas.size(); ++c) {
            const platform::db::Field *f = colunas[c]->field();
            if (!f)
                continue;
            const QVariant v = ds->valueAt(r, *f);
            if (v.isNull())
                continue;
            switch (f->dataType()) {
            case platform::db::FieldType::Smallint:
            case platform::db::FieldType::Integer:
            case platform::db::FieldType::Largeint:
            case platform::db::FieldType::Float:
            case platform::db::FieldType::BCD: xls->writeNumber(planilha, r + 1, c, v.toDouble()); break;
            case platform::db::FieldType::Date:
            case platform::db::FieldType::DateTime: xls->writeDateTime(planilha, r + 1, c, v.toDateTime()); break;
            default:
                xls->writeText(planilha, r + 1, c,
                               modelo ? modelo->index(r, c).data(Qt::DisplayRole).toString() : v.toString());
                break;
            }
        }
    }
    xls->close();
    messageDlg(QStringLiteral("Exportação do grid concluída."), MsgType::Information, mbOK);
}

bool AbreArquivo(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo))
        return false;
    return platform::ui::seam().openFile(QFileInfo(arquivo).absoluteFilePath());
}

bool ImprimeArquivo(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo))
        return false;
    return platform::ui::seam().printFile(QFileInfo(arquivo).absoluteFilePath());
}

bool ExecutaComoAdministrador(const QString &, const QString &)
{
    // no elevation on this desktop: the program is not started
    return false;
}

void RegistraDLL(const QString &dll, bool, bool)
{
    QLibrary biblioteca(dll);
    if (!biblioteca.load())
        return;
    biblioteca.unload();
    messageDlg(QStringLiteral("Atenção não foi possível registrar a DLL %1").arg(dll) + QStringLiteral("\n") +
                   QStringLiteral("Registro de componentes não disponível neste sistema."),
               MsgType::Error, mbOK);
}

QString PastaEspecial(int)
{
    return {};
}

QString PastaDadosComuns()
{
    return PastaEspecial(0x0023);
}

void InstalaComponentePDF(bool) {}

bool DLLCarregavel(const QString &caminho)
{
    QLibrary biblioteca(caminho);
    const bool ok = biblioteca.load();
    if (ok)
        biblioteca.unload();
    return ok;
}

void VerificaDescricaoMeioPagamento(const QString &meio, platform::db::Field &descricao)
{
    namespace ui = platform::ui;
    if (meio.toInt() != 99) {
        descricao.clear();
        return;
    }
    if (descricao.isNull() || descricao.asString().isEmpty())
        ui::refuse(
            QStringLiteral("Atenção! Quando selecionado o Meio de Pagamento Sefaz igual a 99 - Outros, é "
                           "necessário informar a Descrição do Meio de Pagamento na aba NF-e! Por favor, verifique!"));
    if (descricao.asString().length() < 2)
        ui::refuse(
            QStringLiteral("Atenção! A Descrição do Meio de Pagamento deverá ter no mínimo 2 posições e deverá ser "
                           "diferente de \"OUTROS\"! Por favor, verifique!"));
    const QString maiuscula = descricao.asString().toUpper();
    if (maiuscula == QLatin1String("OUTROS") || maiuscula == QLatin1String("OUTRAS"))
        ui::refuse(QStringLiteral("Atenção! A Descrição do Meio de Pagamento deverá ser diferente de \"OUTROS\"! Por "
                                  "favor, verifique!"));
}

// The user's own folder inside the temporary folder: a real folder (not a link) that belongs to
// the user and that no one else may enter, so no one else can plant a link in it; a fresh one
// when that name is taken by anything else.
QString PastaTemporariaPropria()
{
    const QString pasta = QDir(QDir::tempPath()).filePath(QStringLiteral("zorva-%1").arg(geteuid()));
    const QByteArray caminho = QFile::encodeName(pasta);
    mkdir(caminho.constData(), 0700);
    struct stat st {};
    if (lstat(caminho.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 077) == 0)
        return pasta;
    QByteArray modelo = QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("zorva-XXXXXX")));
    if (!mkdtemp(modelo.data()))
        throw platform::Exception(
            QStringLiteral("Não foi possível criar uma pasta temporária em %1").arg(QDir::tempPath()));
    return QFile::decodeName(modelo);
}

void LigaCampoCodigo(CampoCodigo &c, std::function<void(QObject *)> busca, std::function<void(QObject *)> saida,
                     bool f3SoHabilitado)
{
    c.Busca->onClick = std::move(busca);
    c.Codigo->onExit = std::move(saida);
    platform::controls::SpeedButton *botao = c.Busca;
    AoPressionarTecla(c.Codigo, [botao, f3SoHabilitado](int &key) {
        if (key != Qt::Key_F3 || (f3SoHabilitado && !botao->isEnabled()))
            return;
        key = 0;
        botao->performClick();
    });
}

void FuncaoIndisponivel()
{
    messageDlg(QStringLiteral("Função ainda não disponível."), MsgType::Information, mbOK);
}

namespace {
constexpr platform::TextConstant kLogotipo = u"SELECT LOGOTIPO FROM ZORVA_FIS.EMPRESA\n"
                                             u" WHERE CODIGO_EMPRESA = ZORVA.PKG_ZORVA__GET_EMPRESA()";
} // namespace

ZORVA_SQL_UNIT({"kLogotipo", kLogotipo});

QImage LogotipoEmpresa()
{
    try {
        const QByteArray bytes = platform::db::selectValue(BaseDados(), kLogotipo).toByteArray();
        if (bytes.isEmpty())
            return {};
        QImage img;
        img.loadFromData(bytes);
        return img;
    } catch (...) {
        return {};
    }
}
