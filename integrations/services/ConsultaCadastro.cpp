/*
 * Queries a taxpayer's registration through the e-document manager and reduces the reply to 0
 * active, 1 found but not active or -1 not verified. ConsultaCNPJ resets the object, has
 * ConsultaCadastroManager get the XML from the cache or over HTTP, then branches on the reply's
 * status: 111 takes the one record already parsed, 112 walks the infCad blocks itself. Failures
 * end as a reason text or as -1, not as exceptions for its caller. m_cadastro and m_endereco
 * describe the latest query only, and cnpj_pecuarista builds a yes, no or unknown answer on the
 * same result.
 */
#include "ConsultaCadastro.h"

#include "U_FuncoesTexto.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "core/TextExcerpt.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "net/HttpClient.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

using namespace platform::db;

namespace {

// The e-document manager's parameters of the session's company; the password only through its
// function, which a clerk's connection calls for one of its own companies.
constexpr platform::TextConstant kParametros =
    uR"SQL(select e.cgc, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario,
       zorva_nfe.senha_gerenciador_edoc(p.codigo_empresa) as edoc_senha
  from zorva_fis.empresa e
  join zorva_nfe.parametros p on p.codigo_empresa = e.codigo_empresa
 where e.codigo_empresa = zorva.pkg_zorva__get_empresa())SQL";
// Replies of the last day.
constexpr platform::TextConstant kCache =
    uR"SQL(select xml from zorva.cache_cadastro where cnpj = :pCNPJ and uf = :pUF and data >= (localtimestamp(0) - interval '1 day'))SQL";
// The three statements of the store as one: rows of the day before yesterday and earlier, the
// document's earlier row, then the reply.
constexpr platform::TextConstant kGravaCache =
    uR"SQL(with antigos as (delete from zorva.cache_cadastro where data <= date_trunc('day', localtimestamp(0) - interval '2 day')),
     anterior as (delete from zorva.cache_cadastro where cnpj = :pCNPJ and uf= :pUF)
insert into zorva.cache_cadastro(cnpj, uf, xml) values (:pCNPJ, :pUF, :pXML))SQL";
// The state registration is passed through so_numero because ConsultaCNPJ compares it with the
// output of SomenteNumeros.
constexpr platform::TextConstant kCliente = uR"SQL(select zorva.so_numero(inscricao_estadual) inscricao_estadual
  from zorva_fin.cliente
 where zorva.so_numero(cgc) = zorva.so_numero(:cnpj))SQL";
constexpr platform::TextConstant kCidade = uR"SQL(select descricao from zorva_fin.cidade
 where codigo_municipio_ibge = :cmun
   and uf = :uf)SQL";
// The rancher's document, state and person type for a property and the rancher.
constexpr platform::TextConstant kDocumentoPecuarista =
    uR"SQL(SELECT /*PRG# 3356*/ coalesce(p.cnpj_propriedade, e.cpf_cnpj) AS cpf_cnpj,
       coalesce(c.uf, e.uf) AS uf, e.tipo_entidade
  FROM zorva_pec.propriedade_rural p
  JOIN zorva_ven.entidade e ON e.id_entidade = :ID_PECUARISTA
  LEFT JOIN zorva_fin.cep ce ON ce.cep = p.cep
  LEFT JOIN zorva_fin.cidade c ON c.id_cidade = ce.codigo_cidade
 WHERE p.id_propriedade_rural = :ID_PROPRIEDADE_RURAL)SQL";

ZORVA_SQL_UNIT({"kParametros", kParametros}, {"kCache", kCache}, {"kGravaCache", kGravaCache}, {"kCliente", kCliente},
               {"kCidade", kCidade}, {"kDocumentoPecuarista", kDocumentoPecuarista});

QString comTraco(const QString &cep)
{
    return cep.isEmpty() ? cep : CepComTraco(cep);
}

// Header values travel on one line.
QByteArray cabecalho(const QString &valor)
{
    QByteArray v = valor.toUtf8();
    // A line break inside a value would end the header and start another, so a stored value of
    // "12", a line break and "34" goes out as "1234".
    v.replace('\r', "").replace('\n', "");
    return v;
}

