// "Detalhes Categoria Pedido": the code fields. Each opens its search from its button (and F3
// in the edit), writes the chosen code and runs the check that leaving the edit runs: the name
// is looked up, and a code that does not exist is refused, warned about or cleared.
#include "U_Categoria_Pedido_Detalhe.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal5.h"
#include "U_Categoria_Pedido.h"
#include "U_EdicaoRegistro.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// The focus back into an edit whose code was warned about.
void voltaAoCampo(QWidget *w)
{
    // The message has already been shown by the time this runs, so an edit that cannot take the
    // focus, as PodeReceberFoco tells, costs nothing more than the focus staying where it is.
    if (PodeReceberFoco(w))
        w->setFocus(Qt::OtherFocusReason);
}

void aviso(const QString &texto)
{
    ui::messageDlg(texto, ui::MsgType::Warning, ui::mbOK);
}

void atencao(const QString &texto)
{
    ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_ICONWARNING);
}

// Turns a field that holds nothing but spaces into a null, so that the exit checks have a single
// test for "no code". The trimming serves the test alone: "   " comes back as null, while " 7 "
// comes back with its spaces as stored.
QVariant valorOuNulo(const Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty() ? QVariant() : f.value();
}

} // namespace

namespace {
// Whether the commission kind may be chosen for the operation.
constexpr platform::TextConstant kEspecieComissaoDaOperacao =
    u"SELECT count(*) AS quantidade FROM zorva_fin.especie_comissao\n"
    u" WHERE codigo_especie = :CODIGO_ESPECIE AND operacao = :OPERACAO"
    u" AND visibilidade_acordo = 1";
} // namespace

// ---- statements of the searches -----------------------------------------------------------------

QString TF_Categoria_Pedido_Detalhe::SqlBuscaEmpenho(bool planoUnificado)
{
    // The code has to stay the first column, since PesquisaPalavra takes result field 1 and
    // EscolhidoNoCampo writes it into the code column. The filter on ativo and
    // tipo_empenho_financeiro matches what DBEdit_EmpenhoExit demands, so the list does not offer
    // a commitment that the exit would refuse.
    if (!planoUnificado)
        return QStringLiteral(
            R"SQL(SELECT /*PRG# 4273*/ DISTINCT e.codigo_empenho AS "Código", e.descricao AS "Descrição"
  FROM zorva_ger.empenho e
 WHERE e.ativo = 1
   AND e.tipo_empenho_financeiro = 1
   AND UPPER(e.descricao) LIKE :WordSearch
 ORDER BY 2)SQL");
    // Under the unified chart a commitment is an account, paired by conta = codigo_empenho, and
    // accounts with children are left out. DISTINCT matters here because several chart rows with
    // the same conta would otherwise repeat the commitment in the list.
    return QStringLiteral(R"SQL(SELECT /*PRG# 4273*/ DISTINCT e.codigo_empenho AS "Código", e.descricao AS "Descrição"
  FROM zorva_ger.empenho e
  JOIN zorva_fis.conta_contabil c ON c.conta = e.codigo_empenho
 WHERE e.ativo = 1
   AND e.tipo_empenho_financeiro = 1
   AND zorva_fis.pkg_conta_contabil__possui_filhos(c.codigo_conta_contabil) = 0
   AND UPPER(e.descricao) LIKE :WordSearch
 ORDER BY 2)SQL");
}

// The variant for an account carries the extra parameter :CODIGO_CONTA_CONTABIL, which the caller
// has to bind; the plain one does not have it. Both expect :WordSearch and compare it with the
// description in capitals.
QString TF_Categoria_Pedido_Detalhe::SqlBuscaObjetoCusto(bool daConta)
{
    if (!daConta)
        return QStringLiteral(
            R"SQL(SELECT /*PRG# 4273*/ o.codigo_objeto_custo AS "Objeto Custo", o.descricao AS "Descrição"
  FROM zorva_ger.objeto_custo o
 WHERE o.ativo = 1
   AND UPPER(o.descricao) LIKE :WordSearch
 ORDER BY 2)SQL");
    return QStringLiteral(R"SQL(SELECT /*PRG# 4273*/ o.codigo_objeto_custo AS "Objeto Custo", o.descricao AS "Descrição"
  FROM zorva_ger.objeto_custo o
 WHERE o.ativo = 1
   AND UPPER(o.descricao) LIKE :WordSearch
   AND o.codigo_objeto_custo IN (SELECT co.codigo_objeto_custo
                                   FROM zorva_fis.conta_contabil_objeto_custo co
                                  WHERE co.codigo_conta_contabil = :CODIGO_CONTA_CONTABIL)
 ORDER BY 2)SQL");
}

