#include "C_OrdemCompraPesquisa.h"

#include "C_PesquisaGlobal5.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

namespace {
// The unit's statements.
constexpr platform::TextConstant kTipoEntidade = uR"SQL(SELECT /*3320*/
       (SELECT t.id_tipo_entidade FROM zorva_ven.tipo_entidade t
         WHERE t.codigo_tipo_entidade = :CODIGO_TIPO_ASSESSOR) AS "Assessor",
       (SELECT t.id_tipo_entidade FROM zorva_ven.tipo_entidade t
         WHERE t.codigo_tipo_entidade = :CODIGO_TIPO_PECUARISTA) AS "Pecuarista")SQL";
constexpr platform::TextConstant kEntidade = u"SELECT /*3320*/ id_entidade, codigo_entidade, nome\n"
                                             u"  FROM zorva_ven.entidade\n"
                                             u" WHERE codigo_entidade = :CODIGO_ENTIDADE";
constexpr platform::TextConstant kEspecieGado = uR"SQL(SELECT /*3320*/ 0 AS id_especie_gado, '<Todas>' AS descricao
UNION ALL
SELECT id_especie_gado, descricao FROM zorva_pec.especie_gado
 ORDER BY 1)SQL";
constexpr platform::TextConstant kRelacao = u"SELECT /*3320*/ count(*) AS quantidade\n"
                                            u"  FROM zorva_ven.relacionamento_entidade\n"
                                            u" WHERE id_entidade = :ID_ENTIDADE\n"
                                            u"   AND id_tipo_entidade = :ID_TIPO_ENTIDADE";
constexpr platform::TextConstant kPesquisaEntidade =
    uR"SQL(SELECT DISTINCT e.codigo_entidade AS "Entidade", e.nome AS "Nome", e.cpf_cnpj AS "CPF_CNPJ"
  FROM zorva_ven.entidade e
  JOIN zorva_ven.relacionamento_entidade r ON r.id_entidade = e.id_entidade
 WHERE r.id_tipo_entidade = :ID_TIPO_ENTIDADE)SQL";
} // namespace

using namespace platform::controls;
using platform::db::Query;

