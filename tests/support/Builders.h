#pragma once
// Business rows for tests: each builder inserts its row (and what belongs to it) with sensible
// defaults when made, and removes it, with whatever hangs on it, when it goes out of scope, so a
// test depends on its own rows and not on the demo data's ids and amounts. Rows are written
// through the administrator connection; a removal that fails is reported as a test failure.
//
//   Empresa empresa;                              // company with its parameters
//   Pecuarista pecuarista;                        // rancher, supplier, one rural property
//   OrdemCompra ordem(empresa, pecuarista);       // received order, one item, one priced lot
//   Acerto acerto(ordem);                         // settlement of all its lots
//   NotaEntrada nota(acerto);                     // the settlement's entry invoice
//
// Amounts are decimal texts ("300.00"), exact as the columns hold them. Species of cattle and
// other reference rows (species 1 "Boi Gordo") are registry data of the template; the registry
// rows a payment needs (payment forms, title species, accounting items and their ledger
// accounts, occurrences) have builders of their own, with codes above the template's unless the
// test names its own:
//
//   FormaPagamento prazo;                                  // 30 days, on term
//   EspecieTitulo especie;  Empenho empenho;               // title species, accounting item
//   FormaPagamentoOrdem parcela(ordem, prazo);             // a payment form of the order
//   FormaPagamentoAcerto linha(acerto, prazo, {...});      // a payment line of the settlement
//   TituloPagar titulo(empresa, {...});                    // a payable title
//   Ocorrencia desconto; OcorrenciaAcerto o(acerto, desconto);
//   CarcacaPesagem carcaca(ordem.lotes().first());         // a weighed carcass of a lot
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace testing_support {

struct EmpresaDados {
    QString razaoSocial = QStringLiteral("Frigorífico de Teste Ltda");
    QString cgc = QStringLiteral("11.222.333/0001-81");
    QString cidade = QStringLiteral("Campo Grande");
    QString uf = QStringLiteral("MS");
    QString serie = QStringLiteral("1");         // series of the entry invoices
    QString unidadeCompra = QStringLiteral("A"); // 'A' by arroba, 'K' by kilogram
    QString unidadeMedidaNota = QStringLiteral("CB");
};

class Empresa {
public:
    explicit Empresa(const EmpresaDados &dados = {});
    ~Empresa();
    Empresa(const Empresa &) = delete;
    Empresa &operator=(const Empresa &) = delete;
    int codigo() const { return m_codigo; }

private:
    int m_codigo = 0;
};

struct PecuaristaDados {
    QString nome = QStringLiteral("Pecuarista de Teste");
    QString tipoEntidade = QStringLiteral("F"); // 'F' person, 'J' legal entity
    QString cpfCnpj = QStringLiteral("123.456.789-09");
    QString uf = QStringLiteral("MS");
    QString propriedade = QStringLiteral("Fazenda de Teste");
    QString inscricaoProdutor = QStringLiteral("28.123.456-7");
    QString cep; // a postal code of the registry, or none
    // With an entity of the register (ZORVA_VEN.ENTIDADE), active or not; none by default.
    std::optional<bool> entidadeAtiva;
};

class Pecuarista {
public:
    explicit Pecuarista(const PecuaristaDados &dados = {});
    ~Pecuarista();
    Pecuarista(const Pecuarista &) = delete;
    Pecuarista &operator=(const Pecuarista &) = delete;
    qint64 idEntidade() const { return m_entidade; }
    qint64 codigoFornecedor() const { return m_fornecedor; }
    qint64 idPropriedadeRural() const { return m_propriedade; }

private:
    qint64 m_entidade = 0, m_fornecedor = 0, m_propriedade = 0;
};

struct ItemOrdemDados {
    int especie = 1;
    int quantidade = 20;
    QString pesoMedio = QStringLiteral("18.5000"); // in the purchase unit
    QString valorArroba = QStringLiteral("300.000000");
};

// A slaughter lot with one price row of carcass weight.
struct LoteDados {
    int especie = 1;
    int quantidade = 20;
    QString pesoLiquido = QStringLiteral("5400.000");     // kg
    QString valorUnitario = QStringLiteral("300.000000"); // per purchase unit
};

struct OrdemCompraDados {
    QString situacao = QStringLiteral("RE"); // received
    QDate dataAbate = QDate::currentDate();
    bool liberadaFaturamento = true;
    QList<ItemOrdemDados> itens = {ItemOrdemDados{}};
    QList<LoteDados> lotes = {LoteDados{}};
    QString situacaoLote = QStringLiteral("C"); // SITUACAO_LOTE of its lots ('R': lots of real settlements)
};

class OrdemCompra {
public:
    OrdemCompra(const Empresa &empresa, const Pecuarista &pecuarista, const OrdemCompraDados &dados = {});
    ~OrdemCompra();
    OrdemCompra(const OrdemCompra &) = delete;
    OrdemCompra &operator=(const OrdemCompra &) = delete;
    qint64 id() const { return m_id; }
    int codigoEmpresa() const { return m_empresa; }
    qint64 idPropriedadeRural() const { return m_propriedade; }
    const QList<qint64> &lotes() const { return m_lotes; }

private:
    qint64 m_id = 0;
    int m_empresa = 0;
    qint64 m_propriedade = 0;
    QList<qint64> m_lotes;
};

struct AcertoDados {
    QString aliquotaFunrural = QStringLiteral("1.5000");
    QString valorAdiantamento = QStringLiteral("0");
    bool encerrado = false;
    QString situacao = QStringLiteral("C"); // SITUACAO_ACERTO
    std::optional<QDate> data;              // none: the order's slaughter day at 14:00
    bool comLotes = true;                   // false: a settlement of no lot yet
    QString valorLiquido;                   // "": the value computed from the lots
};

// A settlement of the order's rural property covering all the order's lots (unless told
// otherwise); its gross value is the value of their carcass-weight prices, less Funrural and
// advance.
class Acerto {
public:
    explicit Acerto(const OrdemCompra &ordem, const AcertoDados &dados = {});
    ~Acerto();
    Acerto(const Acerto &) = delete;
    Acerto &operator=(const Acerto &) = delete;
    qint64 id() const { return m_id; }
    qint64 idOrdemCompra() const { return m_ordem; }

private:
    qint64 m_id = 0;
    qint64 m_ordem = 0;
};

struct NotaEntradaDados {
    QString especie = QStringLiteral("NFe");
    QString situacao = QStringLiteral("F");
    qint64 numero = 0;            // 0: the invoice's own sequential number
    std::optional<QDate> emissao; // none: the settlement's day
    std::optional<QDate> entrada; // none: the emission day
    qint64 categoria = 0;         // SEQUENCIAL_CATEGORIA_ENTRADA (none when 0)
    QString formaPagamentoSefaz;  // the payment means and its description ("": none)
    QString descricaoMeioPagamentoSefaz;
    QString situacaoNfe; // with an NF-e record in this situation ("": none), removed with the invoice
    QString valorItemEspecie; // with one species item (species 1, one head) of this value ("": none)
    QString origem = QStringLiteral("F");
    bool propria = true; // false: another invoice of the settlement (a legal entity's), not set as its own
};

// The entry invoice a posting makes of a settlement, linked to it.
class NotaEntrada {
public:
    explicit NotaEntrada(const Acerto &acerto, const NotaEntradaDados &dados = {}) : NotaEntrada(acerto.id(), dados) {}
    // Of a settlement a window made, or one a test holds by its key.
    explicit NotaEntrada(qint64 idAcerto, const NotaEntradaDados &dados = {});
    ~NotaEntrada();
    NotaEntrada(const NotaEntrada &) = delete;
    NotaEntrada &operator=(const NotaEntrada &) = delete;
    qint64 sequencial() const { return m_sequencial; }
    qint64 idNotaFiscal() const { return m_nfe; } // its NF-e record (0: none)

private:
    qint64 m_sequencial = 0;
    qint64 m_nfe = 0;
};

// A sales-order category as a new one starts (operation "V", species "NF", series "1", payment
// means "99" described), with the columns given as text values ("" stores null); removed with
// its allowed companies and EFD adjustments.
struct CategoriaPedidoDados {
    QString descricao = QStringLiteral("Categoria de Teste");
    QList<QPair<QString, QString>> colunas; // column, value
};

class CategoriaPedido {
public:
    explicit CategoriaPedido(const CategoriaPedidoDados &dados = {});
    ~CategoriaPedido();
    CategoriaPedido(const CategoriaPedido &) = delete;
    CategoriaPedido &operator=(const CategoriaPedido &) = delete;
    qint64 sequencial() const { return m_sequencial; }

private:
    qint64 m_sequencial = 0;
};

// The sales parameters of a company for its entry invoices: NF-e use and environment (1
// production, 2 homologation), the emitter, number control and the raw-material species and
// series; removed with the numbers its series handed out.
struct ParametrosVendasDados {
    int utilizaNfe = 0;
    int ambiente = 2;
    int tipoEmissor = 0;
    int controlaNumeracao = 1;
    QString especie = QStringLiteral("NFe");
    QString serie = QStringLiteral("1");
    QString especieDevolucao = QStringLiteral("NFe");
    QString serieDevolucao = QStringLiteral("9");
};

class ParametrosVendas {
public:
    ParametrosVendas(const Empresa &empresa, const ParametrosVendasDados &dados = {});
    ~ParametrosVendas();
    ParametrosVendas(const ParametrosVendas &) = delete;
    ParametrosVendas &operator=(const ParametrosVendas &) = delete;

private:
    int m_empresa = 0;
};

// An entry invoice typed by a clerk: one description item of its value, its ICMS row (unless
// told otherwise), category 1 ("NOTA FISCAL DE SERVIÇOS" of the template); removed with its
// items, taxes and payable titles. With `especieGado` it gets a species item instead, as a
// billed invoice has.
struct NotaEntradaAvulsaDados {
    qint64 numero = 1;
    QString especie = QStringLiteral("NFe");
    QString serie = QStringLiteral("1");
    QString origem = QStringLiteral("F");
    QString situacao = QStringLiteral("F");
    QString valorTotal = QStringLiteral("100.00");
    QString pesoLiquido = QStringLiteral("0");
    QString quantidade = QStringLiteral("1");
    QString especieVolumes;
    QString tipoFrete = QStringLiteral("F");
    int categoria = 1;
    int acertoPessoaJuridica = 0;
    QDate emissao = QDate::currentDate();
    bool comTributacao = true;
    bool especieGado = false;
    qint64 transportadora = 0;
    qint64 ordemCompra = 0;     // the purchase order it belongs to (none when 0)
    qint64 idNotaFiscal = 0;    // its NF-e record (none when 0)
    QString usoInterno;         // USO_INTERNO ("": none)
    qint64 notaComplemento = 0; // the number of the invoice it complements (none when 0)...
    QString serieComplemento;   // ...and its series
};

class NotaEntradaAvulsa {
public:
    NotaEntradaAvulsa(const Empresa &empresa, const Pecuarista &fornecedor, const NotaEntradaAvulsaDados &dados = {});
    ~NotaEntradaAvulsa();
    NotaEntradaAvulsa(const NotaEntradaAvulsa &) = delete;
    NotaEntradaAvulsa &operator=(const NotaEntradaAvulsa &) = delete;
    qint64 sequencial() const { return m_sequencial; }

private:
    qint64 m_sequencial = 0;
};

// An entry-invoice category as a new one starts (every switch 0 but the defaults of a new
// category, payment means "99" described), with the columns given as text values ("" stores
// null); removed at the end of its scope.
struct CategoriaNotaEntradaDados {
    QString descricao = QStringLiteral("CATEGORIA DE TESTE");
    QList<QPair<QString, QString>> colunas; // column, value
};

class CategoriaNotaEntrada {
public:
    explicit CategoriaNotaEntrada(const CategoriaNotaEntradaDados &dados = {});
    ~CategoriaNotaEntrada();
    CategoriaNotaEntrada(const CategoriaNotaEntrada &) = delete;
    CategoriaNotaEntrada &operator=(const CategoriaNotaEntrada &) = delete;
    qint64 sequencial() const { return m_sequencial; }

private:
    qint64 m_sequencial = 0;
};

// A payment form of the registry (ZORVA_MAT.FORMA_PAGAMENTO): its days (none: no term of its
// own) and its kind ('VI' cash, 'PR' on term, or none).
struct FormaPagamentoDados {
    qint64 codigo = 0; // 0: the next free code above the template's
    QString descricao = QStringLiteral("FORMA DE TESTE");
    std::optional<int> dias = 30;
    QString tipo = QStringLiteral("PR");
};

class FormaPagamento {
public:
    explicit FormaPagamento(const FormaPagamentoDados &dados = {});
    ~FormaPagamento();
    FormaPagamento(const FormaPagamento &) = delete;
    FormaPagamento &operator=(const FormaPagamento &) = delete;
    qint64 codigo() const { return m_codigo; }

private:
    qint64 m_codigo = 0;
};

// A species of title (ZORVA_FIN.ESPECIE_TITULO), accounted unless told otherwise.
struct EspecieTituloDados {
    qint64 sequencial = 0; // 0: the next free one above the template's
    QString codigoEspecie = QStringLiteral("TT");
    QString descricao = QStringLiteral("TITULO DE TESTE");
    bool contabilizar = true;
};

class EspecieTitulo {
public:
    explicit EspecieTitulo(const EspecieTituloDados &dados = {});
    ~EspecieTitulo();
    EspecieTitulo(const EspecieTitulo &) = delete;
    EspecieTitulo &operator=(const EspecieTitulo &) = delete;
    qint64 sequencial() const { return m_sequencial; }

private:
    qint64 m_sequencial = 0;
};

// An accounting item (ZORVA_GER.EMPENHO), active and financial unless told otherwise, in a group
// of items when one is named.
struct EmpenhoDados {
    qint64 codigo = 0; // 0: the next free code above the template's
    QString descricao = QStringLiteral("EMPENHO DE TESTE");
    qint64 grupo = 0; // ZORVA_GER.GRUPO_EMPENHO (none when 0)
    bool ativo = true;
    bool financeiro = true;
};

class Empenho {
public:
    explicit Empenho(const EmpenhoDados &dados = {});
    ~Empenho();
    Empenho(const Empenho &) = delete;
    Empenho &operator=(const Empenho &) = delete;
    qint64 codigo() const { return m_codigo; }

private:
    qint64 m_codigo = 0;
};

// The ledger account of an accounting item (ZORVA_FIS.CONTA_CONTABIL, account number = the
// item's code) in a company's chart (none: the unified chart), with or without cost centres;
// removed with its cost objects.
struct ContaContabilDados {
    qint64 codigo = 0; // 0: the next free key
    int empresa = 0;   // 0: no company
    QString descricao = QStringLiteral("CONTA DE TESTE");
    bool possuiCentroCusto = false;
    qint64 pai = 0; // the parent account's key (none when 0)
    bool ativa = true;
};

class ContaContabil {
public:
    ContaContabil(const Empenho &empenho, const ContaContabilDados &dados = {});
    ~ContaContabil();
    ContaContabil(const ContaContabil &) = delete;
    ContaContabil &operator=(const ContaContabil &) = delete;
    qint64 codigo() const { return m_codigo; }

private:
    qint64 m_codigo = 0;
};

// An occurrence of the registry (ZORVA_PEC.OCORRENCIA): 'C' credit, 'D' debit, 'M' shown only.
struct OcorrenciaDados {
    int codigo = 0; // 0: the next free code above the template's
    QString descricao = QStringLiteral("OCORRENCIA DE TESTE");
    QString tipo = QStringLiteral("D");
    bool geraNotaComplemento = false;
};

class Ocorrencia {
public:
    explicit Ocorrencia(const OcorrenciaDados &dados = {});
    ~Ocorrencia();
    Ocorrencia(const Ocorrencia &) = delete;
    Ocorrencia &operator=(const Ocorrencia &) = delete;
    int codigo() const { return m_codigo; }

private:
    int m_codigo = 0;
};

// An occurrence of a settlement (ZORVA_PEC.OCORRENCIA_ACERTO), typed by the clerk ('M') unless
// told otherwise, of one of its entry invoices or of none.
struct OcorrenciaAcertoDados {
    QString valor = QStringLiteral("10.00");
    qint64 notaEntrada = 0;   // SEQUENCIAL_NOTA_ENTRADA (none when 0)
    qint64 idRetencaoIva = 0; // ID_RETENCAO_IVA (none when 0)
    QString origem = QStringLiteral("M");
    qint64 idAcertoNotaFiscal = 0; // the settlement's invoice it is typed on (none when 0)
};

class OcorrenciaAcerto {
public:
    // `codigoOcorrencia` 0 leaves the settlement's occurrence without a code.
    OcorrenciaAcerto(const Acerto &acerto, int codigoOcorrencia, const OcorrenciaAcertoDados &dados = {});
    OcorrenciaAcerto(const Acerto &acerto, const Ocorrencia &ocorrencia, const OcorrenciaAcertoDados &dados = {})
        : OcorrenciaAcerto(acerto, ocorrencia.codigo(), dados)
    {
    }
    ~OcorrenciaAcerto();
    OcorrenciaAcerto(const OcorrenciaAcerto &) = delete;
    OcorrenciaAcerto &operator=(const OcorrenciaAcerto &) = delete;
    qint64 id() const { return m_id; }

private:
    qint64 m_id = 0;
};

// A payment form of a purchase order (ZORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA): its share of the
// order, due date, kind ('VI' cash, 'PR' on term) and title species; a value given is the
// instalment's own. Empty texts and zero keys store null.
struct FormaPagamentoOrdemDados {
    QString porcentagem = QStringLiteral("100");
    QString percentual;        // the older share column
    std::optional<QDate> data; // due date (none: null)
    QString formaPagamento = QStringLiteral("VI");
    qint64 especieTitulo = 1; // SEQUENCIAL_ESPECIE_TITULO (none when 0)
    QString valorParcela;
    QString caixaDisponivel;
};

class FormaPagamentoOrdem {
public:
    FormaPagamentoOrdem(const OrdemCompra &ordem, qint64 codigoFormaPagamento,
                        const FormaPagamentoOrdemDados &dados = {})
        : FormaPagamentoOrdem(ordem.id(), codigoFormaPagamento, dados)
    {
    }
    // Of an order a window made (its key).
    FormaPagamentoOrdem(qint64 idOrdemCompra, qint64 codigoFormaPagamento, const FormaPagamentoOrdemDados &dados = {});
    FormaPagamentoOrdem(const OrdemCompra &ordem, const FormaPagamento &forma,
                        const FormaPagamentoOrdemDados &dados = {})
        : FormaPagamentoOrdem(ordem, forma.codigo(), dados)
    {
    }
    ~FormaPagamentoOrdem();
    FormaPagamentoOrdem(const FormaPagamentoOrdem &) = delete;
    FormaPagamentoOrdem &operator=(const FormaPagamentoOrdem &) = delete;
    qint64 id() const { return m_id; }

private:
    qint64 m_id = 0;
};

// A payment line of a settlement (ZORVA_PEC.ACERTO_FORMA_PAGAMENTO), of one of its entry
// invoices or of none: 'C' to be paid (the default) or 'R' paid. Empty texts and zero keys
// store null.
struct FormaPagamentoAcertoDados {
    qint64 notaEntrada = 0; // SEQUENCIAL_NOTA_ENTRADA
    qint64 codigoFormaPagamento = 0;
    qint64 especieTitulo = 0; // SEQUENCIAL_ESPECIE_TITULO
    qint64 empenho = 0;       // CODIGO_EMPENHO
    std::optional<QDate> data;
    QString percentagem;
    QString valor = QStringLiteral("100.00");
    QString valorAdiantamento;
    QString valorOcorrencia;
    QString valorAbatimentoDev;
    qint64 tituloPagar = 0; // SEQUENCIAL_TITULO_PAGAR
    qint64 notaOcorrenciaComplemento = 0;
    QString situacao = QStringLiteral("C");
};

class FormaPagamentoAcerto {
public:
    FormaPagamentoAcerto(const Acerto &acerto, const FormaPagamentoAcertoDados &dados = {})
        : FormaPagamentoAcerto(acerto.id(), dados)
    {
    }
    // Of a settlement a window made, or one a test holds by its key.
    FormaPagamentoAcerto(qint64 idAcerto, const FormaPagamentoAcertoDados &dados = {});
    ~FormaPagamentoAcerto();
    FormaPagamentoAcerto(const FormaPagamentoAcerto &) = delete;
    FormaPagamentoAcerto &operator=(const FormaPagamentoAcerto &) = delete;
    qint64 id() const { return m_id; }

private:
    qint64 m_id = 0;
};

// An instalment of an entry invoice (ZORVA_MAT.VENCIMENTOS_NOTA), with its payable title or none.
struct VencimentoNotaDados {
    int parcela = 1;
    std::optional<QDate> vencimento;
    QString valor = QStringLiteral("100.00");
    qint64 tituloPagar = 0;
    QString valorPago;     // the part of the title that pays the invoice (empty: null)
    qint64 fornecedor = 0; // the invoice's supplier (0: none)
};

class VencimentoNota {
public:
    VencimentoNota(qint64 sequencialNotaEntrada, const VencimentoNotaDados &dados = {});
    ~VencimentoNota();
    VencimentoNota(const VencimentoNota &) = delete;
    VencimentoNota &operator=(const VencimentoNota &) = delete;

private:
    qint64 m_nota = 0;
    int m_parcela = 0;
};

// A payable title (ZORVA_FIN.TITULO_PAGAR) of a company (0: none), of an entry invoice or of
// none; open unless a payment date is given. Empty texts and zero keys store null.
struct TituloPagarDados {
    qint64 sequencial = 0; // 0: the next of the titles' sequence
    qint64 fornecedor = 0;
    qint64 notaEntrada = 0;
    QString numero;
    std::optional<QDate> emissao;
    std::optional<QDate> vencimento;
    std::optional<QDate> baixa;
    QString valor = QStringLiteral("100.00");
    QString origem;
    qint64 especie = 0;        // ZORVA_FIN.ESPECIE_TITULO (none when 0)
    int empresaLocal = 0;      // the collection place (0: the title's company)
    QString numeroBanco;       // NUMERO_TITULO_BANCO
    QString situacaoAprovacao; // empty: the column's default, 'N'
};

// Removed with its approval events, payments, occurrences, cost shares and modality lines.
class TituloPagar {
public:
    explicit TituloPagar(int empresa, const TituloPagarDados &dados = {});
    explicit TituloPagar(const Empresa &empresa, const TituloPagarDados &dados = {})
        : TituloPagar(empresa.codigo(), dados)
    {
    }
    ~TituloPagar();
    TituloPagar(const TituloPagar &) = delete;
    TituloPagar &operator=(const TituloPagar &) = delete;
    qint64 sequencial() const { return m_sequencial; }

private:
    qint64 m_sequencial = 0;
};

// Removes a payable title a window stored (with what hangs on it), as TituloPagar removes its own.
void RemoveTituloPagar(qint64 sequencial);

// A cost object (ZORVA_GER.OBJETO_CUSTO), active unless told otherwise, one of the clerk's own
// objects (ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO of the employee whose login is "faturista") when
// asked; removed with its links to expense items and ledger accounts.
struct ObjetoCustoDados {
    qint64 codigo = 0; // 0: the next free code above the template's
    QString descricao = QStringLiteral("OBJETO DE TESTE");
    bool ativo = true;
    bool doUsuario = true;
};

class ObjetoCusto {
public:
    explicit ObjetoCusto(const ObjetoCustoDados &dados = {});
    ~ObjetoCusto();
    ObjetoCusto(const ObjetoCusto &) = delete;
    ObjetoCusto &operator=(const ObjetoCusto &) = delete;
    qint64 codigo() const { return m_codigo; }
    // The company books the expense item on this object (ZORVA_GER.EMPENHO_CONTA).
    void ligaEmpenho(const Empenho &empenho, int empresa);
    // The object is configured for the ledger account (ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO).
    void configuraConta(const ContaContabil &conta);

private:
    qint64 m_codigo = 0;
};

// A client (ZORVA_FIN.CLIENTE) with its trade name and postal code.
struct ClienteFinanceiroDados {
    QString razaoSocial = QStringLiteral("Cliente de Teste Ltda");
    QString nomeFantasia = QStringLiteral("CLIENTE TESTE");
    QString cgc = QStringLiteral("45.210.338/0001-91");
    QString cep; // a postal code of the registry, or none
    // With an entity of the register (ZORVA_VEN.ENTIDADE), active or not; none by default.
    std::optional<bool> entidadeAtiva;
};

class ClienteFinanceiro {
public:
    explicit ClienteFinanceiro(const ClienteFinanceiroDados &dados = {});
    ~ClienteFinanceiro();
    ClienteFinanceiro(const ClienteFinanceiro &) = delete;
    ClienteFinanceiro &operator=(const ClienteFinanceiro &) = delete;
    qint64 codigo() const { return m_codigo; }

private:
    qint64 m_codigo = 0;
};

// A bank account (ZORVA_FIN.CONTA_CORRENTE) of a bank, in an agency of its own, of a company,
// active ('S') unless told otherwise, collecting through a correspondent account when one is
// named; removed with its agency.
struct ContaCorrenteDados {
    int banco = 237;
    QString numero = QStringLiteral("70001");
    QString digito = QStringLiteral("1");
    QString nome = QStringLiteral("CONTA DE TESTE");
    int empresa = 0; // none
    bool ativa = true;
    qint64 correspondente = 0; // SEQ_CONTA_CORRESPONDENTE (none when 0)
};

class ContaCorrente {
public:
    explicit ContaCorrente(const ContaCorrenteDados &dados = {});
    ~ContaCorrente();
    ContaCorrente(const ContaCorrente &) = delete;
    ContaCorrente &operator=(const ContaCorrente &) = delete;
    qint64 sequencial() const { return m_sequencial; }

private:
    qint64 m_sequencial = 0;
};

// A receivable title (ZORVA_FIN.TITULO_RECEBER) of a company (0: none); removed with its links
// to outgoing invoices.
struct TituloReceberDados {
    qint64 sequencial = 0; // 0: the next of the titles' sequence
    qint64 especieCobranca = 0;
    qint64 fornecedor = 0;
    QString numero;
    std::optional<QDate> emissao;
    std::optional<QDate> vencimento;
    QString valor = QStringLiteral("100.00");
    QString valorRecebido = QStringLiteral("0");
    int banco = 0;
    qint64 contaCorrente = 0;
    qint64 contaCorrespondente = 0;
    // What the title list joins and shows (0 or empty: none).
    int empresaLocal = 0;     // 0: the title's company
    qint64 especieTitulo = 0; // ZORVA_FIN.ESPECIE_TITULO
    qint64 empenho = 0;       // ZORVA_GER.EMPENHO
    qint64 cliente = 0;       // ZORVA_FIN.CLIENTE
    qint64 emitente = 0;      // the issuing client
    qint64 agente = 0;        // ZORVA_FIN.REPRESENTANTE
    int indice = 1;           // the currency
    QString origem = QStringLiteral("D");
    std::optional<QDate> baixa; // settled on
    QString usuarioCriacao = QStringLiteral("FATURISTA");
    // What a settlement reads beside the value: the fine (an amount once overdue), the daily
    // interest, the early-payment discount (a percentage) until its date, the rebate, the bank's
    // number of the slip.
    QString multa = QStringLiteral("0");
    QString moraDiaria = QStringLiteral("0");
    QString desconto = QStringLiteral("0");
    std::optional<QDate> dataDesconto;
    QString abatimento = QStringLiteral("0");
    QString numeroBanco;
};

class TituloReceber {
public:
    explicit TituloReceber(int empresa, const TituloReceberDados &dados = {});
    explicit TituloReceber(const Empresa &empresa, const TituloReceberDados &dados = {})
        : TituloReceber(empresa.codigo(), dados)
    {
    }
    ~TituloReceber();
    TituloReceber(const TituloReceber &) = delete;
    TituloReceber &operator=(const TituloReceber &) = delete;
    qint64 sequencial() const { return m_sequencial; }

private:
    qint64 m_sequencial = 0;
};

// A settlement type (ZORVA_FIN.TIPO_BAIXA) usable for receivables, with its default bank account
// and history; removed with its permissions, the settlements recorded with it (bank movements
// included) and the work rows prepared with it.
struct TipoBaixaDados {
    int codigo = 0; // 0: the next free code
    QString descricao = QStringLiteral("BAIXA DE TESTE");
    QString tipo = QStringLiteral("B");
    int receber = 1;
    qint64 contaCorrente = 0; // ZORVA_FIN.CONTA_CORRENTE, 0: none
    bool permiteAlterarConta = false;
    int historico = 0; // ZORVA_FIN.HISTORICO_BANCARIO, 0: none
    bool permiteAlterarHistorico = false;
};

class TipoBaixa {
public:
    explicit TipoBaixa(const TipoBaixaDados &dados = {});
    ~TipoBaixa();
    TipoBaixa(const TipoBaixa &) = delete;
    TipoBaixa &operator=(const TipoBaixa &) = delete;
    int codigo() const { return m_codigo; }

private:
    int m_codigo = 0;
};

// A weighed carcass of a slaughter lot (ZORVA_PEC.CARCACA_PESAGEM): its two sides' numbers and
// weights (none by default, as a carcass the weighing has only registered).
struct CarcacaPesagemDados {
    int especie = 1;
    int carcaca1 = 0; // 0: none
    int carcaca2 = 0;
    QString peso1;
    QString peso2;
    qint64 classificacao = 0;
    std::optional<QDateTime> dataPesagem;
    qint64 tipificacao = 0; // side A's typing and quality, then side B's typing (0: none)
    qint64 qualidade = 0;
    qint64 tipificacaoB = 0;
    QString percentualDesconto; // weight discount in percent ("": none)
    QString origem;             // "B" balance, "M" manual ("": none)
};

class CarcacaPesagem {
public:
    explicit CarcacaPesagem(qint64 idLoteAbate, const CarcacaPesagemDados &dados = {});
    ~CarcacaPesagem();
    CarcacaPesagem(const CarcacaPesagem &) = delete;
    CarcacaPesagem &operator=(const CarcacaPesagem &) = delete;
    qint64 id() const { return m_id; }

private:
    qint64 m_id = 0;
};

} // namespace testing_support
