#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/run_clock.h"
#include "support/spawned_clock.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* clockStart = "1993-03-15 12:00:00";

SpawnedClock::Options asOrdinaryUser() {
  SpawnedClock::Options options;
  options.asOrdinaryUser = true;
  return options;
}

SpawnedClock::Options workingIn(const fs::path& dir) {
  SpawnedClock::Options options;
  options.workingDirectory = dir;
  return options;
}

// Opens the update dialog, types three figures with a save answer, shows
// the screen at 3.5 s and leaves the dialog at 3.6 s: Y, entered at 3.1 s,
// leaves with the key that follows the failed save's message; N with its
// Enter. Then shows the screen after the dialog (at 4 s) and after the
// restart that B and Enter make (at 6.5 s), when the data file is read again.
std::string saveScript(const std::string& answer) {
  const bool yes = answer == "y";
  return "0.5 key H\n1 key U\n"
         "1.5 type 4300000000000\n1.6 key enter\n"
         "2 type 600000000000\n2.1 key enter\n"
         "2.5 type 120000000\n2.6 key enter\n"
         "3 type " +
         answer + (yes ? "\n3.1 key enter\n" : "\n") + "3.5 text\n" +
         (yes ? "3.6 key space\n" : "3.6 key enter\n") +
         "4 text\n"
         "4.5 key H\n5 key B\n5.5 key enter\n"
         "6.5 text\n7 key q\n";
}

// A save that cannot be made says so on the dialog's row 22 and waits for a
// key; after that it changes nothing: the run shows what the same run
// answering N shows, and the data file's place holds what it held.
void expectSameAsNoSave(const std::string& what, const FinishedRun& saved,
                        const FinishedRun& notSaved, const std::string& reason) {
  EXPECT_EQ(saved.exitStatus, 0) << what << ": " << saved.err;
  EXPECT_EQ(notSaved.exitStatus, 0) << what << ": " << notSaved.err;
  const auto message = screenAt(saved.out, "3.5");
  ASSERT_EQ(message.size(), 30u) << what << ": " << saved.out;
  EXPECT_EQ(message[21], "   Could not save KORVALDT.DAT: " + reason + ". Press any key.") << what;
  for (int row = 22; row < 29; ++row) EXPECT_EQ(message[row], "") << what << ", row " << row + 1;
  for (const char* at : {"4", "6.5"}) {
    const auto rows = screenAt(saved.out, at);
    ASSERT_EQ(rows.size(), 30u) << what << " at " << at << ": " << saved.out;
    EXPECT_EQ(rows, screenAt(notSaved.out, at)) << what << " at " << at;
  }
}

TEST(DataFileFaults, ASaveOverADirectoryOrAnUnwritableFileKeepsIt) {
  enum class Fault { Directory, Unwritable, LinkLoop };
  struct Case {
    const char* what;
    Fault fault;
    const char* reason;
  };
  const Case cases[] = {
      {"the data file replaced by a directory", Fault::Directory, "access is refused"},
      {"the data file made unreadable and unwritable", Fault::Unwritable, "access is refused"},
      {"the data file a link that leads to itself", Fault::LinkLoop, "access is refused"},
  };
  for (const Case& c : cases) {
    const fs::path dirs[] = {freshDirectory("fault-saved"), freshDirectory("fault-not-saved")};
    for (const fs::path& dir : dirs) {
      const fs::path data = dir / "KORVALDT.DAT";
      if (c.fault == Fault::Directory) {
        fs::create_directory(data);
        std::ofstream(data / "inside", std::ios::binary) << oldRecord;
      } else if (c.fault == Fault::LinkLoop) {
        fs::create_symlink("KORVALDT.DAT", data);
      } else {
        std::ofstream(data, std::ios::binary) << oldRecord;
        ::chmod(data.c_str(), 0);
      }
    }
    const FinishedRun saved = runScript(dirs[0], saveScript("y"), clockStart, asOrdinaryUser());
    const FinishedRun notSaved = runScript(dirs[1], saveScript("n"), clockStart, asOrdinaryUser());
    expectSameAsNoSave(c.what, saved, notSaved, c.reason);
    const fs::path data = dirs[0] / "KORVALDT.DAT";
    if (c.fault == Fault::Directory) {
      EXPECT_TRUE(fs::is_directory(data)) << c.what;
      EXPECT_EQ(fileText(data / "inside"), oldRecord) << c.what;
    } else if (c.fault == Fault::LinkLoop) {
      EXPECT_EQ(fs::read_symlink(data), "KORVALDT.DAT") << c.what;
    } else {
      struct stat st {};
      ASSERT_EQ(::stat(data.c_str(), &st), 0) << c.what;
      EXPECT_EQ(st.st_mode & 07777, 0u) << c.what;
      ::chmod(data.c_str(), 0600);  // for this test to read, where it is not root
      EXPECT_EQ(fileText(data), oldRecord) << c.what;
    }
    EXPECT_EQ(namesIn(dirs[0]),
              (std::set<std::string>{"KORVALDT.DAT", "script.txt", "stdout.txt", "stderr.txt"}))
        << c.what;
    for (const fs::path& dir : dirs) {
      if (c.fault != Fault::LinkLoop) ::chmod((dir / "KORVALDT.DAT").c_str(), 0700);
      fs::remove_all(dir);
    }
  }
}

