#pragma once

#include "db/LockPatience.h"
#include "db/sqliteplus/Connection.h"
#include "editor/document/CEditorSettings.h"
#include "editor/document/EditorDocPort.h"
#include "editor/document/PaintThrottle.h"
#include "editor/document/PatternStore.h"
#include "editor/document/RecentSetList.h"
#include "editor/elements/ElementWriter.h"
#include "editor/window/FolderTreePort.h"
#include "platform/CSingleInstanceMutex.h"
#include "tools/WebDictList.h"

#include <QObject>
#include <functional>
#include <memory>

class CChildFrame;
class CMainFrame;
class CMyFolderTreeCtrl;
class ExchangeCommands;
class CRegistryStore;
class CSoundPlayer;
class SetOpenProgress;

// The editor program: one instance per desktop, the study program's values that say where
// the database is, the editor's own settings, the recent sets, and the commands that need
// no open set.
class CZelEditorApp : public QObject, public EditorDocPort, public FolderTreePort
{
    Q_OBJECT

public:
    static const QString kInstanceName; // "ZelEditor7"
    static const QString kVersion;      // "8.2.1"
    static const QString kDatabaseErrorCaption;
    static const QString kDatabaseMissingText; // "%1": the file
    static const QString kDatabaseBusyText;    // "%1": the file

    CZelEditorApp();
    ~CZelEditorApp() override;
    static CZelEditorApp *Instance() { return instance_; }

    // Start-up; false ends the program (another editor runs, or the database is missing).
    bool InitInstance(const QStringList &arguments);
    void ExitInstance();

    sqliteplus::Connection &Connection() { return connection_; }
    CRegistryStore &Registry() { return *registry_; }
    CEditorSettings &Settings() { return settings_; }
    PatternStore &Patterns() { return patterns_; }
    const WebDictList &WebDicts() const { return webDicts_; }
    RecentSetList &Recent() { return recent_; }
    // Made when the first voice is played: the sound library and its device are not
    // loaded at start.
    CSoundPlayer &SoundPlayer();
    CMainFrame *MainFrame() const { return mainFrame_.get(); }
    const QString &DatabasePath() const { return databasePath_; }
    const QString &LastSection() const { return lastSection_; }
    const QString &SoundFolder() const { return soundFolder_; }
    // The existing file a voice-file text names, in the sound folder or as it stands.
    QString ResolveSoundPath(const QString &text) const;
    QString ElementName(int eid);

    // Opens the set named by id or slash path, or activates its window; none when the text
    // names no question set or the maker cancelled its load in the progress window.
    CChildFrame *OpenDocumentFile(const QString &text);
    // The clock that decides when an open or a save shows its progress window; tests set
    // their own.
    void SetOpenClock(PaintThrottle::Clock clock) { openClock_ = std::move(clock); }
    // The main frame is being closed: a set's load under way stops, and the frame closes
    // once the load has unwound. False when no set is loading.
    bool StopSetLoadForClose();
    void MyAddToRecentFileList(int sid);
    void RefreshChildTitles(int sid);
    void UpdateMainTitle();

    // Values too long for one registry entry, kept in numbered parts.
    void SaveBlob(const QString &section, const QString &key, const QByteArray &data);
    QByteArray LoadBlob(const QString &section, const QString &key);

    void OnFileOpen();
    void OnReloadTree();
    void OnAppAbout();
    // The manual, at its contents: its pages on the files an import reads are listed there.
    void OnHelp();
    void OnWindowNew();

    // Exchange and tools, run from the main menu, the tree's menu and the grid's menu.
    // Each shows what it made selected in the tree.
    // Writes element eid (a folder, a set or the root) to a file the user chooses.
    void OnExportElement(int eid);
    // Reads a file the user chooses into eid when it is a folder, else into the folder
    // holding it.
    void OnImportInto(int eid);
    // The same on the element selected in the tree.
    void OnExport();
    void OnImport();
    // presetSid: the set to extract from, -1 to let the user choose.
    void OnExtractQuestions(int presetSid = -1);
    void OnSectionWizard();
    void OnEditorOptions();

