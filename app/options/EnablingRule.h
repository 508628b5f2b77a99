#pragma once

#include <functional>
#include <vector>

// Which controls of an option page are enabled by which check boxes or radio buttons.
struct EnablingRule
{
    // A control that, when checked, satisfies the rule; with needsSpeech only while the
    // program's voice is ready as well.
    struct Term
    {
        int control;
        bool needsSpeech = false;
    };
    enum class When { AnyChecked, NoneChecked };

    int page;
    When when;
    std::vector<Term> terms;
    std::vector<int> controls;

    // Whether the rule's controls are enabled, given the state of the check boxes.
    bool Enables(const std::function<bool(int control)> &checked, bool speechReady) const;
};

// Two check boxes of a page of which at most one is checked: a click on either unchecks
// the other.
struct ExclusivePair
{
    int page;
    int first;
    int second;

    // The box a click on control unchecks; 0 when control is not of the pair.
    int OtherOf(int control) const;
};

const std::vector<EnablingRule> &EnablingRules();
const std::vector<ExclusivePair> &ExclusivePairs();
