#pragma once

#include "platform/CSingleInstanceMutex.h"
#include "tools/DatabaseCleanup.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The database clean-up ("デフラグ"): runs the steps of DatabaseCleanup one per timer tick
// and shows what each did. While a step waits for another program's lock, the window
// says so and goes on painting; キャンセル gives the wait up, or stops the clean-up after
// the step under way.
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
    // Each step waits for another program's lock up to patienceMsec.
    CDefragDlg(const QString &databasePath, std::function<void()> beforeStart, QWidget *parent = nullptr,
               int patienceMsec = kWritePatienceMsec);

    QString ReportText() const;
    // What the window says while a step waits for another program's lock; empty otherwise.
    QString WaitingText() const;
    bool IsFinished() const { return finished_; }

    void OnRun();
    void reject() override;

private:
    void OnTimer();
    // キャンセル was pressed: the steps done stay, the rest are not begun.
    void StopBeforeStep();
    // The step's report: shows the wait and lets the person reach キャンセル; false once
    // it was pressed.
    bool ShowStepProgress(const PatientWork::Progress &progress);
    void Append(const QString &text);
    void Finish();

    DatabaseCleanup cleanup_;
    std::function<void()> beforeStart_;
    CSingleInstanceMutex editorLock_;
    int patienceMsec_;
    QProgressBar *progress_;
    QLabel *waiting_;
    QPlainTextEdit *report_;
    QPushButton *run_;
    QPushButton *cancel_;
    QTimer *timer_;
    int step_ = 0;
    bool running_ = false;
    bool stopAsked_ = false;
    bool finished_ = false;
};
