#pragma once
// The entry invoice that posting a settlement creates: its number, series and species. Numbers
// are taken in the caller's transaction from the one numbering of entry invoices, so no other
// clerk gets the same number at the same moment and a posting that rolls back gives it back.
#include <QString>

namespace gera_nota_entrada {

// What the settlement window holds of its company: the company and its NF-e switch and
// environment (1: production, 2: homologation).
struct AmbienteNota {
    double codigoEmpresa = 0;
    int utilizaNfe = 0;
    int tipoAmbiente = 0;
};

// The next entry-invoice number of the company (numbering by species and series shared with the
// outgoing invoices, the NF-e number in production, or the cattle parameters' series).
qint64 ProximoNumeroNF(const AmbienteNota &a);

// The rule that numbered a new invoice: 1 billing by METODO_C, 2 the raw-material species and
// series of an accounted category, 3 any other case (the invoice's own key as its number).
enum class RegraNumeroNota { MetodoC = 1, EspecieSerie = 2, Sequencial = 3 };

struct NumeroNota {
    RegraNumeroNota regra = RegraNumeroNota::Sequencial;
    qint64 notaEntrada = 0;
    QString serie;
    QString especie;
};

// Number, series and species of a new invoice with key `sequencialNotaEntrada` and entry
// category `categoriaEntrada`; the first rule that applies decides.
NumeroNota NumeroNotaNova(const AmbienteNota &a, double categoriaEntrada, qint64 sequencialNotaEntrada);

// The next number with the raw-material series and species of the company's sales parameters.
struct TNotaEntrada {
    qint64 numero_nota = 0;
    QString serie;
    QString especie;
};
TNotaEntrada proximoNumeroNotaEntradaEspecieSerie(const AmbienteNota &a);

// The SQL texts, for the statement checks.
QString SqlProximoNumeroNF();
QString SqlParametrosNumeracao();

} // namespace gera_nota_entrada
