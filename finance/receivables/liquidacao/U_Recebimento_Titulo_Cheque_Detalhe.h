#pragma once
// "Detalhe Recebimento Cheque": one post-dated cheque of a cheque settlement, bound to the cheque
// list of "Liquidação de Títulos" (its Q_Cheque_Pre). The cheque is typed, or read from its CMC-7
// line: by the workstation's reader on a serial port (kind "S" of its peripheral parameters; each
// packet between STX "<" and ":" ETX, handled only while this dialog is the active window), or by
// a reader that types the line into the barcode field (kind "L"). The line is cleaned of its
// delimiters and cut by position into bank, agency, cheque number and account; no check digit is
// verified. The first cheque of a settlement proposes the titles' net total; several titles are
// paid by one cheque only, so a second one is discarded at once.
#include "C_DetailGrid2.h"

#include <QLabel>
#include <optional>

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBNumericEdit;
class DBText;
class SpeedButton;
} // namespace platform::controls

namespace platform::serial {
class ComPort;
class ComDataPacket;
class ComLed;
} // namespace platform::serial

namespace platform::db {
class Row;
}

class TF_Recebimento_Titulo_Cheque_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Recebimento_Titulo_Cheque_Detalhe() override;

    platform::controls::DBEdit *DBEdit_Banco;
    platform::controls::SpeedButton *b_banco;
    platform::controls::DBText *DBText_Banco;
    platform::controls::DBEdit *DBEdit_Agencia, *DBEdit_Conta;
    platform::controls::DBEdit *DBEdit_Especie;
    platform::controls::SpeedButton *b_especie;
    platform::controls::DBText *DBText_Especie;
    platform::controls::DBEdit *DBEdit_Cheque;
    platform::controls::DBEdit *DBEdit_CodigoBarra;
    platform::controls::SpeedButton *b_codigo_barra;
    platform::controls::DBDateEdit *DBDate_VencimentoOriginal, *DBDate_Vencimento;
    platform::controls::DBText *DBText_CodigoCliente;
    QLabel *Label_Cliente;
    QLabel *Label_Empenho;
    platform::controls::DBText *DBText_Empenho;
    platform::controls::DBEdit *DBEdit_Portador;
    platform::controls::DBNumericEdit *DBEdit_Valor;
    platform::controls::SpeedButton *B_Configurar;
    platform::serial::ComLed *ComLed1;
    platform::serial::ComPort *ComPort1;
    platform::serial::ComDataPacket *ComDataPacket1;

    bool mostra_valor = false;
    int utiliza_leitor_cheque = 0;
    QString Tipo_Leitor;

    // Reads the workstation's row and, for a serial reader, opens the port; false (after the
    // message) when it cannot.
    bool ConfiguraLeitor();
    // A CMC-7 line read or typed, cut into the cheque's fields.
    void LeLinhaCheque(const QString &linha);

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    virtual void B_ConfigurarClick(QObject *Sender);
    virtual void DBEdit_BancoExit(QObject *Sender);
    virtual void b_bancoClick(QObject *Sender);
    virtual void DBEdit_EspecieExit(QObject *Sender);
    virtual void b_especieClick(QObject *Sender);
    virtual void DBEdit_CodigoBarraExit(QObject *Sender);
    virtual void b_codigo_barraClick(QObject *Sender);
    virtual void DBDate_VencimentoOriginalExit(QObject *Sender);
    virtual void DBDate_VencimentoExit(QObject *Sender);

    // Whether a packet of the reader is taken now: only while this dialog is the active window.
    virtual bool RecebeLeitura() const;

protected:
    explicit TF_Recebimento_Titulo_Cheque_Detalhe(QWidget *AOwner = nullptr);

private:
    void MostraDescricoes();
    void ConfiguraCampos();
    void PacoteRecebido(const QByteArray &pacote);
};

extern TF_Recebimento_Titulo_Cheque_Detalhe *F_Recebimento_Titulo_Cheque_Detalhe;
