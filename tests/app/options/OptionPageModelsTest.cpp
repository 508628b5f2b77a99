/*
 * Checks the models behind several option pages. WebDictRows is the editable list of web
 * dictionaries, with its 20-row limit and its move, change and store steps. AgentLanguageId reads
 * and writes the agent language option as a hex id and a mode id. SkinPageModel lists skins and
 * lets a user override skin variables in a user file. Rows are stored into a WebDictList and read
 * back from its ini file, and the skin model is selected again after each save to see what was
 * written.
 */
#include "app/options/AgentLanguageId.h"
#include "app/options/SkinPageModel.h"
#include "app/options/WebDictRows.h"
#include "platform/IniFile.h"
#include "study/skin/SkinMessageSink.h"
#include "tests/app/options/OptionFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds an entry with fixed head and foot URL parts, so test rows differ only in title and kind.
WebDictEntry Entry(const QString &title, int kind = 0)
{
    WebDictEntry entry;
    entry.kind = kind;
    entry.title = title;
    entry.head = QStringLiteral("https://example.org/?q=");
    entry.foot = QStringLiteral("&x=1");
    return entry;
}

TEST(WebDictRowsTest, NewRowsStartOffAndTheTwentyFirstIsRefused)
{
    WebDictRows rows;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(rows.Add(Entry(QStringLiteral("d%1").arg(i))));
    // Added rows start with enabled false. The 21st Add returns false and leaves the list at 20.
    EXPECT_FALSE(rows.At(0).enabled);
    EXPECT_FALSE(rows.Add(Entry(QStringLiteral("too many"))));
    EXPECT_EQ(rows.Count(), 20);
    EXPECT_EQ(WebDictRows::kFullMessage.arg(20), QStringLiteral("登録できるのは 20 個までです。"));
}

TEST(WebDictRowsTest, RowsMoveWithinTheListAndChangeKeepsTheSwitch)
{
    WebDictRows rows;
    for (const QString &title : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        rows.Add(Entry(title));
    rows.SetEnabled(2, true);
    // A move at either end returns the index unchanged. A real move returns the row's new index,
    // and the row keeps its enabled switch.
    EXPECT_EQ(rows.MoveUp(0), 0);
    EXPECT_EQ(rows.MoveDown(2), 2);
    EXPECT_EQ(rows.MoveUp(2), 1);
    EXPECT_EQ(rows.At(1).title, QStringLiteral("c"));
    EXPECT_TRUE(rows.At(1).enabled);
    // Change replaces the entry's fields but keeps the row's enabled switch.
    rows.Change(1, Entry(QStringLiteral("C"), 2));
    EXPECT_EQ(rows.At(1).kind, 2);
    EXPECT_TRUE(rows.At(1).enabled);
    rows.Remove(0);
    EXPECT_EQ(rows.At(0).title, QStringLiteral("C"));
    EXPECT_EQ(WebDictRows::KindOfText(QStringLiteral("和英辞書")), 1);
}

TEST(WebDictRowsTest, StoredRowsAreSavedWithEmptySlotsAfterThem)
{
    ScopedUserFolders home;
    WebDictRows rows;
    rows.Add(Entry(QStringLiteral("英辞郎")));
    rows.Add(Entry(QStringLiteral("検索"), 2));
    rows.SetEnabled(1, true);
    WebDictList list;
    // Store copies the rows into the list, which then saves them to the ini file.
    rows.Store(list);
    const QString path = home.Root() + QStringLiteral("/webdic.ini");
    ASSERT_TRUE(list.SaveWebDictList(path));

    WebDictList read;
    read.LoadWebDictList(path);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.At(0).title, QStringLiteral("英辞郎"));
    EXPECT_FALSE(read.At(0).enabled);
    EXPECT_TRUE(read.At(1).enabled);
    EXPECT_EQ(read.At(1).kind, 2);
    const IniFile file(path);
    // Slots after the stored rows are written empty, so the type key of the last slot, 19, reads
    // empty.
    EXPECT_EQ(file.Document().Value(QStringLiteral("WebDic"), QStringLiteral("19_dictype")), QString());
}

