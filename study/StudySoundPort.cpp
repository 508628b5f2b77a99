/*
 * Turns a speak source into the name the skin shows; None and any value outside the enum both fall
 * through the switch to "None".
 */
#include "study/StudySoundPort.h"

QString SpeakSourceName(StudySpeakSource source)
{
    switch (source) {
    case StudySpeakSource::VoiceFile:
        return QStringLiteral("VoiceFile");
    case StudySpeakSource::AutoVoiceFile:
        return QStringLiteral("AutoVoiceFile");
    case StudySpeakSource::Speech5:
        return QStringLiteral("Speech5");
    case StudySpeakSource::Speech4:
        return QStringLiteral("Speech4");
    case StudySpeakSource::None:
        break;
    }
    return QStringLiteral("None");
}
