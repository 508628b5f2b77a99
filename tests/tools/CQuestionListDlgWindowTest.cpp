/*
 * Window tests of CQuestionListDlg over a ListingDatabase and a FakeQuestionPort that records
 * speech, dictionary openings and sound stops. They cover the opening size and spacing, the
 * spacing choices, keys and copying, long lines, sideways scrolling and saved settings. They also
 * cover editing and searching from a line, the context menu, and a list opened while another
 * connection holds the database or after the question table is gone. Nested modal dialogs and
 * popups are answered through OnNextModal and ChooseInNextPopup, registered before the click that
 * opens them.
 */
#include "db/zdb3/RowLoading.h"
#include "platform/ControlIds.h"
#include "platform/ListCellHead.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/HeldDatabaseEdit.h"
#include "tests/tools/ListingDatabase.h"
#include "tests/support/QuestionToolsWindowSupport.h"
#include "tools/CQuestionListDlg.h"
#include "tools/CSearchDlg.h"
#include "tools/CTransEditDlg.h"
#include "tools/QuestionContextMenu.h"
#include "tools/QuestionListing.h"
#include "tools/UniformLineView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The dialog is built in SetUp but only shown in Open, after its settings are applied, so a test
// may replace it with one of its own first. Rows are mapped to question ids through the model's
// Qt::UserRole data.
class CQuestionListDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        dialog = std::make_unique<CQuestionListDlg>(db.handle, ListingDatabase::Qids(), QStringLiteral("基本"), port,
                                                    QString());
    }

    // Settings must be set before show() so the dialog opens at the size and spacing they carry.
    void Open(const CQuestionListDlgSettings &settings = {})
    {
        dialog->SetSettings(settings);
        dialog->show();
    }

    // The text each row displays. For a long line this is only its head, while dialog->LineText
    // gives the whole line.
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < dialog->LineCount(); ++i)
            lines << dialog->List()->model()->index(i, 0).data().toString();
        return lines;
    }

    // Builds the listing straight through QuestionListing for a spacing, so the dialog's lines can
    // be compared without a fixture file.
    QStringList Listing(int width, bool blankLines) const
    {
        QuestionListing listing;
        listing.Build(ListingDatabase::Qids(), db.handle, width, blankLines);
        return listing.Lines();
    }

    template <class T>
    T *Control(int id) const { return ControlIds::FindAs<T>(dialog.get(), id); }
    void Click(int id) { Control<QAbstractButton>(id)->click(); }
    QLineEdit *SpacingEdit() const { return Control<QLineEdit>(CQuestionListDlg::IDC_SPACING_EDIT); }

    // A question spans several rows; this returns the first row carrying its id, or -1 when none
    // does.
    int RowOf(int qid) const
    {
        for (int i = 0; i < dialog->LineCount(); ++i)
            if (QidOfRow(i) == qid)
                return i;
        return -1;
    }

    // A row with no id under Qt::UserRole gives 0, as QVariant::toInt does on an empty value.
    int QidOfRow(int row) const { return dialog->List()->model()->index(row, 0).data(Qt::UserRole).toInt(); }

    // Builds a mouse context-menu event at the row's centre, with its global position, and sends
    // it straight to the viewport as a right-click would arrive.
    void RightClickRow(int row)
    {
        UniformLineView *list = dialog->List();
        const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, list->viewport()->mapToGlobal(point));
        QApplication::sendEvent(list->viewport(), &event);
    }

    ListingDatabase db;
    FakeQuestionPort port;
    std::unique_ptr<CQuestionListDlg> dialog;
};

