#pragma once

#include "agent/AgentCommand.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// The speaking character as the agent drives it: one character loaded under the id "default"
// (the user's default character), shown, hidden, moved, stopped and made to speak, with its
// voice chosen by language id and mode id, its own command menu, the chooser of the default
// character and the property sheet. The window implements it; tests use a fake.
class AgentCharacterControl
{
public:
    virtual ~AgentCharacterControl() = default;

    // Loads the user's default character; false when it cannot be loaded.
    virtual bool Load() = 0;
    virtual void Unload() = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void MoveTo(const QPoint &topLeft) = 0;
    // Drops every queued request of the character, speech included.
    virtual void Stop() = 0;
    // Queues the text; leading "\pit=N\" and "\vol=N\" tags set pitch and volume.
    virtual void Speak(const QString &text) = 0;
    // The character's own pitch (100 is normal).
    virtual int Pitch() const = 0;
    virtual QString TtsModeId() const = 0;
    // Both may refuse: a language without a voice, a mode id the engine cannot use.
    virtual bool SetLanguageId(int langId) = 0;
    virtual bool SetTtsModeId(const QString &modeId) = 0;
    virtual void SetCommands(const QList<AgentCommand> &commands) = 0;

    virtual void ShowDefaultCharacterProperties() = 0;
    // Shows the property sheet; an empty page keeps the page last shown.
    virtual void ShowPropertySheet(const QString &page) = 0;
    virtual QRect PropertySheetGeometry() const = 0;
};
