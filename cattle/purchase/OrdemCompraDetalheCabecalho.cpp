// The order detail's header: the coded fields (adviser, rancher, property, slaughter responsible,
// buyer, currency, carrier, negotiated term) with their lookups and exit rules, the slaughter
// responsible and freight-type rules and the order's Funrural rate.
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal5.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Negocio.h"
#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/FieldColour.h"
#include "controls/Navigation.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QPalette>

namespace {
// The unit's statements.
constexpr platform::TextConstant kAtivaEntidade = u"SELECT /*PRG# 3362*/ id_entidade, codigo_entidade, nome\n"
                                                  u"  FROM zorva_ven.entidade\n"
                                                  u" WHERE codigo_entidade = :CODIGO_ENTIDADE";
// Used only as an existence test: EntidadeDoTipo looks at whether a row came back, not at its
// value. The exits pass type 6 for advisers and 5 for ranchers.
constexpr platform::TextConstant kEntidadeDoTipo = uR"SQL(SELECT /*PRG# 3362*/ 1
  FROM zorva_ven.relacionamento_entidade r
  JOIN zorva_ven.tipo_entidade t ON t.id_tipo_entidade = r.id_tipo_entidade
 WHERE r.id_entidade = :ID_ENTIDADE
   AND t.codigo_tipo_entidade = :CODIGO_TIPO_ENTIDADE)SQL";
// Both tables are inner joined, so an adviser without a commission type gives no row, which the
// adviser's exit treats as a method other than "F".
constexpr platform::TextConstant kTipo = uR"SQL(SELECT /*PRG# 3362*/ t.metodo_calculo
  FROM zorva_pec.assessor_pecuario a
  JOIN zorva_pec.tipo_comissao t ON t.id_tipo_comissao = a.id_tipo_comissao
 WHERE a.id_entidade = :ID_ENTIDADE)SQL";
// A null destaca_funrural reads as 0, so an unset flag hides the Funrural box in the rancher's
// exit.
constexpr platform::TextConstant kPecuarista =
    uR"SQL(SELECT /*PRG# 3362*/ previdencia_contribuicao, coalesce(destaca_funrural, 0) AS destaca_funrural,
       tipo_pessoa
  FROM zorva_pec.pecuarista
 WHERE id_entidade = :ID_ENTIDADE)SQL";
// The postal code and city are left joined so that a property lacking either still returns its
// row, with CIDADE and UF null. Null distances become 0, which keeps the total in the exit
// computable.
constexpr platform::TextConstant kPropriedadeRural =
    uR"SQL(SELECT /*PRG# 3362*/ p.descricao, p.numero_car, coalesce(p.distancia_asfalto, 0) AS distancia_asfalto,
       coalesce(p.distancia_terra, 0) AS distancia_terra, p.latitude, p.longitude, c.descricao AS cidade, c.uf
  FROM zorva_pec.propriedade_rural p
  LEFT JOIN zorva_fin.cep ce ON ce.cep = p.cep
  LEFT JOIN zorva_fin.cidade c ON c.id_cidade = ce.codigo_cidade
 WHERE p.id_propriedade_rural = :ID_PROPRIEDADE_RURAL)SQL";
// One row with both distances from the property to the company: A goes to the asphalt field and T
// to the earth field.
constexpr platform::TextConstant kDistancias =
    u"SELECT /*PRG# 3362*/\n"
    u"  zorva_pec.pkg_propriedade_rural_distanc__distancia_propriedade_rural(:ID, :EMPRESA, 'A') AS a,\n"
    u"  zorva_pec.pkg_propriedade_rural_distanc__distancia_propriedade_rural(:ID, :EMPRESA, 'T') AS t";
// Each item of the order gets the value for the state and its own species. When several rows
// match, the lowest id wins: with rows 7 and 12 for the same state and species, row 7 supplies the
// value. When none matches, coalesce writes 0 rather than null, so an earlier value is not kept.
constexpr platform::TextConstant kAtualizaValorPauta = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.item_ordem_compra_gado i
   SET valor_pauta = coalesce((SELECT p.valor FROM zorva_pec.pauta_compra_gado p
                                WHERE p.uf = :UF
                                  AND p.especie_pauta = i.id_especie_gado
                                ORDER BY p.id_pauta_compra_gado
                                LIMIT 1), 0)
 WHERE i.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
constexpr platform::TextConstant kDBEdit7Exit = u"SELECT /*PRG# 3362*/ nome, id_entidade\n"
                                                u"  FROM zorva_rh.funcionario\n"
                                                u" WHERE codigo_funcionario = :CODIGO_FUNCIONARIO";
// A null incidence reads as 'R', so a rancher without one takes the general rate from the
// parameters instead of a rate of his own.
constexpr platform::TextConstant kAtualizaAliquotaFunrural =
    uR"SQL(SELECT /*PRG# 3362*/ coalesce(destaca_funrural, 0) AS destaca_funrural, tipo_pessoa,
       coalesce(incidencia_funrural, 'R') AS incidencia_funrural, coalesce(aliquota_funrural, 0) AS aliquota_funrural
  FROM zorva_pec.pecuarista
 WHERE id_entidade = :ID_ENTIDADE)SQL";
} // namespace

using namespace platform::controls;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// Shared by the exits of the rancher, the slaughter responsible and the receiving rancher, so the
// three show the same text.
QString InativoPecuarista()
{
    return QStringLiteral("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de "
                          "Entidades! ");
}

// The comparison is on text after trimming: "", "  " and " 0 " count as not informed, while "00"
// counts as informed and goes on to the lookup.
bool CodigoInformado(const QString &codigo)
{
    const QString c = codigo.trimmed();
    return !c.isEmpty() && c != QLatin1String("0");
}

// Focus moves only when PodeReceberFoco accepts the widget; otherwise the call does nothing and
// the caller carries on.
void Foca(QWidget *w)
{
    if (PodeReceberFoco(w))
        w->setFocus();
}

} // namespace

// ---- lookups ---------------------------------------------------------------------------------

