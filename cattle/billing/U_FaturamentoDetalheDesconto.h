#pragma once
// "Parâmetros para o Acerto": the extra expense of a settlement and the advances already paid to
// the rancher that its entry invoice is to absorb. The upper grid lists the advances still
// available (the order's own, those of the rancher's other orders and the financial advance
// titles of the same head office); the clerk moves them, whole or in part, into the working set
// of the connection (the lower grid), and "&Ok" recomputes the settlement and posts it in one
// transaction, so that the posting attaches the chosen advances to the entry invoice. Created,
// shown modally and released by its opener.
#include "C_Form5.h"
#include "PostagemAcerto.h"
#include "core/Currency.h"

class QLineEdit;
class TF_FaturamentoDetalhe;

namespace platform::db {
class DataSource;
class Dataset;
class Query;
class UpdateSQL;
} // namespace platform::db
namespace platform::controls {
class DBGrid;
class SpeedButton;
} // namespace platform::controls

class TF_FaturamentoDetalheDesconto : public TF_Single_Form5 {
    Q_OBJECT
public:
    // The dialog's mode: empty or "C" the settlement of the settlement form; "R" a real settlement,
    // the record `acertoReal` its list hands over with the lot its items window works on.
    QString situacao_lote;
    platform::db::Dataset *acertoReal = nullptr;
    platform::Id numeroLoteReal = 0;
    // What the opener tells: the billing company, the order and the rancher's supplier code.
    platform::Id codigoEmpresa = 0;
    platform::Id idOrdemCompra = 0;
    platform::Id codigoPecuarista = 0;
    // What the posting takes of the settlement form (its entry category, dates and SEFAZ payment
    // means), handed over by the opener.
    postagem_acerto::Entrada dadosPostagem;
    // True once "&Ok" completed; cleared each time the dialog is shown.
    bool okConcluido = false;
    // After "&Ok": the expense and the advances the settlement form keeps ("Despesa", "Adiantamento
    // de ICMS", "Adiantamento de Compra") and the posting "&Ok" made.
    platform::Currency desconto_pf, adiantamento, adiantamento_compra;
    postagem_acerto::Resultado postagem;

    platform::db::Query *Q_Adiantamento;
    platform::db::DataSource *DS_Adiantamento;
    platform::db::Query *Q_TempAdiantamento;
    platform::db::UpdateSQL *Upd_TempAdiantamento;
    platform::db::DataSource *DS_TempAdiantamento;
    platform::controls::DBGrid *DBGrid1; // "Adiantamentos - Ordem de Compra"
    platform::controls::DBGrid *DBGrid2; // "Adiantamentos - Nota Fiscal de Entrada"
    QLineEdit *Edit_Despesa;
    QLineEdit *Edit_AdiantamentoIcms;
    QLineEdit *Edit_AdiantamentoCompra;
    platform::controls::SpeedButton *B_Adiciona;
    platform::controls::SpeedButton *B_Remove;
    platform::controls::SpeedButton *B_Ok;

    platform::Currency despesa() const;
    platform::Currency adiantamentoIcms() const;
    platform::Currency adiantamentoCompra() const;

    void FormShow(QObject *Sender) override;
    void FormCloseQuery(QObject *Sender, bool &CanClose) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void B_AdicionaClick(QObject *Sender);
    void B_RemoveClick(QObject *Sender);
    void B_OkClick(QObject *Sender);
    // Posts a pending change of the lower grid (with its maximum check) and applies it.
    void GravaValorPendente();

    static QString SqlAdiantamento();
    static QString SqlTempAdiantamento();

    ~TF_FaturamentoDetalheDesconto() override;

protected:
    explicit TF_FaturamentoDetalheDesconto(QWidget *AOwner = nullptr);

private:
    TF_FaturamentoDetalhe *detalhe() const;
    platform::db::Dataset *acerto() const;
    void AbreListas();
    void LeTotais();
    void HabilitaBotoes();
    // The lists, the totals and the buttons read again.
    void Releitura();
    // The settlement's current entry invoice (its invoice group) and that group's value.
    platform::Id notaAtual() const;
    platform::Currency valorNotaAtual() const;
    void Q_TempAdiantamentoBeforePost();
    void Q_TempAdiantamentoAfterPost();
    void AplicaOk();
    // "&Ok" of a real settlement.
    void AplicaOkReal();
    bool aplicando = false;
    QMetaObject::Connection saidaDaGrade;
};

extern TF_FaturamentoDetalheDesconto *F_FaturamentoDetalheDesconto;
