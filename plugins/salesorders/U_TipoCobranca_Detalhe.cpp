/*
 * Edits one collection type on the query owned by the list window, with its accounts per company
 * and its product-line exceptions in two queries of its own. Showing the window reads the row,
 * enables the controls that its type allows and loads the lists; from then on the type drives
 * which fields are open. A code field is filled by typing or by a search, and both ways end in the
 * same exit routine, which fetches the name and refuses bad codes. Account rows are written to the
 * database as soon as they are complete, so the collection type itself is saved before one is
 * added or deleted.
 */
#include "U_TipoCobranca_Detalhe.h"

#include "C_PesquisaGlobal.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_PesquisaBase.h"
#include "U_TipoCobranca.h"
#include "U_TipoCobranca_Excecao.h"
#include "U_TipoCobranca_Excecao_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBSpinEdit.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DataSource;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
using namespace platform::ui::layout;

// Set by the list window for the length of one action. The list's before-post checks use it to
// find the control to focus.
TF_Especie_Cobranca_Detalhe *F_Especie_Cobranca_Detalhe = nullptr;

namespace {

// Null and empty text both count as missing.
bool preenchido(const Field &f)
{
    return !f.isNull() && !f.asString().isEmpty();
}

// The SEFAZ payment means a collection type proposes: none "99", and per type.
QString MeioPagamentoDoTipo(const QString &tipo, const QString &atual)
{
    if (tipo.isEmpty())
        return QStringLiteral("99");
    if (tipo == QLatin1String("CO"))
        return QStringLiteral("15");
    if (tipo == QLatin1String("CA"))
        return QStringLiteral("05");
    if (tipo == QLatin1String("CH"))
        return QStringLiteral("02");
    if (tipo == QLatin1String("AV"))
        return QStringLiteral("01");
    if (tipo == QLatin1String("CT"))
        return QStringLiteral("03");
    // A type outside the known codes leaves the selector on the code it already shows.
    return atual;
}

// A whole number typed into a cell; false when the text is anything else.
bool inteiroDigitado(const QVariant &valor, qint64 &numero)
{
    // Works on the value's text, so a number and a typed string are treated alike, and blanks
    // around it are dropped: " 12 " gives 12.
    const QString t = platform::db::variantToText(valor).trimmed();
    if (t.isEmpty()) {
        // An emptied cell is accepted and reads as 0. DigitadoNaCelula looks at the text again to
        // tell it from a typed 0.
        numero = 0;
        return true;
    }
    bool ok = false;
    // The conversion fails on letters, on a decimal separator and on numbers beyond 64 bits, so
    // "12a" and "1,5" are both refused.
    numero = t.toLongLong(&ok);
    return ok;
}

// The refusal of a cell that takes whole numbers only.
QString naoNumerico(const QVariant &valor)
{
    return QStringLiteral("'%1' não é um valor numérico válido").arg(platform::db::variantToText(valor).trimmed());
}

} // namespace

namespace {
// The update statements of the accounts and product-line grids.
constexpr platform::TextConstant kModificaContaTitulo =
    u"UPDATE zorva_fin.especie_cobranca_ct_cartao\n"
    u"   SET id_especie_cobranca_ct_cartao = :ID_ESPECIE_COBRANCA_CT_CARTAO,\n"
    u"       id_especie_cobranca = :ID_ESPECIE_COBRANCA,\n       codigo_empresa = :CODIGO_EMPRESA,\n"
    u"       codigo_conta_contabil = :CODIGO_CONTA_CONTABIL\n"
    u" WHERE id_especie_cobranca_ct_cartao = :ID_ESPECIE_COBRANCA_CT_CARTAO";
// Company name, account number and account description come from joins in the select and are not
// written; the row stores only the two codes and its keys.
constexpr platform::TextConstant kInsereContaTitulo =
    u"INSERT INTO zorva_fin.especie_cobranca_ct_cartao\n"
    u"  (id_especie_cobranca_ct_cartao, id_especie_cobranca, codigo_empresa, codigo_conta_contabil)\n"
    u"VALUES (:ID_ESPECIE_COBRANCA_CT_CARTAO, :ID_ESPECIE_COBRANCA, :CODIGO_EMPRESA, :CODIGO_CONTA_CONTABIL)";
// Deletes by the key under its OLD_ name, one row at a time.
constexpr platform::TextConstant kExcluiContaTitulo =
    u"DELETE FROM zorva_fin.especie_cobranca_ct_cartao\n"
    u" WHERE id_especie_cobranca_ct_cartao = :OLD_ID_ESPECIE_COBRANCA_CT_CARTAO";
// The row stores the product line's internal sequence, not the code the user types. The
// before-post handler of the exceptions turns one into the other.
constexpr platform::TextConstant kModificaExcecaoLinha =
    u"UPDATE zorva_fin.especie_cobranca_linha\n"
    u"   SET id_especie_cobranca = :ID_ESPECIE_COBRANCA,\n       sequencial_linha = :SEQUENCIAL_LINHA,\n"
    u"       perc_acresc_pre_autorizado = :PERC_ACRESC_PRE_AUTORIZADO\n"
    u" WHERE id_especie_cobranca_linha = :OLD_ID_ESPECIE_COBRANCA_LINHA";
// The key comes from the sequence drawn in the after-insert handler, so the statement does not
// generate one.
constexpr platform::TextConstant kInsereExcecaoLinha =
    u"INSERT INTO zorva_fin.especie_cobranca_linha\n"
    u"  (id_especie_cobranca_linha, id_especie_cobranca, sequencial_linha, perc_acresc_pre_autorizado)\n"
    u"VALUES (:ID_ESPECIE_COBRANCA_LINHA, :ID_ESPECIE_COBRANCA, :SEQUENCIAL_LINHA, :PERC_ACRESC_PRE_AUTORIZADO)";
constexpr platform::TextConstant kExcluiExcecaoLinha =
    u"DELETE FROM zorva_fin.especie_cobranca_linha\n"
    u" WHERE id_especie_cobranca_linha = :OLD_ID_ESPECIE_COBRANCA_LINHA";
// The lookups of the accounts grid.
constexpr platform::TextConstant kPesquisaEmpresa =
    uR"SQL(SELECT e.codigo_empresa "Codigo Empresa", e.razao_social "Razão Social"
  FROM zorva_fis.empresa e
 WHERE NOT EXISTS (SELECT 1 FROM zorva_fis.filial f
                    WHERE f.codigo_empresa_filial = e.codigo_empresa
                      AND f.codigo_empresa <> e.codigo_empresa)
   AND EXISTS (SELECT 1 FROM zorva_fis.conta_contabil cc WHERE cc.codigo_empresa = e.codigo_empresa)
 ORDER BY e.codigo_empresa)SQL";
// The account number stands first because the cell lookup takes column 1. The key in column 4 is
// only shown; ValidaContaContabil finds it again from the number.
constexpr platform::TextConstant kPesquisaContaContabil =
    uR"SQL(SELECT cc.conta "Conta", cc.classificacao "Classificação", cc.descricao "Descrição",
       cc.codigo_conta_contabil "Código Conta Contábil"
  FROM zorva_fis.conta_contabil cc
 WHERE cc.codigo_empresa = :CODIGO_EMPRESA
   AND cc.ativa = 1
   AND zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0
   AND NOT EXISTS (SELECT 1 FROM zorva_fin.especie_cobranca_ct_cartao ct
                    WHERE ct.id_especie_cobranca = :ID_ESPECIE_COBRANCA
                      AND ct.codigo_empresa = cc.codigo_empresa
                      AND ct.codigo_conta_contabil = cc.codigo_conta_contabil)
 ORDER BY cc.classificacao)SQL";
} // namespace

// ---- statements -------------------------------------------------------------------------------

QString TF_Especie_Cobranca_Detalhe::SqlFloating()
{
    // A fixed list, not a table: the number of days is stored and the text is shown, so 2 reads
    // D+2.
    return QStringLiteral("SELECT 0 AS codigo, 'D+0' AS descricao UNION ALL SELECT 1, 'D+1' UNION ALL "
                          "SELECT 2, 'D+2' UNION ALL SELECT 3, 'D+3'");
}

QString TF_Especie_Cobranca_Detalhe::SqlListaModPgto()
{
    // The code is put in front of the text in the list, as in "15 - " followed by the description.
    // The code alone is the key that the row stores.
    return QStringLiteral("SELECT codigo, codigo || ' - ' || descricao AS descricao\n"
                          "  FROM zorva_fin.v_meio_pagamento_nfe\n ORDER BY codigo");
}

QString TF_Especie_Cobranca_Detalhe::SqlContaContabilTitulo()
{
    // Left joins keep an account row visible even if its company or account is no longer found.
    // Exactly one collection type is read: a null parameter matches nothing and gives an empty
    // grid.
    return QStringLiteral(R"SQL(SELECT ct.id_especie_cobranca_ct_cartao,
       ct.id_especie_cobranca,
       ct.codigo_empresa,
       e.razao_social,
       ct.codigo_conta_contabil,
       cc.conta,
       cc.descricao
  FROM zorva_fin.especie_cobranca_ct_cartao ct
  LEFT JOIN zorva_fis.empresa e ON e.codigo_empresa = ct.codigo_empresa
  LEFT JOIN zorva_fis.conta_contabil cc ON cc.codigo_conta_contabil = ct.codigo_conta_contabil
 WHERE ct.id_especie_cobranca = :ID_ESPECIE_COBRANCA
 ORDER BY ct.codigo_empresa)SQL");
}

QString TF_Especie_Cobranca_Detalhe::SqlEspecieExcecaoLinha()
{
    // With a key of 7 only the rows of type 7 are read. With a null or 0 key the CASE compares the
    // column with itself, so the exceptions of all collection types come back, unlike the accounts
    // query, which would come back empty.
    return QStringLiteral(R"SQL(SELECT ecl.id_especie_cobranca_linha,
       ecl.id_especie_cobranca,
       ecl.sequencial_linha,
       ecl.perc_acresc_pre_autorizado,
       l.codigo_linha,
       l.descricao AS descricao_linha
  FROM zorva_fin.especie_cobranca_linha ecl
  JOIN zorva_ven.linha l ON l.sequencial_linha = ecl.sequencial_linha
 WHERE ecl.id_especie_cobranca = CASE coalesce(:ID_ESPECIE_COBRANCA, 0)
                                   WHEN 0 THEN ecl.id_especie_cobranca ELSE :ID_ESPECIE_COBRANCA END
 ORDER BY l.codigo_linha)SQL");
}

QString TF_Especie_Cobranca_Detalhe::SqlPesquisaEspecie()
{
    // The description comes first and the code second, so the caller asks for column 2. Swapping
    // the columns would put the description into the code field.
    return QStringLiteral("SELECT /*PRG# 4391*/ descricao \"Descrição\", sequencial_especie_titulo \"Código\"\n"
                          "  FROM zorva_fin.especie_titulo");
}