// A text for the clerk never shows the manager's password, even when the service echoes it.
QString semSenha(QString texto, const QString &senha)
{
    // An empty search text matches between all characters, so without this test a company with no
    // password would get asterisks throughout its message.
    if (!senha.isEmpty())
        texto.replace(senha, QStringLiteral("****"));
    return texto;
}

} // namespace

QString CepComTraco(const QString &cep)
{
    // "01310100" becomes "01310-100", and five characters or fewer come back unchanged. The
    // argument must be bare digits: a CEP that already has its dash would get a second one.
    return cep.length() > 5 ? cep.left(5) + u'-' + cep.mid(5) : cep;
}

// Only a reference is kept, so the database must outlive this object.
ConsultaCadastro::ConsultaCadastro(Database &db) : m_db(db) {}

// The text looked for comes first and the text searched second. Case matters, so "<xMun>" does not
// match "<XMUN>".
bool ConsultaCadastro::FindString(const QString &sSubString, const QString &sString)
{
    return sString.contains(sSubString, Qt::CaseSensitive);
}

// Works on plain text and not on an XML tree: it returns what lies between the first "<tag>" and
// the first "</tag>", so "<UF>SP</UF>" gives "SP". A start tag with attributes or a prefix is not
// recognised. A missing tag and an empty element both give an empty text, which callers treat
// alike.
QString ConsultaCadastro::GetValueTag(const QString &sTag, const QString &sXML)
{
    const QString abre = u'<' + sTag + u'>';
    const QString fecha = QStringLiteral("</") + sTag + u'>';
    const qsizetype inicio = sXML.indexOf(abre);
    const qsizetype fim = sXML.indexOf(fecha);
    if (inicio < 0 || fim < 0)
        return {};
    const qsizetype de = inicio + abre.length();
    // The end tag is searched from the beginning of the text, so it may lie before the start tag;
    // the result is then empty instead of a negative length.
    return fim > de ? sXML.mid(de, fim - de) : QString();
}

// Replaces entities in a single pass and does not scan its own output again, so "&amp;lt;" becomes
// "&lt;" and not "<".
QString ConsultaCadastro::DecodificaEntidades(const QString &texto)
{
    // Built on the first call and shared by later ones.
    static const QHash<QString, QChar> nomes = [] {
        QHash<QString, QChar> h{{"amp", u'&'},         {"lt", u'<'},          {"gt", u'>'},
                                {"quot", u'"'},        {"apos", u'\''},       {"nbsp", QChar(0xA0)},
                                {"ordm", QChar(0xBA)}, {"ordf", QChar(0xAA)}, {"deg", QChar(0xB0)}};
        // Accented Latin letters: &aacute; &Atilde; &ccedil; ...
        const QString letras = QStringLiteral("AEIOUaeiou");
        // Each string lists its accented letters in the order of letras, because the loop pairs
        // them by position: "A" with "acute" gives "Aacute" for the first character. A change of
        // order in one string would decode to wrong letters.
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
    // The digit limits leave room for the highest code point, 1114111 in decimal or 10FFFF in
    // hexadecimal, and keep the number within a uint.
    static const QRegularExpression entidade(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z]{2,8});"));
    QString out;
    qsizetype pos = 0;
    auto it = entidade.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        out += texto.mid(pos, m.capturedStart() - pos);
        const QString nome = m.captured(1);
        // Starts as the entity itself, so whatever is not recognised below, such as "&euro;",
        // stays in the text as it came.
        QString troca = m.captured(0);
        if (nome.startsWith(u'#')) {
            bool ok = false;
            const uint codigo = (nome.size() > 1 && (nome.at(1) == u'x' || nome.at(1) == u'X'))
                                    ? nome.mid(2).toUInt(&ok, 16)
                                    : nome.mid(1).toUInt(&ok, 10);
            // Zero and numbers beyond the Unicode range are not converted: "&#233;" becomes "é",
            // while "&#0;" is left as written.
            if (ok && codigo > 0 && codigo <= 0x10FFFF)
                troca = QString::fromUcs4(reinterpret_cast<const char32_t *>(&codigo), 1);
        } else if (nomes.contains(nome)) {
            troca = nomes.value(nome);
        }
        out += troca;
        pos = m.capturedEnd();
    }
    // Adds what follows the last entity, which is the whole text when there was none.
    out += texto.mid(pos);
    return out;
}

