// The entry-invoice detail's items: the typed and the species item lists with their update
// statements and formats, a new item's defaults (the default ICMS situation among them), the
// checks before an item is saved, the category locked while the invoice has items, and the
// commands that add, change or delete an item through its dialog. The item's save, the invoice's
// taxes generated again, the totals and the header that holds them are one transaction, made on
// the invoice read under its row lock.
#include "ConsultaComValores.h"
#include "ItemNotaEntradaComum.h"
#include "ItensNotaEntrada.h"
#include "U_EdicaoRegistro.h"
#include "U_NotaEntrada.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_NotaEntradaDetalheItem.h"
#include "U_NotaEntradaDetalheItemGado.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

#include <QTabWidget>
#include <array>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
namespace in = itens_nota_entrada;

namespace {

// The parameters carry the names of the Q_ItemNota fields, so a column added to the table needs
// its field, its place in this list and its place in kAlteraItemNota. The two COFINS columns for
// base and situation are filled by Q_ItemNotaBeforePost, not typed.
constexpr platform::TextConstant kInsereItemNota = uR"SQL(INSERT INTO zorva_pec.item_descricao_nota
  (id_item_descricao_nota, sequencial_nota_entrada, descricao, codigo_unidade_medida, peso, quantidade, valor_unitario,
   valor_total_item, valor_total, aliquota_icms, reducao_icms, codigo_situacao_tributaria, aliquota_ipi, valor_ipi,
   situacao_tributaria_ipi, id_classificacao_fiscal, codigo_base_credito_piscofins, codigo_tipo_credito_piscofins,
   situacao_tributaria_pis, situacao_tributaria_cofins, base_calculo_pis, base_calculo_cofins, aliquota_percentual_pis,
   aliquota_percentual_cofins, valor_pis_nfe, valor_cofins_nfe, cred_presumido_piscofins)
VALUES
  (:ID_ITEM_DESCRICAO_NOTA, :SEQUENCIAL_NOTA_ENTRADA, :DESCRICAO, :CODIGO_UNIDADE_MEDIDA, :PESO, :QUANTIDADE,
   :VALOR_UNITARIO, :VALOR_TOTAL_ITEM, :VALOR_TOTAL, :ALIQUOTA_ICMS, :REDUCAO_ICMS, :CODIGO_SITUACAO_TRIBUTARIA,
   :ALIQUOTA_IPI, :VALOR_IPI, :SITUACAO_TRIBUTARIA_IPI, :ID_CLASSIFICACAO_FISCAL, :CODIGO_BASE_CREDITO_PISCOFINS,
   :CODIGO_TIPO_CREDITO_PISCOFINS, :SITUACAO_TRIBUTARIA_PIS, :SITUACAO_TRIBUTARIA_COFINS, :BASE_CALCULO_PIS,
   :BASE_CALCULO_COFINS, :ALIQUOTA_PERCENTUAL_PIS, :ALIQUOTA_PERCENTUAL_COFINS, :VALOR_PIS_NFE, :VALOR_COFINS_NFE,
   :CRED_PRESUMIDO_PISCOFINS))SQL";
// Neither the key nor sequencial_nota_entrada is in the SET list, so changing an item cannot move
// it to another invoice. The row is found by the OLD_ key.
constexpr platform::TextConstant kAlteraItemNota = uR"SQL(UPDATE zorva_pec.item_descricao_nota
   SET descricao = :DESCRICAO, codigo_unidade_medida = :CODIGO_UNIDADE_MEDIDA, peso = :PESO,
       quantidade = :QUANTIDADE, valor_unitario = :VALOR_UNITARIO, valor_total_item = :VALOR_TOTAL_ITEM,
       valor_total = :VALOR_TOTAL, aliquota_icms = :ALIQUOTA_ICMS, reducao_icms = :REDUCAO_ICMS,
       codigo_situacao_tributaria = :CODIGO_SITUACAO_TRIBUTARIA, aliquota_ipi = :ALIQUOTA_IPI, valor_ipi = :VALOR_IPI,
       situacao_tributaria_ipi = :SITUACAO_TRIBUTARIA_IPI, id_classificacao_fiscal = :ID_CLASSIFICACAO_FISCAL,
       codigo_base_credito_piscofins = :CODIGO_BASE_CREDITO_PISCOFINS,
       codigo_tipo_credito_piscofins = :CODIGO_TIPO_CREDITO_PISCOFINS,
       situacao_tributaria_pis = :SITUACAO_TRIBUTARIA_PIS, situacao_tributaria_cofins = :SITUACAO_TRIBUTARIA_COFINS,
       base_calculo_pis = :BASE_CALCULO_PIS, base_calculo_cofins = :BASE_CALCULO_COFINS,
       aliquota_percentual_pis = :ALIQUOTA_PERCENTUAL_PIS, aliquota_percentual_cofins = :ALIQUOTA_PERCENTUAL_COFINS,
       valor_pis_nfe = :VALOR_PIS_NFE, valor_cofins_nfe = :VALOR_COFINS_NFE,
       cred_presumido_piscofins = :CRED_PRESUMIDO_PISCOFINS
 WHERE id_item_descricao_nota = :OLD_ID_ITEM_DESCRICAO_NOTA)SQL";
