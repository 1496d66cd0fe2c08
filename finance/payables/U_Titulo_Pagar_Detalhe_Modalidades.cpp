// "Modalidade Pagamento" of "Título Pagar Detalhe": the title's payment modality lines, the
// wallet still to spread over them, the defaults of a new line and the checks before a line is
// stored (ModalidadeTituloPagar.h), and the tab's buttons that open the line in "Modalidade de
// Pagamento".
#include "ModalidadeTituloPagar.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QComboBox>
#include <QGroupBox>
#include <QScopeGuard>

using namespace platform::controls;
using platform::Currency;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
namespace mtp = modalidade_titulo_pagar;
using namespace platform::ui::layout;

namespace {

// The lines of a title: the payee's account, person type and PIX key from the line, else the
// supplier, else (the bank columns) the supplier entity's active account of the lowest key; the
// names of the payee's and the paying bank, the paying bank's layout, the GPS code and the sums
// over every line of the title (the items the bank accepted or rejected; every line).
constexpr platform::TextConstant kTituloModalidade =
    uR"SQL(SELECT /*PRG #4044*/ coalesce(m.codigo_banco_fornecedor, f.codigo_banco, cce.codigo_banco) AS codigo_banco_fornecedor,
       coalesce(m.codigo_agencia_fornecedor, f.codigo_agencia, cce.agencia) AS codigo_agencia_fornecedor,
       coalesce(m.digito_agencia_fornecedor, f.digito_agencia, cce.digito_agencia) AS digito_agencia_fornecedor,
       coalesce(m.conta_corrente_fornecedor, f.conta_corrente, cce.conta) AS conta_corrente_fornecedor,
       coalesce(m.digito_conta_fornecedor, f.digito_conta_corrente, cce.digito_conta) AS digito_conta_fornecedor,
       coalesce(m.tipo_pessoa_favorecido, f.tipo_pessoa) AS tipo_pessoa_favorecido,
       coalesce(m.tipo_chave, f.tipo_chave) AS tipo_chave, coalesce(m.chave_pix, f.chave_pix) AS chave_pix,
       m.id_titulo_pagar_modalidade, m.sequencial_titulo_pagar, m.valor, m.modalidade_pagamento,
       m.razao_social_favorecido, m.cnpj_cpf_favorecido, m.tipo_documento, m.campo_livre, m.finalidade_doc,
       m.tipo_conta, m.instrucao, m.carteira, m.valor_documento, m.fator_vencimento, m.codigo_banco,
       m.digito_codigo_barra, m.nosso_numero, m.moeda, m.codigo_empresa_local, m.hora_consulta_saldo,
       m.codigo_banco_modalidade, m.codigo_compensacao, m.id_parametro_pagamento_inss,
       m.descricao_modalidade, m.tipo_contribuinte, m.id_contribuinte, m.nome_contribuinte,
       m.codigo_receita_tributo, m.numero_referencia_tributo, m.codigo_divida_ativa, m.inscricao_estadual,
       m.numero_parcela_notificacao, m.exercicio, m.renavam, m.novo_renavam, m.unidade_federativa,
       m.codigo_municipio, m.placa, m.valor_receita_bruta_acumulada, m.pagamento_fgts, m.id_fgts,
       m.numero_lacre_conect_social, m.digito_lacre_conect_social, m.codigo_filial, m.linha_digitavel_boleto,
       m.valor_honorario, m.codigo_indice, m.codigo_barra_boleto, m.valor_outras_entidades, m.id_tipo_codbar,
       m.codigo_rastreamento, m.reconhecimento_divida, m.codigo_motivo_alegacao, m.data_vencimento_boleto,
       m.data_pagamento_boleto, m.razao_social_pagador, m.tipo_pessoa_pagador, m.cnpj_cpf_pagador,
       m.razao_social_sacador, m.tipo_pessoa_sacador, m.cnpj_cpf_sacador, m.pix_qrcode,
       m.indicativo_forma_pagamento, m.comp_tipo_servico, m.finalidade_ted,
       bf.nome AS banco_credito, bm.nome AS banco_modalidade, bm.leiaute_pagfor,
       inss.codigo AS codigo_parametro_pag_inss, left(inss.descricao, 250) AS descricao_parametro_pag_inss,
       s.valor_total_liquidado, s.valor_total_rejeitado, s.valor_total_lancado,
       substr(m.linha_digitavel_boleto, 1, 12) AS linha_digitavel_bloco1,
       substr(m.linha_digitavel_boleto, 13, 12) AS linha_digitavel_bloco2,
       substr(m.linha_digitavel_boleto, 25, 12) AS linha_digitavel_bloco3,
       substr(m.linha_digitavel_boleto, 37, 12) AS linha_digitavel_bloco4
  FROM zorva_fin.titulo_pagar_modalidade m
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = m.sequencial_titulo_pagar
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
  LEFT JOIN zorva_fin.banco bf ON bf.codigo_banco = m.codigo_banco_fornecedor
  LEFT JOIN zorva_fin.banco bm ON bm.codigo_banco = m.codigo_banco_modalidade
  LEFT JOIN zorva_rh.parametro_pagamento_inss inss ON inss.id_parametro_pagamento_inss = m.id_parametro_pagamento_inss
  LEFT JOIN LATERAL (SELECT c.codigo_banco, c.agencia, c.digito_agencia, c.conta, c.digito_conta
                       FROM zorva_fin.conta_corrente_entidade c
                      WHERE c.id_entidade = f.id_entidade
                        AND c.ativa = 1
                      ORDER BY c.id_conta_corrente_entidade
                      LIMIT 1) cce ON true
 CROSS JOIN (SELECT coalesce(sum(x.valor) FILTER (WHERE i.retorno = 'O'), 0) AS valor_total_liquidado,
                    coalesce(sum(x.valor) FILTER (WHERE i.retorno = 'R'), 0) AS valor_total_rejeitado,
                    (SELECT coalesce(sum(y.valor), 0) FROM zorva_fin.titulo_pagar_modalidade y
                      WHERE y.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR) AS valor_total_lancado
               FROM zorva_fin.titulo_pagar_modalidade x
               LEFT JOIN zorva_fin.item_pagamento_eletronico i
                 ON i.id_titulo_pagar_modalidade = x.id_titulo_pagar_modalidade
              WHERE x.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR) s
 WHERE m.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";

// The parameters carry the names of the dataset's fields, and the value list follows the column
// list position by position, so a new column goes into both at the same place. Columns that the
// select takes from other tables or computes (BANCO_CREDITO, LEIAUTE_PAGFOR, the three totals, the
// four LINHA_DIGITAVEL_BLOCO pieces) have no parameter here; the typed barcode line is stored
// whole in linha_digitavel_boleto.
constexpr platform::TextConstant kInsereModalidade = uR"SQL(INSERT INTO /*PRG #4044*/ zorva_fin.titulo_pagar_modalidade
  (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, modalidade_pagamento, razao_social_favorecido,
   tipo_pessoa_favorecido, cnpj_cpf_favorecido, codigo_banco_fornecedor, codigo_agencia_fornecedor,
   digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, tipo_documento,
   campo_livre, finalidade_doc, tipo_conta, instrucao, carteira, valor_documento, fator_vencimento,
   codigo_banco, digito_codigo_barra, nosso_numero, moeda, codigo_empresa_local, hora_consulta_saldo,
   codigo_banco_modalidade, codigo_compensacao, id_parametro_pagamento_inss, descricao_modalidade,
   tipo_contribuinte, id_contribuinte, nome_contribuinte, codigo_receita_tributo, numero_referencia_tributo,
   codigo_divida_ativa, inscricao_estadual, numero_parcela_notificacao, exercicio, renavam, novo_renavam,
   unidade_federativa, codigo_municipio, placa, valor_receita_bruta_acumulada, pagamento_fgts, id_fgts,
   numero_lacre_conect_social, digito_lacre_conect_social, codigo_filial, linha_digitavel_boleto,
   valor_honorario, codigo_indice, codigo_barra_boleto, valor_outras_entidades, id_tipo_codbar,
   codigo_rastreamento, reconhecimento_divida, codigo_motivo_alegacao, data_vencimento_boleto,
   data_pagamento_boleto, razao_social_pagador, tipo_pessoa_pagador, cnpj_cpf_pagador, razao_social_sacador,
   tipo_pessoa_sacador, cnpj_cpf_sacador, tipo_chave, chave_pix, pix_qrcode, indicativo_forma_pagamento,
   comp_tipo_servico, finalidade_ted)
VALUES (:ID_TITULO_PAGAR_MODALIDADE, :SEQUENCIAL_TITULO_PAGAR, :VALOR, :MODALIDADE_PAGAMENTO,
        :RAZAO_SOCIAL_FAVORECIDO, :TIPO_PESSOA_FAVORECIDO, :CNPJ_CPF_FAVORECIDO, :CODIGO_BANCO_FORNECEDOR,
        :CODIGO_AGENCIA_FORNECEDOR, :DIGITO_AGENCIA_FORNECEDOR, :CONTA_CORRENTE_FORNECEDOR,
        :DIGITO_CONTA_FORNECEDOR, :TIPO_DOCUMENTO, :CAMPO_LIVRE, :FINALIDADE_DOC, :TIPO_CONTA, :INSTRUCAO,
        :CARTEIRA, :VALOR_DOCUMENTO, :FATOR_VENCIMENTO, :CODIGO_BANCO, :DIGITO_CODIGO_BARRA, :NOSSO_NUMERO,
        :MOEDA, :CODIGO_EMPRESA_LOCAL, :HORA_CONSULTA_SALDO, :CODIGO_BANCO_MODALIDADE, :CODIGO_COMPENSACAO,
        :ID_PARAMETRO_PAGAMENTO_INSS, :DESCRICAO_MODALIDADE, :TIPO_CONTRIBUINTE, :ID_CONTRIBUINTE,
        :NOME_CONTRIBUINTE, :CODIGO_RECEITA_TRIBUTO, :NUMERO_REFERENCIA_TRIBUTO, :CODIGO_DIVIDA_ATIVA,
        :INSCRICAO_ESTADUAL, :NUMERO_PARCELA_NOTIFICACAO, :EXERCICIO, :RENAVAM, :NOVO_RENAVAM,
        :UNIDADE_FEDERATIVA, :CODIGO_MUNICIPIO, :PLACA, :VALOR_RECEITA_BRUTA_ACUMULADA, :PAGAMENTO_FGTS,
        :ID_FGTS, :NUMERO_LACRE_CONECT_SOCIAL, :DIGITO_LACRE_CONECT_SOCIAL, :CODIGO_FILIAL,
        :LINHA_DIGITAVEL_BOLETO, :VALOR_HONORARIO, :CODIGO_INDICE, :CODIGO_BARRA_BOLETO,
        :VALOR_OUTRAS_ENTIDADES, :ID_TIPO_CODBAR, :CODIGO_RASTREAMENTO, :RECONHECIMENTO_DIVIDA,
        :CODIGO_MOTIVO_ALEGACAO, :DATA_VENCIMENTO_BOLETO, :DATA_PAGAMENTO_BOLETO, :RAZAO_SOCIAL_PAGADOR,
        :TIPO_PESSOA_PAGADOR, :CNPJ_CPF_PAGADOR, :RAZAO_SOCIAL_SACADOR, :TIPO_PESSOA_SACADOR,
        :CNPJ_CPF_SACADOR, :TIPO_CHAVE, :CHAVE_PIX, :PIX_QRCODE, :INDICATIVO_FORMA_PAGAMENTO,
        :COMP_TIPO_SERVICO, :FINALIDADE_TED))SQL";