void ConsultaCadastro::Progresso(const QString &texto)
{
    // The callback is optional; Verifica, for one, sets none.
    if (progresso)
        progresso(texto);
}

QString ConsultaCadastro::CidadeDoMunicipio(const QString &cMun, const QString &uf)
{
    bool numero = false;
    // The code is bound as a number, so " 3550308 " is trimmed and converted first. A text that is
    // not a number returns an empty city without a query.
    const qlonglong codigo = cMun.trimmed().toLongLong(&numero);
    if (!numero)
        return {};
    return selectValue(m_db, kCidade, {{"cmun", codigo}, {"uf", uf}}).toString();
}

// Fills Cadastro from the reply, or leaves both situation fields empty and puts the cause in
// MotivoRetorno. An empty SituacaoRetorno is neither 111 nor 112, so ConsultaCNPJ turns such a
// failure into -1.
void ConsultaCadastro::ConsultaCadastroManager(const QString &CNPJ, const QString &UF, TXMLCadastro &Cadastro)
{
    // 1. The e-document manager's parameters of the session's company.
    const Row parametros = selectRow(m_db, kParametros);
    // With no parameters row there is no manager to ask, so the method ends before it looks at the
    // cache.
    if (!parametros) {
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        Cadastro.MotivoRetorno = QStringLiteral("Parametros NFE não configurado para a empresa");
        return;
    }
    auto parametro = [&parametros](const char *c) { return parametros[QString::fromLatin1(c)].asString(); };
    const QString cnpjEmpresa = parametro("CGC");
    const QString host = parametro("EDOC_HOST").trimmed();
    const QString porta = parametro("EDOC_PORTA").trimmed();
    const QString grupo = parametro("EDOC_GRUPO");
    const QString usuario = parametro("EDOC_USUARIO");
    const QString senha = parametro("EDOC_SENHA");

    // 2. Base address: a host stored without its scheme is reached over http.
    const QString base = EnderecoManagerEDoc(host, porta);

    // 3. A reply of the last day.
    QString retorno;
    bool doCache = false;
    {
        // The block frees this query before the HTTP request and before the cache is written.
        const std::unique_ptr<Query> cache = selectRows(m_db, kCache, {{"pCNPJ", CNPJ}, {"pUF", UF}});
        for (; !cache->eof(); cache->next()) {
            const QString xml = cache->fieldByName(QStringLiteral("XML")).asString();
            // A kept row without a status is passed over; if no row has one, the manager is asked.
            if (!GetValueTag(QStringLiteral("cStat"), xml).isEmpty()) {
                retorno = xml;
                doCache = true;
                break;
            }
        }
    }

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
    // Never inside a transaction of the connection it was given.
    http.setConnection(&m_db);
    // Never inside a transaction of the connection it was given.
    http.setConnection(&m_db);

    // Failures from here on become a reason text. Those of the queries above leave the method and
    // are caught in ConsultaCNPJ instead.
    try {
        // 5. Without a reply of the last day, the e-document manager is asked.
        if (!doCache) {
            // Values are encoded one by one so that their own characters cannot split the query: a
            // group "A & B" travels as "A%20%26%20B".
            auto enc = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
            const QString endereco = base + QStringLiteral("/ManagerAPIWeb/nfe/conscad?grupo=") + enc(grupo) +
                                     QStringLiteral("&cnpj=") + enc(cnpjEmpresa) + QStringLiteral("&CNPJConsCad=") +
                                     enc(CNPJ) + QStringLiteral("&UF=") + enc(UF);
            // The values are already encoded, so the address is parsed as encoded text. Strict
            // mode turns a malformed host or port into an invalid URL, which raises below.
            pedido.url = QUrl::fromEncoded(endereco.toUtf8(), QUrl::StrictMode);
            if (!pedido.url.isValid())
                throw platform::Exception(QStringLiteral("Endereço do Manager eDoc inválido"));
            // Two failures are told apart: with no reply the transport's own text is raised, and
            // with an unsuccessful status a text such as "HTTP/1.1 500".
            const platform::net::HttpReply resposta = http.send(pedido);
            if (!resposta.replied())
                throw platform::Exception(resposta.errorText);
            if (!resposta.success())
                throw platform::Exception(QStringLiteral("HTTP/1.1 %1").arg(resposta.status));
            // In the charset the reply names (its content type or its XML declaration).
            retorno = platform::net::decodeText(resposta.body, resposta.contentType);

            // 6. Kept for a day when it fits and says something.
            if (retorno.length() <= 4000 && !GetValueTag(QStringLiteral("cStat"), retorno).isEmpty()) {
                // A reply over 4000 characters, or one without a status, is still used below but
                // not kept, so the next query goes to the manager again.
                Transaction t(m_db);
                executeSql(m_db, kGravaCache, {{"pCNPJ", CNPJ}, {"pUF", UF}, {"pXML", retorno}});
                t.commit();
            }
        }
        // Set before the checks below because ConsultaCNPJ walks the raw XML itself when the
        // status is 112.
        Cadastro.XML = retorno;

        // 7. An exception reported by the service.
        if (FindString(QStringLiteral("EXCEPTION"), retorno) ||
            FindString(QStringLiteral("EspdManNFeException"), retorno)) {
            Cadastro.SituacaoCadastro.clear();
            Cadastro.SituacaoRetorno.clear();
            QString motivo = retorno;
            for (const char *marca : {"EspdManNFeException", "EXCEPTION", "|", ";"})
                motivo.remove(QString::fromLatin1(marca), Qt::CaseInsensitive);
            Cadastro.MotivoRetorno = platform::excerptForMessage(semSenha(motivo, senha));
            return;
        }

        // 8. The reply's fields.
        const QString infCad = GetValueTag(QStringLiteral("infCad"), retorno);
        auto tag = [&infCad](const char *nome) { return GetValueTag(QString::fromLatin1(nome), infCad); };
        auto decodificado = [&tag](const char *nome) { return DecodificaEntidades(tag(nome)); };
        Cadastro.SituacaoCadastro = tag("cSit");
        Cadastro.SituacaoRetorno = GetValueTag(QStringLiteral("cStat"), retorno);
        Cadastro.MotivoRetorno = platform::excerptForMessage(GetValueTag(QStringLiteral("xMotivo"), retorno));
        Cadastro.Nome = decodificado("xNome");
        Cadastro.Fantasia = decodificado("xFant");
        Cadastro.CNPJ = tag("CNPJ");
        Cadastro.IE = tag("IE");
        Cadastro.Endereco = decodificado("xLgr");
        const QString complemento = decodificado("xCpl");
        // "Rua A" with "Sala 2" becomes "Rua A, Sala 2"; without a complement no trailing comma is
        // left.
        if (!complemento.isEmpty())
            Cadastro.Endereco += QStringLiteral(", ") + complemento;
        Cadastro.Numero = tag("nro");
        Cadastro.Bairro = decodificado("xBairro");
        Cadastro.UF = tag("UF");
        Cadastro.RegimeApuracao = tag("xRegApur");
        Cadastro.CNAE = tag("CNAE");
        // Kept as digits here; ConsultaCNPJ adds the dash when it takes the record over.
        Cadastro.CEP = SomenteNumeros(tag("CEP"));

        // 9. The city, by name or by its IBGE code.
        if (FindString(QStringLiteral("<xMun>"), retorno))
            Cadastro.Cidade = DecodificaEntidades(GetValueTag(QStringLiteral("xMun"), retorno));
        // A lone dash counts as no name. The municipality code is then looked up together with the
        // state, so Cadastro.UF has to be filled before this point.
        if ((Cadastro.Cidade.isEmpty() || Cadastro.Cidade == QLatin1String("-")) &&
            FindString(QStringLiteral("<cMun>"), retorno))
            Cadastro.Cidade = CidadeDoMunicipio(GetValueTag(QStringLiteral("cMun"), retorno), Cadastro.UF);
    } catch (const std::exception &e) {
        // 10. The failure's text, without anything of the credentials.
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        // The password is masked before the excerpt is taken, since one cut off in the middle
        // would no longer match the search.
        Cadastro.MotivoRetorno = platform::excerptForMessage(semSenha(QString::fromUtf8(e.what()), senha));
    }
}

