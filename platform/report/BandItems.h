#pragma once
// Short hands for the items a report's bands are built of: a label, a field of a dataset and a
// rule, each placed in millimetres with its font size, weight and alignment in one call.
#include "report/Report.h"

namespace platform::report::items {

struct Estilo {
    double pt = 8;
    bool negrito = false;
    bool italico = false;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    double altura = 4;
};

inline void aplica(TextItem *t, const Estilo &e)
{
    t->font.setPointSizeF(e.pt);
    t->font.setBold(e.negrito);
    t->font.setItalic(e.italico);
    t->alignment = e.alinhamento | Qt::AlignTop;
}

inline Label *rotulo(Band *b, const QString &nome, const QString &texto, double x, double y, double w,
                     const Estilo &e = {})
{
    auto *l = b->add<Label>(nome, texto);
    l->setGeometry(x, y, w, e.altura);
    aplica(l, e);
    return l;
}

// A field of the report's dataset (or of `ds`), printed with a display format.
inline DBText *campo(Band *b, const QString &nome, const QString &campo, double x, double y, double w,
                     const Estilo &e = {}, const QString &formato = {}, db::Dataset *ds = nullptr)
{
    auto *t = b->add<DBText>(nome, campo);
    t->setGeometry(x, y, w, e.altura);
    aplica(t, e);
    t->displayFormat = formato;
    if (ds)
        t->dataset = ds;
    return t;
}

inline Shape *regua(Band *b, const QString &nome, double x, double y, double w)
{
    auto *s = b->add<Shape>(nome, Shape::HorizontalLine);
    s->setGeometry(x, y, w, 0.3);
    return s;
}

} // namespace platform::report::items
