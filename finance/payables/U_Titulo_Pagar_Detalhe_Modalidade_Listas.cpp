// The fixed-list forms of posting of "Modalidade de Pagamento": Bradesco with the PAGFOR layout,
// HSBC, Banco Real and Unibanco. Each combo stores the chosen item's text (DESCRICAO_MODALIDADE);
// its change handler turns the item's position into the bank's code (the items and codes are the
// bank's row of Bancos(), U_Titulo_Pagar_Detalhe_Modalidade_Bancos.cpp) and applies that code's
// row of the bank's table below: the defaults, the columns cleared and, on Bradesco and HSBC, the
// only sub-tab shown; Real and Unibanco then rearrange through AjustaPaineisModalidade. Showing a
// line runs none of them. Also the exits of Bradesco's DOC/TED page and of HSBC's credit page and
// the font of the person-type choices.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "db/Dataset.h"

#include <QLabel>
#include <QTabWidget>

using namespace platform::controls;
using platform::db::DatasetState;
using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace {

QString nome(const char *n)
{
    return QString::fromLatin1(n);
}

// A column written by a form of posting: `valor` null clears it; `soNovo` only on a new line.
struct Valor {
    const char *coluna;
    const char *valor;
    bool soNovo = false;
};

// A control left as it is, made editable or made read-only.
enum class Ed { Mantem, Editavel, SomenteLeitura };

// Bradesco (PAGFOR layout): the page each code makes the only visible one of PageControl2.
struct FormaPagfor {
    const char *codigo;
    const char *pagina;
    const char16_t *titulo; // the page's caption (null: as it is)
    Ed valor;               // the amount DBEdit1
    int tipoDocumento;      // "Tipo de Documento" of the credit page: 1 shown, 0 hidden, -1 as it is
    int hora;               // "Hora Consulta Saldo" of the page shown: 1 shown, 0 hidden, -1 as it is
    bool doc;               // the DOC/TED groups enabled, the holder's click run
    Valor valores[3] = {};
};
constexpr FormaPagfor kFormasPagfor[] = {
    {"01", "TabSheet_cc", u"Crédito em Conta Corrente", Ed::Editavel, 1, 0, false, {{"TIPO_DOCUMENTO", "05", true}}},
    {"02", "TabSheet_ChequeOp", nullptr, Ed::SomenteLeitura, -1, -1, false},
    {"03", "TabSheet_doc", u"DOC - Documento de Ordem de Crédito", Ed::Editavel, -1, 0, true},
    {"05", "TabSheet_cc", u"Crédito em Conta Corrente Real Time", Ed::Editavel, 0, 1, false},
    {"07", "TabSheet_doc", u"TED CIP", Ed::SomenteLeitura, -1, 1, true, {{"CAMPO_LIVRE", "C", true}}},
    {"08", "TabSheet_doc", u"TED STR", Ed::Editavel, -1, 1, true},
    {"31", "TabSheet_terceiro", nullptr, Ed::SomenteLeitura, -1, -1, false},
    {"30", "TabDDA", u"Rastreamento de Titulos (DDA)", Ed::Mantem, -1, -1, false},
};

// HSBC: the credit page (TabSheet1) or the slip page (TabSheet2), the state of the credit
// controls, and the payee bank: 399 when empty (`bancoPadrao`), a 399 cleared (`limpa399`).
struct FormaHsbc {
    const char *codigo;
    bool credito;
    const char16_t *titulo;
    Ed agencia, conta, valor, servico;
    bool inss; // the INSS payment code shown (otherwise hidden and its columns cleared)
    bool bancoPadrao, limpa399;
    Valor valores[3] = {};
};
constexpr FormaHsbc kFormasHsbc[] = {
    {"01",
     true,
     u"Crédito em Conta Corrente",
     Ed::Editavel,
     Ed::Editavel,
     Ed::Editavel,
     Ed::Editavel,
     false,
     true,
     false,
     {{"TIPO_CONTA", "1", true}}},
    {"02", true, u"Crédito Administrativo", Ed::Editavel, Ed::SomenteLeitura, Ed::Mantem, Ed::Editavel, false, true,
     false},
    {"03", true, u"DOC - Documento de Ordem de Crédito", Ed::Editavel, Ed::Editavel, Ed::Editavel, Ed::Editavel, false,
     false, false},
    {"05",
     true,
     u"Crédito em Conta Poupança",
     Ed::SomenteLeitura,
     Ed::Editavel,
     Ed::Editavel,
     Ed::Editavel,
     false,
     true,
     false,
     {{"TIPO_CONTA", "2"}}},
    {"07", true, u"Emissão de Cheque Salário", Ed::SomenteLeitura, Ed::SomenteLeitura, Ed::Mantem, Ed::Editavel, false,
     true, false},
    {"34",
     true,
     u"Arrecadação de Tributos Federeais",
     Ed::SomenteLeitura,
     Ed::SomenteLeitura,
     Ed::Mantem,
     Ed::SomenteLeitura,
     true,
     true,
     false,
     {{"FINALIDADE_DOC", "95"}}},
    {"30",
     false,
     u"Liquidação de Títulos em Carteira de Cobrança no HSBC",
     Ed::Mantem,
     Ed::Mantem,
     Ed::Mantem,
     Ed::Mantem,
     true,
     false,
     false,
     {{"TIPO_CONTA", "1"}, {"FINALIDADE_DOC", "1"}}},
    {"31",
     false,
     u"Liquidação de Títulos em Carteira de Cobrança em outros Bancos",
     Ed::Mantem,
     Ed::Mantem,
     Ed::Mantem,
     Ed::Mantem,
     true,
     false,
     true,
     {{"TIPO_CONTA", "1"}, {"FINALIDADE_DOC", "1"}}},
};

// Banco Real and Unibanco: the columns each code writes; `contribuinte` clears the taxpayer
// (TIPO_CONTRIBUINTE, ID_CONTRIBUINTE).
struct FormaFixa {
    const char *codigo;
    bool contribuinte;
    Valor valores[3] = {};
};
constexpr FormaFixa kFormasReal[] = {
    {"01", true, {{"CODIGO_BANCO_FORNECEDOR", "356"}}},
    {"02", true, {{"CONTA_CORRENTE_FORNECEDOR", ""}, {"DIGITO_CONTA_FORNECEDOR", ""}}},
    {"03", true},
    {"10",
     true,
     {{"CODIGO_BANCO_FORNECEDOR", "356"}, {"CONTA_CORRENTE_FORNECEDOR", ""}, {"DIGITO_CONTA_FORNECEDOR", ""}}},
    {"11", false}, // its purpose depends on the FGTS box (below)
    {"16", false, {{"FINALIDADE_DOC", "22", true}}},
    {"17", false, {{"FINALIDADE_DOC", "22", true}}},
    {"18",
     false,
     {{"FINALIDADE_DOC", "22", true},
      {"CODIGO_RECEITA_TRIBUTO", "6106", true},
      {"VALOR_RECEITA_BRUTA_ACUMULADA", "0", true}}},
    {"20", false},
    {"22", false, {{"FINALIDADE_DOC", "22", true}}},
    {"23", false, {{"FINALIDADE_DOC", "22", true}}},
    {"24", false, {{"FINALIDADE_DOC", "22", true}}},
    {"25", false, {{"FINALIDADE_DOC", "22", true}}},
    {"26", false, {{"FINALIDADE_DOC", "22"}}},
    {"27", false, {{"FINALIDADE_DOC", "22"}, {"NUMERO_PARCELA_NOTIFICACAO", "5"}}},
    {"30", false, {{"FINALIDADE_DOC", "98"}}},
    {"31", true, {{"FINALIDADE_DOC", "98"}}},
    {"41", true},
    {"43", true},
};
// Real's taxes (items 5 to 14) carry no favoured party.
constexpr const char *kTributosReal[] = {"16", "17", "18", "20", "22", "23", "24", "25", "26", "27"};

constexpr FormaFixa kFormasUnibanco[] = {
    {"01", true, {{"FINALIDADE_DOC", "2", true}}},
    {"02",
     true,
     {{"FINALIDADE_DOC", "2", true}, {"CODIGO_COMPENSACAO", "5", true}, {"CODIGO_BANCO_FORNECEDOR", "409"}}},
    {"03", true, {{"FINALIDADE_DOC", ""}, {"CODIGO_BANCO_FORNECEDOR", "409"}}},
    {"04", true, {{"CODIGO_BANCO_FORNECEDOR", "409"}, {"FINALIDADE_DOC", "7", true}}},
    {"30", true},
    {"31", true, {{"FINALIDADE_DOC", "9"}}},
    {"05", false, {{"TIPO_CONTRIBUINTE", "1"}, {"FINALIDADE_DOC", "6"}, {"CODIGO_RECEITA_TRIBUTO", "6106", true}}},
    {"06", false, {{"TIPO_CONTRIBUINTE", "1"}, {"FINALIDADE_DOC", "6"}}},
    {"07", false, {{"TIPO_CONTRIBUINTE", "1"}, {"FINALIDADE_DOC", "6"}}},
};

template <typename T, size_t N>
const T *linhaDe(const T (&tabela)[N], const QString &codigo)
{
    for (const T &l : tabela)
        if (codigo == QLatin1String(l.codigo))
            return &l;
    return nullptr;
}

// The page `pagina` the only visible page of its page control, made active and visible.
QTabWidget *soAPagina(Janela &f, const char *paginas, const char *pagina, const char16_t *titulo)
{
    auto *pg = qobject_cast<QTabWidget *>(f.Controle(nome(paginas)));
    QWidget *p = f.Controle(nome(pagina));
    if (!pg || !p)
        return pg;
    pg->setVisible(true);
    for (int i = 0; i < pg->count(); ++i)
        pg->setTabVisible(i, pg->widget(i) == p);
    pg->setCurrentWidget(p);
    if (titulo)
        pg->setTabText(pg->indexOf(p), QString::fromUtf16(titulo));
    return pg;
}

void mostra(Janela &f, std::initializer_list<const char *> nomes, bool sim)
{
    for (const char *n : nomes)
        if (QWidget *w = f.Controle(nome(n)))
            w->setVisible(sim);
}

// An edit or a radio group made editable (window colour) or read-only (menu colour).
void edita(Janela &f, std::initializer_list<const char *> nomes, Ed estado)
{
    if (estado == Ed::Mantem)
        return;
    const bool leitura = estado == Ed::SomenteLeitura;
    for (const char *n : nomes) {
        QWidget *w = f.Controle(nome(n));
        if (auto *e = qobject_cast<DBEdit *>(w)) {
            e->setReadOnly(leitura);
            PintaFundo(e, leitura ? kCorMenu : kCorJanela);
        } else if (auto *g = qobject_cast<DBRadioGroup *>(w)) {
            g->setReadOnly(leitura);
        }
    }
}

void semNegrito(Janela &f, std::initializer_list<const char *> nomes)
{
    for (const char *n : nomes)
        if (QWidget *w = f.Controle(nome(n))) {
            QFont fonte = w->font();
            fonte.setBold(false);
            w->setFont(fonte);
        }
}

} // namespace

