#pragma once

#include <QDialog>

// "ZelEditor のバージョン情報": the version and the maker's site.
class CEditorAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CEditorAboutDlg(QWidget *parent = nullptr);
};
