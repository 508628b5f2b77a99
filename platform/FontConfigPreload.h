#pragma once

#include <future>

// Reading the font configuration (some seventy files of rules, then the font caches) is the
// longest step before a first window can measure its text, and it waits for nothing else.
// So it starts on a thread of its own at the top of main, while the application object, the
// settings and the database get ready, and the window system finds it done. Should the
// window system ask before it is done, it reads the configuration itself and nothing but
// the time is lost: the library keeps one configuration.
class FontConfigPreload
{
public:
    // Starts the reading; the future waits for it when it goes (at the end of main).
    static std::future<void> Start();
};
