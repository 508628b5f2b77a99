/*
 * Checks the menu of option files and the export and import of option sets. Scan lists the .ini
 * files in a folder. LoadItems and SaveItems then build menu items whose command ids map back
 * through EntryOf to a file and an action. Export writes the options and system settings to a
 * file. Import reads them into an ImportedOptions, or reports why it could not and leaves it
 * empty.
 */
#include "app/options/OptionFileMenu.h"
#include "settings/CIniFileStore.h"
#include "tests/app/options/OptionFixture.h"

#include <gtest/gtest.h>

namespace {

namespace O = UserOption;

class OptionFileMenuTest : public ::testing::Test, public OptionFixture
{
protected:
    // Builds paths inside the fixture's options folder, which is where Scan looks.
    QString File(const QString &name) const { return OptionsFolder() + u'/' + name; }
};

TEST_F(OptionFileMenuTest, FilesAreListedByNameNewestOnTopWithTheirCommands)
{
    WriteFile(File(QStringLiteral("b.ini")), "[ZEL]\n");
    WriteFile(File(QStringLiteral("a.ini")), "[ZEL]\n");
    // A file that is not .ini, which Scan must skip.
    WriteFile(File(QStringLiteral("notes.txt")), "x");
    OptionFileMenu menu;
    menu.Scan(OptionsFolder());
    ASSERT_EQ(menu.FileCount(), 2);

    const std::vector<OptionFileMenu::Item> load = menu.LoadItems();
    ASSERT_EQ(load.size(), 2u);
    // Command ids come in pairs per file, starting at 2001 and following name order, with load on
    // the odd id and overwrite on the even one. So a.ini gets 2001 and 2002, and b.ini gets 2003
    // and 2004. The load list puts the last file first, labelled with its 1-based number.
    EXPECT_EQ(load[0].command, 2003);
    EXPECT_EQ(load[0].text, QStringLiteral("2 : b.ini"));
    EXPECT_EQ(load[1].command, 2001);
    EXPECT_EQ(load[1].text, QStringLiteral("1 : a.ini"));
    EXPECT_EQ(menu.SaveItems()[1].command, 2002);

    EXPECT_EQ(menu.EntryOf(2001)->path, File(QStringLiteral("a.ini")));
    EXPECT_EQ(menu.EntryOf(2001)->kind, OptionFileMenu::Kind::Load);
    EXPECT_EQ(menu.EntryOf(2004)->path, File(QStringLiteral("b.ini")));
    EXPECT_EQ(menu.EntryOf(2004)->kind, OptionFileMenu::Kind::Overwrite);
    // An id past the last pair, or below the first, maps to no entry.
    EXPECT_FALSE(menu.EntryOf(2005));
    EXPECT_FALSE(menu.EntryOf(2000));
}

TEST_F(OptionFileMenuTest, OnlyTheFirstFiftyFilesAreOffered)
{
    // Zero-padded two-digit names keep name order the same as number order, so f49.ini is the
    // fiftieth file.
    for (int i = 0; i < 52; ++i)
        WriteFile(File(QStringLiteral("f%1.ini").arg(i, 2, 10, QChar(u'0'))), "[ZEL]\n");
    OptionFileMenu menu;
    menu.Scan(OptionsFolder());
    EXPECT_EQ(menu.FileCount(), 50);
    // With 50 files, the top load item is the fiftieth load command, 2001 + 2*49 = 2099, and 2100
    // is its overwrite partner.
    EXPECT_EQ(menu.LoadItems().front().command, 2099);
    EXPECT_EQ(menu.EntryOf(2100)->path, File(QStringLiteral("f49.ini")));
}

TEST_F(OptionFileMenuTest, ExportAndImportCarryEveryOption)
{
    options[O::DefaultQuestionCount].Set(33);
    options[O::CorrectSound].Set(QString());
    options[O::LastSection].Set(QStringLiteral("英語/単語"));
    // An emptied sound path and a non-ASCII section name are included to show that both survive
    // the round trip.
    ASSERT_TRUE(OptionFileMenu::Export(File(QStringLiteral("mine.ini")), options, system));

    ImportedOptions imported;
    ASSERT_EQ(OptionFileMenu::Import(File(QStringLiteral("mine.ini")), system, imported),
              OptionFileMenu::ImportResult::Imported);
    const CUserOptions &read = *imported.options;
    EXPECT_EQ(read[O::DefaultQuestionCount].Value(), 33);
    EXPECT_EQ(read[O::CorrectSound].Value(), QString());
    EXPECT_EQ(read[O::LastSection].Value(), QStringLiteral("英語/単語"));
}

TEST_F(OptionFileMenuTest, AFileWithoutOptionsOrThatCannotBeReadImportsNothing)
{
    // other.ini has a ZEL section without option keys and puts an option-like key only under
    // another section, so it reads as NoOptions. binary.ini holds NUL bytes, and like the missing
    // file it is Unreadable.
    WriteFile(File(QStringLiteral("other.ini")), "[ZEL]\nsomething=1\n[Other]\nsettings\\1\\default-question-count=3\n");
    WriteFile(File(QStringLiteral("binary.ini")), QByteArray("[ZEL]\n\0\0", 8));
    const struct
    {
        QString name;
        OptionFileMenu::ImportResult result;
    } cases[] = {
        {QStringLiteral("other.ini"), OptionFileMenu::ImportResult::NoOptions},
        {QStringLiteral("binary.ini"), OptionFileMenu::ImportResult::Unreadable},
        {QStringLiteral("missing.ini"), OptionFileMenu::ImportResult::Unreadable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ImportedOptions imported;
        EXPECT_EQ(OptionFileMenu::Import(File(c.name), system, imported), c.result);
        EXPECT_FALSE(imported.options);
    }
    EXPECT_EQ(OptionFileMenu::ImportFailureMessage(OptionFileMenu::ImportResult::NoOptions, QStringLiteral("x.ini")),
              QStringLiteral("x.ini にはオプション設定が含まれていません。"));
}

TEST_F(OptionFileMenuTest, AFileThatCannotBeWrittenIsReported)
{
    // Export returns false for a path under a folder that does not exist.
    EXPECT_FALSE(OptionFileMenu::Export(home.Root() + QStringLiteral("/no/such/folder/x.ini"), options, system));
}

} // namespace
