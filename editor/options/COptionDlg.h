#pragma once

#include "editor/options/ImeModeSettings.h"

#include <QDialog>

class QRadioButton;

// "オプション設定": for each text region, whether the input method is turned on, off or
// left alone when the region gets the focus. OK stores the choices in the settings given;
// the caller saves them. Cancel changes nothing.
class COptionDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 179;

    COptionDlg(ImeModeSettings &settings, QWidget *parent = nullptr);

    void accept() override;

private:
    struct Group
    {
        int *value;
        QRadioButton *on;
        QRadioButton *off;
        QRadioButton *leave;
    };

    ImeModeSettings &settings_;
    std::vector<Group> groups_;
};
