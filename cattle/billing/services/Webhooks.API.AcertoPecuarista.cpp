/*
 * Turns one settlement into a JSON envelope and posts it to the webhook service.
 * Post_AcertoPecuarista first asks whether the resource is enabled; Documento then reads the
 * header, the payment lines and the documents in that order, and the items of a document while
 * walking the documents. The four queries are members reused by closing them, setting the
 * parameter and opening them again, so one object cannot build two documents at the same time.
 * Records become JSON by their column names, which makes the aliases in the SQL the keys of the
 * payload: renaming one changes what the receiver gets.
 */
#include "Webhooks.API.AcertoPecuarista.h"

#include "U_DataSetJSON.h"
#include "U_ZORVA.h"
#include "Webhooks.API.Conn.h"
#include "core/Errors.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"

#include <cmath>

using platform::db::Field;
using platform::db::FieldType;
using platform::db::Query;
using json = nlohmann::ordered_json;

namespace {

// The query is made without an owner object, so the unique_ptr alone decides when it is destroyed.
// It is not opened here.
std::unique_ptr<Query> consulta(platform::db::Database &db, const char *nome, const QString &sql)
{
    auto q = std::make_unique<Query>(nullptr, db);
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    q->setReadOnly(true);
    return q;
}

// The column's declared type picks the JSON form, not its content, so a key keeps its kind from
// record to record. Changing a cast in one of the statements can therefore turn a number into a
// text for the receiver.
json valorJson(const Field &f)
{
    switch (f.dataType()) {
    case FieldType::Date:
    case FieldType::DateTime:
        // Tested before formatting, so a missing date leaves as a JSON null and not as a text.
        if (f.isNull())
            return nullptr;
        // Date columns share this format with timestamps, so they carry a time part too. The text
        // is in UTF-8, which the JSON library expects.
        return f.asDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::BCD: return NumeroJSON(f.value());
    // Null and false both become 0; the receiver cannot tell them apart.
    case FieldType::Boolean: return f.isNull() ? 0 : (f.asBoolean() ? 1 : 0);
    default: return f.asString().toStdString();
    }
}

} // namespace

TAcertoPecuarista::TAcertoPecuarista() : TAcertoPecuarista(BaseDados()) {}

// Gives each query its statement on the same connection. Nothing is read until Documento opens
// them, so building the object costs no round trip for the data.
TAcertoPecuarista::TAcertoPecuarista(platform::db::Database &db)
    : TDadosAcerto(consulta(db, "TDadosAcerto", SqlDadosAcerto())),
      TFormaPagamentoAcerto(consulta(db, "TFormaPagamentoAcerto", SqlFormaPagamentoAcerto())),
      TDocumentoAcerto(consulta(db, "TDocumentoAcerto", SqlDocumentoAcerto())),
      TItemDocumentoAcerto(consulta(db, "TItemDocumentoAcerto", SqlItemDocumentoAcerto()))
{
}

// Defined here because the header only forward-declares Query, and unique_ptr needs the complete
// type to destroy it.
TAcertoPecuarista::~TAcertoPecuarista() = default;

QString TAcertoPecuarista::SqlDadosAcerto()
{
    // The total is the balance plus the advance: a net value of 900 with an advance of 100 gives
    // valor_total 1000, adiantamento 100 and saldo 900. A null in either column makes the total
    // null. The joins are inner ones, so a settlement whose order, owner or company has no match
    // gives no row, and Documento reports it as not found.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3321*/ e.codigo_empresa,
       ac.id_acerto,
       ac.data,
       ent.cpf_cnpj AS cnpj,
       ac.id_ordem_compra_gado AS id_ordem_compra,
       ac.valor_liquido + ac.adiantamento_compra AS valor_total,
       ac.adiantamento_compra AS adiantamento,
       ac.valor_liquido AS saldo
  FROM zorva_pec.acerto ac
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = ac.id_ordem_compra_gado
  JOIN zorva_ven.entidade ent ON ent.id_entidade = oc.id_entidade_proprietario
  JOIN zorva_fis.empresa e ON e.codigo_empresa = oc.codigo_empresa
 WHERE ac.id_acerto = :ID_ACERTO)SQL");
}

QString TAcertoPecuarista::SqlFormaPagamentoAcerto()
{
    // Ordered by the line's key, so the forma_pagamento array comes out in the same order on each
    // run.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3321*/ afp.codigo_forma_pagamento,
       afp.sequencial_especie_titulo AS codigo_especie_titulo,
       afp.data AS data_vencimento,
       afp.valor
  FROM zorva_pec.acerto_forma_pagamento afp
  JOIN zorva_pec.acerto ac ON ac.id_acerto = afp.id_acerto
 WHERE ac.id_acerto = :ID_ACERTO
 ORDER BY afp.id_acerto_forma_pagamento)SQL");
}

