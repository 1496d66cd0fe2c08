#pragma once
// What the editor's tabs build their grids and buttons from: a column list, a named data source,
// a display format over several fields and a tab's speed button with its glyph beside its text.
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "db/Dataset.h"
#include "db/Query.h"

#include <QStyle>
#include <cstddef>
#include <initializer_list>

namespace abas_titulo {

struct Coluna {
    const char *campo;
    const char16_t *titulo;
    int largura;
};

template <std::size_t N>
void Colunas(platform::controls::DBGrid *g, const Coluna (&colunas)[N])
{
    for (const Coluna &c : colunas)
        g->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
}

inline void Formato(platform::db::Dataset &d, std::initializer_list<const char *> campos, const QString &formato)
{
    for (const char *c : campos)
        if (platform::db::Field *f = d.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(formato);
}

inline platform::db::DataSource *Fonte(QObject *dono, const char *nome, platform::db::Query *q)
{
    auto *ds = new platform::db::DataSource(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->setDataSet(q);
    return ds;
}

inline platform::controls::SpeedButton *Botao(platform::controls::SpeedButton *&b, QWidget *aba, const char *nome,
                                              const char *texto, const char *dica, QStyle::StandardPixmap glifo)
{
    b = new platform::controls::SpeedButton(QString::fromUtf8(texto), aba, QString::fromLatin1(nome),
                                            QString::fromUtf8(dica));
    b->setGlyph(glifo);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

} // namespace abas_titulo
