#include "support/spawned_clock.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace dc::test {

namespace {

constexpr uid_t nobody = 65534;

// The copy, removed with its folder when the tests end.
struct ProgramCopy {
  std::filesystem::path folder, program;
  ProgramCopy() {
    namespace fs = std::filesystem;
    folder = fs::temp_directory_path() / ("debtclock-program-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    program = folder / "debtclock";
    fs::copy_file(DEBTCLOCK_BINARY, program, fs::copy_options::overwrite_existing);
    const auto open = static_cast<fs::perms>(0755);
    fs::permissions(folder, open);
    fs::permissions(program, open);
  }
  ~ProgramCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace

const char* programForOrdinaryUser() {
  static const ProgramCopy copy;
  return copy.program.c_str();
}

SpawnedClock::SpawnedClock(const std::filesystem::path& dir, const std::vector<std::string>& args,
                           Options options)
    : dir_(dir) {
  const bool asNobody = options.asOrdinaryUser && ::geteuid() == 0;
  std::vector<std::string> argv{asNobody ? programForOrdinaryUser() : DEBTCLOCK_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  const std::string outPath =
      (options.standardOutput.empty() ? dir / "stdout.txt" : options.standardOutput).string();
  const std::string errPath = (dir / "stderr.txt").string();
  const std::string cwd =
      (options.workingDirectory.empty() ? dir : options.workingDirectory).string();
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string e = *entry;
    const std::string name = e.substr(0, e.find('=') + 1);
    bool replaced = false;
    for (const std::string& added : options.environment) replaced |= added.starts_with(name);
    if (!replaced) environment.push_back(e);
  }
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  std::vector<char*> environmentPointers;
  for (std::string& e : environment) environmentPointers.push_back(e.data());
  environmentPointers.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ != 0) return;
  // The child: only async-signal-safe calls from here on.
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int in = ::open("/dev/null", O_RDONLY);
  if (out < 0 || err < 0 || in < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(120);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGHUP, SIG_DFL);
  if (options.fileSizeLimit > 0) {
    const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                       static_cast<rlim_t>(options.fileSizeLimit)};
    ::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(123);
  }
  if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
    ::_exit(121);
  ::execve(pointers[0], pointers.data(), environmentPointers.data());
  ::_exit(122);
}

SpawnedClock::~SpawnedClock() {
  if (ended || pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

bool SpawnedClock::waitForEnd(std::chrono::milliseconds limit) {
  if (ended) return true;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    rusage usage{};
    const pid_t done = ::wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      ended = true;
      exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      killedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      peakKilobytes = usage.ru_maxrss;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool SpawnedClock::waitForOutput(const std::string& text, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (out().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

long SpawnedClock::anonymousKilobytes() const {
  if (ended) return -1;
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("RssAnon:")) return std::stol(line.substr(8));
  return -1;
}

std::string SpawnedClock::out() const { return fileText(dir_ / "stdout.txt"); }
std::string SpawnedClock::err() const { return fileText(dir_ / "stderr.txt"); }

SpawnedClock::Options measuringMemory() {
  std::string asan = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
  if (const char* options = std::getenv("ASAN_OPTIONS")) asan = std::string(options) + ":" + asan;
  SpawnedClock::Options options;
  options.environment = {"ASAN_OPTIONS=" + asan};
  return options;
}

namespace {

std::filesystem::path madePipe(const std::filesystem::path& dir) {
  const std::filesystem::path pipe = dir / "script.fifo";
  ::mkfifo(pipe.c_str(), 0600);
  return pipe;
}

}  // namespace

PipedClock::PipedClock(const std::filesystem::path& dir, const std::string& clockStart,
                       SpawnedClock::Options options)
    : pipe(madePipe(dir)),
      clock(dir, {"--headless", "--clock", clockStart, "--script", pipe.string()},
            std::move(options)),
      writer_(::open(pipe.c_str(), O_WRONLY)) {}

bool PipedClock::send(const std::string& lines) {
  return ::write(writer_, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
}

bool PipedClock::playTo(const std::string& lines, const std::string& seconds,
                        std::chrono::milliseconds limit) {
  return send(lines + seconds + " text\n") &&
         clock.waitForOutput("--- screen at " + seconds + "\n", limit);
}

std::optional<PipedClock::Memory> PipedClock::memoryOver(const std::vector<Piece>& pieces,
                                                         std::chrono::milliseconds limitEach) {
  Memory memory;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!playTo(pieces[i].lines, pieces[i].seconds, limitEach)) return std::nullopt;
    const long now = clock.anonymousKilobytes();
    if (i == 0) memory.first = now;
    memory.most = std::max(memory.most, now);
  }
  closeWriter();
  if (!clock.waitForEnd(limitEach)) return std::nullopt;
  return memory;
}

void PipedClock::closeWriter() {
  if (writer_ >= 0) ::close(writer_);
  writer_ = -1;
}

FinishedRun runScript(const std::filesystem::path& outputs, const std::string& script,
                      const std::string& clock, SpawnedClock::Options options) {
  std::ofstream(outputs / "script.txt") << script;
  SpawnedClock spawned(
      outputs, {"--headless", "--clock", clock, "--script", (outputs / "script.txt").string()},
      options);
  FinishedRun run;
  if (!spawned.waitForEnd(std::chrono::seconds(60))) return run;
  run.exitStatus = spawned.exitStatus;
  run.out = spawned.out();
  run.err = spawned.err();
  return run;
}

}  // namespace dc::test
