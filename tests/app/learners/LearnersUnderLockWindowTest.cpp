#include "app/learners/CAddUserDlg.h"
#include "app/learners/CInputNewUserNameDlg.h"
#include "app/learners/CUserManageDlg.h"
#include "app/learners/CUserPropertyDlg.h"
#include "app/learners/LearnerChange.h"
#include "app/learners/LearnerManager.h"
#include "app/learners/LearnerProperties.h"
#include "db/StudyContext.h"
#include "db/zdb3/Learners.h"
#include "platform/ControlIds.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tests/support/LearnerFixture.h"
#include "tests/support/ScriptedChooser.h"
#include "tests/support/WhenModalShown.h"
#include "tools/PatientWriteRunner.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// The learners' window while another program holds the database: renaming, deleting and a
// learner's properties (read as they open, written at OK) wait on a connection of their own
// while the window goes on painting, behind a note. A lock freed within the patience lets
// each be done once; a lock held past it is told, and the rows, the list, user-name in the
// ini and the dialog stay as they were. No row is ever written for a uid that was not read.
class LearnersUnderLockWindowTest : public LearnerFixture, public ::testing::WithParamInterface<HeldDatabaseWrite>
{
protected:
    static constexpr int kShortPatienceMsec = 1500;

    LearnersUnderLockWindowTest()
    {
        first = AddLearner(QStringLiteral("山田"), QStringLiteral("user01.ini"), 0);
        second = AddLearner(QStringLiteral("Smith"), QStringLiteral("user02.ini"), 6);
        WriteOptionFile(QStringLiteral("user01.ini"), 10);
        WriteOptionFile(QStringLiteral("user02.ini"), 25);
        // A run of Smith's, which his deletion takes with him.
        EXPECT_TRUE(zdb3::InsertLogId(handle, 7, second, 2, 0));
        system[SystemSetting::UserName].Set(QStringLiteral("山田"));
        EXPECT_TRUE(system.Save());
    }

    const HeldDatabaseWrite &Case() const { return GetParam(); }
    bool Freed() const { return Case().freedWithinPatience; }
    // Freed within the patience the work waits as long as it ever does; held past it, a
    // short patience keeps the test short.
    int Patience() const { return Freed() ? kWritePatienceMsec : kShortPatienceMsec; }
    QString DatabasePath() const { return home.Root() + QStringLiteral("/database.zeldb7"); }
    // The other program's write under its lock, on a row no check reads.
    static QString OtherWrite() { return QStringLiteral("UPDATE user_property SET mid=mid WHERE uid=1"); }
    static QString InUse(const QString &failed) { return failed + QStringLiteral("\n\n") + PatientWriteRunner::InUseText(); }

