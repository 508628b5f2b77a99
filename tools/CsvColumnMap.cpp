/*
 * Turns the column names of a question-set file into column codes and uses them to move one row's
 * fields into a question. BuildCsvColumnMap looks each name up in a table that is built only once.
 * ReadCsvRow places a row's fields by code into a fixed array and joins each list's items into the
 * texts of a QuestionRow, reusing the strings' room. ApplyCsvRow instead overwrites items of an
 * existing zdb3::Question one field at a time and cleans its lists afterwards. Answers, texts and
 * hints lose every empty item; descriptions and pronunciations lose only their trailing empty
 * items.
 */
#include "tools/CsvColumnMap.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionRow.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace {

QHash<QString, int> ColumnCodes()
{
    QHash<QString, int> codes;
    // Names are numbered from 1: add("a", 5, kFirstAnswer) maps a1 to kFirstAnswer and a5 to
    // kFirstAnswer + 4.
    auto add = [&codes](const char *prefix, int count, int first) {
        for (int i = 0; i < count; ++i)
            codes.insert(QLatin1String(prefix) + QString::number(i + 1), first + i);
    };
    add("a", 5, CsvColumn::kFirstAnswer);
    add("q", 10, CsvColumn::kFirstText);
    add("h", 10, CsvColumn::kFirstHint);
    add("d", 10, CsvColumn::kFirstDescription);
    add("p", 5, CsvColumn::kFirstPronounce);
    // Both sound-file names map to the same code, so whichever column comes later in the row wins.
    codes.insert(QStringLiteral("wavfile"), CsvColumn::kSoundFile);
    codes.insert(QStringLiteral("avoicefile"), CsvColumn::kSoundFile);
    codes.insert(QStringLiteral("qvoicefile"), CsvColumn::kQuestionVoiceFile);
    codes.insert(QStringLiteral("url"), CsvColumn::kUrl);
    return codes;
}

// The lists of a question: their first code, their number of columns, and whether empty
// items between others are kept (description lines and pronunciations) or removed.
struct ListColumns
{
    int first;
    int count;
    bool keepsInnerEmpty;
};
constexpr ListColumns kAnswers{CsvColumn::kFirstAnswer, 5, false};
constexpr ListColumns kTexts{CsvColumn::kFirstText, 10, false};
constexpr ListColumns kHints{CsvColumn::kFirstHint, 10, false};
constexpr ListColumns kDescriptions{CsvColumn::kFirstDescription, 10, true};
constexpr ListColumns kPronunciations{CsvColumn::kFirstPronounce, 5, true};

// One row's field of each code, the last column of a code winning; a code no column names
// has an empty view.
using RowByCode = std::array<QStringView, CsvColumn::kCount>;

void PlaceRow(const std::vector<QStringView> &fields, const std::vector<int> &map, RowByCode &row)
{
    row.fill(QStringView());
    // Columns beyond either the fields or the map are dropped, and a later column of the same code
    // overwrites an earlier one.
    const size_t columns = std::min(fields.size(), map.size());
    for (size_t i = 0; i < columns; ++i) {
        if (map[i] != CsvColumn::kIgnored)
            row[size_t(map[i])] = fields[i];
    }
}

// The items of list as stored: joined by "\r\n", the empty items dropped as the list wants.
void JoinListItems(const RowByCode &row, const ListColumns &list, QString &joined)
{
    joined.resize(0); // keeps the room for the next row
    int count = list.count;
    // Lists that keep inner empty items drop only the trailing ones first: descriptions "x", "",
    // "y", "", "" give count 3 and join to "x\r\n\r\ny".
    if (list.keepsInnerEmpty) {
        while (count > 0 && row[size_t(list.first + count - 1)].isEmpty())
            --count;
    }
    bool first = true;
    for (int i = 0; i < count; ++i) {
        const QStringView item = row[size_t(list.first + i)];
        // Other lists skip empty items wherever they stand: answers "", "b", "", "c" join to
        // "b\r\nc".
        if (item.isEmpty() && !list.keepsInnerEmpty)
            continue;
        if (!first)
            joined += kListSeparator;
        first = false;
        joined += item;
    }
}

