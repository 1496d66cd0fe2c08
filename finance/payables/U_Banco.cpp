#include "U_Banco.h"

#include "U_BancoDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"

using platform::db::Dataset;
namespace ui = platform::ui;

TF_Banco *F_Banco = nullptr;

namespace {

// The bank row with its default account; the list's writes.
constexpr platform::TextConstant kBancos = uR"SQL(SELECT /*PRG #6019 */ x.*
  FROM (SELECT b.codigo_banco, b.nome, b.home_page, b.sequencial_conta_corrente, b.procedure_imprime_boleto,
               b.quantidade_linhas, b.largura, b.linha_valor, b.coluna_valor, b.linha_extenso1, b.coluna_extenso1,
               b.linha_extenso2, b.coluna_extenso2, b.linha_nominal, b.coluna_nominal, b.linha_data, b.coluna_data,
               b.linha_ano, b.coluna_ano, b.quantidade_cheques, b.impressao_oitavos, b.coluna_valor_cheque2,
               b.coluna_extenso1_cheque2, b.coluna_extenso2_cheque2, b.coluna_nominal_cheque2, b.coluna_data_cheque2,
               b.coluna_ano_cheque2, b.coluna_valor_cheque3, b.coluna_extenso1_cheque3, b.coluna_extenso2_cheque3,
               b.coluna_nominal_cheque3, b.coluna_data_cheque3, b.coluna_ano_cheque3, b.taxa, b.endereco, b.cidade,
               b.cep, b.sequencial_conta_garantida, b.incide_fluxo, b.sequencial_conta_cobranca, c.numero_conta,
               c.nome AS nome_conta_corrente
          FROM zorva_fin.banco b
          LEFT JOIN zorva_fin.conta_corrente c ON c.sequencial_conta_corrente = b.sequencial_conta_corrente
         ORDER BY b.codigo_banco) x)SQL";

// A new bank stores 0 for an empty position or size and 1 for an empty number of cheques.
constexpr platform::TextConstant kInsereBanco = uR"SQL(INSERT INTO zorva_fin.banco (codigo_banco, nome, home_page,
       sequencial_conta_corrente, procedure_imprime_boleto, quantidade_linhas, largura, linha_valor, coluna_valor,
       linha_extenso1, coluna_extenso1, linha_extenso2, coluna_extenso2, linha_nominal, coluna_nominal, linha_data,
       coluna_data, linha_ano, coluna_ano, quantidade_cheques, impressao_oitavos, coluna_valor_cheque2,
       coluna_extenso1_cheque2, coluna_extenso2_cheque2, coluna_nominal_cheque2, coluna_data_cheque2,
       coluna_ano_cheque2, coluna_valor_cheque3, coluna_extenso1_cheque3, coluna_extenso2_cheque3,
       coluna_nominal_cheque3, coluna_data_cheque3, coluna_ano_cheque3)
VALUES (:CODIGO_BANCO, :NOME, :HOME_PAGE, :SEQUENCIAL_CONTA_CORRENTE, :PROCEDURE_IMPRIME_BOLETO,
        coalesce(CAST(:QUANTIDADE_LINHAS AS numeric), 0), coalesce(CAST(:LARGURA AS numeric), 0),
        coalesce(CAST(:LINHA_VALOR AS numeric), 0), coalesce(CAST(:COLUNA_VALOR AS numeric), 0),
        coalesce(CAST(:LINHA_EXTENSO1 AS numeric), 0), coalesce(CAST(:COLUNA_EXTENSO1 AS numeric), 0),
        coalesce(CAST(:LINHA_EXTENSO2 AS numeric), 0), coalesce(CAST(:COLUNA_EXTENSO2 AS numeric), 0),
        coalesce(CAST(:LINHA_NOMINAL AS numeric), 0), coalesce(CAST(:COLUNA_NOMINAL AS numeric), 0),
        coalesce(CAST(:LINHA_DATA AS numeric), 0), coalesce(CAST(:COLUNA_DATA AS numeric), 0),
        coalesce(CAST(:LINHA_ANO AS numeric), 0), coalesce(CAST(:COLUNA_ANO AS numeric), 0),
        coalesce(CAST(:QUANTIDADE_CHEQUES AS numeric), 1), coalesce(CAST(:IMPRESSAO_OITAVOS AS numeric), 0),
        coalesce(CAST(:COLUNA_VALOR_CHEQUE2 AS numeric), 0), coalesce(CAST(:COLUNA_EXTENSO1_CHEQUE2 AS numeric), 0),
        coalesce(CAST(:COLUNA_EXTENSO2_CHEQUE2 AS numeric), 0), coalesce(CAST(:COLUNA_NOMINAL_CHEQUE2 AS numeric), 0),
        coalesce(CAST(:COLUNA_DATA_CHEQUE2 AS numeric), 0), coalesce(CAST(:COLUNA_ANO_CHEQUE2 AS numeric), 0),
        coalesce(CAST(:COLUNA_VALOR_CHEQUE3 AS numeric), 0), coalesce(CAST(:COLUNA_EXTENSO1_CHEQUE3 AS numeric), 0),
        coalesce(CAST(:COLUNA_EXTENSO2_CHEQUE3 AS numeric), 0), coalesce(CAST(:COLUNA_NOMINAL_CHEQUE3 AS numeric), 0),
        coalesce(CAST(:COLUNA_DATA_CHEQUE3 AS numeric), 0), coalesce(CAST(:COLUNA_ANO_CHEQUE3 AS numeric), 0)))SQL";
