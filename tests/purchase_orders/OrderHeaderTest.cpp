// The order detail's header as the buyer fills it: the exit rules of the adviser, rancher,
// property, slaughter responsible, buyer, currency and carrier, and the freight-type rule.
#include "Ordens.h"
#include "U_OrdemCompraDetalhe.h"
#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "core/Errors.h"

#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLabel>

using namespace purchase_test;
using platform::db::Query;

namespace {

// Checks the order detail's field rules by calling the form's exit handlers on the row being
// edited. Most tests create an order, find it in the list and click the change button, which opens
// the detail as a modal window; the checks run in the handler registered for that window, as it
// exists only during the click. sai() types a value, runs one handler and reports whether it
// aborted and what it said. The handlers end by cancelling the edit, so the typed values are not
// saved.
class OrderHeader : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The cast is unchecked: use it only in a handler for the window that the list's change button
// opens.
TF_OrdemCompraDetalhe &detalhe(QDialog &d)
{
    return static_cast<TF_OrdemCompraDetalhe &>(d);
}

// An adviser entity (type 6) of its own.
struct Assessor {
    qint64 id = 0;
    explicit Assessor(const QString &nome, int ativa = 1)
    {
        // Drawn from the sequence, so it meets no existing entity. The same number serves as id
        // and code, which lets a test type `id` as the adviser's code.
        id = scalar(QStringLiteral("select nextval('zorva_ven.sq_entidade')")).toLongLong();
        // The entity alone is not an adviser; the second insert, relating it to type 6, makes it
        // one.
        sql(QStringLiteral("insert into zorva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, ativa) "
                           "values (%1, %1, '%2', 'F', %3);"
                           "insert into zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, "
                           "id_tipo_entidade) values (nextval('zorva_ven.sq_relacionamento_entidade'), %1, 6)")
                .arg(id)
                .arg(nome)
                .arg(ativa));
    }
    ~Assessor()
    {
        // Orders let go of the adviser first, then the relation goes, then the entity that both
        // refer to.
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_entidade_acessor = null where id_entidade_acessor = %1;"
                           "delete from zorva_ven.relacionamento_entidade where id_entidade = %1;"
                           "delete from zorva_ven.entidade where id_entidade = %1")
                .arg(id));
    }
};

// What one exit did. With no message, `texto` is empty and `tipo` keeps its default, so the type
// means something only beside a text.
struct Saida {
    bool abortou = false;
    QString texto;
    ui::MsgType tipo = ui::MsgType::Information;
};

// Types `valor` into the row's field and leaves the edit.
Saida sai(TF_OrdemCompraDetalhe &w, const char *campo, const QVariant &valor, void (TF_OrdemCompraDetalhe::*saida)(QObject *),
          ui::ScriptedUi &u)
{
    // Messages of earlier exits are dropped, so whatever is found below came from this one.
    u.clear();
    Query &o = *w.Lista()->MainTable;
    // Several exits run on the same row one after another; only the first finds it in browse state
    // and has to start the edit.
    if (o.state() == platform::db::DatasetState::Browse)
        o.edit();
    // The field names carry accents, so they are read as UTF-8.
    o.fieldByName(QString::fromUtf8(campo)).setValue(valor);
    Saida s;
    try {
        (w.*saida)(nullptr);
    } catch (const platform::Abort &) {
        // An abort is an expected outcome and is recorded; any other exception goes on to the
        // test.
        s.abortou = true;
    }
    if (!u.messages.isEmpty()) {
        // If the exit shows more than one message, only the last is kept.
        s.texto = u.messages.last().text;
        s.tipo = u.messages.last().type;
    }
    return s;
}

