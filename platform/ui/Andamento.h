#pragma once
// What runs in the background for a window (a mail being sent, a print job being spooled): a
// small window of its own over it, not modal, with a moving bar, its text and "Cancelar". The
// window it belongs to stays usable meanwhile. It is made for one job and closes itself when
// the job ends (`termina`); "Cancelar" runs `aoCancelar` once and says that the job is stopping.
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace platform::ui {

class Andamento : public QWidget {
    Q_OBJECT
public:
    Andamento(QWidget *dono, const QString &texto);

    std::function<void()> aoCancelar;
    // The job ended: the window closes and frees itself.
    void termina();

    QLabel *Label_Andamento = nullptr;
    QProgressBar *Barra_Andamento = nullptr;
    QPushButton *B_Cancelar = nullptr;
};

} // namespace platform::ui
