#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the name of a new question set, proposing one. An empty name is accepted.
class CInputNewSectionNameDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 283;
    static constexpr int kNameId = 1023;

    explicit CInputNewSectionNameDlg(const QString &proposedName, QWidget *parent = nullptr);

    // The edited name once the dialog was closed with OK.
    const QString &Name() const { return name_; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *edit_;
    QString name_;
};
