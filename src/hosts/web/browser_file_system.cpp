#include "hosts/web/browser_file_system.h"

#include <emscripten.h>

// Emscripten's own fsync writes IndexedDB too, but this version reports a
// refused write as success; the page asks IndexedDB itself. 0 when written.
// (No arrow functions: the preprocessor splits "=>".)
EM_ASYNC_JS(int, writeBackToIndexedDb, (), {
  return await new Promise(function(resolve) {
    FS.syncfs(
        false, function(error) { resolve(error ? 1 : 0); });
  });
});

namespace dc {

FileError BrowserFileSystem::sync(FileHandle) {
  return writeBackToIndexedDb() == 0 ? FileError::None : FileError::Other;
}

FileError BrowserFileSystem::replace(const std::string& from, const std::string& to) {
  const FileError error = PosixFileSystem::replace(from, to);
  // The new file is in place whatever this gives; a reload finds it only
  // once this succeeds, and until then finds the old one.
  if (error == FileError::None) writeBackToIndexedDb();
  return error;
}

}  // namespace dc
