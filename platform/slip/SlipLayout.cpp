#include "slip/SlipLayout.h"

#include "core/Format.h"
#include "report/TextMeasure.h"
#include "slip/Barcode.h"
#include "slip/Documento.h"
#include "slip/Titulo.h"

#include <QRegularExpression>

namespace platform::slip {

namespace {

using report::Page;
using report::PageItem;
using report::TextMeasure;

constexpr double kMargem = 10.0;                // left and right margins, mm
constexpr double kLargura = 210.0 - 2 * kMargem; // width of the slip's parts
constexpr double kColunaDireita = 50.0;          // the right column of the compensation form
constexpr double kLinha = 8.0;                   // height of a one-line field
constexpr double kRotuloAltura = 2.6;

QFont fonte(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString valor(const Currency &c, bool vazioSeZero = false)
{
    if (vazioSeZero && c.isZero())
        return {};
    return formatCurrency(QStringLiteral("#,##0.00"), c);
}

// One line cut to the width: characters go from its end until it fits.
QString corta(const QFont &f, QString texto, double largura)
{
    while (!texto.isEmpty() && TextMeasure::width(f, texto) > largura)
        texto.chop(1);
    return texto;
}

class Pagina {
public:
    explicit Pagina(Page &p) : m_page(p) {}

    void texto(const QString &nome, const QRectF &r, const QStringList &linhas, const QFont &f,
               Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop)
    {
        PageItem it;
        it.kind = PageItem::Text;
        it.name = nome;
        it.rect = r;
        it.font = f;
        it.lineHeight = TextMeasure::lineHeight(f);
        it.alignment = a;
        it.clip = true;
        for (const QString &l : linhas)
            it.lines << corta(f, l, r.width());
        m_page.items << it;
    }

    void caixa(const QString &nome, const QRectF &r)
    {
        PageItem it;
        it.kind = PageItem::Box;
        it.name = nome;
        it.rect = r;
        it.frame.setAll(true);
        it.frame.width = 0.2;
        m_page.items << it;
    }

    void linha(const QString &nome, QPointF a, QPointF b, double largura = 0.2, Qt::PenStyle = Qt::SolidLine)
    {
        PageItem it;
        it.kind = PageItem::Line;
        it.name = nome;
        it.p1 = a;
        it.p2 = b;
        it.penWidth = largura;
        it.rect = QRectF(a, b).normalized();
        m_page.items << it;
    }

    // A framed field: caption above, value lines below, each cut to the box; lines beyond the
    // box's height are left out. Returns the lines that were laid out.
    QStringList campo(const QString &nome, const QString &rotulo, const QRectF &r, const QStringList &valores,
                      bool direita = false, bool quebra = false, const QFont &f = fonte(8.5))
    {
        caixa(nome, r);
        const QRectF dentro = r.adjusted(0.8, 0.3, -0.8, -0.3);
        texto(nome + QStringLiteral(".Rotulo"), QRectF(dentro.left(), dentro.top(), dentro.width(), kRotuloAltura),
              {rotulo}, fonte(5.5));
        const QRectF area(dentro.left(), dentro.top() + kRotuloAltura, dentro.width(), dentro.height() - kRotuloAltura);
        QStringList linhas;
        for (const QString &v : valores)
            linhas << (quebra ? TextMeasure::lines(f, v, area.width(), true) : QStringList{v});
        const int cabem = qMax(1, int(area.height() / TextMeasure::lineHeight(f) + 1e-6));
        if (linhas.size() > cabem)
            linhas = linhas.mid(0, cabem);
        if (!valores.isEmpty())
            texto(nome, area, linhas, f, (direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        QStringList cortadas;
        for (const QString &l : linhas)
            cortadas << corta(f, l, area.width());
        return cortadas;
    }

private:
    Page &m_page;
};

QString nomeDocumento(const QString &nome, const QString &documento, bool fisica)
{
    const QString doc = formataDocumento(documento, fisica);
    if (doc.isEmpty())
        return nome;
    return nome + QStringLiteral(" - ") + (fisica ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + doc;
}

QString enderecoLinha(const TEndereco &e)
{
    QStringList partes;
    for (const QString &p : {e.Rua, e.Complemento, e.Bairro})
        if (!p.trimmed().isEmpty())
            partes << p.trimmed();
    return partes.join(QStringLiteral(" - "));
}

QString cidadeLinha(const TEndereco &e)
{
    QString cep = e.CEP.trimmed();
    if (cep.size() == 8)
        cep = cep.left(5) + u'-' + cep.mid(5);
    QStringList partes;
    if (!cep.isEmpty())
        partes << QStringLiteral("CEP: ") + cep;
    QString cidade = e.Cidade.trimmed();
    if (!e.Estado.trimmed().isEmpty())
        cidade += (cidade.isEmpty() ? QString() : QStringLiteral("/")) + e.Estado.trimmed();
    if (!cidade.isEmpty())
        partes << cidade;
    return partes.join(QStringLiteral(" - "));
}

QString especie(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil: return QStringLiteral("DM");
    case edDuplicataMercantialIndicacao: return QStringLiteral("DMI");
    case edFatura: return QStringLiteral("FAT");
    case edRecibo: break;
    }
    return QStringLiteral("RC");
}

QStringList beneficiario(const Titulo &t, LayoutBoleto layout)
{
    const TCedente &c = t.Cedente;
    const QString nome = c.RazaoSocial.trimmed().isEmpty() ? c.Nome : c.Nome.trimmed().isEmpty() ? c.RazaoSocial : c.Nome;
    QStringList l{nomeDocumento(nome, c.NumeroCPFCGC, c.TipoInscricao == tiPessoaFisica && caracteresDocumento(c.NumeroCPFCGC).size() <= 11)};
    if (!c.EnderecoCedente.trimmed().isEmpty())
        l << c.EnderecoCedente.trimmed();
    else if (layout == LayoutBoleto::Banco399SemRegistro || !c.Endereco.Rua.trimmed().isEmpty()) {
        const QString e = enderecoLinha(c.Endereco);
        const QString cidade = cidadeLinha(c.Endereco);
        const QString junto = QStringList{e, cidade}.filter(QRegularExpression(QStringLiteral("\\S"))).join(QStringLiteral(" - "));
        if (!junto.isEmpty())
            l << junto;
    }
    return l;
}

QStringList pagador(const Titulo &t)
{
    const TSacado &s = t.Sacado;
    QStringList l{nomeDocumento(s.Nome, s.NumeroCPFCGC, s.TipoInscricao == tiPessoaFisica)};
    const QString e = enderecoLinha(s.Endereco);
    if (!e.isEmpty())
        l << e;
    const QString c = cidadeLinha(s.Endereco);
    if (!c.isEmpty())
        l << c;
    return l;
}

QString avalista(const Titulo &t)
{
    const TSacadoAvalista &a = t.SacadoAvalista;
    if (a.Nome.trimmed().isEmpty())
        return {};
    const QString doc = caracteresDocumento(a.NumeroCPFCGC);
    return nomeDocumento(a.Nome.trimmed(), doc.count(u'0') == doc.size() ? QString() : a.NumeroCPFCGC,
                         a.TipoInscricao == tiPessoaFisica && doc.size() <= 11);
}

// The bank's code and the typed line over a part.
void cabecalho(Pagina &p, const QString &parte, double y, const BoletoComposto &b, bool comLinha, const QString &titulo)
{
    p.texto(parte + QStringLiteral(".Banco"), QRectF(kMargem, y, 40, 8), {b.bancoImpresso}, fonte(15, true),
            Qt::AlignLeft | Qt::AlignVCenter);
    if (comLinha)
        p.texto(parte + QStringLiteral(".LinhaDigitavel"), QRectF(kMargem + 42, y, kLargura - 42, 8),
                {b.linhaDigitavelImpressa}, fonte(11, true), Qt::AlignRight | Qt::AlignVCenter);
    else
        p.texto(parte + QStringLiteral(".Titulo"), QRectF(kMargem + 42, y, kLargura - 42, 8), {titulo}, fonte(10, true),
                Qt::AlignRight | Qt::AlignVCenter);
    p.linha(parte + QStringLiteral(".Traco"), QPointF(kMargem, y + 8.5), QPointF(kMargem + kLargura, y + 8.5), 0.6);
}

QString nossoNumeroRotulo(LayoutBoleto layout)
{
    return layout == LayoutBoleto::Banco399SemRegistro ? QStringLiteral("Nosso número / Código do Documento")
                                                       : QStringLiteral("Nosso número");
}

QString agenciaRotulo(LayoutBoleto layout)
{
    return layout == LayoutBoleto::Banco021 ? QStringLiteral("Agência / Código do Cedente")
                                            : QStringLiteral("Agência / Código do Beneficiário");
}

} // namespace

QStringList textosInstrucao(const Titulo &t)
{
    QStringList l = t.Instrucoes;
    if (!t.ValorMoraJuros.isZero())
        l << QStringLiteral("Após o vencimento cobrar juros de R$ %1 por dia de atraso.").arg(valor(t.ValorMoraJuros));
    if (!t.ValorDesconto.isZero())
        l << (t.DataDesconto.isValid()
                  ? QStringLiteral("Conceder desconto de R$ %1 até %2.").arg(valor(t.ValorDesconto), data(t.DataDesconto))
                  : QStringLiteral("Conceder desconto de R$ %1.").arg(valor(t.ValorDesconto)));
    if (!t.ValorAbatimento.isZero())
        l << (t.DataAbatimento.isValid()
                  ? QStringLiteral("Conceder abatimento de R$ %1 até %2.").arg(valor(t.ValorAbatimento), data(t.DataAbatimento))
                  : QStringLiteral("Conceder abatimento de R$ %1.").arg(valor(t.ValorAbatimento)));
    return l;
}

SlipPage layoutBoleto(const Titulo &t, const BoletoComposto &b, const OpcoesLayout &opcoes)
{
    SlipPage out;
    out.documento.title = QStringLiteral("Boleto %1").arg(t.NossoNumero);
    Page page;
    page.number = 1;
    page.size = QSizeF(210, 297);
    Pagina p(page);
    const LayoutBoleto layout = b.layout;
    const QStringList ben = beneficiario(t, layout);
    const QStringList pag = pagador(t);
    const double esq = kLargura - kColunaDireita;
    const double dir = kMargem + esq;

    double y = 10 + qBound(0.0, opcoes.margemSuperior, 20.0);
    if (!opcoes.logotipo.isNull()) {
        PageItem logo;
        logo.kind = PageItem::Picture;
        logo.name = QStringLiteral("Logotipo");
        logo.rect = QRectF(kMargem, y, kLargura, 14);
        logo.image = opcoes.logotipo;
        logo.keepAspect = true;
        logo.stretch = true;
        page.items << logo;
        y += 16;
    }

    // Payer's receipt
    if (!opcoes.reciboPersonalizado.isEmpty()) {
        const QFont f = fonte(8);
        const double altura = 70;
        QStringList linhas;
        for (const QString &l : opcoes.reciboPersonalizado)
            linhas << TextMeasure::lines(f, l, kLargura - 2, true);
        const int cabem = int(altura / TextMeasure::lineHeight(f));
        p.caixa(QStringLiteral("Recibo.Personalizado"), QRectF(kMargem, y, kLargura, altura));
        p.texto(QStringLiteral("Recibo.Personalizado"), QRectF(kMargem + 1, y + 1, kLargura - 2, altura - 2),
                linhas.mid(0, cabem), f);
        y += altura + 4;
        p.linha(QStringLiteral("Recibo.Corte"), QPointF(kMargem, y), QPointF(kMargem + kLargura, y), 0.2, Qt::DashLine);
        y += 3;
    } else {
    const bool linhaNoRecibo = t.Cedente.LinhaDigitavelRecibPagador == 1 || layout == LayoutBoleto::Banco104 ||
                               layout == LayoutBoleto::Banco021;
    cabecalho(p, QStringLiteral("Recibo"), y, b, linhaNoRecibo, QStringLiteral("Recibo do Pagador"));
    y += 10;
    p.texto(QStringLiteral("Recibo.Nome"), QRectF(kMargem, y, kLargura, 4), {QStringLiteral("Recibo do Pagador")},
            fonte(8, true));
    y += 4.5;
    const double alturaBen = layout == LayoutBoleto::Banco104 ? 14 : 11;
    p.campo(QStringLiteral("Recibo.Beneficiario"), QStringLiteral("Beneficiário"), QRectF(kMargem, y, esq, alturaBen),
            ben, false, true, fonte(8));
    p.campo(QStringLiteral("Recibo.Vencimento"), QStringLiteral("Vencimento"), QRectF(dir, y, kColunaDireita, alturaBen),
            {data(t.DataVencimento)}, true);
    y += alturaBen;
    p.campo(QStringLiteral("Recibo.AgenciaCodigo"), agenciaRotulo(layout), QRectF(kMargem, y, 70, kLinha),
            {b.agenciaCodigoImpresso});
    p.campo(QStringLiteral("Recibo.NossoNumero"), nossoNumeroRotulo(layout), QRectF(kMargem + 70, y, esq - 70, kLinha),
            {b.nossoNumeroImpresso});
    p.campo(QStringLiteral("Recibo.ValorDocumento"), QStringLiteral("(=) Valor do documento"),
            QRectF(dir, y, kColunaDireita, kLinha), {valor(t.ValorDocumento)}, true);
    y += kLinha;
    p.campo(QStringLiteral("Recibo.DataDocumento"), QStringLiteral("Data do documento"), QRectF(kMargem, y, 35, kLinha),
            {data(t.DataDocumento)});
    p.campo(QStringLiteral("Recibo.NumeroDocumento"), QStringLiteral("Nº do documento"),
            QRectF(kMargem + 35, y, esq - 35, kLinha), {t.NumeroDocumento});
    p.campo(QStringLiteral("Recibo.ValorCobrado"), QStringLiteral("(=) Valor cobrado"),
            QRectF(dir, y, kColunaDireita, kLinha), {});
    y += kLinha;
    p.campo(QStringLiteral("Recibo.Pagador"), QStringLiteral("Pagador"), QRectF(kMargem, y, kLargura, 14), pag, false,
            false, fonte(8));
    y += 14;
    p.texto(QStringLiteral("Recibo.Autenticacao"), QRectF(dir, y + 0.5, kColunaDireita, 3),
            {QStringLiteral("Autenticação mecânica")}, fonte(6), Qt::AlignRight | Qt::AlignTop);
    y += 8;
    p.linha(QStringLiteral("Recibo.Corte"), QPointF(kMargem, y), QPointF(kMargem + kLargura, y), 0.2, Qt::DashLine);
    y += 3;
    }

    // Delivery stub
    if (t.ImprimeComprovanteEntrega == aSim) {
        cabecalho(p, QStringLiteral("Comprovante"), y, b, false, QStringLiteral("Comprovante de Entrega"));
        y += 10;
        p.campo(QStringLiteral("Comprovante.Beneficiario"), QStringLiteral("Beneficiário"), QRectF(kMargem, y, esq, kLinha),
                {ben.value(0)});
        p.campo(QStringLiteral("Comprovante.Vencimento"), QStringLiteral("Vencimento"),
                QRectF(dir, y, kColunaDireita, kLinha), {data(t.DataVencimento)}, true);
        y += kLinha;
        p.campo(QStringLiteral("Comprovante.Pagador"), QStringLiteral("Pagador"), QRectF(kMargem, y, esq, kLinha),
                {pag.value(0)});
        p.campo(QStringLiteral("Comprovante.ValorDocumento"), QStringLiteral("(=) Valor do documento"),
                QRectF(dir, y, kColunaDireita, kLinha), {valor(t.ValorDocumento)}, true);
        y += kLinha;
        p.campo(QStringLiteral("Comprovante.NossoNumero"), nossoNumeroRotulo(layout), QRectF(kMargem, y, 60, kLinha),
                {b.nossoNumeroImpresso});
        p.campo(QStringLiteral("Comprovante.NumeroDocumento"), QStringLiteral("Nº do documento"),
                QRectF(kMargem + 60, y, 40, kLinha), {t.NumeroDocumento});
        p.campo(QStringLiteral("Comprovante.Recebimento"), QStringLiteral("Recebi(emos) o boleto com as características acima"),
                QRectF(kMargem + 100, y, kLargura - 100, kLinha), {QStringLiteral("Data: ____/____/______  Assinatura:")});
        y += kLinha + 5;
        p.linha(QStringLiteral("Comprovante.Corte"), QPointF(kMargem, y), QPointF(kMargem + kLargura, y), 0.2,
                Qt::DashLine);
        y += 3;
    }

    // Compensation form: from its own top, so that it sits at the bottom of the page
    y = qMax(y, 297.0 - 10 - 128);
    cabecalho(p, QStringLiteral("Ficha"), y, b, true, {});
    y += 10;
    p.campo(QStringLiteral("Ficha.LocalPagamento"), QStringLiteral("Local de pagamento"), QRectF(kMargem, y, esq, kLinha),
            {t.LocalPagamento});
    p.campo(QStringLiteral("Ficha.Vencimento"), QStringLiteral("Vencimento"), QRectF(dir, y, kColunaDireita, kLinha),
            {data(t.DataVencimento)}, true, false, fonte(8.5, true));
    y += kLinha;
    p.campo(QStringLiteral("Ficha.Beneficiario"), QStringLiteral("Beneficiário"), QRectF(kMargem, y, esq, 11), ben, false,
            true, fonte(8));
    p.campo(QStringLiteral("Ficha.AgenciaCodigo"), agenciaRotulo(layout), QRectF(dir, y, kColunaDireita, 11),
            {b.agenciaCodigoImpresso}, true);
    y += 11;
    struct Col {
        const char *nome;
        const char *rotulo;
        double largura;
        QString valor;
    };
    const Col linha3[] = {
        {"DataDocumento", "Data do documento", 28, data(t.DataDocumento)},
        {"NumeroDocumento", "Nº do documento", 40, t.NumeroDocumento},
        {"EspecieDoc", "Espécie doc.", 20, especie(t.EspecieDocumento)},
        {"Aceite", "Aceite", 14, t.AceiteDocumento == adSim ? QStringLiteral("S") : QStringLiteral("N")},
        {"DataProcessamento", "Data processamento", esq - 102, data(t.DataProcessamento.date())},
    };
    double x = kMargem;
    for (const Col &c : linha3) {
        p.campo(QStringLiteral("Ficha.") + QLatin1String(c.nome), QString::fromUtf8(c.rotulo), QRectF(x, y, c.largura, kLinha),
                {c.valor});
        x += c.largura;
    }
    p.campo(QStringLiteral("Ficha.NossoNumero"), nossoNumeroRotulo(layout), QRectF(dir, y, kColunaDireita, kLinha),
            {b.nossoNumeroImpresso}, true);
    y += kLinha;
    const Col linha4[] = {
        {"UsoBanco", "Uso do banco", 28, t.Cedente.ContaBancaria.UsoBanco},
        {"Carteira", "Carteira", 22, b.carteiraImpressa},
        {"Especie", "Espécie", 18, QStringLiteral("R$")},
        {"Quantidade", "Quantidade", 30, {}},
        {"Valor", "Valor", esq - 98, {}},
    };
    x = kMargem;
    for (const Col &c : linha4) {
        p.campo(QStringLiteral("Ficha.") + QLatin1String(c.nome), QString::fromUtf8(c.rotulo), QRectF(x, y, c.largura, kLinha),
                {c.valor});
        x += c.largura;
    }
    p.campo(QStringLiteral("Ficha.ValorDocumento"), QStringLiteral("(=) Valor do documento"),
            QRectF(dir, y, kColunaDireita, kLinha), {valor(t.ValorDocumento)}, true, false, fonte(8.5, true));
    y += kLinha;
    const double alturaInstrucoes = 5 * kLinha;
    out.instrucoes = p.campo(QStringLiteral("Ficha.Instrucoes"),
                             QStringLiteral("Instruções (Texto de responsabilidade do beneficiário)"),
                             QRectF(kMargem, y, esq, alturaInstrucoes), textosInstrucao(t), false, true, fonte(7.5));
    const Col direita[] = {
        {"Desconto", "(-) Desconto / Abatimento", 0, valor(t.ValorDescontoAbatimento, true)},
        {"OutrasDeducoes", "(-) Outras deduções", 0, {}},
        {"MoraMulta", "(+) Mora / Multa", 0, {}},
        {"OutrosAcrescimos", "(+) Outros acréscimos", 0, {}},
        {"ValorCobrado", "(=) Valor cobrado", 0, {}},
    };
    double yd = y;
    for (const Col &c : direita) {
        p.campo(QStringLiteral("Ficha.") + QLatin1String(c.nome), QString::fromUtf8(c.rotulo),
                QRectF(dir, yd, kColunaDireita, kLinha), c.valor.isEmpty() ? QStringList() : QStringList{c.valor}, true);
        yd += kLinha;
    }
    y += alturaInstrucoes;
    p.campo(QStringLiteral("Ficha.Pagador"), QStringLiteral("Pagador"), QRectF(kMargem, y, kLargura, 14), pag, false, false,
            fonte(8));
    y += 14;
    const QString av = avalista(t);
    p.campo(QStringLiteral("Ficha.SacadorAvalista"), QStringLiteral("Sacador/Avalista"), QRectF(kMargem, y, kLargura, 7),
            av.isEmpty() ? QStringList() : QStringList{av});
    y += 7;
    p.texto(QStringLiteral("Ficha.Autenticacao"), QRectF(kMargem + 90, y + 0.5, kLargura - 90, 3),
            {QStringLiteral("Autenticação mecânica - Ficha de Compensação")}, fonte(6), Qt::AlignRight | Qt::AlignTop);
    desenhaCodigoBarras(page, b.codigoBarras, kMargem + kZonaSilencioMm, y + 4);
    out.documento.pages << page;
    return out;
}

} // namespace platform::slip
