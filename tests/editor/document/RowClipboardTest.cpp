#include "db/zdb3/QuestionIds.h"
#include "editor/document/RowClipboard.h"

#include <gtest/gtest.h>

namespace {

const qsizetype kLimit = qsizetype(zdb3::kMaxValueBytes);

// A pasted line as the copy writes it: five answer columns, then the question's.
QString Line(const QString &answer1, const QString &answer2, const QString &question)
{
    return answer1 + u',' + answer2 + QStringLiteral(",,,,") + question + QStringLiteral("\r\n");
}

// A row's answers are kept as one value, joined by CR LF.
TEST(RowClipboard, APasteIsCheckedForValuesPastTheLimitAsTheyWouldBeStored)
{
    struct Case {
        const char *name;
        QString text;
        int firstLinePast;
    };
    const QString atLimit(kLimit, u'x');
    const QString oneBytePast = QString(kLimit / 3, u'あ') + QStringLiteral("xx");
    const QString halfLimit(kLimit / 2, u'x');
    const Case cases[] = {
        {"ordinary rows", Line("apple", "", "りんご") + Line("pear", "", "なし"), 0},
        {"an answer at the limit", Line(atLimit, "", "りんご"), 0},
        {"an answer one byte past it, on the second line", Line("apple", "", "りんご") + Line(oneBytePast, "", "なし"), 2},
        {"two answers that fit alone but not joined", Line(halfLimit, halfLimit, "なし"), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RowClipboard::FirstLinePastTheValueLimit(c.text), c.firstLinePast) << c.name;
}

} // namespace
