/*
 * Builds a printable listing from a caller's description of its columns: page header, one detail
 * band, a summary and a page footer. The column titles, the row fields and the totals are laid out
 * by three separate walks over the same columns, and they line up because each walk adds up the
 * same widths in millimetres. Texts and box states are taken while the report is built, but the
 * logo and the user's name are filled in by a handler that runs before printing.
 */
#include "U_ListagemTitulos.h"

#include "U_ZORVA.h"

#include <QCheckBox>

using namespace platform::report;

namespace listagem_titulos {

namespace {

constexpr platform::TextConstant kFormatoValor = u"##,##0.00";

QFont fonte(int pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}

QString marca(QCheckBox *c)
{
    // The text is a snapshot: a box ticked after the report was built does not change what is
    // printed.
    return (c->isChecked() ? QStringLiteral("[X] ") : QStringLiteral("[  ] ")) + c->text();
}

} // namespace

std::unique_ptr<platform::report::Report> Cria(const Listagem &l)
{
    auto r = std::make_unique<platform::report::Report>(nullptr, QStringLiteral("ppRelatorio"));
    r->title = l.titulo;
    r->page.paper = QSizeF(210, 297);
    r->page.orientation = Orientation::Portrait;
    r->page.setMargins(6.35);
    // Only the pointer is kept here, so the dataset has to outlive the report, while the listing
    // description may go once this function returns.
    r->dataset = l.dataset;
    // A 210 mm sheet with 6.35 mm on both sides leaves 197.3 mm, so the column widths passed in
    // should add up to no more than that.
    const double largura = r->page.printableWidth();

    Band *cabecalho = r->addBand(BandType::PageHeader, QStringLiteral("ppHeaderBand1"), 32);
    auto *logo = cabecalho->add<Image>(QStringLiteral("ppImage1"));
    logo->setGeometry(0, 0, 30, 14);
    logo->stretch = true;
    logo->keepAspect = true;
    auto *tituloRel = cabecalho->add<Label>(QStringLiteral("ppLabelTitulo"), r->title);
    tituloRel->setGeometry(32, 1, largura - 32, 7);
    tituloRel->font = fonte(12, true);
    tituloRel->alignment = Qt::AlignHCenter | Qt::AlignTop;
    auto *empresa = cabecalho->add<Label>(QStringLiteral("ppLabelEmpresa"), QStringLiteral("Empresa: ") + l.empresa);
    empresa->setGeometry(32, 9, largura - 32, 5);
    empresa->font = fonte(9);
    // Boxes sit 30 mm apart, right of the logo: the first starts at 32 mm and the fifth ends at
    // 182 mm. A sixth would end at 212 mm, past the sheet's edge.
    for (int i = 0; i < int(l.estados.size()); ++i) {
        auto *c = cabecalho->add<Label>(QStringLiteral("myCheckBox%1").arg(i + 1), marca(l.estados[i]));
        c->setGeometry(32 + i * 30, 16, 30, 5);
        c->font = fonte(8);
    }
    auto *linha = cabecalho->add<Shape>(QStringLiteral("ppLine1"), Shape::HorizontalLine);
    linha->setGeometry(0, 23, largura, 0.3);
    // Running left edge: columns of 20 and 50 mm start at 0 and 20, and each label is 1 mm
    // narrower than its column to keep a gap.
    double x = 0;
    for (const Coluna &c : l.colunas) {
        auto *t =
            cabecalho->add<Label>(QStringLiteral("ppLabel_") + QLatin1String(c.campo), QString::fromUtf16(c.titulo));
        t->setGeometry(x, 25, c.largura - 1, 5);
        t->font = fonte(7, true);
        if (c.valor)
            t->alignment = Qt::AlignRight | Qt::AlignTop;
        x += c.largura;
    }

    Band *detalhe = r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 4.5);
    x = 0;
    for (const Coluna &c : l.colunas) {
        auto *d =
            detalhe->add<DBText>(QStringLiteral("ppDBText_") + QLatin1String(c.campo), QString::fromLatin1(c.campo));
        d->setGeometry(x, 0.5, c.largura - 1, 4);
        d->font = fonte(7);
        // The value mark wins over the name, so a value column whose field starts with data_ still
        // gets the number mask. The prefix test is case-sensitive.
        if (c.valor) {
            d->displayFormat = kFormatoValor;
            d->alignment = Qt::AlignRight | Qt::AlignTop;
        } else if (QLatin1String(c.campo).startsWith(QLatin1String("data_"))) {
            d->displayFormat = QStringLiteral("dd/mm/yyyy");
        }
        x += c.largura;
    }

