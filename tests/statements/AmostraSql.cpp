// The scan's fixture: a unit that registers one of its two texts. The scan must find the other.
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"

#include <QString>

namespace statements_test {

QString textoForaDoRegistro();
QString conexaoPeloApelido();

namespace {

constexpr platform::TextConstant kEmpresas = uR"SQL(SELECT /*PRG# 1*/ codigo_empresa
  FROM zorva_fis.empresa
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";

} // namespace

ZORVA_SQL_UNIT({"kEmpresas", kEmpresas});

QString textoForaDoRegistro()
{
    return QStringLiteral("select cast(null as varchar(2)) as conector where 1 = 0");
}

QString conexaoPeloApelido()
{
    return QStringLiteral("Data_Base");
}

} // namespace statements_test
