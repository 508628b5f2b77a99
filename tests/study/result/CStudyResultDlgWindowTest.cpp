/*
 * Exercises CStudyResultDlg as a real window over a ResultDatabase fixture. It covers the table of
 * the run's questions, the figures and the medal, where the dialog sits on the test screens, the
 * smart-learning check box, editing a question by double-click, and what the dialog shows while
 * another connection holds the database. MessageBoxAnswerer and OnNextModal answer the boxes and
 * editors the dialog opens from inside clicks, so a test never blocks on a modal loop. The lock
 * test measures event-loop stalls while the dialog fills its list.
 */
#include "ResultDatabase.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/TestScreens.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/HeldDatabaseEdit.h"
#include "tests/support/QuestionToolsWindowSupport.h"
#include "tests/support/WaitForSignals.h"
#include "tests/support/WaitUntil.h"

#include "db/zdb3/Question.h"
#include "platform/ControlIds.h"
#include "study/result/CStudyResultDlg.h"
#include "study/result/StudyResultRows.h"
#include "tools/CTransEditDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace {

// Answers the message boxes the dialog opens with OK and keeps their texts. It looks for a
// box each time the event loop turns, so a box opened from inside a click is answered.
class MessageBoxAnswerer : public QObject
{
public:
    // A zero-interval timer fires on every turn of the event loop, including the nested loop of a
    // modal box, so the box is found and accepted while the click that opened it is still running.
    MessageBoxAnswerer()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                captions << box->windowTitle();
                box->accept();
            }
        });
        timer_.start();
    }

    // The texts and titles are kept in the order the boxes opened.
    QStringList texts;
    QStringList captions;

private:
    QTimer timer_;
};

} // namespace

class CStudyResultDlgWindowTest : public ResultDatabase
{
protected:
    // Points the dialog at the fixture's database handle, user and current time, in mode 0 unless
    // a test passes another mode.
    StudyResultContext Context(int mode = 0)
    {
        StudyResultContext context;
        context.handle = handle;
        context.uid = kUid;
        context.mode = mode;
        context.nowSec = kNow;
        return context;
    }

    // The run's summary: 3 right and 3 wrong answers, 59 999 ms, and 176 points, which later
    // appear among the figures.
    StudyRunSummary Summary()
    {
        ScoreCounters counters;
        counters.rightAll = 3;
        counters.wrongAll = 3;
        return StudyRunSummary{log, counters, 59999, 42, 176};
    }

    static QCheckBox *AddBox(const CStudyResultDlg &dialog)
    {
        return ControlIds::FindAs<QCheckBox>(&dialog, CStudyResultDlg::kAddToSmartListId);
    }
    static QTableWidget *List(const CStudyResultDlg &dialog)
    {
        return ControlIds::FindAs<QTableWidget>(&dialog, CStudyResultDlg::kListId);
    }
    // As a learner does it: the row is clicked, then double-clicked.
    static void DoubleClick(QTableWidget *list, int row, int column)
    {
        // Centre of the cell, in viewport coordinates, so the click lands on the item itself.
        const QPoint centre = list->visualItemRect(list->item(row, column)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }
    static void ClickOk(CStudyResultDlg &dialog)
    {
        QTest::mouseClick(ControlIds::FindAs<QPushButton>(&dialog, CStudyResultDlg::kOkId), Qt::LeftButton);
    }
};

TEST_F(CStudyResultDlgWindowTest, ShowsTheRunsQuestionsWithTheirAnswersAndLevels)
{
    CStudyResultDlg dialog(Summary(), Context());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("学習結果"));
    EXPECT_EQ(ControlIds::Of(&dialog), CStudyResultDlg::kDialogId);

    QTableWidget *list = List(dialog);
    ASSERT_NE(list, nullptr);
    QStringList titles;
    for (int c = 0; c < list->columnCount(); ++c)
        titles << list->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("問題"), QStringLiteral("解答"), QStringLiteral("正解"),
                                   QStringLiteral("不正解"), QStringLiteral("学習時間"), QStringLiteral("レベル")}));
    ASSERT_EQ(list->rowCount(), 3);
    QStringList first;
    for (int c = 0; c < list->columnCount(); ++c)
        first << list->item(0, c)->text();
    // The first row shows its question, its answer, a right mark with the wrong cell empty, the
    // padded study time, and the level before and after the run.
    EXPECT_EQ(first, (QStringList{QStringLiteral("【名詞】dog"), QStringLiteral("犬"), QStringLiteral("○"), QString(),
                                  QStringLiteral("  3.5 秒"), QStringLiteral("0 → 2")}));
    // Row 2 carries qid 104 in Qt::UserRole, which is the question the later edits change.
    EXPECT_EQ(list->item(2, 0)->data(Qt::UserRole).toInt(), 104);

    EXPECT_EQ(dialog.Figures().Comment(), QStringLiteral("もう少しがんばろうねっ！"));
    // The figures are the run's: 59 999 ms of answers in a typing mode.
    const std::vector<ResultFigureLine> lines = dialog.Figures().Lines();
    ASSERT_EQ(lines.size(), 7u);
    // 59 999 ms is shown rounded to one decimal place, as 60.0 seconds.
    EXPECT_EQ(lines[0].value, QStringLiteral("60.0 秒"));
    EXPECT_EQ(lines[6].value, QStringLiteral("176 pts"));
}