// Offers active commitments that are enabled for finance. The code is column 2 here as well.
QString TF_Especie_Cobranca_Detalhe::SqlPesquisaEmpenho(bool planoUnificado)
{
    QString sql = QStringLiteral(R"SQL(SELECT DISTINCT /*PRG# 4391*/ e.descricao "Descrição", e.codigo_empenho "Código"
  FROM zorva_ger.empenho e
 WHERE e.ativo = 1
   AND e.tipo_empenho_financeiro = 1)SQL");
    // Under the unified chart the commitment must also be the number of an account without
    // children, which is the rule the list's before-post handler applies. EXISTS adds no rows when
    // several companies have the same account number.
    if (planoUnificado)
        sql += QStringLiteral(R"SQL(
   AND EXISTS (SELECT 1 FROM zorva_fis.conta_contabil cc
                WHERE cc.conta = e.codigo_empenho
                  AND zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0))SQL");
    return sql;
}

QString TF_Especie_Cobranca_Detalhe::SqlPesquisaTipoAPI()
{
    // The code is column 1, which is the column its button asks for.
    return QStringLiteral(R"SQL(SELECT id_credenciadora_cartao "Código",
       razao_social "Razão Social",
       substr(zorva.formata_cnpj(cnpj), 1, 18) "CNPJ"
  FROM zorva_fin.credenciadora_cartao
 ORDER BY id_credenciadora_cartao)SQL");
}

QString TF_Especie_Cobranca_Detalhe::SqlPesquisaAPI()
{
    return QStringLiteral("SELECT id_integracao_api \"Código\", nome \"Descrição\"\n"
                          "  FROM zorva_mat.integracao_api\n ORDER BY nome");
}

QString TF_Especie_Cobranca_Detalhe::SqlPesquisaAutoTexto()
{
    // The process condition must stay equal to the one in the exit check and in the list's
    // before-post handler; otherwise the search could offer a text that the checks then refuse.
    return QStringLiteral("SELECT id_auto_texto \"Código\", nome \"Nome\"\n  FROM zorva.auto_texto\n"
                          " WHERE id_processo_notificacao = 1\n ORDER BY nome");
}

QString TF_Especie_Cobranca_Detalhe::SqlPesquisaHistorico()
{
    // Returns the history's code, not its id. The id is looked up when the collection type is
    // posted.
    return QStringLiteral("SELECT codigo_historico \"Código\", descricao \"Descrição\", tipo \"Tipo\"\n"
                          "  FROM zorva_fis.historico");
}

QString TF_Especie_Cobranca_Detalhe::SqlCredenciadora()
{
    // The parameter is named "1", and the caller binds it under that name.
    return QStringLiteral("SELECT razao_social, substr(zorva.formata_cnpj(cnpj), 1, 18) AS cnpj\n"
                          "  FROM zorva_fin.credenciadora_cartao\n WHERE id_credenciadora_cartao = :1");
}

QString TF_Especie_Cobranca_Detalhe::SqlEmpenhoUnificado()
{
    // No row means there is no account without children under this number. The two flags let the
    // caller give a separate message for an inactive commitment and for one not enabled for
    // finance.
    return QStringLiteral(R"SQL(SELECT /*PRG# 4391*/ e.ativo, e.tipo_empenho_financeiro
  FROM zorva_ger.empenho e
  JOIN zorva_fis.conta_contabil cc ON cc.conta = e.codigo_empenho
 WHERE e.codigo_empenho = :CODIGO_EMPENHO
   AND zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0)SQL");
}

QString TF_Especie_Cobranca_Detalhe::SqlLinhaProduto()
{
    // Turns the typed product-line code into the sequence that is stored.
    return QStringLiteral("SELECT /*PRG# 4390*/ sequencial_linha\n  FROM zorva_ven.linha\n"
                          " WHERE codigo_linha = :CODIGO_LINHA");
}

QString TF_Especie_Cobranca_Detalhe::SqlLinhaRepetida()
{
    // The row's own key is left out, so changing the percentage of an existing exception does not
    // count it as its own duplicate. The key must not be null, or the comparison would match
    // nothing; it is drawn at insert for that reason too.
    return QStringLiteral(R"SQL(SELECT count(*) AS quantidade
  FROM zorva_fin.especie_cobranca_linha
 WHERE sequencial_linha = :SEQUENCIAL_LINHA
   AND id_especie_cobranca = :ID_ESPECIE_COBRANCA
   AND id_especie_cobranca_linha <> :ID_ESPECIE_COBRANCA_LINHA)SQL");
}

QString TF_Especie_Cobranca_Detalhe::SqlEmpresaFilialContas()
{
    // Two independent counts in one row, so the caller can read both without testing for an empty
    // result. A company registered as its own branch is not counted as a branch: company 3 under
    // company 3 gives 0, under company 1 it gives 1.
    return QStringLiteral(R"SQL(SELECT
  (SELECT count(*) FROM zorva_fis.filial f
    WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA AND f.codigo_empresa <> :CODIGO_EMPRESA) AS filial,
  (SELECT count(*) FROM zorva_fis.conta_contabil cc WHERE cc.codigo_empresa = :CODIGO_EMPRESA) AS contas)SQL");
}

QString TF_Especie_Cobranca_Detalhe::SqlEmpresaJaInformada()
{
    // Finds another row of the same collection type for the company, since a company may appear
    // only once. The left join still reports that row when its account is missing, and the row
    // being edited is excluded by its key.
    return QStringLiteral(R"SQL(SELECT cc.conta, cc.descricao
  FROM zorva_fin.especie_cobranca_ct_cartao ct
  LEFT JOIN zorva_fis.conta_contabil cc ON cc.codigo_conta_contabil = ct.codigo_conta_contabil
 WHERE ct.id_especie_cobranca = :ID_ESPECIE_COBRANCA
   AND ct.codigo_empresa = :CODIGO_EMPRESA
   AND ct.id_especie_cobranca_ct_cartao <> :ID_ESPECIE_COBRANCA_CT_CARTAO)SQL");
}

QString TF_Especie_Cobranca_Detalhe::SqlContaDaEmpresa()
{
    // Tests only that the number exists in the company's chart; whether it is still free for this
    // collection type is a separate question, answered by SqlContaLivre.
    return QStringLiteral("SELECT count(*) AS quantidade FROM zorva_fis.conta_contabil\n"
                          " WHERE codigo_empresa = :CODIGO_EMPRESA AND conta = :CONTA");
}

QString TF_Especie_Cobranca_Detalhe::SqlContaJaInformada()
{
    // Searches by the account's key and not by its number. A row with no account yet binds null
    // and so finds nothing.
    return QStringLiteral(R"SQL(SELECT cc.conta, cc.descricao
  FROM zorva_fin.especie_cobranca_ct_cartao ct
  JOIN zorva_fis.conta_contabil cc ON cc.codigo_conta_contabil = ct.codigo_conta_contabil
 WHERE ct.id_especie_cobranca = :ID_ESPECIE_COBRANCA
   AND ct.codigo_empresa = :CODIGO_EMPRESA
   AND ct.codigo_conta_contabil = :CODIGO_CONTA_CONTABIL)SQL");
}

QString TF_Especie_Cobranca_Detalhe::SqlContaLivre()
{
    // Fetches the account behind a typed number, provided this collection type does not use it for
    // the company yet. If the company has the number more than once, the order makes the lowest
    // key the first row, which is the one taken.
    return QStringLiteral(R"SQL(SELECT cc.codigo_conta_contabil, cc.conta, cc.descricao
  FROM zorva_fis.conta_contabil cc
 WHERE cc.codigo_empresa = :CODIGO_EMPRESA
   AND cc.conta = :CONTA
   AND NOT EXISTS (SELECT 1 FROM zorva_fin.especie_cobranca_ct_cartao ct
                    WHERE ct.id_especie_cobranca = :ID_ESPECIE_COBRANCA
                      AND ct.codigo_empresa = cc.codigo_empresa
                      AND ct.codigo_conta_contabil = cc.codigo_conta_contabil)
 ORDER BY cc.codigo_conta_contabil)SQL");
}

// The head-office companies that have accounts: not the branch of another company.
QString TF_Especie_Cobranca_Detalhe::SQLPesquisaEmpresa() const
{
    return kPesquisaEmpresa;
}

// The active leaf accounts of the row's company not yet given to this collection type; the
// company and the collection type are bound as numbers.
QString TF_Especie_Cobranca_Detalhe::SQLPesquisaContaContabil() const
{
    return kPesquisaContaContabil;
}

// SqlPesquisaEmpenho takes a flag and is entered twice, through small functions without
// parameters, so that both forms of its text are prepared. A new statement must be added here to
// be checked too.
ZORVA_SQL_UNIT({"SqlFloating", &TF_Especie_Cobranca_Detalhe::SqlFloating},
               {"SqlListaModPgto", &TF_Especie_Cobranca_Detalhe::SqlListaModPgto},
               {"SqlContaContabilTitulo", &TF_Especie_Cobranca_Detalhe::SqlContaContabilTitulo},
               {"SqlEspecieExcecaoLinha", &TF_Especie_Cobranca_Detalhe::SqlEspecieExcecaoLinha},
               {"SqlPesquisaEspecie", &TF_Especie_Cobranca_Detalhe::SqlPesquisaEspecie},
               {"SqlPesquisaEmpenho", [] { return TF_Especie_Cobranca_Detalhe::SqlPesquisaEmpenho(false); }},
               {"SqlPesquisaEmpenho unified", [] { return TF_Especie_Cobranca_Detalhe::SqlPesquisaEmpenho(true); }},
               {"SqlPesquisaTipoAPI", &TF_Especie_Cobranca_Detalhe::SqlPesquisaTipoAPI},
               {"SqlPesquisaAPI", &TF_Especie_Cobranca_Detalhe::SqlPesquisaAPI},
               {"SqlPesquisaAutoTexto", &TF_Especie_Cobranca_Detalhe::SqlPesquisaAutoTexto},
               {"SqlPesquisaHistorico", &TF_Especie_Cobranca_Detalhe::SqlPesquisaHistorico},
               {"SqlCredenciadora", &TF_Especie_Cobranca_Detalhe::SqlCredenciadora},
               {"SqlEmpenhoUnificado", &TF_Especie_Cobranca_Detalhe::SqlEmpenhoUnificado},
               {"SqlLinhaProduto", &TF_Especie_Cobranca_Detalhe::SqlLinhaProduto},
               {"SqlLinhaRepetida", &TF_Especie_Cobranca_Detalhe::SqlLinhaRepetida},
               {"SqlEmpresaFilialContas", &TF_Especie_Cobranca_Detalhe::SqlEmpresaFilialContas},
               {"SqlEmpresaJaInformada", &TF_Especie_Cobranca_Detalhe::SqlEmpresaJaInformada},
               {"SqlContaDaEmpresa", &TF_Especie_Cobranca_Detalhe::SqlContaDaEmpresa},
               {"SqlContaJaInformada", &TF_Especie_Cobranca_Detalhe::SqlContaJaInformada},
               {"SqlContaLivre", &TF_Especie_Cobranca_Detalhe::SqlContaLivre}, {"kPesquisaEmpresa", kPesquisaEmpresa},
               {"kPesquisaContaContabil", kPesquisaContaContabil}, {"kModificaContaTitulo", kModificaContaTitulo},
               {"kInsereContaTitulo", kInsereContaTitulo}, {"kExcluiContaTitulo", kExcluiContaTitulo},
               {"kModificaExcecaoLinha", kModificaExcecaoLinha}, {"kInsereExcecaoLinha", kInsereExcecaoLinha},
               {"kExcluiExcecaoLinha", kExcluiExcecaoLinha});

