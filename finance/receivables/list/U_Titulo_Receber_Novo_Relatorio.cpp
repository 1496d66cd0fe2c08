// The title sheet "Título a Receber Manual" of the receivable-title list: one title on one letter
// page, previewed or stored as the title's approval document (the editor's "Enviar Aprovação").
#include "AprovacaoTituloReceber.h"
#include "U_Preview.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "report/Output.h"
#include "report/Report.h"
#include "ui/Application.h"
#include "ui/UiSeam.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <unistd.h>

using namespace platform::report;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// One title of the companies the clerk may see, with the names the sheet prints beside the codes.
// The sales links, the outgoing note, the bordereau and the client's town are read as the list
// reads them; none of them makes a second row.
constexpr platform::TextConstant kRelatorioTituloReceber = uR"SQL(SELECT /*PRG #4049*/
       t.sequencial_titulo_receber AS chave, t.numero_titulo,
       '(' || lpad(CAST(loc.codigo_empresa AS varchar), 2, '0') || ') ' || loc.razao_social AS razao_social_empresa_origem,
       '(' || lpad(CAST(p.codigo_empresa AS varchar), 2, '0') || ') ' || p.razao_social AS razao_social_empresa,
       e.codigo_especie || ' - ' || coalesce(e.descricao, '') AS descricao_especie_titulo,
       CASE WHEN c.codigo_cliente IS NOT NULL THEN c.codigo_cliente || ' - ' || coalesce(c.razao_social, '') END
         AS razao_social_cliente,
       CASE WHEN em.codigo_cliente IS NOT NULL THEN em.codigo_cliente || ' - ' || coalesce(em.razao_social, '') END
         AS razao_social_emitente,
       CASE WHEN r.codigo_representante IS NOT NULL
            THEN r.codigo_representante || ' - ' || coalesce(r.razao_social, '') END AS razao_social_representante,
       emp.codigo_empenho || ' - ' || coalesce(emp.descricao, '') AS descricao_empenho,
       CASE WHEN b.codigo_banco IS NOT NULL THEN b.codigo_banco || ' - ' || coalesce(b.nome, '') END AS nome_banco,
       CASE WHEN cc.sequencial_conta_corrente IS NOT NULL
            THEN coalesce(cc.numero_conta, '') || ' - ' || coalesce(cc.nome, '') END AS nome_conta_corrente,
       t.data_emissao, t.data_vencimento_original, t.data_vencimento, i.descricao AS descricao_indice,
       t.valor, t.multa, t.mora_diaria, t.desconto, t.data_desconto, t.abatimento,
       x.cifra_moeda_nacional,
       CASE WHEN t.codigo_indice IS DISTINCT FROM x.moeda_nacional
            THEN (t.valor - round(zorva_fin.pkg_titulo_receber__valor_liquidado(t.sequencial_titulo_receber,
                                    CAST(:HOJE AS timestamp), t.codigo_indice), 2))
                 * zorva_fin.valor_indice(t.codigo_indice, CAST(:HOJE AS timestamp))
            ELSE zorva_fin.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber) END AS valor_atualizado,
       t.usuario_criacao || ' ' || to_char(t.data_criacao, 'DD/MM/YYYY HH24:MI:SS') AS criacao,
       t.observacao,
       'TR' || t.sequencial_titulo_receber || '_' || to_char(localtimestamp(0), 'DDMMYYYY_HH24MISS') AS arquivo
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fis.empresa p ON p.codigo_empresa = t.codigo_empresa
  JOIN zorva.empresas_permitidas ep ON ep.codigo_empresa = p.codigo_empresa
  JOIN zorva_fis.empresa loc ON loc.codigo_empresa = t.codigo_empresa_local
  JOIN zorva_ger.empenho emp ON emp.codigo_empenho = t.codigo_empenho
  JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN zorva_fin.representante r ON r.codigo_representante = t.codigo_representante
  LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fin.cliente em ON em.codigo_cliente = t.codigo_cliente_emitente
  LEFT JOIN zorva_ger.objeto_custo oc ON oc.codigo_objeto_custo = t.codigo_objeto_custo
  LEFT JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = t.id_especie_cobranca
  LEFT JOIN zorva_fin.indice i ON i.codigo_indice = t.codigo_indice
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = t.codigo_banco
  LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = t.sequencial_conta_corrente
  LEFT JOIN zorva_fin.banco bc ON bc.codigo_banco = t.banco_correspondente
  LEFT JOIN zorva_fin.conta_corrente ccr ON ccr.sequencial_conta_corrente = t.seq_conta_correspondente
  LEFT JOIN LATERAL (SELECT iv.numero_invoice
                       FROM zorva_fin.relacionamento_titulo_receber rl
                       JOIN zorva_ven.container ct ON ct.sequencial_pedido = rl.sequencial_pedido
                       LEFT JOIN zorva_ven.invoice iv ON iv.id_invoice = ct.id_invoice
                      WHERE rl.sequencial_titulo_receber = t.sequencial_titulo_receber
                      LIMIT 1) rt ON true
  LEFT JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = t.sequencial_nota_saida
  LEFT JOIN zorva_fin.bordero bo ON bo.sequencial_bordero = t.sequencial_bordero
  LEFT JOIN zorva_fin.cep cep ON cep.cep = c.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
 CROSS JOIN LATERAL (SELECT cz.moeda_nacional,
                            (SELECT im.cifra FROM zorva_fin.indice im
                              WHERE im.codigo_indice = cz.moeda_nacional) AS cifra_moeda_nacional
                       FROM zorva.config_zorva cz
                      LIMIT 1) x
 WHERE t.sequencial_titulo_receber = :CHAVE)SQL";

