// The slip entry of "Modalidade de Pagamento": published bank-slip barcodes and typed lines checked
// by their digits and cut by a bank's layout rows into the line's columns, the cut's edge cases and
// the columns a layout row may not write, the field grid built in memory (texts with quotes shown
// as they are, its edits written back), the slip's bank proposing its default barcode type, and
// the workstation's serial scanner over a pseudo-terminal pair the test makes.
#include "ContasPagar.h"
#include "CorteCodigoBarra.h"
#include "PayablesFixture.h"
#include "PseudoTerminal.h"
#include "U_Codificacao.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "db/MemoryDataset.h"
#include "serial/ComPort.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;
using Form = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace {

class SlipEntry : public PayablesTest {};

// Published slips, each as its barcode and its typed line, with the pieces the standard's
// positions give. Sources: the FEBRABAN documentation's example slip of bank 001 (due 31/12/2007,
// R$ 1,00), as the check-digit tests of the framework and of the slip component take it; a slip of
// bank 077 published with its typed line (R$ 151,30, factor 9002), its digits checked against the
// standard's rules; the slip component's Banco do Brasil slip due 10/03/2026 (R$ 1.234,56), whose
// factor 1381 belongs to the cycle that began again at 1000 on 22/02/2025.
struct Publicado {
    const char *codigo;
    const char *linha;
    const char *banco, *digito, *fator, *valor, *campoLivre;
};
constexpr Publicado kPublicados[] = {
    {"00193373700000001000500940144816060680935031", "00190500954014481606906809350314337370000000100", "1", "3",
     "3737", "1.00", "0500940144816060680935031"},
    {"07797900200000151300001112064449900815936556", "07790001161206444990808159365561790020000015130", "77", "7",
     "9002", "151.30", "0001112064449900815936556"},
    {"00199138100001234560500940144816060680935031", "00190500954014481606906809350314913810000123456", "1", "9",
     "1381", "1234.56", "0500940144816060680935031"},
};

// A slip bank of the test with one default barcode type and layout rows by the standard's
// positions (the typed line's free field in three pieces), removed afterwards.
struct BancoDeBoleto {
    int codigo;
    qint64 tipo;
    explicit BancoDeBoleto(int c = 901) : codigo(c), tipo(c * 10)
    {
        exec(QStringLiteral("insert into zorva_fin.banco (codigo_banco, nome) values (%1, 'Banco de Boleto %1');"
                            "insert into zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, "
                            "codigo_barra_padrao) values (%2, %1, 'BOLETO DE TESTE', 1), (%2 + 1, %1, 'OUTRO', 0)")
                 .arg(codigo)
                 .arg(tipo));
        linhas(0, {{"CODIGO_BANCO", 1, 3, "BANCO"},
                   {"MOEDA", 4, 1, "MOEDA"},
                   {"DIGITO_CODIGO_BARRA", 5, 1, "DÍGITO GERAL"},
                   {"FATOR_VENCIMENTO", 6, 4, "FATOR"},
                   {"VALOR_DOCUMENTO", 10, 10, "VALOR"},
                   {"CAMPO_LIVRE", 20, 25, "CAMPO LIVRE"}});
        linhas(1, {{"CODIGO_BANCO", 1, 3, "BANCO"},
                   {"MOEDA", 4, 1, "MOEDA"},
                   {"CAMPO_LIVRE", 5, 5, "CAMPO LIVRE"},
                   {"CAMPO_LIVRE", 11, 10, "CAMPO LIVRE"},
                   {"CAMPO_LIVRE", 22, 10, "CAMPO LIVRE"},
                   {"DIGITO_CODIGO_BARRA", 33, 1, "DÍGITO GERAL"},
                   {"FATOR_VENCIMENTO", 34, 4, "FATOR"},
                   {"VALOR_DOCUMENTO", 38, 10, "VALOR"}});
    }
    struct Linha {
        const char *campo;
        int posicao, tamanho;
        const char *descricao;
    };
    void linhas(int tipoLeiaute, std::initializer_list<Linha> ls) const
    {
        int ordem = 0;
        for (const Linha &l : ls)
            exec(QStringLiteral("insert into zorva_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, "
                                "tamanho, descricao, tipo) values (%1, %2, '%3', %4, %5, '%6', %7)")
                     .arg(1000 + tipoLeiaute * 100 + ordem++)
                     .arg(codigo)
                     .arg(QLatin1String(l.campo))
                     .arg(l.posicao)
                     .arg(l.tamanho)
                     .arg(QString::fromUtf8(l.descricao).replace(QLatin1Char('\''), QStringLiteral("''")))
                     .arg(tipoLeiaute));
    }
    void limpa(int tipoLeiaute) const
    {
        exec(QStringLiteral("delete from zorva_fin.config_boleto where codigo_banco = %1 and tipo = %2")
                 .arg(codigo)
                 .arg(tipoLeiaute));
    }
    ~BancoDeBoleto()
    {
        exec(QStringLiteral("delete from zorva_fin.config_boleto where codigo_banco = %1;"
                            "delete from zorva_fin.tipo_codbar where codigo_banco = %1;"
                            "update zorva_fin.titulo_pagar_modalidade set codigo_banco_fornecedor = null, "
                            "id_tipo_codbar = null where codigo_banco_fornecedor = %1;"
                            "delete from zorva_fin.banco where codigo_banco = %1")
                 .arg(codigo));
    }
};

std::map<QString, QVariant> valores(const corte_codigo_barra::Corte &c)
{
    std::map<QString, QVariant> m;
    for (const auto &[coluna, valor] : c.valores)
        m[coluna] = valor;
    return m;
}

QString texto(const QVariant &v)
{
    return platform::isDecimal(v) ? v.value<platform::Decimal>().toString() : v.toString();
}

// The published slips pass the checks, and one digit changed in any field of the typed line or
// anywhere in the barcode is refused; the layout rows cut both forms into the same pieces.
TEST_F(SlipEntry, PublishedSlipsPassTheirDigitsAndBothFormsCutIntoTheSamePieces)
{
    BancoDeBoleto banco;
    const auto codigo = corte_codigo_barra::LeLeiaute(BaseDados(), banco.tipo, 0);
    const auto linha = corte_codigo_barra::LeLeiaute(BaseDados(), banco.tipo, 1);
    EXPECT_EQ(codigo.posicaoMaxima, 44);
    EXPECT_EQ(linha.posicaoMaxima, 47);
    for (const Publicado &p : kPublicados) {
        const QString cb = QString::fromLatin1(p.codigo), ld = QString::fromLatin1(p.linha);
        SCOPED_TRACE(p.codigo);
        EXPECT_TRUE(ValidaCodigoBarras(cb));
        EXPECT_TRUE(ValidaLinhaDigitavel(ld));
        for (int i = 0; i < cb.size(); ++i) {
            if (i == 4)
                continue; // the general digit itself
            QString errado = cb;
            errado[i] = QChar(u'0' + (errado[i].digitValue() + 1) % 10);
            EXPECT_FALSE(ValidaCodigoBarras(errado)) << i;
        }
        for (int campo : {0, 10, 21}) {
            QString errado = ld;
            errado[campo + 2] = QChar(u'0' + (errado[campo + 2].digitValue() + 1) % 10);
            EXPECT_FALSE(ValidaLinhaDigitavel(errado)) << campo;
        }
        for (const auto &[leiaute, texto_] : {std::pair{&codigo, cb}, std::pair{&linha, ld}}) {
            const auto r = corte_codigo_barra::Corta(*leiaute, texto_);
            ASSERT_TRUE(std::holds_alternative<corte_codigo_barra::Corte>(r));
            const auto &c = std::get<corte_codigo_barra::Corte>(r);
            EXPECT_FALSE(c.erro);
            auto m = valores(c);
            EXPECT_EQ(m[QStringLiteral("CODIGO_BANCO")].toString().toInt(), QString::fromLatin1(p.banco).toInt());
            EXPECT_EQ(m[QStringLiteral("MOEDA")].toString(), QStringLiteral("9"));
            EXPECT_EQ(m[QStringLiteral("DIGITO_CODIGO_BARRA")].toString(), QLatin1String(p.digito));
            EXPECT_EQ(m[QStringLiteral("FATOR_VENCIMENTO")].toString(), QLatin1String(p.fator));
            EXPECT_EQ(texto(m[QStringLiteral("VALOR_DOCUMENTO")]), QLatin1String(p.valor));
            EXPECT_EQ(m[QStringLiteral("CAMPO_LIVRE")].toString(), QLatin1String(p.campoLivre));
        }
    }
    // Shorter texts and texts that are not digits are no slip code.
    EXPECT_FALSE(ValidaCodigoBarras(QStringLiteral("0019337370000000100050094014481606068093503")));
    EXPECT_FALSE(ValidaLinhaDigitavel(QStringLiteral("0019050095401448160690680935031433737000000010A")));
}

// What a cut does on the edges of its layout: a short code, a value in cents, two rows of one
// column, no rows, a value that is not a number, and a row naming a column that is no slip piece.
TEST_F(SlipEntry, TheCutFollowsItsLayoutAndWritesOnlySlipPieces)
{
    using namespace corte_codigo_barra;
    auto leiaute = [](std::initializer_list<Peca> pecas) {
        Leiaute l;
        for (const Peca &p : pecas) {
            l.pecas << p;
            l.posicaoMaxima = std::max(l.posicaoMaxima, p.posicao + p.tamanho - 1);
        }
        return l;
    };
    // A layout reaching position 44 and a code of 40 digits.
    const auto curto = Corta(leiaute({{"CAMPO_LIVRE", "C", 0, 20, 25}}), QString(40, u'1'));
    ASSERT_TRUE(std::holds_alternative<CodigoCurto>(curto));
    EXPECT_EQ(TextoCurto(std::get<CodigoCurto>(curto)),
              QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização "
                             "desse banco!\rExistem campos parametrizados que vão até a posição 44 e o código de "
                             "barras informado possui apenas 40 posições."));
    // Cents, and two rows of one column one after the other.
    const auto r = Corta(
        leiaute({{"VALOR_DOCUMENTO", "V", 0, 1, 10}, {"NOSSO_NUMERO", "N", 1, 11, 3}, {"NOSSO_NUMERO", "N", 2, 14, 2}}),
        QStringLiteral("000001234567890"));
    ASSERT_TRUE(std::holds_alternative<Corte>(r));
    auto m = valores(std::get<Corte>(r));
    EXPECT_EQ(texto(m[QStringLiteral("VALOR_DOCUMENTO")]), QStringLiteral("123.45"));
    EXPECT_EQ(m[QStringLiteral("NOSSO_NUMERO")].toString(), QStringLiteral("67890"));
    // No rows: nothing cut.
    const auto vazio = Corta(Leiaute{}, QStringLiteral("123"));
    EXPECT_TRUE(std::get<Corte>(vazio).colunas.isEmpty());
    // A value piece that is not a number: its columns cleared, the writing stopped with the error.
    const auto invalido =
        Corta(leiaute({{"CAMPO_LIVRE", "C", 0, 1, 2}, {"VALOR_DOCUMENTO", "V", 1, 3, 4}}), QStringLiteral("12AB34"));
    const auto &ci = std::get<Corte>(invalido);
    EXPECT_EQ(ci.colunas, (QStringList{QStringLiteral("CAMPO_LIVRE"), QStringLiteral("VALOR_DOCUMENTO")}));
    EXPECT_EQ(ci.valores.size(), 1);
    ASSERT_TRUE(ci.erro);
    // A layout row of the registry naming the line's key, its title or its value stops the cut
    // before anything is cleared.
    for (const char *coluna : {"SEQUENCIAL_TITULO_PAGAR", "ID_TITULO_PAGAR_MODALIDADE", "VALOR"}) {
        const auto recusa =
            Corta(leiaute({{"CAMPO_LIVRE", "C", 0, 1, 2}, {coluna, "X", 1, 3, 2}}), QStringLiteral("123456"));
        ASSERT_TRUE(std::holds_alternative<ColunaRecusada>(recusa)) << coluna;
        EXPECT_TRUE(TextoColunaRecusada(std::get<ColunaRecusada>(recusa)).contains(QLatin1String(coluna)));
    }
    for (const QString &c : ColunasDePeca())
        EXPECT_TRUE(ColunaDePeca(c.toLower())) << c.toStdString();
}

