// "Prioridade Solicitação Monitoramento": the candidate properties of key 26, the priority and the
// observation, in process under the scripted seam; and the stand-in of the order detail's request
// driven in the library as the host loads it, against a fake service on 127.0.0.1.
#include "Builders.h"
#include "Fixtures.h"
#include "HostDriver.h"
#include "Integracoes.h"
#include "U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "db/Field.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace monitoramento_teste;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;
using testing_support::PecuaristaDados;

namespace {

// The candidate properties are written under key 26 before the dialog opens, a callback given to
// ScriptedUi plays the user while the modal runs, and the checks afterwards read what the dialog
// kept: the confirmation, the property, the priority and the observation. The last test makes the
// same choice through runHost with a text script, then follows the request to the fake service and
// into the database. Properties get readable names through the helper below, so that a test can
// pick one by its text in the combo.
PecuaristaDados com(const char *propriedade)
{
    PecuaristaDados d;
    d.propriedade = QString::fromUtf8(propriedade);
    return d;
}

class PriorityDialog : public Monitoramento {
protected:
    // The key is emptied first, so the candidates are exactly the properties given and nothing
    // from an earlier call. Pointers are taken because an initializer_list of objects would have
    // to copy them.
    void candidatas(std::initializer_list<const Pecuarista *> ps)
    {
        LimpaClausulaIn(26);
        for (const Pecuarista *p : ps)
            GravaClausulaIn(26, p->idPropriedadeRural());
    }
    Pecuarista a{com("Fazenda Aroeira")}, b{com("Fazenda Buriti")}, c{com("Fazenda Cambará")};
};

TEST_F(PriorityDialog, OnePropertyHidesThePanelAndIsTheOneReturned)
{
    candidatas({&b});
    platform::ui::ScriptedUi tela;
    // Starts as true, so a false after the call proves that the callback ran and found the panel
    // hidden.
    bool painel = true;
    // The dialog is created inside EscolhePrioridadeMonitoramento, so the test can reach it only
    // through this reference. The cast holds because this is the one modal the call is expected to
    // open.
    tela.onModal([&](QDialog &d) {
        auto &f = static_cast<TF_OrdemCompraDetalhePrioridadeMonitoramento &>(d);
        // isVisibleTo tells whether the panel would show once the dialog does, so the answer does
        // not depend on the dialog being on the screen.
        painel = f.pnlPropriedade->isVisibleTo(&f);
        f.btnSolicitar->performClick();
        return 1;
    });
    const EscolhaPrioridadeMonitoramento e = EscolhePrioridadeMonitoramento(nullptr, QStringLiteral("0"));
    EXPECT_FALSE(painel);
    EXPECT_TRUE(e.confirmada);
    EXPECT_EQ(e.idPropriedadeRural, b.idPropriedadeRural());
    EXPECT_EQ(e.prioridade, QStringLiteral("0"));
}

TEST_F(PriorityDialog, SeveralPropertiesShowThePanelAndTheChoiceIsTheCurrentRow)
{
    candidatas({&c, &a, &b});
    platform::ui::ScriptedUi tela;
    const auto f = platform::ui::make<TF_OrdemCompraDetalhePrioridadeMonitoramento>();
    // Set before the show on purpose: the callback checks that showing the dialog does not put the
    // priority back to a default.
    f->rdgPrioridade->setItemIndex(1);
    tela.onModal([&](QDialog &) {
        EXPECT_TRUE(f->pnlPropriedade->isVisibleTo(f.get()));
        EXPECT_EQ(f->cmbPropriedade->count(), 3);
        // The expected text is read from the query's current record and not from the order in
        // which the candidates were given, which is c, a, b.
        EXPECT_EQ(f->cmbPropriedade->currentText(),
                  f->Q_Propriedade->fieldByName(QStringLiteral("Descrição")).asString());
        EXPECT_EQ(f->PropriedadeEscolhida(), f->cmbPropriedade->shownKey().toLongLong()) << "the first is current";
        const int outra = f->cmbPropriedade->findText(QStringLiteral("Fazenda Buriti"));
        // Qt emits activated only when a user picks an item, not when code changes the index, so
        // the test emits it by hand. PropriedadeEscolhida() must then return the id of b.
        emit f->cmbPropriedade->activated(outra);
        f->edtObservacao->setPlainText(QStringLiteral("Lote de novilhas"));
        EXPECT_EQ(f->rdgPrioridade->value(), QStringLiteral("1")) << "a show keeps the caller's priority";
        EXPECT_LT(f->ToolBar1->items().indexOf(f->btnSolicitar), f->ToolBar1->items().indexOf(f->B_Sair));
        EXPECT_EQ(f->B_Sair->text(), QStringLiteral("&Cancelar"));
        f->btnSolicitar->performClick();
        return 1;
    });
    // The test owns the form, so its fields can still be read after the modal ends.
    f->showModal();
    EXPECT_TRUE(f->vConfirmaSolicitacao);
    EXPECT_EQ(f->PropriedadeEscolhida(), b.idPropriedadeRural());
    EXPECT_EQ(f->Prioridade(), QStringLiteral("1"));
    EXPECT_EQ(f->edtObservacao->toPlainText(), QStringLiteral("Lote de novilhas"));

    // Shown again: unconfirmed, the memo empty, the priority the caller set; "&Cancelar" does
    // not confirm.
    f->rdgPrioridade->setItemIndex(0);
    // The first round left the confirmation true and a text in the memo, so the first two checks
    // hold only if showing the same form again clears them.
    tela.onModal([&](QDialog &) {
        EXPECT_FALSE(f->vConfirmaSolicitacao);
        EXPECT_TRUE(f->edtObservacao->toPlainText().isEmpty());
        EXPECT_EQ(f->rdgPrioridade->value(), QStringLiteral("0"));
        f->B_Sair->performClick();
        return 2;
    });
    f->showModal();
    EXPECT_FALSE(f->vConfirmaSolicitacao);
    EXPECT_FALSE(f->vNovaSolicitacao);
}

// The order detail's request through its stand-in in the loaded library: the dialog with the
// order's two properties, the request sent off the window's thread, and its outcome shown.
TEST_F(PriorityDialog, AClerkAsksTheMonitoringOfAnOrdersPropertyFromTheHost)
{
    Empresa empresa;
    // The order belongs to rancher a, and the update below makes b's property the receiving one,
    // which gives the combo its two entries. The service's identifiers are split in the same way,
    // PEC-A on the rancher and FAZ-B on b's property, so the body expected at the end mixes the
    // two.
    OrdemCompra ordem(empresa, a);
    // The order of company 1, whose purchase parameters name the plant's unit at the service.
    sql(QStringLiteral(
            "update zorva_pec.ordem_compra_gado set id_propriedade_rural_receb = %1, prioridade_solicitacao = 1,"
            "  codigo_empresa = 1 where id_ordem_compra_gado = %2;"
            "update zorva_pec.propriedade_rural set numero_car = 'MS-7000001-AB12', codigo_fazenda_integracao"
            "  = 'FAZ-B', id_integracao_vinculo = 'VCL-B' where id_propriedade_rural = %1;"
            "update zorva_pec.pecuarista set id_integracao = 'PEC-A' where id_entidade = %3;"
            "update zorva_pec.parametro_ordem_compra_gado set niceplanet_codigo_unidade = 'UN-77'")
            .arg(b.idPropriedadeRural())
            .arg(ordem.id())
            .arg(a.idEntidade()));
    ThreadedFakeHttpServer servicoExterno;
    FakeMonitoramento::configura(servicoExterno.baseUrl() + QStringLiteral("/api"));
    // The replies are used in the order they are given: the first answers the login and carries
    // the token, the second answers the request itself.
    servicoExterno.reply(200, R"({"X-Token":"tok-host","message":"ok"})");
    servicoExterno.reply(200, R"({"insert_id":9101,"status":"Registrada","status_solicitacao":"0"})");
    QTemporaryDir pasta;
    // Results are numbered by the script's commands starting at 1: window is 1, visible 2, items
    // 3, buttons 4 and message 10. A command added in the middle shifts the numbers used below.
    const testing_support::HostRun r =
        testing_support::runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_monitoramento_propriedade",
                                                            {QStringLiteral("--order"), QString::number(ordem.id())}),
                                 QStringLiteral(R"(
window "Prioridade Solicitação Monitoramento"
visible pnlPropriedade
items cmbPropriedade
buttons ToolBar1
select cmbPropriedade "Fazenda Buriti"
focus edtObservacao
type "Embarque previsto para sexta"
grab F_OrdemCompraDetalhePrioridadeMonitoramento %1/prioridade.png
click btnSolicitar
message
answer OK
)")
                                     .arg(pasta.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(2).toBool());
    EXPECT_EQ(r.result(3).toArray().size(), 2);
    const QJsonArray botoes = r.result(4).toArray();
    ASSERT_GE(botoes.size(), 2);
    // The host reports captions without the mnemonic, so the "&Cancelar" of the form is "Cancelar"
    // here.
    EXPECT_EQ(botoes[0].toString(), QStringLiteral("Solicitar"));
    EXPECT_EQ(botoes[1].toString(), QStringLiteral("Cancelar"));
    EXPECT_EQ(r.result(10).toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Operação realizada com sucesso!"));

    const QList<RecordedRequest> pedidos = servicoExterno.requests();
    // The login is the first request and the monitoring request the second, hence index 1 below.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[1].path, "/api/solicitacao");
    EXPECT_EQ(pedidos[1].headers.value("x-token"), "tok-host");
    // The script never touches the priority; the "1" matches the prioridade_solicitacao given to
    // the order above. The property is the one selected by name, and the unit is the one written
    // to the purchase parameters.
    EXPECT_EQ(pedidos[1].body, R"({"pecuarista":"PEC-A","propriedade":"FAZ-B","unidade_origem":"UN-77",)"
                               R"("prioridade":"1","observacoes":"Embarque previsto para sexta"})");
    // What was stored: the request's row with its answer, and the calls in the log.
    EXPECT_EQ(scalar(QStringLiteral("select situacao || ' ' || chave from zorva.envio_externo"
                                    " where nome_recurso = 'solicitacao' and chave like 'OC %1 %%'")
                         .arg(ordem.id())),
              QStringLiteral("E OC %1 PR %2").arg(ordem.id()).arg(b.idPropriedadeRural()));
    // Called without an argument, resumoLogs() leaves the login out, so the two HTTP calls give
    // one entry.
    EXPECT_EQ(resumoLogs(),
              QStringList{QStringLiteral("Executada/solicitacao/idSolicitacao: 9101/Ordem Compra Gado - ") +
                          QString::number(ordem.id())});
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("prioridade.png"))));
}

} // namespace
