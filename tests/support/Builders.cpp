/*
 * Fills the PostgreSQL test database with business records and takes them out again: a constructor
 * inserts the rows and the matching destructor deletes them. Inserts go through executa with bound
 * text values, while deletions go through remove as one transaction built from a list of
 * statements. Keys come from the database's sequences or, for registries without one, from static
 * counters that live as long as the test program. A builder that needs another one takes it, or
 * its key, as an argument, so the one it depends on must be built first. C++ destroys locals in
 * reverse order, which then removes dependent rows before the rows they point to. The parent
 * builders also delete much of what hangs on them, and deleting a row that is already gone is no
 * error.
 */
#include "Builders.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <stdexcept>
#include <vector>

namespace testing_support {

namespace {

// Runs one statement with its values bound ("" binds NULL) and returns the first column of the
// first row ("" without rows).
QString executa(const char *sql, const QStringList &valores = {})
{
    // Owns the UTF-8 bytes that ponteiros points into, so it has to stay alive and unchanged until
    // PQexecParams returns.
    std::vector<QByteArray> textos;
    std::vector<const char *> ponteiros;
    for (const QString &v : valores)
        textos.push_back(v.toUtf8());
    // An empty string becomes a null pointer, which libpq sends as SQL NULL. A test therefore
    // can't store an empty text through this function, and "0" has to be passed as text to store a
    // zero.
    for (int i = 0; i < valores.size(); ++i)
        ponteiros.push_back(valores[i].isEmpty() ? nullptr : textos[i].constData());
    // With no parameter types given, the server infers each one from its place in the statement,
    // so text such as "12.5" or "2024-03-10" fits numeric and date columns. The final 0 asks for
    // results as text, which the reading below relies on. PQexecParams accepts a single statement
    // per call, so lists of statements go through TestDatabase::exec instead.
    PGresult *r = PQexecParams(TestDatabase::instance().admin(), sql, int(ponteiros.size()), nullptr, ponteiros.data(),
                               nullptr, nullptr, 0);
    const auto st = PQresultStatus(r);
    // An insert or update ends with PGRES_COMMAND_OK and a select, such as nextval or a function
    // call, with PGRES_TUPLES_OK. Both count as success; a statement that changes no rows does
    // too.
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        // The message belongs to the result, so it is copied before PQclear frees it.
        const std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("builder: " + msg + " in: " + sql);
    }
    // The value is copied into a QString before PQclear releases the result. PQgetvalue gives an
    // empty string for a NULL field, so the caller can't tell NULL from an empty text or from no
    // rows.
    const QString out = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return out;
}

// Draws the next value of a sequence. The name is bound as text and cast to regclass, so a
// misspelt sequence raises an error in executa instead of yielding 0. PostgreSQL doesn't give a
// drawn value back on rollback, so two builders can't receive the same number from one sequence.
qint64 proximo(const char *sequencia)
{
    return executa("select nextval($1::regclass)", {QString::fromLatin1(sequencia)}).toLongLong();
}

// Turns a number into the text executa binds. Zero stays "0" and is stored as a number; chave is
// the variant for optional keys, where 0 has to become NULL.
QString n(qint64 v)
{
    return QString::number(v);
}

// Removes rows when a builder goes: one transaction; a failure fails the running test.
void remove(const QString &quem, const QString &sql)
{
    // This runs inside destructors, which are noexcept by default, so an exception that left it
    // would end the whole test program. A database error is caught here and reported as a test
    // failure instead.
    try {
        TestDatabase::instance().exec(QStringLiteral("begin;") + sql + QStringLiteral(";commit"));
    } catch (const std::exception &e) {
        // The failed statement leaves the transaction open and aborted, and PostgreSQL refuses
        // further commands on that connection until it is rolled back. An error from the rollback
        // itself is dropped so that the first error, the useful one, is the one reported.
        try {
            TestDatabase::instance().exec(QStringLiteral("rollback"));
        } catch (...) {
        }
        // ADD_FAILURE marks the test as failed without leaving the function, so the remaining
        // builders still get to remove their own rows.
        ADD_FAILURE() << quem.toStdString() << " could not be removed: " << e.what();
    }
}

// What hangs on the orders chosen by `filtro` (a condition on zorva_pec.ordem_compra_gado o):
// settlements with their entry invoices, lots, receptions, weighings, producer invoices.
QString removeOrdens(const QString &filtro)
{
    // The filter must arrive with its own markers already filled in. It becomes a subquery that
    // every statement below repeats, for example "(select ... where o.codigo_empresa = 9001)".
    const QString ordens =
        QStringLiteral("(select o.id_ordem_compra_gado from zorva_pec.ordem_compra_gado o where %1)").arg(filtro);
    // The order of the statements matters. Entry invoices are found through the order or through
    // its settlements, so they go while the settlements still exist, and their species items go
    // before them. Lots drop their settlement reference before the settlements are deleted. The
    // orders go last because each statement finds its rows by selecting from them. The text ends
    // without a semicolon, so a caller that appends more statements starts with one, and remove
    // adds the one before commit.
    return QStringLiteral(
               "delete from zorva_pec.item_especie_nota where sequencial_nota_entrada in "
               "  (select sequencial_nota_entrada from zorva_mat.nota_entrada where id_ordem_compra_gado in %1"
               "   union select sequencial_nota_entrada from zorva_pec.acerto where id_ordem_compra_gado in %1);"
               "delete from zorva_mat.nota_entrada where id_ordem_compra_gado in %1 or sequencial_nota_entrada in "
               "  (select sequencial_nota_entrada from zorva_pec.acerto where id_ordem_compra_gado in %1);"
               "update zorva_pec.lote_abate set id_acerto = null where id_ordem_compra_gado in %1;"
               "delete from zorva_pec.ocorrencia_acerto where id_acerto in "
               "  (select id_acerto from zorva_pec.acerto where id_ordem_compra_gado in %1);"
               "delete from zorva_pec.acerto where id_ordem_compra_gado in %1;"
               "delete from zorva_pec.lote_abate where id_ordem_compra_gado in %1;"
               "delete from zorva_pec.nota_fiscal_produtor where id_ordem_compra_gado in %1;"
               "delete from zorva_pec.recebimento_gado where id_ordem_compra_gado in %1;"
               "delete from zorva_pec.pesagem_gado where id_ordem_compra_gado in %1;"
               "delete from zorva_pec.forma_pagamento_ordem_compra where id_ordem_compra_gado in %1;"
               "delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado in %1;"
               "delete from zorva_pec.ordem_compra_gado where id_ordem_compra_gado in %1")
        .arg(ordens);
}

// Gives company codes from 9001 upwards by counting alone, without looking in the table as
// proximoCodigo does.
int proximaEmpresa()
{
    static int ultima = 9000; // above the template's companies, one test program per database
    return ++ultima;
}

// The next free code of a registry without a sequence, above the template's codes and the fixed
// codes tests name (one test program per database).
qint64 proximoCodigo(qint64 &ultimo, const char *tabela, const char *coluna)
{
    // The counter is the caller's static, passed by reference, so it keeps moving forward and a
    // code handed out once isn't offered again even after its row is deleted. Starting from
    // 8000000 the first candidate is 8000001; if a test already inserted that code by hand, the
    // loop moves on to 8000002.
    for (;;) {
        ++ultimo;
        // Table and column names can't be bound as parameters, so they are put into the text here.
        // QString::arg replaces %1 and %2 and leaves $1 alone for the bound value.
        const QByteArray sql = QStringLiteral("select count(*) from %1 where %2 = $1")
                                   .arg(QLatin1String(tabela), QLatin1String(coluna))
                                   .toUtf8();
        // executa returns text, so the count is compared with "0". Nothing is reserved by this
        // check; the caller inserts the row itself.
        if (executa(sql.constData(), {n(ultimo)}) == QLatin1String("0"))
            return ultimo;
    }
}

// A missing date becomes an empty string, which executa binds as NULL. A date that is present goes
// out in ISO form, such as 2024-03-10, which PostgreSQL reads whatever its date style is.
QString data(const std::optional<QDate> &d)
{
    return d ? d->toString(Qt::ISODate) : QString();
}

// A key that 0 leaves null.
QString chave(qint64 v)
{
    return v ? n(v) : QString();
}

} // namespace

