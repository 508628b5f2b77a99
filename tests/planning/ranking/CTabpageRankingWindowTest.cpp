/*
 * Tests the ranking page over a fake host, an in-memory credential store and a local HTTP server.
 * FakeRankingHost keeps the point info file on the store and records statuses and the URLs handed
 * to the browser; MessageCollector answers message boxes Yes or No as its answerYes says. The
 * tests cover which tab the page opens on, controls built only at first show, the update request
 * and its disabled button, the auto-update question after a new account, password storage when the
 * store fails, and the server page addresses.
 */
#include "db/PointInfoFile.h"
#include "planning/ranking/CTabpageRanking.h"
#include "planning/ranking/CTabpageRankingHost.h"
#include "planning/ranking/RankingInfoView.h"
#include "platform/ControlIds.h"
#include "tests/support/MemoryCredentialStore.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WhenModalShown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// User name is always "hanako"; path and server are set by each test, and autoPopup starts on.
class FakeRankingHost : public CTabpageRankingHost
{
public:
    explicit FakeRankingHost(CredentialStore &store) : file(store) {}

    PointInfoFile &PointInfo() override { return file; }
    QString PointInfoPath() const override { return path; }
    QString UserName() const override { return QStringLiteral("hanako"); }
    QString RankingServer() const override { return server; }
    bool AutoUpdate() const override { return autoUpdate; }
    void SetAutoUpdate(bool on) override { autoUpdate = on; }
    bool AutoPopup() const override { return autoPopup; }
    void SetAutoPopup(bool on) override { autoPopup = on; }
    void SetStatusText(const QString &text) override { statuses << text; }
    void UpdateGuideText() override {}
    // Records each URL and reports success.
    bool OpenInBrowser(const QString &url) override
    {
        opened << url;
        return true;
    }

    PointInfoFile file;
    QString path;
    QString server;
    bool autoUpdate = false;
    bool autoPopup = true;
    QStringList statuses;
    QStringList opened;
};

// Answers every message box that shows, keeping its text.
class MessageCollector : public QObject
{
public:
    MessageCollector()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->windowTitle() + u'|' + box->text();
                // Yes or No per answerYes, then Ok for boxes that only tell; a box with neither is
                // rejected so no test is left waiting.
                QAbstractButton *button = box->button(answerYes ? QMessageBox::Yes : QMessageBox::No);
                if (!button)
                    button = box->button(QMessageBox::Ok);
                if (button)
                    button->click();
                else
                    box->reject();
            }
        });
        timer_.start(10);
    }
    QStringList texts;
    // Read at each box, so a test may change it between commands.
    bool answerYes = true;

private:
    QTimer timer_;
};

class CTabpageRankingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The point info file lives in the temporary directory, and the host points at the local
        // server.
        host.path = dir.filePath(QStringLiteral("irank.dat"));
        host.server = server.Address();
    }
    // With an id, hanako's record is found or added and given that id and password "pw" before the
    // page is built, so the page opens with an account.
    void Open(const QString &id = QString())
    {
        if (!id.isEmpty()) {
            const int found = host.file.Find(QStringLiteral("hanako"));
            PointInfo &record = host.file.At(found >= 0 ? found : host.file.AddRecord(QStringLiteral("hanako")));
            record.SetRankingId(id);
            record.SetRankingPassword(QStringLiteral("pw"));
        }
        page = std::make_unique<CTabpageRanking>(host);
        // A shorter wait than the page's own, so a server that never answers fails within 3
        // seconds.
        page->SetTimeoutMsec(3000);
        page->resize(640, 430);
        page->show();
    }
    template <class T>
    T *Control(int id) { return ControlIds::FindAs<T>(page.get(), id); }

    // Members are built in this order, so the store exists before host is given it.
    QTemporaryDir dir;
    MemoryCredentialStore store;
    FakeRankingHost host{store};
    TestHttpServer server;
    std::unique_ptr<CTabpageRanking> page;
};