QString TF_OrdemCompraDetalhe::SqlPesquisaEntidade(int codigoTipo, bool soPecuaristas)
{
    // DISTINCT keeps an entity with repeated relationship rows of the same type from being listed
    // twice. The first arg fills the type and the second the optional filter: (6, false) ends in
    // "= 6", while (5, true) ends in "= 5" followed by the EXISTS on the rancher table.
    return QStringLiteral(
               R"SQL(SELECT DISTINCT /*PRG# 3362*/ e.codigo_entidade AS "Entidade", e.nome AS "Nome", e.cpf_cnpj
  FROM zorva_ven.v_entidade e
  JOIN zorva_ven.relacionamento_entidade r ON r.id_entidade = e.id_entidade
  JOIN zorva_ven.tipo_entidade t ON t.id_tipo_entidade = r.id_tipo_entidade
 WHERE t.codigo_tipo_entidade = %1%2)SQL")
        .arg(codigoTipo)
        .arg(soPecuaristas
                 ? QStringLiteral(
                       "\n   AND EXISTS (SELECT * FROM zorva_pec.pecuarista p WHERE p.id_entidade = e.id_entidade)")
                 : QString());
}

QString TF_OrdemCompraDetalhe::SqlPesquisaPropriedade()
{
    // A property is left out when an entry on its latest history date is of type 'B'. Blocked on
    // day 1 and given another type on day 5, it is listed; with the two entries the other way
    // round it is not. A property without history is listed too. The caller has to bind
    // CODIGO_ENTIDADE, which the lookup does through its parameter callback.
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3362*/ p.id_propriedade_rural AS "Propriedade Rural", p.descricao AS "Descrição",
       p.cep AS "Cep", p.endereco AS "Endereço",
       p.telefone AS "Telefone"
  FROM zorva_pec.propriedade_rural p
 WHERE p.id_entidade = (SELECT e.id_entidade FROM zorva_ven.entidade e WHERE e.codigo_entidade = :CODIGO_ENTIDADE)
   AND NOT EXISTS (SELECT * FROM zorva_pec.historico_bloqueio_propriedade h
                    WHERE h.id_propriedade_rural = p.id_propriedade_rural
                      AND h.tipo = 'B'
                      AND h.data = (SELECT max(m.data) FROM zorva_pec.historico_bloqueio_propriedade m
                                     WHERE m.id_propriedade_rural = p.id_propriedade_rural)))SQL");
}

QString TF_OrdemCompraDetalhe::SqlPesquisaResponsavel()
{
    // Any active entity can be chosen here, without a condition on its type, unlike the adviser
    // and rancher lookups.
    return QStringLiteral("SELECT /*PRG# 3362*/ e.codigo_entidade AS \"Entidade\", e.nome AS \"Nome\", e.cpf_cnpj\n"
                          "  FROM zorva_ven.entidade e\n"
                          " WHERE e.ativa = 1");
}

QString TF_OrdemCompraDetalhe::SqlPesquisaMoeda()
{
    // Limits the choice to the national currency and the two foreign ones of the configuration.
    // DBEdit_MoedaExit runs the same statement and reads the columns "Código" and "Descrição" by
    // name, so renaming an alias here breaks that exit.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ i.codigo_indice AS "Código", i.descricao AS "Descrição"
  FROM zorva_fin.indice i, zorva.config_zorva c
 WHERE i.codigo_indice IN (c.moeda_nacional, c.moeda_estrangeira1, c.moeda_estrangeira2)
 ORDER BY i.codigo_indice)SQL");
}

QString TF_OrdemCompraDetalhe::SqlPesquisaTransportadora()
{
    return QStringLiteral("SELECT /*PRG# 3362*/ t.sequencial_transportadora AS \"Código\", "
                          "t.razao_social AS \"Razão Social\"\n"
                          "  FROM zorva_ven.transportadora t");
}

QString TF_OrdemCompraDetalhe::SqlPesquisaComprador()
{
    // Lists employees without a dismissal date. The code has to stay the second column, because
    // PesquisaComprador takes its result from field 2. The name is upper-cased before the LIKE, so
    // the word searched must be in upper case to match.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ f.nome AS "Nome", f.codigo_funcionario AS "Código"
  FROM zorva_rh.funcionario f
  JOIN zorva_ven.v_entidade e ON e.id_entidade = f.id_entidade
 WHERE f.data_demissao IS NULL
   AND upper(f.nome) LIKE :wordsearch
 ORDER BY f.nome)SQL");
}

// Common path of the header's lookup buttons. The chosen value is written to the order's field and
// the edit's own exit handler is then called, so a picked code goes through the same checks and
// fills the same dependent fields as a typed one.
void TF_OrdemCompraDetalhe::PesquisaCabecalho(DBEdit *Edit, const QString &Sql, const char *Campo,
                                              const std::function<void(Query &)> &Parametros)
{
    Foca(Edit);
    if (!F_PesquisaGlobal5)
        return;
    // Parametros is handed to the lookup form to bind what the statement needs, such as the
    // rancher's code for properties. It is empty for statements without parameters.
    const QVariant escolhido = F_PesquisaGlobal5->Open(Sql, 1, 2, 3, pgWordSearch, {}, Parametros);
    if (escolhido.isNull())
        return;
    // Edit state is entered only after a choice was made, so closing the lookup without one leaves
    // the order as it was.
    if (!OrdemEmEdicao())
        Ordem().edit();
    Ordem().fieldByName(QString::fromUtf8(Campo)).setValue(escolhido.toString());
    // The edit is refreshed before its exit handler runs because some handlers read the edit's
    // text rather than the field: the slaughter responsible's takes its code from there, and the
    // property's takes GuardaSaidaUF.
    Edit->refresh();
    if (Edit->onExit)
        Edit->onExit(Edit);
}

// Follows the same steps as PesquisaCabecalho, but on the other lookup form, which is set up
// through its members before Open instead of through arguments.
void TF_OrdemCompraDetalhe::PesquisaComprador()
{
    Foca(DBEdit7);
    if (!F_PesquisaGlobal)
        return;
    // The form's query is closed before its statement is replaced.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(SqlPesquisaComprador());
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (escolhido.isNull())
        return;
    if (!OrdemEmEdicao())
        Ordem().edit();
    Ordem().fieldByName(QStringLiteral("Código Funcionário")).setValue(escolhido);
    DBEdit7->refresh();
    DBEdit7Exit(DBEdit7);
}

