#include "platform/JapaneseFontPreference.h"

#include <QByteArray>
#include <QtGlobal>

void JapaneseFontPreference::Install()
{
    // The font configuration reads its language from FC_LANG before the locale.
    if (qEnvironmentVariableIsEmpty("FC_LANG"))
        qputenv("FC_LANG", QByteArrayLiteral("ja"));
}
