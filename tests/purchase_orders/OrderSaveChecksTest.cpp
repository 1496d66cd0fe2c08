// The checks before an order row is saved: one refusal per rule with its message, the slaughter
// window's ends, the taxpayer registry through a fake e-document manager, the price table in
// force, and the carry-over of a changed rancher to the order's receptions, which a later
// refusal undoes.
#include "../registry_query/Fixtures.h"
#include "Ordens.h"
#include "U_EdicaoRegistro.h"
#include "core/Errors.h"
#include "db/Query.h"

using namespace purchase_test;
using platform::db::Query;

namespace {

// Fixture that just attaches the library once; each test creates its own company, order and list
// as locals, whose reverse destruction order cleans up.
class OrderSaveChecks : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The defaults describe a check that passed in silence. kind and tipo mean something just when a
// message was shown.
struct Resultado {
    bool recusado = false;
    QString texto;
    ui::ShownMessage::Kind kind = ui::ShownMessage::Dialog;
    ui::MsgType tipo = ui::MsgType::Information;
};

// Runs the checks on the list's row as it stands and tells what they said.
Resultado valida(Lista &l)
{
    // Old messages are cleared first, so what is read below comes from this run alone.
    l.ui.clear();
    Resultado r;
    try {
        l.w.ValidaGravacao();
    } catch (const platform::Abort &) {
        // Abort is how a check refuses, after showing its message. Any other exception is left to
        // fail the test.
        r.recusado = true;
    }
    // Filled in also when nothing was refused, so a check that passes with a message still shows
    // up in texto. With several messages the last one counts.
    if (!l.ui.messages.isEmpty()) {
        r.texto = l.ui.messages.last().text;
        r.kind = l.ui.messages.last().kind;
        r.tipo = l.ui.messages.last().type;
    }
    return r;
}

// Today moved by a number of days, negative for the past, in the format the messages use.
QString hoje(int dias)
{
    return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
}

// Runs a table of cases over one order. Edits to the row are cancelled after each case, but
// changes made by SQL remain until the end, so the order of the cases matters.
TEST_F(OrderSaveChecks, EachRuleRefusesWithItsMessage)
{
    Calendario c;
    Pecuarista outro;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    Lista l(c.linha);
    Query &o = *l.w.MainTable;
    auto campo = [&o](const char *n) -> platform::db::Field & { return o.fieldByName(QString::fromUtf8(n)); };
    const qint64 pec = c.pecuarista.idEntidade(), prop = c.pecuarista.idPropriedadeRural();
    // The window is read from the company's parameters, so the edge cases follow whatever limit it
    // has.
    const int dias = scalar(QStringLiteral("select dias_limite_abate from zorva_pec.parametros where codigo_empresa = %1")
                                .arg(c.empresa.codigo()))
                         .toInt();
    // Undoes what the cases leave in the database. Being declared after c and outro, it runs while
    // the rancher and the property still exist.
    auto cleanup = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva_pec.historico_bloqueio_propriedade where id_propriedade_rural = %1;"
                           "update zorva_ven.entidade set ativa = 1 where id_entidade = %2;"
                           "update zorva_pec.parametro_ordem_compra_gado set valida_cadast_ambiental_rural = 0, "
                           "informar_comprador_oc = 0 where codigo_empresa = %3")
                .arg(prop)
                .arg(pec)
                .arg(c.empresa.codigo()));
    });
    using K = ui::ShownMessage::Kind;
    using T = ui::MsgType;
    // prepara changes the open row or the database just before the check; the expected text also
    // says whether a refusal is expected, since an empty one means the order passes.
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        QString texto; // empty: passes
        K kind = K::Dialog;
        T tipo = T::Warning;
    };
    const QString inativo = QStringLiteral(
        "Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    // Some cases build on the one before: "block approved" approves the block just inserted, and
    // "car informed" needs the registry rule already turned on. The inactive rancher comes last
    // because it would make later cases fail.
    const QList<Caso> casos = {
        {"a valid order", [] {}, {}},
        {"no rancher", [&] { campo("Código Pecuarista").setValue(QVariant()); },
         QStringLiteral("ATENÇÃO! É necessário informar o Pecuarista!")},
        {"no property", [&] { campo("ID_PROPRIEDADE_RURAL").setValue(QVariant()); },
         QStringLiteral("ATENÇÃO! É necessário informar a Propriedade Rural!")},
        {"another rancher's property", [&] { campo("ID_PROPRIEDADE_RURAL").setValue(outro.idPropriedadeRural()); },
         QStringLiteral("ATENÇÃO! A proriedade rural informada não pertence a este produtor.")},
        {"blocked property",
         [&] {
             // Two history rows, 'D' a day ago and 'B' now: the newer one decides, and its motive
             // is quoted in the message.
             sql(QStringLiteral("insert into zorva_pec.historico_bloqueio_propriedade (id_historico_bloqueio_propriedade, "
                                "id_propriedade_rural, data, tipo, motivo) values "
                                "(nextval('zorva_pec.sq_historico_bloqueio_propriedade'), %1, now() - interval '1 day', "
                                "'D', null), (nextval('zorva_pec.sq_historico_bloqueio_propriedade'), %1, now(), 'B', "
                                "'Embargo')")
                     .arg(prop));
         },
         QStringLiteral("Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo"), K::Box},
        {"block approved",
         [&] {
             // Approving the block lets the order pass and also keeps it from stopping the cases
             // that follow.
             sql(QStringLiteral("update zorva_pec.historico_bloqueio_propriedade set situacao_aprovacao = 'A' "
                                "where id_propriedade_rural = %1")
                     .arg(prop));
         },
         {}},
        {"slaughter one day past the window",
         [&] { campo("Data Abate").setValue(QDateTime(QDate::currentDate().addDays(dias + 1), QTime(0, 0))); },
         QStringLiteral("A Data do Abate deve estar entre: %1 A %2").arg(hoje(-dias), hoje(dias))},
        {"slaughter on the last day",
         [&] { campo("Data Abate").setValue(QDateTime(QDate::currentDate().addDays(dias), QTime(0, 0))); }, {}},
        {"slaughter on the first day",
         [&] { campo("Data Abate").setValue(QDateTime(QDate::currentDate().addDays(-dias), QTime(0, 0))); }, {}},
        {"no environmental registry",
         [&] {
             sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set valida_cadast_ambiental_rural = 1 "
                                "where codigo_empresa = %1")
                     .arg(c.empresa.codigo()));
             // The parameters were read when the list opened, so the dataset is reopened to see
             // the new value.
             l.w.Q_Parametro_Compra->close();
             l.w.Q_Parametro_Compra->open();
             // Overrides the number that the loop puts in the row before calling prepara.
             campo("NUMERO_CAR").setValue(QVariant());
         },
         QStringLiteral("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o "
                        "Cadastro Ambiental.")},
        {"car informed", [&] { campo("NUMERO_CAR").setValue(QStringLiteral("MS-5000-ABC")); }, {}},
        {"slaughter for a third party without its warehouse", [&] { campo("TIPO_ABATE").setValue(QStringLiteral("T")); },
         QStringLiteral("É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o Pecuarista %1 - "
                        "Pecuarista de Teste")
             .arg(pec)},
        {"receiving property equal to the order's",
         [&] { campo("ID_PROPRIEDADE_RURAL_RECEB").setValue(prop); },
         QStringLiteral("Atenção! A Propriedade Rural do Recebimento não pode ser igual a da Negociação. Por favor "
                        "verifique!"),
         K::Dialog, T::Error},
        {"inactive rancher",
         [&] { sql(QStringLiteral("update zorva_ven.entidade set ativa = 0 where id_entidade = %1").arg(pec)); },
         inativo, K::Dialog, T::Error},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        ASSERT_TRUE(o.locate(QStringLiteral("Número Ordem Compra"), id));
        o.edit();
        // Filled in for every case, because the registry rule stays on once its case has run and
        // would otherwise refuse the later ones.
        campo("NUMERO_CAR").setValue(QStringLiteral("MS-5000-ABC"));
        k.prepara();
        const Resultado r = valida(l);
        // Cancelled before the checks, so the next case starts from the stored order whatever this
        // one found.
        o.cancel();
        EXPECT_EQ(r.recusado, !k.texto.isEmpty());
        EXPECT_EQ(r.texto.toStdString(), k.texto.toStdString());
        if (r.recusado) {
            EXPECT_EQ(r.kind, k.kind);
            // The message type is compared for dialogs alone; for a box just the kind and the text
            // are.
            if (k.kind == K::Dialog) {
                EXPECT_EQ(r.tipo, k.tipo);
            }
        }
    }
}