constexpr platform::TextConstant kExcluiItemNota =
    uR"SQL(DELETE FROM zorva_pec.item_descricao_nota WHERE id_item_descricao_nota = :OLD_ID_ITEM_DESCRICAO_NOTA)SQL";
// The species table names its tax columns differently from the typed one (aliquota_ipi_nfe and
// valor_ipi_nfe, reducao_base_icms) and has a single total, so the two statements cannot share a
// parameter list.
constexpr platform::TextConstant kInsereItemEspecie = uR"SQL(INSERT INTO zorva_pec.item_especie_nota
  (id_item_especie_nota, sequencial_nota_entrada, id_especie_gado, quantidade, valor_unitario, valor_total,
   codigo_unidade_medida, aliquota_icms, base_calculo_icms, reducao_base_icms, codigo_situacao_tributaria,
   situacao_tributaria_ipi, base_calculo_ipi, aliquota_ipi_nfe, valor_ipi_nfe, situacao_tributaria_pis,
   base_calculo_pis, aliquota_percentual_pis, valor_pis_nfe, situacao_tributaria_cofins, base_calculo_cofins,
   aliquota_percentual_cofins, valor_cofins_nfe, codigo_tipo_credito_piscofins, codigo_base_credito_piscofins,
   cred_presumido_piscofins)
VALUES
  (:ID_ITEM_ESPECIE_NOTA, :SEQUENCIAL_NOTA_ENTRADA, :ID_ESPECIE_GADO, :QUANTIDADE, :VALOR_UNITARIO, :VALOR_TOTAL,
   :CODIGO_UNIDADE_MEDIDA, :ALIQUOTA_ICMS, :BASE_CALCULO_ICMS, :REDUCAO_BASE_ICMS, :CODIGO_SITUACAO_TRIBUTARIA,
   :SITUACAO_TRIBUTARIA_IPI, :BASE_CALCULO_IPI, :ALIQUOTA_IPI_NFE, :VALOR_IPI_NFE, :SITUACAO_TRIBUTARIA_PIS,
   :BASE_CALCULO_PIS, :ALIQUOTA_PERCENTUAL_PIS, :VALOR_PIS_NFE, :SITUACAO_TRIBUTARIA_COFINS, :BASE_CALCULO_COFINS,
   :ALIQUOTA_PERCENTUAL_COFINS, :VALOR_COFINS_NFE, :CODIGO_TIPO_CREDITO_PISCOFINS, :CODIGO_BASE_CREDITO_PISCOFINS,
   :CRED_PRESUMIDO_PISCOFINS))SQL";
