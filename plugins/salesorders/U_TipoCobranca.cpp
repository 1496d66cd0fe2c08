/*
 * Shows the collection types in a grid and owns the cached query through which they are added,
 * changed and deleted. Creating the window reads the rows; the new, change and delete buttons each
 * make a record window for one action and hand it that query. The insert and change statements are
 * built from one shared list of columns, so both save the same fields. A post goes through the
 * before-post handler, which fills the display texts, checks the row and stops a bad one with a
 * silent abort, using the global pointer to the open record window to focus the control to
 * correct.
 */
#include "U_TipoCobranca.h"

#include "U_EdicaoRegistro.h"
#include "U_TipoCobranca_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;

// A list created while this is null puts itself here, and only that list clears it again. The
// record window falls back on it when its owner is not a list, or when it has not been given a
// main table yet.
TF_Especie_Cobranca *F_Especie_Cobranca = nullptr;

namespace {

// The stored columns the save statements write, the key apart; the four amounts that are never
// stored null on a change.
const char *const kColunasGravadas[] = {"DESCRICAO",
                                        "TIPO",
                                        "COBRANCA_ELETRONICA",
                                        "SEQUENCIAL_ESPECIE_TITULO",
                                        "CODIGO_EMPENHO",
                                        "PERCENTUAL_MORA_DIARIA",
                                        "VALOR_MINIMO",
                                        "TAXA_ADICIONAL",
                                        "MULTA",
                                        "TIPO_IDENTIFICADOR_BOLETO",
                                        "COBRANCA_REGISTRADA",
                                        "IMPRESSAO_VENCIMENTO_FAT",
                                        "NAO_EMITE_BOLETO_FATURAMENTO",
                                        "FLOATING",
                                        "TIPO_INTEGRACAO_API",
                                        "ID_INTEGRACAO_API",
                                        "PREC_ACRESC_PRE_AUTORIZADO",
                                        "ID_AUTO_TEXTO_INTEGRACAO",
                                        "CONTA_CONTABIL_TITULO_CARTAO",
                                        "HISTORICO_CONTABIL_CARTAO",
                                        "MAXIMO_PARCELAS_CARTAO",
                                        "DESC_MEIO_PAGAMENTO_SEFAZ",
                                        "MEIO_PAGAMENTO_SEFAZ",
                                        "PERMITE_PADRAO",
                                        "VALIDA_MINIMO_PARCELAS",
                                        "VALOR_MINIMO_PARCELA"};
// Only the change statement wraps these in COALESCE; the insert statement binds them as they are
// and counts on the zeros that the after-insert handler puts in.
const char *const kNuncaNulos[] = {"PERCENTUAL_MORA_DIARIA", "VALOR_MINIMO", "TAXA_ADICIONAL", "MULTA"};

// The amounts shown with two decimals.
const char *const kValores[] = {"PERCENTUAL_MORA_DIARIA",     "VALOR_MINIMO",        "TAXA_ADICIONAL", "MULTA",
                                "PREC_ACRESC_PRE_AUTORIZADO", "VALOR_MINIMO_PARCELA"};

// An empty text counts as missing just like a null. A text of blanks only counts as filled,
// because nothing is trimmed here.
bool preenchido(const platform::db::Field &f)
{
    return !f.isNull() && !f.asString().isEmpty();
}

// Focuses a control of the record window, when one is open and has it.
void FocaControleDoDetalhe(const char *nome)
{
    // The search goes by object name, so the names passed by the before-post handler must match
    // those given to the controls in the record window's constructor. With no window open, a null
    // name or an unknown one, nothing is focused and the refusal goes on.
    if (nome && F_Especie_Cobranca_Detalhe)
        if (auto *w = F_Especie_Cobranca_Detalhe->findChild<QWidget *>(QString::fromLatin1(nome)))
            FocaControle(w);
}

} // namespace

