#include "platform/file_channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/bounded_number_text.h"
#include "platform/conversions.h"
#include "platform/number_text.h"
#include "platform/run_time_error.h"

namespace dc {

namespace {
constexpr size_t bufferSize = 512;
constexpr unsigned char endOfFileMark = 26;
}  // namespace

struct Channel {
  FileMode mode = FileMode::ForInput;
  int fd = -1;
  std::array<char, bufferSize> buffer{};
  size_t fill = 0;
  size_t position = 0;     // next byte to read
  bool endOfData = false;  // the end of the file or a byte 26 was reached
  // A save writes a temporary file beside the one it replaces and renames it
  // over that file only once the whole record is on the disk.
  std::string target;
  std::string temporary;  // "" once renamed
  bool failed = false;    // a write failed: the save is dropped at the close

  ~Channel() {
    if (fd >= 0) ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
  }
};

namespace {

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string directoryOf(const std::string& path) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

int openForInputError(int error, const std::string& name) {
  switch (error) {
    case ENOENT: return isDirectory(directoryOf(name)) ? err::FileNotFound : err::PathNotFound;
    case ENOTDIR: return err::PathNotFound;
    case EACCES:
    case EPERM: return err::PathFileAccessError;
    case EBUSY:
    case ETXTBSY: return err::PermissionDenied;
    default: return err::FileNotFound;
  }
}

int openForOutputError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return err::PathNotFound;
    case EACCES:
    case EPERM: return err::PathFileAccessError;
    case EROFS:
    case EBUSY:
    case ETXTBSY: return err::PermissionDenied;
    default: return err::TooManyFiles;
  }
}

int writeError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::DiskFull;
    default: return err::DeviceIoError;
  }
}

int renameError(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EISDIR: return err::PathFileAccessError;
    case EROFS:
    case EBUSY: return err::PermissionDenied;
    case ENOSPC:
    case EDQUOT: return err::DiskFull;
    default: return err::DeviceIoError;
  }
}

Channel& openChannel(FileChannels& channels, int channel) {
  if (channel < 1 || channel > channelCount || !channels.slots[channel - 1])
    raiseError(err::BadFileNameOrNumber);
  return *channels.slots[channel - 1];
}

// A data file kept as a link is saved through the link, as writing to it
// in place would.
std::string saveTarget(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
  char resolved[PATH_MAX];
  return ::realpath(name.c_str(), resolved) != nullptr ? std::string(resolved) : name;
}

void openInput(Channel& c, const std::string& name) {
  // Non-blocking, so that a pipe in the file's place cannot hang the open.
  c.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (c.fd < 0) raiseError(openForInputError(errno, name));
  struct stat st {};
  if (::fstat(c.fd, &st) != 0 || !S_ISREG(st.st_mode)) raiseError(err::PathFileAccessError);
}

void openOutput(Channel& c, const std::string& name) {
  c.target = saveTarget(name);
  bool replacing = false;
  mode_t keepMode = 0;
  struct stat st {};
  if (::stat(c.target.c_str(), &st) == 0) {
    // Only an ordinary file is replaced; and one we may not write stays.
    if (!S_ISREG(st.st_mode)) raiseError(err::PathFileAccessError);
    if (::faccessat(AT_FDCWD, c.target.c_str(), W_OK, AT_EACCESS) != 0)
      raiseError(openForOutputError(errno));
    replacing = true;
    keepMode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    raiseError(openForOutputError(errno));
  }
  const std::string stem = directoryOf(c.target) + "/." +
                           std::filesystem::path(c.target).filename().string() + "." +
                           std::to_string(::getpid()) + "-";
  // A name left by an earlier run that died mid-save is simply skipped.
  for (int attempt = 0; attempt < 100 && c.fd < 0; ++attempt) {
    const std::string candidate = stem + std::to_string(attempt);
    c.fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (c.fd >= 0)
      c.temporary = candidate;
    else if (errno != EEXIST)
      raiseError(openForOutputError(errno));
  }
  if (c.fd < 0) raiseError(err::TooManyFiles);
  if (replacing) ::fchmod(c.fd, keepMode);
}

