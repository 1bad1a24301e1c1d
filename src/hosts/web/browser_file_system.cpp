#include "hosts/web/browser_file_system.h"

#include <emscripten.h>

// The page writes the folder back to IndexedDB (Module.page.writeBack):
// 0 when written, 1 when IndexedDB refused it, 2 when the quota was full.
EM_ASYNC_JS(int, writeBackToIndexedDb, (), { return await Module.page.writeBack(); });
// Whether the page keeps its folder in IndexedDB at all: a browser in a
// private mode, or with storage turned off, has none to give.
EM_JS(int, pageHasStorage, (), { return Module.page.storage ? 1 : 0; });

namespace dc {

namespace {

FileError writeBack() {
  switch (writeBackToIndexedDb()) {
    case 0: return FileError::None;
    case 2: return FileError::NoSpace;
    default: return FileError::Other;
  }
}

}  // namespace

FileError BrowserFileSystem::createTemporary(const std::string& target,
                                             std::optional<unsigned> permissions, FileHandle& file,
                                             std::string& name) {
  if (!pageHasStorage()) return FileError::AccessDenied;
  return PosixFileSystem::createTemporary(target, permissions, file, name);
}

FileError BrowserFileSystem::openForOverwriting(const std::string& path, FileHandle& file) {
  if (!pageHasStorage()) return FileError::AccessDenied;
  return PosixFileSystem::openForOverwriting(path, file);
}

FileError BrowserFileSystem::sync(FileHandle) { return writeBack(); }

FileError BrowserFileSystem::replace(const std::string& from, const std::string& to) {
  const FileError error = PosixFileSystem::replace(from, to);
  if (error != FileError::None) return error;
  // The page holds the new file now, but a reload finds it only once this
  // is written back, and the old one until then: a save not kept.
  return writeBack();
}

void BrowserFileSystem::removeLeftovers(const std::string& target) {
  if (removeLeftoversOf(target, true) > 0 && pageHasStorage()) writeBack();
}

}  // namespace dc
