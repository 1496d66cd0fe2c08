/*
 * Edits one receivable title on a tabbed form that works directly on the list's own query, so the
 * row changed here is the list's current row. The constructor builds controls, queries and
 * handlers, FormCreate adds the helper dialogs, and each FormShow reopens the dependent queries
 * for the title and decides what is visible and enabled. Saving runs the pending exit checks, then
 * posts the row and compares the stored title with what was read before the changes are applied.
 * Return mode saves and closes by its own path, and consultation mode locks the controls again
 * after showing, activation and tab changes.
 */
#include "U_Titulo_Receber_Novo_Detalhe.h"

#include "C_EntryGrid2.h"
#include "ContaTituloReceber.h"
#include "GravacaoTituloReceber.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_GerarParcelasContasReceber.h"
#include "U_PesquisaBase.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/FieldColour.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>

using namespace platform::controls;
using namespace platform::ui::layout;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Query;
namespace ui = platform::ui;

TF_Titulo_Receber_Novo_Detalhe *F_Titulo_Receber_Novo_Detalhe = nullptr;

namespace {

// The bordereau that holds the title, while the title's current portfolio is a registered one
// ("Negociação" shows only then): who received it and what it came to.
constexpr platform::TextConstant kBordero =
    uR"SQL(SELECT /*PRG #4050*/ b.sequencial_bordero, b.sequencial_agencia, b.codigo_banco,
       b.codigo_empresa_coligada, b.codigo_factoring, b.codigo_empresa, b.taxa, b.data_bordero AS data,
       b.custo_registro, b.codigo_representante,
       CAST(b.codigo_banco || ' ' || bc.nome AS varchar(80)) AS nome_banco,
       CAST(ca.codigo_carteira || ' ' || coalesce(ca.descricao, '') AS varchar(120)) AS carteira,
       (SELECT count(*) FROM zorva_fin.titulo_receber x WHERE x.sequencial_bordero = b.sequencial_bordero) AS qtd_titulos,
       CAST(CASE WHEN ag.sequencial_agencia IS NOT NULL
                 THEN 'Agência: ' || ag.codigo_agencia || ' ' || coalesce(cc.nome, '') END AS varchar(120))
         AS conta_corrente,
       CAST(CASE WHEN pf.id_produto_financeiro IS NOT NULL
                 THEN pf.id_produto_financeiro || ' - ' || coalesce(pf.descricao, '') END AS varchar(120))
         AS produto_financeiro,
       CAST(0 AS numeric(15,2)) AS valor_taxa_banco, coalesce(b.valor_bruto, 0) AS valor_bruto,
       coalesce(b.valor_juros, 0) AS valor_juros, coalesce(b.valor_tarifa, 0) AS valor_tarifa,
       coalesce(b.recompra, 0) AS recompra, coalesce(b.outras_taxas, 0) AS outras_taxas,
       coalesce(b.valor_liquido, 0) AS valor_liquido,
       CAST(b.codigo_factoring || ' ' || f.razao_social AS varchar(120)) AS factoring
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.bordero b ON b.sequencial_bordero = t.sequencial_bordero
  JOIN zorva_fin.carteira ca ON ca.codigo_carteira = zorva_fin.carteira_atual(t.sequencial_titulo_receber)
  LEFT JOIN zorva_fin.banco bc ON bc.codigo_banco = b.codigo_banco
  LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = b.sequencial_conta_corrente
  LEFT JOIN zorva_fin.agencia ag ON ag.sequencial_agencia = cc.sequencial_agencia
  LEFT JOIN zorva_fin.produto_financeiro pf ON pf.id_produto_financeiro = b.id_produto_financeiro
  LEFT JOIN zorva_fin.factoring f ON f.codigo_factoring = b.codigo_factoring
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
// The column is still named cgc in the table; FormShow puts it in the label captioned "CNPJ".
constexpr platform::TextConstant kClienteCnpj = uR"SQL(SELECT /*PRG #4050*/ cgc, razao_social FROM zorva_fin.cliente
 WHERE codigo_cliente = :cliente)SQL";
// Each setting is coalesced to 0, so callers compare integers without testing for null, but they
// still have to allow for a missing row. FormCreate reads it once to build the list of origins,
// while FormShow reads it again for each title, so the other options it uses follow a change at
// the next showing.
constexpr platform::TextConstant kConfiguracao = uR"SQL(SELECT /*PRG #4050*/
       coalesce(c.plano_contas_unificado, 0) AS plano_contas_unificado,
       coalesce(c.utiliza_empresa_local, 0) AS utiliza_empresa_local,
       coalesce(c.utiliza_academico, 0) AS utiliza_academico,
       coalesce(c.controla_lucro_perda, 0) AS controla_lucro_perda,
       coalesce(c.codigo_cooperativa, 0) AS codigo_cooperativa,
       coalesce(c.conta_corrente_titulo_receber, 0) AS conta_corrente_titulo_receber,
       coalesce(c.aprovacao_pagamento, 0) AS aprovacao_pagamento
  FROM zorva.config_zorva c)SQL";

// Shared by the exit handlers of the local company and of the title's company, which differ only
// in the code they pass and the name field they fill.
constexpr platform::TextConstant kRazaoSocialEmpresa = uR"SQL(SELECT /*PRG #4050*/ e.razao_social
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL";
// The document the title belongs to, by its relations.
constexpr platform::TextConstant kDocumento = uR"SQL(SELECT /*PRG #4050*/ v.numero_documento
  FROM zorva_fin.v_relacionamento_titulo_receb v
 WHERE v.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
// The company's receivable settings.
constexpr platform::TextConstant kParametros = uR"SQL(SELECT /*PRG #4050*/ p.codigo_especie_cobranca, p.juros_mora,
       p.obrig_aprov_receber_manuais, p.obrigatorio_objeto_custo, p.enviar_email_boleto, p.id_auto_texto
  FROM zorva_fin.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";
// Every receipt of the title: by bank movement, by cheque, on an invoice (approved, or awaiting
// approval), and a settlement with none of them.
constexpr platform::TextConstant kBaixa = uR"SQL(SELECT /*PRG #4050*/ r.data_recebimento AS data,
       coalesce(m.data_movimento, r.data_recebimento) AS data_liquidacao,
       r.codigo_tipo_baixa AS tipo_baixa, CAST(tb.descricao AS varchar(30)) AS descricao_baixa,
       CAST(m.tipo_movimento AS varchar(3)) AS especie, CAST(coalesce(m.documento, '0') AS varchar(40)) AS documento,
       coalesce(cc.codigo_banco, 0) AS banco, CAST(coalesce(ag.codigo_agencia, '0') AS varchar(10)) AS agencia,
       CAST(coalesce(cc.numero_conta, '0') AS varchar(20)) AS conta, CAST('Aprovação' AS varchar(30)) AS situacao,
       zorva_fin.pkg_titulo_receber__codigo_transacao(r.sequencial_titulo_receber, tb.tipo) AS id_transacao_liquidacao,
       CAST(zorva_fin.pkg_indice__cifra_moeda(r.moeda_recebimento) AS varchar(3)) AS cifra,
       r.valor, coalesce(r.acrescimo1, 0) + coalesce(r.acrescimo2, 0) AS acrescimos,
       coalesce(r.desconto1, 0) + coalesce(r.desconto2, 0) AS descontos, r.valor_liquido, r.valor_cotacao,
       CAST(r.usuario AS varchar(30)) AS usuario, r.data_criacao,
       CAST(' ' AS varchar(50)) AS numero_comprovante_retencao, CAST(NULL AS timestamp(0)) AS data_pagamento,
       CAST(' ' AS varchar(30)) AS numero_fatura, CAST(' ' AS varchar(240)) AS observacao
  FROM zorva_fin.recebimento_titulo r
  LEFT JOIN zorva_fin.movimento_bancario m ON m.id_movimento_bancario = r.id_movimento_bancario
  LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = m.sequencial_conta_corrente
  LEFT JOIN zorva_fin.agencia ag ON ag.sequencial_agencia = cc.sequencial_agencia
  LEFT JOIN zorva_fin.tipo_baixa tb ON tb.codigo_tipo_baixa = r.codigo_tipo_baixa
 WHERE r.sequencial_titulo_receber = :sequencial
UNION ALL
SELECT rc.data_recebimento, CAST(NULL AS timestamp(0)), rc.codigo_tipo_baixa, CAST(tb.descricao AS varchar(30)),
       CAST('PRE' AS varchar(3)), CAST(ch.numero_cheque AS varchar(40)), ch.codigo_banco,
       CAST(ch.codigo_agencia AS varchar(10)), CAST(ch.numero_conta AS varchar(20)),
       CAST('Aprovação' AS varchar(30)), ch.id_transacao_liquidacao,
       CAST(zorva_fin.pkg_indice__cifra_moeda(rc.moeda_recebimento) AS varchar(3)),
       rc.valor, coalesce(rc.acrescimo1, 0) + coalesce(rc.acrescimo2, 0),
       coalesce(rc.desconto1, 0) + coalesce(rc.desconto2, 0), rc.valor_liquido, rc.valor_cotacao,
       CAST(rc.usuario AS varchar(30)), rc.data_criacao, ' ', NULL, ' ', ' '
  FROM zorva_fin.recebimento_titulo_cheque rc
  JOIN zorva_fin.link_recebimento_cheque l ON l.id_recebimento_titulo_cheque = rc.id_recebimento_titulo_cheque
  JOIN zorva_fin.cheque_pre ch ON ch.sequencial_cheque_pre = l.sequencial_cheque_pre
  LEFT JOIN zorva_fin.tipo_baixa tb ON tb.codigo_tipo_baixa = rc.codigo_tipo_baixa
 WHERE rc.sequencial_titulo_receber = :sequencial
