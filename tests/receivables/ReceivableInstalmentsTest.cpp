// "Gerar Parcelas Contas Receber" over the real title list and editor of a stored title: the
// instalment numbers by the company's separator (one separator, two, none, no number), fixed and
// projected due dates, copies repeating the title's values and remark, key list 33, a second run
// stopped by the duplicate message at its first instalment, and a failure at the second insert
// keeping the first.
#include "Builders.h"
#include "ParcelasTituloReceber.h"
#include "TestDatabase.h"
#include "U_GerarParcelasContasReceber.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "db/Statements.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace testing_support;
namespace ui = platform::ui;
namespace parcelas = parcelas_titulo_receber;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

class ReceivableInstalments : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// A company numbering instalments with "-", a client and a title.
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente;
    EspecieTitulo especie{{0, QStringLiteral("TPR")}};
    Empenho empenho;
    const QDate hoje = QDate::currentDate();
    Cenario()
    {
        exec(QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, separador_sufixo_parcela) "
                            "values (nextval('zorva_fin.sq_parametros'), %1, '-')")
                 .arg(empresa.codigo()));
    }
    ~Cenario()
    {
        exec(QStringLiteral("delete from zorva_fin.titulo_receber where codigo_empresa = %1 and numero_titulo <> '';"
                            "delete from zorva_fin.parametros where codigo_empresa = %1")
                 .arg(empresa.codigo()));
    }
    TituloReceberDados dados(const QString &numero) const
    {
        TituloReceberDados d;
        d.numero = numero;
        d.cliente = cliente.codigo();
        d.especieTitulo = especie.sequencial();
        d.empenho = empenho.codigo();
        d.emissao = hoje.addDays(-3);
        d.vencimento = hoje.addDays(10);
        d.valor = QStringLiteral("1234.56");
        return d;
    }
    QString parcelas(qint64 origem) const
    {
        return sql(
            QStringLiteral("select string_agg(concat_ws('/', t.numero_titulo, t.data_vencimento::date - current_date, "
                           "t.data_vencimento_original::date - current_date, t.valor, t.observacao), ',' "
                           "order by t.sequencial_titulo_receber) from zorva_fin.titulo_receber t "
                           "where t.codigo_empresa = %1 and t.sequencial_titulo_receber <> %2")
                .arg(empresa.codigo())
                .arg(origem));
    }
};

// The instalment numbers the title's number gives: its instalment plus one onwards, the suffix
// after a second separator dropped, no separator reading the whole number (not a number: 1).
TEST_F(ReceivableInstalments, TheNumbersFollowTheTitlesInstalmentAndTheCompanysSeparator)
{
    Cenario c;
    const struct {
        const char *numero, *primeira, *segunda;
    } casos[] = {
        {"12345/1", "12345-2", "12345-3"},
        {"A-3-10", "A-4", "A-5"},
        {"4567", "-4568", "-4569"},
        {"ABC", "-1", "-2"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.numero);
        TituloReceber t(c.empresa, c.dados(QLatin1String(k.numero)));
        const auto n = parcelas::LeNumeracao(BaseDados(), t.sequencial());
        ASSERT_TRUE(n);
        const qint64 p = parcelas::PrimeiraParcela(*n);
        EXPECT_EQ(parcelas::NumeroDaParcela(BaseDados(), *n, p), QLatin1String(k.primeira));
        EXPECT_EQ(parcelas::NumeroDaParcela(BaseDados(), *n, p + 1), QLatin1String(k.segunda));
    }
}

// The list on the title and the editor on it, as "G&erar Parcelas" opens the window from it.
struct Editor {
    ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Titulo_Receber_Novo> lista_ = ui::make<TF_Titulo_Receber_Novo>();
    TF_Titulo_Receber_Novo &lista = *lista_;
    Editor(const Cenario &c, qint64 titulo)
    {
        F_Titulo_Receber_Novo = &lista;
        platform::db::Query &q = *lista.Q_Titulo_Receber;
        q.close();
        q.paramByName(QStringLiteral("EMPRESA")).setValue(c.empresa.codigo());
        q.paramByName(QStringLiteral("CHAVE")).setValue(titulo);
        for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
        q.open();
    }
    ~Editor() { F_Titulo_Receber_Novo = nullptr; }
    // Runs the instalment window from the editor with `n` instalments, fixed or every `prazo`
    // days; the window's last key.
    qint64 gera(const QString &n, bool fixo, const QString &prazo = QStringLiteral("30"))
    {
        qint64 chave = -1;
        roteiro.onModal([&](QDialog &) {
            TF_Titulo_Receber_Novo_Detalhe &e = *F_Titulo_Receber_Novo_Detalhe;
            auto origem = ParaListaEEditor(lista, e);
            auto *p = ui::create<TF_GerarParcelasContasReceber>(&e);
            p->Origem = origem.get();
            p->show();
            p->Edit1->setText(n);
            p->Edit2->setText(prazo);
            p->RevizuRadioGroup1->setItemIndex(fixo ? 0 : 1);
            p->RevizuRadioGroup1Click(p->RevizuRadioGroup1);
            roteiro.answer(ui::mrYes);
            ui::guarded([p] { p->B_OKClick(p->B_OK); });
            chave = p->v_new_sequencial;
            delete p;
            return ui::mrCancel;
        });
        ui::guarded([this] { F_Titulo_Receber_Novo_Detalhe->AlteraRegistro(*lista.Q_Titulo_Receber); });
        return chave;
    }
};

