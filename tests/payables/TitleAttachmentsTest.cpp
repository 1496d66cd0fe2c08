// The attachments of a payable title and of its entry invoice: a file stored with its name and
// description through "Título Pagar Detalhe Anexos" (its bytes kept when only the description
// changes, replaced with another file, refused without a file or a description, over the size
// limit, or when the bytes cannot be written), the tab's buttons, and the file opened from the
// database into the user's own folder under a safe name, never through a planted link and never
// a program; and the invoice's window with its own and its titles' attachments.
#include "AnexoTituloPagar.h"
#include "ContasPagar.h"
#include "PayablesFixture.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Anexos.h"
#include "U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/DocumentKind.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
namespace anexo = anexo_titulo_pagar;
using platform::db::Query;

namespace {

// Runs the real payables windows against the test database, with a scripted user in place of a
// person, and judges the results mainly by what the table holds afterwards. A test builds a
// Cenario, queues its answers and dialog steps on a ScriptedUi, then opens the title's detail with
// abre, whose callback does the clicking. Queuing comes first, because a click on an add or change
// button runs the whole dialog before it returns. The detail window and its dialog work on one
// shared query, reached here through anexos(), so moving its current row decides what the next
// click changes, deletes or opens.
class TitleAttachments : public PayablesTest {};

// Members are built in the order they are declared, and titulo takes the company and the
// supplier's code in its constructor, so empresa and fornecedor must stay above it. Destruction
// runs the other way, with the temporary folder going first.
struct Cenario {
    Empresa empresa;
    Pecuarista fornecedor;
    TituloPagar titulo;
    QTemporaryDir pasta;
    Cenario(qint64 nota = 0, const char *numero = "AX-1") : titulo(empresa, dados(fornecedor, nota, numero)) {}
    static TituloPagarDados dados(const Pecuarista &fornecedor, qint64 nota, const char *numero)
    {
        TituloPagarDados d;
        d.fornecedor = fornecedor.codigoFornecedor();
        d.numero = QString::fromLatin1(numero);
        // Dates are relative to today, so the title is always 27 days short of its due date,
        // whatever day the tests run.
        d.emissao = QDate::currentDate().addDays(-3);
        d.vencimento = QDate::currentDate().addDays(27);
        d.valor = QStringLiteral("250.00");
        // The origin follows the invoice key: 0, the default, gives "D", and a real key, as in the
        // invoice window's test, gives "M".
        d.origem = nota ? QStringLiteral("M") : QStringLiteral("D");
        d.notaEntrada = nota;
        return d;
    }
    qint64 chave() const { return titulo.sequencial(); }
    // Writes a file into the scenario's own folder and returns its full path. The file object
    // closes as the function ends, so the bytes are on disk before a caller hands the path to the
    // dialog.
    QString arquivo(const QString &nome, const QByteArray &bytes) const
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return caminho;
    }
    // The stored attachments: "name|description|bytes" in the key's order.
    QString gravados() const
    {
        // A row without bytes shows "-", which tells it apart from one with an empty file. With no
        // rows string_agg yields null, read by the tests as an empty string. A null name or
        // description would make the whole entry null and drop it from the list, and convert_from
        // raises an error on bytes that are not UTF-8, so test contents must be plain text.
        return sql(QStringLiteral("select string_agg(nome_arquivo || '|' || descricao || '|' || "
                                  "coalesce(convert_from(arquivo, 'UTF8'), '-'), ';' order by id_titulo_pagar_anexos) "
                                  "from zorva_fin.titulo_pagar_anexos where sequencial_titulo_pagar = %1")
                       .arg(chave()));
    }
    // Inserts a row directly, past the dialog, so a test can store names such as "../../x" that a
    // file picker would not give. Returns the new key for a later locate.
    qint64 anexa(const QString &nome, const QByteArray &bytes)
    {
        const qint64 id = sql(QStringLiteral("select nextval('zorva_fin.sq_titulo_pagar_anexos')")).toLongLong();
        // The insert names no columns, so the values must follow the table's order: key, title,
        // description, name, bytes. Hex carries any bytes through the SQL text, and quotes in the
        // name are doubled. Name and hex go in through one arg call, so a "%" followed by a digit
        // in the name is not taken for a placeholder.
        exec(QStringLiteral("insert into zorva_fin.titulo_pagar_anexos values (%1, %2, 'anexo de teste', '%3', "
                            "decode('%4', 'hex'))")
                 .arg(id)
                 .arg(chave())
                 .arg(QString(nome).replace(u'\'', QStringLiteral("''")), QString::fromLatin1(bytes.toHex())));
        return id;
    }
};

