#pragma once

#include <QDockWidget>
#include <functional>

class PatternStore;
class QComboBox;
class QPushButton;

// The docking bar "PatternSelect": a chooser of pattern groups and fifteen buttons that
// type the group's snippets into the editing region that had the focus last.
class CPatternSelectBar : public QDockWidget
{
    Q_OBJECT

public:
    // Inserts a snippet into the active view; false when there is none.
    using Inserter = std::function<bool(const QString &)>;

    CPatternSelectBar(const PatternStore &store, QWidget *parent = nullptr);

    void SetInserter(Inserter inserter) { inserter_ = std::move(inserter); }
    void FillGroupList();
    void ShowGroup();
    bool InsertPattern(int position);
    // "F%d : %s  " for F1 to F12 with the chosen group's snippets.
    QString FunctionKeyLine() const;
    void SetButtonsEnabled(bool enabled);

private:
    QString ItemOfChosenGroup(int position) const;

    const PatternStore &store_;
    QComboBox *groups_;
    QPushButton *buttons_[15];
    Inserter inserter_;
};