constexpr platform::TextConstant kAlteraBanco = uR"SQL(UPDATE zorva_fin.banco
   SET codigo_banco = :CODIGO_BANCO, nome = :NOME, home_page = :HOME_PAGE,
       sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE, procedure_imprime_boleto = :PROCEDURE_IMPRIME_BOLETO,
       quantidade_linhas = :QUANTIDADE_LINHAS, largura = :LARGURA, linha_valor = :LINHA_VALOR,
       coluna_valor = :COLUNA_VALOR, linha_extenso1 = :LINHA_EXTENSO1, coluna_extenso1 = :COLUNA_EXTENSO1,
       linha_extenso2 = :LINHA_EXTENSO2, coluna_extenso2 = :COLUNA_EXTENSO2, linha_nominal = :LINHA_NOMINAL,
       coluna_nominal = :COLUNA_NOMINAL, linha_data = :LINHA_DATA, coluna_data = :COLUNA_DATA,
       linha_ano = :LINHA_ANO, coluna_ano = :COLUNA_ANO
 WHERE codigo_banco = :OLD_CODIGO_BANCO)SQL";
constexpr platform::TextConstant kExcluiBanco =
    uR"SQL(DELETE FROM zorva_fin.banco WHERE codigo_banco = :OLD_CODIGO_BANCO)SQL";
// The default account: the first account with the number typed, whatever its bank.
constexpr platform::TextConstant kContaPorNumero = uR"SQL(SELECT /*PRG #6019 */ c.sequencial_conta_corrente
  FROM zorva_fin.conta_corrente c
 WHERE c.numero_conta = :NUMERO_CONTA
 ORDER BY c.sequencial_conta_corrente
 LIMIT 1)SQL";

} // namespace

ZORVA_SQL_UNIT({"kBancos", kBancos}, {"kInsereBanco", kInsereBanco}, {"kAlteraBanco", kAlteraBanco},
               {"kExcluiBanco", kExcluiBanco}, {"kContaPorNumero", kContaPorNumero});

QString TF_Banco::SqlMainTable()
{
    return kBancos;
}

TCF_Banco::TCF_Banco(QWidget *AOwner, const QString &name) : TF_EntryGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Banco"));
    using namespace platform::ui::layout;
    Column{noMargins(), grow(make(DBGrid1, "DBGrid1", dataSource(DS_MainTable), readOnly()))}.attachTo(ClientArea);
    DBGrid1->addColumn(QStringLiteral("CODIGO_BANCO"), QStringLiteral("Código"), 70);
    DBGrid1->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 380);
    DBGrid1->addColumn(QStringLiteral("HOME_PAGE"), QStringLiteral("Home Page"), 300);
    Grid = DBGrid1;
    defineTamanhoCliente(800, 460);
}

TF_Banco::TF_Banco(QWidget *AOwner) : TCF_Banco(AOwner, QStringLiteral("F_Banco"))
{
    if (!F_Banco)
        F_Banco = this;
    MainTable->setSql(kBancos);
    UPD_MainTable->insertSql = QStringList{kInsereBanco};
    UPD_MainTable->modifySql = QStringList{kAlteraBanco};
    UPD_MainTable->deleteSql = QStringList{kExcluiBanco};
    B_Filtro->setVisible(false);
    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    DBGrid1->onDblClick = [this](QObject *s) { B_AlteraClick(s); };
    DBGrid1->onTitleClick = [this](platform::controls::DBGridColumn *c) { CliqueTitulo(c); };
    MainTable->beforePost = [this](Dataset &d) { MainTableBeforePost(d); };
}

TF_Banco::~TF_Banco()
{
    MainTable->beforePost = nullptr;
    DBGrid1->onDblClick = nullptr;
    DBGrid1->onTitleClick = nullptr;
    if (F_Banco == this)
        F_Banco = nullptr;
}

void TF_Banco::FormCreate(QObject *Sender)
{
    TCF_Banco::FormCreate(Sender);
    Detalhe = ui::create<TF_BancoDetalhe>(this);
    F_BancoDetalhe = Detalhe;
}

void TF_Banco::FormDestroy(QObject *Sender)
{
    if (F_BancoDetalhe == Detalhe)
        F_BancoDetalhe = nullptr;
    delete Detalhe;
    Detalhe = nullptr;
    TCF_Banco::FormDestroy(Sender);
}

void TF_Banco::FormShow(QObject *Sender)
{
    TCF_Banco::FormShow(Sender);
}

void TF_Banco::B_LocalizaClick(QObject *Sender)
{
    TCF_Banco::B_LocalizaClick(Sender);
    MainTable->close();
    MainTable->open();
}

void TF_Banco::B_NovoClick(QObject *)
{
    Detalhe->NovoRegistro(*MainTable);
}

void TF_Banco::B_AlteraClick(QObject *Sender)
{
    TCF_Banco::B_AlteraClick(Sender);
    if (MainTable->active() && !MainTable->isEmpty())
        Detalhe->AlteraRegistro(*MainTable);
}

void TF_Banco::B_ExcluiClick(QObject *Sender)
{
    TCF_Banco::B_ExcluiClick(Sender);
    if (MainTable->active() && !MainTable->isEmpty())
        Detalhe->ExcluiRegistro(*MainTable, true, 0);
}

void TF_Banco::MainTableBeforePost(Dataset &DataSet)
{
    // The default account by its number; no account with it leaves the column as it is.
    const QString numero = DataSet.fieldByName(QStringLiteral("NUMERO_CONTA")).asString().trimmed();
    if (numero.isEmpty())
        return;
    const QVariant conta = platform::db::selectValue(BaseDados(), kContaPorNumero, {{"NUMERO_CONTA", numero}});
    if (!conta.isNull())
        DataSet.fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).setValue(conta);
}
