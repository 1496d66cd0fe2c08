#pragma once
// The listing of a browse window's rows on A4 portrait (margins 6.35 mm): the company's logo, the
// title, the company and the state boxes of the search in the header, one line per row in the
// given columns, a "Total" line summing the value columns, and the footer "ZORVA - Sistemas
// Corporativos" with the date of issue, the page and the user.
#include "report/Report.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <span>

class QCheckBox;

namespace listagem_titulos {

struct Coluna {
    const char16_t *titulo;
    const char *campo;
    double largura; // mm
    bool valor;     // a value: right-aligned as "##,##0.00" and totalled
};

struct Listagem {
    QString titulo;
    platform::db::Dataset *dataset = nullptr;
    QString empresa;            // the company chosen, after "Empresa: "
    QList<QCheckBox *> estados; // shown as "[X] Abertos" / "[  ] Liquidados"
    std::span<const Coluna> colunas;
    // The company's logo, asked before printing (an empty picture on any failure).
    std::function<QImage()> logotipo;
};

std::unique_ptr<platform::report::Report> Cria(const Listagem &l);

} // namespace listagem_titulos
