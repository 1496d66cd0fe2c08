#pragma once
// "Detalhes do Faturamento de Entrada" of real settlements ("Acerto Real"): the settlements of
// situation 'R' of the billing list's current order, one of an order without producer invoices and
// with no entry invoice. Reached through the billing shortcuts' "&Insere Acerto Real" (behind the
// permission dialog). The settlement form's template in a reduced form: the list (a settlement
// once per lot whose producer-invoice texts differ), "Liberar Acerto" of a closed one, the order
// detail, and the save's own step (acerto_real::AposGravacao): the payment lines "R" from the
// order's payment forms at the first save, the chosen advances tied at the later ones.
#include "C_FaturamentoDetalhe.h"
#include "core/Currency.h"
#include "core/Id.h"

class TF_FaturamentoDetalheSituacao : public TCF_FaturamentoDetalhe {
    Q_OBJECT
public:
    ~TF_FaturamentoDetalheSituacao() override;

    // The real settlements of the order (cached updates through Upd_OutroAcerto).
    platform::db::Query *Q_OutroAcerto;
    platform::db::UpdateSQL *Upd_OutroAcerto;
    platform::db::DataSource *DS_OutroAcerto;
    platform::db::Query *Q_Indice;
    platform::db::Query *Q_Especie_Titulo;
    platform::db::Query *Q_TempAdiantamentoNotaEntrada;
    // Opened by the deductions dialog only, for the lot being worked on.
    platform::db::Query *Q_SituacaoLote;
    QLabel *Label_Devolvidos;

    // 'N' while a new real settlement is entered, 'A' afterwards and while one is changed.
    QString situacao_outroacerto;
    // The working values the items window and the deductions dialog read and write.
    platform::Currency desconto_pf, adiantamento, adiantamento_compra, ValorCalculado;
    platform::Id NumeroLote = 0;
    platform::Id nota_entrada = 0;
    platform::Id titulo_pagar = 0;
    platform::Id acerto_forma_pagamento = 0; // the last payment line the save made
    int conta_lotes = 0;
    int exclusao = 0;
    QString situacao_acerto;

    void AtivaQueryAcerto();
    void HabilitaBotoes();
    // The order, company and current settlement as the list gives them.
    QVariant OrdemCompra() const;
    QVariant Empresa() const;
    platform::Id AcertoAtual() const;
    // The base of the due dates of the payment lines: the slaughter day where the company counts
    // from it, else today.
    QDate DataFaturamento() const;
    // The save's own step inside the save's transaction (the record already written); raises the
    // refusal as the clerk's message.
    void PosGravacao();
    // "Parâmetros para o Acerto" in mode "R" on the current settlement, owned by `dono`; after its
    // "&Ok" the record (in edit) takes the values it stored.
    void AbreParametros(QWidget *dono);
    void ReleAcerto();

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void B_SairClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void SpeedButton4Click(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender) override;
    void SpeedButton8Click(QObject *Sender) override;
    void SpeedButton3Click(QObject *Sender);
    void DBGrid1DrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                               platform::controls::CellStyle &Style) override;
    void Q_OutroAcertoAfterOpen(platform::db::Dataset &DataSet);
    void Q_OutroAcertoAfterInsert(platform::db::Dataset &DataSet);
    void Q_OutroAcertoAfterScroll(platform::db::Dataset &DataSet);
    void Q_OutroAcertoUpdateError();

    static QString SqlOutroAcerto();

protected:
    explicit TF_FaturamentoDetalheSituacao(QWidget *AOwner = nullptr);
};

extern TF_FaturamentoDetalheSituacao *F_FaturamentoDetalheSituacao;
