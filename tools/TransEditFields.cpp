/*
 * Converts between a stored question and the edit dialog's fields. FromQuestion joins the question
 * and hint lists and copies the first kAnswerSlots answers with their pronunciations; Refusal
 * checks the fields by applying them to a copy and asking which column would be too large; ApplyTo
 * writes them back, keeping the answers beyond the shown slots. Refusal gives an empty string when
 * the fields may be stored.
 */
#include "tools/TransEditFields.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"

#include <map>
#include <vector>

namespace {

std::vector<QString> SplitLines(const QString &text)
{
    std::vector<QString> items;
    SplitString(items, text, kListSeparator);
    return items;
}

// The dialog's name of the field that holds a column; none for a column it does not show.
QString FieldOfColumn(const QString &column)
{
    // Maps a stored column name to the dialog's label, so a refusal can name the oversize field.
    static const std::map<QString, QString> fields = {
        {QStringLiteral("question"), QStringLiteral("問題文")},  {QStringLiteral("answer"), QStringLiteral("解答")},
        {QStringLiteral("pronounce"), QStringLiteral("発音")},   {QStringLiteral("hint"), QStringLiteral("ヒント")},
        {QStringLiteral("wavfilename"), QStringLiteral("音声ファイル")}, {QStringLiteral("ext1"), QStringLiteral("URL")},
    };
    const auto found = fields.find(column);
    return found == fields.end() ? QString() : found->second;
}

} // namespace

TransEditFields TransEditFields::FromQuestion(const zdb3::Question &question)
{
    TransEditFields fields;
    fields.questionText = JoinNonEmpty(question.GetQuestionList(), kListSeparator);
    for (int i = 0; i < kAnswerSlots; ++i) {
        fields.answers[size_t(i)] = question.GetAnswer(i);
        fields.pronunciations[size_t(i)] = question.GetPronounce(i);
    }
    fields.hint = JoinNonEmpty(question.GetHintList(), kListSeparator);
    fields.soundFile = question.GetWavFileName();
    fields.url = question.GetExt1();
    return fields;
}

QString TransEditFields::Refusal(const zdb3::Question &question) const
{
    // Only answer slot 0 is required; the other slots may stay empty.
    if (questionText.isEmpty() || answers[0].isEmpty())
        return QStringLiteral("問題文として正しくありません。\n少なくとも問題文と解答１は入力してください。");
    // Checked on the values as they would be stored: the answers joined, with those the
    // dialog does not show.
    zdb3::Question edited(question);
    // The check works on a copy, so the caller's question is not changed.
    ApplyTo(edited);
    const QString oversize = edited.OversizeColumn();
    if (oversize.isEmpty())
        return QString();
    const QString field = FieldOfColumn(oversize);
    // An oversize column the dialog does not show gives the bare limit text with no label.
    return field.isEmpty() ? zdb3::ValueSizeLimitText() : zdb3::ValueSizeLimitText() + QStringLiteral(" (%1)").arg(field);
}

void TransEditFields::ApplyTo(zdb3::Question &question) const
{
    std::vector<QString> keptAnswers;
    std::vector<QString> keptPronunciations;
    // Empty slots are dropped with their pronunciations, so answers and pronunciations stay paired
    // by index: slots "a", "", "c" give answers "a", "c" with the pronunciations of slots 0 and 2.
    for (int i = 0; i < kAnswerSlots; ++i) {
        if (answers[size_t(i)].isEmpty())
            continue;
        keptAnswers.push_back(answers[size_t(i)]);
        keptPronunciations.push_back(pronunciations[size_t(i)]);
    }
    // Answers the dialog does not show must not be lost by editing the ones it does.
    for (int i = kAnswerSlots; i < question.GetAnswerCount(); ++i) {
        keptAnswers.push_back(question.GetAnswer(i));
        keptPronunciations.push_back(question.GetPronounce(i));
    }
    question.SetAnswerList(keptAnswers);
    question.SetPronounceList(keptPronunciations);
    // The texts are split back on kListSeparator, the separator FromQuestion joined them with.
    question.SetQuestionList(SplitLines(questionText));
    question.SetHintList(SplitLines(hint));
    question.SetWavFileName(soundFile);
    question.SetExt1(url);
}
