#pragma once
// "Detalhes do Acerto - Notas Fiscais": one new invoice of a settlement, opened by the items
// window's "Inclui NF PJ / NFe" on a new row of its Q_AcertoNotaFiscal (the controls are bound to
// that row). A rancher invoice ("Terceiro", kind J) is copied from a producer invoice of the order
// chosen with F3; a complement ("Terceiro Complemento", C) or own invoice ("Própria", P) is typed
// with its species lines. The items window owns the row's storing rules and the generation of its
// entry invoice; this dialog applies the kind and model rules, checks the value against its lines
// and stores a C or P row before its first line and once more when it closes after a save.
//
// A kind P invoice shows the number it would take as a proposal (nothing is taken while the dialog
// is open); the number is taken when the row is stored, and the dialog then shows it.
#include "C_DetailGrid5.h"
#include "core/Currency.h"
#include "core/Id.h"

#include <QLabel>

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class DBText;
} // namespace platform::controls

struct TFormularioAcerto;
class TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento;

class TF_ItemFaturamentoDetalheNotasFiscais : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_ItemFaturamentoDetalheNotasFiscais() override;

    // Set by the items window before each opening.
    TFormularioAcerto *Acerto = nullptr;

    platform::db::DataSource *DS_Nota;
    platform::db::Query *Q_NotaFiscal;
    platform::db::Query *Q_documentoFiscal;
    platform::db::DataSource *DS_documentoFiscal;
    platform::db::Query *Q_AcertoEspecieComplemento;
    platform::db::DataSource *DS_AcertoEspecieComplemento;

    platform::controls::DBRadioGroup *cxDBRadioTipoNota;
    QWidget *Panel_Categoria;
    platform::controls::DBEdit *DBEditCategoria;
    platform::controls::SpeedButton *b_CategoriaEntrada;
    platform::controls::DBText *DBTextCategoria;
    platform::controls::DBEdit *DBEditNotaFiscal;
    platform::controls::SpeedButton *b_NumeroNota;
    platform::controls::DBEdit *DBEditEspecie;
    platform::controls::DBEdit *DBEditSerie;
    QWidget *Panel_Chave;
    platform::controls::DBEdit *DBEdit10ChaveAcesso;
    QWidget *Panel_Datas;
    platform::controls::DBDateEdit *DataEmissao;
    platform::controls::DBDateEdit *DataEntrada;
    platform::controls::DBEdit *DBEditValor;
    platform::controls::DBLookupComboBox *DBLookupComboBox1;
    QWidget *Panel_Icms;
    platform::controls::DBEdit *DBEditBaseCalculo;
    platform::controls::DBEdit *DBEditAliquotaIcms;
    platform::controls::DBMemo *DBObservacao_NFe;
    QWidget *Panel_Especies;
    QLabel *lblDescricaoGrid;
    platform::controls::SpeedButton *b_adicionaEspecie;
    platform::controls::SpeedButton *b_alteraEspecie;
    platform::controls::SpeedButton *b_excluiEspecie;
    platform::controls::DBGrid *DBGridEspecies;
    QWidget *Panel_CategoriaComplemento;
    platform::controls::DBEdit *DBEditCategoriaComplemento;
    platform::controls::SpeedButton *btnCategoriaComplemento;
    platform::controls::DBText *DBTextCategoriaComplemento;

    // The state kept while the dialog is open.
    QString chaveNotaProdutor; // the access key of the producer invoice last chosen
    bool notaGravada = false;  // the row was stored before its first species line
    bool saiuPeloSair = false; // the dialog was left by "Sair"
    bool gravou = false;       // a save stored the row
    qint64 numeroProposto = 0; // the number a kind P row would take (shown until it is stored)

    // The species dialog, created with this one.
    TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento *F_Especie = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormCloseQuery(QObject *Sender, bool &CanClose) override;
    void B_GravaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;

    virtual void cxDBRadioTipoNotaClick(QObject *Sender);
    virtual void DBLookupComboBox1Exit(QObject *Sender);
    virtual void b_NumeroNotaClick(QObject *Sender);
    virtual void DBEdit10ChaveAcessoExit(QObject *Sender);
    virtual void ValorEnter(QObject *Sender);
    virtual void b_CategoriaEntradaClick(QObject *Sender);
    virtual void btnCategoriaComplementoClick(QObject *Sender);
    virtual void DBEditCategoriaExit(QObject *Sender);
    virtual void DBEditCategoriaComplementoExit(QObject *Sender);
    virtual void b_adicionaEspecieClick(QObject *Sender);
    virtual void b_alteraEspecieClick(QObject *Sender);
    virtual void b_excluiEspecieClick(QObject *Sender);

    // The kind and model rules.
    void RegraTipoNota();
    void RegraModelo();
    // Kinds C and P with a value: the lines' total must be the value.
    bool ValidaValorNota();
    QString tipoNota() const;

    // The lookups (static, so the statement check reaches them).
    static QString SqlPesquisaNotaProdutor();
    static QString qPesquisaCategoriaEntrada(platform::Id sequencial_categoria);
    static QString qPesquisaCategoriaComplemento(platform::Id sequencial_categoria);

protected:
    explicit TF_ItemFaturamentoDetalheNotasFiscais(QWidget *AOwner = nullptr);

private:
    platform::db::Field &campo(const char *nome) const;
    void AbreEspecies();
    void GravaAntesDaEspecie();
    void DescricaoCategoria(const char *codigo, const char *descricao, bool complemento);
};

extern TF_ItemFaturamentoDetalheNotasFiscais *F_ItemFaturamentoDetalheNotasFiscais;
