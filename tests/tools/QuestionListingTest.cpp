/*
 * Tests DisplayWidth, padding and QuestionListing, which lays out each question's texts and
 * answers as lines at a column width. Texts are padded to the column with answers beside them, or
 * stacked with indented answers below when a text is too wide. A listing is read by Load and laid
 * out by Layout, or both are done by Build. Lines, LineQids, Text, Cell and WidestLineRow read the
 * result, and Renew replaces one question's rows without reading the database. MeantLines rebuilds
 * the expected lines the plain way and is the reference for the single-question cases.
 */
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionQueries.h"
#include "platform/ListCellHead.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/tools/ListingDatabase.h"
#include "tools/DisplayWidth.h"
#include "tools/QuestionListModel.h"
#include "tools/QuestionListing.h"

#include <QElapsedTimer>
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
    // ASCII and half-width characters count 1; all others count 2, including characters outside
    // the code page and a surrogate pair taken as one character.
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
    // りんご is 6 wide, so padding to 8 adds two spaces; a text already wider than the target is
    // returned unchanged.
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

    // A separate listing is used so the fixture's own listing is not disturbed; FitWidth needs
    // only Load.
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
        // An empty expectation would let a blank result pass, so it is asserted non-empty.
        ASSERT_FALSE(expected.isEmpty()) << c.expected;
        EXPECT_EQ(Build(c.width, c.blankLines), expected) << c.expected;
        // Text joins the lines with '\n' and ends with a newline.
        EXPECT_EQ(listing.Text(), expected.join(u'\n') + u'\n') << c.expected;
    }
}

TEST_F(QuestionListingTest, TheWidestLineIsFoundWithoutMakingTheLines)
{
    listing.Load(ListingDatabase::Qids(), db.handle);
    // Load alone makes no lines, and WidestLineRow is -1 while there are none.
    EXPECT_EQ(listing.LineCount(), 0) << "no lines before they are laid out";
    EXPECT_EQ(listing.WidestLineRow(), -1);
    // Stacked and side by side, with and without blank lines; at 128 a short answer beside a
    // short text is wider than the long stacked text.
    for (const int width : {4, 32, 49, 128}) {
        for (const bool blankLines : {false, true}) {
            const QStringList lines = Build(width, blankLines);
            // The reference is the first row of greatest display width, so ties go to the earlier
            // row.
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
    // Blank separator lines carry their question's id too.
    const std::vector<int> expected = {
        1000000, 1000000,                            // apple, blank
        1000001, 1000001, 1000001, 1000001,          // three lines, blank
        1000002, 1000002,                            // orphan, blank
        1000003, 1000003, 1000003,                   // apple, pomme, blank
        1000004, 1000004, 1000004,                   // stacked text, answer, blank
    };
    EXPECT_EQ(listing.LineQids(), expected);
    EXPECT_EQ(listing.Lines().size(), qsizetype(expected.size()));
    // Rows 2 to 5 belong to 1000001, so row 5 is its blank line.
    EXPECT_EQ(listing.Lines().at(5), QString());
}

TEST_F(QuestionListingTest, BuildReplacesWhatWasThereAndUnknownQuestionsGiveNoLines)
{
    Build(32, false);
    // The second Build replaces the first and drops unknown 999. Question 1000002 has no text, so
    // its answer follows an empty column padded to 8.
    listing.Build({999, 1000002}, db.handle, 8, false);
    EXPECT_EQ(listing.Lines(), QStringList{QStringLiteral("        orphan")});
    EXPECT_EQ(listing.LineQids(), std::vector<int>{1000002});
    // With no texts the fit width is 0 + 5.
    EXPECT_EQ(FitWidthOf({}), 5);
}

TEST_F(QuestionListingTest, AQuestionListedTwiceShowsTwiceAndARenewalRenewsBothUnderAnyLock)
{
    listing.Build({1000003, 1000000, 1000003}, db.handle, 32, false);
    EXPECT_EQ(listing.LineQids(), (std::vector<int>{1000003, 1000003, 1000000, 1000003, 1000003}));
    // Row 2 is question 1000000: りんご is 6 wide, so padding to 32 adds 26 spaces before the answer.
    EXPECT_EQ(listing.Line(2), QStringLiteral("りんご") + QString(26, u' ') + QStringLiteral("apple"));
    // Past the end, Line gives an empty string and LineQid gives -1.
    EXPECT_EQ(listing.Line(5), QString()) << "no line past the end";
    EXPECT_EQ(listing.LineQid(5), -1);

    // The question as its save stored it, shown while another program has taken the
    // database since: the listing reads nothing, so the row is the stored one at once.
    sqliteplus::Connection otherProgram;
    otherProgram.Open(db.handle->GetConnection()->FilePath());
    zdb3::Question stored = zdb3::ReadWholeQuestion(db.handle, 1000003).value();
    for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
        const QString answer = QStringLiteral("pear under ") + QString::fromLatin1(lock.what);
        // With a single answer, 1000003 takes one line, so both of its copies shrink to equal
        // lines.
        stored.SetAnswerList({answer});
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), lock.begin));
        // A no-op update makes the other connection take a write lock even after a deferred BEGIN.
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), QStringLiteral("UPDATE question SET utime=utime")));
        QElapsedTimer took;
        took.start();
        listing.Renew(stored);
        // Renew must finish well within a quarter of the busy timeout, which shows it does not
        // wait on the database.
        EXPECT_LT(took.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 4) << lock.what;
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), QStringLiteral("ROLLBACK")));
        EXPECT_EQ(listing.LineQids(), (std::vector<int>{1000003, 1000000, 1000003})) << lock.what;
        EXPECT_EQ(listing.Lines().at(0), listing.Lines().at(2)) << lock.what;
        EXPECT_TRUE(listing.Lines().at(0).endsWith(answer)) << lock.what;
    }
}

