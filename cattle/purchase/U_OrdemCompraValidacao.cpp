// The checks every post of an order row runs first, the list's operations they use, and the
// removal of an order's modification records before the order is deleted.
#include "Integracoes.h"
#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Negocio.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

#include <QDate>

namespace {
// The unit's statements.
constexpr platform::TextConstant kExcluiModificacoes =
    u"DELETE /*PRG# 3356*/ FROM %1 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// The two tables name their owner column differently, so %2 takes the column as %1 takes the
// table. Only these fixed names are put into the text; the values stay bound parameters.
constexpr platform::TextConstant kTransportaPecuarista = u"UPDATE /*PRG# 3356*/ %1\n"
                                                         u"   SET id_propriedade_rural = :ID_PROPRIEDADE_RURAL,\n"
                                                         u"       %2 = :ID_ENTIDADE_PROPRIETARIO\n"
                                                         u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// Selects a constant because only the presence of a row matters; %1 is the parameter table to look
// in.
constexpr platform::TextConstant kParametrosDaEmpresa =
    u"SELECT /*PRG# 3356*/ 1 FROM %1 WHERE codigo_empresa = :CODIGO_EMPRESA";
// The order itself is left out, so an edited order does not count as its own neighbour: with
// orders 50, 51 and 52 on one day, asking for 50 gives 2.
constexpr platform::TextConstant kOrdensNoDia = u"SELECT /*PRG# 7184*/ count(*) AS quantidade\n"
                                                u"  FROM zorva_pec.ordem_compra_gado\n"
                                                u" WHERE data_abate = :DATA_ABATE\n"
                                                u"   AND id_ordem_compra_gado <> :ID_ORDEM_COMPRA_GADO";
constexpr platform::TextConstant kValidaPropriedade = u"SELECT /*PRG# 3356*/ 1 AS existe\n"
                                                      u"  FROM zorva_pec.propriedade_rural\n"
                                                      u" WHERE id_entidade = :ID_ENTIDADE\n"
                                                      u"   AND id_propriedade_rural = :ID_PROPRIEDADE_RURAL";
// The warehouse is reached through its related entity, and it counts only when it also has at
// least one address row.
constexpr platform::TextConstant kValidarOCTerceiro = uR"SQL(SELECT /*PRG# 3356*/ a.codigo_almoxarifado
  FROM zorva_mat.v_almoxarifado a
  JOIN zorva_ven.entidade e ON e.id_entidade = a.id_entidade_relacionada
 WHERE a.terceiros = 2
   AND e.codigo_entidade = :CODIGO_ENTIDADE
   AND EXISTS (SELECT * FROM zorva_mat.endereco_almoxarifado ea
                WHERE ea.codigo_almoxarifado = a.codigo_almoxarifado))SQL";
// Any settlement row counts here, a cancelled one too, whereas kValidaGravacao3 leaves out those
// with cancelado = 1.
constexpr platform::TextConstant kValidaSeExistenciaAcerto = u"SELECT /*PRG# 3356*/ 1 FROM zorva_pec.acerto\n"
                                                             u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// Needs all three values to match, so a reception registered under another rancher or property is
// not found.
constexpr platform::TextConstant kValidaNecessidadeAtualizaRecebimento =
    u"SELECT /*PRG# 3356*/ 1 FROM zorva_pec.recebimento_gado\n"
    u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
    u"   AND id_propriedade_rural = :ID_PROPRIEDADE_RURAL\n"
    u"   AND id_entidade_proprietario = :ID_ENTIDADE_PROPRIETARIO";
constexpr platform::TextConstant kValidaNecessidadeAtualizaNotaFiscal =
    u"SELECT /*PRG# 3356*/ 1 FROM zorva_mat.nota_entrada\n"
    u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
constexpr platform::TextConstant kValidaGravacao = u"SELECT /*PRG# 3356*/ situacao\n"
                                                   u"  FROM zorva_pec.ordem_compra_gado\n"
                                                   u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// The left join keeps a reception whose owner has no entity row. The caller reads only the first
// row, which the ordering makes the reception with the lowest id.
constexpr platform::TextConstant kValidaGravacao2 =
    uR"SQL(SELECT /*PRG# 3356*/ r.pecuarista_principal, e.codigo_entidade
  FROM zorva_pec.recebimento_gado r
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = r.id_entidade_proprietario
 WHERE r.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY r.id_recebimento_gado)SQL";
