/*
 * Turns a company's settings into a connection, builds the manager's requests without sending
 * them, and reads its reply lines into records. LeParametros feeds Configura, whose Conexao
 * carries the delimiter the readers split by and the password and cookie that SemSegredo masks.
 * Request builders share Caminho and a form helper and return plain Pedido values. The field list
 * of a consult request and the positions read by lerRetornoManager form one contract, so they must
 * change together. interpretarRetornoContingencia builds on that reader and overrides its result
 * when the reply shows a contingency registration. No state is kept between calls.
 */
#include "ProtocoloManager.h"

#include "U_FuncoesTexto.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace protocolo_edoc {

namespace {

// The manager's settings of a company, with their defaults; the password through its function (no
// table holds it where a clerk reads).
constexpr platform::TextConstant kParametros = uR"SQL(SELECT /*PRG# 4410*/ p.edoc_host, p.edoc_porta, p.edoc_grupo,
       p.edoc_usuario, zorva_nfe.senha_gerenciador_edoc(p.codigo_empresa) AS edoc_senha, p.edoc_delimitador, p.edoc_serie_scan, p.edoc_motivos_contingencia,
       zorva.so_numero(e.cgc) AS cnpj, p.impressoras_edoc, p.versao_cte_modal,
       CASE WHEN e.uf IN ('AC', 'AL', 'AP', 'DF', 'ES', 'MG', 'PB', 'RJ', 'RN', 'RO', 'RR', 'RS', 'SC', 'SE', 'SP', 'TO')
            THEN 'SVC-AN' ELSE 'SVC-RS' END AS svc,
       coalesce(p.qtd_dias_notificacao, 50) AS qtd_dias_notificacao, e.cidade,
       coalesce(f.enviar_email_boleto, 0) AS enviar_email_boleto, e.codigo_empresa,
       coalesce(p.identificacao_ambiente_nfe, 2) AS identificacao_ambiente_nfe, p.id_csrt_resp_tecnico,
       coalesce(p.envia_hash_resp_tecnico, 0) AS envia_hash_resp_tecnico,
       coalesce(p.ativa_controle_epec, 0) AS ativa_controle_epec,
       coalesce(p.controle_epec_intervalo, 0) AS controle_epec_intervalo
  FROM zorva_nfe.parametros p
  JOIN zorva_fis.empresa e ON e.codigo_empresa = p.codigo_empresa
  LEFT JOIN zorva_fin.parametros f ON f.codigo_empresa = p.codigo_empresa
 WHERE p.codigo_empresa = :CODIGO_EMPRESA
 ORDER BY f.id_parametro
 LIMIT 1)SQL";

// The description of a situation of a kind, cut to 100 characters.
constexpr platform::TextConstant kDescricaoSituacao =
    uR"SQL(SELECT /*PRG# 4410*/ substr(zorva_nfe.descricao_situacao(:SITUACAO, :TIPO), 1, 100) AS descricao)SQL";

ZORVA_SQL_UNIT({"kParametros", kParametros}, {"kDescricaoSituacao", kDescricaoSituacao});

constexpr platform::TextConstant kAvisoDocumento =
    u"Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! ";
// Used by the contingency reading only; lerRetornoManager raises with kAvisoDocumento, so the
// prefix tells which of the two readers failed.
constexpr platform::TextConstant kAvisoNFe = u"Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! ";

// Either character alone counts, so a lone CR or LF is caught as well as the pair.
bool temQuebraDeLinha(const QString &s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

// The fields of a reply line, in order; a field without a delimiter after it runs to the end.
QStringList campos(const QString &linha, const QString &d, int quantos)
{
    // The result holds quantos + 1 entries whatever the line's length, so callers index it without
    // a size check. With "|" and quantos 2, "a|b|c|d" gives "a", "b" and "c|d"; the line "a" gives
    // "a" and two empty strings.
    QStringList out;
    qsizetype pos = 0;
    for (int i = 0; i < quantos; ++i) {
        // pos equal to the size is still a field: after a trailing delimiter there is one empty
        // field left to read. Only size + 1 means the line is used up.
        if (pos > linha.size()) {
            out << QString();
            continue;
        }
        // An empty delimiter would match at every position, so it is treated as not found and the
        // whole line becomes the first field.
        const qsizetype fim = d.isEmpty() ? -1 : linha.indexOf(d, pos);
        if (fim < 0) {
            out << linha.mid(pos);
            // One past the end marks the line as consumed; the remaining fields and the final
            // remainder then come out empty.
            pos = linha.size() + 1;
        } else {
            out << linha.mid(pos, fim - pos);
            pos = fim + d.size();
        }
    }
    // What follows the last field read.
    out << (pos <= linha.size() ? linha.mid(pos) : QString());
    return out;
}

Pedido get(const QString &caminho)
{
    return {"GET", caminho, {}};
}

Pedido post(const QString &caminho, const QByteArray &corpo)
{
    return {"POST", caminho, corpo};
}

// A form whose whole text is encoded as one piece.
QByteArray formularioCodificado(const QStringList &linhas)
{
    // Encoding runs after the join, so the names and separators go through CodificaURL together
    // with the values. Formulario differs: it encodes nothing, and its callers encode single
    // values.
    return CodificaURL(linhas.join(u'&')).toUtf8();
}

} // namespace

