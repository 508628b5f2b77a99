#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of the sheet printer's page count, along the foot of its window while the
// count goes on: its message, a bar and the button that stops it.
class CountProgressStrip : public QWidget
{
    Q_OBJECT

public:
    // The ids of the progress window whose place the strip takes.
    static constexpr int kProgressBarId = 1343;
    static constexpr int kMessageId = 1289;
    static constexpr int kCancelId = 2;
    static constexpr int kRange = 1000;

    explicit CountProgressStrip(QWidget *parent);

    void ShowProgress(const QString &message, int placed, int total);

signals:
    void CancelClicked();

private:
    QLabel *message_;
    QProgressBar *bar_;
    QPushButton *cancel_;
};