TEST_F(QuestionListingTest, ALongListingIsTheListingsOfItsQuestionsInTurn)
{
    // Long enough to be read in several queries and to keep its texts in large blocks; the
    // unknown id and the repeats fall on the queries' edges too.
    const std::vector<int> kinds = {1000004, 999, 1000001, 1000003, 1000000, 1000002, 1000003};
    std::vector<int> qids;
    // 30000 ids cycle through the seven kinds, so the unknown id and the repeats recur throughout.
    for (int i = 0; i < 30000; ++i)
        qids.push_back(kinds[size_t(i) % kinds.size()]);
    listing.Build(qids, db.handle, 32, true);

    // The expected result is each id listed alone, concatenated in order.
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

// The listing of one question as it is meant to be, made the plain way: the items are the
// non-empty pieces between CR LF pairs; a question whose widest text passes width - 5 is
// stacked, else each text is padded to the column and its answer follows.
QStringList MeantLines(const QString &question, const QString &answer, int width, bool blankLines)
{
    // Only CR LF splits, and SkipEmptyParts drops the empty items.
    const QStringList texts = question.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList answers = answer.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    int widestText = 0;
    for (const QString &text : texts)
        widestText = std::max(widestText, DisplayWidth(text));
    QStringList lines;
    // A text wider than width - 5 stacks the question: at width 16, りんご three times is 18 wide,
    // above 11, so each answer goes on its own line after 16 spaces.
    if (widestText > width - 5) {
        lines = texts;
        for (const QString &item : answers)
            lines << QString(width, u' ') + item;
    } else {
        // Rows run to the larger count. A row with an answer pads its text (empty past the last
        // text) to the column; a row without one keeps the bare text.
        for (qsizetype i = 0; i < std::max(texts.size(), answers.size()); ++i) {
            const QString text = texts.value(i);
            lines << (i < answers.size() ? PadToDisplayWidth(text, width) + answers[i] : text);
        }
    }
    if (blankLines)
        lines << QString();
    return lines;
}

int FirstWidestRow(const QStringList &lines)
{
    // An empty list gives -1.
    int widest = lines.isEmpty() ? -1 : 0;
    for (int row = 1; row < lines.size(); ++row)
        if (DisplayWidth(lines[row]) > DisplayWidth(lines[widest]))
            widest = row;
    return widest;
}

class OneQuestionListingTest : public QuestionListingTest
{
protected:
    static constexpr int kQid = 2000000;

    // The listing of the one question made of these columns.
    void ListOne(const QString &question, const QString &answer, int width, bool blankLines = false)
    {
        // The previous row for kQid is deleted first, so each call lists only the new content.
        ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("DELETE FROM question WHERE qid=%1").arg(kQid)));
        ASSERT_TRUE(modelrows::AddQuestion(db.handle, modelrows::QuestionInNoMode(kQid, question, answer)));
        listing.Build({kQid}, db.handle, width, blankLines);
    }
};