// Reads one row of settings. With no row the returned value keeps lido false and the struct's
// defaults, which is how a caller tells an unconfigured company from one whose settings are empty.
Parametros LeParametros(Database &db, platform::Id codigoEmpresa)
{
    Parametros p;
    // The finance settings are left joined, so a company without them still gets its row; with
    // several, the one with the lowest id_parametro is taken. The company's own record is an inner
    // join: without it there is no row at all.
    const Row r = selectRow(db, kParametros, {{"CODIGO_EMPRESA", codigoEmpresa}});
    if (!r)
        return p;
    auto s = [&r](const char *c) { return r[QString::fromLatin1(c)].asString(); };
    // The columns read through this helper have their null defaults set by coalesce in the query.
    // The struct's initial values matter only when no row is found.
    auto n = [&r](const char *c) { return int(r[QString::fromLatin1(c)].asId()); };
    p.lido = true;
    p.edoc_host = s("EDOC_HOST");
    p.edoc_porta = s("EDOC_PORTA");
    p.edoc_grupo = s("EDOC_GRUPO");
    p.edoc_usuario = s("EDOC_USUARIO");
    p.edoc_senha = s("EDOC_SENHA");
    p.edoc_delimitador = s("EDOC_DELIMITADOR");
    p.edoc_serie_scan = s("EDOC_SERIE_SCAN");
    p.edoc_motivos_contingencia = s("EDOC_MOTIVOS_CONTINGENCIA");
    p.cnpj = s("CNPJ");
    p.impressoras_edoc = s("IMPRESSORAS_EDOC");
    p.versao_cte_modal = s("VERSAO_CTE_MODAL");
    // Chosen by the query from the company's state: "SP" gives SVC-AN, while a state outside its
    // list, or a null one, gives SVC-RS.
    p.svc = s("SVC");
    p.qtd_dias_notificacao = n("QTD_DIAS_NOTIFICACAO");
    p.cidade = s("CIDADE");
    p.enviar_email_boleto = n("ENVIAR_EMAIL_BOLETO");
    p.codigo_empresa = r["CODIGO_EMPRESA"].asId();
    p.identificacao_ambiente_nfe = n("IDENTIFICACAO_AMBIENTE_NFE");
    p.id_csrt_resp_tecnico = s("ID_CSRT_RESP_TECNICO");
    p.envia_hash_resp_tecnico = n("ENVIA_HASH_RESP_TECNICO");
    p.ativa_controle_epec = n("ATIVA_CONTROLE_EPEC");
    p.controle_epec_intervalo = n("CONTROLE_EPEC_INTERVALO");
    return p;
}

QString SqlParametros()
{
    return kParametros;
}

