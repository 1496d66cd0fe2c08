/*
 * A dialog that takes a pair of codes, FROM and PARA, of one fiscal kind and saves it through the
 * category detail that opened it. The kind arrives as vNomeTela, is kept in vNomeTabela and
 * decides both the search list and the table a code is checked against. Leaving an edit, or
 * searching by button or F3, ends in ValidaSaida, which looks the code up, shows its description
 * and throws when the code is missing. Saving first copies both codes into the detail, then runs
 * the inherited save, so that order has to be kept.
 */
#include "U_AdicionaDEPARA.h"

#include "C_PesquisaGlobal5.h"
#include "U_Categoria_Nota_Entrada_Detalhe.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

using namespace platform::controls;
using platform::db::DataSource;
using platform::db::Query;
namespace ui = platform::ui;

TF_AdicionaDEPARA *F_AdicionaDEPARA = nullptr;

namespace {

// One mode: its code table, the key the description queries take, the column they return and
// the message of a code that is not there.
struct Modo {
    const char *nome;
    const char *tabela;
    // Serves as both the column in the WHERE clause and the parameter name, so ValidaSaida must
    // ask for the parameter with this same text.
    const char *chave;
    const char *coluna;
    const char *naoCadastrado;
};

// The order matters: the constructor assigns the queries by index, and ValidaSaida uses the
// position to pick the query and the way the code is converted. A new or moved mode needs changes
// in both places.
const Modo kModos[] = {
    {"CFOP", "zorva_mat.natureza_operacao", "CODIGO_NATUREZA_OPERACAO", "NOME", "Natureza de operação não cadastrada."},
    {"CST ICMS", "zorva_fis.situacao_tributaria", "CODIGO_SITUACAO_TRIBUTARIA", "DESCRICAO",
     "Código da situação tributárica ICMS não cadastrado."},
    {"CST IPI", "zorva_fis.situacao_tributaria_ipi", "CODIGO_SITUACAO_IPI", "DESCRICAO",
     "Código da situação tributária IPI não cadastrado."},
    {"CST PIS/COFINS", "zorva_fis.situacao_tributaria_pis_cofins", "CODIGO_SITUACAO_PIS_COFINS", "DESCRICAO",
     "Código da situação tributária PIS/Cofins não cadastrado."},
};

// The mode by name; any other name checks as the last one.
const Modo &modo(const QString &nome)
{
    // Hands out a reference into kModos itself, not a copy, because ValidaSaida subtracts the
    // array's start from its address to get the index.
    for (const Modo &m : kModos)
        if (nome == QLatin1String(m.nome))
            return m;
    return kModos[3];
}

QString sqlDescricao(const Modo &m)
{
    // For CFOP this gives SELECT nome FROM zorva_mat.natureza_operacao WHERE
    // CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO; the third argument fills both places
    // marked %3.
    return QStringLiteral("SELECT %1\n  FROM %2\n WHERE %3 = :%3")
        .arg(QString::fromLatin1(m.coluna).toLower(), QString::fromLatin1(m.tabela), QString::fromLatin1(m.chave));
}

// The text as a number, or the standard conversion error.
double comoNumero(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok)
        throw platform::Exception(QStringLiteral("'%1' não é um número válido").arg(texto));
    return v;
}

} // namespace

// The name must match exactly. An unlisted one gives an empty statement here, whereas modo() falls
// back to the last mode.
QString TF_AdicionaDEPARA::SqlPesquisa(const QString &nome)
{
    if (nome == QLatin1String("CFOP"))
        return QStringLiteral("SELECT codigo_natureza_operacao \"Código\", nome \"Descrição\"\n"
                              "  FROM zorva_mat.natureza_operacao");
    if (nome == QLatin1String("CST ICMS"))
        return QStringLiteral("SELECT codigo_situacao_tributaria \"Código\", descricao \"Descrição\"\n"
                              "  FROM zorva_fis.situacao_tributaria");
    if (nome == QLatin1String("CST IPI"))
        return QStringLiteral("SELECT codigo_situacao_ipi \"Código\", descricao \"Descrição\"\n"
                              "  FROM zorva_fis.situacao_tributaria_ipi");
    if (nome == QLatin1String("CST PIS/COFINS"))
        return QStringLiteral("SELECT codigo_situacao_pis_cofins \"Código\", descricao \"Descrição\"\n"
                              "  FROM zorva_fis.situacao_tributaria_pis_cofins");
    return {};
}

