// The e-mail notification queue: composing in the window (senders, recipients with their
// addresses, templates, attachments), the checks before queuing, and the rows read back.
#include "C_PesquisaGlobal2.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_Notify.h"
#include "U_ZORVA.h"
#include "controls/ToolBar.h"
#include "db/Database.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

void sql(const QString &text)
{
    TestDatabase::instance().exec(text);
}

QString scalar(const QString &text)
{
    return TestDatabase::instance().scalar(text);
}

std::shared_ptr<TEntidade> entidade(int id, const QString &nome)
{
    auto e = std::make_shared<TEntidade>();
    e->idEntidade = id;
    e->adicionarTag(QStringLiteral("<LISTA_ANEXO>"), QString());
    e->adicionarTag(QStringLiteral("<NOME>"), nome);
    return e;
}

TAnexo anexo(const QString &caminho)
{
    TAnexo a;
    a.nomeArquivo = QFileInfo(caminho).fileName();
    a.caminhoArquivo = caminho;
    a.tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(caminho);
    return a;
}

class Notify : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        // Process 1 works with the finance addresses; the clerk's employee row has addresses
        // of its own entity; entity 7 has addresses of every kind, entity 8 none.
        sql(QStringLiteral(R"(
            insert into zorva.processo_notificacao (id_processo_notificacao, descricao, remetente_default)
              values (1, 'Boletos', 'financeiro@frigocapim.example'), (5, 'Outros', 'outros@frigocapim.example')
              on conflict (id_processo_notificacao) do update
                set descricao = excluded.descricao, remetente_default = excluded.remetente_default;
            insert into zorva_ven.entidade (id_entidade, codigo_entidade, nome) values
              (7, 107, 'Pecuarista Sete'), (8, 108, 'Cliente Oito'), (900, 1900, 'Faturista');
            insert into zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail) values
              (70, 7, 'fin7@sete.example', 'FI'), (71, 7, 'compras7@sete.example', 'CP'),
              (72, 7, 'fin7b@sete.example', 'FI'), (73, 7, 'pessoal7@sete.example', null),
              (90, 900, 'faturista@frigocapim.example', 'CP');
            insert into zorva_rh.funcionario (codigo_funcionario, id_entidade, username) values (90, 900, ' FATURISTA ');
            -- another user whose name differs only in case
            insert into zorva_ven.entidade (id_entidade, codigo_entidade, nome) values (901, 1901, 'Outro');
            insert into zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail) values
              (91, 901, 'outro@frigocapim.example', 'CP');
            insert into zorva_rh.funcionario (codigo_funcionario, id_entidade, username) values (91, 901, 'faturista');
            select setval('zorva_ven.sq_entidade_email', 1000);
        )"));
    }
    void SetUp() override
    {
        sql(QStringLiteral("delete from zorva.notificacao"));
        ASSERT_TRUE(dir.isValid());
        acertoPdf = arquivo("Acerto.PDF", QByteArray("%PDF-1.4\x00\x01\xFF fim", 15));
        romaneio = arquivo("romaneio.txt", "ROMANEIO DO ABATE\n");
    }

    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    }

    // The window prepared for process 1 with entities 7 and 8.
    std::unique_ptr<TF_Notify> janela(int processo = 1)
    {
        auto f = platform::ui::make<TF_Notify>();
        lista = {{"7", entidade(7, "Pecuarista Sete")}, {"8", entidade(8, "Cliente Oito")}};
        f->gerenciarNotificacoes(processo, QStringLiteral("ZORVA_PEC.ACERTO"), lista, 1, true);
        return f;
    }

    static void email(TF_Notify &f, int linha, const QString &texto)
    {
        f.qryDestinatario->setRecNo(linha);
        f.qryDestinatario->edit();
        f.qryDestinatario->fieldByName(QStringLiteral("EMAIL")).setAsString(texto);
        f.qryDestinatario->post();
    }

    static QStringList destinatarios(TF_Notify &f)
    {
        QStringList out;
        auto &q = *f.qryDestinatario;
        for (int i = 0; i < q.recordCount(); ++i)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(q.valueAt(i, q.fieldByName("SELECIONADO")).toInt())
                       .arg(q.valueAt(i, q.fieldByName("CODIGO_CLIENTE")).toInt())
                       .arg(q.valueAt(i, q.fieldByName("RAZAO_SOCIAL")).toString(),
                            q.valueAt(i, q.fieldByName("EMAIL")).toString());
        return out;
    }

    // Shows the window and presses Send inside; true when the window closed.
    bool envia(TF_Notify &f)
    {
        bool fechou = false;
        ui.onModal([&](QDialog &w) {
            f.btnEnviar->performClick();
            fechou = !w.isVisible();
            return ui::mrCancel;
        });
        f.showModal();
        return fechou;
    }

    ui::ScriptedUi ui;
    QTemporaryDir dir;
    QString acertoPdf, romaneio;
    TListaEntidades lista;
};

