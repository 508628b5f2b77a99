#pragma once

#include "study/skin/CSkinDesignInfo.h"
#include "study/skin/CSkinUserVars.h"
#include "study/skin/SkinColor.h"
#include "study/skin/SkinDialogState.h"
#include "study/skin/SkinFont.h"
#include "study/skin/SkinMessageSink.h"

#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

class CLuaState;
class SkinCanvas;
class SkinDialogPort;

// Runs a study dialog's skin: a Lua script that sizes the dialog, places its controls, and
// draws everything else on the dialog's back buffer when it repaints, on key presses and
// every 30 ms for its animation. One host, with its own Lua state, belongs to one study
// dialog and is used on that dialog's thread; every entry takes SkinLock.
//
// The script sees the dialog through the functions and fields of its table ZEL (SkinApi,
// SkinScriptFields) and is called back through the global functions OnInit (the design
// applied), OnUpdate (a repaint), OnTimer (an animation step) and OnKeyDown (a key). A skin
// need not define them all.
//
// Script errors never stop the dialog. An error in OnUpdate is shown once per loaded skin,
// after the repaint rather than inside it; errors in OnInit, OnTimer and OnKeyDown are
// only noted on the standard error.
class SkinHost : public SkinMessageSink
{
public:
    static constexpr int kFontSlotCount = 20;
    static constexpr int kAnimationIntervalMsec = 30;

    SkinHost(SkinDialogPort &dialog, SkinCanvas &canvas);
    ~SkinHost() override;
    SkinHost(const SkinHost &) = delete;
    SkinHost &operator=(const SkinHost &) = delete;

    // Loads the skin of the option "skin7-path": forgets the fonts, reads the design and
    // the learner's values for it, and runs the script in a fresh Lua state. When the file
    // does not exist the learner is told and asked for another, and the result is false.
    bool LoadSkin();
    // Applies the loaded skin to the window: size, colours, pictures, then the script's
    // OnInit and the fonts of the controls it set. A skin whose script did not run leaves
    // the window to its plain layout.
    void ApplySkinDesign();
    // Whether the script of the loaded skin ran to its end.
    bool ScriptRan() const { return scriptRan_; }
    // LoadSkin and ApplySkinDesign (F5, the skin menu). Asked for while the script is
    // running (from a message box it opened), it happens once the script has returned, so
    // a running state is never closed.
    void ReloadSkin();

    // Draws the dialog anew on the canvas: the background, then the script's OnUpdate.
    void Paint();
    // A repaint that finds the background in place (the window was uncovered, or the
    // animation drew): the script's OnUpdate alone, over what the canvas holds, so that
    // whatever the skin draws there (a clock, say) is current on every paint.
    void PaintOver();
    // Offers a key ("F1".."F12", "ENTER", "SPACE", a letter) to OnKeyDown; true when the
    // script consumed it.
    bool KeyDown(const QString &keyName);

    // The animation: OnTimer every 30 ms from a timer on the dialog's thread.
    void StartAnimation();
    void StopAnimation();
    bool IsAnimating() const { return animation_.isActive(); }
    void AnimationStep();

    // The colour the dialog and its static controls are painted with, and whether they
    // are (not when the learner keeps the system's colours and the skin names none).
    SkinColor BackgroundColor() const { return backgroundColor_; }
    bool PaintsControlBackgrounds() const;

    // The first error of each of OnInit, OnTimer and OnKeyDown since the skin was loaded,
    // for whoever shows a skin's author what went wrong.
    const QStringList &IgnoredErrors() const { return ignoredErrors_; }

    const CSkinDesignInfo &Design() const { return design_; }
    CSkinUserVars &UserVars() { return userVars_; }
    // Stores the learner's values with the dialog's size, when the dialog closes.
    bool SaveUserVars(QSize dialogSize);

    // What the skin's functions work with.
    SkinDialogPort &Dialog() { return dialog_; }
    SkinCanvas &Canvas() { return canvas_; }
    const SkinDialogState &State() const { return state_; }
    QString SkinFolder() const;
    // The font of a slot 0..19; none for an empty slot or another number.
    const SkinFontSpec *Font(int slot) const;
    void SetFont(int slot, const SkinFontSpec &font);
    // Runs another script file of the skin's folder in the skin's state (ZEL.DoFile).
    void RunSkinFile(const QString &requested);

    // Message boxes of the script and of loading; while the dialog paints they wait until
    // the repaint is over.
    void ShowMessage(const QString &caption, const QString &text) override;

private:
    class ScriptScope;

    void ApplyDesignSteps();
    void EraseBackground();
    void RunOnUpdate(bool eraseFirst);
    void LoadBackgroundImage();
    void PushScriptState();
    void NoteIgnoredError(const char *function, const QString &error);
    void ReloadIfAsked();

    SkinDialogPort &dialog_;
    SkinCanvas &canvas_;
    std::unique_ptr<CLuaState> lua_;
    CSkinDesignInfo design_;
    CSkinUserVars userVars_;
    std::array<std::optional<SkinFontSpec>, kFontSlotCount> fonts_;
    SkinDialogState state_;
    QString skinPath_;
    SkinColor backgroundColor_;
    bool skinNamesBackgroundColor_ = false;
    bool scriptRan_ = false;

    // How deep the host is in calls into the script (a script's message box lets the
    // dialog call the host again), whether it paints, and what waits for the script.
    int depth_ = 0;
    bool painting_ = false;
    bool reloadAsked_ = false;
    bool paintErrorShown_ = false;
    QSet<QString> notedFunctions_;
    QStringList ignoredErrors_;

    // Last, so that it stops before the state goes.
    QTimer animation_;
};
