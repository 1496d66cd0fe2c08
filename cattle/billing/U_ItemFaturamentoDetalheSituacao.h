#pragma once
// "Detalhes do Acerto" of a real settlement (situation 'R', no entry invoice): its rancher and
// rural property, the lots taken into it (situation "R") and the values worked out from them, its
// payment lines "R", the advances tied to it and its debits and credits. The list of real
// settlements opens it with NovoRegistro / AlteraRegistro / ExcluiRegistro on its Q_OutroAcerto
// and gives it, in `Lista`, what it reads of the list and the list's save step, which runs inside
// every save of the record (the window's own and the lot, payment and occurrence actions).
#include "C_ItemFaturamentoDetalhe.h"
#include "core/Currency.h"
#include "core/Id.h"

#include <functional>

// What the list of real settlements gives the window when it opens it.
struct TListaAcertoReal {
    platform::Id codigoEmpresa = 0;
    platform::Id idOrdemCompra = 0;
    int funruralOrdem = 0;           // the order's FUNRURAL switch
    int utilizaAliquotaDesconto = 0; // the company's UTILIZA_ALIQUOTA_DESCONTO
    platform::Currency desconto_pf;  // the expenses of the deductions dialog
    platform::Currency adiantamento; // the advances of the deductions dialog
    // The list's step after the record is written, inside the save's transaction.
    std::function<void()> PosGravacao;
    // The deductions dialog in mode "R" on the settlement, owned by `dono`.
    std::function<void(QWidget *dono)> Parametros;
};

class TF_ItemFaturamentoDetalheSituacao : public TCF_ItemFaturamentoDetalhe {
    Q_OBJECT
public:
    ~TF_ItemFaturamentoDetalheSituacao() override;

    TListaAcertoReal *Lista = nullptr;

    // The running totals of the lots, and the lot being added.
    platform::Currency subtotal, adiantamento, total_liquido, ValorCalculado;
    platform::Id NumeroLote = 0;
    int conta_lotes = 0;
    int exclusao = 0;
    bool semLotesNaAbertura = false;
    QString situacao_pagamento;

    QGroupBox *GroupBox_Valores;
    platform::controls::MenuItem *AliquotaFunrural1;

    // The lots, payment lines and advances of the settlement read again.
    void AtivaQuery();
    void AbreFormaPagamento();
    void AbreAdiantamentos();

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void B_SairClick(QObject *Sender) override;
    void SpeedButton12Click(QObject *Sender) override;
    void SpeedButton9Click(QObject *Sender) override;
    void DBEdit2Exit(QObject *Sender) override;
    void SpeedButton4Click(QObject *Sender) override;
    void SpeedButton6Click(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender) override;
    void SpeedButton3Click(QObject *Sender) override;
    void SpeedButton8Click(QObject *Sender) override;
    void SpeedButton7Click(QObject *Sender) override;
    void SpeedButton10Click(QObject *Sender) override;
    void Q_FormaPagamentoAfterInsert(platform::db::Dataset &DataSet) override;
    void Q_FormaPagamentoBeforePost(platform::db::Dataset &DataSet) override;
    void Q_FormaPagamentoAfterScroll(platform::db::Dataset &DataSet) override;
    void Q_OcorrenciaAcertoAfterInsert(platform::db::Dataset &DataSet);
    void Q_OcorrenciaAcertoBeforePost(platform::db::Dataset &DataSet);
    void Q_OcorrenciaAcertoAfterPost(platform::db::Dataset &DataSet);
    void DBGrid4ColExit(platform::controls::DBGridColumn *Column);
    void DBGrid4DrawColumnCell(int row, const platform::controls::DBGridColumn &Column,
                               platform::controls::CellStyle &style);
    void AliquotaFunrural1Click(QObject *Sender);

    static QString SqlLotesAbatidos();
    static QString SqlContaLotes();
    static QString SqlContaLotesAbatidos();
    static QString SqlPesquisaLote();
    static QString SqlFormaPagamento();
    static QString SqlAdiantamentos();
    static QString SqlContaPropriedade();
    static QString SqlEstado();
    static QString SqlPesquisaPecuaristaTodos();
    static QString SqlPesquisaPropriedadeTodas();

protected:
    explicit TF_ItemFaturamentoDetalheSituacao(QWidget *AOwner = nullptr);

private:
    platform::db::Field &campo(const char *nome) const;
    platform::Id id_acerto() const;
    bool novo() const;
    bool encerrado() const;
    bool temNotasProdutor();
    void reabre(platform::db::Query &q, const std::function<void(platform::db::Query &)> &bind);
    // The record written (post, its cache, the list's step) and `acao` in one transaction; the
    // record back in edit afterwards, also after a failure.
    void GravaComAcao(const std::function<void()> &acao);
    bool RecusaComAdiantamentos();
    platform::Id EscolheLote();
    void HabilitaLotes();
};

extern TF_ItemFaturamentoDetalheSituacao *F_ItemFaturamentoDetalheSituacao;
