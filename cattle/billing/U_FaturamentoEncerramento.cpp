// Closing and reopening the current settlement of the settlement form: the purchase-cash check,
// the closing and its publication to the webhook service in one transaction, the state-fund
// fee, and the reopening by an employee who proves a password and holds the right. Also the
// bonus button, the other action an employee's right allows.
#include "Compra.h"
#include "ConsultaComValores.h"
#include "U_Bonus.h"
#include "U_FaturamentoDetalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Negocio.h"
#include "Webhooks.API.AcertoPecuarista.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextExcerpt.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Transaction.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

using platform::Currency;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

Query *consultaDaJanela(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new Query(dono, QStringLiteral("Data_Base"));
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    return q;
}

platform::db::Database &baseDados()
{
    return *platform::db::findDatabase(QStringLiteral("Data_Base"));
}

QString textoId(double id)
{
    return QString::number(qint64(id));
}

} // namespace

QString TF_FaturamentoDetalhe::SqlFuncionario()
{
    // The employee is found by the exact user name: a name with "_" or "%" is no pattern.
    return QStringLiteral("SELECT /*PRG# 3321*/ coalesce(liberar_acerto, 0) AS liberar_acerto,\n"
                          "       coalesce(alterar_programa_bonus, 0) AS alterar_programa_bonus\n"
                          "  FROM zorva_rh.funcionario\n"
                          " WHERE upper(trim(username)) = upper(trim(:USUARIO))");
}

QString TF_FaturamentoDetalhe::SqlCaixaDisponivel()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3321*/ a.id_acerto_forma_pagamento, a.id_acerto, a.codigo_forma_pagamento,
       a.percentagem, a.valor, a.data, o.codigo_empresa,
       coalesce((SELECT sum(coalesce(acd.caixa_disponivel, 0))
                   FROM zorva_pec.alcada_compra_diaria acd
                  WHERE acd.codigo_empresa = :CODIGO_EMPRESA
                    AND acd.data = a.data), 0)
     + coalesce((SELECT sum(CASE WHEN coalesce(f.valor_parcela, 0) = 0 THEN o.valor_total * f.percentual / 100
                                 ELSE f.valor_parcela END)
                   FROM zorva_pec.forma_pagamento_ordem_compra f
                  WHERE f.id_ordem_compra_gado = o.id_ordem_compra_gado
                    AND f.codigo_forma_pagamento = a.codigo_forma_pagamento
                    AND f.data = a.data), 0) AS caixa_disponivel
  FROM zorva_pec.acerto_forma_pagamento a
  JOIN zorva_pec.acerto ac ON ac.id_acerto = a.id_acerto
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = ac.id_ordem_compra_gado
 WHERE a.id_acerto = :ID_ACERTO
   AND o.codigo_empresa = :CODIGO_EMPRESA
   AND a.situacao_pagamento = 'C'
 ORDER BY a.id_acerto_forma_pagamento)SQL");
}

QString TF_FaturamentoDetalhe::SqlNotasAutorizadas()
{
    // The entry invoices of a settlement of a natural person (0) or of a legal person (1), each
    // part in the order its invoices were linked.
    const QString notasEntrada = QStringLiteral(R"SQL((SELECT nf.numero_documento, nf.especie, nf.serie, nf.situacao
   FROM zorva_pec.acerto a
   JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto
   JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
   JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
  WHERE a.id_acerto = :ID_ACERTO
    AND a.acerto_pessoa_juridica = %1
  ORDER BY anf.id_acerto_nota_fiscal))SQL");
    return QStringLiteral("/*PRG# 3321*/ ") + notasEntrada.arg(0) + QStringLiteral("\nUNION ALL\n") + notasEntrada.arg(1) +
           QStringLiteral(R"SQL(
UNION ALL
SELECT nf.numero_documento, nf.especie, nf.serie, nf.situacao
  FROM zorva_pec.acerto a
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = a.seq_nota_saida_devolucao
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
 WHERE a.id_acerto = :ID_ACERTO
   AND a.acerto_pessoa_juridica = 1)SQL");
}

