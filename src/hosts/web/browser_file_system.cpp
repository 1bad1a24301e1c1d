#include "hosts/web/browser_file_system.h"

#include <emscripten.h>

#include <filesystem>
#include <set>

// The page writes files of the folder back to IndexedDB in one transaction
// (Module.page.writeBack), each as the folder holds it now or, where the
// folder holds it no more, removed: 0 when written, 1 when IndexedDB refused
// it, 2 when the quota was full. `paths` are one a line.
EM_ASYNC_JS(int, writeBackToIndexedDb, (const char* paths),
            { return await Module.page.writeBack(UTF8ToString(paths).split("\n")); });
// The same for the file open as `fd`.
EM_ASYNC_JS(int, writeBackOpenFile, (int fd), {
  const stream = FS.getStream(fd);
  return stream ? await Module.page.writeBack([stream.path]) : 1;
});
// Whether the page keeps its folder in IndexedDB at all: a browser in a
// private mode, or with storage turned off, has none to give.
EM_JS(int, pageHasStorage, (), { return Module.page.storage ? 1 : 0; });
// The folder as IndexedDB holds it now, which another tab may have changed.
EM_ASYNC_JS(void, readBackFromIndexedDb, (), { await Module.page.readBack(); });

namespace dc {

namespace {

FileError writeBackResult(int result) {
  switch (result) {
    case 0: return FileError::None;
    case 2: return FileError::NoSpace;
    default: return FileError::Other;
  }
}

FileError writeBack(const std::string& paths) {
  return writeBackResult(writeBackToIndexedDb(paths.c_str()));
}

std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
    names.insert(entry->path().string());
  return names;
}

}  // namespace

void BrowserFileSystem::readBack() {
  if (pageHasStorage()) readBackFromIndexedDb();
}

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

FileError BrowserFileSystem::sync(FileHandle file) {
  return writeBackResult(writeBackOpenFile(file.id));
}

FileError BrowserFileSystem::replace(const std::string& from, const std::string& to) {
  const FileError error = PosixFileSystem::replace(from, to);
  if (error != FileError::None) return error;
  // The page holds the new file now, but a reload finds it only once this
  // is written back, and the old one until then: a save not kept. Both
  // names at once, so IndexedDB holds the old file or the new, never
  // neither.
  return writeBack(from + '\n' + to);
}

void BrowserFileSystem::remove(const std::string& path) {
  PosixFileSystem::remove(path);
  if (pageHasStorage()) writeBack(path);
}

void BrowserFileSystem::removeLeftovers(const std::string& target) {
  std::string folder = std::filesystem::path(target).parent_path().string();
  if (folder.empty()) folder = ".";
  const std::set<std::string> before = filesIn(folder);
  if (removeLeftoversOf(target, true) == 0 || !pageHasStorage()) return;
  const std::set<std::string> after = filesIn(folder);
  std::string removed;
  for (const std::string& name : before)
    if (!after.contains(name)) removed += (removed.empty() ? "" : "\n") + name;
  writeBack(removed);
}

}  // namespace dc
