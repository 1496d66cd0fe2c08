#include "U_Nota_Faturada_Detalhe_Impressao.h"

#include "C_PesquisaGlobal.h"
#include "NotasManuais.h"
#include "RotinasImpressaoBoleto.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "textprint/TextPrinter.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QLabel>
#include <QStringList>
#include <algorithm>

using namespace platform::controls;
namespace ui = platform::ui;

TF_Nota_Faturada_Detalhe_Impressao *F_Nota_Faturada_Detalhe_Impressao = nullptr;

namespace {

// The invoices of a load with open titles of collection types "CO", one row per bank and
// invoice; the titles' client with its collection address when it has one. A relation that
// names no invoice stands for every invoice of its order.
constexpr platform::TextConstant kNota = uR"SQL(SELECT /*PRG# 4493*/ t.codigo_banco, ns.sequencial_nota_saida,
       ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc, c.inscricao_estadual, c.razao_social,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.cep_cobranca, c.cep) AS cep,
       ci.descricao AS cidade, ci.uf,
       CASE WHEN bool_and(nullif(btrim(t.numero_titulo_banco), '') IS NOT NULL) THEN 'Impresso' ELSE 'Gerado' END
         AS situacao_titulo,
       max(CASE WHEN c.utiliza_mora_propria = 1 THEN c.percentual_mora_diaria ELSE e.percentual_mora_diaria END)
         / 100 AS mora_diaria,
       (SELECT count(*)
          FROM zorva_ven.pedido p2
          JOIN zorva_fin.representante rp ON rp.codigo_representante = p2.codigo_representante
          JOIN zorva_fin.cliente c2 ON c2.codigo_cliente = p2.codigo_cliente
         WHERE p2.sequencial_romaneio = ro.sequencial_romaneio
           AND rp.composicao_comissao = 'R'
           AND rp.id_entidade = c2.id_entidade) AS marchant,
       CAST(ro.distribuir AS varchar) AS distribuir
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_fin.relacionamento_titulo_receber rt ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
  JOIN zorva_ven.pedido p ON p.sequencial_pedido = rt.sequencial_pedido
  JOIN zorva_ven.romaneio ro ON ro.sequencial_romaneio = p.sequencial_romaneio
  JOIN zorva_mat.nota_saida ns
    ON ns.sequencial_nota_saida = rt.sequencial_nota_saida
    OR (rt.sequencial_nota_saida IS NULL AND ns.sequencial_pedido = p.sequencial_pedido)
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE ro.sequencial_romaneio = :ROMANEIO
   AND t.data_baixa IS NULL
   AND e.tipo = 'CO'
 GROUP BY t.codigo_banco, ns.sequencial_nota_saida, ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc,
          c.inscricao_estadual, c.razao_social, c.endereco_cobranca, c.endereco, c.cep_cobranca, c.cep, ci.descricao,
          ci.uf, ro.sequencial_romaneio, ro.distribuir
 ORDER BY ns.nota_saida)SQL";

// As kNota, for a distributed load: the invoice's client, and the order category.
constexpr platform::TextConstant kNotaMarchant = uR"SQL(SELECT /*PRG# 4493*/ t.codigo_banco, ns.sequencial_nota_saida,
       ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc, c.inscricao_estadual, c.razao_social,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.cep_cobranca, c.cep) AS cep,
       ci.descricao AS cidade, ci.uf,
       CASE WHEN bool_and(nullif(btrim(t.numero_titulo_banco), '') IS NOT NULL) THEN 'Impresso' ELSE 'Gerado' END
         AS situacao_titulo,
       max(CASE WHEN c.utiliza_mora_propria = 1 THEN c.percentual_mora_diaria ELSE e.percentual_mora_diaria END)
         / 100 AS mora_diaria,
       (SELECT count(*)
          FROM zorva_ven.pedido p2
          JOIN zorva_fin.representante rp ON rp.codigo_representante = p2.codigo_representante
          JOIN zorva_fin.cliente c2 ON c2.codigo_cliente = p2.codigo_cliente
         WHERE p2.sequencial_romaneio = ro.sequencial_romaneio
           AND rp.composicao_comissao = 'R'
           AND rp.id_entidade = c2.id_entidade) AS marchant,
       CAST(ro.distribuir AS varchar) AS distribuir, ns.sequencial_categoria_pedido
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_fin.relacionamento_titulo_receber rt ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
  JOIN zorva_ven.pedido p ON p.sequencial_pedido = rt.sequencial_pedido
  JOIN zorva_ven.romaneio ro ON ro.sequencial_romaneio = p.sequencial_romaneio
  JOIN zorva_mat.nota_saida ns
    ON ns.sequencial_nota_saida = rt.sequencial_nota_saida
    OR (rt.sequencial_nota_saida IS NULL AND ns.sequencial_pedido = p.sequencial_pedido)
  JOIN zorva_fin.cliente c ON c.codigo_cliente = ns.codigo_cliente
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE ro.sequencial_romaneio = :ROMANEIO
   AND t.data_baixa IS NULL
   AND e.tipo = 'CO'
 GROUP BY t.codigo_banco, ns.sequencial_nota_saida, ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc,
          c.inscricao_estadual, c.razao_social, c.endereco_cobranca, c.endereco, c.cep_cobranca, c.cep, ci.descricao,
          ci.uf, ro.sequencial_romaneio, ro.distribuir, ns.sequencial_categoria_pedido
 ORDER BY ns.nota_saida)SQL";

