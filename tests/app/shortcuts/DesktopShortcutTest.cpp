/*
 * Writes desktop entries with DesktopShortcut and reads them back the way a desktop would,
 * unescaping values and splitting the Exec line, then hands the arguments to the program's own
 * command-line parser to show that set, count and mode survive the round trip. Further tests cover
 * the file name, the icon, the mode titles and switches, and DesktopShortcutCommand, which asks a
 * DesktopShortcutUi for the options, writes the file and reports success or failure through that
 * same interface.
 */
#include "app/startup/CommandLine.h"
#include "app/shortcuts/DesktopShortcut.h"
#include "app/shortcuts/DesktopShortcutCommand.h"
#include "app/shortcuts/DesktopShortcutUi.h"
#include "platform/FileUtils.h"
#include "platform/SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A value of a desktop entry as a desktop reads it: "\s", "\n", "\t", "\r" and "\\".
QString UnescapeValue(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        // Any other escaped character stands for itself, so "a\sb" gives "a b" and "\;" gives ";".
        text += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t')
              : next == u'r' ? QChar(u'\r') : next;
    }
    return text;
}

// An Exec line split as a desktop starts it: blanks separate arguments, double quotes
// group, inside them a backslash escapes '"', '`', '$' and '\', and "%%" is "%". Any other
// field code or a character that needs quoting outside quotes fails the test.
QStringList SplitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    bool inArgument = false;
    // Trace: "\"/opt/x\" \"a b\"" yields /opt/x and a b; a pair of empty quotes still yields an
    // empty argument, because the quote marks the argument as started.
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes && c == u'\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
            current += exec[++i];
        } else if (c == u'"') {
            inQuotes = !inQuotes;
            inArgument = true;
        } else if (c == u'%') {
            // "%%" adds a single percent and skips its twin; a lone percent or any other field
            // code fails the expectation.
            EXPECT_TRUE(i + 1 < exec.size() && exec[i + 1] == u'%') << "field code in " << exec.toStdString();
            current += c;
            ++i;
        } else if (c == u' ' && !inQuotes) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            // Every character other than a blank, a quote or a percent must sit inside quotes, so
            // a conforming writer quotes each argument.
            EXPECT_TRUE(inQuotes) << "unquoted character in " << exec.toStdString();
            current += c;
            inArgument = true;
        }
    }
    // A quote still open at the end of the line fails.
    EXPECT_FALSE(inQuotes);
    if (inArgument)
        arguments.append(current);
    return arguments;
}

// The keys of an entry's text; every line must be the group or one key.
QMap<QString, QString> ReadEntry(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // Empty lines are dropped; every remaining line after the group must be key=value.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
    QMap<QString, QString> keys;
    for (const QString &line : lines.mid(1)) {
        const qsizetype equals = line.indexOf(u'=');
        EXPECT_GT(equals, 0) << line.toStdString();
        // A repeated key fails, which catches a value whose newline was not escaped and so began a
        // line that reads as another key.
        EXPECT_FALSE(keys.contains(line.left(equals))) << line.toStdString();
        keys.insert(line.left(equals), UnescapeValue(line.mid(equals + 1)));
    }
    return keys;
}

TEST(DesktopShortcut, ExecLineParsesBackToTheSameSetCountAndMode)
{
    const struct
    {
        QString setPath;
        int count;
        int modeIndex;
        int mode;
    } cases[] = {
        {QStringLiteral("中学生向け問題/中学校 学校・教室などの単語"), 20, 0, 5},
        {QStringLiteral("a \"quoted\" $HOME \\back `id` %f 100%"), 7, 1, 3},
        {QStringLiteral("set /je /autorun=3 /s -x"), 250, 2, 1},
        {QStringLiteral("line\nbreak\ttab; rm -rf ~ | & > < *"), 1, 3, 0},
        {QStringLiteral(" leading blank\\\\"), 5, 4, 2},
        {QStringLiteral("it's (1) #2"), 12, 5, 4},
        {QStringLiteral("Exec=/bin/false\nName=x"), 3, 9, 5},
    };
    QTemporaryDir desktop;
    // The program path holds a blank, so it only comes back whole if the entry quotes it.
    const QString program = QStringLiteral("/opt/zel 7/bin/Zel7");
    // The cases carry quotes, dollars, backticks, field codes, newlines, shell operators, a
    // leading blank and text shaped like further keys; mode index 9 lies outside the six modes and
    // gives the same mode as index 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setPath.toStdString());
        const QString path = DesktopShortcut(c.setPath, c.count, c.modeIndex).Write(desktop.path(), program);
        ASSERT_FALSE(path.isEmpty());
        const QMap<QString, QString> keys = ReadEntry(path);
        EXPECT_EQ(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        EXPECT_EQ(keys.value(QStringLiteral("Comment")), c.setPath);
        EXPECT_EQ(keys.value(QStringLiteral("Icon")), DesktopShortcut::InstalledIconPath());

        QStringList arguments = SplitExec(keys.value(QStringLiteral("Exec")));
        ASSERT_FALSE(arguments.isEmpty());
        EXPECT_EQ(arguments.takeFirst(), program);
        CAutorunOption options;
        // Everything after the program goes through the parser used at start-up, so the entry is
        // judged by how it will really be read.
        ParseCommandLine(options, arguments);
        EXPECT_EQ(CheckCommandLine(options), CommandLineProblem::None);
        EXPECT_EQ(options.sectionPath, c.setPath);
        EXPECT_EQ(options.questionCount, c.count);
        EXPECT_EQ(options.mode, c.mode);
    }
}

