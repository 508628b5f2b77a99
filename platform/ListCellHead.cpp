/*
 * Cuts a text to kListCellChars units, stepping back one unit so a surrogate pair is never split.
 */
#include "platform/ListCellHead.h"

#include <QChar>

QStringView ListCellHead(QStringView text)
{
    if (text.size() <= kListCellChars)
        return text;
    const bool splitsPair = text[kListCellChars - 1].isHighSurrogate() && text[kListCellChars].isLowSurrogate();
    return text.left(splitsPair ? kListCellChars - 1 : kListCellChars);
}
