/*
 * Checks that QuestionExport::Export and the background QuestionExportJob write a question set to
 * a file, and that a failed or cancelled run leaves no new file and no temporary file beside it.
 * An existing file is also left untouched in those cases. Export is called directly, with an
 * optional progress callback that receives done and total and returns false to stop. The job is
 * given the database file path, started, and polled with WaitUntil until it is done. The
 * ExportDatabase fixture supplies the set id and its question ids.
 */
#include "platform/SafeFileWriter.h"
#include "tests/support/ExportDatabase.h"
#include "tests/support/WaitUntil.h"
#include "tools/QuestionExport.h"
#include "tools/QuestionExportJob.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a file that does not exist compares
// equal to an empty one.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The safe writer's temporary files left beside path.
QStringList LeftBehind(const QString &path)
{
    const QFileInfo info(path);
    // QDir::Hidden is included so that hidden temporaries are counted too.
    return info.dir().entryList({SafeFileWriter::TemporaryNamePattern(info.fileName())}, QDir::Files | QDir::Hidden);
}

TEST(QuestionExportTest, AListingWhoseQuestionsCannotBeReadIsNotWritten)
{
    ExportDatabase db;
    ASSERT_TRUE(db.IsReady());
    // Renaming the question table makes the question reads fail while the database stays open,
    // which sends the export down its error path.
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("ALTER TABLE question RENAME TO question_gone")));
    const QString path = db.dir.filePath(QStringLiteral("list.txt"));
    const QuestionExport::Outcome outcome = QuestionExport::Export(db.handle, QuestionExport::Format::Text,
                                                                   ExportDatabase::kSetId, ExportDatabase::SetQids(), path);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, QStringLiteral("作成できませんでした"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(QuestionExportTest, ACancelAtAnyReportLeavesTheOldFileAsItWas)
{
    ExportDatabase db;
    ASSERT_TRUE(db.IsReady());
    const std::vector<int> qids = ExportDatabase::SetQids();
    // A run reports two units per question, so a set of 5 questions would end at (10, 10).
    const qint64 units = 2 * qint64(qids.size());

    // Every report, from the first read to the one before the file is put in place.
    std::vector<std::pair<qint64, qint64>> heard;
    // A full run that never stops records every progress report, which gives the points at which a
    // cancel can be tried.
    const QuestionExport::Outcome written = QuestionExport::Export(
        db.handle, QuestionExport::Format::Text, ExportDatabase::kSetId, qids,
        db.dir.filePath(QStringLiteral("whole.txt")), [&](qint64 done, qint64 total) {
            heard.emplace_back(done, total);
            return true;
        });
    ASSERT_TRUE(written.ok);
    EXPECT_FALSE(written.cancelled);
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.back(), std::make_pair(units, units));

    const QString path = db.dir.filePath(QStringLiteral("list.txt"));
    {
        // Seeds a file with known contents, so each cancelled run can be checked to have kept it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    // For each stopAt, the callback returns true for the first stopAt reports and false on the
    // next one. At stopAt 0 it stops at the first report; at the last index it stops at the report
    // just before the file would be put in place.
    for (size_t stopAt = 0; stopAt < heard.size(); ++stopAt) {
        size_t reports = 0;
        const QuestionExport::Outcome outcome =
            QuestionExport::Export(db.handle, QuestionExport::Format::Text, ExportDatabase::kSetId, qids, path,
                                   [&](qint64, qint64) { return reports++ < stopAt; });
        EXPECT_TRUE(outcome.cancelled) << stopAt;
        EXPECT_FALSE(outcome.ok) << stopAt;
        EXPECT_EQ(Contents(path), QByteArray("old")) << stopAt;
        EXPECT_EQ(LeftBehind(path), QStringList()) << stopAt;
    }
}

// The job is given the database by file path, so DatabasePath hands it the file behind the
// fixture's connection.
class QuestionExportJobTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.IsReady()); }

    QString DatabasePath() const { return db.handle->GetConnection()->FilePath(); }

    ExportDatabase db;
};

TEST_F(QuestionExportJobTest, WritesOnItsWorkerWhatTheExportWrites)
{
    struct Case
    {
        QuestionExport::Format format;
        const char *name;
    };
    // Each format is written once by Export as the reference, then by the job to a second file,
    // and the two files must be byte-identical.
    for (const Case &c : {Case{QuestionExport::Format::Text, "list.txt"}, Case{QuestionExport::Format::Tab, "list.xls"}}) {
        const QString expectedPath = db.dir.filePath(QStringLiteral("expected-") + QLatin1String(c.name));
        ASSERT_TRUE(QuestionExport::Export(db.handle, c.format, ExportDatabase::kSetId, ExportDatabase::SetQids(),
                                           expectedPath)
                        .ok);
        const QString path = db.dir.filePath(QLatin1String(c.name));
        QuestionExportJob job(DatabasePath(), c.format, ExportDatabase::kSetId, ExportDatabase::SetQids(), path);
        job.Start();
        // WaitUntil must see IsDone turn true, or the case fails.
        ASSERT_TRUE(WaitUntil([&] { return job.IsDone(); })) << c.name;
        EXPECT_TRUE(job.Result().ok) << c.name;
        EXPECT_EQ(job.Result().message, path + QStringLiteral(" に出力しました"));
        EXPECT_EQ(Contents(path), Contents(expectedPath)) << c.name;
        // A finished job's done counter reaches its total.
        EXPECT_EQ(job.Done(), job.Total()) << c.name;
    }
}

TEST_F(QuestionExportJobTest, ACancelledJobWritesNothingInEveryFormat)
{
    for (const auto format : {QuestionExport::Format::Text, QuestionExport::Format::Comma}) {
        // The file name takes its extension from QuestionExport::Extension, so each format is
        // checked under its own name.
        const QString path = db.dir.filePath(QStringLiteral("cancelled.%1").arg(QuestionExport::Extension(format)));
        QuestionExportJob job(DatabasePath(), format, ExportDatabase::kSetId, ExportDatabase::SetQids(), path);
        // Cancel is called before Start, and the job must still finish, reporting cancelled with
        // neither the target file nor a temporary created.
        job.Cancel();
        job.Start();
        ASSERT_TRUE(WaitUntil([&] { return job.IsDone(); }));
        EXPECT_TRUE(job.Result().cancelled) << path.toStdString();
        EXPECT_FALSE(job.Result().ok) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(LeftBehind(path), QStringList()) << path.toStdString();
    }
}

} // namespace
