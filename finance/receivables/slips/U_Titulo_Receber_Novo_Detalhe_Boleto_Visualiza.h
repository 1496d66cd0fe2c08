#pragma once
// "Detalhes Título Receber": the title a complementary or substitute slip conversion made, read
// only, from the current row of the caller's data source (the complementary window's generated
// titles).
#include "C_Form5.h"

namespace platform::controls {
class DBText;
}

class TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza : public TF_Single_Form5 {
    Q_OBJECT
public:
    ~TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza() override;

    // The texts, in the order shown, each bound to its column of the generated titles.
    QList<platform::controls::DBText *> Textos;
    // Binds the texts to the source's current row.
    void mostra(platform::db::DataSource *fonte);
    // The captions and the columns they show, in order.
    static QList<std::pair<QString, QString>> Campos();

protected:
    explicit TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(QWidget *AOwner = nullptr);
};