QString TF_FaturamentoDetalhe::SqlDataAbateFechada()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3321*/ count(*) AS quantidade
  FROM zorva_pec.acerto_lote al
  JOIN zorva_pec.lote_abate la ON la.id_lote_abate = al.id_lote_abate
  JOIN zorva_pcp.sigsif_apuracao_abate s ON s.data_abate = la.data
  JOIN zorva_pcp.sigsif_apuracao_abate_lote sl ON sl.id_sigsif_apuracao_abate = s.id_sigsif_apuracao_abate
                                              AND sl.id_lote_abate = la.id_lote_abate
 WHERE al.id_acerto = :ID_ACERTO
   AND s.fechamento_data IS NOT NULL
   AND s.situacao <> 'A')SQL");
}

void TF_FaturamentoDetalhe::CriaComponentesEncerramento()
{
    Q_Funcionario = consultaDaJanela(this, "Q_Funcionario", SqlFuncionario());
    Q_Transacao = consultaDaJanela(this, "Q_Transacao", QStringLiteral("SELECT /*PRG# 3321*/ 1 AS um"));
    Q_NotaDescontoTFSA = consultaDaJanela(this, "Q_NotaDescontoTFSA",
                                          QStringLiteral("SELECT /*PRG# 3321*/ coalesce(desconto_tfsa, 0) AS desconto_tfsa\n"
                                                         "  FROM zorva_mat.nota_entrada\n"
                                                         " WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA"));
    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };
}

void TF_FaturamentoDetalhe::AbreFuncionario(const QString &usuario)
{
    ReabreComValores(Q_Funcionario, {{"USUARIO", usuario}});
}

// ---- the webhook ------------------------------------------------------------------------------

void TF_FaturamentoDetalhe::EnviaWebhookAcertoPecuarista(const QString &id_acerto, const QString &operacao)
{
    if (!RecursoIntegracaoAtivo(QString::fromLatin1(kApiWebhooks), QString::fromLatin1(kRecursoAcertoPecuarista)))
        return;
    QString resultado;
    try {
        TAcertoPecuarista acerto;
        resultado = acerto.Post_AcertoPecuarista(id_acerto, operacao, QStringLiteral("N"));
    } catch (const platform::Exception &e) {
        resultado = e.message();
    } catch (const std::exception &e) {
        resultado = QString::fromUtf8(e.what());
    }
    // the whole reply is in the integration log; the clerk reads its beginning
    if (resultado != QLatin1String("OK"))
        throw platform::Exception(QStringLiteral("Erro ao comunicar com o WebHooks \r") +
                                  platform::excerptForMessage(resultado));
}

// ---- closing --------------------------------------------------------------------------------------

int TF_FaturamentoDetalhe::VerificaCaixaDisponivel()
{
    if (Q_Parametros->isEmpty() || Q_Parametros->fieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).asInteger() != 1)
        return 0;
    auto linhas = AbreComValores(SqlCaixaDisponivel(), {{"ID_ACERTO", AcertoAtual()}, {"CODIGO_EMPRESA", Empresa()}});
    for (platform::db::RecordWalk w(*linhas); w.next();) {
        const Currency valor = linhas->fieldByName(QStringLiteral("VALOR")).asCurrency();
        const Currency caixa = linhas->fieldByName(QStringLiteral("CAIXA_DISPONIVEL")).asCurrency();
        if (valor <= caixa)
            continue;
        ui::messageDlg(
            QStringLiteral("Não foi possível encerrar o Acerto porque o Valor da Parcela com vencimento para ") +
                linhas->fieldByName(QStringLiteral("DATA")).asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) +
                QStringLiteral(" excedeu o Caixa Disponível para esta data na empresa ") +
                linhas->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString() + QStringLiteral("!\rValor Parcela: ") +
                platform::formatCurrency(QStringLiteral(",0.00"), valor) + QStringLiteral(", Caixa Disponível: ") +
                platform::formatCurrency(QStringLiteral(",0.00"), caixa),
            ui::MsgType::Warning, ui::mbOK);
        throw platform::Abort();
    }
    return 0;
}

