/*
 * Makes the slip of one PEFIN item by lending the slip engine a title that exists only for the
 * length of the call. GeraBoleto locks and checks the item, has the database create the title,
 * leaves its key in zorva.clausula_in for the engine, copies the resulting number to the item and
 * removes the title. Each step feeds the next, so their order is fixed. InteracaoAdiada stands
 * between engine and desktop: it queues messages and file actions as closures, which conclui or
 * mostraMensagens later plays back.
 */
#include "BoletoSerasa.h"

#include "core/Errors.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace boleto_serasa {

namespace {

// The item's row lock, taken first: two clerks making the slip of one item go one after the other.
constexpr platform::TextConstant kTravaItem = uR"SQL(SELECT /*PRG #4050*/ si.id_serasa_pefin_item
  FROM zorva_fin.serasa_pefin_item si
 WHERE si.id_serasa_pefin_item = :ID_SERASA_PEFIN_ITEM
   FOR UPDATE)SQL";
// The remittance is joined with LEFT JOIN, so an item that has none still gives a row, with null
// closing columns, and GeraBoleto treats it like one whose remittance is still open.
constexpr platform::TextConstant kItem = uR"SQL(SELECT /*PRG #4050*/ si.data_base, s.numero_remessa,
       s.data_fechamento, s.usuario_fechamento
  FROM zorva_fin.serasa_pefin_item si
  LEFT JOIN zorva_fin.serasa_pefin s ON s.id_serasa_pefin = si.id_serasa_pefin
 WHERE si.id_serasa_pefin_item = :ID_SERASA_PEFIN_ITEM)SQL";
constexpr platform::TextConstant kGeraTitulo =
    u"SELECT /*PRG #4050*/ zorva_fin.pkg_serasa_pefin_item__gera_boleto_pefin(:p_id_serasa_pefin_item)";
// Key 10 is the list the engine's title filter reads. It is emptied before the new key goes in,
// because a key left there earlier would be drawn as a second title of the batch.
constexpr platform::TextConstant kLimpaSelecao = u"DELETE /*PRG #4050*/ FROM zorva.clausula_in WHERE chave = 10";
constexpr platform::TextConstant kSelecionaTitulo =
    u"INSERT /*PRG #4050*/ INTO zorva.clausula_in (chave, numero) VALUES (10, :SEQUENCIAL_TITULO_GERADO)";
// The slip's bank number stays with the item, so the item's slip keeps its number when drawn again.
constexpr platform::TextConstant kGuardaNumero = uR"SQL(UPDATE /*PRG #4050*/ zorva_fin.serasa_pefin_item si
   SET numero_titulo_banco = t.numero_titulo_banco
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_GERADO
   AND si.id_serasa_pefin_item = :ID_SERASA_PEFIN_ITEM
RETURNING si.numero_titulo_banco)SQL";
constexpr platform::TextConstant kExcluiTitulo = uR"SQL(DELETE /*PRG #4050*/ FROM zorva_fin.titulo_receber
 WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_GERADO)SQL";
constexpr platform::TextConstant kLimpaItem = uR"SQL(UPDATE /*PRG #4050*/ zorva_fin.serasa_pefin_item
   SET sequencial_titulo_gerado = NULL
 WHERE id_serasa_pefin_item = :ID_SERASA_PEFIN_ITEM)SQL";

ZORVA_SQL_UNIT({"kTravaItem", kTravaItem}, {"kItem", kItem}, {"kGeraTitulo", kGeraTitulo},
               {"kLimpaSelecao", kLimpaSelecao}, {"kSelecionaTitulo", kSelecionaTitulo},
               {"kGuardaNumero", kGuardaNumero}, {"kExcluiTitulo", kExcluiTitulo}, {"kLimpaItem", kLimpaItem});

} // namespace

QString TextoRemessaAberta(const QString &numeroRemessa)
{
    return QStringLiteral("Atenção! Não é possivel visualizar o boleto pois a remessa ") + numeroRemessa +
           QStringLiteral(" ainda não foi fechada. Por favor, verifique!");
}

