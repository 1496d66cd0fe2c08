// zorvahost: a small stand-in for the ERP program that hosts the libraries.
//
//   zorvahost --library PATH --entry NAME [--modal | --modeless] [--language N] [--company N]
//             [--close-after MS] [--report] [--script FILE]
//   zorvahost --library PATH --entry NAME --freight-bills N[,N...] [--period FROM,TO] [--company N]
//             [--report]
//   zorvahost --library PATH --entry ex_consultas --query registry --document DIGITS [--company N] ...
//   zorvahost --library PATH --entry ex_consultas --query postal-code [--company N] ...
//   zorvahost --library PATH --entry ex_gerenciador_edoc --documents note:ID|order:ID|load-lists:N[,N...]
//             [--company N] ...
//
// The session comes from the usual PG* environment variables. The application role's password
// is read from ZORVA_ROLE_PASSWORD. --close-after closes the library's windows after a while
// (unattended runs) and --report prints what they showed. --script runs a clerk's steps against
// the windows (docs/end-to-end-driver.md) and closes them after the last one; the exit code is
// 3 when a step failed.
//
// --freight-bills calls the entry as a freight-bill print export: the host reads its freight-bill
// list of the company and the period (dates yyyy-mm-dd, today when not given) with pending bills
// only, selects the bills of these numbers in that order and hands the list to the export; with
// --report the printed pages are written to standard output as text instead of going to the
// printer. A bill the list does not show, or an error of the export, ends the host with exit code 1.
//
// A stand-in entry (plugins/HostContexts.h) is called with the context its host window would
// supply, taken from the arguments: the company (--company) and, for the queries, which query
// and the document of the registry query (a CNPJ of 14 digits or a CPF of 11), and the documents
// the e-document manager console is opened on (one note, a purchase order's notes, the notes of
// load lists).
#include "../plugins/HostContexts.h"
#include "Driver.h"
#include "FreightBills.h"
#include "HostSession.h"
#include "core/Errors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTimer>

#include <dlfcn.h>
#include <libpq-fe.h>
#include <sys/stat.h>

#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Owns the connection and closes it on whichever return ends main. PQfinish is also needed after a
// failed connect, because PQconnectdb still hands back an object then. A copy would finish the
// same connection twice, so keep a single instance.
struct Conn {
    PGconn *c = nullptr;
    ~Conn()
    {
        if (c)
            PQfinish(c);
    }
};

// simplified() folds the line breaks of libpq and loader messages into single spaces, so an error
// takes one line. Returning 1 lets main report and set the exit code in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "zorvahost: %s\n", message.simplified().toUtf8().constData());
    return 1;
}

// A whole number within [min, max] written in plain digits.
bool wholeNumber(const QString &text, int min, int max, int &value)
{
    // toInt accepts a sign, so a plus is refused here and a negative number fails the range, as
    // callers pass a min of 0 or 1. Surrounding blanks are allowed: " 42 " gives 42. value is
    // written even on failure, so callers must not use it after false.
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && !text.trimmed().startsWith(u'+') && value >= min && value <= max;
}

// An entry is a function the library itself defines, other than its frame's exports (a name
// found through the library may also be one of the libraries it links, such as "abort").
bool isWindowEntry(void *lib, void *symbol, const QByteArray &name)
{
    if (name == "DBSync" || name == "LibExit")
        return false;
    // dlsym also searches the libraries that lib depends on, so finding the name is not enough.
    // dladdr tells which file holds the address and which symbol sits there; both must match the
    // handle's own link map and the requested name. For abort the file is the C library's, not
    // l_name, and the result is false.
    link_map *map = nullptr;
    Dl_info info{};
    return dlinfo(lib, RTLD_DI_LINKMAP, &map) == 0 && map && dladdr(symbol, &info) && info.dli_sname &&
           name == info.dli_sname && info.dli_fbase && QByteArray(info.dli_fname) == QByteArray(map->l_name);
}

