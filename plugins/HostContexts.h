#pragma once
// Stand-in entries: windows of a library that the ERP opens from its own windows and menus (the
// purchase menu, the entry-invoice menu, the queries menu), which the stand-in host does not
// have. Each such window gets an exported entry of its own beside the library's form entries,
// named ex_<window>, with the form entries' two arguments: the first is the context that the
// host window would supply (one of the plain structures below) where a form entry ignores it,
// the second asks for a modal window. The entry shows its window as a form entry does, modal
// after the frame's clock check.
//
// The host and every library carry their own copy of the platform, so this header is
// header-only and speaks only standard and Qt types, as FreightBillList.h does.
#include <QList>
#include <QString>

namespace zorva {

// The ERP's purchase menu: the purchase-order list of a company, as the menu opens it (the
// order detail shows all its tabs).
struct ContextoCompras {
    int empresa = 0;
};

// The ERP's entry-invoice menu: the entry invoices of a company.
struct ContextoNotasEntrada {
    int empresa = 0;
};

// The ERP's payables menu: the payable titles ("Título a Pagar") of a company.
struct ContextoContasPagar {
    int empresa = 0;
};

// The ERP's receivables menu: the receivable titles ("Títulos a Receber") of a company.
struct ContextoContasReceber {
    int empresa = 0;
};

// The ERP's queries menu: the taxpayer-registry query of a document (a CNPJ of 14 digits or a
// CPF of 11, digits only), or the postal-code search.
struct ContextoConsultas {
    enum class Consulta { Cadastro, Cep };
    Consulta consulta = Consulta::Cadastro;
    int empresa = 0;
    QString documento;
};

// The ERP's windows that hand documents to the e-document manager console ("Gerenciador e-Doc"):
// the manual invoice's NF-e (one note), the settlement form's "e&Doc" (the notes of a cattle
// purchase order) and the load invoicing list (the notes of the load lists it selected).
struct ContextoDocumentosEletronicos {
    enum class Documentos { Nota, OrdemCompra, Romaneios };
    Documentos documentos = Documentos::Nota;
    int empresa = 0;
    qint64 id = 0;           // the note (Nota) or the purchase order (OrdemCompra)
    QList<qint64> romaneios; // the load lists (Romaneios)
};

// The purchase-order detail's "Solicitar Monitoramento": the socio-environmental monitoring of a
// property of an order (its id), asked of the outside service.
struct ContextoMonitoramento {
    int empresa = 0;
    long long ordem = 0;
};

// The entry-invoice detail's due dates ("Título Adiantamento"): the advance titles an entry
// invoice (its SEQUENCIAL_NOTA_ENTRADA) may take from its supplier.
struct ContextoTituloAdiantamentoNota {
    int empresa = 0;
    long long nota = 0;
};

// The windows that hand receivable titles to the bank-slip engine (the slip print dialog of a
// title, the mass slips of the title list): the slips of these titles (SEQUENCIAL_TITULO_RECEBER),
// their stored ones or new ones for those without, viewed as one file and mailed to the payer.
struct ContextoBoletos {
    int empresa = 0;
    QList<qint64> titulos;
};

// The e-document console's "Documentos" printing the trade bills of outgoing invoices
// (SEQUENCIAL_NOTA_SAIDA): one page per instalment title, previewed.
struct ContextoDuplicatas {
    int empresa = 0;
    QList<qint64> notas;
};

enum class TipoContexto {
    Compras,
    NotasEntrada,
    Consultas,
    ContasPagar,
    ContasReceber,
    DocumentosEletronicos,
    Monitoramento,
    TituloAdiantamentoNota,
    Boletos,
    Duplicatas
};

struct EntradaSubstituta {
    const char *biblioteca; // the library's name (its file is lib<name>.so)
    const char *entrada;
    TipoContexto contexto;
    const char *janelaDoHost; // the host window the entry stands for
};

// Every stand-in entry of the libraries, in one place: the host reads from here which context
// an entry takes, the export check of the test suite which entries each library may export,
// and the README lists them. A new stand-in entry is a line here, its function in the library's
// Entries.cpp and, for a new kind of context, its structure above and its arguments in the host.
inline constexpr EntradaSubstituta kEntradasSubstitutas[] = {
    {"cattlebilling", "ex_ordem_compra", TipoContexto::Compras, "the purchase menu (\"Ordens de Compra\")"},
    {"cattlebilling", "ex_nota_entrada", TipoContexto::NotasEntrada, "the entry-invoice menu"},
    {"cattlebilling", "ex_consultas", TipoContexto::Consultas,
     "the queries menu (\"Consulta Cadastro\", \"Pesquisa CEP\")"},
    {"cattlebilling", "ex_titulo_pagar", TipoContexto::ContasPagar, "the payables menu (\"Título a Pagar\")"},
    {"cattlebilling", "ex_titulo_receber", TipoContexto::ContasReceber, "the receivables menu (\"Títulos a Receber\")"},
    {"cattlebilling", "ex_liquidacao_titulos", TipoContexto::ContasReceber,
     "the receivables menu (\"Liquidação de Títulos\")"},
    {"cattlebilling", "ex_instrucao_titulo", TipoContexto::ContasReceber,
     "the receivables menu (\"Instruções\": collection instructions for many titles)"},
    {"cattlebilling", "ex_gerenciador_edoc", TipoContexto::DocumentosEletronicos,
     "the windows that hand notes to the e-document manager (\"Gerenciador e-Doc\"): a manual invoice, "
     "the settlement form's \"e&Doc\", the load invoicing list"},
    {"cattlebilling", "ex_boletos_nota_faturada", TipoContexto::DocumentosEletronicos,
     "the windows that print the bank slips of invoiced notes (\"Detalhe Nota Faturada\"): a manual invoice, "
     "the invoiced notes of a load"},
    {"cattlebilling", "ex_monitoramento_propriedade", TipoContexto::Monitoramento,
     "the purchase-order detail's \"Solicitar Monitoramento\""},
    {"cattlebilling", "ex_titulo_adiantamento_nota", TipoContexto::TituloAdiantamentoNota,
     "the entry-invoice detail's due dates (\"Título Adiantamento\")"},
    {"cattlebilling", "ex_boletos_titulos", TipoContexto::Boletos,
     "the windows that hand receivable titles to the bank-slip engine (the slip print dialog)"},
    {"cattlebilling", "ex_duplicatas_notas", TipoContexto::Duplicatas,
     "the e-document console's \"Documentos\" (the trade bills of outgoing invoices)"},
    {"cattlebilling", "ex_boleto_complementar", TipoContexto::Boletos,
     "the title editor's \"Boleto\" tab (\"Complementar\", \"Substituir\"): the first title's complementary "
     "or substitute slip title"},
};

// The stand-in entry of that name, or null.
inline const EntradaSubstituta *entradaSubstituta(const QByteArray &entrada)
{
    for (const EntradaSubstituta &e : kEntradasSubstitutas)
        if (entrada == e.entrada)
            return &e;
    return nullptr;
}

} // namespace zorva
