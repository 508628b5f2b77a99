#include "editor/document/CEditorSettings.h"
#include "editor/document/DatabaseLock.h"
#include "editor/document/QuestionRegions.h"
#include "db/zdb3/QuestionIds.h"
#include "editor/quickfinder/CQuickFinderBar.h"
#include "editor/quickfinder/QuickFinderHost.h"
#include "platform/ControlIds.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/FakeDdePeer.h"
#include "tests/support/WaitForSignals.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

namespace {

// A program without a set's window open.
class NoSetHost : public QuickFinderHost
{
public:
    explicit NoSetHost(sqliteplus::Connection &connection) : connection_(connection) {}
    SetRow ActiveSetRow() const override { return {}; }
    sqliteplus::Connection &Connection() const override { return connection_; }
    void OpenSet(int) override {}

private:
    sqliteplus::Connection &connection_;
};

} // namespace

// The bar over a database with the answers app, apple and Apple; no PDIC answers unless a
// test starts one.
class QuickFinderBarWindowTest : public ModelDatabase
{
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        int qid = 1000000;
        for (const char *answer : {"app", "apple", "Apple"})
            AddQuestion(modelrows::Question(qid++, QStringLiteral("問い"), QString::fromLatin1(answer)));
        settings.resultColumnAnswer = 140;
        host = std::make_unique<NoSetHost>(connection);
        bar = std::make_unique<CQuickFinderBar>(settings, dir.filePath(QStringLiteral("model.zeldb7")), *host);
        bar->resize(600, 300);
        bar->StartSearchThread();
        bar->show();
        found = std::make_unique<QSignalSpy>(&bar->Searcher(), &QuickFinderSearch::Found);
    }

    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < bar->ResultList()->rowCount(); ++row)
            texts.append(bar->ResultList()->item(row, column)->text());
        return texts;
    }

    QLineEdit *SearchBox() const { return ControlIds::FindAs<QLineEdit>(bar.get(), 1047); }
    QCheckBox *AutoSearch() const { return ControlIds::FindAs<QCheckBox>(bar.get(), 1049); }
    QPushButton *SearchButton() const { return ControlIds::FindAs<QPushButton>(bar.get(), 1042); }

    // The rows of the newest text once they have arrived, whether before this call or after.
    bool WaitForNewestRows()
    {
        const quint64 newest = bar->Searcher().Generation();
        return WaitForSignals(
            *found,
            [newest](const QSignalSpy &spy) {
                return std::any_of(spy.begin(), spy.end(),
                                   [newest](const QList<QVariant> &signal) { return signal.at(0).toULongLong() == newest; });
            },
            30000);
    }

    RuntimeTestEnvironment runtime;
    CEditorSettings settings;
    std::unique_ptr<NoSetHost> host;
    std::unique_ptr<CQuickFinderBar> bar;
    // Every result the bar's search sends, from the start, so that no wait misses one.
    std::unique_ptr<QSignalSpy> found;
};

// A found question with a value at the value limit in each column the list shows: its cells
// hold the head of each, and the list shows them without holding the window.
TEST_F(QuickFinderBarWindowTest, AResultWithValuesAtTheLimitShowsTheirHeadsWithoutHoldingTheWindow)
{
    const QString atLimit(int(zdb3::kMaxValueBytes), u'x');
    zdb3::QuestionRow row = modelrows::Question(1000010, atLimit, QStringLiteral("zz") + atLimit.left(atLimit.size() - 2));
    row.hint = atLimit;
    row.description = atLimit;
    AddQuestion(row);

    EventLoopStall stall;
    stall.Start();
    ASSERT_TRUE(bar->Search(QStringLiteral("zz")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->ResultList()->rowCount() == 1; }, 30000));
    bar->ResultList()->viewport()->repaint();
    const qint64 longest = stall.Stop();
    EXPECT_LT(longest, 1000);
    RecordProperty("longest_stall_msec", int(longest));
    for (int column : {CQuickFinderBar::kColumnAnswer, CQuickFinderBar::kColumnQuestion, CQuickFinderBar::kColumnHint,
                       CQuickFinderBar::kColumnDescription}) {
        const QString text = bar->ResultList()->item(0, column)->text();
        EXPECT_EQ(text.size(), QuestionRegions::kCellChars) << column;
        EXPECT_TRUE(text.endsWith(u'x')) << column;
    }
}