TEST(DesktopShortcut, TheIconIsOneInstalledWithTheProgram)
{
    const QString icon = DesktopShortcut::InstalledIconPath();
    EXPECT_TRUE(QFileInfo(icon).isAbsolute());
    EXPECT_TRUE(icon.startsWith(GetInstallFolder()));
    const QImage picture(icon);
    ASSERT_FALSE(picture.isNull()) << icon.toStdString();
    EXPECT_GE(picture.width(), 48);
}

TEST(DesktopShortcut, FileLiesInTheFolderUnderAValidName)
{
    QTemporaryDir desktop;
    const QString folder = desktop.filePath(QStringLiteral("Desktop"));
    const DesktopShortcut shortcut(QStringLiteral("英語/a:b?c<d>e|f*g\"h\\i"), 20, 1);
    // Each character a file name cannot hold becomes its full-width form, the slash included, and
    // the mode title follows the set path inside the parentheses.
    EXPECT_EQ(shortcut.FileName(), QStringLiteral("ZEL (英語／a：b？c＜d＞e｜f＊g”h￥i 【４択モード】).desktop"));

    // The Desktop folder does not exist yet, so Write has to create it.
    const QString path = shortcut.Write(folder, QStringLiteral("/usr/bin/Zel7"));
    EXPECT_EQ(path, folder + u'/' + shortcut.FileName());
    EXPECT_TRUE(QFile::permissions(path) & QFile::ExeOwner);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{shortcut.FileName()});

    // Made again, it replaces the shortcut of the same name.
    EXPECT_EQ(DesktopShortcut(QStringLiteral("英語/a:b?c<d>e|f*g\"h\\i"), 5, 1).Write(folder, QStringLiteral("/x")), path);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST(DesktopShortcut, ModesAndTheirTitles)
{
    EXPECT_EQ(DesktopShortcut::ModeNames(), QStringList({"カードモード", "４択モード", "４択モードR", "タイピングモード",
                                                         "タイピングモードR", "SpeedReply"}));
    const QStringList titles = {"【カードモード】", "【４択モード】", "【４択モードR】", "【タイピングモード】",
                                "【タイピングモードR】", "【SpeedReply】", "【カードモード】"};
    const QStringList switches = {"/card", "/je4", "/ej4", "/je", "/ej", "/SpeedReply", "/card"};
    // Index 6 passes -1, which must give the card title and switch; the switch order differs from
    // the order of the names.
    for (int i = 0; i < 7; ++i) {
        const DesktopShortcut shortcut(QStringLiteral("s"), 8, i == 6 ? -1 : i);
        EXPECT_EQ(shortcut.Title(), titles[i]);
        // Every mode gives the same four arguments around its switch: the count in /Autorun=, the
        // switch, then /s and the set path.
        EXPECT_EQ(shortcut.Arguments(), QStringList({"/Autorun=8", switches[i], "/s", "s"}));
    }
}

TEST(ReplaceInvalidFileNameChars, EveryCharacterGetsItsFullWidthForm)
{
    QString text = QStringLiteral("\\/:*?\"<>|ok");
    ReplaceInvalidFileNameChars(text);
    EXPECT_EQ(text, QStringLiteral("￥／：＊？”＜＞｜ok"));
}

// Stands in for the dialogs: it records what it was asked, always answers count 15 and mode index
// 3, and returns answer so a test can choose between accept and cancel.
class ScriptedShortcutUi : public DesktopShortcutUi
{
public:
    bool AskShortcutOptions(const QString &setPath, int questionCount, int &count, int &modeIndex) override
    {
        askedPath = setPath;
        askedCount = questionCount;
        count = 15;
        modeIndex = 3;
        return answer;
    }
    void ShowMessage(const QString &text) override { messages.append(text); }

    bool answer = true;
    QString askedPath;
    int askedCount = -1;
    QStringList messages;
};

TEST(DesktopShortcutCommand, WritesTheShortcutAndSaysWhere)
{
    QTemporaryDir desktop;
    ScriptedShortcutUi ui;
    DesktopShortcutCommand(desktop.path(), QStringLiteral("/usr/bin/Zel7")).Run(QStringLiteral("英語/単語"), 42, ui);
    EXPECT_EQ(ui.askedPath, QStringLiteral("英語/単語"));
    EXPECT_EQ(ui.askedCount, 42);
    // Mode index 3 from the scripted UI puts the タイピングモード title into the file name.
    const QString path = desktop.filePath(QStringLiteral("ZEL (英語／単語 【タイピングモード】).desktop"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(ui.messages,
              QStringList{QStringLiteral("英語/単語 へのショートカットをデスクトップに作成しました。\n\n(%1)").arg(path)});
}

TEST(DesktopShortcutCommand, CancelMakesNothingAndAFailureIsTold)
{
    QTemporaryDir desktop;
    ScriptedShortcutUi ui;
    ui.answer = false;
    DesktopShortcutCommand(desktop.path(), QStringLiteral("/usr/bin/Zel7")).Run(QStringLiteral("s"), 5, ui);
    EXPECT_TRUE(QDir(desktop.path()).isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());

    // A file where the desktop folder should be.
    const QString notAFolder = desktop.filePath(QStringLiteral("file"));
    // A regular file where the desktop folder should be makes the write fail, so the command must
    // report kFailedMessage.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    ui.answer = true;
    DesktopShortcutCommand(notAFolder, QStringLiteral("/usr/bin/Zel7")).Run(QStringLiteral("s"), 5, ui);
    EXPECT_EQ(ui.messages, QStringList{DesktopShortcutCommand::kFailedMessage});
}

} // namespace
