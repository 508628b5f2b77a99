#pragma once

#include <QString>

// The Ogg Vorbis playback the study program and the editor use beside the sound-effect
// queue: one sound at a time, for the whole process.

// Starts the file and returns while it plays; false when it cannot be played. A sound
// still playing is cut off.
bool zel_vorbis_play(const QString &path);
// Ends the playback in progress; false when nothing was playing.
bool zel_vorbis_stop();
