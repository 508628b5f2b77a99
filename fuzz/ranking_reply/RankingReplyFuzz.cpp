// The ranking server's reply as the client reads it: any bytes, decoded from code page 932
// the way the exchange decodes the page, then applied to a learner's record, and the rank
// messages made from what it left there.
//
// Input: the reply's bytes. What must hold:
// - a pending total changes only by being cleared, and only when the reply carried items;
// - a reply without items changes nothing but the total rank and users of "invalid";
// - the message after "msg=" is the end of the reply as read;
// - the rank messages take the differences of any two ints without overflow: the points
//   still needed are the server's next points less its points, counted wider than int.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"

#include "db/PointInfo.h"
#include "planning/ranking/RankingExchange.h"
#include "platform/TextCodec.h"

#include <QRegularExpression>

namespace {

PointStat Pending(int value)
{
    PointStat block;
    block.SetCorrect(value);
    block.SetIncorrect(value + 1);
    block.SetPoints(value + 2);
    block.SetSeconds(value + 3);
    return block;
}

bool KeptOrCleared(int after, int before)
{
    return after == before || after == 0;
}

void CheckPendingBlock(const PointStat &after, const PointStat &before, bool anyKey)
{
    if (!anyKey) {
        FUZZ_CHECK(after.RawBytes() == before.RawBytes());
        return;
    }
    FUZZ_CHECK(KeptOrCleared(after.Correct(), before.Correct()));
    FUZZ_CHECK(KeptOrCleared(after.Incorrect(), before.Incorrect()));
    FUZZ_CHECK(KeptOrCleared(after.Points(), before.Points()));
    FUZZ_CHECK(KeptOrCleared(after.Seconds(), before.Seconds()));
}

void CheckRankMessage(int rank, int oldRank, int serverPoints, int nextPoints)
{
    const RankingExchange::RankMessage message =
        RankingExchange::MakeRankMessage(rank, oldRank, serverPoints, nextPoints, QStringLiteral("総合ランキング"));
    static const QRegularExpression kTail(QStringLiteral("あと (-?\\d+) ポイントで (-?\\d+) 位です$"));
    const QRegularExpressionMatch tail = kTail.match(message.text);
    const qint64 needed = qint64(nextPoints) - serverPoints;
    FUZZ_CHECK(tail.hasMatch() == (needed > 0));
    if (tail.hasMatch()) {
        FUZZ_CHECK(tail.captured(1).toLongLong() == needed);
        FUZZ_CHECK(tail.captured(2).toLongLong() == qint64(rank) - 1);
    }
    FUZZ_CHECK(message.warning == (rank > oldRank));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString reply = TextCodec::DecodeCp932(input.Rest());

    PointInfo before;
    before.PendingTotal() = Pending(10);
    before.PendingMonth() = Pending(20);
    before.ServerTotal().SetPoints(1000);
    before.SetTotalRank(40);
    before.SetTotalUsers(400);
    before.SetMonthRank(4);
    PointInfo record = before;
    const qint64 now = 1'800'000'000;
    const RankingExchange::ReplyOutcome outcome = RankingExchange::ApplyReply(reply, record, now);

    CheckPendingBlock(record.PendingTotal(), before.PendingTotal(), outcome.anyKey);
    CheckPendingBlock(record.PendingMonth(), before.PendingMonth(), outcome.anyKey);
    if (!outcome.anyKey) {
        PointInfo expected = before;
        if (outcome.invalid) {
            expected.SetTotalRank(0);
            expected.SetTotalUsers(0);
        }
        FUZZ_CHECK(record.ToBytes() == expected.ToBytes());
    }
    FUZZ_CHECK(!outcome.totalRankReceived || record.TotalAnswerTime() == now);
    if (outcome.message) {
        const QString read = QString(reply).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        FUZZ_CHECK(read.endsWith(QStringLiteral("msg=") + *outcome.message));
    }
    CheckRankMessage(record.TotalRank(), before.TotalRank(), record.ServerTotal().Points(), outcome.nextPoint);
    CheckRankMessage(record.MonthRank(), before.MonthRank(), record.ServerMonth().Points(), outcome.nextPointMonth);
    return 0;
}
