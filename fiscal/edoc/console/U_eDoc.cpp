/*
 * Runs the modal console that manages electronic fiscal documents for one note, a cattle purchase
 * order or a set of load lists. Each way in creates the form, shows a single tab, opens that tab's
 * query, reads the company's settings and configures the client of the e-document manager before
 * showing the window. An action checks the billing date, writes the chosen notes under key 1,
 * reads them back as the working set, hands them to the emission code and then reopens the list
 * with those notes marked. Most methods share the current tab, the open queries and the connection
 * settings, so the order of these steps matters.
 */
#include "U_eDoc.h"

#include "DocumentosEletronicos.h"

#include "GradeDocumentos.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

using namespace platform::db;
using platform::controls::DBText;
namespace ui = platform::ui;

// Points to the open console while abreConsole runs and is null again once the console has been
// freed, so code that uses it must do so within that span.
TF_eDoc *F_eDoc = nullptr;

namespace {

// The one note of the NF-e tab. VISUALIZAR: outside country 5860 the view must mark it. The
// protocol is the authorisation's (NUMERO_PROTOCOLO, DATA_AUTORIZACAO), or one recorded before.
constexpr platform::TextConstant kQ_NFe = uR"SQL(SELECT /*PRG# 4411*/ 1 AS sel, nf.id_nota_fiscal, nf.codigo_empresa,
       CASE WHEN nf.tipo_documento = 1 THEN 'Saída' ELSE 'Entrada' END AS tipo,
       nf.numero_documento, nf.serie, nf.id_destinatario, nf.nome_destinatario, nf.data_emissao, nf.valor_total,
       nf.chave_acesso, nf.situacao, nf.origem, nf.forma_emissao, nf.sequencial_nota,
       substr(zorva_nfe.descricao_situacao(nf.situacao, 'NF'), 1, 100) AS descricao_situacao,
       substr(zorva_nfe.descricao_forma_emissao(nf.forma_emissao), 1, 100) AS descricao_forma_emissao,
       CASE WHEN coalesce(nf.numero_protocolo, nf.protocolo) IS NOT NULL
            THEN coalesce(nf.numero_protocolo, nf.protocolo) || ' - '
                 || to_char(coalesce(nf.data_autorizacao, nf.data_protocolo), 'DD/MM/YYYY HH24:MI:SS') END AS protocolo,
       CASE WHEN nf.protocolo_cancelamento IS NOT NULL
            THEN nf.protocolo_cancelamento || ' - ' || to_char(nf.data_cancelamento, 'DD/MM/YYYY HH24:MI:SS')
       END AS protocolo_cancelamento,
       nf.usuario_cancelamento, nf.usuario_criacao,
       zorva_nfe.pkg_nota_fiscal__linha_digitavel_nota(nf.id_nota_fiscal) AS linha_digitavel, v.cnpj_emitente
  FROM zorva_nfe.nota_fiscal nf
  JOIN zorva_nfe.vw_nfe2 v ON v.id_nota_fiscal = nf.id_nota_fiscal
 WHERE nf.id_nota_fiscal = :ID_NOTA_FISCAL
   /*VISUALIZAR(R) AND v.visualizar = 1 VISUALIZAR(R)*/)SQL";

// One selection of the purchase-order union. %1 the note kind, %2 the note's alias, %3 its
// number column, %4 its model (its own or its category's), %5 the FROM clause.
constexpr platform::TextConstant kSelecaoOrdemCompra = uR"SQL(SELECT /*PRG# 4411*/
       CASE WHEN nf.situacao IN ('P', 'D') THEN 1 ELSE 0 END AS sel, '%1' AS tipo, nf.id_nota_fiscal,
       %2.%3 AS numero_documento, %2.serie, %2.especie, %2.data_emissao, %2.valor_total, %2.codigo_empresa,
       %4 AS modelo_documento, nf.chave_acesso, nf.situacao,
       substr(zorva_nfe.descricao_situacao(nf.situacao, 'NF'), 1, 100) AS descricao_situacao,
       substr(zorva_nfe.descricao_forma_emissao(nf.forma_emissao), 1, 100) AS descricao_forma_emissao,
       nf.forma_emissao, coalesce(nf.numero_protocolo, nf.protocolo) AS protocolo, a.id_acerto
  FROM %5
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = %2.id_nota_fiscal
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND (a.encerrado = 1 OR nf.situacao IN ('A', 'C', 'G')))SQL";

// The load lists' outgoing notes (load lists under key 14); a re-delivered order counts once its
// re-delivery on this load list is finished.
constexpr platform::TextConstant kQ_Romaneio = uR"SQL(SELECT /*PRG# 4411*/
       CASE WHEN nf.situacao IN ('P', 'D') THEN 1 ELSE 0 END AS sel, nf.id_nota_fiscal, ns.sequencial_nota_saida,
       ns.nota_saida AS numero_documento, ns.serie, ns.data_emissao, ns.data_saida AS data_saida_entrada,
       ns.valor_total, ns.peso_bruto, ns.codigo_empresa, nf.chave_acesso, nf.situacao, nf.forma_emissao,
       substr(zorva_nfe.descricao_situacao(nf.situacao, 'NF'), 1, 100) AS descricao_situacao,
       ns.sequencial_romaneio, r.distribuir,
       (SELECT ec.descricao
          FROM zorva_fin.relacionamento_titulo_receber rt
          JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = rt.sequencial_titulo_receber
          JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = t.id_especie_cobranca
         WHERE rt.sequencial_nota_saida = ns.sequencial_nota_saida
         ORDER BY t.sequencial_titulo_receber LIMIT 1) AS especie_cobranca,
       (SELECT t.codigo_banco
          FROM zorva_fin.relacionamento_titulo_receber rt
          JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = rt.sequencial_titulo_receber
         WHERE rt.sequencial_nota_saida = ns.sequencial_nota_saida
         ORDER BY t.sequencial_titulo_receber LIMIT 1) AS banco,
       (SELECT count(*)
          FROM zorva_ven.pedido pm
          JOIN zorva_fin.representante rp ON rp.codigo_representante = pm.codigo_representante
         WHERE pm.sequencial_romaneio = ns.sequencial_romaneio AND rp.composicao_comissao = 'R') AS marchant,
       CASE WHEN ecp.tipo = 'CA' THEN 'S' ELSE 'N' END AS duplicata,
       p.numero_pedido, tr.razao_social AS transportadora,
       CASE WHEN coalesce(p.reentrega, 0) = 1 THEN 'Sim' ELSE 'Não' END AS reentrega,
       (SELECT count(*) FROM zorva_ven.pedido pr
         WHERE pr.sequencial_romaneio = ns.sequencial_romaneio AND coalesce(pr.reentrega, 0) = 1) AS qtde_reentrega
  FROM zorva_mat.nota_saida ns
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
  JOIN zorva_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio
  LEFT JOIN zorva_ven.pedido p ON p.sequencial_pedido = ns.sequencial_pedido
  LEFT JOIN zorva_fin.especie_cobranca ecp ON ecp.id_especie_cobranca = p.id_especie_cobranca
  LEFT JOIN zorva_ven.transportadora tr ON tr.sequencial_transportadora = ns.codigo_transportadora
 WHERE ns.sequencial_romaneio IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 14)
   AND (coalesce(p.reentrega, 0) = 0
        OR EXISTS (SELECT 1 FROM zorva_ven.pedido_reentrega re
                    WHERE re.sequencial_pedido = p.sequencial_pedido
                      AND re.sequencial_romaneio = ns.sequencial_romaneio AND re.controle = 'F'))
 ORDER BY ns.nota_saida)SQL";

// The marked notes (key 1), the working set of every action.
constexpr platform::TextConstant kQ_NFeSelecionada = uR"SQL(SELECT /*PRG# 4411*/ nf.id_nota_fiscal, nf.codigo_empresa,
       nf.numero_documento, nf.serie, nf.especie, nf.tipo_documento, nf.chave_acesso, nf.situacao, nf.forma_emissao,
       nf.origem, nf.data_criacao, e.razao_social, e.cidade, e.uf,
       coalesce(vp.nfe_tarja_cancelada, 0) AS nfe_tarja_cancelada, vp.imprime_documento_pdf,
       zorva_nfe.pkg_nota_fiscal__linha_digitavel_nota(nf.id_nota_fiscal) AS linha_digitavel,
       0 AS qtd_itens_leitor,
       CASE WHEN coalesce(p.reentrega, 0) = 1 THEN 'Sim' ELSE 'Não' END AS reentrega, p.numero_pedido
  FROM zorva_nfe.nota_fiscal nf
  LEFT JOIN zorva_fis.empresa e ON e.codigo_empresa = nf.codigo_empresa
  LEFT JOIN zorva_ven.parametros vp ON vp.codigo_empresa = nf.codigo_empresa
  LEFT JOIN zorva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
  LEFT JOIN zorva_ven.pedido p ON p.sequencial_pedido = ns.sequencial_pedido
 WHERE nf.id_nota_fiscal IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 1)
 ORDER BY nf.data_criacao, nf.serie, nf.especie, nf.numero_documento)SQL";

// The destined notes the manager received that became this note.
constexpr platform::TextConstant kQ_NotasDestinadas = uR"SQL(SELECT /*PRG# 4411*/ 1 AS sel, d.id_nota_destinada,
       d.id_nota_fiscal, d.codigo_empresa, d.tipo, coalesce(d.importada, 0) AS importada, d.chave_acesso,
       d.cnpj_emitente, d.nome_emitente, d.numero AS numero_documento, d.serie, d.data_emissao, d.valor_total
  FROM zorva_nfe.nota_destinada d
 WHERE d.id_nota_fiscal = :ID_NOTA_FISCAL
 ORDER BY d.id_nota_destinada)SQL";

// The company's sales settings the console reads.
constexpr platform::TextConstant kParametrosVendas =
    uR"SQL(SELECT /*PRG# 4411*/ coalesce(utiliza_nfe, 0) AS utiliza_nfe,
       CASE WHEN coalesce(utiliza_monitoramento, 0) = 1 AND layout_monitoramento = 'R' THEN 1 ELSE 0 END
         AS utiliza_monitoramento_viagem,
       coalesce(integra_safe_trace, 0) AS integra_safe_trace,
       coalesce(permite_contigencia_fsda, 1) AS permite_contigencia_fsda
  FROM zorva_ven.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";

// The purchase order of a cattle-billing entry note.
constexpr platform::TextConstant kOrdemDaNota = uR"SQL(SELECT /*PRG# 4411*/ a.id_ordem_compra_gado
  FROM zorva_pec.acerto_nota_fiscal anf
  JOIN zorva_pec.acerto a ON a.id_acerto = anf.id_acerto
 WHERE anf.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
 LIMIT 1)SQL";

