/*
 * Tests CZelEditorDoc over the model database: opening a set into qid_table with a trailing empty
 * row, saving, closing, and the messages and reports it gives through port. A save turns negative
 * row ids into new question ids in row order and writes set rows only where they changed. A save
 * waits for other programs' locks, can be cancelled until its commit, and keeps another program's
 * changes to the set. LockHolder, CommitHolder and OtherProgram stand for other processes, each
 * using its own connection to the same file. Several tests release a lock from a QTimer on the UI
 * thread, which can fire only if the document serves events while it waits.
 */
#include "tests/support/EditorDocFixture.h"

#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/Section.h"
#include "editor/document/GridRows.h"
#include "db/sqliteplus/SqliteCursor.h"

#include <QRegularExpression>
#include <functional>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <thread>

using Rows = std::vector<int>;

namespace {

// The status text shown while waiting for another program; tests search the save and load reports
// for it.
const QString kWaitingText = QStringLiteral("他のプログラムがデータベースを使用中です。待っています");

// Another program holding the database: its connection runs sql and keeps the transaction
// open until released.
class LockHolder
{
public:
    LockHolder(const QString &path, const QString &sql)
    {
        // A separate connection to the same file, so its locks clash with the document's
        // connection as another process's would.
        connection_.Open(path);
        handle_ = sqliteplus::NewStatement(connection_);
        // Statements are split on "; " exactly, the form every caller here uses.
        for (const QString &statement : sql.split(QStringLiteral("; ")))
            EXPECT_TRUE(ExecuteSql(handle_, statement)) << statement.toStdString();
    }
    ~LockHolder() { Release(); }
    void Release()
    {
        // Rolls back only while a transaction is open, so a second call, such as the destructor's
        // after an explicit Release, does nothing.
        if (connection_.InTransaction())
            RollbackTransaction(handle_);
    }

private:
    sqliteplus::Connection connection_;
    sqliteplus::StatementPtr handle_;
};

// Another program between its write and the end of its commit: its commit, on a thread of
// its own, waits for a reader of a third program, and meanwhile holds the lock that keeps
// every new reader out. Release ends the reader, and the commit lands.
class CommitHolder
{
public:
    // reader_ is declared first and so is built first. Its read transaction is open before the
    // writer begins, and the writer's COMMIT must then wait for it.
    explicit CommitHolder(const QString &path) : reader_(path, QStringLiteral("BEGIN; SELECT count(*) FROM question"))
    {
        writer_.Open(path);
        writerHandle_ = sqliteplus::NewStatement(writer_);
        EXPECT_TRUE(BeginTransaction(writerHandle_));
        EXPECT_TRUE(ExecuteSql(writerHandle_, QStringLiteral("UPDATE question SET hint='other' WHERE qid=1000001")));
        // A long busy timeout makes the COMMIT wait for the reader rather than fail at once as
        // busy.
        writer_.SetBusyTimeout(10 * 60 * 1000);
        // Once the commit holds its lock, a new reader is turned away at once.
        sqliteplus::Connection probe;
        probe.Open(path);
        // With no busy timeout, the probe's read fails immediately whenever a lock keeps it out.
        // The loop below uses that to see when the commit holds its lock.
        probe.SetBusyTimeout(0);
        const sqliteplus::StatementPtr probeHandle = sqliteplus::NewStatement(probe);
        // The COMMIT blocks until the reader ends, so it runs on its own thread, and committed_
        // records whether it succeeded.
        committer_ = std::thread([this] { committed_ = ExecuteSql(writerHandle_, QStringLiteral("COMMIT")); });
        // Spins until the probe's read is refused. Only then does the constructor return, with new
        // readers shut out.
        while (GetSqlIntNoThrowOf(probeHandle, QStringLiteral("SELECT count(*) FROM question")) >= 0)
            std::this_thread::yield();
    }
    ~CommitHolder() { Release(); }
    void Release()
    {
        // The reader must end first: joining while it still holds its transaction would wait on a
        // commit that cannot finish.
        reader_.Release();
        if (committer_.joinable())
            committer_.join();
        // Once the reader is gone the commit is expected to have succeeded.
        EXPECT_TRUE(committed_);
    }

private:
    LockHolder reader_;
    sqliteplus::Connection writer_;
    sqliteplus::StatementPtr writerHandle_;
    std::thread committer_;
    bool committed_ = false;
};

// The locks another program may hold while the maker saves or opens a set.
enum class LockKind { Exclusive, Writing, Committing };

class OtherProgram
{
public:
    OtherProgram(const QString &path, LockKind kind)
    {
        // Exclusive keeps both readers and writers out. Writing holds a write transaction with a
        // change, which the open does not wait for. Committing keeps new readers out through a
        // commit that is waiting.
        switch (kind) {
        case LockKind::Exclusive:
            sql_ = std::make_unique<LockHolder>(path, QStringLiteral("BEGIN EXCLUSIVE"));
            break;
        case LockKind::Writing:
            sql_ = std::make_unique<LockHolder>(path, QStringLiteral("BEGIN IMMEDIATE; UPDATE question SET hint='other' WHERE qid=1000001"));
            break;
        case LockKind::Committing:
            commit_ = std::make_unique<CommitHolder>(path);
            break;
        }
    }
    void Release()
    {
        // Only the holder the kind created is set; the other pointer stays null.
        if (sql_)
            sql_->Release();
        if (commit_)
            commit_->Release();
    }

private:
    std::unique_ptr<LockHolder> sql_;
    std::unique_ptr<CommitHolder> commit_;
};

} // namespace