QString TF_Categoria_Pedido_Detalhe::SqlBuscaHistorico()
{
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 4273*/ h.codigo_historico AS "Código Histórico", h.descricao AS "Descrição"
  FROM zorva_fis.historico h
 WHERE UPPER(h.descricao) LIKE :WordSearch
 ORDER BY 2)SQL");
}

// The condition operacao = 'S' is the one DBEdit_TipoMovimentacaoExit adds to its lookup. The two
// have to change together, or the list would offer types that the exit then warns about.
QString TF_Categoria_Pedido_Detalhe::SqlBuscaTipoMovimentacao()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 4273*/ t.codigo_tipo_movimentacao AS "Código", t.descricao AS "Descrição"
  FROM zorva_mat.tipo_movimentacao t
 WHERE t.operacao = 'S'
   AND UPPER(t.descricao) LIKE :WordSearch
 ORDER BY 2)SQL");
}

// There is no :WordSearch in this statement, as it goes to F_PesquisaGlobal5 and not through
// PesquisaPalavra. The same holds for the layout, category, warehouse and commission species
// searches.
QString TF_Categoria_Pedido_Detalhe::SqlBuscaEspecieTitulo()
{
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 4391*/ sequencial_especie_titulo AS "Código", descricao AS "Descrição"
  FROM zorva_fin.especie_titulo)SQL");
}

QString TF_Categoria_Pedido_Detalhe::SqlBuscaLayout()
{
    return QStringLiteral(R"SQL(SELECT id_layout_nota_fiscal AS "Código", descricao AS "Nome"
  FROM zorva_fis.layout_nota_fiscal
 ORDER BY descricao)SQL");
}

QString TF_Categoria_Pedido_Detalhe::SqlBuscaCategoria()
{
    return QStringLiteral(R"SQL(SELECT sequencial_categoria_pedido AS "Código", descricao AS "Nome"
  FROM zorva_ven.categoria_pedido
 ORDER BY descricao)SQL");
}

// Reads the same view in which SaiAlmoxarifado looks the name up, so a warehouse picked from this
// list is one that the exit check can find.
QString TF_Categoria_Pedido_Detalhe::SqlBuscaAlmoxarifado()
{
    return QStringLiteral(R"SQL(SELECT codigo_almoxarifado AS "Código", nome AS "Nome"
  FROM zorva_mat.v_almoxarifado)SQL");
}

QString TF_Categoria_Pedido_Detalhe::SqlBuscaEspecieComissao(const QString &operacao)
{
    // the operation is one of the two fixed letters of the callers
    const QString op = operacao == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("D");
    // The letter is put into the text by arg() and not bound, which is why op is rebuilt from two
    // literals: "C" gives 'C' and whatever else gives 'D'. The conditions repeat those of
    // kEspecieComissaoDaOperacao, so a species chosen here also passes EspecieComissaoInvalida.
    return QStringLiteral(R"SQL(SELECT codigo_especie AS "Código", nome AS "Nome"
  FROM zorva_fin.especie_comissao
 WHERE operacao = '%1'
   AND visibilidade_acordo = 1)SQL")
        .arg(op);
}

QString TF_Categoria_Pedido_Detalhe::SqlBuscaModeloDocumento()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 4273*/ m.codigo AS "Código", m.descricao AS "Descrição"
  FROM zorva_fis.modelo_documento_efd m
 WHERE UPPER(m.descricao) LIKE :WordSearch
 ORDER BY 2)SQL");
}

// Returns the two flags instead of filtering on them, so that DBEdit_EmpenhoExit can tell a
// deactivated commitment from one not enabled for the financial side. In the unified variant an
// account with children yields no row, which the exit treats as deactivated.
QString TF_Categoria_Pedido_Detalhe::SqlEmpenhoDaConta(bool planoUnificado)
{
    if (!planoUnificado)
        return QStringLiteral(R"SQL(SELECT /*PRG #4050*/ e.ativo, e.tipo_empenho_financeiro
  FROM zorva_ger.empenho e
 WHERE e.codigo_empenho = :CODIGO_EMPENHO)SQL");
    return QStringLiteral(R"SQL(SELECT /*PRG #4050*/ e.ativo, e.tipo_empenho_financeiro
  FROM zorva_ger.empenho e
  JOIN zorva_fis.conta_contabil c ON c.conta = e.codigo_empenho
 WHERE e.codigo_empenho = :CODIGO_EMPENHO
   AND zorva_fis.pkg_conta_contabil__possui_filhos(c.codigo_conta_contabil) = 0)SQL");
}

// ---- shared steps ---------------------------------------------------------------------------------

