// The bank tabs of "Modalidade de Pagamento" as data: each paying bank's tab with its
// form-of-posting control, sub-tabs and panels (kBancos), and the arrangement of each bank by
// form of posting (the rule tables read by AjustaPaineisModalidade). A row of a rule table is one
// row of the bank's rules: the codes it applies to, the sub-tab it activates, whether the other
// sub-tabs go, the favoured-party panels, the panels shown and hidden, captions, the controls
// enabled and disabled, and the defaults of a new line.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "U_ConstrucaoDetalhe.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "db/Dataset.h"
#include "serial/ComPort.h"
#include "ui/LayoutBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>
#include <vector>

using namespace platform::controls;
using platform::db::DataSource;
using namespace platform::ui::layout;
using Form = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace modalidade_bancos {

// What a sub-tab holds.
enum class Tipo { Credito, Boleto, Tributo, Ipva, ContasTributos, Pix, ChequeOp, Doc, Dda, Terceiro };

// One page of a bank's inner page control. nome becomes the object name of the page, which the
// rule tables cite as subaba, and tipo selects the branch of ConstroiBancos that builds its
// fields. Two banks with the same tipo get the same fields under different names, apart from the
// extra rows some banks receive.
struct SubAba {
    const char *nome;
    const char16_t *titulo;
    Tipo tipo;
    // Names of the sub-tab that follow no pattern: the tab's name -> the sub-tab's own.
    std::vector<std::pair<const char *, const char *>> nomes = {};
};

// One item of a fixed form-of-posting combo. The combo shows and stores texto, while codigo is
// what the rule tables compare, so the link between the two is the item's position in
// Banco::formas and nothing else.
struct Forma {
    const char *codigo;
    const char16_t *texto;
};

// One row of the bank table, and therefore one tab of the form. codigo and leiaute together
// identify the row: Bradesco has two rows with code 237, told apart by leiaute, and each other
// bank has a single row with leiaute -1.
struct Banco {
    qint64 codigo;
    int leiaute; // 237 only: 1 "CNAB 240", 0 any other layout; -1 every other bank
    const char *aba;
    const char16_t *titulo;
    // ConstroiBancos appends this to a pattern to name the controls, so "pnlFavorecido" with "BB"
    // gives "pnlFavorecidoBB". The rule tables write the finished names as plain strings, so
    // changing a suffix means changing those strings too; a name that no longer exists is skipped
    // without any message.
    const char *sufixo; // of the names of the tab's panels and controls
    // CodigoDaForma looks the bank up by this name and stops at the first match, so the name has
    // to stay unique among the rows of the table.
    const char *combo;  // the form-of-posting control
    // When true, formas stays empty and ConstroiBancos builds a lookup combo over
    // DS_ModalidadePagFor. The four rows with this flag (41, 422, 637 and 756) are the same ones
    // porVisao names, and the two lists have to agree.
    bool lookup;        // a lookup over the bank's forms in the database
    // The order is significant. CodigoDaForma turns a combo position into the code at the same
    // position, and AplicaFormaLancamentoBB switches on the position itself for Banco do Brasil,
    // so a form inserted in the middle shifts the meaning of the later cases there.
    std::vector<Forma> formas;
    const char *paginas; // the page control of the sub-tabs
    // The pages are added in this order, which also decides the fallback in
    // AjustaPaineisModalidade: when the active page is hidden, the first visible one in this order
    // takes over.
    std::vector<SubAba> subabas;
    // Names of the tab that follow no pattern: pattern name -> the tab's own.
    std::vector<std::pair<const char *, const char *>> nomes;
};

// The table is the single source for building the tabs, resolving names and finding codes. Banco
// do Brasil has to stay the first row, because AplicaFormaLancamentoBB takes its forms from
// Bancos().front(), and the tabs of PageControl1 follow the order of the rows.
const std::vector<Banco> &Bancos()
{
    // Built on the first call and kept until the program ends, so references to its rows and the
    // const char pointers in them stay valid after ConstroiBancos returns. Code that holds a Banco
    // pointer or reference relies on this.
    static const std::vector<Banco> bancos{
        {1,
         -1,
         "TabBrasil",
         u"Banco do Brasil",
         "BB",
         "dbFormaLancamento",
         false,
         {{"01", u"Crédito em Conta Corrente"},
          {"02", u"Crédito Administrativo"},
          {"03", u"DOC/TED - Documento de Crédito"},
          {"04", u"Cartão Salário"},
          {"05", u"Crédito em Conta Poupança"},
          {"10", u"OP à disposição"},
          {"30", u"Liquidação de Títulos do próprio Banco"},
          {"31", u"Pagamento de Títulos de outros Bancos"},
          {"11", u"Pagamento de Contas e Tributos com Código de Barras"},
          {"16", u"Tributo - DARF Normal"},
          {"17", u"Tributo - GPS (Guia da Previdência Social)"},
          {"18", u"Tributo - DARF Simples"},
          {"21", u"Tributo - DARJ"},
          {"22", u"Tributo - GARE-SP ICMS"},
          {"23", u"Tributo - GARE-SP DR"},
          {"24", u"Tributo - GARE-SP ITCMD"}},
         "pgBrasil",
         {{"TabCreditoCCBB", u"Crédito em Conta Corrente", Tipo::Credito},
          {"TabDupBancariaBB", u"Liquidação de Títulos em Carteira de Cobrança", Tipo::Boleto},
          {"TabTributoBB", u"Tributos e Impostos", Tipo::Tributo}},
         {{"dbeCodBancoFornBB", "dbeCodBancoForn"},
          {"lblBancoFornBB", "lblBancoForn"},
          {"rgTipoPessoaFavorecidoBB", "rgTipoPessoaBB"}}},
        {33,
         -1,
         "TabSantander",
         u"Santander",
         "Santander",
         "dbFormaLancamentoSantander",
         false,
         {{"01", u"Crédito em Conta Corrente"},
          {"03", u"Transferências para outros bancos (DOC, TED CIP e TED STR)"},
          {"05", u"Crédito em Conta Poupança"},
          {"10", u"Ordem de Pagamento/Recibo"},
          {"11", u"Pagamento de Contas e Tributos com Código de Barras"},
          {"16", u"Tributo - DARF Normal"},
          {"17", u"Tributo - GPS (Guia da Previdência Social)"},
          {"18", u"Tributo - DARF Simples"},
          {"20", u"Caixa \"Autenticação\""},
          {"22", u"Tributo - GARE SP ICMS"},
          {"23", u"Tributo - GARE SP DR"},
          {"24", u"Tributo - GARE SP ITCMD"},
          {"25", u"Tributo - IPVA SP, RS e MG"},
          {"26", u"Tributo - LICENCIAMENTO SP, RS e MG"},
          {"27", u"Tributo - DPVAT SP, RS e MG"},
          {"30", u"Liquidação de Títulos do Próprio Banco"},
          {"31", u"Liquidação de Títulos outros Bancos"},
          {"35", u"Ordem de Crédito por Teleprocessamento - OCT"}},
         "pgSantander",
         {{"TabCreditoCCSantander", u"Crédito em Conta Corrente", Tipo::Credito},
          {"TabDupBancariaSantander", u"Liquidação de Títulos", Tipo::Boleto},
          {"TabTributoSantander", u"Tributos e Impostos", Tipo::Tributo},
          {"TabIpvaSantander", u"IPVA", Tipo::Ipva},
          {"TabContasTributosComCodigoBarrasSantander", u"Contas e Tributos com Código de Barras",
           Tipo::ContasTributos}},
         {{"rgTipoLayoutContasTributosSantander", "rgTipoLayoutSantanderCtaTriComCodigoBarra"}}},
        {41,
         -1,
         "tabBanrisul",
         u"Banrisul",
         "Banrisul",
         "cmbBanrisulModalidade",
         true,
         {},
         "pgcBanrisulTipoDocumentos",
         {{"tabBanrisulContaCorrente", u"Conta Corrente", Tipo::Credito},
          {"tabBanrisulTT", u"Liquidação de Títulos", Tipo::Boleto},
          {"tabBanrisulContasTributosComCodigoBarras", u"Contas e Tributos com Código de Barras", Tipo::ContasTributos},
          {"tabBanrisulTributo", u"Tributos", Tipo::Tributo}},
         {{"pnlFavorecidoBanrisul", "PnlBanrisulFavorecido"},
          {"dbeCodBancoFornBanrisul", "edtBanrisulBancoFornecedor"},
          {"psqBancoBanrisul1", "btnBanrisulBancoFornecedor"},
          {"dbAgFornBanrisul", "edtBanrisulAgenciaFornecedor"},
          {"dbDigAgFornBanrisul", "edtBanrisulDigitoAgenciaFornecedor"},
          {"dbCcFornBanrisul", "edtBanrisulContaCorrenteFornecedor"},
          {"dbDigCcFornBanrisul", "edtBanrisulDigitoContaCorrenteFornecedor"},
          {"dbtCodBancoFornBanrisul", "edtBanrisulBancoFornecedorTT"},
          {"psqBancoBanrisul", "btnBanrisulBancoTT"},
          {"lblBancoFornBanrisul", "LblBancoFornBanrisul"},
          {"dbtTipoCodBarBanrisul", "edtBanrisulTipoCodBarraTT"},
          {"psqTipoCodBarBanrisul", "btnBanrisulTipoCodigoBarra"},
          {"edtCodBarBanrisul", "edtBanrisulCodBarraTT"},
          {"rgTipoLayoutBanrisul", "rgpBanrisulTipoLayout"},
          {"rgTipoLayoutContasTributosBanrisul", "RdGTipoLayoutTributosBanrisul"},
          {"ckPagFGTSContasTributosBanrisul", "cxDBCheckBox2"},
          {"rgCamaraCompensacaoBanrisul", "rgpBanrisulCamaraCompensacao"}}},
        {237,
         0,
         "TabBradesco",
         u"Bradesco",
         "Pagfor",
         "DBComboBox1",
         false,
         {{"01", u"Crédito Conta Corrente"},
          {"02", u"Cheque OP - Ordem Pagamento"},
          {"03", u"DOC - Documento Ordem de Crédito"},
          {"05", u"Crédito Conta Corrente Real Time"},
          {"07", u"TED CIP"},
          {"08", u"TED STR"},
          {"31", u"Título de Terceiro (Boleto Bancário)"},
          {"30", u"Rastreamento de Titulo (DDA)"}},
         "PageControl2",
         {{"TabSheet_cc", u"Crédito em Conta Corrente", Tipo::Credito},
          {"TabSheet_doc",
           u"DOC - Documento de Ordem de Crédito",
           Tipo::Doc,
           {{"DBEdit19", "DBEdit26"}, {"SpeedButton2", "SpeedButton3"}}},
          {"TabSheet_terceiro", u"Título de Terceiro", Tipo::Terceiro},
          {"TabSheet_ChequeOp", u"Cheque OP", Tipo::ChequeOp},
          {"TabDDA", u"Rastreamento de Titulos (DDA)", Tipo::Dda}},
         {{"dbeCodBancoFornPagfor", "DBEdit19"},
          {"psqBancoPagfor1", "SpeedButton2"},
          {"dbtCodBancoFornPagfor", "edBanco"},
          {"psqBancoPagfor", "B_Banco_Pagfor"},
          {"lblBancoFornPagfor", "lbbanco"},
          {"dbtTipoCodBarPagfor", "dbtTipoCodBar"},
          {"psqTipoCodBarPagfor", "psqTipoCodBar"},
          {"edtCodBarPagfor", "ed_Codigo_Barra"},
          {"rgTipoLayoutPagfor", "rg_Linha_Barra"},
          {"lblCodBarPagfor", "lb_Linha_Barra"}}},
        {237,
         1,
         "TabBradescoCNAB240",
         u"Bradesco",
         "Bradesco",
         "DBCBFormaLancamentoBradesco",
         false,
         {{"99", u"Cadastro de favorecidos \t"},
          {"04", u"Cartão Salário\t"},
          {"02", u"Cheque Pagamento / Administrativo\t"},
          {"01", u"Crédito em Conta Corrente\t"},
          {"05", u"Crédito em Conta Poupança\t"},
          {"50", u"Débito em Conta Corrente\t"},
          {"71", u"Depósito Judicial em Conta Corrente\t"},
          {"72", u"Depósito Judicial em Poupança\t"},
          {"03", u"DOC/TED\t"},
          {"40", u"Extrato de Conta Corrente\t"},
          {"73", u"Extrato de Conta Investimento\t"},
          {"70", u"Extrato para Gestão de Caixa\t"},
          {"30", u"Liquidação de Títulos do Próprio Banco"},
          {"10", u"OP à Disposição\t"},
          {"20", u"Pagamento com Autenticação\t"},
          {"11", u"Pagamento de Contas e Tributos com Código de Barras\t"},
          {"31", u"Pagamento de Títulos de Outros Bancos"},
          {"47", u"Pix QR-CODE"},
          {"45", u"Pix Transferência"},
          {"43", u"TED - Mesma Titularidade \t"},
          {"41", u"TED - Outra Titularidade \t"},
          {"44", u"TED para Transferência de Conta Investimento\t"},
          {"16", u"Tributo - DARF Normal\t"},
          {"18", u"Tributo - DARF Simples\t"},
          {"21", u"Tributo - DARJ\t"},
          {"27", u"Tributo - DPVAT\t"},
          {"23", u"Tributo - GARE-SP DR\t"},
          {"22", u"Tributo - GARE-SP ICMS\t"},
          {"24", u"Tributo - GARE-SP ITCMD\t"},
          {"17", u"Tributo - GPS (Guia da Previdência Social)\t"},
          {"19", u"Tributo - IPTU - Prefeituras\t"},
          {"25", u"Tributo - IPVA\t"},
          {"26", u"Tributo - Licenciamento\t"}},
         "pgFormaLancBradesco",
         {{"TabCreditoCCBradesco", u"Crédito em Conta Corrente", Tipo::Credito},
          {"TabDupBancariaBradesco", u"Liquidação de Títulos", Tipo::Boleto},
          {"TabTributoBradesco", u"Tributos e Impostos", Tipo::Tributo},
          {"TabIpvaBradeco", u"IPVA", Tipo::Ipva},
          {"TabContasTributosComCodigoBarras", u"Contas e Tributos com Código de Barras", Tipo::ContasTributos},
          {"TabPix", u"PIX", Tipo::Pix}},
         {{"rgTipoLayoutContasTributosBradesco", "rgTipoLayoutBradescoCtaTriComCodigoBarra"},
          {"psqBancoBradesco1", "psqBancoBradesco"},
          {"psqBancoBradesco", "psqBancoBradescoTT"}}},
        {341,
         -1,
         "TabItau",
         u"Itaú",
         "Itau",
         "dbFormaLancamentoItau",
         false,
         {{"01", u"CRÉDITO EM CONTA CORRENTE NO ITAÚ"},
          {"02", u"CHEQUE PAGAMENTO/ADMINISTRATIVO"},
          {"03", u"DOC \"C\""},
          {"05", u"CRÉDITO EM CONTA POUPANÇA NO ITAÚ"},
          {"06", u"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE"},
          {"07", u"DOC \"D\""},
          {"10", u"ORDEM DE PAGAMENTO À DISPOSIÇÃO"},
          {"13", u"PAGAMENTO DE CONCESSIONÁRIAS"},
          {"16", u"DARF NORMAL"},
          {"17", u"GPS - GUIA DA PREVIDÊNCIA SOCIAL"},
          {"18", u"DARF SIMPLES"},
          {"19", u"IPTU"},
          {"22", u"GARE - SP ICMS"},
          {"25", u"IPVA"},
          {"27", u"DPVAT"},
          {"28", u"GR-PR - COM CÓDIGO DE BARRAS"},
          {"30", u"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ"},
          {"31", u"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS"},
          {"41", u"TED - OUTRO TITULAR"},
          {"43", u"TED - MESMO TITULAR"},
          {"60", u"CARTÃO SALÁRIO"},
          {"45", u"PIX TRANSFERÊNCIA"},
          {"47", u"PIX QR-CODE"}},
         "pgItau",
         {{"TabCreditoCCItau", u"Crédito em Conta Corrente", Tipo::Credito},
          {"TabDupBancariaItau", u"Liquidação de Títulos", Tipo::Boleto},
          {"TabTributoItau", u"Tributos e Impostos", Tipo::Tributo},
          {"TabIpvaItau", u"IPVA", Tipo::Ipva},
          {"tbPIX", u"PIX", Tipo::Pix}},
         {{"pnlCodigoPagamentoItau", "pnlCodigoPagamento"}}},
        {356,
         -1,
         "TabReal",
         u"Banco Real",
         "Real",
         "dbFormaLancamentoReal",
         false,
         {{"01", u"Crédito em Conta Corrente"},
          {"02", u"Cheque Pagamento / Administrativo"},
          {"03", u"DOC / TED"},
          {"10", u"Recibo (OP à Disposição)"},
          {"11", u"Pagamento de Contas e Tributos com Código de Barras"},
          {"16", u"Tributo - DARF Normal"},
          {"17", u"Tributo - GPS (Guia da Previdência Social)"},
          {"18", u"Tributo - DARF Simples"},
          {"20", u"Pagamento com Autenticação"},
          {"22", u"Tributo - GARE SP ICMS"},
          {"23", u"Tributo - GARE SP DR"},
          {"24", u"Tributo - GARE SP ITCMD"},
          {"25", u"Tributo - IPVA SP"},
          {"26", u"Tributo - Licenciamento SP"},
          {"27", u"Tributo - DPVAT SP"},
          {"30", u"Liquidação de Títulos do Próprio Banco"},
          {"31", u"Pagamento de Títulos de Outros Bancos"},
          {"41", u"TED - Outra Titularidade"},
          {"43", u"TED - Mesma Titularidade"}},
         "pgReal",
         {{"TabCreditoCCReal", u"Crédito em Conta Corrente", Tipo::Credito},
          {"TabDupBancariaReal", u"Liquidação de Títulos", Tipo::Boleto},
          {"TabTributoReal", u"Tributos e Impostos", Tipo::Tributo},
          {"TabIpvaReal", u"IPVA", Tipo::Ipva}},
         {{"pnlDataExercicioReal", "pnlDataExercicio"},
          {"lblExercicioReal", "lblExercicio"},
          {"lblReferenciaTributoReal", "lblReferenciaTributo"},
          {"dbeReferenciaTributoReal", "dbeReferenciaTributo"},
          {"rgTipoPessoaFavorecidoReal", "rgTipoPessoaReal"}}},
        {399,
         -1,
         "TabHSBC",
         u"HSBC",
         "HSBC",
         "DBComboBox2",
         false,
         // The blank last item changes nothing.
         {{"01", u"Crédito Conta Corrente"},
          {"02", u"Crédito Administrativo"},
          {"03", u"DOC - Documento de Crédito"},
          {"05", u"Crédito em Conta Poupança"},
          {"07", u"Emissão de Cheque Salário"},
          {"34", u"Arrecadação de Tributos Federais"},
          {"30", u"Liquidação de Títulos em Carteira de Cobrança no HSBC"},
          {"31", u"Liquidação de Títulos em Carteira em outros Bancos"},
          {"", u" "}},
         "PageControl3",
         {{"TabSheet1", u"Crédito em Conta Corrente", Tipo::Credito},
          {"TabSheet2", u"Liquidação de Títulos", Tipo::Boleto}},
         {{"dbeCodBancoFornHSBC", "DBEdit6"},
          {"psqBancoHSBC1", "SpeedButton8"},
          {"dbAgFornHSBC", "DBEdit7"},
          {"dbDigAgFornHSBC", "DBEdit9"},
          {"dbCcFornHSBC", "DBEdit8"},
          {"dbDigCcFornHSBC", "DBEdit10"},
          {"rgTipoServicoHSBC", "RevizuDBRadioGroup12"},
          {"dbeValorHSBC", "DBEdit3"},
          {"dbtCodBancoFornHSBC", "DBEdit13"},
          {"psqBancoHSBC", "SpeedButton10"},
          {"lblBancoFornHSBC", "Label21"},
          {"lblCodBarHSBC", "Label20"},
          {"dbeCnpjCpfFavorecidoHSBC", "DBEdit5"}}},
        {409,
         -1,
         "TabUnibanco",
         u"Unibanco",
         "Unb",
         "dbFormaLancamentoUnb",
         false,
         {{"01", u"Crédito em Conta Corrente de Outros Bancos (DOC / TED)"},
          {"02", u"Crédito em Conta Corrente do Unibanco"},
          {"03", u"OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial"},
          {"04", u"Ordem Pagamento/Cheque Administrativo"},
          {"30", u"Liquidação de Títulos do Próprio Banco"},
          {"31", u"Pagamento de Títulos de Outros Bancos"},
          {"05", u"Tributo - DARF Simples"},
          {"06", u"Tributo - DARF Normal"},
          {"07", u"Tributo - GPS (Guia da Previdência Social)"}},
         "pgUnibanco",
         {{"TabCreditoCCUnb", u"Crédito em Conta Corrente", Tipo::Credito},
          {"TabDupBancariaUnb", u"Liquidação de Títulos", Tipo::Boleto},
          {"TabTributoUnb", u"Tributos e Impostos", Tipo::Tributo}},
         {{"dbeReceitaTributoUnb", "dbeCodReceitaUnb"}, {"dbeTipoDocumentoTribUnb", "dbeTipoDocUnb"}}},
        {422,
         -1,
         "tabSafra",
         u"Safra",
         "Safra",
         "cmbSafraModalidade",
         true,
         {},
         "pgcSafraTipoDocumentos",
         {{"tabSafraContaCorrente", u"Conta Corrente", Tipo::Credito},
          {"tabSafraTitulo", u"Liquidação de Títulos", Tipo::Boleto}},
         {{"pnlFavorecidoSafra", "PnlSafraFavorecido"},
          {"dbeCodBancoFornSafra", "edtSafraBancoFornecedor"},
          {"psqBancoSafra1", "btnSafraBancoFornecedor"},
          {"dbtCodBancoFornSafra", "edtSafraBancoFornecedorTT"},
          {"psqBancoSafra", "btnSafraBancoTT"},
          {"lblBancoFornSafra", "LblBancoFornSafra"},
          {"dbtTipoCodBarSafra", "edtSafraTipoCodBarraTT"},
          {"psqTipoCodBarSafra", "btnSafraTipoCodigoBarra"},
          {"edtCodBarSafra", "edtSafraCodBarraTT"},
          {"rgTipoLayoutSafra", "rgpSafraTipoLayout"},
          {"rgCamaraCompensacaoSafra", "rgpSafraCamaraCompensacao"}}},
        {637,
         -1,
         "tabSofisa",
         u"Sofisa",
         "Sofisa",
         "cmbSofisaModalidade",
         true,
         {},
         "pgcSofisaTipoDocumentos",
         {{"tabSofisaContaCorrente", u"Conta Corrente", Tipo::Credito},
          {"tabSofisaTT", u"Liquidação de Títulos", Tipo::Boleto},
          {"tabSofisaContasTributosComCodigoBarras", u"Contas e Tributos com Código de Barras", Tipo::ContasTributos},
          {"tabSofisaTributo", u"Tributos", Tipo::Tributo},
          {"tabSofisaPIX", u"PIX", Tipo::Pix}},
         {{"pnlFavorecidoSofisa", "pnlSofisaFavorecido"},
          {"dbeCodBancoFornSofisa", "edtSofisaBancoFornecedor"},
          {"psqBancoSofisa1", "btnSofisaBancoFornecedor"},
          {"dbtCodBancoFornSofisa", "edtSofisaBancoFornecedorTT"},
          {"psqBancoSofisa", "btnSofisaBancoTT"},
          {"lblBancoFornSofisa", "LblBancoFornSofisa"},
          {"dbtTipoCodBarSofisa", "edtSofisaTipoCodBarraTT"},
          {"psqTipoCodBarSofisa", "btnSofisaTipoCodigoBarra"},
          {"edtCodBarSofisa", "edtSofisaCodBarraTT"},
          {"rgTipoLayoutSofisa", "rgpSofisaTipoLayout"},
          {"rgTipoLayoutContasTributosSofisa", "RdGTipoLayoutTributosSofisa"},
          {"ckPagFGTSContasTributosSofisa", "cxDBCheckBox1"},
          {"rgCamaraCompensacaoSofisa", "rgpSofisaCamaraCompensacao"},
          {"DBM_pix_qrcodeSofisa", "edt_sofisa_pix_qrcode"},
          {"DBM_chave_pixSofisa", "edt_Sofisa_chave_pix"},
          {"cxDBRG_tipo_chave_pixSofisa", "ckb_Sofisa_tipo_chave_pix"}}},
        {745,
         -1,
         "TabCitibank",
         u"CitiBank",
         "Ctb",
         "dbFormaLancamentoCtb",
         false,
         {{"071", u"DOC COMPE"},
          {"072", u"Transf. de fundos de uma conta Citibank para outra conta Citibank"},
          {"073", u"Cheque administrativo"},
          {"081", u"Pagamento de título bancário (Ficha de Compensação)"},
          {"083", u"TED (novo)"}},
         "pgCitibank",
         {{"TabCreditoCCCtb", u"Crédito em Conta Corrente", Tipo::Credito},
          {"TabDupBancariaCtb", u"Liquidação de Títulos", Tipo::Boleto}},
         {{"dbeFilialCtb", "dbeFilialCitiBank"},
          {"psqFilialCtb", "psqFilialCitiBank"},
          {"lblFilialCtb", "lblFilialCitiBank"}}},
        {756,
         -1,
         "TbSSicoob",
         u"SICOOB",
         "Sicoob",
         "DBLkC_ModalidadeSicoob",
         true,
         {},
         "PgCSicoob",
         {{"TbSCreditoCCSicoob", u"Crédito em Conta Corrente", Tipo::Credito},
          {"TbSDupBancariaSicoob", u"Liquidação de Títulos", Tipo::Boleto},
          {"TbSContasTributosComCodigoBarrasSicoob", u"Contas e Tributos com Código de Barras", Tipo::ContasTributos},
          {"TbSTributoSicoob", u"Tributos", Tipo::Tributo}},
         {{"pnlFavorecidoSicoob", "PnlFavorecidoSicoob"},
          {"pnlDadosFavorecidoSicoob", "PnlFavorecidoCPF_CNPJSicoob"},
          {"dbeCodBancoFornSicoob", "DBEdit156"},
          {"psqBancoSicoob1", "SpeedButton29"},
          {"dbtCodBancoFornSicoob", "DBEdtCodBancoFornSicoob"},
          {"psqBancoSicoob", "SpBBancoFornSicoob"},
          {"lblBancoFornSicoob", "LblBancoFornSicoob"},
          {"dbtTipoCodBarSicoob", "DBEdTipoCodBarSicoob"},
          {"psqTipoCodBarSicoob", "SpBTipoCodigoBarraSicoob"},
          {"edtCodBarSicoob", "EdtCodBarraSicoob"},
          {"rgTipoLayoutSicoob", "RdGTipoLayoutSicoob"},
          {"rgTipoLayoutContasTributosSicoob", "RdGTipoLayoutTributosSicoob"},
          {"ckPagFGTSContasTributosSicoob", "CkBPgtoFGTSSicoob"},
          {"rgCamaraCompensacaoSicoob", "cxDBRadioGroup28"}}},
    };
    return bancos;
}

// Takes the complete pattern name, suffix included, and returns the tab's own name when the row
// lists an exception. For the Bradesco row with suffix "Pagfor", "dbeCodBancoFornPagfor" gives
// "DBEdit19", while "dbAgFornPagfor" has no entry and comes back unchanged.
QString Nome(const Banco &b, const QString &padrao)
{
    // One pass only: the result is not looked up again. Bradesco CNAB 240 depends on this, since
    // "psqBancoBradesco1" becomes "psqBancoBradesco" and "psqBancoBradesco" is itself an entry
    // that becomes "psqBancoBradescoTT". Repeating the lookup would give the buttons of the credit
    // and slip sub-tabs the same name.
    for (const auto &[de, para] : b.nomes)
        if (padrao == QLatin1String(de))
            return QString::fromLatin1(para);
    return padrao;
}

} // namespace modalidade_bancos