// A lot gets 1 only when it belongs to a settlement that is not cancelled and also has a release
// date; a lot failing either condition gets 0. A null cancelado counts as not cancelled. The
// ascending order puts the lots with 0 first, and the caller relies on this.
constexpr platform::TextConstant kValidaGravacao3 = uR"SQL(SELECT /*PRG# 3356*/ l.id_lote_abate,
       CASE WHEN NOT EXISTS (SELECT * FROM zorva_pec.acerto_lote al
                               JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
                              WHERE al.id_lote_abate = l.id_lote_abate
                                AND coalesce(a.cancelado, 0) <> 1) THEN 0
            WHEN l.data_liberacao_fat IS NOT NULL THEN 1
            ELSE 0 END AS faturada
  FROM zorva_pec.lote_abate l
 WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY faturada)SQL";
// A null limit is read as 0 days, the same value the caller uses when the company has no row.
constexpr platform::TextConstant kValidaGravacao4 =
    u"SELECT /*PRG# 3356*/ coalesce(dias_limite_abate, 0) AS dias_limite_abate\n"
    u"  FROM zorva_pec.parametros\n"
    u" WHERE codigo_empresa = :CODIGO_EMPRESA";
} // namespace

using platform::db::DatasetState;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// Shows the refusal and ends the post without a further error; the named field of the detail
// takes the focus when it can.
[[noreturn]] void Recusa(const QString &texto, ui::MsgType tipo = ui::MsgType::Warning, const char *campo = nullptr)
{
    // The message comes before the focus change, so the field receives the focus after the dialog
    // has closed and not while it is open.
    ui::messageDlg(texto, tipo, ui::mbOK);
    if (campo && F_OrdemCompraDetalhe)
        if (auto *w = F_OrdemCompraDetalhe->findChild<QWidget *>(QString::fromLatin1(campo)))
            if (w->isVisible() && w->isEnabled())
                w->setFocus();
    // Callers write no return after a refusal: they count on this call never coming back, as
    // [[noreturn]] promises.
    platform::abortSilently();
}

// Same ending as Recusa, but with a titled message box and no field to focus.
[[noreturn]] void RecusaCaixa(const QString &texto)
{
    ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    platform::abortSilently();
}

// Compares with the value the row was loaded with, so a field changed and then set back counts as
// unchanged.
bool Mudou(const Field &f)
{
    return f.value() != f.oldValue();
}

// An invalid date gives an empty string.
QString Data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Reads the history rows of the property's latest date. When a block and another entry share that
// date, the ordering puts the 'B' row first, so the block wins. A property without history gives
// no row.
QString TF_OrdemCompra::SqlVerificaSituacao()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3356*/ h.tipo, h.motivo, h.situacao_aprovacao
  FROM zorva_pec.historico_bloqueio_propriedade h
 WHERE h.id_propriedade_rural = :ID_PROPRIEDADE_RURAL
   AND h.data = (SELECT max(m.data) FROM zorva_pec.historico_bloqueio_propriedade m
                  WHERE m.id_propriedade_rural = :ID_PROPRIEDADE_RURAL)
 ORDER BY CASE h.tipo WHEN 'B' THEN 0 ELSE 1 END)SQL");
}

// Both ends of the validity period are included, and a null encerrada counts as 0. The inner join
// hides a price table without items. Rows are ordered by table id, so a caller that reads only the
// first row gets the table with the lowest id in force.
QString TF_OrdemCompra::SqlPrecoOriginacao()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3356*/ p.id_preco_originacao, i.id_especie_gado, i.valor_base,
       i.valor_margem_negociacao, p.descricao
  FROM zorva_pec.preco_originacao p
  JOIN zorva_pec.preco_originacao_item i ON i.id_preco_originacao = p.id_preco_originacao
 WHERE p.codigo_empresa = :CODIGO_EMPRESA
   AND p.situacao = 'A'
   AND coalesce(p.encerrada, 0) = 0
   AND :DATA_FILTRO BETWEEN p.vigencia_inicial AND p.vigencia_final
 ORDER BY p.id_preco_originacao, i.id_especie_gado)SQL");
}

// An empty result means that the property is free; any other text means that it is blocked.
// Callers must test for empty before trimming, because a block without a reason comes back as a
// single space.
QString TF_OrdemCompra::MotivoBloqueio(const QVariant &idPropriedade)
{
    Query q(this);
    q.setSql(SqlVerificaSituacao());
    q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(idPropriedade);
    q.open();
    // Three cases leave the property free: no history at all, a latest entry of a type other than
    // 'B', and a block whose SITUACAO_APROVACAO is 'A'.
    if (q.isEmpty() || q.fieldByName(QStringLiteral("TIPO")).asString() != QLatin1String("B") ||
        q.fieldByName(QStringLiteral("SITUACAO_APROVACAO")).asString() == QLatin1String("A"))
        return QString();
    // A block without a reason is still a block.
    const QString motivo = q.fieldByName(QStringLiteral("MOTIVO")).asString();
    return motivo.isEmpty() ? QStringLiteral(" ") : motivo;
}

