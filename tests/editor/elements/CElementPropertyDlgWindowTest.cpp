#include "editor/elements/CElementPropertyDlg.h"

#include "db/zdb3/QuestionIds.h"
#include "tests/support/WhenModalShown.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

// A description stored longer than a value may be (its lines joined by CR LF) keeps the
// dialog open with the limit told, so that the element is never kept beyond what its own
// export could bring back.
TEST(CElementPropertyDlgWindowTest, ADescriptionPastTheValueLimitKeepsTheDialogOpen)
{
    ElementProperties properties;
    properties.name = QStringLiteral("英語");
    // Lines of a thousand letters, whose line ends tip the stored text past the limit.
    const qsizetype lines = qsizetype(zdb3::kMaxValueBytes / 1024);
    QStringList text(lines, QString(1023, u'x'));
    properties.description = text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nx");
    CElementPropertyDlg dialog(properties);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QString told;
    WhenModalShown<QMessageBox>([&](QMessageBox *box) {
        told = box->text();
        box->accept();
    });
    dialog.accept();
    EXPECT_EQ(told, zdb3::ValueSizeLimitText());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
