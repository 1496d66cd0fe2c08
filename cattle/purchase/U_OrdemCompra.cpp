/*
 * Shows the purchase orders of one production line as cards on a calendar of slaughter dates, and
 * is the way into creating, editing, deleting and rescheduling them. Q_Empresa's current row
 * decides the company and line; B_LocalizaClick reads that company's rights and parameters from
 * it, fills the parameters of MainTable and opens it, after which each row becomes a card and the
 * current row sets the state buttons. Commands hand MainTable to the detail form, and each post
 * passes through MainTableBeforePost. Many columns exist twice in a row, under the stored and a
 * shown name, and both must be kept in step.
 */
#include "U_OrdemCompra.h"

#include "Compra.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraFecharPrevisaoEscala.h"
#include "U_OrdemCompraPesquisa.h"
#include "U_OrdemCompraReprogramar.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBPlanner.h"
#include "controls/Navigation.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QPalette>
#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kExcluiUPDMainTable = u"DELETE FROM zorva_pec.ordem_compra_gado\n"
                                                       u" WHERE id_ordem_compra_gado = :OLD_ID_ORDEM_COMPRA_GADO";
// A purchase unit stored as 'A' leaves this query as '@', so code reading UNIDADE_COMPRA from
// Q_Parametro_Compra must compare with '@'. A null informar_guia_recolhimento reads as 0.
constexpr platform::TextConstant kTFOrdemCompra = uR"SQL(SELECT /*PRG# 3356*/
       codigo_empresa, categoria_entrada_ct,
       CASE WHEN unidade_compra = 'A' THEN '@' ELSE unidade_compra END AS unidade_compra,
       visualiza_compra_transferencia, utiliza_liberacao_preco, programa_bonus, valida_cadast_ambiental_rural,
       informar_comprador_oc, controle_desconto, conta_bancaria_favorecido, utiliza_fechamento_previsao,
       utiliza_integracao_niceplanet, niceplanet_codigo_unidade, visualiza_negociacao_peso_vivo,
       validar_cota_oc, validar_cota_metodo, cota_abate_data_digitacao, aprovacao_preco_acima_wf,
       segmentar_acerto_vivo_destino, aceite_negociacao_futura, negociacao_peso_vivo_lote,
       coalesce(informar_guia_recolhimento, 0) AS informar_guia_recolhimento,
       obrigat_numero_monitoramento, informar_preco_tabela_oc
  FROM zorva_pec.parametro_ordem_compra_gado
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";
constexpr platform::TextConstant kTFOrdemCompra2 = uR"SQL(SELECT /*PRG# 3356*/
       filtra_ordem_fechada, aprovacao_ordem_compra, bloq_negociacao_oc_aprovada, imprime_despesas_acessorias_oc,
       coalesce(ativa_alcada_compra, 0) AS ativa_alcada_compra
  FROM zorva_pec.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";
// Gives a row only when the user is listed for the company. The stored name is trimmed in the
// filter and in the result, so padding in the table does not spoil the comparison made in
// TemPermissaoAprovacao.
constexpr platform::TextConstant kTFOrdemCompra3 = uR"SQL(SELECT /*PRG# 3356*/ trim(usuario) AS usuario
  FROM zorva_pec.permissao_aprovacao
 WHERE codigo_empresa = :EMPRESA
   AND trim(usuario) = :USUARIO)SQL";
// The cast drops any time of day, so the calendar is centred on a plain date.
constexpr platform::TextConstant kReposicionarCalendario =
    u"SELECT /*PRG# 7173*/ CAST(:DATA_BASE AS date) AS data_base";
// A count without GROUP BY gives exactly one row, 0 when nothing matches, which is why
// VerificaExisteAbate reads the field without testing for an empty result. Weighings whose
// liberado_entrada is not 1 are left out.
constexpr platform::TextConstant kVerificaExisteAbate = uR"SQL(SELECT /*PRG# 3356*/ count(*) AS pesagens
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.carcaca_pesagem c ON c.id_lote_abate = l.id_lote_abate
 WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND c.liberado_entrada = 1)SQL";
// Counts only lots that already have a closing date; an order whose lots are all still open gives
// 0.
constexpr platform::TextConstant kVerificaExisteEscalaAbate = uR"SQL(SELECT /*PRG# 3356*/ count(*) AS lotes
  FROM zorva_pec.lote_abate l
 WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND l.data_fechamento IS NOT NULL)SQL";
// Finds the company and line of an order from its key alone, which AbreDetalheRecebida needs
// before it can fill the list's own parameters.
constexpr platform::TextConstant kOrdem = u"SELECT /*PRG# 3356*/ codigo_empresa, id_linha_producao\n"
                                          u"  FROM zorva_pec.ordem_compra_gado\n"
                                          u" WHERE id_ordem_compra_gado = :ID";
} // namespace

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

// Points to the list in use. The first list constructed registers itself; AbreDetalheRecebida
// swaps in a temporary one and then puts the earlier pointer back.
TF_OrdemCompra *F_OrdemCompra = nullptr;

