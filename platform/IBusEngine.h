#pragma once

#include <QList>
#include <QString>

class QDBusArgument;
class QVariant;

// What this program needs to know of an IBus engine, from the description the daemon sends
// (a serialized IBusEngineDesc: type name, attachments, then name, long name, description,
// language, licence, author, icon, layout and rank, more fields after them).
struct IBusEngine
{
    QString name;
    QString language;
    unsigned rank = 0;

    // An engine that types the keys of a keyboard layout as they are ("xkb:us::eng").
    bool IsKeyboard() const;
    // An engine that converts to Japanese: language Japanese, not a keyboard layout (the
    // Japanese keyboard "xkb:jp::jpn" is Japanese too, but types Latin letters).
    bool IsJapanese() const;

    // The engine a description names; an engine with no name when the value is none.
    // The value may come wrapped in variants, as property values do.
    static IBusEngine FromDBus(const QVariant &value);
    // The engines of an array of descriptions (ListEngines).
    static QList<IBusEngine> ListFromDBus(const QVariant &value);

private:
    static IBusEngine FromStructure(const QDBusArgument &description);
};