TEST_F(CTabpageRankingWindowTest, OpensOnTheAboutTabWithoutAnAccountAndOnTheRankingWithOne)
{
    Open();
    // With no account the page opens on tab 0, where the id edit is, and the auto-popup check is
    // disabled.
    EXPECT_EQ(page->CurrentTab(), 0);
    EXPECT_TRUE(Control<QLineEdit>(CTabpageRanking::kIdEdit)->isVisible());
    EXPECT_FALSE(Control<QCheckBox>(CTabpageRanking::kAutoPopupCheck)->isEnabled());
    // The first page is destroyed before the second is built over the same host.
    page.reset();
    Open(QStringLiteral("hana"));
    EXPECT_EQ(page->CurrentTab(), 1);
    EXPECT_FALSE(Control<QLineEdit>(CTabpageRanking::kIdEdit)->isVisible());
    // Before any update the rank is shown as "? 位".
    EXPECT_EQ(page->InfoView()->Rows().front().value, QStringLiteral("? 位"));
    EXPECT_EQ(Control<QLineEdit>(CTabpageRanking::kPasswordEdit)->echoMode(), QLineEdit::Password);
}

// Counts the keyring's reads: a page that is never opened must not reach the keyring.
class CountingCredentialStore : public MemoryCredentialStore
{
public:
    // Counts every read, then reads as the memory store does.
    Status Read(const QString &key, QString &secret) override
    {
        ++reads;
        return MemoryCredentialStore::Read(key, secret);
    }
    int reads = 0;
};

TEST(CTabpageRankingBuildTest, IsBuiltAtItsFirstShowOrUpdateWithTheStoredAccount)
{
    QTemporaryDir dir;
    TestHttpServer server;
    server.SetReply(200, "rank=3\nusers=10\n");
    CountingCredentialStore store;
    FakeRankingHost host(store);
    host.path = dir.filePath(QStringLiteral("irank.dat"));
    host.server = server.Address();
    PointInfo &record = host.file.At(host.file.AddRecord(QStringLiteral("hanako")));
    record.SetRankingId(QStringLiteral("hana"));
    record.SetRankingPassword(QStringLiteral("pw"));

    // Hidden, as the main dialog keeps the pages it does not show.
    CTabpageRanking hidden(host);
    hidden.hide();
    // A hidden page neither reads the keyring nor builds its controls.
    hidden.ShowRankInfo();
    EXPECT_EQ(store.reads, 0);
    EXPECT_EQ(ControlIds::FindAs<QLineEdit>(&hidden, CTabpageRanking::kIdEdit), nullptr);
    // The update after a run reaches a page never shown: it sends the stored account.
    ASSERT_TRUE(hidden.UpdateInternetRanking(false));
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests()[0].RawQuery().startsWith("id=hana&pass=pw&"));

    CTabpageRanking shown(host);
    // Building the page alone makes no controls; they appear at show.
    EXPECT_EQ(ControlIds::FindAs<QLineEdit>(&shown, CTabpageRanking::kIdEdit), nullptr);
    shown.show();
    auto *id = ControlIds::FindAs<QLineEdit>(&shown, CTabpageRanking::kIdEdit);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->text(), QStringLiteral("hana"));
    EXPECT_EQ(ControlIds::FindAs<QLineEdit>(&shown, CTabpageRanking::kPasswordEdit)->text(), QStringLiteral("pw"));
    EXPECT_EQ(shown.CurrentTab(), 1);
    EXPECT_EQ(shown.InfoView()->Rows().front().value, QStringLiteral("3 位（10 人中）"));
    EXPECT_TRUE(shown.InfoView()->isVisible());
}

TEST_F(CTabpageRankingWindowTest, UpdateRunsWithTheWindowAliveAndItsButtonDisabled)
{
    Open(QStringLiteral("hana"));
    // The server takes the request but never replies, so the update fails at the 300 ms timeout.
    server.SetSilent(true);
    auto *button = Control<QPushButton>(CTabpageRanking::kUpdateButton);
    bool seenDisabled = false;
    // Checked when the request arrives, while the update is still running.
    QObject::connect(&server, &TestHttpServer::RequestReceived, [&] {
        seenDisabled = !button->isEnabled() && page->IsUpdating();
    });
    MessageCollector messages;
    page->SetTimeoutMsec(300);
    EXPECT_FALSE(page->UpdateInternetRanking(true));
    EXPECT_TRUE(seenDisabled);
    EXPECT_TRUE(button->isEnabled());
    // The status is set at the start and cleared at the end.
    EXPECT_EQ(host.statuses.value(0), QStringLiteral("インターネットランキングを更新中です..."));
    EXPECT_EQ(host.statuses.value(1), QString());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("ZEL7|接続に失敗しました")});
}