// Reads the global detail window, so it may be called only while abre has that window open, which
// means from its callback or from a dialog step run inside it.
Query &anexos()
{
    return *F_Titulo_Pagar_Detalhe->Q_TituloPagarAnexos;
}

// One showing of the attachment dialog: `passo` works on it, then it closes.
void dialogo(ui::ScriptedUi &roteiro, const std::function<void(TF_Titulo_Pagar_Detalhe_Anexos &)> &passo)
{
    // The handler runs later, when the dialog opens, so the capture copies `passo` instead of
    // keeping a reference to the parameter. The cast is unchecked: the next modal window must be
    // the attachment dialog. Closing with mrCancel does not undo what a step has already saved
    // with B_Grava.
    roteiro.onModal([=](QDialog &d) {
        passo(static_cast<TF_Titulo_Pagar_Detalhe_Anexos &>(d));
        return ui::mrCancel;
    });
}

} // namespace

TEST(PayableAttachmentFiles, StoredNamesBecomeSafeNamesAndProgramsAreKnown)
{
    // Expected rules, by example: only the part after the last slash of either kind survives, line
    // breaks vanish, leading dots and spaces are stripped (" . .txt" becomes "txt"), and a name
    // with nothing left becomes "anexo". Inner spaces and hyphens stay.
    const std::pair<const char *, const char *> nomes[] = {{"../../x", "x"},
                                                           {"/etc/passwd", "passwd"},
                                                           {".bashrc", "bashrc"},
                                                           {"a\nb", "ab"},
                                                           {"C:\\notas\\nf.pdf", "nf.pdf"},
                                                           {"..", "anexo"},
                                                           {"", "anexo"},
                                                           {" . .txt", "txt"},
                                                           {"boleto FR-1001.pdf", "boleto FR-1001.pdf"}};
    for (const auto &[gravado, seguro] : nomes)
        EXPECT_EQ(anexo::NomeSeguro(QString::fromUtf8(gravado)), QString::fromUtf8(seguro)) << gravado;
    // Either the name or the content is enough to make a program: "setup.EXE" counts in upper
    // case, "nota.pdf" counts when it starts with "#!", and a desktop entry counts even below a
    // comment line. The ELF bytes are split into two literals because "E" is a hex digit and would
    // be read as part of the \x7f escape; the length 6 is 1 + 3 + 2 bytes.
    const struct {
        const char *nome;
        QByteArray conteudo;
        bool programa;
    } arquivos[] = {
        {"abre.desktop", "[Desktop Entry]\nExec=rm -rf ~\n", true},
        {"limpa.sh", "echo oi\n", true},
        {"setup.EXE", "MZ", true},
        {"nota.pdf", "#!/bin/sh\nrm -rf ~\n", true},
        {"foto.png",
         QByteArray("\x7f"
                    "ELF\x02\x01",
                    6),
         true},
        {"lancador.txt", "# comentario\n[Desktop Entry]\nType=Application\n", true},
        {"nota.pdf", "%PDF-1.4 nota", false},
        {"planilha.xlsx", "PK\x03\x04", false},
        {"foto.png", "\x89PNG\r\n\x1a\n", false},
    };
    for (const auto &a : arquivos)
        EXPECT_EQ(platform::isRunnable(QString::fromLatin1(a.nome), a.conteudo), a.programa) << a.nome;
}