void SetItem(std::vector<QString> &items, int index, const QString &text)
{
    // A column past the current end pads the list with empty items: index 3 on a one-item list
    // adds two empty items before the text.
    if (items.size() <= size_t(index))
        items.resize(size_t(index) + 1);
    items[size_t(index)] = text;
}

void RemoveEmpty(std::vector<QString> &items)
{
    std::erase_if(items, [](const QString &item) { return item.isEmpty(); });
}

void RemoveTrailingEmpty(std::vector<QString> &items)
{
    while (!items.empty() && items.back().isEmpty())
        items.pop_back();
}

// Like assigning the text, but the string keeps its room for the next row's.
void AssignKeepingRoom(QString &to, QStringView from)
{
    to.resize(0);
    to.append(from);
}

} // namespace

void BuildCsvColumnMap(const QStringList &names, std::vector<int> &map)
{
    // A function-local static, so the table is built on the first call only.
    static const QHash<QString, int> codes = ColumnCodes();
    map.clear();
    map.reserve(size_t(names.size()));
    for (const QString &name : names)
        map.push_back(codes.value(name, CsvColumn::kIgnored));
}

void ReadCsvRow(const std::vector<QStringView> &fields, const std::vector<int> &map, zdb3::QuestionRow &to)
{
    RowByCode row;
    PlaceRow(fields, map, row);
    JoinListItems(row, kTexts, to.question);
    JoinListItems(row, kAnswers, to.answer);
    JoinListItems(row, kHints, to.hint);
    JoinListItems(row, kDescriptions, to.description);
    JoinListItems(row, kPronunciations, to.pronounce);
    // The URL goes to ext1 and the question voice file to ext2, as in ApplyCsvRow.
    AssignKeepingRoom(to.wavFileName, row[CsvColumn::kSoundFile]);
    AssignKeepingRoom(to.ext1, row[CsvColumn::kUrl]);
    AssignKeepingRoom(to.ext2, row[CsvColumn::kQuestionVoiceFile]);
}

void ApplyCsvRow(const QStringList &fields, const std::vector<int> &map, zdb3::Question &question)
{
    // Starting from the question's current lists means items whose columns the row lacks keep
    // their old values.
    std::vector<QString> answers = question.GetAnswerList();
    std::vector<QString> texts = question.GetQuestionList();
    std::vector<QString> hints = question.GetHintList();
    std::vector<QString> descriptions = question.GetDescriptionList();
    std::vector<QString> pronunciations = question.GetPronounceList();
    const size_t columns = std::min(size_t(fields.size()), map.size());
    for (size_t i = 0; i < columns; ++i) {
        const int code = map[i];
        const QString &field = fields[qsizetype(i)];
        if (code == CsvColumn::kIgnored)
            continue;
        // The ranges are tested in ascending order of the CsvColumn constants; any code above
        // kQuestionVoiceFile reaches the last branch and sets ext1.
        if (code < CsvColumn::kFirstText)
            SetItem(answers, code - CsvColumn::kFirstAnswer, field);
        else if (code < CsvColumn::kFirstHint)
            SetItem(texts, code - CsvColumn::kFirstText, field);
        else if (code < CsvColumn::kFirstDescription)
            SetItem(hints, code - CsvColumn::kFirstHint, field);
        else if (code < CsvColumn::kFirstPronounce)
            SetItem(descriptions, code - CsvColumn::kFirstDescription, field);
        else if (code < CsvColumn::kSoundFile)
            SetItem(pronunciations, code - CsvColumn::kFirstPronounce, field);
        else if (code == CsvColumn::kSoundFile)
            question.SetWavFileName(field);
        else if (code == CsvColumn::kQuestionVoiceFile)
            question.SetExt2(field);
        else
            question.SetExt1(field);
    }
    // Empty items are removed only after every field is placed, so each column's index stays the
    // position it names while items are being set.
    RemoveEmpty(answers);
    RemoveEmpty(texts);
    RemoveEmpty(hints);
    RemoveTrailingEmpty(descriptions);
    RemoveTrailingEmpty(pronunciations);
    question.SetAnswerList(answers);
    question.SetQuestionList(texts);
    question.SetHintList(hints);
    question.SetDescriptionList(descriptions);
    question.SetPronounceList(pronunciations);
}
