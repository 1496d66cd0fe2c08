// The entry-invoice detail's promissory notes of the current due date: the rural note (the goods
// bought asked in "Compra Referente", the quantity from the typed items or the heads of the
// species items, the company's logo read once per window) and the promissory note of an issuer
// chosen among the entities of type 7, each previewed with the invoice's company.
#include "C_PesquisaGlobal5.h"
#include "ConsultaComValores.h"
#include "NotasPromissoriasEntrada.h"
#include "U_NotaEntrada.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_NotaEntradaDetalheCompraReferente.h"
#include "U_Preview.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/SqlRegistry.h"
#include "ui/Form.h"

namespace ui = platform::ui;

namespace {

constexpr platform::TextConstant kEmpresa = uR"SQL(SELECT /*PRG# 3337*/ e.*
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL";
// The address is street and number joined by a space. coalesce keeps a missing number from turning
// the whole address null: street "Rua A" without a number gives "Rua A " with a trailing blank,
// which NotaPromissoriaClick trims.
constexpr platform::TextConstant kEntidade = uR"SQL(SELECT /*PRG# 3337*/ e.id_entidade, e.nome, e.cpf_cnpj,
       e.endereco || ' ' || coalesce(e.numero, '') AS endereco
  FROM zorva_ven.entidade e
 WHERE e.codigo_entidade = :CODIGO_ENTIDADE)SQL";
// The heads of the invoice's species items, as text.
constexpr platform::TextConstant kCabecas = uR"SQL(SELECT /*PRG# 3337*/ trim_scale(sum(i.quantidade))::text
  FROM zorva_pec.item_especie_nota i
 WHERE i.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
// Relationships hold the type's id, not its code, so code 7 is turned into an id first and bound
// to kPesquisaEmitente.
constexpr platform::TextConstant kTipoEmitente = uR"SQL(SELECT /*PRG# 3337*/ t.id_tipo_entidade
  FROM zorva_ven.tipo_entidade t
 WHERE t.codigo_tipo_entidade = 7)SQL";
// DISTINCT lists an entity once even when several relationship rows give it the same type.
constexpr platform::TextConstant kPesquisaEmitente =
    uR"SQL(SELECT /*PRG# 3337*/ DISTINCT e.codigo_entidade AS "Entidade",
       e.nome AS "Nome", e.cpf_cnpj
  FROM zorva_ven.entidade e
  JOIN zorva_ven.relacionamento_entidade r ON r.id_entidade = e.id_entidade
 WHERE r.id_tipo_entidade = :ID_TIPO_ENTIDADE
 ORDER BY e.nome)SQL";

} // namespace

ZORVA_SQL_UNIT({"kEmpresa", kEmpresa}, {"kEntidade", kEntidade}, {"kCabecas", kCabecas},
               {"kTipoEmitente", kTipoEmitente}, {"kPesquisaEmitente", kPesquisaEmitente});

// Both queries belong to the window and are only created here. The click handlers reopen them with
// values, so this has to run before either handler.
void TF_NotaEntradaDetalhe::LigaPromissorias()
{
    Q_Empresa = platform::db::novaConsulta(this, "Q_Empresa", kEmpresa);
    Q_Entidade = platform::db::novaConsulta(this, "Q_Entidade", kEntidade);
}

// Typed items win over species items: the text is quantity and unit of the first typed item, or
// else the summed heads. A sum of 35.000 loses its trailing zeros in kCabecas and reads "35
// Cabeça(s)".
QString TF_NotaEntradaDetalhe::QuantidadeComprada()
{
    ReabreComValores(Q_ItemNota, {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}});
    // Only the first row is used; further items add nothing to the text.
    if (!Q_ItemNota->isEmpty()) {
        Q_ItemNota->first();
        return Q_ItemNota->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asString() + u' ' +
               Q_ItemNota->fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString();
    }
    return platform::db::selectValue(BaseDados(), kCabecas,
                                     {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}})
               .toString() +
           QStringLiteral(" Cabeça(s)");
}

