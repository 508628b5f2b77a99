/*
 * Checks the empty model database's schema: its version row, the column order that positional
 * INSERTs rely on, the keys that refuse duplicate records, and the one table that allows repeated
 * rows. Each test writes rows by position, as the program's SQL does. It then reads columns back
 * by name or index, so a reordered or renamed column changes what these tests see.
 */
#include "tests/support/ModelDatabase.h"

#include "db/sqliteplus/SqliteCursor.h"

using Schema = ModelDatabase;

TEST_F(Schema, TemplateStartsAtVersion70)
{
    // The template holds a single version row, with version 7 and subversion 0.
    EXPECT_EQ(Count(QStringLiteral("SELECT version FROM version")), 7);
    EXPECT_EQ(Count(QStringLiteral("SELECT subversion FROM version")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM version")), 1);
}

// The rows the system writes, by position, fit every table and read back where they belong:
// the records of a learner's study, beside a set, its question and the learner as the
// program makes them.
TEST_F(Schema, RowsWrittenByPositionFitEveryTable)
{
    // The set, question 1000000 and learner 1 are made first, so the log rows below refer to rows
    // that are really there.
    AddElement(1, zdb3::kProgramSectionType, QStringLiteral("set"), zdb3::kRootFolderId, {.ctime = 5, .utime = 6});
    AddQuestion(modelrows::Question(1000000), 1);
    // AddLearner returns the new learner's uid, which is 1 in an empty table.
    EXPECT_EQ(AddLearner(QStringLiteral("name")), 1);
    const QStringList inserts = {
        QStringLiteral("INSERT INTO log_id VALUES(0,1,1,2)"),
        QStringLiteral("INSERT INTO element_log VALUES(0,0,0,0,0,0,'','')"),
        QStringLiteral("INSERT INTO looped_questions VALUES(0,1000000)"),
        QStringLiteral("INSERT INTO question_log VALUES( 1000000, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1.500000, '', '' )"),
        QStringLiteral("INSERT INTO daily_log VALUES( 0, 0, 100, 200, 30, '', '' )"),
        QStringLiteral("INSERT INTO daily_question_log VALUES( 0, 1000000, 1, 0, 2, 1, 3.250000, 4, 55 )"),
        QStringLiteral("INSERT INTO memory_rate VALUES( 1000000, 1,  80, 2,  0, 9, 0, 0, 0,  0, 0, 0, 0, 0)"),
        QStringLiteral("INSERT INTO section_trash VALUES(1,1000000,123)"),
        QStringLiteral("INSERT INTO user_property VALUES( 1, 2, 3, 'opt.ini', -1, '', '', '', '', '' )"),
    };
    // An INSERT whose value count does not match its table's columns is refused by SQLite, so a
    // table with a column added or dropped makes these writes fail.
    for (const QString &sql : inserts)
        Exec(sql);

    EXPECT_EQ(connection.LastInsertRowId(), 1) << "user_info.uid takes the next rowid";
    EXPECT_EQ(Count(QStringLiteral("SELECT eid FROM element_info WHERE name='set'")), 1);
    // 10 is the 13th value of the question_log row, so reading it by name checks the column order
    // up to that point.
    EXPECT_EQ(Count(QStringLiteral("SELECT LastMistakeTimeOnFirstReply FROM question_log")), 10);
    // ext2 is the last column of daily_question_log, written as 55.
    EXPECT_EQ(Count(QStringLiteral("SELECT ext2 FROM daily_question_log")), 55);
    // 9 is the sixth value of the memory_rate row.
    EXPECT_EQ(Count(QStringLiteral("SELECT l2_time FROM memory_rate")), 9);

    sqliteplus::CursorPtr cursor = handle->Query(QStringLiteral("SELECT * FROM question_log"));
    ASSERT_TRUE(cursor->Next());
    // Index 13 is the 14th value written, 1.500000, and it must read back with its fraction.
    EXPECT_DOUBLE_EQ(cursor->GetDouble(13), 1.5) << "ReplySec keeps its fraction";
    cursor = handle->Query(QStringLiteral("SELECT * FROM daily_question_log"));
    ASSERT_TRUE(cursor->Next());
    // Index 6 holds 3.25 and index 7 the 4 written right after it.
    EXPECT_DOUBLE_EQ(cursor->GetDouble(6), 3.25);
    EXPECT_EQ(cursor->GetInt(7), 4);
}

// A count that fails makes the record writers insert: the table must refuse a second row
// with the same key rather than keep two.
TEST_F(Schema, RecordsSavedByKeyAndCountCannotBeDuplicated)
{
    // Each pair repeats the first row's key and changes other columns, and the second INSERT must
    // be refused. The log_id pair 8 and 9 differs only in its first column, so log_id must also
    // refuse a row on its other three values.
    const struct { const char *first, *duplicate; } cases[] = {
        {"INSERT INTO question_log VALUES( 1, 2, 3, 0,0,0,0,0,0,0,0,0,0, 0.0, '', '' )",
         "INSERT INTO question_log VALUES( 1, 2, 3, 1,1,1,1,1,1,1,1,1,1, 1.0, '', '' )"},
        {"INSERT INTO daily_question_log VALUES( 4, 1, 0,0,0,0, 0.0, 0, 0 )",
         "INSERT INTO daily_question_log VALUES( 4, 1, 1,1,1,1, 1.0, 1, 1 )"},
        {"INSERT INTO daily_log VALUES( 4, 5, 0, 0, 0, '', '' )",
         "INSERT INTO daily_log VALUES( 4, 5, 1, 1, 1, '', '' )"},
        {"INSERT INTO log_id VALUES(7,1,1,0)", "INSERT INTO log_id VALUES(7,2,2,2)"},
        {"INSERT INTO log_id VALUES(8,3,3,3)", "INSERT INTO log_id VALUES(9,3,3,3)"},
        {"INSERT INTO element_log VALUES(7,0,0,0,0,0,'','')", "INSERT INTO element_log VALUES(7,1,1,1,1,1,'','')"},
        {"INSERT INTO memory_rate VALUES( 1, 2, 0, 0, 0,0,0,0,0,0,0,0,0,0)",
         "INSERT INTO memory_rate VALUES( 1, 2, 5, 5, 0,0,0,0,0,0,0,0,0,0)"},
        {"INSERT INTO user_property VALUES( 6, 1, 1, '', -1, '', '', '', '', '' )",
         "INSERT INTO user_property VALUES( 6, 2, 2, '', -1, '', '', '', '', '' )"},
    };
    // Refused INSERTs print to stderr; capturing the output keeps it out of the test log, and the
    // captured text is dropped.
    testing::internal::CaptureStderr();
    for (const auto &c : cases) {
        EXPECT_TRUE(ExecuteSql(handle, QString::fromUtf8(c.first))) << c.first;
        EXPECT_FALSE(ExecuteSql(handle, QString::fromUtf8(c.duplicate))) << c.duplicate;
    }
    testing::internal::GetCapturedStderr();
}

// looped_questions has no unique key over its two columns, so the same pair stored twice gives two
// rows.
TEST_F(Schema, AQuestionMayBeLoopedTwice)
{
    Exec(QStringLiteral("INSERT INTO looped_questions VALUES(1,1000000)"));
    Exec(QStringLiteral("INSERT INTO looped_questions VALUES(1,1000000)"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM looped_questions")), 2);
}

// Rows of older versions may hold '' in the memory columns; readers skip them by test.
TEST_F(Schema, EmptyMemoryLevelIsSkippedByHistoryQueries)
{
    // The first row stores '' in ext1 and ext2. In SQLite any text compares greater than any
    // number, so '' > 0 holds, and only the != '' test keeps that row out of the count of 1.
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES( 1, 1, 0,0,0,0, 0.0, '', '' )"));
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES( 1, 2, 0,0,0,0, 0.0, 3, 70 )"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log dql WHERE dql.ext1!='' AND dql.ext1>0")), 1);
}