// The select is wrapped in an outer one so that computed names such as descricao_tipo are plain
// columns that a sort or a filter can use. The lookups are left joins, so a collection type with
// no bank, commitment or API still appears. The company name of the card acquirer comes out under
// two aliases, and the record window binds the second.
QString TF_Especie_Cobranca::SqlEspecies()
{
    return QStringLiteral(R"SQL(SELECT * FROM (
SELECT ec.id_especie_cobranca,
       ec.descricao,
       ec.tipo,
       CASE ec.tipo WHEN 'CO' THEN 'Cobrança' WHEN 'CA' THEN 'Carteira' WHEN 'CH' THEN 'Cheque-Pré'
                    WHEN 'AV' THEN 'À Vista' ELSE 'Cartão' END AS descricao_tipo,
       ec.codigo_banco,
       b.nome AS nome_banco,
       ec.cobranca_eletronica,
       CASE ec.cobranca_eletronica WHEN 1 THEN 'Sim' WHEN 0 THEN 'Não' END AS descricao_cobranca_eletronica,
       ec.codigo_instrucao_cobranca,
       ic.descricao AS descricao_instrucao_cobranca,
       ec.sequencial_especie_titulo,
       et.descricao AS descricao_especie_titulo,
       ec.codigo_empenho,
       e.descricao AS descricao_empenho,
       ec.percentual_mora_diaria,
       ec.valor_minimo,
       ec.taxa_adicional,
       ec.codigo_carteira,
       ca.descricao AS descricao_carteira,
       ec.multa,
       ec.tipo_identificador_boleto,
       ec.cobranca_registrada,
       ec.participa_cota_faturamento,
       ec.impressao_vencimento_fat,
       ec.nao_emite_boleto_faturamento,
       ec.floating,
       ec.tipo_integracao_api,
       cc.razao_social AS descricao_tipo_integracao,
       cc.razao_social AS razao_social_credenciadora,
       substr(zorva.formata_cnpj(cc.cnpj), 1, 18) AS cnpj_credenciadora,
       ec.id_integracao_api,
       ia.nome AS nome_integracao_api,
       ec.prec_acresc_pre_autorizado,
       ec.id_auto_texto_integracao,
       att.nome AS nome_auto_texto_integracao,
       ec.conta_contabil_titulo_cartao,
       cct.conta AS codigo_conta_contabil_cartao,
       cct.descricao AS descricao_conta_cartao,
       ec.historico_contabil_cartao,
       h.codigo_historico AS codigo_historico_cartao,
       h.descricao AS descricao_historico_cartao,
       ec.maximo_parcelas_cartao,
       ec.desc_meio_pagamento_sefaz,
       ec.meio_pagamento_sefaz,
       ec.permite_padrao,
       ec.valida_minimo_parcelas,
       ec.valor_minimo_parcela
  FROM zorva_fin.especie_cobranca ec
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = ec.codigo_banco
  LEFT JOIN zorva_fin.instrucao_cobranca ic ON ic.codigo_instrucao_cobranca = ec.codigo_instrucao_cobranca
  LEFT JOIN zorva_fin.especie_titulo et ON et.sequencial_especie_titulo = ec.sequencial_especie_titulo
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = ec.codigo_empenho
  LEFT JOIN zorva_fin.carteira ca ON ca.codigo_carteira = ec.codigo_carteira
  LEFT JOIN zorva_fin.credenciadora_cartao cc ON cc.id_credenciadora_cartao = ec.tipo_integracao_api
  LEFT JOIN zorva_mat.integracao_api ia ON ia.id_integracao_api = ec.id_integracao_api
  LEFT JOIN zorva.auto_texto att ON att.id_auto_texto = ec.id_auto_texto_integracao
  LEFT JOIN zorva_fis.conta_contabil cct ON cct.codigo_conta_contabil = ec.conta_contabil_titulo_cartao
  LEFT JOIN zorva_fis.historico h ON h.id_historico = ec.historico_contabil_cartao
) T)SQL");
}

