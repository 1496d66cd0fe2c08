#include "U_FaturamentoPesquisa.h"

#include "C_PesquisaGlobal5.h"
#include "U_FaturamentoEntrada.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBRadioGroup.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
using platform::db::FieldType;
using platform::db::Query;
namespace ui = platform::ui;

TF_FaturamentoPesquisa *F_FaturamentoPesquisa = nullptr;

namespace {
platform::Id codigoDe(const DBNumericEdit *caixa)
{
    return platform::Id(caixa->idValue());
}
} // namespace

TF_FaturamentoPesquisa::TF_FaturamentoPesquisa(QWidget *AOwner)
    : TCF_OrdemCompraPesquisa(AOwner, QStringLiteral("F_FaturamentoPesquisa"))
{
    PesquisaComF3(NumEdit4, SpeedButton2);
    PesquisaComF3(NumEdit5, SpeedButton3);
    // Only the received orders are billed: the other situations are shown, off and fixed.
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6}) {
        c->setChecked(c == CheckBox3);
        c->setEnabled(c == CheckBox3);
    }
}

TF_FaturamentoPesquisa::~TF_FaturamentoPesquisa()
{
    if (F_FaturamentoPesquisa == this)
        F_FaturamentoPesquisa = nullptr;
}

TF_FaturamentoEntrada *TF_FaturamentoPesquisa::Lista() const
{
    for (QObject *o = parent(); o; o = o->parent())
        if (auto *lista = qobject_cast<TF_FaturamentoEntrada *>(o))
            return lista;
    return F_FaturamentoEntrada;
}

void TF_FaturamentoPesquisa::FormCreate(QObject *)
{
    const QDate hoje = ui::now().date();
    DateEdit1->setDate(hoje);
    DateEdit2->setDate(hoje);
}

void TF_FaturamentoPesquisa::FormShow(QObject *)
{
    DBLookupComboBox1->setKeyValue(0);
    NumEdit4->setValue(0);
    NumEdit5->setValue(0);
    Edit_Assessor->clear();
    Edit_Pecuarista->clear();
}

void TF_FaturamentoPesquisa::NumEdit4Exit(QObject *)
{
    SaiCodigoEntidade(NumEdit4, Edit_Assessor, IdAssessor, QStringLiteral("Assessor"),
                      QStringLiteral("O Código selecionado não é um assessor válido! "));
}

void TF_FaturamentoPesquisa::NumEdit5Exit(QObject *)
{
    SaiCodigoEntidade(NumEdit5, Edit_Pecuarista, IdProprietario, QStringLiteral("Pecuarista"),
                      QStringLiteral("O Código selecionado não é um pecuarista válido! "));
}

void TF_FaturamentoPesquisa::FiltraComNotasProdutor(Query &q)
{
    SubstituiNoSQL(q, QStringLiteral("/*FILTRO*/"),
                   QStringLiteral("AND EXISTS(SELECT * FROM ZORVA_PEC.NOTA_FISCAL_PRODUTOR WHERE "
                                  "NOTA_FISCAL_PRODUTOR.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO)"));
    SubstituiNoSQL(q, QStringLiteral("/*FILTRO2*/"), QStringLiteral("and a.situacao_acerto = 'C'"));
}

void TF_FaturamentoPesquisa::SpeedButton2Click(QObject *)
{
    PesquisaEntidade(NumEdit4, QStringLiteral("Assessor"));
}

void TF_FaturamentoPesquisa::SpeedButton3Click(QObject *)
{
    PesquisaEntidade(NumEdit5, QStringLiteral("Pecuarista"));
}

void TF_FaturamentoPesquisa::SpeedButton1Click(QObject *)
{
    TF_FaturamentoEntrada *lista = Lista();
    if (!lista)
        return;
    // The typed dates count (a text that is not a date stops here).
    const QDate inicio = DateEdit1->date();
    const QDate fim = DateEdit2->date();
    if (inicio.isValid() && fim.isValid() && inicio > fim) {
        ui::messageDlg(QStringLiteral("Data Inicial não pode ser maior que a Data Final!"), ui::MsgType::Warning,
                       ui::mbOK);
        return;
    }

    Query *consultas[] = {lista->MainTable, lista->Q_TotalOrdemCompra, lista->Q_TotalGeral};
    Query *modelos[] = {lista->MainTableOld, lista->Q_TotalOrdemCompraOld, lista->Q_TotalGeralOld};
    for (Query *q : consultas)
        q->close();
    const bool todos = lista->CheckBox1->isChecked();
    const bool selecionaData = CheckBox7->isChecked();
    const int periodo = RadioGroup1->itemIndex();
    const QString situacoes[] = {QStringLiteral("PE"), QStringLiteral("FE"), QStringLiteral("RE"),
                                 QStringLiteral("AC"), QStringLiteral("AP"), QStringLiteral("CA")};
    const QCheckBox *marcadas[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    const QStringList chavesData{QStringLiteral("ORDEM_COMPRA"), QStringLiteral("ABATE"), QStringLiteral("FECHAMENTO"),
                                 QStringLiteral("EMISSAO")};
    const QVariant empresa = lista->Q_Empresa->active() && !lista->Q_Empresa->isEmpty()
                                 ? lista->Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                                 : QVariant();
    const qint64 especie = DBLookupComboBox1->currentText().isEmpty() ? 0 : DBLookupComboBox1->keyValue().toLongLong();

    for (int k = 0; k < 3; ++k) {
        Query &q = *consultas[k];
        q.setSql(modelos[k]->sql());
        if (!todos)
            FiltraComNotasProdutor(q);
        platform::db::Param &pe = q.paramByName(QStringLiteral("EMPRESA"));
        pe.setDataType(FieldType::Integer);
        pe.setValue(empresa.isNull() ? QVariant() : QVariant(empresa.toLongLong()));
        q.paramByName(QStringLiteral("ASSESSOR")).setAsInteger(codigoDe(NumEdit4) != 0 ? qint64(IdAssessor) : 0);
        q.paramByName(QStringLiteral("PROPRIETARIO"))
            .setAsInteger(codigoDe(NumEdit5) != 0 ? qint64(IdProprietario) : 0);
        q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setAsInteger(especie);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(qint64(codigoDe(NumEdit6)));
        for (const auto &[nome, data] :
             {std::pair{QStringLiteral("DATA_INICIO"), inicio}, std::pair{QStringLiteral("DATA_FIM"), fim}}) {
            platform::db::Param &p = q.paramByName(nome);
            if (data.isValid())
                p.setAsDate(data);
            else {
                p.setDataType(FieldType::Date);
                p.clear();
            }
        }
        for (int d = 0; d < chavesData.size(); ++d)
            q.paramByName(chavesData[d]).setAsInteger(selecionaData && periodo == d ? 1 : 0);
        for (int s = 0; s < 6; ++s)
            q.paramByName(QStringLiteral("SITUACAO%1").arg(s + 1))
                .setAsString(marcadas[s]->isChecked() ? situacoes[s] : QString());
    }
    for (Query *q : consultas)
        q->open();
}

void TF_FaturamentoPesquisa::TrazerTudo1Click(QObject *)
{
    MostraAtalhosFaturamento(this);
}

void TF_FaturamentoPesquisa::Localizar1Click(QObject *)
{
    SpeedButton1->performClick();
}

void TF_FaturamentoPesquisa::Sair1Click(QObject *)
{
    closeForm();
}
