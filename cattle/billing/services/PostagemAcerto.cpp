/*
 * Turns a stored cattle settlement into its entry invoice and the financial records that go with
 * it. `LeAcerto` locks the settlement row and copies one wide SQL row into an `Acerto`. `Posta`
 * then checks the invoice against the one the caller saw, creates or updates it by the mode, and
 * hands the outcome to `PostaFinanceiro`. Header, items and financial step take their settlement
 * values from that one `Acerto`, so they work on the same reading. A failed category or payment
 * check comes back as warnings in `Resultado`, while a changed invoice raises. `Numera` works from
 * the invoice key that `Posta` leaves in the result.
 */
#include "PostagemAcerto.h"

#include "U_GeraNotaEntradaFinanceiro.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Id;
using platform::db::Database;

namespace postagem_acerto {

namespace {

// The settlement under its row lock, with its order, the states of its property and of the
// company, the configuration, the company's cattle and sales parameters, the entry category
// (:CATEGORIA), the lot being added (:ID_LOTE_ABATE) and what they decide: G, the Funrural display
// mode M, the complement debit D, the occurrence balance O (%1) and the ICMS rate of the
// settlement (the lowest rate of the order's producer invoices; out of the company's state only
// those of the settlement when the company takes their ICMS by settlement).
constexpr platform::TextConstant kLeAcerto =
    uR"SQL(SELECT /*PRG# 3321*/ a.id_acerto, a.id_ordem_compra_gado, o.codigo_empresa,
       coalesce((SELECT f.codigo_fornecedor FROM zorva_mat.fornecedor f
                  WHERE f.id_entidade = o.id_entidade_proprietario ORDER BY f.codigo_fornecedor LIMIT 1), 0)
         AS codigo_fornecedor,
       coalesce(ent.codigo_entidade, 0) AS codigo_entidade,
       coalesce(a.id_propriedade_rural, 0) AS id_propriedade_rural,
       coalesce(a.sequencial_nota_entrada, 0) AS sequencial_nota_entrada,
       coalesce(a.sequencial_nota_complemento, 0) AS sequencial_nota_complemento,
       coalesce(a.acerto_pessoa_juridica, 0) AS acerto_pessoa_juridica,
       a.valor_bruto, a.valor_bonus_fidelidade, a.valor_bonus_qualidade, a.valor_funrural, a.aliquota_funrural,
       a.valor_liquido, a.valor_adiantamento, a.adiantamento_compra, a.valor_despesas, a.icms_origem, a.icms_origem_frete,
       a.valor_incentivo, a.nota_fiscal_produtor,
       o.tipo_frete, coalesce(o.codigo_indice, 0) AS codigo_indice,
       coalesce(o.compra_transferencia, 0) AS compra_transferencia, coalesce(o.funrural_livre, 0) AS funrural_livre,
       (SELECT ci.uf FROM zorva_pec.propriedade_rural pr
          JOIN zorva_fin.cep ce ON ce.cep = pr.cep
          JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
         WHERE pr.id_propriedade_rural = a.id_propriedade_rural) AS uf,
       (SELECT ci.uf FROM zorva_pec.propriedade_rural pr
          JOIN zorva_fin.cep ce ON ce.cep = pr.cep
          JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
         WHERE pr.id_propriedade_rural = o.id_propriedade_rural) AS uf_ordem,
       em.uf AS uf_empresa,
       coalesce(cz.deduz_adiantamento_nota_gado, 0) AS deduz_adiantamento, cz.calculo_faturamento,
       cz.empenho_a_vista, cz.empenho_a_prazo,
       coalesce(zorva_pec.pkg_acerto__imprime_despesas_acessorias(o.id_ordem_compra_gado), 0) AS imprime_despesas,
       coalesce(p.ratear_icms_itens, 0) AS ratear_icms_itens, coalesce(p.agrupar_itens_valor_unitario, 0) AS agrupar,
       coalesce(p.gera_icms_nfp, 0) AS gera_icms_nfp, p.especie_transferencia, p.empenho_transferencia, p.serie,
       -- the billing date of the due dates (the emission date of the window for F)
       CASE p.forma_calculo_vencimento WHEN 'A' THEN o.data_abate WHEN 'F' THEN NULL ELSE o.data_embarque END
         AS data_faturamento,
       coalesce(p.forma_calculo_vencimento, ' ') AS forma_calculo_vencimento,
       coalesce(p.ativa_alcada_compra, 0) AS ativa_alcada_compra,
       coalesce(v.utiliza_nfe, 0) AS utiliza_nfe, coalesce(v.identificacao_ambiente_nfe, 0) AS tipo_ambiente,
       coalesce(v.controla_numeracao_nota, 0) AS controla_numeracao_nota, v.serie_materia_prima, v.especie_materia_prima,
       (SELECT coalesce(c.contabilizar, 0) FROM zorva_mat.categoria_nota_entrada c
         WHERE c.sequencial_categoria_entrada = CAST(:CATEGORIA AS numeric)) AS contabilizar,
       (SELECT coalesce(c.imprime_nota_devolucao, 0) FROM zorva_mat.categoria_nota_entrada c
         WHERE c.sequencial_categoria_entrada = CAST(:CATEGORIA AS numeric)) AS imprime_nota,
       coalesce((SELECT coalesce(n.gera_financeiro, 0) FROM zorva_pec.parametros_natureza_operacao n
                  WHERE n.codigo_empresa = o.codigo_empresa
                    AND n.sequencial_categoria_entrada = CAST(:CATEGORIA AS numeric) LIMIT 1), 1) AS gera_financeiro,
       CASE WHEN coalesce(p.destaca_funrural_nota, 0) >= 1 THEN p.destaca_funrural_nota
            ELSE coalesce((SELECT coalesce(pe.destaca_funrural, 0) FROM zorva_pec.pecuarista pe
                             JOIN zorva_ven.entidade e ON e.id_entidade = pe.id_entidade
                            WHERE e.codigo_entidade = ent.codigo_entidade LIMIT 1),
                          coalesce(p.destaca_funrural_nota, 0)) END AS destaca_funrural,
       (SELECT coalesce(sum(oa.valor), 0) FROM zorva_pec.ocorrencia_acerto oa
          JOIN zorva_pec.ocorrencia oc ON oc.codigo_ocorrencia = oa.codigo_ocorrencia
         WHERE oa.id_acerto = a.id_acerto AND oc.gera_nota_complemento = 1 AND oc.tipo = 'D') AS debito_complemento,
       (%1) AS ocorrencias,
       l.id_lote_abate IS NOT NULL AS existe_lote, coalesce(l.integral, 1) AS integral,
       coalesce((SELECT min(coalesce(n.aliquota_icms, 0))
                   FROM zorva_pec.nota_fiscal_produtor n
                  WHERE n.id_ordem_compra_gado = o.id_ordem_compra_gado
                    AND ((SELECT ci.uf FROM zorva_pec.propriedade_rural pr
                            JOIN zorva_fin.cep ce ON ce.cep = pr.cep
                            JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
                           WHERE pr.id_propriedade_rural = a.id_propriedade_rural) IS NOT DISTINCT FROM em.uf
                         OR coalesce(p.gera_icms_nfp, 0) <> 1 OR n.id_acerto = a.id_acerto)), 0) AS aliquota_icms
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_fis.empresa em ON em.codigo_empresa = o.codigo_empresa
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
  LEFT JOIN zorva_ven.parametros v ON v.codigo_empresa = o.codigo_empresa
  LEFT JOIN LATERAL (SELECT c.deduz_adiantamento_nota_gado, c.calculo_faturamento, c.empenho_a_vista, c.empenho_a_prazo
                       FROM zorva.config_zorva c LIMIT 1) cz ON true
  LEFT JOIN zorva_pec.lote_abate l ON l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)
  -- the rancher of the property of the settlement
  LEFT JOIN LATERAL (SELECT e.codigo_entidade FROM zorva_pec.propriedade_rural pr
                       JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade
                      WHERE pr.id_propriedade_rural = a.id_propriedade_rural) ent ON true
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric)
   FOR UPDATE OF a)SQL";

