/*
 * Keeps named groups of pattern texts, each holding up to PatternGroup::kSize texts by position,
 * and moves them to and from the profile store. Each group lives in a subsection under kSection,
 * each text under its two-digit position. A load replaces every group in memory with what is
 * stored, and when nothing is stored it builds the built-in groups instead, which reach the store
 * only on a later save. A save deletes every stored group and then writes each group in memory
 * with all its positions, inside one batch whose commit gives the result.
 */
#include "editor/document/PatternStore.h"

#include "settings/CRegistryStore.h"

const QString PatternStore::kSection = QStringLiteral("ZelEditor\\PatternSelector");

namespace {

QString PositionKey(int position)
{
    // Zero-padded to two digits: position 3 gives "03", 12 gives "12".
    return QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0'));
}

struct DefaultGroup
{
    const char16_t *name;
    // A group whose first is 1 leaves position 0 empty.
    int first; // position of the first text
    std::initializer_list<const char16_t *> texts;
};

} // namespace

bool PatternGroup::SetItem(int position, const QString &text)
{
    // Positions outside 0 to kSize - 1 are refused; GetItem reads them as an empty string.
    if (position < 0 || position >= kSize)
        return false;
    items_[size_t(position)] = text;
    return true;
}

QString PatternGroup::GetItem(int position) const
{
    return position >= 0 && position < kSize ? items_[size_t(position)] : QString();
}

const PatternGroup *PatternStore::Find(const QString &name) const
{
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second;
}

void PatternStore::LoadPatterns(CRegistryStore &store)
{
    CProfileStore::Batch batch(store);
    const QStringList names = store.ListSubSections(kSection);
    // Cleared first, so groups gone from the store do not linger in memory.
    groups_.clear();
    if (names.isEmpty()) {
        MakeDefaultGroups();
        return;
    }
    for (const QString &name : names) {
        PatternGroup &group = GetOrCreateGroup(name);
        const QString section = kSection + QStringLiteral("\\") + name;
        for (int i = 0; i < PatternGroup::kSize; ++i)
            group.SetItem(i, store.GetString(section, PositionKey(i), QString()));
    }
}

bool PatternStore::SavePatterns(CRegistryStore &store) const
{
    CProfileStore::Batch batch(store);
    // Every stored group is deleted first, so a group removed or renamed in memory leaves nothing
    // behind in the store.
    for (const QString &name : store.ListSubSections(kSection))
        store.DeleteSubSection(kSection, name);
    for (const auto &[name, group] : groups_) {
        const QString section = kSection + QStringLiteral("\\") + name;
        // Empty positions are written too, so a load finds exactly the same positions.
        for (int i = 0; i < PatternGroup::kSize; ++i)
            store.WriteString(section, PositionKey(i), group.GetItem(i));
    }
    return batch.Commit();
}

void PatternStore::MakeDefaultGroups()
{
    static const DefaultGroup kDefaults[] = {
        {u"品詞", 0, {u"【名詞】", u"【動詞】", u"【形容詞】", u"【副詞】", u"【副詞】", u"【前置詞】", u"【代名詞】",
                      u"【熟語】", u"【その他】", u"【接続詞】", u"【助動詞】", u"【関係代名詞】", u"【接頭詞】"}},
        {u"発音記号1", 0, {u"a", u"a\u0301", u"a\u0300", u"\u00e6", u"\u00e6\u0301", u"\u00e6\u0340", u"\u0259",
                          u"\u028c\u0301", u"\u028c\u0300", u"\u0254:", u"\u0254\u0301:", u"\u0254\u0300:", u"au",
                          u"a\u0301u", u"a\u0300u"}},
        {u"発音記号2", 0, {u"a\u0301i", u"a\u0300i", u"b", u"\u02a7", u"d", u"\u00f0", u"e", u"e", u"\u00e9", u"\u00e8",
                          u"\u0259r", u"\u0259\u0301r:", u"\u0259\u0300r:", u"e\u026a", u"e\u0301\u026a"}},
        {u"発音記号3", 1, {u"f", u"g", u"h", u"i", u"\u026a\u0301", u"\u026a\u0300", u"i", u"I\u0301:", u"I\u0300:", u"j",
                          u"\u02a4", u"k", u"l", u"m"}},
        {u"発音記号4", 1, {u"\u014b", u"ou", u"\u00f3u", u"\u00f2u", u"\u0254i", u"\u0254\u0301i", u"\u0254\u0300i", u"p",
                          u"r", u"s", u"\u0283", u" ", u"t", u"\u0275"}},
        {u"発音記号5", 1, {u"\u00fa", u"\u00f9", u"u:", u"\u00fa:", u"\u00f9:", u"v", u"w", u"z", u"\u01b7"}},
    };
    // The built-in groups replace whatever groups were held.
    groups_.clear();
    for (const DefaultGroup &d : kDefaults) {
        PatternGroup &group = GetOrCreateGroup(QString::fromUtf16(d.name));
        int position = d.first;
        // Texts are placed from d.first upward; any text that would land at kSize or beyond is
        // refused by SetItem without notice.
        for (const char16_t *text : d.texts)
            group.SetItem(position++, QString::fromUtf16(text));
    }
}
