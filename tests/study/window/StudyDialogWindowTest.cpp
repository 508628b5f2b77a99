/*
 * Drives a real study dialog through the StudyWindowTest fixture and checks what the learner sees
 * and what reaches the database. Each test sets user options first, then opens a dialog with a
 * number and a list of question ids. It steers the dialog with key presses, clicks and typed
 * answers, and reads back the engine's state, counters and current question, the labels and
 * controls, table row counts and the recorded result dialog. Modal boxes and popup menus block the
 * call that opens them. So their handlers are queued on timers before that call and run inside the
 * nested event loop.
 */
#include "StudyWindowFixture.h"

#include "study/window/CStudyDlgRunner.h"
#include "study/window/StudyResultDialogPort.h"

#include <QMenu>
#include <QProgressBar>

// The study window around a run: how it starts and ends, the cancel questions, "!exit",
// the flash, the time limits, keys and buttons of the modes, the menus and the window's
// place.

namespace {

using Ids = CStudyDlgControls;

class StudyDialogTest : public StudyWindowTest
{
protected:
    // Counts the per-question records of the run; zero means no answer was written, and each
    // answered question adds one row.
    int QuestionRows() { return Count(QStringLiteral("SELECT count(*) FROM daily_question_log")); }
    // Null when no popup is open or the popup is not a QMenu, which the caller's ASSERT then
    // reports.
    QMenu *OpenMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

    // Chooses the menu item whose text starts with prefix from the next menu that pops up.
    void ChooseInNextMenu(const QString &prefix, QStringList *shownItems = nullptr)
    {
        // The menu runs its own event loop inside the Press or Click that opens it, so the choice
        // is queued now and runs once that loop spins. The dialog as context drops the call if the
        // dialog is gone first.
        QTimer::singleShot(0, this->dialog_.get(), [this, prefix, shownItems] {
            QMenu *menu = OpenMenu();
            ASSERT_NE(menu, nullptr);
            QAction *chosen = nullptr;
            // The loop does not stop at the first match: every text is recorded, and when two
            // items start with the prefix the later one is chosen.
            for (QAction *action : menu->actions()) {
                if (shownItems)
                    *shownItems << action->text();
                if (action->text().startsWith(prefix))
                    chosen = action;
            }
            ASSERT_NE(chosen, nullptr);
            // Triggering alone leaves the menu's loop running; closing it lets the Press or Click
            // that opened it return.
            chosen->trigger();
            menu->close();
        });
    }
};

// With no question ids the run ends inside Open, so there is nothing to show and the result dialog
// is never called.
TEST_F(StudyDialogTest, AnEmptyRunClosesAtOnceAsCancelled)
{
    CStudyDlg &dialog = Open(0, {});
    EXPECT_EQ(dialog.RunEnd(), StudyRunEnd::NoQuestions);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected) << "an ended dialog never runs modally";
    EXPECT_EQ(result_.shown, 0);
}

// The path names a file that does not exist, and the test expects opening it to fail without
// creating it.
TEST_F(StudyDialogTest, ADatabaseThatCannotBeOpenedEndsTheDialogWithItsMessage)
{
    system_[SystemSetting::DatabasePath].Set(dir.filePath(QStringLiteral("missing.zeldb7")));
    QString message;
    // Queued before Open because the error box is modal and Open does not return until it is
    // accepted.
    QTimer::singleShot(0, [&message] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        message = box->text();
        box->accept();
    });
    CStudyDlg &dialog = Open(0);
    EXPECT_EQ(message, QStringLiteral("データベースファイルを開けませんでした..."));
    EXPECT_EQ(dialog.Engine(), nullptr);
    // No run end is set when the engine never started, unlike the NoQuestions end of an empty run.
    EXPECT_FALSE(dialog.RunEnd());
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.zeldb7")))) << "no database is made";
}

