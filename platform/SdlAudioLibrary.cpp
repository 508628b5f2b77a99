/*
 * Loads the SDL2 and SDL2_mixer shared libraries on the first request and fills the table of their
 * function pointers. Get hands out that table through LoadedOnce, which runs Load only once and
 * gives null when it failed.
 */
#include "platform/SdlAudioLibrary.h"

#include "platform/SharedLibrary.h"
#include "platform/Trace.h"

#include <QLibrary>

const SdlAudioLibrary *SdlAudioLibrary::Get()
{
    return LoadedOnce<SdlAudioLibrary>();
}

bool SdlAudioLibrary::Load()
{
    // Never unloaded: the library's own threads may still run at exit.
    QLibrary sdl(QStringLiteral("SDL2-2.0"), 0);
    QLibrary mixer(QStringLiteral("SDL2_mixer-2.0"), 0);
    sdl.setLoadHints(QLibrary::PreventUnloadHint);
    mixer.setLoadHints(QLibrary::PreventUnloadHint);
    // Because of the short-circuit, the mixer is tried only after SDL has loaded, so the message
    // below quotes whichever of the two failed.
    if (!sdl.load() || !mixer.load()) {
        TraceErrorPrintf("Sound library unavailable: %s\n",
                     qPrintable(sdl.isLoaded() ? mixer.errorString() : sdl.errorString()));
        return false;
    }
    // The chain stops at the first missing symbol and leaves the pointers after it null. That does
    // no harm, because the table is handed out only when every symbol resolved.
    const bool resolved = ResolveSymbol(sdl, "SDL_SetHint", SetHint) && ResolveSymbol(sdl, "SDL_InitSubSystem", InitSubSystem)
        && ResolveSymbol(sdl, "SDL_QuitSubSystem", QuitSubSystem) && ResolveSymbol(sdl, "SDL_GetError", GetError)
        && ResolveSymbol(sdl, "SDL_OpenAudioDevice", OpenAudioDevice)
        && ResolveSymbol(sdl, "SDL_PauseAudioDevice", PauseAudioDevice)
        && ResolveSymbol(sdl, "SDL_CloseAudioDevice", CloseAudioDevice) && ResolveSymbol(sdl, "SDL_RWFromFile", RWFromFile)
        && ResolveSymbol(mixer, "Mix_Init", MixInit) && ResolveSymbol(mixer, "Mix_Quit", MixQuit)
        && ResolveSymbol(mixer, "Mix_OpenAudio", MixOpenAudio) && ResolveSymbol(mixer, "Mix_CloseAudio", MixCloseAudio)
        && ResolveSymbol(mixer, "Mix_AllocateChannels", MixAllocateChannels)
        && ResolveSymbol(mixer, "Mix_ChannelFinished", MixChannelFinished)
        && ResolveSymbol(mixer, "Mix_LoadWAV_RW", MixLoadWavRw) && ResolveSymbol(mixer, "Mix_FreeChunk", MixFreeChunk)
        && ResolveSymbol(mixer, "Mix_Volume", MixVolume) && ResolveSymbol(mixer, "Mix_SetPanning", MixSetPanning)
        && ResolveSymbol(mixer, "Mix_PlayChannel", MixPlayChannel) && ResolveSymbol(mixer, "Mix_HaltChannel", MixHaltChannel);
    if (!resolved)
        TraceErrorPrintf("Sound library unavailable: a function is missing\n");
    return resolved;
}
