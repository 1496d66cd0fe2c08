#include "U_RelatorioInconsistencias.h"

#include "db/Dataset.h"

using namespace platform::report;

Report *CriaRelatorioInconsistencias(QObject *owner, platform::db::Dataset *dados)
{
    auto *r = new Report(owner, QStringLiteral("Relatorio"));
    r->dataset = dados;
    r->page.paper = QSizeF(210, 297);
    r->page.orientation = Orientation::Portrait;
    r->page.marginTop = r->page.marginLeft = r->page.marginRight = 6.35;
    r->page.marginBottom = 19.05;
    const double w = r->page.printableWidth();

    // column positions: left, width, right-aligned
    const struct {
        const char *titulo;
        const char *campo;
        double left, width;
        bool direita;
    } colunas[] = {{"Empresa", "CODIGO_EMPRESA", 0, 18, true}, {"Data", "DATA", 20, 37, false},
                   {"Chave", "CHAVE", 58, 17, true},           {"Espécie", "ESPECIE", 77, 24, false},
                   {"Documento", "DOCUMENTO", 103, 28, false}, {"Descrição", "DESCRICAO_ERRO", 133, w - 133, false}};

    Band *cab = r->addBand(BandType::PageHeader, QStringLiteral("ppHeaderBand1"), 32);
    auto *titulo = cab->add<Label>(QStringLiteral("ppLabelTitulo"), QStringLiteral("Relação Inconsistências Contabilização"));
    titulo->setGeometry(w / 2, 0, w / 2, 7);
    titulo->autoSize = true; // keeps its right edge and shows whole
    titulo->font.setPointSizeF(14);
    titulo->font.setBold(true);
    titulo->alignment = Qt::AlignRight | Qt::AlignVCenter;
    cab->add<Shape>(QStringLiteral("ppLine1"), Shape::HorizontalLine)->setGeometry(0, 8, w, 1);
    auto *lEmpresa = cab->add<Label>(QStringLiteral("ppLabelEmpresa"), QStringLiteral("Empresa:"));
    lEmpresa->setGeometry(0, 11, 18, 5);
    lEmpresa->font.setBold(true);
    cab->add<Label>(QStringLiteral("L_Empresa"))->setGeometry(19, 11, w - 19, 5);
    auto *lPeriodo = cab->add<Label>(QStringLiteral("ppLabelPeriodo"), QStringLiteral("Período:"));
    lPeriodo->setGeometry(0, 17, 18, 5);
    lPeriodo->font.setBold(true);
    cab->add<Label>(QStringLiteral("L_Periodo"))->setGeometry(19, 17, w - 19, 5);
    for (const auto &c : colunas) {
        auto *l = cab->add<Label>(QString(), QString::fromUtf8(c.titulo));
        l->setGeometry(c.left, 25, c.width, 5);
        l->font.setBold(true);
        l->alignment = (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    }
    cab->add<Shape>(QStringLiteral("ppLine2"), Shape::HorizontalLine)->setGeometry(0, 30, w, 1);

    Band *det = r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 5);
    for (const auto &c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        TextItem *t = campo == QLatin1String("DESCRICAO_ERRO")
                          ? static_cast<TextItem *>(det->add<DBMemo>(campo, campo)) // whole, growing downward
                          : static_cast<TextItem *>(det->add<DBText>(campo, campo));
        t->setGeometry(c.left, 0.5, c.width, 4.5);
        t->alignment = (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    }

    Band *rod = r->addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 8);
    rod->add<Label>(QStringLiteral("ppLabelSistema"), QStringLiteral("Zorva - Sistemas Corporativos - RB"))
        ->setGeometry(0, 2, 80, 5);
    rod->add<Label>(QStringLiteral("ppLabelEmissao"), QStringLiteral("Emissão:"))->setGeometry(95, 2, 16, 5);
    rod->add<SystemData>(QStringLiteral("ppSystemVariable1"), SystemData::Date)->setGeometry(112, 2, 25, 5);
    auto *pag = rod->add<Label>(QStringLiteral("ppLabelPagina"), QStringLiteral("Pag.:"));
    pag->setGeometry(w - 25, 2, 11, 5);
    auto *num = rod->add<SystemData>(QStringLiteral("ppSystemVariable2"), SystemData::PageNumber);
    num->setGeometry(w - 13, 2, 13, 5);
    num->alignment = Qt::AlignRight | Qt::AlignTop;
    return r;
}
