#include "editor/exchange/ExchangeCommands.h"
#include "platform/CProgressDlg.h"
#include "platform/ControlIds.h"
#include "platform/TextCodec.h"
#include "tests/support/ExchangeDatabase.h"
#include "tests/support/ShownProgressWindow.h"
#include "tests/support/WhenModalShown.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kReading = QStringLiteral("ファイルを読み込んでいます．しばらくお待ちください...");
const QString kWriting = QStringLiteral("インポート中です．しばらくお待ちください...");

// A question-set file large enough to be read and written in several reports, imported by
// the command with a clock of the test's own: the progress window comes up once 300 ms have
// passed on that clock.
class ImportProgressWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        QString text = QStringLiteral("zelcsvfile,100\r\n単語帳\r\n\r\na1,q1\r\n");
        for (int i = 0; i < 100000; ++i)
            text += QStringLiteral("word%1,問題%1\r\n").arg(i);
        path = db.WriteFile(QStringLiteral("words.csv"), TextCodec::EncodeCp932(text));
    }

    static QString MessageOf(CProgressDlg *window)
    {
        return ControlIds::FindAs<QLineEdit>(window, CProgressDlg::kMessageId)->text();
    }

    ExchangeDatabase db;
    ExchangeCommands commands{nullptr, db.handle, db.path, db.FilePath(QStringLiteral("program"))};
    QString path;
};

TEST_F(ImportProgressWindowTest, LongWorkShowsTheReadingThenTheWritingInOneWindowAndShortWorkNone)
{
    struct Case
    {
        const char *what;
        qint64 millisecondsPerLook;
        QStringList messages;
    };
    const Case cases[] = {
        {"every look at the clock a second later", 1000, {kReading, kWriting}},
        {"a clock that stands still", 0, {}},
    };
    for (const Case &c : cases) {
        commands.SetClock([t = qint64(0), step = c.millisecondsPerLook]() mutable { return t += step; });
        // The window lets the event loop run while it is up: each run records its message.
        QStringList messages;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (CProgressDlg *window = ShownProgressWindow(); window && !messages.contains(MessageOf(window)))
                messages << MessageOf(window);
        });
        look.start(0);
        std::vector<int> created;
        EXPECT_TRUE(commands.ImportWithProgress(path, 0, created)) << c.what;
        look.stop();
        EXPECT_EQ(messages, c.messages) << c.what;
        EXPECT_EQ(ShownProgressWindow(), nullptr) << c.what;
    }
}

// A cancel, while the file is read or while it is written, leaves the database as it was and
// is told as a cancel: the lead that a command-line import puts before a file it could not
// import (the file may be damaged) stays out, as does the manual's page on such files. The
// window is modal while it is up: the work's loop serves the maker's input then, so that
// 中止 and Escape are taken at once, and no other window may take any.
TEST_F(ImportProgressWindowTest, ACancelLeavesTheDatabaseAsItWasAndIsToldAsACancel)
{
    const struct Case
    {
        const char *what;
        bool fromTheCommandLine;
        QString cancelAt;
    } cases[] = {
        {"from the menu, while the file is read", false, kReading},
        {"from the command line, while the file is read", true, kReading},
        {"from the command line, while it is written", true, kWriting},
    };
    const QString before = db.Dump();
    for (const Case &c : cases) {
        ExchangeCommands importing{nullptr, db.handle, db.path, db.FilePath(QStringLiteral("program"))};
        if (c.fromTheCommandLine)
            importing.SetImportFailureLead(QStringLiteral("ZelEditor"), QStringLiteral("インポートに失敗しました。\nファイルが正しいかどうかを確かめてください。"));
        importing.SetClock([t = qint64(0)]() mutable { return t += 1000; });
        QTimer cancel;
        bool modal = false;
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            CProgressDlg *window = ShownProgressWindow();
            if (!window || window->IsCancelled() || MessageOf(window) != c.cancelAt)
                return;
            modal = QApplication::activeModalWidget() == window;
            ControlIds::FindAs<QPushButton>(window, CProgressDlg::kCancelId)->click();
        });
        cancel.start(0);
        QString caption;
        QString failure;
        WhenModalShown<QMessageBox>([&](QMessageBox *box) {
            caption = box->windowTitle();
            failure = box->text();
            box->accept();
        });
        std::vector<int> created;
        EXPECT_FALSE(importing.ImportWithProgress(path, 0, created)) << c.what;
        cancel.stop();
        EXPECT_TRUE(modal) << c.what;
        EXPECT_EQ(caption, QStringLiteral("ZelEditor7")) << c.what;
        EXPECT_EQ(failure, QStringLiteral("CSV ファイルのインポートに失敗しました\n失敗原因：\n インポートを中止しました"))
            << c.what << ": " << failure.toStdString();
        EXPECT_TRUE(created.empty()) << c.what;
        EXPECT_EQ(db.Dump(), before) << c.what;
    }
}

} // namespace
