#pragma once

#include "editor/elements/ElementProperties.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

// The properties of a folder or question set (dialog 177): its name, who typed it in,
// who holds its rights, a note, and when it was made and last changed. OK applies the
// name rule: an empty or too long name keeps the dialog open, "/" becomes "／".
class CElementPropertyDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CElementPropertyDlg(const ElementProperties &properties, QWidget *parent = nullptr);

    // What the fields held when OK closed the dialog.
    const ElementProperties &Result() const { return result_; }

public slots:
    void accept() override;

private:
    void AddDateTime(class QGridLayout *grid, int row, int labelId, const QString &label, QDateEdit *date,
                     int dateId, QTimeEdit *time, int timeId, qint64 seconds);
    static qint64 JoinDateTime(const QDateEdit *date, const QTimeEdit *time);

    ElementProperties result_;
    QLabel *nameLabel_;
    QLineEdit *name_;
    QLineEdit *writer_;
    QLineEdit *author_;
    QPlainTextEdit *description_;
    QDateEdit *createdDate_;
    QTimeEdit *createdTime_;
    QDateEdit *updatedDate_;
    QTimeEdit *updatedTime_;
};
