/*
 * Prints, shows or e-mails the bank slip of one receivable title. An opener sets the title, and
 * the form then collects a base date, a justification and which value to print. Viewing and
 * printing share one path, which checks the input, hands the choices to the list window for the
 * rest of a run, and picks a route from the remittance type of the title's account: the outside
 * registration service for "PM" and "PA", the engine form it owns for the others. NovoBoletoGerado
 * links the buttons, since once the engine has made a slip, later clicks reuse it. In
 * screen-driven mode, run failures go to the list as inconsistencies instead of dialogs, and the
 * form closes itself.
 */
#include "U_Titulo_Receber_Novo_Detalhe_Boleto.h"

#include "NossoNumero.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_PlugBoleto.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/FieldColour.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/Form.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

using platform::db::Query;
namespace ui = platform::ui;

// Shared pointer to the current form. The destructor clears it only while it still points to the
// form being destroyed, so a newer instance keeps its place.
TF_Titulo_Receber_Novo_Detalhe_Boleto *F_Titulo_Receber_Novo_Detalhe_Boleto = nullptr;

namespace {

// The mailing flag belongs to the company, so it is reached through the title. An unknown title
// gives no row, which FormShow treats as mailing switched off.
constexpr platform::TextConstant kParametrosFinanceiro = uR"SQL(SELECT /*PRG# 9070*/ p.enviar_email_boleto
  FROM zorva_fin.parametros p
  JOIN zorva_fin.titulo_receber t ON t.codigo_empresa = p.codigo_empresa
 WHERE t.sequencial_titulo_receber = :sequencial_titulo_receber)SQL";

// The account is outer-joined so that the bank's row survives when the account is null or unknown,
// and the bank's text is then used. With the account's flag at 1 its own text wins even when it is
// null; there is no fallback to the bank's.
constexpr platform::TextConstant kObsBanco = uR"SQL(SELECT /*PRG# 9070*/
       CASE WHEN c.utiliza_observacao_boleto = 1 THEN c.observacao_boleto ELSE b.observacao_boleto END AS observacao_boleto
  FROM zorva_fin.banco b
  LEFT JOIN zorva_fin.conta_corrente c ON c.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE
 WHERE b.codigo_banco = :BANCO)SQL";

// The columns the consult and print calls read. The integration id is written on the title by the
// registration, so a result opened before that step does not show it.
constexpr platform::TextConstant kSolicitaPlugBoleto =
    uR"SQL(SELECT /*PRG# 9070*/ t.sequencial_titulo_receber, t.valor, t.id_integracao_plugboleto
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = :TITULO_RECEBER)SQL";

