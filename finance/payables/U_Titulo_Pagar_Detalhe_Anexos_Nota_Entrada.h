#pragma once
// "Titulo Pagar Detalhe Anexos Nota Entrada": the attachments of the entry invoice on the title
// detail's invoice tab, read only: the invoice's own and those of its titles (the titles that
// point to it, those its due-date rows name and those paid through a rancher settlement of the
// invoice), each with its origin; a click on "Arquivo" opens the file. Created for one showing.
#include "C_Form.h"
#include "db/Query.h"

namespace platform::controls {
class DBGrid;
}

class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public TF_Single_Form {
    Q_OBJECT
public:
    ~TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada() override;

    platform::db::Query *Q_NotaEntradaAnexos;
    platform::db::DataSource *DS_NotaEntradaAnexos;
    platform::controls::DBGrid *cxGridAnexos;

    // Opens the attachments of the invoice; false when it has none.
    bool AbreAnexos(qint64 sequencialNotaEntrada);
    virtual void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject *Sender);

    static QString SqlNotaEntradaAnexos();

protected:
    explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QWidget *AOwner = nullptr);
};

extern TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada *F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada;
