#pragma once
#include <dlfcn.h>

namespace dc {

// What the window's libraries (SDL, Xlib, libwayland-client) give by name,
// from a library loaded at run time, so that the program also runs where
// one is missing: a function or an object, null where the library or the
// name is not there.
template <typename T>
T* libraryFunction(void* library, const char* name) {
  return library == nullptr ? nullptr : reinterpret_cast<T*>(dlsym(library, name));
}

// A library the process has loaded already (SDL, and what SDL's drivers
// load); null where it has not. Nothing is loaded anew.
inline void* loadedLibrary(const char* name) { return dlopen(name, RTLD_LAZY | RTLD_NOLOAD); }

}  // namespace dc

// `name` of `library`, typed as its declaration: DEBTCLOCK_FROM(library, XFree).
#define DEBTCLOCK_FROM(library, name) ::dc::libraryFunction<decltype(name)>(library, #name)
