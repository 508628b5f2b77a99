#pragma once

class QWidget;

// The see-through windows of the study program: the learner's option "opacity" is a
// percentage, where 0 means the window is not see-through at all.

// The window's alpha (0 to 255) for an opacity percentage, by integer division as the
// option has always been read: 50 gives 127. 0 gives 255, fully opaque.
int OpacityAlpha(int opacityPercent);

// Makes the window as see-through as the option asks, or fully opaque when the platform
// cannot show see-through windows (available false) or the option is 0.
void SetWindowOpacity(QWidget *window, int opacityPercent, bool available);
