// The posting of a settlement into its entry invoice: what happens every time the settlement
// record of the settlement form is saved (Q_Acerto's after-post event). By the posting mode its
// callers set (`situacao_acerto`) it creates the settlement's invoice ("N"), brings it up to date
// after a lot was added ("A"), or only accepts the record ("NFP" with a pending change).
//
// Everything runs inside the transaction of the action that saves the settlement (a savepoint of
// it; a transaction of its own when the caller has none) and nothing commits in between: when
// any step fails, the action's rollback leaves the database exactly as it was before the action.
#include "U_FaturamentoDetalhe.h"

#include "U_EdicaoRegistro.h"
#include "U_FaturamentoEntrada.h"
#include "U_GeraNotaEntrada.h"
#include "U_GeraNotaEntradaFinanceiro.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_RegrasAcerto.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBNumericEdit.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Transaction.h"

using platform::Currency;
using platform::db::Dataset;
using platform::db::Query;

namespace {

constexpr platform::TextConstant kAlias = u"Data_Base";

// What the posting reads besides the settlement row, in one statement: the order's freight kind
// and index, the state of the settlement's property and of the company, the advance deduction of
// the configuration, the lot being added (whether it exists and is settled whole) and the ICMS
// rate of the settlement (the lowest rate of the order's producer invoices; out of the company's
// state only those of the settlement when the company takes their ICMS by settlement).
QString sqlContexto()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3321*/ o.tipo_frete, o.codigo_indice, uf.uf, em.uf AS uf_empresa,
       coalesce((SELECT c.deduz_adiantamento_nota_gado FROM zorva.config_zorva c LIMIT 1), 0) AS deduz_adiantamento,
       l.id_lote_abate IS NOT NULL AS existe_lote, coalesce(l.integral, 1) AS integral,
       coalesce((SELECT min(coalesce(n.aliquota_icms, 0))
                   FROM zorva_pec.nota_fiscal_produtor n
                  WHERE n.id_ordem_compra_gado = o.id_ordem_compra_gado
                    AND (uf.uf IS NOT DISTINCT FROM em.uf OR coalesce(p.gera_icms_nfp, 0) <> 1
                         OR n.id_acerto = CAST(:ID_ACERTO AS numeric))), 0) AS aliquota_icms
  FROM zorva_pec.ordem_compra_gado o
  LEFT JOIN zorva_fis.empresa em ON em.codigo_empresa = o.codigo_empresa
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
  LEFT JOIN zorva_pec.lote_abate l ON l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)
  LEFT JOIN LATERAL (SELECT ci.uf
                       FROM zorva_pec.propriedade_rural pr
                       JOIN zorva_fin.cep ce ON ce.cep = pr.cep
                       JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
                      WHERE pr.id_propriedade_rural = CAST(:ID_PROPRIEDADE_RURAL AS numeric)) uf ON true
 WHERE o.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric))SQL");
}

struct Contexto {
    QString tipoFrete, uf;
    double codigoIndice = 0;
    int deduzAdiantamento = 0;
    bool existeLote = false;
    int integral = 1;
    Currency aliquotaIcms;
};

Contexto leContexto(double ordem, double acerto, double propriedade, double lote)
{
    Query q(nullptr, kAlias);
    q.setSql(sqlContexto());
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsFloat(ordem);
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(acerto);
    q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsFloat(propriedade);
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsFloat(lote);
    q.open();
    Contexto c;
    if (q.isEmpty())
        return c;
    c.tipoFrete = q.fieldByName(QStringLiteral("TIPO_FRETE")).asString();
    c.uf = q.fieldByName(QStringLiteral("UF")).asString();
    c.codigoIndice = q.fieldByName(QStringLiteral("CODIGO_INDICE")).asFloat();
    c.deduzAdiantamento = q.fieldByName(QStringLiteral("DEDUZ_ADIANTAMENTO")).asInteger();
    c.existeLote = q.fieldByName(QStringLiteral("EXISTE_LOTE")).asBoolean();
    c.integral = q.fieldByName(QStringLiteral("INTEGRAL")).asInteger();
    c.aliquotaIcms = q.fieldByName(QStringLiteral("ALIQUOTA_ICMS")).asCurrency();
    return c;
}

// Runs one statement of the posting; a database failure carries `mensagem` before its own text.
void executa(const QString &sql, std::initializer_list<std::pair<const char *, double>> valores, const QString &mensagem)
{
    Query q(nullptr, kAlias);
    q.setSql(sql);
    for (const auto &[nome, valor] : valores)
        q.paramByName(QString::fromLatin1(nome)).setAsFloat(valor);
    try {
        q.execSQL();
    } catch (const platform::DatabaseError &e) {
        if (mensagem.isEmpty())
            throw;
        throw platform::DatabaseError(mensagem + e.message(), e.sqlState(), e.detail(), e.hint(), e.constraint());
    }
}

} // namespace

