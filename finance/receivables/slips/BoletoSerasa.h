#pragma once
// The slip of a credit-bureau item (an item of communication type "B" of a PEFIN remittance, which
// groups overdue titles of one debtor): a receivable title is made for the item by the database
// (zorva_fin.pkg_serasa_pefin_item__gera_boleto_pefin), the slip engine draws its nosso-número and
// stores the slip on the item, the slip's bank number is kept on the item, and the title is deleted
// again. It all runs in the caller's one transaction, so a failure anywhere leaves nothing: no
// title, the item as it was, the number not taken. A remittance not yet closed (neither a closing
// date nor a closing user, read under the item's row lock) is refused.
//
// What the engine would show or open meanwhile is held by InteracaoAdiada until the caller has
// committed (or rolled back, then only the messages), so no dialog opens while rows are locked.
#include "GeracaoBoleto.h"

#include <QDate>
#include <QString>
#include <functional>
#include <variant>
#include <vector>

namespace platform::db {
class Database;
}

namespace boleto_serasa {

struct Entrada {
    qint64 item = 0;                // ID_SERASA_PEFIN_ITEM
    int empresa = 0;                // the company of the title on screen
    bool impressaoPelaTela = false; // the editor's batch flag (refusals raise instead of showing)
};
struct Resultado {
    qint64 tituloGerado = 0;   // the title made and deleted again
    QString numeroTituloBanco; // the slip's nosso-número, kept on the item
};
struct RemessaAberta {
    QString numeroRemessa;
};

// Runs in the caller's transaction and never commits.
std::variant<Resultado, RemessaAberta> GeraBoleto(platform::db::Database &db, const Entrada &e,
                                                  geracao_boleto::Interacao &interacao);

QString TextoRemessaAberta(const QString &numeroRemessa);

// The engine's questions and outputs held until the action ends; the e-mails it queues and the
// clock go through at once (they are rows of the action, and its time).
class InteracaoAdiada : public geracao_boleto::Interacao {
public:
    explicit InteracaoAdiada(geracao_boleto::Interacao &desktop) : m_desktop(desktop) {}
    void erro(const QString &texto) override;
    void informacao(const QString &texto) override;
    void aviso(const QString &texto) override;
    void avisoHomologacao(const QString &texto, const QString &titulo) override;
    void avisoFaixa(const QString &mensagem, const QVariant &conta) override;
    bool abreArquivo(const QString &caminho) override;
    bool imprimeArquivo(const QString &caminho) override;
    bool notificar(const TListaNotificacoes &lista) override;
    QDateTime agora() override;
    // After the commit: everything held, in its order.
    void conclui();
    // After a failure: the messages only.
    void mostraMensagens();

private:
    struct Adiado {
        bool arquivo;
        std::function<void()> passo;
    };
    geracao_boleto::Interacao &m_desktop;
    std::vector<Adiado> m_adiados;
};

} // namespace boleto_serasa
