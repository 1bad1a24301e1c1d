#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "command_line.h"
#include "host_choice.h"
#include "hosts/shared/folder_file_system.h"
#include "platform/message_text.h"
#include "hosts/system/output_file.h"
#include "hosts/system/stop_requests.h"
#include "hosts/system/system.h"
#include "hosts/system/user_folders.h"
#include "platform/machine.h"

#ifndef DEBTCLOCK_VERSION
#define DEBTCLOCK_VERSION "dev"
#endif

namespace {

// The absolute folder the data file is kept in, made first when it is the
// user's own; "" for the current directory. False, with `error` set, when
// the file could not be kept there.
bool dataFolderOf(const dc::CommandLine& options, std::string& folder, std::string& error) {
  using dc::DataFolder;
  if (options.dataFolder == DataFolder::Current) return true;
  folder = options.dataFolder == DataFolder::User ? dc::userDataFolder()
                                                  : dc::absolutePath(options.dataDir);
  if (options.dataFolder == DataFolder::User && !dc::makeFolder(folder, error)) {
    error = "cannot make the data folder " + error;
    return false;
  }
  const std::string fault = dc::dataFolderFault(folder);
  if (fault.empty()) return true;
  error = "data folder " +
          dc::quoted(options.dataFolder == DataFolder::User ? folder : options.dataDir) + ": " +
          fault;
  return false;
}

// Writes the --help or --version text; the status of the ending, 3 with a
// line on stderr when it did not reach standard output (a full disk, a
// closed output).
int printedStatus(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "debtclock: standard output cannot be written: %s\n",
               std::strerror(errno != 0 ? errno : EIO));
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dc;
  RunOptions realTime;  // its launch time first, for the time to the first frame
  const auto system = openSystem();
  std::string error;
  const auto options = parseCommandLine(commandLineArguments(argc, argv), error);
  if (!options) {
    std::fprintf(stderr, "debtclock: %s (see debtclock --help)\n", error.c_str());
    return 2;
  }
  if (options->help) return printedStatus(usageText);
  if (options->version) return printedStatus("debtclock " DEBTCLOCK_VERSION "\n");
  // A pipe would hold the end of the run up, a device swallow the figures.
  if (options->statsPath && isOtherThanRegularFile(*options->statsPath)) {
    std::fprintf(stderr, "debtclock: --stats %s is not a regular file\n",
                 quoted(*options->statsPath).c_str());
    return 2;
  }
  std::string dataFolder;
  if (!dataFolderOf(*options, dataFolder, error)) {
    std::fprintf(stderr, "debtclock: %s\n", error.c_str());
    return 2;
  }
  realTime.clockStart = options->clockStart;
  realTime.stopRequested = [] { return StopRequests::requested(); };
  if (options->scriptPath) {
    // A pipe opens once its writer comes, which may be never: a stop signal
    // meanwhile ends the run as Q does.
    const StopRequests stops;
    auto script = loadScript(*options->scriptPath, options->headless, error);
    if (StopRequests::requested()) return 0;
    if (!script) {
      std::fprintf(stderr, "debtclock: %s\n", error.c_str());
      return 2;
    }
    realTime.script = std::move(*script);
  }
  FolderFileSystem dataFiles(system->files(), dataFolder);
  FileSystem& files = dataFolder.empty() ? system->files() : dataFiles;
  const auto run = openHost(*options, std::move(realTime), system->console(), error);
  if (!run) {
    std::fprintf(stderr, "debtclock: %s\n", error.c_str());
    return 1;
  }
  const auto machine = std::make_unique<Machine>(run->host(), run->console(), files);
  const RunEnd end = startUp(*machine);
  bool outputFailed = run->outcome().outputFailed;
  if (options->statsPath && !writeRunStats(*options->statsPath, run->stats(end.ticks), error)) {
    std::fprintf(stderr, "debtclock: --stats %s\n", error.c_str());
    outputFailed = true;
  }
  // A bad line read as the script played, or an output that was lost.
  if (run->outcome().badLine) return 2;
  if (outputFailed) return 3;
  return end.status;
}
