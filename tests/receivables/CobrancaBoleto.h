#pragma once
// A company that collects its receivable titles with bank slips, for the slip tests: bank 237,
// wallet 09, an account of its own with a range of numbers, a payer with a billing address and an
// entity, a collection type "CO"; its titles, and the slip e-mail with the payer's finance
// addresses when asked. Everything it made is removed with it.
#include "Builders.h"
#include "TestDatabase.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_ZORVA.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace testing_support {

// A company collecting through bank 237, wallet 09, in an account of its own with a range of
// numbers; a payer with a billing address and finance addresses; a collection type "CO".
struct Cobranca {
    Empresa empresa;
    ClienteFinanceiro cliente{ClienteFinanceiroDados{QStringLiteral("Frigorífico Cliente Ltda"),
                                                     QStringLiteral("CLIENTE"), QStringLiteral("12.ABC.345/01DE-35"),
                                                     QString(), true}};
    ContaCorrente conta{
        ContaCorrenteDados{237, QStringLiteral("1234567"), QStringLiteral("8"), QStringLiteral("COBRANCA")}};
    const qint64 carteira, especie;
    Cobranca() : carteira(9100 + empresa.codigo() % 800), especie(9100 + empresa.codigo() % 800)
    {
        TestDatabase::instance().exec(
            QStringLiteral(
                "insert into zorva_fin.carteira (codigo_carteira, descricao, carteira_impressao, dias_protesto) "
                "values (%1, 'Carteira 09', '09', 5);"
                "insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco, "
                "  codigo_carteira, multa, percentual_mora_diaria) values (%2, 'COBRANÇA TESTE', 'CO', 237, %1, 2, 0.033);"
                "update zorva_fin.conta_corrente set codigo_empresa = %3, codigo_cedente = '123456', "
                "  digito_cedente = '7', nosso_numero_ini = 1, nosso_numero_fim = 99999999999 "
                "  where sequencial_conta_corrente = %4;"
                "update zorva_fin.cliente set endereco = 'Rua Um', numero = '10', bairro = 'Centro', "
                "  endereco_cobranca = 'Av. Cobrança', numero_cobranca = '200', bairro_cobranca = 'Vila', "
                "  cep_cobranca = '79000-000', tipo_pessoa = 'J' where codigo_cliente = %5;"
                "update zorva_fis.empresa set endereco = 'Rod. BR 163', numero = 'km 5', bairro = 'Distrito', "
                "  cep = '79100000' where codigo_empresa = %3;")
                .arg(carteira)
                .arg(especie)
                .arg(empresa.codigo())
                .arg(conta.sequencial())
                .arg(cliente.codigo()));
    }
    ~Cobranca()
    {
        TestDatabase::instance().exec(
            QStringLiteral("delete from zorva.notificacao_anexo where id_notificacao in (select id_notificacao from "
                           "  zorva.notificacao where codigo_empresa = %3);"
                           "delete from zorva.notificacao where codigo_empresa = %3;"
                           "delete from zorva_fin.parametros where codigo_empresa = %3;"
                           "delete from zorva_ven.entidade_email where id_entidade = (select id_entidade from "
                           "  zorva_fin.cliente where codigo_cliente = %4);"
                           "delete from zorva_fin.especie_cobranca where id_especie_cobranca = %2;"
                           "delete from zorva_fin.carteira where codigo_carteira = %1;")
                .arg(carteira)
                .arg(especie)
                .arg(empresa.codigo())
                .arg(cliente.codigo()));
    }
    // A collection title of the payer through the company's account, with a 2% fine.
    TituloReceberDados dados(const QString &numero, const QDate &emissao, const QDate &vencimento,
                             const QString &valor = QStringLiteral("1500.00")) const
    {
        TituloReceberDados d;
        d.numero = numero;
        d.especieCobranca = especie;
        d.banco = 237;
        d.contaCorrente = conta.sequencial();
        d.cliente = cliente.codigo();
        d.emissao = emissao;
        d.vencimento = vencimento;
        d.valor = valor;
        d.multa = QStringLiteral("2");
        return d;
    }
    std::unique_ptr<TituloReceber> titulo(const QString &numero, const QString &valor = QStringLiteral("1500.00"))
    {
        return std::make_unique<TituloReceber>(empresa, dados(numero, QDate(2026, 3, 1), QDate(2026, 3, 10), valor));
    }
    // The notification process and template enviaEmail names (once per test program).
    static void PreparaEmail()
    {
        TestDatabase::instance().exec(QStringLiteral(
            "insert into zorva.processo_notificacao (id_processo_notificacao, descricao, remetente_default) "
            "values (9901, 'Boletos teste', 'cobranca@frigorifico.example') on conflict do nothing;"
            "insert into zorva.auto_texto (id_auto_texto, nome, assunto, mensagem, id_processo_notificacao) "
            "values (9901, 'Boleto', 'Boleto <TITULO_NUMERO_NOTA>', "
            "'Segue o boleto <LISTA_ANEXO> de <CLIENTE_RAZAO_SOCIAL>', 9901) on conflict do nothing"));
    }
    void enviaEmail(const QStringList &enderecos)
    {
        const QString entidade = TestDatabase::instance().scalar(
            QStringLiteral("select id_entidade from zorva_fin.cliente where codigo_cliente = %1")
                .arg(cliente.codigo()));
        TestDatabase::instance().exec(
            QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, enviar_email_boleto, "
                           "  id_auto_texto) values (%1, %1, 1, 9901) on conflict (id_parametro) do update "
                           "  set enviar_email_boleto = 1, id_auto_texto = 9901")
                .arg(empresa.codigo()));
        int i = 0;
        for (const QString &e : enderecos)
            TestDatabase::instance().exec(
                QStringLiteral(
                    "insert into zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail) "
                    "values (%1, %2, '%3', 'FI')")
                    .arg(entidade.toLongLong() * 10 + ++i)
                    .arg(entidade, e));
    }
};