QString TAcertoPecuarista::SqlDocumentoAcerto()
{
    // Seven selections of one shape (document, in/out flag, type); a document equal to a
    // producer invoice of the order, linked directly or through a reception, is left out. An
    // entry invoice of a purchase for rearing (1901, 2901) is a 'B'.
    const QString compraRecria =
        QStringLiteral("CASE WHEN nf.natureza_operacao LIKE '%1901%' OR nf.natureza_operacao LIKE '%2901%' THEN 'B'");
    // UNION drops rows that are equal in every column, so an invoice found twice with the same
    // type appears once, but with two types it appears twice. In the linked invoices the rearing
    // test comes first: a 1901 invoice with acerto_pessoa_juridica = 1 is 'B', not 'C'. The CASE
    // text has no END, since each use adds its own ending. Both texts enter through a single arg
    // call, which does not scan what it inserts; a further arg call would read the '%1901%' they
    // bring as the place marker %19.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3321*/ d.id_nota_fiscal, d.codigo_empresa, d.tipo, d.documento, d.especie,
       d.serie, d.cnpj, d.data_emissao, d.valor
  FROM (-- the outgoing return invoice
        SELECT nf.id_nota_fiscal, nf.codigo_empresa, 'D' AS tipo, nf.numero_documento AS documento, nf.especie,
               nf.serie, nf.cnpj_cpf_dest AS cnpj, nf.data_emissao, nf.valor_total AS valor, 'S' AS entrada_saida
          FROM zorva_pec.acerto ac
          JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = ac.seq_nota_saida_devolucao
          JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
         WHERE ac.id_acerto = :ID_ACERTO
        UNION
        -- cancelled outgoing invoices of the settlement
        SELECT nf.id_nota_fiscal, nf.codigo_empresa, 'D', nf.numero_documento, nf.especie, nf.serie,
               nf.cnpj_cpf_dest, nf.data_emissao, nf.valor_total, 'S'
          FROM zorva_pec.acerto_nota_cancelada anc
          JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = anc.seq_nota_saida
          JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
         WHERE anc.id_acerto = :ID_ACERTO
        UNION
        -- the entry return invoice
        SELECT nf.id_nota_fiscal, nf.codigo_empresa, 'D', nf.numero_documento, nf.especie, nf.serie,
               nf.cnpj_cpf_dest, nf.data_emissao, nf.valor_total, 'E'
          FROM zorva_pec.acerto ac
          JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ac.seq_nota_entrada_devolucao
          JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
         WHERE ac.id_acerto = :ID_ACERTO
        UNION
        -- the own entry invoice of the settlement, when it has no invoice rows
        SELECT nf.id_nota_fiscal, nf.codigo_empresa,
               %1,
               nf.numero_documento, nf.especie, nf.serie, nf.cnpj_cpf_dest, nf.data_emissao, nf.valor_total, 'E'
          FROM zorva_pec.acerto ac
          JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ac.sequencial_nota_entrada
          JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
         WHERE ac.id_acerto = :ID_ACERTO
           AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_nota_fiscal anf WHERE anf.id_acerto = ac.id_acerto)
        UNION
        -- the entry invoices linked to the settlement
        SELECT nf.id_nota_fiscal, nf.codigo_empresa,
               %2,
               nf.numero_documento, nf.especie, nf.serie, nf.cnpj_cpf_dest, nf.data_emissao, nf.valor_total, 'E'
          FROM zorva_pec.acerto ac
          JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = ac.id_acerto
          JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
          JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
         WHERE ac.id_acerto = :ID_ACERTO
        UNION
        -- cancelled entry invoices of the settlement
        SELECT nf.id_nota_fiscal, nf.codigo_empresa,
               %1,
               nf.numero_documento, nf.especie, nf.serie, nf.cnpj_cpf_dest, nf.data_emissao, nf.valor_total, 'E'
          FROM zorva_pec.acerto_nota_cancelada anc
          JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anc.sequencial_nota_entrada
          JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
         WHERE anc.id_acerto = :ID_ACERTO
        UNION
        -- complementary invoices of the linked entry invoices
        SELECT nf.id_nota_fiscal, nf.codigo_empresa, 'C', nf.numero_documento, nf.especie, nf.serie,
               nf.cnpj_cpf_dest, nf.data_emissao, nf.valor_total, 'E'
          FROM zorva_pec.acerto_nota_fiscal anf
          JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
          JOIN zorva_mat.nota_entrada nc ON nc.codigo_empresa = ne.codigo_empresa
                                        AND nc.nota_complemento = ne.nota_entrada
                                        AND nc.serie_complemento = ne.serie
          JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = nc.id_nota_fiscal
         WHERE anf.id_acerto = :ID_ACERTO) d
 WHERE NOT EXISTS (SELECT 1
                     FROM zorva_pec.acerto ac
                     JOIN zorva_pec.nota_fiscal_produtor nfp
                       ON nfp.id_ordem_compra_gado = ac.id_ordem_compra_gado
                       OR nfp.id_recebimento_gado IN (SELECT r.id_recebimento_gado
                                                        FROM zorva_pec.recebimento_gado r
                                                       WHERE r.id_ordem_compra_gado = ac.id_ordem_compra_gado)
                    WHERE ac.id_acerto = :ID_ACERTO
                      AND nfp.numero_nota_fiscal_produtor = d.documento
                      AND nfp.serie = d.serie
                      AND nfp.especie = d.especie)
 ORDER BY d.id_nota_fiscal, d.tipo)SQL")
        .arg(compraRecria + QStringLiteral(" ELSE 'N' END"),
             compraRecria + QStringLiteral(" WHEN coalesce(ac.acerto_pessoa_juridica, 0) = 1 THEN 'C' ELSE 'N' END"));
}

