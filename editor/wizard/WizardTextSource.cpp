/*
 * Static helpers that turn the wizard's sources into lines of text and propose a set name; they
 * share no state. LoadFile decodes a whole file through TextCodec and hands the text to
 * SplitLines. DecodePage chooses a decoder from the charset parameter of a content type.
 * DefaultSetName builds a name for each kind of source and cuts it to the stored length.
 */
#include "editor/wizard/WizardTextSource.h"

#include "db/StringUtils.h"
#include "db/zdb3/ElementName.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

bool WizardTextSource::LoadFile(const QString &path, QStringList &lines)
{
    // Cleared first, so a file that cannot be opened leaves no old lines behind.
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    lines = SplitLines(TextCodec::DecodeTextFile(file.readAll()));
    return true;
}

QStringList WizardTextSource::SplitLines(const QString &text)
{
    // Splits at LF only and strips CR afterwards: "a\r\nb\r\n" gives "a\r", "b\r", "" and then
    // "a", "b". An empty text splits to one empty line, which is removed, so it has no lines.
    QStringList lines = text.split(u'\n');
    // A line break ends the line before it, as the question-set file reader takes it: a text
    // that ends in one has no empty line after it.
    if (lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        // Only one CR at the end of a line goes; a CR inside a line, as in "a\rb", stays.
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

QString WizardTextSource::DecodePage(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray charset;
    // Each parameter is trimmed and its name matched case-insensitively; a later charset wins. For
    // example, text/html; Charset="UTF-8" gives utf-8.
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.toLower().startsWith("charset="))
            charset = trimmed.mid(8).toLower().replace('"', "").replace('\'', "");
    }
    // A leading byte-order mark is dropped before UTF-8 decoding; UTF-16 is likewise stripped of
    // its mark and read little-endian.
    if (charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(body.startsWith("\xEF\xBB\xBF") ? body.mid(3) : body);
    if (charset == "utf-16" || charset == "utf-16le")
        return TextCodec::DecodeUtf16Le(body.startsWith("\xFF\xFE") ? body.mid(2) : body);
    if (charset == "shift_jis" || charset == "shift-jis" || charset == "sjis" || charset == "x-sjis"
        || charset == "cp932" || charset == "windows-31j" || charset == "ms_kanji")
        return TextCodec::DecodeCp932(body);
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii")
        return QString::fromLatin1(body);
    // With no charset, or an unknown one, the text-file rule decides.
    return TextCodec::DecodeTextFile(body);
}

QString WizardTextSource::DefaultSetName(Kind kind, const QString &filePath, const QString &url, qint64 now)
{
    QString name;
    switch (kind) {
    case kFile:
        name = QFileInfo(filePath).fileName();
        break;
    case kTextBox: {
        QString time;
        FormatDateTimeTo(now, time);
        name = QStringLiteral("imported at %1").arg(time);
        break;
    }
    case kWebPage:
        name = url;
        break;
    }
    // The name is made storable first and then cut to kMaxElementNameLength characters.
    return zdb3::StoredElementName(name).left(zdb3::kMaxElementNameLength);
}
