#pragma once
// "Gerar Parcelas Contas Receber": further instalments of the receivable title being edited, each
// a copy of the title with the same value, the next instalment number (the title's instalment
// plus one, then plus two...) and its own due date: the title's ("Fixo") or "Prazo" days after
// the previous one ("Projeção Dias"). Each instalment is committed by itself, so a run stopped by
// a number already taken or a failure keeps the instalments made before. What it reads of the
// title list and editor (the current title, whether it is being edited, its due date and value,
// the editor's save) comes through OrigemParcelas; ParaListaEEditor gives it over the real ones.
#include "C_Form.h"
#include "core/Decimal.h"

#include <QDate>
#include <QLabel>
#include <memory>

class TF_Titulo_Receber_Novo;
class TF_Titulo_Receber_Novo_Detalhe;

namespace platform::controls {
class DBEdit;
class DBRadioGroup;
class DBText;
class SpeedButton;
} // namespace platform::controls

class OrigemParcelas {
public:
    virtual ~OrigemParcelas() = default;
    virtual qint64 Chave() = 0;            // the list's current title
    virtual bool ListaEmEdicao() = 0;      // the list's query in edit or insert state
    virtual void Grava() = 0;              // the editor's save
    virtual QDate Vencimento() = 0;        // the editor's due date
    virtual platform::Decimal Valor() = 0; // the title's value
};
std::unique_ptr<OrigemParcelas> ParaListaEEditor(TF_Titulo_Receber_Novo &lista, TF_Titulo_Receber_Novo_Detalhe &editor);

class TF_GerarParcelasContasReceber : public TF_Single_Form {
    Q_OBJECT
public:
    platform::controls::SpeedButton *B_OK;
    platform::controls::DBEdit *Edit1; // "Parcelas"
    QLabel *Label_Prazo;
    platform::controls::DBEdit *Edit2; // "Prazo"
    platform::controls::DBRadioGroup *RevizuRadioGroup1;
    QLabel *Label3;          // the title's due date
    QLabel *Label4, *Label7; // "Valor Parcela" and the title's value
    QLabel *Label5, *Label8; // "Valor Total Parcela" (hidden)
    QLabel *Label6;          // "Valor Contrato" (hidden)
    platform::controls::DBText *DBText1;

    // The number built for the last instalment, and the key of the last instalment made (0 when
    // the window is shown and after a failed insert).
    QString v_numero_titulo;
    qint64 v_new_sequencial = 0;
    // The title list and editor behind the window (set by the opener).
    OrigemParcelas *Origem = nullptr;

    void FormShow(QObject *Sender) override;
    virtual void B_OKClick(QObject *Sender);
    virtual void Edit1Exit(QObject *Sender);
    virtual void RevizuRadioGroup1Click(QObject *Sender);

protected:
    explicit TF_GerarParcelasContasReceber(QWidget *AOwner = nullptr);

private:
    platform::Decimal m_total;
};

extern TF_GerarParcelasContasReceber *F_GerarParcelasContasReceber;
