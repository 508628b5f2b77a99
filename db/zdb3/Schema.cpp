/*
 * Holds the SQL that builds a database: the base tables of the 7.0 template and the statements
 * later upgrades run. CreateBaseTables runs the base list in order and stops at the first failure;
 * statements already run stay applied unless the caller's transaction rolls them back. The version
 * row is written last, so it exists only once every base table does.
 */
#include "db/zdb3/Schema.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

// Column orders are fixed: rows are inserted with VALUES by position and several tables
// are read with "SELECT *" by position.
const QStringList &BaseTableStatements()
{
    // A function-local static, built once at the first call and shared by every later caller; its
    // order is the creation order, so section_sid comes after the section table it indexes.
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE version ( version INTEGER, subversion INTEGER )"),
        QStringLiteral("CREATE TABLE element_info ( eid INTEGER PRIMARY KEY, type INTEGER, name TEXT,"
                       " author TEXT, writer TEXT, description TEXT, ctime INTEGER, utime INTEGER,"
                       " ext1 TEXT, ext2 TEXT )"),
        QStringLiteral("CREATE TABLE folder ( eid INTEGER, fid INTEGER )"),
        QStringLiteral("CREATE TABLE section ( sid INTEGER, qid INTEGER )"),
        // A set's questions are read by sid in rowid order; the index keeps that a lookup
        // instead of a scan of every set's rows.
        QStringLiteral("CREATE INDEX section_sid ON section(sid)"),
        QStringLiteral("CREATE TABLE question ( qid INTEGER PRIMARY KEY, question TEXT, answer TEXT,"
                       " hint TEXT, description TEXT, wavfilename TEXT, pronounce TEXT, mode INTEGER,"
                       " ctime INTEGER, utime INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT,"
                       " ext5 TEXT )"),
        QStringLiteral("CREATE TABLE user_info ( uid INTEGER PRIMARY KEY, name TEXT )"),
        QStringLiteral("CREATE TABLE log_id ( lid INTEGER PRIMARY KEY, uid INTEGER, eid INTEGER,"
                       " mid INTEGER, UNIQUE( uid, eid, mid ) )"),
        QStringLiteral("CREATE TABLE element_log ( lid INTEGER PRIMARY KEY, FirstReplyDate INTEGER,"
                       " nRun INTEGER, TotalReplySec INTEGER, TotalStrokes INTEGER,"
                       " nAccomplish INTEGER, ext1 TEXT, ext2 TEXT )"),
        // A question may be asked twice in one pass, so no unique key here.
        QStringLiteral("CREATE TABLE looped_questions ( lid INTEGER, qid INTEGER )"),
        QStringLiteral("CREATE TABLE question_log ( qid INTEGER, uid INTEGER, mid INTEGER,"
                       " nc1 INTEGER, ni1 INTEGER, nc2 INTEGER, ni2 INTEGER,"
                       " nc1pm INTEGER, ni1pm INTEGER, nc2pm INTEGER, ni2pm INTEGER,"
                       " LastStudyTime INTEGER, LastMistakeTimeOnFirstReply INTEGER, ReplySec REAL,"
                       " ext1 TEXT, ext2 TEXT, UNIQUE( qid, uid, mid ) )"),
        QStringLiteral("CREATE TABLE daily_log ( did INTEGER, lid INTEGER, StartTime INTEGER,"
                       " EndTime INTEGER, Strokes INTEGER, ext1 TEXT, ext2 TEXT, UNIQUE( did, lid ) )"),
        QStringLiteral("CREATE TABLE daily_question_log ( did INTEGER, qid INTEGER,"
                       " nc1 INTEGER, ni1 INTEGER, nc2 INTEGER, ni2 INTEGER, ReplySec REAL,"
                       " ext1 INTEGER, ext2 INTEGER, UNIQUE( did, qid ) )"),
    };
    return statements;
}

bool CreateBaseTables(const sqliteplus::StatementPtr &handle)
{
    for (const QString &statement : BaseTableStatements()) {
        if (!ExecuteSql(handle, statement))
            return false;
    }
    // The row reads back as 7 and 0, whose Number() is 7 × 10 + 0 = 70, the version the upgrades
    // step up from.
    return ExecuteSqlFormat(handle, u"INSERT INTO version VALUES( %d, %d )",
                            kTemplateSchemaVersion.version, kTemplateSchemaVersion.subversion);
}

// The statements of the upgrades run as they stand, leading blank included.
const QString kCreateMemoryRateTable = QStringLiteral(
    " CREATE TABLE memory_rate (   qid INTEGER NOT NULL REFERENCES question(qid),"
    "   uid INTEGER NOT NULL REFERENCES user_info(uid),   rate INTEGER NOT NULL,"
    "   level INTEGER NOT NULL,   l1_time INTEGER NOT NULL,   l2_time INTEGER NOT NULL,"
    "   l3_time INTEGER NOT NULL,   l4_time INTEGER NOT NULL,   l5_time INTEGER NOT NULL,"
    "   l6_time INTEGER NOT NULL,   l7_time INTEGER NOT NULL,   l8_time INTEGER NOT NULL,"
    "   l9_time INTEGER NOT NULL,   l10_time INTEGER NOT NULL,   PRIMARY KEY( qid, uid ) )");

// Lets the history rows of one question be found by qid without scanning all of question_log.
const QString kCreateQuestionLogQidIndex =
    QStringLiteral(" CREATE INDEX question_log_qid ON question_log(qid)");

// Lets question_log be searched or ordered by LastStudyTime through an index instead of a full
// scan.
const QString kCreateQuestionLogLastStudyTimeIndex =
    QStringLiteral(" CREATE INDEX question_log_laststudytime ON question_log(LastStudyTime)");

// The key includes delete_date, so a question can go to a set's trash again at another time, but
// AddToTrash with the same sid, qid and date a second time fails on the key.
const QString kCreateSectionTrashTable = QStringLiteral(
    "CREATE TABLE section_trash (  sid INTEGER NOT NULL REFERENCES section(sid),"
    "  qid INTEGER NOT NULL REFERENCES question(qid),  delete_date INTEGER NOT NULL,"
    "  PRIMARY KEY( sid, qid, delete_date ))");

// uid is both the key and a reference to user_info, so a learner has at most one profile; its
// sl_section is the set that the section queries leave out as a smart-learning list.
const QString kCreateUserPropertyTable = QStringLiteral(
    " CREATE TABLE user_property (   uid INTEGER PRIMARY KEY REFERENCES user_info(uid),"
    "   sl_folder INTEGER NOT NULL REFERENCES element_info(eid),"
    "   sl_section INTEGER NOT NULL REFERENCES element_info(eid),"
    "   option_filename TEXT NOT NULL,   mid INTEGER NOT NULL,   ext1 TEXT NOT NULL,"
    "   ext2 TEXT NOT NULL,   ext3 TEXT NOT NULL,   ext4 TEXT NOT NULL,   ext5 TEXT NOT NULL )");

} // namespace zdb3