// The constant is not runnable by itself: its %1 stands where the expression for the occurrence
// balance goes. That expression comes from the financial unit, so the balance read here and the
// one used there share one definition.
QString sqlLeAcerto()
{
    return QString(kLeAcerto).arg(gera_nota_entrada_financeiro::SqlValorOcorrencia());
}

// The settlement without an invoice that the window still shows with one, or the other way round.
constexpr platform::TextConstant kAcertoAlterado =
    u"O acerto %1 foi alterado por outro usuário depois de aberto nesta tela (Nota de Entrada %2, a tela mostrava %3). "
    u"Nada foi gravado: os dados do acerto foram lidos novamente; confira-os e repita a operação.";

// Wording of an invoice key for the message above: 0, the value the SQL gives for a settlement
// without an invoice, reads as "nenhuma", and 512 reads as "512".
QString nota(Id n)
{
    return n > 0 ? QString::number(n) : QStringLiteral("nenhuma");
}

} // namespace

// The function is registered rather than the raw constant, because the constant still holds its %1
// marker.
ZORVA_SQL_UNIT({"kLeAcerto", &sqlLeAcerto});

// The inner join on the purchase order means that a settlement whose order row is gone also ends
// in the "não encontrado" error, while a missing company, parameter row, lot or property leaves
// the settlement readable with nulls or defaults. The lock is taken on the settlement row alone
// (FOR UPDATE OF a), so the order and the parameters are not held.
Acerto LeAcerto(Database &db, Id idAcerto, Id categoria, Id lote)
{
    // a large text whose values pick the settlement, its category and its lot by their keys:
    // planned once on the connection, its plan kept for the later postings
    auto q = std::make_unique<platform::db::Query>(nullptr, db);
    q->setSql(sqlLeAcerto());
    q->setPlan(platform::db::Database::Plan::Kept);
    // CATEGORIA is used three times in the text but is one parameter. A lot of 0 is bound like any
    // other key and is meant to match no lot, which leaves `existeLote` false and `integral` at 1.
    platform::db::bindValues(*q, {{"ID_ACERTO", QVariant::fromValue(idAcerto)},
                                  {"CATEGORIA", QVariant::fromValue(categoria)},
                                  {"ID_LOTE_ABATE", QVariant::fromValue(lote)}});
    q->open();
    // The query moves into the row, so `q` is null from here on and the fields have to be read
    // through `r`.
    const platform::db::Row r(std::move(q));
    if (!r)
        throw platform::Exception(QStringLiteral("Acerto %1 não encontrado").arg(idAcerto));
    // The lambda holds a reference to `r` and returns references to its fields, so it must not
    // outlive this function. The SQL writes its column names in lower case and they are asked for
    // here in upper case, so the lookup has to ignore case.
    auto f = [&r](const char *nome) -> const platform::db::Field & { return r[QString::fromLatin1(nome)]; };
    Acerto a;
    a.idAcerto = f("ID_ACERTO").asId();
    a.idOrdemCompra = f("ID_ORDEM_COMPRA_GADO").asId();
    a.codigoEmpresa = f("CODIGO_EMPRESA").asId();
    a.codigoFornecedor = f("CODIGO_FORNECEDOR").asId();
    a.codigoEntidade = f("CODIGO_ENTIDADE").asId();
    a.idPropriedadeRural = f("ID_PROPRIEDADE_RURAL").asId();
    // The SQL turns a null invoice into 0, so the comparison in `VerificaNotaLida` and the mode
    // "N" test work on plain numbers, with 0 for none.
    a.notaEntrada = f("SEQUENCIAL_NOTA_ENTRADA").asId();
    a.notaComplemento = f("SEQUENCIAL_NOTA_COMPLEMENTO").asId();
    a.pessoaJuridica = f("ACERTO_PESSOA_JURIDICA").asInteger() == 1;
    a.valorBruto = f("VALOR_BRUTO").asCurrency();
    a.bonusFidelidade = f("VALOR_BONUS_FIDELIDADE").asCurrency();
    a.bonusQualidade = f("VALOR_BONUS_QUALIDADE").asCurrency();
    a.valorFunrural = f("VALOR_FUNRURAL").asCurrency();
    a.aliquotaFunrural = f("ALIQUOTA_FUNRURAL").asCurrency();
    a.valorLiquido = f("VALOR_LIQUIDO").asCurrency();
    a.valorAdiantamento = f("VALOR_ADIANTAMENTO").asCurrency();
    a.adiantamentoCompra = f("ADIANTAMENTO_COMPRA").asCurrency();
    a.valorDespesas = f("VALOR_DESPESAS").asCurrency();
    a.icmsOrigem = f("ICMS_ORIGEM").asCurrency();
    a.icmsOrigemFrete = f("ICMS_ORIGEM_FRETE").asCurrency();
    a.valorIncentivo = f("VALOR_INCENTIVO").asCurrency();
    a.notaFiscalProdutor = f("NOTA_FISCAL_PRODUTOR").asString();
    a.tipoFrete = f("TIPO_FRETE").asString();
    a.codigoIndice = f("CODIGO_INDICE").asId();
    a.compraTransferencia = f("COMPRA_TRANSFERENCIA").asInteger() == 1;
    a.funruralLivre = f("FUNRURAL_LIVRE").asInteger() == 1;
    a.uf = f("UF").asString();
    // Two states are kept because they can differ: `uf` is that of the settlement's own property
    // and goes to the invoice items, `ufOrdem` is that of the order's property and goes to the
    // financial step.
    a.ufOrdem = f("UF_ORDEM").asString();
    a.ufEmpresa = f("UF_EMPRESA").asString();
    a.deduzAdiantamento = f("DEDUZ_ADIANTAMENTO").asInteger();
    // The commitment and species values stay as variants, so a null in the configuration reaches
    // the financial step as a null and not as 0 or an empty text.
    a.empenhoAVista = f("EMPENHO_A_VISTA").value();
    a.empenhoAPrazo = f("EMPENHO_A_PRAZO").value();
    a.imprimeDespesas = f("IMPRIME_DESPESAS").asInteger();
    a.ratearIcms = f("RATEAR_ICMS_ITENS").asInteger();
    a.agrupar = f("AGRUPAR").asInteger();
    a.geraIcmsNfp = f("GERA_ICMS_NFP").asInteger();
    a.especieTransferencia = f("ESPECIE_TRANSFERENCIA").value();
    a.empenhoTransferencia = f("EMPENHO_TRANSFERENCIA").value();
    // The SQL picks the date by the company's rule: "A" gives the slaughter date, "F" gives null,
    // and anything else, a missing rule included, gives the boarding date. `Posta` fills in the
    // "F" case from the form.
    a.dataFaturamento = f("DATA_FATURAMENTO").value();
    a.formaCalculoVencimento = f("FORMA_CALCULO_VENCIMENTO").asString();
    a.ativaAlcadaCompra = f("ATIVA_ALCADA_COMPRA").asInteger() == 1;
    a.utilizaNfe = f("UTILIZA_NFE").asInteger();
    a.tipoAmbiente = f("TIPO_AMBIENTE").asInteger();
    a.numeracao.metodoC = f("CALCULO_FATURAMENTO").asString() == QLatin1String("METODO_C");
    a.numeracao.controlaNumeracao = f("CONTROLA_NUMERACAO_NOTA").asInteger();
    a.numeracao.contabilizar = f("CONTABILIZAR").asInteger();
    a.numeracao.serieMateriaPrima = f("SERIE_MATERIA_PRIMA").asString();
    a.numeracao.especieMateriaPrima = f("ESPECIE_MATERIA_PRIMA").asString();
    a.numeracao.serieGado = f("SERIE").asString();
    // Null and 0 mean different things here. An unknown category finds no row and gives null,
    // while a known one with an empty column gives 0, and `AvisosCategoria` has a separate warning
    // for each.
    a.imprimeNota = f("IMPRIME_NOTA").value();
    // Without a parameter row for this company and category the value is 1, so the financial
    // records are generated; a row whose column is empty gives 0 and switches them off.
    a.geraFinanceiro = f("GERA_FINANCEIRO").asInteger();
    // A company setting of 1 or more wins. Below that the rancher's own setting decides, and the
    // company's value comes back only when no rancher row is found.
    a.destacaFunrural = f("DESTACA_FUNRURAL").asInteger();
    // Only debits whose catalogue code has gera_nota_complemento = 1 are summed here;
    // `ocorrencias` below comes from the separate expression put in at %1.
    a.debitoComplemento = f("DEBITO_COMPLEMENTO").asCurrency();
    a.ocorrencias = f("OCORRENCIAS").asCurrency();
    a.existeLote = f("EXISTE_LOTE").asBoolean();
    a.integral = f("INTEGRAL").asInteger();
    // Producer invoices at 7 and 12 give 7, and one with an empty rate counts as 0 and brings the
    // result to 0. The search narrows to this settlement's own invoices when gera_icms_nfp is 1
    // and the property's state differs from the company's; two unknown states count as equal.
    a.aliquotaIcms = f("ALIQUOTA_ICMS").asCurrency();
    return a;
}

