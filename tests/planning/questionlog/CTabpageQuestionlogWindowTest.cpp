/*
 * Drives the question log page as a shown window through mouse clicks, menu commands and message
 * boxes, over the fixture's history of questions 101 and 102. MessageCollector answers each modal
 * message box from a 10 ms timer, so commands that ask or tell can finish inside a test, and it
 * keeps each box's caption and text. The tests then read the model's cells, the count edit and
 * total label, the fake host's prompts and statuses, and the database rows left by each command.
 */
#include "planning/questionlog/QuestionlogListModel.h"
#include "platform/CSingleInstanceMutex.h"
#include "platform/ControlIds.h"
#include "tests/planning/questionlog/QuestionlogPageFixture.h"
#include "tests/support/HeldDatabaseEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Must be built before the command that shows a box: the box's modal loop keeps running the event
// loop, and the timer then finds it as the active modal widget and answers it.
class MessageCollector : public QObject
{
public:
    MessageCollector()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // Kept as "caption|text" so one string comparison checks both.
                texts << box->windowTitle() + u'|' + box->text();
                // Yes is preferred so confirmations go ahead; boxes that only tell are closed with
                // Ok.
                QAbstractButton *button = box->button(QMessageBox::Yes);
                (button ? button : box->button(QMessageBox::Ok))->click();
            }
        });
        timer_.start(10);
    }
    QStringList texts;

private:
    // Owned by the collector, so boxes stop being answered once the collector goes out of scope.
    QTimer timer_;
};

class CTabpageQuestionlogWindowTest : public QuestionlogPageFixture
{
protected:
    // 103 has no text and 104 was never asked, which gives four rows; only 101 and 102 have
    // history.
    void AddQuestions() override
    {
        QuestionlogPageFixture::AddQuestions();
        AddQuestion(103, QString(), QString());
        AddQuestion(104, QStringLiteral("もも"), QStringLiteral("peach"));
    }

    void ClickIcon(int row)
    {
        QTableView *view = page->View();
        // The click point is 6 pixels in from the left edge of column 0, at half the cell's
        // height, and goes to the viewport as a real user's click would.
        const QRect cell = view->visualRect(page->Model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(6, cell.height() / 2));
    }
};

TEST_F(CTabpageQuestionlogWindowTest, IconClicksCheckAndTheCountFollows)
{
    ASSERT_EQ(page->Model()->rowCount(), 4);
    // Column 2 is the correct count; 101 has nc1=2 and no correction, so it shows just "2".
    EXPECT_EQ(page->Model()->data(page->Model()->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("2"));
    // Row 2 is question 103, which has neither question nor answer text.
    EXPECT_FALSE(page->Model()->data(page->Model()->index(2, 0), Qt::DecorationRole).isValid())
        << "no icon for an empty question";
    ClickIcon(0);
    ClickIcon(3);
    // Rows 0 and 3 are checked (101 and 104), so the count reads 2 out of all 4 rows.
    EXPECT_EQ(page->CountEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(page->TotalLabel()->text(), QStringLiteral("/ 4"));
    std::vector<int> checked;
    ASSERT_TRUE(page->GetCheckedQuestions(checked));
    EXPECT_EQ(checked, (std::vector<int>{101, 104}));
    // Inverting checks rows 1 and 2; row 2 (103) has no text and is not counted, so the count
    // drops to 1.
    page->RunCommand(CTabpageQuestionlog::kInvertChecks);
    EXPECT_EQ(page->CountEdit()->text(), QStringLiteral("1"));
}

TEST_F(CTabpageQuestionlogWindowTest, CopyIsRefusedWhileTheEditorRunsAndNeverIntoTheSetItself)
{
    page->List().SetChecked(0, true);
    page->List().SetChecked(1, true);
    {
        // Holding the editor's lock from the test stands for the editor running; the scope
        // releases it before the copy is tried again.
        CSingleInstanceMutex editor;
        ASSERT_TRUE(editor.Acquire(CTabpageQuestionlog::kEditorLockName));
        MessageCollector messages;
        page->RunCommand(CTabpageQuestionlog::kCopyToSet);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("ZEL7|ZelEditor が起動しているので、編集できません")});
        // The refusal comes before the host is asked for a set.
        EXPECT_TRUE(host->prompts.isEmpty());
    }
    AddToSet(3, 102);
    // The first two choices pick kSid, which the page refuses and asks again, so three choices
    // give three prompts; the third picks set 3.
    host->choices = {kSid, kSid, 3};
    MessageCollector messages;
    page->RunCommand(CTabpageQuestionlog::kCopyToSet);
    EXPECT_EQ(host->prompts.size(), 3);
    EXPECT_EQ(host->prompts.front(), QStringLiteral("コピー先の問題集を選択してください。"));
    EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("ZEL7|同じ問題集を指定できません。"),
                                           QStringLiteral("ZEL7|同じ問題集を指定できません。"),
                                           QStringLiteral("ZEL7|1 個の問題を 英語/set3 にコピーしました。")}));
    // Set 3 already held 102, so of the two checked questions only 101 is added, leaving 2 rows
    // and the message "1 個の問題".
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid=3")), 2);
    // The lock was given back.
    CSingleInstanceMutex after;
    EXPECT_TRUE(after.Acquire(CTabpageQuestionlog::kEditorLockName));
}

