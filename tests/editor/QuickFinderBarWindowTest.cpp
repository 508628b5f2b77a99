/*
 * Tests drive a CQuickFinderBar window over the model database, with three questions added whose
 * answers differ in length and case. The tests check the result grid's headers, widths and rows,
 * the auto-search switch, and how the bar follows the answer field of an MDI area's active window.
 * SetUp inserts the rows before the bar is built and its search thread started, so every search
 * sees them. Results arrive asynchronously, so each test waits with qWaitFor or a QSignalSpy
 * instead of reading the grid at once.
 */
#include "editor/document/CEditorSettings.h"
#include "editor/document/QuestionRegions.h"
#include "editor/quickfinder/CQuickFinderBar.h"
#include "platform/ControlIds.h"
#include "tests/db/ModelDatabase.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

// The bar over a database with the answers app, apple and Apple.
class QuickFinderBarWindowTest : public ModelDatabase
{
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        // Ids are given in insertion order, so app, apple and Apple get 1000000, 1000001 and
        // 1000002. The ID column checks below rely on that order.
        int qid = 1000000;
        for (const char *answer : {"app", "apple", "Apple"})
            ASSERT_TRUE(ExecuteSql(handle,
                                   QStringLiteral("INSERT INTO question VALUES(?,'問い',?,'','','','',0,0,0,'','','','','')"),
                                   {qid++, QString::fromLatin1(answer)}));
        // Set before the bar is constructed, so the first test can read the answer column's width
        // back as 140.
        settings.resultColumnAnswer = 140;
        bar = std::make_unique<CQuickFinderBar>(settings, dir.filePath(QStringLiteral("model.zeldb7")));
        bar->resize(600, 300);
        // Searches are served only once this thread runs, which is why every result check below
        // polls or spies instead of reading at once.
        bar->StartSearchThread();
        bar->show();
    }

    QStringList Column(int column) const
    {
        QStringList texts;
        // rowCount is read again on each pass, and every cell of a filled row is expected to hold
        // an item.
        for (int row = 0; row < bar->ResultList()->rowCount(); ++row)
            texts.append(bar->ResultList()->item(row, column)->text());
        return texts;
    }

    // Both controls are found by their control ids through ControlIds, not through accessors of
    // the bar.
    QLineEdit *SearchBox() const { return ControlIds::FindAs<QLineEdit>(bar.get(), 1047); }
    QCheckBox *AutoSearch() const { return ControlIds::FindAs<QCheckBox>(bar.get(), 1049); }

    CEditorSettings settings;
    std::unique_ptr<CQuickFinderBar> bar;
};

TEST_F(QuickFinderBarWindowTest, SearchFillsTheListWithIdsAndTexts)
{
    const QStringList headers = {QStringLiteral("ID"), QStringLiteral("解答文"), QStringLiteral("問題文"),
                                 QStringLiteral("ヒント"), QStringLiteral("解説文")};
    for (int column = 0; column < headers.size(); ++column)
        EXPECT_EQ(bar->ResultList()->horizontalHeaderItem(column)->text(), headers[column]);
    EXPECT_EQ(bar->ResultList()->columnWidth(CQuickFinderBar::kColumnAnswer), 140);

    SearchBox()->setText(QStringLiteral("app"));
    QTest::keyClick(SearchBox(), Qt::Key_Return);
    // Matching is case-sensitive here: "app" finds app and apple but not Apple, so exactly two
    // rows are awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->ResultList()->rowCount() == 2; }, 10000));
    EXPECT_EQ(Column(CQuickFinderBar::kColumnAnswer), QStringList({QStringLiteral("app"), QStringLiteral("apple")}));
    EXPECT_EQ(Column(CQuickFinderBar::kColumnId), QStringList({QStringLiteral("1000000"), QStringLiteral("1000001")}));
    EXPECT_EQ(Column(CQuickFinderBar::kColumnQuestion), QStringList({QStringLiteral("問い"), QStringLiteral("問い")}));
    // Besides its text, each ID cell holds the question id as an integer under Qt::UserRole. Row 1
    // is apple, 1000001.
    EXPECT_EQ(bar->ResultList()->item(1, 0)->data(Qt::UserRole).toInt(), 1000001);

    // Resizing a header section writes the new width straight into the settings object the bar was
    // given, where the test reads it.
    bar->ResultList()->horizontalHeader()->resizeSection(CQuickFinderBar::kColumnHint, 77);
    EXPECT_EQ(settings.resultColumnHint, 77);
}

TEST_F(QuickFinderBarWindowTest, AutomaticSearchRunsOnlyWithAutoSearchOn)
{
    // Default settings leave auto-search off, so SearchFor only fills the search box and reports
    // that no search ran.
    EXPECT_FALSE(AutoSearch()->isChecked());
    EXPECT_FALSE(bar->SearchFor(QStringLiteral("app")));
    EXPECT_EQ(SearchBox()->text(), QStringLiteral("app"));

    // Clicking the box stores the choice in settings.autoSearch. With it on, SearchFor returns
    // true and the search runs.
    AutoSearch()->click();
    EXPECT_TRUE(settings.autoSearch);
    EXPECT_TRUE(bar->SearchFor(QStringLiteral("Ap")));
    // "Ap" matches only Apple, so a single row is awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->ResultList()->rowCount() == 1; }, 10000));
    EXPECT_EQ(Column(CQuickFinderBar::kColumnAnswer), QStringList({QStringLiteral("Apple")}));
}

// A set window's answer region, typed into: once it rests for 100 ms its text is searched,
// once, with the last text.
TEST_F(QuickFinderBarWindowTest, AnswerRegionOfTheActiveSetWindowSearchesAfterItRests)
{
    QMdiArea area;
    area.resize(400, 300);
    // The bar watches this area. The form's line edit gets the answer-region control id, which
    // marks it as the answer field the bar follows.
    bar->FollowAnswersOf(&area);
    auto *form = new QWidget;
    auto *answer = new QLineEdit(form);
    ControlIds::Assign(answer, QuestionRegions::kAnswer);
    area.addSubWindow(form)->show();
    area.show();
    area.setActiveSubWindow(area.subWindowList().first());
    // Turned on only after the window is active; with auto-search off the edits would not be
    // searched, as the previous test shows.
    AutoSearch()->setChecked(true);

    QSignalSpy found(&bar->Searcher(), &QuickFinderSearch::Found);
    // All three texts are set back to back, well within the 100 ms rest, so only the last one
    // should reach a search.
    for (const char *text : {"a", "ap", "app"})
        answer->setText(QString::fromLatin1(text));
    ASSERT_TRUE(found.wait(10000));
    // The second argument of Found is the text searched; it must be the last text typed.
    EXPECT_EQ(found.first().at(1).toString(), QStringLiteral("app"));
    EXPECT_EQ(SearchBox()->text(), QStringLiteral("app"));
    // A generation of 1 shows that one search ran for the three edits.
    EXPECT_EQ(bar->Searcher().Generation(), 1u);
}
