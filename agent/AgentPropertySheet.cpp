/*
 * Builds the character's options dialog, with an output tab holding the balloon checkbox and a
 * speech output tab holding the rate slider and the voice in use. It keeps a copy of the
 * preferences. Each change of the checkbox or slider writes both controls into that copy and emits
 * the whole copy through PreferencesChanged. Closing only hides the dialog, so the same instance
 * and its state are reused.
 */
#include "agent/AgentPropertySheet.h"

#include "platform/SpeechEngine.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

// The tab titles double as page keys for SelectPage and CurrentPage.
const QString AgentPropertySheet::kOutputPage = QStringLiteral("出力");
const QString AgentPropertySheet::kSpeechOutputPage = QStringLiteral("音声出力");

AgentPropertySheet::AgentPropertySheet(const AgentPreferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_pages(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("キャラクタオプションの詳細設定"));
    m_pages->addTab(MakeOutputPage(), kOutputPage);
    m_pages->addTab(MakeSpeechOutputPage(), kSpeechOutputPage);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    // The close button hides the dialog instead of destroying it, so the owner's pointer stays
    // valid.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
}

QWidget *AgentPropertySheet::MakeOutputPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_balloon = new QCheckBox(QStringLiteral("ワード バルーンを表示する(&W)"), page);
    // The box is checked before the signal is connected, so building the page does not publish; a
    // publish then would read m_rate before the slider exists.
    m_balloon->setChecked(m_preferences.balloon);
    connect(m_balloon, &QCheckBox::toggled, this, &AgentPropertySheet::Publish);
    layout->addWidget(m_balloon);
    layout->addStretch();
    return page;
}

QWidget *AgentPropertySheet::MakeSpeechOutputPage()
{
    auto *page = new QWidget;
    auto *layout = new QFormLayout(page);
    m_rate = new QSlider(Qt::Horizontal, page);
    m_rate->setRange(SpeechEngine::kMinRate, SpeechEngine::kMaxRate);
    // The value is set before the connection, so construction does not publish. A stored rate
    // outside the range is shown clamped by the slider.
    m_rate->setValue(m_preferences.rate);
    connect(m_rate, &QSlider::valueChanged, this, &AgentPropertySheet::Publish);
    layout->addRow(QStringLiteral("話す速さ(&R):"), m_rate);
    m_voiceName = new QLabel(page);
    layout->addRow(QStringLiteral("使用中の音声:"), m_voiceName);
    return page;
}

// Returns false and leaves the current tab unchanged when no tab has that title.
bool AgentPropertySheet::SelectPage(const QString &title)
{
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->tabText(i) == title) {
            m_pages->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

QString AgentPropertySheet::CurrentPage() const
{
    return m_pages->tabText(m_pages->currentIndex());
}

void AgentPropertySheet::SetVoiceName(const QString &name)
{
    m_voiceName->setText(name);
}

void AgentPropertySheet::Publish()
{
    // Both controls are read on every change, and the emitted copy carries the character id from
    // when the sheet was built.
    m_preferences.balloon = m_balloon->isChecked();
    m_preferences.rate = m_rate->value();
    emit PreferencesChanged(m_preferences);
}
