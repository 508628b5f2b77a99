/*
 * Tests SmartLearningPageList, the page's list of questions with per-row texts, sorting, checked
 * questions and hand edits. It also covers SmartLearningListModel, the Qt model that shows that
 * list. A fixture binds the list to the test database and learner. Reload rebuilds the ids, SortBy
 * orders them, and Text reads each row's columns at a given time. Writes follow a two-step
 * protocol: WriteLevels or WriteRemoval runs inside a transaction and fills the new group counts.
 * Only after a commit does TakeLevels or TakeRemoval apply those counts to the list in memory.
 */
#include "tests/support/SmartLearningDatabase.h"

#include "planning/smartlearning/SmartLearningListModel.h"
#include "planning/smartlearning/SmartLearningPageList.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using Column = SmartLearningPageList::Column;

class SmartLearningPageListTest : public SmartLearningDatabase
{
protected:
    void SetUp() override
    {
        SmartLearningDatabase::SetUp();
        // The list is recreated for every test and bound to kUid and kListSid before any Reload.
        list = std::make_unique<SmartLearningPageList>(handle);
        list->SetLearner(kUid, kListSid);
    }

    // 100 "cherry": level 3 reached two days ago, answered two hours ago at rate 80.
    // 101 "apple": never answered. 102 "banana": level 1, answered five days ago.
    // 103: empty. 104: a question text without an answer.
    void AddMixedList()
    {
        AddQuestion(100, kListSid, QStringLiteral("cherry"));
        AddRateAtLevel(100, 80, 3, kNow - 2 * kDay);
        AddHistory(100, kNow - 2 * kHour);
        AddQuestion(101, kListSid, QStringLiteral("apple"));
        AddQuestion(102, kListSid, QStringLiteral("banana"));
        AddRateAtLevel(102, 60, 1, kNow - 5 * kDay);
        AddHistory(102, kNow - 5 * kDay);
        AddEmptyQuestion(103);
        AddQuestion(104, kListSid, QString());
    }

    std::vector<QString> Row(int row)
    {
        // Collects the text of every column for one row, evaluated at kNow.
        std::vector<QString> texts;
        for (int column = 0; column < SmartLearningPageList::kColumnCount; ++column)
            texts.push_back(list->Text(row, column, kNow));
        return texts;
    }

    int RowOf(int qid)
    {
        const auto &ids = list->Ids();
        // Returns Ids().size() when the question is not shown.
        return int(std::find(ids.begin(), ids.end(), qid) - ids.begin());
    }

    // The page's writes in a transaction of their own, kept and taken by the list only when
    // they went through, as the page's runner does.
    bool SetLevels(const std::vector<int> &qids, int level, qint64 now)
    {
        return InTransaction([&](LevelGroupCounts &counts) { return list->WriteLevels(handle, qids, level, now, counts); },
                             [&](LevelGroupCounts counts) { list->TakeLevels(std::move(counts)); });
    }
    bool Remove(const std::vector<int> &qids, qint64 now)
    {
        return InTransaction([&](LevelGroupCounts &counts) { return list->WriteRemoval(handle, qids, now, counts); },
                             [&](LevelGroupCounts counts) { list->TakeRemoval(qids, std::move(counts)); });
    }
    // Keeps the list in step with the database: the counts filled by write reach the list through
    // take only when the write succeeded and was committed.
    bool InTransaction(const std::function<bool(LevelGroupCounts &)> &write,
                       const std::function<void(LevelGroupCounts)> &take)
    {
        EXPECT_TRUE(BeginTransaction(handle));
        LevelGroupCounts counts;
        const bool written = write(counts);
        EXPECT_TRUE(written ? CommitTransaction(handle) : RollbackTransaction(handle));
        if (written)
            take(std::move(counts));
        return written;
    }

    std::unique_ptr<SmartLearningPageList> list;
    ScriptedRandom random;
};

TEST_F(SmartLearningPageListTest, EmptyListCountsNothingAndChecksNothing)
{
    list->Reload();
    EXPECT_EQ(list->Count(), 0);
    for (const auto &[group, count] : list->LevelCounts())
        EXPECT_EQ(count, 0) << QString(group).toStdString();
    // Choosing from an empty list succeeds, but asking for checked questions afterwards reports
    // that there are none.
    EXPECT_TRUE(list->Choose({}, random));
    std::vector<int> checked;
    EXPECT_FALSE(list->CheckedQuestions(checked, false, random));
}

