/*
 * Builds the page that edits the working template's card column and one of its regions at a time,
 * moving values between its controls and that template. selected_ names the region the controls
 * show. A change of list row first writes the controls back into the old region and is undone
 * while a number is out of range. Exchange(true) fills every control and then sets which are
 * enabled. The font and colour buttons open the chooser on the selected region's font only after
 * the controls were stored.
 */
#include "print/CPrintoptionpageRegion.h"

#include "print/PrintFontChooser.h"
#include "print/PrintTemplate.h"
#include "print/RegionItemText.h"
#include "print/TemplateNumberEdit.h"

#include "platform/ControlIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Item code for which the text edit is enabled; UpdateEnabled compares the combo's current data
// with it.
constexpr int kItemGiven = 2;

} // namespace

CPrintoptionpageRegion::CPrintoptionpageRegion(PrintTemplate *working, QWidget *parent)
    : QWidget(parent)
    , working_(working)
    , startX_(new TemplateNumberEdit(0, 1000, this))
    , startY_(new TemplateNumberEdit(0, 1000, this))
    , cardWidth_(new TemplateNumberEdit(0, 1000, this))
    , gap_(new TemplateNumberEdit(0, 1000, this))
    , border_(new QCheckBox(QStringLiteral("カードの外枠を印刷する"), this))
    , list_(new QListWidget(this))
    , shown_(new QCheckBox(QStringLiteral("印刷する"), this))
    , item_(new QComboBox(this))
    , lineHeight_(new QSpinBox(this))
    , numbered_(new QCheckBox(QStringLiteral("番号付き"), this))
    , text_(new QLineEdit(this))
    , font_(new QPushButton(QStringLiteral("フォント(&F)"), this))
    , color_(new QPushButton(QStringLiteral("色..."), this))
    , x_(new TemplateNumberEdit(0, 1000, this))
    , y_(new TemplateNumberEdit(0, 1000, this))
    , width_(new QSpinBox(this))
{
    ControlIds::Assign(this, kPageId);
    const std::pair<QWidget *, int> ids[] = {
        {startX_, kStartX}, {startY_, kStartY}, {cardWidth_, kWidth}, {gap_, kGap}, {border_, kBorder},
        {list_, kList}, {shown_, kShown}, {item_, kItem}, {lineHeight_, kLineHeight}, {numbered_, kNumbered},
        {text_, kText}, {font_, kFont}, {x_, kX}, {y_, kY}, {width_, kRegionWidth},
    };
    for (const auto &[widget, id] : ids)
        ControlIds::Assign(widget, id);
    for (int i = 1; i <= PrintTemplate::kRegionCount; ++i)
        list_->addItem(QStringLiteral("領域%1").arg(i));
    list_->setCurrentRow(0);
    list_->setMaximumWidth(100);
    // Each entry carries its item code as data, so findData and currentData map between codes and
    // combo entries whatever order EditorOrder gives.
    for (int code : RegionItemText::EditorOrder())
        item_->addItem(RegionItemText::ItemName(code), code);
    lineHeight_->setRange(0, 10000);
    lineHeight_->setSingleStep(10);
    lineHeight_->setSuffix(QStringLiteral(" %"));
    width_->setRange(0, 1000);

    // The card column.
    auto *card = new QGroupBox(QStringLiteral("カード"), this);
    auto *cardGrid = new QGridLayout(card);
    cardGrid->addWidget(new QLabel(QStringLiteral("開始位置 X"), card), 0, 0);
    cardGrid->addWidget(startX_, 0, 1);
    // Arrow buttons step by one and pass 0 and their last argument to Step as bounds: 201 for
    // start and width, 101 for the gap. The start's ↑ lowers Y, while the gap's ↑ raises it.
    cardGrid->addWidget(Arrow(kStartLeft, QStringLiteral("←"), startX_, -1, 201), 0, 2);
    cardGrid->addWidget(Arrow(kStartRight, QStringLiteral("→"), startX_, 1, 201), 0, 3);
    cardGrid->addWidget(new QLabel(QStringLiteral("開始位置 Y"), card), 1, 0);
    cardGrid->addWidget(startY_, 1, 1);
    cardGrid->addWidget(Arrow(kStartUp, QStringLiteral("↑"), startY_, -1, 201), 1, 2);
    cardGrid->addWidget(Arrow(kStartDown, QStringLiteral("↓"), startY_, 1, 201), 1, 3);
    cardGrid->addWidget(new QLabel(QStringLiteral("幅"), card), 0, 4);
    cardGrid->addWidget(cardWidth_, 0, 5);
    cardGrid->addWidget(Arrow(kWidthLeft, QStringLiteral("←"), cardWidth_, -1, 201), 0, 6);
    cardGrid->addWidget(Arrow(kWidthRight, QStringLiteral("→"), cardWidth_, 1, 201), 0, 7);
    cardGrid->addWidget(new QLabel(QStringLiteral("間隔"), card), 1, 4);
    cardGrid->addWidget(gap_, 1, 5);
    cardGrid->addWidget(Arrow(kGapUp, QStringLiteral("↑"), gap_, 1, 101), 1, 6);
    cardGrid->addWidget(Arrow(kGapDown, QStringLiteral("↓"), gap_, -1, 101), 1, 7);
    cardGrid->addWidget(border_, 2, 0, 1, 8);
    cardGrid->setColumnStretch(8, 1);

    // The selected region.
    auto *region = new QGroupBox(QStringLiteral("領域"), this);
    auto *grid = new QGridLayout(region);
    grid->addWidget(list_, 0, 0, 7, 1);
    grid->addWidget(shown_, 0, 1);
    grid->addWidget(numbered_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("タイプ"), region), 1, 1);
    grid->addWidget(item_, 1, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("文字列"), region), 2, 1);
    grid->addWidget(text_, 2, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("行間"), region), 3, 1);
    grid->addWidget(lineHeight_, 3, 2);
    grid->addWidget(font_, 3, 3);
    grid->addWidget(color_, 3, 4);
    grid->addWidget(new QLabel(QStringLiteral("位置 X / Y (mm)"), region), 4, 1);
    auto *position = new QHBoxLayout();
    position->addWidget(x_);
    position->addWidget(y_);
    position->addWidget(new QLabel(QStringLiteral("（カード内での相対位置）"), region));
    grid->addLayout(position, 4, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("印刷幅 (mm)"), region), 5, 1);
    grid->addWidget(width_, 5, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(4, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(card);
    layout->addWidget(region, 1);

    connect(list_, &QListWidget::currentRowChanged, this, &CPrintoptionpageRegion::OnSelectionChanged);
    connect(shown_, &QCheckBox::toggled, this, &CPrintoptionpageRegion::UpdateEnabled);
    connect(item_, &QComboBox::currentIndexChanged, this, &CPrintoptionpageRegion::UpdateEnabled);
    // Stores the controls first and opens the chooser only if that succeeded, so an out-of-range
    // number keeps the chooser shut without a message.
    connect(font_, &QPushButton::clicked, this, [this] {
        if (Exchange(false))
            PrintFontChooser::ChooseFont(this, working_->regions[selected_].font);
    });
    connect(color_, &QPushButton::clicked, this, [this] {
        if (Exchange(false))
            PrintFontChooser::ChooseColor(this, working_->regions[selected_].font);
    });
}

QPushButton *CPrintoptionpageRegion::Arrow(int id, const QString &text, TemplateNumberEdit *edit, int delta, int high)
{
    auto *button = new QPushButton(text, this);
    button->setMaximumWidth(32);
    ControlIds::Assign(button, id);
    connect(button, &QPushButton::clicked, this, [edit, delta, high] { edit->Step(delta, 0, high); });
    return button;
}

// Resets the selection to region 0 without the row-change handler, so the controls are neither
// written into the old region nor refilled; until Exchange(true) runs they still show their
// previous values.
void CPrintoptionpageRegion::SelectFirst()
{
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(0);
    selected_ = 0;
}

// With toControls the card fields and the selected region go into the controls. Otherwise the six
// number edits are checked first, in the order start X, start Y, width, gap, X, Y; the first
// invalid one gives false and its range message, and the template stays untouched.
bool CPrintoptionpageRegion::Exchange(bool toControls, QString *message)
{
    PrintTemplate &t = *working_;
    PrintTemplateRegion &r = t.regions[selected_];
    if (toControls) {
        startX_->SetValue(t.cardStartX);
        startY_->SetValue(t.cardStartY);
        cardWidth_->SetValue(t.cardWidth);
        gap_->SetValue(t.cardGap);
        border_->setChecked(t.cardBorder);
        shown_->setChecked(r.shown);
        // findData gives -1 for a code the combo doesn't list, which leaves it empty; storing then
        // keeps the old code.
        item_->setCurrentIndex(item_->findData(r.itemCode));
        // Scale to percent, rounded: 1.234 becomes 123.4 + 0.5 = 123.9, shown as 123, and storing
        // gives back 1.23.
        lineHeight_->setValue(int(r.lineHeightScale * 100 + 0.5));
        numbered_->setChecked(r.numbered);
        text_->setText(r.text);
        x_->SetValue(r.x);
        y_->SetValue(r.y);
        width_->setValue(r.width);
        // Called outright because setChecked and setCurrentIndex emit no signal when the value is
        // unchanged, which would otherwise leave the enabled states of the previous region.
        UpdateEnabled();
        return true;
    }
    for (TemplateNumberEdit *edit : {startX_, startY_, cardWidth_, gap_, x_, y_}) {
        if (!edit->Value()) {
            if (message)
                *message = edit->RangeMessage();
            return false;
        }
    }
    t.cardStartX = *startX_->Value();
    t.cardStartY = *startY_->Value();
    t.cardWidth = *cardWidth_->Value();
    t.cardGap = *gap_->Value();
    t.cardBorder = border_->isChecked();
    r.shown = shown_->isChecked();
    if (item_->currentIndex() >= 0)
        r.itemCode = item_->currentData().toInt();
    r.lineHeightScale = lineHeight_->value() * 0.01;
    r.numbered = numbered_->isChecked();
    r.text = text_->text();
    r.x = *x_->Value();
    r.y = *y_->Value();
    r.width = width_->value();
    return true;
}

// Row -1 or a failed store of the old region puts the list back on selected_ with signals blocked,
// so this handler isn't re-entered; the warning appears only when validation gave a message.
// Otherwise selected_ moves only after the old region was stored, and the controls are refilled.
void CPrintoptionpageRegion::OnSelectionChanged(int row)
{
    QString message;
    if (row < 0 || !Exchange(false, &message)) {
        const QSignalBlocker blocker(list_);
        list_->setCurrentRow(selected_);
        if (!message.isEmpty())
            QMessageBox::warning(this, QStringLiteral("ZEL7"), message);
        return;
    }
    selected_ = row;
    Exchange(true);
}

// Every region control follows the 印刷する box; the text edit also needs a listed item whose code is
// kItemGiven.
void CPrintoptionpageRegion::UpdateEnabled()
{
    const bool on = shown_->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{item_, lineHeight_, numbered_, font_, color_, x_, y_, width_})
        w->setEnabled(on);
    text_->setEnabled(on && item_->currentData().toInt() == kItemGiven && item_->currentIndex() >= 0);
}
