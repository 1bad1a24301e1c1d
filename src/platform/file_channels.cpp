#include "platform/file_channels.h"

#include <string>
#include <string_view>

#include "platform/bounded_number_text.h"
#include "platform/conversions.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/run_time_error.h"

namespace dc {

namespace {
// Reads take whole blocks, so that even a huge file goes by fast; a save
// goes out in pieces of writeSize. The fuzzers' build reads small blocks, so
// that its short inputs cross from one block into the next.
#ifdef DEBTCLOCK_READ_BLOCK_SIZE
constexpr size_t blockSize = DEBTCLOCK_READ_BLOCK_SIZE;
#else
constexpr size_t blockSize = 65536;
#endif
constexpr size_t writeSize = 512;
// The program is asked whether it should end after so many blocks of a read.
constexpr int blocksBetweenPauses = 16;
constexpr unsigned char endOfFileMark = 26;
}  // namespace

struct Channel {
  Channel(FileSystem& files, FileMode mode, const std::function<void()>& pause)
      : files(files), mode(mode), pause(pause) {}
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  FileSystem& files;
  FileMode mode;
  const std::function<void()>& pause;
  FileHandle file;
  std::array<char, blockSize> buffer{};
  size_t fill = 0;
  size_t position = 0;  // next byte to read
  int blocksRead = 0;
  bool endOfData = false;  // the end of the file or a byte 26 was reached
  // A save writes a temporary file beside the one it replaces and renames it
  // over that file only once the whole record is on the disk.
  std::string target;
  std::string temporary;  // its name, "" while it has none or once renamed
  // Where no file can be made beside it, a save writes over the target
  // itself and cuts it to the record's length.
  bool inPlace = false;
  size_t written = 0;
  bool failed = false;  // a write failed: the save is dropped at the close

