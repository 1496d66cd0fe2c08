/*
 * Builds three printed documents of a cattle purchase settlement: a receipt and two models of
 * rural promissory note, the second with an optional contract page. Each constructor lays out its
 * items once, writing each copy through the same routine under a copy suffix. Before a band
 * prints, its handler looks the labels up by name and writes in the values of the current dataset
 * rows. Language, logo, captions and totals are read only at that point, so callers set them after
 * construction and before printing. The receipt also adds to a running total owned by the caller,
 * which makes its reference text depend on print order.
 */
#include "DocumentosFinanceiros.h"

#include "U_FuncoesTexto.h"
#include "U_ZORVA.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "report/BandItems.h"

using namespace platform::report;
using namespace platform::report::items;
using platform::Currency;
using platform::db::Dataset;

namespace {

// A detail band is 2 * 128 + 8 = 264 mm high. A4 is 297 mm high and loses 10 at the top and 10 at
// the bottom to the margins, which leaves 277. Raising either constant by more than the spare 13
// mm in total makes the band too high for one page.
constexpr double kAlturaVia = 128; // mm: two copies on an A4 band
constexpr double kEspacoVias = 8;  // mm between the copies (the cutting line)
// Holds no currency symbol, because the layouts print the symbol in a label of its own beside the
// amount.
constexpr platform::TextConstant kFormatoValor = u"#,0.00;-#,0.00";

constexpr Estilo kTitulo{12, true};
constexpr Estilo kNormal{9, false, false, Qt::AlignLeft, 4.5};
constexpr Estilo kNegrito{9, true, false, Qt::AlignLeft, 4.5};
constexpr Estilo kMarca{8, true, false, Qt::AlignRight, 4};
constexpr Estilo kPequeno{8, false, false, Qt::AlignLeft, 4};

// The name given here is the only link between building an item and filling it: "ppTextValor" with
// "Via2" gives "ppTextValorVia2", and texto() puts the same name together again at print time.
// Renaming an item in a monta() needs the same change in the matching preenche().
QString nomeVia(const char *item, const QString &via)
{
    return QString::fromLatin1(item) + via;
}

Label *rotuloVia(Band *b, const char *item, const QString &via, const QString &t, double x, double y, double w,
                 const Estilo &e = kNormal)
{
    return rotulo(b, nomeVia(item, via), t, x, y, w, e);
}

// The cutting line between the copies and the two copies of a layout.
template <class Monta>
void duasVias(Band *d, double largura, Monta monta)
{
    // The first copy starts at 0 and the second at 128 + 8 = 136. The cutting line lies at 128 + 4
    // = 132, halfway through the gap. The monta callback has to place everything relative to the
    // top it is given, or both copies land on each other.
    monta(QStringLiteral("Via1"), 0.0, false);
    regua(d, QStringLiteral("ppLineCorte"), 0, kAlturaVia + kEspacoVias / 2, largura);
    monta(QStringLiteral("Via2"), kAlturaVia + kEspacoVias, true);
}

} // namespace

// Picks between total, part and balance by comparing the net amount with what has been receipted
// so far. With three payments of 300 on a net of 900, the running total goes 300, 600, 900: the
// first two receipts say "parcial", and the third says "saldo" because 900 > 900 is false.
std::optional<QString> TextoReferenciaRecibo(const ReferenciaRecibo &r)
{
    // The invoice kind is put in only for the Portuguese text, as in "NFe 123 de 05/03/2024"; the
    // Spanish sentences already say "factura", so theirs is "123 de 05/03/2024".
    const QString complemento = (r.espanhol ? QString() : r.tipoNota + u' ') + r.numero + QStringLiteral(" de ") +
                                r.emissao.toString(QStringLiteral("dd/MM/yyyy"));
    const bool segunda = r.via == 2;
    // A single payment counts as the total when it matches either the net amount or the invoice's
    // own value, so a settlement whose net differs from the invoice still gets this text if one of
    // the two agrees.
    if (r.parcelas == 1 && (r.liquido == r.acumulado || r.valorNota == r.acumulado))
        return (r.espanhol ? (segunda ? QStringLiteral("total líquido de la factura  ")
                                      : QStringLiteral("total liquido de la factura  "))
                           : QStringLiteral("total líquido da ")) +
               complemento;
    if (r.parcelas > 1 && r.liquido > r.acumulado)
        return (r.espanhol ? (segunda ? QStringLiteral("parcial do total líquido de la factura  ")
                                      : QStringLiteral("parcial do total líquido de la factura   "))
                           : QStringLiteral("parcial do total líquido da ")) +
               complemento;
    // Reached only when the running total has caught up with the net amount or passed it, since
    // the test above takes the cases below it. Swapping the two tests would call each instalment a
    // balance.
    if (r.parcelas > 1)
        return (r.espanhol ? QStringLiteral("saldo do total líquido de la factura  ")
                           : QStringLiteral("saldo do total líquido da ")) +
               complemento;
    // Left for a single payment that matches neither amount, for example net 900, invoice 950 and
    // running total 400, and for a payment count below one. The caller then leaves the label
    // alone.
    return std::nullopt;
}

// Everything but digits is dropped first, so "80.012.345-6" and "800123456" both give
// "80012345-6", and masking an already masked number changes nothing. Letters in the input are
// lost as well.
QString MascaraRegistro5860(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    // With one digit there is nothing to put before the hyphen, so it comes back bare; text with
    // no digits gives an empty string.
    if (digitos.size() < 2)
        return digitos;
    return digitos.left(digitos.size() - 1) + u'-' + digitos.right(1);
}

// ---- what the layouts share ----------------------------------------------------------------------

