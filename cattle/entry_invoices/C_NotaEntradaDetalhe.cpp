#include "C_NotaEntradaDetalhe.h"

#include "AcertoNotaEntrada.h"
#include "C_NotaEntrada.h"
#include "U_PesquisaBase.h"
#include "VencimentosNotaEntrada.h"
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

#include <QComboBox>
#include <QTabWidget>
#include <tuple>

namespace {
// The unit's statements.
// The typed items with their derived columns: "Valor Total" by the unit ("KG" or none: by
// weight), rounded as VALOR_TOTAL_ITEM stores it.
constexpr platform::TextConstant kItemNota = uR"SQL(SELECT /*PRG# 3337*/ i.*, u.descricao AS descricao_unidade_medida,
       substr(i.descricao, 1, 250) AS descricao_item,
       (SELECT sum(t.quantidade) FROM zorva_pec.item_descricao_nota t
         WHERE t.sequencial_nota_entrada = i.sequencial_nota_entrada) AS quantidade_total,
       round(CASE WHEN coalesce(i.codigo_unidade_medida, '') <> '' AND i.codigo_unidade_medida <> 'KG'
                  THEN coalesce(i.valor_unitario, 0) * coalesce(i.quantidade, 0)
                  ELSE coalesce(i.valor_unitario, 0) * coalesce(i.peso, 0) END, 2) AS "Valor Total",
       st.descricao AS descricao_situacao_tributaria, si.descricao AS descricao_situacao_ipi,
       bc.descricao AS descricao_base_credito, tc.descricao AS descricao_tipo_credito,
       sp.descricao AS descricao_situacao_pis_cofins, cf.codigo_classificacao AS codigo_classificacao_fiscal,
       substr(cf.descricao, 1, 254) AS descricao_classificacao_fiscal
  FROM zorva_pec.item_descricao_nota i
  LEFT JOIN zorva_mat.unidade_medida u ON u.codigo_unidade_medida = i.codigo_unidade_medida
  LEFT JOIN zorva_fis.situacao_tributaria st ON st.codigo_situacao_tributaria = i.codigo_situacao_tributaria
  LEFT JOIN zorva_fis.situacao_tributaria_ipi si ON si.codigo_situacao_ipi = i.situacao_tributaria_ipi
  LEFT JOIN zorva_fis.base_credito_pis_cofins bc ON bc.codigo_credito = i.codigo_base_credito_piscofins
  LEFT JOIN zorva_fis.tipo_credito_pis_cofins tc ON tc.codigo_credito = i.codigo_tipo_credito_piscofins
  LEFT JOIN zorva_fis.situacao_tributaria_pis_cofins sp
         ON sp.codigo_situacao_pis_cofins = CASE WHEN i.situacao_tributaria_pis ~ '^[0-9]+$'
                                                 THEN CAST(i.situacao_tributaria_pis AS numeric) END
  LEFT JOIN zorva_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = i.id_classificacao_fiscal
 WHERE i.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
 ORDER BY i.id_item_descricao_nota)SQL";
// The species items; the list is shown by item (the order in which they were entered).
constexpr platform::TextConstant kItemEspecieNota = uR"SQL(SELECT /*PRG# 3337*/ i.*, e.descricao,
       round(coalesce(i.quantidade, 0) * coalesce(i.valor_unitario, 0), 2) AS "TOTAL DOS PRODUTOS",
       st.descricao AS descricao_situacao_tributaria, si.descricao AS descricao_situacao_ipi,
       u.descricao AS desc_unidade_medida, bc.descricao AS descricao_base_credito,
       tc.descricao AS descricao_tipo_credito, sp.descricao AS descricao_situacao_pis_cofins
  FROM zorva_pec.item_especie_nota i
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
  LEFT JOIN zorva_mat.unidade_medida u ON u.codigo_unidade_medida = i.codigo_unidade_medida
  LEFT JOIN zorva_fis.situacao_tributaria st ON st.codigo_situacao_tributaria = i.codigo_situacao_tributaria
  LEFT JOIN zorva_fis.situacao_tributaria_ipi si ON si.codigo_situacao_ipi = i.situacao_tributaria_ipi
  LEFT JOIN zorva_fis.base_credito_pis_cofins bc ON bc.codigo_credito = i.codigo_base_credito_piscofins
  LEFT JOIN zorva_fis.tipo_credito_pis_cofins tc ON tc.codigo_credito = i.codigo_tipo_credito_piscofins
  LEFT JOIN zorva_fis.situacao_tributaria_pis_cofins sp
         ON sp.codigo_situacao_pis_cofins = CASE WHEN i.situacao_tributaria_pis ~ '^[0-9]+$'
                                                 THEN CAST(i.situacao_tributaria_pis AS numeric) END
 WHERE i.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
 ORDER BY i.id_item_especie_nota)SQL";
constexpr platform::TextConstant kConsultaAcerto = uR"SQL(SELECT /*PRG# 3337*/ a.encerrado
  FROM zorva_pec.acerto a
 WHERE a.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