// With default settings the dialog opens at 750 x 520 with blank lines on. The best fit for this
// data, 49, is shown as a typed number.
TEST_F(CQuestionListDlgTest, OpensWithTheBestFitAndABlankLineAfterEachQuestion)
{
    Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("基本 [5] - 問題一覧"));
    EXPECT_EQ(dialog->size(), QSize(750, 520));
    EXPECT_TRUE(Control<QCheckBox>(CQuestionListDlg::IDC_BLANK_LINE)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(CQuestionListDlg::IDC_SPACING_NUMBER)->isChecked());
    EXPECT_EQ(SpacingEdit()->text(), QStringLiteral("49"));
    EXPECT_EQ(Lines(), ListingDatabase::FixtureLines(QStringLiteral("fit-blank.txt")));
    EXPECT_EQ(QidOfRow(2), 1000001);
    EXPECT_TRUE(dialog->List()->font().fixedPitch());
}

// The percent signs must come through unchanged rather than be taken as placeholders for
// arguments.
TEST_F(CQuestionListDlgTest, ASetNameHoldingPercentSignsStandsInTheTitleAsItIs)
{
    CQuestionListDlg named(db.handle, ListingDatabase::Qids(), QStringLiteral("%1 と %2"), port, QString());
    named.show();
    EXPECT_EQ(named.windowTitle(), QStringLiteral("%1 と %2 [5] - 問題一覧"));
}

TEST_F(CQuestionListDlgTest, SpacingChoicesRefillTheListing)
{
    // The three values are the width, height and spacing that Settings() later reports.
    Open({800, 600, 32});
    EXPECT_EQ(dialog->size(), QSize(800, 600));
    EXPECT_EQ(SpacingEdit()->text(), QStringLiteral("32"));
    EXPECT_TRUE(Control<QRadioButton>(CQuestionListDlg::IDC_SPACING_NUMBER)->isChecked());
    // Blank lines start on, so this click turns them off before the width-32 fixture is compared.
    Click(CQuestionListDlg::IDC_BLANK_LINE);
    EXPECT_EQ(Lines(), ListingDatabase::FixtureLines(QStringLiteral("width32.txt")));

    Click(CQuestionListDlg::IDC_SPACING_4);
    EXPECT_EQ(dialog->Spacing(), 4);
    EXPECT_EQ(Lines(), ListingDatabase::FixtureLines(QStringLiteral("width4.txt")));
    Click(CQuestionListDlg::IDC_SPACING_128);
    EXPECT_EQ(Lines(), Listing(128, false));

    // A number outside 0-300 becomes 10, in the field and in the listing.
    for (const char *typed : {"301", "-1"}) {
        SpacingEdit()->setText(QString::fromLatin1(typed));
        EXPECT_EQ(SpacingEdit()->text(), QStringLiteral("10")) << typed;
        EXPECT_EQ(dialog->Spacing(), 10) << typed;
        EXPECT_EQ(Lines(), Listing(10, false)) << typed;
    }
    Click(CQuestionListDlg::IDC_SPACING_64);
    EXPECT_EQ(dialog->Spacing(), 64);
    // Best fit puts its computed 49 back in the field and selects the number choice rather than a
    // preset button.
    Click(CQuestionListDlg::IDC_BEST_FIT);
    EXPECT_EQ(SpacingEdit()->text(), QStringLiteral("49"));
    EXPECT_TRUE(Control<QRadioButton>(CQuestionListDlg::IDC_SPACING_NUMBER)->isChecked());
    EXPECT_EQ(dialog->Spacing(), 49);
}

