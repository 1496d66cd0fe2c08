#pragma once
// The demo week is counted from the day the template was made: brings it to today.
#include "TestDatabase.h"

#include <QDate>

inline void demoWeekToToday()
{
    auto &db = testing_support::TestDatabase::instance();
    const QDate demo = QDate::fromString(
        db.scalar(QStringLiteral("select to_char(data_abate, 'YYYY-MM-DD') from zorva_pec.ordem_compra_gado "
                                 "where id_ordem_compra_gado = 1")),
        Qt::ISODate);
    const qint64 dias = demo.daysTo(QDate::currentDate());
    if (dias != 0)
        db.exec(QStringLiteral("update zorva_pec.ordem_compra_gado set "
                               "data_compra = data_compra + %1 * interval '1 day', "
                               "data_abate = data_abate + %1 * interval '1 day', "
                               "data_embarque = data_embarque + %1 * interval '1 day', "
                               "data_emissao = data_emissao + %1 * interval '1 day', "
                               "data_fechamento = data_fechamento + %1 * interval '1 day', "
                               "data_aprovacao = data_aprovacao + %1 * interval '1 day', "
                               "data_liberacao_fat = data_liberacao_fat + %1 * interval '1 day'")
                    .arg(dias));
}

// Demo order 1 as the demo has it: without settlements (one a test entered is taken away with its
// entry invoice), its producer invoices and its lot free.
inline void demoOrder1WithoutSettlements()
{
    testing_support::TestDatabase::instance().exec(
        QStringLiteral("delete from zorva_pec.item_especie_nota where sequencial_nota_entrada in "
                       "  (select sequencial_nota_entrada from zorva_pec.acerto where id_ordem_compra_gado = 1);"
                       "delete from zorva_mat.nota_entrada where sequencial_nota_entrada in "
                       "  (select sequencial_nota_entrada from zorva_pec.acerto where id_ordem_compra_gado = 1);"
                       "update zorva_pec.nota_fiscal_produtor set id_acerto = null where id_ordem_compra_gado = 1;"
                       "update zorva_pec.lote_abate set id_acerto = null, integral = 1, incentivo_utilizado = 0 "
                       " where id_ordem_compra_gado = 1;"
                       "delete from zorva_pec.acerto where id_ordem_compra_gado = 1"));
}
