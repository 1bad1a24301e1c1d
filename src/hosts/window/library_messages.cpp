#include "hosts/window/library_messages.h"

#include <dlfcn.h>

#include <cstdarg>

namespace dc {

namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
void quietWayland(const char*, va_list) {}

// Sets a library's message handler where the library is installed; it stays
// loaded, so that SDL finds it, handler and all, when it loads it itself.
template <typename Handler>
void quiet(const char* library, const char* setter, Handler handler) {
  void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) return;
  using Setter = void (*)(Handler);
  if (auto set = reinterpret_cast<Setter>(dlsym(handle, setter))) set(handler);
}

}  // namespace

void quietLibraryMessages() {
  static bool done = false;
  if (done) return;
  done = true;
  quiet("libasound.so.2", "snd_lib_error_set_handler", &quietAlsa);
  quiet("libwayland-client.so.0", "wl_log_set_handler_client", &quietWayland);
}

}  // namespace dc
