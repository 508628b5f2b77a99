#pragma once

#include "db/LockPatience.h"
#include "db/sqliteplus/Statement.h"
#include "tools/TrashBox.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

// The trash box: the questions taken out of their sets, put back or removed for good. It
// opens at once: while another program keeps the database from being read, it says that it
// waits, its list empty and its buttons idle, and fills once the lock frees.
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
    // The list was read: it shows the trash as it is.
    bool IsListRead() const { return listRead_; }
    // What the window says in place of the list while it was not read; empty once it was.
    QString ListNote() const;

    static const QString kWaitNote;

    void OnRestore();
    void OnDelete();
    // How long a restore or a deletion waits in all while another program holds the database.
    void SetWritePatience(int msec) { writePatienceMsec_ = msec; }

private:
    // Reads the trash under a short read lock; while another program holds the database
    // the list says so and is read again every kRetryIntervalMsec.
    void LoadList();
    void ShowRows();
    void ShowNotRead(const QString &note);
    std::vector<TrashBox::Row> ChosenRows() const;
    void Tell(const QString &text);
    // Runs the write on a connection of its own while the window goes on painting, waiting
    // for another program's lock behind a note that lets the learner give up; true once it
    // is done, else says why after failed and keeps the list and its selection as they were.
    bool Write(const std::function<bool(const sqliteplus::StatementPtr &)> &write, const QString &failed);

    TrashBox trash_;
    std::vector<TrashBox::Row> rows_;
    QTableWidget *list_;
    QLabel *note_;
    QPushButton *restore_;
    QPushButton *delete_;
    QTimer *retry_;
    bool listRead_ = false;
    int writePatienceMsec_ = kWritePatienceMsec;
};
