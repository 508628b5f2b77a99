#pragma once

namespace zdb3 { class Section; }

// Adds a question at the end of a set (a binder, a smart-learning list) on the set's own
// handle. Throws the QString "すでに問題が存在しています" when the set has the question
// already, "問題をバインダーに追加できませんでした" when it cannot be added, and
// "Exception caught" when the set cannot be read. Callers catch the text and show it, and
// hold the transaction.
void AddQuestionToSection(zdb3::Section &section, int qid);