TLayoutDocumentoAcerto::TLayoutDocumentoAcerto(QObject *parent, const QString &nome, Dataset *linhas, Dataset *empresa)
    : Report(parent, nome), m_linhas(linhas), m_empresa(empresa)
{
    page.setMargins(10);
    printIfEmpty = false;
    allowPrintToFile = true;
}

// Reads a column of the current row as text and gives an empty string when the dataset is null,
// closed or without rows, or when the column does not exist. A misspelt column name therefore
// prints as a blank and raises no error. Names are read as UTF-8 because some columns have
// accents, such as "Endereço" and "Emissão".
QString TLayoutDocumentoAcerto::campo(Dataset *d, const char *nome) const
{
    if (!d || !d->active() || d->isEmpty())
        return {};
    const platform::db::Field *f = d->findField(QString::fromUtf8(nome));
    return f ? f->asString() : QString();
}

// An item that is missing, or is not a Label, is skipped without notice, which lets layouts with
// different sets of labels share this helper. A wrong item name shows up only as a label that
// stays as it was built.
void TLayoutDocumentoAcerto::texto(Band &b, const char *item, const QString &t)
{
    for (const char *via : {"Via1", "Via2"})
        if (auto *l = qobject_cast<Label *>(b.item(QString::fromLatin1(item) + QString::fromLatin1(via))))
            l->text = t;
}

// The result is the offset at which the caller's own content starts: 24 with the company's header,
// 0 without it. The marks are 27 wide from w - 30, so they end 3 mm inside the right edge of the
// frame.
double TLayoutDocumentoAcerto::moldura(Band *b, const QString &via, double topo, bool segunda, bool comCabecalho)
{
    const double w = page.printableWidth();
    b->add<Shape>(nomeVia("ppShapeMoldura", via), Shape::Rectangle)->setGeometry(0, topo, w, kAlturaVia);
    rotuloVia(b, "ppLabelVia", via, segunda ? QStringLiteral("2ª Via") : QStringLiteral("1ª Via"), w - 30, topo + 2, 27,
              kMarca);
    if (segunda)
        rotuloVia(b, "ppLabelCopia", via, QStringLiteral("Cópia"), w - 30, topo + 6, 27, kMarca);
    return comCabecalho ? cabecalho(b, via, topo) : 0;
}

// Five rows 4 mm apart start at topo + 2, so the last begins at topo + 18 and ends at topo + 22;
// the returned 24 leaves 2 mm of air. Another row would need a larger return value, and that
// pushes down the whole body of the receipt and of note model 1.
double TLayoutDocumentoAcerto::cabecalho(Band *b, const QString &via, double topo)
{
    auto *logo = b->add<Image>(nomeVia("ppImageLogo", via));
    logo->setGeometry(3, topo + 3, 30, 18);
    logo->keepAspect = true;
    logo->stretch = true;
    // This local hides the method of the same name for the rest of the function, so a bare moldura
    // here means the box around the logo.
    auto *moldura = b->add<Shape>(nomeVia("ppShapeLogo", via), Shape::Rectangle);
    moldura->setGeometry(2, topo + 2, 32, 20);
    double y = topo + 2;
    const struct {
        const char *rotulo, *item, *texto;
    } linhas[] = {
        {"ppLabelEmpresa", "ppTextEmpresa", "Empresa"},
        {"ppLabelFilial", "ppTextFilial", "Filial"},
        {"ppLabelEndereco", "ppTextEndereco", "Endereço"},
        {"ppLabelInscricao", "ppTextInscricao", "Inscr. Est."},
        {"ppLabelCnpj", "ppTextCnpj", "CNPJ"},
    };
    for (const auto &l : linhas) {
        rotuloVia(b, l.rotulo, via, QString::fromUtf8(l.texto), 37, y, 20, kPequeno);
        rotuloVia(b, l.item, via, {}, 57, y, 90, kNegrito);
        y += 4;
    }
    // Placed level with the fourth row, "Inscr. Est.", which lies at topo + 2 + 3 * 4 = topo + 14.
    // If the rows or their spacing change, this offset has to follow by hand.
    rotuloVia(b, "ppLabelFone", via, QStringLiteral("Fone/Fax"), 120, topo + 14, 16, kPequeno);
    rotuloVia(b, "ppTextFone", via, {}, 136, topo + 14, 40, kNegrito);
    return 24;
}

void TLayoutDocumentoAcerto::preencheCabecalho(Band &b)
{
    texto(b, "ppTextEmpresa", empresa("RAZAO_SOCIAL"));
    texto(b, "ppTextFilial", empresa("Filial"));
    texto(b, "ppTextEndereco", empresa("Endereço"));
    texto(b, "ppTextInscricao", empresa("INSCRICAO_ESTADUAL"));
    texto(b, "ppTextFone", empresa("FAX"));
    texto(b, "ppTextCnpj", espanhol ? MascaraRegistro5860(empresa("CGC")) : empresa("CGC"));
    // The picture is assigned only while the image is still empty, so the first band sets it and
    // later bands reuse it. Changing logotipo after that has no effect on this report object.
    for (const char *via : {"Via1", "Via2"})
        if (auto *i = qobject_cast<Image *>(b.item(QStringLiteral("ppImageLogo") + QString::fromLatin1(via))))
            if (i->visible && i->picture.isNull())
                i->picture = logotipo;
}

// ---- the receipt ----------------------------------------------------------------------------------

TReciboAcerto::TReciboAcerto(QObject *parent, Dataset *linhas, Dataset *empresa)
    : TLayoutDocumentoAcerto(parent, QStringLiteral("ppRecibo"), linhas, empresa)
{
    title = QStringLiteral("Recibo");
    // linha() reads whatever row this dataset stands on, so the dataset that drives the detail
    // band must be the same one passed to the base class as linhas.
    dataset = linhas;
    Band *d = addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 2 * kAlturaVia + kEspacoVias);
    // Capturing by reference is fine here because duasVias runs the callback before it returns.
    // The print handler below is stored and runs after the constructor has ended, so it captures
    // only this.
    duasVias(d, page.printableWidth(),
             [&](const QString &via, double topo, bool segunda) { monta(d, via, topo, segunda); });
    d->beforePrint = [this](Band &b) { preenche(b); };
}