TEST_F(OneQuestionListingTest, OnlyCrLfSeparatesItemsAndEmptyItemsAreLeftOut)
{
    struct Case
    {
        const char *what;
        QString question;
        QString answer;
        int width;
    };
    const Case cases[] = {
        {"an empty line between texts", QStringLiteral("a\r\n\r\nb"), QStringLiteral("x"), 16},
        {"texts and answers ended by CR LF", QStringLiteral("a\r\nb\r\n"), QStringLiteral("x\r\ny\r\n"), 16},
        {"the last line without a line end", QStringLiteral("a\r\nb"), QStringLiteral("x\r\n\r\ny"), 16},
        {"a lone CR or LF stays in its item", QStringLiteral("a\nb\rc"), QStringLiteral("x\ry"), 16},
        {"only line ends", QStringLiteral("\r\n\r\n"), QStringLiteral("\r\nx"), 16},
        {"nothing at all", QString(), QString(), 16},
        {"stacked: a text wider than the column", QStringLiteral("りんごりんごりんご"), QStringLiteral("x\r\ny"), 16},
        {"more answers than texts", QStringLiteral("一"), QStringLiteral("x\r\ny\r\nz"), 8},
    };
    for (const Case &c : cases) {
        for (const bool blankLines : {false, true}) {
            ListOne(c.question, c.answer, c.width, blankLines);
            const QStringList meant = MeantLines(c.question, c.answer, c.width, blankLines);
            EXPECT_EQ(listing.Lines(), meant) << c.what << blankLines;
            EXPECT_EQ(listing.WidestLineRow(), FirstWidestRow(meant)) << c.what << blankLines;
            // Text is empty when there are no lines, and otherwise ends with a newline.
            EXPECT_EQ(listing.Text(), meant.isEmpty() ? QString() : meant.join(u'\n') + u'\n') << c.what;
        }
    }
}

TEST_F(OneQuestionListingTest, ACellHoldsTheHeadOfItsLineAndNeverHalfACharacter)
{
    // Cells are cut at kListCellChars UTF-16 units, and a surrogate pair that would straddle the
    // limit is dropped whole.
    const QString apple = QString::fromUcs4(U"\U0001F34E"); // two UTF-16 units
    const QString longText = QString(2000, u'q');
    struct Case
    {
        const char *what;
        QString question;
        QString answer;
        int row;
        QString cell;
    };
    const Case cases[] = {
        {"a short line whole", QStringLiteral("一"), QStringLiteral("apple"), 0,
         QStringLiteral("一") + QString(6, u' ') + QStringLiteral("apple")},
        {"a long text cut at the limit", longText, QStringLiteral("a"), 0, QString(kListCellChars, u'q')},
        {"its answer below, whole", longText, QStringLiteral("a"), 1, QString(8, u' ') + QStringLiteral("a")},
        {"a long answer cut with its indent", longText, QString(2000, u'a'), 1,
         QString(8, u' ') + QString(kListCellChars - 8, u'a')},
        {"a pair across the limit left out whole", QString(kListCellChars - 1, u'x') + apple + QStringLiteral("tail"),
         QStringLiteral("a"), 0, QString(kListCellChars - 1, u'x')},
        {"a pair ending at the limit kept", QString(kListCellChars - 2, u'x') + apple + QStringLiteral("tail"),
         QStringLiteral("a"), 0, QString(kListCellChars - 2, u'x') + apple},
        {"exactly as long as a cell", QString(kListCellChars, u'x'), QString(), 0, QString(kListCellChars, u'x')},
    };
    QuestionListModel model;
    for (const Case &c : cases) {
        ListOne(c.question, c.answer, 8);
        // Cell is the head of the line cut at the limit, while Line stays whole.
        EXPECT_EQ(listing.Cell(c.row), c.cell) << c.what;
        EXPECT_TRUE(listing.Line(c.row).startsWith(c.cell)) << c.what << ": the line itself stays whole";
        model.Load({kQid}, db.handle);
        model.Layout(8, false);
        // The model lays out the same question at width 8 and must display the same cell text.
        EXPECT_EQ(model.data(model.index(c.row), Qt::DisplayRole).toString(), c.cell) << c.what;
    }
    EXPECT_EQ(listing.Cell(2), QString()) << "no cell past the end";
}

