#include "program/data_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "platform/error_trap.h"
#include "program/debt_model.h"
#include "program/program.h"
#include "support/temp_directory.h"
#include "support/test_machine.h"

namespace dc::test {
namespace {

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
      {"read-only directory", 0555, 0644},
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

}  // namespace
}  // namespace dc::test
