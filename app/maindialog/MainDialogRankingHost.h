#pragma once

#include "planning/ranking/CTabpageRankingHost.h"

class CZelApp;
class CZelDlg;

// The ranking page's view of the program: the application's point statistics and the
// settings that name their file, the learner and the ranking server, the two ranking
// options, and the main dialog's status line.
class MainDialogRankingHost : public CTabpageRankingHost
{
public:
    // Both must outlive the host.
    MainDialogRankingHost(CZelApp &app, CZelDlg &dialog);

    PointInfoFile &PointInfo() override;
    QString PointInfoPath() const override;
    QString UserName() const override;
    QString RankingServer() const override;
    bool AutoUpdate() const override;
    void SetAutoUpdate(bool on) override;
    bool AutoPopup() const override;
    void SetAutoPopup(bool on) override;
    void SetStatusText(const QString &text) override;
    void UpdateGuideText() override;
    bool OpenInBrowser(const QString &url) override;

private:
    CZelApp &app_;
    CZelDlg &dialog_;
};