// The row is found by the key it had when read (OLD_), and the key itself is not among the columns
// set. The payee's bank columns, person type and PIX key are written from fields that the select
// may have filled from the supplier or the entity's account, so what was a fallback becomes the
// line's own value once a changed line is stored.
constexpr platform::TextConstant kAlteraModalidade = uR"SQL(UPDATE /*PRG #4044*/ zorva_fin.titulo_pagar_modalidade
   SET sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR, valor = :VALOR,
       modalidade_pagamento = :MODALIDADE_PAGAMENTO, razao_social_favorecido = :RAZAO_SOCIAL_FAVORECIDO,
       tipo_pessoa_favorecido = :TIPO_PESSOA_FAVORECIDO, cnpj_cpf_favorecido = :CNPJ_CPF_FAVORECIDO,
       codigo_banco_fornecedor = :CODIGO_BANCO_FORNECEDOR,
       codigo_agencia_fornecedor = :CODIGO_AGENCIA_FORNECEDOR,
       digito_agencia_fornecedor = :DIGITO_AGENCIA_FORNECEDOR,
       conta_corrente_fornecedor = :CONTA_CORRENTE_FORNECEDOR,
       digito_conta_fornecedor = :DIGITO_CONTA_FORNECEDOR, tipo_documento = :TIPO_DOCUMENTO,
       campo_livre = :CAMPO_LIVRE, finalidade_doc = :FINALIDADE_DOC, tipo_conta = :TIPO_CONTA,
       instrucao = :INSTRUCAO, carteira = :CARTEIRA, valor_documento = :VALOR_DOCUMENTO,
       fator_vencimento = :FATOR_VENCIMENTO, codigo_banco = :CODIGO_BANCO,
       digito_codigo_barra = :DIGITO_CODIGO_BARRA, nosso_numero = :NOSSO_NUMERO, moeda = :MOEDA,
       codigo_empresa_local = :CODIGO_EMPRESA_LOCAL, hora_consulta_saldo = :HORA_CONSULTA_SALDO,
       codigo_banco_modalidade = :CODIGO_BANCO_MODALIDADE, codigo_compensacao = :CODIGO_COMPENSACAO,
       id_parametro_pagamento_inss = :ID_PARAMETRO_PAGAMENTO_INSS,
       descricao_modalidade = :DESCRICAO_MODALIDADE, tipo_contribuinte = :TIPO_CONTRIBUINTE,
       id_contribuinte = :ID_CONTRIBUINTE, nome_contribuinte = :NOME_CONTRIBUINTE,
       codigo_receita_tributo = :CODIGO_RECEITA_TRIBUTO,
       numero_referencia_tributo = :NUMERO_REFERENCIA_TRIBUTO, codigo_divida_ativa = :CODIGO_DIVIDA_ATIVA,
       inscricao_estadual = :INSCRICAO_ESTADUAL, numero_parcela_notificacao = :NUMERO_PARCELA_NOTIFICACAO,
       exercicio = :EXERCICIO, renavam = :RENAVAM, novo_renavam = :NOVO_RENAVAM,
       unidade_federativa = :UNIDADE_FEDERATIVA, codigo_municipio = :CODIGO_MUNICIPIO, placa = :PLACA,
       valor_receita_bruta_acumulada = :VALOR_RECEITA_BRUTA_ACUMULADA, pagamento_fgts = :PAGAMENTO_FGTS,
       id_fgts = :ID_FGTS, numero_lacre_conect_social = :NUMERO_LACRE_CONECT_SOCIAL,
       digito_lacre_conect_social = :DIGITO_LACRE_CONECT_SOCIAL, codigo_filial = :CODIGO_FILIAL,
       linha_digitavel_boleto = :LINHA_DIGITAVEL_BOLETO, valor_honorario = :VALOR_HONORARIO,
       codigo_indice = :CODIGO_INDICE, codigo_barra_boleto = :CODIGO_BARRA_BOLETO,
       valor_outras_entidades = :VALOR_OUTRAS_ENTIDADES, id_tipo_codbar = :ID_TIPO_CODBAR,
       codigo_rastreamento = :CODIGO_RASTREAMENTO, reconhecimento_divida = :RECONHECIMENTO_DIVIDA,
       codigo_motivo_alegacao = :CODIGO_MOTIVO_ALEGACAO, data_vencimento_boleto = :DATA_VENCIMENTO_BOLETO,
       data_pagamento_boleto = :DATA_PAGAMENTO_BOLETO, razao_social_pagador = :RAZAO_SOCIAL_PAGADOR,
       tipo_pessoa_pagador = :TIPO_PESSOA_PAGADOR, cnpj_cpf_pagador = :CNPJ_CPF_PAGADOR,
       razao_social_sacador = :RAZAO_SOCIAL_SACADOR, tipo_pessoa_sacador = :TIPO_PESSOA_SACADOR,
       cnpj_cpf_sacador = :CNPJ_CPF_SACADOR, tipo_chave = :TIPO_CHAVE, chave_pix = :CHAVE_PIX,
       pix_qrcode = :PIX_QRCODE, indicativo_forma_pagamento = :INDICATIVO_FORMA_PAGAMENTO,
       comp_tipo_servico = :COMP_TIPO_SERVICO, finalidade_ted = :FINALIDADE_TED
 WHERE id_titulo_pagar_modalidade = :OLD_ID_TITULO_PAGAR_MODALIDADE)SQL";
