#include "program/data_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "platform/error_trap.h"
#include "platform/file_channels.h"
#include "program/debt_model.h"
#include "program/program.h"
#include "support/temp_directory.h"
#include "support/test_machine.h"

namespace dc::test {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

std::vector<int> errorsSeen;
void watchedDataFileTrap(Machine& machine, int errorCode) {
  errorsSeen.push_back(errorCode);
  dataFileTrap(machine, errorCode);
}

// A program in a fresh directory with the start-up trap armed.
struct DataFileRun {
  DataFileRun() : here(dir.path), program(std::make_unique<Program>(*tm.machine)) {
    setErrorTrap(*tm.machine, watchedDataFileTrap);
    errorsSeen.clear();
  }
  void setFigures(double deficit, double baseDebt, float taxpayers) {
    program->state.debt.deficit = deficit;
    program->state.debt.baseDebt = baseDebt;
    program->state.debt.taxpayers = taxpayers;
  }
  // Saves and returns what the console got.
  std::string save() {
    testing::internal::CaptureStdout();
    writeDataFile(*program);
    return testing::internal::GetCapturedStdout();
  }
  fs::path file() const { return dir.path / std::string(dataFileName); }
  // Everything in the directory, so a temporary file left behind shows.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(dir.path))
      all.push_back(entry.path().filename().string());
    return all;
  }

  TempDirectory dir;
  InDirectory here;
  TestMachine tm;
  std::unique_ptr<Program> program;
};

TEST(DataFileWrite, RecordsAreWrittenByteForByte) {
  struct Case {
    double deficit, baseDebt;
    float taxpayers;
    std::string record;
  };
  const Case cases[] = {
      {defaultDeficit, defaultBaseDebt, defaultTaxpayers,
       "483000000000,4217332692117,1.124922E+08\r\n"},
      {500000000000, 4200000000000, 112000000, "500000000000,4200000000000,1.12E+08\r\n"},
      {-0.5, 1e16, 0, "-.5,1D+16,0\r\n"},
  };
  for (const Case& c : cases) {
    DataFileRun run;
    run.setFigures(c.deficit, c.baseDebt, c.taxpayers);
    EXPECT_EQ(run.save(), "");
    EXPECT_EQ(readFile(run.file()), c.record);
    if (c.deficit == defaultDeficit) {
      EXPECT_EQ(fs::file_size(run.file()), 41u);
    }
    EXPECT_EQ(run.names(), std::vector<std::string>{std::string(dataFileName)});
    EXPECT_TRUE(errorsSeen.empty());
    const DebtState& debt = run.program->state.debt;
    EXPECT_EQ(debt.deficit, c.deficit);
    EXPECT_EQ(debt.baseDebt, c.baseDebt);
    EXPECT_EQ(debt.taxpayers, c.taxpayers);
  }
}

