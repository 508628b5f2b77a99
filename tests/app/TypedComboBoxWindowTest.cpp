#include "app/CZelAppWindows.h"
#include "app/learners/CSelectUserDlg.h"
#include "app/options/COptionTreeDlg.h"
#include "app/options/COptionpageSkin.h"
#include "app/options/OptionDialogServices.h"
#include "app/options/OptionPageIds.h"
#include "db/SqlRoutines.h"
#include "planning/loginfo/CTabpageLoginfo.h"
#include "planning/loginfo/LogPage.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "platform/AgentLink.h"
#include "platform/CErrorMessage.h"
#include "platform/ControlIds.h"
#include "settings/CRegistryStore.h"
#include "settings/CStringSettingItem.h"
#include "study/result/CStudyResultDlg.h"
#include "study/skin/SkinMessageSink.h"
#include "study/window/CStudyDlg.h"
#include "tests/app/options/OptionFixture.h"
#include "tests/support/MainWindowRun.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/ScopedUserFolders.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Every editable combo box of the programs takes what the learner typed, also where the text
// is the beginning of an entry of its list, which Qt's box would complete to that entry.

namespace {

// An editable box, a beginning of one of its entries, and where its value is used.
struct TypedBox
{
    const char *what;
    QComboBox *box;
    QString typed;
    QString entry;
    std::function<QString()> used;
    bool enter = false; // the box's value is used once Enter ends the text
};

// Types the text over the box's text, as a learner does, and ends it with Enter if asked.
void TypeOver(QComboBox *box, const QString &text, bool enter)
{
    box->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
    // Qt completes only in the focused box; one just shown takes the focus once laid out.
    ASSERT_TRUE(QTest::qWaitFor([box] {
        box->setFocus();
        return box->lineEdit()->hasFocus();
    }));
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
    if (enter)
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

void ExpectTakenAsTyped(const TypedBox &c)
{
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.box, nullptr);
    ASSERT_TRUE(c.box->isEditable());
    // A page fills its list once its figures are read, which a loaded machine may delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->findText(c.entry) >= 0; }, 5000)) << "the list offers the entry";
    ASSERT_TRUE(c.entry.startsWith(c.typed));
    ASSERT_NO_FATAL_FAILURE(TypeOver(c.box, c.typed, c.enter));
    EXPECT_EQ(c.box->currentText(), c.typed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.used() == c.typed; }, 3000)) << c.used().toStdString();
    EXPECT_GE(c.box->findText(c.entry), 0) << "the list still offers the entry";
}

// The main window's boxes, on the sample set the first start chooses.
class TypedComboBoxWindowTest : public ::testing::Test
{
protected:
    // Nothing of a run waits for a key or a clock.
    static void QuickOptions(CUserOptions &options)
    {
        for (auto limit : {UserOption::UseReplyStartLimitJe, UserOption::UseReplyLimitEj, UserOption::UseShowLimitEj4,
                           UserOption::UseReplyLimitEj4, UserOption::UseShowLimitJe4, UserOption::UseReplyLimitJe4})
            options[limit].Set(false);
        options[UserOption::AddToSmartlearninglistAfterLearning].Set(false);
    }

    ScopedUserFolders folders;
    RuntimeTestEnvironment runtime;
    MemoryCredentialStore credentials;
};

TEST_F(TypedComboBoxWindowTest, TheMainWindowsBoxesTakeWhatWasTyped)
{
    RunMainWindow(credentials, [](CZelApp &app) { QuickOptions(app.Options()); }, [](CZelApp &, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F3);
        CTabpageLoginfo *log = dialog.LogPage();
        ExpectTakenAsTyped({"log page: 出題数", ControlIds::FindAs<QComboBox>(log, LogPage::kQuestionCountCombo),
                            QStringLiteral("2"), QStringLiteral("20"),
                            [log] { return QString::number(log->GetQuestionCount()); }});

        QTest::keyClick(&dialog, Qt::Key_F6);
        CTabpageSmartlearning *smart = dialog.SmartLearningPage();
        ExpectTakenAsTyped({"smart learning page: 出題数",
                            ControlIds::FindAs<QComboBox>(smart, CTabpageSmartlearning::kCountCombo),
                            QStringLiteral("1"), QStringLiteral("10"),
                            [smart] { return QString::number(smart->QuestionCount()); }});
    });
}

// Ends the run as soon as the study window knows it, and closes what it shows on the way out.
class RunSizeReader : public QObject
{
public:
    RunSizeReader()
    {
        connect(&timer_, &QTimer::timeout, this, &RunSizeReader::Step);
        timer_.start(20);
    }

