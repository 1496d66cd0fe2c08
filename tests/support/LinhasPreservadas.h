#pragma once
// Demo rows a driven test changes, put back as they were when the test ends, so the other tests of
// its program read the demo as it was: rows with a key are written back in place (their dependants
// stay), the others are replaced by their copies. The copies are tables of the test database.
#include "TestDatabase.h"

#include <QList>
#include <QString>

namespace testing_support {

class LinhasPreservadas {
public:
    LinhasPreservadas() = default;
    LinhasPreservadas(const LinhasPreservadas &) = delete;
    LinhasPreservadas &operator=(const LinhasPreservadas &) = delete;
    ~LinhasPreservadas()
    {
        auto &db = TestDatabase::instance();
        for (auto g = m_guardados.crbegin(); g != m_guardados.crend(); ++g) {
            if (g->chave.isEmpty()) {
                db.exec(QStringLiteral("delete from %1 where %2; insert into %1 select * from %3")
                            .arg(g->tabela, g->condicao, g->copia));
            } else {
                const QString colunas = db.scalar(
                    QStringLiteral("select string_agg(quote_ident(column_name), ',' order by ordinal_position) "
                                   "from information_schema.columns where table_schema || '.' || table_name = '%1'")
                        .arg(g->tabela));
                db.exec(QStringLiteral("update %1 t set (%2) = (select %2 from %3 c where c.%4 = t.%4) "
                                       "where t.%4 in (select %4 from %3)")
                            .arg(g->tabela, colunas, g->copia, g->chave));
            }
            db.exec(QStringLiteral("drop table %1").arg(g->copia));
        }
    }

    // The rows of `tabela` that meet `condicao`, by their key column `chave` (empty: none).
    void guarda(const QString &tabela, const QString &condicao, const QString &chave)
    {
        Guardado g{tabela, condicao, chave, QStringLiteral("public.linhas_preservadas_%1").arg(m_guardados.size())};
        TestDatabase::instance().exec(
            QStringLiteral("create table %1 as select * from %2 where %3").arg(g.copia, tabela, condicao));
        m_guardados << g;
    }

private:
    struct Guardado {
        QString tabela, condicao, chave, copia;
    };
    QList<Guardado> m_guardados;
};

} // namespace testing_support