// The registration query of the title: the columns of the service's registration request and
// those its client reads, open titles only. Value option 0 the value, 1 the open amount (at the
// server's date for a title in reais, else at the base date), 2 the updated value at the base
// date, which is then the due date too.
constexpr platform::TextConstant kParametrosPlugBoleto = uR"SQL(SELECT /*PRG# 9070*/ t.*,
       round(t.valor * coalesce(t.desconto, 0) / 100, 2) AS valor_desconto,
       to_char(t.data_vencimento, 'DDD') || right(to_char(t.data_vencimento, 'YYYY'), 1) AS vencimento_juliano,
       zorva_fin.pkg_remessa__formata_codigo_cedente(t.codigo_banco, concat(t.codigo_cedente, t.digito_cedente)) AS codigo_cedente_formatado
  FROM (SELECT tr.sequencial_titulo_receber, tr.codigo_empresa, tr.id_especie_cobranca, tr.data_emissao,
               tr.numero_titulo_banco, tr.desconto, tr.data_desconto, tr.id_integracao_plugboleto,
               CASE b.numero_documento_boleto WHEN 'P' THEN CAST(p.numero_pedido AS varchar)
                                              WHEN 'N' THEN CAST(ns.nota_saida AS varchar)
                                              ELSE tr.numero_titulo END AS numero_titulo,
               CASE WHEN CAST(:OPCAO_VALOR AS integer) = 2 THEN CAST(:DATA_BASE AS timestamp)
                    WHEN ec.impressao_vencimento_fat = 'O' THEN tr.data_vencimento_original
                    ELSE tr.data_vencimento END AS data_vencimento,
               coalesce(CASE CAST(:OPCAO_VALOR AS integer)
                          WHEN 0 THEN tr.valor
                          WHEN 1 THEN zorva_fin.pkg_titulo_receber__valor_aberto(tr.sequencial_titulo_receber,
                                        CASE WHEN coalesce(tr.codigo_indice, 1) = 1 THEN localtimestamp(0)
                                             ELSE CAST(:DATA_BASE AS timestamp) END)
                          ELSE zorva_fin.pkg_titulo_receber__valor_atualizado(tr.sequencial_titulo_receber,
                                                                              CAST(:DATA_BASE AS timestamp)) END, 0) AS valor,
               round(tr.valor * coalesce(tr.multa, 0) / 100, 2) AS valor_multa,
               ec.multa, ca.dias_protesto, b.codigo_banco,
               CASE WHEN tr.seq_conta_correspondente IS NOT NULL THEN bcr.local_pagamento
                    ELSE b.local_pagamento END AS local_pagamento,
               cta.sequencial_conta_corrente AS seq_conta_corrente_default, cta.numero_conta AS conta_corrente_default,
               cta.digito AS digito_conta_corrente_default, cta.aceite_cobranca,
               CASE WHEN b.tipo_numeracao_boleto = 'B' THEN b.codigo_empresa_banco ELSE cta.codigo_cedente END AS codigo_cedente,
               CASE WHEN b.tipo_numeracao_boleto = 'B' THEN b.digito_empresa_banco ELSE cta.digito_cedente END AS digito_cedente,
               coalesce(cc.tipo_impressao_plugboleto, 0) AS tipo_impressao_plugboleto,
               cl.razao_social AS nome_cliente, translate(cl.cgc, './-', '') AS cnpj_cliente,
               CASE WHEN cob.cobranca THEN concat_ws(', ', cl.endereco_cobranca, cl.numero_cobranca)
                    ELSE concat_ws(', ', cl.endereco, cl.numero) END AS endereco,
               CASE WHEN cob.cobranca THEN cl.bairro_cobranca ELSE cl.bairro END AS bairro,
               zorva.so_numero(CASE WHEN cob.cobranca THEN cl.cep_cobranca ELSE cl.cep END) AS cep,
               CASE WHEN cob.cobranca THEN cic.descricao ELSE cip.descricao END AS cidade,
               CASE WHEN cob.cobranca THEN cic.uf ELSE cip.uf END AS uf,
               concat(eca.cep, ' ', eca.cidade, ' ', eca.uf) AS complemento_cedente,
               e.email_financeiro,
               coalesce((SELECT sum(CASE WHEN icb.tipo_modificacao = 'S' THEN -1 ELSE 1 END *
                                    CASE WHEN replace(replace(it.complemento, ' ', ''), '.', ',') ~ '^-?[0-9]+(,[0-9]+)?$'
                                         THEN CAST(replace(replace(it.complemento, ' ', ''), ',', '.') AS numeric)
                                         ELSE 0 END)
                           FROM zorva_fin.instrucao_titulo it
                           JOIN zorva_fin.instrucao_cobranca icb ON icb.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca
                          WHERE it.sequencial_titulo_receber = tr.sequencial_titulo_receber
                            AND icb.campo_modificacao = 'A'
                            AND icb.tipo_complemento = 'N'
                            AND NOT EXISTS (SELECT 1 FROM zorva_fin.instrucao_banco ib
                                             WHERE ib.codigo_banco = tr.codigo_banco
                                               AND ib.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca
                                               AND ib.nao_enviar = 1)), 0) AS desconto_abatimento,
               'Brasil' AS sacadoenderecopais
          FROM zorva_fin.titulo_receber tr
          JOIN zorva_fin.cliente cl ON cl.codigo_cliente = tr.codigo_cliente
          CROSS JOIN LATERAL (SELECT nullif(btrim(concat(cl.endereco_cobranca, cl.numero_cobranca)), '') IS NOT NULL AS cobranca) cob
          LEFT JOIN zorva_fin.cep cpp ON cpp.cep = cl.cep
          LEFT JOIN zorva_fin.cidade cip ON cip.id_cidade = cpp.codigo_cidade
          LEFT JOIN zorva_fin.cep cpc ON cpc.cep = cl.cep_cobranca
          LEFT JOIN zorva_fin.cidade cic ON cic.id_cidade = cpc.codigo_cidade
          LEFT JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = tr.id_especie_cobranca
          LEFT JOIN zorva_fin.carteira ca ON ca.codigo_carteira = ec.codigo_carteira
          JOIN zorva_fis.empresa e ON e.codigo_empresa = tr.codigo_empresa
          LEFT JOIN zorva_fin.banco b ON b.codigo_banco = tr.codigo_banco
          LEFT JOIN zorva_fin.conta_corrente ct ON ct.sequencial_conta_corrente = tr.sequencial_conta_corrente
          LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = b.sequencial_conta_corrente
          LEFT JOIN zorva_fin.conta_corrente cta
                 ON cta.sequencial_conta_corrente = coalesce(tr.sequencial_conta_corrente, b.sequencial_conta_corrente)
          LEFT JOIN zorva_fin.conta_corrente ctc ON ctc.sequencial_conta_corrente = tr.seq_conta_correspondente
          LEFT JOIN zorva_fin.banco bcr ON bcr.codigo_banco = ctc.codigo_banco
          LEFT JOIN zorva_fis.empresa eca ON eca.codigo_empresa = coalesce(ct.codigo_empresa, tr.codigo_empresa)
          LEFT JOIN LATERAL (SELECT r.sequencial_nota_saida, r.sequencial_pedido
                               FROM zorva_fin.relacionamento_titulo_receber r
                              WHERE r.sequencial_titulo_receber = tr.sequencial_titulo_receber
                              ORDER BY r.id_relacionamento_titulo_receb NULLS LAST, r.sequencial_nota_saida
                              LIMIT 1) rel ON true
          LEFT JOIN zorva_mat.nota_saida ns
                 ON ns.sequencial_nota_saida = coalesce(rel.sequencial_nota_saida, tr.sequencial_nota_saida)
          LEFT JOIN zorva_ven.pedido p ON p.sequencial_pedido = coalesce(rel.sequencial_pedido, ns.sequencial_pedido)
         WHERE tr.sequencial_titulo_receber = :TITULO_RECEBER
           AND tr.data_baixa IS NULL) t)SQL";