// Connects the header's buttons, edits and radio groups to their rules. Handlers for widgets on
// pages built later are only registered here and are connected once the page exists.
void TF_OrdemCompraDetalhe::LigaCabecalho()
{
    // Reads the rancher's code when the lookup calls it, not when the handlers are connected, so
    // the property list follows the rancher now on the order.
    auto codigoPecuarista = [this](Query &q) {
        q.paramByName(QStringLiteral("CODIGO_ENTIDADE"))
            .setValue(Ordem().fieldByName(QStringLiteral("Código Pecuarista")).asString().trimmed());
    };
    btnAssessor->setToolTip(QStringLiteral("Pesquisa Acessores"));
    btnPecuarista->setToolTip(QStringLiteral("Pesquisa Proprietários"));
    btnPropriedade->setToolTip(QStringLiteral("Pesquisa Propriedades Rurais"));
    btnResponsavel->setToolTip(QStringLiteral("Pesquisa Propriedades Rurais"));
    btnAssessor->onClick = [this](QObject *) {
        PesquisaCabecalho(DBEdit_CodigoAssessor, SqlPesquisaEntidade(6, false), "Código Assessor");
    };
    btnPecuarista->onClick = [this](QObject *) {
        PesquisaCabecalho(DBEdit_CodigoPecuarista, SqlPesquisaEntidade(5, true), "Código Pecuarista");
    };
    btnPropriedade->onClick = [this, codigoPecuarista](QObject *) {
        // Drops the texts kept from an earlier visit. If both stay empty until the choice and
        // property 12 is picked, the exit sets GuardaSaidaUF to "12", the two differ and the
        // items' reference values are recalculated. If focusing the edit calls onEnter first,
        // GuardaEntradaUF holds the old text, and picking the same property again recalculates
        // nothing.
        GuardaEntradaUF.clear();
        GuardaSaidaUF.clear();
        PesquisaCabecalho(DBEdit_Propriedade, SqlPesquisaPropriedade(), "ID_PROPRIEDADE_RURAL", codigoPecuarista);
    };
    btnResponsavel->onClick = [this](QObject *) {
        PesquisaCabecalho(DBEdit_CodigoResponsavel, SqlPesquisaResponsavel(), "CODIGO_RESPONSAVEL_ABATE");
    };
    btnMoeda->onClick = [this](QObject *) { PesquisaCabecalho(DBEdit_Moeda, SqlPesquisaMoeda(), "Código Moeda"); };
    btnTransportadora->onClick = [this](QObject *) {
        PesquisaCabecalho(DBEdit_Transportadora, SqlPesquisaTransportadora(), "Código Transportadora");
    };
    SpeedButton14->onClick = [this](QObject *) { PesquisaComprador(); };

    // The adviser's code is kept on entry because by the time of the exit the field already holds
    // the new one.
    DBEdit_CodigoAssessor->onEnter = [this](QObject *) {
        vAssessorAnterior = Ordem().fieldByName(QStringLiteral("Código Assessor")).asInteger();
    };
    DBEdit_CodigoAssessor->onExit = [this](QObject *s) { DBEdit_CodigoAssessorExit(s); };
    DBEdit_CodigoPecuarista->onExit = [this](QObject *s) { DBEdit_CodigoPecuaristaExit(s); };
    // The property's edit and the integration's id (its page made when first shown or used).
    auto propriedade = [this](DBEdit *e) {
        // Despite its name, GuardaEntradaUF holds the edit's text, which is the property's id and
        // not a state. DBEdit_PropriedadeExit compares it with the text on leaving to see whether
        // the property changed.
        e->onEnter = [this, e](QObject *) { GuardaEntradaUF = e->text(); };
        e->onExit = [this](QObject *s) { DBEdit_PropriedadeExit(s); };
    };
    propriedade(DBEdit_Propriedade);
    DBEdit_CodigoResponsavel->onExit = [this](QObject *s) { DBEdit_CodigoResponsavelExit(s); };
    DBEdit7->onExit = [this](QObject *s) { DBEdit7Exit(s); };
    DBEdit_Moeda->onExit = [this](QObject *s) { DBEdit_MoedaExit(s); };
    DBEdit_Transportadora->onExit = [this](QObject *s) { DBEdit_TransportadoraExit(s); };
    DBEdit_PrazoNegociado->onExit = [this](QObject *s) { DBEdit_PrazoNegociadoExit(s); };
    RG_TipoFrete->onChange = [this](QObject *) { RegraTipoFrete(); };
    LigaProcedencia();
    LigaRecebimento();
    RG_TipoAbate->onChange = [this](QObject *) { AtualizaResponsavelAbate(); };

    // F3 clicks the edit's lookup button; the currency's and the carrier's only while enabled.
    const std::pair<DBEdit *, SpeedButton *> teclas[] = {{DBEdit_CodigoAssessor, btnAssessor},
                                                         {DBEdit_CodigoPecuarista, btnPecuarista},
                                                         {DBEdit_Propriedade, btnPropriedade},
                                                         {DBEdit_CodigoResponsavel, btnResponsavel},
                                                         {DBEdit7, SpeedButton14},
                                                         {DBEdit_Moeda, btnMoeda},
                                                         {DBEdit_Transportadora, btnTransportadora}};
    auto f3 = [](DBEdit *edit, SpeedButton *b, bool soHabilitado) {
        AoPressionarTecla(edit, [b, soHabilitado](int &key) {
            if (key != Qt::Key_F3)
                return;
            // The key is cleared before the enabled test, so F3 is taken even when the button is
            // disabled, as the carrier's is under producer freight.
            key = 0;
            if (!soHabilitado || b->isEnabled())
                b->performClick();
        });
    };
    // Only the currency and carrier buttons ask for the enabled test; they are recognised by
    // comparing pointers, so a new pair in the table gets the unconditional behaviour.
    for (const auto &[edit, b] : teclas)
        f3(edit, b, b == btnMoeda || b == btnTransportadora);
    // DBEdit_IntegracaoApi may be touched only once its page is built. The two helper lambdas are
    // captured by copy because this method has usually returned by then. F3 there clicks the
    // property's ordinary button, so the choice goes through DBEdit_Propriedade and its exit.
    PaginaApiIntegracao.whenBuilt([this, propriedade, f3] {
        propriedade(DBEdit_IntegracaoApi);
        f3(DBEdit_IntegracaoApi, btnPropriedade, false);
    });
}

// ---- entities ---------------------------------------------------------------------------------

QString TF_OrdemCompraDetalhe::SqlAtivaEntidade()
{
    return kAtivaEntidade;
}

QString TF_OrdemCompraDetalhe::SqlAliquotaFunrural()
{
    return kAtualizaAliquotaFunrural;
}

