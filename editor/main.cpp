#include "editor/window/CZelEditorApp.h"
#include "platform/FontSubstitution.h"
#include "platform/QtJapaneseTranslation.h"

#include <QApplication>
#include <clocale>

int main(int argc, char **argv)
{
    // The browser tab shares the window's graphics context; Qt wants this before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QtJapaneseTranslation::Install();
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
