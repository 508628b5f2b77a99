/*
 * Shows a combo of the PatternStore's group names above PatternGroup::kSize buttons, laid out five
 * to a row. Choosing a group relabels the buttons. A click hands that button's snippet to the
 * inserter set from outside. The store is held by reference, so it must outlive the bar.
 */
#include "editor/window/CPatternSelectBar.h"

#include "editor/document/PatternStore.h"
#include "platform/ControlIds.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

CPatternSelectBar::CPatternSelectBar(const PatternStore &store, QWidget *parent)
    : QDockWidget(QStringLiteral("PatternSelect"), parent), store_(store)
{
    setObjectName(QStringLiteral("PatternSelectBar"));
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    groups_ = new QComboBox(page);
    ControlIds::Assign(groups_, 1075);
    layout->addWidget(groups_);
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < PatternGroup::kSize; ++i) {
        buttons_[i] = new QPushButton(page);
        buttons_[i]->setFocusPolicy(Qt::NoFocus); // the region keeps the focus
        // Five to a row in a bar as narrow as the tree above it: a long label shows its
        // middle, and the whole text as the button's tip.
        buttons_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        buttons_[i]->setMinimumWidth(30);
        ControlIds::Assign(buttons_[i], 1087 + i);
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { InsertPattern(i); });
        // Button 7 goes to row 1, column 2.
        grid->addWidget(buttons_[i], i / 5, i % 5);
    }
    layout->addLayout(grid);
    auto *edit = new QPushButton(QStringLiteral("編集(&E)"), page);
    edit->setEnabled(false); // the groups are changed in the registry file only
    ControlIds::Assign(edit, 1076);
    layout->addWidget(edit, 0, Qt::AlignRight);
    layout->addStretch(1);
    setWidget(page);
    connect(groups_, &QComboBox::currentIndexChanged, this, &CPatternSelectBar::ShowGroup);
}

void CPatternSelectBar::FillGroupList()
{
    groups_->clear();
    for (const auto &entry : store_.Groups())
        groups_->addItem(entry.first);
    groups_->setCurrentIndex(0);
    // Called directly as well, so the buttons match even when the index signal does not fire.
    ShowGroup();
}

QString CPatternSelectBar::ItemOfChosenGroup(int position) const
{
    const PatternGroup *group = store_.Find(groups_->currentText());
    // An unknown group, or an empty combo, gives an empty text.
    return group ? group->GetItem(position) : QString();
}

void CPatternSelectBar::ShowGroup()
{
    for (int i = 0; i < PatternGroup::kSize; ++i) {
        // "&" would turn into a mnemonic on the button.
        QString text = ItemOfChosenGroup(i);
        // The tooltip gets the raw text before the replace below changes it.
        buttons_[i]->setToolTip(text);
        buttons_[i]->setText(text.replace(QStringLiteral("&"), QStringLiteral("&&")));
    }
}

bool CPatternSelectBar::InsertPattern(int position)
{
    // False with no inserter set, or when the inserter refuses.
    return inserter_ && inserter_(ItemOfChosenGroup(position));
}

QString CPatternSelectBar::FunctionKeyLine() const
{
    QString line;
    // F1 to F12 show the group's first twelve positions.
    for (int i = 0; i < 12; ++i)
        line += QStringLiteral("F%1 : %2  ").arg(i + 1).arg(ItemOfChosenGroup(i));
    return line;
}

void CPatternSelectBar::SetButtonsEnabled(bool enabled)
{
    for (QPushButton *button : buttons_)
        button->setEnabled(enabled);
}