    std::unique_ptr<CUserManageDlg> ShownManager()
    {
        auto dialog = std::make_unique<CUserManageDlg>(handle, system, options, first, chooser, nullptr, Patience());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    static QStringList Listed(CUserManageDlg &dialog)
    {
        auto *list = ControlIds::FindAs<QListWidget>(&dialog, CUserManageDlg::kListId);
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names.append(list->item(i)->text());
        return names;
    }
    static void Select(CUserManageDlg &dialog, int row)
    {
        ControlIds::FindAs<QListWidget>(&dialog, CUserManageDlg::kListId)->setCurrentRow(row);
    }
    static void Click(QWidget *dialog, int id) { ControlIds::FindAs<QPushButton>(dialog, id)->click(); }

    // user-name as the next start of the program reads it from the ini.
    QString StoredUserName()
    {
        CSystemSettings stored(&registry, home.Root() + QStringLiteral("/install"));
        stored.LoadQuiet();
        return stored[SystemSetting::UserName].Value();
    }
    QStringList Learners()
    {
        QStringList names;
        EXPECT_TRUE(zdb3::GetUserNames(handle, names));
        return names;
    }
    // Rows written for a uid no read gave.
    int RowsOfNoLearner() { return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM user_property WHERE uid<0"); }

    int first = -1;
    int second = -1;
    ScriptedChooser chooser;
};

TEST_P(LearnersUnderLockWindowTest, RenameIsDoneOnceOrToldWithListAndIniKept)
{
    const std::string what = Case().What();
    std::unique_ptr<CUserManageDlg> dialog = ShownManager();
    Select(*dialog, 0);
    WhenModalShown<CInputNewUserNameDlg>([](CInputNewUserNameDlg *rename) {
        ControlIds::FindAs<QLineEdit>(rename, CInputNewUserNameDlg::kNewNameId)->setText(QStringLiteral("花子"));
        rename->accept();
    });
    OtherProgram other(DatabasePath(), Case());
    const QStringList told = RunWriteUnderHeldLock(other, OtherWrite(), false,
                                                   [&] { Click(dialog.get(), CUserManageDlg::kRenameId); }, what);
    if (!Freed())
        other.Free();

    const QString kept = QStringLiteral("山田");
    const QString renamed = QStringLiteral("花子");
    EXPECT_EQ(told, Freed() ? QStringList() : QStringList{InUse(LearnerManager::kRenameFailedMessage)}) << what;
    EXPECT_EQ(Learners(), QStringList({Freed() ? renamed : kept, QStringLiteral("Smith")})) << what;
    EXPECT_EQ(Listed(*dialog), Learners()) << what;
    EXPECT_EQ(StoredUserName(), Freed() ? renamed : kept) << what;
    EXPECT_EQ(zdb3::GetUserIdByName(handle, Freed() ? renamed : kept), first) << what;
}

TEST_P(LearnersUnderLockWindowTest, AddIsDoneOnceWithItsFileOrToldWithNothingLeft)
{
    const std::string what = Case().What();
    std::unique_ptr<CUserManageDlg> dialog = ShownManager();
    WhenModalShown<CAddUserDlg>([](CAddUserDlg *add) {
        ControlIds::FindAs<QLineEdit>(add, CAddUserDlg::kNameId)->setText(QStringLiteral("花子"));
        add->accept();
    });
    OtherProgram other(DatabasePath(), Case());
    const QStringList told = RunWriteUnderHeldLock(other, OtherWrite(), false,
                                                   [&] { Click(dialog.get(), CUserManageDlg::kAddId); }, what);
    if (!Freed())
        other.Free();

    EXPECT_EQ(told, Freed() ? QStringList() : QStringList{InUse(LearnerManager::kAddFailedMessage)}) << what;
    const QStringList before({QStringLiteral("山田"), QStringLiteral("Smith")});
    EXPECT_EQ(Learners(), Freed() ? before + QStringList{QStringLiteral("花子")} : before) << what;
    EXPECT_EQ(Listed(*dialog), Learners()) << what;
    const int added = zdb3::GetUserIdByName(handle, QStringLiteral("花子"));
    EXPECT_EQ(Profile(added).option_filename, Freed() ? QStringLiteral("user03.ini") : QString()) << what;
    EXPECT_EQ(QFileInfo::exists(OptionFile(QStringLiteral("user03.ini"))), Freed()) << what;
}

TEST_P(LearnersUnderLockWindowTest, DeleteIsDoneOnceOrToldWithTheLearnerKept)
{
    const std::string what = Case().What();
    std::unique_ptr<CUserManageDlg> dialog = ShownManager();
    Select(*dialog, 1);
    OtherProgram other(DatabasePath(), Case());
    // Taken while the learner reads the question.
    const QStringList told = RunWriteUnderHeldLock(other, OtherWrite(), true,
                                                   [&] { Click(dialog.get(), CUserManageDlg::kDeleteId); }, what);
    if (!Freed())
        other.Free();

    EXPECT_EQ(told, Freed() ? QStringList() : QStringList{InUse(LearnerManager::kDeleteFailedMessage)}) << what;
    const QStringList before({QStringLiteral("山田"), QStringLiteral("Smith")});
    EXPECT_EQ(Learners(), Freed() ? QStringList{QStringLiteral("山田")} : before) << what;
    EXPECT_EQ(Listed(*dialog), Learners()) << what;
    EXPECT_EQ(zdb3::HasLogId(handle, 7), !Freed()) << what;
}

TEST_P(LearnersUnderLockWindowTest, PropertiesOpenWithTheLearnerReadOrTellAndStayShut)
{
    const std::string what = Case().What();
    std::unique_ptr<CUserManageDlg> dialog = ShownManager();
    Select(*dialog, 1);
    OtherProgram other(DatabasePath(), Case());
    other.Take(OtherWrite());
    MessageBoxAnswerer answerer;
    QString shownName;
    QString shownMode;
    // Looks for the property dialog only while this test runs: held past the patience, none comes.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *properties = qobject_cast<CUserPropertyDlg *>(QApplication::activeModalWidget());
        if (!properties)
            return;
        shownName = ControlIds::FindAs<QLineEdit>(properties, CUserPropertyDlg::kNameId)->text();
        shownMode = ControlIds::FindAs<QComboBox>(properties, CUserPropertyDlg::kModeComboId)->currentText();
        properties->reject();
    });
    look.start(10);
    EventLoopStall meter;
    meter.Start();
    Click(dialog.get(), CUserManageDlg::kPropertiesId);
    const qint64 longest = meter.Stop();
    RecordProperty(what, int(longest));
    // The other program freed the database by itself only where the note asked it to.
    if (!Freed() || !other.NoteShown())
        other.Free();

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    // A write lock lets readers in: the properties are read at once.
    const bool read = Freed() || !Case().lock->keepsReadersOut;
    EXPECT_EQ(other.NoteShown(), Case().lock->keepsReadersOut) << what;
    EXPECT_EQ(answerer.told, read ? QStringList() : QStringList{InUse(LearnerProperties::kReadFailedMessage)}) << what;
    EXPECT_EQ(shownName, read ? QStringLiteral("Smith") : QString()) << what;
    EXPECT_EQ(shownMode, read ? QStringLiteral("ディクテーション") : QString()) << what;
    EXPECT_EQ(RowsOfNoLearner(), 0) << what;
}

