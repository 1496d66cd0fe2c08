/*
 * Gives collection instructions to open receivable titles: a search fills the upper grid, chosen
 * titles become rows of an in-memory dataset in the lower one, and confirming writes those rows in
 * one transaction. Searches are built by static functions that wrap one statement in another, and
 * LigaParametros then fills the parameters the final text has. The list leaves out titles already
 * pending, so it is read again after an addition or removal. In return mode the same window works
 * on the titles of one order, without searches, and checks the instructed amount when it closes.
 * FormCreate, then FormShow, prepare the state the other handlers use.
 */
#include "U_Instrucao_Titulo.h"

#include "C_EntryGrid2.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "ContasReceber.h"
#include "InstrucaoTitulo.h"
#include "U_Instrucao_Titulo_Detalhe.h"
#include "U_OrdenacaoTitulo.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/MemoryDataset.h"
#include "db/Params.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QRadioButton>
#include <algorithm>

using namespace platform::controls;
using platform::Decimal;
using platform::db::DatasetState;
namespace ui = platform::ui;
namespace it = instrucao_titulo;

// Set by AbreInstrucoesDevolucao while its window is open; the destructor clears it when it still
// points to the window being destroyed.
TF_Instrucao_Titulo *F_Instrucao_Titulo = nullptr;

namespace {

// The added row with key 0 is the one FormCreate selects; kTituloDe reads 0 as no company limit.
// FM00 pads the code to two digits, so company 3 is listed as "(03) " and its name, and the order
// goes by that text.
constexpr platform::TextConstant kEmpresa = uR"SQL(SELECT e.codigo_empresa,
       '(' || to_char(e.codigo_empresa, 'FM00') || ') ' || e.razao_social AS nome
  FROM zorva_fis.empresa e
 WHERE zorva.permissao_empresa(e.codigo_empresa) = 1
UNION ALL
SELECT 0, '<Todas>'
 ORDER BY 2)SQL";

// The open titles of a company (0: all) and local company (0: all), as designed.
constexpr platform::TextConstant kTituloColunas = uR"SQL(SELECT v.sequencial_titulo_receber AS "Chave",
       v.numero_titulo AS "Numero", v.codigo_empresa AS "Codigo Empresa", v.codigo_especie AS "Especie",
       %1 AS "Favorecido", v.data_vencimento AS "Vencimento", v.valor AS "Valor",
       v.codigo_cliente AS "Codigo Cliente", v.data_emissao AS "Data Emissão", v.origem AS "Origem",
       v.codigo_banco AS "Codigo Banco", v.abatimento, v.numero_titulo_banco, v.sequencial_bordero AS "Borderô",
       zorva_fin.valor_aberto_titulo_receber(v.valor, v.valor_recebido, v.valor_cancelado, v.abatimento) AS valor_aberto)SQL";
// With 0 bound, the CASE compares the column with itself and so sets no limit; with 3 bound, only
// rows of company 3 pass. The same holds for the local company, whose parameter LigaParametros
// takes from the account panel.
constexpr platform::TextConstant kTituloDe = uR"SQL(
  FROM zorva_fin.v_titulo_receber v
 WHERE v.data_baixa IS NULL
   AND v.codigo_empresa = CASE WHEN CAST(:CODIGO_EMPRESA AS numeric) = 0 THEN v.codigo_empresa ELSE CAST(:CODIGO_EMPRESA AS numeric) END
   AND v.codigo_empresa_local = CASE WHEN CAST(:CODIGO_EMPRESA_LOCAL AS numeric) = 0 THEN v.codigo_empresa_local
                                     ELSE CAST(:CODIGO_EMPRESA_LOCAL AS numeric) END)SQL";
// The period's bounds are timestamps like the columns: a column compared with a date goes through
// an operator of two types that the planner may not run before the company limits, which would
// then read every title of the companies to find the period's.
constexpr platform::TextConstant kPeriodoVencimento = uR"SQL(
   AND v.data_vencimento >= CAST(CAST(:DATA_INICIAL AS date) AS timestamp)
   AND v.data_vencimento < CAST(CAST(:DATA_FINAL AS date) + 1 AS timestamp))SQL";
// The end is the day after the final date, exclusive. For a period ending on 31/03 the test is
// before 01/04 00:00, so a title issued on 31/03 at 15:20 still counts.
constexpr platform::TextConstant kPeriodoEmissao = uR"SQL(
   AND v.data_emissao >= CAST(CAST(:DATA_INICIAL AS date) AS timestamp)
   AND v.data_emissao < CAST(CAST(:DATA_FINAL AS date) + 1 AS timestamp))SQL";
// Closed folders: titles of orders whose load list is closed, of kinds sent to the bank and
// collection types "CO", without an instruction of a type that generates a remittance (the
// title's links and instructions read by its key, through the title package).
constexpr platform::TextConstant kPastasFechadas = uR"SQL(
   AND zorva_fin.pkg_titulo_receber__pasta_fechada(v.sequencial_titulo_receber) = 1
   AND EXISTS (SELECT FROM zorva_fin.especie_titulo et
                WHERE et.sequencial_especie_titulo = v.sequencial_especie_titulo AND et.remessa_bancaria = 1)
   AND EXISTS (SELECT FROM zorva_fin.especie_cobranca ec
                WHERE ec.id_especie_cobranca = v.id_especie_cobranca AND ec.tipo = 'CO')
   AND zorva_fin.pkg_titulo_receber__instrucao_remessa(v.sequencial_titulo_receber) = 0)SQL";
// Added after kPastasFechadas when the kind's box is checked. It is an exact comparison with the
// code as typed, trimmed.
constexpr platform::TextConstant kPastasEspecie = uR"SQL(
   AND v.codigo_especie = :CODIGO_ESPECIE)SQL";

// The search's filter on one column of the base: %1 the base, %2 the column's expression, %3 the
// operator and its parameter.
constexpr platform::TextConstant kFiltro = uR"SQL(SELECT * FROM (
%1
) x
 WHERE %2 %3)SQL";
// The list without the titles already pending.
constexpr platform::TextConstant kMontado = uR"SQL(SELECT * FROM (
%1
) m
 WHERE NOT (m."Chave" = ANY (CAST(:PENDENTES AS numeric[]))))SQL";
// "Pesquisar e Incluir": every title found into key list 0 in one statement.
constexpr platform::TextConstant kInclui = uR"SQL(INSERT INTO zorva.clausula_in (chave, numero)
SELECT 0, a."Chave"
  FROM (
%1
) a
 WHERE NOT EXISTS (SELECT FROM zorva.clausula_in c WHERE c.chave = 0 AND c.numero = a."Chave"))SQL";
// Lists what key list 0 holds within a base statement. FormShow empties the list and later
// searches add to it, so titles from several "Pesquisar e Incluir" runs stay together while the
// base still returns them.
constexpr platform::TextConstant kIncluidos = uR"SQL(SELECT * FROM (
%1
) k
 WHERE k."Chave" IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 0))SQL";

// Read again by each step that needs the type instead of being kept. PERMITIDA must be 1 to use
// it, CAMPO_MODIFICACAO "I" unlocks the collection type, and COMPLEMENTO with TIPO_COMPLEMENTO set
// how the detail window takes the complement. No row means the code does not exist.
constexpr platform::TextConstant kTipoInstrucao = uR"SQL(SELECT i.gera_remessa, i.descricao, i.tipo_complemento,
       i.complemento, i.campo_modificacao,
       zorva_fin.pkg_instrucao_cobranca__permissao_usuario(i.codigo_instrucao_cobranca) AS permitida
  FROM zorva_fin.instrucao_cobranca i
 WHERE i.codigo_instrucao_cobranca = :CODIGO)SQL";
// The types the clerk may give, up to the company's ceiling when it has one.
constexpr platform::TextConstant kPesquisaInstrucao = uR"SQL(SELECT upper(i.descricao) AS "Descrição",
       i.codigo_instrucao_cobranca AS "Código"
  FROM zorva_fin.instrucao_cobranca i
 WHERE zorva_fin.pkg_instrucao_cobranca__permissao_usuario(i.codigo_instrucao_cobranca) = 1
   AND i.codigo_instrucao_cobranca <= coalesce((SELECT p.codigo_instrucao_cobranca FROM zorva_fin.parametros p
                                                  WHERE p.codigo_empresa = zorva.pkg_zorva__get_empresa()
                                                  ORDER BY p.id_parametro LIMIT 1), i.codigo_instrucao_cobranca))SQL";
// TIPO "CO" brings up the account panel, CODIGO_BANCO limits the accounts that may be chosen, and
// COBRANCA_ELETRONICA, with null read as 0, helps to pick a return's instruction.
constexpr platform::TextConstant kEspecieCobranca = uR"SQL(SELECT e.descricao, e.tipo, e.codigo_banco,
       coalesce(e.cobranca_eletronica, 0) AS cobranca_eletronica
  FROM zorva_fin.especie_cobranca e
 WHERE e.id_especie_cobranca = :ID)SQL";
constexpr platform::TextConstant kPesquisaEspecieCobranca = uR"SQL(SELECT e.id_especie_cobranca AS "Código",
       e.descricao AS "Descrição"
  FROM zorva_fin.especie_cobranca e)SQL";
constexpr platform::TextConstant kEmpresaLocal = uR"SQL(SELECT e.razao_social
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = :CODIGO)SQL";
constexpr platform::TextConstant kPesquisaEmpresaLocal = uR"SQL(SELECT e.codigo_empresa AS "Código",
       e.razao_social AS "Razão Social"
  FROM zorva_fis.empresa e
 ORDER BY e.codigo_empresa)SQL";
// The accounts of the collection type's bank of the local company or of a company the local
// company is a branch of; the bank and company bound. %1: the filter of a typed number or key.
constexpr platform::TextConstant kContas = uR"SQL(SELECT c.numero_conta AS "Número", c.nome AS "Descrição",
       b.codigo_banco AS "Banco", b.nome AS "Nome Banco", a.codigo_agencia AS "Agência",
       a.nome AS "Nome Agência", c.sequencial_conta_corrente AS "Chave"
  FROM zorva_fin.conta_corrente c
  LEFT JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = c.codigo_banco
 WHERE c.codigo_banco = CAST(:CODIGO_BANCO AS numeric)
   AND (c.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
        OR c.codigo_empresa IN (SELECT f.codigo_empresa FROM zorva_fis.filial f
                                 WHERE f.codigo_empresa_filial = CAST(:CODIGO_EMPRESA AS numeric)))%1
 ORDER BY b.codigo_banco, c.numero_conta)SQL";
// Each test is switched off by its own zero. A typed number 5521 is bound as '5521' with key 0, so
// only the number counts; an account picked with key 87 is bound as '0' with 87, so only the key
// counts.
constexpr platform::TextConstant kContasFiltro = uR"SQL(
   AND (CAST(:NUMERO_CONTA AS text) = '0' OR c.numero_conta = CAST(:NUMERO_CONTA AS text))
   AND (CAST(:SEQUENCIAL AS numeric) = 0 OR c.sequencial_conta_corrente = CAST(:SEQUENCIAL AS numeric)))SQL";