// Leaves its result in m_entidade, which the adviser, rancher, responsible and receiving rancher
// exits share. Each call overwrites it, so a caller has to use the id and name before another
// lookup runs. Callers convert the code with toInt, which gives 0 for text that is not a number.
void TF_OrdemCompraDetalhe::AtivaEntidade(int codigo)
{
    // Cleared before the query so that an unknown code leaves a null id and an empty name, which
    // callers test, and not the entity of the previous call.
    m_entidade = {};
    Query q(this);
    q.setSql(kAtivaEntidade);
    q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(codigo);
    q.open();
    if (q.isEmpty())
        return;
    m_entidade.id = q.fieldByName(QStringLiteral("ID_ENTIDADE")).value();
    m_entidade.nome = q.fieldByName(QStringLiteral("NOME")).asString();
}

// A null id matches no row in SQL and so gives false. The exits test for null first, which also
// saves the query.
bool TF_OrdemCompraDetalhe::EntidadeDoTipo(const QVariant &idEntidade, int codigoTipo)
{
    Query q(this);
    q.setSql(kEntidadeDoTipo);
    q.paramByName(QStringLiteral("ID_ENTIDADE")).setValue(idEntidade);
    q.paramByName(QStringLiteral("CODIGO_TIPO_ENTIDADE")).setValue(codigoTipo);
    q.open();
    return !q.isEmpty();
}