// ---- shape --------------------------------------------------------------------------------------

TF_Especie_Cobranca_Detalhe::TF_Especie_Cobranca_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Especie_Cobranca_Detalhe"))
{
    setCaption(QStringLiteral("Espécie Cobrança Detalhe"));
    // The fields are bound to the data source of the list that owns this window. With another
    // owner the globally registered list is used, and with neither the data source is null.
    auto *lista = qobject_cast<TF_Especie_Cobranca *>(AOwner);
    if (!lista)
        lista = F_Especie_Cobranca;
    DataSource *ds = lista ? lista->DS_Especie_Cobranca : nullptr;

    // Creates a query and its data source as children of the window and stores them in the members
    // passed by reference, so nobody has to delete them.
    auto consulta = [this](Query *&q, DataSource *&d, const char *nome, const QString &sql) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        d = new DataSource(this);
        d->setDataSet(q);
    };
    consulta(Q_Floating, DS_Floating, "Q_Floating", SqlFloating());
    consulta(Q_ListaModPgto, DS_ListaModPgto, "Q_ListaModPgto", SqlListaModPgto());
    consulta(Q_Conta_Contabil_Titulo, DS_Conta_Contabil_Titulo, "Q_Conta_Contabil_Titulo", SqlContaContabilTitulo());
    consulta(Q_Especie_Excecao_Linha, DS_Especie_Excecao_Linha, "Q_Especie_Excecao_Linha", SqlEspecieExcecaoLinha());
    DS_Especie_Excecao_Linha->setObjectName(QStringLiteral("DS_Especie_Excecao_Linha"));

    // The changes are cached, but GravaContasContabeis applies them right after a complete row is
    // posted or a row is deleted, so the cache never outlives one step for long.
    Q_Conta_Contabil_Titulo->setCachedUpdates(true);
    Upd_Conta_Contabil_Titulo = new platform::db::UpdateSQL(this);
    Upd_Conta_Contabil_Titulo->setObjectName(QStringLiteral("Upd_Conta_Contabil_Titulo"));
    Upd_Conta_Contabil_Titulo->modifySql = QStringList{kModificaContaTitulo};
    Upd_Conta_Contabil_Titulo->insertSql = QStringList{kInsereContaTitulo};
    Upd_Conta_Contabil_Titulo->deleteSql = QStringList{kExcluiContaTitulo};
    Q_Conta_Contabil_Titulo->setUpdateObject(Upd_Conta_Contabil_Titulo);

    // These rows are cached as well, with their own three statements. The exceptions window works
    // on this query through its data source.
    Q_Especie_Excecao_Linha->setCachedUpdates(true);
    Upd_Especie_Excecao_Linha = new platform::db::UpdateSQL(this);
    Upd_Especie_Excecao_Linha->setObjectName(QStringLiteral("Upd_Especie_Excecao_Linha"));
    Upd_Especie_Excecao_Linha->modifySql = QStringList{kModificaExcecaoLinha};
    Upd_Especie_Excecao_Linha->insertSql = QStringList{kInsereExcecaoLinha};
    Upd_Especie_Excecao_Linha->deleteSql = QStringList{kExcluiExcecaoLinha};
    Q_Especie_Excecao_Linha->setUpdateObject(Upd_Especie_Excecao_Linha);

    // Short forms that fix the data source, so each control below names only its field.
    auto liga = [ds](const char *campo) { return construcao_detalhe::Liga(ds, campo); };
    auto nome = [ds](DBText *&t, const char *objeto, const char *campo) {
        return construcao_detalhe::Nome(t, objeto, ds, campo);
    };
    // Items and values are matched by position: the fifth caption, Cartão, stores CT. Captions and
    // codes must be reordered together.
    auto radio = [](const QStringList &itens, const QStringList &valores, int colunas) {
        return [itens, valores, colunas](DBRadioGroup *g) {
            g->setItems(itens);
            g->setValues(valores);
            g->setColumns(colunas);
        };
    };
    // The check boxes store 1 and 0 as the row's values, which the checks read as integers.
    auto marca = [](DBCheckBox *c) {
        c->setValueChecked(QStringLiteral("1"));
        c->setValueUnchecked(QStringLiteral("0"));
    };
    constexpr int L = 190; // caption column

    Column{
        margins(6, 6, 6, 6),
        Row{noMargins(),
            Column{
                noMargins(),
                Row{construcao_detalhe::Rotulo("Label1", "Código", L),
                    make(DBText1, "DBText1", liga("ID_ESPECIE_COBRANCA"), bold(), textColor(QColor(0, 0, 128))),
                    stretch()},
                Row{construcao_detalhe::Rotulo("Label2", "Descrição", L),
                    grow(make(DBEdit2, "DBEdit2", liga("DESCRICAO")))},
                make(cxDBRadioGroup1, "cxDBRadioGroup1", title(QStringLiteral("Tipo")), liga("TIPO"),
                     radio({QStringLiteral("Cobrança"), QStringLiteral("Carteira"), QStringLiteral("Cheque-Pré"),
                            QStringLiteral("À Vista"), QStringLiteral("Cartão")},
                           {"CO", "CA", "CH", "AV", "CT"}, 5)),
                Row{construcao_detalhe::Rotulo("Label4", "Espécie", L),
                    make(DBEdit4, "DBEdit4", liga("SEQUENCIAL_ESPECIE_TITULO"), fixedWidth(90)),
                    construcao_detalhe::Busca(B_Especie, "B_Especie"),
                    nome(DBText3, "DBText3", "DESCRICAO_ESPECIE_TITULO")},
                Row{make(lblEmpenho, "lblEmpenho", text(QStringLiteral("Empenho")), fixedWidth(L)),
                    make(DBEdit5, "DBEdit5", liga("CODIGO_EMPENHO"), fixedWidth(90)),
                    construcao_detalhe::Busca(b_empenho, "b_empenho"), nome(DBText5, "DBText5", "DESCRICAO_EMPENHO")},
                Row{construcao_detalhe::Rotulo("Label6", "Floating Fluxo Caixa", L),
                    make(cxDBLookupComboBox1, "cxDBLookupComboBox1", liga("FLOATING"), fixedWidth(90)), stretch()},
                Row{construcao_detalhe::Rotulo("Label7", "Meio Pagamento SEFAZ", L),
                    grow(make(DBLCB_MeioPgtoSefaz, "DBLCB_MeioPgtoSefaz", liga("MEIO_PAGAMENTO_SEFAZ")))},
                Row{construcao_detalhe::Rotulo("Label8", "Descrição Meio Pagamento", L),
                    grow(make(dbeDescricaoMeioPagamento, "dbeDescricaoMeioPagamento", liga("DESC_MEIO_PAGAMENTO_SEFAZ"),
                              [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); }))},
                Row{make(DBCheckBox1, "DBCheckBox1", text(QStringLiteral("Permite ser Configurada como Padrão")),
                         liga("PERMITE_PADRAO"), marca),
                    stretch()},
                Row{make(cbValidaValorMinimoParcela, "cbValidaValorMinimoParcela",
                         text(QStringLiteral("Valida Valor Mínimo das parcelas a")), liga("VALIDA_MINIMO_PARCELAS"),
                         marca),
                    make(edtValorMinimoParcela, "edtValorMinimoParcela", liga("VALOR_MINIMO_PARCELA"), fixedWidth(90)),
                    stretch()},
                panel(make(GroupBox2, "GroupBox2", title(QStringLiteral("Parâmetros para Venda sobre o Valor Mínimo"))),
                      Column{Row{construcao_detalhe::Rotulo("Label9", "Valor Mínimo", L),
                                 make(DBEdit7, "DBEdit7", liga("VALOR_MINIMO"), fixedWidth(90)),
                                 construcao_detalhe::Rotulo("Label10", "Taxa Adicional"),
                                 make(DBEdit8, "DBEdit8", liga("TAXA_ADICIONAL"), fixedWidth(90)), stretch()},
                             panel(make(PnlCobrancaSemRegistro, "PnlCobrancaSemRegistro"),
                                   Row{noMargins(),
                                       make(cxDBRadioGroup2, "cxDBRadioGroup2", title(QStringLiteral("Tipo Cobrança")),
                                            liga("COBRANCA_REGISTRADA"),
                                            radio({QStringLiteral("Registrada"), QStringLiteral("Não Registrada")},
                                                  {"1", "0"}, 2)),
                                       stretch()}),
                             Row{construcao_detalhe::Rotulo("Label11", "Tipo Identificação Boleto", L),
                                 make(DBComboBox1, "DBComboBox1", liga("TIPO_IDENTIFICADOR_BOLETO"), fixedWidth(60)),
                                 stretch()}}),
                stretch()},
            Column{
                noMargins(),
                panel(
                    make(GroupBox1, "GroupBox1", title(QStringLiteral("Integração"))),
                    Column{
                        Row{construcao_detalhe::Rotulo("Label12", "Tipo API", L),
                            make(edtTipoAPI, "edtTipoAPI", liga("TIPO_INTEGRACAO_API"), fixedWidth(90)),
                            construcao_detalhe::Busca(btnTipoAPI, "btnTipoAPI"),
                            nome(txtTipoAPI, "txtTipoAPI", "RAZAO_SOCIAL_CREDENCIADORA")},
                        Row{construcao_detalhe::Rotulo("Label13", "CNPJ Credenciadora", L),
                            make(txtCNPJCredenciadora, "txtCNPJCredenciadora", liga("CNPJ_CREDENCIADORA")), stretch()},
                        Row{construcao_detalhe::Rotulo("Label14", "API", L),
                            make(edtAPI, "edtAPI", liga("ID_INTEGRACAO_API"), fixedWidth(90)),
                            construcao_detalhe::Busca(btnAPI, "btnAPI"), nome(txtAPI, "txtAPI", "NOME_INTEGRACAO_API")},
                        Row{construcao_detalhe::Rotulo("Label15", "Acréscimo Pré-Autorização", L),
                            make(edtAcrescimoPreAutorizacao, "edtAcrescimoPreAutorizacao",
                                 liga("PREC_ACRESC_PRE_AUTORIZADO"), fixedWidth(90)),
                            construcao_detalhe::Rotulo("Label16", "%"), stretch(),
                            make(btnExcecao, "btnExcecao", text(QStringLiteral("Exceções por Linha de Produto")),
                                 textOnly())},
                        Row{construcao_detalhe::Rotulo("Label17", "Auto Texto E-mail Nofificação", L),
                            make(edtAutoTextoEmailNotificacao, "edtAutoTextoEmailNotificacao",
                                 liga("ID_AUTO_TEXTO_INTEGRACAO"), fixedWidth(90)),
                            construcao_detalhe::Busca(btnAutoTextoEmailNotificacao, "btnAutoTextoEmailNotificacao"),
                            nome(txtAutoTextoEmailNotificacao, "txtAutoTextoEmailNotificacao",
                                 "NOME_AUTO_TEXTO_INTEGRACAO")},
                        Row{construcao_detalhe::Rotulo("Label18", "Histórico", L),
                            make(edtHistoricoTituloCartao, "edtHistoricoTituloCartao", liga("CODIGO_HISTORICO_CARTAO"),
                                 fixedWidth(90)),
                            construcao_detalhe::Busca(btnHistoricoTituloCartao, "btnHistoricoTituloCartao"),
                            nome(txtHistoricoTituloCartao, "txtHistoricoTituloCartao", "DESCRICAO_HISTORICO_CARTAO")},
                        Row{construcao_detalhe::Rotulo("Label19", "Número Máximo de Parcelas", L),
                            make(edtMaximoParcelas, "edtMaximoParcelas", liga("MAXIMO_PARCELAS_CARTAO"),
                                 fixedWidth(60)),
                            stretch()}}),
                grow(panel(make(grpBoxContaContabilTitulo, "grpBoxContaContabilTitulo",
                                title(QStringLiteral("Conta Contábil Título"))),
                           Row{grow(make(cxGridCCTitulo, "cxGridCCTitulo", dataSource(DS_Conta_Contabil_Titulo))),
                               Column{make(B_Adiciona, "B_Adiciona", text(QStringLiteral("+")),
                                           tooltip(QStringLiteral("Inserir Conta Contábil Título"))),
                                      make(B_Exclui, "B_Exclui", text(QStringLiteral("-")),
                                           tooltip(QStringLiteral("Excluir Conta Contábil Título"))),
                                      stretch()}}))}},
    }
        .attachTo(ClientArea);

    // The type is chosen with the mouse only.
    cxDBRadioGroup1->setFocusPolicy(Qt::NoFocus);
    // The group's own focus policy does not reach its buttons, which are separate widgets, so each
    // one is set too. Tabbing through the window therefore cannot change the type by accident,
    // which would reset amounts.
    for (QRadioButton *b : cxDBRadioGroup1->findChildren<QRadioButton *>())
        b->setFocusPolicy(Qt::NoFocus);
    // The selector reads its entries from a query that is opened only when the window is shown.
    cxDBLookupComboBox1->setListSource(DS_Floating);
    cxDBLookupComboBox1->setKeyField(QStringLiteral("CODIGO"));
    cxDBLookupComboBox1->setListField(QStringLiteral("DESCRICAO"));
    DBLCB_MeioPgtoSefaz->setListSource(DS_ListaModPgto);
    DBLCB_MeioPgtoSefaz->setKeyField(QStringLiteral("CODIGO"));
    DBLCB_MeioPgtoSefaz->setListField(QStringLiteral("DESCRICAO"));
    DBComboBox1->setItems({QStringLiteral("4"), QStringLiteral("5")});
    // The slip identifier is kept out of sight and disabled, so a new row keeps the 4 that the
    // list's after-insert handler gives it.
    DBComboBox1->setVisible(false);
    DBComboBox1->setEnabled(false);
    // The caption has no member of its own and is found by object name; the test covers the case
    // that the name changes.
    if (QWidget *l = findChild<QWidget *>(QStringLiteral("Label11")))
        l->setVisible(false);
    // The same limits that the list's before-post handler applies to card types.
    edtMaximoParcelas->setBounds(1, 12);
    btnExcecao->setToolButtonStyle(Qt::ToolButtonTextOnly);

    cxGridCCTitulo->setMultiSelect(true);
    // The grid itself may not add or delete rows. That has to go through the two buttons, which
    // save the collection type first.
    cxGridCCTitulo->allowInsert = false;
    cxGridCCTitulo->allowDelete = false;
    DBGridColumn *empresa = cxGridCCTitulo->addColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 65);
    // Company and account cells carry a button that opens a search; a value typed directly goes
    // through the validate handler instead.
    empresa->editor = ColumnEditor::Button;
    cxGridCCTitulo->addColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 253);
    DBGridColumn *conta = cxGridCCTitulo->addColumn(QStringLiteral("CONTA"), QStringLiteral("Conta Contábil"), 86);
    conta->editor = ColumnEditor::Button;
    cxGridCCTitulo->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 181);
    // the names are shown only: Enter and Tab go from the company to the account within the row
    for (const char *n : {"RAZAO_SOCIAL", "DESCRICAO"}) {
        DBGridColumn *c = cxGridCCTitulo->columnByField(QString::fromLatin1(n));
        c->readOnly = true;
        c->focusable = false;
    }
    cxGridCCTitulo->cellNavigation = CellNavigation::WithinRow;
    defineTamanhoCliente(1000, 520);

    // Wiring.
    cxDBRadioGroup1->onChange = [this](QObject *s) {
        // Outside an edit the remembered type is used, so nothing counts as a change. In an edit
        // the type is read from the row, which must already hold the newly chosen value when this
        // handler runs.
        const QString tipo = Editando() ? Especie()->fieldByName(QStringLiteral("TIPO")).asString() : m_tipoAnterior;
        if (tipo != m_tipoAnterior) {
            // Remembered before the handler runs, so a change event raised from inside it is not
            // taken for another new type.
            m_tipoAnterior = tipo;
            cxDBRadioGroup1PropertiesChange(s);
        }
        // Goes second on purpose. From CO to CT, the card fields open with a surcharge of 10 if it
        // is null, then the minimum amounts go to 0, the instalments to 2 if null, and the
        // selector to 03. Back to CO, the card fields are cleared, so the next CT starts from 10
        // and 2 again.
        cxDBRadioGroup1Click(s);
    };
    cxDBRadioGroup2->onChange = [this](QObject *s) { cxDBRadioGroup2Click(s); };
    // Change, enter and exit share one routine, so the description field follows the selected code
    // whichever way it was reached.
    DBLCB_MeioPgtoSefaz->onChange = [this](QObject *s) { DBLCB_MeioPgtoSefazExit(s); };
    DBLCB_MeioPgtoSefaz->onEnter = [this](QObject *s) { DBLCB_MeioPgtoSefazExit(s); };
    DBLCB_MeioPgtoSefaz->onExit = [this](QObject *s) { DBLCB_MeioPgtoSefazExit(s); };
    cbValidaValorMinimoParcela->onChange = [this](QObject *s) { cbValidaValorMinimoParcelaClick(s); };
    // Ties each code field to its button and to its two handlers, so all six get the same wiring.
    // The member pointers are copied into the lambdas, because the table itself is gone after the
    // loop.
    struct Codigo {
        DBEdit *edit;
        SpeedButton *botao;
        void (TF_Especie_Cobranca_Detalhe::*clique)(QObject *);
        void (TF_Especie_Cobranca_Detalhe::*saida)(QObject *);
    };
    using D = TF_Especie_Cobranca_Detalhe;
    for (const Codigo &c : {Codigo{DBEdit4, B_Especie, &D::B_EspecieClick, &D::DBEdit4Exit},
                            Codigo{DBEdit5, b_empenho, &D::b_empenhoClick, &D::DBEdit5Exit},
                            Codigo{edtTipoAPI, btnTipoAPI, &D::btnTipoAPIClick, &D::edtTipoAPIExit},
                            Codigo{edtAPI, btnAPI, &D::btnAPIClick, &D::edtAPIExit},
                            Codigo{edtAutoTextoEmailNotificacao, btnAutoTextoEmailNotificacao,
                                   &D::btnAutoTextoEmailNotificacaoClick, &D::edtAutoTextoEmailNotificacaoExit},
                            Codigo{edtHistoricoTituloCartao, btnHistoricoTituloCartao,
                                   &D::btnHistoricoTituloCartaoClick, &D::edtHistoricoTituloCartaoExit}}) {
        c.botao->onClick = [this, f = c.clique](QObject *s) { (this->*f)(s); };
        c.edit->onExit = [this, f = c.saida](QObject *s) { (this->*f)(s); };
        AoPressionarTecla(c.edit, [b = c.botao](int &key) {
            if (key == Qt::Key_F3) {
                // Setting the key to 0 marks F3 as used up before the search opens, so it is not
                // handled a second time.
                key = 0;
                b->performClick();
            }
        });
    }
    B_Adiciona->onClick = [this](QObject *s) { B_AdicionaClick(s); };
    B_Exclui->onClick = [this](QObject *s) { B_ExcluiClick(s); };
    btnExcecao->onClick = [this](QObject *s) { btnExcecaoClick(s); };
    empresa->onButtonClick = [this](DBGridColumn &c) {
        cxGridCCTituloLevel1ContaContTituloEmpresaPropertiesButtonClick(c);
    };
    // The value is passed by reference: the handler may replace the typed text with the cleaned
    // number that the grid then writes.
    empresa->onValidate = [this](DBGridColumn &c, QVariant &v) {
        cxGridCCTituloLevel1ContaContTituloEmpresaPropertiesValidate(c, v);
    };
    conta->onButtonClick = [this](DBGridColumn &c) {
        cxGridCCTituloLevel1ContaContTituloContaContabilPropertiesButtonClick(c);
    };
    conta->onValidate = [this](DBGridColumn &c, QVariant &v) {
        cxGridCCTituloLevel1ContaContTituloContaContabilPropertiesValidate(c, v);
    };
    // The open handlers bind the collection type's key, so a caller only has to close and open the
    // query to read the rows of the current type.
    Q_Conta_Contabil_Titulo->beforeOpen = [this](Dataset &d) { Q_Conta_Contabil_TituloBeforeOpen(d); };
    Q_Conta_Contabil_Titulo->afterInsert = [this](Dataset &d) { Q_Conta_Contabil_TituloAfterInsert(d); };
    Q_Conta_Contabil_Titulo->afterPost = [this](Dataset &d) { Q_Conta_Contabil_TituloAfterPost(d); };
    Q_Conta_Contabil_Titulo->afterDelete = [this](Dataset &d) { Q_Conta_Contabil_TituloAfterDelete(d); };
    Q_Especie_Excecao_Linha->beforeOpen = [this](Dataset &d) { Q_Especie_Excecao_LinhaBeforeOpen(d); };
    Q_Especie_Excecao_Linha->afterOpen = [this](Dataset &d) { Q_Especie_Excecao_LinhaAfterOpen(d); };
    Q_Especie_Excecao_Linha->afterInsert = [this](Dataset &d) { Q_Especie_Excecao_LinhaAfterInsert(d); };
    Q_Especie_Excecao_Linha->beforePost = [this](Dataset &d) { Q_Especie_Excecao_LinhaBeforePost(d); };
}

