// windows.h before the headers that build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "hosts/system/system.h"
#include "hosts/system/wide_text.h"
#include "hosts/system/windows/windows_console.h"
#include "hosts/system/windows/windows_file_system.h"

namespace dc {

namespace {

// The name the installer and uninstaller look for: while any clock holds
// it, its programs are in use and stay as they are.
constexpr wchar_t runningMutexName[] = L"Local\\DebtClock.Running";

class WindowsSystem final : public System {
 public:
  Console& console() override { return console_; }
  FileSystem& files() override { return files_; }

 private:
  WindowsFileSystem files_;  // ends after the console, whose message box shows as it ends
  WindowsConsole console_;
};

bool isSet(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Started from cmd or PowerShell, the window program writes to the console
// it was started from, where its output was not redirected. From the Start
// menu or Explorer there is none, and none is made.
void attachParentConsole() {
  if (isSet(STD_OUTPUT_HANDLE) && isSet(STD_ERROR_HANDLE)) return;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!isSet(STD_OUTPUT_HANDLE) || _fileno(stdout) < 0) std::freopen("CONOUT$", "w", stdout);
  if (!isSet(STD_ERROR_HANDLE) || _fileno(stderr) < 0) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace

std::unique_ptr<System> openSystem() {
  // Held until the process has ended, by the system: never closed here.
  ::CreateMutexW(nullptr, FALSE, runningMutexName);
  attachParentConsole();
  // Bytes as written: the text dumps and --help are the same files as on
  // every other system, and the report brings its own CR LF.
  if (_fileno(stdout) >= 0) ::_setmode(_fileno(stdout), _O_BINARY);
  if (_fileno(stderr) >= 0) ::_setmode(_fileno(stderr), _O_BINARY);
  return std::make_unique<WindowsSystem>();
}

std::vector<std::string> commandLineArguments(int, char**) {
  int count = 0;
  wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(narrowed(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace dc