// As with the typed items, the key and the invoice number stay out of the SET list;
// id_especie_gado is in it, so an item may change species.
constexpr platform::TextConstant kAlteraItemEspecie = uR"SQL(UPDATE zorva_pec.item_especie_nota
   SET id_especie_gado = :ID_ESPECIE_GADO, quantidade = :QUANTIDADE, valor_unitario = :VALOR_UNITARIO,
       valor_total = :VALOR_TOTAL, codigo_unidade_medida = :CODIGO_UNIDADE_MEDIDA, aliquota_icms = :ALIQUOTA_ICMS,
       base_calculo_icms = :BASE_CALCULO_ICMS, reducao_base_icms = :REDUCAO_BASE_ICMS,
       codigo_situacao_tributaria = :CODIGO_SITUACAO_TRIBUTARIA, situacao_tributaria_ipi = :SITUACAO_TRIBUTARIA_IPI,
       base_calculo_ipi = :BASE_CALCULO_IPI, aliquota_ipi_nfe = :ALIQUOTA_IPI_NFE, valor_ipi_nfe = :VALOR_IPI_NFE,
       situacao_tributaria_pis = :SITUACAO_TRIBUTARIA_PIS, base_calculo_pis = :BASE_CALCULO_PIS,
       aliquota_percentual_pis = :ALIQUOTA_PERCENTUAL_PIS, valor_pis_nfe = :VALOR_PIS_NFE,
       situacao_tributaria_cofins = :SITUACAO_TRIBUTARIA_COFINS, base_calculo_cofins = :BASE_CALCULO_COFINS,
       aliquota_percentual_cofins = :ALIQUOTA_PERCENTUAL_COFINS, valor_cofins_nfe = :VALOR_COFINS_NFE,
       codigo_tipo_credito_piscofins = :CODIGO_TIPO_CREDITO_PISCOFINS,
       codigo_base_credito_piscofins = :CODIGO_BASE_CREDITO_PISCOFINS,
       cred_presumido_piscofins = :CRED_PRESUMIDO_PISCOFINS
 WHERE id_item_especie_nota = :OLD_ID_ITEM_ESPECIE_NOTA)SQL";
constexpr platform::TextConstant kExcluiItemEspecie =
    uR"SQL(DELETE FROM zorva_pec.item_especie_nota WHERE id_item_especie_nota = :OLD_ID_ITEM_ESPECIE_NOTA)SQL";

// Registers the six statements under their constant names; a new statement in this file needs an
// entry too.
ZORVA_SQL_UNIT({"kInsereItemNota", kInsereItemNota}, {"kAlteraItemNota", kAlteraItemNota},
               {"kExcluiItemNota", kExcluiItemNota}, {"kInsereItemEspecie", kInsereItemEspecie},
               {"kAlteraItemEspecie", kAlteraItemEspecie}, {"kExcluiItemEspecie", kExcluiItemEspecie});

// Local to this file, so the class cannot name it in its declaration: ComandoItem takes the value
// as an int and casts it back.
enum class Acao { Novo, Altera, Exclui };

// The dialog of one command, released however the command ends.
template <class T>
struct Dialogo {
    // The dialog is made with the detail form as its owner argument, while the unique_ptr decides
    // when it is destroyed, at the end of the command or when an exception leaves it.
    explicit Dialogo(TF_NotaEntradaDetalhe *dono) : d(ui::make<T>(dono)) {}
    std::unique_ptr<T> d;
    T *operator->() const { return d.get(); }
};

// A field that the query does not return is skipped, so a list may name columns that are absent
// without failing the open.
void formata(Query &q, std::initializer_list<const char *> campos, const QString &formato)
{
    for (const char *c : campos)
        if (Field *f = q.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(formato);
}

} // namespace

