#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/run_clock.h"

namespace dc::test {

// The built binary running in the background, for tests that act on it
// while it runs or measure what it used. Standard output and error go to
// stdout.txt and stderr.txt in `dir`, which is also its working directory
// unless another is given. SIGINT, SIGTERM and SIGHUP start at their
// default handling, as from a terminal.
class SpawnedClock {
 public:
  struct Options {
    // Run as the user "nobody" when the tests run as root, so that file
    // permissions hold for the program.
    bool asOrdinaryUser = false;
    std::filesystem::path workingDirectory;  // empty: `dir`
    std::filesystem::path standardOutput;    // empty: stdout.txt in `dir`
    // Above 0: no file may grow beyond this many bytes, as though the disk
    // filled there (a write past it fails with EFBIG).
    long fileSizeLimit = 0;
    // NAME=value entries put in the program's environment.
    std::vector<std::string> environment;
  };
  SpawnedClock(const std::filesystem::path& dir, const std::vector<std::string>& args,
               Options options);
  SpawnedClock(const std::filesystem::path& dir, const std::vector<std::string>& args)
      : SpawnedClock(dir, args, Options{}) {}
  // Kills a program still running.
  ~SpawnedClock();
  SpawnedClock(const SpawnedClock&) = delete;
  SpawnedClock& operator=(const SpawnedClock&) = delete;

  pid_t pid() const { return pid_; }
  // The program's anonymous resident memory now (its heap and stacks, not
  // the pages of its files, which come and go with the page cache), or -1
  // once it has ended.
  long anonymousKilobytes() const;
  // False when the program still runs after `limit`.
  bool waitForEnd(std::chrono::milliseconds limit);
  // False when `text` is not on standard output within `limit`.
  bool waitForOutput(const std::string& text, std::chrono::milliseconds limit) const;

  std::string out() const;
  std::string err() const;

  // Set once the program has ended.
  bool ended = false;
  int exitStatus = -1;     // -1 unless it exited on its own
  int killedBy = 0;        // the signal that ended it, 0 if none
  long peakKilobytes = 0;  // its peak resident memory

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
};

// Options for a run whose memory is measured: under a sanitizer, freed
// blocks are reused at once rather than held aside, which would read as
// growth.
SpawnedClock::Options measuringMemory();

// A headless clock playing a pipe that the test writes, as another program
// driving it live would. Its virtual clock waits for each line.
class PipedClock {
 public:
  PipedClock(const std::filesystem::path& dir, const std::string& clockStart,
             SpawnedClock::Options options = {});
  ~PipedClock() { closeWriter(); }
  PipedClock(const PipedClock&) = delete;
  PipedClock& operator=(const PipedClock&) = delete;

  bool send(const std::string& lines);
  // Sends `lines` and a text dump at `seconds`, and waits for the dump: the
  // clock has then played every line and waits for the next. False when the
  // dump has not come within `limit`.
  bool playTo(const std::string& lines, const std::string& seconds,
              std::chrono::milliseconds limit = std::chrono::minutes(1));
  // The end of the script: the run ends as at the end of a file.
  void closeWriter();

  // Lines of the script, and the time of the text dump that ends them.
  struct Piece {
    std::string lines, seconds;
  };
  // The program's anonymous memory after the first piece, and the most after
  // any, each piece played in turn and then the script ended; nothing when a
  // dump or the end of the run did not come.
  struct Memory {
    long first = 0, most = 0;
  };
  std::optional<Memory> memoryOver(const std::vector<Piece>& pieces,
                                   std::chrono::milliseconds limitEach = std::chrono::minutes(1));

  const std::filesystem::path pipe;
  SpawnedClock clock;

 private:
  int writer_;
};

// The program for a run as the user "nobody": a copy of it in the temporary
// folder, made once, since the build tree may be closed to that user (a
// checkout under /root, say).
const char* programForOrdinaryUser();

// A headless run of a script to its end, with what it wrote.
struct FinishedRun {
  int exitStatus = -1;  // -1 when it did not end within a minute
  std::string out, err;
};
// Writes `script` to script.txt in `outputs` and runs it from `clock` on.
FinishedRun runScript(const std::filesystem::path& outputs, const std::string& script,
                      const std::string& clock, SpawnedClock::Options options = {});

}  // namespace dc::test