// The queries are child objects and are destroyed after this body, by the base classes. Their
// handlers capture this window and are removed first, so that closing a query during teardown
// cannot call back into it.
TF_Especie_Cobranca_Detalhe::~TF_Especie_Cobranca_Detalhe()
{
    for (Query *q : {Q_Conta_Contabil_Titulo, Q_Especie_Excecao_Linha}) {
        q->beforeOpen = nullptr;
        q->afterOpen = nullptr;
        q->afterInsert = nullptr;
        q->afterPost = nullptr;
        q->afterDelete = nullptr;
        q->beforePost = nullptr;
    }
    // The list window clears the pointer as well; the test keeps this window from wiping out the
    // pointer of another one.
    if (F_Especie_Cobranca_Detalhe == this)
        F_Especie_Cobranca_Detalhe = nullptr;
}

// The main table wins once it is set; before that the global list's query is used. The result can
// be null, so callers that may run without a list have to test it.
Query *TF_Especie_Cobranca_Detalhe::Especie() const
{
    if (MainTable)
        return MainTable;
    return F_Especie_Cobranca ? F_Especie_Cobranca->Q_Especie_Cobranca : nullptr;
}

// Many routines use Especie() without a null test once this has returned true, so it must stay
// false when there is no query.
bool TF_Especie_Cobranca_Detalhe::Editando() const
{
    return EmEdicao(Especie());
}

