/*
 * Checks three small platform helpers, each in its own test: turning description and pattern pairs
 * into Qt name filters and default suffixes, setting the font-configuration language only when
 * none was chosen, and mapping Windows font faces to installed families. The font-preference test
 * changes the process environment, so it puts the variable back as it found it.
 */
#include "platform/FileFilter.h"
#include "platform/FontSubstitution.h"
#include "platform/JapaneseFontPreference.h"

#include <cstdlib>
#include <utility>
#include <gtest/gtest.h>

namespace {

TEST(FileFilter, BecomesQtNameFiltersWhereStarDotStarMeansEveryFile)
{
    const QList<FileFilter> filters = {
        {QStringLiteral("ZEL SkinFile (*.lua)"), QStringLiteral("*.lua")},
        {QStringLiteral("Sound"), QStringLiteral("*.wav;*.mp3")},
        AllFilesFilter(),
    };
    // A description that already holds its patterns in parentheses is kept as it stands. Patterns
    // joined by ";" are appended in parentheses with spaces between them. The all-files entry
    // comes out with the single pattern "*".
    EXPECT_EQ(ToNameFilters(filters), (QStringList{QStringLiteral("ZEL SkinFile (*.lua)"),
                                                   QStringLiteral("Sound (*.wav *.mp3)"),
                                                   QStringLiteral("すべて (*)")}));
    // Each spelling drops its leading "*" and "." before it is used, so all three give the bare
    // "ini".
    for (const QString &extension : {QStringLiteral("ini"), QStringLiteral(".ini"), QStringLiteral("*.ini")})
        EXPECT_EQ(ToDefaultSuffix(extension), QStringLiteral("ini"));
}

TEST(JapaneseFontPreference, TellsTheFontConfigurationJapaneseUnlessTheUserChoseALanguage)
{
    // Both whether the variable exists and its value are saved, because an unset variable and an
    // empty one differ. Restoring it keeps later tests in the same process from seeing the changed
    // value.
    const bool wasSet = qEnvironmentVariableIsSet("FC_LANG");
    const QByteArray before = qgetenv("FC_LANG");
    // An empty value counts as no choice and becomes "ja"; a chosen "en" is left alone.
    for (const auto &[set, expected] : {std::pair<QByteArray, QByteArray>{"", "ja"}, {"en", "en"}}) {
        qputenv("FC_LANG", set);
        JapaneseFontPreference::Install();
        EXPECT_EQ(qgetenv("FC_LANG"), expected) << set.constData();
    }
    if (wasSet)
        qputenv("FC_LANG", before);
    else
        qunsetenv("FC_LANG");
}

TEST(FontSubstitution, WindowsFacesMapToInstalledFamiliesWhateverTheirSpelling)
{
    // Full-width letters, half-width letters and lower case must all reach the same family, so the
    // lookup ignores both width and case.
    for (const QString &face : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS ゴシック"),
                                QStringLiteral("ms gothic")})
        EXPECT_EQ(FontSubstitution::Resolve(face), QStringLiteral("Noto Sans Mono CJK JP")) << face.toStdString();
    EXPECT_EQ(FontSubstitution::Resolve(QStringLiteral("ＭＳ Ｐゴシック")), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(FontSubstitution::Resolve(QStringLiteral("MS UI Gothic")), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(FontSubstitution::Resolve(QStringLiteral("ＭＳ 明朝")), QStringLiteral("Noto Serif CJK JP"));
    // SubstitutesOf gives a list of families; only its last entry is checked here.
    EXPECT_EQ(FontSubstitution::SubstitutesOf(QStringLiteral("Lucida Sans Unicode")).constLast(),
              QStringLiteral("Noto Sans CJK JP"));
    // A face with no substitute comes back unchanged.
    EXPECT_EQ(FontSubstitution::Resolve(QStringLiteral("Some Installed Font")), QStringLiteral("Some Installed Font"));
}

} // namespace
