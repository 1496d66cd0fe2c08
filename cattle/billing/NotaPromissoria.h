#pragma once
// TNotaPromissoria: the promissory-note layout of the settlement printouts (A4, one detail band
// per record of the instalments' dataset, two copies of the note on each band: "1ª Via" and
// "2ª Via" / "Cópia", marked "Não Negociável"). Every printout that prints promissory notes of a
// settlement uses this one layout and sets what differs: the currency symbol, the table of day
// words and the issuer.
//
// The dataset of the lines gives, per note: "Vencimento" (the due date written out), "Mes Ano
// Vencimento", "Dia" (day of the month), VALOR, NOME and CPF_CNPJ of the payee, and "Emissão";
// the company's dataset gives CIDADE (where it is payable, and the place of issue). The amount in
// words comes from the database (ValorPorExtenso), in capitals.
#include "core/Decimal.h"
#include "report/Report.h"

#include <functional>

namespace platform::db {
class Dataset;
}

class TNotaPromissoria : public platform::report::Report {
    Q_OBJECT
public:
    // The issuer printed in each note's issuer block.
    struct Emitente {
        QString nome;
        QString cpfCnpj;
        QString endereco;
    };

    TNotaPromissoria(QObject *parent, platform::db::Dataset *linhas, platform::db::Dataset *empresa);

    Emitente emitente;
    QString simboloMoeda = QStringLiteral("R$");
    // The day of the due date in words (DiaExtenso unless set).
    std::function<QString(int dia)> diaExtenso;
    // The amount in words (ValorPorExtenso in the real unless set); printed in capitals.
    std::function<QString(const platform::Decimal &valor)> valorExtenso;

    static QString FormatoValor() { return QStringLiteral("#,0.00;-#,0.00"); }

private:
    void montaVia(platform::report::Band *b, const QString &prefixo, double topo, bool segunda);
    void preencheTextos(platform::report::Band &b);
    platform::db::Dataset *m_linhas;
    platform::db::Dataset *m_empresa;
};
