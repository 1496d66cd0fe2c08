#include "SettlementFixture.h"

#include "../billing_list/DemoWeek.h"
#include "C_OrdemCompra.h"
#include "db/Query.h"

#include <QDate>

using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace settlement_test {

QString sql(const QString &texto)
{
    return TestDatabase::instance().scalar(texto);
}

void preparaSuite()
{
    testing_support::attachLibrary();
    demoWeekToToday();
    // Two categories of the settlement form: one that prints invoices, one that does not.
    TestDatabase::instance().exec(QStringLiteral(
        "insert into zorva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, visibilidade, "
        "  imprime_nota_devolucao, contabilizar, forma_pgto_sefaz, desc_meio_pagamento_sefaz) values "
        "  (9101, 'COMPRA DE GADO TESTE', 'F', 1, 1, '18', 'TRANSFERENCIA'), "
        "  (9102, 'GADO SEM NOTA TESTE', 'F', 0, 0, '99', 'CARTEIRA') "
        "on conflict (sequencial_categoria_entrada) do nothing"));
}

void posicionaLista(TF_FaturamentoEntrada &lista, int empresa, qint64 ordem)
{
    lista.Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), empresa);
    platform::db::Query &q = *lista.MainTable;
    q.close();
    q.setSql(TCF_OrdemCompra::SqlListaOrdens());
    q.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
    q.paramByName(QStringLiteral("SITUACAO1")).setValue(QStringLiteral("RE"));
    for (const char *p : {"SITUACAO2", "SITUACAO3", "SITUACAO4", "SITUACAO5", "SITUACAO6"})
        q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("--"));
    for (const char *p : {"ORDEM_COMPRA", "ABATE", "FECHAMENTO", "EMISSAO", "PROPRIETARIO", "ASSESSOR", "ID_ESPECIE_GADO"})
        q.paramByName(QString::fromLatin1(p)).setValue(0);
    q.paramByName(QStringLiteral("DATA_INICIO")).setAsDate(QDate::currentDate());
    q.paramByName(QStringLiteral("DATA_FIM")).setAsDate(QDate::currentDate());
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    q.open();
}

qint64 notaProdutor(const testing_support::OrdemCompra &ordem, int numero)
{
    return sql(QStringLiteral("insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, "
                              "  id_propriedade_rural, numero_nota_fiscal_produtor, serie, data_emissao, valor_total) "
                              "values (nextval('zorva_pec.sq_nota_fiscal_produtor'), %1, %2, %3, '1', "
                              "  date '2026-01-05', 1000) returning id_nota_fiscal_produtor")
                   .arg(ordem.id())
                   .arg(ordem.idPropriedadeRural())
                   .arg(numero))
        .toLongLong();
}

std::unique_ptr<testing_support::NotaEntrada> notaEntrada(qint64 acerto, const NotaDados &d)
{
    auto nota = std::make_unique<testing_support::NotaEntrada>(
        acerto, testing_support::NotaEntradaDados{.situacao = d.situacao,
                                                  .numero = 7000 + acerto,
                                                  .emissao = QDate(2026, 1, 6),
                                                  .entrada = QDate(2026, 1, 7),
                                                  .categoria = d.categoria,
                                                  .formaPagamentoSefaz = QStringLiteral("18"),
                                                  .descricaoMeioPagamentoSefaz = QStringLiteral("TRANSFERENCIA"),
                                                  .situacaoNfe = d.situacaoNfe});
    if (d.vinculada)
        TestDatabase::instance().exec(
            QStringLiteral(
                "insert into zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, "
                "  sequencial_nota_entrada) values (nextval('zorva_pec.sq_acerto_nota_fiscal'), %1, 'F', %2)")
                .arg(acerto)
                .arg(nota->sequencial()));
    return nota;
}

Detalhe::Detalhe(int empresa, qint64 ordem, int sorteio)
{
    lista_ = ui::make<TF_FaturamentoEntrada>();
    lista_->show();
    posicionaLista(*lista_, empresa, ordem);
    w_ = ui::make<TF_FaturamentoDetalhe>();
    w = w_.get();
    if (sorteio >= 0)
        ui.answerRandom(sorteio);
    w->show();
}

Detalhe::~Detalhe()
{
    w_.reset();
    lista_.reset();
}

QVariant Detalhe::valor(qint64 acerto, const char *campo) const
{
    platform::db::Query &q = *w->Q_Acerto;
    for (int i = 0; i < q.recordCount(); ++i)
        if (q.valueAt(i, q.fieldByName(QStringLiteral("ID_ACERTO"))).toLongLong() == acerto)
            return q.valueAt(i, q.fieldByName(QString::fromLatin1(campo)));
    return QStringLiteral("<no row>");
}

} // namespace settlement_test
