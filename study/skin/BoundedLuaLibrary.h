#pragma once

struct lua_State;

// Puts bounded versions in place of the library functions of a skin state that would
// otherwise run inside C for as long as a script likes, out of reach of the instruction
// count: string.find, match, gmatch and gsub match patterns step by step against the
// call's budget (LuaPattern); string.rep and the other string functions, table.sort and
// table.concat and collectgarbage charge their work to it first. newproxy is removed and
// collectgarbage keeps only "collect", "count" and "step": a script makes no finalizer
// and cannot stop the collector. xpcall's handler is not run for the error that stops a
// script, since it would run with the count off. Call after the string, table and base
// libraries are open.
void OpenBoundedLibrary(lua_State *state);
