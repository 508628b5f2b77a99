/*
 * Gives a sheet template its defaults and moves it to and from the ini section "Templete". Save
 * and Load walk the same keys in the same order: the name, the ten free texts, the card frame, the
 * ten regions, the six band texts and the band font. Fonts are handled by PrintFont.
 * LoadSaveTemplate wraps both around an IniFile, and it reads only a file that IsIntact, otherwise
 * resetting to a new template. Numbers are read back within TemplateBounds, and points go through
 * ReadPoint.
 */
#include "print/PrintTemplate.h"

#include "print/TemplateBounds.h"
#include "print/TemplateIniReader.h"
#include "print/TemplateIniWriter.h"

#include "platform/IniFile.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

QString Numbered(const char *format, int index)
{
    // Builds numbered keys: Numbered("str%02d_str", 3) gives "str03_str". The format must take
    // exactly one int.
    return QString::asprintf(format, index);
}

// The keys of the header and footer texts, in the order of PrintTemplate::Band.
const char *const kBandKeys[PrintTemplate::kBandCount] = {
    "margin_leftheader", "margin_centerheader", "margin_rightheader",
    "margin_leftfooter", "margin_centerfooter", "margin_rightfooter",
};

// "(%d,%d)" as the C library scans it: both numbers read or the position stays.
void ReadPoint(const QString &text, int &x, int &y)
{
    // Anchored at the start, the pattern needs "(", a number, a comma and a number, and ignores
    // anything after the second number. Spaces may come before each number but not before the
    // comma.
    static const QRegularExpression point(QStringLiteral("^\\(\\s*([-+]?\\d+),\\s*([-+]?\\d+)"));
    QRegularExpressionMatch match = point.match(text);
    // With no match, x and y keep whatever values they held.
    if (!match.hasMatch())
        return;
    bool okX = false;
    bool okY = false;
    // Digits beyond the range of a number read as the nearest end of the positions.
    const qlonglong readX = match.captured(1).toLongLong(&okX);
    const qlonglong readY = match.captured(2).toLongLong(&okY);
    // A number too long to read takes the bound on its sign's side, and every value is then
    // clamped, so "(-99999999999999999999,5)" gives x = kMinPositionMm and y = 5.
    auto bounded = [](qlonglong value, bool ok, QStringView digits) {
        if (!ok)
            value = digits.startsWith(u'-') ? TemplateBounds::kMinPositionMm : TemplateBounds::kMaxPositionMm;
        return int(std::clamp<qlonglong>(value, TemplateBounds::kMinPositionMm, TemplateBounds::kMaxPositionMm));
    };
    x = bounded(readX, okX, match.capturedView(1));
    y = bounded(readY, okY, match.capturedView(2));
}

} // namespace

PrintTemplate::PrintTemplate()
    : name(QStringLiteral("default"))
{
    // The heading is free text 0, shown 10 mm from the left and 10 mm from the top of the paper.
    strings[0].text = QStringLiteral("暗記シート");
    strings[0].shown = true;
    strings[0].x = 10;
    strings[0].y = 10;
    // Regions 0 and 1 are numbered and shown side by side at x 10 and 105 mm, each 90 mm wide with
    // single line height, printing item codes 0 and 1.
    regions[0] = {0, QString(), true, PrintFont(), 10, 0, true, 1.0, 90};
    regions[1] = {1, QString(), true, PrintFont(), 105, 0, true, 1.0, 90};
    // These use the markers that SheetLayout::ExpandBandText replaces: the set name on the left of
    // the header, date and time on the right, and "- page/pages -" at the centre of the footer.
    bands[LeftHeader] = QStringLiteral("%S");
    bands[RightHeader] = QStringLiteral("%D %T");
    bands[CenterFooter] = QStringLiteral("- %p/%P -");
    // Must run after the region assignments above, which set each font to a blank PrintFont.
    SetDefaultFonts();
}

void PrintTemplate::SetDefaultFonts()
{
    for (int i = 0; i < kStringCount; ++i)
        strings[i].font = PrintFont::Default(120, i == 1);
    for (int i = 0; i < kRegionCount; ++i)
        regions[i].font = PrintFont::Default(i < 2 ? 110 : 120);
    bandFont = PrintFont::Default(120);
}

bool PrintTemplate::LoadSaveTemplate(const QString &path, bool save)
{
    IniFile file(path);
    if (save) {
        Save(file.Document());
        // Save fills the file's document first; the result reports whether the file itself was
        // written.
        return file.Save();
    }
    // Resets every member, the name included, so that no value from the previous template survives
    // a failed read.
    if (!file.IsIntact()) {
        *this = PrintTemplate();
        return false;
    }
    Load(file.Document());
    return true;
}

