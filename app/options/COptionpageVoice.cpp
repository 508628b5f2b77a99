/*
 * Builds the voice page for WAV playback, synthetic speech, the agent's voice and a test sentence,
 * and keeps the speech engine and the agent in step as the controls move. The constructor fills
 * the voices, stream formats and agent languages. AfterFill then selects entries from the text
 * kept in each combo's pageText property and from the user options. OnOpened sends the agent
 * language again and resets the test sentence. Sliders and combos pass changes at once to
 * services_.voice when SpeechReady is true and to services_.agent when there is one, except while
 * filling_ is set.
 */
#include "app/options/COptionpageVoice.h"

#include "tools/HelpViewer.h"
#include "app/options/AgentLanguageId.h"
#include "app/options/OptionDialogServices.h"
#include "app/options/OptionPageIds.h"
#include "app/speech/CSapiVoice.h"
#include "platform/AgentLink.h"
#include "platform/SpeechEngine.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

const QString COptionpageVoice::kAgentUnavailable = QStringLiteral("ZelAgent が利用できません");
const QString COptionpageVoice::kVoicesHelpPage = QStringLiteral("voices.html");

namespace {

// Name of the dynamic Qt property on the voice and language combos that holds the chosen entry's
// text. AfterFill looks this text up to select an item.
constexpr const char *kPageTextProperty = "pageText";

} // namespace

COptionpageVoice::COptionpageVoice(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kVoice, services, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AddCheck(1199, QStringLiteral("&WAVファイルを再生する（問題にWAVファイルがある場合のみ再生します）")));

    auto *speech = new QGroupBox(this);
    auto *grid = new QGridLayout(speech);
    grid->addWidget(AddCheck(1169, QStringLiteral("合成音声による発音機能を利用する(&S)")), 0, 0, 1, 3);
    grid->addWidget(AddLabel(1200, QStringLiteral("（XP 以外では音声再生パッケージが必要です）")), 1, 0, 1, 2);
    auto *download = Register(new QPushButton(QStringLiteral("ダウンロードサイト(&D)"), this), 1012);
    // The services' help opener is used when there is one; without it, HelpViewer opens the voices
    // page.
    connect(download, &QPushButton::clicked, this, [this] {
        if (services_.openHelp)
            services_.openHelp(kVoicesHelpPage);
        else
            HelpViewer::Open(kVoicesHelpPage);
    });
    grid->addWidget(download, 1, 2);
    // Puts a label in column 0 and its control across columns 1 and 2. The label is the control's
    // buddy, so its mnemonic moves focus to the control.
    auto row = [&](int line, int labelId, const QString &text, QWidget *control) {
        QLabel *label = AddLabel(labelId, text);
        label->setBuddy(control);
        grid->addWidget(label, line, 0);
        grid->addWidget(control, line, 1, 1, 2);
    };
    auto *voices = Register(new QComboBox(this), 1196);
    row(2, 1182, QStringLiteral("音声エンジン(&E)"), voices);
    // The rate range comes from CSapiVoice, so the slider's values fit what SetRate is given.
    row(3, 1186, QStringLiteral("速度(&R)"), AddSlider(1179, CSapiVoice::kMinRate, CSapiVoice::kMaxRate));
    row(4, 1187, QStringLiteral("音量(&V)"), AddSlider(1181, 0, 100));
    auto *formats = Register(new QComboBox(this), 1180);
    row(5, 1188, QStringLiteral("フォーマット(&F)"), formats);
    grid->setColumnStretch(1, 1);
    layout->addWidget(speech);

    auto *agent = new QGroupBox(this);
    auto *agentGrid = new QGridLayout(agent);
    agentGrid->addWidget(AddCheck(1170, QStringLiteral("Agent による音声再生を利用する(&A)")), 0, 0, 1, 3);
    auto *languages = Register(new QComboBox(this), 1197);
    QLabel *languageLabel = AddLabel(1183, QStringLiteral("音声エンジン(&G)"));
    languageLabel->setBuddy(languages);
    agentGrid->addWidget(languageLabel, 1, 0);
    agentGrid->addWidget(languages, 1, 1, 1, 2);
    // Pitch runs from 0 to 300. The read-only box 1275 beside the slider shows the number, which
    // OnPitchMoved writes.
    QSlider *pitch = AddSlider(1185, 0, 300);
    QLabel *pitchLabel = AddLabel(1190, QStringLiteral("ピッチ(&P)"));
    pitchLabel->setBuddy(pitch);
    auto *pitchText = Register(new QLineEdit(this), 1275);
    pitchText->setReadOnly(true);
    pitchText->setMaximumWidth(60);
    agentGrid->addWidget(pitchLabel, 2, 0);
    agentGrid->addWidget(pitch, 2, 1);
    agentGrid->addWidget(pitchText, 2, 2);
    agentGrid->setColumnStretch(1, 1);
    layout->addWidget(agent);

    auto *test = new QGridLayout;
    auto *sentence = Register(new QLineEdit(this), 1176);
    QLabel *testLabel = AddLabel(1177, QStringLiteral("発音テスト(&X)"));
    testLabel->setBuddy(sentence);
    auto *testButton = Register(new QPushButton(QStringLiteral("ﾃｽﾄ(&T)"), this), 1015);
    connect(testButton, &QPushButton::clicked, this, [this] { OnTest(); });
    test->addWidget(testLabel, 0, 0);
    test->addWidget(sentence, 0, 1);
    test->addWidget(testButton, 0, 2);
    test->setColumnStretch(1, 1);
    layout->addLayout(test);

    layout->addWidget(AddCheck(1172, QStringLiteral("COBUILD 英英辞典のネイティブ音声ファイルを自動的に再生する(&N)")));
    layout->addWidget(AddCheck(1173, QStringLiteral("次の問題が表示されるときに音声再生を停止する(&H)")));
    layout->addStretch();

    // The lists are filled before the activated connections are made; activated fires only on a
    // user choice anyway.
    FillVoices();
    FillFormats();
    FillLanguages();
    connect(voices, &QComboBox::activated, this, &COptionpageVoice::OnVoiceChosen);
    connect(formats, &QComboBox::activated, this, &COptionpageVoice::OnFormatChosen);
    connect(languages, &QComboBox::activated, this, &COptionpageVoice::OnLanguageChosen);
    connect(pitch, &QSlider::valueChanged, this, &COptionpageVoice::OnPitchMoved);
    // Rate and volume reach the engine at once while it is ready, but not while filling_ is set.
    connect(qobject_cast<QSlider *>(Control(1179)), &QSlider::valueChanged, this, [this](int rate) {
        if (SpeechReady() && !filling_)
            services_.voice->SetRate(rate);
    });
    connect(qobject_cast<QSlider *>(Control(1181)), &QSlider::valueChanged, this, [this](int volume) {
        if (SpeechReady() && !filling_)
            services_.voice->SetVolume(volume);
    });
}

