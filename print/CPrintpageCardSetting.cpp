/*
 * Builds the card-template page, which edits one side of a card template in place, one print item
 * at a time, and draws the result in a preview filled from a chosen question. Every user change is
 * written straight back, so switching side or item only refills the controls. filling_ marks the
 * stretch in which LoadItemTemplete sets the controls itself, and the handlers ignore the signals
 * this raises. Template files are listed by name at start-up, with duplicate names renamed on
 * disk, but the template controls stay disabled.
 */
#include "print/CPrintpageCardSetting.h"

#include "print/CardPreview.h"
#include "print/PrintFontChooser.h"
#include "platform/Trace.h"
#include "print/QuestionSource.h"
#include "print/RegionItemText.h"
#include "print/TemplateFiles.h"

#include "platform/ControlIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>

namespace {

constexpr int kItemGiven = 2;

// Spin box for millimetres with one decimal, a 1 mm step and a " mm" suffix.
QDoubleSpinBox *MillimetreBox(double minimum, double maximum, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setDecimals(1);
    box->setSingleStep(1.0);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

} // namespace

CPrintpageCardSetting::CPrintpageCardSetting(CardTemplate *card, QString folder, const std::vector<int> &qids,
                                             QuestionSource &questions, const RegionItemText &items,
                                             QWidget *parent)
    : QWidget(parent)
    , card_(card)
    , folder_(std::move(folder))
    , qids_(qids)
    , questions_(questions)
    , items_(items)
    , templates_(new QComboBox(this))
    , sides_(new QTabBar(this))
    , width_(MillimetreBox(CardTemplate::kMinWidth, CardTemplate::kMaxWidth, this))
    , height_(MillimetreBox(CardTemplate::kMinHeight, CardTemplate::kMaxHeight, this))
    , border_(new QCheckBox(QStringLiteral("カードの枠を印刷する(&B)"), this))
    , list_(new QListWidget(this))
    , newItem_(new QPushButton(QStringLiteral("新規"), this))
    , deleteItem_(new QPushButton(QStringLiteral("削除"), this))
    , itemCode_(new QComboBox(this))
    , text_(new QLineEdit(this))
    , x_(MillimetreBox(0, 1000, this))
    , y_(MillimetreBox(0, 1000, this))
    , font_(new QPushButton(QStringLiteral("フォント(&F)"), this))
    , color_(new QPushButton(QStringLiteral("色..."), this))
    , question_(new QSlider(Qt::Horizontal, this))
    , scale_(new QLabel(this))
    , preview_(new CardPreview(this))
{
    ControlIds::Assign(this, kPageId);
    auto *newTemplate = new QPushButton(QStringLiteral("新規(&N)"), this);
    auto *deleteTemplate = new QPushButton(QStringLiteral("削除(&D)"), this);
    auto *renameTemplate = new QPushButton(QStringLiteral("名称の変更(&C)"), this);
    auto *horizontalGap = new QSpinBox(this);
    auto *verticalGap = new QSpinBox(this);
    const std::pair<QWidget *, int> ids[] = {
        {templates_, kTemplates}, {newTemplate, kNewTemplate}, {deleteTemplate, kDeleteTemplate},
        {renameTemplate, kRenameTemplate}, {sides_, kSides}, {width_, kWidth}, {height_, kHeight},
        {horizontalGap, kHorizontalGap}, {verticalGap, kVerticalGap}, {border_, kBorder}, {list_, kItems},
        {newItem_, kNewItem}, {deleteItem_, kDeleteItem}, {itemCode_, kItemCode}, {text_, kText}, {x_, kX},
        {y_, kY}, {font_, kFont}, {question_, kQuestion},
    };
    for (const auto &[widget, id] : ids)
        ControlIds::Assign(widget, id);
    // Template files are only listed here, and cards are set apart by nothing: these have
    // no work to do.
    for (QWidget *idle : std::initializer_list<QWidget *>{templates_, newTemplate, deleteTemplate, renameTemplate,
                                                          horizontalGap, verticalGap})
        idle->setEnabled(false);
    // The two gap boxes are disabled, range from 0 to 30 and are read by nothing on this page.
    horizontalGap->setRange(0, 30);
    verticalGap->setRange(0, 30);

    // Tab 0 is the front and tab 1 the back, matching OnSideChanged.
    sides_->addTab(QStringLiteral("FrontView"));
    sides_->addTab(QStringLiteral("BackView"));
    for (int code : RegionItemText::EditorOrder())
        itemCode_->addItem(RegionItemText::ItemName(code), code);
    // The top value equals qids_.size() and lies past the last question, which UpdatePreview turns
    // into a preview with no question; with three ids, values 0 to 2 pick a question and 3 picks
    // none.
    question_->setRange(0, int(qids_.size()));

    // The left side: templates, the side and the card at fixed places, as the preview is
    // placed at (80, 135) of the page.
    auto *templatesLabel = new QLabel(QStringLiteral("テンプレート："), this);
    // These widgets sit at absolute positions within the 350 pixels that the layout below leaves
    // empty with addSpacing.
    templatesLabel->setGeometry(20, 12, 90, 24);
    templates_->setGeometry(110, 10, 220, 26);
    sides_->setExpanding(false);
    sides_->setGeometry(QRect(QPoint(20, 95), sides_->sizeHint()));
    auto *previewLabel = new QLabel(QStringLiteral("カードプレビュー"), this);
    previewLabel->setGeometry(80, 115, 200, 18);
    scale_->setGeometry(20, 300, 55, 20);
    question_->setGeometry(80, 345, 250, 24);
    auto *questionLabel = new QLabel(QStringLiteral("問題"), this);
    questionLabel->setGeometry(20, 345, 55, 24);

    // The right side in a layout.
    auto *right = new QWidget(this);
    auto *grid = new QGridLayout(right);
    auto *templateButtons = new QHBoxLayout();
    templateButtons->addWidget(newTemplate);
    templateButtons->addWidget(deleteTemplate);
    templateButtons->addWidget(renameTemplate);
    grid->addLayout(templateButtons, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("カードの幅"), right), 1, 0);
    grid->addWidget(width_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("カードの高さ"), right), 1, 2);
    grid->addWidget(height_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("カード間の距離"), right), 2, 0);
    grid->addWidget(horizontalGap, 2, 1);
    grid->addWidget(verticalGap, 2, 3);
    grid->addWidget(border_, 3, 0, 1, 4);
    auto *itemsBox = new QGroupBox(QStringLiteral("印刷項目"), right);
    auto *itemsGrid = new QGridLayout(itemsBox);
    itemsGrid->addWidget(list_, 0, 0, 5, 1);
    itemsGrid->addWidget(newItem_, 0, 1);
    itemsGrid->addWidget(deleteItem_, 0, 2);
    itemsGrid->addWidget(itemCode_, 1, 1, 1, 2);
    itemsGrid->addWidget(text_, 2, 1, 1, 2);
    itemsGrid->addWidget(new QLabel(QStringLiteral("横方向位置"), itemsBox), 3, 1);
    itemsGrid->addWidget(x_, 3, 2);
    itemsGrid->addWidget(new QLabel(QStringLiteral("縦方向位置"), itemsBox), 4, 1);
    itemsGrid->addWidget(y_, 4, 2);
    auto *fontButtons = new QHBoxLayout();
    fontButtons->addWidget(font_);
    fontButtons->addWidget(color_);
    itemsGrid->addLayout(fontButtons, 5, 1, 1, 2);
    grid->addWidget(itemsBox, 4, 0, 1, 4);
    grid->setRowStretch(5, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addSpacing(350);
    layout->addWidget(right, 1);
    setMinimumHeight(390);

    // textEdited and clicked fire only on user action, but valueChanged and currentIndexChanged
    // also fire when code sets the controls, which is why their handlers check filling_.
    connect(sides_, &QTabBar::currentChanged, this, &CPrintpageCardSetting::OnSideChanged);
    connect(list_, &QListWidget::currentRowChanged, this, &CPrintpageCardSetting::OnItemSelected);
    connect(itemCode_, &QComboBox::currentIndexChanged, this, &CPrintpageCardSetting::OnItemCodeChanged);
    connect(width_, &QDoubleSpinBox::valueChanged, this, &CPrintpageCardSetting::OnSizeChanged);
    connect(height_, &QDoubleSpinBox::valueChanged, this, &CPrintpageCardSetting::OnSizeChanged);
    connect(text_, &QLineEdit::textEdited, this, &CPrintpageCardSetting::SaveControls);
    connect(x_, &QDoubleSpinBox::valueChanged, this, &CPrintpageCardSetting::SaveControls);
    connect(y_, &QDoubleSpinBox::valueChanged, this, &CPrintpageCardSetting::SaveControls);
    connect(border_, &QCheckBox::clicked, this, &CPrintpageCardSetting::SaveControls);
    connect(question_, &QSlider::valueChanged, this, &CPrintpageCardSetting::UpdatePreview);
    connect(newItem_, &QPushButton::clicked, this, &CPrintpageCardSetting::OnNewItem);
    connect(deleteItem_, &QPushButton::clicked, this, &CPrintpageCardSetting::OnDeleteItem);
    // Changes the selected item's font on the current side in place and redraws only when the
    // chooser reports a change; with no item selected nothing opens.
    connect(font_, &QPushButton::clicked, this, [this] {
        const int item = SelectedItem();
        if (item >= 0 && PrintFontChooser::ChooseFont(this, card_->Items(side_)[item].font))
            UpdatePreview();
    });
    connect(color_, &QPushButton::clicked, this, [this] {
        const int item = SelectedItem();
        if (item >= 0 && PrintFontChooser::ChooseColor(this, card_->Items(side_)[item].font))
            UpdatePreview();
    });

    // SetCard runs before FitCard so the preview has the card to fit, and the second UpdatePreview
    // refreshes the scale label after fitting.
    ListTemplates();
    LoadPrintTemplete(true);
    UpdatePreview();
    preview_->FitCard();
    UpdatePreview();
}