TEST_F(OneQuestionListingTest, AQuestionOfManyLinesIsListedAsMeant)
{
    // Lines of every kind, empty ones among them, and more answers than one: each line of
    // such a question is found by where its item ends, not by going through those before.
    QStringList textLines;
    // 60000 lines: every seventh is empty and is dropped, every fifth of the rest is full-width,
    // and they are joined with CR LF.
    for (int i = 0; i < 60000; ++i)
        textLines << (i % 7 == 0 ? QString() : i % 5 == 0 ? QStringLiteral("第%1行").arg(i) : QStringLiteral("line %1").arg(i));
    const QString question = textLines.join(QStringLiteral("\r\n"));
    const QString answer = QStringLiteral("first\r\nsecond\r\nthe third and widest answer");
    for (const int width : {8, 32}) {
        ListOne(question, answer, width, true);
        const QStringList meant = MeantLines(question, answer, width, true);
        ASSERT_EQ(listing.LineCount(), meant.size()) << width;
        EXPECT_EQ(listing.Lines(), meant) << width;
        EXPECT_EQ(listing.Text(), meant.join(u'\n') + u'\n') << width;
        EXPECT_EQ(listing.WidestLineRow(), FirstWidestRow(meant)) << width;
        EXPECT_EQ(listing.LineQids(), std::vector<int>(size_t(meant.size()), kQid)) << width;
    }
    for (const char *edited : {"edited once", "edited twice"}) {
        const QString newAnswer = QString::fromLatin1(edited);
        zdb3::Question stored = zdb3::ReadWholeQuestion(db.handle, kQid).value();
        stored.SetAnswerList({newAnswer});
        // Renew lays the question out again at the width of the last Build, 32.
        listing.Renew(stored);
        EXPECT_EQ(listing.Lines(), MeantLines(question, newAnswer, 32, true)) << edited;
    }
}

TEST_F(QuestionListingTest, TheTextIsHandedOnInPiecesAndAFalseFromEitherSideStopsIt)
{
    std::vector<int> qids;
    // 10000 ids cycle over the five fixture questions.
    for (int i = 0; i < 10000; ++i)
        qids.push_back(ListingDatabase::Qids()[size_t(i) % 5]);
    std::vector<std::pair<qint64, qint64>> heard;
    const auto hear = [&](qint64 done, qint64 total) {
        heard.emplace_back(done, total);
        return true;
    };
    // Load reports in several parts and ends at (10000, 10000).
    ASSERT_TRUE(listing.Load(qids, db.handle, hear));
    EXPECT_EQ(heard.back(), std::make_pair(qint64(10000), qint64(10000)));
    EXPECT_GT(heard.size(), 1u) << "read in parts, each told";
    listing.Layout(32, false);
    heard.clear();
    QString text;
    qsizetype longestPiece = 0;
    const auto gather = [&](QStringView piece) {
        text += piece;
        longestPiece = std::max(longestPiece, piece.size());
        return true;
    };
    // WriteText hands the text to gather in pieces and reports once per question, giving 10000
    // reports.
    EXPECT_TRUE(listing.WriteText(gather, hear));
    EXPECT_EQ(text, listing.Text());
    EXPECT_LT(longestPiece, text.size()) << "handed on in pieces, never held whole";
    EXPECT_EQ(heard.size(), 10000u);
    EXPECT_EQ(heard.back(), std::make_pair(qint64(10000), qint64(10000)));

    int calls = 0;
    // Returns false on its first call, so each run below stops after one call and returns false,
    // whether the stop comes from the progress callback, the piece sink or Load.
    const auto stopAtOnce = [&](qint64, qint64) { return ++calls > 1; };
    EXPECT_FALSE(listing.WriteText(gather, stopAtOnce));
    EXPECT_EQ(calls, 1);
    calls = 0;
    EXPECT_FALSE(listing.WriteText([&](QStringView) { return ++calls > 1; }));
    EXPECT_EQ(calls, 1) << "a write that fails stops it";
    calls = 0;
    EXPECT_FALSE(listing.Load(qids, db.handle, stopAtOnce));
    EXPECT_EQ(calls, 1);
}

} // namespace
