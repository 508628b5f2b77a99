/*
 * Tests the ranking exchange in two layers. The free functions come first: BuildQuery turns a
 * record's pending totals and account into the GET query, ApplyReply reads the server's key=value
 * reply into a PointInfo record, MakeRankMessage words a rank change, RollOverMonth clears the
 * month, and RankingRows builds the display rows. RankingUpdateTest then runs RankingUpdate end to
 * end against a local TestHttpServer, with a PointInfoFile backed by an in-memory credential
 * store. Those tests check the request sent, the notices produced, and that each failure leaves
 * the record and its file as SetUp left them.
 */
#include "db/PointInfoFile.h"
#include "planning/ranking/HttpGetText.h"
#include "planning/ranking/RankingExchange.h"
#include "planning/ranking/RankingRows.h"
#include "planning/ranking/RankingUpdate.h"
#include "tests/support/MemoryCredentialStore.h"
#include "platform/TextCodec.h"
#include "tests/support/TestHttpServer.h"

#include <QDateTime>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using namespace RankingExchange;

// Seconds since the epoch for a local wall-clock date, not a UTC one; the hour defaults to noon.
qint64 LocalTime(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0)).toSecsSinceEpoch();
}

// Builds a PointStat with every field set; the latest set and question default to empty strings.
PointStat Block(int correct, int incorrect, int points, int seconds, qint64 latest, const QString &set = {},
                const QString &question = {})
{
    PointStat block;
    block.SetCorrect(correct);
    block.SetIncorrect(incorrect);
    block.SetPoints(points);
    block.SetSeconds(seconds);
    block.SetLatestTime(latest);
    block.SetLatestSet(set);
    block.SetLatestQuestion(question);
    return block;
}

// The query's keys must come in a fixed order, and every value must be percent-encoded.
TEST(RankingExchange, QueryCarriesEveryValueEncodedInTheServersOrder)
{
    const qint64 now = LocalTime(2026, 12, 14);
    PointInfo record;
    record.PendingTotal() = Block(12, 3, 150, 600, now, QStringLiteral("英語/単語 1"), QStringLiteral("a&b"));
    record.PendingMonth() = Block(2, 1, 20, 60, now, QStringLiteral("x"), QStringLiteral("y=z"));
    const QString query = BuildQuery(record, QStringLiteral("hana ko"), QStringLiteral("p&ss=1%"),
                                     QStringLiteral("よろしく & どうぞ"));
    // Splitting on '&' only works because every '&' inside a value is encoded: as %26 in the
    // password and question, and as the full-width sign in the comment.
    const QStringList items = query.split(u'&');
    QStringList keys;
    for (const QString &item : items)
        keys << item.section(u'=', 0, 0);
    // Nineteen keys: five account keys, then the seven keys of the total block, then the same
    // seven with "_m" for the month block.
    EXPECT_EQ(keys.join(u','), QStringLiteral("id,pass,ver,com,diffupdate,nc,ni,p,rq,ls,sec,lt,nc_m,ni_m,p_m,rq_m,ls_m,"
                                              "sec_m,lt_m"));
    // The space in the id is sent as %20, not as '+'.
    EXPECT_EQ(items[0], QStringLiteral("id=hana%20ko"));
    // '&', '=' and '%' in the password become %26, %3D and %25, so the password cannot break the
    // query apart.
    EXPECT_EQ(items[1], QStringLiteral("pass=p%26ss%3D1%25"));
    EXPECT_EQ(items[2], QStringLiteral("ver=8.2.2"));
    // The comment's "&" goes as the full-width one.
    EXPECT_EQ(QUrl::fromPercentEncoding(items[3].mid(4).toLatin1()), QStringLiteral("よろしく ＆ どうぞ"));
    // Items 5 to 11 are the total block: rq carries the latest question and ls the latest set,
    // with '/' and the space encoded, and lt is the latest time in seconds.
    EXPECT_EQ(items.mid(5, 7).join(u'&'),
              QStringLiteral("nc=12&ni=3&p=150&rq=a%26b&ls=%E8%8B%B1%E8%AA%9E%2F%E5%8D%98%E8%AA%9E%201&sec=600&lt=%1")
                  .arg(now));
    // Index 15 is rq_m, the fourth key of the month block, which starts at index 12.
    EXPECT_EQ(items[15], QStringLiteral("rq_m=y%3Dz"));
}

