// Run from a program folder with no lib/zel7 beside it: an installation that lost its
// modules. The windows that need one say so and go on.
#include "editor/window/CBrowserPage.h"
#include "editor/wizard/CSectionWizardDlg.h"
#include "platform/ControlIds.h"
#include "tests/support/AnswerMessageBoxes.h"
#include "tests/support/ExchangeDatabase.h"
#include "tests/support/TestHttpServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(LateModulesMissingWindowTest, TheWizardTellsAFailedFetchAndTheBrowserTabWhyItIsEmpty)
{
    const QString modules = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/zel7");
    ASSERT_FALSE(QFile::exists(modules + QStringLiteral("/zel_urlfetch.so")));
    ASSERT_FALSE(QFile::exists(modules + QStringLiteral("/zel_webview.so")));

    ExchangeDatabase db;
    ASSERT_TRUE(db.IsReady());
    TestHttpServer server;
    CSectionWizardDlg wizard(db.handle);
    wizard.SetWebSource(server.Address() + QStringLiteral("/words.txt"));
    QStringList messages;
    AnswerMessageBoxes(&messages, {QMessageBox::Ok, QMessageBox::Ok});
    // Twice: the second try finds the same lack, as it was kept.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ControlIds::FindAs<QPushButton>(&wizard, CSectionWizardDlg::kNextId)->click();
        EXPECT_EQ(wizard.PageIndex(), 0);
    }
    EXPECT_EQ(messages, QStringList(2, QStringLiteral("データの取得に失敗しました")));
    EXPECT_TRUE(server.Requests().isEmpty());

    CBrowserPage page;
    page.show();
    EXPECT_EQ(ControlIds::Find(&page, 1046), nullptr);
    const QList<QLabel *> labels = page.findChildren<QLabel *>();
    const bool told = std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->text().startsWith(QStringLiteral("ブラウザを表示できません。\n"))
            && label->text().contains(QStringLiteral("zel_webview.so"));
    });
    EXPECT_TRUE(told);
}

} // namespace