// Only the line itself is deleted, by the key it had when read; nothing here touches rows of
// item_pagamento_eletronico that point to it.
constexpr platform::TextConstant kExcluiModalidade = uR"SQL(DELETE /*PRG #4044*/ FROM zorva_fin.titulo_pagar_modalidade
 WHERE id_titulo_pagar_modalidade = :OLD_ID_TITULO_PAGAR_MODALIDADE)SQL";

// The account type of the header's supplier.
constexpr platform::TextConstant kTipoContaFornecedor = uR"SQL(SELECT /*PRG #4044*/ f.tipo_conta
  FROM zorva_mat.fornecedor f
 WHERE f.codigo_fornecedor = CAST(:CODIGO_FORNECEDOR AS numeric))SQL";

} // namespace

ZORVA_SQL_UNIT({"kTituloModalidade", kTituloModalidade}, {"kInsereModalidade", kInsereModalidade},
               {"kAlteraModalidade", kAlteraModalidade}, {"kExcluiModalidade", kExcluiModalidade},
               {"kTipoContaFornecedor", kTipoContaFornecedor});

// Gives code outside this source file the select, since the constant in the unnamed namespace
// cannot be reached from there.
QString TF_Titulo_Pagar_Detalhe::SqlTituloModalidade()
{
    return kTituloModalidade;
}