void TF_FaturamentoDetalhe::Q_AcertoAfterPost(Dataset &DataSet)
{
    platform::db::Transaction transacao(Q_Acerto->database());
    // The settlement's pending change written to the database (the row must be there before the
    // invoice is linked to it and before the later steps read it).
    const auto gravaAlteracao = [this] {
        if (!Q_Acerto->updatesPending())
            return;
        Q_Acerto->applyUpdates();
        Q_Acerto->commitUpdates();
    };

    // 1. Accept only.
    if (situacao_acerto == QLatin1String("NFP") && Q_Acerto->updatesPending()) {
        gravaAlteracao();
        transacao.commit();
        return;
    }

    // What the posting takes from the posted row, before the list is reopened.
    const auto campo = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    const double acerto = campo("ID_ACERTO").asFloat();
    // 3. decides by the posted settlement's own flag, for the whole posting.
    const bool faturadoPeloFornecedor = campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1;
    const double notaDoRegistro = campo("SEQUENCIAL_NOTA_ENTRADA").asFloat();

    // 2. Preparation.
    const double empresa = Empresa().toDouble();
    const double categoria = double(edtCategoriaEntrada->idValue());
    const Currency debitoComplemento = ValorOcorrenciaNFComplementoDebito(acerto);
    HabilitaBonus();
    if (F_ItemFaturamentoDetalhe && EmEdicao(F_ItemFaturamentoDetalhe->Q_OcorrenciaAcerto))
        F_ItemFaturamentoDetalhe->Q_OcorrenciaAcerto->post();
    Q_VenParametros->close();
    Q_VenParametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(Empresa());
    Q_VenParametros->open();
    if (!Q_VenParametros->isEmpty()) {
        utiliza_nfe = Q_VenParametros->fieldByName(QStringLiteral("UTILIZA_NFE")).asInteger();
        tipo_ambiente = Q_VenParametros->fieldByName(QStringLiteral("IDENTIFICACAO_AMBIENTE_NFE")).asInteger();
    }
    gera_financeiro = GeraFinanceiroCategoria(empresa, categoria);
    id_acerto = acerto;

    // 3. The rancher's own invoices are used: the plant issues none.
    if (faturadoPeloFornecedor) {
        transacao.commit();
        return;
    }

    const bool novo = situacao_acerto == QLatin1String("N");
    const bool atualiza = situacao_acerto == QLatin1String("A");
    if (novo || atualiza) {
        const Contexto ctx = leContexto(OrdemCompra().toDouble(), acerto, campo("ID_PROPRIEDADE_RURAL").asFloat(), NumeroLote);
        const auto parametro = [this](const char *nome) {
            return Q_Parametros->isEmpty() ? 0 : Q_Parametros->fieldByName(QString::fromLatin1(nome)).asInteger();
        };
        gera_nota_entrada::DadosCabecalho d;
        d.valorBruto = campo("VALOR_BRUTO").asCurrency();
        d.bonusFidelidade = campo("VALOR_BONUS_FIDELIDADE").asCurrency();
        d.bonusQualidade = campo("VALOR_BONUS_QUALIDADE").asCurrency();
        d.valorFunrural = campo("VALOR_FUNRURAL").asCurrency();
        d.valorLiquido = campo("VALOR_LIQUIDO").asCurrency();
        d.icmsOrigem = campo("ICMS_ORIGEM").asCurrency();
        d.icmsOrigemFrete = campo("ICMS_ORIGEM_FRETE").asCurrency();
        d.debitoComplemento = debitoComplemento;
        d.destacaFunrural = VerificaDestacaFunrural(empresa, campo("CODIGO_ENTIDADE").asFloat());
        d.deduzAdiantamento = ctx.deduzAdiantamento;
        d.imprimeDespesas = parametro("IMPRIME_DESPESAS_ACESSORIAS");
        d.ratearIcms = parametro("RATEAR_ICMS_ITENS");

        calculo_itens_nota::Entrada itens;
        itens.idAcerto = acerto;
        itens.idLoteAbate = NumeroLote;
        itens.codigoEmpresa = empresa;
        itens.situacao = ctx.integral == 1 ? 1 : 0;
        itens.destacaFunrural = d.destacaFunrural;
        itens.despesa = campo("VALOR_DESPESAS").asCurrency();
        itens.uf = ctx.uf;
        itens.adiantamentoIcms = d.icmsOrigem + d.icmsOrigemFrete;
        itens.valorOcorrencia = debitoComplemento;
        const int agrupar = parametro("AGRUPAR_ITENS_VALOR_UNITARIO");

        if (atualiza) {
            // 4. The settlement has its invoice.
            nota_entrada = notaDoRegistro;
            gravaAlteracao();
            if (gerando_acerto) {
                itens.aliquotaFunrural = campo("ALIQUOTA_FUNRURAL").asCurrency();
                gera_nota_entrada::AtualizaNotaEntrada(nota_entrada, campo("CODIGO_FORNECEDOR").asFloat(),
                                                       gera_nota_entrada::CalculaCabecalho(d, true), agrupar, itens);
                NumeroLote = 0;
                if (F_ItemFaturamentoDetalhe && F_ItemFaturamentoDetalhe->Q_FormaPagamento->active()) {
                    F_ItemFaturamentoDetalhe->Q_FormaPagamento->close();
                    F_ItemFaturamentoDetalhe->Q_FormaPagamento->open();
                    F_ItemFaturamentoDetalhe->Q_FormaPagamento->first();
                }
            }
        } else {
            // 5. A new invoice, after the checks of its category and payment means; a refusal
            // shows its warning and the posting goes on without an invoice.
            nota_entrada = 0;
            const QString codigoSefaz =
                Q_CodSEFAZ->active() && !Q_CodSEFAZ->isEmpty() ? Q_CodSEFAZ->fieldByName(QStringLiteral("COD_SEFAZ")).asString()
                                                               : QString();
            const QString descricaoSefaz = Q_CodSEFAZ->active() && !Q_CodSEFAZ->isEmpty()
                                               ? Q_CodSEFAZ->fieldByName(QStringLiteral("DESC_MEIO_PAGAMENTO_SEFAZ")).asString()
                                               : QString();
            if (ValidaCategoriaEntrada() && ValidaCodFormaPgtoSefaz(codigoSefaz, descricaoSefaz)) {
                gravaAlteracao();
                gera_nota_entrada::NovaNota n;
                n.ambiente = {empresa, utiliza_nfe, tipo_ambiente};
                n.idAcerto = acerto;
                n.codigoFornecedor = campo("CODIGO_FORNECEDOR").asFloat();
                n.idPropriedadeRural = campo("ID_PROPRIEDADE_RURAL").asFloat();
                n.categoriaEntrada = categoria;
                n.dataEmissao = cxDateEdit1->date();
                n.dataEntrada = cxDateEdit2->date();
                n.cabecalho = gera_nota_entrada::CalculaCabecalho(d, false);
                n.aliquotaIcms = ctx.aliquotaIcms;
                n.tipoFrete = ctx.tipoFrete;
                n.formaPgtoSefaz = codigoSefaz;
                n.descMeioPagamentoSefaz = descricaoSefaz;
                n.codigoIndice = ctx.codigoIndice;
                n.agrupar = agrupar;
                n.existeLote = ctx.existeLote;
                n.itens = itens;
                n.itens.aliquotaFunrural = ValorCalculado;
                try {
                    nota_entrada = gera_nota_entrada::CriaNotaEntrada(n);
                } catch (const platform::DatabaseError &e) {
                    // A failed header or link leaves the settlement in edit, as before its save.
                    if (e.message().startsWith(QStringLiteral("Problemas ao Incluir a Nota de Entrada")) &&
                        Q_Acerto->state() == platform::db::DatasetState::Browse)
                        Q_Acerto->edit();
                    throw;
                }
                NumeroLote = 0;
                executa(QStringLiteral("UPDATE /*PRG# 3321*/ zorva_pec.acerto SET sequencial_nota_entrada = :SEQ "
                                       "WHERE id_acerto = :ID_ACERTO"),
                        {{"SEQ", nota_entrada}, {"ID_ACERTO", acerto}},
                        QStringLiteral("Erro ao vincular a Nota com o Acerto: \r"));
                situacao_acerto = QStringLiteral("A");
                executa(QStringLiteral("SELECT /*PRG# 3321*/ zorva_mat.pkg_tributacao_entrada__calcula_outros_impostos(:SEQ)"),
                        {{"SEQ", nota_entrada}}, QString());
                AtivaQueryAcerto();
            }
        }
    }

    // 6, 7. The advances, payment lines, title rounding and ICMS at origin follow the invoice of
    // the posted settlement (0 without one), never one another settlement of the window left in
    // `nota_entrada`.
    // 8. clears `gerando_acerto`.
    gera_nota_entrada_financeiro::FinalizaPostagem(*this, novo ? nota_entrada : notaDoRegistro, gera_financeiro);
    transacao.commit();
}
