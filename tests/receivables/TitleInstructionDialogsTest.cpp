// The instruction dialogs of a receivable title: "Detalhes Instrução" over the editor's instruction
// rows of a stored title (what may be typed by the instruction row's and the title's states, a
// type not offered on titles refused, the complement set up by its kind, a new row appended at
// the end), and "Observação Instrução" with its scroll bar from 501 characters.
#include "Builders.h"
#include "TestDatabase.h"
#include "U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "U_Titulo_Receber_Novo_Observacao_Instrucao.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/ToolBar.h"
#include "db/MemoryDataset.h"
#include "db/Query.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

class TitleInstructionDialogs : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The editor's instruction rows of a title, and its title row, as the editor hands them over.
struct Instrucoes : InstrucoesDoTitulo {
    platform::db::Query q;
    platform::db::DataSource ds;
    platform::db::MemoryDataset titulo;
    explicit Instrucoes(qint64 sequencial) : q(nullptr, BaseDados())
    {
        q.setSql(QStringLiteral(
            "SELECT i.sequencial_instrucao_receber, i.sequencial_titulo_receber, i.codigo_instrucao_cobranca, "
            "i.data, i.complemento, i.observacao, c.descricao FROM zorva_fin.instrucao_titulo i "
            "LEFT JOIN zorva_fin.instrucao_cobranca c ON c.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca "
            "WHERE i.sequencial_titulo_receber = :T ORDER BY i.sequencial_instrucao_receber"));
        q.paramByName(QStringLiteral("T")).setValue(sequencial);
        q.setCachedUpdates(true);
        q.open();
        ds.setDataSet(&q);
        titulo.addFieldDef(QStringLiteral("NUMERO_TITULO"), 20);
        titulo.createDataSet();
        titulo.append();
        titulo.post();
    }
    platform::db::DataSource *DSQ_Instrucao_Titulo() override { return &ds; }
    platform::db::Dataset *Titulo() override { return &titulo; }
};

struct Cenario {
    Empresa empresa;
    TituloReceber titulo{empresa};
    Cenario()
    {
        exec(
            QStringLiteral(
                "insert into zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, complemento, "
                "  tipo_complemento, visivel_titulo_receber) values (8731, 'PRORROGAR', 1, 'D', 1), "
                "  (8732, 'SO NA JANELA DE INSTRUCOES', 1, 'C', 0), (8733, 'SUSTAR', 1, 'V', 1);"
                "insert into zorva_fin.instrucao_titulo (sequencial_instrucao_receber, sequencial_titulo_receber, "
                "  codigo_instrucao_cobranca, data, complemento) values (nextval('zorva_fin.sq_instrucao_titulo'), %1, "
                "  8731, current_date - 3, '01/04/2027')")
                .arg(titulo.sequencial()));
    }
    ~Cenario()
    {
        exec(QStringLiteral("delete from zorva_fin.instrucao_cobranca where codigo_instrucao_cobranca between 8731 "
                            "and 8733"));
    }
};

