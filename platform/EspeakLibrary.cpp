/*
 * Get hands out the object LoadedOnce keeps for EspeakLibrary; Load opens espeak-ng and fills each
 * member with the library's function of that name.
 */
#include "platform/EspeakLibrary.h"

#include "platform/SharedLibrary.h"
#include "platform/Trace.h"

#include <QLibrary>

const EspeakLibrary *EspeakLibrary::Get()
{
    return LoadedOnce<EspeakLibrary>();
}

bool EspeakLibrary::Load()
{
    // Asks for major version 1, so QLibrary looks for the file with that version suffix.
    QLibrary espeak(QStringLiteral("espeak-ng"), 1);
    // Never unloaded: its state lives as long as the program.
    espeak.setLoadHints(QLibrary::PreventUnloadHint);
    if (!espeak.load()) {
        TraceErrorPrintf("SpeechEngine: %s\n", qPrintable(espeak.errorString()));
        return false;
    }
    // The && chain stops at the first missing symbol, so the members after it are never resolved.
    const bool resolved = ResolveSymbol(espeak, "espeak_Initialize", Initialize)
        && ResolveSymbol(espeak, "espeak_SetSynthCallback", SetSynthCallback)
        && ResolveSymbol(espeak, "espeak_SetVoiceByName", SetVoiceByName)
        && ResolveSymbol(espeak, "espeak_SetParameter", SetParameter)
        && ResolveSymbol(espeak, "espeak_Synth", Synth) && ResolveSymbol(espeak, "espeak_ListVoices", ListVoices);
    if (!resolved)
        TraceErrorPrintf("SpeechEngine: a function of espeak-ng is missing\n");
    return resolved;
}