int peekByte(Channel& c) {
  if (c.endOfData) return -1;
  if (c.position == c.fill) {
    ssize_t n;
    do n = ::read(c.fd, c.buffer.data(), bufferSize);
    while (n < 0 && errno == EINTR);
    if (n < 0) raiseError(err::DeviceIoError);
    c.fill = static_cast<size_t>(n);
    c.position = 0;
    if (n == 0) {
      c.endOfData = true;
      return -1;
    }
  }
  const auto byte = static_cast<unsigned char>(c.buffer[c.position]);
  if (byte == endOfFileMark) {
    c.endOfData = true;
    return -1;
  }
  return byte;
}

void takeByte(Channel& c) { ++c.position; }

bool takeIf(Channel& c, int byte) {
  if (peekByte(c) != byte) return false;
  takeByte(c);
  return true;
}

// A failed write drops the save: what reached the temporary file is no record.
void writeOut(Channel& c) {
  size_t done = 0;
  while (done < c.fill) {
    const ssize_t n = ::write(c.fd, c.buffer.data() + done, c.fill - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      c.failed = true;
      c.fill = 0;
      raiseError(writeError(errno));
    }
    done += static_cast<size_t>(n);
  }
  c.fill = 0;
}

void syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; a failure here has nothing left to undo
  ::close(fd);
}

void completeSave(Channel& c) {
  if (c.failed) return;  // its error was raised when the write failed
  writeOut(c);
  if (::fsync(c.fd) != 0 && errno != EINVAL && errno != EROFS) raiseError(writeError(errno));
  const int fd = c.fd;
  c.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) raiseError(writeError(errno));
  if (::rename(c.temporary.c_str(), c.target.c_str()) != 0) raiseError(renameError(errno));
  c.temporary.clear();
  syncDirectory(directoryOf(c.target));
}

}  // namespace

FileChannels::FileChannels() = default;
FileChannels::~FileChannels() = default;

bool FileChannels::isOpen(int channel) const {
  return channel >= 1 && channel <= channelCount && slots[channel - 1] != nullptr;
}

void openSequential(FileChannels& channels, std::string_view name, int channel, FileMode mode) {
  if (channel < 1 || channel > channelCount) raiseError(err::BadFileNameOrNumber);
  if (channels.slots[channel - 1]) raiseError(err::FileAlreadyOpen);
  auto c = std::make_unique<Channel>();
  c->mode = mode;
  const std::string path(name);
  if (mode == FileMode::ForInput)
    openInput(*c, path);
  else
    openOutput(*c, path);
  channels.slots[channel - 1] = std::move(c);
}

Number readItem(FileChannels& channels, int channel, ValueType type) {
  Channel& c = openChannel(channels, channel);
  if (c.mode != FileMode::ForInput) raiseError(err::InputPastEndOfFile);
  if (peekByte(c) < 0) raiseError(err::InputPastEndOfFile);
  while (takeIf(c, ' ')) {}
  BoundedNumberText item;
  for (int byte = peekByte(c); byte >= 0; byte = peekByte(c)) {
    takeByte(c);
    if (byte == ',') break;
    if (byte == '\r') {
      takeIf(c, '\n');
      break;
    }
    if (byte == ' ') {
      while (takeIf(c, ' ')) {}
      if (!takeIf(c, ',') && takeIf(c, '\r')) takeIf(c, '\n');
      break;
    }
    // A line feed on its own belongs to the item; the number syntax skips it.
    item.add(static_cast<char>(byte));
  }
  return convertNumber(scanNumber(item.text()), type);
}

void writeRecord(FileChannels& channels, int channel, std::initializer_list<Number> values) {
  Channel& c = openChannel(channels, channel);
  if (c.mode != FileMode::ForOutput) raiseError(err::BadFileMode);
  std::string record;
  for (const Number& value : values) {
    if (!record.empty()) record += ',';
    record += recordNumberText(value);
  }
  record += "\r\n";
  for (char ch : record) {
    if (c.fill == bufferSize) writeOut(c);
    c.buffer[c.fill++] = ch;
  }
}

void closeChannel(FileChannels& channels, int channel) {
  if (!channels.isOpen(channel)) return;
  // The channel is free from here on, whatever happens to the save.
  const std::unique_ptr<Channel> c = std::move(channels.slots[channel - 1]);
  if (c->mode == FileMode::ForOutput) completeSave(*c);
}

void closeAllChannels(FileChannels& channels) {
  for (int channel = 1; channel <= channelCount; ++channel) {
    try {
      closeChannel(channels, channel);
    } catch (const RunTimeError&) {}
  }
}

}  // namespace dc
