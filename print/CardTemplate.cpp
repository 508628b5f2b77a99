/*
 * Reads and writes a card template as keys of one ini section: the name, size and border flag
 * first, then each side's items in numbered slots. SaveSide and LoadSide build their keys with the
 * same SlotKey, so a slot written is read back under the same names. A side is the run of slots
 * from 0 whose exist flag is nonzero, capped at kMaxItems. Load assigns nothing when the file is
 * not intact.
 */
#include "print/CardTemplate.h"

#include "print/TemplateBounds.h"
#include "print/TemplateIniReader.h"
#include "print/TemplateIniWriter.h"

#include "platform/IniFile.h"

namespace {

const char *const kSideNames[] = {"front", "back"};

QString SlotKey(CardTemplate::Side side, int slot, const char *suffix)
{
    // The side indexes kSideNames, so Front and Back must stay 0 and 1; side Back, slot 7, suffix
    // "x" gives "back07_x".
    return QString::asprintf("%s%02d_%s", kSideNames[side], slot, suffix);
}

void SaveSide(IniDocument &document, const std::vector<CardItem> &items, CardTemplate::Side side)
{
    const QString section = QString::fromLatin1(CardTemplate::kSection);
    TemplateIniWriter ini(document, section);
    // Items past kMaxItems are not written, since LoadSide reads no more slots than that.
    const int count = qMin(int(items.size()), CardTemplate::kMaxItems);
    for (int i = 0; i < count; ++i) {
        const CardItem &item = items[i];
        ini.WriteInt(SlotKey(side, i, "exist"), 1);
        ini.WriteText(SlotKey(side, i, "str"), item.text);
        ini.WriteDouble(SlotKey(side, i, "x"), item.x);
        ini.WriteDouble(SlotKey(side, i, "y"), item.y);
        ini.WriteInt(SlotKey(side, i, "mode"), item.itemCode);
        ini.WriteDouble(SlotKey(side, i, "lineheightscale"), item.lineHeightScale);
        item.font.Save(document, section, SlotKey(side, i, "font"), false);
        ini.WriteInt(SlotKey(side, i, "width"), item.width);
    }
    // Every slot after the last item gets exist 0, so LoadSide reads back exactly count items.
    for (int i = count; i < CardTemplate::kMaxItems; ++i)
        ini.WriteInt(SlotKey(side, i, "exist"), 0);
}

std::vector<CardItem> LoadSide(const IniDocument &document, CardTemplate::Side side)
{
    const QString section = QString::fromLatin1(CardTemplate::kSection);
    TemplateIniReader ini(document, section);
    std::vector<CardItem> items;
    // Reading stops at the first slot whose exist key is 0 or missing; any slot after such a gap
    // is dropped.
    for (int i = 0; i < CardTemplate::kMaxItems && ini.ReadInt(SlotKey(side, i, "exist"), 0) != 0; ++i) {
        CardItem item;
        item.text = ini.ReadString(SlotKey(side, i, "str"));
        using namespace TemplateBounds;
        // The two trailing arguments bound the position by TemplateBounds; a missing key gives 0.
        item.x = ini.ReadDouble(SlotKey(side, i, "x"), 0.0, kMinPositionMm, kMaxPositionMm);
        item.y = ini.ReadDouble(SlotKey(side, i, "y"), 0.0, kMinPositionMm, kMaxPositionMm);
        item.itemCode = ini.ReadInt(SlotKey(side, i, "mode"), 0);
        item.lineHeightScale = ini.ReadDouble(SlotKey(side, i, "lineheightscale"), 1.0, 0.0, kMaxLineHeightScale);
        // A missing font falls back to the item's default font.
        item.font.Load(document, section, SlotKey(side, i, "font"), item.font);
        item.width = ini.ReadInt(SlotKey(side, i, "width"), 100, 0, kMaxSizeMm);
        items.push_back(item);
    }
    return items;
}

} // namespace

CardTemplate::CardTemplate()
    : name(QStringLiteral("default"))
{
}

CardTemplate CardTemplate::BuiltIn()
{
    auto item = [](int code, double y) {
        CardItem made;
        made.itemCode = code;
        made.y = y;
        // Built-in items take 110 rather than the 120 that CardItem defaults to.
        made.font = PrintFont::Default(110);
        return made;
    };
    CardTemplate card;
    card.front = {item(0, 0.0), item(16, 10.0)};
    card.back = {item(1, 10.0)};
    return card;
}

bool CardTemplate::Load(const QString &path)
{
    IniFile file(path);
    // No member is assigned before this check, so a failed read keeps the template as it was.
    if (!file.IsIntact())
        return false;
    const IniDocument &document = file.Document();
    TemplateIniReader ini(document, QString::fromLatin1(kSection));
    name = ini.ReadString(QStringLiteral("TempleteName"), QStringLiteral("default"));
    // Missing sizes give the same 50 x 30 mm as the constructor.
    width = ini.ReadDouble(QStringLiteral("card-width"), 50.0, 0.0, TemplateBounds::kMaxSizeMm);
    height = ini.ReadDouble(QStringLiteral("card-height"), 30.0, 0.0, TemplateBounds::kMaxSizeMm);
    printBorder = ini.ReadFlag(QStringLiteral("print-border"));
    front = LoadSide(document, Front);
    back = LoadSide(document, Back);
    return true;
}

bool CardTemplate::Save(const QString &path) const
{
    IniFile file(path);
    IniDocument &document = file.Document();
    TemplateIniWriter ini(document, QString::fromLatin1(kSection));
    ini.WriteText(QStringLiteral("TempleteName"), name);
    ini.WriteDouble(QStringLiteral("card-width"), width);
    ini.WriteDouble(QStringLiteral("card-height"), height);
    ini.WriteFlag(QStringLiteral("print-border"), printBorder);
    SaveSide(document, front, Front);
    SaveSide(document, back, Back);
    // All keys go into the one document first; the result is whether the file itself could be
    // written.
    return file.Save();
}
