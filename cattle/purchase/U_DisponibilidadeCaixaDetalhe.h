#pragma once
// TF_DisponibilidadeCaixaDetalhe ("Detalhes Disponibilidade Caixa para os próximos 7 dias
// úteis"): the daily purchase cash of a company for the seven working days from a base date,
// read-only. A caller creates it, sets vCodigoEmpresa and the base date, calls B_LocalizaClick,
// shows it modally and releases it.
#include "C_Consult_Form5.h"
#include "core/Id.h"
#include "db/Query.h"

namespace platform::controls {
class DBDateEdit;
class DBGrid;
} // namespace platform::controls

class TF_DisponibilidadeCaixaDetalhe : public TF_Consult_Form5 {
    Q_OBJECT
public:
    ~TF_DisponibilidadeCaixaDetalhe() override;

    // The company whose days are shown.
    platform::Id vCodigoEmpresa = 0;

    platform::controls::DBDateEdit *cxDatalInicioVigencia;
    platform::db::Query *Q_AlcadaCompraDiaria;
    platform::db::DataSource *DS_AlcadaCompraDiaria;
    platform::controls::DBGrid *cxGrid1;

    static QString SqlAlcadaCompraDiaria();

    void FormCreate(QObject *Sender) override;
    // Searches the company's days from the base date (the callers' entry).
    void B_LocalizaClick(QObject *Sender) override;
    // A base date before today is refused and today put back; the list stays as searched.
    virtual void cxDatalInicioVigenciaPropertiesEditValueChanged(QObject *Sender);
    virtual void Q_AlcadaCompraDiariaAfterOpen(platform::db::Dataset &DataSet);

protected:
    explicit TF_DisponibilidadeCaixaDetalhe(QWidget *AOwner = nullptr);
};

extern TF_DisponibilidadeCaixaDetalhe *F_DisponibilidadeCaixaDetalhe;
