/*
 * Runs the ranking page and builds it lazily: EnsureBuilt, reached from setVisible and from each
 * public accessor, creates the controls, connects them, fills them from the learner's record in
 * the host's point-info file and picks the opening tab. Edits go back to that record when editing
 * finishes. The id and comment are saved to the file, and the password goes to the record's own
 * store. UpdateInternetRanking first flushes pending edits. It then runs one RankingUpdate
 * synchronously with the update button disabled, shows the notices it left and repaints the
 * current tab.
 */
#include "planning/ranking/CTabpageRanking.h"

#include "db/PointInfoFile.h"
#include "planning/ranking/CTabpageRankingHost.h"
#include "planning/ranking/RankingExchange.h"
#include "planning/ranking/RankingInfoView.h"
#include "planning/ranking/RankingRows.h"
#include "planning/ranking/RankingUpdate.h"
#include "platform/ControlIds.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Caption of message boxes that come without one.
const QString kAppTitle = QStringLiteral("ZEL7");
const QString kAboutText = QStringLiteral(
    "　インターネットランキングは ZEL で学習して得たポイントで順位を競うシステムです。\n"
    "　これまでの全累積ポイントで競う『総合ランキング』と今月の累積ポイントだけで競う『月間ランキング』があります。\n"
    "　インターネットランキングに参加するにはユーザ登録が必要です。下にある [ユーザ登録] ボタンを押して、ユーザ登録を行ってください。\n"
    "　登録した内容を以下の [ユーザ名] と [パスワード] に入力し、[情報更新] ボタンを押せばランキングに参加できます。");
// Tab indices follow the order of the addTab calls in BuildControls.
constexpr int kAboutTab = 0;
constexpr int kTotalTab = 1;
constexpr int kMonthTab = 2;

// Tags a control with its numeric id and returns it, so a control is made, tagged and stored in
// one expression.
template <class T>
T *WithId(T *control, int id)
{
    ControlIds::Assign(control, id);
    return control;
}

} // namespace

CTabpageRanking::CTabpageRanking(CTabpageRankingHost &host, QWidget *parent)
    : QWidget(parent), host_(host), clock_([] { return QDateTime::currentSecsSinceEpoch(); })
{
    ControlIds::Assign(this, kDialogId);
}

void CTabpageRanking::setVisible(bool visible)
{
    if (visible)
        EnsureBuilt();
    QWidget::setVisible(visible);
}

// The page is built at its first show or use, not with the main dialog: reading the
// learner's password from the keyring and building the controls would keep every start
// waiting for a page most starts never open.
void CTabpageRanking::EnsureBuilt()
{
    // tabs_ marks the page as built and is set early in BuildControls, so ShowRankInfo's own call
    // to EnsureBuilt through CurrentTab returns here instead of building twice.
    if (tabs_)
        return;
    BuildControls();
    ConnectControls();
    // The record is read before the tab is chosen because the id decides it: an empty id opens the
    // about tab, otherwise the total ranking.
    ShowRankInfo();
    autoUpdate_->setChecked(host_.AutoUpdate());
    autoPopup_->setChecked(host_.AutoPopup());
    // The popup option is enabled only while auto update is on, the same rule the toggled handler
    // keeps.
    autoPopup_->setEnabled(autoUpdate_->isChecked());
    SetCurrentTab(id_->text().isEmpty() ? kAboutTab : kTotalTab);
}

