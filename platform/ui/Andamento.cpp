/*
 * Builds a tool window with a text, a busy bar and a cancel button, which passes a click on to
 * aoCancelar and leaves the window open until termina is called.
 */
#include "ui/Andamento.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace platform::ui {

Andamento::Andamento(QWidget *dono, const QString &texto) : QWidget(dono, Qt::Tool)
{
    setObjectName(QStringLiteral("F_Andamento"));
    setWindowTitle(QStringLiteral("Aguarde"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *coluna = new QVBoxLayout(this);
    Label_Andamento = new QLabel(texto, this);
    Label_Andamento->setObjectName(QStringLiteral("Label_Andamento"));
    Barra_Andamento = new QProgressBar(this);
    Barra_Andamento->setObjectName(QStringLiteral("Barra_Andamento"));
    Barra_Andamento->setRange(0, 0); // how long it takes is not known
    B_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    coluna->addWidget(Label_Andamento);
    coluna->addWidget(Barra_Andamento);
    coluna->addWidget(B_Cancelar, 0, Qt::AlignRight);
    setMinimumWidth(360);
    connect(B_Cancelar, &QPushButton::clicked, this, [this] {
        B_Cancelar->setEnabled(false);
        Label_Andamento->setText(QStringLiteral("Cancelando..."));
        // The callback is moved out before it runs, so it is called at most once, and it can call
        // termina, which clears aoCancelar, without destroying the function being executed.
        if (aoCancelar)
            std::exchange(aoCancelar, nullptr)();
    });
}

void Andamento::termina()
{
    // Dropped first so that a late click finds nothing to call.
    aoCancelar = nullptr;
    close();
}

} // namespace platform::ui
