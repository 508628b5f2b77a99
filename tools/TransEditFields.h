#pragma once

#include <QString>
#include <array>

namespace zdb3 { class Question; }

// The texts of the question editor dialog, as the learner sees and types them (lines
// separated by "\r\n", as stored): the question texts in one field, five answers each
// with its pronunciation, the hints in one field, the sound file and the URL.
struct TransEditFields
{
    static constexpr int kAnswerSlots = 5;

    QString questionText;
    std::array<QString, kAnswerSlots> answers;
    std::array<QString, kAnswerSlots> pronunciations;
    QString hint;
    QString soundFile;
    QString url;

    // The fields of a question: non-empty question texts and hints one per line, the
    // first five answers and their pronunciations, the voice file and the URL.
    static TransEditFields FromQuestion(const zdb3::Question &question);

    // Why the fields cannot become the question, or the empty text when they can: a question
    // needs a question text and a first answer, and each of its values, as ApplyTo would
    // store it, must keep within the value limit (the message names the field).
    QString Refusal(const zdb3::Question &question) const;

    // Writes the fields into the question (in memory only; the caller saves it). Answers
    // are compacted: each filled slot, in order, becomes the next answer with the
    // pronunciation of its own slot, and empty slots are dropped with their
    // pronunciation. Answers after the fifth, which the dialog does not show, follow the
    // compacted ones unchanged with their pronunciations. Question texts and hints are
    // split at every line break, empty lines kept.
    void ApplyTo(zdb3::Question &question) const;
};
