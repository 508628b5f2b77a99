#include "tools/WebDictList.h"

#include "settings/CIniFileStore.h"
#include "platform/IniFile.h"
#include "platform/IniText.h"

#include <QUrl>

namespace {

const QString kSection = QStringLiteral("WebDic");

// The slot number right-aligned in two characters: " 0_dictype" ... "19_dictype".
QString SlotKey(int slot, const char *word)
{
    return QStringLiteral("%1_%2").arg(slot, 2).arg(QLatin1String(word));
}

} // namespace

bool WebDictList::LoadWebDictList(const QString &iniPath)
{
    entries_.clear();
    // Keys of this file have no section part: an empty section gives the key alone.
    CIniFileStore store(iniPath, kSection);
    // Read once for all the slots, not once for each of their values.
    const CProfileStore::Batch reading(store);
    for (int slot = 0; slot < kMaxEntries; ++slot) {
        const int kind = WebDictEntry::KindFromWord(store.GetString(QString(), SlotKey(slot, "dictype"), QString()));
        if (kind < 0)
            break;
        WebDictEntry entry;
        entry.kind = kind;
        entry.enabled = store.ReadInt(QString(), SlotKey(slot, "enable"), -1) != 0;
        entry.title = store.GetString(QString(), SlotKey(slot, "title"), QString());
        entry.head = store.GetString(QString(), SlotKey(slot, "head"), QString());
        entry.foot = store.GetString(QString(), SlotKey(slot, "foot"), QString());
        entries_.push_back(entry);
    }
    return true;
}

// All slots are changed in one document and written once, so the file holds either the
// old list or the new one.
bool WebDictList::SaveWebDictList(const QString &iniPath) const
{
    IniFile file(iniPath);
    IniDocument &document = file.Document();
    const auto set = [&](int slot, const char *word, const QString &value) {
        document.SetValue(kSection, SlotKey(slot, word), IniText::OneLineValue(value));
    };
    int slot = 0;
    for (; slot < Count() && slot < kMaxEntries; ++slot) {
        const WebDictEntry &entry = entries_[size_t(slot)];
        const QString kindWord = WebDictEntry::KindWord(entry.kind);
        if (kindWord.isEmpty())
            break;
        set(slot, "dictype", kindWord);
        set(slot, "enable", QString::number(entry.enabled ? 1 : 0));
        set(slot, "title", entry.title);
        set(slot, "head", entry.head);
        set(slot, "foot", entry.foot);
    }
    for (; slot < kMaxEntries; ++slot)
        set(slot, "dictype", QString());
    return file.Save();
}

QString WebDictList::BuildWebDictUrl(const QString &word, int index) const
{
    if (index < 0 || index >= Count())
        return {};
    const WebDictEntry &entry = entries_[size_t(index)];
    return entry.head + QString::fromLatin1(QUrl::toPercentEncoding(word)) + entry.foot;
}

bool WebDictList::Append(const WebDictEntry &entry)
{
    if (Count() >= kMaxEntries)
        return false;
    entries_.push_back(entry);
    return true;
}
