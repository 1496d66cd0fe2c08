/*
 * Places slip text on a line printer through a cursor made of Linha and Deslocamento, which the
 * writing methods share. Writing does not move the cursor by itself, so the composing code
 * advances the line and checks for the page end. EntregaRomaneio wraps that work: it opens the
 * printer, runs the caller's composing function, then prints or writes a text file.
 */
#include "RomaneioPesagem.h"

#include "Pesagem.h"
#include "U_FuncoesTexto.h"
#include "core/Format.h"
#include "textprint/TextPrinter.h"

#include <QDateTime>
#include <QScopeGuard>

using platform::textprint::TextPrinter;

TRomaneioPesagem::TRomaneioPesagem(TextPrinter &impressora) : Impressora(impressora) {}

void TRomaneioPesagem::DefinePagina(TextPrinter &impressora, int colunas)
{
    impressora.TamanhoQteLinhas = 66;
    impressora.TamanhoQteColunas = colunas;
    impressora.UsaGerenciadorImpr = true;
    impressora.TamanhoQteLPP = platform::textprint::TamanhoLPP::Seis;
}

void TRomaneioPesagem::Reinicia()
{
    Linha = 1;
    Deslocamento = 0;
    Par = false;
    NumeroUnico = 0;
}

void TRomaneioPesagem::Imp(int coluna, const QString &texto)
{
    Impressora.Imp(Linha, Deslocamento + coluna, texto);
}

void TRomaneioPesagem::VerificaFimPagina()
{
    if (Linha < 64)
        return;
    Impressora.Novapagina();
    Impressora.Imp(1, 1, QString());
    Linha = 2;
}

void TRomaneioPesagem::Regua(int largura)
{
    Impressora.Imp(Linha, 1, ReplicaCaractere(QLatin1Char('-'), largura));
}

QString TRomaneioPesagem::ProximoNumeroUnico()
{
    // Incremented before use, so the first number after Reinicia is 0001.
    return Mascara(QStringLiteral("0000"), ++NumeroUnico);
}

QString TRomaneioPesagem::Mascara(const QString &mascara, const QVariant &valor)
{
    // Exact values keep their digits: a weight is never rounded through a double.
    if (valor.isNull() || !valor.isValid())
        return platform::formatFloat(mascara, 0.0);
    return platform::formatNumber(mascara, valor);
}

QString TRomaneioPesagem::DataCabecalho(const QString &dataInicio, const QVariant &dataAbate)
{
    if (!dataInicio.trimmed().isEmpty())
        return dataInicio;
    return dataAbate.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString TRomaneioPesagem::HoraCabecalho(const QString &horaInicio)
{
    return horaInicio.trimmed().isEmpty() ? QStringLiteral("00:00") : horaInicio;
}

void TRomaneioPesagem::Observacoes(const QString &observacoes)
{
    Impressora.Imp(Linha, 14, observacoes.left(75));
    // The second line takes characters 76 to 225; longer notes are cut there.
    if (observacoes.size() > 75) {
        Avanca();
        Impressora.Imp(Linha, 14, observacoes.mid(75, 150));
    }
}

void DefinePaginaRomaneio(platform::textprint::TextPrinter &impressora, int colunas)
{
    TRomaneioPesagem::DefinePagina(impressora, colunas);
}

void EntregaRomaneio(TextPrinter &impressora, bool imprime, const QString &nomeArquivo,
                     const std::function<void()> &compoe)
{
    impressora.Abrir();
    bool entregue = false;
    // Runs on every exit, including an exception in compoe. Unless delivery succeeded, the job is
    // discarded before closing, as when Setup returns false.
    auto fecha = qScopeGuard([&] {
        if (!entregue)
            impressora.discard();
        impressora.Fechar();
    });
    compoe();
    if (imprime) {
        entregue = impressora.Setup();
    } else {
        impressora.gerarTXT(nomeArquivo);
        entregue = true;
    }
}