// Returns either a usable Conexao or the message of the first failing check, never both; callers
// must test which alternative the variant holds.
std::variant<Conexao, QString> Configura(const Parametros &p, const QString &cnpj)
{
    // The array's order decides which message the clerk sees when several settings are wrong. For
    // each setting, emptiness is tested before line breaks. The entries hold references into p, so
    // they are valid only while this call runs.
    const struct {
        const QString &valor;
        const char *nome;
        const char *falta;
    } verificacoes[] = {
        {p.edoc_host, "Host", "Atenção! Host não configurado!"},
        {p.edoc_porta, "Porta", "Atenção! Porta não configurada!"},
        {p.edoc_grupo, "Grupo", "Atenção! Grupo não configurado!"},
        {p.edoc_usuario, "Usuario", "Atenção! Usuario não configurado!"},
        {p.edoc_senha, "Senha", "Atenção! Senha não configurada!"},
        {p.edoc_delimitador, "Delimitador", "Atenção! Delimitador não configurado!"},
    };
    for (const auto &v : verificacoes) {
        if (v.valor.isEmpty())
            return QString::fromUtf8(v.falta);
        // A line break would add lines to the request's header.
        if (temQuebraDeLinha(v.valor))
            return QStringLiteral("Atenção! %1 com quebra de linha não é aceito!").arg(QString::fromUtf8(v.nome));
    }
    // A document passed by the caller wins over the company's own. It is checked here, apart from
    // the array, because it goes into the same cookie line; an empty one is not refused.
    const QString documento = cnpj.isEmpty() ? p.cnpj : cnpj;
    if (temQuebraDeLinha(documento))
        return QStringLiteral("Atenção! CNPJ com quebra de linha não é aceito!");
    Conexao c;
    c.ServerURL = EnderecoManagerEDoc(p.edoc_host, p.edoc_porta);
    // Sent as one header value in the form ManagerAPIWeb=cnpj=...&grupo=...&usuario=...&senha=...;
    // with the closing semicolon. SemSegredo searches for this exact text, so it must be kept as
    // it is sent.
    c.cookie = (QStringLiteral("ManagerAPIWeb=cnpj=") + documento + QStringLiteral("&grupo=") + p.edoc_grupo +
                QStringLiteral("&usuario=") + p.edoc_usuario + QStringLiteral("&senha=") + p.edoc_senha + u';')
                   .toUtf8();
    c.delimitador = p.edoc_delimitador;
    c.senha = p.edoc_senha;
    return c;
}

QByteArray Formulario(const QStringList &linhas)
{
    // Values are joined as given. A caller whose value may hold "&", "=" or a line break has to
    // encode it first, as Envia does with the TX2 text.
    return linhas.join(u'&').toUtf8();
}

QString Caminho(const QString &tipo, const QString &operacao)
{
    return QStringLiteral("/ManagerAPIWeb/") + tipo + u'/' + operacao;
}

Pedido Envia(const QString &tx2, const QString &tipo)
{
    return post(Caminho(tipo, QStringLiteral("envia")), Formulario({QStringLiteral("arquivo=") + CodificaURL(tx2)}));
}

Pedido ResultadoLote(const QString &numeroLote)
{
    // The order of Campos matches lerRetornoManager position by position: nprotenvio is its field
    // 1, situacao its field 5, nprotcanc its field 12. xmldestinatario must stay last, since the
    // reader takes everything after the twelfth field as the XML.
    return get(Caminho(QStringLiteral("nfe"), QStringLiteral("consulta")) +
               QStringLiteral("?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,"
                              "dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=TspdNFe&Filtro=lote=") +
               numeroLote);
}

Pedido ConsultaChave(const QString &chave)
{
    // The same first twelve positions as ResultadoLote, under partly different names (motivo,
    // numero), but without the XML. A reply to this request therefore leaves xmlDestinatario
    // empty.
    return get(Caminho(QStringLiteral("nfe"), QStringLiteral("consulta")) +
               QStringLiteral("?limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,"
                              "dtAutorizacao,numero,serie,nprotcanc&Filtro=chave=") +
               chave);
}

Pedido Resolve(const QString &chave, const QString &tipo)
{
    return post(Caminho(tipo, QStringLiteral("resolve")),
                Formulario({QStringLiteral("chaveNota=") + CodificaURL(chave)}));
}

Pedido Descarta(const QString &chave, const QString &tipo)
{
    return post(Caminho(tipo, QStringLiteral("descarta")),
                Formulario({QStringLiteral("chaveNota=") + CodificaURL(chave)}));
}

Pedido Xml(const QString &chave)
{
    return get(Caminho(QStringLiteral("nfe"), QStringLiteral("xml")) + QStringLiteral("?ChaveNota=") + chave);
}

Pedido Cancela(const QString &chave, const QString &justificativa, const QString &cnpj, const QString &grupo)
{
    // The first entry already carries two pairs joined by "&", so the body has four fields:
    // ChaveNota, Justificativa, CNPJ and Grupo, in that order.
    return post(Caminho(QStringLiteral("nfe"), QStringLiteral("cancela")),
                Formulario({QStringLiteral("ChaveNota=") + chave + QStringLiteral("&Justificativa=") + justificativa,
                            QStringLiteral("CNPJ=") + cnpj, QStringLiteral("Grupo=") + grupo}));
}

