/*
 * Tests lookup of widgets by numeric control id and the helpers built on it. Find searches a
 * window's widgets, including those inside tab pages, but not those of dialogs nested in it.
 * FindAs also checks the type. The move helpers report ids that are not found. The rich-edit
 * helpers store CR LF line ends while the widgets hold LF, and they cap how many characters are
 * read back.
 */
#include "platform/ControlIds.h"
#include "platform/RichEditText.h"
#include "platform/WindowUtils.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(ControlIds, FindsControlsOfTheWindowButNotOfWindowsNestedInIt)
{
    QDialog dialog;
    auto *tabs = new QTabWidget(&dialog);
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("page"));
    auto *deep = new QLineEdit(page);
    auto *near = new QLineEdit(&dialog);
    ControlIds::Assign(deep, 1023);
    ControlIds::Assign(near, 1023);
    auto *inPage = new QLineEdit(page);
    ControlIds::Assign(inPage, 1100);
    auto *child = new QDialog(&dialog);
    auto *childEdit = new QLineEdit(child);
    ControlIds::Assign(childEdit, 1200);

    // Two widgets share 1023: from the dialog, the direct child is found; from the page, the one
    // inside it is found.
    EXPECT_EQ(ControlIds::Find(&dialog, 1023), near);
    EXPECT_EQ(ControlIds::Find(page, 1023), deep);
    EXPECT_EQ(ControlIds::FindAs<QLineEdit>(&dialog, 1100), inPage);
    // The widget with this id is a QLineEdit, so asking for a QTextEdit gives null.
    EXPECT_EQ(ControlIds::FindAs<QTextEdit>(&dialog, 1100), nullptr);
    // The nested dialog is a window of its own, so its controls are invisible from the parent.
    EXPECT_EQ(ControlIds::Find(&dialog, 1200), nullptr);
    EXPECT_EQ(ControlIds::Find(child, 1200), childEdit);
    EXPECT_EQ(ControlIds::Of(inPage), 1100);
    // A widget with no assigned id reports -1.
    EXPECT_EQ(ControlIds::Of(tabs), -1);
}

TEST(ControlIds, MovingControlsByIdReportsMissingOnes)
{
    QDialog dialog;
    auto *edit = new QLineEdit(&dialog);
    ControlIds::Assign(edit, 1065);
    EXPECT_TRUE(ZDlgMoveWindow(&dialog, 1065, QRect(10, 20, 120, 30)));
    EXPECT_EQ(edit->geometry(), QRect(10, 20, 120, 30));
    EXPECT_TRUE(MoveDlgItem(&dialog, 1065, 5, 6));
    // MoveDlgItem changes only the position, keeping the 120 by 30 size.
    EXPECT_EQ(edit->geometry(), QRect(5, 6, 120, 30));

    testing::internal::CaptureStdout();
    EXPECT_FALSE(ZDlgMoveWindow(&dialog, 999, QRect()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ZDlgMoveWindow : dlgitem 999 was not found.\n");
    EXPECT_FALSE(MoveDlgItem(&dialog, 999, 0, 0));
}

TEST(RichEditText, StoredLineEndsAreCrLfAndTheWidgetsSeeLf)
{
    QTextEdit rich;
    QPlainTextEdit plain;
    const QString stored = QStringLiteral("apple\r\nりんご\r\n\r\nend");
    for (QWidget *control : {static_cast<QWidget *>(&rich), static_cast<QWidget *>(&plain)}) {
        EXPECT_TRUE(SetRichEditText(control, stored));
        EXPECT_EQ(GetRichEditTextW(control, 4096), stored);
    }
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("apple\nりんご\n\nend"));
    // A byte size holds byteSize / 2 - 1 characters; a CR LF counts two.
    EXPECT_EQ(GetRichEditTextW(&rich, 14), QStringLiteral("apple\r"));

    QLineEdit notText;
    // A QLineEdit is not accepted as a rich-edit control, so setting its text fails.
    EXPECT_FALSE(SetRichEditText(&notText, stored));
}

TEST(RichEditText, DataExchangeReadsBackAtMost1023Characters)
{
    QDialog dialog;
    auto *edit = new QTextEdit(&dialog);
    ControlIds::Assign(edit, 1030);

    // Both lengths are written to the widget in full, but each reads back at 1023 characters.
    for (const int length : {1023, 1024}) {
        QString value(length, u'x');
        DDX_RichEditText(&dialog, DataExchange::ToControl, 1030, value);
        EXPECT_EQ(edit->toPlainText().size(), length);
        QString back;
        DDX_RichEditText(&dialog, DataExchange::FromControl, 1030, back);
        EXPECT_EQ(back, QString(1023, u'x'));
    }
}

} // namespace
