#include "platform/JapaneseFontPreference.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// The default font named by its face draws the windows' texts as the generic name did: the
// same face, at the same size.
TEST(JapaneseFontPreference, NamesTheChosenFaceAndDrawsTheSameTexts)
{
    const QFont generic = QApplication::font();
    const QString chosen = QFontInfo(generic).family();
    JapaneseFontPreference::NameTheChosenFace();
    const QFont named = QApplication::font();
    QApplication::setFont(generic);

    EXPECT_EQ(named.family(), chosen);
    EXPECT_TRUE(QFontDatabase::families().contains(chosen)) << chosen.toStdString();
    EXPECT_EQ(named.pointSizeF(), generic.pointSizeF());
    for (const QString &text : {QStringLiteral("Preparing database..."),
                                QStringLiteral("『覚える』ボタンを押して学習を始めましょう"), QStringLiteral("スマート学習")})
        EXPECT_EQ(QFontMetrics(named).horizontalAdvance(text), QFontMetrics(generic).horizontalAdvance(text))
            << text.toStdString();
}

} // namespace
