/*
 * Exercises the search window against a small listing database and a fake question port. The
 * fixture builds a new dialog for each test, adds numbered answers, and opens a search that it
 * waits on until filling ends. Cells are read by row and column, and each row's question id is
 * kept under Qt::UserRole in column 0. Context menus are opened by sending an event at a row's
 * centre. The tests cover the shown rows, the row cap and its marker, edits made during filling,
 * failed saves, a database held by another connection, speaking, and the web-dictionary and search
 * menu items.
 */
#include "db/zdb3/RowLoading.h"
#include "tests/support/TestSql.h"
#include "platform/ControlIds.h"
#include "tests/tools/ListingDatabase.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/HeldDatabaseEdit.h"
#include "tests/support/QuestionToolsWindowSupport.h"
#include "tools/CSearchDlg.h"
#include "tools/CTransEditDlg.h"
#include "tools/QuestionContextMenu.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

class CSearchDlgTest : public ::testing::Test
{
protected:
    // The database must be ready before the dialog is built, because the dialog is given its
    // handle.
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        dialog = std::make_unique<CSearchDlg>(db.handle, port, QString());
    }

    // Each answer is the prefix plus the offset from firstQid, padded to three digits. For
    // example, prefix "many" and qid 2000104 give "many104". One transaction commits all the rows
    // together.
    void AddAnswers(const QString &prefix, int count, int firstQid = 2000000)
    {
        ASSERT_TRUE(BeginTransaction(db.handle));
        ASSERT_TRUE(modelrows::AddQuestionRange(db.handle, firstQid, count, [&](int qid) {
            return modelrows::Question(qid, QStringLiteral("q"), prefix + QStringLiteral("%1").arg(qid - firstQid, 3, 10, QLatin1Char('0')));
        }));
        ASSERT_TRUE(CommitTransaction(db.handle));
    }

    // Opens the window on a text and waits for the filling to end.
    void SearchFor(const QString &text)
    {
        dialog->SetSearchText(text);
        dialog->show();
        // This waits for at least one row and for filling to end, so a text that matches nothing
        // would time out here.
        ASSERT_TRUE(WaitUntil([this] { return dialog->Results()->rowCount() > 0 && !dialog->IsFilling(); }));
    }

    QTableWidget *Results() const { return dialog->Results(); }
    QString Cell(int row, int column) const { return Results()->item(row, column)->text(); }
    // The question id comes from column 0's user data; marker rows hold kNoQuestion.
    int QidAt(int row) const { return Results()->item(row, 0)->data(Qt::UserRole).toInt(); }

    void RightClickRow(int row)
    {
        QTableWidget *table = Results();
        // The event is sent at the centre of the row's first cell in viewport coordinates, with
        // the matching global point.
        const QPoint point = table->visualItemRect(table->item(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, table->viewport()->mapToGlobal(point));
        QApplication::sendEvent(table->viewport(), &event);
    }

    ListingDatabase db;
    FakeQuestionPort port;
    std::unique_ptr<CSearchDlg> dialog;
};

