#pragma once

#include <QDialog>

class QLineEdit;

// Asks for a learner's new name beside the old one; both edits start with the old name.
// OK with an empty new name is refused with a message and the dialog stays.
class CInputNewUserNameDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 154;
    static constexpr int kOldNameId = 1141;
    static constexpr int kNewNameId = 1023;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static const QString kEmptyNameMessage;

    explicit CInputNewUserNameDlg(const QString &oldName, QWidget *parent = nullptr);

    // The new name once the dialog was closed with OK.
    const QString &NewName() const { return newName_; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *newNameEdit_;
    QString newName_;
};
