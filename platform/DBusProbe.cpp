#include "platform/DBusProbe.h"

#include "platform/LocalStreamSocket.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QUrl>

#include <unistd.h>

#include <optional>

namespace {

struct SocketName
{
    QString name;
    LocalStreamSocket::Namespace where;
};

// The socket of one entry of an address ("unix:path=/run/bus,guid=..."), values unescaped as
// the address format escapes them; none for an entry of another kind.
std::optional<SocketName> UnixSocketOf(const QString &entry)
{
    if (!entry.startsWith(QStringLiteral("unix:")))
        return std::nullopt;
    for (const QString &pair : entry.mid(5).split(QLatin1Char(','))) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
        if (key == QStringLiteral("path"))
            return SocketName{value, LocalStreamSocket::Namespace::FileSystem};
        if (key == QStringLiteral("abstract"))
            return SocketName{value, LocalStreamSocket::Namespace::Abstract};
    }
    return std::nullopt;
}

void AppendUint32(QByteArray &bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xff));
}

void PadTo(QByteArray &bytes, int boundary)
{
    while (bytes.size() % boundary != 0)
        bytes.append('\0');
}

// One header field: its code, the signature of its value, and the value (a string or an
// object path, which are written alike).
void AppendHeaderField(QByteArray &fields, char code, char type, const QByteArray &text)
{
    // Each field is a structure, aligned to 8 from the message's start, where the array begins
    // at byte 16.
    PadTo(fields, 8);
    fields.append(code);
    fields.append('\1');
    fields.append(type);
    fields.append('\0');
    AppendUint32(fields, quint32(text.size()));
    fields.append(text);
    fields.append('\0');
}

// The first message a client sends on a bus: Hello to the bus itself, serial 1.
QByteArray HelloMessage()
{
    QByteArray fields;
    AppendHeaderField(fields, 1, 'o', "/org/freedesktop/DBus"); // path
    AppendHeaderField(fields, 6, 's', "org.freedesktop.DBus");  // destination
    AppendHeaderField(fields, 2, 's', "org.freedesktop.DBus");  // interface
    AppendHeaderField(fields, 3, 's', "Hello");                 // member
    // Little-endian, a method call, no flags, protocol version 1; no body; serial 1.
    QByteArray message("l\1\0\1", 4);
    AppendUint32(message, 0);
    AppendUint32(message, 1);
    AppendUint32(message, quint32(fields.size()));
    message += fields;
    PadTo(message, 8);
    return message;
}

// Reads until a whole line of the authentication exchange has come; empty when none did in time.
QByteArray ReadLine(LocalStreamSocket &socket, const QDeadlineTimer &deadline)
{
    QByteArray received;
    while (!received.contains("\r\n")) {
        const QByteArray more = socket.Read(deadline);
        if (more.isEmpty() || received.size() > 4096)
            return {};
        received += more;
    }
    return received.left(received.indexOf("\r\n"));
}

enum class Greeting { Unreachable, Silent, Answered };

// Signs in as the library would and sends the Hello; any answer to it counts.
Greeting Greet(const SocketName &socketName, const QDeadlineTimer &deadline)
{
    const auto remainingMs = [&deadline] { return int(qMax<qint64>(deadline.remainingTime(), 1)); };
    LocalStreamSocket socket;
    if (!socket.Connect(socketName.name, remainingMs(), socketName.where))
        return Greeting::Unreachable;
    const QByteArray uid = QByteArray::number(qulonglong(::getuid())).toHex();
    if (!socket.Write(QByteArray(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n", remainingMs()))
        return Greeting::Silent;
    const QByteArray answer = ReadLine(socket, deadline);
    if (answer.isEmpty())
        return Greeting::Silent;
    // A bus that turns this way of signing in down has still answered; the library knows others.
    if (!answer.startsWith("OK "))
        return Greeting::Answered;
    if (!socket.Write("BEGIN\r\n" + HelloMessage(), remainingMs()))
        return Greeting::Silent;
    return socket.Read(deadline).isEmpty() ? Greeting::Silent : Greeting::Answered;
}

} // namespace

bool DBusProbe::Answers(const QString &address, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The library tries the entries in order and takes the first it can connect to.
    for (const QString &entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const std::optional<SocketName> socketName = UnixSocketOf(entry);
        if (!socketName)
            return true;
        const Greeting greeting = Greet(*socketName, deadline);
        if (greeting != Greeting::Unreachable)
            return greeting == Greeting::Answered;
    }
    return false;
}
