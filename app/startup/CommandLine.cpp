/*
 * Parses the program arguments into CAutorunOption. Nothing else is read unless an autorun switch
 * is found. After that, a count below 1 becomes 20, and the mode switch, "/s" and the first
 * argument that is not a switch (as the set path) are read. Every switch comparison ignores case.
 */
#include "app/startup/CommandLine.h"

#include "db/StudyMode.h"
#include "platform/LeadingNumber.h"

#include <algorithm>
#include <climits>

namespace {

const QString kAutorunSwitch = QStringLiteral("/autorun");
const QString kSetSwitch = QStringLiteral("/s");

bool EqualsNoCase(const QString &a, const QString &b)
{
    return CompareNoCase(a, b) == 0;
}

// Reads the first argument that starts with "/autorun" (in any case); every later one is
// left to the other switches.
void ReadAutorun(CAutorunOption &options, const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (!EqualsNoCase(argument.left(kAutorunSwitch.size()), kAutorunSwitch))
            continue;
        if (argument.size() == kAutorunSwitch.size()) {
            options.autorun = true;
        } else {
            // Example: "/autorun=15" sets autorun and a count of 15. "/autorunx" matches the
            // prefix but sets nothing, and it still ends the search.
            const QChar next = argument[kAutorunSwitch.size()];
            if (next == u' ' || next == u'=')
                options.autorun = true;
            if (next == u'=')
                options.questionCount = LeadingInt(argument.mid(kAutorunSwitch.size() + 1));
        }
        return;
    }
}

void ReadMode(CAutorunOption &options, const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // Arguments are tried in their order and, for each one, the modes in list order; the first
        // match wins.
        for (const StudyMode::Traits &mode : StudyMode::InListOrder()) {
            if (EqualsNoCase(argument, QString::fromLatin1(mode.commandLineSwitch))) {
                options.mode = mode.mid;
                return;
            }
        }
    }
}

} // namespace

int CompareNoCase(const QString &a, const QString &b)
{
    const qsizetype common = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        // Characters are compared by their upper case. When one string is a prefix of the other,
        // the shorter one sorts first.
        const QChar ca = a[i].toUpper();
        const QChar cb = b[i].toUpper();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void ParseCommandLine(CAutorunOption &options, const QStringList &arguments)
{
    ReadAutorun(options, arguments);
    if (!options.autorun)
        return;
    // 0 is the count's own default; a count below 1 would ask for no study at all, so it
    // means the default as well.
    if (options.questionCount < 1)
        options.questionCount = CAutorunOption::kDefaultQuestionCount;
    ReadMode(options, arguments);
    for (const QString &argument : arguments) {
        if (EqualsNoCase(argument, kSetSwitch))
            options.setSwitch = true;
    }
    for (const QString &argument : arguments) {
        // An empty argument counts as the set path too; the first argument that does not start
        // with "/" or "-" wins.
        if (argument.isEmpty() || (argument[0] != u'/' && argument[0] != u'-')) {
            options.sectionPath = argument;
            break;
        }
    }
}

CommandLineProblem CheckCommandLine(const CAutorunOption &options)
{
    // Without "/s", every line is InvalidOptions, even one with no switches at all.
    if (options.autorun && options.sectionPath.isEmpty())
        return CommandLineProblem::AutorunWithoutSection;
    if (!options.setSwitch)
        return CommandLineProblem::InvalidOptions;
    return CommandLineProblem::None;
}