constexpr platform::TextConstant kParametros = uR"SQL(SELECT /*PRG# 3337*/ p.*
  FROM zorva_ven.parametros p
 WHERE p.codigo_empresa = :codigo_empresa)SQL";
} // namespace

using namespace platform::controls;
using platform::db::Query;

QString TCF_NotaEntradaDetalhe::SqlTributacao()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ v.*,
       CASE v.tipo_imposto WHEN 1 THEN 'ICMS' ELSE 'IPI' END AS imposto
  FROM zorva_mat.v_tributacao_entrada v
 WHERE v.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND v.tipo_imposto IN (1, 2)
   AND v.tipo_tributacao BETWEEN 1 AND 5
 ORDER BY v.tipo_imposto, v.tipo_tributacao)SQL");
}

QString TCF_NotaEntradaDetalhe::SqlOutraTributacao()
{
    // In Brazil (country 55) ICMS and IPI have a tab of their own.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ t.*, ti.descricao AS nome_imposto,
       n.nome AS descricao_natureza_operacao, sum(t.imposto_creditado) OVER () AS total_impostos
  FROM zorva_mat.tributacao_entrada t
  LEFT JOIN zorva_fis.tipo_imposto ti ON ti.codigo_tipo_imposto = t.tipo_imposto
  LEFT JOIN zorva_mat.natureza_operacao n ON n.codigo_natureza_operacao = t.codigo_natureza_operacao
 WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND t.tipo_tributacao = 1
   AND (coalesce(CAST(:CODIGO_PAIS AS numeric), 55) <> 55 OR t.tipo_imposto NOT IN (1, 2))
 ORDER BY t.tipo_imposto)SQL");
}

