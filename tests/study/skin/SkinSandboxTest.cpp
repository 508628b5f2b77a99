/*
 * Tests the Lua sandbox behind skins at three levels: CLuaState alone, SkinPathResolver, and
 * SkinHost and SkinMenu running skin files. The CLuaState cases run code with RunText under the
 * chunk name t, read results back through GlobalText and GlobalNumber, and get a failed run's
 * message in error. They check which libraries are opened, that precompiled chunks are refused,
 * that the instruction and memory limits stop a run without spoiling the state, and that the
 * bounded pattern functions return Lua 5.1 results and errors. The file cases check that paths
 * cannot leave the skin folder.
 */
#include "tests/support/PrintQString.h"
#include "FakeSkinDialog.h"
#include "RecordingSkinCanvas.h"
#include "SkinTestFolder.h"
#include "study/skin/CLuaState.h"
#include "study/skin/SkinHost.h"
#include "study/skin/SkinMenu.h"
#include "study/skin/SkinPathResolver.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The type of a Lua expression in a fresh sandboxed state.
QString TypeIn(CLuaState &lua, const char *expression)
{
    QString error;
    // Assigning type(expression) to a global and reading it back gives the string nil for an
    // absent field instead of an error, as long as the table being indexed, such as os, exists.
    EXPECT_TRUE(lua.RunText(QByteArray("result = type(") + expression + ")", QStringLiteral("t"), error))
        << error.toStdString();
    return lua.GlobalText("result");
}

TEST(SkinSandbox, OpensOnlyTheSafeLibraries)
{
    CLuaState lua;
    // One state serves every case. File, process, module, debug and newproxy access must be
    // absent, while time, string, table, math, pcall, coroutines, loadstring and collectgarbage
    // remain functions.
    const std::pair<const char *, const char *> cases[] = {
        {"io", "nil"},           {"os.execute", "nil"},    {"os.remove", "nil"},     {"os.rename", "nil"},
        {"os.getenv", "nil"},    {"os.exit", "nil"},       {"os.tmpname", "nil"},    {"dofile", "nil"},
        {"loadfile", "nil"},     {"load", "nil"},          {"require", "nil"},       {"package", "nil"},
        {"debug", "nil"},        {"os.time", "function"},  {"os.clock", "function"}, {"os.date", "function"},
        {"string.format", "function"}, {"table.concat", "function"}, {"math.floor", "function"},
        {"pcall", "function"},   {"coroutine.wrap", "function"}, {"loadstring", "function"},
        {"newproxy", "nil"},     {"collectgarbage", "function"},
    };
    for (const auto &[expression, type] : cases)
        EXPECT_EQ(TypeIn(lua, expression), QLatin1String(type)) << expression;
}

TEST(SkinSandbox, LoadstringTakesTextButNeverPrecompiledCode)
{
    CLuaState lua;
    QString error;
    // loadstring compiles source text, so 'return 1 + 2' runs and yields 3.
    ASSERT_TRUE(lua.RunText("result = loadstring('return 1 + 2')()", QStringLiteral("t"), error));
    EXPECT_EQ(lua.GlobalNumber("result"), 3);
    // The output of string.dump is refused with the sandbox's own message, so f is nil and the
    // message is joined after it.
    ASSERT_TRUE(lua.RunText("local f, message = loadstring(string.dump(function() return 1 end))\n"
                            "result = tostring(f) .. ' ' .. message",
                            QStringLiteral("t"), error));
    EXPECT_EQ(lua.GlobalText("result"), QStringLiteral("nil コンパイル済みのチャンクは読み込めません"));

    SkinTestFolder folder;
    // The raw header bytes written to the file are refused by DoFile as CannotOpen rather than
    // being run.
    const QString compiled = folder.Write(QStringLiteral("compiled.lua"), QByteArray("\x1bLuaQ\0\x01\x04", 8));
    EXPECT_EQ(lua.DoFile(compiled, error), CLuaState::FileResult::CannotOpen);
}