// The order of the list sets the order of columns and parameters in both save statements. A column
// added to the table is saved only once it is named there, and it must also be selected by
// SqlEspecies, because each parameter bears a field's name.
QStringList TF_Especie_Cobranca::ColunasGravadas()
{
    QStringList out;
    for (const char *c : kColunasGravadas)
        out << QString::fromLatin1(c);
    return out;
}

// Column names and parameters are gathered side by side in one loop, so the nth value always
// belongs to the nth column. The key goes first because ColunasGravadas leaves it out.
QString TF_Especie_Cobranca::SqlInsere()
{
    QStringList colunas{QStringLiteral("ID_ESPECIE_COBRANCA")}, valores{QStringLiteral(":ID_ESPECIE_COBRANCA")};
    for (const QString &c : ColunasGravadas()) {
        colunas << c;
        // DESCRICAO, for example, gives the column DESCRICAO and the value :DESCRICAO.
        valores << u':' + c;
    }
    return QStringLiteral("INSERT INTO /*PRG# 4390*/ zorva_fin.especie_cobranca\n  (") +
           colunas.join(QStringLiteral(",\n   ")) + QStringLiteral(")\nVALUES\n  (") +
           valores.join(QStringLiteral(",\n   ")) + u')';
}

// Builds one assignment per saved column. The key is not assigned: it only picks the row in the
// WHERE clause, under its OLD_ name.
QString TF_Especie_Cobranca::SqlAltera()
{
    QStringList atribuicoes;
    for (const QString &c : ColunasGravadas()) {
        const bool nuncaNulo = std::any_of(std::begin(kNuncaNulos), std::end(kNuncaNulos),
                                           [&c](const char *n) { return c == QLatin1String(n); });
        // MULTA becomes "MULTA = COALESCE(:MULTA, 0)", so an amount the user blanks out is stored
        // as 0, while DESCRICAO becomes "DESCRICAO = :DESCRICAO" and may be stored null.
        atribuicoes << c + QStringLiteral(" = ") + (nuncaNulo ? QStringLiteral("COALESCE(:%1, 0)").arg(c) : u':' + c);
    }
    return QStringLiteral("UPDATE /*PRG# 4390*/ zorva_fin.especie_cobranca\n   SET ") +
           atribuicoes.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n WHERE id_especie_cobranca = :OLD_ID_ESPECIE_COBRANCA");
}

QString TF_Especie_Cobranca::SqlExclui()
{
    return QStringLiteral("DELETE /*PRG# 4390*/ FROM zorva_fin.especie_cobranca\n"
                          " WHERE id_especie_cobranca = :OLD_ID_ESPECIE_COBRANCA");
}

// Counts the active commitments with this code whose number is also an account without child
// accounts. Being a bare count it returns one row even when nothing matches, so the caller tests
// for 0 and not for an empty result.
QString TF_Especie_Cobranca::SqlContaContabilUnificada()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 4390*/ count(*) AS quantidade
  FROM zorva_ger.empenho e
  JOIN zorva_fis.conta_contabil cc ON e.codigo_empenho = cc.conta
 WHERE e.ativo = 1
   AND e.codigo_empenho = :CODIGO_EMPENHO
   AND zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0)SQL");
}

