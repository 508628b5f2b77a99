#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

// The sound library and its mixer, loaded at the first sound instead of with the program:
// together they bring some forty libraries of codecs and sound systems, and loading them
// would lengthen every start of every program by as much as the rest of start-up. The
// members are the library's own functions.
class SdlAudioLibrary
{
public:
    // The loaded library, or null when it or one of its functions is missing (sound is then
    // unavailable, as when no device opens). Safe from any thread.
    static const SdlAudioLibrary *Get();

    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_RWFromFile) RWFromFile = nullptr;
    decltype(&Mix_Init) MixInit = nullptr;
    decltype(&Mix_Quit) MixQuit = nullptr;
    decltype(&Mix_OpenAudio) MixOpenAudio = nullptr;
    decltype(&Mix_CloseAudio) MixCloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) MixAllocateChannels = nullptr;
    decltype(&Mix_ChannelFinished) MixChannelFinished = nullptr;
    decltype(&Mix_LoadWAV_RW) MixLoadWavRw = nullptr;
    decltype(&Mix_FreeChunk) MixFreeChunk = nullptr;
    decltype(&Mix_Volume) MixVolume = nullptr;
    decltype(&Mix_SetPanning) MixSetPanning = nullptr;
    decltype(&Mix_PlayChannel) MixPlayChannel = nullptr;
    decltype(&Mix_HaltChannel) MixHaltChannel = nullptr;

private:
    SdlAudioLibrary() = default;
    bool Load();
};