// Gives a row when two things hold together: the company's cattle-order settings ask for the
// collection guide, and the order has at least one guide recorded. A company without a settings
// row gives no row, which callers read as no guide.
constexpr platform::TextConstant kGuiaRecolhimento = uR"SQL(SELECT /*PRG# 4411*/ 1
  FROM zorva_pec.parametro_ordem_compra_gado p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA
   AND coalesce(p.informar_guia_recolhimento, 0) = 1
   AND EXISTS (SELECT 1 FROM zorva_pec.ordem_compra_guia_rec_icms g
                WHERE g.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO))SQL";

// A settlement of the order with a slaughter lot in a closed register of its slaughter day.
constexpr platform::TextConstant kSigSifFechada = uR"SQL(SELECT /*PRG# 4411*/ 1
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
  JOIN zorva_pec.lote_abate la ON la.id_lote_abate = al.id_lote_abate
  JOIN zorva_pcp.sigsif_apuracao_abate_lote sl ON sl.id_lote_abate = la.id_lote_abate
  JOIN zorva_pcp.sigsif_apuracao_abate s ON s.id_sigsif_apuracao_abate = sl.id_sigsif_apuracao_abate
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND date_trunc('day', s.data_abate) = date_trunc('day', la.data)
   AND s.fechamento_data IS NOT NULL
   AND coalesce(s.situacao, ' ') <> 'A')SQL";

// Reads the state of one billing date for one company. validarDataFaturamento tells apart no row
// or 'P' (not opened), 'F' (closed) and other states, which let the check go on to compare dates.
constexpr platform::TextConstant kDataFaturamento = uR"SQL(SELECT /*PRG# 4411*/ situacao
  FROM zorva_fis.controle_data_faturamento
 WHERE codigo_empresa = :CODIGO_EMPRESA
   AND data_faturamento = :DATA_FATURAMENTO)SQL";

} // namespace

QString TF_eDoc::SqlNFe()
{
    return kQ_NFe;
}

// Builds one statement from six selections that share a template, each reaching the order's notes
// by another path through its settlements. UNION merges rows that are equal in every column, so a
// note found twice under the same settlement appears once. The settlement's id is one of the
// columns, so the same note under two settlements stays as two rows.
QString TF_eDoc::SqlOrdemCompra()
{
    const QString acerto = QStringLiteral("zorva_pec.acerto a\n");
    // Fills the template for entry notes, whose alias must be ne in the FROM clause passed in. The
    // document model is the note's own and falls back to that of its entry category. All five
    // texts go in with one arg call, which replaces the markers in a single pass, so a percent
    // sign inside an inserted text is not taken for a marker.
    auto entrada = [](const QString &tipo, const QString &from) {
        return QString(kSelecaoOrdemCompra)
            .arg(tipo, QStringLiteral("ne"), QStringLiteral("nota_entrada"),
                 QStringLiteral(
                     "coalesce((SELECT md.codigo FROM zorva_fis.modelo_documento_efd md\n"
                     "                  WHERE md.id_modelo_documento_efd = ne.id_modelo_documento_efd),\n"
                     "                (SELECT mc.codigo FROM zorva_mat.categoria_nota_entrada c\n"
                     "                   JOIN zorva_fis.modelo_documento_efd mc\n"
                     "                     ON mc.id_modelo_documento_efd = c.id_modelo_documento_efd\n"
                     "                  WHERE c.sequencial_categoria_entrada = ne.sequencial_categoria_entrada))"),
                 from);
    };
    // The same for outgoing notes under the alias ns, with the type fixed to 'S' and the fallback
    // model taken from the order category instead of the entry category.
    auto saida = [](const QString &from) {
        return QString(kSelecaoOrdemCompra)
            .arg(QStringLiteral("S"), QStringLiteral("ns"), QStringLiteral("nota_saida"),
                 QStringLiteral(
                     "coalesce((SELECT md.codigo FROM zorva_fis.modelo_documento_efd md\n"
                     "                  WHERE md.id_modelo_documento_efd = ns.id_modelo_documento_efd),\n"
                     "                (SELECT mc.codigo FROM zorva_ven.categoria_pedido c\n"
                     "                   JOIN zorva_fis.modelo_documento_efd mc\n"
                     "                     ON mc.id_modelo_documento_efd = c.id_modelo_documento_efd\n"
                     "                  WHERE c.sequencial_categoria_pedido = ns.sequencial_categoria_pedido))"),
                 from);
    };
    // Each FROM clause starts with the settlement as a, because the template filters on
    // a.id_ordem_compra_gado, and ends by joining ne or ns, because the template joins the
    // electronic note through that alias. A new selection has to keep both aliases.
    const QStringList selecoes = {
        // the settlements' entry notes
        entrada(QStringLiteral("E"),
                acerto + QStringLiteral("  JOIN zorva_pec.acerto_nota_fiscal anf\n"
                                        "    ON anf.id_acerto = a.id_acerto AND anf.tipo_nota IN ('F', 'P')\n"
                                        "  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = "
                                        "anf.sequencial_nota_entrada")),
        // the return outgoing note of a settlement
        saida(acerto + QStringLiteral(
                           "  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = a.seq_nota_saida_devolucao")),
        // the outgoing notes of cancelled settlements
        saida(acerto +
              QStringLiteral("  JOIN zorva_pec.acerto_nota_cancelada anc ON anc.id_acerto = a.id_acerto\n"
                             "  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = anc.seq_nota_saida")),
        // the return entry note
        entrada(QStringLiteral("E"),
                acerto + QStringLiteral("  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = "
                                        "a.seq_nota_entrada_devolucao")),
        // the complementary entry notes of the "F" notes
        entrada(QStringLiteral("E"),
                acerto + QStringLiteral("  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto AND "
                                        "anf.tipo_nota = 'F'\n"
                                        "  JOIN zorva_mat.nota_entrada nf0 ON nf0.sequencial_nota_entrada = "
                                        "anf.sequencial_nota_entrada\n"
                                        "  JOIN zorva_mat.nota_entrada ne ON ne.codigo_empresa = nf0.codigo_empresa\n"
                                        "   AND ne.nota_complemento = nf0.nota_entrada AND ne.serie_complemento = "
                                        "nf0.serie")),
        // the entry notes of cancelled settlements
        entrada(QStringLiteral("E"),
                acerto + QStringLiteral("  JOIN zorva_pec.acerto_nota_cancelada anc ON anc.id_acerto = a.id_acerto\n"
                                        "  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = "
                                        "anc.sequencial_nota_entrada")),
    };
    // The ORDER BY follows the last selection and so sorts the whole union, by output column
    // names. Type 'E' comes before 'S', and notes of one type follow their id.
    return selecoes.join(QStringLiteral("\nUNION\n")) + QStringLiteral("\nORDER BY tipo, id_nota_fiscal");
}

QString TF_eDoc::SqlRomaneio()
{
    return kQ_Romaneio;
}

QString TF_eDoc::SqlNFeSelecionada()
{
    return kQ_NFeSelecionada;
}

// Lists the statements of this unit by name. The purchase-order one is given as a function because
// its text is put together at run time, while the others are constants.
ZORVA_SQL_UNIT({"kQ_NFe", kQ_NFe}, {"SqlOrdemCompra", &TF_eDoc::SqlOrdemCompra}, {"kQ_Romaneio", kQ_Romaneio},
               {"kQ_NFeSelecionada", kQ_NFeSelecionada}, {"kQ_NotasDestinadas", kQ_NotasDestinadas},
               {"kParametrosVendas", kParametrosVendas}, {"kOrdemDaNota", kOrdemDaNota},
               {"kGuiaRecolhimento", kGuiaRecolhimento}, {"kSigSifFechada", kSigSifFechada},
               {"kDataFaturamento", kDataFaturamento});

