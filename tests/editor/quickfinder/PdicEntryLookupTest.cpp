/*
 * Tests PdicEntryLookup against fake DDE peers, with a FixedInstallation reporting the program
 * path the test sets. Find fills the entries vector and returns whether it succeeded; Failure
 * holds the reason when it did not. The first test checks the exact sequence of pokes sent to the
 * dictionary service and to the window service. The second walks three failure cases in turn: no
 * program, a program with no peer, and a peer refusing pokes.
 */
#include "editor/quickfinder/PdicEntryLookup.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/FakeDdePeer.h"
#include "tools/DdePdicInstallation.h"

#include <gtest/gtest.h>

namespace {

class FixedInstallation : public DdePdicInstallation
{
public:
    // An empty path, the default, counts as not installed.
    QString RegisteredProgramPath() const override { return program; }
    QString InstallFolder() const override { return {}; }
    QString program;
};

// Every test has a runtime folder of its own, so that no other test's PDIC answers.
class PdicEntryLookupTest : public ::testing::Test
{
protected:
    RuntimeTestEnvironment runtime;
    FixedInstallation installation;
};

} // namespace

TEST_F(PdicEntryLookupTest, TenEntriesForwardFromTheTextAndPdicShowsIt)
{
    FakeDdePeer dictionary(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    dictionary.SetReply(QStringLiteral("GetWord"), QStringLiteral("apple"));
    dictionary.SetReply(QStringLiteral("GetJapa"), QStringLiteral("りんご\r\n林檎"));
    dictionary.Start();
    // Only the older program's name serves the window: the second conversation falls back to it.
    FakeDdePeer window(QStringLiteral("PDICU"), QStringLiteral("Simulate"));
    window.Start();

    PdicEntryLookup lookup(installation);
    std::vector<PdicEntry> entries;
    ASSERT_TRUE(lookup.Find(QStringLiteral("app"), entries));
    ASSERT_EQ(entries.size(), size_t(PdicEntryLookup::kMostEntries));
    EXPECT_EQ(entries[0].word, QStringLiteral("apple"));
    EXPECT_EQ(entries[9].translation, QStringLiteral("りんご\r\n林檎"));
    // No GetExp reply was set, so the explanation stays empty.
    EXPECT_EQ(entries[0].explanation, QString()); // not answered: empty
    // Only the first ForwardSearch carries the text. With kMostEntries of 10 there are nine more
    // with empty data, then one Close.
    Pokes expected = {{"Open", ""}, {"ForwardSearch", "app"}};
    for (int e = 1; e < PdicEntryLookup::kMostEntries; ++e)
        expected.emplace_back(QStringLiteral("ForwardSearch"), QString());
    expected.emplace_back(QStringLiteral("Close"), QString());
    EXPECT_EQ(PokesOf(dictionary), expected);
    EXPECT_EQ(PokesOf(window), (Pokes{{"InputWord", "app"}}));
    EXPECT_TRUE(lookup.Failure().isEmpty());
}

TEST_F(PdicEntryLookupTest, NoDictionaryGivesNoEntriesAndSaysWhy)
{
    PdicEntryLookup lookup(installation);
    // The vector starts non-empty to show that a failing Find clears it.
    std::vector<PdicEntry> entries = {{QStringLiteral("old"), {}, {}}};
    EXPECT_FALSE(lookup.Find(QStringLiteral("app"), entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(lookup.Failure(), QStringLiteral("PDIC がインストールされていません"));

    installation.program = QStringLiteral("/opt/pdic/PDICU.exe");
    EXPECT_FALSE(lookup.Find(QStringLiteral("app"), entries));
    EXPECT_EQ(lookup.Failure(), QStringLiteral("PDIC が起動していません"));

    FakeDdePeer refusing(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    refusing.SetRefusePokes(true);
    refusing.Start();
    EXPECT_FALSE(lookup.Find(QStringLiteral("app"), entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(lookup.Failure(), QStringLiteral("PDIC の辞書が開けませんでした"));
    // After the refused Open nothing else is poked, not even Close.
    EXPECT_EQ(PokesOf(refusing), (Pokes{{"Open", ""}}));
}
