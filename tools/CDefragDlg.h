#pragma once

#include "db/sqliteplus/Statement.h"
#include "platform/CSingleInstanceMutex.h"
#include "tools/DatabaseCleanup.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The database clean-up ("デフラグ"): runs the steps of DatabaseCleanup one per timer tick,
// so that the window repaints between them, and shows what each did.
class CDefragDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 279 };
    enum ControlId {
        IDOK_BUTTON = 1,
        IDCANCEL_BUTTON = 2,
        IDC_PROGRESS = 1292,
        IDC_REPORT = 1289,
    };
    // The editor's lock: the clean-up deletes what the editor may be showing.
    static inline const QString kEditorLock = QStringLiteral("ZelEditor7");

    // beforeStart runs once before the first step, so that whoever reads the database in
    // the background can stop (VACUUM cannot run beside another connection's reading).
    CDefragDlg(sqliteplus::StatementPtr handle, const QString &databasePath, std::function<void()> beforeStart,
               QWidget *parent = nullptr);

    QString ReportText() const;
    bool IsFinished() const { return finished_; }

    void OnRun();
    void reject() override;

private:
    void OnTimer();
    void Append(const QString &text);
    void Finish();

    DatabaseCleanup cleanup_;
    std::function<void()> beforeStart_;
    CSingleInstanceMutex editorLock_;
    QProgressBar *progress_;
    QPlainTextEdit *report_;
    QPushButton *run_;
    QPushButton *cancel_;
    QTimer *timer_;
    int step_ = 0;
    bool running_ = false;
    bool finished_ = false;
};
