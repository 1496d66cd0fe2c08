// "Detalhe do Acerto": the invoices behind the settlement (the group "NF de Terceiros (NFe, NF
// Modelo 1, NFPe) / NFe Própria"), the producer invoices it references ("Documentos
// Referenciados") and the tab "Ocorrências". The storing and deleting rules are the services
// notas_acerto and ocorrencias_acerto, run on the settlement read under its row lock; each action
// is one transaction, and the state-fund fees are undone before and computed again after it, also
// when it fails.
#include "U_ItemFaturamentoDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "NotasAcerto.h"
#include "OcorrenciasAcerto.h"
#include "U_FaturamentoEntrada.h"
#include "U_FuncoesTexto.h"
#include "U_ItemFaturamentoDetalheNotasFiscais.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "U_ZORVA_Negocio.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QScopeGuard>

using platform::Currency;
using platform::Id;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// Groups the 44 digits of an NFe access key: state (2), year and month (4), CNPJ (14), model (2),
// series (3), number (9), nine digits of emission type and code, and the check digit (1). The
// separators serve the eye; Q_AcertoNotaFiscalBeforePost strips the text to its digits before the
// key is checked.
constexpr platform::TextConstant kMascaraChave = u"99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_";

// A closed dataset counts as not being edited; active() is tested first, so the state is read only
// from an open one.
bool emEdicao(const Query &q)
{
    return q.active() && (q.state() == DatasetState::Edit || q.state() == DatasetState::Insert);
}

// The service picks the kind of box and the window merely shows it. The switch has no default, so
// a kind added to Caixa needs its own case here or its refusal would show nothing.
void mostra(const notas_acerto::Recusa &r)
{
    switch (r.caixa) {
    case notas_acerto::Caixa::Atencao:
        ui::messageBox(r.texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
        break;
    case notas_acerto::Caixa::Aviso: ui::messageDlg(r.texto, ui::MsgType::Warning, ui::mbOK); break;
    case notas_acerto::Caixa::Informacao: ui::messageDlg(r.texto, ui::MsgType::Information, ui::mbOK); break;
    case notas_acerto::Caixa::Erro: ui::messageDlg(r.texto, ui::MsgType::Error, ui::mbOK); break;
    }
}

// Gives refusals decided in this window the same look as the service's Caixa::Atencao.
void atencao(const QString &texto)
{
    ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
}

// The document-number mask of the company's entry invoices, for a company of country 5860 (empty
// otherwise: plain numbers).
constexpr platform::TextConstant kMascaraNumeroDocumento = uR"SQL(SELECT /*PRG# 3331*/ mascara_numero_documento
  FROM zorva_mat.nota_entrada_parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";

// The country is tested first, so a company elsewhere costs no query. Callers pass the result
// straight on to mascara, where an empty text takes away a mask left by an earlier list.
QString mascaraNumero(int codigoEmpresa)
{
    if (LeConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() != 5860)
        return {};
    return platform::db::selectValue(BaseDados(), kMascaraNumeroDocumento, {{"CODIGO_EMPRESA", codigoEmpresa}})
        .toString();
}

// The number column under the mask, or plain again (the list may have shown another company's).
void mascara(platform::db::Field &f, const QString &m)
{
    // Display and edit formats are set together, so that a number reads the same in the list and
    // while it is typed.
    f.setDisplayFormat(m);
    f.setEditMask(m);
}

void mascara(Dataset &d, const char *campo, const QString &m)
{
    mascara(d.fieldByName(QString::fromLatin1(campo)), m);
}

} // namespace

// The select list is tied to SpeedButton18Click: the eighth column, "Chave", is the value the
// lookup returns, and "Nota" is the alias by which the masked column is found. Moving or renaming
// either means changing that call too. The entity arrives as its code and is turned into its id by
// the subquery, so an unknown code finds no invoices.
QString TF_ItemFaturamentoDetalhe::SqlPesquisaNotaProdutorAcerto()
{
    return QStringLiteral(
        "SELECT /*PRG# 3331*/ n.numero_nota_fiscal_produtor AS \"Nota\", n.serie AS \"Série\",\n"
        "       n.data_emissao AS \"Data Emissão\", n.base_calculo_icms AS \"Base ICMS\",\n"
        "       n.aliquota_icms AS \"Aliquota ICMS\", n.valor_icms AS \"Valor ICMS\", n.valor_total AS \"valor Total\",\n"
        "       n.id_nota_fiscal_produtor AS \"Chave\"\n"
        "  FROM zorva_pec.nota_fiscal_produtor n\n"
        " WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
        "   AND n.id_propriedade_rural = :ID_PROPRIEDADE_RURAL\n"
        "   AND n.id_entidade = (SELECT e.id_entidade FROM zorva_ven.entidade e\n"
        "                         WHERE e.codigo_entidade = :CODIGO_ENTIDADE)");
}

