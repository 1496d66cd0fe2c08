#pragma once
// TF_FiltroGlobal2: the criteria filter of the browse windows. The user enters criteria rows
// (connector, field of the list query, operator word, one or two values); on OK they become the
// WHERE clause at the "/* Clausula WHERE */" marker of the list query, which is tried first and
// then reopened. A field can only be one of the list query's own fields; every typed value is
// read as the field's type and bound as a parameter of the statement, never written into it.
// The browse window creates the dialog, copies its stored rows into `Q_Criterio`, calls Filtro,
// reads `OK` and the rows, and releases the dialog.
#include "U_FormBase.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "db/Query.h"

#include <QLabel>

class TF_FiltroGlobal2 : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_FiltroGlobal2() override;

    // True when the last Filtro call changed and reopened the list query.
    bool OK = false;

    platform::db::Query *Q_Criterio;
    platform::db::DataSource *DS_Criterio;
    platform::db::Query *QryTeste;
    platform::controls::SpeedButton *B_OK;
    platform::controls::SpeedButton *B_Cancela;
    QWidget *Panel2; // header: labels and the navigator
    QWidget *DBNavigator1;
    platform::controls::SpeedButton *nbInsert;
    platform::controls::SpeedButton *nbDelete;
    platform::controls::DBComboBox *DBComboBox3; // CONECTOR
    platform::controls::DBComboBox *DBComboBox1; // CAMPO
    platform::controls::DBComboBox *DBComboBox2; // OPERADOR
    platform::controls::DBEdit *DBEdit1;         // VALOR1
    platform::controls::DBEdit *DBEdit2;         // VALOR2
    platform::controls::DBGrid *DBCtrlGrid1;     // the criteria rows

    void Filtro(platform::db::Query &MTable);

    virtual void B_OK1Click(QObject *Sender);
    virtual void B_Cancela1Click(QObject *Sender);
    virtual void Q_CriterioAfterInsert(platform::db::Dataset &DataSet);
    virtual void DBEdit1Click(QObject *Sender);
    virtual void DBEdit2Click(QObject *Sender);
    virtual void DBComboBox2Change(QObject *Sender);

private:
    struct ValorParametro {
        QString nome;
        QVariant valor;
        platform::db::FieldType tipo;
    };
    bool TestaCriterio(platform::db::Query &query);
    void DaValores(platform::db::Query &query) const;

    QList<ValorParametro> ParametersValues; // the list query's parameters, then the criteria's values
    QString CampoDefault;

protected:
    explicit TF_FiltroGlobal2(QWidget *AOwner = nullptr);
};
