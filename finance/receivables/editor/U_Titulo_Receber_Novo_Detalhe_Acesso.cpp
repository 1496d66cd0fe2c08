// Which fields of "Detalhes do Título a Receber" may be typed into: the open set of a new title,
// the restricted set of a billing title (and of a manual title sent for approval), the fields a
// stored title opens by its origin and the clerk's right to change titles, the discount and the
// local company that a collection instruction changes, the bank a collection kind decides, the
// number of an integrated title, the issuer by the installation, the currency of a title with
// receipts, the origins that may be chosen, and the first field the clerk types into.
//
// A read-only edit shows its value in grey and refuses typing; a disabled control takes no focus;
// a lookup button that is off is disabled. Editable edits have the window colour. While the title
// row is only being looked at (not in edit or insert), no rule opens a field.
#include "C_PesquisaGlobal.h"
#include "CamposTituloReceber.h"
#include "Logistica.h"
#include "U_EdicaoRegistro.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/FieldColour.h"
#include "controls/ToolBar.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::controls;
using platform::db::DatasetState;

namespace {

// Whether the title has an instruction of a kind that changes the field of the code.
constexpr platform::TextConstant kPossuiInstrucaoCampo = uR"SQL(Select /*PRG# 4050*/ COUNT(1) liberado  
  From  ZORVA_FIN.INSTRUCAO_TITULO   IT,
        ZORVA_FIN.INSTRUCAO_COBRANCA IC 
 Where IT.CODIGO_INSTRUCAO_COBRANCA = IC.CODIGO_INSTRUCAO_COBRANCA 
   And IC.CAMPO_MODIFICACAO = :campo_modificacao 
   And IT.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber)SQL";
// The stored title's integration with the billing system.
constexpr platform::TextConstant kIntegracao =
    uR"SQL(SELECT /*PRG #4050*/ numero_recno_dataflex, data_integracao, origem  FROM zorva_fin.titulo_receber 
 Where sequencial_titulo_receber = :sequencial_titulo_receber )SQL";
constexpr platform::TextConstant kUtilizaEmitente = uR"SQL(select /*PRG #4050*/ UTILIZA_EMITENTE_TITULO
from zorva.config_zorva)SQL";
// The clerk's right to change the data of a stored title ('1').
constexpr platform::TextConstant kAlterarTitulo = uR"SQL(SELECT /*PRG #4050*/ f.alterar_titulo
  FROM zorva_rh.funcionario f
 WHERE f.username = :USUARIO)SQL";

ZORVA_SQL_UNIT({"kPossuiInstrucaoCampo", kPossuiInstrucaoCampo}, {"kIntegracao", kIntegracao},
               {"kUtilizaEmitente", kUtilizaEmitente}, {"kAlterarTitulo", kAlterarTitulo});

qint64 codigo(const platform::db::Field &f)
{
    return f.isNull() ? 0 : f.asDecimal().toInteger(platform::Rounding::HalfEven);
}

// The colours of the rules: the window's, the menu's and the button face's.
constexpr QPalette::ColorRole kJanela = QPalette::Base;
constexpr QPalette::ColorRole kMenu = QPalette::Window;
constexpr QPalette::ColorRole kFaceBotao = QPalette::Button;

void Liga(QWidget *w, bool on)
{
    w->setEnabled(on);
}

} // namespace

QString TF_Titulo_Receber_Novo_Detalhe::SqlPossuiInstrucaoCampo()
{
    return kPossuiInstrucaoCampo;
}

