/*
 * Exercises the trash box, the database cleanup, the smart-learning deletion and the wav export
 * against an ExportDatabase. SetUp seeds that database with three trash rows: one restorable, one
 * whose question is already back in its set, and one whose set is gone. The Restore and Delete
 * helpers run the trash box's calls in their own transaction and commit or roll back on the
 * result, as a caller would. CleanupTest and SmartDeletionTest build on the same seed. Several
 * tests force a write to fail with a trigger and compare database dumps taken before and after to
 * show that nothing changed.
 */
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/ExportDatabase.h"
#include "tools/DatabaseCleanup.h"
#include "tools/SmartLearningDeletion.h"
#include "tools/TrashBox.h"
#include "tools/WavExport.h"

#include "db/sqliteplus/Connection.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/UserProperty.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class QuestionToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        // 猫 deleted from 書き出し; りんご deleted from it and added again; 鳥 deleted from a set
        // that is gone since.
        ASSERT_TRUE(modelrows::AddQuestion(db.handle, modelrows::Question(1000005, QStringLiteral("%no 猫"), QStringLiteral("cat"))));
        // 1000006 is added to no set, so its only link is the trash row created below.
        ASSERT_TRUE(modelrows::AddQuestion(db.handle, modelrows::Question(1000006, QStringLiteral("鳥"), QStringLiteral("bird"))));
        // Trash times 60 seconds apart set the three rows' deletion times; the tests expect
        // 1000005 first and the sid 99 row last.
        ASSERT_TRUE(zdb3::Section(db.handle, 20).AddToTrash(1000005, 1700000000));
        // 1000000 is still in set 20, so restoring it runs into the copy that is already there.
        ASSERT_TRUE(zdb3::Section(db.handle, 20).AddToTrash(1000000, 1700000060));
        // No set has sid 99, so this row cannot be restored.
        ASSERT_TRUE(zdb3::Section(db.handle, 99).AddToTrash(1000006, 1700000120));
    }

    std::vector<int> Ints(const QString &sql)
    {
        std::vector<int> values;
        // Only the first column of each result row is collected.
        QueryIntColumn(db.handle, values, sql);
        return values;
    }

    // The trash box's restore, in a transaction of its own committed as the dialog's runner does.
    TrashBox::RestoreOutcome Restore(const TrashBox &trash, const std::vector<TrashBox::Row> &rows)
    {
        EXPECT_TRUE(BeginTransaction(db.handle));
        const TrashBox::RestoreOutcome outcome = trash.Restore(db.handle, rows);
        // A restore that refused some rows still commits the ones it restored; it rolls back only
        // when the transaction was lost.
        EXPECT_TRUE(outcome.transactionLost ? RollbackTransaction(db.handle) : CommitTransaction(db.handle));
        return outcome;
    }
    // The deletion from the trash box, kept only when it went through.
    bool Delete(const TrashBox &trash, const std::vector<TrashBox::Row> &rows)
    {
        EXPECT_TRUE(BeginTransaction(db.handle));
        const bool deleted = trash.Delete(db.handle, rows);
        EXPECT_TRUE(deleted ? CommitTransaction(db.handle) : RollbackTransaction(db.handle));
        return deleted;
    }

    ExportDatabase db;
};

