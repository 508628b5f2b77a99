/*
 * Maps each editing-pane region id to its question field in both directions, and gives the grid
 * its headers, sort keys and cell texts. Reading goes through RegionText, or through
 * ShownRegionText when a long value must be cut for layout; writing goes through StoreRegionText,
 * which checks the answer and value-size limits before changing anything, and RefusalText words a
 * refusal. Question texts are stored with part-of-speech tags and shown with labels, so both
 * directions convert them, and the two adverb tags get special handling.
 */
#include "editor/document/QuestionRegions.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"
#include "tools/LongValueHead.h"

#include <algorithm>

namespace QuestionRegions {

namespace {

const QString kLine = QStringLiteral("\n");
const QString kAdverbTagA = QStringLiteral("%av");
const QString kAdverbTagB = QStringLiteral("%ad");

std::vector<QString> WithoutEmptyItems(std::vector<QString> items)
{
    items.erase(std::remove_if(items.begin(), items.end(), [](const QString &s) { return s.isEmpty(); }), items.end());
    return items;
}

std::vector<QString> Lines(const QString &text)
{
    std::vector<QString> lines;
    SplitString(lines, text, kLine);
    return lines;
}

// An index outside the list gives an empty text, so an unused item slot shows blank.
QString Item(const std::vector<QString> &items, int index)
{
    return index >= 0 && index < int(items.size()) ? items[size_t(index)] : QString();
}

// items with item index replaced by text, empty items dropped.
std::vector<QString> WithItem(std::vector<QString> items, int index, const QString &text)
{
    // An index past the end pads with empty items that the drop below removes: {a} with index 3
    // and text x becomes {a, "", "", x}, then {a, x}.
    if (index >= int(items.size()))
        items.resize(size_t(index) + 1);
    items[size_t(index)] = text;
    return WithoutEmptyItems(std::move(items));
}

// The non-empty items joined by separator, cut at limit characters: only as much of a long
// list is copied as a cell can hold.
QString JoinNonEmptyHead(const std::vector<QString> &items, const QString &separator, qsizetype limit)
{
    // Example: {"ab", "", "cd"} with "/" and limit 4 gives "ab", skips the empty item, adds "/"
    // and then only the one character of room left, giving "ab/c".
    QString out;
    for (const QString &item : items) {
        if (item.isEmpty())
            continue;
        if (!out.isEmpty())
            out += separator;
        const qsizetype room = limit - out.size();
        if (room <= 0)
            break;
        out += QStringView(item).left(room);
    }
    // The separator can push past the limit before the room check breaks: with limit 2, "ab" plus
    // "/" is "ab/", which this cuts back to "ab".
    return out.left(limit);
}

// A part-of-speech tag is three characters and its label longer, so the labels of the
// head's tags fill the cell; a tag cut at the head's end falls beyond it.
QString ExpandedCellHead(const std::vector<QString> &items, const QString &separator)
{
    // The head is cut two characters longer, so a three-character tag starting at the last cell
    // character is still whole when expanded, and only then is the result cut to kCellChars.
    const qsizetype longestTagTail = 2;
    return ExpandPartOfSpeechTags(JoinNonEmptyHead(items, separator, kCellChars + longestTagTail)).left(kCellChars);
}

} // namespace

QString RegionText(const zdb3::Question &question, int region, int itemIndex)
{
    switch (region) {
    case kAnswer:
        return Item(question.GetAnswerList(), itemIndex);
    case kPronounce:
        return Item(question.GetPronounceList(), itemIndex);
    case kQuestion:
        return ExpandPartOfSpeechTags(JoinNonEmpty(question.GetQuestionList(), kLine));
    case kHint:
        return JoinNonEmpty(question.GetHintList(), kLine);
    case kDescription:
        return JoinNonEmpty(question.GetDescriptionList(), kLine);
    case kVoiceFile:
        return question.GetWavFileName();
    case kQuestionVoiceFile:
        return question.GetExt2();
    case kUrl:
        return question.GetExt1();
    }
    // A region id not listed above shows an empty text.
    return QString();
}

ItemsShown ItemsShown::Of(const zdb3::Question &question)
{
    return {question.GetAnswerList(), question.GetPronounceList()};
}

QString RefusalText(StoreOutcome outcome)
{
    switch (outcome) {
    case StoreOutcome::PastAnswerLimit:
        return zdb3::AnswerLengthLimitText();
    case StoreOutcome::PastValueLimit:
        return zdb3::ValueSizeLimitText();
    case StoreOutcome::Stored:
        break;
    }
    // Stored has no refusal text and yields an empty one.
    return QString();
}

StoreOutcome StoreRegionText(zdb3::Question &question, int region, int itemIndex, const QString &text,
                             const ItemsShown &shown)
{
    // Each field is measured as it will be stored, so that nothing is kept that its own
    // export could not import again.
    auto fits = [](const std::vector<QString> &items) { return zdb3::FitsValueSize(zdb3::ListValueBytes(items)); };
    const StoreOutcome refused = StoreOutcome::PastValueLimit;
    switch (region) {
    case kAnswer:
    case kPronounce: {
        // Only an answer item has its own length limit; a pronunciation goes straight to the size
        // check of its list.
        if (region == kAnswer && !zdb3::AnswerFits(text))
            return StoreOutcome::PastAnswerLimit;
        // The item is replaced in the list as the pane showed it, and the resulting list is stored
        // only once the whole field fits.
        const std::vector<QString> items =
            WithItem(region == kAnswer ? shown.answers : shown.pronounces, itemIndex, text);
        if (!fits(items))
            return refused;
        if (region == kAnswer)
            question.SetAnswerList(items);
        else
            question.SetPronounceList(items);
        break;
    }
    case kQuestion: {
        QString stored = text;
        // The labels shown in the pane are turned back into tags before the text is stored.
        CollapsePartOfSpeechLabels(stored);
        // Two tags share the adverb's label; the one the text held comes back.
        const QString before = JoinNonEmpty(question.GetQuestionList(), kLine);
        // When the earlier text held only kAdverbTagB, every kAdverbTagA becomes kAdverbTagB; a
        // text that held both tags, or only kAdverbTagA, stays as collapsed.
        if (before.contains(kAdverbTagB) && !before.contains(kAdverbTagA))
            stored.replace(kAdverbTagA, kAdverbTagB);
        // Each line of the text becomes its own item of the question list.
        const std::vector<QString> lines = Lines(stored);
        if (!fits(lines))
            return refused;
        question.SetQuestionList(lines);
        break;
    }
    case kHint:
    case kDescription: {
        const std::vector<QString> lines = Lines(text);
        if (!fits(lines))
            return refused;
        if (region == kHint)
            question.SetHintList(lines);
        else
            question.SetDescriptionList(lines);
        break;
    }
    case kVoiceFile:
    case kQuestionVoiceFile:
    case kUrl:
        // These single values are checked as one text with ValueFits, not as a list.
        if (!zdb3::ValueFits(text))
            return refused;
        if (region == kVoiceFile)
            question.SetWavFileName(text);
        else if (region == kQuestionVoiceFile)
            question.SetExt2(text);
        else
            question.SetExt1(text);
        break;
    default:
        // An unknown region stores nothing and leaves the times alone, yet still reports Stored.
        return StoreOutcome::Stored;
    }
    // The times are updated only after a field was set, so a refusal leaves the question wholly
    // unchanged.
    question.UpdateTimes();
    return StoreOutcome::Stored;
}

RegionShown ShownRegionText(const zdb3::Question &question, int region, int itemIndex)
{
    if (region == kQuestion) {
        const QString tagged = JoinNonEmpty(question.GetQuestionList(), kLine);
        // The tagged text is tested first: if even it is too long, expanding all of it would only
        // make more to cut.
        if (LongValueHead::ShowsWhole(tagged)) {
            QString text = ExpandPartOfSpeechTags(tagged);
            // Labels are longer than tags, so a tagged text that fits can still be too long once
            // expanded, and is tested again.
            const bool whole = LongValueHead::ShowsWhole(text);
            return {whole ? text : text.left(LongValueHead::kHeadChars), whole};
        }
        // A tag cut at the head's end falls beyond it once the labels are in.
        const qsizetype longestTagTail = 2;
        // Two extra characters keep a tag that starts just inside the head whole, so its label
        // appears before the final cut.
        const QString head = tagged.left(LongValueHead::kHeadChars + longestTagTail);
        return {ExpandPartOfSpeechTags(head).left(LongValueHead::kHeadChars), false};
    }
    QString text = RegionText(question, region, itemIndex);
    const bool whole = LongValueHead::ShowsWhole(text);
    return {whole ? text : text.left(LongValueHead::kHeadChars), whole};
}

QString ColumnHeader(int column)
{
    static const char *const kHeaders[kColumnCount] = {"ID", "正解文", "問題文", "ヒント", "発音記号",
                                                       "解説文", "WAV ファイル", "作成日時", "更新日時"};
    // A column outside 0 to 8 gets an empty header.
    return column >= 0 && column < kColumnCount ? QString::fromUtf8(kHeaders[column]) : QString();
}

std::optional<zdb3::QuestionSortKey> ColumnSortKey(int column)
{
    using Key = zdb3::QuestionSortKey;
    // One key per column, paired by index with the header table above.
    static const Key kKeys[kColumnCount] = {Key::Qid,       Key::Answer,      Key::Question,
                                            Key::Hint,      Key::Pronounce,   Key::Description,
                                            Key::WavFileName, Key::Ctime,     Key::Utime};
    if (column < 0 || column >= kColumnCount)
        return std::nullopt;
    return kKeys[column];
}

QString CellText(const zdb3::Question &question, int column, int id, bool changed)
{
    if (column == 0) {
        // Rows not yet saved have negative ids: id -3 shows as "NEW 3", and as "NEW 3*" once
        // changed.
        QString text = id < 0 ? QStringLiteral("NEW %1").arg(-id) : QString::number(id);
        return changed ? text + QStringLiteral("*") : text;
    }
    // An empty question leaves every cell but the id blank.
    if (question.IsEmpty())
        return QString();
    const QString slash = QStringLiteral("/");
    switch (column) {
    case 1:
        return JoinNonEmptyHead(question.GetAnswerList(), slash, kCellChars);
    case 2:
        return ExpandedCellHead(question.GetQuestionList(), slash);
    case 3:
        return JoinNonEmptyHead(question.GetHintList(), slash, kCellChars);
    case 4:
        return JoinNonEmptyHead(question.GetPronounceList(), slash, kCellChars);
    case 5:
        return JoinNonEmptyHead(question.GetDescriptionList(), slash, kCellChars);
    case 6:
        // The file name is a single value and is only cut.
        return question.GetWavFileName().left(kCellChars);
    case 7:
        // The dates are formatted as they are, with no cut.
        return FormatDateTime(question.GetCtime());
    case 8:
        return FormatDateTime(question.GetUtime());
    }
    return QString();
}

} // namespace QuestionRegions
