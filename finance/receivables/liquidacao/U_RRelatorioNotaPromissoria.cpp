/*
 * Prints promissory notes, one detail band per title, from two queries: one gives the notes with
 * their parties, the other the titles behind each note. ImprimeNotasPromissorias writes the title
 * keys to the connection's key list, which the main query reads, and then previews. Before a
 * detail band prints, QRBand_DetalheBeforePrint reopens the second query for the current note and
 * fills the four labels that hold words. The constructor lays everything out, and the label fonts
 * and widths set there decide later where the words are split.
 */
#include "U_RRelatorioNotaPromissoria.h"

#include "U_Extenso.h"
#include "U_FuncoesTexto.h"
#include "U_ZORVA.h"
#include "core/Decimal.h"
#include "core/Format.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "report/BandItems.h"
#include "report/TextMeasure.h"

using namespace platform::report;
using namespace platform::report::items;

namespace {

// One row per title under key 0.
constexpr platform::TextConstant kQ_Relatorio = uR"SQL(SELECT /*PRG# 8005*/ t.sequencial_titulo_receber,
       to_char(t.data_vencimento, 'DD') AS dia_vencimento,
       (ARRAY['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto', 'Setembro', 'Outubro',
              'Novembro', 'Dezembro'])[extract(month FROM t.data_vencimento)::int] AS mes_vencimento,
       to_char(t.data_vencimento, 'YYYY') AS ano_vencimento,
       t.numero_titulo, t.valor, e.razao_social AS razao_social_empresa, e.cgc AS cgc_empresa,
       e.cidade || '/' || e.uf AS cidade_uf, c.razao_social AS razao_social_cliente, c.cgc AS cgc_cliente,
       'RG: ' || c.inscricao_estadual AS rg_cliente,
       c.endereco || ' ' || c.numero || ' - ' || c.bairro || ' - ' || c.cidade || '/' || c.uf AS endereco_cliente,
       e.cidade || '/' || e.uf || ', ' || to_char(t.data_emissao, 'DD/MM/YYYY') AS data_emissao
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fis.empresa e ON e.codigo_empresa = t.codigo_empresa
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
 WHERE t.sequencial_titulo_receber IN (SELECT k.numero FROM zorva.clausula_in k WHERE k.chave = 0)
 ORDER BY t.sequencial_titulo_receber)SQL";
// The titles a note refers to, with what their bank settlements received net.
constexpr platform::TextConstant kQ_Titulos = uR"SQL(SELECT /*PRG# 8005*/ t.numero_titulo, t.valor,
       (SELECT sum(r.valor_liquido) FROM zorva_fin.recebimento_titulo r
         WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber) AS valor_liquido
  FROM zorva_fin.link_recebimento_nota l
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = l.sequencial_titulo_receber
 WHERE l.sequencial_titulo_nota = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY t.numero_titulo)SQL";

ZORVA_SQL_UNIT({"kQ_Relatorio", kQ_Relatorio}, {"kQ_Titulos", kQ_Titulos});

// The space in front keeps the stars apart when the text is repeated: three times gives " * * *".
constexpr char16_t kAsterisco[] = u" *";

} // namespace

// Spreads a text over a pair of labels. The filler is added before measuring, 600 characters of
// it, so that a short text still fills the first line and the stars run on into the second. Lines
// after the second are ignored, and value() gives an empty string for a line that does not exist.
// The stars added after the split fill what is left between the last whole word and the label's
// edge.
QPair<QString, QString> TF_RRelatorioNotaPromissoria::LinhasComAsteriscos(const QString &texto, const QFont &fonte,
                                                                          double largura)
{
    const QStringList linhas =
        TextMeasure::lines(fonte, texto + ReplicaTexto(QString::fromUtf16(kAsterisco), 300), largura, true);
    const QString cauda = ReplicaTexto(QString::fromUtf16(kAsterisco), 80);
    return {linhas.value(0) + cauda, linhas.value(1) + cauda};
}