// Even with nothing answered the run ends as Saved and the result dialog shows once, but no
// per-question row is written.
TEST_F(StudyDialogTest, CancelBeforeTheFirstAnswerEndsTheRunWithoutABox)
{
    CStudyDlg &dialog = Open(0);
    WaitForQuestion();
    Click(Ids::kCancelId);
    EXPECT_EQ(dialog.RunEnd(), StudyRunEnd::Saved);
    EXPECT_EQ(result_.shown, 1);
    EXPECT_EQ(QuestionRows(), 0);
}

TEST_F(StudyDialogTest, CancelWithMistakesAsksWhetherToReviewThem)
{
    struct Case
    {
        QMessageBox::StandardButton answer;
        StudyState after;
    };
    // The three answers to the cancel question: Cancel keeps the run, Yes drops the unasked
    // questions and reviews the mistake, and No ends the run.
    for (const Case c : {Case{QMessageBox::Cancel, StudyState::Reply}, Case{QMessageBox::Yes, StudyState::Reply},
                         Case{QMessageBox::No, StudyState::End}}) {
        SCOPED_TRACE(c.answer);
        // Cleared for each case so the count of result dialogs and the counters start from zero.
        result_ = RecordedResult();
        Open(0, {201, 202, 203, 204});
        WaitForQuestion();
        Answer(false);
        ASSERT_EQ(Engine().CurrentQid(), 202);
        Press(Qt::Key_Escape); // ESC only stops the limits and sounds while a question waits
        EXPECT_EQ(State(), StudyState::Reply);
        // Prepared before the click because the question box is modal and blocks Click until
        // answered.
        AnswerNextMessageBox(c.answer);
        Click(Ids::kCancelId);
        if (c.after == StudyState::End) {
            WaitForEnd();
            EXPECT_EQ(result_.counters.wrongAll, 1);
            EXPECT_EQ(QuestionRows(), 1) << "the records are written";
            continue;
        }
        EXPECT_EQ(State(), StudyState::Reply);
        if (c.answer == QMessageBox::Cancel) {
            EXPECT_EQ(Engine().CurrentQid(), 202) << "the run goes on where it was";
            EXPECT_EQ(Engine().Round(), StudyRound::First);
        } else {
            EXPECT_EQ(Engine().CurrentQid(), 201) << "the unasked questions are dropped, the mistake reviewed";
            EXPECT_EQ(Engine().Round(), StudyRound::Review1);
        }
        // Destroys this case's dialog before the next case opens another one over the same
        // fixture.
        dialog_.reset();
    }
}

TEST_F(StudyDialogTest, TheCloseBoxCancelsInAReviewRoundAndEndsTheRun)
{
    // Answering 201 wrongly and 202 rightly finishes the first round with one mistake, which
    // starts Review1.
    CStudyDlg &dialog = Open(3, {201, 202});
    WaitForQuestion();
    Answer(false);
    Answer(true);
    ASSERT_EQ(Engine().Round(), StudyRound::Review1);
    dialog.close();
    WaitForEnd();
    EXPECT_EQ(dialog.RunEnd(), StudyRunEnd::Saved);
    // Two rows, one for each question answered in the first round; closing the window in review
    // still writes them.
    EXPECT_EQ(QuestionRows(), 2);
}