// Each acknowledging key clears only its own pending field, leaving the rest to be sent again.
TEST(RankingExchange, ReplyItemsSetRanksAndClearOnlyTheAcknowledgedTotals)
{
    PointInfo record;
    record.PendingTotal() = Block(5, 2, 50, 30, 1);
    record.PendingMonth() = Block(5, 2, 50, 30, 1);
    const qint64 now = 1'800'000'000;
    // CRLF line ends are read like bare newlines.
    const ReplyOutcome outcome =
        ApplyReply(QStringLiteral("rank=12\r\nusers=340\r\nnextpoint=1500\r\nnewpoint=1450\r\nrank_m=3\r\nusers_m=40\r\n"
                                  "newcorrect_m=77\r\n"),
                   record, now);
    EXPECT_TRUE(outcome.totalRankReceived);
    EXPECT_TRUE(outcome.monthRankReceived);
    // nextpoint is handed back in the outcome for the rank message and is not stored in the
    // record.
    EXPECT_EQ(outcome.nextPoint, 1500);
    EXPECT_EQ(record.TotalRank(), 12);
    EXPECT_EQ(record.TotalUsers(), 340);
    // newpoint replaces the server's total points (1400 becomes 1450 here) and zeroes the pending
    // points it acknowledges.
    EXPECT_EQ(record.ServerTotal().Points(), 1450);
    EXPECT_EQ(record.PendingTotal().Points(), 0);
    // Totals the server did not acknowledge stay to be sent again.
    EXPECT_EQ(record.PendingTotal().Correct(), 5);
    EXPECT_EQ(record.PendingTotal().Seconds(), 30);
    EXPECT_EQ(record.MonthRank(), 3);
    EXPECT_EQ(record.MonthUsers(), 40);
    // newcorrect_m acknowledges only the month's correct count, so the month's pending points (50)
    // remain.
    EXPECT_EQ(record.ServerMonth().Correct(), 77);
    EXPECT_EQ(record.PendingMonth().Correct(), 0);
    EXPECT_EQ(record.PendingMonth().Points(), 50);
    // Both answer times take the now passed to ApplyReply.
    EXPECT_EQ(record.TotalAnswerTime(), now);
    EXPECT_EQ(record.MonthAnswerTime(), now);
}

