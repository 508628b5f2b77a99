#pragma once

#include "print/PrintQuestion.h"

#include <QString>

class PronounceDictionary;
class PhonemeSymbolTable;

// What the item codes 0-18 of sheet regions and card items print for a question.
class RegionItemText
{
public:
    // Item 18 of a question without a stored pronunciation looks its answers up here;
    // either may be missing, which prints nothing for them.
    RegionItemText(PronounceDictionary *dictionary, const PhonemeSymbolTable *symbols);

    // The item's text; lists are joined with ", " leaving their empty items out. Other
    // codes print nothing.
    QString Text(int itemCode, const QString &givenText, const PrintQuestion &question) const;

    // "%q<N>", "%a<N>" and "%h<N>" replaced by question text, answer and hint N for every N
    // the question has, each placeholder as a whole ("%q10" is text 10, not text 1 and 0).
    static QString ExpandQuestionPlaceholders(const QString &text, const PrintQuestion &question);

    // The names of the codes as the template editor and the card tool list them.
    static QString ItemName(int itemCode);
    static const std::vector<int> &EditorOrder();

private:
    QString Pronunciation(const PrintQuestion &question) const;

    PronounceDictionary *dictionary_;
    const PhonemeSymbolTable *symbols_;
};
