/*
 * Tests the print template editor on templates in a temporary folder. New picks the next free
 * templeteNNN.ini file and a unique name, and duplicate names are made unique and written back.
 * The default template cannot be deleted or renamed, the arrow buttons keep their limits, line
 * height steps by ten, and an out-of-range position blocks Apply with a message. Helpers write a
 * template under a given name, read a file's name back and list the combo box's entries.
 * CancelNextRename dismisses the rename dialog that New opens.
 */
#include "print/CPrintoptionDlg.h"

#include "print/CPrintoptionChangenameDlg.h"
#include "print/CPrintoptionpageRegion.h"
#include "print/CPrintoptionpageText.h"

#include "tests/support/WhenModalShown.h"

#include "platform/ControlIds.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Only the name is set; every other field keeps its default.
PrintTemplate Named(const QString &name)
{
    PrintTemplate t;
    t.name = name;
    return t;
}

// Passing true writes the file. A failed ASSERT here returns only from this helper, not from the
// test.
void Write(const QString &path, const QString &name)
{
    PrintTemplate t = Named(name);
    ASSERT_TRUE(t.LoadSaveTemplate(path, true));
}

// Passing false reads the file; whether the read worked is not checked here.
QString NameIn(const QString &path)
{
    PrintTemplate t;
    t.LoadSaveTemplate(path, false);
    return t.name;
}

QStringList ComboTexts(CPrintoptionDlg &dialog)
{
    auto *combo = ControlIds::FindAs<QComboBox>(&dialog, CPrintoptionDlg::kCombo);
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

template <class T>
T *Control(QWidget *window, int pageId, int id)
{
    // Finds the page by its id first, then the control inside that page.
    return ControlIds::FindAs<T>(ControlIds::Find(window, pageId), id);
}

// The rename dialog that New opens is left with Cancel.
void CancelNextRename()
{
    // Must be registered before the call that opens the rename dialog.
    WhenModalShown<CPrintoptionChangenameDlg>([](CPrintoptionChangenameDlg *d) { d->reject(); });
}

} // namespace

TEST(CPrintoptionDlgWindowTest, NewTwiceTakesTheNextFreeFilesAndUniqueNames)
{
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("default.ini")), QStringLiteral("default"));
    Write(dir.filePath(QStringLiteral("templete001.ini")), QStringLiteral("別"));
    CPrintoptionDlg dialog(dir.path(), Named(QStringLiteral("default")), {});
    CancelNextRename();
    // templete001.ini is taken, so New chooses templete002.ini and does not write it yet.
    dialog.OnNew();
    EXPECT_EQ(dialog.EditedFile(), dir.filePath(QStringLiteral("templete002.ini")));
    EXPECT_FALSE(QFile::exists(dialog.EditedFile())) << "written when next saved";
    CancelNextRename();
    // The second New saves templete002.ini under the default new name and moves on to
    // templete003.ini, whose name gets the suffix "(1)".
    dialog.OnNew();
    EXPECT_EQ(dialog.EditedFile(), dir.filePath(QStringLiteral("templete003.ini")));
    EXPECT_EQ(NameIn(dir.filePath(QStringLiteral("templete002.ini"))), QStringLiteral("新規テンプレート"));
    EXPECT_EQ(ComboTexts(dialog), QStringList({QStringLiteral("default"), QStringLiteral("別"),
                                               QStringLiteral("新規テンプレート"), QStringLiteral("新規テンプレート(1)")}));
    EXPECT_EQ(dialog.Working().name, QStringLiteral("新規テンプレート(1)"));

    // Renaming to a name in use makes it unique.
    WhenModalShown<CPrintoptionChangenameDlg>([](CPrintoptionChangenameDlg *d) {
        ControlIds::FindAs<QLineEdit>(d, CPrintoptionChangenameDlg::kNameId)->setText(QStringLiteral("別"));
        d->accept();
    });
    // The handler above types "別", a name already in use, so the rename gives "別(1)"; Apply then
    // writes it to templete003.ini.
    dialog.OnRename();
    EXPECT_EQ(dialog.Working().name, QStringLiteral("別(1)"));
    ASSERT_TRUE(dialog.OnApply());
    EXPECT_EQ(NameIn(dir.filePath(QStringLiteral("templete003.ini"))), QStringLiteral("別(1)"));
}

TEST(CPrintoptionDlgWindowTest, DuplicateNamesAreListedUniqueAndTheFileRewritten)
{
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("a.ini")), QStringLiteral("X"));
    Write(dir.filePath(QStringLiteral("b.ini")), QStringLiteral("X"));
    Write(dir.filePath(QStringLiteral("default.ini")), QStringLiteral("default"));
    CPrintoptionDlg dialog(dir.path(), Named(QStringLiteral("default")), {});
    // Entries follow the file names a, b, default. b.ini's duplicate "X" becomes "X(1)" in the
    // list and in the file.
    EXPECT_EQ(ComboTexts(dialog), QStringList({QStringLiteral("X"), QStringLiteral("X(1)"), QStringLiteral("default")}));
    EXPECT_EQ(NameIn(dir.filePath(QStringLiteral("b.ini"))), QStringLiteral("X(1)"));
    // The template passed in is named default, so default.ini is the file being edited.
    EXPECT_EQ(dialog.EditedFile(), dir.filePath(QStringLiteral("default.ini")));
}