void CTabpageRanking::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = WithId(new QTabBar(this), kTabs);
    tabs_->addTab(QStringLiteral("インターネットランキングについて"));
    tabs_->addTab(QStringLiteral("総合ランキング"));
    tabs_->addTab(QStringLiteral("月間ランキング"));
    tabs_->setExpanding(false);
    layout->addWidget(tabs_);

    about_ = WithId(new QLabel(kAboutText, this), kAbout);
    about_->setWordWrap(true);
    about_->setTextFormat(Qt::PlainText);
    layout->addWidget(about_);
    auto *registerRow = new QHBoxLayout;
    register_ = WithId(new QPushButton(QStringLiteral("ユーザ登録(&P)"), this), kRegisterButton);
    registerRow->addStretch(1);
    registerRow->addWidget(register_);
    layout->addLayout(registerRow);

    settings_ = WithId(new QGroupBox(QStringLiteral("インターネットランキングの設定"), this), kSettingsGroup);
    auto *grid = new QGridLayout(settings_);
    id_ = WithId(new QLineEdit(settings_), kIdEdit);
    // The id and password take at most 127 characters, the comment at most 40.
    id_->setMaxLength(kMaxAccountLength);
    password_ = WithId(new QLineEdit(settings_), kPasswordEdit);
    password_->setMaxLength(kMaxAccountLength);
    password_->setEchoMode(QLineEdit::Password);
    comment_ = WithId(new QLineEdit(settings_), kCommentEdit);
    comment_->setMaxLength(kMaxCommentLength);
    grid->addWidget(WithId(new QLabel(QStringLiteral("ユーザ名"), settings_), kIdLabel), 0, 0);
    grid->addWidget(id_, 0, 1);
    grid->addWidget(WithId(new QLabel(QStringLiteral("パスワード"), settings_), kPasswordLabel), 1, 0);
    grid->addWidget(password_, 1, 1);
    grid->addWidget(WithId(new QLabel(QStringLiteral("コメント"), settings_), kCommentLabel), 2, 0);
    grid->addWidget(comment_, 2, 1);
    autoUpdate_ = WithId(new QCheckBox(QStringLiteral("学習後に自動更新(&A)"), settings_), kAutoUpdateCheck);
    autoPopup_ = WithId(new QCheckBox(QStringLiteral("学習後に必要ポイント数を通知する(&P)"), settings_), kAutoPopupCheck);
    grid->addWidget(autoUpdate_, 3, 0, 1, 2);
    grid->addWidget(autoPopup_, 4, 0, 1, 2);
    layout->addWidget(settings_);

    info_ = new RankingInfoView(this);
    layout->addWidget(info_, 1);
    layout->addStretch(0);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    rankingPage_ = WithId(new QPushButton(QStringLiteral("ランキングページを開く...(&R)"), this), kRankingPageButton);
    update_ = WithId(new QPushButton(QStringLiteral("情報更新(&U)"), this), kUpdateButton);
    update_->setDefault(true);
    buttons->addWidget(rankingPage_);
    buttons->addWidget(update_);
    layout->addLayout(buttons);
}

void CTabpageRanking::ConnectControls()
{
    connect(tabs_, &QTabBar::currentChanged, this, &CTabpageRanking::ShowTab);
    // Only a changed id is stored, and it marks an account change so that a later successful
    // update offers auto update.
    connect(id_, &QLineEdit::editingFinished, this, [this] {
        if (id_->text() != Record().RankingId()) {
            idChanged_ = true;
            StoreAccountTexts();
        }
    });
    connect(comment_, &QLineEdit::editingFinished, this, [this] {
        if (comment_->text() != Record().RankingComment())
            StoreAccountTexts();
    });
    connect(password_, &QLineEdit::editingFinished, this, &CTabpageRanking::StorePassword);
    connect(autoUpdate_, &QCheckBox::toggled, this, [this](bool on) {
        host_.SetAutoUpdate(on);
        autoPopup_->setEnabled(on);
    });
    connect(autoPopup_, &QCheckBox::toggled, this, [this](bool on) { host_.SetAutoPopup(on); });
    connect(update_, &QPushButton::clicked, this, &CTabpageRanking::OnBnClickedUpdateButton);
    connect(rankingPage_, &QPushButton::clicked, this, [this] {
        // The month tab opens the ranking page with the month query, and every other tab opens the
        // plain page.
        const QString query = CurrentTab() == kMonthTab ? RankingExchange::kMonthRankingQuery : QString();
        host_.OpenInBrowser(
            RankingExchange::ServerUrl(host_.RankingServer(), RankingExchange::kRankingPage, query).toString());
    });
    connect(register_, &QPushButton::clicked, this, [this] {
        host_.OpenInBrowser(
            RankingExchange::ServerUrl(host_.RankingServer(), RankingExchange::kRegistrationPage).toString());
    });
}

// Each accessor builds the page first, so the host can use it before it was ever shown.
int CTabpageRanking::CurrentTab()
{
    EnsureBuilt();
    return tabs_->currentIndex();
}

RankingInfoView *CTabpageRanking::InfoView()
{
    EnsureBuilt();
    return info_;
}

void CTabpageRanking::SetCurrentTab(int tab)
{
    EnsureBuilt();
    // setCurrentIndex signals only when the index changes, so the current tab is shown directly to
    // repaint its rows.
    if (tabs_->currentIndex() == tab)
        ShowTab(tab);
    else
        tabs_->setCurrentIndex(tab);
}

void CTabpageRanking::ShowTab(int tab)
{
    // The about tab shows the intro, the register button and the settings. The ranking tabs show
    // only the info view.
    const bool about = tab == kAboutTab;
    for (QWidget *control : {static_cast<QWidget *>(about_), static_cast<QWidget *>(register_),
                             static_cast<QWidget *>(settings_)})
        control->setVisible(about);
    info_->setVisible(!about);
    if (about)
        return;
    // The month rollover works on a copy, so the stored record stays as saved while the month tab
    // shows it as of the clock's time.
    PointInfo shown = Record();
    if (tab == kMonthTab)
        RankingExchange::RollOverMonth(shown, clock_());
    info_->SetRows(RankingRows(shown, tab == kMonthTab));
}

