/*
 * Lays out and previews a letter-size report of changed configuration values, one detail row per
 * record of a single query. The constructor creates the query first and then the report bound to
 * it, so the whole layout exists before any data is read. Pr_ImprimeDivergenciaHomologacao drives
 * a run: it reopens the query, fills the labels, picks the screen as device and hands the report
 * to a preview window. During that run the report calls back into the before-print handler, which
 * loads the logo. The label and image pointers kept as fields link the layout to those later
 * steps.
 */
#include "U_Rel_DivergenciaHomologacao.h"

#include "U_Preview.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "db/SqlRegistry.h"
#include "report/Report.h"
#include "ui/Form.h"

#include <QScopeGuard>

using namespace platform::report;
namespace ui = platform::ui;

TF_Rel_DivergenciaHomologacao *F_Rel_DivergenciaHomologacao = nullptr;

namespace {

// Every divergence of the connection whose account, title, company, collection type, agency and
// bank exist, by field label.
constexpr platform::TextConstant kDivergencias = uR"SQL(SELECT /*PRG #4049*/ d.sequencial_conta_corrente,
       d.sequencial_titulo_receber,
       concat(ec.id_especie_cobranca, ' - ', ec.descricao) AS especie_cobranca_descricao,
       concat('(', lpad(CAST(e.codigo_empresa AS varchar), greatest(2, length(CAST(e.codigo_empresa AS varchar))), '0'),
              ')', e.razao_social) AS razao_social,
       concat(t.codigo_banco, ' - ', b.nome) AS banco_descricao,
       concat(a.codigo_agencia, ' - ', a.nome) AS agencia_descricao,
       concat(c.numero_conta, '-', c.digito, ' - ', c.nome) AS conta_descricao,
       d.campo_alterado, d.valor_antigo, d.valor_novo
  FROM zorva_fin.divergencia_homologacao_boleto d
  JOIN zorva_fin.conta_corrente c ON c.sequencial_conta_corrente = d.sequencial_conta_corrente
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = d.sequencial_titulo_receber
  JOIN zorva_fis.empresa e ON e.codigo_empresa = t.codigo_empresa
  JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = d.id_especie_cobranca
  JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
  JOIN zorva_fin.banco b ON b.codigo_banco = a.codigo_banco
 ORDER BY d.campo_alterado)SQL";

QFont fonte(double tamanho, bool negrito = false, bool italico = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(tamanho);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

} // namespace

ZORVA_SQL_UNIT({"kDivergencias", kDivergencias});

// The company code is padded to at least two digits and never cut: code 7 gives "(07)" before the
// company name and code 123 gives "(123)". The aliases in this statement are the field names
// MontaRelatorio binds to, so renaming one here means renaming it there.
QString TF_Rel_DivergenciaHomologacao::SqlDivergenciaHomologacaoBoleto()
{
    return kDivergencias;
}

