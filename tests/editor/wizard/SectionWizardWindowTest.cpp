/*
 * Drives CSectionWizardDlg through its six pages by clicking its buttons, which are found by
 * control id. Message boxes are answered ahead of time with AnswerMessageBoxes, which also records
 * their texts so each test can compare what was shown. Web sources are served by TestHttpServer,
 * whose record of requests shows what the wizard sent. A set built from a file is checked directly
 * in element_info, section and question through the ExchangeDatabase helpers. Each test builds its
 * own wizard on db.handle, and only the file test is expected to write rows.
 */
#include "editor/wizard/CSectionWizardDlg.h"
#include "tests/support/ExchangeDatabase.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/AnswerMessageBoxes.h"
#include "tests/support/WhenModalShown.h"

#include "platform/ControlIds.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

QUrl Url(const TestHttpServer &server, const char *target)
{
    // The target is appended to the server's address as text, so it may carry a path and a query
    // string.
    return QUrl(server.Address() + QLatin1String(target));
}

class SectionWizardWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.IsReady()); }

    static void Press(CSectionWizardDlg &wizard, int id)
    {
        // The button is clicked directly, so this works whether or not the wizard is shown.
        ControlIds::FindAs<QPushButton>(&wizard, id)->click();
    }

    // The rows' answers.
    static QStringList Answers(const CSectionWizardDlg &wizard)
    {
        QStringList answers;
        for (const WizardRow &row : wizard.Rows())
            answers.append(row.answer);
        return answers;
    }

    // Leaves the input page for a web address; the messages shown on the way.
    static QStringList FetchPage(CSectionWizardDlg &wizard, const QUrl &url, bool expectFailure)
    {
        QStringList messages;
        // On failure one message box is expected and answered Ok. On success none is expected, and
        // the returned list stays empty.
        wizard.SetWebSource(url.toString());
        if (expectFailure)
            AnswerMessageBoxes(&messages, {QMessageBox::Ok});
        Press(wizard, CSectionWizardDlg::kNextId);
        return messages;
    }

    // Runs the wizard from a file to 完了 without translation; the new set's id.
    int MakeSetFromFile(const QString &path, QStringList &messages)
    {
        CSectionWizardDlg wizard(db.handle);
        wizard.SetFileSource(path);
        // Three Next presses go from index 0 to index 3, the page whose checkbox is unticked
        // below.
        for (int page = 0; page < 3; ++page)
            Press(wizard, CSectionWizardDlg::kNextId);
        ControlIds::FindAs<QCheckBox>(wizard.Page(3), 1088)->setChecked(false); // 翻訳を行う
        Press(wizard, CSectionWizardDlg::kNextId);
        Press(wizard, CSectionWizardDlg::kNextId);
        // Index 5 is the last of the six pages, where 完了 is pressed.
        EXPECT_EQ(wizard.PageIndex(), 5);
        // One Ok is queued for the box that 完了 shows when it succeeds.
        AnswerMessageBoxes(&messages, {QMessageBox::Ok});
        Press(wizard, CSectionWizardDlg::kFinishId);
        EXPECT_EQ(wizard.result(), QDialog::Accepted) << messages.join(u'|').toStdString();
        // The wizard is closed: a second 完了 makes nothing more.
        Press(wizard, CSectionWizardDlg::kFinishId);
        // The id is read after the second 完了 and must still be the one the first made.
        return wizard.CreatedSid();
    }

    ExchangeDatabase db;
};

