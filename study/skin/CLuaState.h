#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <cstddef>

struct lua_State;
struct lua_Debug;
class SkinMessageSink;

// One Lua 5.1 state for skin scripts. Skins are code from outside, so the state is a
// sandbox: it opens only the base library (without dofile, loadfile and load, and with a
// loadstring that takes text only, never precompiled code), string, table and math, and
// os.time, os.clock and os.date. Each call from the host may run a limited number of
// instructions and the state a limited amount of memory, so a runaway script is stopped
// with an error instead of freezing the study dialog. The library functions that work
// inside C (pattern matching, repetition, sorting, collecting garbage) count their work
// against the same budget (BoundedLuaLibrary), a call that runs too long by the clock is
// stopped as well, no script can make a finalizer (which Lua runs uncounted), and no
// error handler of a script runs once a call has been stopped.
//
// Texts cross the boundary as UTF-8. Globals and table fields are read and written
// without metamethods, so nothing a script sets up runs outside a protected call.
class CLuaState
{
public:
    using CFunction = int (*)(lua_State *);

    static constexpr qint64 kInstructionLimit = 10'000'000;
    // A backstop beside the count, for instructions that each take long.
    static constexpr qint64 kTimeLimitMsec = 3000;
    static constexpr std::size_t kMemoryLimit = std::size_t(256) * 1024 * 1024;

    CLuaState();
    ~CLuaState();
    CLuaState(const CLuaState &) = delete;
    CLuaState &operator=(const CLuaState &) = delete;

    lua_State *Handle() const { return state_; }

    // Registers _ALERT and _ERRORMESSAGE: a text argument is shown in a box captioned
    // "ZEL-Lua".
    void InstallAlert(SkinMessageSink &sink);

    enum class FileResult { Ran, CannotOpen, Failed };
    // Reads the file whole by the text-file rule (UTF-8, or CP932 from Windows, converted
    // in one piece) and runs it as one chunk. A precompiled chunk counts as a file that
    // cannot be opened. error receives the script's error text on Failed.
    FileResult DoFile(const QString &path, QString &error);
    bool RunText(const QByteArray &utf8, const QString &chunkName, QString &error);

    enum class CallResult { Done, Missing, Failed };
    // Calls the global function of that name in protected mode; Missing when the global is
    // not a function.
    CallResult Call(const char *function, QString &error);
    // The same with one text argument; result receives the function's numeric result, 0
    // when it gives none.
    CallResult Call(const char *function, const QString &argument, double &result, QString &error);

    // A global's text ("" unless a text or a number) and number (0 unless a number).
    QString GlobalText(const char *name) const;
    double GlobalNumber(const char *name) const;

    // Pushes the global table of that name, making it when the global is absent. When the
    // global holds something else, a note goes to the standard output, nothing is pushed
    // and the result is false.
    bool PushGlobalTable(const char *name);
    // Pushes the table in the field of the table on top, making it when the field holds no
    // table.
    void PushFieldTable(const char *name);
    // Fields of the table on top of the stack.
    void SetTextField(const char *name, const QString &text);
    void SetNumberField(const char *name, double number);
    void SetBoolField(const char *name, bool value);
    void SetFunctionField(const char *name, CFunction function, void *upvalue);
    // Elements of the table on top of the stack.
    void SetNumberAt(int index, double number);
    void SetNilAt(int index);
    void Pop(int count = 1);

    // Whether the last call from the host was stopped for running too long.
    bool RanTooLong() const { return instructionsLeft_ <= 0; }

    // The instruction budget of each call from the host, and the memory the state may hold.
    void SetInstructionLimit(qint64 limit) { instructionLimit_ = limit; }
    void SetMemoryLimit(std::size_t bytes) { memoryLimit_ = bytes; }

    // For library functions that work inside C: the budget left to the running call, and
    // a charge against it that stops the script, as the instruction count does, when the
    // budget is spent.
    static qint64 &Budget(lua_State *state);
    static void Charge(lua_State *state, qint64 steps);
    // Raises the "too long" error; from then on every instruction of the call raises it
    // again, so a script cannot catch it and carry on.
    static int StopTooLong(lua_State *state);

    // A Lua number as the int the host needs: truncated toward zero, limited to the int
    // range, 0 for NaN.
    static int TruncateToInt(double number);

    // The text of an error value: its text, or a note that it had none.
    static QString ErrorText(lua_State *state, int index);

private:
    static constexpr int kHookInterval = 1000;

    void OpenSandbox();
    // Calls the function below the arguments on the stack. The instruction budget starts
    // afresh unless a script is already running (a skin file run by a skin's DoFile).
    int ProtectedCall(int arguments, int results, QString &error);
    static void *Allocate(void *self, void *block, std::size_t oldSize, std::size_t newSize);
    static void CountInstructions(lua_State *state, lua_Debug *);
    static CLuaState &Of(lua_State *state);

    lua_State *state_ = nullptr;
    std::size_t memoryUsed_ = 0;
    std::size_t memoryLimit_ = kMemoryLimit;
    qint64 instructionLimit_ = kInstructionLimit;
    qint64 instructionsLeft_ = kInstructionLimit;
    QElapsedTimer callTimer_;
    int depth_ = 0;
};