// Resolves the adviser's code to an id and a name, then checks in turn that the code was informed,
// that the entity is active and that it is an adviser. Only an adviser who passes them all reaches
// the commission steps at the end.
void TF_OrdemCompraDetalhe::DBEdit_CodigoAssessorExit(QObject *)
{
    Query &o = Ordem();
    if (!OrdemEmEdicao())
        o.edit();
    // Reset before any check, so every early way out leaves it false and only an adviser whose
    // method is "F" sets it again.
    digita_comissao = false;
    const QString codigo = o.fieldByName(QStringLiteral("Código Assessor")).asString().trimmed();
    if (codigo.isEmpty()) {
        o.fieldByName(QStringLiteral("ID_ENTIDADE_ACESSOR")).setValue(QVariant());
    } else {
        AtivaEntidade(codigo.toInt());
        o.fieldByName(QStringLiteral("ID_ENTIDADE_ACESSOR")).setValue(m_entidade.id);
    }
    if (!CodigoInformado(codigo)) {
        o.fieldByName(QStringLiteral("Assessor Pecuário")).setValue(QVariant());
        return;
    }
    // Activity is tested only for an entity that was found; an unknown code falls through to the
    // message about an invalid adviser. An inactive entity is reported as inactive even if it is
    // not an adviser.
    if (!m_entidade.id.isNull() && EntidadeAtiva(m_entidade.id.toLongLong()) != 1) {
        ui::messageDlg(QStringLiteral("Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o "
                                      "Cadastro de Entidades! "),
                       ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
    // An unknown code and an entity of another type are treated alike: code, id and name are all
    // cleared, so the rejected adviser does not stay on the order, and the focus goes back to the
    // edit.
    if (m_entidade.id.isNull() || !EntidadeDoTipo(m_entidade.id, 6)) {
        ui::messageDlg(QStringLiteral("O Código selecionado não é um assessor valido! "), ui::MsgType::Information,
                       ui::mbOK);
        o.fieldByName(QStringLiteral("Código Assessor")).setValue(QVariant());
        o.fieldByName(QStringLiteral("ID_ENTIDADE_ACESSOR")).setValue(QVariant());
        Foca(DBEdit_CodigoAssessor);
        o.fieldByName(QStringLiteral("Assessor Pecuário")).setValue(QVariant());
        return;
    }
    o.fieldByName(QStringLiteral("Assessor Pecuário")).setValue(m_entidade.nome);
    Query tipo(this);
    tipo.setSql(kTipo);
    tipo.paramByName(QStringLiteral("ID_ENTIDADE")).setValue(m_entidade.id);
    tipo.open();
    // The emptiness test comes first, so the field is read only when the adviser has a commission
    // type.
    digita_comissao =
        !tipo.isEmpty() && tipo.fieldByName(QStringLiteral("METODO_CALCULO")).asString() == QLatin1String("F");
    // These come last, when the order already holds the new adviser's id and name and
    // digita_comissao is settled.
    DigitaValorComissao();
    AtualizaComissaoItens();
}

// Resolves the rancher's code and fills what depends on it: owner ids, name, social security text,
// the Funrural box and, when slaughter is for third parties, the default slaughter responsible.
void TF_OrdemCompraDetalhe::DBEdit_CodigoPecuaristaExit(QObject *)
{
    Query &o = Ordem();
    if (!OrdemEmEdicao())
        o.edit();
    // Kept as a reference to the field and not a copy of its value, since the Funrural rule below
    // compares its current and old values.
    Field &codigo = o.fieldByName(QStringLiteral("Código Pecuarista"));
    const QString texto = codigo.asString().trimmed();
    if (!texto.isEmpty()) {
        AtivaEntidade(texto.toInt());
        // The same id goes into both fields. AceitaPropriedade later receives the owner's id, and
        // the responsible's default is copied from it, so it has to be set before either runs.
        o.fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).setValue(m_entidade.id);
        o.fieldByName(QStringLiteral("ID_PECUARISTA")).setValue(m_entidade.id);
        VerificaCartaoAssinatura();
    }
    if (CodigoInformado(texto)) {
        if (!m_entidade.id.isNull() && EntidadeAtiva(m_entidade.id.toLongLong()) != 1) {
            ui::messageDlg(InativoPecuarista(), ui::MsgType::Error, ui::mbOK);
            platform::abortSilently();
        }
        // The code stays in the field for the user to correct, while the name is cleared so that
        // it does not show a previous rancher beside a refused code.
        if (m_entidade.id.isNull() || !EntidadeDoTipo(m_entidade.id, 5)) {
            ui::messageDlg(QStringLiteral("O Código selecionado não é um pecuarista válido! "),
                           ui::MsgType::Information, ui::mbOK);
            Foca(DBEdit_CodigoPecuarista);
            o.fieldByName(QStringLiteral("Pecuarista")).setValue(QVariant());
            AtualizaResponsavelAbate();
            return;
        }
        o.fieldByName(QStringLiteral("Pecuarista")).setValue(m_entidade.nome);
        Query p(this);
        p.setSql(kPecuarista);
        p.paramByName(QStringLiteral("ID_ENTIDADE")).setValue(m_entidade.id);
        p.open();
        // "I" and "S" have their own texts; any other value, null included, gives "Não Informado".
        // Without a rancher record the field is left alone.
        if (!p.isEmpty()) {
            const QString previdencia = p.fieldByName(QStringLiteral("PREVIDENCIA_CONTRIBUICAO")).asString();
            o.fieldByName(QStringLiteral("PREVIDENCIA"))
                .setValue(previdencia == QLatin1String("I")   ? QStringLiteral("Contribuinte Individual")
                          : previdencia == QLatin1String("S") ? QStringLiteral("Segurado Especial")
                                                              : QStringLiteral("Não Informado"));
        }
        // The emptiness test guards the field read, so a rancher without a record counts as not
        // showing Funrural: the box is hidden and the field set to 0.
        const bool destaca = !p.isEmpty() && p.fieldByName(QStringLiteral("DESTACA_FUNRURAL")).asInteger() == 1;
        CB_Funrural->setVisible(destaca);
        if (!destaca) {
            // The default depends on the person type: "F" gives 0, anything else 1. On an existing
            // order it is applied only if the code differs from the stored one, so passing through
            // the edit with the same rancher keeps the user's choice. While the order is being
            // inserted, each exit applies it again.
            o.fieldByName(QStringLiteral("Funrural")).setValue(0);
        } else if (o.state() == platform::db::DatasetState::Insert || codigo.value() != codigo.oldValue()) {
            o.fieldByName(QStringLiteral("Funrural"))
                .setValue(p.fieldByName(QStringLiteral("TIPO_PESSOA")).asString() == QLatin1String("F") ? 0 : 1);
        }
        // Comes after the name has been written because the message quotes it next to the code.
        // Without the list window the check is skipped.
        if (Lista() && !Lista()->validarOCTerceiro()) {
            ui::messageDlg(QStringLiteral("É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para "
                                          "o Pecuarista ") +
                               texto + QStringLiteral(" - ") + o.fieldByName(QStringLiteral("Pecuarista")).asString(),
                           ui::MsgType::Warning, ui::mbOK);
            Foca(DBEdit_CodigoPecuarista);
            platform::abortSilently();
        }
    } else {
        o.fieldByName(QStringLiteral("Pecuarista")).setValue(QVariant());
    }
    // Runs last because the default responsible is copied from the owner's id, code and name set
    // above.
    AtualizaResponsavelAbate();
}

// ---- property ---------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::DBEdit_PropriedadeExit(QObject *Sender)
{
    Query &o = Ordem();
    if (!OrdemEmEdicao())
        o.edit();
    auto campo = [&o](const char *n) -> Field & { return o.fieldByName(QString::fromUtf8(n)); };
    auto *edit = qobject_cast<DBEdit *>(Sender);
    // With a sender that is not a DBEdit, the header's edit stands in, since its text and focus
    // are needed below.
    if (!edit)
        edit = DBEdit_Propriedade;
    const QVariant id = campo("ID_PROPRIEDADE_RURAL").value();
    // An id of 0 is treated like null: there is no property, so its name, city, state and
    // distances are cleared.
    if (id.isNull() || campo("ID_PROPRIEDADE_RURAL").asId() == 0) {
        for (const char *c :
             {"Propriedade Rural", "Cidade", "UF", "Distância Asfalto", "Distância Terra", "Distância Total"})
            campo(c).setValue(QVariant());
    } else {
        // A refused property returns before anything is copied, and the edit has already received
        // the focus again.
        if (!AceitaPropriedade(campo("ID_ENTIDADE_PROPRIETARIO").value(), id, edit))
            return;
        Query p(this);
        p.setSql(kPropriedadeRural);
        p.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(id);
        p.open();
        campo("Propriedade Rural").setValue(p.fieldByName(QStringLiteral("DESCRICAO")).value());
        // Set only for an accepted property; it is the other half of the comparison made further
        // down.
        GuardaSaidaUF = edit->text();
        campo("Cidade").setValue(p.fieldByName(QStringLiteral("CIDADE")).value());
        campo("UF").setValue(p.fieldByName(QStringLiteral("UF")).value());
        campo("NUMERO_CAR").setValue(p.fieldByName(QStringLiteral("NUMERO_CAR")).value());
        campo("LATITUDE").setValue(p.fieldByName(QStringLiteral("LATITUDE")).value());
        campo("LONGITUDE").setValue(p.fieldByName(QStringLiteral("LONGITUDE")).value());
        campo("Distância Asfalto").setValue(p.fieldByName(QStringLiteral("DISTANCIA_ASFALTO")).value());
        campo("Distância Terra").setValue(p.fieldByName(QStringLiteral("DISTANCIA_TERRA")).value());
        // Added as decimals, without binary rounding: 12.3 of asphalt and 4.5 of earth give
        // exactly 16.8.
        campo("Distância Total")
            .setAsDecimal(p.fieldByName(QStringLiteral("DISTANCIA_ASFALTO")).asDecimal() +
                          p.fieldByName(QStringLiteral("DISTANCIA_TERRA")).asDecimal());
        // The query is closed before its parameter changes and opened again, so that it shows the
        // rows of the new property.
        Q_Roteiro->close();
        Q_Roteiro->paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(id);
        Q_Roteiro->open();
    }
    // Entering with "10" and leaving with "12" recalculates the values; entering and leaving with
    // "12" does not. The order's UF has to be written before this point, because
    // AtualizaValorPauta reads it from there.
    if (GuardaEntradaUF != GuardaSaidaUF)
        AtualizaValorPauta();
    // The distances worked out for the current company replace the ones copied from the property's
    // record above. The company's code comes from the list window, so without that window the
    // record's distances remain.
    if (OrdemEmEdicao() && !id.isNull() && Lista()) {
        Query d(this);
        d.setSql(kDistancias);
        d.paramByName(QStringLiteral("ID")).setValue(id);
        d.paramByName(QStringLiteral("EMPRESA"))
            .setValue(Lista()->Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
        d.open();
        campo("Distância Asfalto").setValue(d.fieldByName(QStringLiteral("A")).value());
        campo("Distância Terra").setValue(d.fieldByName(QStringLiteral("T")).value());
        campo("Distância Total")
            .setAsDecimal(d.fieldByName(QStringLiteral("A")).asDecimal() +
                          d.fieldByName(QStringLiteral("T")).asDecimal());
    }
}

// Uses the state now on the order, saved or not, but changes the items stored in the database. The
// update is committed here, apart from the saving of the order itself, and an order whose id is
// still null matches no item.
void TF_OrdemCompraDetalhe::AtualizaValorPauta()
{
    Query q(this);
    q.setSql(kAtualizaValorPauta);
    q.paramByName(QStringLiteral("UF")).setValue(Ordem().fieldByName(QStringLiteral("UF")).asString());
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    platform::db::Transaction t(q.database());
    q.execSQL();
    t.commit();
    // Called after the commit, when the items' new values are already in the database.
    AtivaQuery();
}

// ---- slaughter responsible, buyer, currency, carrier, term ----------------------------------------

void TF_OrdemCompraDetalhe::AtualizaResponsavelAbate()
{
    Query &o = Ordem();
    const bool terceiros = o.fieldByName(QStringLiteral("TIPO_ABATE")).asString() == QLatin1String("T");
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_CodigoResponsavel, btnResponsavel, DBText_Responsavel})
        w->setVisible(terceiros);
    if (!OrdemEmEdicao())
        return;
    auto campo = [&o](const char *n) -> Field & { return o.fieldByName(QString::fromUtf8(n)); };
    if (!terceiros) {
        // Only fields that hold something are written, so an order without a responsible gets no
        // needless change.
        for (const char *c : {"ID_ENTIDADE_RESPONSAVEL_ABATE", "CODIGO_RESPONSAVEL_ABATE", "RESPONSAVEL_ABATE"})
            if (!campo(c).isNull())
                campo(c).setValue(QVariant());
        return;
    }
    // The rancher is only a default: it is proposed when no responsible is set, the edit is
    // enabled and the owner is known. A responsible chosen earlier is kept, even when the rancher
    // changes afterwards.
    if (DBEdit_CodigoResponsavel->isEnabled() && campo("ID_ENTIDADE_RESPONSAVEL_ABATE").isNull() &&
        !campo("ID_ENTIDADE_PROPRIETARIO").isNull()) {
        campo("ID_ENTIDADE_RESPONSAVEL_ABATE").setValue(campo("ID_ENTIDADE_PROPRIETARIO").value());
        campo("CODIGO_RESPONSAVEL_ABATE").setValue(campo("Código Pecuarista").value());
        campo("RESPONSAVEL_ABATE").setValue(campo("Pecuarista").value());
    }
}

