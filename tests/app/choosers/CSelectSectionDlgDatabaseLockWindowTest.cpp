/*
 * Checks that the set chooser dialog stays responsive while another program holds a write lock on
 * the database, for each lock kind in kDatabaseLockKinds. For lock kinds that keep readers out,
 * opening shows only the root with a wait note and a disabled OK, and the tree fills once the lock
 * is freed. Other lock kinds let the tree fill at once. A parameterised suite over
 * HeldDatabaseWrite cases then presses OK or Delete under the lock. These tests expect either the
 * read to finish, at once or once the lock frees within the patience, or an in-use message that
 * leaves the selection and the chosen element unchanged. Every case measures how long the event
 * loop stalled, against a quarter of the busy timeout.
 */
#include "app/choosers/CMyFolderTreeCtrl.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "platform/ControlIds.h"
#include "tests/support/FolderTreeDatabase.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tests/support/WaitUntil.h"
#include "tools/PatientWriteRunner.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kShortPatienceMsec = 1500;
// A no-op update, so the other program holds a write lock without changing any name or count the
// tests read.
const QString kOtherWrite = QStringLiteral("UPDATE element_info SET name=name WHERE eid=1");

// The set chooser while another program holds the database: it opens at once with what it
// can show, says what waits, fills once the lock frees; choosing and deleting read the
// element off the window's thread, and a read that did not happen is told as the database
// in use, never as an element that does not exist or one without a name.
class CSelectSectionDlgDatabaseLockWindowTest : public FolderTreeDatabase
{
protected:
    void SetUp() override
    {
        FolderTreeDatabase::SetUp();
        AddSampleTree();
        // Two questions under element 5 give the count of 2 shown once that element's details are
        // read.
        for (int qid = 1; qid <= 2; ++qid)
            ASSERT_TRUE(modelrows::AddQuestion(handle, modelrows::Question(qid, QStringLiteral("q%1").arg(qid), QStringLiteral("a")), 5));
    }

    // Each call replaces the previous dialog; the element may be given by path alone (id -1) or by
    // id alone (empty path).
    void Open(const QString &path, int id)
    {
        dialog = std::make_unique<CSelectSectionDlg>(handle);
        dialog->SetNotePath(dir.filePath(QStringLiteral("___note.html")));
        dialog->SetRule(CSelectSectionDlg::kSetsAndFolders);
        dialog->SetElement(path, id);
        dialog->show();
    }

