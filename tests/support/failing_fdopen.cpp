// Preloaded into the program by the tests: every stream opened for writing
// on a file fails, as when memory has run out, after the file was made.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>

extern "C" std::FILE* fdopen(int fd, const char* mode) {
  if (mode != nullptr && mode[0] == 'w') {
    errno = ENOMEM;
    return nullptr;
  }
  using Real = std::FILE* (*)(int, const char*);
  static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fdopen"));
  return real(fd, mode);
}
