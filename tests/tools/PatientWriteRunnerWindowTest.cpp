#include "db/PatientWork.h"
#include "db/SqlRoutines.h"
#include "db/TransactionRunner.h"
#include "db/sqliteplus/Connection.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"
#include "tests/tools/ListingDatabase.h"
#include "tools/PatientWriteRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSemaphore>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const QString kWaitingLead = QStringLiteral("他のプログラムがデータベースを使用中です。待っています... (あと ");
const QString kLongWrite = QStringLiteral("データベースに書き込んでいます。しばらくお待ちください...");

QString NoteText(QDialog *note) { return note->findChild<QLabel *>()->text(); }

// Acts once on the runner's note as soon as it is up and says that the work waits for
// another program, for as long as it lives.
class OnNote
{
public:
    explicit OnNote(std::function<void(QDialog *)> action)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this, action] {
            auto *note = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!note || note->objectName() != QStringLiteral("PatientWriteNote") || !NoteText(note).startsWith(kWaitingLead))
                return;
            poll_.stop();
            seen_ = true;
            action(note);
        });
        poll_.start(10);
    }
    bool Seen() const { return seen_; }

private:
    QTimer poll_;
    bool seen_ = false;
};

const QString kEdit = QStringLiteral("UPDATE question SET answer='edited' WHERE qid=1000000");

class PatientWriteRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.IsReady()); }

    QString Path() const { return db.handle->GetConnection()->FilePath(); }
    QString StoredAnswer()
    {
        QString answer;
        GetSqlStringOf(db.handle, answer, QStringLiteral("SELECT answer FROM question WHERE qid=1000000"));
        return answer;
    }

    // Another program's hold on the database: the lock, and with a write lock a write
    // under way, as a writer that has not committed yet.
    bool Hold(const DatabaseLockKind &lock)
    {
        other.Open(Path());
        return ExecuteSql(sqliteplus::NewStatement(other), lock.begin)
               && ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("UPDATE question SET utime=7 WHERE qid=1000001"));
    }
    bool Free() { return ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("ROLLBACK")); }

    static PatientWriteRunner::WriteBody Edit()
    {
        return [](const sqliteplus::StatementPtr &handle, TransactionRunner &) { return ExecuteSql(handle, kEdit); };
    }
    static void GiveUp(QDialog *note) { note->findChild<QAbstractButton *>()->click(); }

    ListingDatabase db;
    sqliteplus::Connection other;
};

// While another program holds the database the write waits off the UI thread behind the
// note: freed, it is stored once; held through the patience or given up, nothing is stored
// and the outcome says the database is in use. The window painted throughout.
TEST_F(PatientWriteRunnerTest, AWriteWaitsForAHeldDatabaseBehindTheNoteAndTellsHowItEnded)
{
    enum class Then { Freed, HeldThrough, GivenUp };
    const struct Case
    {
        const char *what;
        Then then;
        int patienceMsec;
        PatientWriteRunner::Outcome outcome;
    } cases[] = {
        {"freed within the patience", Then::Freed, 60000, PatientWriteRunner::Outcome::Done},
        {"held through the patience", Then::HeldThrough, 3000, PatientWriteRunner::Outcome::InUse},
        {"given up on the note", Then::GivenUp, 60000, PatientWriteRunner::Outcome::InUse},
    };
    for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
        for (const Case &c : cases) {
            const std::string what = std::string(c.what) + " under " + lock.what;
            ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("UPDATE question SET answer='apple' WHERE qid=1000000"))) << what;
            ASSERT_TRUE(Hold(lock)) << what;
            QString noted;
            const OnNote onNote([&](QDialog *note) {
                noted = NoteText(note);
                if (c.then == Then::Freed)
                    EXPECT_TRUE(Free()) << what;
                else if (c.then == Then::GivenUp)
                    GiveUp(note);
            });
            EventLoopStall stall;
            stall.Start();
            const PatientWriteRunner::Result result = PatientWriteRunner(Path(), c.patienceMsec, nullptr).Write(Edit());
            EXPECT_LT(stall.Stop(), 750) << what;
            if (c.then != Then::Freed) {
                EXPECT_TRUE(Free()) << what;
            }
            EXPECT_EQ(result.outcome, c.outcome) << what;
            EXPECT_TRUE(noted.startsWith(kWaitingLead)) << what << " " << noted.toStdString();
            EXPECT_EQ(StoredAnswer(), c.outcome == PatientWriteRunner::Outcome::Done ? QStringLiteral("edited") : QStringLiteral("apple"))
                << what;
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << what;
        }
    }
}

