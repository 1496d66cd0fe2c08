/*
 * Shows the weighings of one slaughter lot in an editable grid, saves changed species,
 * typification and quality, and closes the lot. The edits stay in the cached updates of Q_Pesagens
 * until ConfirmaReclassificacao copies the rows and passes them one by one to the reclassification
 * service; the list is then read again from the database. Closing the lot is a separate path
 * through the encerramento service and drops whatever was not confirmed. AbrePesagens is the
 * shared reload for the first show and for the end of a save, and it also decides whether the lot
 * can still be closed.
 */
#include "U_ReclassificacaoPesagens.h"

#include "EncerramentoPesagem.h"
#include "Pesagem.h"
#include "ReclassificacaoPesagens.h"
#include "U_LoteAbateQuantidadeMortos.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <algorithm>
#include <vector>

using namespace platform::controls;
using platform::Id;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;
namespace servico = reclassificacao_pesagens;
namespace encerramento = encerramento_pesagem;

namespace {

// Offers active species only, while SqlPesagens joins the species without that filter. A weighing
// can therefore be listed with a species that this lookup no longer offers; the typifications
// below work the same way.
constexpr platform::TextConstant kEspecie = uR"SQL(SELECT /*PRG# 3371*/ id_especie_gado, descricao
  FROM zorva_pec.especie_gado
 WHERE ativo = 1
 ORDER BY id_especie_gado)SQL";
constexpr platform::TextConstant kTipificacao = uR"SQL(SELECT /*PRG# 3371*/ id_tipificacao_gado, descricao
  FROM zorva_pec.tipificacao_gado
 WHERE ativo = 1
 ORDER BY id_tipificacao_gado)SQL";
// Unlike the other lookups this one has no filter on ativo, so all the qualities of the table are
// offered.
constexpr platform::TextConstant kQualidade = uR"SQL(SELECT /*PRG# 3371*/ id_qualidade_carcaca, descricao
  FROM zorva_pec.qualidade_carcaca
 ORDER BY id_qualidade_carcaca)SQL";
constexpr platform::TextConstant kClassificacao = uR"SQL(SELECT /*PRG# 3371*/ id_classificacao_pesagem, descricao
  FROM zorva_pec.classificacao_pesagem
 WHERE ativo = 1
   AND codigo_empresa = :CODIGO_EMPRESA
 ORDER BY id_classificacao_pesagem)SQL";
// The aggregate returns one row even for a company without parameters, and coalesce turns its null
// into 0, so such a company works without the side B columns.
constexpr platform::TextConstant kBandaB =
    uR"SQL(SELECT /*PRG# 3371*/ coalesce(max(utiliza_desclassificacao_banda), 0) AS banda_b
  FROM zorva_pec.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";

constexpr platform::TextConstant kMsgEspecie = u"Espécie é um campo obrigatório. Por favor, verifique!";
constexpr platform::TextConstant kMsgTipificacaoA = u"Tipificação é um campo obrigatório. Por favor, verifique!";
constexpr platform::TextConstant kMsgQualidade = u"Qualidade é um campo obrigatório. Por favor, verifique!";
constexpr platform::TextConstant kMsgTipificacaoB = u"Tipificação é campo obrigatório. Por favor, verifique!";
constexpr platform::TextConstant kMsgClassificacao =
    u"Classificação da Pesagem é um campo obrigatório. Por favor, verifique!";
constexpr platform::TextConstant kMsgSair = u"As alterações realizadas não serão salvas. Deseja realmente sair?";
constexpr platform::TextConstant kMsgEncerrar = u"Deseja Encerrar o Lote?";
constexpr platform::TextConstant kMsgJaEncerrado = u"Atenção!\rEste Lote já foi encerrado.";
constexpr platform::TextConstant kFormatoPeso = u"##,###,##0.00";

QVariant opcional(const Dataset &q, const char *campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).value();
}

// Keeps a null field apart from a real id: the service receives an empty optional instead of
// whatever asId makes of a null.
std::optional<Id> idOpcional(const Dataset &q, const char *campo)
{
    const platform::db::Field &f = q.fieldByName(QString::fromLatin1(campo));
    return f.isNull() ? std::nullopt : std::optional<Id>(f.asId());
}

} // namespace

