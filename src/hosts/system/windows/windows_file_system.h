#pragma once
#include <windows.h>

#include <vector>

#include "platform/file_system.h"

namespace dc {

// The files of Windows, by wide-character names (the program's UTF-8 names
// widened, so a folder named in any script works). A save is written to a
// hidden name of its own beside its target (".NAME.PID-N"), flushed to the
// disk, and moved over the target in one step, written through. A save in
// place (where no such name can be made) locks the whole file from its open
// to its close, and a read waits for it.
class WindowsFileSystem final : public FileSystem {
 public:
  WindowsFileSystem() = default;
  // Closes what is still open.
  ~WindowsFileSystem() override;
  WindowsFileSystem(const WindowsFileSystem&) = delete;
  WindowsFileSystem& operator=(const WindowsFileSystem&) = delete;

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

 private:
  // A handle's number is its place here.
  FileHandle adopt(HANDLE handle);
  HANDLE handleOf(FileHandle file) const;

  std::vector<HANDLE> open_;
};

}  // namespace dc