// Comparing for equality catches both directions: an invoice that appeared since the window
// opened, and one that was removed or replaced. It needs an `Acerto` read under the lock, since
// otherwise the invoice could change again right after the test.
void VerificaNotaLida(const Acerto &a, Id notaLida)
{
    // With a window that read 0 and a row that now holds 512, the text says "Nota de Entrada 512,
    // a tela mostrava nenhuma". The last two texts go in with one `arg` call, which fills %2 and
    // %3 in a single pass.
    if (a.notaEntrada != notaLida)
        throw AcertoAlterado(QString(kAcertoAlterado).arg(a.idAcerto).arg(nota(a.notaEntrada), nota(notaLida)));
}

// The checks run from the general to the particular and stop at the first failure, so the list
// holds one warning at the most.
QList<Aviso> AvisosCategoria(Id categoria, const QVariant &imprimeNota)
{
    const auto aviso = [](const char *texto) {
        return QList<Aviso>{{Aviso::Tipo::Categoria, QStringLiteral("Atenção!\r") + QString::fromUtf8(texto)}};
    };
    if (categoria <= 0)
        return aviso("Por Favor Informe uma Categoria de Entrada! (Detalhes do Faturamento de Entrada)");
    // Null has to be tested before the number, because a null variant converts to 0 and would get
    // the "Imprime Nota" text instead of the one for an unknown category.
    if (imprimeNota.isNull())
        return aviso("Por Favor Informe uma Categoria de Entrada Válida! (Detalhes do Faturamento de Entrada)");
    if (imprimeNota.toInt() != 1)
        return aviso("Por Favor Informe uma Categoria de Entrada Válida! A opção Imprime Nota deve estar Marcada. ");
    return {};
}