// A company, a supplier and a title of it, the modality form opened on a new line of it.
struct Cenario : TituloDeFornecedor {
    Cenario() : TituloDeFornecedor("SL-1", "2000.00", QDate::currentDate().addDays(-10)) {}
    // Runs `passo` on the modality form of a new line; nothing is stored.
    void novaLinha(ui::ScriptedUi &roteiro, const std::function<void(Form &)> &passo)
    {
        roteiro.onModal([&roteiro](QDialog &d) {
            auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
            ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
            roteiro.answer(ui::mrNo);
            return ui::mrCancel;
        });
        roteiro.onModal([passo](QDialog &d) {
            auto *f = qobject_cast<Form *>(&d);
            EXPECT_NE(f, nullptr);
            if (f)
                passo(*f);
            return ui::mrCancel;
        });
        ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, titulo.sequencial(), false));
    }
};

platform::db::Field &campo(Form &f, const char *c)
{
    return f.MainTable->fieldByName(QString::fromLatin1(c));
}

// Whether the handler refused (the silent abort).
bool recusa(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const platform::Abort &) {
        return true;
    }
    return false;
}

QStringList grade(Form &f, const char *coluna)
{
    QStringList out;
    if (!f.Q_Grid->active())
        return out;
    const platform::db::Field &c = f.Q_Grid->fieldByName(QString::fromLatin1(coluna));
    for (int i = 0; i < f.Q_Grid->recordCount(); ++i)
        out << f.Q_Grid->valueAt(i, c).toString();
    return out;
}

