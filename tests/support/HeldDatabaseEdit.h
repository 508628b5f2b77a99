#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "platform/ControlIds.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"
#include "tools/CTransEditDlg.h"
#include "tools/PatientWriteRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The question editor opened from a window while another program holds the database, at
// its open or at its save, and freed while the note waits or given up on the note (中止,
// which ends the wait as the patience running out does). Freed: the question text typed
// is stored once and the window shows it. Given up: the learner is told the database is in
// use, the editor stays open with what was typed, and nothing is stored. The text typed
// becomes both the question text and the first answer, which every window shows one of. Either way the
// window's thread is never held near a busy time-out.
class HeldDatabaseEdit
{
public:
    enum class Then { Freed, GivenUp };
    struct Case
    {
        const DatabaseLockKind &lock;
        bool heldAtOpen;
        Then then;
    };

    HeldDatabaseEdit(const QString &databasePath, int qid) : qid_(qid)
    {
        own_.Open(databasePath);
        other_.Open(databasePath);
        Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS question_writes(qid INTEGER)"));
        Exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS count_question_writes AFTER UPDATE ON question "
                            "BEGIN INSERT INTO question_writes VALUES (new.qid); END"));
    }

    static std::vector<Case> Cases()
    {
        std::vector<Case> cases;
        for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
            cases.push_back({lock, false, Then::Freed});
            cases.push_back({lock, false, Then::GivenUp});
            cases.push_back({lock, true, Then::Freed});
        }
        return cases;
    }

    // edit opens the editor from the window and returns once it has closed; shows tells
    // whether the window shows a question text afterwards.
    void RunCases(const std::function<void()> &edit, const std::function<bool(const QString &)> &shows)
    {
        int n = 0;
        for (const Case &c : Cases())
            Run(c, ++n, edit, shows);
    }

private:
    enum class Step { Typing, Saving, Told, Kept, Done };

    static std::string What(const Case &c)
    {
        return std::string(c.then == Then::Freed ? "freed" : "given up") + " under " + c.lock.what
               + (c.heldAtOpen ? " held from the open" : " taken at the save");
    }

    void Run(const Case &c, int n, const std::function<void()> &edit, const std::function<bool(const QString &)> &shows)
    {
        const std::string what = What(c);
        const QString stored = QStringLiteral("stored %1").arg(n);
        const QString typed = QStringLiteral("typed %1").arg(n);
        Exec(QStringLiteral("UPDATE question SET question='%1', answer='%1' WHERE qid=%2").arg(stored).arg(qid_));
        Exec(QStringLiteral("DELETE FROM question_writes"));
        if (c.heldAtOpen)
            Hold(c.lock);
        step_ = Step::Typing;
        QString told;
        QString kept;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] { Act(c, typed, told, kept); });
        poll.start(10);
        EventLoopStall stall;
        stall.Start();
        edit();
        const qint64 longest = stall.Stop();
        poll.stop();
        if (held_)
            Free();

        EXPECT_EQ(step_, Step::Done) << what;
        EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
        const bool saved = c.then == Then::Freed;
        EXPECT_EQ(StoredText(), saved ? typed : stored) << what;
        EXPECT_EQ(Writes(), saved ? 1 : 0) << what;
        // A list that met the lock while it painted shows its cells again at its next retry.
        if (saved) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return shows(typed); }, 5000)) << what;
        } else {
            EXPECT_FALSE(shows(typed)) << what;
        }
        EXPECT_EQ(told, saved ? QString() : QStringLiteral("保存できませんでした。\n") + PatientWriteRunner::InUseText())
            << what;
        if (!saved) {
            EXPECT_EQ(kept, typed) << what;
        }
    }

    // One look at the modal window on top, in the order the learner meets them.
    void Act(const Case &c, const QString &typed, QString &told, QString &kept)
    {
        QWidget *top = QApplication::activeModalWidget();
        if (!top)
            return;
        auto *editor = qobject_cast<CTransEditDlg *>(top);
        const bool note = top->objectName() == QStringLiteral("PatientWriteNote");
        if (note && held_ && (c.then == Then::Freed || step_ == Step::Typing)) {
            Free();
        } else if (note && step_ == Step::Saving) {
            step_ = Step::Told;
            ClickLater(top->findChild<QAbstractButton *>());
        } else if (editor && step_ == Step::Typing) {
            QuestionField(editor)->setPlainText(typed);
            ControlIds::FindAs<QLineEdit>(editor, CTransEditDlg::IDC_ANSWER1)->setText(typed);
            if (!c.heldAtOpen)
                Hold(c.lock);
            step_ = c.then == Then::Freed ? Step::Done : Step::Saving;
            ClickLater(Button(editor, CTransEditDlg::IDOK_BUTTON));
        } else if (auto *box = qobject_cast<QMessageBox *>(top)) {
            told = box->text();
            if (step_ == Step::Told)
                step_ = Step::Kept;
            ClickLater(box->button(QMessageBox::Ok));
        } else if (editor && step_ == Step::Kept) {
            kept = QuestionField(editor)->toPlainText();
            step_ = Step::Done;
            Free();
            ClickLater(Button(editor, CTransEditDlg::IDCANCEL_BUTTON));
        }
    }

    static QPlainTextEdit *QuestionField(QWidget *editor)
    {
        return ControlIds::FindAs<QPlainTextEdit>(editor, CTransEditDlg::IDC_QUESTION);
    }
    static QAbstractButton *Button(QWidget *editor, int id) { return ControlIds::FindAs<QAbstractButton>(editor, id); }
    // Clicked once this look has ended: a click that runs a modal loop must not hold the
    // timer that looks, which would not look again until the loop ends.
    static void ClickLater(QAbstractButton *button) { QTimer::singleShot(0, button, &QAbstractButton::click); }

    // Another program's hold: the lock, and with a write lock a write under way.
    void Hold(const DatabaseLockKind &lock)
    {
        held_ = ExecuteSql(sqliteplus::NewStatement(other_), lock.begin)
                && ExecuteSql(sqliteplus::NewStatement(other_),
                              QStringLiteral("UPDATE question SET utime=utime WHERE qid<>%1").arg(qid_));
        EXPECT_TRUE(held_) << lock.what;
    }
    void Free()
    {
        EXPECT_TRUE(ExecuteSql(sqliteplus::NewStatement(other_), QStringLiteral("ROLLBACK")));
        held_ = false;
    }

    void Exec(const QString &sql) { EXPECT_TRUE(ExecuteSql(sqliteplus::NewStatement(own_), sql)) << sql.toStdString(); }
    QString StoredText()
    {
        QString text;
        GetSqlStringOf(sqliteplus::NewStatement(own_), text, QStringLiteral("SELECT question FROM question WHERE qid=?"), {qid_});
        return text;
    }
    int Writes() { return GetSqlIntNoThrowOf(sqliteplus::NewStatement(own_), QStringLiteral("SELECT count(*) FROM question_writes")); }

    int qid_;
    sqliteplus::Connection own_;
    sqliteplus::Connection other_;
    bool held_ = false;
    Step step_ = Step::Typing;
};