// Counts the requests that reach a fake server: one per case for a legal person, and none for a
// natural person.
TEST_F(OrderSaveChecks, TaxpayerRegistryIsAskedForLegalPersonsOnly)
{
    Calendario c;
    PecuaristaDados dj;
    dj.tipoEntidade = QStringLiteral("J");
    dj.cpfCnpj = QStringLiteral("11222333000181");
    Pecuarista juridica(dj);
    FakeHttpServer gerenciador;
    // The e-document manager of the session's company answers for every company.
    const QString sessao = TestDatabase::instance().scalar(QStringLiteral("select zorva.pkg_zorva__get_empresa()"), true);
    // Points the manager's address at the fake server on the local machine and empties the
    // registry cache.
    sql(QStringLiteral("delete from zorva.cache_cadastro;"
                       "delete from zorva_nfe.parametros where codigo_empresa = %1;"
                       "insert into zorva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, "
                       "  edoc_usuario, edoc_senha) values (%1, '127.0.0.1', '%2', 'Grupo', 'usuario', 'segredo')")
            .arg(sessao)
            .arg(gerenciador.port()));
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva.cache_cadastro; delete from zorva_nfe.parametros where codigo_empresa = %1")
                .arg(sessao));
    });
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    Lista l(c.linha);
    Query &o = *l.w.MainTable;
    struct Caso {
        const char *nome;
        int status;
        QByteArray corpo;
        QString texto;
    };
    // One case per outcome: active, found but not active, and a server error. The last is refused
    // as well, so an answer that cannot be obtained does not let the order through.
    const QList<Caso> casos = {
        {"active", 200, registry_test::resposta(QStringLiteral("111"), {registry_test::Registro(QStringLiteral("1"))}),
         {}},
        {"not active", 200,
         registry_test::resposta(QStringLiteral("111"),
                                 {registry_test::Registro(QStringLiteral("1"), QStringLiteral("0"))}),
         QStringLiteral("ATENÇÃO! O CNPJ do Pecuarista não está ativo. Por favor, verifique e tente novamente.")},
        {"not verifiable", 500, QByteArray("erro"),
         QStringLiteral("ATENÇÃO! Não foi possível verificar o status do CNPJ. Algum problema de conexão ocorreu. Por "
                        "favor, tente novamente mais tarde.")},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // Without this an answer cached by the case before could be used, and the new reply would
        // not be asked for.
        sql(QStringLiteral("delete from zorva.cache_cadastro"));
        gerenciador.reply(k.status, k.corpo);
        ASSERT_TRUE(o.locate(QStringLiteral("Número Ordem Compra"), id));
        o.edit();
        // Puts the legal person in the order, so the check faces a changed rancher.
        preencheCabecalho(o, juridica);
        const Resultado r = valida(l);
        o.cancel();
        EXPECT_EQ(r.texto.toStdString(), k.texto.toStdString());
        EXPECT_EQ(r.recusado, !k.texto.isEmpty());
    }
    // Three cases, three requests: none was answered from the cache, and the server error was not
    // retried.
    EXPECT_EQ(gerenciador.requests.size(), casos.size());
    // a natural person's new property is never asked about
    Pecuarista fisica;
    ASSERT_TRUE(o.locate(QStringLiteral("Número Ordem Compra"), id));
    o.edit();
    preencheCabecalho(o, fisica);
    EXPECT_FALSE(valida(l).recusado);
    o.cancel();
    // Still three, so accepting the natural person took no request.
    EXPECT_EQ(gerenciador.requests.size(), casos.size());
}