namespace {

// Makes a list whose rows can be changed in the client copy. Cached updates are what let the grids
// set SEL, a computed column, without a write to the database.
Query *novaLista(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new Query(dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    q->setCachedUpdates(true);
    return q;
}

} // namespace

// Creates the queries and data sources first, since the texts and grids bind to them, then the tab
// pages, then the surrounding layout with PageControl1, and only then adds the pages to it.
// Handlers are connected last, when every button exists. Nothing is opened here: the gerenciar
// methods do that once they know the key.
TF_eDoc::TF_eDoc(QWidget *AOwner) : TF_Single_Form5(AOwner, QStringLiteral("F_eDoc")), m_cliente(&BaseDados())
{
    setCaption(QStringLiteral("Gerenciador e-Doc"));

    Q_NFe = novaLista(this, "Q_NFe", kQ_NFe);
    Q_OrdemCompra = novaLista(this, "Q_OrdemCompra", SqlOrdemCompra());
    // Its six selections pick rows by the order's key alone: one plan per connection.
    Q_OrdemCompra->setPlan(Database::Plan::Kept);
    Q_Romaneio = novaLista(this, "Q_Romaneio", kQ_Romaneio);
    Q_NotasDestinadas = novaLista(this, "Q_NotasDestinadas", kQ_NotasDestinadas);
    DS_NotasDestinadas = new DataSource(this);
    DS_NotasDestinadas->setDataSet(Q_NotasDestinadas);
    // Not made with novaLista, because the working set is only read: marks are set in the lists on
    // the tabs, and selecionarNFe reopens this query after each selection.
    Q_NFeSelecionada = new Query(this);
    Q_NFeSelecionada->setObjectName(QStringLiteral("Q_NFeSelecionada"));
    Q_NFeSelecionada->setSql(QString(kQ_NFeSelecionada));
    DS_NFe = new DataSource(this);
    DS_NFe->setDataSet(Q_NFe);
    DS_OrdemCompra = new DataSource(this);
    DS_OrdemCompra->setDataSet(Q_OrdemCompra);
    DS_Romaneio = new DataSource(this);
    DS_Romaneio->setDataSet(Q_Romaneio);

    // The NF-e tab: the note's fields.
    TabSheetNFe = new QWidget;
    TabSheetNFe->setObjectName(QStringLiteral("TabSheetNFe"));
    {
        using namespace ui::layout;
        // Makes a framed text bound to one column of Q_NFe. Its text can be selected with the
        // mouse, so values such as the access key can be copied out of a read-only view.
        auto campo = [this](const char *nome, const char *coluna) {
            return make<DBText>(QString::fromLatin1(nome), bind(DS_NFe, QString::fromLatin1(coluna)), [](DBText *t) {
                t->setFrameShape(QFrame::StyledPanel);
                t->setMinimumWidth(90);
                t->setTextInteractionFlags(Qt::TextSelectableByMouse);
            });
        };
        auto rotulo = [](const char *nome, const char *texto) {
            return make<QLabel>(QString::fromLatin1(nome), text(QString::fromUtf8(texto)));
        };
        // The cells form a grid six columns wide, three pairs of label and value to a full row.
        // The spans fill that width: the recipient's row is a label, an id and a name over four
        // columns, and the key's row a label and a value over five. The stretch goes to columns 1,
        // 3 and 5, which hold the values, so the labels stay narrow.
        Column{margins(8, 8, 8, 8),
               Cells{rotulo("LblIdNota", "ID"),
                     campo("DBTextId", "ID_NOTA_FISCAL"),
                     rotulo("LblTipo", "Tipo"),
                     campo("DBTextTipo", "TIPO"),
                     rotulo("LblNumero", "Número"),
                     campo("DBTextNumero", "NUMERO_DOCUMENTO"),
                     br(),
                     rotulo("LblDestinatario", "Destinatário"),
                     campo("DBTextIdDestinatario", "ID_DESTINATARIO"),
                     span(1, 4, campo("DBTextDestinatario", "NOME_DESTINATARIO")),
                     br(),
                     rotulo("LblEmissao", "Emissão"),
                     campo("DBTextEmissao", "DATA_EMISSAO"),
                     rotulo("LblValor", "Valor"),
                     campo("DBTextValor", "VALOR_TOTAL"),
                     rotulo("LblCriacao", "Criado por"),
                     campo("DBTextCriacao", "USUARIO_CRIACAO"),
                     br(),
                     rotulo("LblChave", "Chave de Acesso"),
                     span(1, 5, campo("DBTextChave", "CHAVE_ACESSO")),
                     br(),
                     rotulo("LblSituacao", "Situação"),
                     campo("DBTextSituacao", "DESCRICAO_SITUACAO"),
                     rotulo("LblModo", "Modo"),
                     span(1, 3, campo("DBTextModo", "DESCRICAO_FORMA_EMISSAO")),
                     br(),
                     rotulo("LblProtocolo", "Protocolo"),
                     span(1, 5, campo("DBTextProtocolo", "PROTOCOLO")),
                     columnStretch(1, 1),
                     columnStretch(3, 1),
                     columnStretch(5, 1)},
               panel(make(GroupCancelamento, "GroupCancelamento", title(QStringLiteral("Cancelamento")), hidden()),
                     Cells{rotulo("LblProtocoloCancelamento", "Protocolo"),
                           campo("DBTextProtocoloCancelamento", "PROTOCOLO_CANCELAMENTO"),
                           rotulo("LblUsuarioCancelamento", "Usuário"),
                           campo("DBTextUsuarioCancelamento", "USUARIO_CANCELAMENTO"), columnStretch(1, 1),
                           columnStretch(3, 1)}),
               stretch()}
            .attachTo(TabSheetNFe);
    }
    // Creates a page, stores it in the member passed by reference and returns it, so that the call
    // can be nested in comGrade. The page has no parent until addTab hands it to PageControl1
    // further down.
    auto aba = [](QWidget *&membro, const char *nome) {
        membro = new QWidget;
        membro->setObjectName(QString::fromLatin1(nome));
        return membro;
    };
    // Puts a grid on a page, binds it to its data source and lets it fill the page. The member is
    // set through the reference, so the grid exists before its columns are declared below.
    auto comGrade = [](QWidget *pagina, GradeDocumentos *&grade, const char *nome, DataSource *ds) {
        grade = new GradeDocumentos(pagina, QString::fromLatin1(nome));
        grade->setDataSource(ds);
        ui::layout::Column{ui::layout::margins(2, 2, 2, 2), ui::layout::grow(grade)}.attachTo(pagina);
    };
    comGrade(aba(TabSheetOrdemCompra, "TabSheetOrdemCompra"), DBTVOrdemCompra, "DBTVOrdemCompra", DS_OrdemCompra);
    comGrade(aba(TabSheetRomaneio, "TabSheetRomaneio"), DBTVRomaneio, "DBTVRomaneio", DS_Romaneio);
    aba(TabSheetViagem, "TabSheetViagem");
    aba(TabSheetCTe, "TabSheetCTe");
    aba(TabSheetNFSe, "TabSheetNFSe");
    aba(TabSheetMDFe, "TabSheetMDFe");
    comGrade(aba(TabSheetDFe, "TabSheetDFe"), DBTVNotasDestinadas, "DBTVNotasDestinadas", DS_NotasDestinadas);
    // Fields left out of the list stay hidden in the grid. Here that includes SEL, so destined
    // notes show no check box.
    DBTVNotasDestinadas->defineColunas({{QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                                        {QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("Número")},
                                        {QStringLiteral("SERIE"), QStringLiteral("Série")},
                                        {QStringLiteral("NOME_EMITENTE"), QStringLiteral("Emitente")},
                                        {QStringLiteral("CNPJ_EMITENTE"), QStringLiteral("CNPJ")},
                                        {QStringLiteral("DATA_EMISSAO"), QStringLiteral("Emissão")},
                                        {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor")},
                                        {QStringLiteral("CHAVE_ACESSO"), QStringLiteral("Chave de Acesso")}});
    // SEL is declared with an empty title, so the check boxes come first under a blank heading.
    // Names must match the column aliases of the query, as a name the query does not return is
    // skipped when the columns are laid out.
    DBTVOrdemCompra->defineColunas({{QStringLiteral("SEL"), QString()},
                                    {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                                    {QStringLiteral("ID_NOTA_FISCAL"), QStringLiteral("ID")},
                                    {QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("Número")},
                                    {QStringLiteral("SERIE"), QStringLiteral("Série")},
                                    {QStringLiteral("MODELO_DOCUMENTO"), QStringLiteral("Modelo")},
                                    {QStringLiteral("DATA_EMISSAO"), QStringLiteral("Emissão")},
                                    {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor")},
                                    {QStringLiteral("DESCRICAO_SITUACAO"), QStringLiteral("Situação")},
                                    {QStringLiteral("DESCRICAO_FORMA_EMISSAO"), QStringLiteral("Modo")},
                                    {QStringLiteral("CHAVE_ACESSO"), QStringLiteral("Chave de Acesso")},
                                    {QStringLiteral("PROTOCOLO"), QStringLiteral("Protocolo")}});
    // These columns are a part of what the query returns. Others, such as SEQUENCIAL_ROMANEIO,
    // FORMA_EMISSAO and DATA_SAIDA_ENTRADA, remain hidden but are read by the form's own checks,
    // so they cannot be dropped from the SQL because the grid does not show them.
    DBTVRomaneio->defineColunas({{QStringLiteral("SEL"), QString()},
                                 {QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("Número")},
                                 {QStringLiteral("SERIE"), QStringLiteral("Série")},
                                 {QStringLiteral("DATA_EMISSAO"), QStringLiteral("Emissão")},
                                 {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor")},
                                 {QStringLiteral("PESO_BRUTO"), QStringLiteral("Peso Bruto")},
                                 {QStringLiteral("DESCRICAO_SITUACAO"), QStringLiteral("Situação")},
                                 {QStringLiteral("NUMERO_PEDIDO"), QStringLiteral("Pedido")},
                                 {QStringLiteral("TRANSPORTADORA"), QStringLiteral("Transportadora")},
                                 {QStringLiteral("REENTREGA"), QStringLiteral("Reentrega")},
                                 {QStringLiteral("ESPECIE_COBRANCA"), QStringLiteral("Cobrança")},
                                 {QStringLiteral("BANCO"), QStringLiteral("Banco")},
                                 {QStringLiteral("DUPLICATA"), QStringLiteral("Duplicata")},
                                 {QStringLiteral("CHAVE_ACESSO"), QStringLiteral("Chave de Acesso")}});

    // The operations, the selection bar and the log.
    {
        using namespace ui::layout;
        using ui::layout::Row;
        // Makes a button, stores it in its member and gives it a tooltip when the hint is not
        // empty. The hint is captured as a pointer, so it must be a string literal or something
        // else that outlives the call.
        auto b = [this](QPushButton *&m, const char *nome, const char *texto, const char *dica = "") {
            return make(m, QString::fromLatin1(nome), text(QString::fromUtf8(texto)), [dica](QPushButton *p) {
                if (*dica)
                    p->setToolTip(QString::fromUtf8(dica));
            });
        };
        // Stacks the window from top to bottom: alert, selection bar, tabs, operations,
        // certificate line and log. The tabs and the log take the spare height in the ratio 3 to
        // 2, so of 100 extra pixels about 60 go to the tabs and 40 to the log.
        Column{
            margins(4, 4, 4, 4),
            panel(make(pnlAlerta, "pnlAlerta", hidden()),
                  Row{make<QLabel>(QStringLiteral("LblAlerta"),
                                   text(QStringLiteral("Notas pendentes de transmissão em contingência EPEC.")),
                                   bold())}),
            panel(make(Panel4, "Panel4"),
                  Row{noMargins(), b(b_SelecionarTodos, "b_SelecionarTodos", "Selecionar Todos", "Selecionar Todos"),
                      b(b_DesmarcarTodos, "b_DesmarcarTodos", "Desmarcar Todos", "Desmarcar Todos"),
                      b(b_InverterSelecao, "b_InverterSelecao", "Inverter Seleção", "Inverter Seleção"),
                      b(btnExportaRomaneioExcel, "btnExportaRomaneioExcel", "Exportar Excel"), stretch()}),
            grow(make(PageControl1, "PageControl1"), 3),
            Row{noMargins(),
                panel(
                    make(Panel1, "Panel1"),
                    Column{noMargins(),
                           Row{noMargins(),
                               make(LblOperacoes, "LblOperacoes", text(QStringLiteral("Operações")), bold()),
                               make(LblDanfeDacte, "LblDanfeDacte", hidden()), b(btnEnvia, "btnEnvia", "Envia"),
                               b(btnResolve, "btnResolve", "Resolve"), b(btnCancela, "btnCancela", "Cancela"),
                               b(btnImprime, "btnImprime", "Imprime"), b(btnPreview, "btnPreview", "Preview"),
                               b(btnReenvia, "btnReenvia", "Reenvia Email"), b(btnExporta, "btnExporta", "Exporta XML"),
                               b(btnInutiliza, "btnInutiliza", "Inutiliza"),
                               b(btnEncerra, "btnEncerra", "Encerra", "Encerra o MDFe"), stretch()},
                           Row{noMargins(), make(LblExtras, "LblExtras", text(QStringLiteral("Extras")), bold()),
                               b(btnObservacoesCompraGado, "btnObservacoesCompraGado", "Observações"),
                               b(btnObservacoesRomaneio, "btnObservacoesRomaneio", "Observações"),
                               b(btnDocumentos, "btnDocumentos", "Documentos"),
                               b(btnTermoCompromisso, "btnTermoCompromisso", "Termo Compromisso"),
                               b(btnComprovante, "btnComprovante", "Comprovantes"),
                               b(BtnCertificados, "BtnCertificados", "Certificados"),
                               b(btnDesfazer, "btnDesfazer", "Desfazer Faturamento"),
                               b(BtnMonitoramento, "BtnMonitoramento", "Monitoramento"), stretch()}}),
                panel(make(Pnl_Impressao, "Pnl_Impressao", hidden()),
                      Row{noMargins(),
                          make<QLabel>(QStringLiteral("LblImpressao"), text(QStringLiteral("Nota impressa")), bold()),
                          b(btnImprimeNota, "btnImprimeNota", "Imprime"),
                          b(BtnCancelaFormulario, "BtnCancelaFormulario", "Formulário", "Cancela a nota impressa"),
                          stretch()}),
                panel(make(GroupBoxStatus, "GroupBoxStatus", title(QStringLiteral("Modo de Emissão"))),
                      Row{make(comboModo, "comboModo",
                               [](QComboBox *c) {
                                   c->addItems({QStringLiteral("Normal"), QStringLiteral("FS-DA"),
                                                QStringLiteral("SCAN"), QStringLiteral("EPEC")});
                               }),
                          b(btnAtualizaStatus, "btnAtualizaStatus", "Atualiza", "Atualiza o status do serviço"),
                          make(lblAmbiente, "lblAmbiente")})},
            panel(make(pnlCertificado, "pnlCertificado"),
                  Row{noMargins(),
                      make<QLabel>(QStringLiteral("LblCertificado"), text(QStringLiteral("Certificado Digital:"))),
                      make(lblInfoDataCertificado, "lblInfoDataCertificado"),
                      make(lblInfoCertificado, "lblInfoCertificado", bold()), stretch()}),
            grow(make(RichProgresso, "RichProgresso", readOnly()), 2)}
            .attachTo(ClientArea);
    }
    // The tabs are looked up by page through indexOf elsewhere, so their order can change without
    // breaking the code that shows and hides them. The last title is replaced when an imported
    // destined note is shown.
    PageControl1->addTab(TabSheetNFe, QStringLiteral("NFe"));
    PageControl1->addTab(TabSheetOrdemCompra, QStringLiteral("Ordem de Compra"));
    PageControl1->addTab(TabSheetRomaneio, QStringLiteral("Romaneio"));
    PageControl1->addTab(TabSheetViagem, QStringLiteral("Viagem"));
    PageControl1->addTab(TabSheetCTe, QStringLiteral("CTe"));
    PageControl1->addTab(TabSheetNFSe, QStringLiteral("NFSe"));
    PageControl1->addTab(TabSheetMDFe, QStringLiteral("MDFe"));
    PageControl1->addTab(TabSheetDFe, QStringLiteral(" DFe "));

    // A single shot of 180000 ms, which is 3 x 60 x 1000 or three minutes, after which the status
    // button is enabled again.
    TimerAtualizaStatus = new QTimer(this);
    TimerAtualizaStatus->setObjectName(QStringLiteral("TimerAtualizaStatus"));
    TimerAtualizaStatus->setInterval(180000);
    TimerAtualizaStatus->setSingleShot(true);
    connect(TimerAtualizaStatus, &QTimer::timeout, this, [this] { btnAtualizaStatus->setEnabled(true); });
    TimerStandBy = new QTimer(this);
    TimerStandBy->setObjectName(QStringLiteral("TimerStandBy"));
    TimerStandBy->setInterval(60000);

    // The formats are set from afterOpen, so they are applied again at each reopening, which
    // happens after an action and when all rows are selected or cleared.
    Q_NFe->afterOpen = [this](Dataset &ds) { Q_NFeAfterOpen(ds); };
    Q_OrdemCompra->afterOpen = [](Dataset &ds) {
        ds.fieldByName(QStringLiteral("VALOR_TOTAL")).setDisplayFormat(QStringLiteral("#,0.00"));
    };
    Q_Romaneio->afterOpen = [this](Dataset &ds) { Q_RomaneioAfterOpen(ds); };

    // Connects a button to a method of the form and passes the button as the sender. The call runs
    // inside ui::guarded; a handler connected without it would let exceptions, such as the Abort
    // that enviarNFe passes on, leave a Qt slot, which Qt does not support.
    auto liga = [this](QPushButton *b, void (TF_eDoc::*h)(QObject *)) {
        connect(b, &QPushButton::clicked, this, [this, b, h] { ui::guarded([&] { (this->*h)(b); }); });
    };
    liga(b_SelecionarTodos, &TF_eDoc::b_SelecionarTodosClick);
    liga(b_DesmarcarTodos, &TF_eDoc::b_DesmarcarTodosClick);
    liga(b_InverterSelecao, &TF_eDoc::b_InverterSelecaoClick);
    liga(btnEnvia, &TF_eDoc::btnEnviaClick);
    liga(btnResolve, &TF_eDoc::btnResolveClick);
    liga(btnCancela, &TF_eDoc::btnCancelaClick);
    liga(btnInutiliza, &TF_eDoc::btnInutilizaClick);
    // The actions of later work.
    for (QPushButton *b :
         {btnImprime, btnPreview, btnReenvia, btnExporta, btnEncerra, btnAtualizaStatus, btnObservacoesCompraGado,
          btnObservacoesRomaneio, btnDocumentos, btnTermoCompromisso, btnComprovante, BtnCertificados, btnDesfazer,
          BtnMonitoramento, btnImprimeNota, BtnCancelaFormulario, btnExportaRomaneioExcel})
        connect(b, &QPushButton::clicked, this, [] { ui::guarded([] { FuncaoIndisponivel(); }); });

    defineTamanhoCliente(1180, 605);
}

// The queries are children of the form and are destroyed by the QObject base, after this class's
// own part is gone. Two of the handlers capture the form, so they are removed here while it is
// still whole.
TF_eDoc::~TF_eDoc()
{
    Q_NFe->afterOpen = nullptr;
    Q_OrdemCompra->afterOpen = nullptr;
    Q_Romaneio->afterOpen = nullptr;
}

// Sets the starting state of the switches that the gerenciar methods fill in later. It also reads
// the country code, which has to be known before gerenciarNFe decides on the VISUALIZAR block and
// before exibirLog decides whether a line needs a box.
void TF_eDoc::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    FSemControle = false;
    vParametroDataFaturamento = 0;
    vDataFaturamento.clear();
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
    // The destined-note tab stays out of sight until mostraNotaImportada finds an imported note
    // and selects it.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetDFe), false);
    m_codigoPais = LeConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt();
    // In the print-only variant the log is not shown: its lines come as boxes.
    RichProgresso->setVisible(m_codigoPais != 5860);
}

// Fits the buttons to the tab and the company. It reads what the gerenciar methods have set up,
// namely the visible tab, the open list and the company's switches, so these have to be in place
// before the window is shown.
void TF_eDoc::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // 1. The contingency alert.
    pnlAlerta->hide();
    pnlAlerta->setEnabled(false);
    // 2. Print preferences and the service panel.
    CarregaPreferenciasImpressao();
    // 3. What each tab offers.
    if (m_visualizacaoImportada) {
        // mostraNotaImportada has already reduced the buttons to the few that apply. Leaving here
        // keeps that choice and skips the contingency steps below, which concern notes the company
        // issues.
        GroupBoxStatus->hide();
        return;
    }
    const bool nfe = abaVisivel(TabSheetNFe);
    // Whether the query is open and has a row is tested before its fields are read. The button
    // appears for a note whose origin and situation are both 'A', and on no tab other than the
    // NF-e one.
    BtnCertificados->setVisible(nfe && Q_NFe->active() && !Q_NFe->isEmpty() &&
                                Q_NFe->fieldByName(QStringLiteral("ORIGEM")).asString() == u"A" &&
                                Q_NFe->fieldByName(QStringLiteral("SITUACAO")).asString() == u"A");
    btnDocumentos->setVisible(nfe || abaVisivel(TabSheetRomaneio) || abaVisivel(TabSheetViagem) ||
                              abaVisivel(TabSheetCTe) || abaVisivel(TabSheetNFSe));
    btnTermoCompromisso->setVisible(abaVisivel(TabSheetRomaneio));
    btnObservacoesCompraGado->setVisible(abaVisivel(TabSheetOrdemCompra));
    btnObservacoesRomaneio->setVisible(abaVisivel(TabSheetRomaneio));
    // The switch comes from leParametrosVendas, so the company's settings must have been read
    // before the window shows; otherwise the button stays hidden.
    BtnMonitoramento->setVisible(utilizaSistemaMonitoramento);
    btnImprimeNota->setEnabled(true);
    // 4. The EPEC watch and the mode indicators.
    HabilitarControleContingenciaEPEC(true);
    ExibeIndicadoresContingencia();
    // The company is taken from the first list that has rows. When none has,
    // vPermiteContigenciaFSDA keeps the value it had.
    if (Query *q = queryDocumentoAtual())
        vPermiteContigenciaFSDA = permiteContingenciaFSDA(q->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId());
}

// Asks the tab bar and not the page. A page's own isVisible is false until the window is on
// screen, and it is false for a tab that is shown but not current, while the callers need to know
// which tab was offered.
bool TF_eDoc::abaVisivel(QWidget *aba) const
{
    return PageControl1->isTabVisible(PageControl1->indexOf(aba));
}

// The page is made current after the loop because hiding the current tab makes Qt move to another
// one. selecionarNFe, visao and gridAtiva all go by the current page, so it must end up being the
// one asked for.
void TF_eDoc::mostraSomente(QWidget *aba)
{
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, PageControl1->widget(i) == aba);
    PageControl1->setCurrentWidget(aba);
}

// Besides the format, each opening brings the cancellation box in line with the note's new
// situation.
void TF_eDoc::Q_NFeAfterOpen(Dataset &ds)
{
    ds.fieldByName(QStringLiteral("VALOR_TOTAL")).setDisplayFormat(QStringLiteral("#,0.00"));
    mostraGrupoCancelamento();
}

// Values get two decimals and weights three, with digit grouping. The load list of the first row
// is kept for HabilitaEdocViagem; as the query is ordered by note number, that is the load list of
// the lowest-numbered note. An empty list leaves the earlier value as it was.
void TF_eDoc::Q_RomaneioAfterOpen(Dataset &ds)
{
    ds.fieldByName(QStringLiteral("VALOR_TOTAL")).setDisplayFormat(QStringLiteral("#,0.00"));
    ds.fieldByName(QStringLiteral("PESO_BRUTO")).setDisplayFormat(QStringLiteral("#,0.000"));
    if (!ds.isEmpty())
        primeiroSequencialRomaneio = ds.valueAt(0, ds.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))).toLongLong();
}

// Shows the cancellation box when the note is in situation 'C'. A closed or empty query hides it,
// and is tested first because there is no row to read a situation from.
void TF_eDoc::mostraGrupoCancelamento()
{
    GroupCancelamento->setVisible(Q_NFe->active() && !Q_NFe->isEmpty() &&
                                  Q_NFe->fieldByName(QStringLiteral("SITUACAO")).asString() == u"C");
}

// Both switches go off before the query runs, so a company without a settings row ends with both
// off and does not inherit those of the company read before it.
void TF_eDoc::leParametrosVendas(platform::Id codigoEmpresa)
{
    utilizaSistemaMonitoramento = false;
    utilizaIntegracaoSafeTrace = false;
    if (const Row r = selectRow(BaseDados(), kParametrosVendas, {{"CODIGO_EMPRESA", codigoEmpresa}})) {
        utilizaSistemaMonitoramento = r["UTILIZA_MONITORAMENTO_VIAGEM"].asId() == 1;
        utilizaIntegracaoSafeTrace = r["INTEGRA_SAFE_TRACE"].asId() == 1;
    }
}

// A company without a settings row counts as not using NF-e, in line with the SQL, which turns a
// null setting into 0.
bool TF_eDoc::utilizaNFe(platform::Id codigoEmpresa)
{
    const Row r = selectRow(BaseDados(), kParametrosVendas, {{"CODIGO_EMPRESA", codigoEmpresa}});
    return r && r["UTILIZA_NFE"].asId() == 1;
}

// Here the default is the other way round: a company without a settings row is allowed the FS-DA
// contingency, just as the SQL turns a null setting into 1. Keep the two defaults the same when
// changing either.
bool TF_eDoc::permiteContingenciaFSDA(platform::Id codigoEmpresa)
{
    const Row r = selectRow(BaseDados(), kParametrosVendas, {{"CODIGO_EMPRESA", codigoEmpresa}});
    return !r || r["PERMITE_CONTIGENCIA_FSDA"].asId() == 1;
}

// Swaps between two sets of controls: the operations and certificate panels for a company with
// NF-e, and the printed-note panel for one without. The form-cancelling button starts disabled and
// is enabled through habilitaControlesImpressao.
void TF_eDoc::usaPainelSemNFe(bool semNFe)
{
    if (semNFe) {
        Panel1->hide();
        pnlCertificado->hide();
        Pnl_Impressao->show();
        BtnCancelaFormulario->setEnabled(false);
    } else {
        Pnl_Impressao->hide();
        pnlCertificado->show();
        Panel1->show();
    }
}

void TF_eDoc::mostraModal()
{
    showModal();
}

// Prepares the console for one note, shows it modally and returns the note's id and situation as
// they stand once the window has closed. If no note is found, it warns and returns a default
// result without showing the window.
TNFe TF_eDoc::gerenciarNFe(platform::Id id_nota_fiscal)
{
    TNFe resultado;
    // 1. Only the NF-e tab.
    mostraSomente(TabSheetNFe);
    Panel4->hide();
    btnComprovante->show();
    // 2. The note (outside country 5860 only one the view marks to be shown).
    Q_NFe->close();
    AtivaBlocoSQL(*Q_NFe, {QStringLiteral("VISUALIZAR")}, m_codigoPais != 5860);
    // The parameter is set after the optional SQL block has been switched and before the query
    // opens, so that it belongs to the final text of the statement.
    Q_NFe->paramByName(QStringLiteral("ID_NOTA_FISCAL")).setValue(id_nota_fiscal);
    Q_NFe->open();
    // The destined notes are looked up for this one caller. For the others the query stays closed,
    // which also keeps queryDocumentoAtual from falling back to it.
    const bool doImportador = vIdentificador == u"Ex_F_Nota_Entrada_Novo";
    Q_NotasDestinadas->close();
    if (doImportador) {
        Q_NotasDestinadas->paramByName(QStringLiteral("ID_NOTA_FISCAL")).setValue(id_nota_fiscal);
        Q_NotasDestinadas->open();
    }
    // 4. The imported destined note: only printing and its XML.
    if (doImportador && mostraNotaImportada()) {
        // This case comes before the test for an empty note list because the two queries are
        // independent: a destined note can be imported while the VISUALIZAR condition leaves Q_NFe
        // without rows. The result is then the default one.
        mostraModal();
        return resultadoNFe();
    }
    if (Q_NFe->isEmpty()) {
        ui::messageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), ui::MsgType::Warning,
                       ui::mbOK);
        return resultado;
    }
    // 3. Settings and the company's switches.
    const platform::Id empresa = Q_NFe->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId();
    leParametrosVendas(empresa);
    // 5. The panels of a company with or without NF-e.
    mostraGrupoCancelamento();
    // The window loses the height of the hidden operations panel. sizeHint gives that height even
    // though the panel is hidden by now: with a hint of 70 the height becomes 607 - 70 = 537.
    if (!utilizaNFe(empresa)) {
        usaPainelSemNFe(true);
        defineTamanhoCliente(width(), 607 - Panel1->sizeHint().height());
    } else {
        // The settings come first because they fill Q_Parametros and the client's connection, and
        // the certificate query that follows uses both.
        configurarParametrosEDoc();
        VerificaVencimentoCertificado(QStringLiteral("nfe"));
        usaPainelSemNFe(false);
        CarregaMotivosContingencia();
        defineTamanhoCliente(width(), 605);
    }
    // 6. The collection guide of a cattle-billing entry note's order.
    if (Q_NFe->fieldByName(QStringLiteral("ORIGEM")).asString() == u"FE") {
        // For origin 'FE' the electronic note's SEQUENCIAL_NOTA is used as the key of the entry
        // note, which leads through the settlement to the purchase order. A note tied to no
        // settlement gives null and leaves the guide switch off.
        const QVariant ordem =
            selectValue(BaseDados(), kOrdemDaNota,
                        {{"SEQUENCIAL_NOTA_ENTRADA", Q_NFe->fieldByName(QStringLiteral("SEQUENCIAL_NOTA")).value()}});
        if (!ordem.isNull())
            V_ExistGuiaRecolhimento = existeGuiaRecolhimento(ordem.toLongLong(), empresa);
    }
    // 7. Shown; the result read from the list afterwards.
    mostraModal();
    // Read after the window closes, because an action may have reopened the list and the note may
    // be in another situation than when it was shown.
    resultado = resultadoNFe();
    V_ExistGuiaRecolhimento = false;
    return resultado;
}

