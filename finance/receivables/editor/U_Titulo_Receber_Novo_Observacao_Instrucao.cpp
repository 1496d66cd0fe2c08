/*
 * Shows one observation field in a modal memo window: the caller's data source is bound first, the
 * scroll bar is settled when the window shows, and the window is deleted once closed.
 */
#include "U_Titulo_Receber_Novo_Observacao_Instrucao.h"

#include "controls/DBMemo.h"
#include "controls/ToolBar.h"
#include "db/Dataset.h"
#include "ui/Form.h"
#include "ui/LayoutBuilder.h"

TF_Titulo_Receber_Novo_Observacao_Instrucao::TF_Titulo_Receber_Novo_Observacao_Instrucao(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_Titulo_Receber_Novo_Observacao_Instrucao"))
{
    setCaption(QStringLiteral("Observação Instrução"));
    B_OK->setText(QStringLiteral("&Sair"));
    B_Cancela->setVisible(false);
    using namespace platform::ui::layout;
    Column{margins(4, 4, 4, 4), grow(make(DBMemo1, "DBMemo1"))}.attachTo(ClientArea);
    DBMemo1->setMaxLength(1024);
    DBMemo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    defineTamanhoCliente(520, 260);
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::Liga(platform::db::DataSource *ds)
{
    DBMemo1->bind(ds, QStringLiteral("OBSERVACAO"));
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    // Measured on each show, so Liga must have bound the memo by then: 500 characters leave the
    // bar off, 501 turn it on.
    const int tamanho = DBMemo1->toPlainText().size();
    DBMemo1->setVerticalScrollBarPolicy(tamanho < 501 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    DBMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MostraObservacaoInstrucao(QWidget *dono, platform::db::DataSource *instrucao)
{
    // The constructor is protected, so the window is made through create; showModal returns after
    // closing, which lets it be deleted here.
    auto *f = platform::ui::create<TF_Titulo_Receber_Novo_Observacao_Instrucao>(dono);
    f->Liga(instrucao);
    f->DBMemo1->setReadOnly(true);
    f->showModal();
    delete f;
}