ZORVA_SQL_UNIT({"kRelatorioTituloReceber", kRelatorioTituloReceber});

// The part before the semicolon formats positive amounts and zero, the part after it negative
// ones, which keep their minus sign. Both show two decimals, and 1234 gets a thousands separator.
constexpr platform::TextConstant kFormatoValor = u"#,0.00;-#,0.00";
// A mask for fields, with the month as mm. The footer's time stamp writes the month as MM, because
// mm stands for minutes there, so the two masks cannot be exchanged.
constexpr platform::TextConstant kFormatoData = u"dd/mm/yyyy";

QFont Fonte(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// The PDF of the laid-out sheet, written into a new file of the user's own folder (never through
// a name planted there before) and read back; the file is removed whatever happens.
QByteArray PdfDoRelatorio(Report &r, const QString &nome)
{
    const QString arquivo = QDir(PastaTemporariaPropria()).filePath(nome);
    // A file or link left at the name by an earlier run goes first (the link itself, not its target).
    unlink(QFile::encodeName(arquivo).constData());
    // Set before the report is generated, so a failure in generating, writing or reading still
    // removes the file. On success it runs when the returned bytes are already in memory.
    auto remove = qScopeGuard([&arquivo] { QFile::remove(arquivo); });
    const Document &pagina = r.generate();
    {
        // The inner block ends the writer's life before the file is read. Its destructor closes
        // the file and flushes what is still buffered; without that, the second QFile could read a
        // shortened PDF.
        QFile f(arquivo);
        // NewOnly makes the open fail when the name exists. If the unlink above did not succeed,
        // or something took the name since, the result is an exception and not a write into that
        // file.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw platform::Exception(QStringLiteral("Não foi possível criar o arquivo ") + arquivo +
                                      QStringLiteral(": ") + f.errorString());
        writePdf(pagina, f);
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Exception(QStringLiteral("Não foi possível ler o arquivo ") + arquivo + QStringLiteral(": ") +
                                  f.errorString());
    return f.readAll();
}

} // namespace

QString TF_Titulo_Receber_Novo::SqlRelatorioTituloReceber()
{
    return kRelatorioTituloReceber;
}

