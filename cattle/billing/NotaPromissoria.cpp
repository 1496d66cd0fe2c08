/*
 * Prints each promissory note as two stacked copies on one detail band. The constructor has
 * montaVia lay out both copies once; preencheTextos then writes the texts that change, run by the
 * band's beforePrint hook for each note. The two sides meet only through item names, a base name
 * plus the suffix Via1 or Via2, so a label renamed on one side alone is left unfilled without an
 * error. The issuer, the currency symbol and the two word functions are read while printing, so
 * callers may set them after construction.
 */
#include "NotaPromissoria.h"

#include "U_FuncoesTexto.h"
#include "U_ZORVA.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "report/BandItems.h"

using namespace platform::report;
using namespace platform::report::items;
using platform::db::Dataset;

namespace {

// Both copies and the gap need 2 * 128 + 8 = 264 mm. A4 is 297 mm high and keeps 277 mm inside the
// 10 mm margins, so only 13 mm are left for growth.
constexpr double kAlturaVia = 128; // mm: two copies fill most of an A4 page's band
constexpr double kEspacoVias = 8;  // mm between the copies (the cutting line)

// Gives an empty text when the dataset is null, closed or without records, so a missing company
// record leaves the city blank instead of stopping the print. The name is read as UTF-8 because of
// accented fields such as "Emissão".
QString campoTexto(Dataset *d, const char *nome)
{
    if (!d || !d->active() || d->isEmpty())
        return {};
    return d->fieldByName(QString::fromUtf8(nome)).asString();
}

} // namespace

// Both datasets are kept as plain pointers and are not owned, so they must stay alive until
// printing ends. linhas drives the band, while empresa is only read at its current record.
TNotaPromissoria::TNotaPromissoria(QObject *parent, Dataset *linhas, Dataset *empresa)
    : Report(parent, QStringLiteral("ppNotaPromissoria")), m_linhas(linhas), m_empresa(empresa)
{
    title = QStringLiteral("Nota Promissória");
    dataset = linhas;
    printIfEmpty = false;
    page.setMargins(10);
    Band *d = addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 2 * kAlturaVia + kEspacoVias);
    montaVia(d, QStringLiteral("Via1"), 0, false);
    // The cutting line lies at 128 + 4 = 132 mm, halfway between the end of the first copy at 128
    // and the start of the second at 136.
    regua(d, QStringLiteral("ppLineCorte"), 0, kAlturaVia + kEspacoVias / 2, page.printableWidth());
    montaVia(d, QStringLiteral("Via2"), kAlturaVia + kEspacoVias, true);
    d->beforePrint = [this](Band &b) { preencheTextos(b); };
}

// One copy of the note: its frame, heading, body, issuer block and place and date. The texts
// that change per note are labels named <texto><prefixo>, filled before the band prints.
void TNotaPromissoria::montaVia(Band *b, const QString &prefixo, double topo, bool segunda)
{
    const double w = page.printableWidth();
    // Makes names such as ppTextValorVia1 and ppTextValorVia2. Without the suffix the two copies
    // would share names and preencheTextos could not address each one.
    const auto nome = [&](const char *n) { return QString::fromLatin1(n) + prefixo; };
    auto *moldura = b->add<Shape>(nome("ppShapeMoldura"), Shape::Rectangle);
    // The rows below go from topo + 12 down to topo + 105, with the signature line at topo + 109.
    // That leaves 19 mm inside the 128 mm frame for further rows.
    moldura->setGeometry(0, topo, w, kAlturaVia);

    const Estilo titulo{12, true};
    const Estilo normal{10, false, false, Qt::AlignLeft, 5};
    const Estilo negrito{10, true, false, Qt::AlignLeft, 5};
    const Estilo marca{9, true, false, Qt::AlignRight, 4.5};

    rotulo(b, nome("ppLabelVia"), segunda ? QStringLiteral("2ª Via") : QStringLiteral("1ª Via"), w - 40, topo + 2, 37,
           marca);
    if (segunda)
        rotulo(b, nome("ppLabelCopia"), QStringLiteral("Cópia"), w - 40, topo + 7, 37, marca);

    // 1. Number, title, due date and amount.
    double y = topo + 12;
    rotulo(b, nome("ppLabelNumero"), QStringLiteral("Número"), 4, y, 20, negrito);
    rotulo(b, nome("ppLabelTitulo"), QStringLiteral("Nota Promissória "), 26, y - 1, 55, titulo);
    rotulo(b, nome("ppLabelNaoNegociavel"), QStringLiteral("Não Negociável"), 82, y, 40, negrito);
    rotulo(b, nome("ppLabelVencimentoTitulo"), QStringLiteral("Vencimento"), 124, y, 24, negrito);
    rotulo(b, nome("ppTextVencimento"), {}, 148, y, w - 150, normal);
    y += 8;
    // The symbol at this point is still the default, as callers can change it only once the
    // constructor has returned. preencheTextos writes it again for that reason.
    rotulo(b, nome("ppLabelRS"), simboloMoeda, 124, y, 10, negrito);
    rotulo(b, nome("ppTextValor"), {}, 136, y, w - 140, {11, true, false, Qt::AlignRight, 5});

    // 2. The body.
    y += 12;
    rotulo(b, nome("ppLabelAos"), QStringLiteral("Aos"), 4, y, 9, normal);
    rotulo(b, nome("ppTextDiaExtenso"), {}, 13, y, 40, negrito);
    rotulo(b, nome("ppLabelDiasMes"), QStringLiteral(" dia(s) do mes de "), 53, y, 34, normal);
    rotulo(b, nome("ppTextMesAno"), {}, 87, y, w - 90, negrito);
    y += 7;
    rotulo(b, nome("ppLabelPagarei"), QStringLiteral("pagarei "), 4, y, 16, normal);
    rotulo(b, nome("ppLabelUnicaVia"), QStringLiteral("por esta única via de "), 20, y, 40, normal);
    rotulo(b, nome("ppLabelNotaPromissoria"), QStringLiteral("NOTA PROMISSÓRIA "), 60, y, 38, negrito);
    rotulo(b, nome("ppLabelA"), QStringLiteral("a"), 99, y, 4, normal);
    rotulo(b, nome("ppTextNome"), {}, 104, y, w - 106, negrito);
    y += 7;
    rotulo(b, nome("ppLabelCnpjCpf"), QStringLiteral("CNPJ/CPF Nº "), 4, y, 26, normal);
    rotulo(b, nome("ppTextCpfCnpj"), {}, 30, y, 60, negrito);
    y += 7;
    rotulo(b, nome("ppLabelQuantia"), QStringLiteral("ou à sua ordem, a quantia de "), 4, y, 55, normal);
    auto *extenso = rotulo(b, nome("ppTextExtenso"), {}, 59, y, w - 62, negrito);
    extenso->wordWrap = true;
    // A long amount in words may wrap inside these 10 mm; the next row starts 12 mm further down,
    // so the two do not meet.
    extenso->height = 10;
    y += 12;
    rotulo(b, nome("ppLabelMoeda"), QStringLiteral("em moeda corrente deste País."), 4, y, 70, normal);
    rotulo(b, nome("ppLabelPagavel"), QStringLiteral("Pagável em"), 80, y, 22, normal);
    rotulo(b, nome("ppTextPagavel"), {}, 102, y, w - 104, negrito);

    // 3. The issuer.
    y += 12;
    regua(b, nome("ppLineEmitente"), 4, y - 2, w - 8);
    rotulo(b, nome("ppLabelEmitente"), QStringLiteral("Emitente"), 4, y, 24, normal);
    rotulo(b, nome("ppTextEmitente"), {}, 28, y, w - 30, negrito);
    y += 7;
    rotulo(b, nome("ppLabelCpfEmitente"), QStringLiteral("CPF/CNPJ"), 4, y, 24, normal);
    rotulo(b, nome("ppTextCpfEmitente"), {}, 28, y, 80, negrito);
    y += 7;
    rotulo(b, nome("ppLabelEndereco"), QStringLiteral("Endereço"), 4, y, 24, normal);
    rotulo(b, nome("ppTextEnderecoEmitente"), {}, 28, y, w - 30, negrito);

    // 4. Place and date, and the issuer's signature.
    y += 14;
    rotulo(b, nome("ppTextLocalData"), {}, 4, y, 110, normal);
    regua(b, nome("ppLineAssinatura"), w - 84, y + 4, 80);
}

