/*
 * Tests LearnerManager without windows by passing it a scripted UI that returns answers from a
 * queue and records everything it shows. The fixture stores 山田 and Smith and makes Smith current.
 * Each test loads a fresh manager, drives its On handlers, then checks the names, the selection,
 * the database and the stored settings.
 */
#include "app/learners/LearnerManager.h"
#include "app/learners/LearnerManagerUi.h"
#include "db/zdb3/Learners.h"
#include "settings/UserOptionFiles.h"
#include "tests/support/LearnerFixture.h"

#include <QStringList>

namespace {

// Answers the manager's questions from a script and records what it was shown.
class ScriptedLearnerUi : public LearnerManagerUi
{
public:
    void ShowMessage(const QString &text) override { messages.append(text); }
    // Records each question as caption, a colon, then text, and answers it with the single flag
    // yes.
    bool AskYesNo(const QString &text, const QString &caption) override
    {
        questions.append(caption + u':' + text);
        return yes;
    }
    // Both name dialogs take answers from names in order and return false, as a cancel, once the
    // queue is empty.
    bool AskNewUserName(QString &name) override { return Answer(name); }
    bool AskRenamedUserName(const QString &oldName, QString &newName) override
    {
        renamed.append(oldName);
        return Answer(newName);
    }
    void EditUserProperties(const QString &name) override { edited.append(name); }

    QStringList names; // the next answers of the name dialogs; none left means cancel
    bool yes = true;
    QStringList messages;
    QStringList questions;
    QStringList renamed;
    QStringList edited;

private:
    // Takes the first queued answer, so a test that queues one name gets exactly one accepted
    // dialog.
    bool Answer(QString &name)
    {
        if (names.isEmpty())
            return false;
        name = names.takeFirst();
        return true;
    }
};

class LearnerManagerTest : public LearnerFixture
{
protected:
    LearnerManagerTest()
    {
        AddLearner(QStringLiteral("山田"), QStringLiteral("user01.ini"));
        AddLearner(QStringLiteral("Smith"), QStringLiteral("user02.ini"));
        system[SystemSetting::UserName].Set(QStringLiteral("Smith"));
    }

    LearnerManager Manager()
    {
        // Load must succeed before the manager is returned by value to the test.
        LearnerManager manager(store, system, options, ui);
        EXPECT_TRUE(manager.Load());
        return manager;
    }

    // user-name as the next start of the program reads it.
    QString StoredUserName()
    {
        // A new settings object is read from the registry and the install folder, so the result is
        // the value kept for the next start and not the in-memory one.
        CSystemSettings stored(&registry, home.Root() + QStringLiteral("/install"));
        stored.LoadQuiet();
        return stored[SystemSetting::UserName].Value();
    }

