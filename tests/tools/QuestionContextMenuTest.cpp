/*
 * Tests the web-dictionary items of the question context menu, built from a question loaded from
 * the ListingDatabase fixture or from a single word. Each enabled dictionary adds items according
 * to its kind. Each item has a command number, a label ending in the dictionary's title in
 * brackets, and a look-up of the dictionary's position and word. Simplified reduces items to Item
 * so whole vectors can be compared.
 */
#include "db/zdb3/RowLoading.h"
#include "tests/tools/ListingDatabase.h"
#include "tools/QuestionContextMenu.h"
#include "tools/WebDictList.h"

#include <gtest/gtest.h>

namespace {

WebDictList Dictionaries(std::initializer_list<WebDictEntry> entries)
{
    WebDictList list;
    for (const WebDictEntry &entry : entries)
        list.Append(entry);
    return list;
}

// Every entry gets the same head URL, so entries differ only in kind, title and enabled.
WebDictEntry Entry(int kind, const char *title, bool enabled = true)
{
    WebDictEntry entry;
    entry.kind = kind;
    entry.title = QString::fromUtf8(title);
    entry.enabled = enabled;
    entry.head = QStringLiteral("https://dict.invalid/?q=");
    return entry;
}

// The defaulted == compares every field, which lets EXPECT_EQ compare whole vectors of items.
struct Item
{
    int command;
    QString label;
    int entry;
    QString word;
    bool operator==(const Item &) const = default;
};

std::vector<Item> Simplified(const std::vector<QuestionMenuWebItem> &items)
{
    std::vector<Item> out;
    for (const QuestionMenuWebItem &item : items)
        out.push_back({item.command, item.label, item.lookup.entry, item.lookup.word});
    return out;
}

class QuestionContextMenuTest : public ::testing::Test
{
protected:
    // Each test stops at once if the fixture database did not open.
    void SetUp() override { ASSERT_TRUE(db.IsReady()); }
    ListingDatabase db;
};

// Each answer gives an item to the Ej dictionary, and each question gives one to the Je
// dictionary. The find dictionary gets one item for the joined question and answer text. The
// disabled entry adds nothing but still holds index 2, so the find items carry entry 3.
TEST_F(QuestionContextMenuTest, QuestionItemsFollowEachEnabledDictionarysKind)
{
    const WebDictList dicts = Dictionaries({
        Entry(WebDictEntry::KindEj, "英和"),
        Entry(WebDictEntry::KindJe, "和英"),
        Entry(WebDictEntry::KindEj, "off", false),
        Entry(WebDictEntry::KindFind, "全文"),
    });
    const std::vector<Item> expected = {
        {301, QStringLiteral("run [英和]"), 0, QStringLiteral("run")},
        {302, QStringLiteral("race [英和]"), 0, QStringLiteral("race")},
        {303, QStringLiteral("sprint [英和]"), 0, QStringLiteral("sprint")},
        {316, QStringLiteral("【名詞】 走ること [和英]"), 1, QStringLiteral("【名詞】 走ること")},
        {317, QStringLiteral("競走 [和英]"), 1, QStringLiteral("競走")},
        // The find text is cut to 20 characters in the menu; the look-up takes all of it.
        {338, QStringLiteral("【名詞】 走ること 競走run race... [全文]"), 3,
         QStringLiteral("【名詞】 走ること 競走run race sprint")},
    };
    // The joined text shows that the questions are joined with a space, and so are the answers,
    // but the two are put together with nothing between them, as in "競走run".
    EXPECT_EQ(Simplified(QuestionContextMenu::ItemsForQuestion(dicts, zdb3::LoadQuestion(db.handle, 1000001))),
              expected);
}

TEST_F(QuestionContextMenuTest, ItemsBeyondTheNumberedSlotsStillLookUpTheirOwnText)
{
    // CR LF splits the fields into six answer lines and three question lines, and each line
    // becomes its own item.
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("UPDATE question SET answer='a1' || char(13, 10) || 'a2' || "
                                                     "char(13, 10) || 'a3' || char(13, 10) || 'a4' || char(13, 10) "
                                                     "|| 'a5' || char(13, 10) || 'a6', question='q1' || "
                                                     "char(13, 10) || 'q2' || char(13, 10) || 'q3' WHERE qid=1000000")));
    const WebDictList dicts = Dictionaries({Entry(WebDictEntry::KindEj, "E"), Entry(WebDictEntry::KindJe, "J")});
    const std::vector<QuestionMenuWebItem> items =
        QuestionContextMenu::ItemsForQuestion(dicts, zdb3::LoadQuestion(db.handle, 1000000));
    // Six answer items and three question items make nine, in that order.
    ASSERT_EQ(items.size(), 9u);
    // Index 5 is the sixth answer and index 8 the third question; both still carry their own text.
    EXPECT_EQ(items[5].lookup.word, QStringLiteral("a6"));
    EXPECT_EQ(items[5].lookup.entry, 0);
    EXPECT_EQ(items[8].lookup.word, QStringLiteral("q3"));
    EXPECT_EQ(items[8].lookup.entry, 1);
}

// The labels keep the spaces as stored, and the look-up words drop them from both ends.
TEST_F(QuestionContextMenuTest, TrimmedItemsLookUpTheirTextsWithoutTheSpacesAroundThem)
{
    // The find label's double space comes from "  走る " and " run " put together with nothing
    // between them.
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("UPDATE question SET answer=' run ', question='  走る '"
                                                     " WHERE qid=1000000")));
    const WebDictList dicts = Dictionaries({Entry(WebDictEntry::KindEj, "E"), Entry(WebDictEntry::KindFind, "F")});
    const std::vector<Item> expected = {
        {301, QStringLiteral(" run  [E]"), 0, QStringLiteral("run")},
        // Only the ends are trimmed: the spaces inside the joined text stay.
        {318, QStringLiteral("  走る  run  [F]"), 1, QStringLiteral("走る  run")},
    };
    EXPECT_EQ(Simplified(QuestionContextMenu::TrimmedItemsForQuestion(dicts, zdb3::LoadQuestion(db.handle, 1000000))),
              expected);
}

// This test has no fixture and needs no database: a word goes only to enabled Ej dictionaries. The
// label is the bare title, and entry is the position in the full list (1 and 3); the command
// numbers are 302 and 304.
TEST(QuestionContextMenu, WordItemsAreTheEnabledEjDictionariesByTitle)
{
    const WebDictList dicts = Dictionaries({
        Entry(WebDictEntry::KindJe, "和英"),
        Entry(WebDictEntry::KindEj, "英和"),
        Entry(WebDictEntry::KindEj, "off", false),
        Entry(WebDictEntry::KindEj, "英英"),
    });
    const std::vector<Item> expected = {
        {302, QStringLiteral("英和"), 1, QStringLiteral("it's")},
        {304, QStringLiteral("英英"), 3, QStringLiteral("it's")},
    };
    EXPECT_EQ(Simplified(QuestionContextMenu::ItemsForWord(dicts, QStringLiteral("it's"))), expected);
}

} // namespace