TCF_NotaEntradaDetalhe::TCF_NotaEntradaDetalhe(QWidget *AOwner, const QString &name) : TF_DetailGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Detalhes da Nota Fiscal de Entrada"));
    Lista = qobject_cast<TCF_NotaEntrada *>(AOwner);
    platform::db::DataSource *const fonte = Lista ? Lista->DS_MainTable : nullptr;

    Q_ItemNota = platform::db::novaConsulta(this, "Q_ItemNota", kItemNota);
    Q_ItemEspecieNota = platform::db::novaConsulta(this, "Q_ItemEspecieNota", kItemEspecieNota);
    Q_Tributacao = platform::db::novaConsulta(this, "Q_Tributacao", SqlTributacao());
    Q_Outra_Tributacao = platform::db::novaConsulta(this, "Q_Outra_Tributacao", SqlOutraTributacao());
    Q_Titulo_Pagar = platform::db::novaConsulta(this, "Q_Titulo_Pagar", vencimentos_nota_entrada::SqlVencimentos());
    UpdateSQL1 = new platform::db::UpdateSQL(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    UpdateSQL1->deleteSql = QStringList{vencimentos_nota_entrada::SqlExcluiTitulo()};
    Q_Titulo_Pagar->setCachedUpdates(true);
    Q_Titulo_Pagar->setUpdateObject(UpdateSQL1);
    Q_Acerto = platform::db::novaConsulta(this, "Q_Acerto", acerto_nota_entrada::SqlAcertos());
    Upd_Acerto = new platform::db::UpdateSQL(this);
    Upd_Acerto->setObjectName(QStringLiteral("Upd_Acerto"));
    Upd_Acerto->insertSql = QStringList{acerto_nota_entrada::SqlInsere()};
    Upd_Acerto->modifySql = QStringList{acerto_nota_entrada::SqlAltera()};
    Upd_Acerto->deleteSql = QStringList{acerto_nota_entrada::SqlExclui()};
    Q_Acerto->setCachedUpdates(true);
    Q_Acerto->setUpdateObject(Upd_Acerto);
    Q_Consulta_Acerto = platform::db::novaConsulta(this, "Q_Consulta_Acerto", kConsultaAcerto);
    Q_Parametros = platform::db::novaConsulta(this, "Q_Parametros", kParametros);
    DS_ItemNota = platform::db::novaFonte(this, "DS_ItemNota", Q_ItemNota);
    DS_ItemEspecieNota = platform::db::novaFonte(this, "DS_ItemEspecieNota", Q_ItemEspecieNota);
    DS_Tributacao = platform::db::novaFonte(this, "DS_Tributacao", Q_Tributacao);
    DS_Outra_Tributacao = platform::db::novaFonte(this, "DS_Outra_Tributacao", Q_Outra_Tributacao);
    DS_Titulo_Pagar = platform::db::novaFonte(this, "DS_Titulo_Pagar", Q_Titulo_Pagar);
    DS_Acerto = platform::db::novaFonte(this, "DS_Acerto", Q_Acerto);

    using namespace platform::ui::layout;
    auto liga = [fonte](const char *campo) { return bind(fonte, QString::fromLatin1(campo)); };
    auto rotulo = [](QLabel *&membro, const char *nome, const QString &texto) {
        return make(membro, QString::fromLatin1(nome), text(texto));
    };
    auto busca = [](SpeedButton *&membro, const char *nome, const QString &dica) {
        return make(membro, QString::fromLatin1(nome), text(QStringLiteral("...")), tooltip(dica), fixedWidth(24));
    };
    auto nome = [fonte](DBText *&membro, const char *objeto, const char *campo) {
        return grow(make(membro, QString::fromLatin1(objeto), bind(fonte, QString::fromLatin1(campo)), minWidth(160)));
    };
    auto valor = [&liga](DBEdit *&membro, const char *objeto, const char *campo) {
        return make(membro, QString::fromLatin1(objeto), liga(campo), fixedWidth(100));
    };
    auto botao = [](SpeedButton *&membro, const char *objeto, const QString &texto) {
        return make(membro, QString::fromLatin1(objeto), text(texto));
    };
    auto dica = [](SpeedButton *&membro, const char *objeto, const QString &texto, const QString &sugestao) {
        return make(membro, QString::fromLatin1(objeto), text(texto), tooltip(sugestao));
    };
    auto caixa = [&liga](DBCheckBox *&membro, const char *objeto, const char *campo, const QString &texto) {
        return make(membro, QString::fromLatin1(objeto), liga(campo), text(texto));
    };

    Column{
        margins(6, 4, 6, 4),
        make(Label_Empresa, "Label_Empresa", bold()),
        grow(tabs(
            make(PageControl1, "PageControl1"),
            {{QStringLiteral("Corpo da Nota"),
              panel(
                  make(TabSheet1, "TabSheet1"),
                  Column{Cells{columnStretch(3, 1),
                               rotulo(Label_Fornecedor, "Label_Fornecedor", QStringLiteral("Fornecedor")),
                               make(DBEdit1, "DBEdit1", liga("CODIGO_FORNECEDOR"), fixedWidth(90)),
                               busca(SpeedButton8, "SpeedButton8", QStringLiteral("Consulta Fornecedor")),
                               nome(DBText_Fornecedor, "DBText_Fornecedor", "RAZAO_SOCIAL_FORNECEDOR"),
                               br(),
                               rotulo(Label_Propriedade, "Label_Propriedade", QStringLiteral("Propriedade Rural")),
                               make(DBEdit28, "DBEdit28", liga("ID_PROPRIEDADE_RURAL"), fixedWidth(90)),
                               busca(SpeedButton5, "SpeedButton5", QStringLiteral("Consulta Propriedade Rural")),
                               nome(DBText_Propriedade, "DBText_Propriedade", "Propriedade Rural"),
                               br(),
                               rotulo(Label_Categoria, "Label_Categoria", QStringLiteral("Categoria Entrada")),
                               make(DBEdit2, "DBEdit2", liga("SEQUENCIAL_CATEGORIA_ENTRADA"), fixedWidth(90)),
                               busca(SpeedButton1, "SpeedButton1", QStringLiteral("Consulta Categoria Entrada")),
                               nome(DBText_Categoria, "DBText_Categoria", "NOME_CATEGORIA"),
                               br(),
                               rotulo(Label_Empenho, "Label_Empenho", QStringLiteral("Empenho")),
                               make(DBEdit11, "DBEdit11", liga("CODIGO_EMPENHO"), fixedWidth(90)),
                               busca(SpeedButton3, "SpeedButton3", QStringLiteral("Consulta Empenho")),
                               nome(DBText_Empenho, "DBText_Empenho", "DESCRICAO_EMPENHO"),
                               br(),
                               rotulo(Label_ObjetoCusto, "Label_ObjetoCusto", QStringLiteral("Código Objeto Custo")),
                               make(DBEdit12, "DBEdit12", liga("CODIGO_OBJETO_CUSTO"), fixedWidth(90)),
                               busca(SpeedButton2, "SpeedButton2", QStringLiteral("Consulta Objeto de Custo")),
                               nome(DBText_ObjetoCusto, "DBText_ObjetoCusto", "DESCRICAO_OBJETO_CUSTO"),
                               br(),
                               rotulo(Label_Transportadora, "Label_Transportadora", QStringLiteral("Transportadora")),
                               make(DBEdit27, "DBEdit27", liga("SEQUENCIAL_TRANSPORTADORA"), fixedWidth(90)),
                               busca(SpeedButton4, "SpeedButton4", QStringLiteral("Consulta Transportadora")),
                               nome(DBText_Transportadora, "DBText_Transportadora", "RAZAO_SOCIAL_TRANSPORTADORA"),
                               br(),
                               rotulo(Label_OrdemCompra, "Label_OrdemCompra", QStringLiteral("Ordem Compra")),
                               make(DBEdit34, "DBEdit34", liga("ID_ORDEM_COMPRA_GADO"), fixedWidth(90)),
                               busca(b_ordem_compra, "b_ordem_compra", QStringLiteral("Consulta Ordem de Compra")),
                               nome(DBText_OrdemCompra, "DBText_OrdemCompra", "NOME_PECUARISTA_ORDEM_COMPRA"),
                               br(),
                               rotulo(Label_Moeda, "Label_Moeda", QStringLiteral("Moeda")),
                               make(DBEdit35, "DBEdit35", liga("CODIGO_INDICE"), fixedWidth(90)),
                               busca(b_moeda, "b_moeda", QStringLiteral("Consulta Moeda")),
                               nome(DBText_Moeda, "DBText_Moeda", "DESCRICAO_INDICE")},
                         Row{rotulo(Label_Especie, "Label_Especie", QStringLiteral("Espécie")),
                             make(DBEdit3, "DBEdit3", liga("ESPECIE"), fixedWidth(60)),
                             rotulo(Label_Serie, "Label_Serie", QStringLiteral("Série")),
                             make(DBEdit4, "DBEdit4", liga("SERIE"), fixedWidth(50)),
                             rotulo(Label_Nota, "Label_Nota", QStringLiteral("Nota Entrada")),
                             make(DBEdit25, "DBEdit25", liga("NOTA_ENTRADA"), fixedWidth(90)),
                             make(DBEdit26, "DBEdit26", liga("DOCUMENTO"), fixedWidth(110)),
                             rotulo(Label_A, "Label_A", QStringLiteral("a")),
                             make(DBEdit33, "DBEdit33", liga("NUMERO_COMPLEMENTO"), fixedWidth(90)),
                             panel(make(Panel_PessoaJuridica, "Panel_PessoaJuridica"),
                                   Row{noMargins(), caixa(DBCheckBox5, "DBCheckBox5", "ACERTO_PESSOA_JURIDICA",
                                                          QStringLiteral("Acerto Pessoa Jurídica"))}),
                             rotulo(Label_Emissao, "Label_Emissao", QStringLiteral("Emissão")),
                             make(DBDateEdit_Emissao, "DBDateEdit_Emissao", liga("DATA_EMISSAO"), fixedWidth(115)),
                             rotulo(Label_Entrada, "Label_Entrada", QStringLiteral("Entrada")),
                             make(DBDateEdit_Entrada, "DBDateEdit_Entrada", liga("DATA_ENTRADA"), fixedWidth(115)),
                             stretch()},
                         Cells{make<QLabel>("Label_Produtos", text(QStringLiteral("Valor Produtos"))),
                               make<QLabel>("Label_Descontos", text(QStringLiteral("Descontos"))),
                               make<QLabel>("Label_Frete", text(QStringLiteral("Frete"))),
                               make<QLabel>("Label_Despesas", text(QStringLiteral("Despesas Acessórias"))),
                               make<QLabel>("Label_IPI", text(QStringLiteral("Valor IPI"))),
                               make<QLabel>("Label_Total", text(QStringLiteral("Valor Total"))),
                               br(),
                               valor(DBEdit5, "DBEdit5", "TOTAL_PRODUTOS"),
                               valor(DBEdit6, "DBEdit6", "DESCONTOS"),
                               valor(DBEdit7, "DBEdit7", "FRETE"),
                               valor(DBEdit8, "DBEdit8", "DESPESAS_ACESSORIAS"),
                               valor(DBEdit9, "DBEdit9", "VALOR_IPI"),
                               valor(DBEdit10, "DBEdit10", "VALOR_TOTAL"),
                               br(),
                               make<QLabel>("Label_Volumes", text(QStringLiteral("Espécie Volumes"))),
                               make<QLabel>("Label_PesoBruto", text(QStringLiteral("Peso Bruto"))),
                               make<QLabel>("Label_PesoLiquido", text(QStringLiteral("Peso Líquido"))),
                               make<QLabel>("Label_Placa", text(QStringLiteral("Placa Veículo / UF"))),
                               empty(),
                               empty(),
                               br(),
                               valor(DBEdit30, "DBEdit30", "ESPECIE_VOLUMES"),
                               valor(DBEdit31, "DBEdit31", "PESO_BRUTO"),
                               valor(DBEdit32, "DBEdit32", "PESO_LIQUIDO"),
                               valor(DBEdit29, "DBEdit29", "PLACA_VEICULO"),
                               make(DBEdit13, "DBEdit13", liga("UF_PLACA"), fixedWidth(40))},
                         Row{make(cxDBRadioGroup1, "cxDBRadioGroup1", liga("TIPO_FRETE"),
                                  title(QStringLiteral("Frete por Conta"))),
                             Column{caixa(DBCheckBox1, "DBCheckBox1", "COMPLEMENTO", QStringLiteral("Complementar")),
                                    caixa(DBCheckBox2, "DBCheckBox2", "TIPO", QStringLiteral("Devolução")),
                                    caixa(DBCheckBox3, "DBCheckBox3", "TIPO", QStringLiteral("Condenação")),
                                    caixa(DBCheckBox4, "DBCheckBox4", "IMPRESSAO_BASE_ICMS",
                                          QStringLiteral("Imprime Base ICMS p/ Tributação Outras"))},
                             panel(make(GroupBox_INAC, "GroupBox_INAC", title(QStringLiteral("Integração INAC"))),
                                   Cells{make<QLabel>("Label_Lote", text(QStringLiteral("Lote"))),
                                         make(DBEdit36, "DBEdit36", liga("NUMERO_LOTE"), fixedWidth(80)), empty(), br(),
                                         make<QLabel>("Label_Condicao", text(QStringLiteral("Condição Pagamento"))),
                                         make(DBEdit37, "DBEdit37", liga("CODIGO_CONDICAO_PAGAMENTO"), fixedWidth(80)),
                                         busca(SpeedButton28, "SpeedButton28",
                                               QStringLiteral("Consulta Condição de Pagamento")),
                                         br(), empty(),
                                         span(1, 2,
                                              make(DBText_CondicaoPagamento, "DBText_CondicaoPagamento",
                                                   liga("DESC_CONDICAO_PAGAMENTO")))}),
                             stretch()},
                         grow(Row{grow(panel(make(GroupBox_Observacao, "GroupBox_Observacao"),
                                             Column{grow(make(DBMemo1, "DBMemo1", liga("OBSERVACOES")))})),
                                  grow(panel(make(GroupBox_Adicionais, "GroupBox_Adicionais"),
                                             Column{grow(make(DBMemo2, "DBMemo2", liga("OBSERVACOES_ADICIONAIS")))})),
                                  Column{grow(make(DBGrid_Vencimentos, "DBGrid_Vencimentos",
                                                   dataSource(DS_Titulo_Pagar), readOnly(), minWidth(360))),
                                         Row{dica(SpeedButton10, "SpeedButton10", QStringLiteral("Inclui"),
                                                  QStringLiteral("Inclui Vencimento")),
                                             dica(SpeedButton11, "SpeedButton11", QStringLiteral("Modifica"),
                                                  QStringLiteral("Modifica Vencimento")),
                                             dica(SpeedButton12, "SpeedButton12", QStringLiteral("Exclui"),
                                                  QStringLiteral("Exclui Vencimento"))},
                                         Row{dica(B_NotaPromissoria, "B_NotaPromissoria", QStringLiteral("Promissória"),
                                                  QStringLiteral("Impressão Nota Promissória")),
                                             dica(B_PromissoriaRural, "B_PromissoriaRural",
                                                  QStringLiteral("Promissória Rural"),
                                                  QStringLiteral("Impressão Nota Promissória Rural"))}}})})},
             {QStringLiteral("Itens"),
              panel(make(TabSheet2, "TabSheet2"),
                    Column{grow(make(DBGrid_Itens, "DBGrid_Itens", dataSource(DS_ItemNota), readOnly())),
                           Row{botao(B_AdicionaItem, "B_AdicionaItem", QStringLiteral("Adiciona")),
                               botao(B_AlteraItem, "B_AlteraItem", QStringLiteral("Modifica")),
                               botao(B_ExcluiItem, "B_ExcluiItem", QStringLiteral("Exclui")), stretch()}})},
             {QStringLiteral("Itens"),
              panel(make(TabSheet5, "TabSheet5"),
                    Column{grow(make(DBGrid_ItensEspecie, "DBGrid_ItensEspecie", dataSource(DS_ItemEspecieNota),
                                     readOnly())),
                           Row{botao(SpeedButton6, "SpeedButton6", QStringLiteral("Adiciona")),
                               botao(SpeedButton9, "SpeedButton9", QStringLiteral("Modifica")),
                               botao(SpeedButton23, "SpeedButton23", QStringLiteral("Exclui")), stretch()}})},
             {QStringLiteral("Tributação ICMS/IPI"),
              panel(make(TabSheet3, "TabSheet3"),
                    Column{Row{make<QLabel>("Label_Natureza", text(QStringLiteral("Natureza Operação"))),
                               make(Edit1, "Edit1", fixedWidth(110),
                                    [](QComboBox *c) {
                                        c->setEditable(true);
                                        c->setInsertPolicy(QComboBox::NoInsert);
                                    }),
                               busca(SpeedButton7, "SpeedButton7", QStringLiteral("Consulta Natureza Operação")),
                               grow(make(Label_NomeNatureza, "Label_NomeNatureza", bold()))},
                           grow(make(DBGrid_Tributacao, "DBGrid_Tributacao", dataSource(DS_Tributacao), readOnly())),
                           Row{botao(B_AdicionaTributacao, "B_AdicionaTributacao", QStringLiteral("Adiciona")),
                               botao(B_AlteraTributacao, "B_AlteraTributacao", QStringLiteral("Modifica")),
                               botao(B_ExcluiTributacao, "B_ExcluiTributacao", QStringLiteral("Exclui")),
                               botao(B_GeraTributacao, "B_GeraTributacao", QStringLiteral("Gera Tributação")),
                               stretch()}})},
             {QStringLiteral("Outras Tributações"),
              panel(make(TabSheet4, "TabSheet4"),
                    Column{
                        grow(make(DBGrid_OutraTributacao, "DBGrid_OutraTributacao", dataSource(DS_Outra_Tributacao),
                                  readOnly())),
                        Row{botao(SpeedButton20, "SpeedButton20", QStringLiteral("Adiciona")),
                            botao(SpeedButton21, "SpeedButton21", QStringLiteral("Modifica")),
                            botao(SpeedButton22, "SpeedButton22", QStringLiteral("Exclui")),
                            botao(B_GeraTributacaoINAC, "B_GeraTributacaoINAC", QStringLiteral("Gera Tributação INAC")),
                            stretch()}})},
             {QStringLiteral("Acerto"),
              panel(make(TabSheet6, "TabSheet6"),
                    Column{grow(make(DBGrid_Acerto, "DBGrid_Acerto", dataSource(DS_Acerto), readOnly())),
                           Row{dica(SpeedButton31, "SpeedButton31", QStringLiteral("Inclui"),
                                    QStringLiteral("Inclui Item na Oferta")),
                               dica(SpeedButton26, "SpeedButton26", QStringLiteral("Altera"),
                                    QStringLiteral("Altera Item da Oferta")),
                               dica(SpeedButton30, "SpeedButton30", QStringLiteral("Exclui"),
                                    QStringLiteral("Exclui Item da Oferta")),
                               stretch()}})}})),
    }
        .attachTo(ClientArea);

    cxDBRadioGroup1->setItems({QStringLiteral("Emitente"), QStringLiteral("Destinatário")});
    cxDBRadioGroup1->setValues({QStringLiteral("C"), QStringLiteral("F")});
    DBCheckBox2->setValueChecked(QStringLiteral("D"));
    DBCheckBox2->setValueUnchecked(QString());
    DBCheckBox3->setValueChecked(QStringLiteral("C"));
    DBCheckBox3->setValueUnchecked(QString());
    DBEdit30->setCharCase(CharCase::UpperCase);
    DBEdit29->setCharCase(CharCase::UpperCase);
    DBEdit13->setCharCase(CharCase::UpperCase);
    DBMemo2->setMaxLength(520);
    for (DBEdit *e : {DBEdit5, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10, DBEdit31, DBEdit32})
        e->setAlignment(Qt::AlignRight);
    const struct {
        DBGrid *grade;
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{DBGrid_Tributacao, "imposto", "Tipo  Imposto", 70},
                   {DBGrid_Tributacao, "descricao_natureza_operacao", "Natureza", 170},
                   {DBGrid_Tributacao, "base_calculo", "Base Cálculo", 100},
                   {DBGrid_Tributacao, "tributacao", "Tipo", 130},
                   {DBGrid_Tributacao, "aliquota", "Alíquota", 70},
                   {DBGrid_Tributacao, "imposto_creditado", "Valor Imposto", 100},
                   {DBGrid_Tributacao, "observacoes", "Observação", 160},
                   {DBGrid_OutraTributacao, "nome_imposto", "Imposto", 220},
                   {DBGrid_OutraTributacao, "base_calculo", "Base Cálculo", 110},
                   {DBGrid_OutraTributacao, "aliquota", "Alíquota", 80},
                   {DBGrid_OutraTributacao, "imposto_creditado", "Valor", 110},
                   {DBGrid_Itens, "descricao_item", "Produto", 260},
                   {DBGrid_Itens, "codigo_unidade_medida", "Unid", 40},
                   {DBGrid_Itens, "peso", "Peso", 80},
                   {DBGrid_Itens, "quantidade", "Quantidade", 80},
                   {DBGrid_Itens, "valor_unitario", "Valor Unitário", 90},
                   {DBGrid_Itens, "Valor Total", "Valor Total", 90},
                   {DBGrid_Itens, "aliquota_icms", "Alíquota ICMS", 80},
                   {DBGrid_Itens, "reducao_icms", "Redução ICMS", 80},
                   {DBGrid_ItensEspecie, "descricao", "Produto", 250},
                   {DBGrid_ItensEspecie, "codigo_unidade_medida", "Unid", 50},
                   {DBGrid_ItensEspecie, "quantidade", "Quantidade", 90},
                   {DBGrid_ItensEspecie, "valor_unitario", "Valor Unitário", 100},
                   {DBGrid_ItensEspecie, "valor_total", "Valor Total", 100},
                   {DBGrid_ItensEspecie, "aliquota_icms", "Alíquota ICMS", 90}};
    for (const auto &c : colunas)
        c.grade->addColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo), c.largura);
    for (const auto &[campo, titulo, largura] :
         {std::tuple{"DATA", "Data", 90}, std::tuple{"PROPRIETARIO", "Pecuarista", 260},
          std::tuple{"INSCRICAO_PRODUTOR", "Inscrição Produtor", 130}, std::tuple{"VALOR_LIQUIDO", "Valor Total", 110},
          std::tuple{"NOTA_ENTRADA", "Nota Entrada", 100}})
        DBGrid_Acerto->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
    DBGrid_Vencimentos->addColumn(QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("Vencimento"), 80);
    DBGrid_Vencimentos->addColumn(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), QStringLiteral("Número"), 70);
    DBGrid_Vencimentos->addColumn(QStringLiteral("VALOR_TITULO"), QStringLiteral("Valor"), 90);

    // The menus of the tabs' grids.
    const struct {
        DBGrid *grade;
        const char *nome;
    } grades[] = {{DBGrid_Itens, "PopupMenu_Itens"},
                  {DBGrid_Tributacao, "PopupMenu_Tributacao"},
                  {DBGrid_OutraTributacao, "PopupMenu_Outras"},
                  {DBGrid_Vencimentos, "PopupMenu_Vencimentos"},
                  {DBGrid_ItensEspecie, "PopupMenu_Especie"},
                  {DBGrid_Acerto, "PopupMenu_Acerto"}};
    for (const auto &g : grades) {
        auto *menu = new PopupMenu(this, QString::fromLatin1(g.nome));
        MenusDasAbas << menu;
        g.grade->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g.grade, &QWidget::customContextMenuRequested, menu,
                [menu, grade = g.grade](const QPoint &p) { menu->popup(grade->viewport()->mapToGlobal(p)); });
    }
    PopupMenu *tributacao = MenusDasAbas[1];
    AdicionaTributacao1 = tributacao->addItem(QStringLiteral("&Adiciona"), QStringLiteral("AdicionaTributacao1"));
    AlteraTributacao1 = tributacao->addItem(QStringLiteral("&Modifica"), QStringLiteral("AlteraTributacao1"));
    ExcluiTributacao1 = tributacao->addItem(QStringLiteral("&Exclui"), QStringLiteral("ExcluiTributacao1"));
    GeraTributacao1 = tributacao->addItem(QStringLiteral("&Gera Tributação"), QStringLiteral("GeraTributacao1"));
    for (const char *item : {"&Adiciona", "&Modifica", "&Exclui"})
        MenusDasAbas[0]->addItem(QString::fromUtf8(item),
                                 QStringLiteral("Item") + QString::fromLatin1(item).mid(1) + u'1');
    for (const char *item : {"&Adiciona", "&Modifica", "&Exclui"})
        MenusDasAbas[4]->addItem(QString::fromUtf8(item),
                                 QStringLiteral("Especie") + QString::fromLatin1(item).mid(1) + u'1');
    for (const char *item : {"&Adiciona", "&Modifica", "&Exclui"})
        MenusDasAbas[2]->addItem(QString::fromUtf8(item),
                                 QStringLiteral("Outra") + QString::fromLatin1(item).mid(1) + u'1');
    defineTamanhoCliente(900, 600);
    FirstTabField = DBEdit1;

    // Wiring.
    const std::pair<DBEdit *, void (TCF_NotaEntradaDetalhe::*)(QObject *)> saidas[] = {
        {DBEdit1, &TCF_NotaEntradaDetalhe::DBEdit1Exit},   {DBEdit28, &TCF_NotaEntradaDetalhe::DBEdit28Exit},
        {DBEdit25, &TCF_NotaEntradaDetalhe::DBEdit25Exit}, {DBEdit3, &TCF_NotaEntradaDetalhe::DBEdit3Exit},
        {DBEdit4, &TCF_NotaEntradaDetalhe::DBEdit3Exit},   {DBEdit2, &TCF_NotaEntradaDetalhe::DBEdit2Exit},
        {DBEdit11, &TCF_NotaEntradaDetalhe::DBEdit11Exit}, {DBEdit12, &TCF_NotaEntradaDetalhe::DBEdit12Exit},
        {DBEdit27, &TCF_NotaEntradaDetalhe::DBEdit27Exit}, {DBEdit34, &TCF_NotaEntradaDetalhe::DBEdit34Exit},
        {DBEdit35, &TCF_NotaEntradaDetalhe::DBEdit35Exit}, {DBEdit37, &TCF_NotaEntradaDetalhe::DBEdit37Exit}};
    for (const auto &[edit, handler] : saidas)
        edit->onExit = [this, h = handler](QObject *s) { (this->*h)(s); };
    const std::pair<SpeedButton *, void (TCF_NotaEntradaDetalhe::*)(QObject *)> botoes[] = {
        {SpeedButton8, &TCF_NotaEntradaDetalhe::SpeedButton8Click},
        {SpeedButton5, &TCF_NotaEntradaDetalhe::SpeedButton5Click},
        {SpeedButton1, &TCF_NotaEntradaDetalhe::SpeedButton1Click},
        {SpeedButton3, &TCF_NotaEntradaDetalhe::SpeedButton3Click},
        {SpeedButton2, &TCF_NotaEntradaDetalhe::SpeedButton2Click},
        {SpeedButton4, &TCF_NotaEntradaDetalhe::SpeedButton4Click},
        {b_ordem_compra, &TCF_NotaEntradaDetalhe::b_ordem_compraClick},
        {b_moeda, &TCF_NotaEntradaDetalhe::b_moedaClick},
        {SpeedButton28, &TCF_NotaEntradaDetalhe::SpeedButton28Click}};
    for (const auto &[b, handler] : botoes)
        b->onClick = [this, h = handler](QObject *s) { (this->*h)(s); };
    // F3 in an edit clicks its lookup button (the cost object's has no key).
    const std::pair<DBEdit *, SpeedButton *> teclas[] = {
        {DBEdit1, SpeedButton8},  {DBEdit28, SpeedButton5},   {DBEdit2, SpeedButton1}, {DBEdit11, SpeedButton3},
        {DBEdit27, SpeedButton4}, {DBEdit34, b_ordem_compra}, {DBEdit35, b_moeda},     {DBEdit37, SpeedButton28}};
    for (const auto &[edit, b] : teclas)
        AoPressionarTecla(edit, [b = b](int &key) {
            if (key == Qt::Key_F3) {
                key = 0;
                if (b->isEnabled())
                    b->performClick();
            }
        });
    for (DBMemo *m : {DBMemo1, DBMemo2})
        AoPressionarTecla(m, [](int &key) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                key = 0;
        });
    DBCheckBox2->onChange = [this](QObject *s) { DBCheckBox2Click(s); };
    DBCheckBox3->onChange = [this](QObject *s) { DBCheckBox2Click(s); };
    DBCheckBox5->onChange = [this](QObject *s) { DBCheckBox5Click(s); };
    for (SpeedButton *b :
         {SpeedButton10,      SpeedButton11,        SpeedButton12, B_NotaPromissoria,    B_PromissoriaRural,
          B_AdicionaItem,     B_AlteraItem,         B_ExcluiItem,  B_AdicionaTributacao, B_AlteraTributacao,
          B_ExcluiTributacao, B_GeraTributacaoINAC, SpeedButton31, SpeedButton26,        SpeedButton30,
          SpeedButton6,       SpeedButton9,         SpeedButton23, SpeedButton20,        SpeedButton21,
          SpeedButton22})
        b->onClick = [this](QObject *s) { BotaoDeDialogoClick(s); };
    B_GeraTributacao->onClick = [this](QObject *s) { BotaoDeDialogoClick(s); };
    for (MenuItem *i : {AdicionaTributacao1, AlteraTributacao1, ExcluiTributacao1, GeraTributacao1})
        i->onClick = [this](QObject *s) { BotaoDeDialogoClick(s); };
}