// Takes the result from the row now in Q_NFe. With the query closed or empty it returns a default
// TNFe, so callers need no test of their own.
TNFe TF_eDoc::resultadoNFe()
{
    TNFe resultado;
    if (Q_NFe->active() && !Q_NFe->isEmpty()) {
        resultado.id_nota = Q_NFe->fieldByName(QStringLiteral("ID_NOTA_FISCAL")).asId();
        resultado.situacao = Q_NFe->fieldByName(QStringLiteral("SITUACAO")).asString();
        resultado.descricao_situacao = Q_NFe->fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString();
    }
    return resultado;
}

// Looks for a destined note flagged as imported and, if one exists, turns the console into a view
// that offers printing, preview and XML export. Without one it returns false before touching any
// control, so gerenciarNFe can go on with the normal layout. Q_NotasDestinadas must be open.
bool TF_eDoc::mostraNotaImportada()
{
    bool importada = false;
    const Field &campo = Q_NotasDestinadas->fieldByName(QStringLiteral("IMPORTADA"));
    // One flagged record is enough, and the loop stops there. With flags 0, 1, 0 it ends after the
    // second record, and with no records the answer is false.
    for (int r = 0; r < Q_NotasDestinadas->recordCount() && !importada; ++r)
        importada = Q_NotasDestinadas->valueAt(r, campo).toInt() == 1;
    if (!importada)
        return false;
    // FormShow runs later and reads this flag; without it, it would work out the buttons afresh
    // and start the contingency watch.
    m_visualizacaoImportada = true;
    mostraSomente(TabSheetDFe);
    comboModo->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{GroupBoxStatus, pnlCertificado, Pnl_Impressao, GroupCancelamento,
                                                       LblOperacoes, LblExtras, Panel4})
        w->hide();
    // findChildren also descends into nested widgets, so a button added anywhere inside Panel1 is
    // hidden here unless it is named in this test.
    for (QPushButton *b : Panel1->findChildren<QPushButton *>())
        b->setVisible(b == btnImprime || b == btnPreview || b == btnExporta);
    // The type, compared without regard to case, chooses both the label and the tab title: CTE
    // gives DACTE and CTe, and any other type gives DANFE and NFe.
    const bool cte = Q_NotasDestinadas->fieldByName(QStringLiteral("TIPO")).asString().toUpper() == u"CTE";
    LblDanfeDacte->setText(cte ? QStringLiteral("DACTE") : QStringLiteral("DANFE"));
    LblDanfeDacte->show();
    PageControl1->setTabText(PageControl1->indexOf(TabSheetDFe),
                             cte ? QStringLiteral(" CTe ") : QStringLiteral(" NFe "));
    const platform::Id empresa = Q_NotasDestinadas->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId();
    // Printing and export need the manager's connection, so it is configured for a company that
    // uses NF-e. If Q_NFe has no row, configurarParametrosEDoc takes the company from the destined
    // list.
    if (utilizaNFe(empresa)) {
        configurarParametrosEDoc();
        defineTamanhoCliente(width(), 531);
    }
    return true;
}