  ~Channel() {
    if (file) files.close(file);
    if (!temporary.empty()) files.remove(temporary);
  }
};

namespace {

int openForInputError(FileError error) {
  switch (error) {
    case FileError::NotFound: return err::FileNotFound;
    case FileError::NotADirectory: return err::PathNotFound;
    case FileError::AccessDenied:
    case FileError::NotAFile: return err::PathFileAccessError;
    case FileError::Busy:
    case FileError::ProgramBusy: return err::PermissionDenied;
    default: return err::FileNotFound;
  }
}

int openForOutputError(FileError error) {
  switch (error) {
    case FileError::NotFound:
    case FileError::NotADirectory: return err::PathNotFound;
    case FileError::AccessDenied: return err::PathFileAccessError;
    case FileError::ReadOnly:
    case FileError::Busy:
    case FileError::ProgramBusy: return err::PermissionDenied;
    default: return err::TooManyFiles;
  }
}

int writeError(FileError error) {
  switch (error) {
    case FileError::NoSpace:
    case FileError::TooLarge: return err::DiskFull;
    default: return err::DeviceIoError;
  }
}

int replaceError(FileError error) {
  switch (error) {
    case FileError::AccessDenied:
    case FileError::IsDirectory: return err::PathFileAccessError;
    case FileError::ReadOnly:
    case FileError::Busy: return err::PermissionDenied;
    case FileError::NoSpace: return err::DiskFull;
    default: return err::DeviceIoError;
  }
}

Channel& openChannel(FileChannels& channels, int channel) {
  if (channel < 1 || channel > channelCount || !channels.slots[channel - 1])
    raiseError(err::BadFileNameOrNumber);
  return *channels.slots[channel - 1];
}

void openInput(Channel& c, const std::string& name) {
  const FileError error = c.files.openForReading(name, c.file);
  if (error != FileError::None) raiseError(openForInputError(error));
}

void openOutput(Channel& c, const std::string& name) {
  const FileError untrusted = c.files.saveTarget(name, c.target);
  if (untrusted != FileError::None) raiseError(openForOutputError(untrusted));
  std::optional<unsigned> keepPermissions;
  const PathStatus old = c.files.status(c.target);
  if (old.error == FileError::None) {
    // Only an ordinary file is replaced; and one we may not write stays.
    if (old.kind != PathKind::File) raiseError(err::PathFileAccessError);
    const FileError refused = c.files.checkWritable(c.target);
    if (refused != FileError::None) raiseError(openForOutputError(refused));
    keepPermissions = old.permissions;
  } else if (old.error != FileError::NotFound) {
    raiseError(openForOutputError(old.error));
  }
  const FileError error = c.files.createTemporary(c.target, keepPermissions, c.file, c.temporary);
  // A directory that refuses new files still lets us write the file we may.
  if (error == FileError::AccessDenied && keepPermissions) {
    const FileError opened = c.files.openForOverwriting(c.target, c.file);
    if (opened != FileError::None) raiseError(openForOutputError(opened));
    c.inPlace = true;
    return;
  }
  if (error != FileError::None) raiseError(openForOutputError(error));
}

int peekByte(Channel& c) {
  if (c.endOfData) return -1;
  if (c.position == c.fill) {
    // However long the read, an end request (a closed window, a stop
    // signal) is seen.
    if (++c.blocksRead % blocksBetweenPauses == 0 && c.pause) c.pause();
    size_t n = 0;
    FileError error;
    do error = c.files.read(c.file, c.buffer.data(), blockSize, n);
    while (error == FileError::Interrupted);
    if (error != FileError::None) raiseError(err::DeviceIoError);
    c.fill = n;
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

using ByteSet = std::array<bool, 256>;
constexpr ByteSet byteSet(std::string_view bytes, bool in) {
  ByteSet set{};
  for (bool& b : set) b = !in;
  for (char c : bytes) set[static_cast<unsigned char>(c)] = in;
  return set;
}
// The bytes that end an item or the file's contents.
constexpr ByteSet itemEnds = byteSet(",\r \x1a", true);
constexpr ByteSet notBlank = byteSet(" ", false);

// How many of the buffered bytes from the read position come before one of
// `stops` (all of them when none does).
size_t bytesBefore(const Channel& c, const ByteSet& stops) {
  size_t i = c.position;
  while (i < c.fill && !stops[static_cast<unsigned char>(c.buffer[i])]) ++i;
  return i - c.position;
}

void skipBlanks(Channel& c) {
  while (peekByte(c) == ' ') c.position += bytesBefore(c, notBlank);
}

// A failed write drops the save: what reached the temporary file is no record.
void writeOut(Channel& c) {
  size_t done = 0;
  while (done < c.fill) {
    size_t n = 0;
    const FileError error = c.files.write(c.file, c.buffer.data() + done, c.fill - done, n);
    if (error == FileError::Interrupted) continue;
    if (error != FileError::None) {
      c.failed = true;
      c.fill = 0;
      raiseError(writeError(error));
    }
    done += n;
  }
  c.written += c.fill;
  c.fill = 0;
}

void completeSave(Channel& c) {
  if (c.failed) return;  // its error was raised when the write failed
  if (c.inPlace) {
    // The record goes over the old one in one write: at the file's start
    // and shorter than a page, as a record is, it is made whole or not at
    // all, so a kill at any moment leaves the old record or the new one.
    // The end-of-file mark behind it, where the reader stops, hides what a
    // longer old record leaves beyond it until the cut takes that away.
    const size_t length = c.written + c.fill;
    c.buffer[c.fill++] = static_cast<char>(endOfFileMark);
    writeOut(c);
    const FileError cut = c.files.cutToLength(c.file, length);
    if (cut != FileError::None) raiseError(writeError(cut));
  } else {
    writeOut(c);
  }
  const FileError synced = c.files.sync(c.file);
  if (synced != FileError::None && synced != FileError::Unsupported &&
      synced != FileError::ReadOnly)
    raiseError(writeError(synced));
  if (!c.inPlace && c.temporary.empty()) {
    const FileError named = c.files.nameTemporary(c.file, c.target, c.temporary);
    if (named != FileError::None) raiseError(replaceError(named));
  }
  const FileHandle file = c.file;
  c.file = {};
  const FileError closed = c.files.close(file);
  if (closed != FileError::None && closed != FileError::Interrupted) raiseError(writeError(closed));
  if (c.inPlace) return;
  const FileError replaced = c.files.replace(c.temporary, c.target);
  if (replaced != FileError::None) raiseError(replaceError(replaced));
  c.temporary.clear();
}

}  // namespace

FileChannels::FileChannels(FileSystem& files) : files(files) {}
FileChannels::~FileChannels() = default;

bool FileChannels::isOpen(int channel) const {
  return channel >= 1 && channel <= channelCount && slots[channel - 1] != nullptr;
}

void openSequential(FileChannels& channels, std::string_view name, int channel, FileMode mode) {
  if (channel < 1 || channel > channelCount) raiseError(err::BadFileNameOrNumber);
  if (channels.slots[channel - 1]) raiseError(err::FileAlreadyOpen);
  auto c = std::make_unique<Channel>(channels.files, mode, channels.pauseDuringRead);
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
  skipBlanks(c);
  BoundedNumberText item;
  for (int byte = peekByte(c); byte >= 0; byte = peekByte(c)) {
    // The item's own bytes a buffer at a time: past its number they need
    // only be passed over. A line feed on its own belongs to the item; the
    // number syntax skips it.
    if (const size_t run = bytesBefore(c, itemEnds); run > 0) {
      const char* bytes = c.buffer.data() + c.position;
      for (size_t i = 0; i < run && !item.ended(); ++i) item.add(bytes[i]);
      c.position += run;
      continue;
    }
    takeByte(c);
    if (byte == ',') break;
    if (byte == '\r') {
      takeIf(c, '\n');
      break;
    }
    // A blank: the blanks after it, and a comma or line end after those.
    skipBlanks(c);
    if (!takeIf(c, ',') && takeIf(c, '\r')) takeIf(c, '\n');
    break;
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
  // A save in place holds its record for the one write that completes it,
  // with room for the end-of-file mark behind it.
  const size_t piece = c.inPlace ? blockSize - 1 : writeSize;
  for (char ch : record) {
    if (c.fill == piece) writeOut(c);
    c.buffer[c.fill++] = ch;
  }
}

void closeChannel(FileChannels& channels, int channel) {
  if (!channels.isOpen(channel)) return;
  // The channel is free from here on, whatever happens to the save.
  const std::unique_ptr<Channel> c = std::move(channels.slots[channel - 1]);
  if (c->mode == FileMode::ForOutput) completeSave(*c);
}

void removeLeftoverSaves(FileChannels& channels, std::string_view name) {
  std::string target;
  if (channels.files.saveTarget(std::string(name), target) == FileError::None)
    channels.files.removeLeftovers(target);
}

void closeAllChannels(FileChannels& channels) {
  for (int channel = 1; channel <= channelCount; ++channel) {
    try {
      closeChannel(channels, channel);
    } catch (const RunTimeError&) {}
  }
}

}  // namespace dc
