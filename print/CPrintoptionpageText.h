#pragma once

#include <QWidget>

class PrintTemplate;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TemplateNumberEdit;

// The template editor's page of the ten free texts.
class CPrintoptionpageText : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageId = 291;
    enum Control {
        kList = 1001, kShown = 1253, kText = 1271, kFont = 1252, kX = 1254, kY = 1255,
        kUp = 1342, kDown = 1343, kLeft = 1344, kRight = 1345,
    };

    CPrintoptionpageText(PrintTemplate *working, QWidget *parent);

    int Selected() const { return selected_; }
    void SelectFirst();

    // Between the controls and the selected free text of the working template. From the
    // controls nothing is taken while a value is invalid: false and the message.
    bool Exchange(bool toControls, QString *message = nullptr);

private:
    void OnSelectionChanged(int row);
    void UpdateEnabled();

    PrintTemplate *working_;
    int selected_ = 0;
    QListWidget *list_;
    QCheckBox *shown_;
    QLineEdit *text_;
    QPushButton *font_;
    QPushButton *color_;
    TemplateNumberEdit *x_;
    TemplateNumberEdit *y_;
    QList<QPushButton *> arrows_;
};
