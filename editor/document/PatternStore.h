#pragma once

#include <QString>
#include <array>
#include <map>

class CRegistryStore;

// Fifteen snippets typed by the pattern buttons; a position never set is empty.
class PatternGroup
{
public:
    static constexpr int kSize = 15;

    // False, nothing changed, for a position outside 0 to 14.
    bool SetItem(int position, const QString &text);
    QString GetItem(int position) const;

private:
    std::array<QString, kSize> items_;
};

// The pattern groups by name (in code-unit order of the names), kept in the registry file
// as one sub-section per group under "ZelEditor\PatternSelector".
class PatternStore
{
public:
    static const QString kSection;

    PatternGroup &GetOrCreateGroup(const QString &name) { return groups_[name]; }
    const std::map<QString, PatternGroup> &Groups() const { return groups_; }
    const PatternGroup *Find(const QString &name) const;

    // The stored groups; the six default ones when none is stored.
    void LoadPatterns(CRegistryStore &store);
    // Replaces the stored groups by these; false when the file could not be written.
    bool SavePatterns(CRegistryStore &store) const;

    void MakeDefaultGroups();

private:
    std::map<QString, PatternGroup> groups_;
};