TEST_F(QuestionToolsTest, TrashBoxListsRowsWithTheirSetsTextsAndTimes)
{
    std::vector<TrashBox::Row> rows;
    ASSERT_TRUE(TrashBox(db.handle).Load(rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].setPath, QStringLiteral("英語/書き出し"));
    EXPECT_EQ(rows[0].texts, QStringLiteral("【名詞】 猫"));
    EXPECT_EQ(rows[0].answers, QStringLiteral("cat"));
    EXPECT_EQ(rows[0].date, QDateTime::fromSecsSinceEpoch(1700000000).toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    EXPECT_EQ(rows[2].entry.sid, 99);
    // A single row is named by its text, while several rows are given by their count.
    EXPECT_EQ(TrashBox::DeleteConfirmation({rows[0]}), QStringLiteral("'【名詞】 猫' を（ゴミ箱から）削除しますか？"));
    EXPECT_EQ(TrashBox::DeleteConfirmation(rows), QStringLiteral("これらの 3 個の問題を（ゴミ箱から）削除しますか？"));
}

TEST_F(QuestionToolsTest, RestorePutsQuestionsBackAndRefusesASetThatIsGone)
{
    TrashBox trash(db.handle);
    std::vector<TrashBox::Row> rows;
    ASSERT_TRUE(trash.Load(rows));
    // Of the three rows only 猫 goes back: りんご is already in its set, and 鳥 has no set to return
    // to.
    const TrashBox::RestoreOutcome outcome = Restore(trash, rows);
    EXPECT_EQ(outcome.restored, 1);
    ASSERT_EQ(outcome.messages.size(), 2);
    EXPECT_EQ(outcome.messages[0], QStringLiteral("問題集 英語/書き出し に\n'りんご' は既に存在しています\n\n"
                                                  "・削除後に再度追加された可能性があります"));
    EXPECT_TRUE(outcome.messages[1].startsWith(QStringLiteral("'鳥' の元の問題集が見つからないため")));
    // 1000005 now appears in set 20 next to the questions that were never deleted.
    EXPECT_EQ(Ints(QStringLiteral("SELECT qid FROM section WHERE sid=20")),
              (std::vector<int>{1000000, 1000001, 1000002, 1000003, 1000005}));
    // The refused row stays, so nothing of it is lost and no row points to a missing set.
    EXPECT_EQ(Ints(QStringLiteral("SELECT qid FROM section_trash")), std::vector<int>{1000006});
    // The restore did not create any row for the missing set 99.
    EXPECT_TRUE(Ints(QStringLiteral("SELECT qid FROM section WHERE sid=99")).empty());
    EXPECT_EQ(TrashBox::RestoredMessage(outcome.restored), QStringLiteral("1 個の問題を元に戻しました"));
}

TEST_F(QuestionToolsTest, ARestoreThatCannotWriteChangesNothing)
{
    // The trigger aborts every delete from section_trash, so neither restore nor delete can remove
    // a trash row.
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON section_trash "
                                                     "BEGIN SELECT RAISE(ABORT, 'no'); END")));
    TrashBox trash(db.handle);
    std::vector<TrashBox::Row> rows;
    ASSERT_TRUE(trash.Load(rows));
    const QString before = db.Dump();
    const TrashBox::RestoreOutcome outcome = Restore(trash, {rows[0]});
    EXPECT_EQ(outcome.restored, 0);
    EXPECT_EQ(outcome.messages, QStringList{QStringLiteral("'【名詞】 猫' を元に戻せませんでした")});
    // Deleting from the trash box hits the same trigger, so it reports false and the helper rolls
    // back.
    EXPECT_FALSE(Delete(trash, rows));
    // The equal dumps show that the refused restore left nothing half done.
    EXPECT_EQ(db.Dump(), before);
}

TEST_F(QuestionToolsTest, DeletingFromTheTrashKeepsTheQuestionsForTheCleanUp)
{
    TrashBox trash(db.handle);
    std::vector<TrashBox::Row> rows;
    ASSERT_TRUE(trash.Load(rows));
    // rows[0] is 1000005 and rows[2] is 1000006, which leaves only 1000000 in the trash.
    EXPECT_TRUE(Delete(trash, {rows[0], rows[2]}));
    EXPECT_EQ(Ints(QStringLiteral("SELECT qid FROM section_trash")), std::vector<int>{1000000});
    // Both questions still exist; only their trash rows are gone.
    EXPECT_EQ(Ints(QStringLiteral("SELECT count(*) FROM question WHERE qid IN (1000005, 1000006)")), std::vector<int>{2});
}

class CleanupTest : public QuestionToolsTest
{
protected:
    void SetUp() override
    {
        QuestionToolsTest::SetUp();
        // 1000006 is in no set once its trash row goes; its records and a rate of a
        // question long gone go with it.
        ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral(
            "DELETE FROM section_trash WHERE qid = 1000006;"
            "INSERT INTO daily_question_log VALUES(1, 1000006, 1, 0, 0, 0, 1.0, '', '');"
            "INSERT INTO looped_questions VALUES(1, 1000006);"
            "INSERT INTO question_log VALUES(1000006, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0, '', '');"
            "INSERT INTO question_log VALUES(1000005, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0, '', '');"
            "INSERT INTO memory_rate VALUES(1000006, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);"
            "INSERT INTO memory_rate VALUES(5555, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);")));
    }

    // DatabaseCleanup is given the file path, not the fixture's handle.
    QString DatabasePath() const { return db.dir.filePath(QStringLiteral("export.zeldb7")); }
};

