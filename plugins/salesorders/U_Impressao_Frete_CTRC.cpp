/*
 * Prints the freight bills selected in the caller's list, in one of two form layouts. Each public
 * function hands imprime a page height and a page function; imprime sets up the printer, moves the
 * list to each selected bill and calls the page function for it. The page functions read the
 * current bill through Frete, which turns columns into text and settles which address applies, and
 * place each text by line and column. The list and its printer belong to the caller, and the
 * list's position and its rural property query are shared state that changes during printing.
 */
#include "U_Impressao_Frete_CTRC.h"

#include "core/Currency.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"

#include <QDate>
#include <QDateTime>

#include <exception>

using platform::Currency;
using zorva::FreightBillList;
using Printer = zorva::FreightBillPrinter;

namespace {

// Both the pointer and what it points to may be null; either case gives a readable error before
// the printer is touched.
FreightBillList &listaDoChamador(FreightBillList **form)
{
    if (!form || !*form)
        throw platform::Exception(
            QStringLiteral("Impressão do conhecimento de frete: a lista de conhecimentos não foi informada."));
    return **form;
}

// A number of the list: null as 0; integers, exact decimal texts and (tolerated) doubles.
Currency numero(const QVariant &v)
{
    // Null has to be caught before the type switch, since a null value can still carry a number
    // type.
    if (v.isNull() || !v.isValid())
        return Currency();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: return Currency(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Currency::fromDouble(v.toDouble());
    default: break;
    }
    // Other types are read through their text, so an exact decimal never passes through a double;
    // blank text counts as 0.
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? Currency() : Currency::fromText(t);
}

// A value as the column's text: null as empty, a date as "dd/mm/yyyy", an integer in its general
// form.
QString texto(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return platform::formatDateTime(platform::shortDateFormat(), v.toDate().startOfDay());
    case QMetaType::QDateTime: return platform::formatDateTime(platform::shortDateFormat(), v.toDateTime());
    case QMetaType::QString: return v.toString();
    // Whatever is neither a date nor a string is treated as a number here, so a new column type
    // needs its own case above.
    default: return platform::currencyToText(numero(v));
    }
}

