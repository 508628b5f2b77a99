/*
 * Drives the study window through a running study the way a learner does, checking its tools
 * against what ends up stored in the database and shown on screen. StudyToolsTest opens the window
 * with a fake question-tools port, a computer without PDIC, a program starter that always fails
 * and, when a test sets one, a clock it moves by hand. The helpers must be called before the key
 * or click that opens a tool: OnNextModal and ChooseInNextPopup only queue a handler for the next
 * modal dialog or popup. Each handler runs later inside that dialog's own event loop, so it
 * captures its texts by value.
 */
#include "StudyWindowFixture.h"

#include "study/tools/StudyBinder.h"
#include "study/StudyClockPort.h"
#include "study/result/CStudyResultDlg.h"
#include "study/window/StudyDlgTools.h"
#include "study/window/StudyResultDialogPort.h"
#include "study/window/StudyToolsMenu.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/FakeDdePeer.h"
#include "tests/support/HeldDatabaseEdit.h"
#include "tests/support/QuestionToolsWindowSupport.h"
#include "tools/CQuestionListDlg.h"
#include "tools/CSearchDlg.h"
#include "tools/CTransEditDlg.h"
#include "tools/DdePdicInstallation.h"
#include "tools/HelpManual.h"
#include "tools/UniformLineView.h"
#include "tests/support/UrlRecorder.h"

#include <QClipboard>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

// The study window's tools, used from a running study as the learner uses them: the
// question editor, the previous question's menu and the binder, the question list and the
// search, the hints, copying and the dictionary program.

namespace {

using Ids = CStudyDlgControls;
using Menu = StudyToolsMenu;

// A computer on which PDIC was never installed.
class NoPdic : public DdePdicInstallation
{
public:
    // Both paths are empty, so the window finds no dictionary program; the test with F10 expects
    // its "not installed" message.
    QString RegisteredProgramPath() const override { return QString(); }
    QString InstallFolder() const override { return QString(); }
};

class StudyToolsTest : public StudyWindowTest
{
protected:
    // Unlike the fixture's Open, it wires in port_, noPdic_ and clock_, so a test that uses a
    // HandClock must set clock_ before calling it. params_ and services_ live in the fixture
    // because the dialog keeps references to them.
    CStudyDlg &OpenWithTools(int mode, std::vector<int> qids = {201, 202, 203})
    {
        params_.emplace(kDid, kLid);
        params_->mode = mode;
        params_->qids = std::move(qids);
        params_->title = QStringLiteral("果物");
        StudyWindowServices services = Services(mode);
        services.questionTools = &port_;
        services.pdic = &noPdic_;
        // No program is ever started, so a lookup reaches PDIC only through a DDE peer the test
        // runs itself.
        services.startPdic = [](const QString &, const QString &) { return false; };
        services.clock = clock_;
        services_.emplace(services);
        dialog_ = std::make_unique<CStudyDlg>(*params_, *services_);
        // A window whose initialisation fails is never shown, but it is still returned.
        if (dialog_->OnInitDialog())
            dialog_->show();
        return *dialog_;
    }

    // Edits the next question editor: its first answer becomes answer, then OK.
    static void ChangeFirstAnswerInNextEditor(const QString &answer)
    {
        // The handler runs when the editor opens modally, after this function has returned, so
        // answer is copied into it.
        OnNextModal<CTransEditDlg>([answer](CTransEditDlg *editor) {
            ControlIds::FindAs<QLineEdit>(editor, CTransEditDlg::IDC_ANSWER1)->setText(answer);
            ControlIds::FindAs<QAbstractButton>(editor, CTransEditDlg::IDOK_BUTTON)->click();
        });
    }

