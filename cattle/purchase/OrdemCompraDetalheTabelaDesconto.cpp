// The order detail's discount table: the order's copy of the company's carcass discounts, the
// include dialog that copies rows into it and the alter dialog that changes a row's percentage.
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "U_TabelaDescontoDetalhe.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

#include <QLayout>
#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kAlteraUDTTabelaDesconto = uR"SQL(UPDATE zorva_pec.ordem_compra_tabela_desconto
   SET percentual_desconto = :PERCENTUAL_DESCONTO,
       data_alteracao = localtimestamp(0),
       usuario_alteracao = upper(session_user::text)
 WHERE id_oc_tabela_desconto = :OLD_ID_OC_TABELA_DESCONTO)SQL";
} // namespace

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

const char *const kSqlTabelaDesconto = R"SQL(SELECT /*PRG# 3362*/ o.id_oc_tabela_desconto, o.id_ordem_compra_gado,
       o.id_tabela_desconto, td.codigo_empresa,
       to_char(td.codigo_empresa, '09') || ' - ' || e.razao_social AS desc_empresa,
       cp.id_classificacao_pesagem, cp.descricao AS desc_classificacao_pesagem, cp.peso_inicial, cp.peso_final,
       cp.id_especie_gado, eg.descricao AS desc_especie_gado,
       td.id_tipificacao_gado, tg.descricao AS desc_tipificacao_gado,
       td.id_qualidade_carcaca, qc.descricao AS desc_qualidade_carcaca,
       o.percentual_desconto, o.data_alteracao, o.usuario_alteracao, o.data_criacao, o.usuario_criacao
  FROM zorva_pec.ordem_compra_tabela_desconto o
  JOIN zorva_pec.tabela_desconto td ON td.id_tabela_desconto = o.id_tabela_desconto
  JOIN zorva_fis.empresa e ON e.codigo_empresa = td.codigo_empresa
  JOIN zorva_pec.classificacao_pesagem cp ON cp.id_classificacao_pesagem = td.id_classificacao_pesagem
  JOIN zorva_pec.especie_gado eg ON eg.id_especie_gado = cp.id_especie_gado
  JOIN zorva_pec.tipificacao_gado tg ON tg.id_tipificacao_gado = td.id_tipificacao_gado
  JOIN zorva_pec.qualidade_carcaca qc ON qc.id_qualidade_carcaca = td.id_qualidade_carcaca
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

} // namespace

void TF_OrdemCompraDetalhe::LigaTabelaDesconto()
{
    Q_TabelaDesconto = ConsultaGravavel("Q_TabelaDesconto", kSqlTabelaDesconto, UDT_TabelaDesconto, &DS_TabelaDesconto);
    UDT_TabelaDesconto->modifySql = QStringList{kAlteraUDTTabelaDesconto};
    Q_TabelaDesconto->afterOpen = [this](platform::db::Dataset &) {
        Q_TabelaDesconto->fieldByName(QStringLiteral("PERCENTUAL_DESCONTO"))
            .setDisplayFormat(QStringLiteral("##,###,##0.00"));
        for (const char *c : {"PESO_INICIAL", "PESO_FINAL"})
            Q_TabelaDesconto->fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##,###,##0.000"));
    };
    PaginaTabelaDescontos.whenBuilt([this] { MontaPaginaTabelaDesconto(); });
}

