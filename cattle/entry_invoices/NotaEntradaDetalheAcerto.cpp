// The entry-invoice detail's settlement tab: the settlement posted into a billed invoice, added,
// changed or deleted through "Detalhes do Acerto". A new settlement starts from the invoice (its
// property, today, the database user); each store writes, in the view's transaction, the
// invoice's advance and Funrural rows (once, for a new settlement) and its ICMS to recover; a
// delete takes the invoice's advance rows with it.
#include "AcertoNotaEntrada.h"
#include "ConsultaComValores.h"
#include "U_NotaEntradaAcerto.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "db/Database.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

using platform::db::Dataset;
namespace ui = platform::ui;
namespace an = acerto_nota_entrada;

void TF_NotaEntradaDetalhe::LigaAcerto()
{
    Q_Acerto->afterOpen = [](Dataset &d) {
        for (const char *campo : {"ALIQUOTA_FUNRURAL", "ICMS_ORIGEM", "VALOR_BRUTO", "VALOR_FUNRURAL",
                                  "VALOR_ADIANTAMENTO", "VALOR_LIQUIDO"})
            if (platform::db::Field *f = d.findField(QString::fromLatin1(campo)))
                f->setDisplayFormat(QStringLiteral("#,###,###,##0.00"));
        if (platform::db::Field *f = d.findField(QStringLiteral("DATA")))
            f->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };
    // 2. A new settlement's defaults.
    Q_Acerto->afterInsert = [this](Dataset &d) {
        auto f = [&d](const char *c) -> platform::db::Field & { return d.fieldByName(QString::fromLatin1(c)); };
        f("ID_ACERTO").setValue(QVariant::fromValue(qint64(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO")))));
        f("DATA").setValue(platform::makeDateTime(ui::now().date()));
        f("USUARIO").setValue(UsuarioBanco());
        f("SEQUENCIAL_NOTA_ENTRADA").setValue(Valor("SEQUENCIAL_NOTA_ENTRADA"));
        f("SITUACAO_ACERTO").setValue(QStringLiteral("C"));
        f("VALOR_DESPESAS").setValue(0);
        f("ALIQUOTA_FUNRURAL").setValue(0);
        f("ID_PROPRIEDADE_RURAL").setValue(Valor("ID_PROPRIEDADE_RURAL"));
        f("DESCRICAO").setValue(Valor("Propriedade Rural"));
    };
    DBGrid_Acerto->onDblClick = [this](QObject *) { AcertoClick(SpeedButton26); };
    DBGrid_Acerto->onTitleClick = [this](platform::controls::DBGridColumn *c) { CliqueTitulo(c); };
}

void TF_NotaEntradaDetalhe::AcertoClick(QObject *Sender)
{
    if (!MainTable)
        return;
    // 1.1
    GravaEContinua();
    if (!SpeedButton31->isEnabled())
        return;
    auto reabre = qScopeGuard([this] {
        ReabreComValores(Q_Acerto, {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}});
    });
    if (Sender != SpeedButton31 && (!Q_Acerto->active() || Q_Acerto->isEmpty()))
        return;
    std::unique_ptr<TF_NotaEntradaAcerto> vista = ui::make<TF_NotaEntradaAcerto>(this);
    F_NotaEntradaAcerto = vista.get();
    platform::db::Database &db = MainTable->database();
    const platform::Id nota = Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong();
    const int empresa = Valor("CODIGO_EMPRESA").toInt();
    // 3. and 4., in the view's transaction of the store or the delete.
    vista->OnCommit = [this, &db, nota, empresa](bool excluindo) {
        if (excluindo) {
            an::AntesExcluir(db, nota);
            return;
        }
        auto f = [this](const char *c) -> platform::db::Field & {
            return Q_Acerto->fieldByName(QString::fromLatin1(c));
        };
        an::Gravacao g;
        g.idAcerto = f("ID_ACERTO").asId();
        g.notaEntrada = nota;
        g.idOrdemCompra = f("ID_ORDEM_COMPRA_GADO").isNull() ? 0 : f("ID_ORDEM_COMPRA_GADO").asId();
        g.idPropriedadeRural = f("ID_PROPRIEDADE_RURAL").isNull() ? 0 : f("ID_PROPRIEDADE_RURAL").asId();
        g.empresa = empresa;
        g.valorAdiantamento = f("VALOR_ADIANTAMENTO").asCurrency();
        g.valorFunrural = f("VALOR_FUNRURAL").asCurrency();
        g.notaFiscalProdutor = f("NOTA_FISCAL_PRODUTOR").asString();
        g.novo = novo_acerto;
        an::AposGravar(db, g);
    };
    if (Sender == SpeedButton31) {
        novo_acerto = true;
        vista->NovoRegistro(*Q_Acerto);
    } else if (Sender == SpeedButton26) {
        novo_acerto = false;
        vista->AlteraRegistro(*Q_Acerto);
    } else {
        vista->ExcluiRegistro(*Q_Acerto, true, 0);
    }
}
