#pragma once
// "Quantidade Animais Mortos Lote": the animals of a slaughter lot dead in transit (from its pens,
// not typed) and in quarantine, with their carcass weights, confirmed before the lot's weighing
// closes. Saving ("&Grava") checks the counts against the lot's weighings under the lot's row
// lock (services/EncerramentoPesagem.h) and stores them; a refused save leaves the dialog in edit
// with `vConfirmado` false. "&Sair" leaves without storing.
//
// Opened by the reclassification window's "&Encerrar Lote" (ConfirmaMortos below).
#include "C_DetailGrid5.h"
#include "core/Decimal.h"
#include "core/Id.h"

class QLabel;

namespace platform::controls {
class DBNumericEdit;
}
namespace encerramento_pesagem {
struct Recusa;
}

class TF_LoteAbateQuantidadeMortos : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_LoteAbateQuantidadeMortos() override;

    // True after a save whose checks all passed; false from the showing and after a refusal.
    bool vConfirmado = false;

    platform::db::Query *Tabela; // the lot's row, cached updates
    platform::db::UpdateSQL *Upd_Tabela;
    platform::db::DataSource *DS_Tabela;
    platform::controls::DBNumericEdit *DBEdit_MortosViagem;
    platform::controls::DBNumericEdit *DBEdit_MortosSequestro;
    platform::controls::DBNumericEdit *DBEdit_TotalMortos;
    platform::controls::DBNumericEdit *DBEdit_PesoViagem;
    platform::controls::DBNumericEdit *DBEdit_PesoSequestro;
    platform::controls::DBNumericEdit *DBEdit_PesoTotal;

    void FormShow(QObject *Sender) override;
    virtual void TabelaBeforePost(platform::db::Dataset &DataSet);
    virtual void ContagemExit(QObject *Sender);

    static QString SqlTabela();

protected:
    explicit TF_LoteAbateQuantidadeMortos(QWidget *AOwner = nullptr);
};

// What the reclassification window prefills the dialog with.
struct ContagemMortos {
    platform::Id idLoteAbate = 0;
    qint64 codigoEmpresa = 0;
    qint64 viagem = 0, sequestro = 0, pesadas = 0;
    platform::Decimal pesoViagem, pesoSequestro;
};

// Shows the dialog for the lot, modally over `dono`, and releases it: whether a save passed the
// checks.
bool ConfirmaMortos(QWidget *dono, const ContagemMortos &contagem);

// The dialog's text of a refusal of the counts.
QString TextoRecusaMortos(const encerramento_pesagem::Recusa &recusa);
