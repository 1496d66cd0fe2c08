#include "ui/UiSeam.h"

#include "core/DateTime.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QUrl>

namespace platform::ui {

namespace {
UiSeam *g_installed = nullptr;

QMessageBox::Icon iconOf(MsgType t)
{
    switch (t) {
    case MsgType::Warning: return QMessageBox::Warning;
    case MsgType::Error: return QMessageBox::Critical;
    case MsgType::Information: return QMessageBox::Information;
    case MsgType::Confirmation: return QMessageBox::Question;
    case MsgType::Custom: break;
    }
    return QMessageBox::NoIcon;
}

QString captionOf(MsgType t)
{
    switch (t) {
    case MsgType::Warning: return QStringLiteral("Aviso");
    case MsgType::Error: return QStringLiteral("Erro");
    case MsgType::Information: return QStringLiteral("Informação");
    case MsgType::Confirmation: return QStringLiteral("Confirmação");
    case MsgType::Custom: break;
    }
    // What the ERP's program would title with its own name: the clerk reads a word of the system.
    return QStringLiteral("Informação");
}

struct ButtonDef {
    int bit;
    const char *text;
    int result;
};
const ButtonDef kButtons[] = {
    {mbYes, "&Sim", mrYes},
    {mbNo, "&Não", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancelar", mrCancel},
    {mbAbort, "&Abortar", mrAbort},
    {mbRetry, "&Repetir", mrRetry},
    {mbIgnore, "&Ignorar", mrIgnore},
    {mbAll, "&Todos", mrAll},
    {mbNoToAll, "N&ão para todos", mrNoToAll},
    {mbYesToAll, "Sim para t&odos", mrYesToAll},
};

int runBox(const QString &text, const QString &caption, QMessageBox::Icon icon, MsgButtons buttons, int defaultBit)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPair<QAbstractButton *, int>> map;
    for (const ButtonDef &b : kButtons)
        if (buttons & b.bit) {
            QPushButton *pb = box.addButton(QString::fromUtf8(b.text), QMessageBox::ActionRole);
            map << qMakePair(static_cast<QAbstractButton *>(pb), b.result);
            if (b.bit == defaultBit)
                box.setDefaultButton(pb);
        }
    box.exec();
    for (const auto &m : map)
        if (box.clickedButton() == m.first)
            return m.second;
    return (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : mrOk;
}
// The progress window of the run in course (none between runs).
QPointer<QProgressDialog> &progressWindow()
{
    static QPointer<QProgressDialog> window;
    return window;
}
} // namespace

UiSeam &seam()
{
    static DesktopUi desktop;
    return g_installed ? *g_installed : desktop;
}

void setSeam(UiSeam *s)
{
    g_installed = s;
}

int DesktopUi::messageDlg(const QString &text, MsgType type, MsgButtons buttons)
{
    return runBox(text, captionOf(type), iconOf(type), buttons, 0);
}

int DesktopUi::messageBox(const QString &text, const QString &caption, int flags)
{
    static const MsgButtons sets[] = {mbOK,          mbOKCancel, mbAbort | mbRetry | mbIgnore,
                                      mbYesNoCancel, mbYesNo,    mbRetry | mbCancel};
    const int set = flags & 0xF;
    const MsgButtons buttons = set < 6 ? sets[set] : mbOK;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & 0xF0) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    int defaultBit = 0;
    if (flags & MB_DEFBUTTON2) {
        int seen = 0;
        for (const ButtonDef &b : kButtons)
            if ((buttons & b.bit) && ++seen == 2)
                defaultBit = b.bit;
    }
    return runBox(text, caption, icon, buttons, defaultBit);
}

void DesktopUi::showMessage(const QString &text)
{
    runBox(text, captionOf(MsgType::Custom), QMessageBox::NoIcon, mbOK, mbOK);
}

int DesktopUi::execModal(QDialog &window)
{
    // A modal window opens above the window it is opened from, owned by it, and gives the focus
    // back to it. A window owned by another one (a shared dialog of the library, kept by its
    // hidden application window) is lent to that window for its showing.
    QPointer<QDialog> self(&window);
    QPointer<QWidget> from = QApplication::activeWindow();
    QPointer<QWidget> owner = window.parentWidget();
    const bool lend = from && from != &window && (!owner || owner->window() != from);
    if (lend)
        window.setParent(from, window.windowFlags());
    auto giveBack = qScopeGuard([&] {
        if (lend && self)
            self->setParent(owner, self->windowFlags());
        if (from && from->isVisible())
            from->activateWindow();
    });

    // A window that closes during its own show (its show handler, or a timer that fires while
    // it shows) returns at once with its result instead of waiting in a loop nobody ends.
    bool finished = false;
    const auto watch = QObject::connect(&window, &QDialog::finished, [&finished] { finished = true; });
    const bool wasShowModal = window.testAttribute(Qt::WA_ShowModal);
    window.setAttribute(Qt::WA_ShowModal, true);
    window.setResult(0);
    window.show();
    if (!self)
        return mrCancel;
    QObject::disconnect(watch);
    int r = 0;
    if (finished || !window.isVisible()) {
        r = window.result();
        if (window.testAttribute(Qt::WA_DeleteOnClose))
            delete &window;
    } else {
        r = window.exec();
    }
    if (self && !wasShowModal)
        self->setAttribute(Qt::WA_ShowModal, false);
    return r;
}

QString DesktopUi::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString DesktopUi::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString DesktopUi::directory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
}

bool DesktopUi::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    const QString v =
        QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = v;
    return ok;
}

QDateTime DesktopUi::now()
{
    return wallClock(QDateTime::currentDateTime()); // the plant's wall clock, as dates are kept
}

int DesktopUi::random(int bound)
{
    return bound > 0 ? int(QRandomGenerator::global()->bounded(bound)) : 0;
}

void DesktopUi::setClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

bool DesktopUi::openFile(const QString &absolutePath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
    return true;
}

bool DesktopUi::printFile(const QString &absolutePath)
{
    // the print spooler's client takes the file as an argument: no shell reads the name; false
    // when there is no such program
    return QProcess::startDetached(QStringLiteral("lp"), {QStringLiteral("--"), absolutePath});
}

void DesktopUi::progress(int count, int total, const QString &text)
{
    // A small window above the one the clerk works in, with its count and what is being served;
    // the run holds the window's thread, so the window is painted at each step.
    QPointer<QProgressDialog> &janela = progressWindow();
    if (!janela) {
        janela = new QProgressDialog(QApplication::activeWindow());
        janela->setObjectName(QStringLiteral("F_Progresso"));
        janela->setWindowTitle(QStringLiteral("Aguarde"));
        janela->setCancelButton(nullptr);
        janela->setMinimumDuration(0);
        janela->setAutoClose(false);
        janela->setAutoReset(false);
        janela->setWindowModality(Qt::WindowModal);
        janela->setMinimumWidth(420);
        janela->setAttribute(Qt::WA_DeleteOnClose);
    }
    janela->setRange(0, qMax(total, 1));
    janela->setValue(qBound(0, count, qMax(total, 1)));
    janela->setLabelText(QStringLiteral("%1 de %2\n%3").arg(count).arg(total).arg(text));
    janela->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void DesktopUi::endProgress()
{
    if (QPointer<QProgressDialog> &janela = progressWindow())
        janela->close();
}

} // namespace platform::ui
