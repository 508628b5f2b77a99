#include "platform/IBusEngineChoice.h"

#include <functional>

namespace {

const IBusEngine *HighestRank(const QList<IBusEngine> &engines, const std::function<bool(const IBusEngine &)> &fits)
{
    const IBusEngine *best = nullptr;
    for (const IBusEngine &engine : engines)
        if (fits(engine) && (!best || engine.rank > best->rank))
            best = &engine;
    return best;
}

} // namespace

void IBusEngineChoice::Notice(const IBusEngine &inUse)
{
    if (inUse.IsJapanese())
        japanese_ = inUse.name;
    else if (inUse.IsKeyboard())
        keyboard_ = inUse.name;
}

QString IBusEngineChoice::Remembered(bool open) const
{
    return open ? japanese_ : keyboard_;
}

QString IBusEngineChoice::ByRank(bool open, const QList<IBusEngine> &engines)
{
    const IBusEngine *chosen = nullptr;
    if (open) {
        chosen = HighestRank(engines, &IBusEngine::IsJapanese);
    } else {
        chosen = HighestRank(engines, [](const IBusEngine &e) { return e.IsKeyboard() && e.language == QStringLiteral("ja"); });
        if (!chosen)
            chosen = HighestRank(engines, &IBusEngine::IsKeyboard);
    }
    return chosen ? chosen->name : QString();
}