Pedido XmlCancelamento(const QString &chave)
{
    // Asks for a single field, so the reply does not have the record layout that lerRetornoManager
    // expects.
    return get(Caminho(QStringLiteral("nfe"), QStringLiteral("consulta")) +
               QStringLiteral("?limite=1&Campos=xmlcancdestinatario&Visao=TspdNFe&Filtro=chave=") + chave);
}

Pedido Email(const CamposEmail &c)
{
    return post(
        Caminho(QStringLiteral("nfe"), QStringLiteral("email")),
        formularioCodificado({QStringLiteral("EmailDestinatario=") + c.EmailDestinatario,
                              QStringLiteral("ChaveNota=") + c.ChaveNota, QStringLiteral("EmailCCo=") + c.EmailCCo,
                              QStringLiteral("EmailCC=") + c.EmailCC, QStringLiteral("Assunto=") + c.Assunto,
                              QStringLiteral("Texto=") + c.Texto, QStringLiteral("AnexaPDF=") + c.AnexaPDF}));
}

Pedido Status(const QString &tipo)
{
    return get(Caminho(tipo, QStringLiteral("status")));
}

Pedido Modo(const QString &modo, const QString &tipo)
{
    return get(Caminho(tipo, QStringLiteral("modo")) + QStringLiteral("?Modo=") + modo);
}

Pedido ConfiguracaoModo(const QString &tipo)
{
    // The "modo" operation serves several purposes chosen by the query: Modo= names a mode,
    // GetConfig=1 asks for the configuration, and ImprimirUnidadeTributada and
    // VencimentoCertificado go through it too.
    return get(Caminho(tipo, QStringLiteral("modo")) + QStringLiteral("?GetConfig=1"));
}

Pedido ImprimirUnidadeTributada(bool imprimir)
{
    return get(Caminho(QStringLiteral("nfe"), QStringLiteral("modo")) + QStringLiteral("?ImprimirUnidadeTributada=") +
               (imprimir ? u'1' : u'0'));
}

Pedido Inutiliza(const CamposInutilizacao &c)
{
    return post(Caminho(QStringLiteral("nfe"), QStringLiteral("inutiliza")),
                Formulario({QStringLiteral("Grupo=") + c.Grupo, QStringLiteral("CNPJ=") + c.CNPJ,
                            QStringLiteral("Ano=") + c.Ano, QStringLiteral("Serie=") + c.Serie,
                            QStringLiteral("NFIni=") + c.NFIni, QStringLiteral("NFFin=") + c.NFFin,
                            QStringLiteral("Justificativa=") + c.Justificativa}));
}

Pedido Imprime(const QString &chave, const QString &opcoes)
{
    // opcoes is appended directly after the key, so a non-empty value must bring its own leading
    // "&"; otherwise it would become part of ChaveNota.
    return get(Caminho(QStringLiteral("nfe"), QStringLiteral("imprime")) + QStringLiteral("?ChaveNota=") + chave +
               opcoes);
}

Pedido ConsultaCadastro(const QString &grupo, const QString &consulta)
{
    // As in Imprime, consulta follows the group directly and must start with "&".
    return get(Caminho(QStringLiteral("nfe"), QStringLiteral("conscad")) + QStringLiteral("?grupo=") + grupo +
               consulta);
}

Pedido CancelaNFSe(const CamposCancelaNFSe &c)
{
    return post(Caminho(QStringLiteral("nfse"), QStringLiteral("cancela")),
                Formulario({QStringLiteral("NomeCidade=") + c.NomeCidade, QStringLiteral("SerieRPS=") + c.SerieRPS,
                            QStringLiteral("NumRPS=") + c.NumRPS, QStringLiteral("IDIntegracao=") + c.IDIntegracao,
                            QStringLiteral("CNPJ=") + c.CNPJ, QStringLiteral("Grupo=") + c.Grupo}));
}

