/*
 * Sets the clipboard's text and reports success only when reading it back gives the same text.
 */
#include "study/speech/SpeechClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool CopySpokenTextToClipboard(const QString &text)
{
    // Without a GUI application there is no clipboard.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setText(text, QClipboard::Clipboard);
    return clipboard->text(QClipboard::Clipboard) == text;
}