// The first column is the one PesquisaOcorrencia asks back and stores in CODIGO_OCORRENCIA, so the
// code must stay in front.
QString TF_ItemFaturamentoDetalhe::SqlPesquisaOcorrencia()
{
    return QStringLiteral("SELECT /*PRG #3331*/ CODIGO_OCORRENCIA \"Código\" ,DESCRICAO \"Ocorrência\" FROM "
                          "ZORVA_PEC.OCORRENCIA");
}

// Runs a lookup with the number column under the company's mask. It hangs a temporary afterOpen on
// the shared query, because the column exists only once the query is open, and hands back the
// value of the column numbered by resultado, counted from 1.
QVariant TF_ItemFaturamentoDetalhe::PesquisaNotasProdutor(Id codigoEmpresa, const QString &colunaNumero,
                                                          const QString &sql, int resultado, int padrao,
                                                          const QString &ordem,
                                                          const std::function<void(Query &)> &parametros)
{
    Query &q = *F_PesquisaGlobal5->Query;
    // Copied before the hook is replaced: both the new handler and the guard need the previous
    // one.
    const auto original = q.afterOpen;
    // The lookup serves every window: its hook is put back and its column left plain.
    const auto devolve = qScopeGuard([&q, original, colunaNumero] {
        // The guard runs on a normal return and on an exception alike. findField is used because
        // the query may no longer hold the column by then, or may never have been opened.
        q.afterOpen = original;
        if (platform::db::Field *f = q.findField(colunaNumero))
            mascara(*f, {});
    });
    const QString m = mascaraNumero(int(codigoEmpresa));
    // The order matters: the handler already there and the general one run first, and the mask
    // goes on last, over any format they gave the column. The lambda holds copies of the name and
    // the mask, so it doesn't depend on the caller's variables.
    q.afterOpen = [original, colunaNumero, m](Dataset &d) {
        if (original)
            original(d);
        QueryAfterOpenOriginal(d);
        if (platform::db::Field *f = d.findField(colunaNumero))
            mascara(*f, m);
    };
    return F_PesquisaGlobal5->Open(sql, resultado, padrao, 1, pgWordSearch, ordem, parametros);
}

// Registers the unit's statements for the statement check; the two lookups are given as functions
// because their text is built on call.
ZORVA_SQL_UNIT({"kMascaraNumeroDocumento", kMascaraNumeroDocumento},
               {"SqlPesquisaNotaProdutorAcerto", &TF_ItemFaturamentoDetalhe::SqlPesquisaNotaProdutorAcerto},
               {"SqlPesquisaOcorrencia", &TF_ItemFaturamentoDetalhe::SqlPesquisaOcorrencia});

// Connects the invoice and occurrence datasets and the occurrence grid to this window.
// Q_AcertoNotaFiscalAfterPost is left out on purpose of order: SpeedButton17Click calls it from
// the dialog's OnCommit, when the row is already written.
void TF_ItemFaturamentoDetalhe::LigaNotasEOcorrencias()
{
    Q_AcertoNotaFiscal->afterOpen = [this](Dataset &d) { Q_AcertoNotaFiscalAfterOpen(d); };
    Q_AcertoNotaFiscal->afterInsert = [this](Dataset &d) { Q_AcertoNotaFiscalAfterInsert(d); };
    Q_AcertoNotaFiscal->beforePost = [this](Dataset &d) { Q_AcertoNotaFiscalBeforePost(d); };
    Q_OcorrenciaAcerto->afterOpen = [this](Dataset &d) { Q_OcorrenciaAcertoAfterOpen(d); };
    // The producer invoices' number, as the invoices' own, under the mask of a company of 5860.
    Q_NotaFiscalProdutor->afterOpen = [this, formatos = Q_NotaFiscalProdutor->afterOpen](Dataset &d) {
        // formatos is whatever handler the query had when this method ran, so the one that sets
        // the other formats must be connected earlier. It runs first and the mask is added to its
        // work.
        if (formatos)
            formatos(d);
        // Without a settlement context the company is 0, which keeps the handler from reading
        // through a null pointer.
        mascara(d, "NUMERO_NOTA_FISCAL_PRODUTOR", mascaraNumero(Acerto ? Acerto->codigoEmpresa : 0));
    };
    Q_OcorrenciaAcerto->afterInsert = [this](Dataset &d) { Q_OcorrenciaAcertoAfterInsert(d); };
    Q_OcorrenciaAcerto->beforePost = [this](Dataset &d) { Q_OcorrenciaAcertoBeforePost(d); };
    Q_OcorrenciaAcerto->afterPost = [this](Dataset &d) { Q_OcorrenciaAcertoAfterPost(d); };
    // The occurrence grid: a new row is typed in it (date, code with its lookup, observation, value).
    PreparaGradeOcorrencias([this] { PesquisaOcorrencia(); });
    DBGrid4->onFocusedColumnChanged = [this](platform::controls::DBGridColumn *anterior,
                                             platform::controls::DBGridColumn *) {
        // There is no previous column when the grid gets its first focus, and then nothing has
        // been left that needs checking.
        if (anterior)
            ui::guarded([&] { DBGrid4ColExit(anterior); });
    };
    DBGrid4->onDrawCell = [this](int row, const platform::controls::DBGridColumn &c,
                                 platform::controls::CellStyle &style) { DBGrid4DrawColumnCell(row, c, style); };
}

