// The skin sandbox over any script: a skin is code from outside.
//
// What must hold, whatever the script does (to itself, its globals, its coroutines):
// - it stops within its instruction and memory limits, and a script stopped for running
//   too long says so;
// - the next call from the host gets a fresh budget (and memory, unless the script's
//   globals still hold it), and a runaway script after it is still stopped;
// - no file is made, changed or removed.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

#include "study/skin/CLuaState.h"

#include <QDir>
#include <QElapsedTimer>

namespace {

constexpr qint64 kInstructionLimit = 200'000;
constexpr std::size_t kMemoryLimit = 32 * 1024 * 1024;
// Far above what the limits allow even under the sanitizers; a script still running then
// has found a way around them.
constexpr qint64 kTimeLimitMs = 20'000;

const QString kTooLong = QStringLiteral("スクリプトの実行が長すぎるため中断しました");
const QString kOutOfMemory = QStringLiteral("not enough memory");

void RunWithin(CLuaState &lua, const QByteArray &script)
{
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!lua.RunText(script, QStringLiteral("fuzz.lua"), error) && lua.RanTooLong())
        FUZZ_CHECK(error.contains(kTooLong));
    FUZZ_CHECK(timer.elapsed() < kTimeLimitMs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool inFolder = QDir::setCurrent(fuzz::Folder());
    FUZZ_CHECK(inFolder);
    {
        CLuaState lua;
        lua.SetInstructionLimit(kInstructionLimit);
        lua.SetMemoryLimit(kMemoryLimit);
        RunWithin(lua, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

        QString error;
        if (!lua.RunText("local n = 0 for i = 1, 1000 do n = n + i end", QStringLiteral("after.lua"), error))
            FUZZ_CHECK(error.contains(kOutOfMemory));
        FUZZ_CHECK(!lua.RanTooLong());
        FUZZ_CHECK(!lua.RunText("while true do end", QStringLiteral("runaway.lua"), error));
        FUZZ_CHECK(lua.RanTooLong() || error.contains(kOutOfMemory));
    }
    FUZZ_CHECK(fuzz::Entries(fuzz::Folder()).isEmpty());
    return 0;
}
