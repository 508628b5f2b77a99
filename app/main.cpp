#include "app/CZelApp.h"
#include "app/CZelAppWindows.h"
#include "db/PointInfoFile.h"
#include "platform/FontSubstitution.h"
#include "platform/JapaneseFontPreference.h"
#include "platform/KeychainCredentialStore.h"
#include "platform/QtJapaneseTranslation.h"

#include <QApplication>

#include <cstdio>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    // Traces reach a log or a pipe line by line, as they are written.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The smart-learning choice and the level calculation read the database on threads of
    // their own while the window counts its set. SQLite's memory statistics would make
    // each of their allocations take one lock shared by all threads, so the window waits
    // on theirs; nothing here reads those statistics. Set before the library starts.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    JapaneseFontPreference::Install();
    QApplication application(argc, argv);
    JapaneseFontPreference::NameTheChosenFace();
    QApplication::setApplicationName(QStringLiteral("ZEL7"));
    // The program ends when its exit sequence is done. A closing splash must not end the
    // message or dialog in front of it, as the last window closing would.
    QApplication::setQuitOnLastWindowClosed(false);
    FontSubstitution::Install();
    QtJapaneseTranslation::Install();

    KeychainCredentialStore credentials(kRankingCredentialService);
    CZelApp zelApp(credentials);
    CZelAppWindows windows(zelApp.ErrorMessage());
    return zelApp.InitInstance(windows, QCoreApplication::arguments().mid(1));
}