bool COptionpageVoice::SpeechReady() const
{
    // Returns false when there is no voice service or when it reports not ready. Every engine call
    // on this page checks this first.
    return services_.voice && services_.voice->IsReady();
}

void COptionpageVoice::FillVoices()
{
    auto *voices = qobject_cast<QComboBox *>(Control(1196));
    // With no ready engine, the voice combo stays empty.
    if (!SpeechReady())
        return;
    // The identifier is kept as item data so OnVoiceChosen and AfterFill can match it against the
    // engine's voice id.
    for (const SpeechVoice &voice : SpeechEngine::Voices())
        voices->addItem(voice.name, voice.identifier);
}

void COptionpageVoice::FillFormats()
{
    auto *formats = qobject_cast<QComboBox *>(Control(1180));
    // The item data is the format number, from kFirstStreamFormat to kLastStreamFormat inclusive,
    // so findData can select the stored VoiceFormat option.
    for (int number = CSapiVoice::kFirstStreamFormat; number <= CSapiVoice::kLastStreamFormat; ++number)
        formats->addItem(CSapiVoice::StreamFormatName(number), number);
}

void COptionpageVoice::FillLanguages()
{
    languages_.clear();
    // The modes are loaded from the file named in the system settings. Each combo item stores its
    // index into languages_.
    AgentLangMode::LoadLangModes(services_.system[SystemSetting::ZelagentmodeFilePath].Value(), languages_);
    auto *combo = qobject_cast<QComboBox *>(Control(1197));
    for (int i = 0; i < languages_.size(); ++i)
        combo->addItem(languages_.at(i).name, i);
}

