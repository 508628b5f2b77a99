#pragma once

#include <QString>
#include <QStringList>

// A desktop shortcut that starts the study program on one question set ("autorun"): a
// freedesktop desktop entry whose command line carries the count, the study mode and the
// set's path as the program's switches. Every argument is quoted by the desktop entry
// rules, so a set name cannot add switches or reach a shell.
class DesktopShortcut
{
public:
    // The names of the modes a shortcut offers (those whose row says so), in the order of
    // the mode lists.
    static const QStringList &ModeNames();

    // modeIndex is the place in ModeNames(); any other index gives card mode.
    DesktopShortcut(QString setPath, int count, int modeIndex);

    // "【カードモード】", ...
    QString Title() const;
    // The program's arguments: "/Autorun=<count>", the mode switch, "/s" and the set path.
    QStringList Arguments() const;
    // "ZEL (<set path> <title>).desktop" with the characters a file name cannot hold
    // replaced by their full-width forms.
    QString FileName() const;
    // The program's icon, installed with it, that the entries name.
    static QString InstalledIconPath();

    // The desktop entry's text for the program at that absolute path.
    QString EntryText(const QString &programPath) const;

    // Writes the entry into the folder (made when missing), replacing a shortcut of the
    // same name; the file's path, or empty when it could not be written.
    QString Write(const QString &folder, const QString &programPath) const;

private:
    QString setPath_;
    int count_;
    int modeIndex_;
};
