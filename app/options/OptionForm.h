#pragma once

#include <QHash>
#include <QPair>
#include <QVariant>

// The values of the option pages' controls, by page and control id, as the dialog
// exchanges them with the options: a bool for check boxes and radio buttons, an int for
// numbers, sliders, combo indexes and colours, a text for edits. A number the learner
// typed that cannot be read is an invalid value.
class OptionForm
{
public:
    QVariant Value(int page, int control) const { return values_.value({page, control}); }
    void SetValue(int page, int control, const QVariant &value) { values_.insert({page, control}, value); }
    bool Has(int page, int control) const { return values_.contains({page, control}); }

    bool Checked(int page, int control) const { return Value(page, control).toBool(); }
    QString Text(int page, int control) const { return Value(page, control).toString(); }

private:
    QHash<QPair<int, int>, QVariant> values_;
};
