#include "platform/file_channels.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "hosts/system/posix/posix_file_system.h"
#include "platform/error_trap.h"
#include "platform/run_time_error.h"
#include "program/data_file.h"
#include "program/program.h"
#include "support/faulty_file_system.h"
#include "support/temp_directory.h"
#include "support/test_machine.h"

namespace dc::test {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The error a call raises, 0 when it raises none.
int errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RunTimeError& error) {
    return error.number;
  }
  return 0;
}

TEST(FileChannels, ChannelAndOpenErrors) {
  TempDirectory dir;
  const fs::path& d = dir.path;
  writeFile(d / "data", "1,2,3\r\n");
  fs::create_directory(d / "folder");
  ::mkfifo((d / "pipe").c_str(), 0644);
  struct Case {
    const char* what;
    std::function<void(FileChannels&)> call;
    int error;
  };
  const auto input = [&](const char* name) {
    return [&d, name](FileChannels& c) {
      openSequential(c, (d / name).string(), 1, FileMode::ForInput);
    };
  };
  const auto output = [&](const char* name) {
    return [&d, name](FileChannels& c) {
      openSequential(c, (d / name).string(), 1, FileMode::ForOutput);
    };
  };
  const Case cases[] = {
      {"channel 0",
       [&](FileChannels& c) { openSequential(c, (d / "data").string(), 0, FileMode::ForInput); },
       52},
      {"channel 256",
       [&](FileChannels& c) { openSequential(c, (d / "data").string(), 256, FileMode::ForInput); },
       52},
      {"channel in use",
       [&](FileChannels& c) {
         input("data")(c);
         input("data")(c);
       },
       55},
      {"read, not open", [](FileChannels& c) { readItem(c, 1, ValueType::Double); }, 52},
      {"write, not open", [](FileChannels& c) { writeRecord(c, 1, {1.0}); }, 52},
      {"read from output",
       [&](FileChannels& c) {
         output("new")(c);
         readItem(c, 1, ValueType::Double);
       },
       62},
      {"write to input",
       [&](FileChannels& c) {
         input("data")(c);
         writeRecord(c, 1, {1.0});
       },
       54},
      {"close, not open",
       [](FileChannels& c) {
         closeChannel(c, 1);
         closeChannel(c, 255);
       },
       0},
      {"missing file", input("absent"), 53},
      {"missing directory", input("no-such-dir/data"), 76},
      {"file as directory", input("data/data"), 76},
      {"directory for input", input("folder"), 75},
      {"pipe for input", input("pipe"), 75},
      {"directory for output", output("folder"), 75},
      {"output, missing directory", output("no-such-dir/data"), 76},
  };
  for (const Case& c : cases) {
    PosixFileSystem files;
    FileChannels channels(files);
    EXPECT_EQ(errorOf([&] { c.call(channels); }), c.error) << c.what;
  }
}

TEST(FileChannels, RefusedAccessIsError75AndLeavesTheFile) {
  TempDirectory dir;
  writeFile(dir.path / "secret", "1,2,3\r\n");
  ::chmod((dir.path / "secret").c_str(), 0);
  fs::create_directory(dir.path / "locked");
  writeFile(dir.path / "locked" / "data", "old\r\n");
  // Read-only, so that the save is refused to a run that owns the file too.
  ::chmod((dir.path / "locked" / "data").c_str(), 0444);
  ::chmod((dir.path / "locked").c_str(), 0555);
  PosixFileSystem files;
  FileChannels channels(files);
  {
    AsOrdinaryUser user;
    EXPECT_EQ(errorOf([&] {
                openSequential(channels, (dir.path / "secret").string(), 1, FileMode::ForInput);
              }),
              75);
    EXPECT_EQ(errorOf([&] {
                openSequential(channels, (dir.path / "secret").string(), 1, FileMode::ForOutput);
              }),
              75);
    EXPECT_EQ(errorOf([&] {
                openSequential(channels, (dir.path / "locked/data").string(), 1,
                               FileMode::ForOutput);
              }),
              75);
  }
  EXPECT_FALSE(channels.isOpen(1));
  EXPECT_EQ(readFile(dir.path / "locked" / "data"), "old\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "locked"), fs::directory_iterator()),
            1);
}