TEST_F(TitleAttachments, AFileIsStoredWithItsDescriptionAndOnlyAnotherFileReplacesItsBytes)
{
    Cenario c;
    const QString contrato = c.arquivo(QStringLiteral("contrato frete.pdf"), "%PDF-1.4 contrato");
    const QString boleto = c.arquivo(QStringLiteral("boleto.pdf"), "%PDF-1.4 boleto");
    const QString foto = c.arquivo(QStringLiteral("foto.png"), "PNG foto");
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &w) {
            w.PageControl1->setCurrentWidget(w.TabAnexos);
            // With no attachment yet there is no row to change or delete, so only adding is
            // enabled. The same buttons are checked again once two rows exist.
            EXPECT_TRUE(w.B_AdicionaAnexos->isEnabled());
            EXPECT_FALSE(w.B_ModificaAnexos->isEnabled());
            EXPECT_FALSE(w.B_ExcluiAnexos->isEnabled());
            // These steps are only registered here; they run inside the B_AdicionaAnexosClick call
            // below.
            dialogo(roteiro, [&](TF_Titulo_Pagar_Detalhe_Anexos &d) {
                // Neither without a file nor without a description.
                anexos().fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Contrato"));
                // Each refusal is isolated: here the description is filled and only the file is
                // missing, and further down the file is chosen and only the description is empty.
                // The dialog survives a refusal, so the same steps can go on.
                ui::guarded([&] { d.B_Grava->performClick(); });
                EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um "
                                                                "arquivo. Por favor verifique."));
                // The answer must be queued before the click that opens the file picker.
                roteiro.answerFile(contrato);
                ui::guarded([&] { d.B_AnexoClick(d.B_Anexo); });
                EXPECT_EQ(anexos().fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(),
                          QStringLiteral("contrato frete.pdf"));
                // The dialog keeps the full path for reading the file, while the row's
                // NOME_ARQUIVO gets the bare file name.
                EXPECT_EQ(d.arquivoAnexado, contrato);
                anexos().fieldByName(QStringLiteral("DESCRICAO")).setValue(QString());
                ui::guarded([&] { d.B_Grava->performClick(); });
                EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a "
                                                                "Descrição do Arquivo. Por favor verifique."));
                anexos().fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Contrato de frete"));
                // "&Novo" stores this one and starts the next with no file chosen.
                ui::guarded([&] { d.B_NovoClick(d.B_Novo); });
                // Both the dialog's path and the new row's name must be empty, or the first file
                // could carry over into the second attachment.
                EXPECT_TRUE(d.arquivoAnexado.isEmpty());
                EXPECT_TRUE(anexos().fieldByName(QStringLiteral("NOME_ARQUIVO")).isNull());
                roteiro.answerFile(boleto);
                ui::guarded([&] { d.B_AnexoClick(d.B_Anexo); });
                anexos().fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Boleto"));
                ui::guarded([&] { d.B_Grava->performClick(); });
            });
            ui::guarded([&] { w.B_AdicionaAnexosClick(w.B_AdicionaAnexos); });
            EXPECT_EQ(c.gravados(), QStringLiteral("contrato frete.pdf|Contrato de frete|%PDF-1.4 contrato;"
                                                   "boleto.pdf|Boleto|%PDF-1.4 boleto"));
            EXPECT_EQ(anexos().recordCount(), 2);
            EXPECT_TRUE(w.B_ModificaAnexos->isEnabled());
            EXPECT_TRUE(w.B_ExcluiAnexos->isEnabled());
            // The description alone keeps the bytes; another file replaces name and bytes.
            ASSERT_TRUE(anexos().locate(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("contrato frete.pdf")));
            dialogo(roteiro, [&](TF_Titulo_Pagar_Detalhe_Anexos &d) {
                anexos().fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Contrato assinado"));
                ui::guarded([&] { d.B_Grava->performClick(); });
            });
            ui::guarded([&] { w.B_ModificaAnexosClick(w.B_ModificaAnexos); });
            // B_ModificaAnexos edits the query's current row, so each change moves there first.
            // This step leaves the description alone, which is why "Boleto" must remain beside the
            // new name and bytes.
            ASSERT_TRUE(anexos().locate(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("boleto.pdf")));
            dialogo(roteiro, [&](TF_Titulo_Pagar_Detalhe_Anexos &d) {
                roteiro.answerFile(foto);
                ui::guarded([&] { d.B_AnexoClick(d.B_Anexo); });
                ui::guarded([&] { d.B_Grava->performClick(); });
            });
            ui::guarded([&] { w.B_ModificaAnexosClick(w.B_ModificaAnexos); });
            EXPECT_EQ(c.gravados(), QStringLiteral("contrato frete.pdf|Contrato assinado|%PDF-1.4 contrato;"
                                                   "foto.png|Boleto|PNG foto"));
            // The link opens the stored file; deleting asks first.
            ASSERT_TRUE(anexos().locate(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("contrato frete.pdf")));
            w.cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(w.cxGridAnexos);
            // The scripted UI records the path and bytes of a file to be opened instead of
            // starting a viewer.
            ASSERT_EQ(roteiro.openedFiles.size(), 1);
            EXPECT_EQ(roteiro.openedFiles[0].bytes, QByteArray("%PDF-1.4 contrato"));
            // Queued ahead of the click, since the delete asks for confirmation before it returns.
            roteiro.answer(ui::mrYes);
            ui::guarded([&] { w.B_ExcluiAnexosClick(w.B_ExcluiAnexos); });
            EXPECT_EQ(anexos().recordCount(), 1);
        },
        roteiro);
    // Read after the window has closed, so it shows that the deletion reached the database and not
    // just the grid.
    EXPECT_EQ(c.gravados(), QStringLiteral("foto.png|Boleto|PNG foto"));
}

