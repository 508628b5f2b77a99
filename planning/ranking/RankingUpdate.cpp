/*
 * Runs one update exchange for the named learner and collects the message boxes it calls for in
 * notices_, which the caller shows after Run returns. The request is built from a month-rolled
 * copy of the record, so a failure before the reply leaves the file as it was. Only after a
 * successful reply are the roll-over and the reply applied to the stored record, and then the file
 * is saved.
 */
#include "planning/ranking/RankingUpdate.h"

#include "db/PointInfoFile.h"
#include "planning/ranking/HttpGetText.h"

namespace {

const QString kTotalCaption = QStringLiteral("総合ランキング");
const QString kMonthCaption = QStringLiteral("月間ランキング");

} // namespace

RankingUpdate::RankingUpdate(Target target, QString server, int timeoutMsec)
    : target_(std::move(target)), server_(std::move(server)), timeoutMsec_(timeoutMsec)
{
}

PointInfo &RankingUpdate::Record()
{
    // When no record has the learner's name, one is added under it and its index is used.
    const int index = target_.file.Find(target_.userName);
    return target_.file.At(index >= 0 ? index : target_.file.AddRecord(target_.userName));
}

void RankingUpdate::Notice(const QString &caption, const QString &text, RankingNotice::Icon icon)
{
    notices_.push_back({caption, text, icon});
}

bool RankingUpdate::Run(bool show, qint64 now)
{
    notices_.clear();
    QString password;
    int oldTotalRank = 0;
    int oldMonthRank = 0;
    QString query;
    {
        PointInfo &record = Record();
        if (!record.GetRankingPassword(password)) {
            Notice(QString(), QStringLiteral("パスワードを資格情報ストアから読み出せませんでした。"));
            return false;
        }
        // Sent from a copy: nothing stored changes unless the exchange succeeds.
        PointInfo sent = record;
        RankingExchange::RollOverMonth(sent, now);
        // Taken after the roll-over: in a new month the old month rank is 0, so no month rank
        // message follows.
        oldTotalRank = sent.TotalRank();
        oldMonthRank = sent.MonthRank();
        query = RankingExchange::BuildQuery(sent, sent.RankingId(), password, sent.RankingComment());
    }
    QString reply;
    if (!HttpGetText(RankingExchange::ServerUrl(server_, RankingExchange::kUpdatePath), query, reply,
                     RankingExchange::kAgent, timeoutMsec_)) {
        Notice(QString(), reply);
        return false;
    }

    // Looked up again: the file may have gained records while the request ran.
    PointInfo &record = Record();
    RankingExchange::RollOverMonth(record, now);
    const RankingExchange::ReplyOutcome outcome = RankingExchange::ApplyReply(reply, record, now);
    if (outcome.message)
        Notice(QStringLiteral("受信メッセージ"), *outcome.message);
    if (outcome.invalid)
        Notice(QString(), QStringLiteral("ユーザ名とパスワードが間違っています。"));
    // The reply's changes stay in the record even when saving fails; Run then still returns true,
    // with a warning notice.
    if (!target_.file.Save(target_.filePath))
        Notice(QString(), QStringLiteral("ランキング情報をファイルに保存できませんでした。"), RankingNotice::Icon::Warning);

    if (show) {
        auto rankMessage = [this](int rank, int oldRank, int points, int next, const QString &caption) {
            const RankingExchange::RankMessage message =
                RankingExchange::MakeRankMessage(rank, oldRank, points, next, caption);
            Notice(caption, message.text, message.warning ? RankingNotice::Icon::Warning : RankingNotice::Icon::Information);
        };
        // Only a ranking whose rank was nonzero before the exchange gets a message. Notices come
        // in this order: received message, invalid login, save failure, total, month.
        if (oldTotalRank != 0)
            rankMessage(record.TotalRank(), oldTotalRank, record.ServerTotal().Points(), outcome.nextPoint, kTotalCaption);
        if (oldMonthRank != 0)
            rankMessage(record.MonthRank(), oldMonthRank, record.ServerMonth().Points(), outcome.nextPointMonth,
                        kMonthCaption);
    }
    return true;
}
