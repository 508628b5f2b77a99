#include "editor/document/QuestionRegions.h"

#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"
#include "tools/LongValueHead.h"

#include <gtest/gtest.h>

using namespace QuestionRegions;

namespace {

zdb3::Question Answers(std::vector<QString> answers)
{
    zdb3::Question q;
    q.SetAnswerList(std::move(answers));
    return q;
}

} // namespace

// The region's text after each keystroke is stored; the item list is the one shown.
TEST(QuestionRegionsTest, AnswerItemsMoveUpWhenOneIsEmptiedAndComeBackWhenRetyped)
{
    struct Case
    {
        std::vector<QString> before;
        int item;
        QStringList keystrokes;
        std::vector<QString> after;
    };
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c"), x = QStringLiteral("x");
    const QString xy = QStringLiteral("xy");
    for (const Case &t : {Case{{a, b}, 2, {x}, {a, b, x}}, Case{{a, b}, 4, {x, xy}, {a, b, xy}},
                          Case{{a, b, c}, 0, {QString()}, {b, c}}, Case{{a, b, c}, 0, {QString(), x}, {x, b, c}},
                          Case{{a}, 0, {x}, {x}}}) {
        zdb3::Question q = Answers(t.before);
        const ItemsShown shown = ItemsShown::Of(q);
        for (const QString &text : t.keystrokes)
            StoreRegionText(q, kAnswer, t.item, text, shown);
        EXPECT_EQ(q.GetAnswerList(), t.after);
    }
    EXPECT_EQ(RegionText(Answers({a, b}), kAnswer, 2), QString());
}

TEST(QuestionRegionsTest, AnEditStoresOnlyItsOwnFieldAndKeepsTags)
{
    zdb3::Question q;
    q.SetQuestionList({QStringLiteral("%no dog"), QString(), QStringLiteral("two")});
    q.SetHintList({QStringLiteral("h1"), QString(), QStringLiteral("h3")});
    EXPECT_EQ(RegionText(q, kQuestion, 0), QStringLiteral("【名詞】 dog\ntwo"));

    StoreRegionText(q, kAnswer, 0, QStringLiteral("dog"), ItemsShown::Of(q));
    EXPECT_EQ(q.GetQuestionList(), (std::vector<QString>{QStringLiteral("%no dog"), QString(), QStringLiteral("two")}));
    EXPECT_EQ(q.GetHintList().size(), 3u);

    StoreRegionText(q, kQuestion, 0, QStringLiteral("【名詞】 dogs\ntwo"), ItemsShown::Of(q));
    EXPECT_EQ(q.GetQuestionList(), (std::vector<QString>{QStringLiteral("%no dogs"), QStringLiteral("two")}));
    q.SetQuestionList({QStringLiteral("%ad fast")});
    StoreRegionText(q, kQuestion, 0, QStringLiteral("【副詞】 faster"), ItemsShown::Of(q));
    EXPECT_EQ(q.GetQuestionList(), std::vector<QString>{QStringLiteral("%ad faster")}); // not the other adverb tag
    EXPECT_GT(q.GetCtime(), 0); // a typed question gets its times
    EXPECT_GT(q.GetUtime(), 0);
}

// Each field is measured as it is stored, in bytes of UTF-8 with CR LF between the lines:
// a region's text that fits as the widget holds it (LF) can be one byte too long stored.
TEST(QuestionRegionsTest, AFieldLongerThanTheLimitIsRefusedAsStored)
{
    const qsizetype limit = qsizetype(zdb3::kMaxValueBytes);
    const struct
    {
        int region;
        QString text;
        bool stored;
    } cases[] = {
        {kHint, QString(limit - 3, u'x') + QStringLiteral("\ny"), true},
        {kHint, QString(limit - 2, u'x') + QStringLiteral("\ny"), false},
        {kDescription, QString(limit / 3, u'あ') + QStringLiteral("x"), true},
        {kDescription, QString(limit / 3, u'あ') + QStringLiteral("xx"), false},
        {kQuestion, QString(limit + 1, u'x'), false},
        {kUrl, QString(limit + 1, u'x'), false},
    };
    for (const auto &c : cases) {
        zdb3::Question q;
        q.SetHintList({QStringLiteral("old")});
        q.SetDescriptionList({QStringLiteral("old")});
        q.SetQuestionList({QStringLiteral("old")});
        q.SetExt1(QStringLiteral("old"));
        EXPECT_EQ(StoreRegionText(q, c.region, 0, c.text, ItemsShown::Of(q)) == StoreOutcome::Stored, c.stored)
            << c.region;
        const QString shown = RegionText(q, c.region, 0);
        EXPECT_EQ(shown == c.text, c.stored) << c.region;
        EXPECT_EQ(shown == QStringLiteral("old"), !c.stored) << c.region << ": a refused text leaves the field";
        EXPECT_EQ(q.GetUtime() > 0, c.stored) << c.region;
    }
}