// Each reply is matched to the rank, users, message and invalid flag it should leave.
TEST(RankingExchange, ReplyScanStopsWhereTheItemsStop)
{
    const struct {
        const char *reply;
        int rank;
        int users;
        const char *message;
        // The fourth case shows that a reply holding "invalid" leaves rank and users at 0, even
        // though both were read before it.
        bool invalid;
    } cases[] = {
        // A key followed by letters is no item, and the scan goes no further.
        {"rank=abc\nusers=5\n", 0, 0, nullptr, false},
        {"users=5\nmsg=お知らせ\n二行目\n", 0, 5, "お知らせ\n二行目\n", false},
        // "msg=" is only seen at the cursor.
        {"garbage msg=x", 0, 0, nullptr, false},
        {"rank=4\nusers=9\ninvalid\n", 0, 0, nullptr, true},
        {"rank=-2\nusers=7", -2, 7, nullptr, false},
        {"<html>Not Found</html>", 0, 0, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        PointInfo record;
        // A fresh record per case, so nothing carries over from the case before.
        const ReplyOutcome outcome = ApplyReply(QString::fromUtf8(c.reply), record, 1);
        EXPECT_EQ(record.TotalRank(), c.rank);
        EXPECT_EQ(record.TotalUsers(), c.users);
        // An absent message compares as "(none)" on both sides, so an absent message and an empty
        // one are told apart.
        EXPECT_EQ(outcome.message.value_or(QStringLiteral("(none)")),
                  c.message ? QString::fromUtf8(c.message) : QStringLiteral("(none)"));
        EXPECT_EQ(outcome.invalid, c.invalid);
    }
}

// A reply that never ends its keys is cut off after a fixed number of rounds.
TEST(RankingExchange, ScanEndsAfterAHundredRounds)
{
    QString reply;
    // 150 "users" items carrying the values 0 to 149.
    for (int i = 0; i < 150; ++i)
        reply += QStringLiteral("users=%1\n").arg(i);
    PointInfo record;
    // Without a cap, users would end at 149; a cap of 100 rounds leaves the value of the hundredth
    // item, 99.
    ApplyReply(reply, record, 1);
    // Each round reads every key once in turn: "users" once a round.
    EXPECT_EQ(record.TotalUsers(), 99);
}

// The arguments are the new rank, the old rank, the server points, the next rank's points and the
// caption.
TEST(RankingExchange, RankMessagesTellTheChangeAndThePointsStillNeeded)
{
    const RankMessage up = MakeRankMessage(12, 20, 1450, 1500, QStringLiteral("総合ランキング"));
    // From rank 20 up to 12: 1500 - 1450 = 50 points are still needed, for rank 12 - 1 = 11.
    EXPECT_EQ(up.text, QStringLiteral("総合ランキングの順位が上がりました！\nこの調子でがんばろう！！\n"
                                      "\n------------------------------\n  現在の順位：12 位\n  前回の順位：20 位\n"
                                      "------------------------------\n\nあと 50 ポイントで 11 位です"));
    EXPECT_FALSE(up.warning);
    const RankMessage down = MakeRankMessage(8, 5, 100, 90, QStringLiteral("月間ランキング"));
    // From rank 5 down to 8: a warning, and no "points still needed" line.
    EXPECT_TRUE(down.text.startsWith(QStringLiteral("月間ランキングの順位が下がってしまいました…。\n負けずにがんばりましょう！\n")));
    EXPECT_FALSE(down.text.contains(QStringLiteral("ポイントで")));
    EXPECT_TRUE(down.warning);
    const RankMessage same = MakeRankMessage(5, 5, 100, 100, QStringLiteral("総合ランキング"));
    // An unchanged rank yields an empty text, so no notice is made from it.
    EXPECT_TRUE(same.text.isEmpty());
}

// Numbers in the reply are read exactly within int and refused beyond it; the message's arithmetic
// does not overflow at the ends of int.
TEST(RankingExchange, NumbersAtTheEdgesOfIntAreReadOrRefusedWithoutOverflow)
{
    const struct {
        const char *reply;
        bool read;  // newpoint taken
        int points; // the server points then
    } cases[] = {
        {"newpoint=-2147483648\n", true, INT_MIN},
        {"newpoint=2147483647\n", true, INT_MAX},
        {"newpoint=0000000000000000000042\n", true, 42},
        // Outside int, or no number at all: no item, and the scan reads no further.
        {"newpoint=2147483648\nrank=3\n", false, 7},
        {"newpoint=-2147483649\n", false, 7},
        {"newpoint=99999999999999999999999\n", false, 7},
        {"newpoint=-\n", false, 7},
        {"newpoint=--5\n", false, 7},
        {"newpoint=\n", false, 7},
        {"newpoint=１２\n", false, 7}, // full-width digits
    };
    // Server points start at 7 and pending at 5: a refused newpoint leaves 7 and 5, and a read one
    // sets the points and zeroes the pending 5.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        PointInfo record;
        record.ServerTotal().SetPoints(7);
        record.PendingTotal().SetPoints(5);
        // Leading zeros are accepted; a lone or doubled sign, an empty value and full-width digits
        // are refused.
        ApplyReply(QString::fromUtf8(c.reply), record, 1);
        EXPECT_EQ(record.ServerTotal().Points(), c.points);
        EXPECT_EQ(record.PendingTotal().Points(), c.read ? 0 : 5);
        // TotalRank stays 0 in every case, even where "rank=3" follows a refused newpoint, because
        // the scan stops at the refused item.
        EXPECT_EQ(record.TotalRank(), 0);
    }

    // The points still needed and the next rank at the far ends of int.
    const struct {
        int rank;
        int serverPoints;
        int nextPoints;
        const char *tail;
    } messages[] = {
        {INT_MIN, INT_MIN, INT_MAX, "あと 4294967295 ポイントで -2147483649 位です"},
        {1, INT_MIN, 0, "あと 2147483648 ポイントで 0 位です"},
        {INT_MAX, INT_MAX, INT_MIN, "前回の順位：5 位\n------------------------------\n\n"},
    };
    for (const auto &m : messages) {
        SCOPED_TRACE(m.tail);
        // The first case traces INT_MAX - INT_MIN = 4294967295 and INT_MIN - 1 = -2147483649, so
        // both are computed wider than int. The third case has next points below the server
        // points, so the text ends after the old-rank block with no points line.
        const RankMessage message = MakeRankMessage(m.rank, 5, m.serverPoints, m.nextPoints, QStringLiteral("総合ランキング"));
        // On failure the whole text is printed to show which ending was produced.
        EXPECT_TRUE(message.text.endsWith(QString::fromUtf8(m.tail))) << message.text.toStdString();
    }
}

