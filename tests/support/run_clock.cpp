#include "support/run_clock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace dc::test {

namespace {

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The folders freshDirectory made in this test program, taken away at its end
// when every test passed; a failing run leaves them to look into.
class FreshDirectories : public ::testing::Environment {
 public:
  void TearDown() override {
    if (!::testing::UnitTest::GetInstance()->Passed()) return;
    std::error_code ignored;
    for (const auto& dir : made) std::filesystem::remove_all(dir, ignored);
  }
  std::vector<std::filesystem::path> made;
};

// gtest owns the environment once it is added.
FreshDirectories& freshDirectories() {
  static auto* const directories = static_cast<FreshDirectories*>(
      ::testing::AddGlobalTestEnvironment(new FreshDirectories));
  return *directories;
}
const FreshDirectories& registeredBeforeTheTests = freshDirectories();

}  // namespace

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> screenAt(const std::string& out, const std::string& seconds) {
  std::istringstream in(out);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(in, line)) {
    // After a beep the head goes on with ", beeps N".
    const std::string head = "--- screen at " + seconds;
    if (line != head && line.rfind(head + ", ", 0) != 0) continue;
    while (rows.size() < 30 && std::getline(in, line)) rows.push_back(line);
    break;
  }
  return rows;
}

std::vector<std::string> ClockRun::screenAt(const std::string& seconds) const {
  return test::screenAt(out, seconds);
}

std::filesystem::path freshDirectory(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("debtclock-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  freshDirectories().made.push_back(dir);
  return dir;
}

ClockRun runClock(const std::filesystem::path& dir, const std::vector<std::string>& args,
                  const std::string& script) {
  ClockRun run;
  run.dir = dir;
  std::string command = "cd " + quoted(dir.string()) + " && " + quoted(DEBTCLOCK_BINARY);
  for (const auto& a : args) command += " " + quoted(a);
  if (!script.empty()) {
    std::ofstream(dir / "script.txt") << script;
    command += " --script script.txt";
  }
  command += " >stdout.txt 2>stderr.txt </dev/null";
  const int status = std::system(command.c_str());
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = fileText(dir / "stdout.txt");
  run.err = fileText(dir / "stderr.txt");
  return run;
}

ClockRun runHeadless(const std::filesystem::path& dir, const std::string& script) {
  return runClock(dir, {"--headless", "--clock", "1993-03-15 12:00:00"}, script);
}

std::set<std::string> namesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename());
  return names;
}

}  // namespace dc::test
