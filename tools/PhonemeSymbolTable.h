#pragma once

#include "tools/PronounceDictionary.h"

#include <QString>
#include <QStringList>

// The visible symbols of the phoneme codes: a UTF-16LE text file whose line n is the
// symbol of code n. Shared by the study dialog, printing and the history page.
class PhonemeSymbolTable
{
public:
    static constexpr int kMaxLineLength = 1023;

    // The symbol picture holds one glyph per row of kGlyphHeight pixels, glyph n at
    // y = kGlyphHeight x n, drawn from x = 0 over the width of its code below.
    static constexpr int kGlyphHeight = 20;
    static constexpr int kGlyphWidths[PhonemeTable::kCodeCount] = {
        12, 12, 12, 17, 17, 17, 11, 10, 10, 14, 14, 14, 19, 19, 19, 13, 13, 13,
        11, 11, 11, 10, 11, 11, 11, 11, 18, 22, 22, 16, 16, 16, 7,  10, 9,  2,
        4,  4,  2,  8,  8,  5,  18, 9,  2,  14, 9,  9,  21, 21, 21, 13, 13, 13,
        11, 6,  9,  8,  7,  7,  11, 9,  9,  9,  13, 13, 13, 10, 15, 9,  9,
    };

    // Replaces the symbols with the lines of the file. A missing or unreadable file leaves
    // the table empty and gives false.
    bool Load(const QString &path);

    // The symbols of the codes one after another; codes without a line are skipped.
    QString SymbolText(const PhonemeCodes &codes) const;

    const QStringList &Symbols() const { return symbols_; }

private:
    QStringList symbols_;
};
