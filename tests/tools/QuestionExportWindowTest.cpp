/*
 * Drives the export dialog and other tool windows through controls found by numeric id, and checks
 * the files written, the messages shown and the button states. A QuestionExportPort filled with
 * test lambdas supplies the chosen questions, previews and text-to-wav speaking, and records what
 * the dialog asks of it. AnswerNext registers a handler for the next modal message box before the
 * action that opens it; the handler records "title|text" and clicks the requested button. Runs
 * finish asynchronously, so tests wait with WaitUntil on visibility, IsExporting or a recorded
 * message.
 */
#include "db/zdb3/UserProperty.h"
#include "platform/CProgressDlg.h"
#include "platform/ControlIds.h"
#include "platform/SafeFileWriter.h"
#include "tests/support/ExportDatabase.h"
#include "tests/support/QuestionToolsWindowSupport.h"
#include "tools/CDefragDlg.h"
#include "tools/CDeleteSmartlearningQuestionDlg.h"
#include "tools/CQuestionExportDlg.h"
#include "tools/CTrashBoxDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

template <class T>
T *Control(const QWidget *window, int id)
{
    // Looks up a child of window by control id and type through ControlIds::FindAs.
    return ControlIds::FindAs<T>(window, id);
}

// Answers the next message box with the given button, keeping its caption and text.
void AnswerNext(std::shared_ptr<QStringList> seen, QMessageBox::StandardButton answer = QMessageBox::Ok)
{
    // seen is held by shared pointer, so the handler, which runs later when the box opens, can
    // still append to it after AnswerNext returns. answer must be one of the box's buttons.
    OnNextModal<QMessageBox>([seen, answer](QMessageBox *box) {
        *seen << box->windowTitle() + u'|' + box->text();
        box->button(answer)->click();
    });
}

class ExportWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        // The chosen questions always come back as 1000002 then 1000000, in that order, with
        // success; the preview test checks that exact order.
        port.collectForRun = [](std::vector<int> &qids) {
            qids = {1000002, 1000000};
            return true;
        };
        port.preview = [this](const std::vector<int> &qids) { previewed = qids; };
        // Records the text and creates an empty file at path; the return tells the dialog whether
        // the file could be made.
        port.speak = [this](const QString &text, const QString &path) {
            spoken << text;
            QFile file(path);
            return file.open(QIODevice::WriteOnly);
        };
        // The title holds a slash, which the default file name shows as a full-width slash.
        dialog = std::make_unique<CQuestionExportDlg>(db.handle, ExportDatabase::kSetId, QStringLiteral("書き/出し"), port);
        dialog->SetDefaultFolder(db.dir.path());
    }

    void Click(int id) { Control<QAbstractButton>(dialog.get(), id)->click(); }
    QString Path() const { return Control<QLineEdit>(dialog.get(), CQuestionExportDlg::IDC_PATH)->text(); }

    ExportDatabase db;
    QuestionExportPort port;
    std::vector<int> previewed;
    QStringList spoken;
    std::unique_ptr<CQuestionExportDlg> dialog;
};

TEST_F(ExportWindowTest, PathFollowsTheFormatAndAChosenFileSetsTheFormat)
{
    EXPECT_TRUE(Control<QRadioButton>(dialog.get(), CQuestionExportDlg::IDC_FORMAT_TEXT)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog.get(), CQuestionExportDlg::IDC_CHOSEN_QUESTIONS)->isChecked());
    // Defaults are the text format and chosen questions, with a path made of the default folder,
    // the title with '/' turned into '／', and .txt.
    EXPECT_EQ(Path(), db.dir.path() + QStringLiteral("/書き／出し.txt"));
    // Switching the format changes only the extension.
    Click(CQuestionExportDlg::IDC_FORMAT_EXCEL);
    EXPECT_EQ(Path(), db.dir.path() + QStringLiteral("/書き／出し.xls"));
    // A chosen path sets the format from its extension: upper-case .CSV selects Comma, the dot in
    // folder v1.2 is not taken for it, and the path is kept verbatim.
    dialog->TakeChosenPath(QStringLiteral("/tmp/v1.2/out.CSV"));
    EXPECT_EQ(dialog->CheckedFormat(), QuestionExport::Format::Comma);
    EXPECT_EQ(Path(), QStringLiteral("/tmp/v1.2/out.CSV"));

    // Preview first uses the ids from collectForRun; after All questions is picked, it gets the
    // set's own ids.
    Click(CQuestionExportDlg::IDC_PREVIEW);
    EXPECT_EQ(previewed, (std::vector<int>{1000002, 1000000}));
    Click(CQuestionExportDlg::IDC_ALL_QUESTIONS);
    Click(CQuestionExportDlg::IDC_PREVIEW);
    EXPECT_EQ(previewed, ExportDatabase::SetQids());
}

