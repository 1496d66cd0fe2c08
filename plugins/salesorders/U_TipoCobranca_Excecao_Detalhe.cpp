/*
 * Edits one product-line exception: the line's code, typed or picked in a search, and its
 * surcharge. Both ways of giving the code end in edtLinhaProdutoExit, which looks up the
 * description and puts it in the record. HabilitaLinha opens the code and its search button only
 * while the record is new, so the line of a stored exception can't be changed.
 */
#include "U_TipoCobranca_Excecao_Detalhe.h"

#include "C_PesquisaGlobal5.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_TipoCobranca_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

TF_Especie_Cobranca_Excecao_Detalhe *F_Especie_Cobranca_Excecao_Detalhe = nullptr;

QString TF_Especie_Cobranca_Excecao_Detalhe::SqlPesquisaLinha()
{
    // The quoted aliases of the inner select become the column names of the outer one.
    return QStringLiteral(
        "select * from(select  codigo_linha \"Código\", descricao \"Descrição\"  from zorva_ven.linha) l ");
}

TF_Especie_Cobranca_Excecao_Detalhe::TF_Especie_Cobranca_Excecao_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Especie_Cobranca_Excecao_Detalhe"))
{
    setCaption(QStringLiteral("Detalhes das Exceções por Linha"));
    platform::db::DataSource *ds =
        F_Especie_Cobranca_Detalhe ? F_Especie_Cobranca_Detalhe->DS_Especie_Excecao_Linha : nullptr;
    auto liga = [ds](const char *campo) { return construcao_detalhe::Liga(ds, campo); };
    using namespace platform::ui::layout;
    using namespace construcao_detalhe;
    Column{margins(6, 6, 6, 6),
           Row{Rotulo("Label1", "Linha Produto", 190),
               make(edtLinhaProduto, "edtLinhaProduto", liga("CODIGO_LINHA"), fixedWidth(80)),
               Busca(B_Linha, "B_Linha"),
               Nome(txtDescricaoLinhaProduto, "txtDescricaoLinhaProduto", ds, "DESCRICAO_LINHA")},
           Row{Rotulo("Label2", "Acréscimo Pré-Autorização", 190),
               make(edtAcrescimoPreAutorizacao, "edtAcrescimoPreAutorizacao", liga("PERC_ACRESC_PRE_AUTORIZADO"),
                    fixedWidth(80)),
               Rotulo("Label3", "%"), stretch()},
           stretch()}
        .attachTo(ClientArea);
    defineTamanhoCliente(480, 120);

    B_Linha->onClick = [this](QObject *s) { B_LinhaClick(s); };
    edtLinhaProduto->onExit = [this](QObject *s) { edtLinhaProdutoExit(s); };
    // F3 in the code field works as the search button; the key is zeroed before the search opens.
    AoPressionarTecla(edtLinhaProduto, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            B_Linha->performClick();
        }
    });
}

TF_Especie_Cobranca_Excecao_Detalhe::~TF_Especie_Cobranca_Excecao_Detalhe()
{
    if (F_Especie_Cobranca_Excecao_Detalhe == this)
        F_Especie_Cobranca_Excecao_Detalhe = nullptr;
}

void TF_Especie_Cobranca_Excecao_Detalhe::FormShow(QObject *Sender)
{
    // Set before the inherited FormShow, so the field is already known while that runs.
    FirstTabField = edtLinhaProduto;
    TF_DetailGrid2::FormShow(Sender);
    // A record opened for editing, or no table at all, leaves the line closed.
    HabilitaLinha(MainTable && MainTable->state() == platform::db::DatasetState::Insert);
}

void TF_Especie_Cobranca_Excecao_Detalhe::B_NovoClick(QObject *Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    // The same window may have shown a stored exception just before, with its line closed.
    HabilitaLinha(true);
}

void TF_Especie_Cobranca_Excecao_Detalhe::HabilitaLinha(bool flag)
{
    HabilitaCampoLogico(edtLinhaProduto, flag);
    B_Linha->setEnabled(flag);
}

void TF_Especie_Cobranca_Excecao_Detalhe::B_LinhaClick(QObject *)
{
    if (!B_Linha->isEnabled() || !MainTable || !F_PesquisaGlobal5)
        return;
    FocaControle(edtLinhaProduto);
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaLinha(), 1, 1, 1, pgWordSearch, QString());
    // No choice leaves the record as it was, without even entering edit mode.
    if (v.isNull())
        return;
    if (!EmEdicao(MainTable))
        MainTable->edit();
    MainTable->fieldByName(QStringLiteral("CODIGO_LINHA")).setValue(v);
    // The exit handler reads the text of the field's control, not the record, so the chosen code
    // must be there before the call below.
    edtLinhaProduto->setText(platform::db::variantToText(v));
    FocaControle(edtLinhaProduto);
    edtLinhaProdutoExit(edtLinhaProduto);
}

void TF_Especie_Cobranca_Excecao_Detalhe::edtLinhaProdutoExit(QObject *)
{
    // Leaving the field while only browsing must not write to the record.
    if (!EmEdicao(MainTable))
        return;
    const QString texto = edtLinhaProduto->text().trimmed();
    // Empty and "0" both mean no line, also with blanks around them: " 0 " is trimmed to "0". The
    // description and SEQUENCIAL_LINHA of an earlier line are cleared.
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        MainTable->fieldByName(QStringLiteral("DESCRICAO_LINHA")).clear();
        MainTable->fieldByName(QStringLiteral("SEQUENCIAL_LINHA")).clear();
        return;
    }
    const QVariant descricao = BuscaValor(QStringLiteral("zorva_ven.linha"), QStringLiteral("descricao"),
                                          QStringLiteral("codigo_linha"), texto);
    if (descricao.isNull())
        return; // the post refuses the code
    // If the description can't be stored, it is emptied and the user gets a message.
    try {
        MainTable->fieldByName(QStringLiteral("DESCRICAO_LINHA")).setValue(descricao);
    } catch (const std::exception &) {
        MainTable->fieldByName(QStringLiteral("DESCRICAO_LINHA")).clear();
        ui::messageDlg(QString::fromUtf8("É obrigatório informar a Linha de Produto Inválida!"), ui::MsgType::Error,
                       ui::mbOK);
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlPesquisaLinha", &TF_Especie_Cobranca_Excecao_Detalhe::SqlPesquisaLinha});