// The remittance type of the title's own account (none without one).
constexpr platform::TextConstant kTipoRemessa = uR"SQL(SELECT /*PRG# 9070*/ cc.tipo_remessa
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = t.sequencial_conta_corrente
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";

// Fallback of VencimentoOriginal for when the list window is absent or stands on another title.
constexpr platform::TextConstant kVencimentoOriginal = uR"SQL(SELECT /*PRG# 9070*/ data_vencimento_original
  FROM zorva_fin.titulo_receber
 WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";

constexpr platform::TextConstant kSemDataBase = u"ATENÇÃO: É necessário informar a Data Base. Por favor verifique.";
constexpr platform::TextConstant kJustificativaCurta =
    u"ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.";
// The e-mail's own check, in its own words.
constexpr platform::TextConstant kJustificativaCurtaEnvio =
    u"ATENÇÃO: Ajustificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.";
constexpr platform::TextConstant kMenorQueVencimento = u"A Data Base não pode ser menor que a data de vencimento!";
constexpr platform::TextConstant kMenorQueHoje = u"A Data Base não pode ser menor que a data corrente!";
constexpr platform::TextConstant kSemTitulo = u"Não há boletos a serem impressos!";
constexpr platform::TextConstant kNotificacaoGerada = u"Notificação de Envio de E-mail gerado com sucesso!";
constexpr platform::TextConstant kNotificacaoSemEmail =
    u"Não foi possível gerar a notificação. Verifique se o email do destinatário para o tipo Financeiro está "
    u"preenchido!";
constexpr platform::TextConstant kFalhaNotificacao = u"Falha ao gerar Notificação de Envio de E-mail.";

// Index of the third radio item and also the OPCAO_VALOR that the registration query compares with
// 2; the item order, this constant and the SQL must change together.
constexpr int kValorAtualizado = 2;

// A refusal of the base-date check: an information for the clerk, the title's inconsistency in
// screen-driven mode.
struct RecusaInformada : platform::Exception {
    using platform::Exception::Exception;
};

// Decodes the literal explicitly as UTF-8, so that accented captions come out right.
QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

} // namespace

ZORVA_SQL_UNIT({"kParametrosFinanceiro", kParametrosFinanceiro}, {"kObsBanco", kObsBanco},
               {"kSolicitaPlugBoleto", kSolicitaPlugBoleto}, {"kParametrosPlugBoleto", kParametrosPlugBoleto},
               {"kTipoRemessa", kTipoRemessa}, {"kVencimentoOriginal", kVencimentoOriginal});

// This accessor and the three after it return the constant text of a statement, not whatever its
// query object holds at the moment.
QString TF_Titulo_Receber_Novo_Detalhe_Boleto::SqlParametrosFinanceiro()
{
    return kParametrosFinanceiro;
}
QString TF_Titulo_Receber_Novo_Detalhe_Boleto::SqlObsBanco()
{
    return kObsBanco;
}
QString TF_Titulo_Receber_Novo_Detalhe_Boleto::SqlSolicitaPlugBoleto()
{
    return kSolicitaPlugBoleto;
}
// Two derived columns deserve an example. The discount is a percentage of the value chosen by
// OPCAO_VALOR: 200.00 at 5 gives 10.00, while the fine is taken on the stored value whatever the
// option. The Julian due date is the day of the year followed by the last digit of the year: 1
// February 2025 gives "0325".
QString TF_Titulo_Receber_Novo_Detalhe_Boleto::SqlParametrosPlugBoleto()
{
    // The abatement in this statement adds up instruction complements typed as text: "10,50" and
    // "10.50" both count as 10.50, negative when the modification type is "S". Text that is not a
    // plain number counts as 0 rather than failing the cast, and instructions the bank marks as
    // not to be sent are left out.
    return kParametrosPlugBoleto;
}

