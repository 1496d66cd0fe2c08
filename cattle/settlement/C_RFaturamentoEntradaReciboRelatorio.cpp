/*
 * Builds the fixed layout of a receipt printed twice on one page and keeps pointers to the items
 * whose text is filled in later. The constructor makes one report with two bands of equal height
 * and runs the same drawing code for both, once for each entry of Vias. The small helpers create
 * an item in a band, place it in millimetres and return it, so that the constructor can store or
 * adjust it. The pointers in Vias lead into the report held by m_relatorio and must not be used
 * after this object is destroyed.
 */
#include "C_RFaturamentoEntradaReciboRelatorio.h"

using namespace platform::report;

namespace {

QFont arial(int pontos, bool negrito = false, bool italico = false)
{
    QFont f(QStringLiteral("Arial"), pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

// Returns the new label so that the caller can still change its alignment or wrapping; items that
// are filled later start with an empty text.
Label *rotulo(Band *b, const QString &nome, const QString &texto, double x, double y, double w, double h,
              const QFont &fonte)
{
    auto *l = b->add<Label>(nome, texto);
    l->setGeometry(x, y, w, h);
    l->font = fonte;
    return l;
}

Shape *caixa(Band *b, const QString &nome, double x, double y, double w, double h)
{
    auto *s = b->add<Shape>(nome, Shape::Rectangle);
    s->setGeometry(x, y, w, h);
    return s;
}

} // namespace

TCF_RFaturamentoEntradaReciboRelatorio::TCF_RFaturamentoEntradaReciboRelatorio()
    : m_relatorio(std::make_unique<Report>())
{
    Report &r = *m_relatorio;
    r.title = QStringLiteral("Recibo");
    r.page.setMargins(10);
    // Measured after the margins are set, because the printable size depends on them.
    const double largura = r.page.printableWidth();         // 190 mm
    // On A4 with 10 mm margins 277 mm are printable, so a copy is 277 / 2 - 1 = 137.5 mm high, and
    // both together leave 2 mm spare, which lets the second copy fit on the same page.
    const double altura = r.page.printableHeight() / 2 - 1; // each copy in half the page
    for (int i = 0; i < 2; ++i) {
        const QString s = QString::number(i + 1);
        // The copy number is appended to tell the items of the two copies apart: Valor becomes
        // Valor1 and Valor2. The lambda holds s by reference and is used within the same pass of
        // the loop.
        auto n = [&s](const char *nome) { return QString::fromLatin1(nome) + s; };
        Via &v = Vias[i];
        // The first copy is the page header and the second the summary. No detail band is added
        // here, so nothing of this layout stands between the two halves.
        v.banda = r.addBand(i == 0 ? BandType::PageHeader : BandType::Summary, n("Via"), altura);
        Band *b = v.banda;
        const QFont rotulo10 = arial(10, true), valor10 = arial(10), texto = arial(10);

        // The company block, and "Recibo" with "Valor Recebido" at the right.
        caixa(b, n("CaixaEmpresa"), 0, 2, 130, 34);
        v.Logotipo = b->add<Image>(n("Logotipo"));
        v.Logotipo->setGeometry(2, 4, 28, 28);
        v.Logotipo->stretch = v.Logotipo->keepAspect = v.Logotipo->center = true;
        rotulo(b, n("LabelEmpresa"), QStringLiteral("Empresa:"), 32, 4, 22, 5, rotulo10);
        v.RazaoSocial = rotulo(b, n("RazaoSocial"), {}, 54, 4, 75, 5, valor10);
        rotulo(b, n("LabelFilial"), QStringLiteral("Filial:"), 32, 10, 22, 5, rotulo10);
        v.Filial = rotulo(b, n("Filial"), {}, 54, 10, 75, 5, valor10);
        v.Endereco = rotulo(b, n("Endereco"), {}, 54, 15, 75, 5, valor10);
        rotulo(b, n("LabelInscricao"), QStringLiteral("Inscr. Est."), 32, 21, 22, 5, rotulo10);
        v.InscricaoEstadual = rotulo(b, n("InscricaoEstadual"), {}, 54, 21, 30, 5, valor10);
        rotulo(b, n("LabelFone"), QStringLiteral("Fone/Fax"), 85, 21, 18, 5, rotulo10);
        v.Fax = rotulo(b, n("Fax"), {}, 103, 21, 26, 5, valor10);
        rotulo(b, n("LabelCnpj"), QStringLiteral("CNPJ"), 32, 27, 22, 5, rotulo10);
        v.Cgc = rotulo(b, n("Cgc"), {}, 54, 27, 60, 5, valor10);
        // The right-hand boxes take what the company block leaves: 190 - 134 = 56 mm, after a gap
        // of 4 mm.
        caixa(b, n("CaixaRecibo"), 134, 2, largura - 134, 12);
        auto *recibo = rotulo(b, n("LabelRecibo"), QStringLiteral("Recibo"), 134, 4, largura - 134, 8, arial(16, true));
        recibo->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        caixa(b, n("CaixaValor"), 134, 16, largura - 134, 20);
        auto *recebido = rotulo(b, n("LabelValorRecebido"), QStringLiteral("Valor Recebido"), 134, 17, largura - 134, 6,
                                arial(11, true));
        recebido->alignment = Qt::AlignHCenter | Qt::AlignTop;
        rotulo(b, n("LabelRS"), QStringLiteral("R$"), 137, 27, 8, 5, rotulo10);
        v.Valor = rotulo(b, n("Valor"), {}, 146, 27, largura - 149, 5, arial(10, true));
        v.Valor->alignment = Qt::AlignRight | Qt::AlignTop;

        // The declaration, framed.
        caixa(b, n("CaixaTexto"), 0, 38, largura, altura - 42);
        // The frame above runs from 38 mm to altura - 4, which is 133.5 mm on A4. The lowest text
        // line ends at 132, so a further line needs closer rows.
        rotulo(b, n("LabelDeclaro"), QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma"),
               3, 41, 112, 5, texto);
        v.Firma = rotulo(b, n("Firma"), {}, 3, 47, largura - 6, 5, arial(10, true));
        rotulo(b, n("LabelImportancia"), QStringLiteral("a importância líquida de R$"), 3, 53, 50, 5, texto);
        v.ValorTexto = rotulo(b, n("ValorTexto"), {}, 53, 53, 40, 5, arial(10, true));
        // Two lines of 5 mm are kept for the amount in words, which wraps; the next row starts at
        // 70.
        v.Extenso = rotulo(b, n("Extenso"), {}, 3, 59, largura - 6, 10, texto);
        v.Extenso->wordWrap = true;
        rotulo(b, n("LabelReferente"), QStringLiteral("referente ao pagamento de:"), 3, 70, 48, 5, texto);
        // This text is the layout's default; a receipt for another purpose has to overwrite it in
        // both copies.
        v.Referente = rotulo(b, n("Referente"), QStringLiteral("adiantamento para compras futuras"), 51, 70, 90, 5,
                             arial(10, true));
        rotulo(b, n("LabelNegocio"), QStringLiteral("relativo ao negócio de compra de gado de"), 3, 76, 72, 5, texto);
        v.Pecuarista = rotulo(b, n("Pecuarista"), {}, 75, 76, largura - 78, 5, arial(10, true));
        rotulo(b, n("LabelIE"), QStringLiteral("I.E. Nº"), 3, 82, 14, 5, texto);
        v.Inscricao = rotulo(b, n("Inscricao"), {}, 17, 82, 45, 5, texto);
        rotulo(b, n("LabelUF"), QStringLiteral("UF"), 64, 82, 7, 5, texto);
        v.Uf = rotulo(b, n("Uf"), {}, 71, 82, 10, 5, texto);
        auto *quitacao = rotulo(b, n("LabelQuitacao"),
                                QStringLiteral("Por ser verdade, firmo o presente recibo, dando ampla, geral e "
                                               "irrevogável quitação, nada mais tendo a receber."),
                                3, 88, largura - 6, 10, texto);
        quitacao->wordWrap = true;
        v.Local = rotulo(b, n("Local"), {}, 3, 99, 60, 5, texto);
        // Place and date read as one line: the place is pushed to its right edge at 63 mm and the
        // date starts at 64.
        v.Local->alignment = Qt::AlignRight | Qt::AlignTop;
        v.Emissao = rotulo(b, n("Emissao"), {}, 64, 99, 70, 5, texto);
        auto *linha = b->add<Shape>(n("LinhaAssinatura"), Shape::HorizontalLine);
        linha->setGeometry(50, 110, 90, 0.3);
        auto *assinatura =
            rotulo(b, n("LabelAssinatura"), QStringLiteral("Assinatura"), 50, 111, 90, 5, arial(9, false, true));
        assinatura->alignment = Qt::AlignHCenter | Qt::AlignTop;
        rotulo(b, n("LabelNome"), QStringLiteral("Nome:"), 3, 117, 20, 5, rotulo10);
        v.Nome = rotulo(b, n("Nome"), {}, 23, 117, 100, 5, texto);
        rotulo(b, n("LabelEnderecoPecuarista"), QStringLiteral("Endereço:"), 3, 122, 20, 5, rotulo10);
        v.EnderecoPecuarista = rotulo(b, n("EnderecoPecuarista"), {}, 23, 122, 100, 5, texto);
        rotulo(b, n("LabelCidade"), QStringLiteral("Cidade:"), 3, 127, 20, 5, rotulo10);
        v.Cidade = rotulo(b, n("Cidade"), {}, 23, 127, 70, 5, texto);
        rotulo(b, n("LabelCpfCnpj"), QStringLiteral("CPF/CNPJ:"), 95, 127, 22, 5, rotulo10);
        v.CpfCnpj = rotulo(b, n("CpfCnpj"), {}, 117, 127, 50, 5, texto);
        v.NumeroVia = rotulo(b, n("NumeroVia"), i == 0 ? QStringLiteral("1ª Via") : QStringLiteral("2ª Via"),
                             largura - 25, 127, 22, 5, arial(10, true));
        v.NumeroVia->alignment = Qt::AlignRight | Qt::AlignTop;
        // Copia stays null in the first copy, so code that walks both entries of Vias must test it
        // before use.
        if (i == 1) {
            v.Copia = rotulo(b, n("Copia"), QStringLiteral("Cópia"), 30, 55, largura - 60, 30, arial(60, true, true));
            v.Copia->font.setFamily(QStringLiteral("Arial Black"));
            v.Copia->color = QColor(190, 190, 190);
            v.Copia->alignment = Qt::AlignCenter;
        }
    }
}

TCF_RFaturamentoEntradaReciboRelatorio::~TCF_RFaturamentoEntradaReciboRelatorio() = default;
