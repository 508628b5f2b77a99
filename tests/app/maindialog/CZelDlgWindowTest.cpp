/*
 * These tests start the program over the installed sample database through RunMainWindow and run
 * each body once the main window shows. They switch tabs with F2 to F6, trigger menu actions and
 * read back counts, page models and database rows. Each test gets its own fixture of user folders,
 * runtime environment and in-memory credential store. Clicks that start a run or open a dialog
 * block in a modal loop, so they are answered from inside it: RunAnswerer and MessageAnswerer poll
 * on a timer, and WhenModalShown handlers are registered before the action that opens their
 * window.
 */
#include "app/learners/CAddUserDlg.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "app/learners/CUserManageDlg.h"
#include "app/CZelApp.h"
#include "app/maindialog/CZelDlg.h"
#include "app/maindialog/MainDialogCommandTable.h"
#include "app/maindialog/MainDialogMenus.h"
#include "app/choosers/StudyModeNames.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/QuestionIds.h"
#include "planning/questionlog/CTabpageQuestionlog.h"
#include "planning/questionlog/QuestionlogListModel.h"
#include "planning/loginfo/CTabpageLoginfo.h"
#include "planning/ranking/CTabpageRanking.h"
#include "planning/selsection/CTabpageSelsection.h"
#include "planning/ranking/RankingInfoView.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "planning/smartlearning/CTabpageSmartlearningGraph.h"
#include "planning/smartlearning/SmartLearningListModel.h"
#include "print/CPrintSheetDlg.h"
#include "print/CPrintToolDlg.h"
#include "platform/ControlIds.h"
#include "tests/support/MainWindowRun.h"
#include "tests/support/MemoryCredentialStore.h"
#include "study/StudyEngine.h"
#include "study/result/CStudyResultDlg.h"
#include "study/window/CStudyDlg.h"
#include "study/window/CStudyDlgControls.h"
#include "tests/support/FakeStartupPorts.h"
#include "tests/support/WhenModalShown.h"
#include "tests/support/InstallTree.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/ScopedUserFolders.h"
#include "tests/support/UrlRecorder.h"
#include "tests/support/TestHttpServer.h"
#include "app/choosers/CInputNewSectionNameDlg.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "platform/CAboutDlg.h"
#include "tools/CDefragDlg.h"
#include "tools/CQuestionExportDlg.h"
#include "tools/CTrashBoxDlg.h"

#include <QAction>
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include "tests/support/ModelRows.h"

// The main window on the installed sample database: its tabs, its mode list and a run
// started from its log page, answered through the study window's own controls.

namespace {

// Slash-separated path of the set the window opens on, folder first. The SQL queries below match
// only the part after the slash against element_info names.
const QString kSampleSection = QStringLiteral("中学生向け問題/中学校 学校・教室などの単語");

// Answers a run as a learner would, watching whichever modal window is in front: the
// first `wrong` questions wrongly (then the right answer again), every other one right,
// the result dialog closed and any message box accepted.
class RunAnswerer : public QObject
{
public:
    // The timer starts at once because the start-button click does not return until the run's
    // modal windows close. Only these timer ticks can act during that time, so the answerer must
    // be built before the click.
    explicit RunAnswerer(int wrong) : wrong_(wrong)
    {
        connect(&timer_, &QTimer::timeout, this, &RunAnswerer::Step);
        timer_.start(20);
    }

    // Grows each time Step sees, in the Reply state, a change of judged total or question id. It
    // can pass the run's size, which is why the log-page test checks it with at least rather than
    // equal.
    int asked = 0;
    // Set when the result dialog is accepted; the tests use it to show that the run reached its
    // end rather than stalling.
    bool resultShown = false;

private:
    // Looks at the front modal window on each tick. The result dialog and message boxes are
    // handled first. Otherwise Step acts only on a study window whose engine holds at least one
    // answer, and that check also keeps the modulo on Answers().Size() from dividing by zero.
    void Step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *result = qobject_cast<CStudyResultDlg *>(modal)) {
            resultShown = true;
            result->accept();
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->accept();
            return;
        }
        auto *study = qobject_cast<CStudyDlg *>(modal);
        if (!study || !study->Engine() || study->Engine()->Answers().Size() == 0)
            return;
        StudyEngine &engine = *study->Engine();
        auto *box = ControlIds::FindAs<QLineEdit>(study, CStudyDlgControls::kAnswerBoxId);
        switch (engine.State()) {
        case StudyState::Reply: {
            // A question with several answers takes them one after another.
            const int judged = engine.Counters().rightAll + engine.Counters().wrongAll;
            // A change in either value marks a new question. For example, when the judged total
            // moves from 2 to 3, the next Reply is new even if the engine asks the same qid again.
            const bool newQuestion = judged != lastJudged_ || engine.CurrentQid() != lastQid_;
            // For a question already handled, Step types again only on every fifth Reply tick,
            // about 100 ms at the 20 ms interval. Without this, the same part could be typed on
            // every tick while the window is still handling the last entry.
            if (!newQuestion && ++waiting_ < 5)
                return;
            waiting_ = 0;
            if (newQuestion) {
                lastJudged_ = judged;
                lastQid_ = engine.CurrentQid();
                // Restarts the parts so that the first answer part is typed first for each new
                // question.
                part_ = 0;
                ++asked;
                // Wrong answers are typed only in the first round and only for the first wrong_
                // new questions. With wrong_ 2 and a five-question run, two questions get "zzz"
                // and three are right, which gives the 3 and 2 totals checked later.
                if (engine.Round() == StudyRound::First && wrongTyped_ < wrong_) {
                    ++wrongTyped_;
                    Type(box, QStringLiteral("zzz"));
                    return;
                }
            }
            // Cycles through the answer parts. With two parts, successive entries for one question
            // type part 0, then part 1, then part 0 again.
            Type(box, engine.Answers().GetText(part_++ % engine.Answers().Size()));
            return;
        }
        // In Reinput the right answer shown in the text control is typed back unchanged.
        case StudyState::Reinput:
            Type(box, ControlIds::FindAs<QTextEdit>(study, CStudyDlgControls::kAnswerTextId)->toPlainText());
            return;
        // Space moves the study window on from its wait to the next question.
        case StudyState::WaitNextTrigger:
            QTest::keyClick(box, Qt::Key_Space);
            return;
        default:
            return;
        }
    }

    // Clears the box first so earlier text is not joined to the new entry, then types the text and
    // submits it with Return.
    static void Type(QLineEdit *box, const QString &text)
    {
        box->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // How many first-round questions get a wrong entry; 0 answers every question right.
    int wrong_;
    // Starts at -1, below any real total or id, so the first Reply tick always counts as a new
    // question.
    int lastJudged_ = -1;
    int lastQid_ = -1;
    int part_ = 0;
    // Ticks spent in Reply on a question already handled; reset to 0 before each entry.
    int waiting_ = 0;
    int wrongTyped_ = 0;
    // Owned by the answerer, so Step stops when the answerer leaves scope.
    QTimer timer_;
};

