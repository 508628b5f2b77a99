#pragma once

#include <QString>
#include <QUrl>
#include <optional>

class PointInfo;

// The exchange of a learner's totals with the internet ranking server: the request it
// sends and what its reply changes in the learner's point statistics. Plain logic; the
// page sends the request and shows the outcome.
namespace RankingExchange {

inline const QString kUpdatePath = QStringLiteral("/zel/update.cgi");
inline const QString kRankingPage = QStringLiteral("/zel/rank.cgi");
inline const QString kMonthRankingQuery = QStringLiteral("mode=m");
inline const QString kRegistrationPage = QStringLiteral("/zel/regist.html");
inline const QString kAgent = QStringLiteral("ZEL7");
inline const QString kVersion = QStringLiteral("8.2.2");
// Where the server's three pages live when the setting names none.
inline const QString kDefaultServer = QStringLiteral("http://zel7-ranking.example");

// A page of the ranking server at the address of the setting (scheme, host and port).
QUrl ServerUrl(const QString &server, const QString &path, const QString &query = QString());

// A new month since the last run: the month blocks and the month rank start afresh.
void RollOverMonth(PointInfo &record, qint64 now);

// The query of the update request, every value percent-encoded as UTF-8, in the order the
// server reads it. An "&" of the comment becomes "＆".
QString BuildQuery(const PointInfo &record, const QString &id, const QString &password, const QString &comment);

// What a reply told, besides what it changed in the record.
struct ReplyOutcome
{
    bool totalRankReceived = false;
    bool monthRankReceived = false;
    int nextPoint = 0;      // points needed for the next total rank
    int nextPointMonth = 0; // and for the next month rank
    bool anyKey = false;
    std::optional<QString> message; // the text after "msg="
    bool invalid = false;           // "invalid": the id or password is wrong
};

// Reads the reply's items into the record: ranks and users, and the server totals it
// acknowledged, whose pending totals are then cleared (only those). CR LF reads as LF.
ReplyOutcome ApplyReply(const QString &reply, PointInfo &record, qint64 now);

struct RankMessage
{
    QString text;
    bool warning = false; // the rank fell: the exclamation icon
};

// The message after an exchange for a ranking (caption "総合ランキング" or "月間ランキング"):
// new and old rank, the server's points and the points of the next rank.
RankMessage MakeRankMessage(int rank, int oldRank, int serverPoints, int nextPoints, const QString &caption);

} // namespace RankingExchange
