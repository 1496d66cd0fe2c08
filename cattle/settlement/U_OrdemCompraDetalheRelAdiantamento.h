#pragma once
// TF_OrdemCompraDetalheRelAdiantamento ("Relatório de Acerto"): what a rancher's cattle of one
// order came to, in the company's layout (LAYOUT_ACERTO): A, one line per priced group with the
// bonuses, deductions, freight, transit guides, commission and bank accounts; B, one group per
// lot sequence (or one receipt) with arrobas, the quality and age summaries and the fetus
// weighings; C, B over every lot of the order with the producer invoices against its gross
// value. "&Visualiza" previews, "&Imprime" prints (spooled off the window's thread), "&Envia"
// queues the settlement PDF and the lots' weighing slips for the rancher as one notification,
// written with all its attachments in one transaction. Opened from the order's lot page for
// the lots of key list 1, or from the billing for every lot of the order (e-mail only).
#include "Acertos.h"
#include "C_Print_Form5.h"
#include "core/Decimal.h"
#include "core/Id.h"
#include "db/GroupedQuery.h"

#include <QImage>

class QCheckBox;
namespace platform::controls {
class DBNumericEdit;
}
namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
class Label;
class Image;
} // namespace platform::report
namespace platform::textprint {
class TextPrinter;
}

class TF_OrdemCompraDetalheRelAdiantamento : public TF_Print_Form5 {
    Q_OBJECT
public:
    // 1 yes, 0 no, as the openers set them.
    platform::Id vORDEM_COMPRA = 0;
    int vFILTRA_LOTE_ABATE = 0;
    int vIMPRIME_RECIBO_UNICO = 0;
    int vINFORMA_ADTO = 0;
    platform::Decimal vVALOR_ADIANTAMENTO;
    int vIMPRIME_GRAXARIA = 0;
    int VCOD_EMPRESA = 0;
    platform::Id vLote_Abate = 0;
    QString nomeArquivoRomaneio;
    QString nomeArquivoRomaneioLotes;
    // The order detail open while the report is prepared (its Funrural rate).
    FunruralDetalheAberto funruralDetalhe;

    QCheckBox *ckbInformaValorAdiantamento;
    platform::controls::DBNumericEdit *edtValorAdiantamento;
    QCheckBox *chkRomaneioDoAbate;
    QCheckBox *ckbImprimirGraxaria;
    QCheckBox *ckbImprimirContasBancarias;

    platform::db::Query *Q_Parametros;       // ID_ORDEM_COMPRA_GADO
    platform::db::Query *Q_Parametro_Compra; // CODIGO_EMPRESA
    platform::db::Query *Q_Adiantamento;     // ID_ORDEM_COMPRA_GADO
    platform::db::Query *Q_ParametrosEmail;
    platform::db::Query *QLotes;
    platform::db::Query *Q_RelatorioA;
    platform::db::Query *Q_AcertoFormaPagamento;
    platform::db::Query *Q_ContasBancariasEntidade;
    platform::db::Query *Q_AllContasBancarias2;
    platform::db::Query *Q_AcertoContasBancarias;
    // The band lists read every group's rows at once and show the group being printed: the fetus
    // weighings by lot, the summaries by lot sequence.
    platform::db::GroupedQuery *Q_PesagemFeto;
    platform::db::Query *Q_RelatorioB;
    platform::db::GroupedQuery *Q_ResumoQualidadeB;
    platform::db::GroupedQuery *Q_ResumoIdadeB;
    platform::db::Query *Q_NotasProdutor;
    platform::report::Report *ppRelatorioA;
    platform::report::Report *ppRelatorioB;
    platform::textprint::TextPrinter *RDprint1;

    // The billing's road: the print buttons and the advance hidden, the slip box moved up.
    void PreparaEnvioFaturamento();

    void FormShow(QObject *Sender) override;
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;
    void ckbInformaValorAdiantamentoClick();
    void EnviarEmail();

    // The layout's report with its data open, as "&Visualiza" would show it (nullptr for a
    // layout without report).
    platform::report::Report *RelatorioPreparado();

protected:
    explicit TF_OrdemCompraDetalheRelAdiantamento(QWidget *AOwner = nullptr);

private:
    void PreparaRelatorioAcerto(int graxaria, int reciboUnico, int informaAdto, int filtraLote,
                                const platform::Decimal &adiantamento, platform::Id ordem);
    void GeraRomaneiosAcerto(const QList<platform::Id> &lotes, const QString &pasta);
    QList<platform::Id> LotesDoEmail();
    QString Layout() const;
    void CopiaOpcoes();
    void MontaRelatorioA();
    void MontaRelatorioB();
    void ContasBancariasA();
    void CabecalhoA();
    bool AgruparPorIdade();

    // Layout A's header labels and blocks the rules show and hide.
    struct ItensA;
    struct ItensB;
    ItensA *m_a = nullptr;
    ItensB *m_b = nullptr;
    QImage m_logotipo;
    bool m_logotipoLido = false;
    bool m_enviando = false;
};

extern TF_OrdemCompraDetalheRelAdiantamento *F_OrdemCompraDetalheRelAdiantamento;
