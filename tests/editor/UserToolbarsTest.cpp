/*
 * Tests that UserToolbars keeps at most kMaxToolbars toolbars, hands out the first free id after a
 * removal, stores shortcut overrides, and round-trips all of it through a CRegistryStore.
 * XDG_CONFIG_HOME is pointed at a temporary directory before the store is made.
 */
#include "editor/document/UserToolbars.h"
#include "settings/CRegistryStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(UserToolbarsTest, TenToolbarsAtMostKeptWithTheirButtonsAndShortcuts)
{
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    CRegistryStore store(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));

    UserToolbars bars;
    for (int i = 0; i < UserToolbars::kMaxToolbars; ++i)
        ASSERT_NE(bars.Create(), nullptr);
    // One toolbar past the limit gives null instead of a toolbar.
    EXPECT_EQ(bars.Create(), nullptr);
    EXPECT_TRUE(bars.Remove(59433));
    UserToolbars::Toolbar *again = bars.Create();
    ASSERT_NE(again, nullptr);
    // Removing 59433 freed its id, and Create reuses the lowest free one.
    EXPECT_EQ(again->id, 59433); // the first free id
    again->name = QStringLiteral("編集用");
    again->commands = {57603, 32880};
    bars.SetShortcut(57603, QStringLiteral("Ctrl+Shift+S"));
    // This override is cleared on the next line by an empty text, so after loading only the
    // override for 57603 remains.
    bars.SetShortcut(159, QStringLiteral("F5"));
    bars.SetShortcut(159, QString()); // back to its own key
    ASSERT_TRUE(bars.Save(store));

    UserToolbars loaded;
    loaded.Load(store);
    // Ten, because the slot freed by the removal was filled again before saving.
    ASSERT_EQ(loaded.Toolbars().size(), 10u);
    const UserToolbars::Toolbar *mine = loaded.Find(59433);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->name, QStringLiteral("編集用"));
    EXPECT_EQ(mine->commands, (std::vector<int>{57603, 32880}));
    EXPECT_EQ(loaded.Shortcuts(), (std::map<int, QString>{{57603, QStringLiteral("Ctrl+Shift+S")}}));

    loaded.Remove(59433);
    ASSERT_TRUE(loaded.Save(store));
    UserToolbars fewer;
    fewer.Load(store);
    // Saving after a removal drops that toolbar from the store, so a fresh load finds nine.
    EXPECT_EQ(fewer.Toolbars().size(), 9u);
}
