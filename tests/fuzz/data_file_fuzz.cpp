// Fuzzes the data file reader: arbitrary bytes on disk, read item by item
// through the real channels, against a plain reading of the same bytes held
// in memory. The channel reads in blocks, of 512 bytes in the fuzzers' build
// (65,536 in the program); the plain reading has no blocks at all, so an
// item split across two reads shows up as a difference.
// A record the program writes must also read back as the figures it holds.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "hosts/system/posix/posix_file_system.h"
#include "platform/conversions.h"
#include "platform/entry_conversion.h"
#include "platform/file_channels.h"
#include "platform/run_time_error.h"

namespace {

void check(bool holds) {
  if (!holds) __builtin_trap();
}

// One file for every input, in a directory of its own (in memory if we can).
const std::string& scratchFile() {
  static const std::string path = [] {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string dir = std::string(base) + "/data-file-fuzz-XXXXXX";
    check(::mkdtemp(dir.data()) != nullptr);
    static std::string remove = dir;
    std::atexit([] {
      ::unlink((remove + "/KORVALDT.DAT").c_str());
      ::rmdir(remove.c_str());
    });
    return dir + "/KORVALDT.DAT";
  }();
  return path;
}

void writeBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  check(static_cast<bool>(out));
}

// What a read gives: the value, or the error it raised.
struct Outcome {
  int error = 0;
  dc::NumberKind kind = dc::NumberKind::Double;
  double value = 0;
  bool operator==(const Outcome& o) const {
    if (error != o.error) return false;
    if (error != 0) return true;
    return kind == o.kind && value == o.value && std::signbit(value) == std::signbit(o.value);
  }
};

template <class Read>
Outcome outcomeOf(Read&& read) {
  try {
    const dc::Number n = read();
    return {0, n.kind, n.value};
  } catch (const dc::RunTimeError& e) {
    return {e.number, dc::NumberKind::Double, 0};
  }
}

// The items of the bytes as the file format reads them: up to a comma, a
// blank or a carriage return (with its line feed); blanks before an item and
// after it, with one comma or line end after those blanks, go with it. A
// byte 26 ends the contents.
class PlainReader {
 public:
  explicit PlainReader(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find('\x1a'))) {}

  Outcome next(dc::ValueType type) {
    if (at_ >= bytes_.size()) return {dc::err::InputPastEndOfFile};
    skip(' ');
    std::string item;
    while (at_ < bytes_.size()) {
      const char c = bytes_[at_++];
      if (c == ',') break;
      if (c == '\r') {
        skip('\n', 1);
        break;
      }
      if (c == ' ') {
        skip(' ');
        if (!skip(',', 1) && skip('\r', 1)) skip('\n', 1);
        break;
      }
      item += c;
    }
    return outcomeOf([&] { return dc::convertNumber(dc::scanNumber(item), type); });
  }

 private:
  // Takes up to `most` bytes equal to c; true when it took any.
  bool skip(char c, size_t most = SIZE_MAX) {
    size_t taken = 0;
    while (taken < most && at_ < bytes_.size() && bytes_[at_] == c) ++at_, ++taken;
    return taken > 0;
  }

  std::string_view bytes_;
  size_t at_ = 0;
};

constexpr dc::ValueType itemTypes[] = {dc::ValueType::Double, dc::ValueType::Double,
                                       dc::ValueType::Single, dc::ValueType::Integer16};

void readsLikeThePlainReading(std::string_view bytes) {
  const std::string& path = scratchFile();
  writeBytes(path, bytes);
  dc::PosixFileSystem files;
  dc::FileChannels channels(files);
  dc::openSequential(channels, path, 1, dc::FileMode::ForInput);
  PlainReader plain(bytes);
  // Every item takes at least one byte, so the end comes within size + 1 reads.
  for (size_t n = 0;; ++n) {
    check(n <= bytes.size());
    const dc::ValueType type = itemTypes[n % std::size(itemTypes)];
    const Outcome expected = plain.next(type);
    const Outcome got = outcomeOf([&] { return dc::readItem(channels, 1, type); });
    check(got == expected);
    check(got.error == 0 || got.error == dc::err::Overflow || got.error == dc::err::TypeMismatch ||
          got.error == dc::err::InputPastEndOfFile);
    if (got.error == dc::err::InputPastEndOfFile) break;
  }
  dc::closeChannel(channels, 1);
}

// A record of two doubles and a single, made of the input's first bytes,
// holds 16 and 7 significant digits: read back, each figure lies within half
// a unit of its last written digit.
void recordReadsBack(const uint8_t* data, size_t size) {
  double deficit, baseDebt;
  float taxpayers;
  if (size < sizeof deficit + sizeof baseDebt + sizeof taxpayers) return;
  std::memcpy(&deficit, data, sizeof deficit);
  std::memcpy(&baseDebt, data + sizeof deficit, sizeof baseDebt);
  std::memcpy(&taxpayers, data + 2 * sizeof deficit, sizeof taxpayers);
  if (!std::isfinite(deficit) || !std::isfinite(baseDebt) || !std::isfinite(taxpayers)) return;

  const std::string& path = scratchFile();
  dc::PosixFileSystem files;
  dc::FileChannels channels(files);
  dc::openSequential(channels, path, 1, dc::FileMode::ForOutput);
  dc::writeRecord(channels, 1, {deficit, baseDebt, taxpayers});
  dc::closeChannel(channels, 1);
  dc::openSequential(channels, path, 1, dc::FileMode::ForInput);
  struct Figure {
    double written;
    dc::ValueType type;
    double relative;  // half a unit of the last digit and the final rounding, at worst
  };
  const Figure figures[] = {{deficit, dc::ValueType::Double, 6.2e-16},
                            {baseDebt, dc::ValueType::Double, 6.2e-16},
                            {taxpayers, dc::ValueType::Single, 5.7e-7}};
  for (const Figure& f : figures) {
    const Outcome got = outcomeOf([&] { return dc::readItem(channels, 1, f.type); });
    // Rounding the largest figures up to their last digit may leave the range.
    if (got.error == dc::err::Overflow) {
      const double limit = f.type == dc::ValueType::Single ? 3.4028234e38 : 1.7976931348623e308;
      check(std::fabs(f.written) > limit);
      continue;
    }
    check(got.error == 0);
    const double tolerance = std::fabs(f.written) * f.relative;
    const double smallest = f.type == dc::ValueType::Single ? 1.5e-45 : 5e-324;
    check(std::fabs(got.value - f.written) <= tolerance ||
          std::fabs(got.value - f.written) <= smallest);
  }
  const Outcome past = outcomeOf([&] { return dc::readItem(channels, 1, dc::ValueType::Double); });
  check(past.error == dc::err::InputPastEndOfFile);
  dc::closeChannel(channels, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readsLikeThePlainReading(std::string_view(reinterpret_cast<const char*>(data), size));
  recordReadsBack(data, size);
  return 0;
}
