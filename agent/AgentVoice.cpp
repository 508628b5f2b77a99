/*
 * Turns the agent's tagged text and 0-to-300 scales into speech engine calls. Speak strips leading
 * tags with SplitTags, maps the values through EnginePitch and EngineVolume and sets both before
 * each text. SetTtsModeId falls back on the voice that SetLanguageId found, so the language must
 * be set first for that fallback to exist.
 */
#include "agent/AgentVoice.h"

#include "platform/AgentLangMode.h"

namespace {

constexpr int kAgentMaxPitch = 300;
constexpr int kAgentMaxVolume = 300;

// Reads one "\name=N\" tag at the start of the text; the length of the tag, or 0.
qsizetype ReadTag(QStringView text, QStringView name, int *value)
{
    const QString head = QLatin1Char('\\') + name.toString() + QLatin1Char('=');
    if (!text.startsWith(head, Qt::CaseInsensitive))
        return 0;
    qsizetype at = head.size();
    const qsizetype start = at;
    if (at < text.size() && text.at(at) == QLatin1Char('-'))
        ++at;
    // Only ASCII digits count, since isDigit alone also accepts digits of other scripts.
    while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128)
        ++at;
    if (at >= text.size() || text.at(at) != QLatin1Char('\\'))
        return 0;
    bool ok = false;
    const int number = text.mid(start, at - start).toInt(&ok);
    // An empty number or one too large for int fails here, and the tag is then spoken as text.
    if (!ok)
        return 0;
    *value = number;
    // Example: for \pit=120\Hi the head is 5 characters, the digits end at index 8 on the closing
    // backslash, and 9 is returned.
    return at + 1;
}

// Maps the agent's scale (0 to top, 100 normal) onto the engine's (minimum to maximum,
// normal at its own normal), clamped to the engine's range.
int MapScale(int agentValue, int agentTop, int engineNormal, int engineMin, int engineMax)
{
    const int clamped = qBound(0, agentValue, agentTop);
    // Rounds to nearest, so 100 gives the engine's normal; with an engine normal of 50, an agent
    // value of 150 gives (150*50+50)/100 = 75.
    const int mapped = int((qint64(clamped) * engineNormal + 50) / 100);
    return qBound(engineMin, mapped, engineMax);
}

} // namespace

AgentVoice::AgentVoice(QObject *parent)
    : QObject(parent)
{
    connect(&m_engine, &SpeechEngine::SpeakingFinished, this, &AgentVoice::SpeakingFinished);
}

AgentVoice::TaggedText AgentVoice::SplitTags(const QString &text)
{
    TaggedText result;
    QStringView rest(text);
    // Tags may come in any order and repeat, with the last of each kind winning; a tag after other
    // text is spoken.
    for (;;) {
        int value = 0;
        if (const qsizetype length = ReadTag(rest, u"pit", &value)) {
            result.pitch = value;
            rest = rest.mid(length);
        } else if (const qsizetype length = ReadTag(rest, u"vol", &value)) {
            result.volume = value;
            rest = rest.mid(length);
        } else {
            break;
        }
    }
    result.text = rest.toString();
    return result;
}

int AgentVoice::EnginePitch(int agentPitch)
{
    return MapScale(agentPitch, kAgentMaxPitch, SpeechEngine::kNormalPitch, SpeechEngine::kMinPitch,
                    SpeechEngine::kMaxPitch);
}

int AgentVoice::EngineVolume(int agentVolume)
{
    return MapScale(agentVolume, kAgentMaxVolume, SpeechEngine::kNormalVolume, SpeechEngine::kMinVolume,
                    SpeechEngine::kMaxVolume);
}

bool AgentVoice::SetLanguageId(int langId)
{
    if (!SpeechEngine::IsAvailable())
        return false;
    // Cleared first so an earlier language's voice is not kept as SetTtsModeId's fallback.
    m_languageVoice.clear();
    const QString tag = AgentLangMode::LanguageTag(langId);
    if (tag.isEmpty())
        return true;
    if (const std::optional<SpeechVoice> voice = SpeechEngine::FindVoiceForLanguage(tag)) {
        m_languageVoice = voice->identifier;
        m_engine.SetVoice(m_languageVoice);
    }
    return true;
}

bool AgentVoice::SetTtsModeId(const QString &modeId)
{
    if (m_engine.SetVoice(modeId))
        return true;
    return !m_languageVoice.isEmpty() && m_engine.SetVoice(m_languageVoice);
}

bool AgentVoice::Speak(const QString &taggedText)
{
    const TaggedText tagged = SplitTags(taggedText);
    m_engine.SetPitch(EnginePitch(tagged.pitch.value_or(m_defaultPitch)));
    // Volume falls back to normal rather than to the last value, so a volume tag holds only for
    // its own text.
    m_engine.SetVolume(EngineVolume(tagged.volume.value_or(kNormalVolume)));
    return m_engine.Speak(tagged.text);
}
