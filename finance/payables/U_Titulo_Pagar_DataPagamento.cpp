/*
 * Asks for a payment date in a small dialog and prints payment receipts for payable titles in the
 * layouts A to F. Relatorio reads the receipts, fills a Conteudo for each and gives it to
 * Acrescenta, which stacks the copies drawn by Via on a page and appends the result to one
 * Document; layout A is drawn directly from its title rows. Drawing shares the running height y of
 * Folha. For layouts B to F the company block comes from AbreEmpresa, so that has to run before
 * Relatorio.
 */
#include "U_Titulo_Pagar_DataPagamento.h"

#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "report/Report.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

using namespace platform::report;
using platform::Currency;
namespace ui = platform::ui;
namespace recibo = recibo_pagamento;
using recibo::Layout;

// Points to the first window built while no other is registered. The constructor sets it and the
// destructor of that same window clears it, so it can be null.
TF_Titulo_Pagar_DataPagamento *F_Titulo_Pagar_DataPagamento = nullptr;

namespace {

constexpr double kAltura = 4.2; // one line of text

QString dinheiro(Currency v)
{
    return platform::formatCurrency(QStringLiteral("##,###,##0.00"), v);
}

// What one copy of a receipt prints besides the company block.
struct Conteudo {
    QString valor, extenso;
    QString declaracao = QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma");
    QString redacao = QStringLiteral("referente ao pagamento do(s):");
    QString titulos, rotuloEmissao = QStringLiteral("Emissão(ões):"), emissoes;
    std::optional<QString> vencimentos;         // layout E
    std::optional<QString> dataPagamento;       // layouts B and E
    QString rotuloPagamentos;                   // "Através das formas de pagamento:"
    QStringList pagamentos;                     // layouts C, D and F
    bool colunas = false;                       // layout F: texts padded into columns
    // Parallel lists: entry i of obsTitulos is the title number printed beside entry i of obs.
    std::optional<QStringList> obsTitulos, obs; // layout C
    std::optional<QString> observacao;          // layout F
    bool documentosEmpresa = false;             // layout F: CNPJ and state registration formatted
    // The default wording gives full quittance. Layout F replaces it when the receipt is not
    // marked baixaLiquidada.
    QString fechamento = QStringLiteral("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável "
                                        "quitação, nada mais tendo a receber. ");
    QString nome, endereco, cidade, cpfCnpj, localData, via;
};

// Lays out texts on a band, top to bottom.
class Folha {
public:
    Folha(Band &banda, double topo) : m_banda(banda), y(topo) {}
    // Places a label at the given position and leaves y alone, so several texts can share a line.
    // The label is returned for further changes; Via uses that to switch the font of padded
    // columns.
    Label *texto(double x, double top, double w, const QString &t, double pontos = 8, bool negrito = false,
                 Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop, double h = kAltura)
    {
        auto *l = m_banda.add<Label>(QString(), t);
        l->setGeometry(x, top, w, h);
        l->font.setPointSizeF(pontos);
        l->font.setBold(negrito);
        l->alignment = a;
        return l;
    }
    // A caption with its value on the line at y; y goes down a line.
    void linha(double x, const QString &rotulo, double largura, const QString &valor, double w)
    {
        texto(x, y, largura, rotulo, 8, true);
        // The width w counts the caption too: with w 106 and a caption of 18, the value gets 88.
        texto(x + largura, y, w - largura, valor);
        y += kAltura;
    }
    // A text that wraps over the width; y goes below it.
    void paragrafo(double x, double w, const QString &t, double pontos = 8, bool negrito = false)
    {
        // Estimates the lines by taking a character as 0.19 times the point size wide. For 200
        // characters at 8 points over a width of 190 that is 304 / 190 = 1.6, cut to 1, plus 1 = 2
        // lines, or 8.4 of height. Empty text still takes one line. The result is an estimate, not
        // a measurement, so a different font or size shifts how well it fits.
        const int linhas = qMax(1, int(t.size() * pontos * 0.19 / w) + 1);
        auto *m = m_banda.add<Memo>(QString(), t);
        m->setGeometry(x, y, w, linhas * kAltura);
        m->font.setPointSizeF(pontos);
        m->font.setBold(negrito);
        m->wordWrap = true;
        y += linhas * kAltura;
    }
    // Draws at y without moving it; callers make their own room below the line.
    void traco(double x, double w)
    {
        auto *s = m_banda.add<Shape>(QString(), Shape::HorizontalLine);
        s->setGeometry(x, y, w, 0.3);
    }
    Band &m_banda;
    double y;
};

// One copy of a receipt of layouts B to F; the height it took.
double Via(Band &banda, double topo, double largura, const Conteudo &c, const recibo::Empresa &e, const QImage &logo)
{
    Folha f(banda, topo);
    // The frame is created before the contents but gets its geometry at the end, once the height
    // is known.
    auto *moldura = banda.add<Shape>(QString(), Shape::Rectangle);
    // The logo and the company block; the receipt's title and amount at the right.
    if (!logo.isNull()) {
        auto *img = banda.add<Image>(QStringLiteral("Logotipo"));
        img->setGeometry(2, topo + 2, 28, 18);
        img->picture = logo;
        img->stretch = true;
        img->keepAspect = true;
    }
    f.y = topo + 2;
    // Leaves the right-hand 60 for title and amount, with a gap of 2. At a width of 200 the
    // company block runs from 32 to 138 and the right block starts at 140. The 32 holds without a
    // logo as well, so the texts do not shift.
    const double xe = 32, we = largura - xe - 62;
    f.linha(xe, QStringLiteral("Empresa"), 18, e.razaoSocial, we);
    f.linha(xe, QStringLiteral("Filial"), 18, e.filial, we);
    f.linha(xe, QStringLiteral("Endereço"), 18, e.endereco, we);
    f.linha(xe, c.documentosEmpresa ? QStringLiteral("Inscrição Estadual") : QStringLiteral("Inscr. Est."),
            c.documentosEmpresa ? 30 : 18, c.documentosEmpresa ? e.inscricaoEstadualFormatada : e.inscricaoEstadual,
            we);
    f.linha(xe, QStringLiteral("CNPJ"), 18, c.documentosEmpresa ? e.cgcFormatado : e.cgc, we);
    f.linha(xe, QStringLiteral("Fone/Fax"), 18, e.fax, we);
    const double xr = largura - 60;
    f.texto(xr, topo + 2, 58, QStringLiteral("  Recibo"), 16, true, Qt::AlignLeft | Qt::AlignTop, 8);
    f.texto(xr, topo + 12, 30, QStringLiteral("Valor Recebido"), 8, true);
    f.texto(xr + 30, topo + 12, 6, QStringLiteral("R$"), 8, true);
    f.texto(xr + 36, topo + 12, 22, c.valor, 9, true, Qt::AlignRight | Qt::AlignTop);
    f.texto(xr, topo + 20, 58, c.via, 8, true, Qt::AlignRight | Qt::AlignTop);
    // Six company lines end at topo + 27.2, just under the minimum of 27 that keeps the rule clear
    // of the logo and the copy label. If lines are taken out of the block, the minimum takes over.
    f.y = qMax(f.y, topo + 27) + 2;
    f.traco(2, largura - 4);
    f.y += 2;
    // The declaration.
    const double x = 4, w = largura - 8;
    f.paragrafo(x, w, c.declaracao + QLatin1Char(' ') + e.razaoSocial);
    f.texto(x, f.y, 45, QStringLiteral("a importância líquida de R$"), 8, true);
    f.texto(x + 45, f.y, 30, c.valor, 8, true);
    f.y += kAltura;
    f.paragrafo(x, w, c.extenso);
    f.texto(x, f.y, w, c.redacao);
    f.y += kAltura;
    f.linha(x, QStringLiteral("Título(s):"), 28, c.titulos, w);
    f.linha(x, c.rotuloEmissao, 28, c.emissoes, w);
    // An optional line depends on whether the value is set, not on its text: one set to an empty
    // string still prints its caption.
    if (c.vencimentos)
        f.linha(x, QStringLiteral("Vencimento(s):"), 28, *c.vencimentos, w);
    if (c.dataPagamento)
        f.linha(x, QStringLiteral("Pagamento:"), 28, *c.dataPagamento, w);
    if (c.observacao)
        f.linha(x, QStringLiteral("Observação:"), 28, *c.observacao, w);
    // Layouts B and E leave this caption empty and so skip the block. With a caption but no
    // payments, the caption is printed alone.
    if (!c.rotuloPagamentos.isEmpty()) {
        f.texto(x, f.y, w, c.rotuloPagamentos, 8, true);
        f.y += kAltura;
        for (const QString &p : c.pagamentos) {
            Label *l = f.texto(x + 4, f.y, w - 4, p, 7.5);
            // The texts are padded with blanks into columns, which line up only in a font of fixed
            // width.
            if (c.colunas)
                l->font.setFamily(QStringLiteral("DejaVu Sans Mono"));
            f.y += kAltura;
        }
    }
    if (c.obs) {
        f.texto(x, f.y, w, QStringLiteral("Observações:"), 8, true);
        f.y += kAltura;
        for (int i = 0; i < c.obs->size(); ++i) {
            f.texto(x + 4, f.y, 40, c.obsTitulos->value(i), 7.5);
            f.texto(x + 44, f.y, w - 44, c.obs->at(i), 7.5);
            f.y += kAltura;
        }
    }
    f.y += 1;
    f.paragrafo(x, w, c.fechamento);
    // The payee signs.
    f.y += 6;
    // The signature line is half the width and ends 10 short of the right edge: from 90 to 190 at
    // a width of 200.
    const double xa = largura / 2 - 10;
    f.traco(xa, largura / 2);
    f.texto(xa, f.y + 0.5, largura / 2, QStringLiteral("Assinatura"), 7, false, Qt::AlignHCenter | Qt::AlignTop);
    f.y += kAltura + 1;
    f.linha(x, QStringLiteral("Nome"), 18, c.nome, w);
    f.linha(x, QStringLiteral("Endereço"), 18, c.endereco, w);
    f.linha(x, QStringLiteral("Cidade"), 18, c.cidade, w);
    f.linha(x, QStringLiteral("CPF/CNPJ:"), 18, c.cpfCnpj, w);
    f.texto(x, f.y, w, c.localData, 8, false, Qt::AlignRight | Qt::AlignTop);
    f.y += kAltura + 2;
    moldura->setGeometry(0, topo, largura, f.y - topo);
    // The height is counted from topo, so the caller can add it to its own position for the next
    // copy.
    return f.y - topo;
}

// The margins decide the printable width that the drawing is laid out on. Relatorio gives the
// finished report the same setup, so pages and report agree.
PageSetup Pagina(Layout l)
{
    PageSetup p;
    p.setMargins(l == Layout::F ? 5.08 : 6.35);
    return p;
}

// The pages of one receipt: its copies one below the other on a page of their own.
void Acrescenta(Document &total, Layout layout, const QList<Conteudo> &vias, const recibo::Empresa &e,
                const QImage &logo)
{
    Report r;
    r.page = Pagina(layout);
    // The height of 1 is a placeholder; the real one is known after the copies are drawn and has
    // to be set before generate runs.
    Band *b = r.addBand(BandType::Detail, QStringLiteral("Detalhe"), 1);
    double y = 0;
    for (const Conteudo &c : vias)
        y += Via(*b, y, r.page.printableWidth(), c, e, logo) + 6;
    // The sum includes a gap of 6 after each copy: two copies of 120 give 252. The cap keeps the
    // band from being higher than the printable page.
    b->height = qMin(y, r.page.printableHeight());
    // Pages are taken by value, as their number is changed. Each receipt's report numbers its own
    // pages, so they are renumbered to follow those already in total.
    for (Page p : r.generate().pages) {
        p.number = total.pageCount() + 1;
        total.pages << p;
    }
}

} // namespace

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_Titulo_Pagar_DataPagamento")), Extenso1(TExtenso::Real())
{
    if (!F_Titulo_Pagar_DataPagamento)
        F_Titulo_Pagar_DataPagamento = this;
    setCaption(QStringLiteral("Informe a data"));
    using namespace platform::ui::layout;
    Row{margins(10, 12, 10, 12), spacing(8), make(Label1, "Label1", text(QStringLiteral("Data Pagamento"))),
        make(data_pagamento, "data_pagamento", fixedWidth(120)), stretch()}
        .attachTo(ClientArea);
    defineTamanhoCliente(300, 60);
}

