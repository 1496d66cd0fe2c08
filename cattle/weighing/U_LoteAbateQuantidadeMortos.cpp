/*
 * Lets the clerk confirm a lot's dead-animal counts and stores them only if the closing service
 * accepts them. ConfirmaMortos opens the lot's row, puts it in edit, fills it with the caller's
 * figures and hands it to the base form's edit dialog. On saving, TabelaBeforePost submits the
 * counts to ConfereMortos and aborts the post on a refusal. The outcome travels back in
 * vConfirmado, which ConfirmaMortos returns once the dialog is over.
 */
#include "U_LoteAbateQuantidadeMortos.h"

#include "EncerramentoPesagem.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;
namespace encerramento = encerramento_pesagem;

namespace {

// Writes the two counts and nothing else; the total, the weights, the company and the weighed
// quantity live only in the dataset's row. The row is found by the OLD_ value of its key, the one
// it was read with.
constexpr platform::TextConstant kAlteraTabela = uR"SQL(UPDATE /*PRG# 3372*/ zorva_pec.lote_abate
   SET qtde_mortos_viagem = :QTDE_MORTOS_VIAGEM, qtde_mortos_sequestro = :QTDE_MORTOS_SEQUESTRO
 WHERE id_lote_abate = :OLD_ID_LOTE_ABATE)SQL";

constexpr platform::TextConstant kFormatoPeso = u"##,###,##0.00";

} // namespace

// The casts give the empty columns a numeric type, so that the dataset has real fields for the
// editors to bind to and for ConfirmaMortos to fill. The coalesce turns a count that was never
// stored into 0.
QString TF_LoteAbateQuantidadeMortos::SqlTabela()
{
    // Besides the two stored counts, the columns the caller fills for showing and for the checks.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3372*/ l.id_lote_abate,
       coalesce(l.qtde_mortos_viagem, 0) AS qtde_mortos_viagem,
       coalesce(l.qtde_mortos_sequestro, 0) AS qtde_mortos_sequestro,
       CAST(NULL AS numeric(10)) AS total_mortos,
       CAST(NULL AS numeric(12,3)) AS peso_mortos_viagem, CAST(NULL AS numeric(12,3)) AS peso_mortos_sequestro,
       CAST(NULL AS numeric(12,3)) AS peso_total_mortos,
       CAST(NULL AS numeric(4)) AS codigo_empresa, CAST(NULL AS numeric(10)) AS qtde_pesadas
  FROM zorva_pec.lote_abate l
 WHERE l.id_lote_abate = :ID_LOTE_ABATE)SQL");
}

ZORVA_SQL_UNIT({"SqlTabela", &TF_LoteAbateQuantidadeMortos::SqlTabela}, {"kAlteraTabela", kAlteraTabela});

