/*
 * Works out the module's full path from the program folder, then loads it and looks up its entry
 * on the first Resolve, keeping that outcome.
 */
#include "editor/window/LateModule.h"

#include <QCoreApplication>
#include <QDir>

LateModule::LateModule(const QString &name, const char *entry)
    : LateModule(QCoreApplication::applicationDirPath(), name, entry)
{
}

// For example, program folder /opt/z/bin and name m give /opt/z/lib/zel7/m.so once cleaned.
LateModule::LateModule(const QString &programFolder, const QString &name, const char *entry)
    : library_(QDir::cleanPath(programFolder + QStringLiteral("/../lib/zel7/") + name + QStringLiteral(".so"))),
      entryName_(entry)
{
}

QFunctionPointer LateModule::Resolve()
{
    // tried_ is set before loading, so after a failure later calls return the kept nullptr and
    // error_ without loading again.
    if (!tried_) {
        tried_ = true;
        if (!library_.load())
            error_ = library_.errorString();
        else if (!(entry_ = library_.resolve(entryName_)))
            error_ = QStringLiteral("%1 has no function %2").arg(library_.fileName(), QLatin1String(entryName_));
    }
    return entry_;
}
