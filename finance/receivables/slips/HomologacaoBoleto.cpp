/*
 * Watches whether the settings that shape a slip still match the snapshot stored for the pair of
 * collection kind and account. ValidarHomologacaoBoleto drives the work: it loads and locks the
 * pair's row into the shared HomologacaoAtual(), joins the current settings into one "|"-separated
 * key, then either stores that key, encoded, with a history row, or compares it part by part with
 * the stored one. Differences go to a divergence table, which the last three functions read,
 * rewrite and test. The helpers that compare and store take ids and version from
 * HomologacaoAtual(), so they work only between its filling and its clearing within one
 * validation.
 */
#include "HomologacaoBoleto.h"

#include "U_Codificacao.h"
#include "core/Decimal.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QScopeGuard>
#include <memory>

using namespace platform::db;

namespace {

// The pair's row, locked for the title's unit of work: two workstations storing snapshots of one
// pair take turns, and whether HOMOLOGADO was empty is read on the row being written.
constexpr platform::TextConstant kCarrega = uR"SQL(SELECT /*PRG# 4405*/ h.id_homologacao_boleto, h.homologado,
       h.chave_boleto, to_char(h.data_chave_boleto, 'DD/MM/YYYY HH24:MI:SS') AS data_chave_boleto,
       h.usuario_chave_boleto, h.versao_chave_boleto, h.id_especie_cobranca, h.sequencial_conta_corrente
  FROM zorva_fin.homologacao_boleto h
 WHERE h.id_especie_cobranca = :ID_ESPECIE_COBRANCA
   AND h.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE
 ORDER BY h.id_homologacao_boleto
 LIMIT 1
   FOR UPDATE)SQL";
// No WHERE: every divergence row the connection sees goes, whatever title or account it belongs
// to.
constexpr platform::TextConstant kLimpaDivergencias =
    u"DELETE /*PRG# 4405*/ FROM zorva_fin.divergencia_homologacao_boleto";
constexpr platform::TextConstant kExisteDivergencia =
    u"SELECT /*PRG# 4405*/ 1 FROM zorva_fin.divergencia_homologacao_boleto LIMIT 1";
// Used both for a difference just found and for putting back a list read earlier, so the ids are
// bound by the caller and not taken from the locked row.
constexpr platform::TextConstant kGravaDivergencia =
    uR"SQL(INSERT /*PRG# 4405*/ INTO zorva_fin.divergencia_homologacao_boleto
       (sequencial_conta_corrente, id_especie_cobranca, sequencial_titulo_receber, campo_alterado, valor_antigo,
        valor_novo)
VALUES (:SEQUENCIAL_CONTA_CORRENTE, :ID_ESPECIE_COBRANCA, :SEQUENCIAL_TITULO_RECEBER, :CAMPO_ALTERADO, :VALOR_ANTIGO,
        :VALOR_NOVO))SQL";
// No ORDER BY, so callers can't count on the rows coming back in the order they were written.
constexpr platform::TextConstant kDivergencias = uR"SQL(SELECT /*PRG# 4405*/ sequencial_conta_corrente,
       id_especie_cobranca, sequencial_titulo_receber, campo_alterado, valor_antigo, valor_novo
  FROM zorva_fin.divergencia_homologacao_boleto)SQL";
// The snapshot and its history row, with one date and user.
constexpr platform::TextConstant kGravaChave = uR"SQL(WITH gravada AS (
  UPDATE /*PRG# 4405*/ zorva_fin.homologacao_boleto
     SET chave_boleto = :CHAVE_BOLETO, data_chave_boleto = localtimestamp(0),
         usuario_chave_boleto = upper(session_user::text), versao_chave_boleto = :VERSAO_CHAVE_BOLETO,
         homologado = coalesce(homologado, 0)
   WHERE id_homologacao_boleto = :ID_HOMOLOGACAO_BOLETO
  RETURNING sequencial_conta_corrente, id_especie_cobranca, usuario_chave_boleto, data_chave_boleto
)
INSERT INTO zorva_fin.historico_homologacao
       (id_historico_homologacao, sequencial_conta_corrente, id_especie_cobranca, tipo, sequencial_titulo_receber,
        usuario, data)
