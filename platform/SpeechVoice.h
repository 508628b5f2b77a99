#pragma once

#include <QString>
#include <QStringList>

// One installed voice of the speech engine.
struct SpeechVoice
{
    QString identifier; // the engine's own id ("gmw/en-US"), stable between runs
    QString name;       // its display name ("English (America)")
    QStringList languages; // language tags in the engine's order of preference ("en-us", "en")
};
