/*
 * Drives the Qt choosers behind SelectFileDialog and BrowseForFolder with no person present.
 * AnswerNextChooser is called before the blocking call and queues a zero-delay timer. That timer
 * fires inside the dialog's own modal loop and accepts or rejects the active modal dialog. The
 * fixture makes an empty default.lua in a temporary folder and two filters.
 */
#include "platform/FileDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the next file chooser once it is shown: with a file name, or with Cancel.
void AnswerNextChooser(const QString &fileName, QStringList *filters = nullptr)
{
    // With zero delay the callback runs only once an event loop turns, which here is the one the
    // chooser opens.
    QTimer::singleShot(0, [fileName, filters] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // These are the filter texts actually shown, to be compared with the FileFilter list
        // passed in.
        if (filters)
            *filters = dialog->nameFilters();
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(fileName);
        static_cast<QDialog *>(dialog)->accept(); // as the chooser's own button does
    });
}

class FileDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        skin = dir.filePath(QStringLiteral("default.lua"));
        QFile file(skin);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // AllFilesFilter is shown as "すべて (*)", as the first test expects.
    const QList<FileFilter> filters{{QStringLiteral("ZEL SkinFile (*.lua)"), QStringLiteral("*.lua")}, AllFilesFilter()};
    QTemporaryDir dir;
    QString skin;
};

TEST_F(FileDialogs, AnOpenChooserGivesTheChosenPathAndWhetherItExists)
{
    QString out = QStringLiteral("unchanged");
    QStringList shownFilters;
    AnswerNextChooser(skin, &shownFilters);
    // The final true makes an open chooser, whose result says whether the chosen file exists. skin
    // was made in SetUp, so the result is true.
    EXPECT_TRUE(SelectFileDialog(nullptr, skin, out, QStringLiteral("*.lua"), QStringLiteral("スキンファイルを選択してください"),
                                 filters, true));
    EXPECT_EQ(out, skin);
    EXPECT_EQ(shownFilters, (QStringList{QStringLiteral("ZEL SkinFile (*.lua)"), QStringLiteral("すべて (*)")}));

    const QString missing = dir.filePath(QStringLiteral("missing.lua"));
    AnswerNextChooser(missing);
    // missing.lua does not exist, so the result is false, yet out still receives the path.
    EXPECT_FALSE(SelectFileDialog(nullptr, skin, out, QString(), QString(), filters, true));
    EXPECT_EQ(out, missing);
}

TEST_F(FileDialogs, CancelLeavesTheOutPathAlone)
{
    QString out = QStringLiteral("unchanged");
    AnswerNextChooser(QString());
    // With false, a save chooser, a Cancel gives false and out keeps its value.
    EXPECT_FALSE(SelectFileDialog(nullptr, skin, out, QString(), QString(), filters, false));
    EXPECT_EQ(out, QStringLiteral("unchanged"));

    AnswerNextChooser(QString());
    EXPECT_FALSE(BrowseForFolder(nullptr, dir.path(), out));
    EXPECT_EQ(out, QStringLiteral("unchanged"));
}

TEST_F(FileDialogs, ASaveChooserAddsTheDefaultExtension)
{
    QString out;
    AnswerNextChooser(dir.filePath(QStringLiteral("options")));
    EXPECT_TRUE(SelectFileDialog(nullptr, dir.filePath(QStringLiteral("default.ini")), out, QStringLiteral("*.ini"),
                                 QString(), {{QStringLiteral("オプション設定ファイル (*.ini)"), QStringLiteral("*.ini")}}, false));
    // The name typed has no extension, so the suffix of *.ini is added and "options" becomes
    // "options.ini".
    EXPECT_EQ(out, dir.filePath(QStringLiteral("options.ini")));
}

} // namespace