Pedido ExportaXmlNFSe(const CamposExportaXmlNFSe &c)
{
    return post(
        Caminho(QStringLiteral("nfse"), QStringLiteral("exportaxml")),
        formularioCodificado({QStringLiteral("DtInicial=") + c.DtInicial, QStringLiteral("DtFinal=") + c.DtFinal,
                              QStringLiteral("NInicial=") + c.NInicial, QStringLiteral("NFinal=") + c.NFinal,
                              QStringLiteral("Tipo=") + c.Tipo, QStringLiteral("NomeCidade=") + c.NomeCidade,
                              QStringLiteral("URL=") + c.URL, QStringLiteral("CNPJ=") + c.CNPJ}));
}

Pedido VencimentoCertificado(const QString &tipo, const QString &grupo, const QString &cnpj, const QString &cidade)
{
    QString consulta = QStringLiteral("?GETVENCIMENTOCERTIFICADO");
    // The city is sent for NFS-e only; for the other kinds the argument is ignored.
    if (tipo == u"nfse")
        consulta += QStringLiteral("&nomecidade=") + CodificaURL(cidade);
    consulta += QStringLiteral("&Grupo=") + CodificaURL(grupo) + QStringLiteral("&CNPJ=") + CodificaURL(cnpj);
    return get(Caminho(tipo, QStringLiteral("modo")) + consulta);
}

bool validaExceptionSemRetornarExcecao(const QString &retorno)
{
    // The word counts anywhere in the reply, not just at its start, so free text containing it
    // also marks the reply as an exception.
    return retorno.toUpper().contains(QLatin1String("EXCEPTION"));
}

void validaException(const QString &retorno, const QString &delimitador)
{
    if (!validaExceptionSemRetornarExcecao(retorno))
        return;
    // With "|" as delimiter, "EXCEPTION|EErro|Falha" raises "EErro Falha", and "EXCEPTION|Falha"
    // raises "Falha" with a trailing blank. Without a delimiter in the reply, or with an empty
    // one, the whole reply is raised after a blank.
    const qsizetype primeiro = delimitador.isEmpty() ? -1 : retorno.indexOf(delimitador);
    if (primeiro < 0)
        throw platform::Exception(u' ' + retorno);
    const QString resto = retorno.mid(primeiro + delimitador.size());
    const qsizetype segundo = resto.indexOf(delimitador);
    if (segundo < 0)
        throw platform::Exception(resto + u' ');
    throw platform::Exception(resto.left(segundo) + u' ' + resto.mid(segundo + delimitador.size()));
}

DescricaoSituacao DescricaoDoBanco(Database &db, const Visao &visao)
{
    const QString tipo = visao.mdfe ? QStringLiteral("MDF") : QStringLiteral("NF");
    // The database is captured by reference, so it must outlive the returned function. The kind is
    // copied, so later changes to visao have no effect. Every view other than the MDF-e one, CT-e
    // included, asks with "NF".
    return [&db, tipo](const QString &situacao) {
        return selectValue(db, kDescricaoSituacao, {{"SITUACAO", situacao}, {"TIPO", tipo}}).toString();
    };
}

