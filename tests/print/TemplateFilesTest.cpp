/*
 * Checks how new template names and new template files are numbered, which files in a folder count
 * as templates, and how the default template is recognised by its file name alone.
 */
#include "print/TemplateFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The lowest free number wins, not one past the highest. With A and A(1) listed, A becomes A(2)
// although A(3) exists. A name that is not listed comes back unchanged.
TEST(TemplateFilesTest, UniqueNamesTakeTheFirstFreeNumber)
{
    const QStringList listed = {QStringLiteral("A"), QStringLiteral("A(1)"), QStringLiteral("A(3)"),
                                QStringLiteral("新規テンプレート")};
    EXPECT_EQ(TemplateFiles::MakeUniqueTemplateName(QStringLiteral("B"), listed), QStringLiteral("B"));
    EXPECT_EQ(TemplateFiles::MakeUniqueTemplateName(QStringLiteral("A"), listed), QStringLiteral("A(2)"));
    EXPECT_EQ(TemplateFiles::MakeUniqueTemplateName(QStringLiteral("新規テンプレート"), listed),
              QStringLiteral("新規テンプレート(1)"));
    // A name is the user's own text: a "%1" in it is kept, never filled with the number.
    EXPECT_EQ(TemplateFiles::MakeUniqueTemplateName(QStringLiteral("%1用"), {QStringLiteral("%1用")}),
              QStringLiteral("%1用(1)"));
}

// Only .ini files are listed, so notes.txt is left out, and default.ini comes before
// templete001.ini. With templete001.ini present, the next new file is templete002.ini.
TEST(TemplateFilesTest, NewFilesTakeTheFirstFreeNumberAndDefaultIsKnownByItsFileName)
{
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("templete001.ini"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("default.ini"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(TemplateFiles::NewTemplateFilePath(dir.path()), dir.filePath(QStringLiteral("templete002.ini")));
    EXPECT_EQ(TemplateFiles::List(dir.path()),
              QStringList({dir.filePath(QStringLiteral("default.ini")), dir.filePath(QStringLiteral("templete001.ini"))}));
    EXPECT_TRUE(TemplateFiles::IsDefaultFile(dir.filePath(QStringLiteral("default.ini"))));
    EXPECT_FALSE(TemplateFiles::IsDefaultFile(dir.filePath(QStringLiteral("templete001.ini"))));
}
