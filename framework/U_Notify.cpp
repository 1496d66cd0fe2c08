/*
 * Collects recipients, a sender, a subject, a message and attachments in a window and writes them
 * as rows of a notification table for an outside sender. The caller first runs
 * gerenciarNotificacoes, which sets the process, opens the queries and loads the recipients into
 * an in-memory dataset. On sending, the marked rows become notification objects, which are
 * checked, used to remember new addresses and then inserted, one transaction each. The entities
 * passed in are shared with the caller, and their tags supply the values put into the texts.
 */
#include "U_Notify.h"

#include "C_PesquisaGlobal2.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <cmath>

using platform::Exception;
using platform::db::Query;
namespace ui = platform::ui;

// ---------------------------------------------------------------------------------------------
// Entities, tags, checks of addresses and sizes

void TEntidade::adicionarTag(std::unique_ptr<TTag> tag)
{
    // The name is read before the tag is moved, because the pointer would be empty afterwards. A
    // repeated name is stored again, and tag() then finds the first one.
    const QString variavel = tag->variavel.toString();
    ListaTags.emplace_back(variavel, std::move(tag));
}

void TEntidade::adicionarTag(const QVariant &variavel, const QVariant &valor)
{
    adicionarTag(std::make_unique<TTag>(variavel, valor));
}

// The lookup ignores case and returns the first match or null. The tag stays owned by the list, so
// a caller may change its value through the pointer, as notificar does, but must not delete it.
TTag *TEntidade::tag(const QString &variavel) const
{
    for (const auto &t : ListaTags)
        if (t.first.compare(variavel, Qt::CaseInsensitive) == 0)
            return t.second.get();
    return nullptr;
}

// Rejects by a chain of simple tests and accepts what is left: more than 7 characters, exactly one
// @, a dot somewhere and none of the listed characters. It is a filter on form, not a full address
// grammar.
bool EmailValido(const QString &endereco)
{
    static const QString proibidos =
        QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:/\\|#$%&§!()][{}<>\u02DC\u02C6\u00B4ªº+¹²³") + QChar(0);
    if (endereco.size() <= 7)
        return false;
    if (endereco.count(u'@') != 1)
        return false;
    if (!endereco.contains(u'.'))
        return false;
    const QChar primeiro = endereco.front();
    const QChar ultimo = endereco.back();
    if (primeiro == u'.' || primeiro == u'@' || ultimo == u'.' || ultimo == u'@')
        return false;
    const qsizetype arroba = endereco.indexOf(u'@');
    // Reading one place either side of the @ stays inside the string, because the test above has
    // already refused an @ at the start or the end.
    if (endereco[arroba + 1] == u'.' || endereco[arroba - 1] == u'.')
        return false;
    for (QChar c : endereco)
        if (proibidos.contains(c))
            return false;
    return true;
}

