#pragma once
// The bank-slip engine of receivable titles: each title of a batch (its key, or its invoice's,
// in ZORVA.CLAUSULA_IN) gets its nosso-número from the database, a slip drawn by its bank's rules
// (RegrasBoleto.h), the PDF stored with the title together with its typed line, an e-mail with
// the slip queued to the payer's finance addresses, and the batch merged into one PDF that opens
// or prints. A stored slip is reused unless regeneration is asked.
//
// Each title is one unit of work: the number, the slip row (or the credit-bureau item) and the
// typed line are written together and committed when the title is done (inside a caller's
// transaction the engine joins it and commits nothing); the counter row of the number stays
// locked only while that title is written, and the range warning, the e-mail and the batch's
// output come after its commit. For the title screens each title is checked against the
// homologated configuration of its collection type and account before its slip is drawn: a
// changed configuration refuses the title (its unit of work undone, the divergences kept for the
// report). Plain values in, the outcome out; what the clerk sees goes through `Interacao`
// (TF_eDocImpressaoBoleto implements it with the UI seam).
#include "ContasReceber.h"
#include "U_Notify.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace platform::db {
class Database;
class Query;
} // namespace platform::db
namespace platform::slip {
class ContaCorrente;
}
namespace regras_boleto {
struct Entrada;
}

namespace geracao_boleto {

// What the engine shows and hands to the desktop.
class Interacao {
public:
    virtual ~Interacao() = default;
    virtual void erro(const QString &texto) = 0;
    virtual void informacao(const QString &texto) = 0;
    virtual void aviso(const QString &texto) = 0;
    // A box of the homologation check, with its title (warning icon).
    virtual void avisoHomologacao(const QString &texto, const QString &titulo)
    {
        Q_UNUSED(titulo);
        aviso(texto);
    }
    // "Limite da Faixa de Nosso Número atingido ..." of the account.
    virtual void avisoFaixa(const QString &mensagem, const QVariant &conta) = 0;
    virtual bool abreArquivo(const QString &caminho) = 0;
    virtual bool imprimeArquivo(const QString &caminho) = 0;
    // Queues the notifications (ZORVA.NOTIFICACAO); true when every row was written.
    virtual bool notificar(const TListaNotificacoes &lista) = 0;
    virtual QDateTime agora() = 0;
};

enum TOperacaoBoleto { opEnviar, opReenviar, opVisualizar };

// A stored slip's PDF written into the user's private temporary folder under its stored file name
// (its name part only, through the file-name rule; `nomeReserva` when nothing is left of it),
// never over an existing file nor through a link; the file's path. Raises when it cannot be
// written.
QString GravaBoletoArmazenado(const QString &nomeArquivo, const QByteArray &pdf, const QString &nomeReserva);

class Motor {
public:
    Motor(platform::db::Database &db, Interacao &interacao);
    virtual ~Motor();

    // State the callers set and read (names of the engine form).
    void setEnviaBoletoApenasSeNaoExistir(bool v) { FEnviaBoletoApenasSeNaoExistir = v ? 1 : 0; }
    int FEnviaBoletoApenasSeNaoExistir = 0;
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    int Imprimir = 1;
    qint64 ID_SERASA_PEFIN_ITEM = 0;
    bool VDivergenciaHomologacao = false;
    QString V_DadosAgenciaBoleto, V_PostoAgencia, V_ObservacaoBoleto;
    QString NumeroBoletoTitulo;
    QString Metodo_Faturamento, Calculo_Mora, Calculo_Multa;
    bool ObservacaoValorAbatimento = false, ObservacaoDiasProtesto = false;
    int Empresa = 0;
    // The slip COM component of the call (accounts with UTILIZA_COBREBEMX = 1) and the image
    // folder it was given, kept until the engine is freed.
    std::unique_ptr<platform::slip::ContaCorrente> CobreBemX;
    QString CaminhoExe;

    bool GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel);
    bool GerarBoleto(const QString &Origem, const QString &Operacao, int OpcaoValor, const QDate &DataBase,
                     const QString &Justificativa, bool regerar, bool Enviar, bool SomenteLinhaDigitavel);
    // The title's newest stored PDF written into the user's private temporary folder; its path,
    // or empty when it has none or anything fails.
    QString carregarBoleto(qint64 SequencialTitulo);
    QString NomeArquivoBoleto(qint64 SequencialTitulo);
    bool ImprimeBoletoGerado(qint64 SequencialTitulo, bool Visualizar);
    bool ImprimeBoletosGerados(const QStringList &Boletos);
    bool GerarNotificacaoEnvioBoleto(qint64 SequencialTitulo, const QString &Caminho, bool Enviar);
    bool GerarNotificacaoEnvioBoleto(qint64 SequencialTitulo, bool Enviar);
    bool ExisteBoletoGerado(qint64 SequencialTitulo);
    // The entity's finance ("FI") addresses joined with ";" in their order; empty without one.
    QString EmailsFinanceirosEntidade(const QVariant &idEntidade);

    // The texts of the title query (the second one while the e-document console shows its NF-e
    // or NFS-e tab).
    static QString SqlBoletoLaser();
    static QString SqlBoletoAvulso();
    // The name of the merged file of this batch, one of its own per batch.
    QString NomeArquivoMerge();

protected:
    // The title of an account served by the slip COM component, its number drawn: its account and
    // document given to the component (GeracaoBoleto_CobreBemX.cpp), which prints it without
    // preview. A refusal is raised for the title screens, else shown and ended silently.
    void ImprimeBoletoCobreBemX(const regras_boleto::Entrada &titulo);
    void ConfiguraContaCobreBemX(const regras_boleto::Entrada &titulo);
    void PreencheDocumentoCobreBemX(const regras_boleto::Entrada &titulo);
    // The bank's receipt template of the component; empty when it has none.
    QString HTMLBoletoCobreBemX(const QVariant &banco);
    // A refusal: raised with its text for the title screens, else shown and ended silently.
    [[noreturn]] void Recusa(const QString &texto);

private:
    struct Lote;
    // The check of the title's slip against its homologated configuration
    // (HomologacaoBoleto.h) on the current title row; the boxes it asks for, to be shown after
    // the title's unit of work.
    QList<QPair<QString, QString>> ValidarHomologacaoBoleto(const platform::db::Query &q, const Lote &lote);
    QString GeraTitulo(Lote &lote, platform::db::Query &q, const QString &Origem, int OpcaoValor,
                       const QString &Justificativa, bool mailPermitido);
    void GravaBoletoGerado(const QString &caminho, const QString &Origem, const QStringList &mensagem,
                           const QString &localPagamento, const QStringList &linhas, const QString &linhaDigitavel,
                           const QString &Justificativa, const QVariant &valor, qint64 titulo);
    void LogConsole(const QString &texto);
    // A batch's company settings (financial and sales parameters, the cedent), read once for the
    // engine's life: a dialog that serves a whole run of one-title batches reads them once.
    const QHash<QString, QVariant> &RegistroDoLote(const char *nome, const QString &sql, const QVariant &empresa);

    platform::db::Database &m_db;
    QHash<QString, QHash<QString, QVariant>> m_registrosDoLote;
    Interacao &m_interacao;
    bool m_faltaEmailRegistrada = false;
    QString sql_boleto_laser, sql_boleto_avulso;
};

} // namespace geracao_boleto
