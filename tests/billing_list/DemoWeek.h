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
