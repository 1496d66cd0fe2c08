#include "EnvioEmSegundoPlano.h"

#include "U_ZORVA.h"
#include "core/Errors.h"
#include "core/JobWait.h"
#include "db/Database.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <memory>

namespace envio_externo {

namespace {

// One attempt under way: what the sending thread needs, and what it hands back.
struct Tentativa {
    qint64 id = 0;
    QStringList parametros;
    platform::Id empresa = 1;
    Transporte transporte;
    Desfecho desfecho;
    std::function<void(const Envio &)> concluido;
    QPointer<QObject> dono;
    QThread *thread = nullptr;
    Envio resultado; // written by the sending thread before it hands the attempt back
};

// On the library's thread: the attempts under way, by ticket.
QHash<int, std::shared_ptr<Tentativa>> &emAndamento()
{
    static QHash<int, std::shared_ptr<Tentativa>> tentativas;
    return tentativas;
}

// Receives the attempts that ended, on the thread that started them.
QPointer<QObject> &objetoReceptor()
{
    static QPointer<QObject> objeto;
    return objeto;
}

QObject *receptor()
{
    QPointer<QObject> &objeto = objetoReceptor();
    if (!objeto)
        objeto = new QObject(QCoreApplication::instance());
    return objeto;
}

std::atomic<int> g_conexoes{0};

// The loop of AguardaEnvios, which each attempt handed over ends.
platform::JobWait &aguardando()
{
    static platform::JobWait espera;
    return espera;
}

// The attempt on the sending thread, on a connection of its own.
void executa(Tentativa &t)
{
    platform::db::Database db(QStringLiteral("Conexao_Envio_%1").arg(g_conexoes.fetch_add(1) + 1));
    try {
        db.setParams(t.parametros);
        const platform::Id empresa = t.empresa;
        db.afterConnect = [empresa](platform::db::Database &d) { preparaSessao(d, empresa); };
        db.open();
        t.resultado = Envia(db, t.id, t.transporte, t.desfecho);
    } catch (const std::exception &e) {
        // No connection, or the connection lost while the answer was recorded: the row stays as
        // the database has it (pending), and the clerk is told why.
        t.resultado.id = t.id;
        t.resultado.situacao = Situacao::Pendente;
        t.resultado.mensagem = dynamic_cast<const platform::Exception *>(&e)
                                   ? static_cast<const platform::Exception &>(e).message()
                                   : QString::fromUtf8(e.what());
        try {
            if (db.connected() && !db.connectionLost())
                if (std::optional<Envio> lido = Le(db, t.id)) {
                    const QString motivo = t.resultado.mensagem;
                    t.resultado = *lido;
                    if (t.resultado.situacao == Situacao::Pendente)
                        t.resultado.mensagem = motivo;
                }
        } catch (...) {
        }
    }
    t.resultado.emAndamento = false;
    db.close();
}

void entrega(int ticket)
{
    const std::shared_ptr<Tentativa> t = emAndamento().take(ticket);
    if (!t)
        return;
    t->thread->wait();
    delete t->thread;
    t->thread = nullptr;
    // A window's handler shows its own failures (platform::ui::guarded); none may leave
    // through the event loop.
    try {
        if (t->dono && t->concluido)
            t->concluido(t->resultado);
    } catch (...) {
    }
    aguardando().wake();
}

} // namespace

void EnviaEmSegundoPlano(QObject *dono, qint64 id, Transporte transporte, Desfecho desfecho,
                         std::function<void(const Envio &)> concluido)
{
    static int proximo = 0;
    const int ticket = ++proximo;
    std::shared_ptr<Tentativa> t(new Tentativa);
    t->id = id;
    const platform::db::Database &principal = BaseDados();
    for (const char *nome : {"SERVER NAME", "USER NAME", "PASSWORD"})
        t->parametros << QString::fromLatin1(nome) + u'=' + principal.paramValue(QString::fromLatin1(nome));
    t->parametros << QStringLiteral("APPLICATION NAME=zorva-envio-externo");
    const QVariant empresa = EmpresaAtual();
    t->empresa = empresa.isNull() ? 1 : empresa.toLongLong();
    t->transporte = std::move(transporte);
    t->desfecho = std::move(desfecho);
    t->concluido = std::move(concluido);
    t->dono = dono;
    QObject *aviso = receptor();
    t->thread = QThread::create([t, aviso, ticket] {
        executa(*t);
        QMetaObject::invokeMethod(
            aviso, [ticket] { entrega(ticket); }, Qt::QueuedConnection);
    });
    emAndamento().insert(ticket, t);
    t->thread->start();
}

bool EmAndamento(qint64 id)
{
    for (const auto &t : std::as_const(emAndamento()))
        if (t->id == id)
            return true;
    return false;
}

int EnviosEmAndamento()
{
    return int(emAndamento().size());
}

bool AguardaEnvios(int ms)
{
    return aguardando().waitWhile([] { return !emAndamento().isEmpty(); }, ms);
}

void EncerraEnvios()
{
    // An attempt waits at most for its connection and its call's time-out.
    AguardaEnvios(10 * 60 * 1000);
    delete objetoReceptor().data();
}

} // namespace envio_externo
