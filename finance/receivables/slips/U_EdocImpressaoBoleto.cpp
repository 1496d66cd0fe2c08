/*
 * Connects the slip engine to the desktop: the constructor hands the form to the engine as its
 * Interacao, so whatever the engine asks or reports comes back through the overrides below, which
 * pass it on to message boxes, files, mail or the clock.
 */
#include "U_EdocImpressaoBoleto.h"

#include "U_MensagemNossoNumero.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

TF_eDocImpressaoBoleto *F_eDocImpressaoBoleto = nullptr;

TF_eDocImpressaoBoleto::TF_eDocImpressaoBoleto(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_eDocImpressaoBoleto"))
{
    setCaption(QStringLiteral("Impressão de Boletos"));
    m_motor = std::make_unique<geracao_boleto::Motor>(BaseDados(), *this);
    MontaDuplicata();
}

TF_eDocImpressaoBoleto::~TF_eDocImpressaoBoleto() = default;

void TF_eDocImpressaoBoleto::erro(const QString &texto)
{
    platform::ui::messageDlg(texto, platform::ui::MsgType::Error, platform::ui::mbOK);
}

void TF_eDocImpressaoBoleto::informacao(const QString &texto)
{
    platform::ui::messageDlg(texto, platform::ui::MsgType::Information, platform::ui::mbOK);
}

void TF_eDocImpressaoBoleto::aviso(const QString &texto)
{
    platform::ui::messageDlg(texto, platform::ui::MsgType::Warning, platform::ui::mbOK);
}

void TF_eDocImpressaoBoleto::avisoHomologacao(const QString &texto, const QString &titulo)
{
    platform::ui::messageBox(texto, titulo, platform::ui::MB_ICONWARNING);
}

void TF_eDocImpressaoBoleto::avisoFaixa(const QString &mensagem, const QVariant &conta)
{
    MostraMensagemNossoNumero(mensagem, conta);
}

bool TF_eDocImpressaoBoleto::abreArquivo(const QString &caminho)
{
    // Only the capital A separates the library function from this method; with a small one the
    // call would repeat itself without end.
    return AbreArquivo(caminho);
}

bool TF_eDocImpressaoBoleto::imprimeArquivo(const QString &caminho)
{
    return ImprimeArquivo(caminho);
}

bool TF_eDocImpressaoBoleto::notificar(const TListaNotificacoes &lista)
{
    // The class name is needed: a plain notificar(lista) would call this override again.
    return TF_Notify::notificar(lista);
}

QDateTime TF_eDocImpressaoBoleto::agora()
{
    return platform::ui::now();
}