// Over a study window on each test screen the dialog keeps inside the screen's free area
// with its controls whole: on the smallest screen its list shows fewer rows rather than the
// window losing its OK button below the screen.
TEST_F(CStudyResultDlgWindowTest, OnEachTestScreenTheWholeDialogShows)
{
    for (QSize size : {TestScreens::kSmallest, TestScreens::kLaptop}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QScreen *screen = TestScreens::OfSize(size);
        ASSERT_NE(screen, nullptr);
        QWidget studyWindow;
        TestScreens::PutOn(studyWindow, *screen);
        // A 700×520 study window is the dialog's parent, so the dialog is placed against that
        // window on that screen.
        studyWindow.resize(700, 520);
        studyWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&studyWindow));

        CStudyResultDlg dialog(Summary(), Context(), &studyWindow);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.screen(), screen);
        // On failure the message gives the frame's bottom edge, showing how far the dialog ran
        // past the screen.
        EXPECT_TRUE(TestScreens::FitsOn(dialog, *screen)) << dialog.frameGeometry().bottom();
        EXPECT_EQ(LayoutFaults(&dialog), QStringList());
        // The list must still show at least three full rows at the default row height.
        EXPECT_GE(List(dialog)->viewport()->height(), 3 * List(dialog)->verticalHeader()->defaultSectionSize());
    }
}

TEST_F(CStudyResultDlgWindowTest, PaintsTheGradesRowOfThePicture)
{
    // The medal's face just inside its rim: gold for the perfect grade, blue for the lowest.
    const QPoint face(CStudyResultDlg::kGradeX + 10, CStudyResultDlg::kGradeY + 35);
    CStudyResultDlg low(Summary(), Context());
    EXPECT_EQ(low.grab().toImage().pixelColor(face), QColor(62, 112, 196));

    // Removing qids 102 and 104 leaves one question, answered right, which gives the perfect grade
    // and its comment.
    log.questions.erase(102);
    log.questions.erase(104);
    ScoreCounters perfect;
    perfect.rightAll = 1;
    CStudyResultDlg high(StudyRunSummary{log, perfect, 1000, 3, 120}, Context());
    EXPECT_EQ(high.Figures().Comment(), QStringLiteral("完ぺきですねっ！！"));
    EXPECT_EQ(high.grab().toImage().pixelColor(face), QColor(222, 170, 30));
}

// The addition is written with the run's records, away from the UI thread: OK only says
// that it is wanted, and writes nothing while the dialog is open.
TEST_F(CStudyResultDlgWindowTest, OkAsksForTheRunToBeAddedToTheSmartLearningListAndWritesNothing)
{
    // The smart-learning list already holds qid 104. After OK it still holds only 104, so OK wrote
    // nothing.
    const int sid = zdb3::GetOrCreateSmartLearningSection(handle, kUid);
    AddToSet(sid, 104);
    CStudyResultDlg dialog(Summary(), Context());
    ASSERT_TRUE(AddBox(dialog)->isChecked());
    dialog.show();
    MessageBoxAnswerer answerer;
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    ClickOk(dialog);
    ASSERT_TRUE(WaitForSignals(accepted, 1));
    // OK opens no message box.
    EXPECT_TRUE(answerer.texts.isEmpty());
    EXPECT_EQ(ListedQids(sid), std::vector<int>{104});
    EXPECT_TRUE(dialog.AddsRunToSmartList());
    EXPECT_TRUE(dialog.AddToSmartListOption());
}

