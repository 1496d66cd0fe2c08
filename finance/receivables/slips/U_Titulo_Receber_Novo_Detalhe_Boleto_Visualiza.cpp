/*
 * Builds a window that shows the fields of one receivable title as captioned text. A single
 * ordered list pairs each caption with a dataset column, and both the layout and the binding walk
 * it. The constructor creates one text control per entry and keeps them in Textos in list order;
 * mostra later connects each control to the same entry's column of the given data source. Until
 * mostra runs, the constructor has bound none of the controls to data.
 */
#include "U_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza.h"

#include "controls/DBText.h"
#include "controls/ToolBar.h"

#include <QGridLayout>
#include <QLabel>

using platform::controls::DBText;

QList<std::pair<QString, QString>> TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::Campos()
{
    // The order here sets both the place on the grid and the index in Textos. The last entry is
    // laid out differently, across the full width with word wrap, so a new field belongs before
    // the observation.
    return {{QStringLiteral("Chave"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER")},
            {QStringLiteral("Local"), QStringLiteral("RAZAO_SOCIAL_EMPRESA_ORIGEM")},
            {QStringLiteral("Empresa"), QStringLiteral("RAZAO_SOCIAL_EMPRESA")},
            {QStringLiteral("Espécie"), QStringLiteral("DESCRICAO_ESPECIE_TITULO")},
            {QStringLiteral("Número"), QStringLiteral("NUMERO_TITULO")},
            {QStringLiteral("Cliente"), QStringLiteral("RAZAO_SOCIAL_CLIENTE")},
            {QStringLiteral("Emitente"), QStringLiteral("EMITENTE")},
            {QStringLiteral("Agente"), QStringLiteral("RAZAO_SOCIAL_REPRESENTANTE")},
            {QStringLiteral("Empenho"), QStringLiteral("DESCRICAO_EMPENHO")},
            {QStringLiteral("Espécie Cobrança"), QStringLiteral("DESCRICAO_ESPECIE_COBRANCA")},
            {QStringLiteral("Banco"), QStringLiteral("NOME_BANCO")},
            {QStringLiteral("Objeto Custo"), QStringLiteral("DESCRICAO_OBJETO_CUSTO")},
            {QStringLiteral("Conta Corrente"), QStringLiteral("NOME_CONTA_CORRENTE")},
            {QStringLiteral("Moeda"), QStringLiteral("DESCRICAO_INDICE")},
            {QStringLiteral("Emissão"), QStringLiteral("DATA_EMISSAO")},
            {QStringLiteral("Vencimento Original"), QStringLiteral("DATA_VENCIMENTO_ORIGINAL")},
            {QStringLiteral("Vencimento"), QStringLiteral("DATA_VENCIMENTO")},
            {QStringLiteral("Valor"), QStringLiteral("VALOR")},
            {QStringLiteral("Multa"), QStringLiteral("MULTA")},
            {QStringLiteral("Mora Diária"), QStringLiteral("MORA_DIARIA")},
            {QStringLiteral("Desconto"), QStringLiteral("DESCONTO")},
            {QStringLiteral("Abatimento"), QStringLiteral("ABATIMENTO")},
            {QStringLiteral("Valor Atualizado"), QStringLiteral("VALOR_ATUALIZADO")},
            {QStringLiteral("Nº Título Banco"), QStringLiteral("NUMERO_TITULO_BANCO")},
            {QStringLiteral("Observação"), QStringLiteral("DESC_OBSERVACAO")}};
}

TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza"))
{
    setCaption(QStringLiteral("Detalhes Título Receber"));
    // Two columns of caption and text; the observation takes the whole last line.
    auto *grade = new QGridLayout(ClientArea);
    grade->setContentsMargins(10, 8, 10, 8);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(4);
    // Only the value columns 1 and 3 stretch, so extra width goes to the texts and not to the
    // captions in columns 0 and 2.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    const auto campos = Campos();
    for (int i = 0; i < campos.size(); ++i) {
        const auto &[rotulo, campo] = campos[i];
        auto *l = new QLabel(rotulo, ClientArea);
        l->setObjectName(QStringLiteral("Label_") + campo);
        auto *t = new DBText(ClientArea, QStringLiteral("DBText_") + campo);
        t->setMinimumWidth(160);
        t->setStyleSheet(QStringLiteral("color: #000080"));
        Textos << t;
        const bool ultimo = i == campos.size() - 1;
        const int linha = ultimo ? (i + 1) / 2 : i / 2;
        const int coluna = ultimo ? 0 : (i % 2) * 2;
        grade->addWidget(l, linha, coluna, Qt::AlignLeft | Qt::AlignTop);
        if (ultimo) {
            t->setWordWrap(true);
            grade->addWidget(t, linha, 1, 1, 3);
        } else {
            grade->addWidget(t, linha, coluna + 1);
        }
    }
    // The stretch goes to the empty row after the last one used, which takes up spare height and
    // keeps the fields together at the top.
    grade->setRowStretch(grade->rowCount(), 1);
    defineTamanhoCliente(820, 320);
}

TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::~TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza() = default;

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::mostra(platform::db::DataSource *fonte)
{
    const auto campos = Campos();
    // Indexing Textos by the list position is valid because the constructor appended exactly one
    // control per entry of the same list.
    for (int i = 0; i < campos.size(); ++i)
        Textos[i]->bind(fonte, campos[i].second);
}
