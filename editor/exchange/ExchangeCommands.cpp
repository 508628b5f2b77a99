/*
 * Export and import each run inside one Busy scope. The work's reports go through ShowProgress,
 * which opens at most one CProgressDlg per piece of work, on the pace's say. CloseProgressWindow
 * drops that window while the scope is still open. Only then are message boxes shown, after the
 * wait cursor and status text are gone. progress_ and progressMessage_ are the state that ties
 * these steps together, and they are emptied again between two pieces of work.
 */
#include "editor/exchange/ExchangeCommands.h"

#include "db/LockWaitText.h"
#include "db/zdb3/ElementTree.h"
#include "editor/document/ProgressPace.h"
#include "editor/exchange/ElementExporter.h"
#include "editor/exchange/ElementImporter.h"
#include "platform/CProgressDlg.h"
#include "platform/FileDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>

#include <algorithm>

namespace {

// Shown for Stage::Reading reports, so the maker sees that a large question-set file is still
// being read before any writing begins.
const QString kReadingText = QStringLiteral("ファイルを読み込んでいます．しばらくお待ちください...");

} // namespace

// The wait cursor and the status text for the time of one piece of work.
class ExchangeCommands::Busy
{
public:
    // The bar's current message is saved so the destructor can put it back once the work ends,
    // whether or not it succeeded.
    Busy(QStatusBar *bar, const QString &text) : bar_(bar)
    {
        // Qt keeps override cursors on a stack. This pushes one, and the destructor pops it, so
        // the two calls stay balanced for each Busy.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (bar_) {
            saved_ = bar_->currentMessage();
            bar_->showMessage(text);
        }
    }
    ~Busy()
    {
        QApplication::restoreOverrideCursor();
        if (bar_)
            bar_->showMessage(saved_);
    }

private:
    QStatusBar *bar_;
    QString saved_;
};

ExchangeCommands::ExchangeCommands(QWidget *owner, sqliteplus::StatementPtr handle, QString databasePath,
                                   QString programFolder)
    : owner_(owner), handle_(std::move(handle)), databasePath_(std::move(databasePath)),
      programFolder_(std::move(programFolder))
{
}

ExchangeCommands::~ExchangeCommands() = default;

void ExchangeCommands::SetImportFailureLead(const QString &caption, const QString &lead)
{
    failureCaption_ = caption;
    failureLead_ = lead;
}

// For example, a set whose parent folder is 12 gives 12. A folder or the root gives itself. A
// parent lookup that answers negative falls back to the root.
int ExchangeCommands::ImportTargetFolder(const sqliteplus::StatementPtr &handle, int eid)
{
    if (eid == zdb3::kRootFolderId || zdb3::GetElementType(handle, eid) == zdb3::kFolderType)
        return eid;
    const int parent = zdb3::GetParentFolderId(handle, eid);
    return parent < 0 ? zdb3::kRootFolderId : parent;
}

// Shared because every closure ProgressWindow makes for this work holds the same pace, so all
// stages are timed by one clock.
std::shared_ptr<ProgressPace> ExchangeCommands::NewPace() const
{
    return std::make_shared<ProgressPace>(clock_);
}

ExchangeProgress ExchangeCommands::ProgressWindow(const std::shared_ptr<ProgressPace> &pace, const QString &message)
{
    // The closure captures this, so it must not be called after the ExchangeCommands is gone.
    return [this, pace, message](qint64 done, qint64 total) { return ShowProgress(*pace, message, done, total); };
}

// Until the pace says the window is due, reports return true and show nothing, so short work never
// flashes a window.
bool ExchangeCommands::ShowProgress(ProgressPace &pace, const QString &message, qint64 done, qint64 total)
{
    if (!progress_) {
        if (!pace.OpenDue())
            return true;
        progress_ = std::make_unique<CProgressDlg>();
        // While it is up, only its 中止 takes input: the work's rows are the database's, and
        // no other window may reach them before the work has ended.
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->Create();
    } else if (!pace.UpdateDue()) {
        return !progress_->IsCancelled();
    }
    // SetMessage is called only when the text changes. During a lock wait, the text does change on
    // each report, because it includes the time waited.
    if (progressMessage_ != message) {
        progressMessage_ = message;
        progress_->SetMessage(message);
    }
    // The window's cancel button needs the normal cursor while it is up.
    QApplication::changeOverrideCursor(Qt::ArrowCursor);
    // With a known total, the window's own answer to SetProgress is returned. With total 0, the
    // bar shows busy and messages are pumped, so the cancel button still works.
    if (total > 0)
        return progress_->SetProgress(done, total);
    progress_->ShowBusy();
    return progress_->PumpMessages();
}

QString ExchangeCommands::WaitingText(qint64 waitedMsec) const
{
    return LockWaitText(waitedMsec, patienceMsec_);
}

void ExchangeCommands::CloseProgressWindow()
{
    // CloseAfter(0) runs before the reset that destroys the window.
    if (progress_)
        progress_->CloseAfter(0);
    progress_.reset();
    // Cleared so that the next piece of work's first message is always set on its new window.
    // Without this, an equal text would be skipped at the comparison above, and the new window
    // would show no message.
    progressMessage_.clear();
}

