/*
 * Runs the editor's start-up and the commands that need no open set. InitInstance takes the
 * single-instance mutex, asks about a command-line import, and reads the study program's values
 * and the editor's settings in one batched reading. It then opens the database connection, builds
 * the main frame and fills the folder tree. Set opens go through OpenDocumentFile, whose progress
 * window and pending close live in openProgress_ and closeAfterLoad_. Element commands read or
 * write through RunElementWork, which shares the save progress window with KeepSaving and
 * SaveEnded; each afterwards refills or patches the tree and refreshes window titles.
 */
#include "editor/window/CZelEditorApp.h"

#include "db/OpenConnection.h"
#include "db/LockWaitText.h"
#include "db/ReadSnapshot.h"
#include "db/zdb3/ElementName.h"
#include "db/zdb3/ElementTree.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/document/DatabaseLock.h"
#include "editor/elements/CElementPropertyDlg.h"
#include "editor/elements/ElementOperations.h"
#include "editor/exchange/ElementImporter.h"
#include "editor/exchange/ExchangeCommands.h"
#include "editor/extraction/CExtractQuestionsDlg.h"
#include "editor/options/COptionDlg.h"
#include "editor/wizard/CSectionWizardDlg.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CEditorAboutDlg.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorView.h"
#include "editor/window/SetOpenProgress.h"
#include "platform/CSoundPlayer.h"
#include "platform/StoredPathResolver.h"
#include "platform/Trace.h"
#include "settings/CRegistryStore.h"
#include "tools/HelpViewer.h"

#include <QApplication>
#include <QMdiArea>
#include <QTabWidget>
#include <QMessageBox>
#include <algorithm>
#include <set>
#include <utility>

const QString CZelEditorApp::kInstanceName = QStringLiteral("ZelEditor7");
const QString CZelEditorApp::kVersion = QStringLiteral("8.2.1");
// Set by the constructor and cleared by the destructor, so Instance() is null outside the object's
// lifetime.
CZelEditorApp *CZelEditorApp::instance_ = nullptr;

namespace {

// One registry entry holds less than 1024 characters.
constexpr int kBlobPartSize = 1000;

// Used only by RunCommandLineImport, as the lead of its failure message.
const QString kCommandLineImportFailed = QStringLiteral(
    "インポートに失敗しました。\nファイルが正しいかどうかを確かめてください。\nダウンロードした追加問題集の場合は"
    "ファイルが破損している可能性があるので、もう一度ダウンロードして試してください。");

// Why the database could not be opened. A file the study program holds locked is there:
// telling the maker to start the study program would send them the wrong way.
QString DatabaseErrorText(OpenFailure failure, const QString &path)
{
    // Only Busy picks the busy text; any other failure gets the missing-file text, and so does an
    // empty path that was never tried. Either text has one %1, which receives the path.
    return (failure == OpenFailure::Busy ? CZelEditorApp::kDatabaseBusyText : CZelEditorApp::kDatabaseMissingText)
        .arg(path);
}

} // namespace

const QString CZelEditorApp::kDatabaseErrorCaption = QStringLiteral("データベース読み込みエラー");
const QString CZelEditorApp::kDatabaseMissingText =
    QStringLiteral("データベースファイル %1 が見つかりませんでした．\nZEL をまだ起動していない場合は ZEL を起動してください");
const QString CZelEditorApp::kDatabaseBusyText =
    QStringLiteral("データベースファイル %1 は他のプログラムが使用中のため，開けませんでした．\n"
                   "しばらく待ってから，もう一度 ZelEditor を起動してください");

CZelEditorApp::CZelEditorApp()
{
    instance_ = this;
}

CZelEditorApp::~CZelEditorApp()
{
    // The main frame is destroyed before the mutex is released and before instance_ is cleared.
    // Its teardown therefore still runs while this editor holds the single-instance mutex and
    // Instance() still returns it.
    mainFrame_.reset();
    instanceMutex_.ReleaseAndClose();
    instance_ = nullptr;
}