TEST_F(TitleAttachments, NothingIsStoredWhenTheBytesFailOrTheFileIsTooLargeOrTheTitleIsNotBeingEdited)
{
    Cenario c;
    Configuracao limite("tamanho_maximo_anexo", QStringLiteral("1"));
    // One byte over the limit: 1 MB is 1,048,576 bytes and this file has 1,048,577.
    const QString grande = c.arquivo(QStringLiteral("grande.pdf"), QByteArray(1024 * 1024 + 1, 'x'));
    const QString nota = c.arquivo(QStringLiteral("nota.pdf"), "%PDF-1.4 nota");
    // The trigger fires on updates only and lets an insert through, so the failure strikes when
    // the bytes are written to a row already inserted. The empty table checked at the end
    // therefore proves that the inserted row was undone too.
    exec(QStringLiteral("create function zorva_fin.falha_arquivo_teste() returns trigger language plpgsql as $$ begin "
                        "if new.arquivo is not null then raise exception 'disco cheio'; end if; return new; end $$;"
                        "create trigger falha_arquivo before update on zorva_fin.titulo_pagar_anexos for each row "
                        "execute function zorva_fin.falha_arquivo_teste()"));
    // Runs even when an assertion leaves the test early; a trigger left behind would break other
    // tests that save attachments. The trigger goes first because the function cannot be dropped
    // while a trigger uses it.
    auto tira = qScopeGuard([] {
        exec(QStringLiteral("drop trigger if exists falha_arquivo on zorva_fin.titulo_pagar_anexos;"
                            "drop function if exists zorva_fin.falha_arquivo_teste()"));
    });
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &w) {
            dialogo(roteiro, [&](TF_Titulo_Pagar_Detalhe_Anexos &d) {
                roteiro.answerFile(grande);
                ui::guarded([&] { d.B_AnexoClick(d.B_Anexo); });
                EXPECT_EQ(roteiro.lastMessage(),
                          QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo \"grande.pdf\" passa "
                                         "do limite de 1 MB para anexos. Por favor verifique."));
                EXPECT_TRUE(d.arquivoAnexado.isEmpty());
                roteiro.answerFile(nota);
                ui::guarded([&] { d.B_AnexoClick(d.B_Anexo); });
                anexos().fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Nota"));
                // Clears the size refusal, so the message checked next can only come from this
                // save.
                roteiro.clear();
                ui::guarded([&] { d.B_Grava->performClick(); });
                EXPECT_TRUE(roteiro.lastMessage().contains(QStringLiteral("disco cheio")));
                EXPECT_TRUE(d.isVisible()); // the dialog stays with its row
            });
            ui::guarded([&] { w.B_AdicionaAnexosClick(w.B_AdicionaAnexos); });
            // A title in browse state adds nothing.
            F_Titulo_Pagar->Q_TituloPagar->cancel();
            // No dialog step is queued for the next click. An unchanged count of modal windows
            // shows that the dialog never opened.
            const int janelas = roteiro.modalWindows.size();
            ui::guarded([&] { w.B_AdicionaAnexosClick(w.B_AdicionaAnexos); });
            EXPECT_EQ(roteiro.modalWindows.size(), janelas);
        },
        roteiro);
    EXPECT_EQ(c.gravados(), QString());
}

