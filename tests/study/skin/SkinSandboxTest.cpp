#include "PrintQString.h"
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
    EXPECT_TRUE(lua.RunText(QByteArray("result = type(") + expression + ")", QStringLiteral("t"), error))
        << error.toStdString();
    return lua.GlobalText("result");
}

TEST(SkinSandbox, OpensOnlyTheSafeLibraries)
{
    CLuaState lua;
    const std::pair<const char *, const char *> cases[] = {
        {"io", "nil"},           {"os.execute", "nil"},    {"os.remove", "nil"},     {"os.rename", "nil"},
        {"os.getenv", "nil"},    {"os.exit", "nil"},       {"os.tmpname", "nil"},    {"dofile", "nil"},
        {"loadfile", "nil"},     {"load", "nil"},          {"require", "nil"},       {"package", "nil"},
        {"debug", "nil"},        {"os.time", "function"},  {"os.clock", "function"}, {"os.date", "function"},
        {"string.format", "function"}, {"table.concat", "function"}, {"math.floor", "function"},
        {"pcall", "function"},   {"coroutine.wrap", "function"}, {"loadstring", "function"},
    };
    for (const auto &[expression, type] : cases)
        EXPECT_EQ(TypeIn(lua, expression), QLatin1String(type)) << expression;
}

TEST(SkinSandbox, LoadstringTakesTextButNeverPrecompiledCode)
{
    CLuaState lua;
    QString error;
    ASSERT_TRUE(lua.RunText("result = loadstring('return 1 + 2')()", QStringLiteral("t"), error));
    EXPECT_EQ(lua.GlobalNumber("result"), 3);
    ASSERT_TRUE(lua.RunText("local f, message = loadstring(string.dump(function() return 1 end))\n"
                            "result = tostring(f) .. ' ' .. message",
                            QStringLiteral("t"), error));
    EXPECT_EQ(lua.GlobalText("result"), QStringLiteral("nil コンパイル済みのチャンクは読み込めません"));

    SkinTestFolder folder;
    const QString compiled = folder.Write(QStringLiteral("compiled.lua"), QByteArray("\x1bLuaQ\0\x01\x04", 8));
    EXPECT_EQ(lua.DoFile(compiled, error), CLuaState::FileResult::CannotOpen);
}

TEST(SkinSandbox, ARunawayScriptIsStoppedAndTheStateStaysUsable)
{
    CLuaState lua;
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
    EXPECT_TRUE(lua.RunText("local n = 0 for i = 1, 1000 do n = n + i end result = n", QStringLiteral("t"), error));
    EXPECT_EQ(lua.GlobalNumber("result"), 500500) << "every call from the host has its own budget";
}

TEST(SkinSandbox, AScriptCannotTakeAllTheMemory)
{
    CLuaState lua;
    lua.SetMemoryLimit(16 * 1024 * 1024);
    QString error;
    EXPECT_FALSE(lua.RunText("local t = {} for i = 1, 64 do t[i] = string.rep('x', 1024 * 1024) .. i end",
                             QStringLiteral("t"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("not enough memory"))) << error.toStdString();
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
    dialog.settings.skinPath = skin.WriteText(
        QStringLiteral("s.lua"),
        QStringLiteral("ZEL.LoadImageFile(1, ZEL.GetScriptFolderPath() .. '/own.bmp')\n"
                       "ZEL.DoFile('%1/evil.lua') ZEL.Alert(tostring(stolen))\n"
                       "ZEL.LoadImageFile(2, '%1/secret.bmp')")
            .arg(away));
    ASSERT_TRUE(host.LoadSkin());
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
    SkinTestFolder skin;
    const QString marker = skin.FilePath(QStringLiteral("marker"));
    skin.WriteText(QStringLiteral("a.lua"), QStringLiteral("DesignName = 'A'"));
    skin.WriteText(QStringLiteral("b.lua"), QStringLiteral("DesignName = 'B'\nos.execute('touch %1')").arg(marker));
    skin.WriteText(QStringLiteral("c.lua"), QStringLiteral("DesignName = 'C'\nio.open('%1', 'w')").arg(marker));
    skin.WriteText(QStringLiteral("d.lua"), QStringLiteral("while true do end"));
    FakeSkinDialog messages;
    const QList<SkinMenu::Entry> entries = SkinMenu::List(skin.FilePath(QStringLiteral("a.lua")), messages);
    EXPECT_FALSE(QFile::exists(marker));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2].label, QStringLiteral("&2: C"));
    EXPECT_EQ(messages.messages.size(), 3) << messages.messages.join(u'\n').toStdString();
}

} // namespace
