// The second group of bank tabs of "Modalidade de Pagamento": the fixed forms of posting of
// Citibank, Itaú, Santander and Bradesco CNAB 240. Each list's items and codes stand in the bank
// table (ModalidadeBancos.cpp); what each code does besides writing itself, the defaults of a new
// line and the clearing of the social security payment code are the rows of kListas below, read by
// one change handler. Itaú's and Bradesco's PIX forms take the supplier's registered key; Santander
// restores the payee bank its credit in account forces to 33, and warns when the title's
// observation for the electronic payment cannot go with the chosen form. Also here: the handlers
// of no family (Bradesco PAGFOR's tracking sub-tab, the Banrisul clearing chamber, Itaú's PIX key
// type, the Unibanco GPS keys).
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "U_PesquisaBase.h"
#include "U_Titulo_Pagar.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/UiSeam.h"

#include <QTabWidget>
#include <vector>

using namespace platform::controls;
using platform::db::DatasetState;
namespace ui = platform::ui;
using Form = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace {

// What a form of posting does besides writing its code.
enum Efeito : unsigned {
    LimpaFilial = 1u << 0,          // CODIGO_FILIAL cleared
    LimpaContaFavorecido = 1u << 1, // the payee's agency and account cleared
    Compensacao000 = 1u << 2,       // CODIGO_COMPENSACAO := "000"
    Compensacao700 = 1u << 3,       // CODIGO_COMPENSACAO := "700"
    ContaSantander = 1u << 4,       // the payee needs a Santander account
    SemObservacao = 1u << 5,        // the title's observation for the electronic payment cannot go with it
    PixTransferencia = 1u << 6,     // PIX to the supplier's key
    PixQrCode = 1u << 7,            // PIX by QR code
};

struct EfeitoForma {
    const char *codigo;
    unsigned efeitos;
};

// When the social security payment code (the code "16"'s) is cleared.
enum class LimpaGps { Sempre, ForaDoDarf };

struct ListaFixa {
    qint64 banco;
    const char *combo;
    std::vector<std::pair<const char *, const char *>> padroesNovo; // column := value on a new line
    LimpaGps gps;
    bool limpaFinalidadeCompensacao; // with the GPS code: FINALIDADE_DOC and CODIGO_COMPENSACAO
    const char *abaPix;              // the PIX sub-tab brought forward by a PIX form
    std::vector<EfeitoForma> efeitos;
};

const std::vector<ListaFixa> &Listas()
{
    static const std::vector<ListaFixa> listas{
        {745,
         "dbFormaLancamentoCtb",
         {{"TIPO_PESSOA_FAVORECIDO", "F"}},
         LimpaGps::Sempre,
         true,
         nullptr,
         {{"071", LimpaFilial}, {"072", LimpaFilial}, {"073", 0}, {"081", LimpaFilial}, {"083", LimpaFilial}}},
        {341,
         "dbFormaLancamentoItau",
         {{"TIPO_PESSOA_FAVORECIDO", "F"}, {"TIPO_CONTRIBUINTE", "2"}, {"FINALIDADE_DOC", "20"}},
         LimpaGps::ForaDoDarf,
         false,
         "tbPIX",
         {{"02", LimpaContaFavorecido}, {"10", LimpaContaFavorecido}, {"45", PixTransferencia}, {"47", PixQrCode}}},
        {33,
         "dbFormaLancamentoSantander",
         {{"FINALIDADE_DOC", "20"}},
         LimpaGps::Sempre,
         false,
         nullptr,
         {{"01", Compensacao000 | ContaSantander},
          {"03", Compensacao700},
          {"10", LimpaContaFavorecido},
          {"11", SemObservacao},
          {"16", SemObservacao},
          {"17", SemObservacao},
          {"18", SemObservacao},
          {"22", SemObservacao},
          {"23", SemObservacao},
          {"24", SemObservacao},
          {"25", SemObservacao},
          {"26", SemObservacao},
          {"27", SemObservacao},
          {"30", SemObservacao},
          {"31", SemObservacao},
          {"35", SemObservacao}}},
        {237,
         "DBCBFormaLancamentoBradesco",
         {{"TIPO_PESSOA_FAVORECIDO", "F"}, {"TIPO_CONTRIBUINTE", "2"}, {"FINALIDADE_DOC", "01"}},
         LimpaGps::ForaDoDarf,
         false,
         "TabPix",
         {{"02", LimpaContaFavorecido}, {"45", PixTransferencia}, {"47", PixQrCode}}},
    };
    return listas;
}

const ListaFixa *ListaDoCombo(const QString &combo)
{
    for (const ListaFixa &l : Listas())
        if (combo == QLatin1String(l.combo))
            return &l;
    return nullptr;
}

unsigned EfeitosDe(const ListaFixa &l, const QString &codigo)
{
    for (const EfeitoForma &e : l.efeitos)
        if (codigo == QLatin1String(e.codigo))
            return e.efeitos;
    return 0;
}

QString nome(const char *n)
{
    return QString::fromLatin1(n);
}

constexpr const char *kContaFavorecido[] = {"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                            "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};

// The payee bank proposed for a Santander line: the one stored for the line, else the title's
// supplier's, else the first active account of the supplier's entity; 0 when none has one. No row
// when the title has no supplier.
constexpr platform::TextConstant kBancoFavorecidoProposto = uR"SQL(SELECT /*PRG #6018 */ p.codigo_banco,
       (SELECT b.nome FROM zorva_fin.banco b WHERE b.codigo_banco = p.codigo_banco) AS nome
  FROM (SELECT coalesce((SELECT m.codigo_banco_fornecedor
                           FROM zorva_fin.titulo_pagar_modalidade m
                          WHERE m.id_titulo_pagar_modalidade = CAST(:ID_TITULO_PAGAR_MODALIDADE AS numeric)
                          ORDER BY m.id_titulo_pagar_modalidade
                          LIMIT 1),
                        f.codigo_banco,
                        (SELECT c.codigo_banco
                           FROM zorva_fin.conta_corrente_entidade c
                          WHERE c.id_entidade = f.id_entidade
                            AND c.ativa = 1
                          ORDER BY c.id_conta_corrente_entidade
                          LIMIT 1),
                        0) AS codigo_banco
          FROM zorva_fin.titulo_pagar t
          JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
         WHERE t.sequencial_titulo_pagar = CAST(:SEQUENCIAL_TITULO_PAGAR AS numeric)) p)SQL";

} // namespace

