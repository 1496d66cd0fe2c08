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
// Amounts are decimal texts ("300.00"), exact as the columns hold them. Species and other
// reference rows (species 1 "Boi Gordo") are registry data of the template. Payable titles are
// not built here: the database stand-in has no table of them yet.
#include <QDate>
#include <QList>
#include <QString>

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
};

// A settlement of the order's rural property covering all the order's lots; its gross value
// is the value of their carcass-weight prices, less Funrural and advance.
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
    qint64 numero = 0; // 0: the invoice's own sequential number
};

// The entry invoice a posting makes of a settlement, linked to it.
class NotaEntrada {
public:
    explicit NotaEntrada(const Acerto &acerto, const NotaEntradaDados &dados = {});
    ~NotaEntrada();
    NotaEntrada(const NotaEntrada &) = delete;
    NotaEntrada &operator=(const NotaEntrada &) = delete;
    qint64 sequencial() const { return m_sequencial; }

private:
    qint64 m_sequencial = 0;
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

} // namespace testing_support
