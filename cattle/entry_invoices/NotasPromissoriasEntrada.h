#pragma once
// The promissory notes of one due date of an entry invoice, two copies on an A4 page ("1º Via"
// above, "2º Via" with the watermark "Cópia" below a cutting line): the rural note
// ("ppReportNPR"), by which the plant promises the supplier the due date's value for the purchase,
// with the company's box and logo, the goods bought and the invoice numbers; and the promissory
// note "Não Negociável" ("ppReportNPNotaServico") of an issuer chosen at print time. The report
// runs once over the company's query; the due date is the current row of the due-date list, its
// amount the part of the title that the due date pays (VALOR_TITULO). The day and the amount are
// written out (DiaExtenso, ValorPorExtenso in capitals).
#include "report/Report.h"

#include <QImage>

namespace platform::db {
class Dataset;
}

class TNotaPromissoriaEntrada : public platform::report::Report {
    Q_OBJECT
public:
    enum class Tipo { Rural, NaoNegociavel };
    struct Emitente {
        QString nome, cpfCnpj, endereco;
    };

    TNotaPromissoriaEntrada(QObject *parent, Tipo tipo, platform::db::Dataset *vencimento,
                            platform::db::Dataset *empresa);

    // The rural note: the goods bought ("compra_ref" of the window), the quantity line and the
    // company's logo (null: none).
    QString compraRef;
    QString quantidade;
    QImage logotipo;
    // The promissory note's issuer.
    Emitente emitente;

    static QString FormatoValor() { return QStringLiteral("#,0.00;-#,0.00"); }

private:
    void montaRural(platform::report::Band *b, const QString &via, double topo);
    void montaNaoNegociavel(platform::report::Band *b, const QString &via, double topo);
    void marcaVia(platform::report::Band *b, const QString &via, double topo, bool segunda);
    void preencheTextos(platform::report::Band &b);
    Tipo m_tipo;
    platform::db::Dataset *m_vencimento;
    platform::db::Dataset *m_empresa;
};
