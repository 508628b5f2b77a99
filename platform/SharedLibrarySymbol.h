#pragma once

#include <QLibrary>

// Sets function to the library's symbol of that name; false when it has none.
template<typename Function>
bool ResolveSymbol(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}
