/*
 * Works out which web dictionary items the shared question menu offers for a question or a typed
 * word, each with its command id, its label and the text it looks up. Dictionaries are walked in
 * list order, and disabled ones are passed over. Each kind of dictionary draws its text from a
 * different part of the question: the answers, the question texts or the whole question.
 */
#include "tools/QuestionContextMenu.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"
#include "tools/WebDictList.h"

namespace {

const QString kSpace = QStringLiteral(" ");

QString ItemLabel(const QString &text, const QString &title)
{
    return QStringLiteral("%1 [%2]").arg(text, title);
}

QString ShortFindLabel(const QString &text)
{
    // A 25-character text is shown as its first 20 characters plus "...", while the item still
    // looks up the full text.
    if (text.size() <= QuestionContextMenu::kFindLabelChars)
        return text;
    return text.left(QuestionContextMenu::kFindLabelChars) + QStringLiteral("...");
}

} // namespace

std::vector<QuestionMenuWebItem> QuestionContextMenu::ItemsForQuestion(const WebDictList &dicts,
                                                                       const zdb3::Question &question)
{
    std::vector<QuestionMenuWebItem> items;
    for (int k = 0; k < dicts.Count(); ++k) {
        const WebDictEntry &entry = dicts.At(k);
        if (!entry.enabled)
            continue;
        // Dictionary 2's second question text, for example, gets 301 + 20 + 5 + 1 = 327.
        const int base = kFirstWebDict + kCommandsPerDict * k;
        switch (entry.kind) {
        case WebDictEntry::KindEj:
            for (int i = 0; i < question.GetAnswerCount(); ++i) {
                const QString answer = question.GetAnswer(i);
                items.push_back({base + i, ItemLabel(answer, entry.title), {k, answer}});
            }
            break;
        case WebDictEntry::KindJe:
            for (int i = 0; i < question.GetQuestionCount(); ++i) {
                // The expanded text serves as both the label and the lookup.
                const QString text = ExpandPartOfSpeechTags(question.GetQuestion(i));
                items.push_back({base + kFirstQuestionTextSlot + i, ItemLabel(text, entry.title), {k, text}});
            }
            break;
        case WebDictEntry::KindFind: {
            const QString text = FindText(question);
            items.push_back({base + kFindSlot, ItemLabel(ShortFindLabel(text), entry.title), {k, text}});
            break;
        }
        // A dictionary of any other kind adds no item.
        default:
            break;
        }
    }
    return items;
}

std::vector<QuestionMenuWebItem> QuestionContextMenu::TrimmedItemsForQuestion(const WebDictList &dicts,
                                                                              const zdb3::Question &question)
{
    std::vector<QuestionMenuWebItem> items = ItemsForQuestion(dicts, question);
    for (QuestionMenuWebItem &item : items)
        item.lookup.word = item.lookup.word.trimmed();
    return items;
}

std::vector<QuestionMenuWebItem> QuestionContextMenu::ItemsForWord(const WebDictList &dicts, const QString &word)
{
    std::vector<QuestionMenuWebItem> items;
    for (int k = 0; k < dicts.Count(); ++k) {
        const WebDictEntry &entry = dicts.At(k);
        if (entry.enabled && entry.kind == WebDictEntry::KindEj)
            items.push_back({kFirstWebDict + k, entry.title, {k, word}});
    }
    return items;
}

QString QuestionContextMenu::FindText(const zdb3::Question &question)
{
    // Part-of-speech tags are expanded only in the question part. Questions "a" and "b" with the
    // answer "x" give "a bx".
    return ExpandPartOfSpeechTags(JoinNonEmpty(question.GetQuestionList(), kSpace))
        + JoinNonEmpty(question.GetAnswerList(), kSpace);
}