class CZelEditorDocTest : public EditorDocFixture
{
protected:
    // Every row the set table gains, loses or has changed from now on, by any connection.
    void LogSectionWrites()
    {
        // Triggers on the section table fill this side table, so writes are recorded whichever
        // connection makes them, the document's included.
        Exec(QStringLiteral("CREATE TABLE section_writes (kind TEXT)"));
        for (const char *kind : {"INSERT", "UPDATE", "DELETE"})
            Exec(QStringLiteral("CREATE TRIGGER log_%1 AFTER %1 ON section BEGIN INSERT INTO section_writes "
                                "VALUES('%2'); END")
                     .arg(QLatin1String(kind), QString::fromLatin1(kind).toLower()));
    }
    // The writes logged since the last call, in order.
    QStringList SectionWrites()
    {
        QStringList kinds;
        ForEachRow(handle, QStringLiteral("SELECT kind FROM section_writes ORDER BY rowid"), {},
                   [&kinds](const sqliteplus::SqliteCursor &row) {
                       kinds.append(row.GetString(0));
                       return true;
                   });
        // Clearing the log makes each call return only the writes made since the previous call.
        Exec(QStringLiteral("DELETE FROM section_writes"));
        return kinds;
    }
    Rows StoredRows()
    {
        Rows rows;
        // The ids stored for set 5, as GetSectionQuestionIds returns them; tests compare them with
        // qid_table.
        zdb3::GetSectionQuestionIds(handle, rows, 5);
        return rows;
    }
};

TEST_F(CZelEditorDocTest, OpeningASetGivesItsRowsAnEmptyRowAndTheTitle)
{
    auto doc = Open(QStringLiteral("5"));
    EXPECT_EQ(doc->sid, 5);
    // The two stored rows, then -1, the empty row always kept at the end.
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, -1}));
    // The set's name with its two stored rows counted in brackets.
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("F/S [2]"));
    EXPECT_EQ(port.recent, QList<int>{5});
    EXPECT_EQ(port.status, QStringLiteral("Ready")); // the progress text is taken back
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(CZelEditorDocTest, PathTextsGiveTheirTrailingDigits)
{
    // Only the trailing run of digits is read. "-1" gives 1 because the minus sign is not a digit,
    // and a text with no digits gives -1.
    EXPECT_EQ(CZelEditorDoc::IdFromPathText(QStringLiteral("123")), 123);
    EXPECT_EQ(CZelEditorDoc::IdFromPathText(QStringLiteral("x/y : 123")), 123);
    EXPECT_EQ(CZelEditorDoc::IdFromPathText(QStringLiteral("set123")), 123);
    EXPECT_EQ(CZelEditorDoc::IdFromPathText(QStringLiteral("x : -1")), 1); // why callers refuse such texts
    EXPECT_EQ(CZelEditorDoc::IdFromPathText(QStringLiteral("abc")), -1);
}

TEST_F(CZelEditorDocTest, IdsBelowOneAreRefusedAsNames)
{
    // "0" gives 0 and "abc" gives -1, both below one. Each is refused with the path before the
    // message, no path name is set, and only the empty row is left.
    for (const QString &path : {QStringLiteral("0"), QStringLiteral("abc")}) {
        port.messages.clear();
        auto doc = Open(path);
        EXPECT_EQ(port.messages, QStringList{path + QStringLiteral("|ID が不正です")});
        EXPECT_TRUE(doc->GetPathName().isEmpty());
        EXPECT_EQ(doc->qid_table, Rows{-1});
    }
}

