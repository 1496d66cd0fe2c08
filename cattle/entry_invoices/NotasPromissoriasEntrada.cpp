/*
 * Lays out two copies of a promissory note on one page and fills them when the page prints. The
 * constructor builds the whole layout once, in a single detail band, and names each item with a
 * base name plus the suffix "Via1" or "Via2". The texts come later, from the band's beforePrint
 * handler, which finds the labels by those same names, so the name is the only link between layout
 * and data. The caller therefore sets the public fields between construction and printing, and
 * keeps both datasets alive and the due-date list on the wanted row until then.
 */
#include "NotasPromissoriasEntrada.h"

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

constexpr double kMargem = 6.35;   // mm on every side of the A4 page
// Two copies and the 4 mm gap between them make 280 mm, which fits in the 284.3 mm left by the
// margins. The lower edge of the rural layout is 115 mm below the top of its copy, so there is
// some room for new lines before the copies would overlap.
constexpr double kAlturaVia = 138; // mm: each copy takes half of the printable height

// Reads one column of the dataset's current row as text. A null, closed or empty dataset and an
// unknown column give an empty string, so the item prints blank and the report goes on.
QString texto(Dataset *d, const char *nome)
{
    if (!d || !d->active() || d->isEmpty())
        return {};
    const platform::db::Field *f = d->findField(QString::fromUtf8(nome));
    return f ? f->asString() : QString();
}

} // namespace

// Both datasets are kept as plain pointers and read again at print time, so they must outlive the
// report. The type picks the report's name, its title and which of the two layouts is drawn.
TNotaPromissoriaEntrada::TNotaPromissoriaEntrada(QObject *parent, Tipo tipo, Dataset *vencimento, Dataset *empresa)
    : Report(parent, tipo == Tipo::Rural ? QStringLiteral("ppReportNPR") : QStringLiteral("ppReportNPNotaServico")),
      m_tipo(tipo), m_vencimento(vencimento), m_empresa(empresa)
{
    title = tipo == Tipo::Rural ? QStringLiteral("Nota Promissória Rural") : QStringLiteral("Nota Promissória");
    // The company's query drives the report because it yields the single page; the due-date list
    // may hold several rows and is read only at its current one.
    dataset = empresa;
    page.setMargins(kMargem);
    Band *d = addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 2 * kAlturaVia + 4);
    // The same drawing code runs twice: the first copy starts at 0 and the second at 138 + 4 = 142
    // mm.
    for (const bool segunda : {false, true}) {
        const QString via = segunda ? QStringLiteral("Via2") : QStringLiteral("Via1");
        const double topo = segunda ? kAlturaVia + 4 : 0;
        // the watermark first, so that the note's texts print over it
        marcaVia(d, via, topo, segunda);
        if (tipo == Tipo::Rural)
            montaRural(d, via, topo);
        else
            montaNaoNegociavel(d, via, topo);
    }
    // The cutting line goes at 140 mm, the middle of the gap between 138 and 142.
    regua(d, QStringLiteral("ppLineCorte"), 0, kAlturaVia + 2, page.printableWidth());
    // The texts are fetched when the band prints, not here, because compraRef, quantidade,
    // logotipo and emitente are still empty while the constructor runs.
    d->beforePrint = [this](Band &b) { preencheTextos(b); };
}

// "1º Via" / "2º Via", and the second copy's watermark.
void TNotaPromissoriaEntrada::marcaVia(Band *b, const QString &via, double topo, bool segunda)
{
    const double w = page.printableWidth();
    // The mark is right-aligned and ends 2 mm before the right edge: it starts at w - 30 and is 28
    // wide.
    rotulo(b, QStringLiteral("ppLabelVia") + via, segunda ? QStringLiteral("2º Via") : QStringLiteral("1º Via"), w - 30,
           topo + 1, 28, {9, true, false, Qt::AlignRight, 4.5});
    if (!segunda)
        return;
    Label *copia = rotulo(b, QStringLiteral("ppLabelCopia") + via, QStringLiteral("Cópia"), 0, topo + 45, w,
                          {72, true, true, Qt::AlignHCenter, 32});
    // Light grey, so that the note's own texts stay readable where they print across the word.
    copia->color = QColor(0xD8, 0xD8, 0xD8);
}

