/*
 * Lays out a small follow-up form in code and ties its memo and date field to whatever row Liga is
 * given. Each FormShow derives the check box from the date stored in the current row, and a later
 * click only switches the date field on or off. Both paths end in HabilitaData, so the enabled
 * state and the colour stay in step.
 */
#include "U_Acompanhamento_Titulo_Receber.h"

#include "controls/DBDateEdit.h"
#include "controls/DBMemo.h"
#include "controls/FieldColour.h"
#include "db/Dataset.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"

#include <QCheckBox>
#include <QLabel>

TF_Acompanhamento_Titulo_Receber::TF_Acompanhamento_Titulo_Receber(QWidget *AOwner)
    : TF_DetailGrid5(AOwner, QStringLiteral("F_Acompanhamento_Titulo_Receber"))
{
    setCaption(QStringLiteral("Acompanhamento de Cobrança"));
    using namespace platform::ui::layout;
    Column{margins(8, 8, 8, 8), spacing(4), make(Label1, "Label1", text(QStringLiteral("Comentários"))),
           grow(make(DBRichEdit1, "DBRichEdit1")),
           Row{noMargins(), spacing(6),
               make(cbProxAcompanhamento, "cbProxAcompanhamento", text(QStringLiteral("Próximo Acompanhamento em"))),
               make(DBEDATA_PROX_OCORRENCIA, "DBEDATA_PROX_OCORRENCIA", fixedWidth(110)), stretch()}}
        .attachTo(ClientArea);
    DBRichEdit1->setMaxLength(4000);
    FirstTabField = DBRichEdit1;
    defineTamanhoCliente(560, 300);
    // Qt emits clicked for the user's clicks but not for setChecked, so FormShow can set the box
    // without entering this handler and has to call HabilitaData itself.
    connect(cbProxAcompanhamento, &QCheckBox::clicked, this,
            [this] { platform::ui::guarded([this] { cbProxAcompanhamentoClick(cbProxAcompanhamento); }); });
}

TF_Acompanhamento_Titulo_Receber::~TF_Acompanhamento_Titulo_Receber() = default;

void TF_Acompanhamento_Titulo_Receber::Liga(platform::db::DataSource *Ds_Comentario)
{
    DBRichEdit1->bind(Ds_Comentario, QStringLiteral("COMENTARIO"));
    DBEDATA_PROX_OCORRENCIA->bind(Ds_Comentario, QStringLiteral("DATA_PROX_OCORRENCIA"));
}

void TF_Acompanhamento_Titulo_Receber::HabilitaData(bool habilita)
{
    DBEDATA_PROX_OCORRENCIA->setEnabled(habilita);
    platform::controls::paintEditable(DBEDATA_PROX_OCORRENCIA, habilita);
}

void TF_Acompanhamento_Titulo_Receber::FormShow(QObject *Sender)
{
    // 1. to 3.
    TF_DetailGrid5::FormShow(Sender);
    // With no open table, or a table without this column, the pointer is null and the form shows
    // with the box unchecked and the date disabled.
    const platform::db::Field *data =
        MainTable && MainTable->active() ? MainTable->findField(QStringLiteral("DATA_PROX_OCORRENCIA")) : nullptr;
    const bool comData = data && !data->isNull();
    cbProxAcompanhamento->setChecked(comData);
    HabilitaData(comData);
}

void TF_Acompanhamento_Titulo_Receber::cbProxAcompanhamentoClick(QObject *)
{
    HabilitaData(cbProxAcompanhamento->isChecked());
}