TF_Especie_Cobranca::TF_Especie_Cobranca(QWidget *AOwner) : TF_EntryGrid2(AOwner, QStringLiteral("F_Especie_Cobranca"))
{
    setCaption(QStringLiteral("Espécie Cobrança"));
    // A second list opened while the first one lives leaves the pointer with the first.
    if (!F_Especie_Cobranca)
        F_Especie_Cobranca = this;

    Q_Especie_Cobranca = new Query(this);
    Q_Especie_Cobranca->setObjectName(QStringLiteral("Q_Especie_Cobranca"));
    Q_Especie_Cobranca->setSql(SqlEspecies());
    // With cached updates a post stays in memory until the updates are applied; the three
    // statements of the update object are what then writes it.
    Q_Especie_Cobranca->setCachedUpdates(true);
    Upd_Especie_Cobranca = new platform::db::UpdateSQL(this);
    Upd_Especie_Cobranca->setObjectName(QStringLiteral("Upd_Especie_Cobranca"));
    Upd_Especie_Cobranca->insertSql = QStringList{SqlInsere()};
    Upd_Especie_Cobranca->modifySql = QStringList{SqlAltera()};
    Upd_Especie_Cobranca->deleteSql = QStringList{SqlExclui()};
    Q_Especie_Cobranca->setUpdateObject(Upd_Especie_Cobranca);
    DS_Especie_Cobranca = new platform::db::DataSource(this);
    DS_Especie_Cobranca->setObjectName(QStringLiteral("DS_Especie_Cobranca"));
    DS_Especie_Cobranca->setDataSet(Q_Especie_Cobranca);

    using namespace platform::ui::layout;
    Column{noMargins(), grow(make(DBGrid1, "DBGrid1", dataSource(DS_Especie_Cobranca), readOnly()))}.attachTo(
        ClientArea);
    // Local table of field, title and width. The fields are the aliases of SqlEspecies, so
    // renaming one there means renaming it here.
    struct Coluna {
        const char *campo, *titulo;
        int largura;
    };
    for (const Coluna &c : {Coluna{"id_especie_cobranca", "Código", 60}, Coluna{"descricao", "Descrição", 341},
                            Coluna{"descricao_tipo", "Tipo", 94}, Coluna{"codigo_banco", "Banco", 60},
                            Coluna{"descricao_cobranca_eletronica", "Cobr. Eletrônica", 102}}) {
        // the column's name as the server gives it: the title-click sort orders by it
        DBGridColumn *col = DBGrid1->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        col->titleAlignment = Qt::AlignCenter;
    }
    // The base window works on whichever grid this points to; B_PrintClick sets it again before
    // printing.
    Grid = DBGrid1;
    B_Print->setEnabled(true);
    defineTamanhoCliente(760, 420);

    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    DBGrid1->onDblClick = [this](QObject *s) { DBGrid1DblClick(s); };
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { OnCliqueTitulo(c); };
    // These handlers sit on the query and not on a window, so the defaults and the checks also
    // apply when the record window inserts or posts.
    Q_Especie_Cobranca->afterInsert = [this](Dataset &ds) { Q_Especie_CobrancaAfterInsert(ds); };
    Q_Especie_Cobranca->beforePost = [this](Dataset &ds) { Q_Especie_CobrancaBeforePost(ds); };
    Q_Especie_Cobranca->afterOpen = [this](Dataset &ds) { Q_Especie_CobrancaAfterOpen(ds); };
}

// The query and the grid are child objects, destroyed by the base classes after this body has run.
// Their handlers capture this object, so they are detached first; otherwise an event raised during
// that teardown would call into a list that is already gone.
TF_Especie_Cobranca::~TF_Especie_Cobranca()
{
    Q_Especie_Cobranca->afterInsert = nullptr;
    Q_Especie_Cobranca->beforePost = nullptr;
    Q_Especie_Cobranca->afterOpen = nullptr;
    DBGrid1->onDblClick = nullptr;
    DBGrid1->onTitleClick = nullptr;
    if (F_Especie_Cobranca == this)
        F_Especie_Cobranca = nullptr;
}

// The base class prepares the window first; then the query becomes the main table. Closing before
// opening forces a fresh read even if the query was already open.
void TF_Especie_Cobranca::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Especie_Cobranca;
    Q_Especie_Cobranca->close();
    Q_Especie_Cobranca->open();
}

