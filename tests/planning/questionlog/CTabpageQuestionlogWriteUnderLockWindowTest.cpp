#include "planning/questionlog/CTabpageQuestionlog.h"
#include "planning/questionlog/CTabpageQuestionlogHost.h"
#include "planning/questionlog/QuestionlogListModel.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tests/support/HistoryDatabase.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tools/PatientWriteRunner.h"
#include "tools/QuestionContextMenuPort.h"
#include "tools/WebDictList.h"

#include <QTest>

namespace {

class QuietMenuPort : public QuestionContextMenuPort
{
public:
    bool SpeechAvailable() const override { return false; }
    void AutoSpeak(const QString &) override {}
    void StopAllSounds() override {}
    const WebDictList &WebDicts() const override { return dicts; }
    void OpenWebDict(const QString &, int) override {}
    WebDictList dicts;
};

class QuietQuestionlogHost : public CTabpageQuestionlogHost
{
public:
    QuietQuestionlogHost(sqliteplus::StatementPtr handle, StudyContext context) : handle_(handle), context_(context) {}

    sqliteplus::StatementPtr Handle() override { return handle_; }
    StudyContext Context() const override { return context_; }
    int CorrectRateMode() const override { return 0; }
    void StoreCorrectRateMode(int) override {}
    int DefaultQuestionCount() const override { return 15; }
    int QuestionCount() const override { return 2; }
    void SetStatusText(const QString &) override {}
    void UpdateGuideText() override {}
    void StartStudy() override {}
    bool ChooseSection(QWidget *, const QString &, int &, QString &) override { return false; }
    bool IsKnownWord(const QString &) override { return true; }
    QuestionContextMenuPort &QuestionMenuPort() override { return menu_; }
    void SpeakQuestion(const zdb3::Question &) override {}
    QString VoiceFolder() const override { return QString(); }

private:
    sqliteplus::StatementPtr handle_;
    StudyContext context_;
    QuietMenuPort menu_;
};

// The deletion of the checked questions' history while another program holds the database:
// it waits on a connection of its own while the window goes on painting, behind a note; a
// lock freed within the patience lets it be done once, a lock held past it is told and
// deletes nothing, the checks kept.
class CTabpageQuestionlogWriteUnderLockWindowTest : public HistoryDatabase,
                                                    public ::testing::WithParamInterface<HeldDatabaseWrite>
{
protected:
    static constexpr int kShortPatienceMsec = 1500;

    void SetUp() override
    {
        HistoryDatabase::SetUp();
        AddQuestion(101, QStringLiteral("りんご"), QStringLiteral("apple"));
        AddQuestion(102, QStringLiteral("ぶどう"), QStringLiteral("grape"));
        AddLog();
        AddHistory(101, {.nc1 = 2, .ni1 = 1});
        AddHistory(102, {.nc1 = 1});
        host = std::make_unique<QuietQuestionlogHost>(handle, Context());
        page = std::make_unique<CTabpageQuestionlog>(*host);
        page->resize(640, 400);
        page->show();
        page->ReloadList();
    }

    QString CorrectShown() const { return page->Model()->index(0, 2).data().toString(); }

    RuntimeTestEnvironment runtime;
    std::unique_ptr<QuietQuestionlogHost> host;
    std::unique_ptr<CTabpageQuestionlog> page;
};

TEST_P(CTabpageQuestionlogWriteUnderLockWindowTest, WaitsOffTheWindowAndIsDoneOnceOrToldInUse)
{
    const HeldDatabaseWrite c = GetParam();
    const std::string what = c.What();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    ASSERT_EQ(page->List().QidAt(0), 101);
    page->List().SetChecked(0, true);
    const QString rows = QStringLiteral("SELECT count(*) FROM question_log");
    ASSERT_EQ(Count(rows), 2);
    const QString shownBefore = CorrectShown();
    ASSERT_NE(shownBefore, QStringLiteral("-"));
    if (!c.freedWithinPatience)
        page->SetWritePatience(kShortPatienceMsec);

    OtherProgram other(connection.FilePath(), c);
    // Taken while the learner reads the confirmation.
    MessageBoxAnswerer answerer([&] { other.Take(QStringLiteral("UPDATE question SET answer=answer WHERE qid=102")); });
    EventLoopStall meter;
    meter.Start();
    page->RunCommand(CTabpageQuestionlog::kDeleteHistory);
    const qint64 longest = meter.Stop();
    RecordProperty(what, int(longest));

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_TRUE(other.NoteShown()) << what;
    if (c.freedWithinPatience) {
        EXPECT_TRUE(answerer.told.isEmpty()) << what << " " << answerer.told.join('|').toStdString();
        EXPECT_EQ(Count(rows), 1) << what;
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question_log WHERE qid=101")), 0) << what;
        EXPECT_EQ(CorrectShown(), QStringLiteral("-")) << what;
    } else {
        EXPECT_EQ(answerer.told, QStringList{QStringLiteral("データベースの書き込みに失敗しました。\n\n")
                                             + PatientWriteRunner::InUseText()})
            << what;
        other.Free();
        EXPECT_EQ(Count(rows), 2) << what;
        EXPECT_EQ(CorrectShown(), shownBefore) << what;
        EXPECT_TRUE(page->List().IsChecked(0)) << what << ": the learner's checks stay, to be tried again";
    }
}

INSTANTIATE_TEST_SUITE_P(EachLock, CTabpageQuestionlogWriteUnderLockWindowTest,
                         ::testing::ValuesIn(HeldDatabaseWrite::Cases()));

} // namespace
