#pragma once

class QSpinBox;

// A spin box that steps a count typed or picked in the box beside it. It shows the box's
// number whatever it is: its range runs from least to most, widened to take in the count,
// which a learner may type outside the steps it offers (0, or more than a list holds). Its
// signals are held while it is set.
void ShowCountOnSpin(QSpinBox *spin, int count, int least, int most);
