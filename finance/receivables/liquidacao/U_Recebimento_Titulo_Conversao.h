#pragma once
// "Detalhes Recebimento" of a conversion: the open titles of one client prepared by "Liquidação de
// Títulos" (its Q_Recebimento_Titulo, "Origem") replaced by new titles made here one by one in
// "Detalhes Recebimento" (Q_Titulo_Destino, "Destino"), typically promissory notes ("NPR"), whose
// values add up to the origins' gross amounts; "Im&prime" previews the current new title's note.
//
// The conversion is one user action: the window opens its transaction as it is shown (unless a
// caller's transaction is open, as in return mode), the new titles saved in the dialog are
// written inside it, "OK" records the conversion, its items and the origins' settlement
// (liquidacao_titulos::RegistraConversao) and commits; "Cancela" rolls it back, then deletes the
// new titles, which in return mode (the caller's transaction) takes them out again.
#include "C_Filter.h"
#include "core/Currency.h"
#include "core/Id.h"

#include <QLabel>
#include <memory>

class QGroupBox;
class TF_Recebimento_Titulo_Conversao_Detalhe;

namespace platform::db {
class DataSource;
class Dataset;
class Query;
class Transaction;
class UpdateSQL;
} // namespace platform::db

namespace platform::controls {
class DBGrid;
class MenuItem;
class PopupMenu;
class SpeedButton;
} // namespace platform::controls

class TF_Recebimento_Titulo_Conversao : public TFilter {
    Q_OBJECT
public:
    ~TF_Recebimento_Titulo_Conversao() override;

    QLabel *Label_Cliente;
    QGroupBox *GroupBox_Origem, *GroupBox_Destino;
    platform::controls::DBGrid *DBGrid1; // the origin titles
    platform::controls::SpeedButton *b_exclui_origem;
    QLabel *Label_Total;
    platform::controls::DBGrid *DBGrid2; // the new titles
    platform::controls::SpeedButton *b_adiciona, *b_modifica, *b_exclui, *B_Imprime;
    QLabel *lbTotalTitulo;
    platform::controls::PopupMenu *PopupMenu_Origem, *PopupMenu_Destino;
    platform::controls::MenuItem *Exclui_Origem1, *Adiciona1, *Modifica1, *Exclui1;
    platform::db::Query *Q_Total;
    platform::db::Query *Q_Titulo_Destino;
    platform::db::DataSource *DS_Titulo_Destino;
    platform::db::UpdateSQL *UpdateSQL1;

    // What is still to be covered when a new title is started.
    platform::Currency valor_novo_titulo;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_OKClick(QObject *Sender) override;
    void B_CancelaClick(QObject *Sender) override;
    virtual void b_exclui_origemClick(QObject *Sender);
    virtual void b_adicionaClick(QObject *Sender);
    virtual void b_modificaClick(QObject *Sender);
    virtual void b_excluiClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void Q_Titulo_DestinoBeforeInsert(platform::db::Dataset &DataSet);
    virtual void Q_Titulo_DestinoAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_Titulo_DestinoBeforePost(platform::db::Dataset &DataSet);

    void AtualizaTotalTitulo();

protected:
    explicit TF_Recebimento_Titulo_Conversao(QWidget *AOwner = nullptr);

private:
    void AbreTotal();
    platform::Currency TotalOrigem() const;
    std::unique_ptr<platform::db::Transaction> m_transacao;
};

extern TF_Recebimento_Titulo_Conversao *F_Recebimento_Titulo_Conversao;