// One stand-alone invoice, its titles linked through their invoice key.
constexpr platform::TextConstant kNotaAvulsa = uR"SQL(SELECT /*PRG# 4493*/ t.codigo_banco, ns.sequencial_nota_saida,
       ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc, c.inscricao_estadual, c.razao_social,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.cep_cobranca, c.cep) AS cep,
       ci.descricao AS cidade, ci.uf,
       CASE WHEN bool_and(nullif(btrim(t.numero_titulo_banco), '') IS NOT NULL) THEN 'Impresso' ELSE 'Gerado' END
         AS situacao_titulo,
       max(CASE WHEN c.utiliza_mora_propria = 1 THEN c.percentual_mora_diaria ELSE e.percentual_mora_diaria END)
         / 100 AS mora_diaria,
       0 AS marchant, 'N' AS distribuir
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = t.sequencial_nota_saida
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE ns.sequencial_nota_saida = :SEQUENCIAL_NOTA_SAIDA
   AND t.data_baixa IS NULL
   AND e.tipo = 'CO'
 GROUP BY t.codigo_banco, ns.sequencial_nota_saida, ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc,
          c.inscricao_estadual, c.razao_social, c.endereco_cobranca, c.endereco, c.cep_cobranca, c.cep, ci.descricao,
          ci.uf
 ORDER BY ns.nota_saida)SQL";

// The dot-matrix slip data per open title of the chosen invoices (the condition on the invoice
// key and the order by title number follow): the due date by the collection type's
// IMPRESSAO_VENCIMENTO_FAT, the value at the base date for a title of another index, the
// discount in cents; the collection types of the bank (0: every bank).
constexpr platform::TextConstant kImpressaoBoleto = uR"SQL(SELECT /*PRG# 4493*/
       CAST(:NUMERO_PRIMEIRO_BOLETO AS numeric) AS numero_primeiro_boleto, t.sequencial_titulo_receber,
       t.data_emissao,
       CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original ELSE t.data_vencimento END
         AS data_vencimento,
       t.numero_titulo, t.numero_titulo_banco,
       CASE WHEN coalesce(t.codigo_indice, 1) <> 1
            THEN round(t.valor * zorva_fin.valor_indice(t.codigo_indice, CAST(:DATA_BASE AS timestamp)), 2)
            ELSE t.valor END AS valor,
       round(t.valor * coalesce(t.desconto, 0) / 100, 2) AS valor_desconto,
       em.razao_social AS nome_empresa, em.cgc AS cgc_empresa, em.endereco AS endereco_empresa,
       em.cidade AS cidade_empresa, em.uf AS uf_empresa,
       c.codigo_cliente, c.razao_social AS nome_cliente, c.cgc AS cnpj_cliente, c.inscricao_estadual,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.cep_cobranca, c.cep) AS cep,
       ci.descricao AS cidade, ci.uf, t.codigo_representante, e.codigo_banco, e.valor_minimo, e.taxa_adicional,
       t.mora_diaria, ns.sequencial_nota_saida, ns.nota_saida
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_fin.relacionamento_titulo_receber rt ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
  JOIN zorva_ven.pedido p ON p.sequencial_pedido = rt.sequencial_pedido
  JOIN zorva_mat.nota_saida ns
    ON ns.sequencial_nota_saida = rt.sequencial_nota_saida
    OR (rt.sequencial_nota_saida IS NULL AND ns.sequencial_pedido = p.sequencial_pedido)
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fis.empresa em ON em.codigo_empresa = t.codigo_empresa
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE t.data_baixa IS NULL
   AND e.tipo = 'CO'
   AND (CAST(:BANCO AS numeric) = 0 OR e.codigo_banco = :BANCO))SQL";

