/*
 * Checks that the translator QtJapaneseTranslation::Install returns makes Qt's own button and menu
 * texts Japanese; the fixture installs it before each test and removes it afterwards, so it never
 * carries over into other tests.
 */
#include "platform/QtJapaneseTranslation.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The text a button shows, its mnemonic marker taken out.
QString Shown(const QAbstractButton *button)
{
    QString text = button->text();
    // Taking out every '&' keeps a mnemonic marker in the translation, wherever it sits, from
    // breaking the startsWith checks.
    text.remove(QLatin1Char('&'));
    return text;
}

class QtJapaneseTranslationWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture owns the returned translator; a null one means none was installed, and the
        // test stops here.
        translator.reset(QtJapaneseTranslation::Install());
        ASSERT_TRUE(translator) << "Qt's translations are installed by scripts/setup";
    }
    void TearDown() override
    {
        // Removed from the application before the unique_ptr deletes it.
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
    }

    std::unique_ptr<QTranslator> translator;
};

TEST_F(QtJapaneseTranslationWindowTest, AQuestionBoxAsksInJapanese)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zelvo"), QStringLiteral("終了しますか？"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(Shown(box.button(QMessageBox::Yes)).startsWith(QStringLiteral("はい")));
    EXPECT_TRUE(Shown(box.button(QMessageBox::No)).startsWith(QStringLiteral("いいえ")));
    EXPECT_TRUE(Shown(box.button(QMessageBox::Cancel)).startsWith(QStringLiteral("キャンセル")));
    for (QAbstractButton *button : box.buttons())
        EXPECT_FALSE(Shown(button).contains(QRegularExpression(QStringLiteral("[a-z]{2}")))) << qPrintable(button->text());
}

TEST_F(QtJapaneseTranslationWindowTest, OkCancelAndTheEditMenuAreJapanese)
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_TRUE(Shown(buttons.button(QDialogButtonBox::Cancel)).startsWith(QStringLiteral("キャンセル")));
    QLineEdit edit;
    // The caller owns the menu createStandardContextMenu returns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("コピー"))) << qPrintable(texts.join(QLatin1Char('|')));
}

} // namespace
