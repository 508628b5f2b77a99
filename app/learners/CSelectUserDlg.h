#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;

// The first run's choice of the learner: a name typed or chosen among the learners the
// database holds. OK with an empty name is refused with a message and the dialog stays.
class CSelectUserDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 152;
    static constexpr int kNameComboId = 1132;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    static const QString kEmptyNameMessage;
    static const QString kEmptyNameCaption;

    explicit CSelectUserDlg(const QStringList &names, QWidget *parent = nullptr);

    // The name once the dialog was closed with OK.
    const QString &UserName() const { return userName_; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *names_;
    QString userName_;
};
