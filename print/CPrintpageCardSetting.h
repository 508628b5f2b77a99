#pragma once

#include "print/CardTemplate.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class CardPreview;
class QuestionSource;
class RegionItemText;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabBar;

// The card tool's page: the card's size and the items of its front and back, with a
// preview of one card of the question list.
class CPrintpageCardSetting : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageId = 282;
    enum Control {
        kTemplates = 1287, kNewTemplate = 1308, kDeleteTemplate = 1289, kRenameTemplate = 1307, kSides = 1304,
        kWidth = 1310, kHeight = 1311, kHorizontalGap = 1312, kVerticalGap = 1313, kBorder = 1321, kItems = 1001,
        kNewItem = 1315, kDeleteItem = 1316, kItemCode = 1314, kText = 1317, kX = 1318, kY = 1319, kFont = 1320,
        kQuestion = 1322,
    };

    CPrintpageCardSetting(CardTemplate *card, QString folder, const std::vector<int> &qids,
                          QuestionSource &questions, const RegionItemText &items, QWidget *parent);

    // The listed file whose template carries the card's name, or empty.
    QString FileOf(const QString &name) const;
    const QStringList &Files() const { return files_; }

    CardTemplate::Side Side() const { return side_; }
    CardPreview *Preview() const { return preview_; }

    // Between the controls and the card: the list of the side's items and the selected
    // item's controls.
    void LoadPrintTemplete(bool toControls);
    void LoadItemTemplete(bool toControls);

    void OnNewItem();
    void OnDeleteItem();

private:
    void ListTemplates();
    void OnSideChanged(int side);
    void OnItemSelected(int row);
    void OnItemCodeChanged();
    void OnSizeChanged();
    void SaveControls();
    void UpdateEnabled();
    void UpdatePreview();
    int SelectedItem() const;

    CardTemplate *card_;
    QString folder_;
    const std::vector<int> &qids_;
    QuestionSource &questions_;
    const RegionItemText &items_;
    QStringList files_;
    CardTemplate::Side side_ = CardTemplate::Front;
    bool filling_ = false;

    QComboBox *templates_;
    QTabBar *sides_;
    QDoubleSpinBox *width_;
    QDoubleSpinBox *height_;
    QCheckBox *border_;
    QListWidget *list_;
    QPushButton *newItem_;
    QPushButton *deleteItem_;
    QComboBox *itemCode_;
    QLineEdit *text_;
    QDoubleSpinBox *x_;
    QDoubleSpinBox *y_;
    QPushButton *font_;
    QPushButton *color_;
    QSlider *question_;
    QLabel *scale_;
    CardPreview *preview_;
};
