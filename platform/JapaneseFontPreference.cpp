#include "platform/JapaneseFontPreference.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QFontInfo>
#include <QtGlobal>

void JapaneseFontPreference::Install()
{
    // The font configuration reads its language from FC_LANG before the locale.
    if (qEnvironmentVariableIsEmpty("FC_LANG"))
        qputenv("FC_LANG", QByteArrayLiteral("ja"));
}

void JapaneseFontPreference::NameTheChosenFace()
{
    QFont font = QApplication::font();
    font.setFamily(QFontInfo(font).family());
    QApplication::setFont(font);
}