// Runs a search in the one shared search window and gives back the value of the chosen row in the
// given column, counted from 1. Without that window the result is null, which callers treat like a
// cancelled search.
QVariant TF_Especie_Cobranca_Detalhe::Pesquisa(const QString &sql, int coluna,
                                               const QList<QPair<QString, QVariant>> &parametros)
{
    TF_PesquisaGlobal *p = F_PesquisaGlobal;
    if (!p)
        return {};
    // The query is closed before its text changes, and the parameters are bound after that,
    // because they belong to the new text.
    p->Query->close();
    p->Query->setSql(sql);
    for (const auto &[nome, valor] : parametros)
        p->Query->paramByName(nome).setValue(valor);
    // These settings are made on every call, since the search window is shared and may still hold
    // those of the previous search.
    p->ResultField = coluna;
    p->WordSearch = false;
    return p->Open();
}

// ---- opening ------------------------------------------------------------------------------------

void TF_Especie_Cobranca_Detalhe::FormShow(QObject *Sender)
{
    // The accessor below dereferences the query without a test, so each use of it is guarded by a
    // check of q.
    Query *q = Especie();
    auto campo = [q](const char *nome) -> Field & { return q->fieldByName(QString::fromLatin1(nome)); };
    // 1
    FirstTabField = DBEdit2;
    // The first field in tab order must be set before the base class shows the window.
    TF_DetailGrid2::FormShow(Sender);
    // Lets the radio group's change handler tell a type the user has just chosen from the one the
    // row was opened with.
    m_tipoAnterior = q ? campo("TIPO").asString() : QString();
    // 2
    AplicaTipo(true);
    // 3
    plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    // The same field is an account number under the unified chart and a commitment code otherwise,
    // so its caption follows the setting. The search and the exit check of that field use the
    // value read here.
    lblEmpenho->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    // 4: a saved collection type keeps its type, title species and commitment
    const bool novo = q && q->state() == platform::db::DatasetState::Insert;
    // The type can be chosen only while the row is being inserted.
    cxDBRadioGroup1->setEnabled(novo);
    for (DBEdit *e : {DBEdit4, DBEdit5}) {
        // Disabled edits are also painted in the grey of a disabled field, and the colour must be
        // switched together with the state.
        e->setEnabled(novo);
        PintaFundo(e, novo ? kCorJanela : kCorMenu);
    }
    B_Especie->setEnabled(novo);
    b_empenho->setEnabled(novo);
    // 5
    Q_Floating->close();
    Q_Floating->open();
    // Runs once here because the panel depends on the bank and the type of the row, and both are
    // known only now.
    semRegistro();
    // 6
    HabilitaCartao(q && campo("TIPO").asString() == QLatin1String("CT"));
    // 7
    Q_ListaModPgto->close();
    Q_ListaModPgto->open();
    // Comes after the type routine has proposed a code, so a stored code replaces the proposal. A
    // row with CO and a stored 99 shows 99; with nothing stored it shows 15.
    if (q && campo("MEIO_PAGAMENTO_SEFAZ").isNull())
        DBLCB_MeioPgtoSefaz->showKey(
            MeioPagamentoDoTipo(campo("TIPO").asString(), DBLCB_MeioPgtoSefaz->shownKey().toString()));
    else if (q)
        DBLCB_MeioPgtoSefaz->showKey(campo("MEIO_PAGAMENTO_SEFAZ").value());
    // 8
    Q_Conta_Contabil_Titulo->close();
    // The before-open handler binds the key of the current collection type, so no parameter is set
    // here.
    Q_Conta_Contabil_Titulo->open();
    // 9
    HabilitaValorMinimoParcela(q && campo("VALIDA_MINIMO_PARCELAS").asInteger() == 1, true);
}

void TF_Especie_Cobranca_Detalhe::FormActivate(QObject *Sender)
{
    // The state of the description field is worked out again on each activation, from the code the
    // selector shows.
    TF_DetailGrid2::FormActivate(Sender);
    DBLCB_MeioPgtoSefazExit(Sender);
}

// ---- the type -------------------------------------------------------------------------------------

void TF_Especie_Cobranca_Detalhe::cxDBRadioGroup1Click(QObject *)
{
    // A click counts as the user's choice, so the amounts may be reset; opening the window passes
    // true instead.
    AplicaTipo(false);
}

// The type routine. At opening it leaves the row as it was stored (the amounts of the
// minimum-value group and the bank): looking at a collection type changes nothing; only a type
// the user clicks starts the amounts again at 0 and clears the bank of a type other than
// Carteira.
void TF_Especie_Cobranca_Detalhe::AplicaTipo(bool abrindo)
{
    Query *q = Especie();
    // Without an open query there is no type to apply and the selector is left alone.
    if (!q || !q->active())
        return;
    const QString tipo = q->fieldByName(QStringLiteral("TIPO")).asString();
    if (Editando()) {
        // 1
        if (!abrindo) {
            // Amounts typed for the former type do not carry over to the new one.
            q->fieldByName(QStringLiteral("VALOR_MINIMO")).setValue(0);
            q->fieldByName(QStringLiteral("TAXA_ADICIONAL")).setValue(0);
        }
        if (!abrindo && tipo != QLatin1String("CA")) {
            // Code and name go together, so the window never shows the name of a bank the row no
            // longer has.
            q->fieldByName(QStringLiteral("CODIGO_BANCO")).clear();
            q->fieldByName(QStringLiteral("NOME_BANCO")).clear();
        }
        // 2
        if (tipo == QLatin1String("CT") && q->fieldByName(QStringLiteral("MAXIMO_PARCELAS_CARTAO")).isNull())
            q->fieldByName(QStringLiteral("MAXIMO_PARCELAS_CARTAO")).setValue(2);
    }
    // 3: the selector shows the type's code; the row's means changes when the user picks one
    DBLCB_MeioPgtoSefaz->showKey(MeioPagamentoDoTipo(tipo, DBLCB_MeioPgtoSefaz->shownKey().toString()));
}

// The only thing that depends on a real change of type is whether the card fields are open;
// amounts and bank are dealt with by AplicaTipo.
void TF_Especie_Cobranca_Detalhe::cxDBRadioGroup1PropertiesChange(QObject *)
{
    Query *q = Especie();
    HabilitaCartao(q && q->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("CT"));
}

// Opens or closes the card fields as one group. Closing them during an edit also empties them, so
// a type other than card does not keep an old API or surcharge; outside an edit only the controls
// change.
void TF_Especie_Cobranca_Detalhe::HabilitaCartao(bool flag)
{
    Query *q = Especie();
    btnExcecao->setEnabled(flag);
    if (flag) {
        for (DBEdit *e :
             {edtTipoAPI, edtAPI, edtAcrescimoPreAutorizacao, edtAutoTextoEmailNotificacao, edtHistoricoTituloCartao})
            HabilitaCampoLogico(e, true);
        for (SpeedButton *b : {btnTipoAPI, btnAPI, btnAutoTextoEmailNotificacao, btnHistoricoTituloCartao})
            b->setEnabled(true);
        // The instalment field is made read-only instead of disabled, so its colour has to be set
        // by hand.
        edtMaximoParcelas->setReadOnly(false);
        PintaFundo(edtMaximoParcelas, kCorJanela);
        // 10 is only a starting value: a surcharge already in the row, 0 included, is kept.
        if (Editando() && q->fieldByName(QStringLiteral("PREC_ACRESC_PRE_AUTORIZADO")).isNull())
            q->fieldByName(QStringLiteral("PREC_ACRESC_PRE_AUTORIZADO")).setValue(10);
        return;
    }
    if (Editando())
        for (const char *c : {"TIPO_INTEGRACAO_API", "ID_INTEGRACAO_API", "NOME_INTEGRACAO_API",
                              "PREC_ACRESC_PRE_AUTORIZADO", "ID_AUTO_TEXTO_INTEGRACAO", "NOME_AUTO_TEXTO_INTEGRACAO",
                              "CODIGO_HISTORICO_CARTAO", "DESCRICAO_HISTORICO_CARTAO", "MAXIMO_PARCELAS_CARTAO"})
            q->fieldByName(QString::fromLatin1(c)).clear();
    for (DBEdit *e :
         {edtTipoAPI, edtAPI, edtAcrescimoPreAutorizacao, edtAutoTextoEmailNotificacao, edtHistoricoTituloCartao})
        HabilitaCampoLogico(e, false);
    // Read-only and grey, the counterpart of the branch above.
    edtMaximoParcelas->setReadOnly(true);
    PintaFundo(edtMaximoParcelas, kCorMenu);
    for (SpeedButton *b : {btnTipoAPI, btnAPI, btnAutoTextoEmailNotificacao, btnHistoricoTituloCartao})
        b->setEnabled(false);
}

// The registration panel shows only for the banks that register slips; the window and the
// group grow or shrink by its height.
void TF_Especie_Cobranca_Detalhe::semRegistro()
{
    // Shows or hides the registration panel and resizes the window to match. It can be called any
    // number of times, because it does nothing when the panel is already in the right state.
    Query *q = Especie();
    const int banco = q && q->active() ? q->fieldByName(QStringLiteral("CODIGO_BANCO")).asInteger() : 0;
    // a Carteira of a bank that registers slips (another type keeps its bank but has no wallet)
    const bool carteira = q && q->active() && q->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("CA");
    const bool mostra = carteira && (banco == 399 || banco == 341);
    // Asks whether the panel would be visible inside its group and not whether it is on screen,
    // since this also runs while the window is still opening. Without the early return each click
    // would add the height again.
    if (PnlCobrancaSemRegistro->isVisibleTo(GroupBox2) == mostra)
        return;
    // If the panel needs 50 pixels, showing it adds 50 to both the group and the window, and
    // hiding it takes the same 50 away.
    const int altura = PnlCobrancaSemRegistro->sizeHint().height();
    const int delta = mostra ? altura : -altura;
    // Measured before the panel changes, so the change in height is counted once. A group without
    // a height yet falls back on its preferred one.
    const int grupo = GroupBox2->height() > 0 ? GroupBox2->height() : GroupBox2->sizeHint().height();
    PnlCobrancaSemRegistro->setVisible(mostra);
    GroupBox2->setFixedHeight(grupo + delta);
    // The width stays as it is; the window remains at a fixed size after the change.
    setFixedSize(width(), height() + delta);
}

void TF_Especie_Cobranca_Detalhe::cxDBRadioGroup2Click(QObject *)
{
    // A click on the registration choice only re-checks the panel; the value itself is written by
    // the bound control.
    semRegistro();
}