// ---- wiring -----------------------------------------------------------------------------------

void Janela::ConstroiListas()
{
    auto muda = [this](const char *combo, void (Janela::*h)(QObject *)) {
        if (auto *c = qobject_cast<DBComboBox *>(Controle(nome(combo))))
            c->onChange = [this, h](QObject *s) { (this->*h)(s); };
    };
    muda("DBComboBox1", &Janela::DBComboBox1Change);
    muda("DBComboBox2", &Janela::DBComboBox2Change);
    muda("dbFormaLancamentoReal", &Janela::dbFormaLancamentoRealChange);
    muda("dbFormaLancamentoUnb", &Janela::dbFormaLancamentoUnbChange);
    auto saida = [this](const char *controle, void (Janela::*h)(QObject *)) {
        QWidget *w = Controle(nome(controle));
        if (auto *e = qobject_cast<DBEdit *>(w))
            e->onExit = [this, h](QObject *s) { (this->*h)(s); };
        else if (auto *g = qobject_cast<DBRadioGroup *>(w))
            g->onExit = [this, h](QObject *s) { (this->*h)(s); };
    };
    saida("RevizuRadioGroup2", &Janela::RevizuRadioGroup2Exit);
    saida("RevizuRadioGroup3", &Janela::RevizuRadioGroup3Exit);
    saida("RevizuDBDateTimeEdit4", &Janela::RevizuDBDateTimeEdit4Exit);
    saida("RevizuDBRadioGroup6", &Janela::RevizuDBRadioGroup6Exit);
    saida("DBEdit5", &Janela::DBEdit5Exit);
    // The person-type and credit choices shown without bold when their tab or page shows.
    auto aoMostrar = [this](QTabWidget *pg, const char *pagina, void (Janela::*h)(QObject *)) {
        QWidget *p = Controle(nome(pagina));
        if (!pg || !p)
            return;
        connect(pg, &QTabWidget::currentChanged, this, [this, pg, p, h](int) {
            if (pg->currentWidget() == p)
                (this->*h)(p);
        });
    };
    aoMostrar(PageControl1, "TabBrasil", &Janela::TabBrasilShow);
    aoMostrar(PageControl1, "TabReal", &Janela::TabRealShow);
    for (const auto &[paginas, pagina] :
         {std::pair{"pgBrasil", "TabCreditoCCBB"}, std::pair{"pgReal", "TabCreditoCCReal"},
          std::pair{"pgUnibanco", "TabCreditoCCUnb"}, std::pair{"pgItau", "TabCreditoCCItau"},
          std::pair{"pgSantander", "TabCreditoCCSantander"}})
        aoMostrar(qobject_cast<QTabWidget *>(Controle(nome(paginas))), pagina, &Janela::TabCreditoCCBBShow);
}