TEST_F(CleanupTest, RemovesWhatNoSetOrTrashHoldsAndReportsTheCounts)
{
    DatabaseCleanup cleanup(DatabasePath());
    const char16_t *announcements[] = {u"各回の学習履歴の整理中です...\r\n", u"学習済み問題の整理中です...\r\n",
                                       u"各問題の履歴の整理中です...\r\n", u"スマート学習リストの整理中です...\r\n",
                                       u"データベースファイルの整理中です...\r\n"};
    // Progress is (step + 1) × 100 / 6 rounded down: 100/6 gives 16 and 500/6 gives 83.
    const int progress[] = {16, 33, 50, 66, 83};
    for (int step = 0; step < 5; ++step) {
        const DatabaseCleanup::StepResult result = cleanup.RunStep(step);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.message, QString::fromUtf16(announcements[step]));
        EXPECT_EQ(result.progress, progress[step]);
    }
    // Step 5 reports no message.
    EXPECT_TRUE(cleanup.RunStep(5).message.isEmpty());
    // Step 6 produces the final report at 100 percent.
    const DatabaseCleanup::StepResult last = cleanup.RunStep(6);
    EXPECT_TRUE(last.ok);
    EXPECT_EQ(last.progress, 100);
    EXPECT_TRUE(last.message.startsWith(QStringLiteral("--- 完了 ---\r\n\r\n・削除した問題数：    \t\t1\r\n"
                                                       "・削除した問題履歴数：\t\t1\r\n"
                                                       "・削除したスマート学習問題数：\t2\r\n")));
    EXPECT_EQ(Ints(QStringLiteral("SELECT count(*) FROM question WHERE qid = 1000006")), std::vector<int>{0});
    // 1000005 stays because its trash row still holds it.
    EXPECT_EQ(Ints(QStringLiteral("SELECT count(*) FROM question WHERE qid = 1000005")), std::vector<int>{1});
    EXPECT_EQ(Ints(QStringLiteral("SELECT count(*) FROM daily_question_log")), std::vector<int>{0});
    // Only the history row of the question that was removed goes; 1000005's history stays.
    EXPECT_EQ(Ints(QStringLiteral("SELECT qid FROM question_log")), std::vector<int>{1000005});
    // Both memory_rate rows go: the one for 1000006 and the one for 5555, which matches no
    // question.
    EXPECT_EQ(Ints(QStringLiteral("SELECT count(*) FROM memory_rate")), std::vector<int>{0});

    // Nothing left to remove: three zeros.
    DatabaseCleanup again(DatabasePath());
    // A second cleanup over the already cleaned file must count zero for all three.
    for (int step = 0; step < 6; ++step)
        again.RunStep(step);
    EXPECT_TRUE(again.RunStep(6).message.contains(QStringLiteral("：    \t\t0\r\n・削除した問題履歴数：\t\t0\r\n・削除したスマート学習問題数：\t0\r\n")));
}

TEST_F(CleanupTest, ReportGivesSizesInThousandsAndADashForAnEmptyFile)
{
    // 20480 and 10240 bytes show as 20 KB and 10 KB, and (20480 − 10240) / 20480 gives the 50.00
    // percent decrease.
    EXPECT_EQ(DatabaseCleanup::Report(1, 2, 3, 20480, 10240),
              QStringLiteral("・削除した問題数：    \t\t1\r\n・削除した問題履歴数：\t\t2\r\n・削除したスマート学習問題数：\t3\r\n"
                             "・ファイルサイズ：    \t\t\t20 KB → 10 KB\r\n                      \t\t\t50.00 ％減少\r\n"));
    // With a size of zero the percentage is shown as a dash.
    EXPECT_TRUE(DatabaseCleanup::Report(0, 0, 0, 0, 0).endsWith(QStringLiteral("\t\t\t- ％減少\r\n")));
}