TF_Rel_DivergenciaHomologacao::TF_Rel_DivergenciaHomologacao(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_Rel_DivergenciaHomologacao"))
{
    setCaption(QStringLiteral("Divergências Homologação Boleto"));
    Q_DivergenciaHomologacaoBoleto = new platform::db::Query(this);
    Q_DivergenciaHomologacaoBoleto->setObjectName(QStringLiteral("Q_DivergenciaHomologacaoBoleto"));
    Q_DivergenciaHomologacaoBoleto->setSql(SqlDivergenciaHomologacaoBoleto());
    MontaRelatorio();
}

TF_Rel_DivergenciaHomologacao::~TF_Rel_DivergenciaHomologacao()
{
    // Another instance may have taken the global by now, so it is cleared only while it still
    // points at this one.
    if (F_Rel_DivergenciaHomologacao == this)
        F_Rel_DivergenciaHomologacao = nullptr;
}

void TF_Rel_DivergenciaHomologacao::MontaRelatorio()
{
    auto *r = new Report(this, QStringLiteral("ppR_DivergenciaHomologacao"));
    ppR_DivergenciaHomologacao = r;
    r->title = QStringLiteral("Divergências Homologação Boleto");
    // Letter paper in millimetres; every position and size below is in the same unit.
    r->page.paper = QSizeF(215.9, 279.4); // "Carta"
    r->page.orientation = Orientation::Portrait;
    r->page.setMargins(6.35);
    r->dataset = Q_DivergenciaHomologacaoBoleto;
    // With 6.35 taken from both sides of 215.9, the width left is 203.2.
    const double largura = r->page.printableWidth();
    // the three columns
    constexpr double kCampo = 0, kAntigo = 62, kNovo = 134;
    // Each column ends 2 mm before the next begins: the field name gets 62 - 2 = 60, the old value
    // 134 - 62 - 2 = 70, and the new value what remains, 203.2 - 134 = 69.2.
    const double larguraCampo = kAntigo - 2, larguraValor = kNovo - kAntigo - 2, larguraNovo = largura - kNovo;

    // The 52 mm are stacked by hand: logo and title down to the line at 17, the five captioned
    // rows from 19, a line at 42, the column titles from 44 and a last line at 50. Adding a row
    // means moving everything below it and raising the band's height.
    Band *cab = r->addBand(BandType::PageHeader, QStringLiteral("ppHeaderBand1"), 52);
    ppLogoEmpresa = cab->add<Image>(QStringLiteral("ppLogoEmpresa"));
    ppLogoEmpresa->setGeometry(0, 0, 40, 15);
    ppLogoEmpresa->stretch = true;
    ppLogoEmpresa->keepAspect = true;
    ppLogoEmpresa->center = true;
    ppLabelTitulo = cab->add<Label>(QStringLiteral("ppLabelTitulo"));
    ppLabelTitulo->setGeometry(60, 4, largura - 60, 6);
    ppLabelTitulo->font = fonte(11, true);
    ppLabelTitulo->alignment = Qt::AlignRight | Qt::AlignTop;
    cab->add<Shape>(QStringLiteral("ppLine1"), Shape::HorizontalLine)->setGeometry(0, 17, largura, 0.3);
    // The field name serves twice: as the data field to print and as the suffix of the objects'
    // names, so it has to match an alias of kDivergencias and be unique in the table.
    const struct {
        const char16_t *rotulo;
        const char *campo;
    } linhas[] = {{u"Empresa:", "RAZAO_SOCIAL"},
                  {u"Banco:", "BANCO_DESCRICAO"},
                  {u"Agência:", "AGENCIA_DESCRICAO"},
                  {u"Conta Corrente:", "CONTA_DESCRICAO"},
                  {u"Espécie Cobrança:", "ESPECIE_COBRANCA_DESCRICAO"}};
    // Five rows 4.5 apart start at 19, 23.5, 28, 32.5 and 37; the last, 4 high, ends at 41, just
    // above the line at 42.
    double y = 19;
    for (const auto &l : linhas) {
        const QString campo = QString::fromLatin1(l.campo);
        auto *rotulo = cab->add<Label>(QStringLiteral("ppLabel_") + campo, QString::fromUtf16(l.rotulo));
        rotulo->setGeometry(0, y, 24, 4);
        rotulo->font = fonte(7, false, true);
        auto *valor = cab->add<DBText>(QStringLiteral("ppDBText_") + campo, campo);
        valor->setGeometry(25, y, largura - 25, 4);
        valor->font = fonte(7, false, true);
        y += 4.5;
    }
    cab->add<Shape>(QStringLiteral("ppLine2"), Shape::HorizontalLine)->setGeometry(0, 42, largura, 0.3);
    // The titles take their positions and widths from the same constants as the memos of the
    // detail band, which keeps each title over its column.
    const struct {
        const char16_t *titulo;
        double x, w;
    } cabecas[] = {{u"Campo Alterado", kCampo, larguraCampo},
                   {u"Valor Antigo", kAntigo, larguraValor},
                   {u"Valor Novo", kNovo, larguraNovo}};
    for (const auto &c : cabecas) {
        auto *l = cab->add<Label>(QString(), QString::fromUtf16(c.titulo));
        l->setGeometry(c.x, 44, c.w, 5);
        l->font = fonte(9, true);
    }
    cab->add<Shape>(QStringLiteral("ppLine3"), Shape::HorizontalLine)->setGeometry(0, 50, largura, 0.3);

    // each row as high as its longest value, the memos wrapping at words and keeping empty lines
    Band *det = r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 5);
    // Starts 0.5 below the top of the 5 mm band and is 4.5 high, so a one-line row fills the band
    // exactly.
    auto *campo = det->add<DBMemo>(QStringLiteral("ppDBText_CAMPO_ALTERADO"), QStringLiteral("CAMPO_ALTERADO"));
    campo->setGeometry(kCampo, 0.5, larguraCampo, 4.5);
    campo->font = fonte(8);
    auto *antigo = det->add<DBMemo>(QStringLiteral("ppDBMemo_VALOR_ANTIGO"), QStringLiteral("VALOR_ANTIGO"));
    antigo->setGeometry(kAntigo, 0.5, larguraValor, 4.5);
    antigo->font = fonte(8);
    auto *novo = det->add<DBMemo>(QStringLiteral("ppDBMemo_VALOR_NOVO"), QStringLiteral("VALOR_NOVO"));
    novo->setGeometry(kNovo, 0.5, larguraNovo, 4.5);
    novo->font = fonte(8);

    Band *rod = r->addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 8);
    // The footer is one line of fixed slots starting at 0, 47, 60, 110 and 165; the page number
    // takes the rest of the width, about 38 mm, aligned right.
    rod->add<Shape>(QStringLiteral("ppLineRodape"), Shape::HorizontalLine)->setGeometry(0, 0.5, largura, 0.3);
    auto *sistema = rod->add<Label>(QStringLiteral("ppLabelSistema"), QStringLiteral("MORLENTA Software"));
    sistema->setGeometry(0, 2, 45, 4);
    sistema->font = fonte(8);
    auto *usuario = rod->add<Label>(QStringLiteral("ppLabelUsuarioTitulo"), QStringLiteral("Usuário:"));
    usuario->setGeometry(47, 2, 13, 4);
    usuario->font = fonte(8);
    // Left without text here, since the user's name is read at each run by
    // Pr_ImprimeDivergenciaHomologacao.
    ppLabelUsuario = rod->add<Label>(QStringLiteral("ppLabelUsuario"));
    ppLabelUsuario->setGeometry(60, 2, 45, 4);
    ppLabelUsuario->font = fonte(8);
    auto *emissao = rod->add<SystemData>(QStringLiteral("ppSystemVariableEmissao"), SystemData::DateTime);
    emissao->text = QStringLiteral("Emissão: ");
    emissao->displayFormat = QStringLiteral("dd/MM/yyyy h:mm");
    emissao->setGeometry(110, 2, 50, 4);
    emissao->font = fonte(8);
    auto *pagina = rod->add<SystemData>(QStringLiteral("ppSystemVariablePagina"), SystemData::PageNofM);
    // %1 stands for the current page and %2 for the page count.
    pagina->displayFormat = QStringLiteral("Página %1 de %2");
    pagina->setGeometry(165, 2, largura - 165, 4);
    pagina->alignment = Qt::AlignRight | Qt::AlignTop;
    pagina->font = fonte(8);

    // The handler captures this window, which is also the report's owner.
    r->beforePrint = [this](Report &) { ppR_DivergenciaHomologacaoBeforePrint(); };
}

