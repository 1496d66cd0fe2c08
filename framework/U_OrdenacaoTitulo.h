#pragma once
// The title-click sort of the list and record grids: the query's SQL keeps everything before
// its last "/* Clausula ORDER BY */" line, then gets that marker again and
// "ORDER BY" with the clicked column's name in double quotes, and is reopened. Every click
// sorts ascending. The name is the dataset's own field name, quoted as an identifier.
#include "core/TextConstant.h"
#include "db/Query.h"

// Without the ORDER BY marker (or with it on the first line) the line "/* Clausula WHERE */" is
// appended first. `mantemWhere`: append it only when the text has no WHERE marker at all.
void OrdenaPorCampo(platform::db::Query &query, const QString &nomeCampo, bool mantemWhere = false);

// The field name as a quoted identifier ("NOME", a double quote inside doubled).
QString CampoEntreAspas(const QString &nomeCampo);

// The line index (from 0) of the last line containing `marcador`; 0 when there is none.
int UltimaLinhaCom(const QStringList &linhas, const QString &marcador);

inline constexpr platform::TextConstant kClausulaWhere = u"/* Clausula WHERE */";
// A list statement of the schema: the registered instances of the templates that wrap a
// caller's statement wrap this one, so the statement check prepares each template whole.
inline constexpr platform::TextConstant kListaDeExemplo = u"SELECT codigo_empresa, razao_social FROM zorva_fis.empresa";
inline constexpr platform::TextConstant kClausulaOrderBy = u"/* Clausula ORDER BY */";