    // Edits the next question editor: its question text becomes text, then OK.
    static void ChangeQuestionInNextEditor(const QString &text)
    {
        OnNextModal<CTransEditDlg>([text](CTransEditDlg *editor) {
            ControlIds::FindAs<QPlainTextEdit>(editor, CTransEditDlg::IDC_QUESTION)->setPlainText(text);
            ControlIds::FindAs<QAbstractButton>(editor, CTransEditDlg::IDOK_BUTTON)->click();
        });
    }

    // Gives the question of the list's line the question text, in the list's editor.
    static void EditInList(CQuestionListDlg *list, int qid, const QString &text)
    {
        // Selects the row whose first column carries qid in Qt::UserRole. If no row matches, the
        // current row is left unchanged and the edit goes to that row instead.
        for (int row = 0; row < list->LineCount(); ++row) {
            if (list->List()->model()->index(row, 0).data(Qt::UserRole).toInt() == qid) {
                list->SetCurrentRow(row);
                break;
            }
        }
        // OnEdit opens the editor modally, so the handler has to be queued before it.
        ChangeQuestionInNextEditor(text);
        list->OnEdit();
    }

    // Gives the question the search finds by its answer the question text, in the search's editor.
    static void EditInSearch(CSearchDlg *search, const QString &answer, const QString &text)
    {
        search->SetSearchText(answer);
        search->OnSearch();
        // Waits until the search has finished filling and found exactly one row, so that row 0 is
        // the question the answer names. The ASSERT ends this helper early but does not end the
        // test.
        ASSERT_TRUE(WaitUntil([search] { return search->Results()->rowCount() == 1 && !search->IsFilling(); }));
        search->Results()->selectRow(0);
        ChangeQuestionInNextEditor(text);
        search->OnEdit();
    }

    // Reads the database directly rather than the engine, so tests can tell what was stored apart
    // from what the run shows.
    QString StoredQuestion(int qid)
    {
        QString question;
        GetSqlString(handle, question, u"SELECT question FROM question WHERE qid=%d", qid);
        return question;
    }

    QString StoredAnswer(int qid)
    {
        QString answer;
        GetSqlString(handle, answer, u"SELECT answer FROM question WHERE qid=%d", qid);
        return answer;
    }

    QString Status() { return Label("statusMessage"); }

    // Records what the question tools speak, in spoken.
    FakeQuestionPort port_;
    NoPdic noPdic_;
    // The run's clock; none: the window's own.
    StudyClockPort *clock_ = nullptr;
};

// A clock the test moves by hand.
class HandClock : public StudyClockPort
{
public:
    // Time moves only when a test adds to tick. NowSec is a fixed base plus tick in whole seconds,
    // so the starting tick of 5000 adds 5.
    qint64 TickMsec() override { return tick; }
    qint64 NowSec() override { return 1700000000 + tick / 1000; }

