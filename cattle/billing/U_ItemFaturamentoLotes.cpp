// "Detalhe do Acerto": the early-slaughter incentive of the lots, the state-fund fees
// (FUNDEPEC, Fundeinfra, Fundesa), the TFSA discount and the hidden FUNDEPEC button.
#include "U_ItemFaturamentoDetalhe.h"

#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

using platform::Currency;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

constexpr platform::TextConstant kAlias = u"Data_Base";

// Runs `sql` (a call of a package routine) with the given parameters.
void executa(const QString &sql, const QList<std::pair<const char *, double>> &params)
{
    Query q(nullptr, kAlias);
    q.setSql(sql);
    for (const auto &[nome, valor] : params)
        q.paramByName(QString::fromLatin1(nome)).setAsFloat(valor);
    q.execSQL();
}

// The billing session's database (for the transaction of an action).
platform::db::Database &base()
{
    const Query q(nullptr, kAlias);
    return q.database();
}

} // namespace

Currency TF_ItemFaturamentoDetalhe::BuscaValorIncentivoPrecoce(double vcodigo_empresa, double vId_Acerto,
                                                               double vId_Lote_Abate)
{
    Query q(nullptr, kAlias);
    q.setSql(QStringLiteral("SELECT /*PRG# 3331*/ coalesce(sum(l.valor_incentivo), 0) AS valor_incentivo\n"
                            "  FROM zorva_pec.lote_abate l\n"
                            "  JOIN zorva_pec.parametros p ON p.codigo_empresa = :CODIGO_EMPRESA\n"
                            " WHERE coalesce(p.utiliza_novilho_precoce, 0) = 1\n"
                            "   AND coalesce(l.eh_novilho_precoce, 0) = 1\n"
                            "   AND coalesce(l.valor_incentivo, 0) > 0\n"
                            "   AND coalesce(l.incentivo_utilizado, 0) <> 1\n"
                            "   AND ((:ID_LOTE_ABATE <> 0 AND l.id_lote_abate = :ID_LOTE_ABATE)\n"
                            "        OR (:ID_LOTE_ABATE = 0 AND l.id_lote_abate IN (SELECT al.id_lote_abate\n"
                            "                                                          FROM zorva_pec.acerto_lote al\n"
                            "                                                         WHERE al.id_acerto = :ID_ACERTO)))"));
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(vcodigo_empresa);
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(vId_Acerto);
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsFloat(vId_Lote_Abate);
    q.open();
    return q.fieldByName(QStringLiteral("VALOR_INCENTIVO")).asCurrency();
}

void TF_ItemFaturamentoDetalhe::GeraItemPrecoce(double vcodigo_empresa, double vId_Acerto, double vId_Lote_Abate,
                                                double vSequencialNota, int vComplemento)
{
    if (vcodigo_empresa == 0 || vId_Acerto == 0 || vId_Lote_Abate == 0 || vSequencialNota == 0 || vComplemento == 1)
        return;
    // The item and the invoice's taxes together, or neither.
    platform::db::Transaction t(base());
    executa(QStringLiteral("SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__gera_item_precoce(:P_CODIGO_EMPRESA, :P_ID_ACERTO,\n"
                           "         :P_SEQUENCIAL_NOTA_ENTRADA, :P_ID_LOTE_ABATE),\n"
                           "       zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(:P_SEQUENCIAL_NOTA_ENTRADA)"),
            {{"P_CODIGO_EMPRESA", vcodigo_empresa},
             {"P_ID_ACERTO", vId_Acerto},
             {"P_SEQUENCIAL_NOTA_ENTRADA", vSequencialNota},
             {"P_ID_LOTE_ABATE", vId_Lote_Abate}});
    t.commit();
}

void TF_ItemFaturamentoDetalhe::RetiraIncentivoPrecoce(double vId_Lote_Abate)
{
    // 1. The lot's incentive.
    const Currency incentivoLote = [&] {
        Query q(nullptr, kAlias);
        q.setSql(QStringLiteral("SELECT /*PRG# 3331*/ CASE WHEN coalesce(valor_incentivo, 0) > 0 THEN valor_incentivo ELSE 0 END\n"
                                "       AS valor_incentivo\n"
                                "  FROM zorva_pec.lote_abate WHERE id_lote_abate = :ID_LOTE_ABATE"));
        q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsFloat(vId_Lote_Abate);
        q.open();
        return q.isEmpty() ? Currency() : q.fieldByName(QStringLiteral("VALOR_INCENTIVO")).asCurrency();
    }();
    // 2. Its incentive can be used again.
    executa(QStringLiteral("UPDATE /*PRG# 3331*/ ZORVA_PEC.lote_abate SET incentivo_utilizado = 0\n"
                           " WHERE id_lote_abate = :ID_LOTE_ABATE"),
            {{"ID_LOTE_ABATE", vId_Lote_Abate}});
    // 3. Taken off the settlement's incentive, never below 0.
    if (!MainTable || !MainTable->active() || incentivoLote <= Currency())
        return;
    const Currency atual = campo("VALOR_INCENTIVO").asCurrency();
    if (atual <= Currency())
        return;
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("VALOR_INCENTIVO").setAsCurrency(incentivoLote > atual ? Currency() : atual - incentivoLote);
}

