#include "study/skin/BoundedLuaLibrary.h"

#include "study/skin/CLuaState.h"
#include "study/skin/LuaPattern.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <lua.hpp>

// Lua raises its errors with longjmp, which runs no destructor: the functions here keep
// no object that needs one while they call into Lua.

namespace {

// Copying bytes in one block costs about this many per step of a Lua instruction, making
// a new text (fresh memory) this many, and the library functions that go through a text
// byte by byte about a step for each two.
constexpr qint64 kCopiedBytesPerStep = 64;
constexpr qint64 kMadeBytesPerStep = 16;
constexpr qint64 kVisitedBytesPerStep = 2;
const char kSpecials[] = "^$*+?.([%-";

qint64 BytesToSteps(std::size_t bytes, qint64 bytesPerStep = kCopiedBytesPerStep)
{
    return qint64(bytes) / bytesPerStep + 1;
}

// A position as Lua takes it: negative counts from the end, 1 is the first byte.
std::ptrdiff_t RelativePosition(lua_Integer position, std::size_t length)
{
    if (position < 0)
        position += lua_Integer(length) + 1;
    return position >= 0 ? std::ptrdiff_t(position) : 0;
}

int RaiseFor(lua_State *state, const LuaPattern &pattern, LuaPattern::Outcome outcome)
{
    if (outcome == LuaPattern::Outcome::TooLong)
        return CLuaState::StopTooLong(state);
    return luaL_error(state, "%s", pattern.Error());
}

void PushOneCapture(lua_State *state, const LuaPattern &pattern, int index, const char *start, const char *end)
{
    if (index >= pattern.CaptureCount()) {
        if (index != 0)
            luaL_error(state, "invalid capture index");
        lua_pushlstring(state, start, std::size_t(end - start));
        return;
    }
    const LuaPattern::Capture &capture = pattern.CaptureAt(index);
    if (capture.length == LuaPattern::kUnfinished)
        luaL_error(state, "unfinished capture");
    if (capture.length == LuaPattern::kPosition)
        lua_pushinteger(state, lua_Integer(capture.start - pattern.SubjectBegin() + 1));
    else
        lua_pushlstring(state, capture.start, std::size_t(capture.length));
}

// The captures, or the whole match when the pattern has none and start is given.
int PushCaptures(lua_State *state, const LuaPattern &pattern, const char *start, const char *end)
{
    const int count = pattern.CaptureCount() == 0 && start ? 1 : pattern.CaptureCount();
    luaL_checkstack(state, count, "too many captures");
    for (int i = 0; i < count; ++i)
        PushOneCapture(state, pattern, i, start, end);
    return count;
}

int FindOrMatch(lua_State *state, bool find)
{
    std::size_t subjectSize = 0;
    std::size_t patternSize = 0;
    const char *subject = luaL_checklstring(state, 1, &subjectSize);
    const char *patternText = luaL_checklstring(state, 2, &patternSize);
    std::ptrdiff_t init = RelativePosition(luaL_optinteger(state, 3, 1), subjectSize) - 1;
    if (init < 0)
        init = 0;
    else if (std::size_t(init) > subjectSize)
        init = std::ptrdiff_t(subjectSize);

    if (find && (lua_toboolean(state, 4) || std::strpbrk(patternText, kSpecials) == nullptr)) {
        // A plain search, in linear time.
        CLuaState::Charge(state, BytesToSteps(subjectSize - std::size_t(init)));
        const void *found = memmem(subject + init, subjectSize - std::size_t(init), patternText, patternSize);
        if (found) {
            const std::ptrdiff_t at = static_cast<const char *>(found) - subject;
            lua_pushinteger(state, lua_Integer(at + 1));
            lua_pushinteger(state, lua_Integer(at + std::ptrdiff_t(patternSize)));
            return 2;
        }
        lua_pushnil(state);
        return 1;
    }

    LuaPattern pattern(subject, subjectSize, patternText, patternSize, CLuaState::Budget(state));
    const bool anchored = *patternText == '^';
    const char *body = anchored ? patternText + 1 : patternText;
    const char *at = subject + init;
    do {
        const char *end = nullptr;
        const LuaPattern::Outcome outcome = pattern.MatchAt(at, body, end);
        if (outcome == LuaPattern::Outcome::Matched) {
            if (!find)
                return PushCaptures(state, pattern, at, end);
            lua_pushinteger(state, lua_Integer(at - subject + 1));
            lua_pushinteger(state, lua_Integer(end - subject));
            return PushCaptures(state, pattern, nullptr, nullptr) + 2;
        }
        if (outcome != LuaPattern::Outcome::NoMatch)
            return RaiseFor(state, pattern, outcome);
    } while (at++ < subject + subjectSize && !anchored);
    lua_pushnil(state);
    return 1;
}

int Find(lua_State *state)
{
    return FindOrMatch(state, true);
}

int Match(lua_State *state)
{
    return FindOrMatch(state, false);
}

// The iterator of gmatch; its upvalues are the subject, the pattern and where to go on.
int NextMatch(lua_State *state)
{
    std::size_t subjectSize = 0;
    std::size_t patternSize = 0;
    const char *subject = lua_tolstring(state, lua_upvalueindex(1), &subjectSize);
    const char *patternText = lua_tolstring(state, lua_upvalueindex(2), &patternSize);
    LuaPattern pattern(subject, subjectSize, patternText, patternSize, CLuaState::Budget(state));
    for (const char *at = subject + lua_tointeger(state, lua_upvalueindex(3)); at <= subject + subjectSize; ++at) {
        const char *end = nullptr;
        const LuaPattern::Outcome outcome = pattern.MatchAt(at, patternText, end);
        if (outcome == LuaPattern::Outcome::NoMatch)
            continue;
        if (outcome != LuaPattern::Outcome::Matched)
            return RaiseFor(state, pattern, outcome);
        // An empty match moves on by one, or the iteration would never end.
        const lua_Integer next = lua_Integer(end - subject) + (end == at ? 1 : 0);
        lua_pushinteger(state, next);
        lua_replace(state, lua_upvalueindex(3));
        return PushCaptures(state, pattern, at, end);
    }
    return 0;
}

int GMatch(lua_State *state)
{
    luaL_checkstring(state, 1);
    luaL_checkstring(state, 2);
    lua_settop(state, 2);
    lua_pushinteger(state, 0);
    lua_pushcclosure(state, NextMatch, 3);
    return 1;
}

// A text replacement: "%0" is the whole match, "%1".."%9" the captures, "%x" is x.
void AddTextReplacement(lua_State *state, luaL_Buffer &buffer, const LuaPattern &pattern, const char *start,
                        const char *end)
{
    std::size_t size = 0;
    const char *text = lua_tolstring(state, 3, &size);
    CLuaState::Charge(state, BytesToSteps(size, kVisitedBytesPerStep));
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] != '%') {
            luaL_addchar(&buffer, text[i]);
            continue;
        }
        ++i;
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            luaL_addchar(&buffer, text[i]);
        } else if (text[i] == '0') {
            luaL_addlstring(&buffer, start, std::size_t(end - start));
        } else {
            PushOneCapture(state, pattern, text[i] - '1', start, end);
            luaL_addvalue(&buffer);
        }
    }
}

