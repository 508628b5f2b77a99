/*
 * Builds the study dialog's skin menu by reading the design of each script in a skin's folder, and
 * maps a chosen menu command back to its file; IsSkinFile applies the same design-name test to one
 * file.
 */
#include "study/skin/SkinMenu.h"

#include "study/skin/CSkinDesignInfo.h"
#include "study/skin/SkinMessageSink.h"

#include <QDir>
#include <QFileInfo>

QList<SkinMenu::Entry> SkinMenu::List(const QString &currentSkinPath, SkinMessageSink &messages)
{
    QList<Entry> entries;
    const QDir folder = QFileInfo(currentSkinPath).absoluteDir();
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.lua")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &file : files) {
        // Once twenty entries are listed, the remaining files are not run at all.
        if (entries.size() >= kMaxEntries)
            break;
        CSkinDesignInfo design;
        ReadSkinDesign(design, file.absoluteFilePath(), messages);
        if (design.designName.isEmpty())
            continue;
        // Numbers count only accepted entries, so a skipped file leaves no gap: with x.lua unnamed
        // and y.lua named, y.lua gets "&0" and command 256.
        const int number = int(entries.size());
        entries.append({QStringLiteral("&%1: %2").arg(QString::number(number), design.designName), kFirstCommand + number,
                        file.absoluteFilePath()});
    }
    return entries;
}

QString SkinMenu::PathOfCommand(const QList<Entry> &entries, int command)
{
    for (const Entry &entry : entries) {
        if (entry.command == command)
            return entry.path;
    }
    return {};
}

bool SkinMenu::IsSkinFile(const QString &path, SkinMessageSink &messages)
{
    CSkinDesignInfo design;
    ReadSkinDesign(design, path, messages);
    if (!design.designName.isEmpty())
        return true;
    messages.ShowMessage(QStringLiteral("ZEL7"), QStringLiteral("スキンファイルではありません"));
    return false;
}