// As kImpressaoBoleto, for stand-alone invoices: the titles linked through their invoice key.
constexpr platform::TextConstant kImpressaoBoletoAvulsa = uR"SQL(SELECT /*PRG# 4493*/
       CAST(:NUMERO_PRIMEIRO_BOLETO AS numeric) AS numero_primeiro_boleto, t.sequencial_titulo_receber,
       t.data_emissao,
       CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original ELSE t.data_vencimento END
         AS data_vencimento,
       t.numero_titulo, t.numero_titulo_banco,
       CASE WHEN coalesce(t.codigo_indice, 1) <> 1
            THEN round(t.valor * zorva_fin.valor_indice(t.codigo_indice, CAST(:DATA_BASE AS timestamp)), 2)
            ELSE t.valor END AS valor,
       round(t.valor * coalesce(t.desconto, 0) / 100, 2) AS valor_desconto,
       em.razao_social AS nome_empresa, em.cgc AS cgc_empresa, em.endereco AS endereco_empresa,
       em.cidade AS cidade_empresa, em.uf AS uf_empresa,
       c.codigo_cliente, c.razao_social AS nome_cliente, c.cgc AS cnpj_cliente, c.inscricao_estadual,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.cep_cobranca, c.cep) AS cep,
       ci.descricao AS cidade, ci.uf, t.codigo_representante, e.codigo_banco, e.valor_minimo, e.taxa_adicional,
       t.mora_diaria, ns.sequencial_nota_saida, ns.nota_saida
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = t.sequencial_nota_saida
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fis.empresa em ON em.codigo_empresa = t.codigo_empresa
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE t.data_baixa IS NULL
   AND e.tipo = 'CO'
   AND (CAST(:BANCO AS numeric) = 0 OR e.codigo_banco = :BANCO))SQL";

// Whether an open title of the load ('F') or of the invoice ('A') is of an index other than 1.
constexpr platform::TextConstant kIndice = uR"SQL(SELECT /*PRG# 4493*/ 1 AS indice
  FROM zorva_fin.titulo_receber t
  LEFT JOIN zorva_fin.relacionamento_titulo_receber rt ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
  LEFT JOIN zorva_ven.pedido p ON p.sequencial_pedido = rt.sequencial_pedido
 WHERE t.data_baixa IS NULL
   AND coalesce(t.codigo_indice, 1) <> 1
   AND ((:NOTA = 'F' AND p.sequencial_romaneio = :ROMANEIO)
        OR (:NOTA = 'A' AND t.sequencial_nota_saida = :SEQUENCIAL_NOTA_SAIDA))
 LIMIT 1)SQL";

// The bank number of the title with the highest key whose number has 11 characters.
constexpr platform::TextConstant kSequenciaBoleto = uR"SQL(SELECT /*PRG# 4493*/ t.numero_titulo_banco
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = (SELECT max(x.sequencial_titulo_receber)
                                        FROM zorva_fin.titulo_receber x
                                       WHERE length(x.numero_titulo_banco) = 11))SQL";

constexpr platform::TextConstant kImprimeBoletoLaser = uR"SQL(SELECT /*PRG# 4493*/ p.imprime_boleto_laser
  FROM zorva_fin.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";

constexpr platform::TextConstant kPesquisaBanco = uR"SQL(SELECT Codigo_Banco "Código", Nome "Nome"
  FROM ZORVA_FIN.Banco
 WHERE upper(Nome) LIKE :WordSearch)SQL";