TEST_F(Notify, TwoAttachmentsAreQueuedPerRecipientAndReadBack)
{
    auto f = janela();
    // process 1 preselects the finance addresses; an entity without any has an empty address
    EXPECT_EQ(destinatarios(*f),
              (QStringList{"1|107|Pecuarista Sete|fin7@sete.example;fin7b@sete.example", "1|108|Cliente Oito|"}));
    // senders: the process default first, then the clerk's own addresses
    ASSERT_EQ(f->cmbRemetente->count(), 2);
    EXPECT_EQ(f->cmbRemetente->itemText(0), "financeiro@frigocapim.example");
    EXPECT_EQ(f->cmbRemetente->itemText(1), "faturista@frigocapim.example");
    EXPECT_EQ(f->cmbRemetente->currentIndex(), 0);
    EXPECT_TRUE(f->pnlAnexo->isVisibleTo(f.get()));
    EXPECT_EQ(f->meMensagens->height(), 248);

    EXPECT_TRUE(f->adicionarAnexo(anexo(acertoPdf), 0));
    EXPECT_TRUE(f->adicionarAnexo(anexo(romaneio), 7)); // only for entity 7
    TAnexo repetido = anexo(acertoPdf);
    repetido.nomeArquivo = QStringLiteral("ACERTO.pdf");
    EXPECT_FALSE(f->adicionarAnexo(repetido, 0));
    EXPECT_EQ(ui.lastMessage(),
              QStringLiteral("ATENÇÃO: O Arquivo \" ACERTO.pdf\" já foi anexado. Por favor verifique."));
    EXPECT_EQ(f->anexos().size(), 2u);

    email(*f, 2, QStringLiteral("Oito@Cliente.example"));
    f->edtAssunto->setText(QStringLiteral("Acerto de <nome>"));
    f->meMensagens->setPlainText(QStringLiteral("Olá <NOME>, seguem: <Lista_Anexo>"));
    ui.clear();
    int listados = -1;
    ui.onModal([&](QDialog &w) {
        listados = f->lvAnexos->topLevelItemCount(); // what the caller added is listed on showing
        f->btnEnviar->performClick();
        EXPECT_FALSE(w.isVisible());
        return ui::mrCancel;
    });
    f->showModal();
    EXPECT_EQ(listados, 2);
    ASSERT_EQ(ui.messages.size(), 2) << qPrintable(ui.lastMessage());
    EXPECT_EQ(ui.messages[0].text, "Deseja Enviar as Notificações?");
    EXPECT_EQ(ui.messages[1].text, "Notificações Geradas com Sucesso!");

    const QString linhas = scalar(
        "select string_agg(concat_ws('|', id_processo_notificacao, usuario_criacao, tipo, remetente, destinatario, "
        "assunto, mensagem, enviado, tabela, chave, codigo_empresa, (data_criacao is not null)), E'\\n' order by chave) "
        "from zorva.notificacao");
    EXPECT_EQ(
        linhas,
        QStringLiteral(
            "1|FATURISTA|E|financeiro@frigocapim.example|fin7@sete.example;fin7b@sete.example|"
            "Acerto de Pecuarista Sete|Olá Pecuarista Sete, seguem: Acerto.PDF; romaneio.txt|0|ZORVA_PEC.ACERTO|7|1|t\n"
            "1|FATURISTA|E|financeiro@frigocapim.example|Oito@Cliente.example|"
            "Acerto de Cliente Oito|Olá Cliente Oito, seguem: Acerto.PDF|0|ZORVA_PEC.ACERTO|8|1|t"));
    const QString anexos = scalar(
        "select string_agg(n.chave || ':' || a.nome_arquivo || ':' || encode(a.anexo, 'hex'), ' ' "
        "order by n.chave, a.nome_arquivo) from zorva.notificacao_anexo a join zorva.notificacao n using (id_notificacao)");
    const QString pdf = QString::fromLatin1(QByteArray("%PDF-1.4\x00\x01\xFF fim", 15).toHex());
    const QString txt = QString::fromLatin1(QByteArray("ROMANEIO DO ABATE\n").toHex());
    EXPECT_EQ(anexos, "7:Acerto.PDF:" + pdf + " 7:romaneio.txt:" + txt + " 8:Acerto.PDF:" + pdf);

    // the typed address is kept for the entity, in lower case, with the process's type; known ones are not repeated
    EXPECT_EQ(scalar("select string_agg(email || ':' || tipo_mail, ',' order by email) from zorva_ven.entidade_email "
                     "where id_entidade = 8"),
              "oito@cliente.example:FI");
    EXPECT_EQ(scalar("select count(*) from zorva_ven.entidade_email where id_entidade = 7"), "4");
}

