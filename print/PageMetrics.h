#pragma once

#include <QMargins>
#include <QSize>

// The paper as the printer reports it. Sizes and margins in 1/100 mm, the rest in printer
// pixels; A4 at 600 dpi until a printer says otherwise.
struct PageMetrics
{
    QSize paperMm100{21000, 29700};
    QSize paperPixels{4960, 7015};
    double dpiX = 600.0;
    double dpiY = 600.0;
    QMargins marginsMm100{1000, 1000, 1000, 1000};
    // Where the printable area starts and how much of the paper lies beyond it, in
    // printer pixels.
    int offsetLeft = 0;
    int offsetTop = 0;
    int unprintableRight = 0;
    int unprintableBottom = 0;

    bool operator==(const PageMetrics &) const = default;
};