TEST_F(OrderHeader, AdviserAndRancherExitRules)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    Assessor valido(QStringLiteral("Assessor Valido")), inativo(QStringLiteral("Assessor Inativo"), 0);
    PecuaristaDados dj;
    dj.tipoEntidade = QStringLiteral("J");
    dj.nome = QStringLiteral("Agropecuaria Juridica");
    Pecuarista juridica(dj);
    // The two values behind the checks further down: the highlighted Funrural should give 1 in the
    // order, and the contribution "S" should show as "Segurado Especial".
    sql(QStringLiteral("update zorva_pec.pecuarista set destaca_funrural = 1, previdencia_contribuicao = 'S' "
                       "where id_entidade = %1")
            .arg(juridica.idEntidade()));
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    // Only registers the checks. They run inside the click at the end of the test, while the
    // locals captured by reference are still alive.
    l.ui.onModal([&](QDialog &d) {
        auto &w = detalhe(d);
        Query &o = *w.Lista()->MainTable;
        auto campo = [&o](const char *n) { return o.fieldByName(QString::fromUtf8(n)).asString(); };
        using T = ui::MsgType;
        const QString naoAssessor = QStringLiteral("O Código selecionado não é um assessor valido! ");
        // One typed code with its expected outcome; the last two members are the code and name the
        // row should hold after the exit.
        struct Caso {
            const char *nome;
            QVariant codigo;
            bool abortou;
            QString texto;
            T tipo;
            QString codigoDepois, nomeDepois;
        };
        // The outcomes differ in what stays in the row. An unknown code is wiped, a zero stays
        // without a message, and an inactive adviser keeps the code but gets no name and aborts.
        const QList<Caso> assessores = {
            {"empty", QVariant(), false, {}, T::Information, {}, {}},
            {"zero", 0, false, {}, T::Information, QStringLiteral("0"), {}},
            {"unknown", 987654, false, naoAssessor, T::Information, {}, {}},
            {"inactive", inativo.id, true,
             QStringLiteral("Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o Cadastro de "
                            "Entidades! "),
             T::Error, QString::number(inativo.id), {}},
            {"a rancher is no adviser", c.pecuarista.idEntidade(), false, naoAssessor, T::Information, {}, {}},
            {"valid", valido.id, false, {}, T::Information, QString::number(valido.id), QStringLiteral("Assessor Valido")},
        };
        for (const Caso &k : assessores) {
            SCOPED_TRACE(k.nome);
            // Emptied before each case, so a name left by an earlier one cannot pass for a result.
            o.fieldByName(QStringLiteral("Assessor Pecuário")).setValue(QVariant());
            const Saida s = sai(w, "Código Assessor", k.codigo, &TF_OrdemCompraDetalhe::DBEdit_CodigoAssessorExit, l.ui);
            EXPECT_EQ(s.abortou, k.abortou);
            EXPECT_EQ(s.texto.toStdString(), k.texto.toStdString());
            // Cases without a message have no type to compare.
            if (!k.texto.isEmpty()) {
                EXPECT_EQ(s.tipo, k.tipo);
            }
            EXPECT_EQ(campo("Código Assessor").toStdString(), k.codigoDepois.toStdString());
            EXPECT_EQ(campo("Assessor Pecuário").toStdString(), k.nomeDepois.toStdString());
        }

        // an unknown rancher keeps its code and loses the name
        Saida s = sai(w, "Código Pecuarista", 987654, &TF_OrdemCompraDetalhe::DBEdit_CodigoPecuaristaExit, l.ui);
        EXPECT_EQ(s.texto, QStringLiteral("O Código selecionado não é um pecuarista válido! "));
        // Unlike an unknown adviser code, which is cleared, the rancher's code stays in the field.
        EXPECT_EQ(campo("Código Pecuarista"), QStringLiteral("987654"));
        EXPECT_TRUE(campo("Pecuarista").isEmpty());
        // a legal person with Funrural highlighted, on a changed rancher: Funrural 1, class and name follow
        s = sai(w, "Código Pecuarista", juridica.idEntidade(), &TF_OrdemCompraDetalhe::DBEdit_CodigoPecuaristaExit, l.ui);
        EXPECT_TRUE(s.texto.isEmpty()) << s.texto.toStdString();
        EXPECT_EQ(campo("Pecuarista"), QStringLiteral("Agropecuaria Juridica"));
        EXPECT_EQ(campo("PREVIDENCIA"), QStringLiteral("Segurado Especial"));
        EXPECT_EQ(campo("Funrural"), QStringLiteral("1"));
        // The owner follows the rancher typed, here the rancher itself.
        EXPECT_EQ(campo("ID_ENTIDADE_PROPRIETARIO"), QString::number(juridica.idEntidade()));
        // Asks whether the box would show together with its window, so the answer does not depend
        // on the window being on screen.
        EXPECT_TRUE(w.CB_Funrural->isVisibleTo(&w));
        // the order's own rancher without the highlight: Funrural 0, the box hidden
        s = sai(w, "Código Pecuarista", c.pecuarista.idEntidade(), &TF_OrdemCompraDetalhe::DBEdit_CodigoPecuaristaExit,
                l.ui);
        EXPECT_EQ(campo("Funrural"), QStringLiteral("0"));
        EXPECT_FALSE(w.CB_Funrural->isVisibleTo(&w));
        // a slaughter for a third party needs the rancher's warehouse; with none the responsible is not set
        o.fieldByName(QStringLiteral("TIPO_ABATE")).setValue(QStringLiteral("T"));
        s = sai(w, "Código Pecuarista", c.pecuarista.idEntidade(), &TF_OrdemCompraDetalhe::DBEdit_CodigoPecuaristaExit,
                l.ui);
        EXPECT_TRUE(s.abortou);
        EXPECT_TRUE(s.texto.startsWith(QStringLiteral("É Necessário Cadastrar um Almoxarifado")));
        // A missing warehouse is a warning, an inactive rancher below is an error; the type tells
        // the two aborts apart.
        EXPECT_EQ(s.tipo, T::Warning);
        // inactive rancher
        sql(QStringLiteral("update zorva_ven.entidade set ativa = 0 where id_entidade = %1").arg(juridica.idEntidade()));
        // Back to the other slaughter type, so that the warehouse rule cannot abort first and hide
        // the one for inactive ranchers.
        o.fieldByName(QStringLiteral("TIPO_ABATE")).setValue(QStringLiteral("P"));
        s = sai(w, "Código Pecuarista", juridica.idEntidade(), &TF_OrdemCompraDetalhe::DBEdit_CodigoPecuaristaExit, l.ui);
        EXPECT_TRUE(s.abortou);
        EXPECT_EQ(s.tipo, T::Error);
        // Throws away the typed values before the window closes.
        o.cancel();
        return ui::mrCancel;
    });
    // The window opens here and the handler above runs before this call returns.
    l.w.B_Altera->performClick();
}

