#pragma once

#include <vector>

// How a page control stands for an option.
enum class BindingKind {
    Check,     // a check box: the bool option
    RadioTrue, // control checked = true, partner checked = false
    RadioOne,  // control checked = 1, partner (any other stored value) = 0
    Number,    // a number edit with its range
    Slider,    // a slider with its range
    Text,      // an edit holding a text option
    Sound,     // check box (control) and path edit (partner) of a sound file
    Opacity,   // the opacity combo, by item index
    ComboData, // a combo whose selected index is the option and whose item data is stored
    ColorRef,  // a colour button, the option's 0x00BBGGRR value
    PageText,  // a text the page keeps beside its combo (the voice and the agent language)
};

// One control of an option page and the option it stands for: an index of the user
// options, or of the system settings when system is set.
struct OptionBinding
{
    int page;
    int control;
    BindingKind kind;
    int option;
    bool system = false;
    int partner = 0;
    int min = 0;
    int max = 0;
};

// Every control bound to an option, in the order the dialog exchanges them: general,
// answering, card, typing, four-choice, voice and external pages, then the question
// count, the opacity, the skin path, the file page, the background colour and the
// partial-match settings.
const std::vector<OptionBinding> &OptionBindings();

// The binding of a page's control; none when the control stands for no option.
const OptionBinding *FindOptionBinding(int page, int control);
