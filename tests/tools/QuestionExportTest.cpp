#include "tests/support/ExportDatabase.h"
#include "tools/QuestionExport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(QuestionExportTest, AListingWhoseQuestionsCannotBeReadIsNotWritten)
{
    ExportDatabase db;
    ASSERT_TRUE(db.IsReady());
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("ALTER TABLE question RENAME TO question_gone")));
    const QString path = db.dir.filePath(QStringLiteral("list.txt"));
    const QuestionExport::Outcome outcome = QuestionExport::Export(db.handle, QuestionExport::Format::Text,
                                                                   ExportDatabase::kSetId, ExportDatabase::SetQids(), path);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, QStringLiteral("作成できませんでした"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