TF_AdicionaDEPARA::TF_AdicionaDEPARA(QWidget *AOwner, const QString &vNomeTela,
                                     TF_Categoria_Nota_Entrada_Detalhe *detalhe)
    : TF_DetailGrid5(AOwner, QStringLiteral("F_AdicionaDEPARA")), m_detalhe(detalhe)
{
    setCaption(QStringLiteral("Adiciona DE PARA "));
    // Without a mode there is nothing to search or check, so construction stops here, before
    // F_AdicionaDEPARA is touched.
    if (vNomeTela.isEmpty())
        throw platform::Exception(QStringLiteral("vNomeTela deve ser informado"));
    setCaption(QStringLiteral("Adicionar DE PARA ") + vNomeTela);
    vNomeTabela = vNomeTela;

    // Each mode gets one query per side, because the FROM and PARA descriptions are on screen
    // together and each label reads from its own query. Only the SQL is set here; ValidaSaida
    // supplies the parameter and opens the query.
    auto consulta = [this](Query *&q, const char *nome, const Modo &m) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sqlDescricao(m));
    };
    consulta(Q_NatOperacao, "Q_NatOperacao", kModos[0]);
    consulta(Q_NatOperacaoPara, "Q_NatOperacaoPara", kModos[0]);
    consulta(q_SitTributariaICMS, "q_SitTributariaICMS", kModos[1]);
    consulta(Q_SitTributariaICMSPara, "Q_SitTributariaICMSPara", kModos[1]);
    consulta(Q_SitTributariaIPI, "Q_SitTributariaIPI", kModos[2]);
    consulta(Q_SitTributariaIPIPara, "Q_SitTributariaIPIPara", kModos[2]);
    consulta(Q_SitTributariaPISCofins, "Q_SitTributariaPISCofins", kModos[3]);
    consulta(Q_SitTributariaPISCofinsPara, "Q_SitTributariaPISCofinsPara", kModos[3]);

    using namespace platform::ui::layout;
    auto rotulo = [](const char *nome, const char *texto) { return construcao_detalhe::Rotulo(nome, texto, 40); };
    auto descricao = [](DBText *&t, const char *nome) { return construcao_detalhe::Nome(t, nome, nullptr, nullptr); };
    Column{margins(6, 6, 6, 6),
           Row{rotulo("Label_DE", "DE"), make(edt_CodigoDE, "edt_CodigoDE", fixedWidth(80)),
               make(b_pesquisaCodigoDE, "b_pesquisaCodigoDE", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24)),
               descricao(txt_DescricaoDE, "txt_DescricaoDE")},
           Row{rotulo("Label_PARA", "PARA"), make(edt_CodigoPara, "edt_CodigoPara", fixedWidth(80)),
               make(b_PesquisaCodigoPARA, "b_PesquisaCodigoPARA", glyph(QStyle::SP_FileDialogContentsView),
                    fixedWidth(24)),
               descricao(txt_DescricaoPARA, "txt_DescricaoPARA")},
           stretch()}
        .attachTo(ClientArea);
    defineTamanhoCliente(520, 110);

    b_pesquisaCodigoDE->onClick = [this](QObject *s) { b_pesquisaCodigoDEClick(s); };
    b_PesquisaCodigoPARA->onClick = [this](QObject *s) { b_PesquisaCodigoPARAClick(s); };
    edt_CodigoDE->onExit = [this](QObject *s) { edt_CodigoDEExit(s); };
    edt_CodigoPara->onExit = [this](QObject *s) { edt_CodigoParaExit(s); };
    for (SpeedButton *b : {b_pesquisaCodigoDE, b_PesquisaCodigoPARA}) {
        DBEdit *edit = b == b_pesquisaCodigoDE ? edt_CodigoDE : edt_CodigoPara;
        // The button is captured by value because the loop variable is gone by the time a key is
        // pressed.
        AoPressionarTecla(edit, [b](int &key) {
            if (key != Qt::Key_F3)
                return;
            key = 0;
            b->performClick();
        });
    }
    F_AdicionaDEPARA = this;
}

