/*
 * Runs AutorunStudy against RecordedAutorun, which logs each port call as a line of text, and
 * compares that log with the expected sequence: select the set, change the mode, choose a pass,
 * start the run. The options come from the real command-line parser, so the tests also show how
 * switches turn into a mode and a count.
 */
#include "app/startup/AutorunStudy.h"
#include "app/startup/CommandLine.h"

#include <gtest/gtest.h>

// The start-up study of a desktop shortcut's command line.

namespace {

class RecordedAutorun : public AutorunStudyPorts
{
public:
    bool SelectSectionByPath(const QString &path) override
    {
        calls << QStringLiteral("select ") + path;
        return sectionExists;
    }
    void ChangeStudyMode(int mid) override { calls << QStringLiteral("mode %1").arg(mid); }
    // Whatever count is asked for, out receives pass, so the run always gets as many questions as
    // pass holds.
    bool SelectNextLoopQuestions(std::vector<int> &out, bool atRandom, int count) override
    {
        calls << QStringLiteral("pass %1 %2").arg(atRandom ? u"random" : u"in order").arg(count);
        out = pass;
        return passOk;
    }
    bool StartReply(const QString &title, const std::vector<int> &qids) override
    {
        calls << QStringLiteral("run %1 %2").arg(title).arg(qids.size());
        return finished;
    }

    bool sectionExists = true;
    std::vector<int> pass = {11, 12, 13};
    bool passOk = true;
    bool finished = true;
    QStringList calls;
};

CAutorunOption Parse(const QStringList &arguments)
{
    CAutorunOption options;
    ParseCommandLine(options, arguments);
    EXPECT_EQ(CheckCommandLine(options), CommandLineProblem::None);
    return options;
}

TEST(AutorunStudy, TheShortcutsSetModeAndCountMakeTheRun)
{
    struct Case
    {
        QStringList arguments;
        bool randomReply;
        QStringList calls;
    };
    const QString path = QStringLiteral("英語/果物 と 野菜");
    // Traces: "/autorun=3" with /je4 gives mode 3 and a pass of 3; a bare, upper-case /AUTORUN
    // gives 20 and /Dictation gives mode 6; "/autorun=0" with no mode switch gives mode 0 and also
    // 20. Each run reports 3 because that is the size of pass, not the count asked for, and
    // randomReply picks a random or an in-order pass.
    const Case cases[] = {
        {{QStringLiteral("/autorun=3"), QStringLiteral("/s"), path, QStringLiteral("/je4")},
         true,
         {QStringLiteral("select ") + path, QStringLiteral("mode 3"), QStringLiteral("pass random 3"),
          QStringLiteral("run ") + path + QStringLiteral(" 3")}},
        {{QStringLiteral("/AUTORUN"), QStringLiteral("/S"), QStringLiteral("/Dictation"), path},
         false,
         {QStringLiteral("select ") + path, QStringLiteral("mode 6"), QStringLiteral("pass in order 20"),
          QStringLiteral("run ") + path + QStringLiteral(" 3")}},
        {{QStringLiteral("/autorun=0"), QStringLiteral("/s"), path},
         true,
         {QStringLiteral("select ") + path, QStringLiteral("mode 0"), QStringLiteral("pass random 20"),
          QStringLiteral("run ") + path + QStringLiteral(" 3")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        RecordedAutorun ports;
        EXPECT_TRUE(AutorunStudy(Parse(c.arguments), c.randomReply, ports));
        EXPECT_EQ(ports.calls, c.calls);
    }
}

TEST(AutorunStudy, AMissingSetLeavesTheCurrentSetAndStillRuns)
{
    RecordedAutorun ports;
    ports.sectionExists = false;
    EXPECT_TRUE(AutorunStudy(Parse({QStringLiteral("/autorun=2"), QStringLiteral("/s"), QStringLiteral("無い/問題集")}),
                             true, ports));
    // The failed selection is logged, and the mode, pass and run calls still follow it.
    EXPECT_EQ(ports.calls.size(), 4);
}

TEST(AutorunStudy, NoRunWhenThePassCannotBeChosenAndFalseWhenTheRunWasNotFinished)
{
    const CAutorunOption options = Parse({QStringLiteral("/autorun"), QStringLiteral("/s"), QStringLiteral("英語")});
    RecordedAutorun failing;
    failing.passOk = false;
    // When no pass can be chosen, AutorunStudy returns false before StartReply is ever called.
    EXPECT_FALSE(AutorunStudy(options, true, failing));
    EXPECT_EQ(failing.calls.size(), 3) << "no run is started";

    RecordedAutorun cancelled;
    cancelled.finished = false;
    // A run that StartReply reports as unfinished makes AutorunStudy return false as well.
    EXPECT_FALSE(AutorunStudy(options, true, cancelled));
}

} // namespace