// Acao picks the statement: 0 inserts, 1 updates, and every other value gives the delete, not just
// the 2 that ConstroiModalidades passes. A caller must therefore not use another number to mean
// "none".
QString TF_Titulo_Pagar_Detalhe::SqlGravaModalidade(int Acao)
{
    return Acao == 0 ? QString(kInsereModalidade) : Acao == 1 ? QString(kAlteraModalidade) : QString(kExcluiModalidade);
}

namespace {

// Display mask for the money fields, set in step 1 of AfterOpen; it changes how an amount is
// shown, not the amount kept in the field.
constexpr platform::TextConstant kFormatoValor = u"##,###,##0.00";

// Reads a field as a whole number, or as no value when it is blank or its text is not entirely a
// number. Leading zeros do not survive: " 033 " gives 33, "0" gives a real 0, and "12A" gives no
// value, so the caller cannot tell a malformed code from a missing one.
std::optional<qint64> numeroOpcional(const Field &f)
{
    if (f.isBlank())
        return std::nullopt;
    bool ok = false;
    const qint64 n = f.asString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Keeps the day and drops the time, so that two moments of the same day compare as equal; a null
// field gives no value instead of an invalid date.
std::optional<QDate> dataOpcional(const Field &f)
{
    if (f.isNull())
        return std::nullopt;
    return f.asDateTime().date();
}

} // namespace

// ---- construction -----------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::ConstroiModalidades()
{
    // With cached updates, posting or deleting a line changes only the dataset's memory until the
    // updates are applied. Closing the query before that loses them, which matters because
    // AbreModalidades closes and reopens it.
    Q_Titulo_Modalidade = new Query(this);
    Q_Titulo_Modalidade->setObjectName(QStringLiteral("Q_Titulo_Modalidade"));
    Q_Titulo_Modalidade->setSql(kTituloModalidade);
    Q_Titulo_Modalidade->setCachedUpdates(true);
    // The select joins several tables and sums, so it cannot say by itself how a line is written
    // back; these three statements do. Their parameters must match field names of the select.
    Upd_Titulo_Modalidade = new platform::db::UpdateSQL(this);
    Upd_Titulo_Modalidade->setObjectName(QStringLiteral("Upd_Titulo_Modalidade"));
    Upd_Titulo_Modalidade->insertSql = QStringList{SqlGravaModalidade(0)};
    Upd_Titulo_Modalidade->modifySql = QStringList{SqlGravaModalidade(1)};
    Upd_Titulo_Modalidade->deleteSql = QStringList{SqlGravaModalidade(2)};
    Q_Titulo_Modalidade->setUpdateObject(Upd_Titulo_Modalidade);
    DS_Titulo_Modalidade = new DataSource(this);
    DS_Titulo_Modalidade->setObjectName(QStringLiteral("DS_Titulo_Modalidade"));
    DS_Titulo_Modalidade->setDataSet(Q_Titulo_Modalidade);
    // A separate query for the title's sums: a new line needs them for its proposed amount, and
    // the totals carried by the lines' own select do not exist while the title has no line.
    Q_Total_Modalidade = new Query(this);
    Q_Total_Modalidade->setObjectName(QStringLiteral("Q_Total_Modalidade"));
    Q_Total_Modalidade->setSql(mtp::SqlTotais());
    // The handlers are in place before AbreModalidades first opens the query, so the very first
    // reading already works out the wallet and the state of the buttons.
    Q_Titulo_Modalidade->afterOpen = [this](platform::db::Dataset &d) { Q_Titulo_ModalidadeAfterOpen(d); };
    Q_Titulo_Modalidade->afterInsert = [this](platform::db::Dataset &d) { Q_Titulo_ModalidadeAfterInsert(d); };
    Q_Titulo_Modalidade->beforePost = [this](platform::db::Dataset &d) { Q_Titulo_ModalidadeBeforePost(d); };

    // The wallet shown above the grid belongs to the title's list form. The parent is used when it
    // is such a form, else the global one; with neither, the source is null and the text has no
    // title to show.
    auto *dono = qobject_cast<TF_Titulo_Pagar *>(parent());
    DataSource *ds = dono ? dono->DS_TituloPagar : (F_Titulo_Pagar ? F_Titulo_Pagar->DS_TituloPagar : nullptr);
    SpeedButton1 = new SpeedButton(QStringLiteral("Ad&iciona"), TabModalidade, QStringLiteral("SpeedButton1"),
                                   QStringLiteral("Adiciona uma modalidade de pagamento"));
    SpeedButton2 = new SpeedButton(QStringLiteral("&Modifica"), TabModalidade, QStringLiteral("SpeedButton2"),
                                   QStringLiteral("Modifica a modalidade de pagamento"));
    SpeedButton3 = new SpeedButton(QStringLiteral("Excl&ui"), TabModalidade, QStringLiteral("SpeedButton3"),
                                   QStringLiteral("Exclui a modalidade de pagamento"));
    SpeedButton1->setGlyph(QStyle::SP_FileDialogNewFolder);
    SpeedButton2->setGlyph(QStyle::SP_FileDialogDetailedView);
    SpeedButton3->setGlyph(QStyle::SP_TrashIcon);
    QWidget *painel = nullptr;
    // The grid is read-only: in this tab a line is entered, changed or removed through the
    // buttons, the menu or a double click, which hand it to the modality form or delete it
    // directly.
    Column{
        margins(4, 4, 4, 4), spacing(4),
        panel(make(painel, "Panel_ValorCarteira"),
              Row{noMargins(), spacing(6), construcao_detalhe::Rotulo("Label_ValorCarteira", "Valor Carteira"),
                  make(DBText_ValorCarteira, "DBText_ValorCarteira", construcao_detalhe::Liga(ds, "VALOR_CARTEIRA"),
                       fixedWidth(110), bold()),
                  stretch()}),
        grow(Row{noMargins(), spacing(4), grow(make(DBGrid3, "DBGrid3", dataSource(DS_Titulo_Modalidade), readOnly())),
                 Column{noMargins(), spacing(3), SpeedButton1, SpeedButton2, SpeedButton3, stretch()}})}
        .attachTo(TabModalidade);
    for (SpeedButton *b : {SpeedButton1, SpeedButton2, SpeedButton3})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    struct Coluna {
        const char *campo;
        const char16_t *titulo;
        int largura;
    };
    // Each name must be a field of the select. The supplier columns show the value after the
    // fallbacks, so a line without its own account shows the one of the supplier or its entity.
    // The two columns titled "Dígito" are told apart by their place: the first follows the branch,
    // the second the account.
    for (const Coluna &c :
         {Coluna{"CODIGO_BANCO_MODALIDADE", u"Banco", 50}, Coluna{"MODALIDADE_PAGAMENTO", u"Modalidade", 70},
          Coluna{"DESCRICAO_MODALIDADE", u"Descrição", 190}, Coluna{"VALOR", u"Valor", 100},
          Coluna{"CODIGO_BANCO_FORNECEDOR", u"Banco Fornecedor", 100},
          Coluna{"CODIGO_AGENCIA_FORNECEDOR", u"Agencia Fornecedor", 105},
          Coluna{"DIGITO_AGENCIA_FORNECEDOR", u"Dígito", 45},
          Coluna{"CONTA_CORRENTE_FORNECEDOR", u"CC Fornecedor", 100}, Coluna{"DIGITO_CONTA_FORNECEDOR", u"Dígito", 45}})
        DBGrid3->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
    // The menu gives the grid the same three actions as the buttons, with keyboard shortcuts, and
    // runs the same handlers.
    PopupMenu3 = new PopupMenu(this, QStringLiteral("PopupMenu3"));
    Adiciona3 =
        PopupMenu3->addItem(QStringLiteral("Ad&iciona"), QStringLiteral("Adiciona3"), QKeySequence(Qt::Key_Insert));
    Modifica3 = PopupMenu3->addItem(QStringLiteral("&Modifica"), QStringLiteral("Modifica3"),
                                    shortcutKeys(QStringLiteral("Enter")));
    Exclui3 = PopupMenu3->addItem(QStringLiteral("Excl&ui"), QStringLiteral("Exclui3"),
                                  QKeySequence(QStringLiteral("Ctrl+Del")));
    PopupMenu3->attachTo(DBGrid3);

    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };
    // The menu item is not disabled together with its button, so each menu handler asks the button
    // first. When the wallet is used up and SpeedButton1 is off, Insert in the grid does nothing.
    Adiciona3->onClick = [this](QObject *s) {
        if (SpeedButton1->isEnabled())
            SpeedButton1Click(s);
    };
    // This check is needed: SpeedButton2Click, unlike the other two handlers, does not test its
    // button itself, so without it the line could be changed while the button is disabled.
    Modifica3->onClick = [this](QObject *s) {
        if (SpeedButton2->isEnabled())
            SpeedButton2Click(s);
    };
    Exclui3->onClick = [this](QObject *s) {
        if (SpeedButton3->isEnabled())
            SpeedButton3Click(s);
    };
    // A double click is a third way to change the line and needs the same test of the button as
    // the menu.
    DBGrid3->onDblClick = [this](QObject *s) {
        if (SpeedButton2->isEnabled())
            SpeedButton2Click(s);
    };
}