TEST(SkinSandbox, ARunawayScriptIsStoppedAndTheStateStaysUsable)
{
    CLuaState lua;
    // Each runaway is stopped within 200000 instructions, whether the loop hides in pcall, a
    // coroutine or endless tail calls.
    lua.SetInstructionLimit(200000);
    const char *runaways[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "local f = coroutine.wrap(function() while true do end end) f()",
        "local function f() return f() end f()",
    };
    for (const char *code : runaways) {
        QString error;
        EXPECT_FALSE(lua.RunText(code, QStringLiteral("t"), error)) << code;
        EXPECT_TRUE(error.contains(QStringLiteral("スクリプトの実行が長すぎるため中断しました"))) << code << error.toStdString();
    }
    QString error;
    // Summing 1 to 1000 gives 500500, and it runs after four stopped runs, so the budget is
    // renewed for each call from the host.
    EXPECT_TRUE(lua.RunText("local n = 0 for i = 1, 1000 do n = n + i end result = n", QStringLiteral("t"), error));
    EXPECT_EQ(lua.GlobalNumber("result"), 500500) << "every call from the host has its own budget";
}

// The bounded pattern functions give what the Lua 5.1 library gives.
TEST(SkinSandbox, PatternFunctionsMatchAsLuaDoes)
{
    CLuaState lua;
    // Cases compare results as strings. string.gsub('abc', '', '-') matches the empty string at
    // all 4 positions and gives -a-b-c- 4, and a start of 10 past the end of 'abc' finds the empty
    // match at 4 3.
    const std::pair<const char *, const char *> cases[] = {
        {"string.find('hello world', 'o w')", "5 7"},
        {"string.find('hello', 'l+')", "3 4"},
        {"string.find('a.b', '.', 1, true)", "2 2"},
        {"string.find('abc', 'b', -1)", ""},
        {"string.find('abc', '', 10)", "4 3"},
        {"string.find('key = value', '(%w+)%s*=%s*(%w+)')", "1 11 key value"},
        {"string.find('abc', '^b')", ""},
        {"string.find('a^b', 'a^b')", "1 3"},
        {"string.match('  trim  ', '^%s*(.-)%s*$')", "trim"},
        {"string.match('2024-05-06', '(%d+)-(%d+)-(%d+)')", "2024 05 06"},
        {"string.match('hello', '()ll()')", "3 5"},
        {"string.match('f(a(b)c)d', '%b()')", "(a(b)c)"},
        {"string.match('THE (quick) fox', '%f[%a]%a+%f[%A]')", "THE"},
        {"string.match('abcabc', '(abc)%1')", "abc"},
        {"string.match('x]y', '[]x]+')", "x]"},
        {"string.match('a-z', '[%-z]+')", "-z"},
        {"string.match('hello', '[^aeiou]+$')", ""},
        {"string.match('ab12', '%D+')", "ab"},
        {"string.match('abc', 'a?b?c?d?$')", "abc"},
        {"string.match('aaa', 'a-b')", ""},
        {"string.match('aaab', 'a-b')", "aaab"},
        {"string.gsub('hello world', 'o', '0')", "hell0 w0rld 2"},
        {"string.gsub('hello world', '(%w+)', '<%1>')", "<hello> <world> 2"},
        {"string.gsub('abc', '', '-')", "-a-b-c- 4"},
        {"string.gsub('abc', '%w', '%0%0', 2)", "aabbc 2"},
        {"string.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7})", "Ann is 7 2"},
        {"string.gsub('a b', '%w', function(w) if w == 'a' then return 'A' end end)", "A b 2"},
        {"string.gsub('abc', '^.', 'X')", "Xbc 1"},
        {"string.gsub('50%', '%%', ' percent')", "50 percent 1"},
        {"(function() local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do "
         "t[#t + 1] = k .. v end return table.concat(t, ',') end)()", "a1,b2"},
        {"(function() local n = 0 for _ in ('abc'):gmatch('') do n = n + 1 end return n end)()", "4"},
        {"('x'):rep(3, nil)", "xxx"},
        {"string.rep('ab', 3)", "ababab"},
        {"string.rep('ab', 0)", ""},
        {"select('#', string.rep('', 2^31 - 1))", "1"},
        {"('Hello'):upper() .. ('Hello'):lower() .. ('abc'):reverse()", "HELLOhellocba"},
        {"table.concat({3, 1, 2}, '-')", "3-1-2"},
        {"(function() local t = {3, 1, 2} table.sort(t) return table.concat(t) end)()", "123"},
        {"collectgarbage('count') > 0", "true"},
        {"select(2, xpcall(function() error('x', 0) end, function(e) return 'handled ' .. e end))", "handled x"},
    };
    // A result of nil leaves the list empty.
    for (const auto &[expression, expected] : cases) {
        QString error;
        // Results are collected into a table, turned into strings and joined with spaces, so a
        // find returning 5 and 7 reads 5 7. table.maxn reaches the highest index even when an
        // earlier result is nil.
        const QByteArray code = QByteArray("local r = {") + expression
                                + "} for i = 1, table.maxn(r) do r[i] = tostring(r[i]) end "
                                  "result = table.concat(r, ' ')";
        ASSERT_TRUE(lua.RunText(code, QStringLiteral("t"), error)) << expression << error.toStdString();
        EXPECT_EQ(lua.GlobalText("result"), QString::fromUtf8(expected)) << expression;
    }
    // Each bad pattern or replacement must make the run fail with the library's wording. 300
    // optional items are refused as too complex before any matching starts.
    const std::pair<const char *, const char *> malformed[] = {
        {"string.find('a', '[a')", "malformed pattern (missing ']')"},
        {"string.find('a', 'a%')", "malformed pattern (ends with '%')"},
        {"string.match('a', '(a')", "unfinished capture"},
        {"string.match('a', 'a)')", "invalid pattern capture"},
        {"string.match('aa', '(a)%2')", "invalid capture index"},
        {"string.find('a', '%b')", "unbalanced pattern"},
        {"string.find('a', '%f')", "missing '[' after '%f' in pattern"},
        {"string.gsub('a', 'a', true)", "string/function/table expected"},
        {"string.gsub('a', 'a', {a = {}})", "invalid replacement value (a table)"},
        {"string.find(string.rep('a', 300), string.rep('a?', 300))", "pattern too complex"},
    };
    for (const auto &[expression, message] : malformed) {
        QString error;
        // Prefixing return makes the expression run at once, so its error makes RunText return
        // false with the message in error.
        EXPECT_FALSE(lua.RunText(QByteArray("return ") + expression, QStringLiteral("t"), error)) << expression;
        EXPECT_TRUE(error.contains(QString::fromUtf8(message))) << expression << " gave " << error.toStdString();
    }
}