ZORVA_SQL_UNIT({"kNota", kNota}, {"kNotaMarchant", kNotaMarchant}, {"kNotaAvulsa", kNotaAvulsa},
               {"kImpressaoBoleto", kImpressaoBoleto}, {"kImpressaoBoletoAvulsa", kImpressaoBoletoAvulsa},
               {"kIndice", kIndice}, {"kSequenciaBoleto", kSequenciaBoleto},
               {"kImprimeBoletoLaser", kImprimeBoletoLaser}, {"kPesquisaBanco", kPesquisaBanco});

[[noreturn]] void recusa(QWidget *foco, const QString &texto, ui::MsgType tipo = ui::MsgType::Error)
{
    ui::messageDlg(texto, tipo, ui::mbOK);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    throw platform::Abort();
}

bool linhaDePlanta(const QString &ramo)
{
    return ramo == QLatin1String("FRIG") || ramo == QLatin1String("SOAP");
}

void primeiroNumeroEditavel(DBNumericEdit *e, bool sim)
{
    e->setEnabled(sim);
    PintaFundo(e, sim ? kCorJanela : kCorBotao);
}

} // namespace

TF_Nota_Faturada_Detalhe_Impressao::TF_Nota_Faturada_Detalhe_Impressao(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_Nota_Faturada_Detalhe_Impressao"))
{
    setCaption(QStringLiteral("Detalhe Nota Faturada"));
    B_OK->setVisible(false);
    B_Cancela->setVisible(false);
    b_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("b_Sair"), QStringLiteral("Sair"));
    b_Sair->setGlyph(QStyle::SP_DialogCloseButton);
    b_imprime =
        ToolBar1->addButton(QStringLiteral("&Imprimir"), QStringLiteral("b_imprime"), QStringLiteral("Imprimir"));
    b_imprime->setGlyph(QStyle::SP_DialogSaveButton);
    B_ImpressaoLaser = ToolBar1->addButton(QStringLiteral("Impressão a &Laser"), QStringLiteral("B_ImpressaoLaser"),
                                           QStringLiteral("Impressão a Laser"));
    B_ImpressaoLaser->setGlyph(QStyle::SP_FileDialogDetailedView);
    B_ImpressaoLaser->setFixedWidth(std::max(B_ImpressaoLaser->width(), B_ImpressaoLaser->sizeHint().width() + 8));

    Q_Nota = new platform::db::Query(this);
    Q_Nota->setObjectName(QStringLiteral("Q_Nota"));
    Q_Nota->setSql(kNota);
    DS_Nota = new platform::db::DataSource(this);
    DS_Nota->setObjectName(QStringLiteral("DS_Nota"));
    DS_Nota->setDataSet(Q_Nota);
    Q_Indice = new platform::db::Query(this);
    Q_Indice->setObjectName(QStringLiteral("Q_Indice"));
    Q_Indice->setSql(kIndice);
    Q_Impressao_Boleto = new platform::db::Query(this);
    Q_Impressao_Boleto->setObjectName(QStringLiteral("Q_Impressao_Boleto"));
    Q_Impressao_Boleto->setSql(kImpressaoBoleto);
    // An Epson custom form of 24 lines of 82 columns, 6 lines and 12 characters per inch, portrait,
    // on the plant's dot-matrix queue (the system's default), reduced to fit, without preview.
    RDprint = new platform::textprint::TextPrinter(this, QStringLiteral("RDprint"));
    RDprint->TamanhoQteLinhas = 24;
    RDprint->TamanhoQteColunas = 82;
    RDprint->TamanhoQteLPP = platform::textprint::TamanhoLPP::Seis;
    RDprint->FonteTamanhoPadrao = platform::textprint::TamanhoFonte::S12cpp;
    RDprint->preview = false;
    RDprint->title = QStringLiteral("Boletos");
    RDprint->window = this;

    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    Column{margins(8, 8, 8, 8), spacing(6), grow(make(DBGrid1, "DBGrid1", readOnly())),
           make(CheckBox1, "CheckBox1", text(QStringLiteral("Selecionar Todos"))),
           Cells{columnStretch(3, 1),
                 legenda(QStringLiteral("Banco")),
                 make(CurrencyEdit1, "CurrencyEdit1", fixedWidth(90)),
                 make(b_banco, "b_banco", tooltip(QStringLiteral("Pesquisa Bancos")),
                      glyph(QStyle::SP_FileDialogContentsView),
                      [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonIconOnly); }),
                 make(Label_NomeBanco, "Label_NomeBanco", minWidth(300)),
                 br(),
                 legenda(QStringLiteral("Data Base")),
                 make(RevizuDateTimeEdit1, "RevizuDateTimeEdit1", fixedWidth(110)),
                 empty(),
                 empty(),
                 br(),
                 legenda(QStringLiteral("Nro. 1º Boleto")),
                 make(boleto_1, "boleto_1", fixedWidth(130)),
                 empty(),
                 empty(),
                 br(),
                 legenda(QStringLiteral("Confirme Nro. 1º Boleto")),
                 make(boleto_2, "boleto_2", fixedWidth(130)),
                 empty(),
                 empty()}}
        .attachTo(ClientArea);
    DBGrid1->setDataSource(DS_Nota);
    DBGrid1->setMultiSelect(true);
    DBGrid1->addColumn(QStringLiteral("CODIGO_BANCO"), QStringLiteral("Banco"), 55);
    DBGrid1->addColumn(QStringLiteral("NOTA_SAIDA"), QStringLiteral("Nota Fiscal"), 85);
    DBGrid1->addColumn(QStringLiteral("DATA_EMISSAO"), QStringLiteral("Data Emissão"), 90);
    DBGrid1->addColumn(QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total"), 105)->displayFormat =
        QStringLiteral("###,###,##0.00");
    DBGrid1->addColumn(QStringLiteral("CGC"), QStringLiteral("CNPJ"), 135);
    DBGrid1->addColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 260);
    DBGrid1->addColumn(QStringLiteral("SITUACAO_TITULO"), QStringLiteral("Situação Título"), 95);
    for (DBNumericEdit *e : {CurrencyEdit1, boleto_1, boleto_2}) {
        e->setDecimals(0);
        e->setDisplayFormat(QStringLiteral("0"));
    }
    RevizuDateTimeEdit1->setEnabled(false);
    defineTamanhoCliente(900, 560);

    CheckBox1->setChecked(true);
    ui::on(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(CheckBox1); });
    b_banco->onClick = [this](QObject *s) { b_bancoClick(s); };
    CurrencyEdit1->onExit = [this](QObject *s) { CurrencyEdit1Exit(s); };
    AoPressionarTecla(CurrencyEdit1, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            b_banco->performClick();
        }
    });
    b_Sair->onClick = [this](QObject *s) { b_SairClick(s); };
    b_imprime->onClick = [this](QObject *s) { b_imprimeClick(s); };
    B_ImpressaoLaser->onClick = [this](QObject *s) { B_ImpressaoLaserClick(s); };
}

