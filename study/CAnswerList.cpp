/*
 * Keeps the accepted answers of the question being asked, each with a flag telling whether it has
 * been given, and judges a typed text against them. FillFor clears and refills the list for a
 * study mode. Judge then tries an exact or case-free match, then three lenient fixes of the text,
 * then the two typed commands. Each successful match flags its entry through SetMatched, which
 * also keeps matchedCount_ in step. Only Clear resets the count, since it is never lowered.
 */
#include "study/CAnswerList.h"
#include "db/StudyMode.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"
#include "study/JudgeTextMatch.h"

namespace {

// Typed commands are compared case-insensitively by IsCommand, so "!END" counts as well.
const QString kEndCommand = QStringLiteral("!end");
const QString kExitCommand = QStringLiteral("!exit");

bool IsAsciiLower(QChar c)
{
    // Only the 26 ASCII letters qualify: a text starting with an accented or non-Latin letter is
    // never tried capitalized.
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

} // namespace

void CAnswerList::Add(const QString &text)
{
    const QString answer = TrimSpacesAndTabs(text);
    // The check is case-sensitive and covers every entry, matched or not. "Dog" and "dog" are both
    // kept, while a second "dog" is dropped.
    if (Find(answer, false) >= 0)
        return;
    entries_.push_back({answer, false});
}

void CAnswerList::Clear()
{
    entries_.clear();
    matchedCount_ = 0;
}

void CAnswerList::FillFor(int mode, const zdb3::Question &question)
{
    Clear();
    const bool typed = StudyMode::IsTyped(mode);
    const bool questionTyped = typed && StudyMode::AnsweredSide(mode) == StudyMode::Side::Question;
    const bool answersTyped = typed && StudyMode::AnsweredSide(mode) == StudyMode::Side::Answer;
    // Modes where no side is typed leave the list empty, so Judge can give only a command or
    // Wrong.
    if (!answersTyped && !questionTyped)
        return;
    const std::vector<QString> &items = answersTyped ? question.GetAnswerList() : question.GetQuestionList();
    for (QString item : items) {
        // Items after the first empty one are never read, even if they are not empty.
        if (item.isEmpty())
            break;
        // Tags are stripped before Add trims, so the stored text is the trimmed remainder.
        if (questionTyped)
            StripPartOfSpeechTags(item);
        Add(item);
    }
}

const AnswerEntry &CAnswerList::GetAt(int index) const
{
    if (index < 0 || index >= Size())
        throw QStringLiteral("正解リストに対するインデックス指定が不正です。");
    return entries_[size_t(index)];
}

QString CAnswerList::GetText(int index) const
{
    try {
        // Gives an empty string instead of letting the exception out.
        return GetAt(index).answer;
    } catch (const QString &) {
        return QString();
    }
}

bool CAnswerList::IsMatched(int index) const
{
    try {
        return GetAt(index).matched;
    } catch (const QString &) {
        return false;
    }
}

bool CAnswerList::SetMatched(int index)
{
    if (index < 0 || index >= Size())
        return false;
    AnswerEntry &entry = entries_[size_t(index)];
    // Setting an entry that is already set leaves matchedCount_ unchanged, so AllMatched stays
    // right when the same answer is given twice.
    if (!entry.matched) {
        entry.matched = true;
        ++matchedCount_;
    }
    return true;
}

int CAnswerList::FirstUnmatched() const
{
    for (int i = 0; i < Size(); ++i) {
        if (!entries_[size_t(i)].matched)
            return i;
    }
    return -1;
}

int CAnswerList::FindWith(const QString &text, bool skipMatched, Qt::CaseSensitivity cs) const
{
    for (int i = 0; i < Size(); ++i) {
        const AnswerEntry &entry = entries_[size_t(i)];
        if (skipMatched && entry.matched)
            continue;
        // The whole text is compared and nothing is trimmed here, so a typed text with a trailing
        // space matches no entry.
        if (QString::compare(entry.answer, text, cs) == 0)
            return i;
    }
    return -1;
}

int CAnswerList::Find(const QString &text, bool skipMatched) const
{
    return FindWith(text, skipMatched, Qt::CaseSensitive);
}

int CAnswerList::FindNoCase(const QString &text, bool skipMatched) const
{
    return FindWith(text, skipMatched, Qt::CaseInsensitive);
}

bool CAnswerList::Match(const QString &text, bool ignoreCase, bool skipMatched, int &index)
{
    index = ignoreCase ? FindNoCase(text, skipMatched) : Find(text, skipMatched);
    if (index < 0)
        return false;
    SetMatched(index);
    return true;
}

bool CAnswerList::MatchCapitalized(const QString &text, bool skipMatched, int &index)
{
    index = -1;
    if (text.isEmpty() || !IsAsciiLower(text.front()))
        return false;
    QString capitalized = text;
    // Example: "paris" becomes "Paris" and is then compared case-sensitively.
    capitalized[0] = capitalized[0].toUpper();
    return Match(capitalized, false, skipMatched, index);
}

bool CAnswerList::MatchWithMark(const QString &text, QChar mark, bool skipMatched, int &index)
{
    index = -1;
    // Example: with the mark '.', "Done" is tried as "Done.", but "Done." is not tried as
    // "Done..".
    if (text.endsWith(mark))
        return false;
    return Match(text + mark, false, skipMatched, index);
}

bool CAnswerList::MatchWithPeriod(const QString &text, bool skipMatched, int &index)
{
    return MatchWithMark(text, QLatin1Char('.'), skipMatched, index);
}

bool CAnswerList::MatchWithQuestionMark(const QString &text, bool skipMatched, int &index)
{
    return MatchWithMark(text, QLatin1Char('?'), skipMatched, index);
}

bool CAnswerList::IsCommand(const QString &text, const QString &command) const
{
    // "!end" counts as a command only when no entry equals it in any case. If the list holds
    // "!End" as an answer, the text is judged as an answer or as Wrong instead.
    return QString::compare(text, command, Qt::CaseInsensitive) == 0 && FindNoCase(command, false) < 0;
}

AnswerJudgeCode CAnswerList::Judge(const QString &text, bool ignoreCase, bool skipMatched, int &index)
{
    // With skipMatched set, an answer already given is passed over at every step, so giving it
    // again ends as Wrong or as a command.
    if (Match(text, ignoreCase, skipMatched, index))
        return AnswerJudgeCode::Exact;
    if (MatchCapitalized(text, skipMatched, index))
        return AnswerJudgeCode::Capitalized;
    if (MatchWithPeriod(text, skipMatched, index))
        return AnswerJudgeCode::MissingPeriod;
    if (MatchWithQuestionMark(text, skipMatched, index))
        return AnswerJudgeCode::MissingQuestionMark;
    // The commands never point at an entry.
    index = -1;
    if (IsCommand(text, kExitCommand))
        return AnswerJudgeCode::ExitCommand;
    if (IsCommand(text, kEndCommand))
        return AnswerJudgeCode::EndCommand;
    return AnswerJudgeCode::Wrong;
}
