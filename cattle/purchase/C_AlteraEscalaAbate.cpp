/*
 * Shows the slaughter lots of one day for a production line and fills the list on demand. The
 * static SQL builders supply the line list, the lots and the head totals; the constructor puts
 * their text into queries and lays out the controls, without opening the queries. Once
 * Q_LinhaProducao is open, its current row gives company and line through Empresa and Linha, Data
 * gives the day, and AbreEscala hands these three to both MainTable and Q_Totais, so that grid and
 * labels describe the same selection. The two move buttons lead to virtual handlers.
 */
#include "C_AlteraEscalaAbate.h"

#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

#include <QDateEdit>
#include <QLabel>

using namespace platform::controls;
using platform::db::Query;

// The window sum sits in the outer query because it adds up the finished quantidade_prevista, and
// it repeats the grand total on each row. The lateral sum has no GROUP BY, so a lot without pens
// still gets one row, holding NULL, and both fallbacks start from that. Pens of 25 and 15 heads
// give planned 40 and quantity 40; no pens and order items of 30 and 20 give planned 50 and
// quantity 0.
QString TCF_AlteraEscalaAbate::SqlEscala()
{
    // The rancher by the lot list's rule; the planned heads are the lot's received ones, or the
    // order's when the lot has none penned.
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3359*/ x.*, sum(x.quantidade_prevista) OVER () AS quantidade_prevista_total
  FROM (
SELECT l.id_lote_abate, l.sequencia, l.numero_lote, l.data, l.id_ordem_compra_gado,
       substr(zorva_pec.pkg_lote_abate__currais(l.id_lote_abate), 1, 40) AS curral,
       substr(coalesce(zorva_pec.pkg_lote_abate__nome_pecuarista_lote(l.id_lote_abate),
                       zorva_pec.pkg_lote_abate__nome_pecuarista(o.id_ordem_compra_gado),
                       CASE WHEN o.id_entidade_proprietario IS NULL THEN ass.nome ELSE dono.nome END), 1, 200)
         AS pecuarista,
       coalesce(substr(o.observacao_recebimento, 1, 250),
                substr(zorva_pec.pkg_lote_abate__observacao_currais(l.id_lote_abate), 1, 70)) AS observacao_recebimento,
       substr(zorva_pec.pkg_especie_gado__especie_gado(o.id_ordem_compra_gado, NULL, l.id_lote_abate), 1, 200)
         AS especie,
       coalesce(r.quantidade, (SELECT sum(io.quantidade) FROM zorva_pec.item_ordem_compra_gado io
                                WHERE io.id_ordem_compra_gado = o.id_ordem_compra_gado)) AS quantidade_prevista,
       coalesce(r.quantidade, 0) AS quantidade,
       l.rastreado
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  LEFT JOIN zorva_ven.entidade ass ON ass.id_entidade = o.id_entidade_acessor
  LEFT JOIN zorva_ven.entidade dono ON dono.id_entidade = o.id_entidade_proprietario
  LEFT JOIN LATERAL (
       SELECT sum(c.quantidade) AS quantidade
         FROM zorva_pec.lote_abate_curral c
         JOIN zorva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
         JOIN zorva_pec.recebimento_gado rg ON rg.id_recebimento_gado = i.id_recebimento_gado
        WHERE c.id_lote_abate = l.id_lote_abate
          AND rg.id_ordem_compra_gado = o.id_ordem_compra_gado) r ON true
 WHERE l.data >= :DATA AND l.data < :DATA + interval '1 day'
   AND o.codigo_empresa = :CODIGO_EMPRESA
   AND (o.id_linha_producao = :ID_LINHA_PRODUCAO OR CAST(:ID_LINHA_PRODUCAO AS numeric) = 0)
) x
 ORDER BY x.sequencia, x.numero_lote, x.id_lote_abate)SQL");
}

QString TCF_AlteraEscalaAbate::SqlTotais()
{
    // An aggregate without GROUP BY returns one row even when no lot matches, and coalesce turns
    // its NULL sums into 0, so AbreEscala can read the totals without testing for an empty result.
    // total_geral has no sex filter: 30 heads of "M" and 20 of "F" give 30, 20 and 50.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3359*/
       coalesce(sum(c.quantidade) FILTER (WHERE e.sexo = 'M'), 0) AS total_boi,
       coalesce(sum(c.quantidade) FILTER (WHERE e.sexo = 'F'), 0) AS total_vaca,
       coalesce(sum(c.quantidade), 0) AS total_geral
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  JOIN zorva_pec.lote_abate_curral c ON c.id_lote_abate = l.id_lote_abate
  JOIN zorva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
 WHERE l.data >= :DATA AND l.data < :DATA + interval '1 day'
   AND o.codigo_empresa = :CODIGO_EMPRESA
   AND (o.id_linha_producao = :ID_LINHA_PRODUCAO OR CAST(:ID_LINHA_PRODUCAO AS numeric) = 0))SQL");
}