// The month part of the record is cleared only when the given time falls in another month.
TEST(RankingExchange, NewMonthClearsTheMonthOnly)
{
    PointInfo record;
    record.PendingMonth() = Block(1, 1, 10, 5, LocalTime(2026, 11, 30));
    record.ServerMonth() = Block(9, 9, 90, 50, LocalTime(2026, 11, 30));
    record.PendingTotal() = Block(1, 1, 10, 5, LocalTime(2026, 11, 30));
    record.SetMonthRank(4);
    record.SetMonthUsers(10);
    PointInfo sameMonth = record;
    // A time in November, the month of the stored blocks, leaves the month rank at 4.
    RollOverMonth(sameMonth, LocalTime(2026, 11, 1));
    EXPECT_EQ(sameMonth.MonthRank(), 4);
    // December clears the month rank, the month users and both month blocks; the pending total
    // keeps its 10 points.
    RollOverMonth(record, LocalTime(2026, 12, 1));
    EXPECT_EQ(record.MonthRank(), 0);
    EXPECT_EQ(record.MonthUsers(), 0);
    EXPECT_EQ(record.PendingMonth().Points(), 0);
    EXPECT_EQ(record.ServerMonth().Points(), 0);
    EXPECT_EQ(record.PendingTotal().Points(), 10);
}

// The display rows show the rank, server points plus pending points, and the latest set and
// question.
TEST(RankingRows, PaintTheRankPointsAndDates)
{
    PointInfo record;
    record.ServerTotal() = Block(100, 20, 1450, 0, 0);
    record.PendingTotal() = Block(3, 1, 40, 0, 0, QStringLiteral("英語/単語"));
    std::vector<RankingRow> rows = RankingRows(record, false);
    // A rank of 0, one not yet received, is shown as "?".
    EXPECT_EQ(rows[0].value, QStringLiteral("? 位"));
    record.SetTotalRank(12);
    record.SetTotalUsers(340);
    rows = RankingRows(record, false);
    EXPECT_EQ(rows[0].value, QStringLiteral("12 位（340 人中）"));
    EXPECT_EQ(rows[1].label, QStringLiteral("ポイント"));
    // Points read as server + pending, 1450 + 40; the correct (row 2) and incorrect (row 3) rows
    // follow the same pattern.
    EXPECT_EQ(rows[1].value, QStringLiteral("1450 + 40"));
    EXPECT_TRUE(rows[1].blue);
    EXPECT_EQ(rows[2].value, QStringLiteral("100 + 3"));
    EXPECT_EQ(rows[3].value, QStringLiteral("20 + 1"));
    // The latest set comes from the pending block, the only block with one here; row 5, the latest
    // question, is empty because no block has one.
    EXPECT_EQ(rows[4].value, QStringLiteral("英語/単語"));
    EXPECT_TRUE(rows[5].value.isEmpty());
}

