#pragma once

#include <QString>

class PointInfoFile;

// What the ranking page needs of the main dialog that hosts it: the point statistics of
// the learners and where they are saved, the current learner, the ranking server, the two
// ranking options and the dialog's status line and browser.
class CTabpageRankingHost
{
public:
    virtual ~CTabpageRankingHost() = default;

    virtual PointInfoFile &PointInfo() = 0;
    virtual QString PointInfoPath() const = 0;
    // The current learner's name: the key of the learner's record.
    virtual QString UserName() const = 0;
    // The ranking server's address (scheme, host and port).
    virtual QString RankingServer() const = 0;

    // "ranking-auto-update" and "autopopup-estimate-point".
    virtual bool AutoUpdate() const = 0;
    virtual void SetAutoUpdate(bool on) = 0;
    virtual bool AutoPopup() const = 0;
    virtual void SetAutoPopup(bool on) = 0;

    virtual void SetStatusText(const QString &text) = 0;
    // The status line's guide, which tells whether the learner takes part.
    virtual void UpdateGuideText() = 0;
    // Opens a page of the ranking server in the desktop's browser.
    virtual bool OpenInBrowser(const QString &url) = 0;
};