TEST_F(CZelEditorDocTest, ASecondLoadShowsPercentagesOfTheFirst)
{
    // One transaction around the 2998 inserts keeps the setup fast.
    Exec(QStringLiteral("BEGIN"));
    for (int qid = 1000002; qid < 1003000; ++qid)
        AddToSet(5, qid);
    Exec(QStringLiteral("COMMIT"));
    Open(QStringLiteral("5"));
    ASSERT_FALSE(port.statusHistory.isEmpty());
    // The first load has no earlier size to measure against, so its first report ends in a plain
    // count. The second load reports a percentage.
    EXPECT_TRUE(port.statusHistory.first().endsWith(QStringLiteral("(0)")));
    port.statusHistory.clear();
    Open(QStringLiteral("5"));
    EXPECT_TRUE(port.statusHistory.first().endsWith(QStringLiteral("(0.0 %)"))) << port.statusHistory.first().toStdString();
}

TEST_F(CZelEditorDocTest, SavingGivesNewRowsQuestionsInRowOrderAndRenumbersAfterCommit)
{
    auto doc = Open(QStringLiteral("5"));
    // NextNewId gives -2 because -1 is already taken by the empty last row. Putting it first
    // checks that ids are given in row order, not by the size of the negative id.
    doc->qid_table.insert(doc->qid_table.begin(), doc->NextNewId()); // -2 in front
    doc->EditedQuestion(-2)->SetAnswerList({QStringLiteral("new")});
    doc->SetModifiedFlag();

    ASSERT_TRUE(doc->DoFileSave());
    // Row order decides: the leading -2 becomes 1000002 and the trailing -1 becomes 1000003.
    EXPECT_EQ(doc->qid_table, (Rows{1000002, 1000000, 1000001, 1000003}));
    EXPECT_EQ(StoredRows(), doc->qid_table);
    EXPECT_TRUE(doc->ChangedQuestions.empty());
    // The new-id counter is reset once the commit has landed.
    EXPECT_EQ(doc->new_qid_counter, 0);
    EXPECT_EQ(zdb3::LoadQuestion(handle, 1000002).GetAnswer(0), QStringLiteral("new"));
    // The empty last row was stored as an empty question.
    EXPECT_TRUE(zdb3::LoadQuestion(handle, 1000003).IsEmpty());
    EXPECT_GT(Count(QStringLiteral("SELECT utime FROM element_info WHERE eid=5")), 0);
    // After the save, the set's utime in element_info is set and equals its ctime.
    EXPECT_EQ(Count(QStringLiteral("SELECT ctime FROM element_info WHERE eid=5")),
              Count(QStringLiteral("SELECT utime FROM element_info WHERE eid=5")));
    EXPECT_EQ(port.savesEnded, 1);
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(CZelEditorDocTest, AnUnmodifiedDocumentSavesWithoutSql)
{
    auto doc = Open(QStringLiteral("5"));
    // Cleared after the open, so only SQL issued by the two save calls would show.
    statements.clear();
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(statements.isEmpty());
    EXPECT_TRUE(port.saveReports.isEmpty());
}

TEST_F(CZelEditorDocTest, ASaveWritesTheSetsRowsOnlyWhereTheyChanged)
{
    LogSectionWrites();
    auto doc = Open(QStringLiteral("5"));
    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->DoFileSave());
    // The first save stores only the empty last row, as one insert.
    EXPECT_EQ(SectionWrites(), QStringList{QStringLiteral("insert")}) << "the empty last row got its question";

    doc->EditedQuestion(1000001)->SetAnswerList({QStringLiteral("edited")});
    ASSERT_TRUE(doc->DoFileSave());
    // Editing a question's text writes the question but leaves the set's rows alone.
    EXPECT_EQ(SectionWrites(), QStringList{}) << "only a text changed";
    EXPECT_EQ(zdb3::LoadQuestion(handle, 1000001).GetAnswer(0), QStringLiteral("edited"));

    std::swap(doc->qid_table[0], doc->qid_table[1]);
    ASSERT_TRUE(doc->DoFileSave());
    // Swapping two rows rewrites both positions in place: two updates, with no delete and insert.
    EXPECT_EQ(SectionWrites(), (QStringList{QStringLiteral("update"), QStringLiteral("update")}));
    EXPECT_EQ(StoredRows(), (Rows{1000001, 1000000, 1000002}));
}

