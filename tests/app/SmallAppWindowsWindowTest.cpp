/*
 * Tests three small windows. CSplashDlg shows a picture, updates and traces a status label, and
 * closes at once or after a delay. CInputNewSectionNameDlg opens with its proposed name fully
 * selected and returns the edited text. CMainOutlookBar reports the index of its new active
 * folder. The dialogs' own event loops are driven by zero-delay timers or by waiting.
 */
#include "app/choosers/CInputNewSectionNameDlg.h"
#include "app/maindialog/CMainOutlookBar.h"
#include "app/startup/CSplashDlg.h"

#include "platform/ControlIds.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(CSplashDlg, ShowsAndTracesStatusTextsAndClosesWhenAsked)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("splash.bmp"));
    // The picture is 500x250 but the splash is expected at 400x200, so Create scales it uniformly
    // by 0.8.
    QImage image(500, 250, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture, "BMP"));

    CSplashDlg splash;
    splash.Create(picture);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.HasPicture());
    EXPECT_EQ(splash.size(), QSize(400, 200));
    auto *status = ControlIds::FindAs<QLabel>(&splash, CSplashDlg::kStatusId);

    // SetStatusText traces each text in brackets on stdout, and an empty pair for nullopt. The
    // capture also checks the trace of the late text and the refused second MyExit.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(splash.SetStatusText(QStringLiteral("Loading database...")));
    EXPECT_EQ(status->text(), QStringLiteral("Loading database..."));
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(splash.SetStatusText(std::nullopt));
    EXPECT_FALSE(status->isVisible());

    // MyExit(0) closes at once. A second call finds no window, returns false and prints its
    // complaint.
    EXPECT_TRUE(splash.MyExit(0));
    EXPECT_FALSE(splash.isVisible());
    // After closing, the text is refused but still traced.
    EXPECT_FALSE(splash.SetStatusText(QStringLiteral("late")));
    EXPECT_FALSE(splash.MyExit(0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[Loading database...]\n[]\n[late]\nMyExit(), but hwnd is bad handle.\n");
}

TEST(CSplashDlg, WithoutItsPictureItStaysBlankButWorksAndClosesAfterItsDelay)
{
    CSplashDlg splash;
    // A missing picture file leaves the splash blank, and the status label still works.
    splash.Create(QStringLiteral("/nonexistent/splash.bmp"));
    EXPECT_FALSE(splash.HasPicture());
    EXPECT_TRUE(splash.SetStatusText(QStringLiteral("Preparing main dialog...")));
    EXPECT_EQ(ControlIds::FindAs<QLabel>(&splash, CSplashDlg::kStatusId)->text(),
              QStringLiteral("Preparing main dialog..."));
    // A delay of 30 makes MyExit return true while the window stays up until the delay has passed.
    EXPECT_TRUE(splash.MyExit(30));
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 5000));
    EXPECT_FALSE(splash.Exists());
}

TEST(CInputNewSectionNameDlg, ProposesANameSelectedWholeAndReturnsTheEditedOne)
{
    const QString proposed = QStringLiteral("基本単語 2024-05-06(月) 07:08:09");
    CInputNewSectionNameDlg dlg(proposed);
    auto *edit = ControlIds::FindAs<QLineEdit>(&dlg, CInputNewSectionNameDlg::kNameId);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("問題集名の設定"));

    // A zero-delay timer runs inside exec's loop after the dialog is shown. Finding the whole
    // proposal selected means typing replaces it.
    QTimer::singleShot(0, edit, [edit] {
        EXPECT_EQ(edit->selectedText(), edit->text());
        QTest::keyClicks(edit, QStringLiteral("Basic words 2"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.Name(), QStringLiteral("Basic words 2"));

    CInputNewSectionNameDlg empty(proposed);
    auto *emptyEdit = ControlIds::FindAs<QLineEdit>(&empty, CInputNewSectionNameDlg::kNameId);
    QTimer::singleShot(0, emptyEdit, [emptyEdit] {
        // Delete on the fully selected text empties the field, and Return still accepts: the
        // dialog does not refuse an empty name.
        QTest::keyClick(emptyEdit, Qt::Key_Delete);
        QTest::keyClick(emptyEdit, Qt::Key_Return);
    });
    EXPECT_EQ(empty.exec(), QDialog::Accepted);
    EXPECT_EQ(empty.Name(), QString());
}

TEST(CMainOutlookBar, TellsTheNumberOfTheNewActiveFolder)
{
    CMainOutlookBar bar;
    bar.addItem(new QWidget, QStringLiteral("問題集"));
    bar.addItem(new QWidget, QStringLiteral("履歴"));
    // Switching to folder 1 must emit exactly once, carrying the new index.
    QSignalSpy changed(&bar, &CMainOutlookBar::ActiveFolderChanged);
    bar.setCurrentIndex(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(bar.ActiveFolder(), 1);
    EXPECT_EQ(ControlIds::Of(&bar), CMainOutlookBar::kControlId);
}

} // namespace
