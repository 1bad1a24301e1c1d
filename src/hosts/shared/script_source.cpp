#include "hosts/shared/script_source.h"

#include <array>
#include <cerrno>

#include "hosts/system/script_file.h"

namespace dc {

namespace {
constexpr size_t blockSize = 65536;
}  // namespace

ScriptSource::ScriptSource(std::string text) : buffer_(std::move(text)), ended_(true) {}

ScriptSource::ScriptSource(int fd) : fd_(fd) {}

ScriptSource::~ScriptSource() {
  if (fd_ >= 0) closeScriptFile(fd_);
}

ScriptSource::Result ScriptSource::nextLine(std::string& line, bool wait) {
  for (;;) {
    const size_t end = buffer_.find('\n', start_);
    if (end != std::string::npos) {
      if (end - start_ > maxScriptLineLength) return Result::TooLong;
      line.assign(buffer_, start_, end - start_);
      start_ = end + 1;
      return Result::Line;
    }
    if (buffer_.size() - start_ > maxScriptLineLength) return Result::TooLong;
    if (ended_) {
      if (start_ == buffer_.size()) return Result::End;
      line.assign(buffer_, start_);
      start_ = buffer_.size();
      return Result::Line;
    }
    const Result more = fill(wait);
    if (more != Result::Line) return more;
  }
}

// Appends what can be read now: Line when something came or the end was
// reached (ended_), NotYet when nothing has come, Failed on an error.
ScriptSource::Result ScriptSource::fill(bool wait) {
  buffer_.erase(0, start_);
  start_ = 0;
  std::array<char, blockSize> block;
  for (;;) {
    const long n = readScriptFile(fd_, block.data(), block.size());
    if (n > 0) {
      buffer_.append(block.data(), static_cast<size_t>(n));
      return stop_ && stop_() ? Result::NotYet : Result::Line;
    }
    if (n == 0) {
      ended_ = true;
      return Result::Line;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      error_ = errno;
      return Result::Failed;
    }
    if (!wait) return Result::NotYet;
    // A signal ends the wait, or the stop check should the signal have come
    // just before it: the host decides whether the run goes on.
    const int ready = waitUntilReadable(fd_, 100);
    if (ready < 0 && errno == EINTR) return Result::NotYet;
    if (ready < 0) {
      error_ = errno;
      return Result::Failed;
    }
    if (ready == 0 && stop_ && stop_()) return Result::NotYet;
  }
}

bool ScriptSource::rewind() {
  if (fd_ >= 0) {
    if (!rewindScriptFile(fd_)) return false;
    buffer_.clear();
    ended_ = false;
  }
  start_ = 0;
  return true;
}

}  // namespace dc
