#pragma once
// The pieces the record windows write their layouts with: a data control bound to a field of the
// window's source (when the window has one), a caption, the search button of a code and the
// looked-up name beside it.

#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "db/Dataset.h"
#include "ui/LayoutBuilder.h"

#include <QColor>
#include <QLabel>
#include <QStyle>

namespace construcao_detalhe {

// A setting that binds a data control to the field `campo` of `ds` (its name in UTF-8: a list's
// columns are named with accents, "Número Ordem Compra"); nothing without a source.
inline auto Liga(platform::db::DataSource *ds, const char *campo)
{
    return [ds, campo](auto *w) {
        if (ds)
            w->bind(ds, QString::fromUtf8(campo));
    };
}

// A caption, of a fixed width when one is given.
inline platform::ui::layout::Item Rotulo(const char *nome, const char *texto, int largura = 0)
{
    using namespace platform::ui::layout;
    return largura ? make<QLabel>(QString::fromLatin1(nome), text(QString::fromUtf8(texto)), fixedWidth(largura))
                   : make<QLabel>(QString::fromLatin1(nome), text(QString::fromUtf8(texto)));
}

// The search button of a code field.
inline platform::ui::layout::Item Busca(platform::controls::SpeedButton *&b, const char *nome)
{
    using namespace platform::ui::layout;
    return make(b, QString::fromLatin1(nome), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24));
}

// The same with its hint.
inline platform::ui::layout::Item Busca(platform::controls::SpeedButton *&b, const char *nome, const char *dica)
{
    using namespace platform::ui::layout;
    return make(b, QString::fromLatin1(nome), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                tooltip(QString::fromUtf8(dica)));
}

// The looked-up name beside a code: bold, dark blue, taking the width left.
inline platform::ui::layout::Item Nome(platform::controls::DBText *&t, const char *objeto, platform::db::DataSource *ds,
                                       const char *campo)
{
    using namespace platform::ui::layout;
    return grow(make(t, QString::fromLatin1(objeto), Liga(ds, campo), bold(), textColor(QColor(0, 0, 128))));
}

} // namespace construcao_detalhe
