// The coded fields of "Detalhes do Título a Receber": each lookup (its button, or F3 in the field)
// and the checks and names of each field as it is left (campos_titulo_receber reads them).
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal5.h"
#include "CamposTituloReceber.h"
#include "U_EdicaoRegistro.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "ui/UiSeam.h"

#include <QLabel>

using platform::db::Query;
namespace ui = platform::ui;
namespace campos = campos_titulo_receber;

namespace {

// Gives a code field as a number, with 0 standing for "no code". Null, blank and non-numeric text
// all come out as 0, and so does a number too large for 64 bits: " 42 " gives 42, "4A" gives 0.
// Callers test against 0 to see whether a code was filled in, so a stored 0 counts as missing too.
qint64 codigo(const platform::db::Field &f)
{
    if (f.isNull())
        return 0;
    bool ok = false;
    const qint64 v = f.asString().trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// A refusal as a field is left: its box, the focus back in the field, and the exit ends.
[[noreturn]] void recusaCampo(QWidget *campo, const QString &texto, ui::MsgType tipo)
{
    // The box comes first and the focus moves after it closes. The last call throws, so nothing
    // after a call to this function runs in the exit handler: whatever the title must keep has to
    // be written before refusing.
    ui::messageDlg(texto, tipo, ui::mbOK);
    if (PodeReceberFoco(campo))
        campo->setFocus();
    platform::abortSilently();
}

} // namespace

// MainTable is used here without a check. A method that can run before the title is open has to
// test the table itself first, as VerificaContaContabil does.
platform::db::Field &TF_Titulo_Receber_Novo_Detalhe::Campo(const char *nome) const
{
    return MainTable->fieldByName(QString::fromLatin1(nome));
}

// Writes a value into the title as if it had been typed, opening the edit when the title is only
// being browsed.
void TF_Titulo_Receber_Novo_Detalhe::PoeValor(platform::controls::DBEdit *e, const char *campo, const QVariant &v)
{
    if (!EmEdicao(MainTable))
        MainTable->edit();
    Campo(campo).setValue(v);
    // Several exit handlers test the control's text but read the code from the field, so the two
    // must agree before an exit is run by hand.
    e->refresh();
}

// ---- lookups -------------------------------------------------------------------------------------

QVariant TF_Titulo_Receber_Novo_Detalhe::Pesquisa(const QString &sql, int coluna, bool palavra,
                                                  const std::function<void(Query &)> &parametros)
{
    // Without the search window the answer is a null value, which callers treat just like a search
    // where nothing was chosen.
    if (!F_PesquisaGlobal)
        return {};
    // The one search window serves all the lookups made here. Its query is closed before the new
    // SQL goes in, and the parameters are set after it because they belong to the new statement.
    // Results read later through GetResults are those of the latest search, so they must be taken
    // before another one opens.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(sql);
    if (parametros)
        parametros(*F_PesquisaGlobal->Query);
    F_PesquisaGlobal->ResultField = coluna;
    F_PesquisaGlobal->WordSearch = palavra;
    return F_PesquisaGlobal->Open();
}

void TF_Titulo_Receber_Novo_Detalhe::PesquisaCodigo(platform::controls::DBEdit *e, const char *campo,
                                                    const QString &sql, int coluna, bool palavra,
                                                    const std::function<void(Query &)> &parametros)
{
    // The path of a simple lookup: focus the field, search, write the chosen code, then run the
    // field's own exit so that the name and the checks follow the new code. A null choice stops
    // before the title is touched or put into edit.
    FocaControle(e);
    const QVariant escolhido = Pesquisa(sql, coluna, palavra, parametros);
    if (escolhido.isNull())
        return;
    PoeValor(e, campo, escolhido);
    // The handler is looked up at the moment of the choice, so a field without one is simply
    // filled. It may refuse the code and abort, which ends the lookup as well.
    if (e->onExit)
        e->onExit(e);
}

// Links the lookup buttons and the enter, change and exit handlers to the fields. The order of the
// links doesn't matter, since PesquisaCodigo reads onExit only when a lookup is made.
void TF_Titulo_Receber_Novo_Detalhe::LigaPesquisas()
{
    using campos::SqlPesquisaCliente;
    b_Cliente->onClick = [this](QObject *) {
        PesquisaCodigo(DBEdit_Cliente, "CODIGO_CLIENTE", SqlPesquisaCliente(), 2, true);
    };
    b_Cedente->onClick = [this](QObject *) {
        PesquisaCodigo(DBEdit_Cedente, "CODIGO_CEDENTE", SqlPesquisaCliente(), 2, true);
    };
    b_Emitente->onClick = [this](QObject *) {
        PesquisaCodigo(DBEdit_Emitente, "CODIGO_CLIENTE_EMITENTE", campos::SqlPesquisaEmitente(), 2, true);
    };
    b_Agente->onClick = [this](QObject *) {
        // The agents of the title's client only, when the installation says so.
        const bool filtra = LeConfiguracao(QStringLiteral("FILTRA_AGENTE_TITULO_RECEBER")).toInt() == 1;
        // The setting is read at each click, and the same value picks the SQL and decides on the
        // parameter. The two must stay in step: the client is bound only for the filtered
        // statement.
        PesquisaCodigo(DBEdit_Agente, "CODIGO_REPRESENTANTE", campos::SqlPesquisaAgente(filtra), 2, true,
                       [this, filtra](Query &q) {
                           if (filtra)
                               q.paramByName(QStringLiteral("cliente")).setValue(Campo("CODIGO_CLIENTE").value());
                       });
    };
    b_Empresa->onClick = [this](QObject *) {
        PesquisaCodigo(DBEdit_Empresa, "CODIGO_EMPRESA", campos::SqlPesquisaEmpresa(), 2, true);
    };
    b_Local->onClick = [this](QObject *) {
        PesquisaCodigo(DBEdit_Local, "CODIGO_EMPRESA_LOCAL", campos::SqlPesquisaEmpresa(), 2, true);
    };
    b_Especie->onClick = [this](QObject *) {
        PesquisaCodigo(DBEdit_Especie, "CODIGO_ESPECIE", campos::SqlPesquisaEspecie(), 2, false);
    };
    b_EspecieCobranca->onClick = [this](QObject *) {
        // The kind's code comes back as a number.
        FocaControle(DBEdit_EspecieCobranca);
        // This lookup returns column 1, not 2 as the others in this method do, and converts the
        // value before storing it, which is why it doesn't go through PesquisaCodigo.
        const QVariant escolhido = Pesquisa(campos::SqlPesquisaEspecieCobranca(), 1, true);
        if (escolhido.isNull())
            return;
        PoeValor(DBEdit_EspecieCobranca, "ID_ESPECIE_COBRANCA", escolhido.toLongLong());
        DBEdit_EspecieCobrancaExit();
    };
    b_Banco->onClick = [this](QObject *) {
        PesquisaCodigo(DBEdit_Banco, "CODIGO_BANCO", campos::SqlPesquisaBanco(), 2, true);
    };
    b_Empenho->onClick = [this](QObject *) {
        // One flag again governs both the SQL and its company parameter; changing one without the
        // other would leave a parameter unset or ask for one that isn't expected.
        const bool unificado = plano_contas_unificado == 1;
        PesquisaCodigo(
            DBEdit_Empenho, "CODIGO_EMPENHO", campos::SqlPesquisaEmpenho(unificado), 2, true,
            [this, unificado](Query &q) {
                if (unificado)
                    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(Campo("CODIGO_EMPRESA").value());
            });
    };
    b_ObjetoCusto->onClick = [this](QObject *) { PesquisaObjetoCusto(); };
    b_Conta->onClick = [this](QObject *) { b_ContaClick(); };

    DBEdit_Cliente->onExit = [this](QObject *) { DBEdit_ClienteExit(); };
    DBEdit_Cedente->onExit = [this](QObject *) { DBEdit_CedenteExit(); };
    DBEdit_Emitente->onExit = [this](QObject *) { DBEdit_EmitenteExit(); };
    DBEdit_Agente->onExit = [this](QObject *) { DBEdit_AgenteExit(); };
    DBEdit_Especie->onExit = [this](QObject *) { DBEdit_EspecieExit(); };
    DBEdit_Moeda->onExit = [this](QObject *) { DBEdit_MoedaExit(); };
    DBEdit_EspecieCobranca->onExit = [this](QObject *) { DBEdit_EspecieCobrancaExit(); };
    // Enter and exit work as a pair here: the first remembers the bank, the second compares with
    // it to tell whether the bank changed.
    DBEdit_Banco->onEnter = [this](QObject *) { DBEdit_BancoEnter(); };
    DBEdit_Banco->onExit = [this](QObject *) { DBEdit_BancoExit(); };
    DBEdit_Empenho->onExit = [this](QObject *) { DBEdit_EmpenhoExit(); };
    DBEdit_ObjetoCusto->onExit = [this](QObject *) { DBEdit_ObjetoCustoExit(); };
    // The change handler only raises PesquisarConta; the account is looked up once, on exit, and
    // not at each key typed.
    DBEdit_Conta->onChange = [this](QObject *) { DBEdit_ContaChange(); };
    DBEdit_Conta->onExit = [this](QObject *) { DBEdit_ContaExit(); };
    // The currency has no button: F3 in its field.
    AoPressionarTecla(DBEdit_Moeda, [this](int &key) {
        if (key != Qt::Key_F3 || !DBEdit_Moeda->isEnabled() || !PesquisaMoedaLigada)
            return;
        // The key is zeroed before the search opens, marking F3 as handled.
        key = 0;
        PesquisaCodigo(DBEdit_Moeda, "CODIGO_INDICE", campos::SqlPesquisaIndice(), 2, false);
    });
}

void TF_Titulo_Receber_Novo_Detalhe::PesquisaObjetoCusto()
{
    FocaControle(DBEdit_ObjetoCusto);
    if (!F_PesquisaGlobal5)
        return;
    // With the unified chart the accounting account's rule first; an account of several cost
    // objects offers only those.
    QVariant conta;
    // Only an account with more than one cost object narrows the search. With possuiObjetoCusto at
    // 3 the account's code is passed on; at 1 or 0 conta stays null and the general list is
    // offered.
    if (plano_contas_unificado == 1 && !Campo("CODIGO_EMPENHO").isNull()) {
        const campos::ContaContabil c =
            campos::LeContaContabil(BaseDados(), codigo(Campo("CODIGO_EMPENHO")), int(codigo(Campo("CODIGO_EMPRESA"))));
        // This can put the title into edit and fill or clear the cost object before the search
        // opens, whatever is then chosen in it.
        verifica_conta_contabil(codigo(Campo("CODIGO_EMPENHO")));
        if (c.possuiObjetoCusto > 1)
            conta = c.codigoContaContabil;
    }
    // A null conta means both the unfiltered SQL and no parameter. It is captured by value, so the
    // callback holds its own copy.
    const QVariant escolhido = F_PesquisaGlobal5->Open(
        campos::SqlPesquisaObjetoCusto(!conta.isNull()), 2, 1, 1, pgWordSearch, {}, [conta](Query &q) {
            if (!conta.isNull())
                q.paramByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).setValue(conta);
        });
    if (escolhido.isNull())
        return;
    PoeValor(DBEdit_ObjetoCusto, "CODIGO_OBJETO_CUSTO", escolhido);
    DBEdit_ObjetoCustoExit();
}

