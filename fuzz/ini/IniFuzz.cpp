// The ini engine over any file: an option file, template or settings file made by hand or
// on Windows, damaged or not.
//
// Input: section, key and value (FuzzInput parts), a byte choosing the store, then the
// file's bytes. What must hold:
// - a file the engine calls damaged is never rewritten, whatever is written to it;
// - an intact file saved unchanged keeps every byte;
// - a value written through a store reads back as the store promises;
// - every other entry of the file reads the same after the write as before.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzInput.h"

#include "settings/CIniFileStore.h"
#include "settings/CRegistryStore.h"
#include "platform/IniFile.h"
#include "platform/IniText.h"
#include "platform/TextCodec.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<QString, QString>; // section, key

bool SameEntry(const Entry &a, const QString &section, const QString &key)
{
    return IniText::TrimName(a.first).compare(IniText::TrimName(section), Qt::CaseInsensitive) == 0
        && IniText::TrimName(a.second).compare(IniText::TrimName(key), Qt::CaseInsensitive) == 0;
}

// The section and key names the file's lines spell, found by a scan of our own (the one
// under test keeps them private).
std::vector<Entry> EntriesOf(const QString &text)
{
    std::vector<Entry> entries;
    QString section;
    for (const QString &row : text.split(u'\n')) {
        const QString line = IniText::TrimName(row);
        if (line.startsWith(u'[') && line.lastIndexOf(u']') > 0) {
            section = line.mid(1, line.lastIndexOf(u']') - 1);
        } else if (!line.startsWith(u';') && line.indexOf(u'=') > 0 && !section.isEmpty()) {
            entries.emplace_back(section, line.left(line.indexOf(u'=')));
        }
    }
    return entries;
}

std::vector<std::optional<QString>> ValuesOf(const QString &path, const std::vector<Entry> &entries)
{
    IniFile file(path);
    std::vector<std::optional<QString>> values;
    for (const Entry &entry : entries)
        values.push_back(file.Document().Value(entry.first, entry.second));
    return values;
}

struct Paths
{
    QString registryFile;
    QString optionFile;
};

const Paths &SetUp()
{
    static const Paths paths = [] {
        // The registry store keeps its file under the configuration folder.
        qputenv("XDG_CONFIG_HOME", fuzz::Folder().toUtf8());
        CRegistryStore registry(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
        return Paths{registry.FilePath(), fuzz::FilePath(QStringLiteral("user.ini"))};
    }();
    return paths;
}

// What a store gives back after writing value: the registry keeps it exactly, the option
// file store the way the profile functions read a line.
QString ExpectedReadBack(bool registry, const QString &value)
{
    const QString line = IniText::OneLineValue(value);
    if (registry)
        return line;
    return IniText::Unquote(IniText::TrimName(line)).left(1023);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Paths &paths = SetUp();
    FuzzInput input(data, size);
    const QString section = input.Text();
    const QString key = input.Text();
    const QString value = input.Text();
    const bool registry = input.Byte() % 2 == 0;
    const QByteArray original = input.Rest();

    const QString path = registry ? paths.registryFile : paths.optionFile;
    fuzz::WriteBytes(path, original);

    // Saved as read: an intact file is left as it is, a damaged one refused.
    IniFile before(path);
    FUZZ_CHECK(before.Save() == before.IsIntact());
    FUZZ_CHECK(fuzz::ReadBytes(path) == original);

    const std::vector<Entry> entries = EntriesOf(TextCodec::DecodeTextFile(original));
    const std::vector<std::optional<QString>> valuesBefore = ValuesOf(path, entries);

    bool written = false;
    QString readBack;
    if (registry) {
        CRegistryStore store(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
        written = store.WriteString(section, key, value);
        FUZZ_CHECK(written == (before.IsIntact() && IniText::IsWritableSection(section)
                               && IniText::IsWritableKey(key)));
        const bool found = store.ReadString(section, key, QStringLiteral("<none>"), readBack);
        if (written && ExpectedReadBack(true, value).size() <= 1023) {
            FUZZ_CHECK(found);
            FUZZ_CHECK(readBack == ExpectedReadBack(true, value));
        }
    } else {
        // An option file keeps the store's keys in its one section.
        CIniFileStore store(path, section);
        written = store.WriteString(QString(), key, value);
        FUZZ_CHECK(written == (before.IsIntact() && IniText::IsWritableSection(section)
                               && IniText::IsWritableKey(key)));
        store.ReadString(QString(), key, QStringLiteral("<none>"), readBack);
        if (written)
            FUZZ_CHECK(readBack == ExpectedReadBack(false, value));
    }

    if (!written) {
        FUZZ_CHECK(fuzz::ReadBytes(path) == original);
        return 0;
    }
    const std::vector<std::optional<QString>> valuesAfter = ValuesOf(path, entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!SameEntry(entries[i], section, key))
            FUZZ_CHECK(valuesAfter[i] == valuesBefore[i]);
    }
    return 0;
}