void PrintTemplate::Save(IniDocument &document) const
{
    const QString section = QString::fromLatin1(kSection);
    TemplateIniWriter ini(document, section);
    ini.WriteQuoted(QStringLiteral("TempleteName"), name);
    for (int i = 0; i < kStringCount; ++i) {
        const PrintTemplateString &s = strings[i];
        ini.WriteQuoted(Numbered("str%02d_str", i), s.text);
        ini.WriteFlag(Numbered("str%02d_showflag", i), s.shown);
        // The point is written straight into the document as "(x,y)", the form ReadPoint scans.
        document.SetValue(section, Numbered("str%02d_point", i), QString::asprintf("(%d,%d)", s.x, s.y));
        s.font.Save(document, section, Numbered("str%02d_font", i));
    }
    ini.WriteInt(QStringLiteral("card_start_x"), cardStartX);
    ini.WriteInt(QStringLiteral("card_start_y"), cardStartY);
    ini.WriteInt(QStringLiteral("card_w"), cardWidth);
    ini.WriteInt(QStringLiteral("card_margin_h"), cardGap);
    ini.WriteFlag(QStringLiteral("print_card_border"), cardBorder);
    for (int i = 0; i < kRegionCount; ++i) {
        const PrintTemplateRegion &r = regions[i];
        ini.WriteQuoted(Numbered("region%02d_str", i), r.text);
        ini.WriteFlag(Numbered("region%02d_showflag", i), r.shown);
        ini.WriteInt(Numbered("region%02d_x", i), r.x);
        ini.WriteInt(Numbered("region%02d_y", i), r.y);
        ini.WriteInt(Numbered("region%02d_mode", i), r.itemCode);
        ini.WriteFlag(Numbered("region%02d_shownumflag", i), r.numbered);
        ini.WriteDouble(Numbered("region%02d_lineheightscale", i), r.lineHeightScale);
        r.font.Save(document, section, Numbered("region%02d_font", i));
        ini.WriteInt(Numbered("region%02d_width", i), r.width);
    }
    for (int b = 0; b < kBandCount; ++b)
        ini.WriteQuoted(QString::fromLatin1(kBandKeys[b]), bands[b]);
    bandFont.Save(document, section, QStringLiteral("margin_font"));
}

void PrintTemplate::Load(const IniDocument &document)
{
    const QString section = QString::fromLatin1(kSection);
    TemplateIniReader ini(document, section);
    // Each key must match its Save key exactly, spelling included, or the value falls back on
    // every read.
    name = ini.ReadString(QStringLiteral("TempleteName"));
    for (int i = 0; i < kStringCount; ++i) {
        PrintTemplateString &s = strings[i];
        s.text = ini.ReadString(Numbered("str%02d_str", i));
        s.shown = ini.ReadFlag(Numbered("str%02d_showflag", i));
        // A point that is absent or malformed keeps the value x and y held before Load: the
        // constructor's, or that of a template read earlier.
        ReadPoint(ini.ReadString(Numbered("str%02d_point", i)), s.x, s.y);
        // Absent font keys fall back to PrintFont::Missing(), not to the fonts of SetDefaultFonts.
        s.font.Load(document, section, Numbered("str%02d_font", i));
    }
    using namespace TemplateBounds;
    cardStartX = ini.ReadInt(QStringLiteral("card_start_x"), 10, kMinPositionMm, kMaxPositionMm);
    cardStartY = ini.ReadInt(QStringLiteral("card_start_y"), 10, kMinPositionMm, kMaxPositionMm);
    cardWidth = ini.ReadInt(QStringLiteral("card_w"), 150, 0, kMaxSizeMm);
    cardGap = ini.ReadInt(QStringLiteral("card_margin_h"), 2, 0, kMaxSizeMm);
    cardBorder = ini.ReadFlag(QStringLiteral("print_card_border"));
    for (int i = 0; i < kRegionCount; ++i) {
        PrintTemplateRegion &r = regions[i];
        r.text = ini.ReadString(Numbered("region%02d_str", i));
        r.shown = ini.ReadFlag(Numbered("region%02d_showflag", i));
        r.x = ini.ReadInt(Numbered("region%02d_x", i), 0, kMinPositionMm, kMaxPositionMm);
        r.y = ini.ReadInt(Numbered("region%02d_y", i), 0, kMinPositionMm, kMaxPositionMm);
        // The item code is read without bounds; codes that RegionItemText does not know print
        // nothing.
        r.itemCode = ini.ReadInt(Numbered("region%02d_mode", i), 0);
        r.numbered = ini.ReadFlag(Numbered("region%02d_shownumflag", i));
        // An absent scale reads 0.0 rather than the 1.0 of a new region; SheetLayout multiplies
        // each line's height by this value.
        r.lineHeightScale = ini.ReadDouble(Numbered("region%02d_lineheightscale", i), 0.0, 0.0, kMaxLineHeightScale);
        r.font.Load(document, section, Numbered("region%02d_font", i));
        // An absent width reads 0, not the 100 of a new region.
        r.width = ini.ReadInt(Numbered("region%02d_width", i), 0, 0, kMaxSizeMm);
    }
    for (int b = 0; b < kBandCount; ++b)
        bands[b] = ini.ReadString(QString::fromLatin1(kBandKeys[b]));
    bandFont.Load(document, section, QStringLiteral("margin_font"));
}
