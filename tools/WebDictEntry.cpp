/*
 * Maps each dictionary kind to the word stored in the ini file and back, by its position in one
 * table, so 0, 1 and 2 pair with "ej", "je" and "find".
 */
#include "tools/WebDictEntry.h"

#include <array>

namespace {

const std::array<QString, 3> kKindWords = {
    QStringLiteral("ej"),
    QStringLiteral("je"),
    QStringLiteral("find"),
};

} // namespace

QString WebDictEntry::KindWord(int kind)
{
    if (kind < 0 || kind >= int(kKindWords.size()))
        return {};
    return kKindWords[size_t(kind)];
}

int WebDictEntry::KindFromWord(const QString &word)
{
    for (size_t i = 0; i < kKindWords.size(); ++i) {
        if (word == kKindWords[i])
            return int(i);
    }
    return -1;
}
