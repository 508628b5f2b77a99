#pragma once

#include <QString>

namespace zdb3 { class Question; }

// The texts a study run derives from a question: the two sides, the choice texts of the
// four-choice modes, the prompt each mode shows, the answers each mode asks for.
class QuestionSides
{
public:
    // The answer items joined by "/".
    static QString AnswerSide(const zdb3::Question &question);
    // The question items, one per line or joined by a space, part-of-speech codes expanded.
    static QString QuestionSide(const zdb3::Question &question, bool itemsOnLines);
    // What a four-choice slot shows: the answer side in mode 3, the question side in mode 1;
    // with both, the other side follows after " = " (shown once the choice is made).
    static QString ChoiceText(const zdb3::Question &question, int mode, bool both, bool itemsOnLines);
    // All answer items joined by a space for index -1 (or any negative index), else item
    // index or the empty text.
    static QString AnswerText(const zdb3::Question &question, int index);
    // The non-empty answer items joined by ", ": what speed reply shows to be typed.
    static QString SpeedReplyText(const zdb3::Question &question);

    // The question items / the answer items, one per line, part-of-speech codes expanded:
    // the prompt of a question or of a card side.
    static QString QuestionLines(const zdb3::Question &question);
    static QString AnswerLines(const zdb3::Question &question);
    // The prompt of a question in the given mode: the question items in modes 0, 3, 4 and
    // 6 (dictation keeps it hidden until answered), the answer items in modes 1 and 2.
    // Card mode shows a side of its own.
    static QString Prompt(const zdb3::Question &question, int mode);

    // The description items (when asked) followed by the hints, one per line.
    static QString DescriptionText(const zdb3::Question &question, bool withDescriptions);
    // The pronunciation item index, or for a negative index every non-empty one joined by a
    // space.
    static QString PronunciationText(const zdb3::Question &question, int index);
};