// Loads every template file of the folder and names the unreadable ones in one warning. A name
// already taken by an earlier file is made unique and saved back, and the file stays listed even
// if that save fails. Each combo entry carries its path's index in files_.
void CPrintpageCardSetting::ListTemplates()
{
    QStringList names;
    QStringList failed;
    for (const QString &path : TemplateFiles::List(folder_)) {
        CardTemplate read;
        if (!read.Load(path)) {
            failed.append(QDir::toNativeSeparators(path));
            continue;
        }
        const QString unique = TemplateFiles::MakeUniqueTemplateName(read.name, names);
        if (unique != read.name) {
            read.name = unique;
            if (!read.Save(path))
                failed.append(QDir::toNativeSeparators(path));
        }
        files_.append(path);
        names.append(read.name);
        templates_->addItem(read.name, int(files_.size() - 1));
    }
    templates_->setCurrentIndex(templates_->findText(card_->name, Qt::MatchExactly));
    if (!failed.isEmpty())
        QMessageBox::warning(this, QStringLiteral("ZEL7"),
                             QStringLiteral("次のカードテンプレートを読み書きできませんでした。\n%1").arg(failed.join(u'\n')));
}

// Finds the entry by exact name and returns its path through the stored index; an unlisted name
// gives an empty string.
QString CPrintpageCardSetting::FileOf(const QString &name) const
{
    const int entry = templates_->findText(name, Qt::MatchExactly);
    return entry < 0 ? QString() : files_.value(templates_->itemData(entry).toInt());
}

