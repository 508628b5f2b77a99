/*
 * Tests the real Qt dialogs behind CSettingsChooserDialogs. Before each blocking call, a callback
 * given to WhenModalShown receives the modal widget, records what it shows, and then accepts or
 * rejects it so the call can return. The choosers are checked for the path they return and for
 * leaving the output untouched on cancel, and the message box for its caption and text.
 */
#include "app/startup/CSettingsChooserDialogs.h"
#include "tests/support/WhenModalShown.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds the file question from, in order, the title, the filter name, two patterns and the folder
// the dialog starts in.
FileQuestion SkinQuestion(const QString &start)
{
    return {QStringLiteral("スキンファイルを選択してください"), QStringLiteral("ZEL SkinFile (*.lua)"),
            QStringLiteral("*.lua"), QStringLiteral("*.lua"), start};
}

TEST(CSettingsChooserDialogs, FileChooserOffersTheTypeAndAllFilesAndReturnsTheChoice)
{
    QTemporaryDir dir;
    QString skin = dir.filePath(QStringLiteral("mine.lua"));
    // The file is created empty so that the existing-file dialog can select it.
    QFile(skin).open(QIODevice::WriteOnly);

    QStringList filters;
    QString title;
    // The callback must be registered before ChooseExistingFile, because that call blocks until
    // the dialog is answered.
    WhenModalShown<QWidget>([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        dialog->selectFile(skin);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides accept()
    });
    CSettingsChooserDialogs chooser;
    QString chosen;
    EXPECT_TRUE(chooser.ChooseExistingFile(SkinQuestion(dir.path()), chosen));
    EXPECT_EQ(chosen, skin);
    EXPECT_EQ(title, QStringLiteral("スキンファイルを選択してください"));
    // The chooser adds an all-files entry after the question's own filter, so two filters are
    // expected.
    EXPECT_EQ(filters, QStringList({QStringLiteral("ZEL SkinFile (*.lua)"), QStringLiteral("すべて (*)")}));
}

TEST(CSettingsChooserDialogs, CancelledChoosersAnswerFalse)
{
    CSettingsChooserDialogs chooser;
    QString chosen = QStringLiteral("unchanged");
    // Each callback answers one modal, so a fresh rejecting callback is registered before each of
    // the two choosers.
    WhenModalShown<QWidget>([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    EXPECT_FALSE(chooser.ChooseExistingFile(SkinQuestion(QString()), chosen));
    WhenModalShown<QWidget>([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    EXPECT_FALSE(chooser.ChooseFolder(QString(), chosen));
    // Neither cancelled chooser writes to the output string.
    EXPECT_EQ(chosen, QStringLiteral("unchanged"));
}

TEST(CSettingsChooserDialogs, MessageCarriesItsCaption)
{
    QString caption;
    QString text;
    WhenModalShown<QWidget>([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        box->accept();
    });
    CSettingsChooserDialogs().ShowMessage(QStringLiteral("レジストリの読み込みに失敗しました。"), QStringLiteral("ZEL"));
    EXPECT_EQ(caption, QStringLiteral("ZEL"));
    EXPECT_EQ(text, QStringLiteral("レジストリの読み込みに失敗しました。"));
}

} // namespace
