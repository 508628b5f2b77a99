#include "planning/loginfo/CTabpageLoginfo.h"
#include "planning/loginfo/LogPage.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "platform/ControlIds.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CUserOptions.h"
#include "tests/support/MainWindowRun.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/ScopedUserFolders.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

// The question count of the log page and of the smart-learning page, as the learner sets it
// in the main window on the sample set of the first start: typed, picked from the list, or
// stepped with the spin beside it.

namespace {

class QuestionCountWindowTest : public ::testing::Test
{
protected:
    static void QuickOptions(CUserOptions &options)
    {
        options[UserOption::AddToSmartlearninglistAfterLearning].Set(false);
    }

    ScopedUserFolders folders;
    RuntimeTestEnvironment runtime;
    MemoryCredentialStore credentials;
};

void TypeOver(QComboBox *box, const QString &text)
{
    box->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
    ASSERT_TRUE(QTest::qWaitFor([box] {
        box->setFocus();
        return box->lineEdit()->hasFocus();
    }));
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
}

// Picks the entry from the box's list with the mouse.
void Pick(QComboBox *box, const QString &entry)
{
    const int index = box->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    box->showPopup();
    QAbstractItemView *list = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QRect place = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_EQ(box->currentText(), entry);
}

// Typed, picked, typed again, stepped: the spin shows the box's number each time.
void ExpectOneNumber(QComboBox *box, QSpinBox *spin, const std::function<int()> &used)
{
    auto same = [&](const QString &number) {
        return box->currentText() == number && spin->text() == number && used() == number.toInt();
    };
    ASSERT_NO_FATAL_FAILURE(TypeOver(box, QStringLiteral("2")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return same(QStringLiteral("2")); }, 3000)) << spin->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(Pick(box, QStringLiteral("10")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return same(QStringLiteral("10")); }, 3000)) << spin->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(TypeOver(box, QStringLiteral("3")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return same(QStringLiteral("3")); }, 3000)) << spin->text().toStdString();
    spin->stepUp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return same(QStringLiteral("4")); }, 3000)) << box->currentText().toStdString();
    // No question: the box holds what it may hold, and so does the spin.
    ASSERT_NO_FATAL_FAILURE(TypeOver(box, QStringLiteral("0")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return same(QStringLiteral("0")); }, 3000)) << spin->text().toStdString();
}

TEST_F(QuestionCountWindowTest, TheSpinBesideTheCountShowsTheNumberOfTheBox)
{
    RunMainWindow(credentials, [](CZelApp &app) { QuickOptions(app.Options()); }, [](CZelApp &, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F3);
        CTabpageLoginfo *log = dialog.LogPage();
        {
            SCOPED_TRACE("log page");
            ExpectOneNumber(ControlIds::FindAs<QComboBox>(log, LogPage::kQuestionCountCombo),
                            ControlIds::FindAs<QSpinBox>(log, LogPage::kQuestionCountSpin),
                            [log] { return log->GetQuestionCount(); });
        }
        QTest::keyClick(&dialog, Qt::Key_F6);
        CTabpageSmartlearning *smart = dialog.SmartLearningPage();
        auto *count = ControlIds::FindAs<QComboBox>(smart, CTabpageSmartlearning::kCountCombo);
        // The list offers its counts once the page has read the list.
        ASSERT_TRUE(QTest::qWaitFor([count] { return count->findText(QStringLiteral("10")) >= 0; }, 10000));
        SCOPED_TRACE("smart-learning page");
        ExpectOneNumber(count, ControlIds::FindAs<QSpinBox>(smart, CTabpageSmartlearning::kCountSpin),
                        [smart] { return smart->QuestionCount(); });
    });
}

// 覚える with a count of 0 tells the learner there is no question, as a run of none does.
TEST_F(QuestionCountWindowTest, LearningNoQuestionFromTheSmartLearningPageSaysSo)
{
    RunMainWindow(credentials, [](CZelApp &app) { QuickOptions(app.Options()); }, [](CZelApp &, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F6);
        CTabpageSmartlearning *smart = dialog.SmartLearningPage();
        auto *count = ControlIds::FindAs<QComboBox>(smart, CTabpageSmartlearning::kCountCombo);
        ASSERT_TRUE(QTest::qWaitFor([count] { return count->findText(QStringLiteral("10")) >= 0; }, 10000));
        ASSERT_NO_FATAL_FAILURE(TypeOver(count, QStringLiteral("0")));
        QStringList told;
        WhenModalShown<QMessageBox>([&told](QMessageBox *box) {
            told << box->text();
            box->accept();
        });
        QTest::mouseClick(ControlIds::FindAs<QPushButton>(smart, CTabpageSmartlearning::kStartButton),
                          Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&told] { return !told.isEmpty(); }, 10000));
        EXPECT_EQ(told, QStringList{QStringLiteral("問題がありません")});
        EXPECT_EQ(smart->QuestionCount(), 0);
    });
}

} // namespace