// The list row only when it names an item of the current side, so an empty list, row -1 or a row
// beyond the items gives -1.
int CPrintpageCardSetting::SelectedItem() const
{
    const int row = list_->currentRow();
    return row >= 0 && row < int(card_->Items(side_).size()) ? row : -1;
}

// With toControls the item list is rebuilt for the current side with signals blocked, so
// OnItemSelected doesn't run while rows come and go, and row 0 is selected, or none for a side
// without items. Either way the card fields and the selected item then pass through
// LoadItemTemplete.
void CPrintpageCardSetting::LoadPrintTemplete(bool toControls)
{
    if (toControls) {
        Trace(QStringLiteral("LoadPrintTemplete\n"));
        const QSignalBlocker blocker(list_);
        list_->clear();
        for (const CardItem &item : card_->Items(side_))
            list_->addItem(RegionItemText::ItemName(item.itemCode));
        list_->setCurrentRow(list_->count() > 0 ? 0 : -1);
    } else {
        Trace(QStringLiteral("SavePrintTemplete\n"));
    }
    LoadItemTemplete(toControls);
}

void CPrintpageCardSetting::LoadItemTemplete(bool toControls)
{
    const int item = SelectedItem();
    TracePrintf(toControls ? "LoadItemTemplete for [%d]\n" : "SaveItemTemplete for [%d]\n", item);
    if (toControls) {
        // Stays true while the controls are set, so the signals of setValue and setCurrentIndex
        // don't write half-filled controls back into the template.
        filling_ = true;
        width_->setValue(card_->width);
        height_->setValue(card_->height);
        border_->setChecked(card_->printBorder);
        if (item >= 0) {
            const CardItem &c = card_->Items(side_)[item];
            itemCode_->setCurrentIndex(itemCode_->findData(c.itemCode));
            x_->setValue(c.x);
            y_->setValue(c.y);
            text_->setText(c.text);
        } else {
            // With no item the combo is emptied and the text cleared, while X and Y keep their
            // last values.
            itemCode_->setCurrentIndex(-1);
            text_->clear();
        }
        filling_ = false;
        UpdateEnabled();
        return;
    }
    // Card size and border are stored even without an item; item fields only for a selected one,
    // and its code stays as it was while the combo is empty.
    card_->width = width_->value();
    card_->height = height_->value();
    card_->printBorder = border_->isChecked();
    if (item >= 0) {
        CardItem &c = card_->Items(side_)[item];
        if (itemCode_->currentIndex() >= 0)
            c.itemCode = itemCode_->currentData().toInt();
        c.x = x_->value();
        c.y = y_->value();
        c.text = text_->text();
    }
}