// Lists the order's notes and shows the console if there are any; otherwise it warns and returns.
// The settings are read before the certificate check, which depends on them, and the two order
// switches are set just before the window shows and cleared after it closes.
void TF_eDoc::gerenciarOrdemCompra(platform::Id id_ordem_compra)
{
    mostraSomente(TabSheetOrdemCompra);
    btnExportaRomaneioExcel->hide();
    btnComprovante->hide();
    // The id is among the declared columns but is hidden for this view. The field stays in the
    // dataset, where selecionarNFe reads it for each marked row.
    DBTVOrdemCompra->escondeColuna(QStringLiteral("ID_NOTA_FISCAL"));
    Q_OrdemCompra->close();
    Q_OrdemCompra->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(id_ordem_compra);
    Q_OrdemCompra->open();
    Panel4->show();
    if (Q_OrdemCompra->isEmpty()) {
        ui::messageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), ui::MsgType::Warning,
                       ui::mbOK);
    } else {
        const platform::Id empresa = Q_OrdemCompra->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId();
        leParametrosVendas(empresa);
        configurarParametrosEDoc();
        VerificaVencimentoCertificado(QStringLiteral("nfe"));
        CarregaMotivosContingencia();
        V_ValidaSigSifApuracaoFechamentoAbate = validaSigSifApuracaoFechada(id_ordem_compra);
        V_ExistGuiaRecolhimento = existeGuiaRecolhimento(id_ordem_compra, empresa);
        mostraModal();
    }
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
}