using namespace modalidade_bancos;

// Translates the item now selected in a form-of-posting combo to its code, leaving the table
// search and the range check to CodigoDaForma. An unknown control and a combo with nothing
// selected (index -1) both give an empty string, and so do the lookup combos, whose banks have no
// fixed forms.
QString TF_Titulo_Pagar_Detalhe_Modalidade::CodigoDaFormaEscolhida(const QString &combo) const
{
    auto *c = qobject_cast<QComboBox *>(Controle(combo));
    return c ? CodigoDaForma(combo, c->currentIndex()) : QString();
}

namespace {

// A caption and a data edit bound to a column of the line.
Row campoLinha(DataSource *ds, const QString &nome, const char *rotulo, const char *coluna, int largura = 110)
{
    // The result is a bare row without a widget of its own, so it cannot be hidden as a unit.
    // Where a rule must show or hide the caption and the field together, the callers wrap it in
    // painel.
    return Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", rotulo, 150),
               make<DBEdit>(nome, construcao_detalhe::Liga(ds, coluna), fixedWidth(largura)), stretch()};
}

// A panel of the tab with the given object name holding one row of fields.
Item painel(const QString &nome, const Layout &conteudo)
{
    // The name goes to the widget around the row, so one entry in a rule's mostra or esconde list
    // acts on the caption, the edit and its buttons at once.
    return panel(make<QWidget>(nome), conteudo);
}

// A data radio group of fixed choices: (stored value, caption) pairs.
using Escolhas = std::vector<std::pair<const char *, const char16_t *>>;
// The position of a pair in escolhas matters beyond the screen: the rules address single choices
// as "name:position" and EscolhasPorCodigo by item number, both counted from zero.
Item grupo(const QString &nome, const char *titulo, DataSource *ds, const char *coluna, const Escolhas &escolhas,
           int colunas)
{
    // The choices are captured by copy because most callers pass a braced list that lives only for
    // the call. The copy keeps the setup function valid whenever the layout builder runs it.
    return make<DBRadioGroup>(nome, title(QString::fromUtf8(titulo)), construcao_detalhe::Liga(ds, coluna),
                              [escolhas, colunas](DBRadioGroup *g) {
                                  // Values and captions are filled in the same loop so that entry
                                  // i of one list belongs to entry i of the other; the group
                                  // stores the value and shows the caption.
                                  QStringList itens, valores;
                                  for (const auto &[valor, texto] : escolhas) {
                                      valores << QString::fromLatin1(valor);
                                      itens << QString::fromUtf16(texto);
                                  }
                                  g->setItems(itens);
                                  g->setValues(valores);
                                  g->setColumns(colunas);
                              });
}

// The service types of a bank's credit sub-tab (FINALIDADE_DOC).
struct TipoServico {
    // Reordering these items also changes which choices the rules switch on and off. In Itaú's
    // list, for example, position 3 is "22" Tributos, and EscolhasPorCodigo enables item 3 of
    // "rgTipoServicoItau" for the tax codes.
    Escolhas itens;
    int colunas;
};
// Picks the list by bank code and, for 237, by layout as well. A bank without a list of its own
// gets comum. The returned reference points to a function static, so ConstroiBancos may read it at
// any later moment.
const TipoServico &TipoServicoDoBanco(const Banco &b)
{
    static const TipoServico comum{{{"20", u"Pagamento Fornecedor"}, {"30", u"Pagamento Salário"}, {"98", u"Diversos"}},
                                   3};
    // Itaú's service types of the payment remittance.
    static const TipoServico itau{{{"10", u"Dividendos"},
                                   {"15", u"Debêntures"},
                                   {"20", u"Fornecedores"},
                                   {"22", u"Tributos"},
                                   {"30", u"Salários"},
                                   {"40", u"Fundos de Investimento"},
                                   {"50", u"Sinistros de Seguros"},
                                   {"60", u"Despesas Viajante em Trânsito"},
                                   {"80", u"Representantes Autorizados"}},
                                  5};
    // Nine items, matching positions 0 to 8 that EscolhasPorCodigo uses for
    // "rgTipoServicoBradesco". Position and stored value differ by one: item 2 stores "03".
    static const TipoServico bradesco{{{"01", u"01"},
                                       {"02", u"02"},
                                       {"03", u"03"},
                                       {"04", u"04"},
                                       {"05", u"05"},
                                       {"06", u"06"},
                                       {"07", u"07"},
                                       {"08", u"08"},
                                       {"09", u"09"}},
                                      9};
    // The values are not consecutive, so the rules use positions: "rgTipoServicoUnb:4" is the
    // choice that stores "7" and "rgTipoServicoUnb:5" the one that stores "8". Positions 0 to 3
    // store "1" to "4".
    static const TipoServico unibanco{{{"1", u"1"},
                                       {"2", u"2"},
                                       {"3", u"3"},
                                       {"4", u"4"},
                                       {"7", u"7 - Ordem de Pagamento"},
                                       {"8", u"8 - Cheque Administrativo"}},
                                      6};
    if (b.codigo == 341)
        return itau;
    // The layout test is needed because the other 237 tab, with leiaute 0, also has a credit
    // sub-tab; that one falls through to the common three service types.
    if (b.codigo == 237 && b.leiaute == 1)
        return bradesco;
    if (b.codigo == 409)
        return unibanco;
    return comum;
}

// The clearing chamber (CODIGO_COMPENSACAO) of a credit sub-tab: a choice of the bank's chambers,
// or the code typed where the bank lists none.
Layout camara(const Banco &b, DataSource *ds, const QString &grupoNome, const QString &edicao)
{
    // The static tables let e point at one of them without copying. The same column receives
    // different codes depending on the bank: DOC is stored as "700", "01" or "5", so a value is
    // meaningful only together with the paying bank.
    static const Escolhas docTed{{"700", u"DOC"}, {"018", u"TED"}};
    static const Escolhas banrisul{{"700", u"DOC"}, {"018", u"TED"}, {"009", u"PIX"}};
    static const Escolhas safra{{"01", u"DOC"}, {"02", u"TED"}, {"03", u"CC"}};
    // Position 2, TED Especial, is switched by the Unibanco rules as "rgCamaraCompensacaoUnb:2",
    // so it has to remain the third entry.
    static const Escolhas unibanco{{"5", u"DOC"}, {"7", u"TED"}, {"8", u"TED Especial"}};
    // A null pointer marks a bank with no list. Adding a bank to this chain also changes which
    // control exists on its tab, because only one of the two names passed in is ever used.
    const Escolhas *e = b.codigo == 41                         ? &banrisul
                        : b.codigo == 422                      ? &safra
                        : b.codigo == 409                      ? &unibanco
                        : (b.codigo == 637 || b.codigo == 756) ? &docTed
                                                               : nullptr;
    // Without a list the chamber code is typed into an edit named edicao, and no group called
    // grupoNome exists. With a list it is the reverse.
    if (!e)
        return campoLinha(ds, edicao, "Câmara Compensação", "CODIGO_COMPENSACAO", 50);
    // The column count equals the number of choices, so the group stays on one line whatever the
    // bank: two columns for Sofisa and Sicoob, three for Banrisul, Safra and Unibanco.
    return Row{noMargins(), grupo(grupoNome, "Câmara de Compensação", ds, "CODIGO_COMPENSACAO", *e, int(e->size())),
               stretch()};
}

// A lookup combo of a column of the line over one of the bank's lists (key and shown text).
Item lista(DataSource *ds, const QString &nome, const char *coluna, DataSource *fonte, const char *texto)
{
    // The same column name serves twice, as the line's bound column and as the key field of the
    // list. The dataset behind fonte therefore has to expose its key under the name the line uses,
    // such as FINALIDADE_DOC.
    return make<DBLookupComboBox>(
        nome,
        [=](DBLookupComboBox *c) {
            c->bind(ds, QString::fromLatin1(coluna));
            c->setListSource(fonte);
            c->setKeyField(QString::fromLatin1(coluna));
            c->setListField(QString::fromLatin1(texto));
        },
        fixedWidth(190));
}

// Whether the bank's forms of posting and lists come from the database views.
bool porVisao(const Banco &b)
{
    // These banks take another path throughout: a lookup combo instead of fixed forms, purposes
    // chosen from lists on the credit sub-tab (except Safra), their own social security panel
    // where there is a tax sub-tab, and their own arrangement routines instead of the rule tables.
    return b.codigo == 41 || b.codigo == 422 || b.codigo == 637 || b.codigo == 756;
}

} // namespace

// The stretch of a sub-tab's column moved below the rows appended to it (also the view-driven
// tabs' own rows).
void EsticaAoFim(QWidget *pagina)
{
    // A page without a layout has nothing to move and is left as it is. The layout asked for is
    // the page's outer column; the rows inside it are nested items.
    QLayout *l = pagina->layout();
    if (!l)
        return;
    // spacerItem() is null for nested layouts and widgets, so the stretches inside single rows are
    // passed over and only a stretch lying directly in the column is found.
    for (int i = 0; i < l->count(); ++i)
        if (QSpacerItem *e = l->itemAt(i)->spacerItem()) {
            // takeAt hands the item to the caller and addItem gives it back to the layout, so
            // nothing is freed or leaked. The loop ends here at once, since the positions after i
            // have shifted; only the first stretch is moved.
            l->takeAt(i);
            l->addItem(e);
            return;
        }
}