TCF_OrdemCompraPesquisa::TCF_OrdemCompraPesquisa(QWidget *AOwner, const QString &name) : TF_Pesquisa5(AOwner, name)
{
    setCaption(QStringLiteral("Pesquisa Ordens de Compra"));

    Q_Tipo_Entidade = new Query(this);
    Q_Tipo_Entidade->setObjectName(QStringLiteral("Q_Tipo_Entidade"));
    Q_Tipo_Entidade->setSql(kTipoEntidade);
    Q_Entidade = new Query(this);
    Q_Entidade->setObjectName(QStringLiteral("Q_Entidade"));
    Q_Entidade->setSql(kEntidade);
    Q_EspecieGado = new Query(this);
    Q_EspecieGado->setObjectName(QStringLiteral("Q_EspecieGado"));
    Q_EspecieGado->setSql(kEspecieGado);
    DS_EspecieGado = new platform::db::DataSource(this);
    DS_EspecieGado->setObjectName(QStringLiteral("DS_EspecieGado"));
    DS_EspecieGado->setDataSet(Q_EspecieGado);

    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    auto rotulo = [](QLabel *&membro, const QString &n, const QString &t) { return make(membro, n, text(t)); };
    auto codigo = [](DBNumericEdit *&membro, const QString &nome) {
        return make(membro, nome, [](DBNumericEdit *e) {
            e->setDecimals(0);
            e->setDisplayFormat(QStringLiteral("0"));
            e->setMaximumWidth(90);
        });
    };
    auto lupa = [](SpeedButton *&membro, const QString &nome, const QString &dica) {
        return make(membro, nome, tooltip(dica), glyph(QStyle::SP_FileDialogContentsView),
                    [](SpeedButton *b) { b->setToolButtonStyle(Qt::ToolButtonIconOnly); });
    };
    auto nome = [](QLineEdit *&membro, const QString &n) {
        return make(membro, n, readOnly(), [](QLineEdit *e) { e->setFocusPolicy(Qt::NoFocus); });
    };
    auto situacao = [](QCheckBox *&membro, const QString &n, const QString &t, bool marcada = false) {
        return make(membro, n, text(t), [marcada](QCheckBox *c) { c->setChecked(marcada); });
    };
    Column{
        margins(6, 6, 6, 6),
        grow(
            tabs(
                make(PageControl1, "PageControl1"),
                {{"Detalhes",
                  panel(make(TabDetalhes, "TabDetalhes"),
                        Cells{columnStretch(3, 1), rowStretch(4, 1),
                              rotulo(Label_Assessor, "Label_Assessor", "Assessor"), codigo(NumEdit4, "NumEdit4"),
                              lupa(SpeedButton2, "SpeedButton2", "Pesquisa assessores"),
                              nome(Edit_Assessor, "Edit_Assessor"), br(),
                              rotulo(Label_Pecuarista, "Label_Pecuarista", "Pecuarista"), codigo(NumEdit5, "NumEdit5"),
                              lupa(SpeedButton3, "SpeedButton3", "Pesquisa proprietários"),
                              nome(Edit_Pecuarista, "Edit_Pecuarista"), br(),
                              rotulo(Label_Especie, "Label_Especie", "Espécie"),
                              span(1, 3, make(DBLookupComboBox1, "DBLookupComboBox1")), br(),
                              rotulo(Label_NumeroOC, "Label_NumeroOC", "Número OC"), codigo(NumEdit6, "NumEdit6")})},
                 {"Período",
                  panel(make(TabPeriodo, "TabPeriodo"),
                        Cells{rowStretch(3, 1),
                              span(1, 4,
                                   make(
                                       RadioGroup1, "RadioGroup1",
                                       [](DBRadioGroup *r) {
                                           r->setItems({QStringLiteral("Ordem de Compra"), QStringLiteral("Abate"),
                                                        QStringLiteral("Fechamento"), QStringLiteral("Emissão")});
                                           r->setColumns(2);
                                           r->setItemIndex(1);
                                       })),
                              br(), span(1, 4, make(CheckBox7, "CheckBox7", text("Selecionar Data"), checked())), br(),
                              legenda("Data Inicial"), make(DateEdit1, "DateEdit1"), legenda("Data Final"),
                              make(DateEdit2, "DateEdit2")})},
                 {"Situação", panel(make(TabSituacao, "TabSituacao"),
                                    Row{Column{situacao(CheckBox1, "CheckBox1", "Pendentes", true),
                                               situacao(CheckBox2, "CheckBox2", "Fechadas", true),
                                               situacao(CheckBox3, "CheckBox3", "Recebidas", true), stretch()},
                                        Column{situacao(CheckBox4, "CheckBox4", "Calculadas"),
                                               situacao(CheckBox5, "CheckBox5", "Aprovadas"),
                                               situacao(CheckBox6, "CheckBox6", "Canceladas"), stretch()}})}})),
        Row{stretch(), make(SpeedButton1, "SpeedButton1", text("&Localizar"), tooltip("Localizar informações - Use F9"),
                            glyph(QStyle::SP_FileDialogContentsView),
                            [](SpeedButton *b) { b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); })},
    }
        .attachTo(ClientArea);
    DBLookupComboBox1->setListSource(DS_EspecieGado);
    DBLookupComboBox1->setKeyField(QStringLiteral("ID_ESPECIE_GADO"));
    DBLookupComboBox1->setListField(QStringLiteral("DESCRICAO"));
    PageControl1->setCurrentWidget(TabPeriodo);

    // Listed nowhere; its key reaches it.
    TrazerTudo1 = new MenuItem(QStringLiteral("Atalhos"), PopupMenu1, QStringLiteral("TrazerTudo1"));
    TrazerTudo1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
    addAction(TrazerTudo1);

    defineTamanhoCliente(484, 260);

    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };
    NumEdit4->onExit = [this](QObject *s) { NumEdit4Exit(s); };
    NumEdit5->onExit = [this](QObject *s) { NumEdit5Exit(s); };
    connect(CheckBox7, &QCheckBox::clicked, this,
            [this] { platform::ui::guarded([this] { CheckBox7Click(CheckBox7); }); });
    TrazerTudo1->onClick = [this](QObject *s) { TrazerTudo1Click(s); };
    Localizar1->onClick = [this](QObject *s) { Localizar1Click(s); };
    Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
}

TCF_OrdemCompraPesquisa::~TCF_OrdemCompraPesquisa()
{
    // The boxes outlive this part of the window (a focused one reports its exit as it goes).
    NumEdit4->onExit = nullptr;
    NumEdit5->onExit = nullptr;
    disconnect(CheckBox7, nullptr, this, nullptr);
}

void TCF_OrdemCompraPesquisa::Prepara()
{
    Q_Tipo_Entidade->close();
    Q_Tipo_Entidade->paramByName(QStringLiteral("CODIGO_TIPO_ASSESSOR")).setAsInteger(6);
    Q_Tipo_Entidade->paramByName(QStringLiteral("CODIGO_TIPO_PECUARISTA")).setAsInteger(5);
    Q_Tipo_Entidade->open();
    Q_EspecieGado->close();
    Q_EspecieGado->open();
    const QDate hoje = platform::ui::now().date();
    DateEdit1->setDate(hoje);
    DateEdit2->setDate(hoje);
}