UNION ALL
SELECT f.data_recebimento, NULL, f.codigo_tipo_baixa, CAST(tb.descricao AS varchar(30)), 'FAT',
       CAST(t.numero_titulo AS varchar(40)), 0, NULL, '0', f.situacao,
       zorva_fin.pkg_titulo_receber__codigo_transacao(t.sequencial_titulo_receber, tb.tipo),
       CAST(zorva_fin.pkg_indice__cifra_moeda(CASE WHEN t.codigo_indice IN (c.moeda_estrangeira1, c.moeda_estrangeira2)
                                                   THEN t.codigo_indice ELSE c.moeda_nacional END) AS varchar(3)),
       f.valor, coalesce(f.acrescimo1, 0) + coalesce(f.acrescimo2, 0),
       coalesce(f.desconto1, 0) + coalesce(f.desconto2, 0), f.valor_liquido, f.valor_cotacao,
       CAST(f.usuario AS varchar(30)), f.data_criacao, CAST(f.numero_comprovante_retencao AS varchar(50)),
       f.data_pagamento, CAST(f.numero_fatura AS varchar(30)), CAST(substr(f.observacao, 1, 240) AS varchar(240))
  FROM (SELECT a.sequencial_titulo_receber, a.data_recebimento, a.codigo_tipo_baixa, a.valor, a.acrescimo1,
               a.acrescimo2, a.desconto1, a.desconto2, a.valor_liquido, a.valor_cotacao, a.usuario, a.data_criacao,
               a.numero_comprovante_retencao, a.data_pagamento, a.numero_fatura, a.observacao,
               CAST('Aprovação' AS varchar(30)) AS situacao
          FROM zorva_fin.recebimento_fatura a
         WHERE a.sequencial_titulo_receber = :sequencial
        UNION ALL
        SELECT w.sequencial_titulo_receber, w.data_recebimento, w.codigo_tipo_baixa, w.valor, w.acrescimo1,
               w.acrescimo2, w.desconto1, w.desconto2, w.valor_liquido, w.valor_cotacao, w.usuario, w.data_criacao,
               w.numero_comprovante_retencao, w.data_pagamento, w.numero_fatura, w.observacao,
               'Aguardando Aprovação'
          FROM zorva_ger.recebimento_fatura_wf w
         WHERE w.sequencial_titulo_receber = :sequencial
           AND w.situacao = 'P') f
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = f.sequencial_titulo_receber
  LEFT JOIN zorva_fin.tipo_baixa tb ON tb.codigo_tipo_baixa = f.codigo_tipo_baixa
 CROSS JOIN zorva.config_zorva c
UNION ALL
SELECT t.data_baixa, NULL, t.codigo_tipo_baixa, CAST(tb.descricao AS varchar(30)), 'BAI',
       CAST(t.numero_titulo AS varchar(40)), 0, NULL, '0', 'Aprovação',
       zorva_fin.pkg_titulo_receber__codigo_transacao(t.sequencial_titulo_receber, tb.tipo),
       CAST(zorva_fin.pkg_indice__cifra_moeda(t.codigo_indice) AS varchar(3)),
       t.valor, 0, 0, t.valor_recebido, 0, CAST(t.usuario_baixa AS varchar(30)), t.data_criacao, ' ', NULL, ' ', ' '
  FROM zorva_fin.titulo_receber t
  LEFT JOIN zorva_fin.tipo_baixa tb ON tb.codigo_tipo_baixa = t.codigo_tipo_baixa
 WHERE t.sequencial_titulo_receber = :sequencial
   AND t.data_baixa IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM zorva_fin.recebimento_titulo x WHERE x.sequencial_titulo_receber = t.sequencial_titulo_receber)
   AND NOT EXISTS (SELECT 1 FROM zorva_fin.recebimento_titulo_cheque x
                    WHERE x.sequencial_titulo_receber = t.sequencial_titulo_receber)
   AND NOT EXISTS (SELECT 1 FROM zorva_fin.recebimento_fatura x WHERE x.sequencial_titulo_receber = t.sequencial_titulo_receber)
 ORDER BY data, banco)SQL";
// The title as stored, with the names the editor shows, its updated value and its approval as the
// list shows it.
constexpr platform::TextConstant kReleTitulo = uR"SQL(SELECT /*PRG #4050*/ titulo_receber.*,
       b.nome AS nome_banco, cc.numero_conta, cc.nome AS nome_conta_corrente, bc.nome AS nome_banco_correspondente,
       ccc.numero_conta AS numero_conta_corres, ccc.nome AS nome_conta_corres,
       especie_cobranca.descricao AS descricao_especie_cobranca,
       zorva_fin.pkg_titulo_receber__valor_atualizado(:sequencial) AS valor_atualizado,
       CASE titulo_receber.situacao_aprovacao WHEN 'P' THEN 'Pendente' WHEN 'N' THEN 'Aguardando Aprovação'
                                              WHEN 'R' THEN 'Reprovado' ELSE 'Aprovado' END
         AS descricao_situacao_aprovacao,
       coalesce(titulo_receber.situacao_aprovacao, 'A') AS situacao_aprova,
       CASE WHEN titulo_receber.situacao_aprovacao IS NULL THEN titulo_receber.data_criacao
            WHEN titulo_receber.situacao_aprovacao = 'P' THEN NULL ELSE titulo_receber.data_aprovacao END AS data_aprova,
       CASE WHEN titulo_receber.situacao_aprovacao IS NULL THEN titulo_receber.usuario_criacao
            WHEN titulo_receber.situacao_aprovacao = 'P' THEN NULL ELSE titulo_receber.usuario_aprovacao END
         AS usuario_aprova
  FROM zorva_fin.titulo_receber
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = titulo_receber.codigo_banco
  LEFT JOIN zorva_fin.banco bc ON bc.codigo_banco = titulo_receber.banco_correspondente
  LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = titulo_receber.sequencial_conta_corrente
  LEFT JOIN zorva_fin.conta_corrente ccc ON ccc.sequencial_conta_corrente = titulo_receber.seq_conta_correspondente
  LEFT JOIN zorva_fin.especie_cobranca ON especie_cobranca.id_especie_cobranca = titulo_receber.id_especie_cobranca
 WHERE titulo_receber.sequencial_titulo_receber = :sequencial)SQL";
// The updated value of the stored title (none when the title is not stored).
constexpr platform::TextConstant kValorAtualizado =
    uR"SQL(SELECT /*PRG #4050*/ zorva_fin.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber)
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
// A title of an advance reimbursement keeps its client.
constexpr platform::TextConstant kResarcimento = uR"SQL(SELECT /*PRG #4050*/ 1
  FROM zorva_fin.adiantamento_resarcimento a
 WHERE a.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
// An account with its agency and bank.
constexpr platform::TextConstant kDadosConta = uR"SQL(SELECT /*PRG #4050*/ cc.nome
  FROM zorva_fin.conta_corrente cc
  JOIN zorva_fin.agencia a ON a.sequencial_agencia = cc.sequencial_agencia
  JOIN zorva_fin.banco b ON b.codigo_banco = a.codigo_banco
 WHERE cc.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE)SQL";

// Lists each SQL constant of this namespace under its own name. A statement added, renamed or
// removed above has to be changed here as well.
ZORVA_SQL_UNIT({"kBordero", kBordero}, {"kClienteCnpj", kClienteCnpj}, {"kConfiguracao", kConfiguracao},
               {"kDocumento", kDocumento}, {"kParametros", kParametros}, {"kBaixa", kBaixa},
               {"kReleTitulo", kReleTitulo}, {"kValorAtualizado", kValorAtualizado}, {"kResarcimento", kResarcimento},
               {"kDadosConta", kDadosConta}, {"kRazaoSocialEmpresa", kRazaoSocialEmpresa});

// The accented literals are UTF-8 bytes. Decoding them with fromLatin1, which is enough for the
// plain ASCII field and object names, would turn each accented letter of "Previsões" into two
// wrong characters.
QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

} // namespace

// The positions must match the list of stored letters that FormCreate builds: D, P, F, T, A, then
// M for academic use, then O. With Academico set, "Mensalidades" takes index 5 and "Conversão"
// moves to 6; without it "Conversão" is at 5. A new origin therefore goes into both lists at the
// same place, under the same condition.
QStringList TF_Titulo_Receber_Novo_Detalhe::Origens(bool Academico)
{
    QStringList o{u("Diversos"), u("Previsões"), u("Faturamento"), u("Contrato"), u("Adiantamento")};
    if (Academico)
        o << u("Mensalidades");
    o << u("Conversão");
    return o;
}

