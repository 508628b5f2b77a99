/*
 * Builds and writes a desktop entry that starts the program on a question set with a run count and
 * a study mode. The mode index selects from the modes marked offeredByShortcut, in list order, and
 * an out-of-range index falls back to the first. Arguments builds the command line. EntryText
 * quotes each argument for Exec and escapes every value. Write creates the folder, writes the text
 * through SafeFileWriter and marks the file executable, returning its path or an empty string on
 * failure.
 */
#include "app/shortcuts/DesktopShortcut.h"

#include "db/StudyMode.h"
#include "platform/FileUtils.h"
#include "platform/SafeFileName.h"
#include "platform/SafeFileWriter.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace {

// The modes a shortcut offers, in the order of its mode list.
const std::vector<const StudyMode::Traits *> &ShortcutModes()
{
    // Built once on first use; it holds pointers into the InListOrder collection rather than
    // copies.
    static const std::vector<const StudyMode::Traits *> modes = [] {
        std::vector<const StudyMode::Traits *> offered;
        for (const StudyMode::Traits &mode : StudyMode::InListOrder()) {
            if (mode.offeredByShortcut)
                offered.push_back(&mode);
        }
        return offered;
    }();
    return modes;
}

const StudyMode::Traits &ModeAt(int index)
{
    const auto &modes = ShortcutModes();
    // Example: index -1 or one past the end both give the first offered mode.
    return *(index >= 0 && index < int(modes.size()) ? modes[size_t(index)] : modes.front());
}

// One argument of an Exec line, quoted as the desktop entry rules ask: inside double
// quotes a backslash escapes '"', '`', '$' and '\', and '%' is written "%%" so that no
// field code is read into it.
QString QuoteExecArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    // Example: a"b%c becomes "a\"b%%c".
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

// A value of a desktop entry key: backslashes and line breaks escaped, a leading blank
// kept as "\s", and nothing that could end the line and start another key.
QString EscapeValue(const QString &value)
{
    QString escaped;
    // Only a blank at index 0 becomes "\s"; later blanks stay as they are, and null characters are
    // dropped. Example: " a<tab>b" becomes "\sa\tb".
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u' ' && i == 0)
            escaped += QStringLiteral("\\s");
        else if (c != QChar::Null)
            escaped += c;
    }
    return escaped;
}

} // namespace

const QStringList &DesktopShortcut::ModeNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const StudyMode::Traits *mode : ShortcutModes())
            list.append(QString::fromUtf8(mode->name));
        return list;
    }();
    return names;
}

DesktopShortcut::DesktopShortcut(QString setPath, int count, int modeIndex)
    : setPath_(std::move(setPath)), count_(count), modeIndex_(modeIndex)
{
}

QString DesktopShortcut::Title() const
{
    // The mode name in 【】 brackets; it appears in both the file name and the Name key.
    return QStringLiteral("【%1】").arg(QString::fromUtf8(ModeAt(modeIndex_).name));
}

QStringList DesktopShortcut::Arguments() const
{
    // The order is /Autorun=<count>, the mode's switch, /s, then the set path; a count of 20 gives
    // "/Autorun=20".
    return {QStringLiteral("/Autorun=%1").arg(count_), QString::fromLatin1(ModeAt(modeIndex_).commandLineSwitch),
            QStringLiteral("/s"), setPath_};
}

QString DesktopShortcut::FileName() const
{
    QString path = setPath_;
    QString title = Title();
    // Only the file name goes through ReplaceInvalidFileNameChars; the Name key below uses the set
    // path and title unchanged.
    ReplaceInvalidFileNameChars(path);
    ReplaceInvalidFileNameChars(title);
    return QStringLiteral("ZEL (%1 %2).desktop").arg(path, title);
}

QString DesktopShortcut::InstalledIconPath()
{
    return GetInstallFolder() + QStringLiteral("zel7.png");
}

QString DesktopShortcut::EntryText(const QString &programPath) const
{
    QStringList command{QuoteExecArgument(programPath)};
    for (const QString &argument : Arguments())
        command.append(QuoteExecArgument(argument));
    // Exec arguments are quoted first and the whole line is escaped afterwards, so a quote in the
    // path becomes \" and then \\" in the file.
    const QString lines[] = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=") + EscapeValue(QStringLiteral("ZEL (%1 %2)").arg(setPath_, Title())),
        QStringLiteral("Comment=") + EscapeValue(setPath_),
        QStringLiteral("Exec=") + EscapeValue(command.join(u' ')),
        QStringLiteral("Icon=") + EscapeValue(InstalledIconPath()),
        QStringLiteral("Terminal=false"),
    };
    QString text;
    for (const QString &line : lines)
        text += line + u'\n';
    return text;
}

QString DesktopShortcut::Write(const QString &folder, const QString &programPath) const
{
    // A folder that cannot be created yields an empty path and nothing is written.
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = QDir(folder).filePath(FileName());
    if (!SafeFileWriter::WriteFile(path, EntryText(programPath).toUtf8()))
        return QString();
    // Desktops start only entries their owner may execute.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The path is returned once the write has succeeded, regardless of whether the permissions
    // could be set.
    return path;
}