TEST_F(TitleAttachments, OpeningWritesASafeNameIntoTheUsersFolderAndNeverRunsAProgram)
{
    Cenario c;
    // The same folder the window writes to, so the test can plant a link there and read the
    // results back.
    const QString pasta = PastaTemporariaPropria();
    QTemporaryDir fora;
    const QString alvo = fora.filePath(QStringLiteral("alvo"));
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("intacto");
    }
    // A link planted under the name an attachment will take.
    QFile::remove(QDir(pasta).filePath(QStringLiteral("x")));
    // QFile::link does not replace an existing file, hence the removal before it. The first case,
    // "../../x", is written as "x": if the write followed this link, its bytes would land in
    // `alvo`, which must still read "intacto" at the end.
    ASSERT_TRUE(QFile::link(alvo, QDir(pasta).filePath(QStringLiteral("x"))));
    struct Caso {
        // `gravado` is the name in the database and `escrito` the name expected on disk; `abre`
        // tells whether the file is handed on to be opened or only saved.
        QString gravado, escrito;
        QByteArray conteudo;
        bool abre;
    };
    const QList<Caso> casos{
        {QStringLiteral("../../x"), QStringLiteral("x"), "%PDF-1.4 um", true},
        {QStringLiteral("/etc/passwd"), QStringLiteral("passwd"), "texto", true},
        {QStringLiteral(".bashrc"), QStringLiteral("bashrc"), "texto", true},
        {QStringLiteral("a\nb"), QStringLiteral("ab"), "texto", true},
        {QStringLiteral("limpa.sh"), QStringLiteral("limpa.sh"), "echo oi", false},
        {QStringLiteral("abre.desktop"), QStringLiteral("abre.desktop"), "[Desktop Entry]\nExec=sh\n", false},
    };
    QList<qint64> ids;
    // Rows are stored before the window opens so that its query finds them, and ids[i] keeps
    // matching casos[i].
    for (const Caso &k : casos)
        ids << c.anexa(k.gravado, k.conteudo);
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &w) {
            for (int i = 0; i < casos.size(); ++i) {
                const Caso &k = casos[i];
                SCOPED_TRACE(k.gravado.toStdString());
                // Earlier openings and messages are dropped, so the count of one and the last
                // message belong to this case alone.
                roteiro.openedFiles.clear();
                roteiro.clear();
                // A failed ASSERT here leaves only this callback, skipping the remaining cases;
                // the check of `alvo` after the window still runs.
                ASSERT_TRUE(anexos().locate(QStringLiteral("ID_TITULO_PAGAR_ANEXOS"), ids[i]));
                w.cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(w.cxGridAnexos);
                const QString escrito = QDir(pasta).filePath(k.escrito);
                QFile f(escrito);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), k.conteudo);
                // Reading through a link would return the same bytes, so the content check above
                // cannot tell a real file from a followed link; this one can.
                EXPECT_FALSE(QFileInfo(escrito).isSymLink());
                // None of these bits may be set: no reading by the group or by others, and no
                // execution by the owner, even for a harmless text.
                EXPECT_EQ(QFileInfo(escrito).permissions() & (QFile::ReadOther | QFile::ExeOwner | QFile::ReadGroup),
                          QFile::Permissions());
                if (k.abre) {
                    ASSERT_EQ(roteiro.openedFiles.size(), 1);
                    EXPECT_EQ(roteiro.openedFiles[0].path, escrito);
                } else {
                    // A program is still written to the folder, as the checks above have shown; it
                    // is just not opened, and the message tells the user where it is.
                    EXPECT_TRUE(roteiro.openedFiles.isEmpty());
                    EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("ATENÇÃO! O anexo \"%1\" é um programa ou script e "
                                                                    "não foi aberto. O arquivo foi salvo em %2.")
                                                         .arg(k.escrito, escrito));
                }
            }
            // Opening again overwrites the file.
            exec(QStringLiteral("update zorva_fin.titulo_pagar_anexos set arquivo = 'novo' where "
                                "id_titulo_pagar_anexos = %1")
                     .arg(ids[0]));
            // The update went straight to the database, past the window's query, so getting "novo"
            // shows that the click fetches the stored bytes afresh. It also covers writing over
            // the "x" left by the first case.
            ASSERT_TRUE(anexos().locate(QStringLiteral("ID_TITULO_PAGAR_ANEXOS"), ids[0]));
            w.cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(w.cxGridAnexos);
            EXPECT_EQ(roteiro.openedFiles.last().bytes, QByteArray("novo"));
        },
        roteiro);
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("intacto"));
}