TEST_F(CTabpageRankingWindowTest, NewAccountIsAskedBeforeSendingAfterEveryRun)
{
    Open();
    auto *id = Control<QLineEdit>(CTabpageRanking::kIdEdit);
    id->setText(QStringLiteral("hana"));
    emit id->editingFinished();
    server.SetReply(200, "rank=12\nusers=340\n");
    MessageCollector messages;
    // The first update after a new id asks about automatic updates; a No leaves them off but the
    // point info file is still written.
    messages.answerYes = false;
    ASSERT_TRUE(page->UpdateInternetRanking(false));
    EXPECT_FALSE(host.autoUpdate) << "the learner said no";
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("自動")));
    EXPECT_TRUE(QFile::exists(host.path));
    id->setText(QStringLiteral("hana2"));
    emit id->editingFinished();
    messages.answerYes = true;
    // A changed id asks again; Yes turns auto update on, checks its box and enables the auto-popup
    // check.
    ASSERT_TRUE(page->UpdateInternetRanking(false));
    EXPECT_TRUE(host.autoUpdate);
    EXPECT_TRUE(Control<QCheckBox>(CTabpageRanking::kAutoUpdateCheck)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(CTabpageRanking::kAutoPopupCheck)->isEnabled());
    EXPECT_TRUE(server.Requests().back().RawQuery().startsWith("id=hana2&"));
}

TEST_F(CTabpageRankingWindowTest, PasswordGoesToTheStoreOrStaysAsItWas)
{
    Open(QStringLiteral("hana"));
    page->SetCurrentTab(0);
    auto *password = Control<QLineEdit>(CTabpageRanking::kPasswordEdit);
    password->setText(QStringLiteral("newpass"));
    // editingFinished saves the password into the point info file through the store.
    emit password->editingFinished();
    QString stored;
    ASSERT_TRUE(host.file.At(0).GetRankingPassword(stored));
    EXPECT_EQ(stored, QStringLiteral("newpass"));

    store.SetFailing(true);
    MessageCollector messages;
    password->setText(QStringLiteral("other"));
    emit password->editingFinished();
    // When the store fails, the edit goes back to the last stored password and the message never
    // shows the new one.
    EXPECT_EQ(password->text(), QStringLiteral("newpass"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("以前のまま")));
    EXPECT_FALSE(messages.texts[0].contains(QStringLiteral("other")));
    store.SetFailing(false);
    ASSERT_TRUE(host.file.At(0).GetRankingPassword(stored));
    EXPECT_EQ(stored, QStringLiteral("newpass"));
}

TEST_F(CTabpageRankingWindowTest, PagesOfTheServerOpenInTheBrowser)
{
    host.server = QStringLiteral("https://rank.example:8443");
    Open(QStringLiteral("hana"));
    // Open with an id starts on tab 1; the same button gives rank.cgi there and rank.cgi?mode=m on
    // tab 2, and the register button on tab 0 gives regist.html, all under the server's address.
    Control<QPushButton>(CTabpageRanking::kRankingPageButton)->click();
    page->SetCurrentTab(2);
    Control<QPushButton>(CTabpageRanking::kRankingPageButton)->click();
    page->SetCurrentTab(0);
    Control<QPushButton>(CTabpageRanking::kRegisterButton)->click();
    EXPECT_EQ(host.opened, (QStringList{QStringLiteral("https://rank.example:8443/zel/rank.cgi"),
                                        QStringLiteral("https://rank.example:8443/zel/rank.cgi?mode=m"),
                                        QStringLiteral("https://rank.example:8443/zel/regist.html")}));
}

} // namespace
