#pragma once

// Every window of these programs is in Japanese, so their fonts are chosen as on a Japanese
// desktop whatever the locale the program was started in: the font configuration is told the
// text is Japanese. Its default face then holds both kana and Latin letters, so no second
// face is looked up and loaded for the Japanese text of the first window, and kanji take
// their Japanese forms instead of the Chinese or Korean ones a shared CJK font also holds.
class JapaneseFontPreference
{
public:
    // Called first in main, before the application object reads the font configuration. A
    // language the user set for the font configuration is kept.
    static void Install();
};