    ScriptedLearnerUi ui;
};

TEST_F(LearnerManagerTest, ListsTheLearnersWithTheCurrentOneSelected)
{
    LearnerManager manager = Manager();
    EXPECT_EQ(manager.Names(), QStringList({QStringLiteral("山田"), QStringLiteral("Smith")}));
    EXPECT_EQ(manager.Selection(), 1);
    EXPECT_EQ(manager.CurrentName(), QStringLiteral("Smith"));

    system[SystemSetting::UserName].Set(QStringLiteral("nobody"));
    // A user name that matches no learner leaves nothing selected, so Selection() returns -1.
    EXPECT_EQ(Manager().Selection(), -1);
}

TEST_F(LearnerManagerTest, AddedLearnerGetsAFileWithTheOptionsInForce)
{
    options[UserOption::DefaultQuestionCount].Set(37);
    LearnerManager manager = Manager();
    ui.names = QStringList{QStringLiteral("O'Brien")};
    manager.OnAdd();

    EXPECT_EQ(manager.Names().last(), QStringLiteral("O'Brien"));
    const int uid = zdb3::GetUserIdByName(handle, QStringLiteral("O'Brien"));
    // The third learner gets id 3 and a file named from it with two digits, user03.ini, which
    // holds the 37 in force at the time.
    ASSERT_EQ(uid, 3);
    EXPECT_EQ(Profile(uid).option_filename, QStringLiteral("user03.ini"));
    EXPECT_EQ(QuestionCountIn(QStringLiteral("user03.ini")), 37);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(LearnerManagerTest, NameThatExistsIsRefusedForAddingAndRenaming)
{
    LearnerManager manager = Manager();
    ui.names = QStringList{QStringLiteral("山田")};
    manager.OnAdd();
    manager.Select(1);
    ui.names = QStringList{QStringLiteral("山田")};
    manager.OnRename();

    // One duplicate-name message for the add and one for the rename, and neither the list nor the
    // database changes.
    EXPECT_EQ(ui.messages, QStringList(2, LearnerManager::kDuplicateNameMessage));
    EXPECT_EQ(manager.Names(), QStringList({QStringLiteral("山田"), QStringLiteral("Smith")}));
    QStringList stored;
    ASSERT_TRUE(zdb3::GetUserNames(handle, stored));
    EXPECT_EQ(stored, manager.Names());
}

TEST_F(LearnerManagerTest, RenamingTheCurrentLearnerStoresTheNewUserName)
{
    LearnerManager manager = Manager();
    // Smith is current and selected at load, so this rename applies to the current learner.
    ui.names = QStringList{QStringLiteral("Smythe")};
    manager.OnRename();

    EXPECT_EQ(ui.renamed, QStringList{QStringLiteral("Smith")});
    EXPECT_EQ(manager.Names().at(1), QStringLiteral("Smythe"));
    EXPECT_EQ(manager.Selection(), 1);
    EXPECT_EQ(manager.CurrentName(), QStringLiteral("Smythe"));
    EXPECT_EQ(zdb3::GetUserIdByName(handle, QStringLiteral("Smythe")), 2);
    // Stored at once, so a Cancel of the window leaves the program its learner.
    EXPECT_EQ(StoredUserName(), QStringLiteral("Smythe"));
}

TEST_F(LearnerManagerTest, RenamingAnotherLearnerLeavesTheUserName)
{
    LearnerManager manager = Manager();
    manager.Select(0);
    ui.names = QStringList{QStringLiteral("山田 花子")};
    manager.OnRename();
    EXPECT_EQ(manager.Names().at(0), QStringLiteral("山田 花子"));
    EXPECT_EQ(system[SystemSetting::UserName].Value(), QStringLiteral("Smith"));

    // With nothing selected the rename dialog is never asked, so renamed stays at the one name
    // from the first rename.
    manager.Select(-1);
    manager.OnRename();
    EXPECT_EQ(ui.renamed.size(), 1);
}

TEST_F(LearnerManagerTest, DeletingRefusesTheOnlyAndTheCurrentLearner)
{
    LearnerManager manager = Manager();
    // Smith, the current learner, is selected at load, so the delete is refused before any
    // question is asked.
    manager.OnDelete();
    EXPECT_EQ(ui.messages, QStringList{LearnerManager::kCurrentLearnerMessage});
    EXPECT_TRUE(ui.questions.isEmpty());

    manager.Select(0);
    manager.OnDelete();
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.questions[0], QStringLiteral("削除警告:利用者 山田 を削除してもよろしいですか？\n\n＜注意＞山田 さんの履歴は全て削除されます。"));
    EXPECT_EQ(manager.Names(), QStringList{QStringLiteral("Smith")});
    EXPECT_EQ(manager.Selection(), 0);
    EXPECT_EQ(zdb3::GetUserIdByName(handle, QStringLiteral("山田")), -1);

    // Smith is now both the only learner and the current one, and the only-learner message is the
    // one given.
    manager.OnDelete();
    EXPECT_EQ(ui.messages.last(), LearnerManager::kOnlyLearnerMessage);
}

TEST_F(LearnerManagerTest, DeleteAnsweredNoKeepsTheLearner)
{
    LearnerManager manager = Manager();
    manager.Select(0);
    ui.yes = false;
    manager.OnDelete();
    EXPECT_EQ(manager.Names().size(), 2);
    EXPECT_EQ(zdb3::GetUserIdByName(handle, QStringLiteral("山田")), 1);
}

TEST_F(LearnerManagerTest, PropertiesAndOkNeedASelection)
{
    LearnerManager manager = Manager();
    manager.Select(-1);
    manager.OnProperties();
    // Properties and OK each add one no-selection message, giving two in all.
    EXPECT_FALSE(manager.OnOk());
    EXPECT_EQ(ui.messages, QStringList(2, LearnerManager::kNoSelectionMessage));

    manager.Select(0);
    manager.OnProperties();
    EXPECT_EQ(ui.edited, QStringList{QStringLiteral("山田")});
}

TEST_F(LearnerManagerTest, OkWithAnotherLearnerAsksAndStoresIt)
{
    LearnerManager manager = Manager();
    manager.Select(0);
    ui.yes = false;
    // With the answer No, OK returns false and the user name stays Smith.
    EXPECT_FALSE(manager.OnOk());
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("変更確認:利用者を山田に変更しますか？")});
    EXPECT_EQ(system[SystemSetting::UserName].Value(), QStringLiteral("Smith"));

    ui.yes = true;
    // The options in force when OK succeeds are what the next load for the new user finds: 41.
    options[UserOption::DefaultQuestionCount].Set(41);
    EXPECT_TRUE(manager.OnOk());
    EXPECT_EQ(StoredUserName(), QStringLiteral("山田"));
    CUserOptions stored(&registry, system);
    stored.LoadQuiet();
    EXPECT_EQ(stored[UserOption::DefaultQuestionCount].Value(), 41);
}

TEST_F(LearnerManagerTest, OkWithTheCurrentLearnerAsksNothing)
{
    LearnerManager manager = Manager();
    EXPECT_TRUE(manager.OnOk());
    EXPECT_TRUE(ui.questions.isEmpty());
}

} // namespace