TEST(DataFileFaults, ASaveInADirectoryThatRefusesNewFilesSaysSo) {
  const fs::path outputs = freshDirectory("locked-saved");
  const fs::path control = freshDirectory("locked-not-saved");
  const fs::path locked = outputs / "locked";
  fs::create_directory(locked);
  ::chmod(locked.c_str(), 0555);
  SpawnedClock::Options options = asOrdinaryUser();
  options.workingDirectory = locked;
  const FinishedRun saved = runScript(outputs, saveScript("y"), clockStart, options);
  const FinishedRun notSaved = runScript(control, saveScript("n"), clockStart);
  expectSameAsNoSave("no data file, in a directory that refuses new files", saved, notSaved,
                     "access is refused");
  EXPECT_TRUE(namesIn(locked).empty());
  ::chmod(locked.c_str(), 0700);
  fs::remove_all(outputs);
  fs::remove_all(control);
}

// With no room for a new file beside it, a data file we may write is saved
// in place: the record written over the old one, the file cut to its length.
TEST(DataFileFaults, AWritableDataFileInADirectoryThatRefusesNewFilesIsSavedInPlace) {
  const fs::path outputs = freshDirectory("locked-in-place");
  const fs::path locked = outputs / "locked";
  fs::create_directory(locked);
  std::ofstream(locked / "KORVALDT.DAT", std::ios::binary) << oldRecord << "and more after it\r\n";
  ::chmod((locked / "KORVALDT.DAT").c_str(), 0666);
  ::chmod(locked.c_str(), 0555);
  SpawnedClock::Options options = asOrdinaryUser();
  options.workingDirectory = locked;
  const FinishedRun saved = runScript(outputs, saveScript("y"), clockStart, options);
  EXPECT_EQ(saved.exitStatus, 0) << saved.err;
  const auto after = screenAt(saved.out, "3.5");
  ASSERT_EQ(after.size(), 30u) << saved.out;
  EXPECT_EQ(after[21], "") << "a message after a save that worked";
  EXPECT_EQ(fileText(locked / "KORVALDT.DAT"), "600000000000,4300000000000,1.2E+08\r\n");
  EXPECT_EQ(namesIn(locked), std::set<std::string>{"KORVALDT.DAT"});
  ::chmod(locked.c_str(), 0700);
  fs::remove_all(outputs);
}

// The data file as the program reads it, after any save under way: its
// bytes up to an end-of-file mark, or all of them.
std::string recordRead(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  struct flock whole {};
  whole.l_type = F_RDLCK;
  whole.l_whence = SEEK_SET;
  ::fcntl(fd, F_SETLKW, &whole);
  std::string bytes;
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  ::close(fd);
  return bytes.substr(0, bytes.find('\x1a'));
}

// A save every two virtual seconds of figures typed in the update dialog,
// then the end.
std::string repeatedSaves(const std::string& debt, const std::string& deficit,
                          const std::string& taxpayers, int saves) {
  std::string script;
  for (int save = 1; save <= saves; ++save) {
    const std::string s = std::to_string(2 * save);
    script += s + " key H\n" + s + ".1 key U\n" + s + ".2 type " + debt + "\n" + s +
              ".3 key enter\n" + s + ".4 type " + deficit + "\n" + s + ".5 key enter\n" + s +
              ".6 type " + taxpayers + "\n" + s + ".7 key enter\n" + s + ".8 type y\n" + s +
              ".9 key enter\n";
  }
  return script + std::to_string(2 * saves + 2) + " key q\n";
}