void TF_Especie_Cobranca_Detalhe::DBLCB_MeioPgtoSefazExit(QObject *)
{
    // A free description makes sense only for code 99; for the other codes the field is closed.
    HabilitaCampoLogico(dbeDescricaoMeioPagamento, DBLCB_MeioPgtoSefaz->shownKey().toString() == QLatin1String("99"));
}

void TF_Especie_Cobranca_Detalhe::cbValidaValorMinimoParcelaClick(QObject *)
{
    // Called by the user's click, so unticking the box also sets the amount back to 0.
    HabilitaValorMinimoParcela(cbValidaValorMinimoParcela->isChecked());
}

void TF_Especie_Cobranca_Detalhe::HabilitaValorMinimoParcela(bool flag, bool abrindo)
{
    // Ticking the box opens the amount but puts nothing in it; the list's before-post handler then
    // insists on a value above zero.
    edtValorMinimoParcela->setEnabled(flag);
    PintaFundo(edtValorMinimoParcela, flag ? kCorJanela : kCorMenu);
    // At opening only the control is set, so looking at a row does not change it.
    if (flag || abrindo)
        return;
    // the disabled edit reads 0, which the next post stores
    Query *q = Especie();
    if (Editando()) {
        // Writes only when the value really differs, so a field that is already 0 is not touched.
        Field &f = q->fieldByName(QStringLiteral("VALOR_MINIMO_PARCELA"));
        if (f.isNull() || !f.asCurrency().isZero())
            f.setValue(0);
    }
}

// ---- code fields ------------------------------------------------------------------------------------

void TF_Especie_Cobranca_Detalhe::BuscaCodigo(DBEdit *edit, const QString &sql, int coluna, const char *campo,
                                              void (TF_Especie_Cobranca_Detalhe::*saida)(QObject *))
{
    // Common path of the search buttons. The chosen value goes into the row's field and then the
    // field's exit routine runs, so a searched code gets the same checks and the same name lookup
    // as a typed one.
    FocaControle(edit);
    const QVariant v = Pesquisa(sql, coluna);
    // A cancelled search leaves the field as it was. Outside an edit the choice is dropped,
    // because the row cannot take it.
    if (v.isNull() || !Editando())
        return;
    Especie()->fieldByName(QString::fromLatin1(campo)).setValue(v);
    (this->*saida)(edit);
}

void TF_Especie_Cobranca_Detalhe::NomeDoCodigo(DBEdit *edit, const char *campoCodigo, const char *campoNome,
                                               const QString &tabela, const QString &colunaChave,
                                               const QString &condicao, const char *recusaTexto)
{
    // Shared by the code fields whose table has a NOME column. An empty code clears the name and
    // is accepted here; whether the code is required is decided when the row is posted.
    if (!Editando())
        return;
    Query *q = Especie();
    Field &nome = q->fieldByName(QString::fromLatin1(campoNome));
    if (edit->text().trimmed().isEmpty()) {
        nome.clear();
        return;
    }
    // The key comes from the row's field and not from the edit's text, so the field must already
    // hold what was typed.
    const QVariant v = BuscaValor(tabela, QStringLiteral("NOME"), colunaChave,
                                  q->fieldByName(QString::fromLatin1(campoCodigo)).value(), condicao);
    // The name is written before the refusal, so a code that is not found does not keep the name
    // of the previous one beside it.
    nome.setValue(v);
    if (v.isNull())
        ui::refuse(QString::fromUtf8(recusaTexto));
}

void TF_Especie_Cobranca_Detalhe::B_EspecieClick(QObject *)
{
    // Column 2 is the code, because this search lists the description first.
    BuscaCodigo(DBEdit4, SqlPesquisaEspecie(), 2, "SEQUENCIAL_ESPECIE_TITULO",
                &TF_Especie_Cobranca_Detalhe::DBEdit4Exit);
}

void TF_Especie_Cobranca_Detalhe::DBEdit4Exit(QObject *)
{
    // An empty code skips the lookup.
    if (DBEdit4->text().trimmed().isEmpty() || !Editando())
        return;
    Query *q = Especie();
    // The exit routine only fetches the description: a code that is not found gives a null one and
    // raises no message here.
    q->fieldByName(QStringLiteral("DESCRICAO_ESPECIE_TITULO"))
        .setValue(BuscaValor(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                             q->fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).value()));
}

void TF_Especie_Cobranca_Detalhe::b_empenhoClick(QObject *)
{
    // The flag was read when the window was shown and selects the stricter search under the
    // unified chart. The code is column 2.
    BuscaCodigo(DBEdit5, SqlPesquisaEmpenho(plano_contas_unificado == 1), 2, "CODIGO_EMPENHO",
                &TF_Especie_Cobranca_Detalhe::DBEdit5Exit);
}

void TF_Especie_Cobranca_Detalhe::DBEdit5Exit(QObject *)
{
    if (DBEdit5->text().trimmed().isEmpty() || !Editando())
        return;
    Query *q = Especie();
    // One copy of the code serves the description lookup and the checks below, so they all judge
    // the same value.
    const QVariant codigo = q->fieldByName(QStringLiteral("CODIGO_EMPENHO")).value();
    q->fieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        .setValue(BuscaValor(QStringLiteral("ZORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_EMPENHO"), codigo));
    // Shows the message, puts the focus back into the code field and aborts, so the checks below
    // need no else branches.
    auto recusaEmpenho = [this](const char *texto) {
        ui::messageDlg(QString::fromUtf8(texto), ui::MsgType::Warning, ui::mbOK);
        FocaControle(DBEdit5);
        throw platform::Abort();
    };
    if (plano_contas_unificado != 0) {
        Query c(this);
        c.setSql(SqlEmpenhoUnificado());
        c.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(codigo);
        c.open();
        // The order runs from the broadest fault to the narrowest: no account without children,
        // then inactive, then not enabled for finance. The flags may be read only once a row is
        // known to exist.
        if (c.isEmpty())
            recusaEmpenho("Conta Contábil não permitida!!");
        if (c.fieldByName(QStringLiteral("ativo")).asInteger() == 0)
            recusaEmpenho("Conta Contábil Desativada!!");
        if (c.fieldByName(QStringLiteral("tipo_empenho_financeiro")).asInteger() == 0)
            recusaEmpenho("Conta Contábil não ativada para Financeiro!!");
        // Under the unified chart the query has covered everything, so the separate lookups below
        // are for the plain commitment only.
        return;
    }
    // a commitment that does not exist reads as inactive
    if (BuscaValor(QStringLiteral("ZORVA_GER.EMPENHO"), QStringLiteral("ATIVO"), QStringLiteral("CODIGO_EMPENHO"),
                   codigo)
            .toInt() == 0)
        recusaEmpenho("Empenho Desativado!!");
    // Reached only for an active commitment, so this message always means that the finance flag is
    // off.
    if (BuscaValor(QStringLiteral("ZORVA_GER.EMPENHO"), QStringLiteral("TIPO_EMPENHO_FINANCEIRO"),
                   QStringLiteral("CODIGO_EMPENHO"), codigo)
            .toInt() == 0)
        recusaEmpenho("Empenho não ativado para Financeiro!!");
}

void TF_Especie_Cobranca_Detalhe::btnTipoAPIClick(QObject *)
{
    // The button is enabled only while the type is a card type, and the test keeps the search
    // closed otherwise.
    if (btnTipoAPI->isEnabled())
        BuscaCodigo(edtTipoAPI, SqlPesquisaTipoAPI(), 1, "TIPO_INTEGRACAO_API",
                    &TF_Especie_Cobranca_Detalhe::edtTipoAPIExit);
}

void TF_Especie_Cobranca_Detalhe::edtTipoAPIExit(QObject *)
{
    // Does its own lookup instead of using NomeDoCodigo because it fills two fields, company name
    // and CNPJ, from one row.
    if (!Editando())
        return;
    Query *q = Especie();
    Field &razao = q->fieldByName(QStringLiteral("RAZAO_SOCIAL_CREDENCIADORA"));
    Field &cnpj = q->fieldByName(QStringLiteral("CNPJ_CREDENCIADORA"));
    if (edtTipoAPI->text().trimmed().isEmpty()) {
        razao.clear();
        cnpj.clear();
        return;
    }
    Query c(this);
    c.setSql(SqlCredenciadora());
    c.paramByName(QStringLiteral("1")).setValue(q->fieldByName(QStringLiteral("TIPO_INTEGRACAO_API")).value());
    c.open();
    if (c.isEmpty()) {
        // Both fields are cleared before the refusal, so an unknown code is not left beside
        // another company's name. The copy below relies on the refusal not returning.
        razao.clear();
        cnpj.clear();
        ui::refuse(QStringLiteral("Tipo API não localizada. Por favor verifique."));
    }
    razao.setValue(c.fieldByName(QStringLiteral("razao_social")).value());
    cnpj.setValue(c.fieldByName(QStringLiteral("cnpj")).value());
}

void TF_Especie_Cobranca_Detalhe::btnAPIClick(QObject *)
{
    // Follows the same rule as the API type: the search opens only while card fields are enabled.
    if (btnAPI->isEnabled())
        BuscaCodigo(edtAPI, SqlPesquisaAPI(), 1, "ID_INTEGRACAO_API", &TF_Especie_Cobranca_Detalhe::edtAPIExit);
}

void TF_Especie_Cobranca_Detalhe::edtAPIExit(QObject *)
{
    // The lookup needs no extra condition, so an empty one is passed; compare the notification
    // text, which has one.
    NomeDoCodigo(edtAPI, "ID_INTEGRACAO_API", "NOME_INTEGRACAO_API", QStringLiteral("ZORVA_MAT.INTEGRACAO_API"),
                 QStringLiteral("ID_INTEGRACAO_API"), {}, "API não localizada. Por favor verifique.");
}

void TF_Especie_Cobranca_Detalhe::btnAutoTextoEmailNotificacaoClick(QObject *)
{
    // Column 1 is the text's id, which is stored directly.
    if (btnAutoTextoEmailNotificacao->isEnabled())
        BuscaCodigo(edtAutoTextoEmailNotificacao, SqlPesquisaAutoTexto(), 1, "ID_AUTO_TEXTO_INTEGRACAO",
                    &TF_Especie_Cobranca_Detalhe::edtAutoTextoEmailNotificacaoExit);
}

void TF_Especie_Cobranca_Detalhe::edtAutoTextoEmailNotificacaoExit(QObject *)
{
    // The condition restricts the lookup to the texts the search offers, so the id of an existing
    // text of another process is refused as not found.
    NomeDoCodigo(edtAutoTextoEmailNotificacao, "ID_AUTO_TEXTO_INTEGRACAO", "NOME_AUTO_TEXTO_INTEGRACAO",
                 QStringLiteral("ZORVA.AUTO_TEXTO"), QStringLiteral("ID_AUTO_TEXTO"),
                 QStringLiteral("ID_PROCESSO_NOTIFICACAO = 1"), "Auto Texto não localizado. Por favor verifique.");
}

void TF_Especie_Cobranca_Detalhe::btnHistoricoTituloCartaoClick(QObject *)
{
    // Tests the edit state instead of the button, unlike the other card searches.
    if (Editando())
        BuscaCodigo(edtHistoricoTituloCartao, SqlPesquisaHistorico(), 1, "CODIGO_HISTORICO_CARTAO",
                    &TF_Especie_Cobranca_Detalhe::edtHistoricoTituloCartaoExit);
}

