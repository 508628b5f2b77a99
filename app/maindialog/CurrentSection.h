#pragma once

#include "app/maindialog/RecentSectionList.h"
#include "db/sqliteplus/Statement.h"

#include <QString>

class CUserOptions;
class CurrentSectionApp;
class CurrentSectionUi;
struct StudyContext;

// What the main window studies: the current question set with the list of recent sets, and
// the current study mode with the mode list. The set and the mode are the context's; the
// current set path, the recent sets and the mode are kept in the learner's options. The
// window shows Recent() and ModeIndex() again after each call it makes.
//
// What the current element holds (a folder, a set with or without questions to study) is
// read with a short patience: a set made current while another program holds the database
// has it still to read, and the window's refresh reads it with the counts once the lock
// frees (ReadContents). Nothing here waits for the lock on the window's thread.
class CurrentSection
{
public:
    static const QString kSampleSectionPath;
    static const QString kChooserPrompt;
    static const QString kMissingSectionMessage;
    static const QString kFolderChosenText;
    static const QString kNoQuestionText;

    CurrentSection(sqliteplus::StatementPtr handle, StudyContext &context, CUserOptions &options,
                   CurrentSectionApp &app, CurrentSectionUi &ui);

    const QString &Path() const { return path_; }
    // The current set has no question that can be studied; false while that is still to
    // read (the refresh that reads it follows).
    bool IsEmptySet() const { return contents_ == Contents::Folder || contents_ == Contents::NoQuestion; }
    // Why nothing can be studied, for the status line: a folder is chosen, or the set has
    // no question with an answer. Empty when the set can be studied or that is still to
    // read. Reads nothing.
    QString EmptySetReason() const;
    // Reads what the current element holds when it is still to read, waiting for another
    // program's lock no longer than the short read patience; false, nothing known, when the
    // lock kept it out.
    bool ReadContents();
    const RecentSectionList &Recent() const { return recent_; }
    // The index of the current mode in the mode list (kStudyModeListOrder).
    int ModeIndex() const { return modeIndex_; }

    // Restores the set used last with the recent sets, or on the first run offers the
    // sample set in the chooser. False when no set is current afterwards.
    bool LoadRecentSections();
    // The chooser, until an element other than the root is chosen or the learner cancels.
    // The element chosen becomes current as the chooser read it.
    void OnSelectSection();
    // An item of the recent-set list: a recent set becomes current, the last item opens
    // the chooser. A set that could not be read leaves the current one, as does a set
    // deleted meanwhile (said so).
    void OnRecentSectionSelected(int index);
    // A start from the command line: its set becomes current and is remembered as a chosen
    // one; false, the current set unchanged, when the path names none.
    bool SelectSectionByPath(const QString &path);
    // A start from the command line: its mode becomes current as it is (the run itself
    // refuses a mode that cannot be studied now).
    void MakeModeCurrent(int mid);
    // The path becomes the first recent set and, with the recent sets, is saved.
    void RememberSection(const QString &path);

    void SelectCurrentModeInCombo();
    // An item of the mode list; a mode that cannot be studied now leaves the mode as it was.
    void OnModeComboChanged(int index);
    // The mode becomes current unless it cannot be studied now.
    void SelectStudyMode(int mid);
    // The mode chooser.
    void OnChooseMode();

private:
    // What the current element holds; Unread until it could be read.
    enum class Contents { Unread, Folder, NoQuestion, Questions };

    // Read under a snapshot, where nothing waits for another program.
    static Contents ReadContentsOf(const sqliteplus::StatementPtr &handle, int sid);
    // The element sid, at path, becomes current and is remembered; the window shows it.
    void BecomeCurrent(const QString &path, int sid);
    // A chooser left with the current set unlisted lists it (and keeps it) all the same.
    void KeepUnlistedCurrentSection(bool currentExists);
    bool CurrentElementExists() const;
    void ApplyMode(int mid);

    sqliteplus::StatementPtr handle_;
    StudyContext &context_;
    CUserOptions &options_;
    CurrentSectionApp &app_;
    CurrentSectionUi &ui_;
    QString path_;
    Contents contents_ = Contents::Unread;
    RecentSectionList recent_;
    int modeIndex_ = 0;
};
