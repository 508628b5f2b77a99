#pragma once

#include "db/LockPatience.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Question.h"
#include "editor/document/EditorSaveWorker.h"
#include "editor/document/SetLoadWorker.h"

#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class EditorDocPort;

using QuestionHandle = std::shared_ptr<zdb3::Question>;

// One open question set: its rows in display order and the questions edited since the last
// save. Rows that exist only in the editor carry negative ids until a save gives them
// questions of their own. The grid and the quick finder change the members themselves,
// then call SetModifiedFlag and UpdateTitle.
class CZelEditorDoc : public QObject
{
    Q_OBJECT

public:
    CZelEditorDoc(sqliteplus::Connection &connection, EditorDocPort &port, QObject *parent = nullptr);

    // The id named by the digits at the end of a path text ("123", "x/123"); -1 without.
    static int IdFromPathText(const QString &path);

    // Loads the set; one that does not exist opens empty. The rows are read on a worker
    // while the window goes on painting, waiting up to the patience while another program
    // holds the database. False when the port stopped the load, the wait was given up or the
    // read failed (the port is told): the document then holds no rows and is not to be shown.
    bool OnOpenDocument(const QString &path);
    // The same for the open command: text is a set id or a slash path from the root. An
    // element that is no question set is not loaded (NoSet), nor a set among openSids
    // (AlreadyOpen); sid then names what was found.
    SetLoadWorker::Outcome OpenSet(const QString &text, const std::set<int> &openSids);
    // Names the document after the set; an id below 1 is refused with "ID が不正です".
    void SetPathName(const QString &path, bool addToRecentList);

    // True when closing may go on (saved, or the edits dropped on No). Never while a save
    // is under way.
    bool SaveModified();
    // The save in one transaction, written on a worker while the window goes on painting
    // and the port shows how far it is; true when saved or when nothing needed saving. A
    // save that fails, is cancelled or is given up keeps the rows and edits as they were.
    // The modified flag is left to the caller.
    bool DoFileSave();
    void OnCloseDocument();
    // Removes the empty rows at the end; the set is written only when a stored row went.
    // While another program holds the database only the rows never stored go.
    bool DeleteEmptyLines();
    // While another program holds the database the empty row is added without looking.
    bool EnsureEmptyLastLine();
    // The set's stored rows read again; while another program holds the database, the rows
    // as this document last read or wrote them (false).
    bool ReloadQidTable();
    void UpdateTitle();

    bool IsModified() const { return modified_; }
    bool IsSaving() const { return saving_; }
    // How long a save or a load waits in all for another program's lock.
    void SetSavePatience(int msec) { savePatienceMsec_ = msec; }
    int SavePatience() const { return savePatienceMsec_; }
    // The line the progress window shows while the database is held by another program.
    QString WaitingText(qint64 waitedMsec) const;
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    const QString &GetTitle() const { return title_; }
    const QString &GetPathName() const { return pathName_; }
    int StoredRowCount() const;

    // A question object for a row id: the edited one, else a fresh one reading the stored
    // question (empty for a row not stored yet).
    QuestionHandle QuestionOf(int id) const;
    // The row's question with every column read under one short read lock: the edited one
    // (what it had not loaded read now), else the stored one; nothing while another program
    // holds the database.
    std::optional<QuestionHandle> WholeQuestionOf(int id) const;
    // The edited question of the row, made from the stored one on first use.
    QuestionHandle EditedQuestion(int id);
    int NextNewId() { return --new_qid_counter; }

    sqliteplus::StatementPtr Handle() const { return sqliteplus::NewStatement(connection_); }
    EditorDocPort &Port() const { return port_; }

    int sid = 0;
    std::vector<int> qid_table;
    std::map<int, QuestionHandle> ChangedQuestions;
    int new_qid_counter = 0;

    // Progress callbacks counted during the last load, to estimate the next one.
    static int last_load_steps;

signals:
    // Every view shows the change; hint -1 is everything, else one row.
    void DocumentChanged(QObject *sender, int hint);
    void TitleChanged();

public:
    void UpdateAllViews(QObject *sender, int hint) { emit DocumentChanged(sender, hint); }
    void UpdateFrameTitles() { emit TitleChanged(); }

private:
    SetLoadWorker::Outcome Load(const SetLoadWorker::Request &request);
    // Writes the rows and edits on a save worker and tells the port how far it is; a
    // failure is shown before it returns.
    EditorSaveWorker::Result Write(EditorSaveWorker::Job job);
    QString SaveProgressText(const EditorSaveWorker::Progress &progress) const;
    void ShowSaveFailure(const EditorSaveWorker::Result &result);
    // What another program had changed in the set, now merged into its rows; nothing when
    // the set was the document's alone.
    void TellOthersChanges(const EditorSaveWorker::Result &result);
    EditorSaveWorker::Job NewJob() const;

    sqliteplus::Connection &connection_;
    EditorDocPort &port_;
    bool modified_ = false;
    bool saving_ = false;
    int savePatienceMsec_ = kWritePatienceMsec;
    QString title_;
    QString pathName_;
    // The set's stored rows as this document last read or wrote them, against which a save
    // finds what another program changed since; none while no read has succeeded.
    std::optional<std::vector<int>> readRows_;
    // The slash path of the set as the load read it, for naming the document.
    std::optional<QString> loadedPath_;
};
