#pragma once
#include "hosts/system/posix/posix_file_system.h"

namespace dc {

// The page's working folder: Emscripten's files, kept in IndexedDB. Every
// tab of the page has a folder of its own in memory, read from IndexedDB as
// it starts, and writes back only the files it changes: a folder that
// another tab has saved into since is left as that tab made it. A file
// synced to the disk is written back to IndexedDB, and a write IndexedDB
// refuses is the disk failing (the disk full, for its quota), so the save is
// dropped and the old figures stay. Where the page has no IndexedDB, the
// folder lives in memory only and no save is begun: access is refused.
// Everything else is the POSIX file system's.
class BrowserFileSystem final : public PosixFileSystem {
 public:
  // Reads the folder again as IndexedDB holds it, for a program that starts
  // again in the same tab.
  void readBack();

  FileError createTemporary(const std::string& target, std::optional<unsigned> permissions,
                            FileHandle& file, std::string& name) override;
  FileError openForOverwriting(const std::string& path, FileHandle& file) override;
  // Writes the file back to IndexedDB and waits for it to be done.
  FileError sync(FileHandle file) override;
  // The rename, then both names written back at once.
  FileError replace(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) override;
  // Every page is the same process number to Emscripten, so a leftover's
  // writer cannot be told alive by it: the leftovers a page starts with are
  // of pages gone (or of a save another tab has under way this instant,
  // which then fails and says so). All go, and IndexedDB with them.
  void removeLeftovers(const std::string& target) override;
};

}  // namespace dc
