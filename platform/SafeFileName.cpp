/*
 * Swaps each character that Windows file names forbid for its full-width counterpart, applying
 * each table entry to the whole string in turn.
 */
#include "platform/SafeFileName.h"

void ReplaceInvalidFileNameChars(QString &text)
{
    static const struct
    {
        QChar from;
        QChar to;
    } kReplacements[] = {
        {u'\\', u'￥'}, {u'/', u'／'}, {u':', u'：'}, {u'*', u'＊'}, {u'?', u'？'},
        {u'"', u'”'},  {u'<', u'＜'}, {u'>', u'＞'}, {u'|', u'｜'},
    };
    for (const auto &replacement : kReplacements)
        text.replace(replacement.from, replacement.to);
}