std::variant<Resultado, RemessaAberta> GeraBoleto(Database &db, const Entrada &e, geracao_boleto::Interacao &interacao)
{
    if (!rowExists(db, kTravaItem, {{"ID_SERASA_PEFIN_ITEM", e.item}}))
        throw platform::Exception(QStringLiteral("Item %1 da remessa Serasa/PEFIN não encontrado.").arg(e.item));
    // Read by a second statement, after the lock is held: under PostgreSQL's default isolation it
    // sees what the previous holder of the row committed, not the state from before the wait.
    const Row item = selectRow(db, kItem, {{"ID_SERASA_PEFIN_ITEM", e.item}});
    // A closing date or a closing user closes the remittance.
    if (item["DATA_FECHAMENTO"].isNull() && item["USUARIO_FECHAMENTO"].asString().trimmed().isEmpty())
        return RemessaAberta{item["NUMERO_REMESSA"].asString()};

    Resultado r;
    r.tituloGerado = selectValue(db, kGeraTitulo, {{"p_id_serasa_pefin_item", e.item}}).toLongLong();
    executeSql(db, kLimpaSelecao);
    executeSql(db, kSelecionaTitulo, {{"SEQUENCIAL_TITULO_GERADO", r.tituloGerado}});
    {
        geracao_boleto::Motor motor(db, interacao);
        motor.ImpressaoBoletoPelaTelaTituloReceber = e.impressaoPelaTela;
        motor.ID_SERASA_PEFIN_ITEM = e.item;
        motor.Imprimir = 0;
        motor.Empresa = e.empresa;
        // Origin M makes the engine select by title key, value option 0 takes the title's recorded
        // amount, and the first true asks for a fresh drawing instead of a stored slip. The last
        // false keeps the engine's approval check in force.
        motor.GerarBoleto(QStringLiteral("M"), QStringLiteral("N"), 0, item["DATA_BASE"].asDateTime().date(), QString(),
                          true, true, false);
    }
    // Has to run before the title is deleted, since the UPDATE copies the number from the title's
    // row.
    r.numeroTituloBanco =
        selectValue(db, kGuardaNumero, {{"SEQUENCIAL_TITULO_GERADO", r.tituloGerado}, {"ID_SERASA_PEFIN_ITEM", e.item}})
            .toString();
    executeSql(db, kExcluiTitulo, {{"SEQUENCIAL_TITULO_GERADO", r.tituloGerado}});
    executeSql(db, kLimpaItem, {{"ID_SERASA_PEFIN_ITEM", e.item}});
    return r;
}

void InteracaoAdiada::erro(const QString &texto)
{
    m_adiados.push_back({false, [this, texto] { m_desktop.erro(texto); }});
}

void InteracaoAdiada::informacao(const QString &texto)
{
    m_adiados.push_back({false, [this, texto] { m_desktop.informacao(texto); }});
}

void InteracaoAdiada::aviso(const QString &texto)
{
    m_adiados.push_back({false, [this, texto] { m_desktop.aviso(texto); }});
}

void InteracaoAdiada::avisoHomologacao(const QString &texto, const QString &titulo)
{
    m_adiados.push_back({false, [this, texto, titulo] { m_desktop.avisoHomologacao(texto, titulo); }});
}

void InteracaoAdiada::avisoFaixa(const QString &mensagem, const QVariant &conta)
{
    m_adiados.push_back({false, [this, mensagem, conta] { m_desktop.avisoFaixa(mensagem, conta); }});
}

bool InteracaoAdiada::abreArquivo(const QString &caminho)
{
    // Marked as a file action, so a failed run can drop it. The engine gets true before anything
    // has opened, and the real outcome at playback is ignored.
    m_adiados.push_back({true, [this, caminho] { m_desktop.abreArquivo(caminho); }});
    return true;
}

bool InteracaoAdiada::imprimeArquivo(const QString &caminho)
{
    m_adiados.push_back({true, [this, caminho] { m_desktop.imprimeArquivo(caminho); }});
    return true;
}

bool InteracaoAdiada::notificar(const TListaNotificacoes &lista)
{
    return m_desktop.notificar(lista);
}

QDateTime InteracaoAdiada::agora()
{
    return m_desktop.agora();
}

void InteracaoAdiada::conclui()
{
    // The queue is moved to a local first, so a step that queues something more cannot disturb the
    // loop, and a second call does not repeat what was already shown.
    std::vector<Adiado> adiados = std::move(m_adiados);
    m_adiados.clear();
    for (const Adiado &a : adiados)
        a.passo();
}

void InteracaoAdiada::mostraMensagens()
{
    // File steps are discarded together with the queue, not kept for later: after a rollback the
    // slip they would open is no longer stored.
    std::vector<Adiado> adiados = std::move(m_adiados);
    m_adiados.clear();
    for (const Adiado &a : adiados)
        if (!a.arquivo)
            a.passo();
}

} // namespace boleto_serasa
