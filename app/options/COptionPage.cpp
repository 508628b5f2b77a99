/*
 * Moves option values between this page's registered controls and an OptionForm keyed by page id
 * and control id, driven by the shared OptionBindings table filtered to this page. WriteFrom fills
 * the controls with filling_ raised, runs AfterFill, then ApplyRules, which enables or disables
 * controls from the EnablingRules table using the checked state of other controls. Clicks on check
 * boxes and radio buttons created through AddCheck and AddRadio go through ButtonClicked, which
 * clears the other member of any checked exclusive pair before OnClicked and ApplyRules. Controls
 * are found by id through ControlIds, so a binding whose control was never registered is skipped.
 */
#include "app/options/COptionPage.h"

#include "app/options/CColorButton.h"
#include "app/options/EnablingRule.h"
#include "app/options/OptionBinding.h"
#include "app/options/OptionForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

namespace {

// Dynamic property under which a PageText binding's value is kept on its control; ReadInto and
// WriteFrom use the same name, so the value passes through unchanged.
constexpr const char *kPageTextProperty = "pageText";

// A control that is not a button, or a null control from a failed lookup, reads as unchecked, so
// rules and pairs treat it as off.
bool IsChecked(const QWidget *control)
{
    const auto *button = qobject_cast<const QAbstractButton *>(control);
    return button && button->isChecked();
}

// Does nothing for a null or non-button control, so WriteFrom may pass a partner id that has no
// registered control.
void SetChecked(QWidget *control, bool checked)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setChecked(checked);
}

} // namespace

COptionPage::COptionPage(int pageId, OptionDialogServices &services, QWidget *parent)
    : QWidget(parent)
    , services_(services)
    , pageId_(pageId)
{
    // The page itself is given its page id through the same ControlIds mechanism its controls use.
    ControlIds::Assign(this, pageId);
}

QWidget *COptionPage::Control(int id) const
{
    // Null when no control carries the id; the loops below skip such bindings.
    return ControlIds::Find(this, id);
}

void COptionPage::ReadInto(OptionForm &form) const
{
    using K = BindingKind;
    // The table holds the bindings of every page, so each page scans all of them and keeps only
    // those with its own page id.
    for (const OptionBinding &b : OptionBindings()) {
        if (b.page != pageId_)
            continue;
        QWidget *control = Control(b.control);
        if (!control)
            continue;
        QVariant value;
        switch (b.kind) {
        case K::Check:
        case K::RadioTrue:
        case K::RadioOne:
            // Radio bindings store only their own button's state; WriteFrom derives the partner
            // button as the opposite.
            value = IsChecked(control);
            break;
        case K::Sound:
            value = IsChecked(control);
            // A sound binding also stores its partner line edit's text, under the partner's id, in
            // the same form.
            if (auto *edit = qobject_cast<QLineEdit *>(Control(b.partner)))
                form.SetValue(pageId_, b.partner, edit->text());
            break;
        case K::Number:
            // When the spin box's current text is not acceptable input, value stays a null
            // QVariant and that is what the form receives for this id.
            if (auto *spin = qobject_cast<QSpinBox *>(control); spin && spin->hasAcceptableInput())
                value = spin->value();
            break;
        case K::Slider:
            value = qobject_cast<QSlider *>(control)->value();
            break;
        case K::Text:
            value = qobject_cast<QLineEdit *>(control)->text();
            break;
        case K::Opacity:
        case K::ComboData:
            // Both kinds store the combo's row index, not its item data.
            value = qobject_cast<QComboBox *>(control)->currentIndex();
            break;
        case K::ColorRef:
            value = qobject_cast<CColorButton *>(control)->ColorRef();
            break;
        case K::PageText:
            value = control->property(kPageTextProperty).toString();
            break;
        }
        form.SetValue(pageId_, b.control, value);
    }
}

