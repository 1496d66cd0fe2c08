// The trade bills ("duplicata de venda mercantil") of outgoing invoices on the slip engine's form:
// Q_Duplicata reads every instalment title of the invoices of key 8 of zorva.clausula_in (of the
// companies the clerk may see), and ppRpDuplicata prints one A4 page per title with the bill's
// two copies, "1ª Via" and "2ª Via". The caller fills key 8, opens Q_Duplicata and, when it has
// rows, shows ppRpDuplicata through TF_Preview.
#include "U_EdocImpressaoBoleto.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "report/Report.h"

using namespace platform::report;

namespace {

// The titles linked to the invoice itself bill their own value; those linked only to the
// invoice's order (made before the invoice existed) bill the invoice's total.
constexpr platform::TextConstant kDuplicata = uR"SQL(SELECT d.*
  FROM (SELECT e.razao_social AS empresa,
               concat_ws(', ', e.endereco, e.numero) AS endereco_empresa,
               e.bairro AS bairro_empresa,
               e.cidade || '-' || e.uf || repeat(' ', 13) || 'Fone ' || coalesce(e.telefone, '') AS cidade_fone_empresa,
               'Insc. CNPJ: ' || coalesce(e.cgc, '') || repeat(' ', 13) || 'Insc. Est.: '
                 || coalesce(e.inscricao_estadual, '') AS cnpj_insc_empresa,
               n.nota_saida AS numero_fatura, n.valor_total AS valor_fatura,
               t.numero_titulo AS numero_duplicata, t.valor AS valor_duplicata,
               t.data_emissao, t.data_vencimento, t.desconto, t.data_desconto,
               c.razao_social AS sacado, concat_ws(', ', c.endereco, c.numero) AS endereco,
               ci.descricao AS cidade, c.uf, c.cep, c.inscricao_estadual,
               zorva.formata_cnpj(c.cgc) AS cnpj,
               '**' || zorva.extenso(t.valor) || '**' AS valor_extenso,
               n.sequencial_nota_saida, t.sequencial_titulo_receber, e.logotipo,
               'Reconheço (cemos) a exatidão desta DUPLICATA DE VENDA MERCANTIL, na importância acima que pagarei à '
                 || e.razao_social || '., ou à sua ordem na praça e vencimento acima indicados.' AS mensagem
          FROM zorva_fin.titulo_receber t
          JOIN zorva_fin.relacionamento_titulo_receber r ON r.sequencial_titulo_receber = t.sequencial_titulo_receber
          JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = t.id_especie_cobranca
          JOIN zorva_mat.nota_saida n ON n.sequencial_nota_saida = r.sequencial_nota_saida
          JOIN zorva_fin.cliente c ON c.codigo_cliente = n.codigo_cliente
          JOIN zorva_fis.empresa e ON e.codigo_empresa = t.codigo_empresa
          LEFT JOIN zorva_fin.cep cep ON cep.cep = c.cep
          LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
         WHERE n.sequencial_nota_saida IN (SELECT k.numero FROM zorva.clausula_in k WHERE k.chave = 8)
           AND n.codigo_empresa IN (SELECT p.codigo_empresa FROM zorva.empresas_permitidas p)
        UNION
        SELECT e.razao_social,
               concat_ws(', ', e.endereco, e.numero),
               e.bairro,
               e.cidade || '-' || e.uf || repeat(' ', 13) || 'Fone ' || coalesce(e.telefone, ''),
               'Insc. CNPJ: ' || coalesce(e.cgc, '') || repeat(' ', 13) || 'Insc. Est.: '
                 || coalesce(e.inscricao_estadual, ''),
               n.nota_saida, n.valor_total,
               t.numero_titulo, n.valor_total,
               t.data_emissao, t.data_vencimento, t.desconto, t.data_desconto,
               c.razao_social, concat_ws(', ', c.endereco, c.numero),
               ci.descricao, c.uf, c.cep, c.inscricao_estadual,
               zorva.formata_cnpj(c.cgc),
               '**' || zorva.extenso(n.valor_total) || '**',
               n.sequencial_nota_saida, t.sequencial_titulo_receber, e.logotipo,
               'Reconheço (cemos) a exatidão desta DUPLICATA DE VENDA MERCANTIL, na importância acima que pagarei à '
                 || e.razao_social || '., ou à sua ordem na praça e vencimento acima indicados.'
          FROM zorva_fin.titulo_receber t
          JOIN zorva_fin.relacionamento_titulo_receber r ON r.sequencial_titulo_receber = t.sequencial_titulo_receber
          JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = t.id_especie_cobranca
          JOIN zorva_mat.nota_saida n ON n.sequencial_pedido = r.sequencial_pedido
          JOIN zorva_fin.cliente c ON c.codigo_cliente = n.codigo_cliente
          JOIN zorva_fis.empresa e ON e.codigo_empresa = t.codigo_empresa
          LEFT JOIN zorva_fin.cep cep ON cep.cep = c.cep
          LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
         WHERE r.sequencial_nota_saida IS NULL
           AND n.sequencial_nota_saida IN (SELECT k.numero FROM zorva.clausula_in k WHERE k.chave = 8)
           AND n.codigo_empresa IN (SELECT p.codigo_empresa FROM zorva.empresas_permitidas p)) d
 ORDER BY d.sacado, d.numero_fatura, d.data_vencimento)SQL";

