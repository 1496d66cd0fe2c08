// Every window and data module of the libraries, one line each.
#include "Janelas.h"

#include "C_FiltroGlobal.h"
#include "C_FiltroGlobal2.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "ContaContabil.h"
#include "U_Acerto.h"
#include "U_AcertoDetalhe.h"
#include "U_AcertoDetalheItem.h"
#include "U_AcrescimoPauta.h"
#include "U_AcrescimoPautaDetalhe.h"
#include "U_AdicionaDEPARA.h"
#include "U_AutenticaSenha.h"
#include "U_Banco.h"
#include "U_BancoConfigBoleto.h"
#include "U_BancoCopiaConfigBoleto.h"
#include "U_BancoDetalhe.h"
#include "U_BancoDetalheCheque.h"
#include "U_BancoNomeProcedureBoleto.h"
#include "U_Bonus.h"
#include "U_BonusDetalhe.h"
#include "U_CEP.h"
#include "U_CalculoDetalheAcertoFormaPagamento.h"
#include "U_CalculoFaturamentoEntrada.h"
#include "U_Categoria_Nota_Entrada.h"
#include "U_Categoria_Nota_Entrada_Detalhe.h"
#include "U_Categoria_Pedido.h"
#include "U_Categoria_Pedido_Detalhe.h"
#include "U_ConsultaCarcacas.h"
#include "U_DataModule_Library.h"
#include "U_DetalheAcertoFormaPagamento.h"
#include "U_DetalheAcertoFormaPagamentoSituacao.h"
#include "U_DisponibilidadeCaixaDetalhe.h"
#include "U_Erro.h"
#include "U_FaturamentoDetalhe.h"
#include "U_FaturamentoDetalheDesconto.h"
#include "U_FaturamentoDetalheObservacao.h"
#include "U_FaturamentoDetalheSituacao.h"
#include "U_FaturamentoEntrada.h"
#include "U_FaturamentoEntradaAtalhos.h"
#include "U_FaturamentoPesquisa.h"
#include "U_GeraPesagemCarcaca.h"
#include "U_GerarParcelasContasReceber.h"
#include "U_Impressao_Frete_CTRC.h"
#include "U_Instrucao_Titulo.h"
#include "U_Instrucao_Titulo_Detalhe.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_ItemFaturamentoDetalheJustificativaAdiantamento.h"
#include "U_ItemFaturamentoDetalheNotasFiscais.h"
#include "U_ItemFaturamentoDetalheNotasFiscaisLinhasComplemento.h"
#include "U_ItemFaturamentoDetalheSituacao.h"
#include "U_JustificativaOrdemCompraGado.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "U_LoginFaturamento.h"
#include "U_LoginOrdemCompra.h"
#include "U_MensagemNossoNumero.h"
#include "U_NotaEntrada.h"
#include "U_NotaEntradaAcerto.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_NotaEntradaDetalheCompraReferente.h"
#include "U_Nota_Faturada_Detalhe_Impressao.h"
#include "U_Notify.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "U_OrdemCompraDetalheJustificativa.h"
#include "U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "U_OrdemCompraDetalheRomaneioAbate.h"
#include "U_OrdemCompraItens.h"
#include "U_OrdemCompraJustificativaPreco.h"
#include "U_Preview.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "U_RCalculoFaturamentoEntrada.h"
#include "U_RRelatorioNotaPromissoria.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Banco.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"
#include "U_Recebimento_Titulo_Cheque.h"
#include "U_Recebimento_Titulo_Cheque_Detalhe.h"
#include "U_Recebimento_Titulo_Conversao.h"
#include "U_Recebimento_Titulo_Conversao_Detalhe.h"
#include "U_Rel_DivergenciaHomologacao.h"
#include "U_RelatorioExportar.h"
#include "U_SEFAZ.h"
#include "U_TabelaDescontoDetalhe.h"
#include "U_TipoCobranca.h"
#include "U_TipoCobranca_Detalhe.h"
#include "U_TipoCobranca_Excecao.h"
#include "U_TipoCobranca_Excecao_Detalhe.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Custo.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "U_Titulo_Receber_Inconsistencias.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "U_Titulo_Receber_Novo_Observacao_Instrucao.h"
#include "U_eDoc.h"
#include "Webhooks.API.AcertoPecuarista.h"
#include "Webhooks.API.OrdemCompraAnimais.h"
#include "ui/Form.h"

