/*
 * Edits where each item of a cheque is printed, as a line and a column per item. The main form
 * draws a sample cheque whose items are buttons, and each button opens a small modal dialog with
 * two spin boxes. All six dialogs share one base class and differ only in caption and in the pair
 * of fields they are bound to. Everything is bound to the current row of F_Banco, so the dialogs
 * and the form return no values to one another and run no SQL of their own. F_Banco must exist
 * before any of these windows is constructed.
 */
#include "U_BancoDetalheCheque.h"

#include "U_Banco.h"
#include "controls/DBEdit.h"
#include "controls/DBSpinEdit.h"
#include "controls/ToolBar.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace ui = platform::ui;
using namespace platform::ui::layout;

namespace {
// The one place that picks the data source for the controls here. It is asked while a window is
// being constructed, so an F_Banco created later would not be picked up by a window already open.
platform::db::DataSource *linhaBanco()
{
    return F_Banco ? F_Banco->DS_MainTable : nullptr;
}
} // namespace

// Takes the names of the two bank fields to edit and binds one spin box to each. The names are
// plain ASCII, so fromLatin1 is enough, and they are read only during construction.
TCF_BancoDetalheChequeValores::TCF_BancoDetalheChequeValores(QWidget *AOwner, const QString &name,
                                                             const QString &titulo, const char *linha,
                                                             const char *coluna)
    : TFilter(AOwner, name)
{
    setCaption(titulo);
    Column{margins(12, 12, 12, 12), spacing(6),
           Cells{noMargins(), spacing(6), make<QLabel>(QStringLiteral("Label1"), text(QStringLiteral("Linha"))),
                 make(SpinLinha, "SpinLinha", bind(linhaBanco(), QString::fromLatin1(linha)), fixedWidth(80)), br(),
                 make<QLabel>(QStringLiteral("Label2"), text(QStringLiteral("Coluna"))),
                 make(SpinColuna, "SpinColuna", bind(linhaBanco(), QString::fromLatin1(coluna)), fixedWidth(80))},
           stretch()}
        .attachTo(ClientArea);
    // Both positions are limited to 0 through 999 in the boxes.
    SpinLinha->setBounds(0, 999);
    SpinColuna->setBounds(0, 999);
    defineTamanhoCliente(260, 80);
}

// Places the dialog over the middle of its parent's window and starts in the line box. The move
// comes after the base FormShow so that it has the last word on the position.
void TCF_BancoDetalheChequeValores::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    // Subtracting the dialog's own centre turns the parent's centre into a top-left corner. A
    // parent window at (100, 100) of 800 by 600 has its centre at (499, 399); a 260 by 80 dialog
    // has its own at (129, 39), so it moves to (370, 360). Without a parent the position is left
    // alone.
    if (QWidget *p = parentWidget())
        move(p->window()->geometry().center() - rect().center());
    SpinLinha->setFocus(Qt::OtherFocusReason);
}

// This and the five constructors below only choose the caption and the field pair. A new printed
// item needs such a class, its two fields in the bank row and a button on the drawing.
TF_BancoDetalheChequeValores::TF_BancoDetalheChequeValores(QWidget *AOwner)
    : TCF_BancoDetalheChequeValores(AOwner, QStringLiteral("F_BancoDetalheChequeValores"),
                                    QStringLiteral("Informe os valores..."), "LINHA_VALOR", "COLUNA_VALOR")
{
}
TF_BancoDetalheChequeExtenso1::TF_BancoDetalheChequeExtenso1(QWidget *AOwner)
    : TCF_BancoDetalheChequeValores(AOwner, QStringLiteral("F_BancoDetalheChequeExtenso1"),
                                    QStringLiteral("Informe os Valores..."), "LINHA_EXTENSO1", "COLUNA_EXTENSO1")
{
}
// The amount in words can run over two printed lines, and each has its own position, so this pair
// is separate from that of the first line.
TF_BancoDetalheChequeExtenso2::TF_BancoDetalheChequeExtenso2(QWidget *AOwner)
    : TCF_BancoDetalheChequeValores(AOwner, QStringLiteral("F_BancoDetalheChequeExtenso2"),
                                    QStringLiteral("Informe os Valores..."), "LINHA_EXTENSO2", "COLUNA_EXTENSO2")
{
}
TF_BancoDetalheChequeNominal::TF_BancoDetalheChequeNominal(QWidget *AOwner)
    : TCF_BancoDetalheChequeValores(AOwner, QStringLiteral("F_BancoDetalheChequeNominal"),
                                    QStringLiteral("Informe o Valor..."), "LINHA_NOMINAL", "COLUNA_NOMINAL")
{
}
// The date and the year are placed separately, which is why the drawing has one button for city,
// day and month and another for the year.
TF_BancoDetalheChequeData::TF_BancoDetalheChequeData(QWidget *AOwner)
    : TCF_BancoDetalheChequeValores(AOwner, QStringLiteral("F_BancoDetalheChequeData"),
                                    QStringLiteral("Informe os Valores..."), "LINHA_DATA", "COLUNA_DATA")
{
}
TF_BancoDetalheChequeAno::TF_BancoDetalheChequeAno(QWidget *AOwner)
    : TCF_BancoDetalheChequeValores(AOwner, QStringLiteral("F_BancoDetalheChequeAno"),
                                    QStringLiteral("Informe os Valores..."), "LINHA_ANO", "COLUNA_ANO")
{
}

