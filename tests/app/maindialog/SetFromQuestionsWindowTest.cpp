#include "app/maindialog/SetFromQuestions.h"
#include "db/LockPatience.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "tests/support/ExportDatabase.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tools/PatientWriteRunner.h"

#include <gtest/gtest.h>

namespace {

// Making a set of the chosen questions: where it goes is read and the set is written each
// on a connection of its own, the window painting meanwhile; the set is made whole or not
// at all, and a database another program kept past the patience is told as such.
class SetFromQuestionsWindowTest : public ::testing::Test
{
protected:
    static constexpr int kShortPatienceMsec = 1500;
    static inline const std::vector<int> kChosen = {1000001, 1000000};

    void SetUp() override { ASSERT_TRUE(db.IsReady()); }

    QString Path() const { return db.dir.filePath(QStringLiteral("export.zeldb7")); }
    int MadeSet(const QString &name) { return zdb3::GetChildIdByName(db.handle, ExportDatabase::kFolderId, name); }
    std::vector<int> QuestionsOf(int sid)
    {
        std::vector<int> qids;
        zdb3::GetSectionQuestionIds(db.handle, qids, sid);
        return qids;
    }

    // Makes the set "新しい集"; confirmed runs while the learner reads the question.
    bool Make(PatientWriteRunner &runner, QStringList &told, const std::function<void()> &confirmed = {})
    {
        return maker.Make(
            runner, ExportDatabase::kSetId, QStringLiteral("新しい集"), kChosen,
            [&](const QString &confirmation) {
                asked << confirmation;
                if (confirmed)
                    confirmed();
                return true;
            },
            [&](const QString &text) { told << text; });
    }

    ExportDatabase db;
    SetFromQuestions maker;
    QStringList asked;
};

TEST_F(SetFromQuestionsWindowTest, MakesTheSetWholeOrLeavesNothingAndSaysWhy)
{
    PatientWriteRunner runner(Path(), kShortPatienceMsec, nullptr);
    QStringList told;
    ASSERT_TRUE(Make(runner, told));
    EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
    EXPECT_EQ(asked, QStringList{QStringLiteral("問題集\n\n英語/新しい集\n\nを作成します。\nよろしいですか？\n\n問題数：2 個")});
    EXPECT_EQ(maker.Sid(), MadeSet(QStringLiteral("新しい集")));
    EXPECT_EQ(QuestionsOf(maker.Sid()), kChosen);

    // A question that cannot be added: the set itself goes too.
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON section WHEN new.qid = 1000000 "
                                                     "BEGIN SELECT RAISE(ABORT, 'no'); END")));
    const QString before = db.Dump();
    told.clear();
    EXPECT_FALSE(Make(runner, told));
    EXPECT_EQ(told, QStringList{QStringLiteral("問題をバインダーに追加できませんでした")});
    EXPECT_EQ(maker.Sid(), -1);
    EXPECT_EQ(db.Dump(), before);

    // The learner says no to the question: nothing is written, nothing is told.
    told.clear();
    EXPECT_FALSE(maker.Make(runner, ExportDatabase::kSetId, QStringLiteral("やめる"), kChosen,
                            [](const QString &) { return false; }, [&](const QString &text) { told << text; }));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(db.Dump(), before);
}

// Another program holds the database from the start (the read waits for an exclusive lock)
// or takes it while the learner reads the question (the write waits); it frees it as soon
// as the note shows, or holds it past the patience.
struct HeldMaking
{
    HeldDatabaseWrite held;
    bool fromTheStart;

    std::string What() const { return held.What() + (fromTheStart ? ", held from the start" : ", taken at the question"); }
};

class SetFromQuestionsUnderLockWindowTest : public SetFromQuestionsWindowTest,
                                            public ::testing::WithParamInterface<HeldMaking>
{
};

TEST_P(SetFromQuestionsUnderLockWindowTest, WaitsOffTheWindowAndMakesTheSetOnceOrToldInUse)
{
    const HeldMaking c = GetParam();
    const std::string what = c.What();
    const QString before = db.Dump();
    const QString otherWrite = QStringLiteral("UPDATE element_info SET name=name WHERE eid=%1").arg(ExportDatabase::kSetId);
    OtherProgram other(Path(), c.held);
    if (c.fromTheStart)
        other.Take(otherWrite);
    PatientWriteRunner runner(Path(), c.held.freedWithinPatience ? kWritePatienceMsec : kShortPatienceMsec, nullptr);
    QStringList told;
    EventLoopStall meter;
    meter.Start();
    const bool made = Make(runner, told, [&] {
        if (!c.fromTheStart)
            other.Take(otherWrite);
    });
    const qint64 longest = meter.Stop();
    RecordProperty(what, int(longest));

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_TRUE(other.NoteShown()) << what;
    if (c.held.freedWithinPatience) {
        EXPECT_TRUE(made) << what;
        EXPECT_TRUE(told.isEmpty()) << what << " " << told.join('|').toStdString();
        EXPECT_EQ(QuestionsOf(MadeSet(QStringLiteral("新しい集"))), kChosen) << what;
        return;
    }
    EXPECT_FALSE(made) << what;
    EXPECT_EQ(told, QStringList{SetFromQuestions::kCreateFailedText + QStringLiteral("\n\n") + PatientWriteRunner::InUseText()})
        << what;
    // An exclusive lock from the start keeps even the question back: nothing to ask about.
    EXPECT_EQ(asked.size(), c.fromTheStart && c.held.lock->keepsReadersOut ? 0 : 1) << what;
    other.Free();
    EXPECT_EQ(db.Dump(), before) << what << ": nothing half made";
}

std::vector<HeldMaking> EachHeldMaking()
{
    std::vector<HeldMaking> cases;
    for (const HeldDatabaseWrite &held : HeldDatabaseWrite::Cases())
        for (bool fromTheStart : {true, false})
            cases.push_back({held, fromTheStart});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachLock, SetFromQuestionsUnderLockWindowTest, ::testing::ValuesIn(EachHeldMaking()));

} // namespace
