/*
 * Prints the promissory notes of one settlement from two queries, one for its payment lines and
 * one for the company. Both buttons end in Imprime, told apart only by its flag, which stops early
 * when no issuer is loaded. Past that check ImprimeNotas receives the report together with
 * AbreConsultas as a callback, so the queries take their keys when a print is run and not when the
 * window is built. The opener therefore has to set IdAcerto before a button is pressed.
 */
#include "U_RCalculoFaturamentoEntrada.h"

#include "U_Preview.h"
#include "U_ZORVA.h"
#include "controls/DBNumericEdit.h"
#include "db/Componentes.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

#include <QRadioButton>
#include <QScopeGuard>

using platform::db::Dataset;
namespace ui = platform::ui;

TF_RCalculoFaturamentoEntrada *F_RCalculoFaturamentoEntrada = nullptr;

// Lines and invoice links multiply: two "R" lines and two links that pass the filter give four
// rows, so four notes. The inner joins drop a link whose invoice, supplier or entity is missing,
// while the LEFT JOINs keep the note when the rural property or its city is not filled in. The
// property's document wins over the entity's.
QString TF_RCalculoFaturamentoEntrada::SqlAcertoFormaPagamento()
{
    // One row per "R" line and invoice link that is not a complement.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3314*/ afp.id_acerto_forma_pagamento, afp.id_acerto,
       to_char(afp.data, 'DD/MM/YYYY') AS data,
       to_char(afp.data, 'DD') || ' de ' || zorva_pec.mes_extenso(afp.data) || ' de ' || to_char(afp.data, 'YYYY')
         AS "Vencimento",
       zorva_pec.mes_extenso(afp.data) || ' de ' || to_char(afp.data, 'YYYY') AS "Mes Ano Vencimento",
       CAST(extract(day FROM afp.data) AS integer) AS "Dia",
       afp.valor, afp.sequencial_titulo_pagar,
       ent.nome, pr.inscricao_produtor AS rg_inscricao, cid_pr.uf,
       cid_ent.descricao AS cidade, concat_ws(', ', ent.endereco, ent.numero) AS endereco,
       coalesce(pr.cnpj_propriedade, ent.cpf_cnpj) AS cpf_cnpj,
       ne.sequencial_nota_entrada, ne.nota_entrada,
       to_char(localtimestamp, 'DD') || ' de ' || zorva_pec.mes_extenso(localtimestamp) || ' de '
         || to_char(localtimestamp, 'YYYY') AS "Emissão",
       ne.valor_total AS "VALOR NOTA ENTRADA", ne.data_emissao AS "EMISSAO NOTA ENTRADA",
       (SELECT sum(ie.quantidade)
          FROM zorva_pec.item_especie_nota ie
         WHERE ie.sequencial_nota_entrada = ne.sequencial_nota_entrada) AS "CABECAS"
  FROM zorva_pec.acerto_forma_pagamento afp
  JOIN zorva_pec.acerto a ON a.id_acerto = afp.id_acerto
  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto
                                       AND anf.tipo_nota <> 'C'
  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
  JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
  JOIN zorva_ven.entidade ent ON ent.id_entidade = f.id_entidade
  LEFT JOIN zorva_fin.cidade cid_ent ON cid_ent.id_cidade = ent.id_cidade
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = ne.id_propriedade_rural
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade cid_pr ON cid_pr.id_cidade = cep.codigo_cidade
 WHERE afp.id_acerto = :ID_ACERTO
   AND afp.situacao_pagamento = 'R'
 ORDER BY afp.id_acerto_forma_pagamento DESC, anf.id_acerto_nota_fiscal)SQL");
}

// The aliases do not match their usual meaning: "Filial" is street and number, "Endereço" is city
// and postal code. concat_ws skips nulls, so a missing number leaves no dangling comma.
QString TF_RCalculoFaturamentoEntrada::SqlEmpresa()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3314*/ e.codigo_empresa, e.razao_social, e.uf,
       concat_ws(', ', e.endereco, e.numero) AS "Filial",
       concat_ws(' - ', e.cidade, e.cep) AS "Endereço",
       e.cidade, e.fax, e.cgc, e.inscricao_estadual
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL");
}

