/*
 * Checks that a commitment code is an account the given company can use. The check applies while
 * the unified chart of accounts is switched on; otherwise each code passes. The account rule is
 * kept as a separate SQL condition, which the checking statement appends to its own filters.
 */
#include "ContaContabil.h"

#include "U_ZORVA.h"
#include "db/Field.h"
#include "db/Query.h"
#include "ui/UiSeam.h"

using platform::db::Query;
namespace ui = platform::ui;

// A missing or non-numeric setting converts to 0, which leaves the check off.
int PlanoContasUnificado()
{
    return LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
}

// `item` is pasted in as SQL text, so it must be a column or expression. Accounts with children
// are excluded. If company 5 is a branch of company 1, accounts of both qualify for 5.
QString CondicaoContaContabil(const QString &item)
{
    return QStringLiteral("%1 IN (SELECT cc.conta\n"
                          "          FROM zorva_fis.conta_contabil cc\n"
                          "         WHERE (cc.codigo_empresa = :CODIGO_EMPRESA\n"
                          "                OR cc.codigo_empresa IN (SELECT f.codigo_empresa\n"
                          "                                           FROM zorva_fis.filial f\n"
                          "                                          WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))\n"
                          "           AND zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0)")
        .arg(item);
}

QString SqlVerificaContaContabil()
{
    return QStringLiteral("SELECT count(*) AS qtde\n"
                          "  FROM zorva_ger.empenho e\n"
                          " WHERE e.codigo_empenho = :CODIGO_EMPENHO\n"
                          "   AND e.ativo = 1\n"
                          "   AND e.tipo_empenho_financeiro = 1\n"
                          "   AND ")
        + CondicaoContaContabil(QStringLiteral("e.codigo_empenho"));
}

bool VerificaContaContabil(double codigoEmpresa, const QVariant &codigoEmpenho, const QString &mensagem)
{
    // No code, or no unified chart: accepted without running the query.
    if (codigoEmpenho.isNull() || codigoEmpenho.toString().trimmed().isEmpty() || PlanoContasUnificado() != 1)
        return true;
    Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(SqlVerificaContaContabil());
    q.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(codigoEmpenho);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa);
    q.open();
    // count(*) returns a row even with no match, so QTDE can be read directly.
    if (q.fieldByName(QStringLiteral("QTDE")).asInteger() > 0)
        return true;
    ui::messageDlg(mensagem, ui::MsgType::Error, ui::mbOK);
    return false;
}