// What the dialog opens, by the instruction row's state (a new row or a stored one) and the
// title's (being typed, being changed, only shown).
TEST_F(TitleInstructionDialogs, WhatMayBeTypedFollowsTheRowsAndTheTitlesStates)
{
    Cenario c;
    Instrucoes o(c.titulo.sequencial());
    ui::ScriptedUi roteiro;
    auto *d = ui::create<TF_Titulo_Receber_Novo_Detalhe_Instrucao>();
    d->Liga(&o);
    const struct {
        bool novaInstrucao;
        DatasetState titulo;
        bool codigo, data, dataDoServidor;
    } casos[] = {
        {true, DatasetState::Browse, true, true, false},  {true, DatasetState::Insert, true, false, true},
        {true, DatasetState::Edit, true, false, false},   {false, DatasetState::Browse, false, false, false},
        {false, DatasetState::Edit, false, false, false},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(int(k.titulo) * 10 + k.novaInstrucao);
        o.titulo.first();
        if (k.titulo == DatasetState::Insert)
            o.titulo.append();
        else if (k.titulo == DatasetState::Edit)
            o.titulo.edit();
        roteiro.onModal([&](QDialog &) {
            EXPECT_EQ(d->DBEdit_Instrucao->isEnabled(), k.codigo);
            EXPECT_EQ(d->DBEdit_Complemento->isEnabled(), k.codigo);
            EXPECT_EQ(d->b_instrucao->isEnabled(), k.codigo);
            EXPECT_EQ(d->DBDateEdit1->isEnabled(), k.data);
            EXPECT_TRUE(d->DBMemo1->isEnabled());
            if (k.dataDoServidor) {
                EXPECT_EQ(o.q.fieldByName(QStringLiteral("DATA")).asDateTime().date(), QDate::currentDate());
            }
            return ui::mrCancel;
        });
        if (k.novaInstrucao)
            ui::guarded([&] { d->NovoRegistro(o.q); });
        else
            ui::guarded([&] { d->AlteraRegistro(o.q); });
        o.q.cancel();
        o.titulo.cancel();
    }
    delete d;
}

// A type not offered on titles is refused with the focus kept; one offered sets up its
// complement and description; a new row goes after the stored ones.
TEST_F(TitleInstructionDialogs, TheCodeTakesOnlyTypesOfferedOnTitles)
{
    Cenario c;
    Instrucoes o(c.titulo.sequencial());
    ui::ScriptedUi roteiro;
    auto *d = ui::create<TF_Titulo_Receber_Novo_Detalhe_Instrucao>();
    d->Liga(&o);
    roteiro.onModal([&](QDialog &) {
        EXPECT_EQ(o.q.recNo(), 2) << "appended after the stored row";
        o.q.fieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).setValue(8732);
        ui::guarded([&] { d->DBEdit_InstrucaoExit(d->DBEdit_Instrucao); });
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("A instrução de cobrança informada não é válida."));
        o.q.fieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).setValue(8733);
        ui::guarded([&] { d->DBEdit_InstrucaoExit(d->DBEdit_Instrucao); });
        EXPECT_EQ(o.q.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("SUSTAR"));
        EXPECT_EQ(o.q.fieldByName(QStringLiteral("COMPLEMENTO")).asString(), QStringLiteral("."));
        EXPECT_TRUE(d->DBEdit_Complemento->isReadOnly());
        return ui::mrCancel;
    });
    ui::guarded([&] { d->NovoRegistro(o.q); });
    EXPECT_EQ(roteiro.messages.size(), 1);
    delete d;
}

// The observation shows without scroll bars up to 500 characters and with a vertical one from 501.
TEST_F(TitleInstructionDialogs, TheObservationScrollsFrom501Characters)
{
    Cenario c;
    for (int tamanho : {500, 501}) {
        SCOPED_TRACE(tamanho);
        exec(QStringLiteral("update zorva_fin.instrucao_titulo set observacao = repeat('x', %1) "
                            "where sequencial_titulo_receber = %2")
                 .arg(tamanho)
                 .arg(c.titulo.sequencial()));
        Instrucoes o(c.titulo.sequencial());
        ui::ScriptedUi roteiro;
        roteiro.onModal([&](QDialog &d) {
            auto &f = static_cast<TF_Titulo_Receber_Novo_Observacao_Instrucao &>(d);
            EXPECT_EQ(f.DBMemo1->toPlainText().size(), tamanho);
            EXPECT_TRUE(f.DBMemo1->isReadOnly());
            EXPECT_EQ(f.DBMemo1->verticalScrollBarPolicy(),
                      tamanho < 501 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
            EXPECT_EQ(f.B_OK->text(), QStringLiteral("&Sair"));
            EXPECT_FALSE(f.B_Cancela->isVisible());
            return ui::mrOk;
        });
        MostraObservacaoInstrucao(nullptr, &o.ds);
        EXPECT_EQ(roteiro.modalWindows.size(), 1);
    }
}

} // namespace
