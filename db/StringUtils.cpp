/*
 * Provides string helpers for question texts: replacing all occurrences of a text, joining,
 * splitting and formatting times. ReplaceAllInPlace does every replacement, including the
 * part-of-speech conversions, which all walk the one tag table in order: tags to labels, labels
 * back to tags, or tags removed. FormatDateTimeTo writes a local time with a Japanese weekday, and
 * the value-returning forms call the out-parameter forms.
 */
#include "db/StringUtils.h"

#include <QDateTime>
#include <array>
#include <utility>

namespace {

// Applied in this order; "%av" and "%ad" share a label.
const std::array<std::pair<QStringView, QStringView>, 13> kPartOfSpeechTags = {{
    {u"%no", u"【名詞】"},
    {u"%ve", u"【動詞】"},
    {u"%aj", u"【形容詞】"},
    {u"%av", u"【副詞】"},
    {u"%ad", u"【副詞】"},
    {u"%pp", u"【前置詞】"},
    {u"%pn", u"【代名詞】"},
    {u"%id", u"【熟語】"},
    {u"%ot", u"【その他】"},
    {u"%cj", u"【接続詞】"},
    {u"%au", u"【助動詞】"},
    {u"%rp", u"【関係代名詞】"},
    {u"%pf", u"【接頭詞】"},
}};

// Indexed by dayOfWeek() % 7: Qt numbers Monday 1 through Sunday 7, so Sunday maps to 0 and the
// first entry.
const QStringView kWeekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

} // namespace

QString ReplaceAll(const QString &source, const QString &from, const QString &to)
{
    QString text = source;
    ReplaceAllInPlace(text, from, to);
    return text;
}

int ReplaceAllInPlace(QString &text, const QString &from, const QString &to)
{
    // An empty search text would match everywhere, so the text is left untouched and 0 is
    // returned.
    if (from.isEmpty())
        return 0;
    qsizetype pos = text.indexOf(from);
    if (pos < 0)
        return 0;
    // Built anew rather than replaced in place: each replacement in place moves the rest of
    // the text, which for a long text full of matches (a question text of megabytes full of
    // part-of-speech tags) takes minutes.
    QString out;
    out.reserve(text.size());
    int count = 0;
    qsizetype start = 0;
    // Each search resumes after the previous match, so matches never overlap: "aaa" with "aa"
    // replaced gives one replacement.
    for (; pos >= 0; pos = text.indexOf(from, start)) {
        out += QStringView(text).mid(start, pos - start);
        out += to;
        start = pos + from.size();
        ++count;
    }
    // The text after the last match is appended here.
    out += QStringView(text).mid(start);
    text = std::move(out);
    return count;
}

void JoinStrings(QString &out, const std::vector<QString> &items, const QString &separator)
{
    out.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += separator;
        out += items[i];
    }
}

void JoinNonEmptyInto(QString &out, const std::vector<QString> &items, const QString &separator)
{
    // For example, {"a", "", "b"} joined by ", " gives "a, b".
    std::vector<QString> nonEmpty;
    for (const QString &item : items)
        if (!item.isEmpty())
            nonEmpty.push_back(item);
    JoinStrings(out, nonEmpty, separator);
}

QString JoinNonEmpty(const std::vector<QString> &items, const QString &separator)
{
    QString out;
    JoinNonEmptyInto(out, items, separator);
    return out;
}

void SplitString(std::vector<QString> &out, const QString &text, const QString &separator)
{
    out.clear();
    // An empty text gives no items rather than one empty item.
    if (text.isEmpty())
        return;
    if (separator.isEmpty()) {
        // With an empty separator, the whole text becomes the single item.
        out.push_back(text);
        return;
    }
    qsizetype start = 0;
    qsizetype pos;
    // For example, "a\r\n\r\nb" split on "\r\n" gives "a", "", "b", and a trailing separator gives
    // a trailing empty item.
    while ((pos = text.indexOf(separator, start)) >= 0) {
        out.push_back(text.mid(start, pos - start));
        start = pos + separator.size();
    }
    out.push_back(text.mid(start));
}

bool ExpandPartOfSpeechCodes(QString &text)
{
    // Most texts have no code at all: one look for the mark spares the thirteen searches.
    if (!text.contains(u'%'))
        return false;
    int replaced = 0;
    // Tags are expanded in table order, and both "%av" and "%ad" become the same label.
    for (const auto &[tag, label] : kPartOfSpeechTags)
        replaced += ReplaceAllInPlace(text, tag.toString(), label.toString());
    return replaced > 0;
}

QString ExpandPartOfSpeechTags(const QString &text)
{
    QString expanded = text;
    ExpandPartOfSpeechCodes(expanded);
    return expanded;
}

bool CollapsePartOfSpeechLabels(QString &text)
{
    int replaced = 0;
    // The first entry for a shared label claims every occurrence, so "【副詞】" always turns back into
    // "%av" and never into "%ad".
    for (const auto &[tag, label] : kPartOfSpeechTags)
        replaced += ReplaceAllInPlace(text, label.toString(), tag.toString());
    return replaced > 0;
}

bool StripPartOfSpeechTags(QString &text)
{
    int removed = 0;
    // This removes only tags; labels already expanded in the text stay.
    for (const auto &entry : kPartOfSpeechTags)
        removed += ReplaceAllInPlace(text, entry.first.toString(), QString());
    return removed > 0;
}

bool FormatDateTimeTo(qint64 time, QString &out)
{
    // A time of 0 means unset and shows the fixed placeholder.
    if (time == 0) {
        out = QStringLiteral("<未設定>");
        return true;
    }
    QDateTime local = QDateTime::fromSecsSinceEpoch(time).toLocalTime();
    // When the time cannot be converted, this returns false and out keeps its previous value.
    if (!local.isValid())
        return false;
    QDate d = local.date();
    QTime t = local.time();
    // "%4d" pads the year with spaces, not zeros, while the other fields use two zero-padded
    // digits.
    out = QString::asprintf("%4d-%02d-%02d(", d.year(), d.month(), d.day()) + kWeekdays[d.dayOfWeek() % 7]
        + QString::asprintf(") %02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return true;
}

QString FormatDateTime(qint64 time)
{
    QString out;
    // Failure is ignored here, so an unconvertible time gives empty text.
    FormatDateTimeTo(time, out);
    return out;
}