TF_Titulo_Receber_Novo_Detalhe::TF_Titulo_Receber_Novo_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Titulo_Receber_Novo_Detalhe"))
{
    // The first instance takes the global pointer and later ones leave it alone. The destructor
    // clears it only when it points to the instance being destroyed, so closing a second editor
    // does not take the first one away from its users.
    if (!F_Titulo_Receber_Novo_Detalhe)
        F_Titulo_Receber_Novo_Detalhe = this;
    setCaption(u("Detalhes do Título a Receber"));
    // The owner's data source comes first, the global list's second. With neither, ds stays null
    // and the controls are built with no source behind them. Lista() makes the same choice again
    // at run time, so the bound controls and MainTable normally refer to the same query.
    auto *dono = qobject_cast<TF_Titulo_Receber_Novo *>(AOwner);
    DataSource *ds =
        dono ? dono->DS_Titulo_Receber : (F_Titulo_Receber_Novo ? F_Titulo_Receber_Novo->DS_Titulo_Receber : nullptr);

    Q_Bordero = new Query(this);
    Q_Bordero->setObjectName(QStringLiteral("Q_Bordero"));
    // The labels of this statement are joined with ||, which gives null as soon as one side is
    // null. A bordereau without a bank or a factoring therefore gets a null label and not a bare
    // code, while the portfolio's description is wrapped in coalesce so that its code still shows
    // when no description is stored.
    Q_Bordero->setSql(kBordero);
    Q_ClienteCnpj = new Query(this);
    Q_ClienteCnpj->setObjectName(QStringLiteral("Q_ClienteCnpj"));
    Q_ClienteCnpj->setSql(kClienteCnpj);
    Q_Documento = NovaConsulta("Q_Documento", kDocumento);
    Q_Parametros = NovaConsulta("Q_Parametros", kParametros);
    // Four sources are merged by UNION ALL, which removes no duplicates, so the last branch has to
    // exclude them itself: it returns the title's own settlement only when the bank, cheque and
    // approved invoice tables hold no receipt for it. Otherwise a settled title would list its
    // receipt twice. Invoice receipts come from two tables, and those of the workflow table count
    // only while their situation is 'P'.
    Q_Baixa = NovaConsulta("Q_Baixa", kBaixa);
    // Read for each title of a slip run: one plan for the connection (the title's key picks its rows).
    Q_Baixa->setPlan(platform::db::Database::Plan::Kept);
    // These sources must exist before the layouts below, because the document text and the
    // receipts grid are bound to them while they are being built.
    DS_Documento = new DataSource(this);
    DS_Documento->setObjectName(QStringLiteral("DS_Documento"));
    DS_Documento->setDataSet(Q_Documento);
    DS_Baixa = new DataSource(this);
    DS_Baixa->setObjectName(QStringLiteral("DS_Baixa"));
    DS_Baixa->setDataSet(Q_Baixa);
    // Attached to the opening, so the money formats are applied again each time FormShow reopens
    // the query for another title. A column that is absent from the result is skipped.
    Q_Baixa->afterOpen = [](platform::db::Dataset &d) {
        for (const char *c : {"VALOR", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_COTACAO"})
            if (platform::db::Field *f = d.findField(QString::fromLatin1(c)))
                f->setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };

    b_parcela =
        new SpeedButton(u("G&erar Parcelas"), ToolBar1, QStringLiteral("b_parcela"), u("Gera as parcelas do Título"));
    b_parcela->setGlyph(QStyle::SP_FileDialogDetailedView);
    b_EnviarAprovacao = new SpeedButton(u("Enviar Aprovação"), ToolBar1, QStringLiteral("b_EnviarAprovacao"),
                                        u("Enviar Título para Aprovação"));
    b_EnviarAprovacao->setGlyph(QStyle::SP_ArrowForward);
    ToolBar1->addSeparator(QStringLiteral("ToolSeparator_Parcela"), true);
    ToolBar1->addItem(b_parcela);
    ToolBar1->addItem(b_EnviarAprovacao);
    {
        // The width is measured in bold, since bold text is wider and would be cut off at the
        // normal width. With 16 pixels of padding, a text of 90 pixels needs 106; the toolbar's
        // own width is used only when it is larger.
        QFont negrito = b_parcela->font();
        negrito.setBold(true);
        const QFontMetrics m(negrito);
        b_parcela->setFixedWidth(qMax(ToolBar1->buttonSize().width(), m.horizontalAdvance(u("Gerar Parcelas")) + 16));
        b_EnviarAprovacao->setFixedWidth(
            qMax(ToolBar1->buttonSize().width(), m.horizontalAdvance(u("Enviar Aprovação")) + 16));
    }

    // The helpers below take the member pointers by reference, so one layout expression both
    // creates a control and fills the member that later code uses. Code that touches such a member
    // has to come after the layout that names it.
    auto liga = [ds](const char *campo) { return construcao_detalhe::Liga(ds, campo); };
    auto nome = [ds](DBText *&t, const char *objeto, const char *campo) {
        return construcao_detalhe::Nome(t, objeto, ds, campo);
    };
    auto edita = [&liga](DBEdit *&e, const char *objeto, const char *campo, int largura) {
        return make(e, QString::fromLatin1(objeto), liga(campo), fixedWidth(largura));
    };
    auto texto = [&liga](DBText *&t, const char *objeto, const char *campo, int largura) {
        return make(t, QString::fromLatin1(objeto), liga(campo), fixedWidth(largura));
    };
    auto data = [&liga](DBDateEdit *&e, const char *objeto, const char *campo) {
        return make(e, QString::fromLatin1(objeto), liga(campo), fixedWidth(100));
    };
    using construcao_detalhe::Busca;
    using construcao_detalhe::Rotulo;
    constexpr int L = 112; // caption column of the header

    // A code with its search button and looked-up name.
    auto codigo = [&](const char *rotulo, const char *texto_, DBEdit *&e, const char *objeto, const char *campo,
                      SpeedButton *&b, const char *botao, DBText *&t, const char *objetoNome, const char *campoNome) {
        return Row{Rotulo(rotulo, texto_, L), edita(e, objeto, campo, 70), Busca(b, botao),
                   nome(t, objetoNome, campoNome)};
    };

    Column{
        margins(6, 6, 6, 6), spacing(4),
        panel(
            make(Panel_Cabecalho, "Panel_Cabecalho"),
            Row{noMargins(),
                Column{noMargins(), spacing(2),
                       Row{Rotulo("Label_Chave", "Chave", L), texto(DBText_Chave, "DBText_Chave", "CHAVE", 70),
                           Rotulo("Label_Numero", "Número"),
                           edita(DBEdit_Numero, "DBEdit_Numero", "NUMERO_TITULO", 150), space(8),
                           panel(make(Panel_SituacaoAprovacao, "Panel_SituacaoAprovacao"),
                                 Row{margins(4, 2, 4, 2),
                                     make(DBText_Situacao, "DBText_Situacao", liga("DESCRICAO_SITUACAO_APROVACAO"),
                                          bold(), minWidth(172))}),
                           stretch()},
                       codigo("Label_Local", "Local", DBEdit_Local, "DBEdit_Local", "CODIGO_EMPRESA_LOCAL", b_Local,
                              "b_Local", DBText_Local, "DBText_Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM"),
                       codigo("Label_Empresa", "Empresa", DBEdit_Empresa, "DBEdit_Empresa", "CODIGO_EMPRESA", b_Empresa,
                              "b_Empresa", DBText_Empresa, "DBText_Empresa", "RAZAO_SOCIAL_EMPRESA"),
                       Row{Rotulo("Label_Cliente", "Cliente", L),
                           edita(DBEdit_Cliente, "DBEdit_Cliente", "CODIGO_CLIENTE", 70), Busca(b_Cliente, "b_Cliente"),
                           nome(DBText_Cliente, "DBText_Cliente", "RAZAO_SOCIAL_CLIENTE")},
                       Row{Rotulo("Label_CnpjCliente", "CNPJ", L), make(Label_Cnpj, "Label_Cnpj"), stretch()},
                       Row{make(Label_Documento, "Label_Documento", text(u("Documento Origem"))),
                           make(DBText_Documento, "DBText_Documento",
                                construcao_detalhe::Liga(DS_Documento, "NUMERO_DOCUMENTO")),
                           stretch()},
                       codigo("Label_Especie", "Espécie", DBEdit_Especie, "DBEdit_Especie", "CODIGO_ESPECIE", b_Especie,
                              "b_Especie", DBText_Especie, "DBText_Especie", "DESCRICAO_ESPECIE_TITULO"),
                       Row{make(Label_Empenho, "Label_Empenho", text(u("Empenho")), fixedWidth(L)),
                           edita(DBEdit_Empenho, "DBEdit_Empenho", "CODIGO_EMPENHO", 70), Busca(b_Empenho, "b_Empenho"),
                           nome(DBText_Empenho, "DBText_Empenho", "DESCRICAO_EMPENHO")},
                       Row{make(Label_ObjetoCusto, "Label_ObjetoCusto", text(u("Objeto Custo")), fixedWidth(L)),
                           edita(DBEdit_ObjetoCusto, "DBEdit_ObjetoCusto", "CODIGO_OBJETO_CUSTO", 70),
                           Busca(b_ObjetoCusto, "b_ObjetoCusto"),
                           nome(DBText_ObjetoCusto, "DBText_ObjetoCusto", "DESCRICAO_OBJETO_CUSTO")},
                       stretch()},
                space(8),
                Column{
                    noMargins(), spacing(2),
                    codigo("Label_Agente", "Agente", DBEdit_Agente, "DBEdit_Agente", "CODIGO_REPRESENTANTE", b_Agente,
                           "b_Agente", DBText_Agente, "DBText_Agente", "RAZAO_SOCIAL_REPRESENTANTE"),
                    codigo("Label_EspecieCobranca", "Espécie Cobrança", DBEdit_EspecieCobranca,
                           "DBEdit_EspecieCobranca", "ID_ESPECIE_COBRANCA", b_EspecieCobranca, "b_EspecieCobranca",
                           DBText_EspecieCobranca, "DBText_EspecieCobranca", "DESCRICAO_ESPECIE_COBRANCA"),
                    codigo("Label_Banco", "Banco", DBEdit_Banco, "DBEdit_Banco", "CODIGO_BANCO", b_Banco, "b_Banco",
                           DBText_Banco, "DBText_Banco", "NOME_BANCO"),
                    Row{make(Label_Conta, "Label_Conta", text(u("Conta Corrente")), fixedWidth(L)),
                        edita(DBEdit_Conta, "DBEdit_Conta", "NUMERO_CONTA", 70), Busca(b_Conta, "b_Conta"),
                        nome(DBText_Conta, "DBText_Conta", "NOME_CONTA_CORRENTE")},
                    codigo("Label_Emitente", "Emitente", DBEdit_Emitente, "DBEdit_Emitente", "CODIGO_CLIENTE_EMITENTE",
                           b_Emitente, "b_Emitente", DBText_Emitente, "DBText_Emitente", "EMITENTE"),
                    codigo("Label_Cedente", "Cedente", DBEdit_Cedente, "DBEdit_Cedente", "CODIGO_CEDENTE", b_Cedente,
                           "b_Cedente", DBText_Cedente, "DBText_Cedente", "RAZAO_SOCIAL_CEDENTE"),
                    panel(make(Panel_Correspondente, "Panel_Correspondente"),
                          Column{noMargins(), spacing(2),
                                 Row{noMargins(), Rotulo("Label_BancoCorresp", "Banco Corresp.", L),
                                     texto(DBText_BancoCorresp, "DBText_BancoCorresp", "BANCO_CORRESPONDENTE", 50),
                                     nome(DBText_NomeBancoCorresp, "DBText_NomeBancoCorresp",
                                          "NOME_BANCO_CORRESPONDENTE")},
                                 Row{noMargins(), Rotulo("Label_ContaCorresp", "Conta Corresp.", L),
                                     texto(DBText_ContaCorresp, "DBText_ContaCorresp", "NUMERO_CONTA_CORRES", 80),
                                     nome(DBText_NomeContaCorresp, "DBText_NomeContaCorresp", "NOME_CONTA_CORRES")}}),
                    stretch()},
                space(8),
                Column{noMargins(), spacing(4),
                       make(RevizuDBRadioGroup1, "RevizuDBRadioGroup1", title(QStringLiteral("Origem")), liga("ORIGEM"),
                            fixedWidth(270)),
                       panel(make(GroupBox_Usuarios, "GroupBox_Usuarios", title(u("Usuários")), fixedWidth(270)),
                             Column{margins(6, 14, 6, 4), spacing(2), Rotulo("Label_Criacao", "Criação"),
                                    Row{noMargins(),
                                        texto(DBText_UsuarioCriacao, "DBText_UsuarioCriacao", "USUARIO_CRIACAO", 110),
                                        texto(DBText_DataCriacao, "DBText_DataCriacao", "DATA_CRIACAO", 130)},
                                    Rotulo("Label_Aprovacao", "Aprovação"),
                                    Row{noMargins(),
                                        texto(DBText_UsuarioAprova, "DBText_UsuarioAprova", "USUARIO_APROVA", 110),
                                        texto(DBText_DataAprova, "DBText_DataAprova", "DATA_APROVA", 130)}}),
                       stretch()}}),
        grow(make(PageControl1, "PageControl1"))}
        .attachTo(ClientArea);

    // Tabs appear in the order of the calls below. The visibility rules find a tab through indexOf
    // on its page widget and not by a fixed number, so the order can change without affecting
    // them. The pages must exist before the layouts are attached to them.
    auto aba = [this](QWidget *&w, const char *nome, const char *titulo) {
        w = new QWidget(PageControl1);
        w->setObjectName(QString::fromLatin1(nome));
        PageControl1->addTab(w, u(titulo));
    };
    aba(TabSheet1, "TabSheet1", "Documento");
    aba(TabSheet5, "TabSheet5", "Instruções");
    aba(TabBoleto, "TabBoleto", "Boleto");
    aba(TabSheet4, "TabSheet4", "Negociação");
    aba(TabSheet2, "TabSheet2", "Histórico Recebimento");
    aba(TabConversao, "TabConversao", "Conversão");
    aba(TabSerasa, "TabSerasa", "Serasa/PEFIN");
    aba(TabSheet7, "TabSheet7", "Lucros e Perdas");
    aba(TabSheet3, "TabSheet3", "Observações");
    aba(TabSheet6, "TabSheet6", "Comentários");
    aba(TabSheet8, "TabSheet8", "Comissão");
    aba(TabSheet9, "TabSheet9", "Hist. Cancelamento Baixa");
    PageControl1->setUsesScrollButtons(true);
    // The caption was made by Rotulo, which stores no member, so it is fetched by its object name.
    // The string must stay equal to the one used in the header layout, or the pointer becomes
    // null.
    Label_Aprovacao = findChild<QLabel *>(QStringLiteral("Label_Aprovacao"));
    MontaAbaInstrucoes();
    MontaAbaBoleto();

    constexpr int D = 130;
    Column{
        margins(8, 8, 8, 8),
        spacing(4),
        Row{make(Label_Emissao, "Label_Emissao", text(u("Emissão")), fixedWidth(D)),
            data(DBDateEdit_Emissao, "DBDateEdit_Emissao", "DATA_EMISSAO"), space(16),
            Rotulo("Label_VencimentoOriginal", "Vencimento Original", D),
            data(DBDateEdit_VencimentoOriginal, "DBDateEdit_VencimentoOriginal", "DATA_VENCIMENTO_ORIGINAL"), space(16),
            Rotulo("Label_Vencimento", "Vencimento", 80),
            data(DBDateEdit_Vencimento, "DBDateEdit_Vencimento", "DATA_VENCIMENTO"), stretch()},
        Row{Rotulo("Label_Valor", "Valor", D), edita(DBEdit_Valor, "DBEdit_Valor", "VALOR", 110), space(16),
            Rotulo("Label_Multa", "Multa", D), edita(DBEdit_Multa, "DBEdit_Multa", "MULTA", 100), space(16),
            Rotulo("Label_Mora", "Mora Diária", 80), edita(DBEdit_Mora, "DBEdit_Mora", "MORA_DIARIA", 100), stretch()},
        Row{Rotulo("Label_Desconto", "Desconto", D), edita(DBEdit_Desconto, "DBEdit_Desconto", "DESCONTO", 110),
            Rotulo("Label_Ate", "%  até"), data(DBDateEdit_Desconto, "DBDateEdit_Desconto", "DATA_DESCONTO"), space(16),
            Rotulo("Label_Despesas", "Despesas", 80), edita(DBEdit_Despesas, "DBEdit_Despesas", "DESPESAS", 100),
            stretch()},
        Row{Rotulo("Label_Abatimento", "Abatimento", D),
            texto(DBText_Abatimento, "DBText_Abatimento", "ABATIMENTO", 110), space(16),
            Rotulo("Label_ValorAtualizado", "Valor Atualizado", D),
            texto(DBText_CifraNacional, "DBText_CifraNacional", "CIFRA_MOEDA_NACIONAL", 30),
            make(DBText_ValorAtualizado, "DBText_ValorAtualizado", liga("VALOR_ATUALIZADO"), fixedWidth(110), bold()),
            stretch()},
        Row{Rotulo("Label_Moeda", "Moeda", D), edita(DBEdit_Moeda, "DBEdit_Moeda", "CODIGO_INDICE", 60),
            nome(DBText_Moeda, "DBText_Moeda", "DESCRICAO_INDICE"),
            make(Label_CotacaoDia, "Label_CotacaoDia", text(u("Cotação Dia"))),
            texto(DBText_CotacaoDia, "DBText_CotacaoDia", "COTACAO_DIA", 170),
            Rotulo("Label_CotacaoEmissao", "Cotação Dia Emissão"),
            texto(DBText_CotacaoEmissao, "DBText_CotacaoEmissao", "COTACAO_EMISSAO", 170)},
        Row{panel(make(Panel_FechamentoCambio, "Panel_FechamentoCambio"),
                  Row{noMargins(), Rotulo("Label_FechamentoCambio", "Fechamento Câmbio", D),
                      data(DBDateEdit_FechamentoCambio, "DBDateEdit_FechamentoCambio", "DATA_FECHAMENTO_CAMBIO"),
                      edita(DBEdit_ValorFechamentoCambio, "DBEdit_ValorFechamentoCambio", "VALOR_FECHAMENTO_CAMBIO",
                            100)}),
            space(16), Rotulo("Label_NumeroTituloBanco", "Nº Título Banco"),
            edita(DBEdit_NumeroTituloBanco, "DBEdit_NumeroTituloBanco", "NUMERO_TITULO_BANCO", 150), stretch()},
        Row{Rotulo("Label_NotaSaida", "Nota Saída", D), texto(DBText_NotaSaida, "DBText_NotaSaida", "NOTA_SAIDA", 90),
            Rotulo("Label_EspecieNota", "Espécie"), texto(DBText_EspecieNota, "DBText_EspecieNota", "ESPECIE_NOTA", 60),
            Rotulo("Label_SerieNota", "Série"), texto(DBText_SerieNota, "DBText_SerieNota", "SERIE_NOTA", 60),
            stretch()},
        Rotulo("Label_Observacao", "Observação"),
        grow(make(DBMemo_Observacao, "DBMemo_Observacao", liga("OBSERVACAO")))}
        .attachTo(TabSheet1);
    DBMemo_Observacao->setMaxLength(1024);

    Column{margins(8, 8, 8, 8), spacing(4),
           Row{Rotulo("Label_DataLucroPerda", "Data", 80),
               data(DBDateEdit_LucroPerda, "DBDateEdit_LucroPerda", "DATA_LUCRO_PERDA"), space(16),
               Rotulo("Label_IndiceLucroPerda", "Índice"),
               make(DBLookupComboBox_IndiceLucroPerda, "DBLookupComboBox_IndiceLucroPerda",
                    liga("CODIGO_INDICE_LUCRO_PERDA"), fixedWidth(200)),
               space(16), Rotulo("Label_ValorLucroPerda", "Valor"),
               edita(DBEdit_ValorLucroPerda, "DBEdit_ValorLucroPerda", "VALOR_LUCRO_PERDA", 110), stretch()},
           stretch()}
        .attachTo(TabSheet7);
    // The document the title belongs to is kept, not shown.
    Label_Documento->setVisible(false);
    DBText_Documento->setVisible(false);
    // The exchange closing shows with the currency presentation of a foreign title.
    Panel_FechamentoCambio->setVisible(false);

    // "Histórico Recebimento": the title's receipts, and beneath them what was received in each
    // currency.
    Column{margins(4, 4, 4, 4), spacing(4), grow(make(grd_Baixa, "grd_Baixa", dataSource(DS_Baixa))),
           make(Panel_Resumo, "Panel_Resumo")}
        .attachTo(TabSheet2);
    grd_Baixa->setReadOnly(true);
    grd_Baixa->onTitleClick = [](DBGridColumn *c) { OrdenaPorColuna(c); };
    MontaResumo();
    struct ColunaBaixa {
        const char *campo;
        const char16_t *titulo;
        int largura;
    };
    // Each name here must be an output column of kBaixa. A union takes its column names from the
    // first SELECT and matches the other branches by position, so a new column has to be added to
    // all branches at the same place, and to this table if the grid is to show it.
    constexpr ColunaBaixa colunasBaixa[] = {
        {"DATA", u"Recebimento", 80},
        {"DATA_LIQUIDACAO", u"Crédito Conta", 80},
        {"TIPO_BAIXA", u"Tipo Baixa", 60},
        {"DESCRICAO_BAIXA", u"Descrição", 150},
        {"ESPECIE", u"Espécie", 50},
        {"DOCUMENTO", u"Documento", 90},
        {"BANCO", u"Banco", 50},
        {"AGENCIA", u"Agência", 60},
        {"CONTA", u"Conta", 80},
        {"SITUACAO", u"Situação", 130},
        {"ID_TRANSACAO_LIQUIDACAO", u"Código Transação", 140},
        {"CIFRA", u"Moeda", 45},
        {"VALOR", u"Valor", 90},
        {"ACRESCIMOS", u"Acréscimos", 80},
        {"DESCONTOS", u"Descontos", 80},
        {"VALOR_LIQUIDO", u"Valor Líquido", 90},
        {"VALOR_COTACAO", u"Cotação", 70},
        {"USUARIO", u"Usuário", 90},
        {"DATA_CRIACAO", u"Data Criação", 120},
        {"NUMERO_COMPROVANTE_RETENCAO", u"Comprov. Retenção", 120},
        {"DATA_PAGAMENTO", u"Data Pagto", 80},
        {"NUMERO_FATURA", u"Fatura", 90},
        {"OBSERVACAO", u"Observação", 200},
    };
    // By the names the statement gives its columns, which a title click sorts by.
    for (const ColunaBaixa &c : colunasBaixa)
        grd_Baixa->addColumn(QString::fromLatin1(c.campo).toLower(), QString::fromUtf16(c.titulo), c.largura);

    MontaAbasHistorico(ds);
    MontaAbasAnotacoes();
    defineTamanhoCliente(1000, 620);

    // F3 in a code field clicks its search button, when enabled.
    const std::pair<DBEdit *, SpeedButton *> buscas[] = {{DBEdit_Cliente, b_Cliente},
                                                         {DBEdit_Empenho, b_Empenho},
                                                         {DBEdit_ObjetoCusto, b_ObjetoCusto},
                                                         {DBEdit_Banco, b_Banco},
                                                         {DBEdit_Conta, b_Conta},
                                                         {DBEdit_Empresa, b_Empresa},
                                                         {DBEdit_Local, b_Local},
                                                         {DBEdit_Especie, b_Especie},
                                                         {DBEdit_Agente, b_Agente},
                                                         {DBEdit_EspecieCobranca, b_EspecieCobranca},
                                                         {DBEdit_Emitente, b_Emitente},
                                                         {DBEdit_Cedente, b_Cedente}};
    for (const auto &[campo, botao] : buscas) {
        // Copied into a plain local because a C++17 lambda cannot capture a structured binding.
        // The copy is made anew in each pass, so every field keeps its own button.
        SpeedButton *b = botao;
        AoPressionarTecla(campo, [b](int &key) {
            if (key != Qt::Key_F3 || !b->isEnabled())
                return;
            // key is a reference, so the caller finds no F3 left to handle. It is cleared before
            // the click so that this also holds when the search ends in an exception.
            key = 0;
            b->performClick();
        });
    }
    LigaPesquisas();
    DBEdit_Local->onExit = [this](QObject *) { SaidaEmpresaLocal(); };
    DBEdit_Valor->onExit = [this](QObject *) { DBEdit_ValorExit(); };
    DBEdit_Desconto->onEnter = [this](QObject *) { DBEdit_DescontoEnter(); };
    DBEdit_Desconto->onExit = [this](QObject *) { DBEdit_DescontoExit(); };
    DBEdit_ValorFechamentoCambio->onExit = [this](QObject *) { DBEdit_DescontoExit(); };
    RevizuDBRadioGroup1->onChange = [this](QObject *) { RevizuDBRadioGroup1Change(); };
    DBEdit_Empresa->onExit = [this](QObject *) { SaidaEmpresaTitulo(); };
    DBDateEdit_VencimentoOriginal->onExit = [this](QObject *s) { RevizuDBDateTimeEdit2Exit(s); };
    // The approval shows only for the titles that take it, once the editor is on screen.
    b_EnviarAprovacao->setVisible(false);
    Panel_SituacaoAprovacao->setVisible(false);
    b_parcela->onClick = [this](QObject *s) { b_parcelaClick(s); };
    b_EnviarAprovacao->onClick = [this](QObject *s) { b_EnviarAprovacaoClick(s); };
    // Connected at the end, since adding the first tab already emits currentChanged and the
    // handler works on controls that must exist by then. The signal also fires when code selects a
    // tab, so the handler can run in the middle of FormShow, when TabSheet1 is selected after the
    // last title was left on another tab.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { platform::ui::guarded([this] { PageControl1Change(PageControl1); }); });
}

// The query is parented to the form and goes away with it, so no caller deletes it. It is returned
// closed: parameters are set and the query opened later, for each title.
Query *TF_Titulo_Receber_Novo_Detalhe::NovaConsulta(const char *nome, const QString &texto)
{
    auto *q = new Query(this);
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(texto);
    return q;
}

TF_Titulo_Receber_Novo_Detalhe::~TF_Titulo_Receber_Novo_Detalhe()
{
    if (F_Titulo_Receber_Novo_Detalhe == this)
        F_Titulo_Receber_Novo_Detalhe = nullptr;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlBordero()
{
    return kBordero;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlClienteCnpj()
{
    return kClienteCnpj;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlDocumento()
{
    return kDocumento;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlParametros()
{
    return kParametros;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlBaixa()
{
    return kBaixa;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlReleTitulo()
{
    return kReleTitulo;
}

void TF_Titulo_Receber_Novo_Detalhe::FormCreate(QObject *Sender)
{
    // 1. to 5.
    TF_DetailGrid2::FormCreate(Sender);
    const platform::db::Row c = platform::db::selectRow(BaseDados(), kConfiguracao);
    // A missing configuration row counts as not academic, so the origin "Mensalidades" is then
    // left out.
    const bool academico = c && c["UTILIZA_ACADEMICO"].asInteger() == 1;
    QStringList valores{QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("F"), QStringLiteral("T"),
                        QStringLiteral("A")};
    if (academico)
        valores << QStringLiteral("M");
    valores << QStringLiteral("O");
    RevizuDBRadioGroup1->setItems(Origens(academico));
    RevizuDBRadioGroup1->setValues(valores);
    RevizuDBRadioGroup1->setColumns(2);
    // While this is false, FormShow also runs the base form's showing and puts the focus on a
    // field. Code that sets it gets the same preparation of the title's data and controls without
    // those two steps.
    ImpressaoBoletoPelaTelaTituloReceber = false;
    vErroHomologacao = false;
    // The instruction dialog and the instalment generator, hidden, as long as the editor.
    DetalheInstrucao = platform::ui::create<TF_Titulo_Receber_Novo_Detalhe_Instrucao>(this);
    DetalheInstrucao->Liga(this);
    GerarParcelas = platform::ui::create<TF_GerarParcelasContasReceber>(this);
}

// The helper dialogs are deleted and their pointers cleared while the rest of the editor still
// exists, and before the base class does its own part. The generator goes before m_origemParcelas
// because its Origem is a plain pointer, which would otherwise be left hanging for a moment.
void TF_Titulo_Receber_Novo_Detalhe::FormDestroy(QObject *Sender)
{
    delete DetalheInstrucao;
    DetalheInstrucao = nullptr;
    delete GerarParcelas;
    GerarParcelas = nullptr;
    m_origemParcelas.reset();
    TF_DetailGrid2::FormDestroy(Sender);
}

// Looked up on each call and not stored. A parent that is a list wins over the global one, and the
// result is null when there is neither, so callers have to test it before use.
TF_Titulo_Receber_Novo *TF_Titulo_Receber_Novo_Detalhe::Lista() const
{
    if (auto *l = qobject_cast<TF_Titulo_Receber_Novo *>(parent()))
        return l;
    return F_Titulo_Receber_Novo;
}

// True only when there is a list, it has a return assistant, and that assistant reports a return
// title. Saving, leaving and closing each ask again, so the mode is not remembered in the editor
// and follows the assistant's present state.
bool TF_Titulo_Receber_Novo_Detalhe::ModoDevolucao() const
{
    const TF_Titulo_Receber_Novo *l = Lista();
    return l && l->AssistenteDevolucao && l->AssistenteDevolucao->titulo_devolucao();
}

// The flag lives on the list, so without a list the editor is not in consultation mode. It is
// asked on showing, on activation and on each tab change, the moments at which the lock has to be
// laid again.
bool TF_Titulo_Receber_Novo_Detalhe::ConsultaCobranca() const
{
    const TF_Titulo_Receber_Novo *l = Lista();
    return l && l->ConsultaParametrosCobranca;
}

// findChildren goes through all levels, so controls inside panels and on tabs not now in view are
// reached too. Only text fields, memos, check boxes, speed buttons and combo boxes are closed; a
// widget of another kind keeps its state. Text fields also get the button colour as background.
// What is closed here is not entered in m_fechadosPeloTitulo, so the loop at the start of FormShow
// does not open it again.
void TF_Titulo_Receber_Novo_Detalhe::BloqueiaControles(QObject *Componente)
{
    if (!Componente)
        return;
    const QPalette cinza = QApplication::palette();
    for (QObject *o : Componente->findChildren<QObject *>()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            continue;
        const bool edita = qobject_cast<DBEdit *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<DBMemo *>(w);
        if (edita || qobject_cast<platform::controls::DBCheckBox *>(w) || qobject_cast<SpeedButton *>(w) ||
            qobject_cast<QComboBox *>(w)) {
            w->setEnabled(false);
            if (edita) {
                QPalette p = w->palette();
                p.setColor(QPalette::Base, cinza.color(QPalette::Button));
                w->setPalette(p);
            }
        }
    }
}

void TF_Titulo_Receber_Novo_Detalhe::TravaConsultaCobranca()
{
    // 33. Every control closed but "Sair"; the local company and the slip buttons too.
    BloqueiaControles(this);
    DBEdit_Local->setEnabled(false);
    b_Local->setEnabled(false);
    for (QWidget *b : {btnEnvia, btnNovoBoleto, btnSubstituirBoleto, btnComplementar})
        b->setEnabled(false);
    // This has to stay the last step. The walk over the whole form closes speed buttons without
    // exception, and without this line the user would be left with no exit button.
    B_Sair->setEnabled(true);
}

// Only a control that is enabled now is closed and remembered. FormShow later reopens just the
// remembered ones, so a control that another rule had already disabled is not opened by mistake,
// and one named by two rules, such as the client field, is entered once. The guarded pointers
// become null if a control is destroyed in the meantime, which the reopening loop tests.
void TF_Titulo_Receber_Novo_Detalhe::FechaPeloTitulo(std::initializer_list<QWidget *> controles)
{
    for (QWidget *w : controles)
        if (w->isEnabled()) {
            w->setEnabled(false);
            m_fechadosPeloTitulo.emplace_back(w);
        }
}

// The same window serves one title after another, so the state is worked out afresh: controls
// closed for the last title are opened, settings and parameters are read, dependent queries are
// reopened, and then the rules on visibility and access follow. The order matters towards the end.
// Steps that may open or fill controls come before those that close them, so the locks for the
// load, the manual title and the consultation have the last word.
void TF_Titulo_Receber_Novo_Detalhe::FormShow(QObject *Sender)
{
    // What the last title closed for itself opens again for this one.
    for (const QPointer<QWidget> &w : m_fechadosPeloTitulo)
        if (w)
            w->setEnabled(true);
    m_fechadosPeloTitulo.clear();
    m_naTela = true;
    // 1. and 2.
    PesquisarConta = false;
    mora = platform::Decimal();
    multa = platform::Decimal();
    const platform::db::Row c = platform::db::selectRow(BaseDados(), kConfiguracao);
    plano_contas_unificado = c ? c["PLANO_CONTAS_UNIFICADO"].asInteger() : 0;
    nUtilizaEmpresaLocal = c ? c["UTILIZA_EMPRESA_LOCAL"].asInteger() : 0;
    m_aprovacaoPagamento = c && c["APROVACAO_PAGAMENTO"].asInteger() != 0;
    Label_Empenho->setText(plano_contas_unificado == 1 ? u("Conta Contábil") : u("Empenho"));
    // Points MainTable at the list's query each time, so that posting here changes the list's row.
    // Without a list the pointer keeps its earlier value, which is why it is tested for null just
    // below.
    if (TF_Titulo_Receber_Novo *l = Lista())
        MainTable = l->Q_Titulo_Receber;
    const bool aberta = MainTable && MainTable->active();
    // With no open title the key and the company stay null. The queries that follow are still
    // opened, but a comparison with null matches no row, so they come out empty and do not keep
    // the last title's data.
    const QVariant chave = aberta ? MainTable->fieldByName(QStringLiteral("CHAVE")).value() : QVariant();
    const QVariant empresa = aberta ? MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() : QVariant();
    // 3. The document the title belongs to.
    Q_Documento->close();
    Q_Documento->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setValue(chave);
    Q_Documento->open();
    // 4. The company's settings: without a default collection kind the title is a movement.
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    Q_Parametros->open();
    // Only a stored 0 counts as a movement. A company without a settings row, or with a null kind,
    // keeps the caption "Emissão", as does a kind such as 3; a 0 turns it into "Movimento".
    const bool movimento = !Q_Parametros->isEmpty() &&
                           !Q_Parametros->fieldByName(QStringLiteral("CODIGO_ESPECIE_COBRANCA")).isNull() &&
                           Q_Parametros->fieldByName(QStringLiteral("CODIGO_ESPECIE_COBRANCA")).asInteger() == 0;
    Label_Emissao->setText(movimento ? u("Movimento") : u("Emissão"));
    // 5. and 6.
    FirstTabField = DBEdit_Local;
    if (!ImpressaoBoletoPelaTelaTituloReceber)
        TF_DetailGrid2::FormShow(Sender);
    // Everything after this point reads fields of the current title, so without an open query the
    // method stops with the form shown and the parameters loaded.
    if (!aberta)
        return;
    Query &t = *MainTable;
    const bool inserindo = t.state() == DatasetState::Insert;
    // 7.
    if (!inserindo && plano_contas_unificado == 1)
        VerificaContaContabil();
    // 8. The correspondent bank only for a title that has one.
    Panel_Correspondente->setVisible(!t.fieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).isNull());
    // 9. The receipts; "Negociação" for a title of a bordereau.
    Q_Baixa->close();
    Q_Baixa->paramByName(QStringLiteral("sequencial")).setValue(chave);
    Q_Baixa->open();
    Q_Bordero->close();
    Q_Bordero->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setValue(chave);
    Q_Bordero->open();
    Q_BorderoAfterOpen();
    // The statement joins both the bordereau and the title's current portfolio with inner joins,
    // so a title lacking either gives no row and the tab is hidden. Hiding keeps the page in the
    // tab widget, and indexOf still finds it for the next title.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet4), !Q_Bordero->isEmpty());
    // 10. "Observações" with a cooperative.
    AbreInstrucoesEObservacoes();
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), c && c["CODIGO_COOPERATIVA"].asInteger() > 0);
    // 11.
    AbreResumoRecebido();
    // 12. The client's CNPJ.
    Q_ClienteCnpj->close();
    Q_ClienteCnpj->paramByName(QStringLiteral("cliente"))
        .setValue(t.fieldByName(QStringLiteral("CODIGO_CLIENTE")).value());
    Q_ClienteCnpj->open();
    Label_Cnpj->setText(Q_ClienteCnpj->isEmpty() ? QString()
                                                 : Q_ClienteCnpj->fieldByName(QStringLiteral("CGC")).asString());
    // 13. and 14.
    PageControl1->setCurrentWidget(TabSheet1);
    SaidasDosCamposDoCabecalho();
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet7), c && c["CONTROLA_LUCRO_PERDA"].asInteger() == 1);
    // 15. The updated value of the stored title.
    if ((t.state() == DatasetState::Edit || inserindo) && !Panel_FechamentoCambio->isVisible())
        t.fieldByName(QStringLiteral("VALOR_ATUALIZADO"))
            .setValue(platform::db::selectValue(BaseDados(), kValorAtualizado, {{"SEQUENCIAL_TITULO_RECEBER", chave}}));
    // 16. and 17.
    AplicaAcessoDosCampos();
    BancoPelaEspecieCobranca();
    // 18.
    gerou_parcela = 0;
    // Both marks belong to the title now on screen. FormClose reads them to decide whether the
    // list has to search again, so one left over from an earlier title would cause a needless
    // search.
    gerou_abatimento_integral = 0;
    // 19. and 20.
    NumeroEditavelIntegrado();
    EmitentePelaConfiguracao();
    // 21. The account number by setting.
    const bool conta = c && c["CONTA_CORRENTE_TITULO_RECEBER"].asInteger() == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{Label_Conta, DBEdit_Conta, b_Conta, DBText_Conta})
        w->setVisible(conta);
    // 22. and 23.
    ApresentaMoeda();
    SaidaDaEmpresa();
    // 24. A title of an advance reimbursement keeps its client.
    if (t.state() == DatasetState::Edit &&
        platform::db::rowExists(BaseDados(), kResarcimento, {{"SEQUENCIAL_TITULO_RECEBER", chave}}))
        FechaPeloTitulo({DBEdit_Cliente, b_Cliente});
    // 25.
    old_banco = t.fieldByName(QStringLiteral("CODIGO_BANCO")).isNull()
                    ? 0
                    : t.fieldByName(QStringLiteral("CODIGO_BANCO")).asId();
    // This pair is the starting point ValidaContaCorrente compares with, where 0 stands for no
    // bank or no account. That method moves it forward after each accepted check, so the
    // comparison is with the last accepted state and not always with the stored one.
    old_conta = t.fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).isNull()
                    ? 0
                    : t.fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).asId();
    // 26. to 29.
    OrigensPermitidas();
    if (!ImpressaoBoletoPelaTelaTituloReceber)
        FocaPrimeiroCampoLivre();
    AbreBoletosEParametrosVenda();
    CriaAcompanhamento();
    // 30. A title of a load keeps its origin, client, local company and company.
    const platform::db::Field &romaneio = t.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"));
    // A null or zero load number leaves the fields alone. The client may already have been closed
    // by the reimbursement rule above; FechaPeloTitulo then passes over it, so it is not
    // remembered a second time.
    if (!romaneio.isNull() && romaneio.asDecimal() > platform::Decimal())
        FechaPeloTitulo(
            {RevizuDBRadioGroup1, DBEdit_Cliente, b_Cliente, DBEdit_Local, b_Local, DBEdit_Empresa, b_Empresa});
    // 31. to 33.
    AcessoEmissaoEAprovacao();
    // A true answer skips both locks that follow. A title restricted in this way is still closed
    // in consultation mode, because FormActivate lays that lock without asking this question.
    if (!RestringeTituloManual()) {
        if (ConsultaCobranca())
            TravaConsultaCobranca();
        else
            RestricaoBoletoAutorizacao();
    }
    // 34.
    Panel_ComissaoTransferida->setVisible(false);
}