// Draws the rural note from topo downwards, in millimetres. Labels created with an empty text are
// placeholders for preencheTextos; a placeholder whose name has no entry in that method's list
// stays blank without any error.
void TNotaPromissoriaEntrada::montaRural(Band *b, const QString &via, double topo)
{
    const double w = page.printableWidth();
    // Adds the copy's suffix, so "ppTextDia" becomes "ppTextDiaVia2" in the second copy and names
    // stay unique within the band.
    const auto nome = [&via](const char *n) { return QString::fromLatin1(n) + via; };
    const Estilo normal{9, false, false, Qt::AlignLeft, 4.5};
    const Estilo negrito{9, true, false, Qt::AlignLeft, 4.5};

    // The company's box and the title's box.
    b->add<Shape>(nome("ppShapeEmpresa"), Shape::Rectangle)->setGeometry(0, topo + 6, 120, 34);
    auto *logo = b->add<Image>(nome("ppImageLogo"));
    logo->setGeometry(2, topo + 8, 28, 28);
    // With both flags the logo is scaled into the 28 mm square without being distorted.
    logo->stretch = true;
    logo->keepAspect = true;
    double y = topo + 8;
    const struct {
        const char *rotulo, *item, *caption;
    } empresa[] = {{"ppLabelEmpresa", "ppTextEmpresa", "Empresa:"},
                   {"ppLabelFilial", "ppTextFilial", "Filial:"},
                   {"ppLabelEndereco", "ppTextEndereco", "Endereço"},
                   {"ppLabelInscricao", "ppTextInscricao", "Inscr. Est."},
                   {"ppLabelCnpj", "ppTextCnpj", "CNPJ"},
                   {"ppLabelFone", "ppTextFone", "Fone/Fax"}};
    for (const auto &e : empresa) {
        rotulo(b, nome(e.rotulo), QString::fromUtf8(e.caption), 32, y, 20, normal);
        rotulo(b, nome(e.item), {}, 52, y, 66, negrito);
        y += 5.2;
    }
    b->add<Shape>(nome("ppShapeTitulo"), Shape::Rectangle)->setGeometry(124, topo + 6, w - 124, 34);
    rotulo(b, nome("ppLabelTitulo"), QStringLiteral("   Nota Promissória Rural "), 126, topo + 9, w - 128,
           {14, true, false, Qt::AlignLeft, 7});
    rotulo(b, nome("ppLabelVencimento"), QStringLiteral("Vencimento"), 126, topo + 20, 22, normal);
    rotulo(b, nome("ppTextVencimento"), {}, 148, topo + 20, w - 150, negrito);
    rotulo(b, nome("ppLabelRS"), QStringLiteral("R$"), 126, topo + 29, 10, negrito);
    rotulo(b, nome("ppTextValor"), {}, 138, topo + 28, w - 142, {11, true, false, Qt::AlignRight, 5.5});

    // The promise, the payee, the amount and the goods.
    y = topo + 45;
    // The pieces of this sentence are separate labels laid end to end: 2 + 8 = 10, 10 + 118 = 128,
    // 128 + 14 = 142. Widening one means moving the ones to its right.
    rotulo(b, nome("ppLabelAos"), QStringLiteral("Aos"), 2, y, 8, normal);
    rotulo(b, nome("ppTextDia"), {}, 10, y, 118, negrito);
    rotulo(b, nome("ppLabelPorEsta"), QStringLiteral("por esta"), 128, y, 14, normal);
    rotulo(b, nome("ppLabelNPR"), QStringLiteral("NOTA PROMISSÓRIA RURAL,"), 142, y, w - 142, negrito);
    y += 6;
    rotulo(b, nome("ppLabelPagaremos"), QStringLiteral("pagaremos à "), 2, y, 22, normal);
    rotulo(b, nome("ppTextFornecedor"), {}, 24, y, w - 26, negrito);
    y += 6;
    rotulo(b, nome("ppLabelCnpjCpf"), QStringLiteral("CNPJ/CPF Nº "), 2, y, 22, normal);
    rotulo(b, nome("ppTextCnpjCpf"), {}, 24, y, 40, negrito);
    rotulo(b, nome("ppLabelPraca"), QStringLiteral("ou à sua ordem na praça de "), 64, y, 44, normal);
    rotulo(b, nome("ppTextPraca"), {}, 108, y, 58, negrito);
    rotulo(b, nome("ppLabelQuantia"), QStringLiteral("- a quantia de "), 166, y, w - 166, normal);
    y += 6;
    b->add<Shape>(nome("ppShapeExtenso"), Shape::Rectangle)->setGeometry(0, y - 1, w, 11);
    // The amount in words can be long, so the label is 9 mm high, two lines of the normal 4.5 mm,
    // and wraps. The box around it is 11 mm high and starts 1 mm above the text.
    Label *extenso = rotulo(b, nome("ppTextExtenso"), {}, 2, y, w - 4, {9, true, false, Qt::AlignLeft, 9});
    extenso->wordWrap = true;
    y += 12;
    rotulo(b, nome("ppLabelCompra"), QStringLiteral("pelo valor da compra que lhe fizemos de"), 2, y, 64, normal);
    rotulo(b, nome("ppTextQuantidade"), {}, 66, y, 34, negrito);
    rotulo(b, nome("ppTextCompra"), {}, 100, y, w - 102, normal);
    y += 6;
    rotulo(b, nome("ppLabelFatura"), QStringLiteral("Fatura Nº (s)"), 2, y, 22, normal);
    rotulo(b, nome("ppTextFatura"), {}, 24, y, 60, negrito);

    // The clause, the place and date, and the company's signature.
    y += 8;
    b->add<Shape>(nome("ppShapeClausula"), Shape::Rectangle)->setGeometry(0, y - 1, 96, 17);
    const char *const clausula[] = {"Não tendo sido descontada ou colocada em",
                                    "cobrança em Banco, esta N.P.R. será liquidada",
                                    "em escritório na praça de sua emissão."};
    // The index goes before the copy's suffix, giving names such as "ppLabelClausula2Via1".
    for (int i = 0; i < 3; ++i) {
        rotulo(b, QStringLiteral("ppLabelClausula%1").arg(i + 1) + via, QString::fromUtf8(clausula[i]), 2, y, 92,
               negrito);
        y += 5;
    }
    // The loop has moved y down by 15 mm, so y - 10 is 5 mm below the first line of the clause.
    // The positions of the signature box below are also measured back from this advanced y.
    rotulo(b, nome("ppTextLocalData"), {}, 100, y - 10, w - 102, normal);
    b->add<Shape>(nome("ppShapeAssinatura"), Shape::Rectangle)->setGeometry(100, y - 3, w - 100, 14);
    regua(b, nome("ppLineAssinatura"), 106, y + 5, w - 112);
    rotulo(b, nome("ppTextAssinatura"), {}, 106, y + 6, w - 112, {9, true, false, Qt::AlignHCenter, 4.5});
}

