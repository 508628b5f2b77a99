#include "planning/questionlog/CTabpageQuestionlog.h"
#include "planning/questionlog/CTabpageQuestionlogHost.h"
#include "planning/questionlog/QuestionlogListModel.h"
#include "platform/CSingleInstanceMutex.h"
#include "platform/ControlIds.h"
#include "tests/support/HeldDatabaseEdit.h"
#include "tests/support/HistoryDatabase.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tools/QuestionContextMenuPort.h"
#include "tools/WebDictList.h"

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

class SilentMenuPort : public QuestionContextMenuPort
{
public:
    bool SpeechAvailable() const override { return false; }
    void AutoSpeak(const QString &) override {}
    void StopAllSounds() override {}
    const WebDictList &WebDicts() const override { return dicts; }
    void OpenWebDict(const QString &, int) override {}
    WebDictList dicts;
};

class FakeQuestionlogHost : public CTabpageQuestionlogHost
{
public:
    FakeQuestionlogHost(sqliteplus::StatementPtr handle, StudyContext context) : handle_(handle), context_(context) {}

    sqliteplus::StatementPtr Handle() override { return handle_; }
    StudyContext Context() const override { return context_; }
    int CorrectRateMode() const override { return mode; }
    void StoreCorrectRateMode(int value) override { mode = value; }
    int DefaultQuestionCount() const override { return 15; }
    int QuestionCount() const override { return 4; }
    void SetStatusText(const QString &text) override { statuses << text; }
    void UpdateGuideText() override {}
    void StartStudy() override { ++studies; }
    bool ChooseSection(QWidget *, const QString &prompt, int &sid, QString &path) override
    {
        prompts << prompt;
        if (choices.empty())
            return false;
        sid = choices.front();
        choices.erase(choices.begin());
        path = QStringLiteral("英語/set%1").arg(sid);
        return true;
    }
    bool IsKnownWord(const QString &word) override { return word != QStringLiteral("grap"); }
    QuestionContextMenuPort &QuestionMenuPort() override { return menu; }
    void SpeakQuestion(const zdb3::Question &) override {}
    QString VoiceFolder() const override { return QString(); }

    int mode = 0;
    int studies = 0;
    std::vector<int> choices;
    QStringList prompts;
    QStringList statuses;
    SilentMenuPort menu;

private:
    sqliteplus::StatementPtr handle_;
    StudyContext context_;
};

class MessageCollector : public QObject
{
public:
    MessageCollector()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->windowTitle() + u'|' + box->text();
                QAbstractButton *button = box->button(QMessageBox::Yes);
                (button ? button : box->button(QMessageBox::Ok))->click();
            }
        });
        timer_.start(10);
    }
    QStringList texts;

private:
    QTimer timer_;
};

class CTabpageQuestionlogWindowTest : public HistoryDatabase
{
protected:
    void SetUp() override
    {
        HistoryDatabase::SetUp();
        AddQuestion(101, QStringLiteral("りんご"), QStringLiteral("apple"));
        AddQuestion(102, QStringLiteral("ぶどう"), QStringLiteral("grap"));
        AddQuestion(103, QString(), QString());
        AddQuestion(104, QStringLiteral("もも"), QStringLiteral("peach"));
        AddElement(3, 2, QStringLiteral("復習"), 1);
        AddLog();
        AddHistory(101, {.nc1 = 2, .ni1 = 1});
        AddHistory(102, {.nc1 = 1});
        host = std::make_unique<FakeQuestionlogHost>(handle, Context());
        page = std::make_unique<CTabpageQuestionlog>(*host);
        page->resize(640, 400);
        page->show();
        page->ReloadList();
    }

    void ClickIcon(int row)
    {
        QTableView *view = page->View();
        const QRect cell = view->visualRect(page->Model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(6, cell.height() / 2));
    }

