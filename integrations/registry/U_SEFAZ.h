#pragma once
// TF_SEFAZ ("Consulta Cadastro"): the taxpayer-registry query through the plant's e-document
// manager. Callers create it hidden and call ConsultaCNPJ; shown, it queries a document, shows
// the registered name and address beside the postal service's and lets the clerk confirm one.
#include "db/Query.h"
#include "ui/Form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class TF_CEP;

enum TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

struct TXMLCadastro {
    QString XML;
    QString SituacaoRetorno;
    QString MotivoRetorno;
    QString SituacaoCadastro;
    QString Nome;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;
};

class TF_SEFAZ : public platform::ui::Form {
    Q_OBJECT
public:
    ~TF_SEFAZ() override;

    QComboBox *cmbUF;
    QLabel *LTipoDocumento;
    QLineEdit *edDocumento;
    QLabel *LProgresso;
    QPushButton *cxButton1;
    QWidget *Panel1;
    QLabel *L_nome;
    QRadioButton *R_endereco1;
    QLabel *L_cep;
    QRadioButton *R_endereco2;
    QPushButton *b_confirmar;
    platform::db::Query *Q_Parametros;
    platform::db::Query *Q_Cache;
    platform::db::Query *Q_GravaCache;
    platform::db::Query *Q_Cliente;
    platform::db::Query *Q_Cidade;

    double _CodigoEmpresa = 0;
    TTipoDocumentoConsulta _TipoDocumento = tdCNPJ;
    QString _Documento;
    int _Resultado = -1;
    TF_CEP *_F_CEP = nullptr;
    int v_Height = 0;
    TXMLCadastro XMLCadastro;

    // 0 active, 1 found and not active, -1 not verified. Never raises.
    int ConsultaCNPJ(double CodigoEmpresa, const QString &CNPJ, const QString &UF);
    int ConsultaNovoCNPJ(double CodigoEmpresa, const QString &CNPJ);
    void Inicializa(double CodigoEmpresa);
    QString NomeDocumento() const;

    static bool FindString(const QString &sSubString, const QString &sString);
    static QString GetValueTag(const QString &sTag, const QString &sXML);
    // Named and numeric character references of HTML replaced by their characters.
    static QString DecodificaEntidades(const QString &texto);

    virtual void FormCreate(QObject *Sender);
    virtual void FormDestroy(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void cxButton1Click(QObject *Sender);
    virtual void b_confirmarClick(QObject *Sender);
    virtual void cmbUFKeyPress(QObject *Sender, QChar &Key);

protected:
    explicit TF_SEFAZ(QWidget *AOwner = nullptr);
    void created() override { FormCreate(this); }
    void destroying() override { FormDestroy(this); }

private:
    void ConsultaCadastro(const QString &CNPJ, const QString &UF, TXMLCadastro &Cadastro);
    void Progresso(const QString &texto);
    QString CidadeDoMunicipio(const QString &cMun, const QString &uf);
    void MostraEndereco();
};

extern TF_SEFAZ *F_SEFAZ;
