/*
 * Keeps the user's toolbars and shortcut overrides in memory, and reads and writes them as flat
 * keys in one section of a CProfileStore. Toolbar slot i always has the id kFirstToolbarId + i and
 * the keys "Toolbar<i>-name" and "Toolbar<i>-buttons". A shortcut entry holding an empty text
 * means the command has no key, which is not the same as having no entry, where the default
 * applies. Load clears both collections before it reads, and Save writes every slot, so a removed
 * toolbar is overwritten rather than left in the file.
 */
#include "editor/document/UserToolbars.h"

#include "settings/CProfileStore.h"

#include <QStringList>
#include <algorithm>
#include <set>

const QString UserToolbars::kSection = QStringLiteral("ZelEditor\\Settings\\Customization");
const QString UserToolbars::kNoKeys = QStringLiteral("none");

namespace {

// For example, i = 3 and what = "name" give "Toolbar3-name".
QString ToolbarKey(int i, const char *what)
{
    return QStringLiteral("Toolbar%1-%2").arg(i).arg(QLatin1String(what));
}

} // namespace

UserToolbars::Toolbar *UserToolbars::Find(int id)
{
    auto it = std::find_if(toolbars_.begin(), toolbars_.end(), [id](const Toolbar &t) { return t.id == id; });
    // The pointer points into the vector, so a later Create (push_back can reallocate) or Remove
    // can invalidate it.
    return it == toolbars_.end() ? nullptr : &*it;
}

UserToolbars::Toolbar *UserToolbars::Create()
{
    // Takes the lowest free slot: with ids 59432 and 59434 in use, i = 1 gives id 59433 and the
    // number 2 in its name; when all kMaxToolbars ids are taken, the result is nullptr.
    for (int i = 0; i < kMaxToolbars; ++i) {
        if (Find(kFirstToolbarId + i))
            continue;
        toolbars_.push_back({kFirstToolbarId + i, QStringLiteral("ユーザー定義 %1").arg(i + 1), {}});
        return &toolbars_.back();
    }
    return nullptr;
}

bool UserToolbars::Remove(int id)
{
    const auto before = toolbars_.size();
    toolbars_.erase(std::remove_if(toolbars_.begin(), toolbars_.end(), [id](const Toolbar &t) { return t.id == id; }),
                    toolbars_.end());
    // Every toolbar with that id is erased, and the result is true only if at least one was.
    return toolbars_.size() != before;
}

void UserToolbars::SetShortcut(int command, const QString &keys)
{
    // Erasing the entry, instead of storing an empty text, lets KeysOf fall back to the default
    // again.
    if (keys.isEmpty())
        shortcuts_.erase(command);
    else
        shortcuts_[command] = keys;
}

QString UserToolbars::KeysOf(int command, const std::map<int, QString> &defaults) const
{
    // An override holding an empty text wins over the default, so a command whose keys were taken
    // answers to nothing.
    if (const auto own = shortcuts_.find(command); own != shortcuts_.end())
        return own->second;
    const auto given = defaults.find(command);
    return given == defaults.end() ? QString() : given->second;
}

std::vector<int> UserToolbars::AssignShortcut(int command, const QString &keys, const std::map<int, QString> &defaults)
{
    SetShortcut(command, keys);
    // Read back through KeysOf, so when keys is empty it is the command's own default that gets
    // taken from the others.
    const QString wanted = KeysOf(command, defaults);
    std::vector<int> lost;
    if (wanted.isEmpty())
        return lost;
    // The candidates are every command with an override or a default; std::set makes lost come out
    // in ascending id order.
    std::set<int> others;
    for (const auto &[id, own] : shortcuts_)
        others.insert(id);
    for (const auto &[id, given] : defaults)
        others.insert(id);
    for (int other : others) {
        if (other != command && KeysOf(other, defaults) == wanted) {
            // An empty override is stored rather than erased: erasing it could bring back a
            // default that equals wanted. For example, if command 5 defaults to "Ctrl+S" and
            // command 7 is given "Ctrl+S", then shortcuts_[5] becomes "" and lost = {5}.
            shortcuts_[other] = QString();
            lost.push_back(other);
        }
    }
    return lost;
}

void UserToolbars::Load(const CProfileStore &store)
{
    toolbars_.clear();
    shortcuts_.clear();
    for (int i = 0; i < kMaxToolbars; ++i) {
        const QString name = store.GetString(kSection, ToolbarKey(i, "name"), QString());
        // A slot with no stored name is treated as free; this is how Save marks removed toolbars.
        if (name.isEmpty())
            continue;
        Toolbar toolbar{kFirstToolbarId + i, name, {}};
        // toInt gives 0 for text that is not a number, so such entries are dropped along with
        // non-positive ids.
        const QStringList ids = store.GetString(kSection, ToolbarKey(i, "buttons"), QString()).split(u' ', Qt::SkipEmptyParts);
        for (const QString &id : ids)
            if (const int command = id.toInt(); command > 0)
                toolbar.commands.push_back(command);
        toolbars_.push_back(toolbar);
    }
    // One entry per command, so that no entry grows past what the file keeps.
    const QStringList commands = store.GetString(kSection, QStringLiteral("Shortcuts"), QString()).split(u' ', Qt::SkipEmptyParts);
    for (const QString &command : commands) {
        const QString keys = store.GetString(kSection, QStringLiteral("Shortcut-") + command, QString());
        // kNoKeys turns back into the empty "no key" text; entries with no stored keys are skipped
        // and keep their default.
        if (command.toInt() > 0 && !keys.isEmpty())
            shortcuts_[command.toInt()] = keys == kNoKeys ? QString() : keys;
    }
}

bool UserToolbars::Save(CProfileStore &store) const
{
    CProfileStore::Batch batch(store);
    for (int i = 0; i < kMaxToolbars; ++i) {
        auto it = std::find_if(toolbars_.begin(), toolbars_.end(), [i](const Toolbar &t) { return t.id == kFirstToolbarId + i; });
        QStringList ids;
        if (it != toolbars_.end())
            for (int command : it->commands)
                ids.append(QString::number(command));
        // A free slot gets an empty name and an empty button list, so Load skips it.
        store.WriteString(kSection, ToolbarKey(i, "name"), it == toolbars_.end() ? QString() : it->name);
        store.WriteString(kSection, ToolbarKey(i, "buttons"), ids.join(u' '));
    }
    QStringList commands;
    for (const auto &[command, keys] : shortcuts_) {
        commands.append(QString::number(command));
        // An empty text is written as kNoKeys because Load ignores empty values and would bring
        // back the default.
        store.WriteString(kSection, QStringLiteral("Shortcut-%1").arg(command), keys.isEmpty() ? kNoKeys : keys);
    }
    // Load reads only the Shortcut- keys of the commands listed here, so entries of commands left
    // out are ignored.
    store.WriteString(kSection, QStringLiteral("Shortcuts"), commands.join(u' '));
    return batch.Commit();
}