void COptionPage::WriteFrom(const OptionForm &form)
{
    using K = BindingKind;
    // Raised before any control changes so handlers reacting to those changes can tell a fill from
    // a user edit; it is lowered before ApplyRules.
    filling_ = true;
    for (const OptionBinding &b : OptionBindings()) {
        // Controls whose id has no entry in the form keep their current value, so a partial form
        // changes only what it holds.
        if (b.page != pageId_ || !form.Has(pageId_, b.control))
            continue;
        QWidget *control = Control(b.control);
        if (!control)
            continue;
        const QVariant value = form.Value(pageId_, b.control);
        switch (b.kind) {
        case K::Check:
            SetChecked(control, value.toBool());
            break;
        case K::RadioTrue:
        case K::RadioOne:
            SetChecked(control, value.toBool());
            // The partner gets the opposite state: true checks this button and unchecks the
            // partner, false does the reverse.
            SetChecked(Control(b.partner), !value.toBool());
            break;
        case K::Sound:
            SetChecked(control, value.toBool());
            if (auto *edit = qobject_cast<QLineEdit *>(Control(b.partner)))
                edit->setText(form.Text(pageId_, b.partner));
            break;
        case K::Number:
            qobject_cast<QSpinBox *>(control)->setValue(value.toInt());
            break;
        case K::Slider:
            qobject_cast<QSlider *>(control)->setValue(value.toInt());
            break;
        case K::Text:
            qobject_cast<QLineEdit *>(control)->setText(value.toString());
            break;
        case K::Opacity:
        case K::ComboData:
            qobject_cast<QComboBox *>(control)->setCurrentIndex(value.toInt());
            break;
        case K::ColorRef:
            qobject_cast<CColorButton *>(control)->SetColorRef(value.toInt());
            break;
        case K::PageText:
            control->setProperty(kPageTextProperty, value.toString());
            break;
        }
    }
    // A sound's path may change while its box stays (標準に戻す).
    for (const OptionBinding &b : OptionBindings()) {
        // This second pass sets the path of every sound binding whose partner id is in the form,
        // even when the box's own id is absent and the first loop skipped it.
        if (b.page == pageId_ && b.kind == K::Sound && form.Has(pageId_, b.partner))
            if (auto *edit = qobject_cast<QLineEdit *>(Control(b.partner)))
                edit->setText(form.Text(pageId_, b.partner));
    }
    // AfterFill runs while filling_ is still true, so its own control changes also count as part
    // of the fill.
    AfterFill();
    filling_ = false;
    // Rules run after filling_ is cleared so the enabled states follow the values just written.
    ApplyRules();
}

void COptionPage::ApplyRules()
{
    // An id with no control, or whose control is not a button, reads as unchecked.
    auto checked = [this](int id) { return IsChecked(Control(id)); };
    for (const EnablingRule &rule : EnablingRules()) {
        if (rule.page != pageId_)
            continue;
        // The rule decides from the checked lookup and SpeechReady, which a page may override; the
        // same result goes to every listed control that exists.
        const bool enabled = rule.Enables(checked, SpeechReady());
        for (int id : rule.controls) {
            if (QWidget *control = Control(id))
                control->setEnabled(enabled);
        }
    }
}

void COptionPage::ButtonClicked(int id)
{
    for (const ExclusivePair &pair : ExclusivePairs()) {
        // A pair acts only when id is one of its members and the clicked button ended up checked;
        // unchecking one member never touches the other.
        if (pair.page != pageId_ || !pair.OtherOf(id) || !IsChecked(Control(id)))
            continue;
        SetChecked(Control(pair.OtherOf(id)), false);
    }
    // OnClicked sees the pair already resolved, and the rules run last so they reflect both.
    OnClicked(id);
    ApplyRules();
}

QCheckBox *COptionPage::AddCheck(int id, const QString &text)
{
    auto *box = Register(new QCheckBox(text, this), id);
    // clicked is emitted for user clicks but not for setChecked, so the fills in WriteFrom never
    // reach ButtonClicked.
    connect(box, &QAbstractButton::clicked, this, [this, id] { ButtonClicked(id); });
    return box;
}

QRadioButton *COptionPage::AddRadio(int id, const QString &text)
{
    auto *radio = Register(new QRadioButton(text, this), id);
    connect(radio, &QAbstractButton::clicked, this, [this, id] { ButtonClicked(id); });
    return radio;
}

QSpinBox *COptionPage::AddSpin(int id, int min, int max)
{
    auto *spin = Register(new QSpinBox(this), id);
    spin->setRange(min, max);
    spin->setMinimumWidth(80);
    return spin;
}

QSlider *COptionPage::AddSlider(int id, int min, int max)
{
    auto *slider = Register(new QSlider(Qt::Horizontal, this), id);
    slider->setRange(min, max);
    // Tick marks every 5 units of the range the caller gives.
    slider->setTickInterval(5);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

QLabel *COptionPage::AddLabel(int id, const QString &text)
{
    return Register(new QLabel(text, this), id);
}
