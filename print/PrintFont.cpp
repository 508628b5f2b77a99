/*
 * Builds, scales and stores the font settings of printed texts. Default gives a template's
 * starting font, and Scaled and PixelHeight turn the stored tenths of a point into what a page at
 * a given scale needs. Save and Load move the seven values through one ini section using the
 * template writer and reader. Load takes each absent key from the font passed as missing, so the
 * same code serves callers with different fallbacks.
 */
#include "print/PrintFont.h"

#include "print/TemplateBounds.h"
#include "print/TemplateIniReader.h"
#include "print/TemplateIniWriter.h"

#include <QtMath>

PrintFont PrintFont::Default(int size, bool underline)
{
    PrintFont font;
    font.size = size;
    font.faceName = QStringLiteral("ＭＳ ゴシック");
    font.underline = underline;
    return font;
}

int PrintFont::PixelHeight() const
{
    // The points are taken whole before scaling, as the fonts were always made.
    const int points = size / 10;
    // Size 115 becomes 11 points, 11 * 96 / 72 = 14.67, and +0.5 then floor gives 15; size 105
    // gives 13, not the 14 that 10.5 points would.
    return int(qFloor((points * 96.0) / 72.0 + 0.5));
}

PrintFont PrintFont::Scaled(double scale) const
{
    PrintFont scaled = *this;
    // The cast truncates toward zero, so size 1 at scale 0.5 gives 0, which is then held at 1.
    scaled.size = qMax(1, int(size * scale));
    return scaled;
}

void PrintFont::Save(IniDocument &document, const QString &section, const QString &base, bool quoteFace) const
{
    TemplateIniWriter ini(document, section);
    ini.WriteInt(base + QStringLiteral("_height"), size);
    // Any weight below 700 is written as not bold, so a weight of 600 reads back as 400.
    ini.WriteFlag(base + QStringLiteral("_boldflag"), weight == kBold);
    ini.WriteFlag(base + QStringLiteral("_italicflag"), italic);
    ini.WriteFlag(base + QStringLiteral("_underlineflag"), underline);
    ini.WriteFlag(base + QStringLiteral("_strikeoutflag"), strikeOut);
    if (quoteFace)
        ini.WriteQuoted(base + QStringLiteral("_facename"), faceName);
    else
        ini.WriteText(base + QStringLiteral("_facename"), faceName);
    ini.WriteInt(base + QStringLiteral("_color"), color);
}

PrintFont PrintFont::Missing()
{
    return PrintFont();
}

void PrintFont::Load(const IniDocument &document, const QString &section, const QString &base,
                     const PrintFont &missing)
{
    const TemplateIniReader ini(document, section);
    const QString boldKey = base + QStringLiteral("_boldflag");
    // Bounded by the template font sizes of TemplateBounds; an absent key gives missing.size.
    size = ini.ReadInt(base + QStringLiteral("_height"), missing.size, TemplateBounds::kMinFontSize,
                       TemplateBounds::kMaxFontSize);
    // Bold is decided only when its key is present; otherwise missing.weight is kept as it stands.
    weight = ini.Has(boldKey) ? (ini.ReadFlag(boldKey) ? kBold : kNormal) : missing.weight;
    // The effect flags are read as numbers, so any non-zero value counts as set.
    italic = ini.ReadInt(base + QStringLiteral("_italicflag"), missing.italic ? 1 : 0) != 0;
    underline = ini.ReadInt(base + QStringLiteral("_underlineflag"), missing.underline ? 1 : 0) != 0;
    strikeOut = ini.ReadInt(base + QStringLiteral("_strikeoutflag"), missing.strikeOut ? 1 : 0) != 0;
    // Cut to kMaxFaceLength characters, the same limit the font chooser keeps.
    faceName = ini.ReadString(base + QStringLiteral("_facename"), missing.faceName).left(kMaxFaceLength);
    color = ini.ReadInt(base + QStringLiteral("_color"), missing.color);
}
