#include "app/settings/CSettingsStartup.h"
#include "platform/IniFile.h"
#include "tests/app/settings/InstallTree.h"
#include "tests/app/settings/ScriptedChooser.h"
#include "tests/platform/ScopedUserFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails the size or
// prefix assertions instead of stopping the run.
QByteArray Installed(const char *relativePath)
{
    QFile file(BuiltShareFolder() + u'/' + QString::fromUtf8(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

IniFile InstalledIni(const char *relativePath)
{
    return IniFile(BuiltShareFolder() + u'/' + QString::fromUtf8(relativePath));
}

TEST(InstallationTree, RankingFileHoldsNoRecords)
{
    QByteArray bytes = Installed("data/irank.dat");
    // A 16-byte header and one 32-bit field, 20 bytes in all, so nothing may follow that field.
    ASSERT_EQ(bytes.size(), 20);
    EXPECT_EQ(bytes.left(16), QByteArray("ZEL PointInfo \0\0", 16));
    // The field is read little-endian whatever the host byte order, and must be 0.
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 16), 0);
}

TEST(InstallationTree, PronouncingDictionaryIsAnEmptyIndexAndItsData)
{
    QByteArray index = Installed("data/pronounce.zpdidx");
    // Thirty-six bytes: a 27-character signature, bytes 27 to 31 not checked, and a 32-bit
    // little-endian field at offset 32 that must be 0.
    ASSERT_EQ(index.size(), 36);
    EXPECT_EQ(index.left(27), QByteArray("Zel Pronouncing Dic. Index "));
    EXPECT_EQ(qFromLittleEndian<qint32>(index.constData() + 32), 0);
    EXPECT_TRUE(Installed("data/pronounce.zpddic").startsWith("Zel Pronouncing Dic. Data  "));
}

TEST(InstallationTree, SymbolTableAndImageCoverTheSeventyOneCodes)
{
    QByteArray table = Installed("data/ipamap.txt");
    ASSERT_FALSE(table.startsWith("\xFF\xFE")); // a mark would become part of the first symbol
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    // The table is UTF-16LE with CRLF line ends; the final CRLF leaves an empty last element,
    // which is why 71 lines split into 72 parts.
    QStringList lines = QString(decoder.decode(table)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 72); // 71 lines and the end of the last
    EXPECT_EQ(lines[58], QStringLiteral(" "));  // SPC, the pause between words
    EXPECT_EQ(lines[6], QStringLiteral("ə"));  // AH0

    // Loaded through QImage, so a file Qt cannot decode gives a null image and fails the next
    // assertion.
    QImage glyphs(BuiltShareFolder() + QStringLiteral("/data/zpdimage.bmp"));
    ASSERT_FALSE(glyphs.isNull());
    EXPECT_GE(glyphs.width(), 22);   // the widest glyph
    EXPECT_EQ(glyphs.height(), 71 * 20); // one 20-pixel row a code
}

TEST(InstallationTree, WebDictionaryListEndsAfterItsEntries)
{
    IniFile list = InstalledIni("data/webdic.ini");
    ASSERT_TRUE(list.IsIntact());
    int slot = 0;
    for (; slot < 20; ++slot) {
        // The key prefix is the slot number padded to two characters, so slot 3 reads " 3_dictype"
        // and slot 12 reads "12_dictype".
        QString prefix = QString::number(slot).rightJustified(2) + u'_';
        // A missing key becomes an empty string, which matches none of the three types and ends
        // the loop; the first gap marks the end of the list, and slot is left as the number of
        // entries before it.
        QString type = list.Document().Value(QStringLiteral("WebDic"), prefix + QStringLiteral("dictype")).value_or(QString());
        if (type != u"ej" && type != u"je" && type != u"find")
            break;
        EXPECT_TRUE(list.Document().Value(QStringLiteral("WebDic"), prefix + QStringLiteral("head"))->startsWith(u"https://"));
        EXPECT_FALSE(list.Document().Value(QStringLiteral("WebDic"), prefix + QStringLiteral("title"))->isEmpty());
    }
    EXPECT_GE(slot, 3);
}

TEST(InstallationTree, PrintTemplatesAndSkinDeclareThemselves)
{
    // The print template stores the value with its double quotes, while the card template stores
    // it bare, so the two expectations differ.
    EXPECT_EQ(InstalledIni("print-config/default.ini").Document().Value(QStringLiteral("Templete"), QStringLiteral("TempleteName")),
              QStringLiteral("\"default\""));
    IniFile card = InstalledIni("print-card-config/default.ini");
    EXPECT_EQ(card.Document().Value(QStringLiteral("Templete"), QStringLiteral("TempleteName")), QStringLiteral("default"));
    EXPECT_EQ(card.Document().Value(QStringLiteral("Templete"), QStringLiteral("front00_exist")), QStringLiteral("1"));
    EXPECT_TRUE(Installed("skin7/default.lua").contains("\nDesignName = "));
    EXPECT_TRUE(QFileInfo(BuiltShareFolder() + QStringLiteral("/data/wavvoice")).isDir());
}

// The built installation as it is: a first run on an empty account asks nothing.
TEST(InstallationTree, FirstRunNeverStopsAtAChooser)
{
    for (const QString &relative : FilesOfOtherParts()) {
        if (!QFile::exists(BuiltShareFolder() + u'/' + relative))
            GTEST_SKIP() << relative.toStdString() << " is built by another part of the tree and is not there yet";
    }
    ScopedUserFolders folders;
    CSettingsStartup startup(BuiltShareFolder());
    ScriptedChooser chooser;
    // The store must open before either load step can mean anything, hence ASSERT here and EXPECT
    // below.
    ASSERT_TRUE(startup.OpenStore(chooser));
    EXPECT_TRUE(startup.LoadSystemSettings(chooser));
    EXPECT_TRUE(startup.LoadUserOptions(chooser));
    // On failure the chooser's recorded messages are printed one per line, showing what the run
    // stopped to ask.
    EXPECT_TRUE(chooser.AskedNothing()) << chooser.messages.join(u'\n').toStdString();
}

} // namespace
