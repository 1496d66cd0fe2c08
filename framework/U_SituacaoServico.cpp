#include "U_SituacaoServico.h"

#include "EnvioEmSegundoPlano.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

qint64 MostraSituacaoServico(QLabel *rotulo, QWidget *reenviar, std::optional<envio_externo::Envio> envio,
                             QString (*texto)(const envio_externo::Envio &))
{
    using envio_externo::Situacao;
    if (envio)
        envio->emAndamento = envio->emAndamento || envio_externo::EmAndamento(envio->id);
    const bool pendente = envio && envio->situacao == Situacao::Pendente;
    rotulo->setVisible(envio.has_value());
    reenviar->setVisible(pendente);
    reenviar->setEnabled(pendente && !envio->emAndamento);
    if (!envio)
        return 0;
    rotulo->setText(texto(*envio));
    QPalette cor = rotulo->palette();
    cor.setColor(QPalette::WindowText, envio->situacao == Situacao::Recusado ? QColor(Qt::red)
                                       : pendente                            ? QColor(0x80, 0x40, 0x00)
                                                                             : QColor(0x00, 0x60, 0x00));
    rotulo->setPalette(cor);
    return envio->id;
}
