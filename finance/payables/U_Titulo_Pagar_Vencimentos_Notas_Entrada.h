#pragma once
// "Vencimentos da Nota de Entrada": the payable titles of one entry invoice, read only: those
// that point to it and appear in none of its due-date rows, and those its due-date rows name,
// with their species, dates, value, open and paid values and origin. Created for one showing by
// the invoice tab of the title detail, on the invoice in pb_Sequencial_Nota_Entrada.
#include "C_Form5.h"
#include "db/Query.h"

namespace platform::controls {
class DBGrid;
}

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public TF_Single_Form5 {
    Q_OBJECT
public:
    qint64 pb_Sequencial_Nota_Entrada = 0;
    platform::db::Query *Q_VencimentosNotaEntrada;
    platform::db::DataSource *DS_VencimentosNotaEntrada;
    platform::controls::DBGrid *DBGrid1;

    ~TF_Titulo_Pagar_Vencimentos_Notas_Entrada() override;

    void FormShow(QObject *Sender) override;

    static QString SqlVencimentos();

protected:
    explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QWidget *AOwner = nullptr);
};

extern TF_Titulo_Pagar_Vencimentos_Notas_Entrada *F_Titulo_Pagar_Vencimentos_Notas_Entrada;
