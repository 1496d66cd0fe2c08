#include "U_BancoCopiaConfigBoleto.h"

#include "C_PesquisaGlobal5.h"
#include "CopiaConfigBoleto.h"
#include "U_Banco.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace ui = platform::ui;

namespace {
constexpr platform::TextConstant kPesquisaBanco = uR"SQL(SELECT /*PRG #6019 */ b.nome AS "Nome",
       b.codigo_banco AS "CÓDIGO"
  FROM zorva_fin.banco b
 WHERE upper(b.nome) LIKE :wordsearch)SQL";

// The copy's questions, answered by the clerk.
struct PerguntasJanela : copia_config_boleto::Perguntas {
    bool continuaSemTipo(int tipo) override
    {
        return ui::messageDlg(tipo == 0 ? QStringLiteral("O Banco Origem não possui configurações para Código de "
                                                         "Barras! Deseja continuar mesmo assim?")
                                        : QStringLiteral("O Banco Origem não possui configurações para Linha "
                                                         "Digitável! Deseja continuar mesmo assim?"),
                              ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) == ui::mrYes;
    }
    bool regravaDestino() override
    {
        return ui::messageDlg(QStringLiteral("O Banco Destino já possui configurações! Deseja regravá-las?"),
                              ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) == ui::mrYes;
    }
};
} // namespace

ZORVA_SQL_UNIT({"kPesquisaBanco", kPesquisaBanco});

QString TF_BancoCopiaConfigBoleto::SqlPesquisaBanco()
{
    return kPesquisaBanco;
}

TF_BancoCopiaConfigBoleto::TF_BancoCopiaConfigBoleto(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_BancoCopiaConfigBoleto"))
{
    setCaption(QStringLiteral("Copiar Configuração do Boleto de um Banco para Outro"));
    using namespace platform::ui::layout;
    Column{
        margins(12, 12, 12, 12),
        spacing(8),
        Row{noMargins(), spacing(6),
            make<QLabel>(QStringLiteral("Label1"), text(QStringLiteral("Banco Origem")), fixedWidth(110)),
            grow(make(Label_Origem, "Label_Origem", bold(), textColor(QColor(0, 0, 128))))},
        Row{noMargins(), spacing(6),
            make<QLabel>(QStringLiteral("Label2"), text(QStringLiteral("Tipo Origem")), fixedWidth(110)),
            make(CheckBox_CodigoBarras, "CheckBox_CodigoBarras", text(QStringLiteral("Código de Barras"))),
            make(CheckBox_LinhaDigitavel, "CheckBox_LinhaDigitavel", text(QStringLiteral("Linha Digitável"))),
            stretch()},
        Row{noMargins(), spacing(6),
            make<QLabel>(QStringLiteral("Label3"), text(QStringLiteral("Banco Destino")), fixedWidth(110)),
            make(Edit_Destino, "Edit_Destino", fixedWidth(80)),
            make(SpeedButton1, "SpeedButton1", text(QStringLiteral("...")), tooltip(QStringLiteral("Pesquisa Banco"))),
            grow(make(Label_NomeDestino, "Label_NomeDestino", bold(), textColor(QColor(0, 0, 128))))},
        stretch()}
        .attachTo(ClientArea);
    Edit_Destino->setValidator(new QIntValidator(0, 99999, Edit_Destino));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    defineTamanhoCliente(560, 150);
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    connect(Edit_Destino, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([&] { Edit_DestinoExit(Edit_Destino); }); });
    AoPressionarTecla(Edit_Destino, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            SpeedButton1->performClick();
        }
    });
}

void TF_BancoCopiaConfigBoleto::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    if (F_Banco && F_Banco->MainTable->active() && !F_Banco->MainTable->isEmpty()) {
        Origem = F_Banco->MainTable->fieldByName(QStringLiteral("CODIGO_BANCO")).asLargeInt();
        Label_Origem->setText(QStringLiteral("%1 - %2").arg(Origem).arg(
            F_Banco->MainTable->fieldByName(QStringLiteral("NOME")).asString()));
    }
    CheckBox_CodigoBarras->setChecked(true);
    CheckBox_LinhaDigitavel->setChecked(true);
    CheckBox_CodigoBarras->setFocus(Qt::OtherFocusReason);
}

void TF_BancoCopiaConfigBoleto::SpeedButton1Click(QObject *)
{
    Edit_Destino->setFocus(Qt::OtherFocusReason);
    const QVariant v = F_PesquisaGlobal5->Open(kPesquisaBanco, 2, 1, 1, pgWordSearch);
    if (v.isNull() || v.toString().isEmpty())
        return;
    Edit_Destino->setText(v.toString());
    Edit_DestinoExit(Edit_Destino);
}

void TF_BancoCopiaConfigBoleto::Edit_DestinoExit(QObject *)
{
    const qint64 destino = Edit_Destino->text().trimmed().toLongLong();
    Label_NomeDestino->setText(destino == 0 ? QString()
                                            : BuscaValor(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                                         QStringLiteral("CODIGO_BANCO"), destino)
                                                  .toString());
}

void TF_BancoCopiaConfigBoleto::B_OKClick(QObject *)
{
    PerguntasJanela perguntas;
    platform::db::Transaction t(BaseDados());
    const auto r = copia_config_boleto::Copia(
        BaseDados(),
        {Origem, Edit_Destino->text(), CheckBox_CodigoBarras->isChecked(), CheckBox_LinhaDigitavel->isChecked()},
        perguntas);
    if (const auto *recusa = std::get_if<copia_config_boleto::Recusa>(&r)) {
        if (*recusa == copia_config_boleto::Recusa::MesmoBanco) {
            ui::messageDlg(QStringLiteral("Não é permitido fazer a copia para o mesmo banco!"), ui::MsgType::Error,
                           ui::mbOK);
            FocaControle(Edit_Destino);
        }
        return;
    }
    t.commit();
    const auto &feito = std::get<copia_config_boleto::Resultado>(r);
    CheckBox_CodigoBarras->setChecked(feito.codigoBarras);
    CheckBox_LinhaDigitavel->setChecked(feito.linhaDigitavel);
    ui::messageDlg(QStringLiteral("Copia Efetuada!"), ui::MsgType::Information, ui::mbOK);
}
