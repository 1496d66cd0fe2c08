#include "U_Titulo_Receber_Novo_Detalhe.h"

#include "U_ConstrucaoDetalhe.h"
#include "U_PesquisaBase.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"

#include <QGroupBox>
#include <QTabWidget>

using namespace platform::controls;
using namespace platform::ui::layout;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Query;

TF_Titulo_Receber_Novo_Detalhe *F_Titulo_Receber_Novo_Detalhe = nullptr;

namespace {

// The bordereau the title belongs to ("Negociação" shows only then).
constexpr platform::TextConstant kBordero = uR"SQL(SELECT /*PRG #4050*/ b.sequencial_bordero, b.data_bordero
  FROM zorva_fin.bordero b
  JOIN zorva_fin.titulo_receber t ON t.sequencial_bordero = b.sequencial_bordero
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
constexpr platform::TextConstant kClienteCnpj = uR"SQL(SELECT /*PRG #4050*/ cgc, razao_social FROM zorva_fin.cliente
 WHERE codigo_cliente = :cliente)SQL";
constexpr platform::TextConstant kConfiguracao = uR"SQL(SELECT /*PRG #4050*/
       coalesce(c.plano_contas_unificado, 0) AS plano_contas_unificado,
       coalesce(c.utiliza_empresa_local, 0) AS utiliza_empresa_local,
       coalesce(c.utiliza_academico, 0) AS utiliza_academico,
       coalesce(c.controla_lucro_perda, 0) AS controla_lucro_perda,
       coalesce(c.codigo_cooperativa, 0) AS codigo_cooperativa,
       coalesce(c.conta_corrente_titulo_receber, 0) AS conta_corrente_titulo_receber
  FROM zorva.config_zorva c)SQL";

ZORVA_SQL_UNIT({"kBordero", kBordero}, {"kClienteCnpj", kClienteCnpj}, {"kConfiguracao", kConfiguracao});

QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

} // namespace

QStringList TF_Titulo_Receber_Novo_Detalhe::Origens(bool Academico)
{
    QStringList o{u("Diversos"), u("Previsões"), u("Faturamento"), u("Contrato"), u("Adiantamento")};
    if (Academico)
        o << u("Mensalidades");
    o << u("Conversão");
    return o;
}

