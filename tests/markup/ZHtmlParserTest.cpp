#include "markup/ZHtmlColor.h"
#include "markup/ZHtmlFont.h"
#include "markup/ZHtmlParser.h"
#include "markup/ZHtmlText.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The tree in a compact form: b(i('x'),'y'); a font shows its colour as font#rrggbb.
QString Describe(const ZHtmlElement &node)
{
    static const char *const kTags[] = {"", "font", "s", "b", "i", "u"};
    if (node.GetKind() == ZHtmlElement::Text)
        return u'\'' + static_cast<const ZHtmlText &>(node).GetText() + u'\'';
    QString head = QString::fromLatin1(kTags[node.GetKind()]);
    if (node.GetKind() == ZHtmlElement::Font) {
        if (const auto &color = static_cast<const ZHtmlFont &>(node).GetColor())
            head += QString::asprintf("#%02x%02x%02x", color->red, color->green, color->blue);
    }
    QStringList children;
    for (const auto &child : node.Children())
        children << Describe(*child);
    return head + u'(' + children.join(u',') + u')';
}

// The root's children only: the root is always a font without colour.
QString ParseAndDescribe(const QString &text)
{
    const auto root = ZHtmlParser::Parse(text);
    EXPECT_EQ(Describe(*root).left(5), u"font(") << "the root is a font without colour";
    QStringList children;
    for (const auto &child : root->Children())
        children << Describe(*child);
    return children.join(u',');
}

struct TreeCase
{
    const char *markup;
    const char *tree;
};

void PrintTo(const TreeCase &treeCase, std::ostream *out)
{
    *out << treeCase.markup;
}

class ZHtmlParserTree : public ::testing::TestWithParam<TreeCase>
{
};

TEST_P(ZHtmlParserTree, BuildsTheTreeFromWhatMatched)
{
    EXPECT_EQ(ParseAndDescribe(QString::fromUtf8(GetParam().markup)), QString::fromUtf8(GetParam().tree))
        << GetParam().markup;
}

INSTANTIATE_TEST_SUITE_P(
    Markup, ZHtmlParserTree,
    ::testing::Values(
        TreeCase{"", ""},
        TreeCase{"plain text", "'plain text'"},
        TreeCase{"a\r\nb<b>c</b>", "'a\r\nb',b('c')"},
        TreeCase{"<b><i>x</i>y</b>", "b(i('x'),'y')"},
        TreeCase{"<s>1</s><b>2</b><i>3</i><u>4</u><font>5</font>", "s('1'),b('2'),i('3'),u('4'),font('5')"},
        TreeCase{"a<b>x</b>>c", "'a',b('x'),'>c'"},
        TreeCase{"<b>日本語</b>の\U00020BB7と　空白", "b('日本語'),'の\U00020BB7と　空白'"},
        // A "<" that begins no element ends the parse; the rest is never looked at.
        TreeCase{"a < b", "'a '"},
        TreeCase{"a<b", "'a',b()"},
        TreeCase{"<>x", ""},
        TreeCase{"x</b>y", "'x'"},
        // The node of an opening tag exists as soon as its name matched, even when the tag fails.
        TreeCase{"<b >x</b>", "b()"},
        TreeCase{"<b x>y</b>", "b()"},
        // Unclosed elements keep what they hold.
        TreeCase{"<b>x", "b('x')"},
        TreeCase{"<b><i>x</i>", "b(i('x'))"},
        TreeCase{"<b>x</b", "b('x')"},
        TreeCase{"<b>a>b</b>", "b('a')"},
        // Unknown tags (names are case-sensitive) make no node, but their closing tag still
        // closes the innermost open node; the root is never closed.
        TreeCase{"<q>x</q>y", "'x','y'"},
        TreeCase{"<B>x</B>", "'x'"},
        TreeCase{"<b><q>x</q>y</b>z", "b('x'),'y','z'"},
        TreeCase{"<b>x</i>y", "b('x'),'y'"},
        TreeCase{"<b>x</b></b>y", "b('x')"},
        // Colours: quoted or not, among other attributes, on fonts only.
        TreeCase{"<font color=\"#ff0000\">x</font>", "font#ff0000('x')"},
        TreeCase{"<font color=red>x</font>", "font#ff0000('x')"},
        TreeCase{"<font color=\"Red\">x</font>", "font#000000('x')"},
        TreeCase{"<font size=\"3\" color=\"blue\">x</font>", "font#0000ff('x')"},
        TreeCase{"<font color=blue size=3>x</font>", "font#0000ff('x')"},
        TreeCase{"<font size=3>x</font>", "font('x')"},
        TreeCase{"<b color=red>x</b>", "b('x')"},
        TreeCase{"<font\u3000color=lime>x</font>", "font#00ff00('x')"},
        TreeCase{"<font color=red><font color=\"#0000ff\">x</font>y</font>", "font#ff0000(font#0000ff('x'),'y')"},
        // A quoted value followed at once by more text: both parts are values, the last wins.
        TreeCase{"<font color=\"red\"navy>x</font>", "font#000080('x')"},
        // An unterminated quote is read again unquoted, quote included, which names no colour.
        TreeCase{"<font color=\"red>x</font>", "font#000000('x')"},
        TreeCase{"<font color=\"red\" >x</font>", "font#ff0000()"}));