TEST_F(CleanupTest, AFailedStepRollsBackAndSaysWhichStep)
{
    // The trigger aborts every delete from question_log, so the step that deletes history rows
    // fails.
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON question_log "
                                                     "BEGIN SELECT RAISE(ABORT, 'no'); END")));
    DatabaseCleanup cleanup(DatabasePath());
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(cleanup.RunStep(step).ok);
    // Steps 0 to 2 succeed and step 3 is the one that fails.
    const DatabaseCleanup::StepResult failed = cleanup.RunStep(3);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.message, QStringLiteral("--- 中止 ---\r\n各問題の履歴の整理に失敗しました。この手順の変更は元に戻しました。\r\n"));
    // Both question_log rows are still there, so the failed step's deletes were rolled back with
    // it.
    EXPECT_EQ(Ints(QStringLiteral("SELECT count(*) FROM question_log")), std::vector<int>{2});
}

// Another program holds the database as a step begins: the step waits off the caller's
// thread and is done once the lock frees, or, held past the patience or given up on, does
// nothing and says the database is in use. The deletes run in a transaction, VACUUM outside.
TEST_F(CleanupTest, AStepWaitsForAHeldDatabaseAndIsDoneOnceOrSaysItIsInUse)
{
    // A patience shorter than kWritePatienceMsec, used only in the held-past case.
    constexpr int kShortPatienceMsec = 1200;
    const QString inUse = QStringLiteral("この手順では何も変更していません。\r\n他のプログラムがデータベースを使用中です。\r\n"
                                         "しばらくしてから、もう一度お試しください。\r\n");
    sqliteplus::Connection otherProgram;
    otherProgram.Open(DatabasePath());
    const auto other = [&](const QString &sql) {
        return ExecuteSql(sqliteplus::NewStatement(otherProgram), sql);
    };
    enum class Then { Freed, HeldPast, GivenUp };
    // Step 0 runs its deletes in a transaction, and kLastStep runs VACUUM outside one, so both
    // ways of waiting are covered.
    for (int step : {0, DatabaseCleanup::kLastStep}) {
        for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
            for (Then then : {Then::HeldPast, Then::GivenUp, Then::Freed}) {
                // The question in no set, again where a case before removed it.
                if (Ints(QStringLiteral("SELECT count(*) FROM question WHERE qid = 1000006")) == std::vector<int>{0})
                    ASSERT_TRUE(modelrows::AddQuestion(db.handle, modelrows::Question(1000006, QStringLiteral("鳥"), QStringLiteral("bird"))));
                const std::string what = std::to_string(step) + " under " + lock.what + " "
                    + (then == Then::Freed ? "freed" : then == Then::HeldPast ? "held past" : "given up");
                // The other connection begins the lock kind and writes, so it holds the file when
                // the step starts.
                ASSERT_TRUE(other(lock.begin) && other(QStringLiteral("UPDATE question SET utime=utime WHERE qid=1000000")))
                    << what;
                // held says whether the other connection still has its transaction; waited says
                // whether the step ever reported waiting.
                bool held = true;
                bool waited = false;
                DatabaseCleanup cleanup(DatabasePath(), then == Then::HeldPast ? kShortPatienceMsec : kWritePatienceMsec);
                // In the freed case the first waiting report commits the other transaction,
                // letting the step carry on. Returning false in the given-up case tells the step
                // to stop waiting.
                const DatabaseCleanup::StepResult result = cleanup.RunStep(step, [&](const PatientWork::Progress &progress) {
                    waited = waited || progress.waiting;
                    if (progress.waiting && held && then == Then::Freed)
                        held = !other(QStringLiteral("COMMIT"));
                    return !(progress.waiting && then == Then::GivenUp);
                });
                // Committing any lock still held leaves the next case starting from a free file.
                if (held)
                    EXPECT_TRUE(other(QStringLiteral("COMMIT"))) << what;
                EXPECT_TRUE(waited) << what;
                const std::vector<int> orphanQuestion = Ints(QStringLiteral("SELECT count(*) FROM question WHERE qid = 1000006"));
                if (then == Then::Freed) {
                    EXPECT_TRUE(result.ok) << what << " " << result.message.toStdString();
                    EXPECT_FALSE(result.inUse) << what;
                    // Only step 0 deletes questions, so the orphan count and DeletedQuestions are
                    // checked only there.
                    if (step == 0) {
                        EXPECT_EQ(orphanQuestion, std::vector<int>{0}) << what;
                        EXPECT_EQ(cleanup.DeletedQuestions(), 1) << what;
                    }
                } else {
                    EXPECT_FALSE(result.ok) << what;
                    EXPECT_TRUE(result.inUse) << what;
                    EXPECT_TRUE(result.message.startsWith(QStringLiteral("--- 中止 ---\r\n"))) << what;
                    EXPECT_TRUE(result.message.endsWith(inUse)) << what << " " << result.message.toStdString();
                    // A progress of -1 marks a step that was abandoned.
                    EXPECT_EQ(result.progress, -1) << what;
                    if (step == 0) {
                        EXPECT_EQ(orphanQuestion, std::vector<int>{1}) << what << ": nothing deleted";
                        EXPECT_EQ(cleanup.DeletedQuestions(), 0) << what;
                    }
                }
            }
        }
    }
}

