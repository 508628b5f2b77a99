#include "planning/questionlog/QuestionlogListModel.h"
#include "tests/planning/questionlog/QuestionlogPageFixture.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tools/PatientWriteRunner.h"

#include <QTest>

namespace {

// The page's writes on the checked questions while another program holds the database:
// each waits on a connection of its own while the window goes on painting, behind a note; a
// lock freed within the patience lets it be done once, a lock held past it is told and
// changes nothing, the checks kept.
struct QuestionlogWrite
{
    const char *what;
    int command;
    const char *rowsCounted;
    int rowsBefore;
    int rowsAfter;
    QStringList toldWhenDone;
    QString failed;
};

const QuestionlogWrite kQuestionlogWrites[] = {
    {"the deletion of history", CTabpageQuestionlog::kDeleteHistory, "SELECT count(*) FROM question_log", 2, 1, {},
     QStringLiteral("データベースの書き込みに失敗しました。")},
    {"the copy into another set", CTabpageQuestionlog::kCopyToSet, "SELECT count(*) FROM section WHERE sid=3", 0, 1,
     {QStringLiteral("1 個の問題を 英語/set3 にコピーしました。")}, QStringLiteral("問題の追加に失敗しました")},
};

using QuestionlogWriteUnderLock = WriteUnderLock<QuestionlogWrite>;

class CTabpageQuestionlogWriteUnderLockWindowTest : public QuestionlogPageFixture,
                                                    public ::testing::WithParamInterface<QuestionlogWriteUnderLock>
{
protected:
    static constexpr int kShortPatienceMsec = 1500;

    QString CorrectShown() const { return page->Model()->index(0, 2).data().toString(); }
};

TEST_P(CTabpageQuestionlogWriteUnderLockWindowTest, WaitsOffTheWindowAndIsDoneOnceOrToldInUse)
{
    const QuestionlogWriteUnderLock c = GetParam();
    const std::string what = c.What();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    ASSERT_EQ(page->List().QidAt(0), 101);
    host->choices = {3};
    page->List().SetChecked(0, true);
    const QString rows = QString::fromLatin1(c.write->rowsCounted);
    ASSERT_EQ(Count(rows), c.write->rowsBefore);
    const QString shownBefore = CorrectShown();
    ASSERT_NE(shownBefore, QStringLiteral("-"));
    if (!c.held.freedWithinPatience)
        page->SetWritePatience(kShortPatienceMsec);

    OtherProgram other(connection.FilePath(), c.held);
    const QString otherWrite = QStringLiteral("UPDATE question SET answer=answer WHERE qid=102");
    // The deletion asks first: the other program takes the database while the learner reads.
    const bool asks = c.write->command == CTabpageQuestionlog::kDeleteHistory;
    const QStringList told = RunWriteUnderHeldLock(
        other, otherWrite, asks, [&] { page->RunCommand(c.write->command); }, what);
    if (c.held.freedWithinPatience) {
        EXPECT_EQ(told, c.write->toldWhenDone) << what;
        EXPECT_EQ(Count(rows), c.write->rowsAfter) << what;
        // A list that met the lock while it painted shows its cells again at its next retry.
        if (asks) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return CorrectShown() == QStringLiteral("-"); }, 5000)) << what;
        }
    } else {
        EXPECT_EQ(told, QStringList{c.write->failed + QStringLiteral("\n\n") + PatientWriteRunner::InUseText()})
            << what;
        other.Free();
        EXPECT_EQ(Count(rows), c.write->rowsBefore) << what;
        EXPECT_EQ(CorrectShown(), shownBefore) << what;
        EXPECT_TRUE(page->List().IsChecked(0)) << what << ": the learner's checks stay, to be tried again";
    }
}

INSTANTIATE_TEST_SUITE_P(EachWriteEachLock, CTabpageQuestionlogWriteUnderLockWindowTest,
                         ::testing::ValuesIn(EachWriteUnderEachLock(kQuestionlogWrites)));

} // namespace