    qint64 tick = 5000;
};

TEST_F(StudyToolsTest, F1AndTheButtonF01OpenTheManualAtItsPageOnStudying)
{
    // Records the URLs handed to the browser for the "file" scheme instead of opening them.
    UrlRecorder browser({QStringLiteral("file")});
    OpenWithTools(StudyMode::kTypeEnglish);
    WaitForQuestion();
    const QUrl studyPage = HelpPageUrl(QStringLiteral("study.html"));
    ASSERT_TRUE(studyPage.isValid());

    // F1 and the first function button each open the study page once, so two presses record it
    // twice.
    Press(Qt::Key_F1);
    EXPECT_EQ(browser.opened, QList<QUrl>{studyPage});
    Button(Ids::kFirstFunctionButtonId)->click();
    EXPECT_EQ(browser.opened, (QList<QUrl>{studyPage, studyPage}));
    EXPECT_EQ(State(), StudyState::Reply) << "help leaves the question waiting";
    EXPECT_TRUE(Control<QLineEdit>(Ids::kAnswerBoxId)->text().isEmpty());
}

TEST_F(StudyToolsTest, TheCurrentQuestionIsEditedSavedAndShownAgain)
{
    OpenWithTools(0, {201, 202});
    WaitForQuestion();
    ChangeFirstAnswerInNextEditor(QStringLiteral("apples"));
    // The menu choice is queued before Ctrl+E opens the menu, and the editor handler before the
    // choice that opens the editor.
    ChooseInNextPopup(Menu::kEditCurrent);
    Press(Qt::Key_E, Qt::ControlModifier);

    EXPECT_EQ(StoredAnswer(201), QStringLiteral("apples"));
    EXPECT_EQ(Status(), QStringLiteral("データの変更を完了しました。"));
    // A nonzero utime shows the save stamped the question's update time.
    EXPECT_GT(Count(QStringLiteral("SELECT utime FROM question WHERE qid=201")), 0) << "its times are stamped";
    EXPECT_EQ(State(), StudyState::Reply) << "the run goes on where it was";
    Type(QStringLiteral("apples"));
    // The edited answer is judged right, which shows the engine took the edit and not only the
    // database.
    QTRY_COMPARE_WITH_TIMEOUT(Engine().Counters().rightAll, 1, 2000);
}

// In a four-choice mode the edited question's side shows among the choices at once, and
// the minute the editor was open is no part of the question's time in the result dialog.
TEST_F(StudyToolsTest, AnEditShowsAmongTheChoicesAtOnceAndItsTimeIsNoAnsweringTime)
{
    // The clock must be set before OpenWithTools reads clock_.
    HandClock clock;
    clock_ = &clock;
    options_[UserOption::AddToSmartlearninglistAfterLearning].Set(false);
    // The real result dialog replaces the recording port, so the seconds come from what it
    // actually displays.
    StudyResultDialogPort resultDialog({connection, options_, kUid, false, {}});
    resultPort_ = &resultDialog;
    QString seconds;
    QTimer watcher;
    // Polls every 20 ms for the modal result dialog, reads the time column (4) of its first row
    // and accepts it so the run can end. It reads "(none)" when there is no row or no cell.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *result = qobject_cast<CStudyResultDlg *>(QApplication::activeModalWidget());
        if (!result)
            return;
        watcher.stop();
        auto *list = ControlIds::FindAs<QTableWidget>(result, CStudyResultDlg::kListId);
        seconds = list->rowCount() > 0 && list->item(0, 4) ? list->item(0, 4)->text() : QStringLiteral("(none)");
        result->accept();
    });
    watcher.start(20);

    OpenWithTools(StudyMode::kChooseJapanese, {201});
    WaitForQuestion();
    const int right = Engine().Choices().rightPosition;
    // The right choice's text is the question side, which is the side the edit changes.
    ASSERT_EQ(TextOf(Ids::kFirstChoiceTextId + right), QStringLiteral("りんご"));
    OnNextModal<CTransEditDlg>([&clock](CTransEditDlg *editor) {
        ControlIds::FindAs<QPlainTextEdit>(editor, CTransEditDlg::IDC_QUESTION)->setPlainText(QStringLiteral("青りんご"));
        // The tick goes from 5000 to 65000 while the editor is open, then to 66000 at 208. The
        // expected "1.0 秒" is only the last 1000 ms, so the editing minute is left out of the
        // time.
        clock.tick += 60000; // the learner edits for a minute
        ControlIds::FindAs<QAbstractButton>(editor, CTransEditDlg::IDOK_BUTTON)->click();
    });
    ChooseInNextPopup(Menu::kEditCurrent);
    Click(Ids::kEditId);
    EXPECT_EQ(TextOf(Ids::kFirstChoiceTextId + right), QStringLiteral("青りんご"));
    EXPECT_EQ(State(), StudyState::Reply);

    clock.tick += 1000; // and answers in a second
    Answer(true);
    WaitForEnd();
    EXPECT_EQ(seconds, QStringLiteral("  1.0 秒"));
}

