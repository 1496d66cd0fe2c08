#pragma once
// A printer queue of the tests' own: a print scheduler in a temporary folder, listening on its
// own socket, with a raw queue ("matricial", a dot-matrix printer without a driver) and a queue
// with a driver that takes PDF pages ("paginas"), whose device writes each job to one file. A test
// program starts one for a whole suite (the print library keeps the first server it talked to)
// and skips its tests when the scheduler cannot run here.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

class PrintQueue {
public:
    // The name of the queue the tests choose.
    static QString name() { return QStringLiteral("matricial"); }
    // The queue with a driver, which the print manager's painted pages reach.
    static QString pagesName() { return QStringLiteral("paginas"); }

    // Starts the scheduler and sets the queue up; on failure `skipReason` says why.
    PrintQueue();
    ~PrintQueue();
    PrintQueue(const PrintQueue &) = delete;
    PrintQueue &operator=(const PrintQueue &) = delete;

    QString skipReason;

    // Forgets the last job.
    void clear();
    // What the queue's device received, once the job is done (empty when none came).
    QByteArray printed();
    // The jobs the scheduler took on every queue so far, done or not (a job is the scheduler's as
    // soon as the print command has returned).
    int jobsTaken();

    // The bytes of a printer job as lines of readable text: a printable byte as it stands, a
    // position as "[n]" (in sixtieths of an inch), other control codes by name.
    static QStringList readable(const QByteArray &job);

private:
    void write(const QString &name, const QByteArray &text);
    QString output() const;
    QTemporaryDir m_dir;
    QString m_root, m_socket;
    QByteArray m_previousServer;
    QProcess m_process;
};

} // namespace testing_support