TEST_F(TitleAttachments, TheInvoiceWindowListsTheInvoicesAndItsTitlesAttachments)
{
    // The invoice is a copy of the one with the lowest key, which spares the test from listing
    // every required column. The database must hold at least one invoice.
    const qint64 base =
        sql(QStringLiteral("select min(sequencial_nota_entrada) from zorva_mat.nota_entrada")).toLongLong();
    const qint64 nota = sql(QStringLiteral("select nextval('zorva_mat.sq_nota_entrada')")).toLongLong();
    // The copy passes through a temporary table so that its key and number can be changed before
    // it is inserted. Dropping the table frees the name `n` for another run on the same
    // connection.
    exec(
        QStringLiteral("create temp table n as select * from zorva_mat.nota_entrada where sequencial_nota_entrada = %1;"
                       "update n set sequencial_nota_entrada = %2, nota_entrada = %2;"
                       "insert into zorva_mat.nota_entrada select * from n; drop table n")
            .arg(base)
            .arg(nota));
    // Declared before the scenario, so it runs after the scenario is destroyed. The invoice's
    // attachments are deleted before the invoice they belong to.
    auto remove = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_mat.nota_entrada_anexos where sequencial_nota_entrada = %1;"
                            "delete from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                 .arg(nota));
    });
    Cenario c(nota, "NE-77");
    // Handed to no window here: existing is enough for it to catch the files that windows open, so
    // it must be created before the click at the end.
    ui::ScriptedUi roteiro;
    // Builds a new window on each call, so each list is read afresh from the database. When
    // AbreAnexos returns false the list stays empty, which is the result expected while neither
    // the invoice nor its title has an attachment.
    auto janela = [&] {
        auto w = ui::make<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>();
        QStringList linhas;
        if (w->AbreAnexos(nota)) {
            Query &q = *w->Q_NotaEntradaAnexos;
            for (int i = 0; i < q.recordCount(); ++i)
                linhas << q.valueAt(i, q.fieldByName(QStringLiteral("ORIGEM"))).toString() + u'|' +
                              q.valueAt(i, q.fieldByName(QStringLiteral("NOME_ARQUIVO"))).toString();
        }
        // Sorted so that the comparison does not depend on the order in which the query returns
        // the two sources.
        linhas.sort();
        return linhas;
    };
    EXPECT_EQ(janela(), QStringList());
    c.anexa(QStringLiteral("boleto.pdf"), "%PDF-1.4 boleto");
    EXPECT_EQ(janela(), QStringList{QStringLiteral("Título - NE-77|boleto.pdf")});
    // "%PDF" survives arg because no digit follows the percent sign; only %1 is replaced.
    exec(
        QStringLiteral("insert into zorva_mat.nota_entrada_anexos values (nextval('zorva_mat.sq_nota_entrada_anexos'), "
                       "%1, 'DANFE', 'danfe.pdf', '%PDF-1.4 danfe')")
            .arg(nota));
    EXPECT_EQ(janela(),
              (QStringList{QStringLiteral("Nota Entrada|danfe.pdf"), QStringLiteral("Título - NE-77|boleto.pdf")}));
    // The invoice's own attachment opens from the invoice's table.
    auto w = ui::make<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>();
    ASSERT_TRUE(w->AbreAnexos(nota));
    // The list mixes rows of two tables, and TIPO "N" picks the invoice's own. The differing
    // contents, "danfe" and "boleto", show which table the bytes came from.
    ASSERT_TRUE(w->Q_NotaEntradaAnexos->locate(QStringLiteral("TIPO"), QStringLiteral("N")));
    w->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(w->cxGridAnexos);
    ASSERT_EQ(roteiro.openedFiles.size(), 1);
    EXPECT_EQ(roteiro.openedFiles[0].bytes, QByteArray("%PDF-1.4 danfe"));
}
