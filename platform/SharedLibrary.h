#pragma once

#include <QLibrary>

// Sets function to the library's symbol of that name; false when it has none.
template<typename Function>
bool ResolveSymbol(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// The table of a library's functions that Library::Load fills at the first call, or null
// when loading failed. Loaded once per program, whichever thread asks first.
template<typename Library>
const Library *LoadedOnce()
{
    static Library library;
    static const bool loaded = library.Load();
    return loaded ? &library : nullptr;
}