// The bytes of a stored slip.
inline const QByteArray kPdf = "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n";

// The collection company with the title type and commitment its titles carry, and the titles made
// through it (removed with it).
struct CobrancaComTitulos : Cobranca {
    EspecieTitulo especieTitulo{{0, QStringLiteral("DUP")}};
    Empenho empenho;
    std::vector<std::unique_ptr<TituloReceber>> titulos;
    // A collection title of 1500.00 issued two days ago, due on `vencimento`.
    qint64 novo(const QString &numero, const QDate &vencimento)
    {
        TituloReceberDados d = dados(numero, QDate::currentDate().addDays(-2), vencimento);
        d.especieTitulo = especieTitulo.sequencial();
        d.empenho = empenho.codigo();
        titulos.push_back(std::make_unique<TituloReceber>(empresa, d));
        return titulos.back()->sequencial();
    }
    // The slip of `titulo` drawn by the engine as the title screen draws it, while the collection
    // type and account are in homologation: it stores the key of their present configuration.
    static void geraBoletoEmHomologacao(qint64 titulo)
    {
        platform::ui::ScriptedUi roteiro;
        const auto motor = platform::ui::make<TF_eDocImpressaoBoleto>();
        motor->Boletos().ImpressaoBoletoPelaTelaTituloReceber = true;
        LimpaClausulaIn(10);
        GravaClausulaIn(10, titulo);
        motor->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate::currentDate(),
                           QStringLiteral("Homologação"), true, false, false);
    }
};

// The stored slips of a title, counted; the reasons of its last slip run, in writing order.
inline int boletos(qint64 titulo)
{
    return TestDatabase::instance()
        .scalar(
            QStringLiteral("select count(*) from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1")
                .arg(titulo))
        .toInt();
}
inline QStringList inconsistencias(qint64 titulo)
{
    const QString t = TestDatabase::instance().scalar(
        QStringLiteral("select string_agg(mensagem, '|' order by id_titulo_receb_inconsistencia) "
                       "from zorva_fin.titulo_receb_inconsistencia where sequencial_titulo_receber = %1")
            .arg(titulo));
    return t.isEmpty() ? QStringList() : t.split(u'|');
}

} // namespace testing_support
