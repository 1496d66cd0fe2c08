#pragma once
// TF_CEP ("Pesquisa CEP"): postal codes of the postal-code service. `Consulta` looks one CEP up
// without showing the window and writes it (and its city) into the plant's own CEP and city
// tables when missing; `Pesquisa` searches by address in the window.
#include "ConsultaCadastro.h"
#include "controls/DBEdit.h"
#include "controls/Menu.h"
#include "core/Id.h"
#include "db/MemoryDataset.h"
#include "db/Query.h"
#include "ui/Form.h"

#include <QPushButton>
#include <QSpinBox>

namespace platform::controls {
class DBGrid;
}

// The result of the last Consulta.
struct TDadosCEP {
    platform::Id IDCidade = 0;
    QString CodigoMunicipio;
    QString CEP; // NNNNN-NNN
    QString Endereco;
    QString UF;
    QString Municipio;
    QString Bairro;
};

class TF_CEP : public platform::ui::Form {
    Q_OBJECT
public:
    ~TF_CEP() override;

    platform::controls::DBEdit *edtEnd;
    platform::controls::DBEdit *edtBairro;
    platform::controls::DBEdit *edtMunic;
    platform::controls::DBEdit *edtUf;
    QSpinBox *spnLimite;
    QPushButton *B_Localiza;
    QPushButton *B_OK;
    QPushButton *B_Cancela;
    platform::controls::DBGrid *DBGrid1;
    platform::controls::PopupMenu *MainMenu1;
    platform::controls::MenuItem *Localizar1;
    platform::controls::MenuItem *OK1;
    platform::controls::MenuItem *Cancela1;
    platform::db::MemoryDataset *CDS;
    platform::db::DataSource *DS;
    platform::db::Query *Q_Cidade;
    platform::db::Query *Q_CEP;
    platform::db::Query *Q_InsereCidade;
    platform::db::Query *Q_InsereCEP;

    TDadosCEP Dados;

    // 0 found (Dados filled, tables synchronised), -1 not found, 9 on any failure.
    int Consulta(const QString &pCEP);
    // Shows the search; OK returns Consulta of the chosen row's CEP, anything else -2.
    int Pesquisa();
    void SincronizaTabelas();
    void Inicializa();

    virtual void B_LocalizaClick(QObject *Sender);
    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);

protected:
    explicit TF_CEP(QWidget *AOwner = nullptr);
};

extern TF_CEP *F_CEP;
