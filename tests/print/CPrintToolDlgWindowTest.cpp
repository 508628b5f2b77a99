/*
 * Tests the card print tool on a three-question database. Adding a back item and closing writes it
 * to default.ini, the preview is placed and scaled to the card size with a 50 mm minimum width,
 * the idle buttons are disabled, and deleting an item asks by the item's name. ToolFixture opens
 * the dialog on the card template folder only, without showing it, and PageControl finds a control
 * on the tool's page by id.
 */
#include "print/CPrintToolDlg.h"

#include "print/CPrintpageCardSetting.h"
#include "print/CardPreview.h"

#include "PrintDatabase.h"
#include "tests/support/WhenModalShown.h"

#include "platform/ControlIds.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

struct ToolFixture
{
    ToolFixture()
        : db(3)
    {
        QDir().mkpath(Folder());
    }

    QString Folder() const { return db.Folder(QStringLiteral("print-card-config")); }

    std::unique_ptr<CPrintToolDlg> Open()
    {
        PrintSet set;
        EXPECT_TRUE(set.ReadQuestions(db.handle, db.qids, QStringLiteral("基本")));
        // The sheet template folder is left empty; only the card folder is given.
        return std::make_unique<CPrintToolDlg>(std::move(set), PrintFolders{QString(), Folder()},
                                               PhonemeSymbolTable(), nullptr);
    }

    PrintDatabase db;
};

template <class T>
T *PageControl(CPrintToolDlg &tool, int id)
{
    return ControlIds::FindAs<T>(tool.Page(), id);
}

} // namespace

TEST(CPrintToolDlgWindowTest, TwoBackItemsAreWrittenBackOnClose)
{
    ToolFixture f;
    auto tool = f.Open();
    const QString path = QDir(f.Folder()).filePath(QStringLiteral("default.ini"));
    ASSERT_TRUE(QFile::exists(path)) << "a missing default is written with the built-in template";
    // Tab 1 shows the back side, whose list starts with a single item.
    PageControl<QTabBar>(*tool, CPrintpageCardSetting::kSides)->setCurrentIndex(1);
    auto *list = PageControl<QListWidget>(*tool, CPrintpageCardSetting::kItems);
    ASSERT_EQ(list->count(), 1);
    // The new item is added after the existing one and selected, and its font is taken from the
    // first back item.
    PageControl<QPushButton>(*tool, CPrintpageCardSetting::kNewItem)->click();
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(tool->Card().back[1].font, tool->Card().back[0].font);
    PageControl<QDoubleSpinBox>(*tool, CPrintpageCardSetting::kY)->setValue(12.5);
    // Closing with reject still writes the template file.
    tool->reject();

    CardTemplate saved;
    ASSERT_TRUE(saved.Load(path));
    ASSERT_EQ(saved.back.size(), 2u);
    EXPECT_EQ(saved.back[1].y, 12.5);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // With two back items, back01 is marked present, and back02 up to back99 are written as
    // absent.
    EXPECT_TRUE(text.contains("back01_exist=1\n"));
    EXPECT_TRUE(text.contains("back02_exist=0\n"));
    EXPECT_TRUE(text.contains("back99_exist=0\n"));
}

TEST(CPrintToolDlgWindowTest, PreviewFitsTheCardAndTheIdleButtonsAreDisabled)
{
    ToolFixture f;
    auto tool = f.Open();
    auto *width = PageControl<QDoubleSpinBox>(*tool, CPrintpageCardSetting::kWidth);
    auto *height = PageControl<QDoubleSpinBox>(*tool, CPrintpageCardSetting::kHeight);
    width->setValue(100);
    height->setValue(50);
    // A 100 by 50 mm card is drawn 250 by 125 pixels, 2.5 pixels per mm. A 50 by 50 card gets 4
    // pixels per mm and 200 by 200 pixels.
    EXPECT_EQ(tool->Page()->Preview()->geometry(), QRect(80, 135, 250, 125));
    width->setValue(50);
    EXPECT_EQ(tool->Page()->Preview()->size(), QSize(200, 200));
    EXPECT_DOUBLE_EQ(tool->Page()->Preview()->Scale(), 4.0);
    width->setValue(10);
    // A width of 10 is raised to the 50 mm minimum.
    EXPECT_EQ(tool->Card().width, 50.0) << "50 mm at least";

    // These four buttons are all disabled, while the card setting button stays checked.
    for (int id : {CPrintToolDlg::kCardSetting, CPrintToolDlg::kPreview, CPrintToolDlg::kPrint,
                   CPrintToolDlg::kPageSetup})
        EXPECT_FALSE(ControlIds::Find(tool.get(), id)->isEnabled()) << id;
    EXPECT_TRUE(ControlIds::FindAs<QPushButton>(tool.get(), CPrintToolDlg::kCardSetting)->isChecked());
}

TEST(CPrintToolDlgWindowTest, DeletingAnItemAsksByItsNameAndEmptyTextsShowTheName)
{
    ToolFixture f;
    auto tool = f.Open();
    auto *list = PageControl<QListWidget>(*tool, CPrintpageCardSetting::kItems);
    list->setCurrentRow(1);
    QString asked;
    WhenModalShown<QMessageBox>([&asked](QMessageBox *box) {
        asked = box->text();
        // Clicking Yes confirms the deletion of row 1, the item named in the question.
        box->button(QMessageBox::Yes)->click();
    });
    tool->Page()->OnDeleteItem();
    EXPECT_EQ(asked, QStringLiteral("ヒント（全て） を削除してもよろしいですか？"));
    EXPECT_EQ(tool->Card().front.size(), 1u);
    // After the deletion one front item is left, and the selection moves to row 0.
    EXPECT_EQ(list->currentRow(), 0);

    CardItem given;
    given.itemCode = 2;
    const RegionItemText items(nullptr, nullptr);
    PrintQuestion question;
    // An item with code 2 and no text previews as a placeholder; once given text, it shows that
    // text.
    EXPECT_EQ(CardPreview::ItemLine(given, &question, items), QStringLiteral("<指定した文字列>"));
    given.text = QStringLiteral("見出し");
    EXPECT_EQ(CardPreview::ItemLine(given, &question, items), QStringLiteral("見出し"));
}
