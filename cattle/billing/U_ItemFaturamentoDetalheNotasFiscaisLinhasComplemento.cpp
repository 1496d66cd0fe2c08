/*
 * Edits one species line of an invoice, on the current row of MainTable, with Nota giving the
 * invoice row and the settlement. Showing the dialog attaches the row, reads whether the invoice's
 * category is a complement, and sets the keys and starting quantity from that. Leaving the species
 * field looks up its description, and leaving quantity or unit value recomputes the total. Saving
 * and closing both run the pending exit work and the quantity check before handing over to the
 * base class.
 */
#include "U_ItemFaturamentoDetalheNotasFiscaisLinhasComplemento.h"

#include "C_PesquisaGlobal5.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_ItemFaturamentoDetalheNotasFiscais.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

using platform::Currency;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

constexpr platform::TextConstant kCategoriaComplemento = uR"SQL(SELECT /*PRG# 3331*/ nota_complemento
  FROM zorva_mat.categoria_nota_entrada
 WHERE sequencial_categoria_entrada = :CODIGO)SQL";

} // namespace

// Offers the species priced for the lots of this settlement, flagged 0, plus the one set in the
// company's parameters, flagged 1. UNION drops only rows equal in every column, so a species found
// in both halves is listed twice, once with each flag.
QString TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::qPesquisaEspecie()
{
    return QStringLiteral(
        "SELECT /*PRG# 3331*/ e.id_especie_gado AS \"Código\", e.descricao AS \"Descrição\",\n"
        "       0 AS \"Incentivo Precoce\"\n"
        "  FROM zorva_pec.especie_gado e\n"
        " WHERE e.id_especie_gado IN (SELECT p.id_especie_gado_nota\n"
        "                               FROM zorva_pec.acerto_lote al\n"
        "                               JOIN zorva_pec.lote_abate_preco p ON p.id_lote_abate = al.id_lote_abate\n"
        "                              WHERE al.id_acerto = :ID_ACERTO)\n"
        "UNION\n"
        "SELECT e.id_especie_gado, e.descricao, 1\n"
        "  FROM zorva_pec.especie_gado e\n"
        "  JOIN zorva_pec.parametros p ON p.id_especie_gado_novilho = e.id_especie_gado\n"
        " WHERE p.codigo_empresa = :CODIGO_EMPRESA");
}

// Wraps the search list instead of reading the species table, so a typed code gets a description
// only if the search would offer it too. It needs the list's two parameters as well as CODIGO, and
// it relies on the quoted column alias of the list.
QString TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::SqlDescricaoEspecie()
{
    return QStringLiteral("SELECT x.* FROM (") + qPesquisaEspecie() +
           QStringLiteral(") x WHERE x.\"Código\" = :CODIGO");
}

ZORVA_SQL_UNIT({"kCategoriaComplemento", kCategoriaComplemento},
               {"SqlDescricaoEspecie", &TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::SqlDescricaoEspecie},
               {"qPesquisaEspecie", &TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::qPesquisaEspecie});

TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento(
    QWidget *AOwner)
    : TF_DetailGrid5(AOwner, QStringLiteral("F_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento"))
{
    setCaption(QStringLiteral("Detalhes do Acerto - Notas Fiscais - Espécie Complementadas"));
    // No dataset is attached here; the controls bind by field name and FormShow supplies the
    // table.
    DS_Especie = new platform::db::DataSource(this);
    DS_Especie->setObjectName(QStringLiteral("DS_Especie"));
    using namespace platform::ui::layout;
    auto rotulo = [](const char *t) { return make<QLabel>(QString(), text(QString::fromUtf8(t))); };
    Column{margins(12, 10, 12, 10), spacing(6),
           Cells{noMargins(),
                 spacing(6),
                 columnStretch(3, 1),
                 rotulo("Espécie"),
                 make(DBEditEspecie, "DBEditEspecie", bind(DS_Especie, "ID_ESPECIE_GADO"), fixedWidth(80)),
                 make(b_especie, "b_especie", glyph(QStyle::SP_FileDialogContentsView),
                      tooltip(QStringLiteral("Pesquisa Espécie"))),
                 make(DBTextEspecie, "DBTextEspecie", bind(DS_Especie, "DESCRICAO"), bold(), minWidth(220)),
                 br(),
                 rotulo("Quantidade"),
                 make(DBEditQuantidade, "DBEditQuantidade", bind(DS_Especie, "QUANTIDADE"), fixedWidth(80)),
                 empty(),
                 empty(),
                 br(),
                 make(lblValorUnitario, "lblValorUnitario", text(QStringLiteral("Valor Unitário"))),
                 make(DBEditValorUnitario, "DBEditValorUnitario", bind(DS_Especie, "VALOR_UNITARIO"), fixedWidth(110)),
                 empty(),
                 empty(),
                 br(),
                 rotulo("Valor Total"),
                 make(DBEditValorTotal, "DBEditValorTotal", bind(DS_Especie, "VALOR_TOTAL"), fixedWidth(110)),
                 empty(),
                 empty()},
           stretch()}
        .attachTo(ClientArea);
    FirstTabField = DBEditEspecie;
    defineTamanhoCliente(460, 180);
    b_especie->onClick = [this](QObject *s) { b_especieClick(s); };
    // Enter opens the search just as F3 does, even when a code is already typed.
    AoPressionarTecla(DBEditEspecie, [this](int &key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3)
            b_especieClick(b_especie);
    });
    DBEditEspecie->onExit = [this](QObject *s) { DBEditEspecieExit(s); };
    DBEditQuantidade->onExit = [this](QObject *s) { CalculaValorTotalEspecie(s); };
    DBEditValorUnitario->onExit = [this](QObject *s) { CalculaValorTotalEspecie(s); };
}

// The exit handlers capture this object, while the controls, being child widgets, are destroyed
// only later by the base classes. Clearing the handlers keeps a late loss of focus from calling
// into a half-destroyed dialog. A control given an onExit in the constructor belongs in this list.
TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::~TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento()
{
    for (platform::controls::DataControl *c :
         std::initializer_list<platform::controls::DataControl *>{DBEditEspecie, DBEditQuantidade, DBEditValorUnitario})
        c->onExit = nullptr;
}

platform::db::Field &TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::campo(const char *nome) const
{
    return MainTable->fieldByName(QString::fromLatin1(nome));
}

void TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::FormShow(QObject *Sender)
{
    DS_Especie->setDataSet(MainTable);
    TF_DetailGrid5::FormShow(Sender);
    // An invoice without a category counts as not a complement, and the query is then skipped.
    // Only the value 1 in nota_complemento makes it one.
    const platform::db::Field &categoria = Nota->MainTable->fieldByName(QStringLiteral("CATEGORIA_NOTA_PROPRIA"));
    categoriaComplemento =
        !categoria.isNull() &&
        platform::db::selectValue(BaseDados(), kCategoriaComplemento, {{"CODIGO", categoria.value()}}).toInt() == 1;
    const bool nova = MainTable->state() == DatasetState::Insert;
    if (nova) {
        // A new line gets its own key and the keys of its settlement and invoice here. ID_ACERTO
        // must be set before the species search or lookup, since both bind it from this row.
        campo("ID_ACERTO_ESPECIE_COMPLEMENTO")
            .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO_ESPECIE_COMPLEMENTO")));
        campo("ID_ACERTO").setValue(Nota->MainTable->fieldByName(QStringLiteral("ID_ACERTO")).value());
        campo("ID_ACERTO_NOTA_FISCAL")
            .setValue(Nota->MainTable->fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).value());
    }
    // For a complement only the total matters, so quantity and unit value are set to 0 on existing
    // lines too, and the total becomes editable. The zeros must be in place before the
    // calculation, which then leaves the typed total alone.
    if (categoriaComplemento) {
        campo("QUANTIDADE").setValue(0);
        campo("VALOR_UNITARIO").setValue(0);
        DBEditValorTotal->setReadOnly(false);
        CalculaValorTotalEspecie(nullptr);
    } else {
        // Only a new line starts at 1; an existing line keeps its stored quantity.
        if (nova)
            campo("QUANTIDADE").setValue(1);
        DBEditQuantidade->setReadOnly(false);
        DBEditValorTotal->setReadOnly(true);
    }
}

void TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::b_especieClick(QObject *)
{
    const QVariant empresa = Nota->Acerto ? QVariant(Nota->Acerto->codigoEmpresa) : QVariant(0);
    const QVariant acerto = campo("ID_ACERTO").value();
    const QVariant v = F_PesquisaGlobal5->Open(qPesquisaEspecie(), 1, 2, 1, pgWordSearch, {}, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ACERTO")).setValue(acerto);
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    });
    // A null result leaves the line as it was.
    if (v.isNull())
        return;
    // The row must be in edit state before the code and then the description are written to it.
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("ID_ESPECIE_GADO").setValue(v);
    // Setting the field from code does not leave the control, so the exit handler is called
    // directly to fill the description.
    DBEditEspecieExit(DBEditEspecie);
}

// An empty or zero code clears the description without a query. A code outside the list leaves the
// description null and the code as typed.
void TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::DBEditEspecieExit(QObject *)
{
    if (campo("ID_ESPECIE_GADO").isNull() || campo("ID_ESPECIE_GADO").asFloat() == 0) {
        campo("DESCRICAO").clear();
        return;
    }
    Query q(nullptr, BaseDados());
    q.setSql(SqlDescricaoEspecie());
    q.paramByName(QStringLiteral("ID_ACERTO")).setValue(campo("ID_ACERTO").value());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(Nota->Acerto ? Nota->Acerto->codigoEmpresa : 0.0);
    q.paramByName(QStringLiteral("CODIGO")).setValue(campo("ID_ESPECIE_GADO").value());
    q.open();
    campo("DESCRICAO").setValue(q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("Descrição")).value());
}

// Derives the total from quantity and unit value: 3 at 150.00 gives 450.00. With quantity 0 or
// null the unit value is taken as the whole amount, so 150.00 gives 150.00, and its label changes
// to "Valor". A row in browse state is not touched.
void TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::CalculaValorTotalEspecie(QObject *)
{
    if (MainTable->state() == DatasetState::Browse)
        return;
    const qint64 quantidade = campo("QUANTIDADE").isNull() ? 0 : qint64(campo("QUANTIDADE").asLargeInt());
    const Currency unitario = campo("VALOR_UNITARIO").asCurrency();
    if (quantidade != 0) {
        campo("VALOR_TOTAL").setAsCurrency(unitario * Currency(quantidade));
        lblValorUnitario->setText(QStringLiteral("Valor Unitário"));
    } else {
        // In a complement the user types the total, and the unit value of 0 would overwrite it.
        if (!categoriaComplemento)
            campo("VALOR_TOTAL").setAsCurrency(unitario);
        lblValorUnitario->setText(QStringLiteral("Valor"));
    }
}

// A quantity above zero is required unless the category is a complement or the invoice is of kind
// C. A kind P invoice with an ordinary category and quantity 0 therefore gets the message and
// false; the callers decide what to stop.
bool TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::ValidaQuantidadeEspecie()
{
    if (categoriaComplemento || Nota->tipoNota() == QLatin1String("C") ||
        (!campo("QUANTIDADE").isNull() && campo("QUANTIDADE").asLargeInt() > 0))
        return true;
    ui::messageBox(QStringLiteral("Atenção! É necessário informar a quantidade, a Categoria Informada não é de Nota de "
                                  "Complemento"),
                   QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

void TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::B_GravaClick(QObject *Sender)
{
    // The order matters: pending exit work first, then the total, then the check, and the base
    // save last, so that the row is stored with the recomputed total.
    ExecutaOnExit();
    CalculaValorTotalEspecie(nullptr);
    // The exception also stops the code that called the save, which could take a plain return for
    // success.
    if (!ValidaQuantidadeEspecie())
        throw platform::Abort();
    TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento::FormCloseQuery(QObject *Sender, bool &CanClose)
{
    // Only a row still being inserted or edited is checked; without an open table the base class
    // decides alone. A failed check keeps the dialog open and returns before the base class can
    // act on the row.
    if (MainTable && MainTable->active() &&
        (MainTable->state() == DatasetState::Insert || MainTable->state() == DatasetState::Edit)) {
        ExecutaOnExit();
        if (!ValidaQuantidadeEspecie()) {
            CanClose = false;
            return;
        }
    }
    TF_DetailGrid5::FormCloseQuery(Sender, CanClose);
}