TEST(FileChannels, OutputClosedWithoutWritingLeavesAnEmptyFile) {
  TempDirectory dir;
  const std::string name = (dir.path / "data").string();
  for (const bool existed : {false, true}) {
    if (existed) writeFile(name, "1,2,3\r\n");
    PosixFileSystem files;
    FileChannels channels(files);
    openSequential(channels, name, 1, FileMode::ForOutput);
    closeChannel(channels, 1);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(readFile(name), "") << "existed " << existed;
    EXPECT_FALSE(channels.isOpen(1));
  }
}

TEST(FileChannels, ItemsSplitAtCommasBlanksAndLineEnds) {
  struct Case {
    std::string content;
    std::vector<double> values;  // read as doubles, in order
    int errorAfter;              // the error of the next read
  };
  const Case cases[] = {
      {"483000000000,4217332692117,1.124922E+08\r\n", {483000000000, 4217332692117, 112492200}, 62},
      {"1 2 3", {1, 2, 3}, 62},
      {"1\n2\n3\n", {123}, 62},
      {"  12abc , 3 ,4\r\n", {12, 3, 4}, 62},
      {"1   \r\n2", {1, 2}, 62},
      {"1,\r\n", {1, 0}, 62},
      {"7\x1a"
       "8,9",
       {7},
       62},
      {"\r\n\r\n", {0, 0}, 62},
      {"1,2,1e400", {1, 2}, 6},
      {"2.5%", {}, 13},
  };
  TempDirectory dir;
  const std::string name = (dir.path / "items").string();
  for (const Case& c : cases) {
    writeFile(name, c.content);
    PosixFileSystem files;
    FileChannels channels(files);
    openSequential(channels, name, 1, FileMode::ForInput);
    for (double expected : c.values)
      EXPECT_EQ(readItem(channels, 1, ValueType::Double).value, expected) << c.content;
    EXPECT_EQ(errorOf([&] { readItem(channels, 1, ValueType::Double); }), c.errorAfter)
        << c.content;
  }
}

// The trap start-up arms, watched: every error it is handed is kept.
std::vector<int> errorsSeen;
void watchedDataFileTrap(Machine& machine, int errorCode) {
  errorsSeen.push_back(errorCode);
  dataFileTrap(machine, errorCode);
}

// Faults the real disk and permissions cannot be made to give here: through
// the file system, each fails one operation of a save or a read.
using Op = FaultyFileSystem::Operation;
constexpr const char* oldRecord = "500000000000,4200000000000,1.12E+08\r\n";

// Saves one record over a file holding oldRecord; the first error raised.
int saveOver(FileSystem& files, const std::string& name) {
  FileChannels channels(files);
  return errorOf([&] {
    openSequential(channels, name, 1, FileMode::ForOutput);
    writeRecord(channels, 1, {483000000000.0, 4217332692117.0, 112492200.0f});
    closeChannel(channels, 1);
  });
}

// A fault the test file system injects, and the run-time error it must give.
struct FaultCase {
  const char* what;
  Op operation;
  FileError error;
  int errorNumber;
};

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

TEST(FileFaults, AFailedSaveLeavesTheOldFileWholeAndNothingBeside) {
  const FaultCase cases[] = {
      {"target unreadable", Op::Status, FileError::AccessDenied, 75},
      {"target behind a file", Op::Status, FileError::NotADirectory, 76},
      {"target unknowable", Op::Status, FileError::Other, 67},
      {"target refused", Op::CheckWritable, FileError::AccessDenied, 75},
      {"target read-only", Op::CheckWritable, FileError::ReadOnly, 70},
      {"directory read-only", Op::CreateTemporary, FileError::ReadOnly, 70},
      {"directory gone", Op::CreateTemporary, FileError::NotFound, 76},
      {"no room for a name", Op::CreateTemporary, FileError::NoSpace, 67},
      {"no free name", Op::CreateTemporary, FileError::Exists, 67},
      {"disk full on write", Op::Write, FileError::NoSpace, 61},
      {"file too large", Op::Write, FileError::TooLarge, 61},
      {"disk fails on write", Op::Write, FileError::Other, 57},
      {"disk full on sync", Op::Sync, FileError::NoSpace, 61},
      {"disk fails on sync", Op::Sync, FileError::Other, 57},
      {"disk fails on close", Op::Close, FileError::Other, 57},
      {"rename refused", Op::Replace, FileError::AccessDenied, 75},
      {"rename onto a directory", Op::Replace, FileError::IsDirectory, 75},
      {"rename on a read-only disk", Op::Replace, FileError::ReadOnly, 70},
      {"rename of a busy file", Op::Replace, FileError::Busy, 70},
      {"rename of a running program", Op::Replace, FileError::ProgramBusy, 57},
      {"disk full on rename", Op::Replace, FileError::NoSpace, 61},
      {"disk fails on rename", Op::Replace, FileError::Other, 57},
  };
  for (const FaultCase& c : cases) {
    TempDirectory dir;
    const fs::path name = dir.path / "data";
    writeFile(name, oldRecord);
    FaultyFileSystem files;
    files.fail(c.operation, c.error);
    EXPECT_EQ(saveOver(files, name.string()), c.errorNumber) << c.what;
    EXPECT_EQ(readFile(name), oldRecord) << c.what;
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"data"}) << c.what;
  }
}

