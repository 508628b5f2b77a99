#include "platform/QtJapaneseTranslation.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QtJapaneseTranslation::Install();
    QLabel window(QStringLiteral("ZelEditor"));
    window.setWindowTitle(QStringLiteral("ZelEditor"));
    window.resize(480, 320);
    window.show();
    return app.exec();
}
