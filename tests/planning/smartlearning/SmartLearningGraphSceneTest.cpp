/*
 * Tests for the drawing scene of the learning graph and for the helpers that feed it: the time
 * axis and the forgetting-curve maths. Each scene test builds a GraphInput, constructs a
 * SmartLearningGraphScene from it, and inspects the resulting list of GraphItems by kind, colour
 * and text. No painter is involved. The axis and curve tests call the free functions directly,
 * with fixed times and points.
 */
#include "planning/smartlearning/ForgettingCurves.h"
#include "planning/smartlearning/GraphTimeAxis.h"
#include "planning/smartlearning/SmartLearningGraphScene.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using Kind = GraphItem::Kind;

// Returns pointers into scene.Items(), in the scene's drawing order, so the tests can rely on
// which item comes first. The pointers are valid only while the scene lives.
std::vector<const GraphItem *> ItemsOf(const SmartLearningGraphScene &scene, Kind kind)
{
    std::vector<const GraphItem *> items;
    for (const GraphItem &item : scene.Items()) {
        if (item.kind == kind)
            items.push_back(&item);
    }
    return items;
}

QStringList Texts(const SmartLearningGraphScene &scene)
{
    QStringList texts;
    for (const GraphItem *item : ItemsOf(scene, Kind::Text))
        texts << item->text;
    return texts;
}

// Fills only the last level slot at index 4 of its row, so only that slot can drive the zoomed
// maximum. The axis has two ticks to give the plot a width.
GraphInput LevelInput(int listCount, int lastSlotCount, bool zoom)
{
    GraphInput input;
    input.size = QSize(640, 300);
    input.zoom = zoom;
    input.listQuestionCount = listCount;
    input.table[kLevelSlots - 1][4] = lastSlotCount;
    input.axis = {0, 100};
    return input;
}

TEST(SmartLearningGraphScene, ZoomScalesToTheLastSlot)
{
    // Traced cases: zoom with 1000 in the list and 250 in the last slot gives 300; a list of only
    // 260 gives 250. Without zoom the list count 1000 is the maximum, and an all-zero input gives
    // 0. The maximum must also show as a five-wide axis label.
    const struct {
        int list;
        int last;
        bool zoom;
        int ymax;
    } cases[] = {{1000, 250, true, 300}, {260, 250, true, 250}, {1000, 250, false, 1000}, {0, 0, true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " " << c.last);
        const SmartLearningGraphScene scene(LevelInput(c.list, c.last, c.zoom));
        EXPECT_EQ(scene.LevelMaximum(), c.ymax);
        EXPECT_TRUE(Texts(scene).contains(QString::asprintf("%5d", c.ymax)));
    }
}

// Every slot has 50 questions at level 1, and only slot 30 has another 50 at level 10, in a list
// of 100.
TEST(SmartLearningGraphScene, LevelLayersArePolygonsFromTheTopLevelDown)
{
    GraphInput input = LevelInput(100, 0, false);
    for (int i = 0; i < kLevelSlots; ++i) {
        input.table[size_t(i)][0] = 50; // level 1: group E
        input.table[size_t(i)][9] = i == 30 ? 50 : 0; // level 10: group S
    }
    const SmartLearningGraphScene scene(input);
    const auto polygons = ItemsOf(scene, Kind::Polygon);
    ASSERT_EQ(polygons.size(), 10u);
    const QRect plot = scene.Plot();
    // Layer 9 (S) first, drawn over by the lower layers.
    EXPECT_EQ(polygons.front()->fill, SmartLearningGraphScene::GroupColor(0));
    EXPECT_EQ(polygons.back()->fill, SmartLearningGraphScene::GroupColor(5));
    for (const GraphItem *polygon : polygons) {
        // 33 points are the 31 slot points from index 0 to 30, then the bottom-right and
        // bottom-left corners that close the shape. Slot 15 sits at 15/30 of the width.
        ASSERT_EQ(polygon->points.size(), 33u);
        EXPECT_EQ(polygon->pen, 0x0000FFu);
        EXPECT_EQ(polygon->points[31], QPoint(plot.left() + plot.width(), plot.bottom()));
        EXPECT_EQ(polygon->points[32], QPoint(plot.left(), plot.bottom()));
        EXPECT_EQ(polygon->points[0].x(), plot.left());
        EXPECT_EQ(polygon->points[15].x(), plot.left() + 15 * plot.width() / 30);
    }
    // Half the list at level 1: half the height; the top layer reaches the top at the end.
    EXPECT_EQ(polygons.back()->points[0].y(), plot.bottom() - int(0.5 * plot.height()));
    EXPECT_EQ(polygons.front()->points[30].y(), plot.top());
}