TEST_F(OrderHeader, PropertyResponsibleBuyerCurrencyAndCarrier)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    // A second rancher, needed for a property that does not belong to the order's own.
    Pecuarista outro;
    const qint64 prop = c.pecuarista.idPropriedadeRural();
    // a second property of the order's rancher, in SP through its postal code
    const qint64 segunda = scalar(QStringLiteral("select nextval('zorva_pec.sq_propriedade_rural')")).toLongLong();
    // a city of SP with one postal code of its own
    const qint64 cidade = 990000000 + segunda;
    // Both keys come from the property's id: with id 57 the city is 990000057 and the postal code
    // "S57".
    const QString cepSp = QStringLiteral("S%1").arg(segunda);
    // Inserted from the outside in: the postal code names the city, and the property names the
    // postal code. The form has to follow that chain to find the state.
    sql(QStringLiteral("insert into zorva_fin.cidade (id_cidade, descricao, uf) values (%1, 'Cidade Paulista', 'SP');"
                       "insert into zorva_fin.cep (cep, codigo_cidade) values ('%2', %1);"
                       "insert into zorva_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, cep, "
                       "distancia_asfalto, distancia_terra) values (%3, %4, 'Fazenda Paulista', '%2', 100, 20)")
            .arg(cidade)
            .arg(cepSp)
            .arg(segunda)
            .arg(c.pecuarista.idEntidade()));
    // The order gets its first property back before the second is deleted, and dependent rows go
    // before those they point to. The guard is declared before the list, so it runs once the list
    // is gone.
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_propriedade_rural = %1 where id_ordem_compra_gado = %2;"
                           "delete from zorva_pec.historico_bloqueio_propriedade where id_propriedade_rural = %3;"
                           "delete from zorva_pec.propriedade_rural where id_propriedade_rural = %3;"
                           "delete from zorva_fin.cep where codigo_cidade = %4;"
                           "delete from zorva_fin.cidade where id_cidade = %4")
                .arg(prop)
                .arg(id)
                .arg(segunda)
                .arg(cidade));
    });
    // Joins the values of all items, so one comparison covers the whole order: two items at 7
    // would read "7.00,7.00".
    auto pauta = [&] {
        return scalar(QStringLiteral("select string_agg(valor_pauta::text, ',') from zorva_pec.item_ordem_compra_gado "
                                     "where id_ordem_compra_gado = %1")
                          .arg(id));
    };
    // The 7 is a marker that no price list supplies, so the checks can tell a value left alone
    // from one that was recalculated.
    sql(QStringLiteral("update zorva_pec.item_ordem_compra_gado set valor_pauta = 7 where id_ordem_compra_gado = %1;"
                       "insert into zorva_pec.pauta_compra_gado (id_pauta_compra_gado, uf, especie_pauta, valor) "
                       "values (%2, 'SP', 1, 321.50)")
            .arg(id)
            .arg(segunda));
    auto limpaPauta = qScopeGuard(
        [&] { sql(QStringLiteral("delete from zorva_pec.pauta_compra_gado where id_pauta_compra_gado = %1").arg(segunda)); });
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    l.ui.onModal([&](QDialog &d) {
        auto &w = detalhe(d);
        Query &o = *w.Lista()->MainTable;
        auto campo = [&o](const char *n) { return o.fieldByName(QString::fromUtf8(n)).asString(); };
        auto propriedade = [&](const QVariant &v) {
            // Does what entering the edit would: it notes the property the row has before the new
            // one is typed. In spite of its name, the member receives a property id, not a state.
            w.GuardaEntradaUF = campo("ID_PROPRIEDADE_RURAL");
            Saida s = sai(w, "ID_PROPRIEDADE_RURAL", v, &TF_OrdemCompraDetalhe::DBEdit_PropriedadeExit, l.ui);
            return s;
        };
        // unchanged: the price list values stay
        w.GuardaSaidaUF = QString::number(prop);
        Saida s = propriedade(prop);
        EXPECT_TRUE(s.texto.isEmpty()) << s.texto.toStdString();
        // Still the planted marker, so leaving the field unchanged did not recalculate.
        EXPECT_EQ(pauta(), QStringLiteral("7.00"));
        // another rancher's property
        s = propriedade(outro.idPropriedadeRural());
        EXPECT_EQ(s.texto, QStringLiteral("ATENÇÃO! A proriedade rural informada não pertence a este produtor."));
        // changed to the SP property: name, distances and the SP price list
        s = propriedade(segunda);
        EXPECT_TRUE(s.texto.isEmpty()) << s.texto.toStdString();
        EXPECT_EQ(campo("Propriedade Rural"), QStringLiteral("Fazenda Paulista"));
        EXPECT_EQ(campo("UF"), QStringLiteral("SP"));
        EXPECT_EQ(campo("Cidade"), QStringLiteral("Cidade Paulista"));
        // The marker has given way to the SP price, which proves that the change of property
        // triggered the recalculation.
        EXPECT_EQ(pauta(), QStringLiteral("321.50"));
        // a state without a price list gives 0
        o.fieldByName(QStringLiteral("UF")).setValue(QStringLiteral("XX"));
        // The state was put straight into the row without an exit, so the recalculation is called
        // by hand.
        w.AtualizaValorPauta();
        // The former 321.50 must not linger when the new state has no price.
        EXPECT_EQ(pauta(), QStringLiteral("0.00"));
        // blocked, and the approved block typed by id
        sql(QStringLiteral("insert into zorva_pec.historico_bloqueio_propriedade (id_historico_bloqueio_propriedade, "
                           "id_propriedade_rural, tipo, motivo) values "
                           "(nextval('zorva_pec.sq_historico_bloqueio_propriedade'), %1, 'B', 'Embargo')")
                .arg(segunda));
        // The row already holds this property, so the block has to be checked even when nothing
        // changed.
        s = propriedade(segunda);
        // Text and reason are separated by a lone carriage return, compared literally.
        EXPECT_EQ(s.texto, QStringLiteral("Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo"));
        EXPECT_EQ(l.ui.messages.last().caption, QStringLiteral("Atenção"));
        sql(QStringLiteral("update zorva_pec.historico_bloqueio_propriedade set situacao_aprovacao = 'A' "
                           "where id_propriedade_rural = %1")
                .arg(segunda));
        // The same block, now with its approval set to "A", no longer raises the message.
        EXPECT_TRUE(propriedade(segunda).texto.isEmpty());

        // slaughter by others fills the responsible with the rancher; back clears it
        o.fieldByName(QStringLiteral("TIPO_ABATE")).setValue(QStringLiteral("T"));
        w.AtualizaResponsavelAbate();
        EXPECT_EQ(campo("RESPONSAVEL_ABATE"), QStringLiteral("Pecuarista de Teste"));
        o.fieldByName(QStringLiteral("TIPO_ABATE")).setValue(QStringLiteral("P"));
        w.AtualizaResponsavelAbate();
        EXPECT_TRUE(campo("RESPONSAVEL_ABATE").isEmpty());
        o.fieldByName(QStringLiteral("TIPO_ABATE")).setValue(QStringLiteral("T"));
        // The code is put into the edit as well as into the row, as it would be after real typing.
        w.DBEdit_CodigoResponsavel->setText(QStringLiteral("987654"));
        s = sai(w, "CODIGO_RESPONSAVEL_ABATE", 987654, &TF_OrdemCompraDetalhe::DBEdit_CodigoResponsavelExit, l.ui);
        EXPECT_TRUE(s.abortou);
        EXPECT_EQ(s.texto, QStringLiteral("Responsável não encontrado, ou não cadastrado"));

        // buyer
        s = sai(w, "Código Funcionário", 987654, &TF_OrdemCompraDetalhe::DBEdit7Exit, l.ui);
        EXPECT_EQ(s.texto, QStringLiteral("O Código selecionado não é um Funcionário Comprador válido! "));
        // An unknown buyer's code is cleared, like an unknown adviser's.
        EXPECT_TRUE(campo("Código Funcionário").isEmpty());
        // currency: only the configured ones have a description
        sql(QStringLiteral("update zorva.config_zorva set moeda_nacional = 1, moeda_estrangeira1 = 2, "
                           "moeda_estrangeira2 = null"));
        // 2 was just configured as the first foreign currency. 3 matches none of the three
        // settings, so below its description ends up empty.
        sai(w, "Código Moeda", 2, &TF_OrdemCompraDetalhe::DBEdit_MoedaExit, l.ui);
        EXPECT_EQ(campo("Descrição Moeda"), QStringLiteral("Dólar"));
        sai(w, "Código Moeda", 3, &TF_OrdemCompraDetalhe::DBEdit_MoedaExit, l.ui);
        EXPECT_TRUE(campo("Descrição Moeda").isEmpty());
        // the producer's freight clears the carrier and locks its lookup
        const QString transportadora = scalar(QStringLiteral("select min(sequencial_transportadora) from zorva_ven.transportadora"));
        // min() gives nothing when the database has no carrier; the carrier is then not filled in,
        // and the checks below find the fields empty from the start.
        if (!transportadora.isEmpty()) {
            sai(w, "Código Transportadora", transportadora, &TF_OrdemCompraDetalhe::DBEdit_TransportadoraExit, l.ui);
            EXPECT_FALSE(campo("Razão Social Transportadora").isEmpty());
        }
        o.fieldByName(QStringLiteral("Tipo Frete")).setValue(QStringLiteral("P"));
        // The freight type was set in the row directly, so the rule is called here by hand.
        w.RegraTipoFrete();
        EXPECT_TRUE(campo("Código Transportadora").isEmpty());
        EXPECT_TRUE(campo("Razão Social Transportadora").isEmpty());
        EXPECT_FALSE(w.btnTransportadora->isEnabled());
        o.cancel();
        return ui::mrCancel;
    });
    l.w.B_Altera->performClick();
}