// A company with the parameter rows the other builders read. The company row goes in first because
// the three parameter rows carry its code. The legal name also serves as the trade name through
// the repeated $2.
Empresa::Empresa(const EmpresaDados &d) : m_codigo(proximaEmpresa())
{
    const QString codigo = n(m_codigo);
    executa("insert into zorva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, cidade, uf, id_pais) "
            "values ($1, $2, $2, $3, $4, $5, 1058)",
            {codigo, d.razaoSocial, d.cgc, d.cidade, d.uf});
    // The series stored here is the one NotaEntrada copies into its invoices, joining this table
    // by company. Without this row that join finds nothing and the invoice insert adds no row.
    executa("insert into zorva_pec.parametros (codigo_empresa, descricao_funrural, funrural_pessoa_fisica, "
            "  funrural_pessoa_juridica, serie, unidade_medida_nota_entrada) "
            "values ($1, 'Funrural', 1.5, 2.05, $2, $3)",
            {codigo, d.serie, d.unidadeMedidaNota});
    executa("insert into zorva_pec.parametro_ordem_compra_gado (codigo_empresa, unidade_compra) values ($1, $2)",
            {codigo, d.unidadeCompra});
    executa("insert into zorva_mat.parametro_materiais (codigo_empresa) values ($1)", {codigo});
}

// Clears the company's orders with all that hangs on them, then its remaining entry invoices and
// parameters, and the company row last. It also removes rows that the code under test wrote for
// the company, such as approval limits, external sendings and user links. Sales parameters are not
// in this list, so ParametrosVendas has to go first.
Empresa::~Empresa()
{
    const QString c = n(m_codigo);
    // The arg call binds tighter than the plus, so it fills in the second literal alone; the text
    // from removeOrdens already has its filter in place.
    remove(QStringLiteral("company ") + c,
           removeOrdens(QStringLiteral("o.codigo_empresa = ") + c) +
               QStringLiteral(";delete from zorva_mat.nota_entrada where codigo_empresa = %1;"
                              "delete from zorva_pec.classificacao_pesagem where codigo_empresa = %1;"
                              "delete from zorva_mat.parametro_materiais where codigo_empresa = %1;"
                              "delete from zorva_pec.parametro_ordem_compra_gado where codigo_empresa = %1;"
                              "delete from zorva_pec.parametros where codigo_empresa = %1;"
                              "delete from zorva_pec.alcada_compra_diaria where codigo_empresa = %1;"
                              "delete from zorva.envio_externo where codigo_empresa = %1;"
                              "delete from zorva.empresa_usuario where codigo_empresa = %1;"
                              "delete from zorva_fis.empresa where codigo_empresa = %1")
                   .arg(c));
}

// One rancher is several rows around one entity: the entity, its relationship, the rancher record,
// a supplier and a rural property. The entity is inserted first because the others carry its id.
// The supplier and the property have keys of their own, kept so that orders and invoices can refer
// to them.
Pecuarista::Pecuarista(const PecuaristaDados &d)
    : m_entidade(proximo("zorva_ven.sq_entidade")), m_fornecedor(proximo("zorva_mat.sq_fornecedor")),
      m_propriedade(proximo("zorva_pec.sq_propriedade_rural"))
{
    const QString entidade = n(m_entidade);
    // the entity's code follows its id, above the template's codes
    executa("insert into zorva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, uf) "
            "values ($1, $1, $2, $3, $4, $5)",
            {entidade, d.nome, d.tipoEntidade, d.cpfCnpj, d.uf});
    executa("insert into zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade) "
            "values (nextval('zorva_ven.sq_relacionamento_entidade'), $1, 5)",
            {entidade});
    executa("insert into zorva_pec.pecuarista (id_entidade, tipo_pessoa) values ($1, $2)", {entidade, d.tipoEntidade});
    // NotaEntrada finds the supplier through id_entidade, starting from the property, so this
    // builder gives the entity exactly one. A second supplier for the same entity would make that
    // select return two rows with the same invoice key.
    executa("insert into zorva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, cgc, rg_inscricao, uf) "
            "values ($1, $2, $3, $4, $5, $6)",
            {n(m_fornecedor), entidade, d.nome, d.cpfCnpj, d.inscricaoProdutor, d.uf});
    executa(
        "insert into zorva_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, inscricao_produtor, cep) "
        "values ($1, $2, $3, $4, $5)",
        {n(m_propriedade), entidade, d.propriedade, d.inscricaoProdutor, d.cep});
}

// Orders are matched by owner or by property, since an order may name this rancher's property
// while another entity is the owner. They go first because the property filter needs the property
// rows still in place. Settlement bank accounts are found through the entity's own accounts, so
// they go before those accounts, and the entity goes last.
Pecuarista::~Pecuarista()
{
    const QString e = n(m_entidade);
    remove(QStringLiteral("rancher ") + e,
           removeOrdens(QStringLiteral("o.id_entidade_proprietario = %1 or o.id_propriedade_rural in "
                                       "(select id_propriedade_rural from zorva_pec.propriedade_rural "
                                       "where id_entidade = %1)")
                            .arg(e)) +
               QStringLiteral(";delete from zorva_pec.propriedade_rural where id_entidade = %1;"
                              "delete from zorva_pec.acerto_conta_bancaria where id_conta_corrente_entidade in "
                              "  (select id_conta_corrente_entidade from zorva_fin.conta_corrente_entidade "
                              "    where id_entidade = %1);"
                              "delete from zorva_fin.conta_corrente_entidade where id_entidade = %1;"
                              "delete from zorva_pec.pecuarista where id_entidade = %1;"
                              "delete from zorva_mat.fornecedor where id_entidade = %1;"
                              "delete from zorva_ven.entidade_email where id_entidade = %1;"
                              "delete from zorva_ven.relacionamento_entidade where id_entidade = %1;"
                              "delete from zorva_ven.entidade where id_entidade = %1")
                   .arg(e));
}

// A cattle purchase order with its items and slaughter lots, placed with the given company on the
// rancher's property. The order row goes in first, then the items, whose sums are written back to
// the order, and then the lots, which copy their dates from the order row. The company and the
// rancher must outlive this object, because their destructors would otherwise delete the order
// first.
OrdemCompra::OrdemCompra(const Empresa &empresa, const Pecuarista &pecuarista, const OrdemCompraDados &d)
    : m_id(proximo("zorva_pec.sq_ordem_compra_gado")), m_empresa(empresa.codigo()),
      m_propriedade(pecuarista.idPropriedadeRural())
{
    const QString id = n(m_id);
    // The other dates are worked out from the slaughter date in SQL. With 2024-03-10, purchase and
    // issue fall on 2024-03-04, shipment on 2024-03-09 and, for an order released for billing, the
    // release on 2024-03-10 at 13:00. When it isn't released the case has no else branch, so the
    // release date stays NULL.
    const QString abate = d.dataAbate.toString(Qt::ISODate);
    executa("insert into zorva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao, data_compra, "
            "  data_emissao, data_embarque, data_abate, data_liberacao_fat, usuario, id_entidade_proprietario, "
            "  id_propriedade_rural, procedencia, aliquota_funrural, codigo_indice, tipo_frete) "
            "values ($1, $2, $3, $4::date - 6, $4::date - 6, $4::date - 1, $4::date, "
            "  case when $5 = '1' then $4::date + interval '13 hours' end, 'comprador', $6, $7, "
            "  'Fazenda de Teste', 1.5, 1, 'C')",
            {id, n(m_empresa), d.situacao, abate, d.liberadaFaturamento ? QStringLiteral("1") : QStringLiteral("0"),
             n(pecuarista.idEntidade()), n(m_propriedade)});
    // The items must be in place before the update that follows, which sums them. An order without
    // items still gets that update, but sum over no rows is NULL, so its heads and total value end
    // up NULL rather than 0.
    for (const ItemOrdemDados &i : d.itens)
        executa("insert into zorva_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado, "
                "  id_especie_gado, quantidade, peso_medio, valor_arroba, forma_pagamento, situacao) "
                "values (nextval('zorva_pec.sq_item_ordem_compra_gado'), $1, $2, $3, $4, $5, 'PR', 'O')",
                {id, n(i.especie), n(i.quantidade), i.pesoMedio, i.valorArroba});
    // Heads and value of the order from its items (the arroba is 15 kg).
    executa("update zorva_pec.ordem_compra_gado o set cabeca = t.cabecas, valor_total = t.valor "
            "  from (select sum(quantidade) cabecas, round(sum(quantidade * peso_medio * valor_arroba), 2) valor "
            "          from zorva_pec.item_ordem_compra_gado where id_ordem_compra_gado = $1) t "
            " where o.id_ordem_compra_gado = $1",
            {id});
    // Lots are numbered from 1 in the order given, and the same number fills both numero_lote and
    // sequencia.
    int numero = 0;
    for (const LoteDados &l : d.lotes) {
        // The id is drawn here instead of inside the insert because the lot, its price row and
        // m_lotes need the same value.
        const qint64 lote = proximo("zorva_pec.sq_lote_abate");
        ++numero;
        // Selecting from the order gives the lot its slaughter and release dates, so both always
        // start out equal to the order's. An order not released for billing gives lots with a NULL
        // release date.
        executa("insert into zorva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data, "
                "  data_liberacao_fat, situacao, situacao_lote, integral) "
                "select $1, $2, $3, $3, o.data_abate, o.data_liberacao_fat, 'A', $4, 1 "
                "  from zorva_pec.ordem_compra_gado o where o.id_ordem_compra_gado = $2",
                {n(lote), id, n(numero), d.situacaoLote});
        // Weight type 'M' matters: Acerto sums just the price rows of that type. Gross and net
        // weight start out equal, as do the original and the current unit price and the two
        // quantities, so a test that needs a difference has to update the row afterwards.
        executa(
            "insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, quantidade, "
            "  quantidade_acerto, peso, peso_liquido, valor_unitario_original, valor_unitario, id_especie_gado_nota) "
            "values (nextval('zorva_pec.sq_lote_abate_preco'), $1, 'M', $2, $2, $3, $3, $4, $4, $5)",
            {n(lote), n(l.quantidade), l.pesoLiquido, l.valorUnitario, n(l.especie)});
        // Ids are kept in the order of d.lotes, so position 0 holds the lot numbered 1.
        m_lotes << lote;
    }
}

