#pragma once
// "Detalhes Recebimento" of a conversion's new title, bound to the new titles of the conversion
// window (its Q_Titulo_Destino): local, company, number, species, agent, commitment (or ledger
// account with the unified chart), collection type, bank, dates, value, fine, daily interest,
// discount and its date, currency, expenses, bank number and remark. The client is the origins'
// and cannot be changed. A code left fills its description; F3 opens its lookup.
#include "C_DetailGrid2.h"

#include <QLabel>

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBNumericEdit;
class DBText;
class SpeedButton;
} // namespace platform::controls

class TF_Recebimento_Titulo_Conversao_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Recebimento_Titulo_Conversao_Detalhe() override;

    platform::controls::DBText *DBText_Chave;
    platform::controls::DBEdit *DBEdit_Local, *DBEdit_Empresa, *DBEdit_Numero, *DBEdit_Especie, *DBEdit_Agente,
        *DBEdit_Empenho, *DBEdit_EspecieCobranca, *DBEdit_Banco, *DBEdit_Moeda, *DBEdit_NumeroBanco;
    platform::controls::SpeedButton *b_local, *b_empresa, *b_especie, *b_agente, *b_empenho, *b_especie_cobranca,
        *b_banco, *b_moeda;
    platform::controls::DBText *DBText_Local, *DBText_CodigoCliente, *DBText_Especie, *DBText_Agente, *DBText_Empenho,
        *DBText_EspecieCobranca, *DBText_Moeda;
    QLabel *Label_Empresa, *Label_Cliente, *Label_Empenho, *Label_Banco;
    platform::controls::DBDateEdit *DBDate_Emissao, *DBDate_VencimentoOriginal, *DBDate_Vencimento, *DBDate_Desconto;
    platform::controls::DBNumericEdit *DBEdit_Valor, *DBEdit_Multa, *DBEdit_Mora, *DBEdit_Desconto, *DBEdit_Despesas;
    platform::controls::DBMemo *DBMemo_Observacao;

    int plano_contas_unificado = 0;

    void FormShow(QObject *Sender) override;
    virtual void DBEdit_LocalExit(QObject *Sender);
    virtual void DBEdit_EmpresaExit(QObject *Sender);
    virtual void DBEdit_EspecieExit(QObject *Sender);
    virtual void DBEdit_AgenteExit(QObject *Sender);
    virtual void DBEdit_EmpenhoExit(QObject *Sender);
    virtual void DBEdit_EspecieCobrancaExit(QObject *Sender);
    virtual void DBEdit_BancoExit(QObject *Sender);
    virtual void DBEdit_MoedaExit(QObject *Sender);
    virtual void DBDate_VencimentoOriginalExit(QObject *Sender);
    virtual void DBEdit_DescontoEnter(QObject *Sender);
    virtual void DBDate_DescontoEnter(QObject *Sender);

    // The lookup of a code field (F3 while its button is enabled): the chosen code put in and left.
    void Pesquisa(platform::controls::DBEdit *campo);

protected:
    explicit TF_Recebimento_Titulo_Conversao_Detalhe(QWidget *AOwner = nullptr);
};

extern TF_Recebimento_Titulo_Conversao_Detalhe *F_Recebimento_Titulo_Conversao_Detalhe;