// The columns ending in _a and _b and classificacao are the ones bound to the grid; the same ids
// also come under their table names. A missing weight counts as zero, so peso1 120.5 with peso2
// null gives a peso_total of 120.5. Seq takes the slaughter sequence where one is recorded,
// otherwise the row's position by carcaca1, and the final sort uses the weighing id to break ties.
// If the company has no parameters the lot still appears: the null typifications match no weighing
// and the dead counts and weights derived from them are 0.
QString TF_ReclassificacaoPesagens::SqlPesagens()
{
    // The lot-wide values (weighings, the dead animals' counts and weights, the pens' dead) are
    // read once, beside the lot. A weighing without species, side A typification or quality, or
    // class in its reference tables is not listed.
    return QStringLiteral(R"SQL(WITH lote AS (
SELECT /*PRG# 3371*/ l.id_lote_abate, l.data_encerramento, o.codigo_empresa,
       p.tipificacao_mortos, p.tipificacao_sequestro
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
 WHERE l.id_lote_abate = :ID_LOTE_ABATE
), totais AS (
SELECT count(*) AS pesadas,
       coalesce(sum(coalesce(c.peso1, 0) + coalesce(c.peso2, 0))
                  FILTER (WHERE c.id_tipificacao_gado = lote.tipificacao_mortos), 0) AS peso_mortos_viagem,
       count(*) FILTER (WHERE c.id_tipificacao_gado = lote.tipificacao_sequestro) AS quantidade_mortos_sequestro,
       coalesce(sum(coalesce(c.peso1, 0) + coalesce(c.peso2, 0))
                  FILTER (WHERE c.id_tipificacao_gado = lote.tipificacao_sequestro), 0) AS peso_mortos_sequestro
  FROM lote
  LEFT JOIN zorva_pec.carcaca_pesagem c ON c.id_lote_abate = lote.id_lote_abate
)
SELECT coalesce(ra.sequencia_abate, row_number() OVER (ORDER BY c.carcaca1, c.id_carcaca_pesagem)) AS seq,
       c.id_carcaca_pesagem, c.id_especie_gado AS especie_a,
       e.id_especie_gado || '-' || e.descricao AS descricao_especie,
       c.id_tipificacao_gado AS tipificacao_a, c.id_qualidade_carcaca AS qualidade_a,
       c.peso1 AS peso_a, c.peso2 AS peso_b,
       c.id_tipificacao_gado_b AS tipificacao_b, c.id_qualidade_carcaca_b AS qualidade_b,
       coalesce(c.peso1, 0) + coalesce(c.peso2, 0) AS peso_total,
       c.id_classificacao_pesagem AS classificacao,
       c.id_especie_gado, c.id_tipificacao_gado, c.id_qualidade_carcaca, c.id_tipificacao_gado_b,
       c.id_qualidade_carcaca_b, c.id_classificacao_pesagem, c.id_lote_abate,
       totais.pesadas, totais.peso_mortos_viagem, totais.quantidade_mortos_sequestro, totais.peso_mortos_sequestro,
       (SELECT coalesce(sum(lc.quantidade_morto), 0) FROM zorva_pec.lote_abate_curral lc
         WHERE lc.id_lote_abate = lote.id_lote_abate) AS quantidade_morto,
       lote.codigo_empresa, lote.data_encerramento
  FROM lote
 CROSS JOIN totais
  JOIN zorva_pec.carcaca_pesagem c ON c.id_lote_abate = lote.id_lote_abate
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
  JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
  JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
  JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = c.id_classificacao_pesagem
  LEFT JOIN zorva_pec.registro_abate ra ON ra.id_carcaca_pesagem = c.id_carcaca_pesagem
 ORDER BY seq, c.id_carcaca_pesagem)SQL");
}

ZORVA_SQL_UNIT({"SqlPesagens", &TF_ReclassificacaoPesagens::SqlPesagens}, {"kEspecie", kEspecie},
               {"kTipificacao", kTipificacao}, {"kQualidade", kQualidade}, {"kClassificacao", kClassificacao},
               {"kBandaB", kBandaB});

