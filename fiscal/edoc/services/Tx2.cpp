#include "Tx2.h"

#include "U_FuncoesTexto.h"
#include "db/Dataset.h"
#include "db/Field.h"

namespace tx2 {

void writeTx2Fields(QStringList &lista, const platform::db::Dataset &q)
{
    const int colunas = q.fieldCount();
    if (colunas < 2)
        return;
    for (int i = 0; i < colunas - 1; ++i) {
        const platform::db::Field *f = q.fields().at(i);
        if (f->isNull())
            continue;
        lista << f->fieldName().toUpper() + u'=' + JuntaLinhas(f->asString());
    }
}

QString Texto(const QStringList &linhas)
{
    return linhas.join(QStringLiteral("\r\n"));
}

} // namespace tx2