TF_RCalculoFaturamentoEntrada::TF_RCalculoFaturamentoEntrada(QWidget *AOwner)
    : TCF_RFaturamentoEntrada(AOwner, QStringLiteral("F_RCalculoFaturamentoEntrada"))
{
    // Only the first live instance takes the global pointer; a second window leaves it alone, and
    // the destructor clears it only for the instance that owns it.
    if (!F_RCalculoFaturamentoEntrada)
        F_RCalculoFaturamentoEntrada = this;
    setCaption(QStringLiteral("Imprime Documentos Financeiros"));
    Q_AcertoFormaPagamento =
        platform::db::novaConsulta(this, QStringLiteral("Q_AcertoFormaPagamento"), SqlAcertoFormaPagamento());
    Q_Empresa = platform::db::novaConsulta(this, QStringLiteral("Q_Empresa"), SqlEmpresa());
    ppNotaPromissoria = new TNotaPromissoria(this, Q_AcertoFormaPagamento, Q_Empresa);
    // Only the promissory note here.
    RadioButton1->setChecked(true);
    RadioButton2->setEnabled(false);
    RadioButton3->setEnabled(false);
    // The handler needs the query created above and captures this form, which is why the
    // destructor takes it off again.
    Q_AcertoFormaPagamento->afterOpen = [this](Dataset &d) { Q_AcertoFormaPagamentoAfterOpen(d); };
}

TF_RCalculoFaturamentoEntrada::~TF_RCalculoFaturamentoEntrada()
{
    // Once this destructor has run, the handler would call a method of an object that is already
    // partly destroyed.
    Q_AcertoFormaPagamento->afterOpen = nullptr;
    if (F_RCalculoFaturamentoEntrada == this)
        F_RCalculoFaturamentoEntrada = nullptr;
}

void TF_RCalculoFaturamentoEntrada::Q_AcertoFormaPagamentoAfterOpen(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(TNotaPromissoria::FormatoValor());
}

void TF_RCalculoFaturamentoEntrada::AbreConsultas()
{
    // Each query is closed before its parameter changes, so a second print reads the rows of the
    // current IdAcerto and company. Opening the payment lines also runs the after-open handler,
    // which formats VALOR.
    Q_Empresa->close();
    Q_Empresa->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaAtual());
    Q_Empresa->open();
    Q_AcertoFormaPagamento->close();
    Q_AcertoFormaPagamento->paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(IdAcerto);
    Q_AcertoFormaPagamento->open();
}

void TF_RCalculoFaturamentoEntrada::B_VisualizaClick(QObject *Sender)
{
    TCF_RFaturamentoEntrada::B_VisualizaClick(Sender);
    Imprime(false);
}

void TF_RCalculoFaturamentoEntrada::B_ImprimeClick(QObject *Sender)
{
    TCF_RFaturamentoEntrada::B_ImprimeClick(Sender);
    Imprime(true);
}

void TF_RCalculoFaturamentoEntrada::Imprime(bool impressora)
{
    if (!RadioButton1->isChecked())
        return;
    // The notes print the issuer's name, document and address: without an issuer there is
    // nothing to print them with.
    if (!TemEmitente()) {
        ui::messageDlg(QString(kSemEmitente), ui::MsgType::Warning, ui::mbOK);
        NumEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The callback is handed over instead of being run here, which leaves the moment of opening
    // the queries to ImprimeNotas.
    ImprimeNotas(*ppNotaPromissoria, impressora, [this] { AbreConsultas(); });
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlAcertoFormaPagamento", &TF_RCalculoFaturamentoEntrada::SqlAcertoFormaPagamento},
               {"SqlEmpresa", &TF_RCalculoFaturamentoEntrada::SqlEmpresa});