// A directory that refuses new files cannot take a temporary file; the file
// we may write is then written over in place and cut to the record's length,
// which takes no new disk space.
TEST(FileFaults, AWritableFileInADirectoryThatRefusesNewFilesIsSavedInPlace) {
  TempDirectory dir;
  const fs::path expected = dir.path / "expected";
  PosixFileSystem real;
  ASSERT_EQ(saveOver(real, expected.string()), 0);
  const fs::path name = dir.path / "data";
  for (const std::string& old : {std::string(oldRecord), std::string(100, 'x'), "1\r\n"s}) {
    writeFile(name, old);
    FaultyFileSystem files;
    files.fail(Op::CreateTemporary, FileError::AccessDenied);
    EXPECT_EQ(saveOver(files, name.string()), 0) << old.size() << " bytes before";
    EXPECT_EQ(readFile(name), readFile(expected)) << old.size() << " bytes before";
    EXPECT_EQ(namesIn(dir.path).size(), 2u);
  }
  // Without a file to write over, the refusal stands.
  fs::remove(name);
  FaultyFileSystem files;
  files.fail(Op::CreateTemporary, FileError::AccessDenied);
  EXPECT_EQ(saveOver(files, name.string()), 75);
  EXPECT_FALSE(fs::exists(name));
}

// A save in place stopped after any of its steps, as a kill would stop it,
// leaves a file the reader takes as the old record or the new one and
// nothing more: no old tail behind a shorter new record.
TEST(FileFaults, ASaveInPlaceStoppedAfterAnyStepReadsAsTheOldRecordOrTheNew) {
  TempDirectory dir;
  const fs::path name = dir.path / "data";
  const fs::path expected = dir.path / "expected";
  PosixFileSystem real;
  ASSERT_EQ(saveOver(real, expected.string()), 0);
  const std::string newRecord = readFile(expected);
  // The items of a file, as the data file's reader takes them.
  auto items = [&](const fs::path& path) {
    FileChannels channels(real);
    std::vector<double> read;
    errorOf([&] {
      openSequential(channels, path.string(), 1, FileMode::ForInput);
      for (;;) read.push_back(readItem(channels, 1, ValueType::Double).value);
    });
    return read;
  };
  const std::vector<double> newItems = items(expected);
  const std::string olds[] = {"1,2,3\r\n", std::string(oldRecord) + "4,5,6\r\n",
                              std::string(newRecord.size(), ' ')};
  for (const std::string& old : olds) {
    writeFile(name, old);
    const std::vector<double> oldItems = items(name);
    FaultyFileSystem files;
    files.fail(Op::CreateTemporary, FileError::AccessDenied);
    int steps = 0;
    files.afterEachStep([&] {
      ++steps;
      const std::vector<double> now = items(name);
      EXPECT_TRUE(now == oldItems || now == newItems)
          << old.size() << " bytes before, step " << steps << ": " << readFile(name);
    });
    EXPECT_EQ(saveOver(files, name.string()), 0) << old.size() << " bytes before";
    EXPECT_GE(steps, 3) << "the write, the cut and the sync";
    EXPECT_EQ(readFile(name), newRecord) << old.size() << " bytes before";
  }
}

