#pragma once

#include "db/LockPatience.h"
#include "db/sqliteplus/Statement.h"
#include "tools/TrashBox.h"

#include <QDialog>
#include <functional>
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
    // How long a restore or a deletion waits in all while another program holds the database.
    void SetWritePatience(int msec) { writePatienceMsec_ = msec; }

private:
    void LoadList();
    std::vector<TrashBox::Row> ChosenRows() const;
    void Tell(const QString &text);
    // Runs the write on a connection of its own while the window goes on painting, waiting
    // for another program's lock behind a note that lets the learner give up; true once it
    // is done, else says why after failed and keeps the list and its selection as they were.
    bool Write(const std::function<bool(const sqliteplus::StatementPtr &)> &write, const QString &failed);

    TrashBox trash_;
    std::vector<TrashBox::Row> rows_;
    QTableWidget *list_;
    int writePatienceMsec_ = kWritePatienceMsec;
};
