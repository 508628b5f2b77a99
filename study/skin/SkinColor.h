#pragma once

#include <QString>
#include <QtGlobal>

// A colour as skins write it: "rrggbb" in hexadecimal, without a hash sign.
struct SkinColor
{
    int red = 0;
    int green = 0;
    int blue = 0;

    // From 0xRRGGBB.
    static SkinColor FromRgb(quint32 rgb);
    // From a Windows colour value 0x00BBGGRR, the form the option "background-color" keeps.
    static SkinColor FromColorRef(quint32 colorRef);

    // 0xRRGGBB.
    quint32 Rgb() const { return quint32(red) << 16 | quint32(green) << 8 | quint32(blue); }
    // "rrggbb", lower case.
    QString ToText() const;

    bool operator==(const SkinColor &other) const = default;
};

// Reads the text as the C library's "%x" does (blanks, an optional sign and "0x" before the
// digits, the digits up to the first other character) and takes the low 24 bits as
// rrggbb. Text without a hexadecimal digit gives black.
SkinColor ParseHexColor(const QString &text);
