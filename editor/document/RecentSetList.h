#pragma once

#include <QString>
#include <vector>

class CProfileStore;

// The recently opened question sets: six set ids, newest first, kept as "File1" to
// "File6" of the section "ZelEditor\Recent File List". An entry that is not a number
// above 0 ends the list.
class RecentSetList
{
public:
    static constexpr int kSize = 6;
    static const QString kSection;

    void Load(const CProfileStore &store);
    bool Save(CProfileStore &store) const;

    // Puts the id at the top: moved there when listed, else the oldest falls off.
    void Add(int sid);
    // Drops the ids of sets that no longer exist; the rest keep their order.
    void Remove(const std::vector<int> &sids);
    const std::vector<int> &Ids() const { return ids_; }

private:
    std::vector<int> ids_;
};