TF_Titulo_Pagar_DataPagamento::~TF_Titulo_Pagar_DataPagamento()
{
    // A second window must not clear the pointer of the first, hence the comparison.
    if (F_Titulo_Pagar_DataPagamento == this)
        F_Titulo_Pagar_DataPagamento = nullptr;
}

void TF_Titulo_Pagar_DataPagamento::FormCreate(QObject *Sender)
{
    TFilter::FormCreate(Sender);
    Extenso1.DefineMoeda(QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"),
                         QStringLiteral("centavos"));
    // Passed on to the queries for receipts, paid amounts and payment forms. A caller that wants
    // another value has to set it after FormCreate, which would overwrite it.
    v_lista_valor_liquidado = QStringLiteral("N");
}

void TF_Titulo_Pagar_DataPagamento::B_OKClick(QObject *Sender)
{
    // A date that cannot be read may throw; d then stays invalid and takes the same path as an
    // empty field. The message is shown, the focus returns to the field and no modal result is
    // set.
    QDate d;
    try {
        d = data_pagamento->date();
    } catch (const platform::Exception &) {
    }
    if (!d.isValid()) {
        ui::messageDlg(QStringLiteral("Informe uma data válida !"), ui::MsgType::Error, ui::mbOK);
        FocaControle(data_pagamento);
        return;
    }
    setModalResult(ui::mrOk);
    TFilter::B_OKClick(Sender);
}

