#include "markup/MarkupRichEdit.h"

#include "platform/ControlIds.h"
#include "platform/Trace.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QTextCharFormat FormatOf(const StyledRun &run)
{
    // An empty format inherits the control's font and colour; only what a tag sets is set.
    QTextCharFormat format;
    if (run.bold)
        format.setFontWeight(QFont::Bold);
    if (run.italic)
        format.setFontItalic(true);
    if (run.underline)
        format.setFontUnderline(true);
    if (run.strikeOut)
        format.setFontStrikeOut(true);
    if (run.color)
        format.setForeground(QColor(run.color->red, run.color->green, run.color->blue));
    return format;
}

} // namespace

void ApplyMarkupToRichEdit(const QList<StyledRun> &runs, QTextEdit *control)
{
    control->clear();
    QTextCursor cursor(control->document());
    for (const StyledRun &run : runs) {
        // Traced as each run is set into the control, never when markup is only read.
        Trace("set char-format\n");
        cursor.insertText(run.text, FormatOf(run));
    }
}

bool SetMarkupText(QWidget *dialog, int controlId, const QString &text)
{
    QTextEdit *control = ControlIds::FindAs<QTextEdit>(dialog, controlId);
    if (!control)
        return false;
    ApplyMarkupToRichEdit(MarkupToStyledRuns(text), control);
    return true;
}