TEST_F(ExportWindowTest, RunWritesTheFileAndSaysWhere)
{
    dialog->show();
    Click(CQuestionExportDlg::IDC_FORMAT_CSV);
    Click(CQuestionExportDlg::IDC_ALL_QUESTIONS);
    auto seen = std::make_shared<QStringList>();
    // The handler is armed before OK, because the success message is modal.
    AnswerNext(seen);
    Click(CQuestionExportDlg::IDOK_BUTTON);
    // On success the dialog closes Accepted after a message naming the written path.
    ASSERT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(*seen, QStringList{QStringLiteral("ZEL7|") + Path() + QStringLiteral(" に出力しました")});
    QFile written(Path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), ExportDatabase::FixtureBytes("comma.csv"));
}

TEST_F(ExportWindowTest, AFailedRunSaysSoAndStaysOpen)
{
    dialog->show();
    // A path inside folders that do not exist makes the write fail.
    Control<QLineEdit>(dialog.get(), CQuestionExportDlg::IDC_PATH)->setText(db.dir.filePath(QStringLiteral("no/such/dir/x.txt")));
    auto seen = std::make_shared<QStringList>();
    AnswerNext(seen);
    Click(CQuestionExportDlg::IDOK_BUTTON);
    ASSERT_TRUE(WaitUntil([&] { return !seen->isEmpty(); }));
    EXPECT_EQ(*seen, QStringList{QStringLiteral("ErrorDlg|作成できませんでした")});
    // After a failure the error box is shown and the dialog stays open for another try.
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ExportWindowTest, AnExportCancelledFromItsProgressWindowWritesNoFile)
{
    // Another program holds the database, so the export is still waiting for it when its
    // progress window comes up and is cancelled.
    sqliteplus::Connection other;
    // A second connection to the same database file takes an exclusive lock, so the export blocks
    // on its read.
    other.Open(db.dir.filePath(QStringLiteral("export.zeldb7")));
    const sqliteplus::StatementPtr holder = sqliteplus::NewStatement(other);
    ASSERT_TRUE(ExecuteSql(holder, QStringLiteral("BEGIN EXCLUSIVE")));
    dialog->show(); // the questions chosen for a run, which the window does not read
    // None is expected; one would be closed and told. Its own timer, so that nothing of
    // this test is left to answer the boxes of the next.
    QStringList seen;
    // Every 50 ms any modal message box is rejected and its text recorded; the test expects none
    // to appear.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen << box->text();
            box->reject();
        }
    });
    closer.start(50);
    Click(CQuestionExportDlg::IDOK_BUTTON);
    // OK starts the export at once and stays disabled while it runs.
    ASSERT_TRUE(dialog->IsExporting());
    EXPECT_FALSE(Control<QPushButton>(dialog.get(), CQuestionExportDlg::IDOK_BUTTON)->isEnabled());
    QPointer<CProgressDlg> progress;
    // The progress window is looked up as a child of the dialog. QPointer turns null if it is
    // deleted, so the later check accepts a window that is either deleted or hidden.
    ASSERT_TRUE(WaitUntil([&] {
        progress = dialog->findChild<CProgressDlg *>();
        return progress && progress->isVisible();
    }));
    // Cancel is clicked while the export still waits for the lock. The ROLLBACK then frees the
    // lock, so the blocked read can return and the export can end cancelled.
    Control<QPushButton>(progress, CProgressDlg::kCancelId)->click();
    ASSERT_TRUE(ExecuteSql(holder, QStringLiteral("ROLLBACK")));
    ASSERT_TRUE(WaitUntil([&] { return !dialog->IsExporting(); }));

    // A cancelled run leaves no output file, no temporary, no message box and no progress window.
    // The dialog stays open with OK enabled again and Cancel keeping its normal caption.
    EXPECT_FALSE(QFileInfo::exists(Path()));
    EXPECT_EQ(QDir(db.dir.path()).entryList({SafeFileWriter::TemporaryNamePattern(QFileInfo(Path()).fileName())},
                                            QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_EQ(seen, QStringList());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(progress && progress->isVisible());
    EXPECT_TRUE(Control<QPushButton>(dialog.get(), CQuestionExportDlg::IDOK_BUTTON)->isEnabled());
    EXPECT_EQ(Control<QPushButton>(dialog.get(), CQuestionExportDlg::IDCANCEL_BUTTON)->text(), QStringLiteral("キャンセル"));
}

TEST_F(ExportWindowTest, WavExportShowsProgressAndStopsWhenCancelled)
{
    const QString folder = db.dir.filePath(QStringLiteral("wav"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList titles;
    // Records the dialog title at each call. On the second call it clicks the dialog's Cancel, so
    // that second file is still written but no third follows.
    port.speak = [&](const QString &text, const QString &path) {
        titles << dialog->windowTitle();
        spoken << text;
        if (spoken.size() == 2)
            Control<QPushButton>(dialog.get(), CQuestionExportDlg::IDCANCEL_BUTTON)->click(); // stops after this file
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    // The dialog is rebuilt after port.speak changes, so it is given the new callback.
    dialog = std::make_unique<CQuestionExportDlg>(db.handle, ExportDatabase::kSetId, QStringLiteral("s"), port);
    dialog->show();
    Click(CQuestionExportDlg::IDC_ALL_QUESTIONS);
    auto seen = std::make_shared<QStringList>();
    AnswerNext(seen);
    // OK is disabled while the wav export runs.
    dialog->StartWavExport(folder);
    EXPECT_FALSE(Control<QPushButton>(dialog.get(), CQuestionExportDlg::IDOK_BUTTON)->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !seen->isEmpty(); }));
    EXPECT_EQ(spoken, (QStringList{QStringLiteral("apple"), QStringLiteral("one")}));
    // The first call sees the normal title; by the second, one of four questions is done and the
    // title reads 1/4 (25 %).
    EXPECT_EQ(titles, (QStringList{QStringLiteral("問題集のファイル出力"), QStringLiteral("1/4 (25 %)")}));
    EXPECT_EQ(*seen, QStringList{QStringLiteral("ZEL7|2 個の問題データから 2 個の wav ファイルを生成しました")});
    // Each wav file is named after its spoken text.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/apple.wav")));
    // The title is restored once the run ends, and the dialog stays open.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("問題集のファイル出力"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Control<QPushButton>(dialog.get(), CQuestionExportDlg::IDOK_BUTTON)->isEnabled());
}

// Fixture for the other tool windows, with two questions moved to the trash.
class ToolWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        ASSERT_TRUE(db.AddTwoTrashedQuestions());
    }

    ExportDatabase db;
};