TEST_F(StudyToolsTest, AFailedSaveIsReportedAndTheStoredQuestionStaysAsItWas)
{
    OpenWithTools(0, {201, 202});
    WaitForQuestion();
    // The trigger aborts every UPDATE on question, so saving the edit fails.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON question BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const auto told = std::make_shared<QStringList>();
    OnNextModal<CTransEditDlg>([told](CTransEditDlg *editor) {
        ControlIds::FindAs<QLineEdit>(editor, CTransEditDlg::IDC_ANSWER1)->setText(QStringLiteral("apples"));
        // Queued inside the editor handler because the failure message appears only when OK is
        // clicked. told is shared so it is still alive when that later message handler runs.
        AnswerNextMessage(told);
        ControlIds::FindAs<QAbstractButton>(editor, CTransEditDlg::IDOK_BUTTON)->click();
    });
    ChooseInNextPopup(Menu::kEditCurrent);
    Click(Ids::kEditId);

    EXPECT_EQ(*told, QStringList{QStringLiteral("データベースの書き込みに失敗しました。")});
    EXPECT_EQ(Status(), QStringLiteral("データベースの書き込みに失敗しました。"));
    EXPECT_EQ(StoredAnswer(201), QStringLiteral("apple"));
    // The engine's copy also keeps the old answer.
    EXPECT_EQ(Engine().CurrentQuestion()->GetAnswer(0), QStringLiteral("apple"));
}

// The run's question, as the engine keeps it, shows what was stored.
TEST_F(StudyToolsTest, AnEditWaitsForAHeldDatabaseOffTheWindowAndKeepsWhatWasTypedWhileItStaysInUse)
{
    OpenWithTools(0, {201, 202});
    WaitForQuestion();
    // Runs HeldDatabaseEdit's cases on question 201, passing it the action that opens the editor
    // and a check of the question text the engine holds.
    HeldDatabaseEdit(connection.FilePath(), 201)
        .RunCases(
            [&] {
                ChooseInNextPopup(Menu::kEditCurrent);
                Press(Qt::Key_E, Qt::ControlModifier);
            },
            [&](const QString &text) { return Engine().CurrentQuestion()->GetQuestion(0) == text; });
    EXPECT_EQ(Engine().CurrentQid(), 201);
    EXPECT_EQ(State(), StudyState::Reply) << "the run goes on where it was";
}

TEST_F(StudyToolsTest, ThePreviousQuestionsMenuShowsItEditsItAndSavesItIntoTheBinder)
{
    OpenWithTools(3, {201, 202, 203});
    WaitForQuestion();
    // The Previous button stays hidden until a question has been answered.
    EXPECT_FALSE(Button(Ids::kPreviousId)->isVisible()) << "no previous question yet";
    Answer(true);
    ASSERT_TRUE(Button(Ids::kPreviousId)->isVisible());

    QStringList shown;
    // Records every action of the popup, marking disabled ones "(greyed)", and chooses saving to
    // the binder.
    ChooseInNextPopup(Menu::kSaveToBinder, [&shown](QMenu *menu) {
        for (QAction *action : menu->actions())
            shown << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
    });
    Press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("編集する...(&E)"), QStringLiteral("データベースに追加する...(&A)"),
                                  QStringLiteral("《問題》 りんご (greyed)"), QStringLiteral("《解答》 apple (greyed)"),
                                  QStringLiteral("ゴミ箱に移動する(&D)")}));
    EXPECT_EQ(Status(), QString()) << "the binder is made silently";
    // The binder made by the save is found again; a positive id means it exists.
    const int binder = StudyBinder(handle, QString()).FindBinder();
    ASSERT_GT(binder, 0);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM section WHERE sid=%d AND qid=201", binder)), 1);

    ChooseInNextPopup(Menu::kSaveToBinder);
    // Saving the same question a second time reports that it is already there and adds no second
    // row.
    Click(Ids::kPreviousId);
    EXPECT_EQ(Status(), QStringLiteral("追加失敗：すでに問題が存在しています"));

    ChangeFirstAnswerInNextEditor(QStringLiteral("apples"));
    ChooseInNextPopup(Menu::kEditPrevious);
    Press(Qt::Key_B, Qt::AltModifier);
    // Polls for up to 3 s instead of checking once.
    QTRY_COMPARE_WITH_TIMEOUT(StoredAnswer(201), QStringLiteral("apples"), 3000);
    // The previous question's menu reads the engine's copy, which now holds the edited answer.
    EXPECT_EQ(Engine().PreviousQuestion()->GetAnswer(0), QStringLiteral("apples")) << "its menu shows the edit";
    EXPECT_EQ(Engine().CurrentQid(), 202);
}