TF_Titulo_Receber_Novo_Detalhe::TF_Titulo_Receber_Novo_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Titulo_Receber_Novo_Detalhe"))
{
    if (!F_Titulo_Receber_Novo_Detalhe)
        F_Titulo_Receber_Novo_Detalhe = this;
    setCaption(u("Detalhes do Título a Receber"));
    auto *dono = qobject_cast<TF_Titulo_Receber_Novo *>(AOwner);
    DataSource *ds =
        dono ? dono->DS_Titulo_Receber : (F_Titulo_Receber_Novo ? F_Titulo_Receber_Novo->DS_Titulo_Receber : nullptr);

    Q_Bordero = new Query(this);
    Q_Bordero->setObjectName(QStringLiteral("Q_Bordero"));
    Q_Bordero->setSql(kBordero);
    Q_ClienteCnpj = new Query(this);
    Q_ClienteCnpj->setObjectName(QStringLiteral("Q_ClienteCnpj"));
    Q_ClienteCnpj->setSql(kClienteCnpj);

    b_parcela =
        new SpeedButton(u("G&erar Parcelas"), ToolBar1, QStringLiteral("b_parcela"), u("Gera as parcelas do Título"));
    b_parcela->setGlyph(QStyle::SP_FileDialogDetailedView);
    b_EnviarAprovacao = new SpeedButton(u("Enviar Aprovação"), ToolBar1, QStringLiteral("b_EnviarAprovacao"),
                                        u("Envia o título para aprovação"));
    b_EnviarAprovacao->setGlyph(QStyle::SP_ArrowForward);
    ToolBar1->addSeparator(QStringLiteral("ToolSeparator_Parcela"), true);
    ToolBar1->addItem(b_parcela);
    ToolBar1->addItem(b_EnviarAprovacao);
    {
        QFont negrito = b_parcela->font();
        negrito.setBold(true);
        const QFontMetrics m(negrito);
        b_parcela->setFixedWidth(qMax(ToolBar1->buttonSize().width(), m.horizontalAdvance(u("Gerar Parcelas")) + 16));
        b_EnviarAprovacao->setFixedWidth(
            qMax(ToolBar1->buttonSize().width(), m.horizontalAdvance(u("Enviar Aprovação")) + 16));
    }

    auto liga = [ds](const char *campo) { return construcao_detalhe::Liga(ds, campo); };
    auto nome = [ds](DBText *&t, const char *objeto, const char *campo) {
        return construcao_detalhe::Nome(t, objeto, ds, campo);
    };
    auto edita = [&liga](DBEdit *&e, const char *objeto, const char *campo, int largura) {
        return make(e, QString::fromLatin1(objeto), liga(campo), fixedWidth(largura));
    };
    auto texto = [&liga](DBText *&t, const char *objeto, const char *campo, int largura) {
        return make(t, QString::fromLatin1(objeto), liga(campo), fixedWidth(largura));
    };
    auto data = [&liga](DBDateEdit *&e, const char *objeto, const char *campo) {
        return make(e, QString::fromLatin1(objeto), liga(campo), fixedWidth(100));
    };
    using construcao_detalhe::Busca;
    using construcao_detalhe::Rotulo;
    constexpr int L = 112; // caption column of the header

    // A code with its search button and looked-up name.
    auto codigo = [&](const char *rotulo, const char *texto_, DBEdit *&e, const char *objeto, const char *campo,
                      SpeedButton *&b, const char *botao, DBText *&t, const char *objetoNome, const char *campoNome) {
        return Row{Rotulo(rotulo, texto_, L), edita(e, objeto, campo, 70), Busca(b, botao),
                   nome(t, objetoNome, campoNome)};
    };

    Column{
        margins(6, 6, 6, 6), spacing(4),
        panel(
            make(Panel_Cabecalho, "Panel_Cabecalho"),
            Row{noMargins(),
                Column{noMargins(), spacing(2),
                       Row{Rotulo("Label_Chave", "Chave", L), texto(DBText_Chave, "DBText_Chave", "CHAVE", 70),
                           Rotulo("Label_Numero", "Número"),
                           edita(DBEdit_Numero, "DBEdit_Numero", "NUMERO_TITULO", 150), space(8),
                           make(DBText_Situacao, "DBText_Situacao", liga("DESCRICAO_SITUACAO_APROVACAO"), bold(),
                                textColor(QColor(128, 0, 0))),
                           stretch()},
                       codigo("Label_Local", "Local", DBEdit_Local, "DBEdit_Local", "CODIGO_EMPRESA_LOCAL", b_Local,
                              "b_Local", DBText_Local, "DBText_Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM"),
                       codigo("Label_Empresa", "Empresa", DBEdit_Empresa, "DBEdit_Empresa", "CODIGO_EMPRESA", b_Empresa,
                              "b_Empresa", DBText_Empresa, "DBText_Empresa", "RAZAO_SOCIAL_EMPRESA"),
                       Row{Rotulo("Label_Cliente", "Cliente", L),
                           edita(DBEdit_Cliente, "DBEdit_Cliente", "CODIGO_CLIENTE", 70), Busca(b_Cliente, "b_Cliente"),
                           nome(DBText_Cliente, "DBText_Cliente", "RAZAO_SOCIAL_CLIENTE")},
                       Row{Rotulo("Label_CnpjCliente", "CNPJ", L), make(Label_Cnpj, "Label_Cnpj"), stretch()},
                       codigo("Label_Especie", "Espécie", DBEdit_Especie, "DBEdit_Especie", "CODIGO_ESPECIE", b_Especie,
                              "b_Especie", DBText_Especie, "DBText_Especie", "DESCRICAO_ESPECIE_TITULO"),
                       Row{make(Label_Empenho, "Label_Empenho", text(u("Empenho")), fixedWidth(L)),
                           edita(DBEdit_Empenho, "DBEdit_Empenho", "CODIGO_EMPENHO", 70), Busca(b_Empenho, "b_Empenho"),
                           nome(DBText_Empenho, "DBText_Empenho", "DESCRICAO_EMPENHO")},
                       Row{make(Label_ObjetoCusto, "Label_ObjetoCusto", text(u("Objeto Custo")), fixedWidth(L)),
                           edita(DBEdit_ObjetoCusto, "DBEdit_ObjetoCusto", "CODIGO_OBJETO_CUSTO", 70),
                           Busca(b_ObjetoCusto, "b_ObjetoCusto"),
                           nome(DBText_ObjetoCusto, "DBText_ObjetoCusto", "DESCRICAO_OBJETO_CUSTO")},
                       stretch()},
                space(8),
                Column{
                    noMargins(), spacing(2),
                    codigo("Label_Agente", "Agente", DBEdit_Agente, "DBEdit_Agente", "CODIGO_REPRESENTANTE", b_Agente,
                           "b_Agente", DBText_Agente, "DBText_Agente", "RAZAO_SOCIAL_REPRESENTANTE"),
                    codigo("Label_EspecieCobranca", "Espécie Cobrança", DBEdit_EspecieCobranca,
                           "DBEdit_EspecieCobranca", "ID_ESPECIE_COBRANCA", b_EspecieCobranca, "b_EspecieCobranca",
                           DBText_EspecieCobranca, "DBText_EspecieCobranca", "DESCRICAO_ESPECIE_COBRANCA"),
                    codigo("Label_Banco", "Banco", DBEdit_Banco, "DBEdit_Banco", "CODIGO_BANCO", b_Banco, "b_Banco",
                           DBText_Banco, "DBText_Banco", "NOME_BANCO"),
                    Row{make(Label_Conta, "Label_Conta", text(u("Conta Corrente")), fixedWidth(L)),
                        edita(DBEdit_Conta, "DBEdit_Conta", "NUMERO_CONTA", 70), Busca(b_Conta, "b_Conta"),
                        nome(DBText_Conta, "DBText_Conta", "NOME_CONTA_CORRENTE")},
                    codigo("Label_Emitente", "Emitente", DBEdit_Emitente, "DBEdit_Emitente", "CODIGO_CLIENTE_EMITENTE",
                           b_Emitente, "b_Emitente", DBText_Emitente, "DBText_Emitente", "EMITENTE"),
                    codigo("Label_Cedente", "Cedente", DBEdit_Cedente, "DBEdit_Cedente", "CODIGO_CEDENTE", b_Cedente,
                           "b_Cedente", DBText_Cedente, "DBText_Cedente", "RAZAO_SOCIAL_CEDENTE"),
                    panel(make(Panel_Correspondente, "Panel_Correspondente"),
                          Column{noMargins(), spacing(2),
                                 Row{noMargins(), Rotulo("Label_BancoCorresp", "Banco Corresp.", L),
                                     texto(DBText_BancoCorresp, "DBText_BancoCorresp", "BANCO_CORRESPONDENTE", 50),
                                     nome(DBText_NomeBancoCorresp, "DBText_NomeBancoCorresp",
                                          "NOME_BANCO_CORRESPONDENTE")},
                                 Row{noMargins(), Rotulo("Label_ContaCorresp", "Conta Corresp.", L),
                                     texto(DBText_ContaCorresp, "DBText_ContaCorresp", "NUMERO_CONTA_CORRES", 80),
                                     nome(DBText_NomeContaCorresp, "DBText_NomeContaCorresp", "NOME_CONTA_CORRES")}}),
                    stretch()},
                space(8),
                Column{noMargins(), spacing(4),
                       make(RevizuDBRadioGroup1, "RevizuDBRadioGroup1", title(QStringLiteral("Origem")), liga("ORIGEM"),
                            fixedWidth(270)),
                       panel(make(GroupBox_Usuarios, "GroupBox_Usuarios", title(u("Usuários")), fixedWidth(270)),
                             Column{margins(6, 14, 6, 4), spacing(2), Rotulo("Label_Criacao", "Criação"),
                                    Row{noMargins(),
                                        texto(DBText_UsuarioCriacao, "DBText_UsuarioCriacao", "USUARIO_CRIACAO", 110),
                                        texto(DBText_DataCriacao, "DBText_DataCriacao", "DATA_CRIACAO", 130)},
                                    Rotulo("Label_Aprovacao", "Aprovação"),
                                    Row{noMargins(),
                                        texto(DBText_UsuarioAprova, "DBText_UsuarioAprova", "USUARIO_APROVA", 110),
                                        texto(DBText_DataAprova, "DBText_DataAprova", "DATA_APROVA", 130)}}),
                       stretch()}}),
        grow(make(PageControl1, "PageControl1"))}
        .attachTo(ClientArea);

    auto aba = [this](QWidget *&w, const char *nome, const char *titulo) {
        w = new QWidget(PageControl1);
        w->setObjectName(QString::fromLatin1(nome));
        PageControl1->addTab(w, u(titulo));
    };
    aba(TabSheet1, "TabSheet1", "Documento");
    aba(TabSheet5, "TabSheet5", "Instruções");
    aba(TabBoleto, "TabBoleto", "Boleto");
    aba(TabSheet4, "TabSheet4", "Negociação");
    aba(TabSheet2, "TabSheet2", "Histórico Recebimento");
    aba(TabConversao, "TabConversao", "Conversão");
    aba(TabSerasa, "TabSerasa", "Serasa/PEFIN");
    aba(TabSheet7, "TabSheet7", "Lucros e Perdas");
    aba(TabSheet3, "TabSheet3", "Observações");
    aba(TabSheet6, "TabSheet6", "Comentários");
    aba(TabSheet8, "TabSheet8", "Comissão");
    aba(TabSheet9, "TabSheet9", "Hist. Cancelamento Baixa");
    PageControl1->setUsesScrollButtons(true);

    constexpr int D = 130;
    Column{
        margins(8, 8, 8, 8),
        spacing(4),
        Row{make(Label_Emissao, "Label_Emissao", text(u("Emissão")), fixedWidth(D)),
            data(DBDateEdit_Emissao, "DBDateEdit_Emissao", "DATA_EMISSAO"), space(16),
            Rotulo("Label_VencimentoOriginal", "Vencimento Original", D),
            data(DBDateEdit_VencimentoOriginal, "DBDateEdit_VencimentoOriginal", "DATA_VENCIMENTO_ORIGINAL"), space(16),
            Rotulo("Label_Vencimento", "Vencimento", 80),
            data(DBDateEdit_Vencimento, "DBDateEdit_Vencimento", "DATA_VENCIMENTO"), stretch()},
        Row{Rotulo("Label_Valor", "Valor", D), edita(DBEdit_Valor, "DBEdit_Valor", "VALOR", 110), space(16),
            Rotulo("Label_Multa", "Multa", D), edita(DBEdit_Multa, "DBEdit_Multa", "MULTA", 100), space(16),
            Rotulo("Label_Mora", "Mora Diária", 80), edita(DBEdit_Mora, "DBEdit_Mora", "MORA_DIARIA", 100), stretch()},
        Row{Rotulo("Label_Desconto", "Desconto", D), edita(DBEdit_Desconto, "DBEdit_Desconto", "DESCONTO", 110),
            Rotulo("Label_Ate", "%  até"), data(DBDateEdit_Desconto, "DBDateEdit_Desconto", "DATA_DESCONTO"), space(16),
            Rotulo("Label_Despesas", "Despesas", 80), edita(DBEdit_Despesas, "DBEdit_Despesas", "DESPESAS", 100),
            stretch()},
        Row{Rotulo("Label_Abatimento", "Abatimento", D),
            texto(DBText_Abatimento, "DBText_Abatimento", "ABATIMENTO", 110), space(16),
            Rotulo("Label_ValorAtualizado", "Valor Atualizado", D),
            make(DBText_ValorAtualizado, "DBText_ValorAtualizado", liga("VALOR_ATUALIZADO"), fixedWidth(110), bold()),
            stretch()},
        Row{Rotulo("Label_Moeda", "Moeda", D), edita(DBEdit_Moeda, "DBEdit_Moeda", "CODIGO_INDICE", 60),
            nome(DBText_Moeda, "DBText_Moeda", "DESCRICAO_INDICE"), Rotulo("Label_CotacaoDia", "Cotação Dia"),
            texto(DBText_CotacaoDia, "DBText_CotacaoDia", "COTACAO_DIA", 170),
            Rotulo("Label_CotacaoEmissao", "Cotação Dia Emissão"),
            texto(DBText_CotacaoEmissao, "DBText_CotacaoEmissao", "COTACAO_EMISSAO", 170)},
        Row{Rotulo("Label_FechamentoCambio", "Fechamento Câmbio", D),
            data(DBDateEdit_FechamentoCambio, "DBDateEdit_FechamentoCambio", "DATA_FECHAMENTO_CAMBIO"),
            edita(DBEdit_ValorFechamentoCambio, "DBEdit_ValorFechamentoCambio", "VALOR_FECHAMENTO_CAMBIO", 100),
            space(16), Rotulo("Label_NumeroTituloBanco", "Nº Título Banco"),
            edita(DBEdit_NumeroTituloBanco, "DBEdit_NumeroTituloBanco", "NUMERO_TITULO_BANCO", 150), stretch()},
        Row{Rotulo("Label_NotaSaida", "Nota Saída", D), texto(DBText_NotaSaida, "DBText_NotaSaida", "NOTA_SAIDA", 90),
            Rotulo("Label_EspecieNota", "Espécie"), texto(DBText_EspecieNota, "DBText_EspecieNota", "ESPECIE_NOTA", 60),
            Rotulo("Label_SerieNota", "Série"), texto(DBText_SerieNota, "DBText_SerieNota", "SERIE_NOTA", 60),
            stretch()},
        Rotulo("Label_Observacao", "Observação"),
        grow(make(DBMemo_Observacao, "DBMemo_Observacao", liga("OBSERVACAO")))}
        .attachTo(TabSheet1);
    DBMemo_Observacao->setMaxLength(1024);

    Column{margins(8, 8, 8, 8), spacing(4),
           Row{Rotulo("Label_DataLucroPerda", "Data", 80),
               data(DBDateEdit_LucroPerda, "DBDateEdit_LucroPerda", "DATA_LUCRO_PERDA"), space(16),
               Rotulo("Label_IndiceLucroPerda", "Índice"),
               edita(DBEdit_IndiceLucroPerda, "DBEdit_IndiceLucroPerda", "CODIGO_INDICE_LUCRO_PERDA", 60), space(16),
               Rotulo("Label_ValorLucroPerda", "Valor"),
               edita(DBEdit_ValorLucroPerda, "DBEdit_ValorLucroPerda", "VALOR_LUCRO_PERDA", 110), stretch()},
           stretch()}
        .attachTo(TabSheet7);
    defineTamanhoCliente(1000, 620);

    // F3 in a code field clicks its search button, when enabled.
    const std::pair<DBEdit *, SpeedButton *> buscas[] = {{DBEdit_Cliente, b_Cliente},
                                                         {DBEdit_Empenho, b_Empenho},
                                                         {DBEdit_ObjetoCusto, b_ObjetoCusto},
                                                         {DBEdit_Banco, b_Banco},
                                                         {DBEdit_Conta, b_Conta},
                                                         {DBEdit_Empresa, b_Empresa},
                                                         {DBEdit_Local, b_Local},
                                                         {DBEdit_Especie, b_Especie},
                                                         {DBEdit_Agente, b_Agente},
                                                         {DBEdit_EspecieCobranca, b_EspecieCobranca},
                                                         {DBEdit_Emitente, b_Emitente},
                                                         {DBEdit_Cedente, b_Cedente}};
    for (const auto &[campo, botao] : buscas) {
        SpeedButton *b = botao;
        AoPressionarTecla(campo, [b](int &key) {
            if (key != Qt::Key_F3 || !b->isEnabled())
                return;
            key = 0;
            b->performClick();
        });
        // The lookups and exit checks come with the title-entry work.
        botao->onClick = [](QObject *) { FuncaoIndisponivel(); };
    }
    b_parcela->onClick = [this](QObject *s) { b_parcelaClick(s); };
    b_EnviarAprovacao->onClick = [this](QObject *s) { b_EnviarAprovacaoClick(s); };
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { platform::ui::guarded([this] { PageControl1Change(PageControl1); }); });
}

