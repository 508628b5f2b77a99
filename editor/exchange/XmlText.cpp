#include "editor/exchange/XmlText.h"

QString EscapeXmlText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A reader turns a bare CR into LF; only one of a CR LF pair may stand as it is.
        if (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            escaped += QLatin1String("&#13;");
        else if (c == u'&')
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
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            stored += u'\r';
        stored += text[i];
    }
    return stored;
}