PointInfo &CTabpageRanking::Record()
{
    PointInfoFile &file = host_.PointInfo();
    const int index = file.Find(host_.UserName());
    // Each call looks the learner up again; a learner without a record gets one added here, which
    // is saved only by a later save.
    return file.At(index >= 0 ? index : file.AddRecord(host_.UserName()));
}

void CTabpageRanking::ShowRankInfo()
{
    // A page not built yet reads the record when it is.
    if (!tabs_)
        return;
    PointInfo &record = Record();
    id_->setText(record.RankingId());
    comment_->setText(record.RankingComment());
    shownPassword_.clear();
    // A store that cannot be read leaves the box empty; the password in it stays stored.
    record.GetRankingPassword(shownPassword_);
    password_->setText(shownPassword_);
    // Texts just loaded from the record are not an account change.
    idChanged_ = false;
    ShowTab(CurrentTab());
}

void CTabpageRanking::StoreAccountTexts()
{
    PointInfo &record = Record();
    // Both texts are written and the whole file is saved, whichever edit finished.
    record.SetRankingId(id_->text().left(kMaxAccountLength));
    record.SetRankingComment(comment_->text().left(kMaxAccountLength));
    SavePointInfo();
    host_.UpdateGuideText();
}

void CTabpageRanking::StorePassword()
{
    const QString typed = password_->text();
    // Comparing with what the box last showed keeps the store from being rewritten on every focus
    // change.
    if (typed == shownPassword_)
        return;
    if (!Record().SetRankingPassword(typed)) {
        // On failure the box goes back to the old password, so box and store still agree.
        password_->setText(shownPassword_);
        ShowMessage(QString(), QStringLiteral("パスワードを保存できませんでした（パスワードを保管する仕組みが使えません）。"
                                              "パスワードは以前のままです。"),
                    true);
        return;
    }
    shownPassword_ = typed;
    // A new password counts as an account change, as a new id does.
    idChanged_ = true;
}

bool CTabpageRanking::SavePointInfo()
{
    if (host_.PointInfo().Save(host_.PointInfoPath()))
        return true;
    ShowMessage(QString(), QStringLiteral("ランキング情報をファイルに保存できませんでした。"), true);
    return false;
}

bool CTabpageRanking::UpdateInternetRanking(bool show)
{
    // A call that arrives while an exchange runs returns false without flushing edits or touching
    // the controls.
    if (updating_)
        return false;
    EnsureBuilt();
    // Texts still being typed count.
    if (id_->text() != Record().RankingId()) {
        idChanged_ = true;
        StoreAccountTexts();
    } else if (comment_->text() != Record().RankingComment()) {
        StoreAccountTexts();
    }
    // The password is flushed on every update, even when both texts are unchanged.
    StorePassword();

    updating_ = true;
    update_->setEnabled(false);
    host_.SetStatusText(QStringLiteral("インターネットランキングを更新中です..."));
    // The exchange gets the point-info file, its path and the user name together with the server
    // and the wait limit; Run returns whether it succeeded.
    RankingUpdate exchange({host_.PointInfo(), host_.PointInfoPath(), host_.UserName()}, host_.RankingServer(),
                           timeoutMsec_);
    const bool succeeded = exchange.Run(show, clock_());
    host_.SetStatusText(QString());
    update_->setEnabled(true);
    updating_ = false;

    // The notices wait until the button is enabled again and updating_ is cleared, so the message
    // boxes appear after the exchange has fully ended.
    for (const RankingNotice &notice : exchange.Notices())
        ShowMessage(notice.caption, notice.text, notice.icon == RankingNotice::Icon::Warning);
    // The rows are repainted to show what the exchange wrote into the record.
    ShowTab(CurrentTab());
    // Auto update is offered only after a successful exchange that followed an account change.
    if (succeeded && idChanged_)
        OfferAutoUpdate();
    host_.UpdateGuideText();
    return succeeded;
}

// A new account: sending after every run is offered, not switched on unasked.
void CTabpageRanking::OfferAutoUpdate()
{
    // The flag is cleared even when auto update is already on, so each account change is asked
    // about once.
    idChanged_ = false;
    if (autoUpdate_->isChecked())
        return;
    // Yes checks the box, and its toggled handler then stores the setting with the host and
    // enables the popup option.
    if (QMessageBox::question(this, kAppTitle, QStringLiteral("学習後に自動でランキング情報を更新しますか？"),
                              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        autoUpdate_->setChecked(true);
}

void CTabpageRanking::ShowMessage(const QString &caption, const QString &text, bool warning)
{
    // An empty caption falls back to the application title.
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information, caption.isEmpty() ? kAppTitle : caption,
                    text, QMessageBox::Ok, this);
    // Texts from the server are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