// "Projeção Dias" with 30 days gives 40, 70 and 100 days from today for a title due in 10, each a
// copy with the title's value and remark, committed, listed under key 33; a second run stops at
// its first instalment with the duplicate message; "Fixo" keeps the title's due date.
TEST_F(ReceivableInstalments, TheWindowCopiesTheTitleWithTheNextNumbersAndDueDates)
{
    Cenario c;
    TituloReceberDados d = c.dados(QStringLiteral("12345/1"));
    TituloReceber t(c.empresa, d);
    exec(QStringLiteral("update zorva_fin.titulo_receber set observacao = 'Contrato mensal', multa = 24.69 "
                        "where sequencial_titulo_receber = %1")
             .arg(t.sequencial()));
    Editor e(c, t.sequencial());
    const qint64 ultima = e.gera(QStringLiteral("3"), false);
    EXPECT_EQ(e.roteiro.lastMessage(), QStringLiteral("Parcelas geradas com sucesso !"));
    EXPECT_EQ(c.parcelas(t.sequencial()),
              QStringLiteral("12345-2/40/40/1234.56/Contrato mensal,12345-3/70/70/1234.56/Contrato mensal,"
                             "12345-4/100/100/1234.56/Contrato mensal"));
    EXPECT_EQ(sql(QStringLiteral("select max(sequencial_titulo_receber) from zorva_fin.titulo_receber "
                                 "where codigo_empresa = %1")
                      .arg(c.empresa.codigo())),
              QString::number(ultima));
    EXPECT_EQ(platform::db::selectValue(BaseDados(),
                                        QStringLiteral("select count(*) from zorva.clausula_in where chave = 33 and "
                                                       "numero in (select sequencial_titulo_receber from "
                                                       "zorva_fin.titulo_receber where numero_titulo like '12345-%')"))
                  .toInt(),
              3);
    EXPECT_FALSE(BaseDados().inTransaction());

    e.gera(QStringLiteral("3"), true);
    EXPECT_EQ(e.roteiro.lastMessage(),
              QStringLiteral("Operação não permitida! Já existe um título a receber com este mesmo número, cliente, "
                             "data emissão, espécie e empresa!"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber where codigo_empresa = %1")
                      .arg(c.empresa.codigo())),
              QStringLiteral("4"));
}

// "Fixo": every copy on the title's due date; a failure at the second insert keeps the first and
// leaves the window's key at 0.
TEST_F(ReceivableInstalments, FixedDatesAndAFailureKeepingTheEarlierInstalments)
{
    Cenario c;
    TituloReceber t(c.empresa, c.dados(QStringLiteral("A-3-10")));
    exec(QStringLiteral("create function zorva_fin.teste_recusa_parcela() returns trigger language plpgsql as $$ begin "
                        "if new.numero_titulo = 'A-5' then raise exception 'parcela recusada'; end if; return new; "
                        "end $$;"
                        "create trigger recusa_parcela before insert on zorva_fin.titulo_receber "
                        "for each row execute function zorva_fin.teste_recusa_parcela()"));
    auto semGatilho = qScopeGuard([] {
        exec(QStringLiteral("drop trigger if exists recusa_parcela on zorva_fin.titulo_receber;"
                            "drop function if exists zorva_fin.teste_recusa_parcela()"));
    });
    Editor e(c, t.sequencial());
    EXPECT_EQ(e.gera(QStringLiteral("3"), true), 0);
    EXPECT_EQ(c.parcelas(t.sequencial()), QStringLiteral("A-4/10/10/1234.56"));
    exec(QStringLiteral("drop trigger recusa_parcela on zorva_fin.titulo_receber"));
    e.gera(QStringLiteral("2"), true);
    EXPECT_EQ(e.roteiro.lastMessage().left(24), QStringLiteral("Operação não permitida! "));
    TituloReceber f(c.empresa, c.dados(QStringLiteral("F-1")));
    Editor fixo(c, f.sequencial());
    fixo.gera(QStringLiteral("3"), true);
    EXPECT_EQ(sql(QStringLiteral("select string_agg(numero_titulo || '/' || (data_vencimento::date - current_date), "
                                 "',' order by numero_titulo) from zorva_fin.titulo_receber where numero_titulo "
                                 "like 'F-%' and codigo_empresa = %1 and numero_titulo <> 'F-1'")
                      .arg(c.empresa.codigo())),
              QStringLiteral("F-2/10,F-3/10,F-4/10"));
}

} // namespace