TEST_F(CStudyResultDlgWindowTest, TheCheckBoxFollowsTheOptionExplainsItselfAndIsOffOnTheSmartLearningPage)
{
    StudyResultContext unchecked = Context();
    unchecked.addToSmartList = false;
    CStudyResultDlg dialog(Summary(), unchecked);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCheckBox *box = AddBox(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
    {
        MessageBoxAnswerer answerer;
        // On the box itself: the widget is as wide as the dialog, its middle is empty.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
        // Exactly one box is opened, and it explains the option.
        ASSERT_EQ(answerer.texts.size(), 1);
        EXPECT_TRUE(answerer.texts[0].startsWith(QStringLiteral("チェックすると，今回学習した問題がスマート学習リストに追加され，")));
    }
    EXPECT_TRUE(dialog.AddToSmartListOption());

    StudyResultContext fromSmartPage = Context();
    fromSmartPage.fromSmartLearningPage = true;
    // From the smart-learning page the box is unchecked and disabled, whatever the option says.
    CStudyResultDlg smart(Summary(), fromSmartPage);
    EXPECT_FALSE(AddBox(smart)->isChecked());
    EXPECT_FALSE(AddBox(smart)->isEnabled());
    smart.show();
    QSignalSpy accepted(&smart, &QDialog::accepted);
    ClickOk(smart);
    ASSERT_TRUE(WaitForSignals(accepted, 1));
    // Nothing is to be added, and the learner's option stays on.
    EXPECT_FALSE(smart.AddsRunToSmartList());
    EXPECT_TRUE(smart.AddToSmartListOption());
    // Neither a section nor a SmartLearning element_info row was created.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM element_info WHERE name='SmartLearning'")), 0);
}

namespace {

// Edits the next question editor: its first answer becomes answer, then OK or Cancel.
void AnswerNextEditor(const QString &answer, bool ok)
{
    // Handles the next CTransEditDlg only: it sets the first answer field, then presses OK or
    // Cancel.
    OnNextModal<CTransEditDlg>([answer, ok](CTransEditDlg *editor) {
        ControlIds::FindAs<QLineEdit>(editor, CTransEditDlg::IDC_ANSWER1)->setText(answer);
        ControlIds::FindAs<QAbstractButton>(editor, ok ? CTransEditDlg::IDOK_BUTTON : CTransEditDlg::IDCANCEL_BUTTON)
            ->click();
    });
}

} // namespace

TEST_F(CStudyResultDlgWindowTest, DoubleClickEditsTheQuestionSavesItAndFillsTheListAgain)
{
    CStudyResultDlg dialog(Summary(), Context());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *list = List(dialog);
    AnswerNextEditor(QStringLiteral("ねこ"), true);
    // Double-clicks row 2, which is qid 104. The editor's OK saves the answer, and the list is
    // read again with the new answer.
    DoubleClick(list, 2, 1);
    EXPECT_EQ(List(dialog)->item(2, 1)->text(), QStringLiteral("ねこ"));
    EXPECT_EQ(zdb3::Question(handle, 104).GetAnswer(0), QStringLiteral("ねこ"));

    // An edit the learner cancels writes nothing.
    AnswerNextEditor(QStringLiteral("キャット"), false);
    DoubleClick(list, 2, 1);
    EXPECT_EQ(zdb3::Question(handle, 104).GetAnswer(0), QStringLiteral("ねこ"));
}

TEST_F(CStudyResultDlgWindowTest, AFailedSaveOfAnEditIsReported)
{
    // The trigger aborts every UPDATE on question, so saving the edit fails.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON question BEGIN SELECT RAISE(ABORT, 'no'); END"));
    CStudyResultDlg dialog(Summary(), Context());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    MessageBoxAnswerer answerer;
    QTableWidget *list = List(dialog);
    AnswerNextEditor(QStringLiteral("いぬ"), true);
    DoubleClick(list, 0, 0);
    EXPECT_EQ(answerer.texts, QStringList{QStringLiteral("データベースの書き込みに失敗しました。")});
    // After the failed save the list keeps the old answer.
    EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("犬"));
}

TEST_F(CStudyResultDlgWindowTest, AnEditWaitsForAHeldDatabaseOffTheWindowAndKeepsWhatWasTypedWhileItStaysInUse)
{
    CStudyResultDlg dialog(Summary(), Context());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *list = List(dialog);
    // HeldDatabaseEdit runs its lock cases. The first lambda opens the editor on qid 104; the
    // second checks whether the cell shows a given text.
    HeldDatabaseEdit(connection.FilePath(), 104).RunCases([&] { DoubleClick(list, 2, 0); },
                                                            [&](const QString &text) { return list->item(2, 0)->text() == text; });
}

namespace {

QStringList Column(QTableWidget *list, int column)
{
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r)
        texts << list->item(r, column)->text();
    return texts;
}

QStringList Levels(const std::vector<StudyResultRow> &rows)
{
    QStringList levels;
    for (const StudyResultRow &row : rows)
        levels << row.level;
    return levels;
}

} // namespace

