/*
 * Checks and shapes section names, keys and values before an ini store writes them, so that each
 * reads back as the same entry. TrimName gives the form in which names are compared, and the
 * writability checks test both the trimmed and the raw text. QuoteExact and Unquote form a pair: a
 * value written through QuoteExact comes back unchanged once the reader trims it and removes its
 * quotes.
 */
#include "platform/IniText.h"

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool HasLineBreakOrNul(const QString &text)
{
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            return true;
    }
    return false;
}

bool IsEnclosedInQuotes(const QString &value)
{
    // One character cannot be both the opening and the closing quote, so a pair needs at least
    // two.
    if (value.size() < 2)
        return false;
    QChar first = value.front();
    return (first == u'"' || first == u'\'') && value.back() == first;
}

} // namespace

namespace IniText {

QString TrimName(const QString &name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && IsBlank(name[begin]))
        ++begin;
    while (end > begin && IsBlank(name[end - 1]))
        --end;
    return name.mid(begin, end - begin);
}

bool IsWritableSection(const QString &section)
{
    return !TrimName(section).isEmpty() && !HasLineBreakOrNul(section) && !section.contains(u']');
}

bool IsWritableKey(const QString &key)
{
    QString trimmed = TrimName(key);
    // The leading ';' and '[' are tested after trimming, so " ;x" is refused as well as ";x".
    return !trimmed.isEmpty() && !HasLineBreakOrNul(key) && !key.contains(u'=')
        && !trimmed.startsWith(u';') && !trimmed.startsWith(u'[');
}

QString OneLineValue(const QString &value)
{
    // When there is no NUL, indexOf gives -1 and left(-1) keeps the whole string.
    QString line = value.left(value.indexOf(QChar(0)));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

QString Unquote(const QString &value)
{
    return IsEnclosedInQuotes(value) ? value.mid(1, value.size() - 2) : value;
}

QString QuoteExact(const QString &value)
{
    // For example, " a" becomes "\" a\"" and "'x'" becomes "\"'x'\"", so the reader's trim and
    // Unquote strip only the outer pair we added.
    bool blankAtEnd = !value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()));
    if (blankAtEnd || IsEnclosedInQuotes(value))
        return u'"' + value + u'"';
    return value;
}

} // namespace IniText