// Members are built in declaration order (folders, runtime, credentials) and torn down in reverse
// after each test.
class CZelDlgWindowTest : public ::testing::Test
{
protected:
    // Starts the program on the account; the body runs on the main window once it shows.
    void WithMainWindow(const std::function<void(CZelApp &, CZelDlg &)> &body)
    {
        // QuickOptions runs in the startup hook, before the main window shows, so every run in a
        // test already uses the short settings.
        RunMainWindow(credentials, [](CZelApp &app) { QuickOptions(app.Options()); }, body);
    }

    // Nothing waits for a key or a clock in a run.
    static void QuickOptions(CUserOptions &options)
    {
        // Turns off all six limit options so that no countdown holds a question in a state
        // RunAnswerer does not handle.
        for (auto limit : {UserOption::UseReplyStartLimitJe, UserOption::UseReplyLimitEj, UserOption::UseShowLimitEj4,
                           UserOption::UseReplyLimitEj4, UserOption::UseShowLimitJe4, UserOption::UseReplyLimitJe4})
            options[limit].Set(false);
        options[UserOption::NoMistakeFlash].Set(true);
        options[UserOption::StopAfterAnswer].Set(false);
        // The 10 ms pauses after a right or wrong answer are shorter than RunAnswerer's 20 ms
        // tick.
        options[UserOption::CorrectWaitMsec].Set(10);
        options[UserOption::IncorrectWaitMsec].Set(10);
        // Keeps runs from adding to the smart-learning list, so that list stays as the first run
        // left it for the smart-learning tests.
        options[UserOption::AddToSmartlearninglistAfterLearning].Set(false);
    }

    // Finds a control by its id anywhere under the main window; the tests cast or use the result
    // without a null check.
    static QWidget *Control(CZelDlg &dialog, int id) { return ControlIds::Find(&dialog, id); }

    ScopedUserFolders folders;
    RuntimeTestEnvironment runtime;
    MemoryCredentialStore credentials;
};