// Shows the notes of the load lists whose numbers the caller has put under key 14. With no notes
// it returns without a window or message. The key is emptied on each way out, so the next call
// does not find the load lists of this one.
void TF_eDoc::gerenciarRomaneio()
{
    try {
        mostraSomente(TabSheetRomaneio);
        btnExportaRomaneioExcel->show();
        btnComprovante->show();
        Q_Romaneio->close();
        Q_Romaneio->open();
        Panel4->show();
        // The company of the current row decides the panels and the connection for the whole list,
        // as these are set up once and not per note.
        if (!Q_Romaneio->isEmpty()) {
            const platform::Id empresa = Q_Romaneio->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId();
            leParametrosVendas(empresa);
            if (!utilizaNFe(empresa)) {
                usaPainelSemNFe(true);
                defineTamanhoCliente(width(), 607 - Panel1->sizeHint().height());
            } else {
                configurarParametrosEDoc();
                VerificaVencimentoCertificado(QStringLiteral("nfe"));
                usaPainelSemNFe(false);
                CarregaMotivosContingencia();
                defineTamanhoCliente(width(), 600);
            }
            // Relies on primeiroSequencialRomaneio, which the afterOpen handler sets when the list
            // has rows; the test above makes sure that it has.
            HabilitaEdocViagem(primeiroSequencialRomaneio, 0);
            mostraModal();
        }
    } catch (...) {
        // The key has to be emptied after a failure too, and the exception then goes on to the
        // caller unchanged.
        LimpaClausulaIn(14);
        throw;
    }
    LimpaClausulaIn(14);
}

// Adds one line at the end of the log, scrolls to it and lets the window repaint. Black lines are
// in normal weight and lines of any other colour in bold. An empty text adds a blank line, which
// the sending code uses to set the final messages apart.
void TF_eDoc::exibirLog(const QString &texto, const QColor &cor)
{
    QTextCharFormat f;
    f.setForeground(cor);
    f.setFontWeight(cor == QColor(Qt::black) ? QFont::Normal : QFont::Bold);
    QTextCursor c(RichProgresso->document());
    c.movePosition(QTextCursor::End);
    // A new block is started only if the log already has text, so the first line does not sit
    // below an empty one.
    if (!RichProgresso->document()->isEmpty())
        c.insertBlock();
    c.insertText(texto, f);
    RichProgresso->setTextCursor(c);
    RichProgresso->ensureCursorVisible();
    if (RichProgresso->isVisible() && RichProgresso->isEnabled())
        RichProgresso->setFocus();
    // An action blocks the event loop, so pending events are handled here to make the line appear
    // at once. User input is left out, so a click cannot start a second action in the middle of
    // the first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // For this country FormCreate hides the log, so each line that has text is also shown in a
    // box, progress lines included. Blank separator lines produce no box.
    if (m_codigoPais == 5860 && !texto.isEmpty())
        ui::messageDlg(QStringLiteral("Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro "
                                      "retornado.\n") +
                           texto,
                       ui::MsgType::Warning, ui::mbOK);
}

void TF_eDoc::append(const QString &text, const QColor &color, bool)
{
    // The console's own rule gives the weight: every coloured line is bold.
    exibirLog(text, color);
}

void TF_eDoc::takeFocus()
{
    if (RichProgresso->isVisible() && RichProgresso->isEnabled())
        RichProgresso->setFocus();
}

// Switches the operation buttons by the first argument, while the second can keep the extras on.
// With false and true the operations go off and the extras stay on; with false and false both
// groups go off; with true everything in both groups comes on.
void TF_eDoc::habilitarBotoes(bool habilitar, bool manterExtras)
{
    for (QPushButton *b : {btnEnvia, btnResolve, btnCancela, btnImprime, btnPreview, btnReenvia, btnExporta,
                           btnInutiliza, btnEncerra, btnAtualizaStatus})
        b->setEnabled(habilitar);
    for (QPushButton *b :
         {btnObservacoesCompraGado, btnObservacoesRomaneio, btnDocumentos, btnTermoCompromisso, btnComprovante})
        b->setEnabled(habilitar || manterExtras);
}

// Returns the first list, in this order, that is open and has rows, and falls back to the destined
// notes for the one caller that uses them. The result may be null and has to be tested. The lists
// have CODIGO_EMPRESA in common, which is what the settings code reads from it.
Query *TF_eDoc::queryDocumentoAtual()
{
    for (Query *q : {Q_NFe, Q_Romaneio, Q_OrdemCompra})
        if (q->active() && !q->isEmpty())
            return q;
    if (Q_NotasDestinadas->active() && !Q_NotasDestinadas->isEmpty() && vIdentificador == u"Ex_F_Nota_Entrada_Novo")
        return Q_NotasDestinadas;
    return nullptr;
}

// Gives the grid of the current tab if that tab has check boxes to work on. Null is the normal
// answer on the NF-e tab, where the one note needs no marking.
GradeDocumentos *TF_eDoc::gridAtiva()
{
    if (abaVisivel(TabSheetOrdemCompra) && PageControl1->currentWidget() == TabSheetOrdemCompra)
        return DBTVOrdemCompra;
    if (abaVisivel(TabSheetRomaneio) && PageControl1->currentWidget() == TabSheetRomaneio)
        return DBTVRomaneio;
    return nullptr;
}

// Collects the chosen notes under key 1 and reopens the query that reads them back. The returned
// query belongs to the form and is overwritten by the next selection. It may be empty, when
// nothing was marked or the tab has no list.
Query *TF_eDoc::selecionarNFe()
{
    // The keys are emptied first, since ids left from an earlier action would otherwise join this
    // working set.
    LimpaClausulaIn(1);
    LimpaClausulaIn(10);
    V_QtdeReentradaSelecionado = 0;
    const QWidget *atual = PageControl1->currentWidget();
    if (atual == TabSheetNFe) {
        // On this tab the note is taken as it is, without looking at SEL.
        if (Q_NFe->active() && !Q_NFe->isEmpty())
            GravaClausulaIn(1, Q_NFe->fieldByName(QStringLiteral("ID_NOTA_FISCAL")).value());
    } else if (GradeDocumentos *g = gridAtiva()) {
        Dataset *ds = g->dataset();
        const Field &id = ds->fieldByName(QStringLiteral("ID_NOTA_FISCAL"));
        // The load-list query has this column and the purchase-order query does not, hence
        // findField and the null test before use.
        const Field *reentrega = ds->findField(QStringLiteral("REENTREGA"));
        // The grid's order does not carry over to the working set: Q_NFeSelecionada sorts by
        // creation date, series, species and number.
        for (int r : g->registrosNaOrdem()) {
            if (g->marcado(r) != 1)
                continue;
            GravaClausulaIn(1, ds->valueAt(r, id));
            if (g == DBTVRomaneio && reentrega && ds->valueAt(r, *reentrega).toString() == u"Sim")
                ++V_QtdeReentradaSelecionado;
        }
    }
    Q_NFeSelecionada->close();
    Q_NFeSelecionada->open();
    return Q_NFeSelecionada;
}

// Reopens the current list so that it shows the new situations, then marks the notes that were
// just handled. Failures are written to the log and not thrown, because this is also called from
// the handlers of enviarNFe and resolverNFeFacade, where a new exception would hide the first one.
void TF_eDoc::reselecionarDocumentos(Dataset &enviados)
{
    try {
        // The ids are gathered before the list is reopened and kept in a set, because the rows may
        // have changed number by then and can only be matched by id.
        QSet<qint64> ids;
        const Field &idEnviado = enviados.fieldByName(QStringLiteral("ID_NOTA_FISCAL"));
        for (int r = 0; r < enviados.recordCount(); ++r)
            ids.insert(enviados.valueAt(r, idEnviado).toLongLong());
        Query *q = queryDocumentoAtual();
        if (!q)
            return;
        q->close();
        q->open();
        // The single note has no check box, so refreshing its cancellation box is all that remains
        // to do.
        if (q == Q_NFe) {
            mostraGrupoCancelamento();
            return;
        }
        GradeDocumentos *g = q == Q_Romaneio ? DBTVRomaneio : DBTVOrdemCompra;
        const Field &id = q->fieldByName(QStringLiteral("ID_NOTA_FISCAL"));
        // The marks are added to those the query sets itself for situations 'P' and 'D'. If note
        // 10 is in 'P' and note 11 in 'A' and the action handled 11, the query marks 10, this loop
        // marks 11, and both end up ticked.
        for (int r = 0; r < q->recordCount(); ++r)
            if (ids.contains(q->valueAt(r, id).toLongLong()))
                g->marca(r, 1);
    } catch (const std::exception &e) {
        exibirLog(QString::fromUtf8(e.what()), Qt::black);
    }
}

void TF_eDoc::dadosCancelamento(const QString &justificativa, const QString &motivo, int reimprime,
                                int id_recepcao_produto, int sequencial_pedido_destino, bool cancelamento_nota)
{
    cancelamento = {justificativa,    motivo, reimprime, id_recepcao_produto, sequencial_pedido_destino,
                    cancelamento_nota};
}

// Reads the company's settings, turns them into a connection and gives that to the client. Without
// a current list the company is 0. An error text from Configura is thrown so that it meets
// database errors in the same handler, which shows a box; the client, ServerURL and delimitador
// then keep their earlier values, and the caller carries on.
void TF_eDoc::configurarParametrosEDoc(const QString &cnpj)
{
    try {
        Query *q = queryDocumentoAtual();
        const platform::Id empresa = q ? q->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId() : 0;
        Q_Parametros = protocolo_edoc::LeParametros(BaseDados(), empresa);
        const auto c = protocolo_edoc::Configura(Q_Parametros, cnpj);
        if (const QString *erro = std::get_if<QString>(&c))
            throw platform::Exception(*erro);
        const auto &conexao = std::get<protocolo_edoc::Conexao>(c);
        m_cliente.configura(conexao);
        ServerURL = conexao.ServerURL;
        delimitador = conexao.delimitador;
    } catch (const std::exception &e) {
        ui::messageBox(QStringLiteral("Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o erro "
                                      "retornado.\n") +
                           QString::fromUtf8(e.what()),
                       caption(), ui::MB_ICONERROR);
    }
}