// Unlike the category checks, these add up, so one description can bring several warnings. With
// code "99" an empty description fails both the first and the second test and gives two, "X" gives
// one for its length, and "Outros" gives one for its wording.
QList<Aviso> AvisosMeioPagamento(const QString &codigo, const QString &descricao)
{
    QList<Aviso> avisos;
    // Any other code needs no description, so nothing is checked and an empty list lets the
    // invoice be made.
    if (codigo != QLatin1String("99"))
        return avisos;
    const auto aviso = [&avisos](const char *texto) {
        avisos << Aviso{Aviso::Tipo::MeioPagamento, QString::fromUtf8(texto)};
    };
    if (descricao.isEmpty())
        aviso("Atenção! Quando selecionado o Meio de Pagamento Sefaz igual a 99 - Outros, é necessário informar a "
              "Descrição do Meio de Pagamento na aba NF-e! Por favor, verifique!");
    if (descricao.length() < 2)
        aviso("Atenção! A Descrição do Meio de Pagamento deverá ter no mínimo 2 posições e deverá ser diferente de "
              "\"OUTROS\"! Por favor, verifique!");
    // Upper case first, so that "outros" and "Outros" are refused like "OUTROS".
    const QString maiuscula = descricao.toUpper();
    if (maiuscula == QLatin1String("OUTROS") || maiuscula == QLatin1String("OUTRAS"))
        aviso("Atenção! A Descrição do Meio de Pagamento deverá ser diferente de \"OUTROS\"! Por favor, verifique!");
    return avisos;
}

