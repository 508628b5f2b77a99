/*
 * Builds the update request from a learner's pending point blocks and folds the server's reply
 * back into the learner's record. BuildQuery sends only the pending counts, the ones the server
 * has not yet acknowledged. ApplyReply reads the reply's key=value items through ReadItem and the
 * ReplyKeys table, which move each acknowledged figure into the server block and zero its pending
 * twin. RollOverMonth runs on a record before either step. MakeRankMessage turns the old and new
 * ranks into the text shown afterwards.
 */
#include "planning/ranking/RankingExchange.h"

#include "db/PointInfo.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace RankingExchange {

namespace {

QString Encoded(const QString &value)
{
    // Percent-encodes the value's UTF-8 bytes; the result is plain ASCII, so reading it back as
    // Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

void AppendBlock(QStringList &items, const PointStat &block, const QString &suffix)
{
    // Each block gives seven items in a fixed order, every key carrying the suffix: a month block
    // with 3 correct answers starts with "nc_m=3". Only the two text fields need encoding.
    items << QStringLiteral("nc%1=%2").arg(suffix).arg(block.Correct())
          << QStringLiteral("ni%1=%2").arg(suffix).arg(block.Incorrect())
          << QStringLiteral("p%1=%2").arg(suffix).arg(block.Points())
          << QStringLiteral("rq%1=%2").arg(suffix, Encoded(block.LatestQuestion()))
          << QStringLiteral("ls%1=%2").arg(suffix, Encoded(block.LatestSet()))
          << QStringLiteral("sec%1=%2").arg(suffix).arg(block.Seconds())
          << QStringLiteral("lt%1=%2").arg(suffix).arg(block.LatestTime());
}

// "key=<integer>" at the cursor: the number, and the cursor past the key, "=", the digits
// and minus signs that follow, and one separator. A number outside int is no item, like a
// key followed by letters: nothing is read from it and the cursor stays.
bool ReadItem(const QString &text, qsizetype &cursor, const QString &key, int &value)
{
    const QString head = key + u'=';
    // The "=" is part of the match, so the key "rank" never reads an item such as "rank_m=5".
    if (QStringView(text).mid(cursor).left(head.size()) != head)
        return false;
    qsizetype end = cursor + head.size();
    qsizetype numberEnd = end;
    if (numberEnd < text.size() && text[numberEnd] == u'-')
        ++numberEnd;
    while (numberEnd < text.size() && text[numberEnd].isDigit() && text[numberEnd].unicode() < 128)
        ++numberEnd;
    bool ok = false;
    value = QStringView(text).mid(end, numberEnd - end).toInt(&ok);
    if (!ok)
        return false;
    while (end < text.size() && (text[end] == u'-' || (text[end].isDigit() && text[end].unicode() < 128)))
        ++end;
    // The skip before this passes every minus sign and digit, then one more character is passed as
    // the separator. Example: "rank=12\nusers=340" with cursor 0 gives value 12 and cursor 8, the
    // start of "users".
    cursor = end + 1;
    return true;
}

struct ReplyKey
{
    const char *name;
    std::function<void(PointInfo &, ReplyOutcome &, int)> apply;
};

// Tried in this order at every round. Each new* key stores the server's acknowledged figure and
// zeroes the matching pending one, so those counts are not sent again. The rank and users keys
// only store their value, and the two rank keys also flag the outcome.
const std::vector<ReplyKey> &ReplyKeys()
{
    static const std::vector<ReplyKey> keys = {
        {"rank", [](PointInfo &r, ReplyOutcome &o, int n) { r.SetTotalRank(n); o.totalRankReceived = true; }},
        {"users", [](PointInfo &r, ReplyOutcome &, int n) { r.SetTotalUsers(n); }},
        {"nextpoint", [](PointInfo &, ReplyOutcome &o, int n) { o.nextPoint = n; }},
        {"newpoint", [](PointInfo &r, ReplyOutcome &, int n) { r.ServerTotal().SetPoints(n); r.PendingTotal().SetPoints(0); }},
        {"newcorrect",
         [](PointInfo &r, ReplyOutcome &, int n) { r.ServerTotal().SetCorrect(n); r.PendingTotal().SetCorrect(0); }},
        {"newincorrect",
         [](PointInfo &r, ReplyOutcome &, int n) { r.ServerTotal().SetIncorrect(n); r.PendingTotal().SetIncorrect(0); }},
        {"newsec", [](PointInfo &r, ReplyOutcome &, int n) { r.ServerTotal().SetSeconds(n); r.PendingTotal().SetSeconds(0); }},
        {"rank_m", [](PointInfo &r, ReplyOutcome &o, int n) { r.SetMonthRank(n); o.monthRankReceived = true; }},
        {"users_m", [](PointInfo &r, ReplyOutcome &, int n) { r.SetMonthUsers(n); }},
        {"nextpoint_m", [](PointInfo &, ReplyOutcome &o, int n) { o.nextPointMonth = n; }},
        {"newpoint_m",
         [](PointInfo &r, ReplyOutcome &, int n) { r.ServerMonth().SetPoints(n); r.PendingMonth().SetPoints(0); }},
        {"newcorrect_m",
         [](PointInfo &r, ReplyOutcome &, int n) { r.ServerMonth().SetCorrect(n); r.PendingMonth().SetCorrect(0); }},
        {"newincorrect_m",
         [](PointInfo &r, ReplyOutcome &, int n) { r.ServerMonth().SetIncorrect(n); r.PendingMonth().SetIncorrect(0); }},
        {"newsec_m",
         [](PointInfo &r, ReplyOutcome &, int n) { r.ServerMonth().SetSeconds(n); r.PendingMonth().SetSeconds(0); }},
    };
    return keys;
}

// Bounds ApplyReply's scan: when the text at the cursor matches no key and is neither "msg=" nor
// "invalid", the cursor never moves, and only this limit ends the loop.
constexpr int kMaxRounds = 100;

} // namespace

QUrl ServerUrl(const QString &server, const QString &path, const QString &query)
{
    // A blank or all-space setting falls back to the default server; the path always replaces any
    // path the setting carries.
    QUrl url(server.trimmed().isEmpty() ? kDefaultServer : server.trimmed());
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

void RollOverMonth(PointInfo &record, qint64 now)
{
    if (IsSameMonth(record.PendingMonth().LatestTime(), now))
        return;
    // The month blocks, the month answer time, rank and users are reset together; the total
    // figures are kept.
    record.PendingMonth().Clear();
    record.ServerMonth().Clear();
    record.SetMonthAnswerTime(0);
    record.SetMonthRank(0);
    record.SetMonthUsers(0);
}

QString BuildQuery(const PointInfo &record, const QString &id, const QString &password, const QString &comment)
{
    QStringList items;
    // id, pass, ver and com come first, then "diffupdate=2"; after them the pending total block
    // and then the pending month block with its "_m" suffix.
    items << QStringLiteral("id=") + Encoded(id) << QStringLiteral("pass=") + Encoded(password)
          << QStringLiteral("ver=") + Encoded(kVersion)
          << QStringLiteral("com=") + Encoded(QString(comment).replace(u'&', QStringLiteral("＆")))
          << QStringLiteral("diffupdate=2");
    AppendBlock(items, record.PendingTotal(), QString());
    AppendBlock(items, record.PendingMonth(), QStringLiteral("_m"));
    return items.join(u'&');
}

ReplyOutcome ApplyReply(const QString &reply, PointInfo &record, qint64 now)
{
    ReplyOutcome outcome;
    // ReadItem passes just one separator character. With CR LF it would stop on the LF, and no key
    // would match there.
    const QString text = QString(reply).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qsizetype cursor = 0;
    // Each round tries every key once, in table order, at the cursor. Items in table order are all
    // read in one round; a reply with "users" before "rank" needs two rounds.
    for (int round = 0; round < kMaxRounds && cursor < text.size(); ++round) {
        for (const ReplyKey &key : ReplyKeys()) {
            int value = 0;
            if (ReadItem(text, cursor, QString::fromLatin1(key.name), value)) {
                key.apply(record, outcome, value);
                outcome.anyKey = true;
            }
        }
        // After the last item the cursor can sit one past the end of the text; qMin keeps the view
        // inside it.
        const QStringView rest = QStringView(text).mid(qMin(cursor, text.size()));
        if (rest.startsWith(u"msg=")) {
            // Everything after "msg=", line breaks included, becomes the message, and reading
            // stops.
            outcome.message = rest.mid(4).toString();
            break;
        }
        if (rest.startsWith(u"invalid")) {
            outcome.invalid = true;
            // A wrong id or password clears the total rank and user count only; the month figures
            // stay.
            record.SetTotalRank(0);
            record.SetTotalUsers(0);
            break;
        }
    }
    if (outcome.totalRankReceived)
        record.SetTotalAnswerTime(now);
    if (outcome.monthRankReceived)
        record.SetMonthAnswerTime(now);
    return outcome;
}

RankMessage MakeRankMessage(int rank, int oldRank, int serverPoints, int nextPoints, const QString &caption)
{
    RankMessage message;
    if (rank != oldRank) {
        message.text = caption
                       + (rank < oldRank ? QStringLiteral("の順位が上がりました！\nこの調子でがんばろう！！\n")
                                         : QStringLiteral("の順位が下がってしまいました…。\n負けずにがんばりましょう！\n"));
        message.text += QStringLiteral("\n------------------------------\n  現在の順位：%1 位\n  前回の順位：%2 位\n")
                            .arg(rank)
                            .arg(oldRank);
        message.text += QStringLiteral("------------------------------\n\n");
    }
    // The server's numbers may lie anywhere in int: the differences are taken wider.
    const qint64 pointsNeeded = qint64(nextPoints) - serverPoints;
    // Example: next 1500 and server points 1200 give 300 points to rank 7 from rank 8. No line is
    // added when nothing is needed, so with an unchanged rank the text can be empty.
    if (pointsNeeded > 0)
        message.text += QStringLiteral("あと %1 ポイントで %2 位です").arg(pointsNeeded).arg(qint64(rank) - 1);
    message.warning = rank > oldRank;
    return message;
}

} // namespace RankingExchange
