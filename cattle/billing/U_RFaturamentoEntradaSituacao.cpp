/*
 * Prints the promissory notes of one settlement, IdAcerto, which the opener has to set before the
 * form is shown. FormShow locks the document choice and counts the notes; a click on view or print
 * runs the base handler and then Imprime, which refuses without an issuer or a place of issue.
 * Past those checks ImprimeNotas gets AbreConsultas as a callback, which fills Q_Praca and reopens
 * Q_AcertoFormaPagamento, the two datasets ppNotaPromissoria was built on.
 */
#include "U_RFaturamentoEntradaSituacao.h"

#include "U_ZORVA.h"
#include "controls/DBNumericEdit.h"
#include "db/Componentes.h"
#include "db/Field.h"
#include "db/MemoryDataset.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using platform::db::Dataset;
namespace ui = platform::ui;

TF_RFaturamentoEntradaSituacao *F_RFaturamentoEntradaSituacao = nullptr;

// City and rural property come by LEFT JOIN, so the line still comes out when either is missing,
// while settlement, order and owner must exist. CABECAS is a subquery because joining the
// weighings would repeat the payment line once per carcass. The issue date is the database's
// clock, not the workstation's.
QString TF_RFaturamentoEntradaSituacao::SqlAcertoFormaPagamento()
{
    // One row per line "R", the payee the order's owner, newest line first.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3424*/ afp.id_acerto_forma_pagamento, afp.id_acerto,
       to_char(afp.data, 'DD/MM/YYYY') AS data,
       to_char(afp.data, 'DD') || ' de ' || zorva_pec.mes_extenso(afp.data) || ' de ' || to_char(afp.data, 'YYYY')
         AS "Vencimento",
       zorva_pec.mes_extenso(afp.data) || ' de ' || to_char(afp.data, 'YYYY') AS "Mes Ano Vencimento",
       CAST(extract(day FROM afp.data) AS integer) AS "Dia",
       afp.valor, a.sequencial_nota_entrada, a.valor_liquido,
       ent.nome, pr.inscricao_produtor AS rg_inscricao, cid_ent.uf, cid_ent.descricao AS cidade,
       concat_ws(', ', ent.endereco, ent.numero) AS endereco, ent.cpf_cnpj,
       to_char(localtimestamp, 'DD') || ' de ' || zorva_pec.mes_extenso(localtimestamp) || ' de '
         || to_char(localtimestamp, 'YYYY') AS "Emissão",
       (SELECT count(*) FROM zorva_pec.carcaca_pesagem c
          JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
         WHERE l.id_ordem_compra_gado = o.id_ordem_compra_gado) AS "CABECAS"
  FROM zorva_pec.acerto_forma_pagamento afp
  JOIN zorva_pec.acerto a ON a.id_acerto = afp.id_acerto
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_ven.entidade ent ON ent.id_entidade = o.id_entidade_proprietario
  LEFT JOIN zorva_fin.cidade cid_ent ON cid_ent.id_cidade = ent.id_cidade
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
 WHERE afp.id_acerto = :ID_ACERTO
   AND afp.situacao_pagamento = 'R'
 ORDER BY afp.id_acerto_forma_pagamento DESC)SQL");
}

// Same filter as SqlAcertoFormaPagamento, so a change to one belongs in the other. Being a bare
// count, it gives a row with 0 when nothing matches.
QString TF_RFaturamentoEntradaSituacao::SqlParcelas()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3424*/ count(*) AS parcelas
  FROM zorva_pec.acerto_forma_pagamento
 WHERE id_acerto = :ID_ACERTO
   AND situacao_pagamento = 'R')SQL");
}

QString TF_RFaturamentoEntradaSituacao::Praca()
{
    return qEnvironmentVariable("ZORVA_CIDADE_EMISSAO_PROMISSORIA").trimmed();
}

