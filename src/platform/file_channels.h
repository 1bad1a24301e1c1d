#pragma once
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/entry_conversion.h"
#include "platform/number.h"

namespace dc {

enum class FileMode { ForInput = 1, ForOutput = 2 };

inline constexpr int channelCount = 255;  // channels 1..255

struct Channel;
class FileSystem;

// The machine's numbered file channels. Every failure is a run-time error:
// 52 for a channel outside 1..255 or not open, 55 for one already open, and
// the file errors of each operation below. The files are those of `files`.
struct FileChannels {
  explicit FileChannels(FileSystem& files);
  // Files still open are closed; a save not yet closed is dropped, so the
  // file it would replace stays as it was.
  ~FileChannels();
  FileChannels(const FileChannels&) = delete;
  FileChannels& operator=(const FileChannels&) = delete;

  bool isOpen(int channel) const;

  FileSystem& files;
  std::array<std::unique_ptr<Channel>, channelCount> slots;  // channel n at n - 1
  // Called now and then during a long read; it may end the program there
  // (by an exception) when an end has been asked for.
  std::function<void()> pauseDuringRead;
};

// ForInput: an existing file from its start (53 when it does not exist, 76
// when its directory does not, 75 when access is refused or the name is a
// directory or other non-file). ForOutput: a new or emptied file; the old
// file stays untouched until a close completes the save (76, 75, 70, 67).
void openSequential(FileChannels& channels, std::string_view name, int channel, FileMode mode);

// The next item, up to a comma, blank or line end, converted to a number of
// the type: 62 at the end of the file or on a channel opened for output, 6
// and 13 from the conversion, 57 when the disk fails. Text after the number
// is ignored; an item that holds no number reads as 0.
Number readItem(FileChannels& channels, int channel, ValueType type);

// One line of number texts separated by commas and ended by CR LF, buffered;
// 54 on a channel opened for input, 61 or 57 when a full buffer cannot be
// written.
void writeRecord(FileChannels& channels, int channel, std::initializer_list<Number> values);

// Frees the channel; a channel that is not open is skipped. For a save this
// is where the record reaches the disk and replaces the old file, all at
// once: 61 or 57 when that fails, and then the old file is left as it was.
void closeChannel(FileChannels& channels, int channel);

// Removes what saves to `name` left beside the file they would have replaced
// when they were killed before they were complete; nothing is reported.
void removeLeftoverSaves(FileChannels& channels, std::string_view name);

// Closes every open channel, dropping errors: nothing is left to report them.
void closeAllChannels(FileChannels& channels);

}  // namespace dc