// The combo box displays only the description, but codigo_empresa must stay in the select because
// Empresa reads it from the chosen row.
QString TCF_AlteraEscalaAbate::SqlLinhaProducao()
{
    // The slaughter lines of the companies the user may work in, the current company's first.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3359*/ l.id_linha_producao, l.codigo_empresa, l.descricao
  FROM zorva_pcp.linha_producao l
  JOIN zorva_fis.empresa e ON e.codigo_empresa = l.codigo_empresa
 WHERE l.ativa = 1
   AND zorva.permissao_empresa(l.codigo_empresa) = 1
   AND l.tipo_processo = 'M'
 ORDER BY CASE WHEN l.codigo_empresa = zorva.pkg_zorva__get_empresa() THEN 0 ELSE 1 END, l.descricao)SQL");
}

ZORVA_SQL_UNIT({"SqlEscala", &TCF_AlteraEscalaAbate::SqlEscala}, {"SqlTotais", &TCF_AlteraEscalaAbate::SqlTotais},
               {"SqlLinhaProducao", &TCF_AlteraEscalaAbate::SqlLinhaProducao});

// Empresa and Linha return 0 until Q_LinhaProducao is opened, which is left to the code that uses
// this layout.
TCF_AlteraEscalaAbate::TCF_AlteraEscalaAbate(QWidget *AOwner, const QString &name) : TF_EntryGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Altera Escala de Abate"));
    MainTable->setSql(SqlEscala());
    Q_LinhaProducao = new Query(this);
    Q_LinhaProducao->setObjectName(QStringLiteral("Q_LinhaProducao"));
    Q_LinhaProducao->setSql(SqlLinhaProducao());
    DS_LinhaProducao = new platform::db::DataSource(this);
    DS_LinhaProducao->setObjectName(QStringLiteral("DS_LinhaProducao"));
    DS_LinhaProducao->setDataSet(Q_LinhaProducao);
    Q_Totais = new Query(this);
    Q_Totais->setObjectName(QStringLiteral("Q_Totais"));
    Q_Totais->setSql(SqlTotais());

    using namespace platform::ui::layout;
    // Takes the label pointer by reference so that building the row fills the class member. The
    // caption's object name is derived from the value's: "Label_TotalBoi" gets
    // "Titulo_Label_TotalBoi".
    auto total = [](QLabel *&valor, const char *nome, const char *titulo) {
        return Row{noMargins(),
                   make<QLabel>(QStringLiteral("Titulo_") + QString::fromLatin1(nome), text(QString::fromUtf8(titulo))),
                   make(valor, nome, minWidth(70), textAlignment(Qt::AlignRight | Qt::AlignVCenter), bold())};
    };
    // Building this tree fills the control members, so the calls on them further down have to stay
    // after it.
    Column{noMargins(),
           panel(make(Panel_Topo, "Panel_Topo"),
                 Row{margins(8, 6, 8, 6), make<QLabel>("Label_Linha", text(QStringLiteral("Linha Produção"))),
                     make(DBLookupComboBox_Linha, "DBLookupComboBox_Linha", minWidth(280)),
                     make<QLabel>("Label_Data", text(QStringLiteral("Data"))),
                     make(DateEdit_Data, "DateEdit_Data", fixedWidth(110)), stretch(),
                     make(btnRetarda, "btnRetarda", glyph(QStyle::SP_ArrowDown),
                          tooltip(QStringLiteral("Retarda a Sequência de Abate do Lote Selecionado"))),
                     make(btnAdianta, "btnAdianta", glyph(QStyle::SP_ArrowUp),
                          tooltip(QStringLiteral("Adianta Ordem de Abate do Lote Selecinado")))}),
           grow(make(DBGrid1, "DBGrid1", dataSource(DS_MainTable), readOnly())),
           panel(make(Panel_Totais, "Panel_Totais"),
                 Row{margins(8, 6, 8, 6), spacing(24), total(Label_TotalBoi, "Label_TotalBoi", "Bois"),
                     total(Label_TotalVaca, "Label_TotalVaca", "Vacas"),
                     total(Label_TotalGeral, "Label_TotalGeral", "Total de Gado"),
                     total(Label_TotalPrevisto, "Label_TotalPrevisto", "Total Previsto"), stretch()})}
        .attachTo(ClientArea);
    DBLookupComboBox_Linha->setListSource(DS_LinhaProducao);
    DBLookupComboBox_Linha->setKeyField(QStringLiteral("ID_LINHA_PRODUCAO"));
    DBLookupComboBox_Linha->setListField(QStringLiteral("DESCRICAO"));
    DateEdit_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateEdit_Data->setCalendarPopup(true);

    // Field names are plain ASCII and go through fromLatin1; the titles carry accents and need
    // fromUtf8, or they would show garbled.
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"SEQUENCIA", "Sequência", 62},    {"NUMERO_LOTE", "Lote", 40},
                   {"CURRAL", "Curral", 55},          {"ID_ORDEM_COMPRA_GADO", "O. Compra", 62},
                   {"PECUARISTA", "Pecuarista", 175}, {"OBSERVACAO_RECEBIMENTO", "Observação", 205},
                   {"ESPECIE", "Espécie", 140},       {"QUANTIDADE_PREVISTA", "Qtd. Prevista", 80},
                   {"QUANTIDADE", "Quantidade", 70}};
    for (const auto &c : colunas)
        DBGrid1->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura)->readOnly = true;
    // Goes through the virtual CliqueTitulo, so a derived window can change what a title click
    // does.
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { CliqueTitulo(c); };
    // Grid and the three buttons hidden next are inherited members; the base class is told here
    // which grid belongs to this window.
    Grid = DBGrid1;
    B_Altera->setVisible(false);
    B_Print->setVisible(false);
    B_Filtro->setVisible(false);
    defineTamanhoCliente(1180, 520);

    // The lambdas call virtual methods at click time, when the object is fully built, so an
    // override in a derived window is the one that runs.
    btnRetarda->onClick = [this](QObject *s) { btnRetardaClick(s); };
    btnAdianta->onClick = [this](QObject *s) { btnAdiantaClick(s); };
}