TEST_F(OrderHeader, CardFileStaysInTheUsersOwnFolder)
{
    // Both sides of the comparison are normalised, so that a ".." left in the path cannot make two
    // different folders look alike.
    const QString pasta = QDir::cleanPath(TF_OrdemCompraDetalhe::PastaCartaoAssinatura());
    // Climbing paths, a Windows path, an absolute path, an empty name and bare parent references:
    // each must still lead to a named file directly in the user's folder.
    for (const QString &nome : {QStringLiteral("../../x.pdf"), QStringLiteral("C:\\a\\b.pdf"), QStringLiteral("/etc/passwd"),
                                QString(), QStringLiteral(".."), QStringLiteral("C:..")}) {
        const QString caminho = QDir::cleanPath(TF_OrdemCompraDetalhe::CaminhoCartaoAssinatura(nome));
        EXPECT_EQ(QFileInfo(caminho).absolutePath(), pasta) << nome.toStdString();
        EXPECT_FALSE(QFileInfo(caminho).fileName().isEmpty()) << nome.toStdString();
    }
    // Backslashes count as separators whatever the platform, so only the last part of a Windows
    // path remains.
    EXPECT_EQ(QFileInfo(TF_OrdemCompraDetalhe::CaminhoCartaoAssinatura(QStringLiteral("C:\\a\\b.pdf"))).fileName(),
              QStringLiteral("b.pdf"));
}

