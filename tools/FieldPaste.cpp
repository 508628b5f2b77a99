#include "tools/FieldPaste.h"

#include "db/zdb3/QuestionIds.h"
#include "tools/LongValueHead.h"

#include <QStringView>

#include <algorithm>

FieldPaste FieldPaste::Judge(const QString &before, qsizetype start, qsizetype end, const QString &pasted,
                             bool multiLine)
{
    // Refused before the field's text and the paste are put together: that is megabytes.
    if (!zdb3::ValueFits(pasted))
        return {Outcome::Refused, QString()};
    const QString inserted = multiLine ? AsWidgetText(pasted) : pasted;
    // Into an empty field, or over all of it, the pasted text itself: not copied.
    QString after = start == 0 && end == before.size()
                        ? inserted
                        : QStringView(before).left(start) + inserted + QStringView(before).mid(end);
    if (!zdb3::ValueFits(after))
        return {Outcome::Refused, QString()};
    const bool whole = multiLine ? LongValueHead::ShowsWhole(after) : after.size() <= LongValueHead::kLongestWholeLine;
    if (whole)
        return {Outcome::Taken, QString()};
    return {Outcome::KeptWhole, std::move(after)};
}

QString FieldPaste::AsWidgetText(QString text)
{
    const auto changes = [](QChar c) {
        return c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar::Nbsp;
    };
    // Most texts hold none of these and go on as they are: a copy of megabytes costs.
    if (std::none_of(text.cbegin(), text.cend(), changes))
        return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : text) {
        if (c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    return text;
}