TEST(ZHtmlParser, DeepNestingEndsTheParseInsteadOfTheStack)
{
    const int depth = 200000;
    const auto root = ZHtmlParser::Parse(QStringLiteral("<b>").repeated(depth) + u'x');
    int levels = 0;
    const ZHtmlElement *node = root.get();
    while (!node->Children().empty()) {
        ASSERT_EQ(node->Children().size(), 1u);
        node = node->Children().front().get();
        ++levels;
    }
    EXPECT_EQ(node->GetKind(), ZHtmlElement::Bold) << "the text lies beyond the limit and is not reached";
    EXPECT_EQ(levels, ZHtmlParser::kMaxNesting) << "the element past the limit fails before its tag";

    const int allowed = ZHtmlParser::kMaxNesting;
    const QString deepest = QStringLiteral("<b>").repeated(allowed) + u'x' + QStringLiteral("</b>").repeated(allowed);
    QString description = ParseAndDescribe(deepest);
    EXPECT_TRUE(description.contains(u"b('x')")) << "elements up to the limit parse whole";
}

TEST(ZHtmlParser, DumpsEachNodeOnItsOwnLine)
{
    const auto root = ZHtmlParser::Parse(
        QStringLiteral("<font color=\"#102030\"><s><b><i><u>語x</u></i></b></s></font><font>y</font>"));
    testing::internal::CaptureStdout();
    std::function<void(const ZHtmlElement &)> dumpAll = [&](const ZHtmlElement &node) {
        node.Dump();
        for (const auto &child : node.Children())
            dumpAll(*child);
    };
    dumpAll(*root);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "<font>\n"
              "<font>, color : (16, 32, 48)\n<s>\n<b>\n<i>\n<u>\ntext : 語x\n"
              "<font>\ntext : y\n");
}

struct ColorCase
{
    const char *text;
    ZHtmlColor color;
};

void PrintTo(const ColorCase &colorCase, std::ostream *out)
{
    *out << '"' << colorCase.text << '"';
}

class ZHtmlColorParse : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(ZHtmlColorParse, ReadsHexOrABasicName)
{
    const ZHtmlColor color = ParseMarkupColor(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(color, GetParam().color) << GetParam().text << " gave " << color.red << ", " << color.green
                                       << ", " << color.blue;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ZHtmlColorParse,
    ::testing::Values(
        ColorCase{"", {0, 0, 0}},
        ColorCase{"#ff0000", {255, 0, 0}},
        ColorCase{"#00FF80", {0, 255, 128}},
        ColorCase{"#123456", {0x12, 0x34, 0x56}},
        // Read as one hexadecimal number, like "%x": no short forms, leading blanks, an
        // optional 0x, digits up to the first other character, higher bytes dropped.
        ColorCase{"#f00", {0, 15, 0}},
        ColorCase{"# 0000ff", {0, 0, 255}},
        ColorCase{"#0x00ff00", {0, 255, 0}},
        ColorCase{"#ff00zz", {0, 255, 0}},
        ColorCase{"#1ff0000", {255, 0, 0}},
        ColorCase{"#-1", {255, 255, 255}},
        ColorCase{"#zz", {0, 0, 0}},
        ColorCase{"#", {0, 0, 0}},
        ColorCase{"black", {0, 0, 0}},
        ColorCase{"gray", {128, 128, 128}},
        ColorCase{"silver", {192, 192, 192}},
        ColorCase{"white", {255, 255, 255}},
        ColorCase{"red", {255, 0, 0}},
        ColorCase{"yellow", {255, 255, 0}},
        ColorCase{"lime", {0, 255, 0}},
        ColorCase{"aqua", {0, 255, 255}},
        ColorCase{"blue", {0, 0, 255}},
        ColorCase{"fuchsia", {255, 0, 255}},
        ColorCase{"maroon", {128, 0, 0}},
        ColorCase{"olive", {128, 128, 0}},
        ColorCase{"green", {0, 128, 0}},
        ColorCase{"teal", {0, 128, 128}},
        ColorCase{"navy", {0, 0, 128}},
        ColorCase{"purple", {128, 0, 128}},
        // Names are exact and lower case; anything else is black.
        ColorCase{"Red", {0, 0, 0}},
        ColorCase{" red", {0, 0, 0}},
        ColorCase{"grey", {0, 0, 0}},
        ColorCase{"赤", {0, 0, 0}}));

} // namespace