// Checks three situations in turn: a new order without a table, an existing order without one, and
// a new order with one in force.
TEST_F(OrderSaveChecks, PriceTableInForceIsNeededOnlyForANewOrder)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    // Set before the list is opened, so the list reads the rule already turned on.
    sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set validar_cota_oc = 2 where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
    Lista l(c.linha);
    Query &o = *l.w.MainTable;
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva_pec.preco_originacao where codigo_empresa = %1").arg(c.empresa.codigo()));
    });
    o.append();
    preencheCabecalho(o, c.pecuarista);
    Resultado r = valida(l);
    o.cancel();
    EXPECT_TRUE(r.recusado);
    // The date in the message is today, the day the new order is made.
    EXPECT_EQ(r.texto, QStringLiteral("Atenção! Não existe tabela de Preço vigente na data %1. Por favor verifique!")
                           .arg(hoje(0)));
    EXPECT_EQ(r.tipo, ui::MsgType::Error);

    ASSERT_TRUE(o.locate(QStringLiteral("Número Ordem Compra"), id));
    o.edit();
    EXPECT_FALSE(valida(l).recusado) << "an edit passes without a table";
    o.cancel();

    // Derived from the company code to keep companies apart: code 12 gives 12001.
    const qint64 tabela = c.empresa.codigo() * 1000 + 1;
    // Valid from three days ago to three days ahead, so today is well inside. The same key serves
    // for the table and its single item.
    sql(QStringLiteral("insert into zorva_pec.preco_originacao (id_preco_originacao, codigo_empresa, descricao, "
                       "vigencia_inicial, vigencia_final) values (%1, %2, 'Tabela', current_date - 3, current_date + 3);"
                       "insert into zorva_pec.preco_originacao_item (id_preco_originacao_item, id_preco_originacao, "
                       "id_especie_gado, valor_base) values (%1, %1, 1, 300)")
            .arg(tabela)
            .arg(c.empresa.codigo()));
    o.append();
    preencheCabecalho(o, c.pecuarista);
    r = valida(l);
    EXPECT_FALSE(r.recusado) << r.texto.toStdString();
    // The check does more than accept: it writes the table it found into the order. This is read
    // before cancel(), which would throw the value away.
    EXPECT_EQ(o.fieldByName(QStringLiteral("ID_PRECO_ORIGINACAO")).asLargeInt(), tabela);
    o.cancel();
}