// The cursor y walks down from topo + 24 and reaches topo + 97 at the payee block, whose four rows
// of 4.5 end at topo + 115. That leaves 13 mm before the lower edge of the 128 mm frame for any
// added line. Labels created with empty text are the ones preenche() writes.
void TReciboAcerto::monta(Band *b, const QString &via, double topo, bool segunda)
{
    const double w = page.printableWidth();
    double y = topo + moldura(b, via, topo, segunda);
    rotuloVia(b, "ppLabelRecibo", via, QStringLiteral("  Recibo"), 4, y, 40, kTitulo);
    rotuloVia(b, "ppLabelValorRecebido", via, QStringLiteral("Valor Recebido"), 110, y + 1, 28, kNegrito);
    rotuloVia(b, "ppTextSifrao", via, {}, 140, y + 1, 10, kNegrito);
    rotuloVia(b, "ppTextValor", via, {}, 150, y + 1, w - 154, {10, true, false, Qt::AlignRight, 4.5});
    y += 10;
    rotuloVia(b, "ppLabelDeclaro", via,
              QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma"), 4, y, 105);
    rotuloVia(b, "ppTextFirma", via, {}, 110, y, w - 112, kNegrito);
    y += 6;
    rotuloVia(b, "ppLabelImportancia", via, QStringLiteral("a importância líquida de"), 4, y, 42);
    rotuloVia(b, "ppTextSifrao2", via, {}, 46, y, 8, kNegrito);
    rotuloVia(b, "ppTextValor2", via, {}, 54, y, 26, kNegrito);
    // The amount in words may wrap: a height of 9 holds two lines of 4.5, and the step of 11 that
    // follows keeps 2 mm clear below them.
    auto *extenso = rotuloVia(b, "ppTextExtenso", via, {}, 80, y, w - 82, kNegrito);
    extenso->wordWrap = true;
    extenso->height = 9;
    y += 11;
    rotuloVia(b, "ppLabelReferente", via, QStringLiteral("referente ao pagamento de"), 4, y, 44);
    rotuloVia(b, "ppTextReferencia", via, {}, 48, y, w - 50, kNegrito);
    y += 6;
    rotuloVia(b, "ppLabelNegocio", via, QStringLiteral("relativo ao negócio de compra de gado de"), 4, y, 68);
    rotuloVia(b, "ppTextNome", via, {}, 72, y, w - 74, kNegrito);
    y += 6;
    rotuloVia(b, "ppLabelInscricaoProdutor", via, QStringLiteral(".E.Nº "), 4, y, 12);
    rotuloVia(b, "ppTextInscricaoProdutor", via, {}, 16, y, 50, kNegrito);
    rotuloVia(b, "ppLabelUF", via, QStringLiteral("UF"), 70, y, 8);
    rotuloVia(b, "ppTextUF", via, {}, 78, y, 12, kNegrito);
    y += 7;
    auto *verdade =
        rotuloVia(b, "ppLabelVerdade", via,
                  QStringLiteral("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável "
                                 "quitação, nada mais tendo a receber. "),
                  4, y, w - 8);
    verdade->wordWrap = true;
    verdade->height = 9;
    y += 11;
    rotuloVia(b, "ppTextLocalData", via, {}, 4, y, 110);
    y += 10;
    regua(b, nomeVia("ppLineAssinatura", via), 4, y, 90);
    rotuloVia(b, "ppLabelAssinatura", via, QStringLiteral("Assinatura"), 4, y + 1, 40, kPequeno);
    rotuloVia(b, "ppLabelChave", via, QStringLiteral("Chave:"), w - 60, y + 1, 14, kPequeno);
    rotuloVia(b, "ppTextChave", via, {}, w - 46, y + 1, 42, kNegrito);
    y += 6;
    const struct {
        const char *rotulo, *item, *texto;
    } payee[] = {{"ppLabelNomePagador", "ppTextNomePagador", "Nome"},
                 {"ppLabelEnderecoPagador", "ppTextEnderecoPagador", "Endereço"},
                 {"ppLabelCidadePagador", "ppTextCidadePagador", "Cidade"},
                 {"ppLabelCpfCnpj", "ppTextCpfCnpj", "CPF/CNPJ:"}};
    for (const auto &p : payee) {
        rotuloVia(b, p.rotulo, via, QString::fromUtf8(p.texto), 4, y, 20, kPequeno);
        rotuloVia(b, p.item, via, {}, 24, y, w - 28, kNegrito);
        y += 4.5;
    }
}

// Runs once for each detail band, on the row being printed. The amount has to enter the running
// total before the reference text is worked out, because that text compares a total which includes
// this receipt.
void TReciboAcerto::preenche(Band &b)
{
    preencheCabecalho(b);
    // Fetched directly, not through linha(), because the amount is needed as a number; there is no
    // fallback for a missing column here. A null value counts as an empty Currency and still
    // prints.
    const platform::db::Field &v = m_linhas->fieldByName(QStringLiteral("VALOR"));
    const Currency valor = v.isNull() ? Currency() : v.asCurrency();
    // Each run of this handler adds the amount again, so the caller has to reset its total before
    // a new print run, or the part and balance texts come out for the wrong receipts.
    if (acumulado)
        *acumulado += valor;
    const QString sifrao = linha("SIFRAO");
    const QString quantia = platform::formatCurrency(kFormatoValor, valor);
    // The language flag plays no part in this choice: words in another language come only from the
    // valorExtenso callback, and without one the built-in function is used.
    const QString palavras =
        valorExtenso ? valorExtenso(platform::Decimal(valor)) : ValorPorExtenso(platform::Decimal(valor), 1);
    texto(b, "ppTextSifrao", sifrao);
    texto(b, "ppTextSifrao2", sifrao);
    texto(b, "ppTextValor", quantia);
    texto(b, "ppTextValor2", quantia);
    texto(b, "ppTextExtenso", QStringLiteral("(") + palavras.toUpper() + QStringLiteral(")"));
    texto(b, "ppTextFirma", empresa("RAZAO_SOCIAL"));
    texto(b, "ppTextNome", linha("NOME"));
    // The block under the signature takes its data from the same row and the same NOME as the line
    // above it, so it describes the person who signs for the money.
    texto(b, "ppTextNomePagador", linha("NOME"));
    texto(b, "ppTextInscricaoProdutor", espanhol ? MascaraRegistro5860(linha("RG_INSCRICAO")) : linha("RG_INSCRICAO"));
    texto(b, "ppTextUF", linha("UF"));
    texto(b, "ppTextEnderecoPagador", linha("ENDERECO"));
    texto(b, "ppTextCidadePagador", linha("CIDADE"));
    texto(b, "ppTextCpfCnpj", linha("CPF_CNPJ"));
    texto(b, "ppTextChave", linha("SEQUENCIAL_TITULO_PAGAR"));
    texto(b, "ppTextLocalData", empresa("CIDADE") + QStringLiteral(" ,") + linha("Emissão"));
    ReferenciaRecibo r;
    r.espanhol = espanhol;
    r.parcelas = parcelas;
    r.liquido = m_linhas->fieldByName(QStringLiteral("VALOR_LIQUIDO")).asCurrency();
    r.valorNota = m_linhas->fieldByName(QStringLiteral("VALOR NOTA ENTRADA")).asCurrency();
    // Without a caller's total, each receipt is judged by its own amount. A single payment still
    // gets the right text, but with three payments of 300 on a net of 900 all three would read
    // "parcial".
    r.acumulado = acumulado ? *acumulado : valor;
    r.tipoNota = tipoNota;
    r.numero = linha("NOTA_ENTRADA");
    r.emissao = m_linhas->fieldByName(QStringLiteral("EMISSAO NOTA ENTRADA")).asDateTime().date();
    // This label is filled copy by copy, not through texto(), because the Spanish wording depends
    // on the copy number and texto() writes one text to both.
    for (int via = 1; via <= 2; ++via) {
        r.via = via;
        if (const auto t = TextoReferenciaRecibo(r))
            if (auto *l = qobject_cast<Label *>(b.item(QStringLiteral("ppTextReferenciaVia%1").arg(via))))
                l->text = *t;
    }
}

// ---- the rural promissory note, model 1 -------------------------------------------------------------

TNotaPromissoriaRural1::TNotaPromissoriaRural1(QObject *parent, Dataset *linhas, Dataset *empresa)
    : TLayoutDocumentoAcerto(parent, QStringLiteral("ppNotaPromissoriaRural"), linhas, empresa)
{
    title = QStringLiteral("Nota Promissória Rural");
    dataset = linhas;
    Band *d = addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 2 * kAlturaVia + kEspacoVias);
    duasVias(d, page.printableWidth(),
             [&](const QString &via, double topo, bool segunda) { monta(d, via, topo, segunda); });
    d->beforePrint = [this](Band &b) { preenche(b); };
}