void CPrintpageCardSetting::SaveControls()
{
    if (filling_)
        return;
    LoadPrintTemplete(false);
    UpdatePreview();
}

void CPrintpageCardSetting::UpdateEnabled()
{
    const bool selected = SelectedItem() >= 0;
    for (QWidget *w : std::initializer_list<QWidget *>{deleteItem_, itemCode_, x_, y_, font_, color_})
        w->setEnabled(selected);
    const int code = itemCode_->currentIndex() >= 0 ? itemCode_->currentData().toInt() : -1;
    TracePrintf("combo : %d\n", code);
    text_->setEnabled(selected && code == kItemGiven);
}

void CPrintpageCardSetting::UpdatePreview()
{
    const int index = question_->value();
    const PrintQuestion *question = index >= 0 && index < int(qids_.size()) ? &questions_.Question(qids_[index])
                                                                            : nullptr;
    preview_->SetCard(card_, side_, question, &items_);
    scale_->setText(QString::asprintf("%.2f", preview_->Scale()));
}

void CPrintpageCardSetting::OnSideChanged(int side)
{
    // Any side other than 1 counts as the front. No store is needed first, as every edit was
    // already written when it was made.
    side_ = side == 1 ? CardTemplate::Back : CardTemplate::Front;
    LoadPrintTemplete(true);
    UpdatePreview();
}

void CPrintpageCardSetting::OnItemSelected(int)
{
    LoadItemTemplete(true);
}

// Skipped while filling. Renames the list row to the new item type, stores the controls and
// updates which controls are enabled, as the text edit depends on the code.
void CPrintpageCardSetting::OnItemCodeChanged()
{
    if (filling_)
        return;
    const int item = SelectedItem();
    if (item >= 0 && itemCode_->currentIndex() >= 0)
        list_->item(item)->setText(itemCode_->currentText());
    SaveControls();
    UpdateEnabled();
}

void CPrintpageCardSetting::OnSizeChanged()
{
    if (filling_)
        return;
    LoadPrintTemplete(false);
    // FitCard sits between storing the new size and redrawing, so the preview is fitted to the
    // size just stored.
    preview_->FitCard();
    UpdatePreview();
}

void CPrintpageCardSetting::OnNewItem()
{
    std::vector<CardItem> &items = card_->Items(side_);
    // At kMaxItems items the button does nothing, without a message.
    if (int(items.size()) >= CardTemplate::kMaxItems)
        return;
    CardItem item;
    // A new item takes the first item's font, or the default when the side has none.
    item.font = items.empty() ? PrintFont::Default(110) : items.front().font;
    items.push_back(item);
    list_->addItem(RegionItemText::ItemName(item.itemCode));
    // Selecting the new row fires OnItemSelected, which fills the controls with the new item's
    // values.
    list_->setCurrentRow(list_->count() - 1);
    UpdatePreview();
}

void CPrintpageCardSetting::OnDeleteItem()
{
    const int item = SelectedItem();
    if (item < 0)
        return;
    const QString name = list_->item(item)->text();
    if (QMessageBox::question(this, QStringLiteral("ZEL7"), QStringLiteral("%1 を削除してもよろしいですか？").arg(name),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    std::vector<CardItem> &items = card_->Items(side_);
    items.erase(items.begin() + item);
    {
        const QSignalBlocker blocker(list_);
        delete list_->takeItem(item);
        // The nearest remaining row is selected: deleting row 2 of 3 leaves two rows and selects
        // row 1, and deleting the only item gives -1. Signals are blocked, so LoadItemTemplete
        // below fills the controls.
        list_->setCurrentRow(qMin(item, list_->count() - 1));
    }
    LoadItemTemplete(true);
    UpdatePreview();
}
