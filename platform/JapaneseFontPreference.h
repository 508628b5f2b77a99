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
    // Called once the application object exists: the default font is asked for by the face
    // the font configuration chose for it. Asked for by its generic name ("Sans Serif"), the
    // face is looked up in the configuration again for each script of the first texts
    // drawn (Latin, kanji, hiragana, katakana), a good share of a window's first showing.
    static void NameTheChosenFace();
};
