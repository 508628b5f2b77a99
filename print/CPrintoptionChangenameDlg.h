/*
 * Declares the rename dialog, whose Name returns the edited text once the caller's modal run ends.
 */
#pragma once

#include <QDialog>

class QLineEdit;

// Asks for a template's new name.
class CPrintoptionChangenameDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 278;
    static constexpr int kNameId = 1289;

    CPrintoptionChangenameDlg(const QString &name, QWidget *parent);

    QString Name() const;

private:
    QLineEdit *edit_;
};