// Builds queries, controls and toolbar in that order. No query is opened here because the title is
// not known yet; that waits for FormShow and the buttons.
TF_Titulo_Receber_Novo_Detalhe_Boleto::TF_Titulo_Receber_Novo_Detalhe_Boleto(QWidget *AOwner)
    : TF_Print_Form5(AOwner, QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto"))
{
    setCaption(u("Impressão Boleto"));
    qryParametrosFinanceiro =
        platform::db::novaConsulta(this, QStringLiteral("qryParametrosFinanceiro"), kParametrosFinanceiro);
    Q_Obs_Banco = platform::db::novaConsulta(this, QStringLiteral("Q_Obs_Banco"), kObsBanco);
    Q_SolicitaPlugBoleto =
        platform::db::novaConsulta(this, QStringLiteral("Q_SolicitaPlugBoleto"), kSolicitaPlugBoleto);
    Q_ParametrosPlugBoleto =
        platform::db::novaConsulta(this, QStringLiteral("Q_ParametrosPlugBoleto"), kParametrosPlugBoleto);

    using namespace platform::ui::layout;
    // Each make call fills the member it is given, so the code after the layout may use these
    // controls and nothing before it may.
    Column{margins(12, 10, 12, 10),
           spacing(6),
           Row{noMargins(), make(Label_DataBase, "Label_DataBase", text(QStringLiteral("Data Base")), fixedWidth(90)),
               make(edtDataBase, "edtDataBase", fixedWidth(120)), stretch()},
           make(Label_Justificativa, "Label_Justificativa", text(QStringLiteral("Justificativa"))),
           make(mmJustificativa, "mmJustificativa", fixedHeight(70)),
           make(rdgValorDocumento, "rdgValorDocumento", title(QStringLiteral("Valor Documento")),
                [](platform::controls::DBRadioGroup *g) {
                    // The position of each item is the option number passed on to the query and
                    // the engine: 0 original, 1 open, 2 updated. Reordering the captions would
                    // change which value is charged.
                    g->setItems({QStringLiteral("Valor Original"), QStringLiteral("Valor Em Aberto"),
                                 QStringLiteral("Valor Atualizado")});
                    g->setColumns(3);
                })}
        .attachTo(ClientArea);
    mmJustificativa->setMaxLength(4000);
    defineTamanhoCliente(460, 190);

    // View, print, e-mail (when the company mails slips), the divider, exit.
    B_Envia->setToolTip(QStringLiteral("Enviar E-mail"));
    // Each insertion takes the previous button as its anchor, so these three calls must stay in
    // this order to give print, e-mail, divider, exit.
    ToolBar1->insertItemAfter(B_Imprime, B_Envia);
    ToolBar1->insertItemAfter(B_Envia, ToolButton6);
    ToolBar1->insertItemAfter(ToolButton6, B_Sair);
    B_Envia->onClick = [this](QObject *s) { executaUmaVez(m_enviando, [&] { B_EnviaClick(s); }); };
    // This also covers a change of option made by code, if the control reports it. The handler
    // ignores options 0 and 1, so the resets to item 0 elsewhere in this form leave the date
    // alone.
    rdgValorDocumento->onChange = [this](QObject *s) { rdgValorDocumentoClick(s); };
}

TF_Titulo_Receber_Novo_Detalhe_Boleto::~TF_Titulo_Receber_Novo_Detalhe_Boleto()
{
    // Both globals are cleared only if they still refer to this form or its engine; otherwise they
    // would be left dangling, or a newer form's pointer would be wiped.
    if (F_Titulo_Receber_Novo_Detalhe_Boleto == this)
        F_Titulo_Receber_Novo_Detalhe_Boleto = nullptr;
    if (F_eDocImpressaoBoleto == m_motor)
        F_eDocImpressaoBoleto = nullptr;
}

// Sets the starting state: no slip made yet, and not in screen-driven mode. An opener that wants
// that mode must set its flag after this has run.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormCreate(QObject *Sender)
{
    TF_Print_Form5::FormCreate(Sender);
    NovoBoletoGerado = false;
    ImpressaoBoletoPelaTelaTituloReceber = false;
    if (TF_Titulo_Receber_Novo_Detalhe *e = Editor())
        e->vMostrouTelaImpressaoBoleto = false;
    // The engine form is created with this form as its owner and also published through its
    // global, which the destructor takes back.
    m_motor = ui::create<TF_eDocImpressaoBoleto>(this);
    F_eDocImpressaoBoleto = m_motor;
    // Keeps the registration statement as first loaded; ReabreParametrosPlugBoleto puts it back
    // before each opening, so a change made to the query's text does not carry over.
    FSQLPlugBoleto = Q_ParametrosPlugBoleto->sqlText();
}

// Resets the inputs at each showing and decides whether the e-mail button exists for the title's
// company. The title must be set before this, because the parameter query reads it. The date
// becomes today even if an opener had cleared it earlier, but these lines leave its read-only
// state as it was.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormShow(QObject *Sender)
{
    TF_Print_Form5::FormShow(Sender);
    edtDataBase->setDate(Hoje());
    mmJustificativa->clear();
    rdgValorDocumento->setItemIndex(0);
    qryParametrosFinanceiro->close();
    qryParametrosFinanceiro->paramByName(QStringLiteral("sequencial_titulo_receber")).setAsInteger(SequencialTitulo);
    qryParametrosFinanceiro->open();
    // The emptiness test comes first so that the field is read only when there is a row.
    const bool envia = !qryParametrosFinanceiro->isEmpty() &&
                       qryParametrosFinanceiro->fieldByName(QStringLiteral("ENVIAR_EMAIL_BOLETO")).asInteger() == 1;
    B_Envia->setEnabled(envia);
    B_Envia->setVisible(envia);
}

// ---- what the openers set ------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe_Boleto::setSequencialTitulo(qint64 vSequencialTitulo)
{
    // The title is kept twice, in the member used by this form's queries and in list 10 of the In
    // clauses. The list is emptied first so that the previous title does not stay beside the new
    // one.
    SequencialTitulo = vSequencialTitulo;
    LimpaClausulaIn(10);
    GravaClausulaIn(10, vSequencialTitulo);
}

// The read-only state set here is more than appearance: ConfereDataEJustificativa reads it to
// decide whether date and justification are required at all. Dropping the focus policy keeps the
// Tab key from stopping on a locked date.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::DataEditavel(platform::controls::DBDateEdit *e, bool editavel)
{
    e->setReadOnly(!editavel);
    e->setFocusPolicy(editavel ? Qt::StrongFocus : Qt::NoFocus);
    platform::controls::paintEditable(e, editavel);
}

// Mind the direction of the argument: true clears and locks the date and locks the value option at
// 0, while false sets today and opens both. The justification is not touched. Since a read-only
// date skips the input check, true also lets a run go ahead without date or justification.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::habilitaOpcaoValorDocumento(bool habilitar)
{
    if (habilitar)
        edtDataBase->clearDate();
    else
        edtDataBase->setDate(Hoje());
    DataEditavel(edtDataBase, !habilitar);
    rdgValorDocumento->setItemIndex(0);
    rdgValorDocumento->setEnabled(!habilitar);
}

// Here true opens the fields and false clears and locks them, the reverse of
// habilitaOpcaoValorDocumento, and the justification follows along. The option returns to 0 either
// way, so a locked form asks for the original value, which needs no base date.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::HabilitaDesabilitaComponentes(bool habilitar)
{
    if (habilitar)
        edtDataBase->setDate(Hoje());
    else
        edtDataBase->clearDate();
    DataEditavel(edtDataBase, habilitar);
    rdgValorDocumento->setItemIndex(0);
    rdgValorDocumento->setEnabled(habilitar);
    mmJustificativa->setEnabled(habilitar);
    platform::controls::paintEditable(mmJustificativa, habilitar);
}

// Choosing the updated value proposes the earliest date Executa accepts. With today on the 10th, a
// title due on the 20th gets the 20th, and one due on the 5th gets the 10th. Going back to another
// option leaves the date as it is.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::rdgValorDocumentoClick(QObject *)
{
    if (rdgValorDocumento->itemIndex() != kValorAtualizado)
        return;
    const QDate vencimento = VencimentoOriginal();
    edtDataBase->setDate(vencimento.isValid() && vencimento >= Hoje() ? vencimento : Hoje());
}

// ---- where it reads and writes elsewhere ---------------------------------------------------------

TF_Titulo_Receber_Novo_Detalhe *TF_Titulo_Receber_Novo_Detalhe_Boleto::Editor() const
{
    // The owner is preferred over the global, which may refer to another editor. The result can be
    // null, so callers test it.
    if (auto *e = qobject_cast<TF_Titulo_Receber_Novo_Detalhe *>(parent()))
        return e;
    return F_Titulo_Receber_Novo_Detalhe;
}

// Searches outward: this form's parent, then the editor's parent, then the global. As with Editor,
// null is a possible answer.
TF_Titulo_Receber_Novo *TF_Titulo_Receber_Novo_Detalhe_Boleto::Lista() const
{
    if (auto *l = qobject_cast<TF_Titulo_Receber_Novo *>(parent()))
        return l;
    if (TF_Titulo_Receber_Novo_Detalhe *e = Editor())
        if (auto *l = qobject_cast<TF_Titulo_Receber_Novo *>(e->parent()))
            return l;
    return F_Titulo_Receber_Novo;
}

// One source for today's date, shared by the proposed date and the check in Executa, so that the
// two agree.
QDate TF_Titulo_Receber_Novo_Detalhe_Boleto::Hoje() const
{
    return DataHoraServidor().date();
}

QDate TF_Titulo_Receber_Novo_Detalhe_Boleto::VencimentoOriginal() const
{
    // The list's current row when it is on the title; else the title as stored.
    if (TF_Titulo_Receber_Novo *l = Lista()) {
        // The row is used only when its key matches, because the list may be closed, empty or
        // standing on another title; taking its date unchecked would validate against the wrong
        // due date.
        Query &q = *l->Q_Titulo_Receber;
        if (q.active() && !q.isEmpty() && q.fieldByName(QStringLiteral("CHAVE")).asLargeInt() == SequencialTitulo)
            return q.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).asDateTime().date();
    }
    // A null due date becomes an invalid QDate, which is why the callers test isValid before
    // comparing and otherwise fall back to today.
    return platform::db::selectValue(BaseDados(), kVencimentoOriginal,
                                     {{"SEQUENCIAL_TITULO_RECEBER", SequencialTitulo}})
        .toDateTime()
        .date();
}