TEST_F(SmartLearningPageListTest, RowsShowRetentionLevelNextLevelUpAndStudyDate)
{
    AddMixedList();
    list->Reload();
    EXPECT_EQ(list->Ids(), (std::vector<int>{100, 101, 102})) << "questions with an answer, by qid";
    EXPECT_EQ(Row(RowOf(100)), (std::vector<QString>{QStringLiteral("cherry"), QStringLiteral("●○○○○"),
                                                     QStringLiteral("C"), QStringLiteral("2 日後"),
                                                     QStringLiteral("2 時間前")}));
    EXPECT_EQ(Row(RowOf(101)), (std::vector<QString>{QStringLiteral("apple"), QStringLiteral("●●●●●"),
                                                     QStringLiteral("F"), QStringLiteral("今すぐ可能"),
                                                     QStringLiteral("-")}));
    EXPECT_EQ(list->LevelCounts().at(u'C'), 1);
    EXPECT_EQ(list->LevelCounts().at(u'E'), 1);
    // Question 103 and question 104 have no rate rows yet count as F, as does never-answered 101,
    // giving 3.
    EXPECT_EQ(list->LevelCounts().at(u'F'), 3) << "the never answered and the two without rows";
}

TEST_F(SmartLearningPageListTest, RowsReadTheirRateAfresh)
{
    AddMixedList();
    list->Reload();
    EXPECT_EQ(list->Text(RowOf(101), Column::kLevelColumn, kNow), QStringLiteral("F"));
    // Written after Reload, yet the level column changes, so Text reads the rate again on each
    // call instead of caching it.
    AddRateAtLevel(101, 90, 6, kNow - kDay);
    EXPECT_EQ(list->Text(RowOf(101), Column::kLevelColumn, kNow), QStringLiteral("AA"));
}

TEST_F(SmartLearningPageListTest, SortsPutUncoveredQuestionsLastByIdAndToggleDirection)
{
    AddMixedList();
    AddQuestion(105, kListSid, QStringLiteral("date"));
    AddRateAtLevel(105, 70, 5, kNow - 30 * kDay);
    AddHistory(105, kNow - kDay);
    list->Reload();

    struct Case { int column; std::vector<int> ascending; std::vector<int> descending; };
    // Each column is sorted twice: the first call sorts ascending and the second reverses it. The
    // never-answered 101 stays last both ways, while the answered ones follow their text, level or
    // study date.
    const Case cases[] = {
        {Column::kAnswerColumn, {101, 102, 100, 105}, {105, 100, 102, 101}},
        {Column::kLevelColumn, {102, 100, 105, 101}, {105, 100, 102, 101}},
        {Column::kStudyDateColumn, {102, 105, 100, 101}, {100, 105, 102, 101}},
    };
    for (const Case &c : cases) {
        list->SortBy(c.column, kNow);
        EXPECT_EQ(list->Ids(), c.ascending) << c.column;
        list->SortBy(c.column, kNow);
        EXPECT_EQ(list->Ids(), c.descending) << c.column;
    }
}

TEST_F(SmartLearningPageListTest, RetentionAndLevelUpSortsAreStableOverTheShownIds)
{
    AddQuestion(100);
    AddRateAtLevel(100, 40, 1, kNow - kDay);
    AddHistory(100, kNow);
    AddQuestion(101); // never answered: retention 0, level-up at once
    AddQuestion(102);
    AddRateAtLevel(102, 90, 2, kNow - kDay);
    AddHistory(102, kNow);
    AddQuestion(103); // never answered
    list->Reload();

    list->SortBy(Column::kRetentionColumn, kNow);
    // Never-answered 101 and 103 tie at retention 0. They keep their id order both ascending and
    // descending, so ties are not reversed with the direction.
    EXPECT_EQ(list->Ids(), (std::vector<int>{101, 103, 100, 102}));
    list->SortBy(Column::kRetentionColumn, kNow);
    EXPECT_EQ(list->Ids(), (std::vector<int>{102, 100, 101, 103}));
    list->SortBy(Column::kNextLevelUpColumn, kNow);
    EXPECT_EQ(list->Ids(), (std::vector<int>{101, 103, 100, 102}));
}

TEST_F(SmartLearningPageListTest, ShowingCheckedOnesListsAndSortsOnlyThem)
{
    AddMixedList();
    // With show-all off, the ids are the checked questions only. Nothing is checked until Choose
    // runs, and Reload must follow it to show the choice.
    list->SetShowAll(false);
    list->Reload();
    EXPECT_EQ(list->Count(), 0) << "nothing checked yet";

    AutoSelectRequest request;
    request.now = kNow;
    request.count = 2;
    request.randomMistakeReply = false;
    ASSERT_TRUE(list->Choose(request, random));
    list->Reload();
    const std::vector<int> checked(list->Checked().begin(), list->Checked().end());
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(list->Ids(), checked);
    list->SortBy(Column::kLevelColumn, kNow);
    // Sorting in this view may reorder the rows but must keep exactly the checked set.
    EXPECT_EQ(std::set<int>(list->Ids().begin(), list->Ids().end()), list->Checked());
}