TEST_F(CQuestionListDlgTest, KeysWalkTheLinesCopyOneAndEscapeCloses)
{
    Open();
    // Focus on the list sends the key clicks to it rather than to another control.
    dialog->List()->setFocus();
    dialog->SetCurrentRow(0);
    QTest::keyClick(dialog->List(), Qt::Key_End);
    EXPECT_EQ(dialog->CurrentRow(), dialog->LineCount() - 1);
    QTest::keyClick(dialog->List(), Qt::Key_Home);
    QTest::keyClick(dialog->List(), Qt::Key_Down);
    EXPECT_EQ(dialog->CurrentRow(), 1);
    QTest::keyClick(dialog->List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), dialog->LineText(1));
    QTest::keyClick(dialog->List(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// A 3000-character question shows only its first kListCellChars characters in its row, while
// LineText and the clipboard hold all of it.
TEST_F(CQuestionListDlgTest, ALongLineShowsItsHeadAndIsCopiedWhole)
{
    const QString longText = QString(3000, u'q');
    ASSERT_TRUE(modelrows::AddQuestion(db.handle, modelrows::QuestionInNoMode(2000000, longText, QStringLiteral("a"))));
    dialog = std::make_unique<CQuestionListDlg>(db.handle, std::vector<int>{2000000}, QStringLiteral("長い"), port, QString());
    Open();
    ASSERT_EQ(dialog->LineText(0), longText) << "stacked: the text is its own line";
    EXPECT_EQ(Lines().value(0), QString(kListCellChars, u'q'));
    dialog->List()->setFocus();
    dialog->SetCurrentRow(0);
    QTest::keyClick(dialog->List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), longText);
}

// At spacing 128 the lines are wider than a 600-pixel window. The scroll range plus the viewport
// width must reach the widest line, and best fit must bring the range back to 0.
TEST_F(CQuestionListDlgTest, AtAWideSpacingTheAnswersScrollIntoViewInsteadOfBeingCut)
{
    Open({600, 400, 128});
    QScrollBar *sideways = dialog->List()->horizontalScrollBar();
    // The scroll range is set once layout has run, so it is waited for rather than read at once.
    ASSERT_TRUE(WaitUntil([sideways] { return sideways->maximum() > 0; }));
    int widest = 0;
    for (int row = 0; row < dialog->LineCount(); ++row)
        widest = std::max(widest, dialog->List()->fontMetrics().horizontalAdvance(dialog->LineText(row)));
    EXPECT_GE(sideways->maximum() + dialog->List()->viewport()->width(), widest);
    Click(CQuestionListDlg::IDC_BEST_FIT);
    EXPECT_TRUE(WaitUntil([sideways] { return sideways->maximum() == 0; })) << "the fit lines fit the window";
}

TEST_F(CQuestionListDlgTest, ClosingKeepsTheSpacingAndResizingTheSize)
{
    Open();
    Click(CQuestionListDlg::IDC_SPACING_32);
    dialog->resize(900, 640);
    // The stored width follows a resize only after events are handled, so the test waits for it
    // before closing.
    ASSERT_TRUE(WaitUntil([this] { return dialog->Settings().width == 900; }));
    Click(CQuestionListDlg::IDCLOSE_BUTTON);
    EXPECT_EQ(dialog->Settings().periodSize, 32);
    EXPECT_EQ(dialog->Settings().width, 900);
    EXPECT_EQ(dialog->Settings().height, 640);
}

TEST_F(CQuestionListDlgTest, EditingALineSavesItsQuestionAndShowsItAgain)
{
    Open();
    const int row = RowOf(1000001) + 1; // the question's second line
    dialog->SetCurrentRow(row);
    // Set up before the click that opens the edit dialog: it types into the second answer field
    // and confirms.
    OnNextModal<CTransEditDlg>([](CTransEditDlg *edit) {
        ControlIds::FindAs<QLineEdit>(edit, CTransEditDlg::IDC_ANSWER1 + 1)->setText(QStringLiteral("dash"));
        ControlIds::FindAs<QAbstractButton>(edit, CTransEditDlg::IDOK_BUTTON)->click();
    });
    Click(CQuestionListDlg::IDC_EDIT_BUTTON);
    // The new answer is in the database and on the shown line, and the current row is kept.
    EXPECT_EQ(zdb3::LoadQuestion(db.handle, 1000001).GetAnswer(1), QStringLiteral("dash"));
    EXPECT_TRUE(dialog->LineText(row).endsWith(QStringLiteral("dash")));
    EXPECT_EQ(dialog->CurrentRow(), row);
    // A study run that opened the list is handed the question as stored.
    ASSERT_EQ(dialog->EditedQuestions().size(), 1u);
    EXPECT_EQ(dialog->EditedQuestions().at(1000001).GetAnswer(1), QStringLiteral("dash"));
}

TEST_F(CQuestionListDlgTest, AnEditWaitsForAHeldDatabaseOffTheWindowAndKeepsWhatWasTypedWhileItStaysInUse)
{
    Open();
    // For each held-lock case, the first function starts an edit of question 1000000's first row.
    // The second tells whether a given text appears on exactly one line.
    HeldDatabaseEdit(db.handle->GetConnection()->FilePath(), 1000000)
        .RunCases(
            [&] {
                dialog->SetCurrentRow(RowOf(1000000));
                Click(CQuestionListDlg::IDC_EDIT_BUTTON);
            },
            [&](const QString &text) { return Lines().filter(text).size() == 1; });
}

TEST_F(CQuestionListDlgTest, SpeakingTakesTheSelectedLineOrTheFirst)
{
    Open();
    // The first click has no row chosen and speaks from the first line; the second speaks from the
    // line of question 1000003.
    Click(CQuestionListDlg::IDC_SPEAK_BUTTON);
    dialog->SetCurrentRow(RowOf(1000003));
    Click(CQuestionListDlg::IDC_SPEAK_BUTTON);
    EXPECT_EQ(port.spoken, (QStringList{"apple", "apple, pomme"}));
}

TEST_F(CQuestionListDlgTest, SearchOpensWithTheFirstAnswerOfTheLineAndItsEditsShowOnTheLines)
{
    Open();
    const int row = RowOf(1000001);
    dialog->SetCurrentRow(row);
    QString searched;
    int rows = -1;
    OnNextModal<CSearchDlg>([&](CSearchDlg *search) {
        searched = search->SearchText();
        // Results fill in the background, so the action waits until rows exist and filling has
        // stopped before selecting the first.
        WaitUntil([search] { return search->Results()->rowCount() > 0 && !search->IsFilling(); });
        rows = search->Results()->rowCount();
        search->Results()->selectRow(0);
        // Registered before OnEdit opens the edit dialog as a modal nested inside the search
        // dialog's own modal action.
        OnNextModal<CTransEditDlg>([](CTransEditDlg *edit) {
            ControlIds::FindAs<QLineEdit>(edit, CTransEditDlg::IDC_ANSWER1)->setText(QStringLiteral("jog"));
            ControlIds::FindAs<QAbstractButton>(edit, CTransEditDlg::IDOK_BUTTON)->click();
        });
        search->OnEdit();
        search->close();
    });
    Click(CQuestionListDlg::IDC_SEARCH_BUTTON);
    EXPECT_EQ(searched, QStringLiteral("run"));
    EXPECT_EQ(rows, 1);
    // The line shows the question as stored, without reading it again; so does a study run.
    EXPECT_TRUE(dialog->LineText(row).endsWith(QStringLiteral("jog"))) << dialog->LineText(row).toStdString();
    EXPECT_EQ(dialog->CurrentRow(), row);
    ASSERT_EQ(dialog->EditedQuestions().count(1000001), 1u);
    EXPECT_EQ(dialog->EditedQuestions().at(1000001).GetAnswer(0), QStringLiteral("jog"));
}

// One web dictionary is added and speech is made unavailable. The popup's actions are read before
// the given item is chosen.
TEST_F(CQuestionListDlgTest, TheContextMenuOffersTheLinesDictionariesAndActsOnTheLine)
{
    WebDictEntry ej;
    ej.title = QStringLiteral("英和");
    port.dicts.Append(ej);
    port.speechAvailable = false;
    Open();
    bool speakEnabled = true;
    QStringList webItems;
    ChooseInNextPopup(302, [&](QMenu *menu) {
        for (QAction *action : AllActions(menu)) {
            if (action->data().toInt() == QuestionContextMenu::kSpeak)
                speakEnabled = action->isEnabled();
            else if (action->data().toInt() >= QuestionContextMenu::kFirstWebDict && action->data().toInt() <= 500)
                webItems << action->text();
        }
    });
    RightClickRow(RowOf(1000001));
    EXPECT_EQ(dialog->CurrentRow(), RowOf(1000001));
    EXPECT_FALSE(speakEnabled);
    // One dictionary item per answer of the line's question, each labelled with the dictionary's
    // title.
    EXPECT_EQ(webItems, (QStringList{"run [英和]", "race [英和]", "sprint [英和]"}));
    EXPECT_EQ(port.opened, (std::vector<std::pair<QString, int>>{{"race", 0}}));

    // A second popup, on row 0, chooses the stop-sounds item; the port counts one stop.
    ChooseInNextPopup(QuestionContextMenu::kStopSounds);
    RightClickRow(0);
    EXPECT_EQ(port.stops, 1);
}

TEST_F(CQuestionListDlgTest, AnEmptyQuestionGreysSpeechAndDictionaries)
{
    // Question 1000005 is stored with no text or answers, so it gives only a blank row, row 2.
    ASSERT_TRUE(modelrows::AddQuestion(db.handle, modelrows::Question(1000005)));
    dialog = std::make_unique<CQuestionListDlg>(db.handle, std::vector<int>{1000000, 1000005}, QStringLiteral("基本"),
                                                port, QString());
    Open();
    ASSERT_EQ(dialog->LineCount(), 3); // apple, blank; the empty question's blank line
    bool speakEnabled = true;
    bool webMenuEnabled = true;
    ChooseInNextPopup(0, [&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == QuestionContextMenu::kSpeak)
                speakEnabled = action->isEnabled();
            // The action carrying a submenu is read as the web-dictionary menu, and its menu's
            // enabled state is kept.
            if (action->menu())
                webMenuEnabled = action->menu()->isEnabled();
        }
    });
    RightClickRow(2);
    EXPECT_FALSE(speakEnabled);
    EXPECT_FALSE(webMenuEnabled);
}