TEST_F(ToolWindowsTest, TrashBoxRestoresAndDeletesChosenRows)
{
    CTrashBoxDlg dialog(db.handle);
    dialog.show();
    QTableWidget *list = dialog.List();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("英語/書き出し"));
    EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("鳥"));

    auto seen = std::make_shared<QStringList>();
    AnswerNext(seen);
    // Restore with no row selected only asks for a selection.
    Control<QPushButton>(&dialog, CTrashBoxDlg::IDC_RESTORE)->click();
    EXPECT_EQ(*seen, QStringList{QStringLiteral("ZEL7|問題を選択してください")});

    list->selectRow(0);
    AnswerNext(seen);
    // Restoring the selected row takes it off the list, leaving one row.
    Control<QPushButton>(&dialog, CTrashBoxDlg::IDC_RESTORE)->click();
    EXPECT_EQ(seen->last(), QStringLiteral("ZEL7|1 個の問題を元に戻しました"));
    ASSERT_EQ(list->rowCount(), 1);

    list->selectRow(0);
    // Delete asks for confirmation quoting the question text; answering Yes removes the row.
    AnswerNext(seen, QMessageBox::Yes);
    Control<QPushButton>(&dialog, CTrashBoxDlg::IDC_DELETE)->click();
    EXPECT_EQ(seen->last(), QStringLiteral("問題の削除の確認|'鳥' を（ゴミ箱から）削除しますか？"));
    EXPECT_EQ(list->rowCount(), 0);
}

