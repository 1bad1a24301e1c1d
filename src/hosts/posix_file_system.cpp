#include "hosts/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace dc {

namespace {

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string directoryOf(const std::string& path) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

void syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; a failure here has nothing left to undo
  ::close(fd);
}

// The error a POSIX error number stands for.
FileError fileErrorOf(int error) {
  switch (error) {
    case 0: return FileError::None;
    case ENOENT: return FileError::NotFound;
    case ENOTDIR: return FileError::NotADirectory;
    case EACCES:
    case EPERM: return FileError::AccessDenied;
    case EBUSY: return FileError::Busy;
    case ETXTBSY: return FileError::ProgramBusy;
    case EROFS: return FileError::ReadOnly;
    case EISDIR: return FileError::IsDirectory;
    case EEXIST: return FileError::Exists;
    case ENOSPC:
    case EDQUOT: return FileError::NoSpace;
    case EFBIG: return FileError::TooLarge;
    case EINTR: return FileError::Interrupted;
    case EINVAL: return FileError::Unsupported;
    default: return FileError::Other;
  }
}

}  // namespace

PathStatus PosixFileSystem::status(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {fileErrorOf(errno)};
  const PathKind kind = S_ISREG(st.st_mode)   ? PathKind::File
                        : S_ISDIR(st.st_mode) ? PathKind::Directory
                                              : PathKind::Other;
  return {FileError::None, kind, static_cast<unsigned>(st.st_mode & 07777)};
}

std::string PosixFileSystem::saveTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

FileError PosixFileSystem::checkWritable(const std::string& path) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return FileError::None;
  return fileErrorOf(errno);
}

FileError PosixFileSystem::openForReading(const std::string& path, FileHandle& file) {
  // Non-blocking, so that a pipe in the file's place cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT && !isDirectory(directoryOf(path))) return FileError::NotADirectory;
    return fileErrorOf(error);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileError::NotAFile;
  }
  file.id = fd;
  return FileError::None;
}

FileError PosixFileSystem::createTemporary(const std::string& target,
                                           std::optional<unsigned> permissions, FileHandle& file,
                                           std::string& name) {
  const std::string stem = directoryOf(target) + "/." +
                           std::filesystem::path(target).filename().string() + "." +
                           std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + std::to_string(attempt);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return fileErrorOf(errno);
    if (permissions) ::fchmod(fd, static_cast<mode_t>(*permissions));
    file.id = fd;
    name = candidate;
    return FileError::None;
  }
  return FileError::Exists;
}

FileError PosixFileSystem::read(FileHandle file, char* buffer, size_t size, size_t& count) {
  const ssize_t n = ::read(file.id, buffer, size);
  if (n < 0) return fileErrorOf(errno);
  count = static_cast<size_t>(n);
  return FileError::None;
}

FileError PosixFileSystem::write(FileHandle file, const char* buffer, size_t size, size_t& count) {
  const ssize_t n = ::write(file.id, buffer, size);
  if (n < 0) return fileErrorOf(errno);
  count = static_cast<size_t>(n);
  return FileError::None;
}

FileError PosixFileSystem::sync(FileHandle file) {
  return ::fsync(file.id) == 0 ? FileError::None : fileErrorOf(errno);
}

FileError PosixFileSystem::close(FileHandle file) {
  return ::close(file.id) == 0 ? FileError::None : fileErrorOf(errno);
}

FileError PosixFileSystem::replace(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return fileErrorOf(errno);
  syncDirectory(directoryOf(to));
  return FileError::None;
}

void PosixFileSystem::remove(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace dc