namespace {

// The order columns the list writes back; the key, the company, the line, the situation and
// the approval are written apart (see the update object).
const char *const kColunasGravadas[] = {"tipo_registro",
                                        "data_compra",
                                        "usuario",
                                        "codigo_funcionario",
                                        "id_entidade_acessor",
                                        "id_entidade_proprietario",
                                        "id_propriedade_rural",
                                        "id_destino_abate",
                                        "procedencia",
                                        "rastreado",
                                        "tipo_abate",
                                        "id_entidade_responsavel_abate",
                                        "data_embarque",
                                        "data_abate",
                                        "data_emissao",
                                        "data_validade",
                                        "data_liberacao_fat",
                                        "pesar_balanca",
                                        "peso_morto",
                                        "funrural_livre",
                                        "observacao",
                                        "observacao_recebimento",
                                        "observacao_transporte",
                                        "aliquota_icms",
                                        "reducao_icms",
                                        "valor_icms",
                                        "aliquota_funrural",
                                        "valor_funrural",
                                        "usuario_fechamento",
                                        "data_fechamento",
                                        "porcentagem_comissao",
                                        "valor_comissao",
                                        "quantidade_caminhao",
                                        "km_frete",
                                        "valor_total_frete",
                                        "total_pauta",
                                        "cabeca",
                                        "valor_total",
                                        "compra_transferencia",
                                        "codigo_indice",
                                        "tipo_frete",
                                        "sequencial_transportadora",
                                        "participa_programa_bonus",
                                        "desconsidera_despesa_acessoria",
                                        "numero_monitoramento_tac",
                                        "id_ordem_compra_integracao",
                                        "peso_origem",
                                        "peso_liquido_balancao",
                                        "rendimento_negociado",
                                        "rendimento_real",
                                        "quebra_peso_viagem_cb",
                                        "quebra_sobra_cb",
                                        "prejuizo_lucro_lote",
                                        "aumento_diminuicao_custo",
                                        "prioridade_solicitacao",
                                        "id_preco_originacao",
                                        "dias_prazo_negociado",
                                        "justificativa_acima_tabela",
                                        "justificativa_cancelamento",
                                        "id_propriedade_rural_receb",
                                        "id_entidade_proprietario_receb",
                                        "numero_monit_tac_receb",
                                        "negociacao_mercado_futuro",
                                        "situacao_negociacao_m_futuro",
                                        "resposta_negociacao_m_futuro",
                                        "justifica_recusa_negociacao",
                                        "imprimir_etiqueta_couro",
                                        "id_ordem_recebimento",
                                        "id_modifica_oc"};

// The columns the detail reads and writes under the names the list shows them with; a value
// written under the shown name reaches the stored column when the row is posted.
const char *const kNomesExibidos[][2] = {{"Número Ordem Compra", "ID_ORDEM_COMPRA_GADO"},
                                         {"Empresa", "CODIGO_EMPRESA"},
                                         {"Data", "DATA_COMPRA"},
                                         {"Situação", "SITUACAO"},
                                         {"Comprador", "USUARIO"},
                                         {"Data Abate", "DATA_ABATE"},
                                         {"Data Embarque", "DATA_EMBARQUE"},
                                         {"Peso Morto", "PESO_MORTO"},
                                         {"Pesar Balança", "PESAR_BALANCA"},
                                         {"Código Moeda", "CODIGO_INDICE"},
                                         {"Funrural", "FUNRURAL_LIVRE"},
                                         {"Tipo Frete", "TIPO_FRETE"},
                                         {"Código Funcionário", "CODIGO_FUNCIONARIO"},
                                         {"Observação", "OBSERVACAO"},
                                         {"Observação Recebimento", "OBSERVACAO_RECEBIMENTO"},
                                         {"Quantidade Caminhão", "QUANTIDADE_CAMINHAO"},
                                         {"Código Transportadora", "SEQUENCIAL_TRANSPORTADORA"},
                                         {"Valor Total", "VALOR_TOTAL"}};

// Builds the column list and the value list from the same names, so they cannot fall out of step:
// data_compra in the first becomes :DATA_COMPRA in the second. The six columns named here come on
// top of kColunasGravadas; a new stored column normally needs adding only to that array, which
// also feeds the update.
QString SqlInsereOrdem()
{
    QStringList colunas{QStringLiteral("id_ordem_compra_gado"), QStringLiteral("codigo_empresa"),
                        QStringLiteral("id_linha_producao"),    QStringLiteral("situacao"),
                        QStringLiteral("data_aprovacao"),       QStringLiteral("usuario_aprovacao")};
    for (const char *c : kColunasGravadas)
        colunas << QString::fromLatin1(c);
    QStringList valores;
    for (const QString &c : colunas)
        valores << QLatin1Char(':') + c.toUpper();
    return QStringLiteral("INSERT INTO zorva_pec.ordem_compra_gado (") + colunas.join(QStringLiteral(", ")) +
           QStringLiteral(")\nVALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The production line and the two approval columns are not in the SET list, so changing them in an
// edited row does not save them through this statement. Each name in the array becomes a pair such
// as cabeca = :CABECA. The row is found by the key's old value, the one it had when it was read.
QString SqlAlteraOrdem()
{
    QStringList sets{QStringLiteral("codigo_empresa = :CODIGO_EMPRESA"), QStringLiteral("situacao = :SITUACAO")};
    for (const char *c : kColunasGravadas)
        sets << QString::fromLatin1(c) + QStringLiteral(" = :") + QString::fromLatin1(c).toUpper();
    return QStringLiteral("UPDATE zorva_pec.ordem_compra_gado\n   SET ") + sets.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n WHERE id_ordem_compra_gado = :OLD_ID_ORDEM_COMPRA_GADO");
}

// The limit of 25 characters covers prefix and name together: "Pec: " takes 5, which leaves 20 for
// the name. Callers cut first and escape afterwards, since cutting escaped text could split an
// HTML entity.
QString Corta(const QString &prefixo, const QString &nome)
{
    return (prefixo + nome).left(25);
}

// These colours repeat the legend built in the constructor, so a change must be made in both
// places. Pending orders and any situation not listed are black.
QColor CorSituacao(const QString &situacao)
{
    if (situacao == QLatin1String("FE"))
        return Qt::red;
    if (situacao == QLatin1String("RE"))
        return QColor(0, 128, 0);
    if (situacao == QLatin1String("AP"))
        return Qt::blue;
    if (situacao == QLatin1String("AC"))
        return QColor(128, 0, 128);
    if (situacao == QLatin1String("CA"))
        return QColor(255, 0, 255);
    return Qt::black;
}

} // namespace

// Builds the card as HTML in a fixed order: status band, number, the two names, head count and, if
// asked for, the futures band. The values taken from the row are escaped on the way in, because a
// name containing < or & would otherwise be read as markup.
QString TextoItemOrdem(const QString &statusMonitoramento, const QString &numero, const QString &pecuarista,
                       const QString &assessor, const QString &cabecas, bool mercadoFuturo,
                       const QString &situacaoMercadoFuturo)
{
    // Yellow belongs to the fallback: a status other than the three tested below, an empty one
    // included, is replaced by "Não Solicitado" and keeps this colour.
    QString status = statusMonitoramento, cor = QStringLiteral("#FFFF00");
    if (status == QLatin1String("Liberado"))
        cor = QStringLiteral("#008000");
    else if (status == QLatin1String("Bloqueado"))
        cor = QStringLiteral("#FF0000");
    else if (status == QStringLiteral("Em Análise"))
        cor = QStringLiteral("#0000FF");
    else
        status = QStringLiteral("Não Solicitado");
    // The three values are filled in by a single arg call, so a sequence such as %1 inside the
    // text is not taken for a marker. The percent sign of the width is no marker either, as no
    // digit follows it.
    auto faixa = [](const QString &texto, const QString &fundo, const QString &letra) {
        return QStringLiteral("<table width=\"100%\" bgcolor=\"%1\" cellspacing=\"0\"><tr><td align=\"center\">"
                              "<b><font color=\"%2\">%3</font></b></td></tr></table>")
            .arg(fundo, letra, texto.toHtmlEscaped());
    };
    QString t = faixa(status, QStringLiteral("#C0C0C0"), cor);
    t += QStringLiteral("O.C: Nº ") + numero.toHtmlEscaped() + QStringLiteral("<br>");
    t += Corta(QStringLiteral("Pec: "), pecuarista).toHtmlEscaped() + QStringLiteral("<br>");
    t += Corta(QStringLiteral("Ass: "), assessor).toHtmlEscaped() + QStringLiteral("<br>");
    t += QStringLiteral("Cabeças: ") + cabecas.toHtmlEscaped();
    if (mercadoFuturo) {
        // Pale yellow stands for a futures negotiation without an answer; "A" turns the band green
        // and "R" red, matching the accepted, refused and pending texts of SqlOrdens.
        QString fundo = QStringLiteral("#FFF493");
        if (situacaoMercadoFuturo == QLatin1String("A"))
            fundo = QStringLiteral("#9EBD79");
        else if (situacaoMercadoFuturo == QLatin1String("R"))
            fundo = QStringLiteral("#BD7176");
        t += faixa(QStringLiteral("Mercado Futuro"), fundo, QStringLiteral("#000000"));
    }
    return t;
}

// Lists the active lines of process type 'M' in companies the user may access. The lines of the
// company returned by pkg_zorva__get_empresa sort first, and FormShow relies on that when it takes
// the first row as the initial choice.
QString TF_OrdemCompra::SqlEmpresa()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3356*/ l.id_linha_producao, l.codigo_empresa, l.descricao,
       l.pesagem_item_recebimento, l.utiliza_integ_api_morlenta
  FROM zorva_pcp.linha_producao l
  JOIN zorva_fis.empresa e ON e.codigo_empresa = l.codigo_empresa
 WHERE l.ativa = 1
   AND l.tipo_processo = 'M'
   AND zorva.permissao_empresa(l.codigo_empresa) = 1
 ORDER BY CASE WHEN l.codigo_empresa = zorva.pkg_zorva__get_empresa() THEN 0 ELSE 1 END, l.descricao)SQL");
}

