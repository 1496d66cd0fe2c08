/*
 * Makes further instalments of a payable title by copying the stored title and its cost shares
 * under a new number, due date and value. DecompoeNumero splits the title's number,
 * NumeroDaParcela and Vencimento give the number and date of instalment i, and Cria stores one
 * instalment or reports that its number is taken. Cria needs the caller's transaction, which holds
 * its lock, and the last instalment must be created last, because its value can depend on the
 * titles already stored.
 */
#include "ParcelasTituloPagar.h"

#include "core/Decimal.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;
using platform::Currency;

namespace parcelas_titulo_pagar {

namespace {

// One instalment number at a time: the check that no title holds it and the insert that takes it
// run under this lock, so a second clerk making the same number waits and then finds it taken.
constexpr platform::TextConstant kTravaNumero = uR"SQL(SELECT /*PRG #4043*/ pg_advisory_xact_lock(
         hashtextextended('titulo_pagar:' || t.codigo_empresa || ':' || coalesce(t.sequencial_especie_titulo, 0) || ':'
                          || coalesce(t.codigo_fornecedor, 0) || ':' || CAST(:NUMERO_TITULO AS varchar), 0))
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";
// The same number may repeat under another company, species or supplier. IS NOT DISTINCT FROM
// makes two missing suppliers count as equal, just as kTravaNumero turns a null into 0 in its lock
// text. Change the two together, or the lock no longer covers what is checked here.
constexpr platform::TextConstant kNumeroExiste = uR"SQL(SELECT /*PRG #4043*/ 1
  FROM zorva_fin.titulo_pagar t
  JOIN zorva_fin.titulo_pagar n ON n.numero_titulo = CAST(:NUMERO_TITULO AS varchar)
                               AND n.codigo_empresa = t.codigo_empresa
                               AND n.sequencial_especie_titulo IS NOT DISTINCT FROM t.sequencial_especie_titulo
                               AND n.codigo_fornecedor IS NOT DISTINCT FROM t.codigo_fornecedor
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";
// What the title's entry invoice still lacks: its total less every title of it stored so far.
constexpr platform::TextConstant kRestoDaNota = uR"SQL(SELECT /*PRG #4043*/
       n.valor_total - (SELECT coalesce(sum(x.valor), 0) FROM zorva_fin.titulo_pagar x
                         WHERE x.sequencial_nota_entrada = n.sequencial_nota_entrada) AS resto
  FROM zorva_fin.titulo_pagar t
  JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = t.sequencial_nota_entrada
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";
constexpr platform::TextConstant kNovaChave = u"SELECT /*PRG #4043*/ nextval('zorva_fin.sq_titulo_pagar')";
// The new title as a copy of the stored one; the columns not named take their defaults (the
// settlement's among them).
constexpr platform::TextConstant kInsereTitulo = uR"SQL(INSERT INTO /*PRG #4043*/ zorva_fin.titulo_pagar
  (sequencial_titulo_pagar, numero_titulo, data_vencimento, data_vencimento_original, valor, origem, data_emissao,
   codigo_empresa_local, codigo_usuario, usuario_criacao,
   codigo_empenho, codigo_fornecedor, multa, mora_diaria, desconto, tipo_desconto, data_desconto,
   sequencial_especie_titulo, abatimento, despesas, codigo_empresa, codigo_indice, numero_titulo_banco,
   codigo_objeto_custo, codigo_banco, desconto_diario, sequencial_nota_entrada, juros_multa, juros_mora, id_contrato,
   valor_juros, observacao, modalidade_pagamento, campo_livre, codigo_agencia_fornecedor, digito_agencia_fornecedor,
   codigo_banco_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, tipo_documento, finalidade_doc,
   tipo_conta, instrucao, carteira, fator_vencimento, digito_codigo_barra, nosso_numero)
SELECT :NOVO_SEQUENCIAL, :NUMERO_TITULO, CAST(:VENCIMENTO AS timestamp), CAST(:VENCIMENTO AS timestamp),
       CAST(:VALOR AS numeric), CASE WHEN :PREVISAO = 1 THEN 'P' ELSE t.origem END,
       CASE WHEN :PREVISAO = 1 THEN CAST(:DATA_EMISSAO AS timestamp) ELSE t.data_emissao END,
       CASE WHEN :PREVISAO = 1 THEN CAST(:CODIGO_EMPRESA_LOCAL AS numeric) ELSE t.codigo_empresa_local END,
       (SELECT CAST(r.oid AS bigint) FROM pg_catalog.pg_roles r WHERE r.rolname = session_user),
       upper(trim(CAST(session_user AS text))),
       t.codigo_empenho, t.codigo_fornecedor, t.multa, t.mora_diaria, t.desconto, t.tipo_desconto, t.data_desconto,
       t.sequencial_especie_titulo, t.abatimento, t.despesas, t.codigo_empresa, t.codigo_indice, t.numero_titulo_banco,
       t.codigo_objeto_custo, t.codigo_banco, t.desconto_diario, t.sequencial_nota_entrada, t.juros_multa,
       t.juros_mora, t.id_contrato, t.valor_juros, t.observacao, t.modalidade_pagamento, t.campo_livre,
       t.codigo_agencia_fornecedor, t.digito_agencia_fornecedor, t.codigo_banco_fornecedor,
       t.conta_corrente_fornecedor, t.digito_conta_fornecedor, t.tipo_documento, t.finalidade_doc, t.tipo_conta,
       t.instrucao, t.carteira, t.fator_vencimento, t.digito_codigo_barra, t.nosso_numero
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";
// The title's shares copied to the new title, each keeping its value but the last one read, which
// takes the whole difference between the new value and the sum of the shares.
constexpr platform::TextConstant kCopiaCustos = uR"SQL(INSERT INTO /*PRG #4043*/ zorva_fin.custo_titulo_pagar
  (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_conta_contabil, codigo_objeto_custo, codigo_empenho,
   origem, id_historico, valor)
SELECT nextval('zorva_fin.sq_custo_titulo_pagar'), :NOVO_SEQUENCIAL, c.codigo_conta_contabil, c.codigo_objeto_custo,
       c.codigo_empenho, c.origem, c.id_historico,
       CASE WHEN c.ultimo THEN c.valor + (CAST(:VALOR AS numeric) - c.soma) ELSE c.valor END
  FROM (SELECT x.*, coalesce(sum(x.valor) OVER (), 0) AS soma,
               row_number() OVER (ORDER BY x.id_custo_titulo_pagar DESC) = 1 AS ultimo
          FROM zorva_fin.custo_titulo_pagar x
         WHERE x.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR) c
 WHERE NOT EXISTS (SELECT 1 FROM zorva_fin.custo_titulo_pagar j WHERE j.sequencial_titulo_pagar = :NOVO_SEQUENCIAL)
 ORDER BY c.id_custo_titulo_pagar)SQL";

