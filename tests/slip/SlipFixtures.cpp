#include "SlipFixtures.h"

#include <QProcess>

#include <algorithm>
#include <cmath>

namespace slip_tests {

using namespace platform::slip;

namespace {
Titulo base()
{
    Titulo t;
    t.NumeroDocumento = QStringLiteral("NF-1234");
    t.DataDocumento = QDate(2026, 2, 20);
    t.DataProcessamento = QDateTime(QDate(2026, 2, 20), QTime(10, 0), Qt::UTC);
    t.DataVencimento = QDate(2026, 3, 10);
    t.Cedente.Nome = QStringLiteral("Frigorífico Serra Azul Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("011222333000181");
    t.Cedente.EnderecoCedente = QStringLiteral("Rodovia BR-153, km 12 - Distrito Industrial - Anápolis - GO");
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.Nome = QStringLiteral("Açougue Boa Carne Ltda");
    t.Sacado.NumeroCPFCGC = QStringLiteral("012ABC34501DE35");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Palmeiras, 45");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.Cidade = QStringLiteral("Goiânia");
    t.Sacado.Endereco.Estado = QStringLiteral("GO");
    t.Sacado.Endereco.CEP = QStringLiteral("74000100");
    return t;
}
} // namespace

Titulo tituloBancoDoBrasil()
{
    Titulo t = base();
    t.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("001");
    t.Cedente.CodigoConvenio = QStringLiteral("050094");
    t.NossoNumero = QStringLiteral("01448");
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1606");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("3");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("6809350");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("1");
    t.Carteira = QStringLiteral("31");
    t.ValorDocumento = platform::Currency::fromText(u"1234.56");
    return t;
}

Titulo tituloBradesco()
{
    Titulo t = base();
    t.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("237");
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("3381");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("2");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("633");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("5");
    t.Carteira = QStringLiteral("26");
    t.NossoNumero = QStringLiteral("15249760");
    t.ValorDocumento = platform::Currency(20);
    return t;
}

Titulo tituloCaixa()
{
    Titulo t = base();
    t.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("104");
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0621");
    t.Cedente.CodigoCedente = QStringLiteral("621639");
    t.CobrancaRegistrada = 0;
    t.Carteira = QStringLiteral("SR");
    t.NossoNumero = QStringLiteral("89124");
    t.ValorDocumento = platform::Currency::fromText(u"1234.56");
    return t;
}

Titulo tituloSicredi()
{
    Titulo t = base();
    t.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("748");
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0718");
    t.Cedente.ContaBancaria.PostoAgencia = QStringLiteral("62");
    t.Cedente.CodigoCedente = QStringLiteral("01309");
    t.Carteira = QStringLiteral("1");
    t.NossoNumero = QStringLiteral("22200008");
    t.ValorDocumento = platform::Currency::fromText(u"1234.56");
    return t;
}

QByteArray executa(const QString &programa, const QStringList &argumentos, int *codigo)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        if (codigo)
            *codigo = -1;
        return {};
    }
    if (codigo)
        *codigo = p.exitCode();
    return p.readAllStandardOutput();
}

QString decodificaItf(const QList<BarraLida> &entrada, double *estreitaOut, double *razaoOut)
{
    QList<BarraLida> barras = entrada;
    std::sort(barras.begin(), barras.end(), [](const BarraLida &a, const BarraLida &b) { return a.x < b.x; });
    if (barras.size() < 5)
        return {};
    // elements in order: bar, space, bar, space, ...
    QList<double> elementos;
    for (int i = 0; i < barras.size(); ++i) {
        if (i > 0)
            elementos << barras[i].x - (barras[i - 1].x + barras[i - 1].largura);
        elementos << barras[i].largura;
    }
    const double estreita = *std::min_element(elementos.begin(), elementos.end());
    const double larga = *std::max_element(elementos.begin(), elementos.end());
    if (estreitaOut)
        *estreitaOut = estreita;
    if (razaoOut)
        *razaoOut = larga / estreita;
    QList<int> w; // 1 wide, 0 narrow
    for (double e : elementos) {
        const double r = e / estreita;
        if (std::abs(r - 1) < 0.2)
            w << 0;
        else if (std::abs(r - larga / estreita) < 0.2)
            w << 1;
        else
            return {};
    }
    // start: bar, space, bar, space all narrow; stop: wide bar, narrow space, narrow bar
    if (w.size() < 7 || w.mid(0, 4) != QList<int>{0, 0, 0, 0} || w.mid(w.size() - 3) != QList<int>{1, 0, 0})
        return {};
    const QList<int> meio = w.mid(4, w.size() - 7);
    if (meio.size() % 10 != 0)
        return {};
    static const char *padroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                      "10100", "01100", "00011", "10010", "01010"};
    auto digito = [&](const QString &p) -> int {
        for (int d = 0; d < 10; ++d)
            if (p == QLatin1String(padroes[d]))
                return d;
        return -1;
    };
    QString out;
    for (int i = 0; i < meio.size(); i += 10) {
        QString barrasP, espacosP;
        for (int k = 0; k < 5; ++k) {
            barrasP += QChar(u'0' + meio[i + 2 * k]);
            espacosP += QChar(u'0' + meio[i + 2 * k + 1]);
        }
        const int a = digito(barrasP), b = digito(espacosP);
        if (a < 0 || b < 0)
            return {};
        out += QChar(u'0' + a);
        out += QChar(u'0' + b);
    }
    return out;
}

} // namespace slip_tests
