#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>

// Input-method frameworks as they answer on a bus, recording each call they get: fcitx5's
// controller and the IBus daemon. Each holds a connection of its own to the bus given, as a
// framework's process would.

// An object at path under service name on the bus at address, for the life of the holder.
class FakeBusService
{
public:
    FakeBusService(const QString &address, const QString &service, const QString &path, QDBusVirtualObject *object)
        : name_(QStringLiteral("fake-input-method-%1").arg(++Counter())), service_(service), path_(path)
    {
        QDBusConnection connection = QDBusConnection::connectToBus(address, name_);
        registered_ = connection.registerVirtualObject(path, object) && connection.registerService(service);
    }
    // The name is given back before the connection closes, so that the next fake may take it
    // at once.
    ~FakeBusService()
    {
        QDBusConnection(name_).unregisterService(service_);
        QDBusConnection(name_).unregisterObject(path_);
        QDBusConnection::disconnectFromBus(name_);
    }
    bool Registered() const { return registered_; }

private:
    static std::atomic<int> &Counter()
    {
        static std::atomic<int> counter{0};
        return counter;
    }
    QString name_;
    QString service_;
    QString path_;
    bool registered_ = false;
};

// fcitx5's controller: Activate and Deactivate turn its input method on and off.
class FakeFcitx5 : public QDBusVirtualObject
{
public:
    explicit FakeFcitx5(const QString &address)
        : service_(address, QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"), this)
    {
    }

    bool Registered() const { return service_.Registered(); }
    bool active = false;
    QStringList calls;

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != QStringLiteral("org.fcitx.Fcitx.Controller1"))
            return false;
        calls.append(message.member());
        if (message.member() == QStringLiteral("Activate"))
            active = true;
        else if (message.member() == QStringLiteral("Deactivate"))
            active = false;
        connection.send(message.member() == QStringLiteral("State") ? message.createReply(active ? 2 : 1)
                                                                     : message.createReply());
        return true;
    }

private:
    FakeBusService service_;
};

// An engine as the IBus daemon describes it (IBusEngineDesc, serialized with all its fields).
struct FakeIBusEngine
{
    QString name;
    QString language;
    uint rank = 0;
};
Q_DECLARE_METATYPE(FakeIBusEngine)

inline QDBusArgument &operator<<(QDBusArgument &argument, const FakeIBusEngine &engine)
{
    argument.beginStructure();
    argument << QStringLiteral("IBusEngineDesc") << QVariantMap() << engine.name << engine.name + QStringLiteral(" (long)")
             << QStringLiteral("description") << engine.language << QStringLiteral("GPL") << QStringLiteral("author")
             << QStringLiteral("icon") << QStringLiteral("default") << engine.rank << QString() << QStringLiteral("あ")
             << QString() << QString() << QString() << QStringLiteral("1.0") << QString() << QString();
    argument.endStructure();
    return argument;
}

// The fake only ever sends descriptions.
inline const QDBusArgument &operator>>(const QDBusArgument &argument, FakeIBusEngine &)
{
    return argument;
}

// A description cut short before the engine's rank, as a daemon of another make might send.
struct FakeShortIBusEngine
{
    QString name;
};
Q_DECLARE_METATYPE(FakeShortIBusEngine)

inline QDBusArgument &operator<<(QDBusArgument &argument, const FakeShortIBusEngine &engine)
{
    argument.beginStructure();
    argument << QStringLiteral("IBusEngineDesc") << QVariantMap() << engine.name << QStringLiteral("ja");
    argument.endStructure();
    return argument;
}

inline const QDBusArgument &operator>>(const QDBusArgument &argument, FakeShortIBusEngine &)
{
    return argument;
}

// IBus's settings service: the "general" section of the learner's preferences, with the
// engines set there ("preload_engines") and the order the panel last switched them in
// ("engines_order"), among settings of other kinds, named as IBus's service names them.
// Records "GetValues <section>".
class FakeIBusSettings : public QDBusVirtualObject
{
public:
    FakeIBusSettings(const QString &address, QStringList *calls)
        : calls_(calls), service_(address, QStringLiteral("org.freedesktop.IBus.Config"),
                                  QStringLiteral("/org/freedesktop/IBus/Config"), this)
    {
    }