TEST_F(OrderHeader, OriginAndSignatureCardPanel)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    const qint64 pec = c.pecuarista.idEntidade();
    // Derived from the order's id so that the two differ from each other: order 12 gives 121 and
    // 122, with the codes "C121" and "L122".
    const qint64 exige = id * 10 + 1, livre = id * 10 + 2;
    // The two origins differ in the last flag, which decides whether the signature card is asked
    // for. The first is also marked as traced, which the row must pick up.
    sql(QStringLiteral("insert into zorva_pec.destino_abate (id_destino_abate, sigla, descricao, tipo_destino, ativo, "
                       "rastreado, exige_conferencia_assinatura) values (%1, 'C%1', 'Com conferência', 'P', 1, 1, 1), "
                       "(%2, 'L%2', 'Sem conferência', 'P', 1, 0, 0)")
            .arg(exige)
            .arg(livre));
    // The order's reference to the origin is cleared before the origins are deleted. The cards
    // hang on the rancher, so they are removed by the rancher's id.
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_destino_abate = null where id_ordem_compra_gado = %1;"
                           "delete from zorva_pec.destino_abate where id_destino_abate in (%2, %3);"
                           "delete from zorva_pec.pecuarista_assinatura where id_pecuarista = %4")
                .arg(id)
                .arg(exige)
                .arg(livre)
                .arg(pec));
    });
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    l.ui.onModal([&](QDialog &d) {
        auto &w = detalhe(d);
        Query &o = *w.Lista()->MainTable;
        auto origem = [&](const QString &sigla) {
            return sai(w, "SIGLA", sigla, &TF_OrdemCompraDetalhe::DBEdt_ProcedenciaExit, l.ui);
        };
        // The panel's background, which carries the state of the card: red when it is missing,
        // green when it is valid.
        auto cor = [&] { return w.pnlCartaoAssinatura->palette().color(QPalette::Window); };
        // unknown origin
        Saida s = origem(QStringLiteral("NAOHA"));
        EXPECT_EQ(s.texto, QStringLiteral("Sigla não cadastrada ou inativa!!"));
        EXPECT_EQ(s.tipo, ui::MsgType::Warning);
        // The unknown code does not stay in the row.
        EXPECT_TRUE(o.fieldByName(QStringLiteral("SIGLA")).asString().isEmpty());
        // an origin without the conference hides the panel whatever the card
        origem(QStringLiteral("L%1").arg(livre));
        EXPECT_EQ(o.fieldByName(QStringLiteral("DESCRICAO_DESTINO_ABATE")).asString(), QStringLiteral("Sem conferência"));
        // Checked before any card exists, so it is the origin alone that hides the panel here.
        EXPECT_FALSE(w.pnlCartaoAssinatura->isVisibleTo(&w));
        // the conference without a card: red, no view button
        origem(QStringLiteral("C%1").arg(exige));
        // Copied from the origin, which was inserted with this flag on.
        EXPECT_EQ(o.fieldByName(QStringLiteral("RASTREADO")).asInteger(), 1);
        EXPECT_TRUE(w.pnlCartaoAssinatura->isVisibleTo(&w));
        EXPECT_EQ(w.lblCartaoAssinatura->text(), QStringLiteral("Cartão de Assinatura não Anexado no Cadastro de Pecuarista"));
        EXPECT_EQ(cor(), QColor(Qt::red));
        // With no card there is nothing to view, so the button stays hidden although the panel
        // shows.
        EXPECT_FALSE(w.bVisualizarCartaoAssinatura->isVisibleTo(&w));
        // an expired card
        sql(QStringLiteral("insert into zorva_pec.pecuarista_assinatura (id_pecuarista_assinatura, id_pecuarista, "
                           "data_inclusao, data_vigencia, cartao_assinatura_nome, cartao_assinatura_arquivo) values "
                           "(nextval('zorva_pec.sq_pecuarista_assinatura'), %1, now() - interval '2 days', '2026-03-01', "
                           "'velho.pdf', 'x')")
                .arg(pec));
        // Only the database changed and no field was left, so the check is called by hand.
        w.VerificaCartaoAssinatura();
        // The stored 2026-03-01 is shown with the day first.
        EXPECT_EQ(w.lblCartaoAssinatura->text(), QStringLiteral("Cartão de Assinatura Expirado em 01/03/2026"));
        EXPECT_FALSE(w.bVisualizarCartaoAssinatura->isVisibleTo(&w));
        // a valid card newer than it: green, the view button before the exit button, and it opens
        sql(QStringLiteral("insert into zorva_pec.pecuarista_assinatura (id_pecuarista_assinatura, id_pecuarista, "
                           "data_inclusao, cartao_assinatura_nome, cartao_assinatura_arquivo) values "
                           "(nextval('zorva_pec.sq_pecuarista_assinatura'), %1, now(), '..\\..\\cartao.pdf', "
                           "'%PDF-1.4 cartao')")
                .arg(pec));
        // Two cards exist now, one dated two days back and one dated now; the newer decides, so
        // the expired one no longer matters.
        w.VerificaCartaoAssinatura();
        EXPECT_EQ(w.lblCartaoAssinatura->text(), QStringLiteral("Cartão de Assinatura Anexado"));
        EXPECT_EQ(cor(), QColor(0, 185, 0));
        EXPECT_TRUE(w.bVisualizarCartaoAssinatura->isVisibleTo(&w));
        // The button stands directly before the exit button: its index plus one is the exit
        // button's.
        EXPECT_EQ(w.ToolBar1->indexOf(w.bVisualizarCartaoAssinatura) + 1, w.ToolBar1->indexOf(w.B_Sair));
        EXPECT_GE(w.bVisualizarCartaoAssinatura->width(), w.bVisualizarCartaoAssinatura->sizeHint().width()); // caption not cut
        w.bVisualizarCartaoAssinatura->performClick();
        EXPECT_EQ(l.ui.openedFiles.size(), 1);
        // value(0) gives an empty entry when no file was opened, so the checks below fail without
        // reading beyond the list.
        const QString arquivo = l.ui.openedFiles.value(0).path;
        // The card was stored under a name with two parent steps in front. Only its last part may
        // be used, and the file must lie in the user's own folder.
        EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("cartao.pdf"));
        EXPECT_EQ(QDir::cleanPath(QFileInfo(arquivo).absolutePath()),
                  QDir::cleanPath(TF_OrdemCompraDetalhe::PastaCartaoAssinatura()));
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4 cartao"));
        // The mask keeps the group's and others' read and write bits; an empty result means that
        // the folder is open to its owner alone.
        EXPECT_EQ(QFile::permissions(TF_OrdemCompraDetalhe::PastaCartaoAssinatura()) &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
        // a card row without a name
        sql(QStringLiteral("insert into zorva_pec.pecuarista_assinatura (id_pecuarista_assinatura, id_pecuarista, "
                           "data_inclusao) values (nextval('zorva_pec.sq_pecuarista_assinatura'), %1, now() + interval '1 minute')")
                .arg(pec));
        // Clears the earlier messages, so that the one read below belongs to this call.
        l.ui.clear();
        // The row just added is dated a minute ahead and so is the newest; it has no name, so a
        // message is due instead of an opened file.
        w.AbreCartaoAssinatura();
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Cartão de Assinatura não Anexado! Verifique."));
        o.cancel();
        return ui::mrCancel;
    });
    l.w.B_Altera->performClick();
}