namespace statements_test {

namespace {

template <class T>
JanelaVerificada janela(const char *nome, std::function<QList<Declaracao>(QObject &)> outras = {})
{
    return {QString::fromLatin1(nome), [] { return std::shared_ptr<QObject>(platform::ui::make<T>()); },
            std::move(outras)};
}

template <class T>
JanelaVerificada objeto(const char *nome)
{
    return {QString::fromLatin1(nome), [] { return std::make_shared<T>(); }, {}};
}

} // namespace

const QList<JanelaVerificada> &janelasVerificadas()
{
    static const QList<JanelaVerificada> lista = {
        // frame and framework
        {QStringLiteral("TDataModule_Library"),
         [] { return std::shared_ptr<QObject>(DataModule_Library, [](QObject *) {}); }},
        janela<TF_Erro>("TF_Erro"),
        janela<TF_Banco>("TF_Banco"),
        janela<TF_BancoDetalhe>("TF_BancoDetalhe"),
        janela<TF_BancoConfigBoleto>("TF_BancoConfigBoleto"),
        janela<TF_BancoCopiaConfigBoleto>("TF_BancoCopiaConfigBoleto"),
        janela<TF_BancoNomeProcedureBoleto>("TF_BancoNomeProcedureBoleto"),
        janela<TF_BancoDetalheCheque>("TF_BancoDetalheCheque"),
        janela<TF_BancoDetalheChequeValores>("TF_BancoDetalheChequeValores"),
        janela<TF_BancoDetalheChequeAno>("TF_BancoDetalheChequeAno"),
        janela<TF_Titulo_Pagar>("TF_Titulo_Pagar"),
        janela<TF_Titulo_Pagar_Detalhe>("TF_Titulo_Pagar_Detalhe"),
        janela<TF_Titulo_Pagar_Detalhe_Custo>("TF_Titulo_Pagar_Detalhe_Custo"),
        janela<TF_Titulo_Pagar_Detalhe_Modalidade>("TF_Titulo_Pagar_Detalhe_Modalidade"),
        janela<TF_Titulo_Receber_Novo>("TF_Titulo_Receber_Novo"),
        janela<TF_Titulo_Receber_Novo_Detalhe>("TF_Titulo_Receber_Novo_Detalhe"),
        janela<TF_Titulo_Receber_Inconsistencias>("TF_Titulo_Receber_Inconsistencias"),
        janela<TF_Rel_DivergenciaHomologacao>("TF_Rel_DivergenciaHomologacao"),
        janela<TF_Recebimento_Titulo>("TF_Recebimento_Titulo"),
        janela<TF_Instrucao_Titulo>("TF_Instrucao_Titulo"),
        janela<TF_Instrucao_Titulo_Detalhe>("TF_Instrucao_Titulo_Detalhe"),
        janela<TF_Titulo_Receber_Novo_Detalhe_Boleto>("TF_Titulo_Receber_Novo_Detalhe_Boleto"),
        janela<TF_Titulo_Receber_Novo_Detalhe_Instrucao>("TF_Titulo_Receber_Novo_Detalhe_Instrucao"),
        janela<TF_Titulo_Receber_Novo_Observacao_Instrucao>("TF_Titulo_Receber_Novo_Observacao_Instrucao"),
        janela<TF_GerarParcelasContasReceber>("TF_GerarParcelasContasReceber"),
        janela<TF_MensagemNossoNumero>("TF_MensagemNossoNumero"),
        janela<TF_Nota_Faturada_Detalhe_Impressao>("TF_Nota_Faturada_Detalhe_Impressao"),
        janela<TF_Recebimento_Titulo_Banco>("TF_Recebimento_Titulo_Banco"),
        janela<TF_Recebimento_Titulo_Banco_Detalhe>("TF_Recebimento_Titulo_Banco_Detalhe"),
        janela<TF_Recebimento_Titulo_Cheque>("TF_Recebimento_Titulo_Cheque"),
        janela<TF_Recebimento_Titulo_Cheque_Detalhe>("TF_Recebimento_Titulo_Cheque_Detalhe"),
        janela<TF_Recebimento_Titulo_Conversao>("TF_Recebimento_Titulo_Conversao"),
        janela<TF_Recebimento_Titulo_Conversao_Detalhe>("TF_Recebimento_Titulo_Conversao_Detalhe"),
        objeto<TF_RRelatorioNotaPromissoria>("TF_RRelatorioNotaPromissoria"),
        janela<TF_Notify>("TF_Notify"),
        janela<TF_ProcessarContabilizacaoInconsistencia>("TF_ProcessarContabilizacaoInconsistencia"),
        janela<TF_RelatorioExportar>("TF_RelatorioExportar"),
        janela<TF_PesquisaGlobal>("TF_PesquisaGlobal"),
        janela<TF_PesquisaGlobal2>("TF_PesquisaGlobal2"),
        janela<TF_PesquisaGlobal5>("TF_PesquisaGlobal5"),
        janela<TF_PesquisaGlobal5Report>("TF_PesquisaGlobal5Report"),
        janela<TF_FiltroGlobal>("TF_FiltroGlobal"),
        janela<TF_FiltroGlobal2>("TF_FiltroGlobal2"),
        janela<TF_Preview>("TF_Preview"),
        objeto<TF_Listagem>("TF_Listagem"),
        objeto<TF_Listagem5>("TF_Listagem5"),
        // cattlebilling: incoming cattle billing
        janela<TF_FaturamentoEntrada>(
            "TF_FaturamentoEntrada",
            [](QObject &o) {
                // the list's queries as the search runs them
                auto &lista = static_cast<TF_FaturamentoEntrada &>(o);
                QList<Declaracao> out;
                for (platform::db::Query *q :
                     {lista.MainTableOld, lista.Q_TotalOrdemCompraOld, lista.Q_TotalGeralOld}) {
                    platform::db::Query filtrada;
                    filtrada.setSql(q->sql());
                    TF_FaturamentoPesquisa::FiltraComNotasProdutor(filtrada);
                    out << Declaracao(q->objectName() + QStringLiteral(" filtered"), filtrada.sqlText());
                }
                return out;
            }),
        janela<TF_FaturamentoPesquisa>("TF_FaturamentoPesquisa",
                                       [](QObject &) {
                                           return QList<Declaracao>{{QStringLiteral("entity lookup"),
                                                                     TF_FaturamentoPesquisa::SqlPesquisaEntidade()}};
                                       }),
        janela<TF_ConsultaCarcacas>("TF_ConsultaCarcacas"),
        janela<TF_GeraPesagemCarcaca>("TF_GeraPesagemCarcaca"),
        janela<TF_OrdemCompraDetalheRomaneioAbate>("TF_OrdemCompraDetalheRomaneioAbate"),
        janela<TF_FaturamentoEntradaAtalhos>("TF_FaturamentoEntradaAtalhos"),
        janela<TF_ItemFaturamentoDetalhe>(
            "TF_ItemFaturamentoDetalhe",
            [](QObject &) {
                return QList<Declaracao>{
                    {QStringLiteral("pesquisa pecuarista"), TF_ItemFaturamentoDetalhe::SqlPesquisaPecuarista()},
                    {QStringLiteral("pesquisa propriedade"), TF_ItemFaturamentoDetalhe::SqlPesquisaPropriedade()},
                    {QStringLiteral("pesquisa lote"), TF_ItemFaturamentoDetalhe::SqlPesquisaLote()},
                    {QStringLiteral("pesquisa nota produtor"),
                     TF_ItemFaturamentoDetalhe::SqlPesquisaNotaProdutorAcerto()},
                    {QStringLiteral("pesquisa ocorrencia"), TF_ItemFaturamentoDetalhe::SqlPesquisaOcorrencia()}};
            }),
        janela<TF_ItemFaturamentoDetalheJustificativaAdiantamento>(
            "TF_ItemFaturamentoDetalheJustificativaAdiantamento"),
        janela<TF_ItemFaturamentoDetalheNotasFiscais>("TF_ItemFaturamentoDetalheNotasFiscais"),
        janela<TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento>(
            "TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento"),
        // Its closing's statements and the settlement's document are registered by their units.
        janela<TF_FaturamentoDetalhe>("TF_FaturamentoDetalhe"),
        janela<TF_FaturamentoDetalheSituacao>("TF_FaturamentoDetalheSituacao"),
        janela<TF_ItemFaturamentoDetalheSituacao>("TF_ItemFaturamentoDetalheSituacao"),
        janela<TF_DetalheAcertoFormaPagamentoSituacao>("TF_DetalheAcertoFormaPagamentoSituacao"),
        janela<TF_FaturamentoDetalheObservacao>("TF_FaturamentoDetalheObservacao"),
        janela<TF_FaturamentoDetalheDesconto>("TF_FaturamentoDetalheDesconto"),
        janela<TF_Acerto>("TF_Acerto"),
        janela<TF_AcertoDetalhe>("TF_AcertoDetalhe"),
        janela<TF_DetalheAcertoFormaPagamento>(
            "TF_DetalheAcertoFormaPagamento",
            [](QObject &) {
                const QString tag = QStringLiteral("/*PRG# 3312*/");
                using T = TF_DetalheAcertoFormaPagamento;
                return QList<Declaracao>{{QStringLiteral("dias"), T::SqlDiasFormaPagamento(tag)},
                                         {QStringLiteral("pesquisa forma"), T::SqlPesquisaFormaPagamento(tag)},
                                         {QStringLiteral("pesquisa empenho"), T::SqlPesquisaEmpenho(tag, false)},
                                         {QStringLiteral("pesquisa conta"), T::SqlPesquisaEmpenho(tag, true)},
                                         {QStringLiteral("situacao empenho"), T::SqlSituacaoEmpenho(tag)},
                                         {QStringLiteral("especies"), T::SqlEspecieTitulo(tag)},
                                         {QStringLiteral("conta contabil"), conta_contabil::SqlVerifica()}};
            }),
        janela<TF_AcertoDetalheItem>("TF_AcertoDetalheItem"),
        janela<TF_Bonus>("TF_Bonus"),
        janela<TF_AcrescimoPauta>("TF_AcrescimoPauta"),
        janela<TF_AcrescimoPautaDetalhe>("TF_AcrescimoPautaDetalhe"),
        janela<TF_RCalculoFaturamentoEntrada>("TF_RCalculoFaturamentoEntrada"),
        janela<TF_CalculoFaturamentoEntrada>("TF_CalculoFaturamentoEntrada"),
        janela<TF_CalculoDetalheAcertoFormaPagamento>("TF_CalculoDetalheAcertoFormaPagamento"),
        janela<TF_BonusDetalhe>(
            "TF_BonusDetalhe",
            [](QObject &) {
                return QList<Declaracao>{{QStringLiteral("lot lookup"), TF_BonusDetalhe::SqlPesquisaLote()}};
            }),
        janela<TF_LoginFaturamento>(
            "TF_LoginFaturamento",
            [](QObject &) {
                return QList<Declaracao>{{QStringLiteral("user number"), TF_LoginFaturamento::SqlCodigoUsuario()}};
            }),
        janela<TF_OrdemCompra>("TF_OrdemCompra",
                               [](QObject &) {
                                   return QList<Declaracao>{
                                       {QStringLiteral("newest block of a property"),
                                        TF_OrdemCompra::SqlVerificaSituacao()},
                                       {QStringLiteral("price table in force"), TF_OrdemCompra::SqlPrecoOriginacao()}};
                               }),
        janela<TF_OrdemCompraDetalhe>("TF_OrdemCompraDetalhe",
                                      [](QObject &) {
                                          using D = TF_OrdemCompraDetalhe;
                                          return QList<Declaracao>{
                                              {QStringLiteral("adviser lookup"), D::SqlPesquisaEntidade(6, false)},
                                              {QStringLiteral("rancher lookup"), D::SqlPesquisaEntidade(5, true)},
                                              {QStringLiteral("property lookup"), D::SqlPesquisaPropriedade()},
                                              {QStringLiteral("responsible lookup"), D::SqlPesquisaResponsavel()},
                                              {QStringLiteral("currency lookup"), D::SqlPesquisaMoeda()},
                                              {QStringLiteral("carrier lookup"), D::SqlPesquisaTransportadora()},
                                              {QStringLiteral("buyer lookup"), D::SqlPesquisaComprador()},
                                              {QStringLiteral("origin lookup"), D::SqlPesquisaProcedencia()},
                                              {QStringLiteral("signature card"), D::SqlCartaoAssinatura()}};
                                      }),
        objeto<TOrdemCompraAnimais>("TOrdemCompraAnimais"),
        janela<TF_DisponibilidadeCaixaDetalhe>("TF_DisponibilidadeCaixaDetalhe"),
        janela<TF_OrdemCompraDetalheJustificativa>("TF_OrdemCompraDetalheJustificativa"),
        janela<TF_JustificativaOrdemCompraGado>("TF_JustificativaOrdemCompraGado"),
        janela<TF_LoginOrdemCompra>(
            "TF_LoginOrdemCompra",
            [](QObject &) {
                return QList<Declaracao>{
                    {QStringLiteral("user number"), TF_LoginOrdemCompra::SqlCodigoUsuario()},
                    {QStringLiteral("origin demands the conference"), SqlExigeConferenciaAssinatura()},
                    {QStringLiteral("conference of the receptions"), SqlConferenciaRecebimentos()}};
            }),
        janela<TF_AutenticaSenha>("TF_AutenticaSenha"),
        janela<TF_OrdemCompraJustificativaPreco>("TF_OrdemCompraJustificativaPreco"),
        janela<TF_OrdemCompraItens>("TF_OrdemCompraItens"),
        janela<TF_OrdemCompraDetalheInsereTabelaDesconto>("TF_OrdemCompraDetalheInsereTabelaDesconto"),
        janela<TF_TabelaDescontoDetalhe>("TF_TabelaDescontoDetalhe"),
        // cattlebilling: entry invoices
        janela<TF_NotaEntrada>(
            "TF_NotaEntrada",
            [](QObject &) {
                return QList<Declaracao>{
                    {QStringLiteral("list without the emission bound, one invoice"),
                     TCF_NotaEntrada::SqlListaNotas(true) +
                         QStringLiteral(" WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA")},
                    {QStringLiteral("freight export of the key list"),
                     TCF_NotaEntrada::SqlExportacaoFrete() +
                         QStringLiteral("   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA IN (SELECT NUMERO "
                                        "FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 0)  ORDER BY "
                                        "NOTA_ENTRADA.NOTA_ENTRADA ")},
                    {QStringLiteral("commitment of the company"), TF_NotaEntrada::SqlEmpenhoDaEmpresa()}};
            }),
        janela<TF_NotaEntradaDetalhe>(
            "TF_NotaEntradaDetalhe",
            [](QObject &) {
                using D = TF_NotaEntradaDetalhe;
                return QList<Declaracao>{
                    {QStringLiteral("supplier lookup"), D::SqlPesquisaFornecedor()},
                    {QStringLiteral("property lookup"), D::SqlPesquisaPropriedade()},
                    {QStringLiteral("category lookup"), D::SqlPesquisaCategoria()},
                    {QStringLiteral("commitment lookup"), D::SqlPesquisaEmpenho(false)},
                    {QStringLiteral("account lookup"), D::SqlPesquisaEmpenho(true)},
                    {QStringLiteral("cost object lookup"), D::SqlPesquisaObjetoCusto(false)},
                    {QStringLiteral("account cost object lookup"), D::SqlPesquisaObjetoCusto(true)},
                    {QStringLiteral("carrier lookup"), D::SqlPesquisaTransportadora()},
                    {QStringLiteral("order lookup"), D::SqlPesquisaOrdemCompra(false)},
                    {QStringLiteral("supplier's order lookup"), D::SqlPesquisaOrdemCompra(true)},
                    {QStringLiteral("currency lookup"), D::SqlPesquisaMoeda()},
                    {QStringLiteral("payment condition lookup"), D::SqlPesquisaCondicaoPagamento()}};
            }),
        janela<TF_NotaEntradaAcerto>("TF_NotaEntradaAcerto"),
        janela<TF_NotaEntradaDetalheCompraReferente>("TF_NotaEntradaDetalheCompraReferente"),
        // cattlebilling: outside service integrations
        janela<TF_SEFAZ>("TF_SEFAZ"),
        janela<TF_CEP>("TF_CEP"),
        janela<TF_OrdemCompraDetalhePrioridadeMonitoramento>("TF_OrdemCompraDetalhePrioridadeMonitoramento"),
        janela<TF_eDoc>("TF_eDoc"),
        // salesorders: sales-order categories
        janela<TF_Categoria_Pedido>(
            "TF_Categoria_Pedido",
            [](QObject &) {
                return QList<Declaracao>{
                    {QStringLiteral("company NF-e parameters"), TF_Categoria_Pedido::SqlParametrosEmpresa()},
                    {QStringLiteral("cost object of the account"), TF_Categoria_Pedido::SqlObjetoCustoDaConta()},
                    {QStringLiteral("financial commitment"), TF_Categoria_Pedido::SqlEmpenhoFinanceiro()}};
            }),
        janela<TF_Categoria_Pedido_Detalhe>(
            "TF_Categoria_Pedido_Detalhe",
            [](QObject &) {
                using D = TF_Categoria_Pedido_Detalhe;
                return QList<Declaracao>{
                    {QStringLiteral("commitments"), D::SqlBuscaEmpenho(false)},
                    {QStringLiteral("accounts"), D::SqlBuscaEmpenho(true)},
                    {QStringLiteral("cost objects"), D::SqlBuscaObjetoCusto(false)},
                    {QStringLiteral("cost objects of an account"), D::SqlBuscaObjetoCusto(true)},
                    {QStringLiteral("histories"), D::SqlBuscaHistorico()},
                    {QStringLiteral("movement types"), D::SqlBuscaTipoMovimentacao()},
                    {QStringLiteral("title species"), D::SqlBuscaEspecieTitulo()},
                    {QStringLiteral("layouts"), D::SqlBuscaLayout()},
                    {QStringLiteral("categories"), D::SqlBuscaCategoria()},
                    {QStringLiteral("warehouses"), D::SqlBuscaAlmoxarifado()},
                    {QStringLiteral("commission species"), D::SqlBuscaEspecieComissao(QStringLiteral("D"))},
                    {QStringLiteral("document models"), D::SqlBuscaModeloDocumento()},
                    {QStringLiteral("commitment of an account"), D::SqlEmpenhoDaConta(true)},
                    {QStringLiteral("commitment"), D::SqlEmpenhoDaConta(false)},
                    {QStringLiteral("states"), D::SqlBuscaEstado()},
                    {QStringLiteral("ICMS histories"), D::SqlBuscaHistoricoIcms()},
                    {QStringLiteral("companies not allowed yet"), D::SqlBuscaEmpresa()},
                    {QStringLiteral("duplicate adjustment"), D::SqlAjusteDuplicado()}};
            }),
        // salesorders: collection types
        janela<TF_Especie_Cobranca>("TF_Especie_Cobranca",
                                    [](QObject &) {
                                        return QList<Declaracao>{{QStringLiteral("unified-chart account"),
                                                                  TF_Especie_Cobranca::SqlContaContabilUnificada()}};
                                    }),
        janela<TF_Especie_Cobranca_Detalhe>(
            "TF_Especie_Cobranca_Detalhe",
            [](QObject &o) {
                using D = TF_Especie_Cobranca_Detalhe;
                auto &d = static_cast<D &>(o);
                return QList<Declaracao>{
                    {QStringLiteral("title species lookup"), D::SqlPesquisaEspecie()},
                    {QStringLiteral("commitment lookup"), D::SqlPesquisaEmpenho(false)},
                    {QStringLiteral("commitment lookup, unified chart"), D::SqlPesquisaEmpenho(true)},
                    {QStringLiteral("acquirer lookup"), D::SqlPesquisaTipoAPI()},
                    {QStringLiteral("API lookup"), D::SqlPesquisaAPI()},
                    {QStringLiteral("automatic text lookup"), D::SqlPesquisaAutoTexto()},
                    {QStringLiteral("history lookup"), D::SqlPesquisaHistorico()},
                    {QStringLiteral("acquirer"), D::SqlCredenciadora()},
                    {QStringLiteral("commitment, unified chart"), D::SqlEmpenhoUnificado()},
                    {QStringLiteral("product line"), D::SqlLinhaProduto()},
                    {QStringLiteral("product line taken"), D::SqlLinhaRepetida()},
                    {QStringLiteral("branch and accounts of a company"), D::SqlEmpresaFilialContas()},
                    {QStringLiteral("company taken"), D::SqlEmpresaJaInformada()},
                    {QStringLiteral("account of the company"), D::SqlContaDaEmpresa()},
                    {QStringLiteral("account taken"), D::SqlContaJaInformada()},
                    {QStringLiteral("free account"), D::SqlContaLivre()},
                    {QStringLiteral("company lookup"), d.SQLPesquisaEmpresa()},
                    {QStringLiteral("account lookup"), d.SQLPesquisaContaContabil()}};
            }),
        janela<TF_Especie_Cobranca_Excecao>("TF_Especie_Cobranca_Excecao"),
        janela<TF_Especie_Cobranca_Excecao_Detalhe>("TF_Especie_Cobranca_Excecao_Detalhe",
                                                    [](QObject &) {
                                                        return QList<Declaracao>{
                                                            {QStringLiteral("product line lookup"),
                                                             TF_Especie_Cobranca_Excecao_Detalhe::SqlPesquisaLinha()}};
                                                    }),
        // salesorders: freight-bill printouts (no window of their own)
        {QStringLiteral("freight-bill printouts"), [] { return std::make_shared<QObject>(); },
         [](QObject &) {
             return QList<Declaracao>{
                 {QStringLiteral("collection type of the freight note"), SqlEspecieCobrancaFrete()}};
         }},
        // inboundinvoices: entry-invoice categories
        janela<TF_Categoria_Nota_Entrada>("TF_Categoria_Nota_Entrada",
                                          [](QObject &) {
                                              return QList<Declaracao>{
                                                  {QStringLiteral("freight cost object of the account"),
                                                   TF_Categoria_Nota_Entrada::SqlObjetoCustoFreteDaConta()},
                                                  {QStringLiteral("financial freight account"),
                                                   TF_Categoria_Nota_Entrada::SqlContaFinanceira()}};
                                          }),
        janela<TF_Categoria_Nota_Entrada_Detalhe>(
            "TF_Categoria_Nota_Entrada_Detalhe",
            [](QObject &) {
                using D = TF_Categoria_Nota_Entrada_Detalhe;
                return QList<Declaracao>{
                    {QStringLiteral("entry movement search"), D::SqlPesquisaMovimentacao()},
                    {QStringLiteral("account search"), D::SqlPesquisaConta()},
                    {QStringLiteral("cost object search"), D::SqlPesquisaObjetoCusto()},
                    {QStringLiteral("species search"), D::SqlPesquisaEspecie()},
                    {QStringLiteral("commitment search"), D::SqlPesquisaEmpenho(false)},
                    {QStringLiteral("account commitment search"), D::SqlPesquisaEmpenho(true)},
                    {QStringLiteral("cost objects of the account"), D::SqlPesquisaObjetoCustoDaConta()},
                    {QStringLiteral("exit movement search"), D::SqlPesquisaMovimentacaoSaida()},
                    {QStringLiteral("layout search"), D::SqlPesquisaLayout()},
                    {QStringLiteral("model search"), D::SqlPesquisaModelo()},
                    {QStringLiteral("modality search"), D::SqlPesquisaModalidade()},
                    {QStringLiteral("commitment with its group"), D::SqlEmpenhoComGrupo()},
                    {QStringLiteral("credit base search"), D::SqlBaseCredito()},
                    {QStringLiteral("PIS/COFINS situation search"), D::SqlSituacaoPisCofins()},
                    {QStringLiteral("duplicate adjustment"), D::SqlAjusteDuplicado()},
                    {QStringLiteral("state search"), D::SqlBuscaEstado()},
                    {QStringLiteral("ICMS history search"), D::SqlBuscaHistoricoIcms()},
                    {QStringLiteral("free state search"), D::SqlBuscaEstadoLivre()},
                    {QStringLiteral("application user search"), D::SqlBuscaUsuario()}};
            }),
        {QStringLiteral("TF_AdicionaDEPARA"),
         [] {
             return std::shared_ptr<QObject>(
                 platform::ui::make<TF_AdicionaDEPARA>(nullptr, QStringLiteral("CFOP"), nullptr));
         },
         [](QObject &) {
             QList<Declaracao> out;
             for (const char *modo : {"CFOP", "CST ICMS", "CST IPI", "CST PIS/COFINS"})
                 out.append({QStringLiteral("search ") + QString::fromLatin1(modo),
                             TF_AdicionaDEPARA::SqlPesquisa(QString::fromLatin1(modo))});
             return out;
         }},
    };
    return lista;
}

} // namespace statements_test