// Wires both item lists once: update statements, display formats, dataset events, then grids and
// menus. The queries, grids, buttons and tab menus must already exist, since all are dereferenced
// here.
void TF_NotaEntradaDetalhe::LigaItens()
{
    // Gives a query its three write statements and turns on cached updates, so that its changes
    // are written through these statements. The update object is a child of the form, which frees
    // it.
    auto atualizacao = [this](Query *q, const char *nome, const QString &insere, const QString &altera,
                              const QString &exclui) {
        auto *u = new platform::db::UpdateSQL(this);
        u->setObjectName(QString::fromLatin1(nome));
        u->insertSql = {insere};
        u->modifySql = {altera};
        u->deleteSql = {exclui};
        q->setCachedUpdates(true);
        q->setUpdateObject(u);
        return u;
    };
    Upd_ItemNota = atualizacao(Q_ItemNota, "Upd_ItemNota", kInsereItemNota, kAlteraItemNota, kExcluiItemNota);
    Upd_ItemEspecieNota = atualizacao(Q_ItemEspecieNota, "Upd_ItemEspecieNota", kInsereItemEspecie, kAlteraItemEspecie,
                                      kExcluiItemEspecie);

    const QString dinheiro = QStringLiteral("###,###,##0.00");
    // The format is captured by copy because the handler runs on each later open, long after this
    // function has returned. The cast to Query holds since the handler is attached to a Query.
    Q_ItemNota->afterOpen = [dinheiro](Dataset &d) {
        auto &q = static_cast<Query &>(d);
        formata(q,
                {"VALOR_UNITARIO", "Valor Total", "VALOR_TOTAL_ITEM", "ALIQUOTA_ICMS", "ALIQUOTA_IPI", "VALOR_IPI",
                 "BASE_CALCULO_PIS", "BASE_CALCULO_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE"},
                dinheiro);
        // Rates show four decimals where amounts show two: 1.65 appears as 1.6500.
        formata(q, {"ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS"}, QStringLiteral("###,###,##0.0000"));
        formata(q, {"PESO"}, QStringLiteral("###,###,##0.000"));
    };
    Q_ItemEspecieNota->afterOpen = [dinheiro](Dataset &d) {
        auto &q = static_cast<Query &>(d);
        formata(q,
                {"VALOR_UNITARIO", "VALOR_TOTAL", "TOTAL DOS PRODUTOS", "ALIQUOTA_ICMS", "ALIQUOTA_IPI_NFE",
                 "VALOR_IPI_NFE", "BASE_CALCULO_PIS", "BASE_CALCULO_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE"},
                dinheiro);
        formata(q, {"ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS"}, QStringLiteral("###,###,##0.0000"));
    };
    // The flag tells NovoItem which of the two tables it is filling, as their key and default
    // fields differ.
    Q_ItemNota->afterInsert = [this](Dataset &) { NovoItem(*Q_ItemNota, false); };
    Q_ItemEspecieNota->afterInsert = [this](Dataset &) { NovoItem(*Q_ItemEspecieNota, true); };
    Q_ItemNota->beforePost = [this](Dataset &) { Q_ItemNotaBeforePost(); };
    Q_ItemEspecieNota->beforePost = [this](Dataset &) { Q_ItemEspecieNotaBeforePost(); };
    // For typed items the PIS/COFINS rules are checked after the post, when the COFINS base and
    // situation have been copied; species items run the same check at the end of their before-post
    // handler.
    Q_ItemNota->afterPost = [this](Dataset &) {
        HabilitarCategoria();
        ValidaPisCofinsItem(*Q_ItemNota);
    };
    // The category lock depends on whether any item exists, so it is worked out again after every
    // post and delete in either list.
    Q_ItemEspecieNota->afterPost = [this](Dataset &) { HabilitarCategoria(); };
    Q_ItemNota->afterDelete = [this](Dataset &) { HabilitarCategoria(); };
    Q_ItemEspecieNota->afterDelete = [this](Dataset &) { HabilitarCategoria(); };

    for (DBGrid *g : {DBGrid_Itens, DBGrid_ItensEspecie, DBGrid_Tributacao, DBGrid_OutraTributacao})
        g->onTitleClick = [this](DBGridColumn *c) { CliqueTitulo(c); };
    // A double click passes the change button as the sender, so acaoDe reads it as a change.
    DBGrid_Itens->onDblClick = [this](QObject *) { ItemDigitadoClick(B_AlteraItem); };
    DBGrid_ItensEspecie->onDblClick = [this](QObject *) { ItemEspecieClick(SpeedButton9); };
    // Tab 0 holds the typed items and tab 4 the species items. Each menu must have at least three
    // entries, in the order add, change, delete, because entry i is paired with button i of the
    // arrays below.
    const QList<MenuItem *> itens = MenusDasAbas[0]->items(), especies = MenusDasAbas[4]->items();
    for (int i = 0; i < 3; ++i) {
        SpeedButton *digitado = std::array{B_AdicionaItem, B_AlteraItem, B_ExcluiItem}[i];
        SpeedButton *especie = std::array{SpeedButton6, SpeedButton9, SpeedButton23}[i];
        // The button is captured by value; it stands in as the sender, so a menu entry and its
        // button run the same command.
        itens[i]->onClick = [this, digitado](QObject *) { ItemDigitadoClick(digitado); };
        especies[i]->onClick = [this, especie](QObject *) { ItemEspecieClick(especie); };
    }
}

// Locks the category edit and its lookup button while either list holds a row. A closed list
// counts as empty, so with both closed the category is open to change.
void TF_NotaEntradaDetalhe::HabilitarCategoria()
{
    const bool temItens = (Q_ItemNota->active() && !Q_ItemNota->isEmpty()) ||
                          (Q_ItemEspecieNota->active() && !Q_ItemEspecieNota->isEmpty());
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit2, SpeedButton1})
        w->setEnabled(!temItens);
    // Enabling alone does not set this colour, so the background is changed by hand: grey when
    // locked, white when free.
    QPalette p = DBEdit2->palette();
    p.setColor(QPalette::Base, temItens ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white));
    DBEdit2->setPalette(p);
}