TEST_F(CZelDlgWindowTest, AtItsSmallestSizeEveryPageShowsAllItsControlsWhole)
{
    WithMainWindow([](CZelApp &, CZelDlg &dialog) {
        // Takes the window down to its minimum size and processes events so that every layout
        // below is measured at that size.
        dialog.resize(CZelDlg::kMinWidth, CZelDlg::kMinHeight);
        QCoreApplication::processEvents();
        // Ties the minimum constants to 780 by 560, so a change to them must also change this
        // line.
        ASSERT_EQ(dialog.size(), QSize(780, 560));
        // The window's own controls above the pages and the section bar.
        EXPECT_EQ(LayoutFaults(&dialog).filter(QStringLiteral("leaves")), QStringList());
        for (QAbstractButton *button : Control(dialog, CZelDlg::kSectionBarId)->findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(&dialog))
                continue;
            // Each line of a button's text is measured on its own with a 12-pixel allowance. For
            // example, a 100-pixel line needs a button at least 112 pixels wide.
            for (const QString &line : button->text().split(u'\n', Qt::SkipEmptyParts))
                EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(line) + 12, button->width()) << line.toStdString();
        }
        // The toolbar keeps every mode button on it rather than behind its extension.
        QToolBar *toolBar = dialog.Menus().ToolBar();
        // Covers the seven mode commands; each toolbar action is looked up by the object name
        // "tool" followed by the command id.
        for (int id : {MainDialogCommand::kModeCard, MainDialogCommand::kModeFourChoice,
                       MainDialogCommand::kModeFourChoiceR, MainDialogCommand::kModeTyping,
                       MainDialogCommand::kModeTypingR, MainDialogCommand::kModeSpeedReply,
                       MainDialogCommand::kModeDictation}) {
            QAction *button = toolBar->findChild<QAction *>(QStringLiteral("tool%1").arg(id));
            ASSERT_NE(button, nullptr) << id;
            QWidget *shown = toolBar->widgetForAction(button);
            ASSERT_NE(shown, nullptr) << id;
            EXPECT_TRUE(shown->isVisible()) << button->text().toStdString();
            // The action's widget rectangle, mapped into toolbar coordinates, must lie inside the
            // toolbar. A button pushed behind the extension would be hidden or fall outside it.
            EXPECT_TRUE(toolBar->rect().contains(QRect(shown->mapTo(toolBar, QPoint(0, 0)), shown->size())))
                << button->text().toStdString();
        }
        // With ZEL_SCREENSHOT_DIR set, each page is saved as a picture at this size and at
        // the largest, for a person to look at.
        const QString shots = qEnvironmentVariable("ZEL_SCREENSHOT_DIR");
        // Does nothing unless the environment variable is set, so ordinary runs write no files.
        const auto shoot = [&dialog, &shots] {
            if (shots.isEmpty())
                return;
            QCoreApplication::processEvents();
            // The file name carries the size and the active tab, for example
            // main-780x560-tab2.png.
            const QString file = QStringLiteral("%1/main-%2x%3-tab%4.png")
                                     .arg(shots).arg(dialog.width()).arg(dialog.height()).arg(dialog.ActiveTab());
            EXPECT_TRUE(dialog.grab().save(file)) << file.toStdString();
        };
        // F2 to F6 select tabs 0 to 4, matching the cases in the tab test.
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6}) {
            QTest::keyClick(&dialog, key);
            QCoreApplication::processEvents();
            // Reads the page of whichever tab the key made active, so a key that fails to switch
            // is checked against the old page.
            QWidget *page = dialog.Page(dialog.ActiveTab());
            EXPECT_EQ(LayoutFaults(page), QStringList()) << "page " << dialog.ActiveTab();
            shoot();
        }
        // The smart-learning graphs have a plot about 140 pixels high at this size.
        QTest::keyClick(&dialog, Qt::Key_F6);
        // The loop above ended on F6, so this press keeps the smart-learning page; processing
        // events settles the graph's height before it is read.
        QCoreApplication::processEvents();
        EXPECT_GE(dialog.SmartLearningPage()->Graph()->height(), CTabpageSmartlearning::kMinGraphHeight);
        // The log page's totals show every row, and the run graph has room.
        QTest::keyClick(&dialog, Qt::Key_F3);
        // F3 returns to the log page; the events let its scroll areas lay out before their bars
        // are checked.
        QCoreApplication::processEvents();
        // A visible vertical bar in any scroll area on the page means some rows are cut off at
        // this size.
        for (QScrollArea *area : dialog.LogPage()->findChildren<QScrollArea *>())
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "rows hidden behind a scroll bar";
        // The largest size is only visited when pictures are wanted, so a plain run checks the
        // smallest size alone.
        if (!shots.isEmpty()) {
            dialog.resize(CZelDlg::kMaxWidth, CZelDlg::kMaxHeight);
            for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6}) {
                QTest::keyClick(&dialog, key);
                shoot();
            }
            // The forgetting curves, at both sizes.
            ControlIds::FindAs<QRadioButton>(dialog.SmartLearningPage(), CTabpageSmartlearning::kCurveGraphRadio)->click();
            // Waits up to ten seconds for the curve calculation, so the picture is not taken of an
            // unfinished graph.
            EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.SmartLearningPage()->Graph()->IsCalculating(); }, 10000));
            dialog.grab().save(shots + QStringLiteral("/main-curves-%1x%2.png").arg(dialog.width()).arg(dialog.height()));
            // Going back to the minimum size needs an event pass before the grab, so that the
            // picture shows the new layout.
            dialog.resize(CZelDlg::kMinWidth, CZelDlg::kMinHeight);
            QCoreApplication::processEvents();
            dialog.grab().save(shots + QStringLiteral("/main-curves-%1x%2.png").arg(dialog.width()).arg(dialog.height()));
        }
    });
}

TEST_F(CZelDlgWindowTest, OpensOnTheSampleSetWithTheLearnersTitleAndItsCounts)
{
    WithMainWindow([](CZelApp &app, CZelDlg &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zelvo Ver.8.2.2 【Hanako】"));
        // The window opens on the sample set, first in the recent list, with the chooser entry
        // last.
        EXPECT_EQ(dialog.Current().Path(), kSampleSection);
        auto *recent = qobject_cast<QComboBox *>(Control(dialog, CZelDlg::kRecentListId));
        EXPECT_EQ(recent->itemText(0), kSampleSection);
        EXPECT_EQ(recent->itemText(recent->count() - 1), QStringLiteral("<< 問題集の選択... >>"));
        EXPECT_GT(dialog.Counts().Question(), 5);
        // Before any run nothing has been studied, so every question still remains.
        EXPECT_EQ(dialog.Counts().Remain(), dialog.Counts().Question());
        // The context's set id is the element id of the set's element_info row.
        EXPECT_EQ(app.Context().sid, GetSqlIntNoThrowOf(sqliteplus::NewStatement(app.Connection()),
                                                        QStringLiteral("SELECT eid FROM element_info WHERE "
                                                                       "name='中学校 学校・教室などの単語'")));
    });
}

