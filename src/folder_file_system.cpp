#include "folder_file_system.h"

#include <utility>

namespace dc {

namespace {

// Windows takes '/' too, but not in a path of the \\?\ form, which a long
// folder is given in.
#ifdef _WIN32
constexpr char separator = '\\';
#else
constexpr char separator = '/';
#endif

}  // namespace

FolderFileSystem::FolderFileSystem(FileSystem& files, std::string folder)
    : files_(files), folder_(std::move(folder)) {}

std::string FolderFileSystem::in(const std::string& path) const {
  // From a root: /..., and on Windows \... and C:...
  if (path.empty() || path.front() == '/' || path.front() == '\\' ||
      (path.size() > 1 && path[1] == ':'))
    return path;
  // A root (C:\) ends in its separator already.
  if (folder_.ends_with(separator)) return folder_ + path;
  return folder_ + separator + path;
}

PathStatus FolderFileSystem::status(const std::string& path) { return files_.status(in(path)); }

FileError FolderFileSystem::saveTarget(const std::string& path, std::string& target) {
  return files_.saveTarget(in(path), target);
}

FileError FolderFileSystem::checkWritable(const std::string& path) {
  return files_.checkWritable(in(path));
}

FileError FolderFileSystem::openForReading(const std::string& path, FileHandle& file) {
  return files_.openForReading(in(path), file);
}

FileError FolderFileSystem::createTemporary(const std::string& target,
                                            std::optional<unsigned> permissions, FileHandle& file,
                                            std::string& name) {
  return files_.createTemporary(in(target), permissions, file, name);
}

FileError FolderFileSystem::nameTemporary(FileHandle file, const std::string& target,
                                          std::string& name) {
  return files_.nameTemporary(file, in(target), name);
}

FileError FolderFileSystem::openForOverwriting(const std::string& path, FileHandle& file) {
  return files_.openForOverwriting(in(path), file);
}

FileError FolderFileSystem::cutToLength(FileHandle file, size_t length) {
  return files_.cutToLength(file, length);
}

void FolderFileSystem::removeLeftovers(const std::string& target) {
  files_.removeLeftovers(in(target));
}

FileError FolderFileSystem::read(FileHandle file, char* buffer, size_t size, size_t& count) {
  return files_.read(file, buffer, size, count);
}

FileError FolderFileSystem::write(FileHandle file, const char* buffer, size_t size, size_t& count) {
  return files_.write(file, buffer, size, count);
}

FileError FolderFileSystem::sync(FileHandle file) { return files_.sync(file); }

FileError FolderFileSystem::close(FileHandle file) { return files_.close(file); }

FileError FolderFileSystem::replace(const std::string& from, const std::string& to) {
  return files_.replace(in(from), in(to));
}

void FolderFileSystem::remove(const std::string& path) { files_.remove(in(path)); }

}  // namespace dc
