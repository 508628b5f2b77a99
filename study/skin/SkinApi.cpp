/*
 * Implements the functions of the ZEL table that a skin script calls. Each C function reads its
 * host from its first upvalue and checks its arguments against a signature with Fits. It then acts
 * on the host's canvas, dialog, fonts or user variables. Register binds every function to one
 * host. Texts that are drawn first have their placeholders expanded against the host's dialog
 * state.
 */
#include "study/skin/SkinApi.h"

#include "platform/Trace.h"
#include "study/skin/CLuaState.h"
#include "study/skin/SkinCanvas.h"
#include "study/skin/SkinControls.h"
#include "study/skin/SkinDialogPort.h"
#include "study/skin/SkinHost.h"
#include "study/skin/SkinPathResolver.h"
#include "study/skin/SkinPlaceholders.h"

#include "tools/PhonemeSymbolTable.h"

#include <QElapsedTimer>
#include <cstring>
#include <iterator>
#include <lua.hpp>

// Lua reports errors by a long jump, which skips C++ destructors: every function below
// raises its errors before it makes an object of its own, or after a block that has
// destroyed them.

namespace {

SkinHost &HostOf(lua_State *state)
{
    // Reads the host as the light userdata held in the function's first upvalue.
    return *static_cast<SkinHost *>(lua_touserdata(state, lua_upvalueindex(1)));
}

// Whether the arguments fit the signature: 'n' a number, 's' a text (a number counts, as
// Lua turns it into one); the letters after '|' may be left out from the end.
bool Fits(lua_State *state, const char *signature)
{
    // The first pass counts the letters before '|' as required and all letters as the total. For
    // "nnnns|nss" that gives 5 and 8, so 5 to 8 arguments pass the count.
    const int count = lua_gettop(state);
    int required = 0;
    int total = 0;
    bool optional = false;
    for (const char *c = signature; *c; ++c) {
        if (*c == '|') {
            optional = true;
            continue;
        }
        ++total;
        if (!optional)
            ++required;
    }
    if (count < required || count > total)
        return false;
    int index = 1;
    // The second pass tests only the arguments actually given; a left-out optional one is never
    // checked.
    for (const char *c = signature; *c && index <= count; ++c) {
        if (*c == '|')
            continue;
        // lua_isstring is true for numbers, and lua_isnumber is true for numeric strings, so 's'
        // accepts 5 and 'n' accepts "5".
        if (!(*c == 'n' ? lua_isnumber(state, index) : lua_isstring(state, index)))
            return false;
        ++index;
    }
    return true;
}

int ArgumentError(lua_State *state, const char *function)
{
    lua_pushfstring(state, "%s : 引数エラー", function);
    // lua_error does not return; the return only fits the lua_CFunction signature.
    return lua_error(state);
}

// A function without a result of its own gives back its last argument.
int LastArgument(lua_State *state)
{
    // With no arguments nil is pushed so there is still one result. Otherwise the last argument is
    // already on top and is returned as it is.
    if (lua_gettop(state) == 0)
        lua_pushnil(state);
    return 1;
}

int IntArg(lua_State *state, int index)
{
    return CLuaState::TruncateToInt(lua_tonumber(state, index));
}

QString TextArg(lua_State *state, int index)
{
    return QString::fromUtf8(lua_tostring(state, index));
}

SkinRect RectArgs(lua_State *state, int first)
{
    return {IntArg(state, first), IntArg(state, first + 1), IntArg(state, first + 2), IntArg(state, first + 3)};
}

SkinColor ColorArg(lua_State *state, int index)
{
    return ParseHexColor(TextArg(state, index));
}

void PushText(lua_State *state, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    lua_pushlstring(state, utf8.constData(), size_t(utf8.size()));
}

int Alert(lua_State *state)
{
    if (!Fits(state, "s")) {
        // An error without a message of its own.
        lua_pushnil(state);
        return lua_error(state);
    }
    const char *text = lua_tostring(state, 1);
    TracePrintf(" ZEL.Alert : %s\n", text);
    HostOf(state).ShowMessage(QStringLiteral("ZEL.Alert"), QString::fromUtf8(text));
    return LastArgument(state);
}

int GetScriptFolderPath(lua_State *state)
{
    if (!Fits(state, ""))
        return ArgumentError(state, "GetScriptFolderPath");
    PushText(state, HostOf(state).SkinFolder());
    return 1;
}

int GetTickCount(lua_State *state)
{
    if (!Fits(state, ""))
        return ArgumentError(state, "GetTickCount");
    // The monotonic clock counts from the system's start.
    QElapsedTimer clock;
    // The timer is started only to read msecsSinceReference, the milliseconds from its clock's
    // reference point; no interval is measured.
    clock.start();
    lua_pushnumber(state, double(clock.msecsSinceReference()));
    return 1;
}

int GetWindowSize(lua_State *state)
{
    if (!Fits(state, ""))
        return ArgumentError(state, "GetWindowSize");
    const QSize size = HostOf(state).Dialog().WindowSize();
    lua_pushnumber(state, size.width());
    lua_pushnumber(state, size.height());
    return 2;
}

int DoFile(lua_State *state)
{
    if (!Fits(state, "s"))
        return ArgumentError(state, "DoFile");
    HostOf(state).RunSkinFile(TextArg(state, 1));
    return LastArgument(state);
}

int DrawLine(lua_State *state)
{
    if (!Fits(state, "nnnns"))
        return ArgumentError(state, "DrawLine");
    // The four numbers are read as a rectangle only to reuse RectArgs: left,top is one end and
    // right,bottom is the other.
    const SkinRect ends = RectArgs(state, 1);
    HostOf(state).Canvas().DrawPolyline({QPoint(ends.left, ends.top), QPoint(ends.right, ends.bottom)},
                                        ColorArg(state, 5));
    return LastArgument(state);
}

int DrawBorder(lua_State *state)
{
    if (!Fits(state, "nnnns"))
        return ArgumentError(state, "DrawBorder");
    const SkinRect r = RectArgs(state, 1);
    // Five points close the outline at its starting corner: down the left side, across the bottom,
    // up the right side and back along the top.
    HostOf(state).Canvas().DrawPolyline({QPoint(r.left, r.top), QPoint(r.left, r.bottom), QPoint(r.right, r.bottom),
                                         QPoint(r.right, r.top), QPoint(r.left, r.top)},
                                        ColorArg(state, 5));
    return LastArgument(state);
}

int FillRect(lua_State *state)
{
    if (!Fits(state, "nnnns"))
        return ArgumentError(state, "FillRect");
    HostOf(state).Canvas().FillRect(RectArgs(state, 1), ColorArg(state, 5));
    return LastArgument(state);
}

SkinCanvas::Align AlignmentOf(const QString &name)
{
    if (name == u"Center")
        return SkinCanvas::Align::Center;
    if (name == u"Right")
        return SkinCanvas::Align::Right;
    // Any other name, including one in different case such as "center", falls back to Left.
    return SkinCanvas::Align::Left;
}

int DrawString(lua_State *state)
{
    if (!Fits(state, "nnnnssns"))
        return ArgumentError(state, "DrawString");
    SkinHost &host = HostOf(state);
    // Arguments: rectangle 1-4, text 5, alignment name 6, font slot 7, colour 8.
    host.Canvas().DrawTextInRect(RectArgs(state, 1), ExpandSkinPlaceholders(TextArg(state, 5), host.State()),
                                 AlignmentOf(TextArg(state, 6)), host.Font(IntArg(state, 7)), ColorArg(state, 8));
    return LastArgument(state);
}

int DrawText(lua_State *state)
{
    if (!Fits(state, "nnsns"))
        return ArgumentError(state, "DrawText");
    SkinHost &host = HostOf(state);
    // Arguments: x 1, y 2, text 3, font slot 4, colour 5.
    host.Canvas().DrawTextAt(QPoint(IntArg(state, 1), IntArg(state, 2)),
                             ExpandSkinPlaceholders(TextArg(state, 3), host.State()), host.Font(IntArg(state, 4)),
                             ColorArg(state, 5));
    return LastArgument(state);
}

// The glyphs of the current pronunciation, one after another from the point, while the
// dialog shows no pronunciation text and the learner wants the symbols drawn.
void DrawPronunciationGlyphs(SkinHost &host, QPoint at)
{
    const SkinDialogState &state = host.State();
    if (!state.pronunciationText.isEmpty() || !state.showPronounce || !state.showPronounceByImage)
        return;
    int x = at.x();
    const int height = PhonemeSymbolTable::kGlyphHeight;
    for (const quint8 code : state.pronunciationCodes) {
        // Codes past the width table are skipped without moving x, so a bad code leaves no gap.
        if (code >= std::size(PhonemeSymbolTable::kGlyphWidths))
            continue;
        const int width = PhonemeSymbolTable::kGlyphWidths[code];
        // The glyph sheet stacks the glyphs vertically. Code c is read from rows c*height to
        // (c+1)*height, with the width taken from the table, and placed at x, which then moves by
        // that width.
        host.Canvas().DrawImage(SkinCanvas::kGlyphImage, SkinRect{0, height * code, width, height * (code + 1)},
                                SkinRect{x, at.y(), x + width, at.y() + height});
        x += width;
    }
}

int DrawImage(lua_State *state)
{
    if (!Fits(state, "nnnnnnnnn"))
        return ArgumentError(state, "DrawImage");
    const int image = IntArg(state, 1);
    SkinHost &host = HostOf(state);
    // For the glyph picture only arguments 6 and 7, the target's top-left, are used. The source
    // rectangle and the target size are ignored.
    if (image == SkinCanvas::kGlyphImage) {
        DrawPronunciationGlyphs(host, QPoint(IntArg(state, 6), IntArg(state, 7)));
        return LastArgument(state);
    }
    // A slot that was never loaded, or whose load failed, raises the error. So does
    // kBackgroundImage, which lies outside 0..19 and so cannot be drawn from a script.
    const bool loaded = image >= 0 && image < SkinCanvas::kImageSlotCount && !host.Canvas().ImageSize(image).isEmpty();
    if (!loaded) {
        lua_pushfstring(state, "DrawImage : 画像ファイル %d が読み込まれていません", image);
        return lua_error(state);
    }
    // Source is arguments 2-5 and target is 6-9, each given as left, top, right, bottom.
    host.Canvas().DrawImage(image, RectArgs(state, 2), RectArgs(state, 6));
    return LastArgument(state);
}

int MoveEdit(lua_State *state)
{
    // Arguments: rectangle 1-4, edit name 5, then an optional font slot 6, text colour 7 and back
    // colour 8.
    if (!Fits(state, "nnnns|nss"))
        return ArgumentError(state, "MoveEdit");
    const std::optional<SkinControls::Edit> edit = SkinControls::EditNamed(TextArg(state, 5));
    // An unknown edit name is not an error: nothing moves and the last argument is returned.
    if (!edit)
        return LastArgument(state);
    SkinHost &host = HostOf(state);
    SkinDialogPort &dialog = host.Dialog();
    dialog.MoveControl(edit->id, RectArgs(state, 1));

    int fontSlot = edit->fontSlot;
    // kHintFontSlots marks an edit that takes the hint font when that slot holds one, and the
    // default slot otherwise.
    if (fontSlot == SkinControls::kHintFontSlots)
        fontSlot = host.Font(SkinControls::kHintFontSlot) ? SkinControls::kHintFontSlot : SkinControls::kDefaultFontSlot;
    const int top = lua_gettop(state);
    // A script slot of 0 or less keeps the slot chosen above, so a script cannot pick slot 0 this
    // way.
    if (top >= 6 && IntArg(state, 6) > 0)
        fontSlot = IntArg(state, 6);
    if (const SkinFontSpec *font = host.Font(fontSlot))
        dialog.SetControlFont(edit->id, *font);

    // A script colour overrides the edit's own. When neither is given, the text colour is left as
    // it was.
    const std::optional<SkinColor> textColor = top >= 7 ? std::optional(ColorArg(state, 7)) : edit->textColor;
    if (textColor)
        dialog.SetControlTextColor(edit->id, *textColor);
    if (top >= 8)
        dialog.SetControlBackColor(edit->id, ColorArg(state, 8));
    return LastArgument(state);
}

int MoveButton(lua_State *state)
{
    if (!Fits(state, "nnnnsss"))
        return ArgumentError(state, "MoveButton");
    const std::optional<int> id = SkinControls::ButtonNamed(TextArg(state, 5));
    if (!id)
        return LastArgument(state);
    SkinDialogPort &dialog = HostOf(state).Dialog();
    dialog.MoveControl(*id, RectArgs(state, 1));
    dialog.SetButtonCaption(*id, TextArg(state, 6));
    const QString how = TextArg(state, 7);
    // Function buttons are always shown normally, whatever the seventh argument says. An unknown
    // word leaves the button's state unchanged.
    if (SkinControls::IsFunctionButton(*id) || how == u"Normal")
        dialog.ShowControl(*id, SkinDialogPort::Show::Normal);
    else if (how == u"Hide")
        dialog.ShowControl(*id, SkinDialogPort::Show::Hide);
    else if (how == u"Disable")
        dialog.ShowControl(*id, SkinDialogPort::Show::Disabled);
    return LastArgument(state);
}

int MoveBar(lua_State *state)
{
    if (!Fits(state, "nnnns"))
        return ArgumentError(state, "MoveBar");
    // Unknown bar names are ignored, as unknown edits are.
    if (const std::optional<int> id = SkinControls::BarNamed(TextArg(state, 5)))
        HostOf(state).Dialog().MoveControl(*id, RectArgs(state, 1));
    return LastArgument(state);
}

int LoadImageFile(lua_State *state)
{
    if (!Fits(state, "ns"))
        return ArgumentError(state, "LoadImageFile");
    const int image = IntArg(state, 1);
    // A number that is too large gets its own message; a negative number falls to the general
    // argument error, which is checked second.
    if (image >= SkinCanvas::kImageSlotCount) {
        lua_pushfstring(state, "LoadImageFile : 画像番号(%d)が大きすぎます", image);
        return lua_error(state);
    }
    if (image < 0)
        return ArgumentError(state, "LoadImageFile");
    const char *file = lua_tostring(state, 2);
    bool loaded = false;
    {
        SkinHost &host = HostOf(state);
        const QString path = SkinPathResolver::Resolve(host.SkinFolder(), QString::fromUtf8(file));
        // An unresolvable name frees the slot and then still raises the load error, so the
        // previous picture is gone either way, as it is when LoadImage fails.
        if (path.isEmpty())
            host.Canvas().FreeImage(image);
        else
            loaded = host.Canvas().LoadImage(image, path);
    }
    if (!loaded) {
        // file points into the Lua string at index 2, which stays on the stack, so it is still
        // usable after the block.
        lua_pushfstring(state, "LoadImageFile : 画像ファイルの読み込みに失敗しました\n 画像番号：%d\n 画像ファイル名：%s",
                        image, file);
        return lua_error(state);
    }
    return LastArgument(state);
}

int CreateFont(lua_State *state)
{
    if (!Fits(state, "ns"))
        return ArgumentError(state, "CreateFont");
    const int slot = IntArg(state, 1);
    // As in LoadImageFile, a slot that is too large gets its own message and a negative one gets
    // the general error.
    if (slot >= SkinHost::kFontSlotCount) {
        lua_pushfstring(state, "CreateFont : フォント番号(%d)が大きすぎます", slot);
        return lua_error(state);
    }
    if (slot < 0)
        return ArgumentError(state, "CreateFont");
    const char *definition = lua_tostring(state, 2);
    bool valid = false;
    {
        // A failed parse sets no font, so the slot keeps whatever font it had.
        SkinFontSpec font;
        valid = ParseFontSpec(QString::fromUtf8(definition), font);
        if (valid)
            HostOf(state).SetFont(slot, font);
    }
    if (!valid) {
        lua_pushfstring(state, "CreateFont : フォント定義が間違っています\n%s", definition);
        return lua_error(state);
    }
    TracePrintf("CreateFont : ok, %d, %s\n", slot, definition);
    return LastArgument(state);
}

int LoadUserVar(lua_State *state)
{
    if (!Fits(state, "sss"))
        return ArgumentError(state, "LoadUserVar");
    const char *type = lua_tostring(state, 2);
    // The type must be exactly "font", "color" or "imagefile"; case matters.
    const bool font = std::strcmp(type, "font") == 0;
    const bool color = std::strcmp(type, "color") == 0;
    if (!font && !color && std::strcmp(type, "imagefile") != 0) {
        lua_pushstring(state, "LoadUserVar : 変数タイプが不正です");
        return lua_error(state);
    }
    // The learner's choice of a font or colour; a picture file is always the skin's own.
    if (font || color) {
        const CSkinUserVars &values = HostOf(state).UserVars();
        const QMap<QString, QString> &chosen = font ? values.fontValues : values.colorValues;
        const auto found = chosen.constFind(TextArg(state, 1));
        if (found != chosen.constEnd()) {
            PushText(state, *found);
            return 1;
        }
    }
    // Argument 3 is the default. It is returned for "imagefile", and for a font or colour the
    // learner has not chosen.
    lua_pushvalue(state, 3);
    return 1;
}

int Speak(lua_State *state)
{
    if (!Fits(state, ""))
        return ArgumentError(state, "Speak");
    TracePrintf("ZEL_Speak\n");
    HostOf(state).Dialog().SpeakNextAnswer();
    // Returns 1 rather than the last argument.
    lua_pushnumber(state, 1);
    return 1;
}

int QVoiceSpeak(lua_State *state)
{
    if (!Fits(state, ""))
        return ArgumentError(state, "QVoiceSpeak");
    TracePrintf("ZEL_QVoiceSpeak\n");
    HostOf(state).Dialog().PlayQuestionVoice();
    lua_pushnumber(state, 1);
    return 1;
}

int IsShiftKeyDown(lua_State *state)
{
    if (!Fits(state, ""))
        return ArgumentError(state, "IsShiftKeyDown");
    // The key state comes back as the number 1 or 0, not a Lua boolean, and 0 counts as true in a
    // Lua condition.
    lua_pushnumber(state, HostOf(state).Dialog().IsShiftDown() ? 1 : 0);
    return 1;
}

int IsControlKeyDown(lua_State *state)
{
    if (!Fits(state, ""))
        return ArgumentError(state, "IsControlKeyDown");
    lua_pushnumber(state, HostOf(state).Dialog().IsControlDown() ? 1 : 0);
    return 1;
}

} // namespace

