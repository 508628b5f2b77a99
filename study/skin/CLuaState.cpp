/*
 * Builds and runs the sandboxed Lua state. The constructor makes the state with a counting
 * allocator, sets a panic handler and opens the trimmed libraries; after that the host loads text
 * with RunText or DoFile and calls globals with Call. Every run goes through ProtectedCall, which
 * resets the instruction budget and timer only at the outermost level and installs a count hook.
 * CountInstructions and Charge draw on the same instructionsLeft_, and both end in StopTooLong.
 * The allocator and the hook find their CLuaState through the allocator's user pointer (Of). The
 * table helpers act on the value on top of the stack: a caller pushes a table with PushGlobalTable
 * or PushFieldTable, sets fields, then removes it with Pop.
 */
#include "study/skin/CLuaState.h"

#include "platform/TextCodec.h"
#include "platform/Trace.h"
#include "study/skin/BoundedLuaLibrary.h"
#include "study/skin/SkinMessageSink.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <lua.hpp>

namespace {

const char kTooLongMessage[] = "スクリプトの実行が長すぎるため中断しました";
const char kPrecompiledMessage[] = "コンパイル済みのチャンクは読み込めません";

// print writes each argument's text followed by a tab, then a line end, to the standard
// output.
int Print(lua_State *state)
{
    // The line is made whole first, so that it reaches the output in one piece.
    QByteArray line;
    const int count = lua_gettop(state);
    for (int i = 1; i <= count; ++i) {
        // lua_isstring is also true for numbers, so print(1, nil) builds "1\tnil\t\n": the number
        // by its text and nil by its type name.
        if (lua_isstring(state, i)) {
            size_t length = 0;
            const char *text = lua_tolstring(state, i, &length);
            line.append(text, qsizetype(length));
        } else {
            line.append(luaL_typename(state, i));
        }
        line.append('\t');
    }
    line.append('\n');
    Trace(line);
    return 0;
}

// loadstring for text only: precompiled code is refused, as the 5.1 machine does not
// check it and crafted code could reach outside the sandbox.
int LoadString(lua_State *state)
{
    size_t length = 0;
    const char *text = luaL_checklstring(state, 1, &length);
    // Without a second argument the chunk is named by its own text.
    const char *name = luaL_optstring(state, 2, text);
    // A precompiled chunk starts with LUA_SIGNATURE, and only its first byte is tested. An empty
    // text passes and loads as an empty chunk. The refusal returns nil and a message instead of
    // raising, the same as a compile error.
    if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(state);
        lua_pushstring(state, kPrecompiledMessage);
        return 2;
    }
    // On success the compiled function is the only result.
    if (luaL_loadbuffer(state, text, length, name) == 0)
        return 1;
    // luaL_loadbuffer left its message on top; nil is slid under it so the results are nil,
    // message.
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

// _ALERT and _ERRORMESSAGE: a text argument is shown in a box.
int Alert(lua_State *state)
{
    // lua_type rather than lua_isstring, so numbers and every other value are ignored. The sink is
    // the light userdata InstallAlert stored as upvalue 1.
    if (lua_type(state, 1) == LUA_TSTRING) {
        auto *sink = static_cast<SkinMessageSink *>(lua_touserdata(state, lua_upvalueindex(1)));
        sink->ShowMessage(QStringLiteral("ZEL-Lua"), QString::fromUtf8(lua_tostring(state, 1)));
    }
    return 0;
}

// Every call is protected, so a panic means a broken host; Lua ends the program after it.
int Panic(lua_State *state)
{
    // The error value is on top of the stack when Lua calls the panic function.
    TraceErrorPrintf("Lua: unprotected error: %s\n", lua_isstring(state, -1) ? lua_tostring(state, -1) : "?");
    return 0;
}

void OpenLibrary(lua_State *state, lua_CFunction open, const char *name)
{
    // Each library opener is called through Lua with the library name as its argument; the base
    // library gets an empty name.
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

void SetGlobal(lua_State *state, const char *name)
{
    // The value to store must already be on top. The name is pushed and moved under it so
    // lua_rawset gets key then value, and both are popped. Raw access means a metatable a script
    // sets on the globals is never run from here.
    lua_pushstring(state, name);
    lua_insert(state, -2);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

void PushGlobal(lua_State *state, const char *name)
{
    // Leaves the global's value, or nil when it is absent, on top, without running __index.
    lua_pushstring(state, name);
    lua_rawget(state, LUA_GLOBALSINDEX);
}

} // namespace

CLuaState::CLuaState()
{
    // The allocator receives this object as its user pointer, which is how Of finds it from a bare
    // lua_State.
    state_ = lua_newstate(&CLuaState::Allocate, this);
    if (!state_)
        qFatal("CLuaState: no memory for a Lua state");
    // A panic handler that returns lets Lua end the program, as the comment on Panic states.
    lua_atpanic(state_, Panic);
    OpenSandbox();
}

CLuaState::~CLuaState()
{
    // lua_close frees every block through Allocate, which still updates this object's memoryUsed_.
    lua_close(state_);
}

void CLuaState::OpenSandbox()
{
    OpenLibrary(state_, luaopen_base, "");
    OpenLibrary(state_, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(state_, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(state_, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(state_, luaopen_os, LUA_OSLIBNAME);

    // Setting these to nil removes file access. It also removes load, whose reader function could
    // supply precompiled code past the first-byte test in LoadString.
    for (const char *name : {"dofile", "loadfile", "load"}) {
        lua_pushnil(state_);
        SetGlobal(state_, name);
    }
    lua_pushcfunction(state_, LoadString);
    SetGlobal(state_, "loadstring");
    lua_pushcfunction(state_, Print);
    SetGlobal(state_, "print");
    // Must follow the string, table and base libraries, whose functions it replaces.
    OpenBoundedLibrary(state_);

    // os keeps only its clock and calendar functions.
    PushGlobal(state_, LUA_OSLIBNAME);
    // The full os table is at -2 and the new one at -1. Each pass pushes the name twice, which
    // puts the full table at -4. lua_rawget then replaces the second name with the function, and
    // lua_rawset stores it in the new table at -3.
    lua_newtable(state_);
    for (const char *name : {"time", "clock", "date"}) {
        lua_pushstring(state_, name);
        lua_pushstring(state_, name);
        lua_rawget(state_, -4);
        lua_rawset(state_, -3);
    }
    // The trimmed table becomes the global os. The full one is still on the stack and is dropped
    // next.
    SetGlobal(state_, LUA_OSLIBNAME);
    lua_pop(state_, 1);
}

void CLuaState::InstallAlert(SkinMessageSink &sink)
{
    // Each name gets its own closure holding the sink as a light userdata, so the sink must
    // outlive every script call that can reach them.
    for (const char *name : {"_ALERT", "_ERRORMESSAGE"}) {
        lua_pushlightuserdata(state_, &sink);
        lua_pushcclosure(state_, Alert, 1);
        SetGlobal(state_, name);
    }
}

// Counts the bytes Lua holds in memoryUsed_ against memoryLimit_. Shrinking is never refused.
// Growth past the limit returns null; for example, with limit 1000 and 900 used, growing a 50-byte
// block to 200 needs 150 more, and 1050 > 1000 is refused.
void *CLuaState::Allocate(void *self, void *block, std::size_t oldSize, std::size_t newSize)
{
    auto *lua = static_cast<CLuaState *>(self);
    if (newSize == 0) {
        std::free(block);
        lua->memoryUsed_ -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && lua->memoryUsed_ + (newSize - oldSize) > lua->memoryLimit_)
        return nullptr; // Lua raises "not enough memory"
    void *grown = std::realloc(block, newSize);
    // When realloc fails the old block is untouched, so the count stays as it was.
    if (grown)
        lua->memoryUsed_ = lua->memoryUsed_ - oldSize + newSize;
    return grown;
}

CLuaState &CLuaState::Of(lua_State *state)
{
    void *self = nullptr;
    lua_getallocf(state, &self);
    return *static_cast<CLuaState *>(self);
}

void CLuaState::CountInstructions(lua_State *state, lua_Debug *)
{
    CLuaState &lua = Of(state);
    // The hook fires every lua_gethookcount instructions: kHookInterval normally, 1 after
    // StopTooLong. So it takes that many from the budget; a budget of 10,000,000 at 1000 per hook
    // lasts about 10,000 hooks.
    lua.instructionsLeft_ -= lua_gethookcount(state);
    // The clock is checked only here, so a call over kTimeLimitMsec is stopped at the next hook
    // after the time runs out.
    if (lua.instructionsLeft_ > 0 && lua.callTimer_.elapsed() > kTimeLimitMsec)
        lua.instructionsLeft_ = 0;
    if (lua.instructionsLeft_ > 0)
        return;
    StopTooLong(state);
}

qint64 &CLuaState::Budget(lua_State *state)
{
    return Of(state).instructionsLeft_;
}

void CLuaState::Charge(lua_State *state, qint64 steps)
{
    qint64 &budget = Budget(state);
    // Steps charged by C functions come from the same counter the hook uses, so work inside C and
    // Lua instructions share one budget per call.
    budget -= steps;
    if (budget <= 0)
        StopTooLong(state);
}

int CLuaState::StopTooLong(lua_State *state)
{
    // Clamps the budget to zero or below, so RanTooLong reports true and every later hook finds
    // nothing left. A budget already negative keeps its value.
    Of(state).instructionsLeft_ = qMin<qint64>(Of(state).instructionsLeft_, 0);
    // From now on every instruction fails, so a script cannot catch the error with pcall
    // and carry on.
    lua_sethook(state, CountInstructions, LUA_MASKCOUNT, 1);
    // luaL_error does not return; the int type lets a C function write return StopTooLong(state).
    return luaL_error(state, kTooLongMessage);
}

int CLuaState::ProtectedCall(int arguments, int results, QString &error)
{
    // Only the outermost call resets budget, timer and hook interval; a host call made from inside
    // a running script shares what is left. The reset also puts the interval back from 1 to
    // kHookInterval after a stopped call.
    if (depth_ == 0) {
        instructionsLeft_ = instructionLimit_;
        callTimer_.start();
        lua_sethook(state_, CountInstructions, LUA_MASKCOUNT, kHookInterval);
    }
    ++depth_;
    // With no message handler, a failure leaves the error value itself on top.
    const int status = lua_pcall(state_, arguments, results, 0);
    --depth_;
    if (status != 0) {
        error = ErrorText(state_, -1);
        lua_pop(state_, 1);
    }
    // Lua 5.1 does not collect before it gives up on an allocation: what a script stopped
    // at the memory limit left behind is collected now, or the next call from the host
    // would be refused for memory nothing uses any more.
    if (status == LUA_ERRMEM)
        lua_gc(state_, LUA_GCCOLLECT, 0);
    return status;
}

int CLuaState::TruncateToInt(double number)
{
    // The NaN test comes first, since NaN cannot be clamped or converted. For example, 3.9 gives
    // 3, -3.9 gives -3, and 1e20 gives the largest int.
    if (std::isnan(number))
        return 0;
    return int(std::clamp(std::trunc(number), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

QString CLuaState::ErrorText(lua_State *state, int index)
{
    // A number passes lua_isstring, so error(42) reads as "42"; a table or nil gets the fixed
    // note.
    if (lua_isstring(state, index))
        return QString::fromUtf8(lua_tostring(state, index));
    return QStringLiteral("スクリプトでエラーが発生しました");
}

bool CLuaState::RunText(const QByteArray &utf8, const QString &chunkName, QString &error)
{
    // The same first-byte test as LoadString; an empty text passes.
    if (utf8.startsWith(LUA_SIGNATURE[0])) {
        error = QString::fromUtf8(kPrecompiledMessage);
        return false;
    }
    // The '@' prefix makes Lua treat the name as a file name, so messages read like "skin.lua:3:"
    // instead of quoting the source.
    const QByteArray name = (QStringLiteral("@") + chunkName).toUtf8();
    // A syntax error is reported before anything runs; compiling is outside the instruction count.
    if (luaL_loadbuffer(state_, utf8.constData(), size_t(utf8.size()), name.constData()) != 0) {
        error = ErrorText(state_, -1);
        lua_pop(state_, 1);
        return false;
    }
    return ProtectedCall(0, 0, error) == 0;
}

CLuaState::FileResult CLuaState::DoFile(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::CannotOpen;
    const QByteArray bytes = file.readAll();
    // A read error and a precompiled file both come back as CannotOpen, with error left untouched.
    if (file.error() != QFileDevice::NoError || bytes.startsWith(LUA_SIGNATURE[0]))
        return FileResult::CannotOpen;
    const QByteArray utf8 = TextCodec::DecodeTextFile(bytes).toUtf8();
    // The chunk is named by the file name alone, without its folder.
    return RunText(utf8, QFileInfo(path).fileName(), error) ? FileResult::Ran : FileResult::Failed;
}

CLuaState::CallResult CLuaState::Call(const char *function, QString &error)
{
    PushGlobal(state_, function);
    // The function stays on the stack for ProtectedCall, which consumes it. A global that is not a
    // function is popped here, so the stack is left as found.
    if (!lua_isfunction(state_, -1)) {
        lua_pop(state_, 1);
        return CallResult::Missing;
    }
    return ProtectedCall(0, 0, error) == 0 ? CallResult::Done : CallResult::Failed;
}

CLuaState::CallResult CLuaState::Call(const char *function, const QString &argument, double &result, QString &error)
{
    // result stays 0 unless the call succeeds with a number. On failure ProtectedCall has already
    // popped the error, so nothing is left to pop.
    result = 0;
    PushGlobal(state_, function);
    if (!lua_isfunction(state_, -1)) {
        lua_pop(state_, 1);
        return CallResult::Missing;
    }
    const QByteArray text = argument.toUtf8();
    lua_pushlstring(state_, text.constData(), size_t(text.size()));
    // Exactly one result is requested, so Lua pads a missing one with nil or drops extras; the
    // slot is always popped below.
    if (ProtectedCall(1, 1, error) != 0)
        return CallResult::Failed;
    // lua_isnumber accepts numeric texts as well, so a returned "12" gives 12.
    if (lua_isnumber(state_, -1))
        result = lua_tonumber(state_, -1);
    lua_pop(state_, 1);
    return CallResult::Done;
}

QString CLuaState::GlobalText(const char *name) const
{
    PushGlobal(state_, name);
    QString text;
    // A number passes lua_isstring, so a global 5 reads as "5".
    if (lua_isstring(state_, -1))
        text = QString::fromUtf8(lua_tostring(state_, -1));
    lua_pop(state_, 1);
    return text;
}

double CLuaState::GlobalNumber(const char *name) const
{
    PushGlobal(state_, name);
    const double number = lua_isnumber(state_, -1) ? lua_tonumber(state_, -1) : 0;
    lua_pop(state_, 1);
    return number;
}

bool CLuaState::PushGlobalTable(const char *name)
{
    // On true exactly one table is left on top; on false the stack is as before.
    PushGlobal(state_, name);
    if (lua_istable(state_, -1))
        return true;
    if (lua_isnil(state_, -1)) {
        lua_pop(state_, 1);
        lua_newtable(state_);
        // One copy stays on the stack while SetGlobal consumes the other.
        lua_pushvalue(state_, -1);
        SetGlobal(state_, name);
        return true;
    }
    TracePrintf("%s is not a table...\n", name);
    lua_pop(state_, 1);
    TracePrintf(" > statck top:%d\n", lua_gettop(state_));
    return false;
}

void CLuaState::PushFieldTable(const char *name)
{
    lua_pushstring(state_, name);
    // The parent table is at -2 once the name is pushed, and the name is replaced by the field's
    // value. A field holding anything other than a table is overwritten below.
    lua_rawget(state_, -2);
    if (lua_istable(state_, -1))
        return;
    lua_pop(state_, 1);
    lua_newtable(state_);
    lua_pushstring(state_, name);
    lua_pushvalue(state_, -2);
    // After the new table, the name and the copy, the parent is at -4. lua_rawset stores the copy
    // and leaves the new table on top.
    lua_rawset(state_, -4);
}

void CLuaState::SetTextField(const char *name, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    lua_pushstring(state_, name);
    lua_pushlstring(state_, utf8.constData(), size_t(utf8.size()));
    // Key and value put the target table at -3; both are popped, so the table stays on top for the
    // next field.
    lua_rawset(state_, -3);
}

void CLuaState::SetNumberField(const char *name, double number)
{
    lua_pushstring(state_, name);
    lua_pushnumber(state_, number);
    lua_rawset(state_, -3);
}

void CLuaState::SetBoolField(const char *name, bool value)
{
    lua_pushstring(state_, name);
    lua_pushboolean(state_, value);
    lua_rawset(state_, -3);
}

void CLuaState::SetFunctionField(const char *name, CFunction function, void *upvalue)
{
    lua_pushstring(state_, name);
    lua_pushlightuserdata(state_, upvalue);
    // The pointer reaches the function as lua_upvalueindex(1); null is allowed.
    lua_pushcclosure(state_, function, 1);
    lua_rawset(state_, -3);
}

void CLuaState::SetNumberAt(int index, double number)
{
    lua_pushnumber(state_, number);
    // Raw, so a __newindex the script set on the table does not run.
    lua_rawseti(state_, -2, index);
}

void CLuaState::SetNilAt(int index)
{
    lua_pushnil(state_);
    // Storing nil removes the element.
    lua_rawseti(state_, -2, index);
}

void CLuaState::Pop(int count)
{
    lua_pop(state_, count);
}