ZORVA_SQL_UNIT({"kTravaNumero", kTravaNumero}, {"kNumeroExiste", kNumeroExiste}, {"kRestoDaNota", kRestoDaNota},
               {"kNovaChave", kNovaChave}, {"kInsereTitulo", kInsereTitulo}, {"kCopiaCustos", kCopiaCustos});

} // namespace

// "NF123/2-A" becomes prefix "NF123", instalment 2 and suffix "A". Both separators count alike,
// and what follows the second one, up to 100 characters, is the suffix. Without a separator the
// whole text is read as the instalment.
Numero DecompoeNumero(const QString &numeroTitulo)
{
    QString texto = numeroTitulo;
    texto.replace(u'/', u'-');
    Numero n;
    QString parcela;
    const qsizetype primeiro = texto.indexOf(u'-');
    if (primeiro < 0) {
        parcela = texto;
    } else {
        n.prefixo = texto.left(primeiro);
        const qsizetype segundo = texto.indexOf(u'-', primeiro + 1);
        if (segundo < 0) {
            parcela = texto.mid(primeiro + 1);
        } else {
            parcela = texto.mid(primeiro + 1, segundo - primeiro - 1);
            n.sufixo = texto.mid(segundo + 1, 100);
            n.comSufixo = true;
        }
    }
    parcela = parcela.trimmed();
    // A number that ends in its separator, such as "NF123-", counts as instalment 1, so i = 1
    // gives "NF123-2".
    if (parcela.isEmpty())
        parcela = QStringLiteral("1");
    bool ok = false;
    const qint64 valor = parcela.toLongLong(&ok);
    // Text such as "B" leaves the flag false, which tells NumeroDaParcela to use i alone instead
    // of adding it to the 1 stored next.
    n.parcelaNumerica = ok;
    n.parcela = ok ? valor : 1;
    return n;
}