// A Banco do Brasil line paying another bank's slip: the slip's bank proposes its default type,
// a typed line and a barcode are checked as the edit is left and cut into the line, the grid
// shows the pieces and writes back what the clerk edits, and a wrong digit is refused.
TEST_F(SlipEntry, ABancoDoBrasilSlipIsCheckedCutAndShownPieceByPiece)
{
    BancoDeBoleto banco;
    Cenario c;
    ui::ScriptedUi roteiro;
    c.novaLinha(roteiro, [&](Form &f) {
        campo(f, "CODIGO_BANCO_MODALIDADE").setValue(1);
        ui::guarded([&] { f.DBEdit2Exit(f.DBEdit2); });
        f.dbFormaLancamento->setCurrentIndex(7); // "31" Pagamento de Títulos de outros Bancos
        emit f.dbFormaLancamento->activated(7);
        ASSERT_EQ(campo(f, "MODALIDADE_PAGAMENTO").asString(), QStringLiteral("31"));
        // The slip's bank: its name and its default type.
        campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(banco.codigo);
        ui::guarded([&] { f.SaiDoBancoBoleto(QStringLiteral("dbtCodBancoFornBB")); });
        EXPECT_EQ(campo(f, "ID_TIPO_CODBAR").asLargeInt(), banco.tipo);
        EXPECT_EQ(qobject_cast<QLabel *>(f.Controle(QStringLiteral("lblBancoForn")))->text(),
                  QStringLiteral("Banco de Boleto 901"));
        EXPECT_EQ(qobject_cast<QLabel *>(f.Controle(QStringLiteral("lblTipoCodBarBB")))->text(),
                  QStringLiteral("BOLETO DE TESTE"));
        EXPECT_EQ(grade(f, "NOME_CAMPO").size(), 6);
        // The same bank keeps a type the clerk chose; another type of the bank stays.
        campo(f, "ID_TIPO_CODBAR").setValue(banco.tipo + 1);
        ui::guarded([&] { f.SaiDoBancoBoleto(QStringLiteral("dbtCodBancoFornBB")); });
        EXPECT_EQ(campo(f, "ID_TIPO_CODBAR").asLargeInt(), banco.tipo + 1);
        campo(f, "ID_TIPO_CODBAR").setValue(banco.tipo);

        auto *edit = qobject_cast<QLineEdit *>(f.Controle(QStringLiteral("edtCodBarBB")));
        auto *escolha = qobject_cast<platform::controls::DBRadioGroup *>(f.Controle(QStringLiteral("rgTipoLayoutBB")));
        ASSERT_TRUE(edit && escolha);
        // The typed line: a wrong field digit refused, then the right one cut as it is left.
        escolha->setItemIndex(1);
        f.CliqueLeiaute(QStringLiteral("rgTipoLayoutBB"));
        edit->setText(QStringLiteral("00190500944014481606906809350314337370000000100"));
        EXPECT_TRUE(recusa([&] { f.SaiDoCodigoBarra(QStringLiteral("edtCodBarBB")); }));
        EXPECT_EQ(roteiro.lastMessage(),
                  QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!"));
        edit->setText(QString(48, u'1'));
        EXPECT_TRUE(recusa([&] { f.SaiDoCodigoBarra(QStringLiteral("edtCodBarBB")); }));
        EXPECT_EQ(roteiro.lastMessage(),
                  QStringLiteral("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!"));
        edit->setText(QLatin1String(kPublicados[0].linha));
        EXPECT_FALSE(recusa([&] { f.SaiDoCodigoBarra(QStringLiteral("edtCodBarBB")); }));
        EXPECT_EQ(campo(f, "CAMPO_LIVRE").asString(), QLatin1String(kPublicados[0].campoLivre));
        EXPECT_EQ(campo(f, "VALOR_DOCUMENTO").asCurrency(), dinheiro("1.00"));
        EXPECT_EQ(campo(f, "FATOR_VENCIMENTO").asString(), QStringLiteral("3737"));
        EXPECT_TRUE(grade(f, "VALOR_CAMPO").contains(QLatin1String(kPublicados[0].campoLivre)));
        EXPECT_TRUE(grade(f, "VALOR_CAMPO").contains(QStringLiteral("1")));
        // The barcode: 45 characters and a wrong general digit refused; Enter cuts a right one.
        escolha->setItemIndex(0);
        f.CliqueLeiaute(QStringLiteral("rgTipoLayoutBB"));
        edit->setText(QLatin1String(kPublicados[1].codigo) + QLatin1Char('1'));
        EXPECT_TRUE(recusa([&] { f.SaiDoCodigoBarra(QStringLiteral("edtCodBarBB")); }));
        EXPECT_EQ(roteiro.lastMessage(),
                  QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!"));
        edit->setText(QStringLiteral("07798900200000151300001112064449900815936556"));
        EXPECT_TRUE(recusa([&] { f.SaiDoCodigoBarra(QStringLiteral("edtCodBarBB")); }));
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do "
                                                        "Código de Barras não confere!"));
        edit->setText(QLatin1String(kPublicados[1].codigo));
        EXPECT_FALSE(recusa([&] { f.SaiDoCodigoBarra(QStringLiteral("edtCodBarBB")); }));
        EXPECT_EQ(campo(f, "FATOR_VENCIMENTO").asString(), QStringLiteral("3737")); // left without Enter: not cut
        int enter = Qt::Key_Return;
        ui::guarded([&] { f.TeclaNoCodigoBarra(QStringLiteral("edtCodBarBB"), enter); });
        EXPECT_EQ(campo(f, "FATOR_VENCIMENTO").asString(), QStringLiteral("9002"));
        EXPECT_EQ(campo(f, "VALOR_DOCUMENTO").asCurrency(), dinheiro("151.30"));
        // "!" and an empty edit: Enter does nothing.
        edit->setText(QStringLiteral("!"));
        ui::guarded([&] { f.TeclaNoCodigoBarra(QStringLiteral("edtCodBarBB"), enter); });
        EXPECT_EQ(campo(f, "FATOR_VENCIMENTO").asString(), QStringLiteral("9002"));
        // A form of posting that is no slip code skips every check.
        edit->setText(QStringLiteral("123"));
        f.dbFormaLancamento->setCurrentIndex(0);
        emit f.dbFormaLancamento->activated(0);
        EXPECT_FALSE(recusa([&] { f.SaiDoCodigoBarra(QStringLiteral("edtCodBarBB")); }));
        // The grid: a value edited and left reaches the line; moving to another row writes both;
        // the grid takes no new row.
        ASSERT_TRUE(f.Q_Grid->active());
        f.Q_Grid->first();
        while (!f.Q_Grid->eof() && f.Q_Grid->fieldByName(QStringLiteral("NOME_CAMPO")).asString() != "FATOR_VENCIMENTO")
            f.Q_Grid->next();
        f.Q_Grid->edit();
        f.Q_Grid->fieldByName(QStringLiteral("VALOR_CAMPO")).setValue(QStringLiteral("1381"));
        f.Q_Grid->post();
        EXPECT_EQ(campo(f, "FATOR_VENCIMENTO").asString(), QStringLiteral("1381"));
        EXPECT_TRUE(recusa([&] { f.Q_Grid->append(); }));
    });
}