// Curve mode with study time: three ticks give three intervals, and the average runs from (0,1024)
// to (1024,0). Curve coordinates span 0..1024 on both axes.
TEST(SmartLearningGraphScene, CurvesBarsAndSelectionTexts)
{
    GraphInput input;
    input.size = QSize(700, 320);
    input.curveGraph = true;
    input.studyTime = true;
    input.axis = {0, 1000, 2000, 3000};
    input.studySeconds = {3600, 0, 9000};
    input.average = {{0, 1024}, {512, 512}, {1024, 0}};
    input.selection = GraphInput::Selection::Curve;
    input.selectedCurve = {{0, 0}, {1024, 1024}};
    const SmartLearningGraphScene scene(input);
    const QRect plot = scene.Plot();
    const auto lines = ItemsOf(scene, Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->pen, 0xFF0000u);
    EXPECT_EQ(lines[0]->penWidth, 2);
    // 1024 on the y axis maps to the plot top and 1024 on the x axis to the right edge, so the
    // curve ends at the bottom-right corner.
    EXPECT_EQ(lines[0]->points.front(), QPoint(plot.left(), plot.bottom() - plot.height()));
    EXPECT_EQ(lines[0]->points.back(), QPoint(plot.left() + plot.width(), plot.bottom()));
    EXPECT_EQ(lines[1]->pen, 0x0000FFu);
    // hmax 3 hours (2.5 rounded up): two grey lines and two bars.
    int bars = 0;
    // Only the 3600 s and 9000 s intervals get a bar; the interval with 0 seconds draws none.
    for (const GraphItem *rect : ItemsOf(scene, Kind::Rect))
        bars += rect->fill == 0xA0A0FFu;
    EXPECT_EQ(bars, 2);
    int grey = 0;
    for (const GraphItem *line : ItemsOf(scene, Kind::Line))
        grey += line->pen == 0x808080u;
    EXPECT_EQ(grey, 2);
    const QStringList texts = Texts(scene);
    EXPECT_TRUE(texts.contains(QStringLiteral("3時間")));
    EXPECT_TRUE(texts.contains(QStringLiteral("○○○○○")));
    EXPECT_TRUE(texts.contains(QStringLiteral("●●●●●")));

    // The same input is redrawn for each selection state; each state's placeholder text must
    // appear.
    input.selection = GraphInput::Selection::NoRow;
    EXPECT_TRUE(Texts(SmartLearningGraphScene(input)).contains(QStringLiteral("＜問題を選択してください＞")));
    input.selection = GraphInput::Selection::NeverStudied;
    EXPECT_TRUE(Texts(SmartLearningGraphScene(input)).contains(QStringLiteral("＜未学習＞")));
    input.calculating = true;
    // With no study seconds and no average, no hour label may be drawn while calculating.
    input.studySeconds.clear();
    input.average.clear();
    const SmartLearningGraphScene empty(input);
    EXPECT_TRUE(Texts(empty).contains(QStringLiteral("＜計算中＞")));
    EXPECT_FALSE(Texts(empty).contains(QStringLiteral("0時間")));
    // Waiting for another program's lock is said in its place.
    input.databaseHeld = true;
    const QStringList held = Texts(SmartLearningGraphScene(input));
    EXPECT_TRUE(held.contains(QStringLiteral("＜更新待ち＞")));
    EXPECT_FALSE(held.contains(QStringLiteral("＜計算中＞")));
}

TEST(SmartLearningGraphScene, AchievementBarSplitsByGroup)
{
    // Group counts 1, 1, 0, 0, 0, 0, 2 make a total of 4. S takes the first quarter of the frame,
    // and the empty groups between A and F draw nothing.
    GraphInput input = LevelInput(0, 0, false);
    input.groupCounts = {1, 1, 0, 0, 0, 0, 2};
    const SmartLearningGraphScene scene(input);
    std::vector<const GraphItem *> segments;
    for (const GraphItem *rect : ItemsOf(scene, Kind::Rect)) {
        // The bar row is picked by its top edge, 32 pixels above the bottom of the image.
        if (rect->rect.top() == input.size.height() - 32)
            segments.push_back(rect);
    }
    ASSERT_EQ(segments.size(), 4u); // the frame, S, A and F
    const QRect frame = segments[0]->rect;
    EXPECT_EQ(segments[1]->fill, SmartLearningGraphScene::GroupColor(0));
    EXPECT_EQ(segments[1]->rect.right() + 1, frame.left() + frame.width() / 4);
    // The last segment, F, ends exactly at the frame's right edge, so the parts fill the whole
    // bar.
    EXPECT_EQ(segments[3]->rect.right() + 1, frame.left() + frame.width());
    EXPECT_TRUE(Texts(scene).contains(QStringLiteral("達成状況")));
}

// Converts a local calendar time to epoch seconds, so the expected ticks follow the same time zone
// as BuildTimeAxis.
qint64 Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toSecsSinceEpoch();
}