// Counterpart of LigaNotasEOcorrencias. The handlers capture this window, so they must be gone
// before it is destroyed, or a later open or post would call into a dead object. The producer
// invoices' earlier format handler is dropped with the rest, not put back.
void TF_ItemFaturamentoDetalhe::DesligaNotasEOcorrencias()
{
    Q_NotaFiscalProdutor->afterOpen = nullptr;
    for (Query *q : {Q_AcertoNotaFiscal, Q_OcorrenciaAcerto}) {
        q->afterOpen = nullptr;
        q->afterInsert = nullptr;
        q->beforePost = nullptr;
        q->afterPost = nullptr;
    }
    DBGrid4->onFocusedColumnChanged = nullptr;
    DBGrid4->onDrawCell = nullptr;
}

// The invoices --------------------------------------------------------------------------------

void TF_ItemFaturamentoDetalhe::Q_AcertoNotaFiscalAfterOpen(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    DataSet.fieldByName(QStringLiteral("BASE_ICMS")).setDisplayFormat(QStringLiteral("0.00"));
    DataSet.fieldByName(QStringLiteral("ALIQUOTA_ICMS")).setDisplayFormat(QStringLiteral("0.00"));
    DataSet.fieldByName(QStringLiteral("CHAVE_ACESSO")).setEditMask(kMascaraChave);
    mascara(DataSet, "NUMERO_NOTA", mascaraNumero(Acerto ? Acerto->codigoEmpresa : 0));
}

void TF_ItemFaturamentoDetalhe::Q_AcertoNotaFiscalAfterInsert(Dataset &DataSet)
{
    // The key is drawn from the sequence when the row is begun, not when it is stored, so the row
    // can be named to the service and found again in the reopened list. An abandoned insert leaves
    // a gap in the numbers.
    DataSet.fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO_NOTA_FISCAL")));
    DataSet.fieldByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
    // Every new row starts as kind "J"; the checks in Q_AcertoNotaFiscalBeforePost go by the kind
    // the row holds when it is posted.
    DataSet.fieldByName(QStringLiteral("TIPO_NOTA")).setValue(QStringLiteral("J"));
    DataSet.fieldByName(QStringLiteral("NUMERO_NOTA")).setValue(0);
    DataSet.fieldByName(QStringLiteral("SERIE")).clear();
    for (const char *c : {"BASE_ICMS", "ALIQUOTA_ICMS", "VALOR"})
        DataSet.fieldByName(QString::fromLatin1(c)).setValue(0);
    DataSet.fieldByName(QStringLiteral("ESPECIE")).clear();
}