// Returns each order with its stored columns under their own names (c.*) and many of them again
// under the shown names, which kNomesExibidos ties together. CAMPO_RESOURCE numbers the orders of
// one slaughter day from zero: orders 510, 514 and 520 on the same day get 0, 1 and 2. The joins
// to parametros and indice are inner ones, so an order whose company or currency has no row there
// is not listed. NUMERO_DESCRICAO_OC always starts null and exists to receive a card text later.
QString TF_OrdemCompra::SqlOrdens()
{
    // Most filters are switched off by passing 0. ORDEM_COMPRA, ABATE, FECHAMENTO and EMISSAO are
    // switches that decide which date is held against the shared range DATA_INICIO to DATA_FIM;
    // with two of them on, both dates must fall inside it. The six situation slots have no off
    // value, so at least one must hold a real code. A tax number of up to 11 digits is padded
    // before it is formatted: 1234567890 becomes 012.345.678-90.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3356*/ x.*,
       row_number() OVER (PARTITION BY x.data_abate::date ORDER BY x."Número Ordem Compra") - 1 AS campo_resource
  FROM (
SELECT c.*,
       c.id_ordem_compra_gado AS "Número Ordem Compra",
       c.codigo_empresa AS "Empresa",
       c.data_compra AS "Data",
       c.situacao AS "Situação",
       c.usuario AS "Comprador",
       c.data_abate AS "Data Abate",
       c.data_embarque AS "Data Embarque",
       c.peso_morto AS "Peso Morto",
       c.pesar_balanca AS "Pesar Balança",
       c.codigo_indice AS "Código Moeda",
       c.funrural_livre AS "Funrural",
       c.tipo_frete AS "Tipo Frete",
       c.observacao AS "Observação",
       c.observacao_recebimento AS "Observação Recebimento",
       c.quantidade_caminhao AS "Quantidade Caminhão",
       c.sequencial_transportadora AS "Código Transportadora",
       ass.codigo_entidade AS "Código Assessor", ass.nome AS "Assessor Pecuário",
       pec.codigo_entidade AS "Código Pecuarista", pec.nome AS "Pecuarista",
       c.codigo_funcionario AS "Código Funcionário", f.nome AS "Comprador Ordem Compra",
       CASE pc.previdencia_contribuicao WHEN 'I' THEN 'Contribuinte Individual'
                                        WHEN 'S' THEN 'Segurado Especial'
                                        ELSE 'Não Informado' END AS previdencia,
       CASE WHEN pr.cnpj_propriedade IS NOT NULL THEN pr.cnpj_propriedade
            WHEN length(regexp_replace(pec.cpf_cnpj, '[^0-9]', '', 'g')) <= 11
              THEN regexp_replace(lpad(regexp_replace(pec.cpf_cnpj, '[^0-9]', '', 'g'), 11, '0'),
                                  '(\d{3})(\d{3})(\d{3})(\d{2})', '\1.\2.\3-\4')
            ELSE zorva.formata_cnpj(regexp_replace(pec.cpf_cnpj, '[^0-9]', '', 'g')) END AS cpf_cnpj,
       zorva_pec.pkg_propriedade_rural_distanc__distancia_propriedade_rural(c.id_propriedade_rural, c.codigo_empresa, 'T')
         AS "Distância Terra",
       zorva_pec.pkg_propriedade_rural_distanc__distancia_propriedade_rural(c.id_propriedade_rural, c.codigo_empresa, 'A')
         AS "Distância Asfalto",
       zorva_pec.pkg_propriedade_rural_distanc__distancia_propriedade_rural(c.id_propriedade_rural, c.codigo_empresa, 'T')
       + zorva_pec.pkg_propriedade_rural_distanc__distancia_propriedade_rural(c.id_propriedade_rural, c.codigo_empresa, 'A')
         AS "Distância Total",
       coalesce((SELECT round(sum(i.peso_medio * i.valor_arroba * i.quantidade), 2)
                   FROM zorva_pec.item_ordem_compra_gado i
                  WHERE i.id_ordem_compra_gado = c.id_ordem_compra_gado), 0) AS "Valor Total",
       substr(zorva_pec.pkg_ordem_compra_gado__descricao_situacao(c.situacao), 1, 10) AS "Descrição Situação",
       pr.descricao AS "Propriedade Rural", cid.descricao AS "Cidade", cid.uf,
       ind.descricao AS "Descrição Moeda",
       t.razao_social AS "Razão Social Transportadora",
       coalesce(pg.viagens, 0) AS "Viagens",
       coalesce(c.km_frete, 0) * coalesce(pg.viagens, 0) AS "Total Km",
       to_char(current_date, 'FMDD') || ' de '
         || (ARRAY['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto',
                   'Setembro', 'Outubro', 'Novembro', 'Dezembro'])[extract(month FROM current_date)::int]
         || ' de ' || to_char(current_date, 'YYYY') AS "Emissão",
       pr.numero_car, pr.longitude, pr.latitude, pr.cnpj_propriedade,
       pec.tipo_entidade, pc.id_entidade AS id_pecuarista,
       p.utiliza_validade_oc, p.habilitado_ue,
       rec.procedencia AS procedencia_ordem_recebimento,
       d.sigla, d.descricao AS descricao_destino_abate, d.exige_conferencia_assinatura,
       zorva_pec.pkg_escala_ordem_compra__situacao_previsao_empresa(c.id_linha_producao, c.data_abate)
         AS situacao_escala_oc,
       resp.nome AS responsavel_abate, resp.codigo_entidade AS codigo_responsavel_abate,
       zorva_pec.pkg_ordem_compra_monitoramento__status_monitoramento(c.id_ordem_compra_gado) AS status_monitoramento,
       prr.descricao AS desc_propriedade_recebimento,
       er.codigo_entidade AS codigo_entidade_receb, er.nome AS nome_entidade_receb,
       CASE c.situacao_negociacao_m_futuro
         WHEN 'A' THEN 'Aceita - ' || to_char(c.resposta_negociacao_m_futuro, 'DD/MM/YYYY HH24:MI')
         WHEN 'R' THEN 'Recusada - ' || to_char(c.resposta_negociacao_m_futuro, 'DD/MM/YYYY HH24:MI')
         ELSE 'Pendente' END AS descr_sit_negociacao_m_futuro,
       CAST(NULL AS varchar(200)) AS numero_descricao_oc
  FROM zorva_pec.ordem_compra_gado c
  JOIN zorva_pec.parametros p ON p.codigo_empresa = c.codigo_empresa
  JOIN zorva_fin.indice ind ON ind.codigo_indice = c.codigo_indice
  LEFT JOIN zorva_ven.entidade ass ON ass.id_entidade = c.id_entidade_acessor
  LEFT JOIN zorva_ven.entidade pec ON pec.id_entidade = c.id_entidade_proprietario
  LEFT JOIN zorva_ven.entidade er ON er.id_entidade = c.id_entidade_proprietario_receb
  LEFT JOIN zorva_ven.entidade resp ON resp.id_entidade = c.id_entidade_responsavel_abate
  LEFT JOIN zorva_pec.pecuarista pc ON pc.id_entidade = c.id_entidade_proprietario
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = c.id_propriedade_rural
  LEFT JOIN zorva_pec.propriedade_rural prr ON prr.id_propriedade_rural = c.id_propriedade_rural_receb
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
  LEFT JOIN zorva_pec.destino_abate d ON d.id_destino_abate = c.id_destino_abate
  LEFT JOIN zorva_rh.funcionario f ON f.codigo_funcionario = c.codigo_funcionario
  LEFT JOIN zorva_ven.transportadora t ON t.sequencial_transportadora = c.sequencial_transportadora
  LEFT JOIN zorva_pec.ordem_compra_gado rec ON rec.id_ordem_compra_gado = c.id_ordem_recebimento
  LEFT JOIN (SELECT g.id_ordem_compra_gado, count(*) AS viagens
               FROM zorva_pec.pesagem_gado g GROUP BY g.id_ordem_compra_gado) pg
    ON pg.id_ordem_compra_gado = c.id_ordem_compra_gado
 WHERE c.tipo_registro = 'C'
   AND c.codigo_empresa = :EMPRESA
   AND (:ID_LINHA_PRODUCAO = 0 OR c.id_linha_producao = :ID_LINHA_PRODUCAO)
   AND c.situacao IN (:SITUACAO1, :SITUACAO2, :SITUACAO3, :SITUACAO4, :SITUACAO5, :SITUACAO6)
   AND (:ORDEM_COMPRA = 0 OR c.data_compra BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:ABATE = 0 OR c.data_abate BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:FECHAMENTO = 0 OR c.data_fechamento BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:EMISSAO = 0 OR c.data_emissao BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:ASSESSOR = 0 OR coalesce(c.id_entidade_acessor, 0) = :ASSESSOR)
   AND (:ID_ORDEM_COMPRA_GADO = 0 OR c.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)
   AND (:ID_ESPECIE_GADO = 0
        OR EXISTS (SELECT * FROM zorva_pec.item_ordem_compra_gado ie
                    WHERE ie.id_ordem_compra_gado = c.id_ordem_compra_gado
                      AND ie.id_especie_gado = :ID_ESPECIE_GADO))
   AND ((:PROPRIETARIO_NOTA = 0
         AND (:PROPRIETARIO = 0 OR coalesce(c.id_entidade_proprietario, 0) = :PROPRIETARIO))
        OR (:PROPRIETARIO_NOTA = 1
            AND EXISTS (SELECT * FROM zorva_pec.acerto a
                          JOIN zorva_pec.acerto_nota_fiscal an ON an.id_acerto = a.id_acerto
                          JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = an.sequencial_nota_entrada
                         WHERE a.id_ordem_compra_gado = c.id_ordem_compra_gado
                           AND an.tipo_nota <> 'C'
                           AND (:PROPRIETARIO = 0 OR n.codigo_fornecedor = :PROPRIETARIO))))
) x
 ORDER BY x.data_abate, x."Número Ordem Compra")SQL");
}