void TF_Titulo_Pagar_DataPagamento::AbreEmpresa(const QVariant &codigoEmpresa)
{
    // Relatorio reads m_empresa by reference, so a report shows the company loaded last.
    m_empresa = recibo::LeEmpresa(BaseDados(), codigoEmpresa);
}

std::optional<QDate> TF_Titulo_Pagar_DataPagamento::DataDoRecibo() const
{
    QDate d;
    try {
        d = data_pagamento->date();
    } catch (const platform::Exception &) {
    }
    // An unreadable date arrives here as an invalid one, together with today's date. The answer
    // can be empty, and Relatorio has to allow for that.
    return recibo::DataDoRecibo(d, ui::now().date());
}

QImage TF_Titulo_Pagar_DataPagamento::Logotipo()
{
    // Once in the window's life; a logo that cannot be read leaves the images empty.
    if (!m_logotipoLido) {
        // Set before the attempt, so a logo that fails to load is not tried again at the next
        // report.
        m_logotipoLido = true;
        try {
            m_logotipo = LogotipoEmpresa();
        } catch (...) {
            m_logotipo = QImage();
        }
    }
    return m_logotipo;
}

// Layout A makes a page setup, band and report for each title. The other layouts share the
// Conteudo route, where the layout decides which optional parts are filled. Both routes collect
// their pages in total.
std::unique_ptr<Report> TF_Titulo_Pagar_DataPagamento::Relatorio(Layout layout)
{
    platform::db::Database &db = BaseDados();
    const QImage logo = Logotipo();
    const recibo::Empresa &e = m_empresa;
    Document total;
    auto palavras = [&](Currency v) {
        return QStringLiteral("(") + Extenso1.Extenso(db, platform::Decimal(v)) + QStringLiteral(")");
    };
    if (layout == Layout::A) {
        for (const recibo::ReciboTitulo &t : recibo::LeRecibosPorTitulo(db)) {
            Report r;
            r.page = Pagina(layout);
            // 150 is a starting height, replaced below by the height the contents took.
            Band *b = r.addBand(BandType::Detail, QStringLiteral("Detalhe"), 150);
            Folha f(*b, 0);
            const double w = r.page.printableWidth();
            auto *moldura = b->add<Shape>(QString(), Shape::Rectangle);
            f.texto(0, 4, w, QStringLiteral("R E C I B O"), 16, true, Qt::AlignHCenter | Qt::AlignTop, 8);
            f.y = 16;
            f.texto(4, f.y, w - 8, t.recebemosDe, 9, true);
            f.y += kAltura + 2;
            f.texto(4, f.y, 32, QStringLiteral("A Importância de :"), 8, true);
            f.texto(36, f.y, 40, QStringLiteral("R$ ") + dinheiro(t.valor), 9, true);
            f.y += kAltura;
            f.paragrafo(4, w - 8, palavras(t.valor));
            f.linha(4, QStringLiteral("Referente a:"), 32, QStringLiteral("Título ") + t.numeroTitulo, w - 8);
            f.y += 2;
            f.linha(4, QStringLiteral("Valor"), 32, dinheiro(t.valor), 80);
            f.linha(4, QStringLiteral("Acréscimos"), 32, dinheiro(t.acrescimos), 80);
            f.linha(4, QStringLiteral("Descontos"), 32, dinheiro(t.descontos), 80);
            f.linha(4, QStringLiteral("Valor Líquido"), 32, dinheiro(t.valorLiquido), 80);
            f.y += 2;
            f.linha(4, QStringLiteral("Favorecido"), 32, t.razaoSocial, w - 8);
            f.linha(4, QStringLiteral("Endereço"), 32, t.endereco + QStringLiteral(" - ") + t.cidade + u'/' + t.uf,
                    w - 8);
            f.linha(4, QStringLiteral("CPF/CNPJ"), 32, t.cgc, w - 8);
            f.linha(4, QStringLiteral("Fone"), 32, t.fone, w - 8);
            f.linha(4, QStringLiteral("Banco"), 32, t.banco, w - 8);
            f.linha(4, QStringLiteral("Agência"), 32, t.agencia, w - 8);
            f.linha(4, QStringLiteral("Conta"), 32, t.conta, w - 8);
            f.y += 4;
            f.texto(4, f.y, w - 8, t.dataVencimentoDesc, 8, false, Qt::AlignRight | Qt::AlignTop);
            f.y += 14;
            f.traco(w / 2 - 10, w / 2);
            f.texto(w / 2 - 10, f.y + 0.5, w / 2, QStringLiteral("Assinatura"), 7, false,
                    Qt::AlignHCenter | Qt::AlignTop);
            f.y += kAltura + 2;
            moldura->setGeometry(0, 0, w, f.y);
            b->height = f.y + 1;
            for (Page p : r.generate().pages) {
                p.number = total.pageCount() + 1;
                total.pages << p;
            }
        }
    } else {
        const std::optional<QDate> dia = DataDoRecibo();
        const QList<recibo::Recibo> recibos = recibo::LeRecibos(db, dia, v_lista_valor_liquidado);
        // Starts at a code not expected for a payee, so the first receipt is not skipped. The
        // comparison looks at the previous receipt alone: payees 7, 7, 9 give two receipts in
        // layout D, but 7, 9, 7 would give three, so the result relies on a payee's rows coming
        // together.
        qint64 payeeAnterior = -1;
        for (const recibo::Recibo &rec : recibos) {
            // Layout D: one receipt per payee group.
            if (layout == Layout::D && rec.codigoFornecedor == payeeAnterior)
                continue;
            payeeAnterior = rec.codigoFornecedor;
            Conteudo c;
            c.titulos = rec.numeroTitulo;
            c.emissoes = rec.emissao;
            c.nome = rec.razaoSocial;
            c.endereco = rec.endereco;
            c.cidade = rec.cidade;
            c.cpfCnpj = rec.cgc;
            c.localData = (layout == Layout::F ? e.cidadeUf : e.cidade) + QStringLiteral(",") + rec.atualEmissao;
            if (recibo::PedeData(layout)) {
                // The payments of the payee on the date.
                const recibo::Historico h =
                    dia ? recibo::LeHistorico(db, rec.codigoFornecedor, *dia) : recibo::Historico{};
                v_valor_titulo = h.total;
                c.valor = dinheiro(v_valor_titulo);
                c.extenso = palavras(v_valor_titulo);
                c.redacao = recibo::Redacao(h);
                c.rotuloPagamentos = QStringLiteral("Através das formas de pagamento:");
                // Layout C lists at most four payments, yet the amount above comes from h.total
                // and is not reduced to the lines shown.
                const int limite = layout == Layout::C ? 4 : int(h.pagamentos.size());
                for (int i = 0; i < h.pagamentos.size() && i < limite; ++i)
                    c.pagamentos << h.pagamentos[i].descricao;
                if (layout == Layout::C) {
                    c.obsTitulos = QStringList();
                    c.obs = QStringList();
                    // The title number is printed with the first of a run of observations and a
                    // blank after it: titles 10, 10, 12 show 10, a blank, 12. Payments without an
                    // observation are skipped before this is updated, so the number still appears
                    // beside the first text that is printed.
                    qint64 tituloAnterior = 0;
                    for (const recibo::Pagamento &p : h.pagamentos) {
                        if (p.observacao.trimmed().isEmpty())
                            continue;
                        // The limit of four counts printed observations, not payments looked at.
                        if (c.obs->size() == 4)
                            break;
                        *c.obsTitulos << (p.sequencialTituloPagar != tituloAnterior ? p.numeroTitulo
                                                                                    : QStringLiteral(" "));
                        tituloAnterior = p.sequencialTituloPagar;
                        *c.obs << p.observacao;
                    }
                }
            } else {
                // What was paid to the payee, in figures and in the words of that same amount.
                const Currency pago = recibo::ValorPago(db, rec.codigoFornecedor, v_lista_valor_liquidado);
                c.valor = dinheiro(pago);
                c.extenso = palavras(pago);
                if (layout == Layout::E)
                    c.vencimentos = rec.vencimento;
                if (layout == Layout::B || layout == Layout::E)
                    c.dataPagamento = rec.atualEmissao;
                if (layout == Layout::F) {
                    c.declaracao = QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da empresa ");
                    c.rotuloEmissao = QStringLiteral("Data de Emissão:");
                    c.documentosEmpresa = true;
                    c.observacao = rec.observacao;
                    c.rotuloPagamentos = QStringLiteral("Através das formas de Pagamento:");
                    c.colunas = true;
                    for (const recibo::FormaPagamento &fp :
                         recibo::LeFormasPagamento(db, rec.codigoFornecedor, v_lista_valor_liquidado))
                        c.pagamentos << fp.tipo + QLatin1Char(' ') + fp.documento + QLatin1Char(' ') + fp.data +
                                            QLatin1Char(' ') + fp.valor;
                    // Without baixaLiquidada the receipt confirms the payment but leaves out the
                    // quittance.
                    c.fechamento = rec.baixaLiquidada ? c.fechamento
                                                      : QStringLiteral("Por ser verdade, firmo o presente recibo. ");
                }
            }
            // The copies are full duplicates of c that differ in their label. Layout D gets one,
            // the others two.
            QList<Conteudo> vias{c};
            vias[0].via = QStringLiteral("1ª Via");
            if (layout != Layout::D) {
                vias << c;
                vias[1].via = QStringLiteral("2ª Via");
            }
            Acrescenta(total, layout, vias, e, logo);
        }
    }
    // The returned report has no bands of its own; it carries the pages already laid out. When no
    // receipt was found, total holds no page.
    auto relatorio = std::make_unique<Report>();
    relatorio->page = Pagina(layout);
    relatorio->title = QStringLiteral("Recibo");
    relatorio->allowPrintToFile = true;
    relatorio->device = DeviceType::Screen;
    total.title = relatorio->title;
    relatorio->setLaidOut(total);
    return relatorio;
}