// Gives the items of one invoice. Code 'E12' is cut to '12' and replaced by the receiving material
// of species 12, null when there is no such species, while item_origem keeps the code as stored.
// The final cast is numeric, so a code that is neither 'E' plus digits nor a number fails the
// statement. LIMIT 1 keeps the sub-select to one value, and the LEFT JOIN keeps the items when no
// origin is found.
QString TAcertoPecuarista::SqlItemDocumentoAcerto()
{
    // A product code "E" + species id is the species' receiving material; the origin is the
    // first invoice a correction record of the document refers to.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3321*/
       CAST(CASE WHEN i.codigo_produto LIKE 'E%'
                 THEN (SELECT CAST(eg.codigo_material_recebimento AS varchar)
                         FROM zorva_pec.especie_gado eg
                        WHERE eg.id_especie_gado = CAST(substr(i.codigo_produto, 2) AS numeric))
                 ELSE i.codigo_produto END AS numeric) AS codigo_produto,
       i.quantidade,
       i.valor_unitario,
       i.total_item AS valor_total,
       CAST(o.numero_documento AS varchar) AS nf_origem,
       o.serie AS serie_origem,
       CASE WHEN o.id_nota_fiscal IS NOT NULL THEN i.codigo_produto END AS item_origem
  FROM zorva_nfe.item_nota i
  LEFT JOIN (SELECT nf.id_nota_fiscal, nf.numero_documento, nf.serie
               FROM zorva_nfe.nota_fiscal nf
              WHERE nf.id_nota_fiscal = (SELECT cce.id_nota_fiscal
                                           FROM zorva_nfe.nota_fiscal_cce cce
                                          WHERE cce.id_nota_fiscal_cce = :ID_NOTA_FISCAL
                                          ORDER BY cce.id_cce
                                          LIMIT 1)) o ON TRUE
 WHERE i.id_nota_fiscal = :ID_NOTA_FISCAL
 ORDER BY i.id_item_nota)SQL");
}

namespace {
// Registers the four statements by name for the statement check; a statement added to this class
// needs its own entry.
ZORVA_SQL_UNIT({"SqlDadosAcerto", &TAcertoPecuarista::SqlDadosAcerto},
               {"SqlFormaPagamentoAcerto", &TAcertoPecuarista::SqlFormaPagamentoAcerto},
               {"SqlDocumentoAcerto", &TAcertoPecuarista::SqlDocumentoAcerto},
               {"SqlItemDocumentoAcerto", &TAcertoPecuarista::SqlItemDocumentoAcerto});
} // namespace

// Reads the record the dataset stands on and does not move it. The ordered JSON type keeps the
// order of insertion, and two columns with one name would end as a single key holding the later
// value.
json TAcertoPecuarista::ObjetoDoRegistro(const platform::db::Dataset &registro)
{
    json objeto = json::object();
    for (const Field *f : registro.fields())
        objeto[f->fieldName().toLower().toStdString()] = valorJson(*f);
    return objeto;
}