// Wires statements, controls and callbacks but reads no orders: the parameters get their first
// values in FormCreate and the list is opened by FormShow or AbreDetalheRecebida.
TF_OrdemCompra::TF_OrdemCompra(QWidget *AOwner) : TF_EntryGrid5(AOwner, QStringLiteral("F_OrdemCompra"))
{
    setCaption(QStringLiteral("Ordens de Compra de Matéria Prima"));
    // A second list does not take the global away from one already registered.
    if (!F_OrdemCompra)
        F_OrdemCompra = this;
    // The select joins many tables and computes columns, so inserts, updates and deletes cannot be
    // derived from it and are given apart in UPD_MainTable.
    MainTable->setSql(SqlOrdens());
    UPD_MainTable->insertSql = {SqlInsereOrdem()};
    UPD_MainTable->modifySql = {SqlAlteraOrdem()};
    UPD_MainTable->deleteSql = {kExcluiUPDMainTable};
    Q_Empresa = platform::db::novaConsulta(this, QStringLiteral("Q_Empresa"), SqlEmpresa());
    DS_Linha = new platform::db::DataSource(this);
    DS_Linha->setObjectName(QStringLiteral("DS_Linha"));
    DS_Linha->setDataSet(Q_Empresa);
    Q_Parametro_Compra = platform::db::novaConsulta(this, QStringLiteral("Q_Parametro_Compra"), kTFOrdemCompra);
    Q_Parametros = platform::db::novaConsulta(this, QStringLiteral("Q_Parametros"), kTFOrdemCompra2);
    Q_Permissao = platform::db::novaConsulta(this, QStringLiteral("Q_Permissao"), kTFOrdemCompra3);

    // The framework hides the search button; here it is the road to the search.
    B_Pesquisa_Principal->setVisible(true);
    B_Pesquisa_Principal->onClick = [this](QObject *s) { B_Pesquisa_PrincipalClick(s); };
    b_enviar = ToolBar1->addButton(QStringLiteral("&Enviar"), QStringLiteral("b_enviar"));
    btnReprogramar = ToolBar1->addButton(QStringLiteral("&Reprogramar"), QStringLiteral("btnReprogramar"),
                                         QStringLiteral("Reprogramar ordem de compra para outra data de abate"));
    btnFecharPrevisao =
        ToolBar1->addButton(QStringLiteral("&Fechar Previsão Abate"), QStringLiteral("btnFecharPrevisao"),
                            QStringLiteral("Fechar previsão de Escala de Abate por linha"));
    // Stays hidden until B_LocalizaClick finds UTILIZA_FECHAMENTO_PREVISAO equal to 1 for the
    // company chosen.
    btnFecharPrevisao->setVisible(false);
    // Captions longer than the tool bar's button width: the button fits its caption.
    for (SpeedButton *b : {btnReprogramar, btnFecharPrevisao})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Reabrir Previsão Abate")) + 16);

    using namespace platform::ui::layout;
    QLabel *legenda[6];
    // One entry for each situation code that CorSituacao colours, plus the pending ones in black.
    // The array has to keep six entries, since the layout below asks for indexes 0 to 5.
    const struct {
        const char *nome, *texto;
        QColor cor;
    } cores[] = {{"Label_Pendentes", "Pendentes", Qt::black},
                 {"Label_Fechadas", "Fechadas", Qt::red},
                 {"Label_Aprovadas", "Aprovadas", Qt::blue},
                 {"Label_Recebidas", "Recebidas", QColor(0, 128, 0)},
                 {"Label_Calculadas", "Calculadas", QColor(128, 0, 128)},
                 {"Label_Canceladas", "Canceladas", QColor(255, 0, 255)}};
    // Captures the local arrays by reference, which holds because the labels are made while this
    // constructor is still running.
    auto corLegenda = [&](int i) {
        return make(legenda[i], QString::fromLatin1(cores[i].nome), text(QString::fromUtf8(cores[i].texto)), bold(),
                    textColor(cores[i].cor));
    };
    // The state buttons start disabled; AtivaBotoes enables them according to the current order.
    auto botao = [](SpeedButton *&b, const char *nome, const char *texto) {
        return make(b, QString::fromLatin1(nome), text(QString::fromUtf8(texto)), disabled(),
                    [](SpeedButton *w) { w->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); });
    };
    // The calendar takes the height left over between the line selector at the top and the state
    // buttons with the legend at the bottom.
    Column{noMargins(), spacing(0),
           panel(make(Panel_Linha, "Panel_Linha"),
                 Row{margins(8, 4, 8, 4), make<QLabel>("Label_Linha", text("Linha Produção")),
                     make(DBLookupComboBox1, "DBLookupComboBox1", minWidth(300)), space(16),
                     make<QLabel>("Label_DataBase", text("Data Base")),
                     make(cxDatePeriodo, "cxDatePeriodo", fixedWidth(110)), stretch()}),
           grow(make(DBPlanner2, "DBPlanner2")),
           panel(make(Panel_Estado, "Panel_Estado"),
                 Row{margins(8, 4, 8, 4), botao(SpeedButton1, "SpeedButton1", "&Fechar"),
                     botao(SpeedButton2, "SpeedButton2", "&Cancelar"), botao(SpeedButton3, "SpeedButton3", "C&alcular"),
                     botao(SpeedButton4, "SpeedButton4", "A&provar"), space(24),
                     make<QLabel>("Label_Legenda", text("Legenda:"), bold()), corLegenda(0), corLegenda(1),
                     corLegenda(2), corLegenda(3), corLegenda(4), corLegenda(5), stretch()})}
        .attachTo(ClientArea);

    // The selector shows the line's description but its value is the line's key, which
    // DBLookupComboBox1CloseUp uses to find the row in Q_Empresa.
    DBLookupComboBox1->setListSource(DS_Linha);
    DBLookupComboBox1->setKeyField(QStringLiteral("ID_LINHA_PRODUCAO"));
    DBLookupComboBox1->setListField(QStringLiteral("DESCRICAO"));

    DBPlanner2->positions = 100;
    DBPlanner2->positionWidth = 90;
    // The hexadecimal constant holds its bytes as blue, green, red, so $80FFFF is red FF, green FF
    // and blue 80 in the order QColor expects.
    DBPlanner2->itemColor = QColor(0xFF, 0xFF, 0x80); // $80FFFF
    // Cards are placed by the shown column "Data Abate", not by DATA_ABATE, so code that moves an
    // order must change the shown one too.
    DBPlanner2->itemSource = {QStringLiteral("Data Abate"), QStringLiteral("Data Abate"),
                              QStringLiteral("Número Ordem Compra"), QStringLiteral("CAMPO_RESOURCE"),
                              QStringLiteral("NUMERO_DESCRICAO_OC")};
    DBPlanner2->setDataSource(DS_MainTable);

    defineTamanhoCliente(1100, 620);

    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    // These callbacks hold a bare pointer to this form, and the destructor has to detach the
    // dataset's before the form's own part is gone.
    MainTable->afterInsert = [this](platform::db::Dataset &ds) { MainTableAfterInsert(ds); };
    MainTable->afterScroll = [this](platform::db::Dataset &ds) { MainTableAfterScroll(ds); };
    MainTable->beforePost = [this](platform::db::Dataset &ds) { MainTableBeforePost(ds); };
    MainTable->beforeDelete = [this](platform::db::Dataset &ds) { MainTableBeforeDelete(ds); };
    // Fires on a change of value, so code that sets the selector itself must detach this handler
    // first, as FormShow does, or the orders are read twice.
    DBLookupComboBox1->onChange = [this](QObject *s) { DBLookupComboBox1CloseUp(s); };
    DBPlanner2->onFieldsToItem = [this](PlannerItem &i, int row) { DBPeriodSource1FieldsToItem(i, row); };
    DBPlanner2->onItemDblClick = [this](const PlannerItem &i) { DBPlanner2ItemDblClick(i); };
    DBPlanner2->onItemMove = [this](const PlannerItem &i, const QDate &de, const QDate &para) {
        DBPlanner2ItemMove(i, de, para);
    };
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };
    SpeedButton4->onClick = [this](QObject *s) { SpeedButton4Click(s); };
    btnReprogramar->onClick = [this](QObject *s) { btnReprogramarClick(s); };
    btnFecharPrevisao->onClick = [this](QObject *s) { btnFecharPrevisaoClick(s); };
    b_enviar->onClick = [this](QObject *s) { b_enviarClick(s); };
    CriaRelatorios();
}