// 中止 stops only what has not committed: pressed while the write waited, but heard only
// once the lock was freed and the transaction under way, the commit goes through, the edit
// is stored and the outcome says so.
TEST_F(PatientWriteRunnerTest, AGiveUpThatComesTooLateForTheCommitIsADoneWrite)
{
    ASSERT_TRUE(Hold(kDatabaseLockKinds[0]));
    QSemaphore inBody;
    QSemaphore givenUp;
    const OnNote onNote([&](QDialog *note) {
        EXPECT_TRUE(Free());
        // The note is not told meanwhile that the wait is over: the click still gives up.
        EXPECT_TRUE(inBody.tryAcquire(1, 10000));
        GiveUp(note);
        // The work hears of it at its next report; the commit comes after that.
        QTimer::singleShot(3 * kReportEveryMsec, [&] { givenUp.release(); });
    });
    const PatientWriteRunner::Result result =
        PatientWriteRunner(Path(), 60000, nullptr).Write([&](const sqliteplus::StatementPtr &handle, TransactionRunner &) {
            const bool written = ExecuteSql(handle, kEdit);
            inBody.release();
            givenUp.acquire();
            return written;
        });
    EXPECT_TRUE(onNote.Seen());
    EXPECT_EQ(result.outcome, PatientWriteRunner::Outcome::Done);
    EXPECT_EQ(StoredAnswer(), QStringLiteral("edited"));
}

// A write that is long without waiting for anyone (many rows to delete) has its note asking
// the learner to wait, naming no other program and counting nothing down; as it cannot be
// stopped halfway, neither 中止 nor Escape closes the note. After a wait for another
// program, the note says so until the lock is freed, then turns to the long write.
TEST_F(PatientWriteRunnerTest, ALongWriteNamesAnotherProgramOnlyWhileItWaitsForIt)
{
    struct Shown
    {
        QString text;
        bool mayGiveUp;
        bool operator==(const Shown &) const = default;
    };
    const Shown waiting{kWaitingLead, true};
    const Shown longWrite{kLongWrite, false};
    const struct Case
    {
        const char *what;
        bool held;
        std::vector<Shown> shown;
    } cases[] = {
        {"the database free", false, {longWrite}},
        {"another program holding it at first", true, {waiting, longWrite}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("UPDATE question SET answer='apple' WHERE qid=1000000")));
        if (c.held) {
            ASSERT_TRUE(Hold(kDatabaseLockKinds[0])) << c.what;
        }
        QSemaphore seen;
        bool held = c.held;
        std::vector<Shown> shown;
        bool stayedUp = true;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *note = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!note || note->objectName() != QStringLiteral("PatientWriteNote"))
                return;
            const QString text = NoteText(note);
            const Shown now{text.startsWith(kWaitingLead) ? kWaitingLead : text,
                            note->findChild<QAbstractButton *>()->isEnabled()};
            if (!shown.empty() && shown.back() == now)
                return;
            shown.push_back(now);
            if (now.text == kWaitingLead && held) {
                held = !Free();
            } else if (now == longWrite) {
                note->findChild<QAbstractButton *>()->click();
                note->reject();
                stayedUp = note->isVisible();
                seen.release();
            }
        });
        look.start(10);
        const PatientWriteRunner::Result result =
            PatientWriteRunner(Path(), 10000, nullptr).Write([&](const sqliteplus::StatementPtr &handle, TransactionRunner &) {
                // Long: until the note has been looked at, or long past any delay of the note.
                const bool written = ExecuteSql(handle, kEdit);
                seen.tryAcquire(1, 10000);
                return written;
            });
        look.stop();
        if (held) {
            EXPECT_TRUE(Free()) << c.what;
        }
        EXPECT_EQ(result.outcome, PatientWriteRunner::Outcome::Done) << c.what;
        EXPECT_EQ(StoredAnswer(), QStringLiteral("edited")) << c.what;
        EXPECT_TRUE(shown == c.shown) << c.what << ": " << shown.size() << " notes, the first "
                                      << (shown.empty() ? std::string() : shown.front().text.toStdString());
        EXPECT_TRUE(stayedUp) << c.what;
    }
}

TEST_F(PatientWriteRunnerTest, ABodyThatSaysNoWritesNothingAndFails)
{
    const PatientWriteRunner::Result result =
        PatientWriteRunner(Path(), 60000, nullptr).Write([](const sqliteplus::StatementPtr &handle, TransactionRunner &) {
            ExecuteSql(handle, kEdit);
            return false;
        });
    EXPECT_EQ(result.outcome, PatientWriteRunner::Outcome::Failed);
    EXPECT_EQ(result.failure, FailureKind::Other);
    EXPECT_EQ(StoredAnswer(), QStringLiteral("apple"));
}

// A read waits only for a lock that keeps readers out, and reads what was committed.
TEST_F(PatientWriteRunnerTest, AReadWaitsForAnExclusiveLockAndReadsOnceItFrees)
{
    for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
        ASSERT_TRUE(Hold(lock)) << lock.what;
        const OnNote onNote([&](QDialog *) { EXPECT_TRUE(Free()); });
        QString read;
        const PatientWriteRunner::Result result = PatientWriteRunner(Path(), 60000, nullptr).Read([&](const sqliteplus::StatementPtr &handle) {
            return GetSqlStringOf(handle, read, QStringLiteral("SELECT answer FROM question WHERE qid=1000000"));
        });
        EXPECT_EQ(result.outcome, PatientWriteRunner::Outcome::Done) << lock.what;
        EXPECT_EQ(read, QStringLiteral("apple")) << lock.what;
        EXPECT_EQ(onNote.Seen(), lock.keepsReadersOut) << lock.what;
        if (!lock.keepsReadersOut) {
            EXPECT_TRUE(Free());
        }
    }
}

} // namespace