TEST_F(CZelDlgWindowTest, TabsShowTheirPageAndOnlyTheControlsThatBelongToThem)
{
    WithMainWindow([](CZelApp &, CZelDlg &dialog) {
        // One row per tab key: the tab it should select, whether the set controls and the mode
        // controls show, and the status text. An empty guide skips the status check, as for the
        // ranking tab.
        struct Case
        {
            Qt::Key key;
            int tab;
            bool setControls;
            bool modeControls;
            QString guide;
        };
        // The order ends on F2, so the caption checked after the loop is the one for the set tab.
        for (const Case &c : {Case{Qt::Key_F4, 2, true, true, QStringLiteral("覚えていない問題を探して、集中的に学習しましょう")},
                              Case{Qt::Key_F5, 3, false, false, QString()},
                              Case{Qt::Key_F6, 4, false, true, QStringLiteral("忘れてしまった問題が自動的に出題されます")},
                              Case{Qt::Key_F3, 1, true, true, QStringLiteral("『覚える』ボタンを押して学習を始めましょう")},
                              Case{Qt::Key_F2, 0, true, true, QStringLiteral("問題集の情報を確認しましょう")}}) {
            SCOPED_TRACE(c.tab);
            QTest::keyClick(&dialog, c.key);
            EXPECT_EQ(dialog.ActiveTab(), c.tab);
            // Exactly one of the five pages is visible, the one for the selected tab.
            for (int tab = 0; tab < 5; ++tab)
                EXPECT_EQ(dialog.Page(tab)->isVisible(), tab == c.tab);
            for (int id : {CZelDlg::kSetLabelId, CZelDlg::kRecentListId, CZelDlg::kChooseSetId})
                EXPECT_EQ(Control(dialog, id)->isVisible(), c.setControls);
            for (int id : {CZelDlg::kModeLabelId, CZelDlg::kModeListId, CZelDlg::kChooseModeId})
                EXPECT_EQ(Control(dialog, id)->isVisible(), c.modeControls);
            auto *status = Control(dialog, CZelDlg::kStatusBarId)->findChild<QLabel *>();
            if (!c.guide.isEmpty()) {
                EXPECT_EQ(status->text(), c.guide);
            }
        }
        auto *caption = qobject_cast<QLabel *>(Control(dialog, CZelDlg::kCaptionBarId));
        EXPECT_EQ(caption->text(), QStringLiteral("通常学習/問題集の情報"));
        // The set page fills when it shows, with the set's count.
        auto *properties = ControlIds::FindAs<QTableWidget>(dialog.Page(0), CTabpageSelsection::kPropertyList);
        // The property table is filled when the set page shows; its third row, second column holds
        // the set's question count.
        ASSERT_EQ(properties->rowCount(), 5);
        EXPECT_EQ(properties->item(2, 1)->text(), QString::number(dialog.Counts().Question()));
        // The options and the set editor have their windows now.
        EXPECT_TRUE(dialog.Menus().Action(MainDialogCommand::kOptions)->isEnabled());
        // The options, set editor, help and search commands are enabled once the window has shown.
        EXPECT_TRUE(dialog.Menus().Action(MainDialogCommand::kEditSets)->isEnabled());
        EXPECT_TRUE(dialog.Menus().Action(MainDialogCommand::kHelp)->isEnabled());
        EXPECT_TRUE(dialog.Menus().Action(MainDialogCommand::kSearch)->isEnabled());
    });
}

TEST_F(CZelDlgWindowTest, TheModeListAndTheModeCommandsChangeTheModeAndItsCounts)
{
    WithMainWindow([](CZelApp &app, CZelDlg &dialog) {
        auto *modes = qobject_cast<QComboBox *>(Control(dialog, CZelDlg::kModeListId));
        // Converts mode id 0 into its place in the combo box. The activated signal is emitted by
        // hand because setCurrentIndex alone does not emit it in Qt.
        const int typing = StudyModeListIndex(0);
        modes->setCurrentIndex(typing);
        emit modes->activated(typing);
        // Mode id 0 is the one the typing command checks, and it is also saved as the study-mode
        // option.
        EXPECT_EQ(app.Context().mid, 0);
        EXPECT_EQ(app.Options()[UserOption::StudyMode].Value(), 0);
        EXPECT_TRUE(dialog.Menus().Action(MainDialogCommand::kModeTyping)->isChecked());

        dialog.Menus().Action(MainDialogCommand::kModeFourChoice)->trigger();
        // The four-choice command moves both the context and the combo box to mode id 3.
        EXPECT_EQ(app.Context().mid, 3);
        EXPECT_EQ(modes->currentData().toInt(), 3);

        // Dictation without any voice is refused and the mode stays.
        app.Options()[UserOption::UseVoice].Set(false);
        // With every voice option off, the dictation command finds no voice and leaves mode 3 in
        // place.
        app.Options()[UserOption::UseWavVoice].Set(false);
        app.Options()[UserOption::UseAgentVoice].Set(false);
        dialog.Menus().Action(MainDialogCommand::kModeDictation)->trigger();
        EXPECT_EQ(app.Context().mid, 3);
        EXPECT_EQ(modes->currentData().toInt(), 3);
    });
}

