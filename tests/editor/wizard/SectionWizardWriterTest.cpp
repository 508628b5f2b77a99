#include "editor/wizard/SectionWizardWriter.h"

#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "tests/support/ModelDatabase.h"

#include <limits>

using SectionWizardWriterTest = ModelDatabase;

// The wizard's rows take the qids after the largest, up to the last an int holds; rows that
// would need more refuse the whole set, and the database stays as it was.
TEST_F(SectionWizardWriterTest, QidsUpToTheLastAreGivenAndRowsNeedingMoreAreRefused)
{
    constexpr int kLast = std::numeric_limits<int>::max();
    const struct
    {
        int largest;
        int rows;
        bool written;
    } cases[] = {{kLast - 2, 2, true}, {kLast - 1, 1, true}, {kLast - 1, 2, false}, {kLast, 1, false}};
    for (const auto &c : cases) {
        AddQuestion(c.largest, QStringLiteral("最後"), QStringLiteral("last"));
        const int questionsBefore = Count(QStringLiteral("SELECT count(*) FROM question"));
        const int elementsBefore = Count(QStringLiteral("SELECT count(*) FROM element_info"));
        SectionWizardWriter writer(handle);
        const std::vector<WizardRow> rows(size_t(c.rows), {QStringLiteral("dog"), QStringLiteral("犬"), QString()});
        const int sid = writer.Write(QStringLiteral("単語"), rows);
        if (c.written) {
            ASSERT_GE(sid, 0) << c.largest;
            EXPECT_EQ(Count(QStringLiteral("SELECT max(qid) FROM section WHERE sid=%1").arg(sid)), kLast) << c.largest;
            EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid=%1").arg(sid)), c.rows);
            ASSERT_TRUE(zdb3::DeleteElementWhole(handle, sid));
            Exec(QStringLiteral("DELETE FROM question WHERE qid > %1").arg(c.largest));
        } else {
            EXPECT_LT(sid, 0) << c.largest;
            EXPECT_EQ(writer.ErrorText(), QStringLiteral("問題番号が上限を超えます。問題番号は 2147483647 までです"));
            EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), questionsBefore) << c.largest;
            EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM element_info")), elementsBefore) << c.largest;
        }
        Exec(QStringLiteral("DELETE FROM question WHERE qid = %1").arg(c.largest));
    }
}

// A value is measured in bytes of UTF-8, as the export writes it: one at the limit is
// written; one a byte longer (fewer characters than bytes, in kana) refuses the whole set,
// naming its row.
TEST_F(SectionWizardWriterTest, AValueAtTheLimitIsWrittenAndALongerOneRefusesTheSet)
{
    const QString atLimit(qsizetype(zdb3::kMaxValueBytes), u'x');
    const QString pastLimit = QString(qsizetype(zdb3::kMaxValueBytes / 3), u'あ') + QStringLiteral("xx");
    const WizardRow shortRow{QStringLiteral("dog"), QStringLiteral("犬"), QString()};

    SectionWizardWriter writer(handle);
    const int sid = writer.Write(QStringLiteral("長い"), {shortRow, {QStringLiteral("cat"), QString(), atLimit}});
    ASSERT_GE(sid, 0) << writer.ErrorText().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question WHERE length(description) = %1").arg(atLimit.size())), 1);

    const int elementsBefore = Count(QStringLiteral("SELECT count(*) FROM element_info"));
    const int questionsBefore = Count(QStringLiteral("SELECT count(*) FROM question"));
    EXPECT_LT(writer.Write(QStringLiteral("長すぎ"), {shortRow, {QStringLiteral("cat"), pastLimit, QString()}}), 0);
    EXPECT_EQ(writer.ErrorText(), zdb3::ValueSizeLimitText() + QStringLiteral(" (2 行目)"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM element_info")), elementsBefore);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), questionsBefore);
}