// "!exit" is typed as an answer and ends the dialog as Accepted. Unlike Cancel, it writes neither
// question rows nor a daily_log row.
TEST_F(StudyDialogTest, TypedExitEndsTheRunWithoutResultOrRecords)
{
    CStudyDlg &dialog = Open(0);
    WaitForQuestion();
    Answer(false);
    Type(QStringLiteral("!exit"));
    EXPECT_EQ(dialog.RunEnd(), StudyRunEnd::Exited);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(result_.shown, 0);
    EXPECT_EQ(QuestionRows(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_log")), 0);
}

TEST_F(StudyDialogTest, AMistakeFlashesTheWindowThenAsksForTheRightAnswer)
{
    // With the flash turned on and a wait of 300 ms, the timeouts below leave the timers room to
    // run.
    options_[UserOption::NoMistakeFlash].Set(false);
    options_[UserOption::IncorrectWaitMsec].Set(300);
    CStudyDlg &dialog = Open(0);
    WaitForQuestion();
    const QColor background = dialog.palette().color(QPalette::Window);
    Type(QStringLiteral("pear"));
    EXPECT_EQ(State(), StudyState::WaitFlash);
    // The answer box stays disabled during the flash, so typing during the wait is not taken as a
    // new answer.
    EXPECT_FALSE(Control(Ids::kAnswerBoxId)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(dialog.palette().color(QPalette::Window) != background, 2000);
    // After the wait the colour is restored and the state moves to Reinput, with the right answer
    // shown and focus back in the box.
    QTRY_COMPARE_WITH_TIMEOUT(State(), StudyState::Reinput, 3000);
    EXPECT_EQ(dialog.palette().color(QPalette::Window), background);
    EXPECT_EQ(Label("judgeMessage"), QStringLiteral("正しい答えを入力しなさい！"));
    EXPECT_EQ(TextOf(Ids::kAnswerTextId), QStringLiteral("apple"));
    EXPECT_TRUE(Control(Ids::kAnswerBoxId)->hasFocus());
    // What the mistaken text means: it is the answer of another question of the set.
    EXPECT_TRUE(Control(Ids::kMistakeMeaningId)->isVisible());
    EXPECT_TRUE(TextOf(Ids::kMistakeMeaningId).startsWith(QStringLiteral("pear … なし")))
        << TextOf(Ids::kMistakeMeaningId).toStdString();
    EXPECT_TRUE(Control(Ids::kPronunciationId)->isVisible());
    EXPECT_FALSE(TextOf(Ids::kPronunciationId).isEmpty()) << "the dictionary's symbols of apple";
}

TEST_F(StudyDialogTest, ATimeLimitRunsOutAsAGiveUp)
{
    // A 300 ms reply limit; the bar fills while the question waits, and running out counts as one
    // wrong answer.
    options_[UserOption::UseReplyLimitJe4].Set(true);
    options_[UserOption::ReplyLimitJe4].Set(300);
    Open(3);
    WaitForQuestion();
    auto *bar = Control<QProgressBar>(Ids::kLimitBarId);
    EXPECT_TRUE(bar->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(Judged(), 1, 3000);
    EXPECT_EQ(Engine().Counters().wrongAll, 1);
    // The bar hides again once the timed-out question is judged.
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 2000);
}

TEST_F(StudyDialogTest, ChoicesShowOnlyAfterTheirShowingTime)
{
    // Choices hide their text for 300 ms. Meanwhile the buttons show but are disabled, and a digit
    // key cannot pick one.
    options_[UserOption::UseShowLimitEj4].Set(true);
    options_[UserOption::ShowLimitEj4].Set(300);
    Open(1);
    WaitForQuestion();
    EXPECT_FALSE(Control(Ids::kFirstChoiceTextId)->isVisible());
    EXPECT_TRUE(Button(Ids::kFirstChoiceButtonId)->isVisible());
    EXPECT_FALSE(Button(Ids::kFirstChoiceButtonId)->isEnabled());
    Press(Qt::Key_1);
    EXPECT_EQ(Judged(), 0) << "a disabled choice takes no key";
    QTRY_VERIFY_WITH_TIMEOUT(Control(Ids::kFirstChoiceTextId)->isVisible(), 2000);
    EXPECT_TRUE(Button(Ids::kFirstChoiceButtonId)->isEnabled());
    // When the text appears, focus goes to the first choice so the keyboard can answer at once.
    EXPECT_TRUE(Button(Ids::kFirstChoiceButtonId)->hasFocus());
}

TEST_F(StudyDialogTest, ARightChoiceWaitsForTheLearnerWhenAskedTo)
{
    options_[UserOption::StopAfterAnswer].Set(true);
    Open(3);
    WaitForQuestion();
    // Index of the right choice; the choice controls have consecutive ids, so adding it to the
    // first id reaches that choice.
    const int right = Engine().Choices().rightPosition;
    Click(Ids::kFirstChoiceButtonId + right);
    EXPECT_EQ(State(), StudyState::WaitNextTrigger);
    EXPECT_EQ(Label("judgeMessage"), QStringLiteral("正解！"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Button(Ids::kFirstChoiceButtonId + i)->isVisible(), i == right) << i;
    // Both sides of each choice are shown now.
    EXPECT_TRUE(TextOf(Ids::kFirstChoiceTextId + right).startsWith(QStringLiteral("apple = ")));
    ASSERT_TRUE(Button(Ids::kAcceptId)->isEnabled());
    // The accept button is what moves on from WaitNextTrigger to the next question, 202.
    Click(Ids::kAcceptId);
    EXPECT_EQ(State(), StudyState::Reply);
    EXPECT_EQ(Engine().CurrentQid(), 202);
}

TEST_F(StudyDialogTest, ACardTurnsWithSpaceAndItsButtons)
{
    // The flash is on, so NG is expected to pass through WaitFlash like a typed mistake.
    options_[UserOption::NoMistakeFlash].Set(false);
    Open(5);
    WaitForQuestion();
    EXPECT_EQ(TextOf(Ids::kPromptId), QStringLiteral("apple"));
    EXPECT_TRUE(Button(Ids::kQuestionCardId)->isVisible());
    EXPECT_FALSE(Button(Ids::kAnswerCardId)->isVisible());
    // Space turns the card from the question side to the answer side, and the answer-card button
    // turns it back.
    Press(Qt::Key_Space);
    EXPECT_EQ(TextOf(Ids::kPromptId), QStringLiteral("りんご"));
    EXPECT_FALSE(Button(Ids::kQuestionCardId)->isVisible());
    EXPECT_TRUE(Button(Ids::kAnswerCardId)->isVisible());
    Click(Ids::kAnswerCardId);
    EXPECT_EQ(TextOf(Ids::kPromptId), QStringLiteral("apple"));
    EXPECT_EQ(Judged(), 0) << "turning a card judges nothing";
    Press(Qt::Key_N); // the underlined letter of "&NG"
    EXPECT_EQ(Engine().Counters().wrongAll, 1);
    EXPECT_EQ(State(), StudyState::WaitFlash);
    EXPECT_EQ(Label("judgeMessage"), QStringLiteral("がんばりましょう！"));
    WaitForQuestion();
    // WaitForQuestion here waits out the flash; the next question comes without the Reinput step a
    // typed mistake needs.
    EXPECT_EQ(Engine().CurrentQid(), 202) << "a card known or not moves on without a re-input";
}

TEST_F(StudyDialogTest, HintsAndDescriptionsShowInTheirMarkup)
{
    // Question 203 has a hint, whose button hides once Ctrl+G has shown the description.
    Open(0, {203});
    WaitForQuestion();
    QTextEdit *description = Control<QTextEdit>(Ids::kDescriptionId);
    EXPECT_FALSE(description->isVisible());
    ASSERT_TRUE(Button(Ids::kHintId)->isVisible());
    Press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(description->isVisible());
    EXPECT_FALSE(Button(Ids::kHintId)->isVisible());
    EXPECT_EQ(description->toPlainText(), QStringLiteral("g で始まる"));

    Type(QStringLiteral("grape"));
    // After the answer the description gains a first line above the hint.
    EXPECT_EQ(description->toPlainText(), QStringLiteral("房に実る\ng で始まる"));
    QTextCursor bold(description->document());
    // charFormat gives the format of the character before the cursor, so position 1 checks
    // character 0 of the first line, and position 3 checks character 2.
    bold.setPosition(1);
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    QTextCursor red(description->document());
    red.setPosition(3);
    EXPECT_EQ(red.charFormat().foreground().color(), QColor(Qt::red));
}

TEST_F(StudyDialogTest, TheContextMenuMarksQuestionsThatLeaveTheSetAtTheEnd)
{
    // Two questions with 201 answered first, so the "last answered question" item of the menu
    // refers to 201.
    Open(3, {201, 202});
    WaitForQuestion();
    Answer(true);
    ChooseInNextMenu(QStringLiteral("直前に回答した問題"));
    // Ctrl+E opens the menu whose item moves the last answered question to the trash.
    Press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Label("statusMessage"), QStringLiteral("直前に回答した問題をゴミ箱に移動しました"));
    ChooseInNextMenu(QStringLiteral("直前に回答した問題"));
    // A second try on the same question only reports that it is already in the trash.
    Click(Ids::kEditId);
    EXPECT_EQ(Label("statusMessage"), QStringLiteral("既にその問題はゴミ箱に移動しています"));
    // The status message clears by itself within a few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(Label("statusMessage").isEmpty(), 4000);

    QStringList shown;
    ChooseInNextMenu(QStringLiteral("ゴミ箱に移動する"), &shown);
    // Alt+B opens the trash menu; items 2 and 3 name the current question's two sides, 202 being
    // asked.
    Press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(shown.mid(2, 2), (QStringList{QStringLiteral("《問題》 りんご"), QStringLiteral("《解答》 apple")}));

    Answer(true);
    ASSERT_TRUE(Ended());
    // The move takes place at the end of the run: 201 leaves section sid 2 for section_trash, and
    // four rows of sid 2 stay.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid=2 AND qid=201")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section_trash WHERE sid=2 AND qid=201")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid=2")), 4);
}

TEST_F(StudyDialogTest, TheResultDialogShowsTheRunBeforeItsRecordsAreWritten)
{
    // Neither run adds to the smart-learning list: the learner chose not to, and a run of
    // the smart-learning page asks questions of the list itself, which leaves the learner's
    // choice for other runs as it was.
    for (const bool fromSmartLearningPage : {false, true}) {
        SCOPED_TRACE(fromSmartLearningPage);
        // The option is set true only for the smart-learning page run, whose own list must not be
        // added to and must leave the option as it was.
        const bool addToList = fromSmartLearningPage;
        options_[UserOption::AddToSmartlearninglistAfterLearning].Set(addToList);
        // The result port uses the test's connection and options; the fixture's resultPort_ is
        // pointed at it so the run uses this port.
        StudyResultDialogPort resultDialog({connection, options_, kUid, fromSmartLearningPage, {}});
        resultPort_ = &resultDialog;
        Exec(QStringLiteral("DELETE FROM daily_question_log"));
        Exec(QStringLiteral("DELETE FROM daily_log"));
        int recordsWhileShown = -1;
        QString comment;
        QTimer watcher;
        // The watcher polls every 20 ms, because the result dialog opens at the run's end inside
        // the dialog's own loop. Counting records at that moment shows whether they are written
        // only after it closes.
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto *result = qobject_cast<CStudyResultDlg *>(QApplication::activeModalWidget());
            if (!result)
                return;
            watcher.stop();
            recordsWhileShown = Count(QStringLiteral("SELECT count(*) FROM daily_question_log"));
            comment = result->Figures().Comment();
            EXPECT_EQ(result->windowTitle(), QStringLiteral("学習結果"));
            result->accept();
        });
        // Polling stops as soon as a CStudyResultDlg is the active modal widget.
        watcher.start(20);
        Open(3, {201, 202});
        WaitForQuestion();
        Answer(true);
        Answer(true);
        ASSERT_TRUE(Ended());
        EXPECT_EQ(recordsWhileShown, 0);
        // This comment follows two right answers out of two.
        EXPECT_EQ(comment, QStringLiteral("完ぺきですねっ！！"));
        EXPECT_EQ(QuestionRows(), 2);
        EXPECT_EQ(options_[UserOption::AddToSmartlearninglistAfterLearning].Value(), addToList);
        EXPECT_TRUE(messages_.shown.isEmpty());
        // Ends this run's dialog before the second pass reuses the fixture.
        dialog_.reset();
    }
}

TEST_F(StudyDialogTest, TheAgentIsPreparedOnlyWhenTheLearnerSpeaksThroughIt)
{
    options_[UserOption::AgentLanguageId].Set(QStringLiteral("409,gmw/en-US"));
    options_[UserOption::AgentPitch].Set(120);
    for (const bool useAgent : {false, true}) {
        options_[UserOption::UseAgentVoice].Set(useAgent);
        QStringList prepared;
        // The dialog is built directly rather than through Open so that prepareAgent can be
        // replaced with a recorder.
        params_.emplace(kDid, kLid);
        params_->qids = {201};
        StudyWindowServices services = Services(0);
        services.prepareAgent = [&prepared](const QString &language, int pitch) {
            prepared << language << QString::number(pitch);
        };
        CStudyDlg dialog(*params_, services);
        // OnInitDialog is where the agent is prepared: with the agent voice off nothing is
        // recorded, with it on the language and pitch arrive unchanged.
        ASSERT_TRUE(dialog.OnInitDialog());
        const QStringList expected =
            useAgent ? QStringList{QStringLiteral("409,gmw/en-US"), QStringLiteral("120")} : QStringList();
        EXPECT_EQ(prepared, expected);
    }
}

TEST_F(StudyDialogTest, AWindowLeftOffTheScreenComesBackAtItsEdge)
{
    // A saved position of (-40, -10) lies off the screen and is pulled to (0, 0). The corrected
    // value is also written back to the options at once.
    options_[UserOption::KeepLastReplyWindowPos].Set(true);
    options_[UserOption::ReplyWindowX].Set(-40);
    options_[UserOption::ReplyWindowY].Set(-10);
    CStudyDlg &dialog = Open(0);
    EXPECT_EQ(options_[UserOption::ReplyWindowX].Value(), 0);
    EXPECT_EQ(options_[UserOption::ReplyWindowY].Value(), 0);
    EXPECT_EQ(dialog.pos(), QPoint(0, 0));
    // A move made during the run is what gets stored when the dialog ends.
    dialog.move(30, 40);
    WaitForQuestion();
    Click(Ids::kCancelId);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(options_[UserOption::ReplyWindowX].Value(), 30);
    EXPECT_EQ(options_[UserOption::ReplyWindowY].Value(), 40);
}

TEST_F(StudyDialogTest, TheRunnerMinimisesTheMainWindowWhileTheRunLasts)
{
    QWidget mainWindow;
    mainWindow.show();
    // The runner is given the main window and the fixture's services; RunStudyDialog below blocks
    // until the study dialog closes.
    CStudyDlgRunner runner(&mainWindow, Services(0));
    StudyRunParams params(kDid, kLid);
    params.mode = 0;
    params.qids = {201};
    params.title = QStringLiteral("果物");
    bool minimisedDuringRun = false;
    // Once the question shows, "!exit" is typed: the quickest way out.
    QTimer learner;
    QObject::connect(&learner, &QTimer::timeout, [&] {
        auto *study = qobject_cast<CStudyDlg *>(QApplication::activeModalWidget());
        // Polls until the study dialog is modal and its engine waits for an answer, then acts
        // once.
        if (!study || !study->Engine() || study->Engine()->State() != StudyState::Reply)
            return;
        learner.stop();
        // Read inside the run, because the runner restores the main window as soon as the dialog
        // ends.
        minimisedDuringRun = mainWindow.isMinimized();
        auto *box = ControlIds::FindAs<QLineEdit>(study, CStudyDlgControls::kAnswerBoxId);
        QTest::keyClicks(box, QStringLiteral("!exit"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    learner.start(50);
    // A run that never asks would otherwise keep the test waiting for ever.
    QTimer::singleShot(20000, [] {
        if (QWidget *study = QApplication::activeModalWidget())
            study->close();
    });
    const StudyDialogOutcome outcome = runner.RunStudyDialog(params);
    EXPECT_TRUE(minimisedDuringRun);
    EXPECT_FALSE(mainWindow.isMinimized());
    EXPECT_TRUE(outcome.accepted);
    // "!exit" yields an outcome that is both accepted and aborted.
    EXPECT_TRUE(outcome.aborted);
}

} // namespace
