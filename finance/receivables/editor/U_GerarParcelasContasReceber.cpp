/*
 * Creates a run of further titles from one title, reading the numbering once and then storing one
 * copy per pass. The opener must set Origem beforehand: without it the OK button returns at once
 * and the total is not recalculated. FormShow clears the last key and applies the due date mode,
 * leaving the count field works out the total, and B_OKClick asks for confirmation, saves a
 * pending edit and runs the loop. ListaEEditor adapts the real list and editor to the interface
 * this window works with.
 */
#include "U_GerarParcelasContasReceber.h"

#include "ParcelasTituloReceber.h"
#include "U_FuncoesTexto.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
using platform::Decimal;
namespace ui = platform::ui;
namespace parcelas = parcelas_titulo_receber;

TF_GerarParcelasContasReceber *F_GerarParcelasContasReceber = nullptr;

namespace {

// The list's current title and the editor on it.
class ListaEEditor : public OrigemParcelas {
public:
    // Keeps references and owns neither form, so both must outlive this object.
    ListaEEditor(TF_Titulo_Receber_Novo &lista, TF_Titulo_Receber_Novo_Detalhe &editor)
        : m_lista(lista), m_editor(editor)
    {
    }
    qint64 Chave() override { return m_lista.Q_Titulo_Receber->fieldByName(QStringLiteral("CHAVE")).asId(); }
    bool ListaEmEdicao() override
    {
        const auto s = m_lista.Q_Titulo_Receber->state();
        return s == platform::db::DatasetState::Edit || s == platform::db::DatasetState::Insert;
    }
    void Grava() override { m_editor.Grava(); }
    QDate Vencimento() override { return m_editor.DBDateEdit_Vencimento->date(); }
    // A null value is answered with a default Decimal instead of being converted, so Edit1Exit can
    // multiply without testing.
    Decimal Valor() override
    {
        const platform::db::Field &v = m_editor.MainTable->fieldByName(QStringLiteral("VALOR"));
        return v.isNull() ? Decimal() : v.asDecimal();
    }

private:
    TF_Titulo_Receber_Novo &m_lista;
    TF_Titulo_Receber_Novo_Detalhe &m_editor;
};

} // namespace

std::unique_ptr<OrigemParcelas> ParaListaEEditor(TF_Titulo_Receber_Novo &lista, TF_Titulo_Receber_Novo_Detalhe &editor)
{
    return std::make_unique<ListaEEditor>(lista, editor);
}

TF_GerarParcelasContasReceber::TF_GerarParcelasContasReceber(QWidget *AOwner)
    : TF_Single_Form(AOwner, QStringLiteral("F_GerarParcelasContasReceber"))
{
    setCaption(QStringLiteral("Gerar Parcelas Contas Receber"));
    B_OK = new SpeedButton(QStringLiteral("&OK"), ToolBar1, QStringLiteral("B_OK"),
                           QStringLiteral("Grava e fecha a tela"));
    B_OK->setGlyph(QStyle::SP_DialogApplyButton);
    ToolBar1->insertItem(0, B_OK);

    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    Column{
        margins(8, 8, 8, 8),
        Cells{columnStretch(4, 1), legenda(QStringLiteral("Parcelas")), make(Edit1, "Edit1", fixedWidth(60)), empty(),
              make(Label4, "Label4", text(QStringLiteral("Valor Parcela")), hidden()),
              make(Label7, "Label7", bold(), textAlignment(Qt::AlignLeft | Qt::AlignVCenter)), br(),
              make(Label_Prazo, "Label_Prazo", text(QStringLiteral("Prazo"))), make(Edit2, "Edit2", fixedWidth(60)),
              empty(), make(Label5, "Label5", text(QStringLiteral("Valor Total Parcela")), hidden()),
              make(Label8, "Label8", hidden()), br(),
              make(Label6, "Label6", text(QStringLiteral("Valor Contrato")), hidden()),
              make(DBText1, "DBText1", hidden())},
        Row{noMargins(),
            make(RevizuRadioGroup1, "RevizuRadioGroup1",
                 [](DBRadioGroup *r) {
                     r->setTitle(QStringLiteral("Vencimento"));
                     r->setItems({QStringLiteral("Fixo"), QStringLiteral("Projeção Dias")});
                     r->setColumns(2);
                 }),
            make(Label3, "Label3", minWidth(90)), stretch()},
        stretch(),
    }
        .attachTo(ClientArea);
    Edit2->setText(QStringLiteral("30"));
    // Set before the handlers are assigned below, so RevizuRadioGroup1Click does not run here;
    // FormShow calls it to bring the visible fields into line.
    RevizuRadioGroup1->setItemIndex(1);
    defineTamanhoCliente(440, 170);

    B_OK->onClick = [this](QObject *s) { B_OKClick(s); };
    Edit1->onExit = [this](QObject *s) { Edit1Exit(s); };
    RevizuRadioGroup1->onChange = [this](QObject *s) { RevizuRadioGroup1Click(s); };
}