// The exchange against a local server: the learner "hanako" with a ranking account.
class RankingUpdateTest : public ::testing::Test
{
protected:
    // Adds "hanako" with ranking id "hana", a password holding '&', equal pending blocks, old
    // ranks 20 and 4 and 1400 server points. All of this is held in memory only; the file at path
    // is never written here, which ExpectNothingStoredChanged relies on.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("irank.dat"));
        PointInfo &record = file.At(file.AddRecord(QStringLiteral("hanako")));
        record.SetRankingId(QStringLiteral("hana"));
        // The password goes through the credential store, which can be made to fail.
        ASSERT_TRUE(record.SetRankingPassword(QStringLiteral("s3cret&")));
        record.PendingTotal() = Block(5, 2, 50, 30, now);
        record.PendingMonth() = Block(5, 2, 50, 30, now);
        record.SetTotalRank(20);
        record.SetMonthRank(4);
        record.ServerTotal().SetPoints(1400);
    }

    // Builds a fresh RankingUpdate for each call against the shared server, with a timeout in
    // milliseconds, and keeps its notices for the test.
    bool Run(bool show = true, int timeout = 5000)
    {
        RankingUpdate update({file, path, QStringLiteral("hanako")}, server.Address(), timeout);
        const bool ok = update.Run(show, now);
        notices = update.Notices();
        return ok;
    }
    // Looks the record up again on each call rather than holding a reference.
    PointInfo &Record() { return file.At(file.Find(QStringLiteral("hanako"))); }
    QStringList NoticeTexts() const
    {
        QStringList texts;
        // Each notice becomes "caption|text", so a notice with no caption reads "|text".
        for (const RankingNotice &notice : notices)
            texts << notice.caption + u'|' + notice.text;
        return texts;
    }
    // The SetUp values are still there and no file was written.
    void ExpectNothingStoredChanged()
    {
        EXPECT_EQ(Record().PendingTotal().Points(), 50);
        EXPECT_EQ(Record().PendingTotal().Correct(), 5);
        EXPECT_EQ(Record().PendingMonth().Seconds(), 30);
        EXPECT_EQ(Record().TotalRank(), 20);
        EXPECT_FALSE(QFile::exists(path));
    }

    QTemporaryDir dir;
    QString path;
    MemoryCredentialStore store;
    PointInfoFile file{store};
    TestHttpServer server;
    // Taken once when the fixture is built, so every Run in a test uses the same now.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    std::vector<RankingNotice> notices;
};

TEST_F(RankingUpdateTest, SendsOneGetWithTheAgentAndTheQueryInOrder)
{
    server.SetReply(200, "rank=12\nusers=340\nnextpoint=1500\nnewpoint=1450\n");
    ASSERT_TRUE(Run());
    ASSERT_EQ(server.Requests().size(), 1);
    const TestHttpServer::Request &request = server.Requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.Path(), "/zel/update.cgi");
    EXPECT_EQ(request.headers.value("user-agent"), "ZEL7");
    EXPECT_EQ(request.headers.value("accept"), "text/*");
    // Only the start is checked, since the month items follow. com is empty, diffupdate is 2, and
    // the '&' in the password is sent as %26.
    EXPECT_TRUE(request.RawQuery().startsWith("id=hana&pass=s3cret%26&ver=8.2.2&com=&diffupdate=2&nc=5&ni=2&p=50&"))
        << request.RawQuery().constData();
    EXPECT_EQ(Record().TotalRank(), 12);
    EXPECT_EQ(Record().ServerTotal().Points(), 1450);
    EXPECT_EQ(Record().PendingTotal().Points(), 0);
    EXPECT_TRUE(QFile::exists(path));
    // Two notices: the total rank rose from 20 to 12, and 1500 - 1450 = 50 points remain to rank
    // 11.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].caption, QStringLiteral("総合ランキング"));
    EXPECT_TRUE(notices[0].text.endsWith(QStringLiteral("あと 50 ポイントで 11 位です")));
    EXPECT_EQ(notices[1].caption, QStringLiteral("月間ランキング"));
}