void CZelEditorApp::ReadStudyProgramValues()
{
    // Each value falls back to an empty string when its entry is absent. An empty database path
    // makes InitInstance report the database as missing, and an empty last-section path makes
    // FillTree select nothing.
    databasePath_ = registry_->GetString(QStringLiteral("config"), QStringLiteral("database-path"), QString());
    lastSection_ = registry_->GetString(QStringLiteral("config"), QStringLiteral("last-section"), QString());
    webDictPath_ = registry_->GetString(QStringLiteral("config"), QStringLiteral("webdic-inifile-path"), QString());
    soundFolder_ = registry_->GetString(QStringLiteral("settings\\1"), QStringLiteral("wav-voice-folder"), QString());
    settings_.Load(*registry_);
    recent_.Load(*registry_);
}

bool CZelEditorApp::InitInstance(const QStringList &arguments)
{
    // A second editor on the same desktop stops here, before anything is read or shown, and the
    // program ends.
    if (!instanceMutex_.Acquire(kInstanceName))
        return false;
    // Asked before the registry and the database are opened; declining the import ends the program
    // instead of starting without it.
    if (!AskCommandLineImport(arguments))
        return false;
    try {
        // Opening the settings store reports failure by throwing a QString, which ends start-up
        // without a message.
        registry_ = std::make_unique<CRegistryStore>(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
    } catch (const QString &) {
        return false;
    }
    // The start's many settings (patterns, bars, keys, user toolbars) come from one reading
    // of the settings file instead of one a setting.
    CProfileStore::Batch settingsRead(*registry_);
    ReadStudyProgramValues();
    patterns_.LoadPatterns(*registry_);
    // The web dictionary list is read from the file whose path came from the study program's
    // values just read.
    webDicts_.LoadWebDictList(webDictPath_);

    // Starts as Other so that an empty path, for which OpenConnection is never called, still picks
    // the missing-file text. A database the study program holds open gives Busy and the busy text;
    // a path with no file gives the missing-file text.
    OpenFailure failure = OpenFailure::Other;
    if (databasePath_.isEmpty() || !OpenConnection(connection_, databasePath_, &failure)) {
        QMessageBox::critical(nullptr, kDatabaseErrorCaption, DatabaseErrorText(failure, databasePath_));
        return false;
    }

    // The frame is built only after the connection is open, because filling the tree and the
    // commands all read through connection_.
    mainFrame_ = std::make_unique<CMainFrame>();
    mainFrame_->RestoreLayout();
    // The tree sends its element commands back to this object through FolderTreePort.
    mainFrame_->Workspace()->Tree()->SetPort(this);
    FillTree();
    // The open finds out itself, off this thread, whether the element is a set.
    connect(mainFrame_->Workspace()->Tree(), &CMyFolderTreeCtrl::OpenRequested, this, [this](int eid) {
        // Only positive ids are opened; 0 and below are ignored. OpenDocumentFile takes text, so
        // the id goes in its decimal form.
        if (eid > 0)
            OpenDocumentFile(QString::number(eid));
    });
    // Commit is reached only on the successful path; the early return on a database error leaves
    // the batch uncommitted.
    settingsRead.Commit();
    // The import runs once the frame and the tree exist, since it selects what it created in the
    // tree, but before the frame is shown.
    RunCommandLineImport();
    mainFrame_->show();
    CMyFolderTreeCtrl *tree = mainFrame_->Workspace()->Tree();
    // Done after show(), so the current item is brought into view in the shown tree; without a
    // current item nothing scrolls.
    if (QTreeWidgetItem *current = tree->currentItem())
        tree->BringIntoView(current);
    return true;
}

CSoundPlayer &CZelEditorApp::SoundPlayer()
{
    if (!soundPlayer_)
        soundPlayer_ = std::make_unique<CSoundPlayer>();
    return *soundPlayer_;
}

void CZelEditorApp::FillTree()
{
    // One statement handle serves both the refill and the path lookup.
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection_);
    CMyFolderTreeCtrl *tree = mainFrame_->Workspace()->Tree();
    // The last set is looked up under the tree's read lock; a tree filled once another
    // program freed the database selects nothing.
    const ReadSnapshot snapshot(connection_, kReadPatienceMsec);
    // A failed refill returns at once and selects nothing.
    if (!tree->Refill(handle))
        return;
    if (!lastSection_.isEmpty()) {
        // The saved path is resolved from the root folder, and only a positive id is selected.
        const int eid = zdb3::GetElementIdByPath(handle, zdb3::kRootFolderId, lastSection_);
        if (eid > 0)
            tree->SelectByData(eid);
    }
}