void TF_Nota_Faturada_Detalhe_Impressao::FormCreate(QObject *Sender)
{
    TFilter::FormCreate(Sender);
    Empresa = 0;
    sql_impressao_boleto = F_Nota_Avulsa ? QString(kImpressaoBoletoAvulsa) : QString(kImpressaoBoleto);
}

void TF_Nota_Faturada_Detalhe_Impressao::PreparaRomaneio(int empresa, platform::Id romaneio, int marchant,
                                                         const QString &distribuir)
{
    Empresa = empresa;
    Q_Nota->close();
    sql_nota_carga =
        marchant > 0 || distribuir.trimmed() == QLatin1String("C") ? QString(kNotaMarchant) : QString(kNota);
    Q_Nota->setSql(sql_nota_carga);
    Q_Nota->paramByName(QStringLiteral("ROMANEIO")).setValue(romaneio);
    Q_Nota->open();
    AbreIndice(romaneio, "F", 0);
}

void TF_Nota_Faturada_Detalhe_Impressao::PreparaNotaAvulsa(int empresa, platform::Id sequencialNotaSaida)
{
    Empresa = empresa;
    Q_Nota->close();
    Q_Nota->setSql(kNotaAvulsa);
    Q_Nota->paramByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).setValue(sequencialNotaSaida);
    Q_Nota->open();
    AbreIndice(0, "A", sequencialNotaSaida);
}

