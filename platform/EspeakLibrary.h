#pragma once

#include <espeak-ng/speak_lib.h>

// The speech synthesiser, loaded at its first use instead of with the program: it brings
// the sound and codec libraries it can write to, and a program that starts its voice on a
// thread of its own (SpeechEngine::Prepare) loads them there, beside its windows. The
// members are the library's own functions.
class EspeakLibrary
{
public:
    // The loaded library, or null when it or one of its functions is missing (speech is
    // then unavailable). Safe from any thread.
    static const EspeakLibrary *Get();

    decltype(&espeak_Initialize) Initialize = nullptr;
    decltype(&espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&espeak_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&espeak_SetParameter) SetParameter = nullptr;
    decltype(&espeak_Synth) Synth = nullptr;
    decltype(&espeak_ListVoices) ListVoices = nullptr;

private:
    EspeakLibrary() = default;
    bool Load();
};
