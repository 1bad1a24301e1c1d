#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>

#include "hosts/system/posix/posix_file_system.h"

namespace dc::test {

// The real files with faults put in on purpose, so that a full disk or a
// refused file needs no root, rlimits or other users: an operation refused
// with a chosen error, or a disk that fills after so many bytes.
class FaultyFileSystem final : public FileSystem {
 public:
  enum class Operation {
    Status,
    CheckWritable,
    OpenForReading,
    CreateTemporary,
    Read,
    Write,
    Sync,
    Close,
    Replace,
    NameTemporary,
    OpenForOverwriting,
    CutToLength
  };

  // From now on every call of `operation` fails with `error` without doing
  // anything, except that a failed close still closes the file.
  void fail(Operation operation, FileError error) { faults_[operation] = error; }
  // From now on writes take `bytes` more in all, the last of them in a short
  // write, and then fail with NoSpace.
  void fillDiskAfter(size_t bytes) { spaceLeft_ = bytes; }
  // Called after every write, cut, sync and close that was made, as the
  // moments a kill could stop a save at.
  void afterEachStep(std::function<void()> step) { afterStep_ = std::move(step); }

  PathStatus status(const std::string& path) override;
  FileError saveTarget(const std::string& path, std::string& target) override {
    return real_.saveTarget(path, target);
  }
  FileError checkWritable(const std::string& path) override;
  FileError openForReading(const std::string& path, FileHandle& file) override;
  FileError createTemporary(const std::string& target, std::optional<unsigned> permissions,
                            FileHandle& file, std::string& name) override;
  FileError read(FileHandle file, char* buffer, size_t size, size_t& count) override;
  FileError write(FileHandle file, const char* buffer, size_t size, size_t& count) override;
  FileError sync(FileHandle file) override;
  FileError close(FileHandle file) override;
  FileError replace(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) override { real_.remove(path); }
  FileError nameTemporary(FileHandle file, const std::string& target, std::string& name) override;
  FileError openForOverwriting(const std::string& path, FileHandle& file) override;
  FileError cutToLength(FileHandle file, size_t length) override;
  void removeLeftovers(const std::string& target) override { real_.removeLeftovers(target); }

 private:
  std::optional<FileError> faultOf(Operation operation) const;
  FileError stepped(FileError error) {
    if (afterStep_) afterStep_();
    return error;
  }

  PosixFileSystem real_;
  std::map<Operation, FileError> faults_;
  std::optional<size_t> spaceLeft_;
  std::function<void()> afterStep_;
};

}  // namespace dc::test