TF_OrdemCompra::~TF_OrdemCompra()
{
    // The global may already point to another list, so it is cleared only if it still names this
    // one.
    if (F_OrdemCompra == this)
        F_OrdemCompra = nullptr;
    // MainTable and the calendar outlive this destructor's body. Closing or clearing them later
    // could still fire events, which would then call methods of an object already half destroyed.
    MainTable->afterInsert = nullptr;
    MainTable->afterScroll = nullptr;
    MainTable->beforePost = nullptr;
    MainTable->beforeDelete = nullptr;
    DBPlanner2->onFieldsToItem = nullptr;
}

void TF_OrdemCompra::FormCreate(QObject *Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // Gives every parameter a value before anything can open the list; the zeros are replaced once
    // a company and a line are known.
    ParametrosPadrao(0, 0);
    // The search lives as long as the list (its child).
    F_Pesquisa = ui::create<TF_OrdemCompraPesquisa>(this);
}

// Resets every parameter of SqlOrdens, so no filter from an earlier reading survives into the
// next. Afterwards no date switch is on and no situation is chosen, hence callers must set the
// situations they want, and any switch or key, after this call and before opening.
void TF_OrdemCompra::ParametrosPadrao(const QVariant &empresa, const QVariant &linha)
{
    MainTable->paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
    MainTable->paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(linha);
    for (const char *p : {"ABATE", "ASSESSOR", "PROPRIETARIO_NOTA", "PROPRIETARIO", "ID_ESPECIE_GADO",
                          "ID_ORDEM_COMPRA_GADO", "ORDEM_COMPRA", "FECHAMENTO", "EMISSAO"})
        MainTable->paramByName(QString::fromLatin1(p)).setValue(0);
    // Clearing all six slots lets a caller fill only some of them: AbreDetalheRecebida sets
    // SITUACAO1 alone, and codes left from another search cannot widen its result.
    for (int i = 1; i <= 6; ++i)
        MainTable->paramByName(QStringLiteral("SITUACAO%1").arg(i)).setValue(QString());
    // Has no effect on the result while the four date switches are 0; it only keeps the two
    // parameters filled with a date.
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    MainTable->paramByName(QStringLiteral("DATA_INICIO")).setValue(hoje);
    MainTable->paramByName(QStringLiteral("DATA_FIM")).setValue(hoje);
}

// The order matters: Q_Empresa must be open before the selector takes its first line, and the base
// date must be set before B_LocalizaClick, which derives the calendar period and the date filter
// from it.
void TF_OrdemCompra::FormShow(QObject *Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    reposicionar_calendario = true;
    Q_Empresa->close();
    Q_Empresa->open();
    {
        // the selector shows the first line; the refresh below reads its orders (once)
        const auto escolha = std::exchange(DBLookupComboBox1->onChange, nullptr);
        DBLookupComboBox1->setKeyValue(Q_Empresa->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value());
        DBLookupComboBox1->onChange = escolha;
    }
    // The calendar starts at the database server's date, so a workstation with a wrong clock still
    // opens on the right day.
    cxDatePeriodo->setDate(DataHoraServidor().date());
    B_LocalizaClick(B_Localiza);
    form = QStringLiteral("O");
    // The refresh has just read the company's purchase parameters.
    const QVariant empresa = Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    // B_LocalizaClick normally leaves this query open for the same company, in which case nothing
    // is read again.
    if (!Q_Parametro_Compra->active() ||
        Q_Parametro_Compra->paramByName(QStringLiteral("CODIGO_EMPRESA")).value() != empresa) {
        Q_Parametro_Compra->close();
        Q_Parametro_Compra->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        Q_Parametro_Compra->open();
    }
    // Comes last because AtivaBotoes consults Q_Parametros and Q_Permissao, which the refresh
    // above has opened.
    AtivaBotoes(*MainTable);
}

// Answers from the row B_LocalizaClick last read, without a new query, so it speaks for the
// company chosen at that moment. A closed or empty query counts as no permission.
bool TF_OrdemCompra::TemPermissaoAprovacao() const
{
    return Q_Permissao->active() && !Q_Permissao->isEmpty() &&
           Q_Permissao->fieldByName(QStringLiteral("USUARIO")).asString() == UsuarioBanco();
}

// Centres the calendar on the base date with 14 days on either side. For a base of 15 March the
// period runs from 1 to 29 March, and first visible day 14 is the 15th itself, since 1 March is
// day 0. With lerData false the date already held in m_dataBase is used again, and the database is
// asked only if there is none yet.
void TF_OrdemCompra::ReposicionarCalendario(bool lerData)
{
    if (lerData || !m_dataBase.isValid()) {
        Query q(this);
        q.setSql(kReposicionarCalendario);
        // An empty or invalid date box falls back to the server's date, so the query always
        // receives a real one.
        const QDate informada = cxDatePeriodo->date().isValid() ? cxDatePeriodo->date() : DataHoraServidor().date();
        q.paramByName(QStringLiteral("DATA_BASE")).setValue(informada);
        q.open();
        m_dataBase = q.fieldByName(QStringLiteral("DATA_BASE")).asDateTime().date();
    }
    const QDate base = m_dataBase;
    DBPlanner2->setPeriod(base.addDays(-14), base.addDays(14));
    DBPlanner2->setFirstVisibleDay(14);
}

