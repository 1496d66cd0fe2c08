#include "slip/BankRules.h"

#include "core/Errors.h"
#include "slip/CheckDigits.h"
#include "slip/Titulo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <functional>
#include <optional>

// The table's text, compiled into the library (bancos.json, embedded by the build).
extern const char kTabelaBancosJson[];

namespace platform::slip {

namespace {

struct Digito {
    int modulo = 11;
    int pesoMaximo = 9;
    QMap<int, QString> trocas; // raw value (11 - remainder, or 10 - remainder) -> digit written
};

struct Peca {
    QString de;   // property of the title ("DigitoNossoNumero": the nosso-número's check digit)
    QString fixo; // fixed text
    int tamanho = 0;
    int inicio = 0, comprimento = 0; // a part of the padded property (1-based), when set
    std::optional<Digito> digito;    // a check digit over the pieces before it
};

struct Variante {
    QString nome;
    QList<int> tamanhoConvenio;
    QStringList carteiras;
    QList<int> cobrancaRegistrada;
    std::optional<bool> cedente7posicoes;
    QList<Peca> nossoNumero;
    std::optional<Digito> digitoNossoNumero;
    QString nossoNumeroImpresso;
    QList<Peca> campoLivre;
    QString agenciaCodigo;
};

struct DefinicaoBanco {
    QString codigo, digito;
    LayoutBoleto layout = LayoutBoleto::Padrao;
    int tamanhoNossoNumero = 0;
    QList<Variante> variantes;
};

[[noreturn]] void tabelaInvalida(const QString &onde)
{
    throw Exception(QStringLiteral("Tabela de bancos do boleto inválida: %1").arg(onde));
}

Digito leDigito(const QJsonObject &o)
{
    Digito d;
    d.modulo = o.value(QLatin1String("modulo")).toInt(11);
    d.pesoMaximo = o.value(QLatin1String("pesoMaximo")).toInt(9);
    if (d.modulo != 10 && d.modulo != 11)
        tabelaInvalida(QStringLiteral("módulo %1").arg(d.modulo));
    const QJsonObject t = o.value(QLatin1String("trocas")).toObject();
    for (auto it = t.begin(); it != t.end(); ++it)
        d.trocas.insert(it.key().toInt(), it.value().toString());
    return d;
}

QList<Peca> lePecas(const QJsonArray &a)
{
    QList<Peca> out;
    for (const QJsonValue &v : a) {
        const QJsonObject o = v.toObject();
        Peca p;
        p.de = o.value(QLatin1String("de")).toString();
        p.fixo = o.value(QLatin1String("fixo")).toString();
        p.tamanho = o.value(QLatin1String("tamanho")).toInt();
        const QJsonArray trecho = o.value(QLatin1String("trecho")).toArray();
        if (!trecho.isEmpty()) {
            p.inicio = trecho.at(0).toInt();
            p.comprimento = trecho.at(1).toInt();
            if (p.inicio < 1 || p.comprimento < 1 || p.inicio + p.comprimento - 1 > p.tamanho)
                tabelaInvalida(QStringLiteral("trecho da peça \"%1\"").arg(p.de));
        }
        if (o.contains(QLatin1String("digito")))
            p.digito = leDigito(o.value(QLatin1String("digito")).toObject());
        if (p.de.isEmpty() && p.fixo.isEmpty() && !p.digito)
            tabelaInvalida(QStringLiteral("peça sem conteúdo"));
        out << p;
    }
    return out;
}

QList<int> leInteiros(const QJsonValue &v)
{
    QList<int> out;
    for (const QJsonValue &x : v.toArray())
        out << x.toInt();
    return out;
}

LayoutBoleto leLayout(const QString &s)
{
    if (s == QLatin1String("021"))
        return LayoutBoleto::Banco021;
    if (s == QLatin1String("104"))
        return LayoutBoleto::Banco104;
    if (s == QLatin1String("399-sem-registro"))
        return LayoutBoleto::Banco399SemRegistro;
    if (s == QLatin1String("padrao"))
        return LayoutBoleto::Padrao;
    tabelaInvalida(QStringLiteral("layout \"%1\"").arg(s));
}

QMap<QString, DefinicaoBanco> leTabela()
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(kTabelaBancosJson), &erro);
    if (doc.isNull())
        tabelaInvalida(erro.errorString());
    QMap<QString, DefinicaoBanco> tabela;
    for (const QJsonValue &vb : doc.object().value(QLatin1String("bancos")).toArray()) {
        const QJsonObject b = vb.toObject();
        DefinicaoBanco def;
        def.codigo = b.value(QLatin1String("codigo")).toString();
        def.digito = b.value(QLatin1String("digito")).toString();
        def.layout = leLayout(b.value(QLatin1String("layout")).toString(QStringLiteral("padrao")));
        def.tamanhoNossoNumero = b.value(QLatin1String("tamanhoNossoNumero")).toInt();
        for (const QJsonValue &vv : b.value(QLatin1String("variantes")).toArray()) {
            const QJsonObject v = vv.toObject();
            Variante var;
            var.nome = v.value(QLatin1String("nome")).toString();
            const QJsonObject q = v.value(QLatin1String("quando")).toObject();
            var.tamanhoConvenio = leInteiros(q.value(QLatin1String("tamanhoConvenio")));
            var.cobrancaRegistrada = leInteiros(q.value(QLatin1String("cobrancaRegistrada")));
            for (const QJsonValue &c : q.value(QLatin1String("carteiras")).toArray())
                var.carteiras << c.toString();
            if (q.contains(QLatin1String("cedente7posicoes")))
                var.cedente7posicoes = q.value(QLatin1String("cedente7posicoes")).toBool();
            const QJsonObject nn = v.value(QLatin1String("nossoNumero")).toObject();
            var.nossoNumero = lePecas(nn.value(QLatin1String("pecas")).toArray());
            if (nn.contains(QLatin1String("digito")))
                var.digitoNossoNumero = leDigito(nn.value(QLatin1String("digito")).toObject());
            var.nossoNumeroImpresso = nn.value(QLatin1String("impresso")).toString(QStringLiteral("{base}"));
            var.campoLivre = lePecas(v.value(QLatin1String("campoLivre")).toArray());
            var.agenciaCodigo = v.value(QLatin1String("agenciaCodigo")).toString();
            def.variantes << var;
        }
        if (def.codigo.size() != 3 || def.digito.size() != 1 || def.variantes.isEmpty())
            tabelaInvalida(QStringLiteral("banco \"%1\"").arg(def.codigo));
        tabela.insert(def.codigo, def);
    }
    return tabela;
}

