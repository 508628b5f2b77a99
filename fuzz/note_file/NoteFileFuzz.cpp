// The note page over any description text a question set may carry.
//
// What must hold: the page's body never carries markup (no tag but the line breaks, no
// quote that could end an attribute), it shows exactly the text with its line breaks, and
// the file written is exactly the page.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

#include "platform/HtmlNoteFile.h"

namespace {

const QString kHead = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n");
const QString kTail = QStringLiteral("\n</body></html>");

// The text the body shows, entities read back; empty when the body holds anything else.
QString ShownText(QString body)
{
    body.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    FUZZ_CHECK(!body.contains(u'<') && !body.contains(u'>') && !body.contains(u'"') && !body.contains(u'\''));
    QString shown;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] != u'&') {
            shown += body[i];
            continue;
        }
        const qsizetype end = body.indexOf(u';', i);
        FUZZ_CHECK(end > i);
        const QString entity = body.mid(i, end - i + 1);
        if (entity == u"&amp;")
            shown += u'&';
        else if (entity == u"&lt;")
            shown += u'<';
        else if (entity == u"&gt;")
            shown += u'>';
        else if (entity == u"&quot;")
            shown += u'"';
        else if (entity == u"&#39;")
            shown += u'\'';
        else
            FUZZ_CHECK(!"an entity the page never writes");
        i = end;
    }
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString page = HtmlNoteFile::ToHtml(text);
    FUZZ_CHECK(page.startsWith(kHead) && page.endsWith(kTail));
    const QString body = page.mid(kHead.size(), page.size() - kHead.size() - kTail.size());
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FUZZ_CHECK(ShownText(body) == lines);

    const QString path = fuzz::FilePath(HtmlNoteFile::kFileName);
    FUZZ_CHECK(HtmlNoteFile::Write(path, text));
    FUZZ_CHECK(fuzz::ReadBytes(path) == page.toUtf8());
    return 0;
}