// Copies the row into a plain notas_acerto::Nota, lets the service judge it, and either stops the
// post or settles the fields that depend on the kind. The rules stay in the service; this method
// supplies the values, the key check and the focus.
void TF_ItemFaturamentoDetalhe::Q_AcertoNotaFiscalBeforePost(Dataset &DataSet)
{
    auto f = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    notas_acerto::Nota n;
    n.idAcerto = f("ID_ACERTO").asId();
    n.idAcertoNotaFiscal = f("ID_ACERTO_NOTA_FISCAL").asId();
    // Trimmed because the kind is compared below with single letters: a padded "C " would
    // otherwise not count as "C".
    n.tipo = f("TIPO_NOTA").asString().trimmed();
    // 0 stands for a row without a producer invoice, and likewise for a missing number below; a
    // missing date is passed as an invalid QDate.
    n.notaProdutor = f("ID_NOTA_FISCAL_PRODUTOR").isNull() ? 0 : f("ID_NOTA_FISCAL_PRODUTOR").asId();
    n.numero = f("NUMERO_NOTA").isNull() ? 0 : f("NUMERO_NOTA").asLargeInt();
    n.especie = f("ESPECIE").asString();
    n.serie = f("SERIE").asString();
    n.valor = f("VALOR").asCurrency();
    // The service gets bare digits, whether or not the field's text carries the separators of its
    // mask.
    n.chave = SomenteNumeros(f("CHAVE_ACESSO").asString());
    n.categoriaComplemento = f("CATEGORIA_COMPLEMENTO").value();
    const TF_ItemFaturamentoDetalheNotasFiscais *dialogo = F_ItemFaturamentoDetalheNotasFiscais;
    n.emissao = f("DATA_EMISSAO").isNull() ? QDate() : f("DATA_EMISSAO").asDateTime().date();
    Q_UNUSED(dialogo);
    // The service takes the key check as a callback, so it needs no knowledge of this unit's
    // helper. The model is fixed at 55, the NFe, and the detailed messages are dropped: the
    // service learns just whether the key agrees with state, document, number, series and date.
    const auto valida = [](const QString &chave, int uf, const QString &documento, qint64 numero, int serie,
                           const QDate &emissao) {
        QString mensagens;
        return ValidaChaveAcesso(chave, uf, documento, {}, numero, serie, 55, emissao, mensagens);
    };
    if (const auto recusa = notas_acerto::VerificaGravacao(BaseDados(), n, valida)) {
        mostra(*recusa);
        // The refusal may name a field. The cursor goes to the first control of the dialog bound
        // to it that is visible and enabled, since a hidden or disabled one can't take the focus.
        // Without a dialog or a field name the message alone has to do.
        if (dialogo && !recusa->campo.isEmpty())
            for (QWidget *w : dialogo->findChildren<QWidget *>())
                if (auto *c = dynamic_cast<platform::controls::DataControl *>(w);
                    c && c->dataField().compare(recusa->campo, Qt::CaseInsensitive) == 0 && w->isVisible() &&
                    w->isEnabled()) {
                    w->setFocus(Qt::OtherFocusReason);
                    break;
                }
        // The message has been shown already; Abort stops the post without a second one and leaves
        // the row in editing.
        throw platform::Abort();
    }
    // 8. A complement or own invoice without a rate has 0; 10. only a complement keeps its category.
    if ((n.tipo == QLatin1String("C") || n.tipo == QLatin1String("P")) && f("ALIQUOTA_ICMS").isNull())
        f("ALIQUOTA_ICMS").setValue(0);
    if (n.tipo != QLatin1String("C"))
        f("CATEGORIA_COMPLEMENTO").clear();
}

// Called for each save of the dialog opened by SpeedButton17Click, not by the dataset itself. The
// dataset must still stand on the row just written, because both ids are read from it.
void TF_ItemFaturamentoDetalhe::Q_AcertoNotaFiscalAfterPost(Dataset &DataSet)
{
    // Inside the saving dialog's transaction, once the row is written: its entry invoice and the
    // settlement's Funrural (a kind "P" row takes its number here).
    const Id acerto = DataSet.fieldByName(QStringLiteral("ID_ACERTO")).asId();
    const Id nota = DataSet.fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).asId();
    // Stays empty for every kind but "P", which tells GeraNota that no own number is to be taken.
    std::optional<notas_acerto::Numeracao> numeracao;
    if (DataSet.fieldByName(QStringLiteral("TIPO_NOTA")).asString().trimmed() == QLatin1String("P"))
        numeracao = notas_acerto::LeNumeracao(BaseDados(), Id(Acerto->codigoEmpresa));
    // The result is kept in the window because OnCommit reads it next: 1250 would become the
    // dialog's next proposed number, while a negative value leaves the proposal as it is.
    numeroNotaPropria = notas_acerto::GeraNota(BaseDados(), acerto, nota, numeracao);
}