TF_Titulo_Receber_Novo_Detalhe::~TF_Titulo_Receber_Novo_Detalhe()
{
    if (F_Titulo_Receber_Novo_Detalhe == this)
        F_Titulo_Receber_Novo_Detalhe = nullptr;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlBordero()
{
    return kBordero;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlClienteCnpj()
{
    return kClienteCnpj;
}

void TF_Titulo_Receber_Novo_Detalhe::FormCreate(QObject *Sender)
{
    // 1. to 5.
    TF_DetailGrid2::FormCreate(Sender);
    const platform::db::Row c = platform::db::selectRow(BaseDados(), kConfiguracao);
    const bool academico = c && c["UTILIZA_ACADEMICO"].asInteger() == 1;
    QStringList valores{QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("F"), QStringLiteral("T"),
                        QStringLiteral("A")};
    if (academico)
        valores << QStringLiteral("M");
    valores << QStringLiteral("O");
    RevizuDBRadioGroup1->setItems(Origens(academico));
    RevizuDBRadioGroup1->setValues(valores);
    RevizuDBRadioGroup1->setColumns(2);
    ImpressaoBoletoPelaTelaTituloReceber = false;
    vErroHomologacao = false;
}

void TF_Titulo_Receber_Novo_Detalhe::FormShow(QObject *Sender)
{
    // 1. and 2.
    PesquisarConta = false;
    mora = 0;
    multa = 0;
    const platform::db::Row c = platform::db::selectRow(BaseDados(), kConfiguracao);
    plano_contas_unificado = c ? c["PLANO_CONTAS_UNIFICADO"].asInteger() : 0;
    nUtilizaEmpresaLocal = c ? c["UTILIZA_EMPRESA_LOCAL"].asInteger() : 0;
    Label_Empenho->setText(plano_contas_unificado == 1 ? u("Conta Contábil") : u("Empenho"));
    // 5. and 6.
    FirstTabField = DBEdit_Local;
    if (!ImpressaoBoletoPelaTelaTituloReceber)
        TF_DetailGrid2::FormShow(Sender);
    if (F_Titulo_Receber_Novo)
        MainTable = F_Titulo_Receber_Novo->Q_Titulo_Receber;
    if (!MainTable || !MainTable->active())
        return;
    Query &t = *MainTable;
    const QVariant chave = t.fieldByName(QStringLiteral("CHAVE")).value();
    // 8. The correspondent bank only for a title that has one.
    Panel_Correspondente->setVisible(!t.fieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).isNull());
    // 9. and 10. "Negociação" for a title of a bordereau; "Observações" with a cooperative.
    Q_Bordero->close();
    Q_Bordero->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setValue(chave);
    Q_Bordero->open();
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet4), !Q_Bordero->isEmpty());
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), c && c["CODIGO_COOPERATIVA"].asInteger() > 0);
    // 12. The client's CNPJ.
    Q_ClienteCnpj->close();
    Q_ClienteCnpj->paramByName(QStringLiteral("cliente"))
        .setValue(t.fieldByName(QStringLiteral("CODIGO_CLIENTE")).value());
    Q_ClienteCnpj->open();
    Label_Cnpj->setText(Q_ClienteCnpj->isEmpty() ? QString()
                                                 : Q_ClienteCnpj->fieldByName(QStringLiteral("CGC")).asString());
    // 13. and 14.
    PageControl1->setCurrentWidget(TabSheet1);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet7), c && c["CONTROLA_LUCRO_PERDA"].asInteger() == 1);
    // 18.
    gerou_parcela = 0;
    gerou_abatimento_integral = 0;
    // 21. The account number by setting.
    const bool conta = c && c["CONTA_CORRENTE_TITULO_RECEBER"].asInteger() == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{Label_Conta, DBEdit_Conta, b_Conta, DBText_Conta})
        w->setVisible(conta);
    // 25.
    old_banco = t.fieldByName(QStringLiteral("CODIGO_BANCO")).asFloat();
    old_conta = t.fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).asFloat();
    // 33. Collection consultation: everything closed but "Sair".
    if (F_Titulo_Receber_Novo && F_Titulo_Receber_Novo->ConsultaParametrosCobranca) {
        HabilitaControles(this, false);
        B_Sair->setEnabled(true);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::FormClose(QObject *Sender, platform::ui::CloseAction &Action)
{
    TF_DetailGrid2::FormClose(Sender, Action);
    if (F_Titulo_Receber_Novo)
        F_Titulo_Receber_Novo->id_adiantamento_fornecedor = 0;
}

void TF_Titulo_Receber_Novo_Detalhe::PageControl1Change(QObject *) {}

void TF_Titulo_Receber_Novo_Detalhe::b_parcelaClick(QObject *)
{
    FuncaoIndisponivel();
}

void TF_Titulo_Receber_Novo_Detalhe::b_EnviarAprovacaoClick(QObject *)
{
    FuncaoIndisponivel();
}