// The window lives for the length of one action. The action gets it by reference and must not keep
// it, since it is deleted on return.
template <class Acao>
void TF_Especie_Cobranca::ComDetalhe(Acao acao)
{
    TF_Especie_Cobranca_Detalhe *d = ui::create<TF_Especie_Cobranca_Detalhe>(this);
    // Published before the action runs, because the before-post handler finds the control to focus
    // through this pointer.
    F_Especie_Cobranca_Detalhe = d;
    // The guard also runs when the action raises, for instance on the abort of a refused row. It
    // clears the pointer before deleting the window, and only if the pointer still names this
    // window.
    auto libera = qScopeGuard([d] {
        if (F_Especie_Cobranca_Detalhe == d)
            F_Especie_Cobranca_Detalhe = nullptr;
        delete d;
    });
    acao(*d);
}

// The record window receives the list's own query, so the new row appears in the grid without
// being copied over.
void TF_Especie_Cobranca::B_NovoClick(QObject *)
{
    ComDetalhe([this](TF_Especie_Cobranca_Detalhe &d) { d.NovoRegistro(*Q_Especie_Cobranca); });
}

void TF_Especie_Cobranca::B_AlteraClick(QObject *Sender)
{
    // The base handler goes first; if it raises, no record window is made.
    TF_EntryGrid2::B_AlteraClick(Sender);
    ComDetalhe([this](TF_Especie_Cobranca_Detalhe &d) { d.AlteraRegistro(*Q_Especie_Cobranca); });
}

void TF_Especie_Cobranca::B_ExcluiClick(QObject *Sender)
{
    // As for a change, the base handler may stop the action by raising before the record window
    // exists.
    TF_EntryGrid2::B_ExcluiClick(Sender);
    ComDetalhe([this](TF_Especie_Cobranca_Detalhe &d) { d.ExcluiRegistro(*Q_Especie_Cobranca); });
}

void TF_Especie_Cobranca::B_PrintClick(QObject *Sender)
{
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick(Sender);
}

void TF_Especie_Cobranca::DBGrid1DblClick(QObject *)
{
    // Goes through the button instead of calling the handler, so a double click follows the same
    // path as a press of the change button.
    B_Altera->performClick();
}

// Sets only how the amounts are shown: 2.5 reads 2.50 while the field keeps its value. It runs
// after each opening, when the fields exist.
void TF_Especie_Cobranca::Q_Especie_CobrancaAfterOpen(Dataset &DataSet)
{
    for (const char *c : kValores)
        DataSet.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("0.00"));
}