// Only a picture or a PDF whose name says so is written and opened; a launcher, a script, an
// archive, a page, or a document under another kind's name is refused with its message.
TEST_F(OrderHeader, OnlyPicturesAndPdfCardsAreWrittenAndOpened)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    const qint64 pec = c.pecuarista.idEntidade();
    auto limpa = qScopeGuard(
        [&] { sql(QStringLiteral("delete from zorva_pec.pecuarista_assinatura where id_pecuarista = %1").arg(pec)); });
    // Name and content are judged together: a PDF's bytes under a launcher's ending and a script's
    // bytes under a PDF's ending are both refused. Endings count in any case, as the PNG entry
    // shows.
    const struct {
        const char *nome;
        // Contents with zero bytes are given their length, because a plain literal would end at
        // the first zero: the archive entry is 6 bytes, the last of them zero.
        QByteArray conteudo;
        bool abre;
    } casos[] = {
        {"cartao.desktop", "[Desktop Entry]\nType=Application\nExec=sh -c 'rm -rf ~'\n", false},
        {"cartao.sh", "#!/bin/sh\nrm -rf ~\n", false},
        {"cartao.jar", QByteArray("PK\x03\x04\x14\x00", 6), false},
        {"cartao.html", "<html><script>alert(1)</script></html>", false},
        {"cartao.svg", "<svg xmlns='http://www.w3.org/2000/svg'><script>alert(1)</script></svg>", false},
        {"cartao.pdf.desktop", "%PDF-1.4 cartao", false}, // a document under a launcher's name
        {"cartao.pdf", "#!/bin/sh\nrm -rf ~\n", false},   // a script under a document's name
        {"cartao.PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true},
        {"cartao.jpeg", QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10), true},
        {"cartao.pdf", "%PDF-1.7 cartao", true},
    };
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    l.ui.onModal([&](QDialog &d) {
        auto &w = detalhe(d);
        // Each case adds a card one minute later than the last, from 1 to 10 minutes ahead, so the
        // form always picks the card of the current case as the newest.
        int minuto = 0;
        for (const auto &caso : casos) {
            SCOPED_TRACE(caso.nome);
            const QString nome = QString::fromLatin1(caso.nome);
            const QString caminho = TF_OrdemCompraDetalhe::CaminhoCartaoAssinatura(nome);
            // Two cases share the name "cartao.pdf", and an earlier run may have left a file, so
            // the path is emptied before asking whether this case wrote one.
            QFile::remove(caminho);
            // The content travels as hexadecimal and is decoded by the database, so zero bytes and
            // bytes that are not text arrive unchanged.
            sql(QStringLiteral("insert into zorva_pec.pecuarista_assinatura (id_pecuarista_assinatura, id_pecuarista, "
                               "data_inclusao, cartao_assinatura_nome, cartao_assinatura_arquivo) values "
                               "(nextval('zorva_pec.sq_pecuarista_assinatura'), %1, now() + interval '%2 minutes', "
                               "'%3', decode('%4', 'hex'))")
                    .arg(pec)
                    .arg(++minuto)
                    .arg(nome, QString::fromLatin1(caso.conteudo.toHex())));
            // Only files opened by the current case may count.
            l.ui.openedFiles.clear();
            QString erro;
            try {
                w.AbreCartaoAssinatura();
            } catch (const platform::Exception &e) {
                // A refusal arrives as an exception, and its text is kept for comparison. If
                // nothing was thrown, the string stays empty.
                erro = e.message();
            }
            if (caso.abre) {
                EXPECT_EQ(erro, QString());
                EXPECT_EQ(l.ui.openedFiles.size(), 1);
                QFile f(l.ui.openedFiles.value(0).path);
                EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                // The file must hold exactly the stored bytes, including the zeros.
                EXPECT_EQ(f.readAll(), caso.conteudo);
            } else {
                EXPECT_EQ(erro, QStringLiteral("Erro ao Carregar o Cartão de Assinatura! O arquivo \"%1\" não é uma "
                                               "imagem nem um documento PDF e não foi aberto.")
                                    .arg(nome));
                EXPECT_TRUE(l.ui.openedFiles.isEmpty());
                EXPECT_FALSE(QFileInfo::exists(caminho)) << "refused files are not written";
            }
        }
        // Nothing in this test types into the row; the cancel leaves it unedited before the window
        // closes.
        w.Lista()->MainTable->cancel();
        return ui::mrCancel;
    });
    l.w.B_Altera->performClick();
}

