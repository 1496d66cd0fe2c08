// The settlement form's side of the posting of a settlement into its entry invoice: what the
// posting takes of the form (its entry category, dates and SEFAZ payment means), how the form
// follows a posting, and how the warnings and refusals of a posting are shown. The posting itself
// is the service postagem_acerto, which the actions that store a settlement call in their one
// transaction (the items window's lots and save, the deductions dialog's "&Ok").
#include "U_FaturamentoDetalhe.h"

#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBNumericEdit.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "ui/UiSeam.h"

namespace ui = platform::ui;

void TF_FaturamentoDetalhe::Q_AcertoAfterPost(platform::db::Dataset &)
{
    HabilitaBonus();
}

postagem_acerto::Entrada TF_FaturamentoDetalhe::EntradaPostagem() const
{
    postagem_acerto::Entrada e;
    e.categoriaEntrada = edtCategoriaEntrada->idValue();
    e.dataEmissao = cxDateEdit1->date();
    e.dataEntrada = cxDateEdit2->date();
    if (Q_CodSEFAZ->active() && !Q_CodSEFAZ->isEmpty()) {
        e.codigoSefaz = Q_CodSEFAZ->fieldByName(QStringLiteral("COD_SEFAZ")).asString();
        e.descricaoSefaz = Q_CodSEFAZ->fieldByName(QStringLiteral("DESC_MEIO_PAGAMENTO_SEFAZ")).asString();
    }
    return e;
}

void TF_FaturamentoDetalhe::AcertoPostado(const postagem_acerto::Resultado &r)
{
    gera_financeiro = r.geraFinanceiro;
    if (r.ultimaFormaPagamento > 0)
        acerto_forma_pagamento = platform::Id(r.ultimaFormaPagamento);
    if (r.concluida) {
        nota_entrada = platform::Id(r.notaEntrada);
        situacao_acerto = r.modo;
    }
    AtivaQueryAcerto();
}

void MostraAvisosPostagem(const QList<postagem_acerto::Aviso> &avisos)
{
    for (const postagem_acerto::Aviso &a : avisos) {
        if (a.tipo == postagem_acerto::Aviso::Tipo::Categoria)
            ui::messageBox(a.texto, QStringLiteral("Atenção"), ui::MB_ICONWARNING);
        else
            ui::messageDlg(a.texto, ui::MsgType::Warning, ui::mbOK);
    }
}

void MostraRecusaPostagem(const erros_postagem::RecusaPostagem &recusa)
{
    ui::messageDlg(recusa.message(), ui::MsgType::Error, ui::mbOK);
    platform::abortSilently();
}
