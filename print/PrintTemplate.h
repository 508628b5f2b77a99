#pragma once

#include "print/PrintTemplateRegion.h"
#include "print/PrintTemplateString.h"

#include <QString>
#include <array>

class IniDocument;

// How a sheet is laid out: ten free texts on the page, a column of cards with ten regions
// each, and the header and footer lines. Kept as an ini file, section "Templete".
class PrintTemplate
{
public:
    static constexpr int kStringCount = 10;
    static constexpr int kRegionCount = 10;
    static constexpr const char *kSection = "Templete";

    enum Band { LeftHeader, CenterHeader, RightHeader, LeftFooter, CenterFooter, RightFooter, kBandCount };

    // The defaults of a new template, with the default fonts.
    PrintTemplate();

    // Every font back to the default font ("ＭＳ ゴシック", 12 pt, regions 1 and 2 11 pt,
    // free text 2 underlined), as before a file is read.
    void SetDefaultFonts();

    // Writes every key into the file (save set) or reads them. Reading a file that exists
    // but cannot be read or is not text leaves the defaults and gives false, never a half-
    // read template; writing gives false when the file could not be written whole.
    bool LoadSaveTemplate(const QString &path, bool save);

    QString name;
    std::array<PrintTemplateString, kStringCount> strings;
    int cardStartX = 10;
    // Below the heading "暗記シート" of a new template (12 pt at y 10), so that the first
    // card's number is not printed under it; a file without the key still reads 10.
    int cardStartY = 20;
    int cardWidth = 150;
    int cardGap = 2;
    bool cardBorder = false;
    std::array<PrintTemplateRegion, kRegionCount> regions;
    std::array<QString, kBandCount> bands;
    PrintFont bandFont;

    bool operator==(const PrintTemplate &) const = default;

private:
    void Save(IniDocument &document) const;
    void Load(const IniDocument &document);
};
