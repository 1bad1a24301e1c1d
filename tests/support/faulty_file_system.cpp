#include "support/faulty_file_system.h"

#include <algorithm>

namespace dc::test {

std::optional<FileError> FaultyFileSystem::faultOf(Operation operation) const {
  const auto fault = faults_.find(operation);
  if (fault == faults_.end()) return std::nullopt;
  return fault->second;
}

PathStatus FaultyFileSystem::status(const std::string& path) {
  if (const auto fault = faultOf(Operation::Status)) return {*fault};
  return real_.status(path);
}

FileError FaultyFileSystem::checkWritable(const std::string& path) {
  if (const auto fault = faultOf(Operation::CheckWritable)) return *fault;
  return real_.checkWritable(path);
}

FileError FaultyFileSystem::openForReading(const std::string& path, FileHandle& file) {
  if (const auto fault = faultOf(Operation::OpenForReading)) return *fault;
  return real_.openForReading(path, file);
}

FileError FaultyFileSystem::createTemporary(const std::string& target,
                                            std::optional<unsigned> permissions, FileHandle& file,
                                            std::string& name) {
  if (const auto fault = faultOf(Operation::CreateTemporary)) return *fault;
  return real_.createTemporary(target, permissions, file, name);
}

FileError FaultyFileSystem::read(FileHandle file, char* buffer, size_t size, size_t& count) {
  if (const auto fault = faultOf(Operation::Read)) return *fault;
  return real_.read(file, buffer, size, count);
}

FileError FaultyFileSystem::write(FileHandle file, const char* buffer, size_t size, size_t& count) {
  if (const auto fault = faultOf(Operation::Write)) return *fault;
  if (!spaceLeft_) return stepped(real_.write(file, buffer, size, count));
  if (*spaceLeft_ == 0) return FileError::NoSpace;
  const FileError error = real_.write(file, buffer, std::min(size, *spaceLeft_), count);
  if (error == FileError::None) *spaceLeft_ -= count;
  return stepped(error);
}

FileError FaultyFileSystem::sync(FileHandle file) {
  if (const auto fault = faultOf(Operation::Sync)) return *fault;
  return stepped(real_.sync(file));
}

FileError FaultyFileSystem::close(FileHandle file) {
  const FileError closed = stepped(real_.close(file));
  return faultOf(Operation::Close).value_or(closed);
}

FileError FaultyFileSystem::replace(const std::string& from, const std::string& to) {
  if (const auto fault = faultOf(Operation::Replace)) return *fault;
  return real_.replace(from, to);
}

FileError FaultyFileSystem::nameTemporary(FileHandle file, const std::string& target,
                                          std::string& name) {
  if (const auto fault = faultOf(Operation::NameTemporary)) return *fault;
  return real_.nameTemporary(file, target, name);
}

FileError FaultyFileSystem::openForOverwriting(const std::string& path, FileHandle& file) {
  if (const auto fault = faultOf(Operation::OpenForOverwriting)) return *fault;
  return real_.openForOverwriting(path, file);
}

FileError FaultyFileSystem::cutToLength(FileHandle file, size_t length) {
  if (const auto fault = faultOf(Operation::CutToLength)) return *fault;
  return stepped(real_.cutToLength(file, length));
}

}  // namespace dc::test
