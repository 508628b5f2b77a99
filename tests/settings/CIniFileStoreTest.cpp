/*
 * Checks a settings store that keeps every setting in one INI section, named when the store is
 * made, under keys joined as "section\key". Each test writes the file's bytes first, then makes a
 * store over it and reads or writes through it. The tests cover reading integers like the C
 * library does and trimming quoted or over-long texts. They also cover how writes create, rewrite
 * or refuse to touch the file, including files in other encodings, damaged files and a full disk.
 */
#include "settings/CIniFileStore.h"
#include "platform/TextCodec.h"
#include "tests/support/FullDisk.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

// A missing file reads as empty bytes, so a comparison with the expected content fails instead of
// stopping the test.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT here returns only from this helper, not from the calling test. The test then
// goes on and fails at its own checks.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class CIniFileStoreTest : public ::testing::Test
{
protected:
    // Each test has its own temporary folder, so no file carries over from one test to the next.
    QString Path() const { return dir_.filePath(QStringLiteral("user01.ini")); }
    CIniFileStore Store() const { return CIniFileStore(Path(), QStringLiteral("ZEL")); }

    QTemporaryDir dir_;
};

// An empty section or an empty key adds no backslash, and a section may already contain
// backslashes of its own.
TEST(CIniFileStoreKeys, SectionAndKeyAreJoinedWithABackslash)
{
    EXPECT_EQ(CIniFileStore::JoinKey(QStringLiteral("config"), QStringLiteral("install-path")),
              QStringLiteral("config\\install-path"));
    EXPECT_EQ(CIniFileStore::JoinKey(QStringLiteral("settings\\1"), QStringLiteral("correct-sound")),
              QStringLiteral("settings\\1\\correct-sound"));
    EXPECT_EQ(CIniFileStore::JoinKey(QString(), QStringLiteral("key")), QStringLiteral("key"));
    EXPECT_EQ(CIniFileStore::JoinKey(QStringLiteral("section"), QString()), QStringLiteral("section"));
}