TEST(CPrintoptionDlgWindowTest, DefaultIsProtectedByItsFileNameWhereverItIsListed)
{
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("a.ini")), QStringLiteral("A"));
    Write(dir.filePath(QStringLiteral("default.ini")), QStringLiteral("default"));
    CPrintoptionDlg dialog(dir.path(), Named(QStringLiteral("default")), {});
    // default is listed second, after "A".
    ASSERT_EQ(ControlIds::FindAs<QComboBox>(&dialog, CPrintoptionDlg::kCombo)->currentIndex(), 1);

    QString shown;
    WhenModalShown<QMessageBox>([&shown](QMessageBox *box) {
        shown = box->text();
        box->accept();
    });
    dialog.OnDelete();
    // Deleting default is refused with a message, and its file stays.
    EXPECT_EQ(shown, QStringLiteral("default は削除できません"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("default.ini"))));

    WhenModalShown<QMessageBox>([&shown](QMessageBox *box) {
        shown = box->text();
        box->accept();
    });
    dialog.OnRename();
    EXPECT_EQ(shown, QStringLiteral("default の名称は変更できません"));

    // The first entry, not default, can go.
    ControlIds::FindAs<QComboBox>(&dialog, CPrintoptionDlg::kCombo)->setCurrentIndex(0);
    WhenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    // Clicking Yes removes a.ini, leaving default as the only entry and the file being edited.
    dialog.OnDelete();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.ini"))));
    EXPECT_EQ(ComboTexts(dialog), QStringList({QStringLiteral("default")}));
    EXPECT_EQ(dialog.EditedFile(), dir.filePath(QStringLiteral("default.ini")));
}

TEST(CPrintoptionDlgWindowTest, ArrowsKeepTheirLimitsAndLineHeightStepsByTen)
{
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("default.ini")), QStringLiteral("default"));
    std::optional<PrintTemplate> applied;
    CPrintoptionDlg dialog(dir.path(), Named(QStringLiteral("default")),
                           [&applied](const PrintTemplate &t) { applied = t; });
    using R = CPrintoptionpageRegion;
    auto *startY = Control<QLineEdit>(&dialog, R::kPageId, R::kStartY);
    auto *down = Control<QPushButton>(&dialog, R::kPageId, R::kStartDown);
    startY->setText(QStringLiteral("201"));
    // Down raises Y, which stops at 201: 201 stays 201.
    down->click();
    EXPECT_EQ(startY->text(), QStringLiteral("201"));
    startY->setText(QStringLiteral("200"));
    // and 200 becomes 201.
    down->click();
    EXPECT_EQ(startY->text(), QStringLiteral("201"));
    auto *gap = Control<QLineEdit>(&dialog, R::kPageId, R::kGap);
    gap->setText(QStringLiteral("0"));
    // The gap is already at its minimum of 0, so Gap Down leaves it there.
    Control<QPushButton>(&dialog, R::kPageId, R::kGapDown)->click();
    EXPECT_EQ(gap->text(), QStringLiteral("0"));

    auto *lineHeight = Control<QSpinBox>(&dialog, R::kPageId, R::kLineHeight);
    EXPECT_EQ(lineHeight->value(), 100);
    // One step raises the line height from 100 to 110, which is saved as a scale of 1.1.
    lineHeight->stepUp();
    EXPECT_EQ(lineHeight->value(), 110);

    // Apply passes the template to the callback and also saves default.ini.
    ASSERT_TRUE(dialog.OnApply());
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->cardStartY, 201);
    EXPECT_DOUBLE_EQ(applied->regions[0].lineHeightScale, 1.1);
    PrintTemplate saved;
    ASSERT_TRUE(saved.LoadSaveTemplate(dir.filePath(QStringLiteral("default.ini")), false));
    EXPECT_DOUBLE_EQ(saved.regions[0].lineHeightScale, 1.1);
}

TEST(CPrintoptionDlgWindowTest, InvalidPositionStopsTheApplyWithAMessage)
{
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("default.ini")), QStringLiteral("default"));
    int applied = 0;
    CPrintoptionDlg dialog(dir.path(), Named(QStringLiteral("default")), [&applied](const PrintTemplate &) { ++applied; });
    using T = CPrintoptionpageText;
    // 1001 is outside 0 to 1000, so Apply returns false, the callback is not called, and the range
    // message is shown.
    Control<QLineEdit>(&dialog, T::kPageId, T::kX)->setText(QStringLiteral("1001"));
    QString shown;
    WhenModalShown<QMessageBox>([&shown](QMessageBox *box) {
        shown = box->text();
        box->accept();
    });
    EXPECT_FALSE(dialog.OnApply());
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(shown, QStringLiteral("0 から 1000 までの整数を入力してください。"));
}