json TAcertoPecuarista::Documento(const QString &AId_Acerto, const QString &AOperacao)
{
    using platform::Exception;
    // The whole trimmed text must be a number: ' 12 ' is accepted as 12, while '12a' and an empty
    // text are refused before any query runs.
    bool ok = false;
    const qint64 id = AId_Acerto.trimmed().toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' não é um número válido").arg(AId_Acerto));

    // Closed first because the object may be used again, and the new parameter takes effect only
    // on a fresh open.
    TDadosAcerto->close();
    TDadosAcerto->paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id);
    TDadosAcerto->open();
    if (TDadosAcerto->isEmpty())
        throw Exception(QStringLiteral("Acerto não localizado, verifique!"));

    json dados = ObjetoDoRegistro(*TDadosAcerto);
    // The key is taken from the row read, so the next two queries get the column's own value and
    // not the caller's text.
    const QVariant idAcerto = TDadosAcerto->fieldByName(QStringLiteral("ID_ACERTO")).value();

    TFormaPagamentoAcerto->close();
    TFormaPagamentoAcerto->paramByName(QStringLiteral("ID_ACERTO")).setValue(idAcerto);
    TFormaPagamentoAcerto->open();
    // Payment lines are required: without one the settlement is refused before its documents are
    // read.
    if (TFormaPagamentoAcerto->isEmpty())
        throw Exception(QStringLiteral("Acerto não existe forma de pagamento"));
    json formas = json::array();
    // The walk moves the dataset itself, so the conversion finds each line as the current record.
    for (platform::db::RecordWalk w(*TFormaPagamentoAcerto); w.next();)
        formas.push_back(ObjetoDoRegistro(*TFormaPagamentoAcerto));
    dados["forma_pagamento"] = std::move(formas);

    TDocumentoAcerto->close();
    TDocumentoAcerto->paramByName(QStringLiteral("ID_ACERTO")).setValue(idAcerto);
    TDocumentoAcerto->open();
    // This also happens when the settlement has invoices but all of them equal producer invoices
    // of the order, since the statement leaves those out.
    if (TDocumentoAcerto->isEmpty())
        throw Exception(QStringLiteral("Não foi encontrado documento para o acerto informado"));
    json documentos = json::array();
    for (platform::db::RecordWalk w(*TDocumentoAcerto); w.next();) {
        json documento = ObjetoDoRegistro(*TDocumentoAcerto);
        // The invoice key is selected just to find the items and is not part of the payload.
        // Erasing it from the JSON leaves the dataset's field in place for the parameter below.
        documento.erase("id_nota_fiscal");
        // Run again for each document, so a settlement with three documents makes three item
        // queries.
        TItemDocumentoAcerto->close();
        TItemDocumentoAcerto->paramByName(QStringLiteral("ID_NOTA_FISCAL"))
            .setValue(TDocumentoAcerto->fieldByName(QStringLiteral("ID_NOTA_FISCAL")).value());
        TItemDocumentoAcerto->open();
        json itens = json::array();
        for (platform::db::RecordWalk wi(*TItemDocumentoAcerto); wi.next();)
            itens.push_back(ObjetoDoRegistro(*TItemDocumentoAcerto));
        // A document without items gets an empty array; unlike missing payment lines or documents,
        // that is no error.
        documento["itens"] = std::move(itens);
        documentos.push_back(std::move(documento));
    }
    dados["documentos"] = std::move(documentos);

    json envelope = json::object();
    envelope["documento"] = kRecursoAcertoPecuarista;
    envelope["operacao"] = TConexao::RetornaOperacao(AOperacao).toStdString();
    // Must be read before the next line moves dados away; in the other order the key would be
    // looked up in an emptied object.
    envelope["id_integracao"] = dados["id_acerto"];
    envelope["dados"] = std::move(dados);
    return envelope;
}

QString TAcertoPecuarista::Post_AcertoPecuarista(const QString &AId_Acerto, const QString &AOperacao,
                                                 const QString &AJsonRetorno)
{
    // The connection object is made inside the try, so a failure while creating it also comes back
    // as text.
    try {
        TConexao conexao;
        const QString api = QString::fromLatin1(kApiWebhooks);
        const QString recurso = QString::fromLatin1(kRecursoAcertoPecuarista);
        // With the resource disabled the settlement's number is not even parsed, so a malformed
        // one also gives "OK".
        if (!conexao.RecursoHabilitado(api, recurso))
            return QStringLiteral("OK");
        // The document is complete before PostaDocumento is entered, as it is an argument of the
        // call; an error while reading means nothing was posted.
        return conexao.PostaDocumento(api, recurso, AId_Acerto, Documento(AId_Acerto, AOperacao), AOperacao,
                                      AJsonRetorno);
    } catch (const platform::Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}