void TNotaPromissoriaRural1::monta(Band *b, const QString &via, double topo, bool segunda)
{
    const double w = page.printableWidth();
    // The cursor goes from topo + 24 to the signature line at topo + 101, and the lowest label
    // ends near topo + 106, within the 128 mm frame.
    double y = topo + moldura(b, via, topo, segunda);
    rotuloVia(b, "ppLabelTitulo", via, QStringLiteral("   Nota Promissória Rural "), 4, y, 70, kTitulo);
    // The box spans y - 1 to y + 13 and has to enclose both the due date at y and the amount at y
    // + 6; the step of 16 then clears it. ajustaPais() finds it again by its name.
    auto *caixa = b->add<Shape>(nomeVia("ppShapeValor", via), Shape::Rectangle);
    caixa->setGeometry(110, y - 1, w - 112, 14);
    rotuloVia(b, "ppLabelVencimento", via, QStringLiteral("Vencimento"), 112, y, 22, kNegrito);
    rotuloVia(b, "ppTextVencimento", via, {}, 134, y, w - 138, kNormal);
    rotuloVia(b, "ppTextSifrao", via, {}, 112, y + 6, 10, kNegrito);
    rotuloVia(b, "ppTextValor", via, {}, 124, y + 6, w - 128, {10, true, false, Qt::AlignRight, 4.5});
    y += 16;
    rotuloVia(b, "ppLabelAos", via, QStringLiteral("Aos"), 4, y, 8);
    rotuloVia(b, "ppTextDiaExtenso", via, {}, 12, y, 34, kNegrito);
    rotuloVia(b, "ppLabelDiasMes", via, QStringLiteral(" dia(s) do mes de "), 46, y, 32);
    rotuloVia(b, "ppTextMesAno", via, {}, 78, y, 50, kNegrito);
    rotuloVia(b, "ppLabelPorEsta", via, QStringLiteral(" por esta "), 128, y, 16);
    rotuloVia(b, "ppLabelNPR", via, QStringLiteral("NOTA PROMISSÓRIA RURAL"), 144, y, w - 146, kNegrito);
    y += 6;
    rotuloVia(b, "ppLabelPagaremos", via, QStringLiteral("pagaremos à "), 4, y, 22);
    rotuloVia(b, "ppTextNome", via, {}, 26, y, 100, kNegrito);
    rotuloVia(b, "ppLabelCnpjCpf", via, QStringLiteral("CNPJ/CPF Nº "), 126, y, 22);
    rotuloVia(b, "ppTextCpfCnpj", via, {}, 148, y, w - 150, kNegrito);
    y += 6;
    rotuloVia(b, "ppLabelPraca", via, QStringLiteral("ou à sua ordem na praça de "), 4, y, 46);
    rotuloVia(b, "ppTextPraca", via, {}, 50, y, 60, kNegrito);
    rotuloVia(b, "ppLabelQuantia", via, QStringLiteral("- a quantia de"), 110, y, 24);
    y += 6;
    auto *extenso = rotuloVia(b, "ppTextExtenso", via, {}, 4, y, w - 8, kNegrito);
    extenso->wordWrap = true;
    extenso->height = 9;
    y += 11;
    rotuloVia(b, "ppLabelCompra", via, QStringLiteral("pelo valor da compra que lhe fizemos de"), 4, y, 66);
    rotuloVia(b, "ppTextCabecas", via, {}, 70, y, 14, kNegrito);
    // Built empty because legendaEspecie is a public field set after the constructor has run; its
    // text is written at print time.
    rotuloVia(b, "ppLabelEspecie", via, {}, 84, y, w - 86);
    y += 6;
    rotuloVia(b, "ppLabelFatura", via, QStringLiteral("Fatura Nº(s)"), 4, y, 22);
    rotuloVia(b, "ppTextFatura", via, {}, 26, y, w - 28, kNegrito);
    y += 8;
    // The clause is split into three labels 4 mm apart, which fixes its line breaks and keeps it
    // left of x = 90, where the place and date stand.
    rotuloVia(b, "ppLabelClausula1", via, QStringLiteral("Não tendo sido descontada ou colocada em"), 4, y, 80,
              kPequeno);
    rotuloVia(b, "ppLabelClausula2", via, QStringLiteral("cobrança em Banco, esta N.P.R. será liquidada"), 4, y + 4, 80,
              kPequeno);
    rotuloVia(b, "ppLabelClausula3", via, QStringLiteral("em escritório na praça de sua emissão."), 4, y + 8, 80,
              kPequeno);
    rotuloVia(b, "ppTextLocal", via, {}, 90, y + 2, 40);
    rotuloVia(b, "ppTextEmissao", via, {}, 130, y + 2, w - 132);
    y += 18;
    regua(b, nomeVia("ppLineAssinatura", via), w - 90, y, 86);
    rotuloVia(b, "ppTextEmitenteEmpresa", via, {}, w - 90, y + 1, 86, {8, true, false, Qt::AlignHCenter, 4});
    rotuloVia(b, "ppLabelChave", via, QStringLiteral("Chave:"), 4, y + 1, 14, kPequeno);
    rotuloVia(b, "ppTextChave", via, {}, 18, y + 1, 40, kNegrito);
}