// The lock is repeated after the base class has handled the activation, so a control opened on the
// way, by the base class or by an earlier step of the showing, is closed again when the window
// becomes active.
void TF_Titulo_Receber_Novo_Detalhe::FormActivate(QObject *Sender)
{
    TF_DetailGrid2::FormActivate(Sender);
    if (ConsultaCobranca())
        TravaConsultaCobranca();
}

// ---- saving --------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::ConfereTituloGravado()
{
    // The stored title read under its row lock must still be the one this row was read from.
    Query &t = *MainTable;
    // Called after post and before the cached changes are applied, when the row's update status
    // tells what kind of save this is. A new title has no stored version to compare with, so only
    // a modified one goes on to the check.
    if (t.updateStatus() != platform::db::UpdateStatus::Modified)
        return;
    gravacao_titulo_receber::Lido lido;
    lido.sequencial = t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId();
    // The columns the update writes, and whether it settled meanwhile.
    QStringList colunas = TF_Titulo_Receber_Novo::ColunasDaAlteracao();
    colunas << QStringLiteral("DATA_BAIXA");
    // The old values are what counts here: what the row held when it was read, not what the user
    // typed. If a title was read with 100 and edited to 120, the table must still hold 100,
    // otherwise somebody else has changed it in between. A column the list does not carry is left
    // out of the comparison.
    for (const QString &coluna : colunas)
        if (const platform::db::Field *f = t.findField(coluna))
            lido.valores.emplace_back(coluna, t.fieldOldValue(*f));
    lido.zeroQuandoVazias = TF_Titulo_Receber_Novo::ColunasZeroQuandoVazias();
    lido.cortadasAoDia = TF_Titulo_Receber_Novo::ColunasCortadasAoDia();
    const gravacao_titulo_receber::Conferencia c = gravacao_titulo_receber::ConfereTituloGravado(BaseDados(), lido);
    // The refusal travels as an exception, so in B_GravaClick neither applyUpdates nor the commit
    // is reached and the handler there puts the row back into edit.
    if (c.recusa)
        throw platform::Exception(gravacao_titulo_receber::TextoRecusa(c));
}

