/*
 * Lists, in a read-only grid, the payable titles tied to one entry invoice. The constructor
 * prepares the query, its data source and the columns without reading anything. The caller then
 * sets pb_Sequencial_Nota_Entrada and shows the window, and FormShow passes that key to the query
 * and opens it. The key must therefore be in place before the window is shown.
 */
#include "U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "controls/DBGrid.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

using namespace platform::controls;
using platform::db::Query;
using namespace platform::ui::layout;

TF_Titulo_Pagar_Vencimentos_Notas_Entrada *F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;

namespace {

// The invoice's titles: those that point to it and are in none of its due-date rows, and those
// its due-date rows name. One invoice key for both branches.
constexpr platform::TextConstant kVencimentos = uR"SQL(SELECT /*PRG #4045*/ x.*
  FROM (SELECT CASE t.origem WHEN 'M' THEN 'Notas de Entradas' WHEN 'T' THEN 'Contatos'
                             WHEN 'A' THEN 'Adiantamentos' WHEN 'D' THEN 'Outras Despesas'
                             WHEN 'P' THEN 'Previsões' WHEN 'C' THEN 'Acadêmico' WHEN 'O' THEN 'Conversão'
                             WHEN 'L' THEN 'Folha de Pagamento' END AS origem,
               t.sequencial_titulo_pagar, e.codigo_especie, e.descricao, t.numero_titulo, t.data_emissao,
               t.data_vencimento, t.valor,
               zorva_fin.pkg_titulo_pagar__valor_aberto(t.sequencial_titulo_pagar, CAST(current_date AS timestamp))
                 AS valor_aberto,
               zorva_fin.pkg_titulo_pagar__valor_pago(t.sequencial_titulo_pagar) AS valor_liquidado
          FROM zorva_fin.titulo_pagar t
          LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
         WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
           AND NOT EXISTS (SELECT 1 FROM zorva_mat.vencimentos_nota v
                            WHERE v.sequencial_titulo_pagar = t.sequencial_titulo_pagar)
        UNION
        SELECT CASE t.origem WHEN 'M' THEN 'Notas de Entradas' WHEN 'T' THEN 'Contatos'
                             WHEN 'A' THEN 'Adiantamentos' WHEN 'D' THEN 'Outras Despesas'
                             WHEN 'P' THEN 'Previsões' WHEN 'C' THEN 'Acadêmico' WHEN 'O' THEN 'Conversão'
                             WHEN 'L' THEN 'Folha de Pagamento' END,
               t.sequencial_titulo_pagar, e.codigo_especie, e.descricao, t.numero_titulo, t.data_emissao,
               t.data_vencimento, t.valor,
               zorva_fin.pkg_titulo_pagar__valor_aberto(t.sequencial_titulo_pagar, CAST(current_date AS timestamp)),
               zorva_fin.pkg_titulo_pagar__valor_pago(t.sequencial_titulo_pagar)
          FROM zorva_mat.vencimentos_nota v
          JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = v.sequencial_titulo_pagar
          LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
         WHERE v.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA) x
 ORDER BY x.data_emissao, x.data_vencimento)SQL";

ZORVA_SQL_UNIT({"kVencimentos", kVencimentos});

} // namespace

QString TF_Titulo_Pagar_Vencimentos_Notas_Entrada::SqlVencimentos()
{
    return kVencimentos;
}

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_Titulo_Pagar_Vencimentos_Notas_Entrada"))
{
    setCaption(QStringLiteral("Vencimentos da Nota de Entrada"));
    Q_VencimentosNotaEntrada = new Query(this);
    Q_VencimentosNotaEntrada->setObjectName(QStringLiteral("Q_VencimentosNotaEntrada"));
    // A title named by a due-date row is listed under that row's invoice, even if its own
    // sequencial_nota_entrada says otherwise: a title pointing to invoice 7 but named in a
    // due-date row of invoice 8 appears under 8 alone. UNION also merges equal rows, so a title
    // named twice by the same invoice shows once. An origem outside the listed letters comes out
    // null, and the open value is computed as of the current date.
    Q_VencimentosNotaEntrada->setSql(kVencimentos);
    // The formats are set after each opening, when the fields are there to be found; a name that
    // findField does not find is passed over. The pattern groups thousands and keeps two decimals,
    // so 1234.5 shows both of them.
    Q_VencimentosNotaEntrada->afterOpen = [](platform::db::Dataset &d) {
        for (const char *c : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"})
            if (platform::db::Field *f = d.findField(QString::fromLatin1(c)))
                f->setDisplayFormat(QStringLiteral(",0.00"));
    };
    DS_VencimentosNotaEntrada = new platform::db::DataSource(this);
    DS_VencimentosNotaEntrada->setObjectName(QStringLiteral("DS_VencimentosNotaEntrada"));
    DS_VencimentosNotaEntrada->setDataSet(Q_VencimentosNotaEntrada);
    Column{margins(6, 6, 6, 6), grow(make(DBGrid1, "DBGrid1", dataSource(DS_VencimentosNotaEntrada), readOnly()))}
        .attachTo(ClientArea);
    struct Coluna {
        const char *campo;
        const char16_t *titulo;
        int largura;
    };
    // The names must match the column aliases of the first SELECT, which name the result of the
    // whole union. The type's descricao is selected too but gets no column.
    for (const Coluna &c : {Coluna{"ORIGEM", u"Origem", 130}, Coluna{"SEQUENCIAL_TITULO_PAGAR", u"Chave", 70},
                            Coluna{"CODIGO_ESPECIE", u"Espécie", 60}, Coluna{"NUMERO_TITULO", u"Número Título", 120},
                            Coluna{"DATA_EMISSAO", u"Emissão", 85}, Coluna{"DATA_VENCIMENTO", u"Vencimento", 85},
                            Coluna{"VALOR", u"Valor", 100}, Coluna{"VALOR_ABERTO", u"Aberto", 100},
                            Coluna{"VALOR_LIQUIDADO", u"Liquidado", 100}})
        DBGrid1->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
    defineTamanhoCliente(900, 320);
}

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::~TF_Titulo_Pagar_Vencimentos_Notas_Entrada()
{
    // Clears the global pointer only when it refers to this instance, so a window created later is
    // not lost from it.
    if (F_Titulo_Pagar_Vencimentos_Notas_Entrada == this)
        F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Closed first so that showing the window again with another key runs the query anew instead
    // of keeping the old rows.
    Q_VencimentosNotaEntrada->close();
    // The parameter occurs in both branches of the union under one name, so this single assignment
    // serves both.
    Q_VencimentosNotaEntrada->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .setValue(pb_Sequencial_Nota_Entrada);
    Q_VencimentosNotaEntrada->open();
}
