/*
 * Starts the agent only when no other instance holds the instance lock, and returns 0 at once when
 * one does. The language file, the preferences path and an optional WAV path from the environment
 * go to the main dialog.
 */
#include "agent/AgentPreferences.h"
#include "agent/CAgentDlg.h"
#include "platform/AgentLangMode.h"
#include "platform/CSingleInstanceMutex.h"
#include "platform/JapaneseFontPreference.h"
#include "platform/QtJapaneseTranslation.h"

#include <QApplication>

namespace {

const QString kInstanceName = QStringLiteral("ZelAgentServer");

} // namespace

int main(int argc, char **argv)
{
    JapaneseFontPreference::Install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZelAgent"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QtJapaneseTranslation::Install();
    // The agent lives in the tray with its windows hidden; only an exit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    Q_INIT_RESOURCE(agent);

    CSingleInstanceMutex instance;
    if (!instance.Acquire(kInstanceName))
        return 0;

    CAgentDlg::Options options;
    options.langModesPath = AgentLangMode::InstalledFilePath();
    options.preferencesPath = AgentPreferences::DefaultPath();
    options.speechWavPath = qEnvironmentVariable("ZELAGENT_SPEECH_WAV");
    int result = 0;
    {
        CAgentDlg dialog(options);
        dialog.Initialize();
        result = app.exec();
    }
    instance.ReleaseAndClose();
    return result;
}