TEST_F(ToolWindowsTest, DefragRunsEveryStepAndEndsWithDone)
{
    int stops = 0;
    // The callback is counted; one full run must call it exactly once.
    CDefragDlg dialog(db.dir.filePath(QStringLiteral("export.zeldb7")), [&stops] { ++stops; });
    dialog.show();
    EXPECT_EQ(dialog.ReportText(), QStringLiteral("準備完了\n"));
    QPushButton *cancel = Control<QPushButton>(&dialog, CDefragDlg::IDCANCEL_BUTTON);
    // Return starts the run. Cancel stays enabled during the run so the clean-up can be stopped.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(cancel->isEnabled()) << "it stops the clean-up";
    ASSERT_TRUE(WaitUntil([&] { return dialog.IsFinished(); }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(stops, 1);
    // At the end Cancel becomes the done button and OK stays disabled, with the progress bar at
    // 100.
    EXPECT_EQ(cancel->text(), QStringLiteral("完了"));
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(&dialog, CDefragDlg::IDOK_BUTTON)->isEnabled());
    EXPECT_EQ(Control<QProgressBar>(&dialog, CDefragDlg::IDC_PROGRESS)->value(), 100);
    EXPECT_TRUE(dialog.ReportText().startsWith(QStringLiteral("準備完了\n問題の整理中です...\n各回の学習履歴の整理中です...\n")));
    EXPECT_TRUE(dialog.ReportText().contains(QStringLiteral("--- 完了 ---")));
}

TEST_F(ToolWindowsTest, DefragRefusesWhileTheEditorRuns)
{
    CSingleInstanceMutex editor;
    // While the lock named kEditorLock is held, OnRun refuses with a message and leaves the report
    // and the OK button unchanged. The dialog gets no path or callback because no run should
    // start.
    ASSERT_TRUE(editor.Acquire(CDefragDlg::kEditorLock));
    CDefragDlg dialog(QString(), {});
    dialog.show();
    auto seen = std::make_shared<QStringList>();
    AnswerNext(seen);
    dialog.OnRun();
    EXPECT_EQ(*seen, QStringList{QStringLiteral("ZEL7|ZelEditor が起動しているので、編集できません")});
    EXPECT_TRUE(Control<QPushButton>(&dialog, CDefragDlg::IDOK_BUTTON)->isEnabled());
    EXPECT_EQ(dialog.ReportText(), QStringLiteral("準備完了\n"));
}

TEST_F(ToolWindowsTest, SmartLearningDeletionAsksThenTakesTheQuestionsOff)
{
    // Makes set 31 a program section in the root folder and points the user profile's sl_section
    // at it, then puts question 1000000 in it.
    ASSERT_EQ(modelrows::AddSet(db.handle, 31, QStringLiteral("1"), zdb3::kRootFolderId, zdb3::kProgramSectionType), 31);
    zdb3::UserProperty profile(1);
    profile.sl_folder = 0;
    profile.sl_section = 31;
    profile.mid = 0;
    ASSERT_TRUE(profile.Save(db.handle));
    ASSERT_TRUE(modelrows::AddToSet(db.handle, 31, 1000000));
    CDeleteSmartlearningQuestionDlg dialog(db.handle, 31);
    auto seen = std::make_shared<QStringList>();
    // exec blocks, so this handler runs once the dialog is shown. It checks the single listed set,
    // arms a Yes for the confirmation, and presses Return.
    OnNextModal<CDeleteSmartlearningQuestionDlg>([seen](CDeleteSmartlearningQuestionDlg *shown) {
        EXPECT_EQ(shown->List()->count(), 1);
        EXPECT_EQ(shown->List()->currentItem()->text(), QStringLiteral("英語/書き出し"));
        AnswerNext(seen, QMessageBox::Yes);
        QTest::keyClick(shown, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(*seen, QStringList{QStringLiteral("ZEL7|以下の問題を削除してもよろしいですか？\n\n問題集：英語/書き出し\n問題数：1")});
    // After acceptance, set 31 has no section rows left.
    EXPECT_EQ(GetSqlIntNoThrow(db.handle, u"SELECT count(*) FROM section WHERE sid=31"), 0);

    // Nothing left to offer: told, and the window does not open.
    AnswerNext(seen);
    // With the set now empty, a new dialog shows a message and exec returns Rejected without
    // opening the window.
    EXPECT_EQ(CDeleteSmartlearningQuestionDlg(db.handle, 31).exec(), QDialog::Rejected);
    EXPECT_EQ(seen->last(), QStringLiteral("ZEL7|問題リストが空です"));
}

} // namespace
