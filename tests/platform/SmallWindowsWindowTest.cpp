/*
 * Drives the error and about dialogs through their real message boxes. Before each call that opens
 * a modal box, AnswerNextBox queues a zero-delay timer. The timer fires inside the box's own event
 * loop, records what the box shows and clicks OK so that the blocking call returns. The
 * about-dialog test also finds its controls by their ids and catches the opened address with a
 * recorder, so no browser starts.
 */
#include "platform/CAboutDlg.h"
#include "platform/CErrorMessage.h"
#include "platform/ControlIds.h"
#include "platform/ErrorDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include "tests/support/UrlRecorder.h"

#include <gtest/gtest.h>

namespace {

struct SeenBox
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The defaults differ from what a real error box shows, so a box that was never answered fails
    // the checks instead of passing by chance.
    Qt::WindowModality modality = Qt::NonModal;
};

// Answers the next message box with OK once it is shown, noting what it showed.
void AnswerNextBox(SeenBox &seen)
{
    // A zero-delay timer runs only once an event loop turns. The modal box's loop gives it that
    // turn, which is why the timer must be queued before the box is opened.
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->windowModality()};
        box->button(QMessageBox::Ok)->click();
    });
}

TEST(CErrorMessage, ShowsItsTextUnderTheCaptionErrorAndKeepsIt)
{
    CErrorMessage error;
    SeenBox seen;
    AnswerNextBox(seen);
    error.Show(QStringLiteral("データベースの書き込みに失敗しました。"));
    EXPECT_EQ(seen.caption, QStringLiteral("Error!"));
    EXPECT_EQ(seen.text, QStringLiteral("データベースの書き込みに失敗しました。"));
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    // The error object still holds its text after the box has closed.
    EXPECT_EQ(error.Text(), seen.text);
}

TEST(ShowErrorDlg, CutsLongTextsAndUsesItsCaption)
{
    SeenBox seen;
    AnswerNextBox(seen);
    // A 2000-character text comes out as 1023 characters, so long texts are cut to that length.
    ShowErrorDlg(nullptr, QString(2000, u'a'));
    EXPECT_EQ(seen.caption, QStringLiteral("ErrorDlg"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.text.size(), 1023);
}

TEST(CAboutDlg, ShowsTheVersionAndOpensTheMakersSiteWithTheVersion)
{
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Zelvo のバージョン情報"));
    EXPECT_EQ(ControlIds::FindAs<QLabel>(&dlg, CAboutDlg::kVersionId)->text(), QStringLiteral("Zelvo  Version 8.2.2"));
    auto *link = ControlIds::FindAs<QPushButton>(&dlg, CAboutDlg::kLinkId);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->toolTip(), QStringLiteral("作者のサイトをブラウザから開きます"));
    auto *icon = ControlIds::FindAs<QToolButton>(&dlg, CAboutDlg::kIconId);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->icon().isNull());

    // The recorder takes over the "https" scheme. Clicking the link therefore records its address,
    // and the check expects exactly one.
    UrlRecorder recorder({QStringLiteral("https")});
    link->click();
    ASSERT_EQ(recorder.opened.size(), 1);
    // The address is the maker's address with a query that carries the version.
    EXPECT_EQ(recorder.opened[0].toString(), CAboutDlg::kMakerAddress + QStringLiteral("?t=r:ZEL8.2.2"));

    SeenBox seen;
    // The box must be queued after show and before the click, because the click is what opens it;
    // its caption then repeats the dialog's title.
    dlg.show();
    AnswerNextBox(seen);
    icon->click();
    EXPECT_EQ(seen.caption, dlg.windowTitle());
    EXPECT_FALSE(seen.text.isEmpty());
}

} // namespace

