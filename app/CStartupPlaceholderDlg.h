#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// The study program's window while its main dialog is not there: the title the main
// dialog carries, the current learner and the current question set. Closing it ends the
// program with the usual exit.
class CStartupPlaceholderDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *kVersion = "8.2.2";
    static const QString kNoSectionText;

    // sectionPath: the current set's path from the root; empty when no set is current.
    CStartupPlaceholderDlg(const QString &userName, const QString &sectionPath, QWidget *parent = nullptr);

    QString UserText() const;
    QString SectionText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *user_;
    QLabel *section_;
    bool shown_ = false;
};