// Builds one tab per row of the bank table: the favoured-party panels, the form of posting with
// the value, and a page per sub-tab. Every bank's controls exist side by side afterwards, which is
// why names have to differ between tabs. Arranging them for the chosen bank and form is left to
// AjustaPaineisModalidade.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConstroiBancos()
{
    // Nearly all fields bind to the line. Santander's observation and one of the two DOC purposes
    // bind to m_titulo instead, because they are columns of the title.
    DataSource *ds = m_linha;
    for (const Banco &b : Bancos()) {
        auto *aba = new QWidget(PageControl1);
        // The object name is what tells the two Bradesco tabs apart, since both carry the caption
        // "Bradesco". Steps that test a whole tab, such as visivel with "TabBradescoCNAB240",
        // depend on it.
        aba->setObjectName(QString::fromLatin1(b.aba));
        PageControl1->addTab(aba, QString::fromUtf16(b.titulo));
        const QString s = QString::fromLatin1(b.sufixo);
        // Joins pattern and suffix and then applies the row's exceptions, so the layout code below
        // can be written once for all banks. On the Citibank tab, n("dbeFilial") first forms
        // "dbeFilialCtb" and then yields "dbeFilialCitiBank". It holds references to b and s and
        // must not outlive this turn of the loop.
        auto n = [&b, &s](const char *padrao) { return Nome(b, QString::fromLatin1(padrao) + s); };
        // The form of posting.
        QWidget *forma = nullptr;
        // With a lookup the line's MODALIDADE_PAGAMENTO receives the code directly from the list.
        // The fixed combo in the other branch writes only the description, so there the code has
        // to be found from the position.
        if (b.lookup) {
            DBLookupComboBox *c = nullptr;
            forma = c = new DBLookupComboBox(aba, QString::fromLatin1(b.combo));
            c->bind(ds, QStringLiteral("MODALIDADE_PAGAMENTO"));
            c->setListSource(DS_ModalidadePagFor);
            c->setKeyField(QStringLiteral("MODALIDADE_PAGAMENTO"));
            c->setListField(QStringLiteral("DESCRICAO_MODALIDADE"));
        } else {
            auto *c = new DBComboBox(aba, QString::fromLatin1(b.combo));
            QStringList textos, codigos;
            for (const Forma &f : b.formas) {
                textos << QString::fromUtf16(f.texto);
                // The stored value is the caption, not the code, because the combo is bound to
                // DESCRICAO_MODALIDADE. Captions are therefore data: the tabs at the end of many
                // Bradesco texts are part of what is written, and rewording an item changes the
                // description saved with the line.
                codigos << QString::fromUtf16(f.texto);
            }
            c->setItems(textos);
            c->setValues(codigos);
            c->bind(ds, QStringLiteral("DESCRICAO_MODALIDADE"));
            forma = c;
            // Kept in members besides being named. AplicaFormaLancamentoBB reads dbFormaLancamento
            // straight from its member, so this routine has to run before it.
            if (QLatin1String(b.combo) == QLatin1String("DBComboBox1"))
                DBComboBox1 = c;
            if (QLatin1String(b.combo) == QLatin1String("dbFormaLancamento"))
                dbFormaLancamento = c;
        }
        forma->setMinimumWidth(420);
        // The name comes from the row's paginas and is used again at the end of
        // AjustaPaineisModalidade to replace a hidden active page.
        auto *paginas = new QTabWidget(aba);
        paginas->setObjectName(QString::fromLatin1(b.paginas));
        DBEdit *valor = nullptr;
        // The favoured party's name and its personal data sit in two separate panels because the
        // rules treat them separately. For Banco do Brasil's form "11", for example, the name is
        // shown while the person type and CNPJ/CPF are hidden.
        Column{margins(6, 6, 6, 6),
               spacing(4),
               painel(n("pnlFavorecido"),
                      Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Favorecido", 150),
                          grow(make<DBEdit>(n("dbeFavorecido"),
                                            construcao_detalhe::Liga(ds, "RAZAO_SOCIAL_FAVORECIDO")))}),
               painel(n("pnlDadosFavorecido"),
                      Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Tipo Pessoa", 150),
                          make<DBRadioGroup>(
                              n("rgTipoPessoaFavorecido"), construcao_detalhe::Liga(ds, "TIPO_PESSOA_FAVORECIDO"),
                              [](DBRadioGroup *g) {
                                  g->setItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
                                  g->setValues({QStringLiteral("F"), QStringLiteral("J")});
                                  g->setColumns(2);
                              },
                              fixedWidth(200)),
                          construcao_detalhe::Rotulo("", "CNPJ/CPF"),
                          make<DBEdit>(n("dbeCnpjCpfFavorecido"), construcao_detalhe::Liga(ds, "CNPJ_CPF_FAVORECIDO"),
                                       fixedWidth(150)),
                          stretch()}),
               Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Forma de Lançamento", 150), forma,
                   construcao_detalhe::Rotulo("", "Valor"),
                   make(valor, n("dbeValor"), construcao_detalhe::Liga(ds, "VALOR"), fixedWidth(110)), stretch()},
               grow(paginas)}
            .attachTo(aba);
        // The value edit of this tab answers to a fixed name and a member instead of the pattern
        // name. It is renamed only after the layout has been attached, when valor points to the
        // edit, and from then on it cannot be found as "dbeValorPagfor".
        if (b.codigo == 237 && b.leiaute == 0)
            DBEdit1 = valor, valor->setObjectName(QStringLiteral("DBEdit1"));
        // The page and its name are created before the fields, since the fixes after the layout
        // search below p only. Equal names on another page of the same tab are thus not touched.
        for (const SubAba &sa : b.subabas) {
            auto *p = new QWidget(paginas);
            p->setObjectName(QString::fromLatin1(sa.nome));
            paginas->addTab(p, QString::fromUtf16(sa.titulo));
            switch (sa.tipo) {
            case Tipo::Credito:
            case Tipo::Doc:
                // The credit body is shared with Bradesco's DOC sub-tab. The search button gets a
                // trailing "1" in its pattern ("psqBancoBB1") because the slip sub-tab uses
                // "psqBanco" with the bare suffix; both exist on one tab and would clash
                // otherwise. Optional panels are all created here and taken out further down.
                Column{
                    margins(6, 6, 6, 6),
                    spacing(3),
                    Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Banco do Fornecedor", 150),
                        make<DBEdit>(b.codigo == 1 ? QStringLiteral("dbeCodBancoForn") : n("dbeCodBancoForn"),
                                     construcao_detalhe::Liga(ds, "CODIGO_BANCO_FORNECEDOR"), fixedWidth(60)),
                        make<SpeedButton>(Nome(b, QStringLiteral("psqBanco") + s + QStringLiteral("1")),
                                          glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24)),
                        grow(make<DBText>(n("dbtBancoCredito"), construcao_detalhe::Liga(ds, "BANCO_CREDITO")))},
                    Row{noMargins(), spacing(4),
                        make<QLabel>(n("lblAgForn"), text(QStringLiteral("Agência")), fixedWidth(150)),
                        make<DBEdit>(n("dbAgForn"), construcao_detalhe::Liga(ds, "CODIGO_AGENCIA_FORNECEDOR"),
                                     fixedWidth(80)),
                        make<QLabel>(n("lblDigAgForn"), text(QStringLiteral("DV"))),
                        make<DBEdit>(n("dbDigAgForn"), construcao_detalhe::Liga(ds, "DIGITO_AGENCIA_FORNECEDOR"),
                                     fixedWidth(30)),
                        make<QLabel>(n("lblContaForn"), text(QStringLiteral("Conta Corrente"))),
                        make<DBEdit>(n("dbCcForn"), construcao_detalhe::Liga(ds, "CONTA_CORRENTE_FORNECEDOR"),
                                     fixedWidth(110)),
                        make<QLabel>(n("lblDigContaForn"), text(QStringLiteral("DV"))),
                        make<DBEdit>(n("dbDigCcForn"), construcao_detalhe::Liga(ds, "DIGITO_CONTA_FORNECEDOR"),
                                     fixedWidth(30)),
                        stretch()},
                    painel(n("pnlTipoServPag"),
                           Row{noMargins(),
                               make<DBRadioGroup>(n("rgTipoServico"), title(QStringLiteral("Tipo de Serviço")),
                                                  construcao_detalhe::Liga(ds, "FINALIDADE_DOC"),
                                                  [&b](DBRadioGroup *g) {
                                                      // b refers to a row of the static table, so the
                                                      // reference is still good when the builder calls
                                                      // this function.
                                                      const TipoServico &t = TipoServicoDoBanco(b);
                                                      QStringList itens, valores;
                                                      for (const auto &[valor, texto] : t.itens) {
                                                          valores << QString::fromLatin1(valor);
                                                          itens << QString::fromUtf16(texto);
                                                      }
                                                      g->setItems(itens);
                                                      g->setValues(valores);
                                                      g->setColumns(t.colunas);
                                                  }),
                               stretch()}),
                    painel(n("pnlTipoConta"), campoLinha(ds, n("dbeTipoConta"), "Tipo de Conta", "TIPO_CONTA", 40)),
                    painel(n("pnlCamaraCompensacao"),
                           camara(b, ds, n("rgCamaraCompensacao"), n("dbeCamaraCompensacao"))),
                    painel(
                        n("pnlFilialCC"),
                        Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Código Filial", 150),
                            make<DBEdit>(n("dbeFilial"), construcao_detalhe::Liga(ds, "CODIGO_FILIAL"), fixedWidth(50)),
                            make<SpeedButton>(n("psqFilial"), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24)),
                            grow(make<QLabel>(n("lblFilial")))}),
                    stretch()}
                    .attachTo(p);
                // Two columns of the title itself: Santander's observation for the electronic payment
                // and the DOC purpose of Bradesco.
                if (b.codigo == 33 && sa.tipo == Tipo::Credito)
                    Column{noMargins(),
                           painel(QStringLiteral("pnlObservacao"),
                                  Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Observação", 150),
                                      grow(make<DBMemo>(QStringLiteral("dbmObservacaoPagfor"),
                                                        construcao_detalhe::Liga(m_titulo, "OBSERVACAO_PAGFOR"),
                                                        fixedHeight(48)))})}
                        .appendTo(p);
                // Only the 237 row with leiaute 0 has a sub-tab of this type, which is why the
                // controls can carry fixed names. A second bank with Tipo::Doc would create each
                // of them twice.
                if (sa.tipo == Tipo::Doc)
                    // Bradesco's DOC/TED: the holder, the line's purpose (another holder) or the
                    // title's (the same holder), the account type and the balance-check time.
                    Column{noMargins(),
                           spacing(3),
                           Row{noMargins(), spacing(4),
                               grupo(QStringLiteral("RevizuRadioGroup2"), "Tipo DOC/TED", ds, "CAMPO_LIVRE",
                                     {{"C", u"C (Outra Titularidade)"}, {"D", u"D (Mesma Titularidade)"}}, 2),
                               grupo(QStringLiteral("RevizuDBRadioGroup1"), "Tipo Conta", ds, "TIPO_CONTA",
                                     {{"01", u"01"},
                                      {"02", u"02"},
                                      {"03", u"03"},
                                      {"11", u"11"},
                                      {"12", u"12"},
                                      {"13", u"13"}},
                                     6),
                               stretch()},
                           grupo(QStringLiteral("RevizuRadioGroup3"), "Finalidade", ds, "FINALIDADE_DOC",
                                 {{"1", u"01 - Crédito em Conta Corrente"},
                                  {"2", u"02 - Pagamento de Aluguel/Condomínio"},
                                  {"3", u"03 - Pagamento de Duplicatas/Títulos"},
                                  {"4", u"04 - Pagamento de Dividendos"},
                                  {"5", u"05 - Pagamento de Mensalidades Escolares"},
                                  {"6", u"06 - Pagamento de Salários"},
                                  {"7", u"07 - Pagamento a Fornecedores/Honorários"},
                                  {"8", u"08 - Operações de Câmbio/Fundos/Bolsa de Valores"},
                                  {"9", u"09 - Repasse de Arrecadação/Pagamento de Tributos"},
                                  {"10", u"10 - Transferência Internacional em Reais"},
                                  {"11", u"11 - DOC para Poupança"},
                                  {"12", u"12 - DOC para Depósito Judicial"},
                                  {"13", u"13 - Pensão Alimentícia"}},
                                 3),
                           grupo(QStringLiteral("RevizuRadioGroup4"), "Finalidade", m_titulo, "FINALIDADE_DOC",
                                 {{"1", u"Crédito em Conta Corrente"}, {"12", u"DOC para Depósito Judicial"}}, 2),
                           Row{noMargins(), spacing(4),
                               make<QLabel>(QStringLiteral("Label2"), text(QStringLiteral("Hora Consulta Saldo")),
                                            fixedWidth(150)),
                               make<DBEdit>(QStringLiteral("RevizuDBDateTimeEdit4"),
                                            construcao_detalhe::Liga(ds, "HORA_CONSULTA_SALDO"), fixedWidth(80)),
                               stretch()}}
                        .appendTo(p);
                // The DOC sub-tab already has its own balance-check time, so this one belongs to
                // the credit page only. TIPO_DOCUMENTO is the column for which the rule of form
                // "01" gives new lines the default "05", the choice shown here as Outros.
                if (b.codigo == 237 && b.leiaute == 0 && sa.tipo == Tipo::Credito)
                    Column{noMargins(), spacing(3),
                           Row{noMargins(), spacing(4),
                               make<QLabel>(QStringLiteral("Label45"), text(QStringLiteral("Tipo de Documento")),
                                            fixedWidth(150)),
                               grupo(QStringLiteral("RevizuRadioGroup5"), "", ds, "TIPO_DOCUMENTO",
                                     {{"01", u"Nota Fiscal / Fatura"},
                                      {"02", u"Fatura"},
                                      {"03", u"Nota Fiscal"},
                                      {"04", u"Duplicata"},
                                      {"05", u"Outros"}},
                                     5),
                               stretch()},
                           Row{noMargins(), spacing(4),
                               make<QLabel>(QStringLiteral("Label3"), text(QStringLiteral("Hora Consulta Saldo")),
                                            fixedWidth(150)),
                               make<DBEdit>(QStringLiteral("RevizuDBDateTimeEdit1"),
                                            construcao_detalhe::Liga(ds, "HORA_CONSULTA_SALDO"), fixedWidth(80)),
                               stretch()}}
                        .appendTo(p);
                if (b.codigo == 399)
                    // HSBC's GPS payment code.
                    Column{noMargins(),
                           Row{noMargins(), spacing(4),
                               make<QLabel>(QStringLiteral("Label17"), text(QStringLiteral("Código Pagamento INSS")),
                                            fixedWidth(150)),
                               make<DBEdit>(QStringLiteral("DBEdit11"),
                                            construcao_detalhe::Liga(ds, "CODIGO_PARAMETRO_PAG_INSS"), fixedWidth(60)),
                               make<SpeedButton>(QStringLiteral("SpeedButton9"),
                                                 glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24)),
                               grow(make<DBText>(QStringLiteral("DBText4"),
                                                 construcao_detalhe::Liga(ds, "DESCRICAO_PARAMETRO_PAG_INSS")))}}
                        .appendTo(p);
                // Safra is view-driven too but gets no purpose lists. For the other three, these
                // lists take the place of the service-type group, which is removed below; both
                // write FINALIDADE_DOC, so leaving the group would put two controls for one column
                // on the page.
                if (porVisao(b) && b.codigo != 422)
                    // The purpose, service complement and TED purpose from the bank's lists.
                    Column{noMargins(),
                           Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Finalidade DOC", 150),
                               lista(ds, n("cmbFinalidadeDoc"), "FINALIDADE_DOC", DS_FinalidadeDocPagto,
                                     "DESCRICAO_FINALIDADE_DOC"),
                               construcao_detalhe::Rotulo("", "Compl. Serviço"),
                               lista(ds, n("cmbCompTipoServico"), "COMP_TIPO_SERVICO", DS_CompTipoServicoPagto,
                                     "DESCRICAO_COMP_TIPO_SERVICO"),
                               construcao_detalhe::Rotulo("", "Finalidade TED"),
                               lista(ds, n("cmbFinalidadeTed"), "FINALIDADE_TED", DS_FinalidadeTedPagto,
                                     "DESCRICAO_FINALIDADE_TED"),
                               stretch()}}
                        .appendTo(p);
                // TIPO_CONTA has a second control here, next to the plain edit of the shared body,
                // with PIX account kinds as choices. Everything sits in "pnlBanrisulPix", so it
                // can be shown or hidden as one panel.
                if (b.codigo == 41)
                    // Banrisul's PIX transfer, on its credit sub-tab.
                    Column{
                        noMargins(),
                        painel(
                            QStringLiteral("pnlBanrisulPix"),
                            Column{
                                noMargins(), spacing(3),
                                Row{noMargins(), spacing(4),
                                    grupo(QStringLiteral("ckb_Banrisul_tipo_chave_pix"), "Tipo PIX", ds, "TIPO_CHAVE",
                                          {{"01", u"Telefone"},
                                           {"02", u"E-mail"},
                                           {"03", u"CPF/CNPJ"},
                                           {"04", u"Chave Aleatória"},
                                           {"05", u"Dados Bancários"}},
                                          5),
                                    grupo(QStringLiteral("ckb_Banrisul_tipo_conta_pix"), "Tipo Conta", ds, "TIPO_CONTA",
                                          {{"01", u"Conta Corrente"},
                                           {"02", u"Conta Pagamento"},
                                           {"03", u"Conta Poupança"}},
                                          3),
                                    stretch()},
                                Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "CHAVE PIX", 150),
                                    grow(make<DBMemo>(QStringLiteral("edt_Banrisul_chave_pix"),
                                                      construcao_detalhe::Liga(ds, "CHAVE_PIX"), fixedHeight(40)))}})}
                        .appendTo(p);
                {
                    // Panels only some banks have: the branch at Citibank, the service type where
                    // the bank's lists do not give it.
                    auto tira = [&](const QString &nome) {
                        // Hiding alone would not be enough: a later call that shows the panel by
                        // name would bring it back. With the name cleared, such a lookup finds
                        // nothing and the panel stays hidden for good, though it remains in the
                        // layout with its bindings.
                        if (QWidget *w = p->findChild<QWidget *>(nome)) {
                            w->hide();
                            w->setObjectName(QString());
                        }
                    };
                    // The branch belongs to Citibank, whose rules then show "pnlFilialCCCtb" for
                    // form "073" and hide it for the others.
                    if (b.codigo != 745)
                        tira(n("pnlFilialCC"));
                    if (porVisao(b))
                        tira(n("pnlTipoServPag"));
                    // Two controls for TIPO_CONTA would otherwise stand on the HSBC page: the edit
                    // from the shared body and the group added here. The edit's panel is removed
                    // before the group is appended.
                    if (b.codigo == 399) {
                        // HSBC's account type is a choice of its own.
                        tira(n("pnlTipoConta"));
                        Column{noMargins(), Row{noMargins(),
                                                grupo(QStringLiteral("RevizuDBRadioGroup6"), "Tipo de Conta", ds,
                                                      "TIPO_CONTA", {{"1", u"Conta Corrente"}, {"2", u"Poupança"}}, 2),
                                                stretch()}}
                            .appendTo(p);
                        // Appended rows land below the stretch that closes the shared body and
                        // would be pushed to the bottom of the page. Moving the stretch to the end
                        // brings the payment code and this group up under the other fields.
                        EsticaAoFim(p);
                    }
                }
                break;
            // The control names are fixed instead of going through n(), because a single row of
            // the table has this type. The barcode pieces lie in "Panel14", which the rule for
            // form "30" shows or hides by the slip's bank.
            case Tipo::Dda:
                // The tracking of a registered slip: the slip's bank and the payee's account, the
                // tracking code and, for a slip of another bank, its barcode pieces.
                Column{margins(6, 6, 6, 6),
                       spacing(3),
                       Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Banco", 150),
                           make<DBEdit>(QStringLiteral("DBEdit115"),
                                        construcao_detalhe::Liga(ds, "CODIGO_BANCO_FORNECEDOR"), fixedWidth(60)),
                           make<SpeedButton>(QStringLiteral("SpeedButton4"), glyph(QStyle::SP_FileDialogContentsView),
                                             fixedWidth(24)),
                           grow(make<DBText>(QStringLiteral("lblBancoDDA"),
                                             construcao_detalhe::Liga(ds, "BANCO_CREDITO")))},
                       Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Agência", 150),
                           make<DBEdit>(QStringLiteral("dbAgFornDDA"),
                                        construcao_detalhe::Liga(ds, "CODIGO_AGENCIA_FORNECEDOR"), fixedWidth(80)),
                           make<DBEdit>(QStringLiteral("dbDigAgFornDDA"),
                                        construcao_detalhe::Liga(ds, "DIGITO_AGENCIA_FORNECEDOR"), fixedWidth(30)),
                           construcao_detalhe::Rotulo("", "Conta Corrente"),
                           make<DBEdit>(QStringLiteral("dbCcFornDDA"),
                                        construcao_detalhe::Liga(ds, "CONTA_CORRENTE_FORNECEDOR"), fixedWidth(110)),
                           make<DBEdit>(QStringLiteral("dbDigCcFornDDA"),
                                        construcao_detalhe::Liga(ds, "DIGITO_CONTA_FORNECEDOR"), fixedWidth(30)),
                           stretch()},
                       Row{noMargins(), spacing(4),
                           grupo(QStringLiteral("cxDBRadioGroup10"), "Tipo Conta", ds, "TIPO_CONTA",
                                 {{"1", u"Conta Corrente"}, {"2", u"Poupança"}}, 2),
                           grupo(QStringLiteral("cxDBRadioGroup18"), "Tipo de Documento", ds, "TIPO_DOCUMENTO",
                                 {{"01", u"Nota Fiscal / Fatura"},
                                  {"02", u"Fatura"},
                                  {"03", u"Nota Fiscal"},
                                  {"04", u"Duplicata"},
                                  {"05", u"Outros"}},
                                 5),
                           stretch()},
                       campoLinha(ds, QStringLiteral("dbeCodigoRastreamento"), "Código Rastreamento",
                                  "CODIGO_RASTREAMENTO", 260),
                       painel(QStringLiteral("Panel14"),
                              Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Moeda", 150),
                                  make<DBEdit>(QStringLiteral("dbeMoedaDDA"), construcao_detalhe::Liga(ds, "MOEDA"),
                                               fixedWidth(30), [](DBEdit *e) { e->setMaxLengthSetting(1); }),
                                  construcao_detalhe::Rotulo("", "Campo Livre"),
                                  make<DBEdit>(QStringLiteral("dbeCampoLivreDDA"),
                                               construcao_detalhe::Liga(ds, "CAMPO_LIVRE"), fixedWidth(220),
                                               [](DBEdit *e) { e->setMaxLengthSetting(25); }),
                                  construcao_detalhe::Rotulo("", "DV"),
                                  make<DBEdit>(QStringLiteral("dbeDigitoCodBarDDA"),
                                               construcao_detalhe::Liga(ds, "DIGITO_CODIGO_BARRA"), fixedWidth(30),
                                               [](DBEdit *e) { e->setMaxLengthSetting(1); }),
                                  construcao_detalhe::Rotulo("", "Reconh. Dívida"),
                                  make<DBEdit>(QStringLiteral("dbeReconhecimentoDivida"),
                                               construcao_detalhe::Liga(ds, "RECONHECIMENTO_DIVIDA"), fixedWidth(40),
                                               [](DBEdit *e) { e->setMaxLengthSetting(2); }),
                                  construcao_detalhe::Rotulo("", "Motivo Alegação"),
                                  make<DBEdit>(QStringLiteral("dbeMotivoAlegacao"),
                                               construcao_detalhe::Liga(ds, "CODIGO_MOTIVO_ALEGACAO"), fixedWidth(50),
                                               [](DBEdit *e) { e->setMaxLengthSetting(4); }),
                                  stretch()}),
                       stretch()}
                    .attachTo(p);
                break;
            case Tipo::Boleto:
            case Tipo::Terceiro:
                // The layout choice and the code edit receive no column here, unlike the bank, the
                // barcode type and the document value. The code's fields are listed in the grid,
                // which the rules refresh through MontaGradeCamposBoleto whenever they open this
                // page for a slip or a coded payment.
                Column{
                    margins(6, 6, 6, 6),
                    spacing(3),
                    Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Banco", 150),
                        make<DBEdit>(n("dbtCodBancoForn"), construcao_detalhe::Liga(ds, "CODIGO_BANCO_FORNECEDOR"),
                                     fixedWidth(60)),
                        make<SpeedButton>(n("psqBanco"), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24)),
                        make<SpeedButton>(n("cadBancoBoleto"), glyph(QStyle::SP_FileDialogNewFolder), fixedWidth(24),
                                          tooltip(QStringLiteral("Cadastrar Bancos"))),
                        grow(make<QLabel>(n("lblBancoForn"), bold(), textColor(QColor(0, 0, 128))))},
                    Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Tipo Código Barra", 150),
                        make<DBEdit>(n("dbtTipoCodBar"), construcao_detalhe::Liga(ds, "ID_TIPO_CODBAR"),
                                     fixedWidth(60)),
                        make<SpeedButton>(n("psqTipoCodBar"), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24)),
                        grow(make<QLabel>(n("lblTipoCodBar"), bold(), textColor(QColor(0, 0, 128))))},
                    Row{noMargins(), spacing(4),
                        make<DBRadioGroup>(
                            n("rgTipoLayout"), title(QStringLiteral(" Tipo Lay-Out ")),
                            [](DBRadioGroup *g) {
                                g->setItems({QStringLiteral("Código de Barra"), QStringLiteral("Linha Digitável")});
                                g->setColumns(2);
                            }),
                        Column{noMargins(), spacing(2),
                               Row{noMargins(), spacing(4),
                                   make<QLabel>(n("lblCodBar"), text(QStringLiteral("Código de Barra"))), stretch(),
                                   make<platform::serial::ComLed>(n("ledLeitor")),
                                   make<QLabel>(n("lblLeitor"), text(QStringLiteral("Leitor CodBar")))},
                               Row{noMargins(), spacing(4), grow(make<DBEdit>(n("edtCodBar"))),
                                   make<SpeedButton>(n("btnLimpaCodBar"), glyph(QStyle::SP_DialogResetButton),
                                                     fixedWidth(24), tooltip(QStringLiteral("Limpa o código")))}}},
                    make<DBGrid>(n("grdCamposBoleto"), fixedHeight(178)),
                    Row{noMargins(), spacing(4),
                        make<DBRadioGroup>(
                            n("rgTipoServicoDup"), title(QStringLiteral("Tipo de Serviço")),
                            construcao_detalhe::Liga(ds, "FINALIDADE_DOC"),
                            [](DBRadioGroup *g) {
                                g->setItems({QStringLiteral("Pagamento Fornecedor"), QStringLiteral("Diversos"),
                                             QStringLiteral("Tributos")});
                                // Same order as the captions above: 0 is "20", 1 is "98", 2 is
                                // "22". EscolhasPorCodigo relies on these positions; at Itaú, item
                                // 2 (Tributos) is enabled for forms "19" and "28" only.
                                g->setValues({QStringLiteral("20"), QStringLiteral("98"), QStringLiteral("22")});
                                g->setColumns(3);
                            }),
                        make<DBCheckBox>(n("ckPagFGTS"), text(QStringLiteral("Pagamento de FGTS")),
                                         [ds](DBCheckBox *c) {
                                             // The column holds 1 or 0, and fgts() compares it
                                             // with 1. The forms for payments with a barcode at
                                             // Banco do Brasil and Real use that answer to decide
                                             // whether the tax sub-tab opens.
                                             c->setValueChecked(QStringLiteral("1"));
                                             c->setValueUnchecked(QStringLiteral("0"));
                                             // The values are set even without a data source; only
                                             // the binding is left out, so the box can still be
                                             // built.
                                             if (ds)
                                                 c->bind(ds, QStringLiteral("PAGAMENTO_FGTS"));
                                         }),
                        stretch()},
                    painel(n("pnlPagador"), campoLinha(ds, n("dbePagador"), "Pagador", "RAZAO_SOCIAL_PAGADOR", 300)),
                    campoLinha(ds, n("dbeValorDocumento"), "Valor Documento", "VALOR_DOCUMENTO"),
                    stretch()}
                    .attachTo(p);
                break;
            case Tipo::Tributo:
                // Each tax field has a panel of its own, since the rules combine them freely by
                // form. The caption of the exercise is a named label because the rules rewrite it
                // to give the expected format, for instance DDMMAAAA for form "16" and MMAAAA for
                // "17". The panels a bank does not use are removed after the layout is attached.
                Column{
                    margins(6, 6, 6, 6),
                    spacing(2),
                    painel(n("pnlFGTS"),
                           Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Identificador FGTS", 150),
                               make<DBEdit>(n("dbeIdFgts"), construcao_detalhe::Liga(ds, "ID_FGTS"), fixedWidth(130)),
                               construcao_detalhe::Rotulo("", "Lacre"),
                               make<DBEdit>(n("dbeLacre"), construcao_detalhe::Liga(ds, "NUMERO_LACRE_CONECT_SOCIAL"),
                                            fixedWidth(110)),
                               make<DBEdit>(n("dbeDigLacre"),
                                            construcao_detalhe::Liga(ds, "DIGITO_LACRE_CONECT_SOCIAL"), fixedWidth(30)),
                               stretch()}),
                    Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Contribuinte", 150),
                        make<DBEdit>(n("dbeTipoContribuinte"), construcao_detalhe::Liga(ds, "TIPO_CONTRIBUINTE"),
                                     fixedWidth(30)),
                        make<DBEdit>(n("dbeIdContribuinte"), construcao_detalhe::Liga(ds, "ID_CONTRIBUINTE"),
                                     fixedWidth(150)),
                        grow(
                            make<DBEdit>(n("dbeNomeContribuinte"), construcao_detalhe::Liga(ds, "NOME_CONTRIBUINTE")))},
                    painel(
                        n("pnlDataExercicio"),
                        Row{noMargins(), spacing(4),
                            make<QLabel>(n("lblExercicio"), text(QStringLiteral("Exercício (MMAAAA)")),
                                         fixedWidth(230)),
                            make<DBEdit>(n("dbeExercicio"), construcao_detalhe::Liga(ds, "EXERCICIO"), fixedWidth(90)),
                            stretch()}),
                    painel(n("pnlReceitaTributo"),
                           campoLinha(ds, n("dbeReceitaTributo"), "Código Receita", "CODIGO_RECEITA_TRIBUTO", 80)),
                    painel(n("pnlParcelaTributo"),
                           campoLinha(ds, n("dbeParcelaTributo"), "Parcela/Notificação", "NUMERO_PARCELA_NOTIFICACAO")),
                    painel(n("pnlIeTributo"),
                           campoLinha(ds, n("dbeIeTributo"), "Inscrição Estadual", "INSCRICAO_ESTADUAL", 140)),
                    painel(n("pnlDividaAtivaTributo"),
                           campoLinha(ds, n("dbeDividaAtivaTributo"), "Dívida Ativa", "CODIGO_DIVIDA_ATIVA", 140)),
                    painel(n("pnlValorOutrasEntidades"),
                           campoLinha(ds, n("dbeValorOutrasEntidades"), "Outras Entidades", "VALOR_OUTRAS_ENTIDADES")),
                    painel(n("pnlHonorario"), campoLinha(ds, n("dbeHonorario"), "Honorários", "VALOR_HONORARIO")),
                    painel(n("pnlCodigoPagamento"),
                           Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Código Pagamento", 150),
                               make<DBEdit>(n("dbtCodigoPagamento"),
                                            construcao_detalhe::Liga(ds, "CODIGO_PARAMETRO_PAG_INSS"), fixedWidth(80)),
                               make<SpeedButton>(n("psqCodigoPagamento"), glyph(QStyle::SP_FileDialogContentsView),
                                                 fixedWidth(24)),
                               grow(make<DBText>(n("lblCodigoPagamento"),
                                                 construcao_detalhe::Liga(ds, "DESCRICAO_PARAMETRO_PAG_INSS")))}),
                    painel(n("pnlNumReferencia"),
                           Row{noMargins(), spacing(4),
                               make<QLabel>(n("lblReferenciaTributo"), text(QStringLiteral("Número Referência")),
                                            fixedWidth(130)),
                               make<DBEdit>(n("dbeReferenciaTributo"),
                                            construcao_detalhe::Liga(ds, "NUMERO_REFERENCIA_TRIBUTO"), fixedWidth(140)),
                               stretch()}),
                    painel(
                        n("pnlTipoDocumentoTrib"),
                        Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Tipo Documento", 150),
                            make<DBEdit>(n("dbeTipoDocumentoTrib"), construcao_detalhe::Liga(ds, "TIPO_DOCUMENTO"),
                                         fixedWidth(40)),
                            make<SpeedButton>(n("psqTipoDoc"), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                                              tooltip(QStringLiteral("Tipo de documento da GPS"))),
                            make<SpeedButton>(n("psqCodPagGPS"), glyph(QStyle::SP_FileDialogDetailedView),
                                              fixedWidth(24), tooltip(QStringLiteral("Códigos de pagamento da GPS"))),
                            stretch()}),
                    painel(n("pnlTipoServicoTributo"),
                           campoLinha(ds, n("dbeTipoServicoTributo"), "Tipo de Serviço", "FINALIDADE_DOC", 40)),
                    stretch()}
                    .attachTo(p);
                {
                    // The panels a bank's tax sub-tab has: the fee and the payment code only at Itaú and
                    // Bradesco CNAB 240, the reference number there and at Santander, Real and
                    // Unibanco, the document type only at Unibanco.
                    const bool honorarios = b.codigo == 341 || (b.codigo == 237 && b.leiaute == 1);
                    // Of the banks with a tax sub-tab, only Banco do Brasil ends up without the
                    // reference number: it is neither in the honorarios pair, nor one of the three
                    // codes listed, nor view-driven.
                    const bool referencia =
                        honorarios || b.codigo == 33 || b.codigo == 356 || b.codigo == 409 || porVisao(b);
                    // Takes the pattern and resolves it with n(), so an exception name is found as
                    // well. Itaú's payment code panel, for example, is called "pnlCodigoPagamento"
                    // without a suffix.
                    auto tira = [&](const char *padrao) {
                        if (QWidget *w = p->findChild<QWidget *>(n(padrao))) {
                            w->hide();
                            // Without a name the panel can no longer be reached by the rules, so
                            // one that mentions it by mistake of pattern cannot make it reappear.
                            w->setObjectName(QString());
                        }
                    };
                    // The payment code panel removed here binds CODIGO_PARAMETRO_PAG_INSS. The
                    // view-driven banks get another panel for that same column just below, so the
                    // removal also prevents a double field.
                    if (!honorarios) {
                        tira("pnlHonorario");
                        tira("pnlCodigoPagamento");
                    }
                    if (porVisao(b))
                        // The social security (GPS) payment code of the bank's own tax list.
                        Column{noMargins(),
                               painel(n("pnlCodigoPagamentoINSS"),
                                      Row{noMargins(), spacing(4),
                                          make<QLabel>(n("lblCodigoPagamentoINSS"),
                                                       text(QStringLiteral("Código Pagamento INSS")), fixedWidth(150)),
                                          make<DBEdit>(n("edtCodigoPagamentoINSS"),
                                                       construcao_detalhe::Liga(ds, "CODIGO_PARAMETRO_PAG_INSS"),
                                                       fixedWidth(60)),
                                          make<SpeedButton>(n("btnCodigoPagamentoINSS"),
                                                            glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24)),
                                          grow(make<DBText>(
                                              n("dbtCodigoPagamentoINSS"),
                                              construcao_detalhe::Liga(ds, "DESCRICAO_PARAMETRO_PAG_INSS")))})}
                            .appendTo(p);
                    // The social security panel was appended after the closing stretch; this puts
                    // the stretch last again.
                    if (porVisao(b))
                        EsticaAoFim(p);
                    // Works on the panel, so the caption, whose text differs by bank, goes
                    // together with its edit.
                    if (!referencia)
                        tira("pnlNumReferencia");
                    if (b.codigo != 409)
                        tira("pnlTipoDocumentoTrib");
                }
                break;
            case Tipo::Ipva:
                // Only the instalment has a panel, because Real hides it for form "27" while the
                // other vehicle fields stay. EXERCICIO is the same column as on the tax sub-tab,
                // but here it takes a year of four digits, so the two pages give one column
                // different meanings.
                Column{margins(6, 6, 6, 6),
                       spacing(3),
                       campoLinha(ds, n("dbeRenavam"), "Renavam", "RENAVAM"),
                       campoLinha(ds, n("dbeUf"), "UF", "UNIDADE_FEDERATIVA", 40),
                       campoLinha(ds, n("dbeMunicipio"), "Município", "CODIGO_MUNICIPIO", 80),
                       campoLinha(ds, n("dbePlaca"), "Placa", "PLACA", 90),
                       campoLinha(ds, n("dbeExercicioIpva"), "Ano Base (AAAA)", "EXERCICIO", 60),
                       painel(n("pnlParcelaIpva"),
                              campoLinha(ds, n("dbeParcelaIpva"), "Parcela", "NUMERO_PARCELA_NOTIFICACAO", 40)),
                       stretch()}
                    .attachTo(p);
                break;
            case Tipo::ContasTributos:
                // The barcode and the four blocks of the typed line are separate columns, and both
                // sets stay on the page; the rules choose the mode with AjustaModoCodBarraTributo.
                // VALOR also appears at the top of the tab, so the two edits show one and the same
                // column.
                Column{margins(6, 6, 6, 6),
                       spacing(3),
                       make<DBRadioGroup>(
                           n("rgTipoLayoutContasTributos"), title(QStringLiteral(" Tipo Lay-Out ")),
                           [](DBRadioGroup *g) {
                               g->setItems({QStringLiteral("Código de Barra"), QStringLiteral("Linha Digitável")});
                               g->setColumns(2);
                           }),
                       campoLinha(ds, n("dbeCodigoBarraBoleto"), "Código de Barras", "CODIGO_BARRA_BOLETO", 360),
                       Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Linha Digitável", 150),
                           make<DBEdit>(n("EdtLinDig1"), construcao_detalhe::Liga(ds, "LINHA_DIGITAVEL_BLOCO1"),
                                        fixedWidth(110)),
                           make<DBEdit>(n("EdtLinDig2"), construcao_detalhe::Liga(ds, "LINHA_DIGITAVEL_BLOCO2"),
                                        fixedWidth(110)),
                           make<DBEdit>(n("EdtLinDig3"), construcao_detalhe::Liga(ds, "LINHA_DIGITAVEL_BLOCO3"),
                                        fixedWidth(110)),
                           make<DBEdit>(n("EdtLinDig4"), construcao_detalhe::Liga(ds, "LINHA_DIGITAVEL_BLOCO4"),
                                        fixedWidth(110)),
                           stretch()},
                       campoLinha(ds, n("dbeVencimentoBoleto"), "Vencimento", "DATA_VENCIMENTO_BOLETO"),
                       campoLinha(ds, n("dbeValorTributo"), "Valor", "VALOR"),
                       campoLinha(ds, n("dbePagamentoBoleto"), "Data Pagamento", "DATA_PAGAMENTO_BOLETO"),
                       Row{noMargins(), spacing(6),
                           make<SpeedButton>(n("btnLimpaCodBarraTributo"), text(QStringLiteral("Limpa Código")),
                                             tooltip(QStringLiteral("Limpa o código de barras"))),
                           make<SpeedButton>(n("btnLimpaLinhaTributo"), text(QStringLiteral("Limpa Linha")),
                                             tooltip(QStringLiteral("Limpa a linha digitável"))),
                           stretch()},
                       stretch()}
                    .attachTo(p);
                // The flag goes below the shared body for the view-driven banks, whose tables give
                // it names of their own, such as "CkBPgtoFGTSSicoob". The move of the stretch
                // afterwards keeps it from sinking to the foot of the page.
                if (porVisao(b))
                    Column{noMargins(),
                           Row{noMargins(),
                               make<DBCheckBox>(n("ckPagFGTSContasTributos"), text(QStringLiteral("Pagamento de FGTS")),
                                                [ds](DBCheckBox *c) {
                                                    c->setValueChecked(QStringLiteral("1"));
                                                    c->setValueUnchecked(QStringLiteral("0"));
                                                    if (ds)
                                                        c->bind(ds, QStringLiteral("PAGAMENTO_FGTS"));
                                                }),
                               stretch()}}
                        .appendTo(p);
                if (porVisao(b))
                    EsticaAoFim(p);
                break;
            case Tipo::Pix:
                // Itaú's controls have names of their own, and Bradesco's are built with the
                // suffix and lose it at the end of this routine by cutting eight characters, the
                // length of "Bradesco". Its rules therefore say "DBM_chave_pix", and looking for
                // "DBM_chave_pixBradesco" after construction finds nothing.
                Column{margins(6, 6, 6, 6),
                       spacing(3),
                       make<DBRadioGroup>(
                           b.codigo == 341 ? QStringLiteral("cxTipoChave") : n("cxDBRG_tipo_chave_pix"),
                           title(QStringLiteral("Tipo de Chave")), construcao_detalhe::Liga(ds, "TIPO_CHAVE"),
                           [](DBRadioGroup *g) {
                               g->setItems({QStringLiteral("Telefone"), QStringLiteral("E-mail"),
                                            QStringLiteral("CPF/CNPJ"), QStringLiteral("Chave Aleatória")});
                               // Stored as two digits in TIPO_CHAVE, one value per caption in the
                               // same order, so an e-mail key is saved as "02".
                               g->setValues({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                             QStringLiteral("04")});
                               g->setColumns(4);
                           }),
                       Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "Chave PIX", 150),
                           grow(make<DBMemo>(b.codigo == 341 ? QStringLiteral("memoChave") : n("DBM_chave_pix"),
                                             construcao_detalhe::Liga(ds, "CHAVE_PIX"), fixedHeight(40)))},
                       Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("", "PIX QR-CODE", 150),
                           grow(make<DBMemo>(b.codigo == 341 ? QStringLiteral("memoQRCode") : n("DBM_pix_qrcode"),
                                             construcao_detalhe::Liga(ds, "PIX_QRCODE"), fixedHeight(60)))},
                       stretch()}
                    .attachTo(p);
                // The PIX list differs from Itaú's credit list by two further choices, "90" and
                // "98". Position 2, Fornecedores, is the one the PIX rules preselect, so entries
                // must not be inserted before it.
                if (b.codigo == 341) {
                    // Itaú's service type of a PIX payment (FINALIDADE_DOC).
                    static const Escolhas servicosPix{{"10", u"Dividendos"},
                                                      {"15", u"Debêntures "},
                                                      {"20", u"Fornecedores"},
                                                      {"22", u"Tributos"},
                                                      {"30", u"Salários"},
                                                      {"40", u"Fundos De Investimentos"},
                                                      {"50", u"Sinistros De Seguros"},
                                                      {"60", u"Despesas Viajante Em Trânsito"},
                                                      {"80", u"Representantes Autorizados"},
                                                      {"90", u"Benefícios"},
                                                      {"98", u"Diversos"}};
                    Column{noMargins(), grupo(QStringLiteral("cxDBRG_itau_pix"), "Tipo de Serviço", ds,
                                              "FINALIDADE_DOC", servicosPix, 4)}
                        .appendTo(p);
                    // Keeps the service types directly under the key and QR-code fields instead of
                    // below the stretch.
                    EsticaAoFim(p);
                }
                break;
            case Tipo::ChequeOp:
                Column{margins(6, 6, 6, 6), campoLinha(ds, n("dbeInstrucao"), "Instrução", "INSTRUCAO", 300), stretch()}
                    .attachTo(p);
                break;
            }
            // Applied last and only within this page. Bradesco's credit and DOC pages both resolve
            // the bank edit to "DBEdit19"; on the DOC page it is then renamed "DBEdit26", and its
            // button from "SpeedButton2" to "SpeedButton3". Done earlier or over the whole tab,
            // the rename could hit the credit page's controls.
            for (const auto &[de, para] : sa.nomes)
                if (QWidget *w = p->findChild<QWidget *>(QString::fromLatin1(de)))
                    w->setObjectName(QString::fromLatin1(para));
        }
    }
    // Controls several tables name by fixed names.
    for (const char *c : {"DBM_chave_pixBradesco", "DBM_pix_qrcodeBradesco", "cxDBRG_tipo_chave_pixBradesco"})
        if (QWidget *w = Controle(QString::fromLatin1(c)))
            w->setObjectName(QString::fromLatin1(c).chopped(8));
}