TEST(SkinSandbox, AScriptCannotTakeAllTheMemory)
{
    CLuaState lua;
    // Under a 16 MiB limit, 64 strings of 1 MiB each cannot all be kept, so the run fails with not
    // enough memory.
    lua.SetMemoryLimit(16 * 1024 * 1024);
    QString error;
    EXPECT_FALSE(lua.RunText("local t = {} for i = 1, 64 do t[i] = string.rep('x', 1024 * 1024) .. i end",
                             QStringLiteral("t"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("not enough memory"))) << error.toStdString();
    // collectgarbage frees the table the failed run left behind, and the state runs code again.
    EXPECT_TRUE(lua.RunText("collectgarbage() result = 'alive'", QStringLiteral("t"), error));
    EXPECT_EQ(lua.GlobalText("result"), QStringLiteral("alive"));

    // What a script stopped at the limit left behind does not refuse the next call.
    EXPECT_FALSE(lua.RunText("local t = {} for i = 1, 1 / 0 do t[i] = string.rep('a', i) end", QStringLiteral("t"),
                             error));
    EXPECT_TRUE(error.contains(QStringLiteral("not enough memory"))) << error.toStdString();
    EXPECT_TRUE(lua.RunText("result = 'still alive'", QStringLiteral("t"), error)) << error.toStdString();
    EXPECT_EQ(lua.GlobalText("result"), QStringLiteral("still alive"));
}

TEST(SkinSandbox, PathsResolveInsideTheSkinFolderOnly)
{
    // Resolve returns the canonical path of an existing file inside the skin folder, or an empty
    // string. Backslashes, . and .. that stay inside, a different letter case and the folder's own
    // absolute path are all accepted. A .. leading out, absolute paths elsewhere, links to an
    // outside file or folder, missing files, directories and an empty request all resolve to
    // empty.
    SkinTestFolder skin;
    SkinTestFolder elsewhere;
    const QString inside = skin.WriteImage(QStringLiteral("img/Pic.bmp"), QSize(2, 2));
    const QString top = skin.WriteImage(QStringLiteral("top.bmp"), QSize(2, 2));
    const QString outside = elsewhere.WriteImage(QStringLiteral("secret.bmp"), QSize(2, 2));
    QFile::link(outside, skin.FilePath(QStringLiteral("link.bmp")));
    QFile::link(elsewhere.Path(), skin.FilePath(QStringLiteral("linked")));
    const QString canonicalInside = QFileInfo(inside).canonicalFilePath();

    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("img/Pic.bmp"), canonicalInside},
        {QStringLiteral("img\\Pic.bmp"), canonicalInside},
        {QStringLiteral(".\\img\\..\\img\\Pic.bmp"), canonicalInside},
        {QStringLiteral("IMG\\pic.BMP"), canonicalInside},
        {skin.Path() + QStringLiteral("\\img\\Pic.bmp"), canonicalInside},
        {QFileInfo(skin.Path()).canonicalFilePath() + QStringLiteral("/top.bmp"), QFileInfo(top).canonicalFilePath()},
        {QStringLiteral("../") + QFileInfo(elsewhere.Path()).fileName() + QStringLiteral("/secret.bmp"), QString()},
        {outside, QString()},
        {QStringLiteral("/etc/passwd"), QString()},
        {QStringLiteral("link.bmp"), QString()},
        {QStringLiteral("linked/secret.bmp"), QString()},
        {QStringLiteral("img/missing.bmp"), QString()},
        {QStringLiteral("img"), QString()},
        {QString(), QString()},
    };
    for (const auto &[requested, expected] : cases)
        EXPECT_EQ(SkinPathResolver::Resolve(skin.Path(), requested), expected) << requested.toStdString();
}

