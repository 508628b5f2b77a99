/*
 * Tests the real file dialog DatabaseOpenerDialogs shows for a database question: its title, that
 * it offers only the database filter, and that it returns the file selected in it.
 */
#include "app/startup/DatabaseOpenerDialogs.h"
#include "platform/CErrorMessage.h"
#include "tests/support/WhenModalShown.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(DatabaseOpenerDialogs, ChooserOffersOnlyDatabaseFilesAndReturnsTheChoice)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("mine.zeldb7"));
    QFile(database).open(QIODevice::WriteOnly);

    QString title;
    QStringList filters;
    WhenModalShown<QWidget>([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        dialog->selectFile(database);
        static_cast<QDialog *>(dialog)->accept();
    });
    CErrorMessage errorMessage;
    DatabaseOpenerDialogs dialogs(errorMessage);
    // The question names its filter without a space before the bracket, yet the dialog is expected
    // to list "ZEL DB7 File (*.zeldb7)" and no all-files entry.
    FileQuestion question{DatabaseOpener::kChooserTitle, QStringLiteral("ZEL DB7 File(*.zeldb7)"),
                          QStringLiteral("*.zeldb7"), QStringLiteral("*.zeldb7"), dir.path()};
    QString chosen;
    ASSERT_TRUE(dialogs.ChooseExistingFile(question, chosen));
    EXPECT_EQ(chosen, database);
    EXPECT_EQ(title, QStringLiteral("データベースファイルを指定してください"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("ZEL DB7 File (*.zeldb7)")});
}

} // namespace