TEST_F(CZelDlgWindowTest, ARunFromTheLogPageIsWrittenAndTheCountsFollowIt)
{
    WithMainWindow([](CZelApp &app, CZelDlg &dialog) {
        dialog.Menus().Action(MainDialogCommand::kModeTyping)->trigger();
        QTest::keyClick(&dialog, Qt::Key_F3);
        ASSERT_EQ(dialog.ActiveTab(), 1);
        // Read before the run, so the remaining count can be compared after it.
        const int usable = dialog.Counts().Question();
        dialog.LogPage()->SetQuestionCount(5);

        // With two wrong entries over five questions, the run ends with 3 right and 2 wrong.
        RunAnswerer answerer(2);
        auto *start = ControlIds::FindAs<QPushButton>(dialog.LogPage(), CTabpageLoginfo::kStartButton);
        ASSERT_TRUE(start->isEnabled());
        // The click returns only after the run's windows have closed, so the checks below see the
        // finished run.
        QTest::mouseClick(start, Qt::LeftButton);

        EXPECT_TRUE(answerer.resultShown);
        EXPECT_GE(answerer.asked, 5);
        const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(app.Connection());
        // One daily_log row for the run, five daily_question_log rows for its questions, and five
        // question_log rows under mode 0.
        EXPECT_EQ(GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT count(*) FROM daily_log")), 1);
        EXPECT_EQ(GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT count(*) FROM daily_question_log")), 5);
        EXPECT_EQ(GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT count(*) FROM question_log WHERE mid=0")), 5);
        EXPECT_EQ(dialog.Counts().Translated(), 5);
        // The remaining count drops by exactly the five questions studied.
        EXPECT_EQ(dialog.Counts().Remain(), usable - 5);
        EXPECT_EQ(dialog.Counts().totalCorrects, 3);
        EXPECT_EQ(dialog.Counts().totalIncorrects, 2);
        EXPECT_FALSE(dialog.isMinimized()) << "the main window is back after the run";
    });
}

// The questions of the sample set that the first run puts on the learner's list.
int SampleListSize(CZelApp &app)
{
    // Counts only the questions of the sample set with a non-empty answer, the ones the checks
    // below expect on the learner's list.
    return GetSqlIntNoThrowOf(sqliteplus::NewStatement(app.Connection()),
                              QStringLiteral("SELECT count(*) FROM question WHERE answer!='' AND qid IN (SELECT qid "
                                             "FROM section WHERE sid=(SELECT eid FROM element_info WHERE "
                                             "name='中学校 学校・教室などの単語'))"));
}

QString LevelCountText(CTabpageSmartlearning *page, QChar group)
{
    // Returns the first label in the level group whose text starts with "Level " and the letter,
    // or an empty string when no label matches.
    for (QLabel *label : ControlIds::Find(page, CTabpageSmartlearning::kLevelCountGroup)->findChildren<QLabel *>())
        if (label->text().startsWith(QStringLiteral("Level ") + group))
            return label->text();
    return QString();
}

std::set<int> Checked(CTabpageSmartlearning *page)
{
    // Blocks until the choice worker is done, so the checked set read next is current.
    page->ChoiceWorker().Wait(); // the page's first choice arrives after the window shows
    return page->List().Checked();
}

TEST_F(CZelDlgWindowTest, TheSmartLearningPageShowsTheListTheFirstRunMadeAndItsCounts)
{
    WithMainWindow([](CZelApp &app, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F6);
        CTabpageSmartlearning *page = dialog.SmartLearningPage();
        ASSERT_EQ(dialog.Page(4), page);
        EXPECT_TRUE(page->isVisible());
        const std::set<int> checked = Checked(page); // the list arrives with the choice
        const int listed = SampleListSize(app);
        // The sample list must hold more than ten questions for the later counts to mean anything.
        ASSERT_GT(listed, 10);
        EXPECT_EQ(page->List().Uid(), app.Context().uid);
        EXPECT_EQ(page->List().Sid(), app.Context().sid) << "the tab's set is the learner's list";
        EXPECT_EQ(page->Model()->rowCount(), listed);
        // The count is padded to five characters, so 42 reads "Level F :    42". A fresh list has
        // every question at F and none at A.
        EXPECT_EQ(LevelCountText(page, u'F'), QStringLiteral("Level F : %1").arg(listed, 5));
        EXPECT_EQ(LevelCountText(page, u'A'), QStringLiteral("Level A : %1").arg(0, 5));
        // The page checks the default question count, or the whole list when it is shorter.
        EXPECT_EQ(int(checked.size()), std::min(listed, app.Options()[UserOption::DefaultQuestionCount].Value()));
    });
}

TEST_F(CZelDlgWindowTest, ARunFromTheSmartLearningPageAsksItsChoiceAndTheRowsFollow)
{
    WithMainWindow([](CZelApp &app, CZelDlg &dialog) {
        dialog.Menus().Action(MainDialogCommand::kModeTyping)->trigger();
        QTest::keyClick(&dialog, Qt::Key_F6);
        CTabpageSmartlearning *page = dialog.SmartLearningPage();
        // Setting the spin box to 4 starts a new choice; Checked waits for it before reading.
        ControlIds::FindAs<QSpinBox>(page, CTabpageSmartlearning::kCountSpin)->setValue(4);
        const std::set<int> chosen = Checked(page);
        ASSERT_EQ(chosen.size(), 4u);

        // No wrong entries, so every chosen question is answered right in the first round.
        RunAnswerer answerer(0);
        QTest::mouseClick(ControlIds::FindAs<QPushButton>(page, CTabpageSmartlearning::kStartButton), Qt::LeftButton);

        EXPECT_TRUE(answerer.resultShown);
        const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(app.Connection());
        std::vector<int> askedIds;
        ASSERT_TRUE(QueryIntColumn(handle, askedIds, QStringLiteral("SELECT qid FROM daily_question_log")));
        // The run asks exactly the four checked questions, neither more nor others.
        EXPECT_EQ(std::set<int>(askedIds.begin(), askedIds.end()), chosen);
        // The four studied questions leave four rows in memory_rate.
        EXPECT_EQ(GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT count(*) FROM memory_rate")), 4);

        // The rows show the study just made, and the next choice leaves the fresh questions.
        int studiedRows = 0;
        // Column 4 holds "-" for a question not yet studied. Each chosen row must now show
        // something else, and exactly four rows match.
        for (int row = 0; row < page->Model()->rowCount(); ++row) {
            const QString studied = page->Model()->index(row, 4).data().toString();
            if (chosen.count(page->List().QidAt(row))) {
                EXPECT_NE(studied, QStringLiteral("-"));
                ++studiedRows;
            }
        }
        EXPECT_EQ(studiedRows, 4);
        // The next choice skips all four studied questions and still checks four others.
        for (int qid : Checked(page))
            EXPECT_EQ(chosen.count(qid), 0u) << qid;
        EXPECT_EQ(Checked(page).size(), 4u);
    });
}

TEST_F(CZelDlgWindowTest, ChangingTheLearnerShowsTheNewLearnersList)
{
    WithMainWindow([](CZelApp &app, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F6);
        CTabpageSmartlearning *page = dialog.SmartLearningPage();
        const int firstUid = page->List().Uid();
        const int firstList = page->List().Sid();
        // The list arrives with the page's first choice, just after the window shows.
        const int listed = SampleListSize(app);
        // Waits up to ten seconds for the model to reach the list size, since the rows arrive with
        // the page's first choice.
        ASSERT_TRUE(QTest::qWaitFor([page, listed] { return page->Model()->rowCount() == listed; }, 10000));

        // Each nested handler is registered before the click that opens its window: the add dialog
        // before Add, and the confirmation box before OK.
        WhenModalShown<CUserManageDlg>([](CUserManageDlg *manage) {
            WhenModalShown<CAddUserDlg>([](CAddUserDlg *add) {
                QTest::keyClicks(ControlIds::FindAs<QLineEdit>(add, CAddUserDlg::kNameId), QStringLiteral("Taro"));
                add->accept();
            });
            ControlIds::FindAs<QPushButton>(manage, CUserManageDlg::kAddId)->click();
            auto *list = ControlIds::FindAs<QListWidget>(manage, CUserManageDlg::kListId);
            // The newly added learner is the last row, and selecting it makes it the learner OK
            // switches to.
            list->setCurrentRow(list->count() - 1);
            WhenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
            ControlIds::FindAs<QPushButton>(manage, CUserManageDlg::kOkId)->click();
        });
        // OnCommand returns after the user dialog closes, so the learner change has happened by
        // the next line.
        dialog.OnCommand(MainDialogCommand::kUsers);

        ASSERT_NE(app.Context().uid, firstUid);
        EXPECT_EQ(page->List().Uid(), app.Context().uid);
        // The new learner gets a list of its own, with a set id different from the first
        // learner's.
        EXPECT_NE(page->List().Sid(), firstList);
        EXPECT_EQ(page->List().Sid(), app.Context().sid);
        // The new learner's list is new and empty, where the first learner's held the sample set.
        EXPECT_EQ(page->Model()->rowCount(), 0);
        EXPECT_TRUE(Checked(page).empty());
        EXPECT_EQ(LevelCountText(page, u'F'), QStringLiteral("Level F : %1").arg(0, 5));
    });
}

TEST_F(CZelDlgWindowTest, ClosingWhileALevelCalculationRunsEndsIt)
{
    WithMainWindow([](CZelApp &, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F6);
        CTabpageSmartlearning *page = dialog.SmartLearningPage();
        // The longest period makes the longest calculation; the window closes at once.
        auto *period = ControlIds::FindAs<QComboBox>(page, CTabpageSmartlearning::kPeriodCombo);
        // The last entry in the period box is used because the longest period makes the
        // calculation run longest.
        period->setCurrentIndex(period->count() - 1);
        // The body returns right after the thread starts, so the window closes while the worker is
        // still running.
        page->StartLevelCalcThread();
    });
    // Reaching here means the window went, with its worker, without hanging or crashing.
    SUCCEED();
}

TEST_F(CZelDlgWindowTest, TheToolCommandsOpenTheirWindowsFromTheMenu)
{
    WithMainWindow([](CZelApp &app, CZelDlg &dialog) {
        using namespace MainDialogCommand;
        // All eight tool commands must be enabled before any of them is triggered.
        for (int id : {kTrashBox, kCreateSetFromQuestions, kExport, kDefrag, kReadme, kHomePage, kOptions, kEditSets})
            EXPECT_TRUE(dialog.Menus().Action(id)->isEnabled()) << id;

        QStringList opened;
        // Each handler is registered just before its trigger, records the window title and
        // rejects, so the three titles are collected in trigger order.
        WhenModalShown<CTrashBoxDlg>([&](CTrashBoxDlg *w) { opened << w->windowTitle(); w->reject(); });
        dialog.Menus().Action(kTrashBox)->trigger();
        WhenModalShown<CQuestionExportDlg>([&](CQuestionExportDlg *w) { opened << w->windowTitle(); w->reject(); });
        dialog.Menus().Action(kExport)->trigger();
        WhenModalShown<CDefragDlg>([&](CDefragDlg *w) { opened << w->windowTitle(); w->reject(); });
        dialog.Menus().Action(kDefrag)->trigger();
        EXPECT_EQ(opened, (QStringList{QStringLiteral("ゴミ箱"), QStringLiteral("問題集のファイル出力"), QStringLiteral("デフラグ")}));

        // A set of the questions the log page would run, beside the current set.
        const auto handle = sqliteplus::NewStatement(app.Connection());
        // Filled by the box that asks to confirm the new set, which shows after the name dialog is
        // accepted.
        QString confirmation;
        WhenModalShown<CInputNewSectionNameDlg>([&](CInputNewSectionNameDlg *w) {
            w->findChild<QLineEdit *>()->setText(QStringLiteral("復習用"));
            WhenModalShown<QMessageBox>([&](QMessageBox *box) {
                confirmation = box->text();
                box->button(QMessageBox::Yes)->click();
            });
            w->accept();
        });
        dialog.Menus().Action(kCreateSetFromQuestions)->trigger();
        // The new set is looked up by its name in the same folder as the current set.
        const int folder = zdb3::GetParentFolderId(handle, app.Context().sid);
        const int made = zdb3::GetChildIdByName(handle, folder, QStringLiteral("復習用"));
        ASSERT_GT(made, 0);
        std::vector<int> qids;
        zdb3::GetSectionQuestionIds(handle, qids, made);
        EXPECT_FALSE(qids.empty());
        EXPECT_TRUE(confirmation.startsWith(QStringLiteral("問題集\n\n中学生向け問題/復習用\n\nを作成します。")));
        // The confirmation ends with the question count of the set that was made.
        EXPECT_TRUE(confirmation.endsWith(QStringLiteral("問題数：%1 個").arg(qids.size())));

        // Records URLs with these schemes instead of opening them.
        UrlRecorder desktop{{"file", "http", "https"}};
        // The readme opens without a question, while the home page asks first, so the box handler
        // is set only before the home-page trigger.
        dialog.Menus().Action(kReadme)->trigger();
        QString asked;
        WhenModalShown<QMessageBox>([&](QMessageBox *box) {
            asked = box->windowTitle() + u'|' + box->text();
            box->button(QMessageBox::Yes)->click();
        });
        dialog.Menus().Action(kHomePage)->trigger();
        EXPECT_EQ(asked, QStringLiteral("Open URL|作者のサイトを開きますか？"));
        // Two URLs are recorded, in trigger order: the readme file, then the home page.
        ASSERT_EQ(desktop.opened.size(), 2);
        EXPECT_TRUE(desktop.opened[0].toLocalFile().endsWith(QStringLiteral("/share/zel7/Readme.txt")));
        EXPECT_EQ(desktop.opened[1].toString(), CAboutDlg::kMakerAddress + QStringLiteral("?t=r:ZEL8.2.2"));
    });
}

} // namespace

