/*
 * Checks the pattern groups, the recent-set list and the shared settings file, each test writing
 * through a CRegistryStore whose file lies in a fresh temporary directory. Pattern groups load
 * from the store or fall back to six defaults, and a save rewrites the whole pattern section while
 * leaving other sections alone. The recent list keeps six ids, newest first, and stops loading at
 * its first bad entry. The last test puts two stores on one file to check that a batched write
 * keeps the other store's value.
 */
#include "editor/document/PatternStore.h"
#include "editor/document/RecentSetList.h"
#include "settings/CRegistryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PatternStoreTest : public ::testing::Test
{
protected:
    // XDG_CONFIG_HOME is set before the store is constructed, so the store's file is placed under
    // the temporary directory.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        store = std::make_unique<CRegistryStore>(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
    }

    // The raw text of the store's file, or an empty string when it cannot be opened.
    QString FileText() const
    {
        QFile file(store->FilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Declared before store, so the store is destroyed before the directory holding its file is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<CRegistryStore> store;
};

TEST_F(PatternStoreTest, AFirstRunMakesTheSixDefaultGroupsAndWritesThemWhole)
{
    PatternStore patterns;
    patterns.LoadPatterns(*store);
    ASSERT_EQ(patterns.Groups().size(), 6u);
    // Groups() is ordered, so begin() shows which default group sorts first.
    EXPECT_EQ(patterns.Groups().begin()->first, QStringLiteral("品詞"));
    EXPECT_EQ(patterns.Find(QStringLiteral("品詞"))->GetItem(4), QStringLiteral("【副詞】"));
    EXPECT_EQ(patterns.Find(QStringLiteral("発音記号1"))->GetItem(3), QStringLiteral("\u00e6"));
    EXPECT_EQ(patterns.Find(QStringLiteral("発音記号3"))->GetItem(0), QString());
    EXPECT_EQ(patterns.Find(QStringLiteral("発音記号4"))->GetItem(12), QStringLiteral(" "));

    ASSERT_TRUE(patterns.SavePatterns(*store));
    EXPECT_EQ(store->ListSubSections(PatternStore::kSection).size(), 6);
    // Each of the six groups writes position 14 even when it is empty, so the key appears once per
    // group.
    EXPECT_EQ(FileText().count(QStringLiteral("\n14=")), 6); // empty positions are written too
    PatternStore again;
    again.LoadPatterns(*store);
    // Reloading keeps an item that is a single space rather than trimming it to empty.
    EXPECT_EQ(again.Find(QStringLiteral("発音記号4"))->GetItem(12), QStringLiteral(" "));
}

TEST_F(PatternStoreTest, StoredGroupsReplaceTheDefaultsAndRemovedOnesStayAway)
{
    // A single stored group is enough for the defaults to be left out entirely, hence a size of 1.
    store->WriteString(QStringLiteral("ZelEditor\\PatternSelector\\mine"), QStringLiteral("00"), QStringLiteral("x"));
    // A key outside the pattern section, checked after the save to show it is left alone.
    store->WriteString(QStringLiteral("ZelEditor\\config"), QStringLiteral("auto-search"), QStringLiteral("1"));
    PatternStore patterns;
    patterns.LoadPatterns(*store);
    ASSERT_EQ(patterns.Groups().size(), 1u);
    EXPECT_EQ(patterns.Find(QStringLiteral("mine"))->GetItem(0), QStringLiteral("x"));
    EXPECT_EQ(patterns.Find(QStringLiteral("mine"))->GetItem(1), QString());
    // Position 15 is refused, 14 being the last position a group writes.
    EXPECT_FALSE(patterns.GetOrCreateGroup(QStringLiteral("mine")).SetItem(15, QStringLiteral("y")));

    PatternStore other;
    other.GetOrCreateGroup(QStringLiteral("other")).SetItem(0, QStringLiteral("o"));
    // A store with only "other" saves, and the earlier group "mine" is gone from the section.
    ASSERT_TRUE(other.SavePatterns(*store));
    EXPECT_EQ(store->ListSubSections(PatternStore::kSection), QStringList{QStringLiteral("other")});
    EXPECT_EQ(store->GetString(QStringLiteral("ZelEditor\\config"), QStringLiteral("auto-search"), QString()),
              QStringLiteral("1")); // other sections stay
}

TEST_F(PatternStoreTest, TheRecentListKeepsSixNewestFirst)
{
    RecentSetList recent;
    for (int sid = 1; sid <= 7; ++sid)
        recent.Add(sid);
    // Seven adds keep the six newest; id 1 drops off the end.
    EXPECT_EQ(recent.Ids(), (std::vector<int>{7, 6, 5, 4, 3, 2}));
    // Re-adding an id moves it to the front without a second copy.
    recent.Add(5);
    EXPECT_EQ(recent.Ids(), (std::vector<int>{5, 7, 6, 4, 3, 2}));
    // Ids not in the list, such as 99, are ignored.
    recent.Remove({6, 3, 99}); // deleted sets
    EXPECT_EQ(recent.Ids(), (std::vector<int>{5, 7, 4, 2}));
    ASSERT_TRUE(recent.Save(*store));
    // Entries are numbered from File1, so File3 holds the third id; replacing it with text that is
    // not a number leaves only 5 and 7 after loading.
    store->WriteString(RecentSetList::kSection, QStringLiteral("File3"), QStringLiteral("x9"));
    RecentSetList loaded;
    loaded.Load(*store);
    EXPECT_EQ(loaded.Ids(), (std::vector<int>{5, 7})); // a bad entry ends the list
}

// Two programs keep one registry file: a save that began before the other's write
// still keeps that write.
TEST_F(PatternStoreTest, TwoWritersOfTheSharedFileKeepEachOthersValues)
{
    CRegistryStore other(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
    {
        // The batch is opened on store before the other store's write; when it closes at the
        // brace, both values must end up in the file.
        CProfileStore::Batch batch(*store);
        store->WriteString(QStringLiteral("ZelEditor\\config"), QStringLiteral("a"), QStringLiteral("1"));
        other.WriteString(QStringLiteral("config"), QStringLiteral("last-section"), QStringLiteral("F/S"));
    }
    EXPECT_EQ(store->GetString(QStringLiteral("config"), QStringLiteral("last-section"), QString()), QStringLiteral("F/S"));
    EXPECT_EQ(other.GetString(QStringLiteral("ZelEditor\\config"), QStringLiteral("a"), QString()), QStringLiteral("1"));
}

} // namespace