    Band *resumo = r->addBand(BandType::Summary, QStringLiteral("ppSummaryBand1"), 7);
    auto *linhaTotal = resumo->add<Shape>(QStringLiteral("ppLine2"), Shape::HorizontalLine);
    linhaTotal->setGeometry(0, 0.5, largura, 0.3);
    auto *total = resumo->add<Label>(QStringLiteral("ppLabelTotal"), QStringLiteral("Total"));
    total->setGeometry(0, 1.5, 40, 4);
    total->font = fonte(7, true);
    x = 0;
    // Columns without a total still move x on, or the sums would slide left from under their
    // columns.
    for (const Coluna &c : l.colunas) {
        if (c.valor) {
            auto *s = resumo->add<DBCalc>(QStringLiteral("ppDBCalc_") + QLatin1String(c.campo),
                                          QString::fromLatin1(c.campo), DBCalc::Sum);
            s->setGeometry(x, 1.5, c.largura - 1, 4);
            s->displayFormat = kFormatoValor;
            s->alignment = Qt::AlignRight | Qt::AlignTop;
            s->font = fonte(7, true);
        }
        x += c.largura;
    }

    Band *rodape = r->addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 8);
    auto *linhaRodape = rodape->add<Shape>(QStringLiteral("ppLine3"), Shape::HorizontalLine);
    linhaRodape->setGeometry(0, 0.5, largura, 0.3);
    auto *sistema =
        rodape->add<Label>(QStringLiteral("ppLabelSistema"), QStringLiteral("ZORVA - Sistemas Corporativos"));
    sistema->setGeometry(0, 2, 60, 4);
    sistema->font = fonte(7);
    auto *emissao = rodape->add<SystemData>(QStringLiteral("ppSystemVariableEmissao"), SystemData::DateTime);
    emissao->text = QStringLiteral("Emissão: ");
    emissao->displayFormat = QStringLiteral("MM/dd/yyyy h:mm:ss");
    emissao->setGeometry(62, 2, 50, 4);
    emissao->font = fonte(7);
    auto *pagina = rodape->add<SystemData>(QStringLiteral("ppSystemVariablePagina"), SystemData::PageNumber);
    pagina->text = QStringLiteral("Página: ");
    pagina->setGeometry(114, 2, 25, 4);
    pagina->font = fonte(7);
    auto *usuario = rodape->add<Label>(QStringLiteral("ppLabelUsuario"));
    usuario->setGeometry(140, 2, largura - 140, 4);
    usuario->alignment = Qt::AlignRight | Qt::AlignTop;
    usuario->font = fonte(7);

    // ppRelatorioBeforePrint: the company's logo once per report (nothing on any error), the user.
    Image *imagem = logo;
    Label *rotuloUsuario = usuario;
    // A copy of the function is captured because the listing description may be gone by the time
    // of printing.
    const std::function<QImage()> logotipo = l.logotipo;
    r->beforePrint = [logotipo, imagem, rotuloUsuario](platform::report::Report &) {
        // With no function set the picture becomes a null image, which also clears one left by an
        // earlier run.
        imagem->picture = logotipo ? logotipo() : QImage();
        rotuloUsuario->text = QStringLiteral("Usuário: ") + UsuarioBanco();
    };
    return r;
}

} // namespace listagem_titulos
