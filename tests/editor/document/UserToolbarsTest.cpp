/*
 * Checks user toolbars and shortcuts: creating up to kMaxToolbars, reusing the first free id,
 * saving and loading through a CRegistryStore in a temporary settings directory, and how
 * AssignShortcut moves a key between commands. The default keys are passed to AssignShortcut and
 * KeysOf as a table, and KeysOf answers with a command's own choice or, when there is none, its
 * default.
 */
#include "editor/document/UserToolbars.h"
#include "settings/CRegistryStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(UserToolbarsTest, TenToolbarsAtMostKeptWithTheirButtonsAndShortcuts)
{
    QTemporaryDir dir;
    // Set before the store is constructed, so its file lies in the temporary directory.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    CRegistryStore store(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));

    UserToolbars bars;
    for (int i = 0; i < UserToolbars::kMaxToolbars; ++i)
        ASSERT_NE(bars.Create(), nullptr);
    // With kMaxToolbars already made, one more Create returns null.
    EXPECT_EQ(bars.Create(), nullptr);
    EXPECT_TRUE(bars.Remove(59433));
    // After a removal, Create reuses the freed id instead of one past the highest.
    UserToolbars::Toolbar *again = bars.Create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->id, 59433); // the first free id
    again->name = QStringLiteral("編集用");
    again->commands = {57603, 32880};
    bars.SetShortcut(57603, QStringLiteral("Ctrl+Shift+S"));
    bars.SetShortcut(159, QStringLiteral("F5"));
    // An empty key clears the user's choice, so only 57603 is left in Shortcuts() after loading.
    bars.SetShortcut(159, QString()); // back to its own key
    ASSERT_TRUE(bars.Save(store));

    UserToolbars loaded;
    loaded.Load(store);
    ASSERT_EQ(loaded.Toolbars().size(), 10u);
    const UserToolbars::Toolbar *mine = loaded.Find(59433);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->name, QStringLiteral("編集用"));
    EXPECT_EQ(mine->commands, (std::vector<int>{57603, 32880}));
    EXPECT_EQ(loaded.Shortcuts(), (std::map<int, QString>{{57603, QStringLiteral("Ctrl+Shift+S")}}));

    // The next save writes nine, showing the saved list replaces the earlier ten rather than
    // adding to them.
    loaded.Remove(59433);
    ASSERT_TRUE(loaded.Save(store));
    UserToolbars fewer;
    fewer.Load(store);
    EXPECT_EQ(fewer.Toolbars().size(), 9u);
}

// A key given to one command is taken from every other command that answered to it, by its
// own default or by the user's choice; a command given back its default takes that too.
TEST(UserToolbarsTest, AKeyGivenToACommandMovesFromItsOldHolder)
{
    // Only three commands have defaults; the rest answer to no key unless one is set.
    const std::map<int, QString> defaults = {
        {57600, QStringLiteral("Ctrl+N")}, {57601, QStringLiteral("Ctrl+O")}, {32843, QStringLiteral("F2")}};
    struct Case
    {
        const char *what;
        std::map<int, QString> before;
        int command;
        QString keys;
        // Commands whose key was taken, as AssignShortcut returns them.
        std::vector<int> lost;
        std::map<int, QString> after; // the keys each command answers to afterwards
    };
    // In the fourth case an empty key gives 57601 back its default Ctrl+O, which 159 had chosen,
    // so 159 loses it; in the fifth, 57600 had already moved to F9, so taking Ctrl+N costs nobody.
    const Case cases[] = {
        {"another's default", {}, 57601, QStringLiteral("Ctrl+N"), {57600},
         {{57600, QString()}, {57601, QStringLiteral("Ctrl+N")}, {32843, QStringLiteral("F2")}}},
        {"another's own choice", {{159, QStringLiteral("F5")}}, 32890, QStringLiteral("F5"), {159},
         {{159, QString()}, {32890, QStringLiteral("F5")}}},
        {"a free key", {}, 159, QStringLiteral("F5"), {}, {{159, QStringLiteral("F5")}, {57600, QStringLiteral("Ctrl+N")}}},
        {"the default back, held by another", {{57601, QStringLiteral("F9")}, {159, QStringLiteral("Ctrl+O")}}, 57601,
         QString(), {159}, {{57601, QStringLiteral("Ctrl+O")}, {159, QString()}}},
        {"a default chosen away from", {{57600, QStringLiteral("F9")}}, 57601, QStringLiteral("Ctrl+N"), {},
         {{57600, QStringLiteral("F9")}, {57601, QStringLiteral("Ctrl+N")}}},
    };
    for (const Case &c : cases) {
        UserToolbars bars;
        // The starting choices go in with SetShortcut, so the only return checked is
        // AssignShortcut's.
        for (const auto &[command, keys] : c.before)
            bars.SetShortcut(command, keys);
        EXPECT_EQ(bars.AssignShortcut(c.command, c.keys, defaults), c.lost) << c.what;
        for (const auto &[command, keys] : c.after)
            EXPECT_EQ(bars.KeysOf(command, defaults), keys) << c.what << " " << command;
    }
}

// A command left without a key stays so after a restart, instead of getting its default
// back and sharing it again.
TEST(UserToolbarsTest, ACommandLeftWithoutAKeyKeepsNone)
{
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    CRegistryStore store(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
    const std::map<int, QString> defaults = {{57600, QStringLiteral("Ctrl+N")}};
    UserToolbars bars;
    // Giving 57601 the default key of 57600 leaves 57600 with none; after the save and load,
    // KeysOf still answers empty for it rather than its default.
    bars.AssignShortcut(57601, QStringLiteral("Ctrl+N"), defaults);
    ASSERT_TRUE(bars.Save(store));
    UserToolbars loaded;
    loaded.Load(store);
    EXPECT_EQ(loaded.KeysOf(57600, defaults), QString());
    EXPECT_EQ(loaded.KeysOf(57601, defaults), QStringLiteral("Ctrl+N"));
}