// Asks the manager when the certificate expires and shows the date with a warning if it is near.
// It needs Q_Parametros and the client configured beforehand. Failures end up in the label and the
// log and do not stop the console from opening.
void TF_eDoc::VerificaVencimentoCertificado(const QString &tipo)
{
    lblInfoCertificado->setStyleSheet(QString());
    try {
        const QString retorno = m_cliente.envia(protocolo_edoc::VencimentoCertificado(
            tipo, Q_Parametros.edoc_grupo, Q_Parametros.cnpj, Q_Parametros.cidade));
        validaException(retorno);
        // The date as the manager writes it: dd/mm/yyyy or yyyy-mm-dd.
        QDate validade;
        // The day-first form is tried before the year-first one. From 31/12/2030 the groups are
        // taken as 3, 2, 1 and from 2030-12-31 as 1, 2, 3, and both give the same date. A text
        // such as 31/02/2030 fits the pattern but gives an invalid QDate, which is reported as not
        // found.
        static const QRegularExpression br(QStringLiteral("(\\d{2})/(\\d{2})/(\\d{4})"));
        static const QRegularExpression iso(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})"));
        if (const auto m = br.match(retorno); m.hasMatch())
            validade = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        else if (const auto m2 = iso.match(retorno); m2.hasMatch())
            validade = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
        if (!validade.isValid()) {
            lblInfoDataCertificado->clear();
            lblInfoCertificado->setText(QStringLiteral("Data de Validade do Certificado não encontrada!"));
            lblInfoCertificado->setStyleSheet(QStringLiteral("color: red"));
            return;
        }
        lblInfoDataCertificado->setText(validade.toString(QStringLiteral("dd/MM/yyyy")));
        // Counts the days from today to the expiry date. If today is the 8th and the certificate
        // ends on the 10th, the result is 2 and, with a notice period of 30, the label says that 2
        // days are left. A negative count means expired, and 0 means it ends today.
        const qint64 dias = ui::now().date().daysTo(validade);
        if (dias < 0)
            lblInfoCertificado->setText(QStringLiteral("O Certificado Digital expirou!"));
        else if (dias == 0)
            lblInfoCertificado->setText(QStringLiteral("O Certificado Digital Vence Hoje!"));
        else if (dias <= Q_Parametros.qtd_dias_notificacao)
            lblInfoCertificado->setText(
                QStringLiteral("Faltam %1 Dia(s) para vencer o Certificado Digital!").arg(dias));
        else
            lblInfoCertificado->clear();
        // One comparison colours all the warnings, because expired and last-day counts, at 0 or
        // below, are also within any notice period that is not negative.
        if (dias <= Q_Parametros.qtd_dias_notificacao)
            lblInfoCertificado->setStyleSheet(QStringLiteral("color: red"));
    } catch (const std::exception &e) {
        lblInfoDataCertificado->clear();
        const QString texto = QStringLiteral("Não foi possível localizar o certificado digital. Favor verifique o "
                                             "cadastro no Manager eDoc! ") +
                              protocolo_edoc::SemSegredo(QString::fromUtf8(e.what()), m_cliente.conexao());
        // The error text has passed through SemSegredo with the current connection before it
        // reaches the screen. The label takes the first 160 characters, while the tooltip and the
        // log hold all of it.
        lblInfoCertificado->setText(texto.left(160));
        lblInfoCertificado->setToolTip(texto);
        lblInfoCertificado->setStyleSheet(QStringLiteral("color: red"));
        exibirLog(texto, Qt::red);
    }
}

bool TF_eDoc::existeGuiaRecolhimento(platform::Id id_ordem_compra, platform::Id codigo_empresa)
{
    return rowExists(BaseDados(), kGuiaRecolhimento,
                     {{"CODIGO_EMPRESA", codigo_empresa}, {"ID_ORDEM_COMPRA_GADO", id_ordem_compra}});
}

// True when a slaughter lot of the order belongs to a register that has been closed and is not in
// situation 'A'. One such lot is enough.
bool TF_eDoc::validaSigSifApuracaoFechada(platform::Id id_ordem_compra)
{
    return rowExists(BaseDados(), kSigSifFechada, {{"ID_ORDEM_COMPRA_GADO", id_ordem_compra}});
}

// Checks the load-list notes against the billing date and returns false, after showing one
// message, at the first that does not fit. It has nothing to check, and returns true, when the
// parameter is not 1 or the load list is closed or empty. It goes through the whole list, marked
// or not, and looks at rows with FORMA_EMISSAO 1.
bool TF_eDoc::validarDataFaturamento()
{
    if (vParametroDataFaturamento != 1 || !Q_Romaneio->active() || Q_Romaneio->isEmpty())
        return true;
    // A text that is not a dd/MM/yyyy date gives an invalid QDate. It is then passed as null,
    // which equals no stored date, so the lookup finds nothing and the note is refused as having a
    // date that was not opened.
    const QDate faturamento = QDate::fromString(vDataFaturamento, QStringLiteral("dd/MM/yyyy"));
    const Field &forma = Q_Romaneio->fieldByName(QStringLiteral("FORMA_EMISSAO"));
    const Field &saida = Q_Romaneio->fieldByName(QStringLiteral("DATA_SAIDA_ENTRADA"));
    for (int r = 0; r < Q_Romaneio->recordCount(); ++r) {
        if (Q_Romaneio->valueAt(r, forma).toInt() != 1)
            continue;
        const QString situacao =
            selectValue(BaseDados(), kDataFaturamento,
                        {{"CODIGO_EMPRESA", vCodigoEmpresa},
                         {"DATA_FATURAMENTO", faturamento.isValid() ? QVariant(faturamento.startOfDay()) : QVariant()}})
                .toString();
        QString erro;
        const QDate dataSaida = Q_Romaneio->valueAt(r, saida).toDateTime().date();
        const QString textoSaida = dataSaida.toString(QStringLiteral("dd/MM/yyyy"));
        // The state of the billing date is judged before the note's own date. After that the two
        // days must be equal: with a billing date of 10/03, a note leaving on 09/03 gets the third
        // message and one leaving on 11/03 the fourth.
        if (situacao.isEmpty() || situacao == u"P")
            erro = QStringLiteral("Operação não permitida! A Data de Faturamento escolhida não foi aberta! ");
        else if (situacao == u"F")
            erro = QStringLiteral("Operação não permitida! A Data de Faturamento escolhida está Fechada! ");
        else if (dataSaida < faturamento)
            erro = QStringLiteral("Operação não permitida! A nota selecionada não pertence a mesma data de faturamento "
                                  "escolhida na tela principal! (Data Saída Nota: %1 Data de Faturamento: %2)")
                       .arg(textoSaida, vDataFaturamento);
        else if (dataSaida > faturamento)
            erro = QStringLiteral("A Data Movimento %1 maior que a Data do Faturamento %2")
                       .arg(textoSaida, vDataFaturamento);
        if (!erro.isEmpty()) {
            ui::messageDlg(erro, ui::MsgType::Error, ui::mbOK);
            return false;
        }
    }
    return true;
}

// The second argument lets the print button come back after a failure while the form-cancelling
// button stays off: with false and true, printing is enabled and cancelling is not.
void TF_eDoc::habilitaControlesImpressao(bool habilitar, bool habilitarCasoException)
{
    btnImprimeNota->setEnabled(habilitar || habilitarCasoException);
    BtnCancelaFormulario->setEnabled(habilitar);
}

// Tells the protocol code which kind of document the current tab holds. The values are positional:
// MDFe, then CTe, which also covers the trip tab, then NFSe. On the remaining tabs all three are
// false.
protocolo_edoc::Visao TF_eDoc::visao() const
{
    const QWidget *atual = PageControl1->currentWidget();
    return {atual == TabSheetMDFe, atual == TabSheetCTe || atual == TabSheetViagem, atual == TabSheetNFSe};
}

void TF_eDoc::validaException(const QString &retorno) const
{
    protocolo_edoc::validaException(retorno, delimitador);
}

// The same view is used for reading the line and for looking up the description, so that both
// speak of the same kind of document.
TRetornoManager TF_eDoc::lerRetornoManager(const QString &linha, platform::Id id_documento)
{
    const protocolo_edoc::Visao v = visao();
    return protocolo_edoc::lerRetornoManager(linha, delimitador, id_documento, v,
                                             protocolo_edoc::DescricaoDoBanco(BaseDados(), v));
}

// Reads the first line of the manager's answer, trimmed so that a carriage return before the line
// break does not end up in the last field. validaException sees the whole answer first.
TRetornoManager TF_eDoc::consultarNFe(const QString &chave, platform::Id id_documento)
{
    const QString retorno = m_cliente.envia(protocolo_edoc::ConsultaChave(chave));
    validaException(retorno);
    return lerRetornoManager(retorno.section(u'\n', 0, 0).trimmed(), id_documento);
}

// Wraps any failure, whether of the transfer or reported in the answer, in one message that says
// what was being attempted. The original text goes through SemSegredo before it is added.
void TF_eDoc::descartarNFe(const QString &chave)
{
    try {
        const QString retorno = m_cliente.envia(protocolo_edoc::Descarta(chave));
        validaException(retorno);
    } catch (const std::exception &e) {
        throw platform::Exception(QStringLiteral("Problemas ao descartar NFe do Manager e-Doc!") +
                                  protocolo_edoc::SemSegredo(QString::fromUtf8(e.what()), m_cliente.conexao()));
    }
}

