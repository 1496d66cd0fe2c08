#include "U_LinhasFilhas.h"

#include "U_EdicaoRegistro.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

void GravaLinhaAgora(platform::db::Dataset &ds)
{
    auto &q = static_cast<Query &>(ds);
    try {
        platform::db::Transaction t(q.database());
        q.applyUpdates();
        t.commit();
    } catch (...) {
        q.cancelUpdates();
        throw;
    }
    q.commitUpdates();
}

void GravaLinhaUnica(platform::db::Dataset &ds, const char *regra, const std::function<void()> &recusa)
{
    try {
        GravaLinhaAgora(ds);
    } catch (const platform::DatabaseError &e) {
        if (e.sqlState() == QLatin1String("23505") && e.constraint() == QLatin1String(regra))
            recusa();
        throw;
    }
}

void FocaColunaGrade(platform::controls::DBGrid *grade, const char *coluna)
{
    FocaControle(grade);
    grade->setFocus(Qt::OtherFocusReason);
    const int i = grade->visibleIndexOf(QString::fromLatin1(coluna));
    if (i >= 0)
        grade->setSelectedIndex(i);
}

QString SqlPesquisaHistoricoIcms()
{
    return QStringLiteral(R"SQL(SELECT id_historico_icms AS "Código Histórico",
       descricao AS "Descrição",
       codigo_subitem AS "Código SubItem",
       descricao_fundamentacao_legal AS "Fundamentação Legal"
  FROM zorva_fis.historico_icms
 ORDER BY descricao)SQL");
}

ZORVA_SQL_UNIT({"SqlPesquisaHistoricoIcms", &SqlPesquisaHistoricoIcms});

void EscolheHistoricoIcms(Query &q, const QVariant &id)
{
    if (id.isNull())
        return;
    if (!EmEdicao(&q))
        q.edit();
    q.fieldByName(QStringLiteral("ID_HISTORICO_ICMS")).setValue(id);
    q.fieldByName(QStringLiteral("DESCRICAO_ICMS"))
        .setValue(BuscaValor(QStringLiteral("ZORVA_FIS.HISTORICO_ICMS"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("ID_HISTORICO_ICMS"), id));
}

void ValidaHistoricoIcms(Query &q, QVariant &Value, const std::function<void()> &focaCelula)
{
    const QString texto = platform::db::variantToText(Value).trimmed();
    Field &id = q.fieldByName(QStringLiteral("ID_HISTORICO_ICMS"));
    Field &descricao = q.fieldByName(QStringLiteral("DESCRICAO_ICMS"));
    if (texto.isEmpty()) {
        if (!EmEdicao(&q))
            q.edit();
        Value = QVariant();
        descricao.clear();
        return;
    }
    if (!id.isNull() && texto == id.asString())
        return;
    bool numero = false;
    const double valor = texto.toDouble(&numero);
    const QVariant achado = numero ? BuscaValor(QStringLiteral("ZORVA_FIS.HISTORICO_ICMS"), QStringLiteral("DESCRICAO"),
                                                QStringLiteral("ID_HISTORICO_ICMS"), valor)
                                   : QVariant();
    if (!EmEdicao(&q))
        q.edit();
    if (achado.isNull()) {
        descricao.clear();
        ui::messageDlg(QString::fromUtf8("Código Histórico ICMS ") + texto +
                           QString::fromUtf8(" inválido ou não cadastrado."),
                       ui::MsgType::Warning, ui::mbOK);
        if (focaCelula)
            focaCelula();
        throw platform::Abort();
    }
    descricao.setValue(achado);
}
