#pragma once

#include <QLineEdit>

// An edit of a whole number within a range, as the template pages validate them.
class TemplateNumberEdit : public QLineEdit
{
public:
    TemplateNumberEdit(int minimum, int maximum, QWidget *parent);

    void SetValue(int value);
    // The number typed, or nothing when it is not a whole number in the range.
    std::optional<int> Value() const;
    // The message of a value out of range.
    QString RangeMessage() const;
    // The typed number moved by delta when it stays inside [low, high]; a text that is
    // not a number is left alone.
    void Step(int delta, int low, int high);

private:
    int minimum_;
    int maximum_;
};
