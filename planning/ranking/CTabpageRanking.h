#pragma once

#include "planning/ranking/HttpGetText.h"

#include <QWidget>
#include <functional>

class CTabpageRankingHost;
class PointInfo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class RankingInfoView;

// The main dialog's internet-ranking page: how to take part and the learner's account on
// the first tab, the learner's total and month ranking on the other two, and the exchange
// with the ranking server. The exchange runs with the window alive, its button disabled.
class CTabpageRanking : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 216;
    static constexpr int kTabs = 1262;
    static constexpr int kAbout = 1270;
    static constexpr int kSettingsGroup = 1265;
    static constexpr int kIdLabel = 1269;
    static constexpr int kIdEdit = 1202;
    static constexpr int kPasswordLabel = 1267;
    static constexpr int kPasswordEdit = 1203;
    static constexpr int kCommentLabel = 1268;
    static constexpr int kCommentEdit = 1210;
    static constexpr int kAutoUpdateCheck = 1174;
    static constexpr int kAutoPopupCheck = 1175;
    static constexpr int kUpdateButton = 1013;
    static constexpr int kRankingPageButton = 1014;
    static constexpr int kRegisterButton = 1012;
    static constexpr int kMaxAccountLength = 127;
    static constexpr int kMaxCommentLength = 40;

    // The controls are built at the first show or at the first call that needs them.
    explicit CTabpageRanking(CTabpageRankingHost &host, QWidget *parent = nullptr);

    void setVisible(bool visible) override;

    // The edits from the current learner's record, and the rows repainted.
    void ShowRankInfo();
    // One exchange with the server; show: the rank messages afterwards. False when it
    // failed or another one still runs.
    bool UpdateInternetRanking(bool show);
    bool IsUpdating() const { return updating_; }
    void OnBnClickedUpdateButton() { UpdateInternetRanking(true); }

    int CurrentTab();
    void SetCurrentTab(int tab);
    // How long the exchange waits for the server.
    void SetTimeoutMsec(int msec) { timeoutMsec_ = msec; }
    // Tests fix the time.
    void SetClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    RankingInfoView *InfoView();

private:
    void EnsureBuilt();
    void BuildControls();
    void ConnectControls();
    void ShowTab(int tab);
    // The current learner's record, made when the learner has none yet.
    PointInfo &Record();
    void StoreAccountTexts();
    void StorePassword();
    bool SavePointInfo();
    void OfferAutoUpdate();
    void ShowMessage(const QString &caption, const QString &text, bool warning = false);

    CTabpageRankingHost &host_;
    std::function<qint64()> clock_;
    int timeoutMsec_ = HttpGetRequest::kDefaultTimeoutMsec;
    bool updating_ = false;
    bool idChanged_ = false;
    QString shownPassword_;

    QTabBar *tabs_ = nullptr;
    QLabel *about_ = nullptr;
    QPushButton *register_ = nullptr;
    QGroupBox *settings_ = nullptr;
    QLineEdit *id_ = nullptr;
    QLineEdit *password_ = nullptr;
    QLineEdit *comment_ = nullptr;
    QCheckBox *autoUpdate_ = nullptr;
    QCheckBox *autoPopup_ = nullptr;
    QPushButton *update_ = nullptr;
    QPushButton *rankingPage_ = nullptr;
    RankingInfoView *info_ = nullptr;
};
