#include "platform/IBusEngine.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QVariant>
#include <QVariantMap>

namespace {

// Property values arrive as variants holding variants; the description is inside them.
QVariant Unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// The fields read, in their order: the bus library stops the program when a value is read
// as a type it is not, so a description is read only when its fields are these.
constexpr QLatin1String kDescriptionStart("(sa{sv}ssssssssu");

} // namespace

bool IBusEngine::IsKeyboard() const
{
    return name.startsWith(QStringLiteral("xkb:"));
}

bool IBusEngine::IsJapanese() const
{
    return !IsKeyboard() && (language == QStringLiteral("ja") || language.startsWith(QStringLiteral("ja_")));
}

IBusEngine IBusEngine::FromDBus(const QVariant &value)
{
    const QVariant inner = Unwrapped(value);
    if (inner.metaType() != QMetaType::fromType<QDBusArgument>())
        return {};
    const auto description = inner.value<QDBusArgument>();
    if (!description.currentSignature().startsWith(kDescriptionStart))
        return {};
    return FromStructure(description);
}

QList<IBusEngine> IBusEngine::ListFromDBus(const QVariant &value)
{
    QList<IBusEngine> engines;
    const QVariant inner = Unwrapped(value);
    if (inner.metaType() != QMetaType::fromType<QDBusArgument>())
        return engines;
    const auto array = inner.value<QDBusArgument>();
    if (array.currentSignature() != QStringLiteral("av"))
        return engines;
    array.beginArray();
    while (!array.atEnd()) {
        QDBusVariant item;
        array >> item;
        const IBusEngine engine = FromDBus(item.variant());
        if (!engine.name.isEmpty())
            engines.append(engine);
    }
    array.endArray();
    return engines;
}

IBusEngine IBusEngine::FromStructure(const QDBusArgument &description)
{
    IBusEngine engine;
    QString typeName, longName, text, licence, author, icon, layout;
    QVariantMap attachments;
    description.beginStructure();
    description >> typeName >> attachments >> engine.name >> longName >> text >> engine.language >> licence >> author
        >> icon >> layout >> engine.rank;
    description.endStructure();
    return engine;
}
