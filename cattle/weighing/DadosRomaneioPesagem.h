#pragma once
// The datasets a weighing slip of a lot is printed from: the lot's header, its carcass list and
// the totals by species, classification, typification, quality and by all four together. The
// order detail owns one set; the slips close each totalling dataset, set its parameters and open
// it again.
#include "core/Id.h"
#include <QObject>

namespace platform::db {
class Query;
}

class TDadosRomaneioPesagem : public QObject {
    Q_OBJECT
public:
    explicit TDadosRomaneioPesagem(QObject *parent = nullptr);
    // The set the text-file slip of the settlement e-mail builds for itself: the carcass list
    // without slaughter records, and typification, quality and the four-way table counting each
    // weighing as one head by its side-A values.
    static TDadosRomaneioPesagem *ParaArquivo(QObject *parent = nullptr);
    bool Arquivo = false;

    platform::db::Query *Q_PesagemCarcaca;   // ID_LOTE_ABATE
    platform::db::Query *Q_Principal;        // ID_LOTE_ABATE
    platform::db::Query *Q_TotalEspecie;     // ID_LOTE_ABATE, PRIMEIRA_CABECA, ULTIMA_CABECA
    platform::db::Query *Q_Totalizacao;      // LOTE_ABATE, ID_ESPECIE_GADO (0 all), range
    platform::db::Query *Q_CalcTotalClassif; // ID_LOTE_ABATE, ID_ESPECIE_GADO (0 all), range
    platform::db::Query *Q_TotalTipificacao; // idem
    platform::db::Query *Q_TotalQualidade;   // idem
    platform::db::Query *Q_TotalLayout_D;    // ID_LOTE_ABATE, range

    // Opens the header and the carcass list of a lot; the list holds only the carcasses with a
    // slaughter record when the configured slip layout is "LAYOUT_I" (never in the file's set).
    void AbreLote(platform::Id idLoteAbate);
};
