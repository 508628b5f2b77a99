#include "platform/DBusProbe.h"

#include "platform/LocalStreamSocket.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <sys/socket.h>
#include <sys/un.h>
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

// Far more than the answer to a Hello (the name the bus gives us) ever takes.
constexpr qint64 kMaxReplyBytes = 64 * 1024;
constexpr int kFixedHeaderBytes = 16;

quint32 Uint32At(const QByteArray &bytes, int offset, bool littleEndian)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        const quint32 byte = quint8(bytes[offset + (littleEndian ? i : 3 - i)]);
        value |= byte << (8 * i);
    }
    return value;
}

// What came from the bus and has not been taken yet: a line of the authentication
// exchange, then a message, each counted only once it has come whole.
class Received
{
public:
    Received(LocalStreamSocket &socket, const QDeadlineTimer &deadline) : socket_(socket), deadline_(deadline) {}

    // The next line without its ending; none when no whole line came in time.
    std::optional<QByteArray> Line()
    {
        while (!bytes_.contains("\r\n")) {
            if (bytes_.size() > 4096 || !ReadMore())
                return std::nullopt;
        }
        const qsizetype end = bytes_.indexOf("\r\n");
        const QByteArray line = bytes_.left(end);
        bytes_.remove(0, end + 2);
        return line;
    }

    // Whether a whole reply (a method's return or an error) came in time: its fixed header,
    // then its header fields and its body as long as the header says.
    bool WholeReply()
    {
        if (!Fill(kFixedHeaderBytes))
            return false;
        const char order = bytes_[0];
        if (order != 'l' && order != 'B')
            return false;
        const bool little = order == 'l';
        const qint64 body = Uint32At(bytes_, 4, little);
        const qint64 fields = Uint32At(bytes_, 12, little);
        if (body > kMaxReplyBytes || fields > kMaxReplyBytes)
            return false;
        const qint64 whole = kFixedHeaderBytes + (fields + 7) / 8 * 8 + body;
        const char type = bytes_[1];
        return (type == 2 || type == 3) && Fill(whole);
    }

private:
    bool Fill(qint64 size)
    {
        while (bytes_.size() < size) {
            if (!ReadMore())
                return false;
        }
        return true;
    }

    bool ReadMore()
    {
        const QByteArray more = socket_.Read(deadline_);
        bytes_ += more;
        return !more.isEmpty();
    }

    LocalStreamSocket &socket_;
    const QDeadlineTimer &deadline_;
    QByteArray bytes_;
};

enum class Greeting { Unreachable, Silent, Answered };

// Signs in as the library would and sends the Hello; only a whole answer to it counts. A
// bus that turns this way of signing in down counts as silent: the library would go on to
// other ways, with no limit to its wait.
Greeting Greet(const SocketName &socketName, const QDeadlineTimer &deadline)
{
    const auto remainingMs = [&deadline] { return int(qMax<qint64>(deadline.remainingTime(), 1)); };
    LocalStreamSocket socket;
    if (!socket.Connect(socketName.name, remainingMs(), socketName.where))
        return Greeting::Unreachable;
    const QByteArray uid = QByteArray::number(qulonglong(::getuid())).toHex();
    if (!socket.Write(QByteArray(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n", remainingMs()))
        return Greeting::Silent;
    Received received(socket, deadline);
    const std::optional<QByteArray> answer = received.Line();
    if (!answer || !answer->startsWith("OK "))
        return Greeting::Silent;
    if (!socket.Write("BEGIN\r\n" + HelloMessage(), remainingMs()))
        return Greeting::Silent;
    return received.WholeReply() ? Greeting::Answered : Greeting::Silent;
}

} // namespace

QList<int> DBusProbe::SocketsTo(const QString &address)
{
    QList<QByteArray> peers;
    for (const QString &entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (const std::optional<SocketName> socketName = UnixSocketOf(entry)) {
            const QByteArray name = QFile::encodeName(socketName->name);
            peers << (socketName->where == LocalStreamSocket::Namespace::Abstract ? QByteArray(1, '\0') + name : name);
        }
    }
    QList<int> sockets;
    const QStringList descriptors = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &descriptor : descriptors) {
        const int fd = descriptor.toInt();
        sockaddr_un peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &size) != 0 || peer.sun_family != AF_UNIX
            || size <= offsetof(sockaddr_un, sun_path))
            continue;
        QByteArray path(peer.sun_path, qsizetype(size - offsetof(sockaddr_un, sun_path)));
        // A path in the file system ends with its NUL; an abstract name has none.
        if (!path.startsWith('\0') && path.endsWith('\0'))
            path.chop(1);
        if (peers.contains(path))
            sockets << fd;
    }
    return sockets;
}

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
