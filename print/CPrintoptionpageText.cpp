/*
 * Builds the page that edits the working template's free texts one at a time, moving each text's
 * flag, string and position between the controls and the template. The list picks the text; a row
 * change first stores the controls into the old entry and is undone while X or Y is out of range.
 * Four arrows step the position edits, and the 印刷する box enables or disables every other control
 * but the list.
 */
#include "print/CPrintoptionpageText.h"

#include "print/PrintFontChooser.h"
#include "print/PrintTemplate.h"
#include "print/TemplateNumberEdit.h"

#include "platform/ControlIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

CPrintoptionpageText::CPrintoptionpageText(PrintTemplate *working, QWidget *parent)
    : QWidget(parent)
    , working_(working)
    , list_(new QListWidget(this))
    , shown_(new QCheckBox(QStringLiteral("印刷する"), this))
    , text_(new QLineEdit(this))
    , font_(new QPushButton(QStringLiteral("フォント(&T)"), this))
    , color_(new QPushButton(QStringLiteral("色..."), this))
    , x_(new TemplateNumberEdit(0, 1000, this))
    , y_(new TemplateNumberEdit(0, 1000, this))
{
    ControlIds::Assign(this, kPageId);
    ControlIds::Assign(list_, kList);
    ControlIds::Assign(shown_, kShown);
    ControlIds::Assign(text_, kText);
    ControlIds::Assign(font_, kFont);
    ControlIds::Assign(x_, kX);
    ControlIds::Assign(y_, kY);
    for (int i = 1; i <= PrintTemplate::kStringCount; ++i)
        list_->addItem(QStringLiteral("テキスト%1").arg(i));
    list_->setCurrentRow(0);
    list_->setMaximumWidth(120);

    // Makes an arrow stepping edit by delta within 0 to 1000, the same range as the edits, and
    // keeps it in arrows_ so UpdateEnabled can switch it with the others.
    auto arrow = [this](int id, const QString &text, TemplateNumberEdit *edit, int delta) {
        auto *button = new QPushButton(text, this);
        button->setMaximumWidth(32);
        ControlIds::Assign(button, id);
        connect(button, &QPushButton::clicked, this, [edit, delta] { edit->Step(delta, 0, 1000); });
        arrows_.append(button);
        return button;
    };

    auto *grid = new QGridLayout(this);
    grid->addWidget(list_, 0, 0, 7, 1);
    grid->addWidget(shown_, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("文字列"), this), 1, 1);
    grid->addWidget(text_, 1, 2, 1, 3);
    grid->addWidget(font_, 2, 2);
    grid->addWidget(color_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("位置 X (mm)"), this), 3, 1);
    grid->addWidget(x_, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("位置 Y (mm)"), this), 4, 1);
    grid->addWidget(y_, 4, 2);
    auto *arrows = new QGridLayout();
    // ↑ steps Y by -1 and ↓ by +1, while ← and → step X the same way.
    arrows->addWidget(arrow(kUp, QStringLiteral("↑"), y_, -1), 0, 1);
    arrows->addWidget(arrow(kLeft, QStringLiteral("←"), x_, -1), 1, 0);
    arrows->addWidget(arrow(kRight, QStringLiteral("→"), x_, 1), 1, 2);
    arrows->addWidget(arrow(kDown, QStringLiteral("↓"), y_, 1), 2, 1);
    grid->addLayout(arrows, 3, 3, 2, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(4, 1);

    connect(list_, &QListWidget::currentRowChanged, this, &CPrintoptionpageText::OnSelectionChanged);
    connect(shown_, &QCheckBox::toggled, this, &CPrintoptionpageText::UpdateEnabled);
    connect(font_, &QPushButton::clicked, this, [this] {
        if (Exchange(false))
            PrintFontChooser::ChooseFont(this, working_->strings[selected_].font);
    });
    connect(color_, &QPushButton::clicked, this, [this] {
        if (Exchange(false))
            PrintFontChooser::ChooseColor(this, working_->strings[selected_].font);
    });
}

void CPrintoptionpageText::SelectFirst()
{
    // Blocks the row-change handler so the controls are neither stored into the old entry nor
    // refilled; only Exchange(true) brings them in line with text 0.
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(0);
    selected_ = 0;
}

bool CPrintoptionpageText::Exchange(bool toControls, QString *message)
{
    PrintTemplateString &s = working_->strings[selected_];
    if (toControls) {
        shown_->setChecked(s.shown);
        text_->setText(s.text);
        x_->SetValue(s.x);
        y_->SetValue(s.y);
        UpdateEnabled();
        return true;
    }
    // Both numbers are read before anything is stored, so an invalid Y leaves the entry as
    // untouched as an invalid X; when both fail, the message comes from X.
    const std::optional<int> x = x_->Value();
    const std::optional<int> y = y_->Value();
    if (!x || !y) {
        if (message)
            *message = (!x ? x_ : y_)->RangeMessage();
        return false;
    }
    s.shown = shown_->isChecked();
    s.text = text_->text();
    s.x = *x;
    s.y = *y;
    return true;
}

void CPrintoptionpageText::OnSelectionChanged(int row)
{
    QString message;
    // Row -1 or a failed store restores the old row with signals blocked, so the handler isn't
    // re-entered; otherwise the old text is saved before selected_ moves and the new one is
    // loaded.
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

void CPrintoptionpageText::UpdateEnabled()
{
    const bool on = shown_->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(text_), static_cast<QWidget *>(font_), static_cast<QWidget *>(color_),
                       static_cast<QWidget *>(x_), static_cast<QWidget *>(y_)})
        w->setEnabled(on);
    // The arrows follow the same flag as the edits they step.
    for (QPushButton *b : arrows_)
        b->setEnabled(on);
}
