#pragma once

#include "planning/ranking/RankingExchange.h"

#include <QString>
#include <vector>

class PointInfo;
class PointInfoFile;

// A message box the exchange asks for, in order. An empty caption is the program's own.
struct RankingNotice
{
    enum class Icon { Information, Warning };
    QString caption;
    QString text;
    Icon icon = Icon::Information;
};

// One exchange of the current learner's totals with the ranking server: the month
// roll-over, the request, the reply's changes to the learner's record and the save of the
// point statistics file. A failed exchange changes nothing stored.
class RankingUpdate
{
public:
    struct Target
    {
        PointInfoFile &file;
        QString filePath;
        QString userName;
    };

    RankingUpdate(Target target, QString server, int timeoutMsec);

    // show: the rank messages after the exchange (when a rank was known before).
    bool Run(bool show, qint64 now);

    const std::vector<RankingNotice> &Notices() const { return notices_; }

private:
    PointInfo &Record();
    void Notice(const QString &caption, const QString &text, RankingNotice::Icon icon = RankingNotice::Icon::Information);

    Target target_;
    QString server_;
    int timeoutMsec_;
    std::vector<RankingNotice> notices_;
};