void reportWindows()
{
    // Hidden windows and lists on pages not shown are skipped. rows= gives the model's full count,
    // though at most 50 rows are written: a list of 120 prints rows=120 and then rows 0 to 49.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        std::printf("window %s \"%s\"\n", w->objectName().toUtf8().constData(), w->windowTitle().toUtf8().constData());
        for (QAbstractItemView *v : w->findChildren<QAbstractItemView *>()) {
            if (!v->model() || !v->isVisibleTo(w))
                continue;
            const int rows = v->model()->rowCount();
            std::printf("  list %s rows=%d\n", v->objectName().toUtf8().constData(), rows);
            for (int r = 0; r < rows && r < 50; ++r) {
                QStringList cells;
                for (int c = 0; c < v->model()->columnCount(); ++c)
                    cells << v->model()->index(r, c).data().toString();
                std::printf("    %s\n", cells.join(QStringLiteral(" | ")).toUtf8().constData());
            }
        }
    }
    std::fflush(stdout);
}

// The pages of the freight-bill list's printer, each as its lines of text.
void reportPages(const platform::textprint::TextPrinter &printer)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1);
    const QStringList lines = QString(decoder(printer.textFile())).split(QStringLiteral("\r\n"));
    // Read after the print, since the export can change the page length through
    // setTamanhoQteLinhas. Page p owns the lines from p * perPage on: with 66 lines a page, page 2
    // (p = 1) starts at index 66. The second loop test keeps a short last page from reading past
    // the list.
    const int perPage = printer.TamanhoQteLinhas;
    const int pages = int(printer.pages().size());
    for (int p = 0; p < pages; ++p) {
        std::printf("page %d of %d\n", p + 1, pages);
        for (int l = 0; l < perPage && p * perPage + l < lines.size(); ++l)
            std::printf("%s\n", lines[p * perPage + l].toUtf8().constData());
    }
    std::fflush(stdout);
}

// "2026-12-14,2026-12-20": two dates, the first not after the second.
bool period(const QString &text, QDate &from, QDate &to)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return false;
    // fromString gives an invalid date for text such as 2026-02-30, hence the validity tests
    // before the comparison. Equal dates pass and mean one day. from and to are overwritten even
    // when the result is false.
    from = QDate::fromString(parts[0].trimmed(), Qt::ISODate);
    to = QDate::fromString(parts[1].trimmed(), Qt::ISODate);
    return from.isValid() && to.isValid() && from <= to;
}

} // namespace