class SmartDeletionTest : public QuestionToolsTest
{
protected:
    void SetUp() override
    {
        QuestionToolsTest::SetUp();
        // The learner's list (SmartLearning/1, eid 31): two questions of 書き出し, the one of
        // 説明なし and 鳥, which is in no other set.
        ASSERT_EQ(modelrows::AddFolder(db.handle, 30, QStringLiteral("SmartLearning")), 30);
        // Set 31 in folder 30 is the learner's smart-learning list, and the profile saved below
        // points sl_folder and sl_section at them.
        ASSERT_EQ(modelrows::AddSet(db.handle, 31, QStringLiteral("1"), 30, zdb3::kProgramSectionType), 31);
        ASSERT_EQ(modelrows::AddLearner(db.handle, QStringLiteral("learner"), 1), 1);
        zdb3::UserProperty profile(1);
        profile.sl_folder = 30;
        profile.sl_section = 31;
        profile.mid = 0;
        ASSERT_TRUE(profile.Save(db.handle));
        // 1000000 and 1000001 are also in set 20, 1000010 is in set 21, and 1000006 is in no set.
        ASSERT_TRUE(modelrows::AddToSet(db.handle, 31, {1000000, 1000001, 1000010, 1000006}));
    }

    // The deletion in a transaction of its own, kept only when it went through.
    bool Delete(const SmartLearningDeletion &deletion, int choice)
    {
        EXPECT_TRUE(BeginTransaction(db.handle));
        const bool deleted = deletion.Delete(db.handle, choice, 1800000000);
        EXPECT_TRUE(deleted ? CommitTransaction(db.handle) : RollbackTransaction(db.handle));
        return deleted;
    }
};

