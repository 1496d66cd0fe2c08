/*
 * Sets up the database rows and objects that surround a settlement in the tests. The row helpers
 * go through sql() and scalar(); where a child row needs its parent's id, the id is drawn from the
 * sequence first and then written into both. The payment helpers build on one another: the one
 * with a title makes the title and hands its number to the plain one, which first makes sure that
 * the species and the accounting item exist. registroAcerto and outraSessao stand apart, the
 * former holding edits in an open query and the latter running on a connection of its own.
 */
#include "Fixtures.h"

#include "U_DataModule_Library.h"

#include <libpq-fe.h>

#include <stdexcept>

namespace settlement_test {

// Neither pointer is checked, so the library must be attached before the first call; the test
// suites do this in SetUpTestSuite.
platform::db::Database &db()
{
    return *DataModule_Library->Database1;
}

// The order gets one reception, and each lot an item and a pen below it. The species is fixed at
// 1, so animals counted on these pens go to species 1 whatever the lot's prices say. Item and pen
// take the same quantity, and the item is inserted first because the pen carries its id.
void recebeLotes(const testing_support::OrdemCompra &ordem, qint64 idPropriedade, int cabecas)
{
    const QString recebimento = scalar(QStringLiteral("select nextval('zorva_pec.sq_recebimento_gado')"));
    sql(QStringLiteral("insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, "
                       "  id_propriedade_rural) values (%1, %2, %3)")
            .arg(recebimento, n(ordem.id()), n(idPropriedade)));
    for (qint64 lote : ordem.lotes()) {
        const QString item = scalar(QStringLiteral("select nextval('zorva_pec.sq_item_recebimento_gado')"));
        sql(QStringLiteral("insert into zorva_pec.item_recebimento_gado (id_item_recebimento_gado, "
                           "  id_recebimento_gado, id_especie_gado, quantidade) values (%1, %2, 1, %3);"
                           "insert into zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, "
                           "  id_item_recebimento_gado, numero_curral, quantidade) "
                           "values (nextval('zorva_pec.sq_lote_abate_curral'), %4, %1, '1', %3)")
                .arg(item, recebimento, n(cabecas), n(lote)));
    }
}

qint64 notaProdutor(const testing_support::OrdemCompra &ordem, const testing_support::Pecuarista &dono,
                    qint64 idPropriedade, bool divergente)
{
    const qint64 id = scalar(QStringLiteral("select nextval('zorva_pec.sq_nota_fiscal_produtor')")).toLongLong();
    // The id doubles as the invoice number, which keeps the numbers distinct. The header has 1000
    // at 12 %, or 120 of ICMS. A divergent invoice gets 119.99 on its only item, so it is off by
    // 0.01 in the ICMS while the base still agrees.
    sql(QStringLiteral("insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, "
                       "  id_propriedade_rural, id_entidade, numero_nota_fiscal_produtor, serie, data_emissao, "
                       "  valor_total, base_calculo_icms, aliquota_icms, valor_icms) "
                       "values (%1, %2, %3, %4, %1, '1', current_date, 1000, 1000, 12, 120);"
                       "insert into zorva_pec.item_nota_fiscal_produtor (id_item_nota_fiscal_produtor, "
                       "  id_nota_fiscal_produtor, id_especie_gado, quantidade, valor, base_calculo_icms, "
                       "  aliquota_icms, valor_icms) "
                       "values (nextval('zorva_pec.sq_item_nota_fiscal_produtor'), %1, 1, 20, 1000, 1000, 12, %5)")
            .arg(n(id), n(ordem.id()), n(idPropriedade), n(dono.idEntidade()),
                 divergente ? QStringLiteral("119.99") : QStringLiteral("120")));
    return id;
}

qint64 NotasAcerto::nova(qint64 idAcerto, const QString &valor, const QString &situacaoNfe, qint64 *sequencial)
{
    // The builder is kept in the vector because its destructor removes the entry invoice; a local
    // one would take the invoice away before the test could use it.
    entradas.push_back(std::make_unique<testing_support::NotaEntrada>(
        idAcerto, testing_support::NotaEntradaDados{
                      .situacaoNfe = situacaoNfe, .origem = QStringLiteral("J"), .propria = false}));
    const qint64 seq = entradas.back()->sequencial();
    if (sequencial)
        *sequencial = seq;
    // The insert returns the new key, so scalar both writes the row and reads its id. The entry
    // invoice's sequence number also serves as the invoice number.
    return scalar(
               QStringLiteral("insert into zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, "
                              "  numero_nota, serie, especie, valor, sequencial_nota_entrada) "
                              "values (nextval('zorva_pec.sq_acerto_nota_fiscal'), %1, 'J', %2, '1', 'NFe', %3, %2) "
                              "returning id_acerto_nota_fiscal")
                   .arg(n(idAcerto), n(seq), valor))
        .toLongLong();
}

void especieEEmpenhoDeTeste()
{
    // Conflicts are ignored, so this can run before every payment line and leaves rows that
    // already exist as they are.
    sql(QStringLiteral("insert into zorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) "
                       "values (%1, 'TST', 'Espécie de teste') on conflict do nothing;"
                       "insert into zorva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) "
                       "values (%2, 'EMPENHO DE TESTE', 1, 1) on conflict do nothing")
            .arg(n(kEspecieTeste), n(kEmpenhoTeste)));
}

std::unique_ptr<testing_support::FormaPagamentoAcerto>
linhaPagamento(qint64 idAcerto, qint64 sequencialNota, int formaPagamento, const QString &valor, qint64 tituloPagar)
{
    // The species and the accounting item have to exist before the line that refers to them. The
    // line is dated today and stands for 100 percent.
    especieEEmpenhoDeTeste();
    return std::make_unique<testing_support::FormaPagamentoAcerto>(
        idAcerto, testing_support::FormaPagamentoAcertoDados{.notaEntrada = sequencialNota,
                                                             .codigoFormaPagamento = formaPagamento,
                                                             .especieTitulo = kEspecieTeste,
                                                             .empenho = kEmpenhoTeste,
                                                             .data = QDate::currentDate(),
                                                             .percentagem = QStringLiteral("100"),
                                                             .valor = valor,
                                                             .tituloPagar = tituloPagar});
}

LinhaComTitulo linhaPagamentoComTitulo(qint64 idAcerto, qint64 sequencialNota, int codigoEmpresa, const QString &valor)
{
    LinhaComTitulo l;
    // The title comes first because the line needs its number. In LinhaComTitulo the title is also
    // declared first, so on destruction the line goes before the title it points at.
    l.titulo = std::make_unique<testing_support::TituloPagar>(
        codigoEmpresa, testing_support::TituloPagarDados{.notaEntrada = sequencialNota, .valor = QString()});
    l.linha = linhaPagamento(idAcerto, sequencialNota, 9901, valor, l.titulo->sequencial());
    return l;
}

std::unique_ptr<platform::db::Query> registroAcerto(qint64 idOrdem)
{
    auto q = std::make_unique<platform::db::Query>(nullptr, QStringLiteral("Data_Base"));
    // The left joins keep a settlement in the result when it has no property, owner, supplier or
    // invoice yet. nota_entrada is joined twice, as ne for the entry invoice and nc for the
    // complement. situacao is C for a closed settlement, otherwise the entry invoice's situation,
    // or a blank without one. The coalesced sums count a missing amount as zero: a gross value of
    // 1000 with no ICMS gives a custo_total of 1000, not null.
    q->setSql(QStringLiteral(
        "SELECT a.id_acerto, a.id_ordem_compra_gado, e.codigo_entidade, e.nome AS proprietario, a.data, a.usuario,\n"
        "       a.id_propriedade_rural, pr.descricao, a.sequencial_nota_entrada, ne.nota_entrada::varchar AS nota_entrada,\n"
        "       ne.especie AS especie_nota_entrada, ne.serie AS serie_nota_entrada,\n"
        "       ne.valor_total AS valor_total_nota_entrada, a.sequencial_nota_complemento,\n"
        "       nc.nota_entrada::varchar AS nota_entrada_complemento, nc.especie AS especie_nota_complemento,\n"
        "       nc.serie AS serie_nota_complemento, nc.valor_total AS valor_total_nota_complemento,\n"
        "       a.valor_bruto, a.icms_origem, a.aliquota_funrural, a.valor_funrural, a.valor_adiantamento,\n"
        "       a.valor_despesas, a.valor_liquido, a.encerrado,\n"
        "       CASE WHEN a.encerrado = 1 THEN 'C' ELSE coalesce(ne.situacao, ' ') END AS situacao,\n"
        "       a.acerto_pessoa_juridica, a.devolucao_financeira, f.codigo_fornecedor, a.situacao_acerto,\n"
        "       a.valor_bruto AS total_preco_oc, a.valor_bonus_qualidade, a.valor_bonus_fidelidade,\n"
        "       coalesce(a.valor_incentivo, 0) AS valor_incentivo,\n"
        "       coalesce(a.valor_bruto, 0) + coalesce(a.icms_origem, 0) AS custo_total,\n"
        "       coalesce(a.valor_fundeinfra, 0) AS valor_fundeinfra, a.aliquota_fundeinfra,\n"
        "       coalesce(a.valor_fundesa, 0) AS valor_fundesa,\n"
        "       coalesce(a.valor_bruto, 0) - coalesce(a.valor_funrural, 0) AS custo_liquido,\n"
        "       a.valor_liquido AS valor_liquido_tela, a.data_icms, a.cidade_icms, a.especie_icms, a.serie_icms,\n"
        "       a.documento_icms\n"
        "  FROM zorva_pec.acerto a\n"
        "  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural\n"
        "  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade\n"
        "  LEFT JOIN zorva_mat.fornecedor f ON f.id_entidade = e.id_entidade\n"
        "  LEFT JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = a.sequencial_nota_entrada\n"
        "  LEFT JOIN zorva_mat.nota_entrada nc ON nc.sequencial_nota_entrada = a.sequencial_nota_complemento\n"
        " WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
        " ORDER BY a.id_acerto"));
    q->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(idOrdem);
    // Edits stay in the dataset until they are applied through the statements below, so a test can
    // see a value in the record that the table does not have.
    q->setCachedUpdates(true);
    auto *upd = new platform::db::UpdateSQL(q.get());
    upd->insertSql = {QStringLiteral(
        "INSERT INTO zorva_pec.acerto (id_acerto, id_ordem_compra_gado, data, usuario, id_propriedade_rural,\n"
        "  valor_bruto, valor_liquido, valor_adiantamento, valor_despesas, situacao_acerto, acerto_pessoa_juridica,\n"
        "  devolucao_financeira)\n"
        "VALUES (:ID_ACERTO, :ID_ORDEM_COMPRA_GADO, :DATA, :USUARIO, :ID_PROPRIEDADE_RURAL, :VALOR_BRUTO,\n"
        "  :VALOR_LIQUIDO, :VALOR_ADIANTAMENTO, :VALOR_DESPESAS, 'C', :ACERTO_PESSOA_JURIDICA, :DEVOLUCAO_FINANCEIRA)")};
    // The row is found by the key as it was read, not by the current field. Only the columns
    // listed are written: a changed encerrado, valor_incentivo or Funrural value in the record
    // does not reach the table through this statement.
    upd->modifySql = {QStringLiteral(
        "UPDATE zorva_pec.acerto SET data = :DATA, id_propriedade_rural = :ID_PROPRIEDADE_RURAL,\n"
        "  valor_bruto = :VALOR_BRUTO, valor_liquido = :VALOR_LIQUIDO, valor_adiantamento = :VALOR_ADIANTAMENTO,\n"
        "  valor_despesas = :VALOR_DESPESAS, devolucao_financeira = :DEVOLUCAO_FINANCEIRA,\n"
        "  data_icms = :DATA_ICMS, cidade_icms = :CIDADE_ICMS, especie_icms = :ESPECIE_ICMS,\n"
        "  serie_icms = :SERIE_ICMS, documento_icms = :DOCUMENTO_ICMS\n"
        " WHERE id_acerto = :OLD_ID_ACERTO")};
    q->setUpdateObject(upd);
    q->open();
    return q;
}

void outraSessao(const QString &texto)
{
    // Outside a transaction block PQexec commits on its own, so the change stands whatever the
    // test's own connection does later.
    PGconn *c = testing_support::TestDatabase::instance().openHostSession();
    const QByteArray s = texto.toUtf8();
    PGresult *r = PQexec(c, s.constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    // The text belongs to the result and is gone after PQclear, so it is copied first. The result
    // and the connection are released before the throw, which keeps a failing statement from
    // leaking them.
    const std::string erro = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (!ok)
        throw std::runtime_error("second session: " + erro);
}

} // namespace settlement_test