// Only stores the address for the caller to show, as in "Rua A 10 Centro Santos-SP", and marks it
// as read. The CEP is copied as it stands, so the dash must have been added before the call.
void ConsultaCadastro::MostraEndereco()
{
    m_endereco = {true, m_cadastro.Nome,
                  m_cadastro.Endereco + u' ' + m_cadastro.Numero + u' ' + m_cadastro.Bairro + u' ' + m_cadastro.Cidade +
                      u'-' + m_cadastro.UF,
                  m_cadastro.CEP};
}

int ConsultaCadastro::ConsultaCNPJ(const QString &CNPJ, const QString &UF)
{
    try {
        Progresso(QStringLiteral("Incializando variáveis de ambiente"));
        // Both results are emptied before anything can fail, so a query that ends in -1 cannot
        // show the previous taxpayer's data.
        m_cadastro = TXMLCadastro();
        m_endereco = Endereco();
        Progresso(QStringLiteral("Manager eDoc Consultando Sefaz"));

        // The parsed record stays local until the status is known. Only 111 takes it over whole;
        // otherwise just the XML, the status and the reason are copied.
        TXMLCadastro cadastro;
        try {
            ConsultaCadastroManager(CNPJ, UF, cadastro);
            m_cadastro.XML = cadastro.XML;
            Progresso(QStringLiteral("Analisando retorno"));
            m_cadastro.SituacaoRetorno = cadastro.SituacaoRetorno;
            m_cadastro.MotivoRetorno = cadastro.MotivoRetorno;
            Progresso(QStringLiteral("Retorno: ") + m_cadastro.SituacaoRetorno + QStringLiteral(" - ") +
                      m_cadastro.MotivoRetorno);
        } catch (const std::exception &) {
            // A failed parameter or cache query ends here. With the status cleared, neither branch
            // below applies and the result is -1.
            m_cadastro.SituacaoRetorno.clear();
            Progresso(QStringLiteral("Conexão com eDoc falhou"));
        }

        if (m_cadastro.SituacaoRetorno == QLatin1String("111")) {
            const QString xml = m_cadastro.XML;
            m_cadastro = cadastro;
            m_cadastro.XML = xml;
            m_cadastro.CEP = comTraco(m_cadastro.CEP);
            MostraEndereco();
            // Only the situation "1" counts as active; another value, or an empty one, gives 1.
            return m_cadastro.SituacaoCadastro == QLatin1String("1") ? 0 : 1;
        }

        if (m_cadastro.SituacaoRetorno == QLatin1String("112")) {
            // The state registration on file for this document helps choose among the blocks. It
            // is empty when the document is not a client's.
            const QString ieCliente = selectValue(m_db, kCliente, {{"cnpj", CNPJ}}).toString();
            int resultado = -1;
            QString texto = m_cadastro.XML;
            const QString abre = QStringLiteral("<infCad>");
            const QString fecha = QStringLiteral("</infCad>");
            // Each pass takes the text up to the first closing tag as one block and removes it at
            // the end, so the text shrinks until no closing tag is left.
            while (!texto.isEmpty() && FindString(fecha, texto)) {
                const qsizetype fim = texto.indexOf(fecha) + fecha.length();
                const qsizetype inicio = texto.indexOf(abre);
                // A closing tag with no opening tag before it gives an empty block, which is
                // skipped but still removed below.
                const QString bloco = inicio >= 0 && inicio < fim ? texto.mid(inicio, fim - inicio) : QString();
                if (FindString(abre, bloco)) {
                    auto tag = [&bloco](const char *nome) { return GetValueTag(QString::fromLatin1(nome), bloco); };
                    // Written straight into m_cadastro on each pass, so after the loop it
                    // describes the last block looked at: the one that stopped the loop, or the
                    // final one.
                    m_cadastro.SituacaoCadastro = tag("cSit");
                    m_cadastro.Nome = DecodificaEntidades(tag("xNome"));
                    m_cadastro.Fantasia = DecodificaEntidades(tag("xFant"));
                    m_cadastro.CNPJ = tag("CNPJ");
                    m_cadastro.IE = tag("IE");
                    m_cadastro.RegimeApuracao = tag("xRegApur");
                    m_cadastro.CNAE = tag("CNAE");
                    m_cadastro.UF = tag("UF");
                    if (FindString(QStringLiteral("<ender>"), bloco)) {
                        m_cadastro.Endereco = DecodificaEntidades(tag("xLgr"));
                        const QString complemento = DecodificaEntidades(tag("xCpl"));
                        if (!complemento.isEmpty())
                            m_cadastro.Endereco += QStringLiteral(", ") + complemento;
                        m_cadastro.Numero = tag("nro");
                        m_cadastro.Bairro = DecodificaEntidades(tag("xBairro"));
                        // Cleared first because the test below only fills an empty city or a dash,
                        // and the city of the block before would otherwise remain.
                        m_cadastro.Cidade.clear();
                        if (FindString(QStringLiteral("<xMun>"), bloco))
                            m_cadastro.Cidade = DecodificaEntidades(tag("xMun"));
                        if ((m_cadastro.Cidade.isEmpty() || m_cadastro.Cidade == QLatin1String("-")) &&
                            FindString(QStringLiteral("<cMun>"), bloco))
                            m_cadastro.Cidade = CidadeDoMunicipio(tag("cMun"), m_cadastro.UF);
                        m_cadastro.CEP = comTraco(SomenteNumeros(tag("CEP")));
                        MostraEndereco();
                    }
                    resultado = m_cadastro.SituacaoCadastro == QLatin1String("1") ? 0 : 1;
                    // Both sides are digits only. The emptiness test keeps a block without a
                    // registration from matching a document that is not on file.
                    const bool mesmaIE = !ieCliente.isEmpty() && SomenteNumeros(m_cadastro.IE) == ieCliente;
                    // The client's own registration decides even when it is not active; otherwise
                    // the first active block does. With nothing on file and situations 0, 1, 0,
                    // the second block stops the loop with result 0.
                    if (mesmaIE || resultado == 0)
                        break;
                }
                // Done for skipped blocks too; without it the loop would find the same closing tag
                // for ever.
                texto.remove(0, fim);
            }
            // Still -1 when no block could be read, and 1 when blocks were read but none was
            // active.
            return resultado;
        }
        // Every other status lands here, including the empty one left by a failure.
        return -1;
    } catch (const std::exception &) {
        // Nothing reaches the caller: what could not be read could not be verified.
        return -1;
    }
}

