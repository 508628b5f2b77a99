/*
 * Builds a QFont from a SkinFontSpec. An empty face keeps QFont's default family, and a negative
 * height, the Windows character-height form, is used by its absolute value as pixels.
 */
#include "study/skin/SkinFontFactory.h"

#include "platform/FontSubstitution.h"

#include <cstdlib>

QFont SkinFontFactory::Create(const SkinFontSpec &spec)
{
    QFont font;
    if (!spec.faceName.isEmpty())
        font.setFamily(FontSubstitution::Resolve(spec.faceName));
    font.setStyleHint(QFont::SansSerif);
    if (spec.height != 0)
        font.setPixelSize(std::abs(spec.height));
    font.setWeight(spec.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}