bool ExchangeCommands::ExportElement(int eid)
{
    QString name;
    // The root has no stored name, so a fixed name is proposed for its file.
    if (eid == zdb3::kRootFolderId)
        name = QStringLiteral("ルートフォルダ");
    else
        zdb3::LoadElementName(handle_, name, eid);
    QString path;
    const QList<FileFilter> filters = {{QStringLiteral("ZEL-XML DB (*.zeldb7x)"), QStringLiteral("*.zeldb7x")},
                                       {QStringLiteral("CSV File (*.csv)"), QStringLiteral("*.csv")},
                                       AllFilesFilter()};
    if (!SelectFileDialog(owner_, ElementExporter::ProposedFileName(name), path, QStringLiteral("*.zeldb7x"),
                          QStringLiteral("エクスポートファイルの設定"), filters, false))
        return false;
    // The exporter works on the editor's own handle on this thread. The importer, by contrast,
    // opens its own connection from databasePath_.
    ElementExporter exporter(handle_);
    bool exported = false;
    {
        const QString text = QStringLiteral("エクスポート中です．しばらくお待ちください...");
        Busy busy(statusBar_, text);
        exporter.SetProgress(ProgressWindow(NewPace(), text));
        exported = exporter.Export(eid, path);
        // Closed inside the scope so the message box below never sits behind the modal progress
        // window.
        CloseProgressWindow();
    }
    // The exporter's message is shown whether the export succeeded or not.
    QMessageBox::information(owner_, QStringLiteral("エクスポート"), exporter.Message());
    return exported;
}

bool ExchangeCommands::ImportWithDialog(int eid, std::vector<int> &created)
{
    const QList<FileFilter> filters = {
        {QStringLiteral("ZEL Export File (*.zeldb7x;*.zeldb5s;*.zeldb5f;*.csv;*.zve;*.zvf)"),
         QStringLiteral("*.zeldb7x;*.zeldb5s;*.zeldb5f;*.csv;*.zve;*.zvf")},
        {QStringLiteral("ZEL-XML DB (*.zeldb7x)"), QStringLiteral("*.zeldb7x")},
        {QStringLiteral("ZEL Export File [v5,v6形式] (*.zeldb5s;*.zeldb5f)"), QStringLiteral("*.zeldb5s;*.zeldb5f")},
        {QStringLiteral("ZEL Export File [v4形式] (*.zve;*.zvf)"), QStringLiteral("*.zve;*.zvf")},
        {QStringLiteral("CSV File (*.csv)"), QStringLiteral("*.csv")},
        AllFilesFilter()};
    QString path;
    if (!SelectFileDialog(owner_, QString(), path, QStringLiteral("*.zeldb7x"), QStringLiteral("インポートファイルの設定"),
                          filters, true)) {
        // The chooser gives the typed path of a file that does not exist, with false.
        if (!path.isEmpty())
            QMessageBox::warning(owner_, QStringLiteral("インポート"),
                                 QStringLiteral("ファイルが見つかりませんでした (") + path + u')');
        return false;
    }
    return ImportWithProgress(path, eid, created);
}

bool ExchangeCommands::ImportWithProgress(const QString &path, int eid, std::vector<int> &created)
{
    // Each import gets a new importer, so its error, cancel and kept-out flags come from this run
    // alone.
    ElementImporter importer(databasePath_, programFolder_, patienceMsec_);
    bool imported = false;
    {
        const QString text = QStringLiteral("インポート中です．しばらくお待ちください...");
        Busy busy(statusBar_, text);
        // The window comes up during the reading of a large file, before any row is written.
        ProgressPace pace(clock_);
        importer.SetReport([&](ElementImporter::Stage stage, const PatientWork::Progress &progress) {
            // A lock wait has no share to show, so it is reported with total 0 under the waiting
            // text.
            if (progress.waiting)
                return ShowProgress(pace, WaitingText(progress.waitedMsec), 0, 0);
            const QString &message = stage == ElementImporter::Stage::Reading ? kReadingText : text;
            return ShowProgress(pace, message, progress.done, progress.total);
        });
        // Input counts as taken only while the progress window exists, that is, once the pace has
        // opened it.
        importer.SetInputTaken([this] { return progress_ != nullptr; });
        imported = importer.ImportFile(path, eid, created);
        CloseProgressWindow();
    }
    if (!imported) {
        const QString text = RefusalText(importer, path);
        // A cancel and another program's lock say nothing of the file: the lead on a bad file
        // stays out.
        if (failureLead_.isEmpty() || importer.WasCancelled() || importer.WasKeptOut())
            QMessageBox::warning(owner_, ElementImporter::kCaption, text);
        else
            QMessageBox::warning(owner_, failureCaption_, failureLead_ + QStringLiteral("\n\n") + text);
    }
    return imported;
}

// A file its reader refused names the manual's page on such files, so that the maker
// learns how it should look; a cancelled import, or one another program kept out, is only told.
QString ExchangeCommands::RefusalText(const ElementImporter &importer, const QString &path)
{
    // For a path such as an old ".zve" file, ManualPage gives nothing, so only the error text is
    // returned.
    const QString page = ElementImporter::ManualPage(path);
    if (importer.WasCancelled() || importer.WasKeptOut() || page.isEmpty())
        return importer.ErrorText();
    return importer.ErrorText() + QStringLiteral("\n\nファイルの形は、ヘルプ（F1）の「%1」をご覧ください。").arg(page);
}