// Call it after espanhol is set and before printing; with the flag false it does nothing. It
// assigns fixed positions and does not shift by an amount, so a second call changes nothing more,
// but clearing the flag later does not bring the first layout back.
void TNotaPromissoriaRural1::ajustaPais()
{
    if (!espanhol)
        return;
    // The positions below are given in inches while the layout works in millimetres, so 2.6458
    // moves the issue date to about 67.2 mm.
    constexpr double pol = 25.4; // mm per inch
    for (const char *via : {"Via1", "Via2"}) {
        const QString v = QString::fromLatin1(via);
        if (auto *m = item(QStringLiteral("ppShapeMoldura") + v)) {
            m->left = 0.0521 * pol;
            m->width = 7.5312 * pol;
        }
        if (auto *m = item(QStringLiteral("ppShapeValor") + v)) {
            m->width = 5.2812 * pol;
            m->left = 1.1042 * pol;
        }
        if (auto *t = item(QStringLiteral("ppTextEmpresa") + v))
            t->left = 1.9271 * pol;
        if (auto *t = item(QStringLiteral("ppTextLocal") + v))
            t->left = 0.1042 * pol;
        if (auto *t = item(QStringLiteral("ppTextEmissao") + v))
            t->left = 2.6458 * pol;
        // Only the box around the logo is hidden. The image is a separate item, stays visible and
        // still receives its picture in preencheCabecalho().
        if (auto *m = item(QStringLiteral("ppShapeLogo") + v))
            m->visible = false;
        if (auto *l = qobject_cast<Label *>(item(QStringLiteral("ppLabelDiasMes") + v)))
            l->text = QStringLiteral(" dia(s) del mes de ");
    }
}