QString TCF_OrdemCompraPesquisa::SqlPesquisaEntidade()
{
    return kPesquisaEntidade;
}

bool TCF_OrdemCompraPesquisa::SaiCodigoEntidade(DBNumericEdit *caixa, QLineEdit *nome, platform::Id &id,
                                                const QString &tipo, const QString &mensagem)
{
    const platform::Id codigo = platform::Id(caixa->idValue());
    if (codigo == 0) {
        nome->setText(QStringLiteral("<Todos>"));
        return false;
    }
    nome->setText(BuscaValor(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("NOME"),
                             QStringLiteral("CODIGO_ENTIDADE"), codigo)
                      .toString());
    Q_Entidade->close();
    Q_Entidade->paramByName(QStringLiteral("CODIGO_ENTIDADE")).setAsInteger(codigo);
    Q_Entidade->open();
    id = Q_Entidade->isEmpty() ? 0 : Q_Entidade->fieldByName(QStringLiteral("ID_ENTIDADE")).asId();
    Q_Entidade->close();

    if (!Q_Tipo_Entidade->active())
        Prepara();
    Query relacao(nullptr);
    relacao.setSql(kRelacao);
    relacao.paramByName(QStringLiteral("ID_ENTIDADE")).setAsInteger(id);
    relacao.paramByName(QStringLiteral("ID_TIPO_ENTIDADE")).setAsInteger(Q_Tipo_Entidade->fieldByName(tipo).asId());
    relacao.open();
    if (relacao.fieldByName(QStringLiteral("quantidade")).asInteger() > 0)
        return true;
    platform::ui::messageDlg(mensagem, platform::ui::MsgType::Information, platform::ui::mbOK);
    caixa->setValue(std::nullopt);
    nome->clear();
    id = 0;
    caixa->setFocus(Qt::OtherFocusReason);
    // The focus stays in the box.
    platform::abortSilently();
}

void TCF_OrdemCompraPesquisa::PesquisaEntidade(DBNumericEdit *caixa, const QString &tipo)
{
    caixa->setFocus(Qt::OtherFocusReason);
    if (!Q_Tipo_Entidade->active())
        Prepara();
    const qint64 idTipo = Q_Tipo_Entidade->fieldByName(tipo).asLargeInt();
    std::unique_ptr<TF_PesquisaGlobal5> propria;
    TF_PesquisaGlobal5 *pesquisa = F_PesquisaGlobal5;
    if (!pesquisa) {
        propria = platform::ui::make<TF_PesquisaGlobal5>();
        pesquisa = propria.get();
    }
    const QVariant v = pesquisa->Open(SqlPesquisaEntidade(), 1, 2, 1, pgWordSearch, QString(), [idTipo](Query &q) {
        q.paramByName(QStringLiteral("ID_TIPO_ENTIDADE")).setAsInteger(idTipo);
    });
    if (v.isNull())
        return;
    caixa->setValue(v);
    if (caixa->onExit)
        caixa->onExit(caixa);
}

void TCF_OrdemCompraPesquisa::PesquisaComF3(DBNumericEdit *caixa, SpeedButton *botao)
{
    AoPressionarTecla(caixa, [botao](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            botao->performClick();
        }
    });
}

void TCF_OrdemCompraPesquisa::SpeedButton1Click(QObject *) {}

void TCF_OrdemCompraPesquisa::SpeedButton2Click(QObject *) {}

void TCF_OrdemCompraPesquisa::SpeedButton3Click(QObject *) {}

void TCF_OrdemCompraPesquisa::NumEdit4Exit(QObject *) {}

void TCF_OrdemCompraPesquisa::NumEdit5Exit(QObject *) {}

void TCF_OrdemCompraPesquisa::CheckBox7Click(QObject *)
{
    const bool marcado = CheckBox7->isChecked();
    RadioGroup1->setEnabled(marcado);
    DateEdit1->setEnabled(marcado);
    DateEdit2->setEnabled(marcado);
    if (marcado) {
        const QDate hoje = platform::ui::now().date();
        DateEdit1->setDate(hoje);
        DateEdit2->setDate(hoje);
    } else {
        DateEdit1->clearDate();
        DateEdit2->clearDate();
    }
}

void TCF_OrdemCompraPesquisa::TrazerTudo1Click(QObject *) {}

void TCF_OrdemCompraPesquisa::Localizar1Click(QObject *) {}

void TCF_OrdemCompraPesquisa::Sair1Click(QObject *) {}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kTipoEntidade", kTipoEntidade}, {"kEntidade", kEntidade}, {"kEspecieGado", kEspecieGado},
               {"kRelacao", kRelacao}, {"kPesquisaEntidade", kPesquisaEntidade});