// Finds its rows by order id, not by m_lotes, so lots, settlements and invoices that a test or the
// code under test added to the order go as well.
OrdemCompra::~OrdemCompra()
{
    remove(QStringLiteral("purchase order ") + n(m_id),
           removeOrdens(QStringLiteral("o.id_ordem_compra_gado = ") + n(m_id)));
}

Acerto::Acerto(const OrdemCompra &ordem, const AcertoDados &d)
    : m_id(proximo("zorva_pec.sq_acerto")), m_ordem(ordem.id())
{
    const QString id = n(m_id);
    // Property and company data come from the order row, so the order has to exist: an unknown id
    // would insert nothing and raise no error. Without a date the settlement falls at 14:00 on the
    // slaughter day, one hour after the release time OrdemCompra writes.
    executa("insert into zorva_pec.acerto (id_acerto, id_ordem_compra_gado, id_propriedade_rural, data, usuario, "
            "  situacao_acerto, encerrado, aliquota_funrural, valor_adiantamento) "
            "select $1, o.id_ordem_compra_gado, o.id_propriedade_rural, "
            "  coalesce($7::timestamp, o.data_abate + interval '14 hours'), 'faturista', $6, $3, $4, $5 "
            "  from zorva_pec.ordem_compra_gado o where o.id_ordem_compra_gado = $2",
            {id, n(m_ordem), d.encerrado ? QStringLiteral("1") : QStringLiteral("0"), d.aliquotaFunrural,
             d.valorAdiantamento, d.situacao, d.data ? d.data->toString(Qt::ISODate) : QString()});
    // Takes in every lot of the order, and records the link twice, in acerto_lote and on the lot
    // itself. The amounts are summed through acerto_lote, so this has to come before the update
    // below; a settlement without lots gets a gross value of 0 through the coalesce.
    if (d.comLotes) {
        executa("insert into zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate) "
                "select nextval('zorva_pec.sq_acerto_lote'), $1, l.id_lote_abate "
                "  from zorva_pec.lote_abate l where l.id_ordem_compra_gado = $2 order by l.id_lote_abate",
                {id, n(m_ordem)});
        executa("update zorva_pec.lote_abate set id_acerto = $1 where id_ordem_compra_gado = $2", {id, n(m_ordem)});
    }
    // Gross value of the lots' carcass-weight prices by the company's purchase unit.
    executa(
        "update zorva_pec.acerto a "
        "   set valor_bruto = v.bruto, "
        "       valor_funrural = round(v.bruto * a.aliquota_funrural / 100, 2), "
        "       valor_liquido = coalesce($3::numeric, "
        "                                v.bruto - round(v.bruto * a.aliquota_funrural / 100, 2) - a.valor_adiantamento) "
        "  from (select coalesce(round(sum(p.peso_liquido * p.valor_unitario "
        "                 / case when zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(o.codigo_empresa) = '@' "
        "                        then 15 else 1 end), 2), 0) bruto "
        "          from zorva_pec.acerto_lote al "
        "          join zorva_pec.lote_abate_preco p on p.id_lote_abate = al.id_lote_abate and p.tipo_peso = 'M' "
        "          join zorva_pec.ordem_compra_gado o on o.id_ordem_compra_gado = $2 "
        "         where al.id_acerto = $1) v "
        " where a.id_acerto = $1",
        {id, n(m_ordem), d.valorLiquido});
}

// Lots and producer invoices belong to the order, so they just lose their reference to the
// settlement, while its occurrences and invoice advances are deleted. Entry invoices are not in
// the list; NotaEntrada removes its own and so has to go before this object.
Acerto::~Acerto()
{
    const QString id = n(m_id);
    remove(QStringLiteral("settlement ") + id,
           QStringLiteral("update zorva_pec.lote_abate set id_acerto = null where id_acerto = %1;"
                          "update zorva_pec.nota_fiscal_produtor set id_acerto = null where id_acerto = %1;"
                          "delete from zorva_pec.ocorrencia_acerto where id_acerto = %1;"
                          "delete from zorva_pec.adiantamento_nota_entrada where id_acerto = %1;"
                          "delete from zorva_pec.acerto where id_acerto = %1")
               .arg(id));
}

// An entry invoice made from an existing settlement, which supplies the company, supplier,
// property, order and amounts. The electronic invoice is optional: with an empty d.situacaoNfe no
// number is drawn, m_nfe stays 0 and the reference is stored as NULL.
NotaEntrada::NotaEntrada(qint64 idAcerto, const NotaEntradaDados &d)
    : m_sequencial(proximo("zorva_mat.sq_nota_entrada")),
      m_nfe(d.situacaoNfe.isEmpty() ? 0 : proximo("zorva_nfe.sq_nota_fiscal"))
{
    const QString seq = n(m_sequencial);
    // Goes in before the entry invoice, which carries its id. The creation time is 10:30 on the
    // issue date or, without one, on the settlement's day; date_trunc drops the settlement's own
    // time first, so a settlement at 14:00 doesn't push it to the next day.
    if (m_nfe)
        executa(
            "insert into zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, forma_emissao, emitente, usuario_criacao, "
            "  data_criacao) "
            "select $1, $2, 1, 0, 'faturista', coalesce($3::date, date_trunc('day', a.data)) + interval '10 hours 30 minutes' "
            "  from zorva_pec.acerto a where a.id_acerto = $4",
            {n(m_nfe), d.situacaoNfe, data(d.emissao), n(idAcerto)});
    // The lateral subquery names the issue date once, so that the entry and book dates can fall
    // back to it. The number falls back to the invoice's own key, which keeps unnumbered invoices
    // distinct. The joins to the order and to the company's parameters are inner, so a missing row
    // there means no invoice and no error; those to the property and the supplier are left joins,
    // so a settlement without a property still gets an invoice, with a NULL supplier.
    executa("insert into zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, "
            "  nota_entrada, serie, especie, data_emissao, data_entrada, data_livro, id_propriedade_rural, "
            "  id_ordem_compra_gado, codigo_indice, origem, situacao, conferida, senha, nota_saida, tipo_frete, "
            "  total_produtos, valor_total, descontos, usuario, sequencial_categoria_entrada, id_nota_fiscal, "
            "  forma_pgto_sefaz, desc_meio_pagamento_sefaz) "
            "select $1, o.codigo_empresa, f.codigo_fornecedor, $3, p.serie, $4, e.emissao, "
            "  coalesce($7::date, e.emissao), coalesce($7::date, e.emissao), a.id_propriedade_rural, "
            "  a.id_ordem_compra_gado, 1, $12, $5, 'N', nextval('zorva_mat.sq_senha_nota'), 0, o.tipo_frete, "
            "  a.valor_bruto, a.valor_bruto, a.valor_funrural, 'faturista', $8, $9, $10, $11 "
            "  from zorva_pec.acerto a "
            "  join zorva_pec.ordem_compra_gado o on o.id_ordem_compra_gado = a.id_ordem_compra_gado "
            "  join zorva_pec.parametros p on p.codigo_empresa = o.codigo_empresa "
            "  left join zorva_pec.propriedade_rural pr on pr.id_propriedade_rural = a.id_propriedade_rural "
            "  left join zorva_mat.fornecedor f on f.id_entidade = pr.id_entidade "
            " cross join lateral (select coalesce($6::date, date_trunc('day', a.data)) as emissao) e "
            " where a.id_acerto = $2",
            {seq, n(idAcerto), n(d.numero ? d.numero : m_sequencial), d.especie, d.situacao, data(d.emissao),
             data(d.entrada), chave(d.categoria), chave(m_nfe), d.formaPagamentoSefaz, d.descricaoMeioPagamentoSefaz,
             d.origem});
    // The species line is written just when a value is given, with species 1 and quantity 1, so
    // its total is the one figure a test controls.
    if (!d.valorItemEspecie.isEmpty())
        executa(
            "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, "
            "  id_especie_gado, quantidade, valor_total) values (nextval('zorva_pec.sq_item_especie_nota'), $1, 1, 1, $2)",
            {seq, d.valorItemEspecie});
    // Makes the settlement point back to this invoice. Since it holds a single reference, a second
    // invoice built this way for the same settlement takes the first one's place.
    if (d.propria)
        executa("update zorva_pec.acerto set sequencial_nota_entrada = $1 where id_acerto = $2", {seq, n(idAcerto)});
}