TEST(DataFileWrite, SavedDefaultsReadBackWithSevenDigitTaxpayers) {
  DataFileRun run;
  writeFile(run.file(), "old\r\n");
  ::chmod(run.file().c_str(), 0640);
  run.setFigures(defaultDeficit, defaultBaseDebt, defaultTaxpayers);
  run.save();
  struct stat st {};
  ASSERT_EQ(::stat(run.file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replaced file keeps its permissions";
  run.setFigures(0, 0, 0);
  readDataFile(*run.program);
  const DebtState& debt = run.program->state.debt;
  EXPECT_EQ(debt.deficit, 483000000000.0);
  EXPECT_EQ(debt.baseDebt, 4217332692117.0);
  EXPECT_EQ(debt.taxpayers, 112492200.0f);
  EXPECT_TRUE(errorsSeen.empty());
}

TEST(DataFileWrite, ASaveThroughALinkReplacesTheLinkedFile) {
  DataFileRun run;
  fs::create_directory(run.dir.path / "kept");
  writeFile(run.dir.path / "kept" / "figures", "1,2,3\r\n");
  fs::create_symlink("kept/figures", run.file());
  run.setFigures(4, 5, 6);
  run.save();
  EXPECT_TRUE(fs::is_symlink(run.file()));
  EXPECT_EQ(readFile(run.dir.path / "kept" / "figures"), "4,5,6\r\n");
}

// The record cannot reach the disk: a file size limit below its 41 bytes
// makes the kernel refuse the write at the close (EFBIG, as a full disk
// refuses with ENOSPC). The old file must survive whole.
TEST(DataFileWrite, ASaveThatCannotCompleteLeavesTheOldFile) {
  DataFileRun run;
  writeFile(run.file(), "1,2,3\r\n");
  run.setFigures(defaultDeficit, defaultBaseDebt, defaultTaxpayers);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit tiny = saved;
  tiny.rlim_cur = 16;
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const std::string console = run.save();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(console, "");
  EXPECT_EQ(errorsSeen, std::vector<int>{61});
  EXPECT_EQ(readFile(run.file()), "1,2,3\r\n");
  EXPECT_EQ(run.names(), std::vector<std::string>{std::string(dataFileName)});
  EXPECT_FALSE(run.tm.machine->channels.isOpen(1));
  EXPECT_EQ(run.program->state.debt.deficit, defaultDeficit);
}

TEST(DataFileWrite, ASaveThatCannotOpenLeavesTheOldFile) {
  struct Case {
    const char* what;
    mode_t directoryMode, fileMode;
  };
  const Case cases[] = {
      // The file read-only too: a run that owns it may save over it in place.
      {"read-only directory and data file", 0555, 0444},
      {"read-only data file", 0777, 0444},
  };
  for (const Case& c : cases) {
    DataFileRun run;
    writeFile(run.file(), "1,2,3\r\n");
    ::chmod(run.file().c_str(), c.fileMode);
    ::chmod(run.dir.path.c_str(), c.directoryMode);
    run.setFigures(4, 5, 6);
    std::string console;
    {
      AsOrdinaryUser user;
      console = run.save();
    }
    EXPECT_EQ(console, "") << c.what;
    // The open is refused; the record then has no channel, the close nothing.
    EXPECT_EQ(errorsSeen, (std::vector<int>{75, 52})) << c.what;
    EXPECT_EQ(readFile(run.file()), "1,2,3\r\n") << c.what;
    EXPECT_EQ(run.names(), std::vector<std::string>{std::string(dataFileName)}) << c.what;
  }
}

struct Figures {
  double deficit, baseDebt;
  float taxpayers;
  bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
  return out << "{" << f.deficit << ", " << f.baseDebt << ", " << f.taxpayers << "}";
}

TEST(DataFileRead, BadFilesGiveTheTabulatedFigures) {
  constexpr Figures before{7, 8, 9};  // what the figures held before the read
  const std::string megabytes(3 << 20, '9');
  enum class Setup { Content, NoFile, Directory, Unreadable };
  struct Case {
    const char* what;
    Setup setup;
    std::string content;
    Figures figures;
    std::vector<int> errors;
    bool toDefaults = false;  // the trap went on at applyDefaultFigures
  };
  const std::vector<Case> cases = {
      {"no file", Setup::NoFile, "", before, {53}, true},
      {"empty", Setup::Content, "", before, {62}},
      {"only commas", Setup::Content, ",,,", {0, 0, 0}, {}},
      {"only blanks", Setup::Content, "   ", {0, 8, 9}, {62}},
      {"only line ends", Setup::Content, "\r\n\r\n", {0, 0, 9}, {62}},
      {"the program's record",
       Setup::Content,
       "483000000000,4217332692117,1.124922E+08\r\n",
       {483000000000, 4217332692117, 112492200.0f},
       {}},
      {"two numbers", Setup::Content, "1,2", {1, 2, 9}, {62}},
      {"three lines", Setup::Content, "1\r\n2\r\n3\r\n", {1, 2, 3}, {}},
      {"a blank line first", Setup::Content, "\r\n1\r\n2\r\n3\r\n", {0, 1, 2}, {}},
      {"separated by blanks", Setup::Content, "1 2 3", {1, 2, 3}, {}},
      {"line feeds alone", Setup::Content, "1\n2\n3\n", {123, 8, 9}, {62}},
      {"binary and NUL bytes", Setup::Content, "1\0002,3\xff,\x80\001"s, {1, 3, 0}, {}},
      {"NUL bytes first", Setup::Content, "\000\000,5,6"s, {0, 5, 6}, {}},
      {"byte 26 in the middle", Setup::Content, "1,2\x1a,3\r\n", {1, 2, 9}, {62}},
      {"too large for a double", Setup::Content, "1E400,2,3", before, {6}},
      {"too large in the middle", Setup::Content, "1,1D309,3", {1, 8, 9}, {6}},
      {"too large for a single", Setup::Content, "1,2,1E39", {1, 2, 9}, {6}},
      {"exponent forms",
       Setup::Content,
       "4.83D+11,4.217332692117e12,1.12E8",
       {483000000000, 4217332692117, 112000000},
       {}},
      {"&H, &O and octal", Setup::Content, "&H10,&O17,&777", {16, 15, 511}, {}},
      {"&H in 16 bits", Setup::Content, "&HFFFF,&H7FFF,&H8000", {-1, 32767, -32768}, {}},
      {"&H wider than 32 bits", Setup::Content, "&H123456789,2,3", before, {6}},
      {"type characters", Setup::Content, "5%,6&,7!", {5, 6, 7}, {}},
      {"% on a fraction", Setup::Content, "2.5%,2,3", before, {13}},
      {"text after numbers", Setup::Content, "12abc,x,-3", {12, 0, -3}, {}},
      {"more than three items", Setup::Content, "1,2,3,4,5\r\n", {1, 2, 3}, {}},
      {"zero figures", Setup::Content, "0,0,0\r\n", {0, 0, 0}, {}},
      {"megabytes of digits", Setup::Content, megabytes + ",2,3", before, {6}},
      {"megabytes of zeros", Setup::Content, std::string(3 << 20, '0') + "1,2,3", {1, 2, 3}, {}},
      {"megabytes of letters", Setup::Content, std::string(3 << 20, 'x') + ",2,3", {0, 2, 3}, {}},
      {"a directory", Setup::Directory, "", before, {75, 52}},
      {"an unreadable file", Setup::Unreadable, "1,2,3\r\n", before, {75, 52}},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    const fs::path file = dir.path / std::string(dataFileName);
    if (c.setup == Setup::Content || c.setup == Setup::Unreadable) writeFile(file, c.content);
    if (c.setup == Setup::Directory) fs::create_directory(file);
    if (c.setup == Setup::Unreadable) ::chmod(file.c_str(), 0);

    TestMachine tm;
    auto program = std::make_unique<Program>(*tm.machine);
    DebtState& debt = program->state.debt;
    debt.deficit = before.deficit;
    debt.baseDebt = before.baseDebt;
    debt.taxpayers = before.taxpayers;
    setErrorTrap(*tm.machine, watchedDataFileTrap);
    errorsSeen.clear();
    bool wentToDefaults = false;
    testing::internal::CaptureStdout();
    {
      InDirectory here(dir.path);
      AsOrdinaryUser user;
      try {
        readDataFile(*program);
      } catch (const ContinueAt& jump) {
        wentToDefaults = jump.label == &applyDefaultFiguresLabel;
      }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
    const Figures read{debt.deficit, debt.baseDebt, debt.taxpayers};
    EXPECT_EQ(wentToDefaults, c.toDefaults) << c.what;
    EXPECT_EQ(read, c.figures) << c.what;
    EXPECT_EQ(errorsSeen, c.errors) << c.what;
    EXPECT_FALSE(tm.machine->channels.isOpen(1)) << c.what;
    EXPECT_FALSE(tm.machine->trap.inHandler) << c.what;
  }
}

long peakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(DataFileRead, AHugeFirstItemIsNotHeldInMemory) {
  TempDirectory dir;
  const fs::path file = dir.path / "items";
  constexpr int megabytes = 32;
  {
    std::ofstream out(file, std::ios::binary);
    const std::string chunk(1 << 20, '1');
    for (int i = 0; i < megabytes; ++i) out << chunk;
    out << "E-" << megabytes * (1 << 20) << ",2\r\n";
  }
  const long peakBefore = peakKilobytes();
  PosixFileSystem files;
  FileChannels channels(files);
  openSequential(channels, file.string(), 1, FileMode::ForInput);
  // The run of ones times 10^-length is 0.111...: every digit counted, few kept.
  EXPECT_EQ(readItem(channels, 1, ValueType::Double).value, 0.11111111111111111111111111);
  EXPECT_EQ(readItem(channels, 1, ValueType::Double).value, 2);
  EXPECT_LT(peakKilobytes() - peakBefore, 4 * 1024) << "kilobytes more at the peak";
}

}  // namespace
}  // namespace dc::test