TEST_F(SectionWizardWindowTest, PagesFlowWithTheirTitlesAndExtraction)
{
    CSectionWizardDlg wizard(db.handle);
    // Page 1 of 6 carries its number and its name in the title.
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("問題集作成ウィザード (1/6) : 入力設定"));
    QStringList messages;
    AnswerMessageBoxes(&messages, {QMessageBox::Ok});
    Press(wizard, CSectionWizardDlg::kNextId);
    // Next with no source set shows one message and stays on index 0.
    EXPECT_EQ(messages, QStringList(QStringLiteral("ファイルを指定してください")));
    EXPECT_EQ(wizard.PageIndex(), 0);

    // The text holds a newline and an HTML tag, and both feed the word list checked on the third
    // page.
    wizard.SetTextSource(QStringLiteral("The cat and the dog\nelephant <b>bold</b>"));
    Press(wizard, CSectionWizardDlg::kNextId);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("問題集作成ウィザード (2/6) : モード選択"));
    Press(wizard, CSectionWizardDlg::kNextId);
    // Case is kept, since "The" and "the" are separate rows.
    EXPECT_EQ(Answers(wizard), QStringList({QStringLiteral("The"), QStringLiteral("cat"), QStringLiteral("and"),
                                            QStringLiteral("the"), QStringLiteral("dog"), QStringLiteral("elephant"),
                                            QStringLiteral("b"), QStringLiteral("bold")}));
    Press(wizard, CSectionWizardDlg::kNextId);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("問題集作成ウィザード (4/6) : 翻訳"));
    // Moving on to the translation page leaves two of the eight rows.
    EXPECT_EQ(Answers(wizard), QStringList({QStringLiteral("elephant"), QStringLiteral("bold")}));

    // No PDIC answers here: asked whether to start it, No fails the translation quietly
    // (nothing answered, so there is no reason to show) and the name stays empty.
    messages.clear();
    AnswerMessageBoxes(&messages, {QMessageBox::No});
    Press(wizard, CSectionWizardDlg::kNextId);
    EXPECT_EQ(messages, QStringList(QStringLiteral("PDIC が起動していません\nPDIC を起動しますか？")));
    // After No, the wizard still moves on to index 4 instead of staying on the translation page.
    EXPECT_EQ(wizard.PageIndex(), 4);
    messages.clear();
    AnswerMessageBoxes(&messages, {QMessageBox::Ok});
    Press(wizard, CSectionWizardDlg::kNextId);
    // The name is still empty, so Next from index 4 is refused with this one message.
    EXPECT_EQ(messages, QStringList(QStringLiteral("問題集の名称を入力してください")));

    // Going back runs the page's work again; cancel asks first.
    Press(wizard, CSectionWizardDlg::kBackId);
    EXPECT_EQ(wizard.PageIndex(), 3);
    QSignalSpy finished(&wizard, &QDialog::finished);
    messages.clear();
    // Two answers are queued for two cancels: No keeps the wizard open and Yes ends it, which the
    // finished spy counts.
    AnswerMessageBoxes(&messages, {QMessageBox::No, QMessageBox::Yes});
    Press(wizard, CSectionWizardDlg::kCancelId);
    EXPECT_EQ(messages, QStringList(QStringLiteral("ウィザードを終了してよろしいですか？")));
    EXPECT_EQ(finished.count(), 0);
    Press(wizard, CSectionWizardDlg::kCancelId);
    EXPECT_EQ(finished.count(), 1);
    // Nothing is written to element_info while the wizard is cancelled, whatever page it was on.
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM element_info")), 0);
}

TEST_F(SectionWizardWindowTest, LoadsAWebPageWithOneGet)
{
    TestHttpServer server;
    server.SetReply(200, "alpha beta\r\ngamma delta");
    CSectionWizardDlg wizard(db.handle);
    EXPECT_TRUE(FetchPage(wizard, Url(server, "/words.txt?x=1"), false).isEmpty());
    EXPECT_EQ(wizard.PageIndex(), 1);
    // The CRLF in the body splits the text into two source lines.
    EXPECT_EQ(wizard.SourceLines(), QStringList({QStringLiteral("alpha beta"), QStringLiteral("gamma delta")}));
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].method, QByteArray("GET"));
    EXPECT_EQ(server.Requests()[0].target, QByteArray("/words.txt?x=1"));
    // The query reaches the server whole, so its value parses back as "1".
    EXPECT_EQ(server.Requests()[0].Query().queryItemValue(QStringLiteral("x")), QStringLiteral("1"));
}