// Clears the settlement's reference before deleting the invoice, and deletes the electronic
// invoice last because the entry invoice refers to it. Without an electronic invoice %2 becomes 0,
// a key this builder doesn't use.
NotaEntrada::~NotaEntrada()
{
    const QString seq = n(m_sequencial);
    remove(
        QStringLiteral("entry invoice ") + seq,
        QStringLiteral("update zorva_pec.acerto set sequencial_nota_entrada = null where sequencial_nota_entrada = %1;"
                       "delete from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1;"
                       "delete from zorva_mat.nota_entrada where sequencial_nota_entrada = %1;"
                       "delete from zorva_nfe.nota_fiscal where id_nota_fiscal = %2")
            .arg(seq, n(m_nfe)));
}

// A sales-order category with fixed defaults, on top of which a test changes just the columns it
// cares about.
CategoriaPedido::CategoriaPedido(const CategoriaPedidoDados &d) : m_sequencial(proximo("zorva_ven.sq_categoria_pedido"))
{
    const QString k = n(m_sequencial);
    executa("insert into zorva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao, especie, serie, "
            "  necessita_aprovacao, vencimento_nota, permite_pedido_sem_leitor, meio_pagamento_sefaz, "
            "  desc_meio_pagamento_sefaz, ativa, contabilizar, livro_fiscal, categoria_default, refaturamento, "
            "  gera_conta_corrente_entidade, utiliza_intermediador, devolucao_gado, venda_exportacao_lote, "
            "  gera_doc_sem_validade_fiscal, permissao_empresa) "
            "values ($1, $2, 'V', 'NF', '1', 'N', 'V', 'S', '99', 'CARTAO DA LOJA', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
            {k, d.descricao});
    // Runs after the insert, one update per column, so an override wins over the default, and the
    // later of two entries for one column wins. An empty value sets the column to NULL.
    for (const auto &c : d.colunas) {
        // The column is a name of the test's own; the value is bound.
        const QByteArray sql = QStringLiteral("update zorva_ven.categoria_pedido set %1 = $2 "
                                              "where sequencial_categoria_pedido = $1")
                                   .arg(c.first)
                                   .toUtf8();
        executa(sql.constData(), {k, c.second});
    }
}

// Company links and tax adjustment settings are rows this builder doesn't insert; they are cleared
// first so that a test may add them without cleaning up.
CategoriaPedido::~CategoriaPedido()
{
    const QString k = n(m_sequencial);
    remove(QStringLiteral("sales-order category ") + k,
           QStringLiteral("delete from zorva_ven.categoria_pedido_empresa where sequencial_categoria_pedido = %1;"
                          "delete from zorva_ven.categoria_ajustes_efd where sequencial_categoria_pedido = %1;"
                          "delete from zorva_ven.categoria_pedido where sequencial_categoria_pedido = %1")
               .arg(k));
}

// Sales parameters for a company that another builder owns; just the company code is kept.
// Empresa's destructor doesn't touch this table, so declare this object after the company and it
// will be removed before it. Switches pass through n, so a 0 is stored as 0 and not as NULL.
ParametrosVendas::ParametrosVendas(const Empresa &empresa, const ParametrosVendasDados &d) : m_empresa(empresa.codigo())
{
    executa("insert into zorva_ven.parametros (codigo_empresa, utiliza_nfe, identificacao_ambiente_nfe, tipo_emissor, "
            "  controla_numeracao_nota, especie_materia_prima, serie_materia_prima, especie_dev_materia_prima, "
            "  serie_dev_materia_prima) values ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
            {n(m_empresa), n(d.utilizaNfe), n(d.ambiente), n(d.tipoEmissor), n(d.controlaNumeracao), d.especie, d.serie,
             d.especieDevolucao, d.serieDevolucao});
}

// Also drops the series numbering that ran up during the test. Its key is an array of text whose
// first element is matched with the company code, hence the quotes around %1; PostgreSQL arrays
// count from 1.
ParametrosVendas::~ParametrosVendas()
{
    remove(QStringLiteral("sales parameters of ") + n(m_empresa),
           QStringLiteral("delete from zorva.numeracao_serie where chave[1] = '%1';"
                          "delete from zorva_ven.parametros where codigo_empresa = %1")
               .arg(m_empresa));
}

// An entry invoice that stands on its own instead of coming from a settlement: company, supplier
// and property come from the builders passed in and the rest from d. It draws its key from the
// same sequence as NotaEntrada, so the two kinds can't collide in the shared table.
NotaEntradaAvulsa::NotaEntradaAvulsa(const Empresa &empresa, const Pecuarista &fornecedor,
                                     const NotaEntradaAvulsaDados &d)
    : m_sequencial(proximo("zorva_mat.sq_nota_entrada"))
{
    const QString seq = n(m_sequencial);
    // The values below have to follow the placeholder numbers, not the column list, because two of
    // them are used twice: $7 is both the issue and the entry date, and $12 both the product total
    // and the invoice total. A column added in the middle means renumbering what follows. Optional
    // references go through chave, so 0 leaves them NULL.
    executa(
        "insert into zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, "
        "  nota_entrada, serie, especie, data_emissao, data_entrada, sequencial_categoria_entrada, codigo_indice, "
        "  origem, situacao, conferida, senha, nota_saida, tipo_frete, total_produtos, valor_total, peso_liquido, "
        "  especie_volumes, acerto_pessoa_juridica, sequencial_transportadora, id_propriedade_rural, "
        "  id_ordem_compra_gado, id_nota_fiscal, uso_interno, nota_complemento, serie_complemento) "
        "values ($1, $2, $3, $4, $5, $6, $7::date, $7::date, $8, 1, $9, $10, 'N', nextval('zorva_mat.sq_senha_nota'), "
        "  0, $11, $12, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21, $22)",
        {seq,
         n(empresa.codigo()),
         n(fornecedor.codigoFornecedor()),
         n(d.numero),
         d.serie,
         d.especie,
         d.emissao.toString(Qt::ISODate),
         n(d.categoria),
         d.origem,
         d.situacao,
         d.tipoFrete,
         d.valorTotal,
         d.pesoLiquido,
         d.especieVolumes,
         n(d.acertoPessoaJuridica),
         d.transportadora ? n(d.transportadora) : QString(),
         n(fornecedor.idPropriedadeRural()),
         chave(d.ordemCompra),
         chave(d.idNotaFiscal),
         d.usoInterno,
         chave(d.notaComplemento),
         d.serieComplemento});
    // The invoice gets exactly one line: a cattle line by species, where the quantity is also the
    // number of heads, or a free-text line with a tax rate of 12. They live in different tables,
    // so the destructor clears both without having to know which was used.
    if (d.especieGado)
        executa(
            "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, id_especie_gado, "
            "  quantidade, quantidade_cabecas, valor_unitario, valor_total) "
            "values (nextval('zorva_pec.sq_item_especie_nota'), $1, 1, $2, $2, $3, $3)",
            {seq, d.quantidade, d.valorTotal});
    else
        executa(
            "insert into zorva_pec.item_descricao_nota (id_item_descricao_nota, sequencial_nota_entrada, descricao, "
            "  quantidade, valor_unitario, valor_total, aliquota_icms) "
            "values (nextval('zorva_pec.sq_item_descricao_nota'), $1, 'Item de teste', $2, $3, $3, 12)",
            {seq, d.quantidade, d.valorTotal});
    // Called last, when the header and its line are already in the database for the stored
    // function to find. It is a select, so executa receives rows as its result and accepts that as
    // success.
    if (d.comTributacao)
        executa("select zorva_mat.pkg_tributacao_entrada__gera_trib_gado_avulsa($1)", {seq});
}