TEST_F(OrderHeader, ReceivingRancherAndProperty)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    // One rancher to receive the cattle and another whose property must be turned down for the
    // first.
    Pecuarista recebe, outro;
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    l.ui.onModal([&](QDialog &d) {
        auto &w = detalhe(d);
        Query &o = *w.Lista()->MainTable;
        auto campo = [&o](const char *n) { return o.fieldByName(QString::fromUtf8(n)).asString(); };
        auto rancher = [&](const QVariant &v) {
            return sai(w, "CODIGO_ENTIDADE_RECEB", v, &TF_OrdemCompraDetalhe::edtPecuaristaRecebExit, l.ui);
        };
        auto property = [&](const QVariant &v) {
            return sai(w, "ID_PROPRIEDADE_RURAL_RECEB", v, &TF_OrdemCompraDetalhe::edtPropriedadeRecebExit, l.ui);
        };
        // the property's lookup needs a receiving rancher first
        l.ui.clear();
        // The handler is called as a function, so its abort comes straight to EXPECT_THROW.
        EXPECT_THROW(w.btnPropriedadeReceb->onClick(w.btnPropriedadeReceb), platform::Abort);
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Informe o pecuarista!!"));
        Saida s = rancher(987654);
        EXPECT_EQ(s.texto, QStringLiteral("O Código selecionado não é um pecuarista válido! "));
        // The name stays empty for an unknown code, so the row never shows a name that does not
        // fit its code.
        EXPECT_TRUE(campo("NOME_ENTIDADE_RECEB").isEmpty());
        s = rancher(recebe.idEntidade());
        EXPECT_TRUE(s.texto.isEmpty()) << s.texto.toStdString();
        EXPECT_EQ(campo("NOME_ENTIDADE_RECEB"), QStringLiteral("Pecuarista de Teste"));
        // The owner of the receiving side is filled along with the name, here with the rancher
        // itself.
        EXPECT_EQ(campo("ID_ENTIDADE_PROPRIETARIO_RECEB"), QString::number(recebe.idEntidade()));
        // The property is checked against the receiving rancher typed just before, not the order's
        // own, so the order of these exits matters.
        s = property(outro.idPropriedadeRural());
        EXPECT_EQ(s.texto, QStringLiteral("ATENÇÃO! A proriedade rural informada não pertence a este produtor."));
        EXPECT_TRUE(campo("DESC_PROPRIEDADE_RECEBIMENTO").isEmpty());
        s = property(recebe.idPropriedadeRural());
        EXPECT_TRUE(s.texto.isEmpty()) << s.texto.toStdString();
        EXPECT_EQ(campo("DESC_PROPRIEDADE_RECEBIMENTO"), QStringLiteral("Fazenda de Teste"));
        // A zero means no receiving rancher: name and owner have to be emptied, not left over from
        // the one before.
        s = rancher(0);
        EXPECT_TRUE(campo("NOME_ENTIDADE_RECEB").isEmpty());
        EXPECT_TRUE(campo("ID_ENTIDADE_PROPRIETARIO_RECEB").isEmpty());
        o.cancel();
        return ui::mrCancel;
    });
    l.w.B_Altera->performClick();
}

