#pragma once

#include "agent/AgentCharacterControl.h"
#include "agent/AgentCharacterCatalog.h"
#include "agent/AgentPreferences.h"
#include "agent/AgentVoice.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class AgentBalloonWindow;
class AgentPropertySheet;

// The speaking character: a frameless window showing the character's picture, which speaks
// through its voice and shows what it says in a word balloon. It offers its commands in its
// own menu (right click) and can be dragged with the mouse.
class AgentCharacterWindow : public QWidget, public AgentCharacterControl
{
    Q_OBJECT
public:
    static const QString kPropertiesCommand;

    explicit AgentCharacterWindow(const QString &preferencesPath, QWidget *parent = nullptr);
    ~AgentCharacterWindow() override;

    AgentVoice &Voice() { return m_voice; }
    const AgentCharacterInfo &Character() const { return m_character; }
    bool IsLoaded() const { return m_loaded; }
    const QList<AgentCommand> &Commands() const { return m_commands; }
    AgentBalloonWindow *Balloon() const { return m_balloon; }
    AgentPropertySheet *PropertySheet() const { return m_sheet; }
    // The character's menu as it would open now (commands, then hide and properties).
    QMenu *MakeCommandMenu();

    bool Load() override;
    void Unload() override;
    bool IsVisible() const override;
    void Show() override;
    void Hide() override;
    void MoveTo(const QPoint &topLeft) override;
    void Stop() override;
    void Speak(const QString &text) override;
    int Pitch() const override;
    QString TtsModeId() const override;
    bool SetLanguageId(int langId) override;
    bool SetTtsModeId(const QString &modeId) override;
    void SetCommands(const QList<AgentCommand> &commands) override;
    void ShowDefaultCharacterProperties() override;
    void ShowPropertySheet(const QString &page) override;
    QRect PropertySheetGeometry() const override;

signals:
    void CommandChosen(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void TakeCharacter(const AgentCharacterInfo &character);
    void ApplyPreferences(const AgentPreferences &preferences);
    void HideBalloon();
    void PlaceAtStart();

    QString m_preferencesPath;
    AgentPreferences m_preferences;
    AgentCharacterInfo m_character;
    QPixmap m_picture;
    AgentVoice m_voice;
    bool m_loaded = false;
    bool m_placed = false;
    QList<AgentCommand> m_commands;
    AgentBalloonWindow *m_balloon;
    QPointer<AgentPropertySheet> m_sheet;
    QTimer m_silentBalloonTimer;
    QPoint m_dragOffset;
};
