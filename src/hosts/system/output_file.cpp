/*
 * Ends an output file's life: both routes close the stream, and closeOutputFile() keeps the name
 * only if flush and close both succeed.
 */
#include "hosts/system/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/message_text.h"

namespace dc {

void discardOutputFile(std::FILE* file, const std::string& path) {
  std::fclose(file);
  removeOutputFile(path);
}

bool closeOutputFile(std::FILE* file, const std::string& path, std::string& error) {
  errno = 0;
  const bool written = std::fflush(file) == 0 && !std::ferror(file);
  const int reason = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  // The flush's errno wins over the close's; EIO stands in when neither set one.
  error = printable(path) + ": " + std::strerror(reason != 0 ? reason : errno != 0 ? errno : EIO);
  removeOutputFile(path);
  return false;
}

}  // namespace dc