// Gives a new collection type its key and starting values before the record window shows it. Type
// CO and payment means 15 belong together: 15 is also what the record window proposes for CO, so
// changing one default means changing the other.
void TF_Especie_Cobranca::Q_Especie_CobrancaAfterInsert(Dataset &DataSet)
{
    auto campo = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    // The key is taken at insert and not at save, so rows that refer to this collection type can
    // already use it.
    campo("ID_ESPECIE_COBRANCA").setValue(ProximoSequencial(QStringLiteral("zorva_fin.sq_especie_cobranca")));
    campo("TIPO").setValue(QStringLiteral("CO"));
    for (const char *c : {"COBRANCA_ELETRONICA", "PERCENTUAL_MORA_DIARIA", "VALOR_MINIMO", "TAXA_ADICIONAL", "MULTA"})
        campo(c).setValue(0);
    campo("TIPO_IDENTIFICADOR_BOLETO").setValue(4);
    campo("COBRANCA_REGISTRADA").setValue(1);
    campo("IMPRESSAO_VENCIMENTO_FAT").setValue(QStringLiteral("O"));
    campo("NAO_EMITE_BOLETO_FATURAMENTO").setValue(0);
    campo("FLOATING").setValue(0);
    campo("MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("15"));
    campo("PERMITE_PADRAO").setValue(1);
    campo("VALIDA_MINIMO_PARCELAS").setValue(0);
    campo("VALOR_MINIMO_PARCELA").setValue(0);
}

// The steps run in order and the first failure ends the post, so the user sees one message at a
// time. Values set by earlier steps stay in the row when a later step refuses it.
void TF_Especie_Cobranca::Q_Especie_CobrancaBeforePost(Dataset &DataSet)
{
    auto campo = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    // A refusal: the box, the record window's control to correct, then the silent abort.
    auto recusa = [](const char *texto, ui::MsgType tipo, const char *controle) {
        // The order matters: the message closes first, then the control takes the focus, and the
        // abort comes last because nothing after it runs.
        ui::messageDlg(QString::fromUtf8(texto), tipo, ui::mbOK);
        FocaControleDoDetalhe(controle);
        throw platform::Abort();
    };

    // 1, 2: the list's texts
    const QString tipo = campo("TIPO").asString();
    // The two description fields are not among the saved columns. They are filled here so that the
    // grid shows the right text for the posted row without reading the list again.
    campo("DESCRICAO_TIPO")
        .setValue(tipo == QLatin1String("CO")   ? QStringLiteral("Cobrança")
                  : tipo == QLatin1String("CA") ? QStringLiteral("Carteira")
                  : tipo == QLatin1String("CH") ? QStringLiteral("Cheque-Pré")
                  : tipo == QLatin1String("CT") ? QStringLiteral("Cartão")
                                                : QStringLiteral("À Vista"));
    campo("DESCRICAO_COBRANCA_ELETRONICA")
        .setValue(campo("COBRANCA_ELETRONICA").asInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"));

    // 3: SEFAZ payment means
    VerificaDescricaoMeioPagamento(campo("MEIO_PAGAMENTO_SEFAZ").asString(), campo("DESC_MEIO_PAGAMENTO_SEFAZ"));

    // 4: under the unified chart, the commitment is a leaf account's number
    if (LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt() == 1 && preenchido(campo("CODIGO_EMPENHO"))) {
        // The query lives only inside this block. No control is named in its refusal, so the focus
        // stays where it was.
        Query q(this);
        q.setSql(SqlContaContabilUnificada());
        q.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(campo("CODIGO_EMPENHO").value());
        q.open();
        if (q.fieldByName(QStringLiteral("quantidade")).asInteger() == 0)
            recusa("Conta Contábil inválida! É necessário configurá-la no cadastro de Plano de Contas! ",
                   ui::MsgType::Error, nullptr);
    }

    // 5: card types
    if (tipo == QLatin1String("CT")) {
        // Presence is checked before the lookup, so an empty code gets its own message instead of
        // the one for a code not found.
        if (!preenchido(campo("TIPO_INTEGRACAO_API")))
            recusa("Para Espécie de Cobrança \"Cartão\", é obrigatório informar o Tipo API!", ui::MsgType::Error,
                   "edtTipoAPI");
        if (!preenchido(campo("ID_INTEGRACAO_API")))
            recusa("Para Espécie de Cobrança \"Cartão\", é obrigatório informar a API!", ui::MsgType::Error, "edtAPI");
        // This refusal does not use the common helper because it also has to clear the stale API
        // name before it aborts.
        if (BuscaValor(QStringLiteral("ZORVA_MAT.INTEGRACAO_API"), QStringLiteral("NOME"),
                       QStringLiteral("ID_INTEGRACAO_API"), campo("ID_INTEGRACAO_API").value())
                .isNull()) {
            ui::messageDlg(QStringLiteral("API não localizada. Por favor verifique."), ui::MsgType::Warning, ui::mbOK);
            FocaControleDoDetalhe("edtAPI");
            campo("NOME_INTEGRACAO_API").clear();
            throw platform::Abort();
        }
        if (!preenchido(campo("PREC_ACRESC_PRE_AUTORIZADO")))
            recusa("Para Espécie de Cobrança \"Cartão\", é obrigatório informar o Acréscimo Pré-Autorização!",
                   ui::MsgType::Error, "edtAcrescimoPreAutorizacao");
        // Zero is accepted here and only negatives are refused: 0 passes, -0.01 does not.
        // Product-line exceptions are stricter and need more than zero.
        if (campo("PREC_ACRESC_PRE_AUTORIZADO").asCurrency() < platform::Currency())
            recusa("Para Espécie de Cobrança \"Cartão\", é obrigatório informar o Acréscimo Pré-Autorização maior "
                   "ou igual a zero!",
                   ui::MsgType::Error, "edtAcrescimoPreAutorizacao");
        if (!preenchido(campo("ID_AUTO_TEXTO_INTEGRACAO")))
            recusa("Para Espécie de Cobrança \"Cartão\", é obrigatório informar o Auto Texto E-mail Notificação!",
                   ui::MsgType::Error, "edtAutoTextoEmailNotificacao");
        // The extra condition is the same one that the record window's lookup and exit check use.
        // If it changes in one place, a text that can be chosen there would be refused here, or
        // the reverse.
        if (BuscaValor(QStringLiteral("ZORVA.AUTO_TEXTO"), QStringLiteral("NOME"), QStringLiteral("ID_AUTO_TEXTO"),
                       campo("ID_AUTO_TEXTO_INTEGRACAO").value(), QStringLiteral("ID_PROCESSO_NOTIFICACAO = 1"))
                .isNull()) {
            ui::messageDlg(QStringLiteral("Auto Texto não localizado. Por favor verifique."), ui::MsgType::Warning,
                           ui::mbOK);
            FocaControleDoDetalhe("edtAutoTextoEmailNotificacao");
            campo("NOME_AUTO_TEXTO_INTEGRACAO").clear();
            throw platform::Abort();
        }
        if (!preenchido(campo("CODIGO_HISTORICO_CARTAO")))
            recusa("Para Espécie de Cobrança \"Cartão\", é obrigatório informar o Histórico !", ui::MsgType::Error,
                   "edtHistoricoTituloCartao");
        // The user types the history's code but the row stores its id. The lookup translates one
        // into the other and proves at the same time that the code exists.
        const QVariant historico =
            BuscaValor(QStringLiteral("ZORVA_FIS.HISTORICO"), QStringLiteral("ID_HISTORICO"),
                       QStringLiteral("CODIGO_HISTORICO"), campo("CODIGO_HISTORICO_CARTAO").value());
        if (historico.isNull())
            recusa("Histórico não localizado. Por favor verifique.", ui::MsgType::Error, "edtHistoricoTituloCartao");
        // HISTORICO_CONTABIL_CARTAO is the saved column; the code shown in the window is not
        // saved.
        campo("HISTORICO_CONTABIL_CARTAO").setValue(historico);
        // A missing number counts as 0 and so fails the range test below: 1 and 12 pass, while
        // null, 0 and 13 are refused.
        const int parcelas = campo("MAXIMO_PARCELAS_CARTAO").isNull() ? 0 : campo("MAXIMO_PARCELAS_CARTAO").asInteger();
        if (parcelas < 1 || parcelas > 12)
            recusa("Número máximo de parcelas inválido. Informe um número entre 1 e 12.", ui::MsgType::Error,
                   "edtMaximoParcelas");
    }

    // 6: minimum instalment
    if (campo("VALIDA_MINIMO_PARCELAS").asInteger() == 1 &&
        (!preenchido(campo("VALOR_MINIMO_PARCELA")) ||
         campo("VALOR_MINIMO_PARCELA").asCurrency() <= platform::Currency()))
        recusa("O campo \"Valida Valor Mínimo das parcelas\" foi marcado, e não foi informado o Valor.",
               ui::MsgType::Error, "edtValorMinimoParcela");
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlEspecies", &TF_Especie_Cobranca::SqlEspecies}, {"SqlInsere", &TF_Especie_Cobranca::SqlInsere},
               {"SqlAltera", &TF_Especie_Cobranca::SqlAltera}, {"SqlExclui", &TF_Especie_Cobranca::SqlExclui},
               {"SqlContaContabilUnificada", &TF_Especie_Cobranca::SqlContaContabilUnificada});
