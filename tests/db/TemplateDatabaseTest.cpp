/*
 * Checks the template database that the build generates, and the generator that writes it, both
 * found under the directory named by ZEL_SHARE_DIR. The fixture copies the template into a
 * temporary directory before opening it, so no test changes the build's file. The tests read its
 * version row, apply the later schema statements, and load a sample section by its path. A last
 * test runs the generator on malformed input and checks that it fails, names the bad line and
 * leaves no output.
 */
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/Schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zdb3;

namespace {

QString ShareDir()
{
    // When the variable is unset this is empty, and the paths built from it then fail the
    // existence checks with the path printed.
    return qEnvironmentVariable("ZEL_SHARE_DIR");
}

QString TemplatePath()
{
    return ShareDir() + QStringLiteral("/data/database.zeldb7$");
}

// The generated template, copied so that the test never changes the build's own.
class TemplateDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT stops the test here, printing the path searched, when the build produced no
        // template.
        ASSERT_TRUE(QFile::exists(TemplatePath())) << qPrintable(TemplatePath());
        const QString copy = dir.filePath(QStringLiteral("database.zeldb7"));
        ASSERT_TRUE(QFile::copy(TemplatePath(), copy));
        connection.Open(copy);
        handle = sqliteplus::NewStatement(connection);
    }
    QTemporaryDir dir;
    sqliteplus::Connection connection;
    sqliteplus::StatementPtr handle;
};

} // namespace

TEST_F(TemplateDatabase, HoldsTheBaseTablesAtVersion70)
{
    // The template must be at version 7, subversion 0, with no users yet.
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT version FROM version"), 7);
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT subversion FROM version"), 0);
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM user_info"), 0);
    // Every later version's statements apply to it as they stand.
    for (const QString &sql : {kCreateMemoryRateTable, kCreateQuestionLogQidIndex, kCreateQuestionLogLastStudyTimeIndex,
                               kCreateSectionTrashTable, kCreateUserPropertyTable})
        EXPECT_TRUE(ExecuteSql(handle, sql)) << qPrintable(sql);
}

TEST_F(TemplateDatabase, TheSampleSetIsReachableByPath)
{
    // The path names a folder, then the section within it, separated by a slash.
    const int sid = GetSectionIdByPath(handle, QStringLiteral("中学生向け問題/中学校 学校・教室などの単語"));
    ASSERT_GT(sid, 0);
    EXPECT_EQ(GetFolderIdByPath(handle, QStringLiteral("中学生向け問題")), GetParentFolderId(handle, sid));

    std::vector<int> qids;
    ASSERT_TRUE(GetSectionQuestionIds(handle, qids, sid));
    std::vector<Question> questions;
    for (int qid : qids)
        questions.push_back(LoadQuestion(handle, qid));
    ASSERT_GE(questions.size(), 35u);
    // Question ids start at kFirstQuestionId and, in the order the section lists them, each is one
    // more than the previous.
    EXPECT_EQ(questions.front().GetQid(), kFirstQuestionId);
    bool quoteKept = false;
    for (size_t i = 0; i < questions.size(); ++i) {
        const Question &q = questions[i];
        EXPECT_EQ(q.GetQid(), kFirstQuestionId + int(i)) << "in the set's order";
        EXPECT_GT(q.GetQuestionCount(), 0) << q.GetQid();
        EXPECT_GT(q.GetAnswerCount(), 0) << q.GetQid();
        // One answer contains an apostrophe; finding it intact shows that quoting survived
        // generation.
        quoteKept = quoteKept || q.GetAnswer(0) == QStringLiteral("teachers' room");
    }
    EXPECT_TRUE(quoteKept);
    // Every question loaded counts as usable in its section.
    EXPECT_EQ(LoadSection(handle, sid).GetUsableQuestionCount(), int(questions.size()));
}

// A failed generation leaves neither a half-written template nor its temporary file, and
// the template of an earlier build stays as it was.
TEST(TemplateGenerator, BadInputLeavesNothingBehind)
{
    const QString generator = ShareDir() + QStringLiteral("/../generator/zel_template_generator");
    ASSERT_TRUE(QFile::exists(generator)) << qPrintable(generator);
    QTemporaryDir dir;
    const QString words = dir.filePath(QStringLiteral("words.tsv"));
    QFile file(words);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second line lacks the tab and second field, so generation must fail and report ":2:" for
    // that line.
    file.write("%no学校\tschool\n%no教室\n");
    file.close();
    const QString output = dir.filePath(QStringLiteral("database.zeldb7$"));

    QProcess process;
    process.start(generator, {output, words});
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardError().contains(":2:"));
    // Only the input file is left: neither the output nor any temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("words.tsv")});

    // An earlier template now sits at the output path, and the same failing run must leave its
    // bytes untouched.
    QFile earlier(output);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    process.start(generator, {output, words});
    ASSERT_TRUE(process.waitForFinished());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
}