namespace {

// Creates the query closed and owned by the window. The object name matters, because fonte derives
// the data source's name from it.
Query *consulta(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new Query(dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    return q;
}

platform::db::DataSource *fonte(QObject *dono, Query *q)
{
    auto *ds = new platform::db::DataSource(dono);
    // Replaces the two-character prefix, so Q_Especie gives DS_Especie. A query named without such
    // a prefix would lose the first two letters of its own name.
    ds->setObjectName(QStringLiteral("DS_") + q->objectName().mid(2));
    ds->setDataSet(q);
    return ds;
}

} // namespace

TF_ReclassificacaoPesagens::TF_ReclassificacaoPesagens(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_ReclassificacaoPesagens"))
{
    setCaption(QStringLiteral("Reclassificação Pesagens"));
    B_Confirma = ToolBar1->addButton(QStringLiteral("&Confirmar Alterações"), QStringLiteral("B_Confirma"),
                                     QStringLiteral("Grava a reclassificação de todas as pesagens do lote"));
    B_Confirma->setGlyph(QStyle::SP_DialogApplyButton);
    B_EncerrarLote = ToolBar1->addButton(QStringLiteral("&Encerrar Lote"), QStringLiteral("B_EncerrarLote"),
                                         QStringLiteral("Encerra a pesagem do lote"));
    B_EncerrarLote->setGlyph(QStyle::SP_DialogYesButton);
    // Stays disabled until AbrePesagens has seen that the lot is still open.
    B_EncerrarLote->setEnabled(false);

    Q_Pesagens = consulta(this, "Q_Pesagens", SqlPesagens());
    // Needed so that posting a row only puts it in the cache. The database is changed by the
    // service alone, and cancelUpdates can throw the edits away.
    Q_Pesagens->setCachedUpdates(true);
    DS_Pesagens = fonte(this, Q_Pesagens);
    Q_Especie = consulta(this, "Q_Especie", kEspecie);
    Q_TipificacaoA = consulta(this, "Q_TipificacaoA", kTipificacao);
    Q_TipificacaoB = consulta(this, "Q_TipificacaoB", kTipificacao);
    Q_QualidadeA = consulta(this, "Q_QualidadeA", kQualidade);
    Q_QualidadeB = consulta(this, "Q_QualidadeB", kQualidade);
    Q_Classificacao = consulta(this, "Q_Classificacao", kClassificacao);

    using namespace platform::ui::layout;
    Column{margins(6, 6, 6, 6), grow(make(CXG_Pesagens, "CXG_Pesagens", dataSource(DS_Pesagens)))}.attachTo(ClientArea);
    // The grid as a whole accepts edits; the loop below then locks the columns one by one. Rows
    // can be neither added nor removed, since each stands for a weighing that already exists.
    CXG_Pesagens->setReadOnly(false);
    CXG_Pesagens->allowInsert = false;
    CXG_Pesagens->allowDelete = false;
    CXG_Pesagens->cellNavigation = CellNavigation::WithinRow;
    // The order of the entries is part of the layout: the bands address columns by position, with
    // SEQ at 0, ESPECIE_A to PESO_A at 1 to 4, and TIPIFICACAO_B to PESO_B at 5 to 7. An entry
    // with a lista becomes a lookup column, one without it shows the plain value. Inserting or
    // moving an entry means adjusting the addBand calls here and in ConfiguraColunasBandaB.
    const struct {
        const char *nome, *campo, *titulo;
        int largura;
        Query *lista;
        const char *chave;
        platform::TextConstant mensagem;
    } colunas[] = {
        {"CXG_PesagensDBTVSeq", "SEQ", "Seq.", 35, nullptr, nullptr, u""},
        {"CXG_PesagensDBTVEspecie", "ESPECIE_A", "Espécie", 100, Q_Especie, "ID_ESPECIE_GADO", kMsgEspecie},
        {"CXG_PesagensDBTVTipificacao_A", "TIPIFICACAO_A", "Tipificação", 90, Q_TipificacaoA, "ID_TIPIFICACAO_GADO",
         kMsgTipificacaoA},
        {"CXG_PesagensDBTVQualidade_A", "QUALIDADE_A", "Qualidade", 105, Q_QualidadeA, "ID_QUALIDADE_CARCACA",
         kMsgQualidade},
        {"CXG_PesagensDBTVPesoBanda_A", "PESO_A", "Peso Banda A", 72, nullptr, nullptr, u""},
        {"CXG_PesagensDBTVTipificacao_B", "TIPIFICACAO_B", "Tipificação", 90, Q_TipificacaoB, "ID_TIPIFICACAO_GADO",
         kMsgTipificacaoB},
        {"CXG_PesagensDBTVQualidade_B", "QUALIDADE_B", "Qualidade", 105, Q_QualidadeB, "ID_QUALIDADE_CARCACA",
         kMsgQualidade},
        {"CXG_PesagensDBTVPesoBanda_B", "PESO_B", "Peso Banda B", 72, nullptr, nullptr, u""},
        {"CXG_PesagensDBTVPesoTotal", "PESO_TOTAL", "Peso Total", 72, nullptr, nullptr, u""},
        {"CXG_PesagensDBTVClassificacao", "CLASSIFICACAO", "Classificação Pesagem", 150, Q_Classificacao,
         "ID_CLASSIFICACAO_PESAGEM", kMsgClassificacao},
    };
    for (const auto &c : colunas) {
        DBGridColumn *col =
            CXG_Pesagens->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        // The classification has a list only to show its description. It stays read-only because
        // it is not chosen here: the row sent to the service carries no classification, and the
        // service reports when it finds none for the species, weight and company.
        const bool editavel = c.lista && QLatin1String(c.campo) != QLatin1String("CLASSIFICACAO");
        col->readOnly = !editavel;
        col->focusable = editavel;
        if (c.lista) {
            col->editor = ColumnEditor::Lookup;
            col->alignment = Qt::AlignLeft | Qt::AlignVCenter; // a description, not the key's number
            col->lookupSource = fonte(this, c.lista);
            col->lookupKeyField = QString::fromLatin1(c.chave);
            col->lookupListField = QStringLiteral("DESCRICAO");
            // Copied into the lambda by value, because the colunas table is gone once the
            // constructor returns while the grid keeps the callback.
            const QString mensagem = c.mensagem;
            col->onValidate = [mensagem](DBGridColumn &, QVariant &valor) {
                // Null, invalid and blank values are all treated as a missing choice. Abort comes
                // after the warning, so the callback does not return normally and the empty value
                // is not accepted.
                if (valor.isNull() || !valor.isValid() || platform::db::variantToText(valor).isEmpty()) {
                    ui::messageDlg(mensagem, ui::MsgType::Warning, ui::mbOK);
                    throw platform::Abort();
                }
            };
        } else if (QLatin1String(c.campo).startsWith(QLatin1String("PESO"))) {
            col->displayFormat = kFormatoPeso;
            col->alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    // First position and number of columns: 1 and 4 cover species to PESO_A, 5 and 3 cover
    // typification B to PESO_B. This is the layout with side B shown; FormShow replaces it once
    // the company's parameter is known.
    CXG_Pesagens->addBand(QStringLiteral("Banda A"), 1, 4);
    CXG_Pesagens->addBand(QStringLiteral("Banda B"), 5, 3);
    CXG_Pesagens->columnsChanged();

    B_Confirma->onClick = [this](QObject *s) { B_ConfirmaClick(s); };
    B_EncerrarLote->onClick = [this](QObject *s) { B_EncerrarLoteClick(s); };
    defineTamanhoCliente(1180, 560);
}

TF_ReclassificacaoPesagens::~TF_ReclassificacaoPesagens() = default;

// The column's visibility serves as the flag for side B, so saving follows what the grid shows
// without reading the parameter again.
bool TF_ReclassificacaoPesagens::BandaBVisivel() const
{
    return CXG_Pesagens->columnByField(QStringLiteral("TIPIFICACAO_B"))->visible;
}

// The columns are set up before the rows are loaded, and both wait until the window is shown
// because they depend on the current company and on the lot id assigned after construction.
void TF_ReclassificacaoPesagens::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    ToolBar1->insertItem(0, B_Confirma);
    ToolBar1->insertItemAfter(B_Confirma, B_EncerrarLote);
    // The two captions are longer than the bar's buttons: their buttons grow to show them whole.
    for (SpeedButton *b : {B_Confirma, B_EncerrarLote})
        b->setFixedWidth(std::max(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove(u'&')) + 20));
    ConfiguraColunasBandaB();
    AbrePesagens();
}

// Hides typification and quality of side B unless the current company's parameter is 1; PESO_B
// stays visible. The bands count visible columns, so with the two hidden PESO_B moves up to
// position 5 and its band spans 1 column instead of 3. The old bands are cleared first, otherwise
// they would add to those from the constructor.
void TF_ReclassificacaoPesagens::ConfiguraColunasBandaB()
{
    const bool bandaB =
        platform::db::selectValue(BaseDados(), kBandaB, {{"CODIGO_EMPRESA", EmpresaAtual()}}).toInt() == 1;
    for (const char *campo : {"TIPIFICACAO_B", "QUALIDADE_B"})
        CXG_Pesagens->columnByField(QString::fromLatin1(campo))->visible = bandaB;
    CXG_Pesagens->clearBands();
    CXG_Pesagens->addBand(QStringLiteral("Banda A"), 1, 4);
    CXG_Pesagens->addBand(QStringLiteral("Banda B"), 5, bandaB ? 3 : 1);
    CXG_Pesagens->columnsChanged();
}

// The order matters: the classification list is filtered by the lot's company, which is known only
// after Q_Pesagens is open. The queries are closed before they are opened, so a second call reads
// fresh data.
void TF_ReclassificacaoPesagens::AbrePesagens()
{
    for (Query *q : {Q_Especie, Q_TipificacaoA, Q_TipificacaoB, Q_QualidadeA, Q_QualidadeB}) {
        q->close();
        q->open();
    }
    Q_Pesagens->close();
    Q_Pesagens->paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(IdLoteAbate);
    Q_Pesagens->open();
    Q_Classificacao->close();
    // An empty lot gives a null company. The comparison in kClassificacao then matches nothing and
    // the list is empty.
    Q_Classificacao->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(Q_Pesagens->isEmpty() ? QVariant() : opcional(*Q_Pesagens, "CODIGO_EMPRESA"));
    Q_Classificacao->open();
    // Puts the current row into edit state at once, which is why ConfirmaReclassificacao may have
    // to post before it reads the rows.
    if (!Q_Pesagens->isEmpty())
        Q_Pesagens->edit();
    // The closing date is repeated on each weighing, so the current row is enough. Without rows
    // there is no date to read and the service is asked instead.
    B_EncerrarLote->setEnabled(Q_Pesagens->isEmpty()
                                   ? !encerramento::Encerrado(BaseDados(), IdLoteAbate)
                                   : Q_Pesagens->fieldByName(QStringLiteral("DATA_ENCERRAMENTO")).isNull());
}

void TF_ReclassificacaoPesagens::B_ConfirmaClick(QObject *)
{
    ConfirmaReclassificacao();
}

// Works in two passes: first it copies all rows of the lot, changed or not, into linhas, then it
// saves them. The saving pass thus no longer depends on the query, which reabre resets.
void TF_ReclassificacaoPesagens::ConfirmaReclassificacao()
{
    // The rows as the grid shows them, the edits of the cache included.
    if (Q_Pesagens->state() != platform::db::DatasetState::Browse)
        Q_Pesagens->post();
    const bool bandaB = BandaBVisivel();
    std::vector<servico::Linha> linhas;
    for (platform::db::RecordWalk w(*Q_Pesagens); w.next();) {
        servico::Linha l;
        l.idLoteAbate = IdLoteAbate;
        l.idCarcacaPesagem = Q_Pesagens->fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asId();
        l.especie = Q_Pesagens->fieldByName(QStringLiteral("ESPECIE_A")).asId();
        l.tipificacaoA = Q_Pesagens->fieldByName(QStringLiteral("TIPIFICACAO_A")).asId();
        l.qualidadeA = Q_Pesagens->fieldByName(QStringLiteral("QUALIDADE_A")).asId();
        // With side B hidden its two values stay empty in the row sent, whatever the query holds
        // for them.
        if (bandaB) {
            l.tipificacaoB = idOpcional(*Q_Pesagens, "TIPIFICACAO_B");
            l.qualidadeB = idOpcional(*Q_Pesagens, "QUALIDADE_B");
        }
        linhas.push_back(l);
    }
    // Whatever happens, the list shows what is stored afterwards.
    CXG_Pesagens->setUpdatesEnabled(false);
    // Runs on success and on failure alike. It must switch painting back on, since the grid would
    // otherwise stay frozen, and it drops the cached edits before the reload.
    auto reabre = [this] {
        CXG_Pesagens->setUpdatesEnabled(true);
        Q_Pesagens->cancelUpdates();
        AbrePesagens();
    };
    try {
        for (const servico::Linha &l : linhas) {
            // One transaction per weighing. With three rows of which the second fails, the first
            // remains saved, the second leaves the block before commit, and the third is not
            // tried.
            platform::db::Transaction t(BaseDados());
            const servico::Resultado r = servico::Reclassifica(BaseDados(), l);
            if (const auto *sem = std::get_if<servico::SemClassificacao>(&r))
                throw platform::Exception(QStringLiteral("Atenção! Classificação Pesagem não localizada! Espécie: ") +
                                          sem->especie + QStringLiteral(" Peso: ") +
                                          platform::formatDecimal(QStringLiteral("0.###"), sem->peso) +
                                          QStringLiteral(" Empresa: ") + QString::number(sem->codigoEmpresa));
            // The rows were copied from an earlier read, so a weighing may have left the lot in
            // the meantime.
            if (std::holds_alternative<servico::PesagemInexistente>(r))
                throw platform::Exception(
                    QStringLiteral("Atenção! A pesagem %1 não pertence mais ao lote.").arg(l.idCarcacaPesagem));
            t.commit();
        }
    } catch (...) {
        // The rows committed before the failing one stay; the failure is shown once the list shows them.
        reabre();
        throw;
    }
    reabre();
}

void TF_ReclassificacaoPesagens::FormCloseQuery(QObject *Sender, bool &CanClose)
{
    TF_Single_Form5::FormCloseQuery(Sender, CanClose);
    // Asks only when the base class has not already refused to close; answering no keeps the
    // window open with its edits.
    if (CanClose && RegistroAlterado(Q_Pesagens))
        CanClose = ui::messageDlg(kMsgSair, ui::MsgType::Confirmation, ui::mbYesNo) == ui::mrYes;
}

void TF_ReclassificacaoPesagens::B_EncerrarLoteClick(QObject *)
{
    if (ui::messageDlg(kMsgEncerrar, ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    auto jaEncerrado = [] {
        ui::messageBox(QString(kMsgJaEncerrado), QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    };
    // Checked early so that nobody is asked about dead animals for a lot that is already closed.
    // Encerra can still answer JaEncerrado, because another user may close the lot while the
    // dialogs are open.
    if (encerramento::Encerrado(BaseDados(), IdLoteAbate)) {
        jaEncerrado();
        return;
    }
    // The lot's own company takes precedence; the current company stands in only when there is no
    // weighing to read it from.
    const qint64 empresa = Q_Pesagens->isEmpty()
                               ? EmpresaAtual().toLongLong()
                               : Q_Pesagens->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt();
    // The counts and weights are lot-wide and the same on each row, so the current row serves. For
    // a lot without weighings they keep the defaults of ContagemMortos. If ConfirmaMortos returns
    // false, nothing has been written yet.
    if (InformarAnimaisMortos) {
        ContagemMortos c;
        c.idLoteAbate = IdLoteAbate;
        c.codigoEmpresa = empresa;
        if (!Q_Pesagens->isEmpty()) {
            auto campo = [this](const char *n) -> const platform::db::Field & {
                return Q_Pesagens->fieldByName(QString::fromLatin1(n));
            };
            c.viagem = campo("QUANTIDADE_MORTO").asLargeInt();
            c.sequestro = campo("QUANTIDADE_MORTOS_SEQUESTRO").asLargeInt();
            c.pesoViagem = campo("PESO_MORTOS_VIAGEM").asDecimal();
            c.pesoSequestro = campo("PESO_MORTOS_SEQUESTRO").asDecimal();
            c.pesadas = campo("PESADAS").asLargeInt();
        }
        if (!ConfirmaMortos(this, c))
            return;
    }
    platform::db::Transaction t(BaseDados());
    // Returns an empty result on success and the reason otherwise. A refusal leaves before commit
    // and keeps the window open, with the pending edits still in the cache.
    const auto recusa = encerramento::Encerra(BaseDados(), {IdLoteAbate, empresa, InformarAnimaisMortos});
    if (recusa) {
        if (recusa->motivo == encerramento::Motivo::JaEncerrado)
            jaEncerrado();
        else
            ui::messageDlg(TextoRecusaMortos(*recusa), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    t.commit();
    // The edits not confirmed are left behind with the window.
    Q_Pesagens->cancelUpdates();
    closeForm();
}

// The lot and the flag are assigned between construction and showModal, because the first load
// runs on show and already needs the lot id.
void AbreReclassificacaoPesagens(QWidget *dono, platform::Id idLoteAbate, bool informarAnimaisMortos)
{
    auto janela = platform::ui::make<TF_ReclassificacaoPesagens>(dono);
    janela->IdLoteAbate = idLoteAbate;
    janela->InformarAnimaisMortos = informarAnimaisMortos;
    janela->showModal();
}
