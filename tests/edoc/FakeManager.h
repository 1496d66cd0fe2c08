#pragma once
// A fake e-document manager on 127.0.0.1 for the emission: it keeps the documents each batch
// brought by access key, answers the batch result and the key consult in the reply grammar (fields
// split by "|"), as scripted per key, and answers the mode configuration, resolve, discard and
// the XML. It records every request (FakeHttpServer::requests).
#include "FakeHttpServer.h"

#include <QMap>
#include <QStringList>
#include <QUrl>

namespace edoc_test {

enum class Resposta {
    Autorizada,       // authorised, the XML in the 13th field
    AutorizadaSemXml, // authorised, 12 fields: the XML is asked by key
    Rejeitada,        // rejected: discarded, back to typing
    Duplicidade,      // rejected for duplicity: still processing
    Denegada,
    Cancelada,
    Processando, // EPEC: received in processing, key of emission type 4
    SemLinha,    // the batch result has no line for it
};

class FakeManager {
public:
    FakeManager()
    {
        http.responder = [this](const RecordedRequest &r) { return responde(r); };
    }

    FakeHttpServer http;
    QMap<QString, Resposta> porChave;  // scripted per key; Autorizada when not scripted
    QMap<QString, QString> documentos; // key -> the document's TX2 lines as received
    QMap<QString, QStringList> lotes;  // batch number -> its keys
    QString numeroAutomatico = QStringLiteral("0");
    QByteArray excecaoResolve;                // the resolve's exception reply ("" answers "OK")
    QByteArray situacaoConsulta = "RECEBIDA"; // the key consult's situation before a resolve
    QStringList descartadas;
    QStringList resolvidas;

    int pedidosDe(const QByteArray &trecho) const
    {
        int n = 0;
        for (const RecordedRequest &r : http.requests)
            n += r.path.contains(trecho) ? 1 : 0;
        return n;
    }

    static QByteArray linha(const QString &chave, Resposta r, const QString &numero)
    {
        const QByteArray k = chave.toUtf8(), n = numero.toUtf8();
        switch (r) {
        case Resposta::Autorizada:
            return "135260000000777|" + k + "|100|Autorizado o uso da NF-e|AUTORIZADA|N||| 19/12/2026 10:05:00|" + n +
                   "|1||123456789<nfeProc versao=\"4.00\"><NFe>" + k + "</NFe></nfeProc>lixo";
        case Resposta::AutorizadaSemXml:
            return "135260000000778|" + k + "|100|Autorizado o uso da NF-e|AUTORIZADA|N|||19/12/2026 10:06:00|" + n +
                   "|1|";
        case Resposta::Rejeitada:
            return "|" + k + "|539|Rejeicao: CNPJ do destinatario invalido|REJEITADA|N||||" + n + "|1|";
        case Resposta::Duplicidade: return "|" + k + "|204|Rejeicao: Duplicidade de NF-e|REJEITADA|N||||" + n + "|1|";
        case Resposta::Denegada:
            return "135260000000779|" + k + "|302|Uso Denegado: Irregularidade fiscal do destinatario|DENEGADA|N||||" +
                   n + "|1|";
        case Resposta::Cancelada:
            return "135260000000780|" + k + "|101|Cancelamento de NF-e homologado|CANCELADA|N||19/12/2026 11:00:00||" +
                   n + "|1|135260000000781";
        case Resposta::Processando: return "|" + k + "|124|EPEC recebido|RECEBIDA|N||||" + n + "|1|";
        case Resposta::SemLinha: return {};
        }
        return {};
    }

private:
    static QString decodifica(const QByteArray &corpo, const QByteArray &campo)
    {
        QByteArray v = corpo.mid(corpo.indexOf(campo + '=') + campo.size() + 1);
        v.replace('+', ' ');
        return QUrl::fromPercentEncoding(v);
    }

    ScriptedReply texto(const QByteArray &corpo)
    {
        ScriptedReply r;
        r.body = corpo;
        return r;
    }

    ScriptedReply responde(const RecordedRequest &r)
    {
        const QByteArray p = r.path;
        if (p.contains("GETVENCIMENTOCERTIFICADO"))
            return texto("31/12/2099");
        if (p.contains("/nfe/modo?GetConfig=1"))
            return texto("ModoOperacao=NORMAL\r\nNumeroAutomatico=" + numeroAutomatico.toUtf8() + "\r\n");
        if (p.endsWith("/nfe/envia")) {
            const QStringList linhas = decodifica(r.body, "arquivo").split(QStringLiteral("\r\n"));
            QString lote, chave;
            QStringList doc;
            for (const QString &l : linhas) {
                if (l.startsWith(u"NumLote="))
                    lote = l.mid(8);
                if (l.startsWith(u"ID_A03=NFe"))
                    chave = l.mid(10);
                doc << l;
                if (l == u"SALVAR") {
                    documentos[chave] = doc.join(QStringLiteral("\r\n"));
                    lotes[lote] << chave;
                    doc.clear();
                }
            }
            return texto("OK");
        }
        if (p.contains("/nfe/consulta?Campos=") && p.contains("Filtro=lote=")) {
            const QString lote = QString::fromUtf8(p.mid(p.indexOf("Filtro=lote=") + 12));
            QByteArray corpo;
            for (const QString &chave : lotes.value(lote)) {
                const QByteArray l = linha(chave, porChave.value(chave, Resposta::Autorizada), numeroDe(chave));
                if (!l.isEmpty())
                    corpo += l + "\r\n";
            }
            return texto(corpo);
        }
        if (p.contains("/nfe/consulta?limite=1") && p.contains("Filtro=chave=")) {
            const QString chave = QString::fromUtf8(p.mid(p.indexOf("Filtro=chave=") + 13));
            if (resolvidas.contains(chave))
                return texto(linha(chave, porChave.value(chave, Resposta::Autorizada), numeroDe(chave)));
            return texto("|" + chave.toUtf8() + "|103|Lote recebido|" + situacaoConsulta + "|N||||" +
                         numeroDe(chave).toUtf8() + "|1|");
        }
        if (p.endsWith("/nfe/resolve")) {
            if (!excecaoResolve.isEmpty())
                return texto(excecaoResolve);
            const QString chave = decodifica(r.body, "chaveNota");
            resolvidas << chave;
            return texto(linha(chave, porChave.value(chave, Resposta::Autorizada), numeroDe(chave)));
        }
        if (p.endsWith("/nfe/descarta")) {
            descartadas << decodifica(r.body, "chaveNota");
            return texto("OK");
        }
        if (p.contains("/nfe/xml?ChaveNota="))
            return texto("<nfeProc versao=\"4.00\"><NFe>" + p.mid(p.indexOf("ChaveNota=") + 10) + "</NFe></nfeProc>");
        return texto("ok");
    }

    // The note's number in its key (characters 26 to 34).
    static QString numeroDe(const QString &chave) { return QString::number(chave.mid(25, 9).toLongLong()); }
};

} // namespace edoc_test