TEST_F(SectionWizardWindowTest, APageIsDecodedByItsCharacterSet)
{
    TestHttpServer server;
    // The body is UTF-8 and the header names that charset, so the accented letters must come
    // through as written.
    server.SetReply(200, QStringLiteral("café naïve").toUtf8(), {{"Content-Type", "text/html; charset=utf-8"}});
    CSectionWizardDlg wizard(db.handle);
    FetchPage(wizard, Url(server, "/"), false);
    EXPECT_EQ(wizard.SourceLines(), QStringList(QStringLiteral("café naïve")));
}

TEST_F(SectionWizardWindowTest, AFailedFetchStaysOnTheFirstPage)
{
    TestHttpServer server;
    QTcpServer closed;
    // Listening takes a free local port; closing it at once leaves a port that refuses
    // connections.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl closedUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();

    struct Case
    {
        const char *what;
        int status;
        QByteArray body;
        QUrl url;
    };
    const Case cases[] = {
        {"404", 404, "missing", Url(server, "/none")},
        {"closed port", 200, "", closedUrl},
        {"oversized page", 200, QByteArray(5 * 1024 * 1024, 'a'), Url(server, "/big")},
        {"not http", 200, "", QUrl(QStringLiteral("ftp://127.0.0.1/x"))},
    };
    for (const Case &c : cases) {
        server.SetReply(c.status, c.body);
        // Each case gets a new wizard, so nothing carries over from the case before.
        CSectionWizardDlg wizard(db.handle);
        EXPECT_EQ(FetchPage(wizard, c.url, true), QStringList(QStringLiteral("データの取得に失敗しました"))) << c.what;
        EXPECT_EQ(wizard.PageIndex(), 0) << c.what;
        EXPECT_TRUE(wizard.windowTitle().contains(QStringLiteral("(1/6)"))) << c.what;
        EXPECT_TRUE(wizard.SourceLines().isEmpty()) << c.what;
    }
}

TEST_F(SectionWizardWindowTest, TwoSetsFromOneFileGetFreeNames)
{
    const QString path = db.WriteFile(QStringLiteral("words.txt"), "alpha beta\r\ngamma");
    QStringList messages;
    const int first = MakeSetFromFile(path, messages);
    // The second run must not reuse the first name: it gets " (1)", as checked below.
    const int second = MakeSetFromFile(path, messages);
    EXPECT_EQ(messages, QStringList({QStringLiteral("完成しました！"), QStringLiteral("完成しました！")}));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(db.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {first}), QStringLiteral("words.txt"));
    EXPECT_EQ(db.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {second}),
              QStringLiteral("words.txt (1)"));
    EXPECT_EQ(db.Int(QStringLiteral("SELECT type FROM element_info WHERE eid=?"), {first}), 1);
    // group_concat joins the set's answers with commas, so the three words of the file's two lines
    // come out as one string.
    EXPECT_EQ(db.Text(QStringLiteral("SELECT group_concat(q.answer) FROM section s JOIN question q ON q.qid=s.qid"
                                     " WHERE s.sid=?"),
                      {first}),
              QStringLiteral("alpha,beta,gamma"));
    // Two runs give exactly two elements, so the second 完了 in each run added nothing.
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM element_info")), 2);
}

} // namespace

namespace {

TEST_F(SectionWizardWindowTest, ReturnGoesOnAndEscapeAsksFirst)
{
    CSectionWizardDlg wizard(db.handle);
    wizard.SetTextSource(QStringLiteral("alpha"));
    wizard.show();
    // Return acts as Next, moving from index 0 to index 1.
    QTest::keyClick(&wizard, Qt::Key_Return);
    EXPECT_EQ(wizard.PageIndex(), 1);
    QStringList messages;
    AnswerMessageBoxes(&messages, {QMessageBox::No});
    // Escape asks the same question as the cancel button, and No keeps the wizard visible.
    QTest::keyClick(&wizard, Qt::Key_Escape);
    EXPECT_EQ(messages, QStringList(QStringLiteral("ウィザードを終了してよろしいですか？")));
    EXPECT_TRUE(wizard.isVisible());
}

} // namespace