// Another program holding the database, by SQL of its own on a connection of its own.
class HoldingProgram
{
public:
    // A second connection on the dialog's own file, so its locks bind the dialog as another
    // program's would.
    explicit HoldingProgram(const ListingDatabase &db) { connection_.Open(db.handle->GetConnection()->FilePath()); }
    // The lock kind's begin statement, then a write that changes no value, leaves a transaction
    // open until Free commits it.
    void Take(const DatabaseLockKind &lock)
    {
        Exec(lock.begin);
        Exec(QStringLiteral("UPDATE question SET utime=utime"));
    }
    void Free() { Exec(QStringLiteral("COMMIT")); }

private:
    // A failing ASSERT here returns only from this helper, not from the test, though the failure
    // is still recorded.
    void Exec(const QString &sql) { ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(connection_), sql)) << sql.toStdString(); }
    sqliteplus::Connection connection_;
};

// The list opened while another program holds the database. It stood frozen for the busy
// time-out, then opened empty. While readers are kept out it now opens at once saying that it
// waits, with no line to act on, through several tries, and shows the whole list at the best
// fit once the lock frees; a write lock lets it read what was committed at once.
TEST_F(CQuestionListDlgTest, OpensAtOnceUnderAHeldDatabaseSaysItWaitsAndFillsOnceFree)
{
    // One holding connection serves every lock kind; a fresh dialog for each kind starts with
    // nothing read.
    HoldingProgram other(db);
    for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
        dialog = std::make_unique<CQuestionListDlg>(db.handle, ListingDatabase::Qids(), QStringLiteral("基本"), port,
                                                    QString());
        // Taken before Open so the dialog's first read of the list meets the lock.
        other.Take(lock);
        EventLoopStall meter;
        meter.Start();
        Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << lock.what;
        // For lock kinds that let readers in, the list reads at once, so only the state after Free
        // is checked.
        if (lock.keepsReadersOut) {
            QElapsedTimer held;
            held.start();
            // Longer than four retry intervals, so several tries have failed before the waiting
            // state is checked.
            WaitUntil([&] { return held.elapsed() > 4 * kRetryIntervalMsec; });
            EXPECT_FALSE(dialog->IsListRead()) << lock.what;
            EXPECT_EQ(dialog->ListNote(), CQuestionListDlg::kWaitNote) << lock.what;
            EXPECT_EQ(dialog->LineCount(), 0) << lock.what;
            EXPECT_FALSE(Control<QAbstractButton>(CQuestionListDlg::IDC_SPEAK_BUTTON)->isEnabled()) << lock.what;
            // Calling OnSpeak past the disabled button must still speak nothing while no line is
            // read.
            dialog->OnSpeak();
            EXPECT_TRUE(port.spoken.isEmpty()) << lock.what;
        }
        other.Free();
        ASSERT_TRUE(WaitUntil([&] { return dialog->IsListRead(); })) << lock.what;
        const qint64 longest = meter.Stop();
        // The bound covers the whole stretch from Open to the filled list, waiting included.
        EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << lock.what;
        EXPECT_TRUE(dialog->ListNote().isEmpty()) << lock.what;
        EXPECT_TRUE(Control<QAbstractButton>(CQuestionListDlg::IDC_SPEAK_BUTTON)->isEnabled()) << lock.what;
        EXPECT_EQ(SpacingEdit()->text(), QStringLiteral("49")) << lock.what;
        EXPECT_EQ(Lines(), ListingDatabase::FixtureLines(QStringLiteral("fit-blank.txt"))) << lock.what;
    }
}