TF_RFaturamentoEntradaSituacao::TF_RFaturamentoEntradaSituacao(QWidget *AOwner)
    : TCF_RFaturamentoEntrada(AOwner, QStringLiteral("F_RFaturamentoEntradaSituacao"))
{
    // The first live form keeps the global pointer; a second one leaves it alone, and the
    // destructor clears it only for the form it points to.
    if (!F_RFaturamentoEntradaSituacao)
        F_RFaturamentoEntradaSituacao = this;
    setCaption(QStringLiteral("Imprime Documentos Financeiros"));
    Q_AcertoFormaPagamento =
        platform::db::novaConsulta(this, QStringLiteral("Q_AcertoFormaPagamento"), SqlAcertoFormaPagamento());
    Q_Parcelas = platform::db::novaConsulta(this, QStringLiteral("Q_Parcelas"), SqlParcelas());
    Q_Praca = new platform::db::MemoryDataset(this);
    Q_Praca->setObjectName(QStringLiteral("Q_Praca"));
    Q_Praca->addFieldDef(QStringLiteral("CIDADE"), 60);
    Q_Praca->createDataSet();
    ppNotaPromissoria = new TNotaPromissoria(this, Q_AcertoFormaPagamento, Q_Praca);
    RadioButton1->setChecked(true);
    // A hook rather than a single call, because AbreConsultas closes and reopens the query and
    // VALOR needs its format after each opening.
    Q_AcertoFormaPagamento->afterOpen = [](Dataset &d) {
        d.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(TNotaPromissoria::FormatoValor());
    };
}

TF_RFaturamentoEntradaSituacao::~TF_RFaturamentoEntradaSituacao()
{
    Q_AcertoFormaPagamento->afterOpen = nullptr;
    if (F_RFaturamentoEntradaSituacao == this)
        F_RFaturamentoEntradaSituacao = nullptr;
}

void TF_RFaturamentoEntradaSituacao::FormShow(QObject *Sender)
{
    // The base takes the issuer type and the configured default issuer.
    TCF_RFaturamentoEntrada::FormShow(Sender);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        r->setEnabled(false);
    RadioButton1->setChecked(true);
    // Closed before the parameter changes, so a form shown again for another settlement counts
    // that one's lines.
    Q_Parcelas->close();
    Q_Parcelas->paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(IdAcerto);
    Q_Parcelas->open();
    GroupBox1->setVisible(false);
}

void TF_RFaturamentoEntradaSituacao::AbreConsultas()
{
    // A second print edits the row of the first, so Q_Praca stays at one row and the note finds
    // one place of issue.
    if (Q_Praca->isEmpty())
        Q_Praca->append();
    else
        Q_Praca->edit();
    Q_Praca->fieldByName(QStringLiteral("CIDADE")).setValue(Praca());
    Q_Praca->post();
    Q_AcertoFormaPagamento->close();
    Q_AcertoFormaPagamento->paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(IdAcerto);
    Q_AcertoFormaPagamento->open();
}

void TF_RFaturamentoEntradaSituacao::B_VisualizaClick(QObject *Sender)
{
    TCF_RFaturamentoEntrada::B_VisualizaClick(Sender);
    Imprime(false);
}

void TF_RFaturamentoEntradaSituacao::B_ImprimeClick(QObject *Sender)
{
    TCF_RFaturamentoEntrada::B_ImprimeClick(Sender);
    Imprime(true);
}

void TF_RFaturamentoEntradaSituacao::Imprime(bool impressora)
{
    // The notes print the issuer's name, document and address and the place of issue.
    if (!TemEmitente()) {
        // With issuer and place both missing, this message alone appears. Either refusal comes
        // before AbreConsultas, so the notes' data is left untouched.
        ui::messageDlg(QString(kSemEmitente), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    if (Praca().isEmpty()) {
        ui::messageDlg(QString(kSemPraca), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    ImprimeNotas(*ppNotaPromissoria, impressora, [this] { AbreConsultas(); });
}

ZORVA_SQL_UNIT({"SqlAcertoFormaPagamento", &TF_RFaturamentoEntradaSituacao::SqlAcertoFormaPagamento},
               {"SqlParcelas", &TF_RFaturamentoEntradaSituacao::SqlParcelas});