TEST_F(RankingUpdateTest, RankDownIsAWarningAndNoMessagesWithoutShow)
{
    server.SetReply(200, "rank=25\nusers=340\nrank_m=4\n");
    ASSERT_TRUE(Run());
    ASSERT_FALSE(notices.empty());
    // 20 to 25 is a drop, so the notice carries the warning icon.
    EXPECT_EQ(notices[0].icon, RankingNotice::Icon::Warning);
    EXPECT_TRUE(notices[0].text.contains(QStringLiteral("現在の順位：25 位")));
    // With show false, rank messages are not made, though the reply is still applied.
    ASSERT_TRUE(Run(false));
    EXPECT_TRUE(notices.empty());
}

TEST_F(RankingUpdateTest, ServerMessagesAndAWrongPasswordAreShown)
{
    // The reply is sent as CP932 bytes; the message keeps its line breaks as newlines and is shown
    // even with show false.
    server.SetReply(200, TextCodec::EncodeCp932(QStringLiteral("msg=メンテナンス中です\r\n明日再開します\r\n")));
    ASSERT_TRUE(Run(false));
    EXPECT_EQ(NoticeTexts(), QStringList{QStringLiteral("受信メッセージ|メンテナンス中です\n明日再開します\n")});

    // "invalid" yields a captionless notice, sets the rank to 0 and keeps the pending points for
    // the next try.
    server.SetReply(200, "invalid\n");
    ASSERT_TRUE(Run(false));
    EXPECT_EQ(NoticeTexts(), QStringList{QStringLiteral("|ユーザ名とパスワードが間違っています。")});
    EXPECT_EQ(Record().TotalRank(), 0);
    EXPECT_EQ(Record().PendingTotal().Points(), 50);
}

TEST_F(RankingUpdateTest, ReplyCodedInCp932IsRead)
{
    // Raw bytes with no text codec applied by the test; RankingUpdate reads them as CP932.
    server.SetReply(200, QByteArray("msg=") + QByteArray::fromHex("82a082a282a4")); // あいう
    ASSERT_TRUE(Run(false));
    EXPECT_EQ(NoticeTexts(), QStringList{QStringLiteral("受信メッセージ|あいう")});
}

// Redirects, refusals and an empty body each yield one notice and leave the record and file
// unchanged.
TEST_F(RankingUpdateTest, FailuresAreToldAndChangeNothingStored)
{
    const struct {
        int status;
        QByteArray body;
        const char *message;
    } cases[] = {
        {302, "moved", "接続状況が不正です"},
        {301, "moved", "接続状況が不正です"},
        {401, "who", "接続状況が不正です"},
        {200, "", "HTML文書の取得に失敗しました"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        // Every reply carries a Location header to /elsewhere on the same server, so a followed
        // redirect would show up as a request to that path.
        server.SetReply(c.status, c.body, {{"Location", server.Address().toLatin1() + "/elsewhere"}});
        EXPECT_FALSE(Run());
        EXPECT_EQ(NoticeTexts(), QStringList{QStringLiteral("|") + QString::fromUtf8(c.message)});
        ExpectNothingStoredChanged();
    }
    // The redirect was not followed.
    for (const TestHttpServer::Request &request : server.Requests())
        EXPECT_EQ(request.Path(), "/zel/update.cgi");
}

// A page with no keys still counts as a success: Run returns true, but nothing in the record
// changes.
TEST_F(RankingUpdateTest, PageWithoutKeysIsReadButKeepsThePendingTotals)
{
    for (int status : {404, 500, 200}) {
        SCOPED_TRACE(status);
        server.SetReply(status, "<html><body>Not here</body></html>");
        EXPECT_TRUE(Run());
        EXPECT_EQ(Record().PendingTotal().Points(), 50);
        EXPECT_EQ(Record().PendingMonth().Correct(), 5);
        EXPECT_EQ(Record().TotalRank(), 20);
    }
}

TEST_F(RankingUpdateTest, RefusedConnectionAndSilentServerFail)
{
    // Listening on port 0 picks a free port; the probe closes at the end of the scope, so nothing
    // listens there and the connection is refused.
    quint16 freePort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        freePort = probe.serverPort();
    }
    RankingUpdate refused({file, path, QStringLiteral("hanako")}, QStringLiteral("http://127.0.0.1:%1").arg(freePort),
                          5000);
    EXPECT_FALSE(refused.Run(true, now));
    ASSERT_EQ(refused.Notices().size(), 1u);
    EXPECT_EQ(refused.Notices()[0].text, QStringLiteral("接続に失敗しました"));
    ExpectNothingStoredChanged();

    server.SetSilent(true);
    // A silent server with a 300 ms timeout: the request arrives once and is not retried.
    EXPECT_FALSE(Run(true, 300));
    EXPECT_EQ(NoticeTexts(), QStringList{QStringLiteral("|接続に失敗しました")});
    EXPECT_EQ(server.Requests().size(), 1);
    ExpectNothingStoredChanged();
}