TF_AdicionaDEPARA::~TF_AdicionaDEPARA()
{
    // Cleared only while it still points to this dialog, so destroying an older one does not wipe
    // the pointer to a newer one.
    if (F_AdicionaDEPARA == this)
        F_AdicionaDEPARA = nullptr;
}

// Puts the code found into the edit and then checks it just as leaving the field would, which also
// loads the description. With an empty edit, a cancelled search therefore ends in the Abort that
// ValidaSaida throws.
void TF_AdicionaDEPARA::Pesquisa(DBEdit *edit)
{
    if (!vNomeTabela.isEmpty()) {
        const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisa(vNomeTabela), 1, 2, 2, pgWordSearch);
        if (!v.isNull()) {
            FocaControle(edit);
            edit->setText(platform::db::variantToText(v));
        }
    }
    // a cancelled search checks the text as it stands
    ValidaSaida(edit);
}

void TF_AdicionaDEPARA::b_pesquisaCodigoDEClick(QObject *)
{
    Pesquisa(edt_CodigoDE);
}

void TF_AdicionaDEPARA::b_PesquisaCodigoPARAClick(QObject *)
{
    Pesquisa(edt_CodigoPara);
}

// Returns normally only when the code exists in the mode's table. An empty edit throws Abort
// without a message from here; an unknown code shows the mode's message first.
void TF_AdicionaDEPARA::ValidaSaida(DBEdit *edit)
{
    const bool de = edit == edt_CodigoDE;
    const QString texto = edit->text().trimmed();
    if (texto.isEmpty())
        throw platform::Abort();
    const Modo &m = modo(vNomeTabela);
    // The distance from the start of the array is the mode's index: "CST IPI" gives 2, which
    // selects Q_SitTributariaIPI for FROM and Q_SitTributariaIPIPara for PARA.
    const int i = int(&m - kModos);
    Query *const consultas[2][4] = {
        {Q_NatOperacao, q_SitTributariaICMS, Q_SitTributariaIPI, Q_SitTributariaPISCofins},
        {Q_NatOperacaoPara, Q_SitTributariaICMSPara, Q_SitTributariaIPIPara, Q_SitTributariaPISCofinsPara}};
    Query *q = consultas[de ? 0 : 1][i];
    DBText *descricao = de ? txt_DescricaoDE : txt_DescricaoPARA;

    q->close();
    platform::db::Param &p = q->paramByName(QString::fromLatin1(m.chave));
    if (i == 0) {
        p.setDataType(platform::db::FieldType::Float);
        // Text that is no number, such as "abc", leaves through the conversion error here and
        // never reaches the "não cadastrada" message.
        p.setValue(comoNumero(edit->text()));
    } else if (i == 3) {
        // the code is a number: a text that is none is no code of the table
        bool ok = false;
        const double n = texto.toDouble(&ok);
        p.setDataType(platform::db::FieldType::Float);
        // A null parameter makes the SQL comparison match no row, so "abc" ends in the same
        // not-registered message as an unknown number.
        p.setValue(ok ? QVariant(n) : QVariant());
    } else {
        // Passed as text, so leading zeros survive: "00" is looked up as "00", not as 0.
        p.setValue(texto);
    }
    // The label gets its data source on the first check, and later checks reuse it.
    DataSource *fonte = descricao->dataSource();
    if (!fonte)
        fonte = new DataSource(this);
    fonte->setDataSet(q);
    descricao->bind(fonte, QString::fromLatin1(m.coluna));
    // The query stays open after a successful check, since the label takes the description from
    // its current row.
    q->open();
    if (q->isEmpty()) {
        ui::messageBox(QString::fromUtf8(m.naoCadastrado), QStringLiteral(".:: Informação ::."),
                       ui::MB_ICONINFORMATION);
        throw platform::Abort();
    }
}

