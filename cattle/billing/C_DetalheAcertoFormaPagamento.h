#pragma once
// TCF_DetalheAcertoFormaPagamento: the template of the payment-line dialogs of a settlement. A
// payment line (payment form, due date, title species, percentage, value and accounting item)
// is edited in place in the host's payment-line data set: the host hands that data set to
// NovoRegistro / AlteraRegistro / ExcluiRegistro and the boxes follow it through
// DS_FormaPagamento for that showing. The template holds the components, the species list and
// the rules every member shares (the payment form's exit and its due date, the default
// accounting item, the two lookups, the accounting item's exit); each member adds its program
// tag, its base of the due dates and its percentage and value boxes.
#include "C_DetailGrid5.h"
#include "LinhaPagamento.h"
#include "core/Currency.h"

#include <QDate>

class QLabel;

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBText;
} // namespace platform::controls

// What a payment-line dialog reads of the windows around it: the settlement, the order and the
// company's cattle parameters. Each member fills it from its host windows when it is created;
// a host may set it before the dialog is shown.
struct TContextoFormaPagamento {
    platform::Id codigoEmpresa = 0;     // the company: business days, ledger accounts
    QDate dataAcerto;                   // the settlement's date, base of the due dates
    QDate dataAbate;                    // the order's slaughter date
    QString formaCalculoVencimento;     // "A": due dates count from the slaughter date
    int ativaAlcadaCompra = 0;          // 1: due dates move to the company's business days
    int compraTransferencia = 0;        // not 0: a transfer between units
    QVariant empenhoTransferencia;      // the accounting item of transfers
    int acertoPessoaJuridica = 0;       // 1: a legal entity's settlement
    platform::Currency valorLiquido;    // the settlement's net value
    platform::Currency valorNotaFiscal; // VALOR of the settlement invoice the lines belong to
};

class TCF_DetalheAcertoFormaPagamento : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_DetalheAcertoFormaPagamento() override;

    // The host's payment lines, bound at each showing (the base's MainTable).
    platform::db::DataSource *DS_FormaPagamento;
    // Every title species, for the species list.
    platform::db::Query *Q_EspecieTitulo;
    platform::db::DataSource *DS_EspecieTitulo;

    QLabel *Label1; // "Forma Pagamento"
    platform::controls::DBEdit *DBEdit1;
    platform::controls::SpeedButton *SpeedButton12;
    platform::controls::DBText *DBText1;
    QLabel *Label2; // "Vencimento"
    platform::controls::DBDateEdit *DBDateEdit1;
    QLabel *Label3; // "Espécie Título"
    platform::controls::DBLookupComboBox *DBLookupComboBox1;
    QLabel *Label4; // "Porcentagem"
    platform::controls::DBEdit *DBEdit3;
    QLabel *Label5; // "%"
    QLabel *Label6; // "Valor"
    platform::controls::DBEdit *DBEdit4;
    QLabel *Label7; // "Empenho" or "Conta Contábil"
    platform::controls::DBEdit *DBEdit2;
    platform::controls::SpeedButton *SpeedButton1;
    platform::controls::DBText *DBText2;

    // The member's program tag ("/*PRG# 3312*/"; empty for none), put in its statements.
    QString Programa;
    // What the dialog reads of the windows around it.
    TContextoFormaPagamento Contexto;
    // Configuration "plano_contas_unificado", read at show (1: accounting items are ledger
    // accounts); read by the item lookup and by the host's store rules.
    int plano_contas_unificado = 0;

    // Handlers of the template's components, wired once here. The percentage and value boxes'
    // are empty, for the members to fill.
    void FormShow(QObject *Sender) override;
    virtual void SpeedButton12Click(QObject *Sender);
    virtual void DBEdit1Exit(QObject *Sender);
    virtual void DBEdit1KeyDown(QObject *Sender, int &Key);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void DBEdit2Exit(QObject *Sender);
    virtual void DBEdit2KeyDown(QObject *Sender, int &Key);
    virtual void DBEdit3Enter(QObject *Sender);
    virtual void DBEdit3Exit(QObject *Sender);
    virtual void DBEdit4Enter(QObject *Sender);
    virtual void DBEdit4Exit(QObject *Sender);

    // Statements, with the member's program tag.
    static QString SqlEspecieTitulo(const QString &tag = {});
    static QString SqlDiasFormaPagamento(const QString &tag = {});
    static QString SqlPesquisaFormaPagamento(const QString &tag = {});
    // The items of the configured group, active and financial; with the unified chart only the
    // ledger accounts of the company (:CODIGO_EMPRESA) or its head office without children.
    static QString SqlPesquisaEmpenho(const QString &tag, bool unificado);
    static QString SqlSituacaoEmpenho(const QString &tag = {});

protected:
    // The day the due dates count from (the server's date unless a member says otherwise).
    virtual QDate BaseVencimento();
    // The due date the payment form's days give, as the member adjusts it.
    virtual QDate AjustaVencimento(const QDate &vencimento) { return vencimento; }
    // The default accounting item put into the line whenever the payment-form box is left with
    // a code (transfer, more than 10 days, otherwise cash); `dias` of the form (Null: none).
    virtual void EmpenhoPadrao(const QVariant &dias);

    platform::db::Field &campo(const char *nome) const;
    // Writes the due date into the line (a date column or the "dd/mm/yyyy" text the host lists).
    void GravaVencimento(const QDate &vencimento);
    void HabilitaVencimento(bool habilita);

    explicit TCF_DetalheAcertoFormaPagamento(QWidget *AOwner = nullptr,
                                             const QString &name = QStringLiteral("CF_DetalheAcertoFormaPagamento"));
};

// What every window storing payment lines refuses before a line is stored: the line of a
// dataset's current record, and the message for the field it lacks ("Atenção, … é um campo necessário"), the item named as the dialog names it.
linha_pagamento::Linha LinhaDoRegistro(const platform::db::Dataset &registro);
QString TextoCampoNecessario(linha_pagamento::Falta falta, bool planoContasUnificado);
// Both: shows the message and ends the post silently when the line lacks a field.
void RecusaLinhaIncompleta(const platform::db::Dataset &registro, bool planoContasUnificado);
