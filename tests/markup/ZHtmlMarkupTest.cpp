/*
 * Checks MarkupToStyledRuns. It turns markup into a list of runs, each holding text, four style
 * flags and an optional colour. Nested tags add their effects, and closing a tag restores the
 * outer style. A font without a colour inherits the outer one. Every line break becomes one "\n".
 * Bad markup ends the conversion with the runs built so far.
 */
#include "markup/StyledRun.h"

#include <gtest/gtest.h>
#include <ostream>

// gtest uses this to print a StyledRun when a comparison fails. The colour is shown only when one
// is set.
static void PrintTo(const StyledRun &run, std::ostream *out)
{
    *out << '"' << run.text.toStdString() << '"' << (run.bold ? " bold" : "") << (run.italic ? " italic" : "")
         << (run.underline ? " underline" : "") << (run.strikeOut ? " strike" : "");
    if (run.color)
        *out << " rgb(" << run.color->red << ", " << run.color->green << ", " << run.color->blue << ')';
}

namespace {

// A run with no flags and no colour, shown in the control's own format.
StyledRun Plain(const char *text)
{
    StyledRun run;
    run.text = QString::fromUtf8(text);
    return run;
}

StyledRun Bold(const char *text)
{
    StyledRun run = Plain(text);
    run.bold = true;
    return run;
}

// Takes the run by value, so the caller's run is left unchanged.
StyledRun Colored(StyledRun run, ZHtmlColor color)
{
    run.color = color;
    return run;
}

constexpr ZHtmlColor kRed{255, 0, 0};
constexpr ZHtmlColor kBlue{0, 0, 255};
constexpr ZHtmlColor kBlack{0, 0, 0};

TEST(ZHtmlMarkup, NestedTagsAddTheirEffectsAndRestoreThemAfterwards)
{
    StyledRun boldItalic = Bold("x");
    boldItalic.italic = true;
    EXPECT_EQ(MarkupToStyledRuns(QStringLiteral("<b><i>x</i>y</b>z")),
              (QList<StyledRun>{boldItalic, Bold("y"), Plain("z")}));

    StyledRun all = Plain("a");
    // The chained assignment sets all four flags on the one run.
    all.strikeOut = all.bold = all.italic = all.underline = true;
    StyledRun underlined = Plain("b");
    underlined.underline = true;
    EXPECT_EQ(MarkupToStyledRuns(QStringLiteral("<u><s><b><i>a</i></b></s>b</u>")),
              (QList<StyledRun>{all, underlined}));
}

TEST(ZHtmlMarkup, ColoursByNameAndHexWithInheritance)
{
    EXPECT_EQ(MarkupToStyledRuns(QStringLiteral("<font color=\"#ff0000\">x</font>")),
              QList<StyledRun>{Colored(Plain("x"), kRed)});
    EXPECT_EQ(MarkupToStyledRuns(QStringLiteral("<font color=\"red\">x</font>")),
              QList<StyledRun>{Colored(Plain("x"), kRed)});
    EXPECT_EQ(MarkupToStyledRuns(QStringLiteral("<font color=\"Red\">x</font>")),
              QList<StyledRun>{Colored(Plain("x"), kBlack)})
        << "an unknown name sets black, not the control's own colour";

    StyledRun underlinedRed = Colored(Plain("d"), kRed);
    underlinedRed.underline = true;
    // Unquoted values work. The inner <font> with no colour stays red. "a" and "b" stay separate
    // runs even though their styles are equal, so runs follow element boundaries rather than
    // merging.
    EXPECT_EQ(MarkupToStyledRuns(QStringLiteral(
                  "<font color=red>a<font>b</font><font color=blue>c</font><u>d</u></font><b>e</b>")),
              (QList<StyledRun>{Colored(Plain("a"), kRed), Colored(Plain("b"), kRed), Colored(Plain("c"), kBlue),
                                underlinedRed, Bold("e")}));
}

TEST(ZHtmlMarkup, LineBreaksBecomeOneCharacterEach)
{
    const QList<StyledRun> runs = MarkupToStyledRuns(QStringLiteral("one\r\ntwo\r\n<b>three</b>\rfour\nfive"));
    // CRLF, a lone CR and a lone LF each become one "\n".
    EXPECT_EQ(runs, (QList<StyledRun>{Plain("one\ntwo\n"), Bold("three"), Plain("\nfour\nfive")}));
    EXPECT_EQ(runs[0].text.size(), 8) << "the bold part starts at the third line's beginning, position 8";
}

TEST(ZHtmlMarkup, BadMarkupShowsWhatWasBuiltBeforeIt)
{
    // A "<" followed by a space ends the conversion, and the text after it is dropped.
    EXPECT_EQ(MarkupToStyledRuns(QStringLiteral("a < b")), QList<StyledRun>{Plain("a ")});
    EXPECT_EQ(MarkupToStyledRuns(QStringLiteral("<b><q>x</q>y</b>")), (QList<StyledRun>{Bold("x"), Plain("y")}))
        << "the unknown tag's closing tag closes the bold part";
    EXPECT_EQ(MarkupToStyledRuns(QStringLiteral("<q>x</q>y")), (QList<StyledRun>{Plain("x"), Plain("y")}));
    EXPECT_EQ(MarkupToStyledRuns(QStringLiteral("<b>x")), QList<StyledRun>{Bold("x")}) << "unclosed";
    // A space inside the opening tag gives a bold element with no text, so there are no runs.
    EXPECT_TRUE(MarkupToStyledRuns(QStringLiteral("<b >x</b>")).isEmpty());
    EXPECT_TRUE(MarkupToStyledRuns(QString()).isEmpty());
}

TEST(ZHtmlMarkup, JapaneseTextPassesThroughWhole)
{
    // The character outside the Basic Multilingual Plane, stored as a surrogate pair, stays whole
    // in its own run.
    EXPECT_EQ(MarkupToStyledRuns(QString::fromUtf8("りんご<font color=blue>（名）</font>\U00020BB7")),
              (QList<StyledRun>{Plain("りんご"), Colored(Plain("（名）"), kBlue), Plain("\U00020BB7")}));
    EXPECT_EQ(MarkupToStyledRuns(QString::fromUtf8("りんご")), QList<StyledRun>{Plain("りんご")})
        << "plain text is one run in the control's own format";
}

TEST(ZHtmlMarkup, ReadingMarkupWritesNoTrace)
{
    testing::internal::CaptureStdout();
    // Conversion must print nothing to standard output.
    MarkupToStyledRuns(QStringLiteral("one <b>two</b> <i>three</i>"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string());
}

} // namespace