TF_RRelatorioNotaPromissoria::TF_RRelatorioNotaPromissoria(QObject *owner)
    : TF_Relatorio_Default(owner, QStringLiteral("F_RRelatorioNotaPromissoria"))
{
    title = QStringLiteral("Nota Promissória");
    // 210 mm wide, 137,6 mm long.
    page.paper = QSizeF(210, 137.6);
    page.orientation = Orientation::Landscape;
    // Margins of 10 on a width of 210 leave 190, the width given to the frame and to the list of
    // titles below it.
    page.setMargins(10);
    printIfEmpty = true;
    QRBand2->visible = false;
    QRBand4->visible = false;

    Q_Relatorio = new platform::db::Query(this);
    Q_Relatorio->setObjectName(QStringLiteral("Q_Relatorio"));
    Q_Relatorio->setSql(kQ_Relatorio);
    // Set on each opening, because ImprimeNotasPromissorias closes and reopens the query before
    // the preview.
    Q_Relatorio->afterOpen = [](platform::db::Dataset &d) {
        d.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
    };
    dataset = Q_Relatorio;
    Q_Titulos = new platform::db::Query(this);
    Q_Titulos->setObjectName(QStringLiteral("Q_Titulos"));
    Q_Titulos->setSql(kQ_Titulos);

    // Longer than half the page: one note per page.
    QRBand_Detalhe = addBand(BandType::Detail, QStringLiteral("QRBand_Detalhe"), 100);
    Band *b = QRBand_Detalhe;
    QRShape_Moldura = b->add<Shape>(QStringLiteral("QRShape_Moldura"), Shape::Rectangle);
    // The frame takes 90 of the band's 100; the list of titles starts at 92, just under it.
    QRShape_Moldura->setGeometry(0, 0, 190, 90);
    const Estilo normal{9, false, false, Qt::AlignLeft, 4.5};
    const Estilo negrito{9, true, false, Qt::AlignLeft, 4.5};
    const Estilo titulo{12, true, false, Qt::AlignLeft, 6};
    // The due date, at the right.
    rotulo(b, QStringLiteral("QRLabel_Vencimento"), QStringLiteral("Vencimento"), 96, 4, 24, negrito);
    campo(b, QStringLiteral("QRDBText_Dia"), QStringLiteral("DIA_VENCIMENTO"), 121, 4, 8, negrito);
    rotulo(b, QStringLiteral("QRLabel_De1"), QStringLiteral("de"), 130, 4, 5, normal);
    campo(b, QStringLiteral("QRDBText_Mes"), QStringLiteral("MES_VENCIMENTO"), 136, 4, 26, negrito);
    rotulo(b, QStringLiteral("QRLabel_De2"), QStringLiteral("de"), 163, 4, 5, normal);
    campo(b, QStringLiteral("QRDBText_Ano"), QStringLiteral("ANO_VENCIMENTO"), 169, 4, 16, negrito);
    // The number and the value.
    rotulo(b, QStringLiteral("QRLabel_Numero"), QStringLiteral("Nº"), 4, 12, 7, titulo);
    campo(b, QStringLiteral("QRDBText_Numero"), QStringLiteral("NUMERO_TITULO"), 12, 12, 60, titulo);
    DBText *valor = campo(b, QStringLiteral("QRDBText_Valor"), QStringLiteral("VALOR"), 120, 12, 66,
                          {12, true, false, Qt::AlignRight, 6});
    // The text is composed here so that a null value prints nothing at all, not a currency sign
    // with an amount beside it.
    valor->onGetText = [this](QString &t) {
        const platform::db::Field &f = Q_Relatorio->fieldByName(QStringLiteral("VALOR"));
        t = f.isNull() ? QString()
                       : QStringLiteral("R$ ") + platform::formatCurrency(QStringLiteral(",0.00"), f.asCurrency());
    };
    // The due date in words, on two lines over dotted rules.
    rotulo(b, QStringLiteral("QRLabel_Ao"), QStringLiteral("Ao (s)"), 4, 22, 12, normal);
    QRLabel_DataExtenso1 = rotulo(b, QStringLiteral("QRLabel_DataExtenso1"), {}, 17, 22, 169, normal);
    QRLabel_DataExtenso2 = rotulo(b, QStringLiteral("QRLabel_DataExtenso2"), {}, 4, 29, 96, normal);
    // Each rule repeats the x and width of its label and lies 4.6 below the label's top: 22 gives
    // 26.6 and 29 gives 33.6. When a label is moved, its rule has to be moved here as well.
    for (auto [nome, x, y, w] : {std::tuple{"QRShape_Data1", 17.0, 26.6, 169.0}, {"QRShape_Data2", 4.0, 33.6, 96.0}}) {
        Shape *s = regua(b, QString::fromLatin1(nome), x, y, w);
        s->penColor = QColor(128, 128, 128);
        s->penWidth = 0.15;
    }
    rotulo(b, QStringLiteral("QRLabel_Pagarei"), QStringLiteral("pagarei por esta única via de NOTA PROMISSÓRIA"), 102,
           29, 84, {9, true, false, Qt::AlignRight, 4.5});
    // The payee.
    rotulo(b, QStringLiteral("QRLabel_Ao2"), QStringLiteral("ao"), 4, 37, 7, normal);
    campo(b, QStringLiteral("QRDBText_Empresa"), QStringLiteral("RAZAO_SOCIAL_EMPRESA"), 12, 37, 106, negrito);
    rotulo(b, QStringLiteral("QRLabel_CnpjEmpresa"), QStringLiteral("CPF/CNPJ"), 120, 37, 17, normal);
    campo(b, QStringLiteral("QRDBText_CnpjEmpresa"), QStringLiteral("CGC_EMPRESA"), 138, 37, 48, negrito);
    // The amount in words, on two shaded lines.
    rotulo(b, QStringLiteral("QRLabel_Quantia"), QStringLiteral("ou à sua ordem, a quantia de"), 4, 44, 48, normal);
    QRLabel_ValorExtenso1 = rotulo(b, QStringLiteral("QRLabel_ValorExtenso1"), {}, 53, 44, 133, negrito);
    QRLabel_ValorExtenso2 = rotulo(b, QStringLiteral("QRLabel_ValorExtenso2"), {}, 4, 50, 182, negrito);
    for (Label *l : {QRLabel_ValorExtenso1, QRLabel_ValorExtenso2})
        l->background = QColor(215, 215, 215);
    rotulo(b, QStringLiteral("QRLabel_Moeda"), QStringLiteral("em moeda corrente deste país, pagável em "), 4, 57, 68,
           normal);
    campo(b, QStringLiteral("QRDBText_Cidade"), QStringLiteral("CIDADE_UF"), 72, 57, 90, negrito);
    // The issuer, and at the right the place and date over the signature line.
    rotulo(b, QStringLiteral("QRLabel_Emitente"), QStringLiteral("Emitente:"), 4, 66, 18, normal);
    campo(b, QStringLiteral("QRDBText_Cliente"), QStringLiteral("RAZAO_SOCIAL_CLIENTE"), 23, 66, 95, negrito);
    rotulo(b, QStringLiteral("QRLabel_CnpjCliente"), QStringLiteral("CPF/CNPJ:"), 4, 72, 18, normal);
    campo(b, QStringLiteral("QRDBText_CnpjCliente"), QStringLiteral("CGC_CLIENTE"), 23, 72, 45, normal);
    campo(b, QStringLiteral("QRDBText_Rg"), QStringLiteral("RG_CLIENTE"), 70, 72, 48, normal);
    rotulo(b, QStringLiteral("QRLabel_Endereco"), QStringLiteral("Endereço:"), 4, 78, 18, normal);
    DBText *endereco =
        campo(b, QStringLiteral("QRDBText_Endereco"), QStringLiteral("ENDERECO_CLIENTE"), 23, 78, 95, normal);
    // Room for an address of two lines: 9 is twice the 4.5 of the normal style, and from 78 it
    // ends at 87, still inside the frame of 90. Word wrap has to be on for the second line to be
    // used.
    endereco->height = 9;
    endereco->wordWrap = true;
    campo(b, QStringLiteral("QRDBText_Emissao"), QStringLiteral("DATA_EMISSAO"), 122, 68, 64,
          {9, false, false, Qt::AlignHCenter, 4.5});
    regua(b, QStringLiteral("QRShape_Assinatura"), 122, 80, 64);
    // This hook ties the two queries together. Without it the list below would not follow the note
    // being printed and the labels with words would stay empty.
    b->beforePrint = [this](Band &) { QRBand_DetalheBeforePrint(); };

    // The titles the note refers to.
    QRSubDetail_Titulos = b->add<SubReport>(QStringLiteral("QRSubDetail_Titulos"));
    QRSubDetail_Titulos->setGeometry(0, 92, 190, 6);
    Report &sub = QRSubDetail_Titulos->childReport();
    sub.dataset = Q_Titulos;
    // A note with no linked titles prints neither the heading nor the closing rule of the list.
    sub.printIfEmpty = false;
    Band *cabecalho = sub.addBand(BandType::Title, QStringLiteral("QRGroupHeader_Titulos"), 10);
    const Estilo pequeno{8, false, false, Qt::AlignLeft, 4};
    rotulo(cabecalho, QStringLiteral("QRLabel_Referente"),
           QStringLiteral("Nota Promissória referente ao(s) Título(s) :"), 0, 0, 90,
           {8, true, false, Qt::AlignLeft, 4});
    rotulo(cabecalho, QStringLiteral("QRLabel_NumeroTitulo"), QStringLiteral("Número Título"), 95, 5, 30, pequeno);
    rotulo(cabecalho, QStringLiteral("QRLabel_ValorTitulo"), QStringLiteral("Valor Título"), 127, 5, 28,
           {8, false, false, Qt::AlignRight, 4});
    rotulo(cabecalho, QStringLiteral("QRLabel_ValorLiquidado"), QStringLiteral("Valor Liquidado"), 157, 5, 30,
           {8, false, false, Qt::AlignRight, 4});
    Band *linha = sub.addBand(BandType::Detail, QStringLiteral("QRSubDetail_Linha"), 4.5);
    // The dataset is named for each field of the list because both queries have the columns
    // NUMERO_TITULO and VALOR; bound to the main query, these fields would repeat the note's own
    // number and value on each line.
    campo(linha, QStringLiteral("QRDBText_NumeroTitulo"), QStringLiteral("NUMERO_TITULO"), 95, 0, 30, pequeno, {},
          Q_Titulos);
    campo(linha, QStringLiteral("QRDBText_ValorTitulo"), QStringLiteral("VALOR"), 127, 0, 28,
          {8, false, false, Qt::AlignRight, 4}, QStringLiteral(",0.00"), Q_Titulos);
    campo(linha, QStringLiteral("QRDBText_ValorLiquidado"), QStringLiteral("VALOR_LIQUIDO"), 157, 0, 30,
          {8, false, false, Qt::AlignRight, 4}, QStringLiteral(",0.00"), Q_Titulos);
    Band *fim = sub.addBand(BandType::Summary, QStringLiteral("QRBand_FimTitulos"), 2);
    regua(fim, QStringLiteral("QRShape_FimTitulos"), 95, 1, 92);
}

