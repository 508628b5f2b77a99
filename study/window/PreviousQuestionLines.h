#pragma once

#include <QStringList>

namespace zdb3 { class Question; }

// What the previous-question menu shows of the question, one line each: its question
// items (part-of-speech codes expanded), its answers, and its hints and descriptions when
// it has any, the items of each joined by ", ".
QStringList PreviousQuestionLines(const zdb3::Question &question);