void TNotaPromissoriaRural1::preenche(Band &b)
{
    preencheCabecalho(b);
    const platform::db::Field &v = m_linhas->fieldByName(QStringLiteral("VALOR"));
    const Currency valor = v.isNull() ? Currency() : v.asCurrency();
    const int dia = m_linhas->fieldByName(QStringLiteral("Dia")).asInteger();
    // In the Spanish layout the words come from a column of the row and the valorExtenso callback
    // is not consulted. Otherwise the callback wins, and the built-in function is the last resort.
    // The receipt differs here, as it has no column for this.
    const QString palavras = espanhol       ? linha("VALOR_TOTAL_EXTENSO")
                             : valorExtenso ? valorExtenso(platform::Decimal(valor))
                                            : ValorPorExtenso(platform::Decimal(valor), 1);
    texto(b, "ppTextVencimento", linha("Vencimento"));
    texto(b, "ppTextSifrao", linha("SIFRAO"));
    texto(b, "ppTextValor", platform::formatCurrency(kFormatoValor, valor));
    // The flag does not change the day's wording, so a Spanish printout needs the diaExtenso
    // callback.
    texto(b, "ppTextDiaExtenso", diaExtenso ? diaExtenso(dia) : DiaExtenso(dia));
    texto(b, "ppTextMesAno", linha("Mes Ano Vencimento"));
    texto(b, "ppTextNome", linha("NOME"));
    texto(b, "ppTextCpfCnpj", espanhol ? MascaraRegistro5860(linha("CPF_CNPJ")) : linha("CPF_CNPJ"));
    texto(b, "ppTextPraca", empresa("CIDADE_UF"));
    texto(b, "ppTextExtenso", QStringLiteral("(") + palavras.toUpper() + QStringLiteral(")"));
    texto(b, "ppTextCabecas", linha("CABECAS"));
    texto(b, "ppLabelEspecie", legendaEspecie);
    texto(b, "ppTextFatura", linha("NOTA_ENTRADA"));
    texto(b, "ppTextLocal", empresa("CIDADE") + QStringLiteral(", "));
    texto(b, "ppTextEmissao", linha("Emissão"));
    texto(b, "ppTextEmitenteEmpresa", empresa("RAZAO_SOCIAL"));
    texto(b, "ppTextChave", linha("SEQUENCIAL_TITULO_PAGAR"));
}

// ---- the rural promissory note, model 2, and the purchase contract ----------------------------------

TNotaPromissoriaRural2::TNotaPromissoriaRural2(QObject *parent, Dataset *titulo, Dataset *linhas, Dataset *empresa)
    : TLayoutDocumentoAcerto(parent, QStringLiteral("ppNotaPromissoriaRural2"), linhas, empresa), m_titulo(titulo)
{
    title = QStringLiteral("Nota Promissória Rural");
    // The title's dataset drives this report, and nothing in this class moves the instalments'
    // dataset. The caller must leave that one on the matching instalment, because linha() reads
    // its current row for both the note and the contract.
    dataset = titulo;
    Band *d = addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 2 * kAlturaVia + kEspacoVias);
    duasVias(d, page.printableWidth(),
             [&](const QString &via, double topo, bool segunda) { monta(d, via, topo, segunda); });
    d->beforePrint = [this](Band &b) { preenche(b); };

    // Page 2: the purchase contract.
    Band *s = addBand(BandType::Summary, QStringLiteral("ppSummaryBand1"), 40);
    s->newPage = true;
    const double w = page.printableWidth();
    auto *cabeca =
        rotulo(s, QStringLiteral("ppTextTituloContrato"), {}, 60, 0, w - 60, {10, true, false, Qt::AlignRight, 10});
    cabeca->wordWrap = true;
    cabeca->stretch = true;
    auto *corpo = s->add<Memo>(QStringLiteral("ppMemoContrato"));
    corpo->setGeometry(0, 14, w, 20);
    corpo->font.setPointSizeF(9);
    corpo->wordWrap = true;
    corpo->stretch = true;
    corpo->alignment = Qt::AlignJustify | Qt::AlignTop;
    // The heading can grow with the company's name. Tying the body to it moves the body down by
    // the same amount; without this, a heading that outgrows its 10 mm would run into the text
    // that starts at 14.
    corpo->shiftRelativeTo = cabeca;
    // Page 2 only with the contract.
    beforePrint = [this, s](Report &) { s->visible = contrato; };
    // The texts are set here and not in the constructor because the title's row is read as the
    // page prints. Inside the handler the method is called as this->titulo, since the bare name
    // means the constructor's parameter.
    s->beforePrint = [this](Band &) {
        if (auto *c = qobject_cast<Label *>(item(QStringLiteral("ppTextTituloContrato"))))
            c->text = QStringLiteral("INSTRUMENTO PARTICULAR DE COMPRA E VENDA DE BOVINOS PARA ABATE, QUE ENTRE SI "
                                     "FIRMAM ") +
                      this->titulo("RAZAO_SOCIAL") + QStringLiteral(" E,");
        if (auto *m = qobject_cast<Label *>(item(QStringLiteral("ppMemoContrato"))))
            m->text = TextoContrato();
    };
}

