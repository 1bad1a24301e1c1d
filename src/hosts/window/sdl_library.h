#pragma once
#include <SDL.h>

#include <string>

namespace dc {

// SDL is loaded only when a window is opened, so a headless run does not map
// SDL and the fifty libraries behind it (about 4 MB of memory).
#define DEBTCLOCK_SDL_FUNCTIONS(X)                                                                 \
  X(CloseAudioDevice)                                                                              \
  X(CreateRGBSurfaceWithFormatFrom)                                                                \
  X(CreateWindow)                                                                                  \
  X(DestroyWindow)                                                                                 \
  X(DisableScreenSaver)                                                                            \
  X(EnableScreenSaver)                                                                             \
  X(FillRect)                                                                                      \
  X(FreeSurface) X(GetCurrentVideoDriver) X(GetDisplayBounds) X(GetWindowDisplayIndex)             \
      X(GetWindowPosition) X(GetWindowSize) X(GetDisplayUsableBounds) X(GetError) X(GetHint)       \
          X(GetNumVideoDisplays)                                                                   \
          X(GetQueuedAudioSize) X(GetWindowFlags) X(GetWindowSurface) X(HideWindow) X(Init)        \
              X(InitSubSystem) X(LockSurface) X(MapRGB) X(OpenAudioDevice) X(PauseAudioDevice)     \
                  X(PollEvent) X(QueueAudio) X(Quit) X(QuitSubSystem) X(RaiseWindow) X(SetHint)    \
                      X(SetWindowBordered) X(SetWindowPosition) X(SetWindowTitle) X(SetWindowSize) \
                          X(SetWindowFullscreen) X(SetWindowIcon) X(ShowCursor)                    \
                              X(SetWindowMinimumSize) X(ShowWindow) X(StartTextInput)              \
                                  X(UnlockSurface) X(UpdateWindowSurface)                          \
                                      X(UpdateWindowSurfaceRects) X(WaitEventTimeout)

struct SdlLibrary {
#define DEBTCLOCK_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  DEBTCLOCK_SDL_FUNCTIONS(DEBTCLOCK_SDL_POINTER)
#undef DEBTCLOCK_SDL_POINTER
};

// The SDL functions the window uses, loaded on the first call; nothing, with
// the reason in `error`, when the library cannot be loaded.
const SdlLibrary* loadSdl(std::string& error);

}  // namespace dc
