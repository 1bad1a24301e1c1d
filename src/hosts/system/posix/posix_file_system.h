#pragma once
#include "platform/file_system.h"

namespace dc {

// The files of a POSIX system, through its own calls: a save's temporary
// file has no name while it is written (O_TMPFILE) where the file system
// allows; it is synced, named after the target and this process, renamed
// over the target, and the directory is synced after. The new file gets the
// old one's owner, group and mode, or the save is made in place.
class PosixFileSystem : public FileSystem {
 public:
  PathStatus status(const std::string& path) override;
  FileError saveTarget(const std::string& path, std::string& target) override;
  FileError checkWritable(const std::string& path) override;
  FileError openForReading(const std::string& path, FileHandle& file) override;
  FileError createTemporary(const std::string& target, std::optional<unsigned> permissions,
                            FileHandle& file, std::string& name) override;
  FileError nameTemporary(FileHandle file, const std::string& target, std::string& name) override;
  FileError openForOverwriting(const std::string& path, FileHandle& file) override;
  FileError cutToLength(FileHandle file, size_t length) override;
  void removeLeftovers(const std::string& target) override;
  FileError read(FileHandle file, char* buffer, size_t size, size_t& count) override;
  FileError write(FileHandle file, const char* buffer, size_t size, size_t& count) override;
  FileError sync(FileHandle file) override;
  FileError close(FileHandle file) override;
  FileError replace(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) override;

 protected:
  // Removes the files saves left beside `target` whose writer has ended, or
  // every one with `anyWriter`; how many it removed.
  int removeLeftoversOf(const std::string& target, bool anyWriter);
};

}  // namespace dc
