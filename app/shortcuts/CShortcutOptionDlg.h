#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSlider;

// The options of a new desktop shortcut to a question set: the number of questions of a
// run (the slider, or typed) and the study mode.
class CShortcutOptionDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 144;
    static constexpr int kCountLabelId = 1080;
    static constexpr int kSliderId = 1074;
    static constexpr int kCountId = 1075;
    static constexpr int kSetPathId = 1079;
    static constexpr int kModeLabelId = 1081;
    static constexpr int kModeComboId = 1196;
    static constexpr int kCreateId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kMaxSliderCount = 100;
    static constexpr int kProposedCount = 20;

    // questionCount is the number of questions of the set.
    CShortcutOptionDlg(const QString &setPath, int questionCount, QWidget *parent = nullptr);

    // The number of questions as typed (not held to the slider's range), read as the C
    // library reads a number: 0 when it does not begin with one.
    int Count() const;
    // The place of the chosen mode in the shortcut's mode list.
    int ModeIndex() const;

private:
    QSlider *slider_;
    QLineEdit *count_;
    QComboBox *modes_;
};
