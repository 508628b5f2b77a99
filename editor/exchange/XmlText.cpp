#include "editor/exchange/XmlText.h"

QString EscapeXmlText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

QString ToStoredLineEnds(const QString &text)
{
    QString stored;
    stored.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\n')
            stored += u'\r';
        stored += c;
    }
    return stored;
}
