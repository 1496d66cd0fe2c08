#pragma once
// TCF_OrdemCompraPesquisa: the template of the searches of cattle purchase orders (the billing
// list's and the purchase-order list's): tabs for the details (adviser, owner, species, order
// number), the period and the situations (pending, closed and received ticked), the search
// button, the auxiliary queries of entity types, entities and species, and the steps its
// members share: the entity code boxes' exit check and their entity lookup.
#include "C_Pesquisa5.h"
#include "core/Id.h"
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
    QLabel *Label_Assessor;
    QLabel *Label_Pecuarista;
    QLabel *Label_Especie;
    QLabel *Label_NumeroOC;
    platform::controls::DBNumericEdit *NumEdit4; // adviser code
    platform::controls::SpeedButton *SpeedButton2;
    QLineEdit *Edit_Assessor;
    platform::controls::DBNumericEdit *NumEdit5; // owner code
    platform::controls::SpeedButton *SpeedButton3;
    QLineEdit *Edit_Pecuarista;
    platform::controls::DBLookupComboBox *DBLookupComboBox1; // species
    platform::controls::DBNumericEdit *NumEdit6;             // order number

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
    // "Selecionar Data": the radio group and the dates enabled with both dates today, or
    // disabled and emptied.
    virtual void CheckBox7Click(QObject *Sender);
    virtual void TrazerTudo1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);

    ~TCF_OrdemCompraPesquisa() override;

    // Opens the entity types and the species, and sets both dates to today.
    void Prepara();

    // The lookup of the entities related as the entity type :ID_TIPO_ENTIDADE.
    static QString SqlPesquisaEntidade();

protected:
    // The exit step of an entity code box: "<Todos>" for no code; otherwise the name, the entity
    // id into `id`, and the check that the entity has the relationship of `tipo` ("Assessor" or
    // "Pecuarista" of Q_Tipo_Entidade): without it `mensagem`, the box emptied and focused, and a
    // silent abort. Whether a code was given.
    bool SaiCodigoEntidade(platform::controls::DBNumericEdit *caixa, QLineEdit *nome, platform::Id &id,
                           const QString &tipo, const QString &mensagem);
    // The entity lookup of `tipo` for a code box; a choice goes into the box and runs its exit.
    void PesquisaEntidade(platform::controls::DBNumericEdit *caixa, const QString &tipo);
    // F3 in a code box clicks its lookup button.
    void PesquisaComF3(platform::controls::DBNumericEdit *caixa, platform::controls::SpeedButton *botao);

    explicit TCF_OrdemCompraPesquisa(QWidget *AOwner = nullptr,
                                     const QString &name = QStringLiteral("CF_OrdemCompraPesquisa"));
};
