/*
 * Tests StoredPathResolver, which turns paths kept in data, in either separator style, with dot
 * segments or with the wrong letter case, into files on disk. Normalize, IsAbsolute and
 * IsWindowsRooted are checked as string functions. Resolve finds an existing file
 * case-insensitively, below the base or at an absolute path, and can follow ".." out of the base.
 * ResolveInside returns empty for anything rooted or outside the base. The fixtures come from a
 * "voice" folder under ZEL_TEST_FIXTURES that holds Sub/Question1.WAV.
 */
#include "platform/StoredPathResolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString VoiceFolder()
{
    return qEnvironmentVariable("ZEL_TEST_FIXTURES") + QStringLiteral("/voice");
}

QString InVoiceFolder(const QString &relative)
{
    // Cleaning the path lets the expected value compare equal to Resolve's result string for
    // string.
    return QDir::cleanPath(VoiceFolder() + QLatin1Char('/') + relative);
}

struct NormalizeCase
{
    const char *stored;
    const char *normalized;
};

} // namespace

TEST(StoredPathResolverTest, NormalizesEveryStoredForm)
{
    // Backslashes become slashes, "." segments and doubled separators are dropped, and a leading
    // backslash becomes "/". A leading ".." is kept, and an empty path stays empty.
    const NormalizeCase cases[] = {
        {"./sub/a.wav", "sub/a.wav"},     {".\\sub\\a.wav", "sub/a.wav"}, {"sub\\a.wav", "sub/a.wav"},
        {"sub/./a.wav", "sub/a.wav"},     {"sub//a.wav", "sub/a.wav"},    {"/abs/a.wav", "/abs/a.wav"},
        {"\\abs\\a.wav", "/abs/a.wav"},   {"../a.wav", "../a.wav"},       {"", ""},
    };
    for (const NormalizeCase &c : cases)
        EXPECT_EQ(StoredPathResolver::Normalize(QString::fromUtf8(c.stored)), QString::fromUtf8(c.normalized))
            << c.stored;
}

TEST(StoredPathResolverTest, TellsRootedForms)
{
    EXPECT_TRUE(StoredPathResolver::IsAbsolute(QStringLiteral("/a.wav")));
    EXPECT_TRUE(StoredPathResolver::IsAbsolute(QStringLiteral("\\a.wav")));
    // A drive letter or a leading backslash makes a path absolute; ".\\" does not.
    EXPECT_TRUE(StoredPathResolver::IsAbsolute(QStringLiteral("C:\\voice\\a.wav")));
    EXPECT_TRUE(StoredPathResolver::IsWindowsRooted(QStringLiteral("c:/voice/a.wav")));
    // A UNC share counts as Windows-rooted, while "/a.wav" is absolute but not Windows-rooted.
    EXPECT_TRUE(StoredPathResolver::IsWindowsRooted(QStringLiteral("\\\\host\\share\\a.wav")));
    EXPECT_FALSE(StoredPathResolver::IsWindowsRooted(QStringLiteral("/a.wav")));
    EXPECT_FALSE(StoredPathResolver::IsAbsolute(QStringLiteral(".\\a.wav")));
}

TEST(StoredPathResolverTest, FindsAFileBelowTheBaseInEveryFormAndCase)
{
    const StoredPathResolver resolver(VoiceFolder());
    const QString expected = InVoiceFolder(QStringLiteral("Sub/Question1.WAV"));
    for (const char *stored : {"Sub/Question1.WAV", "./Sub/Question1.WAV", ".\\Sub\\Question1.WAV",
                               "Sub\\Question1.WAV", "sub/question1.wav", ".\\SUB\\QUESTION1.wav",
                               "\\Sub\\Question1.WAV"}) {
        // Every spelling resolves to the file's own spelling on disk, whatever the case or
        // separators.
        EXPECT_EQ(resolver.Resolve(QString::fromUtf8(stored)), expected) << stored;
        // Resolve finds the leading-backslash form below the base, but ResolveInside refuses it
        // because it is rooted.
        EXPECT_EQ(resolver.ResolveInside(QString::fromUtf8(stored)), stored[0] == '\\' ? QString() : expected)
            << stored;
    }
    // The base given with its final "/" makes no difference.
    EXPECT_EQ(StoredPathResolver(VoiceFolder() + QLatin1Char('/')).Resolve(QStringLiteral("sub/question1.wav")),
              expected);
}

TEST(StoredPathResolverTest, FindsNothingForWhatIsNotAFileHere)
{
    const StoredPathResolver resolver(VoiceFolder());
    // A missing file, a folder, an empty path, ".", drive and UNC paths, and a path that goes on
    // through a file all give nothing.
    for (const char *stored : {"Sub/missing.wav", "Sub", "", ".", "C:\\voice\\Sub\\Question1.WAV",
                               "\\\\host\\voice\\Sub\\Question1.WAV", "Sub/Question1.WAV/x"})
        EXPECT_TRUE(resolver.Resolve(QString::fromUtf8(stored)).isEmpty()) << stored;
    // An embedded NUL does not cut the path short to a name that exists.
    const QString withNul = QStringLiteral("Sub/Question1.WAV") + QChar(u'\0') + QStringLiteral(".txt");
    EXPECT_TRUE(resolver.Resolve(withNul).isEmpty());
    // Without a base folder a relative path names nothing (never the working folder).
    EXPECT_TRUE(StoredPathResolver(QString()).Resolve(QStringLiteral("Sub/Question1.WAV")).isEmpty());
}

TEST(StoredPathResolverTest, AnAbsolutePathOutsideTheBaseIsFoundAsItself)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QFile file(elsewhere.filePath(QStringLiteral("Own.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const StoredPathResolver resolver(VoiceFolder());
    const QString path = QDir::cleanPath(file.fileName());
    EXPECT_EQ(resolver.Resolve(path), path);
    // The absolute path is also matched without regard to case and comes back in its spelling on
    // disk.
    EXPECT_EQ(resolver.Resolve(elsewhere.path() + QStringLiteral("/own.WAV")), path);
    EXPECT_EQ(StoredPathResolver(QString()).Resolve(path), path);
    // ResolveInside refuses an absolute path outside the base, even though the file exists.
    EXPECT_TRUE(resolver.ResolveInside(path).isEmpty());
}

TEST(StoredPathResolverTest, OnlyTheUncheckedFormMayClimbOutOfTheBase)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("voice/a")));
    QFile outside(root.filePath(QStringLiteral("secret_.mp3")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    const StoredPathResolver resolver(root.filePath(QStringLiteral("voice")));
    // Resolve follows ".." to the file beside the base, while ResolveInside refuses every spelling
    // of that climb, whether it goes through a subfolder or uses backslashes.
    EXPECT_EQ(resolver.Resolve(QStringLiteral("../secret_.mp3")), QDir::cleanPath(outside.fileName()));
    for (const char *stored : {"../secret_.mp3", "a/../../secret_.mp3", "a\\..\\..\\secret_.mp3"})
        EXPECT_TRUE(resolver.ResolveInside(QString::fromUtf8(stored)).isEmpty()) << stored;
}