// The left joins keep an account that has no agency or bank row: it still loads, with those names
// null.
constexpr platform::TextConstant kContaCorrente = uR"SQL(SELECT c.sequencial_conta_corrente, c.numero_conta,
       c.nome AS descricao, c.codigo_banco, b.nome AS nome_banco, a.codigo_agencia, a.nome AS nome_agencia
  FROM zorva_fin.conta_corrente c
  LEFT JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = c.codigo_banco
 WHERE c.sequencial_conta_corrente = :SEQUENCIAL)SQL";
// Several kinds may share a code; the one with the lowest key gives the description, so the caller
// gets a single value.
constexpr platform::TextConstant kEspecieTitulo = uR"SQL(SELECT e.descricao
  FROM zorva_fin.especie_titulo e
 WHERE e.codigo_especie = :CODIGO
 ORDER BY e.sequencial_especie_titulo
 LIMIT 1)SQL";
constexpr platform::TextConstant kPesquisaEspecieTitulo =
    uR"SQL(SELECT e.descricao "Descrição", e.codigo_especie "Código"
  FROM ZORVA_FIN.Especie_Titulo e)SQL";
// In return mode, after a confirmation: the order's titles without those instructed (key list 5).
constexpr platform::TextConstant kSemInstruidos = uR"SQL(SELECT * FROM (
%1
) d
 WHERE d."Chave" NOT IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 5))SQL";
// The returns wizard's titles: the open titles of an order, with the columns of the list.
constexpr platform::TextConstant kTitulosDoPedido = uR"SQL(
  FROM zorva_fin.v_titulo_receber v
 WHERE v.data_baixa IS NULL
   AND v.sequencial_titulo_receber IN (SELECT r.sequencial_titulo_receber
                                         FROM zorva_fin.relacionamento_titulo_receber r
                                        WHERE r.sequencial_pedido = :SEQUENCIAL_PEDIDO))SQL";
// Empties one key list. List 0 collects the titles of "Pesquisar e Incluir" and list 5 those
// already instructed in a return.
constexpr platform::TextConstant kLimpaClausula = uR"SQL(DELETE FROM zorva.clausula_in WHERE chave = :CHAVE)SQL";

// Fills the %1 of kTituloColunas. Closed folders take the name from a database function, cut to 40
// characters; the other searches take the view's column. Both come out under the alias
// "Favorecido", so the grid and PreencheLinha need not know which was used.
QString favorecido(bool pastas)
{
    return pastas ? QStringLiteral("substr(zorva_fin.descricao_titulo_receber(v.sequencial_titulo_receber), 1, 40)")
                  : QStringLiteral("v.descricao_titulo");
}

// The order matters, since FormShow picks index 0, "Contendo", as the starting operator.
// SqlDaPesquisa refuses an operator missing from this list, so one added here must also be known
// to PredicadoPesquisa, which turns it into SQL.
const QStringList &operadores()
{
    static const QStringList o{QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                               QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
                               QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
    return o;
}

// Statements with %1 slots cannot be listed as they are, so they appear through their builders,
// nested the way the window runs them. The lambdas supply the arguments that a plain entry cannot
// carry. A new branch in a builder needs its own entry to be covered.
ZORVA_SQL_UNIT(
    {"kEmpresa", kEmpresa}, {"kTipoInstrucao", kTipoInstrucao}, {"kPesquisaInstrucao", kPesquisaInstrucao},
    {"kEspecieCobranca", kEspecieCobranca}, {"kPesquisaEspecieCobranca", kPesquisaEspecieCobranca},
    {"kEmpresaLocal", kEmpresaLocal}, {"kPesquisaEmpresaLocal", kPesquisaEmpresaLocal},
    {"kContaCorrente", kContaCorrente}, {"kEspecieTitulo", kEspecieTitulo},
    {"kPesquisaEspecieTitulo", kPesquisaEspecieTitulo}, {"kLimpaClausula", kLimpaClausula},
    {"SqlTitulo", &TF_Instrucao_Titulo::SqlTitulo},
    {"SqlPeriodo(vencimento)", [] { return TF_Instrucao_Titulo::SqlPeriodo(true); }},
    {"SqlPeriodo(emissao)", [] { return TF_Instrucao_Titulo::SqlPeriodo(false); }},
    {"SqlPastasFechadas", [] { return TF_Instrucao_Titulo::SqlPastasFechadas(false); }},
    {"SqlPastasFechadas(especie)", [] { return TF_Instrucao_Titulo::SqlPastasFechadas(true); }},
    {"SqlMontado(SqlFiltrado(Favorecido, Contendo, maiusculas))",
     [] {
         // Read from the inside out: the open titles, filtered on one column in upper case, then
         // without the pending ones. This is the text a search by name runs.
         return TF_Instrucao_Titulo::SqlMontado(
             TF_Instrucao_Titulo::SqlFiltrado(TF_Instrucao_Titulo::SqlTitulo(), QStringLiteral("Favorecido"),
                                              QStringLiteral("Contendo"), TF_Instrucao_Titulo::Caixa::Maiusculas));
     }},
    {"SqlMontado(SqlFiltrado(Valor, >=))",
     [] {
         // The period with an identical comparison, where the column may keep its own type instead
         // of being cast to text.
         return TF_Instrucao_Titulo::SqlMontado(
             TF_Instrucao_Titulo::SqlFiltrado(TF_Instrucao_Titulo::SqlPeriodo(true), QStringLiteral("Valor"),
                                              QStringLiteral(">="), TF_Instrucao_Titulo::Caixa::Identico));
     }},
    {"SqlInclui(SqlMontado(SqlFiltrado(Numero, Iniciado)))",
     [] {
         // The deepest nesting: the closed folders of one kind, filtered, without the pending
         // titles, and wrapped in the insert into key list 0.
         return TF_Instrucao_Titulo::SqlInclui(TF_Instrucao_Titulo::SqlMontado(
             TF_Instrucao_Titulo::SqlFiltrado(TF_Instrucao_Titulo::SqlPastasFechadas(true), QStringLiteral("Numero"),
                                              QStringLiteral("Iniciado"), TF_Instrucao_Titulo::Caixa::Minusculas)));
     }},
    {"SqlMontado(SqlIncluidos)",
     [] {
         return TF_Instrucao_Titulo::SqlMontado(TF_Instrucao_Titulo::SqlIncluidos(TF_Instrucao_Titulo::SqlTitulo()));
     }},
    {"SqlContas", [] { return TF_Instrucao_Titulo::SqlContas(false); }},
    {"SqlTitulosDoPedido", &TF_Instrucao_Titulo::SqlTitulosDoPedido},
    {"SqlSemInstruidos(SqlTitulosDoPedido)",
     [] { return TF_Instrucao_Titulo::SqlSemInstruidos(TF_Instrucao_Titulo::SqlTitulosDoPedido()); }},
    {"SqlContas(filtrada)", [] { return TF_Instrucao_Titulo::SqlContas(true); }});

// The name is read as Latin-1, which suits the unaccented names passed here; an accented column
// such as "Data Emissão" has to be asked for with a QString.
platform::db::Field &campo(platform::db::Dataset &d, const char *nome)
{
    return d.fieldByName(QString::fromLatin1(nome));
}

// Reads null as zero, so that sums and differences can take the field without testing it.
Decimal decimal(const platform::db::Field &f)
{
    return f.isNull() ? Decimal() : f.asDecimal();
}

// The message boxes of the local company and the account carry the caption ".:: Atenção ::.".
void aviso(const QString &texto, ui::MsgType tipo)
{
    // Any type other than Information gets the warning icon.
    ui::messageBox(texto, QStringLiteral(".:: Atenção ::."),
                   ui::MB_OK | (tipo == ui::MsgType::Information ? ui::MB_ICONINFORMATION : ui::MB_ICONWARNING));
}

} // namespace

// ---- return mode, as the returns wizard opens it -------------------------------------------------

namespace contas_receber {

// Opens the window over one order's titles and returns once it is closed. The mode flag, the
// statement and the suggested instruction are all set before showModal, because FormShow reads
// them and keeps what it finds.
void AbreInstrucoesDevolucao(QWidget *dono, qint64 pedido, bool primeiraAbertura)
{
    // Tested before anything is created: the tipo, extensao and quebraPeso read below come from
    // this open return.
    DevolucaoAberta *d = DevolucaoAbertaAtual();
    if (!d)
        throw platform::Exception(QStringLiteral("Nenhuma devolução aberta."));
    // 1.
    F_Instrucao_Titulo = ui::create<TF_Instrucao_Titulo>(dono);
    TF_Instrucao_Titulo *f = F_Instrucao_Titulo;
    // Has to be set before the window shows. With false, FormShow would replace the order's titles
    // with a general search.
    f->devolucao = true;
    // 2.
    f->Q_Titulo->close();
    // This text has no company, period or pending parameters. FormShow saves it in m_sqlDevolucao,
    // and Atualiza_Dados later wraps that copy to drop the titles already instructed.
    f->Q_Titulo->setSql(TF_Instrucao_Titulo::SqlTitulosDoPedido());
    f->Q_Titulo->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
    f->Q_Titulo->open();
    // 3.
    for (QWidget *w : std::initializer_list<QWidget *>{f->ComboBox1, f->ComboBox2, f->B_Pesquisa})
        w->setEnabled(false);
    if (primeiraAbertura)
        for (QWidget *w : std::initializer_list<QWidget *>{f->CheckBox1, f->DBLookupComboBox1, f->b_seleciona})
            w->setEnabled(false);
    // 4.
    const int codigo = instrucao_titulo::InstrucaoDaDevolucao(
        d->tipo(), d->extensao(), d->quebraPeso(),
        instrucao_titulo::LeCodigosDevolucao(BaseDados(), EmpresaAtual().toInt()), primeiraAbertura);
    // 0 means that no instruction follows from this kind of return, and the code is then left for
    // the clerk to fill in.
    if (codigo != 0) {
        f->Edit_Instrucao->setText(QString::number(codigo));
        f->Lb_Instrucao->setText(BuscaValor(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA"), QStringLiteral("DESCRICAO"),
                                            QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), codigo)
                                     .toString());
    }
    // 5.
    f->showModal();
    // The destructor already clears the global when it points to this window; the assignment after
    // it leaves the pointer null in any case.
    delete f;
    F_Instrucao_Titulo = nullptr;
}

} // namespace contas_receber

// ---- TContaCorrente ------------------------------------------------------------------------------

void TContaCorrente::carregaDados(qint64 sequencial)
{
    // A key without a row empties the object instead of keeping the previous account.
    // ValidaContaCorrente counts on this: a cancelled choice passes 0, nothing is found, and the
    // key it tests afterwards is no longer positive.
    const platform::db::Row r = platform::db::selectRow(BaseDados(), kContaCorrente, {{"SEQUENCIAL", sequencial}});
    if (!r) {
        limpaDados();
        return;
    }
    sequencialContaCorrente = r["SEQUENCIAL_CONTA_CORRENTE"].asId();
    numeroConta = r["NUMERO_CONTA"].asString();
    descricaoConta = r["DESCRICAO"].asString();
    // A null bank is stored as 0, as the code is a plain number here.
    codigoBanco = r["CODIGO_BANCO"].isNull() ? 0 : r["CODIGO_BANCO"].asId();
    nomeBanco = r["NOME_BANCO"].asString();
    codigoAgencia = r["CODIGO_AGENCIA"].asString();
    nomeAgencia = r["NOME_AGENCIA"].asString();
}

// Assigning a fresh object resets every field, including those added to the class later.
void TContaCorrente::limpaDados()
{
    *this = TContaCorrente();
}