// Counts the other orders on a slaughter day; step 13 of ValidaGravacao stores the result as the
// calendar position. The order in exceto must have an id, since an SQL comparison with null is
// never true and the count would be 0.
int TF_OrdemCompra::OrdensNoDia(const QVariant &dataAbate, const QVariant &exceto)
{
    Query q(this);
    q.setSql(kOrdensNoDia);
    q.paramByName(QStringLiteral("DATA_ABATE")).setValue(dataAbate);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(exceto);
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("QUANTIDADE")).asInteger();
}

// Shows its own message when the pair does not match, which is why ValidaGravacao ends the post
// silently after a false instead of calling Recusa.
bool TF_OrdemCompra::ValidaPropriedade(const QVariant &id_proprietario, const QVariant &id_propriedade)
{
    Query q(this);
    q.setSql(kValidaPropriedade);
    q.paramByName(QStringLiteral("ID_ENTIDADE")).setValue(id_proprietario);
    q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(id_propriedade);
    q.open();
    if (!q.isEmpty())
        return true;
    ui::messageDlg(QStringLiteral("ATENÇÃO! A proriedade rural informada não pertence a este produtor."),
                   ui::MsgType::Warning, ui::mbOK);
    return false;
}

// True means that nothing stands in the way. The warehouse is looked up only for orders with
// TIPO_ABATE 'T' and a rancher code other than blank or 0; the rest pass without a query.
bool TF_OrdemCompra::validarOCTerceiro()
{
    const QString codigo = MainTable->fieldByName(QStringLiteral("Código Pecuarista")).asString().trimmed();
    if (MainTable->fieldByName(QStringLiteral("TIPO_ABATE")).asString() != QLatin1String("T") || codigo.isEmpty() ||
        codigo == QLatin1String("0"))
        return true;
    Query q(this);
    q.setSql(kValidarOCTerceiro);
    q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(codigo);
    q.open();
    return !q.isEmpty();
}

namespace {

// An existence query of the current order that counts as false on a database error.
bool ExisteSemErro(QObject *dono, const QString &sql, const std::function<void(Query &)> &parametros)
{
    try {
        Query q(dono);
        q.setSql(sql);
        // The callback binds the parameters, so it has to run after the statement is set and
        // before the query opens.
        parametros(q);
        q.open();
        return !q.isEmpty();
    } catch (const platform::DatabaseError &) {
        return false;
    }
}

} // namespace

// Returns true when the order has no settlement, the opposite of what the name suggests. A
// database error gives false, which ValidaGravacao treats like an existing settlement: no question
// and no carry-over.
bool TF_OrdemCompra::ValidaSeExistenciaAcerto()
{
    try {
        Query q(this);
        q.setSql(kValidaSeExistenciaAcerto);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
            .setValue(MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
        q.open();
        return q.isEmpty();
    } catch (const platform::DatabaseError &) {
        return false;
    }
}

bool TF_OrdemCompra::ValidaNecessidadeAtualizaRecebimento()
{
    return ExisteSemErro(this, kValidaNecessidadeAtualizaRecebimento, [this](Query &q) {
        // The old values are bound because the receptions still hold the rancher and property from
        // before the edit. If the property goes from 10 to 12, the reception is stored under 10,
        // and a search for 12 would miss it.
        for (const char *c : {"ID_ORDEM_COMPRA_GADO", "ID_PROPRIEDADE_RURAL", "ID_ENTIDADE_PROPRIETARIO"})
            q.paramByName(QString::fromLatin1(c)).setValue(MainTable->fieldByName(QString::fromLatin1(c)).oldValue());
    });
}

// The search goes by the order id alone, which an edit of rancher or property does not touch, so
// the current value serves here.
bool TF_OrdemCompra::ValidaNecessidadeAtualizaNotaFiscal()
{
    return ExisteSemErro(this, kValidaNecessidadeAtualizaNotaFiscal, [this](Query &q) {
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
            .setValue(MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    });
}

// Pairs property and rancher of the current row, so that a stored registry answer can be compared
// with the row as it stands at the time of the save.
TF_OrdemCompra::Contribuinte TF_OrdemCompra::ContribuinteDaOrdem() const
{
    return {MainTable->fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).asLargeInt(),
            MainTable->fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).asLargeInt()};
}

