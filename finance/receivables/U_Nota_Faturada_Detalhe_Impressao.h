#pragma once
// "Detalhe Nota Faturada": the bank slips of the open receivable titles of outgoing invoices, of
// every invoice of a load (PreparaRomaneio, from the load's invoiced notes) or of one stand-alone
// invoice (PreparaNotaAvulsa, from the manual invoice). The clerk picks the invoices in the grid,
// the bank ("Banco", 0 for all) and, for index-linked titles, the base date, and prints:
// "&Imprimir" on the dot-matrix printer through the bank's print routine of the compiled
// registry (RotinasImpressaoBoleto.h) with a first slip number typed twice; the company's
// IMPRIME_BOLETO_LASER 1 offers "Impressão a &Laser" instead: a standard slip of the slip component
// per open title of the bank (BoletoLaser.h), or through the slip COM component for its accounts,
// each with its nosso-número drawn by the database and the range of its account checked.
#include "BoletoLaser.h"
#include "C_Filter.h"
#include "core/Errors.h"
#include "core/Id.h"
#include "slip/ContaCorrente.h"
#include "slip/Titulo.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

class QCheckBox;
class QLabel;

namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db
namespace platform::textprint {
class TextPrinter;
}
namespace platform::controls {
class DBDateEdit;
class DBGrid;
class DBNumericEdit;
class SpeedButton;
} // namespace platform::controls

class TF_Nota_Faturada_Detalhe_Impressao : public TFilter {
    Q_OBJECT
public:
    // No print routine for the bank (inside the dot-matrix printing only).
    class ErroCarregandoDll : public platform::Exception {
    public:
        ErroCarregandoDll() : platform::Exception(QStringLiteral("erro tratado")) {}
    };

    platform::db::Query *Q_Nota;
    platform::db::DataSource *DS_Nota;
    platform::db::Query *Q_Indice;
    platform::db::Query *Q_Impressao_Boleto;
    platform::textprint::TextPrinter *RDprint;
    platform::db::Query *Q_Impressao_Boleto_Laser, *Q_Parametros, *Q_ParametrosFinanceiro, *Q_DadosCedente,
        *Q_AgenciaBoleto, *Q_Observacao_Banco;
    std::unique_ptr<platform::slip::Titulo> gbBoleto;

    platform::controls::DBGrid *DBGrid1;
    QCheckBox *CheckBox1;                             // "Selecionar Todos"
    platform::controls::DBNumericEdit *CurrencyEdit1; // "Banco"
    platform::controls::SpeedButton *b_banco;
    QLabel *Label_NomeBanco;
    platform::controls::DBDateEdit *RevizuDateTimeEdit1; // "Data Base"
    platform::controls::DBNumericEdit *boleto_1, *boleto_2;
    platform::controls::SpeedButton *b_Sair, *b_imprime, *B_ImpressaoLaser;

    int Empresa = 0; // 0: the connection's current company
    QString Metodo_Faturamento, Calculo_Mora, Calculo_Multa, RamoAtividade;
    QString clausula_in;
    QString sql_impressao_boleto, sql_boleto_laser, sql_boleto_avulso;
    int banco = 0;
    // The title being printed by laser.
    QString NumeroBoletoTitulo;
    platform::Id Seq_Titulo = 0;
    int Codigo_Banco = 0;
    QVariant Banco_Correspondente, conta_correspondente; // null when none
    QVariant banco_NN, sequencial_conta;                 // whose range is checked
    std::unique_ptr<platform::slip::ContaCorrente> CobreBemX;
    QVariant CaminhoExe;

    // The set-up of the two callers, before the window is shown.
    // From a load's invoiced notes: the company of its current invoice, the load, and the load
    // row's MARCHANT and DISTRIBUIR (a distributed load lists the invoices' clients).
    void PreparaRomaneio(int empresa, platform::Id romaneio, int marchant, const QString &distribuir);
    // From a manual invoice: the company of its company box and the invoice.
    void PreparaNotaAvulsa(int empresa, platform::Id sequencialNotaSaida);

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    virtual void CheckBox1Click(QObject *Sender);
    virtual void b_bancoClick(QObject *Sender);
    virtual void CurrencyEdit1Exit(QObject *Sender);
    virtual void b_SairClick(QObject *Sender);
    virtual void b_imprimeClick(QObject *Sender);
    virtual void B_ImpressaoLaserClick(QObject *Sender);
    // Prints the current title of Q_Impressao_Boleto_Laser through the slip COM component.
    void ImprimeBoletoCobreBemX();

protected:
    explicit TF_Nota_Faturada_Detalhe_Impressao(QWidget *AOwner = nullptr);

private:
    // Enables "Data Base" with the server's date when a title of the load or invoice is
    // index-linked, and disables it otherwise.
    void AbreIndice(platform::Id romaneio, const char *nota, platform::Id sequencialNotaSaida);
    // The condition on the invoice keys of the selected rows, by the line of business.
    QString CondicaoNotas();
    // What the slip of the current laser title takes beside its row (its per-title reads).
    boleto_laser::Contexto ContextoDoTitulo();
    // Opens a per-title read with its values, unless it holds the rows of the same values already
    // in this run (the parameters, the cedent, the branches and the observation read once per
    // company, account or bank).
    void AbrePorTitulo(platform::db::Query &q, const QList<std::pair<const char *, QVariant>> &valores);
    QHash<const platform::db::Query *, QVariantList> m_abertasNaExecucao;
    int EmpresaDosParametros() const;
    QString sql_nota_carga;
};

extern TF_Nota_Faturada_Detalhe_Impressao *F_Nota_Faturada_Detalhe_Impressao;