SELECT nextval('zorva_fin.sq_historico_homologacao'), g.sequencial_conta_corrente, g.id_especie_cobranca, 'B',
       :SEQUENCIAL_TITULO_RECEBER, g.usuario_chave_boleto, g.data_chave_boleto
  FROM gravada g)SQL";

} // namespace

ZORVA_SQL_UNIT({"kCarrega", kCarrega}, {"kLimpaDivergencias", kLimpaDivergencias},
               {"kExisteDivergencia", kExisteDivergencia}, {"kGravaDivergencia", kGravaDivergencia},
               {"kGravaChave", kGravaChave}, {"kDivergencias", kDivergencias});

namespace homologacao_boleto {

namespace {

// The key's parts: a column of the title row, or a value the engine computed.
enum class Fonte { Titulo, Financeiro, Parametros, Observacao, Posto, DadosAgencia };
// coluna is read only for the three row sources (Titulo, Financeiro, Parametros) and is null for
// the others. rotulo is null just for DadosAgencia, whose labels come from kRotulosAgencia.
struct Parte {
    Fonte fonte;
    const char *coluna;
    const char16_t *rotulo;
};
// The order here is the layout of the keys already stored: parts are compared by position, so
// inserting, removing or moving an entry makes older version "1" keys differ, in count or under
// the wrong label. The 53 entries give 58 labels, because DadosAgencia stands for six: they take
// indexes 46 to 51, and "Desconto Abatimento Boleto" follows at 52.
constexpr Parte kPartes[] = {
    {Fonte::Titulo, "NUMERO_DOCUMENTO_BOLETO", u"Número Documento"},
    {Fonte::Titulo, "IMPRESSAO_VENCIMENTO_FAT", u"Impressão Vencimento"},
    {Fonte::Titulo, "COMPLEMENTO_CEDENTE", u"Complemento Cedente"},
    {Fonte::Titulo, "VALOR_MINIMO_BOLETO", u"Valor Mínimo Boleto"},
    {Fonte::Titulo, "NAO_EMITE_BOLETO_FATURAMENTO", u"Não Imprimir/Enviar Boleto no Faturamento"},
    {Fonte::Titulo, "TAXA_ADICIONAL", u"Taxa Adicional"},
    {Fonte::Titulo, "PERCENTUAL_MORA_DIARIA", u"Mora Diária"},
    {Fonte::Titulo, "LOCAL_PAGAMENTO", u"Local Pagamento"},
    {Fonte::Titulo, "CARTEIRA", u"Carteira"},
    {Fonte::Titulo, "CARTEIRA_IMPRESSAO", u"Carteira Boleto"},
    {Fonte::Titulo, "ESPECIE_BOLETO", u"Espécie Boleto"},
    {Fonte::Titulo, "NOME_CEDENTE", u"Nome Cedente"},
    {Fonte::Titulo, "IMPRIME_ENDERECO_CEDENTE", u"Imprime Endereço Cedente"},
    {Fonte::Titulo, "ENDERECO_CEDENTE", u"Endereço Cedente"},
    {Fonte::Titulo, "IMPRIME_SACADOR_AVALISTA", u"Imprime Sacador Avalista"},
    {Fonte::Titulo, "USO_BANCO_COBRANCA", u"Uso Banco"},
    {Fonte::Titulo, "IMPRIME_DIGITO_VERIFICADOR", u"Imprime Dígito Verificador"},
    {Fonte::Titulo, "NOSSO_NUMERO_REGRA_PADRAO", u"Seguir Regra Padrão para o Nosso Número"},
    {Fonte::Titulo, "ACEITE_COBRANCA", u"Aceite"},
    {Fonte::Titulo, "CODIGO_CEDENTE_FORMATADO", u"Código Cedente Formatado"},
    {Fonte::Titulo, "CODIGO_CEDENTE", u"Código Cedente"},
    {Fonte::Titulo, "DIGITO_CEDENTE", u"Dígito Cedente"},
    {Fonte::Titulo, "CODIGO_EMPRESA_BANCO", u"Código Empresa Banco"},
    {Fonte::Titulo, "IDENTIFICACAO_EMPRESA_COBRANCA", u"Identificação Empresa"},
    {Fonte::Titulo, "SEQ_CONTA_CORRENTE_DEFAULT", u"Sequencial Conta Corrente Default"},
    {Fonte::Titulo, "CONTA_CORRENTE_DEFAULT", u"Conta Corrente Default"},
    {Fonte::Titulo, "DIGITO_CONTA_CORRENTE_DEFAULT", u"Dígito Conta Corrente Default"},
    {Fonte::Titulo, "TIPO_CONTA", u"Tipo Conta"},
    {Fonte::Titulo, "MULTA", u"Multa"},
    {Fonte::Titulo, "TIPO_IDENTIFICADOR_BOLETO", u"Tipo Identificador Boleto"},
    {Fonte::Titulo, "COBRANCA_REGISTRADA", u"Cobrança Registrada"},
    {Fonte::Titulo, "TIPO_COBRANCA_CARTEIRA", u"Tipo Cobrança"},
    {Fonte::Titulo, "CIP", u"CIP"},
    {Fonte::Titulo, "BOLETO_RESPONSABILIDADE", u"Responsabilidade Boleto"},
    {Fonte::Titulo, "DIAS_PROTESTO", u"Dias Protesto"},
    {Fonte::Titulo, "CODIGO_CONVENIO_PAGAMENTO", u"Convênio Pagamento"},
    {Fonte::Titulo, "LINHA_DIGITAVEL_RECIB_PAGADOR", u"Imprime Linha Digitável no Recibo do Pagador"},
    {Fonte::Titulo, "OPERACAO_DAYCOVAL", u"Operação DAYCOVAL"},
    {Fonte::Titulo, "CODIGO_CEDENTE_DAYCOVAL", u"Código Cedente DAYCOVAL"},
    {Fonte::Titulo, "DIGITO_CEDENTE_DAYCOVAL", u"Dígito Cedente DAYCOVAL"},
    {Fonte::Titulo, "NOME_BENEFICIARIO", u"Nome Beneficiário"},
    {Fonte::Financeiro, "IMPRIME_COMPROVANTE_ENTREGA", u"Imprime Comprovante Entrega"},
    {Fonte::Observacao, nullptr, u"Observação"},
    {Fonte::Posto, nullptr, u"Posto Agência"},
    {Fonte::Titulo, "SEQ_CONTA_CORRESPONDENTE", u"Conta Correspondente"},
    {Fonte::Titulo, "BANCO_CORRESPONDENTE", u"Banco Correspondente"},
    {Fonte::DadosAgencia, nullptr, nullptr},
    {Fonte::Parametros, "DESCONTO_ABATIMENTO_BOLETO", u"Desconto Abatimento Boleto"},
    {Fonte::Titulo, "NOSSO_NUMERO_INI", u"Início Faixa"},
    {Fonte::Titulo, "NOSSO_NUMERO_FIM", u"Fim Faixa"},
    {Fonte::Titulo, "PREFIXO_BOLETO", u"Prefixo/Código Convenio"},
    {Fonte::Titulo, "QUANTIDADE_RESTA_MSG", u"Quantidade para Aviso"},
    {Fonte::Titulo, "FLAG_MENSAGEM", u"Exibir Aviso de Término da Faixa"},
};
// The six parts of the agency data, in their place of the key.
constexpr const char16_t *kRotulosAgencia[] = {u"Agencia Default",        u"Dígito Agência Default",
                                               u"Agência Correspondente", u"Dígito Agência Correspondente",
                                               u"Conta Correspondente",   u"Dígito Conta Correspondente"};

// Gives the text that enters the key and the text tested for HOMOLOGADO and the version. Null
// becomes empty, so a column that goes from null to an empty text is no divergence.
QString textoDe(const QVariant &v)
{
    if (v.isNull())
        return {};
    // Decimals take their own text form before the generic conversion; changing that form would
    // make unchanged amounts differ from the keys already stored.
    if (platform::isDecimal(v))
        return v.value<platform::Decimal>().toShortString();
    return v.toString();
}

QString coluna(const regras_boleto::Registro &r, const char *nome)
{
    return textoDe(r.value(QString::fromLatin1(nome)));
}

// The scrambler keeps one byte per character: a character beyond it would come back changed and
// read as a change of the configuration, so it takes the place of a "?" in the key.
QString umBytePorCaractere(QString texto)
{
    // "ç" (U+00E7) stays, while an en dash (U+2013) becomes "?". As the stored key was built the
    // same way, the two sides agree; a swap between two such characters goes unnoticed.
    for (QChar &c : texto)
        if (c.unicode() > 0xFF)
            c = u'?';
    return texto;
}

// Splits a key for comparison. Empty parts are kept, so "A||B" gives three and a blank setting
// holds its place.
QStringList partes(QString chave)
{
    // Line breaks are dropped from both keys, so a change of line breaks alone, as in the
    // observation, is not a divergence.
    chave.remove(u'\r');
    chave.remove(u'\n');
    // Splitting an empty text would give one empty part; an absent key must count as none.
    if (chave.isEmpty())
        return {};
    return chave.split(u'|');
}

QString versao(const QString &v)
{
    // A row whose version is null, empty or 0 is treated as version "1", the one layout that is
    // built and compared here.
    return v.isEmpty() || v == QStringLiteral("0") ? QStringLiteral("1") : v;
}

} // namespace

// One instance for the whole process, created on first use. Two validations must not overlap,
// since the second would overwrite the ids the first is still using.
THomologacaoBoleto &HomologacaoAtual()
{
    static THomologacaoBoleto atual;
    return atual;
}

// Labels by key position, built once from kPartes on the first call. They line up with the key's
// parts as long as the agency data brings exactly six.
const QStringList &RotulosChave()
{
    static const QStringList rotulos = [] {
        QStringList r;
        for (const Parte &p : kPartes) {
            if (p.fonte == Fonte::DadosAgencia)
                for (const char16_t *a : kRotulosAgencia)
                    r << QString::fromUtf16(a);
            else
                r << QString::fromUtf16(p.rotulo);
        }
        return r;
    }();
    return rotulos;
}

// Builds the key by walking kPartes in order. Values are joined without escaping, so a "|" inside
// one of them adds a part and shifts those after it.
QString MontarChaveHomologacao(const Entrada &e)
{
    QStringList valores;
    for (const Parte &p : kPartes) {
        switch (p.fonte) {
        case Fonte::Titulo: valores << coluna(e.titulo, p.coluna); break;
        case Fonte::Financeiro: valores << coluna(e.financeiro, p.coluna); break;
        case Fonte::Parametros: valores << coluna(e.parametros, p.coluna); break;
        case Fonte::Observacao: valores << e.observacaoBoleto; break;
        case Fonte::Posto: valores << e.postoAgencia; break;
        case Fonte::DadosAgencia: valores << e.dadosAgenciaBoleto; break;
        }
    }
    return umBytePorCaractere(valores.join(u'|'));
}

// Takes the account, kind and title from HomologacaoAtual(), which must still be filled;
// ValidarHomologacaoBoleto clears it on leaving.
void GravarDivergenciaHomologacao(Database &db, const QString &campo, const QString &antigo, const QString &novo)
{
    executeSql(db, kGravaDivergencia,
               {{"SEQUENCIAL_CONTA_CORRENTE", HomologacaoAtual().sequencial_conta_corrente},
                {"ID_ESPECIE_COBRANCA", HomologacaoAtual().Id_especie_cobranca},
                {"SEQUENCIAL_TITULO_RECEBER", HomologacaoAtual().Sequencial_titulo_receber},
                {"CAMPO_ALTERADO", campo},
                {"VALOR_ANTIGO", antigo},
                {"VALOR_NOVO", novo}});
}

// Compares the current key with the stored one, decoded first. A changed count gives one
// divergence and a warning; changed values give one divergence per part and no warning, so the
// caller learns of them from the table.
void CompararChaveHomologacao(Database &db, const QString &chave, QList<Aviso> &avisos)
{
    const QString gravada = HomologacaoAtual().Chave_boleto.isEmpty()
                                ? QString()
                                : CodificaTexto(QStringLiteral("D"), HomologacaoAtual().Chave_boleto, QString());
    const QStringList antigas = partes(gravada);
    const QStringList novas = partes(chave);
    // For another version the caller passes an empty key, which would otherwise be recorded as a
    // change in the number of parts.
    if (HomologacaoAtual().Versao_chave_boleto != QStringLiteral("1"))
        return;
    // With different counts the positions no longer match, so the parts are not compared. The
    // figures recorded are the separators: 58 parts are written as 57.
    if (antigas.size() != novas.size()) {
        GravarDivergenciaHomologacao(db, QString::fromUtf16(kCampoQuantidade), QString::number(antigas.size() - 1),
                                     QString::number(novas.size() - 1));
        avisos << Aviso{QString::fromUtf16(kTextoQuantidade), QString::fromUtf16(kTituloErro)};
        return;
    }
    const QStringList &rotulos = RotulosChave();
    // The sizes are equal here, so one index serves both lists. With 58 labels, a difference at
    // index 58 is recorded as "Parte 59 da chave".
    for (qsizetype i = 0; i < novas.size(); ++i)
        if (antigas[i] != novas[i])
            // both keys hold a "|" inside a value: the parts past the table are named by place
            GravarDivergenciaHomologacao(
                db, i < rotulos.size() ? rotulos[i] : QStringLiteral("Parte %1 da chave").arg(i + 1), antigas[i],
                novas[i]);
}

// Writes the snapshot on the locked row. The statement also turns a null HOMOLOGADO into 0, and
// its history row is fed by the update's RETURNING, so an id that matches no row leaves no history
// either.
void GravarChaveHomologacao(Database &db, const QString &chaveCodificada)
{
    bool numero = false;
    // A version that is not a whole number is stored as 1.
    const int v = HomologacaoAtual().Versao_chave_boleto.toInt(&numero);
    executeSql(db, kGravaChave,
               {{"CHAVE_BOLETO", chaveCodificada},
                {"VERSAO_CHAVE_BOLETO", numero ? v : 1},
                {"ID_HOMOLOGACAO_BOLETO", HomologacaoAtual().Id_homologacao_boleto},
                {"SEQUENCIAL_TITULO_RECEBER", HomologacaoAtual().Sequencial_titulo_receber}});
}

// Runs the whole check for one title and returns the warnings to show. It opens no transaction
// itself: the row lock lasts until the caller's transaction ends, so the caller needs one open for
// the read and the write to hold together.
QList<Aviso> ValidarHomologacaoBoleto(Database &db, const Entrada &e)
{
    // Clears the shared state on every way out, early returns and exceptions included, so the ids
    // of this title can't reach the next one.
    const auto limpa = qScopeGuard([] { HomologacaoAtual().Limpa(); });
    QList<Aviso> avisos;
    // 1-2
    HomologacaoAtual().Limpa();
    // Leaves before the table is emptied, so an empty title keeps the divergences already there.
    if (e.titulo.isEmpty())
        return avisos;
    // Comes before the row is looked up: a title whose pair has no row must not show the findings
    // of an earlier title.
    executeSql(db, kLimpaDivergencias);
    // 3-4
    const QVariant correspondente = e.titulo.value(QStringLiteral("SEQ_CONTA_CORRESPONDENTE"));
    // The correspondent account wins when there is one: default 10 with correspondent 25 looks up
    // 25, and with a null correspondent looks up 10.
    const QVariant conta =
        correspondente.isNull() ? e.titulo.value(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")) : correspondente;
    const Row r = selectRow(db, kCarrega,
                            {{"ID_ESPECIE_COBRANCA", e.titulo.value(QStringLiteral("ID_ESPECIE_COBRANCA"))},
                             {"SEQUENCIAL_CONTA_CORRENTE", conta}});
    // A pair without a row is not under this control: nothing is compared, stored or warned.
    if (!r)
        return avisos;
    HomologacaoAtual().Id_homologacao_boleto = r["ID_HOMOLOGACAO_BOLETO"].asLargeInt();
    HomologacaoAtual().Homologado = r["HOMOLOGADO"].value();
    HomologacaoAtual().Chave_boleto = r["CHAVE_BOLETO"].asString();
    HomologacaoAtual().Data_chave_boleto = r["DATA_CHAVE_BOLETO"].asString();
    HomologacaoAtual().Usuario_chave_boleto = r["USUARIO_CHAVE_BOLETO"].asString();
    HomologacaoAtual().Id_especie_cobranca = r["ID_ESPECIE_COBRANCA"].asLargeInt();
    HomologacaoAtual().sequencial_conta_corrente = r["SEQUENCIAL_CONTA_CORRENTE"].asLargeInt();
    // 5
    HomologacaoAtual().Sequencial_titulo_receber =
        textoDe(e.titulo.value(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))).toLongLong();
    // Must be set before the key is built, as the version decides whether there is a key at all.
    HomologacaoAtual().Versao_chave_boleto = versao(textoDe(r["VERSAO_CHAVE_BOLETO"].value()));
    // 6-7
    const QString chave =
        HomologacaoAtual().Versao_chave_boleto == QStringLiteral("1") ? MontarChaveHomologacao(e) : QString();
    const QString codificada = chave.isEmpty() ? QString() : CodificaTexto(QStringLiteral("E"), chave, QString());
    // 8
    const QString homologado = textoDe(HomologacaoAtual().Homologado);
    // Null, empty or 0 means the pair is not yet approved: the snapshot is replaced on each run
    // and the warning given. Any other value, such as 1, freezes the snapshot and the title is
    // compared with it.
    if (homologado != QStringLiteral("0") && !homologado.isEmpty()) {
        CompararChaveHomologacao(db, chave, avisos);
    } else {
        GravarChaveHomologacao(db, codificada);
        avisos << Aviso{QString::fromUtf16(kTextoEmHomologacao), QString::fromUtf16(kTituloAdvertencia)};
    }
    return avisos;
}

// Copies the rows into a list that outlives the query, in the form RegravaDivergencias takes back.
QList<Divergencia> DivergenciasDaConexao(Database &db)
{
    QList<Divergencia> out;
    const std::unique_ptr<Query> q = selectRows(db, kDivergencias);
    for (q->first(); !q->eof(); q->next())
        out << Divergencia{q->fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).value(),
                           q->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).value(),
                           q->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).value(),
                           q->fieldByName(QStringLiteral("CAMPO_ALTERADO")).asString(),
                           q->fieldByName(QStringLiteral("VALOR_ANTIGO")).asString(),
                           q->fieldByName(QStringLiteral("VALOR_NOVO")).asString()};
    return out;
}

// Replaces the table's content with the list. Deleting first keeps a repeated call from doubling
// the rows, and an empty list just empties the table. The ids come from the list, as
// HomologacaoAtual() is already cleared once a validation has ended.
void RegravaDivergencias(Database &db, const QList<Divergencia> &divergencias)
{
    executeSql(db, kLimpaDivergencias);
    for (const Divergencia &d : divergencias)
        executeSql(db, kGravaDivergencia,
                   {{"SEQUENCIAL_CONTA_CORRENTE", d.conta},
                    {"ID_ESPECIE_COBRANCA", d.especie},
                    {"SEQUENCIAL_TITULO_RECEBER", d.titulo},
                    {"CAMPO_ALTERADO", d.campo},
                    {"VALOR_ANTIGO", d.antigo},
                    {"VALOR_NOVO", d.novo}});
}

// True for a row of any title or account, since the query has no filter; it speaks for the last
// validation only if that one got as far as emptying the table.
bool ExisteDivergenciaHomologacao(Database &db)
{
    return rowExists(db, kExisteDivergencia);
}

} // namespace homologacao_boleto
