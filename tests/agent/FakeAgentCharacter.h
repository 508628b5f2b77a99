/*
 * Test doubles for the agent: FakeAgentCharacter stands in for AgentCharacterControl and
 * FakeAgentView for AgentView, and each one turns every call into a public field. A test sets some
 * fields beforehand to steer the answers and reads the others afterwards, such as spoken, commands
 * or stops, to see what the code under test asked for.
 */
#pragma once

#include "agent/AgentCharacterControl.h"
#include "agent/AgentView.h"

#include <QStringList>

// Records what the agent's logic asks of the character and of its window.
class FakeAgentCharacter : public AgentCharacterControl
{
public:
    bool loaded = false;
    bool visible = false;
    // Counts every Load call, so a test can tell a single load from a repeated one.
    int loads = 0;
    QStringList spoken;
    int languageId = 0;
    QString modeId = QStringLiteral("gmw/en-US");
    // A test sets this to make SetLanguageId report failure; the id asked for is still recorded
    // either way.
    bool refuseLanguage = false;
    QList<AgentCommand> commands;
    QString sheetPage;
    bool sheetShown = false;
    bool chooserShown = false;
    int stops = 0;
    QPoint position;

    bool Load() override
    {
        ++loads;
        loaded = true;
        return true;
    }
    void Unload() override
    {
        loaded = false;
        visible = false;
    }
    bool IsVisible() const override { return visible; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void MoveTo(const QPoint &topLeft) override { position = topLeft; }
    void Stop() override { ++stops; }
    void Speak(const QString &text) override { spoken << text; }
    int Pitch() const override { return 100; }
    QString TtsModeId() const override { return modeId; }
    bool SetLanguageId(int langId) override
    {
        languageId = langId;
        return !refuseLanguage;
    }
    bool SetTtsModeId(const QString &id) override
    {
        modeId = id;
        return true;
    }
    void SetCommands(const QList<AgentCommand> &list) override { commands = list; }
    void ShowDefaultCharacterProperties() override { chooserShown = true; }
    void ShowPropertySheet(const QString &page) override
    {
        sheetShown = true;
        // An empty page keeps the last page asked for, while sheetShown is still set.
        if (!page.isEmpty())
            sheetPage = page;
    }
    // A fixed rectangle, so placement worked out from the sheet can be checked against known
    // numbers.
    QRect PropertySheetGeometry() const override { return QRect(100, 50, 301, 201); }
};

class FakeAgentView : public AgentView
{
public:
    QStringList messages;
    int closes = 0;
    int broughtToFront = 0;

    void ShowMessage(const QString &text) override { messages << text; }
    void BringToFront() override { ++broughtToFront; }
    void CloseProgram() override { ++closes; }
};
