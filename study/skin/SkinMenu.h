#pragma once

#include <QList>
#include <QString>

class SkinMessageSink;

// The study dialog's skin menu: the skins of the current skin's folder, each "*.lua" file
// whose design has a name, listed by file name as "&0: <design name>", "&1: ...", with
// the commands 256, 257, ... Reading the designs runs the files in the skin sandbox.
class SkinMenu
{
public:
    static constexpr int kFirstCommand = 256;
    static constexpr int kMaxEntries = 20;

    struct Entry
    {
        QString label;
        int command = 0;
        QString path;
    };

    // At most kMaxEntries entries.
    static QList<Entry> List(const QString &currentSkinPath, SkinMessageSink &messages);
    // The file of a menu command; "" for a command the list does not hold.
    static QString PathOfCommand(const QList<Entry> &entries, int command);
    // Whether a file the learner chose is a skin: its design has a name. When it is not,
    // the learner is told so.
    static bool IsSkinFile(const QString &path, SkinMessageSink &messages);
};