TEST(GraphTimeAxis, TicksForEveryPeriod)
{
    // Periods up to 15 days end just past the end of today. Longer periods end on the first of
    // next month.
    const qint64 now = Local(2026, 12, 14, 15, 30);
    const qint64 nextMonth = Local(2027, 1, 1);
    const qint64 endOfToday = Local(2026, 12, 14, 23, 59, 59) + 2;
    // Traced counts: 1 day gives 13 ticks, 5 and 10 days give 11, 15 days gives 16, 30 to 90 days
    // give 16 and 180 days or more give 13. Each axis must be sorted.
    const struct {
        int days;
        size_t ticks;
        qint64 first;
        qint64 last;
    } cases[] = {
        {1, 13, endOfToday - 86400, endOfToday},
        {5, 11, endOfToday - 5 * 86400, endOfToday},
        {10, 11, endOfToday - 10 * 86400, endOfToday},
        {15, 16, endOfToday - 15 * 86400, endOfToday},
        {30, 16, Local(2026, 12, 1), nextMonth},
        {60, 16, Local(2026, 11, 1), nextMonth},
        {90, 16, Local(2026, 10, 1), nextMonth},
        {180, 13, Local(2026, 7, 1), nextMonth},
        {365, 13, Local(2026, 1, 1), nextMonth},
        {730, 13, Local(2025, 1, 1), nextMonth},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.days);
        const std::vector<qint64> axis = BuildTimeAxis(c.days, now);
        ASSERT_EQ(axis.size(), c.ticks);
        EXPECT_EQ(axis.front(), c.first);
        EXPECT_EQ(axis.back(), c.last);
        EXPECT_TRUE(std::is_sorted(axis.begin(), axis.end()));
    }
    const std::vector<qint64> year = BuildTimeAxis(365, now);
    EXPECT_EQ(year[6], Local(2026, 7, 1));
    const std::vector<qint64> halfYear = BuildTimeAxis(180, now);
    // The half-year axis steps by half months, e.g. Jul 15, then Dec 1 and Dec 15 at ticks 10 and
    // 11.
    EXPECT_EQ(halfYear[11], Local(2026, 12, 15));
    EXPECT_EQ(halfYear[10], Local(2026, 12, 1));
    EXPECT_EQ(halfYear[1], Local(2026, 7, 15));
    const std::vector<qint64> month = BuildTimeAxis(30, now);
    // The 30-day axis splits the 31 days of December into 15 equal steps, so tick 1 is Dec 1 plus
    // 31 * 86400 / 15 seconds.
    EXPECT_EQ(month[1], Local(2026, 12, 1) + 31 * 86400 / 15);
}

TEST(ForgettingCurves, AverageAndQuestionCurves)
{
    // Two histories keyed by question id, each with one point, at times 0 and 500.
    const std::map<int, RetentionPoints> histories = {{1, {{0, 1, 100}}}, {2, {{500, 1, 100}}}};
    // Averages over 4 questions on a range of 0..300 in 300 steps. A question count of 0 yields an
    // empty curve.
    const std::vector<QPointF> average = ForgettingCurves::AverageCurve(histories, 4, 0, 300);
    ASSERT_EQ(average.size(), 300u);
    EXPECT_DOUBLE_EQ(average[0].x(), 0.0);
    EXPECT_NEAR(average[0].y(), 1024.0 / 4, 20); // one of four questions, almost fully retained
    EXPECT_TRUE(ForgettingCurves::AverageCurve(histories, 0, 0, 300).empty());

    const std::vector<QPointF> curve = ForgettingCurves::QuestionCurve({{100, 1, 100}, {200, 2, 90}}, 0, 300);
    // 300 steps from the first point on, and one jump (before and after) at each point.
    EXPECT_EQ(curve.size(), 201u + 1 + 2);
    // The curve starts at the first point's time, scaled from the 0..300 range to 0..1024: 100
    // gives 1024 / 3.
    EXPECT_DOUBLE_EQ(curve.front().x(), 100 * 1024.0 / 300);
    EXPECT_DOUBLE_EQ(curve.front().y(), 1024.0);
    EXPECT_TRUE(ForgettingCurves::QuestionCurve({}, 0, 300).empty());
}

TEST(ForgettingCurves, StudyTimeByIntervalOfTheRunsStart)
{
    // Two intervals, [100,200) and [200,300). Each run counts wholly in the interval where it
    // starts: 60 + 201 in the first and 10 in the second. The runs starting at 50 and at 300 fall
    // outside and are dropped.
    const std::vector<qint64> axis = {100, 200, 300};
    const std::vector<qint64> seconds =
        ForgettingCurves::StudySecondsPerInterval({{50, 150}, {120, 180}, {199, 400}, {250, 260}, {300, 310}}, axis);
    EXPECT_EQ(seconds, (std::vector<qint64>{60 + 201, 10}));
    // Hours are rounded up, so a single second already makes 1 hour, while 7200 s is exactly 2. An
    // empty list gives 0.
    EXPECT_EQ(ForgettingCurves::MaxStudyHours({0, 1}), 1);
    EXPECT_EQ(ForgettingCurves::MaxStudyHours({7200}), 2);
    EXPECT_EQ(ForgettingCurves::MaxStudyHours({}), 0);
}

} // namespace