// An answer item holds at most kMaxAnswerChars characters: a longer one is refused for that
// limit, the item as it was. A pronunciation has no such limit and is kept whole.
TEST(QuestionRegionsTest, AnAnswerPastItsLimitIsRefusedAndAPronunciationIsKeptWhole)
{
    const qsizetype most = zdb3::kMaxAnswerChars;
    const struct
    {
        int region;
        QString text;
        StoreOutcome outcome;
    } cases[] = {
        {kAnswer, QString(most, u'a'), StoreOutcome::Stored},
        {kAnswer, QString(most + 1, u'a'), StoreOutcome::PastAnswerLimit},
        {kAnswer, QString(2000, u'あ'), StoreOutcome::PastAnswerLimit},
        {kPronounce, QString(2000, u'p'), StoreOutcome::Stored},
        {kPronounce, QString(qsizetype(zdb3::kMaxValueBytes), u'p'), StoreOutcome::Stored},
        {kPronounce, QString(qsizetype(zdb3::kMaxValueBytes) + 1, u'p'), StoreOutcome::PastValueLimit},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.region << " " << c.text.size());
        zdb3::Question q = Answers({QStringLiteral("old")});
        q.SetPronounceList({QStringLiteral("old")});
        EXPECT_EQ(StoreRegionText(q, c.region, 0, c.text, ItemsShown::Of(q)), c.outcome);
        const QString kept = RegionText(q, c.region, 0);
        EXPECT_EQ(kept, c.outcome == StoreOutcome::Stored ? c.text : QStringLiteral("old"));
    }
    EXPECT_EQ(RefusalText(StoreOutcome::PastAnswerLimit), zdb3::AnswerLengthLimitText());
    EXPECT_TRUE(zdb3::AnswerLengthLimitText().contains(QStringLiteral("1,024")));
}

TEST(QuestionRegionsTest, CellTexts)
{
    zdb3::Question empty;
    EXPECT_EQ(CellText(empty, 0, -3, false), QStringLiteral("NEW 3"));
    EXPECT_EQ(CellText(empty, 0, -3, true), QStringLiteral("NEW 3*"));
    EXPECT_EQ(CellText(empty, 0, 1000000, false), QStringLiteral("1000000"));
    EXPECT_EQ(CellText(empty, 7, -3, false), QString());
    zdb3::Question q = Answers({QStringLiteral("a"), QString(), QStringLiteral("b")});
    q.SetQuestionList({QStringLiteral("%ve go")});
    EXPECT_EQ(CellText(q, 1, 1, false), QStringLiteral("a/b"));
    EXPECT_EQ(CellText(q, 2, 1, false), QStringLiteral("【動詞】 go"));
    EXPECT_EQ(CellText(q, 7, 1, false), QStringLiteral("<未設定>"));
}

// A cell holds a head of a long field, its tags as labels up to the cell's end: a list view
// lays out all of a cell's text to draw the part that fits.
TEST(QuestionRegionsTest, ACellHoldsAHeadOfALongField)
{
    zdb3::Question q;
    q.SetHintList({QString(kCellChars - 1, u'h'), QStringLiteral("second")});
    q.SetQuestionList({QStringLiteral("%no ").repeated(kCellChars)});
    q.SetWavFileName(QString(kCellChars * 4, u'w'));
    EXPECT_EQ(CellText(q, 3, 1, false), QString(kCellChars - 1, u'h') + QStringLiteral("/"));
    EXPECT_EQ(CellText(q, 2, 1, false), QStringLiteral("【名詞】 ").repeated(kCellChars).left(kCellChars));
    EXPECT_EQ(CellText(q, 6, 1, false).size(), kCellChars);
}

// A question text too long to show is cut before its tags become labels, and one that the
// labels make too long is cut after.
TEST(QuestionRegionsTest, ALongQuestionTextIsShownByTheHeadOfItsLabels)
{
    const qsizetype head = LongValueHead::kHeadChars;
    const QString tags = QStringLiteral("%no ").repeated(LongValueHead::kMostWholeChars / 4);
    const QString labels = QStringLiteral("【名詞】 ").repeated(head).left(head);
    const struct
    {
        QString tagged;
        QString shown;
        bool whole;
    } cases[] = {
        {QStringLiteral("%no dog"), QStringLiteral("【名詞】 dog"), true},
        {tags, labels, false}, // only the labels pass the bound
        {tags.repeated(4), labels, false},
    };
    for (const auto &c : cases) {
        zdb3::Question q;
        q.SetQuestionList({c.tagged});
        const RegionShown shown = ShownRegionText(q, kQuestion, 0);
        EXPECT_EQ(shown.text, c.shown) << c.tagged.size();
        EXPECT_EQ(shown.whole, c.whole) << c.tagged.size();
    }
    zdb3::Question hint;
    hint.SetHintList({QString(LongValueHead::kLongestWholeLine + 1, u'h')});
    EXPECT_EQ(ShownRegionText(hint, kHint, 0).text, QString(head, u'h'));
}
