#include "U_GeraPesagemCarcaca.h"

#include "Pesagem.h"
#include "C_PesquisaGlobal5.h"
#include "ConsultaComValores.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <cmath>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

TF_GeraPesagemCarcaca *F_GeraPesagemCarcaca = nullptr;

namespace {
// Fixed ids of the reference tables: every generated carcass takes them.
constexpr int QualidadePadrao = 24;
constexpr int TipificacaoPadrao = 54;

QString MsgParametros()
{
    return QStringLiteral("É necessário informar os parâmetros!");
}
QString MsgLimite()
{
    return QStringLiteral("Valor ultrapassa a Quantidade de Cabeças existente no Lote!");
}
QString MsgGerar()
{
    return QStringLiteral("Deseja Gerar Pesagens para o Lote selecionado?");
}
QString MsgSubstituir()
{
    return QStringLiteral("Já existem Pesagens para o Lote selecionado, deseja substituí-las?");
}
QString MsgConcluido()
{
    return QStringLiteral("Processamento Concluído com Sucesso! ");
}

Query *consulta(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new Query(dono, QStringLiteral("Data_Base"));
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    return q;
}

bool pergunta(const QString &texto)
{
    return ui::messageDlg(texto, ui::MsgType::Confirmation, ui::mbYesNo) == ui::mrYes;
}
} // namespace

double ArredondaMeioQuilo(double valor)
{
    const double inteiro = std::trunc(valor);
    const double fracao = valor - inteiro;
    if (fracao == 0)
        return valor;
    if (std::round(fracao * 10000) / 10000 > 0.5)
        return std::round(valor);
    return inteiro + 0.5;
}