void TNotaPromissoria::preencheTextos(Band &b)
{
    const QString cidade = campoTexto(m_empresa, "CIDADE");
    // VALOR and Dia are read without the guard of campoTexto, so m_linhas must be set, open and on
    // the note's record here.
    const platform::db::Field &valor = m_linhas->fieldByName(QStringLiteral("VALOR"));
    // A null amount becomes a default Decimal, so that the figure and the words are both made from
    // the same value.
    const platform::Decimal quantia = valor.isNull() ? platform::Decimal() : valor.asDecimal();
    const int dia = m_linhas->fieldByName(QStringLiteral("Dia")).asInteger();
    const QString diaTexto = diaExtenso ? diaExtenso(dia) : DiaExtenso(dia);
    // Capitals are applied after the choice, so words from a caller's own function are raised too.
    const QString palavras = (valorExtenso ? valorExtenso(quantia) : ValorPorExtenso(quantia, 1)).toUpper();
    // Each text is worked out once and listed under its name without the suffix, which keeps the
    // two copies of a note identical.
    const struct {
        const char *item;
        QString texto;
    } textos[] = {
        {"ppTextVencimento", campoTexto(m_linhas, "Vencimento")},
        {"ppTextValor", platform::formatDecimal(FormatoValor(), quantia)},
        {"ppTextDiaExtenso", diaTexto},
        {"ppTextMesAno", campoTexto(m_linhas, "Mes Ano Vencimento")},
        {"ppTextNome", campoTexto(m_linhas, "NOME")},
        {"ppTextCpfCnpj", campoTexto(m_linhas, "CPF_CNPJ")},
        {"ppTextExtenso", QStringLiteral("(") + palavras + QStringLiteral(")")},
        {"ppTextPagavel", cidade},
        {"ppTextEmitente", emitente.nome},
        {"ppTextCpfEmitente", emitente.cpfCnpj},
        {"ppTextEnderecoEmitente", emitente.endereco},
        {"ppTextLocalData", cidade + QStringLiteral(", ") + campoTexto(m_linhas, "Emissão")},
    };
    // Writes the 12 texts into both copies, 24 labels in all. The cast gives null for an item that
    // is absent or not a Label, and that one is skipped.
    for (const char *via : {"Via1", "Via2"})
        for (const auto &t : textos)
            if (auto *l = qobject_cast<Label *>(b.item(QString::fromLatin1(t.item) + QString::fromLatin1(via))))
                l->text = t.texto;
    for (const char *via : {"Via1", "Via2"})
        if (auto *l = qobject_cast<Label *>(b.item(QStringLiteral("ppLabelRS") + QString::fromLatin1(via))))
            l->text = simboloMoeda;
}
