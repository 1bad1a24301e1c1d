#include "read_only_file_system.h"

namespace dc {

FileError ReadOnlyFileSystem::openForReading(const std::string& path, FileHandle& file) {
  const FileError error = files_.openForReading(path, file);
  return error == FileError::NotADirectory ? FileError::NotFound : error;
}

}  // namespace dc