// Splits the line by position, derives emission form and model from the access key, then reduces
// the manager's situation word to the system's letter. Missing fields come out empty rather than
// failing. A std::exception raised on the way, for instance by the description lookup, is raised
// again with the document warning in front.
TRetornoManager lerRetornoManager(const QString &linha, const QString &delimitador, platform::Id idDocumento,
                                  const Visao &visao, const DescricaoSituacao &descricao)
{
    try {
        TRetornoManager r;
        r.id_documento = idDocumento;
        // 1. The EPEC candidate.
        const bool candidatoEpec = linha.contains(QLatin1String(" EPEC "));
        // 2. Protocol and key, and what the key tells.
        const QStringList f = campos(linha, delimitador, 14);
        r.protocolo = f[0];
        r.chaveAcesso = f[1];
        r.digitoChaveAcesso = r.chaveAcesso.right(1);
        // Offsets count from zero: the 35th character of the key is the emission form, and the
        // 21st and 22nd are the model. A key that is too short gives empty strings, and then EPEC
        // stays false.
        r.formaEmissao = r.chaveAcesso.mid(34, 1);
        r.modeloDocumento = r.chaveAcesso.mid(20, 2);
        // Only model 55 can be EPEC: either the line contains " EPEC " with its blanks and in
        // capitals, or the key's emission form is 4. The flag changes how a rejected or received
        // document is classed below.
        r.EPEC = r.modeloDocumento == u"55" && (candidatoEpec || r.formaEmissao == u"4");
        // 3. Fields 3 to 12.
        r.codigoRetorno = f[2];
        r.descricaoRetorno = f[3];
        const QString situacao = f[4];
        r.eMailEnviado = f[5];
        r.destinatariosEmail = f[6];
        r.dataCancelamento = f[7];
        r.dataAutorizacao = f[8];
        r.numero_documento = f[9];
        r.serie_documento = f[10];
        r.protocoloCancelamento = f[11];
        // 4. The cargo manifest's closing, or the authorised XML (the rest of the line).
        if (visao.mdfe) {
            // For a manifest, fields 13 and 14 are the closing date and protocol; in the other
            // views the same place holds the XML.
            r.dataEncerramento = f[12];
            r.protocoloEncerramento = f[13];
        } else {
            // The line is split again after twelve fields only, because the XML may contain the
            // delimiter. Taking it from the fourteen-field split would cut it at the first one.
            const QStringList ate12 = campos(linha, delimitador, 12);
            const QString xml = ate12.last();
            if (!xml.trimmed().isEmpty()) {
                // The first nine characters are dropped without being looked at, and whatever
                // follows the closing tag is cut off. If the closing tag is absent, the rest of
                // the text is kept whole.
                QString x = xml.mid(9);
                const QString fim = visao.cteOuViagem ? QStringLiteral("</cteProc>") : QStringLiteral("</nfeProc>");
                const qsizetype p = x.indexOf(fim);
                if (p >= 0)
                    x = x.left(p + fim.size());
                r.xmlDestinatario = x;
            }
        }
        // 5. The situation as the system names it.
        const QString s = situacao.toUpper();
        // Both texts are compared in upper case, so the literals below must be capitals too. For
        // "Rejeitada" with a reason lacking "AUTORIZADO" the letter is D; with that word, or for
        // an EPEC note, it is P. A combination no branch covers, such as "Recebida" with neither,
        // keeps the manager's own word.
        const QString m = r.descricaoRetorno.toUpper();
        const bool autorizado = m.contains(QLatin1String("AUTORIZADO"));
        if (s == u"ENCERRADA")
            r.situacao = QStringLiteral("E");
        else if (s == u"AUTORIZADA")
            r.situacao = QStringLiteral("A");
        else if (s == u"CANCELADA")
            r.situacao = QStringLiteral("C");
        else if (s == u"DENEGADA")
            r.situacao = QStringLiteral("G");
        else if ((s == u"REJEITADA" || s == u"INUTILIZADA") && !autorizado && !r.EPEC)
            r.situacao = QStringLiteral("D");
        else if ((s == u"REJEITADA" || s == u"RECEBIDA") && (autorizado || r.EPEC))
            r.situacao = QStringLiteral("P");
        else
            r.situacao = situacao;
        // Runs after the chain and replaces its result, whatever letter was set. A "Rejeitada"
        // whose reason mentions "Duplicidade" is first D and ends as P, so the order of the two
        // steps matters.
        if (m.contains(QLatin1String("INDEVIDO")) || m.contains(QLatin1String("EXISTE CT-E JA AUTORIZADO")) ||
            m.contains(QLatin1String("LOTE EM PROCESSAMENTO")) || m.contains(QLatin1String("DUPLICIDADE")))
            r.situacao = QStringLiteral("P");
        if (visao.mdfe && m.contains(QLatin1String("POSTERIOR A DATA/HORA")))
            r.situacao = QStringLiteral("P");
        // 6. Its description.
        if (!r.situacao.isEmpty())
            r.descricaoSituacao = visao.nfse ? r.situacao : (descricao ? descricao(r.situacao).left(100) : QString());
        return r;
    } catch (const std::exception &e) {
        throw platform::Exception(QString(kAvisoDocumento) + u'\n' + QString::fromUtf8(e.what()));
    }
}