bool CZelEditorApp::AskCommandLineImport(const QStringList &arguments)
{
    // Only the first argument is looked at; "/RUN_BY_ZEL" and the rest are never read.
    const QString path =
        ElementImporter::CommandLineImportPath(QStringList{QCoreApplication::applicationFilePath()} + arguments);
    // No import path: start normally.
    if (path.isEmpty())
        return true;
    const QMessageBox::StandardButton answer =
        QMessageBox::question(nullptr, QStringLiteral("問題集のインポート"),
                              QStringLiteral("%1 をインポートしますか？").arg(path), QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    // Kept for RunCommandLineImport, which needs the main frame and the tree that do not exist
    // yet.
    importPath_ = path;
    return true;
}

// Runs while the main frame is made, before it is shown, into the root folder.
void CZelEditorApp::RunCommandLineImport()
{
    if (importPath_.isEmpty())
        return;
    // Created elements come back in created. Only the first is selected in the tree, and a failed
    // or empty import selects nothing.
    std::unique_ptr<ExchangeCommands> commands = NewExchangeCommands();
    commands->SetImportFailureLead(QStringLiteral("ZelEditor"), kCommandLineImportFailed);
    std::vector<int> created;
    if (commands->ImportWithProgress(importPath_, zdb3::kRootFolderId, created) && !created.empty())
        ShowCreatedElement(created.front());
}

void CZelEditorApp::ExitInstance()
{
    // Without a registry, start-up ended before any settings were read, so there is nothing to
    // write back.
    if (!registry_)
        return;
    patterns_.SavePatterns(*registry_);
    settings_.Save(*registry_);
    recent_.Save(*registry_);
}

QString CZelEditorApp::ResolveSoundPath(const QString &text) const
{
    return StoredPathResolver(soundFolder_).Resolve(text);
}

QString CZelEditorApp::ElementName(int eid)
{
    QString name;
    // name starts empty and is returned as the load leaves it; each call makes a fresh statement
    // on the shared connection.
    zdb3::LoadElementName(sqliteplus::NewStatement(connection_), name, eid);
    return name;
}

CChildFrame *CZelEditorApp::OpenDocumentFile(const QString &text)
{
    if (!mainFrame_)
        return nullptr;
    // The set ids of every open window, so the load can report AlreadyOpen instead of reading a
    // set a second time.
    std::set<int> openSids;
    for (CChildFrame *child : mainFrame_->Children())
        openSids.insert(child->Document().sid);
    // A new document for each call; it is dropped when this function ends unless a new window
    // takes it.
    auto doc = std::make_shared<CZelEditorDoc>(connection_, *this);
    // The wait cursor and the progress window stay up through the load; LoadEnded takes both down.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    openProgress_ = std::make_unique<SetOpenProgress>(openClock_, mainFrame_.get());
    // The element is found and its rows read off this thread, waiting while another program
    // holds the database.
    const SetLoadWorker::Outcome outcome = doc->OpenSet(text, openSids);
    // std::exchange reads the flag and clears it in one step, so a later open does not see a stale
    // close request.
    if (std::exchange(closeAfterLoad_, false)) {
        // The maker closed the editor while the set loaded: the set stays unopened and the
        // close goes on, now that the load has let go of the database.
        QMetaObject::invokeMethod(mainFrame_.get(), [frame = mainFrame_.get()] { frame->close(); }, Qt::QueuedConnection);
        return nullptr;
    }
    if (outcome == SetLoadWorker::Outcome::AlreadyOpen) {
        // The window already showing the set is activated and returned. When no window matches,
        // control falls through and returns null, since the outcome is not Read.
        for (CChildFrame *child : mainFrame_->Children()) {
            if (child->Document().sid == doc->sid) {
                mainFrame_->MdiArea()->setActiveSubWindow(child);
                return child;
            }
        }
    }
    // Only a missing set is traced; every outcome but Read returns null, including a cancelled
    // load.
    if (outcome == SetLoadWorker::Outcome::NoSet)
        TracePrintf("not exist the requested section id : %d\n", doc->sid);
    if (outcome != SetLoadWorker::Outcome::Read)
        return nullptr;
    // The document's path name is its decimal set id.
    doc->SetPathName(QString::number(doc->sid), true);
    // Window number 0 is the lowest; OnWindowNew numbers further windows of the same document
    // above it.
    auto *child = new CChildFrame(doc, 0);
    mainFrame_->AddChild(child);
    return child;
}

void CZelEditorApp::OnWindowNew()
{
    // Without a frame or an active window there is nothing to duplicate.
    CChildFrame *active = mainFrame_ ? mainFrame_->ActiveChild() : nullptr;
    if (!active)
        return;
    // The new number is one past the highest among the windows of the same document. With windows
    // 0 and 1 open it is 2, and with only window 1 left after 0 closed it is still 2.
    int number = 0;
    for (CChildFrame *child : mainFrame_->Children())
        if (&child->Document() == &active->Document())
            number = qMax(number, child->WindowNumber() + 1);
    // The new window shares the active window's document object instead of loading the set again.
    mainFrame_->AddChild(new CChildFrame(active->View()->SharedDocument(), number));
}

void CZelEditorApp::MyAddToRecentFileList(int sid)
{
    recent_.Add(sid);
    // Written to the settings store at once, not only at exit; the recent menu is then rebuilt
    // from the new list.
    recent_.Save(*registry_);
    if (mainFrame_)
        mainFrame_->FillRecentMenu();
}

void CZelEditorApp::RefreshChildTitles(int sid)
{
    if (!mainFrame_)
        return;
    // A sid of -1 refreshes every window; any other sid refreshes only the windows of that set.
    for (CChildFrame *child : mainFrame_->Children())
        if (sid == -1 || child->Document().sid == sid)
            child->Document().UpdateTitle();
    mainFrame_->UpdateTitle();
    mainFrame_->FillRecentMenu(); // it names the sets too
}

void CZelEditorApp::UpdateMainTitle()
{
    if (mainFrame_)
        mainFrame_->UpdateTitle();
}

void CZelEditorApp::SaveBlob(const QString &section, const QString &key, const QByteArray &data)
{
    // Base64 keeps the text within Latin-1 so it can be cut at any character. For example, 2500
    // encoded characters become key-0 and key-1 of 1000 each and key-2 of 500, then key-parts = 3;
    // empty data writes no parts and key-parts = 0.
    const QString text = QString::fromLatin1(data.toBase64());
    // All the parts and the count are written in one batch.
    CProfileStore::Batch batch(*registry_);
    int parts = 0;
    for (int at = 0; at < text.size(); at += kBlobPartSize)
        registry_->WriteString(section, QStringLiteral("%1-%2").arg(key).arg(parts++), text.mid(at, kBlobPartSize));
    // The count is written after the parts; LoadBlob reads only as many parts as the count says.
    registry_->WriteInt(section, key + QStringLiteral("-parts"), parts);
}

QByteArray CZelEditorApp::LoadBlob(const QString &section, const QString &key)
{
    CProfileStore::Batch batch(*registry_);
    // A missing count reads as 0, so a key never saved yields an empty array.
    const int parts = registry_->ReadInt(section, key + QStringLiteral("-parts"), 0);
    QString text;
    // A missing part reads as empty text and adds nothing.
    for (int i = 0; i < parts; ++i)
        text += registry_->GetString(section, QStringLiteral("%1-%2").arg(key).arg(i), QString());
    return QByteArray::fromBase64(text.toLatin1());
}

void CZelEditorApp::OnFileOpen()
{
    // The tree is made visible, its tab (index 0) chosen and focused, and then its selection is
    // opened.
    CWorkspaceBar *bar = mainFrame_->Workspace();
    bar->show();
    bar->Tabs()->setCurrentIndex(0);
    bar->Tree()->setFocus();
    const int eid = bar->Tree()->GetSelectedData();
    // Negative means no element is selected, so there is nothing to open.
    if (eid < 0)
        return;
    // The tree knows what it shows: asking the database here would hold the window while
    // another program holds the database.
    const QTreeWidgetItem *item = bar->Tree()->currentItem();
    // Id 0 is refused along with any item whose type role marks a folder.
    if (eid == 0 || (item && item->data(0, CFolderTreeCtrl::kTypeRole).toInt() == zdb3::kFolderType)) {
        mainFrame_->SetStatusText(QStringLiteral("フォルダーは開けません"));
        return;
    }
    OpenDocumentFile(QString::number(eid));
}

void CZelEditorApp::OnReloadTree()
{
    CMyFolderTreeCtrl *tree = mainFrame_->Workspace()->Tree();
    // The selection is remembered before the refill and restored after it when there was one.
    const int selected = tree->GetSelectedData();
    tree->Refill(sqliteplus::NewStatement(connection_)); // the folders the maker had open stay open
    if (selected >= 0)
        tree->SelectByData(selected);
}

void CZelEditorApp::OnAppAbout()
{
    CEditorAboutDlg dialog(mainFrame_.get());
    dialog.exec();
}

void CZelEditorApp::OnHelp()
{
    HelpViewer::Open(QStringLiteral("top.html"));
}

void CZelEditorApp::ShowMessage(const QString &text, const QString &caption)
{
    // An empty caption falls back to a fixed caption.
    QMessageBox::warning(mainFrame_.get(), caption.isEmpty() ? QStringLiteral("ZelEditor") : caption, text);
}

QString CZelEditorApp::StatusText() const
{
    // No frame means no status: an empty string.
    return mainFrame_ ? mainFrame_->StatusText() : QString();
}

void CZelEditorApp::SetStatusText(const QString &text)
{
    if (mainFrame_)
        mainFrame_->SetStatusText(text);
}

bool CZelEditorApp::StopSetLoadForClose()
{
    // openProgress_ is made only in OpenDocumentFile and reset only in LoadEnded, so its presence
    // means a set is loading.
    if (!openProgress_)
        return false;
    // The progress window is stopped and the close is deferred; OpenDocumentFile sees the flag
    // once the load returns and queues the frame's close.
    openProgress_->Stop();
    closeAfterLoad_ = true;
    return true;
}

bool CZelEditorApp::KeepLoading(const QString &text, qint64 done, qint64 total)
{
    // Reached while a load runs, when openProgress_ exists; the window's answer tells the load
    // whether to go on.
    return openProgress_->Report(text, done, total);
}

bool CZelEditorApp::KeepSaving(const QString &text, qint64 done, qint64 total)
{
    // The first report of a save or an element write makes the progress window and sets the wait
    // cursor; later reports reuse them until SaveEnded.
    if (!saveProgress_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        saveProgress_ = std::make_unique<SetOpenProgress>(openClock_, mainFrame_.get());
    }
    return saveProgress_->Report(text, done, total);
}

void CZelEditorApp::LoadEnded()
{
    // Later calls do nothing, so the override cursor is restored once for each progress window
    // made.
    if (!openProgress_)
        return;
    openProgress_.reset();
    QApplication::restoreOverrideCursor();
}

void CZelEditorApp::SaveEnded()
{
    if (!saveProgress_)
        return;
    saveProgress_.reset();
    QApplication::restoreOverrideCursor();
}

EditorDocPort::SaveAnswer CZelEditorApp::AskSave(const QString &text)
{
    switch (QMessageBox::question(mainFrame_.get(), QStringLiteral("ZelEditor"), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return SaveAnswer::Yes;
    case QMessageBox::No:
        return SaveAnswer::No;
    // Cancel and any other answer, such as closing the box, count as Cancel.
    default:
        return SaveAnswer::Cancel;
    }
}

CMyFolderTreeCtrl *CZelEditorApp::Tree() const
{
    return mainFrame_ ? mainFrame_->Workspace()->Tree() : nullptr;
}

int CZelEditorApp::SelectedElement() const
{
    // -1 without a frame, the same value as an empty selection.
    return mainFrame_ ? Tree()->GetSelectedData() : -1;
}

void CZelEditorApp::OnFileNew()
{
    // The new set is placed relative to the tree's selected element.
    NewSection(SelectedElement());
}

bool CZelEditorApp::NewFolder(int target)
{
    return NewElement(target, true);
}

bool CZelEditorApp::NewSection(int target)
{
    return NewElement(target, false);
}

bool CZelEditorApp::NewElement(int target, bool folder)
{
    if (!mainFrame_)
        return false;
    const QString failed =
        folder ? QStringLiteral("フォルダの追加に失敗しました") : QStringLiteral("問題集の追加に失敗しました");
    // -1 until the operation returns an id; a negative id makes the write count as failed.
    int eid = -1;
    if (!WriteElements(failed, [&](ElementOperations &operations) {
            eid = folder ? operations.NewFolder(target) : operations.NewSection(target);
            return eid >= 0;
        }))
        return false;
    TracePrintf(folder ? "new folder fid : %d\n" : "new section sid : %d\n", eid);
    // The user types the name at once, so the tree must be in sight.
    mainFrame_->Workspace()->show();
    mainFrame_->Workspace()->Tabs()->setCurrentIndex(0);
    CMyFolderTreeCtrl *tree = Tree();
    // Refilled from the database so the new element has an item to select and to edit.
    tree->Refill(sqliteplus::NewStatement(connection_));
    tree->SelectByData(eid);
    tree->setFocus();
    tree->EditLabel(tree->currentItem());
    return true;
}

namespace {

const QString kElementsInUseText = QStringLiteral("データベースのファイルを他のプログラムが使用中です．"
                                                  "しばらくしてから，もう一度お試しください．");

} // namespace

bool CZelEditorApp::WriteElements(const QString &failed, const std::function<bool(ElementOperations &)> &body,
                                  QMutex *exclusive)
{
    QString refusal;
    // The body runs inside the writer's write, and the operations' refusal is copied out after it
    // so WriteElements can show it.
    const ElementWriter::Outcome outcome = RunElementWork(failed, [&](ElementWriter &writer, const PatientWork::Report &report) {
        return writer.Write(
            [&](ElementOperations &operations) {
                const bool written = body(operations);
                refusal = operations.Refusal();
                return written;
            },
            report, exclusive);
    });
    // Only Failed is told here: GivenUp was already told by RunElementWork, and Done needs no
    // message.
    if (outcome == ElementWriter::Outcome::Failed)
        ShowMessage(refusal.isEmpty() ? failed : refusal, QString());
    // Any outcome but Done gives false.
    return outcome == ElementWriter::Outcome::Done;
}

bool CZelEditorApp::ReadElements(const QString &failed, const std::function<bool(ElementOperations &)> &body)
{
    return RunElementWork(failed, [&](ElementWriter &writer, const PatientWork::Report &report) {
               // A read shows no message of its own on Failed; only the GivenUp message from
               // RunElementWork can appear.
               return writer.Read(body, report);
           })
        == ElementWriter::Outcome::Done;
}

ElementWriter::Outcome CZelEditorApp::RunElementWork(
    const QString &failed,
    const std::function<ElementWriter::Outcome(ElementWriter &, const PatientWork::Report &)> &run)
{
    // The status line is restored after the work, since the wait messages overwrite it.
    const QString savedStatus = StatusText();
    // Each run makes its own writer on the database path with the current patience.
    ElementWriter writer(databasePath_, elementPatienceMsec_);
    // Each report shows the save progress window with no counts (0, 0); while waiting on another
    // program's lock, the wait text also goes to the status line. The window's answer is returned
    // to the writer.
    const ElementWriter::Outcome outcome = run(writer, [&](const PatientWork::Progress &progress) {
        const QString text = progress.waiting ? LockWaitText(progress.waitedMsec, elementPatienceMsec_)
                                              : QStringLiteral("データベースを更新中です．しばらくお待ちください...");
        if (progress.waiting)
            SetStatusText(text);
        return KeepSaving(text, 0, 0);
    });
    SetStatusText(savedStatus);
    // The progress window and the wait cursor go, whether or not any report made them.
    SaveEnded();
    // Giving up after the patience is told here for reads and writes alike: failed first, then the
    // in-use reason.
    if (outcome == ElementWriter::Outcome::GivenUp)
        ShowMessage(failed + QStringLiteral("\n\n") + kElementsInUseText, QString());
    return outcome;
}

bool CZelEditorApp::SaveModifiedSets(const std::vector<int> &sets)
{
    // Documents already asked are skipped, so a set shown in several windows sharing one document
    // is asked once.
    std::set<const CZelEditorDoc *> asked;
    for (CChildFrame *child : mainFrame_->Children()) {
        CZelEditorDoc &doc = child->Document();
        if (std::find(sets.begin(), sets.end(), doc.sid) == sets.end() || !asked.insert(&doc).second)
            continue;
        // A cancel or a failed save stops at once; later sets go unasked and the caller deletes
        // nothing.
        if (!doc.SaveModified())
            return false;
        doc.UpdateTitle();
    }
    return true;
}

bool CZelEditorApp::DeleteElement(int eid)
{
    if (!mainFrame_)
        return false;
    const QString failed = QStringLiteral("削除に失敗しました");
    QString name;
    int type = -1;
    int parent = -1;
    std::vector<int> sets;
    bool found = false;
    // Everything the question and the later steps need is read first: the name, type, parent
    // folder and the sets concerned. An element that gives no name makes the body fail.
    const bool read = ReadElements(failed, [&](ElementOperations &operations) {
        const sqliteplus::StatementPtr &handle = operations.Handle();
        if (!zdb3::LoadElementName(handle, name, eid))
            return false;
        type = zdb3::GetElementType(handle, eid);
        parent = zdb3::GetParentFolderId(handle, eid);
        sets.clear();
        // sets is cleared before it is filled; found tells whether the concerned sets were
        // determined.
        found = operations.SetsConcerned(eid, sets);
        return true;
    });
    if (!read)
        return false;
    const QString kind = ElementOperations::KindName(type);
    const QString question = QStringLiteral("%1 [%2] を削除してもよろしいですか？\n\n- 問題データは削除されません\n"
                                            "- 問題データを削除したい場合には，削除後にデフラグを実行してください．")
                                 .arg(kind, name);
    // No is the default button, so pressing Enter keeps the element.
    if (QMessageBox::question(mainFrame_.get(), QStringLiteral("削除確認"), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No)
        != QMessageBox::Yes)
        return false;

    // The windows of the sets are closed after the delete: a set deleted with its window
    // left open would write its rows back when the window closes.
    if (!found) {
        ShowMessage(failed, QString());
        return false;
    }
    if (!SaveModifiedSets(sets))
        return false; // the user kept the set
    // The delete is one write; a failure or a give-up here leaves the windows and the tree as they
    // were.
    if (!WriteElements(failed, [&](ElementOperations &operations) { return operations.Delete(eid); }))
        return false;
    // Discarded only after the commit, so the windows close without writing the deleted sets back.
    for (CChildFrame *child : mainFrame_->Children())
        if (std::find(sets.begin(), sets.end(), child->Document().sid) != sets.end())
            child->Discard();
    // The recent list would offer the deleted sets under an empty name.
    recent_.Remove(sets);
    recent_.Save(*registry_);
    CMyFolderTreeCtrl *tree = Tree();
    // The item is removed directly instead of refilling the tree; when no item matches, deleting a
    // null pointer does nothing.
    delete tree->FindItemByData(eid, tree->topLevelItem(0));
    // The selection moves to the deleted element's parent, or to the root when the parent was not
    // known.
    tree->SelectByData(parent < 0 ? zdb3::kRootFolderId : parent);
    // Every window's title is refreshed.
    RefreshChildTitles(-1);
    return true;
}

bool CZelEditorApp::RenameElement(int eid, QString &name)
{
    // Ids at or below the root id cannot be renamed.
    if (!mainFrame_ || eid <= zdb3::kRootFolderId)
        return false;
    // The name is checked before any database work; a nonempty error text is shown and nothing is
    // written.
    const QString error = zdb3::ElementNameError(name);
    if (!error.isEmpty()) {
        ShowMessage(error, QString());
        return false;
    }
    const QString failed = QStringLiteral("保存に失敗しました");
    QString stored;
    if (!WriteElements(failed, [&](ElementOperations &operations) { return operations.Rename(eid, name, stored); }))
        return false;
    // The caller's name becomes the text the operation stored, which is kept apart from what was
    // passed in.
    name = stored;
    RefreshChildTitles(-1);
    return true;
}

void CZelEditorApp::EditElementProperties(int eid)
{
    if (!mainFrame_ || eid <= zdb3::kRootFolderId)
        return;
    const QString failed = QStringLiteral("保存に失敗しました");
    ElementProperties properties;
    if (!ReadElements(failed, [&](ElementOperations &operations) {
            // A negative type means the element does not exist, and the read fails.
            if (zdb3::GetElementType(operations.Handle(), eid) < 0)
                return false;
            properties = operations.LoadProperties(eid);
            return true;
        }))
        return;
    CElementPropertyDlg dialog(properties, mainFrame_.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only an accepted dialog is written; cancelling leaves the database untouched.
    if (!WriteElements(failed,
                       [&](ElementOperations &operations) { return operations.SaveProperties(eid, dialog.Result()); }))
        return;
    CMyFolderTreeCtrl *tree = Tree();
    // The tree item is renamed in place instead of refilling the tree.
    if (QTreeWidgetItem *item = tree->FindItemByData(eid, tree->topLevelItem(0)))
        item->setText(0, dialog.Result().name);
    // Only the windows whose set id equals eid are retitled.
    RefreshChildTitles(eid);
}

bool CZelEditorApp::MoveElement(int eid, int fid)
{
    if (!mainFrame_)
        return false;
    const QString failed = QStringLiteral("移動に失敗しました");
    return WriteElements(
        failed, [&](ElementOperations &operations) { return operations.Move(eid, fid); }, &DatabaseLock());
}

std::unique_ptr<ExchangeCommands> CZelEditorApp::NewExchangeCommands()
{
    // The outside library of the old formats is looked for beside the program only.
    auto commands = std::make_unique<ExchangeCommands>(mainFrame_.get(), sqliteplus::NewStatement(connection_),
                                                       databasePath_, QCoreApplication::applicationDirPath());
    // Each command object is made fresh: it reports on the frame's status bar and waits as long as
    // element commands do.
    commands->SetStatusBar(mainFrame_->statusBar());
    commands->SetPatience(elementPatienceMsec_);
    return commands;
}

void CZelEditorApp::ShowCreatedElement(int eid)
{
    // The tree is reloaded first so the created element has an item to select.
    OnReloadTree();
    mainFrame_->Workspace()->Tree()->SelectByData(eid);
}

void CZelEditorApp::OnExportElement(int eid)
{
    // A negative id (no selection) exports nothing.
    if (eid >= 0)
        NewExchangeCommands()->ExportElement(eid);
}

void CZelEditorApp::OnImportInto(int eid)
{
    // Nothing selected imports into the root, as an element whose folder is unknown does;
    // the import finds the folder itself, while it waits for another program's lock.
    std::vector<int> created;
    if (NewExchangeCommands()->ImportWithDialog(eid, created) && !created.empty())
        ShowCreatedElement(created.front());
}

void CZelEditorApp::OnExport()
{
    OnExportElement(mainFrame_->Workspace()->Tree()->GetSelectedData());
}

void CZelEditorApp::OnImport()
{
    OnImportInto(mainFrame_->Workspace()->Tree()->GetSelectedData());
}

void CZelEditorApp::OnExtractQuestions(int presetSid)
{
    // Only a positive created set id is shown in the tree; zero or less means nothing was made.
    CExtractQuestionsDlg dialog(sqliteplus::NewStatement(connection_), presetSid, mainFrame_.get());
    if (dialog.exec() == QDialog::Accepted && dialog.CreatedSid() > 0)
        ShowCreatedElement(dialog.CreatedSid());
}

void CZelEditorApp::OnSectionWizard()
{
    CSectionWizardDlg dialog(sqliteplus::NewStatement(connection_), mainFrame_.get());
    if (dialog.exec() == QDialog::Accepted && dialog.CreatedSid() > 0)
        ShowCreatedElement(dialog.CreatedSid());
}

void CZelEditorApp::OnEditorOptions()
{
    // The IME modes are copied out so the dialog works on a copy; settings_ changes only when the
    // dialog is accepted.
    ImeModeSettings modes;
    modes.answer = settings_.imeAnswer;
    modes.question = settings_.imeQuestion;
    modes.pronounce = settings_.imePronounce;
    modes.hint = settings_.imeHint;
    modes.description = settings_.imeDescription;
    modes.quickFinder = settings_.imeQuickFinder;
    COptionDlg dialog(modes, mainFrame_.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings_.imeAnswer = modes.answer;
    settings_.imeQuestion = modes.question;
    settings_.imePronounce = modes.pronounce;
    settings_.imeHint = modes.hint;
    settings_.imeDescription = modes.description;
    settings_.imeQuickFinder = modes.quickFinder;
    // The regions read the settings as they get the focus: the choice holds for this run
    // even when the file cannot be written.
    if (!settings_.Save(*registry_))
        ShowMessage(QStringLiteral("オプションの保存に失敗しました"), QString());
}
