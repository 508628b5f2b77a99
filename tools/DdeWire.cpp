#include "tools/DdeWire.h"

#include "platform/TextCodec.h"

#include <QUrl>

namespace {

QString NamePart(const QString &name)
{
    // "-" separates the parts and "." could make "..": both are encoded along with "/"
    // and everything else outside letters, digits, "_" and "~".
    return QString::fromLatin1(QUrl::toPercentEncoding(name.toCaseFolded(), QByteArray(), "-."));
}

} // namespace

QString DdeWire::SocketName(const QString &service, const QString &topic)
{
    return QStringLiteral("dde-") + NamePart(service) + u'-' + NamePart(topic);
}

QString DdeWire::CutToTextLimit(const QString &text)
{
    if (TextCodec::EncodeCp932(text).size() <= kMaxTextBytes)
        return text;
    int bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype length = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        bytes += int(TextCodec::EncodeCp932(text.mid(end, length)).size());
        if (bytes > kMaxTextBytes)
            break;
        end += length;
    }
    return text.left(end);
}
