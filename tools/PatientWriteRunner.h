#pragma once

#include "db/PatientWork.h"
#include "db/SqlRoutines.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;
class TransactionRunner;
namespace sqliteplus { class Connection; }

// How a learner's write (or the read a window needs before it) is done in the study program:
// on a thread and a connection of its own, waiting in turns while another program holds the
// database, up to the patience in all. The window keeps painting meanwhile; once the work
// has lasted kNoteDelayMsec, a small modal note comes up. While the work waits for another
// program's lock, the note says so, counts the patience down and lets the learner give up
// (中止); while the work is merely long (many rows to write), it only asks the learner to
// wait, as such work cannot be stopped halfway. The caller hears one outcome and says what
// it means.
class PatientWriteRunner
{
public:
    enum class Outcome {
        // The transaction committed (a 中止 pressed after the commit changes nothing), or
        // the read was made.
        Done,
        // Another program held the database through the patience, or the learner gave up
        // before the commit: nothing was written.
        InUse,
        // Nothing was written for another reason: the body said no, the file could not be
        // written or opened (failure says which).
        Failed,
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        // After Failed: Writing when a file could not be written (the disk full or
        // read-only), else Other.
        FailureKind failure = FailureKind::Other;
    };

    // The body runs on the work's thread with a handle of the work's own connection; inside
    // Write it also gets the transaction, to note a failure a savepoint has since hidden.
    using WriteBody = std::function<bool(const sqliteplus::StatementPtr &handle, TransactionRunner &transaction)>;
    using ReadBody = std::function<bool(const sqliteplus::StatementPtr &handle)>;

    // The note is modal over owner (none: over every window of the program).
    PatientWriteRunner(QString databasePath, int patienceMsec, QWidget *owner);
    ~PatientWriteRunner();
    PatientWriteRunner(const PatientWriteRunner &) = delete;
    PatientWriteRunner &operator=(const PatientWriteRunner &) = delete;

    // body runs inside one transaction, tried again while another program's lock refuses it;
    // false gives it up and nothing is written.
    Result Write(const WriteBody &body);
    // body runs inside one read snapshot, taken once another program lets readers in.
    Result Read(const ReadBody &body);

    // A write that the window tells in one message when it was not done: failedText, and
    // after a blank line InUseText when another program kept the database. True when done.
    bool WriteOrTell(const std::function<bool(const sqliteplus::StatementPtr &handle)> &write,
                     const QString &failedText, const std::function<void(const QString &text)> &tell);

    // What a window says when the outcome was InUse, after its own first line.
    static QString InUseText();

private:
    enum class Kind { Write, Read };
    Result Run(Kind kind, const std::function<bool(PatientWork &, sqliteplus::Connection &)> &work);
    // Brings the note up once the work has lasted kNoteDelayMsec and is known to wait for
    // another program or to be under way, shows on it which, and lets it take the learner's
    // click; false once 中止 was pressed.
    bool Report(Kind kind, const PatientWork::Progress &progress);
    void OpenNote();
    void ShowOnNote(Kind kind, const PatientWork::Progress &progress);

    QString databasePath_;
    int patienceMsec_;
    QPointer<QWidget> owner_;
    QElapsedTimer running_;
    // Modal over the owner while it is up; closed as the work ends.
    std::unique_ptr<QDialog> note_;
    QLabel *noteText_ = nullptr;
    QPushButton *giveUp_ = nullptr;
    bool givenUp_ = false;
    // The work's body has begun: a work that is not waiting is then merely long. Set on the
    // work's thread.
    std::atomic<bool> entered_{false};
};
