#pragma once

#include <QString>

// One web dictionary: a page address with the looked-up word put between its head and
// its foot. The kind says what is looked up: an answer (English), a question text, or
// the whole question with its answers.
struct WebDictEntry
{
    enum Kind { KindEj = 0, KindJe = 1, KindFind = 2 };

    int kind = KindEj;
    // A disabled dictionary stays in the list but is not offered in menus.
    bool enabled = true;
    QString title;
    QString head;
    QString foot;

    // "ej", "je" or "find" for kinds 0 to 2; empty for any other.
    static QString KindWord(int kind);
    // The kind of a word exactly as written (case counts); -1 for any other text.
    static int KindFromWord(const QString &word);
};