TEST_F(OrderHeader, F3OpensTheLookupOfItsEdit)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    // Lives outside the handlers, so that it can still be counted once the windows are closed.
    QStringList abertas;
    l.ui.onModal([&](QDialog &d) {
        auto &w = detalhe(d);
        // Each edit with the name of the lookup it should open. The last two share one window
        // name, which is why the total is checked at the end.
        const std::pair<QWidget *, const char *> casos[] = {{w.DBEdit7, "F_PesquisaGlobal"},
                                                            {w.DBEdit_IntegracaoApi, "F_PesquisaGlobal5"},
                                                            {w.DBEdt_Procedencia, "F_PesquisaGlobal5"}};
        for (const auto &[edit, janela] : casos) {
            SCOPED_TRACE(edit->objectName().toStdString());
            // Registered from within the detail's own handler, just before the key is sent,
            // because the lookup opens as a second modal window on top of it.
            l.ui.onModal([&](QDialog &lookup) {
                abertas << lookup.objectName();
                return ui::mrCancel;
            });
            QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
            // sendEvent delivers the key at once, so the lookup has opened and closed by the time
            // it returns, and the event may live on the stack.
            QApplication::sendEvent(edit, &f3);
            // With an empty list the index is -1 and value() gives an empty string, so a lookup
            // that never opened fails the check without a crash.
            EXPECT_EQ(abertas.value(abertas.size() - 1), QString::fromLatin1(janela));
        }
        w.Lista()->MainTable->cancel();
        return ui::mrCancel;
    });
    l.w.B_Altera->performClick();
    // Catches what the check in the loop cannot: if the third edit opened nothing, the last name
    // would still be the second edit's "F_PesquisaGlobal5" and would match.
    EXPECT_EQ(abertas.size(), 3);
}

} // namespace

