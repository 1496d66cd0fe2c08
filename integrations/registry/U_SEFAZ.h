#pragma once
// TF_SEFAZ ("Consulta Cadastro"): the taxpayer-registry query's dialog. Shown, it queries a
// document through the registry client (ConsultaCadastro), shows the registered name and address
// beside the postal service's and lets the clerk confirm one. Rules call the client itself.
#include "ConsultaCadastro.h"
#include "core/Id.h"
#include "ui/Form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class TF_CEP;

enum TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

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

    platform::Id _CodigoEmpresa = 0;
    TTipoDocumentoConsulta _TipoDocumento = tdCNPJ;
    QString _Documento;
    int _Resultado = -1;
    TF_CEP *_F_CEP = nullptr;
    int v_Height = 0;
    TXMLCadastro XMLCadastro;

    // 0 active, 1 found and not active, -1 not verified, through the registry client; the
    // progress texts and the registered address are shown. Never raises.
    int ConsultaCNPJ(platform::Id CodigoEmpresa, const QString &CNPJ, const QString &UF);
    int ConsultaNovoCNPJ(platform::Id CodigoEmpresa, const QString &CNPJ);
    void Inicializa(platform::Id CodigoEmpresa);
    QString NomeDocumento() const;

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
    void Progresso(const QString &texto);
};

extern TF_SEFAZ *F_SEFAZ;