TEST_F(StudyToolsTest, HintsRevealTheAnswerAndTheDescription)
{
    OpenWithTools(0, {201, 203});
    WaitForQuestion();
    QLineEdit *box = Control<QLineEdit>(Ids::kAnswerBoxId);
    QStringList revealed;
    // Four F2 presses reveal "a", "ap", "app" and then start again at "a".
    for (int i = 0; i < 4; ++i) {
        Press(Qt::Key_F2);
        revealed << box->text();
    }
    EXPECT_EQ(revealed, (QStringList{"a", "ap", "app", "a"})) << "one answer: back to its first character";
    EXPECT_EQ(Status(), QStringLiteral("答え 1 のヒントです"));
    Press(Qt::Key_F3);
    EXPECT_EQ(Status(), QStringLiteral("答え 1 は 5 文字です"));

    // The hint's letters are cleared from the box so Answer types only the right answer.
    box->clear();
    Answer(true);
    ASSERT_EQ(Engine().CurrentQid(), 203);
    ASSERT_TRUE(Button(Ids::kHintId)->isVisible());
    // Question 203 has a hint. Clicking the button shows the description and hides the button.
    Click(Ids::kHintId);
    EXPECT_TRUE(Control<QTextEdit>(Ids::kDescriptionId)->isVisible());
    EXPECT_EQ(TextOf(Ids::kDescriptionId), QStringLiteral("g で始まる"));
    EXPECT_FALSE(Button(Ids::kHintId)->isVisible());
}

TEST_F(StudyToolsTest, TheQuestionListShowsTheRunAndKeepsItsSettings)
{
    // Preset to a value other than the default, to check that closing the list does not overwrite
    // it.
    options_[UserOption::PreviewDlgPeriodSize].Set(32);
    OpenWithTools(0, {201, 202, 203});
    WaitForQuestion();
    QString title;
    int rows = 0;
    OnNextModal<CQuestionListDlg>([&](CQuestionListDlg *list) {
        title = list->windowTitle();
        rows = list->LineCount();
        list->SetCurrentRow(0);
        list->OnSpeak();
        // The list is resized before it closes; its width of 700 has to be saved as PreviewWidth.
        list->resize(700, 480);
        list->reject();
    });
    Press(Qt::Key_F7);
    EXPECT_EQ(title, QStringLiteral("果物 [3] - 問題一覧"));
    // The list may hold more lines than the three questions of the run.
    EXPECT_GE(rows, 3);
    EXPECT_EQ(port_.spoken, QStringList{QStringLiteral("apple")});
    EXPECT_EQ(options_[UserOption::PreviewWidth].Value(), 700);
    EXPECT_EQ(options_[UserOption::PreviewDlgPeriodSize].Value(), 32);
    EXPECT_EQ(State(), StudyState::Reply);
}