// ---- Bradesco (PAGFOR layout) -------------------------------------------------------------------

void Janela::DBComboBox1Change(QObject *)
{
    if (!MainTable || !MainTable->active())
        return;
    const FormaPagfor *l = linhaDe(kFormasPagfor, CodigoDaFormaEscolhida(QStringLiteral("DBComboBox1")));
    if (!l)
        return;
    campo("MODALIDADE_PAGAMENTO").setValue(nome(l->codigo));
    soAPagina(*this, "PageControl2", l->pagina, l->titulo);
    edita(*this, {"DBEdit1"}, l->valor);
    const QString codigo = nome(l->codigo);
    if (QLatin1String(l->pagina) == QLatin1String("TabSheet_cc")) {
        if (codigo == QLatin1String("01"))
            campo("INSTRUCAO").clear();
        if (l->tipoDocumento >= 0)
            mostra(*this, {"Label45", "RevizuRadioGroup5"}, l->tipoDocumento == 1);
        if (l->hora >= 0)
            mostra(*this, {"Label3", "RevizuDBDateTimeEdit1"}, l->hora == 1);
    }
    if (l->doc) {
        for (const char *g : {"RevizuRadioGroup2", "RevizuRadioGroup3", "RevizuRadioGroup4"})
            if (QWidget *w = Controle(nome(g)))
                w->setEnabled(true);
        RevizuRadioGroup2Click(Controle(QStringLiteral("RevizuRadioGroup2")));
        if (l->hora >= 0)
            mostra(*this, {"Label2", "RevizuDBDateTimeEdit4"}, l->hora == 1);
    }
    for (const Valor &v : l->valores)
        if (v.coluna && (!v.soNovo || inserindo()))
            campo(v.coluna).setValue(nome(v.valor));
    const platform::db::Field &banco = campo("CODIGO_BANCO_FORNECEDOR");
    if (codigo == QLatin1String("31") && banco.asLargeInt() > 0)
        edBancoExit(Controle(QStringLiteral("edBanco")));
    // The barcode pieces of a tracked slip only for a slip of another bank.
    if (codigo == QLatin1String("30"))
        mostra(*this, {"Panel14"}, !banco.isBlank() && banco.asLargeInt() != 237);
}

