/*
 * Lists the attachments linked to one entry invoice and opens the one clicked. A single union
 * query gathers the invoice's own files and those of its titles, and marks each row with the table
 * it came from. AbreAnexos must be called before the form is shown, since it supplies the invoice
 * and tells the caller whether there is anything to show. A click uses the mark and the row's key
 * to fetch the bytes from the right table, then passes them to AbreArquivoAnexo.
 */
#include "U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "AnexoTituloPagar.h"
#include "U_Titulo_Pagar_Detalhe_Anexos.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;
namespace anexo = anexo_titulo_pagar;
using namespace platform::ui::layout;

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada *F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr;

namespace {

// The invoice's own attachments, then those of its titles: the titles that point to it (when it
// has no due-date rows and the title was not paid through a settlement), those its due-date rows
// name, and those paid through a settlement that lists the invoice. Duplicates are kept.
constexpr platform::TextConstant kNotaEntradaAnexos = uR"SQL(SELECT /*PRG #4046*/ 'N' AS tipo,
       'Nota Entrada' AS origem, a.descricao, a.nome_arquivo, a.id_nota_entrada_anexos, a.sequencial_nota_entrada,
       a.id_nota_entrada_anexos AS id_anexo
  FROM zorva_mat.nota_entrada_anexos a
 WHERE a.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
UNION ALL
SELECT 'T', 'Título' || ' - ' || t.numero_titulo, a.descricao, a.nome_arquivo, NULL, NULL, a.id_titulo_pagar_anexos
  FROM zorva_fin.titulo_pagar t
  JOIN zorva_fin.titulo_pagar_anexos a ON a.sequencial_titulo_pagar = t.sequencial_titulo_pagar
 WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND NOT EXISTS (SELECT 1 FROM zorva_mat.vencimentos_nota v WHERE v.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)
   AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_forma_pagamento f
                    WHERE f.sequencial_titulo_pagar = t.sequencial_titulo_pagar)
UNION ALL
SELECT 'T', 'Título' || ' - ' || t.numero_titulo, a.descricao, a.nome_arquivo, NULL, NULL, a.id_titulo_pagar_anexos
  FROM zorva_mat.vencimentos_nota v
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = v.sequencial_titulo_pagar
  JOIN zorva_fin.titulo_pagar_anexos a ON a.sequencial_titulo_pagar = t.sequencial_titulo_pagar
 WHERE v.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
UNION ALL
SELECT 'T', 'Título' || ' - ' || t.numero_titulo, a.descricao, a.nome_arquivo, NULL, NULL, a.id_titulo_pagar_anexos
  FROM zorva_pec.acerto_nota_fiscal n
  JOIN zorva_pec.acerto_forma_pagamento f ON f.id_acerto = n.id_acerto
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = f.sequencial_titulo_pagar
  JOIN zorva_fin.titulo_pagar_anexos a ON a.sequencial_titulo_pagar = t.sequencial_titulo_pagar
 WHERE n.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";

ZORVA_SQL_UNIT({"kNotaEntradaAnexos", kNotaEntradaAnexos});

} // namespace

QString TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::SqlNotaEntradaAnexos()
{
    return kNotaEntradaAnexos;
}

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QWidget *AOwner)
    : TF_Single_Form(AOwner, QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"))
{
    setCaption(QStringLiteral("Titulo Pagar Detalhe Anexos Nota Entrada"));
    B_Sair->setToolTip(QStringLiteral("Sair da Tela"));
    Q_NotaEntradaAnexos = new Query(this);
    Q_NotaEntradaAnexos->setObjectName(QStringLiteral("Q_NotaEntradaAnexos"));
    // The query is prepared but left closed; its parameter has no value until AbreAnexos sets it.
    Q_NotaEntradaAnexos->setSql(kNotaEntradaAnexos);
    DS_NotaEntradaAnexos = new platform::db::DataSource(this);
    DS_NotaEntradaAnexos->setObjectName(QStringLiteral("DS_NotaEntradaAnexos"));
    DS_NotaEntradaAnexos->setDataSet(Q_NotaEntradaAnexos);
    Column{margins(6, 6, 6, 6), grow(make(cxGridAnexos, "cxGridAnexos", dataSource(DS_NotaEntradaAnexos), readOnly()))}
        .attachTo(ClientArea);
    cxGridAnexos->addColumn(QStringLiteral("ORIGEM"), QStringLiteral("Origem"), 200);
    cxGridAnexos->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300);
    cxGridAnexos->addColumn(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Arquivo"), 220);
    defineTamanhoCliente(760, 300);
    connect(cxGridAnexos, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        // Column 2 is NOME_ARQUIVO, after ORIGEM (0) and DESCRICAO (1). The number follows the
        // order of the addColumn calls above.
        if (i.column() == 2)
            ui::guarded([this] { cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(cxGridAnexos); });
    });
}

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::~TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada()
{
    // Clears the global just when it points to this instance, so destroying one form cannot blank
    // the pointer to another.
    if (F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada == this)
        F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr;
}

// Can be called again for another invoice, since it closes the query first. The one parameter set
// here feeds each branch of the union, where the same name is repeated.
bool TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::AbreAnexos(qint64 sequencialNotaEntrada)
{
    Q_NotaEntradaAnexos->close();
    Q_NotaEntradaAnexos->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(sequencialNotaEntrada);
    Q_NotaEntradaAnexos->open();
    // The caller uses the result to decide between showing the form and telling the user that
    // there are no attachments.
    return !Q_NotaEntradaAnexos->isEmpty();
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject *)
{
    // Guards the field reads below, which need a current row.
    if (!Q_NotaEntradaAnexos->active() || Q_NotaEntradaAnexos->isEmpty())
        return;
    // The key's meaning depends on TIPO: an invoice attachment and a title attachment may both
    // have key 15 and be different files. The alias id_anexo stands just in the first SELECT,
    // which names the columns of the whole union.
    const qint64 id = Q_NotaEntradaAnexos->fieldByName(QStringLiteral("ID_ANEXO")).asId();
    const bool daNota = Q_NotaEntradaAnexos->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("N");
    // The table is chosen by the row's mark: 'N' reads the invoice's attachments, and anything
    // else, here 'T', reads the title's.
    const auto arquivo = daNota ? anexo::LeAnexoNotaEntrada(BaseDados(), id) : anexo::LeAnexoTitulo(BaseDados(), id);
    // A row that can no longer be read gives no result, and the click is then ignored.
    if (arquivo)
        AbreArquivoAnexo(arquivo->nome, arquivo->bytes);
}
