#include "platform/HtmlNoteFile.h"

#include "platform/RuntimeDir.h"
#include "platform/SafeFileWriter.h"

const QString HtmlNoteFile::kFileName = QStringLiteral("___note.html");

QString HtmlNoteFile::DefaultPath()
{
    return RuntimeDir::FilePath(kFileName);
}

QString HtmlNoteFile::ToHtml(const QString &text)
{
    // toHtmlEscaped leaves the single quote alone; it is escaped too so the text is safe
    // wherever a later page might place it.
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    body.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n") + body +
           QStringLiteral("\n</body></html>");
}

bool HtmlNoteFile::Write(const QString &path, const QString &text)
{
    if (path.isEmpty())
        return false;
    return SafeFileWriter::WriteFile(path, ToHtml(text).toUtf8());
}
