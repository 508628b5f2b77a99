#pragma once

#include "study/StudyEngineCommand.h"
#include "study/skin/QPainterSkinCanvas.h"
#include "study/window/StudyDlgSkinPort.h"
#include "tools/PronounceDictionary.h"

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class CStudyDlgControls;
class SkinHost;
class StudyEngine;
struct StudyKeyPress;
struct StudyWindowServices;

// The skin of one study window: its host with its Lua state, the back buffer the skin
// draws on, and what the window does for the skin. The skin places the controls, draws
// the window under them when it repaints, takes keys first and runs its animation while
// the window shows. A skin whose script does not run leaves the window to its plain
// layout; the learner has been told why once, by the skin's own message.
class StudyDlgSkin : public QObject
{
public:
    // What the skin reaches of the study window.
    struct Window
    {
        // The run, once it has started.
        std::function<const StudyEngine *()> engine;
        std::function<void()> reloadPronunciationSymbols;
        // Shows the run's texts again (after the skin changed the controls' fonts).
        std::function<void()> refreshTexts;
        std::function<void()> speakNextAnswer;
        // Gives the surface a skin's size, or less height down to leastHeight (0: none)
        // where the screen is lower; the window fits the screen around it.
        std::function<void(QSize size, int leastHeight)> resizeSurface;
    };

    // surface: the widget inside the window that holds the controls and that the skin
    // draws on.
    StudyDlgSkin(QWidget &surface, CStudyDlgControls &controls, const StudyWindowServices &services, int mode,
                 Window window);
    ~StudyDlgSkin() override;

    // Loads the learner's skin and applies it to the window.
    void Load();
    // LoadSkin and ApplySkinDesign again (F5, a skin chosen from the menu).
    void Reload();
    // Whether the skin lays out and draws the window; false for the plain layout.
    bool InUse() const { return inUse_; }
    bool IsAnimating() const;
    SkinHost &Host() { return *host_; }
    const SkinHost &Host() const { return *host_; }
    const QPainterSkinCanvas &Canvas() const { return canvas_; }

    // Offers a key to the skin's OnKeyDown; true when the skin consumed it.
    bool KeyDown(const StudyKeyPress &press);
    // Carries out the skin's commands (F5, F6); false for any other command.
    bool RunTool(StudyCommand command, QPoint menuPoint);
    // The run's state changed: the skin draws the window anew.
    void OnRefresh();

    // Whether the dictionary's pronunciation is drawn as symbol pictures rather than
    // shown as text: the learner asked for pictures and the skin has them.
    bool DrawsPronunciationGlyphs() const;
    // The phoneme codes of the current question's dictionary lookup, for its pictures.
    void SetPronunciationCodes(int qid, const PhonemeCodes &codes);

    // The window is closing: the animation stops and the learner's skin values are kept
    // with the window's size.
    void OnClose(QSize windowSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // How a control looked before any skin touched it, for the plain layout.
    struct PlainLook
    {
        QPointer<QWidget> control;
        QFont font;
        QPalette palette;
        QString styleSheet;
        QString text;
        int frameShape = 0;
    };

    StudyDlgSkinHooks Hooks();
    SkinHostSettings Settings() const;
    SkinDialogState State() const;
    void UseSkinLayout(bool skinned);
    void RememberPlainLooks();
    void RestorePlainLooks();
    void ShowSkinMenu(QPoint at);
    void AskForSkinFile();
    void ChooseSkin(const QString &path);
    void Paint();
    void Repaint();

    QWidget &surface_;
    CStudyDlgControls &controls_;
    const StudyWindowServices &services_;
    int mode_;
    Window window_;
    QPainterSkinCanvas canvas_;
    StudyDlgSkinPort port_;
    std::vector<PlainLook> plainLooks_;
    bool inUse_ = false;
    // The skin is to draw everything anew at the next repaint, not just show its buffer.
    bool redrawPending_ = true;
    PhonemeCodes pronunciationCodes_;
    int pronunciationQid_ = -1;
    // Last, so that its animation stops and its state closes before the rest goes.
    std::unique_ptr<SkinHost> host_;
};