void TF_OrdemCompraDetalhe::DBEdit_CodigoResponsavelExit(QObject *)
{
    Query &o = Ordem();
    if (!OrdemEmEdicao())
        o.edit();
    auto campo = [&o](const char *n) -> Field & { return o.fieldByName(QString::fromUtf8(n)); };
    // The code is taken from the edit's text and not from the field, so the edit has to be up to
    // date when this is called, as PesquisaCabecalho ensures with its refresh.
    const QString codigo = DBEdit_CodigoResponsavel->text().trimmed();
    if (codigo.isEmpty()) {
        campo("ID_ENTIDADE_RESPONSAVEL_ABATE").setValue(QVariant());
        campo("RESPONSAVEL_ABATE").setValue(QVariant());
        return;
    }
    AtivaEntidade(codigo.toInt());
    campo("ID_ENTIDADE_RESPONSAVEL_ABATE").setValue(m_entidade.id);
    // The name and code are cleared before the message because abortSilently ends the handler, and
    // the order would otherwise keep a code that belongs to nobody.
    if (m_entidade.id.isNull()) {
        campo("RESPONSAVEL_ABATE").setValue(QVariant());
        campo("CODIGO_RESPONSAVEL_ABATE").setValue(QVariant());
        ui::messageDlg(QStringLiteral("Responsável não encontrado, ou não cadastrado"), ui::MsgType::Warning, ui::mbOK);
        Foca(DBEdit_CodigoResponsavel);
        platform::abortSilently();
    }
    if (EntidadeAtiva(campo("ID_ENTIDADE_PROPRIETARIO").asId()) != 1) {
        ui::messageDlg(InativoPecuarista(), ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
    campo("RESPONSAVEL_ABATE").setValue(m_entidade.nome);
}

// Unlike the adviser's and rancher's exits, this one does not put the order into edit state;
// outside it, leaving the edit does nothing.
void TF_OrdemCompraDetalhe::DBEdit7Exit(QObject *)
{
    if (!OrdemEmEdicao())
        return;
    Query &o = Ordem();
    const QString codigo = o.fieldByName(QStringLiteral("Código Funcionário")).asString().trimmed();
    if (!CodigoInformado(codigo)) {
        o.fieldByName(QStringLiteral("Comprador Ordem Compra")).setValue(QVariant());
        return;
    }
    Query q(this);
    q.setSql(kDBEdit7Exit);
    q.paramByName(QStringLiteral("CODIGO_FUNCIONARIO")).setValue(codigo);
    q.open();
    // An unknown code is removed from the order together with the name, and the focus returns to
    // the edit. This path returns normally instead of aborting.
    if (q.isEmpty()) {
        ui::messageDlg(QStringLiteral("O Código selecionado não é um Funcionário Comprador válido! "),
                       ui::MsgType::Information, ui::mbOK);
        o.fieldByName(QStringLiteral("Código Funcionário")).setValue(QVariant());
        o.fieldByName(QStringLiteral("Comprador Ordem Compra")).setValue(QVariant());
        Foca(DBEdit7);
        return;
    }
    o.fieldByName(QStringLiteral("Comprador Ordem Compra")).setValue(q.fieldByName(QStringLiteral("NOME")).value());
    // An employee without a linked entity is accepted as it is, because there is nothing whose
    // activity could be tested.
    if (!q.fieldByName(QStringLiteral("ID_ENTIDADE")).isNull() &&
        EntidadeAtiva(q.fieldByName(QStringLiteral("ID_ENTIDADE")).asId()) != 1) {
        ui::messageDlg(QStringLiteral("Atenção! Esse Comprador encontra-se inativado no Sistema. Verificar o Cadastro "
                                      "de Entidades! "),
                       ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
}

// Looks the code up in the same list the lookup button offers, so only the configured currencies
// get a description.
void TF_OrdemCompraDetalhe::DBEdit_MoedaExit(QObject *)
{
    if (!OrdemEmEdicao())
        return;
    Query q(this);
    q.setSql(SqlPesquisaMoeda());
    q.open();
    const QVariant codigo = Ordem().fieldByName(QStringLiteral("Código Moeda")).value();
    // A null code is not searched for. A null or unlisted code clears the description, so the text
    // of the previous currency does not remain; the code itself is left as typed.
    const bool achou = !codigo.isNull() && q.locate(QStringLiteral("Código"), codigo);
    Ordem()
        .fieldByName(QStringLiteral("Descrição Moeda"))
        .setValue(achou ? q.fieldByName(QStringLiteral("Descrição")).value() : QVariant());
}

void TF_OrdemCompraDetalhe::DBEdit_TransportadoraExit(QObject *)
{
    if (!OrdemEmEdicao())
        return;
    const QVariant codigo = Ordem().fieldByName(QStringLiteral("Código Transportadora")).value();
    Ordem()
        .fieldByName(QStringLiteral("Razão Social Transportadora"))
        .setValue(codigo.isNull()
                      ? QVariant()
                      : BuscaValor(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"), QStringLiteral("RAZAO_SOCIAL"),
                                   QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), codigo));
}

// With freight type "P" the order has no carrier of its own: the edit becomes read-only, its
// button is disabled, which also stops F3, and any carrier already chosen is removed. Any other
// type opens them again.
void TF_OrdemCompraDetalhe::RegraTipoFrete()
{
    const bool produtor = Ordem().fieldByName(QStringLiteral("Tipo Frete")).asString() == QLatin1String("P");
    DBEdit_Transportadora->setReadOnly(produtor);
    platform::controls::paintEditable(DBEdit_Transportadora, !produtor);
    btnTransportadora->setEnabled(!produtor);
    // The carrier is cleared only during editing, so the rule can also run for an order that is
    // just being shown. Fields already null are not written again.
    if (produtor && OrdemEmEdicao()) {
        for (const char *c : {"Código Transportadora", "Razão Social Transportadora"})
            if (!Ordem().fieldByName(QString::fromUtf8(c)).isNull())
                Ordem().fieldByName(QString::fromUtf8(c)).setValue(QVariant());
    }
}

void TF_OrdemCompraDetalhe::DBEdit_PrazoNegociadoExit(QObject *)
{
    // Outside edit state neither Grava nor Altera runs, so tabbing through the edit of an order
    // being viewed has no effect.
    if (!OrdemEmEdicao())
        return;
    Grava();
    Altera();
}

// ---- Funrural ----------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::atualizaAliquotaFunrural()
{
    if (!Label_DescricaoFunrural->isVisible())
        return;
    Query q(this);
    q.setSql(kAtualizaAliquotaFunrural);
    q.paramByName(QStringLiteral("ID_ENTIDADE"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).value());
    q.open();
    if (q.isEmpty())
        return;
    if (q.fieldByName(QStringLiteral("DESTACA_FUNRURAL")).asInteger() == 1) {
        const QString incidencia = q.fieldByName(QStringLiteral("INCIDENCIA_FUNRURAL")).asString();
        // Stays invalid when the incidence is neither "R" nor "F", and the rate and label are then
        // left as they were. "R" takes the rate from the parameters by person type, natural
        // persons for "F" and legal ones for anything else; "F" as incidence takes the rancher's
        // own rate.
        QVariant aliquota;
        if (incidencia == QLatin1String("R"))
            aliquota = Q_Parametros
                           ->fieldByName(q.fieldByName(QStringLiteral("TIPO_PESSOA")).asString() == QLatin1String("F")
                                             ? QStringLiteral("FUNRURAL_PESSOA_FISICA")
                                             : QStringLiteral("FUNRURAL_PESSOA_JURIDICA"))
                           .value();
        else if (incidencia == QLatin1String("F"))
            aliquota = q.fieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).value();
        if (aliquota.isValid()) {
            Label_AliquotaFunrural->setText(aliquota.toString());
            v_aliquota_funrural = platform::db::variantToDecimal(aliquota);
        }
    }
    // Comes after the calculation so that it has the last word: with the order's Funrural at 1, a
    // rate of 1.5 just shown is cleared again and the value goes back to an empty decimal.
    if (Ordem().fieldByName(QStringLiteral("Funrural")).asInteger() == 1) {
        Label_AliquotaFunrural->clear();
        v_aliquota_funrural = platform::Decimal();
    }
}

// ---- the receiving rancher and property --------------------------------------------------------

void TF_OrdemCompraDetalhe::LigaRecebimento()
{
    // The receiving page's edits and buttons can be used only once the page is built, so their
    // handlers are connected from this callback and not together with the header's.
    PaginaPropriedadeRecebimento.whenBuilt([this] { MontaPaginaRecebimento(); });
}

// Gives the receiving rancher and property the same lookups as the header's pair, writing to the
// order's receiving fields instead.
void TF_OrdemCompraDetalhe::MontaPaginaRecebimento()
{
    btnPecuaristaReceb->setToolTip(QStringLiteral("Pesquisa Proprietários"));
    btnPropriedadeReceb->setToolTip(QStringLiteral("Pesquisa Propriedades Rurais"));
    btnPecuaristaReceb->onClick = [this](QObject *) {
        PesquisaCabecalho(edtPecuaristaReceb, SqlPesquisaEntidade(5, true), "CODIGO_ENTIDADE_RECEB");
    };
    btnPropriedadeReceb->onClick = [this](QObject *) {
        // The property list is filtered by the receiving rancher, so the lookup is stopped with a
        // message while the code is blank or "0" instead of opening with nothing to show.
        if (!CodigoInformado(Ordem().fieldByName(QStringLiteral("CODIGO_ENTIDADE_RECEB")).asString())) {
            ui::messageDlg(QStringLiteral("Informe o pecuarista!!"), ui::MsgType::Warning, ui::mbOK);
            platform::abortSilently();
        }
        PesquisaCabecalho(
            edtPropriedadeReceb, SqlPesquisaPropriedade(), "ID_PROPRIEDADE_RURAL_RECEB", [this](Query &q) {
                // Bound when the lookup runs, from the receiving rancher's code and not from the
                // order's own rancher.
                q.paramByName(QStringLiteral("CODIGO_ENTIDADE"))
                    .setValue(Ordem().fieldByName(QStringLiteral("CODIGO_ENTIDADE_RECEB")).asString().trimmed());
            });
    };
    edtPecuaristaReceb->onExit = [this](QObject *s) { edtPecuaristaRecebExit(s); };
    edtPropriedadeReceb->onExit = [this](QObject *s) { edtPropriedadeRecebExit(s); };
    // The button is copied into each key handler, because the loop's variables are gone when a key
    // is pressed. F3 is cleared and clicks the button without an enabled test.
    for (const auto &[edit, b] : {std::pair<DBEdit *, SpeedButton *>{edtPecuaristaReceb, btnPecuaristaReceb},
                                  std::pair<DBEdit *, SpeedButton *>{edtPropriedadeReceb, btnPropriedadeReceb}})
        AoPressionarTecla(edit, [b = b](int &key) {
            if (key == Qt::Key_F3) {
                key = 0;
                b->performClick();
            }
        });
}

// Makes the same checks as the order's own rancher, in the same order, but fills only the
// receiving id and name; Funrural, social security and the slaughter responsible are not touched.
void TF_OrdemCompraDetalhe::edtPecuaristaRecebExit(QObject *)
{
    Query &o = Ordem();
    if (!OrdemEmEdicao())
        o.edit();
    auto campo = [&o](const char *n) -> Field & { return o.fieldByName(QString::fromUtf8(n)); };
    const QString codigo = campo("CODIGO_ENTIDADE_RECEB").asString().trimmed();
    // A blank code and "0" both clear the name and the id, so no owner is left for the property
    // check to use.
    if (!CodigoInformado(codigo)) {
        campo("NOME_ENTIDADE_RECEB").setValue(QVariant());
        campo("ID_ENTIDADE_PROPRIETARIO_RECEB").setValue(QVariant());
        return;
    }
    AtivaEntidade(codigo.toInt());
    campo("ID_ENTIDADE_PROPRIETARIO_RECEB").setValue(m_entidade.id);
    if (!m_entidade.id.isNull() && EntidadeAtiva(m_entidade.id.toLongLong()) != 1) {
        ui::messageDlg(InativoPecuarista(), ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
    // The type test covers an unknown code as well. The code stays in the edit for correction and
    // only the name is cleared.
    if (m_entidade.id.isNull() || !EntidadeDoTipo(m_entidade.id, 5)) {
        ui::messageDlg(QStringLiteral("O Código selecionado não é um pecuarista válido! "), ui::MsgType::Information,
                       ui::mbOK);
        Foca(edtPecuaristaReceb);
        campo("NOME_ENTIDADE_RECEB").setValue(QVariant());
        return;
    }
    campo("NOME_ENTIDADE_RECEB").setValue(m_entidade.nome);
}

// Fills only the description of the receiving property; distances, state and the items' reference
// values follow the order's own property.
void TF_OrdemCompraDetalhe::edtPropriedadeRecebExit(QObject *)
{
    Query &o = Ordem();
    if (!OrdemEmEdicao())
        o.edit();
    auto campo = [&o](const char *n) -> Field & { return o.fieldByName(QString::fromUtf8(n)); };
    const QVariant id = campo("ID_PROPRIEDADE_RURAL_RECEB").value();
    if (id.isNull() || campo("ID_PROPRIEDADE_RURAL_RECEB").asId() == 0) {
        campo("DESC_PROPRIEDADE_RECEBIMENTO").setValue(QVariant());
        return;
    }
    // The property is checked against the receiving rancher, so that rancher's exit has to have
    // set the owner's id first.
    if (!AceitaPropriedade(campo("ID_ENTIDADE_PROPRIETARIO_RECEB").value(), id, edtPropriedadeReceb))
        return;
    campo("DESC_PROPRIEDADE_RECEBIMENTO")
        .setValue(BuscaValor(QStringLiteral("ZORVA_PEC.PROPRIEDADE_RURAL"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("ID_PROPRIEDADE_RURAL"), id));
}

// Common gate for both property edits. The property has to pass ValidaPropriedade for the given
// owner and must have no reason for a block. Each refusal gives the focus back to the edit passed
// in, and callers must then stop without copying data.
bool TF_OrdemCompraDetalhe::AceitaPropriedade(const QVariant &idProprietario, const QVariant &idPropriedade,
                                              QWidget *edit)
{
    // Without the list window nothing can be checked, so the property is refused; no message is
    // shown from here in that case.
    if (!Lista() || !Lista()->ValidaPropriedade(idProprietario, idPropriedade)) {
        Foca(edit);
        return false;
    }
    // An empty reason means the property is not blocked. Any other text is shown to the user and
    // refuses the property.
    const QString motivo = Lista()->MotivoBloqueio(idPropriedade);
    if (motivo.isEmpty())
        return true;
    ui::messageBox(QStringLiteral("Atenção! Propriedade Rural Bloqueada!\rMotivo: ") + motivo.trimmed(),
                   QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    Foca(edit);
    return false;
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlPesquisaEntidade", [] { return TF_OrdemCompraDetalhe::SqlPesquisaEntidade(1, false); }},
               {"SqlPesquisaEntidade ranchers", [] { return TF_OrdemCompraDetalhe::SqlPesquisaEntidade(1, true); }},
               {"SqlPesquisaPropriedade", &TF_OrdemCompraDetalhe::SqlPesquisaPropriedade},
               {"SqlPesquisaResponsavel", &TF_OrdemCompraDetalhe::SqlPesquisaResponsavel},
               {"SqlPesquisaMoeda", &TF_OrdemCompraDetalhe::SqlPesquisaMoeda},
               {"SqlPesquisaTransportadora", &TF_OrdemCompraDetalhe::SqlPesquisaTransportadora},
               {"SqlPesquisaComprador", &TF_OrdemCompraDetalhe::SqlPesquisaComprador},
               {"kAtivaEntidade", kAtivaEntidade}, {"kEntidadeDoTipo", kEntidadeDoTipo}, {"kTipo", kTipo},
               {"kPecuarista", kPecuarista}, {"kPropriedadeRural", kPropriedadeRural}, {"kDistancias", kDistancias},
               {"kAtualizaValorPauta", kAtualizaValorPauta}, {"kDBEdit7Exit", kDBEdit7Exit},
               {"kAtualizaAliquotaFunrural", kAtualizaAliquotaFunrural});
