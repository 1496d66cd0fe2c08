/*
 * Prepares the database rows and the window state that form tests rely on. preparaBanco comes
 * first, because the other database helpers need the table it creates. insereLinha and
 * defineDireitos then seed rows and rights, and a Registro built afterwards reads the seeded rows
 * when its constructor opens the query. linhasGravadas turns the table into one text that a test
 * can compare.
 */
#include "FormFixtures.h"

#include "U_Frame.h"
#include "U_Globais.h"

#include <QApplication>
#include <QTest>

using testing_support::TestDatabase;

namespace forms_test {

void preparaBanco()
{
    static bool criada = false;
    auto &db = TestDatabase::instance();
    // The flag is set only after the setup calls return, so an exception among them leaves it
    // false and the next call tries again.
    if (!criada) {
        testing_support::attachLibrary();
        InstalaTratadorExcecoes();
        db.exec(QStringLiteral(
            "create table zorva.teste_registro (id integer primary key, nome varchar(20) not null, "
            "valor numeric(12,2) check (valor >= 0), ativo varchar(1), obs varchar(200))"));
        db.exec(QStringLiteral("grant select, insert, update, delete on zorva.teste_registro to zorva_user"));
        criada = true;
    }
    db.exec(QStringLiteral("delete from zorva.teste_registro"));
    db.exec(QStringLiteral("delete from zorva.permissao_usuario"));
}

void defineDireitos(int noInsert, int noUpdate, int noDelete)
{
    TestDatabase::instance().exec(
        QStringLiteral("insert into zorva.permissao_usuario (usuario, no_insert, no_update, no_delete) "
                       "values ('faturista', %1, %2, %3) on conflict (usuario) do update set "
                       "no_insert = excluded.no_insert, no_update = excluded.no_update, no_delete = excluded.no_delete")
            .arg(noInsert)
            .arg(noUpdate)
            .arg(noDelete));
}

QString linhasGravadas()
{
    // A null valor is written as '-' and an empty table gives '', so rows (1, Ana, 10) and (2,
    // Bia, null) read "1:Ana:10.00|2:Bia:-".
    return TestDatabase::instance().scalar(QStringLiteral(
        "select coalesce(string_agg(id || ':' || nome || ':' || coalesce(valor::text, '-'), '|' order by id), '') "
        "from zorva.teste_registro"));
}

void insereLinha(int id, const QString &nome, const QString &valor)
{
    // valor goes in without quotes, so the default text null becomes an SQL null and a number
    // needs a decimal point.
    TestDatabase::instance().exec(
        QStringLiteral("insert into zorva.teste_registro (id, nome, valor) values (%1, '%2', %3)").arg(id).arg(nome, valor));
}

Registro::Registro()
{
    q.setSql(QStringLiteral("select id, nome, valor, ativo, obs from zorva.teste_registro order by id"));
    q.setCachedUpdates(true);
    upd.insertSql = {QStringLiteral("insert into zorva.teste_registro (id, nome, valor, ativo, obs)"),
                     QStringLiteral("values (:id, :nome, :valor, :ativo, :obs)")};
    // The row is found by :old_id, apart from the new :id, so an edit that changes the key still
    // reaches its row.
    upd.modifySql = {QStringLiteral("update zorva.teste_registro set id = :id, nome = :nome, valor = :valor,"),
                     QStringLiteral("  ativo = :ativo, obs = :obs where id = :old_id")};
    upd.deleteSql = {QStringLiteral("delete from zorva.teste_registro where id = :old_id")};
    q.setUpdateObject(&upd);
    ds.setDataSet(&q);
    q.open();
}

Registro::~Registro()
{
    // Members are destroyed in reverse order, so upd goes before q; clearing the pointer keeps q
    // from holding a dead object.
    q.setUpdateObject(nullptr);
}

void ativa(QWidget &w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowActive(&w, 1000);
}

} // namespace forms_test
