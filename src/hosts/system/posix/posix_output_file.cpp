#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/message_text.h"
#include "hosts/system/output_file.h"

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
  // Without waiting for a reader, should a pipe have taken the name since;
  // emptied only once it is known to be a regular file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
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
  if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (file = ::fdopen(fd, "w")) == nullptr) {
    error = failure(path, errno);
    ::close(fd);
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