void TF_ItemFaturamentoDetalhe::SpeedButton17Click(QObject *)
{
    // 1, 2.
    if (VerificaAcertoEncerrado())
        return;
    AtivaQuery();
    if (Q_LotesAbatidos->isEmpty()) {
        atencao(QStringLiteral("Atenção! Informe os Lotes Abatidos do Acerto!"));
        return;
    }
    // Declared outside the block: the key is read while the dialog's row is current, and used
    // after the dialog is gone and the list has been reopened.
    QVariant chave;
    {
        // 5. Whatever happens: the dialog released and the fees computed again.
        struct Depois {
            // Locals are destroyed in reverse order. Being declared before the dialog, this object
            // computes the fees after the dialog is released; being declared before the fees are
            // undone, it also covers a failure halfway through the undoing.
            TF_ItemFaturamentoDetalhe *w;
            ~Depois()
            {
                // A destructor must not let an exception out, least of all while another one is
                // under way, so the computation runs through ui::guarded.
                ui::guarded([this] {
                    w->CalculaFundepec();
                    w->CalculaFundeinfra();
                    w->CalculaFundesa();
                });
            }
        } depois{this};
        // 3.
        DesfazFundepec();
        DesfazFundesa();
        DesfazFundeinfra();
        // 4.
        const std::unique_ptr<TF_ItemFaturamentoDetalheNotasFiscais> dialogo =
            ui::make<TF_ItemFaturamentoDetalheNotasFiscais>(this);
        // This pointer is how Q_AcertoNotaFiscalBeforePost finds the controls to focus, so it has
        // to be set before NovoRegistro can post a row.
        F_ItemFaturamentoDetalheNotasFiscais = dialogo.get();
        dialogo->Acerto = Acerto;
        // Any negative value means that no number has been taken yet, so one left from an earlier
        // dialog isn't proposed again.
        numeroNotaPropria = -1;
        // The row written by each save of the dialog gets its entry invoice before the commit.
        dialogo->OnCommit = [this, d = dialogo.get()](bool excluindo) {
            // A deletion leaves no row from which an entry invoice could be generated.
            if (excluindo)
                return;
            Q_AcertoNotaFiscalAfterPost(*Q_AcertoNotaFiscal);
            if (numeroNotaPropria >= 0)
                d->numeroProposto = numeroNotaPropria;
        };
        dialogo->NovoRegistro(*Q_AcertoNotaFiscal);
        F_ItemFaturamentoDetalheNotasFiscais = nullptr;
        if (Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty())
            chave = Q_AcertoNotaFiscal->fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).value();
    }
    // 6. The list on the stored row.
    reabre(*Q_AcertoNotaFiscal,
           [this](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
    // The key is null when the dialog left the list empty or closed; the cursor then stays where
    // reopening put it.
    if (!chave.isNull())
        Q_AcertoNotaFiscal->locate(QStringLiteral("ID_ACERTO_NOTA_FISCAL"), chave);
    // 7.
    if (campo("DEVOLUCAO_FINANCEIRA").isNull() && F_FaturamentoEntrada &&
        F_FaturamentoEntrada->Q_ParametrosMateriais->active() &&
        !F_FaturamentoEntrada->Q_ParametrosMateriais->isEmpty()) {
        // The default fills the field only when the settlement has no choice of its own. It comes
        // from the entry window's parameters, so nothing is filled when that window or its
        // parameters aren't open.
        const QVariant padrao =
            F_FaturamentoEntrada->Q_ParametrosMateriais->fieldByName(QStringLiteral("DEVOLUCAO_FINANCEIRA_DEFAULT"))
                .value();
        if (!padrao.isNull()) {
            // A field can be set only while its table is being edited; a table already in Edit or
            // Insert is left in that state.
            if (MainTable->state() == DatasetState::Browse)
                MainTable->edit();
            campo("DEVOLUCAO_FINANCEIRA").setValue(padrao);
        }
    }
}

void TF_ItemFaturamentoDetalhe::SpeedButton19Click(QObject *)
{
    // 1.
    if (VerificaAcertoEncerrado())
        return;
    // An unfinished row is posted first and so passes Q_AcertoNotaFiscalBeforePost. If that
    // refuses, its Abort ends the click before any fee is undone.
    if (emEdicao(*Q_AcertoNotaFiscal))
        Q_AcertoNotaFiscal->post();
    if (!Q_AcertoNotaFiscal->active() || Q_AcertoNotaFiscal->isEmpty())
        return;
    // 2. What the list shows refuses at once; the service reads it again under the lock.
    const QString situacao = Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SITUACAO")).asString();
    if (situacao == QLatin1String("Autorizada")) {
        ui::messageDlg(QStringLiteral("Atenção! Operação não permitida a Nota Fiscal está Autorizada!"),
                       ui::MsgType::Warning, ui::mbOK);
        return;
    }
    if (situacao == QLatin1String("Cancelada")) {
        ui::messageDlg(QStringLiteral("Atenção! Operação não permitida a Nota Fiscal está Cancelada!"),
                       ui::MsgType::Warning, ui::mbOK);
        return;
    }
    // Both ids are copied now, so the deletion doesn't depend on where the cursor stands after the
    // fees are undone.
    const Id nota = Q_AcertoNotaFiscal->fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).asId();
    const Id acerto = Id(id_acerto());
    // Held outside the block so that the message appears after the transaction has ended. A box
    // opened inside would keep the settlement locked for as long as the clerk leaves it open.
    std::optional<notas_acerto::Recusa> recusa;
    try {
        // 3. to 6. The fees undone, the titles, their lines, the entry invoice and the row in one
        // transaction, the fees computed again in every case.
        DesfazFundepec();
        DesfazFundesa();
        DesfazFundeinfra();
        platform::db::Transaction t(BaseDados());
        const auto r = notas_acerto::Exclui(BaseDados(), acerto, nota);
        // A refusal leaves the block without a commit and isn't an error: the fees are still
        // computed again below and the list reopened before the text is shown.
        if (const auto *x = std::get_if<notas_acerto::Recusa>(&r))
            recusa = *x;
        else
            t.commit();
    } catch (...) {
        // Guarded here, so that a second failure while computing can't replace the error being
        // handled, which is thrown on below. On the normal path the same three calls are unguarded
        // and their errors reach the caller.
        ui::guarded([this] {
            CalculaFundepec();
            CalculaFundeinfra();
            CalculaFundesa();
        });
        reabre(*Q_AcertoNotaFiscal,
               [this](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
        throw;
    }
    CalculaFundepec();
    CalculaFundeinfra();
    CalculaFundesa();
    reabre(*Q_AcertoNotaFiscal,
           [this](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
    if (recusa)
        mostra(*recusa);
}

void TF_ItemFaturamentoDetalhe::SpeedButton18Click(QObject *)
{
    if (VerificaAcertoEncerrado())
        return;
    AtivaQuery();
    // With ACERTO_PESSOA_JURIDICA at 0 the producer invoices can't be changed once lots are
    // deducted; the clerk is taken to the tab with those lots. Any other value skips this test.
    // SpeedButton20Click applies the same rule to unlinking.
    if (campo("ACERTO_PESSOA_JURIDICA").asInteger() == 0 && !Q_LotesAbatidos->isEmpty()) {
        atencao(QStringLiteral("Operação não permitida! \rExistem Lotes Abatidos para este acerto!"));
        PageControl2->setCurrentWidget(TS_LotesAbatidos);
        return;
    }
    if (!Q_Estado->active())
        reabre(*Q_Estado, [&](Query &q) {
            q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsInteger(campo("ID_PROPRIEDADE_RURAL").asId());
        });
    const platform::Id ordem = Acerto->idOrdemCompra;
    const platform::Id propriedade = campo("ID_PROPRIEDADE_RURAL").asId();
    const QVariant entidade = campo("CODIGO_ENTIDADE").value();
    // "Nota" names the column to mask and 8 the column to return, the invoice's id; both follow
    // the select list of SqlPesquisaNotaProdutorAcerto.
    const QVariant v = PesquisaNotasProdutor(
        Acerto->codigoEmpresa, QStringLiteral("Nota"), SqlPesquisaNotaProdutorAcerto(), 8, 1, {}, [&](Query &q) {
            q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(ordem);
            q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsInteger(propriedade);
            q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(entidade);
        });
    // Null means that nothing was chosen, and the settlement stays as it was.
    if (v.isNull())
        return;
    // The id comes back as a variant and is converted through a decimal, which avoids the rounding
    // a floating-point step could bring to a large id.
    VinculaNotaFiscalProdutor(propriedade, platform::db::variantToDecimal(v).toInteger(platform::Rounding::TowardZero),
                              id_acerto(), ordem);
}

void TF_ItemFaturamentoDetalhe::SpeedButton20Click(QObject *)
{
    if (VerificaAcertoEncerrado())
        return;
    AtivaQuery();
    if (campo("ACERTO_PESSOA_JURIDICA").asInteger() == 0 && !Q_LotesAbatidos->isEmpty()) {
        atencao(QStringLiteral("Operação não permitida! \rExistem Lotes abatidos para este acerto."));
        PageControl2->setCurrentWidget(TS_LotesAbatidos);
        return;
    }
    if (!Q_NotaFiscalProdutor->active() || Q_NotaFiscalProdutor->isEmpty())
        return;
    platform::db::Transaction t(BaseDados());
    notas_acerto::DesvinculaNotaProdutor(
        BaseDados(), Q_NotaFiscalProdutor->fieldByName(QStringLiteral("ID_NOTA_FISCAL_PRODUTOR")).asId(),
        Id(id_acerto()));
    // Committed before the list is reopened, so that the list is read from what is stored.
    t.commit();
    reabre(*Q_NotaFiscalProdutor,
           [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
}

// The occurrences ------------------------------------------------------------------------------

void TF_ItemFaturamentoDetalhe::Q_OcorrenciaAcertoAfterOpen(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    DataSet.fieldByName(QStringLiteral("DATA")).setEditMask(QStringLiteral("!99/99/9999;1;_"));
}

void TF_ItemFaturamentoDetalhe::Q_OcorrenciaAcertoAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("ID_OCORRENCIA_ACERTO"))
        .setValue(ProximoSequencial(QStringLiteral("Zorva_Pec.Sq_ocorrencia_acerto")));
    DataSet.fieldByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
    // Ties the occurrence to the invoice selected at this moment; it would be 0 without one, which
    // SpeedButton7Click rules out before it appends.
    DataSet.fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsInteger(notaFiscalAtual());
    // "M" is what later lets SpeedButton10Click delete the row; that method turns away "A" with a
    // message and other origins silently.
    DataSet.fieldByName(QStringLiteral("ORIGEM")).setValue(QStringLiteral("M"));
}

void TF_ItemFaturamentoDetalhe::SpeedButton7Click(QObject *)
{
    // 1.
    if (!SpeedButton7->isEnabled() || VerificaAcertoEncerrado())
        return;
    // The callback is optional: when the opener hasn't set it, this test is skipped and the action
    // goes on.
    if (Acerto->TituloBaixadoAcerto && Acerto->TituloBaixadoAcerto(id_acerto()))
        return;
    // 2.
    AtivaQuery();
    if (Q_LotesAbatidos->isEmpty()) {
        atencao(QStringLiteral("Operação não Permitida!\rPara Prosseguir Inclua os Lotes neste Acerto."));
        return;
    }
    // 3, 4.
    if (id_acerto() == 0 || inserindo()) {
        ui::messageDlg(QStringLiteral("Necessário informar o acerto antes de informar a ocorrência da nota fiscal do "
                                      "produtor !"),
                       ui::MsgType::Error, ui::mbOK);
        return;
    }
    if (!Q_AcertoNotaFiscal->active() || Q_AcertoNotaFiscal->isEmpty()) {
        ui::messageDlg(QStringLiteral("Necessário informar a nota fiscal do produtor antes de informar a ocorrência !"),
                       ui::MsgType::Error, ui::mbOK);
        return;
    }
    // 5.
    PageControl1->setCurrentWidget(TS_Ocorrencias);
    // append fires Q_OcorrenciaAcertoAfterInsert, which takes the settlement and invoice ids from
    // the window, hence the checks above. The tab is brought forward first so that the grid can
    // take the focus.
    Q_OcorrenciaAcerto->append();
    DBGrid4->setFocus(Qt::OtherFocusReason);
    DBGrid4->setSelectedIndex(0);
}

void TF_ItemFaturamentoDetalhe::DBGrid4ColExit(platform::controls::DBGridColumn *Column)
{
    ConfereCodigoOcorrencia(Column);
}

void TF_ItemFaturamentoDetalhe::PesquisaOcorrencia()
{
    // The chosen code is written into the current row, which is possible only while that row is
    // being edited.
    if (!emEdicao(*Q_OcorrenciaAcerto))
        return;
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaOcorrencia(), 1, 1, 1, pgWordSearch);
    if (v.isNull())
        return;
    Q_OcorrenciaAcerto->fieldByName(QStringLiteral("CODIGO_OCORRENCIA")).setValue(v);
    // Setting the field in code doesn't leave the grid column, so the check that normally follows
    // leaving it is called by hand.
    DBGrid4ColExit(DBGrid4->columnByField(QStringLiteral("CODIGO_OCORRENCIA")));
    DBGrid4->setSelectedIndex(4);
}

void TF_ItemFaturamentoDetalhe::Q_OcorrenciaAcertoBeforePost(Dataset &DataSet)
{
    // 1.-3. The row's own checks.
    VerificaOcorrencia(DataSet);
    auto f = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    // 4. The balance of the invoice (checked again under the lock when the row is written).
    const ocorrencias_acerto::Ocorrencia o{f("ID_ACERTO").asId(), Id(notaFiscalAtual()),
                                           f("ID_OCORRENCIA_ACERTO").asId(), f("TIPO").asString(),
                                           f("VALOR").asCurrency()};
    if (!ocorrencias_acerto::CabeNoSaldo(BaseDados(), o, false)) {
        atencao(ocorrencias_acerto::TextoSaldo(campo("ACERTO_PESSOA_JURIDICA").asInteger() != 0));
        throw platform::Abort();
    }
}

// At this point the row is posted to the dataset's cache but not yet written. The method writes it
// if the balance still allows, and otherwise takes it out of the cache again.
void TF_ItemFaturamentoDetalhe::Q_OcorrenciaAcertoAfterPost(Dataset &DataSet)
{
    // The status is emptied for the write and given back on each path where the row isn't kept;
    // after a success it stays empty.
    const QString situacao = situacao_acerto;
    situacao_acerto.clear();
    bool cabe = true;
    try {
        // The balance read again under the settlement's lock, and the row written, in one transaction.
        platform::db::Transaction t(BaseDados());
        const ocorrencias_acerto::Ocorrencia o{
            DataSet.fieldByName(QStringLiteral("ID_ACERTO")).asId(),
            DataSet.fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).isNull()
                ? 0
                : DataSet.fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).asId(),
            DataSet.fieldByName(QStringLiteral("ID_OCORRENCIA_ACERTO")).asId(),
            DataSet.fieldByName(QStringLiteral("TIPO")).asString(),
            DataSet.fieldByName(QStringLiteral("VALOR")).asCurrency()};
        cabe = ocorrencias_acerto::CabeNoSaldo(BaseDados(), o, true);
        if (cabe) {
            // applyUpdates writes within the transaction, while commitUpdates clears the cache
            // only after the commit. In between, a failing commit can still be answered with
            // cancelUpdates.
            Q_OcorrenciaAcerto->applyUpdates();
            t.commit();
        }
    } catch (...) {
        Q_OcorrenciaAcerto->cancelUpdates();
        situacao_acerto = situacao;
        throw;
    }
    // Tested after the transaction's block has closed, so the message box doesn't hold the lock.
    if (!cabe) {
        // Another clerk's occurrence took the balance meanwhile: the row is not kept.
        Q_OcorrenciaAcerto->cancelUpdates();
        situacao_acerto = situacao;
        atencao(ocorrencias_acerto::TextoSaldo(campo("ACERTO_PESSOA_JURIDICA").asInteger() != 0));
        return;
    }
    Q_OcorrenciaAcerto->commitUpdates();
    AtualizaAcerto();
}

void TF_ItemFaturamentoDetalhe::SpeedButton10Click(QObject *)
{
    // 1.
    if (!SpeedButton10->isEnabled() || VerificaAcertoEncerrado())
        return;
    if (Acerto->TituloBaixadoAcerto && Acerto->TituloBaixadoAcerto(id_acerto()))
        return;
    if (ExisteDevolucao(id_acerto()))
        return;
    // 2, 3.
    if (!Q_OcorrenciaAcerto->active() || Q_OcorrenciaAcerto->isEmpty())
        return;
    const QString origem = Q_OcorrenciaAcerto->fieldByName(QStringLiteral("ORIGEM")).asString().trimmed();
    if (origem == QLatin1String("A")) {
        ui::messageBox(QStringLiteral("Ocorrência de cálculo de TFSA automático deve ser excluído através do "
                                      "\"Desfazer TFSA\"?"),
                       QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // An origin other than "A" or "M" is left alone without a message.
    if (origem != QLatin1String("M"))
        return;
    // 4.
    if (ui::messageBox(QStringLiteral("Confirma a exclusão desta Ocorrência?"), QStringLiteral("Atenção"),
                       ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::mrYes)
        return;
    const QString situacao = situacao_acerto;
    // 0 stands for no entry invoice, either because the list is empty or because none was
    // generated; the titles are then not looked for.
    const platform::Id notaEntrada =
        Q_AcertoNotaFiscal->isEmpty() ||
                Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).isNull()
            ? 0
            : Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId();
    // Counted before the deletion, so the row about to go is included: 1 means that no occurrence
    // will remain and the titles go too, while with 3 they stay.
    const bool ultima = Q_OcorrenciaAcerto->recordCount() == 1;
    try {
        // The titles of the invoice (with its last occurrence), then the row, in one transaction.
        platform::db::Transaction t(BaseDados());
        if (ultima && notaEntrada != 0 && notas_acerto::ExisteTituloNotaEntrada(BaseDados(), notaEntrada))
            notas_acerto::ExcluiTitulosNotaEntrada(BaseDados(), notaEntrada);
        // deleteRecord removes the row from the cache; the database sees the deletion at
        // applyUpdates, under the same transaction as the titles.
        Q_OcorrenciaAcerto->deleteRecord();
        situacao_acerto.clear();
        Q_OcorrenciaAcerto->applyUpdates();
        t.commit();
    } catch (const platform::Abort &) {
        // The cached deletion is dropped before reopening, so the row comes back as stored, and
        // the exception travels on after the list is right again.
        Q_OcorrenciaAcerto->cancelUpdates();
        situacao_acerto = situacao;
        Q_OcorrenciaAcerto->close();
        Q_OcorrenciaAcerto->open();
        throw;
    } catch (...) {
        // The deletion's failure is shown, the list shows what is stored.
        Q_OcorrenciaAcerto->cancelUpdates();
        situacao_acerto = situacao;
        Q_OcorrenciaAcerto->close();
        Q_OcorrenciaAcerto->open();
        throw;
    }
    // The cache is cleared once the commit has succeeded; the settlement is refreshed last, from
    // the stored state.
    Q_OcorrenciaAcerto->commitUpdates();
    Q_OcorrenciaAcerto->close();
    Q_OcorrenciaAcerto->open();
    AtualizaAcerto();
}

// The column is ignored, so the colour is decided by the row alone and runs across all its cells.
void TF_ItemFaturamentoDetalhe::DBGrid4DrawColumnCell(int row, const platform::controls::DBGridColumn &,
                                                      platform::controls::CellStyle &style)
{
    CorOcorrencia(row, style);
}
