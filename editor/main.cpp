#include "editor/window/CZelEditorApp.h"
#include "platform/FontSubstitution.h"
#include "platform/JapaneseFontPreference.h"
#include "platform/QtJapaneseTranslation.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"

#include <QApplication>
#include <QLocale>
#include <clocale>
#include <cstdio>

int main(int argc, char **argv)
{
    // Traces reach a log or a pipe line by line, as they are written.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    JapaneseFontPreference::Install();
    // No graphics context is shared or made at start: the browser tab loads the web engine,
    // and makes the context it draws through, only when the tab is first shown.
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
    // The start-up benchmark and the end-to-end tests wait for this line.
    TracePrintf("%s\n", TraceLines::kMainFrameShown);
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