// Draws the non-negotiable note. Items common to both layouts carry the same base names as in
// montaRural, which lets one list of texts serve both. There is no logo and no name under the
// signature line here, and the lines are 5 mm high instead of 4.5.
void TNotaPromissoriaEntrada::montaNaoNegociavel(Band *b, const QString &via, double topo)
{
    const double w = page.printableWidth();
    const auto nome = [&via](const char *n) { return QString::fromLatin1(n) + via; };
    const Estilo normal{9, false, false, Qt::AlignLeft, 5};
    const Estilo negrito{9, true, false, Qt::AlignLeft, 5};

    b->add<Shape>(nome("ppShapeTitulo"), Shape::Rectangle)->setGeometry(0, topo + 6, w, 22);
    rotulo(b, nome("ppLabelTitulo"), QStringLiteral("Nota Promissória "), 3, topo + 9, 60,
           {12, true, false, Qt::AlignLeft, 6});
    rotulo(b, nome("ppLabelNumero"), QStringLiteral("Número"), 66, topo + 10, 18, normal);
    rotulo(b, nome("ppTextNumero"), {}, 84, topo + 10, 40, negrito);
    rotulo(b, nome("ppLabelVencimento"), QStringLiteral("Vencimento"), 126, topo + 10, 22, normal);
    rotulo(b, nome("ppTextVencimento"), {}, 148, topo + 10, w - 150, negrito);
    rotulo(b, nome("ppLabelRS"), QStringLiteral("R$"), 126, topo + 19, 10, negrito);
    rotulo(b, nome("ppTextValor"), {}, 138, topo + 18, w - 142, {11, true, false, Qt::AlignRight, 5.5});

    double y = topo + 34;
    rotulo(b, nome("ppLabelAos"), QStringLiteral("Aos"), 2, y, 8, normal);
    rotulo(b, nome("ppTextDia"), {}, 10, y, 98, negrito);
    rotulo(b, nome("ppLabelPagarei"), QStringLiteral("pagarei por esta única via de"), 108, y, 48, normal);
    rotulo(b, nome("ppLabelNP"), QStringLiteral("NOTA PROMISSÓRIA"), 156, y, w - 156, negrito);
    y += 7;
    rotulo(b, nome("ppLabelA"), QStringLiteral("a"), 2, y, 4, normal);
    rotulo(b, nome("ppTextFornecedor"), {}, 6, y, 120, negrito);
    rotulo(b, nome("ppLabelCnpjCpf"), QStringLiteral("CNPJ/CPF Nº"), 128, y, 24, normal);
    rotulo(b, nome("ppTextCnpjCpf"), {}, 152, y, w - 152, negrito);
    y += 7;
    rotulo(b, nome("ppLabelQuantia"), QStringLiteral("ou à sua ordem, a quantia de"), 2, y, 52, normal);
    // The label is 10 mm high to let the amount wrap to a second line, and y then moves 12 mm so
    // that the next sentence stays clear of it.
    Label *extenso = rotulo(b, nome("ppTextExtenso"), {}, 54, y, w - 56, {10, true, false, Qt::AlignLeft, 10});
    extenso->wordWrap = true;
    y += 12;
    rotulo(b, nome("ppLabelMoeda"), QStringLiteral("em moeda corrente deste País."), 2, y, 60, normal);
    rotulo(b, nome("ppLabelPagavel"), QStringLiteral("Pagável em"), 100, y, 22, normal);
    rotulo(b, nome("ppTextPagavel"), {}, 122, y, w - 124, negrito);

    y += 10;
    b->add<Shape>(nome("ppShapeEmitente"), Shape::Rectangle)->setGeometry(0, y - 2, w, 22);
    // This local table hides the member of the same name and holds only item names and captions;
    // the issuer's values are put in by preencheTextos.
    const struct {
        const char *rotulo, *item, *caption;
    } emitente[] = {{"ppLabelEmitente", "ppTextEmitente", "Emitente"},
                    {"ppLabelCpfEmitente", "ppTextCpfEmitente", "CPF/CNPJ"},
                    {"ppLabelEnderecoEmitente", "ppTextEnderecoEmitente", "Endereço"}};
    for (const auto &e : emitente) {
        rotulo(b, nome(e.rotulo), QString::fromUtf8(e.caption), 2, y, 22, normal);
        rotulo(b, nome(e.item), {}, 24, y, w - 26, negrito);
        y += 6;
    }
    y += 6;
    rotulo(b, nome("ppTextLocalData"), {}, 2, y, 110, normal);
    regua(b, nome("ppLineAssinatura"), w - 84, y + 4, 80);
}