void TF_GerarParcelasContasReceber::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    v_new_sequencial = 0;
    RevizuRadioGroup1Click(RevizuRadioGroup1);
}

void TF_GerarParcelasContasReceber::RevizuRadioGroup1Click(QObject *)
{
    // Index 0 is "Fixo". The fixed date label and the term field exclude each other, so exactly
    // one of the two modes is on screen.
    const bool fixo = RevizuRadioGroup1->itemIndex() == 0;
    Label3->setVisible(fixo);
    Label_Prazo->setVisible(!fixo);
    Edit2->setVisible(!fixo);
}

void TF_GerarParcelasContasReceber::Edit1Exit(QObject *)
{
    if (Edit1->text().trimmed().isEmpty()) {
        ui::messageDlg(QStringLiteral("Digite a quantidade de parcelas !"), ui::MsgType::Error, ui::mbOK);
        Edit1->setFocus(Qt::OtherFocusReason);
        // The throw ends the handler, so the message and the return of the focus have to come
        // first.
        throw platform::Abort();
    }
    Label4->setVisible(true);
    bool ok = false;
    const int n = Edit1->text().trimmed().toInt(&ok);
    if (ok && Origem)
        m_total = Origem->Valor() * Decimal(n);
    Label8->setText(platform::formatDecimal(QStringLiteral("##,###,##0.00"), m_total));
}

void TF_GerarParcelasContasReceber::B_OKClick(QObject *)
{
    if (!Origem)
        return;
    // 1.
    const int n = TextoParaInteiro(Edit1->text());
    // 2.
    if (ui::messageDlg(QStringLiteral("Confirma a criação das parcelas?"), ui::MsgType::Information, ui::mbYesNo) !=
        ui::mrYes)
        return;
    // 3.
    if (Origem->ListaEmEdicao())
        Origem->Grava();
    // 4.
    const QDate vencimento = Origem->Vencimento();
    const bool projecao = RevizuRadioGroup1->itemIndex() == 1;
    // In fixed mode the term is 0 and the hidden field's text is not parsed, so leftover text
    // there cannot affect the run.
    const int prazo = projecao ? TextoParaInteiro(Edit2->text()) : 0;
    // Read after the save above, so that a title still being inserted has been stored before its
    // key is used for the numbering and the copies.
    const qint64 origem = Origem->Chave();
    std::optional<parcelas::Numeracao> numeracao;
    qint64 parcela = 1;
    // 5.
    for (int i = 1; i <= n; ++i) {
        // Only the first pass reads the numbering; later passes count on from it. If
        // PrimeiraParcela answers 2 and n is 3, the run makes instalments 2, 3 and 4.
        if (i == 1) {
            numeracao = parcelas::LeNumeracao(BaseDados(), origem);
            if (!numeracao)
                throw platform::Exception(QStringLiteral("Título a receber não encontrado."));
            parcela = parcelas::PrimeiraParcela(*numeracao);
        } else {
            ++parcela;
        }
        v_numero_titulo = parcelas::NumeroDaParcela(BaseDados(), *numeracao, parcela);
        try {
            // Opened inside the loop, so each instalment is committed before the next number is
            // built.
            platform::db::Transaction t(BaseDados());
            const auto r = parcelas::Cria(BaseDados(), {platform::Id(origem), v_numero_titulo,
                                                        parcelas::Vencimento(vencimento, projecao, prazo, i)});
            // A number already taken ends the whole run before the commit. If it happens on pass
            // 3, the instalments of passes 1 and 2 stay stored and v_new_sequencial still holds
            // the key made on pass 2.
            if (std::holds_alternative<parcelas::NumeroExistente>(r)) {
                ui::messageDlg(QStringLiteral("Operação não permitida! Já existe um título a receber com este mesmo "
                                              "número, cliente, data emissão, espécie e empresa!"),
                               ui::MsgType::Warning, ui::mbOK);
                return;
            }
            t.commit();
            v_new_sequencial = std::get<parcelas::Criada>(r).sequencial;
        } catch (const platform::Abort &) {
            // Passed on separately so that an Abort leaves v_new_sequencial as it was; any other
            // exception sets it to 0 before it goes on.
            throw;
        } catch (...) {
            v_new_sequencial = 0;
            throw;
        }
    }
    // 6.
    ui::messageDlg(QStringLiteral("Parcelas geradas com sucesso !"), ui::MsgType::Warning, ui::mbOK);
    Edit1->setFocus(Qt::OtherFocusReason);
}