    RuntimeTestEnvironment runtime;
    std::unique_ptr<FakeQuestionlogHost> host;
    std::unique_ptr<CTabpageQuestionlog> page;
};

TEST_F(CTabpageQuestionlogWindowTest, IconClicksCheckAndTheCountFollows)
{
    ASSERT_EQ(page->Model()->rowCount(), 4);
    EXPECT_EQ(page->Model()->data(page->Model()->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("2"));
    EXPECT_FALSE(page->Model()->data(page->Model()->index(2, 0), Qt::DecorationRole).isValid())
        << "no icon for an empty question";
    ClickIcon(0);
    ClickIcon(3);
    EXPECT_EQ(page->CountEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(page->TotalLabel()->text(), QStringLiteral("/ 4"));
    std::vector<int> checked;
    ASSERT_TRUE(page->GetCheckedQuestions(checked));
    EXPECT_EQ(checked, (std::vector<int>{101, 104}));
    page->RunCommand(CTabpageQuestionlog::kInvertChecks);
    EXPECT_EQ(page->CountEdit()->text(), QStringLiteral("1"));
}

TEST_F(CTabpageQuestionlogWindowTest, CopyIsRefusedWhileTheEditorRunsAndNeverIntoTheSetItself)
{
    page->List().SetChecked(0, true);
    page->List().SetChecked(1, true);
    {
        CSingleInstanceMutex editor;
        ASSERT_TRUE(editor.Acquire(CTabpageQuestionlog::kEditorLockName));
        MessageCollector messages;
        page->RunCommand(CTabpageQuestionlog::kCopyToSet);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("ZEL7|ZelEditor が起動しているので、編集できません")});
        EXPECT_TRUE(host->prompts.isEmpty());
    }
    AddToSet(3, 102);
    host->choices = {kSid, kSid, 3};
    MessageCollector messages;
    page->RunCommand(CTabpageQuestionlog::kCopyToSet);
    EXPECT_EQ(host->prompts.size(), 3);
    EXPECT_EQ(host->prompts.front(), QStringLiteral("コピー先の問題集を選択してください。"));
    EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("ZEL7|同じ問題集を指定できません。"),
                                           QStringLiteral("ZEL7|同じ問題集を指定できません。"),
                                           QStringLiteral("ZEL7|1 個の問題を 英語/set3 にコピーしました。")}));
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
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("削除の確認|問題\n\n \"apple = りんご\"\n")));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question_log WHERE qid=101")), 0);
    EXPECT_EQ(page->Model()->data(page->Model()->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("-"));
}

TEST_F(CTabpageQuestionlogWindowTest, AnEditWaitsForAHeldDatabaseOffTheWindowAndKeepsWhatWasTypedWhileItStaysInUse)
{
    ASSERT_EQ(page->List().QidAt(0), 101);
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
    page->SpellCheck(false);
    EXPECT_EQ(page->View()->currentIndex().row(), 1);
    EXPECT_EQ(page->View()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(host->statuses.value(0), QStringLiteral("<< スペルチェック中です >>"));
    MessageCollector messages;
    page->SpellCheck(false);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("ZEL7|スペルミスの単語が見つかりませんでした。")});
}

TEST_F(CTabpageQuestionlogWindowTest, CorrectionsFromTheMenuApplyToTheSelectedRows)
{
    page->View()->selectRow(0);
    page->RunCommand(CTabpageQuestionlog::kCorrectFirst + 11); // -5
    EXPECT_EQ(Count(QStringLiteral("SELECT nc1pm FROM question_log WHERE qid=101")), -2);
    EXPECT_EQ(page->Model()->data(page->Model()->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("0 (2-2)"));
    EXPECT_EQ(CTabpageQuestionlog::CorrectionDelta(CTabpageQuestionlog::kWrongFirst + 12), -10);
    EXPECT_EQ(CTabpageQuestionlog::ThresholdOfCommand(32831), 60);
}

} // namespace