void TF_Nota_Faturada_Detalhe_Impressao::AbreIndice(platform::Id romaneio, const char *nota,
                                                    platform::Id sequencialNotaSaida)
{
    Q_Indice->close();
    Q_Indice->paramByName(QStringLiteral("ROMANEIO")).setValue(romaneio);
    Q_Indice->paramByName(QStringLiteral("NOTA")).setValue(QString::fromLatin1(nota));
    Q_Indice->paramByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).setValue(sequencialNotaSaida);
    Q_Indice->open();
    const bool indexado = !Q_Indice->eof();
    RevizuDateTimeEdit1->setEnabled(indexado);
    if (indexado)
        RevizuDateTimeEdit1->setDate(DataHoraServidor().date());
}

int TF_Nota_Faturada_Detalhe_Impressao::EmpresaDosParametros() const
{
    return Empresa != 0 ? Empresa : EmpresaAtual().toInt();
}

void TF_Nota_Faturada_Detalhe_Impressao::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    // 1.
    Metodo_Faturamento = LeConfiguracao(QStringLiteral("calculo_faturamento")).toString().trimmed();
    Calculo_Mora = LeConfiguracao(QStringLiteral("calculo_mora")).toString().trimmed();
    Calculo_Multa = LeConfiguracao(QStringLiteral("calculo_multa")).toString().trimmed();
    // 2.
    const int empresa = EmpresaDosParametros();
    const int laser =
        platform::db::selectValue(BaseDados(), kImprimeBoletoLaser, {{"CODIGO_EMPRESA", empresa}}).toInt();
    B_ImpressaoLaser->setVisible(laser == 1);
    b_imprime->setEnabled(laser != 1);
    // 3.
    RamoAtividade = RamoAtividadeEmpresa(empresa).trimmed();
    // 4.
    CheckBox1Click(nullptr);
    if (Q_Nota->active() && Q_Nota->recordCount() > 0) {
        Q_Nota->first();
        CurrencyEdit1->setValue(Q_Nota->fieldByName(QStringLiteral("CODIGO_BANCO")).asLargeInt());
    } else {
        CurrencyEdit1->setValue(qint64(0));
    }
    CurrencyEdit1Exit(nullptr);
    // 5.
    if (laser != 0) {
        for (DBNumericEdit *e : {boleto_1, boleto_2}) {
            primeiroNumeroEditavel(e, false);
            e->setValue(qint64(0));
        }
    } else {
        const QString ultimo = platform::db::selectValue(BaseDados(), kSequenciaBoleto).toString().trimmed();
        bool ok = false;
        const qint64 numero = ultimo.toLongLong(&ok);
        for (DBNumericEdit *e : {boleto_1, boleto_2}) {
            primeiroNumeroEditavel(e, true);
            e->setValue(ok ? numero + 1 : qint64(0));
        }
    }
    // 6.
    FocaControle(CurrencyEdit1);
}

void TF_Nota_Faturada_Detalhe_Impressao::CheckBox1Click(QObject *)
{
    if (!Q_Nota->active())
        return;
    if (CheckBox1->isChecked()) {
        for (int linha = 0; linha < Q_Nota->recordCount(); ++linha)
            DBGrid1->selectRow(linha);
    } else {
        DBGrid1->clearRowSelection();
    }
}

void TF_Nota_Faturada_Detalhe_Impressao::b_bancoClick(QObject *)
{
    FocaControle(CurrencyEdit1);
    if (!F_PesquisaGlobal)
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaBanco);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull())
        return;
    CurrencyEdit1->setValue(v);
    CurrencyEdit1Exit(CurrencyEdit1);
}

void TF_Nota_Faturada_Detalhe_Impressao::CurrencyEdit1Exit(QObject *)
{
    const platform::Id codigo = CurrencyEdit1->idValue();
    Label_NomeBanco->setText(codigo == 0 ? QStringLiteral("<Todos>")
                                         : BuscaValor(QStringLiteral("zorva_fin.banco"), QStringLiteral("nome"),
                                                      QStringLiteral("codigo_banco"), codigo)
                                               .toString());
}

void TF_Nota_Faturada_Detalhe_Impressao::b_SairClick(QObject *)
{
    closeForm();
}