void TF_FaturamentoDetalhe::CalculaTFSA(double p_sequencial_nota_entrada, double p_codigo_empresa)
{
    if (Q_Parametros->isEmpty() || Q_Parametros->fieldByName(QStringLiteral("TFSA_UTILIZA")).asInteger() != 1)
        return;
    ReabreComValores(Q_NotaDescontoTFSA, {{"SEQUENCIAL_NOTA_ENTRADA", p_sequencial_nota_entrada}});
    if (!Q_NotaDescontoTFSA->isEmpty() &&
        !Q_NotaDescontoTFSA->fieldByName(QStringLiteral("DESCONTO_TFSA")).asCurrency().isZero())
        return;
    // Committed on its own, after the closing's transaction ended.
    platform::db::Transaction bloco(baseDados());
    ExecutaComValores(QStringLiteral("SELECT /*PRG# 3321*/ zorva_pec.pkg_acerto__calcular_tfsa(:P_SEQUENCIAL_NOTA_ENTRADA, "
                                     ":P_CODIGO_EMPRESA)"),
                      {{"P_SEQUENCIAL_NOTA_ENTRADA", p_sequencial_nota_entrada}, {"P_CODIGO_EMPRESA", p_codigo_empresa}});
    bloco.commit();
}

void TF_FaturamentoDetalhe::EncerraAcerto()
{
    VerificaCaixaDisponivel();
    const double acerto = AcertoAtual();
    const double nota = Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asFloat();
    {
        Q_Transacao->close();
        Q_Transacao->open();
        platform::db::Transaction transacao(baseDados());
        // A settlement another clerk closed meanwhile stays as it is.
        ExecutaComValores(QStringLiteral("UPDATE /*PRG# 3321*/ zorva_pec.acerto SET encerrado = 1\n"
                                         " WHERE id_acerto = :ID_ACERTO\n"
                                         "   AND encerrado = 0"),
                          {{"ID_ACERTO", acerto}});
        // Inside the transaction: a failed delivery undoes the closing.
        EnviaWebhookAcertoPecuarista(textoId(acerto), QStringLiteral("I"));
        transacao.commit();
    }
    CalculaTFSA(nota, Empresa().toDouble());
    AtivaQueryAcerto();
}

// ---- reopening ------------------------------------------------------------------------------------

bool TF_FaturamentoDetalhe::VerificarNotasAutorizadas(double id_acerto, bool mensagem)
{
    auto notas = AbreComValores(SqlNotasAutorizadas(), {{"ID_ACERTO", id_acerto}});
    bool resultado = false;
    bool listaNotas = true;
    QString cabecalho;
    for (platform::db::RecordWalk w(*notas); w.next();) {
        const QString situacao = notas->fieldByName(QStringLiteral("SITUACAO")).asString();
        if (situacao == QLatin1String("D"))
            return false; // typed, not transmitted: whatever came before
        resultado = true;
        if (situacao == QLatin1String("A"))
            cabecalho = QStringLiteral("Atenção! Operação não permitida. Para Liberar o Acerto, cancele as Notas Fiscais, "
                                       "pois as mesmas estão Autorizadas!\r\r");
        else if (situacao == QLatin1String("G"))
            cabecalho = QStringLiteral("Atenção! Operação não permitida. Existem notas denegadas!\r\r");
        else if (situacao == QLatin1String("C"))
            cabecalho = QStringLiteral("Atenção! Operação não permitida. Existem notas canceladas!\r\r");
        else
            listaNotas = false;
    }
    if (!resultado)
        return false;
    QString texto = cabecalho;
    if (mensagem && listaNotas)
        for (platform::db::RecordWalk w(*notas); w.next();)
            texto += QStringLiteral("Numero Documento: ") + notas->fieldByName(QStringLiteral("NUMERO_DOCUMENTO")).asString() +
                     QStringLiteral(" Espécie: ") + notas->fieldByName(QStringLiteral("ESPECIE")).asString() +
                     QStringLiteral(" Série: ") + notas->fieldByName(QStringLiteral("SERIE")).asString() + QStringLiteral("\r");
    ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    return true;
}