TEST_F(Notify, MarksAndChecksBeforeQueuing)
{
    auto f = janela(5); // another process: no address preselected
    EXPECT_EQ(destinatarios(*f), (QStringList{"1|107|Pecuarista Sete|", "1|108|Cliente Oito|"}));
    f->b_InverterSelecao->click();
    f->qryDestinatario->setRecNo(2);
    f->qryDestinatario->edit();
    f->qryDestinatario->fieldByName("SELECIONADO").setAsInteger(1);
    f->qryDestinatario->post();
    f->b_InverterSelecao->click();
    EXPECT_EQ(destinatarios(*f), (QStringList{"1|107|Pecuarista Sete|", "0|108|Cliente Oito|"}));
    f->b_SelecionarTodos->click();
    EXPECT_EQ(destinatarios(*f).filter("0|").size(), 0);

    // the mark is a check box without text, posted as it is clicked
    QAbstractItemModel *grade = f->grdDestinatario->gridModel();
    EXPECT_EQ(grade->index(1, 0).data(Qt::DisplayRole).toString(), "");
    EXPECT_EQ(grade->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(grade->flags(grade->index(1, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(grade->flags(grade->index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_NE(grade->headerData(0, Qt::Horizontal).toString(), "SELECIONADO");
    EXPECT_TRUE(grade->setData(grade->index(1, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_EQ(f->qryDestinatario->state(), platform::db::DatasetState::Browse); // posted at once
    EXPECT_EQ(destinatarios(*f), (QStringList{"1|107|Pecuarista Sete|", "0|108|Cliente Oito|"}));
    f->b_DesmarcarTodos->click();

    // nobody marked: the message, and the window stays open
    ui.answer(ui::mrYes);
    EXPECT_FALSE(envia(*f));
    EXPECT_EQ(ui.lastMessage(),
              QStringLiteral("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."));

    // "No" to the question does nothing
    f->b_SelecionarTodos->click();
    ui.clear();
    ui.answer(ui::mrNo);
    EXPECT_FALSE(envia(*f));
    EXPECT_EQ(ui.messages.size(), 1);

    // the first failing check warns, then the window closes with nothing queued
    struct {
        QString assunto, mensagem, email7, email8, aviso;
    } casos[] = {
        {"A", "  ", "a@b.example", "c@d.example",
         "É Necessário Informar uma Mensagem para a Entidade: 7 - Pecuarista Sete!"},
        {"", "M", "a@b.example", "c@d.example",
         "É Necessário Informar o Assunto para a Entidade: 7 - Pecuarista Sete!"},
        {"A", "M", "a@b.example", "", "É Necessário informar o Email para a Entidade: 8 - Cliente Oito!"},
        {"A", "M", "a@b.example;", "c@d.example", "Email Inválido para a Entidade: 7 - Pecuarista Sete!"},
        {"A", "M", "a@b.example", "c@d..example;x@y", "Email Inválido para a Entidade: 8 - Cliente Oito!"},
    };
    for (const auto &c : casos) {
        auto g = janela(5);
        g->edtAssunto->setText(c.assunto);
        g->meMensagens->setPlainText(c.mensagem);
        email(*g, 1, c.email7);
        email(*g, 2, c.email8);
        ui.clear();
        ui.answer(ui::mrYes);
        EXPECT_TRUE(envia(*g)) << qPrintable(c.aviso);
        EXPECT_EQ(ui.lastMessage(), c.aviso);
        EXPECT_EQ(ui.messages.size(), 2);
    }
    // a sender is required too
    auto g = janela(5);
    g->qryRemetente->close();
    g->edtAssunto->setText("A");
    g->meMensagens->setPlainText("M");
    email(*g, 1, "a@b.example");
    email(*g, 2, "c@d.example");
    ui.clear();
    ui.answer(ui::mrYes);
    EXPECT_TRUE(envia(*g));
    EXPECT_EQ(ui.lastMessage(), "É Necessário Informar o Remetente para a Entidade: 7 - Pecuarista Sete!");
    EXPECT_EQ(scalar("select count(*) from zorva.notificacao"), "0");
}

TEST_F(Notify, AFailedInsertShowsItsMessageAndClaimsNoSuccess)
{
    sql(QStringLiteral(R"(
        create or replace function zorva.tg_falha_notificacao() returns trigger language plpgsql as $$
        begin
          if new.assunto = 'FALHA' then raise exception 'fila de notificações indisponível'; end if;
          return new;
        end $$;
        drop trigger if exists falha_notificacao on zorva.notificacao;
        create trigger falha_notificacao before insert on zorva.notificacao
          for each row execute function zorva.tg_falha_notificacao();
    )"));
    auto f = janela();
    f->b_DesmarcarTodos->click();
    f->qryDestinatario->first();
    f->qryDestinatario->edit();
    f->qryDestinatario->fieldByName("SELECIONADO").setAsInteger(1);
    f->qryDestinatario->post();
    f->edtAssunto->setText("FALHA");
    f->meMensagens->setPlainText("M");
    ui.answer(ui::mrYes);
    EXPECT_TRUE(envia(*f));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[1].text, "Erro ao gerar Notificação. Erro: fila de notificações indisponível");
    EXPECT_EQ(ui.messages[1].type, ui::MsgType::Error);
    EXPECT_EQ(scalar("select count(*) from zorva.notificacao"), "0");

    // without the window: a failure does not stop the next notification, and the result tells
    TListaNotificacoes fila;
    for (const char *assunto : {"FALHA", "Segue o acerto"}) {
        auto n = std::make_unique<TNotificacoes>();
        n->assunto = assunto;
        n->mensagem = "Anexos: <lista_anexo>";
        n->remetente = "a@b.example";
        n->destinatario = "c@d.example";
        n->chave = 7;
        n->idProcesso = 8;
        n->codigoEmpresa = 1;
        n->Entidade->idEntidade = 7;
        n->Entidade->adicionarTag("<LISTA_ANEXO>", QVariant());
        auto a = std::make_shared<TAnexo>(anexo(romaneio));
        auto b = std::make_shared<TAnexo>(anexo(dir.filePath("sumiu.pdf")));
        auto c = std::make_shared<TAnexo>(anexo(acertoPdf));
        c->idEntidade = 9; // another recipient's
        n->ListaAnexos = {{"romaneio.txt", a}, {"sumiu.pdf", b}, {"Acerto.PDF", c}};
        fila.emplace_back(assunto, std::move(n));
    }
    ui.clear();
    EXPECT_FALSE(f->notificar(fila));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Erro ao gerar Notificação. Erro: "));
    EXPECT_TRUE(ui.messages[1].text.startsWith("Erro ao gerar Anexo Notificação. Erro: "));
    EXPECT_EQ(scalar("select assunto || '|' || mensagem || '|' || id_processo_notificacao from zorva.notificacao"),
              "Segue o acerto|Anexos: romaneio.txt; sumiu.pdf|8");
    EXPECT_EQ(scalar("select string_agg(nome_arquivo, ',') from zorva.notificacao_anexo a "
                     "join zorva.notificacao n using (id_notificacao)"),
              "romaneio.txt");
    sql(QStringLiteral("drop trigger falha_notificacao on zorva.notificacao"));
}

// A notification and its attachments are one transaction, and queuing never commits what the
// caller has pending: an abandoned action queues nothing, a committed one queues each row with
// its files.
TEST_F(Notify, QueuingGoesWithTheCallersTransactionAndEachRowWithItsAttachments)
{
    auto f = janela();
    auto fila = [&] {
        TListaNotificacoes l;
        auto n = std::make_unique<TNotificacoes>();
        n->assunto = "Segue o acerto";
        n->mensagem = "M";
        n->remetente = "a@b.example";
        n->destinatario = "c@d.example";
        n->chave = 7;
        n->idProcesso = 8;
        n->codigoEmpresa = 1;
        n->Entidade->idEntidade = 7;
        n->ListaAnexos = {{"romaneio.txt", std::make_shared<TAnexo>(anexo(romaneio))},
                          {"Acerto.PDF", std::make_shared<TAnexo>(anexo(acertoPdf))}};
        l.emplace_back("7", std::move(n));
        return l;
    };
    platform::db::Database &db = BaseDados();
    for (bool confirma : {false, true}) {
        SCOPED_TRACE(confirma ? "committed" : "abandoned");
        db.startTransaction();
        platform::db::Query q;
        q.setSql(QStringLiteral("insert into zorva.clausula_in (chave, numero) values (78, 1)"));
        q.execSQL();
        EXPECT_TRUE(f->notificar(fila()));
        EXPECT_TRUE(db.inTransaction()) << "the caller's transaction is the caller's to end";
        confirma ? db.commit() : db.rollback();
        EXPECT_EQ(scalar("select count(*) from zorva.notificacao"), confirma ? "1" : "0");
        EXPECT_EQ(scalar("select count(*) from zorva.notificacao_anexo"), confirma ? "2" : "0");
        EXPECT_EQ(scalar("select count(*) from zorva.clausula_in_dados where chave = 78"), confirma ? "1" : "0");
    }
    LimpaClausulaIn(78);
}

TEST_F(Notify, AttachmentsOfTheWindow)
{
    auto f = janela();
    ui.answerFile(romaneio);
    ui.answerFile(dir.filePath("nao-existe.txt"));
    f->btnAnexarArquivo->click();
    f->btnAnexarArquivo->click(); // a file that does not exist is not attached
    ASSERT_EQ(f->lvAnexos->topLevelItemCount(), 1);
    EXPECT_EQ(f->lvAnexos->topLevelItem(0)->text(0), "romaneio.txt");
    EXPECT_EQ(f->lvAnexos->topLevelItem(0)->text(1), "18 bytes");
    f->removerAnexo("nenhum.txt");
    EXPECT_EQ(f->anexos().size(), 1u);
    f->lvAnexos->setCurrentItem(f->lvAnexos->topLevelItem(0));
    f->btnRemoverAnexo->click();
    EXPECT_EQ(f->lvAnexos->topLevelItemCount(), 0);
    EXPECT_TRUE(f->adicionarAnexo(anexo(romaneio), 0));
    f->removerAnexo("ROMANEIO.TXT");
    EXPECT_TRUE(f->anexos().empty());
}

TEST_F(Notify, OtherAddressesAndTemplatesComeFromTheLookup)
{
    // the window's process offers these templates only
    sql(QStringLiteral("delete from zorva.auto_texto where id_processo_notificacao in (1, 5);"
                       "insert into zorva.auto_texto (id_auto_texto, assunto, mensagem, id_processo_notificacao) values"
                       "  (11, 'Boleto de <NOME>', E'Segue o boleto.\\nAtenciosamente', 1),"
                       "  (12, 'Outro processo', 'x', 5) on conflict do nothing"));
    auto f = janela();
    QStringList oferecidos;
    ui.onModal([&](QDialog &w) {
        auto &dlg = static_cast<TF_PesquisaGlobal2 &>(w);
        for (dlg.Query->first(); !dlg.Query->eof(); dlg.Query->next())
            oferecidos << dlg.Query->fieldByName("Email").asString() + u':' +
                              dlg.Query->fieldByName("Tipo de Email").asString();
        EXPECT_TRUE(dlg.Query->locate("Email", "compras7@sete.example"));
        dlg.B_OK->performClick();
        return ui::mrOk;
    });
    f->qryDestinatario->first();
    f->btnEmailDestinatario->click();
    // process 1 works with the finance addresses: the lookup offers the others
    oferecidos.sort();
    EXPECT_EQ(oferecidos, (QStringList{"compras7@sete.example:Compras", "pessoal7@sete.example:Pessoal"}));
    EXPECT_EQ(destinatarios(*f).value(0),
              "1|107|Pecuarista Sete|fin7@sete.example;fin7b@sete.example;compras7@sete.example");

    ui.onModal([&](QDialog &) { return ui::mrCancel; });
    f->btnEmailDestinatario->click();
    EXPECT_EQ(destinatarios(*f).value(0),
              "1|107|Pecuarista Sete|fin7@sete.example;fin7b@sete.example;compras7@sete.example");

    int modelos = -1;
    ui.onModal([&](QDialog &w) {
        auto &dlg = static_cast<TF_PesquisaGlobal2 &>(w);
        modelos = dlg.Query->recordCount(); // only the templates of the window's process
        dlg.B_OK->performClick();
        return ui::mrOk;
    });
    f->meMensagens->setPlainText("Prezado,");
    f->btnLocalizarAssunto->click();
    EXPECT_EQ(modelos, 1);
    EXPECT_EQ(f->edtAssunto->text(), "Boleto de <NOME>");
    EXPECT_EQ(f->meMensagens->toPlainText(), "Prezado,\nSegue o boleto.\nAtenciosamente");
}

TEST(NotifyRoutines, AddressesSizesAndVariables)
{
    struct {
        const char *endereco;
        bool valido;
    } enderecos[] = {
        {"ab@cd.ef", true},        {"a@cd.ef", false},     {"abc@defg", false},   {"ab@@cd.ef", false},
        {"ab@c@d.ef", false},      {"ab.@cd.ef", false},   {"ab@.cd.ef", false},  {".ab@cd.ef", false},
        {"ab@cd.ef.", false},      {"@abcd.ef", false},    {"joão@cd.ef", false}, {"ab cd@ef.gh", true},
        {"ab+1@cd.ef", false},     {"ab;cd@ef.gh", false}, {"ab_cd@ef.gh", true}, {"ab%cd@ef.gh", false},
        {"ab@cd.ef\u00B2", false},
    };
    for (const auto &e : enderecos)
        EXPECT_EQ(EmailValido(QString::fromUtf8(e.endereco)), e.valido) << e.endereco;

    struct {
        qint64 bytes;
        const char *texto;
    } tamanhos[] = {
        {2048, "2 Kb"},       {1024, "1024 bytes"}, {1025, "1 Kb"},      {1536, "1,5 Kb"},
        {1048576, "1024 Kb"}, {1572864, "1,5 Mb"},  {3LL << 31, "6 Gb"}, {(1LL << 31) + 1, "2 Gb"},
        {-1, "-1 bytes"},     {0, "0 bytes"},
    };
    for (const auto &t : tamanhos)
        EXPECT_EQ(FormataTamanhoArquivo(t.bytes), t.texto) << t.bytes;
    EXPECT_EQ(TF_Notify::TamanhoArquivoBytes("/nao/existe"), -1);

    TEntidade e;
    e.adicionarTag("<EMPRESA_CNPJ>", "47.381.592/0001-00");
    e.adicionarTag(std::make_unique<TTag>("<nome>", "Ana"));
    EXPECT_EQ(TF_Notify::SubstituiVariavelMensagem(e, "<Empresa_Cnpj> / <NOME> / <NOME> / <outro>"),
              "47.381.592/0001-00 / Ana / Ana / <outro>");
}

} // namespace