// Searches the accounts of the title's bank, and of its local company too when
// nUtilizaEmpresaLocal is 1. Both callers ask for column 5, the account's sequence, and then take
// what else they need from the same result row with GetResults.
QVariant TF_Titulo_Receber_Novo_Detalhe::pesquisaContaCorrente(int colunaRetorno)
{
    const bool empresa = nUtilizaEmpresaLocal == 1;
    return Pesquisa(campos::SqlPesquisaContaCorrente(empresa), colunaRetorno, true, [this, empresa](Query &q) {
        q.paramByName(QStringLiteral("CODIGO_BANCO")).setValue(Campo("CODIGO_BANCO").value());
        if (empresa)
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(Campo("CODIGO_EMPRESA_LOCAL").value());
    });
}

void TF_Titulo_Receber_Novo_Detalhe::b_ContaClick()
{
    const QVariant escolhida = pesquisaContaCorrente(5);
    if (!escolhida.isNull()) {
        if (!EmEdicao(MainTable))
            MainTable->edit();
        // Sequence, number and name describe one account and are written together from the same
        // row.
        Campo("SEQUENCIAL_CONTA_CORRENTE").setValue(escolhida);
        Campo("NUMERO_CONTA").setValue(F_PesquisaGlobal->GetResults(1));
        Campo("NOME_CONTA_CORRENTE").setValue(F_PesquisaGlobal->GetResults(2));
    }
    // Lowered after the number is written, because a change in the account field raises it; left
    // up, the exit would look up an account that was just chosen.
    PesquisarConta = false;
}