TEST_F(StudyToolsTest, TheSearchIsGivenTheAnswerOnlyOnceTheQuestionWasAnswered)
{
    // With StopAfterAnswer on, the run stops after the answer and waits (WaitNextTrigger), so the
    // answer is known when the search opens.
    options_[UserOption::StopAfterAnswer].Set(true);
    OpenWithTools(0, {201, 202});
    WaitForQuestion();
    QStringList texts;
    const auto readAndClose = [&texts](CSearchDlg *search) {
        texts << search->SearchText();
        search->reject();
    };
    OnNextModal<CSearchDlg>(readAndClose);
    // Before any answer, the search opens with empty text.
    Press(Qt::Key_F, Qt::ControlModifier);

    Type(QStringLiteral("apple"));
    QTRY_COMPARE_WITH_TIMEOUT(State(), StudyState::WaitNextTrigger, 3000);
    int found = -1;
    OnNextModal<CSearchDlg>([&](CSearchDlg *search) {
        texts << search->SearchText();
        // The results fill in while the modal search runs, so the check polls inside its handler.
        QTRY_VERIFY_WITH_TIMEOUT(search->Results()->rowCount() > 0 && !search->IsFilling(), 3000);
        found = search->Results()->rowCount();
        search->OnSpeak();
        search->reject();
    });
    Press(Qt::Key_F12);
    EXPECT_EQ(texts, (QStringList{QString(), QStringLiteral("apple")}));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(port_.spoken, QStringList{QStringLiteral("apple")});
}

// The question list and the search opened from the study window hand it the questions their
// edits stored. Closed while another program holds the database, the window shows the edits at
// once: read again, they would hold its thread for the busy time-out and then stay as they were.
TEST_F(StudyToolsTest, QuestionsEditedInTheListOrTheSearchShowAtOnceThoughAnotherProgramHoldsTheDatabase)
{
    OpenWithTools(0, {201, 202, 203});
    WaitForQuestion();
    Answer(true);
    ASSERT_EQ(Engine().PreviousQid(), 201);
    ASSERT_EQ(Engine().CurrentQid(), 202);
    // A second connection to the same file stands in for another program.
    sqliteplus::Connection otherProgram;
    otherProgram.Open(connection.FilePath());
    const DatabaseLockKind *lock = nullptr;
    EventLoopStall stall;
    bool closed = false;
    // The edits are stored; another program takes the database, then the learner closes the tool.
    const auto holdAndClose = [&](QDialog *tool) {
        EXPECT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), lock->begin));
        EXPECT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram),
                               QStringLiteral("UPDATE question SET utime=utime WHERE qid=205")));
        closed = true;
        stall.Start();
        tool->reject();
    };
    struct Tool
    {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Queues the learner's edits of the previous and the current question in the tool the key opens.
        std::function<void(const QString &previous, const QString &current)> queueEdits;
    };
    // Three ways in: the list, the search, and a search opened from the list.
    const Tool tools[] = {
        {"the list", Qt::Key_F7, Qt::NoModifier,
         [&](const QString &previous, const QString &current) {
             OnNextModal<CQuestionListDlg>([&, previous, current](CQuestionListDlg *list) {
                 EditInList(list, 201, previous);
                 EditInList(list, 202, current);
                 holdAndClose(list);
             });
         }},
        {"the search", Qt::Key_F, Qt::ControlModifier,
         [&](const QString &previous, const QString &current) {
             OnNextModal<CSearchDlg>([&, previous, current](CSearchDlg *search) {
                 EditInSearch(search, QStringLiteral("apple"), previous);
                 EditInSearch(search, QStringLiteral("orange"), current);
                 holdAndClose(search);
             });
         }},
        {"the list's search", Qt::Key_F7, Qt::NoModifier,
         [&](const QString &previous, const QString &current) {
             OnNextModal<CQuestionListDlg>([&, previous, current](CQuestionListDlg *list) {
                 // The nested search's handler is queued before list->OnSearch opens it.
                 OnNextModal<CSearchDlg>([previous, current](CSearchDlg *search) {
                     EditInSearch(search, QStringLiteral("apple"), previous);
                     EditInSearch(search, QStringLiteral("orange"), current);
                     search->reject();
                 });
                 list->OnSearch();
                 holdAndClose(list);
             });
         }},
    };
    // Each tool is tried under each lock kind. Their texts differ for each pair, so a value left
    // over from an earlier round cannot pass.
    for (const Tool &tool : tools) {
        for (const DatabaseLockKind &kind : kDatabaseLockKinds) {
            const std::string what = std::string(tool.what) + " under " + kind.what;
            const QString current = QStringLiteral("%1 で %2").arg(QString::fromLatin1(tool.what), kind.begin);
            const QString previous = current + QStringLiteral("（前）");
            lock = &kind;
            closed = false;
            tool.queueEdits(previous, current);
            Press(tool.key, tool.modifiers);
            ASSERT_TRUE(closed) << what;
            // The longest stall of the event loop, measured from when the tool closed.
            const qint64 longest = stall.Stop();

            EXPECT_EQ(TextOf(Ids::kPromptId), current) << what;
            EXPECT_EQ(Engine().PreviousQuestion()->GetQuestion(0), previous) << what << ": its menu and speech";
            // Staying under half the busy time-out shows that the window never waited on the held
            // lock.
            EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 2) << what;
            // Releasing the lock first lets StoredQuestion read the stored texts.
            ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), QStringLiteral("ROLLBACK"))) << what;
            EXPECT_EQ(StoredQuestion(201), previous) << what;
            EXPECT_EQ(StoredQuestion(202), current) << what;
        }
    }
    EXPECT_EQ(State(), StudyState::Reply) << "the run goes on where it was";
    Type(QStringLiteral("orange"));
    // Two right answers: the one given at 369 and this one.
    QTRY_COMPARE_WITH_TIMEOUT(Engine().Counters().rightAll, 2, 2000);
}