TEST_F(CZelEditorDocTest, AFailedUpdateRollsBackKeepsTheNewIdsAndALaterSaveWorks)
{
    auto doc = Open(QStringLiteral("5"));
    doc->EditedQuestion(-1)->SetAnswerList({QStringLiteral("typed")});
    doc->SetModifiedFlag();
    // Any update of a question now aborts, which fails the save in the middle of its transaction.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON question BEGIN SELECT RAISE(ABORT, 'no'); END"));

    EXPECT_FALSE(doc->DoFileSave());
    // The message names 1000002, the id the new row had been given inside the transaction that was
    // then rolled back.
    EXPECT_EQ(port.messages, QStringList{QStringLiteral("|保存に失敗しました\n\n qid : 1000002")});
    // After the rollback the row has its negative id again, and its edit is still filed under -1,
    // with that question's own id still -1.
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, -1}));
    ASSERT_EQ(doc->ChangedQuestions.count(-1), 1u);
    EXPECT_EQ(doc->ChangedQuestions[-1]->GetQid(), -1);
    EXPECT_TRUE(doc->IsModified());
    // Nothing of the failed save was stored: still two questions and two set rows.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section")), 2);

    Exec(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(doc->DoFileSave());
    // Without the trigger the same document saves, giving the row 1000002.
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, 1000002}));
    EXPECT_EQ(zdb3::LoadQuestion(handle, 1000002).GetAnswer(0), QStringLiteral("typed"));
}

TEST_F(CZelEditorDocTest, AFailedNewQuestionNamesTheRow)
{
    auto doc = Open(QStringLiteral("5"));
    doc->SetModifiedFlag();
    // Refusing the insert fails the save before any new id is given, so the message names the row
    // by its negative id, -1.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON question BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(port.messages, QStringList{QStringLiteral("|ユーザ問題の追加に失敗しました\n\n qid : -1")});
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, -1}));
}

TEST_F(CZelEditorDocTest, ASaveWaitsWhileAnotherProgramWritesAndLandsOnceItIsDone)
{
    auto doc = Open(QStringLiteral("5"));
    doc->EditedQuestion(-1)->SetAnswerList({QStringLiteral("typed")});
    doc->SetModifiedFlag();
    // An immediate transaction holds the write lock, so the save has to wait.
    LockHolder other(connection.FilePath(), QStringLiteral("BEGIN IMMEDIATE"));
    // The other program ends its transaction on a timer of the UI thread: it fires only
    // while the window's events are served during the save.
    bool served = false;
    // Fires after two wait turns, and only if the save's wait loop serves the UI thread's events.
    QTimer::singleShot(2 * kWaitTurnMsec, [&] {
        served = true;
        other.Release();
    });

    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(served);
    EXPECT_TRUE(port.messages.isEmpty());
    // The report that says it is waiting ends in "/0", showing no total while waiting.
    EXPECT_TRUE(port.saveReports.filter(kWaitingText).first().endsWith(QStringLiteral("/0")))
        << "while it waits the bar has no share: " << port.saveReports.join(u'\n').toStdString();
    EXPECT_EQ(port.savesEnded, 1);
    EXPECT_EQ(zdb3::LoadQuestion(handle, 1000002).GetAnswer(0), QStringLiteral("typed"));
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, 1000002}));
}

// A save refused through its whole patience, or cancelled while it waits, has written
// nothing and keeps the document's rows and edits for another try.
TEST_F(CZelEditorDocTest, ASaveGivenUpOrCancelledKeepsTheEdits)
{
    const QString inUse = QStringLiteral("|保存できませんでした．\n\nデータベースのファイルを他のプログラムが使用中です．"
                                         "しばらくしてから，もう一度保存してください．\n編集した内容はそのまま残っています．");
    struct Case
    {
        const char *holder;
        QString lockSql;
        bool cancel;
        QStringList messages;
    };
    const Case cases[] = {
        {"a writer through the patience", QStringLiteral("BEGIN IMMEDIATE"), false, {inUse}},
        // A reader makes the commit wait: the transaction had begun, and is rolled back.
        {"a reader through the patience", QStringLiteral("BEGIN; SELECT count(*) FROM question"), false, {inUse}},
        {"a writer, cancelled", QStringLiteral("BEGIN IMMEDIATE"), true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.holder);
        port.messages.clear();
        auto doc = Open(QStringLiteral("5"));
        doc->EditedQuestion(-1)->SetAnswerList({QStringLiteral("typed")});
        doc->EditedQuestion(1000000)->SetAnswerList({QStringLiteral("edited")});
        doc->SetModifiedFlag();
        // Cancelled, the save would otherwise wait its full minute and then say so.
        if (!c.cancel)
            doc->SetSavePatience(3 * kReportEveryMsec);
        // The port consults this on each report; it cancels only in the cancel case, and only once
        // the waiting text is shown.
        port.cancelWhen = [&c](const QString &text) { return c.cancel && text.contains(kWaitingText); };
        LockHolder other(connection.FilePath(), c.lockSql);

        EXPECT_FALSE(doc->DoFileSave());
        EXPECT_EQ(port.messages, c.messages);
        // Whether refused or cancelled, the row keeps its negative id, both edits stay pending and
        // the document stays modified.
        EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, -1}));
        EXPECT_EQ(doc->ChangedQuestions.size(), 2u);
        EXPECT_TRUE(doc->IsModified());
        other.Release();
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 2);
        // Nothing was stored: still two questions and the two original set rows.
        EXPECT_EQ(StoredRows(), (Rows{1000000, 1000001}));

        port.cancelWhen = nullptr;
        // With the lock gone and no cancel, the same document saves both pending edits.
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(zdb3::LoadQuestion(handle, 1000000).GetAnswer(0), QStringLiteral("edited"));
        EXPECT_EQ(zdb3::LoadQuestion(handle, 1000002).GetAnswer(0), QStringLiteral("typed"));
        // Removes what this case saved, so the next case starts from the same two rows.
        Exec(QStringLiteral("DELETE FROM section WHERE sid=5 AND qid>1000001"));
        Exec(QStringLiteral("DELETE FROM question WHERE qid>1000001"));
    }
}

