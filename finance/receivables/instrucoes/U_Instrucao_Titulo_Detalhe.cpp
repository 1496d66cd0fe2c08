/*
 * Edits one pending instruction row through data-bound controls and lets the user leave with OK
 * only when the complement fits the type reported by the window behind it. Liga has to run before
 * the form is shown: FormShow and B_OKClick reach the dataset through the controls' bindings and
 * skip their writes when there is none. FormShow stamps the date, B_OKClick checks and stores the
 * complement and then sets the modal result. Nothing here posts the row.
 */
#include "U_Instrucao_Titulo_Detalhe.h"

#include "U_Instrucao_Titulo.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/Menu.h"
#include "controls/Navigation.h"
#include "controls/ToolBar.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>
#include <QRegularExpression>

using namespace platform::controls;
namespace ui = platform::ui;

TF_Instrucao_Titulo_Detalhe::TF_Instrucao_Titulo_Detalhe(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_Instrucao_Titulo_Detalhe"))
{
    setCaption(QStringLiteral("Detalhes Instrução"));
    B_OK->setText(QStringLiteral("&OK"));
    B_Cancela->setText(QStringLiteral("&Cancela"));
    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    Column{margins(8, 8, 8, 8),
           Cells{columnStretch(2, 1), legenda(QStringLiteral("Complemento")), make(DBEdit1, "DBEdit1", fixedWidth(220)),
                 empty(), br(), legenda(QStringLiteral("Data")),
                 make(DBDateEdit1, "DBDateEdit1", fixedWidth(110), disabled()), empty()},
           legenda(QStringLiteral("Observação")), grow(make(DBMemo1, "DBMemo1"))}
        .attachTo(ClientArea);
    DBEdit1->setMaxLengthSetting(30);
    DBMemo1->setMaxLength(1024);
    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    OK1 = PopupMenu1->addItem(QStringLiteral("&OK"), QStringLiteral("OK1"), QKeySequence(Qt::Key_Insert));
    Cancela1 =
        PopupMenu1->addItem(QStringLiteral("&Cancela"), QStringLiteral("Cancela1"), QKeySequence(Qt::Key_Escape));
    PopupMenu1->attachTo(this);
    // The menu items click the dialog's buttons instead of calling the handlers, so Insert and
    // Escape take the same path as the mouse.
    OK1->onClick = [this](QObject *) { B_OK->performClick(); };
    Cancela1->onClick = [this](QObject *) { B_Cancela->performClick(); };
    defineTamanhoCliente(420, 230);
}

void TF_Instrucao_Titulo_Detalhe::Liga(platform::db::DataSource *ds)
{
    DBEdit1->bind(ds, QStringLiteral("COMPLEMENTO"));
    DBDateEdit1->bind(ds, QStringLiteral("DATA"));
    DBMemo1->bind(ds, QStringLiteral("OBSERVACAO"));
}

void TF_Instrucao_Titulo_Detalhe::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    // 17.
    if (DBEdit1->isEnabled() && !DBEdit1->isReadOnly())
        DBEdit1->setFocus(Qt::OtherFocusReason);
    // The date control is disabled, so the day comes from here: the server's clock cut to the
    // date, replacing what the row held, and written only while the dataset is out of browse
    // state.
    if (platform::db::Dataset *d = DBDateEdit1->dataset())
        if (d->state() != platform::db::DatasetState::Browse)
            d->fieldByName(QStringLiteral("DATA")).setAsDateTime(platform::makeDateTime(DataHoraServidor().date()));
}

void TF_Instrucao_Titulo_Detalhe::B_OKClick(QObject *)
{
    // 18. What the focused control holds counts first.
    clearActiveControl(this);
    // Without the calling window the type is empty and neither check below applies.
    const QString tipo = F_Instrucao_Titulo ? F_Instrucao_Titulo->TipoComplemento() : QString();
    const QString complemento = DBEdit1->value().trimmed();
    if (tipo == QLatin1String("D")) {
        QString digitos = complemento;
        // Separators are dropped, so eight digits read the same with or without slashes. A day or
        // month typed without its leading zero leaves fewer than eight digits and is refused.
        digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        const QDate d = QDate::fromString(digitos, QStringLiteral("ddMMyyyy"));
        if (!d.isValid()) {
            ui::messageDlg(QStringLiteral("Data inválida. Por favor, verifique!"), ui::MsgType::Error, ui::mbOK);
            DBEdit1->setFocus(Qt::OtherFocusReason);
            return;
        }
    } else if (tipo == QLatin1String("N")) {
        platform::Decimal n;
        // Text that parses is compared with zero: -5 keeps the dialog open, 0 passes.
        if (platform::textToDecimal(complemento, n) && n < platform::Decimal(0)) {
            ui::messageDlg(QStringLiteral("Não são permitidos valores negativos!"), ui::MsgType::Error, ui::mbOK);
            DBEdit1->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The typed complement counts whichever way the dialog is left.
    if (platform::db::Dataset *d = DBEdit1->dataset())
        if (d->state() != platform::db::DatasetState::Browse && DBEdit1->isEnabled() && !DBEdit1->isReadOnly())
            d->fieldByName(QStringLiteral("COMPLEMENTO")).setAsString(DBEdit1->value());
    setModalResult(ui::mrOk);
}