// Gathers the item's PIS/COFINS fields and refuses the item when in::ValidaPisCofins reports
// something. It takes any dataset with these field names, which lets both lists share it.
void TF_NotaEntradaDetalhe::ValidaPisCofinsItem(Dataset &Itens)
{
    // Reads raw values rather than numbers, so an empty field reaches the check as null and can be
    // told from a typed 0.
    auto v = [&Itens](const char *c) { return Itens.fieldByName(QString::fromLatin1(c)).value(); };
    // The values are matched to the members by position, so their order must stay that of
    // in::PisCofins. Situation and base come from the PIS fields alone.
    const in::PisCofins item{v("CODIGO_BASE_CREDITO_PISCOFINS"), v("CODIGO_TIPO_CREDITO_PISCOFINS"),
                             v("SITUACAO_TRIBUTARIA_PIS"),       v("BASE_CALCULO_PIS"),
                             v("ALIQUOTA_PERCENTUAL_PIS"),       v("VALOR_PIS_NFE"),
                             v("ALIQUOTA_PERCENTUAL_COFINS"),    v("VALOR_COFINS_NFE"),
                             v("CRED_PRESUMIDO_PISCOFINS")};
    if (const auto falta = in::ValidaPisCofins(MainTable->database(), item))
        ui::refuse(in::Mensagem(*falta), ui::MsgType::Error);
}

// Fills a freshly inserted item: a key from the sequence of its table, zeros, the invoice it
// belongs to and a default ICMS situation. It runs from afterInsert, so the record is in insert
// state and the fields can be set.
void TF_NotaEntradaDetalhe::NovoItem(Query &Itens, bool Especie)
{
    auto campo = [&Itens](const char *c) -> Field & { return Itens.fieldByName(QString::fromLatin1(c)); };
    if (Especie) {
        // The key is drawn when the insert begins, not at the save, so the record already has its
        // identity while the dialog is open.
        campo("ID_ITEM_ESPECIE_NOTA").setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ITEM_ESPECIE_NOTA")));
        // Quantities, prices and rates start at 0 instead of null, which gives the user and the
        // later checks a number to work with.
        for (const char *c : {"QUANTIDADE", "VALOR_UNITARIO", "VALOR_TOTAL", "ALIQUOTA_ICMS"})
            campo(c).setValue(0);
    } else {
        campo("ID_ITEM_DESCRICAO_NOTA").setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ITEM_DESCRICAO_NOTA")));
        for (const char *c :
             {"PESO", "VALOR_UNITARIO", "QUANTIDADE", "ALIQUOTA_ICMS", "REDUCAO_ICMS", "ALIQUOTA_IPI", "VALOR_IPI"})
            campo(c).setValue(0);
        // The unit code is text, so its default is the string "0". A species item gets no default
        // here: its unit is read from the species before the post.
        campo("CODIGO_UNIDADE_MEDIDA").setValue(QStringLiteral("0"));
    }
    campo("SEQUENCIAL_NOTA_ENTRADA").setValue(Valor("SEQUENCIAL_NOTA_ENTRADA"));
    // The default depends on the company, the rural property and the state (UF) of the invoice. An
    // empty company or property converts to 0.
    const in::Origem origem{Valor("CODIGO_EMPRESA").toLongLong(), Valor("ID_PROPRIEDADE_RURAL").toLongLong(),
                            Valor("UF").toString()};
    const auto situacao = in::SituacaoIcmsPadrao(MainTable->database(), origem);
    // With no default found, code and description are both set to null, so the pair never
    // disagrees.
    campo("CODIGO_SITUACAO_TRIBUTARIA").setValue(situacao ? QVariant(situacao->codigo) : QVariant());
    campo("DESCRICAO_SITUACAO_TRIBUTARIA").setValue(situacao ? QVariant(situacao->descricao) : QVariant());
}