    QString DatabasePath() const { return dir.filePath(QStringLiteral("tree.zeldb7")); }
    CMyFolderTreeCtrl *Tree() const { return ControlIds::FindAs<CMyFolderTreeCtrl>(dialog.get(), CSelectSectionDlg::kTreeId); }
    // Searches from the root item, so any element in the tree can be found.
    QTreeWidgetItem *Item(int eid) const { return Tree()->FindItemByData(eid, Tree()->topLevelItem(0)); }
    QString Count() const { return ControlIds::FindAs<QLineEdit>(dialog.get(), CSelectSectionDlg::kCountEditId)->text(); }
    QPushButton *Button(int id) const { return ControlIds::FindAs<QPushButton>(dialog.get(), id); }
    // What the dialog says while something waits; empty when it says nothing.
    QString WaitNote() const
    {
        auto *note = dialog->findChild<QLabel *>(QStringLiteral("DatabaseWaitNote"));
        // A hidden label counts as saying nothing, so an empty result means no wait note is on
        // screen.
        return note->isVisible() ? note->text() : QString();
    }
    // Counts element rows directly; 7 is the sample tree untouched.
    int Elements() { return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM element_info"); }

    std::unique_ptr<CSelectSectionDlg> dialog;
};

TEST_F(CSelectSectionDlgDatabaseLockWindowTest, OpensAtOnceWithTheRootSaysItWaitsAndFillsWhenTheLockFrees)
{
    // Each lock kind gets its own other program and a freshly opened dialog.
    for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
        OtherProgram other(DatabasePath(), {&lock, false});
        other.Take(kOtherWrite);
        QElapsedTimer opening;
        opening.start();
        // By path alone, as the smart-learning page's 追加 gives the current set.
        Open(QStringLiteral("A folder/m/inner"), -1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // Opening must finish in under a quarter of the busy timeout, so it cannot block on the
        // lock.
        EXPECT_LT(opening.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 4) << lock.what;

        // Under a reader-excluding lock, only the root (data 0) is shown, nothing is selected, and
        // OK stays disabled until the fill completes.
        if (lock.keepsReadersOut) {
            EXPECT_TRUE(dialog->WaitsForDatabase()) << lock.what;
            EXPECT_EQ(WaitNote(), CFolderTreeCtrl::kDatabaseWaitNote) << lock.what;
            ASSERT_EQ(Tree()->topLevelItemCount(), 1) << lock.what;
            EXPECT_EQ(CFolderTreeCtrl::ItemData(Tree()->topLevelItem(0)), 0) << lock.what;
            EXPECT_EQ(Tree()->GetSelectedData(), -1) << lock.what;
            EXPECT_FALSE(Button(CSelectSectionDlg::kOkId)->isEnabled()) << lock.what;
            // Held across several tries: the window goes on painting and keeps waiting.
            EventLoopStall stall;
            stall.Start();
            QElapsedTimer held;
            held.start();
            // The lock is held for more than four retry intervals, and the loop must keep stalling
            // less than a quarter of the busy timeout.
            ASSERT_TRUE(WaitUntil([&] { return held.elapsed() > 4 * kRetryIntervalMsec; }));
            EXPECT_LT(stall.Stop(), sqliteplus::Connection::kBusyTimeoutMsec / 4) << lock.what;
            EXPECT_TRUE(dialog->WaitsForDatabase()) << lock.what;
        } else {
            EXPECT_FALSE(dialog->WaitsForDatabase()) << lock.what << ": readers are let in";
            // Readers are let in, so the path "A folder/m/inner" is resolved at once to element 5.
            EXPECT_EQ(Tree()->GetSelectedData(), 5) << lock.what;
        }
        other.Free();
        // After the lock is freed, the fill completes and selects element 5, and its details show
        // the two questions.
        EXPECT_TRUE(WaitUntil([&] { return !dialog->WaitsForDatabase() && Tree()->GetSelectedData() == 5; })) << lock.what;
        EXPECT_EQ(Count(), QStringLiteral("2")) << lock.what;
        EXPECT_EQ(WaitNote(), QString()) << lock.what;
        EXPECT_NE(Item(7), nullptr) << lock.what;
        EXPECT_TRUE(Button(CSelectSectionDlg::kOkId)->isEnabled()) << lock.what;
    }
}

TEST_F(CSelectSectionDlgDatabaseLockWindowTest, TheCountAndDescriptionOfAnElementSelectedUnderTheLockWaitForIt)
{
    for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
        // Opened and filled before the lock is taken, so only the read of the newly selected
        // element meets it.
        Open(QString(), 1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        ASSERT_FALSE(dialog->WaitsForDatabase());
        OtherProgram other(DatabasePath(), {&lock, false});
        other.Take(kOtherWrite);
        EventLoopStall stall;
        stall.Start();
        Tree()->SelectByData(5);
        if (lock.keepsReadersOut) {
            // The count stays empty with the details note shown until the lock is freed.
            EXPECT_TRUE(Count().isEmpty()) << lock.what;
            EXPECT_EQ(WaitNote(), CSelectSectionDlg::kDetailsWaitNote) << lock.what;
            other.Free();
        }
        EXPECT_TRUE(WaitUntil([&] { return Count() == QStringLiteral("2") && !dialog->WaitsForDatabase(); })) << lock.what;
        EXPECT_LT(stall.Stop(), sqliteplus::Connection::kBusyTimeoutMsec / 4) << lock.what;
        EXPECT_EQ(WaitNote(), QString()) << lock.what;
    }
}

// Keeps the other program as a member so FreeIfHeld can reach it after the act.
class CSelectSectionDlgHeldReadWindowTest : public CSelectSectionDlgDatabaseLockWindowTest,
                                            public ::testing::WithParamInterface<HeldDatabaseWrite>
{
protected:
    // Opens on folder 2 with element given (path, id) and the lock of the case taken; after
    // the learner's act, whether its read went through (at once, or once the lock freed while
    // the note showed) and how long the window was held.
    bool ActUnderLock(const std::function<void()> &act, qint64 &longest)
    {
        const HeldDatabaseWrite c = GetParam();
        // Only cases whose lock outlasts the dialog's patience shorten it.
        if (!c.freedWithinPatience)
            dialog->SetPatience(kShortPatienceMsec);
        other = std::make_unique<OtherProgram>(DatabasePath(), c);
        other->Take(kOtherWrite);
        EventLoopStall meter;
        meter.Start();
        act();
        longest = meter.Stop();
        RecordProperty(c.What(), int(longest));
        // The other program sees the wait note exactly when its lock kind keeps readers out.
        EXPECT_EQ(other->NoteShown(), c.lock->keepsReadersOut) << c.What();
        // A read went through when readers were let in or the lock was freed within the patience;
        // a reader-excluding lock held past the patience gives false.
        return !c.lock->keepsReadersOut || c.freedWithinPatience;
    }
    // The other program lets go, unless it did as the note showed.
    void FreeIfHeld()
    {
        // A case freed within patience has already let go once the note showed; every other case
        // is freed here.
        if (!other->NoteShown() || !GetParam().freedWithinPatience)
            other->Free();
    }

    std::unique_ptr<OtherProgram> other;
};

TEST_P(CSelectSectionDlgHeldReadWindowTest, ChoosingWaitsForTheLockOrSaysTheDatabaseIsInUse)
{
    const std::string what = GetParam().What();
    // Opened on b-set (id 1), so a failed read can be seen leaving the chosen id and path at 1 and
    // b-set.
    Open(QStringLiteral("b-set"), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    Tree()->SelectByData(5);
    MessageBoxAnswerer answerer;
    qint64 longest = 0;
    const bool read = ActUnderLock([&] { QTest::mouseClick(Button(CSelectSectionDlg::kOkId), Qt::LeftButton); }, longest);

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    if (read) {
        EXPECT_TRUE(answerer.told.isEmpty()) << what << " " << answerer.told.join('|').toStdString();
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << what;
        EXPECT_EQ(dialog->ChosenId(), 5) << what;
        EXPECT_EQ(dialog->ChosenPath(), QStringLiteral("A folder/m/inner")) << what;
    } else {
        // The read-failed message, a blank line, then the in-use text, shown in one box.
        EXPECT_EQ(answerer.told, QStringList{CSelectSectionDlg::kReadFailedMessage + QStringLiteral("\n\n")
                                             + PatientWriteRunner::InUseText()})
            << what;
        EXPECT_TRUE(dialog->isVisible()) << what;
        EXPECT_EQ(Tree()->GetSelectedData(), 5) << what << ": the learner's choice stays, to be taken again";
        EXPECT_EQ(dialog->ChosenId(), 1) << what;
        EXPECT_EQ(dialog->ChosenPath(), QStringLiteral("b-set")) << what;
    }
    FreeIfHeld();
}

TEST_P(CSelectSectionDlgHeldReadWindowTest, DeletionAsksWithTheNameOnceReadOrSaysTheDatabaseIsInUse)
{
    const std::string what = GetParam().What();
    // Opened on element 2, A folder, which is what the delete question must name.
    Open(QString(), 2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // The question is answered No: what it names is what is looked at here.
    QStringList asked;
    QStringList told;
    QTimer answer;
    // Every 10 ms, a modal box with a No button is answered No and its text stored as asked; any
    // other box is answered OK and stored as told.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (QAbstractButton *no = box->button(QMessageBox::No)) {
            asked << box->text();
            no->click();
        } else {
            told << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);
    qint64 longest = 0;
    const bool read = ActUnderLock([&] { QTest::mouseClick(Button(CSelectSectionDlg::kDeleteId), Qt::LeftButton); }, longest);

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    if (read) {
        // The question names A folder, so the name was read even under the lock.
        EXPECT_EQ(asked, QStringList{CSelectSectionDlg::kDeleteQuestion.arg(QStringLiteral("A folder"))}) << what;
        EXPECT_TRUE(told.isEmpty()) << what;
    } else {
        EXPECT_TRUE(asked.isEmpty()) << what << ": no question about a nameless element";
        EXPECT_EQ(told, QStringList{CSelectSectionDlg::kReadFailedMessage + QStringLiteral("\n\n")
                                    + PatientWriteRunner::InUseText()})
            << what;
        EXPECT_EQ(Tree()->GetSelectedData(), 2) << what;
    }
    FreeIfHeld();
    // The question was answered No or never asked, so all seven elements remain.
    EXPECT_EQ(Elements(), 7) << what;
}

INSTANTIATE_TEST_SUITE_P(EachLock, CSelectSectionDlgHeldReadWindowTest, ::testing::ValuesIn(HeldDatabaseWrite::Cases()));

} // namespace
