#pragma once

class CLuaState;
class SkinHost;

// The functions a skin calls through its table ZEL to draw the study dialog and place its
// controls. Each checks its arguments: a wrong number or type raises the script error
// "<name> : 引数エラー". A function without a result of its own gives back its last
// argument.
class SkinApi
{
public:
    // Sets the functions, bound to the host, into the table on top of the state's stack.
    static void Register(CLuaState &lua, SkinHost &host);
};