// ---- the statements ----------------------------------------------------------------------------

QString TF_Instrucao_Titulo::SqlTitulo()
{
    // Only the column list goes through arg; the FROM part is joined afterwards. The statement
    // still needs its two company parameters bound before it is opened.
    return QString(kTituloColunas).arg(favorecido(false)) + kTituloDe;
}

QString TF_Instrucao_Titulo::SqlPeriodo(bool vencimento)
{
    return SqlTitulo() + (vencimento ? kPeriodoVencimento : kPeriodoEmissao);
}

QString TF_Instrucao_Titulo::SqlPastasFechadas(bool especie)
{
    // The period is not combined with the closed folders: the two checkboxes switch each other
    // off, so one base statement is enough for a search.
    return QString(kTituloColunas).arg(favorecido(true)) + kTituloDe + kPastasFechadas +
           (especie ? QString(kPastasEspecie) : QString());
}

// Wraps a base statement and tests one of its columns. For "Favorecido", "Contendo" and upper
// case, the outer WHERE tests upper(CAST(... AS text)) of x's column with the predicate's operator
// and parameter. The column must be one the base returns, by its exact alias, since it is quoted.
QString TF_Instrucao_Titulo::SqlFiltrado(const QString &base, const QString &coluna, const QString &operador,
                                         Caixa caixa)
{
    const QString nome = QStringLiteral("x.") + CampoEntreAspas(coluna);
    // Upper and lower case compare the column's text; LIKE needs text too; an identical
    // comparison compares the column as it is, the value read as its type.
    const QString expressao = caixa == Caixa::Maiusculas       ? QStringLiteral("upper(CAST(%1 AS text))").arg(nome)
                              : caixa == Caixa::Minusculas     ? QStringLiteral("lower(CAST(%1 AS text))").arg(nome)
                              : OperadorComparaTexto(operador) ? QStringLiteral("CAST(%1 AS text)").arg(nome)
                                                               : nome;
    // PredicadoPesquisa is called here only for its text, hence the empty value; LigaParametros
    // calls it again for the value to bind. The three-argument arg fills all slots in one pass, so
    // a "%1" inside the base would not be taken for a slot.
    return QString(kFiltro).arg(base, expressao, PredicadoPesquisa(operador, QString()).Texto);
}

QString TF_Instrucao_Titulo::SqlMontado(const QString &pesquisa)
{
    // The outermost layer of a listed search. It is put on anew at each reading, with PENDENTES
    // bound to the rows pending at that moment.
    return QString(kMontado).arg(pesquisa);
}

QString TF_Instrucao_Titulo::SqlInclui(const QString &pesquisa)
{
    // The insert takes "Chave" from the wrapped search and skips keys already in list 0, so
    // running the same search twice adds nothing. The search's parameters pass through and must be
    // bound as usual.
    return QString(kInclui).arg(pesquisa);
}

QString TF_Instrucao_Titulo::SqlIncluidos(const QString &base)
{
    return QString(kIncluidos).arg(base);
}

QString TF_Instrucao_Titulo::SqlSemInstruidos(const QString &titulos)
{
    // Wraps the order's statement without touching its parameters, which the caller has to bind
    // again.
    return QString(kSemInstruidos).arg(titulos);
}

QString TF_Instrucao_Titulo::SqlTitulosDoPedido()
{
    // Uses the same column list as SqlTitulo, so the grid, PreencheLinha and the complement's
    // calculation read both kinds of list by the same names.
    return QString(kTituloColunas).arg(favorecido(false)) + kTitulosDoPedido;
}

// Without the filter it feeds the lookup window; with it, the check of a typed number or a chosen
// key. The first column order matters: the lookup returns column 7, "Chave".
QString TF_Instrucao_Titulo::SqlContas(bool filtrada)
{
    return QString(kContas).arg(filtrada ? QString(kContasFiltro) : QString());
}

// ---- the window --------------------------------------------------------------------------------