const QMap<QString, DefinicaoBanco> &tabela()
{
    static const QMap<QString, DefinicaoBanco> t = leTabela();
    return t;
}

QString soDigitos(const QString &s)
{
    return onlyDigits(s);
}

QString propriedade(const Titulo &t, const QString &nome)
{
    const TContaBancaria &c = t.Cedente.ContaBancaria;
    static const QMap<QString, std::function<QString(const Titulo &)>> leitores = {
        {QStringLiteral("NossoNumero"), [](const Titulo &t) { return t.NossoNumero; }},
        {QStringLiteral("Carteira"), [](const Titulo &t) { return t.Carteira; }},
        {QStringLiteral("Parcela"), [](const Titulo &t) { return t.Parcela; }},
        {QStringLiteral("DataJuliana"), [](const Titulo &t) { return t.DataJuliana; }},
        {QStringLiteral("TipoIdentificadorBoleto"),
         [](const Titulo &t) { return QString::number(t.TipoIdentificadorBoleto); }},
        {QStringLiteral("CobrancaRegistrada"), [](const Titulo &t) { return QString::number(t.CobrancaRegistrada); }},
        {QStringLiteral("CodigoConvenio"), [](const Titulo &t) { return t.Cedente.CodigoConvenio; }},
        {QStringLiteral("CodigoCedente"), [](const Titulo &t) { return t.Cedente.CodigoCedente; }},
        {QStringLiteral("DigitoCodigoCedente"), [](const Titulo &t) { return t.Cedente.DigitoCodigoCedente; }},
        {QStringLiteral("CodigoEmpresaBanco"), [](const Titulo &t) { return t.Cedente.CodigoEmpresaBanco; }},
        {QStringLiteral("IdentificacaoEmpresa"), [](const Titulo &t) { return t.Cedente.IdentificacaoEmpresa; }},
    };
    const auto it = leitores.constFind(nome);
    if (it != leitores.constEnd())
        return (*it)(t);
    if (nome == QLatin1String("CodigoAgencia"))
        return c.CodigoAgencia;
    if (nome == QLatin1String("DigitoAgencia"))
        return c.DigitoAgencia;
    if (nome == QLatin1String("PostoAgencia"))
        return c.PostoAgencia;
    if (nome == QLatin1String("NumeroConta"))
        return c.NumeroConta;
    if (nome == QLatin1String("DigitoConta"))
        return c.DigitoConta;
    if (nome == QLatin1String("TipoContrato"))
        return c.TipoContrato;
    if (nome == QLatin1String("NumeroContrato"))
        return c.NumeroContrato;
    if (nome == QLatin1String("DigitoContrato"))
        return c.DigitoContrato;
    tabelaInvalida(QStringLiteral("propriedade \"%1\"").arg(nome));
}