// For callers that have not read the settlement themselves. The category and lot of the entry go
// into the reading as well, because the category flags and the lot columns of the `Acerto` depend
// on them.
Resultado Posta(Database &db, const Entrada &e)
{
    return Posta(db, LeAcerto(db, e.idAcerto, e.categoriaEntrada, e.numeroLote), e);
}

// The numbered steps depend on their order: the invoice check precedes any write, the invoice
// exists before the financial step refers to it, and the number comes after both. An exception
// from any step leaves through here, so undoing the earlier writes is up to the caller's
// transaction.
Resultado Posta(Database &db, const Acerto &a, const Entrada &e)
{
    Resultado r;
    // Filled in before the early returns below, so that a caller who gets one of them still finds
    // its mode, the financial switch and the current invoice. In those cases `concluida` stays
    // false.
    r.modo = e.modo;
    r.geraFinanceiro = a.geraFinanceiro;
    r.notaEntrada = a.notaEntrada;
    // Another clerk posted (or removed) the settlement's invoice since the window read it: never a
    // second invoice, never values of a settlement the window no longer shows.
    VerificaNotaLida(a, e.notaLida);

    // 1. Accept only: the caller stored the record.
    if (e.modo == QLatin1String("NFP") && e.alteracaoGravada)
        return r;
    // 3. The rancher's own invoices are used: the plant issues none.
    if (a.pessoaJuridica) {
        r.faturadoPeloFornecedor = true;
        return r;
    }

    // Any other mode, "NFP" without a stored change included, skips the invoice block and goes
    // straight to the financial step with the invoice the settlement already has.
    const bool novo = e.modo == QLatin1String("N");
    const bool atualiza = e.modo == QLatin1String("A");
    const gera_nota_entrada::AmbienteNota ambiente{a.codigoEmpresa, a.utilizaNfe, a.tipoAmbiente};
    // Carries the state of the numbering from the creation of the invoice to the end of the
    // posting.
    bool numeroPendente = false;
    if (novo || atualiza) {
        // One set of header values serves both modes; the difference lies in the flag given to
        // `CalculaCabecalho`, true for an update and false for a new invoice.
        gera_nota_entrada::DadosCabecalho d;
        d.valorBruto = a.valorBruto;
        d.bonusFidelidade = a.bonusFidelidade;
        d.bonusQualidade = a.bonusQualidade;
        d.valorFunrural = a.valorFunrural;
        d.valorLiquido = a.valorLiquido;
        d.icmsOrigem = a.icmsOrigem;
        d.icmsOrigemFrete = a.icmsOrigemFrete;
        d.debitoComplemento = a.debitoComplemento;
        d.destacaFunrural = a.destacaFunrural;
        d.deduzAdiantamento = a.deduzAdiantamento;
        d.imprimeDespesas = a.imprimeDespesas;
        d.ratearIcms = a.ratearIcms;

        calculo_itens_nota::Entrada itens;
        itens.idAcerto = a.idAcerto;
        itens.idLoteAbate = e.numeroLote;
        itens.codigoEmpresa = a.codigoEmpresa;
        // Only an `integral` of exactly 1 gives 1; any other stored value becomes 0.
        itens.situacao = a.integral == 1 ? 1 : 0;
        itens.destacaFunrural = a.destacaFunrural;
        itens.despesa = a.valorDespesas;
        itens.uf = a.uf;
        // Both parts of the ICMS at origin travel as one amount: 120.00 for the cattle and 30.00
        // for the freight give 150.00.
        itens.adiantamentoIcms = a.icmsOrigem + a.icmsOrigemFrete;
        // The same complement debit also went into the header values above; keep the two equal, or
        // header and items would work from different debits.
        itens.valorOcorrencia = a.debitoComplemento;

        if (atualiza) {
            // 4. The settlement has its invoice: brought up to date when a lot is being added.
            if (e.gerandoAcerto) {
                // An update uses the rate stored in the settlement, while a new invoice takes the
                // rate the caller worked out for the lot.
                itens.aliquotaFunrural = a.aliquotaFunrural;
                gera_nota_entrada::AtualizaNotaEntrada(db, a.notaEntrada, a.codigoFornecedor,
                                                       gera_nota_entrada::CalculaCabecalho(d, true), a.agrupar, itens);
                r.itensGravados = true;
            }
        } else {
            // 5. A new invoice, after the checks of its category and payment means; a refusal
            // leaves the settlement without one and the posting goes on. A settlement that has
            // one already never gets a second.
            if (a.notaEntrada != 0)
                throw AcertoAlterado(QString(kAcertoAlterado).arg(a.idAcerto).arg(nota(a.notaEntrada), nota(0)));
            r.notaEntrada = 0;
            // The payment means are looked at only when the category passes, so the user gets the
            // warnings of one kind at a time. After a refusal the mode stays "N", the invoice
            // stays 0 and the financial step still runs.
            r.avisos = AvisosCategoria(e.categoriaEntrada, a.imprimeNota);
            if (r.avisos.isEmpty())
                r.avisos = AvisosMeioPagamento(e.codigoSefaz, e.descricaoSefaz);
            if (r.avisos.isEmpty()) {
                gera_nota_entrada::NovaNota n;
                n.ambiente = ambiente;
                n.numeracao = a.numeracao;
                n.idAcerto = a.idAcerto;
                n.codigoFornecedor = a.codigoFornecedor;
                n.idPropriedadeRural = a.idPropriedadeRural;
                n.categoriaEntrada = e.categoriaEntrada;
                n.dataEmissao = e.dataEmissao;
                n.dataEntrada = e.dataEntrada;
                n.cabecalho = gera_nota_entrada::CalculaCabecalho(d, false);
                n.aliquotaIcms = a.aliquotaIcms;
                n.tipoFrete = a.tipoFrete;
                n.formaPgtoSefaz = e.codigoSefaz;
                n.descMeioPagamentoSefaz = e.descricaoSefaz;
                n.codigoIndice = a.codigoIndice;
                n.agrupar = a.agrupar;
                n.existeLote = a.existeLote;
                n.itens = itens;
                // This must follow the copy of `itens`, which would otherwise overwrite the rate
                // with the unset one.
                n.itens.aliquotaFunrural = e.aliquotaFunrural;
                const gera_nota_entrada::NotaCriada criada = gera_nota_entrada::CriaNotaEntrada(db, n);
                r.notaEntrada = criada.sequencial;
                r.itensGravados = true;
                // Creation may leave the invoice without its number; the flag is kept here and
                // acted on after the financial step.
                numeroPendente = criada.numero.pendente;
                // Works on the stored invoice by its key, so it can run only after the creation.
                gera_nota_entrada::CalculaOutrosImpostos(db, r.notaEntrada);
                // The settlement now has an invoice, so a caller that posts again with this mode
                // updates it instead of asking for a second one.
                r.modo = QStringLiteral("A");
            }
        }
    }

    // 6, 7. The advances, payment lines, title rounding and ICMS at origin, on the invoice of the
    // posted settlement (0 without one) and the values just read or computed.
    gera_nota_entrada_financeiro::Postagem p;
    p.idAcerto = a.idAcerto;
    // Taken from the result and not from `a`, which still holds 0 when the invoice was created a
    // moment ago.
    p.notaEntrada = r.notaEntrada;
    p.notaComplemento = a.notaComplemento;
    p.gerandoAcerto = e.gerandoAcerto;
    p.geraFinanceiro = a.geraFinanceiro;
    p.idOrdemCompra = a.idOrdemCompra;
    p.idPropriedadeRural = a.idPropriedadeRural;
    p.valorLiquido = a.valorLiquido;
    p.valorAdiantamento = a.valorAdiantamento;
    p.ocorrencias = a.ocorrencias;
    p.notaFiscalProdutor = a.notaFiscalProdutor;
    p.uf = a.ufOrdem;
    p.geraIcmsNfp = a.geraIcmsNfp;
    p.compraTransferencia = a.compraTransferencia;
    p.especieTransferencia = a.especieTransferencia;
    p.empenhoTransferencia = a.empenhoTransferencia;
    p.empenhoAVista = a.empenhoAVista;
    p.empenhoAPrazo = a.empenhoAPrazo;
    // Under rule "F" the SQL gave no date, so the emission date of the form stands in. An unset
    // date is passed as a null variant rather than as a variant holding an invalid date.
    p.dataFaturamento = a.formaCalculoVencimento == QLatin1String("F")
                            ? (e.dataEmissao.isValid() ? QVariant(e.dataEmissao) : QVariant())
                            : a.dataFaturamento;
    p.codigoEmpresa = a.codigoEmpresa;
    p.ativaAlcadaCompra = a.ativaAlcadaCompra;
    r.ultimaFormaPagamento = gera_nota_entrada_financeiro::PostaFinanceiro(db, p);

    // 8. Done; the number last, so the series stays locked only for the end of the action.
    r.concluida = true;
    if (numeroPendente) {
        // The key has to be in the result before `Numera` is called, since that is where it looks.
        // With `numeraDepois` it stays there, and the caller must still call `Numera` before it
        // commits.
        r.notaSemNumero = r.notaEntrada;
        if (!e.numeraDepois)
            Numera(db, a, r);
    }
    return r;
}

// Needs the `Acerto` of the same posting, for its company and NF-e settings, and the `Resultado`
// that `Posta` filled.
void Numera(Database &db, const Acerto &a, Resultado &r)
{
    if (r.notaSemNumero <= 0)
        return;
    gera_nota_entrada::NumeraNota(db, {a.codigoEmpresa, a.utilizaNfe, a.tipoAmbiente}, r.notaSemNumero);
    // Cleared after the number is written: a failure above leaves the key in place, and a second
    // call after success does nothing.
    r.notaSemNumero = 0;
}

} // namespace postagem_acerto
