#include "editor/exchange/ElementImporter.h"
#include "editor/exchange/ExchangeCommands.h"
#include "platform/CProgressDlg.h"
#include "platform/ControlIds.h"
#include "tests/support/ExchangeDatabase.h"
#include "tests/support/ShownProgressWindow.h"
#include "tests/support/WhenModalShown.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace {

// The folder 英語 (10) holding the set 単語 (20) of one question.
class ExchangeCommandsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        db.AddOneWordSet();
    }

    // Chooses path in the next file chooser, or cancels it for an empty path.
    static void ChooseFile(const QString &path)
    {
        WhenModalShown<QFileDialog>([path](QFileDialog *dialog) {
            if (path.isEmpty())
                return dialog->reject();
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept"); // the chooser keeps its accept to itself
        });
    }

    // Records the next message box and closes it.
    void RecordMessageBox()
    {
        WhenModalShown<QMessageBox>([this](QMessageBox *box) {
            caption = box->windowTitle();
            message = box->text();
            box->accept();
        });
    }

    ExchangeDatabase db;
    ExchangeCommands commands{nullptr, db.handle, db.path, db.FilePath(QStringLiteral("program"))};
    QString caption;
    QString message;
};

TEST_F(ExchangeCommandsWindowTest, TheCommandLineImportReadsACsvFileIntoTheRoot)
{
    const QString path = db.WriteFile(QStringLiteral("words.CSV"), "zelcsvfile,100\r\n単語帳\r\n\r\na1,q1\r\ncat,猫\r\n");
    const QString argument = ElementImporter::CommandLineImportPath({QStringLiteral("ZelEditor7"), path});
    ASSERT_EQ(argument, path);
    std::vector<int> created;
    ASSERT_TRUE(commands.ImportWithProgress(argument, 0, created));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(db.Int(QStringLiteral("SELECT fid FROM folder WHERE eid=?"), {created[0]}), 0);
    EXPECT_EQ(db.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {created[0]}), QStringLiteral("単語帳"));
}

// The heading of the manual's page that the contents page links to and whose heading is
// the title given; empty when there is none.
QString LinkedManualPage(const QString &title)
{
    const QDir manual(qEnvironmentVariable("ZEL_SHARE_DIR") + QStringLiteral("/manual"));
    QFile top(manual.filePath(QStringLiteral("top.html")));
    if (!top.open(QIODevice::ReadOnly))
        return QString();
    const QString contents = QString::fromUtf8(top.readAll());
    for (const QString &name : manual.entryList({QStringLiteral("*.html")})) {
        QFile page(manual.filePath(name));
        if (page.open(QIODevice::ReadOnly) && QString::fromUtf8(page.readAll()).contains(u"<h1>" + title + u"</h1>")
            && contents.contains(QStringLiteral("href=\"%1\"").arg(name)))
            return title;
    }
    return QString();
}

// A refused file is told with its reader's reason and the manual's page on such files,
// which the contents of the manual (F1) lead to; a file the program cannot read at all
// here names no page.
TEST_F(ExchangeCommandsWindowTest, AFailedImportTellsWhyAndWhereTheManualShowsTheFile)
{
    const QString before = db.Dump();
    struct Case
    {
        QString file;
        QByteArray bytes;
        QString reason;
        QString page;
    };
    const Case cases[] = {
        {QStringLiteral("bad.csv"), "zelcsvfile,100\r\n",
         QStringLiteral("CSV ファイルのインポートに失敗しました\n失敗原因：\n ヘッダーが見つかりませんでした。"),
         QStringLiteral("問題集ファイル（CSV）の書き方")},
        {QStringLiteral("bad.zeldb7x"), QByteArray(),
         QStringLiteral("XML ファイルのインポートに失敗しました\n失敗原因：\n no element found at line 1"),
         QStringLiteral("問題集の交換ファイル（.zeldb7x）")},
        {QStringLiteral("old.zvf"), "x", QStringLiteral("ZelLib.dll が見つかりません"), QString()},
    };
    for (const Case &c : cases) {
        std::vector<int> created;
        RecordMessageBox();
        EXPECT_FALSE(commands.ImportWithProgress(db.WriteFile(c.file, c.bytes), 0, created));
        EXPECT_EQ(caption, QStringLiteral("ZelEditor7"));
        const QString note = QStringLiteral("\n\nファイルの形は、ヘルプ（F1）の「%1」をご覧ください。").arg(c.page);
        EXPECT_EQ(message, c.reason + (c.page.isEmpty() ? QString() : note)) << c.file.toStdString();
        if (!c.page.isEmpty()) {
            EXPECT_EQ(LinkedManualPage(c.page), c.page);
        }
    }
    EXPECT_EQ(db.Dump(), before);

    std::vector<int> created;
    const QString missing = db.FilePath(QStringLiteral("none.zeldb7x"));
    ChooseFile(missing);
    RecordMessageBox();
    EXPECT_FALSE(commands.ImportWithDialog(10, created));
    EXPECT_EQ(caption, QStringLiteral("インポート"));
    EXPECT_EQ(message, QStringLiteral("ファイルが見つかりませんでした (") + missing + u')');
}

