#include "U_SEFAZ.h"

#include "Integracoes.h"
#include "U_CEP.h"
#include "U_FuncoesTexto.h"
#include "core/Errors.h"
#include "db/Transaction.h"
#include "net/HttpClient.h"
#include "ui/Application.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QUrl>

TF_SEFAZ *F_SEFAZ = nullptr;

namespace {

// Keys typed into the state list go to cmbUFKeyPress, which discards them.
class TeclasUF : public QObject {
public:
    explicit TeclasUF(TF_SEFAZ *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(e)->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                QChar key = text.at(0);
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

QString comTraco(const QString &cep)
{
    return cep.isEmpty() ? cep : CepComTraco(cep);
}

// Header values travel on one line.
QByteArray cabecalho(const QString &valor)
{
    QByteArray v = valor.toUtf8();
    v.replace('\r', "").replace('\n', "");
    return v;
}

// A text for the clerk never shows the manager's password, even when the service echoes it.
QString semSenha(QString texto, const QString &senha)
{
    if (!senha.isEmpty())
        texto.replace(senha, QStringLiteral("****"));
    return texto;
}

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

    auto query = [this](const char *name, const QString &sql) {
        auto *q = new platform::db::Query(this);
        q->setObjectName(QString::fromLatin1(name));
        q->setSql(sql);
        return q;
    };
    Q_Parametros =
        query("Q_Parametros",
              QStringLiteral("select e.cgc, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha\n"
                             "  from zorva_fis.empresa e\n"
                             "  join zorva_nfe.parametros p on p.codigo_empresa = e.codigo_empresa\n"
                             " where e.codigo_empresa = zorva.pkg_zorva__get_empresa()"));
    Q_Cache = query("Q_Cache", QStringLiteral("select xml from zorva.cache_cadastro where cnpj = :pCNPJ and uf = :pUF "
                                              "and data >= (localtimestamp(0) - interval '1 day')"));
    // The three statements of the store as one: rows of the day before yesterday and earlier,
    // the document's earlier row, then the reply.
    Q_GravaCache =
        query("Q_GravaCache",
              QStringLiteral("with antigos as (delete from zorva.cache_cadastro where data <= "
                             "date_trunc('day', localtimestamp(0) - interval '2 day')),\n"
                             "     anterior as (delete from zorva.cache_cadastro where cnpj = :pCNPJ and uf= :pUF)\n"
                             "insert into zorva.cache_cadastro(cnpj, uf, xml) values (:pCNPJ, :pUF, :pXML)"));
    Q_Cliente = query("Q_Cliente", QStringLiteral("select zorva.so_numero(inscricao_estadual) inscricao_estadual\n"
                                                  "  from zorva_fin.cliente\n"
                                                  " where zorva.so_numero(cgc) = zorva.so_numero(:cnpj)"));
    Q_Cidade = query("Q_Cidade", QStringLiteral("select descricao from zorva_fin.cidade\n"
                                                " where codigo_municipio_ibge = :cmun\n"
                                                "   and uf = :uf"));

    onShow = [this] { FormShow(this); };
    using platform::ui::on;
    on(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(cxButton1); });
    on(b_confirmar, &QPushButton::clicked, this, [this] { b_confirmarClick(b_confirmar); });
}

TF_SEFAZ::~TF_SEFAZ() = default;

void TF_SEFAZ::FormCreate(QObject *)
{
    v_Height = height();
    _F_CEP = platform::ui::create<TF_CEP>();
}

void TF_SEFAZ::FormDestroy(QObject *)
{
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

void TF_SEFAZ::Inicializa(double)
{
    XMLCadastro = TXMLCadastro();
    _Resultado = -1;
}

bool TF_SEFAZ::FindString(const QString &sSubString, const QString &sString)
{
    return sString.contains(sSubString, Qt::CaseSensitive);
}

QString TF_SEFAZ::GetValueTag(const QString &sTag, const QString &sXML)
{
    const QString abre = u'<' + sTag + u'>';
    const QString fecha = QStringLiteral("</") + sTag + u'>';
    const qsizetype inicio = sXML.indexOf(abre);
    const qsizetype fim = sXML.indexOf(fecha);
    if (inicio < 0 || fim < 0)
        return {};
    const qsizetype de = inicio + abre.length();
    return fim > de ? sXML.mid(de, fim - de) : QString();
}

QString TF_SEFAZ::DecodificaEntidades(const QString &texto)
{
    static const QHash<QString, QChar> nomes = [] {
        QHash<QString, QChar> h{{"amp", u'&'},         {"lt", u'<'},          {"gt", u'>'},
                                {"quot", u'"'},        {"apos", u'\''},       {"nbsp", QChar(0xA0)},
                                {"ordm", QChar(0xBA)}, {"ordf", QChar(0xAA)}, {"deg", QChar(0xB0)}};
        // Accented Latin letters: &aacute; &Atilde; &ccedil; ...
        const QString letras = QStringLiteral("AEIOUaeiou");
        const QList<QPair<QString, QString>> marcas = {{"acute", QStringLiteral("ÁÉÍÓÚáéíóú")},
                                                       {"grave", QStringLiteral("ÀÈÌÒÙàèìòù")},
                                                       {"circ", QStringLiteral("ÂÊÎÔÛâêîôû")},
                                                       {"uml", QStringLiteral("ÄËÏÖÜäëïöü")}};
        for (const auto &m : marcas)
            for (int i = 0; i < letras.size(); ++i)
                h.insert(letras.at(i) + m.first, m.second.at(i));
        h.insert("Atilde", QChar(0xC3));
        h.insert("atilde", QChar(0xE3));
        h.insert("Otilde", QChar(0xD5));
        h.insert("otilde", QChar(0xF5));
        h.insert("Ntilde", QChar(0xD1));
        h.insert("ntilde", QChar(0xF1));
        h.insert("Ccedil", QChar(0xC7));
        h.insert("ccedil", QChar(0xE7));
        return h;
    }();
    static const QRegularExpression entidade(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z]{2,8});"));
    QString out;
    qsizetype pos = 0;
    auto it = entidade.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        out += texto.mid(pos, m.capturedStart() - pos);
        const QString nome = m.captured(1);
        QString troca = m.captured(0);
        if (nome.startsWith(u'#')) {
            bool ok = false;
            const uint codigo = (nome.size() > 1 && (nome.at(1) == u'x' || nome.at(1) == u'X'))
                                    ? nome.mid(2).toUInt(&ok, 16)
                                    : nome.mid(1).toUInt(&ok, 10);
            if (ok && codigo > 0 && codigo <= 0x10FFFF)
                troca = QString::fromUcs4(reinterpret_cast<const char32_t *>(&codigo), 1);
        } else if (nomes.contains(nome)) {
            troca = nomes.value(nome);
        }
        out += troca;
        pos = m.capturedEnd();
    }
    out += texto.mid(pos);
    return out;
}

