/*
 * Fills both copies of an advance receipt in the constructor, from the company's register row and
 * the values in recibo, and then shows it in a preview. The texts are set once, up front; the logo
 * waits until a band or the report is about to print, and both copies share the one image.
 * AbreReciboAdiantamento keeps the receipt alive for as long as the preview runs on it.
 */
#include "U_RAdiantamentoRecibo.h"

#include "U_FuncoesTexto.h"
#include "U_Preview.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/Form.h"

#include <QScopeGuard>

using namespace platform::report;

namespace {

// The order detail's company query Q_Empresa.
constexpr platform::TextConstant kEmpresa = uR"SQL(SELECT /*PRG# 3362*/ e.razao_social, e.endereco, e.numero,
       e.cidade, e.cep, e.telefone AS fone, e.cgc, e.inscricao_estadual
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL";

ZORVA_SQL_UNIT({"kEmpresaRecibo", kEmpresa});

} // namespace

QString TF_RAdiantamentoRecibo::ValorPorExtensoRecibo(platform::Currency valor)
{
    return QStringLiteral("(") + ValorPorExtenso(platform::Decimal(valor)).toUpper() + QStringLiteral(")");
}

QString TF_RAdiantamentoRecibo::DataPorExtenso(const QDate &data)
{
    return QString::number(data.day()) + QStringLiteral(" de ") + MesExtenso(data.month()) + QStringLiteral(" de ") +
           QString::number(data.year());
}

// The default source is wrapped in a lambda, so no image is read here and FonteLogotipo can still
// be replaced before the first print.
TF_RAdiantamentoRecibo::TF_RAdiantamentoRecibo(const acertos::ReciboAdiantamento &recibo)
    : FonteLogotipo([] { return LogotipoEmpresa(); })
{
    const platform::db::Row e = platform::db::selectRow(BaseDados(), kEmpresa, {{"CODIGO_EMPRESA", recibo.empresa}});
    // A company code without a row gives empty texts instead of an error; the fixed separators,
    // such as the "-" between city and postal code, still print.
    auto empresa = [&e](const char *c) { return e ? e[QString::fromLatin1(c)].asString() : QString(); };
    const QString valor = platform::formatCurrency(QStringLiteral("##,###,##0.00"), recibo.valor);
    const QString extenso = ValorPorExtensoRecibo(recibo.valor);
    for (Via &v : Vias) {
        v.RazaoSocial->text = empresa("RAZAO_SOCIAL");
        v.Filial->text = empresa("ENDERECO") + QStringLiteral(" ") + empresa("NUMERO");
        v.Endereco->text = empresa("CIDADE") + QStringLiteral("-") + empresa("CEP");
        v.InscricaoEstadual->text = empresa("INSCRICAO_ESTADUAL");
        v.Fax->text = empresa("FONE");
        v.Cgc->text = empresa("CGC");
        v.Valor->text = valor;
        v.Firma->text = empresa("RAZAO_SOCIAL");
        v.ValorTexto->text = valor;
        v.Extenso->text = extenso;
        v.Pecuarista->text = recibo.pecuarista;
        v.Inscricao->text = recibo.inscricao;
        v.Uf->text = recibo.uf;
        v.Local->text = empresa("CIDADE") + QStringLiteral(", ");
        v.Emissao->text = DataPorExtenso(recibo.emissao);
        v.Nome->text = recibo.pecuarista;
        v.EnderecoPecuarista->text = recibo.propriedade;
        v.Cidade->text = recibo.cidade;
        v.CpfCnpj->text = recibo.cpfCnpj;
        v.banda->beforePrint = [this](Band &) { CarregaLogotipo(); };
    }
    Relatorio().beforePrint = [this](Report &) { CarregaLogotipo(); };
}

void TF_RAdiantamentoRecibo::CarregaLogotipo()
{
    if (m_logotipoCarregado)
        return;
    // Set before loading, so a source that fails is not asked again by the next band.
    m_logotipoCarregado = true;
    ++carregamentosLogotipo;
    QImage logo;
    try {
        // An empty FonteLogotipo counts as no logo, since calling an empty std::function would
        // throw.
        logo = FonteLogotipo ? FonteLogotipo() : QImage();
    } catch (...) {
        logo = QImage();
    }
    for (Via &v : Vias)
        v.Logotipo->picture = logo;
}

void AbreReciboAdiantamento(QWidget *dono, const acertos::ReciboAdiantamento &recibo)
{
    TF_RAdiantamentoRecibo relatorio(recibo);
    auto *visualizacao = platform::ui::create<TF_Preview>(dono);
    // Declared after relatorio, so the preview is deleted before the report it shows, also when
    // Execute throws.
    auto libera = qScopeGuard([visualizacao] { delete visualizacao; });
    visualizacao->Execute(relatorio.Relatorio());
}