void TNotaPromissoriaRural2::monta(Band *b, const QString &via, double topo, bool segunda)
{
    const double w = page.printableWidth();
    // The shared header is turned off because this model prints its own, with other labels. The
    // returned height is 0 and is ignored, so the body's start at topo + 24 is set by hand below
    // and must follow any change to this heading.
    moldura(b, via, topo, segunda, false);
    auto *logo = b->add<Image>(nomeVia("ppImageLogo", via));
    logo->setGeometry(3, topo + 3, 30, 18);
    logo->keepAspect = true;
    logo->stretch = true;
    rotuloVia(b, "ppTextEmpresa", via, {}, 37, topo + 4, 110, kNegrito);
    rotuloVia(b, "ppTextEnderecoEmpresa", via, {}, 37, topo + 9, 110, kPequeno);
    rotuloVia(b, "ppTextCnpjEmpresa", via, {}, 37, topo + 14, 110, kPequeno);
    double y = topo + 24;
    rotuloVia(b, "ppLabelTitulo", via, QStringLiteral("NOTA PROMISSÓRIA RURAL"), 4, y, 80, kTitulo);
    rotuloVia(b, "ppLabelNumero", via, QStringLiteral("Nº"), 90, y + 1, 8, kNegrito);
    rotuloVia(b, "ppTextNumero", via, {}, 98, y + 1, 30, kNegrito);
    rotuloVia(b, "ppLabelVencimento", via, QStringLiteral("Vencimento"), 130, y + 1, 22, kNegrito);
    rotuloVia(b, "ppTextVencimento", via, {}, 152, y + 1, w - 154);
    // The symbol is fixed text in this model, unlike the other two layouts, which take it from the
    // SIFRAO column.
    rotuloVia(b, "ppLabelRS", via, QStringLiteral("R$"), 130, y + 7, 8, kNegrito);
    rotuloVia(b, "ppTextValor", via, {}, 138, y + 7, w - 142, {10, true, false, Qt::AlignRight, 4.5});
    y += 14;
    rotuloVia(b, "ppLabelAos", via, QStringLiteral("Aos"), 4, y, 8);
    rotuloVia(b, "ppTextVencimentoExtenso", via, {}, 12, y, 100, kNegrito);
    rotuloVia(b, "ppLabelPorEsta", via, QStringLiteral(" por esta "), 112, y, 16);
    rotuloVia(b, "ppLabelNPR", via, QStringLiteral("NOTA PROMISSÓRIA RURAL"), 128, y, w - 130, kNegrito);
    y += 6;
    rotuloVia(b, "ppLabelPagaremos", via, QStringLiteral("pagaremos à "), 4, y, 22);
    rotuloVia(b, "ppTextFornecedor", via, {}, 26, y, 100, kNegrito);
    rotuloVia(b, "ppLabelCnpjCpf", via, QStringLiteral("CNPJ/CPF Nº "), 126, y, 22);
    rotuloVia(b, "ppTextCpfCnpj", via, {}, 148, y, w - 150, kNegrito);
    y += 6;
    rotuloVia(b, "ppLabelPraca", via, QStringLiteral("na praça de ("), 4, y, 22);
    rotuloVia(b, "ppTextPraca", via, {}, 26, y, 60, kNegrito);
    rotuloVia(b, "ppLabelQuantia", via, QStringLiteral(")- a quantia de"), 86, y, 26);
    y += 6;
    auto *extenso = rotuloVia(b, "ppTextExtenso", via, {}, 4, y, w - 8, kNegrito);
    extenso->wordWrap = true;
    extenso->height = 9;
    y += 11;
    rotuloVia(b, "ppLabelCompra", via, QStringLiteral("pelo valor da compra que lhe fizemos de"), 4, y, 66);
    rotuloVia(b, "ppTextCabecas", via, {}, 70, y, w - 72, kNegrito);
    y += 6;
    rotuloVia(b, "ppLabelConforme", via, QStringLiteral("conforme Nota(s) Fiscal(is) Fatura Nº(s)"), 4, y, 66);
    rotuloVia(b, "ppTextFatura", via, {}, 70, y, w - 72, kNegrito);
    y += 7;
    // Three lines of 4 mm fit in the height of 12, so a longer remark has no room reserved. The
    // step of 16 leaves 4 mm before the place and date.
    auto *obs = rotuloVia(b, "ppTextObservacao", via, {}, 4, y, w - 8, kPequeno);
    obs->wordWrap = true;
    obs->height = 12;
    y += 16;
    rotuloVia(b, "ppTextLocalData", via, {}, 4, y, 110);
    regua(b, nomeVia("ppLineAssinatura", via), w - 90, y + 8, 86);
    rotuloVia(b, "ppTextEmitenteEmpresa", via, {}, w - 90, y + 9, 86, {8, true, false, Qt::AlignHCenter, 4});
}

// The company's details come from the title's row, not from the company's dataset, so
// preencheCabecalho() is not used and the logo is set here again. Amount and due date in words are
// columns too, which means the valorExtenso and diaExtenso callbacks and the language flag have no
// effect on this note.
void TNotaPromissoriaRural2::preenche(Band &b)
{
    texto(b, "ppTextEmpresa", titulo("RAZAO_SOCIAL"));
    texto(b, "ppTextEnderecoEmpresa",
          titulo("ENDERECO_EMPRESA") + QStringLiteral(" - ") + titulo("CIDADE_UF_EMPRESA") +
              QStringLiteral(" - Fone: ") + titulo("TELEFONE"));
    texto(b, "ppTextCnpjEmpresa",
          QStringLiteral("CNPJ: ") + titulo("CGC") + QStringLiteral("   Inscr. Est.: ") + titulo("INSCRICAO_ESTADUAL"));
    const Currency valor = m_titulo->fieldByName(QStringLiteral("VALOR")).asCurrency();
    texto(b, "ppTextNumero", titulo("SEQUENCIAL_TITULO_PAGAR"));
    texto(b, "ppTextVencimento",
          m_titulo->fieldByName(QStringLiteral("DATA_VENCIMENTO"))
              .asDateTime()
              .date()
              .toString(QStringLiteral("dd/MM/yyyy")));
    texto(b, "ppTextValor", platform::formatCurrency(kFormatoValor, valor));
    texto(b, "ppTextVencimentoExtenso", titulo("VENCIMENTO_EXTENSO"));
    texto(b, "ppTextFornecedor", titulo("NOME_FORNECEDOR"));
    texto(b, "ppTextCpfCnpj", titulo("CPF_CNPJ_FORNECEDOR"));
    texto(b, "ppTextPraca", titulo("CIDADE_UF_EMPRESA"));
    texto(b, "ppTextExtenso", QStringLiteral("(") + titulo("VALOR_EXTENSO").toUpper() + QStringLiteral(")"));
    // The two parts are joined with nothing between them, so any blank has to come from the column
    // or from the caption.
    texto(b, "ppTextCabecas", linha("CABECAS_EXTENSO_NPR") + legendaEspecie);
    texto(b, "ppTextFatura", linha("NOTA_ENTRADA"));
    texto(b, "ppTextObservacao", titulo("OBSERVACAO_NPR"));
    texto(b, "ppTextLocalData", titulo("CIDADE_UF_EMPRESA") + QStringLiteral(", ") + linha("Emissão"));
    texto(b, "ppTextEmitenteEmpresa", titulo("RAZAO_SOCIAL"));
    for (const char *via : {"Via1", "Via2"})
        if (auto *i = qobject_cast<Image *>(b.item(QStringLiteral("ppImageLogo") + QString::fromLatin1(via))))
            if (i->visible && i->picture.isNull())
                i->picture = logotipo;
}