void AddReplacement(lua_State *state, luaL_Buffer &buffer, const LuaPattern &pattern, const char *start,
                    const char *end)
{
    switch (lua_type(state, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        AddTextReplacement(state, buffer, pattern, start, end);
        return;
    case LUA_TFUNCTION: {
        lua_pushvalue(state, 3);
        const int count = PushCaptures(state, pattern, start, end);
        lua_call(state, count, 1);
        break;
    }
    case LUA_TTABLE:
        PushOneCapture(state, pattern, 0, start, end);
        lua_gettable(state, 3);
        break;
    }
    // false or nil keeps the match as it was.
    if (!lua_toboolean(state, -1)) {
        lua_pop(state, 1);
        lua_pushlstring(state, start, std::size_t(end - start));
    } else if (!lua_isstring(state, -1)) {
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    }
    luaL_addvalue(&buffer);
}

int GSub(lua_State *state)
{
    std::size_t subjectSize = 0;
    std::size_t patternSize = 0;
    const char *subject = luaL_checklstring(state, 1, &subjectSize);
    const char *patternText = luaL_checklstring(state, 2, &patternSize);
    const int replacementType = lua_type(state, 3);
    const int maxReplacements = luaL_optint(state, 4, int(qMin<std::size_t>(subjectSize + 1, INT_MAX)));
    luaL_argcheck(state,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING
                      || replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    const bool anchored = *patternText == '^';
    const char *body = anchored ? patternText + 1 : patternText;
    LuaPattern pattern(subject, subjectSize, patternText, patternSize, CLuaState::Budget(state));
    const char *at = subject;
    const char *subjectEnd = subject + subjectSize;
    int count = 0;
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    while (count < maxReplacements) {
        const char *end = nullptr;
        const LuaPattern::Outcome outcome = pattern.MatchAt(at, body, end);
        if (outcome == LuaPattern::Outcome::TooLong || outcome == LuaPattern::Outcome::Malformed)
            return RaiseFor(state, pattern, outcome);
        const bool matched = outcome == LuaPattern::Outcome::Matched;
        if (matched) {
            ++count;
            AddReplacement(state, buffer, pattern, at, end);
        }
        if (matched && end > at)
            at = end;
        else if (at < subjectEnd)
            luaL_addchar(&buffer, *at++);
        else
            break;
        if (anchored)
            break;
    }
    luaL_addlstring(&buffer, at, std::size_t(subjectEnd - at));
    luaL_pushresult(&buffer);
    lua_pushinteger(state, count);
    return 2;
}

// The text n times, built by doubling; its size is known before anything is made, so a
// count that no memory could hold fails at once and an empty text costs nothing.
int Rep(lua_State *state)
{
    std::size_t size = 0;
    const char *text = luaL_checklstring(state, 1, &size);
    const lua_Integer count = luaL_checkinteger(state, 2);
    if (count <= 0 || size == 0) {
        lua_pushliteral(state, "");
        return 1;
    }
    if (std::size_t(count) > CLuaState::kMemoryLimit / size)
        return luaL_error(state, "not enough memory");
    const std::size_t total = size * std::size_t(count);
    CLuaState::Charge(state, BytesToSteps(total, kMadeBytesPerStep));
    char *scratch = static_cast<char *>(lua_newuserdata(state, total));
    std::memcpy(scratch, text, size);
    for (std::size_t filled = size; filled < total;) {
        const std::size_t copied = qMin(filled, total - filled);
        std::memcpy(scratch + filled, scratch, copied);
        filled += copied;
    }
    lua_pushlstring(state, scratch, total);
    return 1;
}

// Calls the library function in the first upvalue after charging the size of the texts
// among its arguments: what it does in C is at most linear in them.
int ChargedByTextSize(lua_State *state)
{
    std::size_t bytes = 0;
    for (int i = 1, top = lua_gettop(state); i <= top; ++i) {
        if (lua_type(state, i) == LUA_TSTRING)
            bytes += lua_objlen(state, i);
    }
    CLuaState::Charge(state, BytesToSteps(bytes, kVisitedBytesPerStep) + lua_gettop(state));
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// table.sort and table.concat, charged by the length of the table first: sorting does
// n log n comparisons in C when no function is given.
int ChargedByTableLength(lua_State *state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    const double length = double(lua_objlen(state, 1));
    CLuaState::Charge(state, qint64(length * std::max(1.0, std::log2(length + 1))) + 1);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// collectgarbage without "stop", "restart", "setpause" and "setstepmul", a collection
// charged by the size of the heap it walks.
int CollectGarbage(lua_State *state)
{
    static const char *const kOptions[] = {"collect", "count", "step", nullptr};
    const int option = luaL_checkoption(state, 1, "collect", kOptions);
    const int kilobytes = lua_gc(state, LUA_GCCOUNT, 0);
    if (option == 1) {
        lua_pushnumber(state, kilobytes + lua_gc(state, LUA_GCCOUNTB, 0) / 1024.0);
        return 1;
    }
    CLuaState::Charge(state, BytesToSteps(std::size_t(kilobytes) * 1024));
    if (option == 2) {
        lua_pushboolean(state, lua_gc(state, LUA_GCSTEP, luaL_optint(state, 2, 0)));
        return 1;
    }
    lua_pushnumber(state, lua_gc(state, LUA_GCCOLLECT, 0));
    return 1;
}

// The handler a script gave to xpcall, in the first upvalue, except for the error that
// stopped a script for running too long: that error is raised from the instruction
// count, where Lua counts nothing, so a handler run then could loop for ever.
int GuardedHandler(lua_State *state)
{
    if (CLuaState::Budget(state) <= 0)
        return 1;
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

int XPCall(lua_State *state)
{
    luaL_checkany(state, 2);
    lua_settop(state, 2);
    lua_pushcclosure(state, GuardedHandler, 1);
    lua_insert(state, 1); // the handler below the function called
    const int status = lua_pcall(state, 0, LUA_MULTRET, 1);
    lua_pushboolean(state, status == 0);
    lua_replace(state, 1);
    return lua_gettop(state);
}

void SetField(lua_State *state, const char *name, lua_CFunction function)
{
    lua_pushstring(state, name);
    lua_pushcfunction(state, function);
    lua_rawset(state, -3);
}

// Wraps the function in field name of the table on top in a closure of wrapper.
void WrapField(lua_State *state, const char *name, lua_CFunction wrapper)
{
    lua_pushstring(state, name);
    lua_pushstring(state, name);
    lua_rawget(state, -3);
    lua_pushcclosure(state, wrapper, 1);
    lua_rawset(state, -3);
}

void PushGlobal(lua_State *state, const char *name)
{
    lua_pushstring(state, name);
    lua_rawget(state, LUA_GLOBALSINDEX);
}

void SetGlobal(lua_State *state, const char *name, lua_CFunction function)
{
    lua_pushstring(state, name);
    if (function)
        lua_pushcfunction(state, function);
    else
        lua_pushnil(state);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

} // namespace

void OpenBoundedLibrary(lua_State *state)
{
    // The string table is also the __index of every text, so methods change with it.
    PushGlobal(state, LUA_STRLIBNAME);
    SetField(state, "find", Find);
    SetField(state, "match", Match);
    SetField(state, "gmatch", GMatch);
    SetField(state, "gsub", GSub);
    SetField(state, "rep", Rep);
    // The old name of gmatch, where the library still has it.
    lua_pushliteral(state, "gfind");
    lua_rawget(state, -2);
    const bool hasOldName = !lua_isnil(state, -1);
    lua_pop(state, 1);
    if (hasOldName)
        SetField(state, "gfind", GMatch);
    for (const char *name : {"byte", "char", "format", "lower", "upper", "reverse", "sub"})
        WrapField(state, name, ChargedByTextSize);
    lua_pop(state, 1);

    PushGlobal(state, LUA_TABLIBNAME);
    for (const char *name : {"sort", "concat"})
        WrapField(state, name, ChargedByTableLength);
    lua_pop(state, 1);

    SetGlobal(state, "newproxy", nullptr);
    SetGlobal(state, "collectgarbage", CollectGarbage);
    SetGlobal(state, "xpcall", XPCall);
}
