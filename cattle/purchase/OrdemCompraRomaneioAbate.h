#pragma once
// The slaughter-slip report of layout M of a lot that the order detail holds and previews from the
// lot page (the slip button, by the configured slip layout; layout H is the weighing's):
// - layout M: the carcasses grouped by species in kilograms and arrobas, the lot's totals, per
//   species the tables by class (at the lot's prices), typification and quality, the lot's value
//   per species and the condemned carcasses; Letter, one pass.
// It reads the lot as stored, writes nothing and reopens its tables with the main dataset.
#include "core/Id.h"

#include <QImage>
#include <QObject>

namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
class Image;
class Label;
} // namespace platform::report

class TRelatorioLayoutM : public QObject {
    Q_OBJECT
public:
    explicit TRelatorioLayoutM(QObject *owner);

    platform::db::Query *Q_LayoutM;           // ID_LOTE_ABATE
    platform::db::Query *Q_TotalGeral;        // LOTE_ABATE, PRIMEIRA_CABECA, ULTIMA_CABECA
    platform::db::Query *Q_Classificacao;     // ID_LOTE_ABATE, ID_ESPECIE_GADO
    platform::db::Query *Q_Tipificacao;       // ID_LOTE_ABATE, ID_ESPECIE_GADO, range
    platform::db::Query *Q_Qualidade;         // ID_LOTE_ABATE, ID_ESPECIE_GADO, range
    platform::db::Query *Q_TotalGeral_Classi; // ID_LOTE_ABATE
    platform::db::Query *Q_Animais_Detalhe;   // ID_LOTE_ABATE
    platform::db::Query *Q_Condenados;        // ID_LOTE_ABATE
    platform::report::Report *ppLayout_M;
    platform::report::Image *ppImageLogo = nullptr;
    // How many times the logo was read (once per window).
    int leiturasLogotipo = 0;

    // Opens the main dataset and the species list; false when the lot has no carcass.
    bool Abre(platform::Id idLoteAbate);

    static QString SqlLayoutM();
    static QString SqlTotalGeral();
    static QString SqlClassificacao();
    static QString SqlTipificacao();
    static QString SqlQualidade();
    static QString SqlTotalGeralClassi();
    static QString SqlAnimaisDetalhe();
    static QString SqlCondenados();

private:
    platform::report::Label *m_totalCondenadosQtd = nullptr, *m_totalCondenadosPeso = nullptr;
    void AbreTabelasEspecie();
};
