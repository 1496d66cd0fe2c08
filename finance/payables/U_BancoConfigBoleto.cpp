#include "U_BancoConfigBoleto.h"

#include "C_PesquisaGlobal5.h"
#include "U_BancoDetalhe.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

using platform::db::DatasetState;
namespace ui = platform::ui;

TF_BancoConfigBoleto *F_BancoConfigBoleto = nullptr;

namespace {
// The columns of the payable title, as the database dictionary names them.
constexpr platform::TextConstant kCampos = uR"SQL(SELECT /*PRG #6019 */ d.column_name AS "Nome do Campo"
  FROM zorva.all_tab_columns d
 WHERE d.owner = 'ZORVA_FIN'
   AND d.table_name = 'TITULO_PAGAR'
 ORDER BY d.column_name)SQL";
constexpr platform::TextConstant kCampoExiste = uR"SQL(SELECT /*PRG #6019 */ 1
  FROM zorva.all_tab_columns d
 WHERE d.owner = 'ZORVA_FIN'
   AND d.table_name = 'TITULO_PAGAR'
   AND d.column_name = upper(:NOME_CAMPO))SQL";
} // namespace

ZORVA_SQL_UNIT({"kCampos", kCampos}, {"kCampoExiste", kCampoExiste});

QString TF_BancoConfigBoleto::SqlCampos()
{
    return kCampos;
}

QString TF_BancoConfigBoleto::SqlCampoExiste()
{
    return kCampoExiste;
}

TF_BancoConfigBoleto::TF_BancoConfigBoleto(QWidget *AOwner)
    : TF_DetailGrid5(AOwner, QStringLiteral("F_BancoConfigBoleto"))
{
    if (!F_BancoConfigBoleto)
        F_BancoConfigBoleto = this;
    setCaption(QStringLiteral("Detalhes Pagamento Eletrônico"));
    auto *detalhe = qobject_cast<TF_BancoDetalhe *>(AOwner);
    if (!detalhe)
        detalhe = F_BancoDetalhe;
    platform::db::DataSource *fonte = detalhe ? detalhe->DS_Config_Boleto : nullptr;

    using namespace platform::ui::layout;
    auto rotulo = [](const char *nome, const char *texto) {
        return make<QLabel>(QString::fromLatin1(nome), text(QString::fromUtf8(texto)));
    };
    Column{margins(10, 10, 10, 10), spacing(6),
           Cells{noMargins(),
                 spacing(6),
                 columnStretch(2, 1),
                 rotulo("Label1", "Ordem"),
                 make(DBEdit1, "DBEdit1", bind(fonte, QStringLiteral("ORDEM")), fixedWidth(70)),
                 empty(),
                 br(),
                 rotulo("Label2", "Campo"),
                 make(DBEdit2, "DBEdit2", bind(fonte, QStringLiteral("NOME_CAMPO")), fixedWidth(220),
                      [](platform::controls::DBEdit *e) { e->setCharCase(platform::controls::CharCase::UpperCase); }),
                 make(SpeedButton1, "SpeedButton1", text(QStringLiteral("...")),
                      tooltip(QStringLiteral("Pesquisa Proprietário"))),
                 br(),
                 rotulo("Label3", "Descrição"),
                 span(1, 2,
                      make(DBEdit3, "DBEdit3", bind(fonte, QStringLiteral("DESCRICAO")), minWidth(300),
                           [](platform::controls::DBEdit *e) {
                               e->setCharCase(platform::controls::CharCase::UpperCase);
                           })),
                 br(),
                 rotulo("Label4", "Posição"),
                 make(DBEdit4, "DBEdit4", bind(fonte, QStringLiteral("POSICAO")), fixedWidth(70)),
                 empty(),
                 br(),
                 rotulo("Label5", "Tamanho"),
                 make(DBEdit5, "DBEdit5", bind(fonte, QStringLiteral("TAMANHO")), fixedWidth(70)),
                 empty()},
           make(DBRadioGroup1, "DBRadioGroup1", title(QStringLiteral(" Tipo ")), bind(fonte, QStringLiteral("TIPO")),
                [](platform::controls::DBRadioGroup *g) {
                    g->setItems({QStringLiteral("Código Barra"), QStringLiteral("Linha Digitável")});
                    g->setValues({QStringLiteral("0"), QStringLiteral("1")});
                    g->setColumns(2);
                }),
           stretch()}
        .attachTo(ClientArea);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    FirstTabField = DBEdit2;
    defineTamanhoCliente(460, 240);

    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    DBEdit2->onExit = [this](QObject *s) { DBEdit2Exit(s); };
    AoPressionarTecla(DBEdit2, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            SpeedButton1->performClick();
        }
    });
}

TF_BancoConfigBoleto::~TF_BancoConfigBoleto()
{
    DBEdit2->onExit = nullptr;
    if (F_BancoConfigBoleto == this)
        F_BancoConfigBoleto = nullptr;
}

void TF_BancoConfigBoleto::SpeedButton1Click(QObject *)
{
    DBEdit2->setFocus(Qt::OtherFocusReason);
    const QVariant v = F_PesquisaGlobal5->Open(kCampos, 1, 1, 1, pgSingle);
    if (v.isNull() || v.toString().isEmpty())
        return;
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    MainTable->fieldByName(QStringLiteral("NOME_CAMPO")).setValue(v);
}

void TF_BancoConfigBoleto::DBEdit2Exit(QObject *)
{
    // Only a warning: the row can still be saved.
    if (!MainTable || MainTable->state() == DatasetState::Browse)
        return;
    const QString nome = MainTable->fieldByName(QStringLiteral("NOME_CAMPO")).asString().trimmed();
    if (!platform::db::rowExists(BaseDados(), kCampoExiste, {{"NOME_CAMPO", nome}})) {
        ui::messageDlg(QStringLiteral("Nome de Campo Inválido!"), ui::MsgType::Error, ui::mbOK);
        FocaControle(DBEdit2);
    }
}
