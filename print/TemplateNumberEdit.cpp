/*
 * A line edit holding a whole number with a fixed valid range. Value parses the trimmed text and
 * rejects anything outside [minimum_, maximum_]. Step uses its own bounds, which may differ from
 * that range.
 */
#include "print/TemplateNumberEdit.h"

TemplateNumberEdit::TemplateNumberEdit(int minimum, int maximum, QWidget *parent)
    : QLineEdit(parent)
    , minimum_(minimum)
    , maximum_(maximum)
{
    setMaximumWidth(70);
}

void TemplateNumberEdit::SetValue(int value)
{
    setText(QString::number(value));
}

std::optional<int> TemplateNumberEdit::Value() const
{
    bool ok = false;
    const int value = text().trimmed().toInt(&ok);
    // A text that does not parse and a number out of range both give nothing, so the caller cannot
    // tell them apart.
    if (!ok || value < minimum_ || value > maximum_)
        return std::nullopt;
    return value;
}

QString TemplateNumberEdit::RangeMessage() const
{
    return QStringLiteral("%1 から %2 までの整数を入力してください。").arg(minimum_).arg(maximum_);
}

void TemplateNumberEdit::Step(int delta, int low, int high)
{
    bool ok = false;
    const int value = text().trimmed().toInt(&ok);
    // Example: with text "5", Step(1, 0, 5) would give 6, which is above high, so the text stays
    // "5".
    if (ok && value + delta >= low && value + delta <= high)
        SetValue(value + delta);
}
