#include "platform/QtJapaneseTranslation.h"

#include "platform/Trace.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Creates a translator owned by the application and loads Qt's Japanese qtbase file from Qt's
// translations folder. If the load or the install fails, it deletes the translator and returns
// null.
QTranslator *QtJapaneseTranslation::Install()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The programs speak Japanese whatever the desktop's language is.
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"), folder)
        || !QCoreApplication::installTranslator(translator)) {
        TraceErrorPrintf("QtJapaneseTranslation::Install() : qtbase_ja not found in %s\n", qPrintable(folder));
        delete translator;
        return nullptr;
    }
    return translator;
}