// Two clocks of another user saving in place at once, one a long record and
// one a short: a save each, at the same moment, or many, killed midway.
// Whenever it is read, and after both have gone, the data file holds one
// whole record.
TEST(DataFileFaults, TwoSavesInPlaceAtOnceLeaveOneWholeRecord) {
  const std::string longRecord = "483000000000.1234,4217332692117.123,1.124922E+08\r\n";
  const std::string shortRecord = "4000000,4,4\r\n";
  const std::set<std::string> whole = {oldRecord, longRecord, shortRecord};
  const fs::path outputs = freshDirectory("in-place-race");
  const fs::path locked = outputs / "locked";
  const fs::path data = locked / "KORVALDT.DAT";
  fs::create_directory(locked);
  struct Writer {
    std::string name, debt, deficit, taxpayers;
  };
  const Writer writers[] = {{"long", "4217332692117.123", "483000000000.1234", "112492216"},
                            {"short", "4", "4000000", "4"}};
  for (const Writer& w : writers) {
    fs::create_directory(outputs / w.name);
    std::ofstream(outputs / w.name / "one.txt") << repeatedSaves(w.debt, w.deficit, w.taxpayers, 1);
    std::ofstream(outputs / w.name / "many.txt")
        << repeatedSaves(w.debt, w.deficit, w.taxpayers, 150);
  }
  std::mt19937 random(28);
  for (int round = 0; round < 240; ++round) {
    const bool killed = round >= 200;
    ::chmod(locked.c_str(), 0755);
    std::ofstream(data, std::ios::binary | std::ios::trunc) << oldRecord;
    ::chmod(data.c_str(), 0666);
    ::chmod(locked.c_str(), 0555);
    SpawnedClock::Options options = asOrdinaryUser();
    options.workingDirectory = locked;
    std::vector<std::unique_ptr<SpawnedClock>> clocks;
    for (const Writer& w : writers)
      clocks.push_back(std::make_unique<SpawnedClock>(
          outputs / w.name,
          std::vector<std::string>{"--headless", "--clock", clockStart, "--script",
                                   (outputs / w.name / (killed ? "many.txt" : "one.txt")).string()},
          options));
    const auto killAt =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(5 + random() % 100);
    for (bool running = true; running;) {
      const std::string record = recordRead(data);
      ASSERT_TRUE(whole.contains(record))
          << "round " << round << " read a torn record: " << testing::PrintToString(record);
      if (killed && std::chrono::steady_clock::now() >= killAt)
        for (const auto& clock : clocks) ::kill(clock->pid(), SIGKILL);
      running = false;
      for (const auto& clock : clocks) running |= !clock->waitForEnd(0ms);
    }
    for (const auto& clock : clocks) ASSERT_TRUE(killed || clock->exitStatus == 0) << clock->err();
    const std::string bytes = fileText(data);
    ASSERT_TRUE(killed ? whole.contains(recordRead(data)) : whole.contains(bytes))
        << (killed ? "killed" : "ended") << " in round " << round << ", the file holds "
        << testing::PrintToString(bytes);
    ASSERT_EQ(namesIn(locked), std::set<std::string>{"KORVALDT.DAT"});
  }
  ::chmod(locked.c_str(), 0700);
  fs::remove_all(outputs);
}

// A save by another user than the data file's (root, or one the file lets
// write) leaves the file its owner's: owner, group and mode as they were,
// written in place where the new file cannot be given them.
TEST(DataFileFaults, ASaveByAnotherUserKeepsTheFilesOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of two users need root to make";
  struct Case {
    const char* what;
    uid_t owner;
    mode_t mode;
    bool asOrdinaryUser;
  };
  const Case cases[] = {
      {"root saves the file of nobody", 65534, 0640, false},
      {"nobody saves the file of root that everyone may write", 0, 0666, true},
  };
  for (const Case& c : cases) {
    const fs::path outputs = freshDirectory("other-user");
    const fs::path shared = outputs / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 0777);
    const fs::path data = shared / "KORVALDT.DAT";
    std::ofstream(data, std::ios::binary) << oldRecord;
    ASSERT_EQ(::chown(data.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(data.c_str(), c.mode), 0);
    SpawnedClock::Options options;
    options.asOrdinaryUser = c.asOrdinaryUser;
    options.workingDirectory = shared;
    const FinishedRun saved = runScript(outputs, saveScript("y"), clockStart, options);
    EXPECT_EQ(saved.exitStatus, 0) << c.what << ": " << saved.err;
    const auto after = screenAt(saved.out, "3.5");
    ASSERT_EQ(after.size(), 30u) << c.what << ": " << saved.out;
    EXPECT_EQ(after[21], "") << c.what << ": a message after the save";
    EXPECT_EQ(fileText(data), "600000000000,4300000000000,1.2E+08\r\n") << c.what;
    struct stat st {};
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.owner) << c.what;
    EXPECT_EQ(st.st_gid, c.owner) << c.what;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
    EXPECT_EQ(namesIn(shared), std::set<std::string>{"KORVALDT.DAT"}) << c.what;
    fs::remove_all(outputs);
  }
}

