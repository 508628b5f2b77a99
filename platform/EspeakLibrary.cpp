#include "platform/EspeakLibrary.h"

#include "platform/SharedLibrarySymbol.h"

#include <QLibrary>

#include <cstdio>

const EspeakLibrary *EspeakLibrary::Get()
{
    static const EspeakLibrary *const loaded = [] {
        static EspeakLibrary library;
        return library.Load() ? &library : nullptr;
    }();
    return loaded;
}

bool EspeakLibrary::Load()
{
    QLibrary espeak(QStringLiteral("espeak-ng"), 1);
    // Never unloaded: its state lives as long as the program.
    espeak.setLoadHints(QLibrary::PreventUnloadHint);
    if (!espeak.load()) {
        std::fprintf(stderr, "SpeechEngine: %s\n", qPrintable(espeak.errorString()));
        return false;
    }
    const bool resolved = ResolveSymbol(espeak, "espeak_Initialize", Initialize)
        && ResolveSymbol(espeak, "espeak_SetSynthCallback", SetSynthCallback)
        && ResolveSymbol(espeak, "espeak_SetVoiceByName", SetVoiceByName)
        && ResolveSymbol(espeak, "espeak_SetParameter", SetParameter)
        && ResolveSymbol(espeak, "espeak_Synth", Synth) && ResolveSymbol(espeak, "espeak_ListVoices", ListVoices);
    if (!resolved)
        std::fprintf(stderr, "SpeechEngine: a function of espeak-ng is missing\n");
    return resolved;
}
