#pragma once
#include <string>

#include "platform/file_system.h"

namespace dc {

// Another file system that is only read: every save is refused as on a
// disk mounted read-only, and nothing is removed, so a screen saver that
// shows the user's figures never changes them. A folder not there yet holds
// no file, as the user's own data folder before the clock's first save.
class ReadOnlyFileSystem final : public FileSystem {
 public:
  explicit ReadOnlyFileSystem(FileSystem& files) : files_(files) {}

  PathStatus status(const std::string& path) override { return files_.status(path); }
  FileError saveTarget(const std::string&, std::string&) override { return FileError::ReadOnly; }
  FileError checkWritable(const std::string&) override { return FileError::ReadOnly; }
  FileError openForReading(const std::string& path, FileHandle& file) override;
  FileError createTemporary(const std::string&, std::optional<unsigned>, FileHandle&,
                            std::string&) override {
    return FileError::ReadOnly;
  }
  FileError nameTemporary(FileHandle, const std::string&, std::string&) override {
    return FileError::ReadOnly;
  }
  FileError openForOverwriting(const std::string&, FileHandle&) override {
    return FileError::ReadOnly;
  }
  FileError cutToLength(FileHandle, size_t) override { return FileError::ReadOnly; }
  void removeLeftovers(const std::string&) override {}
  FileError read(FileHandle file, char* buffer, size_t size, size_t& count) override {
    return files_.read(file, buffer, size, count);
  }
  FileError write(FileHandle, const char*, size_t, size_t&) override { return FileError::ReadOnly; }
  FileError sync(FileHandle) override { return FileError::ReadOnly; }
  FileError close(FileHandle file) override { return files_.close(file); }
  FileError replace(const std::string&, const std::string&) override { return FileError::ReadOnly; }
  void remove(const std::string&) override {}

 private:
  FileSystem& files_;
};

}  // namespace dc
