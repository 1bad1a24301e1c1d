#pragma once
#include <string>

#include "platform/file_system.h"

namespace dc {

// Another file system seen from a folder of its own: a relative path the
// program names (its data file) is taken inside `folder`, whatever the
// current directory. `folder` is absolute, so that the paths the file system
// hands back (a save's target, its temporary file) pass through unchanged.
class FolderFileSystem final : public FileSystem {
 public:
  FolderFileSystem(FileSystem& files, std::string folder);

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
  std::string in(const std::string& path) const;

  FileSystem& files_;
  std::string folder_;
};

}  // namespace dc
