#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace dc {

// The longest script line taken; a longer one is a bad line.
inline constexpr size_t maxScriptLineLength = 4096;

// The lines of a script as they arrive: from a file, from a pipe another
// program writes while the clock runs, or from a text in memory. Only a
// line and a block of what follows it are held, whatever the script's size.
class ScriptSource {
 public:
  enum class Result { Line, NotYet, End, TooLong, Failed };

  // The whole script as a text.
  explicit ScriptSource(std::string text);
  // An open file or pipe, which the source closes. A pipe is read without
  // blocking, so that a line not yet written can be waited for or not.
  explicit ScriptSource(int fd);
  ~ScriptSource();
  ScriptSource(const ScriptSource&) = delete;
  ScriptSource& operator=(const ScriptSource&) = delete;

  // The next line, without its line end. With `wait`, waits for a line that
  // has not come whole yet, until it comes, the end, or a signal or the stop
  // check (NotYet); without, NotYet at once.
  Result nextLine(std::string& line, bool wait);
  // Asked after each block read from a pipe and every tenth of a second of
  // a wait: true ends the reading for now (NotYet), so that a pipe that
  // sends lines without end cannot hold a stop up.
  void stopReadingWhen(std::function<bool()> stop) { stop_ = std::move(stop); }
  // Back to the first line; false for a pipe, which cannot go back.
  bool rewind();
  // The reason of the last Failed.
  int error() const { return error_; }

 private:
  Result fill(bool wait);

  int fd_ = -1;
  std::string buffer_;
  size_t start_ = 0;  // the next line's first byte in buffer_
  bool ended_ = false;
  int error_ = 0;
  std::function<bool()> stop_;
};

}  // namespace dc
