#include "app/CZelApp.h"
#include "app/CZelAppWindows.h"
#include "db/PointInfoFile.h"
#include "platform/FontSubstitution.h"
#include "platform/KeychainCredentialStore.h"
#include "platform/QtJapaneseTranslation.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Traces reach a log or a pipe line by line, as they are written.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication application(argc, argv);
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
