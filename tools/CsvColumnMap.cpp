#include "tools/CsvColumnMap.h"

#include "db/zdb3/Question.h"

#include <QHash>
#include <algorithm>

namespace {

QHash<QString, int> ColumnCodes()
{
    QHash<QString, int> codes;
    auto add = [&codes](const char *prefix, int count, int first) {
        for (int i = 0; i < count; ++i)
            codes.insert(QLatin1String(prefix) + QString::number(i + 1), first + i);
    };
    add("a", 5, CsvColumn::kFirstAnswer);
    add("q", 10, CsvColumn::kFirstText);
    add("h", 10, CsvColumn::kFirstHint);
    add("d", 10, CsvColumn::kFirstDescription);
    add("p", 5, CsvColumn::kFirstPronounce);
    codes.insert(QStringLiteral("wavfile"), CsvColumn::kSoundFile);
    codes.insert(QStringLiteral("avoicefile"), CsvColumn::kSoundFile);
    codes.insert(QStringLiteral("qvoicefile"), CsvColumn::kQuestionVoiceFile);
    codes.insert(QStringLiteral("url"), CsvColumn::kUrl);
    return codes;
}

void SetItem(std::vector<QString> &items, int index, const QString &text)
{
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

} // namespace

void BuildCsvColumnMap(const QStringList &names, std::vector<int> &map)
{
    static const QHash<QString, int> codes = ColumnCodes();
    map.clear();
    map.reserve(size_t(names.size()));
    for (const QString &name : names)
        map.push_back(codes.value(name, CsvColumn::kIgnored));
}

void ApplyCsvRow(const QStringList &fields, const std::vector<int> &map, zdb3::Question &question)
{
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
