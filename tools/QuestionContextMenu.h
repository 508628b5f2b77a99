#pragma once

#include <QString>
#include <vector>

class WebDictList;
namespace zdb3 { class Question; }

// A word to look up in one web dictionary (by its index in the learner's list).
struct WebDictLookup
{
    int entry = -1;
    QString word;
};

// One web dictionary item of the question menu: its command id, what it shows and what it
// looks up. The item carries its own lookup, so a question with more answers or question
// texts than the command numbering has slots for still looks up the right text.
struct QuestionMenuWebItem
{
    int command = 0;
    QString label;
    WebDictLookup lookup;
};

// The menu that the question list and the search share: its command ids and the web
// dictionary items offered for a question or a word. Only enabled dictionaries are offered.
class QuestionContextMenu
{
public:
    enum Command {
        kSpeak = 198,
        kSearch = 1001,
        kEdit = 1003,
        kStopSounds = 32883,
        kFirstWebDict = 301,
    };
    // Command numbers of dictionary k: 301 + 10k + slot. Slots 0-4 are answers, 5-6
    // question texts, 7 the whole question.
    static constexpr int kCommandsPerDict = 10;
    static constexpr int kFirstQuestionTextSlot = 5;
    static constexpr int kFindSlot = 7;
    // The "find" item shows this many characters of its text, then "...".
    static constexpr int kFindLabelChars = 20;

    // The question list's items: for an "ej" dictionary one per answer, for a "je" one per
    // question text (expanded), for a "find" one with the whole question; each labelled
    // "text [title]".
    static std::vector<QuestionMenuWebItem> ItemsForQuestion(const WebDictList &dicts, const zdb3::Question &question);
    // The same items as the main dialog's pages offer them: each looks its text up without
    // the spaces around it, while the labels show the texts as they are.
    static std::vector<QuestionMenuWebItem> TrimmedItemsForQuestion(const WebDictList &dicts,
                                                                    const zdb3::Question &question);

    // The search's items: one per "ej" dictionary, labelled with its title, looking up word.
    static std::vector<QuestionMenuWebItem> ItemsForWord(const WebDictList &dicts, const QString &word);

    // What a "find" dictionary looks up: the non-empty question texts joined with spaces
    // and expanded, directly followed by the non-empty answers joined with spaces.
    static QString FindText(const zdb3::Question &question);
};