    // EditorDocPort
    void ShowMessage(const QString &text, const QString &caption) override;
    QString StatusText() const override;
    void SetStatusText(const QString &text) override;
    void AddToRecentList(int sid) override { MyAddToRecentFileList(sid); }
    SaveAnswer AskSave(const QString &text) override;
    bool KeepLoading(const QString &text, qint64 done, qint64 total) override;
    bool KeepSaving(const QString &text, qint64 done, qint64 total) override;
    // The progress window goes before the document says why an open failed.
    void LoadEnded() override;
    void SaveEnded() override;

    // Element commands of the folder tree and the main menu. Each needs the main frame and
    // does nothing (false) without it.
    bool NewFolder(int target) override;
    bool NewSection(int target) override;
    // Asks first; the windows of the sets it takes away close once the delete has
    // committed (unsaved edits of them are offered for saving before), and a failure is
    // told and leaves everything as it was.
    bool DeleteElement(int eid) override;
    void EditElementProperties(int eid) override;
    bool RenameElement(int eid, QString &name) override;
    // Runs under DatabaseLock: the quick finder's worker may be querying meanwhile.
    bool MoveElement(int eid, int fid) override;
    // How long in all an element command or an import waits while another program holds the
    // database.
    void SetElementPatience(int msec) { elementPatienceMsec_ = msec; }
    void ExportElement(int eid) override { OnExportElement(eid); }
    void ImportInto(int eid) override { OnImportInto(eid); }
    void ExtractQuestions(int sid) override { OnExtractQuestions(sid); }
    void OnFileNew();
    // The element of the tree's selected item, -1 without one.
    int SelectedElement() const;

private:
    // Within the start's one reading of the settings file.
    void ReadStudyProgramValues();
    void FillTree();
    CMyFolderTreeCtrl *Tree() const;
    bool NewElement(int target, bool folder);
    // An element command's write (one transaction) or its reads, run by ElementWriter while
    // the windows keep answering, with the save's progress window; true when done. When
    // another program held the database through the patience, failed is told with the
    // reason; a write that failed tells the operations' refusal, else failed.
    bool WriteElements(const QString &failed, const std::function<bool(ElementOperations &)> &body,
                       QMutex *exclusive = nullptr);
    bool ReadElements(const QString &failed, const std::function<bool(ElementOperations &)> &body);
    ElementWriter::Outcome RunElementWork(
        const QString &failed,
        const std::function<ElementWriter::Outcome(ElementWriter &, const PatientWork::Report &)> &run);
    // Offers to save the unsaved edits of the sets' documents; false when one was cancelled
    // or its save failed.
    bool SaveModifiedSets(const std::vector<int> &sets);
    std::unique_ptr<ExchangeCommands> NewExchangeCommands();
    // The file named on the command line, read into the root folder; false when the user
    // declined to import it.
    bool AskCommandLineImport(const QStringList &arguments);
    void RunCommandLineImport();
    void ShowCreatedElement(int eid);

    static CZelEditorApp *instance_;
    CSingleInstanceMutex instanceMutex_;
    sqliteplus::Connection connection_;
    std::unique_ptr<CRegistryStore> registry_;
    CEditorSettings settings_;
    PatternStore patterns_;
    RecentSetList recent_;
    WebDictList webDicts_;
    QString databasePath_;
    QString lastSection_;
    QString webDictPath_;
    QString soundFolder_;
    QString importPath_;
    std::unique_ptr<CSoundPlayer> soundPlayer_;
    std::unique_ptr<CMainFrame> mainFrame_;
    PaintThrottle::Clock openClock_ = &PaintThrottle::SteadyMilliseconds;
    // While a set's rows are being read.
    std::unique_ptr<SetOpenProgress> openProgress_;
    bool closeAfterLoad_ = false;
    // While a set is being saved, or an element command writes.
    std::unique_ptr<SetOpenProgress> saveProgress_;
    int elementPatienceMsec_ = kWritePatienceMsec;
};
