/*
 * Reads a skin's design by running its file in a throwaway CLuaState whose ZEL table holds inert
 * functions. The drawing and placing names point to DoNothing, and LoadUserVar points to
 * DeclareUserVar, which gets info as its upvalue and files each declaration by type. After the
 * file has run or failed, the name, background and dialog size are read back from globals. A file
 * that fails partway still yields what it set before.
 */
#include "study/skin/CSkinDesignInfo.h"

#include "study/skin/CLuaState.h"
#include "study/skin/SkinMessageSink.h"
#include "study/skin/SkinScriptFields.h"

#include <lua.hpp>

namespace {

// The functions a skin calls to draw and place controls do nothing while its design is
// read; each gives back its last argument.
int DoNothing(lua_State *state)
{
    // With no argument nil is given back; otherwise the top value, so ZEL.MoveEdit(1, 2, 3) gives
    // 3.
    if (lua_gettop(state) == 0)
        lua_pushnil(state);
    return 1;
}

// LoadUserVar(name, type, default) records the declaration and gives back the default.
int DeclareUserVar(lua_State *state)
{
    // lua_isstring accepts numbers, so LoadUserVar("w", "color", 5) passes. lua_error does not
    // return.
    if (lua_gettop(state) != 3 || !lua_isstring(state, 1) || !lua_isstring(state, 2) || !lua_isstring(state, 3)) {
        lua_pushstring(state, "LoadUserVar : 引数エラー");
        return lua_error(state);
    }
    // Numbers become texts before any object that Lua's error jump would skip is made.
    const char *nameText = lua_tostring(state, 1);
    const char *typeText = lua_tostring(state, 2);
    const char *defaultText = lua_tostring(state, 3);
    bool declared = false;
    {
        auto *info = static_cast<CSkinDesignInfo *>(lua_touserdata(state, lua_upvalueindex(1)));
        const QString name = QString::fromUtf8(nameText);
        const QByteArray type(typeText);
        const QString defaultValue = QString::fromUtf8(defaultText);
        // Types are compared exactly, so "Color" matches none. A repeated name keeps the last
        // default.
        QMap<QString, QString> *vars = type == "font"        ? &info->fontVars
                                       : type == "color"     ? &info->colorVars
                                       : type == "imagefile" ? &info->imageFileVars
                                                             : nullptr;
        if (vars) {
            vars->insert(name, defaultValue);
            declared = true;
        }
    }
    // An unknown type is recorded nowhere and gives no result, so the script's variable becomes
    // nil.
    if (!declared)
        return 0;
    // lua_tostring converted a number argument in place, so a default of 5 comes back as the text
    // "5".
    lua_pushvalue(state, 3);
    return 1;
}

const char *const kInertFunctions[] = {
    "Alert",     "GetScriptFolderPath", "GetTickCount", "GetWindowSize", "DoFile",     "DrawLine",
    "DrawBorder", "FillRect",           "DrawString",   "DrawText",      "DrawImage",  "MoveEdit",
    "MoveButton", "MoveBar",            "LoadImageFile", "CreateFont",   "Speak",      "QVoiceSpeak",
    "IsShiftKeyDown", "IsControlKeyDown",
};

} // namespace

bool ReadSkinDesign(CSkinDesignInfo &info, const QString &skinPath, SkinMessageSink &messages)
{
    // Reset first so nothing from an earlier skin is kept.
    info = CSkinDesignInfo();
    CLuaState lua;
    lua.InstallAlert(messages);
    // The ZEL table is left on top so the fields below go into it; Pop then removes it.
    lua.PushGlobalTable("ZEL");
    for (const char *name : kInertFunctions)
        lua.SetFunctionField(name, DoNothing, nullptr);
    // info outlives lua, which is local to this function, so the pointer stays valid for every
    // call.
    lua.SetFunctionField("LoadUserVar", DeclareUserVar, &info);
    lua.Pop();
    SkinScriptFields::DesignSample().WriteTo(lua);

    QString error;
    const CLuaState::FileResult result = lua.DoFile(skinPath, error);
    if (result == CLuaState::FileResult::CannotOpen)
        messages.ShowMessage(QStringLiteral("ZEL DoFile"),
                             QStringLiteral("スキンファイル ") + skinPath + QStringLiteral(" が開けませんでした"));
    else if (result == CLuaState::FileResult::Failed)
        messages.ShowMessage(QStringLiteral("ZEL-Lua"), error);

    // Read whether or not the file ran to its end.
    info.designName = lua.GlobalText("DesignName");
    info.backgroundImageFile = lua.GlobalText("BackgroundImageFile");
    info.backgroundColor = lua.GlobalText("BackgroundColor");
    // A missing or non-number global gives 0; a fraction is cut toward zero.
    info.dlgWidth = CLuaState::TruncateToInt(lua.GlobalNumber("DlgWidth_n"));
    info.dlgHeight = CLuaState::TruncateToInt(lua.GlobalNumber("DlgHeight_n"));
    return result == CLuaState::FileResult::Ran;
}
