/*
 * Maps a rate onto a colour; at 0.55, a is 0.5, giving (127, 150, 127).
 */
#include "study/result/RateToColor.h"

RgbColor RateToColor(double rate)
{
    if (rate < 0.3)
        return {255, 0, 0};
    if (rate > 0.8)
        return {0, 0, 255};
    const double a = (rate - 0.3) * 2;
    const double green = a <= 0.5 ? a * 300 : 150 - (a - 0.5) * 300;
    return {int(255 - a * 255), int(green), int(a * 255)};
}
