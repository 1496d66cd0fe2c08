#pragma once
// "Nota Fiscal de Entrada": the entry invoices of a company, typed ("Serviço"), billed
// ("Automática"), cancelled or denied. Its MainTable is the record the detail window edits, so
// its dataset handlers hold the defaults of a new invoice, its numbering and the checks before a
// save. It also cancels invoices, prints them and writes the freight file FRETENFE.TXT.
#include "C_NotaEntrada.h"
#include "NotasEntrada.h"
#include "core/Currency.h"
#include "core/Errors.h"
#include "core/Id.h"

#include <QHash>

class TF_NotaEntrada;

// Raised where the configured print routine cannot be reached.
class ErroCarregandoDll : public platform::Exception {
public:
    ErroCarregandoDll() : platform::Exception(QStringLiteral("erro tratado")) {}
};

// A print routine of entry invoices: receives the list (through the address of the variable
// that holds it) and the invoice's sequential number.
using RotinaImpressaoNota = void (*)(TF_NotaEntrada **Form, platform::Id SequencialNotaEntrada);

// The print routines the library carries, by name. Only these can be chosen by the
// configuration's "imprime_nota_servico_gado"; the product carries none.
void RegistraRotinaImpressaoNota(const QString &Nome, RotinaImpressaoNota Rotina);
void RemoveRotinaImpressaoNota(const QString &Nome);
RotinaImpressaoNota RotinaImpressaoNotaRegistrada(const QString &Nome);

class TF_NotaEntrada : public TCF_NotaEntrada {
    Q_OBJECT
public:
    ~TF_NotaEntrada() override;

    // Settings of the session's company (sales parameters) and of the installation.
    int utiliza_nfe = 0;
    int tipo_ambiente = 0;
    int tipo_emissor = 0;
    int plano_contas_unificado = 0;
    // The invoice being printed, the number proposed for a new one.
    platform::Id numero_nota = 0;
    platform::Id num_nota = 0;
    platform::Currency valor_total;
    // "NE" entry invoices; "DEM" the return series.
    QString tipo_nota;
    // Texts kept at show for the print routines and the freight file.
    QString SQL_Exportacao;
    QString SQL_Somas, SQL_AcertoFormaPagamento, SQL_NFP_Acerto, SQL_PautaGadoAcerto, SQL_NFPEspecieAcerto;

    // The next invoice number of the chosen company, as a proposal: the number itself is taken
    // when the new invoice is saved (see MainTableBeforePost).
    platform::Id ProximoNumeroNF();
    // Applies the accounting account of a commitment code to the edited invoice.
    void verifica_conta_contabil(platform::Id codigo_empenho);
    // Whether the Funrural is shown on the printed invoice.
    int VerificaDestacaFunrural();

    // The condition of the mode chosen in the filter panel.
    QString CondicaoDoModo() const;
    // "Automática" chosen.
    bool ModoAutomatica() const;
    // "Serviço" chosen.
    bool ModoServico() const;
    // The company chosen in the filter panel.
    QVariant EmpresaEscolhida() const;
    void Pesquisa();
    // Opens Q_Parametros (cattle parameters) for the chosen company.
    void AbreParametros();

    // The company's way of numbering, as the list holds it.
    numeracao_nota_entrada::Empresa EmpresaNumeracao() const;
    // The rule of the last ProximoNumeroNF.
    numeracao_nota_entrada::Regra RegraUltimoNumeroNF = numeracao_nota_entrada::Regra::Nenhuma;
    // The number last proposed for the new invoice and its rule: its save takes the number through
    // the numbering of its series when the record still holds the proposal.
    numeracao_nota_entrada::Proposta NumeroProposto;
    void ProposNumero(const numeracao_nota_entrada::Proposta &Proposta) { NumeroProposto = Proposta; }

    // The folder of FRETENFE.TXT (the installation setting ZORVA_PASTA_FRETE; the working
    // folder when unset).
    static QString PastaExportacaoFrete();
    // The one line of the freight file, from the export query on its first row.
    static QString RegistroFrete(const platform::db::Dataset &Q);
    // The commitment of an account of the company or of a company it is a branch of, without
    // child accounts.
    static QString SqlEmpenhoDaEmpresa();

    // The company's NF-e settings (sales parameters) and the chart-of-accounts switch.
    void LeParametrosNFe(const QVariant &Empresa);
    // A hidden list on a company (the billing's use): its settings read, no search.
    void PreparaEmpresa(platform::Id CodigoEmpresa);

    // Handlers.
    void FormShow(QObject *Sender) override;
    void B_LocalizaClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void MainTableAfterOpen(platform::db::Dataset &DataSet) override;
    void MainTableAfterScroll(platform::db::Dataset &DataSet) override;
    void MainTableAfterInsert(platform::db::Dataset &DataSet) override;
    void MainTableBeforePost(platform::db::Dataset &DataSet) override;
    void DBGrid1DrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                               platform::controls::CellStyle &Style) override;
    void DBGrid1TitleClick(platform::controls::DBGridColumn *Column) override;
    void DBLookupComboBox1CloseUp(QObject *Sender) override;
    void RadioButtonClick(QObject *Sender) override;
    void B_Pesquisa_PrincipalClick(QObject *Sender) override;
    void SpeedButton2Click(QObject *Sender) override;

    // The font colour of a row of the list.
    QColor CorDaLinha(int Row) const;

private:
    enum class Acao { Novo, Altera, Exclui };
    void AbreDetalhe(Acao acao);
    void EmiteNFe(platform::Id SequencialNotaEntrada);
    void ExecutaRotinaImpressao(platform::Id SequencialNotaEntrada);
    bool SemDireitoExcluir = false;
    void HabilitaCancelaExclui();
    void GravaSelecaoNaClausula();
    // SEQUENCIAL_NOTA_ENTRADA of the rows selected in the grid, in the grid's order.
    QList<QVariant> SelecionadasNaGrade() const;
    void MensagemGrupoIcms();

protected:
    explicit TF_NotaEntrada(QWidget *AOwner = nullptr);
};

extern TF_NotaEntrada *F_NotaEntrada;