QString TF_Nota_Faturada_Detalhe_Impressao::CondicaoNotas()
{
    QStringList chaves;
    for (const platform::db::Bookmark b : DBGrid1->selectedRows()) {
        Q_Nota->gotoBookmark(b);
        chaves << QString::number(Q_Nota->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).asId());
    }
    if (linhaDePlanta(RamoAtividade)) {
        for (const QString &c : chaves)
            GravaClausulaIn(0, c.toLongLong());
        return QStringLiteral("\n   AND ns.sequencial_nota_saida IN (SELECT ci0.numero FROM zorva.clausula_in ci0 "
                              "WHERE ci0.chave = 0)");
    }
    // Keys of the rows, written by this code as whole numbers: nothing typed reaches the text.
    clausula_in = chaves.isEmpty() ? QStringLiteral("0") : chaves.join(u',');
    return QStringLiteral("\n   AND ns.sequencial_nota_saida IN (") + clausula_in + u')';
}

void TF_Nota_Faturada_Detalhe_Impressao::b_imprimeClick(QObject *)
{
    // 1.
    clausula_in.clear();
    LimpaClausulaIn(0);
    // 2.
    const qint64 primeiro = boleto_1->idValue();
    if (primeiro == 0)
        recusa(nullptr, QStringLiteral("Digite o número do primeiro boleto!"));
    // 3.
    if (primeiro != boleto_2->idValue()) {
        boleto_1->setValue(std::optional<platform::Decimal>());
        boleto_2->setValue(std::optional<platform::Decimal>());
        recusa(boleto_1, QStringLiteral("Número do boleto não confere! Digite novamente!"), ui::MsgType::Warning);
    }
    // 4.
    if (linhaDePlanta(RamoAtividade) && QStringLiteral("%1").arg(primeiro, 11, 10, QLatin1Char('0')).size() != 11)
        recusa(nullptr, QStringLiteral("Número de Boleto inválido!"));
    // 5. The bank whose routine prints: the one chosen, else that of the last selected row.
    banco = int(CurrencyEdit1->idValue());
    if (banco == 0) {
        const QList<platform::db::Bookmark> selecionadas = DBGrid1->selectedRows();
        int ultimaLinha = -1;
        for (const platform::db::Bookmark b : selecionadas)
            ultimaLinha = std::max(ultimaLinha, Q_Nota->rowOfBookmark(b));
        if (ultimaLinha >= 0) {
            Q_Nota->gotoBookmark(Q_Nota->bookmarkAt(ultimaLinha));
            banco = Q_Nota->fieldByName(QStringLiteral("CODIGO_BANCO")).asInteger();
        }
    }
    const QString condicao = CondicaoNotas();
    // 6.
    Q_Impressao_Boleto->close();
    Q_Impressao_Boleto->setSql(sql_impressao_boleto + condicao + QStringLiteral("\n ORDER BY t.numero_titulo"));
    Q_Impressao_Boleto->paramByName(QStringLiteral("NUMERO_PRIMEIRO_BOLETO")).setValue(primeiro);
    Q_Impressao_Boleto->paramByName(QStringLiteral("BANCO")).setValue(qint64(CurrencyEdit1->idValue()));
    Q_Impressao_Boleto->paramByName(QStringLiteral("DATA_BASE"))
        .setValue(RevizuDateTimeEdit1->date().isValid() ? QVariant(RevizuDateTimeEdit1->date()) : QVariant());
    // 7. and 8.
    try {
        const QString nome = BuscaValor(QStringLiteral("zorva_fin.banco"), QStringLiteral("procedure_imprime_boleto"),
                                        QStringLiteral("codigo_banco"), banco)
                                 .toString();
        const rotinas_impressao_boleto::Rotina *rotina = rotinas_impressao_boleto::Procura(nome);
        if (!rotina)
            throw ErroCarregandoDll();
        (*rotina)(*Q_Impressao_Boleto, *RDprint);
    } catch (const ErroCarregandoDll &) {
        ui::messageBox(QStringLiteral("Não foi possível executar a impressão de boletos do banco"),
                       QStringLiteral("Erro na impressão"), ui::MB_ICONWARNING);
    }
    // 9.
    Q_Nota->close();
    Q_Nota->open();
    CheckBox1Click(nullptr);
}

void TF_Nota_Faturada_Detalhe_Impressao::B_ImpressaoLaserClick(QObject *) {}
