#pragma once
// TCF_OrdemCompraPesquisa: the template of the search of cattle purchase orders ("Pesquisa
// Ordens de Compra"): tabs for the details (adviser, owner, species, order number), the period
// and the situations, the search button, and the auxiliary queries of entity types, entities
// and species.
#include "C_Pesquisa5.h"
#include "db/Query.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace platform::controls {
class DBDateEdit;
class DBLookupComboBox;
class DBNumericEdit;
class DBRadioGroup;
} // namespace platform::controls

class TCF_OrdemCompraPesquisa : public TF_Pesquisa5 {
    Q_OBJECT
public:

    QTabWidget *PageControl1;
    QWidget *TabDetalhes;
    QWidget *TabPeriodo;
    QWidget *TabSituacao;

    // "Detalhes".
    platform::controls::DBNumericEdit *NumEdit4; // adviser code
    platform::controls::SpeedButton *SpeedButton2;
    QLineEdit *Edit_Assessor;
    platform::controls::DBNumericEdit *NumEdit5; // owner code
    platform::controls::SpeedButton *SpeedButton3;
    QLineEdit *Edit_Pecuarista;
    platform::controls::DBLookupComboBox *DBLookupComboBox1; // species
    platform::controls::DBNumericEdit *NumEdit6;              // order number

    // "Período".
    platform::controls::DBRadioGroup *RadioGroup1;
    QCheckBox *CheckBox7; // "Selecionar Data"
    platform::controls::DBDateEdit *DateEdit1;
    platform::controls::DBDateEdit *DateEdit2;

    // "Situação".
    QCheckBox *CheckBox1; // "Pendentes"
    QCheckBox *CheckBox2; // "Fechadas"
    QCheckBox *CheckBox3; // "Recebidas"
    QCheckBox *CheckBox4; // "Calculadas"
    QCheckBox *CheckBox5; // "Aprovadas"
    QCheckBox *CheckBox6; // "Canceladas"

    platform::controls::SpeedButton *SpeedButton1; // the search
    platform::controls::MenuItem *TrazerTudo1;     // "Atalhos", hidden

    platform::db::Query *Q_Tipo_Entidade;
    platform::db::Query *Q_Entidade;
    platform::db::Query *Q_EspecieGado;
    platform::db::DataSource *DS_EspecieGado;

    // Handlers of the template's components (and of the base's items it leaves unwired), wired
    // once here; empty, for the window to fill.
    virtual void SpeedButton1Click(QObject *Sender); // the search
    virtual void SpeedButton2Click(QObject *Sender); // adviser lookup
    virtual void SpeedButton3Click(QObject *Sender); // owner lookup
    virtual void NumEdit4Exit(QObject *Sender);
    virtual void NumEdit5Exit(QObject *Sender);
    virtual void CheckBox7Click(QObject *Sender);
    virtual void TrazerTudo1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);

    ~TCF_OrdemCompraPesquisa() override;

protected:
    explicit TCF_OrdemCompraPesquisa(QWidget *AOwner = nullptr,
                                     const QString &name = QStringLiteral("CF_OrdemCompraPesquisa"));
};