void Janela::RevizuRadioGroup2Exit(QObject *)
{
    if (campo("FINALIDADE_DOC").isNull())
        campo("FINALIDADE_DOC").setValue(QStringLiteral("1"));
    QWidget *outra = Controle(QStringLiteral("RevizuRadioGroup3"));
    FocaControle(outra && outra->isVisible() ? outra : Controle(QStringLiteral("RevizuRadioGroup4")));
}

void Janela::RevizuRadioGroup3Exit(QObject *)
{
    // The one-digit account types are those of the credit page.
    const platform::db::Field &tipo = campo("TIPO_CONTA");
    const QString t = tipo.asString().trimmed();
    if (tipo.isNull() || t == QLatin1String("1") || t == QLatin1String("2")) {
        campo("TIPO_CONTA").setValue(QStringLiteral("01"));
        FocaControle(Controle(QStringLiteral("RevizuDBRadioGroup1")));
    }
}

void Janela::RevizuDBDateTimeEdit4Exit(QObject *)
{
    const QString titularidade = campo("CAMPO_LIVRE").asString().trimmed();
    if (titularidade != QLatin1String("C") && titularidade != QLatin1String("D"))
        campo("CAMPO_LIVRE").setValue(QStringLiteral("C"));
    FocaControle(Controle(QStringLiteral("RevizuRadioGroup2")));
}