// In a sticky directory everyone may write, another user's link named like
// the data file could lead the save onto any file of ours: it is refused.
TEST(DataFileFaults, ASaveThroughAStrangersLinkInASharedDirectorySaysSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's link needs root to make";
  const fs::path outputs = freshDirectory("shared-link");
  const fs::path control = freshDirectory("shared-link-not-saved");
  const fs::path shared = outputs / "shared";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  const fs::path ours = outputs / "ours";
  std::ofstream(ours, std::ios::binary) << oldRecord;
  ASSERT_EQ(::chown(ours.c_str(), 65534, 65534), 0);
  fs::create_symlink(ours, shared / "KORVALDT.DAT");
  ASSERT_EQ(::lchown((shared / "KORVALDT.DAT").c_str(), 1, 1), 0);
  std::ofstream(control / "KORVALDT.DAT", std::ios::binary) << oldRecord;
  SpawnedClock::Options options = asOrdinaryUser();
  options.workingDirectory = shared;
  const FinishedRun saved = runScript(outputs, saveScript("y"), clockStart, options);
  const FinishedRun notSaved = runScript(control, saveScript("n"), clockStart);
  expectSameAsNoSave("another user's link in a shared directory", saved, notSaved,
                     "access is refused");
  EXPECT_EQ(fileText(ours), oldRecord);
  EXPECT_EQ(namesIn(shared), std::set<std::string>{"KORVALDT.DAT"});
  fs::remove_all(outputs);
  fs::remove_all(control);
}

// Saves killed at random moments, by signals that give no chance to tidy up.
// After every kill, before the next run's save could mend what it did, the
// data file is there with a whole record, old or new, and nothing stands
// beside it but what a killed save leaves under its own process's name; one
// clean start then removes that.
TEST(DataFileFaults, SavesKilledAtRandomLeaveOnlyTheDataFile) {
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  const fs::path outputs = freshDirectory("killed-saves");
  const fs::path data = outputs / "data";
  fs::create_directory(data);
  std::ofstream(data / "KORVALDT.DAT", std::ios::binary) << oldRecord;
  const std::string newRecord = "483000000000,4217332692117,1.124922E+08\r\n";
  std::string script;
  for (int second = 1; second < 5000; ++second) {
    const std::string s = std::to_string(second);
    script += s + " key H\n" + s + ".1 key U\n" + s + ".2 key enter\n" + s + ".3 key enter\n" + s +
              ".4 key enter\n" + s + ".5 type y\n" + s + ".6 key enter\n";
  }
  std::ofstream(outputs / "script.txt") << script;
  std::mt19937 random(14);
  const int signals[] = {SIGKILL, SIGQUIT, SIGUSR1};
  SpawnedClock::Options options;
  options.workingDirectory = data;
  std::set<std::string> killedSaves;  // the names a killed save may leave
  for (int run = 0; run < 60; ++run) {
    SpawnedClock clock(
        outputs,
        {"--headless", "--clock", clockStart, "--script", (outputs / "script.txt").string()},
        options);
    std::this_thread::sleep_for(std::chrono::microseconds(5'000 + random() % 40'000));
    const int sig = signals[random() % 3];
    ::kill(clock.pid(), sig);
    ASSERT_TRUE(clock.waitForEnd(10s));
    const std::string what = "kill " + std::to_string(run + 1) + ", " + strsignal(sig);
    killedSaves.insert(".KORVALDT.DAT." + std::to_string(clock.pid()) + "-");
    ASSERT_TRUE(fs::exists(data / "KORVALDT.DAT")) << what << ": the data file is gone";
    const std::string record = fileText(data / "KORVALDT.DAT");
    ASSERT_TRUE(record == oldRecord || record == newRecord)
        << what << ": the data file holds " << record;
    for (const std::string& name : namesIn(data)) {
      const auto dash = name.rfind('-');
      const bool leftover =
          dash != std::string::npos && killedSaves.contains(name.substr(0, dash + 1));
      EXPECT_TRUE(name == "KORVALDT.DAT" || leftover)
          << what << ": " << name << " beside the data file";
    }
  }
  // What a save killed between naming its file and renaming it would leave.
  std::ofstream(data / ".KORVALDT.DAT.99999999-0", std::ios::binary) << "600000000000,43";
  const FinishedRun clean = runScript(outputs, "0.5 key q\n", clockStart, options);
  EXPECT_EQ(clean.exitStatus, 0) << clean.err;
  EXPECT_EQ(namesIn(data), std::set<std::string>{"KORVALDT.DAT"});
  const std::string record = fileText(data / "KORVALDT.DAT");
  EXPECT_TRUE(record == oldRecord || record == newRecord) << record;
  fs::remove_all(outputs);
}