// A cancel stops a save only until its commit: pressed before the commit it leaves nothing
// stored and the edits kept; pressed while the commit waits for another program's reader,
// the commit lands once the reader is done and the save is a save, its new rows taking
// their ids. Either way the next save stores nothing twice.
TEST_F(CZelEditorDocTest, ACancelStopsASaveOnlyUntilItsCommit)
{
    enum class Cancel { AtTheFirstReport, DuringTheCommit, Never };
    struct Case
    {
        const char *when;
        Cancel cancel;
        bool readerStays; // through the save's patience; else it leaves as the cancel is pressed
        bool saved;
    };
    const Case cases[] = {
        {"before the work begins", Cancel::AtTheFirstReport, false, false},
        {"during the commit, the reader then leaving", Cancel::DuringTheCommit, false, true},
        {"during the commit, the reader staying", Cancel::DuringTheCommit, true, false},
        {"never, the reader leaving while the commit waits", Cancel::Never, false, true},
    };
    sqliteplus::Connection probe;
    probe.Open(connection.FilePath());
    // With no busy timeout, a read on the probe fails at once while a commit waits for readers, so
    // committing() tells when the save has reached its commit.
    probe.SetBusyTimeout(0);
    const sqliteplus::StatementPtr probeHandle = sqliteplus::NewStatement(probe);
    // A commit that waits for readers keeps every new reader out.
    const auto committing = [&] { return GetSqlIntNoThrowOf(probeHandle, QStringLiteral("SELECT count(*) FROM question")) < 0; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.when);
        auto doc = Open(QStringLiteral("5"));
        // A new row is put at index 0, and the front id is then given an answer.
        GridRows::InsertQuestion(*doc, 0);
        doc->EditedQuestion(doc->qid_table.front())->SetAnswerList({QStringLiteral("typed")});
        doc->SetModifiedFlag();
        const Rows before = StoredRows();
        const Rows typed = doc->qid_table;
        // Long enough for the commit to be seen waiting, short enough for a reader that stays.
        doc->SetSavePatience(1000);
        LockHolder reader(connection.FilePath(), QStringLiteral("BEGIN; SELECT count(*) FROM question"));
        int reports = 0;
        // Runs on every report. AtTheFirstReport cancels before any work; DuringTheCommit cancels
        // once the probe sees the commit waiting; Never does not cancel. Unless readerStays, the
        // reader is let go when a cancel is given, or, in the Never case, once the commit waits,
        // so the commit can land.
        port.cancelWhen = [&](const QString &) {
            ++reports;
            const bool cancel = c.cancel == Cancel::AtTheFirstReport ? reports == 1
                                : c.cancel == Cancel::DuringTheCommit ? committing()
                                                                      : false;
            if ((cancel || (c.cancel == Cancel::Never && committing())) && !c.readerStays)
                reader.Release();
            return cancel;
        };

        // Saved only where the reader leaves while the commit waits. A cancel given then does not
        // undo the commit.
        EXPECT_EQ(doc->DoFileSave(), c.saved);
        reader.Release();
        if (c.saved) {
            // A landed save leaves no negative id in the table, and the set in the database
            // matches it.
            EXPECT_EQ(std::count_if(doc->qid_table.begin(), doc->qid_table.end(), [](int id) { return id < 0; }), 0);
            EXPECT_EQ(StoredRows(), doc->qid_table);
            EXPECT_TRUE(doc->ChangedQuestions.empty());
        } else {
            // An unsaved case keeps the typed table and the stored rows from before.
            EXPECT_EQ(doc->qid_table, typed);
            EXPECT_EQ(StoredRows(), before);
            EXPECT_TRUE(doc->IsModified());
        }

        port.cancelWhen = nullptr;
        port.messages.clear();
        // Marked modified again so this save runs even after a landed one. It must store the typed
        // question once and no set row twice.
        doc->SetModifiedFlag();
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(StoredRows(), doc->qid_table);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question WHERE answer LIKE '%typed%'")), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) - count(DISTINCT qid) FROM section WHERE sid=5")), 0);
        EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'\n').toStdString();
        Exec(QStringLiteral("DELETE FROM section WHERE sid=5 AND qid>1000001"));
        Exec(QStringLiteral("DELETE FROM question WHERE qid>1000001"));
    }
}