// The field grid is built in memory: a caption holding quotes and a scanned text holding "'", ";"
// and "--" show as they are and run nothing; an empty barcode type leaves the grid as it was, and
// a type without rows leaves it closed.
TEST_F(SlipEntry, TheFieldGridShowsHostileTextsAsTheyAre)
{
    BancoDeBoleto banco;
    banco.limpa(0);
    banco.linhas(0, {{"CAMPO_LIVRE", 1, 20, "LIVRE 'A'; --"}, {"NOSSO_NUMERO", 21, 4, "NOSSO \"NÚMERO\""}});
    Cenario c;
    ui::ScriptedUi roteiro;
    c.novaLinha(roteiro, [&](Form &f) {
        campo(f, "CODIGO_BANCO_MODALIDADE").setValue(1);
        ui::guarded([&] { f.DBEdit2Exit(f.DBEdit2); });
        campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(banco.codigo);
        campo(f, "ID_TIPO_CODBAR").setValue(banco.tipo);
        auto *edit = qobject_cast<QLineEdit *>(f.Controle(QStringLiteral("edtCodBarBB")));
        const QString lido = QStringLiteral("x'); drop table t; -- 1234");
        edit->setText(lido);
        int enter = Qt::Key_Return;
        ui::guarded([&] { f.TeclaNoCodigoBarra(QStringLiteral("edtCodBarBB"), enter); });
        EXPECT_EQ(campo(f, "CAMPO_LIVRE").asString(), lido.left(20));
        EXPECT_EQ(campo(f, "NOSSO_NUMERO").asString(), lido.mid(20, 4));
        QStringList descricoes = grade(f, "DESCRICAO_CAMPO"), valores_ = grade(f, "VALOR_CAMPO");
        descricoes.sort();
        valores_.sort();
        EXPECT_EQ(descricoes, (QStringList{QStringLiteral("LIVRE 'A'; --"), QStringLiteral("NOSSO \"NÚMERO\"")}));
        QStringList esperados{lido.left(20), lido.mid(20, 4)};
        esperados.sort();
        EXPECT_EQ(valores_, esperados);
        // An empty type leaves the grid; a type without rows closes it.
        campo(f, "ID_TIPO_CODBAR").clear();
        f.MontaGradeCamposBoleto();
        EXPECT_EQ(grade(f, "NOME_CAMPO").size(), 2);
        campo(f, "ID_TIPO_CODBAR").setValue(banco.tipo + 1);
        banco.limpa(0);
        f.MontaGradeCamposBoleto();
        EXPECT_FALSE(f.Q_Grid->active());
    });
    EXPECT_EQ(roteiro.messages.size(), 0) << roteiro.lastMessage().toStdString();
}