// ---- the arrangement --------------------------------------------------------------------------

namespace {

// Inalterado is needed because several rules can match one code: a rule that only adjusts a
// caption must not disturb the favoured-party panels that an earlier rule has set.
enum class Estado { Inalterado, Mostra, Esconde };

// A rule is not an alternative to the others. AjustaPaineisModalidade applies all matching rules
// in table order, so a later one overrides an earlier one, and a field left at its default changes
// nothing. Since the controls keep their state between calls, a table that shows something for one
// code usually needs a second rule hiding it for the rest.
struct Regra {
    std::vector<const char *> codigos = {}; // the forms of posting it applies to
    // Inverts the list. {"27"} with exceto applies to "25" and "16" but not to "27"; the usual
    // pair is one rule with it and one without, which together cover every code.
    bool exceto = false;                    // applies to every code but these
    // Null means that the rule leaves the pages alone, and then ativa and unica have no effect
    // either.
    const char *subaba = nullptr;           // the sub-tab made visible (and active with `ativa`)
    // Independent of each other: with unica off, the page is added to those already visible, and
    // with ativa off it becomes visible without being switched to.
    bool ativa = true, unica = true;        // active page; the other sub-tabs hidden
    Estado nome = Estado::Inalterado, dados = Estado::Inalterado;
    // The first two lists name panels or whole sub-tabs, the last two controls. An entry of
    // habilita or desabilita may end in ":n" to address one choice of a radio group. Esconde is
    // applied after mostra, so a name in both ends up hidden.
    std::vector<const char *> mostra = {}, esconde = {}, habilita = {}, desabilita = {};
    // The target may be a label or a sub-tab; for a sub-tab the caption of the tab is changed.
    std::vector<std::pair<const char *, const char16_t *>> titulos = {};
    std::vector<std::pair<const char *, const char *>> padroesNovo = {}; // column := value on a new line
    // Runs after everything else in the rule, so it can undo part of it, such as reopening a
    // sub-tab that unica has just closed. It may also write to the line, not merely change
    // controls.
    std::function<void(Form &)> extra = {};
};

// A radio item of a service-type group, enabled exactly for these codes.
struct Escolha {
    // One row settles both states, since codes in the list enable the item and all others disable
    // it. No counterpart with the reverse condition is needed, unlike with Regra.
    const char *grupo;
    int item;
    std::vector<const char *> codigos;
};

// Compares whole codes without trimming or padding, so "1" does not match "01" and Citibank's
// three-digit "071" is distinct from any two-digit code.
bool contem(const std::vector<const char *> &lista, const QString &codigo)
{
    for (const char *c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

// The order is fixed by Linha::p in regrasTributoBB: flag i there belongs to name i here. Both
// have to be changed together.
const char *const kPaineisTributoBB[] = {"pnlParcelaTributoBB", "pnlReceitaTributoBB", "pnlValorOutrasEntidadesBB",
                                         "pnlIeTributoBB", "pnlDividaAtivaTributoBB"};

// Expands a compact table of flags into full rules for the tax sub-tab. Form "18" has the flags
// false, true, true, false, false, so its rule shows the revenue code and the other entities and
// hides the parcel, the state registration and the active debt.
std::vector<Regra> regrasTributoBB()
{
    // code, parcel, revenue, other entities, state registration, active debt, caption.
    struct Linha {
        std::vector<const char *> codigos;
        bool p[5];
        const char16_t *exercicio;
    };
    const Linha linhas[] = {{{"16"}, {false, false, true, false, false}, u"Exercício (DDMMAAAA)"},
                            {{"17"}, {false, false, true, false, false}, u"Exercício (MMAAAA)"},
                            {{"18"}, {false, true, true, false, false}, u"Exercício (MMAAAA)"},
                            {{"21"}, {false, false, false, true, false}, u"Exercício (MMAAAA) / N° Parcela"},
                            {{"22", "23", "24"}, {true, false, true, true, true}, u"Exercício (MMAAAA)"}};
    std::vector<Regra> r;
    for (const Linha &l : linhas) {
        // A fresh rule per row, with the default ativa and unica, so the tax page becomes the only
        // visible one and is opened.
        Regra g;
        g.codigos = l.codigos;
        g.subaba = "TabTributoBB";
        g.nome = g.dados = Estado::Esconde;
        g.mostra = {"pnlDataExercicioBB"};
        g.esconde = {"pnlFGTSBB", "pnlTipoServicoTributoBB"};
        // Each of the five panels goes to one list or the other, never to neither, so nothing
        // survives from the form chosen before.
        for (int i = 0; i < 5; ++i)
            (l.p[i] ? g.mostra : g.esconde).push_back(kPaineisTributoBB[i]);
        g.titulos = {{"lblExercicioBB", l.exercicio}};
        r.push_back(g);
    }
    return r;
}

// Declared ahead because the extra functions in the rule tables call it, while its definition
// stands after them.
void mostra(Form &f, const char *alvo, bool sim);

// Whether the current line is marked as an FGTS payment. A missing dataset or a missing column
// counts as no, so the callers need not test for them first.
bool fgts(Form &f)
{
    const platform::db::Field *c = f.MainTable ? f.MainTable->findField(QStringLiteral("PAGAMENTO_FGTS")) : nullptr;
    return c && c->asInteger() == 1;
}

// The rules of each paying bank (237 by its layout).
const std::vector<Regra> &RegrasDoBanco(qint64 banco, bool cnab240)
{
    // The answer for a bank without a table here, HSBC among them. Its tab then keeps the pages
    // and panels as they were built. The tables are made on first use and shared by all instances
    // of the form, so they hold names and never pointers to controls.
    static const std::vector<Regra> nenhuma;
    // The first rules choose the page; those after the tax rows are pairs that switch single
    // controls for every code. The pairs are there because a control disabled for one form has to
    // be enabled again when the clerk picks another.
    static const std::vector<Regra> brasil = [] {
        std::vector<Regra> r{
            {.codigos = {"01", "02", "03", "04", "05", "10"},
             .subaba = "TabCreditoCCBB",
             .nome = Estado::Mostra,
             .dados = Estado::Mostra},
            {.codigos = {"30", "31"},
             .subaba = "TabDupBancariaBB",
             .nome = Estado::Mostra,
             .dados = Estado::Mostra,
             .extra = [](Form &f) { f.MontaGradeCamposBoleto(); }},
            {.codigos = {"11"},
             .subaba = "TabDupBancariaBB",
             .unica = true,
             .nome = Estado::Mostra,
             .dados = Estado::Esconde,
             .esconde = {"pnlParcelaTributoBB", "pnlReceitaTributoBB", "pnlValorOutrasEntidadesBB", "pnlIeTributoBB",
                         "pnlDividaAtivaTributoBB", "pnlDataExercicioBB", "pnlTipoServicoTributoBB"},
             .extra = [](Form &f) {
                 // By now unica has left only the slip page visible and esconde has removed the
                 // other tax panels. For an FGTS payment the tax sub-tab is opened again beside
                 // it, showing just the FGTS identifier and seal; otherwise both stay hidden.
                 const bool comFgts = fgts(f);
                 auto *pg = qobject_cast<QTabWidget *>(f.Controle(QStringLiteral("pgBrasil")));
                 if (QWidget *t = f.Controle(QStringLiteral("TabTributoBB")); pg && t)
                     pg->setTabVisible(pg->indexOf(t), comFgts);
                 if (QWidget *p = f.Controle(QStringLiteral("pnlFGTSBB")))
                     p->setVisible(comFgts);
                 // Writes to the line on each arrangement, not merely on a new one, so a payment
                 // without FGTS has its purpose replaced by "98" whenever this form is arranged.
                 if (!comFgts)
                     f.MainTable->fieldByName(QStringLiteral("FINALIDADE_DOC")).setValue(QStringLiteral("98"));
                 f.MontaGradeCamposBoleto();
             }}};
        // Appended after the page rules of the other forms. Their codes do not overlap, so for a
        // tax form exactly one of these opens the page.
        for (Regra &t : regrasTributoBB())
            r.push_back(t);
        // Then for every code.
        r.push_back({.codigos = {"10"}, .exceto = true, .habilita = {"dbeCodBancoForn"}});
        // Form "10" is disposal at the counter and has no account to credit.
        // AplicaFormaLancamentoBB clears the same bank, branch and account columns when it is
        // chosen, so the disabled edits stand empty.
        r.push_back({.codigos = {"10"}, .desabilita = {"dbeCodBancoForn"}});
        r.push_back({.codigos = {"02", "10"},
                     .exceto = true,
                     .habilita = {"dbAgFornBB", "dbDigAgFornBB", "dbCcFornBB", "dbDigCcFornBB"}});
        r.push_back(
            {.codigos = {"02", "10"}, .desabilita = {"dbAgFornBB", "dbDigAgFornBB", "dbCcFornBB", "dbDigCcFornBB"}});
        // Position 0 is "20" Pagamento Fornecedor of the common service types. Only that choice is
        // affected; the rest of the group remains available for savings accounts.
        r.push_back({.codigos = {"05"}, .exceto = true, .habilita = {"rgTipoServicoBB:0"}});
        r.push_back({.codigos = {"05"}, .desabilita = {"rgTipoServicoBB:0"}});
        r.push_back({.codigos = {"30", "31"}, .exceto = true, .habilita = {"rgTipoServicoDupBB"}});
        r.push_back({.codigos = {"30", "31"}, .desabilita = {"rgTipoServicoDupBB"}});
        r.push_back({.codigos = {"04"}, .exceto = true, .mostra = {"pnlTipoServPagBB"}});
        r.push_back({.codigos = {"04"}, .esconde = {"pnlTipoServPagBB"}});
        // The pair makes the FGTS box appear for form "11" alone, the only form whose rule reads
        // it.
        r.push_back({.codigos = {"11"}, .mostra = {"ckPagFGTSBB"}});
        r.push_back({.codigos = {"11"}, .exceto = true, .esconde = {"ckPagFGTSBB"}});
        return r;
    }();
    static const std::vector<Regra> santander = [] {
        // Builds a credit rule from two choices. contaCamara shows or hides the account type and
        // the clearing chamber together. observacao only ever shows its panel:
        // AjustaPaineisModalidade hides "pnlObservacao" before the rules run, so leaving it out is
        // enough to keep it hidden.
        auto credito = [](std::vector<const char *> codigos, bool contaCamara, bool observacao) {
            Regra g{
                .codigos = codigos, .subaba = "TabCreditoCCSantander", .nome = Estado::Mostra, .dados = Estado::Mostra};
            g.esconde = {"pnlFGTSSantander"};
            (contaCamara ? g.mostra : g.esconde).push_back("pnlTipoContaSantander");
            (contaCamara ? g.mostra : g.esconde).push_back("pnlCamaraCompensacaoSantander");
            g.mostra.push_back("pnlTipoServicoSantander");
            if (observacao)
                g.mostra.push_back("pnlObservacao");
            return g;
        };
        // Form "03", the transfers to other banks, is the only one with account type and chamber.
        // Form "35" is the only credit form without the title's observation.
        std::vector<Regra> r{credito({"01", "05", "10"}, false, true), credito({"03"}, true, true),
                             credito({"20"}, false, true), credito({"35"}, false, false)};
        r.push_back({.codigos = {"11"},
                     .subaba = "TabContasTributosComCodigoBarrasSantander",
                     .nome = Estado::Mostra,
                     .dados = Estado::Mostra,
                     .extra = [](Form &f) {
                         // Payments with a barcode start in mode "B" each time the form is
                         // arranged. The purpose is set to "98" without asking whether the line is
                         // new, so it also changes on existing lines.
                         f.AjustaModoCodBarraTributo(QStringLiteral("B"));
                         f.MainTable->fieldByName(QStringLiteral("FINALIDADE_DOC")).setValue(QStringLiteral("98"));
                         f.MontaGradeCamposBoleto();
                     }});
        // Holds just the differences between the tax forms; what they share is added in the loop
        // below, to keep the table readable.
        struct Tributo {
            std::vector<const char *> codigos;
            std::vector<const char *> mostra, esconde;
            const char16_t *exercicio;
        };
        const Tributo tributos[] = {
            {{"16"},
             {"pnlValorOutrasEntidadesSantander", "pnlTipoServicoTributoSantander"},
             {"pnlParcelaTributoSantander", "pnlReceitaTributoSantander", "pnlIeTributoSantander",
              "pnlDividaAtivaTributoSantander"},
             u"Exercício (\"DDMMAAAA\")"},
            {{"17"},
             {"pnlValorOutrasEntidadesSantander", "pnlTipoServicoTributoSantander"},
             {"pnlParcelaTributoSantander", "pnlReceitaTributoSantander", "pnlIeTributoSantander",
              "pnlDividaAtivaTributoSantander"},
             u"Exercício (\"MMAAAA\")"},
            {{"18"},
             {"pnlReceitaTributoSantander", "pnlValorOutrasEntidadesSantander"},
             {"pnlParcelaTributoSantander", "pnlIeTributoSantander", "pnlDividaAtivaTributoSantander"},
             u"Exercício (\"DDMMAAAA\")"},
            {{"22", "23", "24"},
             {"pnlParcelaTributoSantander", "pnlIeTributoSantander", "pnlDividaAtivaTributoSantander"},
             {"pnlReceitaTributoSantander", "pnlValorOutrasEntidadesSantander"},
             u"Exercício (\"MMAAAA\")"}};
        // Adds the common part to each row: the exercise panel is shown, the FGTS panel and both
        // favoured-party panels are hidden. A panel needed by only some of the taxes has to be
        // named in either mostra or esconde of every row, or its state depends on the form chosen
        // before.
        for (const Tributo &t : tributos) {
            Regra g{.codigos = t.codigos,
                    .subaba = "TabTributoSantander",
                    .nome = Estado::Esconde,
                    .dados = Estado::Esconde};
            g.mostra = t.mostra;
            g.mostra.push_back("pnlDataExercicioSantander");
            g.esconde = t.esconde;
            g.esconde.push_back("pnlFGTSSantander");
            g.titulos = {{"lblExercicioSantander", t.exercicio}};
            // The reference number is switched as label and edit together, enabled for "16" and
            // disabled for "17". The panel itself stays in place, so the page does not shift
            // between the two forms.
            if (contem(t.codigos, QStringLiteral("16")))
                g.habilita = {"lblReferenciaTributoSantander", "dbeReferenciaTributoSantander"};
            if (contem(t.codigos, QStringLiteral("17")))
                g.desabilita = {"lblReferenciaTributoSantander", "dbeReferenciaTributoSantander"};
            r.push_back(g);
        }
        r.push_back({.codigos = {"25", "26", "27"},
                     .subaba = "TabIpvaSantander",
                     .nome = Estado::Esconde,
                     .dados = Estado::Esconde});
        r.push_back({.codigos = {"30", "31"},
                     .subaba = "TabDupBancariaSantander",
                     .nome = Estado::Mostra,
                     .dados = Estado::Mostra,
                     .extra = [](Form &f) { f.MontaGradeCamposBoleto(); }});
        return r;
    }();
    static const std::vector<Regra> itau = [] {
        // Built from overlapping rules. Form "30" matches the slip row, which opens that page
        // alone, and then the row that shows the payer; form "13" opens the same page but hides
        // the payer.
        std::vector<Regra> r{{.codigos = {"01", "02", "03", "05", "06", "07", "10", "41", "43", "60"},
                              .subaba = "TabCreditoCCItau",
                              .nome = Estado::Mostra,
                              .dados = Estado::Mostra},
                             {.codigos = {"13", "19", "28", "30", "31"},
                              .subaba = "TabDupBancariaItau",
                              .nome = Estado::Mostra,
                              .dados = Estado::Mostra,
                              .extra = [](Form &f) { f.MontaGradeCamposBoleto(); }},
                             {.codigos = {"30", "31"}, .mostra = {"pnlPagadorItau"}},
                             {.codigos = {"13", "19", "28"}, .esconde = {"pnlPagadorItau"}}};
        // Taxes leave the credit sub-tab as it was.
        Regra tributo{.codigos = {"16", "17", "18", "22"},
                      .subaba = "TabTributoItau",
                      .unica = false,
                      .nome = Estado::Mostra,
                      .dados = Estado::Esconde,
                      .mostra = {"pnlDataExercicioItau", "pnlTipoServicoTributoItau"}};
        // Does by hand what unica would do, except for the credit page, which is not in the list
        // and so keeps its visibility.
        tributo.extra = [](Form &f) {
            auto *pg = qobject_cast<QTabWidget *>(f.Controle(QStringLiteral("pgItau")));
            for (const char *t : {"TabDupBancariaItau", "TabIpvaItau", "tbPIX"})
                if (QWidget *w = f.Controle(QString::fromLatin1(t)); pg && w)
                    pg->setTabVisible(pg->indexOf(w), false);
        };
        r.push_back(tributo);
        // The following rows combine with the general tax rule. For "16" they hide parcel, state
        // registration, active debt, fee and revenue, show other entities, payment code and
        // reference number, and set the caption to DDMMAAAA. For "22" nearly all of this is
        // reversed and the caption reads MMAAAA.
        r.push_back(
            {.codigos = {"22"},
             .mostra = {"pnlParcelaTributoItau", "pnlIeTributoItau", "pnlDividaAtivaTributoItau", "pnlHonorarioItau"},
             .titulos = {{"lblExercicioItau", u"Exercício (MMAAAA)"}}});
        r.push_back({.codigos = {"16", "17", "18"},
                     .esconde = {"pnlParcelaTributoItau", "pnlIeTributoItau", "pnlDividaAtivaTributoItau",
                                 "pnlHonorarioItau"}});
        r.push_back({.codigos = {"18"}, .mostra = {"pnlReceitaTributoItau"}});
        r.push_back({.codigos = {"16", "17", "22"}, .esconde = {"pnlReceitaTributoItau"}});
        r.push_back({.codigos = {"16", "17", "18"}, .mostra = {"pnlValorOutrasEntidadesItau"}});
        r.push_back({.codigos = {"22"}, .esconde = {"pnlValorOutrasEntidadesItau"}});
        r.push_back({.codigos = {"16"},
                     .mostra = {"pnlCodigoPagamento", "pnlNumReferenciaItau"},
                     .titulos = {{"lblExercicioItau", u"Exercício (DDMMAAAA)"}}});
        // Counterpart of the row for "16". The payment code panel has no suffix in its name
        // because Itaú's row in the bank table lists it as an exception.
        r.push_back({.codigos = {"17", "18", "22"}, .esconde = {"pnlCodigoPagamento", "pnlNumReferenciaItau"}});
        r.push_back({.codigos = {"18"}, .titulos = {{"lblExercicioItau", u"Exercício (DDMMAAAA)"}}});
        r.push_back({.codigos = {"17"}, .titulos = {{"lblExercicioItau", u"Exercício (MMAAAA)"}}});
        r.push_back(
            {.codigos = {"25", "27"}, .subaba = "TabIpvaItau", .nome = Estado::Mostra, .dados = Estado::Esconde});
        // A transfer ("45") needs the key and a QR payment ("47") the code, so each form enables
        // one set of fields and disables the other. Both call sites share this function so that
        // the two sets remain exact opposites.
        auto pix = [](const char *codigo, bool chave) {
            Regra g{.codigos = {codigo}, .subaba = "tbPIX", .ativa = false, .unica = false};
            (chave ? g.habilita : g.desabilita) = {"cxTipoChave", "memoChave"};
            (chave ? g.desabilita : g.habilita) = {"memoQRCode"};
            // The rule sets neither ativa nor unica, so the pages that must go are named here. The
            // credit page is not among them.
            g.extra = [](Form &f) {
                auto *pg = qobject_cast<QTabWidget *>(f.Controle(QStringLiteral("pgItau")));
                for (const char *t : {"TabDupBancariaItau", "TabTributoItau", "TabIpvaItau"})
                    if (QWidget *w = f.Controle(QString::fromLatin1(t)); pg && w)
                        pg->setTabVisible(pg->indexOf(w), false);
                // Position 2 of the PIX service types is "20" Fornecedores. The choice is made on
                // every arrangement, not just when the line is new.
                if (auto *g = qobject_cast<DBRadioGroup *>(f.Controle(QStringLiteral("cxDBRG_itau_pix"))))
                    g->setItemIndex(2);
            };
            return g;
        };
        r.push_back(pix("45", true));
        r.push_back(pix("47", false));
        return r;
    }();
    // Citibank's codes have three digits and match the forms in the bank table literally. "073"
    // fits two rules: it opens the credit page and also shows the branch panel, which the last row
    // hides for all other codes.
    static const std::vector<Regra> citibank{{.codigos = {"071", "072", "073", "083"},
                                              .subaba = "TabCreditoCCCtb",
                                              .nome = Estado::Mostra,
                                              .dados = Estado::Mostra},
                                             {.codigos = {"081"},
                                              .subaba = "TabDupBancariaCtb",
                                              .nome = Estado::Mostra,
                                              .dados = Estado::Mostra,
                                              .extra = [](Form &f) { f.MontaGradeCamposBoleto(); }},
                                             {.codigos = {"073"}, .mostra = {"pnlFilialCCCtb"}},
                                             {.codigos = {"073"}, .exceto = true, .esconde = {"pnlFilialCCCtb"}}};
    // Some forms in the combo, such as "40" and "50", have no row here; choosing one leaves the
    // pages as the last arrangement left them. Tax forms match several rows, as at Itaú, each
    // settling a few panels.
    static const std::vector<Regra> bradescoCnab = [] {
        std::vector<Regra> r{
            {.codigos = {"01", "02", "03", "04", "05", "10", "41", "43"},
             .subaba = "TabCreditoCCBradesco",
             .nome = Estado::Mostra,
             .dados = Estado::Mostra},
            {.codigos = {"11"},
             .subaba = "TabContasTributosComCodigoBarras",
             .nome = Estado::Mostra,
             .dados = Estado::Mostra,
             .extra = [](Form &f) { f.AjustaModoCodBarraTributo(QStringLiteral("B")); }},
            {.codigos = {"19", "30", "31"},
             .subaba = "TabDupBancariaBradesco",
             .nome = Estado::Mostra,
             .dados = Estado::Mostra,
             .extra = [](Form &f) { f.MontaGradeCamposBoleto(); }},
            {.codigos = {"16", "17", "18", "22"},
             .subaba = "TabTributoBradesco",
             .nome = Estado::Mostra,
             .dados = Estado::Esconde,
             .mostra = {"pnlDataExercicioBradesco", "pnlTipoServicoTributoBradesco"}},
            {.codigos = {"22"},
             .mostra = {"pnlParcelaTributoBradesco", "pnlIeTributoBradesco", "pnlDividaAtivaTributoBradesco",
                        "pnlHonorarioBradesco"},
             .titulos = {{"lblExercicioBradesco", u"Exercício (MMAAAA)"}}},
            {.codigos = {"16", "17", "18"},
             .esconde = {"pnlParcelaTributoBradesco", "pnlIeTributoBradesco", "pnlDividaAtivaTributoBradesco",
                         "pnlHonorarioBradesco"}},
            {.codigos = {"18"},
             .mostra = {"pnlReceitaTributoBradesco"},
             .titulos = {{"lblExercicioBradesco", u"Exercício (DDMMAAAA)"}}},
            {.codigos = {"16", "17", "22"}, .esconde = {"pnlReceitaTributoBradesco"}},
            {.codigos = {"16", "17", "18"}, .mostra = {"pnlValorOutrasEntidadesBradesco"}},
            {.codigos = {"22"}, .esconde = {"pnlValorOutrasEntidadesBradesco"}},
            {.codigos = {"16"},
             .mostra = {"pnlCodigoPagamentoBradesco", "pnlNumReferenciaBradesco"},
             .titulos = {{"lblExercicioBradesco", u"Exercício (DDMMAAAA)"}}},
            {.codigos = {"17", "18", "22"}, .esconde = {"pnlCodigoPagamentoBradesco", "pnlNumReferenciaBradesco"}},
            {.codigos = {"17"}, .titulos = {{"lblExercicioBradesco", u"Exercício (MMAAAA)"}}},
            {.codigos = {"25", "27"}, .subaba = "TabIpvaBradeco", .nome = Estado::Mostra, .dados = Estado::Esconde}};
        // With unica the PIX page is the only one left visible; since ativa is off, the fallback
        // at the end of AjustaPaineisModalidade moves to it if the current page is hidden. Its
        // fields are named without the bank's suffix, which ConstroiBancos has cut off. "45"
        // enables the key, "47" the QR code.
        auto pix = [](const char *codigo, bool chave) {
            Regra g{.codigos = {codigo}, .subaba = "TabPix", .ativa = false, .unica = true};
            (chave ? g.habilita : g.desabilita) = {"cxDBRG_tipo_chave_pix", "DBM_chave_pix"};
            (chave ? g.desabilita : g.habilita) = {"DBM_pix_qrcode"};
            g.extra = [](Form &f) {
                if (auto *g = qobject_cast<DBRadioGroup *>(f.Controle(QStringLiteral("cxDBRG_tipo_do_pagamento"))))
                    g->setItemIndex(0);
            };
            return g;
        };
        r.push_back(pix("45", true));
        r.push_back(pix("47", false));
        return r;
    }();
    // The older Bradesco tab uses one page for several forms and tells them apart by the tab
    // caption. The rules that open the credit or DOC page therefore each set it: after "07" the
    // DOC page reads "TED CIP", and "03" has to put the DOC text back. On a new line "07" also
    // defaults the holder to "C", another holder.
    static const std::vector<Regra> bradesco{
        {.codigos = {"01"},
         .subaba = "TabSheet_cc",
         .titulos = {{"TabSheet_cc", u"Crédito em Conta Corrente"}},
         .padroesNovo = {{"TIPO_DOCUMENTO", "05"}}},
        {.codigos = {"02"}, .subaba = "TabSheet_ChequeOp"},
        {.codigos = {"03"},
         .subaba = "TabSheet_doc",
         .titulos = {{"TabSheet_doc", u"DOC - Documento de Ordem de Crédito"}}},
        {.codigos = {"05"},
         .subaba = "TabSheet_cc",
         .titulos = {{"TabSheet_cc", u"Crédito em Conta Corrente Real Time"}}},
        {.codigos = {"07"},
         .subaba = "TabSheet_doc",
         .titulos = {{"TabSheet_doc", u"TED CIP"}},
         .padroesNovo = {{"CAMPO_LIVRE", "C"}}},
        {.codigos = {"08"}, .subaba = "TabSheet_doc", .titulos = {{"TabSheet_doc", u"TED STR"}}},
        {.codigos = {"30"},
         .subaba = "TabDDA",
         .titulos = {{"TabDDA", u"Rastreamento de Titulos (DDA)"}},
         .extra =
             [](Form &f) {
                 // The barcode pieces only for a slip of another bank.
                 const platform::db::Field &banco = f.MainTable->fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
                 // The blank test comes first so that a line without a bank does not count as
                 // another bank. "341" shows the pieces; "237", even with spaces around it, and an
                 // empty field hide them.
                 mostra(f, "Panel14", !banco.isBlank() && banco.asString().trimmed() != QLatin1String("237"));
             }},
        {.codigos = {"31"},
         .subaba = "TabSheet_terceiro",
         .ativa = false,
         .unica = false,
         .extra =
             [](Form &f) {
                 // Shows the third-party page without making it active and closes these three by
                 // name. The page control is looked up once, and the test on pg protects the calls
                 // should it not be found.
                 auto *pg = qobject_cast<QTabWidget *>(f.Controle(QStringLiteral("PageControl2")));
                 for (const char *t : {"TabSheet_cc", "TabSheet_doc", "TabSheet_ChequeOp"})
                     if (QWidget *w = f.Controle(QString::fromLatin1(t)); pg && w)
                         pg->setTabVisible(pg->indexOf(w), false);
             }},
        {.codigos = {"02", "03", "05", "07", "08", "30", "31"}, .mostra = {"PageControl2"}}};
    // Several of Real's controls carry names without a suffix, such as "lblExercicio" and
    // "pnlDataExercicio", as listed in the bank table. The rules use those final names, since the
    // pattern names do not exist on the tab.
    static const std::vector<Regra> real = [] {
        // The complete set of panels the tax rules decide about. tributo goes through this list,
        // so a panel added here is hidden for each form that does not ask for it.
        const std::vector<const char *> tributos{"pnlParcelaTributoReal",       "pnlReceitaTributoReal",
                                                 "pnlValorOutrasEntidadesReal", "pnlIeTributoReal",
                                                 "pnlDividaAtivaTributoReal",   "pnlTipoServicoTributoReal"};
        // A tax row: the panels of the six it shows, the caption, the reference number's state.
        auto tributo = [&tributos](std::vector<const char *> codigos, std::vector<const char *> mostra,
                                   const char16_t *exercicio, int referencia) {
            // Every panel of the set is put in mostra or esconde, so nothing remains from an
            // earlier form. A null exercicio, as for form "19", hides the exercise instead of
            // changing its caption. referencia has three states: 1 enables the reference number,
            // -1 disables it and 0 leaves it as it was.
            Regra g{.codigos = codigos, .subaba = "TabTributoReal", .nome = Estado::Esconde, .dados = Estado::Esconde};
            for (const char *t : tributos)
                (contem(mostra, QString::fromLatin1(t)) ? g.mostra : g.esconde).push_back(t);
            g.esconde.push_back("pnlFGTSReal");
            (exercicio ? g.mostra : g.esconde).push_back("pnlDataExercicio");
            if (exercicio)
                g.titulos = {{"lblExercicio", exercicio}};
            if (referencia > 0)
                g.habilita = {"lblReferenciaTributo", "dbeReferenciaTributo"};
            else if (referencia < 0)
                g.desabilita = {"lblReferenciaTributo", "dbeReferenciaTributo"};
            return g;
        };
        std::vector<Regra> r{
            {.codigos = {"01", "02", "03", "10"},
             .subaba = "TabCreditoCCReal",
             .nome = Estado::Mostra,
             .dados = Estado::Mostra,
             .esconde = {"pnlDataExercicio", "pnlFGTSReal"}},
            {.codigos = {"20", "41", "43"},
             .subaba = "TabCreditoCCReal",
             .nome = Estado::Mostra,
             .dados = Estado::Mostra},
            {.codigos = {"11"},
             .subaba = "TabDupBancariaReal",
             .unica = false,
             .nome = Estado::Mostra,
             .dados = Estado::Esconde,
             .esconde = {"TabCreditoCCReal", "TabIpvaReal", "pnlDataExercicio"},
             .extra =
                 [](Form &f) {
                     // The credit and vehicle pages have been closed through esconde, as unica is
                     // off here. The tax page and the FGTS panel then follow the flag on the line,
                     // and the six other panels are hidden so that an FGTS payment shows nothing
                     // but its own fields.
                     const bool comFgts = fgts(f);
                     mostra(f, "TabTributoReal", comFgts);
                     mostra(f, "pnlFGTSReal", comFgts);
                     for (const char *t :
                          {"pnlParcelaTributoReal", "pnlReceitaTributoReal", "pnlValorOutrasEntidadesReal",
                           "pnlIeTributoReal", "pnlDividaAtivaTributoReal", "pnlTipoServicoTributoReal"})
                         mostra(f, t, false);
                     // As with the same form at Banco do Brasil, the purpose becomes "98" on
                     // existing lines as well as new ones, unless the payment is for FGTS.
                     if (!comFgts)
                         f.MainTable->fieldByName(QStringLiteral("FINALIDADE_DOC")).setValue(QStringLiteral("98"));
                     f.MontaGradeCamposBoleto();
                 }},
            tributo({"16"}, {"pnlValorOutrasEntidadesReal", "pnlTipoServicoTributoReal"}, u"Exercício (\"DDMMAAAA\")",
                    1),
            tributo({"17"}, {"pnlValorOutrasEntidadesReal", "pnlTipoServicoTributoReal"}, u"Exercício (\"MMAAAA\")",
                    -1),
            tributo({"18"}, {"pnlReceitaTributoReal", "pnlValorOutrasEntidadesReal", "pnlTipoServicoTributoReal"},
                    u"Exercício (\"DDMMAAAA\")", 0),
            tributo({"19"}, {"pnlTipoServicoTributoReal"}, nullptr, 0),
            tributo(
                {"22", "23", "24"},
                {"pnlParcelaTributoReal", "pnlIeTributoReal", "pnlDividaAtivaTributoReal", "pnlTipoServicoTributoReal"},
                u"Exercício (\"MMAAAA\")", 0),
            {.codigos = {"25", "26", "27"}, .subaba = "TabIpvaReal", .nome = Estado::Esconde, .dados = Estado::Esconde},
            {.codigos = {"30", "31"},
             .subaba = "TabDupBancariaReal",
             .nome = Estado::Mostra,
             .dados = Estado::Mostra,
             .extra = [](Form &f) { f.MontaGradeCamposBoleto(); }}};
        // Then for every code.
        r.push_back({.codigos = {"27"}, .exceto = true, .mostra = {"pnlParcelaIpvaReal"}});
        // This and the rows below are the second halves of pairs or start new ones. They match
        // independently of the page rules above, so form "01", for example, opens the credit page
        // and then disables the bank field and its search button.
        r.push_back({.codigos = {"27"}, .esconde = {"pnlParcelaIpvaReal"}});
        r.push_back({.codigos = {"01"}, .exceto = true, .habilita = {"dbeCodBancoFornReal", "psqBancoReal1"}});
        r.push_back({.codigos = {"01"}, .desabilita = {"dbeCodBancoFornReal", "psqBancoReal1"}});
        // Only the account and its digit are switched for "02" and "10"; the branch remains open,
        // whereas Banco do Brasil disables both for these codes.
        r.push_back({.codigos = {"02", "10"}, .exceto = true, .habilita = {"dbCcFornReal", "dbDigCcFornReal"}});
        r.push_back({.codigos = {"02", "10"}, .desabilita = {"dbCcFornReal", "dbDigCcFornReal"}});
        r.push_back({.codigos = {"30", "31"}, .exceto = true, .habilita = {"rgTipoServicoDupReal"}});
        r.push_back({.codigos = {"30", "31"}, .desabilita = {"rgTipoServicoDupReal"}});
        r.push_back({.codigos = {"11"}, .mostra = {"ckPagFGTSReal"}});
        r.push_back({.codigos = {"11"}, .exceto = true, .esconde = {"ckPagFGTSReal"}});
        return r;
    }();
    static const std::vector<Regra> unibanco = [] {
        // The three flags stand for the revenue code, the document type and the reference number.
        // The first two show or hide a panel, the third enables or disables the controls and
        // leaves them in view. Panels common to all Unibanco taxes are listed in the body.
        auto tributo = [](const char *codigo, bool receita, bool tipoDocumento, bool referencia,
                          const char16_t *exercicio) {
            Regra g{.codigos = {codigo}, .subaba = "TabTributoUnb", .nome = Estado::Mostra, .dados = Estado::Esconde};
            g.esconde = {"pnlFGTSUnb", "pnlParcelaTributoUnb", "pnlIeTributoUnb", "pnlDividaAtivaTributoUnb"};
            g.mostra = {"pnlDataExercicioUnb", "pnlValorOutrasEntidadesUnb", "pnlTipoServicoTributoUnb"};
            (receita ? g.mostra : g.esconde).push_back("pnlReceitaTributoUnb");
            (tipoDocumento ? g.mostra : g.esconde).push_back("pnlTipoDocumentoTribUnb");
            (referencia ? g.habilita : g.desabilita) = {"lblReferenciaTributoUnb", "dbeReferenciaTributoUnb"};
            g.titulos = {{"lblExercicioUnb", exercicio}};
            return g;
        };
        // Form "07" runs through several rows: it opens the tax page with document type and
        // reference number, hides the revenue code, captions the exercise AAAAMM, and then shows
        // the button for the GPS codes, which any other form hides.
        return std::vector<Regra>{
            {.codigos = {"01", "02", "03", "04"},
             .subaba = "TabCreditoCCUnb",
             .nome = Estado::Mostra,
             .dados = Estado::Mostra},
            {.codigos = {"30", "31"},
             .subaba = "TabDupBancariaUnb",
             .nome = Estado::Mostra,
             .dados = Estado::Mostra,
             .extra = [](Form &f) { f.MontaGradeCamposBoleto(); }},
            tributo("05", true, false, false, u"Exercício (AAAAMMDD)"),
            tributo("06", false, false, true, u"Exercício (AAAAMMDD)"),
            tributo("07", false, true, true, u"Exercício (AAAAMM)"),
            // Then for every code: the revenue only for "05", the GPS codes only
            // for "07", TED Especial only for "01", the service types by code.
            {.codigos = {"05"}, .exceto = true, .esconde = {"pnlReceitaTributoUnb"}},
            {.codigos = {"07"}, .mostra = {"psqCodPagGPSUnb"}},
            {.codigos = {"07"}, .exceto = true, .esconde = {"psqCodPagGPSUnb"}},
            {.codigos = {"01"}, .habilita = {"rgCamaraCompensacaoUnb:2"}},
            {.codigos = {"01"}, .exceto = true, .desabilita = {"rgCamaraCompensacaoUnb:2"}},
            {.codigos = {"01", "02"},
             .habilita = {"rgTipoServicoUnb:0", "rgTipoServicoUnb:1", "rgTipoServicoUnb:2", "rgTipoServicoUnb:3"}},
            {.codigos = {"01", "02"},
             .exceto = true,
             .desabilita = {"rgTipoServicoUnb:0", "rgTipoServicoUnb:1", "rgTipoServicoUnb:2", "rgTipoServicoUnb:3"}},
            {.codigos = {"04", ""}, .habilita = {"rgTipoServicoUnb:4", "rgTipoServicoUnb:5"}},
            {.codigos = {"04", ""}, .exceto = true, .desabilita = {"rgTipoServicoUnb:4", "rgTipoServicoUnb:5"}}};
    }();
    // The layout matters only for 237. View-driven banks do not get here from
    // AjustaPaineisModalidade, and any bank without a case receives an empty table.
    switch (banco) {
    case 1: return brasil;
    case 33: return santander;
    case 341: return itau;
    case 356: return real;
    case 409: return unibanco;
    case 745: return citibank;
    case 237: return cnab240 ? bradescoCnab : bradesco;
    default: return nenhuma;
    }
}

// The service-type choices of Bradesco CNAB 240 and Itaú, enabled by code.
const std::vector<Escolha> &EscolhasPorCodigo(qint64 banco)
{
    // Read by column, each row says for which forms one choice is open. For form "43" only items 2
    // and 8 of the first group are enabled, which store "03" and "09". The rows name the groups of
    // the CNAB 240 tab alone.
    static const std::vector<Escolha> bradesco{
        {"rgTipoServicoBradesco", 0, {"01", "02", "03", "05", "10", "41"}},
        {"rgTipoServicoBradesco", 1, {"01", "02", "03", "10", "41"}},
        {"rgTipoServicoBradesco", 2, {"01", "02", "03", "05", "10", "30", "31", "41", "43"}},
        {"rgTipoServicoBradesco", 3, {"16", "17", "18", "19", "21", "22", "25", "27"}},
        {"rgTipoServicoBradesco", 4, {"01", "02", "03", "04", "10", "41"}},
        {"rgTipoServicoBradesco", 5, {"01", "02", "03", "05", "10", "41"}},
        {"rgTipoServicoBradesco", 6, {"01", "02", "03", "10", "41"}},
        {"rgTipoServicoBradesco", 7, {"01", "02", "03", "10", "41"}},
        {"rgTipoServicoBradesco", 8, {"01", "02", "03", "05", "06", "10", "30", "31", "41", "43"}},
        {"rgTipoServicoDupBradesco", 0, {"30", "31"}},
        {"rgTipoServicoDupBradesco", 1, {"13", "30", "31"}},
        {"rgTipoServicoDupBradesco", 2, {"19", "28"}}};
    // Form "60", the salary card, leaves one choice of the credit group: item 4, which stores "30"
    // Salários. The slip group has three items here, in the order in which ConstroiBancos creates
    // them.
    static const std::vector<Escolha> itau{
        {"rgTipoServicoItau", 0, {"01", "02", "03", "05", "10", "41"}},
        {"rgTipoServicoItau", 1, {"01", "02", "03", "10", "41"}},
        {"rgTipoServicoItau", 2, {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"}},
        {"rgTipoServicoItau", 3, {"16", "17", "18", "19", "21", "22", "25", "27", "28", "29"}},
        {"rgTipoServicoItau", 4, {"01", "02", "03", "10", "41", "60"}},
        {"rgTipoServicoItau", 5, {"01", "02", "03", "05", "10", "41"}},
        {"rgTipoServicoItau", 6, {"01", "02", "03", "10", "41"}},
        {"rgTipoServicoItau", 7, {"01", "02", "03", "10", "41"}},
        {"rgTipoServicoItau", 8, {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"}},
        {"rgTipoServicoDupItau", 0, {"13", "30", "31"}},
        {"rgTipoServicoDupItau", 1, {"13", "30", "31"}},
        {"rgTipoServicoDupItau", 2, {"19", "28"}}};
    static const std::vector<Escolha> nenhuma;
    // Called with the bank only, so 237 gets Bradesco's rows under either layout. Other banks get
    // an empty list, and the loop in AjustaPaineisModalidade does nothing.
    return banco == 237 ? bradesco : banco == 341 ? itau : nenhuma;
}

// Turns a control named in a rule on or off: "nome:2" is the third choice of a radio group.
void habilita(Form &f, const char *alvo, bool sim)
{
    // Splits the target at the colon: "rgTipoServicoUnb:4" becomes the group "rgTipoServicoUnb"
    // and its item 4, while a name without a colon is used whole. A control that does not exist is
    // ignored, which lets a rule name a panel that some tabs lack, but also hides a misspelled
    // name.
    const QString t = QString::fromLatin1(alvo);
    const qsizetype dois = t.indexOf(QLatin1Char(':'));
    QWidget *w = f.Controle(dois < 0 ? t : t.left(dois));
    if (!w)
        return;
    // A position only makes sense for a radio group; with any other control nothing happens. The
    // return keeps the whole group from being switched along with the single choice.
    if (dois >= 0) {
        if (auto *g = qobject_cast<DBRadioGroup *>(w))
            g->setItemEnabled(t.mid(dois + 1).toInt(), sim);
        return;
    }
    w->setEnabled(sim);
}

// Shows a panel, or a sub-tab through its page control.
void mostra(Form &f, const char *alvo, bool sim)
{
    // Names that are not found are skipped, including those of panels whose name ConstroiBancos
    // cleared.
    QWidget *w = f.Controle(QString::fromLatin1(alvo));
    if (!w)
        return;
    // QTabWidget keeps its pages in an inner stacked widget, so the page control is the page's
    // grandparent. indexOf confirms that w really is a page and not a panel at the same depth. A
    // page has to be hidden by its tab: hiding the widget would leave the tab clickable.
    if (auto *pg = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        pg && pg->indexOf(w) >= 0) {
        pg->setTabVisible(pg->indexOf(w), sim);
        return;
    }
    w->setVisible(sim);
}

// Finds the nearest page control above a widget, starting at its parent. For a sub-tab this is the
// bank's inner control, and for a bank's tab it is PageControl1. Null, or a widget outside any
// page control, gives null, and the callers test for it.
QTabWidget *paginasDe(QWidget *subaba)
{
    for (QWidget *p = subaba ? subaba->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *t = qobject_cast<QTabWidget *>(p))
            return t;
    return nullptr;
}

} // namespace

// Whether a control counts as visible for the rules: a tab by its tab, a panel by its own flag
// and the tab it lies on, so that a panel of another bank's tab, which the clerk does not see,
// counts as hidden.
static bool visivel(Form &f, const char *nome)
{
    // A name that is not found counts as hidden, so lists of panels may include ones that do not
    // exist.
    QWidget *w = f.Controle(QString::fromLatin1(nome));
    if (!w)
        return false;
    // When w is itself a page, its tab decides. An inactive page still counts as visible, since
    // the clerk can open it.
    if (QTabWidget *pg = paginasDe(w); pg && pg->indexOf(w) >= 0)
        return pg->isTabVisible(pg->indexOf(w));
    // isHidden looks at the widget's own flag. isVisible would also be false while the form is not
    // yet on screen or another page is in front, and the defaults would then be skipped.
    if (w->isHidden())
        return false;
    // Climbs through all ancestors and checks each one that is a page. "pnlFavorecidoBB" thus
    // counts as hidden when the tab of Banco do Brasil is hidden in PageControl1, even though its
    // own flag says shown. The flags of ancestor panels are not tested.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (QTabWidget *pg = paginasDe(p); pg && pg->indexOf(p) >= 0 && !pg->isTabVisible(pg->indexOf(p)))
            return false;
    return true;
}

// Arranges the tab of the paying bank for the current form of posting. It first hides what only
// rules may show, then finds the bank's row, applies its rules in order, makes the bank-specific
// adjustments, and last fills the favoured-party defaults. It can be called again at any time, but
// some rules write to the line, so it is not purely visual.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaPaineisModalidade()
{
    // The rules and defaults read and write columns of the line, so nothing is done while the
    // dataset is missing or closed.
    if (!MainTable || !MainTable->active())
        return;
    // 1.
    mostra(*this, "TabPix", false);
    // These two have rules that show them but none that hide them, so they start hidden on each
    // call.
    mostra(*this, "pnlObservacao", false);
    // 2.
    const qint64 banco = bancoModalidade();
    // The comparison is exact: any other layout text, an empty one included, selects the older
    // Bradesco tab.
    const bool cnab240 = leiaute_pagfor == QLatin1String("CNAB 240");
    const QString codigo = modalidade();
    const Banco *b = nullptr;
    // Rows with leiaute -1 match by code alone. For 237 under CNAB 240 the row with leiaute 0
    // fails, since false is not equal to true, and the row with 1 matches. At most one row fits,
    // so the loop needs no break. An unlisted bank leaves b null and only the favoured-party
    // defaults run.
    for (const Banco &x : Bancos())
        if (x.codigo == banco && (x.leiaute < 0 || (x.leiaute == 1) == cnab240))
            b = &x;
    // The view-driven banks arrange their tabs and fill a new line's defaults in routines of their own.
    if (b && porVisao(*b)) {
        // Each routine arranges first and fills the defaults second. The comma keeps the two calls
        // in that order.
        switch (banco) {
        case 41: AjustaAbaBanrisul(), PadraoInclusaoBanrisul(); break;
        case 422: AjustaAbaSafra(), PadraoInclusaoSafra(); break;
        case 637: AjustaAbaSofisa(), PadraoInclusaoSofisa(); break;
        case 756: AjustaAbaSicoob(), PadraoInclusaoSicoob(); break;
        }
    } else if (b) {
        bool arranjou = false;
        for (const Regra &r : RegrasDoBanco(banco, cnab240)) {
            // One comparison covers both kinds of rule. A normal rule is skipped when the code is
            // not in its list (false equals false), an inverted one when it is (true equals true).
            if (contem(r.codigos, codigo) == r.exceto)
                continue;
            arranjou = arranjou || r.subaba;
            if (r.subaba) {
                // A sub-tab that cannot be found gives a null page control, and the page part of
                // the rule is then skipped while its other parts still apply.
                QWidget *s = Controle(QString::fromLatin1(r.subaba));
                if (QTabWidget *pg = paginasDe(s)) {
                    // Sets all pages in one go, the wanted one to visible and the rest to hidden.
                    // The call after it is needed for rules without unica, where the page may
                    // still be hidden from an earlier form.
                    if (r.unica)
                        for (int i = 0; i < pg->count(); ++i)
                            pg->setTabVisible(i, pg->widget(i) == s);
                    pg->setTabVisible(pg->indexOf(s), true);
                    // Comes after the page has been made visible, so that the control never
                    // switches to a hidden page.
                    if (r.ativa)
                        pg->setCurrentWidget(s);
                }
            }
            const QString sfx = QString::fromLatin1(b->sufixo);
            // The panel names go through Nome like those built in ConstroiBancos, so a bank with
            // an exception in its table is handled by the same two lines.
            if (r.nome != Estado::Inalterado)
                if (QWidget *p = Controle(Nome(*b, QStringLiteral("pnlFavorecido") + sfx)))
                    p->setVisible(r.nome == Estado::Mostra);
            if (r.dados != Estado::Inalterado)
                if (QWidget *p = Controle(Nome(*b, QStringLiteral("pnlDadosFavorecido") + sfx)))
                    p->setVisible(r.dados == Estado::Mostra);
            // Fixed order within a rule: show, hide, enable, disable. Across rules the table order
            // decides, so a general rule at the end of a table has the last word.
            for (const char *c : r.mostra)
                mostra(*this, c, true);
            for (const char *c : r.esconde)
                mostra(*this, c, false);
            for (const char *c : r.habilita)
                habilita(*this, c, true);
            for (const char *c : r.desabilita)
                habilita(*this, c, false);
            for (const auto &[alvo, texto] : r.titulos) {
                QWidget *w = Controle(QString::fromLatin1(alvo));
                // Labels take the text directly. For anything else the nearest page control is
                // asked for, and the text becomes the caption of the sub-tab, as with Bradesco's
                // "TabSheet_doc".
                if (auto *l = qobject_cast<QLabel *>(w))
                    l->setText(QString::fromUtf16(texto));
                else if (QTabWidget *pg = paginasDe(w))
                    pg->setTabText(pg->indexOf(w), QString::fromUtf16(texto));
            }
            // Only on a new line, so arranging an existing one does not replace a document type or
            // holder already saved. The value is written without checking whether the column is
            // blank, so going back to the form sets it again.
            if (inserindo())
                for (const auto &[coluna, valor] : r.padroesNovo)
                    campo(coluna).setValue(QString::fromLatin1(valor));
            // Last on purpose: these functions build on the pages and panels set above and correct
            // them where the payment's data requires it.
            if (r.extra)
                r.extra(*this);
        }
        // After the rules, because here every listed choice is set to enabled or disabled for the
        // present code, overriding whatever a rule did to the same item.
        for (const Escolha &e : EscolhasPorCodigo(banco))
            if (auto *g = qobject_cast<DBRadioGroup *>(Controle(QString::fromLatin1(e.grupo))))
                g->setItemEnabled(e.item, contem(e.codigos, codigo));
        // Forms "02" and "10", cheque and payment order, need no account at the payee's bank. The
        // four edits and their four captions change together, and any other code enables them
        // again.
        if ((banco == 237 && cnab240) || banco == 341) {
            // The payee's branch and account with their captions, unless the form needs none.
            const QString sfx = QString::fromLatin1(b->sufixo);
            for (const char *c : {"dbAgForn", "dbDigAgForn", "dbCcForn", "dbDigCcForn", "lblAgForn", "lblDigAgForn",
                                  "lblContaForn", "lblDigContaForn"})
                habilita(*this, (QString::fromLatin1(c) + sfx).toLatin1().constData(),
                         codigo != QLatin1String("02") && codigo != QLatin1String("10"));
            for (const char *g : {"rgTipoServico", "rgTipoServicoDup"})
                if (QWidget *w = Controle(QString::fromLatin1(g) + sfx))
                    w->update();
        }
        // Runs the exit handler of the branch edit as if the clerk had just left it. Form "081"
        // hides the credit page, so the handler is not called there.
        if (banco == 745 && visivel(*this, "TabCreditoCCCtb"))
            dbeFilialCitiBankExit(Controle(QStringLiteral("dbeFilialCitiBank")));
        if (banco == 33) {
            // The sub-tab takes the form's text; on the tax sub-tabs behind their common caption.
            auto *combo = qobject_cast<QComboBox *>(Controle(QStringLiteral("dbFormaLancamentoSantander")));
            // Taken from the combo and not from the code, so the caption follows the wording the
            // clerk sees. An empty text, with nothing selected, leaves the caption alone.
            const QString textoForma = combo ? combo->currentText() : QString();
            if (auto *pg = qobject_cast<QTabWidget *>(Controle(QStringLiteral("pgSantander")));
                pg && pg->currentWidget()) {
                const QString nome = pg->currentWidget()->objectName();
                // Both tax pages get the prefix. Form "16" gives "Tributos e Impostos SEM código
                // de barras - Tributo - DARF Normal", whereas a credit form shows its own text
                // only.
                const bool tributo =
                    nome == QLatin1String("TabTributoSantander") || nome == QLatin1String("TabIpvaSantander");
                if (!textoForma.isEmpty())
                    pg->setTabText(pg->currentIndex(),
                                   tributo ? QStringLiteral("Tributos e Impostos SEM código de barras - ") + textoForma
                                           : textoForma);
            }
            // True when the title has no favoured third party, the opposite of what the name
            // suggests. The bank field and its button are open only then, and only for forms other
            // than "01"; with a third party the bank comes from the title.
            const bool favorecido = tituloCampo("CODIGO_FAVORECIDO").asLargeInt() == 0;
            for (const char *c : {"dbeCodBancoFornSantander", "psqBancoSantander1"})
                habilita(*this, c, codigo != QLatin1String("01") && favorecido);
        }
        // A hidden active sub-tab gives way to the first visible one.
        if (QTabWidget *pg = qobject_cast<QTabWidget *>(Controle(QString::fromLatin1(b->paginas))))
            if (!pg->isTabVisible(pg->currentIndex()))
                for (int i = 0; i < pg->count(); ++i)
                    if (pg->isTabVisible(i)) {
                        // The first visible page in table order is taken and the search stops
                        // there. When all pages are hidden the index stays as it is.
                        pg->setCurrentIndex(i);
                        break;
                    }
        (void)arranjou;
    }
    // 3.
    PadroesFavorecido();
}

// Fills the favoured party, and for Itaú the drawer and payer, from the title and the local
// company. The steps ask which panels are visible, so this has to run after the arrangement. Their
// order matters too: supplier data first, a third party over it, and finally the removal of what
// the form does not show.
void TF_Titulo_Pagar_Detalhe_Modalidade::PadroesFavorecido()
{
    const bool novo = inserindo();
    // Text made of spaces counts as empty, so such a value is replaced by the default.
    auto vazio = [this](const char *c) { return campo(c).asString().trimmed().isEmpty(); };
    // A panel counts only if its bank's tab is visible as well, so the lists can name the panels
    // of all banks and in effect ask about the current one.
    auto algum = [this](std::initializer_list<const char *> nomes) {
        for (const char *n : nomes)
            if (visivel(*this, n))
                return true;
        return false;
    };
    // 1.
    if (novo && vazio("RAZAO_SOCIAL_FAVORECIDO") &&
        algum({"pnlFavorecidoBradesco", "pnlFavorecidoBB", "pnlFavorecidoReal", "pnlFavorecidoSantander",
               "pnlFavorecidoUnb", "pnlFavorecidoCtb", "TabBradesco", "TabBradescoCNAB240", "TabHSBC",
               "PnlFavorecidoSicoob"}))
        campo("RAZAO_SOCIAL_FAVORECIDO").setValue(tituloCampo("RAZAO_SOCIAL_FORNECEDOR").value());
    // 2.
    if (visivel(*this, "pnlFavorecidoItau")) {
        // Not limited to new lines: an existing Itaú line with a blank drawer is completed too. A
        // drawer already entered is kept.
        if (vazio("RAZAO_SOCIAL_SACADOR"))
            campo("RAZAO_SOCIAL_SACADOR").setValue(campo("RAZAO_SOCIAL_FAVORECIDO").value());
        // The query is closed before its parameter changes and opened again, so that the row read
        // belongs to the company of the present title and not to the one looked up before.
        Q_EmpresaLocal->close();
        Q_EmpresaLocal->paramByName(QStringLiteral("CODIGO_EMPRESA"))
            .setValue(tituloCampo("CODIGO_EMPRESA_LOCAL").value());
        Q_EmpresaLocal->open();
        // The payer's name decides for all three columns. If it is already filled, the person type
        // and number are left alone, which keeps the three from mixing two companies.
        if (!Q_EmpresaLocal->isEmpty() && vazio("RAZAO_SOCIAL_PAGADOR")) {
            campo("RAZAO_SOCIAL_PAGADOR").setValue(Q_EmpresaLocal->fieldByName(QStringLiteral("RAZAO_SOCIAL")).value());
            campo("TIPO_PESSOA_PAGADOR").setValue(Q_EmpresaLocal->fieldByName(QStringLiteral("TIPO_PESSOA")).value());
            campo("CNPJ_CPF_PAGADOR").setValue(Q_EmpresaLocal->fieldByName(QStringLiteral("CGC")).value());
        }
    }
    // 3.
    if (novo && vazio("CNPJ_CPF_FAVORECIDO") &&
        algum({"TabHSBC", "TabBradesco", "pnlDadosFavorecidoBB", "pnlDadosFavorecidoReal", "pnlDadosFavorecidoUnb",
               "pnlDadosFavorecidoCtb", "pnlFavorecidoSantander", "pnlFavorecidoBradesco", "PnlFavorecidoSicoob"})) {
        // Person type and number are copied together, with only the number tested for blank, since
        // a type is of no use without the number it describes.
        campo("TIPO_PESSOA_FAVORECIDO").setValue(tituloCampo("TIPO_PESSOA_FORNECEDOR").value());
        campo("CNPJ_CPF_FAVORECIDO").setValue(tituloCampo("CGC_FORNECEDOR").value());
    }
    // 4.
    if (visivel(*this, "pnlFavorecidoItau") && vazio("CNPJ_CPF_SACADOR")) {
        // Same approach for the drawer: the favoured party's type and number go over as a pair,
        // whether or not the line is new.
        campo("TIPO_PESSOA_SACADOR").setValue(campo("TIPO_PESSOA_FAVORECIDO").value());
        campo("CNPJ_CPF_SACADOR").setValue(campo("CNPJ_CPF_FAVORECIDO").value());
    }
    // 5. A favoured third party: its account and data from the title.
    if (novo && tituloCampo("CODIGO_FAVORECIDO").asLargeInt() != 0) {
        // Each pair is line column, title column. The third party's bank, branch and account also
        // land in the columns named for the supplier, because the line has only one set for
        // whoever is paid.
        const std::pair<const char *, const char *> de[] = {{"TIPO_PESSOA_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO_CCE"},
                                                            {"CNPJ_CPF_FAVORECIDO", "CGC_FAVORECIDO"},
                                                            {"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO_FAVORECIDO_CCE"},
                                                            {"CODIGO_AGENCIA_FORNECEDOR", "AGENCIA_FAVORECIDO_CCE"},
                                                            {"CONTA_CORRENTE_FORNECEDOR", "CONTA_FAVORECIDO_CCE"},
                                                            {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_CCE"},
                                                            {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_FAVORECIDO_CCE"},
                                                            {"RAZAO_SOCIAL_FAVORECIDO", "RAZAO_FAVORECIDO"}};
        // Overwrites without testing for blank. The supplier's name and number put in by the
        // earlier steps have to give way, and a column empty in the title empties the line's.
        for (const auto &[linha, titulo] : de)
            campo(linha).setValue(tituloCampo(titulo).value());
    }
    // 6. A new line whose favoured panel is hidden loses the defaulted data.
    if (!novo)
        return;
    // The bank is asked again because this step needs the names of its own panels. Name and data
    // are tested separately where the bank has a panel for each.
    const qint64 banco = bancoModalidade();
    const bool cnab240 = leiaute_pagfor == QLatin1String("CNAB 240");
    const char *nome = nullptr;
    const char *dados = nullptr;
    switch (banco) {
    case 341: nome = "pnlFavorecidoItau", dados = "pnlDadosFavorecidoItau"; break;
    // Bradesco decides both by one widget: under CNAB 240 by the panel with the personal data, and
    // on the older tab, whose rules do not touch these panels, by the bank's tab as a whole.
    case 237: nome = dados = cnab240 ? "pnlDadosFavorecidoBradesco" : "TabBradesco"; break;
    case 1: nome = "pnlFavorecidoBB", dados = "pnlDadosFavorecidoBB"; break;
    case 33: nome = "pnlFavorecidoSantander", dados = "pnlDadosFavorecidoSantander"; break;
    case 356: nome = "pnlFavorecidoReal", dados = "pnlDadosFavorecidoReal"; break;
    case 409: nome = "pnlFavorecidoUnb", dados = "pnlDadosFavorecidoUnb"; break;
    case 745: nome = "pnlFavorecidoCtb", dados = "pnlDadosFavorecidoCtb"; break;
    case 41: nome = dados = "PnlBanrisulFavorecido"; break;
    case 422: nome = dados = "PnlSafraFavorecido"; break;
    case 637: nome = dados = "pnlSofisaFavorecido"; break;
    case 756: nome = dados = "PnlFavorecidoCPF_CNPJSicoob"; break;
    case 399: nome = dados = "TabHSBC"; break;
    // A bank outside the list has no panel to ask about, so its values stay.
    default: return;
    }
    // Banco do Brasil's form "11" shows the name and hides the data, so a new line keeps the name
    // but loses person type and number. Form "16" hides both panels and all three columns are
    // cleared, including values that came from a third party.
    if (!visivel(*this, nome))
        campo("RAZAO_SOCIAL_FAVORECIDO").clear();
    if (!visivel(*this, dados)) {
        campo("TIPO_PESSOA_FAVORECIDO").clear();
        campo("CNPJ_CPF_FAVORECIDO").clear();
    }
}

// Applies the consequences of choosing a form on the Banco do Brasil tab: it writes the code for
// the chosen item and resets the columns the new form does not use. It changes the line only;
// showing and hiding is done by AjustaPaineisModalidade.
void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaFormaLancamentoBB()
{
    if (!MainTable || !MainTable->active() || bancoModalidade() != 1)
        return;
    // 1.-2.
    campo("CODIGO_PARAMETRO_PAG_INSS").clear();
    campo("ID_PARAMETRO_PAGAMENTO_INSS").clear();
    const bool novo = inserindo();
    // General defaults for a new line, set before the switch so that a form can replace them: the
    // salary card turns the purpose "20" into "30", and slips and taxes turn it into "98".
    if (novo) {
        campo("TIPO_PESSOA_FAVORECIDO").setValue(QStringLiteral("F"));
        campo("FINALIDADE_DOC").setValue(QStringLiteral("20"));
    }
    // 3. By the chosen item.
    const int item = dbFormaLancamento->currentIndex();
    // Relies on Banco do Brasil being the first row of the table, and on the combo listing its
    // items in the order of formas.
    const std::vector<Forma> &formas = Bancos().front().formas;
    // With nothing selected the index is -1. The clearing and defaults above have been done by
    // then, but no code is written.
    if (item < 0 || item >= int(formas.size()))
        return;
    const QString codigo = QString::fromLatin1(formas[size_t(item)].codigo);
    // The combo itself stores only the description, so the code the rules work with has to be
    // written here.
    campo("MODALIDADE_PAGAMENTO").setValue(codigo);
    auto limpaContribuinte = [this] {
        campo("TIPO_CONTRIBUINTE").clear();
        campo("ID_CONTRIBUINTE").clear();
    };
    // The cases are positions in the list, not codes: 0 is "01", 3 is "04", 4 is "05", 5 is "10"
    // and 11 is "18". Inserting or moving a form in the table means renumbering them.
    switch (item) {
    case 0:
        // A credit to an account at the same bank, so the bank is fixed as 1. Contributor data
        // left from a tax form is removed with it.
        campo("CODIGO_BANCO_FORNECEDOR").setValue(1);
        limpaContribuinte();
        break;
    case 1:
        // The rules disable the account edits for this form, "02", so a value left there could no
        // longer be corrected by the clerk.
        campo("CONTA_CORRENTE_FORNECEDOR").clear();
        campo("DIGITO_CONTA_FORNECEDOR").clear();
        limpaContribuinte();
        break;
    case 2: limpaContribuinte(); break;
    case 3:
        // Set on existing lines too, unlike the purpose in the cases below, because the salary
        // card implies a salary payment.
        campo("FINALIDADE_DOC").setValue(QStringLiteral("30"));
        limpaContribuinte();
        break;
    case 4:
        if (novo)
            campo("FINALIDADE_DOC").setValue(QStringLiteral("20"));
        break;
    case 5:
        // Empties everything that identifies an account, matching the rule for "10" that disables
        // these edits.
        for (const char *c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                              "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
            campo(c).clear();
        break;
    default:
        // Covers the items from position 6 on: slips, payments with a barcode and taxes.
        if (novo)
            campo("FINALIDADE_DOC").setValue(QStringLiteral("98"));
        // Position 11 is form "18", DARF Simples. A new line starts with the revenue code "6106"
        // and an accumulated gross revenue of zero; existing lines keep theirs.
        if (item == 11 && novo) {
            campo("CODIGO_RECEITA_TRIBUTO").setValue(QStringLiteral("6106"));
            campo("VALOR_RECEITA_BRUTA_ACUMULADA").setValue(0);
        }
        break;
    }
}

// Maps a combo's name and item position to the code of the form. "dbFormaLancamentoCtb" with item
// 3 gives "081". Since the fixed combos store only the description, this position is the only way
// from the screen to the code.
QString TF_Titulo_Pagar_Detalhe_Modalidade::CodigoDaForma(const QString &combo, int item) const
{
    for (const Banco &b : Bancos())
        if (combo == QLatin1String(b.combo))
            return item >= 0 && item < int(b.formas.size()) ? QString::fromLatin1(b.formas[size_t(item)].codigo)
                                                            : QString();
    // Reached when no bank has a combo of this name. The callers get the same empty string as for
    // an item out of range, so the two cases cannot be told apart.
    return {};
}