TEST_F(QuickFinderBarWindowTest, SearchFillsTheListWithIdsAndTexts)
{
    const QStringList headers = {QStringLiteral("ID"), QStringLiteral("解答文"), QStringLiteral("問題文"),
                                 QStringLiteral("ヒント"), QStringLiteral("解説文")};
    for (int column = 0; column < headers.size(); ++column)
        EXPECT_EQ(bar->ResultList()->horizontalHeaderItem(column)->text(), headers[column]);
    EXPECT_EQ(bar->ResultList()->columnWidth(CQuickFinderBar::kColumnAnswer), 140);

    SearchBox()->setText(QStringLiteral("app"));
    QTest::keyClick(SearchBox(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->ResultList()->rowCount() == 2; }, 10000));
    EXPECT_EQ(Column(CQuickFinderBar::kColumnAnswer), QStringList({QStringLiteral("app"), QStringLiteral("apple")}));
    EXPECT_EQ(Column(CQuickFinderBar::kColumnId), QStringList({QStringLiteral("1000000"), QStringLiteral("1000001")}));
    EXPECT_EQ(Column(CQuickFinderBar::kColumnQuestion), QStringList({QStringLiteral("問い"), QStringLiteral("問い")}));
    EXPECT_EQ(bar->ResultList()->item(1, 0)->data(Qt::UserRole).toInt(), 1000001);

    bar->ResultList()->horizontalHeader()->resizeSection(CQuickFinderBar::kColumnHint, 77);
    EXPECT_EQ(settings.resultColumnHint, 77);
}

TEST_F(QuickFinderBarWindowTest, AutomaticSearchRunsOnlyWithAutoSearchOn)
{
    EXPECT_FALSE(AutoSearch()->isChecked());
    EXPECT_FALSE(bar->SearchFor(QStringLiteral("app")));
    EXPECT_EQ(SearchBox()->text(), QStringLiteral("app"));

    AutoSearch()->click();
    EXPECT_TRUE(settings.autoSearch);
    EXPECT_TRUE(bar->SearchFor(QStringLiteral("Ap")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->ResultList()->rowCount() == 1; }, 10000));
    EXPECT_EQ(Column(CQuickFinderBar::kColumnAnswer), QStringList({QStringLiteral("Apple")}));
}

// A set window's answer region, typed into: once it rests for 100 ms its text is searched,
// once, with the last text.
TEST_F(QuickFinderBarWindowTest, AnswerRegionOfTheActiveSetWindowSearchesAfterItRests)
{
    QMdiArea area;
    area.resize(400, 300);
    bar->FollowAnswersOf(&area);
    auto *form = new QWidget;
    auto *answer = new QLineEdit(form);
    ControlIds::Assign(answer, QuestionRegions::kAnswer);
    area.addSubWindow(form)->show();
    area.show();
    area.setActiveSubWindow(area.subWindowList().first());
    AutoSearch()->setChecked(true);

    for (const char *text : {"a", "ap", "app"})
        answer->setText(QString::fromLatin1(text));
    ASSERT_TRUE(WaitForSignals(*found, 1, 10000));
    EXPECT_EQ(found->first().at(1).toString(), QStringLiteral("app"));
    EXPECT_EQ(SearchBox()->text(), QStringLiteral("app"));
    EXPECT_EQ(bar->Searcher().Generation(), 1u);
}