void TF_Rel_DivergenciaHomologacao::ppR_DivergenciaHomologacaoBeforePrint()
{
    // The tag works as a done mark: 0 until the first attempt, 1 afterwards, so later prints of
    // the same window reuse the picture.
    if (ppLogoEmpresa->visible && ppLogoEmpresa->tag == 0) {
        // Marked before loading, so a logo that fails to load is not tried again by this window.
        ppLogoEmpresa->tag = 1;
        try {
            ppLogoEmpresa->picture = LogotipoEmpresa();
        } catch (...) {
            // The exception stops here because a missing logo must not keep the report from
            // printing.
            ppLogoEmpresa->picture = QImage();
        }
    }
}

void TF_Rel_DivergenciaHomologacao::Pr_ImprimeDivergenciaHomologacao()
{
    // Closing first makes the open run the statement again, so a second run shows the present
    // rows.
    Q_DivergenciaHomologacaoBoleto->close();
    Q_DivergenciaHomologacaoBoleto->open();
    auto fecha = qScopeGuard([this] { Q_DivergenciaHomologacaoBoleto->close(); });
    // Set at each run, before the preview renders the report.
    ppLabelUsuario->text = UsuarioBanco();
    ppLabelTitulo->text = QStringLiteral("Divergências Homologação Boleto");
    ppR_DivergenciaHomologacao->device = DeviceType::Screen;
    auto *visualizacao = ui::create<TF_Preview>(this);
    // Guards run in reverse order of declaration, so the preview is deleted before the query it
    // displays is closed, also when Execute throws.
    auto libera = qScopeGuard([visualizacao] { delete visualizacao; });
    visualizacao->Execute(*ppR_DivergenciaHomologacao);
}