    int runSize = -1;

private:
    void Step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *study = qobject_cast<CStudyDlg *>(modal); study && study->Engine()) {
            if (runSize < 0)
                runSize = int(study->Engine()->RunQids().size());
            // Queued: the result window it opens runs a loop of its own, where this timer
            // would not come again while its call is under way.
            QMetaObject::invokeMethod(study, &CStudyDlg::reject, Qt::QueuedConnection);
        } else if (auto *result = qobject_cast<CStudyResultDlg *>(modal)) {
            result->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click(); // yes, end the run
            else
                box->accept();
        }
    }

    QTimer timer_;
};

TEST_F(TypedComboBoxWindowTest, TwoTypedIntoTheLogPagesCountGiveARunOfTwo)
{
    RunMainWindow(credentials, [](CZelApp &app) { QuickOptions(app.Options()); }, [](CZelApp &, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F3);
        CTabpageLoginfo *log = dialog.LogPage();
        TypeOver(ControlIds::FindAs<QComboBox>(log, LogPage::kQuestionCountCombo), QStringLiteral("2"), false);
        RunSizeReader reader;
        QTest::mouseClick(ControlIds::FindAs<QPushButton>(log, CTabpageLoginfo::kStartButton), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reader.runSize >= 0; }, 10000));
        EXPECT_EQ(reader.runSize, 2);
    });
}

// The learner's name at the first start is the one the dialog of the program asks.
class TypingLearnerPorts : public FakeStartupPorts
{
public:
    bool ChooseUserName(const QStringList &names, QString &chosen) override
    {
        CErrorMessage errors;
        CZelAppWindows windows(errors);
        return windows.ChooseUserName(names, chosen);
    }
};

