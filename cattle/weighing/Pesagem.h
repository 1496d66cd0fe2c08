#pragma once
// The slaughter-lot and carcass weighing as the other subsystems see them: the weighing slip of a
// lot and the generation of its carcass weighings, which an order's lot page opens. Every other
// header of this folder is private to it.
#include "core/Id.h"
#include <QString>

#include <optional>

class QObject;
class QWidget;
class TDadosRomaneioPesagem;
class TRelatorioRomaneioAbate;

namespace platform::textprint {
class TextPrinter;
}
namespace platform::report {
class Report;
}

// The weighing data a slip is printed from, owned by `dono` (the order detail keeps one).
TDadosRomaneioPesagem *CriaDadosRomaneio(QObject *dono);

// Opens the header and carcass list of lot `idLoteAbate` (0: none) in `dados`: the
// ID_CARCACA_PESAGEM of its last carcass, none when the lot has no weighing.
std::optional<platform::Id> AbreRomaneioLote(TDadosRomaneioPesagem &dados, platform::Id idLoteAbate);

// The page of the dot-matrix weighing slips, `colunas` columns wide.
void DefinePaginaRomaneio(platform::textprint::TextPrinter &impressora, int colunas);

// The default weighing slip of a lot, written on a document the caller has opened (and will
// print and close), in the company variant of the configuration `layout_pesagem_carcaca`:
// "LAYOUT_A" (company name, two carcasses a line), "LAYOUT_B", "LAYOUT_C", "LAYOUT_D" (80-dash
// rules and one table by species, classification, typification and quality) or any other value.
// `dados` holds the lot's header and carcass list (AbreRomaneioLote). `ultimaCabeca` 0 takes the
// last carcass of the list; `primeiraCabeca` receives the first. Only the carcasses between the
// two are totalled.
void ImprimeRomaneioPesagem(platform::textprint::TextPrinter &RDprint1, TDadosRomaneioPesagem &dados, int codigoEmpresa,
                            platform::Id &ultimaCabeca, platform::Id &primeiraCabeca);
// Layout K: the default slip with a shorter header (no lot sequence and no destination; the
// order, the state, the date and the time beside other fields), one-per-line carcasses with
// their typification's sigla and no slaughter order, and kilogram totals without thousands
// separator.
void ImprimeRomaneioPesagemSemDestino(platform::textprint::TextPrinter &RDprint1, TDadosRomaneioPesagem &dados,
                                      int codigoEmpresa, platform::Id &ultimaCabeca, platform::Id &primeiraCabeca);
// Layout L: the company's name and the header from line 3, one carcass a line with its list
// position, both sides and their sum in kilograms and arrobas, and for each species the arroba
// totals and the classifications at the lot's prices per arroba.
void ImprimeRomaneioLayoutL(platform::textprint::TextPrinter &RDprint1, TDadosRomaneioPesagem &dados, int codigoEmpresa,
                            platform::Id &ultimaCabeca, platform::Id &primeiraCabeca);

// The rancher, farm and city of the order detail's lot row, which the layout-I slip printed from
// that window shows in its header.
struct CabecalhoLayoutI {
    QString pecuarista, fazenda, cidade;
};

// The "ROMANEIO DE ABATE" of lot `idLoteAbate` in layout I (gross weights) or J (also the weights
// after each carcass's discount), on a document of its own on `impressora` (66 lines of 90
// columns at 12 characters per inch): printed through the printer set-up when `comSetup`, else
// written as the text file `nomeArquivo`; the document is closed in every case, and nothing is
// printed or written after an error. Layout I takes rancher, farm and city from `daJanela` when
// given, else from the lot's order as layout J does.
void ImprimeRomaneioLayoutI(platform::textprint::TextPrinter &impressora, bool comSetup, const QString &nomeArquivo,
                            platform::Id idLoteAbate, const CabecalhoLayoutI *daJanela = nullptr);
// Rancher, farm and city of the lot opened in `dados` (AbreRomaneioLote).
CabecalhoLayoutI CabecalhoDoLote(const TDadosRomaneioPesagem &dados);
void ImprimeRomaneioLayoutJ(platform::textprint::TextPrinter &impressora, bool comSetup, const QString &nomeArquivo,
                            platform::Id idLoteAbate);

// The slaughter slip of layout H ("Romaneio de Abate") of a lot, owned by `dono`: opened for lot
// `idLoteAbate` (false when it has no carcass), then laid out as its report.
TRelatorioRomaneioAbate *CriaRelatorioRomaneioAbate(QObject *dono);
bool AbreRomaneioAbate(TRelatorioRomaneioAbate &relatorio, platform::Id idLoteAbate);
platform::report::Report &RelatorioDoRomaneioAbate(TRelatorioRomaneioAbate &relatorio);
// The same slip over the lots of order `idOrdemCompra` (only those of key list 1 when
// `filtraLotes`), "Romaneo de Faena" with its summaries over the same carcasses, written as the
// PDF file `arquivo`; false, with nothing written, when those lots have no carcass.
bool GravaRomaneioAbateOrdemPDF(platform::Id idOrdemCompra, bool filtraLotes, const QString &arquivo);

// The slaughter slip of layout N ("Romaneio Abate") of lot `idLoteAbate` in the report preview,
// over a window owned by `dono` and released afterwards.
void VisualizaRomaneioAbateLayoutN(QWidget *dono, platform::Id idLoteAbate);

// The weighing slip of layout G ("RELATORIO DE PESAGENS", 80 columns: carcasses in two condensed
// columns ordered by finish and condemnation, the summaries of the normal and of the held-back
// animals), written on a document the caller has set to 80 columns, opened, and will print and
// close.
void ImprimeRomaneioLayoutG(platform::textprint::TextPrinter &RDprint1, platform::Id idLoteAbate);
// The same slip on a document of its own, for the settlement e-mail: printed through the set-up
// when `imprime`, else written as the text file `nomeArquivo`; its summary counts heads in
// "0000". The document is closed in every case.
void GeraRomaneioEmailLayoutG(platform::textprint::TextPrinter &impressora, bool imprime, const QString &nomeArquivo,
                              platform::Id idLoteAbate);

// The default slip of lot `idLoteAbate` on a document of its own, for the settlement e-mail, in
// the variant of `layout_pesagem_carcaca`, from datasets of its own: its header puts the order,
// the state, the date and the time on other lines, it totals its whole carcass list, counts
// typifications and qualities by whole carcasses (side A), and prints plainer masks. Printed
// through the set-up when `imprime`, else written as the text file `nomeArquivo`; the document
// is closed in every case. A slip the window is composing meanwhile is left as it is.
void GeraRomaneioPesagemEmail(platform::textprint::TextPrinter &impressora, bool imprime, const QString &nomeArquivo,
                              platform::Id idLoteAbate, int codigoEmpresa);

// "Gera Pesagem das Carcaças" for lot `idLoteAbate`, shown modally over `dono` and released.
void AbreGeracaoPesagem(QWidget *dono, platform::Id idLoteAbate);

// "Reclassificação Pesagens" of lot `idLoteAbate`, shown modally over `dono` and released; the
// dead-animal counts are confirmed before the lot's weighing closes when `informarAnimaisMortos`
// (the company parameter INFORMAR_ANIMAIS_MORTOS is 1).
void AbreReclassificacaoPesagens(QWidget *dono, platform::Id idLoteAbate, bool informarAnimaisMortos);
