#include "platform/IBusEngineChoice.h"

#include <QDBusVariant>
#include <gtest/gtest.h>

namespace {

IBusEngine Engine(const char *name, const char *language, unsigned rank)
{
    return {QString::fromLatin1(name), QString::fromLatin1(language), rank};
}

// On is the first Japanese engine of the learner's order (the Japanese keyboard is a
// keyboard), off the first keyboard engine; names of engines the daemon does not have are
// passed over. Without an order, or with none of the asked kind in it, the rank decides: on
// the Japanese engine of highest rank; off the keyboard engine of highest rank among the
// Japanese keyboards, else among all; between equal ranks the first listed.
TEST(IBusEngineChoice, ChoosesTheFirstOfTheKindInTheLearnersOrderElseByRank)
{
    const IBusEngine us = Engine("xkb:us::eng", "en", 99);
    const IBusEngine de = Engine("xkb:de::ger", "de", 100);
    const IBusEngine jp = Engine("xkb:jp::jpn", "ja", 1);
    const IBusEngine anthy = Engine("anthy", "ja", 0);
    const IBusEngine mozc = Engine("mozc-jp", "ja", 80);
    const IBusEngine kkc = Engine("kkc", "ja_JP", 80);
    const IBusEngine pinyin = Engine("pinyin", "zh_CN", 99);
    const QList<IBusEngine> all = {us, de, jp, anthy, mozc, kkc, pinyin};
    struct Case
    {
        bool open;
        QList<IBusEngine> engines;
        QStringList order;
        const char *chosen;
    };
    const Case cases[] = {
        {true, all, {"xkb:jp::jpn", "anthy", "mozc-jp"}, "anthy"},
        {true, all, {"pinyin", "gone", "kkc", "anthy"}, "kkc"},
        {false, all, {"anthy", "xkb:us::eng", "xkb:jp::jpn"}, "xkb:us::eng"},
        {false, all, {"xkb:de::ger", "xkb:jp::jpn"}, "xkb:de::ger"},
        {true, all, {"xkb:us::eng"}, "mozc-jp"},       // no Japanese engine in the order
        {false, all, {"mozc-jp", "gone"}, "xkb:jp::jpn"}, // no keyboard in the order
        {true, {us, jp, anthy, mozc, pinyin}, {}, "mozc-jp"},
        {true, {us, kkc, mozc}, {}, "kkc"},
        {true, {us, jp, pinyin}, {"xkb:us::eng", "pinyin"}, ""},
        {false, {us, de, jp, mozc}, {}, "xkb:jp::jpn"},
        {false, {us, de, mozc}, {}, "xkb:de::ger"},
        {false, {mozc, pinyin}, {"mozc-jp"}, ""},
        {false, {}, {"xkb:us::eng"}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IBusEngineChoice::Choose(c.open, c.engines, c.order), QString::fromLatin1(c.chosen))
            << c.open << " " << c.order.join(QLatin1Char(',')).toStdString();
}

// The engines set in the preferences come first; the panel's last order stands in while
// none are set; a value of another type is no order.
TEST(IBusEngineChoice, TakesTheLearnersOrderFromIBusSettings)
{
    const QStringList preload = {QStringLiteral("xkb:jp::jpn"), QStringLiteral("mozc-jp")};
    const QStringList used = {QStringLiteral("mozc-jp"), QStringLiteral("xkb:jp::jpn"), QStringLiteral("anthy")};
    const QString preloadKey = QStringLiteral("preload_engines");
    const QString orderKey = QStringLiteral("engines_order");
    struct Case
    {
        QVariantMap general;
        QStringList order;
    };
    const Case cases[] = {
        {{{preloadKey, preload}, {orderKey, used}}, preload},
        {{{preloadKey, QVariant::fromValue(QDBusVariant(preload))}}, preload},
        {{{preloadKey, QStringList()}, {orderKey, used}}, used},
        {{{preloadKey, QStringLiteral("mozc-jp")}, {orderKey, 3}}, {}},
        {{}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IBusEngineChoice::LearnersOrder(c.general), c.order) << c.order.join(QLatin1Char(',')).toStdString();
}

} // namespace
