/*
 * Runs the registry query dialog: the clerk picks a state, the document is queried through
 * ConsultaCadastro, and the registered address is offered beside the one the postal-code form
 * finds for the same CEP. ConsultaNovoCNPJ stores the document and opens the form modally.
 * cxButton1Click then fills _Resultado and XMLCadastro and either unfolds the lower panel or
 * offers another attempt, and b_confirmarClick settles which address stays in XMLCadastro.
 * ConsultaSituacaoCNPJ runs the same query with no form at all.
 */
#include "U_SEFAZ.h"

#include "Integracoes.h"
#include "U_CEP.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QCoreApplication>
#include <QKeyEvent>

TF_SEFAZ *F_SEFAZ = nullptr;

namespace {

// Keys typed into the state list go to cmbUFKeyPress, which discards them.
class TeclasUF : public QObject {
public:
    // The form is the parent, so the filter is deleted with it and m_form cannot outlive its
    // target.
    explicit TeclasUF(TF_SEFAZ *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(e)->text();
            // Arrow keys carry no text and Tab or Enter give control characters, so those still
            // reach the combo box. A letter such as "S" is offered to the handler.
            if (!text.isEmpty() && text.at(0).isPrint()) {
                QChar key = text.at(0);
                // The key goes by reference: a handler that nulls it has the event swallowed, one
                // that leaves it lets the event through.
                m_form->cmbUFKeyPress(watched, key);
                if (key.isNull())
                    return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TF_SEFAZ *m_form;
};

} // namespace

TF_SEFAZ::TF_SEFAZ(QWidget *AOwner) : Form(AOwner, QStringLiteral("F_SEFAZ"))
{
    using namespace platform::ui::layout;
    setCaption(QStringLiteral("Consulta Cadastro"));
    resize(560, 250);

    Column{
        Row{make(LTipoDocumento, QStringLiteral("LTipoDocumento"), text(QStringLiteral("CNPJ")), bold()),
            make(edDocumento, QStringLiteral("edDocumento"), readOnly(), minWidth(160)),
            make<QLabel>(QStringLiteral("LUF"), text(QStringLiteral("UF"))),
            make(cmbUF, QStringLiteral("cmbUF"), fixedWidth(60)), stretch(),
            make(cxButton1, QStringLiteral("cxButton1"), text(QStringLiteral("&Prosseguir")))},
        make(LProgresso, QStringLiteral("LProgresso"),
             text(QStringLiteral("Selecione a UF do cadastro que deseja consultar e clique em \"Prosseguir\"."))),
        panel(make(Panel1, QStringLiteral("Panel1"), fixedHeight(150)),
              Column{make(L_nome, QStringLiteral("L_nome"), bold()), make(R_endereco1, QStringLiteral("R_endereco1")),
                     make(L_cep, QStringLiteral("L_cep")), make(R_endereco2, QStringLiteral("R_endereco2")),
                     Row{stretch(),
                         make(b_confirmar, QStringLiteral("b_confirmar"), text(QStringLiteral("C&onfirmar")))}}),
        stretch(),
    }
        .attachTo(this);
    cmbUF->addItems({"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                     "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"});
    cmbUF->setEditable(false);
    cmbUF->setCurrentIndex(-1); // the clerk chooses the state
    cmbUF->installEventFilter(new TeclasUF(this));
    R_endereco1->setChecked(true);
    LProgresso->setWordWrap(true);

    onShow = [this] { FormShow(this); };
    using platform::ui::on;
    on(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(cxButton1); });
    on(b_confirmar, &QPushButton::clicked, this, [this] { b_confirmarClick(b_confirmar); });
}

TF_SEFAZ::~TF_SEFAZ() = default;

void TF_SEFAZ::FormCreate(QObject *)
{
    // The full height has to be taken before FormShow first folds the panel away. Both FormShow
    // and cxButton1Click compute from it, so showing the form again does not shrink it further:
    // with 250 and a panel of 150 it opens at 100 each time.
    v_Height = height();
    _F_CEP = platform::ui::create<TF_CEP>();
}

void TF_SEFAZ::FormDestroy(QObject *)
{
    // The postal-code form made in FormCreate is deleted here. With the pointer nulled, a second
    // call would delete null, which does nothing.
    delete _F_CEP;
    _F_CEP = nullptr;
}

void TF_SEFAZ::FormShow(QObject *)
{
    LTipoDocumento->setText(NomeDocumento());
    edDocumento->setText(_Documento);
    resize(width(), v_Height - Panel1->height());
    Panel1->setVisible(false);
}

void TF_SEFAZ::cmbUFKeyPress(QObject *, QChar &Key)
{
    // A null key tells TeclasUF to drop the event.
    Key = QChar();
}

QString TF_SEFAZ::NomeDocumento() const
{
    switch (_TipoDocumento) {
    case tdIE: return QStringLiteral("IE");
    case tdCPF: return QStringLiteral("CPF");
    default: return QStringLiteral("CNPJ");
    }
}

void TF_SEFAZ::Inicializa(platform::Id)
{
    // Clears the previous record and result before a query, so neither can be taken for the new
    // document's.
    XMLCadastro = TXMLCadastro();
    _Resultado = -1;
}

void TF_SEFAZ::Progresso(const QString &texto)
{
    LProgresso->setText(texto);
    // The query runs on the GUI thread, so the new text is painted only if pending events are
    // processed here.
    QCoreApplication::processEvents();
}

int TF_SEFAZ::ConsultaCNPJ(platform::Id CodigoEmpresa, const QString &CNPJ, const QString &UF)
{
    Inicializa(CodigoEmpresa);
    _TipoDocumento = tdCNPJ;
    _Documento = CNPJ;
    ConsultaCadastro consulta(BaseDados());
    consulta.progresso = [this](const QString &texto) { Progresso(texto); };
    const int resultado = consulta.ConsultaCNPJ(CNPJ, UF);
    XMLCadastro = consulta.Cadastro();
    // lido stays false when the query ended without an address to show, and the labels then keep
    // their text.
    if (const ConsultaCadastro::Endereco &e = consulta.EnderecoLido(); e.lido) {
        L_nome->setText(e.nome);
        R_endereco1->setText(e.linha);
        L_cep->setText(e.cep);
    }
    return resultado;
}

int TF_SEFAZ::ConsultaNovoCNPJ(platform::Id CodigoEmpresa, const QString &CNPJ)
{
    _CodigoEmpresa = CodigoEmpresa;
    _TipoDocumento = tdCNPJ;
    _Documento = CNPJ;
    showModal();
    // Returns the query's result, not the dialog's modal result; the record itself is left in
    // XMLCadastro.
    return _Resultado;
}

void TF_SEFAZ::cxButton1Click(QObject *)
{
    _Resultado = ConsultaCNPJ(_CodigoEmpresa, _Documento, cmbUF->currentText());
    if (_Resultado == 0 || _Resultado == 1) {
        Progresso(QStringLiteral("Validando CEP..."));
        // Without a registered CEP the postal service is not asked and the registry's result
        // stands.
        if (!XMLCadastro.CEP.isEmpty()) {
            switch (_F_CEP->Consulta(XMLCadastro.CEP)) {
            case -1:
                Progresso(QStringLiteral("CEP não encontrado!"));
                R_endereco2->setEnabled(false);
                R_endereco2->setText(QStringLiteral("CEP não encontrado!"));
                // 3 means registered but with an unknown CEP. The panel still opens, with only the
                // registered address to choose.
                _Resultado = 3;
                break;
            case 0: {
                Progresso(QStringLiteral("Escolha o endereço e clique em \"Confirmar\"."));
                const TDadosCEP &d = _F_CEP->Dados;
                R_endereco2->setEnabled(true);
                R_endereco2->setText(d.Endereco + u' ' + d.Bairro + u' ' + d.Municipio + u'-' + d.UF);
                _Resultado = 0;
                break;
            }
            case 9:
                Progresso(QStringLiteral("Problema de comunicação com WebService CEP. Verifique sua conexão com a "
                                         "Internet e tente consultar novamente."));
                // A failed postal lookup takes the retry path below, although the registry did
                // answer.
                _Resultado = 9;
                break;
            default: break;
            }
        }
    }
    switch (_Resultado) {
    case 0:
    case 1:
    case 3:
        resize(width(), v_Height);
        Panel1->setVisible(true);
        b_confirmar->setEnabled(true);
        break;
    case 2:
    case 9:
    case -1:
        if (platform::ui::messageDlg(QStringLiteral("Deseja efetuar nova consulta?"),
                                     platform::ui::MsgType::Confirmation,
                                     platform::ui::mbYesNo) == platform::ui::mrYes) {
            cmbUF->setFocus();
            // Leaves the handler before the cancel below, so the dialog stays open for another
            // state.
            platform::abortSilently();
        }
        setModalResult(platform::ui::mrCancel);
        break;
    default: break;
    }
}

void TF_SEFAZ::b_confirmarClick(QObject *)
{
    if (R_endereco2->isChecked()) {
        const TDadosCEP &d = _F_CEP->Dados;
        XMLCadastro.Endereco = d.Endereco;
        XMLCadastro.Bairro = d.Bairro;
        XMLCadastro.Cidade = d.Municipio;
        XMLCadastro.UF = d.UF;
        // The postal service gives no house number, and the registered one belongs to the address
        // being replaced. Name, registration and CEP stay as the registry gave them.
        XMLCadastro.Numero.clear();
    }
    setModalResult(platform::ui::mrOk);
}

// Returns 0, 1 or -1 as ConsultaCadastro does. The company argument is not used: the manager's
// parameters are read for the session's company.
int ConsultaSituacaoCNPJ(platform::Id, const QString &cnpj, const QString &uf)
{
    ConsultaCadastro consulta(BaseDados());
    return consulta.ConsultaCNPJ(cnpj, uf);
}
