#pragma once

#include <QString>
#include <map>
#include <vector>

class CProfileStore;

// The frame's customisation: up to ten user toolbars (ids 59432 to 59441) with their
// buttons as command ids, and the shortcuts the user gave commands. Kept in the section
// "ZelEditor\Settings\Customization" of the shared settings file.
class UserToolbars
{
public:
    static constexpr int kMaxToolbars = 10;
    static constexpr int kFirstToolbarId = 59432;
    static const QString kSection;
    // Stored for a command left without a key.
    static const QString kNoKeys;

    struct Toolbar
    {
        int id = 0;
        QString name;
        std::vector<int> commands;
    };

    const std::vector<Toolbar> &Toolbars() const { return toolbars_; }
    Toolbar *Find(int id);
    // A new toolbar with the first free id, named "ユーザー定義 %d"; none when ten exist.
    Toolbar *Create();
    bool Remove(int id);

    // The keys the user gave commands; an empty text is a command the user left without
    // a key (its own default taken by another command).
    const std::map<int, QString> &Shortcuts() const { return shortcuts_; }
    // An empty key sequence gives the command back its own shortcut.
    void SetShortcut(int command, const QString &keys);

    // The keys a command answers to: the user's, else its own default (defaults: command
    // to keys); empty for none.
    QString KeysOf(int command, const std::map<int, QString> &defaults) const;
    // Gives the command keys (empty: its own default back) and takes them from every other
    // command that answers to them, so that no key is left to two commands, where it would
    // work for neither. The commands that lost the keys, in id order.
    std::vector<int> AssignShortcut(int command, const QString &keys, const std::map<int, QString> &defaults);

    void Load(const CProfileStore &store);
    bool Save(CProfileStore &store) const;

private:
    std::vector<Toolbar> toolbars_;
    std::map<int, QString> shortcuts_;
};