// Runs just before the band prints. It collects pairs of base name and text, first the common ones
// and then those of the note's type, and writes the whole list into both copies, so the two cannot
// differ in content.
void TNotaPromissoriaEntrada::preencheTextos(Band &b)
{
    // The value the due date pays of the invoice (an advance's due date pays a part of its title).
    const platform::db::Field *valor = m_vencimento ? m_vencimento->findField(QStringLiteral("VALOR_TITULO")) : nullptr;
    // A missing column, a null value or an empty list gives a zero amount. The test of valor comes
    // first because it is null when there is no due-date dataset, and the later calls would then
    // go through a null pointer.
    const platform::Decimal quantia =
        valor && !valor->isNull() && !m_vencimento->isEmpty() ? valor->asDecimal() : platform::Decimal();
    // An empty "Dia" text reaches DiaExtenso as 0, which is what toInt gives for text that is no
    // number.
    const QString dia = DiaExtenso(texto(m_vencimento, "Dia").toInt()) + QStringLiteral(" dia(s) do mes de ") +
                        texto(m_vencimento, "Mes Ano Vencimento");
    const QString extenso = QStringLiteral("(") + ValorPorExtenso(quantia, 1).toUpper() + QStringLiteral(")");
    const QString cidade = texto(m_empresa, "CIDADE");
    const QString localEmissao = cidade + QStringLiteral(", ") + texto(m_vencimento, "Emissão NP");
    // The names are string literals, so the list can hold bare pointers to them.
    QList<std::pair<const char *, QString>> textos{{"ppTextVencimento", texto(m_vencimento, "Vencimento NP")},
                                                   {"ppTextValor", platform::formatDecimal(FormatoValor(), quantia)},
                                                   {"ppTextDia", dia},
                                                   {"ppTextFornecedor", texto(m_vencimento, "RAZAO_SOCIAL_FORNECEDOR")},
                                                   {"ppTextCnpjCpf", texto(m_vencimento, "CGC_FORNECEDOR")},
                                                   {"ppTextExtenso", extenso},
                                                   {"ppTextLocalData", localEmissao}};
    if (m_tipo == Tipo::Rural) {
        // The company's name is used twice, in the box at the top and under the signature line.
        // quantidade and compraRef print just as the caller left them.
        textos << std::pair{"ppTextEmpresa", texto(m_empresa, "RAZAO_SOCIAL")}
               << std::pair{"ppTextFilial", texto(m_empresa, "ENDERECO") + u' ' + texto(m_empresa, "NUMERO")}
               << std::pair{"ppTextEndereco", cidade + u'-' + texto(m_empresa, "CEP")}
               << std::pair{"ppTextInscricao", texto(m_empresa, "INSCRICAO_ESTADUAL")}
               << std::pair{"ppTextCnpj", texto(m_empresa, "CGC")}
               << std::pair{"ppTextFone", texto(m_empresa, "TELEFONE")}
               << std::pair{"ppTextPraca",
                            cidade + QStringLiteral(" - ") + texto(m_empresa, "UF") + QStringLiteral(", ")}
               << std::pair{"ppTextQuantidade", quantidade}
               << std::pair{"ppTextCompra",
                            QStringLiteral("de ") + compraRef + QStringLiteral(" conforme Nota(s) Fiscal(is)")}
               << std::pair{"ppTextFatura", texto(m_vencimento, "NOTA_ENTRADA")}
               << std::pair{"ppTextAssinatura", texto(m_empresa, "RAZAO_SOCIAL")};
    } else {
        // The issuer's data come from the caller, while the place of payment is still the city of
        // the company's row.
        textos << std::pair{"ppTextNumero", QStringLiteral("Não Negociável")} << std::pair{"ppTextPagavel", cidade}
               << std::pair{"ppTextEmitente", emitente.nome} << std::pair{"ppTextCpfEmitente", emitente.cpfCnpj}
               << std::pair{"ppTextEnderecoEmitente", emitente.endereco};
    }
    // Each base name is joined with each suffix, and a name that finds no Label is skipped. The
    // list may thus hold more entries than the layout has items.
    for (const char *via : {"Via1", "Via2"}) {
        const QString v = QString::fromLatin1(via);
        for (const auto &[item, valorTexto] : textos)
            if (auto *l = qobject_cast<Label *>(b.item(QString::fromLatin1(item) + v)))
                l->text = valorTexto;
        // Only the rural layout has this image; in the other the cast gives null and the logo is
        // left out.
        if (auto *img = qobject_cast<Image *>(b.item(QStringLiteral("ppImageLogo") + v)))
            img->picture = logotipo;
    }
}