TEST(FileFaults, AFailedSaveInPlaceSaysWhy) {
  const FaultCase cases[] = {
      {"the file cannot be opened", Op::OpenForOverwriting, FileError::AccessDenied, 75},
      {"disk full on write", Op::Write, FileError::NoSpace, 61},
      {"the file cannot be cut", Op::CutToLength, FileError::Other, 57},
      {"disk fails on sync", Op::Sync, FileError::Other, 57},
  };
  for (const FaultCase& c : cases) {
    TempDirectory dir;
    const fs::path name = dir.path / "data";
    writeFile(name, oldRecord);
    FaultyFileSystem files;
    files.fail(Op::CreateTemporary, FileError::AccessDenied);
    files.fail(c.operation, c.error);
    EXPECT_EQ(saveOver(files, name.string()), c.errorNumber) << c.what;
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"data"}) << c.what;
  }
}

// While a save writes, the record is in a file without a name, so a save
// killed then leaves nothing behind; it gets its name when it is complete.
TEST(FileFaults, ASaveInProgressLeavesNoNameBeside) {
  TempDirectory dir;
  const fs::path name = dir.path / "data";
  writeFile(name, oldRecord);
  PosixFileSystem files;
  FileChannels channels(files);
  openSequential(channels, name.string(), 1, FileMode::ForOutput);
  writeRecord(channels, 1, {1.0, 2.0, 3.0});
  EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"data"});
  closeChannel(channels, 1);
  EXPECT_EQ(readFile(name), "1,2,3\r\n");
  EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"data"});
}

// What a save killed between naming its file and putting it in place left
// is removed at the next start; a save of a program still running is not.
TEST(FileFaults, LeftoversOfKilledSavesAreRemoved) {
  TempDirectory dir;
  const fs::path name = dir.path / "data";
  writeFile(name, oldRecord);
  const std::string alive = ".data." + std::to_string(::getpid()) + "-0";
  const std::vector<std::string> others = {alive, ".data.x-1", ".other.99999999-0",
                                           "data.99999999-0"};
  for (const std::string& n : others) writeFile(dir.path / n, "kept");
  for (const char* n : {".data.99999999-0", ".data.99999999-17"})
    writeFile(dir.path / n, "half a record");
  PosixFileSystem files;
  FileChannels channels(files);
  removeLeftoverSaves(channels, name.string());
  std::vector<std::string> names = namesIn(dir.path);
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = others;
  expected.push_back("data");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(readFile(name), oldRecord);
}