TEST_F(SmartLearningPageListTest, CheckedQuestionsAscendOrShuffle)
{
    for (int qid = 100; qid < 104; ++qid)
        AddQuestion(qid);
    AutoSelectRequest request;
    request.now = kNow;
    request.count = 3;
    ASSERT_TRUE(list->Choose(request, random));

    std::vector<int> out;
    ASSERT_TRUE(list->CheckedQuestions(out, false, random));
    // Without shuffle the output follows the ascending order of the checked set.
    EXPECT_EQ(out, std::vector<int>(list->Checked().begin(), list->Checked().end()));
    // The scripted random answers 0 twice. With three checked questions the shuffle draws once per
    // position after the first, so exactly 2 draws are made.
    ScriptedRandom shuffle({0, 0});
    ASSERT_TRUE(list->CheckedQuestions(out, true, shuffle));
    EXPECT_EQ(shuffle.Draws(), 2u) << "the shuffle drew for each position after the first";
    EXPECT_EQ(std::set<int>(out.begin(), out.end()), list->Checked());
}

TEST_F(SmartLearningPageListTest, HandLevelChangeSetsLevelAndItsTimeInOneGo)
{
    AddMixedList();
    list->Reload();
    // Question 101 has no rate row yet, so this also covers creating one at the chosen level.
    ASSERT_TRUE(SetLevels({100, 101}, 5, kNow));
    for (int qid : {100, 101}) {
        EXPECT_EQ(Count(SqlFormatArgs(u"SELECT level FROM memory_rate WHERE qid=%d AND uid=%d", qid, kUid)), 5);
        EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT l5_time FROM memory_rate WHERE qid=%d AND uid=%d", qid, kUid),
                  kNow);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT l3_time FROM memory_rate WHERE qid=100")), kNow - 2 * kDay)
        << "the times of other levels stay";
    EXPECT_EQ(list->LevelCounts().at(u'A'), 2);

    // Setting level 0 writes the level but no level time, so the earlier l5_time of kNow remains.
    ASSERT_TRUE(SetLevels({100}, 0, kNow + 10));
    EXPECT_EQ(Count(QStringLiteral("SELECT level FROM memory_rate WHERE qid=100")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT l5_time FROM memory_rate WHERE qid=100")), kNow) << "level 0 records no time";
}

TEST_F(SmartLearningPageListTest, FailedLevelChangeChangesNothing)
{
    AddMixedList();
    list->Reload();
    // The trigger refuses only the update of question 102. The new row for 101 written in the same
    // call must be rolled back with it.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON memory_rate WHEN NEW.qid=102"
                        " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(SetLevels({101, 102}, 4, kNow));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM memory_rate WHERE qid=101")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT level FROM memory_rate WHERE qid=102")), 1);
}

TEST_F(SmartLearningPageListTest, RemovalMovesQuestionsToTheTrashAndOffTheList)
{
    AddMixedList();
    AutoSelectRequest request;
    request.now = kNow;
    request.count = 3;
    // Three of the shown questions are checked first, so removal must also drop the removed ones
    // from the checked set.
    ASSERT_TRUE(list->Choose(request, random));
    list->Reload();
    ASSERT_TRUE(Remove({100, 102}, kNow));
    EXPECT_EQ(list->Ids(), std::vector<int>{101});
    EXPECT_FALSE(list->IsChecked(100));
    EXPECT_FALSE(list->IsChecked(102));
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM section WHERE sid=%d AND qid IN (100,102)", kListSid)), 0);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM section_trash WHERE sid=%d AND qid IN (100,102)", kListSid)),
              2);
    // Question 100 was the only C, so the counts taken after removal show none.
    EXPECT_EQ(list->LevelCounts().at(u'C'), 0);
}

TEST_F(SmartLearningPageListTest, ModelShowsTextsAndChecksButNoCheckForAnEmptyQuestion)
{
    AddMixedList();
    AutoSelectRequest request;
    request.now = kNow;
    request.count = 1;
    request.priority = 2;
    ASSERT_TRUE(list->Choose(request, random));
    list->SetShowAll(false);
    list->Reload();
    // The model reads the list it is given and gets the current time from the lambda, so its texts
    // are stable at kNow.
    SmartLearningListModel model(*list, [] { return kNow; });
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("次のレベルアップ"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // In the checked-only view the row shows as checked, yet the user cannot toggle it.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);

    list->SetShowAll(true);
    list->Reload();
    // After a Reload the model must be told through ListChanged, or its row count stays at the old
    // value.
    model.ListChanged();
    EXPECT_EQ(model.rowCount(), 3);
    const int unchecked = *std::find_if(list->Ids().begin(), list->Ids().end(),
                                        [this](int qid) { return !list->IsChecked(qid); });
    EXPECT_EQ(model.data(model.index(RowOf(unchecked), 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(model.data(model.index(RowOf(101), 0)).toString(), QStringLiteral("apple"));

    // An empty question reached by a sort of the checked ones shows nothing.
    Exec(QStringLiteral("UPDATE question SET answer='', question='' WHERE qid=101"));
    list->Forget(101);
    EXPECT_FALSE(model.data(model.index(RowOf(101), 0), Qt::CheckStateRole).isValid());
    EXPECT_TRUE(model.data(model.index(RowOf(101), 1)).toString().isEmpty());
}

} // namespace
