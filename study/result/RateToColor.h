#pragma once

// A colour as red, green and blue, 0 to 255 each.
struct RgbColor
{
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const RgbColor &) const = default;
};

// The colour of a memory or correct rate from 0 to 1: red below 0.3, blue above 0.8, and
// between them a blend from red over a green-tinted middle to blue.
RgbColor RateToColor(double rate);