void TF_Titulo_Receber_Novo_Detalhe::Editavel(QWidget *campo, bool editavel)
{
    auto *d = dynamic_cast<DataControl *>(campo);
    if (editavel) {
        campo->setEnabled(true);
        if (d)
            d->setReadOnly(false);
        paintField(campo, kJanela);
    } else {
        if (d)
            d->setReadOnly(true);
        paintField(campo, kFaceBotao);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::SoLeitura(QWidget *campo, QPalette::ColorRole cor)
{
    if (auto *d = dynamic_cast<DataControl *>(campo))
        d->setReadOnly(true);
    paintField(campo, cor);
}

bool TF_Titulo_Receber_Novo_Detalhe::ConsultaLista() const
{
    const TF_Titulo_Receber_Novo *l = Lista();
    return l && l->consulta;
}

bool TF_Titulo_Receber_Novo_Detalhe::PossuiRecebimentos() const
{
    return Q_Baixa->active() && !Q_Baixa->isEmpty();
}

bool TF_Titulo_Receber_Novo_Detalhe::PossuiInstrucaoCampo(const QString &codigo)
{
    if (!MainTable || !MainTable->active())
        return false;
    return platform::db::selectValue(
               BaseDados(), kPossuiInstrucaoCampo,
               {{"campo_modificacao", codigo.toUpper()}, {"sequencial_titulo_receber", Campo("CHAVE").value()}})
               .toLongLong() > 0;
}

// ---- the two field sets -------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::HabilitaEdicaoTitulo(bool Habilita)
{
    const bool replicacao = LeConfiguracao(QStringLiteral("UTILIZA_REPLICACAO_DADOS")).toInt() == 1;
    const TF_Titulo_Receber_Novo *l = Lista();
    if (Habilita) {
        for (QWidget *b : std::initializer_list<QWidget *>{b_Banco, b_EspecieCobranca, b_Empresa, b_Especie, b_Agente,
                                                           b_Empenho, b_ObjetoCusto})
            Liga(b, true);
        PesquisaMoedaLigada = true;
        // A title of a supplier advance keeps its client.
        const bool adiantamento = l && l->AdiantamentoFornecedorDetalhe;
        Editavel(DBEdit_Cliente, !adiantamento);
        Liga(b_Cliente, !adiantamento);
        for (QWidget *w : std::initializer_list<QWidget *>{
                 DBEdit_EspecieCobranca, DBEdit_Banco, DBEdit_Multa, DBEdit_Mora, DBEdit_Desconto, DBEdit_Despesas,
                 DBEdit_Empresa, DBEdit_Especie, DBEdit_Numero, DBEdit_Agente, DBEdit_Empenho, DBEdit_ObjetoCusto,
                 DBEdit_Valor, DBEdit_Moeda, DBDateEdit_Emissao, DBDateEdit_VencimentoOriginal, DBDateEdit_Vencimento})
            Editavel(w, true);
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_Numero, DBEdit_Agente, DBEdit_Cliente, DBEdit_Empenho,
                                                       DBEdit_ObjetoCusto, DBDateEdit_Emissao,
                                                       DBDateEdit_VencimentoOriginal, DBDateEdit_Vencimento})
        Editavel(w, false);
    Editavel(DBEdit_Banco, true);
    DBEdit_Moeda->setEnabled(false);
    for (QWidget *b : std::initializer_list<QWidget *>{b_Agente, b_Cliente, b_Empenho, b_ObjetoCusto})
        Liga(b, false);
    PesquisaMoedaLigada = false;
    Editavel(DBEdit_Empresa, !replicacao);
    Liga(b_Empresa, !replicacao);
    // The value of a billing title changes only while its invoice's billing is open.
    Editavel(DBEdit_Valor, F_Faturamento_Nota_Saida != nullptr);
    const bool semEspecieCobranca =
        !Q_Parametros->isEmpty() &&
        Q_Parametros->fieldByName(QStringLiteral("CODIGO_ESPECIE_COBRANCA")).asInteger() == 0;
    if (!semEspecieCobranca || !MainTable || !MainTable->active())
        return;
    Editavel(DBEdit_Mora, false);
    Editavel(DBEdit_EspecieCobranca, false);
    // A billing title that came from the billing system keeps its parties and collection open.
    if (Campo("ORIGEM").asString() != QLatin1String("F"))
        return;
    const platform::db::Row i =
        platform::db::selectRow(BaseDados(), kIntegracao, {{"sequencial_titulo_receber", Campo("CHAVE").value()}});
    if (!i || i["DATA_INTEGRACAO"].isNull() || i["NUMERO_RECNO_DATAFLEX"].isNull())
        return;
    for (QWidget *w :
         std::initializer_list<QWidget *>{DBEdit_Cliente, DBEdit_Agente, DBEdit_EspecieCobranca, DBEdit_Mora})
        Editavel(w, true);
    for (QWidget *b : std::initializer_list<QWidget *>{b_Cliente, b_Agente, b_EspecieCobranca})
        Liga(b, true);
}

// ---- the discount and the local company by instructions ---------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::HabilitaDesconto()
{
    const bool livre = !PossuiInstrucaoCampo(QStringLiteral("T")) && EmEdicao(MainTable);
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_Desconto, DBDateEdit_Desconto}) {
        w->setEnabled(livre);
        paintField(w, livre ? kJanela : kMenu);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::AjustaDataDesconto()
{
    if (!MainTable || !MainTable->active())
        return;
    const platform::db::Field &desconto = Campo("DESCONTO");
    const bool comDesconto = !desconto.isNull() && !desconto.asDecimal().isZero();
    if (DBEdit_Desconto->isEnabled() && !comDesconto && EmEdicao(MainTable))
        Campo("DATA_DESCONTO").clear();
    if (DBEdit_Desconto->isEnabled() && comDesconto)
        return; // the date keeps its value and stays as it is
    SoLeitura(DBDateEdit_Desconto, kMenu);
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_DescontoEnter()
{
    DBDateEdit_Desconto->setReadOnly(false);
    paintField(DBDateEdit_Desconto, kJanela);
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_DescontoExit()
{
    if (EmEdicao(MainTable) && Campo("DESCONTO").isNull())
        Campo("DESCONTO").setValue(0);
    AjustaDataDesconto();
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaEmpresaLocal()
{
    const bool livre = !PossuiInstrucaoCampo(QStringLiteral("L")) && EmEdicao(MainTable);
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_Local, b_Local}) {
        w->setEnabled(livre);
        paintField(w, livre ? kJanela : kMenu);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaDataEmissao()
{
    TF_Titulo_Receber_Novo *l = Lista();
    const bool livre = l && MainTable && MainTable->active() && l->habilitarDataEmissao(*MainTable);
    if (livre) {
        DBDateEdit_Emissao->setEnabled(true);
        DBDateEdit_Emissao->setReadOnly(false);
        paintField(DBDateEdit_Emissao, kJanela);
    } else {
        SoLeitura(DBDateEdit_Emissao, kFaceBotao);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::AplicaTravasPorInstrucoes()
{
    HabilitaDesconto();
    AjustaDataDesconto();
    HabilitaEmpresaLocal();
}

// ---- at show ------------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::AplicaAcessoDosCampos()
{
    if (!MainTable || !MainTable->active())
        return;
    // 1. and 2.
    HabilitaDesconto();
    AjustaDataDesconto();
    // 3. By mode and origin.
    platform::db::Query &t = *MainTable;
    if (t.state() == DatasetState::Insert) {
        HabilitaEdicaoTitulo(true);
        return;
    }
    if (t.state() != DatasetState::Edit || ConsultaLista())
        return;
    const QString origem = Campo("ORIGEM").asString();
    if (origem == QLatin1String("F") || origem == QLatin1String("M")) {
        HabilitaEdicaoTitulo(false);
        return;
    }
    const bool replicacao = LeConfiguracao(QStringLiteral("UTILIZA_REPLICACAO_DADOS")).toInt() == 1;
    const bool podeAlterar =
        platform::db::selectValue(BaseDados(), kAlterarTitulo, {{"USUARIO", UsuarioBanco()}}).toString() ==
        QLatin1String("1");
    Editavel(DBEdit_Empresa, !replicacao);
    Liga(b_Empresa, !replicacao);
    if (podeAlterar) {
        // The forecasts keep their client.
        const bool previsao = origem == QLatin1String("P");
        for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_Especie, DBEdit_Numero, DBEdit_Agente, DBEdit_Empenho,
                                                           DBEdit_ObjetoCusto, DBEdit_Moeda, DBEdit_Valor, DBEdit_Mora,
                                                           DBEdit_EspecieCobranca, DBDateEdit_Emissao,
                                                           DBDateEdit_VencimentoOriginal, DBDateEdit_Vencimento})
            Editavel(w, true);
        Editavel(DBEdit_Cliente, !previsao);
        for (QWidget *b :
             std::initializer_list<QWidget *>{b_Especie, b_EspecieCobranca, b_Agente, b_Empenho, b_ObjetoCusto})
            Liga(b, true);
        Liga(b_Cliente, !previsao);
        PesquisaMoedaLigada = true;
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_Numero, DBEdit_Agente, DBEdit_Cliente, DBEdit_Empenho,
                                                       DBEdit_ObjetoCusto, DBEdit_Moeda, DBEdit_Valor, DBEdit_Mora,
                                                       DBEdit_EspecieCobranca, DBDateEdit_Emissao,
                                                       DBDateEdit_VencimentoOriginal, DBDateEdit_Vencimento})
        Editavel(w, false);
    for (QWidget *b :
         std::initializer_list<QWidget *>{b_EspecieCobranca, b_Agente, b_Cliente, b_Empenho, b_ObjetoCusto})
        Liga(b, false);
    PesquisaMoedaLigada = false;
}

void TF_Titulo_Receber_Novo_Detalhe::BancoPelaEspecieCobranca()
{
    // 4. The bank of a bank-collection kind, on a title not collected through a correspondent.
    if (!MainTable || !MainTable->active() || Campo("ORIGEM").asString() != QLatin1String("D") ||
        Campo("ID_ESPECIE_COBRANCA").isNull())
        return;
    const campos_titulo_receber::EspecieCobranca k =
        campos_titulo_receber::LeEspecieCobranca(BaseDados(), codigo(Campo("ID_ESPECIE_COBRANCA")));
    if (k.tipo == QLatin1String("CO") && Campo("BANCO_CORRESPONDENTE").isNull()) {
        DBEdit_Banco->setEnabled(false);
        b_Banco->setEnabled(false);
    } else if (!ConsultaLista()) {
        DBEdit_Banco->setEnabled(true);
        b_Banco->setEnabled(true);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::NumeroEditavelIntegrado()
{
    // 5. The number of a title integrated from the billing system.
    if (!MainTable || !MainTable->active() || ConsultaLista() ||
        LeConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() != QLatin1String("METODO_C"))
        return;
    const platform::db::Row i =
        platform::db::selectRow(BaseDados(), kIntegracao, {{"sequencial_titulo_receber", Campo("CHAVE").value()}});
    if (!i)
        return;
    if (!i["NUMERO_RECNO_DATAFLEX"].isNull() ||
        (!i["DATA_INTEGRACAO"].isNull() && i["ORIGEM"].asString() == QLatin1String("F")))
        Editavel(DBEdit_Numero, true);
}

void TF_Titulo_Receber_Novo_Detalhe::EmitentePelaConfiguracao()
{
    // 6. The issuer of a "Diversos" title, by the installation.
    if (RevizuDBRadioGroup1->itemIndex() != 0)
        return;
    const bool usa = platform::db::selectValue(BaseDados(), kUtilizaEmitente).toInt() != 0;
    if (usa && ConsultaLista())
        return;
    DBEdit_Emitente->setEnabled(usa);
    b_Emitente->setEnabled(usa);
}

void TF_Titulo_Receber_Novo_Detalhe::OrigensPermitidas()
{
    // 9. A new title may be "Diversos" or "Previsões"; no other choice ever.
    if (MainTable && MainTable->active()) {
        const bool novo =
            MainTable->state() == DatasetState::Insert && Campo("ORIGEM").asString() != QLatin1String("F");
        for (int i = 0; i < RevizuDBRadioGroup1->items().size(); ++i)
            RevizuDBRadioGroup1->setItemEnabled(i, novo && (i == 0 || i == 1));
    }
    // 10.
    HabilitaEmpresaLocal();
}

void TF_Titulo_Receber_Novo_Detalhe::AcessoEmissaoEAprovacao()
{
    // 12. and the approval's presentation.
    HabilitaDataEmissao();
    ConfiguraAprovacao();
}

bool TF_Titulo_Receber_Novo_Detalhe::RestringeTituloManual()
{
    // 13. A manual title sent for approval, approved or reproved keeps its data.
    if (!MainTable || !MainTable->active() || codigo(Campo("MANUAL")) != 1 ||
        Campo("ORIGEM").asString() != QLatin1String("D"))
        return false;
    const QString situacao = Campo("SITUACAO_APROVACAO").asString().trimmed();
    if (situacao.isEmpty() || situacao == QLatin1String("P"))
        return false;
    HabilitaEdicaoTitulo(false);
    return true;
}

// ---- the origin the clerk picks ---------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::RevizuDBRadioGroup1Change()
{
    // 1.
    ConfiguraAprovacao();
    const int item = RevizuDBRadioGroup1->itemIndex();
    const bool faturamento = RevizuDBRadioGroup1->value() == QLatin1String("F");
    const bool previsao = RevizuDBRadioGroup1->value() == QLatin1String("P");
    // 2. to 4.
    if (previsao && EmEdicao(MainTable))
        Campo("CODIGO_CLIENTE").clear();
    for (QWidget *w :
         std::initializer_list<QWidget *>{DBEdit_Cliente, b_Cliente, DBEdit_Empenho, b_Empenho, DBEdit_Banco, b_Banco})
        w->setEnabled(true);
    b_Banco->setVisible(true);
    Label_Documento->setVisible(faturamento);
    DBText_Documento->setVisible(faturamento);
    if (faturamento || previsao) {
        DBEdit_Emitente->setEnabled(true);
        b_Emitente->setEnabled(true);
    } else if (item == 0) {
        EmitentePelaConfiguracao();
    } else {
        const bool usa = platform::db::selectValue(BaseDados(), kUtilizaEmitente).toInt() != 0;
        DBEdit_Emitente->setEnabled(usa);
        b_Emitente->setEnabled(usa);
    }
    // 5. The account follows the bank.
    DBEdit_Conta->setEnabled(DBEdit_Banco->isEnabled());
    DBEdit_Conta->setPalette(DBEdit_Banco->palette());
    b_Conta->setEnabled(DBEdit_Conta->isEnabled());
}

// ---- the first field -----------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::FocaPrimeiroCampo()
{
    QWidget *const campos[] = {DBEdit_Local,        DBEdit_Empresa,         DBEdit_Especie,   DBEdit_Numero,
                               DBEdit_Cliente,      DBEdit_Emitente,        DBEdit_Agente,    DBEdit_Empenho,
                               DBEdit_ObjetoCusto,  DBEdit_EspecieCobranca, DBEdit_Banco,     DBEdit_Conta,
                               DBText_BancoCorresp, DBText_ContaCorresp,    DBText_NotaSaida, DBText_EspecieNota,
                               DBText_SerieNota,    DBEdit_Moeda,           DBEdit_Valor,     DBEdit_Multa,
                               DBEdit_Mora};
    for (QWidget *w : campos) {
        if (!PodeReceberFoco(w))
            continue;
        if (auto *d = dynamic_cast<DataControl *>(w); d && d->isReadOnly())
            continue;
        w->setFocus();
        return;
    }
}

void TF_Titulo_Receber_Novo_Detalhe::FocaPrimeiroCampoLivre()
{
    FocaPrimeiroCampo();
}