TCF_NotaEntradaDetalhe::~TCF_NotaEntradaDetalhe()
{
    // No exit check or click runs while the window is torn down.
    for (DBEdit *e : findChildren<DBEdit *>())
        e->onExit = nullptr;
    for (DBCheckBox *c : {DBCheckBox2, DBCheckBox3, DBCheckBox5})
        c->onChange = nullptr;
}

void TCF_NotaEntradaDetalhe::DBEdit1Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::DBEdit28Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::DBEdit25Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::DBEdit3Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::DBEdit2Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::DBEdit11Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::DBEdit12Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::DBEdit27Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::DBEdit34Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::DBEdit35Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::DBEdit37Exit(QObject *) {}
void TCF_NotaEntradaDetalhe::SpeedButton8Click(QObject *) {}
void TCF_NotaEntradaDetalhe::SpeedButton5Click(QObject *) {}
void TCF_NotaEntradaDetalhe::SpeedButton1Click(QObject *) {}
void TCF_NotaEntradaDetalhe::SpeedButton3Click(QObject *) {}
void TCF_NotaEntradaDetalhe::SpeedButton2Click(QObject *) {}
void TCF_NotaEntradaDetalhe::SpeedButton4Click(QObject *) {}
void TCF_NotaEntradaDetalhe::b_ordem_compraClick(QObject *) {}
void TCF_NotaEntradaDetalhe::b_moedaClick(QObject *) {}
void TCF_NotaEntradaDetalhe::SpeedButton28Click(QObject *) {}
void TCF_NotaEntradaDetalhe::DBCheckBox2Click(QObject *) {}
void TCF_NotaEntradaDetalhe::DBCheckBox5Click(QObject *) {}
void TCF_NotaEntradaDetalhe::BotaoDeDialogoClick(QObject *) {}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlTributacao", &TCF_NotaEntradaDetalhe::SqlTributacao},
               {"SqlOutraTributacao", &TCF_NotaEntradaDetalhe::SqlOutraTributacao}, {"kItemNota", kItemNota},
               {"kItemEspecieNota", kItemEspecieNota}, {"kConsultaAcerto", kConsultaAcerto},
               {"kParametros", kParametros});
