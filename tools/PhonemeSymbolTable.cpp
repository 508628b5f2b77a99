#include "tools/PhonemeSymbolTable.h"

#include "platform/TextCodec.h"

#include <QFile>

namespace {

// Splits at LF, dropping a CR before it; a last line without LF counts, an empty rest
// after the final LF does not. A line longer than the limit keeps its beginning, so the
// lines after it keep their codes.
QStringList SplitLines(const QString &text, int maxLength)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        qsizetype length = end - start;
        if (length > 0 && end < text.size() && text.at(end - 1) == QLatin1Char('\r'))
            --length;
        lines.append(text.mid(start, std::min<qsizetype>(length, maxLength)));
        start = end + 1;
    }
    return lines;
}

} // namespace

bool PhonemeSymbolTable::Load(const QString &path)
{
    symbols_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The decoder drops the byte-order mark a Windows editor puts at the start, so that it
    // does not become part of the symbol of code 0.
    symbols_ = SplitLines(TextCodec::DecodeUtf16Le(file.readAll()), kMaxLineLength);
    return true;
}

QString PhonemeSymbolTable::SymbolText(const PhonemeCodes &codes) const
{
    QString text;
    for (quint8 code : codes) {
        if (code < symbols_.size())
            text += symbols_.at(code);
    }
    return text;
}