// Rereads everything that depends on the chosen line, in a fixed order: approval right, company
// parameters, list parameters, calendar period, orders. The state buttons and the card colours
// consult the first two while the orders load, so these must be open before MainTable is. Most
// commands end here to show their result.
void TF_OrdemCompra::B_LocalizaClick(QObject *)
{
    clearActiveControl(this);
    // With Q_Empresa closed the company is 0; the queries still run but are not tied to a chosen
    // company.
    const QVariant empresa =
        Q_Empresa->active() ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() : QVariant(0);
    const QVariant linha =
        Q_Empresa->active() ? Q_Empresa->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value() : QVariant(0);
    // The approval right is the one of the company of the line chosen.
    Q_Permissao->close();
    Q_Permissao->paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
    Q_Permissao->paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
    Q_Permissao->open();
    for (Query *q : {Q_Parametros, Q_Parametro_Compra}) {
        q->close();
        q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        q->open();
    }
    // The result differs between companies, so it is evaluated on each refresh and not just once
    // at start.
    btnFecharPrevisao->setVisible(
        Q_Parametro_Compra->fieldByName(QStringLiteral("UTILIZA_FECHAMENTO_PREVISAO")).asInteger() == 1);
    MainTable->close();
    // Must come before the settings below, as it would overwrite them.
    ParametrosPadrao(empresa, linha);
    // Holds the date range against the slaughter date, the same date the calendar is drawn by.
    MainTable->paramByName(QStringLiteral("ABATE")).setValue(1);
    const char *situacoes[] = {"PE", "FE", "RE", "AC", "AP", "CA"};
    // The loop counts from 0 but the parameters from 1: "PE" goes to SITUACAO1 and "CA" to
    // SITUACAO6. All six codes are asked for, so the calendar shows orders in every situation it
    // has a colour for.
    for (int i = 0; i < 6; ++i)
        MainTable->paramByName(QStringLiteral("SITUACAO%1").arg(i + 1)).setValue(QString::fromLatin1(situacoes[i]));
    // Has to happen before the next lines, which take the range of the query from the calendar's
    // period. With the flag off the user's present period is kept.
    if (reposicionar_calendario)
        ReposicionarCalendario();
    MainTable->paramByName(QStringLiteral("DATA_INICIO")).setValue(QDateTime(DBPlanner2->periodStart(), QTime(0, 0)));
    // BETWEEN includes its upper limit, so the last day is taken to its final second; with
    // midnight an order dated 14:00 on that day would be missed.
    MainTable->paramByName(QStringLiteral("DATA_FIM")).setValue(QDateTime(DBPlanner2->periodEnd(), QTime(23, 59, 59)));
    MainTable->open();
    // Applies the same period again once the orders are loaded. The false argument keeps it from
    // querying the base date a second time.
    if (reposicionar_calendario)
        ReposicionarCalendario(false);
}

// B_LocalizaClick takes company and line from Q_Empresa's current row and not from the selector,
// so the row is moved to the choice first. A null choice leaves the row where it was and merely
// refreshes.
void TF_OrdemCompra::DBLookupComboBox1CloseUp(QObject *)
{
    const QVariant linha = DBLookupComboBox1->keyValue();
    if (!linha.isNull())
        Q_Empresa->locate(QStringLiteral("ID_LINHA_PRODUCAO"), linha);
    B_LocalizaClick(B_Localiza);
}

// Sets how numbers are shown, not how they are stored: two decimals here and three for the weights
// below, with a zero before the separator, so 0.5 appears as 0.50. Columns are looked up with
// findField, so one absent from the result is skipped.
void TF_OrdemCompra::MainTableAfterOpen(platform::db::Dataset &DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    for (const char *c : {"Distância Terra", "Distância Asfalto", "Distância Total", "Valor Total", "ALIQUOTA_ICMS",
                          "REDUCAO_ICMS", "VALOR_ICMS", "VALOR_FUNRURAL", "ALIQUOTA_FUNRURAL", "KM_FRETE",
                          "VALOR_TOTAL_FRETE", "TOTAL_PAUTA", "CABECA", "VALOR_COMISSAO", "RENDIMENTO_NEGOCIADO",
                          "RENDIMENTO_REAL", "PREJUIZO_LUCRO_LOTE", "AUMENTO_DIMINUICAO_CUSTO"})
        if (auto *f = MainTable->findField(QString::fromUtf8(c)))
            f->setDisplayFormat(QStringLiteral("##,###,##0.00"));
    for (const char *c : {"PESO_ORIGEM", "PESO_LIQUIDO_BALANCAO", "QUEBRA_PESO_VIAGEM_CB", "QUEBRA_SOBRA_CB"})
        if (auto *f = MainTable->findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QStringLiteral("##,###,##0.000"));
}

void TF_OrdemCompra::MainTableAfterScroll(platform::db::Dataset &)
{
    // Called before the test for an empty list, because with no rows AtivaBotoes has to switch the
    // state buttons off.
    AtivaBotoes(*MainTable);
    if (MainTable->isEmpty())
        return;
    // Only "P" offers closing; any other value, an empty one included, offers reopening.
    // btnFecharPrevisaoClick copies this caption and hint into its dialog, so both places stay in
    // agreement.
    if (MainTable->fieldByName(QStringLiteral("SITUACAO_ESCALA_OC")).asString() != QLatin1String("P")) {
        btnFecharPrevisao->setText(QStringLiteral("&Reabrir Previsão Abate"));
        btnFecharPrevisao->setToolTip(QStringLiteral("Reabrir previsão de Escala de Abate por linha"));
    } else {
        btnFecharPrevisao->setText(QStringLiteral("&Fechar Previsão Abate"));
        btnFecharPrevisao->setToolTip(QStringLiteral("Fechar previsão de Escala de Abate por linha"));
    }
}

// Derives the four state buttons from the situation of the current row. For "FE" the first button
// undoes the closing and the fourth approves, if the user has the right, while the other two are
// off; for "RE" only the third, which calculates, is on. A button whose step was already taken
// turns into its own undo.
void TF_OrdemCompra::AtivaBotoes(Query &M_Table)
{
    if (!M_Table.active() || M_Table.isEmpty()) {
        for (SpeedButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
            b->setEnabled(false);
        return;
    }
    const QString s = M_Table.fieldByName(QStringLiteral("Situação")).asString();
    // Approval needs both the company's parameter set to 1 and the user listed for that company.
    // The same right governs undoing an approval.
    const bool direito = Q_Parametros->active() &&
                         Q_Parametros->fieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).asInteger() == 1 &&
                         TemPermissaoAprovacao();
    // desfaz marks a button that would undo its step, and selects the return image in place of the
    // button's own.
    struct Estado {
        bool on;
        bool desfaz;
        const char *hint;
    };
    auto aplica = [](SpeedButton *b, const Estado &e, QStyle::StandardPixmap proprio) {
        b->setEnabled(e.on);
        b->setGlyph(e.desfaz ? ImageRetorna : proprio);
        b->setToolTip(QString::fromUtf8(e.hint));
    };
    const Estado fecha{true, false, "Fecha Ordem Compra"}, cancela{false, false, "Cancela Aprovação"},
        calcula{false, false, "Calcula Ordem Compra"}, aprova{false, false, "Aprova Ordem Compra"};
    // The four states start from their ordinary captions and the branches change only what
    // differs. Closing is the one default that is on, hence it is switched off here and restored
    // for "PE".
    Estado e1 = fecha, e2 = cancela, e3 = calcula, e4 = aprova;
    e1.on = false;
    if (s == QLatin1String("PE")) {
        e1 = fecha;
        e2.on = true;
    } else if (s == QLatin1String("FE")) {
        e1 = {true, true, "Desfazer fechamento"};
        e4.on = direito;
    } else if (s == QLatin1String("CA")) {
        e2 = {true, true, "Desfazer cancelamento"};
    } else if (s == QLatin1String("AP")) {
        e4 = {direito, true, "Desfazer aprovação"};
    } else if (s == QLatin1String("RE")) {
        e3.on = true;
    } else if (s == QLatin1String("AC")) {
        e3 = {true, true, "Desfazer calculo de acerto"};
    } else {
        // An unknown situation leaves the buttons exactly as the previous row set them.
        return;
    }
    aplica(SpeedButton1, e1, ImageFechar);
    aplica(SpeedButton2, e2, ImageCancelar);
    aplica(SpeedButton3, e3, ImageCalcular);
    aplica(SpeedButton4, e4, ImageAprovar);
}