namespace cnpj_pecuarista {

Situacao Verifica(Database &db, platform::Id idPropriedadeRural, platform::Id idPecuarista)
{
    const Row d = selectRow(db, kDocumentoPecuarista,
                            {{"ID_PECUARISTA", idPecuarista}, {"ID_PROPRIEDADE_RURAL", idPropriedadeRural}});
    // Only an entity of type "J" is queried. Other types, and a property or rancher the query does
    // not find, are accepted without asking the registry.
    if (!d || d[QStringLiteral("TIPO_ENTIDADE")].asString() != QLatin1String("J"))
        return Situacao::Aceito;
    ConsultaCadastro consulta(db);
    // The property's own document comes before the rancher's, and the state of the property's city
    // before the rancher's, as the query's coalesce calls arrange.
    switch (consulta.ConsultaCNPJ(d[QStringLiteral("CPF_CNPJ")].asString(), d[QStringLiteral("UF")].asString())) {
    case 0: return Situacao::Aceito;
    case 1: return Situacao::Inativo;
    // Covers -1, so a registry that cannot be reached is reported apart from an inactive document.
    default: return Situacao::NaoVerificado;
    }
}

QString Mensagem(Situacao situacao)
{
    switch (situacao) {
    case Situacao::Inativo:
        return QStringLiteral("ATENÇÃO! O CNPJ do Pecuarista não está ativo. Por favor, verifique e tente novamente.");
    case Situacao::NaoVerificado:
        return QStringLiteral("ATENÇÃO! Não foi possível verificar o status do CNPJ. Algum problema de conexão "
                              "ocorreu. Por favor, tente novamente mais tarde.");
    case Situacao::Aceito: break;
    }
    // Reached for Aceito, so an empty text means there is nothing to tell the clerk.
    return {};
}

} // namespace cnpj_pecuarista