// Gives all rows of the visible list the same mark, after reopening it. Without a visible list to
// mark it does nothing, so the buttons do no harm on the other tabs.
void TF_eDoc::marcaTodos(int valor)
{
    GradeDocumentos *g = nullptr;
    Query *q = nullptr;
    if (abaVisivel(TabSheetOrdemCompra)) {
        g = DBTVOrdemCompra;
        q = Q_OrdemCompra;
    } else if (abaVisivel(TabSheetRomaneio)) {
        g = DBTVRomaneio;
        q = Q_Romaneio;
    }
    if (!g)
        return;
    // Reopening brings in current situations and drops earlier marks, leaving those the query sets
    // itself. The row numbers must therefore be read afterwards, as the next line does.
    q->close();
    q->open();
    const QList<int> linhas = g->registrosNaOrdem();
    qsizetype quantas = linhas.size();
    // The offer to limit applies when selecting more than 50 load-list notes. With 120 rows, Yes
    // marks the first 50 as the grid shows them and No marks all 120.
    if (valor == 1 && g == DBTVRomaneio && linhas.size() > 50) {
        if (ui::messageBox(QStringLiteral("Deseja selecionar apenas as 50 primeiras NFe´s ?"),
                           QStringLiteral("Atenção"), ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::mrYes) {
            // Rows the query marked itself may lie beyond the first 50. Clearing all rows first
            // keeps, say, a pending note in position 80 from staying selected.
            for (int r : linhas)
                g->marca(r, 0);
            quantas = 50;
        }
    }
    for (qsizetype i = 0; i < quantas; ++i)
        g->marca(linhas[i], valor);
}

void TF_eDoc::b_SelecionarTodosClick(QObject *)
{
    marcaTodos(1);
}

void TF_eDoc::b_DesmarcarTodosClick(QObject *)
{
    marcaTodos(0);
}

// Works on the marks as they stand and so does not reopen the list, which would put back the
// query's own marks before they could be inverted.
void TF_eDoc::b_InverterSelecaoClick(QObject *)
{
    GradeDocumentos *g = abaVisivel(TabSheetOrdemCompra) ? DBTVOrdemCompra
                         : abaVisivel(TabSheetRomaneio)  ? DBTVRomaneio
                                                         : nullptr;
    if (!g)
        return;
    for (int r : g->registrosNaOrdem())
        g->marca(r, g->marcado(r) == 1 ? 0 : 1);
}

// The billing-date check, then the refusal of a console without control; false when either stops.
bool TF_eDoc::podeExecutar(const QString &evento)
{
    // The date check shows its own message, so a refusal here needs no other.
    if (!validarDataFaturamento())
        return false;
    if (FSemControle) {
        ui::messageDlg(QStringLiteral("Atenção! \"Não poder ser efetuado o %1\"! Processo sem Controle.").arg(evento),
                       ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    return true;
}

namespace {

// The console's log as the emission writes into it.
class RegistroConsole : public emissao_nfe::Registro {
public:
    explicit RegistroConsole(TF_eDoc &f) : m_f(f) {}
    // Translates the emission's colours into those of the log. Green and red lines come out bold
    // through exibirLog, and any other value is written in black with normal weight.
    void log(const QString &texto, emissao_nfe::Cor cor) override
    {
        m_f.exibirLog(texto, cor == emissao_nfe::Cor::Verde      ? QColor(0, 128, 0)
                             : cor == emissao_nfe::Cor::Vermelho ? QColor(Qt::red)
                                                                 : QColor(Qt::black));
    }

private:
    // Held by reference, so the object must not outlive the form. The actions create it as a local
    // variable, which satisfies this.
    TF_eDoc &m_f;
};

// A platform::Exception carries its message as a QString, which is used directly; for other
// exceptions the bytes of what() are read as UTF-8.
QString textoDe(const std::exception &x)
{
    if (const auto *p = dynamic_cast<const platform::Exception *>(&x))
        return p->message();
    return QString::fromUtf8(x.what());
}

// The notes of the working set.
QList<emissao_nfe::Nota> notasDe(Query &q)
{
    QList<emissao_nfe::Nota> out;
    // The walk moves the query from record to record, and the field reads follow its current one.
    // The result is a separate list, so it stays valid when queries are reopened later, and an
    // empty working set gives an empty list.
    for (platform::db::RecordWalk w(q); w.next();) {
        emissao_nfe::Nota n;
        n.id = q.fieldByName(QStringLiteral("ID_NOTA_FISCAL")).asId();
        n.chave = q.fieldByName(QStringLiteral("CHAVE_ACESSO")).asString();
        n.situacao = q.fieldByName(QStringLiteral("SITUACAO")).asString();
        n.tipoDocumento = int(q.fieldByName(QStringLiteral("TIPO_DOCUMENTO")).asId());
        n.numero = q.fieldByName(QStringLiteral("NUMERO_DOCUMENTO")).asString();
        n.empresa = q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId();
        out << n;
    }
    return out;
}

// Buttons off while an action runs, on again afterwards, also after a failure.
struct BotoesDesligados {
    // Passing false for the second argument turns the extra buttons off as well. The destructor
    // runs on return and on exceptions alike, so an action cannot leave the console with its
    // buttons disabled.
    explicit BotoesDesligados(TF_eDoc &f) : f(f) { f.habilitarBotoes(false, false); }
    ~BotoesDesligados() { f.habilitarBotoes(true, false); }
    TF_eDoc &f;
};

} // namespace

emissao_nfe::Modo TF_eDoc::formaEmissaoAtual() const
{
    return {};
}

// Reduces the label to its first letter in upper case, so a text beginning with h gives H. A blank
// label counts as P.
QString TF_eDoc::ambienteAtual() const
{
    const QString texto = lblAmbiente->text().trimmed();
    return texto.isEmpty() ? QStringLiteral("P") : texto.left(1).toUpper();
}

// Gathers what the emission needs from the form. It is built anew for each action, so the tab and
// the environment are those at the time of the click. The values are positional and must follow
// the field order of Emissor; the last one says whether the notes come from the purchase-order
// tab.
emissao_nfe::Emissor TF_eDoc::emissor(emissao_nfe::Registro &registro)
{
    return {BaseDados(),
            m_cliente,
            registro,
            formaEmissaoAtual(),
            {QString(), ambienteAtual()},
            visao(),
            PageControl1->currentWidget() == TabSheetOrdemCompra};
}

// Validates the working set, sends it as a batch and refreshes the list. Which handler catches a
// failure decides what the clerk sees: a refusal gets a box, other errors go to the log after the
// list has been refreshed, and an Abort goes on to the caller.
void TF_eDoc::enviarNFe(Query &notas)
{
    const QList<emissao_nfe::Nota> lista = notasDe(notas);
    // 1.
    const QStringList avisos = emissao_nfe::ValidaSelecao(lista, emissao_nfe::Operacao::Envio, formaEmissaoAtual());
    // Any warning stops the whole batch, including the notes that have none. All warnings are
    // shown first, and the log of the previous action is still there since it is cleared further
    // down.
    if (!avisos.isEmpty()) {
        for (const QString &a : avisos)
            ui::messageDlg(a, ui::MsgType::Warning, ui::mbOK);
        return;
    }
    // 2.
    RichProgresso->clear();
    const bool romaneio = PageControl1->currentWidget() == TabSheetRomaneio;
    RegistroConsole registro(*this);
    try {
        if (romaneio) {
            EtapaPendente("validarPreAutorizacaoSupplierPay");
            EtapaPendente("consultarPagamentoCartao");
        }
        // 3.
        emissao_nfe::Emissor e = emissor(registro);
        // EnviaLote writes its progress through registro, which is declared outside the try block
        // and so is still alive while the emission runs.
        emissao_nfe::EnviaLote(e, lista);
        // 4.
        if (romaneio) {
            EtapaPendente("enviarFaturamentoSupplierPay");
            EtapaPendente("solicitarBoletosSupplierPay");
            EtapaPendente("capturarPagamentoCartao");
        }
        // 5.
        exibirLog(QString(), Qt::black);
        EtapaPendente("gerenciarBoletosNotas");
        // Done after sending, so the reopened list shows the situations the sending left behind,
        // with the same notes still marked.
        reselecionarDocumentos(notas);
        // 6.
        if (utilizaSistemaMonitoramento)
            EtapaPendente("enviarXMLViagemMonitoramento");
        if (utilizaIntegracaoSafeTrace)
            EtapaPendente("enviarXMLSafeTrace");
        EtapaPendente("integrarViagemMonitoramento");
    } catch (const platform::Abort &) {
        // Caught ahead of the general handler so that an Abort is neither logged nor shown as an
        // error.
        throw;
    } catch (const emissao_nfe::RecusaEmCaixa &r) {
        // A refusal is shown in a box and nothing else: the list is not reopened and the log gets
        // no error line.
        ui::messageDlg(r.message(), ui::MsgType::Error, ui::mbOK);
    } catch (const std::exception &x) {
        // 7.
        reselecionarDocumentos(notas);
        // By now the list has been refreshed, because some notes of the batch may have gone
        // through before the failure. The blank line sets the error apart from the progress lines
        // above it.
        exibirLog(QString(), Qt::red);
        exibirLog(protocolo_edoc::SemSegredo(textoDe(x), m_cliente.conexao()), Qt::red);
    }
}

// Resolves the working set with the manager and refreshes the list. The log is cleared before
// anything is checked, unlike in enviarNFe, so a refusal leaves it empty.
void TF_eDoc::resolverNFeFacade(Query &notas)
{
    // 1.
    RichProgresso->clear();
    const emissao_nfe::Modo modo = formaEmissaoAtual();
    if (!modo.normal()) {
        ui::messageDlg(QStringLiteral("Atenção! Somente é possível utilizar o Resolve no modo Normal!"),
                       ui::MsgType::Warning, ui::mbOK);
        return;
    }
    // 2.
    const QList<emissao_nfe::Nota> lista = notasDe(notas);
    // The rules for this operation may differ from those for sending, so the operation is passed
    // along with the notes. As in sending, one warning stops them all.
    const QStringList avisos = emissao_nfe::ValidaSelecao(lista, emissao_nfe::Operacao::Resolucao, modo);
    if (!avisos.isEmpty()) {
        for (const QString &a : avisos)
            ui::messageDlg(a, ui::MsgType::Warning, ui::mbOK);
        return;
    }
    RegistroConsole registro(*this);
    try {
        // 3.
        emissao_nfe::Emissor e = emissor(registro);
        emissao_nfe::ResolveNotas(e, lista);
        // 4.
        reselecionarDocumentos(notas);
        EtapaPendente("enviarFaturamentoSupplierPay");
        EtapaPendente("solicitarBoletosSupplierPay");
        EtapaPendente("capturarPagamentoCartao");
        for (qsizetype i = 0; i < lista.size(); ++i)
            EtapaPendente("cancelarSupplierPay");
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &x) {
        // 5.
        reselecionarDocumentos(notas);
        // The list is refreshed before the error is written, so the error is the last line in the
        // log unless the refresh itself fails before it.
        exibirLog(protocolo_edoc::SemSegredo(textoDe(x), m_cliente.conexao()), Qt::red);
    }
}

void TF_eDoc::btnEnviaClick(QObject *)
{
    if (!podeExecutar(QStringLiteral("Envio do Documento Fiscal")))
        return;
    // Created after the check, so a refused action does not touch the buttons, and before the
    // selection, so they are off while the working set is built. The unused-looking variable must
    // keep its name: an unnamed temporary would be destroyed at once and turn the buttons back on.
    BotoesDesligados desligados(*this);
    enviarNFe(*selecionarNFe());
}

void TF_eDoc::btnResolveClick(QObject *)
{
    // Follows the same sequence as sending: check, buttons off, selection, action. The check comes
    // first, so a refusal leaves the working set of the previous action in place.
    if (!podeExecutar(QStringLiteral("Evento de Resolver")))
        return;
    BotoesDesligados desligados(*this);
    resolverNFeFacade(*selecionarNFe());
}

void TF_eDoc::btnCancelaClick(QObject *)
{
    if (podeExecutar(QStringLiteral("Cancelamento do Documento Fiscal")))
        FuncaoIndisponivel();
}

void TF_eDoc::btnInutilizaClick(QObject *)
{
    RichProgresso->clear();
    FuncaoIndisponivel();
}

namespace {

// Creates the console, runs one of the gerenciar methods on it and frees it. That method returns
// after the modal window has closed, so nothing uses the form when it is deleted. The local guard
// frees it when an exception passes through as well.
template <class Entrada>
void abreConsole(QWidget *dono, Entrada &&entrada)
{
    F_eDoc = ui::create<TF_eDoc>(dono);
    struct Libera {
        ~Libera()
        {
            delete F_eDoc;
            // Cleared after the delete so that the global does not point to a freed form.
            F_eDoc = nullptr;
        }
    } libera;
    entrada(*F_eDoc);
}

} // namespace

void GerenciaNFe(QWidget *dono, platform::Id idNotaFiscal)
{
    // The note's final situation, which gerenciarNFe returns, is dropped here; callers of this
    // function read it from the database if they need it.
    abreConsole(dono, [idNotaFiscal](TF_eDoc &f) { f.gerenciarNFe(idNotaFiscal); });
}

void GerenciaOrdemCompra(QWidget *dono, platform::Id idOrdemCompra)
{
    abreConsole(dono, [idOrdemCompra](TF_eDoc &f) { f.gerenciarOrdemCompra(idOrdemCompra); });
}

void GerenciaRomaneios(QWidget *dono)
{
    // The load lists are not passed as an argument: their numbers must already be under key 14,
    // and gerenciarRomaneio empties that key before it returns.
    abreConsole(dono, [](TF_eDoc &f) { f.gerenciarRomaneio(); });
}