// Prepares what depends on the current note, so the main query has to stand on that note's row.
// The second query is closed before its key is replaced and then opened, and the list printed with
// this band finds the titles of this note.
void TF_RRelatorioNotaPromissoria::QRBand_DetalheBeforePrint()
{
    // 1. The titles of this note.
    Q_Titulos->close();
    Q_Titulos->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))
        .setValue(Q_Relatorio->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).value());
    Q_Titulos->open();
    // 2. The due date in words: the day and the year as numbers in words.
    const TExtenso numero = TExtenso::Numero();
    // The day and the year arrive as text made by to_char, so they become numbers first; a day
    // read as "05" is worded as 5, without its leading zero.
    const auto emPalavras = [&](const char *coluna) {
        return numero.Extenso(platform::Decimal::fromText(Q_Relatorio->fieldByName(QLatin1String(coluna)).asString()));
    };
    // The month needs no wording, as the query already gives its name. For day 5 in March the text
    // is the word for 5, then " dia(s) do mês de Março do ano de " and the year in words.
    const QString data = emPalavras("DIA_VENCIMENTO") + QStringLiteral(" dia(s) do mês de ") +
                         Q_Relatorio->fieldByName(QStringLiteral("MES_VENCIMENTO")).asString() +
                         QStringLiteral(" do ano de ") + emPalavras("ANO_VENCIMENTO");
    // 3. The amount in words in reais and centavos.
    const platform::db::Field &v = Q_Relatorio->fieldByName(QStringLiteral("VALOR"));
    // A null amount gives an empty text, and both of its lines then come out as stars only.
    const QString valor = v.isNull() ? QString() : TExtenso::Real().Extenso(v.asDecimal());
    // 4.
    const auto d = LinhasComAsteriscos(data, QRLabel_DataExtenso1->font, QRLabel_DataExtenso1->width);
    QRLabel_DataExtenso1->text = d.first;
    QRLabel_DataExtenso2->text = d.second;
    // Font and width are read from the label when the note prints, so a change in the layout moves
    // the split without a change here.
    const auto a = LinhasComAsteriscos(valor, QRLabel_ValorExtenso1->font, QRLabel_ValorExtenso1->width);
    QRLabel_ValorExtenso1->text = a.first;
    QRLabel_ValorExtenso2->text = a.second;
}

void ImprimeNotasPromissorias(const QList<qint64> &titulos)
{
    // Keys left in list 0 by an earlier use would be printed along with these, so the list is
    // emptied first. With no titles given it stays empty and the main query finds no note.
    LimpaClausulaIn(0);
    for (qint64 t : titulos)
        GravaClausulaIn(0, t);
    TF_RRelatorioNotaPromissoria relatorio;
    relatorio.Q_Relatorio->close();
    // The opening has to follow the writing of the keys, since the query reads the key list at
    // that moment.
    relatorio.Q_Relatorio->open();
    relatorio.Preview();
}
