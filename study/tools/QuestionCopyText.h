#pragma once

#include <QString>

namespace zdb3 { class Question; }

// What the copy command of the question control puts on the clipboard: the question items
// on lines of their own, part-of-speech codes written out.
QString QuestionCopyText(const zdb3::Question &question);