void TF_Especie_Cobranca_Detalhe::edtHistoricoTituloCartaoExit(QObject *)
{
    if (!Editando())
        return;
    Query *q = Especie();
    Field &descricao = q->fieldByName(QStringLiteral("DESCRICAO_HISTORICO_CARTAO"));
    if (edtHistoricoTituloCartao->text().trimmed().isEmpty()) {
        descricao.clear();
        return;
    }
    // The description is read by the history's code. A code that is not found gives a null
    // description and no message here; the list's before-post handler refuses it for card types.
    descricao.setValue(BuscaValor(QStringLiteral("ZORVA_FIS.HISTORICO"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("CODIGO_HISTORICO"),
                                  q->fieldByName(QStringLiteral("CODIGO_HISTORICO_CARTAO")).value()));
}

// ---- accounts of the card titles per company ----------------------------------------------------

void TF_Especie_Cobranca_Detalhe::Q_Conta_Contabil_TituloBeforeOpen(Dataset &)
{
    // Binds the key of the current collection type each time the accounts are read.
    Query *q = Especie();
    platform::db::Param &p = Q_Conta_Contabil_Titulo->paramByName(QStringLiteral("ID_ESPECIE_COBRANCA"));
    // The type is set before the value, so a null key is bound as a number too. A null key matches
    // no row and leaves the grid empty.
    p.setDataType(platform::db::FieldType::BCD);
    p.setValue(q && q->active() ? q->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).value() : QVariant());
}

void TF_Especie_Cobranca_Detalhe::Q_Conta_Contabil_TituloAfterInsert(Dataset &DataSet)
{
    // The key is drawn at once because the check for a repeated company excludes the row by this
    // key, and a null would make that check find nothing.
    DataSet.fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA_CT_CARTAO"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_ESPECIE_COBRANCA_CT_CARTAO")));
    // Ties the row to the collection type being edited, which GravaEspecieAntesDaConta has saved
    // by the time the button inserts.
    DataSet.fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA"))
        .setValue(Especie()->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).value());
}

// The collection type is saved before an account row is added or deleted, and stays in edit.
void TF_Especie_Cobranca_Detalhe::GravaEspecieAntesDaConta()
{
    // Account rows are written straight to the database in their own transaction, so the type they
    // refer to has to be there first. If saving raises, the caller stops before it touches an
    // account.
    if (!Editando())
        return;
    Grava();
    // Saving ends the edit, and the user still has the rest of the record to work on.
    Especie()->edit();
}

void TF_Especie_Cobranca_Detalhe::B_AdicionaClick(QObject *)
{
    // Must come before the insert: a collection type that fails its checks gets no account row.
    GravaEspecieAntesDaConta();
    cxGridCCTitulo->setFocus(Qt::OtherFocusReason);
    Q_Conta_Contabil_Titulo->insert();
}

void TF_Especie_Cobranca_Detalhe::B_ExcluiClick(QObject *)
{
    // The type is saved even if the user then answers no to the question.
    GravaEspecieAntesDaConta();
    if (ui::messageDlg(QStringLiteral("Deseja excluir registro?"), ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    Query *c = Q_Conta_Contabil_Titulo;
    if (!c->active() || c->isEmpty())
        return;
    // A half-entered row is dropped first, so it cannot be posted while the others are being
    // deleted.
    if (EmEdicao(c))
        c->cancel();
    // Each deletion is written and the list read again, so the rows are found again by their key.
    const Field &chave = c->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA_CT_CARTAO"));
    // The keys are collected before the first deletion, because each deletion reads the list again
    // and clears the selection, which would leave the bookmarks pointing nowhere.
    QVariantList chaves;
    for (platform::db::Bookmark b : cxGridCCTitulo->selectedRows())
        if (c->bookmarkValid(b))
            chaves << c->valueAt(c->rowOfBookmark(b), chave);
    // With nothing selected the current row is the one deleted.
    if (chaves.isEmpty())
        chaves << chave.value();
    // A key that is no longer in the list is skipped. With keys 7 and 9, row 7 is found and
    // deleted, the list is read again, and then 9 is found in the new list.
    for (const QVariant &k : std::as_const(chaves))
        if (c->locate(QStringLiteral("ID_ESPECIE_COBRANCA_CT_CARTAO"), k))
            c->deleteRecord();
}

void TF_Especie_Cobranca_Detalhe::GravaContasContabeis()
{
    Query *c = Q_Conta_Contabil_Titulo;
    // The current row is remembered by key, since the position means nothing after the list is
    // read again. It is null when no row is left.
    const QVariant atual = c->active() && !c->isEmpty()
                               ? c->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA_CT_CARTAO")).value()
                               : QVariant();
    {
        // The block ends the transaction before the grid is read again. A failure in applying the
        // updates leaves before the commit.
        platform::db::Transaction t(c->database());
        c->applyUpdates();
        t.commit();
    }
    // The pending changes are dropped only after the commit, so a failed write does not lose them.
    c->commitUpdates();
    cxGridCCTitulo->clearRowSelection();
    // Reading again brings in the joined company and account names. The row selection is cleared
    // first because its bookmarks belong to the old read.
    c->close();
    c->open();
    if (!atual.isNull())
        c->locate(QStringLiteral("ID_ESPECIE_COBRANCA_CT_CARTAO"), atual);
}

void TF_Especie_Cobranca_Detalhe::Q_Conta_Contabil_TituloAfterPost(Dataset &DataSet)
{
    // Both codes must be present before anything is written. A row with company 3 and no account
    // yet is posted to the cache only, and is written by the post that completes it.
    if (preenchido(DataSet.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"))) &&
        preenchido(DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA"))))
        GravaContasContabeis();
}

// A deletion is written at once, whichever row becomes current (also when none is left).
void TF_Especie_Cobranca_Detalhe::Q_Conta_Contabil_TituloAfterDelete(Dataset &)
{
    GravaContasContabeis();
}

// The lookup of a cell's button: the chosen value goes into `campo` (the row put into edit);
// a cancelled lookup cancels the row's pending edit or insert and gives Null.
QVariant TF_Especie_Cobranca_Detalhe::EscolheNaCelula(const QString &sql,
                                                      const QList<QPair<QString, QVariant>> &parametros,
                                                      const char *campo)
{
    Query *c = Q_Conta_Contabil_Titulo;
    // Column 1 of the search is the value wanted in both cells: the company code or the account
    // number.
    const QVariant v = Pesquisa(sql, 1, parametros);
    if (v.isNull()) {
        // Cancelling the search on a newly added row removes that row altogether.
        if (EmEdicao(c))
            c->cancel();
        return {};
    }
    if (!EmEdicao(c))
        c->edit();
    c->fieldByName(QString::fromLatin1(campo)).setValue(v);
    return v;
}

// A whole number typed into a cell (anything else refused before it reaches any statement):
// false when it is the row's value already; otherwise it goes into `campo`.
bool TF_Especie_Cobranca_Detalhe::DigitadoNaCelula(QVariant &Value, const char *campo)
{
    qint64 numero = 0;
    // Refused before the number is used, so the comparison and the assignment below only meet a
    // whole number or an empty cell.
    if (!inteiroDigitado(Value, numero))
        ui::refuse(naoNumerico(Value));
    // Gives the grid the cleaned value: " 12 " becomes 12, an empty cell becomes null, and a typed
    // 0 stays 0.
    Value = numero == 0 && platform::db::variantToText(Value).trimmed().isEmpty() ? QVariant() : QVariant(numero);
    Query *c = Q_Conta_Contabil_Titulo;
    Field &f = c->fieldByName(QString::fromLatin1(campo));
    // Compared as text, so a stored number and a typed one count as equal whatever types carry
    // them. Leaving a cell unchanged therefore does not put the row into edit.
    if (platform::db::variantToText(f.value()) == platform::db::variantToText(Value))
        return false;
    if (!EmEdicao(c))
        c->edit();
    f.setValue(Value);
    return true;
}

void TF_Especie_Cobranca_Detalhe::cxGridCCTituloLevel1ContaContTituloEmpresaPropertiesButtonClick(DBGridColumn &)
{
    // The chosen code is already in the row when the check runs, just as it is after typing, so
    // one routine serves both.
    const QVariant v = EscolheNaCelula(SQLPesquisaEmpresa(), {}, "CODIGO_EMPRESA");
    if (!v.isNull())
        ValidaEmpresaContaContabil(v);
}

void TF_Especie_Cobranca_Detalhe::cxGridCCTituloLevel1ContaContTituloEmpresaPropertiesValidate(DBGridColumn &,
                                                                                               QVariant &Value)
{
    // An unchanged company is not checked again.
    if (DigitadoNaCelula(Value, "CODIGO_EMPRESA"))
        ValidaEmpresaContaContabil(Value);
}

void TF_Especie_Cobranca_Detalhe::ValidaEmpresaContaContabil(const QVariant &codigo)
{
    // Checks the company that has just been put into the row and fills in its name. It refuses a
    // branch, a company without accounts, and one that this collection type already has.
    Query *c = Q_Conta_Contabil_Titulo;
    // An emptied cell counts as 0 and skips the checks; only the focus goes back to the grid.
    const qint64 empresa = codigo.isNull() ? 0 : codigo.toLongLong();
    if (empresa != 0) {
        Field &f = c->fieldByName(QStringLiteral("CODIGO_EMPRESA"));
        // Accounts belong to a company, so going from company 3 to 5 clears the account chosen for
        // 3. The user then has to pick one from the chart of 5.
        if (platform::db::variantToText(f.oldValue()) != platform::db::variantToText(f.value()))
            for (const char *n : {"CODIGO_CONTA_CONTABIL", "CONTA", "DESCRICAO"})
                c->fieldByName(QString::fromLatin1(n)).clear();
        const QString nome = BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                        QStringLiteral("CODIGO_EMPRESA"), empresa)
                                 .toString();
        // Prepared once because each of the refusals below starts with it, for example "Empresa 3
        // - " and the name.
        const QString empresaTexto =
            QStringLiteral("Empresa ") + QString::number(empresa) + QStringLiteral(" - ") + nome;
        Query q(this);
        q.setSql(SqlEmpresaFilialContas());
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        q.open();
        // Branches are tested first, so a branch without accounts is reported as a branch.
        if (q.fieldByName(QStringLiteral("filial")).asInteger() > 0)
            ui::refuse(empresaTexto +
                       QStringLiteral(" informada é Filial, somente pode ser informada empresas Matriz!"));
        if (q.fieldByName(QStringLiteral("contas")).asInteger() == 0)
            ui::refuse(empresaTexto +
                       QStringLiteral(" informada é Matriz, e não existe nenhuma Conta Contábil associado a empresa!"));
        Query r(this);
        r.setSql(SqlEmpresaJaInformada());
        r.paramByName(QStringLiteral("ID_ESPECIE_COBRANCA"))
            .setValue(c->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).value());
        r.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        // The row's own key keeps a saved row from being reported as a repeat of itself.
        r.paramByName(QStringLiteral("ID_ESPECIE_COBRANCA_CT_CARTAO"))
            .setValue(c->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA_CT_CARTAO")).value());
        r.open();
        if (!r.isEmpty())
            ui::refuse(empresaTexto + QStringLiteral(" já foi informada, e foi associada a Conta Contábil ") +
                       r.fieldByName(QStringLiteral("conta")).asString() + QStringLiteral(" - ") +
                       r.fieldByName(QStringLiteral("descricao")).asString() + u'!');
        if (!EmEdicao(c))
            c->edit();
        // Set only after the checks have passed, so a refused company never gets its name into the
        // row.
        c->fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(nome);
    }
    cxGridCCTitulo->setFocus(Qt::OtherFocusReason);
}

void TF_Especie_Cobranca_Detalhe::cxGridCCTituloLevel1ContaContTituloContaContabilPropertiesButtonClick(DBGridColumn &)
{
    Query *c = Q_Conta_Contabil_Titulo;
    const Field &empresa = c->fieldByName(QStringLiteral("CODIGO_EMPRESA"));
    // The account search is limited to one company's chart, so the company must come first; 0
    // counts as missing here too.
    if (empresa.isNull() || empresa.asLargeInt() == 0)
        ui::refuse(QStringLiteral("Obrigatório informar Empresa, antes de informar Conta Contábil!"));
    const QVariant v = EscolheNaCelula(
        SQLPesquisaContaContabil(),
        {{QStringLiteral("CODIGO_EMPRESA"), empresa.asLargeInt()},
         {QStringLiteral("ID_ESPECIE_COBRANCA"), c->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).asLargeInt()}},
        "CONTA");
    // Nothing is left for the grid to write after a search, so the row can be posted at once.
    if (!v.isNull())
        ValidaContaContabil(true);
}

void TF_Especie_Cobranca_Detalhe::cxGridCCTituloLevel1ContaContTituloContaContabilPropertiesValidate(DBGridColumn &,
                                                                                                     QVariant &Value)
{
    if (!DigitadoNaCelula(Value, "CONTA"))
        return;
    Query *c = Q_Conta_Contabil_Titulo;
    // The grid writes the cell after this check: the row is posted once it has done so.
    if (ValidaContaContabil(false))
        QTimer::singleShot(0, this, [c] {
            ui::guarded([c] {
                if (EmEdicao(c) && preenchido(c->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"))))
                    c->post();
            });
        });
}

// Turns the account number in the row into the account's key and description. It returns true only
// when they have been filled in; the flag decides whether the row is posted here or left to the
// caller.
bool TF_Especie_Cobranca_Detalhe::ValidaContaContabil(bool posta)
{
    Query *c = Q_Conta_Contabil_Titulo;
    const Field &conta = c->fieldByName(QStringLiteral("CONTA"));
    const qint64 numero = conta.isNull() ? 0 : conta.asLargeInt();
    if (numero == 0) {
        // Clearing the account gives up the pending change, and on a new row the row itself.
        if (EmEdicao(c))
            c->cancel();
        return false;
    }
    const QVariant empresa = c->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    const QVariant especie = c->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).value();
    // Company code and name, worked out once for the two refusals that mention the company.
    const QString empresaTexto = platform::db::variantToText(empresa) + QStringLiteral(" - ") +
                                 BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                            QStringLiteral("CODIGO_EMPRESA"), empresa)
                                     .toString();
    // 1
    Query q(this);
    q.setSql(SqlContaDaEmpresa());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    q.paramByName(QStringLiteral("CONTA")).setValue(numero);
    q.open();
    // Asks first whether the number exists at all for the company, so a mistyped number gets its
    // own message and not one about a repeated account.
    if (q.fieldByName(QStringLiteral("quantidade")).asInteger() == 0)
        ui::refuse(QStringLiteral("Conta Contábil informada não localizada para empresa ") + empresaTexto + u'!');
    // 2: the account the row holds before this step (a saved row finds itself)
    Query r(this);
    r.setSql(SqlContaJaInformada());
    r.paramByName(QStringLiteral("ID_ESPECIE_COBRANCA")).setValue(especie);
    r.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    r.paramByName(QStringLiteral("CODIGO_CONTA_CONTABIL"))
        .setValue(c->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).value());
    r.open();
    if (!r.isEmpty())
        ui::refuse(QStringLiteral("Conta Contábil ") + r.fieldByName(QStringLiteral("conta")).asString() +
                   QStringLiteral(" - ") + r.fieldByName(QStringLiteral("descricao")).asString() +
                   QStringLiteral(" já informada na Espécie Cobrança, para empresa ") + empresaTexto + u'!');
    // 3
    Query a(this);
    a.setSql(SqlContaLivre());
    a.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    a.paramByName(QStringLiteral("CONTA")).setValue(numero);
    a.paramByName(QStringLiteral("ID_ESPECIE_COBRANCA")).setValue(especie);
    a.open();
    // The number exists but is already taken by this collection type. The row is left unposted and
    // the caller is told so.
    if (a.isEmpty())
        return false;
    if (!EmEdicao(c))
        c->edit();
    // The typed number is replaced by the account's own data. The key among them is what is stored
    // and what the after-post handler waits for before it writes the row.
    for (const char *n : {"CODIGO_CONTA_CONTABIL", "CONTA", "DESCRICAO"})
        c->fieldByName(QString::fromLatin1(n)).setValue(a.fieldByName(QString::fromLatin1(n)).value());
    // Posting sets off the after-post handler, which writes the row and reads the list again, so
    // the row's fields must not be used after this.
    if (posta)
        c->post();
    return true;
}

// ---- product-line exceptions -------------------------------------------------------------------------

void TF_Especie_Cobranca_Detalhe::btnExcecaoClick(QObject *)
{
    // Read again on each opening, so the before-open handler binds the key of the current
    // collection type.
    Q_Especie_Excecao_Linha->close();
    Q_Especie_Excecao_Linha->open();
    TF_Especie_Cobranca_Excecao *lista = ui::create<TF_Especie_Cobranca_Excecao>(this);
    F_Especie_Cobranca_Excecao = lista;
    // The guard clears the pointer and deletes the window also when the modal loop ends with an
    // exception. The pointer is cleared only if it still names this window.
    auto libera = qScopeGuard([lista] {
        if (F_Especie_Cobranca_Excecao == lista)
            F_Especie_Cobranca_Excecao = nullptr;
        delete lista;
    });
    lista->showModal();
}

void TF_Especie_Cobranca_Detalhe::Q_Especie_Excecao_LinhaBeforeOpen(Dataset &)
{
    // Binds the same key as the accounts query, but here a null key would bring the exceptions of
    // all types, as the statement is written.
    Query *q = Especie();
    platform::db::Param &p = Q_Especie_Excecao_Linha->paramByName(QStringLiteral("ID_ESPECIE_COBRANCA"));
    p.setDataType(platform::db::FieldType::BCD);
    p.setValue(q && q->active() ? q->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).value() : QVariant());
}

void TF_Especie_Cobranca_Detalhe::Q_Especie_Excecao_LinhaAfterOpen(Dataset &DataSet)
{
    // Shows two decimals only; the stored percentage keeps its own precision.
    DataSet.fieldByName(QStringLiteral("PERC_ACRESC_PRE_AUTORIZADO")).setDisplayFormat(QStringLiteral("0.00"));
}

void TF_Especie_Cobranca_Detalhe::Q_Especie_Excecao_LinhaAfterInsert(Dataset &DataSet)
{
    // The key is needed before the first post, because the check for a repeated line excludes the
    // row by its key.
    DataSet.fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA_LINHA"))
        .setValue(ProximoSequencial(QStringLiteral("zorva_fin.sq_especie_cobranca_linha")));
    DataSet.fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA"))
        .setValue(Especie()->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).value());
    // 0 is a placeholder that the before-post check refuses, so the user has to enter a
    // percentage.
    DataSet.fieldByName(QStringLiteral("PERC_ACRESC_PRE_AUTORIZADO")).setValue(0);
}