// Completes and checks a typed item before it is posted. The order matters: derived fields are
// copied first, then the dialog's IPI check runs, then the classification code is turned into its
// id, and the tax check comes last, on the final values.
void TF_NotaEntradaDetalhe::Q_ItemNotaBeforePost()
{
    auto campo = [this](const char *c) -> Field & { return Q_ItemNota->fieldByName(QString::fromLatin1(c)); };
    // 1.
    campo("VALOR_TOTAL_ITEM").setValue(campo("Valor Total").value());
    // Both stored totals take the value of the "Valor Total" field: with 1500.00 there,
    // VALOR_TOTAL_ITEM and VALOR_TOTAL each become 1500.00.
    campo("VALOR_TOTAL").setValue(campo("Valor Total").value());
    // DESCRICAO_ITEM is in neither the insert nor the update statement; the copy keeps the open
    // list in step with DESCRICAO.
    campo("DESCRICAO_ITEM").setValue(campo("DESCRICAO").value());
    // The PIS/COFINS page has one edit for the base and one for the situation, bound to the PIS
    // fields. These copies keep the COFINS columns equal to them.
    campo("BASE_CALCULO_COFINS").setValue(campo("BASE_CALCULO_PIS").value());
    campo("SITUACAO_TRIBUTARIA_COFINS").setValue(campo("SITUACAO_TRIBUTARIA_PIS").value());
    // 2. the dialog's IPI check
    if (F_NotaEntradaDetalheItem)
        F_NotaEntradaDetalheItem->DBEdit10Exit(nullptr);
    // 3.
    campo("ID_CLASSIFICACAO_FISCAL")
        .setValue(in::IdClassificacaoFiscal(MainTable->database(), campo("CODIGO_CLASSIFICACAO_FISCAL").asString()));
    // 4. and 5.
    const in::Tributos t{campo("CODIGO_SITUACAO_TRIBUTARIA").asString(),
                         item_nota_entrada::Numero(campo("ALIQUOTA_ICMS")),
                         campo("SITUACAO_TRIBUTARIA_PIS").asString(),
                         item_nota_entrada::Numero(campo("ALIQUOTA_PERCENTUAL_PIS")),
                         item_nota_entrada::Numero(campo("ALIQUOTA_PERCENTUAL_COFINS")),
                         item_nota_entrada::Numero(campo("VALOR_PIS_NFE")),
                         item_nota_entrada::Numero(campo("VALOR_COFINS_NFE"))};
    // Numero turns a null rate or amount into 0, so an empty field and a typed 0 are judged alike
    // here, unlike in ValidaPisCofinsItem.
    if (const auto recusa = in::VerificaTributos(MainTable->database(), t))
        ui::refuse(in::Mensagem(*recusa), ui::MsgType::Error);
}

// Completes a species item from its species record, then checks it. An item whose species is
// missing, or has no unit of measure, is refused.
void TF_NotaEntradaDetalhe::Q_ItemEspecieNotaBeforePost()
{
    auto campo = [this](const char *c) -> Field & { return Q_ItemEspecieNota->fieldByName(QString::fromLatin1(c)); };
    // With no species chosen, the database is not asked and the result is empty, the same as for a
    // species not found.
    const auto especie = campo("ID_ESPECIE_GADO").isNull()
                             ? std::nullopt
                             : in::LeEspecie(MainTable->database(), campo("ID_ESPECIE_GADO").asLargeInt());
    // Any unit from an earlier choice is replaced, with null if the species offers none, so the
    // item cannot keep the unit of another species.
    campo("CODIGO_UNIDADE_MEDIDA")
        .setValue(especie && !especie->unidade.isEmpty() ? QVariant(especie->unidade) : QVariant());
    campo("SITUACAO_TRIBUTARIA_COFINS").setValue(campo("SITUACAO_TRIBUTARIA_PIS").value());
    // The message names the species by its own description when it was read, otherwise by the
    // item's DESCRICAO field.
    if (!especie || especie->unidade.isEmpty())
        ui::refuse(in::MensagemEspecieSemUnidade(especie ? especie->descricao : campo("DESCRICAO").asString()),
                   ui::MsgType::Error);
    ValidaPisCofinsItem(*Q_ItemEspecieNota);
}

