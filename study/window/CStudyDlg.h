#pragma once

#include "db/sqliteplus/Connection.h"
#include "study/StudyEngine.h"
#include "study/StudyRunEndPort.h"
#include "study/StudyView.h"
#include "study/window/CStudyDlgControls.h"
#include "study/window/StudyWindowClock.h"
#include "study/window/StudyWindowServices.h"
#include "tools/PhonemeSymbolTable.h"

#include <QColor>
#include <QDialog>

#include <memory>
#include <optional>

class QKeyEvent;
class QScrollArea;
class StudyDatabaseQuestionPort;
class StudyDlgTools;
class StudyDlgSkin;
class StudyWindowRunEnd;
class StudyWindowTimers;
struct StudyRunParams;

// The window in which one study run takes place. The run itself (rounds, judging, timers'
// meaning, keys' commands, the end) is the StudyEngine's; this window shows what the
// engine publishes on controls registered under their template ids, turns the learner's
// clicks and keys into engine calls, and carries out the window's own commands (menus,
// the cancel box, the clipboard, the pronunciation from the dictionary).
class CStudyDlg : public QDialog, public StudyView
{
    Q_OBJECT

public:
    CStudyDlg(StudyRunParams &params, const StudyWindowServices &services, QWidget *parent = nullptr);
    ~CStudyDlg() override;

    // Opens the run's own connection, places the window and starts the run. False when the
    // dialog has ended already (the database cannot be opened, or nothing is to be asked).
    bool OnInitDialog();
    // OnInitDialog, then the modal run unless it has ended already.
    int exec() override;

    // How the run ended; nothing while it runs or when it never started.
    std::optional<StudyRunEnd> RunEnd() const { return runEnd_; }
    // The run, once OnInitDialog has started it.
    const StudyEngine *Engine() const { return engine_.get(); }
    StudyEngine *Engine() { return engine_.get(); }
    // The skin that lays out and draws the window.
    const StudyDlgSkin &Skin() const { return *skin_; }
    // What the skin lays out and draws on: the controls' parent. It keeps the size the skin
    // asks for (or larger, as the learner makes the window); a window that cannot be as
    // large on its screen scrolls it.
    QWidget &Surface() { return *surface_; }
    QScrollArea &SurfaceScroller() { return *scroller_; }

    // StudyView.
    void Refresh(const StudyViewState &state) override;
    void SetAnswerBox(const QString &text) override;
    void SetFocus(StudyFocus focus) override;
    StudyCancelAnswer AskReviewOnCancel() override;
    void CopyToClipboard(const QString &text) override;
    QString DictionaryPronunciation(const QString &word) override;
    void LookUpWebDictionary(const QString &word) override;
    void RunAutoLookups() override;
    void RunTool(StudyCommand command, bool fromButton) override;

    // ESC outside the states that take keys, the close box and the cancel button: the
    // cancel command of the run.
    void reject() override;

    // The tools around the current and the previous question.
    StudyDlgTools &Tools() { return *tools_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool OpenRunConnection();
    void ConnectControls();
    void ApplyWindowOptions();
    void PlaceWindow();
    // Gives the surface its size and the window the size that shows it, as far as the
    // screen's free area allows. A layout that fits itself to its height (leastHeight above
    // 0) is made lower on a low screen, down to leastHeight, rather than scrolling.
    void ResizeSurface(QSize size, int leastHeight = 0);
    void OnSurfaceResized();
    void StartEngine();
    void Close(StudyRunEnd end);
    void StoreWindowPlace();

    void OnTimer(int id);
    bool HandleKeyPress(QKeyEvent *event);
    // The keys a skin takes for itself (its OnKeyDown), as the plain layout takes them.
    bool PlainLayoutKeyDown(const StudyKeyPress &press);
    bool ClickMnemonicButton(QKeyEvent *event);


    void ShowTexts(const StudyViewState &state);
    void ShowButtons(const StudyViewState &state);
    void ShowBars(const StudyViewState &state);
    void ShowFigures();
    void ShowFlash(bool lit);
    void ApplyPendingFocus();
    QWidget *FocusTarget(StudyFocus focus) const;

    StudyRunParams &params_;
    StudyWindowServices services_;
    StudyEngineOptions options_;
    QScrollArea *scroller_;
    QWidget *surface_;
    // The size asked for the surface, kept for the learner even where the screen made the
    // surface lower.
    QSize askedSurfaceSize_;
    CStudyDlgControls controls_;
    PhonemeSymbolTable symbols_;

    sqliteplus::Connection connection_;
    StudyWindowClock clock_;
    StudyWindowTimers *timers_;
    std::unique_ptr<StudyDatabaseQuestionPort> questions_;
    std::unique_ptr<StudyWindowRunEnd> runEndPort_;
    std::unique_ptr<StudyEngine> engine_;

    std::optional<StudyRunEnd> runEnd_;
    bool initialised_ = false;
    // The dialog has ended (or never could start): nothing reaches the run any more.
    bool ended_ = false;
    std::optional<StudyFocus> pendingFocus_;
    // What the markup controls show, so that a refresh renders only what changed.
    QString shownPrompt_;
    QString shownDescription_;
    std::array<QString, CStudyDlgControls::kChoices> shownChoices_;
    QString shownAnswerText_;
    QString shownMistakeMeaning_;
    QString shownPronunciation_;
    bool flashLit_ = false;
    QColor backgroundBeforeFlash_;
    std::unique_ptr<StudyDlgTools> tools_;
    // Last: its animation stops before anything it draws from goes.
    std::unique_ptr<StudyDlgSkin> skin_;
};