TEST_F(StudyToolsTest, TheQuestionIsCopiedFromItsOwnMenu)
{
    OpenWithTools(0, {201});
    WaitForQuestion();
    // Cleared so that text left over on the clipboard cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    ChooseInNextPopup(Menu::kCopyQuestion);
    // Emitting the signal stands in for a right-click on the prompt.
    emit Control<QTextEdit>(Ids::kPromptId)->customContextMenuRequested(QPoint(2, 2));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QStringLiteral("りんご"), 2000);
}

TEST_F(StudyToolsTest, PdicLookupsSayWhenPdicIsMissingAndShowItsExamples)
{
    OpenWithTools(0, {201});
    WaitForQuestion();
    auto seen = std::make_shared<QStringList>();
    // Records the next message box's text into seen.
    AnswerNextMessage(seen);
    Press(Qt::Key_F10);
    EXPECT_EQ(*seen, QStringList{QStringLiteral("PDIC がインストールされていません")});

    // Answers DDE on the service "PDICW" and topic "Dictionary". Its "GetJapa" reply holds two
    // example lines that begin with "・".
    FakeDdePeer pdic(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    pdic.SetReply(QStringLiteral("GetJapa"),
                  QStringLiteral("【名】りんご\r\n・I ate an apple.私はりんごを食べた。\r\n・Apples are red.赤い"));
    pdic.Start();
    Press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(Control<QTextEdit>(Ids::kDescriptionId)->isVisible());
    // Each example is split into its English and Japanese lines, and the header line is dropped.
    EXPECT_EQ(TextOf(Ids::kDescriptionId),
              QStringLiteral("I ate an apple.\n私はりんごを食べた。\nApples are red.\n赤い"));
    // Only the earlier "not installed" message was shown; the lookup through the peer raised none.
    EXPECT_EQ(seen->size(), 1) << "no further message";

    Press(Qt::Key_F8, Qt::ControlModifier);
    // Ctrl+F8 speaks the English lines of the examples as one text; only the last thing spoken is
    // checked.
    EXPECT_EQ(sound_.spoken.mid(sound_.spoken.size() - 1), QStringList{QStringLiteral("I ate an apple.\nApples are red.")});
}

} // namespace
