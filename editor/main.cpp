#include "editor/window/CZelEditorApp.h"
#include "platform/FontSubstitution.h"
#include "platform/QtJapaneseTranslation.h"

#include <QApplication>
#include <QLocale>
#include <clocale>
#include <cstdio>

int main(int argc, char **argv)
{
    // Traces reach a log or a pipe line by line, as they are written.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The browser tab shares the window's graphics context; Qt wants this before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QtJapaneseTranslation::Install();
    // The browser tab's own pages (a site that cannot be reached, its menus) speak Japanese
    // with the rest; numbers are still written in the C locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QApplication::setApplicationName(QStringLiteral("ZelEditor"));
    FontSubstitution::Install();
    std::setlocale(LC_NUMERIC, "C");
    CZelEditorApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1)))
        return 0;
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