void TF_OrdemCompraDetalhe::MontaPaginaTabelaDesconto()
{
    // The page: the grid with its two buttons to the right.
    if (QLayout *l = TabTabelaDescontos->layout())
        while (QLayoutItem *i = l->takeAt(0))
            delete i;
    using namespace platform::ui::layout;
    auto botao = [](auto &b, const char *nome, const char *texto, const char *dica) {
        return make(b, QString::fromLatin1(nome), text(QString::fromUtf8(texto)), textOnly(),
                    [dica](SpeedButton *w) { w->setToolTip(QString::fromUtf8(dica)); });
    };
    Column{
        Row{noMargins(), grow(make(tbvTabelaDesconto, "tbvTabelaDesconto")),
            Column{
                noMargins(),
                botao(btnIncluirTabelaDesconto, "btnIncluirTabelaDesconto", "Incluir", "Incluir Itens Tabela Desconto"),
                botao(btnAlterarTabelaDesconto, "btnAlterarTabelaDesconto", "Alterar", "Altera Itens Tabela Desconto"),
                stretch()}}}
        .appendTo(TabTabelaDescontos);
    for (auto [campo, titulo] : {std::pair{"DESC_ESPECIE_GADO", "Espécie"},
                                 {"DESC_CLASSIFICACAO_PESAGEM", "Classificação"},
                                 {"PESO_INICIAL", "Peso Inicial"},
                                 {"PESO_FINAL", "Peso Final"},
                                 {"ID_TIPIFICACAO_GADO", "Tipificação"},
                                 {"DESC_TIPIFICACAO_GADO", "Descrição Tipificação"},
                                 {"DESC_QUALIDADE_CARCACA", "Qualidade"},
                                 {"PERCENTUAL_DESCONTO", "% Desconto"},
                                 {"DATA_ALTERACAO", "Data Alteração"},
                                 {"USUARIO_ALTERACAO", "Usuário Alteração"},
                                 {"DATA_CRIACAO", "Data Criação"},
                                 {"USUARIO_CRIACAO", "Usuário Criação"}}) {
        DBGridColumn *c = tbvTabelaDesconto->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
        c->titleAlignment = Qt::AlignCenter;
    }
    tbvTabelaDesconto->setDataSource(DS_TabelaDesconto);
    tbvTabelaDesconto->setReadOnly(true);
    tbvTabelaDesconto->onDblClick = [this](QObject *) { btnAlterarTabelaDescontoClick(btnAlterarTabelaDesconto); };
    btnIncluirTabelaDesconto->onClick = [this](QObject *s) { btnIncluirTabelaDescontoClick(s); };
    btnAlterarTabelaDesconto->onClick = [this](QObject *s) { btnAlterarTabelaDescontoClick(s); };
    if (m_botoesDescontoHabilitados)
        HabilitaBotoesDesconto(*m_botoesDescontoHabilitados);
}

void TF_OrdemCompraDetalhe::HabilitaBotoesDesconto(bool habilita)
{
    m_botoesDescontoHabilitados = habilita;
    if (!PaginaTabelaDescontos.built())
        return;
    btnIncluirTabelaDesconto->setEnabled(habilita);
    btnAlterarTabelaDesconto->setEnabled(habilita);
}

void TF_OrdemCompraDetalhe::AbreTabelaDesconto()
{
    Q_TabelaDesconto->close();
    if (ParametroCompraInt("CONTROLE_DESCONTO") != 1)
        return;
    Q_TabelaDesconto->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    Q_TabelaDesconto->open();
}

void TF_OrdemCompraDetalhe::btnIncluirTabelaDescontoClick(QObject *)
{
    if (!btnIncluirTabelaDesconto->isEnabled())
        return;
    {
        F_OrdemCompraDetalheInsereTabelaDesconto = ui::create<TF_OrdemCompraDetalheInsereTabelaDesconto>(this);
        auto libera = qScopeGuard([] {
            delete F_OrdemCompraDetalheInsereTabelaDesconto;
            F_OrdemCompraDetalheInsereTabelaDesconto = nullptr;
        });
        F_OrdemCompraDetalheInsereTabelaDesconto->showModal();
    }
    AbreTabelaDesconto();
}

void TF_OrdemCompraDetalhe::btnAlterarTabelaDescontoClick(QObject *)
{
    if (!btnAlterarTabelaDesconto->isEnabled())
        return;
    // An empty page has no row to change.
    if (!Q_TabelaDesconto->active() || Q_TabelaDesconto->isEmpty())
        return;
    {
        F_TabelaDescontoDetalhe = ui::create<TF_TabelaDescontoDetalhe>(this);
        auto libera = qScopeGuard([] {
            delete F_TabelaDescontoDetalhe;
            F_TabelaDescontoDetalhe = nullptr;
        });
        F_TabelaDescontoDetalhe->Grava1->setVisible(false);
        F_TabelaDescontoDetalhe->B_Novo->setVisible(false);
        F_TabelaDescontoDetalhe->AlteraRegistro(*Q_TabelaDesconto);
    }
    AbreTabelaDesconto();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kSqlTabelaDesconto", kSqlTabelaDesconto}, {"kAlteraUDTTabelaDesconto", kAlteraUDTTabelaDesconto});
