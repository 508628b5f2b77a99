#pragma once

#include "study/skin/SkinDialogPort.h"

#include <QPointer>
#include <functional>
#include <optional>

class QWidget;

// What the study window's skin port asks of the window around it: the settings and the
// run's state, and the window's own doings that the skin triggers.
struct StudyDlgSkinHooks
{
    std::function<SkinHostSettings()> settings;
    std::function<SkinDialogState()> state;
    std::function<void(bool skinned)> useSkinLayout;
    std::function<void()> reloadPronunciationSymbols;
    std::function<void()> refreshTexts;
    std::function<void()> askForSkinFile;
    std::function<void()> presentCanvas;
    std::function<void()> speakNextAnswer;
    std::function<void()> playQuestionVoice;
    // Gives the surface the skin's size, or less height down to leastHeight (0: none) where
    // the screen is lower; the window around it fits the screen.
    std::function<void(QSize size, int leastHeight)> resizeSurface;
};

// The study window as its skin sees it: the skin's placements, fonts and colours land on
// the window's controls, found by their template ids; message boxes open over the window.
// The skin draws on the window's surface, which scrolls inside the window when the screen
// is smaller than the skin.
class StudyDlgSkinPort : public SkinDialogPort
{
public:
    StudyDlgSkinPort(QWidget &surface, StudyDlgSkinHooks hooks);

    SkinHostSettings HostSettings() const override;
    SkinDialogState CurrentState() const override;
    QSize WindowSize() const override;
    QSize ClientSize() const override;
    bool IsShiftDown() const override;
    bool IsControlDown() const override;

    void UseSkinLayout(bool skinned) override;
    void ResizeWindow(QSize size) override;
    void ResizeWindowDownTo(QSize size, int leastHeight) override;
    void SetCaption(const QString &text) override;
    void RestoreCaption() override;
    void LoadPronunciationSymbols() override;
    void RefreshTexts() override;
    void AskForSkinFile() override;
    void PresentCanvas() override;

    void MoveControl(int id, const SkinRect &rect) override;
    void ShowControl(int id, Show how) override;
    void SetControlFont(int id, const SkinFontSpec &font) override;
    void SetControlTextColor(int id, SkinColor color) override;
    void SetControlBackColor(int id, SkinColor color) override;
    void SetButtonCaption(int id, const QString &caption) override;

    void SpeakNextAnswer() override;
    void PlayQuestionVoice() override;

    void ShowMessage(const QString &caption, const QString &text) override;
    void ShowMessageLater(const QString &caption, const QString &text) override;

private:
    QWidget *Control(int id) const;

    QWidget &surface_;
    StudyDlgSkinHooks hooks_;
    // The run's caption while the caption shows the steps of applying a skin.
    std::optional<QString> captionBeforeSteps_;
};
