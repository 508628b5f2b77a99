#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// A learner's write in the study program while another program holds the database with a
// write of its own: the lock is freed as soon as the write's note shows, or held past the
// patience. The case table is every lock kind, freed and held.
struct HeldDatabaseWrite
{
    const DatabaseLockKind *lock;
    bool freedWithinPatience;

    std::string What() const
    {
        return std::string(lock->what) + (freedWithinPatience ? ", freed within the patience" : ", held past it");
    }

    static std::vector<HeldDatabaseWrite> Cases()
    {
        std::vector<HeldDatabaseWrite> cases;
        for (const DatabaseLockKind &lock : kDatabaseLockKinds)
            for (bool freed : {true, false})
                cases.push_back({&lock, freed});
        return cases;
    }
};

// The other program: takes the database when asked and, for a case freed within the
// patience, commits as soon as the write's note shows.
class OtherProgram
{
public:
    OtherProgram(const QString &databasePath, const HeldDatabaseWrite &c) : case_(c)
    {
        connection_.Open(databasePath);
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            if (noteShown_ || !Note())
                return;
            noteShown_ = true;
            if (case_.freedWithinPatience)
                Free();
        });
        watch_.start(10);
    }

    // The lock of the case, with a write under it so that a reader cannot slip through.
    void Take(const QString &write)
    {
        EXPECT_TRUE(ExecuteSql(Handle(), case_.lock->begin)) << case_.What();
        EXPECT_TRUE(ExecuteSql(Handle(), write)) << case_.What();
    }
    void Free() { EXPECT_TRUE(ExecuteSql(Handle(), QStringLiteral("COMMIT"))) << case_.What(); }
    bool NoteShown() const { return noteShown_; }

    static QWidget *Note()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("PatientWriteNote") && widget->isVisible())
                return widget;
        return nullptr;
    }

private:
    sqliteplus::StatementPtr Handle() { return sqliteplus::NewStatement(connection_); }

    HeldDatabaseWrite case_;
    sqliteplus::Connection connection_;
    QTimer watch_;
    bool noteShown_ = false;
};

// Answers every message box while it lives: Yes where it asks (after beforeYes, e.g. the
// other program taking the database while the learner reads the question), else OK, keeping
// the text of what the learner was told.
class MessageBoxAnswerer
{
public:
    explicit MessageBoxAnswerer(std::function<void()> beforeYes = {}) : beforeYes_(std::move(beforeYes))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                if (beforeYes_)
                    beforeYes_();
                yes->click();
                return;
            }
            told << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        poll_.start(10);
    }
    QStringList told;

private:
    std::function<void()> beforeYes_;
    QTimer poll_;
};

// One of a page's writes under one held lock: a row of the case table of a page's write tests.
template <typename Write>
struct WriteUnderLock
{
    const Write *write;
    HeldDatabaseWrite held;

    std::string What() const { return std::string(write->what) + " under " + held.What(); }
};

// Every write of a page's table under every held lock.
template <typename Write, std::size_t N>
std::vector<WriteUnderLock<Write>> EachWriteUnderEachLock(const Write (&writes)[N])
{
    std::vector<WriteUnderLock<Write>> cases;
    for (const Write &write : writes)
        for (const HeldDatabaseWrite &held : HeldDatabaseWrite::Cases())
            cases.push_back({&write, held});
    return cases;
}

// Runs the learner's write while the other program holds the database: taken at once, or, for
// a write that asks first, while the learner reads the question. Checks that the window went on
// painting and the note showed; gives what the learner was told.
inline QStringList RunWriteUnderHeldLock(OtherProgram &other, const QString &otherWrite, bool asks,
                                         const std::function<void()> &write, const std::string &what)
{
    if (!asks)
        other.Take(otherWrite);
    MessageBoxAnswerer answerer([&] { other.Take(otherWrite); });
    EventLoopStall meter;
    meter.Start();
    write();
    const qint64 longest = meter.Stop();
    ::testing::Test::RecordProperty(what, int(longest));

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_TRUE(other.NoteShown()) << what;
    return answerer.told;
}
