#pragma once

#include "print/PrintTemplate.h"
#include "print/QuestionSource.h"
#include "print/SheetLayout.h"

#include <QHash>

#include <vector>

// What the sheet layout's tests lay out: questions, a template of ten cards a page, a scale.

// Questions whose single question text is "Q<qid>", or as set.
class FakeQuestions : public QuestionSource
{
public:
    const PrintQuestion &Question(int qid) override
    {
        auto it = questions.find(qid);
        if (it == questions.end()) {
            PrintQuestion q;
            q.questions = {QStringLiteral("Q%1").arg(qid)};
            it = questions.insert(qid, q);
        }
        return *it;
    }

    QHash<int, PrintQuestion> questions;
};

// At 254 pixels per inch a millimetre is 10 pixels. The A4 page is 2970 pixels high and
// its bottom margin of 10 mm leaves cards the space down to 2870.
inline const RenderScale kScale{254.0, 1.0, 254.0};

// One shown region of a line 250 pixels high: with a gap of 1 mm, cards start 260 pixels
// apart from y = 100, so ten fit (the tenth ends at 2690) and an eleventh would not.
inline PrintTemplate TenCardsAPage()
{
    PrintTemplate t;
    t.strings[0].shown = false;
    t.cardStartY = 10;
    t.cardGap = 1;
    t.regions[1].shown = false;
    t.regions[0] = {0, QString(), true, PrintFont::Default(120), 0, 0, false, 250.0 / 16.0, 100};
    t.bands = {};
    return t;
}

inline std::vector<int> Qids(int count)
{
    std::vector<int> qids;
    for (int i = 0; i < count; ++i)
        qids.push_back(1000 + i);
    return qids;
}