ZORVA_SQL_UNIT({"kBancoFavorecidoProposto", kBancoFavorecidoProposto});

// ---- construction -----------------------------------------------------------------------------

void Form::ConstroiSegundoGrupo()
{
    const std::pair<const char *, void (TF_Titulo_Pagar_Detalhe_Modalidade::*)(QObject *)> combos[] = {
        {"dbFormaLancamentoCtb", &TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoCtbChange},
        {"dbFormaLancamentoItau", &TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoItauChange},
        {"dbFormaLancamentoSantander", &TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoSantanderChange},
        {"DBCBFormaLancamentoBradesco", &TF_Titulo_Pagar_Detalhe_Modalidade::DBCBFormaLancamentoBradescoChange}};
    for (const auto &[combo, h] : combos)
        if (auto *c = qobject_cast<DBComboBox *>(Controle(nome(combo))))
            c->onChange = [this, h](QObject *s) { (this->*h)(s); };
    // Bradesco PAGFOR's tracking sub-tab.
    if (auto *g = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("cxDBRadioGroup10"))))
        g->onExit = [this](QObject *s) { cxDBRadioGroup10Exit(s); };
    // The Banrisul clearing chamber, bound to Safra's as well.
    for (const char *g : {"rgpBanrisulCamaraCompensacao", "rgpSafraCamaraCompensacao"})
        if (auto *r = qobject_cast<DBRadioGroup *>(Controle(nome(g))))
            r->onChange = [this](QObject *s) { rgpBanrisulCamaraCompensacaoClick(s); };
    // Itaú's key type empties the key first.
    if (auto *r = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("cxTipoChave"))))
        r->onChange = [this](QObject *s) { cxTipoChavePropertiesChange(s); };
    // Unibanco's GPS lists on F3, while their buttons show.
    for (const auto &[edit, botao] :
         {std::pair{"dbeCodReceitaUnb", "psqCodPagGPSUnb"}, std::pair{"dbeTipoDocUnb", "psqTipoDocUnb"}})
        AoPressionarTecla(Controle(nome(edit)), [this, b = nome(botao)](int &key) {
            auto *bt = qobject_cast<SpeedButton *>(Controle(b));
            if (key != Qt::Key_F3 || !bt || !bt->isVisible())
                return;
            key = 0;
            bt->performClick();
        });
}

// ---- the forms of posting ---------------------------------------------------------------------

void Form::dbFormaLancamentoCtbChange(QObject *)
{
    AplicaFormaLancamento(QStringLiteral("dbFormaLancamentoCtb"));
}

void Form::dbFormaLancamentoItauChange(QObject *)
{
    AplicaFormaLancamento(QStringLiteral("dbFormaLancamentoItau"));
}

