#include "editor/window/CZelEditorApp.h"
#include "platform/FontSubstitution.h"
#include "platform/QtJapaneseTranslation.h"

#include <QApplication>
#include <clocale>

int main(int argc, char **argv)
{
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