// Has to be called before the save opens its transaction. The old answer is dropped first, so that
// one from an earlier save cannot be taken for this one.
void TF_OrdemCompra::PreparaConsultaContribuinte()
{
    // Asked before the save's transaction: the registry is an outside service.
    m_situacaoContribuinte.reset();
    // Inside a transaction nothing is asked and no answer is kept; ConsultaContribuinte then makes
    // the call itself.
    if (!MainTable->active() || MainTable->database().inTransaction())
        return;
    const bool insere = MainTable->state() == DatasetState::Insert;
    const bool edita = MainTable->state() == DatasetState::Edit;
    // The same condition as step 5 of ValidaGravacao. If one changes, the other must follow, or
    // the registry is asked for nothing or the answer is missing when it is needed.
    if (!insere && !(edita && Mudou(MainTable->fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")))))
        return;
    const Contribuinte c = ContribuinteDaOrdem();
    // The pair is kept beside the answer so that it can be recognised later as belonging to this
    // rancher and property.
    m_situacaoContribuinte = {c, cnpj_pecuarista::Verifica(MainTable->database(), c.propriedade, c.pecuarista)};
}

void TF_OrdemCompra::ConsultaContribuinte()
{
    // The answer asked before the save for this rancher and property; otherwise asked now (a
    // legal entity cannot be asked inside the save's transaction, and is then not verified).
    const Contribuinte c = ContribuinteDaOrdem();
    // The stored answer is used only for the exact pair it was asked for. If it was asked for
    // property 7 and rancher 3 and the row now holds rancher 4, the registry is asked again.
    const cnpj_pecuarista::Situacao s =
        m_situacaoContribuinte && m_situacaoContribuinte->first == c
            ? m_situacaoContribuinte->second
            : cnpj_pecuarista::Verifica(MainTable->database(), c.propriedade, c.pecuarista);
    // Both an inactive and an unverified taxpayer stop the post, but only the inactive one moves
    // the focus to the rancher code. Other situations let the save go on.
    if (s == cnpj_pecuarista::Situacao::Inativo)
        Recusa(cnpj_pecuarista::Mensagem(s), ui::MsgType::Warning, "DBEdit_CodigoPecuarista");
    if (s == cnpj_pecuarista::Situacao::NaoVerificado)
        Recusa(cnpj_pecuarista::Mensagem(s));
}

// Runs the numbered checks in order on the row being inserted or edited. A normal return lets the
// post continue; each refusal leaves through abortSilently, so later steps may rely on the earlier
// ones. Steps 13, 14 and 23 also fill fields of the row, and the only database write, the
// carry-over, comes last.
void TF_OrdemCompra::ValidaGravacao()
{
    Query &t = *MainTable;
    // Field names are decoded as UTF-8 because some carry accents, such as "Código Pecuarista".
    // Reading them as Latin-1 would garble them and the lookup would not match.
    auto campo = [&t](const char *nome) -> Field & { return t.fieldByName(QString::fromUtf8(nome)); };
    const bool insere = t.state() == DatasetState::Insert;
    const bool edita = t.state() == DatasetState::Edit;
    // Limited to edits, because a new order has no earlier rancher or property to change from.
    // Steps 1 and 6 depend on it.
    const bool trocouPecuaristaOuPropriedade =
        edita && (Mudou(campo("Código Pecuarista")) || Mudou(campo("ID_PROPRIEDADE_RURAL")));
    const QVariant empresa = campo("CODIGO_EMPRESA").value();

    // 1. A closed slaughter schedule keeps rancher and property.
    if (trocouPecuaristaOuPropriedade && VerificaExisteEscalaAbate())
        Recusa(QStringLiteral("ATENÇÃO! Operação não Permitida!. Escala de Abate já fechada para essa Ordem de Compra, "
                              "não será possivel alterar Pecuarista e Propriedade Rural."));
    // 2. Another process changed the situation meanwhile.
    if (edita) {
        // Compares the situation stored now with the one this row was loaded with. A difference
        // means that the edit rests on outdated data, and saving would go over the other process's
        // change.
        Query q(this);
        q.setSql(kValidaGravacao);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(campo("ID_ORDEM_COMPRA_GADO").oldValue());
        q.open();
        if (!q.isEmpty() &&
            q.fieldByName(QStringLiteral("SITUACAO")).asString() != campo("SITUACAO").oldValue().toString())
            Recusa(QStringLiteral("ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por "
                                  "Outro processo!"));
    }
    // 3. Rancher and property are required.
    if (campo("Código Pecuarista").isBlank())
        Recusa(QStringLiteral("ATENÇÃO! É necessário informar o Pecuarista!"), ui::MsgType::Warning,
               "DBEdit_CodigoPecuarista");
    // Step 7 skips ids that are zero, so a missing property has to be stopped here.
    if (campo("ID_PROPRIEDADE_RURAL").isBlank())
        Recusa(QStringLiteral("ATENÇÃO! É necessário informar a Propriedade Rural!"), ui::MsgType::Warning,
               "DBEdit_Propriedade");
    // 4. A reception with another supplier keeps the order's rancher.
    if (edita) {
        // Runs on every edit, whether or not the rancher changed. Only the first reception
        // decides, and its supplier is compared with the rancher now in the row, not with the one
        // loaded.
        Query q(this);
        q.setSql(kValidaGravacao2);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(campo("ID_ORDEM_COMPRA_GADO").value());
        q.open();
        if (!q.isEmpty() && q.fieldByName(QStringLiteral("PECUARISTA_PRINCIPAL")).asInteger() == 1 &&
            q.fieldByName(QStringLiteral("CODIGO_ENTIDADE")).asString() == campo("Código Pecuarista").asString())
            RecusaCaixa(QStringLiteral("Já existe Recebimento para essa Ordem de Compra !\r\nPara alterar o Pecuarista "
                                       "e/ou Propriedade da Ordem de Compra, desmarque primeiro o flag de Fornecedor "
                                       "diferente no Recebimento!"));
    }
    // 5. The taxpayer registry.
    if (insere || (edita && Mudou(campo("ID_PROPRIEDADE_RURAL"))))
        ConsultaContribuinte();
    // 6. Carry-over of a changed rancher or property: asked here, written after the last check
    // that may still refuse, in the same transaction as the order.
    bool transporta = false;
    // The settlement is tested first: an order that has one skips both lookups and the question,
    // and the post goes on without a carry-over.
    if (trocouPecuaristaOuPropriedade && ValidaSeExistenciaAcerto() &&
        (ValidaNecessidadeAtualizaRecebimento() || ValidaNecessidadeAtualizaNotaFiscal())) {
        // Answering no ends the whole save, not just the carry-over; otherwise the receptions
        // would keep a different rancher from the order.
        if (ui::messageDlg(QStringLiteral("Será necessário atualizar o Pecuarista e/ou Propriedade em todos os "
                                          "Recebimentos e Notas Fiscais desta Ordem de Compra. Deseja continuar?"),
                           ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
            platform::abortSilently();
        transporta = true;
    }
    // 7. The property belongs to the rancher.
    if (campo("ID_ENTIDADE_PROPRIETARIO").asId() != 0 && campo("ID_PROPRIEDADE_RURAL").asId() != 0 &&
        !ValidaPropriedade(campo("ID_ENTIDADE_PROPRIETARIO").value(), campo("ID_PROPRIEDADE_RURAL").value()))
        platform::abortSilently();
    // 8-9. An order whose every lot is released to billing under a live settlement is closed.
    {
        Query q(this);
        q.setSql(kValidaGravacao3);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(campo("ID_ORDEM_COMPRA_GADO").value());
        q.open();
        // The first row has the lowest value, so 1 here means that no lot has 0. Lots with 0, 1, 1
        // leave the order open; 1, 1 close it. An order without lots gives no row and passes.
        if (!q.isEmpty() && q.fieldByName(QStringLiteral("FATURADA")).asInteger() == 1)
            Recusa(QStringLiteral("Operação não Permitida!\r\nOrdem de Compra Faturada!"));
    }
    // 10. The validity date of the order.
    if (edita && campo("UTILIZA_VALIDADE_OC").asInteger() == 1 && F_OrdemCompraDetalhe &&
        F_OrdemCompraDetalhe->isVisible() && !campo("DATA_VALIDADE").isNull() &&
        campo("Data Abate").asDateTime() > campo("DATA_VALIDADE").asDateTime())
        Recusa(QStringLiteral("Operação não Permitida!\r\nA Data do Abate não poderá ser maior que a Data de Validade "
                              "da Ordem de Compra!"));
    // 11. Blocked properties.
    for (const char *c : {"ID_PROPRIEDADE_RURAL", "ID_PROPRIEDADE_RURAL_RECEB"}) {
        // A zero id means that no property was entered, which is normal for the receiving one, so
        // there is nothing to look up.
        if (campo(c).asId() == 0)
            continue;
        // The emptiness test comes before the trim because a block without a reason is a single
        // space, which trimming would turn into "not blocked".
        const QString motivo = MotivoBloqueio(campo(c).value());
        if (!motivo.isEmpty())
            RecusaCaixa(QStringLiteral("Atenção! Propriedade Rural Bloqueada!\rMotivo: ") + motivo.trimmed());
    }
    // 12. The slaughter window around today, both ends included.
    {
        Query q(this);
        q.setSql(kValidaGravacao4);
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        q.open();
        // Without a parameter row the limit is 0, and then only today is accepted.
        const int d = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("DIAS_LIMITE_ABATE")).asInteger();
        const QDate hoje = DataHoraServidor().date();
        // The time of day is dropped, so a slaughter at 15:00 on the last allowed day still falls
        // inside the window.
        const QDate abate = campo("Data Abate").asDateTime().date();
        // With a limit of 3 days and today the 10th, the 7th to the 13th are accepted. A missing
        // date is invalid and is refused with the same message.
        if (!abate.isValid() || abate < hoje.addDays(-d) || abate > hoje.addDays(d))
            Recusa(QStringLiteral("A Data do Abate deve estar entre: ") + Data(hoje.addDays(-d)) +
                       QStringLiteral(" A ") + Data(hoje.addDays(d)),
                   ui::MsgType::Warning, "DBDateEdit_Abate");
    }
    // 13. The calendar position.
    if (insere || (edita && Mudou(campo("Data Abate"))))
        if (auto *f = t.findField(QStringLiteral("CAMPO_RESOURCE")))
            f->setValue(OrdensNoDia(campo("Data Abate").value(), campo("ID_ORDEM_COMPRA_GADO").value()));
    // 14. The calendar text until the next refresh.
    if (auto *f = t.findField(QStringLiteral("NUMERO_DESCRICAO_OC"))) {
        // Gives an empty name for a blank or 0 code without a lookup, and cuts longer names to 20
        // characters to keep the calendar entry short.
        auto nome = [](const Field &codigo) {
            const QString c = codigo.asString().trimmed();
            if (c.isEmpty() || c == QLatin1String("0"))
                return QString();
            return BuscaValor(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("NOME"),
                              QStringLiteral("CODIGO_ENTIDADE"), c)
                .toString()
                .left(20);
        };
        // Rebuilt on every post. Order 812 with 40 head and no adviser gives four lines: the order
        // number, the rancher's name, an empty "Ass: " and "Cabeças: 40".
        f->setValue(QStringLiteral("O.C: Nº ") + campo("ID_ORDEM_COMPRA_GADO").asString() +
                    QStringLiteral("\r\nPec: ") + nome(campo("Código Pecuarista")) + QStringLiteral("\r\nAss: ") +
                    nome(campo("Código Assessor")) + QStringLiteral("\r\nCabeças: ") + campo("CABECA").asString());
    }
    // 15-16. The purchase parameters of the company.
    auto parametroCompra = [this](const char *c) {
        // When the parameters are not open or have no row, each one reads as 0, which switches off
        // steps 15, 16 and 23 instead of refusing the order.
        return Q_Parametro_Compra->active() && !Q_Parametro_Compra->isEmpty()
                   ? Q_Parametro_Compra->fieldByName(QString::fromLatin1(c)).asInteger()
                   : 0;
    };
    if (parametroCompra("VALIDA_CADAST_AMBIENTAL_RURAL") == 1 && campo("NUMERO_CAR").isBlank())
        Recusa(QStringLiteral("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não "
                              "possui o Cadastro Ambiental."));
    // Tests the buyer on the order itself, and only when the company's parameter is 1.
    if (parametroCompra("INFORMAR_COMPRADOR_OC") == 1 && campo("Código Funcionário").isBlank())
        Recusa(QStringLiteral("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não "
                              "possui o Comprador Informado."));
    // 17. Parameters present for the list's company.
    {
        // The company selected in the list comes first; the order's own company is used only when
        // the list has none.
        const QVariant codigo = Q_Empresa->active() && !Q_Empresa->isEmpty()
                                    ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                                    : empresa;
        // Each table is paired with its own message, so that the user learns which of the two
        // configurations is missing.
        const std::pair<const char *, const char *> tabelas[] = {
            {"zorva_pec.parametro_ordem_compra_gado", "Não existe parametros de Ordem de Compra de Gado configurado "
                                                      "para a empresa "},
            {"zorva_pec.parametros", "Não existe parametros de Compra de Gado configurado para a empresa "}};
        for (const auto &[tabela, texto] : tabelas) {
            Query q(this);
            q.setSql(QString(kParametrosDaEmpresa).arg(QString::fromLatin1(tabela)));
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigo);
            q.open();
            // Step 12 accepts a missing row in zorva_pec.parametros and works with 0 days; this
            // step refuses the order when the row is missing.
            if (q.isEmpty())
                Recusa(QString::fromUtf8(texto) + codigo.toString() + QLatin1Char('.'));
        }
    }
    // 18. A slaughter for a third party needs the rancher's warehouse.
    if (!validarOCTerceiro())
        Recusa(QStringLiteral("É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o "
                              "Pecuarista ") +
                   campo("Código Pecuarista").asString() + QStringLiteral(" - ") + campo("Pecuarista").asString(),
               ui::MsgType::Warning, "DBEdit_CodigoPecuarista");
    // 19. The origin under traceability.
    if ((campo("RASTREADO").asInteger() == 1 ||
         LeConfiguracao(QStringLiteral("UTILIZA_RASTREABILIDADE")).toInt() == 1) &&
        campo("SIGLA").isBlank())
        Recusa(QStringLiteral("Atenção! O sistema está configurado para \"Utilizar Rastreabilidade\", portanto é "
                              "obrigatório informar a procedência para todas as compras efetuadas, mesmo não sendo "
                              "animais Rastreados!"),
               ui::MsgType::Warning, "DBEdt_Procedencia");
    // 20. Export to the European Union.
    if (campo("HABILITADO_UE").asInteger() == 1 && campo("ID_DESTINO_ABATE").isBlank())
        Recusa(QStringLiteral("A empresa da Ordem de Compra está com o parâmetro \"Habilitado Exportação para União "
                              "Européia\" marcado.\rÉ obrigatório informar a PROCEDÊNCIA neste caso."),
               ui::MsgType::Warning, "DBEdt_Procedencia");
    // 21. Inactive adviser and rancher.
    if (campo("ID_ENTIDADE_ACESSOR").asId() != 0 && EntidadeAtiva(campo("ID_ENTIDADE_ACESSOR").asId()) != 1)
        Recusa(QStringLiteral("Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o Cadastro "
                              "de Entidades! "),
               ui::MsgType::Error);
    // Code 0 skips the check, as it does in validarOCTerceiro. For other codes, any answer except
    // 1 refuses the order.
    if (campo("Código Pecuarista").asString().trimmed() != QLatin1String("0") &&
        EntidadeAtiva(campo("ID_ENTIDADE_PROPRIETARIO").asId()) != 1)
        Recusa(QStringLiteral("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de "
                              "Entidades! "),
               ui::MsgType::Error);
    // 22. The signature conference of the origin.
    if (!ValidaProcedenciaAssinatura(t))
        platform::abortSilently();
    // 23. The price table in force.
    if (parametroCompra("VALIDAR_COTA_OC") == 2) {
        // The parameter picks the day on which the price table must be in force: the order's own
        // "Data" when it is 1, otherwise the slaughter date.
        const QVariant data =
            parametroCompra("COTA_ABATE_DATA_DIGITACAO") == 1 ? campo("Data").value() : campo("Data Abate").value();
        Query q(this);
        q.setSql(SqlPrecoOriginacao());
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        q.paramByName(QStringLiteral("DATA_FILTRO")).setValue(data);
        q.open();
        // Only a new order is refused for lack of a price table; an existing one can still be
        // saved after its table has expired.
        if (insere && q.isEmpty())
            Recusa(QStringLiteral("Atenção! Não existe tabela de Preço vigente na data ") +
                       Data(data.toDateTime().date()) + QStringLiteral(". Por favor verifique!"),
                   ui::MsgType::Error);
        // An edited order keeps the price table it already has and receives one only if the field
        // is blank. With tables 4 and 9 both in force, the first row gives 4.
        if (!q.isEmpty() && (insere || campo("ID_PRECO_ORIGINACAO").isBlank()))
            campo("ID_PRECO_ORIGINACAO").setValue(q.fieldByName(QStringLiteral("ID_PRECO_ORIGINACAO")).value());
    }
    // 24. The receiving property is another one.
    if (campo("ID_PROPRIEDADE_RURAL_RECEB").asId() != 0 &&
        campo("ID_PROPRIEDADE_RURAL_RECEB").asId() == campo("ID_PROPRIEDADE_RURAL").asId())
        Recusa(
            QStringLiteral("Atenção! A Propriedade Rural do Recebimento não pode ser igual a da Negociação. Por favor "
                           "verifique!"),
            ui::MsgType::Error);
    if (transporta)
        TransportaPecuaristaPropriedade();
}

// Copies the order's new rancher and property to its receptions and producer invoices.
// ValidaGravacao calls it only after the user agreed and the other checks passed, so the pair
// written is one that step 7 accepted.
void TF_OrdemCompra::TransportaPecuaristaPropriedade()
{
    // The second name of each pair is the column that holds the owner in that table.
    const std::pair<const char *, const char *> tabelas[] = {{"zorva_pec.recebimento_gado", "id_entidade_proprietario"},
                                                             {"zorva_pec.nota_fiscal_produtor", "id_entidade"}};
    for (const auto &[tabela, entidade] : tabelas) {
        Query q(this);
        q.setSql(QString(kTransportaPecuarista).arg(QString::fromLatin1(tabela), QString::fromLatin1(entidade)));
        // The current values are bound here, unlike the old ones used to find the receptions. The
        // update goes by order id alone, so it reaches all rows of the order, whatever rancher
        // they held before.
        for (const char *c : {"ID_PROPRIEDADE_RURAL", "ID_ENTIDADE_PROPRIETARIO", "ID_ORDEM_COMPRA_GADO"})
            q.paramByName(QString::fromLatin1(c)).setValue(MainTable->fieldByName(QString::fromLatin1(c)).value());
        q.execSQL();
    }
}

// Runs before the order row is deleted. An error in these statements is not caught here, so it
// reaches the caller instead of being hidden.
void TF_OrdemCompra::MainTableBeforeDelete(platform::db::Dataset &)
{
    // The item and term rows go before the modifica_oc row they belong to, so no detail is left
    // pointing at a removed record.
    for (const char *tabela : {"zorva_pec.modifica_oc_item", "zorva_pec.modifica_oc_prazo", "zorva_pec.modifica_oc"}) {
        Query q(this);
        q.setSql(QString(kExcluiModificacoes).arg(QString::fromLatin1(tabela)));
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
            .setValue(MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
        q.execSQL();
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT(
    {"kExcluiModificacoes items",
     [] { return QString(kExcluiModificacoes).arg(QStringLiteral("zorva_pec.modifica_oc_item")); }},
    {"kExcluiModificacoes terms",
     [] { return QString(kExcluiModificacoes).arg(QStringLiteral("zorva_pec.modifica_oc_prazo")); }},
    {"kExcluiModificacoes", [] { return QString(kExcluiModificacoes).arg(QStringLiteral("zorva_pec.modifica_oc")); }},
    {"kTransportaPecuarista receipts",
     [] {
         // A template with placeholders cannot be prepared as it stands, so each table and column
         // pair used by the code is registered filled in. A table added to one of the loops above
         // needs its own entry here, or its statement goes unchecked.
         return QString(kTransportaPecuarista)
             .arg(QStringLiteral("zorva_pec.recebimento_gado"), QStringLiteral("id_entidade_proprietario"));
     }},
    {"kTransportaPecuarista producer invoices",
     [] {
         return QString(kTransportaPecuarista)
             .arg(QStringLiteral("zorva_pec.nota_fiscal_produtor"), QStringLiteral("id_entidade"));
     }},
    {"kParametrosDaEmpresa of the orders",
     [] { return QString(kParametrosDaEmpresa).arg(QStringLiteral("zorva_pec.parametro_ordem_compra_gado")); }},
    {"kParametrosDaEmpresa of the purchase",
     [] { return QString(kParametrosDaEmpresa).arg(QStringLiteral("zorva_pec.parametros")); }},
    {"SqlVerificaSituacao", &TF_OrdemCompra::SqlVerificaSituacao},
    {"SqlPrecoOriginacao", &TF_OrdemCompra::SqlPrecoOriginacao}, {"kOrdensNoDia", kOrdensNoDia},
    {"kValidaPropriedade", kValidaPropriedade}, {"kValidarOCTerceiro", kValidarOCTerceiro},
    {"kValidaSeExistenciaAcerto", kValidaSeExistenciaAcerto},
    {"kValidaNecessidadeAtualizaRecebimento", kValidaNecessidadeAtualizaRecebimento},
    {"kValidaNecessidadeAtualizaNotaFiscal", kValidaNecessidadeAtualizaNotaFiscal},
    {"kValidaGravacao", kValidaGravacao}, {"kValidaGravacao2", kValidaGravacao2},
    {"kValidaGravacao3", kValidaGravacao3}, {"kValidaGravacao4", kValidaGravacao4});