// Another program holds the database as the maker saves or opens the set: each waits while
// its window goes on serving events, and lands once the other program is done; held past
// the patience, the maker is told the file is in use and nothing is lost. A writer that
// has not begun its commit keeps no reader out: the open does not wait for it.
TEST_F(CZelEditorDocTest, SaveAndOpenWaitForAnotherProgramsLockAndSayWhenItOutlastsThePatience)
{
    const QString saveInUse = QStringLiteral("|保存できませんでした．\n\nデータベースのファイルを他のプログラムが使用中です．"
                                             "しばらくしてから，もう一度保存してください．\n編集した内容はそのまま残っています．");
    const QString openInUse = QStringLiteral("|問題集を開けませんでした．\n\nデータベースのファイルを他のプログラムが使用中です．"
                                             "しばらくしてから，もう一度開いてください．");
    struct Case
    {
        const char *lock;
        LockKind kind;
        bool openWaits;
    };
    const Case cases[] = {
        {"BEGIN EXCLUSIVE", LockKind::Exclusive, true},
        {"BEGIN IMMEDIATE with a write", LockKind::Writing, false},
        {"a commit waiting for a reader", LockKind::Committing, true},
    };
    for (const Case &c : cases) {
        for (const bool freed : {true, false}) {
            SCOPED_TRACE(std::string(c.lock) + (freed ? ", freed" : ", held"));
            // The save.
            port.messages.clear();
            port.saveReports.clear();
            auto doc = Open(QStringLiteral("5"));
            doc->EditedQuestion(-1)->SetAnswerList({QStringLiteral("typed")});
            doc->SetModifiedFlag();
            // Only the held round gets the short patience; the freed round relies on the timer's
            // release.
            if (!freed)
                doc->SetSavePatience(3 * kReportEveryMsec);
            // The other program takes its lock after the document is open, so only the save meets
            // it.
            auto other = std::make_unique<OtherProgram>(connection.FilePath(), c.kind);
            // Released on a timer of the UI thread: it fires only while its events are served.
            bool served = false;
            QTimer::singleShot(2 * kWaitTurnMsec, [&] {
                served = true;
                if (freed)
                    other->Release();
            });
            // The save succeeds only when the lock is freed within the patience.
            EXPECT_EQ(doc->DoFileSave(), freed);
            if (freed) {
                EXPECT_TRUE(served);
                EXPECT_FALSE(port.saveReports.filter(kWaitingText).isEmpty()) << port.saveReports.join(u'\n').toStdString();
                EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'\n').toStdString();
                EXPECT_EQ(StoredRows(), (Rows{1000000, 1000001, 1000002}));
                EXPECT_EQ(zdb3::LoadQuestion(handle, 1000002).GetAnswer(0), QStringLiteral("typed"));
            } else {
                EXPECT_EQ(port.messages, QStringList{saveInUse});
                EXPECT_TRUE(doc->IsModified());
                EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, -1}));
                EXPECT_EQ(doc->ChangedQuestions.count(-1), 1u);
                // Waits for the timer to fire before the holder is dropped, because its lambda
                // refers to other and served.
                EXPECT_TRUE(QTest::qWaitFor([&] { return served; }));
                other->Release();
                EXPECT_EQ(StoredRows(), (Rows{1000000, 1000001}));
            }
            other.reset();
            Exec(QStringLiteral("DELETE FROM section WHERE sid=5 AND qid>1000001"));
            Exec(QStringLiteral("DELETE FROM question WHERE qid>1000001"));

            // The open.
            port.messages.clear();
            port.loadReports.clear();
            // A fresh document opened while the other program holds its lock; the short patience
            // is set on the open as well.
            auto opened = std::make_unique<CZelEditorDoc>(connection, port);
            if (!freed)
                opened->SetSavePatience(3 * kReportEveryMsec);
            other = std::make_unique<OtherProgram>(connection.FilePath(), c.kind);
            served = false;
            QTimer::singleShot(2 * kWaitTurnMsec, [&] {
                served = true;
                if (freed)
                    other->Release();
            });
            // The open fails only when the lock is held past the patience and the kind keeps
            // readers out. The Writing kind keeps no reader out, so that open succeeds without
            // waiting.
            const bool opens = freed || !c.openWaits;
            EXPECT_EQ(opened->OnOpenDocument(QStringLiteral("5")), opens);
            if (freed) {
                // The waiting text appears in the load reports exactly when the kind keeps readers
                // out.
                EXPECT_EQ(!port.loadReports.filter(kWaitingText).isEmpty(), c.openWaits) << port.loadReports.join(u'\n').toStdString();
            }
            if (opens) {
                EXPECT_TRUE(served || !c.openWaits);
                EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'\n').toStdString();
                EXPECT_EQ(opened->qid_table, (Rows{1000000, 1000001, -1}));
            } else {
                EXPECT_EQ(port.messages, QStringList{openInUse});
                // A refused open leaves qid_table empty, without even the trailing empty row.
                EXPECT_TRUE(opened->qid_table.empty());
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return served; }));
            other.reset();
            // The Committing kind's commit lands and changes the hint of 1000001; this puts it
            // back for the next round.
            Exec(QStringLiteral("UPDATE question SET hint='' WHERE qid=1000001"));
        }
    }
}

