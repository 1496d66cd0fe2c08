// Bank slips: composing and writing slips to PDF, against the report engine alone.
//
//   bench_slip [slips] [folder]   (default 500; offscreen, no database; the PDFs are kept in
//                                 the folder, a folder of the user only, when one is given)
//
// The slip run composes each title of four banks (free field, barcode, typed line),
// lays its page out and writes it as a PDF file, as GerarPDF does. The baseline lays the same
// pages out once and writes them the same number of times with platform::report::writePdf
// (what the report engine alone costs). Prints slips per second, PDF bytes per slip and the
// ratio of the two times per slip.
#include "report/Output.h"
#include "slip/BankRules.h"
#include "slip/SlipLayout.h"
#include "slip/Titulo.h"
#include "ui/ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace platform::slip;

namespace {

// The banks and variants the run cycles through: 001, 104, 237 and 748.
constexpr int kVariantes = 4;

Titulo titulo(int i)
{
    Titulo t;
    t.NumeroDocumento = QStringLiteral("NF-%1").arg(i);
    t.DataDocumento = QDate(2026, 2, 20);
    t.DataProcessamento = QDateTime(QDate(2026, 2, 20), QTime(10, 0), Qt::UTC);
    t.DataVencimento = QDate(2026, 3, 10).addDays(i % 60);
    t.ValorDocumento = platform::Currency(1000 + i);
    t.Cedente.Nome = QStringLiteral("Frigorífico Serra Azul Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("011222333000181");
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.Nome = QStringLiteral("Cliente %1 Comércio de Carnes Ltda").arg(i);
    t.Sacado.NumeroCPFCGC = QStringLiteral("012ABC34501DE35");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Palmeiras, %1").arg(i);
    t.Sacado.Endereco.Cidade = QStringLiteral("Goiânia");
    t.Sacado.Endereco.Estado = QStringLiteral("GO");
    t.Sacado.Endereco.CEP = QStringLiteral("74000100");
    t.Instrucoes << QStringLiteral("Não receber após 30 dias do vencimento.");
    auto &c = t.Cedente.ContaBancaria;
    t.NossoNumero = QString::number(1000 + i % 9000);
    c.CodigoAgencia = QStringLiteral("1606");
    c.NumeroConta = QStringLiteral("633");
    switch (i % kVariantes) {
    case 0:
        c.Banco.Codigo = QStringLiteral("001");
        t.Cedente.CodigoConvenio = QStringLiteral("050094");
        t.Carteira = QStringLiteral("31");
        break;
    case 1:
        c.Banco.Codigo = QStringLiteral("104"); // the bank's own layout
        t.Cedente.CodigoCedente = QStringLiteral("621639");
        t.Carteira = QStringLiteral("RG");
        break;
    case 2:
        c.Banco.Codigo = QStringLiteral("237");
        t.Carteira = QStringLiteral("09");
        break;
    default:
        c.Banco.Codigo = QStringLiteral("748");
        c.PostoAgencia = QStringLiteral("62");
        t.Cedente.CodigoCedente = QStringLiteral("01309");
        t.Carteira = QStringLiteral("1");
        t.NossoNumero = QStringLiteral("26%1").arg(200000 + i % 90000);
        break;
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(kVariantes, std::atoi(argv[1])) : 500;
    platform::ui::ScriptedUi ui;
    QTemporaryDir temporaria;
    const QString destino = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporaria.path();
    QFile::setPermissions(temporaria.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct {
        QString d;
        QString path() const { return d; }
    } pasta{destino};

    // slips: compose, lay out and write each one
    QElapsedTimer relogio;
    qint64 bytes = 0;
    relogio.start();
    for (int i = 0; i < n; ++i) {
        Titulo t = titulo(i);
        t.PastaSaida = pasta.path();
        ui.clock = QDateTime(QDate(2026, 2, 20), QTime(10, 0), Qt::UTC).addSecs(i);
        QStringList m;
        bytes += QFileInfo(t.GerarPDF(QStringLiteral("X"), QStringLiteral("A"), m)).size();
    }
    const double slipMs = relogio.nsecsElapsed() / 1e6;

    // baseline: the same pages laid out once, written n times by the report engine
    QList<platform::report::Document> paginas;
    for (int i = 0; i < kVariantes; ++i) {
        const Titulo t = titulo(i);
        paginas << layoutBoleto(t, compoeBoleto(t)).documento;
    }
    relogio.restart();
    for (int i = 0; i < n; ++i)
        platform::report::writePdf(paginas.at(i % kVariantes),
                                   QDir(pasta.path()).filePath(QStringLiteral("base%1.pdf").arg(i)));
    const double baseMs = relogio.nsecsElapsed() / 1e6;

    std::printf("slips: %d in %.0f ms, %.1f slips/s, %.0f PDF bytes/slip\n", n, slipMs, n / (slipMs / 1000),
                double(bytes) / n);
    std::printf("report engine alone: %.0f ms, %.1f pages/s\n", baseMs, n / (baseMs / 1000));
    std::printf("ratio per slip: %.2f (target at most 1.5)\n", slipMs / baseMs);
    return 0;
}