// Builds the drawing and, beneath it, the two numbers that concern the whole cheque. The texts on
// the buttons are fixed samples that show which item is meant; they are not read from the bank
// row.
TCF_BancoDetalheCheque::TCF_BancoDetalheCheque(QWidget *AOwner, const QString &name) : TF_Single_Form5(AOwner, name)
{
    setCaption(QStringLiteral("Cheque"));
    // Makes a button look like printed text: flat, with only the hand cursor to show that it can
    // be clicked.
    auto item = [](const char *texto) {
        return [texto](QPushButton *b) {
            b->setText(QString::fromUtf8(texto));
            b->setFlat(true);
            b->setCursor(Qt::PointingHandCursor);
        };
    };
    // The rows follow the cheque from top to bottom. A leading stretch pushes the amount, the date
    // and the signature to the right, while the two lines for the amount in words grow to the full
    // width.
    Column{margins(10, 10, 10, 10), spacing(8),
           panel(make(Panel_Cheque, "Panel_Cheque",
                      [](QWidget *w) {
                          // The style is tied to the object name so that the background and border
                          // stay on the panel and do not spread to the labels and buttons inside
                          // it. Renaming the panel would drop the style.
                          w->setStyleSheet(QStringLiteral("#Panel_Cheque { background: #fffbe8; border: 1px solid "
                                                          "#8a7f5a; }"));
                      }),
                 Column{margins(16, 12, 16, 12), spacing(6),
                        Row{noMargins(), stretch(), make(B_Valor, "B_Valor", item("R$ 1.234,78"))},
                        Row{noMargins(), spacing(6),
                            make<QLabel>(QStringLiteral("Label_Pague"), text(QStringLiteral("Pague por este cheque"))),
                            grow(make(B_Extenso1, "B_Extenso1",
                                      item("um mil, duzentos e trinta e quatro reais e setenta e oito centavos")))},
                        Row{noMargins(), grow(make(B_Extenso2, "B_Extenso2",
                                                   item("*************************************************")))},
                        Row{noMargins(), spacing(6),
                            make<QLabel>(QStringLiteral("Label_Nominal"), text(QStringLiteral("Nominal a"))),
                            make(B_Nominal, "B_Nominal", item("Nome da Empresa")), stretch()},
                        Row{noMargins(), spacing(4), stretch(), make(B_Data, "B_Data", item("Cidade, Dia de Mês")),
                            make(B_Ano, "B_Ano", text(QStringLiteral("Ano")))},
                        Row{noMargins(), stretch(),
                            Column{noMargins(), spacing(0),
                                   make<QFrame>(QStringLiteral("Linha_Assinatura"),
                                                [](QFrame *f) {
                                                    f->setFrameShape(QFrame::HLine);
                                                    f->setFixedWidth(220);
                                                }),
                                   make<QLabel>(QStringLiteral("Label_Assinatura"), text(QStringLiteral("Assinatura")),
                                                [](QLabel *l) { l->setAlignment(Qt::AlignHCenter); })}}}),
           Row{noMargins(), spacing(6),
               make<QLabel>(QStringLiteral("Label_Linhas"), text(QStringLiteral("Quantidade Linhas"))),
               make(DBEdit_QuantidadeLinhas, "DBEdit_QuantidadeLinhas",
                    bind(linhaBanco(), QStringLiteral("QUANTIDADE_LINHAS")), fixedWidth(70)),
               make<QLabel>(QStringLiteral("Label_Largura"), text(QStringLiteral("Largura"))),
               make(DBEdit_Largura, "DBEdit_Largura", bind(linhaBanco(), QStringLiteral("LARGURA")), fixedWidth(70)),
               stretch()},
           stretch()}
        .attachTo(ClientArea);
    defineTamanhoCliente(640, 300);
}

// Gives each button of the drawing its dialog. The base class only creates the buttons.
TF_BancoDetalheCheque::TF_BancoDetalheCheque(QWidget *AOwner)
    : TCF_BancoDetalheCheque(AOwner, QStringLiteral("F_BancoDetalheCheque"))
{
    // Connects a button to a function that makes its dialog. The function is captured by value
    // because the connection outlives this constructor. A dialog is made anew at each click, so it
    // takes its values from the bank row as it stands then, and ui::guarded wraps both the
    // creation and the modal run.
    auto abre = [this](QPushButton *b, auto fabrica) {
        connect(b, &QPushButton::clicked, this, [this, fabrica] {
            ui::guarded([&] {
                auto d = fabrica(this);
                d->showModal();
            });
        });
    };
    // Each dialog is a class of its own, so each button gets its own small factory. The form is
    // passed as the owner, and FormShow centres the dialog over it.
    abre(B_Valor, [](QWidget *o) { return ui::make<TF_BancoDetalheChequeValores>(o); });
    abre(B_Extenso1, [](QWidget *o) { return ui::make<TF_BancoDetalheChequeExtenso1>(o); });
    abre(B_Extenso2, [](QWidget *o) { return ui::make<TF_BancoDetalheChequeExtenso2>(o); });
    abre(B_Nominal, [](QWidget *o) { return ui::make<TF_BancoDetalheChequeNominal>(o); });
    abre(B_Data, [](QWidget *o) { return ui::make<TF_BancoDetalheChequeData>(o); });
    abre(B_Ano, [](QWidget *o) { return ui::make<TF_BancoDetalheChequeAno>(o); });
}

// Leaving the form does not save the bank: the numbers only reach its row, which is stored or
// discarded together with the bank.
void TF_BancoDetalheCheque::B_SairClick(QObject *Sender)
{
    // A number still being typed in either box reaches the bank row.
    DBEdit_Largura->updateRecord();
    DBEdit_QuantidadeLinhas->updateRecord();
    // Called last, so the row already holds both numbers when the base handler takes over.
    TCF_BancoDetalheCheque::B_SairClick(Sender);
}
