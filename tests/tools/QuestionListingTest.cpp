#include "tests/tools/ListingDatabase.h"
#include "tools/DisplayWidth.h"
#include "tools/QuestionListing.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(DisplayWidth, CountsColumnsAsTheJapaneseCodePageSizesCharacters)
{
    struct Case
    {
        QString text;
        int width;
    };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("apple pie"), 9},
        {QStringLiteral("りんご"), 6},
        {QStringLiteral("ｱｯﾌﾟﾙ｡"), 6},      // half-width katakana and marks: one byte each
        {QStringLiteral("ＡＢ"), 4},          // full-width letters
        {QStringLiteral("é"), 2},             // not in the code page: no single byte either
        {QString::fromUcs4(U"\U0001F34E"), 2}, // one character, though two UTF-16 units
    };
    for (const Case &c : cases)
        EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text.toStdString();
    EXPECT_EQ(PadToDisplayWidth(QStringLiteral("りんご"), 8), QStringLiteral("りんご  "));
    EXPECT_EQ(PadToDisplayWidth(QStringLiteral("りんご"), 4), QStringLiteral("りんご"));
}

class QuestionListingTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.IsReady()); }

    QStringList Build(int width, bool blankLines)
    {
        listing.Build(ListingDatabase::Qids(), db.handle, width, blankLines);
        return listing.Lines();
    }

    int FitWidthOf(const std::vector<int> &qids) const
    {
        QuestionListing read;
        read.Load(qids, db.handle);
        return read.FitWidth();
    }

    ListingDatabase db;
    QuestionListing listing;
};

TEST_F(QuestionListingTest, LinesMatchTheFixtures)
{
    const int fit = FitWidthOf(ListingDatabase::Qids());
    EXPECT_EQ(fit, 49); // the 22 full-width characters of the longest text, plus 5
    struct Case
    {
        int width;
        bool blankLines;
        const char *expected;
    };
    const Case cases[] = {
        {32, false, "width32.txt"},   // side by side, except the long text, which is stacked
        {4, false, "width4.txt"},     // width - 5 is negative: every question stacked
        {fit, true, "fit-blank.txt"}, // the fit width keeps every question side by side
    };
    for (const Case &c : cases) {
        const QStringList expected = ListingDatabase::FixtureLines(QString::fromLatin1(c.expected));
        ASSERT_FALSE(expected.isEmpty()) << c.expected;
        EXPECT_EQ(Build(c.width, c.blankLines), expected) << c.expected;
        EXPECT_EQ(listing.Text(), expected.join(u'\n') + u'\n') << c.expected;
    }
}

TEST_F(QuestionListingTest, TheWidestLineIsFoundWithoutMakingTheLines)
{
    listing.Load(ListingDatabase::Qids(), db.handle);
    EXPECT_EQ(listing.LineCount(), 0) << "no lines before they are laid out";
    EXPECT_EQ(listing.WidestLineRow(), -1);
    // Stacked and side by side, with and without blank lines; at 128 a short answer beside a
    // short text is wider than the long stacked text.
    for (const int width : {4, 32, 49, 128}) {
        for (const bool blankLines : {false, true}) {
            const QStringList lines = Build(width, blankLines);
            int widest = 0;
            for (int row = 1; row < lines.size(); ++row)
                if (DisplayWidth(lines[row]) > DisplayWidth(lines[widest]))
                    widest = row;
            EXPECT_EQ(listing.WidestLineRow(), widest) << width << blankLines;
        }
    }
    listing.Build({999}, db.handle, 32, false);
    EXPECT_EQ(listing.WidestLineRow(), -1) << "an unknown question gives no lines";
}

TEST_F(QuestionListingTest, EveryLineKnowsItsQuestionBlankLinesIncluded)
{
    Build(32, true);
    const std::vector<int> expected = {
        1000000, 1000000,                            // apple, blank
        1000001, 1000001, 1000001, 1000001,          // three lines, blank
        1000002, 1000002,                            // orphan, blank
        1000003, 1000003, 1000003,                   // apple, pomme, blank
        1000004, 1000004, 1000004,                   // stacked text, answer, blank
    };
    EXPECT_EQ(listing.LineQids(), expected);
    EXPECT_EQ(listing.Lines().size(), qsizetype(expected.size()));
    EXPECT_EQ(listing.Lines().at(5), QString());
}

TEST_F(QuestionListingTest, BuildReplacesWhatWasThereAndUnknownQuestionsGiveNoLines)
{
    Build(32, false);
    listing.Build({999, 1000002}, db.handle, 8, false);
    EXPECT_EQ(listing.Lines(), QStringList{QStringLiteral("        orphan")});
    EXPECT_EQ(listing.LineQids(), std::vector<int>{1000002});
    EXPECT_EQ(FitWidthOf({}), 5);
}

TEST_F(QuestionListingTest, AQuestionListedTwiceShowsTwiceAndAReloadRenewsBoth)
{
    listing.Build({1000003, 1000000, 1000003}, db.handle, 32, false);
    EXPECT_EQ(listing.LineQids(), (std::vector<int>{1000003, 1000003, 1000000, 1000003, 1000003}));
    EXPECT_EQ(listing.Line(2), QStringLiteral("りんご") + QString(26, u' ') + QStringLiteral("apple"));
    EXPECT_EQ(listing.Line(5), QString()) << "no line past the end";
    EXPECT_EQ(listing.LineQid(5), -1);

    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("UPDATE question SET answer='pear' WHERE qid=1000003")));
    ASSERT_TRUE(listing.Reload(1000003, db.handle));
    EXPECT_EQ(listing.LineQids(), (std::vector<int>{1000003, 1000000, 1000003}));
    EXPECT_EQ(listing.Lines().at(0), listing.Lines().at(2));
    EXPECT_TRUE(listing.Lines().at(0).endsWith(QStringLiteral("pear")));
}

TEST_F(QuestionListingTest, ALongListingIsTheListingsOfItsQuestionsInTurn)
{
    // Long enough to be read in several queries and to keep its texts in large blocks; the
    // unknown id and the repeats fall on the queries' edges too.
    const std::vector<int> kinds = {1000004, 999, 1000001, 1000003, 1000000, 1000002, 1000003};
    std::vector<int> qids;
    for (int i = 0; i < 30000; ++i)
        qids.push_back(kinds[size_t(i) % kinds.size()]);
    listing.Build(qids, db.handle, 32, true);

    std::map<int, QuestionListing> alone;
    for (int qid : kinds)
        alone[qid].Build({qid}, db.handle, 32, true);
    QStringList expectedLines;
    std::vector<int> expectedQids;
    for (int qid : qids) {
        expectedLines += alone[qid].Lines();
        const std::vector<int> lineQids = alone[qid].LineQids();
        expectedQids.insert(expectedQids.end(), lineQids.begin(), lineQids.end());
    }
    EXPECT_EQ(listing.LineQids(), expectedQids);
    EXPECT_EQ(listing.Lines(), expectedLines);
    EXPECT_EQ(listing.Text(), expectedLines.join(u'\n') + u'\n');
}

} // namespace
