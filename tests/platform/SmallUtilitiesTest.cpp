#include "platform/FileFilter.h"
#include "platform/FontSubstitution.h"
#include "platform/RandomInt.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(RandomInt, StaysInItsRangeAndCoversIt)
{
    std::srand(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = RandomInt(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(RandomInt(5, 5), 5);
    // An empty range (a list of no items asks for 0 .. -1) must not divide by zero.
    EXPECT_EQ(RandomInt(0, -1), 0);
    const int wide = RandomInt(INT_MIN, INT_MAX);
    EXPECT_GE(wide, INT_MIN);
}

TEST(FileFilter, BecomesQtNameFiltersWhereStarDotStarMeansEveryFile)
{
    const QList<FileFilter> filters = {
        {QStringLiteral("ZEL SkinFile (*.lua)"), QStringLiteral("*.lua")},
        {QStringLiteral("Sound"), QStringLiteral("*.wav;*.mp3")},
        AllFilesFilter(),
    };
    EXPECT_EQ(ToNameFilters(filters), (QStringList{QStringLiteral("ZEL SkinFile (*.lua)"),
                                                   QStringLiteral("Sound (*.wav *.mp3)"),
                                                   QStringLiteral("すべて (*)")}));
    for (const QString &extension : {QStringLiteral("ini"), QStringLiteral(".ini"), QStringLiteral("*.ini")})
        EXPECT_EQ(ToDefaultSuffix(extension), QStringLiteral("ini"));
}

TEST(FontSubstitution, WindowsFacesMapToInstalledFamiliesWhateverTheirSpelling)
{
    for (const QString &face : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS ゴシック"),
                                QStringLiteral("ms gothic")})
        EXPECT_EQ(FontSubstitution::Resolve(face), QStringLiteral("Noto Sans Mono CJK JP")) << face.toStdString();
    EXPECT_EQ(FontSubstitution::Resolve(QStringLiteral("ＭＳ Ｐゴシック")), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(FontSubstitution::Resolve(QStringLiteral("MS UI Gothic")), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(FontSubstitution::Resolve(QStringLiteral("ＭＳ 明朝")), QStringLiteral("Noto Serif CJK JP"));
    EXPECT_EQ(FontSubstitution::SubstitutesOf(QStringLiteral("Lucida Sans Unicode")).constLast(),
              QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(FontSubstitution::Resolve(QStringLiteral("Some Installed Font")), QStringLiteral("Some Installed Font"));
}

} // namespace
