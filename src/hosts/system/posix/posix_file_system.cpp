#include "hosts/system/posix/posix_file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <thread>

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

// A save's hidden name beside its target: ".NAME.PID-N", so that what a
// killed save left can be told from a save of a program still running.
std::string temporaryStem(const std::string& target) {
  return directoryOf(target) + "/." + std::filesystem::path(target).filename().string() + "." +
         std::to_string(::getpid()) + "-";
}

// The process whose save left `name` beside a target named `filename`, or 0
// when the name is no such leftover.
pid_t leftoverOwner(const std::string& name, const std::string& filename) {
  const std::string prefix = "." + filename + ".";
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* const end = name.data() + name.size();
  long pid = 0;
  const auto [afterPid, pidError] = std::from_chars(name.data() + prefix.size(), end, pid);
  if (pidError != std::errc{} || afterPid == end || *afterPid != '-' || pid <= 0) return 0;
  unsigned attempt = 0;
  const auto [afterAttempt, attemptError] = std::from_chars(afterPid + 1, end, attempt);
  if (attemptError != std::errc{} || afterAttempt != end) return 0;
  return static_cast<pid_t>(pid);
}

void syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; a failure here has nothing left to undo
  ::close(fd);
}

// Takes the file's advisory lock, shared or `exclusive`, waiting a while
// for another process's: a save in place holds it from its first write to
// its cut, each over in a moment. False when it stays taken; true too where
// the file system has no such locks, which leaves nothing to wait for. A
// POSIX lock, as NFS has them too: the process's own, let go when it closes
// any file of the file, which a program of one channel at a time never does
// while it holds one.
bool lockFile(int fd, bool exclusive) {
  constexpr auto patience = std::chrono::seconds(2);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  struct flock whole {};
  whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
  whole.l_whence = SEEK_SET;  // from the start to the end, however long
  for (;;) {
    if (::fcntl(fd, F_SETLK, &whole) == 0) return true;
    if (errno != EACCES && errno != EAGAIN && errno != EINTR) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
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
  // A link that leads round in a loop is refused, as what no one may write.
  if (::stat(path.c_str(), &st) != 0)
    return {errno == ELOOP ? FileError::AccessDenied : fileErrorOf(errno)};
  const PathKind kind = S_ISREG(st.st_mode)   ? PathKind::File
                        : S_ISDIR(st.st_mode) ? PathKind::Directory
                                              : PathKind::Other;
  return {FileError::None, kind, static_cast<unsigned>(st.st_mode & 07777)};
}

FileError PosixFileSystem::saveTarget(const std::string& path, std::string& target) {
  target = path;
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return FileError::None;
  struct stat directory {};
  if (::stat(directoryOf(path).c_str(), &directory) == 0 && (directory.st_mode & S_ISVTX) &&
      (directory.st_mode & S_IWOTH) && link.st_uid != ::geteuid() &&
      link.st_uid != directory.st_uid)
    return FileError::AccessDenied;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) target = resolved;
  return FileError::None;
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
  // A save in place under way is waited for, so that its record is read
  // whole; one that takes too long is read as it stands, as without locks.
  lockFile(fd, false);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  file.id = fd;
  return FileError::None;
}

FileError PosixFileSystem::createTemporary(const std::string& target,
                                           std::optional<unsigned> permissions, FileHandle& file,
                                           std::string& name) {
  int fd = -1;
#ifdef O_TMPFILE
  fd = ::open(directoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  // A file system without unnamed files gets a named one.
  if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
    return fileErrorOf(errno);
  name.clear();
#endif
  const std::string stem = temporaryStem(target);
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    const std::string candidate = stem + std::to_string(attempt);
    fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return fileErrorOf(errno);
    name = candidate;
  }
  if (fd < 0) return FileError::Exists;
  // The new file is the old one's: its owner and group (a save by root, or
  // by another user the file lets write) as well as its mode. Where they
  // cannot be given, the file is written in place instead, which keeps them.
  struct stat old {};
  if (permissions && ::stat(target.c_str(), &old) == 0 &&
      (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    ::close(fd);
    if (!name.empty()) ::unlink(name.c_str());
    name.clear();
    return FileError::AccessDenied;
  }
  if (permissions) ::fchmod(fd, static_cast<mode_t>(*permissions));
  file.id = fd;
  return FileError::None;
}

FileError PosixFileSystem::nameTemporary(FileHandle file, const std::string& target,
                                         std::string& name) {
  // Through /proc, which any user may link from; without /proc, as only a
  // privileged process may.
  const std::string open = "/proc/self/fd/" + std::to_string(file.id);
  const std::string stem = temporaryStem(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + std::to_string(attempt);
    int linked = ::linkat(AT_FDCWD, open.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
#ifdef AT_EMPTY_PATH
    if (linked != 0 && errno == ENOENT)
      linked = ::linkat(file.id, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH);
#endif
    if (linked == 0) {
      name = candidate;
      return FileError::None;
    }
    if (errno != EEXIST) return fileErrorOf(errno);
  }
  return FileError::Exists;
}

FileError PosixFileSystem::openForOverwriting(const std::string& path, FileHandle& file) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fileErrorOf(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return FileError::NotAFile;
  }
  // Held to the close: two saves in place at once would otherwise mix, the
  // longer record's cut lengthening the shorter's with zeros.
  if (!lockFile(fd, true)) {
    ::close(fd);
    return FileError::Busy;
  }
  file.id = fd;
  return FileError::None;
}

FileError PosixFileSystem::cutToLength(FileHandle file, size_t length) {
  return ::ftruncate(file.id, static_cast<off_t>(length)) == 0 ? FileError::None
                                                               : fileErrorOf(errno);
}

void PosixFileSystem::removeLeftovers(const std::string& target) {
  removeLeftoversOf(target, false);
}

int PosixFileSystem::removeLeftoversOf(const std::string& target, bool anyWriter) {
  const std::string filename = std::filesystem::path(target).filename().string();
  int removed = 0;
  std::error_code error;
  std::filesystem::directory_iterator entry(directoryOf(target), error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const pid_t owner = leftoverOwner(entry->path().filename().string(), filename);
    std::error_code unknown;
    if (owner == 0 || !entry->is_regular_file(unknown)) continue;
    // Only a process that is gone: a save still running needs its file.
    const bool gone = anyWriter || (::kill(owner, 0) != 0 && errno == ESRCH);
    if (gone && ::unlink(entry->path().c_str()) == 0) ++removed;
  }
  return removed;
}

FileError PosixFileSystem::read(FileHandle file, char* buffer, size_t size, size_t& count) {
  const ssize_t n = ::read(file.id, buffer, size);
  if (n < 0) return fileErrorOf(errno);
  count = static_cast<size_t>(n);
  // A file is read once from start to end: what lies behind, past the first
  // megabyte, need not stay in the cache, where a huge file would crowd out
  // everything else.
  constexpr off_t kept = 1 << 20;
  const off_t at = ::lseek(file.id, 0, SEEK_CUR);
  if (at > kept && at % kept < n) ::posix_fadvise(file.id, 0, at, POSIX_FADV_DONTNEED);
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