TEST_F(CZelDlgWindowTest, PrintCommandsOpenTheSheetPrinterAndTheCardToolOverTheSetsAnsweredQuestions)
{
    WithMainWindow([](CZelApp &app, CZelDlg &dialog) {
        std::vector<int> withAnswer;
        // The sheet printer must receive exactly these answered question ids of the current set,
        // in the same order.
        ASSERT_TRUE(zdb3::GetQuestionIdsWithAnswer(sqliteplus::NewStatement(app.Connection()), withAnswer,
                                                   app.Context().sid));
        ASSERT_FALSE(withAnswer.empty());
        const QString templates = app.Settings()[SystemSetting::PrintTempleteFolder].Value();
        EXPECT_TRUE(templates.startsWith(app.Settings()[SystemSetting::DataFolderPath].Value()));
        // The template folder lies under the data folder and holds default.ini, copied there by
        // the first run.
        EXPECT_TRUE(QFile::exists(templates + QStringLiteral("/default.ini"))) << "copied at the first run";

        int sheets = 0;
        auto closeSheet = [&](CPrintSheetDlg *sheet) {
            ++sheets;
            EXPECT_EQ(sheet->Qids(), withAnswer);
            EXPECT_EQ(sheet->JobName(), QStringLiteral("ZelPrint - 中学校 学校・教室などの単語"));
            sheet->reject();
        };
        // A handler serves one opening, so it is registered again before the Ctrl+P press.
        WhenModalShown<CPrintSheetDlg>(closeSheet);
        dialog.OnCommand(MainDialogCommand::kPrint);
        WhenModalShown<CPrintSheetDlg>(closeSheet);
        // The window is made active again and the test waits for it, so the shortcut reaches the
        // main window after the printer dialog closes.
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(sheets, 2);

        bool cardTool = false;
        WhenModalShown<CPrintToolDlg>([&](CPrintToolDlg *tool) {
            cardTool = true;
            tool->reject();
        });
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(cardTool);
    });
}

