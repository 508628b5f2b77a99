#pragma once

#include <QToolBox>

// The main dialog's section bar: folders of pages, one shown at a time. When another
// folder becomes the active one, the bar shows its page and tells its owner the number of
// the new active folder.
class CMainOutlookBar : public QToolBox
{
    Q_OBJECT

public:
    static constexpr int kControlId = 1700;

    explicit CMainOutlookBar(QWidget *parent = nullptr);

    int ActiveFolder() const { return currentIndex(); }

signals:
    void ActiveFolderChanged(int folder);
};