void TF_Especie_Cobranca_Detalhe::Q_Especie_Excecao_LinhaBeforePost(Dataset &DataSet)
{
    // Runs on each post of an exception, in this order: line given, line exists, line not
    // repeated, percentage in range. The first failure ends the post.
    auto campo = [&DataSet](const char *nome) -> Field & { return DataSet.fieldByName(QString::fromLatin1(nome)); };
    auto recusaExcecao = [](const char *texto, const char *controle) {
        ui::messageDlg(QString::fromUtf8(texto), ui::MsgType::Error, ui::mbOK);
        // The control is looked for by name in the exception's record window, if one is open.
        // Without it the message and the abort still happen.
        if (controle && F_Especie_Cobranca_Excecao_Detalhe)
            if (auto *w = F_Especie_Cobranca_Excecao_Detalhe->findChild<QWidget *>(QString::fromLatin1(controle)))
                FocaControle(w);
        throw platform::Abort();
    };
    // 1
    if (!preenchido(campo("CODIGO_LINHA")))
        recusaExcecao("É obrigatório informar a Linha de Produto!", "edtLinhaProduto");
    // 2
    Query l(this);
    l.setSql(SqlLinhaProduto());
    // The code is bound as text, exactly as the field gives it.
    l.paramByName(QStringLiteral("CODIGO_LINHA")).setAsString(campo("CODIGO_LINHA").asString());
    l.open();
    if (l.isEmpty())
        recusaExcecao("Linha de Produto inválida! É necessário configurá-la no cadastro de Linha de Produto!", nullptr);
    // Must be set before the next check, which looks for repeats by this sequence and not by the
    // typed code.
    campo("SEQUENCIAL_LINHA").setValue(l.fieldByName(QStringLiteral("sequencial_linha")).value());
    // 3
    Query r(this);
    r.setSql(SqlLinhaRepetida());
    // Field and parameter names are the same, so one loop binds all three. The row's own key lets
    // an existing exception be saved again.
    for (const char *p : {"SEQUENCIAL_LINHA", "ID_ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA_LINHA"})
        r.paramByName(QString::fromLatin1(p)).setValue(campo(p).value());
    r.open();
    if (r.fieldByName(QStringLiteral("quantidade")).asInteger() > 0)
        recusaExcecao("Já existe essa mesma Linha de Produto Cadastrada para esse Espécie!", nullptr);
    // 4 to 6
    Field &perc = campo("PERC_ACRESC_PRE_AUTORIZADO");
    // A missing percentage is refused before it is compared, so it gets the message for an empty
    // field and not the one for zero.
    if (!preenchido(perc))
        recusaExcecao("É obrigatório informar o Acréscimo Pré-Autorização!", "edtAcrescimoPreAutorizacao");
    if (perc.asCurrency() <= platform::Currency())
        recusaExcecao("É obrigatório informar o Acréscimo Pré-Autorização maior que zero!",
                      "edtAcrescimoPreAutorizacao");
    // Currency units are ten-thousandths, so 100 * 10000 is exactly 100. 100 passes and 100.0001
    // is refused; at the other end 0 is refused and 0.01 passes.
    if (perc.asCurrency() > platform::Currency::fromUnits(100 * 10000))
        recusaExcecao("Percentual de Acréscimo Pré-Autorização maior que 100%! Por favor Verifique, percentual "
                      "precisa estar entre 1 e 100%.",
                      "edtAcrescimoPreAutorizacao");
}
