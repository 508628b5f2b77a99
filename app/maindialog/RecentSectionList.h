#pragma once

#include <QString>
#include <QStringList>

// The recent-set list of the main window: the current set first, then the sets used before
// it (newest first), and last always the entry that opens the set chooser. It never holds
// more than seven items and never a path twice.
class RecentSectionList
{
public:
    static const QString kChooserItem; // "<< 問題集の選択... >>"
    static constexpr int kRecentCount = 5;
    static constexpr int kMaxItems = kRecentCount + 2;

    RecentSectionList();

    // The list with current first (when not empty), then the recent paths that are not
    // empty, not current and not listed already, in their order; item 0 selected.
    void Reset(const QString &current, const QStringList &recent);
    // The path becomes item 0 and is selected; a later item of the same path goes, and the
    // oldest path goes when the list grows beyond its size.
    void Remember(QString path);

    // Every item, the chooser entry last.
    QStringList Items() const;
    int Count() const { return int(paths_.size()) + 1; }
    // The selected item; -1 for none.
    int Selection() const { return selection_; }
    void Select(int index);
    bool IsChooser(int index) const { return index == int(paths_.size()); }
    // The path of an item that is not the chooser entry.
    QString PathAt(int index) const { return paths_.at(index); }

    // The paths of items 1 to 5 as the options keep them: empty where there is none.
    QStringList RecentPaths() const;

private:
    QStringList paths_;
    int selection_ = 0;
};