void TF_AdicionaDEPARA::edt_CodigoDEExit(QObject *)
{
    ValidaSaida(edt_CodigoDE);
}

void TF_AdicionaDEPARA::edt_CodigoParaExit(QObject *)
{
    ValidaSaida(edt_CodigoPara);
}

// The detail receives trimmed copies, matching the trimmed text that most modes look up. Without a
// detail, nothing is handed over.
void TF_AdicionaDEPARA::EntregaCodigos()
{
    if (!m_detalhe)
        return;
    m_detalhe->vCodigo_De = edt_CodigoDE->text().trimmed();
    m_detalhe->vCodigo_Para = edt_CodigoPara->text().trimmed();
}

void TF_AdicionaDEPARA::B_GravaClick(QObject *Sender)
{
    // Must come before the inherited save, so that the detail already holds the current pair when
    // that runs.
    EntregaCodigos();
    TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_AdicionaDEPARA::B_NovoClick(QObject *)
{
    // The field being typed counts before its pair is saved; the emptied FROM edit that then
    // has the focus is not checked, or the save would stop at it.
    ExecutaOnExit();
    // Has to precede the clearing below, or the detail would receive two empty codes.
    EntregaCodigos();
    edt_CodigoDE->clear();
    edt_CodigoPara->clear();
    FocaControle(edt_CodigoDE);
    // Closes the queries of all modes and both sides, so no description of the previous pair stays
    // behind the emptied edits.
    for (Query *q : {Q_NatOperacao, Q_NatOperacaoPara, q_SitTributariaICMS, Q_SitTributariaICMSPara, Q_SitTributariaIPI,
                     Q_SitTributariaIPIPara, Q_SitTributariaPISCofins, Q_SitTributariaPISCofinsPara})
        q->close();
    // The edits are already empty, so the pair to save is the one handed to the detail above, not
    // what the fields now show.
    Grava();
    Novo();
    if (OnShow)
        OnShow(B_Novo);
}

void TF_AdicionaDEPARA::FormClose(QObject *, ui::CloseAction &Action)
{
    // The grid of the category shows what was saved; a pair left unsaved goes with the reread.
    if (MainTable) {
        MainTable->close();
        MainTable->open();
    }
    // The category detail frees the dialog once its showing has ended.
    Action = ui::CloseAction::Hide;
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlPesquisa CFOP", [] { return TF_AdicionaDEPARA::SqlPesquisa(QStringLiteral("CFOP")); }},
               {"sqlDescricao CFOP", [] { return sqlDescricao(kModos[0]); }},
               {"SqlPesquisa CST ICMS", [] { return TF_AdicionaDEPARA::SqlPesquisa(QStringLiteral("CST ICMS")); }},
               {"sqlDescricao CST ICMS", [] { return sqlDescricao(kModos[1]); }},
               {"SqlPesquisa CST IPI", [] { return TF_AdicionaDEPARA::SqlPesquisa(QStringLiteral("CST IPI")); }},
               {"sqlDescricao CST IPI", [] { return sqlDescricao(kModos[2]); }},
               {"SqlPesquisa CST PIS/COFINS",
                [] { return TF_AdicionaDEPARA::SqlPesquisa(QStringLiteral("CST PIS/COFINS")); }},
               {"sqlDescricao CST PIS/COFINS", [] { return sqlDescricao(kModos[3]); }});