void TF_SEFAZ::Progresso(const QString &texto)
{
    LProgresso->setText(texto);
    QCoreApplication::processEvents();
}

QString TF_SEFAZ::CidadeDoMunicipio(const QString &cMun, const QString &uf)
{
    bool numero = false;
    const qlonglong codigo = cMun.trimmed().toLongLong(&numero);
    if (!numero)
        return {};
    Q_Cidade->close();
    Q_Cidade->paramByName(QStringLiteral("cmun")).setValue(codigo);
    Q_Cidade->paramByName(QStringLiteral("uf")).setValue(uf);
    Q_Cidade->open();
    const QString descricao =
        Q_Cidade->isEmpty() ? QString() : Q_Cidade->fieldByName(QStringLiteral("DESCRICAO")).asString();
    Q_Cidade->close();
    return descricao;
}

void TF_SEFAZ::ConsultaCadastro(const QString &CNPJ, const QString &UF, TXMLCadastro &Cadastro)
{
    // 1. The e-document manager's parameters of the session's company.
    Q_Parametros->close();
    Q_Parametros->open();
    if (Q_Parametros->isEmpty()) {
        Q_Parametros->close();
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        Cadastro.MotivoRetorno = QStringLiteral("Parametros NFE não configurado para a empresa");
        return;
    }
    const QString cnpjEmpresa = Q_Parametros->fieldByName(QStringLiteral("CGC")).asString();
    const QString host = Q_Parametros->fieldByName(QStringLiteral("EDOC_HOST")).asString().trimmed();
    const QString porta = Q_Parametros->fieldByName(QStringLiteral("EDOC_PORTA")).asString().trimmed();
    const QString grupo = Q_Parametros->fieldByName(QStringLiteral("EDOC_GRUPO")).asString();
    const QString usuario = Q_Parametros->fieldByName(QStringLiteral("EDOC_USUARIO")).asString();
    const QString senha = Q_Parametros->fieldByName(QStringLiteral("EDOC_SENHA")).asString();
    Q_Parametros->close();

    // 2. Base address: a host stored without its scheme is reached over http.
    const QString base =
        (host.left(4) != QLatin1String("http") ? QStringLiteral("http://") + host : host) + u':' + porta;

    // 3. A reply of the last day.
    QString retorno;
    bool doCache = false;
    Q_Cache->close();
    Q_Cache->paramByName(QStringLiteral("pCNPJ")).setValue(CNPJ);
    Q_Cache->paramByName(QStringLiteral("pUF")).setValue(UF);
    Q_Cache->open();
    for (Q_Cache->first(); !Q_Cache->eof(); Q_Cache->next()) {
        const QString xml = Q_Cache->fieldByName(QStringLiteral("XML")).asString();
        if (!GetValueTag(QStringLiteral("cStat"), xml).isEmpty()) {
            retorno = xml;
            doCache = true;
            break;
        }
    }
    Q_Cache->close();

    // 4. The request.
    platform::net::HttpRequest pedido;
    pedido.method = "GET";
    pedido.headers = {{"encode", "true"},
                      {"cnpj", cabecalho(cnpjEmpresa)},
                      {"grupo", cabecalho(grupo)},
                      {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"}};
    pedido.user = usuario;
    pedido.password = senha;
    platform::net::HttpClient http;
    http.setTimeoutMs(12000);

    try {
        // 5. Without a reply of the last day, the e-document manager is asked.
        if (!doCache) {
            auto enc = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
            const QString endereco = base + QStringLiteral("/ManagerAPIWeb/nfe/conscad?grupo=") + enc(grupo) +
                                     QStringLiteral("&cnpj=") + enc(cnpjEmpresa) + QStringLiteral("&CNPJConsCad=") +
                                     enc(CNPJ) + QStringLiteral("&UF=") + enc(UF);
            pedido.url = QUrl::fromEncoded(endereco.toUtf8(), QUrl::StrictMode);
            if (!pedido.url.isValid())
                throw platform::Exception(QStringLiteral("Endereço do Manager eDoc inválido"));
            const platform::net::HttpReply resposta = http.send(pedido);
            if (!resposta.replied())
                throw platform::Exception(resposta.errorText);
            if (!resposta.success())
                throw platform::Exception(QStringLiteral("HTTP/1.1 %1").arg(resposta.status));
            retorno = QString::fromUtf8(resposta.body);

            // 6. Kept for a day when it fits and says something.
            if (retorno.length() <= 4000 && !GetValueTag(QStringLiteral("cStat"), retorno).isEmpty()) {
                platform::db::Transaction t(Q_GravaCache->database());
                Q_GravaCache->paramByName(QStringLiteral("pCNPJ")).setValue(CNPJ);
                Q_GravaCache->paramByName(QStringLiteral("pUF")).setValue(UF);
                Q_GravaCache->paramByName(QStringLiteral("pXML")).setValue(retorno);
                Q_GravaCache->execSQL();
                t.commit();
            }
        }
        Cadastro.XML = retorno;

        // 7. An exception reported by the service.
        if (FindString(QStringLiteral("EXCEPTION"), retorno) ||
            FindString(QStringLiteral("EspdManNFeException"), retorno)) {
            Cadastro.SituacaoCadastro.clear();
            Cadastro.SituacaoRetorno.clear();
            QString motivo = retorno;
            for (const char *marca : {"EspdManNFeException", "EXCEPTION", "|", ";"})
                motivo.remove(QString::fromLatin1(marca), Qt::CaseInsensitive);
            Cadastro.MotivoRetorno = semSenha(motivo, senha);
            return;
        }

        // 8. The reply's fields.
        const QString infCad = GetValueTag(QStringLiteral("infCad"), retorno);
        auto tag = [&infCad](const char *nome) { return GetValueTag(QString::fromLatin1(nome), infCad); };
        auto decodificado = [&tag](const char *nome) { return DecodificaEntidades(tag(nome)); };
        Cadastro.SituacaoCadastro = tag("cSit");
        Cadastro.SituacaoRetorno = GetValueTag(QStringLiteral("cStat"), retorno);
        Cadastro.MotivoRetorno = GetValueTag(QStringLiteral("xMotivo"), retorno);
        Cadastro.Nome = decodificado("xNome");
        Cadastro.Fantasia = decodificado("xFant");
        Cadastro.CNPJ = tag("CNPJ");
        Cadastro.IE = tag("IE");
        Cadastro.Endereco = decodificado("xLgr");
        const QString complemento = decodificado("xCpl");
        if (!complemento.isEmpty())
            Cadastro.Endereco += QStringLiteral(", ") + complemento;
        Cadastro.Numero = tag("nro");
        Cadastro.Bairro = decodificado("xBairro");
        Cadastro.UF = tag("UF");
        Cadastro.RegimeApuracao = tag("xRegApur");
        Cadastro.CNAE = tag("CNAE");
        Cadastro.CEP = SomenteNumeros(tag("CEP"));

        // 9. The city, by name or by its IBGE code.
        if (FindString(QStringLiteral("<xMun>"), retorno))
            Cadastro.Cidade = DecodificaEntidades(GetValueTag(QStringLiteral("xMun"), retorno));
        if ((Cadastro.Cidade.isEmpty() || Cadastro.Cidade == QLatin1String("-")) &&
            FindString(QStringLiteral("<cMun>"), retorno))
            Cadastro.Cidade = CidadeDoMunicipio(GetValueTag(QStringLiteral("cMun"), retorno), Cadastro.UF);
    } catch (const std::exception &e) {
        // 10. The failure's text, without anything of the credentials.
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        Cadastro.MotivoRetorno = semSenha(QString::fromUtf8(e.what()), senha);
    }
}

void TF_SEFAZ::MostraEndereco()
{
    L_nome->setText(XMLCadastro.Nome);
    R_endereco1->setText(XMLCadastro.Endereco + u' ' + XMLCadastro.Numero + u' ' + XMLCadastro.Bairro + u' ' +
                         XMLCadastro.Cidade + u'-' + XMLCadastro.UF);
    L_cep->setText(XMLCadastro.CEP);
}

int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const QString &CNPJ, const QString &UF)
{
    try {
        Progresso(QStringLiteral("Incializando variáveis de ambiente"));
        Inicializa(CodigoEmpresa);
        _TipoDocumento = tdCNPJ;
        _Documento = CNPJ;
        Progresso(QStringLiteral("Manager eDoc Consultando Sefaz"));

        TXMLCadastro cadastro;
        try {
            ConsultaCadastro(CNPJ, UF, cadastro);
            XMLCadastro.XML = cadastro.XML;
            Progresso(QStringLiteral("Analisando retorno"));
            XMLCadastro.SituacaoRetorno = cadastro.SituacaoRetorno;
            XMLCadastro.MotivoRetorno = cadastro.MotivoRetorno;
            Progresso(QStringLiteral("Retorno: ") + XMLCadastro.SituacaoRetorno + QStringLiteral(" - ") +
                      XMLCadastro.MotivoRetorno);
        } catch (const std::exception &) {
            XMLCadastro.SituacaoRetorno.clear();
            Progresso(QStringLiteral("Conexão com eDoc falhou"));
        }

        if (XMLCadastro.SituacaoRetorno == QLatin1String("111")) {
            const QString xml = XMLCadastro.XML;
            XMLCadastro = cadastro;
            XMLCadastro.XML = xml;
            XMLCadastro.CEP = comTraco(XMLCadastro.CEP);
            MostraEndereco();
            return XMLCadastro.SituacaoCadastro == QLatin1String("1") ? 0 : 1;
        }

        if (XMLCadastro.SituacaoRetorno == QLatin1String("112")) {
            Q_Cliente->close();
            Q_Cliente->paramByName(QStringLiteral("cnpj")).setValue(CNPJ);
            Q_Cliente->open();
            const QString ieCliente = Q_Cliente->isEmpty()
                                          ? QString()
                                          : Q_Cliente->fieldByName(QStringLiteral("INSCRICAO_ESTADUAL")).asString();
            Q_Cliente->close();

            int resultado = -1;
            QString texto = XMLCadastro.XML;
            const QString abre = QStringLiteral("<infCad>");
            const QString fecha = QStringLiteral("</infCad>");
            while (!texto.isEmpty() && FindString(fecha, texto)) {
                const qsizetype fim = texto.indexOf(fecha) + fecha.length();
                const qsizetype inicio = texto.indexOf(abre);
                const QString bloco = inicio >= 0 && inicio < fim ? texto.mid(inicio, fim - inicio) : QString();
                if (FindString(abre, bloco)) {
                    auto tag = [&bloco](const char *nome) { return GetValueTag(QString::fromLatin1(nome), bloco); };
                    XMLCadastro.SituacaoCadastro = tag("cSit");
                    XMLCadastro.Nome = DecodificaEntidades(tag("xNome"));
                    XMLCadastro.Fantasia = DecodificaEntidades(tag("xFant"));
                    XMLCadastro.CNPJ = tag("CNPJ");
                    XMLCadastro.IE = tag("IE");
                    XMLCadastro.RegimeApuracao = tag("xRegApur");
                    XMLCadastro.CNAE = tag("CNAE");
                    XMLCadastro.UF = tag("UF");
                    if (FindString(QStringLiteral("<ender>"), bloco)) {
                        XMLCadastro.Endereco = DecodificaEntidades(tag("xLgr"));
                        const QString complemento = DecodificaEntidades(tag("xCpl"));
                        if (!complemento.isEmpty())
                            XMLCadastro.Endereco += QStringLiteral(", ") + complemento;
                        XMLCadastro.Numero = tag("nro");
                        XMLCadastro.Bairro = DecodificaEntidades(tag("xBairro"));
                        XMLCadastro.Cidade.clear();
                        if (FindString(QStringLiteral("<xMun>"), bloco))
                            XMLCadastro.Cidade = DecodificaEntidades(tag("xMun"));
                        if ((XMLCadastro.Cidade.isEmpty() || XMLCadastro.Cidade == QLatin1String("-")) &&
                            FindString(QStringLiteral("<cMun>"), bloco))
                            XMLCadastro.Cidade = CidadeDoMunicipio(tag("cMun"), XMLCadastro.UF);
                        XMLCadastro.CEP = comTraco(SomenteNumeros(tag("CEP")));
                        MostraEndereco();
                    }
                    resultado = XMLCadastro.SituacaoCadastro == QLatin1String("1") ? 0 : 1;
                    const bool mesmaIE = !ieCliente.isEmpty() && SomenteNumeros(XMLCadastro.IE) == ieCliente;
                    if (mesmaIE || resultado == 0)
                        break;
                }
                texto.remove(0, fim);
            }
            return resultado;
        }
        return -1;
    } catch (const std::exception &) {
        // Nothing reaches the caller: what could not be read could not be verified.
        return -1;
    }
}

int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa, const QString &CNPJ)
{
    _CodigoEmpresa = CodigoEmpresa;
    _TipoDocumento = tdCNPJ;
    _Documento = CNPJ;
    showModal();
    return _Resultado;
}

void TF_SEFAZ::cxButton1Click(QObject *)
{
    _Resultado = ConsultaCNPJ(_CodigoEmpresa, _Documento, cmbUF->currentText());
    if (_Resultado == 0 || _Resultado == 1) {
        Progresso(QStringLiteral("Validando CEP..."));
        if (!XMLCadastro.CEP.isEmpty()) {
            switch (_F_CEP->Consulta(XMLCadastro.CEP)) {
            case -1:
                Progresso(QStringLiteral("CEP não encontrado!"));
                R_endereco2->setEnabled(false);
                R_endereco2->setText(QStringLiteral("CEP não encontrado!"));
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
        XMLCadastro.Numero.clear();
    }
    setModalResult(platform::ui::mrOk);
}

int ConsultaSituacaoCNPJ(double codigoEmpresa, const QString &cnpj, const QString &uf)
{
    // One hidden window serves every caller, owned by the library's application object.
    if (!F_SEFAZ) {
        F_SEFAZ = platform::ui::create<TF_SEFAZ>(nullptr);
        platform::ui::Application::instance().own(F_SEFAZ);
    }
    return F_SEFAZ->ConsultaCNPJ(codigoEmpresa, cnpj, uf);
}