// The exit checks come first because they can still change fields, and AntesDaTransacao then works
// on the final values before any transaction is open. Inside the transaction the row is posted
// before the comparison, which needs the update status that post sets. The last function passed
// returns the row to an editable state. ObservacoesGravadas is called only once the transactional
// step has returned.
void TF_Titulo_Receber_Novo_Detalhe::Grava()
{
    // 1. The focused field's text and exit check count first.
    ExecutaOnExit();
    AntesDaTransacao();
    // One transaction: the observations, the title checked under its lock, its links.
    AplicaEmTransacao(
        *MainTable,
        [this] {
            GravaObservacoes();
            MainTable->post();
            ConfereTituloGravado();
        },
        OnCommit, false,
        [this] {
            // A new title stays a new title: its insert-only rules run again at the next save.
            if (MainTable->updateStatus() == platform::db::UpdateStatus::Inserted)
                MainTable->reopenInsert();
            else
                MainTable->edit();
        });
    ObservacoesGravadas();
}

// For work that continues on the same title after a save: Grava leaves the row posted, and edit()
// opens it again. If Grava throws, edit() is not called here, since the restoring function passed
// inside Grava deals with the row's state.
void TF_Titulo_Receber_Novo_Detalhe::GravaEVoltaAEdicao()
{
    Grava();
    MainTable->edit();
}

