/*
 * Drives PageCounter over a SheetLayout of TenCardsAPage and a FakeCanvas, watching its Progressed
 * and Finished signals. Start lays out the first page before it returns and counts the rest on the
 * event loop. The tests therefore check the table right after Start and again after
 * WaitForSignals. Progressed carries the questions placed, the total and the pages so far. An
 * empty order finishes inside Start, and Cancel or a second Start stops the count under way.
 */
#include "print/PageCounter.h"

#include "print/RegionItemText.h"

#include "FakeCanvas.h"
#include "SheetTestSupport.h"
#include "tests/support/WaitForSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct CounterFixture
{
    // Each call builds a new layout and canvas and hands them over. The layout reads the fixture's
    // sheet, questions and items, which are declared before the counter and so outlive it.
    void Start(int count)
    {
        counter.Start(std::make_unique<SheetLayout>(sheet, PageMetrics(), questions, items),
                      std::make_unique<FakeCanvas>(), Qids(count), kScale);
    }

    PrintTemplate sheet = TenCardsAPage();
    FakeQuestions questions;
    RegionItemText items{nullptr, nullptr};
    PageCounter counter;
    QSignalSpy progressed{&counter, &PageCounter::Progressed};
    QSignalSpy finished{&counter, &PageCounter::Finished};
};

} // namespace

TEST(PageCounterTest, FirstPageIsThereAtOnceAndTheRestFollowOnTheEventLoop)
{
    CounterFixture f;
    f.Start(25);
    EXPECT_EQ(f.counter.Table().firsts, std::vector<int>({0}));
    EXPECT_EQ(f.counter.Table().PageEnd(0), 10);
    EXPECT_TRUE(f.counter.IsCounting());
    EXPECT_FALSE(f.counter.IsComplete());
    ASSERT_EQ(f.progressed.size(), 1);
    // The first page places 10 of 25 questions on one page.
    EXPECT_EQ(f.progressed.at(0), (QList<QVariant>{10, 25, 1}));

    ASSERT_TRUE(WaitForSignals(f.finished, 1));
    EXPECT_EQ(f.counter.Table().firsts, std::vector<int>({0, 10, 20}));
    EXPECT_EQ(f.counter.Table().placed, 25);
    EXPECT_TRUE(f.counter.IsComplete());
    EXPECT_FALSE(f.counter.IsCounting());
    // The last report is 25 of 25 on three pages.
    EXPECT_EQ(f.progressed.last(), (QList<QVariant>{25, 25, 3}));
}

TEST(PageCounterTest, EmptyOrderIsCountedAtOnceAsOnePage)
{
    CounterFixture f;
    f.Start(0);
    EXPECT_TRUE(f.counter.IsComplete());
    EXPECT_FALSE(f.counter.IsCounting());
    EXPECT_EQ(f.finished.size(), 1);
    // An empty order still counts as one page.
    EXPECT_EQ(f.counter.Table().PageCount(), 1);
}

TEST(PageCounterTest, CancelStopsTheCountAndAStartDropsTheOneUnderWay)
{
    CounterFixture f;
    f.Start(25);
    f.counter.Cancel();
    // Running queued events first means that any page counted after the cancel would show in the
    // table.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.counter.IsCounting());
    EXPECT_FALSE(f.counter.IsComplete());
    EXPECT_EQ(f.counter.Table().firsts, std::vector<int>({0})) << "no page is laid out after the cancel";
    EXPECT_EQ(f.finished.size(), 0);

    f.Start(25);
    // The second Start drops the 25-question count, so only the 12-question count finishes, with
    // pages starting at 0 and 10.
    f.Start(12);
    ASSERT_TRUE(WaitForSignals(f.finished, 1));
    // Letting events run after the wait gives a late Finished from the dropped count a chance to
    // arrive before the signals are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.finished.size(), 1) << "the dropped count never finishes";
    EXPECT_EQ(f.counter.Table().firsts, std::vector<int>({0, 10}));
    EXPECT_EQ(f.counter.Total(), 12);
}
