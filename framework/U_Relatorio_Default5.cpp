#include "U_Relatorio_Default5.h"

#include "U_Preview.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"

using namespace platform::report;

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *owner, const QString &name) : Report(owner, name)
{
    page.paper = QSizeF(210, 297);
    page.orientation = Orientation::Portrait;
    page.setMargins(10);
    printIfEmpty = true;
    title = QStringLiteral("Visualização");
    const double w = page.printableWidth();

    QRBand2 = addBand(BandType::PageHeader, QStringLiteral("QRBand2"), px(70));
    QRBand2->printOnFirstPage = true;
    QRImage1 = QRBand2->add<Image>(QStringLiteral("QRImage1"));
    QRImage1->setGeometry(0, 0, px(180), px(60));
    QRImage1->stretch = true;
    QRLabel1 = QRBand2->add<Label>(QStringLiteral("QRLabel1"), QStringLiteral("Título do Relatório"));
    QRLabel1->font.setPointSizeF(14);
    QRLabel1->alignment = Qt::AlignRight | Qt::AlignVCenter;
    QRLabel1->setGeometry(px(190), px(16), w - px(190), px(28));
    QRLabel1->alignToBand = true;
    QRShape2 = QRBand2->add<Shape>(QStringLiteral("QRShape2"), Shape::HorizontalLine);
    QRShape2->setGeometry(0, px(62), w, px(8));

    QRBand4 = addBand(BandType::PageFooter, QStringLiteral("QRBand4"), px(26));
    QRBand4->printOnLastPage = true;
    ShapeRodape = QRBand4->add<Shape>(QStringLiteral("ShapeRodape"), Shape::HorizontalLine);
    ShapeRodape->setGeometry(0, 0, w, px(4));
    QRLabel4 = QRBand4->add<Label>(QStringLiteral("QRLabel4"), QStringLiteral(" ZORVA - Sistemas Corporativos"));
    QRLabel4->setGeometry(0, px(6), px(250), px(17));
    QRLabel4->font.setPointSizeF(8);
    QRLabel5 = QRBand4->add<Label>(QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"));
    QRLabel5->setGeometry(px(330), px(6), px(50), px(17));
    QRLabel5->font.setPointSizeF(8);
    QRSysData1 = QRBand4->add<SystemData>(QStringLiteral("QRSysData1"), SystemData::DateTime);
    QRSysData1->setGeometry(px(382), px(6), px(130), px(17));
    QRSysData1->font.setPointSizeF(8);
    QRLabel6 = QRBand4->add<Label>(QStringLiteral("QRLabel6"), QStringLiteral("Página:"));
    QRLabel6->setGeometry(w - px(100), px(6), px(45), px(17));
    QRLabel6->font.setPointSizeF(8);
    QRSysData2 = QRBand4->add<SystemData>(QStringLiteral("QRSysData2"), SystemData::PageNumber);
    QRSysData2->setGeometry(w - px(50), px(6), px(50), px(17));
    QRSysData2->alignment = Qt::AlignRight | Qt::AlignTop;
    QRSysData2->alignToBand = true;
    QRSysData2->font.setPointSizeF(8);

    beforePrint = [this](Report &) { QuickRepBeforePrint(); };
    QRBand2->beforePrint = [this](Band &) { QRBand2BeforePrint(); };
}

void TF_Relatorio_Default5::carregaLogotipo(Image *logo)
{
    if (!logo || !logo->visible || logo->tag != 0)
        return;
    logo->tag = 1;
    try {
        const QImage img = LogotipoEmpresa();
        if (!img.isNull())
            logo->picture = img;
    } catch (...) {
        // the design picture stays
    }
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    carregaLogotipo(QRImage1);
}

void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    carregaLogotipo(QRImage1);
}

void TF_Relatorio_Default5::Preview()
{
    auto viewer = platform::ui::make<TF_Preview>();
    viewer->zoomInicial = 1; // the whole page
    F_Preview = viewer.get();
    viewer->Execute(*this);
    F_Preview = nullptr;
}