QVariant TF_Categoria_Pedido_Detalhe::PesquisaPalavra(const QString &sql,
                                                      const std::function<void(Query &)> &parametros)
{
    // F_PesquisaGlobal is one window shared by the searches, so its query is closed and its old
    // statement cleared before the new one goes in; addSql would otherwise add to what the last
    // search left.
    TF_PesquisaGlobal &p = *F_PesquisaGlobal;
    p.Query->close();
    p.Query->clearSql();
    p.Query->addSql(sql);
    // Parameters can be bound only once the statement that names them is in place. The callback
    // runs before this method returns, so a caller may capture its locals by reference.
    if (parametros)
        parametros(*p.Query);
    p.ResultField = 1;
    p.WordSearch = true;
    return p.Open();
}

void TF_Categoria_Pedido_Detalhe::EscolhidoNoCampo(CampoCodigo &campo, const QVariant &valor,
                                                   void (TF_Categoria_Pedido_Detalhe::*saida)(QObject *))
{
    // A null means the search was cancelled: the row is not put into edit, the old code stays and
    // the exit check is not run.
    if (valor.isNull())
        return;
    // The row has to be in edit before the check is called, because the exit routines return at
    // once on a row that is not being edited and the name would then not be looked up.
    Query *q = Categoria();
    if (!EmEdicao(q))
        q->edit();
    campo.Codigo->refresh();
    // The column comes from the edit itself, so one routine serves all the code fields. The exit
    // check is then called directly, which fills in the name without waiting for the edit to be
    // left. That check may throw Abort, as DBEdit_EmpenhoExit does, and the chosen code is then
    // already in the field.
    q->fieldByName(campo.Codigo->dataField()).setValue(valor);
    (this->*saida)(campo.Codigo);
}

namespace {
// A code written as text.
QVariant comoTexto(const QVariant &v)
{
    // A null is passed on as it is, not turned into an empty text, because EscolhidoNoCampo
    // recognises a cancelled search by it.
    return v.isNull() ? v : QVariant(platform::db::variantToText(v));
}
} // namespace

// ---- (1) commitment, or account under the unified chart -------------------------------------------

