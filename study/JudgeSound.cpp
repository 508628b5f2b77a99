/*
 * Picks the sound file for a right or wrong answer, or empty when unset or no file.
 */
#include "study/JudgeSound.h"

#include <QFileInfo>

QString JudgeSoundFile(bool right, const JudgeOptions &options)
{
    const QString &file = right ? options.correctSound : options.incorrectSound;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QString();
    return file;
}