// The study program, on a connection of its own, changes the set while the maker has it open:
// the save keeps the other program's change and the maker's edits, and says what it kept.
TEST_F(CZelEditorDocTest, ASaveKeepsWhatAnotherProgramChangedInTheSetSinceItWasRead)
{
    AddQuestion(Question(1000002, QStringLiteral("c")));
    const QString saved = QStringLiteral("|問題集を保存しました．\n\nこの問題集を開いた後で，他のプログラムが問題集を変更していました．\n");
    struct Case
    {
        const char *change;
        std::function<void(const sqliteplus::StatementPtr &other)> other;
        bool editTheFirst;
        Rows rows; // 1000003 is the maker's new row
        int inTrash;
        QString message;
    };
    const auto trashFirst = [](const sqliteplus::StatementPtr &other) {
        // Moves 1000000 of set 5 to the trash, as the other program.
        EXPECT_TRUE(zdb3::Section(other, 5).MoveQuestionToTrash(1000000, 1700000000));
    };
    const Case cases[] = {
        {"a question moved to the trash box", trashFirst, false, {1000001, 1000003}, 1,
         saved + QStringLiteral("・1 個の問題がゴミ箱に移されていました．問題集には戻していません．")},
        {"a question the maker edited moved to the trash box", trashFirst, true, {1000001, 1000003}, 1,
         saved + QStringLiteral("・1 個の問題がゴミ箱に移されていました．問題集には戻していません．\n"
                                "・そのうち 1 個の問題への編集は，ゴミ箱の問題に保存しました．")},
        {"a question put into the set",
         [](const sqliteplus::StatementPtr &other) { EXPECT_TRUE(zdb3::Section(other, 5).AddQuestion(1000002)); }, false,
         {1000000, 1000001, 1000002, 1000003}, 0,
         saved + QStringLiteral("・1 個の問題が問題集に加えられていました．問題集の最後に残しています．")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from set 5 holding 1000000 and 1000001, an empty trash and the first
        // answer back to "a".
        Exec(QStringLiteral("DELETE FROM section_trash"));
        Exec(QStringLiteral("DELETE FROM section WHERE sid=5"));
        Exec(QStringLiteral("DELETE FROM question WHERE qid>1000002"));
        Exec(QStringLiteral("UPDATE question SET answer='a' WHERE qid=1000000"));
        AddToSet(5, {1000000, 1000001});
        port.messages.clear();
        auto doc = Open(QStringLiteral("5"));
        doc->EditedQuestion(-1)->SetAnswerList({QStringLiteral("typed")});
        if (c.editTheFirst)
            doc->EditedQuestion(1000000)->SetAnswerList({QStringLiteral("edited")});
        doc->SetModifiedFlag();
        {
            sqliteplus::Connection otherProgram;
            otherProgram.Open(connection.FilePath());
            c.other(sqliteplus::NewStatement(otherProgram));
        }

        ASSERT_TRUE(doc->DoFileSave());
        // Moved to the trash, 1000000 is left out and the maker's new row follows 1000001. Added
        // to the set, 1000002 is kept after the maker's stored rows and before its new row,
        // 1000003.
        EXPECT_EQ(StoredRows(), c.rows);
        EXPECT_EQ(doc->qid_table, c.rows);
        // A question stands in one place.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section s JOIN section_trash t ON s.sid=t.sid AND s.qid=t.qid")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section_trash")), c.inTrash);
        EXPECT_EQ(zdb3::LoadQuestion(handle, 1000003).GetAnswer(0), QStringLiteral("typed"));
        // An edit to a question moved to the trash is still saved, into that question.
        EXPECT_EQ(zdb3::LoadQuestion(handle, 1000000).GetAnswer(0), QString::fromLatin1(c.editTheFirst ? "edited" : "a"));
        EXPECT_EQ(port.messages, QStringList{c.message});

        // The set as saved is what the next save compares with: nothing more to tell.
        port.messages.clear();
        // A change made after the save, so the next save has something to write.
        doc->EditedQuestion(1000001)->SetAnswerList({QStringLiteral("again")});
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(StoredRows(), c.rows);
        // Compared with the set as last saved, there is nothing new to report.
        EXPECT_TRUE(port.messages.isEmpty());
    }
}

TEST_F(CZelEditorDocTest, ASaveDuringTheProgramsOwnTransactionIsRefusedAtOnce)
{
    auto doc = Open(QStringLiteral("5"));
    doc->EditedQuestion(-1)->SetAnswerList({QStringLiteral("typed")});
    doc->SetModifiedFlag();
    Exec(QStringLiteral("BEGIN IMMEDIATE")); // an import of this program, its progress window up
    // Refused at once while this program's own transaction is open on the same connection, without
    // waiting.
    EXPECT_FALSE(doc->DoFileSave());
    Exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(port.messages,
              QStringList{QStringLiteral("|保存できませんでした．\n\nこのプログラムがデータベースに書き込んでいる最中です．"
                                         "書き込みが終わってから，もう一度保存してください．\n編集した内容はそのまま残っています．")});
    // No save report was given, so the save was refused before any waiting began.
    EXPECT_TRUE(port.saveReports.isEmpty());
    // The pending edit of the new row is kept.
    EXPECT_EQ(doc->ChangedQuestions.count(-1), 1u);
}

TEST_F(CZelEditorDocTest, ClosingTrimsStoredEmptyRowsAtTheEnd)
{
    // Two more rows of set 5, holding questions with nothing in them.
    AddQuestion(modelrows::Question(1000002), 5);
    AddQuestion(modelrows::Question(1000003), 5);
    LogSectionWrites();
    auto doc = Open(QStringLiteral("5"));
    // The stored rows already end empty, so no further empty row is added.
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, 1000002, 1000003})); // ends empty already
    doc->OnCloseDocument();
    // Closing drops the trailing empty rows from both the table and the store.
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001}));
    EXPECT_EQ(StoredRows(), (Rows{1000000, 1000001}));
    // The questions themselves stay; only their two set rows are deleted.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 4);
    EXPECT_EQ(SectionWrites(), (QStringList{QStringLiteral("delete"), QStringLiteral("delete")}));
}

