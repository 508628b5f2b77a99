/*
 * Picks the engine name for switching Japanese input on or off. The learner's order is tried
 * first, and rank among the daemon's engines decides only when that order yields nothing. Helpers
 * test an engine's kind, find the highest rank under a predicate, and unwrap a setting into names.
 */
#include "platform/IBusEngineChoice.h"

#include <QDBusVariant>
#include <QVariant>

#include <functional>

namespace {

bool IsOfKind(bool open, const IBusEngine &engine)
{
    return open ? engine.IsJapanese() : engine.IsKeyboard();
}

// The strict comparison keeps the first of equal ranks: ranks 50, 80, 80 choose the engine listed
// second.
const IBusEngine *HighestRank(const QList<IBusEngine> &engines, const std::function<bool(const IBusEngine &)> &fits)
{
    const IBusEngine *best = nullptr;
    for (const IBusEngine &engine : engines)
        if (fits(engine) && (!best || engine.rank > best->rank))
            best = &engine;
    return best;
}

// A setting's value as names; the settings service may send it wrapped in a variant.
QStringList Names(QVariant value)
{
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // Anything other than a string list, after one level of unwrapping, counts as no names.
    return value.metaType() == QMetaType::fromType<QStringList>() ? value.toStringList() : QStringList();
}

} // namespace

QString IBusEngineChoice::Choose(bool open, const QList<IBusEngine> &engines, const QStringList &order)
{
    const QString learners = InOrder(open, engines, order);
    return learners.isEmpty() ? ByRank(open, engines) : learners;
}

QStringList IBusEngineChoice::LearnersOrder(const QVariantMap &general)
{
    const QStringList preloaded = Names(general.value(QStringLiteral("preload_engines")));
    return preloaded.isEmpty() ? Names(general.value(QStringLiteral("engines_order"))) : preloaded;
}

QString IBusEngineChoice::InOrder(bool open, const QList<IBusEngine> &engines, const QStringList &order)
{
    // The order is the outer loop, so the learner's ranking wins; a name the daemon does not list
    // is skipped.
    for (const QString &name : order)
        for (const IBusEngine &engine : engines)
            if (engine.name == name && IsOfKind(open, engine))
                return name;
    return QString();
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
