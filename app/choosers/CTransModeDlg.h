#pragma once

#include "db/StudyMode.h"

#include <QDialog>

// The chooser of the study mode: one button per mode in the order of the mode lists, each
// with what the mode asks of the learner beside it. A button chooses its mode and closes
// the dialog with OK; キャンセル or closing the window leaves the mode as it was.
class CTransModeDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 185;
    static constexpr int kCancelId = 2;

    explicit CTransModeDlg(QWidget *parent = nullptr);

    int Mode() const { return mode_; }

private:
    void Choose(int mid);

    int mode_ = StudyMode::kChooseEnglish;
};