TEST_P(LearnersUnderLockWindowTest, PropertiesOkIsStoredOnceOrToldWithTheChoiceKept)
{
    const std::string what = Case().What();
    CUserPropertyDlg dialog(handle, system, options, QStringLiteral("Smith"), first, chooser, nullptr, Patience());
    ASSERT_TRUE(dialog.Loaded());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *modes = ControlIds::FindAs<QComboBox>(&dialog, CUserPropertyDlg::kModeComboId);
    auto *files = ControlIds::FindAs<QComboBox>(&dialog, CUserPropertyDlg::kOptionFileComboId);
    modes->setCurrentIndex(0);
    files->setCurrentIndex(0);
    OtherProgram other(DatabasePath(), Case());
    const QStringList told =
        RunWriteUnderHeldLock(other, OtherWrite(), false, [&] { Click(&dialog, CUserPropertyDlg::kOkId); }, what);
    if (!Freed())
        other.Free();

    EXPECT_EQ(told, Freed() ? QStringList() : QStringList{InUse(LearnerProperties::kStoreFailedMessage)}) << what;
    EXPECT_EQ(dialog.isVisible(), !Freed()) << what;
    EXPECT_EQ(Profile(second).mid, Freed() ? -1 : 6) << what;
    EXPECT_EQ(Profile(second).option_filename, Freed() ? QStringLiteral("user01.ini") : QStringLiteral("user02.ini"))
        << what;
    EXPECT_EQ(RowsOfNoLearner(), 0) << what;
    if (!Freed()) {
        EXPECT_EQ(modes->currentText(), CUserPropertyDlg::kNoSwitchItem) << what << ": the choice stays, to be tried again";
        EXPECT_EQ(files->currentText(), QStringLiteral("user01.ini")) << what;
    }
}

// Not one of the learner's writes, so the lock is taken before the window is asked for.
TEST_P(LearnersUnderLockWindowTest, ListIsReadAsTheWindowOpensOrToldAndNothingOpens)
{
    const std::string what = Case().What();
    OtherProgram other(DatabasePath(), Case());
    other.Take(OtherWrite());
    MessageBoxAnswerer answerer;
    EventLoopStall meter;
    meter.Start();
    CUserManageDlg dialog(handle, system, options, first, chooser, nullptr, Patience());
    const qint64 longest = meter.Stop();
    RecordProperty(what, int(longest));
    if (!Freed() || !other.NoteShown())
        other.Free();

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    const bool read = Freed() || !Case().lock->keepsReadersOut;
    EXPECT_EQ(dialog.Loaded(), read) << what;
    EXPECT_EQ(answerer.told, read ? QStringList() : QStringList{InUse(LearnerManager::kListFailedMessage)}) << what;
    EXPECT_EQ(Listed(dialog), read ? Learners() : QStringList()) << what;
    if (!read) {
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << what << ": nothing to show, nothing opens";
    }
}

// The change after the window's OK, to a learner the database lacks: held past the patience
// it changes nothing and adds no learner, so that a later change cannot add a second one.
TEST_P(LearnersUnderLockWindowTest, LearnerChangeIsDoneOnceOrToldWithTheLearnerKept)
{
    const std::string what = Case().What();
    StudyContext context;
    context.uid = first;
    system[SystemSetting::UserName].Set(QStringLiteral("花子"));
    OtherProgram other(DatabasePath(), Case());
    PatientLearnerStore store(handle, nullptr, Patience());
    LearnerChange::Outcome outcome;
    const QStringList told = RunWriteUnderHeldLock(
        other, OtherWrite(), false, [&] { outcome = LearnerChange(store, system, options, context).Apply(chooser); },
        what);
    if (!Freed())
        other.Free();

    EXPECT_EQ(told, Freed() ? QStringList() : QStringList{InUse(LearnerChange::kFailedMessage)}) << what;
    EXPECT_EQ(outcome.changed, Freed()) << what;
    const QStringList before({QStringLiteral("山田"), QStringLiteral("Smith")});
    EXPECT_EQ(Learners(), Freed() ? before + QStringList{QStringLiteral("花子")} : before) << what;
    EXPECT_EQ(context.uid, Freed() ? zdb3::GetUserIdByName(handle, QStringLiteral("花子")) : first) << what;
    EXPECT_EQ(RowsOfNoLearner(), 0) << what;
}

INSTANTIATE_TEST_SUITE_P(EachLock, LearnersUnderLockWindowTest, ::testing::ValuesIn(HeldDatabaseWrite::Cases()));

} // namespace