// ---- the parties -----------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::SaidaDaParte(platform::controls::DBEdit *e, const char *campoCodigo,
                                                  const char *campoNome, int parte)
{
    // The shared exit of the four parties. The part travels as an int and is turned back into
    // campos::Parte here, so callers must pass a value of that enum.
    const auto p = campos::LeParte(BaseDados(), campos::Parte(parte), codigo(Campo(campoCodigo)));
    // The name is written before any refusal, since recusaCampo doesn't return. An empty name is
    // stored as null, so the name of the previous code doesn't stay beside a refused one.
    Campo(campoNome).setValue(p.nome.isEmpty() ? QVariant() : QVariant(p.nome));
    if (p.recusa)
        recusaCampo(e, *p.recusa, ui::MsgType::Error);
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_ClienteExit()
{
    if (!EmEdicao(MainTable) || DBEdit_Cliente->text().trimmed().isEmpty())
        return;
    // A refused client aborts here, so the CNPJ, the city and the assignor below are left as they
    // were.
    SaidaDaParte(DBEdit_Cliente, "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", int(campos::Parte::Cliente));
    // The client's CNPJ, and the client as the assignor when there is none.
    Q_ClienteCnpj->close();
    // The query is closed and reopened so that it runs with the new client; no row gives an empty
    // label.
    Q_ClienteCnpj->paramByName(QStringLiteral("cliente")).setValue(codigo(Campo("CODIGO_CLIENTE")));
    Q_ClienteCnpj->open();
    Label_Cnpj->setText(Q_ClienteCnpj->isEmpty() ? QString()
                                                 : Q_ClienteCnpj->fieldByName(QStringLiteral("CGC")).asString());
    // The client's city, which the list shows.
    Campo("CIDADE_CLIENTE").setValue(campos::CidadeCliente(BaseDados(), codigo(Campo("CODIGO_CLIENTE"))));
    // With client 120 and no assignor, the assignor becomes 120 too; an assignor already set, say
    // 35, is kept. The refresh must precede the exit, which returns at once when the control's
    // text is empty and would then leave the name unfilled.
    if (codigo(Campo("CODIGO_CEDENTE")) == 0) {
        Campo("CODIGO_CEDENTE").setValue(Campo("CODIGO_CLIENTE").value());
        DBEdit_Cedente->refresh();
        DBEdit_CedenteExit();
    }
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_CedenteExit()
{
    if (!EmEdicao(MainTable) || DBEdit_Cedente->text().trimmed().isEmpty())
        return;
    SaidaDaParte(DBEdit_Cedente, "CODIGO_CEDENTE", "RAZAO_SOCIAL_CEDENTE", int(campos::Parte::Cedente));
}

// Unlike the client and the assignor, the issuer and the agent are processed even when emptied:
// the reading then gets code 0, and the name is rewritten from its answer.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit_EmitenteExit()
{
    if (!EmEdicao(MainTable))
        return;
    SaidaDaParte(DBEdit_Emitente, "CODIGO_CLIENTE_EMITENTE", "EMITENTE", int(campos::Parte::Emitente));
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_AgenteExit()
{
    if (!EmEdicao(MainTable))
        return;
    SaidaDaParte(DBEdit_Agente, "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_REPRESENTANTE", int(campos::Parte::Agente));
}

// ---- names -------------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_EspecieExit()
{
    if (!EmEdicao(MainTable))
        return;
    Campo("DESCRICAO_ESPECIE_TITULO")
        .setValue(BuscaValor(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_ESPECIE"), Campo("CODIGO_ESPECIE").value()));
}

// ---- collection kind and bank ------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::LimpaContaCorrente()
{
    // The three fields are cleared as one, so no number or name is left beside a missing sequence.
    // The title must already be in edit.
    for (const char *c : {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"})
        Campo(c).clear();
}

// Applies the collection kind to the title: its description, then who decides the bank, then the
// late-payment values kept in mora and multa. It runs both when the field is left and after the
// lookup.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit_EspecieCobrancaExit()
{
    if (!EmEdicao(MainTable))
        return;
    // 1.
    const qint64 id = codigo(Campo("ID_ESPECIE_COBRANCA"));
    const campos::EspecieCobranca k = campos::LeEspecieCobranca(BaseDados(), id);
    Campo("DESCRICAO_ESPECIE_COBRANCA")
        .setValue(Campo("ID_ESPECIE_COBRANCA").isNull() ? QStringLiteral("< Todos >") : k.descricao);
    const auto bancoLivre = [this](bool livre) {
        DBEdit_Banco->setEnabled(livre);
        b_Banco->setEnabled(livre);
    };
    const auto taxasLivres = [this] {
        DBEdit_Mora->setEnabled(true);
        DBEdit_Multa->setEnabled(true);
    };
    if (RevizuDBRadioGroup1->itemIndex() != 0) {
        // 2. Other origins.
        bancoLivre(true);
        taxasLivres();
    } else {
        // 3. "Diversos": the kind decides the bank.
        LimpaContaCorrente();
        // A kind other than "CO" leaves the bank to the user and resets mora and multa, so nothing
        // remains from a "CO" kind chosen earlier.
        if (k.tipo != QLatin1String("CO")) {
            bancoLivre(true);
            mora = platform::Decimal();
            multa = platform::Decimal();
            taxasLivres();
        } else {
            // The kind's bank is put through the field's own exit and enter, in that order. If the
            // remembered bank is 10 and the kind brings 20, the exit sees a change and may load
            // the default account; the enter then remembers 20. Swapped, the exit would compare 20
            // with 20 and never look for that account.
            Campo("CODIGO_BANCO").setValue(k.codigoBanco);
            DBEdit_Banco->refresh();
            DBEdit_BancoExit();
            DBEdit_BancoEnter();
            // Locked last, since the kind dictates this bank. Choosing another kind, or another
            // origin, opens it again above.
            bancoLivre(false);
            mora = k.mora;
            multa = k.multa;
        }
    }
    // 4.
    PageControl1Change(PageControl1);
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_BancoEnter()
{
    // An empty bank is remembered as 0, so filling in the first bank counts as a change.
    OldCodBanco = codigo(Campo("CODIGO_BANCO"));
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_BancoExit()
{
    // Taken before the guard, so NewCodBanco follows the field even when the title isn't in edit.
    NewCodBanco = codigo(Campo("CODIGO_BANCO"));
    if (!EmEdicao(MainTable) || NewCodBanco == 0)
        return;
    Campo("NOME_BANCO")
        .setValue(BuscaValor(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_BANCO"),
                             NewCodBanco));
    // The default account is sought only when the setting is on and the bank really changed. Going
    // from 10 to 20 looks for it; passing through the field with 20 unchanged keeps the account
    // already on the title.
    if (LeConfiguracao(QStringLiteral("CONTA_CORRENTE_TITULO_RECEBER")).toInt() == 1 && NewCodBanco != OldCodBanco) {
        const campos::Conta c = campos::LeContaPadraoBanco(
            BaseDados(), NewCodBanco, int(codigo(Campo("CODIGO_EMPRESA"))), nUtilizaEmpresaLocal == 1);
        // A null number means the bank has no default account to offer, and the account fields are
        // left alone.
        if (!c.numero.isNull()) {
            Campo("SEQUENCIAL_CONTA_CORRENTE").setValue(c.sequencial);
            Campo("NUMERO_CONTA").setValue(c.numero);
            // Writing the number may have raised the flag through the change handler; the account
            // is already resolved, so no lookup is due.
            PesquisarConta = false;
        }
    }
}

// ---- the account number --------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_ContaChange()
{
    // Outside edit a change is just another title being shown, and must not call for a lookup.
    if (EmEdicao(MainTable))
        PesquisarConta = true;
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_ContaExit()
{
    // Resolves a typed account number into its sequence and name. It does nothing unless the
    // number changed since the last lookup.
    if (!PesquisarConta || !EmEdicao(MainTable))
        return;
    // Lowered before any box or search opens, so leaving the field again meanwhile doesn't start a
    // second lookup.
    PesquisarConta = false;
    try {
        const QString numero = Campo("NUMERO_CONTA").asString().trimmed();
        // A blank number, spaces included, means no account: the sequence and the name go with it.
        if (numero.isEmpty()) {
            Campo("SEQUENCIAL_CONTA_CORRENTE").clear();
            Campo("NOME_CONTA_CORRENTE").clear();
            return;
        }
        const campos::ContasDoNumero c =
            campos::LeContasDoNumero(BaseDados(), codigo(Campo("CODIGO_BANCO")), numero,
                                     int(codigo(Campo("CODIGO_EMPRESA_LOCAL"))), nUtilizaEmpresaLocal == 1);
        // With no account or just one there is nothing to choose, and the reading's own sequence
        // and name are taken. From two on, the user decides.
        if (c.quantidade < 2) {
            Campo("SEQUENCIAL_CONTA_CORRENTE").setValue(c.sequencial);
            Campo("NOME_CONTA_CORRENTE").setValue(c.nome);
            return;
        }
        ui::messageDlg(QStringLiteral("Existem várias contas correntes com o número informado..\r Informe a conta "
                                      "corrente desejada na pesquisa a seguir!"),
                       ui::MsgType::Warning, ui::mbOK);
        const QVariant escolhida = pesquisaContaCorrente(5);
        // Nothing chosen gives a null sequence, and the number and name are then cleared too, so
        // an ambiguous number doesn't stay on the title.
        Campo("SEQUENCIAL_CONTA_CORRENTE").setValue(escolhida);
        if (escolhida.isNull()) {
            Campo("NUMERO_CONTA").clear();
            Campo("NOME_CONTA_CORRENTE").clear();
        } else {
            Campo("NOME_CONTA_CORRENTE").setValue(F_PesquisaGlobal->GetResults(2));
        }
        PesquisarConta = false;
    } catch (const platform::Abort &) {
        // An abort is passed on to end the action; only real failures reach the clearing below.
        throw;
    } catch (const std::exception &) {
        // The account could not be resolved: it is cleared, silently.
        LimpaContaCorrente();
    }
}

// ---- the ledger account and its cost object --------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::verifica_conta_contabil(qint64 codigo_empenho)
{
    // Applies the account's cost rule to the cost object. Centre 1 with object 1 fills in the
    // single object and locks the field. Any other non-zero centre, say centre 1 with object 3,
    // opens the field and keeps its value. Centre 0 clears the object and locks the field.
    const campos::ContaContabil c =
        campos::LeContaContabil(BaseDados(), codigo_empenho, int(codigo(Campo("CODIGO_EMPRESA"))));
    if (!EmEdicao(MainTable))
        MainTable->edit();
    // The state is read again after edit(): the fields are written only if the title really is in
    // edit, while the controls are set either way.
    const bool edita = EmEdicao(MainTable);
    const auto livre = [this](bool on) {
        DBEdit_ObjetoCusto->setReadOnly(!on);
        b_ObjetoCusto->setEnabled(on);
    };
    if (c.possuiCentroCusto == 1 && c.possuiObjetoCusto == 1) {
        if (edita) {
            Campo("CODIGO_OBJETO_CUSTO").setValue(c.codigoObjetoCusto);
            Campo("DESCRICAO_OBJETO_CUSTO").setValue(c.descricaoObjetoCusto);
        }
        livre(false);
    } else if (c.possuiCentroCusto != 0) {
        livre(true);
    } else {
        if (edita) {
            Campo("CODIGO_OBJETO_CUSTO").clear();
            Campo("DESCRICAO_OBJETO_CUSTO").clear();
        }
        livre(false);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::VerificaContaContabil()
{
    // The guarded entry to the rule, for callers that can't tell whether a title is open or has a
    // ledger account.
    if (MainTable && MainTable->active() && !Campo("CODIGO_EMPENHO").isNull())
        verifica_conta_contabil(codigo(Campo("CODIGO_EMPENHO")));
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_EmpenhoExit()
{
    if (!EmEdicao(MainTable) || DBEdit_Empenho->text().trimmed().isEmpty())
        return;
    // The reading gets the text as typed, not the field's code, along with the title's company and
    // the chart setting.
    const campos::EmpenhoLido e = campos::LeEmpenho(BaseDados(), DBEdit_Empenho->text(),
                                                    int(codigo(Campo("CODIGO_EMPRESA"))), plano_contas_unificado);
    Campo("DESCRICAO_EMPENHO").setValue(e.descricao.isEmpty() ? QVariant() : QVariant(e.descricao));
    // The cost object is settled before the warning, because recusaCampo aborts and would
    // otherwise leave it following the previous account.
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(codigo(Campo("CODIGO_EMPENHO")));
    if (e.aviso)
        recusaCampo(DBEdit_Empenho, *e.aviso, ui::MsgType::Warning);
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit_ObjetoCustoExit()
{
    if (!EmEdicao(MainTable) || DBEdit_ObjetoCusto->text().trimmed().isEmpty())
        return;
    const campos::ObjetoLido o = campos::LeObjetoCusto(BaseDados(), codigo(Campo("CODIGO_OBJETO_CUSTO")));
    // Written before the warning for the same reason: a refused object shows its own description,
    // or none.
    Campo("DESCRICAO_OBJETO_CUSTO").setValue(o.descricao.isEmpty() ? QVariant() : QVariant(o.descricao));
    if (o.aviso)
        recusaCampo(DBEdit_ObjetoCusto, *o.aviso, ui::MsgType::Warning);
}

// ---- at show ---------------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::SaidasDosCamposDoCabecalho()
{
    if (!MainTable || !MainTable->active())
        return;
    // A stored account the rules refuse now is said, and the title still shows.
    try {
        // The abort of a refusal is caught here and goes no further, so the bank and the company
        // below are still handled.
        if (!Campo("CODIGO_EMPENHO").isNull())
            DBEdit_EmpenhoExit();
    } catch (const platform::Abort &) {
    }
    // Entering just before leaving makes the remembered bank equal to the current one. For a title
    // stored with bank 10 the exit compares 10 with 10, so it can refresh the bank's name but
    // doesn't replace the stored account with the default one.
    DBEdit_BancoEnter();
    DBEdit_BancoExit();
    SaidaEmpresaTitulo();
}

void TF_Titulo_Receber_Novo_Detalhe::SaidaDaEmpresa()
{
    SaidaEmpresaTitulo();
}
