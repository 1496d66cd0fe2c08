/*
 * Writes a supplier's payment details into its registry row, either the bank account or the PIX
 * key. LinhaPix tells from the bank and the launch form which of the two a line calls for, and
 * AtualizaConta or AtualizaChavePix then runs the matching statement. The two updates touch
 * separate columns, so neither disturbs what the other wrote. Both return the row count of the
 * statement, which is 0 when no supplier has the given code.
 */
#include "AtualizaFornecedor.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace atualiza_fornecedor {

namespace {
// Only the bank and supplier codes are cast to numbers; branch, account and digits stay text, so a
// branch "0012" is not reduced to 12.
constexpr platform::TextConstant kConta = uR"SQL(UPDATE zorva_mat.fornecedor
   SET codigo_banco = CAST(:CODIGO_BANCO AS numeric), codigo_agencia = :CODIGO_AGENCIA,
       digito_agencia = :DIGITO_AGENCIA, conta_corrente_fornecedor = :CONTA_CORRENTE_FORNECEDOR,
       digito_conta_corrente = :DIGITO_CONTA_CORRENTE
 WHERE codigo_fornecedor = CAST(:CODIGO_FORNECEDOR AS numeric))SQL";
constexpr platform::TextConstant kChavePix = uR"SQL(UPDATE zorva_mat.fornecedor
   SET tipo_chave = :TIPO_CHAVE, chave_pix = :CHAVE_PIX
 WHERE codigo_fornecedor = CAST(:CODIGO_FORNECEDOR AS numeric))SQL";
} // namespace

QString SqlConta()
{
    return kConta;
}

QString SqlChavePix()
{
    return kChavePix;
}

bool LinhaPix(qint64 bancoModalidade, const QString &formaLancamento)
{
    const bool banco =
        bancoModalidade == 341 || bancoModalidade == 237 || bancoModalidade == 41 || bancoModalidade == 637;
    // Both conditions must hold: bank 341 with "45" is a PIX line, while 341 with "41" or bank 1
    // with "45" is an account line.
    return banco && (formaLancamento == QLatin1String("45") || formaLancamento == QLatin1String("47"));
}

int AtualizaConta(platform::db::Database &db, const Conta &c)
{
    return platform::db::executeSql(db, kConta,
                                    {{"CODIGO_BANCO", c.banco},
                                     {"CODIGO_AGENCIA", c.agencia.trimmed()},
                                     {"DIGITO_AGENCIA", c.digitoAgencia.trimmed()},
                                     {"CONTA_CORRENTE_FORNECEDOR", c.conta.trimmed()},
                                     {"DIGITO_CONTA_CORRENTE", c.digitoConta.trimmed()},
                                     {"CODIGO_FORNECEDOR", c.fornecedor}});
}

int AtualizaChavePix(platform::db::Database &db, const QVariant &fornecedor, const QString &tipoChave,
                     const QString &chave)
{
    return platform::db::executeSql(
        db, kChavePix, {{"TIPO_CHAVE", tipoChave}, {"CHAVE_PIX", chave}, {"CODIGO_FORNECEDOR", fornecedor}});
}

} // namespace atualiza_fornecedor

ZORVA_SQL_UNIT({"kConta", atualiza_fornecedor::SqlConta}, {"kChavePix", atualiza_fornecedor::SqlChavePix});