void TF_Titulo_Receber_Novo_Detalhe::B_GravaClick(QObject *Sender)
{
    if (!ModoDevolucao()) {
        // 4. and 5.
        TF_DetailGrid2::B_GravaClick(Sender);
        AplicaTravasPorInstrucoes();
        return;
    }
    // 3. Return mode: the title goes into the wizard's transaction, which commits it with the
    // rest of the return.
    ExecutaOnExit();
    // The exit checks stay outside this block: when one of them fails, the row has not been posted
    // yet and there is nothing to put back. The observations are marked as stored only after the
    // commit, so a failure in any step before it leaves them pending for the next attempt.
    try {
        platform::db::Transaction t(MainTable->database());
        GravaObservacoes();
        MainTable->post();
        ConfereTituloGravado();
        MainTable->applyUpdates();
        t.commit();
        ObservacoesGravadas();
    } catch (...) {
        // Back into edit, as a failed save leaves it; the wizard's transaction goes on.
        if (MainTable->active() && MainTable->state() == DatasetState::Browse && !MainTable->isEmpty())
            MainTable->edit();
        // Passed on after the row is editable again, so closeForm below is not reached and the
        // editor stays open with the user's values.
        throw;
    }
    closeForm();
}

void TF_Titulo_Receber_Novo_Detalhe::B_NovoClick(QObject *Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    Label_Cnpj->clear();
    b_parcela->setEnabled(true);
    mora = platform::Decimal();
    multa = platform::Decimal();
    // Undoes what the previous title may have left behind. TravaEmpresa makes the field read-only
    // and closes its button, while FechaPeloTitulo disables both; these are separate states, so
    // each is reset on its own.
    DBEdit_Empresa->setEnabled(true);
    DBEdit_Empresa->setReadOnly(false);
    b_Empresa->setEnabled(true);
    // The number is held by the list and so outlives the title it was set for. It is cleared here
    // and again in FormClose, so a later title does not pick it up.
    if (TF_Titulo_Receber_Novo *l = Lista())
        l->id_adiantamento_fornecedor = 0;
}