void TF_NotaEntradaDetalhe::VisualizaPromissoria(TNotaPromissoriaEntrada &Relatorio)
{
    auto visualizacao = ui::make<TF_Preview>(this);
    // The report is a local object of the calling handler, so the preview must be done with it
    // when Execute returns.
    visualizacao->Execute(Relatorio);
}

void TF_NotaEntradaDetalhe::PromissoriaRuralClick(QObject *)
{
    // The note is made for the current row of Q_Titulo_Pagar, so without one nothing is asked or
    // opened.
    if (!MainTable || !Q_Titulo_Pagar->active() || Q_Titulo_Pagar->isEmpty())
        return;
    // 1.
    compra_ref.clear();
    const QString quantidade = QuantidadeComprada();
    ReabreComValores(Q_Empresa, {{"CODIGO_EMPRESA", Valor("CODIGO_EMPRESA")}});
    {
        auto dialogo = ui::make<TF_NotaEntradaDetalheCompraReferente>();
        // The global pointer is valid only while the dialog is shown, and is reset before the
        // block destroys the dialog.
        F_NotaEntradaDetalheCompraReferente = dialogo.get();
        // Without an invoice list the dialog keeps its own initial modes.
        if (TF_NotaEntrada *lista = ListaNotas()) {
            dialogo->ModoServico = lista->ModoServico();
            dialogo->ModoAutomatica = lista->ModoAutomatica();
        }
        // The dialog gets the address of the member, so it must be set before showModal, and the
        // answer is read from compra_ref after the dialog is gone.
        dialogo->CompraRef = &compra_ref;
        dialogo->showModal();
        F_NotaEntradaDetalheCompraReferente = nullptr;
    }
    TNotaPromissoriaEntrada nota(this, TNotaPromissoriaEntrada::Tipo::Rural, Q_Titulo_Pagar, Q_Empresa);
    nota.compraRef = compra_ref;
    nota.quantidade = quantidade;
    // 6. The logo is read with the first rural note of the window and kept.
    if (!m_logotipoLido) {
        // The flag is set before the read, so an empty or failed logo is not read again for later
        // notes of this window.
        m_logotipoLido = true;
        m_logotipo = LogotipoEmpresa();
    }
    nota.logotipo = m_logotipo;
    VisualizaPromissoria(nota);
}

void TF_NotaEntradaDetalhe::NotaPromissoriaClick(QObject *)
{
    if (!MainTable || !Q_Titulo_Pagar->active() || Q_Titulo_Pagar->isEmpty() || !F_PesquisaGlobal5)
        return;
    const QVariant tipo = platform::db::selectValue(BaseDados(), kTipoEmitente);
    // The lambda holds tipo by reference, so the parameter has to be bound while Open is still
    // running.
    const QVariant emitente =
        F_PesquisaGlobal5->Open(kPesquisaEmitente, 1, 2, 3, pgWordSearch, {}, [&tipo](platform::db::Query &q) {
            q.paramByName(QStringLiteral("ID_TIPO_ENTIDADE")).setValue(tipo);
        });
    // A null result means no issuer was chosen, and nothing is reopened or previewed.
    if (emitente.isNull())
        return;
    ReabreComValores(Q_Entidade, {{"CODIGO_ENTIDADE", emitente}});
    ReabreComValores(Q_Empresa, {{"CODIGO_EMPRESA", Valor("CODIGO_EMPRESA")}});
    TNotaPromissoriaEntrada nota(this, TNotaPromissoriaEntrada::Tipo::NaoNegociavel, Q_Titulo_Pagar, Q_Empresa);
    // The order is name, document, address. If the entity is not found, the issuer stays as the
    // report's constructor left it.
    if (!Q_Entidade->isEmpty())
        nota.emitente = {Q_Entidade->fieldByName(QStringLiteral("NOME")).asString(),
                         Q_Entidade->fieldByName(QStringLiteral("CPF_CNPJ")).asString(),
                         Q_Entidade->fieldByName(QStringLiteral("ENDERECO")).asString().trimmed()};
    VisualizaPromissoria(nota);
}