// A data file of gigabytes (sparse: zero bytes, no disk) is read in whole
// blocks, fast, to the figures a small file of zero bytes gives; a stop
// signal during the read ends the program at once.
TEST(DataFileFaults, AHugeDataFileIsReadFastAndAStopSignalEndsTheRead) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr uintmax_t size = uintmax_t{1} << 27;  // the instrumented build reads far slower
#else
  constexpr uintmax_t size = uintmax_t{10} << 30;
#endif
  const fs::path huge = freshDirectory("huge-data-file");
  std::ofstream(huge / "KORVALDT.DAT", std::ios::binary).flush();
  fs::resize_file(huge / "KORVALDT.DAT", size);
  const fs::path small = freshDirectory("small-zero-data-file");
  std::ofstream(small / "KORVALDT.DAT", std::ios::binary) << std::string(1000, '\0');
  const std::string script = "1 text\n1 key q\n";
  const auto began = std::chrono::steady_clock::now();
  const FinishedRun read = runScript(huge, script, clockStart);
  const auto took = std::chrono::steady_clock::now() - began;
  const FinishedRun reference = runScript(small, script, clockStart);
  EXPECT_EQ(read.exitStatus, 0) << read.err;
  ASSERT_EQ(screenAt(read.out, "1").size(), 30u) << read.out;
  EXPECT_EQ(screenAt(read.out, "1"), screenAt(reference.out, "1"));
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(took, 20s) << "10 GB read in "
                       << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                       << " ms";
#endif
  for (const int sig : {SIGTERM, SIGHUP}) {
    SpawnedClock clock(huge, {"--headless", "--clock", clockStart, "--script", "script.txt"});
    std::this_thread::sleep_for(150ms);
    ASSERT_FALSE(clock.waitForEnd(0ms)) << "the read was over before the signal";
    ASSERT_EQ(::kill(clock.pid(), sig), 0);
    EXPECT_TRUE(clock.waitForEnd(1s)) << strsignal(sig) << ": the read went on";
    EXPECT_EQ(clock.exitStatus, 0) << strsignal(sig);
    EXPECT_EQ(clock.out(), "") << strsignal(sig);
  }
  fs::remove_all(huge);
  fs::remove_all(small);
}

// A small tmpfs mounted for one test, unmounted after it.
struct SmallDisk {
  explicit SmallDisk(const fs::path& at) : path(at) {
    fs::create_directories(path);
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0)
      mounted = true;
    else
      error = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted) ::umount2(path.c_str(), MNT_DETACH);
    fs::remove(path);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  fs::path path;
  bool mounted = false;
  std::string error;
};

// Fills a file system: true once a further byte no longer fits.
bool fill(const fs::path& dir) {
  {
    std::ofstream filler(dir / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 1024 && filler.write(block.data(), block.size()); ++i) {}
  }
  const fs::path probe = dir / "probe";
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (f == nullptr) return errno == ENOSPC;
  const bool full = std::fputc('x', f) == EOF || std::fflush(f) != 0;
  std::fclose(f);
  fs::remove(probe);
  return full;
}

TEST(DataFileFaults, ASaveOnAFullDiskKeepsThePreviousFile) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "mounting a small tmpfs needs root; the full disk goes untested";
  const fs::path outputs = freshDirectory("full-disk");
  const fs::path control = freshDirectory("full-disk-control");
  {
    const SmallDisk disk(outputs / "disk");
    if (!disk.mounted)
      GTEST_SKIP() << "cannot mount a small tmpfs (" << disk.error
                   << "); the full disk goes untested";
    std::ofstream(disk.path / "KORVALDT.DAT", std::ios::binary) << oldRecord;
    ASSERT_TRUE(fill(disk.path)) << "the small disk did not fill up";
    std::ofstream(control / "KORVALDT.DAT", std::ios::binary) << oldRecord;

    const FinishedRun saved = runScript(outputs, saveScript("y"), clockStart, workingIn(disk.path));
    const FinishedRun notSaved = runScript(control, saveScript("n"), clockStart);
    expectSameAsNoSave("a full disk", saved, notSaved, "the disk is full");
    EXPECT_EQ(fileText(disk.path / "KORVALDT.DAT"), oldRecord);
    EXPECT_EQ(namesIn(disk.path), (std::set<std::string>{"KORVALDT.DAT", "filler"}));
  }
  fs::remove_all(outputs);
  fs::remove_all(control);
}

}  // namespace
}  // namespace dc::test