// In a sticky directory that everyone may write, such as /tmp, a link that
// neither we nor the directory's owner made may lead anywhere another user
// chose: a save never goes through it. Our own link still leads the save.
TEST(FileFaults, ASaveDoesNotFollowAStrangersLinkInASharedDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
  struct Case {
    const char* what;
    uid_t linkOwner;
    bool saved;
  };
  const Case cases[] = {
      {"a link of another user", 1, false},
      {"our own link", ordinaryUser, true},
      {"a link of the directory's owner", 0, true},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    const fs::path shared = dir.path / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path ours = dir.path / "ours";
    writeFile(ours, oldRecord);
    ASSERT_EQ(::chown(ours.c_str(), ordinaryUser, ordinaryUser), 0);
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    const fs::path link = shared / "data";
    fs::create_symlink(ours, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    int error = 0;
    {
      AsOrdinaryUser user;
      PosixFileSystem files;
      error = saveOver(files, link.string());
    }
    EXPECT_EQ(error, c.saved ? 0 : 75) << c.what;
    EXPECT_EQ(readFile(ours) == oldRecord, !c.saved) << c.what;
    EXPECT_TRUE(fs::is_symlink(link)) << c.what;
    EXPECT_EQ(namesIn(shared), std::vector<std::string>{"data"}) << c.what;
  }
}

TEST(FileFaults, ASyncOrCloseThatCannotFailTheSaveDoesNot) {
  TempDirectory dir;
  const fs::path expected = dir.path / "expected";
  PosixFileSystem real;
  ASSERT_EQ(saveOver(real, expected.string()), 0);
  struct Case {
    const char* what;
    Op operation;
    FileError error;
  };
  const Case cases[] = {
      {"a file that cannot be synced", Op::Sync, FileError::Unsupported},
      {"a read-only sync", Op::Sync, FileError::ReadOnly},
      {"a close interrupted", Op::Close, FileError::Interrupted},
  };
  for (const Case& c : cases) {
    const fs::path name = dir.path / "data";
    writeFile(name, oldRecord);
    FaultyFileSystem files;
    files.fail(c.operation, c.error);
    EXPECT_EQ(saveOver(files, name.string()), 0) << c.what;
    EXPECT_EQ(readFile(name), readFile(expected)) << c.what;
    EXPECT_EQ(namesIn(dir.path).size(), 2u) << c.what;
  }
}

TEST(FileFaults, ADiskThatFillsMidSaveDropsTheWholeSave) {
  TempDirectory dir;
  const fs::path name = dir.path / "data";
  struct Case {
    size_t room;  // bytes the disk takes
    int records;  // of 7 bytes each; the buffer goes out at 512 and at the close
    bool atClose;
  };
  // Full at once, part of the record in, and a save of several buffers that
  // fails at a write before the close (which then has nothing to report).
  const Case cases[] = {{0, 1, true}, {3, 1, true}, {600, 200, false}};
  for (const Case& c : cases) {
    writeFile(name, oldRecord);
    FaultyFileSystem files;
    files.fillDiskAfter(c.room);
    FileChannels channels(files);
    openSequential(channels, name.string(), 1, FileMode::ForOutput);
    int writeError = 0;
    for (int record = 0; record < c.records && writeError == 0; ++record)
      writeError = errorOf([&] { writeRecord(channels, 1, {1.0, 2.0, 3.0}); });
    const int closeError = errorOf([&] { closeChannel(channels, 1); });
    EXPECT_EQ(c.atClose ? closeError : writeError, 61) << c.room << " bytes of room";
    EXPECT_EQ(c.atClose ? writeError : closeError, 0) << c.room << " bytes of room";
    EXPECT_FALSE(channels.isOpen(1));
    EXPECT_EQ(readFile(name), oldRecord) << c.room << " bytes of room";
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"data"}) << c.room << " bytes of room";
  }
}

TEST(FileFaults, RefusedOrFailingReads) {
  const FaultCase cases[] = {
      {"refused", Op::OpenForReading, FileError::AccessDenied, 75},
      {"no ordinary file", Op::OpenForReading, FileError::NotAFile, 75},
      {"in use", Op::OpenForReading, FileError::Busy, 70},
      {"a running program", Op::OpenForReading, FileError::ProgramBusy, 70},
      {"missing", Op::OpenForReading, FileError::NotFound, 53},
      {"directory missing", Op::OpenForReading, FileError::NotADirectory, 76},
      {"anything else", Op::OpenForReading, FileError::Other, 53},
      {"disk fails on read", Op::Read, FileError::Other, 57},
  };
  TempDirectory dir;
  const fs::path name = dir.path / "data";
  writeFile(name, oldRecord);
  for (const FaultCase& c : cases) {
    FaultyFileSystem files;
    files.fail(c.operation, c.error);
    FileChannels channels(files);
    EXPECT_EQ(errorOf([&] {
                openSequential(channels, name.string(), 1, FileMode::ForInput);
                readItem(channels, 1, ValueType::Double);
              }),
              c.errorNumber)
        << c.what;
    closeAllChannels(channels);
  }
  EXPECT_EQ(readFile(name), oldRecord);
}

TEST(FileFaults, TheDataFileSaveOnAFullDiskGivesError61ToTheTrap) {
  TempDirectory dir;
  writeFile(dir.path / std::string(dataFileName), oldRecord);
  FaultyFileSystem files;
  files.fillDiskAfter(0);
  TestMachine tm("1993-03-15 12:00:00", "", &files);
  auto program = std::make_unique<Program>(*tm.machine);
  program->state.debt = {483000000000, 4217332692117, 112492200.0f};
  setErrorTrap(*tm.machine, watchedDataFileTrap);
  errorsSeen.clear();
  {
    InDirectory here(dir.path);
    writeDataFile(*program);
  }
  EXPECT_EQ(errorsSeen, std::vector<int>{61});
  EXPECT_FALSE(tm.machine->channels.isOpen(1));
  EXPECT_EQ(readFile(dir.path / std::string(dataFileName)), oldRecord);
  EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{std::string(dataFileName)});
}

}  // namespace
}  // namespace dc::test