// Fills a new order so that it can be posted even if the detail leaves fields alone. Company and
// line come from Q_Empresa's current row, which must therefore be open and positioned before an
// insert.
void TF_OrdemCompra::MainTableAfterInsert(platform::db::Dataset &)
{
    auto campo = [this](const char *nome) -> platform::db::Field & {
        return MainTable->fieldByName(QString::fromUtf8(nome));
    };
    // The key is drawn now and not at posting, since both number columns and the card position
    // below need it.
    const platform::Id numero = ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ORDEM_COMPRA_GADO"));
    campo("Número Ordem Compra").setValue(numero);
    campo("ID_ORDEM_COMPRA_GADO").setValue(numero);
    campo("CODIGO_EMPRESA").setValue(Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    campo("ID_LINHA_PRODUCAO").setValue(Q_Empresa->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value());
    campo("SITUACAO").setValue(QStringLiteral("PE"));
    campo("USUARIO").setValue(UsuarioBanco());
    campo("TIPO_REGISTRO").setValue(QStringLiteral("C"));
    // Server date at midnight: the four dates of a new order carry no time, which keeps them
    // inside the list's date ranges.
    const QDateTime hoje(DataHoraServidor().date(), QTime(0, 0));
    for (const char *c : {"DATA_COMPRA", "DATA_EMISSAO", "DATA_EMBARQUE", "DATA_ABATE"})
        campo(c).setValue(hoje);
    for (const char *c : {"PESO_MORTO", "PESAR_BALANCA", "CODIGO_INDICE", "VALOR_ICMS"})
        campo(c).setValue(1);
    for (const char *c : {"ALIQUOTA_FUNRURAL", "ALIQUOTA_ICMS", "REDUCAO_ICMS", "VALOR_FUNRURAL", "VALOR_TOTAL",
                          "KM_FRETE", "VALOR_TOTAL_FRETE", "TOTAL_PAUTA", "CABECA", "COMPRA_TRANSFERENCIA",
                          "PARTICIPA_PROGRAMA_BONUS", "DESCONSIDERA_DESPESA_ACESSORIA", "RASTREADO",
                          "PRIORIDADE_SOLICITACAO", "NEGOCIACAO_MERCADO_FUTURO", "IMPRIMIR_ETIQUETA_COURO"})
        campo(c).setValue(0);
    campo("TIPO_FRETE").setValue(QStringLiteral("C"));
    campo("TIPO_ABATE").setValue(QStringLiteral("P"));
    // SqlOrdens computes this column only when the list is read, so a new row has to be given its
    // place among the day's cards here.
    campo("CAMPO_RESOURCE").setValue(OrdensNoDia(hoje, numero));
    // Copies the stored values to their shown twins and must follow all the defaults above. On an
    // insert MainTableBeforePost copies the other way without testing for a change, so a shown
    // column left blank here would wipe out the default of its stored one.
    for (const auto &par : kNomesExibidos)
        campo(par[0]).setValue(campo(par[1]).value());
    if (F_OrdemCompraDetalhe)
        F_OrdemCompraDetalhe->v_id_modifica_oc = 0;
}

// Carries values written under shown names to the columns that the insert and update statements
// name, then validates the row.
void TF_OrdemCompra::MainTableBeforePost(platform::db::Dataset &)
{
    for (const auto &par : kNomesExibidos) {
        platform::db::Field &exibido = MainTable->fieldByName(QString::fromUtf8(par[0]));
        // In an edit only a shown value that changed is carried over. If "Data Abate" goes from
        // the 10th to the 12th, DATA_ABATE follows; if code wrote DATA_ABATE alone, the untouched
        // shown value does not put the old date back. An insert copies every pair.
        if (exibido.value() != exibido.oldValue() || MainTable->state() == platform::db::DatasetState::Insert)
            MainTable->fieldByName(QString::fromLatin1(par[1])).setValue(exibido.value());
    }
    // A change of situation started by this list or by the open detail skips the validation. The
    // test stands after the loop so that the new situation has already reached its stored column.
    if (v_atualizando_situacao || (F_OrdemCompraDetalhe && F_OrdemCompraDetalhe->v_atualizando_situacao))
        return;
    ValidaGravacao();
}

// Turns one row into a card: text, letter colour by situation and, for a closed forecast, a
// different background.
void TF_OrdemCompra::DBPeriodSource1FieldsToItem(PlannerItem &Item, int row)
{
    // Reads from the row being drawn, which need not be the current one, so
    // fieldByName(...).value() would be wrong in this method.
    auto valor = [&](const char *c) { return MainTable->valueAt(row, MainTable->fieldByName(QString::fromUtf8(c))); };
    // A save writes its own card text into the row (plain lines), shown until the list is read again;
    // otherwise the card is made from the row.
    const QString gravado = valor("NUMERO_DESCRICAO_OC").toString();
    // Escaping comes before the line breaks are replaced; the other way round the inserted <br>
    // tags would be escaped and shown as text.
    if (!gravado.isEmpty())
        Item.text = gravado.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    else
        Item.text = TextoItemOrdem(valor("STATUS_MONITORAMENTO").toString(), valor("Número Ordem Compra").toString(),
                                   valor("Pecuarista").toString(), valor("Assessor Pecuário").toString(),
                                   valor("CABECA").toString(), valor("NEGOCIACAO_MERCADO_FUTURO").toInt() == 1,
                                   valor("SITUACAO_NEGOCIACAO_M_FUTURO").toString());
    Item.fontColor = CorSituacao(valor("Situação").toString());
    // The button grey marks a day whose forecast is closed ("F"), and only where the company uses
    // that feature; otherwise the card keeps the calendar's itemColor.
    if (Q_Parametro_Compra->active() &&
        Q_Parametro_Compra->fieldByName(QStringLiteral("UTILIZA_FECHAMENTO_PREVISAO")).asInteger() == 1 &&
        valor("SITUACAO_ESCALA_OC").toString() == QLatin1String("F"))
        Item.color = QApplication::palette().color(QPalette::Button);
}

// Goes through the edit button, so a double click does nothing whenever editing is disabled.
void TF_OrdemCompra::DBPlanner2ItemDblClick(const PlannerItem &)
{
    if (B_Altera->isEnabled())
        B_Altera->performClick();
}

// Saves a card dragged to another day as the order's new slaughter date, at midnight. The item and
// its former day are not consulted: the edit falls on MainTable's current row, which must be the
// order that was moved.
void TF_OrdemCompra::DBPlanner2ItemMove(const PlannerItem &, const QDate &, const QDate &para)
{
    AplicaEmTransacao(
        *MainTable,
        [&] {
            MainTable->edit();
            // Both names are written, so the stored column and the one the calendar places cards
            // by agree at once. The post still runs MainTableBeforePost and its validation.
            MainTable->fieldByName(QStringLiteral("DATA_ABATE")).setValue(QDateTime(para, QTime(0, 0)));
            MainTable->fieldByName(QStringLiteral("Data Abate")).setValue(QDateTime(para, QTime(0, 0)));
            MainTable->post();
        },
        {}, false, [] {});
}

// The search is not modal and is kept between uses; raise brings it forward if it is already open
// behind the list. Before FormCreate there is none, hence the test.
void TF_OrdemCompra::B_Pesquisa_PrincipalClick(QObject *)
{
    if (!F_Pesquisa)
        return;
    F_Pesquisa->show();
    F_Pesquisa->raise();
}

void TF_OrdemCompra::btnReprogramarClick(QObject *)
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    // Locals are destroyed in reverse order: the global pointer is cleared first, then the dialog
    // goes, and only then are the orders read again. The refresh happens however the dialog was
    // closed.
    auto atualiza = qScopeGuard([this] { B_LocalizaClick(B_Localiza); });
    const auto dialogo = ui::make<TF_OrdemCompraReprogramar>(
        this, MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asId());
    F_OrdemCompraReprogramar = dialogo.get();
    auto libera = qScopeGuard([] { F_OrdemCompraReprogramar = nullptr; });
    dialogo->showModal();
}