// A reception and a producer invoice of the order on its rancher and property.
struct Recebimento {
    qint64 id = 0, nota = 0, ordem;
    // Inserts the reception on the rancher and property given, which need not be the ones the
    // order has later.
    Recebimento(qint64 ordem_, const Pecuarista &p) : ordem(ordem_)
    {
        id = scalar(QStringLiteral("select nextval('zorva_pec.sq_recebimento_gado')")).toLongLong();
        sql(QStringLiteral("insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, "
                           "id_propriedade_rural, id_entidade_proprietario) values (%1, %2, %3, %4)")
                .arg(id)
                .arg(ordem)
                .arg(p.idPropriedadeRural())
                .arg(p.idEntidade()));
    }
    ~Recebimento() { sql(QStringLiteral("delete from zorva_pec.recebimento_gado where id_recebimento_gado = %1").arg(id)); }
    // Returns "owner/property" as stored now, in one text, so a change to either one shows.
    QString dono() const
    {
        return scalar(QStringLiteral("select id_entidade_proprietario || '/' || id_propriedade_rural "
                                     "from zorva_pec.recebimento_gado where id_recebimento_gado = %1")
                          .arg(id));
    }
};

// Tries the same change of rancher three times: declined, accepted but refused by a later rule,
// and accepted and saved. The first two must leave the database as it was for the next to start
// from the same state.
TEST_F(OrderSaveChecks, ChangedRancherIsCarriedToTheReceptionsOnlyWhenTheOrderIsSaved)
{
    Calendario c;
    Pecuarista novo;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    // Declared after c, so the reception is deleted before the order it refers to.
    Recebimento rec(id, c.pecuarista);
    const QString antes = rec.dono();
    const QString depois = QStringLiteral("%1/%2").arg(novo.idEntidade()).arg(novo.idPropriedadeRural());
    Lista l(c.linha);
    Query &o = *l.w.MainTable;
    // Saves the order with the new rancher as the detail does; true when refused.
    auto salva = [&](qint64 ordem, const std::function<void()> &muda, int resposta) {
        // Takes the order, an extra change and the answer to the question. The answer is queued
        // before saving, because the question is asked during the save.
        l.ui.clear();
        l.ui.answer(resposta);
        EXPECT_TRUE(o.locate(QStringLiteral("Número Ordem Compra"), ordem));
        try {
            // Edit and save run as one unit, so what a check wrote to the receptions is undone
            // together with the order. The last argument gives the helper the way to drop the open
            // edit.
            AplicaEmTransacao(
                o,
                [&] {
                    o.edit();
                    preencheCabecalho(o, novo);
                    // Runs after the header is filled in, so the extra change is the one that
                    // stands.
                    muda();
                    o.post();
                },
                {}, false, [&] { o.cancel(); });
        } catch (const platform::Abort &) {
            return true;
        }
        return false;
    };
    const QString pergunta = QStringLiteral("Será necessário atualizar o Pecuarista e/ou Propriedade em todos os "
                                            "Recebimentos e Notas Fiscais desta Ordem de Compra. Deseja continuar?");
    // Answering No refuses the whole save, not just the update of the receptions.
    EXPECT_TRUE(salva(id, [] {}, ui::mrNo));
    EXPECT_EQ(l.ui.lastMessage(), pergunta);
    EXPECT_EQ(rec.dono(), antes);

    // Yes accepts the carry-over, then a slaughter 400 days ahead falls outside the window and
    // refuses the order.
    EXPECT_TRUE(salva(id, [&] {
        o.fieldByName(QStringLiteral("Data Abate")).setValue(QDateTime(QDate::currentDate().addDays(400), QTime()));
    }, ui::mrYes));
    EXPECT_TRUE(l.ui.lastMessage().startsWith(QStringLiteral("A Data do Abate deve estar entre")));
    EXPECT_EQ(rec.dono(), antes) << "a later refusal leaves the receptions as they were";
    // The order itself is also still on the old rancher, so both sides went back together.
    EXPECT_EQ(scalar(QStringLiteral("select id_entidade_proprietario from zorva_pec.ordem_compra_gado "
                                    "where id_ordem_compra_gado = %1")
                         .arg(id)),
              QString::number(c.pecuarista.idEntidade()));

    EXPECT_FALSE(salva(id, [] {}, ui::mrYes));
    // With the answer Yes and no other refusal, reception and order both end on the new rancher
    // and stay in agreement.
    EXPECT_EQ(rec.dono(), depois);
    EXPECT_EQ(scalar(QStringLiteral("select id_entidade_proprietario from zorva_pec.ordem_compra_gado "
                                    "where id_ordem_compra_gado = %1")
                         .arg(id)),
              QString::number(novo.idEntidade()));
}

// The same change of rancher as in the test above, but a settlement on the order switches off both
// the question and the carry-over.
TEST_F(OrderSaveChecks, OrderWithASettlementKeepsItsReceptionsOnTheOldRancher)
{
    Calendario c;
    Pecuarista novo;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    Acerto acerto(*c.ordens.back());
    Recebimento rec(id, c.pecuarista);
    const QString antes = rec.dono();
    Lista l(c.linha);
    Query &o = *l.w.MainTable;
    ASSERT_TRUE(o.locate(QStringLiteral("Número Ordem Compra"), id));
    // No answer is queued and no Abort is caught, so a refusal would fail the test.
    AplicaEmTransacao(
        o,
        [&] {
            o.edit();
            preencheCabecalho(o, novo);
            o.post();
        },
        {}, false, [&] { o.cancel(); });
    // No message at all: the question about the receptions was not asked.
    EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
    EXPECT_EQ(rec.dono(), antes);
}

} // namespace
