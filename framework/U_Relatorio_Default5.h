#pragma once
// The framework's default report layout: A4 portrait with 10 mm margins, the company logo and
// the report's title in the page header, the system's name, the printing date and the page
// number in the page footer. Listings build on it.
#include "report/Report.h"

class TF_Relatorio_Default5 : public platform::report::Report {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject *owner = nullptr, const QString &name = QStringLiteral("F_Relatorio_Default5"));

    platform::report::Band *QRBand2; // page header
    platform::report::Image *QRImage1;
    platform::report::Label *QRLabel1;
    platform::report::Shape *QRShape2;
    platform::report::Band *QRBand4; // page footer
    platform::report::Label *QRLabel4;
    platform::report::Label *QRLabel5;
    platform::report::SystemData *QRSysData1;
    platform::report::Label *QRLabel6;
    platform::report::SystemData *QRSysData2;
    platform::report::Shape *ShapeRodape;

    void QuickRepBeforePrint();
    void QRBand2BeforePrint();

    // Shows the report in the viewer, maximised, the whole page in view.
    void Preview();

    // Design units of the layout: pixels of the design screen (96 to the inch), in millimetres.
    static double px(double pixels) { return pixels * 25.4 / 96.0; }

protected:    // Loads the company's logo into the logo once; a failure keeps the design picture.
    static void carregaLogotipo(platform::report::Image *logo);
};
