/*
 * paths_ holds only the paths, and the chooser entry is added in Items and Count. So index
 * paths_.size() is always the chooser entry. Reset and Remember both keep paths_ at kMaxPaths or
 * fewer.
 */
#include "app/maindialog/RecentSectionList.h"

const QString RecentSectionList::kChooserItem = QStringLiteral("<< 問題集の選択... >>");

namespace {

// One item slot is the chooser entry, so at most 6 paths.
constexpr int kMaxPaths = RecentSectionList::kMaxItems - 1;

} // namespace

RecentSectionList::RecentSectionList() = default;

void RecentSectionList::Reset(const QString &current, const QStringList &recent)
{
    paths_.clear();
    if (!current.isEmpty())
        paths_.append(current);
    for (const QString &path : recent) {
        // Example: current "A" and recent {"B","","A","C"} give A, B, C.
        if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < kMaxPaths)
            paths_.append(path);
    }
    selection_ = 0;
}

// By value: the path may be one of the list's own items, which the removal would change.
void RecentSectionList::Remember(QString path)
{
    paths_.removeAll(path);
    paths_.prepend(path);
    // After removeAll and prepend the list can be at most one over, so one removal is enough.
    if (paths_.size() > kMaxPaths)
        paths_.removeLast();
    selection_ = 0;
}

QStringList RecentSectionList::Items() const
{
    return paths_ + QStringList{kChooserItem};
}

void RecentSectionList::Select(int index)
{
    // Any index outside 0 to Count()-1 leaves no selection (-1).
    selection_ = index >= 0 && index < Count() ? index : -1;
}

QStringList RecentSectionList::RecentPaths() const
{
    QStringList recent;
    // Item 0, the current set, is skipped. Example: 3 paths give items 1 and 2, then three empty
    // strings.
    for (int n = 1; n <= kRecentCount; ++n)
        recent.append(n < paths_.size() ? paths_.at(n) : QString());
    return recent;
}