// Builds the query and the report; the data comes later. It has to run before GeraRelatorio, which
// dereferences both pointers, and before ppReport_OcorrenciaBeforePrint, which fills the logo and
// the user label created here.
void TF_Titulo_Receber_Novo::MontaRelatorioTitulo()
{
    Q_RelatorioTituloReceber = new Query(this);
    Q_RelatorioTituloReceber->setObjectName(QStringLiteral("Q_RelatorioTituloReceber"));
    Q_RelatorioTituloReceber->setSql(kRelatorioTituloReceber);
    Q_RelatorioTituloReceber->setCachedUpdates(true);

    auto *r = new platform::report::Report(this, QStringLiteral("ppReport_Ocorrencia"));
    ppReport_Ocorrencia = r;
    r->title = QStringLiteral("Título a Receber Manual");
    // Width and height in millimetres. With margins of 6.35 on both sides the printable width is
    // 215.9 - 12.7 = 203.2, and the right-hand edges below are reckoned from it.
    r->page.paper = QSizeF(215.9, 279.4); // "Carta"
    r->page.orientation = Orientation::Portrait;
    r->page.setMargins(6.35);
    r->dataset = Q_RelatorioTituloReceber;
    r->printIfEmpty = false;
    const double largura = r->page.printableWidth();

    // Everything stands in the header band; the detail band is empty.
    Band *cabecalho = r->addBand(BandType::PageHeader, QStringLiteral("ppHeaderBand1"), 150);
    r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 0);
    // Only the frame is placed here, 40 by 15 mm; the picture is loaded at the first print.
    // Stretch and keepAspect together fit a logo into the frame without distorting it.
    ppImageLogo = cabecalho->add<Image>(QStringLiteral("ppImageLogo"));
    ppImageLogo->setGeometry(0, 0, 40, 15);
    ppImageLogo->stretch = true;
    ppImageLogo->keepAspect = true;
    auto *titulo = cabecalho->add<Label>(QStringLiteral("ppLabelTitulo"), r->title);
    titulo->setGeometry(60, 3, largura - 60, 8);
    titulo->font = Fonte(14, true);
    titulo->alignment = Qt::AlignRight | Qt::AlignTop;
    auto *faixa = cabecalho->add<Shape>(QStringLiteral("ppShapeFaixa"), Shape::Rectangle);
    faixa->setGeometry(0, 17, largura, 3);
    faixa->brush = QColor(210, 210, 210);
    faixa->penWidth = 0;
    auto *regua = cabecalho->add<Shape>(QStringLiteral("ppLineFaixa"), Shape::HorizontalLine);
    regua->setGeometry(0, 20.5, largura, 0.3);

    // Label on the left, right-aligned, its value beside it; some rows have a second pair.
    constexpr double kRotulo = 36, kValor = 40, kRotulo2 = 116, kValor2 = 150;
    // A row without rotulo2 has no second pair, and its campo2 and formato2 are not read. campo
    // serves twice, as the dataset field and as the ending of the component names, so a field
    // listed twice would give two components one name.
    struct Linha {
        const char16_t *rotulo;
        const char *campo;
        const char *formato; // nullptr: text; "D" date; "V" amount
        const char16_t *rotulo2 = nullptr;
        const char *campo2 = nullptr;
        const char *formato2 = nullptr;
    };
    // The field names are the aliases of kRelatorioTituloReceber, so an alias renamed there has to
    // be renamed here as well. The discount's second label opens with a percent sign, which reads
    // as the unit of the value on its left.
    const Linha linhas[] = {
        {u"Chave", "CHAVE", nullptr, u"Número", "NUMERO_TITULO", nullptr},
        {u"Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM", nullptr},
        {u"Empresa", "RAZAO_SOCIAL_EMPRESA", nullptr},
        {u"Espécie", "DESCRICAO_ESPECIE_TITULO", nullptr},
        {u"Cliente", "RAZAO_SOCIAL_CLIENTE", nullptr},
        {u"Emitente", "RAZAO_SOCIAL_EMITENTE", nullptr},
        {u"Agente", "RAZAO_SOCIAL_REPRESENTANTE", nullptr},
        {u"Conta Contábil", "DESCRICAO_EMPENHO", nullptr},
        {u"Banco", "NOME_BANCO", nullptr, u"Conta Corrente", "NOME_CONTA_CORRENTE", nullptr},
        {u"Movimento", "DATA_EMISSAO", "D"},
        {u"Vencimento Original", "DATA_VENCIMENTO_ORIGINAL", "D", u"Vencimento", "DATA_VENCIMENTO", "D"},
        {u"Moeda", "DESCRICAO_INDICE", nullptr},
        {u"Valor", "VALOR", "V"},
        {u"Multa", "MULTA", "V"},
        {u"Mora Diária", "MORA_DIARIA", "V"},
        {u"Desconto", "DESCONTO", "V", u"%        Até", "DATA_DESCONTO", "D"},
        {u"Abatimento", "ABATIMENTO", "V"},
        {u"Valor Atualizado", "VALOR_ATUALIZADO", "V"},
        {u"Criação", "CRIACAO", nullptr},
    };
    // Only the first letter of formato is looked at, after a null check. Null or another letter
    // leaves displayFormat as it is, so the field prints as text.
    const auto valor = [cabecalho](const char *campo, const char *formato, double x, double y, double w) {
        auto *d = cabecalho->add<DBText>(QStringLiteral("ppDBText_") + QLatin1String(campo), QLatin1String(campo));
        d->setGeometry(x, y, w, 5);
        d->font = Fonte(9);
        if (formato && *formato == 'D')
            d->displayFormat = kFormatoData;
        else if (formato && *formato == 'V')
            d->displayFormat = kFormatoValor;
    };
    const auto rotulo = [cabecalho](const char16_t *texto, const char *campo, double x, double y, double w) {
        auto *l = cabecalho->add<Label>(QStringLiteral("ppLabel_") + QLatin1String(campo), QString::fromUtf16(texto));
        l->setGeometry(x, y, w, 5);
        l->font = Fonte(9, true);
        l->alignment = Qt::AlignRight | Qt::AlignTop;
    };
    // The rows begin below the rule at 20.5 mm and advance by 6, one more than the 5 mm height of
    // a line. Nineteen rows take y from 24 to 24 + 19 * 6 = 138, where the notes start; a row
    // added to linhas pushes them down by 6.
    double y = 24;
    for (const Linha &l : linhas) {
        rotulo(l.rotulo, l.campo, 0, y, kRotulo);
        // A single value runs to the right margin, 203.2 - 40 = 163.2 mm. With a second pair it
        // stops 2 mm before the second label: 116 - 40 - 2 = 74.
        valor(l.campo, l.formato, kValor, y, l.rotulo2 ? kRotulo2 - kValor - 2 : largura - kValor);
        if (l.rotulo2) {
            // The second label is 150 - 116 - 4 = 30 mm wide, which leaves a gap of 4 mm before
            // its value; that value gets the remaining 53.2 mm.
            rotulo(l.rotulo2, l.campo2, kRotulo2, y, kValor2 - kRotulo2 - 4);
            valor(l.campo2, l.formato2, kValor2, y, largura - kValor2);
        }
        y += 6;
    }
    rotulo(u"Observação", "OBSERVACAO", 0, y, kRotulo);
    auto *observacao = cabecalho->add<DBMemo>(QStringLiteral("ppDBMemo_OBSERVACAO"), QStringLiteral("OBSERVACAO"));
    observacao->setGeometry(kValor, y, largura - kValor, 30);
    observacao->font = Fonte(9);

    Band *rodape = r->addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 8);
    auto *linha = rodape->add<Shape>(QStringLiteral("ppLineRodape"), Shape::HorizontalLine);
    linha->setGeometry(0, 0.5, largura, 0.3);
    auto *sistema = rodape->add<Label>(QStringLiteral("ppLabelSistema"), QStringLiteral("MORLENTA Software"));
    sistema->setGeometry(0, 2, 45, 4);
    sistema->font = Fonte(8);
    ppLabelUsuario = rodape->add<Label>(QStringLiteral("ppLabelUsuario"));
    ppLabelUsuario->setGeometry(47, 2, 60, 4);
    ppLabelUsuario->font = Fonte(8);
    auto *emissao = rodape->add<SystemData>(QStringLiteral("ppSystemVariableEmissao"), SystemData::DateTime);
    emissao->text = QStringLiteral("Emissão: ");
    emissao->displayFormat = QStringLiteral("dd/MM/yyyy hh:mm");
    emissao->setGeometry(110, 2, 50, 4);
    emissao->font = Fonte(8);
    auto *pagina = rodape->add<SystemData>(QStringLiteral("ppSystemVariablePagina"), SystemData::PageNumber);
    pagina->text = QStringLiteral("Página: ");
    pagina->setGeometry(165, 2, largura - 165, 4);
    pagina->alignment = Qt::AlignRight | Qt::AlignTop;
    pagina->font = Fonte(8);

    // The callback holds this, so the form has to outlive the report; the report is created with
    // the form as its parent.
    r->beforePrint = [this](platform::report::Report &) { ppReport_OcorrenciaBeforePrint(); };
}

