#pragma once
// The promissory note of a receivable title (a conversion's new titles): one note per title whose
// key is under key 0 of the connection's key list (ZORVA.CLAUSULA_IN), on a page of 210 by
// 137,6 mm, framed, with the due date and the amount written out in words (the database's words)
// over lines filled with asterisks to the edge, and below the note the titles it refers to
// (ZORVA_FIN.LINK_RECEBIMENTO_NOTA). The default report's page header and footer are not printed.
#include "U_Relatorio_Default.h"
#include "core/Id.h"

#include <QList>

namespace platform::db {
class Query;
}

class TF_RRelatorioNotaPromissoria : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_RRelatorioNotaPromissoria(QObject *owner = nullptr);

    platform::db::Query *Q_Relatorio; // the notes
    platform::db::Query *Q_Titulos;   // the titles a note refers to
    platform::report::Band *QRBand_Detalhe;
    platform::report::Shape *QRShape_Moldura;
    platform::report::Label *QRLabel_DataExtenso1, *QRLabel_DataExtenso2;
    platform::report::Label *QRLabel_ValorExtenso1, *QRLabel_ValorExtenso2;
    platform::report::SubReport *QRSubDetail_Titulos;

    void QRBand_DetalheBeforePrint();

    // The text followed by " *" 300 times, cut at the width of the first label in its font: the
    // first line and the second, each followed by " *" 80 times (the labels clip the rest).
    static QPair<QString, QString> LinhasComAsteriscos(const QString &texto, const QFont &fonte, double largura);
};

// Previews the promissory notes of the titles given: key 0 of the key list cleared and written,
// the report made, its list reopened, shown and freed.
void ImprimeNotasPromissorias(const QList<qint64> &titulos);
