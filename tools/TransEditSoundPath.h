#pragma once

#include <QString>

// How a chosen sound file is written into a question: relative to the voice folder, with
// "/" between names and "./" before a path that stays inside it ("./sub/a.wav"; a file
// beside the folder gives "../other/b.wav"). Without a voice folder the full path is kept.
// This is the one place that writes such paths; sets made on Windows hold "\" forms,
// which the readers accept as well.
QString StoredSoundPath(const QString &voiceFolder, const QString &chosenFile);

// Where the file chooser starts for the path in the sound file field: a relative path
// (either separator) is taken from the voice folder.
QString SoundFileStartPath(const QString &voiceFolder, const QString &fieldText);
