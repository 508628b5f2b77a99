/*
 * Checks single setting items (int, bool and string) on a CIniFileStore: which stored values read
 * as absent and so give the default, how a value is saved, what CopyTo carries over, and that a
 * failed write is reported. Each test writes the file's text under the "[ZEL]" group, with keys
 * spelled "s\\name" for the items' section s, then loads the items and checks Value.
 */
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CIniFileStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingItemTest : public ::testing::Test
{
protected:
    // WriteOnly truncates, so the file holds only these lines under the group header.
    void Store(const QByteArray &lines)
    {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[ZEL]\n" + lines);
    }

    // Gives an empty array when the file cannot be opened.
    QByteArray Stored() const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("options.ini"));
    CIniFileStore store_{path_, QStringLiteral("ZEL")};
    const QString s_ = QStringLiteral("s");
};

// The stored marker reads as absent and gives the default 200; a stored 0 is kept; a missing key
// gives 200.
TEST_F(SettingItemTest, IntItemTakesTheAbsentMarkerAsAbsent)
{
    Store("s\\marker=-2147483647\ns\\zero=0\n"); // -2147483647 is 0x80000001
    CIntSettingItem marker(&store_, s_, QStringLiteral("marker"), 200);
    CIntSettingItem zero(&store_, s_, QStringLiteral("zero"), 200);
    CIntSettingItem absent(&store_, s_, QStringLiteral("absent"), 200);
    marker.Load();
    zero.Load();
    absent.Load();
    EXPECT_EQ(marker.Value(), 200);
    EXPECT_EQ(zero.Value(), 0);
    EXPECT_EQ(absent.Value(), 200);
}

// Any non-zero value such as 7 loads as true; Save rewrites the key as 1, and the whole file is
// then just the header and that line.
TEST_F(SettingItemTest, BoolItemReadsAnyNonZeroAsOnAndSavesOne)
{
    Store("s\\flag=7\n");
    CBoolSettingItem flag(&store_, s_, QStringLiteral("flag"), false);
    flag.Load();
    EXPECT_TRUE(flag.Value());
    EXPECT_TRUE(flag.Save());
    EXPECT_EQ(Stored(), QByteArray("[ZEL]\ns\\flag=1\n"));
}

TEST_F(SettingItemTest, StringItemMarkerDecidesWhatReadsAsAbsent)
{
    Store("s\\empty=\ns\\says-marker=no entry\n");
    const QString noEntry = QStringLiteral("no entry");
    CStringSettingItem empty(&store_, s_, QStringLiteral("empty"), QStringLiteral("default"), noEntry);
    CStringSettingItem absent(&store_, s_, QStringLiteral("absent"), QString(), noEntry);
    CStringSettingItem saysMarker(&store_, s_, QStringLiteral("says-marker"), QStringLiteral("default"), noEntry);
    // Reads the same stored empty key as empty above, but with an empty marker, so the empty text
    // counts as absent.
    CStringSettingItem emptyMarker(&store_, s_, QStringLiteral("empty"), QStringLiteral("default"), QString());
    for (CSettingItem *item : {static_cast<CSettingItem *>(&empty), static_cast<CSettingItem *>(&absent),
                               static_cast<CSettingItem *>(&saysMarker), static_cast<CSettingItem *>(&emptyMarker)})
        item->Load();
    EXPECT_EQ(empty.Value(), QString());                    // a stored empty text is kept
    EXPECT_EQ(absent.Value(), QString());                   // the empty default
    EXPECT_EQ(saysMarker.Value(), QStringLiteral("default")); // the marker text reads as absent
    EXPECT_EQ(emptyMarker.Value(), QStringLiteral("default")); // an empty marker cannot keep an empty text
}

// CopyTo moves the current value 9 but not the default: the target's own default 2 comes back when
// Load finds nothing stored.
TEST_F(SettingItemTest, CopyToMovesTheValueButNotTheDefault)
{
    CIntSettingItem source(&store_, s_, QStringLiteral("source"), 1);
    CIntSettingItem target(&store_, s_, QStringLiteral("target"), 2);
    source.Set(9);
    source.CopyTo(target);
    EXPECT_EQ(target.Value(), 9);
    target.Load(); // nothing stored: the target's own default
    EXPECT_EQ(target.Value(), 2);
}

TEST_F(SettingItemTest, SaveReportsAFailedWrite)
{
    // The store's file lies in a folder that does not exist, so the write cannot succeed.
    CIniFileStore nowhere(dir_.filePath(QStringLiteral("missing/options.ini")), QStringLiteral("ZEL"));
    CStringSettingItem item(&nowhere, s_, QStringLiteral("k"), QStringLiteral("v"), QString());
    EXPECT_FALSE(item.Save());
}

} // namespace