void SkinApi::Register(CLuaState &lua, SkinHost &host)
{
    // These names are the ZEL fields scripts call; all 21 functions are bound to the same host.
    static const std::pair<const char *, CLuaState::CFunction> kFunctions[] = {
        {"Alert", Alert},
        {"GetScriptFolderPath", GetScriptFolderPath},
        {"GetTickCount", GetTickCount},
        {"GetWindowSize", GetWindowSize},
        {"DoFile", DoFile},
        {"DrawLine", DrawLine},
        {"DrawBorder", DrawBorder},
        {"FillRect", FillRect},
        {"DrawString", DrawString},
        {"DrawText", DrawText},
        {"DrawImage", DrawImage},
        {"MoveEdit", MoveEdit},
        {"MoveButton", MoveButton},
        {"MoveBar", MoveBar},
        {"LoadImageFile", LoadImageFile},
        {"CreateFont", CreateFont},
        {"LoadUserVar", LoadUserVar},
        {"Speak", Speak},
        {"QVoiceSpeak", QVoiceSpeak},
        {"IsShiftKeyDown", IsShiftKeyDown},
        {"IsControlKeyDown", IsControlKeyDown},
    };
    for (const auto &[name, function] : kFunctions)
        lua.SetFunctionField(name, function, &host);
}