// Another program holds the database as the run ends: the dialog shows at once with the run's
// own answers and times, says that the questions and levels wait for the database, and shows
// them once the lock frees, where each read waited the busy time-out on the UI thread before.
TEST_F(CStudyResultDlgWindowTest, WhileAnotherProgramHoldsTheDatabaseTheListShowsWhatTheRunKnowsAndTheRestOnceItFrees)
{
    const auto &cases = kDatabaseLockKinds;
    for (const auto &c : cases) {
        // Clears the levels so that the only level change comes from the other connection's
        // insert.
        Exec(QStringLiteral("DELETE FROM memory_rate"));
        // The levels as read with no lock held, for the case where readers are not kept out.
        const QStringList levelsBefore = Levels(ReadStudyResultRows(handle, log, kUid, 0, kNow));
        const QStringList awaited(3, kStudyResultAwaitedCell);
        sqliteplus::Connection other;
        other.Open(connection.FilePath());
        // The other connection begins the lock kind of this case before the dialog exists.
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), c.begin)) << c.what;
        // The other program's write: question 104 has reached level 3.
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other),
                               QStringLiteral("INSERT INTO memory_rate VALUES(104,1,90,3,1,1,1,0,0,0,0,0,0,0)")))
            << c.what;

        EventLoopStall meter;
        meter.Start();
        std::unique_ptr<CStudyResultDlg> dialog;
        // The dialog is built from the event loop, so any stall in its construction falls inside
        // the meter's ticks.
        QTimer::singleShot(0, [&] {
            dialog = std::make_unique<CStudyResultDlg>(Summary(), Context());
            dialog->show();
        });
        // Lets at least three fifths of a retry interval of ticks pass, which includes the
        // dialog's first reads.
        const int until = meter.Ticks() + 3 * kRetryIntervalMsec / 5;
        ASSERT_TRUE(WaitUntil([&] { return meter.Ticks() >= until; }, 60000)) << c.what;
        // The longest stall must stay under half the busy time-out, so no read waited out that
        // time-out on the UI thread.
        EXPECT_LT(meter.Longest(), sqliteplus::Connection::kBusyTimeoutMsec / 2) << c.what;
        RecordProperty(c.keepsReadersOut ? "longest_stall_msec_exclusive" : "longest_stall_msec_write_lock",
                       int(meter.Longest()));
        ASSERT_TRUE(dialog);
        QTableWidget *list = List(*dialog);
        EXPECT_EQ(Column(list, 2), (QStringList{QStringLiteral("○"), QStringLiteral("○"), QStringLiteral("○")}))
            << c.what;
        EXPECT_EQ(Column(list, 4), (QStringList{QStringLiteral("  3.5 秒"), QStringLiteral(" 12.3 秒"),
                                                QStringLiteral("  0.0 秒")}))
            << c.what;
        // A lock that keeps readers out leaves the level cells awaited. A write lock lets reads
        // through, and they see the levels from before the uncommitted insert.
        EXPECT_EQ(Column(list, 5), c.keepsReadersOut ? awaited : levelsBefore) << c.what;
        EXPECT_EQ(Column(list, 0)[0], c.keepsReadersOut ? kStudyResultAwaitedCell : QStringLiteral("【名詞】dog"))
            << c.what;
        EXPECT_EQ(dialog->WaitsForDatabase(), c.keepsReadersOut) << c.what;
        auto *note = dialog->findChild<QLabel *>(QStringLiteral("databaseNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->isVisible(), c.keepsReadersOut) << c.what;
        EXPECT_EQ(note->text(), CStudyResultDlg::kDatabaseBusyNote);
        // Nothing to edit before the question is known.
        bool edited = false;
        // Rejects any editor that opens. The double-click is made only while the question is
        // unknown, and it must open no editor.
        QTimer refuse;
        QObject::connect(&refuse, &QTimer::timeout, [&edited] {
            if (auto *editor = qobject_cast<CTransEditDlg *>(QApplication::activeModalWidget())) {
                edited = true;
                editor->reject();
            }
        });
        refuse.start(10);
        if (c.keepsReadersOut)
            DoubleClick(list, 0, 0);
        EXPECT_FALSE(edited) << c.what;

        // Committing frees the lock. Where readers were kept out, the dialog then fills the
        // questions and levels and hides its note.
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("COMMIT"))) << c.what;
        if (c.keepsReadersOut) {
            EXPECT_TRUE(WaitUntil([&] { return !dialog->WaitsForDatabase(); }, 10000)) << c.what;
            EXPECT_EQ(Column(list, 0), (QStringList{QStringLiteral("【名詞】dog"), QStringLiteral("【動詞】run"),
                                                    QStringLiteral("cat")}))
                << c.what;
            const QStringList levelsAfter = Levels(ReadStudyResultRows(handle, log, kUid, 0, kNow));
            // Qid 104 shows level 3, the value of the other connection's committed insert.
            EXPECT_EQ(levelsAfter[2], QStringLiteral("3"));
            EXPECT_EQ(Column(list, 5), levelsAfter) << c.what;
            EXPECT_FALSE(note->isVisible()) << c.what;
        }
    }
}