// Accepts every message box that shows, keeping its caption and text.
class MessageAnswerer : public QObject
{
public:
    // Checks every 10 ms for a message box in front. It clicks Yes when the box has one, otherwise
    // OK, and only while the object is alive.
    MessageAnswerer()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // Each box is kept as its title and text joined by a bar.
                texts << box->windowTitle() + u'|' + box->text();
                QAbstractButton *yes = box->button(QMessageBox::Yes);
                (yes ? yes : box->button(QMessageBox::Ok))->click();
            }
        });
        timer_.start(10);
    }
    QStringList texts;

private:
    QTimer timer_;
};

TEST_F(CZelDlgWindowTest, TheQuestionHistoryPageReloadsWhenShownAfterTheSetChanged)
{
    WithMainWindow([](CZelApp &app, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F4);
        CTabpageQuestionlog *page = dialog.QuestionLogPage();
        ASSERT_EQ(dialog.Page(2), page);
        // The row count taken at the first show is the base for the reload check at the end.
        const int rows = page->Model()->rowCount();
        EXPECT_GT(rows, 5);
        // The total label reads a slash and the set's question count, for example "/ 40".
        EXPECT_EQ(page->TotalLabel()->text(), QStringLiteral("/ %1").arg(dialog.Counts().Question()));

        QTest::keyClick(&dialog, Qt::Key_F3);
        const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(app.Connection());
        // Adds question 9000001 to the current set while the history page is hidden.
        ASSERT_TRUE(modelrows::AddQuestion(handle, modelrows::Question(9000001, QStringLiteral("新しい"), QStringLiteral("new")),
                                           app.Context().sid));
        dialog.Menus().Action(MainDialogCommand::kModeTyping)->trigger();
        // The mode command refreshes the window, and the hidden page stays empty until its tab
        // shows again.
        EXPECT_EQ(page->Model()->rowCount(), 0) << "the hidden page waits until it is shown";
        QTest::keyClick(&dialog, Qt::Key_F4);
        // Showing the page reloads it, with one row more than before for the added question.
        EXPECT_EQ(page->Model()->rowCount(), rows + 1);
    });
}