QString digito(const Digito &d, const QString &sobre)
{
    int v = d.modulo == 10 ? mod10Digit(sobre) : mod11Value(sobre, d.pesoMaximo);
    if (d.modulo == 10 && v == 0)
        v = 10; // 10 - remainder, with remainder 0
    const auto troca = d.trocas.constFind(v);
    if (troca != d.trocas.constEnd())
        return *troca;
    return QString::number(v % 10);
}

QString monta(const Titulo &t, const QList<Peca> &pecas, const QString &banco, const QString &dvNossoNumero = {})
{
    QString out;
    for (const Peca &p : pecas) {
        if (p.digito) {
            out += digito(*p.digito, out);
            continue;
        }
        if (!p.fixo.isEmpty()) {
            out += p.fixo;
            continue;
        }
        if (p.de == QLatin1String("DigitoNossoNumero")) {
            if (dvNossoNumero.size() != 1 || !dvNossoNumero[0].isDigit())
                tabelaInvalida(QStringLiteral("dígito do nosso número do banco %1 no campo livre").arg(banco));
            out += dvNossoNumero;
            continue;
        }
        const QString bruto = propriedade(t, p.de).trimmed();
        const QString valor = soDigitos(bruto);
        if (valor.size() != bruto.size() || valor.isEmpty())
            throw Exception(QStringLiteral("Boleto do banco %1: %2 \"%3\" deve ser um número").arg(banco, p.de, bruto));
        // leading zeros beyond the place do not count; anything else does not fit
        QString v = valor;
        while (v.size() > p.tamanho && v.startsWith(u'0'))
            v.remove(0, 1);
        if (v.size() > p.tamanho)
            throw Exception(QStringLiteral("Boleto do banco %1: %2 \"%3\" tem mais de %4 dígitos")
                                .arg(banco, p.de, bruto)
                                .arg(p.tamanho));
        const QString preenchido = QString(p.tamanho - v.size(), u'0') + v;
        out += p.inicio > 0 ? preenchido.mid(p.inicio - 1, p.comprimento) : preenchido;
    }
    return out;
}

bool vale(const Variante &v, const Titulo &t)
{
    if (!v.tamanhoConvenio.isEmpty() && !v.tamanhoConvenio.contains(int(soDigitos(t.Cedente.CodigoConvenio).size())))
        return false;
    if (!v.carteiras.isEmpty()) {
        const QString carteira = t.Carteira.trimmed();
        bool achou = false;
        for (const QString &c : v.carteiras)
            achou = achou || c == carteira ||
                    (soDigitos(carteira) == carteira && !carteira.isEmpty() && carteira.toInt() == c.toInt() &&
                     soDigitos(c) == c);
        if (!achou)
            return false;
    }
    if (!v.cobrancaRegistrada.isEmpty() && !v.cobrancaRegistrada.contains(t.CobrancaRegistrada))
        return false;
    if (v.cedente7posicoes && *v.cedente7posicoes != t.Cedente.Cedente7posicoes)
        return false;
    return true;
}

// "{Nome}" is the property as set, "{Nome:N}" its digits zero-padded to N places, "{Nome:N|a-b}"
// the characters a to b (1-based) of that; "{base}" and "{dv}" the nosso-número without its check
// digit and the digit, "{campoLivre}" the free field.
QString preenche(const QString &modelo, const Titulo &t, const QString &base, const QString &dv,
                 const QString &campoLivre)
{
    static const QRegularExpression campo(QStringLiteral("\\{([A-Za-z]+)(?::(\\d+))?(?:\\|(\\d+)-(\\d+))?\\}"));
    QString out;
    qsizetype ultimo = 0;
    auto it = campo.globalMatch(modelo);
    while (it.hasNext()) {
        const auto m = it.next();
        out += modelo.mid(ultimo, m.capturedStart() - ultimo);
        const QString nome = m.captured(1);
        QString valor = nome == QLatin1String("base")         ? base
                        : nome == QLatin1String("dv")         ? dv
                        : nome == QLatin1String("campoLivre") ? campoLivre
                                                              : propriedade(t, nome).trimmed();
        if (!m.captured(2).isEmpty()) {
            const int n = m.captured(2).toInt();
            if (valor.size() < n)
                valor = QString(n - valor.size(), u'0') + valor;
        }
        if (!m.captured(3).isEmpty()) {
            const int de = m.captured(3).toInt(), ate = m.captured(4).toInt();
            valor = valor.mid(de - 1, qMax(0, ate - de + 1));
        }
        out += valor;
        ultimo = m.capturedEnd();
    }
    out += modelo.mid(ultimo);
    // a "-" left without its digit goes
    out.replace(QRegularExpression(QStringLiteral("-(?=\\s|/|$)")), QString());
    return out.trimmed();
}

} // namespace

