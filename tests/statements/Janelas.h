#pragma once
// The windows and data modules whose statements the statement check prepares. Adding a window
// to a library adds its line to Janelas.cpp.
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

namespace statements_test {

// A statement a window holds outside its components: its name for the report and its SQL.
using Declaracao = QPair<QString, QString>;

struct JanelaVerificada {
    QString nome;
    std::function<std::shared_ptr<QObject>()> cria;
    // What the window runs that no component holds: lookup SQL built in code, and its queries
    // with the texts the window puts in place of their markers.
    std::function<QList<Declaracao>(QObject &)> outras = {};
};

const QList<JanelaVerificada> &janelasVerificadas();

} // namespace statements_test
