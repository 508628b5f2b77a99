#pragma once

#include "platform/IBusEngine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Which IBus engine turns Japanese input on or off. IBus has no on and off of its own: each
// engine is one way of typing. "On" is a Japanese engine, "off" a keyboard engine, and the
// learner's own engines come first, in the order the learner put them in IBus's preferences:
// on takes the first Japanese engine of that order, off the first keyboard engine. When IBus
// gives no order, or the order holds no engine of the asked kind, the daemon's engines
// decide by rank: for on, the Japanese engine of highest rank; for off, the keyboard engine
// of highest rank among the Japanese keyboards, else among all; between equal ranks, the
// first listed.
class IBusEngineChoice
{
public:
    // The engine of engines (the daemon's, with their languages) for on (open) or off, by the
    // learner's order of engine names as above; empty when none is of that kind.
    static QString Choose(bool open, const QList<IBusEngine> &engines, const QStringList &order);

    // The learner's order among the values of IBus's "general" settings as its settings
    // service sends them (names written with "_"): the engines set in its preferences
    // ("preload_engines"), else the order its panel last switched them in ("engines_order");
    // empty when neither names one.
    static QStringList LearnersOrder(const QVariantMap &general);

private:
    static QString InOrder(bool open, const QList<IBusEngine> &engines, const QStringList &order);
    static QString ByRank(bool open, const QList<IBusEngine> &engines);
};
