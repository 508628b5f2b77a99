#pragma once

#include <QDialog>

class QPushButton;
class QLabel;
class QToolButton;

// The about box of the study program, opened modally by the main dialog and the study
// dialog: the program's icon, its version, its maker and a link to the maker's site.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 100;
    static constexpr int kIconId = 1272;
    static constexpr int kVersionId = 1027;
    static constexpr int kLinkId = 1012;

    static const QString kVersionNumber;
    // The maker's site; the link adds "?t=r:ZEL" and the version, so the site knows
    // where the visitor came from.
    static const QString kMakerAddress;

    explicit CAboutDlg(QWidget *parent = nullptr);

    const QString &VersionText() const { return version_; }
    QString LinkAddress() const;

private:
    void OnIconClicked();
    void OnLinkClicked();

    QString version_;
    QToolButton *icon_;
    QLabel *versionLabel_;
    QPushButton *link_;
};