// On 200,000 questions, three texts sent faster than one query runs: the list shows the
// rows of the last one, each once.
TEST_F(QuickFinderBarWindowTest, TextsTypedQuicklyOnALargeDatabaseLeaveOnlyTheLastRows)
{
    AddQuestionRange(2000001, 200000, [](int qid) {
        return modelrows::Question(qid, QStringLiteral("q"), QStringLiteral("a%1").arg(qid - 2000000));
    });
    AddQuestion(modelrows::Question(3000000, QStringLiteral("q"), QStringLiteral("abc")));
    // Sent back to back, within a few milliseconds, with no event handled between them.
    for (const char *text : {"a", "ab", "abc"})
        bar->Search(QString::fromLatin1(text));
    ASSERT_TRUE(WaitForNewestRows());
    QCoreApplication::processEvents();
    EXPECT_EQ(Column(CQuickFinderBar::kColumnAnswer), QStringList({QStringLiteral("abc")}));
}

// Another program holds the file's write lock, so the bar's query waits: closing the bar
// interrupts it instead of waiting for the busy timeout.
TEST_F(QuickFinderBarWindowTest, ClosingTheBarDuringALongQueryEndsAtOnce)
{
    SearchBox()->setText(QStringLiteral("app"));
    SearchButton()->click();
    ASSERT_TRUE(WaitForNewestRows()); // the worker's connection is open
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("BEGIN EXCLUSIVE")));
    bar->Search(QStringLiteral("apple"));
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            if (!DatabaseLock().tryLock())
                return true; // the worker is inside its query
            DatabaseLock().unlock();
            return false;
        },
        5000));
    QElapsedTimer closing;
    closing.start();
    bar.reset();
    EXPECT_LT(closing.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 4);
    ASSERT_TRUE(RollbackTransaction(handle));
}

// PDIC's entries stand before the database's rows; with Shift held the button asks PDIC
// alone, and the rows of a database search still under way never follow.
TEST_F(QuickFinderBarWindowTest, PdicRowsComeFirstAndShiftAsksPdicAlone)
{
    FakeDdePeer pdic(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    pdic.SetReply(QStringLiteral("GetWord"), QStringLiteral("apple"));
    pdic.SetReply(QStringLiteral("GetJapa"), QStringLiteral("りんご"));
    pdic.SetReply(QStringLiteral("GetExp"), QStringLiteral("果物"));
    pdic.Start();

    SearchBox()->setText(QStringLiteral("app"));
    QTest::keyClick(SearchBox(), Qt::Key_Return);
    ASSERT_TRUE(WaitForNewestRows());
    QCoreApplication::processEvents();
    ASSERT_EQ(bar->ResultList()->rowCount(), 12);
    EXPECT_EQ(bar->ResultList()->item(0, CQuickFinderBar::kColumnId)->text(), QStringLiteral("PDIC 1"));
    EXPECT_EQ(bar->ResultList()->item(9, CQuickFinderBar::kColumnId)->data(Qt::UserRole).toInt(), -10);
    const QStringList pdicRow = {QStringLiteral("PDIC 1"), QStringLiteral("apple"), QStringLiteral("りんご"), QString(),
                                 QStringLiteral("果物")};
    for (int column = 0; column < CQuickFinderBar::kColumnCount; ++column)
        EXPECT_EQ(bar->ResultList()->item(0, column)->text(), pdicRow[column]);
    EXPECT_EQ(Column(CQuickFinderBar::kColumnAnswer).mid(10), QStringList({QStringLiteral("app"), QStringLiteral("apple")}));

    // The database search is held back until PDIC alone has been asked.
    QSignalSpy pdicAlone(&bar->Searcher(), &QuickFinderSearch::Found);
    DatabaseLock().lock();
    SearchButton()->click();
    QTest::mouseClick(SearchButton(), Qt::LeftButton, Qt::ShiftModifier);
    DatabaseLock().unlock();
    EXPECT_EQ(bar->ResultList()->rowCount(), 10);
    bar->Searcher().Search(QStringLiteral("zzz")); // a text of no rows, to see what came before it
    ASSERT_TRUE(WaitForSignals(pdicAlone, 1, 10000));
    EXPECT_EQ(pdicAlone.size(), 1);
    EXPECT_EQ(bar->ResultList()->rowCount(), 10);
}