TF_Instrucao_Titulo::TF_Instrucao_Titulo(QWidget *AOwner) : TF_Single_Form(AOwner, QStringLiteral("F_Instrucao_Titulo"))
{
    using platform::db::DataSource;
    using platform::db::Query;
    setCaption(QStringLiteral("Instruções"));
    B_Sair->setToolTip(QStringLiteral("Sair do programa"));
    B_Confirmar = ToolBar1->addButton(QStringLiteral("&Confirmar"), QStringLiteral("B_Confirmar"),
                                      QStringLiteral("Confirmar operação"));
    B_Confirmar->setGlyph(QStyle::SP_DialogApplyButton);

    auto consulta = [this](Query *&q, const char *nome) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
    };
    consulta(Q_Empresa, "Q_Empresa");
    Q_Empresa->setSql(kEmpresa);
    consulta(Q_Titulo, "Q_Titulo");
    // Only the text is set here; the list is opened by FormShow, or by AbreInstrucoesDevolucao
    // after it has put in the order's statement.
    Q_Titulo->setSql(SqlMontado(SqlTitulo()));
    consulta(Q_Auxiliar, "Q_Auxiliar");
    DS_Empresa = new DataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->setDataSet(Q_Empresa);
    DS_Titulo = new DataSource(this);
    DS_Titulo->setObjectName(QStringLiteral("DS_Titulo"));
    DS_Titulo->setDataSet(Q_Titulo);
    // The pending instructions live in memory in this dataset until B_ConfirmarClick writes them;
    // closing the window before that discards them. The 40 characters of FAVORECIDO and
    // DESCRICAO_INSTRUCAO are the length PreencheLinha cuts its texts to.
    Q_Instrucao = new platform::db::MemoryDataset(this);
    Q_Instrucao->setObjectName(QStringLiteral("Q_Instrucao"));
    Q_Instrucao->addNumericFieldDef(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), 12, 0);
    Q_Instrucao->addFieldDef(QStringLiteral("NUMERO_TITULO"), 30);
    Q_Instrucao->addFieldDef(QStringLiteral("NUMERO_TITULO_BANCO"), 30);
    Q_Instrucao->addDateTimeFieldDef(QStringLiteral("DATA_VENCIMENTO"));
    Q_Instrucao->addNumericFieldDef(QStringLiteral("VALOR"), 15, 2);
    Q_Instrucao->addFieldDef(QStringLiteral("FAVORECIDO"), 40);
    Q_Instrucao->addNumericFieldDef(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), 10, 0);
    Q_Instrucao->addDateTimeFieldDef(QStringLiteral("DATA"));
    Q_Instrucao->addNumericFieldDef(QStringLiteral("USUARIO"), 10, 0);
    Q_Instrucao->addFieldDef(QStringLiteral("COMPLEMENTO"), 30);
    Q_Instrucao->addFieldDef(QStringLiteral("DESCRICAO_INSTRUCAO"), 40);
    Q_Instrucao->addNumericFieldDef(QStringLiteral("ID_ESPECIE_COBRANCA"), 10, 0);
    Q_Instrucao->addFieldDef(QStringLiteral("OBSERVACAO"), 1024);
    Q_Instrucao->addNumericFieldDef(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), 10, 0);
    Q_Instrucao->afterOpen = [](platform::db::Dataset &d) {
        campo(d, "VALOR").setDisplayFormat(QStringLiteral(",0.00"));
        campo(d, "DATA_VENCIMENTO").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };
    DS_Instrucao = new DataSource(this);
    DS_Instrucao->setObjectName(QStringLiteral("DS_Instrucao"));
    DS_Instrucao->setDataSet(Q_Instrucao);
    // Each search closes the query and gives it a new text, so the formats are set again after
    // each opening. The names are the aliases of kTituloColunas.
    Q_Titulo->afterOpen = [](platform::db::Dataset &d) {
        campo(d, "Valor").setDisplayFormat(QStringLiteral(",0.00"));
        campo(d, "Vencimento").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };

    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    // Takes the member by reference, so that make can store the new button in it while the same
    // call hands the item to the layout.
    auto busca = [](SpeedButton *&b, const char *nome) {
        return make(b, QString::fromLatin1(nome), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                    [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonIconOnly); });
    };
    auto botao = [](SpeedButton *&b, const char *nome, const QString &t, QStyle::StandardPixmap p) {
        return make(b, QString::fromLatin1(nome), text(t), glyph(p),
                    [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); });
    };
    // Most controls are created while this layout is built, so the buddies, columns and handlers
    // below must come after it. Both Cells have eight columns, numbered from 0, and
    // columnStretch(7, 1) widens the last one. In the account panel, three empty cells put "Banco"
    // in column 3, under the local company's name, and three more put "Agência" in column 7, under
    // the account's.
    Column{
        margins(6, 6, 6, 6),
        Cells{columnStretch(7, 1), make(Label_Instrucao, "Label_Instrucao", text(QStringLiteral("Ins&trução"))),
              make(Edit_Instrucao, "Edit_Instrucao", fixedWidth(70)), busca(b_instrucao, "b_instrucao"),
              make(Lb_Instrucao, "Lb_Instrucao", minWidth(300)),
              make(Label_Especie, "Label_Especie", text(QStringLiteral("Espécie Co&brança"))),
              make(Edit_Especie, "Edit_Especie", fixedWidth(70)), busca(b_especie, "b_especie"),
              make(Lb_Especie, "Lb_Especie", minWidth(260))},
        panel(make(pnlContaCorrente, "pnlContaCorrente", hidden()),
              Cells{noMargins(), columnStretch(7, 1), legenda(QStringLiteral("Local ")),
                    make(edtEmpresaLocal, "edtEmpresaLocal", fixedWidth(70)), busca(btnEmpresaLocal, "btnEmpresaLocal"),
                    make(lblEmpresaLocal, "lblEmpresaLocal", minWidth(300)), legenda(QStringLiteral("Conta Corrente ")),
                    make(edtContaCorrente, "edtContaCorrente", fixedWidth(110)),
                    busca(btnContaCorrente, "btnContaCorrente"),
                    make(lblContaCorrente, "lblContaCorrente", minWidth(260)), br(), empty(), empty(), empty(),
                    Row{noMargins(), legenda(QStringLiteral("Banco")), make(lblBanco, "lblBanco", minWidth(240)),
                        stretch()},
                    empty(), empty(), empty(),
                    Row{noMargins(), legenda(QStringLiteral("Agência")), make(lblAgencia, "lblAgencia", minWidth(220)),
                        stretch()}}),
        grow(panel(make(GroupBox1, "GroupBox1", title(QStringLiteral(" Títulos "))),
                   Column{margins(6, 4, 6, 6),
                          Row{noMargins(), make(Label_Empresa, "Label_Empresa", text(QStringLiteral("E&mpresa"))),
                              make(DBLookupComboBox1, "DBLookupComboBox1", minWidth(300)),
                              legenda(QStringLiteral("Filtro")), make(ComboBox1, "ComboBox1", minWidth(150)),
                              make(ComboBox2, "ComboBox2",
                                   [](QComboBox *c) {
                                       c->addItems(operadores());
                                       c->setMinimumWidth(100);
                                   }),
                              make(Edit_Palavra, "Edit_Palavra", minWidth(160),
                                   [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); }),
                              make(RadioMaiusculas, "RadioMaiusculas", text(QStringLiteral("&Maiúsculas"))),
                              make(RadioMinusculas, "RadioMinusculas", text(QStringLiteral("Mi&núsculas"))),
                              make(RadioIdentico, "RadioIdentico", text(QStringLiteral("&Idêntico"))), stretch()},
                          Row{noMargins(),
                              botao(B_Pesquisa, "B_Pesquisa", QStringLiteral("&Pesquisar"), QStyle::SP_FileDialogStart),
                              botao(B_PesquisaInclui, "B_PesquisaInclui", QStringLiteral("Pesquisar e &Incluir"),
                                    QStyle::SP_FileDialogNewFolder),
                              botao(b_seleciona, "b_seleciona", QStringLiteral("Selecionar &Todos"),
                                    QStyle::SP_DialogYesButton),
                              make(CheckBox1, "CheckBox1", text(QStringLiteral("Período"))),
                              make(RadioVencimento, "RadioVencimento", text(QStringLiteral("Vencimento")), checked()),
                              make(RadioEmissao, "RadioEmissao", text(QStringLiteral("Emissão"))),
                              make(DateEdit1, "DateEdit1", fixedWidth(110)),
                              make(DateEdit2, "DateEdit2", fixedWidth(110)), stretch()},
                          Row{noMargins(),
                              make(CheckBox2, "CheckBox2", text(QStringLiteral("Todos os Títulos de Pastas Fechadas"))),
                              make(CheckBox3, "CheckBox3", text(QStringLiteral("Espécie"))),
                              make(Edit_EspecieTitulo, "Edit_EspecieTitulo", fixedWidth(60),
                                   [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); }),
                              busca(b_especie_titulo, "b_especie_titulo"),
                              make(Lb_EspecieTitulo, "Lb_EspecieTitulo", minWidth(240)), stretch()},
                          grow(make(DBGrid1, "DBGrid1", dataSource(DS_Titulo), readOnly()))}),
             3),
        grow(panel(make(GroupBox2, "GroupBox2", title(QStringLiteral("Instruções"))),
                   Column{margins(6, 4, 6, 6), grow(make(DBGrid2, "DBGrid2", dataSource(DS_Instrucao), readOnly())),
                          Row{noMargins(), legenda(QStringLiteral("Total")),
                              make(Lb_Total, "Lb_Total", bold(), minWidth(120)), stretch(),
                              botao(B_Adiciona, "B_Adiciona", QStringLiteral("&Adiciona"), QStyle::SP_ArrowDown),
                              botao(B_Remove, "B_Remove", QStringLiteral("&Remove"), QStyle::SP_ArrowUp)}}),
             2),
    }
        .attachTo(ClientArea);
    // The captions' keys move to their fields.
    Label_Instrucao->setBuddy(Edit_Instrucao);
    Label_Especie->setBuddy(Edit_Especie);
    Label_Empresa->setBuddy(DBLookupComboBox1);
    DBLookupComboBox1->setListSource(DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("NOME"));
    // Several titles can be marked; B_AdicionaClick makes one pending row for each when two or
    // more are, and otherwise works on the current title.
    DBGrid1->setMultiSelect(true);
    // Not every column of the query is shown: valor_aberto and abatimento are read by
    // B_AdicionaClick to work out the complement of a return.
    DBGrid1->addColumn(QStringLiteral("Codigo Empresa"), QStringLiteral("Empresa"), 55);
    DBGrid1->addColumn(QStringLiteral("Chave"), QStringLiteral("Chave"), 70);
    DBGrid1->addColumn(QStringLiteral("Especie"), QStringLiteral("Esp."), 45);
    DBGrid1->addColumn(QStringLiteral("Numero"), QStringLiteral("Número"), 100);
    DBGrid1->addColumn(QStringLiteral("NUMERO_TITULO_BANCO"), QStringLiteral("No Titulo Banco"), 110);
    DBGrid1->addColumn(QStringLiteral("Favorecido"), QStringLiteral("Favorecido"), 300);
    DBGrid1->addColumn(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), 80);
    DBGrid1->addColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 100);
    DBGrid2->addColumn(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), QStringLiteral("Chave"), 70);
    DBGrid2->addColumn(QStringLiteral("NUMERO_TITULO"), QStringLiteral("Número"), 100);
    DBGrid2->addColumn(QStringLiteral("NUMERO_TITULO_BANCO"), QStringLiteral("No Título Banco"), 110);
    DBGrid2->addColumn(QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("Vencimento"), 80);
    DBGrid2->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100);
    DBGrid2->addColumn(QStringLiteral("DESCRICAO_INSTRUCAO"), QStringLiteral("Instrução"), 220);
    DBGrid2->addColumn(QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento"), 110);
    DBGrid2->addColumn(QStringLiteral("OBSERVACAO"), QStringLiteral("Observação"), 250);
    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Adiciona1 =
        PopupMenu1->addItem(QStringLiteral("&Adiciona"), QStringLiteral("Adiciona1"), QKeySequence(Qt::Key_Insert));
    PopupMenu1->attachTo(DBGrid1);
    PopupMenu2 = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    Remove1 = PopupMenu2->addItem(QStringLiteral("&Remove"), QStringLiteral("Remove1"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu2->attachTo(DBGrid2);
    defineTamanhoCliente(1180, 680);

    B_Confirmar->onClick = [this](QObject *s) { B_ConfirmarClick(s); };
    B_Pesquisa->onClick = [this](QObject *s) { B_PesquisaClick(s); };
    B_PesquisaInclui->onClick = [this](QObject *s) { B_PesquisaIncluiClick(s); };
    b_seleciona->onClick = [this](QObject *s) { b_selecionaClick(s); };
    b_instrucao->onClick = [this](QObject *s) { b_instrucaoClick(s); };
    b_especie->onClick = [this](QObject *s) { b_especieClick(s); };
    btnEmpresaLocal->onClick = [this](QObject *s) { btnEmpresaLocalClick(s); };
    btnContaCorrente->onClick = [this](QObject *s) { btnContaCorrenteClick(s); };
    b_especie_titulo->onClick = [this](QObject *s) { b_especie_tituloClick(s); };
    B_Adiciona->onClick = [this](QObject *s) { B_AdicionaClick(s); };
    B_Remove->onClick = [this](QObject *s) { B_RemoveClick(s); };
    // The menu items press the buttons instead of calling the handlers, so the keys obey the same
    // enabled state and take the same path as a click.
    Adiciona1->onClick = [this](QObject *) {
        if (B_Adiciona->isEnabled())
            B_Adiciona->performClick();
    };
    Remove1->onClick = [this](QObject *) {
        if (B_Remove->isEnabled())
            B_Remove->performClick();
    };
    Edit_Instrucao->onExit = [this](QObject *s) { Edit_InstrucaoExit(s); };
    Edit_Especie->onExit = [this](QObject *s) { Edit_EspecieExit(s); };
    edtEmpresaLocal->onExit = [this](QObject *s) { edtEmpresaLocalExit(s); };
    edtContaCorrente->onExit = [this](QObject *s) { edtContaCorrenteExit(s); };
    Edit_EspecieTitulo->onExit = [this](QObject *s) { Edit_EspecieTituloExit(s); };
    // Qt emits clicked for the user's action but not for setChecked, so code that changes a box
    // has to call its handler itself, as CheckBox1Click and CheckBox2Click do for each other.
    // These are plain Qt connections, so guarded wraps the call: exceptions are not meant to pass
    // through Qt's signal delivery.
    QObject::connect(CheckBox1, &QCheckBox::clicked, this,
                     [this] { ui::guarded([this] { CheckBox1Click(CheckBox1); }); });
    QObject::connect(CheckBox2, &QCheckBox::clicked, this,
                     [this] { ui::guarded([this] { CheckBox2Click(CheckBox2); }); });
    QObject::connect(CheckBox3, &QCheckBox::clicked, this,
                     [this] { ui::guarded([this] { CheckBox3Click(CheckBox3); }); });
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { OrdenaTitulos(c); };
    // F3 runs the lookup of a field whose button is enabled.
    for (auto [edit, b] : {std::pair{Edit_Instrucao, b_instrucao}, std::pair{Edit_Especie, b_especie},
                           std::pair{edtEmpresaLocal, btnEmpresaLocal}, std::pair{edtContaCorrente, btnContaCorrente},
                           std::pair{Edit_EspecieTitulo, b_especie_titulo}})
        AoPressionarTecla(edit, [botao = b](int &key) {
            // The button is copied into botao because a structured binding could not be captured
            // by name before C++20. The key is set to 0 before the click, so the press counts as
            // used when the lookup opens. A locked field, such as the collection type, ignores F3.
            if (key == Qt::Key_F3 && botao->isEnabled()) {
                key = 0;
                botao->performClick();
            }
        });
}

// The comparison keeps the pointer of another window that may have been opened since.
TF_Instrucao_Titulo::~TF_Instrucao_Titulo()
{
    if (F_Instrucao_Titulo == this)
        F_Instrucao_Titulo = nullptr;
}

void TF_Instrucao_Titulo::FormCreate(QObject *Sender)
{
    TF_Single_Form::FormCreate(Sender);
    // 1.
    sql_anterior_titulo = Q_Titulo->sqlText();
    // Holds the search without the pending filter, which Montar_SQL_Titulo puts on at each
    // reading. It starts as all open titles.
    sql_apos_pesquisa = SqlTitulo();
    // One detail window serves the whole life of this form. It is bound to the pending rows, so it
    // edits the row B_AdicionaClick has just appended, and PreparaComplemento has to reset it for
    // each use.
    Detalhe = ui::create<TF_Instrucao_Titulo_Detalhe>(this);
    Detalhe->Liga(DS_Instrucao);
    // The order counts: the list is loaded from the open query, and only then can key 0,
    // "<Todas>", be selected.
    Q_Empresa->open();
    DBLookupComboBox1->reloadList();
    DBLookupComboBox1->setKeyValue(0);
    contaCorrenteSelecionada.limpaDados();
}

void TF_Instrucao_Titulo::FormDestroy(QObject *Sender)
{
    // The detail window is bound to a data source of this form, so it goes first, before the base
    // class does its own closing work.
    delete Detalhe;
    Detalhe = nullptr;
    TF_Single_Form::FormDestroy(Sender);
}

// Null outside return mode, even if a return happens to be open elsewhere. Callers test the
// pointer instead of the flag when they need the return's data.
contas_receber::DevolucaoAberta *TF_Instrucao_Titulo::Devolucao() const
{
    return devolucao ? contas_receber::DevolucaoAbertaAtual() : nullptr;
}

// Puts the window in its starting state at each show: key lists, labels, an empty set of pending
// rows, the title list, the search fields and the buttons. The list must be open before the column
// names are read from it, and the pending rows must exist before the list is opened.
void TF_Instrucao_Titulo::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    // 2.
    filtro_pesquisar_incluir.clear();
    pnlContaCorrente->setVisible(false);
    // Leftovers would change the lists: keys in 0 would join the next "Pesquisar e Incluir", and
    // keys in 5 would hide titles of a return after its first confirmation.
    for (int chave : {0, 5})
        platform::db::executeSql(BaseDados(), kLimpaClausula, {{"CHAVE", chave}});
    // In return mode AbreInstrucoesDevolucao may already have filled in the instruction, so its
    // label is left alone.
    if (!devolucao)
        Lb_Instrucao->setText(QStringLiteral("< Nenhum >"));
    Lb_Especie->setText(QStringLiteral("< Nenhum >"));
    // The collection type opens with a type that changes it; in return mode it is chosen to
    // choose the return's instruction again.
    Edit_Especie->setEnabled(devolucao);
    b_especie->setEnabled(devolucao);
    // Creates the empty pending set before the list is opened, because the PENDENTES parameter is
    // read from it.
    Q_Instrucao->createDataSet();
    if (!devolucao)
        Montar_SQL_Titulo();
    else {
        // Kept as it was before any confirmation, so that Atualiza_Dados can wrap the same text
        // each time.
        m_sqlDevolucao = Q_Titulo->sqlText();
        if (!Q_Titulo->active())
            Q_Titulo->open();
    }
    // The column choice is read from the open query, so its names are exactly the aliases
    // SqlFiltrado can quote; SqlDaPesquisa also checks against this list.
    m_campos.clear();
    for (platform::db::Field *f : Q_Titulo->fields())
        m_campos << f->fieldName();
    ComboBox1->clear();
    ComboBox1->addItems(m_campos);
    // Index 4 is "Favorecido", after Chave, Numero, Codigo Empresa and Especie. With fewer fields
    // the last one is taken, and with none the index is -1, which selects nothing.
    ComboBox1->setCurrentIndex(std::min<int>(4, int(m_campos.size()) - 1));
    ComboBox2->setCurrentIndex(0);
    for (QRadioButton *r : {RadioMaiusculas, RadioMinusculas, RadioIdentico}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for a moment. With none checked, SqlDaPesquisa falls through to the identical
        // comparison.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    // The handlers are run by hand to bring the visible fields in line with the boxes, whatever
    // state those were left in.
    CheckBox1Click(CheckBox1);
    CheckBox2Click(CheckBox2);
    valor_total = Decimal();
    // Comes after the list is open and the pending set exists, since the buttons are enabled from
    // both.
    MostraTotalEBotoes();
    if (!devolucao)
        Edit_Instrucao->setFocus(Qt::OtherFocusReason);
}

// ---- the title list ------------------------------------------------------------------------------

QList<qint64> TF_Instrucao_Titulo::Pendentes() const
{
    // The keys of the pending rows, in their order. Before the dataset is created the list is
    // empty, which leaves the title list unlimited.
    QList<qint64> l;
    if (!Q_Instrucao->active())
        return l;
    // The walk moves the lower grid's cursor, so the row it stood on is kept and restored; an
    // empty dataset has none to go back to.
    const platform::db::Bookmark b = Q_Instrucao->bookmark();
    for (Q_Instrucao->first(); !Q_Instrucao->eof(); Q_Instrucao->next())
        l << campo(*Q_Instrucao, "SEQUENCIAL_TITULO_RECEBER").asId();
    if (b)
        Q_Instrucao->gotoBookmark(b);
    return l;
}

// Fills whichever parameters the query's text has and passes over the others, so one method serves
// all the nested forms. It must run after setSql, and it reads the fields on screen at that
// moment, not as they were when the text was built.
void TF_Instrucao_Titulo::LigaParametros(platform::db::Query &q)
{
    using platform::db::Param;
    const auto liga = [&q](const char *nome, const QVariant &v) {
        if (Param *p = q.params().findParam(QString::fromLatin1(nome)))
            p->setValue(v);
    };
    // No company chosen counts as 0, which kTituloDe reads as every company.
    liga("CODIGO_EMPRESA", DBLookupComboBox1->keyValue().isNull() ? 0 : DBLookupComboBox1->keyValue().toInt());
    // 3.
    const int local = pnlContaCorrente->isVisible() ? edtEmpresaLocal->text().trimmed().toInt() : 0;
    // The local company limits the list only while the account panel is visible: "12" typed there
    // binds 12. A hidden panel, an empty field or text that is not a number binds 0, which lifts
    // the limit.
    liga("CODIGO_EMPRESA_LOCAL", local);
    if (Param *p = q.params().findParam(QStringLiteral("DATA_INICIAL")))
        p->setAsDate(DateEdit1->date());
    if (Param *p = q.params().findParam(QStringLiteral("DATA_FINAL")))
        p->setAsDate(DateEdit2->date());
    liga("CODIGO_ESPECIE", Edit_EspecieTitulo->text().trimmed());
    // The value needs the same case as the column's expression in SqlFiltrado: with "Minúsculas"
    // checked, "SILVA" is bound as "silva" against lower(...). With a different case on either
    // side the comparison would find nothing. The operator then shapes the value through the same
    // PredicadoPesquisa that gave the text.
    if (Param *p = q.params().findParam(kParametroPesquisa)) {
        QString v = Edit_Palavra->text().trimmed();
        if (RadioMaiusculas->isChecked())
            v = v.toUpper();
        else if (RadioMinusculas->isChecked())
            v = v.toLower();
        p->setAsString(PredicadoPesquisa(ComboBox2->currentText(), v).Valor);
    }
    // The array is read afresh at each opening, which is how a title leaves the list once added
    // and comes back once removed.
    liga("PENDENTES", platform::db::arrayValue(Pendentes()));
}

// The text is set before the parameters are bound, because they belong to the text; values bound
// earlier would be those of the previous statement.
void TF_Instrucao_Titulo::AbreTitulos(platform::db::Query &q, const QString &sql)
{
    q.close();
    q.setSql(sql);
    LigaParametros(q);
    q.open();
}

// Chooses the base by the checkboxes, the period before the closed folders, and puts the filter on
// it when there is a word to look for. The result still contains titles already pending; the
// callers take those out.
QString TF_Instrucao_Titulo::SqlDaPesquisa() const
{
    const QString base = CheckBox1->isChecked()   ? SqlPeriodo(RadioVencimento->isChecked())
                         : CheckBox2->isChecked() ? SqlPastasFechadas(CheckBox3->isChecked())
                                                  : SqlTitulo();
    const QString coluna = ComboBox1->currentText();
    // The column name becomes part of the SQL text, so it has to be one of the names FormShow read
    // from the query. An unknown column or an empty word gives the base without a filter.
    if (Edit_Palavra->text().trimmed().isEmpty() || !m_campos.contains(coluna))
        return base;
    const QString operador = ComboBox2->currentText();
    // The operator also shapes the SQL text, so one outside the fixed list stops the search with
    // an error instead of being passed on.
    if (!operadores().contains(operador))
        throw platform::Exception(QStringLiteral("Operador de pesquisa inválido: %1").arg(operador));
    return SqlFiltrado(base, coluna, operador,
                       RadioMaiusculas->isChecked()   ? Caixa::Maiusculas
                       : RadioMinusculas->isChecked() ? Caixa::Minusculas
                                                      : Caixa::Identico);
}

// Reads the title list again from the last search. sql_apos_pesquisa is kept without the pending
// filter, so repeated readings do not wrap the text more deeply each time.
void TF_Instrucao_Titulo::Montar_SQL_Titulo()
{
    // 5.
    AbreTitulos(*Q_Titulo, SqlMontado(sql_apos_pesquisa));
    B_Adiciona->setEnabled(!Q_Titulo->isEmpty() || (Q_Instrucao->active() && !Q_Instrucao->isEmpty()));
    B_Adiciona->setEnabled(!Q_Titulo->isEmpty());
    Adiciona1->setEnabled(!Q_Titulo->isEmpty());
}

void TF_Instrucao_Titulo::B_PesquisaClick(QObject *)
{
    // 4.
    if (devolucao)
        return;
    // In return mode the method has already left: the list there is the order's, and
    // ValidaEmpresaLocal also calls this method in that mode.
    CursorSQL cursor;
    // The marks are bookmarks into the rows about to be replaced, so they are dropped before the
    // new search.
    DBGrid1->clearRowSelection();
    sql_apos_pesquisa = SqlDaPesquisa();
    Montar_SQL_Titulo();
}

// Runs the search inside the database as an insert into key list 0, lists what that list holds,
// and presses "Adiciona" if the insert brought anything new.
void TF_Instrucao_Titulo::B_PesquisaIncluiClick(QObject *)
{
    // 6.
    if (devolucao)
        return;
    int encontrados = 0;
    {
        // The inner block ends the cursor object before the click below, which may open the detail
        // window and wait for the clerk.
        CursorSQL cursor;
        DBGrid1->clearRowSelection();
        const QString pesquisa = SqlDaPesquisa();
        sql_apos_pesquisa2 = SqlInclui(SqlMontado(pesquisa));
        Q_Auxiliar->close();
        Q_Auxiliar->setSql(sql_apos_pesquisa2);
        LigaParametros(*Q_Auxiliar);
        // Counts the rows inserted, not the rows found: a search whose titles are all in key list
        // 0 already gives 0, and then nothing is added.
        encontrados = Q_Auxiliar->execSQL();
        // The base goes in without the word filter, because key list 0 already holds the outcome
        // of the search; keeping the filter would hide titles that an earlier word had found.
        const QString base = CheckBox1->isChecked()   ? SqlPeriodo(RadioVencimento->isChecked())
                             : CheckBox2->isChecked() ? SqlPastasFechadas(CheckBox3->isChecked())
                                                      : SqlTitulo();
        filtro_pesquisar_incluir = pesquisa;
        sql_apos_pesquisa = SqlIncluidos(base);
        Montar_SQL_Titulo();
    }
    if (encontrados > 0 && B_Adiciona->isEnabled())
        B_Adiciona->performClick();
}

void TF_Instrucao_Titulo::b_selecionaClick(QObject *)
{
    if (!Q_Titulo->active())
        return;
    // Marks the rows by position, which is the selection B_AdicionaClick then turns into pending
    // rows; the cursor goes back to the first title.
    for (int i = 0; i < Q_Titulo->recordCount(); ++i)
        DBGrid1->selectRow(i, true);
    Q_Titulo->first();
}

void TF_Instrucao_Titulo::OrdenaTitulos(DBGridColumn *Column)
{
    OrdenaPorColuna(Column);
}

int TF_Instrucao_Titulo::TitulosSelecionados() const
{
    return int(DBGrid1->selectedRows().size());
}

// ---- instruction, collection type, local company and account -------------------------------------

int TF_Instrucao_Titulo::CodigoInstrucao() const
{
    // An empty field, or text that is not a number, gives 0, which the callers treat as no
    // instruction.
    return Edit_Instrucao->text().trimmed().toInt();
}

// Text in a locked field does not count. With the field disabled the answer is 0, and
// PreencheLinha then leaves the row's collection type null.
qint64 TF_Instrucao_Titulo::EspecieCobranca() const
{
    return Edit_Especie->isEnabled() ? Edit_Especie->text().trimmed().toLongLong() : 0;
}

QString TF_Instrucao_Titulo::TipoComplemento() const
{
    // Without a code there is nothing to look up, so the database is not asked.
    if (CodigoInstrucao() == 0)
        return {};
    const platform::db::Row r = platform::db::selectRow(BaseDados(), kTipoInstrucao, {{"CODIGO", CodigoInstrucao()}});
    return r ? r["TIPO_COMPLEMENTO"].asString().trimmed() : QString();
}

// Hiding the panel does more than tidy the screen: from then on LigaParametros binds local company
// 0, so the next reading of the list is no longer limited by it.
void TF_Instrucao_Titulo::LimpaConta()
{
    for (DBEdit *e : {edtEmpresaLocal, edtContaCorrente})
        e->clear();
    for (QLabel *l : {lblEmpresaLocal, lblContaCorrente, lblBanco, lblAgencia})
        l->clear();
    contaCorrenteSelecionada.limpaDados();
    pnlContaCorrente->setVisible(false);
}

// Checks the typed code, shows its description, and opens or locks the collection type according
// to the instruction. b_instrucaoClick calls it as well after filling in the code.
void TF_Instrucao_Titulo::Edit_InstrucaoExit(QObject *)
{
    // 7.
    Lb_Instrucao->setText(QStringLiteral("< Nenhum >"));
    // An empty code is accepted here and leaves the collection type's fields as they are;
    // B_AdicionaClick is where a missing instruction is refused.
    if (Edit_Instrucao->text().trimmed().isEmpty())
        return;
    const platform::db::Row r = platform::db::selectRow(BaseDados(), kTipoInstrucao, {{"CODIGO", CodigoInstrucao()}});
    if (!r) {
        ui::messageDlg(QStringLiteral("Instrução cobrança inválida !"), ui::MsgType::Error, ui::mbOK);
        Edit_Instrucao->setFocus(Qt::OtherFocusReason);
        throw platform::Abort();
    }
    // The label was set back to "< Nenhum >" at the start, so a refused type does not show its
    // description. Unlike for an unknown code, the focus is not sent back to the field.
    if (r["PERMITIDA"].asInteger() != 1) {
        ui::messageDlg(it::TextoRecusa({it::Recusa::Motivo::SemPermissao, r["DESCRICAO"].asString()}, UsuarioBanco()),
                       ui::MsgType::Information, ui::mbOK);
        throw platform::Abort();
    }
    Lb_Instrucao->setText(r["DESCRICAO"].asString());
    // "I" marks a type that changes the title's collection type. B_AdicionaClick tests the same
    // mark again before it asks for one.
    const bool mudaEspecie = r["CAMPO_MODIFICACAO"].asString().trimmed() == QLatin1String("I");
    Edit_Especie->setEnabled(mudaEspecie);
    b_especie->setEnabled(mudaEspecie);
    if (mudaEspecie) {
        Edit_Especie->setFocus(Qt::OtherFocusReason);
    } else {
        // Drops a collection type and account chosen for an earlier instruction, so they do not go
        // into the rows added under this one.
        Edit_Especie->clear();
        Lb_Especie->setText(QStringLiteral("< Nenhum >"));
        LimpaConta();
        // In return mode this box is disabled, so the focus is not sent to it.
        if (ComboBox1->isEnabled())
            ComboBox1->setFocus(Qt::OtherFocusReason);
    }
}

void TF_Instrucao_Titulo::b_instrucaoClick(QObject *)
{
    Edit_Instrucao->setFocus(Qt::OtherFocusReason);
    // The first number is the position of the column returned, here 2, "Código". Changing the
    // column order of the statement means changing this number too.
    const QVariant v = F_PesquisaGlobal2->Open(kPesquisaInstrucao, 2, 1, 1, pgWordSearch);
    if (v.isNull())
        return;
    Edit_Instrucao->setText(v.toString());
    // The code was set by the program, so the exit check is called directly to fill in the label
    // and the collection type's state.
    Edit_InstrucaoExit(Edit_Instrucao);
}

// Shows the collection type's name and brings up the account panel for type "CO". In return mode
// the choice also decides the instruction again.
void TF_Instrucao_Titulo::Edit_EspecieExit(QObject *)
{
    // 8.
    if (Edit_Especie->text().trimmed().isEmpty()) {
        ui::messageDlg(QStringLiteral("É necessário selecionar uma Espécie Cobrança!"), ui::MsgType::Warning, ui::mbOK);
        throw platform::Abort();
    }
    const platform::db::Row r =
        platform::db::selectRow(BaseDados(), kEspecieCobranca, {{"ID", Edit_Especie->text().trimmed().toLongLong()}});
    Lb_Especie->setText(r ? r["DESCRICAO"].asString() : QString());
    // An unknown code gives no row, so it counts as not "CO": the panel is hidden and the label
    // left empty, without a message.
    const bool co = r && r["TIPO"].asString().trimmed() == QLatin1String("CO");
    pnlContaCorrente->setVisible(co);
    if (!co)
        LimpaConta(), pnlContaCorrente->setVisible(false);
    contas_receber::DevolucaoAberta *d = Devolucao();
    if (!d || !r)
        return;
    // The answer has three cases. No value leaves the instruction as it is, 0 empties the field,
    // and another number is written as the new code. The electronic collection flag of the chosen
    // type is what can change the outcome.
    const std::optional<int> codigo =
        it::InstrucaoPelaCobranca(d->tipo(), d->extensao(), d->quebraPeso(), r["COBRANCA_ELETRONICA"].asInteger() == 1,
                                  it::LeCodigosDevolucao(BaseDados(), EmpresaAtual().toInt()));
    if (!codigo)
        return;
    Edit_Instrucao->setText(*codigo ? QString::number(*codigo) : QString());
    Lb_Instrucao->setText(BuscaValor(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), *codigo)
                              .toString());
}

void TF_Instrucao_Titulo::b_especieClick(QObject *)
{
    Edit_Especie->setFocus(Qt::OtherFocusReason);
    const QVariant v = F_PesquisaGlobal2->Open(kPesquisaEspecieCobranca, 1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    Edit_Especie->setText(v.toString());
    Edit_EspecieExit(Edit_Especie);
}

// True only when the code belongs to a registered company. Success runs the search again, because
// the local company now limits the list.
bool TF_Instrucao_Titulo::ValidaEmpresaLocal()
{
    // 9.
    const QString codigo = edtEmpresaLocal->text().trimmed();
    // An empty field is no error and gets no message, so the clerk can leave it;
    // ValidaContaCorrente asks for it when an account is needed.
    if (codigo.isEmpty()) {
        lblEmpresaLocal->clear();
        return false;
    }
    const QVariant nome = platform::db::selectValue(BaseDados(), kEmpresaLocal, {{"CODIGO", codigo.toLongLong()}});
    if (nome.isNull()) {
        aviso(QStringLiteral("Empresa Local não cadastrada!"), ui::MsgType::Warning);
        lblEmpresaLocal->clear();
        edtEmpresaLocal->setFocus(Qt::OtherFocusReason);
        return false;
    }
    lblEmpresaLocal->setText(nome.toString());
    // Comes after the label is set and reads the field through LigaParametros. In return mode the
    // call returns at once, and the order's list stays.
    B_PesquisaClick(B_Pesquisa);
    return true;
}

void TF_Instrucao_Titulo::edtEmpresaLocalExit(QObject *)
{
    ValidaEmpresaLocal();
}

void TF_Instrucao_Titulo::btnEmpresaLocalClick(QObject *)
{
    edtEmpresaLocal->setFocus(Qt::OtherFocusReason);
    const QVariant v = F_PesquisaGlobal2->Open(kPesquisaEmpresaLocal, 1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    edtEmpresaLocal->setText(v.toString());
    ValidaEmpresaLocal();
}

// Settles on one account and loads it into contaCorrenteSelecionada. With comPesquisa the clerk
// picks it from the lookup; without it the typed number is checked. Both ways go through the same
// filtered statement, so the account must belong to the collection type's bank and to the local
// company or a company it is a branch of.
bool TF_Instrucao_Titulo::ValidaContaCorrente(bool comPesquisa)
{
    // 10.
    const auto recusa = [](QWidget *foco, const QString &texto, ui::MsgType tipo) {
        aviso(texto, tipo);
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
        return false;
    };
    // The order of the tests follows what the accounts depend on: the collection type gives the
    // bank, and bank and local company together limit the accounts. Each one missing has its own
    // message.
    if (Edit_Especie->text().trimmed().isEmpty())
        return recusa(Edit_Especie, QStringLiteral("Informe a Epécie de Cobrança!"), ui::MsgType::Warning);
    const platform::db::Row especie =
        platform::db::selectRow(BaseDados(), kEspecieCobranca, {{"ID", Edit_Especie->text().trimmed().toLongLong()}});
    if (!especie)
        return recusa(nullptr, QStringLiteral("Espécie de Cobrança não cadastrada!"), ui::MsgType::Warning);
    if (especie["CODIGO_BANCO"].isNull())
        return recusa(nullptr, QStringLiteral("Banco não informado na Epécie de Cobrança!"), ui::MsgType::Warning);
    if (edtEmpresaLocal->text().trimmed().isEmpty())
        return recusa(nullptr, QStringLiteral("Informe a Empresa Local!"), ui::MsgType::Information);
    const qint64 banco = especie["CODIGO_BANCO"].asId();
    const qint64 local = edtEmpresaLocal->text().trimmed().toLongLong();
    // Hands the lookup the same bank and company as the check below, so an account it offers also
    // passes that check.
    const auto parametros = [banco, local](platform::db::Query &q) {
        q.paramByName(QStringLiteral("CODIGO_BANCO")).setValue(banco);
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(local);
    };
    qint64 chave = 0;
    if (comPesquisa) {
        const QVariant v = F_PesquisaGlobal2->Open(SqlContas(false), 7, 1, 1, pgWordSearch, parametros);
        chave = v.isNull() ? 0 : v.toLongLong();
        // A cancelled lookup ends here without a message and leaves the account shown before.
        if (chave == 0)
            return false;
    }
    const QString numero = edtContaCorrente->text().trimmed();
    if (!numero.isEmpty() || comPesquisa) {
        // A search that returned key 87 is bound as number '0' with key 87, so the text still in
        // the field is ignored; a typed 5521 is bound as '5521' with key 0.
        auto q = platform::db::selectRows(BaseDados(), SqlContas(true),
                                          {{"CODIGO_BANCO", banco},
                                           {"CODIGO_EMPRESA", local},
                                           {"NUMERO_CONTA", comPesquisa ? QStringLiteral("0") : numero},
                                           {"SEQUENCIAL", chave}});
        const int n = q->recordCount();
        // The labels are cleared so that they do not describe an earlier account beside a number
        // that was refused.
        if (n == 0) {
            for (QLabel *l : {lblContaCorrente, lblBanco, lblAgencia})
                l->clear();
            return recusa(
                edtContaCorrente,
                QStringLiteral("Conta Corrente não cadastrada ou não pertence ao banco da Espécie de Cobrança!"),
                ui::MsgType::Warning);
        }
        // A number can occur more than once, at different agencies for instance. One match is
        // taken directly; with several, the clerk chooses from the whole list of accounts, and
        // cancelling gives key 0.
        if (n == 1) {
            chave = campo(*q, "Chave").asId();
        } else {
            const QVariant v = F_PesquisaGlobal2->Open(SqlContas(false), 7, 1, 1, pgWordSearch, parametros);
            chave = v.isNull() ? 0 : v.toLongLong();
        }
    } else {
        return recusa(edtContaCorrente,
                      QStringLiteral("Conta Corrente não Informada!\nPreenchimento obrigatório para Instruções de "
                                     "alteração de Espécie de Cobrança."),
                      ui::MsgType::Warning);
    }
    // Key 0 finds no account, so the object is emptied and the test below answers false without a
    // message.
    contaCorrenteSelecionada.carregaDados(chave);
    if (contaCorrenteSelecionada.getSequencialContaCorrente() <= 0)
        return false;
    lblContaCorrente->setText(contaCorrenteSelecionada.descricaoConta);
    lblBanco->setText(QString::number(contaCorrenteSelecionada.codigoBanco) + QStringLiteral(" - ") +
                      contaCorrenteSelecionada.nomeBanco);
    lblAgencia->setText(contaCorrenteSelecionada.codigoAgencia + QStringLiteral(" - ") +
                        contaCorrenteSelecionada.nomeAgencia);
    // After a lookup the field may be empty or hold another number. It gets the chosen account's,
    // because B_AdicionaClick validates again by what is typed there.
    edtContaCorrente->setText(contaCorrenteSelecionada.numeroConta);
    return true;
}

void TF_Instrucao_Titulo::edtContaCorrenteExit(QObject *)
{
    ValidaContaCorrente(false);
}

void TF_Instrucao_Titulo::btnContaCorrenteClick(QObject *)
{
    edtContaCorrente->setFocus(Qt::OtherFocusReason);
    ValidaContaCorrente(true);
}

// ---- the period, the closed folders and the title kind ---------------------------------------

void TF_Instrucao_Titulo::CheckBox1Click(QObject *)
{
    const bool periodo = CheckBox1->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{RadioVencimento, RadioEmissao, DateEdit1, DateEdit2})
        w->setVisible(periodo);
    // Both dates start at today each time the period is switched on, so earlier dates do not come
    // back.
    if (periodo) {
        DateEdit1->setDate(ui::seam().now().date());
        DateEdit2->setDate(ui::seam().now().date());
        // The period and the closed folders exclude each other. setChecked does not run the click
        // handler, so it is called here; with its box off it does not call back, and the two
        // cannot loop.
        CheckBox2->setChecked(false);
        CheckBox2Click(CheckBox2);
    }
}

void TF_Instrucao_Titulo::CheckBox2Click(QObject *)
{
    const bool pastas = CheckBox2->isChecked();
    CheckBox3->setVisible(pastas);
    // The kind starts unchecked whichever way the folders are switched, and its handler then
    // clears and locks the code.
    CheckBox3->setChecked(false);
    CheckBox3Click(CheckBox3);
    for (QWidget *w : std::initializer_list<QWidget *>{Edit_EspecieTitulo, b_especie_titulo, Lb_EspecieTitulo})
        w->setVisible(pastas);
    // The other half of the exclusion: switching the folders on switches the period off and hides
    // its fields.
    if (pastas && CheckBox1->isChecked()) {
        CheckBox1->setChecked(false);
        CheckBox1Click(CheckBox1);
    }
}

void TF_Instrucao_Titulo::CheckBox3Click(QObject *)
{
    const bool especie = CheckBox3->isChecked();
    Edit_EspecieTitulo->setEnabled(especie);
    PintaFundo(Edit_EspecieTitulo, especie ? kCorJanela : kCorBotao);
    b_especie_titulo->setEnabled(especie);
    // Without the box the kind plays no part in the search, so its old code and name are not left
    // on screen.
    if (!especie) {
        Edit_EspecieTitulo->clear();
        Lb_EspecieTitulo->clear();
    }
}

void TF_Instrucao_Titulo::Edit_EspecieTituloExit(QObject *)
{
    // An unknown code only leaves the description empty; nothing is refused, and the search still
    // uses the code as typed.
    Lb_EspecieTitulo->setText(
        platform::db::selectValue(BaseDados(), kEspecieTitulo, {{"CODIGO", Edit_EspecieTitulo->text().trimmed()}})
            .toString());
}

void TF_Instrucao_Titulo::b_especie_tituloClick(QObject *)
{
    Edit_EspecieTitulo->setFocus(Qt::OtherFocusReason);
    if (!F_PesquisaGlobal)
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaEspecieTitulo);
    // Column 2 of the statement is "Código", the value wanted here; the description in column 1 is
    // only there to choose by.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull())
        return;
    Edit_EspecieTitulo->setText(v.toString());
    Edit_EspecieTituloExit(Edit_EspecieTitulo);
}

// ---- adding, removing and confirming -----------------------------------------------------------

void TF_Instrucao_Titulo::PreparaComplemento()
{
    // 11.3.
    const platform::db::Row r = platform::db::selectRow(BaseDados(), kTipoInstrucao, {{"CODIGO", CodigoInstrucao()}});
    // The detail window is reused, so the mask, read-only and enabled states of the previous
    // instruction are undone before this one's are set. Q_Instrucao must already be on the
    // appended row, as COMPLEMENTO may be written below.
    DBEdit *c = Detalhe->DBEdit1;
    c->setEditMask(QString());
    c->setReadOnly(false);
    c->setEnabled(true);
    const bool temComplemento = r && r["COMPLEMENTO"].asInteger() == 1;
    const QString tipo = r ? r["TIPO_COMPLEMENTO"].asString().trimmed() : QString();
    // A type without a complement gets a single dot and a greyed, disabled field. An instruction
    // that was not found is handled in the same way.
    if (!temComplemento) {
        campo(*Q_Instrucao, "COMPLEMENTO").setAsString(QStringLiteral("."));
        c->setEnabled(false);
        PintaFundo(c, kCorMenu);
        return;
    }
    PintaFundo(c, kCorJanela);
    // "D" is typed as a date through the mask, and "V" shows a dot the clerk cannot change. Any
    // other type leaves the field free. In return mode B_AdicionaClick afterwards overwrites the
    // value with the amount it works out.
    if (tipo == QLatin1String("D")) {
        c->setEditMask(QStringLiteral("99/99/0000;1;_"));
    } else if (tipo == QLatin1String("V")) {
        campo(*Q_Instrucao, "COMPLEMENTO").setAsString(QStringLiteral("."));
        c->setReadOnly(true);
    }
}

// Gathers the return's totals and the representative's composition and lets
// ValorInstrucaoDevolucao work out the amount, given back as text for the complement. Outside
// return mode the answer is empty.
QString TF_Instrucao_Titulo::Complemento(const Decimal &valorAberto, const Decimal &valor,
                                         const Decimal &abatimento) const
{
    // 12.
    contas_receber::DevolucaoAberta *d = Devolucao();
    if (!d)
        return {};
    it::TotaisDevolucao totais;
    // Without an open work item the totals keep their initial values, and the calculation goes on
    // with the title's own amounts.
    if (platform::db::Dataset *w = d->workItemPedido(); w && w->active() && !w->isEmpty()) {
        totais.totalGeral = decimal(campo(*w, "TOTAL_GERAL"));
        totais.totalDesconto = decimal(campo(*w, "TOTAL_DESCONTO"));
        totais.totalDesconto2 = decimal(campo(*w, "TOTAL_DESCONTO_2"));
        totais.totalValorIcmsSt = decimal(campo(*w, "TOTAL_VALOR_ICMS_ST"));
        totais.descontoSobrepreco = decimal(campo(*w, "DESCONTO_SOBREPRECO"));
    }
    QString composicao;
    if (platform::db::Dataset *r = d->representante(); r && r->active() && !r->isEmpty())
        composicao = campo(*r, "COMPOSICAO").asString();
    // The title's amounts go in as value, rebate and open value, which is not the order of this
    // method's parameters. All three are decimals, so a swap would compile without notice.
    return it::TextoComplemento(it::ValorInstrucaoDevolucao(composicao, d->pedidoAgrupado(), d->tipo(), d->extensao(),
                                                            totais, {valor, abatimento, valorAberto}));
}

// Copies the title under the list's cursor into the pending row being edited, with the instruction
// and account on screen. The caller has to append the row first and fill in date, complement and
// observation itself.
void TF_Instrucao_Titulo::PreencheLinha(platform::db::Query &titulo)
{
    platform::db::Dataset &i = *Q_Instrucao;
    campo(i, "SEQUENCIAL_TITULO_RECEBER").setValue(campo(titulo, "Chave").value());
    campo(i, "CODIGO_INSTRUCAO_COBRANCA").setValue(CodigoInstrucao());
    // Cut to the 40 characters the field was defined with, as is the name further down.
    campo(i, "DESCRICAO_INSTRUCAO").setAsString(Lb_Instrucao->text().left(40));
    // Left null when no collection type applies; B_ConfirmarClick then hands it on as 0. The
    // account below works the same way.
    if (EspecieCobranca() != 0)
        campo(i, "ID_ESPECIE_COBRANCA").setValue(EspecieCobranca());
    campo(i, "NUMERO_TITULO").setAsString(campo(titulo, "Numero").asString());
    campo(i, "NUMERO_TITULO_BANCO").setAsString(campo(titulo, "NUMERO_TITULO_BANCO").asString());
    campo(i, "DATA_VENCIMENTO").setValue(campo(titulo, "Vencimento").value());
    campo(i, "VALOR").setValue(campo(titulo, "Valor").value());
    campo(i, "FAVORECIDO").setAsString(campo(titulo, "Favorecido").asString().left(40));
    if (pnlContaCorrente->isVisible() && contaCorrenteSelecionada.getSequencialContaCorrente() > 0)
        campo(i, "SEQUENCIAL_CONTA_CORRENTE").setValue(contaCorrenteSelecionada.getSequencialContaCorrente());
}

// Appends one row for the current title and lets the clerk complete it. With fewer than two titles
// marked, that row is the result; with more it serves as a model, is cancelled, and its date,
// complement and observation are repeated for each marked title.
void TF_Instrucao_Titulo::B_AdicionaClick(QObject *)
{
    if (!Q_Titulo->active() || Q_Titulo->isEmpty())
        return;
    // 1.
    if (pnlContaCorrente->isVisible() && !ValidaContaCorrente(false))
        return;
    // 2.
    const platform::db::Row tipo =
        platform::db::selectRow(BaseDados(), kTipoInstrucao, {{"CODIGO", CodigoInstrucao()}});
    // The type is read again because the code on screen may not have passed the field's own check,
    // for instance an empty one. These refusals return without leaving a row, since nothing has
    // been appended yet.
    if (!tipo) {
        ui::messageDlg(QStringLiteral("Instrução cobrança inválida !"), ui::MsgType::Error, ui::mbOK);
        Edit_Instrucao->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (tipo["PERMITIDA"].asInteger() != 1) {
        ui::messageDlg(
            it::TextoRecusa({it::Recusa::Motivo::SemPermissao, tipo["DESCRICAO"].asString()}, UsuarioBanco()),
            ui::MsgType::Information, ui::mbOK);
        return;
    }
    const bool mudaEspecie = tipo["CAMPO_MODIFICACAO"].asString().trimmed() == QLatin1String("I");
    // The new collection type becomes the complement further down, so the row cannot be made
    // without it.
    if (mudaEspecie && Edit_Especie->text().trimmed().isEmpty()) {
        ui::messageDlg(QStringLiteral("É necessário selecionar uma Espécie Cobrança!"), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    QList<platform::db::Bookmark> selecionados = DBGrid1->selectedRows();
    // Sorted by bookmark, so the pending rows do not depend on the order in which the titles were
    // clicked.
    std::sort(selecionados.begin(), selecionados.end());
    // The loop over the marked titles moves the list's cursor; this is where it goes back to.
    const platform::db::Bookmark atual = Q_Titulo->bookmark();
    // 3. to 5.: the row of the current title (or the values the selected titles share).
    Q_Instrucao->append();
    // Needs the appended row, as it may write a dot into COMPLEMENTO; it also comes before the
    // amount of a return is written, which would otherwise be overwritten by that dot.
    PreparaComplemento();
    PreencheLinha(*Q_Titulo);
    // 4.
    if (devolucao)
        campo(*Q_Instrucao, "COMPLEMENTO")
            .setAsString(Complemento(decimal(campo(*Q_Titulo, "VALOR_ABERTO")), decimal(campo(*Q_Titulo, "Valor")),
                                     decimal(campo(*Q_Titulo, "ABATIMENTO"))));
    // Taken from the date alone, without the time of day; B_ConfirmarClick also passes on only the
    // date.
    const QDateTime hoje = platform::makeDateTime(ui::seam().now().date());
    campo(*Q_Instrucao, "DATA").setAsDateTime(hoje);
    // A change of collection type has nothing to ask: the complement is the new type's code, the
    // observation a dot, and the detail window stays closed.
    if (mudaEspecie) {
        campo(*Q_Instrucao, "COMPLEMENTO").setAsString(Edit_Especie->text().trimmed());
        campo(*Q_Instrucao, "OBSERVACAO").setAsString(QStringLiteral("."));
    } else if (Detalhe->showModal() != ui::mrOk) {
        // Dropping the unfinished row needs no correction of the total, as amounts are added only
        // after a post.
        Q_Instrucao->cancel();
        MostraTotalEBotoes();
        return;
    }
    // With none or one marked, the row already filled in is posted as it stands.
    if (selecionados.size() < 2) {
        Q_Instrucao->post();
        valor_total += decimal(campo(*Q_Instrucao, "VALOR"));
    } else {
        // 6.
        const QVariant data = campo(*Q_Instrucao, "DATA").value();
        const QString complemento = campo(*Q_Instrucao, "COMPLEMENTO").asString();
        const QString observacao = campo(*Q_Instrucao, "OBSERVACAO").asString();
        // The values were read first because cancel discards the model row. Without the cancel,
        // three marked titles would leave four rows, the current title twice if it is among them.
        Q_Instrucao->cancel();
        for (platform::db::Bookmark b : selecionados) {
            // PreencheLinha reads the title under the cursor, so the list has to move before each
            // row is filled.
            Q_Titulo->gotoBookmark(b);
            Q_Instrucao->append();
            PreencheLinha(*Q_Titulo);
            campo(*Q_Instrucao, "DATA").setValue(data);
            campo(*Q_Instrucao, "COMPLEMENTO").setAsString(complemento);
            campo(*Q_Instrucao, "OBSERVACAO").setAsString(observacao);
            Q_Instrucao->post();
            valor_total += decimal(campo(*Q_Instrucao, "VALOR"));
        }
        if (atual)
            Q_Titulo->gotoBookmark(atual);
    }
    // The marks are cleared before the list is read again, as they point into its old rows.
    DBGrid1->clearRowSelection();
    // Reading the list again takes the new pending titles out of it. In return mode the order's
    // list stays as it is until a confirmation.
    if (!devolucao)
        Montar_SQL_Titulo();
    // 7.
    MostraTotalEBotoes();
}

void TF_Instrucao_Titulo::B_RemoveClick(QObject *)
{
    // 13.
    if (!Q_Instrucao->active() || Q_Instrucao->isEmpty())
        return;
    // Subtracted before the deletion, while the row is still the current one; afterwards the
    // cursor is on another row or on none. A total of 350,00 less a row of 100,00 leaves 250,00.
    valor_total -= decimal(campo(*Q_Instrucao, "VALOR"));
    Q_Instrucao->deleteRecord();
    // The title is no longer among the pending keys, so it comes back if it still meets the last
    // search.
    if (!devolucao)
        Montar_SQL_Titulo();
    MostraTotalEBotoes();
}

// Derives the label and the buttons from the total and the two datasets alone, so it can be called
// after any change. Callers change the data first and call it last.
void TF_Instrucao_Titulo::MostraTotalEBotoes()
{
    Lb_Total->setText(platform::formatDecimal(QStringLiteral("0.00"), valor_total));
    const bool pendentes = Q_Instrucao->active() && !Q_Instrucao->isEmpty();
    B_Remove->setEnabled(pendentes);
    Remove1->setEnabled(pendentes);
    B_Confirmar->setEnabled(pendentes);
    const bool titulos = Q_Titulo->active() && !Q_Titulo->isEmpty();
    B_Adiciona->setEnabled(titulos);
    Adiciona1->setEnabled(titulos);
}

// Copies the pending rows into plain records, has them written together, and clears the window.
// Nothing is cleared unless the transaction was committed.
void TF_Instrucao_Titulo::B_ConfirmarClick(QObject *)
{
    if (!Q_Instrucao->active() || Q_Instrucao->isEmpty())
        return;
    QList<it::Pendente> pendentes;
    // The walk is finished before the transaction begins, so reading the grid's rows takes no time
    // inside it.
    for (Q_Instrucao->first(); !Q_Instrucao->eof(); Q_Instrucao->next()) {
        it::Pendente p;
        p.titulo = campo(*Q_Instrucao, "SEQUENCIAL_TITULO_RECEBER").asId();
        p.instrucao = campo(*Q_Instrucao, "CODIGO_INSTRUCAO_COBRANCA").asInteger();
        p.data = campo(*Q_Instrucao, "DATA").asDateTime().date();
        p.complemento = campo(*Q_Instrucao, "COMPLEMENTO").asString();
        p.observacao = campo(*Q_Instrucao, "OBSERVACAO").asString();
        const platform::db::Field &especie = campo(*Q_Instrucao, "ID_ESPECIE_COBRANCA");
        // 0 stands for no collection type, and below for no account, since the record holds plain
        // numbers.
        p.especieCobranca = especie.isNull() ? 0 : especie.asId();
        const platform::db::Field &conta = campo(*Q_Instrucao, "SEQUENCIAL_CONTA_CORRENTE");
        p.contaCorrente = conta.isNull() ? 0 : conta.asId();
        pendentes << p;
    }
    // 1. to 5.: one transaction standalone; in return mode a savepoint of the wizard's.
    std::optional<it::Devolucao> modo;
    // With no return open the mode stays empty, and that is how Confirma tells the two uses apart.
    if (contas_receber::DevolucaoAberta *d = Devolucao())
        modo = it::Devolucao{platform::Id(d->idDevolucaoPedido())};
    {
        platform::db::Transaction t(BaseDados());
        const auto r = it::Confirma(BaseDados(), pendentes, modo);
        // A refusal leaves the block without the commit, and the method before Atualiza_Dados, so
        // the pending rows remain for the clerk to correct and confirm again.
        if (const auto *recusa = std::get_if<it::Recusa>(&r)) {
            ui::messageDlg(it::TextoRecusa(*recusa, UsuarioBanco()), ui::MsgType::Warning, ui::mbOK);
            return;
        }
        t.commit();
    }
    // 6.
    Atualiza_Dados();
    // 7.
    ui::messageDlg(QStringLiteral("Operação confirmada !"), ui::MsgType::Information, ui::mbOK);
}

// Brings the window back to a state like the one FormShow leaves, with the titles just instructed
// no longer pending. It runs after the commit, so the list it reads already reflects the new
// instructions.
void TF_Instrucao_Titulo::Atualiza_Dados()
{
    // Creating the dataset again empties it, and the total goes back to zero with it.
    Q_Instrucao->createDataSet();
    valor_total = Decimal();
    // In return mode the code stays in its field, ready for the order's remaining titles.
    if (!devolucao)
        Edit_Instrucao->clear();
    Lb_Instrucao->clear();
    Edit_Especie->clear();
    Lb_Especie->clear();
    Edit_Especie->setEnabled(devolucao);
    b_especie->setEnabled(devolucao);
    // Hides the account panel before the list is read, so the local company just used does not
    // limit it.
    LimpaConta();
    if (devolucao) {
        // The returned order's titles without those instructed in this return (key list 5), its
        // own values kept.
        QHash<QString, QVariant> valores;
        // The values are copied out before the text changes, since the parameters belong to the
        // statement; the order's key has to reach the new one.
        for (int i = 0; i < Q_Titulo->params().count(); ++i)
            valores.insert(Q_Titulo->params().at(i)->name(), Q_Titulo->params().at(i)->value());
        Q_Titulo->close();
        // Wraps the text saved at the first show, not the current one, so a second confirmation
        // does not nest the exclusion inside itself.
        Q_Titulo->setSql(SqlSemInstruidos(m_sqlDevolucao));
        for (auto v = valores.cbegin(); v != valores.cend(); ++v)
            if (platform::db::Param *p = Q_Titulo->params().findParam(v.key()))
                p->setValue(v.value());
        Q_Titulo->open();
    } else {
        Montar_SQL_Titulo();
        Edit_Instrucao->setFocus(Qt::OtherFocusReason);
    }
    MostraTotalEBotoes();
}

// In return mode, compares the amount instructed with the return's total before the window may
// close. If they differ and the clerk does not accept it, the return's instructions are deleted
// and the window stays open.
void TF_Instrucao_Titulo::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    TF_Single_Form::FormClose(Sender, Action);
    // 15.
    contas_receber::DevolucaoAberta *d = Devolucao();
    if (!d)
        return;
    QString composicao;
    if (platform::db::Dataset *r = d->representante(); r && r->active() && !r->isEmpty())
        composicao = campo(*r, "COMPOSICAO").asString().trimmed();
    // The comparison is limited to the return of a single, ungrouped order, in full, as a product
    // return or a rebilling, and for a composition other than "O". In other cases the window
    // closes without a question.
    const bool verifica = !d->pedidoAgrupado() &&
                          (d->tipo() == it::DevolucaoProdutos || d->tipo() == it::Refaturamento) &&
                          d->extensao() == it::Integral && composicao != QLatin1String("O");
    if (!verifica)
        return;
    const int integral = it::LeCodigosDevolucao(BaseDados(), EmpresaAtual().toInt()).integral;
    const Decimal soma = it::SomaInstrucoesIntegrais(BaseDados(), d->pedido(), integral);
    Decimal total;
    // Without an open work item the total stays at zero, so any amount instructed leads to the
    // question.
    if (platform::db::Dataset *w = d->workItemPedido(); w && w->active() && !w->isEmpty())
        total = decimal(campo(*w, "TOTAL_DESCONTO"));
    // Equal amounts close without a question. With 1.500,00 instructed against a total of
    // 1.480,00, the clerk sees both figures and decides.
    if (soma == total)
        return;
    const QString formato = QStringLiteral("###,###,##0.00");
    const QString pergunta = QStringLiteral("Valor da Instrução (R$ ") + platform::formatDecimal(formato, soma) +
                             QStringLiteral(") não confere com o Valor Total da Devolução (R$ ") +
                             platform::formatDecimal(formato, total) + QStringLiteral("). Deseja Continuar!");
    // Yes keeps the instructions and the closing action as the base class left it; any other
    // answer goes on to the deletion.
    if (ui::messageDlg(pergunta, ui::MsgType::Information, ui::mbYesNo) == ui::mrYes)
        return;
    {
        platform::db::Transaction t(BaseDados());
        it::ExcluiInstrucoesDaDevolucao(BaseDados(), platform::Id(d->idDevolucaoPedido()));
        t.commit();
    }
    // Set after the deletion is committed and after the base class had its turn, so it has the
    // last word and keeps the window open.
    Action = ui::CloseAction::None;
}
