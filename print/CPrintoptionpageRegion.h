/*
 * Declares the region page, which edits the working template's card fields and, one at a time, its
 * regions through a pointer to that template.
 */
#pragma once

#include <QWidget>

class PrintTemplate;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TemplateNumberEdit;

// The template editor's page of the card column and its ten regions.
class CPrintoptionpageRegion : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageId = 293;
    // Control ids handed to ControlIds::Assign: the edits, boxes, list, combo and font button in
    // the constructor, the six arrow ids through Arrow.
    enum Control {
        kStartX = 1262, kStartY = 1259, kStartUp = 1347, kStartDown = 1348, kStartLeft = 1350, kStartRight = 1349,
        kWidth = 1266, kWidthLeft = 1351, kWidthRight = 1352, kGap = 1267, kGapUp = 1353, kGapDown = 1354,
        kBorder = 1265, kList = 1002, kShown = 1256, kItem = 1257, kLineHeight = 1049, kNumbered = 1263,
        kText = 1260, kFont = 1261, kX = 1258, kY = 1264, kRegionWidth = 1274,
    };

    CPrintoptionpageRegion(PrintTemplate *working, QWidget *parent);

    int Selected() const { return selected_; }
    void SelectFirst();
    // Covers the card fields as well as the selected region; from the controls nothing is stored
    // while a number is invalid.
    bool Exchange(bool toControls, QString *message = nullptr);

private:
    void OnSelectionChanged(int row);
    void UpdateEnabled();
    QPushButton *Arrow(int id, const QString &text, TemplateNumberEdit *edit, int delta, int high);

    PrintTemplate *working_;
    // Index into the template's regions of the one the controls show.
    int selected_ = 0;
    TemplateNumberEdit *startX_;
    TemplateNumberEdit *startY_;
    TemplateNumberEdit *cardWidth_;
    TemplateNumberEdit *gap_;
    QCheckBox *border_;
    QListWidget *list_;
    QCheckBox *shown_;
    QComboBox *item_;
    QSpinBox *lineHeight_;
    QCheckBox *numbered_;
    QLineEdit *text_;
    QPushButton *font_;
    QPushButton *color_;
    TemplateNumberEdit *x_;
    TemplateNumberEdit *y_;
    QSpinBox *width_;
};
