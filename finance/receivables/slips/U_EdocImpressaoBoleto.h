#pragma once
// The bank-slip engine of receivable titles as its callers create it: a form that is never
// shown (the e-document console, the title editor and list, the slip print dialog and the
// credit-bureau slip make it, set its fields, call it and free it). The engine itself is
// geracao_boleto::Motor (GeracaoBoleto.h) over the library's connection; this form answers its
// questions through the UI seam: refusals and messages in message boxes, the range warning in
// "Limite da Faixa de Nosso Número atingido ...", files opened and printed by the desktop, the
// e-mails queued through TF_Notify. The form also carries the trade bills of outgoing invoices
// (Q_Duplicata, ppRpDuplicata: U_EdocImpressaoBoleto_Duplicata.cpp).
#include "C_Filter.h"
#include "GeracaoBoleto.h"

#include <memory>

namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
}

class TF_eDocImpressaoBoleto : public TFilter, public geracao_boleto::Interacao {
    Q_OBJECT
public:
    ~TF_eDocImpressaoBoleto() override;

    // The engine with the Part's state and methods (EnviaBoletoApenasSeNaoExistir, Imprimir,
    // ImpressaoBoletoPelaTelaTituloReceber, ID_SERASA_PEFIN_ITEM, Empresa, GerarBoleto, ...).
    geracao_boleto::Motor &Boletos() { return *m_motor; }

    bool GerenciarGeracaoBoleto(geracao_boleto::TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel)
    {
        return m_motor->GerenciarGeracaoBoleto(Operacao, Enviar, SomenteLinhaDigitavel);
    }
    bool GerarBoleto(const QString &Origem, const QString &Operacao, int OpcaoValor, const QDate &DataBase,
                     const QString &Justificativa, bool regerar, bool Enviar, bool SomenteLinhaDigitavel)
    {
        return m_motor->GerarBoleto(Origem, Operacao, OpcaoValor, DataBase, Justificativa, regerar, Enviar,
                                    SomenteLinhaDigitavel);
    }
    bool ImprimeBoletoGerado(qint64 SequencialTitulo, bool Visualizar)
    {
        return m_motor->ImprimeBoletoGerado(SequencialTitulo, Visualizar);
    }

    void erro(const QString &texto) override;
    void informacao(const QString &texto) override;
    void aviso(const QString &texto) override;
    void avisoHomologacao(const QString &texto, const QString &titulo) override;
    void avisoFaixa(const QString &mensagem, const QVariant &conta) override;
    bool abreArquivo(const QString &caminho) override;
    bool imprimeArquivo(const QString &caminho) override;
    bool notificar(const TListaNotificacoes &lista) override;
    QDateTime agora() override;

    // The trade bills ("duplicata de venda mercantil") of the invoices of key 8 of
    // ZORVA.CLAUSULA_IN: the caller fills the key, opens Q_Duplicata and, when it has rows,
    // shows ppRpDuplicata through TF_Preview.
    platform::db::Query *Q_Duplicata = nullptr;
    platform::report::Report *ppRpDuplicata = nullptr;

protected:
    explicit TF_eDocImpressaoBoleto(QWidget *AOwner = nullptr);

private:
    void MontaDuplicata();
    std::unique_ptr<geracao_boleto::Motor> m_motor;
};

extern TF_eDocImpressaoBoleto *F_eDocImpressaoBoleto;