// For "NF123/2-A" and i = 1 the result is "NF123-3/A": a dash before the instalment and a slash
// before the suffix, however they were typed.
QString NumeroDaParcela(const Numero &numero, int i)
{
    const qint64 proxima = numero.parcelaNumerica ? numero.parcela + i : i;
    QString texto = numero.prefixo + u'-' + QString::number(proxima);
    if (numero.comSufixo)
        texto += u'/' + numero.sufixo;
    return texto;
}

// A fixed day is counted from the start date each time, so a short month does not pull the later
// ones back: from 30 January, i = 1 falls on the last day of February and i = 2 on 30 March. From
// 30 April, i = 1 gives 31 May.
QDate Vencimento(Modo modo, const QDate &inicio, const QDate &corrente, int prazo, int i)
{
    switch (modo) {
    case Modo::DataFixa: return inicio;
    case Modo::DiaFixo: {
        // The database's month arithmetic: the last day of a month goes to the last day of the
        // target month, and a day the target month lacks becomes its last day.
        QDate d = inicio.addMonths(i);
        if (inicio.day() == inicio.daysInMonth())
            d = QDate(d.year(), d.month(), d.daysInMonth());
        return d;
    }
    // This mode ignores i, so the caller has to pass the previous due date as corrente to space
    // the instalments out.
    case Modo::ProjecaoDias: return corrente.addDays(prazo);
    }
    return corrente;
}

std::variant<Criada, NumeroExistente> Cria(Database &db, const Parcela &p)
{
    selectValue(db, kTravaNumero, {{"SEQUENCIAL_TITULO_PAGAR", p.titulo}, {"NUMERO_TITULO", p.numero}});
    if (rowExists(db, kNumeroExiste, {{"SEQUENCIAL_TITULO_PAGAR", p.titulo}, {"NUMERO_TITULO", p.numero}}))
        return NumeroExistente{};
    Criada c;
    c.valor = p.valor;
    // The last instalment takes what the invoice still lacks, which absorbs the rounding: with an
    // invoice of 1000.00 and two titles of 333.33 stored, the third gets 333.34 whatever value was
    // passed in. A forecast keeps the value it was given.
    if (p.ultima && !p.previsao) {
        if (const Row r = selectRow(db, kRestoDaNota, {{"SEQUENCIAL_TITULO_PAGAR", p.titulo}});
            r && !r[QStringLiteral("RESTO")].isNull()) {
            const Currency resto = r[QStringLiteral("RESTO")].asCurrency();
            // A rest of zero or less would make an empty or negative title, so the passed value
            // stands, as it does for a title with no entry invoice.
            if (resto > Currency()) {
                c.valor = resto;
                c.restoDaNota = true;
            }
        }
    }
    // Drawn after the number check, so a refused number uses up no key.
    c.sequencial = selectValue(db, kNovaChave).toLongLong();
    const QVariant valor = platform::toVariant(c.valor);
    executeSql(db, kInsereTitulo,
               {{"NOVO_SEQUENCIAL", c.sequencial},
                {"NUMERO_TITULO", p.numero},
                {"VENCIMENTO", p.vencimento},
                {"VALOR", valor},
                {"PREVISAO", p.previsao ? 1 : 0},
                {"DATA_EMISSAO", p.emissao},
                {"CODIGO_EMPRESA_LOCAL", p.empresaLocal},
                {"SEQUENCIAL_TITULO_PAGAR", p.titulo}});
    // Takes the value the title was stored with, not p.valor, so that shares and title agree:
    // shares of 200.00 and 133.33 copied to a title of 333.34 become 200.00 and 133.34, the one
    // with the highest key taking the cent.
    executeSql(db, kCopiaCustos,
               {{"NOVO_SEQUENCIAL", c.sequencial}, {"VALOR", valor}, {"SEQUENCIAL_TITULO_PAGAR", p.titulo}});
    return c;
}

QString SqlInsereTitulo()
{
    return kInsereTitulo;
}

QString SqlCopiaCustos()
{
    return kCopiaCustos;
}

} // namespace parcelas_titulo_pagar