TEST_F(CZelEditorDocTest, ClosingASetThatWasOnlyViewedWritesNothing)
{
    auto doc = Open(QStringLiteral("5"));
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, -1}));
    statements.clear();
    doc->OnCloseDocument();
    // The table loses its empty row, yet nothing is written.
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001}));
    // The rows are looked at under a read lock (its BEGIN and COMMIT write nothing).
    EXPECT_EQ(statements.filter(QRegularExpression(QStringLiteral("^(BEGIN IMMEDIATE|BEGIN EXCLUSIVE|INSERT|UPDATE|DELETE)"))),
              QStringList{});
    EXPECT_TRUE(port.saveReports.isEmpty()) << "no save worker ran";
}

TEST_F(CZelEditorDocTest, TheSaveQuestionsThreeAnswers)
{
    struct Case
    {
        EditorDocPort::SaveAnswer answer;
        bool closes;
        int storedRows;
    };
    // Yes saves and closes, storing the new row as a third. No closes without saving. Cancel keeps
    // the document open and modified.
    for (const Case &c : {Case{EditorDocPort::SaveAnswer::Yes, true, 3}, Case{EditorDocPort::SaveAnswer::No, true, 2},
                          Case{EditorDocPort::SaveAnswer::Cancel, false, 2}}) {
        // Removes the row stored by the Yes case before the next case opens the set.
        Exec(QStringLiteral("DELETE FROM section WHERE sid=5 AND qid>1000001"));
        auto doc = Open(QStringLiteral("5"));
        doc->EditedQuestion(-1)->SetAnswerList({QStringLiteral("x")});
        doc->SetModifiedFlag();
        port.answer = c.answer;
        port.questions.clear();
        EXPECT_EQ(doc->SaveModified(), c.closes);
        EXPECT_EQ(port.questions, QStringList{QStringLiteral("F/S への変更を保存しますか？")});
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid=5")), c.storedRows);
        if (c.answer == EditorDocPort::SaveAnswer::No) {
            // Closing without saving still drops the trailing empty row from the table.
            EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001}));
        }
        if (c.answer == EditorDocPort::SaveAnswer::Cancel) {
            EXPECT_TRUE(doc->IsModified());
        }
    }
}