// Runs in four stages whose order matters: check the arguments, set up the database session, load
// the library, call the entry. A wrong argument or script therefore ends the host before a
// connection is opened, and a refused company before the library is loaded. The library's
// functions are called in the order DBSync, entry, LibExit, and dlclose comes last.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvahost"));
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({QStringLiteral("library"), QStringLiteral("Library to load."), QStringLiteral("path")});
    cli.addOption({QStringLiteral("entry"), QStringLiteral("Form entry to call."), QStringLiteral("name")});
    cli.addOption({QStringLiteral("modal"), QStringLiteral("Show the window modally (default).")});
    cli.addOption({QStringLiteral("modeless"), QStringLiteral("Show the window modeless.")});
    cli.addOption({QStringLiteral("language"), QStringLiteral("Interface language (1, 2, 3)."), QStringLiteral("n"),
                   QStringLiteral("1")});
    cli.addOption({QStringLiteral("company"), QStringLiteral("Company of the session."), QStringLiteral("n"),
                   QStringLiteral("1")});
    cli.addOption(
        {QStringLiteral("close-after"), QStringLiteral("Close the windows after this many ms."), QStringLiteral("ms")});
    cli.addOption({QStringLiteral("report"), QStringLiteral("Print the windows shown before closing them.")});
    cli.addOption({QStringLiteral("script"), QStringLiteral("Run the steps of this script (- for standard input)."),
                   QStringLiteral("file")});
    cli.addOption({QStringLiteral("freight-bills"),
                   QStringLiteral("Call the entry as a freight-bill print export with these bills selected."),
                   QStringLiteral("numbers")});
    cli.addOption({QStringLiteral("period"), QStringLiteral("Emission period of the freight-bill list."),
                   QStringLiteral("from,to")});
    cli.addOption({QStringLiteral("query"), QStringLiteral("The query of ex_consultas: registry or postal-code."),
                   QStringLiteral("name")});
    cli.addOption({QStringLiteral("document"),
                   QStringLiteral("The document of the registry query: a CNPJ (14 digits) or a CPF (11)."),
                   QStringLiteral("digits")});
    cli.addOption({QStringLiteral("documents"),
                   QStringLiteral("The documents of ex_gerenciador_edoc: note:ID, order:ID or load-lists:N[,N...]."),
                   QStringLiteral("kind:numbers")});
    cli.addOption({QStringLiteral("invoice"),
                   QStringLiteral("The entry invoice (SEQUENCIAL_NOTA_ENTRADA) of ex_titulo_adiantamento_nota."),
                   QStringLiteral("id")});
    cli.addOption({QStringLiteral("titles"),
                   QStringLiteral("The receivable titles (SEQUENCIAL_TITULO_RECEBER) of ex_boletos_titulos and ex_boleto_complementar."),
                   QStringLiteral("N[,N...]")});
    cli.addOption({QStringLiteral("outgoing-invoices"),
                   QStringLiteral("The outgoing invoices (SEQUENCIAL_NOTA_SAIDA) of ex_duplicatas_notas."),
                   QStringLiteral("N[,N...]")});
    cli.addOption({QStringLiteral("order"),
                   QStringLiteral("The purchase order (its id) of ex_monitoramento_propriedade."),
                   QStringLiteral("id")});
    // process() ends the program itself for --help, an unknown option or a missing value, so the
    // code below need not handle these.
    cli.process(app);

    if (!cli.isSet(QStringLiteral("library")) || !cli.isSet(QStringLiteral("entry")))
        return fail(QStringLiteral("--library and --entry are required"));
    // Loading reads the file: a pipe, a device or a folder would hang or fail inside the loader.
    struct stat library {};
    const QByteArray libraryPath = QFile::encodeName(cli.value(QStringLiteral("library")));
    if (::stat(libraryPath.constData(), &library) != 0 || !S_ISREG(library.st_mode))
        return fail(QStringLiteral("--library must name a regular file: ") + cli.value(QStringLiteral("library")));
    // --modal is not read: leaving out --modeless already means modal, and with both given the
    // window is modeless.
    const bool modal = !cli.isSet(QStringLiteral("modeless"));
    int language = 0, companyCode = 0, closeAfter = -1;
    if (!wholeNumber(cli.value(QStringLiteral("language")), 1, 3, language))
        return fail(QStringLiteral("--language must be 1, 2 or 3"));
    if (!wholeNumber(cli.value(QStringLiteral("company")), 1, 9999, companyCode))
        return fail(QStringLiteral("--company must be a company code from 1 to 9999"));
    if (cli.isSet(QStringLiteral("close-after")) &&
        !wholeNumber(cli.value(QStringLiteral("close-after")), 0, 24 * 3600 * 1000, closeAfter))
        return fail(QStringLiteral("--close-after must be a number of milliseconds from 0 to 86400000"));
    if (cli.isSet(QStringLiteral("close-after")) && cli.isSet(QStringLiteral("script")))
        return fail(QStringLiteral("--close-after and --script exclude each other"));
    const bool freight = cli.isSet(QStringLiteral("freight-bills"));
    QList<qint64> freightBills;
    QDate from = QDate::currentDate(), to = from;
    // Splitting keeps empty parts, so 101,,102 or a trailing comma is refused by wholeNumber,
    // while blanks after a comma pass because it trims. The order is kept and becomes the order of
    // selection. A script or close timer is refused because the freight branch returns before
    // main's event loops.
    if (freight) {
        for (const QString &n : cli.value(QStringLiteral("freight-bills")).split(u',')) {
            int number = 0;
            if (!wholeNumber(n, 1, 999999999, number))
                return fail(QStringLiteral("--freight-bills must be freight-bill numbers separated by commas"));
            freightBills << number;
        }
        if (cli.isSet(QStringLiteral("script")) || cli.isSet(QStringLiteral("close-after")))
            return fail(QStringLiteral("--freight-bills excludes --script and --close-after"));
    }
    if (cli.isSet(QStringLiteral("period")) && (!freight || !period(cli.value(QStringLiteral("period")), from, to)))
        return fail(QStringLiteral("--period must be two dates yyyy-mm-dd, the first not after the second, "
                                   "with --freight-bills"));
    // The context of a stand-in entry, from the arguments; the others take none.
    const QByteArray entryName = cli.value(QStringLiteral("entry")).toUtf8();
    const zorva::EntradaSubstituta *standIn = zorva::entradaSubstituta(entryName);
    const bool consultas = standIn && standIn->contexto == zorva::TipoContexto::Consultas;
    if (!consultas && (cli.isSet(QStringLiteral("query")) || cli.isSet(QStringLiteral("document"))))
        return fail(QStringLiteral("--query and --document are arguments of the stand-in entry ex_consultas"));
    const bool monitoramento = standIn && standIn->contexto == zorva::TipoContexto::Monitoramento;
    int orderId = 0;
    // The inequality catches both mistakes at once: --order with another entry, and this entry
    // without --order. The number is parsed only when the entry matches. --invoice, --titles,
    // --outgoing-invoices and --documents use the same test.
    if (monitoramento != cli.isSet(QStringLiteral("order")) ||
        (monitoramento && !wholeNumber(cli.value(QStringLiteral("order")), 1, 999999999, orderId)))
        return fail(QStringLiteral("--order (a purchase order id) is the argument of the stand-in entry "
                                   "ex_monitoramento_propriedade, and it needs one"));
    const bool tituloAdiantamento = standIn && standIn->contexto == zorva::TipoContexto::TituloAdiantamentoNota;
    int invoiceId = 0;
    if (tituloAdiantamento != cli.isSet(QStringLiteral("invoice")) ||
        (tituloAdiantamento && !wholeNumber(cli.value(QStringLiteral("invoice")), 1, 999999999, invoiceId)))
        return fail(QStringLiteral("--invoice (an entry invoice id) is the argument of the stand-in entry "
                                   "ex_titulo_adiantamento_nota, and it needs one"));
    const bool boletos = standIn && standIn->contexto == zorva::TipoContexto::Boletos;
    zorva::ContextoBoletos boletosTitulos{companyCode, {}};
    if (boletos != cli.isSet(QStringLiteral("titles")))
        return fail(QStringLiteral("--titles (receivable titles) is the argument of the stand-in entries "
                                   "ex_boletos_titulos and ex_boleto_complementar, and they need it"));
    if (boletos)
        for (const QString &n : cli.value(QStringLiteral("titles")).split(u',')) {
            int titulo = 0;
            if (!wholeNumber(n, 1, 999999999, titulo))
                return fail(QStringLiteral("--titles must be receivable title numbers separated by commas"));
            boletosTitulos.titulos << titulo;
        }
    const bool duplicatas = standIn && standIn->contexto == zorva::TipoContexto::Duplicatas;
    zorva::ContextoDuplicatas duplicatasNotas{companyCode, {}};
    if (duplicatas != cli.isSet(QStringLiteral("outgoing-invoices")))
        return fail(QStringLiteral("--outgoing-invoices (outgoing invoices) is the argument of the stand-in entry "
                                   "ex_duplicatas_notas, and it needs it"));
    if (duplicatas)
        for (const QString &n : cli.value(QStringLiteral("outgoing-invoices")).split(u',')) {
            int nota = 0;
            if (!wholeNumber(n, 1, 999999999, nota))
                return fail(QStringLiteral("--outgoing-invoices must be outgoing invoice numbers separated by commas"));
            duplicatasNotas.notas << nota;
        }
    if (standIn && freight)
        return fail(QStringLiteral("--freight-bills is for a freight-bill print export, not for the stand-in entry ") +
                    QString::fromUtf8(entryName));
    // The contexts are locals of main, so the address handed to the entry stays valid until main
    // returns, after LibExit and dlclose. They are built whatever the entry is; only the one
    // matching its kind is passed.
    zorva::ContextoCompras compras{companyCode};
    zorva::ContextoNotasEntrada notasEntrada{companyCode};
    zorva::ContextoContasPagar contasPagar{companyCode};
    zorva::ContextoContasReceber contasReceber{companyCode};
    zorva::ContextoConsultas consulta;
    consulta.empresa = companyCode;
    const bool documentos = standIn && standIn->contexto == zorva::TipoContexto::DocumentosEletronicos;
    if (documentos != cli.isSet(QStringLiteral("documents")))
        return fail(QStringLiteral("--documents is the argument of the stand-in entry ex_gerenciador_edoc or "
                                   "ex_boletos_nota_faturada, which needs it"));
    zorva::ContextoDocumentosEletronicos eDoc;
    eDoc.empresa = companyCode;
    if (documentos) {
        using Documentos = zorva::ContextoDocumentosEletronicos::Documentos;
        const QString value = cli.value(QStringLiteral("documents"));
        // The first colon separates kind and numbers: load-lists:12,15 gives load-lists and the
        // parts 12 and 15. Without a colon, or with nothing after it, the numbers are one empty
        // part, which the loop refuses.
        const QString kind = value.section(u':', 0, 0);
        const QStringList numbers = value.section(u':', 1).split(u',');
        QList<qint64> ids;
        for (const QString &n : numbers) {
            bool ok = false;
            // These ids are 64-bit, so wholeNumber with its int does not fit. Blanks are refused
            // too, unlike in the other number lists: a part must equal its trimmed form.
            const qint64 id = n.toLongLong(&ok);
            if (!ok || id <= 0 || n.trimmed() != n || n.startsWith(u'+'))
                return fail(QStringLiteral("--documents must be note:ID, order:ID or load-lists:N[,N...], "
                                           "with positive whole numbers"));
            ids << id;
        }
        // note and order take exactly one id; note:5,6 matches no branch and ends in the last
        // message. Load lists take one or more and fill romaneios instead of id.
        if (kind == QLatin1String("note") && ids.size() == 1) {
            eDoc.documentos = Documentos::Nota;
            eDoc.id = ids[0];
        } else if (kind == QLatin1String("order") && ids.size() == 1) {
            eDoc.documentos = Documentos::OrdemCompra;
            eDoc.id = ids[0];
        } else if (kind == QLatin1String("load-lists")) {
            eDoc.documentos = Documentos::Romaneios;
            eDoc.romaneios = ids;
        } else
            return fail(QStringLiteral("--documents must be note:ID, order:ID or load-lists:N[,N...], "
                                       "with positive whole numbers"));
    }
    zorva::ContextoMonitoramento monitoramentoOrdem{companyCode, orderId};
    zorva::ContextoTituloAdiantamentoNota tituloAdiantamentoNota{companyCode, invoiceId};
    if (consultas) {
        const QString query = cli.value(QStringLiteral("query"));
        const QString document = cli.value(QStringLiteral("document")).trimmed();
        // A missing --query arrives as an empty string and ends in the last message. The registry
        // branch sets just the document and leaves consulta.consulta untouched.
        if (query == QLatin1String("postal-code")) {
            consulta.consulta = zorva::ContextoConsultas::Consulta::Cep;
            if (cli.isSet(QStringLiteral("document")))
                return fail(QStringLiteral("--document is for --query registry only"));
        } else if (query == QLatin1String("registry")) {
            // Separators are refused: a CNPJ typed with its punctuation has 18 characters and
            // already fails at the first dot.
            const bool digits = !document.isEmpty() &&
                                std::all_of(document.begin(), document.end(), [](QChar c) { return c.isDigit(); });
            if (!digits || (document.size() != 14 && document.size() != 11))
                return fail(QStringLiteral("--document must be a CNPJ of 14 digits or a CPF of 11"));
            consulta.documento = document;
        } else
            return fail(QStringLiteral("--query must be registry or postal-code"));
    }
    // The entry receives an untyped pointer, so each kind must be paired with the struct its entry
    // expects; the compiler cannot check this. The last branch also catches a kind not named here:
    // a new TipoContexto needs its own branch, or its entry would get a ContextoConsultas.
    void *context = !standIn                                                  ? nullptr
                    : standIn->contexto == zorva::TipoContexto::Compras       ? static_cast<void *>(&compras)
                    : standIn->contexto == zorva::TipoContexto::NotasEntrada  ? static_cast<void *>(&notasEntrada)
                    : standIn->contexto == zorva::TipoContexto::ContasPagar   ? static_cast<void *>(&contasPagar)
                    : standIn->contexto == zorva::TipoContexto::ContasReceber ? static_cast<void *>(&contasReceber)
                    : documentos                                              ? static_cast<void *>(&eDoc)
                    : standIn->contexto == zorva::TipoContexto::Monitoramento ? static_cast<void *>(&monitoramentoOrdem)
                    : tituloAdiantamento ? static_cast<void *>(&tituloAdiantamentoNota)
                    : boletos            ? static_cast<void *>(&boletosTitulos)
                    : duplicatas         ? static_cast<void *>(&duplicatasNotas)
                                         : static_cast<void *>(&consulta);

    // The script is read and parsed in full now, so a syntax error ends the host before the
    // database is touched. The driver starts only once the entry has been found.
    std::unique_ptr<host::Driver> driver;
    if (cli.isSet(QStringLiteral("script"))) {
        const QString name = cli.value(QStringLiteral("script"));
        QFile file(name);
        const bool opened =
            name == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
        if (!opened)
            return fail(QStringLiteral("cannot read the script ") + name + QStringLiteral(": ") + file.errorString());
        QString error;
        auto steps = host::parseScript(QString::fromUtf8(file.readAll()), error);
        if (!steps)
            return fail(QStringLiteral("script ") + name + QStringLiteral(", ") + error);
        driver = std::make_unique<host::Driver>(*steps);
    }

    // The host's own session, set up as the ERP program sets it up.
    Conn conn;
    // The connection string sets just the program's name; libpq takes the rest from the
    // environment or its defaults. On failure the object still exists and carries the message.
    conn.c = PQconnectdb("application_name=zorvahost");
    if (PQstatus(conn.c) != CONNECTION_OK)
        return fail(QStringLiteral("cannot connect to the database: ") + QString::fromUtf8(PQerrorMessage(conn.c)));
    QString error;
    const QByteArray company = QByteArray::number(companyCode);
    // The settings made here stay on this connection, which DBSync later receives. Existence and
    // permission are asked afterwards in two queries, so an unknown company and a forbidden one
    // get different messages.
    if (!host::prepareSession(conn.c, company, error))
        return fail(QStringLiteral("cannot prepare the session: ") + error);
    bool known = false;
    if (!host::companyExists(conn.c, company, known, error))
        return fail(QStringLiteral("cannot read the companies: ") + error);
    if (!known)
        return fail(QStringLiteral("there is no company ") + QString::fromUtf8(company));
    bool allowed = false;
    if (!host::companyAllowed(conn.c, company, allowed, error))
        return fail(QStringLiteral("cannot read the companies: ") + error);
    if (!allowed)
        return fail(QStringLiteral("the user %1 may not use company %2")
                        .arg(QString::fromUtf8(PQuser(conn.c)), QString::fromUtf8(company)));

    // The session parameters the library takes over in DBSync.
    QByteArray server = "dbname=" + QByteArray(PQdb(conn.c)) + " port=" + PQport(conn.c);
    // PQhost can return null, which must not be appended as text. A TCP connection gives, for
    // example, dbname=erp port=5432 host=db1.
    if (const char *h = PQhost(conn.c))
        server += QByteArray(" host=") + h;
    // The position in this list is written as n_value, so LANGUAGE gets 1 and USER NAME 4. A
    // parameter inserted in the middle shifts the numbers of those after it.
    QList<QPair<QByteArray, QByteArray>> session = {
        {"LANGUAGE", QByteArray::number(language)},
        {"DEFAULT COMPANY", company},
        {"SERVER NAME", server},
        {"USER NAME", PQuser(conn.c)},
    };
    if (!qgetenv("PGPASSWORD").isEmpty())
        session.append({"PASSWORD", qgetenv("PGPASSWORD")});
    if (!host::writeSessionParameters(conn.c, session, error))
        return fail(QStringLiteral("cannot write the session parameters: ") + error);

    // RTLD_NOW resolves the library's functions at once, so a missing one is reported here instead
    // of ending the host in the middle of a call. RTLD_LOCAL keeps its symbols out of the lookups
    // of libraries loaded later.
    void *lib = dlopen(libraryPath.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return fail(QStringLiteral("cannot load the library: ") + QString::fromUtf8(dlerror()));
    using DBSyncFn = void (*)(void *, PGconn *, void *);
    using EntryFn = void (*)(void *, long);
    using ExitFn = void (*)();
    // dlsym returns bare addresses, so these types must match the library's own declarations;
    // nothing checks them. For a print export, entry serves just for the tests below, and the
    // freight branch looks the name up again with another type.
    auto dbsync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto entry = reinterpret_cast<EntryFn>(dlsym(lib, entryName.constData()));
    auto libexit = reinterpret_cast<ExitFn>(dlsym(lib, "LibExit"));
    const char *missing = !dbsync ? "DBSync" : !libexit ? "LibExit" : !entry ? entryName.constData() : nullptr;
    if (missing) {
        dlclose(lib);
        return fail(QStringLiteral("the library does not export ") + QString::fromUtf8(missing));
    }
    if (!isWindowEntry(lib, reinterpret_cast<void *>(entry), entryName)) {
        dlclose(lib);
        return fail(QStringLiteral("%1 is not a window entry of the library").arg(QString::fromUtf8(entryName)));
    }

    if (driver) {
        // After the last step (or a failed one) the windows are closed, the topmost first; a
        // window that will not close ends the host.
        driver->onFinished = [&app](bool) {
            // Closing is retried every 50 ms because one attempt may not be enough, for instance
            // when a window asks a question first. The deadline is copied into the lambda and
            // counts 10 seconds from the end of the steps.
            auto *closer = new QTimer(&app);
            closer->setInterval(50);
            const QDeadlineTimer deadline(10000);
            QObject::connect(closer, &QTimer::timeout, [closer, deadline] {
                if (host::closeAllWindows())
                    closer->stop();
                else if (deadline.hasExpired()) {
                    // _Exit runs no destructors and flushes no streams, hence the explicit fflush.
                    std::fprintf(stderr, "zorvahost: the windows did not close after the script\n");
                    std::fflush(stdout);
                    std::_Exit(3);
                }
            });
            closer->start();
        };
        // Must come before the entry is called: a modal window may hold control until it closes,
        // and the steps then run from its event loop.
        driver->start();
    }

    if (cli.isSet(QStringLiteral("close-after"))) {
        const bool report = cli.isSet(QStringLiteral("report"));
        // The timer repeats, so a window that appears only after another was closed is reported
        // and closed at the next tick. Like the driver, it must be started before a modal entry
        // takes control.
        auto *timer = new QTimer(&app);
        timer->setInterval(closeAfter);
        QObject::connect(timer, &QTimer::timeout, [report] {
            if (report)
                reportWindows();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->close();
        });
        timer->start();
    }

    int rc = 0;
    if (freight) {
        // The list as the host's window would show it, the bills selected, handed to the export.
        host::FreightBills list(conn.c);
        list.empresa = companyCode;
        list.dataInicial = from;
        list.dataFinal = to;
        list.impressora().entrega = !cli.isSet(QStringLiteral("report"));
        try {
            // The list must be filled before seleciona, which accepts only bills it shows.
            // Selection comes before DBSync, so an unlisted number ends the run before any export
            // is called.
            list.FiltrarTipo();
            for (qint64 n : freightBills)
                if (!list.seleciona(n))
                    throw platform::Exception(QStringLiteral("freight bill %1 is not in the list").arg(n));
            dbsync(nullptr, conn.c, nullptr);
            // The export takes the address of a FreightBillList pointer. &list has the derived
            // type, so a variable of the base type is needed, and it must live until the call
            // returns.
            zorva::FreightBillList *variable = &list;
            using PrintFn = void (*)(zorva::FreightBillList **);
            reinterpret_cast<PrintFn>(dlsym(lib, entryName.constData()))(&variable);
            if (cli.isSet(QStringLiteral("report")))
                reportPages(list.impressora().impressora);
            libexit();
        } catch (const std::exception &e) {
            rc = fail(QString::fromUtf8(e.what()));
        }
        // Unloading waits until the handler is over, because an exception thrown by the library
        // may have its type and destructor there.
        dlclose(lib);
        return rc;
    }
    try {
        // DBSync gives the library the host's connection before the entry runs. The entry's second
        // argument is 1 for modal and 0 for modeless; a modeless entry can return with its window
        // still open, so main runs the events itself below.
        dbsync(nullptr, conn.c, nullptr);
        entry(context, modal ? 1 : 0);
        if (!modal && cli.isSet(QStringLiteral("close-after"))) {
            // The extra 50 ms let the close timer fire first: with --close-after 2000, quitting
            // comes 2050 ms after the entry returned. exec then ends even if a window stayed open.
            QTimer::singleShot(closeAfter + 50, &app, &QApplication::quit);
            app.exec();
        } else if (!modal && driver) {
            // The last window closing must not quit the application while steps remain, as a step
            // may open another. The loop goes on until the steps are over and closeAllWindows
            // succeeds; WaitForMoreEvents sleeps between events, and the 50 ms closer wakes it
            // while windows remain.
            QApplication::setQuitOnLastWindowClosed(false);
            while (!driver->finished() || !host::closeAllWindows())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        } else if (!modal)
            app.exec();
        // Steps may still wait for the window to be gone.
        while (driver && !driver->finished())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        libexit();
    } catch (const std::exception &e) {
        rc = fail(QString::fromUtf8(e.what()));
    }
    dlclose(lib);
    // 3 is set only when nothing else failed, so an error already reported with 1 keeps its code.
    if (rc == 0 && driver && driver->failed())
        rc = 3;
    return rc;
}
