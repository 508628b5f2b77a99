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
    // The current set has no question that can be studied.
    bool IsEmptySet() const { return emptySet_; }
    // Why nothing can be studied, for the status line: a folder is chosen, or the set has
    // no question with an answer. Empty when the set can be studied.
    QString EmptySetReason() const;
    const RecentSectionList &Recent() const { return recent_; }
    // The index of the current mode in the mode list (kStudyModeListOrder).
    int ModeIndex() const { return modeIndex_; }

    // Restores the set used last with the recent sets, or on the first run offers the
    // sample set in the chooser. False when no set is current afterwards.
    bool LoadRecentSections();
    // The chooser, until an existing element is chosen or the learner cancels.
    void OnSelectSection();
    // An item of the recent-set list: a recent set becomes current, the last item opens
    // the chooser.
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
    // The path's set becomes current; false when it does not exist.
    bool MakeCurrent(const QString &path);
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
    bool emptySet_ = false;
    RecentSectionList recent_;
    int modeIndex_ = 0;
};
