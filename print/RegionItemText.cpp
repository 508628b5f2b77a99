/*
 * Turns a region's item code and a question's texts into the string a sheet or card prints, and
 * names the codes for the editors. Text dispatches on the code to one of four things: whole lists
 * joined, single items by index, a given text with placeholders, or the pronunciation. The
 * pronunciation comes from the stored list, or else from the dictionary and symbol table given at
 * construction. Codes outside 0-18 both print and are named as empty strings.
 */
#include "print/RegionItemText.h"

#include "db/StringUtils.h"
#include "tools/PhonemeSymbolTable.h"
#include "tools/PronounceDictionary.h"

#include <QRegularExpression>

namespace {

const QString kJoin = QStringLiteral(", ");

QString ItemOf(const std::vector<QString> &items, int index)
{
    // Any index out of range, negative included, gives an empty string, so a question with two
    // answers prints nothing for answer 3.
    return index >= 0 && index < int(items.size()) ? items[index] : QString();
}

QString Expanded(QString text)
{
    // ExpandPartOfSpeechCodes edits its argument in place, so the text is taken by value and
    // returned.
    ExpandPartOfSpeechCodes(text);
    return text;
}

QString JoinExpanded(const std::vector<QString> &items)
{
    std::vector<QString> expanded;
    expanded.reserve(items.size());
    for (const QString &item : items)
        expanded.push_back(Expanded(item));
    // The emptiness check happens after expansion.
    return JoinNonEmpty(expanded, kJoin);
}

} // namespace

RegionItemText::RegionItemText(PronounceDictionary *dictionary, const PhonemeSymbolTable *symbols)
    : dictionary_(dictionary)
    , symbols_(symbols)
{
}

QString RegionItemText::Text(int itemCode, const QString &givenText, const PrintQuestion &q) const
{
    switch (itemCode) {
    case 0:
        // Only question texts get part-of-speech expansion; answers, hints and descriptions are
        // joined as stored.
        return JoinExpanded(q.questions);
    case 1:
        return JoinNonEmpty(q.answers, kJoin);
    case 2:
        return ExpandQuestionPlaceholders(givenText, q);
    case 3: case 4: case 5: case 6: case 7:
        // Codes 3-7 are questions 1-5: code 5 reads index 2, which is the third question.
        return Expanded(ItemOf(q.questions, itemCode - 3));
    case 8: case 9: case 10: case 11: case 12:
        // Codes 8-12 pick answers 1-5, and codes 13-15 pick hints 1-3 below.
        return ItemOf(q.answers, itemCode - 8);
    case 13: case 14: case 15:
        return ItemOf(q.hints, itemCode - 13);
    case 16:
        return JoinNonEmpty(q.hints, kJoin);
    case 17:
        return JoinNonEmpty(q.descriptions, kJoin);
    case 18:
        return Pronunciation(q);
    default:
        return QString();
    }
}

QString RegionItemText::Pronunciation(const PrintQuestion &q) const
{
    // Stored pronunciations come first; the dictionary is consulted only when all of them are
    // empty.
    QString stored = JoinNonEmpty(q.pronunciations, kJoin);
    if (!stored.isEmpty())
        return stored;
    if (!dictionary_ || !symbols_)
        return QString();
    PhonemeCodes codes;
    // The answers are joined with spaces into one sentence before lookup, so several answers give
    // a single symbol text.
    dictionary_->LookupSentence(JoinNonEmpty(q.answers, QStringLiteral(" ")), codes);
    return symbols_->SymbolText(codes);
}

QString RegionItemText::ExpandQuestionPlaceholders(const QString &text, const PrintQuestion &q)
{
    // One pass over the text, taking the whole number after each placeholder letter, so
    // that replaced texts are never scanned again and "%q10" never reads as "%q1" + "0".
    static const QRegularExpression placeholder(QStringLiteral("%([qah])(\\d+)"));
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        QRegularExpressionMatch match = it.next();
        // Group 1 of the pattern always holds exactly one of q, a or h.
        const QChar kind = match.captured(1).at(0);
        const std::vector<QString> &items = kind == u'q' ? q.questions : kind == u'a' ? q.answers : q.hints;
        bool ok = false;
        // toInt fails on digits too long for an int, and such a placeholder is kept. With answers
        // {"x","y"}, "%a2" becomes "y", while "%a0" and "%a3" stay as written.
        const int n = match.captured(2).toInt(&ok);
        if (!ok || n < 1 || n > int(items.size()))
            continue; // a text the question does not have: the placeholder stays
        // Copies the text since the previous replacement and then the item; a kept placeholder is
        // copied later as part of that span.
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += items[n - 1];
        last = match.capturedEnd();
    }
    // Adds the tail after the last replacement, which is the whole text when nothing was replaced.
    out += QStringView(text).mid(last);
    return out;
}

QString RegionItemText::ItemName(int itemCode)
{
    switch (itemCode) {
    case 0: return QStringLiteral("問題（全て）");
    case 1: return QStringLiteral("解答（全て）");
    case 2: return QStringLiteral("指定した文字列");
    // Names count from 1: code 3 is 問題1, code 8 is 解答1 and code 13 is ヒント1.
    case 3: case 4: case 5: case 6: case 7: return QStringLiteral("問題%1").arg(itemCode - 2);
    case 8: case 9: case 10: case 11: case 12: return QStringLiteral("解答%1").arg(itemCode - 7);
    case 13: case 14: case 15: return QStringLiteral("ヒント%1").arg(itemCode - 12);
    case 16: return QStringLiteral("ヒント（全て）");
    case 17: return QStringLiteral("備考");
    case 18: return QStringLiteral("発音記号");
    default: return QString();
    }
}

const std::vector<int> &RegionItemText::EditorOrder()
{
    // Each code from 0 to 18 appears exactly once: the whole-list items first, single items next
    // and the given text last.
    static const std::vector<int> order = {0, 1, 16, 17, 18, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2};
    return order;
}
