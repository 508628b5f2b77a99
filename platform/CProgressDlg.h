#pragma once

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The modeless progress window of long loops that run on the UI thread. The loop calls
// SetMessage or SetProgress now and then; these let the program's other windows repaint
// and react, and return false once the user pressed "中止(&C)", which the loop reads as
// "stop". The window stays until its user closes it.
class CProgressDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 289;
    static constexpr int kProgressBarId = 1343;
    static constexpr int kMessageId = 1289;
    static constexpr int kCancelId = 2;
    static constexpr int kRange = 1000;

    CProgressDlg();

    // Shows the window (it has no owner).
    void Create();
    // True while the window is shown: after Create and before it was closed.
    bool Exists() const { return exists_; }

    // Handles every pending event of the UI thread; true while not cancelled.
    bool PumpMessages();
    bool SetMessage(const QString &text);
    // Position done / total of the bar's 1000 steps, truncated; total must be above 0.
    bool SetProgress(qint64 done, qint64 total);
    // A bar that moves without a share, for work whose length is not known; SetProgress
    // shows a share again.
    void ShowBusy();
    // Closes the window after that many milliseconds (0: at once). False when it is
    // already closed.
    bool CloseAfter(int milliseconds);

    bool IsCancelled() const { return cancelled_; }

    // Cancel, Escape and the window's close button all only cancel.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void DestroyWindow();

    QProgressBar *bar_;
    QLineEdit *message_;
    QPushButton *cancel_;
    QTimer *closeTimer_;
    bool cancelled_ = false;
    bool exists_ = false;
};