void TF_ItemFaturamentoDetalhe::AtualizaAcerto()
{
    const double chave = id_acerto();
    if (Acerto && Acerto->AtivaQueryAcerto) {
        Acerto->AtivaQueryAcerto();
    } else {
        MainTable->close();
        MainTable->open();
    }
    if (MainTable->active() && id_acerto() != chave)
        MainTable->locate(QStringLiteral("ID_ACERTO"), chave);
    const double notaFiscal = Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty()
                                  ? Q_AcertoNotaFiscal->fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).asFloat()
                                  : 0;
    reabre(*Q_FormaPagamento, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(chave);
        q.paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsFloat(notaFiscal);
    });
    if (MainTable->active() && MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

void TF_ItemFaturamentoDetalhe::RotinaTaxa(const char *rotina)
{
    struct Atualiza {
        TF_ItemFaturamentoDetalhe *w;
        ~Atualiza() noexcept(false) { w->AtualizaAcerto(); }
    };
    const double acerto = id_acerto();
    Atualiza atualiza{this};
    // The routine's name is one of this file's fixed names, never outside input.
    executa(QStringLiteral("SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__%1(:P_ID_ACERTO, :P_CODIGO_EMPRESA)")
                .arg(QLatin1String(rotina)),
            {{"P_ID_ACERTO", acerto}, {"P_CODIGO_EMPRESA", Acerto->codigoEmpresa}});
}

void TF_ItemFaturamentoDetalhe::CalculaFundepec() { RotinaTaxa("calcular_fundepec"); }
void TF_ItemFaturamentoDetalhe::CalculaFundeinfra() { RotinaTaxa("calcular_fundeinfra"); }
void TF_ItemFaturamentoDetalhe::DesfazFundepec() { RotinaTaxa("desfazer_fundepec"); }
void TF_ItemFaturamentoDetalhe::DesfazFundeinfra() { RotinaTaxa("desfazer_fundeinfra"); }
void TF_ItemFaturamentoDetalhe::DesfazFundesa() { RotinaTaxa("desfazer_fundesa"); }

void TF_ItemFaturamentoDetalhe::CalculaFundesa()
{
    const bool calcula = !Q_Parametros->isEmpty() && Q_Parametros->fieldByName(QStringLiteral("FUNDESA_CALCULAR")).asInteger() == 1;
    if (!calcula || Acerto->nfTerceiros)
        return;
    reabre(*Q_ContaLotesAbatidos, [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(id_acerto()); });
    if (Q_ContaLotesAbatidos->fieldByName(QStringLiteral("QTDE")).asInteger() <= 0)
        return;
    RotinaTaxa("calcular_fundesa");
}

void TF_ItemFaturamentoDetalhe::B_CalcularTFSAClick(QObject *)
{
    const bool desfaz = B_CalcularTFSA->text() == QLatin1String("Desfazer &TFSA");
    const QString pergunta = desfaz
                                 ? QStringLiteral("Deseja desfazer o Cálculo do Desconto TFSA para a Nota de Entrada gerara no Acerto? ")
                                 : QStringLiteral("Deseja calcular o Desconto TFSA para a Nota de Entrada gerara no Acerto? ");
    if (ui::messageDlg(pergunta, ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        return;
    const double nota = Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty()
                            ? Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asFloat()
                            : 0;
    {
        platform::db::Transaction t(base());
        executa(desfaz ? QStringLiteral("SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__desfazer_tfsa(:P_SEQUENCIAL_NOTA_ENTRADA, "
                                        ":P_CODIGO_EMPRESA)")
                       : QStringLiteral("SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__calcular_tfsa(:P_SEQUENCIAL_NOTA_ENTRADA, "
                                        ":P_CODIGO_EMPRESA)"),
                {{"P_SEQUENCIAL_NOTA_ENTRADA", nota}, {"P_CODIGO_EMPRESA", Acerto->codigoEmpresa}});
        t.commit();
    }
    Q_OcorrenciaAcerto->close();
    Q_OcorrenciaAcerto->open();
    if (desfaz) {
        B_CalcularTFSA->setText(QStringLiteral("Calcular &TFSA"));
        HabilitaEdicao(true);
    } else {
        Q_FormaPagamento->close();
        Q_FormaPagamento->open();
        AjustaColunasGrid(DBGrid2);
        HabilitaEdicao(false);
        B_CalcularTFSA->setEnabled(true);
        if (MainTable->state() == DatasetState::Browse)
            MainTable->edit();
        // In memory only: the settlement's update statement does not write it.
        campo("ENCERRADO").setAsInteger(1);
        B_CalcularTFSA->setText(QStringLiteral("Desfazer &TFSA"));
    }
    const double acerto = id_acerto();
    reabre(*Q_AcertoNotaFiscal, [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsFloat(acerto); });
}

void TF_ItemFaturamentoDetalhe::btnFundepecClick(QObject *)
{
    struct Edita {
        TF_ItemFaturamentoDetalhe *w;
        ~Edita()
        {
            if (w->MainTable->active() && w->MainTable->state() == DatasetState::Browse)
                w->MainTable->edit();
        }
    } edita{this};
    DesfazFundepec();
    CalculaFundepec();
}

void TF_ItemFaturamentoDetalhe::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_F12 && (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                                  == Qt::ControlModifier) {
        const bool mostra = btnFundepec->isHidden();
        btnFundepec->setVisible(mostra);
        btnFundepec->setEnabled(mostra);
    }
}