void TF_Titulo_Receber_Novo_Detalhe::B_SairClick(QObject *Sender)
{
    if (ModoDevolucao()) {
        // Closed at once: the wizard decides about the title.
        closeForm();
        return;
    }
    TF_DetailGrid2::B_SairClick(Sender);
}

// ---- refreshing the title ------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::AtualizaTituloReceber()
{
    // Brings the current row up to date with the table without writing to the table. Fresh values
    // are copied into the row, which makes it look edited, and the cached update is then run
    // through with no modify statement, so the values end up as the row's stored state. Without a
    // list there is no row to refresh.
    TF_Titulo_Receber_Novo *l = Lista();
    if (!l)
        return;
    Query &t = *l->Q_Titulo_Receber;
    // 1. and 5. The modify statement is set aside while the fresh values become the row's stored
    // state, and comes back whatever happens.
    // The list's save rules stay out of it too: a refresh is no save (its after-post would move a
    // due date or write links that nothing stores).
    platform::db::UpdateSQL *atualizacao = t.updateObject();
    QStringList modifica;
    if (atualizacao)
        modifica = std::exchange(atualizacao->modifySql, QStringList());
    auto antesDeGravar = std::exchange(t.beforePost, nullptr);
    auto depoisDeGravar = std::exchange(t.afterPost, nullptr);
    // Runs on each way out: the normal end, the early return for a title no longer stored, and an
    // exception. The statement and the two save rules are put back before the row is reopened for
    // editing, so the next real save finds them in place. A row that is not in browse state, or an
    // empty query, is not opened.
    auto devolve = qScopeGuard([&] {
        if (atualizacao)
            atualizacao->modifySql = modifica;
        t.beforePost = std::move(antesDeGravar);
        t.afterPost = std::move(depoisDeGravar);
        // 4.
        if (t.active() && t.state() == DatasetState::Browse && !t.isEmpty())
            t.edit();
    });
    // 2.
    Query fresca(nullptr, BaseDados());
    // In this statement a null approval state counts as approved, and the creation date and user
    // then stand in for the approval ones. With 'P' both are null, and any other state shows the
    // stored approval date and user.
    fresca.setSql(kReleTitulo);
    fresca.paramByName(QStringLiteral("sequencial")).setValue(t.fieldByName(QStringLiteral("CHAVE")).value());
    fresca.open();
    // The title is no longer in the table: the row on screen keeps its values and only the scope
    // guard still acts.
    if (fresca.isEmpty())
        return;
    // 3.
    LimpaClausulaIn(43);
    t.edit();
    // Values are matched by column name, so an alias in kReleTitulo reaches the screen only if the
    // list has a field of that name, as NOME_BANCO does for the text beside the bank code. Columns
    // unknown to the list are skipped, and calculated fields are not assigned.
    for (platform::db::Field *f : fresca.fields())
        if (platform::db::Field *destino = t.findField(f->fieldName()); destino && !destino->isCalculated())
            destino->setValue(f->value());
    // The three calls belong together in this order. post moves the copied values into the cache
    // as a change, applyUpdates works through that change with the emptied statement, and
    // commitUpdates drops the change mark. Without the last one the row would still count as
    // modified and keep its former old values, and the next save would compare the table with
    // outdated data.
    t.post();
    t.applyUpdates();
    t.commitUpdates();
}

// The agency and the bank are inner joins, so an account lacking either is reported as not found,
// the same as an unknown key, and the name on the row stays as it was. With no open title the
// answer can still be true; the name is then simply not written.
bool TF_Titulo_Receber_Novo_Detalhe::BuscarDadosConta(qint64 SEQUENCIAL_CONTA_CORRENTE)
{
    const platform::db::Row r =
        platform::db::selectRow(BaseDados(), kDadosConta, {{"SEQUENCIAL_CONTA_CORRENTE", SEQUENCIAL_CONTA_CORRENTE}});
    if (!r)
        return false;
    if (MainTable && MainTable->active())
        MainTable->fieldByName(QStringLiteral("NOME_CONTA_CORRENTE")).setValue(r["NOME"].value());
    return true;
}

// ---- closing and tabs ----------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::FormClose(QObject *Sender, platform::ui::CloseAction &Action)
{
    // 1. The base question, unless in return mode.
    if (!ModoDevolucao())
        TF_DetailGrid2::FormClose(Sender, Action);
    // None means that the base form's question kept the window open, so the list must not be
    // searched or changed. In return mode that question is not asked, and Action still holds what
    // the caller passed in.
    if (Action == platform::ui::CloseAction::None)
        return;
    TF_Titulo_Receber_Novo *l = Lista();
    // 2. The list shows what an instruction left.
    if (gerou_abatimento_integral == 1 && l)
        l->B_PesquisaClick(l->B_Pesquisa);
    // 3. After instalments: the open titles, searched with an empty text.
    if (gerou_parcela == 1 && l) {
        // The list's filters are overwritten and not restored, so the user comes back to the open
        // titles whatever was searched before. They have to be set before the search button's
        // handler is called. When step 2 has run as well, this second search is the one that
        // remains.
        l->Q_Titulo_Receber->close();
        l->Q_Titulo_Receber->paramByName(QStringLiteral("CHAVE")).setValue(0);
        l->DBLookupComboBox1->setKeyValue(0);
        l->CheckBox_Abertos->setChecked(true);
        l->CheckBox_Liquidados->setChecked(false);
        l->CheckBox_Vencidos->setChecked(false);
        l->ComboBox1->setCurrentIndex(0);
        // Found by its text, so the order of the entries may change. If the text is missing,
        // findText gives -1 and the combo box is left without a selection.
        l->ComboBox2->setCurrentIndex(l->ComboBox2->findText(QStringLiteral("Contendo")));
        l->Word_Search->clear();
        l->B_PesquisaClick(l->B_Pesquisa);
    }
    // 4.
    RestauraRotulosResumo();
    if (l)
        l->id_adiantamento_fornecedor = 0;
    m_naTela = false;
}