TEST(SkinSandbox, TheHostRefusesFilesOutsideTheSkinFolder)
{
    SkinTestFolder skin;
    SkinTestFolder elsewhere;
    elsewhere.WriteImage(QStringLiteral("secret.bmp"), QSize(2, 2));
    elsewhere.WriteText(QStringLiteral("evil.lua"), QStringLiteral("stolen = true"));
    skin.WriteImage(QStringLiteral("own.bmp"), QSize(2, 2));
    const QString away = QStringLiteral("../") + QFileInfo(elsewhere.Path()).fileName();

    FakeSkinDialog dialog;
    RecordingSkinCanvas canvas;
    SkinHost host(dialog, canvas);
    // Inside a loaded skin, DoFile and LoadImageFile follow the same folder rule.
    dialog.settings.skinPath = skin.WriteText(
        QStringLiteral("s.lua"),
        QStringLiteral("ZEL.LoadImageFile(1, ZEL.GetScriptFolderPath() .. '/own.bmp')\n"
                       "ZEL.DoFile('%1/evil.lua') ZEL.Alert(tostring(stolen))\n"
                       "ZEL.LoadImageFile(2, '%1/secret.bmp')")
            .arg(away));
    ASSERT_TRUE(host.LoadSkin());
    // The outside script is refused with a message and never runs, so stolen stays nil. The
    // outside image fails under the ZEL-Lua title with its number and the path as given.
    EXPECT_EQ(dialog.messages,
              (QStringList{QStringLiteral("ZEL DoFile|スキンファイル %1/evil.lua が開けませんでした").arg(away),
                           QStringLiteral("ZEL.Alert|nil"),
                           QStringLiteral("ZEL-Lua|LoadImageFile : 画像ファイルの読み込みに失敗しました\n 画像番号：2\n"
                                          " 画像ファイル名：%1/secret.bmp")
                               .arg(away)}));
    EXPECT_EQ(canvas.ImageSize(1), QSize(2, 2)) << "the folder's own absolute path is fine";
    EXPECT_EQ(canvas.ImageSize(2), QSize());
}

TEST(SkinSandbox, ListingSkinsRunsThemInTheSandbox)
{
    // SkinMenu::List runs every candidate to read its DesignName, so these scripts test that
    // listing stays sandboxed too.
    SkinTestFolder skin;
    const QString marker = skin.FilePath(QStringLiteral("marker"));
    skin.WriteText(QStringLiteral("a.lua"), QStringLiteral("DesignName = 'A'"));
    skin.WriteText(QStringLiteral("b.lua"), QStringLiteral("DesignName = 'B'\nos.execute('touch %1')").arg(marker));
    skin.WriteText(QStringLiteral("c.lua"), QStringLiteral("DesignName = 'C'\nio.open('%1', 'w')").arg(marker));
    skin.WriteText(QStringLiteral("d.lua"), QStringLiteral("while true do end"));
    FakeSkinDialog messages;
    // b.lua and c.lua set DesignName before failing on os.execute and io, which are absent, so
    // marker never appears and they are still listed. d.lua's endless loop is stopped before any
    // DesignName is set, so three entries remain, and the three failures leave three messages.
    const QList<SkinMenu::Entry> entries = SkinMenu::List(skin.FilePath(QStringLiteral("a.lua")), messages);
    EXPECT_FALSE(QFile::exists(marker));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2].label, QStringLiteral("&2: C"));
    EXPECT_EQ(messages.messages.size(), 3) << messages.messages.join(u'\n').toStdString();
}

} // namespace