TF_LoteAbateQuantidadeMortos::TF_LoteAbateQuantidadeMortos(QWidget *AOwner)
    : TF_DetailGrid5(AOwner, QStringLiteral("F_LoteAbateQuantidadeMortos"))
{
    setCaption(QStringLiteral("Quantidade Animais Mortos Lote"));
    Tabela = new Query(this);
    Tabela->setObjectName(QStringLiteral("Tabela"));
    Tabela->setSql(SqlTabela());
    // With cached updates a post changes the dataset's own copy, and the database is written
    // through Upd_Tabela. Only modifySql is given, as this dialog changes an existing lot and
    // neither inserts nor deletes one.
    Tabela->setCachedUpdates(true);
    Upd_Tabela = new platform::db::UpdateSQL(this);
    Upd_Tabela->setObjectName(QStringLiteral("Upd_Tabela"));
    Upd_Tabela->modifySql = QStringList{kAlteraTabela};
    Tabela->setUpdateObject(Upd_Tabela);
    DS_Tabela = new platform::db::DataSource(this);
    DS_Tabela->setObjectName(QStringLiteral("DS_Tabela"));
    DS_Tabela->setDataSet(Tabela);

    using namespace platform::ui::layout;
    // The texts are narrow literals with accents, hence the conversion from UTF-8.
    auto titulo = [](const char *nome, const char *texto, int largura) {
        return make<QLabel>(nome, text(QString::fromUtf8(texto)), fixedWidth(largura));
    };
    // Of the six figures only the quarantine count can be typed; the transit count, the totals and
    // the weights are read-only.
    Column{margins(14, 12, 14, 12),
           spacing(8),
           Row{titulo("Label_Vazio", "", 130), titulo("Label_Viagem", "Mortos Viagem", 120),
               titulo("Label_Sequestro", "Mortos Sequestro", 120), titulo("Label_Total", "Total Mortos", 120),
               stretch()},
           Row{titulo("Label_Quantidade", "Quantidade Animais", 130),
               make(DBEdit_MortosViagem, "DBEdit_MortosViagem", bind(DS_Tabela, "QTDE_MORTOS_VIAGEM"), readOnly(),
                    fixedWidth(120)),
               make(DBEdit_MortosSequestro, "DBEdit_MortosSequestro", bind(DS_Tabela, "QTDE_MORTOS_SEQUESTRO"),
                    fixedWidth(120)),
               make(DBEdit_TotalMortos, "DBEdit_TotalMortos", bind(DS_Tabela, "TOTAL_MORTOS"), readOnly(),
                    fixedWidth(120)),
               stretch()},
           Row{titulo("Label_Peso", "Peso", 130),
               make(DBEdit_PesoViagem, "DBEdit_PesoViagem", bind(DS_Tabela, "PESO_MORTOS_VIAGEM"), readOnly(),
                    fixedWidth(120)),
               make(DBEdit_PesoSequestro, "DBEdit_PesoSequestro", bind(DS_Tabela, "PESO_MORTOS_SEQUESTRO"), readOnly(),
                    fixedWidth(120)),
               make(DBEdit_PesoTotal, "DBEdit_PesoTotal", bind(DS_Tabela, "PESO_TOTAL_MORTOS"), readOnly(),
                    fixedWidth(120)),
               stretch()},
           stretch()}
        .attachTo(ClientArea);
    for (DBNumericEdit *e : {DBEdit_MortosViagem, DBEdit_MortosSequestro, DBEdit_TotalMortos}) {
        e->setDecimals(0);
        e->setDisplayFormat(QStringLiteral("0"));
    }
    for (DBNumericEdit *e : {DBEdit_PesoViagem, DBEdit_PesoSequestro, DBEdit_PesoTotal}) {
        e->setDecimals(2);
        e->setDisplayFormat(kFormatoPeso);
    }
    // Takes the total and the weights out of the Tab order, since nothing can be entered there.
    for (DBNumericEdit *e : {DBEdit_TotalMortos, DBEdit_PesoViagem, DBEdit_PesoSequestro, DBEdit_PesoTotal})
        e->setFocusPolicy(Qt::NoFocus);
    // There is exactly one row to edit, the lot's, so the base form's button for a new record has
    // no use.
    B_Novo->setVisible(false);
    FirstTabField = DBEdit_MortosSequestro;

    DBEdit_MortosViagem->onExit = [this](QObject *s) { ContagemExit(s); };
    DBEdit_MortosSequestro->onExit = [this](QObject *s) { ContagemExit(s); };
    Tabela->beforePost = [this](Dataset &d) { TabelaBeforePost(d); };
    defineTamanhoCliente(560, 130);
}

// Tabela and the editors are children that outlive this body. Clearing the hooks keeps a late post
// or loss of focus from calling into a form that is already partly destroyed.
TF_LoteAbateQuantidadeMortos::~TF_LoteAbateQuantidadeMortos()
{
    Tabela->beforePost = nullptr;
    DBEdit_MortosViagem->onExit = nullptr;
    DBEdit_MortosSequestro->onExit = nullptr;
}

void TF_LoteAbateQuantidadeMortos::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    // Each showing starts unconfirmed, so leaving without a save makes ConfirmaMortos return
    // false.
    vConfirmado = false;
    DBEdit_MortosSequestro->setFocus();
}

void TF_LoteAbateQuantidadeMortos::ContagemExit(QObject *)
{
    // In Browse state the fields cannot be written, and there is no pending edit whose total would
    // need refreshing.
    if (Tabela->state() == platform::db::DatasetState::Browse)
        return;
    // Recomputed from both counts whichever editor was left: 3 in transit and 2 in quarantine give
    // 5.
    Tabela->fieldByName(QStringLiteral("TOTAL_MORTOS"))
        .setValue(Tabela->fieldByName(QStringLiteral("QTDE_MORTOS_VIAGEM")).asLargeInt() +
                  Tabela->fieldByName(QStringLiteral("QTDE_MORTOS_SEQUESTRO")).asLargeInt());
}

