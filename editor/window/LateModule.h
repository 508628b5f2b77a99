#pragma once

#include <QLibrary>
#include <QString>

// A module of the editor's from lib/zel7 beside the program's folder, loaded at the first ask
// for its entry: what it links is not loaded at start, nor ever in a run that never needs it.
// Loaded by its full path, so the loader never searches the system's folders, and at most
// once: it stays loaded for the rest of the run, or, when it cannot be loaded, its reason
// stays for every later ask.
class LateModule
{
public:
    // name: the file's name without ".so"; entry: the module's one extern "C" function.
    LateModule(const QString &name, const char *entry);
    // The same, beside another program folder than the running program's.
    LateModule(const QString &programFolder, const QString &name, const char *entry);

    // The entry, or nullptr when the module cannot be loaded or has no such entry.
    template<typename Function>
    Function Entry()
    {
        return reinterpret_cast<Function>(Resolve());
    }
    // Why the entry is nullptr.
    const QString &Error() const { return error_; }

private:
    QFunctionPointer Resolve();

    QLibrary library_;
    const char *entryName_;
    QFunctionPointer entry_ = nullptr;
    QString error_;
    bool tried_ = false;
};
