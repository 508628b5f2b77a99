/*
 * Checks how the startup options are parsed and judged. Each table row runs ParseCommandLine over
 * an argument list into a CAutorunOption, checks every field, and passes the result to
 * CheckCommandLine for its CommandLineProblem. Further tests pin the problem texts and the result
 * of CompareNoCase.
 */
#include "app/startup/CommandLine.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

struct CommandLineCase
{
    QStringList arguments;
    bool autorun;
    int questionCount;
    int mode;
    QString sectionPath;
    bool setSwitch;
    CommandLineProblem problem;
};

// Names each parameterised case in test output by its arguments joined with spaces.
void PrintTo(const CommandLineCase &c, std::ostream *os)
{
    *os << c.arguments.join(u' ').toStdString();
}

class ParseCommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
};

// CheckCommandLine judges only the parsed options, so every row tests both steps together.
TEST_P(ParseCommandLineTest, FillsTheOptionsAndStartUpJudgesThem)
{
    const CommandLineCase &c = GetParam();
    CAutorunOption options;
    ParseCommandLine(options, c.arguments);
    EXPECT_EQ(options.autorun, c.autorun);
    EXPECT_EQ(options.questionCount, c.questionCount);
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.sectionPath, c.sectionPath);
    EXPECT_EQ(options.setSwitch, c.setSwitch);
    EXPECT_EQ(CheckCommandLine(options), c.problem);
}

using P = CommandLineProblem;

// When /autorun gives no positive number ("=0", "=abc", "=-3" or none), the count is 20. "=12abc"
// keeps its leading digits as 12, and "=99999999999" is clamped to INT_MAX. "/autorun 7" is one
// argument, so its count stays 20. Without "/s", or with "/autorunx" in place of /autorun, the row
// gives InvalidOptions. The mode depends on flag order: "/je4" then "/card" gives 3, and the
// reverse gives 5.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseCommandLineTest,
    ::testing::Values(
        CommandLineCase{{"/AUTORUN=5", "/ej", "英単語/中学", "/s"}, true, 5, 2, "英単語/中学", true, P::None},
        CommandLineCase{{"/autorun", "/s", "A/B"}, true, 20, 0, "A/B", true, P::None},
        CommandLineCase{{"/autorun=0", "/s", "A/B"}, true, 20, 0, "A/B", true, P::None},
        CommandLineCase{{"/autorun=abc", "/s", "A/B"}, true, 20, 0, "A/B", true, P::None},
        CommandLineCase{{"/autorun=-3", "/s", "A/B"}, true, 20, 0, "A/B", true, P::None},
        CommandLineCase{{"/Autorun=12abc", "/SpeedReply", "/S", "-x", "A/B"}, true, 12, 4, "A/B", true, P::None},
        CommandLineCase{{"/autorun=99999999999", "/s", "A"}, true, INT_MAX, 0, "A", true, P::None},
        CommandLineCase{{"/autorun 7", "/s", "A"}, true, 20, 0, "A", true, P::None},
        // The first "/autorun" decides; a second one is only an unknown argument.
        CommandLineCase{{"/autorun", "/autorun=9", "/s", "A"}, true, 20, 0, "A", true, P::None},
        CommandLineCase{{"/je4", "/card", "/autorun", "/s", "A"}, true, 20, 3, "A", true, P::None},
        CommandLineCase{{"/card", "/je4", "/autorun", "/s", "A"}, true, 20, 5, "A", true, P::None},
        CommandLineCase{{"/DICTATION", "/autorun", "/s", "A"}, true, 20, 6, "A", true, P::None},
        CommandLineCase{{"/ej4", "/autorun", "/s", "A"}, true, 20, 1, "A", true, P::None},
        // An empty argument is taken as the set path, and so is not a path at all.
        CommandLineCase{{"/autorun", "/s", "", "A"}, true, 20, 0, "", true, P::AutorunWithoutSection},
        CommandLineCase{{"/autorun", "/s"}, true, 20, 0, "", true, P::AutorunWithoutSection},
        CommandLineCase{{"/autorunx", "/s", "A"}, false, 0, 0, "", false, P::InvalidOptions},
        CommandLineCase{{"/s", "A"}, false, 0, 0, "", false, P::InvalidOptions},
        CommandLineCase{{"/autorun", "A"}, true, 20, 0, "A", false, P::InvalidOptions},
        CommandLineCase{{"somefile"}, false, 0, 0, "", false, P::InvalidOptions}));

TEST(CommandLine, ProblemMessages)
{
    EXPECT_EQ(kAutorunWithoutSectionMessage, QStringLiteral("Autorun オプションがあるのに、セクションの指定がありません"));
    EXPECT_EQ(kAutorunWithoutSectionCaption, QStringLiteral("Error"));
    EXPECT_EQ(kInvalidOptionsMessage, QStringLiteral("起動オプションが正しくありません。"));
}

// CompareNoCase orders strings ignoring case and returns -1, 0 or 1. A proper prefix sorts first,
// so "ab" against "abc" gives -1, and "b" against "A" gives 1.
TEST(CommandLine, CompareNoCase)
{
    struct Case
    {
        const char *a;
        const char *b;
        int result;
    };
    for (const Case &c : {Case{"/AutoRun", "/autorun", 0}, Case{"abc", "abd", -1}, Case{"b", "A", 1},
                          Case{"ab", "abc", -1}, Case{"abc", "ab", 1}, Case{"", "", 0}, Case{"/s", "/S", 0}}) {
        EXPECT_EQ(CompareNoCase(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.result) << c.a << " " << c.b;
    }
}

} // namespace
