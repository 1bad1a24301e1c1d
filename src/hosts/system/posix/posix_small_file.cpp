#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "hosts/system/small_file.h"

namespace dc {

std::optional<std::string> readSmallFile(const std::string& path, size_t limit) {
  // Non-blocking and without taking a terminal for ours: the kind is known
  // only once it is open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= limit) {
    bytes.emplace();
    // One byte more than the limit shows a file that grew since.
    char buffer[4096];
    while (bytes && bytes->size() <= limit) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) bytes.reset();
      if (n <= 0) break;
      bytes->append(buffer, static_cast<size_t>(n));
    }
    if (bytes && bytes->size() > limit) bytes.reset();
  }
  ::close(fd);
  return bytes;
}

}  // namespace dc