void Form::dbFormaLancamentoSantanderChange(QObject *)
{
    AplicaFormaLancamento(QStringLiteral("dbFormaLancamentoSantander"));
}

void Form::DBCBFormaLancamentoBradescoChange(QObject *)
{
    AplicaFormaLancamento(QStringLiteral("DBCBFormaLancamentoBradesco"));
}

void Form::AplicaFormaLancamento(const QString &combo)
{
    const ListaFixa *l = ListaDoCombo(combo);
    auto *c = qobject_cast<DBComboBox *>(Controle(combo));
    if (!l || !c || !MainTable || !MainTable->active() || m_ajustando)
        return;
    const int item = c->currentIndex();
    const QString codigo = CodigoDaForma(combo, item);
    const unsigned efeitos = EfeitosDe(*l, codigo);
    const DatasetState estado = linha().state();
    const bool alterando = estado == DatasetState::Insert || estado == DatasetState::Edit;
    auto limpaGps = [this] {
        campo("CODIGO_PARAMETRO_PAG_INSS").clear();
        campo("ID_PARAMETRO_PAGAMENTO_INSS").clear();
    };
    // Santander: any form but the credit in account gives the payee bank back.
    if (l->banco == 33 && alterando && bancoModalidade() == 33 && item != 0)
        RestauraBancoFavorecidoSantander();
    // 1.
    if (inserindo())
        for (const auto &[coluna, valor] : l->padroesNovo)
            campo(coluna).setValue(QString::fromLatin1(valor));
    // 3., where the bank clears before the code.
    if (l->gps == LimpaGps::Sempre) {
        limpaGps();
        if (l->limpaFinalidadeCompensacao) {
            campo("FINALIDADE_DOC").clear();
            campo("CODIGO_COMPENSACAO").clear();
        }
    }
    // 2.
    if (!codigo.isEmpty())
        campo("MODALIDADE_PAGAMENTO").setValue(codigo);
    if (efeitos & LimpaFilial)
        campo("CODIGO_FILIAL").clear();
    if (efeitos & LimpaContaFavorecido)
        for (const char *col : kContaFavorecido)
            campo(col).clear();
    if (efeitos & Compensacao000)
        campo("CODIGO_COMPENSACAO").setValue(QStringLiteral("000"));
    if (efeitos & Compensacao700)
        campo("CODIGO_COMPENSACAO").setValue(QStringLiteral("700"));
    if (efeitos & (PixTransferencia | PixQrCode))
        AplicaPix(l->banco, codigo);
    // 3.
    if (codigo != QLatin1String("16"))
        limpaGps();
    // Santander: a credit in account is paid only into a Santander account.
    if (efeitos & ContaSantander) {
        const platform::db::Field &banco = campo("CODIGO_BANCO_FORNECEDOR");
        if (banco.isBlank() || banco.asString().trimmed().toLongLong() != 33) {
            ui::messageBox(QStringLiteral("Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco "
                                          "Santander para efetuar o pagamento!!"),
                           QStringLiteral(".:: Somente Transferência Bancária ::."),
                           ui::MB_OK | ui::MB_ICONINFORMATION);
            campo("CODIGO_BANCO_FORNECEDOR").setValue(33);
        }
    }
    // Santander: the title's observation for the electronic payment, which this form cannot send.
    if ((efeitos & SemObservacao) && F_Titulo_Pagar && !tituloCampo("OBSERVACAO_PAGFOR").asString().trimmed().isEmpty())
        ui::messageDlg(QStringLiteral("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade "
                                      "selecionada não permite o envio.\r\nPor Favor verificar."),
                       ui::MsgType::Warning, ui::mbOK);
    // 4.
    AjustaPaineisModalidade();
}

void Form::RestauraBancoFavorecidoSantander()
{
    if (!F_Titulo_Pagar)
        return;
    const platform::db::Field &id = campo("ID_TITULO_PAGAR_MODALIDADE");
    const platform::db::Row r =
        platform::db::selectRow(BaseDados(), kBancoFavorecidoProposto,
                                {{"ID_TITULO_PAGAR_MODALIDADE", id.isBlank() ? QVariant() : id.value()},
                                 {"SEQUENCIAL_TITULO_PAGAR", tituloCampo("SEQUENCIAL_TITULO_PAGAR").value()}});
    if (!r)
        return;
    campo("CODIGO_BANCO_FORNECEDOR").setValue(r["CODIGO_BANCO"].value());
    const QString nomeBanco = r["NOME"].asString();
    if (nomeBanco.isEmpty())
        campo("BANCO_CREDITO").clear();
    else
        campo("BANCO_CREDITO").setValue(nomeBanco);
}

