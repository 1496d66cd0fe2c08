#pragma once
// What the freight-bill printouts of a library use of the host's freight-bill list window
// ("Conhecimento de Transportes Rodoviário de Cargas"): its selected freight bills, the rural
// property query, its dot-matrix text printer, its filter and its line-break flattening.
//
// The host and every library carry their own copy of the platform, so nothing of one copy may
// reach the other's code: this interface is header-only, pure virtual, and speaks only standard
// and Qt types. A print export receives the address of the caller's variable that holds its
// list (`FreightBillList **`).
//
// Errors: an operation that fails throws an exception derived from std::exception whose what()
// is the message in UTF-8; the printouts pass it on to the host after closing the document.
#include <QString>
#include <QVariant>

namespace zorva {

// The list window's dot-matrix text printer (`RDprint1`). Lines and columns count from 1;
// columns are character cells of the document's default pitch. The printer queue, preview,
// margins and copies are the window's own; a printout sets only the page set-up below.
class FreightBillPrinter {
public:
    // Lines per inch (`TamanhoQteLPP`).
    enum class LinhasPorPolegada { Seis, Oito };
    // The document's default pitch in characters per inch (`FonteTamanhoPadrao`).
    enum class Passo { S10cpp, S12cpp, S17cpp, S20cpp };
    // Font flags of a text; 0 (the empty set) prints in the default pitch.
    enum Fonte : unsigned { normal = 0x01, comp17 = 0x08 };

    virtual void setTamanhoQteLPP(LinhasPorPolegada lpp) = 0;
    virtual void setFonteTamanhoPadrao(Passo passo) = 0;
    virtual void setTamanhoQteLinhas(int linhas) = 0;
    virtual void setTamanhoQteColunas(int colunas) = 0;

    // Starts a document of one empty page.
    virtual void Abrir() = 0;
    virtual void Novapagina() = 0;
    // A text with its first character at the line and column.
    virtual void ImpF(int linha, int coluna, const QString &texto, unsigned fontes) = 0;
    // A text right-aligned at the column: its start moves left by its printed width in columns
    // of the default pitch, rounded, never left of column 1 (with no font flag a text of n
    // characters at column C takes the columns C - n to C - 1).
    virtual void ImpD(int linha, int coluna, const QString &texto, unsigned fontes) = 0;
    // Ends the document and prints or previews it as the window has the printer set up.
    virtual void Fechar() = 0;

protected:
    ~FreightBillPrinter() = default;
};

class FreightBillList {
public:
    // The rows selected in the list's grid (`DBGrid1`), in the order of its selection list.
    virtual int selecionados() const = 0;
    // Moves the list's query (`Q_Fretes`) to the selected row at `indice` (from 0).
    virtual void vaiParaSelecionado(int indice) = 0;
    // The current row's value of a column of the list's query, by name: null as a null
    // QVariant, a date (DATA_EMISSAO, without time) as QDate, a text as QString, a number as an
    // integer or as its exact decimal text with a point ("1945.86"), so that amounts need not
    // pass through a binary fraction. CODIGO_NATUREZA_OPERACAO comes as its text, BASE_CALCULO
    // rounded to 2 decimals, a null rural flag as 0. An unknown column throws.
    virtual QVariant Q_Fretes(const QString &coluna) const = 0;

    // Opens the rural-property query (`Q_PropriedadeRural`) on a property and reads its
    // columns PROPRIEDADE, CIDADE, UF, CPF, INSCRICAO (and ENDERECO), as Q_Fretes does.
    virtual void abrePropriedadeRural(const QVariant &propriedade) = 0;
    virtual QVariant Q_PropriedadeRural(const QString &coluna) const = 0;

    virtual FreightBillPrinter &RDprint1() = 0;

    // Re-reads the list with the window's filters (company, period, situation boxes); the
    // selection is cleared and the first row becomes current.
    virtual void FiltrarTipo() = 0;
    // Every carriage return or line feed among the first n characters of the text becomes a
    // blank, n being the length of the text trimmed of blanks and control characters.
    virtual QString RemoveChar(const QString &texto) const = 0;

protected:
    ~FreightBillList() = default;
};

} // namespace zorva
