#include "hosts/window/sdl_library.h"

#include <dlfcn.h>

namespace dc {

const SdlLibrary* loadSdl(std::string& error) {
  static SdlLibrary library;
  static bool loaded = false;
  if (loaded) return &library;
  void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = std::string("cannot load SDL: ") + dlerror();
    return nullptr;
  }
  bool complete = true;
#define DEBTCLOCK_SDL_RESOLVE(name)                                                     \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "SDL_" #name)); \
  complete = complete && library.name != nullptr;
  DEBTCLOCK_SDL_FUNCTIONS(DEBTCLOCK_SDL_RESOLVE)
#undef DEBTCLOCK_SDL_RESOLVE
  if (!complete) {
    error = "cannot load SDL: the library lacks a function the window needs";
    return nullptr;
  }
  // The library stays loaded for the life of the process.
  loaded = true;
  return &library;
}

}  // namespace dc