TEST(AgentLanguageIdTest, TheOptionIsReadWithinItsBounds)
{
    const QList<AgentLangMode> modes = {{QStringLiteral("英語"), QStringLiteral("gmw/en-US"), 0x409},
                                        {QStringLiteral("日本語"), QStringLiteral("jpx/ja"), 0x411}};
    struct Case
    {
        QString text;
        int index;
    };
    // The text must be exactly the hex id, a comma and the mode id. A change of case, a space
    // instead of the comma, a missing part, or a 128-character mode id each give -1.
    for (const Case &c : {Case{QStringLiteral("411,jpx/ja"), 1}, Case{QStringLiteral("409,gmw/en-US"), 0},
                          Case{QStringLiteral("409,gmw/en-us"), -1}, Case{QStringLiteral("409 gmw/en-US"), -1},
                          Case{QStringLiteral(",jpx/ja"), -1}, Case{QStringLiteral("411,"), -1},
                          Case{QStringLiteral("411,") + QString(128, u'x'), -1}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(AgentLanguageId::FindIn(modes, c.text), c.index);
    }
    // A 127-character mode id is still accepted, so 127 is the longest mode id Parse takes.
    EXPECT_EQ(AgentLanguageId::Parse(QStringLiteral("411,") + QString(127, u'x'))->modeId.size(), 127);
    EXPECT_EQ(AgentLanguageId::Format(modes.at(1)), QStringLiteral("411,jpx/ja"));
}

// Records the text of each message the skin code shows, so a test can assert that none came.
class NoMessages : public SkinMessageSink
{
public:
    void ShowMessage(const QString &, const QString &text) override { shown.append(text); }
    QStringList shown;
};

class SkinPageModelTest : public ::testing::Test, public OptionFixture
{
protected:
    QString Skin() const { return BuiltShareFolder() + QStringLiteral("/skin7/default.lua"); }
    QString UserFile() const { return system[SystemSetting::SkinUserfilePath].Value(); }
    NoMessages messages;
};

TEST_F(SkinPageModelTest, SkinsOfTheFolderAreListedByDesignName)
{
    const QList<SkinPageModel::Skin> skins = SkinPageModel::ListSkins(Skin(), messages);
    ASSERT_EQ(skins.size(), 1);
    EXPECT_EQ(skins.front().designName, QStringLiteral("標準"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SkinPageModelTest, AnOverrideSwitchedOffGivesTheSkinsValueAgain)
{
    SkinPageModel model;
    // Select loads the skin together with the user's file, so the values include any overrides
    // stored there.
    model.Select(Skin(), UserFile(), QStringLiteral("Hanako"), messages);
    const QList<SkinPageModel::Variable> variables = model.Variables();
    ASSERT_GE(variables.size(), 3);
    EXPECT_EQ(variables.at(0).name, QStringLiteral("背景色"));
    EXPECT_EQ(variables.at(1).name, QStringLiteral("背景画像"));
    const SkinPageModel::Variable font{SkinPageModel::FontVar, QStringLiteral("AnswerFont")};
    const QString declared = model.ValueOf(font).value;
    EXPECT_FALSE(model.ValueOf(font).overridden);

    // FontText joins the size, four flags as 1 or 0, and the face name, separated by a comma and a
    // space.
    const QString mine = SkinPageModel::FontText(8, true, false, false, false, QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(mine, QStringLiteral("8, 1, 0, 0, 0, Noto Sans CJK JP"));
    model.SetOverride(font, true, mine);
    // The override is saved and the skin selected again, to show the value comes back from the
    // file marked as overridden.
    ASSERT_TRUE(model.SaveIfModified());
    model.Select(Skin(), UserFile(), QStringLiteral("Hanako"), messages);
    EXPECT_EQ(model.ValueOf(font).value, mine);
    EXPECT_TRUE(model.ValueOf(font).overridden);

    // Turning the override off gives back the skin's declared value at once, and saving then
    // removes the key from the user file.
    model.SetOverride(font, false, QString());
    EXPECT_EQ(model.ValueOf(font).value, declared);
    ASSERT_TRUE(model.SaveIfModified());
    EXPECT_FALSE(ReadFile(UserFile()).contains("AnswerFont")) << "taken out of the learner's file";
    model.Select(Skin(), UserFile(), QStringLiteral("Hanako"), messages);
    EXPECT_EQ(model.ValueOf(font).value, declared);
    EXPECT_FALSE(model.ValueOf(font).overridden);
    // ColorText writes each component as two uppercase hex digits.
    EXPECT_EQ(SkinPageModel::ColorText(0x3b, 0x6e, 0xa5), QStringLiteral("3B6EA5"));
}

} // namespace