void TF_FaturamentoDetalhe::LiberaAcerto(bool verificaAbate)
{
    const double acerto = AcertoAtual();
    // 1. The slaughter day closed in the federal-inspection reckoning.
    if (verificaAbate) {
        auto fechada = AbreComValores(SqlDataAbateFechada(), {{"ID_ACERTO", acerto}});
        if (fechada->fieldByName(QStringLiteral("QUANTIDADE")).asInteger() > 0) {
            ui::messageDlg(QStringLiteral("Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa "
                                          "de Abate SIGSIF. Caso seja necessário reabra a apuração.!"),
                           ui::MsgType::Warning, ui::mbOK);
            throw platform::Abort();
        }
    }
    // 2. The outside ERP withdraws it first; a failure has shown its own message.
    if (IntegracaoERPAtiva() &&
        !ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riACERTOPECUARISTA, textoId(acerto), 2))
        throw platform::Abort();
    // 3.
    if (VerificarNotasAutorizadas(acerto, true))
        throw platform::Abort();
    // 4. Who is at the keyboard proves a password; the right is that user's.
    const LoginOrdemCompra login = PedeLoginOrdemCompra(this);
    if (!login.conectou)
        return;
    // 5.
    AbreFuncionario(login.usuario);
    if (Q_Funcionario->isEmpty() || Q_Funcionario->fieldByName(QStringLiteral("LIBERAR_ACERTO")).asInteger() != 1) {
        ui::messageDlg(QStringLiteral("Usuário sem permissão para esta operação!"), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    if (ui::messageDlg(QStringLiteral("Deseja liberar o Acerto selecionado? "), ui::MsgType::Confirmation, ui::mbYesNo) !=
        ui::mrYes)
        return;
    {
        Q_Transacao->close();
        Q_Transacao->open();
        platform::db::Transaction transacao(baseDados());
        ExecutaComValores(QStringLiteral("UPDATE /*PRG# 3321*/ zorva_pec.acerto SET encerrado = 0 WHERE id_acerto = :ID_ACERTO"),
                          {{"ID_ACERTO", acerto}});
        ExecutaComValores(QStringLiteral("UPDATE /*PRG# 3321*/ zorva_mat.nota_entrada SET uso_interno = NULL\n"
                                         " WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA"),
                          {{"SEQUENCIAL_NOTA_ENTRADA", Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value()}});
        EnviaWebhookAcertoPecuarista(textoId(acerto), QStringLiteral("D"));
        transacao.commit();
    }
    ui::messageDlg(QStringLiteral("Acerto Liberado! "), ui::MsgType::Information, ui::mbOK);
    AtivaQueryAcerto();
}

void TF_FaturamentoDetalhe::B_EncerrarClick(QObject *)
{
    if (!Q_Acerto->active() || Q_Acerto->isEmpty())
        return;
    if (Q_Acerto->fieldByName(QStringLiteral("ENCERRADO")).asInteger() != 1)
        EncerraAcerto();
    else
        LiberaAcerto(true);
    AtualizaBotaoEncerrar();
}

void TF_FaturamentoDetalhe::SpeedButton3Click(QObject *)
{
    if (!Q_Acerto->active() || Q_Acerto->isEmpty())
        return;
    LiberaAcerto(false);
    AtualizaBotaoEncerrar();
}

// ---- the bonuses ----------------------------------------------------------------------------------

void TF_FaturamentoDetalhe::B_BonusClick(QObject *)
{
    AbreFuncionario(UsuarioBanco());
    if (Q_Funcionario->isEmpty() || Q_Funcionario->fieldByName(QStringLiteral("ALTERAR_PROGRAMA_BONUS")).asInteger() != 1) {
        ui::messageDlg(QStringLiteral("Funcionário sem permissão para esta Operação!"), ui::MsgType::Error, ui::mbOK);
        return;
    }
    F_Bonus = ui::create<TF_Bonus>(this);
    auto libera = qScopeGuard([] {
        delete F_Bonus;
        F_Bonus = nullptr;
    });
    F_Bonus->showModal();
}
