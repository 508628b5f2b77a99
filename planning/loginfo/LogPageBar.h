#pragma once

#include <QString>

// A bar of the log page's settings area: a title at the left and a framed white bar whose
// filled part is count of total.
struct LogPageBar
{
    // How the filled part is coloured.
    enum class Fill
    {
        Progress,   // (192, 192, 255): the pass
        Studied,    // (128, 128, 255)
        Mistaken,   // red
        NotStudied, // (128, 255, 128)
        ByRate,     // the colour of the correct ratio rate (0..1)
    };

    QString title;
    int count = 0;
    int total = 0;
    Fill fill = Fill::Progress;
    double rate = 0;
    // Shown in the bar in place of the count, while the count waits for the database.
    QString note;
};