// The workstation's scanner row for the test's session, removed afterwards.
struct Leitor {
    QString estacao = QStringLiteral("ESTACAO-TESTE-LEITOR");
    Leitor(const QString &porta, const char *taxa = "9600", const char *dados = "8", const char *parada = "1",
           const char *paridade = "'Nenhum'", const char *fluxo = "'Nenhum'")
    {
        qputenv("ClientName", estacao.toLatin1());
        exec(QStringLiteral("delete from zorva_pcp.parametro_balanca where estacao = '%1';"
                            "insert into zorva_pcp.parametro_balanca (codigo_empresa, estacao, porta_leitor, "
                            "bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor, "
                            "controle_fluxo_leitor) values (%2, '%1', %3, %4, %5, %6, %7, %8)")
                 .arg(estacao)
                 .arg(EmpresaAtual().toLongLong())
                 .arg(porta.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + porta + QLatin1Char('\''))
                 .arg(QLatin1String(taxa), QLatin1String(dados), QLatin1String(parada), QLatin1String(paridade),
                      QLatin1String(fluxo)));
    }
    void muda(const QString &colunas) const
    {
        exec(QStringLiteral("update zorva_pcp.parametro_balanca set %1 where estacao = '%2'").arg(colunas, estacao));
    }
    ~Leitor()
    {
        exec(QStringLiteral("delete from zorva_pcp.parametro_balanca where estacao = '%1'").arg(estacao));
        qunsetenv("ClientName");
    }
};

