/*
 * Checks that markup, once turned into styled runs and applied to a QTextEdit, shows the right
 * plain text. It also checks the right bold, italic, underline, strike-out and colour on a chosen
 * character. LookAt reads one character's format through a cursor. A second test sets text through
 * SetMarkupText, which finds the control in a dialog by its id.
 */
#include "markup/MarkupRichEdit.h"

#include "platform/ControlIds.h"

#include <QDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

// Question texts written into a text control: what it shows and in which format, character
// by character.

namespace {

struct Look
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color; // invalid: the control's own colour

    // The defaulted comparison covers all five fields. Two invalid colours compare equal, so the
    // control's own colour matches kPlain.
    bool operator==(const Look &) const = default;
};

// Prints a Look in failure messages as letters for the flags that are set, then the colour name or
// "auto".
std::ostream &operator<<(std::ostream &out, const Look &look)
{
    return out << (look.bold ? "b" : "") << (look.italic ? "i" : "") << (look.underline ? "u" : "")
               << (look.strikeOut ? "s" : "") << (look.color.isValid() ? look.color.name().toStdString() : "auto");
}

// The format of the character at position (positions as the control counts them, a line
// break being one).
Look LookAt(QTextEdit &control, int position)
{
    QTextCursor cursor(control.document());
    // A cursor's charFormat is the format of the character before it, so the cursor goes one past
    // the character wanted.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    Look look;
    look.bold = format.fontWeight() == QFont::Bold;
    look.italic = format.fontItalic();
    look.underline = format.fontUnderline();
    look.strikeOut = format.fontStrikeOut();
    // The colour stays invalid unless the format sets a foreground, which means the control's own
    // colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        look.color = format.foreground().color();
    return look;
}

struct MarkupCase
{
    const char *markup;
    const char *shown; // "\n" between the control's lines
    int position;
    Look look;
};

class MarkupRichEditTest : public ::testing::TestWithParam<MarkupCase>
{
};

TEST_P(MarkupRichEditTest, ShowsTheTextInTheFormatOfItsTags)
{
    const MarkupCase c = GetParam();
    QTextEdit control;
    // Markup goes to runs first, and those runs are then written into the control.
    ApplyMarkupToRichEdit(MarkupToStyledRuns(QString::fromUtf8(c.markup)), &control);
    EXPECT_EQ(control.toPlainText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(LookAt(control, c.position), c.look);
}

const Look kPlain;
const Look kRed{false, false, false, false, QColor(255, 0, 0)};
const Look kBold{true, false, false, false, QColor()};
const Look kBoldItalic{true, true, false, false, QColor()};

// An unknown colour name "Red" sets explicit black, not the control's colour. Each CRLF counts as
// one character, so "three" starts at 8. The closing tag of the unknown <x> closes the bold part,
// so "y" is plain. A "<" followed by a space ends the text after "a ".
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupRichEditTest,
    ::testing::Values(MarkupCase{"a<font color=\"#ff0000\">red</font>", "ared", 1, kRed},
                      MarkupCase{"a<font color=\"red\">red</font>", "ared", 3, kRed},
                      MarkupCase{"<font color=\"Red\">x</font>", "x", 0, Look{false, false, false, false, Qt::black}},
                      MarkupCase{"<b><i>x</i>y</b>", "xy", 0, kBoldItalic},
                      MarkupCase{"<b><i>x</i>y</b>", "xy", 1, kBold},
                      MarkupCase{"one\r\ntwo\r\n<b>three</b>", "one\ntwo\nthree", 8, kBold},
                      MarkupCase{"one\r\ntwo\r\n<b>three</b>", "one\ntwo\nthree", 6, kPlain},
                      MarkupCase{"<u>u</u><s>s</s>", "us", 1, Look{false, false, false, true, QColor()}},
                      MarkupCase{"<b><x>x</x>y</b>", "xy", 1, kPlain},
                      MarkupCase{"a < b", "a ", 0, kPlain}));

TEST(MarkupRichEditControl, ANewTextReplacesTheOldAndPlainTextKeepsTheControlsFormat)
{
    QDialog dialog;
    auto *control = new QTextEdit(&dialog);
    // The control gets id 1208, which SetMarkupText looks up in the dialog.
    ControlIds::Assign(control, 1208);
    ASSERT_TRUE(SetMarkupText(&dialog, 1208, QStringLiteral("<b>bold</b>")));
    // Plain text replacing bold text must not keep the bold format.
    ASSERT_TRUE(SetMarkupText(&dialog, 1208, QStringLiteral("plain")));
    EXPECT_EQ(control->toPlainText(), QStringLiteral("plain"));
    EXPECT_EQ(LookAt(*control, 0), kPlain);
    // An empty text clears the control and still counts as success.
    ASSERT_TRUE(SetMarkupText(&dialog, 1208, QString()));
    EXPECT_TRUE(control->toPlainText().isEmpty());
    EXPECT_FALSE(SetMarkupText(&dialog, 1101, QStringLiteral("x"))) << "no such control";
}

} // namespace