TCF_AlteraEscalaAbate::~TCF_AlteraEscalaAbate()
{
    // The callback holds this object's pointer. Clearing it first keeps a title click raised
    // during the rest of the destruction from reaching a partly destroyed object.
    DBGrid1->onTitleClick = nullptr;
}

// Reads the line query's current row, the same row Linha uses, so company and line belong
// together. The 0 returned for a closed or empty query is compared in the SQL as an ordinary
// company number.
qint64 TCF_AlteraEscalaAbate::Empresa() const
{
    return Q_LinhaProducao->active() && !Q_LinhaProducao->isEmpty()
               ? Q_LinhaProducao->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt()
               : 0;
}

// Here the 0 for a closed or empty query has a meaning in the SQL: the lots of all lines of the
// company are accepted.
platform::Id TCF_AlteraEscalaAbate::Linha() const
{
    return Q_LinhaProducao->active() && !Q_LinhaProducao->isEmpty()
               ? Q_LinhaProducao->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asId()
               : 0;
}

QDate TCF_AlteraEscalaAbate::Data() const
{
    return DateEdit_Data->date();
}

// Needs the line query open and positioned, since company and line come from its current row. Can
// be called again after each change of line or day.
void TCF_AlteraEscalaAbate::AbreEscala()
{
    // The SQL takes the range from :DATA up to, but not including, one day later, so the value
    // must be midnight: the 10th at 00:00 covers the whole 10th, while 14:00 would run into the
    // afternoon of the 11th.
    const QDateTime dia = platform::makeDateTime(Data(), QTime(0, 0));
    // Each query is closed before its parameters change, so that open runs it again with the new
    // values.
    for (Query *q : {MainTable, Q_Totais}) {
        q->close();
        q->paramByName(QStringLiteral("DATA")).setValue(dia);
        q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(Empresa());
        q->paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(Linha());
        q->open();
    }
    auto mostra = [this](QLabel *l, const char *campo) {
        l->setText(Q_Totais->fieldByName(QString::fromLatin1(campo)).displayText());
    };
    mostra(Label_TotalBoi, "TOTAL_BOI");
    mostra(Label_TotalVaca, "TOTAL_VACA");
    mostra(Label_TotalGeral, "TOTAL_GERAL");
    // With no lots there is no row to read the total from, so "0" is written directly. Otherwise
    // whichever row is current will do: lots planned at 40 and 50 both carry 90.
    Label_TotalPrevisto->setText(
        MainTable->isEmpty() ? QStringLiteral("0")
                             : MainTable->fieldByName(QStringLiteral("QUANTIDADE_PREVISTA_TOTAL")).displayText());
}

// The display format is set here because it is applied to a field of the opened dataset; the base
// class does its own work first.
void TCF_AlteraEscalaAbate::MainTableAfterOpen(platform::db::Dataset &DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    DataSet.fieldByName(QStringLiteral("QUANTIDADE")).setDisplayFormat(QStringLiteral("##,###,##0"));
}

void TCF_AlteraEscalaAbate::CliqueTitulo(DBGridColumn *Column)
{
    TF_EntryGrid5::CliqueTitulo(Column);
}

// Empty by default; the button reaches it through a virtual call, so the move itself belongs in an
// override. The same holds for btnAdiantaClick.
void TCF_AlteraEscalaAbate::btnRetardaClick(QObject *) {}

void TCF_AlteraEscalaAbate::btnAdiantaClick(QObject *) {}