// Waits (on the events, up to a deadline) until the condition holds.
bool espera(const std::function<bool()> &condicao)
{
    QDeadlineTimer prazo(10000);
    while (!condicao() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condicao();
}

// The scanner's settings from the workstation's row, as a table of rows and what the port takes.
TEST_F(SlipEntry, TheScannerTakesTheWorkstationsLineSettings)
{
    Terminal t;
    ASSERT_FALSE(t.nome.isEmpty());
    Leitor leitor(t.nome, "115200", "8", "NULL", "'Nenhum'", "'Hardware'");
    Cenario c;
    ui::ScriptedUi roteiro;
    c.novaLinha(roteiro, [&](Form &f) {
        using namespace platform::serial;
        // 115200 is no rate of the list: the design's 9600 stays; no stop bits give two.
        EXPECT_TRUE(f.ComPortLeitor->connected()) << roteiro.lastMessage().toStdString();
        EXPECT_EQ(f.ComPortLeitor->baudRate(), 9600);
        termios ajustes = t.ajustes();
        EXPECT_EQ(cfgetospeed(&ajustes), speed_t(B9600));
        EXPECT_EQ(f.ComPortLeitor->stopBits(), StopBits::Two);
        EXPECT_EQ(f.ComPortLeitor->parity(), Parity::None);
        EXPECT_EQ(f.ComPortLeitor->flowControl(), FlowControl::Hardware);
        EXPECT_EQ(qobject_cast<QLabel *>(f.Controle(QStringLiteral("lblCodBarBrasil")))->text(),
                  QStringLiteral("Leitor CodBar ativado"));
        const struct {
            const char *colunas;
            int taxa, dados;
            StopBits parada;
            Parity paridade;
            FlowControl fluxo;
        } casos[] = {
            {"bits_segundos_leitor = 19200, bits_dados_leitor = 7, bits_parada_leitor = 1, paridade_leitor = 'Par', "
             "controle_fluxo_leitor = 'Software'",
             19200, 7, StopBits::One, Parity::Even, FlowControl::Software},
            {"bits_segundos_leitor = 19200, bits_dados_leitor = 7, bits_parada_leitor = 1, paridade_leitor = 'Ímpar', "
             "controle_fluxo_leitor = 'Software'",
             19200, 7, StopBits::One, Parity::Odd, FlowControl::Software},
            {"bits_segundos_leitor = 4800, bits_dados_leitor = 9, bits_parada_leitor = 1.5, paridade_leitor = 'Marca', "
             "controle_fluxo_leitor = 'Outro'",
             4800, 7, StopBits::OnePointFive, Parity::Mark, FlowControl::Software},
            {"bits_segundos_leitor = 2400, bits_dados_leitor = 8, bits_parada_leitor = 2, paridade_leitor = 'Qualquer', "
             "controle_fluxo_leitor = 'Nenhum'",
             2400, 8, StopBits::Two, Parity::Space, FlowControl::None},
        };
        for (const auto &k : casos) {
            leitor.muda(QString::fromUtf8(k.colunas));
            f.ConfiguraLeitorCodBar();
            SCOPED_TRACE(k.colunas);
            EXPECT_EQ(f.ComPortLeitor->baudRate(), k.taxa);
            EXPECT_EQ(f.ComPortLeitor->dataBits(), k.dados);
            EXPECT_EQ(f.ComPortLeitor->stopBits(), k.parada);
            EXPECT_EQ(f.ComPortLeitor->parity(), k.paridade);
            EXPECT_EQ(f.ComPortLeitor->flowControl(), k.fluxo);
        }
    });
}

// A code read by the scanner lands trimmed in the barcode edit of the paying bank (the bills'
// edit for form "11"); a bank without a tab is told to the clerk.
TEST_F(SlipEntry, AScannedCodeLandsInThePayingBanksEdit)
{
    Terminal t;
    ASSERT_FALSE(t.nome.isEmpty());
    Leitor leitor(t.nome);
    Cenario c;
    ui::ScriptedUi roteiro;
    c.novaLinha(roteiro, [&](Form &f) {
        ASSERT_TRUE(f.ComPortLeitor->connected()) << roteiro.lastMessage().toStdString();
        campo(f, "CODIGO_BANCO_MODALIDADE").setValue(341);
        ui::guarded([&] { f.DBEdit2Exit(f.DBEdit2); });
        t.escreve("  23790001161206444990808159365561790020000015130\r\n");
        auto *itau = qobject_cast<QLineEdit *>(f.Controle(QStringLiteral("edtCodBarItau")));
        EXPECT_TRUE(espera([&] { return !itau->text().isEmpty(); }));
        EXPECT_EQ(itau->text(), QStringLiteral("23790001161206444990808159365561790020000015130"));
        // Form "11": the bills-and-taxes edit of the banks that have one.
        const struct {
            int banco;
            const char *leiaute, *edit;
        } rotas[] = {{33, "", "edtCodBarraSantanderCtaTriComCodigoBarra"},
                     {41, "", "EdtCodBarraBanrisulCtaTriComCodigoBarra"},
                     {237, "CNAB 240", "edtCodBarraBradescoCtaTriComCodigoBarra"},
                     {637, "", "EdtCodBarraSofisaCtaTriComCodigoBarra"},
                     {756, "", "EdtCodBarraSicoobCtaTriComCodigoBarra"},
                     {1, "", "edtCodBarBB"},
                     {237, "PAGFOR", "ed_Codigo_Barra"}};
        campo(f, "MODALIDADE_PAGAMENTO").setValue(QStringLiteral("11"));
        for (const auto &r : rotas) {
            campo(f, "CODIGO_BANCO_MODALIDADE").setValue(r.banco);
            f.leiaute_pagfor = QString::fromLatin1(r.leiaute);
            const QString codigo = QStringLiteral("8%1").arg(r.banco);
            f.ComDataPacketLeitorPacket(f.ComDataPacketLeitor, QStringLiteral(" ") + codigo + QStringLiteral(" "));
            auto *e = qobject_cast<QLineEdit *>(f.Controle(QString::fromLatin1(r.edit)));
            ASSERT_NE(e, nullptr) << r.edit;
            EXPECT_EQ(e->text(), codigo) << r.edit;
        }
        campo(f, "CODIGO_BANCO_MODALIDADE").setValue(104);
        const qsizetype antes = roteiro.messages.size();
        t.escreve("123\r\n");
        EXPECT_TRUE(espera([&] { return roteiro.messages.size() > antes; }));
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"));
    });
}

// Without a row for the workstation no port opens and nothing is said; a device that cannot be
// opened is told to the clerk, and the form opens all the same.
TEST_F(SlipEntry, WithoutAScannerTheFormOpensAndSaysWhyWhenItFails)
{
    Cenario c;
    {
        qputenv("ClientName", "ESTACAO-SEM-LEITOR");
        ui::ScriptedUi roteiro;
        c.novaLinha(roteiro, [&](Form &f) {
            EXPECT_FALSE(f.ComPortLeitor->connected());
            EXPECT_EQ(qobject_cast<QLabel *>(f.Controle(QStringLiteral("lblCodBarBrasil")))->text(),
                      QStringLiteral("Leitor CodBar"));
            EXPECT_EQ(qobject_cast<QLabel *>(f.Controle(QStringLiteral("lblCodBarBrd")))->text(),
                      QStringLiteral("Leitor CodBar desativado"));
        });
        EXPECT_TRUE(roteiro.messages.isEmpty());
        qunsetenv("ClientName");
    }
    Leitor leitor(QStringLiteral("/dev/nao-existe-leitor"));
    ui::ScriptedUi roteiro;
    bool aberta = false;
    c.novaLinha(roteiro, [&](Form &f) { aberta = !f.ComPortLeitor->connected(); });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(roteiro.lastMessage(),
              QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no "
                             "cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"));
}

} // namespace