TEST_F(CSearchDlgTest, AGivenTextIsSearchedOnOpeningAndRowsShowTheQuestion)
{
    SearchFor(QStringLiteral("r"));
    ASSERT_EQ(Results()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("run, race, sprint"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("【名詞】 走ること, 競走"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("英語/基本"));
    EXPECT_EQ(QidAt(0), 1000001);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("全体からの検索"));
}

TEST_F(CSearchDlgTest, TypedTextsWithQuotesAndWildcardsAreSearched)
{
    AddAnswers(QStringLiteral("it's "), 2);
    dialog->show();
    struct Case
    {
        const char *text;
        int rows;
    };
    // With the two added answers "it's 000" and "it's 001", "it's" matches both and "*'s 001"
    // matches only the second. An empty text shows no rows.
    const Case cases[] = {{"it's", 2}, {"*'s 001", 1}, {"?pple", 2}, {"[ao]*", 3}, {"nothing", 0}, {"", 0}};
    for (const Case &c : cases) {
        ControlIds::FindAs<QLineEdit>(dialog.get(), CSearchDlg::IDC_SEARCH_TEXT)->setText(QString::fromUtf8(c.text));
        ControlIds::FindAs<QAbstractButton>(dialog.get(), CSearchDlg::IDC_SEARCH_BUTTON)->click();
        // Only the end of filling is awaited, not rows, because some cases expect zero rows.
        ASSERT_TRUE(WaitUntil([this] { return !dialog->IsFilling(); }));
        EXPECT_EQ(Results()->rowCount(), c.rows) << c.text;
    }
}

TEST_F(CSearchDlgTest, AtMostAboutAHundredRowsThenAMarker)
{
    AddAnswers(QStringLiteral("many"), 130);
    SearchFor(QStringLiteral("many"));
    // 130 matches are cut to 106 rows: the answers many000 through many104 and then a "..." marker
    // row that names no question.
    ASSERT_EQ(Results()->rowCount(), 106);
    EXPECT_EQ(Cell(104, 0), QStringLiteral("many104"));
    EXPECT_EQ(Cell(105, 0), QStringLiteral("..."));
    EXPECT_EQ(QidAt(105), CSearchDlg::kNoQuestion);
}

TEST_F(CSearchDlgTest, EditingDuringTheFillingStopsItAndRewritesTheRow)
{
    AddAnswers(QStringLiteral("many"), 130);
    dialog->SetSearchText(QStringLiteral("many"));
    // OnSearch runs without showing the window. The loop blocks on events until the first rows
    // arrive, so filling of the 130 matches is still under way at the edit.
    dialog->OnSearch();
    while (Results()->rowCount() == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(dialog->IsFilling());
    const int shown = Results()->rowCount();
    Results()->selectRow(0);
    // The handler is registered before OnEdit, because OnEdit opens the edit dialog modally and
    // does not return until it closes.
    OnNextModal<CTransEditDlg>([](CTransEditDlg *edit) {
        ControlIds::FindAs<QLineEdit>(edit, CTransEditDlg::IDC_ANSWER1)->setText(QStringLiteral("edited"));
        ControlIds::FindAs<QAbstractButton>(edit, CTransEditDlg::IDOK_BUTTON)->click();
    });
    dialog->OnEdit();
    EXPECT_FALSE(dialog->IsFilling());
    // Stopping the fill appends exactly one marker row after the rows already shown.
    ASSERT_EQ(Results()->rowCount(), shown + 1);
    EXPECT_EQ(Cell(shown, 0), QStringLiteral("<< 中止しました >>"));
    EXPECT_EQ(QidAt(shown), CSearchDlg::kNoQuestion);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("edited"));
    // Row 0 is qid 2000000, the first added answer. The edit is both stored in the database and
    // kept in EditedQuestions under that qid.
    EXPECT_EQ(zdb3::LoadQuestion(db.handle, 2000000).GetAnswer(0), QStringLiteral("edited"));
    ASSERT_EQ(dialog->EditedQuestions().size(), 1u);
    EXPECT_EQ(dialog->EditedQuestions().at(2000000).GetAnswer(0), QStringLiteral("edited"));

    // The marker row stands for no question: nothing to edit or hear.
    Results()->selectRow(shown);
    dialog->OnEdit();
    dialog->OnSpeak();
    EXPECT_TRUE(port.spoken.isEmpty());
}

TEST_F(CSearchDlgTest, AFailedSaveIsReportedAndTheRowKeepsTheStoredQuestion)
{
    SearchFor(QStringLiteral("apple"));
    // Writes are broken only after the search, so the rows still load.
    ASSERT_TRUE(db.BreakQuestionWrites());
    Results()->selectRow(0);
    auto messages = std::make_shared<QStringList>();
    OnNextModal<CTransEditDlg>([messages](CTransEditDlg *edit) {
        ControlIds::FindAs<QLineEdit>(edit, CTransEditDlg::IDC_ANSWER1)->setText(QStringLiteral("pear"));
        // The message answerer is armed before OK is clicked, so the failure box is closed and its
        // text collected.
        AnswerNextMessage(messages);
        ControlIds::FindAs<QAbstractButton>(edit, CTransEditDlg::IDOK_BUTTON)->click();
    });
    dialog->OnEdit();
    EXPECT_EQ(*messages, QStringList{QStringLiteral("データベースの書き込みに失敗しました。")});
    EXPECT_EQ(Cell(0, 0), QStringLiteral("apple"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("英語/基本")) << "the row keeps its set";
    EXPECT_EQ(zdb3::LoadQuestion(db.handle, 1000000).GetAnswer(0), QStringLiteral("apple"));
}

TEST_F(CSearchDlgTest, AnEditWaitsForAHeldDatabaseOffTheWindowAndKeepsWhatWasTypedWhileItStaysInUse)
{
    SearchFor(QStringLiteral("apple"));
    ASSERT_EQ(QidAt(0), 1000000);
    // The first function selects row 0 and starts an edit. The second tells whether a given text
    // appears in any column of row 0.
    HeldDatabaseEdit(db.handle->GetConnection()->FilePath(), 1000000)
        .RunCases(
            [&] {
                Results()->selectRow(0);
                dialog->OnEdit();
            },
            [&](const QString &text) {
                for (int column = 0; column < Results()->columnCount(); ++column)
                    if (Cell(0, column) == text)
                        return true;
                return false;
            });
}

TEST_F(CSearchDlgTest, SpeakingTakesTheSelectedRowOrSelectsTheFirst)
{
    SearchFor(QStringLiteral("apple"));
    ASSERT_EQ(Results()->rowCount(), 2); // 1000000 "apple" and 1000003 "apple, pomme"
    // With no row selected, speaking selects the first row and speaks it. Then row 1 is selected
    // and spoken.
    dialog->OnSpeak();
    EXPECT_EQ(Results()->selectionModel()->selectedRows().size(), 1);
    Results()->selectRow(1);
    dialog->OnSpeak();
    EXPECT_EQ(port.spoken, (QStringList{"apple", "apple, pomme"}));
}

TEST_F(CSearchDlgTest, TheMenuLooksUpTheTypedTextAndSearchesARowsAnswers)
{
    WebDictEntry je;
    je.kind = WebDictEntry::KindJe;
    je.title = QStringLiteral("和英");
    WebDictEntry ej;
    ej.title = QStringLiteral("英和");
    port.dicts.Append(je);
    port.dicts.Append(ej);
    SearchFor(QStringLiteral("ap"));
    QStringList webItems;
    // Only actions whose data lies from kFirstWebDict to 500 are collected; of the two
    // dictionaries, only ej is expected there. The port records the typed text "ap" with the value
    // 1.
    ChooseInNextPopup(302, [&webItems](QMenu *menu) {
        for (QAction *action : AllActions(menu))
            if (action->data().toInt() >= QuestionContextMenu::kFirstWebDict && action->data().toInt() <= 500)
                webItems << action->text();
    });
    RightClickRow(1);
    EXPECT_EQ(webItems, QStringList{QStringLiteral("英和")});
    EXPECT_EQ(port.opened, (std::vector<std::pair<QString, int>>{{"ap", 1}}));

    // The button's menu offers the same dictionaries.
    ChooseInNextPopup(302);
    ControlIds::FindAs<QAbstractButton>(dialog.get(), CSearchDlg::IDC_WEB_DICT_BUTTON)->click();
    EXPECT_EQ(port.opened.size(), 2u);

    // Choosing search on row 0 puts that row's answer into the search text and starts a new
    // search.
    ChooseInNextPopup(QuestionContextMenu::kSearch);
    RightClickRow(0);
    EXPECT_EQ(dialog->SearchText(), QStringLiteral("apple"));
    ASSERT_TRUE(WaitUntil([this] { return !dialog->IsFilling(); }));
    EXPECT_EQ(Results()->rowCount(), 2);

    ChooseInNextPopup(QuestionContextMenu::kStopSounds);
    RightClickRow(0);
    EXPECT_EQ(port.stops, 1);
}

// The search opened while another program holds the database. Its query failed after the
// busy time-out, the window frozen, and showed as nothing found. While readers are kept out it
// now says that it waits, with no result, through several tries, and shows the results once the
// lock frees; a write lock lets it read what was committed at once.
TEST_F(CSearchDlgTest, AHeldDatabaseIsSaidToBeInUseNeverNothingFoundAndSearchedOnceFree)
{
    // A second connection on the same file holds each lock kind in turn.
    sqliteplus::Connection otherProgram;
    otherProgram.Open(db.handle->GetConnection()->FilePath());
    const auto other = [&](const QString &sql) {
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), sql)) << sql.toStdString();
    };
    for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
        // Each lock kind gets a fresh dialog, so no earlier result or wait carries over.
        dialog = std::make_unique<CSearchDlg>(db.handle, port, QString());
        other(lock.begin);
        // The no-op update makes the open transaction hold a write on the question table.
        other(QStringLiteral("UPDATE question SET utime=utime"));
        EventLoopStall meter;
        meter.Start();
        dialog->SetSearchText(QStringLiteral("r"));
        dialog->show();
        // Where readers are kept out, the window must still be waiting after more than four retry
        // intervals, with the wait note and no rows.
        if (lock.keepsReadersOut) {
            ASSERT_TRUE(WaitUntil([&] { return dialog->IsWaitingForDatabase(); })) << lock.what;
            QElapsedTimer held;
            held.start();
            WaitUntil([&] { return held.elapsed() > 4 * kRetryIntervalMsec; });
            EXPECT_TRUE(dialog->IsWaitingForDatabase()) << lock.what;
            EXPECT_EQ(dialog->SearchNote(), CSearchDlg::kWaitNote) << lock.what;
            EXPECT_EQ(Results()->rowCount(), 0) << lock.what;
        }
        // Committing frees the lock, and the search must then fill on its own.
        other(QStringLiteral("COMMIT"));
        ASSERT_TRUE(WaitUntil([this] { return Results()->rowCount() > 0 && !dialog->IsFilling(); })) << lock.what;
        const qint64 longest = meter.Stop();
        // The longest event-loop stall must stay under a quarter of the busy time-out, so the
        // window never blocked on the lock.
        EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << lock.what;
        EXPECT_TRUE(dialog->SearchNote().isEmpty()) << lock.what;
        EXPECT_FALSE(dialog->IsWaitingForDatabase()) << lock.what;
        ASSERT_EQ(Results()->rowCount(), 1) << lock.what;
        EXPECT_EQ(Cell(0, 0), QStringLiteral("run, race, sprint")) << lock.what;
        EXPECT_EQ(Cell(0, 2), QStringLiteral("英語/基本")) << lock.what;
    }
}

TEST_F(CSearchDlgTest, AFailedSearchSaysSoAndNothingFoundSaysNothing)
{
    SearchFor(QStringLiteral("r"));
    dialog->SetSearchText(QStringLiteral("zzz"));
    dialog->OnSearch();
    // Nothing found shows no rows and leaves the note empty, unlike a failure.
    EXPECT_EQ(Results()->rowCount(), 0);
    EXPECT_TRUE(dialog->SearchNote().isEmpty());

    // Dropping the table makes the next query fail outright, which shows kFailedNote and is not
    // counted as waiting for the database.
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("DROP TABLE question")));
    dialog->SetSearchText(QStringLiteral("r"));
    dialog->OnSearch();
    EXPECT_EQ(Results()->rowCount(), 0);
    EXPECT_EQ(dialog->SearchNote(), CSearchDlg::kFailedNote);
    EXPECT_FALSE(dialog->IsWaitingForDatabase());
}

} // namespace