void Form::AplicaPix(qint64 banco, const QString &codigo)
{
    const ListaFixa *l = nullptr;
    for (const ListaFixa &x : Listas())
        if (x.banco == banco)
            l = &x;
    const bool transferencia = codigo == QLatin1String("45");
    // 1. The supplier's registered key, where the line has none.
    if (transferencia && F_Titulo_Pagar) {
        const QVariant fornecedor = tituloCampo("CODIGO_FORNECEDOR").value();
        for (const char *col : {"CHAVE_PIX", "TIPO_CHAVE"})
            if (campo(col).asString().trimmed().isEmpty()) {
                const QVariant v = BuscaValor(QStringLiteral("ZORVA_MAT.FORNECEDOR"), nome(col),
                                              QStringLiteral("CODIGO_FORNECEDOR"), fornecedor);
                if (!v.isNull() && !v.toString().isEmpty())
                    campo(col).setValue(v);
            }
    }
    // 2. The PIX sub-tab forward.
    if (l && l->abaPix)
        if (QWidget *aba = Controle(nome(l->abaPix)))
            for (QWidget *p = aba->parentWidget(); p; p = p->parentWidget())
                if (auto *pg = qobject_cast<QTabWidget *>(p)) {
                    pg->setTabVisible(pg->indexOf(aba), true);
                    pg->setCurrentWidget(aba);
                    break;
                }
    // 3. A PIX carries no account.
    campo("CODIGO_BANCO_FORNECEDOR").clear();
    campo("BANCO_CREDITO").clear();
    for (const char *col : kContaFavorecido)
        campo(col).clear();
    if (transferencia) {
        campo("PIX_QRCODE").clear();
    } else {
        campo("TIPO_CHAVE").clear();
        campo("CHAVE_PIX").clear();
    }
    // 4. Itaú pays a PIX to suppliers.
    if (banco == 341) {
        campo("FINALIDADE_DOC").setValue(QStringLiteral("20"));
        if (auto *g = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("cxDBRG_itau_pix"))))
            g->setItemIndex(2);
    }
}

// ---- handlers of no family ----------------------------------------------------------------------

void Form::cxDBRadioGroup10Exit(QObject *)
{
    QWidget *documento = Controle(QStringLiteral("cxDBRadioGroup18"));
    if (!documento || !documento->isVisible() || !MainTable || !MainTable->active())
        return;
    if (campo("TIPO_DOCUMENTO").isNull())
        campo("TIPO_DOCUMENTO").setValue(QStringLiteral("01"));
    FocaControle(documento);
}

void Form::rgpBanrisulCamaraCompensacaoClick(QObject *)
{
    auto *camara = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("rgpBanrisulCamaraCompensacao")));
    if (!camara || !MainTable || !MainTable->active())
        return;
    const bool pix = camara->itemIndex() == 2;
    // 1.
    if (camara->isEnabled()) {
        for (const char *c : {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "ckb_Banrisul_tipo_conta_pix"})
            if (QWidget *w = Controle(nome(c)))
                w->setEnabled(pix);
        if (QWidget *w = Controle(QStringLiteral("edt_Banrisul_chave_pix")))
            HabilitaCampoLogico(w, pix);
    }
    // 2. A code occurs within "45" as the bank's rule reads it; no code occurs in no text.
    const QString forma = modalidade();
    const bool transferenciaPix = !forma.isEmpty() && QStringLiteral("45").contains(forma);
    const DatasetState estado = linha().state();
    if (!transferenciaPix && (estado == DatasetState::Insert || estado == DatasetState::Edit)) {
        campo("CHAVE_PIX").clear();
        campo("TIPO_CHAVE").clear();
    }
    // 3.
    if (pix && !transferenciaPix) {
        ui::messageBox(QStringLiteral("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências "
                                      "via PIX\""),
                       QStringLiteral(".:: Opção Não Disponível ::."), ui::MB_OK | ui::MB_ICONINFORMATION);
        throw platform::Abort();
    }
}

void Form::cxTipoChavePropertiesChange(QObject *)
{
    // Every change of Itaú's key type starts the key again.
    if (auto *m = qobject_cast<DBMemo *>(Controle(QStringLiteral("memoChave"))))
        m->clear();
    if (MainTable && MainTable->active() &&
        (linha().state() == DatasetState::Insert || linha().state() == DatasetState::Edit))
        campo("CHAVE_PIX").clear();
    MudaTipoChavePix(QStringLiteral("cxTipoChave"));
}