// The tab's contents are refreshed first and the locks laid afterwards, so a control that the
// refresh opens is closed again before the user can reach it. The consultation lock and the slip
// restrictions exclude each other, as they do in FormShow. This also runs when code changes the
// tab, not only when the user clicks one.
void TF_Titulo_Receber_Novo_Detalhe::PageControl1Change(QObject *)
{
    Panel_ComissaoTransferida->setVisible(false);
    AtualizaAbaAtiva();
    AplicaTravasPorInstrucoes();
    if (ConsultaCobranca())
        TravaConsultaCobranca();
    else
        RestricaoBoletoAutorizacao();
    LimpaCotacaoLiquidado();
}

// ---- checks the save rules share ------------------------------------------------------------------

namespace {

// Null and 0 both come out as 0, which the account check uses for "none". The value passes through
// Decimal and is rounded half to even, so 12.5 would give 12 and 13.5 would give 14; whole codes
// are unchanged.
qint64 codigoDe(const platform::db::Field &f)
{
    return f.isNull() ? 0 : f.asDecimal().toInteger(platform::Rounding::HalfEven);
}

} // namespace

// The company's name is a separate field beside its code, so it has to be fetched again when the
// code changes; otherwise the former company's name would stay next to the new code. Outside edit
// and insert the row is left untouched.
void TF_Titulo_Receber_Novo_Detalhe::SaidaEmpresaLocal()
{
    if (!EmEdicao(MainTable))
        return;
    Query &t = *MainTable;
    t.fieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA_ORIGEM"))
        .setValue(platform::db::selectValue(
            BaseDados(), kRazaoSocialEmpresa,
            {{"CODIGO_EMPRESA", t.fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).value()}}));
}

// The name is written only while the row is being edited, but the parameters are reopened in any
// state. That must happen before the cost object is tested, because until then Q_Parametros still
// holds the settings of the company read last. A company without a settings row leaves the cost
// object controls as they are.
void TF_Titulo_Receber_Novo_Detalhe::SaidaEmpresaTitulo()
{
    if (!MainTable || !MainTable->active())
        return;
    Query &t = *MainTable;
    const QVariant empresa = t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    if (EmEdicao(MainTable))
        t.fieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
            .setValue(platform::db::selectValue(BaseDados(), kRazaoSocialEmpresa, {{"CODIGO_EMPRESA", empresa}}));
    // In any state: the company's parameters, and the cost object when the company demands one.
    ReabreParametros(empresa);
    if (!Q_Parametros->isEmpty() &&
        Q_Parametros->fieldByName(QStringLiteral("OBRIGATORIO_OBJETO_CUSTO")).asInteger() == 1)
        for (QWidget *w :
             std::initializer_list<QWidget *>{Label_ObjetoCusto, DBEdit_ObjetoCusto, b_ObjetoCusto, DBText_ObjetoCusto})
            w->setVisible(true);
}

// The query is closed first so that the new company takes effect on a fresh opening. An empty
// result is possible, so callers test isEmpty before reading a setting.
void TF_Titulo_Receber_Novo_Detalhe::ReabreParametros(const QVariant &empresa)
{
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    Q_Parametros->open();
}

// Checks the bank and account on the row and settles which account they mean. Valida gets the
// typed number, the current keys and the last accepted pair, and answers with either a refusal or
// a result. A refusal is shown, the key is cleared and the method aborts. A result either brings
// an account, whose data is copied to the row, or says that the account is empty, and the account
// fields are cleared. Only an accepted check moves old_banco and old_conta.
void TF_Titulo_Receber_Novo_Detalhe::ValidaContaCorrente()
{
    if (!MainTable || !MainTable->active())
        return;
    Query &t = *MainTable;
    const auto campo = [&t](const char *nome) -> platform::db::Field & {
        return t.fieldByName(QString::fromLatin1(nome));
    };
    // 1.
    new_banco = codigoDe(campo("CODIGO_BANCO"));
    new_conta = codigoDe(campo("SEQUENCIAL_CONTA_CORRENTE"));
    conta_titulo_receber::Entrada e;
    e.baixado = !campo("DATA_BAIXA").isNull();
    e.numeroConta = campo("NUMERO_CONTA").asString();
    e.conta = new_conta;
    e.banco = new_banco;
    e.bancoCorrespondente = codigoDe(campo("BANCO_CORRESPONDENTE"));
    e.empresaLocal = int(codigoDe(campo("CODIGO_EMPRESA_LOCAL")));
    e.utilizaEmpresaLocal = nUtilizaEmpresaLocal == 1;
    e.bancoAnterior = old_banco;
    e.contaAnterior = old_conta;
    const auto r = conta_titulo_receber::Valida(BaseDados(), e);
    // The check itself runs in any state, but the row is written only while it is being edited. A
    // title that is just being looked at can therefore still be refused, without any of its fields
    // changing.
    const bool edita = EmEdicao(MainTable);
    if (const auto *recusa = std::get_if<conta_titulo_receber::Recusa>(&r)) {
        PesquisarConta = true;
        ui::messageDlg(conta_titulo_receber::TextoRecusa(*recusa),
                       *recusa == conta_titulo_receber::Recusa::Inativa ? ui::MsgType::Warning : ui::MsgType::Error,
                       ui::mbOK);
        // The key is removed after any refusal, so a refused account cannot be saved by its old
        // key. An inactive account keeps its name on screen, while the other refusals clear that
        // too. The typed number stays in place for the user to correct.
        if (edita) {
            campo("SEQUENCIAL_CONTA_CORRENTE").clear();
            if (*recusa != conta_titulo_receber::Recusa::Inativa)
                campo("NOME_CONTA_CORRENTE").clear();
        }
        // FormShow can hide the account field by a setting and other rules can disable it, so it
        // is tested before it gets the focus. The abort must come last and must leave the method:
        // the code below takes the accepted result out of the variant, which holds a refusal here.
        // Leaving now also keeps old_banco and old_conta at the last accepted pair.
        if (PodeReceberFoco(DBEdit_Conta))
            DBEdit_Conta->setFocus();
        platform::abortSilently();
    }
    const auto &resultado = std::get<conta_titulo_receber::Resultado>(r);
    if (edita && resultado.conta) {
        // 3.
        const conta_titulo_receber::Conta &c = *resultado.conta;
        // Turns the 0 that stands for "none" back into null, so the key columns hold either a real
        // key or nothing: 0 becomes null, 57 stays 57.
        const auto chave = [](qint64 v) { return v ? QVariant(v) : QVariant(); };
        campo("NOME_CONTA_CORRENTE").setValue(c.nomeConta);
        campo("SEQUENCIAL_CONTA_CORRENTE").setValue(chave(c.conta));
        campo("SEQ_CONTA_CORRESPONDENTE").setValue(chave(c.seqCorrespondente));
        campo("BANCO_CORRESPONDENTE").setValue(chave(c.bancoCorrespondente));
        // Bank and account number are replaced only when the account has a correspondent. Without
        // one, the two correspondent keys were set to null just above, and the bank and number
        // already on the row remain.
        if (c.seqCorrespondente) {
            campo("CODIGO_BANCO").setValue(c.banco);
            campo("NUMERO_CONTA").setValue(c.numeroConta);
            campo("NUMERO_CONTA_CORRES").setValue(c.numeroCorrespondente);
            campo("NOME_BANCO_CORRESPONDENTE").setValue(c.nomeBancoCorrespondente);
            campo("NOME_CONTA_CORRES").setValue(c.nomeContaCorrespondente);
        }
    }
    // 5.
    if (edita && resultado.vazia)
        for (const char *c :
             {"SEQUENCIAL_CONTA_CORRENTE", "NOME_CONTA_CORRENTE", "NOME_BANCO_CORRESPONDENTE", "NOME_CONTA_CORRES",
              "SEQ_CONTA_CORRESPONDENTE", "BANCO_CORRESPONDENTE", "NUMERO_CONTA_CORRES"})
            campo(c).clear();
    // 6.
    old_banco = codigoDe(campo("CODIGO_BANCO"));
    // Read back from the row and not taken from new_conta, because the steps above may have
    // replaced or cleared both codes. If the typed bank was 1 and the account's data changed it to
    // 2, the next check has to start from 2.
    old_conta = codigoDe(campo("SEQUENCIAL_CONTA_CORRENTE"));
}

// The date is made read-only and not disabled, so this lock stays separate from the enabled state
// that BloqueiaControles and FechaPeloTitulo work with. The button colour is what tells the user
// that the field is closed.
void TF_Titulo_Receber_Novo_Detalhe::TravaDataEmissao()
{
    DBDateEdit_Emissao->setReadOnly(true);
    paintField(DBDateEdit_Emissao, QPalette::Button);
}

// The search button has to be closed along with the field, since a search could otherwise still
// put another company into the row. That also covers F3, whose handler does nothing while the
// button is disabled. B_NovoClick lifts the lock for a new title.
void TF_Titulo_Receber_Novo_Detalhe::TravaEmpresa()
{
    DBEdit_Empresa->setReadOnly(true);
    paintField(DBEdit_Empresa, QPalette::Button);
    b_Empresa->setEnabled(false);
}