TEST_F(SmartDeletionTest, OffersTheSetsSharingQuestionsAndThoseOnlyInTheList)
{
    SmartLearningDeletion deletion(db.handle, 31);
    std::vector<SmartLearningDeletion::Choice> choices;
    ASSERT_TRUE(deletion.Load(choices));
    // Three choices: the two sets that share questions with the list, then the choice for
    // questions found only in the list.
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].text, QStringLiteral("英語/書き出し"));
    EXPECT_EQ(choices[1].text, QStringLiteral("英語/説明なし"));
    EXPECT_EQ(choices[2].sid, SmartLearningDeletion::kOnlyInListChoice);
    EXPECT_EQ(choices[2].text, QStringLiteral("＜スマート学習リストにのみ登録されている問題＞"));
    EXPECT_EQ(deletion.Confirmation(choices[0]),
              QStringLiteral("以下の問題を削除してもよろしいですか？\n\n問題集：英語/書き出し\n問題数：2"));
    // The only-in-list choice names no set; its count of 1 is 1000006.
    EXPECT_EQ(deletion.Confirmation(choices[2]), QStringLiteral("以下の問題を削除してもよろしいですか？\n\n問題数：1"));
    // A set path is the learner's own text: a "%1" in it stays as typed and takes no count.
    EXPECT_EQ(deletion.Confirmation({20, QStringLiteral("英語/%1 と %2")}),
              QStringLiteral("以下の問題を削除してもよろしいですか？\n\n問題集：英語/%1 と %2\n問題数：2"));

    // Choice 20 takes 1000000 and 1000001 off the list, and the only-in-list choice takes 1000006.
    ASSERT_TRUE(Delete(deletion, 20));
    ASSERT_TRUE(Delete(deletion, SmartLearningDeletion::kOnlyInListChoice));
    EXPECT_EQ(Ints(QStringLiteral("SELECT qid FROM section WHERE sid=31")), std::vector<int>{1000010});
    // Off the list into the trash box, and still in their own sets.
    EXPECT_EQ(Ints(QStringLiteral("SELECT qid FROM section_trash WHERE sid=31 ORDER BY qid")),
              (std::vector<int>{1000000, 1000001, 1000006}));
    // Set 20 keeps all four of its rows.
    EXPECT_EQ(Ints(QStringLiteral("SELECT count(*) FROM section WHERE sid=20")), std::vector<int>{4});

    // Now every question left in the list is in another set: no special choice.
    ASSERT_TRUE(deletion.Load(choices));
    ASSERT_EQ(choices.size(), 1u);
    // Only 1000010 is left in the list, and it is shared with set 21.
    EXPECT_EQ(choices[0].sid, 21);
}

TEST_F(SmartDeletionTest, AFailedDeleteChangesNothing)
{
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON section_trash "
                                                     "WHEN new.qid = 1000001 BEGIN SELECT RAISE(ABORT, 'no'); END")));
    SmartLearningDeletion deletion(db.handle, 31);
    std::vector<SmartLearningDeletion::Choice> choices;
    ASSERT_TRUE(deletion.Load(choices));
    const QString before = db.Dump();
    EXPECT_FALSE(Delete(deletion, 20));
    EXPECT_EQ(db.Dump(), before);
}

TEST(WavExportNames, AvoidsTakenNamesAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    auto touch = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    // < and > become the full-width ＜ and ＞ in the file name.
    EXPECT_EQ(WavExport::ChooseWavPath(folder, QStringLiteral("a<b>c")), folder + QStringLiteral("/a＜b＞c.wav"));
    ASSERT_TRUE(touch(folder + QStringLiteral("/a＜b＞c.wav")));
    // When the plain name is taken, _00 is tried next.
    EXPECT_EQ(WavExport::ChooseWavPath(folder, QStringLiteral("a<b>c")), folder + QStringLiteral("/a＜b＞c_00.wav"));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(touch(folder + QStringLiteral("/a＜b＞c_%1.wav").arg(i, 2, 10, QLatin1Char('0'))));
    // Once _00 to _99 are all taken, no path is offered, so no existing file is overwritten.
    EXPECT_FALSE(WavExport::ChooseWavPath(folder, QStringLiteral("a<b>c")).has_value());
}

TEST_F(QuestionToolsTest, WavExportSpeaksEachFirstAnswerAndCountsTheFilesMade)
{
    QStringList spoken;
    // The speaking callback records each text and makes no file for "one", so three questions give
    // two files.
    WavExport wav(db.handle, {1000000, 1000001, 1000002}, db.dir.path(), [&spoken](const QString &text, const QString &path) {
        spoken.append(text);
        if (text == QLatin1String("one"))
            return false; // the voice made nothing
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    });
    wav.Step();
    // After one of three steps the title reads 1/3, and 1 × 100 / 3 rounds down to 33.
    EXPECT_EQ(wav.ProgressTitle(), QStringLiteral("1/3 (33 %)"));
    while (!wav.AtEnd())
        wav.Step();
    EXPECT_EQ(spoken, (QStringList{QStringLiteral("apple"), QStringLiteral("one"), QStringLiteral("a, b")}));
    // The file is named after the spoken text.
    EXPECT_TRUE(QFile::exists(db.dir.filePath(QStringLiteral("a, b.wav"))));
    EXPECT_EQ(wav.Summary(), QStringLiteral("3 個の問題データから 2 個の wav ファイルを生成しました"));
}

} // namespace