// Runs through beforePrint for the screen and for the PDF alike, so both carry the same logo and
// user. The user label is set anew each time, the logo just once.
void TF_Titulo_Receber_Novo::ppReport_OcorrenciaBeforePrint()
{
    // 1. The company's logo once in the list's lifetime; a failure leaves it empty.
    if (ppImageLogo->visible && !m_logoCarregado) {
        // Set before the attempt, so a logo that failed to load is not asked for again at each
        // later print; the sheet then stays without it.
        m_logoCarregado = true;
        try {
            ppImageLogo->picture = LogotipoEmpresa();
        } catch (...) {
            ppImageLogo->picture = QImage();
        }
    }
    // 2.
    ppLabelUsuario->text = QStringLiteral("Usuário: ") + UsuarioBanco();
}

// GeraArquivo 1 stores the PDF, another value shows the preview, and only 0 tells the user about
// an empty result; with 1 an empty result ends the call silently and stores nothing. Data is the
// day at which a title in a foreign index is valued: its settled part and the index value are
// taken at that date. A title in the national currency goes through valor_atualizado without it.
void TF_Titulo_Receber_Novo::GeraRelatorio(platform::Id Chave, const QDate &Data, int GeraArquivo)
{
    // 1.
    Query &q = *Q_RelatorioTituloReceber;
    // The run that stores a document leaves the query open, so it is closed before the new
    // parameters are bound.
    q.close();
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(Chave);
    q.paramByName(QStringLiteral("HOJE")).setValue(platform::makeDateTime(Data));
    q.open();
    // 4.
    if (q.isEmpty()) {
        if (GeraArquivo == 0)
            ui::messageDlg(QStringLiteral("Não Existe dados para ser impresso."), ui::MsgType::Information, ui::mbOK);
        return;
    }
    // 2. Stored in the caller's transaction; the query stays open.
    if (GeraArquivo == 1) {
        // The title's key and a stamp to the second form the name: title 1234 gives TR1234_, the
        // day, month and year, an underscore, the time and .PDF. The same name goes into the
        // attachment row.
        const QString nome = q.fieldByName(QStringLiteral("ARQUIVO")).asString() + QStringLiteral(".PDF");
        // The report object is reused, so each path sets its own device; otherwise a preview after
        // a stored document would still be set to PDF.
        ppReport_Ocorrencia->device = DeviceType::PdfFile;
        const QByteArray pdf = PdfDoRelatorio(*ppReport_Ocorrencia, nome);
        aprovacao_titulo_receber::GravaDocumento(BaseDados(), Chave, nome, pdf);
        return;
    }
    // 3.
    ppReport_Ocorrencia->device = DeviceType::Screen;
    // The preview is deleted before the query closes, as its guard is declared later. The query
    // therefore stays open for as long as the preview may read from it.
    auto fecha = qScopeGuard([&q] { q.close(); });
    auto *visualizacao = ui::create<TF_Preview>(this);
    auto libera = qScopeGuard([visualizacao] { delete visualizacao; });
    visualizacao->Execute(*ppReport_Ocorrencia);
}