// Leading digits are read and any trailing text is ignored: "350ms" gives 350. Leading spaces and
// a sign are accepted. Text with no digits gives 0, not the default. Numbers beyond the int range
// stop at the int limits. Only the text "default" and a missing key return the default of 42.
TEST_F(CIniFileStoreTest, IntegersReadAsTheCLibraryReadsThem)
{
    WriteBytes(Path(), "[ZEL]\n"
                       "s\\ms=350ms\n"
                       "s\\letters=abc\n"
                       "s\\signed=  -12x\n"
                       "s\\plus=+7\n"
                       "s\\empty=\n"
                       "s\\marker=default\n"
                       "s\\huge=99999999999\n"
                       "s\\tiny=-99999999999\n");
    CIniFileStore store = Store();
    const struct
    {
        const char *key;
        int expected;
    } cases[] = {
        {"ms", 350},
        {"letters", 0},
        {"signed", -12},
        {"plus", 7},
        {"empty", 0},
        {"marker", 42}, // the text "default" reads as absent
        {"absent", 42},
        {"huge", std::numeric_limits<int>::max()},
        {"tiny", std::numeric_limits<int>::min()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(store.ReadInt(QStringLiteral("s"), QString::fromUtf8(c.key), 42), c.expected) << c.key;
}

// A pair of matching double or single quotes is removed and the spaces inside it are kept. A lone
// opening quote stays part of the text. A value of 1030 units comes back cut to its first 1023.
TEST_F(CIniFileStoreTest, TextsLoseEnclosingQuotesAndStopAt1023Units)
{
    QString long1030(1030, u'x');
    WriteBytes(Path(), "[ZEL]\n"
                       "double=\"  spaced  \"\n"
                       "single='quoted'\n"
                       "half=\"open\n"
                       "long="
                           + long1030.toUtf8() + "\n");
    CIniFileStore store = Store();
    EXPECT_EQ(store.GetString(QString(), QStringLiteral("double"), QString()), QStringLiteral("  spaced  "));
    EXPECT_EQ(store.GetString(QString(), QStringLiteral("single"), QString()), QStringLiteral("quoted"));
    EXPECT_EQ(store.GetString(QString(), QStringLiteral("half"), QString()), QStringLiteral("\"open"));
    EXPECT_EQ(store.GetString(QString(), QStringLiteral("long"), QString()), QString(1023, u'x'));

    QString out;
    // A missing key still makes the read succeed, and the result is the fallback.
    EXPECT_TRUE(store.ReadString(QString(), QStringLiteral("absent"), QStringLiteral("fallback"), out));
    EXPECT_EQ(out, QStringLiteral("fallback"));
}

// The first write creates the file. Writing the same key again replaces its line where it stands,
// so the keys keep the order of their first writes. The file is written as UTF-8 with LF line
// ends.
TEST_F(CIniFileStoreTest, WritesRoundTripAndCreateTheFile)
{
    CIniFileStore store = Store();
    EXPECT_TRUE(store.WriteString(QStringLiteral("settings\\1"), QStringLiteral("voice5-id"), QStringLiteral("日本語")));
    EXPECT_TRUE(store.WriteInt(QStringLiteral("settings\\1"), QStringLiteral("voice-rate"), -3));
    EXPECT_TRUE(store.WriteString(QStringLiteral("settings\\1"), QStringLiteral("voice5-id"), QStringLiteral("声")));

    EXPECT_EQ(store.GetString(QStringLiteral("settings\\1"), QStringLiteral("voice5-id"), QString()), QStringLiteral("声"));
    EXPECT_EQ(store.ReadInt(QStringLiteral("settings\\1"), QStringLiteral("voice-rate"), 0), -3);
    EXPECT_EQ(ReadBytes(Path()), QStringLiteral("[ZEL]\nsettings\\1\\voice5-id=声\nsettings\\1\\voice-rate=-3\n").toUtf8());
}

// The store does not create missing folders, so the write fails and no folder appears.
TEST_F(CIniFileStoreTest, WriteIntoAMissingFolderFailsAndCreatesNothing)
{
    QString path = dir_.filePath(QStringLiteral("no-such-folder/user01.ini"));
    CIniFileStore store(path, QStringLiteral("ZEL"));
    EXPECT_FALSE(store.WriteString(QStringLiteral("config"), QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("no-such-folder"))));
}

// Each CR and each LF in the value becomes one space, so "\r\n" turns into two spaces. The whole
// value stays on one line, and the file holds only the section line and that one key line, which
// is why it has exactly two newlines.
TEST_F(CIniFileStoreTest, LineBreaksInAValueCannotPlantAnotherSetting)
{
    CIniFileStore store = Store();
    QString setName = QStringLiteral("set\r\nconfig\\install-path=/evil\n[other]\nx=1");
    EXPECT_TRUE(store.WriteString(QStringLiteral("config"), QStringLiteral("last-section"), setName));

    EXPECT_EQ(store.GetString(QStringLiteral("config"), QStringLiteral("install-path"), QStringLiteral("absent")),
              QStringLiteral("absent"));
    EXPECT_EQ(store.GetString(QStringLiteral("config"), QStringLiteral("last-section"), QString()),
              QStringLiteral("set  config\\install-path=/evil [other] x=1"));
    EXPECT_EQ(ReadBytes(Path()).count('\n'), 2);
}

// The rejected keys contain a line break, an equals sign, a leading semicolon, a leading bracket
// or a NUL character. An empty key and a section name containing "]" are rejected as well. Each
// refusal leaves the file byte for byte as it was.
TEST_F(CIniFileStoreTest, KeysThatCannotBeWrittenAreRefused)
{
    WriteBytes(Path(), "[ZEL]\nkept=1\n");
    CIniFileStore store = Store();
    const QString badKeys[] = {QStringLiteral("a\nb"), QStringLiteral("a=b"), QStringLiteral(";comment"),
                               QStringLiteral("[section"), QString(1, QChar(0))};
    for (const QString &key : badKeys)
        EXPECT_FALSE(store.WriteString(QString(), key, QStringLiteral("v"))) << key.toStdString();
    EXPECT_FALSE(store.WriteString(QString(), QString(), QStringLiteral("v")));
    EXPECT_FALSE(CIniFileStore(Path(), QStringLiteral("a]b")).WriteInt(QString(), QStringLiteral("k"), 1));
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[ZEL]\nkept=1\n"));
}

// The UTF-16 form is built by hand: the FF FE byte order mark, then each character as its low byte
// followed by its high byte. For each of the three encodings, the value is read correctly, and the
// next write rewrites the whole file as UTF-8 with LF line ends, keeping the comment line and
// appending the new key.
TEST_F(CIniFileStoreTest, FilesMadeOnWindowsAreReadAndRewrittenAsUtf8)
{
    const QString text = QStringLiteral("; 学習者の設定\r\n[ZEL]\r\nsettings\\1\\user=山田\r\n");
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    const QByteArray forms[] = {utf16, TextCodec::EncodeCp932(text), text.toUtf8()};
    for (const QByteArray &bytes : forms) {
        WriteBytes(Path(), bytes);
        CIniFileStore store = Store();
        EXPECT_EQ(store.GetString(QStringLiteral("settings\\1"), QStringLiteral("user"), QString()), QStringLiteral("山田"));
        EXPECT_TRUE(store.WriteInt(QStringLiteral("config"), QStringLiteral("n"), 5));
        EXPECT_EQ(ReadBytes(Path()),
                  QStringLiteral("; 学習者の設定\n[ZEL]\nsettings\\1\\user=山田\nconfig\\n=5\n").toUtf8());
    }
}

TEST_F(CIniFileStoreTest, DamagedFileIsNeverRewritten)
{
    // Characters a rewrite could not keep, after a readable line: the file is kept as it is.
    const QByteArray utf16Le = QByteArray("\xFF\xFE[\0Z\0E\0L\0]\0\n\0k\0e\0p\0t\0=\0\x31\0\n\0", 28);
    const QByteArray damagedFiles[] = {
        QByteArray("[ZEL]\nkept=1\n") + QByteArray("\x80\xA0\xFD\xFE\n", 5), // bytes of no code page
        utf16Le + QByteArray("x\0=\0\x00\xDC\n\0", 8),                         // half a surrogate pair
    };
    for (const QByteArray &damaged : damagedFiles) {
        WriteBytes(Path(), damaged);
        CIniFileStore store = Store();
        // The readable line before the damage can still be read, but the write is refused and the
        // bytes stay unchanged.
        EXPECT_EQ(store.ReadInt(QString(), QStringLiteral("kept"), 0), 1);
        EXPECT_FALSE(store.WriteInt(QString(), QStringLiteral("new"), 2));
        EXPECT_EQ(ReadBytes(Path()), damaged);
    }
}

// The file uses CRLF and spaces around the key and value, so a rewrite would change its bytes.
// Because the value read back is already 1, the write succeeds without touching the file.
TEST_F(CIniFileStoreTest, UnchangedValueLeavesTheFileAsItIs)
{
    const QByteArray handMade = "[ZEL]\r\n  a = 1 \r\n";
    WriteBytes(Path(), handMade);
    CIniFileStore store = Store();
    EXPECT_TRUE(store.WriteInt(QString(), QStringLiteral("a"), 1));
    EXPECT_EQ(ReadBytes(Path()), handMade);
}

TEST_F(CIniFileStoreTest, AFullDiskKeepsTheOptionFileAsItWas)
{
    WriteBytes(Path(), "[ZEL]\nsettings\\1\\user=hanako\n");
    // The write is passed, together with the path of the file that must survive it and a label for
    // messages, to the shared full-disk check.
    ExpectFileKeptOnFullDisk(
        Path(), [&] { return Store().WriteString(QStringLiteral("settings\\1"), QStringLiteral("user"), QStringLiteral("taro")); },
        "option file");
}

} // namespace