TF_GeraPesagemCarcaca::TF_GeraPesagemCarcaca(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_GeraPesagemCarcaca"))
{
    setCaption(QStringLiteral("Gera Pesagem das Carcaças"));
    B_Executa = ToolBar1->addButton(QStringLiteral("&Executa"), QStringLiteral("B_Executa"),
                                    QStringLiteral("Gerar as pesagens do lote"));
    B_Executa->setGlyph(QStyle::SP_MediaPlay);
    SpeedButton2 = ToolBar1->addButton(QStringLiteral("&Desfazer"), QStringLiteral("SpeedButton2"),
                                       QStringLiteral("Excluir as últimas pesagens geradas"));
    SpeedButton2->setGlyph(QStyle::SP_ArrowBack);
    ToolBar1->addSeparator(QStringLiteral("ToolButton1"), true);
    B_Sair->setText(QStringLiteral("&Sair"));

    using namespace platform::ui::layout;
    Column{margins(12, 10, 12, 10),
           spacing(6),
           Row{make<QLabel>("Label_TituloOrdem", text("Ordem de Compra"), fixedWidth(130)),
               make(Label_OrdemCompra, "Label_OrdemCompra", minWidth(80)),
               make<QLabel>("Label_TituloData", text("Data Abate")),
               make(Label_DataAbate, "Label_DataAbate", minWidth(80)), make<QLabel>("Label_TituloLote", text("Lote")),
               make(Label_Lote, "Label_Lote", minWidth(60)), stretch()},
           Row{make<QLabel>("Label1", text("Quantidade Cabeças"), fixedWidth(130)),
               make(NumEdit1, "NumEdit1", fixedWidth(80)), stretch()},
           Row{make<QLabel>("Label3", text("Espécie"), fixedWidth(130)), make(NumEdit3, "NumEdit3", fixedWidth(80)),
               make(SpeedButton12, "SpeedButton12"), make(Edit_Especie, "Edit_Especie", disabled(), minWidth(220))},
           Row{make<QLabel>("Label2", text("Média"), fixedWidth(130)), make(NumEdit2, "NumEdit2", fixedWidth(80)),
               make<QLabel>("Label4", text("Kg")), stretch()},
           Row{make<QLabel>("Label5", text("Data Abate"), fixedWidth(130)),
               make(RevizuDateTimeEdit1, "RevizuDateTimeEdit1", minWidth(150)), stretch()},
           stretch()}
        .attachTo(ClientArea);
    NumEdit1->setDecimals(0);
    NumEdit1->setDisplayFormat(QStringLiteral("0"));
    NumEdit3->setDecimals(0);
    NumEdit3->setDisplayFormat(QStringLiteral("0"));
    NumEdit2->setDecimals(2);
    SpeedButton12->setToolTip(QStringLiteral("Pesquisa Espécie Gado"));
    SpeedButton12->setGlyph(QStyle::SP_FileDialogContentsView);
    Edit_Especie->setFocusPolicy(Qt::NoFocus);
    RevizuDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    RevizuDateTimeEdit1->setCalendarPopup(true);

    Q_ClassificacaoPesagem = consulta(this, "Q_ClassificacaoPesagem", QStringLiteral(R"SQL(SELECT
       id_classificacao_pesagem
  FROM zorva_pec.classificacao_pesagem
 WHERE :PESO BETWEEN peso_inicial AND peso_final
   AND id_especie_gado = :ID_ESPECIE_GADO
   AND ativo = 1
 ORDER BY id_classificacao_pesagem
 LIMIT 1)SQL"));
    Q_QualidadeCarcaca = consulta(this, "Q_QualidadeCarcaca", QStringLiteral(R"SQL(SELECT
       id_qualidade_carcaca
  FROM zorva_pec.qualidade_carcaca
 WHERE id_qualidade_carcaca <> 24)SQL"));
    Q_CarcacaPesagem = consulta(this, "Q_CarcacaPesagem", QStringLiteral(R"SQL(SELECT
       id_carcaca_pesagem
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE
 ORDER BY peso2)SQL"));
    Q_SelecionaPesagens = consulta(this, "Q_SelecionaPesagens", QStringLiteral(R"SQL(SELECT
       id_carcaca_pesagem, carcaca1, carcaca2
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE
   AND id_carcaca_pesagem BETWEEN :PRIMEIRA AND :ULTIMA
 ORDER BY id_carcaca_pesagem)SQL"));
    Q_ExcluiPesagem = consulta(this, "Q_ExcluiPesagem", QStringLiteral(R"SQL(SELECT
       id_carcaca_pesagem
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE
   AND id_especie_gado = :ID_ESPECIE_GADO
 ORDER BY id_carcaca_pesagem DESC)SQL"));

    B_Executa->onClick = [this](QObject *s) { B_ExecutaClick(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    SpeedButton12->onClick = [this](QObject *s) { SpeedButton12Click(s); };
    NumEdit1->onExit = [this](QObject *s) { NumEdit1Exit(s); };
    NumEdit3->onExit = [this](QObject *s) { NumEdit3Exit(s); };
    AoPressionarTecla(NumEdit3, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            SpeedButton12->performClick();
        }
    });
    defineTamanhoCliente(520, 210);
}

TF_GeraPesagemCarcaca::~TF_GeraPesagemCarcaca()
{
    NumEdit1->onExit = nullptr;
    NumEdit3->onExit = nullptr;
    if (F_GeraPesagemCarcaca == this)
        F_GeraPesagemCarcaca = nullptr;
}

double TF_GeraPesagemCarcaca::especie() const
{
    return NumEdit3->value().value_or(0).toDouble();
}

double TF_GeraPesagemCarcaca::media() const
{
    return NumEdit2->value().value_or(0).toDouble();
}

double TF_GeraPesagemCarcaca::cabecas() const
{
    return NumEdit1->value().value_or(0).toDouble();
}

void TF_GeraPesagemCarcaca::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Executa, Desfazer, the divider and Sair, in this order on the bar.
    ToolBar1->insertItem(0, B_Executa);
    ToolBar1->insertItemAfter(B_Executa, SpeedButton2);
    ToolBar1->insertItemAfter(ToolBar1->findChild<QWidget *>(QStringLiteral("ToolButton1")), B_Sair);
    auto lote = AbreComValores(QStringLiteral(R"SQL(SELECT
       l.id_lote_abate, o.id_ordem_compra_gado, o.data_abate
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE l.id_lote_abate = :ID_LOTE_ABATE)SQL"),
                               {{"ID_LOTE_ABATE", IdLoteAbate}});
    if (!lote->isEmpty()) {
        Label_OrdemCompra->setText(lote->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).displayText());
        Label_DataAbate->setText(
            lote->fieldByName(QStringLiteral("DATA_ABATE")).asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
        Label_Lote->setText(lote->fieldByName(QStringLiteral("ID_LOTE_ABATE")).displayText());
    }
    NumEdit1->setValue(QVariant(QuantidadePrevista()));
    RevizuDateTimeEdit1->setDateTime(ui::now());
    SpeedButton2->setEnabled(true);
}

double TF_GeraPesagemCarcaca::QuantidadePrevista()
{
    // The lot's planned heads: the summed quantities of its order's items.
    auto q = AbreComValores(QStringLiteral(R"SQL(SELECT coalesce(sum(i.quantidade), 0) AS quantidade_prevista
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE l.id_lote_abate = :ID_LOTE_ABATE)SQL"),
                            {{"ID_LOTE_ABATE", IdLoteAbate}});
    return q->fieldByName(QStringLiteral("QUANTIDADE_PREVISTA")).asFloat();
}

void TF_GeraPesagemCarcaca::MostraLimiteExcedido()
{
    ui::messageDlg(MsgLimite(), ui::MsgType::Error, ui::mbOK);
    NumEdit1->setFocus();
}

void TF_GeraPesagemCarcaca::NumEdit1Exit(QObject *)
{
    if (cabecas() > QuantidadePrevista())
        MostraLimiteExcedido();
}

void TF_GeraPesagemCarcaca::NumEdit3Exit(QObject *)
{
    if (especie() == 0)
        return;
    Edit_Especie->setText(BuscaValor(QStringLiteral("ZORVA_PEC.ESPECIE_GADO"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("ID_ESPECIE_GADO"), especie())
                              .toString());
}

void TF_GeraPesagemCarcaca::SpeedButton12Click(QObject *)
{
    NumEdit3->setFocus();
    const QVariant v = F_PesquisaGlobal5->Open(QStringLiteral(R"SQL(SELECT
       id_especie_gado AS "Código", descricao AS "Descrição", sexo AS "Sexo"
  FROM zorva_pec.especie_gado)SQL"),
                                               1, 2, 1, pgSingle);
    if (v.isNull() || !v.isValid())
        return;
    NumEdit3->setValue(v);
    NumEdit3Exit(NumEdit3);
}

TF_GeraPesagemCarcaca::Contagem TF_GeraPesagemCarcaca::ContaPesagens()
{
    auto q = AbreComValores(QStringLiteral(R"SQL(SELECT
       count(*) AS quantidade, min(id_carcaca_pesagem) AS primeira, max(id_carcaca_pesagem) AS ultima,
       max(carcaca1) AS ultima_carcaca1, max(carcaca2) AS ultima_carcaca2
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE)SQL"),
                            {{"ID_LOTE_ABATE", IdLoteAbate}});
    Contagem c;
    c.quantidade = int(q->fieldByName(QStringLiteral("QUANTIDADE")).asFloat());
    c.primeira = q->fieldByName(QStringLiteral("PRIMEIRA")).value();
    c.ultima = q->fieldByName(QStringLiteral("ULTIMA")).value();
    const QVariant c1 = q->fieldByName(QStringLiteral("ULTIMA_CARCACA1")).value();
    const QVariant c2 = q->fieldByName(QStringLiteral("ULTIMA_CARCACA2")).value();
    if (!c1.isNull() || !c2.isNull())
        c.maiorCarcaca = std::max(c1.isNull() ? 0.0 : c1.toDouble(), c2.isNull() ? 0.0 : c2.toDouble());
    return c;
}

void TF_GeraPesagemCarcaca::ReservaNumeros(int cabecas)
{
    if (cabecas <= 0)
        return;
    // The greatest side number stored in the lot, read under the lot's lock.
    const Contagem c = ContaPesagens();
    numero_carcaca = ProximoNumero(QStringLiteral("CARCACA_PESAGEM"), {QString::number(qint64(IdLoteAbate))},
                                   c.maiorCarcaca, 2 * cabecas) -
                     1;
}

void TF_GeraPesagemCarcaca::SorteiaPesos(double &peso1, double &peso2)
{
    if (quantidade_cabecas == 1) {
        peso1 = peso2 = media();
        return;
    }
    const int limiteA = int(std::trunc(peso_maximo * 3));
    ValorRandomico = limiteA > 0 ? ui::random(limiteA) : 0;
    ValorCalculado = ValorRandomico / 10 + peso_minimo;
    peso1 = ArredondaMeioQuilo(ValorCalculado);
    const int limiteB = int(std::trunc(ValorCalculado));
    ValorRandomico = limiteB > 0 ? ui::random(limiteB) : 0;
    ValorCalculado = ValorRandomico / 100 + ValorCalculado;
    peso2 = ArredondaMeioQuilo(ValorCalculado);
}

QVariant TF_GeraPesagemCarcaca::Classificacao(double pesoCarcaca)
{
    Q_ClassificacaoPesagem->close();
    Q_ClassificacaoPesagem->paramByName(QStringLiteral("PESO")).setAsFloat(pesoCarcaca);
    Q_ClassificacaoPesagem->paramByName(QStringLiteral("ID_ESPECIE_GADO")).setAsFloat(especie());
    Q_ClassificacaoPesagem->open();
    // No class covers the weight: the carcass stays without one.
    const QVariant v = Q_ClassificacaoPesagem->isEmpty()
                           ? QVariant()
                           : Q_ClassificacaoPesagem->fieldByName(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).value();
    Q_ClassificacaoPesagem->close();
    return v;
}

void TF_GeraPesagemCarcaca::GeraPesagens()
{
    for (int i = 0; i < quantidade_cabecas; ++i) {
        const double id = ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_CARCACA_PESAGEM"));
        double peso1 = 0, peso2 = 0;
        SorteiaPesos(peso1, peso2);
        ExecutaComValores(QStringLiteral(R"SQL(INSERT INTO zorva_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_lote_abate, id_especie_gado, carcaca1, carcaca2, peso1, peso2,
        id_classificacao_pesagem, id_qualidade_carcaca, id_tipificacao_gado, origem, modificado)
VALUES (:ID, :ID_LOTE_ABATE, :ID_ESPECIE_GADO, :CARCACA1, :CARCACA2, :PESO1, :PESO2,
        :ID_CLASSIFICACAO_PESAGEM, :QUALIDADE, :TIPIFICACAO, 'M', 0))SQL"),
                          {{"ID", id},
                           {"ID_LOTE_ABATE", IdLoteAbate},
                           {"ID_ESPECIE_GADO", especie()},
                           {"CARCACA1", numero_carcaca + 1},
                           {"CARCACA2", numero_carcaca + 2},
                           {"PESO1", peso1},
                           {"PESO2", peso2},
                           {"ID_CLASSIFICACAO_PESAGEM", Classificacao(peso1 + peso2)},
                           {"QUALIDADE", QualidadePadrao},
                           {"TIPIFICACAO", TipificacaoPadrao}});
        numero_carcaca += 2;
    }
}

void TF_GeraPesagemCarcaca::SobrepoeCarcacas()
{
    if (quantidade_cabecas <= 0)
        return;
    Q_SelecionaPesagens->first();
    int feitas = 0;
    for (; feitas < quantidade_cabecas && !Q_SelecionaPesagens->eof(); ++feitas) {
        double peso1 = 0, peso2 = 0;
        SorteiaPesos(peso1, peso2);
        ExecutaComValores(QStringLiteral(R"SQL(UPDATE zorva_pec.carcaca_pesagem
   SET carcaca1 = :CARCACA1, carcaca2 = :CARCACA2, peso1 = :PESO1, peso2 = :PESO2,
       id_classificacao_pesagem = :ID_CLASSIFICACAO_PESAGEM, id_qualidade_carcaca = :QUALIDADE,
       id_tipificacao_gado = :TIPIFICACAO, id_especie_gado = :ID_ESPECIE_GADO, modificado = 0
 WHERE id_carcaca_pesagem = :ID)SQL"),
                          {{"CARCACA1", numero_carcaca + 1},
                           {"CARCACA2", numero_carcaca + 2},
                           {"PESO1", peso1},
                           {"PESO2", peso2},
                           {"ID_CLASSIFICACAO_PESAGEM", Classificacao(peso1 + peso2)},
                           {"QUALIDADE", QualidadePadrao},
                           {"TIPIFICACAO", TipificacaoPadrao},
                           {"ID_ESPECIE_GADO", especie()},
                           {"ID", Q_SelecionaPesagens->fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).value()}});
        numero_carcaca += 2;
        Q_SelecionaPesagens->next();
    }
    // Heads beyond the selected rows become new rows with the lot's next side numbers.
    m_cabecasSobra = quantidade_cabecas - feitas;
    if (m_cabecasSobra > 0) {
        const int todas = quantidade_cabecas;
        ReservaNumeros(m_cabecasSobra);
        quantidade_cabecas = m_cabecasSobra;
        GeraPesagens();
        quantidade_cabecas = todas;
    }
}

void TF_GeraPesagemCarcaca::UpdateCarcacas()
{
    const int quantidade = int(std::trunc(cabecas() * 30 / 100));
    Q_CarcacaPesagem->close();
    Q_CarcacaPesagem->paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsFloat(IdLoteAbate);
    Q_CarcacaPesagem->open();
    Q_QualidadeCarcaca->close();
    Q_QualidadeCarcaca->open();
    QList<QVariant> qualidades;
    for (platform::db::RecordWalk w(*Q_QualidadeCarcaca); w.next();)
        qualidades << Q_QualidadeCarcaca->fieldByName(QStringLiteral("ID_QUALIDADE_CARCACA")).value();
    int i = 0;
    for (platform::db::RecordWalk w(*Q_CarcacaPesagem); i < quantidade && !qualidades.isEmpty() && w.next(); ++i)
        ExecutaComValores(QStringLiteral(R"SQL(UPDATE zorva_pec.carcaca_pesagem
   SET id_qualidade_carcaca = :QUALIDADE, id_tipificacao_gado = :TIPIFICACAO
 WHERE id_carcaca_pesagem = :ID)SQL"),
                          {{"QUALIDADE", qualidades.at(std::min<qsizetype>(i, qualidades.size() - 1))},
                           {"TIPIFICACAO", TipificacaoPadrao},
                           {"ID", Q_CarcacaPesagem->fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).value()}});
    Q_CarcacaPesagem->close();
    Q_QualidadeCarcaca->close();
}

void TF_GeraPesagemCarcaca::B_ExecutaClick(QObject *)
{
    const double heads = cabecas(), avg = media();
    // Negative values are refused like empty ones: they would write negative weights.
    if (heads <= 0 || avg <= 0 || especie() == 0) {
        ui::messageDlg(MsgParametros(), ui::MsgType::Error, ui::mbOK);
        return;
    }
    // Whatever happens from here on, undo is available afterwards.
    struct HabilitaDesfazer {
        SpeedButton *b;
        ~HabilitaDesfazer() { b->setEnabled(true); }
    } habilita{SpeedButton2};

    ValorRandomico = 0;
    ValorCalculado = 0;
    quantidade_cabecas = int(std::trunc(heads));
    ValorPercentual = avg * 20 / 100;
    peso_minimo = avg - ValorPercentual;
    peso_maximo = avg + ValorPercentual;

    // The lot's start is written before the questions and stays when the clerk declines.
    ExecutaComValores(QStringLiteral(R"SQL(UPDATE zorva_pec.lote_abate
   SET data_inicio = :DATA_INICIO
 WHERE id_lote_abate = :ID_LOTE_ABATE
   AND data_inicio IS NULL)SQL"),
                      {{"DATA_INICIO", RevizuDateTimeEdit1->dateTime()}, {"ID_LOTE_ABATE", IdLoteAbate}});

    const bool haviaPesagens = ContaPesagens().quantidade > 0;
    if (!pergunta(MsgGerar()))
        return;
    const bool sobrepoe = haviaPesagens && pergunta(MsgSubstituir());

    platform::db::Transaction t(Q_CarcacaPesagem->database());
    // The lot stays locked until the execution ends: counts and side numbers are this session's.
    AbreComValores(QStringLiteral("SELECT id_lote_abate FROM zorva_pec.lote_abate "
                                  "WHERE id_lote_abate = :ID_LOTE_ABATE FOR UPDATE"),
                   {{"ID_LOTE_ABATE", IdLoteAbate}});
    const Contagem c = ContaPesagens();
    const double prevista = QuantidadePrevista();
    if (!haviaPesagens || c.quantidade == 0) {
        if (heads > prevista) {
            MostraLimiteExcedido();
            return;
        }
        ReservaNumeros(quantidade_cabecas);
        GeraPesagens();
    } else if (sobrepoe) {
        if (heads + (heads - c.quantidade) > prevista) {
            MostraLimiteExcedido();
            return;
        }
        Q_SelecionaPesagens->close();
        Q_SelecionaPesagens->paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsFloat(IdLoteAbate);
        Q_SelecionaPesagens->paramByName(QStringLiteral("PRIMEIRA")).setValue(c.primeira);
        Q_SelecionaPesagens->paramByName(QStringLiteral("ULTIMA")).setValue(c.ultima);
        Q_SelecionaPesagens->open();
        numero_carcaca = qint64(std::max(Q_SelecionaPesagens->fieldByName(QStringLiteral("CARCACA1")).asFloat(),
                                         Q_SelecionaPesagens->fieldByName(QStringLiteral("CARCACA2")).asFloat())) -
                         2;
        SobrepoeCarcacas();
        Q_SelecionaPesagens->close();
    } else {
        if (heads + c.quantidade > prevista) {
            MostraLimiteExcedido();
            return;
        }
        ReservaNumeros(quantidade_cabecas);
        GeraPesagens();
    }
    UpdateCarcacas();
    t.commit();
    ui::messageDlg(MsgConcluido(), ui::MsgType::Information, ui::mbOK);
}

void TF_GeraPesagemCarcaca::SpeedButton2Click(QObject *)
{
    const int quantidade = int(std::round(cabecas()));
    if (!pergunta(QStringLiteral("Deseja Desfazer o Processo? ")))
        return;
    {
        platform::db::Transaction t(Q_ExcluiPesagem->database());
        Q_ExcluiPesagem->close();
        Q_ExcluiPesagem->paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsFloat(IdLoteAbate);
        Q_ExcluiPesagem->paramByName(QStringLiteral("ID_ESPECIE_GADO")).setAsFloat(especie());
        Q_ExcluiPesagem->open();
        int i = 0;
        for (platform::db::RecordWalk w(*Q_ExcluiPesagem); i < quantidade && w.next(); ++i)
            ExecutaComValores(QStringLiteral("DELETE FROM zorva_pec.carcaca_pesagem "
                                             "WHERE id_carcaca_pesagem = :ID"),
                              {{"ID", Q_ExcluiPesagem->fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).value()}});
        Q_ExcluiPesagem->close();
        t.commit();
    }
    ui::messageDlg(MsgConcluido(), ui::MsgType::Information, ui::mbOK);
    SpeedButton2->setEnabled(false);
}

void AbreGeracaoPesagem(QWidget *dono, double idLoteAbate)
{
    F_GeraPesagemCarcaca = platform::ui::create<TF_GeraPesagemCarcaca>(dono);
    auto libera = qScopeGuard([] { delete F_GeraPesagemCarcaca; });
    F_GeraPesagemCarcaca->IdLoteAbate = idLoteAbate;
    F_GeraPesagemCarcaca->showModal();
}