// ---- view and print ------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_VisualizaClick(QObject *Sender)
{
    TF_Print_Form5::B_VisualizaClick(Sender);
    Executa(Sender, true);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_ImprimeClick(QObject *Sender)
{
    TF_Print_Form5::B_ImprimeClick(Sender);
    Executa(Sender, false);
}

// The shared path of both buttons. A refused input check returns before anything is stored or
// sent; after that, each way out is either the normal end or one of the handlers below, which
// choose between dialog and list according to the mode.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::Executa(QObject *, bool visualiza)
{
    geracao_boleto::Motor &motor = m_motor->Boletos();
    // 1.
    motor.ImpressaoBoletoPelaTelaTituloReceber = ImpressaoBoletoPelaTelaTituloReceber;
    // In screen-driven mode each run must generate anew, so a slip remembered from an earlier run
    // is forgotten here; in normal use the flag survives between clicks.
    if (ImpressaoBoletoPelaTelaTituloReceber)
        NovoBoletoGerado = false;
    // 2.
    if (!ConfereDataEJustificativa(kJustificativaCurta))
        return;
    // Read once, after the check, so that the list, the date rule and the engine work with the
    // same values.
    const QDate dataBase = edtDataBase->date();
    const QString justificativa = mmJustificativa->toPlainText();
    const int opcao = OpcaoValor();
    // 3. The choices, for the titles after the first of a run.
    if (TF_Titulo_Receber_Novo *l = Lista()) {
        l->ImprimeVisualiza = visualiza ? QStringLiteral("V") : QStringLiteral("I");
        l->ImpressaoBoletoDataBase = dataBase;
        l->ImpressaoBoletoJustificativa = justificativa;
        l->ImpressaoBoletoValorDocumento = opcao;
    }
    motor.Imprimir = visualiza ? 0 : 1;
    try {
        // 4.
        if (opcao == kValorAtualizado) {
            const QDate vencimento = VencimentoOriginal();
            const QDate hoje = Hoje();
            // The lower limit is the original due date when that is today or later, and today
            // otherwise. With today on the 10th and the title due on the 20th, the 19th is refused
            // and the 20th passes; if it was due on the 5th, or has no due date, the 9th is
            // refused and the 10th passes.
            if (vencimento.isValid() && vencimento >= hoje) {
                if (dataBase < vencimento)
                    throw RecusaInformada(kMenorQueVencimento);
            } else if (dataBase < hoje) {
                throw RecusaInformada(kMenorQueHoje);
            }
        }
        // 5. to 7.
        const QString tipo =
            platform::db::selectValue(BaseDados(), kTipoRemessa, {{"SEQUENCIAL_TITULO_RECEBER", SequencialTitulo}},
                                      platform::db::Plan::Kept)
                .toString()
                .trimmed();
        // A title without an account of its own has no type here and so goes to the engine. The
        // service branch neither reads nor sets NovoBoletoGerado.
        if (tipo == QStringLiteral("PM") || tipo == QStringLiteral("PA")) {
            ExecutaServico(visualiza);
        } else if (NovoBoletoGerado) {
            // A slip already made from this form is only shown or printed again, without passing
            // option, date or justification; this is why a successful run locks the value option.
            m_motor->ImprimeBoletoGerado(SequencialTitulo, visualiza);
        } else {
            // The engine's result becomes the flag, so a false return makes the next click
            // generate again instead of reprinting.
            NovoBoletoGerado =
                m_motor->GerarBoleto(QStringLiteral("M"), visualiza ? QStringLiteral("V") : QStringLiteral("I"), opcao,
                                     dataBase, justificativa, true, true, false);
        }
    } catch (const RecusaInformada &r) {
        // This handler must stay ahead of the platform::Exception one: RecusaInformada derives
        // from it and would otherwise be caught there and shown as an error instead of an
        // information.
        TrataErro(r.message(), true, visualiza);
        return;
    } catch (const platform::Abort &) {
        // The engine has shown its refusal already.
        if (ImpressaoBoletoPelaTelaTituloReceber)
            FechaPelaTela(visualiza);
        // Returning here, as in the other handlers, skips the locking of the value option, so the
        // clerk can change it and try again. No inconsistency is added to the list on this way
        // out.
        return;
    } catch (const platform::Exception &e) {
        TrataErro(e.message(), false, visualiza);
        return;
    } catch (const std::exception &e) {
        TrataErro(QString::fromUtf8(e.what()), false, visualiza);
        return;
    }
    // 8.
    rdgValorDocumento->setEnabled(false);
    // In screen-driven mode success closes the form as well, which hands control back to the run.
    if (ImpressaoBoletoPelaTelaTituloReceber)
        FechaPelaTela(visualiza);
}

// Returns whether the run may go on, showing the reason itself when it may not. The
// short-justification message comes from the caller because printing and e-mailing word it
// differently.
bool TF_Titulo_Receber_Novo_Detalhe_Boleto::ConfereDataEJustificativa(const QString &curta)
{
    // A locked date means the opener has withdrawn these choices, so neither the date nor the
    // justification is demanded.
    if (edtDataBase->isReadOnly())
        return true;
    if (!edtDataBase->date().isValid()) {
        ui::messageDlg(kSemDataBase, ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    // The text is counted as typed, spaces included: 9 characters are refused and 10 pass.
    if (mmJustificativa->toPlainText().length() < 10) {
        ui::messageDlg(curta, ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    return true;
}

// A radio group with nothing selected reports a negative index; it counts as option 0, the
// original value, so the query and the engine never receive a negative option.
int TF_Titulo_Receber_Novo_Detalhe_Boleto::OpcaoValor() const
{
    return rdgValorDocumento->itemIndex() < 0 ? 0 : rdgValorDocumento->itemIndex();
}

// Opens the registration query from its saved text with the form's current choices. The result is
// empty for a settled title, because the statement takes open ones only, and ExecutaServico checks
// for that. An empty date does no harm with option 0, which does not use DATA_BASE.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::ReabreParametrosPlugBoleto()
{
    Q_ParametrosPlugBoleto->close();
    Q_ParametrosPlugBoleto->setSql(FSQLPlugBoleto);
    Q_ParametrosPlugBoleto->paramByName(QStringLiteral("TITULO_RECEBER")).setAsInteger(SequencialTitulo);
    Q_ParametrosPlugBoleto->paramByName(QStringLiteral("OPCAO_VALOR")).setAsInteger(OpcaoValor());
    Q_ParametrosPlugBoleto->paramByName(QStringLiteral("DATA_BASE")).setAsDate(edtDataBase->date());
    Q_ParametrosPlugBoleto->open();
}

// Takes bank and account from the current row of the given dataset, which must therefore be open
// and on a row. The account is the title's own or, failing that, the bank's default. A null bank
// matches nothing and leaves the observation empty.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::ReabreObsBanco(Query &obsBanco, const platform::db::Dataset &registro)
{
    obsBanco.close();
    obsBanco.paramByName(QStringLiteral("BANCO"))
        .setValue(registro.fieldByName(QStringLiteral("CODIGO_BANCO")).value());
    obsBanco.paramByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .setValue(registro.fieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).value());
    obsBanco.open();
}

// The service route: number, register, fetch and store the PDF, then open or print it. The order
// is binding, since each step reads what the one before wrote to the title. A raised failure ends
// the route and is reported by Executa, but what earlier steps have committed stays.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::ExecutaServico(bool visualiza)
{
    // 6.1 The title's registration data, its bank's observation and what the service is asked.
    ReabreParametrosPlugBoleto();
    if (Q_ParametrosPlugBoleto->isEmpty())
        throw platform::Exception(kSemTitulo);
    ReabreObsBanco(*Q_Obs_Banco, *Q_ParametrosPlugBoleto);
    // Closing and opening again is the point of this helper, as an open result would keep the old
    // integration id. It runs once before the registration and once after it.
    const auto reabreSolicitacao = [this] {
        Q_SolicitaPlugBoleto->close();
        Q_SolicitaPlugBoleto->paramByName(QStringLiteral("TITULO_RECEBER")).setAsInteger(SequencialTitulo);
        Q_SolicitaPlugBoleto->open();
    };
    reabreSolicitacao();
    // 6.2 A title without its number gets one first, committed before the service is called; a
    // number that could not be drawn stops here (the title is never sent without one).
    const platform::db::Field &numero = Q_ParametrosPlugBoleto->fieldByName(QStringLiteral("NUMERO_TITULO_BANCO"));
    // A lone "." counts as no number, just like null. The field reference belongs to the open
    // result, so it must not be used after the query is reopened below.
    if (numero.isNull() || numero.asString().trimmed() == QStringLiteral(".")) {
        for (Q_ParametrosPlugBoleto->first(); !Q_ParametrosPlugBoleto->eof(); Q_ParametrosPlugBoleto->next())
            nosso_numero::GeraNossoNumeroTitulo(
                BaseDados(),
                Q_ParametrosPlugBoleto->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asLargeInt());
        // The rows in hand still carry the missing number; without this reopening the registration
        // would be sent without the one just drawn.
        ReabreParametrosPlugBoleto();
    }
    // 6.3 to 6.5
    plug_boleto::EnviarBoletosPlugBoleto(*Q_ParametrosPlugBoleto, Q_Obs_Banco, nullptr);
    // Picks up the integration id the registration has just written; the consult below works only
    // on titles that have one.
    reabreSolicitacao();
    // This stores the PDF with the title, with the justification as typed, and must come before
    // the print call, which fetches its own file for opening or printing.
    plug_boleto::ConsultarBoletoPlugBoleto(*Q_SolicitaPlugBoleto, QStringLiteral("FINANCEIRO"),
                                           QStringLiteral("TITULOS_RECEBER"), mmJustificativa->toPlainText());
    // The empty folder selects the user's private temporary folder, and the returned path is not
    // needed here.
    plug_boleto::ImprimirBoletosPlugBoleto(
        *Q_SolicitaPlugBoleto, visualiza ? QStringLiteral("Open") : QStringLiteral("Print"), nullptr, QString());
    // 6.6
    if (TF_Titulo_Receber_Novo_Detalhe *e = Editor())
        e->ReabreBoletos();
}

// Reports a failure in the way the mode demands. In normal use it shows a dialog, with the second
// argument choosing only its icon, and the form stays open for another try. In screen-driven mode
// the message goes to the list under this title and the form closes, so that no dialog holds up
// the run.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::TrataErro(const QString &mensagem, bool informacao, bool visualiza)
{
    if (!ImpressaoBoletoPelaTelaTituloReceber) {
        ui::messageDlg(mensagem, informacao ? ui::MsgType::Information : ui::MsgType::Error, ui::mbOK);
        return;
    }
    if (TF_Titulo_Receber_Novo *l = Lista())
        l->InsereInconsistencia(SequencialTitulo, mensagem);
    FechaPelaTela(visualiza);
}

// Ends a screen-driven run. The engine's homologation divergence is copied to the editor first,
// while this form and its engine surely still exist.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::FechaPelaTela(bool visualiza)
{
    if (TF_Titulo_Receber_Novo_Detalhe *e = Editor())
        e->vErroHomologacao = m_motor->Boletos().VDivergenciaHomologacao;
    // Viewing closes the form directly, whereas printing leaves through the exit button and so
    // runs whatever its click does.
    if (visualiza)
        closeForm();
    else
        B_Sair->performClick();
}

// ---- e-mail --------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_EnviaClick(QObject *)
{
    // FormShow disables the button when the company does not mail slips; this stops a call that
    // reaches the handler by another way.
    if (!B_Envia->isEnabled())
        return;
    geracao_boleto::Motor &motor = m_motor->Boletos();
    // Without a slip from this form one must be made first, under the same input rules as
    // printing. Nothing is caught here, unlike in Executa, so an exception from the engine goes up
    // to the caller.
    if (!NovoBoletoGerado) {
        if (!ConfereDataEJustificativa(kJustificativaCurtaEnvio))
            return;
        // The slip made without its own e-mail: the one notification is queued below.
        motor.ImpressaoBoletoPelaTelaTituloReceber = ImpressaoBoletoPelaTelaTituloReceber;
        NovoBoletoGerado =
            m_motor->GerarBoleto(QStringLiteral("M"), QStringLiteral("N"), OpcaoValor(), edtDataBase->date(),
                                 mmJustificativa->toPlainText(), true, false, false);
        // With no slip there is nothing to notify about, so the flag stays false and the next
        // click starts over.
        if (!NovoBoletoGerado)
            return;
        if (!motor.GerarNotificacaoEnvioBoleto(SequencialTitulo, true))
            ui::messageDlg(kFalhaNotificacao, ui::MsgType::Error, ui::mbOK);
        else
            ui::messageDlg(kNotificacaoGerada, ui::MsgType::Information, ui::mbOK);
        return;
    }
    // The slip already exists, made by an earlier print, view or e-mail, so only the notification
    // is queued and the inputs are not checked again. Each further click asks for another
    // notification.
    if (motor.GerarNotificacaoEnvioBoleto(SequencialTitulo, true))
        ui::messageDlg(kNotificacaoGerada, ui::MsgType::Information, ui::mbOK);
    else
        ui::messageDlg(kNotificacaoSemEmail, ui::MsgType::Error, ui::mbOK);
}
