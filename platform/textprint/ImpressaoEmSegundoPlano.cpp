/*
 * Spools each print job on a thread of its own and brings the outcome back to the application's
 * thread. The two public senders fill a Job and pass it to spool, which opens the progress window,
 * lists the job and starts its thread. When sending ends, the thread queues finished on the
 * receiver, where the job is unlisted, its thread joined and a failure shown. The job list has no
 * lock, so it is touched only from the application's thread, and the senders must be called there.
 */
#include "textprint/ImpressaoEmSegundoPlano.h"

#include "core/Errors.h"
#include "core/JobWait.h"
#include "textprint/TextPrinter.h"
#include "ui/Andamento.h"
#include "ui/UiSeam.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <memory>

namespace platform::textprint {

namespace {

struct Job {
    QString printerName, title;
    QByteArray data;
    // Atomic because the window sets it while the spooling thread reads it; shared separately so
    // that the cancel callback need not hold the Job.
    std::shared_ptr<std::atomic<bool>> cancel{new std::atomic<bool>(false)};
    QPointer<ui::Andamento> progress;
    QThread *thread = nullptr;
    QString error; // written by the spooling thread before it hands the job back
    bool raw = true;
    int copies = 1;
};

QList<std::shared_ptr<Job>> &jobs()
{
    static QList<std::shared_ptr<Job>> all;
    return all;
}

JobWait &waiting()
{
    static JobWait wait;
    return wait;
}

QObject *receiver()
{
    // The application owns the object; once it is destroyed with its parent, the pointer reads
    // null and the next call creates another.
    static QPointer<QObject> object;
    if (!object)
        object = new QObject(QCoreApplication::instance());
    return object;
}

void finished(const std::shared_ptr<Job> &job)
{
    jobs().removeAll(job);
    // Queuing this call was the thread's last step, so the wait is short; a QThread must not be
    // deleted while it runs.
    job->thread->wait();
    delete job->thread;
    job->thread = nullptr;
    if (job->progress)
        job->progress->termina();
    // Cancelling also makes the send throw, so that error is dropped instead of being shown as a
    // failure.
    if (!job->error.isEmpty() && !*job->cancel)
        ui::messageDlg(job->error, ui::MsgType::Error, ui::mbOK);
    waiting().wake();
}

} // namespace

namespace {

void spool(QWidget *window, const std::shared_ptr<Job> &job)
{
    job->progress = new ui::Andamento(window, QStringLiteral("Enviando a impressão para a impressora..."));
    job->progress->aoCancelar = [cancel = job->cancel] { *cancel = true; };
    job->progress->show();
    QObject *back = receiver();
    job->thread = QThread::create([job, back] {
        try {
            if (job->raw)
                sendRaw(job->printerName, job->data, job->title, job->cancel.get());
            else
                sendDocument(job->printerName, job->data, job->title, job->copies, job->cancel.get());
        } catch (const platform::Exception &e) {
            // An exception leaving the thread's function would end the program, so only its text
            // is kept.
            job->error = e.message();
        } catch (const std::exception &e) {
            job->error = QString::fromUtf8(e.what());
        }
        // The captured pointer keeps the job alive until finished has run, even after it leaves
        // the list.
        QMetaObject::invokeMethod(
            back, [job] { finished(job); }, Qt::QueuedConnection);
    });
    jobs().append(job);
    job->thread->start();
}

} // namespace

void sendRawInBackground(QWidget *window, const QString &printerName, const QByteArray &data, const QString &jobTitle)
{
    std::shared_ptr<Job> job(new Job);
    job->printerName = printerName;
    job->title = jobTitle;
    job->data = data;
    spool(window, job);
}

void sendDocumentInBackground(QWidget *window, const QString &printerName, const QByteArray &pdf,
                              const QString &jobTitle, int copies)
{
    std::shared_ptr<Job> job(new Job);
    job->printerName = printerName;
    job->title = jobTitle;
    job->data = pdf;
    job->raw = false;
    job->copies = copies;
    spool(window, job);
}

int rawJobsInProgress()
{
    return int(jobs().size());
}

bool waitForRawJobs(int ms)
{
    return waiting().waitWhile([] { return !jobs().isEmpty(); }, ms);
}

} // namespace platform::textprint