// A new learner whose name begins another's is a learner of its own, with no records.
TEST_F(TypedComboBoxWindowTest, ANewLearnerTypedAsTheBeginningOfAnotherIsANewLearner)
{
    int taro = -1;
    FakeStartupPorts first;
    first.userName = QStringLiteral("taro");
    first.mainDialog = [&taro](CZelApp &app) {
        taro = app.Context().uid;
        const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(app.Connection());
        EXPECT_TRUE(ExecuteSql(handle, QStringLiteral("INSERT INTO question_log(qid, uid, mid) VALUES(1, %1, 0)").arg(taro)));
        return 0;
    };
    {
        CZelApp app(credentials, BuiltShareFolder(), AgentLink(QStringLiteral("/nonexistent/ZelAgent")));
        ASSERT_EQ(app.InitInstance(first, {}), 0) << first.log.join(u'\n').toStdString();
    }
    ASSERT_GE(taro, 0);
    {
        // The learner is asked for again, as at a first start.
        CRegistryStore store(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
        CSystemSettings system(&store);
        system.LoadQuiet();
        system[SystemSetting::UserName].Set(QString());
        ASSERT_TRUE(system.Save());
    }

    TypingLearnerPorts second;
    int uid = -1;
    int records = -1;
    second.mainDialog = [&uid, &records](CZelApp &app) {
        uid = app.Context().uid;
        records = GetSqlIntNoThrowOf(sqliteplus::NewStatement(app.Connection()),
                                     QStringLiteral("SELECT count(*) FROM question_log WHERE uid=%1").arg(uid));
        EXPECT_EQ(app.Settings()[SystemSetting::UserName].Value(), QStringLiteral("ta"));
        return 0;
    };
    WhenModalShown<CSelectUserDlg>([](CSelectUserDlg *dialog) {
        auto *names = ControlIds::FindAs<QComboBox>(dialog, CSelectUserDlg::kNameComboId);
        ASSERT_GE(names->findText(QStringLiteral("taro")), 0);
        TypeOver(names, QStringLiteral("ta"), true);
    });
    CZelApp app(credentials, BuiltShareFolder(), AgentLink(QStringLiteral("/nonexistent/ZelAgent")));
    ASSERT_EQ(app.InitInstance(second, {}), 0) << second.log.join(u'\n').toStdString();
    EXPECT_GE(uid, 0);
    EXPECT_NE(uid, taro);
    EXPECT_EQ(records, 0);
}

// The options dialog's skin page: the font size and the face of a font variable.
class TypedSkinBoxWindowTest : public ::testing::Test, public OptionFixture
{
};

TEST_F(TypedSkinBoxWindowTest, TheSkinPagesFontBoxesTakeWhatWasTyped)
{
    AgentLink agent(QStringLiteral("/nonexistent/ZelAgent"));
    OptionDialogServices services{options, system, webDicts, LearnerFile(), nullptr, &agent, nullptr, {}, nullptr,
                                  [](const QString &) { return true; }};
    COptionTreeDlg dialog(services);
    dialog.show();
    dialog.ShowPage(OptionPage::kSkin);
    auto *page = qobject_cast<COptionpageSkin *>(dialog.Page(OptionPage::kSkin));
    ASSERT_NE(page, nullptr);
    auto *variables = ControlIds::FindAs<QListWidget>(page, 1250);
    int font = -1;
    for (int row = 0; row < variables->count() && font < 0; ++row) {
        if (variables->item(row)->data(Qt::UserRole).toInt() == SkinPageModel::FontVar)
            font = row;
    }
    ASSERT_GE(font, 0) << "the installed skin has a font variable";
    variables->setCurrentRow(font);
    if (auto *own = ControlIds::FindAs<QAbstractButton>(page, 1174); !own->isChecked())
        own->click(); // the learner's own font: its editors enabled
    const SkinPageModel::Variable variable{SkinPageModel::FontVar, variables->item(font)->text()};
    // The stored font text: "size, bold, italic, underline, strikeout, face".
    auto stored = [page, variable](int field) {
        return page->Model().ValueOf(variable).value.section(QStringLiteral(", "), field, field);
    };

    ExpectTakenAsTyped({"skin page: font size", ControlIds::FindAs<QComboBox>(page, 1197), QStringLiteral("2"),
                        QStringLiteral("20"), [stored] { return stored(0); }, true});
    dialog.show(); // Enter in the box pressed OK too
    ExpectTakenAsTyped({"skin page: font face", ControlIds::FindAs<QComboBox>(page, 1196), QStringLiteral("DejaVu"),
                        QStringLiteral("DejaVu Sans"), [stored] { return stored(5); }, true});
}

// A size typed without Enter is what OK stores, as every other page's boxes are: the skin
// file read back holds it. Also when the learner went on to another variable first.
TEST_F(TypedSkinBoxWindowTest, AFontSizeTypedAndConfirmedWithOkIsWrittenToTheSkinFile)
{
    AgentLink agent(QStringLiteral("/nonexistent/ZelAgent"));
    OptionDialogServices services{options, system, webDicts, LearnerFile(), nullptr, &agent, nullptr, {}, nullptr,
                                  [](const QString &) { return true; }};
    for (const bool thenAnotherRow : {false, true}) {
        for (const QString &typed : {QStringLiteral("30"), QStringLiteral("2")}) {
            SCOPED_TRACE(testing::Message() << typed.toStdString() << (thenAnotherRow ? " then another row" : ""));
            COptionTreeDlg dialog(services);
            dialog.show();
            dialog.ShowPage(OptionPage::kSkin);
            auto *page = qobject_cast<COptionpageSkin *>(dialog.Page(OptionPage::kSkin));
            auto *variables = ControlIds::FindAs<QListWidget>(page, 1250);
            int font = -1;
            for (int row = 0; row < variables->count() && font < 0; ++row) {
                if (variables->item(row)->data(Qt::UserRole).toInt() == SkinPageModel::FontVar)
                    font = row;
            }
            ASSERT_GE(font, 0) << "the installed skin has a font variable";
            variables->setCurrentRow(font);
            if (auto *own = ControlIds::FindAs<QAbstractButton>(page, 1174); !own->isChecked())
                own->click();
            const SkinPageModel::Variable variable{SkinPageModel::FontVar, variables->item(font)->text()};
            const QString skin = ControlIds::FindAs<QLineEdit>(page, 1095)->text();
            ASSERT_NO_FATAL_FAILURE(TypeOver(ControlIds::FindAs<QComboBox>(page, 1197), typed, false));
            if (thenAnotherRow)
                variables->setCurrentRow(0);
            QTest::mouseClick(ControlIds::FindAs<QPushButton>(&dialog, 1), Qt::LeftButton);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);

            class Quiet : public SkinMessageSink
            {
                void ShowMessage(const QString &, const QString &) override {}
            } quiet;
            SkinPageModel readBack;
            readBack.Select(skin, system[SystemSetting::SkinUserfilePath].Value(),
                            system[SystemSetting::UserName].Value(), quiet);
            const SkinPageModel::Shown stored = readBack.ValueOf(variable);
            EXPECT_TRUE(stored.overridden);
            EXPECT_EQ(stored.value.section(QStringLiteral(", "), 0, 0), typed) << stored.value.toStdString();
        }
    }
}

// The first start's learner dialog on its own: a name beginning an existing one.
TEST(TypedLearnerNameWindowTest, TheLearnersNameIsTakenAsTyped)
{
    CSelectUserDlg dialog({QStringLiteral("taro"), QStringLiteral("hanako")});
    dialog.show();
    ExpectTakenAsTyped({"利用者の設定: 利用者名", ControlIds::FindAs<QComboBox>(&dialog, CSelectUserDlg::kNameComboId),
                        QStringLiteral("ta"), QStringLiteral("taro"), [&dialog] { return dialog.UserName(); }, true});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