ZORVA_SQL_UNIT({"kDuplicata", kDuplicata});

// The part after the semicolon formats negative amounts, with the minus in front.
constexpr platform::TextConstant kFormatoValor = u"#,0.00;-#,0.00";
// In this display format mm is the month, whereas QDate::toString would read it as minutes.
constexpr platform::TextConstant kFormatoData = u"dd/mm/yyyy";

QFont Fonte(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// One copy of the bill, its top at y of the detail band.
void MontaVia(Band *b, const QString &via, double y, double largura)
{
    // Both copies sit in the same band, so each item name carries the copy's first character and a
    // running number shared by all item kinds: the logo is "ppDBImage11" in the first copy and
    // "ppDBImage21" in the second. The texts passed as via must therefore differ in their first
    // character.
    const QString sufixo = via.left(1);
    int n = 0;
    const auto nome = [&](const char *base) { return QLatin1String(base) + sufixo + QString::number(++n); };
    // Positions are in millimetres from the top of the copy, and y moves them to the copy's place
    // in the band. The height allows 0.5 mm per point, so 7 points give 3.5 mm, enough for one
    // line; an item that wraps has to set its own height afterwards.
    const auto rotulo = [&](const QString &texto, double x, double yy, double w, double pontos = 7,
                            bool negrito = false, Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop) {
        auto *l = b->add<Label>(nome("ppLabel"), texto);
        l->setGeometry(x, y + yy, w, pontos * 0.5);
        l->font = Fonte(pontos, negrito);
        l->alignment = a;
        return l;
    };
    // The name in f has to match a column alias of kDuplicata, written here in upper case.
    // Position and height work as in rotulo.
    const auto campo = [&](const char *f, double x, double yy, double w, const QString &formato = QString(),
                           double pontos = 8, bool negrito = false, Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop) {
        auto *d = b->add<DBText>(nome("ppDBText"), QLatin1String(f));
        d->setGeometry(x, y + yy, w, pontos * 0.5);
        d->font = Fonte(pontos, negrito);
        d->displayFormat = formato;
        d->alignment = a;
        return d;
    };
    const auto caixa = [&](double x, double yy, double w, double h) {
        auto *s = b->add<Shape>(nome("ppShape"), Shape::Rectangle);
        s->setGeometry(x, y + yy, w, h);
    };
    const auto linha = [&](double x, double yy, double w) {
        auto *s = b->add<Shape>(nome("ppLine"), Shape::HorizontalLine);
        s->setGeometry(x, y + yy, w, 0.3);
    };
    const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignTop;

    // The issuer.
    auto *logo = b->add<DBImage>(nome("ppDBImage"), QStringLiteral("LOGOTIPO"));
    // Set without the helpers, so y is used directly. The logo is scaled into 34 x 18 mm without
    // distortion, and the issuer's texts start at 38, clear of it.
    logo->setGeometry(0, y, 34, 18);
    logo->stretch = true;
    logo->keepAspect = true;
    campo("EMPRESA", 38, 0, 120, QString(), 11, true);
    campo("ENDERECO_EMPRESA", 38, 6, 120);
    campo("BAIRRO_EMPRESA", 38, 10, 120);
    campo("CIDADE_FONE_EMPRESA", 38, 14, 120);
    campo("CNPJ_INSC_EMPRESA", 38, 18, 120);
    rotulo(via, largura - 30, 0, 30, 10, true, direita);
    rotulo(QStringLiteral("DATA DE EMISSÃO:"), largura - 60, 14, 32, 7, true, direita);
    campo("DATA_EMISSAO", largura - 27, 14, 27, kFormatoData, 8, false, direita);

    // The bill's boxes.
    const double yb = 24;
    // Each section takes its top from the one before: boxes at 24, discount at 42, payer at 48,
    // amount in words at 80, acceptance at 94 and signatures at 112. Making a section taller means
    // raising the offset of the next one.
    caixa(0, yb, 62, 16);
    rotulo(QStringLiteral("F A T U R A"), 0, yb + 1, 62, 8, true, centro);
    rotulo(QStringLiteral("Valor R$"), 2, yb + 6, 28);
    rotulo(QStringLiteral("Número"), 34, yb + 6, 26);
    campo("VALOR_FATURA", 2, yb + 10, 30, kFormatoValor, 9, true, direita);
    campo("NUMERO_FATURA", 34, yb + 10, 26, QString(), 9, true);
    caixa(64, yb, 62, 16);
    rotulo(QStringLiteral("D U P L I C A T A"), 64, yb + 1, 62, 8, true, centro);
    rotulo(QStringLiteral("Valor R$"), 66, yb + 6, 28);
    rotulo(QStringLiteral("N° Ordem"), 98, yb + 6, 26);
    campo("VALOR_DUPLICATA", 66, yb + 10, 30, kFormatoValor, 9, true, direita);
    campo("NUMERO_DUPLICATA", 98, yb + 10, 26, QString(), 9, true);
    caixa(128, yb, 30, 16);
    rotulo(QStringLiteral("VENCIMENTO"), 128, yb + 1, 30, 8, true, centro);
    campo("DATA_VENCIMENTO", 128, yb + 10, 30, kFormatoData, 9, true, centro);
    // The last box takes what is left of the width: 197.3 - 160 = 37.3 mm. A wider box before it
    // makes this one narrower.
    caixa(160, yb, largura - 160, 16);
    auto *uso =
        rotulo(QStringLiteral("Para uso da Instituição Financeira"), 161, yb + 1, largura - 162, 6, false, centro);
    // The label is too long for its box at one line, so it wraps, and the 3 mm that 6 points would
    // give is doubled to hold two lines.
    uso->wordWrap = true;
    uso->height = 6;

    // The discount, blank when there is none.
    const double yd = yb + 18;
    // The four items of this line are kept in variables because the handler at the end of the
    // function blanks them together.
    auto *desconto = rotulo(QStringLiteral("Desconto de "), 0, yd, 18);
    auto *valorDesconto = campo("DESCONTO", 18, yd, 24, kFormatoValor);
    auto *ate = rotulo(QStringLiteral("até"), 44, yd, 8);
    auto *dataDesconto = campo("DATA_DESCONTO", 52, yd, 24, kFormatoData);
    (void)desconto;
    (void)ate;
    (void)valorDesconto;
    (void)dataDesconto;

    // The payer.
    const double ys = yd + 6;
    // Five rows 5 mm apart, from 2 to 22 below the top; the last one ends at 26, inside the box's
    // 30.
    caixa(0, ys, largura, 30);
    // The x of the left labels and their values, then of the right-hand pair. Values at xv2 have
    // 197.3 - 146 - 2 = 49.3 mm.
    const double xr = 2, xv = 30, xr2 = 120, xv2 = 146;
    rotulo(QStringLiteral("Nome Sacado:"), xr, ys + 2, 27, 7, true);
    campo("SACADO", xv, ys + 2, largura - xv - 2);
    rotulo(QStringLiteral("Endereço:"), xr, ys + 7, 27, 7, true);
    campo("ENDERECO", xv, ys + 7, largura - xv - 2);
    rotulo(QStringLiteral("Município:"), xr, ys + 12, 27, 7, true);
    campo("CIDADE", xv, ys + 12, 60);
    // Squeezed in between the two pairs: the city ends at 90, this label runs from 92 to 106 and
    // its value to 116, before the right-hand labels at 120.
    rotulo(QStringLiteral("Estado:"), 92, ys + 12, 14, 7, true);
    campo("UF", 106, ys + 12, 10);
    rotulo(QStringLiteral("Cep:"), xr2, ys + 12, 25, 7, true);
    campo("CEP", xv2, ys + 12, largura - xv2 - 2);
    rotulo(QStringLiteral("Praça Pagto.:"), xr, ys + 17, 27, 7, true);
    // The place of payment is the payer's own city, so the same column is printed twice.
    campo("CIDADE", xv, ys + 17, largura - xv - 2);
    rotulo(QStringLiteral("Insc. CNPJ N°:"), xr, ys + 22, 27, 7, true);
    // The query has already formatted this number, so it needs no display format.
    campo("CNPJ", xv, ys + 22, 80);
    rotulo(QStringLiteral("Inscr. Est. N°:"), xr2, ys + 22, 25, 7, true);
    campo("INSCRICAO_ESTADUAL", xv2, ys + 22, largura - xv2 - 2);

    // The amount in words.
    const double ye = ys + 32;
    caixa(0, ye, largura, 12);
    rotulo(QStringLiteral("VALOR POR"), 2, ye + 2, 22, 7, true);
    rotulo(QStringLiteral("EXTENSO"), 2, ye + 6, 22, 7, true);
    auto *extenso = campo("VALOR_EXTENSO", 26, ye + 1.5, largura - 28, QString(), 8, true);
    // Long amounts run to a second line. The 9 mm replace the 4 mm that campo gives for 8 points,
    // and from 1.5 they end at 10.5, within the box's 12.
    extenso->wordWrap = true;
    extenso->height = 9;

    // The acceptance.
    const double ym = ye + 14;
    // A memo because the sentence, with the issuer's name inside it, can fill more than one line.
    // It is added without a helper, so y has to be added by hand. It ends at 102, above the
    // signatures.
    auto *mensagem = b->add<DBMemo>(nome("ppDBMemo"), QStringLiteral("MENSAGEM"));
    mensagem->setGeometry(0, y + ym, largura, 8);
    mensagem->font = Fonte(8);
    mensagem->wordWrap = true;
    const double ya = ym + 18;
    rotulo(QStringLiteral("Em ______/_______/_______"), 0, ya, 50, 8);
    rotulo(QStringLiteral("Data do Aceite"), 0, ya + 5, 50, 7, false, centro);
    linha(56, ya + 3, 64);
    rotulo(QStringLiteral("Assinatura do Sacado"), 56, ya + 5, 64, 7, false, centro);
    linha(126, ya + 3, largura - 126);
    // The issuer's name stands on its signature line: it starts 2 mm above ya and is 3.5 mm high,
    // so it ends at 1.5, before the line at 3.
    campo("EMPRESA", 126, ya - 2, largura - 126, QString(), 7, false, centro);
    rotulo(QStringLiteral("Assinatura do emitente"), 126, ya + 5, largura - 126, 7, false, centro);

    // A zero or empty discount leaves the whole line blank.
    const auto semDesconto = [valorDesconto] {
        // Looked up at every call, because the query is not yet open when the form is built and
        // the value changes with each title.
        const auto *f = valorDesconto->field();
        // The order matters: a missing field or a null value is settled before asDecimal is
        // reached.
        return !f || f->isNull() || f->asDecimal().isZero();
    };
    // The casts give labels and fields one common type, which the braced list needs. Each handler
    // holds its own copy of semDesconto, since it runs during printing, long after this function
    // has returned.
    for (TextItem *item : {static_cast<TextItem *>(desconto), static_cast<TextItem *>(valorDesconto),
                           static_cast<TextItem *>(ate), static_cast<TextItem *>(dataDesconto)})
        item->onGetText = [semDesconto](QString &texto) {
            // Only the text for the current title is emptied; the item stays in place for the next
            // title, which may have a discount. A discount date without an amount is blanked as
            // well.
            if (semDesconto())
                texto.clear();
        };
}

} // namespace