TEST_F(CZelDlgWindowTest, TheRankingPagesStartButtonAndARunSendTheTotals)
{
    TestHttpServer server;
    // The reply sets rank 3 of 10 users and acknowledges the points with newpoint.
    server.SetReply(200, "rank=3\nusers=10\nnewpoint=120\n");
    WithMainWindow([&server](CZelApp &app, CZelDlg &dialog) {
        // Points the ranking requests at the local test server.
        app.Settings()[SystemSetting::RankingServer].Set(server.Address());
        PointInfoFile &points = app.PointInfo();
        const QString name = app.Settings()[SystemSetting::UserName].Value();
        // The learner's record is made by the first run or the page's first show.
        const int found = points.Find(name);
        // Uses the learner's existing record or adds one, then gives it the ranking id that the
        // request sends.
        points.At(found >= 0 ? found : points.AddRecord(name)).SetRankingId(QStringLiteral("hana"));
        // No id edit exists before the page's first show, so the lookup returns null.
        EXPECT_EQ(ControlIds::FindAs<QLineEdit>(dialog.RankingPage(), CTabpageRanking::kIdEdit), nullptr)
            << "the page is built when it is first shown, not with the window";
        QTest::keyClick(&dialog, Qt::Key_F5);
        dialog.RankingPage()->ShowRankInfo();
        {
            // The block limits the answerer to the start command, so it is gone before the later
            // run, where RunAnswerer handles boxes itself.
            MessageAnswerer messages;
            dialog.OnCommand(MainDialogCommand::kStart);
            EXPECT_EQ(messages.texts, QStringList());
        }
        ASSERT_EQ(server.Requests().size(), 1);
        // The single request begins with the ranking id and an empty pass.
        EXPECT_TRUE(server.Requests()[0].RawQuery().startsWith("id=hana&pass=&ver=8.2.2&"));
        // The rank from the reply is stored in the learner's record.
        EXPECT_EQ(points.At(points.Find(name)).TotalRank(), 3);
        dialog.RankingPage()->SetCurrentTab(1);
        ASSERT_FALSE(dialog.RankingPage()->InfoView()->Rows().empty());
        // The info view's first row is built from the reply's rank and user count.
        EXPECT_EQ(dialog.RankingPage()->InfoView()->Rows().front().value, QStringLiteral("3 位（10 人中）"));
        auto *status = Control(dialog, CZelDlg::kStatusBarId)->findChild<QLabel *>();
        EXPECT_EQ(status->text(), QStringLiteral("インターネットランキング情報の確認と更新ができます"));

        // After a run the totals go by themselves, with the rank message.
        app.Options()[UserOption::RankingAutoUpdate].Set(true);
        // With auto update on, a three-question run from the log page should send the totals
        // without any click on the ranking page.
        dialog.Menus().Action(MainDialogCommand::kModeTyping)->trigger();
        QTest::keyClick(&dialog, Qt::Key_F3);
        dialog.LogPage()->SetQuestionCount(3);
        RunAnswerer answerer(0);
        QTest::mouseClick(ControlIds::FindAs<QPushButton>(dialog.LogPage(), CTabpageLoginfo::kStartButton),
                          Qt::LeftButton);
        ASSERT_TRUE(answerer.resultShown);
        ASSERT_EQ(server.Requests().size(), 2);
        // Three right and none wrong, from a run with no wrong entries.
        EXPECT_TRUE(server.Requests()[1].RawQuery().contains("&nc=3&ni=0&"));
        // The reply's newpoint clears the pending points, while the pending correct count is left
        // in place.
        EXPECT_EQ(points.At(points.Find(name)).PendingTotal().Points(), 0) << "acknowledged by newpoint";
        EXPECT_GT(points.At(points.Find(name)).PendingTotal().Correct(), 0) << "not acknowledged";
    });
}

TEST_F(CZelDlgWindowTest, CtrlQWritesTheSmartLearningListsRateTable)
{
    QTemporaryDir out;
    WithMainWindow([&out](CZelApp &, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F6);
        const QString path = out.filePath(QStringLiteral("rates.xls"));
        QString proposed;
        // Replaces the save dialog: it records the offered name, returns the temporary path and
        // reports a choice made.
        dialog.SmartLearningPage()->SetSaveFileChooser([&](QWidget *, const QString &offered, QString &chosen) {
            proposed = offered;
            chosen = path;
            return true;
        });
        MessageAnswerer messages;
        QTest::keyClick(&dialog, Qt::Key_Q, Qt::ControlModifier);
        // The offered name pads the period to three digits, so a 30-day period gives
        // wholerate030.xls.
        EXPECT_TRUE(proposed.endsWith(QStringLiteral("/wholerate%1.xls")
                                          .arg(dialog.SmartLearningPage()->PeriodDays(), 3, 10, QChar(u'0'))));
        // A single box reports that the export finished.
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("ZEL7|出力完了")});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The written file holds exactly 1000 CRLF line ends.
        EXPECT_EQ(file.readAll().count("\r\n"), 1000);
    });
}