// Replies that are cut short, oversized or too slow fail and change nothing.
TEST_F(RankingUpdateTest, CutOversizedAndEndlessRepliesFailAndChangeNothing)
{
    // 64 MiB, far past any allowed reply size.
    constexpr qint64 kEndless = 64 * 1024 * 1024;
    const struct {
        const char *what;
        std::function<void(TestHttpServer &)> serve;
    } cases[] = {
        // Cut after "newpoint=98" of "newpoint=98765": never stored as 98.
        {"cut", [](TestHttpServer &s) {
             // The header promises 40 bytes, but fewer follow before the connection closes.
             s.SetRawReply("HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\nrank=12\nnewpoint=98");
         }},
        {"cut without a status line", [](TestHttpServer &s) { s.SetRawReply("HTTP/1.1 200 OK\r\nConte"); }},
        {"too large, said at once", [](TestHttpServer &s) {
             // The body exceeds kMaxReplyBytes by the 7 bytes of "rank=1\n".
             s.SetReply(200, "rank=1\n" + QByteArray(HttpGetRequest::kMaxReplyBytes, '\n'));
         }},
        {"too large, without a length", [](TestHttpServer &s) {
             s.SetReply(200, "rank=1\n");
             // A body streamed without a Content-Length, so only the byte cap can end it.
             s.SetStreamedBody(kEndless);
         }},
        // A byte every 20 ms against a whole exchange of 300 ms.
        {"one byte at a time", [](TestHttpServer &s) {
             s.SetReply(200, "rank=1\nusers=2\nnewpoint=98765\n" + QByteArray(200, '\n'));
             // 7 + 8 + 15 + 200 = 230 body bytes at 20 ms each would take about 4.6 s, well past
             // the 300 ms timeout.
             s.SetTrickle(20);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A server per case, so each case starts with StreamedBytesSent at zero.
        TestHttpServer local;
        c.serve(local);
        RankingUpdate update({file, path, QStringLiteral("hanako")}, local.Address(), 300);
        EXPECT_FALSE(update.Run(true, now));
        ASSERT_EQ(update.Notices().size(), 1u);
        EXPECT_EQ(update.Notices()[0].text, QStringLiteral("接続に失敗しました"));
        ExpectNothingStoredChanged();
        // The 1400 server points from SetUp survive, and no partial newpoint is stored.
        EXPECT_EQ(Record().ServerTotal().Points(), 1400);
        // The endless body was stopped early: only what was in flight was sent.
        EXPECT_LT(local.StreamedBytesSent(), kEndless / 4);
    }
}

// A whole body is applied whatever the status: here a 404 still sets points and rank.
TEST_F(RankingUpdateTest, WholeRepliesOfEveryStatusAreStillPages)
{
    server.SetReply(404, "rank=12\nnewpoint=98765\n");
    ASSERT_TRUE(Run(false));
    EXPECT_EQ(Record().ServerTotal().Points(), 98765);
    EXPECT_EQ(Record().TotalRank(), 12);
}

// When the credential store fails, no request is sent and the notice does not show the password.
TEST_F(RankingUpdateTest, PasswordStoreThatFailsSendsNothing)
{
    store.SetFailing(true);
    server.SetReply(200, "rank=1\n");
    EXPECT_FALSE(Run());
    EXPECT_TRUE(server.Requests().isEmpty());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices[0].text.contains(QStringLiteral("s3cret")));
}

} // namespace