// Builds the query and the report but reads nothing: the statement takes its invoices from key 8
// at the moment it is opened, so the key has to be filled before that. The form is the parent of
// the query, which is deleted with it.
void TF_eDocImpressaoBoleto::MontaDuplicata()
{
    Q_Duplicata = new platform::db::Query(this);
    Q_Duplicata->setObjectName(QStringLiteral("Q_Duplicata"));
    Q_Duplicata->setSql(kDuplicata);

    auto *r = new Report(this, QStringLiteral("ppRpDuplicata"));
    ppRpDuplicata = r;
    r->title = QStringLiteral("Duplicata");
    // A4 in millimetres, the unit of all the positions in MontaVia.
    r->page.paper = QSizeF(210, 297);
    r->page.orientation = Orientation::Portrait;
    r->page.setMargins(6.35);
    r->dataset = Q_Duplicata;
    r->printIfEmpty = false;
    // Has to follow the paper size and the margins: 210 - 2 x 6.35 = 197.3 mm wide, and in the
    // same way 284.3 mm high.
    const double largura = r->page.printableWidth();
    // A band as high as the printable page leaves no room for a second title, which is what gives
    // each title its own page.
    Band *detalhe = r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), r->page.printableHeight());
    MontaVia(detalhe, QStringLiteral("1ª Via"), 0, largura);
    auto *corte = detalhe->add<Shape>(QStringLiteral("ppLineCorte"), Shape::HorizontalLine);
    // A copy takes about 120.5 mm, so the first ends well above this line at 141, and the second,
    // from 144, ends near 264.5 of the 284.3 available. Anything added to MontaVia has to keep a
    // copy under 140.3 mm for the second to fit.
    corte->setGeometry(0, 141, largura, 0.2);
    MontaVia(detalhe, QStringLiteral("2ª Via"), 144, largura);
}
