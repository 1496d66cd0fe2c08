#pragma once
// "Reclassificação Pesagens": the carcass weighings of one slaughter lot, where the weighing clerk
// corrects species, typification and quality of each carcass (side B too when the company
// classifies the sides apart, `UTILIZA_DESCLASSIFICACAO_BANDA`). The corrections stay in the
// list's cache: "&Confirmar Alterações" writes every row, from the first, each in a transaction of
// its own (services/ReclassificacaoPesagens.h), stops at the first row that fails with the rows
// before it written, and reads the list again in every case. "&Encerrar Lote" closes the lot's
// weighing (services/EncerramentoPesagem.h), after the dead-animal counts of
// TF_LoteAbateQuantidadeMortos when the company asks for them, and closes the window.
//
// The caller sets IdLoteAbate and InformarAnimaisMortos (the order's company parameter) before
// showing it modally (AbreReclassificacaoPesagens, Pesagem.h).
#include "C_Form5.h"
#include "core/Id.h"
#include "db/Query.h"

namespace platform::controls {
class DBGrid;
}

class TF_ReclassificacaoPesagens : public TF_Single_Form5 {
    Q_OBJECT
public:
    ~TF_ReclassificacaoPesagens() override;

    platform::controls::SpeedButton *B_Confirma;     // "&Confirmar Alterações"
    platform::controls::SpeedButton *B_EncerrarLote; // "&Encerrar Lote"
    platform::controls::DBGrid *CXG_Pesagens;
    platform::db::Query *Q_Pesagens;
    platform::db::DataSource *DS_Pesagens;
    platform::db::Query *Q_Especie;
    platform::db::Query *Q_TipificacaoA;
    platform::db::Query *Q_TipificacaoB;
    platform::db::Query *Q_QualidadeA;
    platform::db::Query *Q_QualidadeB;
    platform::db::Query *Q_Classificacao;

    platform::Id IdLoteAbate = 0;
    bool InformarAnimaisMortos = false;

    void FormShow(QObject *Sender) override;
    void FormCloseQuery(QObject *Sender, bool &CanClose) override;
    virtual void B_ConfirmaClick(QObject *Sender);
    virtual void B_EncerrarLoteClick(QObject *Sender);

    void ConfiguraColunasBandaB();
    void AbrePesagens();
    void ConfirmaReclassificacao();
    bool BandaBVisivel() const;

    static QString SqlPesagens();

protected:
    explicit TF_ReclassificacaoPesagens(QWidget *AOwner = nullptr);
};