// Scans the template from left to right, cuts out the name between each pair of marks and puts the
// field's value in its place. The template is static and shared between calls, so the work is done
// on a copy.
QString TNotaPromissoriaRural2::TextoContrato() const
{
    // The contract as one text with merge fields: «FIELD» of the instalment (marked with the
    // instalment's columns) or of the title's row.
    static const QString modelo = QStringLiteral(
        "«NOME_FORNECEDOR», produtor rural, inscrito no cadastro de produtores sob o nº «RG_INSCRICAO», "
        "CPF/CNPJ nº «CPF_CNPJ_FORNECEDOR», estabelecido em «ENDERECO», doravante denominado VENDEDOR.\n\n"
        "E, de outro lado,\n\n"
        "«RAZAO_SOCIAL», pessoa jurídica de direito privado, inscrita no CNPJ sob o nº «CGC», com sede em "
        "«ENDERECO_EMPRESA», na cidade de «CIDADE_EMPRESA», Estado de «UF_EMPRESA», doravante denominada "
        "COMPRADORA.\n\n"
        "têm entre si justo e contratado o que segue:\n\n"
        "CAPÍTULO I - DO OBJETO\n"
        "Cláusula 1ª - O presente instrumento tem por objeto a compra e venda de «CABECAS» («CABECAS_EXTENSO») "
        "cabeças de bovinos para abate, de propriedade do VENDEDOR.\n\n"
        "CAPÍTULO II -\tDO PREÇO E FORMA DE PAGAMENTO\n"
        "Cláusula 2ª - Pelos bovinos a COMPRADORA pagará ao VENDEDOR o preço total de «VALOR_VENCIMENTOS» "
        "(«VALOR_CONTRATO_EXTENSO»), conforme a(s) Nota(s) Fiscal(is) nº «NOTA_ENTRADA_CONTRATO».\n"
        "Cláusula 3ª - O pagamento será feito por Nota Promissória Rural, vinculada à transferência eletrônica para "
        "a conta corrente nº «CONTA_CORRENTE_FORNECEDOR», agência «CODIGO_AGENCIA», do banco «DESCRICAO_BANCO», de "
        "titularidade do VENDEDOR; o comprovante da transferência servirá como recibo de quitação.\n\n"
        "CAPÍTULO III\t- DO PRAZO DO PAGAMENTO\n"
        "Cláusula 4ª - O pagamento será efetuado nos seguintes vencimentos: «VENCIMENTO_CONTRATO».\n\n"
        "CAPÍTULO IV - DAS DISPOSIÇÕES FINAIS\n"
        "Cláusula 5ª - Nenhuma das partes poderá endossar, transferir ou ceder os direitos deste instrumento sem o "
        "consentimento da outra.\n"
        "Cláusula 6ª - Fica eleito o foro da comarca de «CIDADE_EMPRESA» - «UF_EMPRESA» para dirimir as questões "
        "deste instrumento.\n\n"
        "E, por estarem assim justas e contratadas, as partes assinam o presente instrumento em duas vias de igual "
        "teor e forma, na presença das testemunhas abaixo.\n\n"
        "«CIDADE_EMPRESA» - «UF_EMPRESA», «Emissão»\n\n\n"
        "____________________________________\t\t____________________________________\n"
        "COMPRADORA\t\t\t\t\t\tVENDEDOR\n\n"
        "Testemunhas:\n\n"
        "____________________________________\t\t____________________________________\n"
        "Nome:\t\t\t\t\t\t\tNome:\n"
        "CPF:\t\t\t\t\t\t\tCPF:\n"
        "RG:\t\t\t\t\t\t\tRG:");
    // From the current instalment; every other field comes from the title's row.
    static const QStringList daParcela = {QStringLiteral("RG_INSCRICAO"),
                                          QStringLiteral("ENDERECO"),
                                          QStringLiteral("CABECAS"),
                                          QStringLiteral("CABECAS_EXTENSO"),
                                          QStringLiteral("NOTA_ENTRADA_CONTRATO"),
                                          QStringLiteral("VENCIMENTO_CONTRATO"),
                                          QStringLiteral("Emissão")};
    QString texto = modelo;
    qsizetype de = 0;
    while ((de = texto.indexOf(u'«', de)) >= 0) {
        const qsizetype ate = texto.indexOf(u'»', de);
        // An opening mark with no closing one ends the merge, and the rest of the text stays as
        // written.
        if (ate < 0)
            break;
        // A name missing from daParcela is looked up in the title's row. A new instalment field
        // therefore has to be added to that list as well as to the template, or campo() finds no
        // such column and the field vanishes from the contract as an empty text.
        const QString nome = texto.mid(de + 1, ate - de - 1);
        QString valor;
        // The one field formatted as money; the others go in as the text their column gives. The
        // symbol is part of this pattern because the contract is running text with no separate
        // label for it.
        if (nome == QLatin1String("VALOR_VENCIMENTOS"))
            valor =
                platform::formatCurrency(QStringLiteral("R$ #,0.00;-#,0.00"), m_titulo->fieldByName(nome).asCurrency());
        else
            valor = daParcela.contains(nome) ? linha(nome.toUtf8().constData()) : titulo(nome.toUtf8().constData());
        // The + 1 takes the closing mark along: with «CGC» at position 0, ate is 4 and 5
        // characters are replaced.
        texto.replace(de, ate - de + 1, valor);
        // Continuing after the inserted value keeps marks inside the data from being expanded as
        // fields. An empty value leaves the position where it was, and the search goes on with the
        // text that has closed up.
        de += valor.size();
    }
    return texto;
}
