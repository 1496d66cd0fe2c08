#pragma once
// The e-mail notification queue. The system never sends e-mail itself: it queues one row of
// ZORVA.NOTIFICACAO per recipient entity, with its attachments in ZORVA.NOTIFICACAO_ANEXO, and a
// sender outside the system delivers them. TF_Notify composes such notifications (sender,
// recipients with their addresses, subject and message from templates, attachments); code that
// queues without the window fills TNotificacoes and calls TF_Notify::notificar.
//
// Ownership: attachments and entities are shared. A notification creates an entity of its own,
// which the window replaces by the caller's; the window keeps its own copies of the attachments
// and hands the same objects to the notifications it builds. Each object goes away with its
// last holder.
#include "C_Form5.h"
#include "core/Id.h"

#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
namespace platform::controls {
class DBGrid;
}
namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

// A template variable as it appears in the text ("<LISTA_ANEXO>") and its value.
class TTag {
public:
    TTag() = default;
    TTag(QVariant variavel, QVariant valor) : variavel(std::move(variavel)), valor(std::move(valor)) {}
    QVariant variavel;
    QVariant valor;
};

// A recipient entity with its template variables, in the order they were added.
class TEntidade {
public:
    QVariant idEntidade;
    std::vector<std::pair<QString, std::unique_ptr<TTag>>> ListaTags;

    void adicionarTag(std::unique_ptr<TTag> tag);
    void adicionarTag(const QVariant &variavel, const QVariant &valor);
    // The tag of a variable text (compared without regard to case), or nullptr.
    TTag *tag(const QString &variavel) const;
};

class TAnexo {
public:
    QVariant nomeArquivo;    // file name
    QVariant caminhoArquivo; // full path
    QVariant tamanhoArquivo; // formatted size
    QVariant idEntidade = 0; // 0: for every recipient, else the one entity it belongs to
};

using TListaAnexos = std::vector<std::pair<QString, std::shared_ptr<TAnexo>>>;
// The caller's recipients: entity id as text, and the entity.
using TListaEntidades = std::vector<std::pair<QString, std::shared_ptr<TEntidade>>>;

class TNotificacoes {
public:
    // not make_shared: its type tag is a unique symbol, which would keep a library loaded
    TNotificacoes() : Entidade(std::shared_ptr<TEntidade>(new TEntidade)) {}

    QVariant chave; // key of the business record (in the window: the recipient's entity id)
    QVariant tabela;
    QVariant remetente;
    QVariant destinatario; // one or more addresses separated by ";"
    QVariant assunto;
    QVariant mensagem;
    QVariant nome; // recipient's name, for messages
    QVariant codigoEmpresa;
    QVariant idProcesso;
    TListaAnexos ListaAnexos;
    std::shared_ptr<TEntidade> Entidade;
};

using TListaNotificacoes = std::vector<std::pair<QString, std::unique_ptr<TNotificacoes>>>;

bool EmailValido(const QString &endereco);
QString FormataTamanhoArquivo(qint64 bytes);

class TF_Notify : public TF_Single_Form5 {
    Q_OBJECT
public:
    ~TF_Notify() override;

    platform::controls::SpeedButton *btnEnviar;
    QComboBox *cmbRemetente;
    QGroupBox *grpDestinatario;
    platform::controls::DBGrid *grdDestinatario;
    QPushButton *btnEmailDestinatario;
    QPushButton *b_SelecionarTodos;
    QPushButton *b_DesmarcarTodos;
    QPushButton *b_InverterSelecao;
    QLineEdit *edtAssunto;
    QPushButton *btnLocalizarAssunto;
    QPlainTextEdit *meMensagens;
    QGroupBox *pnlAnexo;
    QTreeWidget *lvAnexos;
    QPushButton *btnAnexarArquivo;
    QPushButton *btnRemoverAnexo;
    platform::db::Query *qryDestinatario;
    platform::db::DataSource *dsDestinatario;
    platform::db::Query *qryRemetente;
    platform::db::Query *qryEntidade;

    // The last notification built.
    TNotificacoes *notificacoes = nullptr;

    void gerenciarNotificacoes(int idTipoProcesso, const QString &tabela, const TListaEntidades &ListaEntidade,
                               platform::Id vCodigoEmpresa, bool vExibiListaAnexos);
    bool adicionarAnexo(const TAnexo &anexo, const QVariant &idEntidade);
    void removerAnexo(const QString &arquivo);
    // Queues the notifications; true only when every row (notification and attachment) was
    // inserted. Each failure is shown and the others go on. It needs no window: a caller that
    // only queues (the slips' e-mail) calls it without making one.
    static bool notificar(const TListaNotificacoes &pListaNotificacoes);
    bool validarListaDeEmail(const TListaNotificacoes &pListaNotificacoes);
    void alimentarGridDestinatario(const TListaEntidades &ListaEntidade);
    void alimentarListaNotificacoes();
    static QString SubstituiVariavelMensagem(const TEntidade &entidade, const QString &mensagemOriginal);
    static QString getTamanhoArquivoFormatado(const QString &Caminho);
    static qint64 TamanhoArquivoBytes(const QString &arquivo);

    const TListaAnexos &anexos() const { return listaAnexos; }

    virtual void btnEnviarClick(QObject *Sender);
    virtual void btnEmailDestinatarioClick(QObject *Sender);
    virtual void b_SelecionarTodosClick(QObject *Sender);
    virtual void b_DesmarcarTodosClick(QObject *Sender);
    virtual void b_InverterSelecaoClick(QObject *Sender);
    virtual void btnLocalizarAssuntoClick(QObject *Sender);
    virtual void btnAnexarArquivoClick(QObject *Sender);
    virtual void btnRemoverAnexoClick(QObject *Sender);
    virtual void lvAnexosDblClick(QObject *Sender);
    void FormShow(QObject *Sender) override;

private:
    void GravaEmailsEntidade(const TListaNotificacoes &lista);
    void mostraAnexos();
    QString tipoEmailProcesso() const; // FI, CP or "" for other processes
    void marca(const std::function<int(int)> &novoValor);

    int idProcesso = 0;
    platform::Id codigoEmpresa = 0;
    QString vTabela;
    TListaNotificacoes listaNotificacoes;
    TListaAnexos listaAnexos;
    TListaEntidades ListaEntidades;

protected:
    explicit TF_Notify(QWidget *AOwner = nullptr);
};
