#include "slip/Barcode.h"

#include "core/Errors.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::slip {

QList<Barra> barrasItf(const QString &digitos)
{
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> simbolo(ZBarcode_Create(), ZBarcode_Delete);
    if (!simbolo)
        throw Exception(QStringLiteral("Não foi possível gerar o código de barras"));
    simbolo->symbology = BARCODE_C25INTER;
    simbolo->option_2 = 0;  // no check digit of the symbology: the slip's digits carry their own
    simbolo->show_hrt = 0;  // no human-readable text under the bars
    simbolo->whitespace_width = 0;
    const QByteArray dados = digitos.toLatin1();
    if (ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char *>(dados.constData()), int(dados.size())) >=
            ZINT_ERROR ||
        ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->vector)
        throw Exception(QStringLiteral("Não foi possível gerar o código de barras: %1")
                            .arg(QString::fromLatin1(simbolo->errtxt)));
    QList<std::pair<double, double>> brutas;
    for (const zint_vector_rect *r = simbolo->vector->rectangles; r; r = r->next)
        brutas.append({r->x, r->width});
    if (brutas.isEmpty())
        throw Exception(QStringLiteral("Não foi possível gerar o código de barras"));
    std::sort(brutas.begin(), brutas.end());
    double estreita = brutas.first().second;
    for (const auto &b : brutas)
        estreita = std::min(estreita, b.second);
    // libzint's units: one narrow element is `estreita`; positions are made whole narrow units
    const double inicio = brutas.first().first;
    QList<Barra> barras;
    barras.reserve(brutas.size());
    for (const auto &b : brutas) {
        Barra barra;
        barra.x = std::round((b.first - inicio) / estreita) * kLarguraEstreitaMm;
        barra.largura = std::round(b.second / estreita) * kLarguraEstreitaMm;
        barras << barra;
    }
    return barras;
}

double desenhaCodigoBarras(report::Page &pagina, const QString &digitos, double x, double y)
{
    const QList<Barra> barras = barrasItf(digitos);
    for (const Barra &b : barras) {
        report::PageItem item;
        item.kind = report::PageItem::Box;
        item.name = QStringLiteral("CodigoBarras");
        item.rect = QRectF(x + b.x, y, b.largura, kAlturaBarrasMm);
        item.fill = Qt::black;
        pagina.items << item;
    }
    return barras.isEmpty() ? 0 : barras.last().x + barras.last().largura;
}

} // namespace platform::slip
