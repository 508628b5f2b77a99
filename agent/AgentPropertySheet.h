#pragma once

#include "agent/AgentPreferences.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QSlider;
class QTabWidget;

// The character's property sheet: the "出力" page (word balloon) and the "音声出力" page
// (speaking speed and the voice in use). Changes apply at once.
class AgentPropertySheet : public QDialog
{
    Q_OBJECT
public:
    static const QString kOutputPage;
    static const QString kSpeechOutputPage;

    explicit AgentPropertySheet(const AgentPreferences &preferences, QWidget *parent = nullptr);

    // Selects the page of that title; false when there is none.
    bool SelectPage(const QString &title);
    QString CurrentPage() const;
    void SetVoiceName(const QString &name);

signals:
    void PreferencesChanged(const AgentPreferences &preferences);

private:
    QWidget *MakeOutputPage();
    QWidget *MakeSpeechOutputPage();
    void Publish();

    AgentPreferences m_preferences;
    QTabWidget *m_pages;
    QCheckBox *m_balloon = nullptr;
    QSlider *m_rate = nullptr;
    QLabel *m_voiceName = nullptr;
};
