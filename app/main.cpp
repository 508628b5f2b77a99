#include "app/CZelApp.h"
#include "app/CZelAppWindows.h"
#include "db/PointInfoFile.h"
#include "platform/FontSubstitution.h"
#include "platform/KeychainCredentialStore.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

int main(int argc, char **argv)
{
    // Traces reach a log or a pipe line by line, as they are written.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The web pages of the dictionaries share one rendering context with every window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEL7"));
    // The program ends when its exit sequence is done. A closing splash must not end the
    // message or dialog in front of it, as the last window closing would.
    QApplication::setQuitOnLastWindowClosed(false);
    FontSubstitution::Install();
    // Qt's own dialogs (printing, page set-up, fonts, colours) speak Japanese as the rest.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    KeychainCredentialStore credentials(kRankingCredentialService);
    CZelApp zelApp(credentials);
    CZelAppWindows windows(zelApp.ErrorMessage());
    return zelApp.InitInstance(windows, QCoreApplication::arguments().mid(1));
}
