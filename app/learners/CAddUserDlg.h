#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the name of a learner to add. OK with an empty name is refused with a message
// and the dialog stays.
class CAddUserDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 155;
    static constexpr int kNameId = 1023;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static const QString kEmptyNameMessage;

    explicit CAddUserDlg(QWidget *parent = nullptr);

    // The name once the dialog was closed with OK.
    const QString &UserName() const { return userName_; }

    void accept() override;

private:
    QLineEdit *name_;
    QString userName_;
};