TEST_F(ExchangeCommandsWindowTest, ExportsThroughTheChooserAndImportsItBack)
{
    const QString path = db.FilePath(QStringLiteral("英語.zeldb7x"));
    ChooseFile(path);
    RecordMessageBox();
    ASSERT_TRUE(commands.ExportElement(10));
    EXPECT_EQ(caption, QStringLiteral("エクスポート"));
    EXPECT_EQ(message, path + QStringLiteral(" にエクスポートしました"));

    ChooseFile(path);
    std::vector<int> created;
    ASSERT_TRUE(commands.ImportWithDialog(20, created));
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(db.Int(QStringLiteral("SELECT fid FROM folder WHERE eid=?"), {created[0]}), 10);
    EXPECT_EQ(db.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {created[0]}), QStringLiteral("英語"));

    // A cancelled chooser does nothing and says nothing.
    ChooseFile(QString());
    EXPECT_FALSE(commands.ExportElement(10));
}

// Another program holds the database: the import waits with the progress window telling
// so, and lands once the lock is freed; held past the patience, it is told as in use, with
// neither the help page nor the lead on a bad file, and nothing of the file stays.
TEST_F(ExchangeCommandsWindowTest, AnImportWaitsForAHeldDatabaseInItsWindowAndTellsALongHoldAsInUse)
{
    const QString path = db.WriteFile(QStringLiteral("words.csv"), "zelcsvfile,100\r\n単語帳\r\n\r\na1,q1\r\ncat,猫\r\n");
    commands.SetClock([t = qint64(0)]() mutable { return t += 1000; });
    commands.SetImportFailureLead(QStringLiteral("ZelEditor"), QStringLiteral("ファイルが正しいかどうかを確かめてください。"));
    const QString before = db.Dump();

    commands.SetPatience(20000);
    db.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
    QString waitingText;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        CProgressDlg *window = ShownProgressWindow();
        if (!window || !waitingText.isEmpty())
            return;
        const QString text = ControlIds::FindAs<QLineEdit>(window, CProgressDlg::kMessageId)->text();
        if (!text.startsWith(QStringLiteral("他のプログラムがデータベースを使用中")))
            return;
        waitingText = text;
        db.Exec(QStringLiteral("COMMIT"));
    });
    look.start(0);
    std::vector<int> created;
    EXPECT_TRUE(commands.ImportWithProgress(path, 20, created));
    look.stop();
    if (waitingText.isEmpty())
        db.Exec(QStringLiteral("COMMIT"));
    EXPECT_TRUE(waitingText.startsWith(QStringLiteral("他のプログラムがデータベースを使用中です。待っています... (あと 1"))) << waitingText.toStdString();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(db.Int(QStringLiteral("SELECT fid FROM folder WHERE eid=?"), {created[0]}), 10);

    const QString imported = db.Dump();
    commands.SetPatience(300);
    db.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
    RecordMessageBox();
    created.clear();
    EXPECT_FALSE(commands.ImportWithProgress(path, 20, created));
    db.Exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(caption, QStringLiteral("ZelEditor7"));
    EXPECT_EQ(message, ElementImporter::kInUseText);
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(db.Dump(), imported);
    EXPECT_NE(imported, before);
}

TEST(ExchangeCommands, ImportsGoToTheFolderOrTheFolderHoldingTheSet)
{
    ExchangeDatabase db;
    ASSERT_TRUE(db.IsReady());
    db.AddElement(10, 0, QStringLiteral("f"), 0);
    db.AddElement(20, 1, QStringLiteral("s"), 10);
    EXPECT_EQ(ExchangeCommands::ImportTargetFolder(db.handle, 0), 0);
    EXPECT_EQ(ExchangeCommands::ImportTargetFolder(db.handle, 10), 10);
    EXPECT_EQ(ExchangeCommands::ImportTargetFolder(db.handle, 20), 10);
    EXPECT_EQ(ExchangeCommands::ImportTargetFolder(db.handle, 99), 0);
}

} // namespace
