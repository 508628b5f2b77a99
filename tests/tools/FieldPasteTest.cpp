#include "tools/FieldPaste.h"

#include "db/zdb3/QuestionIds.h"
#include "tools/LongValueHead.h"

#include <gtest/gtest.h>

namespace {

using Outcome = FieldPaste::Outcome;

// A paste is judged by the text the field would hold with it in, where the caret or the
// selection is: taken while that is quick to lay out, kept whole when it is not, refused
// when it is past the value limit. A one-line field lays all it holds out as one line.
TEST(FieldPasteTest, APasteIsJudgedByWhatTheFieldWouldHold)
{
    const qsizetype longest = LongValueHead::kLongestWholeLine;
    const QString full(longest - 1, u'f');
    const QString shortLines = QStringLiteral("line\n").repeated(longest / 5 + 1);
    const QString atLimit(qsizetype(zdb3::kMaxValueBytes), u'x');
    const struct
    {
        const char *name;
        QString before;
        qsizetype start, end;
        QString pasted;
        bool multiLine;
        Outcome outcome;
        QString kept;
    } cases[] = {
        {"short, at the caret", "ab", 1, 1, "x", false, Outcome::Taken, {}},
        {"filling a one-line field to the longest line", full, 3, 3, "x", false, Outcome::Taken, {}},
        {"one past it, at the caret", full, 3, 3, "xy", false, Outcome::KeptWhole, full.left(3) + "xy" + full.mid(3)},
        {"one past it, over a selection", "abc", 1, 2, QString(longest, u'y'), false, Outcome::KeptWhole,
         "a" + QString(longest, u'y') + "c"},
        {"short lines in a text area", QString(), 0, 0, shortLines, true, Outcome::Taken, {}},
        {"short lines in a one-line field", QString(), 0, 0, shortLines, false, Outcome::KeptWhole, shortLines},
        {"a long line in a text area, breaks as the widget has them", "a", 1, 1, "\r\n" + QString(longest + 1, u'z'),
         true, Outcome::KeptWhole, "a\n" + QString(longest + 1, u'z')},
        {"a value at the limit over all the field", "abc", 0, 3, atLimit, true, Outcome::KeptWhole, atLimit},
        {"a paste past the limit", QString(), 0, 0, atLimit + "x", false, Outcome::Refused, {}},
        {"a paste that takes the field past the limit", "a", 0, 0, atLimit, true, Outcome::Refused, {}},
        {"three-byte letters past the limit", QString(), 0, 0, QString(zdb3::kMaxValueBytes / 3 + 1, QChar(0x3042)),
         true, Outcome::Refused, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FieldPaste paste = FieldPaste::Judge(c.before, c.start, c.end, c.pasted, c.multiLine);
        EXPECT_EQ(paste.outcome, c.outcome);
        EXPECT_TRUE(paste.text == c.kept);
    }
}

// A plain text widget gives every kind of line break back as "\n", a no-break space as a space.
TEST(FieldPasteTest, TextIsTakenAsTheWidgetGivesItBack)
{
    EXPECT_EQ(FieldPaste::AsWidgetText(QStringLiteral("a\r\nb\rc\u2028d\u2029e\u00a0f")), QStringLiteral("a\nb\nc\nd\ne f"));
}

} // namespace