// ---- HSBC ---------------------------------------------------------------------------------------

void Janela::DBComboBox2Change(QObject *)
{
    if (!MainTable || !MainTable->active())
        return;
    const FormaHsbc *l = linhaDe(kFormasHsbc, CodigoDaFormaEscolhida(QStringLiteral("DBComboBox2")));
    if (!l)
        return; // the blank item
    campo("MODALIDADE_PAGAMENTO").setValue(nome(l->codigo));
    soAPagina(*this, "PageControl3", l->credito ? "TabSheet1" : "TabSheet2", l->titulo);
    platform::db::Field &banco = campo("CODIGO_BANCO_FORNECEDOR");
    if (l->credito) {
        edita(*this, {"DBEdit7", "DBEdit9"}, l->agencia);
        edita(*this, {"DBEdit8", "DBEdit10"}, l->conta);
        edita(*this, {"DBEdit3"}, l->valor);
        edita(*this, {"RevizuDBRadioGroup12"}, l->servico);
        mostra(*this, {"Label17", "DBEdit11", "DBText4", "SpeedButton9"}, l->inss);
        if (!l->inss) {
            campo("CODIGO_PARAMETRO_PAG_INSS").clear();
            campo("ID_PARAMETRO_PAGAMENTO_INSS").clear();
        }
    }
    for (const Valor &v : l->valores)
        if (v.coluna && (!v.soNovo || inserindo()))
            campo(v.coluna).setValue(nome(v.valor));
    if (l->limpa399 && banco.asLargeInt() == 399)
        banco.clear();
    if (l->bancoPadrao) {
        if (banco.isNull())
            banco.setValue(399);
        SaiDoBancoFornecedor(QStringLiteral("DBEdit6"));
    }
    if (!l->credito && QLatin1String(l->codigo) == QLatin1String("30")) {
        if (banco.isNull())
            banco.setValue(399);
        DBEdit13Exit(Controle(QStringLiteral("DBEdit13")));
    }
}

void Janela::RevizuDBRadioGroup6Exit(QObject *)
{
    if (campo("FINALIDADE_DOC").isNull())
        campo("FINALIDADE_DOC").setValue(QStringLiteral("20"));
}

