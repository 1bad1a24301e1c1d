#include "run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "command_line.h"
#include "folder_file_system.h"
#include "host_choice.h"
#include "hosts/system/output_file.h"
#include "hosts/system/stop_requests.h"
#include "hosts/system/user_folders.h"
#include "platform/machine.h"
#include "platform/message_text.h"
#include "read_only_file_system.h"

#ifndef DEBTCLOCK_VERSION
#define DEBTCLOCK_VERSION "dev"
#endif

namespace dc {

namespace {

// The absolute folder the data file is kept in, made first when it is the
// user's own; "" for the current directory. False, with `error` set, when
// the file could not be kept there.
bool dataFolderOf(const CommandLine& options, std::string& folder, std::string& error) {
  if (options.dataFolder == DataFolder::Current) return true;
  folder =
      options.dataFolder == DataFolder::User ? userDataFolder() : absolutePath(options.dataDir);
  // A screen saver only reads the figures: it makes no folder, and one it
  // could not write in is no fault of its.
  if (options.isScreenSaver()) return true;
  if (options.dataFolder == DataFolder::User && !makeFolder(folder, error)) {
    error = "cannot make the data folder " + error;
    return false;
  }
  const std::string fault = dataFolderFault(folder);
  if (fault.empty()) return true;
  error = "data folder " +
          quoted(options.dataFolder == DataFolder::User ? folder : options.dataDir) + ": " + fault;
  return false;
}

// Writes the --help or --version text: the run ends as an output lost, with
// a line on stderr, when it did not reach standard output (a full disk, a
// closed output).
ExitStatus printed(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return ExitStatus::Ended;
  std::fprintf(stderr, "debtclock: standard output cannot be written: %s\n",
               std::strerror(errno != 0 ? errno : EIO));
  return ExitStatus::OutputLost;
}

ExitStatus failed(ExitStatus status, const std::string& message) {
  std::fprintf(stderr, "debtclock: %s\n", message.c_str());
  return status;
}

}  // namespace

ExitStatus run(const std::vector<std::string>& arguments, System& system, int64_t launchedAt,
               ArgumentStyle style) {
  std::string error;
  const auto options = style == ArgumentStyle::ScreenSaver
                           ? parseScreenSaverArguments(arguments, error)
                           : parseCommandLine(arguments, error);
  if (!options) return failed(ExitStatus::BadUsage, error + " (see debtclock --help)");
  if (options->help) return printed(usageText);
  if (options->version) return printed("debtclock " DEBTCLOCK_VERSION "\n");
  if (runWithoutClock(*options)) return ExitStatus::Ended;
  // A pipe would hold the end of the run up, a device swallow the record.
  if (options->statsPath && isOtherThanRegularFile(*options->statsPath))
    return failed(ExitStatus::BadUsage,
                  "--stats " + quoted(*options->statsPath) + " is not a regular file");
  std::string dataFolder;
  if (!dataFolderOf(*options, dataFolder, error)) return failed(ExitStatus::BadUsage, error);
  RunOptions runOptions;
  runOptions.launchedAt = launchedAt;
  runOptions.clockStart = options->clockStart;
  runOptions.stopRequested = [] { return StopRequests::requested(); };
  if (options->scriptPath) {
    // A pipe opens once its writer comes, which may be never: a stop signal
    // meanwhile ends the run as Q does.
    const StopRequests stops;
    auto script = loadScript(*options->scriptPath, options->headless, error);
    if (StopRequests::requested()) return ExitStatus::Ended;
    if (!script) return failed(ExitStatus::BadUsage, error);
    runOptions.script = std::move(*script);
  }
  FolderFileSystem dataFiles(system.files(), dataFolder);
  ReadOnlyFileSystem readOnlyFiles(dataFolder.empty() ? system.files() : dataFiles);
  FileSystem& files = options->isScreenSaver() ? readOnlyFiles
                      : dataFolder.empty()     ? system.files()
                                               : dataFiles;
  const auto host = openHost(*options, std::move(runOptions), system.console(), error);
  if (!host) return failed(ExitStatus::NoHost, error);
  const auto machine = std::make_unique<Machine>(host->host(), host->console(), files);
  const RunEnd end = startUp(*machine);
  const ScriptOutcome& outcome = host->report().outcome();
  bool outputLost = outcome.outputFailed;
  if (options->statsPath &&
      !writeRunStats(*options->statsPath, host->report().stats(end.ticks), error)) {
    std::fprintf(stderr, "debtclock: --stats %s\n", error.c_str());
    outputLost = true;
  }
  // A bad line read as the script played, or an output that was lost.
  if (outcome.badLine) return ExitStatus::BadUsage;
  return outputLost ? ExitStatus::OutputLost : ExitStatus::Ended;
}

}  // namespace dc
