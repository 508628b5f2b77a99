#pragma once

#include <QString>

#include <vector>

namespace zdb3 { class Question; }

// One accepted answer of the question being asked, and whether the learner has given it.
struct AnswerEntry
{
    QString answer;
    bool matched = false;
};

// What CAnswerList::Judge found for a typed text, tried in the order of the values
// (except that "!exit" is looked for before "!end").
enum class AnswerJudgeCode
{
    Exact = 0,            // an answer, with the case rule asked for
    Capitalized = 1,      // an answer once the first letter is upper-cased
    MissingPeriod = 2,    // an answer once "." is appended
    MissingQuestionMark = 3, // an answer once "?" is appended
    EndCommand = 4,       // "!end" in any case, when no answer is "!end"
    ExitCommand = 5,      // "!exit" in any case, when no answer is "!exit"
    Wrong = 6,
};

// The answers of the question being asked, in the order of the question's items, each
// with a flag telling whether it has been given. Comparisons are exact (case-sensitive)
// or Unicode case-insensitive.
class CAnswerList
{
public:
    // Trims spaces and tabs at both ends; a text equal to an entry already there is not
    // added again.
    void Add(const QString &text);
    void Clear();
    // The answers a mode asks for: the answer items in modes 0, 4 and 6, the question items
    // without their part-of-speech tags in mode 2, each list up to its first empty item;
    // nothing in the modes that type no answer (1, 3, 5). Clears the list first.
    void FillFor(int mode, const zdb3::Question &question);

    int Size() const { return int(entries_.size()); }
    int MatchedCount() const { return matchedCount_; }
    bool AllMatched() const { return matchedCount_ == Size(); }

    // Throws the QString "正解リストに対するインデックス指定が不正です。" for an index outside the list.
    const AnswerEntry &GetAt(int index) const;
    // "" / false for an index outside the list.
    QString GetText(int index) const;
    bool IsMatched(int index) const;
    // Sets the flag (counting it once); false for an index outside the list.
    bool SetMatched(int index);
    // -1 when every entry is matched.
    int FirstUnmatched() const;

    // Index of the first entry equal to text, passing over matched entries when skipMatched;
    // -1 when none.
    int Find(const QString &text, bool skipMatched) const;
    int FindNoCase(const QString &text, bool skipMatched) const;

    // Each marks the entry it finds and gives its index (-1 when none) in index.
    bool Match(const QString &text, bool ignoreCase, bool skipMatched, int &index);
    // Only for a text starting with a lower-case ASCII letter; compared case-sensitively.
    bool MatchCapitalized(const QString &text, bool skipMatched, int &index);
    // Only for a text not already ending in the mark; compared case-sensitively.
    bool MatchWithPeriod(const QString &text, bool skipMatched, int &index);
    bool MatchWithQuestionMark(const QString &text, bool skipMatched, int &index);

    // Tries the matches in turn, then the two typed commands; index is that of the answer
    // matched (-1 for the commands and for a wrong text).
    AnswerJudgeCode Judge(const QString &text, bool ignoreCase, bool skipMatched, int &index);

private:
    int FindWith(const QString &text, bool skipMatched, Qt::CaseSensitivity cs) const;
    bool MatchWithMark(const QString &text, QChar mark, bool skipMatched, int &index);
    bool IsCommand(const QString &text, const QString &command) const;

    std::vector<AnswerEntry> entries_;
    int matchedCount_ = 0;
};