void COptionpageVoice::AfterFill()
{
    // The user can change the speech check only while an engine is ready.
    Control(1169)->setEnabled(SpeechReady());
    auto *voices = qobject_cast<QComboBox *>(Control(1196));
    int voice = voices->findText(Control(1196)->property(kPageTextProperty).toString());
    // A voice the option does not name (none yet, or one of another machine) is shown as
    // the voice the program speaks with; the option keeps its text until one is chosen.
    if (voice < 0 && SpeechReady())
        voice = voices->findData(services_.voice->VoiceId());
    // An index of -1, when nothing matches, leaves the combo with no selection.
    voices->setCurrentIndex(voice);
    auto *formats = qobject_cast<QComboBox *>(Control(1180));
    // Without a ready engine, no format is selected, whatever the option holds.
    formats->setCurrentIndex(
        SpeechReady() ? formats->findData(services_.options[UserOption::VoiceFormat].Value()) : -1);
    // FindIn maps the stored language text to an index in languages_. This index matches the
    // combo, because the items were added in the same order.
    qobject_cast<QComboBox *>(Control(1197))
        ->setCurrentIndex(AgentLanguageId::FindIn(languages_, Control(1197)->property(kPageTextProperty).toString()));
    // Brings the read-only pitch box in line with the slider's current value.
    OnPitchMoved(qobject_cast<QSlider *>(Control(1185))->value());
}

void COptionpageVoice::OnOpened()
{
    // Sends the stored language to the agent again, but only when agent voice is switched on in
    // the options.
    if (services_.agent && services_.options[UserOption::UseAgentVoice].Value())
        services_.agent->SendLanguage(services_.options[UserOption::AgentLanguageId].Value());
    // The test sentence is reset each time the page opens.
    qobject_cast<QLineEdit *>(Control(1176))->setText(QStringLiteral("Zelvo"));
}

void COptionpageVoice::OnClicked(int id)
{
    auto *useVoice = qobject_cast<QCheckBox *>(Control(1169));
    auto *useAgent = qobject_cast<QCheckBox *>(Control(1170));
    // Turning either check on turns the other off; turning one off leaves the other as it is.
    if (id == 1169 && useVoice->isChecked()) {
        useAgent->setChecked(false);
    } else if (id == 1170 && useAgent->isChecked()) {
        // The agent check stays on only when an agent service exists and EnsureAgentRunning
        // succeeds. Otherwise a warning is shown and the check is cleared.
        if (!services_.agent || !services_.agent->EnsureAgentRunning()) {
            QMessageBox::warning(this, QStringLiteral("ZEL7"), kAgentUnavailable);
            useAgent->setChecked(false);
        } else {
            useVoice->setChecked(false);
        }
    }
}

void COptionpageVoice::OnVoiceChosen(int index)
{
    auto *voices = qobject_cast<QComboBox *>(Control(1196));
    // The chosen name becomes the page text, which AfterFill later matches with findText.
    voices->setProperty(kPageTextProperty, voices->itemText(index));
    if (SpeechReady())
        services_.voice->SelectVoice(voices->itemData(index).toString());
}

void COptionpageVoice::OnFormatChosen(int index)
{
    const int number = qobject_cast<QComboBox *>(Control(1180))->itemData(index).toInt();
    if (SpeechReady())
        services_.voice->SetOutputFormat(number);
    // The option is written at once, whether or not an engine is ready.
    services_.options[UserOption::VoiceFormat].Set(number);
}

void COptionpageVoice::OnLanguageChosen(int index)
{
    // Ignores an index outside languages_, such as -1.
    if (index < 0 || index >= languages_.size())
        return;
    const QString text = AgentLanguageId::Format(languages_.at(index));
    Control(1197)->setProperty(kPageTextProperty, text);
    if (services_.agent)
        services_.agent->SendLanguage(text);
}

void COptionpageVoice::OnPitchMoved(int pitch)
{
    qobject_cast<QLineEdit *>(Control(1275))->setText(QString::number(pitch));
    // The box always follows the slider, but the agent receives the pitch only while filling_ is
    // not set.
    if (services_.agent && !filling_)
        services_.agent->SendPitch(pitch);
}

void COptionpageVoice::OnTest()
{
    const QString text = qobject_cast<QLineEdit *>(Control(1176))->text();
    // Each source speaks only when its check is on and its service can be used. With neither, the
    // test does nothing.
    if (qobject_cast<QCheckBox *>(Control(1170))->isChecked() && services_.agent)
        services_.agent->SendSpeak(text);
    if (qobject_cast<QCheckBox *>(Control(1169))->isChecked() && SpeechReady())
        services_.voice->Speak(text, true);
}