void TF_OrdemCompra::btnFecharPrevisaoClick(QObject *)
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    // Declared first so that it runs last, after the dialog has been destroyed.
    auto atualiza = qScopeGuard([this] { B_LocalizaClick(B_Localiza); });
    const auto dialogo = ui::make<TF_OrdemCompraFecharPrevisaoEscala>(this);
    F_OrdemCompraFecharPrevisaoEscala = dialogo.get();
    auto libera = qScopeGuard([] { F_OrdemCompraFecharPrevisaoEscala = nullptr; });
    // The dialog works on a day and a line, not on an order; the current order merely supplies
    // them.
    dialogo->vDataAbate = MainTable->fieldByName(QStringLiteral("Data Abate")).asDateTime().date();
    dialogo->vIdLinhaProducao = MainTable->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asId();
    // Gives the dialog's button the present meaning, closing or reopening, that
    // MainTableAfterScroll worked out for the current row.
    dialogo->btnFechar->setText(btnFecharPrevisao->text());
    dialogo->btnFechar->setToolTip(btnFecharPrevisao->toolTip());
    dialogo->showModal();
}

// Runs the detail form on this list's dataset: 0 inserts, 1 edits and any other code deletes.
// Inserting works on an empty list, while the other two need a current row and otherwise do
// nothing.
void TF_OrdemCompra::ExecutaAcao(int acao)
{
    // Runs on every way out, so the detail never outlives the command, and the next refresh
    // centres the calendar on the base date again.
    auto fim = qScopeGuard([this] {
        reposicionar_calendario = true;
        delete F_OrdemCompraDetalhe;
        F_OrdemCompraDetalhe = nullptr;
    });
    delete F_OrdemCompraDetalhe;
    // Created without an owner, which leaves its release to the guard above. The global must be
    // set before the calls below, because MainTableAfterInsert and MainTableBeforePost look at it.
    F_OrdemCompraDetalhe = ui::create<TF_OrdemCompraDetalhe>(nullptr);
    if (acao == 0) {
        F_OrdemCompraDetalhe->NovoRegistro(*MainTable);
    } else if (acao == 1) {
        if (!MainTable->isEmpty())
            F_OrdemCompraDetalhe->AlteraRegistro(*MainTable);
    } else if (!MainTable->isEmpty()) {
        F_OrdemCompraDetalhe->ExcluiRegistro(*MainTable, true, 0);
        // The list is reread here after a deletion only; the other two branches do not refresh it
        // themselves.
        B_LocalizaClick(B_Localiza);
    }
}

namespace {

// A check on the current order's lots, read by the order's key (one plan for the connection).
void VerificacaoDaOrdem(Query &q, const QString &sql, Query &ordem)
{
    q.setSql(sql);
    q.setPlan(platform::db::Database::Plan::Kept);
    // Every check run through this helper must name its parameter ID_ORDEM_COMPRA_GADO, and the
    // list must be on a row whose key can be read.
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(ordem.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
}

} // namespace

// True when the current order has at least one weighing released for entry in any of its lots.
bool TF_OrdemCompra::VerificaExisteAbate()
{
    Query q(this);
    VerificacaoDaOrdem(q, kVerificaExisteAbate, *MainTable);
    q.open();
    return q.fieldByName(QStringLiteral("PESAGENS")).asInteger() > 0;
}

// True when at least one lot of the current order has been closed, whether or not anything was
// weighed.
bool TF_OrdemCompra::VerificaExisteEscalaAbate()
{
    Query q(this);
    VerificacaoDaOrdem(q, kVerificaExisteEscalaAbate, *MainTable);
    q.open();
    return q.fieldByName(QStringLiteral("LOTES")).asInteger() > 0;
}

// Builds the two checks with the current order's key bound but does not open them, weighings first
// and lots second. Going through the same helper keeps these statements identical to the ones the
// checks open.
QList<platform::db::Database::Statement> TF_OrdemCompra::LeiturasDasVerificacoes()
{
    QList<platform::db::Database::Statement> leituras;
    for (const QString &sql : {QString(kVerificaExisteAbate), QString(kVerificaExisteEscalaAbate)}) {
        Query q(this);
        VerificacaoDaOrdem(q, sql, *MainTable);
        leituras << q.statement();
    }
    return leituras;
}

void TF_OrdemCompra::B_NovoClick(QObject *)
{
    ExecutaAcao(0);
}

void TF_OrdemCompra::B_AlteraClick(QObject *)
{
    ExecutaAcao(1);
}

// Passes the code that ExecutaAcao handles in its last branch, which also rereads the list.
void TF_OrdemCompra::B_ExcluiClick(QObject *)
{
    ExecutaAcao(2);
}

// Opens the detail of one received order through a temporary list that is never shown here. It
// does by hand the part of B_LocalizaClick that the detail depends on, replacing the calendar's
// date range with the order's key.
void TF_OrdemCompra::AbreDetalheRecebida(QWidget *dono, platform::Id idOrdemCompra)
{
    // Kept so that a list already open gets the global back afterwards; null is restored just the
    // same.
    TF_OrdemCompra *anterior = F_OrdemCompra;
    // Assigned explicitly, because the constructor does not replace a pointer that is already set.
    F_OrdemCompra = ui::create<TF_OrdemCompra>(dono);
    auto libera = qScopeGuard([anterior] {
        delete F_OrdemCompra;
        F_OrdemCompra = anterior;
    });
    // Declared after the guard, so it is destroyed before the form it names as its parent.
    Query ordem(F_OrdemCompra);
    ordem.setSql(kOrdem);
    ordem.paramByName(QStringLiteral("ID")).setValue(idOrdemCompra);
    ordem.open();
    // An unknown key ends here without a message, and the guard removes the temporary list.
    if (ordem.isEmpty())
        return;
    const QVariant empresa = ordem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    F_OrdemCompra->MainTable->close();
    F_OrdemCompra->Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    F_OrdemCompra->Q_Parametros->open();
    F_OrdemCompra->Q_Empresa->open();
    // Stops at a line of the right company, not necessarily the order's own; the order's line goes
    // to ParametrosPadrao separately.
    F_OrdemCompra->Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), empresa);
    F_OrdemCompra->Q_Parametro_Compra->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(F_OrdemCompra->Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    F_OrdemCompra->Q_Parametro_Compra->open();
    // An order without a production line is looked for on all lines (0).
    const QVariant linha = ordem.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value();
    F_OrdemCompra->ParametrosPadrao(empresa, linha.isNull() ? QVariant(0) : linha);
    // No date switch is on after ParametrosPadrao, so the order is found by its key whatever its
    // dates are.
    F_OrdemCompra->MainTable->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(idOrdemCompra);
    // Only the first slot is filled, which limits the list to a received order: the same key in
    // situation "PE" gives no row.
    F_OrdemCompra->MainTable->paramByName(QStringLiteral("SITUACAO1")).setValue(QStringLiteral("RE"));
    F_OrdemCompra->MainTable->open();
    // FormShow writes "O" into the same field, so the value tells this route from the ordinary
    // list.
    F_OrdemCompra->form = QStringLiteral("F");
    // An order that is not received leaves the list empty, and the edit command does nothing.
    if (!F_OrdemCompra->MainTable->isEmpty())
        F_OrdemCompra->B_Altera->performClick();
}

void AbreOrdemCompraRecebida(QWidget *dono, platform::Id idOrdemCompra)
{
    TF_OrdemCompra::AbreDetalheRecebida(dono, idOrdemCompra);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlInsereOrdem", &SqlInsereOrdem}, {"SqlAlteraOrdem", &SqlAlteraOrdem},
               {"SqlEmpresa", &TF_OrdemCompra::SqlEmpresa}, {"SqlOrdens", &TF_OrdemCompra::SqlOrdens},
               {"kExcluiUPDMainTable", kExcluiUPDMainTable}, {"kTFOrdemCompra", kTFOrdemCompra},
               {"kTFOrdemCompra2", kTFOrdemCompra2}, {"kTFOrdemCompra3", kTFOrdemCompra3},
               {"kReposicionarCalendario", kReposicionarCalendario}, {"kVerificaExisteAbate", kVerificaExisteAbate},
               {"kVerificaExisteEscalaAbate", kVerificaExisteEscalaAbate}, {"kOrdem", kOrdem});
