#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hosts/system/output_file.h"
#include "platform/message_text.h"

namespace dc {

namespace {

std::string failure(const std::string& path, int error) {
  return printable(path) + ": " + std::strerror(error);
}

}  // namespace

bool isOtherThanRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::FILE* openOutputFile(const std::string& path, std::string& error) {
  // A new file is made in one step. One already there is opened without
  // waiting for a reader, should a pipe have taken the name since, and
  // emptied only once it is known to be a regular file. Made or emptied, it
  // is removed should what follows fail: an empty file is no output.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  bool emptied = fd >= 0;
  if (!emptied && errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  // A link to nowhere: the file it names is made, as a shell's > makes it.
  if (!emptied && fd < 0 && errno == ENOENT)
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = failure(path, errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = printable(path) + ": not a regular file";
    return nullptr;
  }
  std::FILE* file = nullptr;
  if (!emptied) emptied = ::ftruncate(fd, 0) == 0;
  if (!emptied || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (file = ::fdopen(fd, "w")) == nullptr) {
    error = failure(path, errno);
    ::close(fd);
    if (emptied) ::unlink(path.c_str());
    return nullptr;
  }
  return file;
}

void removeOutputFile(const std::string& path) { ::unlink(path.c_str()); }

std::FILE* createOutputFile(const std::string& path, std::string& error, bool& taken) {
  // O_EXCL: a name that anything has, a link even, is never written through.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  taken = fd < 0 && errno == EEXIST;
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (file != nullptr) return file;
  error = failure(path, errno);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(path.c_str());
  }
  return nullptr;
}

}  // namespace dc
