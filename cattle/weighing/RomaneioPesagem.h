#pragma once
// What every weighing-slip layout shares: the page of a slip, the current line with its column
// offset and pair flag, the page check, the rules, the masks of the numbers, the running numbers
// of single-weighed species and the date, time and observation lines of the header. A layout
// holds one TRomaneioPesagem per printing; the printer document is owned by the caller.
#include <QString>
#include <QVariant>

#include <functional>

namespace platform::textprint {
class TextPrinter;
}

class TRomaneioPesagem {
public:
    explicit TRomaneioPesagem(platform::textprint::TextPrinter &impressora);

    // The page of a slip: 66 lines at six lines per inch, 90 columns (80 for the narrow
    // layouts), through the print manager. Set before the document is opened.
    static void DefinePagina(platform::textprint::TextPrinter &impressora, int colunas = 90);

    platform::textprint::TextPrinter &Impressora;
    int Linha = 1;        // current line of the page
    int Deslocamento = 0; // column offset (second half of a two-column layout)
    bool Par = false;     // pair flag of a two-column layout
    int NumeroUnico = 0;  // running number of the single-weighed carcasses

    // Starts a slip: line 1, no running number, offset 0, flag off.
    void Reinicia();
    // A text at the current line, at a column relative to the offset.
    void Imp(int coluna, const QString &texto);
    void Avanca(int linhas = 1) { Linha += linhas; }
    // From line 64 on: a new page, an empty text at its line 1, the current line 2.
    void VerificaFimPagina();
    // A rule of dashes at column 1 of the current line (74, or 80 for the wide variant).
    void Regua(int largura = 74);
    // The next running number of a single-weighed ("U") species, in "0000".
    QString ProximoNumeroUnico();

    // A value in a mask with the plant's separators; a null value prints as 0.
    static QString Mascara(const QString &mascara, const QVariant &valor);
    // The header date: the lot's start text when not blank, else the order's slaughter date.
    static QString DataCabecalho(const QString &dataInicio, const QVariant &dataAbate);
    // The header time: the lot's start time, or "00:00" when blank.
    static QString HoraCabecalho(const QString &horaInicio);
    // The observations at column 14: up to 75 characters on the current line and, when longer,
    // up to 150 more from the 76th on the next line (the current line then moves down by one).
    void Observacoes(const QString &observacoes);
};

// A slip on a document of its own: opens `impressora` (its page already set), runs `compoe`,
// then prints through the set-up (`imprime`) or writes the text file `nomeArquivo` (beside it
// first, then renamed onto it); the document is closed in every case, and one that failed or
// whose set-up was cancelled is dropped first, so that closing it prints nothing.
void EntregaRomaneio(platform::textprint::TextPrinter &impressora, bool imprime, const QString &nomeArquivo,
                     const std::function<void()> &compoe);
