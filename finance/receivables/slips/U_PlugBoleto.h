#pragma once
// The client of the outside slip registration service, for titles whose bank account registers
// its slips there (remittance types "PM" and "PA"): slips registered one title at a time, fetched
// back as PDFs and stored with the title, or fetched as one batch and opened or printed.
//
// Calls never run inside a transaction nor on the window's thread: each request (and each wait
// for a PDF) goes on a thread of its own while the window's thread waits in a local event loop,
// with the caller's connection outside any transaction (the HTTP client refuses otherwise), and
// what a reply changes is written after it, on the caller's thread, in a short transaction of its
// own. The installation settings
// come from the environment (README, "Installation settings"); the access token and the tax ids
// travel only in the request headers and never appear in a message, a log line or a row.
#include "U_MapeamentoDadosPlugBoleto.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace platform::db {
class Database;
class Dataset;
class Query;
} // namespace platform::db
namespace platform::ui {
class Log;
}

namespace plug_boleto {

// The environment settings of the service.
inline constexpr const char *kUrlServico = "ZORVA_PLUGBOLETO_URL";
inline constexpr const char *kUrlDownload = "ZORVA_PLUGBOLETO_URL_DOWNLOAD";
inline constexpr const char *kCnpjSoftwareHouse = "ZORVA_PLUGBOLETO_CNPJ_SH";
inline constexpr const char *kToken = "ZORVA_PLUGBOLETO_TOKEN";
inline constexpr const char *kCnpjCedente = "ZORVA_PLUGBOLETO_CNPJ_CEDENTE";
// Milliseconds the service is given to prepare a PDF: per title of a consult (default 5000) and
// once for a batch print (default 6000).
inline constexpr const char *kEsperaConsulta = "ZORVA_PLUGBOLETO_ESPERA_CONSULTA_MS";
inline constexpr const char *kEsperaImpressao = "ZORVA_PLUGBOLETO_ESPERA_IMPRESSAO_MS";

// The fixed waits go through this seam (tests make them instant and read what was asked); the
// default blocks the sending thread for that long.
void DefineEspera(std::function<void(int ms)> espera);

// The message keys "TituloMensagem01" to "TituloMensagem08" of the current title: the bank's
// observation (`AObservacao` reopened with the title's values) with its placeholders replaced,
// cut at each "." into at most eight lines of up to 70 7-bit characters; only non-empty lines.
QList<QPair<QString, QString>> ChavesMensagem(platform::db::Dataset &ATitulos, platform::db::Query &AObservacao);

// Registers the slip of every row of `ATitulos` (the registration query: the columns of
// ListaMapeamentoBoleto and SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO,
// SEQ_CONTA_CORRENTE_DEFAULT, DESCONTO_ABATIMENTO, VALOR_MULTA, DIAS_PROTESTO), one title per
// request; a success writes the service's id and the account's remittance type on the title.
// Refusals of one title are reported on `ALog` (or in message boxes without one) and the others
// go on; a failure that is not an HTTP error reply raises.
void EnviarBoletosPlugBoleto(platform::db::Dataset &ATitulos, platform::db::Query *AObservacao,
                             platform::ui::Log *ALog);

// For each row of `ATitulos` (SEQUENCIAL_TITULO_RECEBER, VALOR, ID_INTEGRACAO_PLUGBOLETO) with a
// registered slip, asks for its PDF, downloads it and stores it with the title ("TITULOS_RECEBER"
// always, "E-DOC" only for a title with no stored slip). `ASistema`: "FINANCEIRO" or
// "GESTAO_VENDAS". Every failure raises; a slip in failure shows its motive and ends silently.
void ConsultarBoletoPlugBoleto(platform::db::Dataset &ATitulos, const QString &ASistema, const QString &AOrigem,
                               const QString &AJustificativa);

// One PDF with the printable slips of every row of `ATitulos`, saved as "MORLENTAPlugBoleto.pdf"
// in `APasta` (ending with a separator; empty: the user's private temporary folder) and opened
// ("Open") or printed ("Print"); another action only saves it. Returns the file's path. Every
// failure raises.
QString ImprimirBoletosPlugBoleto(platform::db::Dataset &ATitulos, const QString &AAcao, platform::ui::Log *ALog,
                                  const QString &APasta);

// Stores one downloaded PDF with its title: origin "M" for "FINANCEIRO", "A" for "GESTAO_VENDAS",
// none otherwise (the justification only with an origin). Raises on a failed insert.
struct TDadosBoleto {
    qint64 sequencialTitulo = 0;
    QString valorBoleto; // the title's value as its column's text
    QString nomeArquivo;
    QByteArray arquivoBoleto;
};
void GravarBoletoTitulo(platform::db::Database &db, const TDadosBoleto &ADados, const QString &ASistema,
                        const QString &AJustificativa);

// Situations of a slip whose PDF may be asked for (all but "SALVO" and "REJEITADO").
bool SituacaoImprimivel(const QString &situacao);

} // namespace plug_boleto
