/*
 * Checks the installation tree in the build's share folder: the ranking file's exact bytes, the
 * web dictionary list, the print templates, the skin, the wave voice folder, and that a first
 * start with CSettingsStartup finishes without any chooser question. Installed and InstalledIni
 * both take paths relative to BuiltShareFolder().
 */
#include "settings/CSettingsStartup.h"
#include "platform/IniFile.h"
#include "tests/support/InstallTree.h"
#include "tests/support/ScriptedChooser.h"
#include "tests/support/ScopedUserFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file fails the size and
// content checks that follow.
QByteArray Installed(const char *relativePath)
{
    QFile file(BuiltShareFolder() + u'/' + QString::fromUtf8(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

IniFile InstalledIni(const char *relativePath)
{
    return IniFile(BuiltShareFolder() + u'/' + QString::fromUtf8(relativePath));
}

// The file must be exactly 20 bytes: 16 bytes of header text ending in two NUL bytes, then a
// little-endian 32-bit value that must be 0.
TEST(InstallationTree, RankingFileHoldsNoRecords)
{
    QByteArray bytes = Installed("data/irank.dat");
    ASSERT_EQ(bytes.size(), 20);
    EXPECT_EQ(bytes.left(16), QByteArray("ZEL PointInfo \0\0", 16));
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 16), 0);
}

TEST(InstallationTree, WebDictionaryListEndsAfterItsEntries)
{
    IniFile list = InstalledIni("data/webdic.ini");
    ASSERT_TRUE(list.IsIntact());
    // Slots start at 0; each key prefix is the slot number right-justified to width 2 plus "_",
    // e.g. slot 3 gives " 3_". The loop stops at the first slot whose dictype is not ej, je or
    // find, an absent one reading as empty, and at most at 20; every slot before it needs an https
    // head and a title, and at least 3 slots are required.
    int slot = 0;
    for (; slot < 20; ++slot) {
        QString prefix = QString::number(slot).rightJustified(2) + u'_';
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
    // The print template name is stored with quotes and the card template name without; both exact
    // texts are checked.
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
    ScopedUserFolders folders;
    CSettingsStartup startup(BuiltShareFolder());
    ScriptedChooser chooser;
    // The three steps run in this order, each with the same chooser; if anything is asked, its
    // messages are joined into the failure output.
    ASSERT_TRUE(startup.OpenStore(chooser));
    EXPECT_TRUE(startup.LoadSystemSettings(chooser));
    EXPECT_TRUE(startup.LoadUserOptions(chooser));
    EXPECT_TRUE(chooser.AskedNothing()) << chooser.messages.join(u'\n').toStdString();
}

} // namespace
