#pragma once

#include "platform/DBusLink.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QDBusMessage;

// IBus, reached on the daemon's own bus (IBusAddress). IBus switches input methods by
// engine, for the whole desktop: on is a Japanese engine, off a keyboard engine, chosen by
// IBusEngineChoice from the learner's order of engines, which the daemon's settings service
// keeps. An engine already of the asked kind is left as it is. A switch takes up to four
// calls (the engine in use, the learner's settings, the daemon's engines, the switch
// itself); before each, stillWanted says whether a later focus has overtaken it.
class IBusInputMethod : public QObject
{
public:
    explicit IBusInputMethod(QObject *parent = nullptr);

    // done learns whether IBus took the request: false when it does not run, has no engine
    // of the asked kind, or the request was overtaken.
    void Switch(bool open, const std::function<bool()> &stillWanted, const std::function<void(bool reached)> &done);

private:
    struct Request
    {
        QString address;
        bool open = false;
        std::function<bool()> stillWanted;
        std::function<void(bool reached)> done;
    };

    void OnEngineInUse(const Request &request, const QDBusMessage &reply);
    void OnSettings(const Request &request, const QDBusMessage &reply);
    void OnEngineList(const Request &request, const QStringList &order, const QDBusMessage &reply);
    void SwitchTo(const Request &request, const QString &engine);
    // Calls the daemon unless the request has been overtaken, which ends it unreached.
    void Send(const Request &request, const QString &service, const QString &path, const QString &interface,
              const QString &method, const QVariantList &arguments, const std::function<void(const QDBusMessage &)> &onReply);

    DBusLink bus_;
};