    bool Registered() const { return service_.Registered(); }
    QStringList preloadEngines;
    QStringList enginesOrder;

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != QStringLiteral("GetValues"))
            return false;
        const QString section = message.arguments().value(0).toString();
        calls_->append(QStringLiteral("GetValues ") + section);
        QVariantMap values;
        if (section == QStringLiteral("general"))
            values = {{QStringLiteral("preload_engines"), preloadEngines},
                      {QStringLiteral("engines_order"), enginesOrder},
                      {QStringLiteral("use_system_keyboard_layout"), false},
                      {QStringLiteral("xkb_latin_layouts"), QStringList({QStringLiteral("ara")})}};
        connection.send(message.createReply(QVariant(values)));
        return true;
    }

private:
    QStringList *calls_;
    FakeBusService service_;
};

// The IBus daemon: its engines, the engine in use (GlobalEngine, empty for none) and
// SetGlobalEngine; with ServeSettings, its settings service too. With shortDescriptions it
// describes every engine cut short.
class FakeIBus : public QDBusVirtualObject
{
public:
    FakeIBus(const QString &address, const QList<FakeIBusEngine> &installed, const QString &inUse)
        : engines(installed), globalEngine(inUse),
          service_(address, QStringLiteral("org.freedesktop.IBus"), QStringLiteral("/org/freedesktop/IBus"), this)
    {
        qDBusRegisterMetaType<FakeIBusEngine>();
        qDBusRegisterMetaType<FakeShortIBusEngine>();
    }

    bool Registered() const { return service_.Registered(); }
    QList<FakeIBusEngine> engines;
    QString globalEngine;
    bool shortDescriptions = false;
    QStringList calls;
    std::unique_ptr<FakeIBusSettings> settings;

    // Starts the settings service with the learner's engines in their order.
    bool ServeSettings(const QString &address, const QStringList &preloadEngines, const QStringList &enginesOrder = {})
    {
        settings = std::make_unique<FakeIBusSettings>(address, &calls);
        settings->preloadEngines = preloadEngines;
        settings->enginesOrder = enginesOrder;
        return settings->Registered();
    }

    // The calls that changed the engine, as the engines switched to.
    QStringList Switches() const
    {
        QStringList switches;
        for (const QString &call : calls)
            if (call.startsWith(QStringLiteral("SetGlobalEngine ")))
                switches.append(call.section(QLatin1Char(' '), 1));
        return switches;
    }

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        if (member == QStringLiteral("Get") && message.arguments().value(1).toString() == QStringLiteral("GlobalEngine")) {
            calls.append(QStringLiteral("GlobalEngine"));
            connection.send(globalEngine.isEmpty()
                                ? message.createErrorReply(QDBusError::Failed, QStringLiteral("No global engine."))
                                : message.createReply(QVariant::fromValue(QDBusVariant(
                                    QVariant::fromValue(QDBusVariant(Described(Engine(globalEngine))))))));
        } else if (member == QStringLiteral("ListEngines")) {
            calls.append(member);
            QVariantList list;
            for (const FakeIBusEngine &engine : engines)
                list.append(Described(engine));
            connection.send(message.createReply(QVariant(list)));
        } else if (member == QStringLiteral("SetGlobalEngine")) {
            const QString name = message.arguments().value(0).toString();
            calls.append(QStringLiteral("SetGlobalEngine ") + name);
            globalEngine = name;
            connection.send(message.createReply());
        } else {
            return false;
        }
        return true;
    }

private:
    FakeIBusEngine Engine(const QString &name) const
    {
        for (const FakeIBusEngine &engine : engines)
            if (engine.name == name)
                return engine;
        return {name, QString(), 0};
    }

    QVariant Described(const FakeIBusEngine &engine) const
    {
        return shortDescriptions ? QVariant::fromValue(FakeShortIBusEngine{engine.name}) : QVariant::fromValue(engine);
    }

    FakeBusService service_;
};