// Follow-up shared by add, change and delete of both kinds of item. It is called from the dialog's
// OnCommit, and its steps depend on the lock being taken first.
void TF_NotaEntradaDetalhe::AposGravarItem(bool Especie)
{
    // Inside the dialog's transaction: the invoice, read under its lock, still takes items; its
    // taxes follow them, and so do the totals of its header.
    platform::db::Database &db = MainTable->database();
    // TravaNota goes ahead of everything else, so that taxes and totals are worked out while no
    // other session can change the invoice row.
    if (const auto recusa = in::TravaNota(db, Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong()))
        ui::refuse(in::Mensagem(*recusa), ui::MsgType::Error);
    // The argument tells which list the taxes are generated from: 1 for species items, 0 for typed
    // ones.
    GerarTributacao(Especie ? 1 : 0);
    CalculaValores();
    // The header is written just when the invoice record is in edit or insert state at this point;
    // otherwise there is nothing pending to store.
    if (EmEdicaoOuInsercao())
        UPD_Grava(db);
}

namespace {

// A sender that is neither of the two buttons means delete. A new caller must therefore pass one
// of the known buttons, or it would start a deletion.
Acao acaoDe(QObject *Sender, QObject *novo, QObject *altera)
{
    return Sender == novo ? Acao::Novo : (Sender == altera ? Acao::Altera : Acao::Exclui);
}

} // namespace

// Runs one item command through the dialog type D and returns whether it was committed. The
// callers reopen the lists on true and leave them as they are on false.
template <class D>
bool TF_NotaEntradaDetalhe::ComandoItem(Query &Itens, int Acao_, bool Especie)
{
    const auto acao = static_cast<Acao>(Acao_);
    // Change and delete need a current row; adding works on an empty list.
    if (acao != Acao::Novo && (!Itens.active() || Itens.isEmpty()))
        return false;
    // Declared before the dialog, so it outlives the callback that holds it by reference.
    bool gravou = false;
    Dialogo<D> dialogo(this);
    // The bool that tells a delete from a save is ignored, because taxes and totals must be redone
    // in both cases. The flag is set last, so a refusal thrown by the follow-up leaves it false.
    dialogo->OnCommit = [this, &gravou, Especie](bool) {
        AposGravarItem(Especie);
        gravou = true;
    };
    switch (acao) {
    case Acao::Novo: dialogo->NovoRegistro(Itens); break;
    case Acao::Altera: dialogo->AlteraRegistro(Itens); break;
    case Acao::Exclui: dialogo->ExcluiRegistro(Itens, true, 0); break;
    }
    return gravou;
}

// Entry point for the typed items' buttons, menu entries and grid double click. The invoice is
// saved first, so that the item has a stored invoice to belong to.
void TF_NotaEntradaDetalhe::ItemDigitadoClick(QObject *Sender)
{
    GravaEContinua();
    // Tested after the save, so it sees the button's state at that moment. The add button stands
    // for all three commands: when it is disabled, change and delete stop as well.
    if (!B_AdicionaItem->isEnabled())
        return;
    const Acao acao = acaoDe(Sender, B_AdicionaItem, B_AlteraItem);
    if (ComandoItem<TF_NotaEntradaDetalheItem>(*Q_ItemNota, int(acao), false))
        ReabreItens();
}

// Same path as for typed items, except that the command goes on when either the add or the change
// button is enabled.
void TF_NotaEntradaDetalhe::ItemEspecieClick(QObject *Sender)
{
    GravaEContinua();
    if (!SpeedButton6->isEnabled() && !SpeedButton9->isEnabled())
        return;
    const Acao acao = acaoDe(Sender, SpeedButton6, SpeedButton9);
    if (ComandoItem<TF_NotaEntradaDetalheItemEspecie>(*Q_ItemEspecieNota, int(acao), true))
        ReabreItens();
}

// Reloads both item lists and the other taxes, whichever list was changed, since a stored item
// also causes the taxes to be generated again. It runs after the dialog has finished.
void TF_NotaEntradaDetalhe::ReabreItens()
{
    // What was stored, with the columns the lists derive.
    const QVariant seq = Valor("SEQUENCIAL_NOTA_ENTRADA");
    ReabreComValores(Q_ItemNota, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
    ReabreComValores(Q_ItemEspecieNota, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
    // This list also takes the country code as a parameter, besides the invoice number.
    ReabreComValores(Q_Outra_Tributacao, {{"SEQUENCIAL_NOTA_ENTRADA", seq}, {"CODIGO_PAIS", CodigoPais}});
    // Comes last, because it looks at the rows of the two lists just reopened.
    HabilitarCategoria();
}
