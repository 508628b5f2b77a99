#pragma once

#include "db/sqliteplus/Statement.h"
#include "tools/TrashBox.h"

#include <QDialog>
#include <vector>

class QTableWidget;

// The trash box: the questions taken out of their sets, put back or removed for good.
class CTrashBoxDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 294 };
    enum ControlId {
        IDC_LIST = 1001,
        IDC_RESTORE = 1342,
        IDC_DELETE = 1014,
        IDCLOSE_BUTTON = 2,
    };

    explicit CTrashBoxDlg(sqliteplus::StatementPtr handle, QWidget *parent = nullptr);

    QTableWidget *List() const { return list_; }
    int RowCount() const { return int(rows_.size()); }

    void OnRestore();
    void OnDelete();

private:
    void LoadList();
    std::vector<TrashBox::Row> ChosenRows() const;
    void Tell(const QString &text);

    TrashBox trash_;
    std::vector<TrashBox::Row> rows_;
    QTableWidget *list_;
};
