/*
 * Converts sound file paths between the form stored in a question, relative to the voice folder,
 * and the absolute path a file chooser starts from.
 */
#include "tools/TransEditSoundPath.h"

#include <QDir>
#include <QFileInfo>

QString StoredSoundPath(const QString &voiceFolder, const QString &chosenFile)
{
    const QString file = QDir::cleanPath(QFileInfo(chosenFile).absoluteFilePath());
    if (voiceFolder.isEmpty())
        return file;
    const QString relative = QDir(QDir::cleanPath(QFileInfo(voiceFolder).absoluteFilePath())).relativeFilePath(file);
    // A file outside the voice folder already starts with "../" and gets no "./" before it; with
    // folder /v and file /v/sub/a.wav the relative part is "sub/a.wav", stored as "./sub/a.wav".
    if (relative.startsWith(QLatin1String("../")))
        return relative;
    return QStringLiteral("./") + relative;
}

QString SoundFileStartPath(const QString &voiceFolder, const QString &fieldText)
{
    // Backslashes from sets made on Windows become "/", so either form joins the voice folder the
    // same way.
    const QString path = QString(fieldText).replace(u'\\', u'/');
    if (path.isEmpty() || QDir::isAbsolutePath(path) || voiceFolder.isEmpty())
        return path;
    return QDir::cleanPath(QDir(voiceFolder).filePath(path));
}