void Janela::DBEdit5Exit(QObject *Sender)
{
    RevizuDBRadioGroup6Exit(Sender);
}

// ---- Banco Real and Unibanco ------------------------------------------------------------------------

namespace {

// Steps 1 and 2 of the Real and Unibanco changes: the INSS code cleared, a new line's defaults,
// then the chosen item's code and columns. The chosen code ("" when none).
template <size_t N>
QString aplicaFormaFixa(Janela &f, const char *combo, const FormaFixa (&tabela)[N],
                        std::initializer_list<Valor> padroesNovo)
{
    platform::db::Dataset &linha = *f.MainTable;
    auto campo = [&linha](const char *c) -> platform::db::Field & { return linha.fieldByName(nome(c)); };
    campo("CODIGO_PARAMETRO_PAG_INSS").clear();
    campo("ID_PARAMETRO_PAGAMENTO_INSS").clear();
    const bool novo = linha.state() == DatasetState::Insert;
    if (novo)
        for (const Valor &v : padroesNovo)
            campo(v.coluna).setValue(nome(v.valor));
    const QString codigo = f.CodigoDaFormaEscolhida(nome(combo));
    if (const FormaFixa *l = linhaDe(tabela, codigo)) {
        campo("MODALIDADE_PAGAMENTO").setValue(codigo);
        if (l->contribuinte) {
            campo("TIPO_CONTRIBUINTE").clear();
            campo("ID_CONTRIBUINTE").clear();
        }
        for (const Valor &v : l->valores)
            if (v.coluna && (!v.soNovo || novo))
                campo(v.coluna).setValue(nome(v.valor));
    }
    return codigo;
}

} // namespace

void Janela::dbFormaLancamentoRealChange(QObject *)
{
    if (!MainTable || !MainTable->active())
        return;
    // 1.-2.
    const QString codigo =
        aplicaFormaFixa(*this, "dbFormaLancamentoReal", kFormasReal,
                        {{"TIPO_PESSOA_FAVORECIDO", "F"}, {"TIPO_CONTRIBUINTE", "2"}, {"FINALIDADE_DOC", "20"}});
    // Bills: the purpose by the FGTS box.
    if (codigo == QLatin1String("11") && inserindo()) {
        const platform::db::Field *fgts = MainTable->findField(QStringLiteral("PAGAMENTO_FGTS"));
        campo("FINALIDADE_DOC").setValue(fgts && fgts->asInteger() != 0 ? QStringLiteral("22") : QStringLiteral("98"));
    }
    // 3. Taxes, and no item at all, carry no favoured party.
    bool tributo = codigo.isEmpty();
    for (const char *t : kTributosReal)
        tributo = tributo || codigo == QLatin1String(t);
    if (tributo) {
        campo("RAZAO_SOCIAL_FAVORECIDO").setValue(QString());
        campo("TIPO_PESSOA_FAVORECIDO").setValue(QString());
    }
    // 4.
    AjustaPaineisModalidade();
}

void Janela::dbFormaLancamentoUnbChange(QObject *)
{
    if (!MainTable || !MainTable->active())
        return;
    // 1.-2.
    aplicaFormaFixa(*this, "dbFormaLancamentoUnb", kFormasUnibanco,
                    {{"TIPO_PESSOA_FAVORECIDO", "F"}, {"CODIGO_COMPENSACAO", "5"}});
    // 3.
    AjustaPaineisModalidade();
}

// ---- the font of the person-type and credit choices ---------------------------------------------

void Janela::TabBrasilShow(QObject *)
{
    semNegrito(*this, {"rgTipoPessoaBB"});
}

void Janela::TabRealShow(QObject *)
{
    semNegrito(*this, {"rgTipoPessoaReal"});
}

void Janela::TabCreditoCCBBShow(QObject *)
{
    semNegrito(*this, {"rgCamaraCompensacaoReal", "rgTipoServicoReal"});
}