QString TextoRecusaMortos(const encerramento::Recusa &r)
{
    using encerramento::Motivo;
    // There is no default branch, so a compiler that checks enum switches can point out a new
    // Motivo without a text. The empty return after the switch serves values outside the enum.
    switch (r.motivo) {
    case Motivo::JaEncerrado: return QStringLiteral("Atenção!\rEste Lote já foi encerrado.");
    case Motivo::SemTipificacaoMortos:
        return QStringLiteral("Atenção! Não existe Destino parametrizado para Animais Mortos em Viagem nos "
                              "Parametros de Compra Gado! Verifique!");
    case Motivo::SemTipificacaoSequestro:
        return QStringLiteral("Atenção! Não existe Destino parametrizado para Animais Mortos em Sequestro nos "
                              "Parametros de Compra Gado! Verifique!");
    case Motivo::SequestroNaoConfere:
        return QStringLiteral("\"Atenção! A quantidade de animais mortos em sequestro não confere com as pesagens "
                              "cadastradas para este Lote! Verifique!");
    case Motivo::ViagemNaoConfere:
        return QStringLiteral("\"Atenção! A quantidade de animais mortos em Viagem não confere com as pesagens "
                              "cadastradas para este Lote! Verifique!");
    case Motivo::PesadasAcimaDaRecebida:
        // The two arguments fill the markers in order: 52 weighed and 50 received read as
        // "Pesadas(52)" and "Recebida(50)".
        return QStringLiteral("\"Operação não permitida! Quantidade de animais Pesadas(%1) ultrapassou a quantidade "
                              "Recebida(%2)!")
            .arg(r.pesadas)
            .arg(r.recebidas);
    }
    return {};
}

void TF_LoteAbateQuantidadeMortos::TabelaBeforePost(Dataset &DataSet)
{
    vConfirmado = true;
    // Read under the lot's row lock, in the save's transaction: a second clerk's close or
    // reclassification of the lot waits for this save, and this one for theirs.
    const auto recusa =
        encerramento::ConfereMortos(Tabela->database(), DataSet.fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId(),
                                    DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt(),
                                    {DataSet.fieldByName(QStringLiteral("QTDE_MORTOS_VIAGEM")).asLargeInt(),
                                     DataSet.fieldByName(QStringLiteral("QTDE_MORTOS_SEQUESTRO")).asLargeInt()});
    // An empty result means that the counts were accepted; returning normally lets the post go on.
    if (!recusa)
        return;
    vConfirmado = false;
    if (recusa->motivo == encerramento::Motivo::JaEncerrado)
        ui::messageBox(TextoRecusaMortos(*recusa), QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    else
        ui::messageDlg(TextoRecusaMortos(*recusa), ui::MsgType::Warning, ui::mbOK);
    // A plain return would let the post continue, so the refusal has to leave by exception. It is
    // thrown after the message, when the clerk already knows the reason.
    throw platform::Abort();
}

bool ConfirmaMortos(QWidget *dono, const ContagemMortos &c)
{
    auto janela = platform::ui::make<TF_LoteAbateQuantidadeMortos>(dono);
    Query &t = *janela->Tabela;
    t.paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(c.idLoteAbate);
    t.open();
    // Without a row there is nothing to edit, so an unknown lot ends in an exception before any
    // window appears.
    if (t.isEmpty())
        throw platform::Exception(QStringLiteral("Lote de abate %1 não encontrado.").arg(c.idLoteAbate));
    // The row must be in edit before its fields are set. It is still in edit when the dialog
    // appears, which is what lets ContagemExit update the total.
    t.edit();
    auto campo = [&t](const char *n) -> platform::db::Field & { return t.fieldByName(QString::fromLatin1(n)); };
    // The caller's counts replace the stored ones that the query has just read.
    campo("QTDE_MORTOS_VIAGEM").setValue(c.viagem);
    campo("QTDE_MORTOS_SEQUESTRO").setValue(c.sequestro);
    campo("TOTAL_MORTOS").setValue(c.viagem + c.sequestro);
    campo("PESO_MORTOS_VIAGEM").setAsDecimal(c.pesoViagem);
    campo("PESO_MORTOS_SEQUESTRO").setAsDecimal(c.pesoSequestro);
    // Added as Decimal, so the total has no binary rounding: 210.35 and 198.40 give 408.75.
    campo("PESO_TOTAL_MORTOS").setAsDecimal(c.pesoViagem + c.pesoSequestro);
    campo("CODIGO_EMPRESA").setValue(c.codigoEmpresa);
    campo("QTDE_PESADAS").setValue(c.pesadas);
    janela->AlteraRegistro(t);
    // Read while the window still exists; `janela` releases it on return.
    return janela->vConfirmado;
}
