#pragma once

#include "study/skin/SkinColor.h"
#include "study/skin/SkinDialogState.h"
#include "study/skin/SkinFont.h"
#include "study/skin/SkinHostSettings.h"
#include "study/skin/SkinMessageSink.h"
#include "study/skin/SkinRect.h"

#include <QSize>
#include <QString>

// The study dialog as its skin sees it: its state, its window and its controls, reached
// by the numeric ids the dialog was designed with. The dialog implements it; the skin host
// calls it on the dialog's own thread, with SkinLock held.
//
// The dialog shows the canvas's back buffer under its controls. It asks the host to Paint
// whenever its content must be drawn anew, and shows the buffer as it stands when the host
// calls PresentCanvas (after the script drew outside a repaint, from OnTimer for example).
class SkinDialogPort : public SkinMessageSink
{
public:
    enum class Show {
        Normal,  // shown without being activated; a disabled control stays disabled
        Hide,
        Disabled // shown and disabled
    };

    virtual SkinHostSettings HostSettings() const = 0;
    virtual SkinDialogState CurrentState() const = 0;
    // The window's size in the terms a skin sizes it with (DlgWidth_n, DlgHeight_n), and the
    // size of its client area.
    virtual QSize WindowSize() const = 0;
    virtual QSize ClientSize() const = 0;
    virtual bool IsShiftDown() const = 0;
    virtual bool IsControlDown() const = 0;

    // Whether the skin lays the window out (its script ran) or the window keeps its own
    // plain layout; told each time a skin is applied, before anything is placed.
    virtual void UseSkinLayout(bool skinned) = 0;
    // Resizes the window without moving it.
    virtual void ResizeWindow(QSize size) = 0;
    // The same for a skin that lays itself out in the height it finds: where the screen is
    // lower than size, the window may give it less height, down to leastHeight. A window
    // that is never lowered takes size.
    virtual void ResizeWindowDownTo(QSize size, int leastHeight) { ResizeWindow(size); }
    // The caption shows a step of applying a skin meanwhile; RestoreCaption puts back the
    // run's caption.
    virtual void SetCaption(const QString &text) = 0;
    virtual void RestoreCaption() = 0;
    // Reads the pronunciation-symbol table again (the file of "cmu2ipa-file-path").
    virtual void LoadPronunciationSymbols() = 0;
    // Once the run has started: shows the current question's texts again.
    virtual void RefreshTexts() = 0;
    // The skin file is missing: lets the learner choose another one.
    virtual void AskForSkinFile() = 0;
    virtual void PresentCanvas() = 0;

    // Moves the control without repainting it.
    virtual void MoveControl(int id, const SkinRect &rect) = 0;
    virtual void ShowControl(int id, Show how) = 0;
    virtual void SetControlFont(int id, const SkinFontSpec &font) = 0;
    // The default colour of a text control's text, and its background colour.
    virtual void SetControlTextColor(int id, SkinColor color) = 0;
    virtual void SetControlBackColor(int id, SkinColor color) = 0;
    virtual void SetButtonCaption(int id, const QString &caption) = 0;

    // Speaks the next answer item of the current question (as the F8 key).
    virtual void SpeakNextAnswer() = 0;
    // Plays the current question's voice file, stopping what plays.
    virtual void PlayQuestionVoice() = 0;

    // A message box shown once the event being handled has returned: used while the
    // dialog paints, where no window may be opened.
    virtual void ShowMessageLater(const QString &caption, const QString &text) = 0;
};