void TF_Categoria_Pedido_Detalhe::SpeedButton_EmpenhoClick(QObject *)
{
    // Without the category list's window there is no chart setting to read, and the plain
    // commitment search is used.
    const bool unificado = F_Categoria_Pedido && F_Categoria_Pedido->plano_contas_unificado == 1;
    // The focus goes into the edit before the search opens, so it is asked for whether or not a
    // code is chosen. The search itself runs while the arguments of EscolhidoNoCampo are
    // evaluated, that is, before anything is written.
    voltaAoCampo(Empenho.Codigo);
    EscolhidoNoCampo(Empenho, PesquisaPalavra(SqlBuscaEmpenho(unificado)),
                     &TF_Categoria_Pedido_Detalhe::DBEdit_EmpenhoExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_EmpenhoExit(QObject *)
{
    if (!Editando())
        return;
    Query *q = Categoria();
    Field &codigo = q->fieldByName(QStringLiteral("CODIGO_EMPENHO"));
    // With no commitment there is no account to restrict the cost object, so its button and edit
    // are opened again and no check is made. Both pointers start as null in the class, so they
    // have to be set before this exit can run.
    if (codigo.isNull() || codigo.asString().trimmed().isEmpty()) {
        SpeedButton_ObjetoCusto->setEnabled(true);
        HabilitaCampoLogico(DBEdit_ObjetoCusto, true);
        return;
    }
    const int plano = F_Categoria_Pedido ? F_Categoria_Pedido->plano_contas_unificado : 0;
    // The name is written before the commitment is judged, so the user also sees which one is
    // being refused further down.
    q->fieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        .setValue(BuscaValor(QStringLiteral("ZORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_EMPENHO"), codigo.value()));
    // The account's own check belongs to the category list's window, and is asked for only under
    // the unified chart. The code is known not to be blank here, which the conversion to an id
    // relies on.
    if (plano == 1 && F_Categoria_Pedido)
        F_Categoria_Pedido->verifica_conta_contabil(codigo.asId());

    Query e(this);
    e.setSql(SqlEmpenhoDaConta(plano != 0));
    e.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(codigo.value());
    e.open();
    // Having no row and having ativo = 0 count as the same case, and the emptiness test comes
    // first so that the field is read only when a row exists. This case also wins over the
    // financial flag: ativo 0 with tipo_empenho_financeiro 0 reports a deactivated commitment,
    // while 1 with 0 reports one not enabled for the financial side.
    const bool semLinha = e.isEmpty() || e.fieldByName(QStringLiteral("ativo")).asInteger() == 0;
    QString texto;
    // The chart setting changes only the wording here, "Conta Contábil" or "Empenho"; the order of
    // the two tests is the same in both branches.
    if (plano != 0) {
        if (semLinha)
            texto = QStringLiteral("Conta Contábil Desativada!!");
        else if (e.fieldByName(QStringLiteral("tipo_empenho_financeiro")).asInteger() == 0)
            texto = QStringLiteral("Conta Contábil não ativada para Financeiro!!");
    } else {
        if (semLinha)
            texto = QStringLiteral("Empenho Desativado!!");
        else if (e.fieldByName(QStringLiteral("tipo_empenho_financeiro")).asInteger() == 0)
            texto = QStringLiteral("Empenho não ativado para Financeiro!!");
    }
    if (texto.isEmpty())
        return;
    // Message and focus have to come before the throw, as nothing after it runs. Abort stops
    // whatever called the exit, and the refused code is left in the field for the user to correct.
    aviso(texto);
    voltaAoCampo(Empenho.Codigo);
    throw platform::Abort();
}

// ---- (2) cost object ------------------------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::SpeedButton_ObjetoCustoClick(QObject *)
{
    // Under the unified chart an account with several cost objects offers only its own.
    QVariant conta;
    // The restriction needs an open account query with a row whose possui_objeto_custo is above 1.
    // With 3 the list is limited to that account's cost objects; with 1 or 0, or with the query
    // closed or empty, conta stays null and the active cost objects are offered without regard to
    // the account.
    if (F_Categoria_Pedido && F_Categoria_Pedido->plano_contas_unificado == 1) {
        Query *cc = F_Categoria_Pedido->Q_ContaContabil;
        if (cc->active() && !cc->isEmpty() && cc->fieldByName(QStringLiteral("possui_objeto_custo")).asInteger() > 1)
            conta = cc->fieldByName(QStringLiteral("codigo_conta_contabil")).value();
    }
    voltaAoCampo(ObjetoCusto.Codigo);
    // The test that picks the statement and the test that binds the account both look at conta,
    // and they must stay in step: the parameter exists only in the restricted statement.
    const QVariant v = PesquisaPalavra(SqlBuscaObjetoCusto(!conta.isNull()), [&conta](Query &p) {
        if (!conta.isNull())
            p.paramByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).setValue(conta);
    });
    EscolhidoNoCampo(ObjetoCusto, v, &TF_Categoria_Pedido_Detalhe::DBEdit_ObjetoCustoExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_ObjetoCustoExit(QObject *)
{
    Query *q = Categoria();
    if (!EmEdicao(q))
        return;
    // A blank code empties the description. An unknown code is neither refused nor warned about:
    // its lookup result is written as it comes and the code stays.
    const QVariant codigo = valorOuNulo(q->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")));
    q->fieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"))
        .setValue(codigo.isNull() ? QVariant()
                                  : BuscaValor(QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("CODIGO_OBJETO_CUSTO"), codigo));
}

// ---- (3) accounting history -----------------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::SpeedButton_HistoricoClick(QObject *)
{
    voltaAoCampo(Historico.Codigo);
    EscolhidoNoCampo(Historico, PesquisaPalavra(SqlBuscaHistorico()),
                     &TF_Categoria_Pedido_Detalhe::DBEdit_HistoricoExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_HistoricoExit(QObject *)
{
    Query *q = Categoria();
    if (!EmEdicao(q))
        return;
    // Follows the same course as the cost object: the description is rewritten on each exit during
    // an edit, emptied for a blank code, and no message is given for a code that is not found.
    const QVariant codigo = valorOuNulo(q->fieldByName(QStringLiteral("CODIGO_HISTORICO")));
    q->fieldByName(QStringLiteral("DESCRICAO_HISTORICO"))
        .setValue(codigo.isNull() ? QVariant()
                                  : BuscaValor(QStringLiteral("ZORVA_FIS.HISTORICO"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("CODIGO_HISTORICO"), codigo));
}

// ---- (4) movement type ----------------------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::SpeedButton_TipoMovimentacaoClick(QObject *)
{
    voltaAoCampo(TipoMovimentacao.Codigo);
    EscolhidoNoCampo(TipoMovimentacao, PesquisaPalavra(SqlBuscaTipoMovimentacao()),
                     &TF_Categoria_Pedido_Detalhe::DBEdit_TipoMovimentacaoExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_TipoMovimentacaoExit(QObject *)
{
    Query *q = Categoria();
    if (!EmEdicao(q))
        return;
    const QVariant codigo = valorOuNulo(q->fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")));
    if (codigo.isNull())
        return;
    // The last argument narrows the lookup to outgoing types, so a code that exists with another
    // operation gives a null just as an unregistered one does. That is why the message below names
    // both reasons.
    const QVariant descricao =
        BuscaValor(QStringLiteral("ZORVA_MAT.TIPO_MOVIMENTACAO"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), codigo, QStringLiteral("OPERACAO = 'S'"));
    // Written before the result is tested, so that a code which is not found also removes the
    // description of the previous one.
    q->fieldByName(QStringLiteral("DESCRICAO_MOVIMENTACAO")).setValue(descricao);
    if (!descricao.isNull())
        return;
    // This is a warning and not a refusal: unlike the commitment's exit it throws no Abort, and
    // the code typed remains in the field.
    aviso(QStringLiteral("Tipo de Movimentação não cadastrada ou não é do tipo Saída!"));
    voltaAoCampo(TipoMovimentacao.Codigo);
}

// ---- (5) title species ----------------------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::SpeedButton_EspecieTituloClick(QObject *)
{
    voltaAoCampo(EspecieTitulo.Codigo);
    const QVariant v = F_PesquisaGlobal5->Open(SqlBuscaEspecieTitulo(), 1, 1, 1, pgWordSearch);
    // The chosen species is written as text, and comoTexto keeps a cancelled search null so that
    // nothing is changed.
    EscolhidoNoCampo(EspecieTitulo, comoTexto(v), &TF_Categoria_Pedido_Detalhe::DBEdit_EspecieTituloExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_EspecieTituloExit(QObject *)
{
    Query *q = Categoria();
    if (!EmEdicao(q))
        return;
    Field &descricao = q->fieldByName(QStringLiteral("DESCRICAO_ESPECIE_TITULO"));
    // Cleared before the code is looked at, so that neither a blank nor an unknown code keeps the
    // description of the species held before.
    descricao.clear();
    const QVariant codigo = valorOuNulo(q->fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")));
    if (!codigo.isNull())
        descricao.setValue(BuscaValor(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"), QStringLiteral("DESCRICAO"),
                                      QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), codigo));
}

// ---- (6) print layout, (7) remittance category ----------------------------------------------------

void TF_Categoria_Pedido_Detalhe::SpeedButton_LayoutClick(QObject *)
{
    const QVariant v = F_PesquisaGlobal5->Open(SqlBuscaLayout(), 1, 2, 1, pgWordSearch);
    // Here the search runs first and the focus follows. It has to stand before EscolhidoNoCampo to
    // cover a cancelled search too, since the exit check may move the focus itself when the code
    // is not found.
    voltaAoCampo(Layout.Codigo);
    EscolhidoNoCampo(Layout, v, &TF_Categoria_Pedido_Detalhe::DBEdit_LayoutExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_LayoutExit(QObject *)
{
    // The name column goes as a plain Latin-1 literal, which SaiCodigoNomeado converts. The final
    // false leaves the text unselected after the message; the warehouses pass true.
    SaiCodigoNomeado(Layout, QStringLiteral("ZORVA_FIS.LAYOUT_NOTA_FISCAL"), QStringLiteral("DESCRICAO"),
                     "DESC_LAYOUT_NOTA_FISCAL", QStringLiteral("Layout não Encontrado!"), false);
}

void TF_Categoria_Pedido_Detalhe::SpeedButton_CategoriaRemessaClick(QObject *)
{
    const QVariant v = F_PesquisaGlobal5->Open(SqlBuscaCategoria(), 1, 2, 1, pgWordSearch);
    voltaAoCampo(CategoriaRemessa.Codigo);
    EscolhidoNoCampo(CategoriaRemessa, v, &TF_Categoria_Pedido_Detalhe::DBEdit_CategoriaRemessaExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_CategoriaRemessaExit(QObject *)
{
    // The remittance category is looked up in the same table that holds the categories themselves,
    // so its name needs a column of its own on the row, apart from the category's DESCRICAO.
    SaiCodigoNomeado(CategoriaRemessa, QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"), QStringLiteral("DESCRICAO"),
                     "DESCRICAO_CATEGORIA_REMESSA", QStringLiteral("Categoria de Pedido não Encontrada!"), false);
}

// ---- (8), (9) warehouses --------------------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::SaiCodigoNomeado(CampoCodigo &campo, const QString &tabela, const QString &colunaNome,
                                                   const char *colunaDestino, const QString &mensagem,
                                                   bool selecionaTexto)
{
    Query *q = Categoria();
    if (!EmEdicao(q))
        return;
    // The code is read from the column the edit is bound to, so the caller passes only the field.
    // A blank code ends the check with the name column untouched; a caller that wants the name
    // emptied has to do so beforehand, as DBEdit_AlmoxarifadoExit does.
    const QVariant codigo = valorOuNulo(q->fieldByName(campo.Codigo->dataField()));
    if (codigo.isNull())
        return;
    // the key column of each table is the one the edit's own column refers to
    static const QHash<QString, QString> chaves{
        {QStringLiteral("ZORVA_FIS.LAYOUT_NOTA_FISCAL"), QStringLiteral("ID_LAYOUT_NOTA_FISCAL")},
        {QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"), QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")},
        {QStringLiteral("ZORVA_MAT.V_ALMOXARIFADO"), QStringLiteral("CODIGO_ALMOXARIFADO")}};
    // The key column is found by the exact text of the table name, capitals included. A new caller
    // with another table has to add its pair to chaves first, or the lookup gets no key column.
    const QVariant nome = BuscaValor(tabela, colunaNome, chaves.value(tabela), codigo);
    if (!nome.isNull()) {
        q->fieldByName(QString::fromLatin1(colunaDestino)).setValue(nome);
        return;
    }
    // On a miss the code stays as typed, and there is no Abort: the user is told and sent back to
    // the edit, but the routine that called the exit goes on.
    atencao(mensagem);
    if (selecionaTexto)
        campo.Codigo->selectAll();
    voltaAoCampo(campo.Codigo);
}

void TF_Categoria_Pedido_Detalhe::SaiAlmoxarifado(CampoCodigo &campo, const char *colunaNome)
{
    // Both warehouse exits share this table, name column and message, and differ only in the edit
    // and in the column that takes the name.
    SaiCodigoNomeado(campo, QStringLiteral("ZORVA_MAT.V_ALMOXARIFADO"), QStringLiteral("NOME"), colunaNome,
                     QStringLiteral("Almoxarifado não cadastrado ou não pertence a empresa informada!"), true);
}

void TF_Categoria_Pedido_Detalhe::SpeedButton_AlmoxarifadoRefaturamentoClick(QObject *)
{
    const QVariant v = F_PesquisaGlobal5->Open(SqlBuscaAlmoxarifado(), 1, 2, 1, pgWordSearch);
    voltaAoCampo(AlmoxarifadoRefaturamento.Codigo);
    EscolhidoNoCampo(AlmoxarifadoRefaturamento, v, &TF_Categoria_Pedido_Detalhe::DBEdit_AlmoxarifadoRefaturamentoExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_AlmoxarifadoRefaturamentoExit(QObject *)
{
    // The rebilling warehouse keeps its name in NOME_ALMOXARIFADO_SAIDA and the other one in
    // NOME_ALMOXARIFADO_SL. The column names do not make this plain, and swapping them would show
    // each name beside the wrong code.
    SaiAlmoxarifado(AlmoxarifadoRefaturamento, "NOME_ALMOXARIFADO_SAIDA");
}

void TF_Categoria_Pedido_Detalhe::SpeedButton_AlmoxarifadoClick(QObject *)
{
    const QVariant v = F_PesquisaGlobal5->Open(SqlBuscaAlmoxarifado(), 1, 2, 1, pgWordSearch);
    voltaAoCampo(Almoxarifado.Codigo);
    EscolhidoNoCampo(Almoxarifado, v, &TF_Categoria_Pedido_Detalhe::DBEdit_AlmoxarifadoExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_AlmoxarifadoExit(QObject *)
{
    Query *q = Categoria();
    // The shared check leaves the name alone when the code is blank, so this one is emptied here.
    // A row that is not in edit falls through to the shared check, which returns at its own test.
    if (EmEdicao(q) && valorOuNulo(q->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO"))).isNull()) {
        q->fieldByName(QStringLiteral("NOME_ALMOXARIFADO_SL")).clear();
        return;
    }
    SaiAlmoxarifado(Almoxarifado, "NOME_ALMOXARIFADO_SL");
}

// ---- (10), (11) commission species ----------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::LimpaEspecieDebito()
{
    if (!Editando())
        return;
    // Code, sequential and name describe one species and are emptied together, so that no stored
    // sequential outlives the code it was looked up from.
    for (const char *c : {"CODIGO_ESPECIE_DEBITO", "ESPECIE_COMISSAO_DEBITO", "NOME_ESPECIE_DEBITO"})
        Categoria()->fieldByName(QString::fromLatin1(c)).clear();
}

void TF_Categoria_Pedido_Detalhe::LimpaEspecieEstorno()
{
    if (!Editando())
        return;
    // The reversal is the credit side: its handler is named Estorno but its columns end in
    // CREDITO. The same three kinds of column go together here as for the debit.
    for (const char *c : {"CODIGO_ESPECIE_CREDITO", "ESPECIE_COMISSAO_CREDITO", "NOME_ESPECIE_CREDITO"})
        Categoria()->fieldByName(QString::fromLatin1(c)).clear();
}

bool TF_Categoria_Pedido_Detalhe::EspecieComissaoInvalida(const QString &operacao, const QString &legenda,
                                                          const QVariant &codigo)
{
    Query q(this);
    q.setSql(kEspecieComissaoDaOperacao);
    q.paramByName(QStringLiteral("CODIGO_ESPECIE")).setValue(codigo);
    q.paramByName(QStringLiteral("OPERACAO")).setAsString(operacao);
    q.open();
    // A count without grouping yields one row even when nothing matches, so it is read without
    // testing for an empty result. A species registered under 'C' and checked for "D" counts 0:
    // the message appears, the three debit columns are emptied and the caller gets true.
    if (q.fieldByName(QStringLiteral("quantidade")).asInteger() > 0)
        return false;
    ui::messageDlg(QStringLiteral("Não é possivel selecionar a Espécie ") + platform::db::variantToText(codigo) +
                       QStringLiteral(" diferente da Operacao Permitida ") + legenda,
                   ui::MsgType::Error, ui::mbOK);
    if (operacao == QLatin1String("D"))
        LimpaEspecieDebito();
    else
        LimpaEspecieEstorno();
    return true;
}

platform::Id TF_Categoria_Pedido_Detalhe::BuscaSequencialEspecieComissao(const QVariant &codigo)
{
    const QVariant s =
        BuscaValor(QStringLiteral("ZORVA_FIN.ESPECIE_COMISSAO"), QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"),
                   QStringLiteral("CODIGO_ESPECIE"), codigo);
    // The result is 0 when no species has the code. SaiEspecieComissao asks only after it has
    // found the name in the same table by the same code.
    return s.isNull() ? 0 : s.toLongLong();
}

void TF_Categoria_Pedido_Detalhe::SaiEspecieComissao(bool debito)
{
    Query *q = Categoria();
    if (!EmEdicao(q))
        return;
    CampoCodigo &campo = debito ? EspecieDebito : EspecieCredito;
    // The suffix builds the three column names of the side being left: for the debit
    // CODIGO_ESPECIE_DEBITO, NOME_ESPECIE_DEBITO and ESPECIE_COMISSAO_DEBITO. New columns of
    // either side have to keep this pattern to be reached from here.
    const QString sufixo = debito ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO");
    Field &codigo = q->fieldByName(QStringLiteral("CODIGO_ESPECIE_") + sufixo);
    if (valorOuNulo(codigo).isNull()) {
        debito ? LimpaEspecieDebito() : LimpaEspecieEstorno();
        return;
    }
    // A copy is taken because EspecieComissaoInvalida may clear the field while it still works
    // with the code.
    const QVariant valor = codigo.value();
    const QVariant nome = BuscaValor(QStringLiteral("ZORVA_FIN.ESPECIE_COMISSAO"), QStringLiteral("NOME"),
                                     QStringLiteral("CODIGO_ESPECIE"), valor);
    // A code that is not registered at all is handled apart from one of the wrong operation: it is
    // warned about and removed, and the exit ends normally. The wrong operation, tested below,
    // gets an error message and an Abort.
    if (nome.isNull()) {
        aviso(debito ? QStringLiteral("Espécie de Débito não localizado ou não cadastrado!")
                     : QStringLiteral("Espécie de Estorno(Crédito) não localizada ou não cadastrada!"));
        codigo.clear();
        q->fieldByName(QStringLiteral("NOME_ESPECIE_") + sufixo).clear();
        voltaAoCampo(campo.Codigo);
        return;
    }
    // Writing the name ahead of the operation check does no harm, because a refusal there empties
    // it again along with the code and the sequential.
    q->fieldByName(QStringLiteral("NOME_ESPECIE_") + sufixo).setValue(nome);
    if (EspecieComissaoInvalida(debito ? QStringLiteral("D") : QStringLiteral("C"),
                                debito ? QStringLiteral("Débito") : QStringLiteral("Estorno(Crédito)"), valor)) {
        voltaAoCampo(campo.Codigo);
        throw platform::Abort();
    }
    // Comes last, so that the sequential is stored only for a species that exists, is visible and
    // belongs to this operation.
    q->fieldByName(QStringLiteral("ESPECIE_COMISSAO_") + sufixo).setValue(BuscaSequencialEspecieComissao(valor));
}

void TF_Categoria_Pedido_Detalhe::SpeedButton_EspecieDebitoClick(QObject *)
{
    voltaAoCampo(EspecieDebito.Codigo);
    // The letter here has to agree with the one SaiEspecieComissao uses for the same side;
    // otherwise the exit would refuse what this list offers.
    const QVariant v = F_PesquisaGlobal5->Open(SqlBuscaEspecieComissao(QStringLiteral("D")), 1, 2, 1, pgWordSearch);
    EscolhidoNoCampo(EspecieDebito, v, &TF_Categoria_Pedido_Detalhe::DBEdit_EspecieDebitoExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_EspecieDebitoExit(QObject *)
{
    SaiEspecieComissao(true);
}

void TF_Categoria_Pedido_Detalhe::SpeedButton_EspecieCreditoClick(QObject *)
{
    voltaAoCampo(EspecieCredito.Codigo);
    const QVariant v = F_PesquisaGlobal5->Open(SqlBuscaEspecieComissao(QStringLiteral("C")), 1, 2, 1, pgWordSearch);
    EscolhidoNoCampo(EspecieCredito, v, &TF_Categoria_Pedido_Detalhe::DBEdit_EspecieCreditoExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_EspecieCreditoExit(QObject *)
{
    SaiEspecieComissao(false);
}

// ---- (12) EFD document model ----------------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::SpeedButton_ModeloDocumentoClick(QObject *)
{
    voltaAoCampo(ModeloDocumento.Codigo);
    // The model's code is handled as text on both ways, here when it is written and in the exit
    // when it is looked up.
    EscolhidoNoCampo(ModeloDocumento, comoTexto(PesquisaPalavra(SqlBuscaModeloDocumento())),
                     &TF_Categoria_Pedido_Detalhe::DBEdit_ModeloDocumentoExit);
}

void TF_Categoria_Pedido_Detalhe::DBEdit_ModeloDocumentoExit(QObject *)
{
    Query *q = Categoria();
    if (!EmEdicao(q))
        return;
    Field &descricao = q->fieldByName(QStringLiteral("DESCRICAO_MODELO_DOCUMENTO"));
    Field &id = q->fieldByName(QStringLiteral("ID_MODELO_DOCUMENTO_EFD"));
    const QVariant codigo = valorOuNulo(q->fieldByName(QStringLiteral("CODIGO_MODELO_DOCUMENTO")));
    // An emptied code takes the stored model away too, so that what is saved is what is shown.
    if (codigo.isNull()) {
        descricao.clear();
        id.clear();
        return;
    }
    // One lookup brings both columns, so description and id come from the same model row. The
    // result owns the values and is null when no model has the code, which is tested before
    // anything is read from it.
    std::unique_ptr<platform::db::Params> modelo = BuscaRegistro(
        QStringLiteral("ZORVA_FIS.MODELO_DOCUMENTO_EFD"), QStringLiteral("DESCRICAO, ID_MODELO_DOCUMENTO_EFD"),
        QStringLiteral("CODIGO"), platform::db::variantToText(codigo));
    if (!modelo) {
        // An unknown code is met without a message: it stays in the edit, but the row keeps no
        // description and no model id that would belong to another code.
        descricao.clear();
        id.clear();
        return;
    }
    descricao.setValue(modelo->paramByName(QStringLiteral("DESCRICAO")).value());
    // The id is what ties the row to the model, while the user works only with the code; the two
    // agree because this exit rewrites the id each time it runs on a row in edit.
    id.setValue(modelo->paramByName(QStringLiteral("ID_MODELO_DOCUMENTO_EFD")).value());
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlBuscaEmpenho", [] { return TF_Categoria_Pedido_Detalhe::SqlBuscaEmpenho(false); }},
               {"SqlBuscaEmpenho unified", [] { return TF_Categoria_Pedido_Detalhe::SqlBuscaEmpenho(true); }},
               {"SqlBuscaObjetoCusto", [] { return TF_Categoria_Pedido_Detalhe::SqlBuscaObjetoCusto(false); }},
               {"SqlBuscaObjetoCusto of the account",
                [] { return TF_Categoria_Pedido_Detalhe::SqlBuscaObjetoCusto(true); }},
               {"SqlBuscaHistorico", &TF_Categoria_Pedido_Detalhe::SqlBuscaHistorico},
               {"SqlBuscaTipoMovimentacao", &TF_Categoria_Pedido_Detalhe::SqlBuscaTipoMovimentacao},
               {"SqlBuscaEspecieTitulo", &TF_Categoria_Pedido_Detalhe::SqlBuscaEspecieTitulo},
               {"SqlBuscaLayout", &TF_Categoria_Pedido_Detalhe::SqlBuscaLayout},
               {"SqlBuscaCategoria", &TF_Categoria_Pedido_Detalhe::SqlBuscaCategoria},
               {"SqlBuscaAlmoxarifado", &TF_Categoria_Pedido_Detalhe::SqlBuscaAlmoxarifado},
               {"SqlBuscaEspecieComissao",
                [] { return TF_Categoria_Pedido_Detalhe::SqlBuscaEspecieComissao(QStringLiteral("C")); }},
               {"SqlBuscaModeloDocumento", &TF_Categoria_Pedido_Detalhe::SqlBuscaModeloDocumento},
               {"SqlEmpenhoDaConta", [] { return TF_Categoria_Pedido_Detalhe::SqlEmpenhoDaConta(false); }},
               {"SqlEmpenhoDaConta unified", [] { return TF_Categoria_Pedido_Detalhe::SqlEmpenhoDaConta(true); }},
               {"kEspecieComissaoDaOperacao", kEspecieComissaoDaOperacao});