// Besides its own lines this clears what processing the invoice may have added: tax rows, payable
// titles and electronic invoices that name this one in sequencial_nota. The invoice row goes last,
// after the rows that carry its key.
NotaEntradaAvulsa::~NotaEntradaAvulsa()
{
    const QString seq = n(m_sequencial);
    remove(QStringLiteral("typed entry invoice ") + seq,
           QStringLiteral("delete from zorva_pec.item_descricao_nota where sequencial_nota_entrada = %1;"
                          "delete from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1;"
                          "delete from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1;"
                          "delete from zorva_fin.titulo_pagar where sequencial_nota_entrada = %1;"
                          "delete from zorva_nfe.nota_fiscal where sequencial_nota = %1;"
                          "delete from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
               .arg(seq));
}

// An entry-invoice category built in steps: a bare row, then the usual settings, then 0 in the
// one-digit numeric columns still NULL, and finally the test's own columns. The overrides must
// stay last, because an override to NULL made before the zeroing step would be turned into 0.
CategoriaNotaEntrada::CategoriaNotaEntrada(const CategoriaNotaEntradaDados &d)
    : m_sequencial(proximo("zorva_mat.sq_categoria_nota_entrada"))
{
    const QString k = n(m_sequencial);
    executa("insert into zorva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao) values ($1, $2)",
            {k, d.descricao});
    // every switch off, then the settings of a new category
    executa("update zorva_mat.categoria_nota_entrada c set (contabilizar, registro_50, registro_51, registro_53, "
            "  ativa, permitir_digitacao_manual, codigo_motivo_desoneracao_icms, atualiza_estoque_entrada, "
            "  tipo_registro_54, tipo_registro_75, tipo_registro_88, operacao_controle_patrimonial, "
            "  forma_pgto_sefaz, desc_meio_pagamento_sefaz, tipo_devolucao) = "
            "  (1, 1, 1, 1, 1, 1, 9, 'N', 'I', 'I', 'I', 'A', '99', 'CARTEIRA', 'V') "
            "where sequencial_categoria_entrada = $1",
            {k});
    const QByteArray zera =
        QStringLiteral("DO $$ DECLARE s text; BEGIN "
                       "SELECT string_agg(format('%I = COALESCE(%I, 0)', column_name, column_name), ', ') INTO s "
                       "  FROM information_schema.columns WHERE table_schema = 'zorva_mat' "
                       "   AND table_name = 'categoria_nota_entrada' AND data_type = 'numeric' "
                       "   AND numeric_precision = 1 AND column_name <> 'finalidade_emissao'; "
                       "EXECUTE 'UPDATE zorva_mat.categoria_nota_entrada SET ' || s || "
                       "  ' WHERE sequencial_categoria_entrada = %1'; END $$")
            .arg(k)
            .toUtf8();
    executa(zera.constData());
    // Each entry is an update of its own with the value bound, so the server converts the text to
    // that column's type. An empty value stores NULL.
    for (const auto &c : d.colunas) {
        // The column is a name of the test's own; the value is bound.
        const QByteArray sql = QStringLiteral("update zorva_mat.categoria_nota_entrada set %1 = $2 "
                                              "where sequencial_categoria_entrada = $1")
                                   .arg(c.first)
                                   .toUtf8();
        executa(sql.constData(), {k, c.second});
    }
}

CategoriaNotaEntrada::~CategoriaNotaEntrada()
{
    const QString k = n(m_sequencial);
    remove(
        QStringLiteral("entry-invoice category ") + k,
        QStringLiteral("delete from zorva_mat.categoria_nota_entrada where sequencial_categoria_entrada = %1").arg(k));
}

// A payment form with either the test's own code or a free one. A given code is used as it stands,
// without a check that it is free, so the test has to pick one that isn't taken.
FormaPagamento::FormaPagamento(const FormaPagamentoDados &d)
{
    // Static, so the count goes on from one test to the next within the program. The first free
    // code tried is 8000001.
    static qint64 ultimo = 8000000;
    m_codigo = d.codigo ? d.codigo : proximoCodigo(ultimo, "zorva_mat.forma_pagamento", "codigo_forma_pagamento");
    // An absent number of days is stored as NULL, while 0 days is stored as 0; the two are
    // different inputs here.
    executa(
        "insert into zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, tipo) values ($1, $2, $3, $4)",
        {n(m_codigo), d.descricao, d.dias ? n(*d.dias) : QString(), d.tipo});
}

// Payment forms on orders are deleted, while payment lines of settlements stay and just lose the
// reference. Both have to happen before the form itself goes.
FormaPagamento::~FormaPagamento()
{
    const QString c = n(m_codigo);
    remove(QStringLiteral("payment form ") + c,
           QStringLiteral("delete from zorva_pec.forma_pagamento_ordem_compra where codigo_forma_pagamento = %1;"
                          "update zorva_pec.acerto_forma_pagamento set codigo_forma_pagamento = null "
                          " where codigo_forma_pagamento = %1;"
                          "delete from zorva_mat.forma_pagamento where codigo_forma_pagamento = %1")
               .arg(c));
}

// A title species, with its key chosen as in FormaPagamento: a non-zero d.sequencial is taken as
// given, and 0 asks for the next free one above 8000000.
EspecieTitulo::EspecieTitulo(const EspecieTituloDados &d)
{
    static qint64 ultimo = 8000000;
    m_sequencial =
        d.sequencial ? d.sequencial : proximoCodigo(ultimo, "zorva_fin.especie_titulo", "sequencial_especie_titulo");
    executa(
        "insert into zorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao, contabilizar) "
        "values ($1, $2, $3, $4)",
        {n(m_sequencial), d.codigoEspecie, d.descricao, d.contabilizar ? QStringLiteral("1") : QStringLiteral("0")});
}

// Deletes just its own row, so titles and payment lines that name this species have to be gone or
// cleared by then. Declaring them after the species gives that order.
EspecieTitulo::~EspecieTitulo()
{
    remove(
        QStringLiteral("title species ") + n(m_sequencial),
        QStringLiteral("delete from zorva_fin.especie_titulo where sequencial_especie_titulo = %1").arg(m_sequencial));
}

// An accounting item. Automatic codes start above 80000000, a range of its own for this table, and
// a group of 0 is stored as NULL.
Empenho::Empenho(const EmpenhoDados &d)
{
    static qint64 ultimo = 80000000;
    m_codigo = d.codigo ? d.codigo : proximoCodigo(ultimo, "zorva_ger.empenho", "codigo_empenho");
    executa("insert into zorva_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, ativo, "
            "  tipo_empenho_financeiro) values ($1, $2, $3, $4, $5)",
            {n(m_codigo), d.descricao, chave(d.grupo), d.ativo ? QStringLiteral("1") : QStringLiteral("0"),
             d.financeiro ? QStringLiteral("1") : QStringLiteral("0")});
}

// Links to cost objects are not cleared here. ObjetoCusto deletes those, so an object linked
// through ligaEmpenho should be declared after this item and so be destroyed first.
Empenho::~Empenho()
{
    remove(QStringLiteral("accounting item ") + n(m_codigo),
           QStringLiteral("delete from zorva_ger.empenho where codigo_empenho = %1").arg(m_codigo));
}

// A ledger account tied to an accounting item by value: the item's code is written to the
// account's conta column. With an item coded 80000001, conta holds 80000001. A company of 0 or a
// parent of 0 is stored as NULL.
ContaContabil::ContaContabil(const Empenho &empenho, const ContaContabilDados &d)
{
    static qint64 ultimo = 8000000;
    m_codigo = d.codigo ? d.codigo : proximoCodigo(ultimo, "zorva_fis.conta_contabil", "codigo_conta_contabil");
    executa("insert into zorva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, "
            "  possui_centro_custo, codigo_conta_contabil_pai, ativa) values ($1, $2, $3, $4, $5, $6, $7)",
            {n(m_codigo), chave(d.empresa), n(empenho.codigo()), d.descricao,
             d.possuiCentroCusto ? QStringLiteral("1") : QStringLiteral("0"), chave(d.pai),
             d.ativa ? QStringLiteral("1") : QStringLiteral("0")});
}

// Links to cost objects go first, including those made by ObjetoCusto::configuraConta, so the
// account and the cost object may be destroyed in either order.
ContaContabil::~ContaContabil()
{
    remove(QStringLiteral("ledger account ") + n(m_codigo),
           QStringLiteral("delete from zorva_fis.conta_contabil_objeto_custo where codigo_conta_contabil = %1;"
                          "delete from zorva_fis.conta_contabil where codigo_conta_contabil = %1")
               .arg(m_codigo));
}

// An occurrence type that settlements can refer to. Automatic codes start at 95001, so the
// narrowing to int loses nothing.
Ocorrencia::Ocorrencia(const OcorrenciaDados &d)
{
    static qint64 ultimo = 95000;
    m_codigo = d.codigo ? d.codigo : int(proximoCodigo(ultimo, "zorva_pec.ocorrencia", "codigo_ocorrencia"));
    executa("insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo, gera_nota_complemento) "
            "values ($1, $2, $3, $4)",
            {n(m_codigo), d.descricao, d.tipo, d.geraNotaComplemento ? QStringLiteral("1") : QStringLiteral("0")});
}

// Deletes the settlement occurrences that use this code before the type itself, whoever inserted
// them. An OcorrenciaAcerto destroyed later then finds nothing to delete, which is no error.
Ocorrencia::~Ocorrencia()
{
    remove(QStringLiteral("occurrence ") + n(m_codigo),
           QStringLiteral("delete from zorva_pec.ocorrencia_acerto where codigo_ocorrencia = %1;"
                          "delete from zorva_pec.ocorrencia where codigo_ocorrencia = %1")
               .arg(m_codigo));
}

// An occurrence booked on a settlement. The type is passed as a plain code, not as a builder, so a
// test can use one already in the database; 0 stores NULL. The settlement's amounts are not
// recomputed, since Acerto works them out once in its constructor.
OcorrenciaAcerto::OcorrenciaAcerto(const Acerto &acerto, int codigoOcorrencia, const OcorrenciaAcertoDados &d)
    : m_id(proximo("zorva_pec.sq_ocorrencia_acerto"))
{
    executa("insert into zorva_pec.ocorrencia_acerto (id_ocorrencia_acerto, id_acerto, codigo_ocorrencia, valor, "
            "  sequencial_nota_entrada, id_retencao_iva, origem, id_acerto_nota_fiscal) "
            "values ($1, $2, $3, $4, $5, $6, $7, $8)",
            {n(m_id), n(acerto.id()), chave(codigoOcorrencia), d.valor, chave(d.notaEntrada), chave(d.idRetencaoIva),
             d.origem, chave(d.idAcertoNotaFiscal)});
}

OcorrenciaAcerto::~OcorrenciaAcerto()
{
    remove(QStringLiteral("settlement occurrence ") + n(m_id),
           QStringLiteral("delete from zorva_pec.ocorrencia_acerto where id_ocorrencia_acerto = %1").arg(m_id));
}

// A payment form agreed on an order. Order and form come as plain keys and are bound through n, so
// both have to be real keys: a 0 would be stored as 0, not as NULL. The optional title species
// goes through chave and may be 0.
FormaPagamentoOrdem::FormaPagamentoOrdem(qint64 idOrdemCompra, qint64 codigoFormaPagamento,
                                         const FormaPagamentoOrdemDados &d)
    : m_id(proximo("zorva_pec.sq_forma_pagamento_compra"))
{
    executa("insert into zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, "
            "  id_ordem_compra_gado, codigo_forma_pagamento, porcentagem, percentual, data, forma_pagamento, "
            "  sequencial_especie_titulo, valor_parcela, caixa_disponivel) "
            "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
            {n(m_id), n(idOrdemCompra), n(codigoFormaPagamento), d.porcentagem, d.percentual, data(d.data),
             d.formaPagamento, chave(d.especieTitulo), d.valorParcela, d.caixaDisponivel});
}

// Deletes by its own id, so other payment forms of the same order stay. The order and the payment
// form both delete these rows too, so it doesn't matter if one of them went first.
FormaPagamentoOrdem::~FormaPagamentoOrdem()
{
    remove(
        QStringLiteral("payment form of an order ") + n(m_id),
        QStringLiteral("delete from zorva_pec.forma_pagamento_ordem_compra where id_forma_pagamento_ordem_compra = %1")
            .arg(m_id));
}

// A payment line of a settlement. Only the settlement is required; invoice, payment form, title
// species, accounting item and payable title may each be 0 and are then stored as NULL, which lets
// a test build a line at any stage of the payment.
FormaPagamentoAcerto::FormaPagamentoAcerto(qint64 idAcerto, const FormaPagamentoAcertoDados &d)
    : m_id(proximo("zorva_pec.sq_acerto_forma_pagamento"))
{
    executa(
        "insert into zorva_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, "
        "  sequencial_nota_entrada, codigo_forma_pagamento, sequencial_especie_titulo, codigo_empenho, data, "
        "  percentagem, valor, valor_adiantamento, valor_ocorrencia, valor_abatimento_dev, sequencial_titulo_pagar, "
        "  nota_ocorrencia_complemento, situacao_pagamento) "
        "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15)",
        {n(m_id), n(idAcerto), chave(d.notaEntrada), chave(d.codigoFormaPagamento), chave(d.especieTitulo),
         chave(d.empenho), data(d.data), d.percentagem, d.valor, d.valorAdiantamento, d.valorOcorrencia,
         d.valorAbatimentoDev, chave(d.tituloPagar), chave(d.notaOcorrenciaComplemento), d.situacao});
}

// Neither Acerto nor removeOrdens names this table, so declare the line after the settlement to
// have it deleted before the settlement goes.
FormaPagamentoAcerto::~FormaPagamentoAcerto()
{
    remove(
        QStringLiteral("payment line ") + n(m_id),
        QStringLiteral("delete from zorva_pec.acerto_forma_pagamento where id_acerto_forma_pagamento = %1").arg(m_id));
}

// An instalment has no key of its own: the invoice and the instalment number identify it together.
// Both are kept for the destructor, so a test that changes the number in the database leaves a row
// that the destructor won't find.
VencimentoNota::VencimentoNota(qint64 sequencialNotaEntrada, const VencimentoNotaDados &d)
    : m_nota(sequencialNotaEntrada), m_parcela(d.parcela)
{
    executa(
        "insert into zorva_mat.vencimentos_nota (sequencial_nota_entrada, parcela, data_vencimento, valor, "
        "  sequencial_titulo_pagar, valor_pago, codigo_fornecedor) values ($1, $2, $3, $4, $5, $6, $7)",
        {n(m_nota), n(m_parcela), data(d.vencimento), d.valor, chave(d.tituloPagar), d.valorPago, chave(d.fornecedor)});
}

VencimentoNota::~VencimentoNota()
{
    // The two texts take the values in opposite order: the label names the instalment first, the
    // statement the invoice first. For instalment 2 of invoice 501 the label reads "instalment 2
    // of entry invoice 501" and the condition is sequencial_nota_entrada = 501 and parcela = 2.
    remove(QStringLiteral("instalment %1 of entry invoice %2").arg(m_parcela).arg(m_nota),
           QStringLiteral("delete from zorva_mat.vencimentos_nota where sequencial_nota_entrada = %1 and parcela = %2")
               .arg(m_nota)
               .arg(m_parcela));
}

// A payable title. A non-zero d.sequencial fixes the key, and otherwise the sequence supplies it.
// An empty approval status is bound as NULL, which the coalesce turns into 'N'; the other empty
// texts stay NULL.
TituloPagar::TituloPagar(int empresa, const TituloPagarDados &d)
    : m_sequencial(d.sequencial ? d.sequencial : proximo("zorva_fin.sq_titulo_pagar"))
{
    executa("insert into zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, "
            "  sequencial_nota_entrada, numero_titulo, data_emissao, data_vencimento, data_baixa, valor, origem, "
            "  sequencial_especie_titulo, codigo_empresa_local, numero_titulo_banco, situacao_aprovacao) "
            "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, coalesce($14, 'N'))",
            {n(m_sequencial), chave(empresa), chave(d.fornecedor), chave(d.notaEntrada), d.numero, data(d.emissao),
             data(d.vencimento), data(d.baixa), d.valor, d.origem, chave(d.especie), chave(d.empresaLocal),
             d.numeroBanco, d.situacaoAprovacao});
}

TituloPagar::~TituloPagar()
{
    // The deletion lives in a function of its own so that titles without a builder, known just by
    // their key, can be removed in the same way.
    RemoveTituloPagar(m_sequencial);
}

// Removes a payable title with what payment, approval and electronic banking may have attached to
// it. It sits outside the unnamed namespace, so tests can call it for titles that the code under
// test created.
void RemoveTituloPagar(qint64 sequencial)
{
    // Payment lines and instalments survive and just lose the reference. Some rows are reached
    // through another table and must go before it: ocorrencia_logistica through
    // historico_ocorrencia, and part of item_pagamento_eletronico through titulo_pagar_modalidade.
    // A title may also appear as the advance in pagamento_tit_com_adiantamento, so both columns
    // are checked there. The title itself goes last.
    remove(QStringLiteral("payable title ") + n(sequencial),
           QStringLiteral("update zorva_pec.acerto_forma_pagamento set sequencial_titulo_pagar = null "
                          " where sequencial_titulo_pagar = %1;"
                          "update zorva_mat.vencimentos_nota set sequencial_titulo_pagar = null "
                          " where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.custo_titulo_pagar where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.titulo_pagar_aprovacao where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.pagamento_titulo where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.pagamento_fatura where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.ocorrencia_logistica where id_historico_ocorrencia in (select"
                          "   h.id_historico_ocorrencia from zorva_fin.historico_ocorrencia h"
                          "  where h.sequencial_titulo_pagar = %1);"
                          "delete from zorva_fin.historico_ocorrencia where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.titulo_pagar_anexos where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.item_conversao_pagar where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.item_pagamento_eletronico where sequencial_titulo_pagar = %1"
                          "   or id_titulo_pagar_modalidade in (select m.id_titulo_pagar_modalidade"
                          "        from zorva_fin.titulo_pagar_modalidade m where m.sequencial_titulo_pagar = %1);"
                          "delete from zorva_ger.pagamento_fatura_wf where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.estorno_pagamento_titulo where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.historico_cancelamento_pagfor where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.pagamento_tit_com_adiantamento where sequencial_titulo_pagar = %1"
                          "   or sequencial_titulo_adiantamento = %1;"
                          "delete from zorva_fin.historico_cancelamento_liquida where tipo = 'P' and id_documento = %1;"
                          "delete from zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.contrato_cambio where sequencial_titulo_pagar = %1;"
                          "delete from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
               .arg(sequencial));
}

// A cost object. The constructor makes the object and, on request, its link to an employee;
// accounting items and ledger accounts are linked afterwards through ligaEmpenho and
// configuraConta.
ObjetoCusto::ObjetoCusto(const ObjetoCustoDados &d)
{
    static qint64 ultimo = 8000000;
    m_codigo = d.codigo ? d.codigo : proximoCodigo(ultimo, "zorva_ger.objeto_custo", "codigo_objeto_custo");
    executa("insert into zorva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) values ($1, $2, $3)",
            {n(m_codigo), d.descricao, d.ativo ? QStringLiteral("1") : QStringLiteral("0")});
    // Links the object to the employee whose user name is faturista in any letter case, the same
    // user the settlement and invoice builders write. If no such employee exists, the select
    // returns no row and no link is made, without an error.
    if (d.doUsuario)
        executa("insert into zorva_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario) "
                "select $1, f.codigo_funcionario from zorva_rh.funcionario f where upper(f.username) = 'FATURISTA'",
                {n(m_codigo)});
}

// Takes out the links made by ligaEmpenho and configuraConta, which have no object of their own to
// remove them, and then the cost object.
ObjetoCusto::~ObjetoCusto()
{
    remove(QStringLiteral("cost object ") + n(m_codigo),
           QStringLiteral("delete from zorva_ger.objeto_custo_funcionario where codigo_objeto_custo = %1;"
                          "delete from zorva_ger.empenho_conta where codigo_objeto_custo = %1;"
                          "delete from zorva_fis.conta_contabil_objeto_custo where codigo_objeto_custo = %1;"
                          "delete from zorva_ger.objeto_custo where codigo_objeto_custo = %1")
               .arg(m_codigo));
}

// Allows the accounting item to be used with this cost object in one company. The row is deleted
// with the cost object and not with the item, so the item has to outlive this object. The company
// is bound through n, so 0 would be stored as 0 and not as NULL.
void ObjetoCusto::ligaEmpenho(const Empenho &empenho, int empresa)
{
    executa("insert into zorva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo) "
            "values ($1, $2, $3)",
            {n(empenho.codigo()), n(empresa), n(m_codigo)});
}

// Ties a ledger account to this cost object. Either side's destructor deletes the row, so it needs
// no clean-up by the test.
void ObjetoCusto::configuraConta(const ContaContabil &conta)
{
    executa("insert into zorva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) "
            "values ($1, $2)",
            {n(conta.codigo()), n(m_codigo)});
}

// A client of the finance tables, with an entity behind it when the test asks for one. Codes are
// always automatic here, from 8500001 upwards.
ClienteFinanceiro::ClienteFinanceiro(const ClienteFinanceiroDados &d)
{
    static qint64 ultimo = 8500000;
    m_codigo = proximoCodigo(ultimo, "zorva_fin.cliente", "codigo_cliente");
    QString entidade;
    // Tests whether a value was given, not whether it is true: no value means no entity, false
    // means an inactive entity and true an active one. Without an entity the client's id_entidade
    // is bound as NULL.
    if (d.entidadeAtiva) {
        // A counter of its own, because the entity's key is checked against another table and can
        // move apart from the client's code. It is also unrelated to the sequence that Pecuarista
        // draws entity ids from.
        static qint64 ultimaEntidade = 8500000;
        entidade = n(proximoCodigo(ultimaEntidade, "zorva_ven.entidade", "id_entidade"));
        executa("insert into zorva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, ativa) "
                "values ($1, $1, $2, 'J', $3, $4)",
                {entidade, d.razaoSocial, d.cgc, *d.entidadeAtiva ? QStringLiteral("1") : QStringLiteral("0")});
    }
    executa("insert into zorva_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, cep, tipo_pessoa, "
            "  id_entidade) values ($1, $2, $3, $4, $5, 'J', $6)",
            {n(m_codigo), d.razaoSocial, d.nomeFantasia, d.cgc, d.cep, entidade});
}

// The entity's id isn't kept in the object but read from the client row, so the entity has to be
// deleted while that row is still there. For a client without an entity the subquery gives NULL,
// which matches nothing.
ClienteFinanceiro::~ClienteFinanceiro()
{
    remove(QStringLiteral("client ") + n(m_codigo),
           QStringLiteral("delete from zorva_ven.entidade where id_entidade = "
                          "  (select id_entidade from zorva_fin.cliente where codigo_cliente = %1);"
                          "delete from zorva_fin.cliente where codigo_cliente = %1")
               .arg(m_codigo));
}

// A bank account with a branch made just for it. One number serves as the key of both rows, but
// the search for a free one looks in conta_corrente alone.
ContaCorrente::ContaCorrente(const ContaCorrenteDados &d)
{
    static qint64 ultimo = 8600000;
    m_sequencial = proximoCodigo(ultimo, "zorva_fin.conta_corrente", "sequencial_conta_corrente");
    executa("insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito, nome) "
            "values ($1, $2, '9001', '0', 'AGÊNCIA DE TESTE')",
            {n(m_sequencial), n(d.banco)});
    // The repeated $1 makes the account point to the branch inserted above, which is why the
    // branch goes in first. The active flag is stored as 'S' or 'N' here, unlike the 1 and 0 that
    // most of the other tables take.
    executa("insert into zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito, "
            "  sequencial_agencia, nome, codigo_empresa, ativa, seq_conta_correspondente) "
            "values ($1, $2, $3, $4, $1, $5, $6, $7, $8)",
            {n(m_sequencial), n(d.banco), d.numero, d.digito, d.nome, chave(d.empresa),
             d.ativa ? QStringLiteral("S") : QStringLiteral("N"), chave(d.correspondente)});
}

// The account refers to the branch, so it is deleted first; both go by the shared key.
ContaCorrente::~ContaCorrente()
{
    remove(QStringLiteral("bank account ") + n(m_sequencial),
           QStringLiteral("delete from zorva_fin.conta_corrente where sequencial_conta_corrente = %1;"
                          "delete from zorva_fin.agencia where sequencial_agencia = %1")
               .arg(m_sequencial));
}

// A receivable title, with its key given or drawn from the sequence as in TituloPagar. The local
// company falls back to the issuing company when d leaves it at 0.
TituloReceber::TituloReceber(int empresa, const TituloReceberDados &d)
    : m_sequencial(d.sequencial ? d.sequencial : proximo("zorva_fin.sq_titulo_receber"))
{
    // The due date $7 is used twice, the second time as the original due date, so from multa
    // onwards the placeholder numbers run one behind the column positions: multa is the 24th
    // column but takes $23. Keep the list below in placeholder order when adding a column.
    executa("insert into zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, id_especie_cobranca, "
            "  codigo_fornecedor, numero_titulo, data_emissao, data_vencimento, valor, valor_recebido, codigo_banco, "
            "  sequencial_conta_corrente, seq_conta_correspondente, codigo_empresa_local, sequencial_especie_titulo, "
            "  codigo_empenho, codigo_cliente, codigo_cliente_emitente, codigo_representante, codigo_indice, origem, "
            "  data_baixa, usuario_criacao, data_vencimento_original, multa, mora_diaria, desconto, data_desconto, "
            "  abatimento, numero_titulo_banco) "
            "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21, "
            "  $22, $7, $23, $24, $25, $26, $27, $28)",
            {n(m_sequencial),
             chave(empresa),
             chave(d.especieCobranca),
             chave(d.fornecedor),
             d.numero,
             data(d.emissao),
             data(d.vencimento),
             d.valor,
             d.valorRecebido,
             chave(d.banco),
             chave(d.contaCorrente),
             chave(d.contaCorrespondente),
             chave(d.empresaLocal ? d.empresaLocal : empresa),
             chave(d.especieTitulo),
             chave(d.empenho),
             chave(d.cliente),
             chave(d.emitente),
             chave(d.agente),
             chave(d.indice),
             d.origem,
             data(d.baixa),
             d.usuarioCriacao,
             d.multa,
             d.moraDiaria,
             d.desconto,
             data(d.dataDesconto),
             d.abatimento,
             d.numeroBanco});
}

// Clears what receiving the title may have left behind. Bank movements are found through the
// receipts, and cheque links through the cheque receipts, so each goes before the rows it is found
// by. Movements are limited to origin 'R', because an id match alone isn't taken as enough.
// Conversions and invoice links name a title in two columns, and both are checked. The title goes
// last.
TituloReceber::~TituloReceber()
{
    remove(QStringLiteral("receivable title ") + n(m_sequencial),
           QStringLiteral("delete from zorva_fin.relacionamento_titulo_receber where sequencial_titulo_receber = %1;"
                          "delete from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1;"
                          "delete from zorva_fin.titulo_receb_inconsistencia where sequencial_titulo_receber = %1;"
                          "delete from zorva_fin.work_recebimento_dados where sequencial_titulo_receber = %1;"
                          "delete from zorva_fin.movimento_bancario where origem = 'R' and id_movimento_bancario in "
                          "  (select id_movimento_bancario from zorva_fin.recebimento_titulo "
                          "    where sequencial_titulo_receber = %1);"
                          "delete from zorva_fin.recebimento_titulo where sequencial_titulo_receber = %1;"
                          "delete from zorva_fin.link_recebimento_cheque where id_recebimento_titulo_cheque in "
                          "  (select id_recebimento_titulo_cheque from zorva_fin.recebimento_titulo_cheque "
                          "    where sequencial_titulo_receber = %1);"
                          "delete from zorva_fin.recebimento_titulo_cheque where sequencial_titulo_receber = %1;"
                          "delete from zorva_fin.recebimento_fatura where sequencial_titulo_receber = %1;"
                          "delete from zorva_fin.item_conversao_receber where sequencial_titulo_origem = %1 "
                          "  or sequencial_titulo_destino = %1;"
                          "delete from zorva_fin.link_recebimento_nota where sequencial_titulo_nota = %1 "
                          "  or sequencial_titulo_receber = %1;"
                          "delete from zorva_ger.recebimento_fatura_wf where sequencial_titulo_receber = %1;"
                          "delete from zorva_fin.instrucao_titulo where sequencial_titulo_receber = %1;"
                          "delete from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
               .arg(m_sequencial));
}

// A settlement type for receivables: the pagar flag is fixed at 0, and the receivable side comes
// from d. Automatic codes start at 901 and are narrowed to int. The default bank account and the
// bank history may be 0, stored as NULL.
TipoBaixa::TipoBaixa(const TipoBaixaDados &d)
{
    static qint64 ultimo = 900;
    m_codigo = d.codigo ? d.codigo : int(proximoCodigo(ultimo, "zorva_fin.tipo_baixa", "codigo_tipo_baixa"));
    executa("insert into zorva_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, pagar, receber, "
            "  sequencial_conta_corrente, permite_alterar_conta, codigo_historico_bancario, permite_alterar_historico) "
            "values ($1, $2, $3, 0, $4, $5, $6, $7, $8)",
            {n(m_codigo), d.descricao, d.tipo, n(d.receber), chave(d.contaCorrente),
             d.permiteAlterarConta ? QStringLiteral("1") : QStringLiteral("0"), chave(d.historico),
             d.permiteAlterarHistorico ? QStringLiteral("1") : QStringLiteral("0")});
}

// Receipts made with this type are deleted even when their title belongs to another builder. Their
// bank movements go first, since they are found through recebimento_titulo, and the type itself
// goes after its links to users, accounts and billing species.
TipoBaixa::~TipoBaixa()
{
    remove(QStringLiteral("settlement type ") + n(m_codigo),
           QStringLiteral(
               "delete from zorva_fin.work_recebimento_dados where codigo_tipo_baixa = %1;"
               "delete from zorva_fin.movimento_bancario where origem = 'R' and id_movimento_bancario in "
               "  (select id_movimento_bancario from zorva_fin.recebimento_titulo where codigo_tipo_baixa = %1);"
               "delete from zorva_fin.recebimento_titulo where codigo_tipo_baixa = %1;"
               "delete from zorva_fin.recebimento_fatura where codigo_tipo_baixa = %1;"
               "delete from zorva_fin.tipo_baixa_usuario where codigo_tipo_baixa = %1;"
               "delete from zorva_fin.tipo_baixa_conta_corrente where codigo_tipo_baixa = %1;"
               "delete from zorva_fin.tipo_baixa_especie_cobranca where codigo_tipo_baixa = %1;"
               "delete from zorva_fin.tipo_baixa where codigo_tipo_baixa = %1")
               .arg(m_codigo));
}

// A weighed carcass of a slaughter lot, given by the lot's id, such as one that OrdemCompra
// created. The species is bound as it is, while carcass numbers, classification, typification and
// quality may be 0 and are then stored as NULL. The weighing date is optional and NULL when
// absent.
CarcacaPesagem::CarcacaPesagem(qint64 idLoteAbate, const CarcacaPesagemDados &d)
    : m_id(proximo("zorva_pec.sq_carcaca_pesagem"))
{
    executa("insert into zorva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_especie_gado, carcaca1, "
            "  carcaca2, peso1, peso2, id_classificacao_pesagem, data_pesagem, id_tipificacao_gado, "
            "  id_qualidade_carcaca, id_tipificacao_gado_b, percentual_desconto_peso, origem) "
            "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)",
            {n(m_id), n(idLoteAbate), n(d.especie), chave(d.carcaca1), chave(d.carcaca2), d.peso1, d.peso2,
             chave(d.classificacao), d.dataPesagem ? d.dataPesagem->toString(Qt::ISODate) : QString(),
             chave(d.tipificacao), chave(d.qualidade), chave(d.tipificacaoB), d.percentualDesconto, d.origem});
}

// Slaughter records in both tables point to the weighing, so they go before it. removeOrdens
// doesn't name these tables, so declare the carcass after the order to have it deleted while the
// lot still exists.
CarcacaPesagem::~CarcacaPesagem()
{
    remove(QStringLiteral("weighed carcass ") + n(m_id),
           QStringLiteral("delete from zorva_pec.registro_abate where id_carcaca_pesagem = %1;"
                          "delete from zorva_pec.registro_abate_dif where id_carcaca_pesagem = %1;"
                          "delete from zorva_pec.carcaca_pesagem where id_carcaca_pesagem = %1")
               .arg(m_id));
}

} // namespace testing_support
