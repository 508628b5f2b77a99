/*
 * Tests RegionItemText, which turns an item code and a PrintQuestion into the text of a region.
 * Text picks a part by code, and ExpandQuestionPlaceholders replaces %qN, %aN and %hN with the Nth
 * question, answer or hint. Code 18 gives stored pronunciations, or looks them up through a
 * PronounceDictionary and a PhonemeSymbolTable. EditorOrder and ItemName list the codes for the
 * editor. Sample has an empty middle question and hint and fewer answers than questions, so the
 * cases show how empty and missing entries are joined or dropped.
 */
#include "print/RegionItemText.h"

#include "tools/PhonemeSymbolTable.h"
#include "tools/PronounceDictionary.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

PrintQuestion Sample()
{
    PrintQuestion q;
    q.questions = {QStringLiteral("run %ve"), QString(), QStringLiteral("dash")};
    q.answers = {QStringLiteral("走る"), QStringLiteral("駆ける")};
    q.hints = {QStringLiteral("r..."), QString(), QStringLiteral("h3")};
    q.descriptions = {QStringLiteral("備考1"), QStringLiteral("備考2")};
    return q;
}

} // namespace

TEST(RegionItemTextTest, EachItemCodePrintsItsPart)
{
    const RegionItemText items(nullptr, nullptr);
    const PrintQuestion q = Sample();
    // Code 3's text is then used as is in the expected result for code 0, so its expansion is
    // checked only here.
    ASSERT_TRUE(items.Text(3, QString(), q).contains(QStringLiteral("【動詞】")))
        << "part-of-speech codes are expanded: " << items.Text(3, QString(), q).toStdString();
    const QString run = items.Text(3, QString(), q);

    // From the expected values, codes 3 to 7 give questions 1 to 5, codes 8 to 12 give answers 1
    // to 5 and codes 13 to 15 give hints 1 to 3. Codes 0, 1, 16 and 17 join the non-empty entries
    // with ", ". Code 2 expands the given text, and there %q1 keeps "%ve" as written. Entries that
    // are empty or missing (4, 7, 12) and codes outside the list (19, -1) give empty text.
    const struct { int code; QString given; QString expected; } cases[] = {
        {0, {}, run + QStringLiteral(", dash")},
        {1, {}, QStringLiteral("走る, 駆ける")},
        {2, QStringLiteral("%q1 / %a2"), QStringLiteral("run %ve / 駆ける")},
        {4, {}, QString()},
        {5, {}, QStringLiteral("dash")},
        {7, {}, QString()},
        {8, {}, QStringLiteral("走る")},
        {12, {}, QString()},
        {13, {}, QStringLiteral("r...")},
        {15, {}, QStringLiteral("h3")},
        {16, {}, QStringLiteral("r..., h3")},
        {17, {}, QStringLiteral("備考1, 備考2")},
        {19, {}, QString()},
        {-1, {}, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(items.Text(c.code, c.given, q), c.expected) << "code " << c.code;
}

TEST(RegionItemTextTest, PlaceholdersAreReplacedWholeAndUnknownOnesStay)
{
    PrintQuestion q = Sample();
    // Questions are added up to ten so that %q10 has an entry.
    for (int i = 3; i < 10; ++i)
        q.questions.push_back(QStringLiteral("t%1").arg(i + 1));
    ASSERT_EQ(q.questions.size(), 10u);
    q.questions[0] = QStringLiteral("first");

    // The number after the letter is read whole, so "%q10" is question 10, not question 1 followed
    // by "0". A placeholder with no entry (%a3, %q0, %q11) stays as written, an existing empty
    // entry (%h2) becomes empty, and unknown letters or a lone % stay.
    const struct { const char *text; const char *expected; } cases[] = {
        {"%q1/%a1", "first/走る"},
        {"%q10", "t10"},
        {"%q1%q10", "firstt10"},
        {"%a3 %h2 %h3", "%a3  h3"},
        {"%q0 %q11 %x1 100%", "%q0 %q11 %x1 100%"},
        {"%a1%a1", "走る走る"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RegionItemText::ExpandQuestionPlaceholders(QString::fromUtf8(c.text), q), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(RegionItemTextTest, PronunciationIsStoredOrLookedUpFromTheAnswers)
{
    QTemporaryDir dir;
    const QString symbolsPath = dir.filePath(QStringLiteral("ipamap.txt"));
    {
        QFile file(symbolsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QString lines;
        // Builds a UTF-16LE file with a BOM, one "<i>" line per code, so each phoneme is printed
        // as its own code number in brackets.
        for (int i = 0; i < PhonemeTable::kCodeCount; ++i)
            lines += QStringLiteral("<%1>\r\n").arg(i);
        file.write("\xff\xfe");
        file.write(reinterpret_cast<const char *>(lines.utf16()), lines.size() * 2);
    }
    PhonemeSymbolTable symbols;
    ASSERT_TRUE(symbols.Load(symbolsPath));
    PronounceDictionary dictionary; // knows no word
    const RegionItemText items(&dictionary, &symbols);

    PrintQuestion stored;
    stored.pronunciations = {QStringLiteral("rʌn"), QString(), QStringLiteral("dæʃ")};
    stored.answers = {QStringLiteral("zzz")};
    // Stored pronunciations are used before the answers are looked up, and the empty one is
    // dropped from the join.
    EXPECT_EQ(items.Text(18, QString(), stored), QStringLiteral("rʌn, dæʃ"));

    PrintQuestion unknown;
    unknown.answers = {QStringLiteral("zzzq")};
    EXPECT_EQ(items.Text(18, QString(), unknown), QStringLiteral("<58>")); // the pause code alone

    // With no dictionary or symbol table, the lookup gives empty text.
    EXPECT_EQ(RegionItemText(nullptr, nullptr).Text(18, QString(), unknown), QString());
}

TEST(RegionItemTextTest, EditorListsEveryCodeOnceWithItsName)
{
    const std::vector<int> &order = RegionItemText::EditorOrder();
    // There are 19 codes, starting with 0 and ending with 2.
    ASSERT_EQ(order.size(), 19u);
    EXPECT_EQ(order.front(), 0);
    EXPECT_EQ(order.back(), 2);
    EXPECT_EQ(RegionItemText::ItemName(7), QStringLiteral("問題5"));
    EXPECT_EQ(RegionItemText::ItemName(12), QStringLiteral("解答5"));
    EXPECT_EQ(RegionItemText::ItemName(15), QStringLiteral("ヒント3"));
    EXPECT_EQ(RegionItemText::ItemName(18), QStringLiteral("発音記号"));
    EXPECT_EQ(RegionItemText::ItemName(19), QString());
}