QString codigoBanco(const QString &banco)
{
    const QString d = soDigitos(banco.trimmed());
    if (d.isEmpty() || d.size() != banco.trimmed().size())
        return banco.trimmed();
    return d.size() >= 3 ? d : QString(3 - d.size(), u'0') + d;
}

QStringList bancosDefinidos()
{
    return tabela().keys();
}

int tamanhoNossoNumero(const QString &banco)
{
    const auto it = tabela().constFind(codigoBanco(banco));
    return it == tabela().constEnd() ? -1 : it->tamanhoNossoNumero;
}

BoletoComposto compoeBoleto(const Titulo &t)
{
    const QString banco = codigoBanco(t.Cedente.ContaBancaria.Banco.Codigo);
    const auto def = tabela().constFind(banco);
    if (def == tabela().constEnd())
        throw Exception(
            QStringLiteral("Boleto não gerado: o banco \"%1\" não tem definição de boleto (carteira \"%2\")")
                .arg(banco, t.Carteira.trimmed()));
    const Variante *var = nullptr;
    for (const Variante &v : def->variantes)
        if (vale(v, t)) {
            var = &v;
            break;
        }
    if (!var)
        throw Exception(
            QStringLiteral("Boleto não gerado: o banco \"%1\" não tem definição de boleto para a carteira "
                           "\"%2\" (convênio de %3 posições, cobrança %4, código do beneficiário de "
                           "%5 posições)")
                .arg(banco, t.Carteira.trimmed())
                .arg(soDigitos(t.Cedente.CodigoConvenio).size())
                .arg(t.CobrancaRegistrada == 1 ? QStringLiteral("registrada") : QStringLiteral("sem registro"))
                .arg(t.Cedente.Cedente7posicoes ? 7 : 6));
    if (!t.DataVencimento.isValid())
        throw Exception(QStringLiteral("Boleto não gerado: título sem data de vencimento"));
    const qint64 unidades = t.ValorDocumento.units();
    if (unidades % 100 != 0)
        throw Exception(QStringLiteral("Boleto não gerado: o valor do documento tem mais de dois decimais"));

    BoletoComposto b;
    b.banco = banco;
    b.bancoImpresso = banco + u'-' + def->digito;
    b.layout = def->layout;
    b.carteiraImpressa = t.Carteira.trimmed();
    const QString base = monta(t, var->nossoNumero, banco);
    const QString dv = var->digitoNossoNumero ? digito(*var->digitoNossoNumero, base) : QString();
    b.campoLivre = monta(t, var->campoLivre, banco, dv);
    if (b.campoLivre.size() != 25)
        tabelaInvalida(QStringLiteral("campo livre do banco %1 com %2 dígitos").arg(banco).arg(b.campoLivre.size()));
    const QString semDigito = banco + u'9' +
                              QStringLiteral("%1").arg(dueDateFactor(t.DataVencimento), 4, 10, QChar(u'0')) +
                              valueField(unidades / 100) + b.campoLivre;
    b.codigoBarras = semDigito.left(4) + QString::number(barcodeCheckDigit(semDigito)) + semDigito.mid(4);
    b.linhaDigitavel = typedLineFromBarcode(b.codigoBarras);
    b.linhaDigitavelImpressa = formatTypedLine(b.linhaDigitavel);
    b.nossoNumeroImpresso = preenche(var->nossoNumeroImpresso, t, base, dv, b.campoLivre);
    b.agenciaCodigoImpresso = preenche(var->agenciaCodigo, t, base, dv, b.campoLivre);
    return b;
}

} // namespace platform::slip