namespace {
// The number with up to two decimals, without trailing zeros, "," separating the decimals.
QString numeroDuasCasas(double v)
{
    // Two decimals are needed so that the trimming loop meets the point before any digit of the
    // whole part: 10 becomes 10.00, then "10." and then 10, while 1.5 becomes 1.50 and ends as
    // 1,5.
    QString t = QString::number(std::round(v * 100.0) / 100.0, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', u',');
}
} // namespace

// The two upper tests are strict, so 1048576 bytes is shown as 1024 Kb and one byte more as 1 Mb.
// Up to and including 1024 the plain count is shown, and 1536 gives 1,5 Kb.
QString FormataTamanhoArquivo(qint64 bytes)
{
    const double b = double(bytes);
    if (bytes > 1073741824LL)
        return numeroDuasCasas(b / 1073741824.0) + QStringLiteral(" Gb");
    if (bytes > 1048576LL)
        return numeroDuasCasas(b / 1048576.0) + QStringLiteral(" Mb");
    if (bytes <= 1024)
        return numeroDuasCasas(b) + QStringLiteral(" bytes");
    return numeroDuasCasas(b / 1024.0) + QStringLiteral(" Kb");
}

// The value -1 stands for a path that does not exist or is not a file, which keeps it apart from
// an empty file with 0.
qint64 TF_Notify::TamanhoArquivoBytes(const QString &arquivo)
{
    const QFileInfo fi(arquivo);
    return fi.exists() && fi.isFile() ? fi.size() : -1;
}

QString TF_Notify::getTamanhoArquivoFormatado(const QString &Caminho)
{
    return FormataTamanhoArquivo(TamanhoArquivoBytes(Caminho));
}

QString TF_Notify::SubstituiVariavelMensagem(const TEntidade &entidade, const QString &mensagemOriginal)
{
    // Tags are applied in list order to the text already changed, so a value that contains the
    // name of a later tag is replaced in turn. Matching ignores case.
    QString texto = mensagemOriginal;
    for (const auto &t : entidade.ListaTags) {
        // An empty name has to be skipped: Qt would insert the value around each character of the
        // text.
        const QString variavel = t.second->variavel.toString();
        if (!variavel.isEmpty())
            texto.replace(variavel, platform::db::variantToText(t.second->valor), Qt::CaseInsensitive);
    }
    return texto;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {
// The condition 1 = 2 is false for each row, so the query opens empty and serves as a template for
// the columns. EMAIL is cast to 4000 characters because one field takes several addresses joined
// by semicolons.
constexpr platform::TextConstant kQryDestinatario =
    u"SELECT 0 SELECIONADO, E.ID_ENTIDADE, E.CODIGO_ENTIDADE CODIGO_CLIENTE,\n"
    u"       E.NOME RAZAO_SOCIAL, CAST(NULL AS VARCHAR(4000)) EMAIL\n"
    u"  FROM ZORVA_VEN.ENTIDADE E\n"
    u" WHERE 1 = 2";
// The process's default sender comes first through ORDEM 1 and the user's own addresses follow
// with 2. UNION ALL keeps an address that occurs in both parts, so the combo may show it twice.
constexpr platform::TextConstant kQryRemetente = u"SELECT PN.REMETENTE_DEFAULT, 1 ORDEM\n"
                                                 u"  FROM ZORVA.PROCESSO_NOTIFICACAO PN\n"
                                                 u" WHERE PN.ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO\n"
                                                 u"UNION ALL\n"
                                                 u"SELECT EE.EMAIL REMETENTE_DEFAULT, 2 ORDEM\n"
                                                 u"  FROM ZORVA_VEN.ENTIDADE_EMAIL EE\n"
                                                 u"  JOIN ZORVA_RH.FUNCIONARIO F ON F.ID_ENTIDADE = EE.ID_ENTIDADE\n"
                                                 u" WHERE TRIM(F.USERNAME) = TRIM(:USUARIO)\n"
                                                 u" ORDER BY 2";
// The left join returns one row per address and still one row, with a null e-mail, for an entity
// that has none. An empty result therefore means that the entity itself was not found. A missing
// type counts as PE.
constexpr platform::TextConstant kQryEntidade =
    u"select e.codigo_entidade, e.nome, em.email,\n"
    u"       coalesce(em.tipo_mail,'PE')   tipo_mail\n"
    u"  from zorva_ven.entidade e\n"
    u"  left join zorva_ven.entidade_email em on em.id_entidade = e.id_entidade\n"
    u" where e.id_entidade = :id_entidade\n"
    u" order by em.id_entidade_email";
// Compares in lower case, as the insert below stores addresses in lower case, so a change of
// capitals does not produce a second row.
constexpr platform::TextConstant kEmailJaGravado = u"select 1 from zorva_ven.entidade_email\n"
                                                   u" where id_entidade = :id_entidade\n"
                                                   u"   and tipo_mail = :tipo_mail\n"
                                                   u"   and lower(email) = lower(:email)";
constexpr platform::TextConstant kGravaEmail =
    u"insert into zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail)\n"
    u"values (nextval('zorva_ven.sq_entidade_email'), :id_entidade, lower(:email), :tipo_mail)";
constexpr platform::TextConstant kGravaNotificacao =
    u"insert into zorva.notificacao\n"
    u"  (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo, remetente,\n"
    u"   destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa)\n"
    u"values\n"
    u"  (:id_notificacao, :id_processo_notificacao, date_trunc('second', clock_timestamp())::timestamp,\n"
    u"   :usuario_criacao, 'E', :remetente, :destinatario, :assunto, :mensagem, 0, :tabela, :chave,\n"
    u"   :codigo_empresa)";
constexpr platform::TextConstant kGravaAnexo = u"insert into zorva.notificacao_anexo\n"
                                               u"  (id_notificacao_anexo, id_notificacao, anexo, nome_arquivo)\n"
                                               u"values\n"
                                               u"  (:id_notificacao_anexo, :id_notificacao, :anexo, :nome_arquivo)";
// %1 takes the entity's id and %2 the type to leave out. The numbers matter to the chained arg()
// calls, which fill the lowest one first.
constexpr platform::TextConstant kPesquisaEmail =
    u"SELECT EM.EMAIL \"Email\", CASE COALESCE(EM.TIPO_MAIL,'PE') WHEN 'FI' THEN 'Financeiro' "
    u"WHEN 'FA' THEN 'Faturamento' WHEN 'CO' THEN 'Comercial' WHEN 'EX' THEN 'Exportação' "
    u"WHEN 'PE' THEN 'Pessoal' WHEN 'CP' THEN 'Compras' ELSE 'Transferencia de Arquivos' END "
    u"\"Tipo de Email\" FROM ZORVA_VEN.ENTIDADE_EMAIL EM WHERE EM.ID_ENTIDADE = %1 "
    u"AND COALESCE(EM.TIPO_MAIL,'PE') <> '%2'";
constexpr platform::TextConstant kPesquisaAssunto = u"SELECT AT.ID_AUTO_TEXTO \"Código\", AT.ASSUNTO \"Assunto\", "
                                                    u"AT.MENSAGEM \"Mensagem\" FROM ZORVA.AUTO_TEXTO AT "
                                                    u"WHERE AT.ID_PROCESSO_NOTIFICACAO = %1";
} // namespace

// The last two statements hold % markers that are not valid SQL, so they are registered as
// functions that fill in sample values.
ZORVA_SQL_UNIT({"kQryDestinatario", kQryDestinatario}, {"kQryRemetente", kQryRemetente}, {"kQryEntidade", kQryEntidade},
               {"kEmailJaGravado", kEmailJaGravado}, {"kGravaEmail", kGravaEmail},
               {"kGravaNotificacao", kGravaNotificacao}, {"kGravaAnexo", kGravaAnexo},
               {"kPesquisaEmail", [] { return QString(kPesquisaEmail).arg(1).arg(QStringLiteral("PE")); }},
               {"kPesquisaAssunto", [] { return QString(kPesquisaAssunto).arg(1); }});

TF_Notify::TF_Notify(QWidget *AOwner) : TF_Single_Form5(AOwner, QStringLiteral("F_Notify"))
{
    setCaption(QStringLiteral("Notificação"));

    btnEnviar = ToolBar1->addButton(QStringLiteral("&Enviar"), QStringLiteral("btnEnviar"),
                                    QStringLiteral("Enviar Notificação"));
    btnEnviar->setGlyph(QStyle::SP_DialogApplyButton);
    ToolBar1->insertItem(0, btnEnviar);

    qryDestinatario = new Query(this);
    qryDestinatario->setObjectName(QStringLiteral("qryDestinatario"));
    // An in-memory list of recipients: the statement only gives the columns.
    qryDestinatario->setSql(kQryDestinatario);
    // With cached updates the rows appended and edited here stay in the dataset, and nothing in
    // this code applies them to a table.
    qryDestinatario->setCachedUpdates(true);
    dsDestinatario = new platform::db::DataSource(this);
    dsDestinatario->setDataSet(qryDestinatario);

    qryRemetente = new Query(this);
    qryRemetente->setObjectName(QStringLiteral("qryRemetente"));
    qryRemetente->setSql(kQryRemetente);

    qryEntidade = new Query(this);
    qryEntidade->setObjectName(QStringLiteral("qryEntidade"));
    qryEntidade->setSql(kQryEntidade);

    using namespace platform::ui::layout;
    using platform::controls::DBGrid;
    // The make calls that take a member create the control and store it there, so the columns,
    // connections and handlers further down must come after this block.
    Column{
        Row{make<QLabel>(QStringLiteral("lblRemetente"), text(QStringLiteral("Remetente"))),
            grow(make(cmbRemetente, QStringLiteral("cmbRemetente")))},
        grow(panel(
            make(grpDestinatario, QStringLiteral("grpDestinatario"), title(QStringLiteral("Destinatários"))),
            Row{grow(make(grdDestinatario, QStringLiteral("grdDestinatario"), dataSource(dsDestinatario))),
                Column{make(btnEmailDestinatario, QStringLiteral("btnEmailDestinatario"), text(QStringLiteral("..."))),
                       make(b_SelecionarTodos, QStringLiteral("b_SelecionarTodos"), text(QStringLiteral("Todos")),
                            tooltip(QStringLiteral("Selecionar Todos"))),
                       make(b_DesmarcarTodos, QStringLiteral("b_DesmarcarTodos"), text(QStringLiteral("Nenhum")),
                            tooltip(QStringLiteral("Desmarcar Todos"))),
                       make(b_InverterSelecao, QStringLiteral("b_InverterSelecao"), text(QStringLiteral("Inverter")),
                            tooltip(QStringLiteral("Inverter Seleção"))),
                       stretch()}})),
        Row{make<QLabel>(QStringLiteral("lblAssunto"), text(QStringLiteral("Assunto"))),
            grow(make(edtAssunto, QStringLiteral("edtAssunto"))),
            make(btnLocalizarAssunto, QStringLiteral("btnLocalizarAssunto"), text(QStringLiteral("...")),
                 tooltip(QStringLiteral("Selecionar o Assunto")))},
        make<QLabel>(QStringLiteral("lblMensagem"), text(QStringLiteral("Mensagem"))),
        make(meMensagens, QStringLiteral("meMensagens"), fixedHeight(378)),
        panel(
            make(pnlAnexo, QStringLiteral("pnlAnexo"), title(QStringLiteral("Anexo")), hidden()),
            Row{grow(make(lvAnexos, QStringLiteral("lvAnexos"),
                          [](QTreeWidget *l) {
                              l->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tamanho")});
                              l->setRootIsDecorated(false);
                          })),
                Column{
                    make(btnAnexarArquivo, QStringLiteral("btnAnexarArquivo"), text(QStringLiteral("Anexar Arquivo"))),
                    make(btnRemoverAnexo, QStringLiteral("btnRemoverAnexo"), text(QStringLiteral("Remover Anexo"))),
                    stretch()}}),
    }
        .attachTo(ClientArea);

    // The mark of a recipient: a check box (1 marked, 0 not) written as it is clicked.
    platform::controls::DBGridColumn *marca =
        grdDestinatario->addColumn(QStringLiteral("SELECIONADO"), QStringLiteral(" "), 24);
    // The checked and unchecked texts have to match the 1 and 0 that marca and the sending code
    // work with.
    marca->editor = platform::controls::ColumnEditor::CheckBox;
    marca->valueChecked = QStringLiteral("1");
    marca->valueUnchecked = QStringLiteral("0");
    marca->postOnCheck = true;
    grdDestinatario->addColumn(QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Código"), 70)->readOnly = true;
    grdDestinatario->addColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 260)->readOnly = true;
    grdDestinatario->addColumn(QStringLiteral("EMAIL"), QStringLiteral("e-mail"), 260);

    // The sender is the current row of the senders' query.
    connect(cmbRemetente, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The combo counts from 0 and the record numbers from 1, hence i + 1. The tests cover the
        // index -1 of an empty combo and a query that is not open.
        if (qryRemetente->active() && i >= 0 && i < qryRemetente->recordCount())
            qryRemetente->setRecNo(i + 1);
    });

    btnEnviar->onClick = [this](QObject *s) { btnEnviarClick(s); };
    // Ties a button to a handler that takes the sender. The button and the handler are captured by
    // value, as the lambda runs long after the constructor's locals are gone.
    auto liga = [this](QPushButton *b, void (TF_Notify::*handler)(QObject *)) {
        ui::on(b, &QPushButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    liga(btnEmailDestinatario, &TF_Notify::btnEmailDestinatarioClick);
    liga(b_SelecionarTodos, &TF_Notify::b_SelecionarTodosClick);
    liga(b_DesmarcarTodos, &TF_Notify::b_DesmarcarTodosClick);
    liga(b_InverterSelecao, &TF_Notify::b_InverterSelecaoClick);
    liga(btnLocalizarAssunto, &TF_Notify::btnLocalizarAssuntoClick);
    liga(btnAnexarArquivo, &TF_Notify::btnAnexarArquivoClick);
    liga(btnRemoverAnexo, &TF_Notify::btnRemoverAnexoClick);
    ui::on(lvAnexos, &QTreeWidget::itemDoubleClicked, this, [this] { lvAnexosDblClick(lvAnexos); });
}

TF_Notify::~TF_Notify() = default;

// Gives the address type of the current process: 1 gives FI, 2 gives CP and any other number an
// empty string. Empty means no filter in the address search but no prefilled address in the
// recipients' grid, so callers have to handle it themselves.
QString TF_Notify::tipoEmailProcesso() const
{
    if (idProcesso == 1)
        return QStringLiteral("FI");
    if (idProcesso == 2)
        return QStringLiteral("CP");
    return {};
}

void TF_Notify::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Attachments added with adicionarAnexo before the window is shown do not reach the list view
    // by themselves, so they are drawn here.
    mostraAnexos();
}

// Prepares the window for one process and must run before anything is sent. The process number has
// to be stored first, because the filling of the grid at the end asks tipoEmailProcesso for it.
void TF_Notify::gerenciarNotificacoes(int idTipoProcesso, const QString &tabela, const TListaEntidades &ListaEntidade,
                                      platform::Id vCodigoEmpresa, bool vExibiListaAnexos)
{
    idProcesso = idTipoProcesso;
    vTabela = tabela;
    codigoEmpresa = vCodigoEmpresa;
    pnlAnexo->setVisible(vExibiListaAnexos);
    // The message box gives up 130 pixels of its height when the attachment panel is visible.
    meMensagens->setFixedHeight(vExibiListaAnexos ? 248 : 378);

    // Reopening throws away the rows of a previous call, as the statement itself returns none.
    qryDestinatario->close();
    qryDestinatario->open();

    qryRemetente->close();
    qryRemetente->paramByName(QStringLiteral("ID_PROCESSO")).setAsInteger(idTipoProcesso);
    qryRemetente->paramByName(QStringLiteral("USUARIO")).setAsString(UsuarioBanco().trimmed());
    qryRemetente->open();
    {
        // Without the blocker, changes of the current item during the refill would run the handler
        // that moves the sender query.
        const QSignalBlocker bloqueio(cmbRemetente);
        cmbRemetente->clear();
        for (int i = 0; i < qryRemetente->recordCount(); ++i)
            cmbRemetente->addItem(
                qryRemetente->valueAt(i, qryRemetente->fieldByName(QStringLiteral("REMETENTE_DEFAULT"))).toString());
    }
    // The first item may have become current while signals were blocked, in which case
    // setCurrentIndex emits nothing. Moving the query by hand keeps both on the first sender.
    qryRemetente->first();
    cmbRemetente->setCurrentIndex(qryRemetente->isEmpty() ? -1 : 0);

    alimentarGridDestinatario(ListaEntidade);
    // Kept for alimentarListaNotificacoes, which looks up the entity of each marked row here by
    // its id.
    ListaEntidades = ListaEntidade;
}

void TF_Notify::alimentarGridDestinatario(const TListaEntidades &ListaEntidade)
{
    const QString tipo = tipoEmailProcesso();
    for (const auto &item : ListaEntidade) {
        const std::shared_ptr<TEntidade> &entidade = item.second;
        qryEntidade->close();
        qryEntidade->paramByName(QStringLiteral("id_entidade")).setValue(entidade->idEntidade);
        qryEntidade->open();
        // An entity that is not found gets no line in the grid and hence no notification.
        if (qryEntidade->isEmpty())
            continue;
        qryDestinatario->append();
        qryDestinatario->fieldByName(QStringLiteral("SELECIONADO")).setAsInteger(1);
        qryDestinatario->fieldByName(QStringLiteral("ID_ENTIDADE")).setValue(entidade->idEntidade);
        qryDestinatario->fieldByName(QStringLiteral("CODIGO_CLIENTE"))
            .setValue(qryEntidade->fieldByName(QStringLiteral("codigo_entidade")).value());
        qryDestinatario->fieldByName(QStringLiteral("RAZAO_SOCIAL"))
            .setValue(qryEntidade->fieldByName(QStringLiteral("nome")).value());
        // Collects the addresses of the wanted type into one field. For process 1, with A and C of
        // type FI and B of type PE, the field ends as A;C. With no wanted type nothing is filled
        // in, and the user has to supply the address.
        for (platform::db::RecordWalk w(*qryEntidade); w.next();) {
            const QString email = qryEntidade->fieldByName(QStringLiteral("email")).asString();
            if (tipo.isEmpty() || email.isEmpty() ||
                qryEntidade->fieldByName(QStringLiteral("tipo_mail")).asString() != tipo)
                continue;
            platform::db::Field &campo = qryDestinatario->fieldByName(QStringLiteral("EMAIL"));
            campo.setAsString(campo.asString().isEmpty() ? email : campo.asString() + u';' + email);
        }
        qryDestinatario->post();
    }
    qryEntidade->close();
    qryDestinatario->first();
}

// Common walk behind the three selection buttons: novoValor gets the current mark and returns the
// new one. A row is edited and posted only when its value changes, and the former position is
// restored at the end.
void TF_Notify::marca(const std::function<int(int)> &novoValor)
{
    qryDestinatario->checkBrowseMode();
    const int atual = qryDestinatario->recNo();
    qryDestinatario->disableControls();
    for (qryDestinatario->first(); !qryDestinatario->eof(); qryDestinatario->next()) {
        platform::db::Field &f = qryDestinatario->fieldByName(QStringLiteral("SELECIONADO"));
        const int antes = f.asInteger();
        const int depois = novoValor(antes);
        if (depois != antes) {
            qryDestinatario->edit();
            f.setAsInteger(depois);
            qryDestinatario->post();
        }
    }
    if (atual > 0)
        qryDestinatario->setRecNo(atual);
    qryDestinatario->enableControls();
}

void TF_Notify::b_SelecionarTodosClick(QObject *)
{
    marca([](int) { return 1; });
}

void TF_Notify::b_DesmarcarTodosClick(QObject *)
{
    marca([](int) { return 0; });
}

void TF_Notify::b_InverterSelecaoClick(QObject *)
{
    // Anything other than 1 counts as unmarked, so such a mark turns into 1.
    marca([](int v) { return v == 1 ? 0 : 1; });
}

// Stores a copy of the attachment under its file name and reports whether it did. Names are
// compared without case, so a.pdf and A.PDF clash even when they come from different folders.
bool TF_Notify::adicionarAnexo(const TAnexo &anexo, const QVariant &idEntidade)
{
    const QString nome = anexo.nomeArquivo.toString();
    for (const auto &a : listaAnexos) {
        if (a.first.compare(nome, Qt::CaseInsensitive) == 0) {
            ui::messageDlg(QStringLiteral("ATENÇÃO: O Arquivo") + u' ' + u'"' + u' ' + nome + u'"' +
                               QStringLiteral(" já foi anexado. Por favor verifique."),
                           ui::MsgType::Warning, ui::mbOK);
            return false;
        }
    }
    auto copia = std::shared_ptr<TAnexo>(new TAnexo(anexo));
    // The owner given as argument replaces the one in the copied attachment. An owner of 0 means
    // that the file goes to each recipient.
    copia->idEntidade = idEntidade;
    listaAnexos.emplace_back(nome, std::move(copia));
    return true;
}

void TF_Notify::removerAnexo(const QString &arquivo)
{
    for (auto it = listaAnexos.begin(); it != listaAnexos.end(); ++it) {
        if (it->first.compare(arquivo, Qt::CaseInsensitive) == 0) {
            // Erasing invalidates the iterator, so the function returns at once. A second match is
            // not expected, as adicionarAnexo refuses a name already present.
            listaAnexos.erase(it);
            return;
        }
    }
}

void TF_Notify::mostraAnexos()
{
    lvAnexos->clear();
    for (const auto &a : listaAnexos) {
        auto *item = new QTreeWidgetItem(lvAnexos);
        // The first column serves as the key: removing and opening look the attachment up by this
        // text.
        item->setText(0, a.first);
        item->setText(1, a.second->tamanhoArquivo.toString());
    }
}

void TF_Notify::btnAnexarArquivoClick(QObject *)
{
    const QString caminho = ui::seam().openFileName(QStringLiteral("Anexar Arquivo"), QString(), QStringLiteral("*.*"));
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        return;
    TAnexo anexo;
    anexo.nomeArquivo = QFileInfo(caminho).fileName();
    anexo.caminhoArquivo = caminho;
    anexo.tamanhoArquivo = getTamanhoArquivoFormatado(caminho);
    anexo.idEntidade = 0;
    if (adicionarAnexo(anexo, 0))
        mostraAnexos();
}

void TF_Notify::btnRemoverAnexoClick(QObject *)
{
    QTreeWidgetItem *item = lvAnexos->currentItem();
    if (!item)
        return;
    removerAnexo(item->text(0));
    mostraAnexos();
}

void TF_Notify::lvAnexosDblClick(QObject *)
{
    QTreeWidgetItem *item = lvAnexos->currentItem();
    if (!item)
        return;
    for (const auto &a : listaAnexos)
        if (a.first == item->text(0))
            QDesktopServices::openUrl(QUrl::fromLocalFile(a.second->caminhoArquivo.toString()));
}

// Builds one notification for each marked row and owns them in listaNotificacoes, while
// notificacoes ends up pointing to the last one, so both are cleared together. Subject, message
// and sender are the same for all; address, key and entity come from the row.
void TF_Notify::alimentarListaNotificacoes()
{
    listaNotificacoes.clear();
    notificacoes = nullptr;
    // With no sender at hand the text stays empty, and validarListaDeEmail then refuses the
    // notification.
    const QString remetente = qryRemetente->active() && !qryRemetente->isEmpty()
                                  ? qryRemetente->fieldByName(QStringLiteral("REMETENTE_DEFAULT")).asString()
                                  : QString();
    for (platform::db::RecordWalk w(*qryDestinatario); w.next();) {
        if (qryDestinatario->fieldByName(QStringLiteral("SELECIONADO")).asInteger() != 1)
            continue;
        auto n = std::make_unique<TNotificacoes>();
        n->assunto = edtAssunto->text();
        n->mensagem = meMensagens->toPlainText();
        n->remetente = remetente;
        n->destinatario = qryDestinatario->fieldByName(QStringLiteral("EMAIL")).asString();
        n->tabela = vTabela;
        const QString id = qryDestinatario->fieldByName(QStringLiteral("ID_ENTIDADE")).asString();
        n->chave = id;
        n->nome = qryDestinatario->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
        n->idProcesso = idProcesso;
        n->codigoEmpresa = codigoEmpresa;
        n->ListaAnexos = listaAnexos;
        std::shared_ptr<TEntidade> entidade;
        for (const auto &e : ListaEntidades)
            if (e.first == id)
                entidade = e.second;
        // notificar dereferences the entity directly, so a row without one must not get past this
        // point.
        if (!entidade)
            throw Exception(QStringLiteral("Entidade %1 não está na lista de destinatários.").arg(id));
        n->Entidade = entidade;
        // The raw pointer has to be taken before the move on the next line empties n.
        notificacoes = n.get();
        listaNotificacoes.emplace_back(id, std::move(n));
    }
}

// Stops at the first problem and shows one message, which ends with the key and the name, as in
// "15 - NOME!". The tests run in a fixed order of message, sender, subject and address, and a
// message of blanks alone counts as missing.
bool TF_Notify::validarListaDeEmail(const TListaNotificacoes &pListaNotificacoes)
{
    for (const auto &item : pListaNotificacoes) {
        const TNotificacoes &n = *item.second;
        const QString fim = platform::db::variantToText(n.chave) + QStringLiteral(" - ") + n.nome.toString() + u'!';
        QString falha;
        if (n.mensagem.toString().trimmed().isEmpty())
            falha = QStringLiteral("É Necessário Informar uma Mensagem para a Entidade: ");
        else if (n.remetente.toString().isEmpty())
            falha = QStringLiteral("É Necessário Informar o Remetente para a Entidade: ");
        else if (n.assunto.toString().isEmpty())
            falha = QStringLiteral("É Necessário Informar o Assunto para a Entidade: ");
        else if (n.destinatario.toString().isEmpty())
            falha = QStringLiteral("É Necessário informar o Email para a Entidade: ");
        else {
            // Each part between semicolons must pass on its own. An extra semicolon leaves an
            // empty part, which fails as an invalid address.
            for (const QString &endereco : n.destinatario.toString().split(u';'))
                if (!EmailValido(endereco)) {
                    falha = QStringLiteral("Email Inválido para a Entidade: ");
                    break;
                }
        }
        if (!falha.isEmpty()) {
            ui::messageDlg(falha + fim, ui::MsgType::Warning, ui::mbOK);
            return false;
        }
    }
    return true;
}

// Remembers the recipients' addresses that are not stored yet under the type of the process.
// Processes other than 1 and 2 use PE, where tipoEmailProcesso would give an empty string.
void TF_Notify::GravaEmailsEntidade(const TListaNotificacoes &lista)
{
    for (const auto &item : lista) {
        const TNotificacoes &n = *item.second;
        const int processo = n.idProcesso.toInt();
        const QString tipo = processo == 1   ? QStringLiteral("FI")
                             : processo == 2 ? QStringLiteral("CP")
                                             : QStringLiteral("PE");
        QString enderecos = n.destinatario.toString();
        // Line breaks are removed before the split, so an address broken across two lines is
        // joined again.
        enderecos.remove(u'\r');
        enderecos.remove(u'\n');
        for (const QString &parte : enderecos.split(u';')) {
            const QString endereco = parte.trimmed();
            if (endereco.isEmpty())
                continue;
            try {
                // A transaction of its own (a savepoint of the caller's): it never commits what
                // the caller has pending.
                platform::db::Transaction t(BaseDados());
                Query q(nullptr, BaseDados());
                q.setSql(kEmailJaGravado);
                q.paramByName(QStringLiteral("id_entidade")).setValue(n.chave);
                q.paramByName(QStringLiteral("tipo_mail")).setAsString(tipo);
                q.paramByName(QStringLiteral("email")).setAsString(endereco);
                q.open();
                // Already stored: the transaction is left without a commit, as nothing has been
                // written.
                if (!q.isEmpty())
                    continue;
                q.close();
                q.setSql(kGravaEmail);
                q.paramByName(QStringLiteral("id_entidade")).setValue(n.chave);
                q.paramByName(QStringLiteral("email")).setAsString(endereco);
                q.paramByName(QStringLiteral("tipo_mail")).setAsString(tipo);
                q.execSQL();
                t.commit();
            } catch (const std::exception &) {
                // an address that cannot be kept does not stop the sending
            }
        }
    }
}

// Writes each notification with its attachments and returns false if anything failed. The outer
// try is inside the loop, so a failure for one recipient is shown and the next one is still tried,
// and rows written for earlier recipients are not undone here.
bool TF_Notify::notificar(const TListaNotificacoes &pListaNotificacoes)
{
    bool tudoGravado = true;
    for (const auto &item : pListaNotificacoes) {
        TNotificacoes &n = *item.second;
        TEntidade &entidade = *n.Entidade;
        try {
            // The id is drawn first, since the attachment rows refer to it as well.
            const platform::Id id = ProximoSequencial(QStringLiteral("ZORVA.SQ_NOTIFICACAO"));

            std::vector<std::shared_ptr<TAnexo>> anexos;
            QStringList nomes;
            for (const auto &a : n.ListaAnexos) {
                const QVariant dono = a.second->idEntidade;
                // Owner 0, or a null, which converts to 0, marks an attachment for all recipients;
                // otherwise the owner must be this entity. The ids are compared as text, so the
                // number type inside the variant plays no part.
                if (dono.toDouble() == 0 ||
                    platform::db::variantToText(dono) == platform::db::variantToText(entidade.idEntidade)) {
                    anexos.push_back(a.second);
                    nomes << a.second->nomeArquivo.toString();
                }
            }
            // The file names have to be in the tag before the texts are expanded below. Two files
            // give "a.pdf; b.pdf", and an entity without this tag gets no list. The value is
            // written into the shared entity and stays there until the next sending replaces it.
            if (TTag *lista = entidade.tag(QStringLiteral("<LISTA_ANEXO>")))
                lista->valor = nomes.join(QStringLiteral("; "));
            const QString mensagem = SubstituiVariavelMensagem(entidade, n.mensagem.toString());
            const QString assunto = SubstituiVariavelMensagem(entidade, n.assunto.toString());

            // The row and its attachments are one transaction (a savepoint of the caller's, which
            // is never committed here): the outside sender never finds a row without its files.
            platform::db::Transaction t(BaseDados());
            Query q(nullptr, BaseDados());
            q.setSql(kGravaNotificacao);
            q.paramByName(QStringLiteral("id_notificacao")).setAsInteger(id);
            q.paramByName(QStringLiteral("id_processo_notificacao")).setValue(n.idProcesso);
            q.paramByName(QStringLiteral("usuario_criacao")).setAsString(UsuarioBanco().trimmed());
            q.paramByName(QStringLiteral("remetente")).setAsString(n.remetente.toString());
            q.paramByName(QStringLiteral("destinatario")).setAsString(n.destinatario.toString());
            q.paramByName(QStringLiteral("assunto")).setAsString(assunto);
            q.paramByName(QStringLiteral("mensagem")).setAsString(mensagem);
            q.paramByName(QStringLiteral("tabela")).setAsString(n.tabela.toString());
            q.paramByName(QStringLiteral("chave")).setAsString(platform::db::variantToText(n.chave));
            q.paramByName(QStringLiteral("codigo_empresa")).setValue(n.codigoEmpresa);
            q.execSQL();

            for (const std::shared_ptr<TAnexo> &anexo : anexos) {
                try {
                    QFile arquivo(anexo->caminhoArquivo.toString());
                    if (!arquivo.open(QIODevice::ReadOnly))
                        throw Exception(QStringLiteral("Não foi possível ler o arquivo %1").arg(arquivo.fileName()));
                    const QByteArray conteudo = arquivo.readAll();
                    Query qa(nullptr, BaseDados());
                    qa.setSql(kGravaAnexo);
                    qa.paramByName(QStringLiteral("id_notificacao_anexo"))
                        .setAsInteger(ProximoSequencial(QStringLiteral("ZORVA.SQ_NOTIFICACAO_ANEXO")));
                    qa.paramByName(QStringLiteral("id_notificacao")).setAsInteger(id);
                    qa.paramByName(QStringLiteral("anexo")).setAsBytes(conteudo);
                    qa.paramByName(QStringLiteral("nome_arquivo")).setAsString(anexo->nomeArquivo.toString());
                    qa.execSQL();
                } catch (const std::exception &e) {
                    tudoGravado = false;
                    // The program's own exceptions carry a QString; for others the text of what()
                    // is read as UTF-8.
                    const auto *pe = dynamic_cast<const Exception *>(&e);
                    ui::messageDlg(QStringLiteral("Erro ao gerar Anexo Notificação. Erro: ") +
                                       (pe ? pe->message() : QString::fromUtf8(e.what())),
                                   ui::MsgType::Error, ui::mbOK);
                }
            }
            t.commit();
        } catch (const std::exception &e) {
            tudoGravado = false;
            const auto *pe = dynamic_cast<const Exception *>(&e);
            ui::messageDlg(QStringLiteral("Erro ao gerar Notificação. Erro: ") +
                               (pe ? pe->message() : QString::fromUtf8(e.what())),
                           ui::MsgType::Error, ui::mbOK);
        }
    }
    return tudoGravado;
}

void TF_Notify::btnEnviarClick(QObject *)
{
    if (ui::messageDlg(QStringLiteral("Deseja Enviar as Notificações?"), ui::MsgType::Confirmation, ui::mbYesNo) !=
        ui::mrYes)
        return;
    qryDestinatario->checkBrowseMode();
    bool algumMarcado = false;
    // Reads the marks by row index instead of moving through the dataset, and ends at the first
    // one found.
    for (int i = 0; i < qryDestinatario->recordCount() && !algumMarcado; ++i)
        algumMarcado =
            qryDestinatario->valueAt(i, qryDestinatario->fieldByName(QStringLiteral("SELECIONADO"))).toInt() == 1;
    if (!algumMarcado) {
        ui::messageDlg(QStringLiteral("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."),
                       ui::MsgType::Warning, ui::mbOK);
        return;
    }
    try {
        alimentarListaNotificacoes();
        if (validarListaDeEmail(listaNotificacoes)) {
            // Runs after the check, so a list that was refused leaves no addresses behind.
            GravaEmailsEntidade(listaNotificacoes);
            // A queue row that could not be inserted was shown already: no success is claimed.
            if (notificar(listaNotificacoes))
                ui::messageDlg(QStringLiteral("Notificações Geradas com Sucesso!"), ui::MsgType::Warning, ui::mbOK);
        }
    } catch (const platform::Abort &) {
        // Abort is passed on without a message, so its handler stands before the general one. The
        // list is emptied here too, since the rethrow skips the cleaning at the end.
        listaNotificacoes.clear();
        notificacoes = nullptr;
        throw;
    } catch (const std::exception &e) {
        listaNotificacoes.clear();
        notificacoes = nullptr;
        const auto *pe = dynamic_cast<const Exception *>(&e);
        ui::messageDlg(QStringLiteral("Erro: ") + (pe ? pe->message() : QString::fromUtf8(e.what())),
                       ui::MsgType::Warning, ui::mbOK);
        // After an error the window stays open, so the entries can be corrected and sent again.
        return;
    }
    listaNotificacoes.clear();
    notificacoes = nullptr;
    closeForm();
}

void TF_Notify::btnEmailDestinatarioClick(QObject *)
{
    qryDestinatario->checkBrowseMode();
    if (qryDestinatario->isEmpty())
        return;
    // The recipient's other addresses: those of another type than the process works with.
    const QString tipo = tipoEmailProcesso().isEmpty() ? QStringLiteral("TODOS") : tipoEmailProcesso();
    const qint64 idEntidade = qryDestinatario->fieldByName(QStringLiteral("ID_ENTIDADE")).asLargeInt();
    const QString sql = QString(kPesquisaEmail).arg(idEntidade).arg(tipo);
    const QVariant escolhido = F_PesquisaGlobal2->Open(sql, 1, 2, 3, pgWordSearch);
    if (escolhido.isNull() || escolhido.toString().isEmpty())
        return;
    qryDestinatario->edit();
    platform::db::Field &campo = qryDestinatario->fieldByName(QStringLiteral("EMAIL"));
    // A chosen address is added behind those present, so A followed by B gives A;B. It is not
    // compared with them, so picking the same one twice repeats it.
    campo.setAsString(campo.asString().isEmpty() ? escolhido.toString()
                                                 : campo.asString() + u';' + escolhido.toString());
    qryDestinatario->post();
}

void TF_Notify::btnLocalizarAssuntoClick(QObject *)
{
    const QString sql = QString(kPesquisaAssunto).arg(idProcesso);
    const QVariant codigo = F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    // The extra condition repeats the process, so the text is looked up under the same limit as in
    // the search.
    const QString condicao = QStringLiteral("ID_PROCESSO_NOTIFICACAO = %1").arg(idProcesso);
    edtAssunto->setText(BuscaValor(QStringLiteral("ZORVA.AUTO_TEXTO"), QStringLiteral("ASSUNTO"),
                                   QStringLiteral("ID_AUTO_TEXTO"), codigo, condicao)
                            .toString());
    const QString mensagem = BuscaValor(QStringLiteral("ZORVA.AUTO_TEXTO"), QStringLiteral("MENSAGEM"),
                                        QStringLiteral("ID_AUTO_TEXTO"), codigo, condicao)
                                 .toString();
    // The subject above replaces what was there, whereas the lines of the message are added after
    // the present text. Splitting on the line feed leaves a carriage return at the end of each
    // line of Windows text, so it is removed.
    for (const QString &linha : mensagem.split(u'\n'))
        meMensagens->appendPlainText(QString(linha).remove(u'\r'));
}
