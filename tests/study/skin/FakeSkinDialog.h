/*
 * Stands in for the study dialog behind SkinDialogPort in skin tests. Every getter hands back the
 * matching public field, so a test sets settings, state, sizes and key flags before it drives a
 * SkinHost. Layout, resize, caption and control calls become text lines in calls. Calls whose
 * arguments the tests do not check only bump a counter. ShowMessage records the box and then runs
 * whileMessageShown, so a test can act while a box is up; ShowMessageLater only records.
 * Calls(prefix) filters the log so a test can check one kind of call.
 */
#pragma once

#include "study/skin/SkinDialogPort.h"
#include "RecordingSkinCanvas.h"

#include <QStringList>
#include <functional>

// A study dialog as the skin host sees it, writing down what the host does to it:
// "Move 1208 0,-100,10,-90", "Show 4 Hide", "Font 1101 12,1,Face", "TextColor 1208 000088",
// "BackColor 1208 ffffff", "Caption 1028 OK", "Resize 640x480", "Resize 640x480 down to 400",
// "SetCaption ...".
// Message boxes go to messages ("caption|text") and, when shown after a repaint, to
// laterMessages.
class FakeSkinDialog : public SkinDialogPort
{
public:
    // Returned by value on every query, so a change a test makes between host calls is seen on the
    // next query.
    SkinHostSettings settings;
    SkinDialogState state;
    // The default outer size 660x520 is what ZEL.GetWindowSize reports in the API tests unless a
    // test sets another.
    QSize windowSize{660, 520};
    QSize clientSize{640, 480};
    bool shiftDown = false;
    bool controlDown = false;

    // Ordered log of layout and control calls; tests compare it whole or through Calls, and clear
    // it between cases because each load of a skin adds to it.
    QStringList calls;
    QStringList messages;
    QStringList laterMessages;
    // Counters for port calls that carry no arguments worth recording; each call adds one.
    int askedForSkinFile = 0;
    int presented = 0;
    int pronunciationSymbolLoads = 0;
    int textRefreshes = 0;
    int speaks = 0;
    int questionVoices = 0;
    // Runs inside a message box, as a window opened there would.
    std::function<void()> whileMessageShown;

    // The queries read the fields at call time, so a test may change a field after building the
    // host.
    SkinHostSettings HostSettings() const override { return settings; }
    SkinDialogState CurrentState() const override { return state; }
    QSize WindowSize() const override { return windowSize; }
    QSize ClientSize() const override { return clientSize; }
    bool IsShiftDown() const override { return shiftDown; }
    bool IsControlDown() const override { return controlDown; }

    void UseSkinLayout(bool skinned) override
    {
        calls << (skinned ? QStringLiteral("Layout skin") : QStringLiteral("Layout plain"));
    }
    void ResizeWindow(QSize size) override
    {
        calls << QStringLiteral("Resize %1x%2").arg(size.width()).arg(size.height());
    }
    void ResizeWindowDownTo(QSize size, int leastHeight) override
    {
        calls << QStringLiteral("Resize %1x%2 down to %3").arg(size.width()).arg(size.height()).arg(leastHeight);
    }
    void SetCaption(const QString &text) override { calls << QStringLiteral("SetCaption ") + text; }
    void RestoreCaption() override { calls << QStringLiteral("RestoreCaption"); }
    void LoadPronunciationSymbols() override { ++pronunciationSymbolLoads; }
    void RefreshTexts() override { ++textRefreshes; }
    void AskForSkinFile() override { ++askedForSkinFile; }
    void PresentCanvas() override { ++presented; }

    void MoveControl(int id, const SkinRect &rect) override
    {
        // Uses the canvas's rectangle notation (left,top,right,bottom), so a rect {1,2,3,4} on
        // control 1208 logs as "Move 1208 1,2,3,4".
        calls << QStringLiteral("Move %1 %2").arg(QString::number(id), RecordingSkinCanvas::Rect(rect));
    }
    void ShowControl(int id, Show how) override
    {
        // Any Show value other than Normal or Hide is logged as "Disabled".
        const char *name = how == Show::Normal ? "Normal" : how == Show::Hide ? "Hide" : "Disabled";
        calls << QStringLiteral("Show %1 %2").arg(QString::number(id), QLatin1String(name));
    }
    void SetControlFont(int id, const SkinFontSpec &font) override
    {
        // RecordingSkinCanvas::Font gives "font 12,1,Face"; mid(5) drops the leading "font " so
        // the line reads "Font 1101 12,1,Face".
        calls << QStringLiteral("Font %1 %2").arg(QString::number(id), RecordingSkinCanvas::Font(&font).mid(5));
    }
    void SetControlTextColor(int id, SkinColor color) override
    {
        calls << QStringLiteral("TextColor %1 %2").arg(QString::number(id), color.ToText());
    }
    void SetControlBackColor(int id, SkinColor color) override
    {
        calls << QStringLiteral("BackColor %1 %2").arg(QString::number(id), color.ToText());
    }
    void SetButtonCaption(int id, const QString &caption) override
    {
        calls << QStringLiteral("Caption %1 %2").arg(QString::number(id), caption);
    }

    void SpeakNextAnswer() override { ++speaks; }
    void PlayQuestionVoice() override { ++questionVoices; }

    void ShowMessage(const QString &caption, const QString &text) override
    {
        // The caption and text are joined with '|', which is the form every messages comparison in
        // the tests uses.
        messages << caption + u'|' + text;
        // The hook runs after this box is recorded, so any box it brings up lands after this one
        // in messages.
        if (whileMessageShown)
            whileMessageShown();
    }
    void ShowMessageLater(const QString &caption, const QString &text) override
    {
        // A later message is only recorded; it does not run whileMessageShown.
        laterMessages << caption + u'|' + text;
    }

    // The calls that begin with the prefix.
    QStringList Calls(const QString &prefix) const
    {
        // Keeps the calls in the order they were made, so an expected list must follow that order.
        QStringList found;
        for (const QString &call : calls) {
            if (call.startsWith(prefix))
                found << call;
        }
        return found;
    }
};
