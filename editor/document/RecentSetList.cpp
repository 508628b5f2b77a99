/*
 * Load reads the numbered keys in order and stops at the first entry that is not a positive
 * number, so one bad entry hides every entry after it. Save writes all kSize keys in one batch,
 * blanking those past the list. Add and Remove only change the list in memory; a later Save keeps
 * the change.
 */
#include "editor/document/RecentSetList.h"

#include "platform/Trace.h"
#include "settings/CProfileStore.h"

#include <algorithm>
#include <cstdio>

const QString RecentSetList::kSection = QStringLiteral("ZelEditor\\Recent File List");

namespace {

QString EntryKey(int i)
{
    return QStringLiteral("File%1").arg(i + 1);
}

bool AllDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

void RecentSetList::Load(const CProfileStore &store)
{
    ids_.clear();
    for (int i = 0; i < kSize; ++i) {
        const QString text = store.GetString(kSection, EntryKey(i), QString());
        // Any non-digit, a sign included, makes the id 0, as does "0" or a number too large for
        // int, since toInt then gives 0.
        const int id = AllDigits(text) ? text.toInt() : 0;
        if (id <= 0) {
            Trace(" DIGITS ONLY\n");
            break;
        }
        ids_.push_back(id);
    }
}

bool RecentSetList::Save(CProfileStore &store) const
{
    CProfileStore::Batch batch(store);
    for (int i = 0; i < kSize; ++i)
        store.WriteString(kSection, EntryKey(i), i < int(ids_.size()) ? QString::number(ids_[size_t(i)]) : QString());
    return batch.Commit();
}

void RecentSetList::Remove(const std::vector<int> &sids)
{
    std::erase_if(ids_, [&sids](int id) { return std::find(sids.begin(), sids.end(), id) != sids.end(); });
}

void RecentSetList::Add(int sid)
{
    TracePrintf("MyAddToRecentFileList\n %d\n", sid);
    // Removing the id first keeps each id once: adding 4 to [2, 4, 7] gives [4, 2, 7].
    ids_.erase(std::remove(ids_.begin(), ids_.end(), sid), ids_.end());
    ids_.insert(ids_.begin(), sid);
    if (int(ids_.size()) > kSize)
        ids_.resize(kSize);
}