// ---- the lines --------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::AbreModalidades()
{
    // Both queries are bound to the same title key and must be closed before the parameter is set,
    // so that the new value takes effect on opening. Opening the lines last runs
    // Q_Titulo_ModalidadeAfterOpen, so a call to this method can also rewrite the title's wallet
    // and save the title; it is more than a refresh of the grid.
    const qint64 chave = campo("SEQUENCIAL_TITULO_PAGAR").asId();
    Q_Total_Modalidade->close();
    Q_Total_Modalidade->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chave);
    Q_Total_Modalidade->open();
    Q_Titulo_Modalidade->close();
    Q_Titulo_Modalidade->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chave);
    Q_Titulo_Modalidade->open();
}

// Runs at each opening of the lines. It formats the amounts, works out the wallet from the title's
// net value, what was settled without a modality and the lines' totals, then uses it to switch the
// add button, to update VALOR_CARTEIRA on an open title being edited, and finally to lock or free
// the payee.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterOpen(platform::db::Dataset &DataSet)
{
    // 1.
    for (const char *c :
         {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_HONORARIO", "VALOR_OUTRAS_ENTIDADES"})
        if (Field *f = DataSet.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(kFormatoValor);
    // Without an open title there is nothing to compute. The flag is set while step 5 saves the
    // title: if that save opens the lines again, this second run stops here, after the formats,
    // instead of saving once more and never ending.
    if (!MainTable || !MainTable->active() || m_lendoModalidades)
        return;
    // 2.
    const Currency liquido = ValorLiquidoHoje();
    const Currency semModalidade = TotalBaixadoSemModalidade();
    ReabreBaixa();
    // 3.
    const bool temLinhas = !DataSet.isEmpty();
    // This sum has its own subquery in the select, apart from the join with the bank items, so a
    // line is counted once however many items it has: a line of 100.00 with two items adds 100.00,
    // not 200.00.
    const Currency lancado =
        temLinhas ? DataSet.fieldByName(QStringLiteral("VALOR_TOTAL_LANCADO")).asCurrency() : Currency();
    const Currency rejeitado =
        temLinhas ? DataSet.fieldByName(QStringLiteral("VALOR_TOTAL_REJEITADO")).asCurrency() : Currency();
    // The result steers two things below. A wallet of zero or less turns the add button off; a
    // positive one turns it on, except when v_nota_entrada_fechado is set, where the button stays
    // as it was.
    const mtp::Carteira carteira = mtp::CalculaCarteira(liquido, semModalidade, lancado, rejeitado);
    // 4.
    if (carteira.carteira <= Currency())
        SpeedButton1->setEnabled(false);
    else if (!v_nota_entrada_fechado)
        SpeedButton1->setEnabled(true);
    // 5. Only an open title being entered or changed: a settled one keeps its stored wallet, and a
    // title only looked at is never written.
    if (campo("DATA_BAIXA").isNull() && editando()) {
        // No value means that the stored wallet is to be left alone, so the title is neither
        // changed nor saved just because its lines were read.
        if (const std::optional<Currency> nova = mtp::NovaCarteira(carteira, temLinhas)) {
            // The wallet is set before the net value is calculated again, and both come before the
            // test for a changed record, so that the save below includes them.
            campo("VALOR_CARTEIRA").setAsCurrency(*nova);
            Calcula_Valor_Liquido();
            // A stored title keeps its wallet at once; a new one with its own save.
            if (titulo().state() == DatasetState::Edit && RegistroAlterado(&titulo())) {
                // The guard takes the flag back on every way out, also when the save throws. If it
                // stayed set, later readings of the lines would stop at the check above and the
                // wallet would no longer be updated.
                m_lendoModalidades = true;
                auto fim = qScopeGuard([this] { m_lendoModalidades = false; });
                // The same choice as in GravaTituloParaModalidade: with utiliza_devolucao the
                // title goes through Gravar, otherwise through the base class's Grava, named
                // explicitly so that no override of it runs.
                if (lista()->utiliza_devolucao == 1)
                    Gravar(titulo());
                else
                    TF_DetailGrid2::Grava();
                // The user was editing the title before this reading, so a save that ended the
                // editing is followed by a new edit.
                if (!editando())
                    titulo().edit();
            }
        }
    }
    // 6.
    DBEdit_Favorecido->setEnabled(!temLinhas);
    // A title with lines keeps its payee: the lines hold or fall back on that supplier's account
    // and PIX key, so changing the supplier under them would mix two payees. Removing the last
    // line frees both controls at the next reading.
    b_Favorecido->setEnabled(!temLinhas);
}

// Fills a new line as soon as the dataset enters insert, before the modality form shows it: key
// and title, the default modality, zeros, the proposed amount and the payee's account type. The
// user can still change the values, and Q_Titulo_ModalidadeBeforePost checks them at the post.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterInsert(platform::db::Dataset &DataSet)
{
    auto f = [&DataSet](const char *c) -> Field & { return DataSet.fieldByName(QString::fromLatin1(c)); };
    // 1.-4.
    f("ID_TITULO_PAGAR_MODALIDADE").setValue(ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE")));
    // The link to the title is what the select and the totals filter on; a line without it would
    // not be read back.
    f("SEQUENCIAL_TITULO_PAGAR").setValue(campo("SEQUENCIAL_TITULO_PAGAR").asId());
    // Code and description are two stored columns, and the grid shows both from the line, so a
    // change of the default must change the pair together.
    f("MODALIDADE_PAGAMENTO").setValue(QStringLiteral("01"));
    f("DESCRICAO_MODALIDADE").setValue(QStringLiteral("Crédito Conta Corrente"));
    for (const char *c : {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
        f(c).setValue(0);
    f("CODIGO_INDICE").setValue(1);
    // 5. Not floored: 0 or less when the live unpaid lines cover the updated value.
    Q_Total_Modalidade->close();
    Q_Total_Modalidade->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .setValue(campo("SEQUENCIAL_TITULO_PAGAR").asId());
    Q_Total_Modalidade->open();
    mtp::Totais totais;
    if (!Q_Total_Modalidade->isEmpty()) {
        totais.total = Q_Total_Modalidade->fieldByName(QStringLiteral("VALOR_TOTAL")).asCurrency();
        totais.baixada = Q_Total_Modalidade->fieldByName(QStringLiteral("VALOR_MODALIDADE_BAIXADA")).asCurrency();
    }
    // The proposal starts from the title's updated value, not its original one, and is only a
    // default that the user may overwrite.
    f("VALOR").setAsCurrency(mtp::ValorProposto(campo("VALOR_ATUALIZADO").asCurrency(), totais));
    // 6.
    const QVariant tipo = platform::db::selectValue(
        BaseDados(), kTipoContaFornecedor,
        {{"CODIGO_FORNECEDOR",
          campo("CODIGO_FORNECEDOR").isBlank() ? QVariant() : campo("CODIGO_FORNECEDOR").value()}});
    // Only "2" is carried over, after trimming; "1" is used for everything else, including a null
    // type or no supplier. A blank supplier goes to the query as null, which equals no code, so no
    // row is found and the line gets "1".
    f("TIPO_CONTA")
        .setValue(tipo.toString().trimmed() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));
}

// Last gate before a line is stored. The fields are copied into an mtp::Linha, the checks run on
// that copy and may correct it, the corrections go back into the fields, and a refusal shows its
// message and stops the post by an exception.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeBeforePost(platform::db::Dataset &DataSet)
{
    auto f = [&DataSet](const char *c) -> Field & { return DataSet.fieldByName(QString::fromLatin1(c)); };
    TF_Titulo_Pagar_Detalhe_Modalidade *form = F_Titulo_Pagar_Detalhe_Modalidade;
    // 2. The barcode grid's pieces into the line (they are read by the checks after the bank's).
    if (form)
        form->SetaValorCampoBoleto(true);
    // The structure is a copy of the fields, so it can be filled only after the form has put the
    // barcode pieces into the line; otherwise the checks would see the previous barcode.
    mtp::Linha l;
    // The state is the only sign of a new line: its key is already set by AfterInsert and cannot
    // serve for this.
    l.nova = DataSet.state() == DatasetState::Insert;
    l.valor = f("VALOR").asCurrency();
    // The amount before the change is given only for a line that already existed and had one. For
    // a new line it stays unset, as there is no earlier amount to compare with.
    if (const QVariant gravado = f("VALOR").oldValue(); !l.nova && !gravado.isNull())
        l.valorGravado = platform::Currency::fromText(gravado.toString());
    // A code that is not a number reaches the checks as missing, the same as a blank one.
    l.bancoModalidade = numeroOpcional(f("CODIGO_BANCO_MODALIDADE"));
    l.bancoFornecedor = numeroOpcional(f("CODIGO_BANCO_FORNECEDOR"));
    l.modalidade = f("MODALIDADE_PAGAMENTO").asString();
    // Among the plain texts read here this is the one that is trimmed; the others reach the checks
    // with whatever spaces the field holds.
    l.tipoChave = f("TIPO_CHAVE").asString().trimmed();
    l.chavePix = f("CHAVE_PIX").asString();
    l.pixQrcode = f("PIX_QRCODE").asString();
    l.finalidadeDoc = f("FINALIDADE_DOC").asString();
    l.tipoConta = f("TIPO_CONTA").asString();
    l.razaoFavorecido = f("RAZAO_SOCIAL_FAVORECIDO").asString();
    l.tipoPessoaFavorecido = f("TIPO_PESSOA_FAVORECIDO").asString();
    l.documentoFavorecido = f("CNPJ_CPF_FAVORECIDO").asString();
    l.agenciaFornecedor = f("CODIGO_AGENCIA_FORNECEDOR").asString();
    l.contaFornecedor = f("CONTA_CORRENTE_FORNECEDOR").asString();
    l.digitoAgencia = f("DIGITO_AGENCIA_FORNECEDOR").asString();
    l.digitoConta = f("DIGITO_CONTA_FORNECEDOR").asString();
    // A null amount is not read as zero: the member keeps its initial value.
    if (!f("VALOR_DOCUMENTO").isNull())
        l.valorDocumento = f("VALOR_DOCUMENTO").asCurrency();
    l.codigoBarra = f("CODIGO_BARRA_BOLETO").asString();
    l.vencimentoBoleto = dataOpcional(f("DATA_VENCIMENTO_BOLETO"));
    l.pagamentoBoleto = dataOpcional(f("DATA_PAGAMENTO_BOLETO"));
    l.codigoBanco = numeroOpcional(f("CODIGO_BANCO"));
    l.numeroReferenciaTributo = f("NUMERO_REFERENCIA_TRIBUTO").asString();
    l.codigoParametroInss = f("CODIGO_PARAMETRO_PAG_INSS").asString();
    l.descricaoParametroInss = f("DESCRICAO_PARAMETRO_PAG_INSS").asString();
    l.idParametroInss = numeroOpcional(f("ID_PARAMETRO_PAGAMENTO_INSS"));
    // Snapshot for finding out what the checks rewrote. It must follow the last assignment to l
    // and precede the checks: a field filled after it would look like a correction and be written
    // back.
    const mtp::Linha antes = l;
    // The members are filled by position and four of them are amounts of the same type, so a
    // swapped pair would compile without complaint. The order is key, value, open value, updated
    // value, net value.
    const mtp::Titulo t{campo("SEQUENCIAL_TITULO_PAGAR").asId(), campo("VALOR").asCurrency(),
                        campo("VALOR_ABERTO").asCurrency(), campo("VALOR_ATUALIZADO").asCurrency(),
                        campo("VALOR_LIQUIDO").asCurrency()};
    // Without the modality form the bank's layout is empty. The document check is on only when the
    // setting reads as 1; empty or non-numeric text converts to 0 and leaves it off.
    const mtp::Contexto c{form ? form->leiaute_pagfor : QString(),
                          LeConfiguracao(QStringLiteral("validar_cnpj_cpf")).toInt() == 1};
    // l is passed to be changed, not just read. An empty result means the line is accepted;
    // otherwise it holds the message, the kind of box and the field to return to.
    const std::optional<mtp::Recusa> recusa = mtp::ValidaAntesDeGravar(BaseDados(), l, t, c);
    // What the checks rewrote goes into the line, also when a later check refused it.
    auto texto = [&](const char *campo, const QString &novo, const QString &velho) {
        // Comparing with the snapshot leaves untouched fields alone. A null field reads as an
        // empty text, and without the comparison it could be written for nothing; a text the
        // checks emptied is stored as null, not as an empty string.
        if (novo != velho)
            f(campo).setValue(novo.isEmpty() ? QVariant() : QVariant(novo));
    };
    // Each text the checks may rewrite needs its own call here. A correction to any other member
    // of l would stay in the copy and be lost when this method ends.
    texto("TIPO_CONTA", l.tipoConta, antes.tipoConta);
    texto("DIGITO_AGENCIA_FORNECEDOR", l.digitoAgencia, antes.digitoAgencia);
    texto("DIGITO_CONTA_FORNECEDOR", l.digitoConta, antes.digitoConta);
    texto("CODIGO_BARRA_BOLETO", l.codigoBarra, antes.codigoBarra);
    texto("NUMERO_REFERENCIA_TRIBUTO", l.numeroReferenciaTributo, antes.numeroReferenciaTributo);
    texto("CODIGO_PARAMETRO_PAG_INSS", l.codigoParametroInss, antes.codigoParametroInss);
    texto("DESCRICAO_PARAMETRO_PAG_INSS", l.descricaoParametroInss, antes.descricaoParametroInss);
    // The id is treated differently from the texts: any difference clears the field, and a new
    // number in l would not be copied.
    if (l.idParametroInss != antes.idParametroInss)
        f("ID_PARAMETRO_PAGAMENTO_INSS").clear();
    // Here only a new number is copied; if the checks left the bank without a value, the field
    // keeps the one it had.
    if (l.codigoBanco != antes.codigoBanco && l.codigoBanco)
        f("CODIGO_BANCO").setValue(*l.codigoBanco);
    if (!recusa)
        return;
    // Shown after the corrections are in the fields, so the line behind the message already has
    // them.
    ui::messageDlg(recusa->mensagem, recusa->caixa == mtp::Caixa::Erro ? ui::MsgType::Error : ui::MsgType::Warning,
                   ui::mbOK);
    // Only a visible form can take the focus, and the line may be posted without it. Two targets
    // are handled, the amount and the form of entry; a refusal that points elsewhere leaves the
    // focus where it is.
    if (form && form->isVisible()) {
        if (recusa->foco == mtp::Foco::Valor && PodeReceberFoco(form->DBEdit1))
            form->DBEdit1->setFocus(Qt::OtherFocusReason);
        else if (recusa->foco == mtp::Foco::FormaLancamento && PodeReceberFoco(form->DBComboBox1))
            form->DBComboBox1->setFocus(Qt::OtherFocusReason);
    }
    // Ends the post, so a refused line is not stored. The user has already read the reason, so the
    // exception needs no message of its own.
    throw platform::Abort();
}

// ---- the tab's buttons ------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::GravaTituloParaModalidade(bool SoInserindo)
{
    // With SoInserindo only a title still being entered is saved; otherwise one being changed is
    // saved too. Example: for a stored title under change, adding a line saves it first, while
    // changing a line leaves its pending changes alone.
    if (SoInserindo ? !inserindo() : !editando())
        return;
    if (lista()->utiliza_devolucao == 1) {
        Gravar(titulo());
    } else {
        TF_DetailGrid2::Grava();
        // The user goes on editing the title after this intermediate save. The Gravar path above
        // makes no such step; there DepoisDaModalidade returns the title to edit once the line is
        // done.
        if (!editando())
            titulo().edit();
    }
}

// Common end of the three buttons, run by their scope guards: the title goes back to edit and the
// lines are read again, which recalculates the wallet.
void TF_Titulo_Pagar_Detalhe::DepoisDaModalidade()
{
    // This must come before the lines are read: step 5 of AfterOpen updates the wallet only on a
    // title in edit, so in the reverse order the wallet would keep its value from before the line
    // changed. With v_nota_entrada_fechado set, the title is not reopened.
    if (!v_nota_entrada_fechado && !editando() && !titulo().isEmpty())
        titulo().edit();
    AbreModalidades();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton1Click(QObject *)
{
    if (!SpeedButton1->isEnabled())
        return;
    // The title is stored before its first line, because the select joins each line to its row in
    // titulo_pagar and would not show a line without one. A save that throws leaves the method
    // here, before the guard exists and before a line is opened.
    GravaTituloParaModalidade(false);
    TF_Titulo_Pagar_Detalhe_Modalidade *form = F_Titulo_Pagar_Detalhe_Modalidade;
    // A guard, so that the title and the lines are brought up to date however the form ends, also
    // when an exception leaves this method.
    auto depois = qScopeGuard([this] { DepoisDaModalidade(); });
    if (lista()->utiliza_devolucao == 1) {
        // Entering insert runs Q_Titulo_ModalidadeAfterInsert, so the defaults are in the line
        // before the form is tied to the dataset and shown.
        Q_Titulo_Modalidade->insert();
        form->MainTable = Q_Titulo_Modalidade;
        form->showModal();
        // Any state but Browse means the form was closed with the line not posted. It is cancelled
        // here, before the guard reads the lines again, so no half-entered line is left open.
        if (Q_Titulo_Modalidade->state() != DatasetState::Browse)
            Q_Titulo_Modalidade->cancel();
    } else {
        // On this path the form itself starts the new record on the same dataset, whose handlers
        // set up in ConstroiModalidades still apply.
        form->NovoRegistro(*Q_Titulo_Modalidade);
    }
}

// Opens the current line in the modality form. It does not test its button, so a caller other than
// the button must do so, as the menu and the double click do.
void TF_Titulo_Pagar_Detalhe::SpeedButton2Click(QObject *)
{
    if (!Q_Titulo_Modalidade->active() || Q_Titulo_Modalidade->isEmpty())
        return;
    // Only a title still being entered is saved first; one already stored has its row, and its
    // pending changes wait for its own save.
    GravaTituloParaModalidade(true);
    TF_Titulo_Pagar_Detalhe_Modalidade *form = F_Titulo_Pagar_Detalhe_Modalidade;
    auto depois = qScopeGuard([this] { DepoisDaModalidade(); });
    if (lista()->utiliza_devolucao == 1) {
        // Unlike insert, edit does not run the defaults, so the line opens with the values read.
        Q_Titulo_Modalidade->edit();
        form->MainTable = Q_Titulo_Modalidade;
        form->showModal();
        // Closing the form without posting drops the changes made to the line.
        if (Q_Titulo_Modalidade->state() != DatasetState::Browse)
            Q_Titulo_Modalidade->cancel();
    } else {
        form->AlteraRegistro(*Q_Titulo_Modalidade);
    }
}

// Removes the current line. Unlike the other two buttons it does not save the title first; the
// wallet follows when the guard reads the lines again.
void TF_Titulo_Pagar_Detalhe::SpeedButton3Click(QObject *)
{
    if (!SpeedButton3->isEnabled() || !Q_Titulo_Modalidade->active() || Q_Titulo_Modalidade->isEmpty())
        return;
    // Created after the check above, so a click with no line to delete does not read everything
    // again.
    auto depois = qScopeGuard([this] { DepoisDaModalidade(); });
    if (lista()->utiliza_devolucao == 1) {
        // The deletion reaches the wizard's transaction before the lines are read again, which
        // would otherwise drop it from the cache.
        Q_Titulo_Modalidade->deleteRecord();
        // Sends the cached deletion through Upd_Titulo_Modalidade, whose statement finds the row
        // by its OLD_ key. If this throws, commitUpdates is not reached, and the guard still reads
        // the lines as they are stored.
        Q_Titulo_Modalidade->applyUpdates();
        Q_Titulo_Modalidade->commitUpdates();
    } else {
        F_Titulo_Pagar_Detalhe_Modalidade->ExcluiRegistro(*Q_Titulo_Modalidade);
    }
}