// Decides from linha whether the document was registered in contingency, reads the full record,
// copies it, and lets a registration overwrite code, situation and descriptions. linha is tested
// even when consultaPorChave supplies the record, so it must hold the reply of the send.
TRetornoManager interpretarRetornoContingencia(platform::Id idDocumento, const QString &modo, const QString &linha,
                                               const QString &delimitador, const Visao &visao,
                                               const DescricaoSituacao &descricao,
                                               const std::function<TRetornoManager()> &consultaPorChave)
{
    try {
        // 1. Registered in contingency?
        const QString u = linha.toUpper();
        // Searches the upper-cased line, so the words passed in must be in capitals.
        auto tem = [&u](const char *t) { return u.contains(QLatin1String(t)); };
        // Stays false for a mode not listed below, and the result is then simply the record read.
        // In mode "EPEC", a line containing "EPEC", "124" and "Enviado" counts as registered;
        // without the 124 it does not.
        bool registrada = false;
        if (modo == u"FS-DA")
            registrada = tem("REGISTRADA") && tem("999");
        else if (modo == u"CONTINGENCIA")
            registrada = tem("REGISTRADA");
        else if (modo == u"DPEC")
            registrada = tem("DPEC") && tem("124") && tem("RECEBIDO");
        else if (modo == u"EPEC")
            registrada = tem("EPEC") && tem("124") && (tem("RECEBIDO") || tem("ENVIAD"));
        // 2. The document's reply.
        const TRetornoManager lido = consultaPorChave
                                         ? consultaPorChave()
                                         : lerRetornoManager(linha, delimitador, idDocumento, visao, descricao);
        // 3. What the result takes of it (and its EPEC flag, which the EPEC resend tests, and the
        // cancellation's protocol, which a note found cancelled is stored with).
        TRetornoManager r;
        // Copied field by field: what is not listed stays empty, among them formaEmissao,
        // modeloDocumento and the closing date and protocol. A new field of the record reaches
        // callers of this function only if it is added here.
        r.id_documento = idDocumento;
        r.protocolo = lido.protocolo;
        r.chaveAcesso = lido.chaveAcesso;
        r.digitoChaveAcesso = lido.digitoChaveAcesso;
        r.codigoRetorno = lido.codigoRetorno;
        r.descricaoRetorno = lido.descricaoRetorno;
        r.situacao = lido.situacao;
        r.descricaoSituacao = lido.descricaoSituacao;
        r.eMailEnviado = lido.eMailEnviado;
        r.destinatariosEmail = lido.destinatariosEmail;
        r.descricaoFormaEmissao = lido.descricaoFormaEmissao;
        r.dataCancelamento = lido.dataCancelamento;
        r.dataAutorizacao = lido.dataAutorizacao;
        r.serie_documento = lido.serie_documento;
        r.numero_documento = lido.numero_documento;
        r.xmlDestinatario = lido.xmlDestinatario;
        r.protocoloCancelamento = lido.protocoloCancelamento;
        r.EPEC = lido.EPEC;
        // 4. The EPEC event not yet shared.
        if (lido.EPEC && r.codigoRetorno == u"468")
            r.descricaoRetorno += QStringLiteral(
                "\nPor Favor Aguarde o Compartilhamento do Evento EPEC pela Sefaz Nacional e Realize a Trasmissão da "
                "NFe Novamente.");
        // 5. Registered in contingency.
        if (registrada) {
            // Registration wins over what was read, including the waiting text added above for
            // code 468. Mode "FS-DA" gives code 999, situation P and "NFe emitida em Contingência
            // FS-DA"; "DPEC" and "EPEC" give code 124. Protocol, key and dates remain those of the
            // record.
            const bool fsda = modo == u"FS-DA" || modo == u"CONTINGENCIA";
            r.codigoRetorno = fsda ? QStringLiteral("999") : QStringLiteral("124");
            r.situacao = QStringLiteral("P");
            r.descricaoSituacao = QStringLiteral("Processamento");
            r.descricaoRetorno = modo == u"CONTINGENCIA" ? QStringLiteral("MDFe emitido em Contingência")
                                                         : QStringLiteral("NFe emitida em Contingência ") + modo;
            r.descricaoFormaEmissao = modo;
        }
        return r;
    } catch (const std::exception &e) {
        throw platform::Exception(QString(kAvisoNFe) + u'\n' + QString::fromUtf8(e.what()));
    }
}

QString SemSegredo(const QString &texto, const Conexao &conexao)
{
    // The cookie goes first because it contains the password: masking the password first would
    // change that text, the cookie would no longer match, and its CNPJ, group and user would
    // remain readable. The empty checks matter as well, since QString::replace with an empty
    // search text inserts the mask between all characters.
    QString t = texto;
    if (!conexao.cookie.isEmpty())
        t.replace(QString::fromUtf8(conexao.cookie), QStringLiteral("****"));
    if (!conexao.senha.isEmpty())
        t.replace(conexao.senha, QStringLiteral("****"));
    return t;
}

} // namespace protocolo_edoc