TEST_F(CTabpageQuestionlogWindowTest, DeletionAsksUnderItsOwnCaption)
{
    page->List().SetChecked(0, true);
    MessageCollector messages;
    page->RunCommand(CTabpageQuestionlog::kDeleteHistory);
    ASSERT_EQ(messages.texts.size(), 1);
    // The confirmation uses its own caption rather than the ZEL7 one and lists the checked
    // question as "answer = question".
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("削除の確認|問題\n\n \"apple = りんご\"\n")));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question_log WHERE qid=101")), 0);
    // With 101's history gone its correct column shows "-".
    EXPECT_EQ(page->Model()->data(page->Model()->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("-"));
}

TEST_F(CTabpageQuestionlogWindowTest, AnEditWaitsForAHeldDatabaseOffTheWindowAndKeepsWhatWasTypedWhileItStaysInUse)
{
    ASSERT_EQ(page->List().QidAt(0), 101);
    // The first callback starts the edit of row 0 (question 101); the second tells whether row 0
    // shows the given text.
    HeldDatabaseEdit(connection.FilePath(), 101)
        .RunCases(
            [&] {
                page->View()->setCurrentIndex(page->Model()->index(0, 0));
                page->RunCommand(CTabpageQuestionlog::kEdit);
            },
            [&](const QString &text) { return page->Model()->index(0, 0).data().toString() == text; });
}

TEST_F(CTabpageQuestionlogWindowTest, SpellCheckSelectsTheFirstRowWithAnUnknownWord)
{
    page->View()->setCurrentIndex(page->Model()->index(0, 0));
    // The host knows every word but "grap", 102's answer, so the search from row 0 stops at row 1
    // and selects it alone.
    page->SpellCheck(false);
    EXPECT_EQ(page->View()->currentIndex().row(), 1);
    EXPECT_EQ(page->View()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(host->statuses.value(0), QStringLiteral("<< スペルチェック中です >>"));
    MessageCollector messages;
    // A second search from row 1 finds no other unknown word and tells so in a box.
    page->SpellCheck(false);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("ZEL7|スペルミスの単語が見つかりませんでした。")});
}

TEST_F(CTabpageQuestionlogWindowTest, CorrectionsFromTheMenuApplyToTheSelectedRows)
{
    page->View()->selectRow(0);
    page->RunCommand(CTabpageQuestionlog::kCorrectFirst + 11); // -5
    // Row 0 has nc1=2, so the -5 correction is held at -2 and the cell shows "0 (2-2)".
    EXPECT_EQ(Count(QStringLiteral("SELECT nc1pm FROM question_log WHERE qid=101")), -2);
    EXPECT_EQ(page->Model()->data(page->Model()->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("0 (2-2)"));
    EXPECT_EQ(CTabpageQuestionlog::CorrectionDelta(CTabpageQuestionlog::kWrongFirst + 12), -10);
    EXPECT_EQ(CTabpageQuestionlog::ThresholdOfCommand(32831), 60);
}

} // namespace