TEST_F(CQuestionListDlgTest, AListThatCannotBeReadSaysSoAndShowsNoLine)
{
    // Without the question table the read fails instead of waiting.
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("DROP TABLE question")));
    Open();
    EXPECT_FALSE(dialog->IsListRead());
    EXPECT_EQ(dialog->ListNote(), CQuestionListDlg::kFailedNote);
    EXPECT_EQ(dialog->LineCount(), 0);
    // Refilling at another spacing must not bring back lines from a read that failed.
    Click(CQuestionListDlg::IDC_SPACING_4);
    EXPECT_EQ(dialog->LineCount(), 0) << "no line of a list read in part";
}

// Speaking and searching a line once another program took the database: the line's answers as
// the list shows them, at once. They were read again, the window frozen for the busy time-out,
// and an empty answer was spoken and searched.
TEST_F(CQuestionListDlgTest, SpeakingAndSearchingALineUnderAHeldDatabaseUseItsShownAnswers)
{
    Open();
    ASSERT_TRUE(dialog->IsListRead());
    dialog->SetCurrentRow(RowOf(1000001));
    HoldingProgram other(db);
    // The lock is taken after the list was read, so speech must use the answers already shown,
    // joined as on the line.
    other.Take(kDatabaseLockKinds[0]);
    EventLoopStall meter;
    meter.Start();
    dialog->OnSpeak();
    EXPECT_EQ(port.spoken, QStringList{QStringLiteral("run, race, sprint")});

    QString searched;
    QString waitNote;
    int rows = -1;
    OnNextModal<CSearchDlg>([&](CSearchDlg *search) {
        searched = search->SearchText();
        // While the lock holds, the search dialog waits and shows its note. The note is saved,
        // then the lock is freed inside the nested action so the search can finish.
        WaitUntil([search] { return search->IsWaitingForDatabase(); });
        waitNote = search->SearchNote();
        other.Free();
        WaitUntil([search] { return search->Results()->rowCount() > 0 && !search->IsFilling(); });
        rows = search->Results()->rowCount();
        search->close();
    });
    Click(CQuestionListDlg::IDC_SEARCH_BUTTON);
    // The stall bound spans speech and the whole search, including its wait on the lock.
    EXPECT_LT(meter.Stop(), sqliteplus::Connection::kBusyTimeoutMsec / 4);
    EXPECT_EQ(searched, QStringLiteral("run"));
    EXPECT_EQ(waitNote, CSearchDlg::kWaitNote);
    EXPECT_EQ(rows, 1);
}

} // namespace