bool vazio(const QVariant &v)
{
    // Only text of length zero counts as empty: a single blank is a filled value, and as a
    // delivery column it would replace the address.
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Trimmed of blanks and control characters at both ends.
QString apara(const QString &s)
{
    // The test takes every character up to and including the blank, so a non-breaking space stays.
    // For text made of blanks only, inicio reaches fim, the second loop does not run and the
    // result is empty.
    qsizetype inicio = 0, fim = s.size();
    while (inicio < fim && s[inicio] <= u' ')
        ++inicio;
    while (fim > inicio && s[fim - 1] <= u' ')
        --fim;
    return s.mid(inicio, fim - inicio);
}

// The current freight bill of the caller's list, as the layouts read it.
class Frete {
public:
    // Holds a reference and no copy of the row, so each read returns the bill the list stands on
    // at that moment. The list must already be on the right bill and must outlive this object.
    explicit Frete(FreightBillList &f) : m_f(f) {}
    QVariant valor(const char *coluna) const { return m_f.Q_Fretes(QString::fromLatin1(coluna)); }
    QString txt(const char *coluna) const { return texto(valor(coluna)); }
    // A number column as its text: the general form with the decimal comma, empty when null.
    QString numTxt(const char *coluna) const
    {
        // A null stays blank here, while fmt prints it as zero: an empty M3_LITROS leaves its
        // place free, an empty VALOR_ICMS prints a zero amount.
        const QVariant v = valor(coluna);
        return vazio(v) ? QString() : platform::currencyToText(numero(v));
    }
    QString fmt(const char *coluna, const char *formato) const
    {
        return platform::formatCurrency(QString::fromLatin1(formato), numero(valor(coluna)));
    }
    // Only the value 1 sets the flag; null counts as 0 and so means not rural.
    bool rural(const char *flag) const { return numero(valor(flag)) == Currency(1); }
    // The observation on one line.
    QString observacao() const { return m_f.RemoveChar(apara(txt("OBSERVACAO"))); }

    // The address block of the sender or the recipient.
    struct Parte {
        QString endereco, cidade, uf, cpf, inscricao;
        // Kept for paginaQuessa, which shifts the registration by one column for a rural property.
        // It stays false when only the five texts are given.
        bool rural = false;
    };
    Parte remetente() const
    {
        // A rural property replaces all five texts of the sender, not only the address.
        if (rural("PROPRIEDADE_RURAL_REMETENTE"))
            return propriedade("ID_PROPRIEDADE_REMETENTE");
        return {txt("END_REMETENTE"), txt("CID_REMETENTE"), txt("UF_REMETENTE"), txt("CPF_CNPJ_REMETENTE"),
                txt("RG_INSC_REMETENTE")};
    }
    // The recipient's delivery columns of the freight bill itself win when they are filled.
    Parte destinatario() const
    {
        // The tax number and registration always stay with the source chosen here. A rural
        // recipient with CIDADE_DESTINATARIO filled therefore shows that town beside the
        // property's tax number.
        Parte p = rural("PROPRIEDADE_RURAL_DESTINATARIO")
                      ? propriedade("ID_PROPRIEDADE_DESTINATARIO")
                      : Parte{txt("END_DESTIN"), txt("CID_DESTIN"), txt("UF_DESTIN"), txt("CPF_CNPJ_DESTINATARIO"),
                              txt("RG_INSC_DESTINATARIO")};
        proprio(p.endereco, "ENDERECO_DESTINATARIO");
        proprio(p.cidade, "CIDADE_DESTINATARIO");
        proprio(p.uf, "UF_DESTINATARIO");
        return p;
    }
    // The recipient's town of the freight bill, never the property's.
    QString cidadeDestino() const
    {
        // With a rural recipient and no CIDADE_DESTINATARIO, this gives CID_DESTIN while the
        // address block shows the property's town, so the two can differ on one page.
        QString c = txt("CID_DESTIN");
        proprio(c, "CIDADE_DESTINATARIO");
        return c;
    }

private:
    Parte propriedade(const char *id) const
    {
        // Sender and recipient share this one query, so it is opened for the given id first and
        // its values are copied into texts before the other party opens it again.
        m_f.abrePropriedadeRural(valor(id));
        auto p = [this](const char *c) { return texto(m_f.Q_PropriedadeRural(QString::fromLatin1(c))); };
        return {p("PROPRIEDADE"), p("CIDADE"), p("UF"), p("CPF"), p("INSCRICAO"), true};
    }
    void proprio(QString &destino, const char *coluna) const
    {
        const QVariant v = valor(coluna);
        // An empty column leaves destino as it was, which is how the fallback value survives.
        if (!vazio(v))
            destino = texto(v);
    }
    FreightBillList &m_f;
};

// The collection type that decides the Quessa form's payer mark: "AV" when the note has no
// receivable title.
QString especieCobranca(const Frete &frete)
{
    platform::db::Query q;
    q.setSql(SqlEspecieCobrancaFrete());
    const QVariant nota = frete.valor("SEQUENCIAL_NOTA_SAIDA_FRETE");
    // Without a note the parameter is null, the comparison matches no row and the result is "AV",
    // the same as for a note without titles.
    if (vazio(nota))
        q.paramByName(QStringLiteral("SEQUENCIAL_NOTA_FRETE")).clear();
    else
        q.paramByName(QStringLiteral("SEQUENCIAL_NOTA_FRETE")).setAsCurrency(numero(nota));
    q.open();
    if (q.isEmpty())
        return QStringLiteral("AV");
    // A note whose titles have different types gives several rows; only the first is used.
    q.first();
    return q.fieldByName(QStringLiteral("TIPO")).asString();
}

void paginaQuessa(FreightBillList &lista, Printer &rd)
{
    const Frete f(lista);
    const QString especie = especieCobranca(f);
    auto F = [&rd](int l, int c, const QString &t) { rd.ImpF(l, c, t, 0); };
    auto D = [&rd](int l, int c, const QString &t) { rd.ImpD(l, c, t, 0); };
    F(3, 120, f.fmt("NUMERO_CTRC", "000000"));
    F(2, 120, f.txt("CODIGO_NATUREZA_OPERACAO"));
    F(4, 120, f.txt("DATA_EMISSAO"));
    const Frete::Parte rem = f.remetente();
    F(8, 12, f.txt("NOME_REMETENTE"));
    F(9, 12, rem.endereco);
    F(10, 12, rem.cidade);
    F(10, 60, rem.uf);
    F(11, 41, rem.cpf);
    F(11, 12, rem.inscricao);
    const Frete::Parte dest = f.destinatario();
    F(8, 81, f.txt("NOME_DESTINATARIO"));
    F(9, 81, dest.endereco);
    F(10, 81, dest.cidade);
    F(10, 130, dest.uf);
    F(11, 110, dest.cpf);
    F(11, dest.rural ? 80 : 81, dest.inscricao);
    F(13, 12, f.txt("NOME_CONSIGNATARIO"));
    F(14, 12, f.txt("ENDERECO_CONSIGNATARIO"));
    F(15, 12, f.txt("CIDADE_CONSIGNATARIO"));
    F(15, 60, f.txt("UF_CONSIGNATARIO"));
    // A null QUEMPAGA counts as 0. The mark has four places: with "AV" it goes to column 24 when
    // QUEMPAGA is 0 and to 30 otherwise; with another collection type, to 50 or 57.
    const bool pago = numero(f.valor("QUEMPAGA")).isZero();
    const bool aVista = especie == QLatin1String("AV");
    F(17, aVista ? (pago ? 24 : 30) : (pago ? 50 : 57), QStringLiteral("X"));
    D(20, 11, f.fmt("PESO_FRETE", "0.00"));
    D(20, 29, f.fmt("VALOR_SUBTOTAL", "0.00"));
    // This and the next amount are constant zeros; no column of the bill feeds them in this
    // layout.
    D(20, 43, QStringLiteral("0,00"));
    D(20, 56, QStringLiteral("0,00"));
    D(20, 66, f.fmt("VALOR_DESPESAS", "0.00"));
    D(20, 76, f.fmt("VALOR_OUTROS", "0.00"));
    D(20, 94, f.fmt("VALOR_TOTAL", "0.00"));
    D(20, 110, f.fmt("BASE_CALCULO", "0.00"));
    D(20, 119, f.fmt("ALIQUOTA", "0.0"));
    D(20, 132, f.fmt("VALOR_ICMS", "0.00"));
    F(23, 3, f.txt("DESCRICAO_NATUREZA"));
    F(23, 25, f.fmt("QTDE_VOLUMES", "0"));
    F(23, 37, f.txt("ESPECIE"));
    D(23, 63, f.fmt("PESO_FATURA", "0.00"));
    D(23, 84, f.fmt("TOTAL_FATURA", "0.00"));
    F(25, 3, f.fmt("NOTA_SAIDA_TRANSPORTADA", "000000"));
    F(28, 6, f.observacao());
}

void paginaVelmaro(FreightBillList &lista, Printer &rd)
{
    const Frete f(lista);
    constexpr unsigned C17 = Printer::comp17;
    auto F = [&rd](int l, int c, const QString &t, unsigned fonte = Printer::normal) { rd.ImpF(l, c, t, fonte); };
    auto D = [&rd](int l, int c, const QString &t, unsigned fonte = Printer::normal) { rd.ImpD(l, c, t, fonte); };
    F(6, 86, f.txt("CODIGO_NATUREZA_OPERACAO"));
    // The date is cut by position and so depends on the form "dd/mm/yyyy": "07/03/2024" gives
    // "07", "03" and "2024". A null date gives three empty texts.
    const QString emissao = f.txt("DATA_EMISSAO");
    F(8, 83, emissao.mid(0, 2));
    F(8, 90, emissao.mid(3, 2));
    F(8, 97, emissao.mid(6, 4));
    const Frete::Parte rem = f.remetente();
    F(10, 11, f.txt("NOME_REMETENTE"));
    F(12, 11, rem.endereco);
    F(13, 11, rem.cidade);
    F(13, 76, rem.uf);
    F(14, 11, rem.cpf);
    F(15, 11, rem.inscricao);
    const Frete::Parte dest = f.destinatario();
    F(17, 11, f.txt("NOME_DESTINATARIO"));
    F(19, 11, dest.endereco);
    F(20, 11, dest.cidade);
    F(20, 76, dest.uf);
    F(21, 11, dest.cpf);
    F(22, 11, dest.inscricao);
    // Here the collection type plays no part: the mark goes to column 12 when QUEMPAGA is 0 or
    // null, otherwise to 24.
    F(24, numero(f.valor("QUEMPAGA")).isZero() ? 12 : 24, QStringLiteral("X"));
    F(24, 63, f.cidadeDestino());
    F(28, 1, f.txt("DESCRICAO_NATUREZA"), C17);
    F(28, 29, f.fmt("QTDE_VOLUMES", "0"));
    F(28, 42, f.txt("ESPECIE"));
    D(28, 71, f.fmt("PESO_FATURA", "0.00"));
    D(28, 83, f.numTxt("M3_LITROS"));
    F(28, 86, f.fmt("NOTA_SAIDA_TRANSPORTADA", "000000"));
    D(28, 130, f.fmt("TOTAL_FATURA", "0.00"));
    D(32, 16, f.fmt("PESO_FRETE", "0.00"), C17);
    D(32, 35, f.fmt("VALOR_SUBTOTAL", "0.00"));
    D(32, 47, f.fmt("VALOR_SEC_CAT", "0.00"), C17);
    D(32, 58, f.fmt("VALOR_DESPESAS", "0.00"), C17);
    D(32, 67, f.fmt("VALOR_PEDAGIO", "0.00"), C17);
    D(32, 76, f.fmt("VALOR_OUTROS", "0.00"), C17);
    D(32, 94, f.fmt("VALOR_TOTAL", "0.00"));
    D(32, 110, f.fmt("BASE_CALCULO", "0.00"));
    D(32, 119, f.fmt("ALIQUOTA", "0.0"));
    D(32, 130, f.fmt("VALOR_ICMS", "0.00"));
    F(36, 10, f.txt("RAZAO_SOCIAL_TRANSPORTADORA"));
    F(36, 78, f.txt("NOME_MOTORISTA"));
    F(37, 10, f.txt("ENDERECO_TRANSPORTADORA"));
    F(37, 78, f.txt("CNH_MOTORISTA"));
    F(37, 105, f.txt("RG_MOTORISTA"));
    F(38, 10, f.txt("CIDADE_TRANSPORTADORA"));
    F(38, 78, f.txt("PLACA"));
    F(38, 112, f.txt("PLACA_CARRETA"));
    F(39, 10, f.txt("CGC_TRANSPORTADORA"));
    F(39, 47, f.txt("TELEFONE_TRANSPORTADORA"));
    F(39, 78, f.txt("CIDADE_PLACA"));
    F(40, 78, f.txt("FONE_MOTORISTA"));
    F(40, 105, f.txt("CPF_MOTORISTA"));
    F(34, 82, f.observacao(), C17);
}

// One page per selected freight bill in the selection's order. The document is closed and the
// list re-read also when a page fails; the first error is then passed on.
void imprime(FreightBillList **form, int linhas, void (*pagina)(FreightBillList &, Printer &))
{
    // This stays outside the try block: without a list there is no printer to close and nothing to
    // read again.
    FreightBillList &lista = listaDoChamador(form);
    Printer &rd = lista.RDprint1();
    // The page settings are made before the document is opened. At six lines per inch, a page of
    // 36 lines is 6 inches high and one of 48 lines is 8.
    rd.setTamanhoQteLPP(Printer::LinhasPorPolegada::Seis);
    rd.setFonteTamanhoPadrao(Printer::Passo::S17cpp);
    rd.setTamanhoQteLinhas(linhas);
    rd.setTamanhoQteColunas(140);
    std::exception_ptr erro;
    try {
        rd.Abrir();
        const int selecionados = lista.selecionados();
        for (int i = 0; i < selecionados; ++i) {
            // The move must come before the page function, which reads whatever bill is current.
            lista.vaiParaSelecionado(i);
            // A page break goes only between bills: three selected bills give two breaks, and the
            // last page is not followed by an empty one.
            if (i > 0)
                rd.Novapagina();
            pagina(lista, rd);
        }
    } catch (...) {
        // The error is held back so that the closing steps below still run.
        erro = std::current_exception();
    }
    // Each closing step has its own try block, so a failure in Fechar does not keep FiltrarTipo
    // from running. An error is stored only if there is none yet: when a page and then Fechar
    // fail, the caller gets the page's error.
    auto aoFim = [&erro](auto &&passo) {
        try {
            passo();
        } catch (...) {
            if (!erro)
                erro = std::current_exception();
        }
    };
    aoFim([&rd] { rd.Fechar(); });
    aoFim([&lista] { lista.FiltrarTipo(); });
    if (erro)
        std::rethrow_exception(erro);
}

} // namespace

QString SqlEspecieCobrancaFrete()
{
    // Goes from the note through its relationship rows to the receivable titles and their
    // collection type. DISTINCT folds several titles of the same type into one row; a note without
    // titles gives none.
    return QStringLiteral(R"(SELECT DISTINCT TMP.tipo AS "TIPO"
  FROM (SELECT EC.TIPO
          FROM ZORVA_FIN.ESPECIE_COBRANCA EC,
               ZORVA_FIN.TITULO_RECEBER TR,
               ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER RC
         WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA
           AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER
           AND RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE) TMP)");
}

void ImpressaoFreteCTRC_Quessa(FreightBillList **form)
{
    // The height belongs to the layout and must cover the highest line its page function prints
    // on; a further layout needs its own page function and an entry like this one.
    imprime(form, 36, paginaQuessa);
}

void ImpressaoFreteCTRC_Velmaro(FreightBillList **form)
{
    imprime(form, 48, paginaVelmaro);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlEspecieCobrancaFrete", &SqlEspecieCobrancaFrete});
