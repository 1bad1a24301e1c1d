// A save in place and a read of one file through the Windows build's file
// system, as the data file's channel makes them, for the files test: run
// at once, they show that a save holds the file alone from its write to its
// cut, and that a read waits for it.
//
//   file_lock_probe save FILE RECORD PAUSE-MS   writes RECORD, CR LF and the
//       end-of-file mark over FILE's start, says "written", waits PAUSE-MS,
//       then cuts FILE after the CR LF
//   file_lock_probe read FILE                   writes FILE's bytes out
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/system/windows/windows_file_system.h"

namespace {

int fault(const char* step) {
  std::fprintf(stderr, "file_lock_probe: %s failed\n", step);
  return 1;
}

int save(dc::FileSystem& files, const std::string& path, const std::string& record,
         DWORD pause) {
  dc::FileHandle file;
  if (files.openForOverwriting(path, file) != dc::FileError::None) return fault("open");
  const std::string bytes = record + "\r\n\x1a";
  size_t written = 0;
  if (files.write(file, bytes.data(), bytes.size(), written) != dc::FileError::None ||
      written != bytes.size())
    return fault("write");
  std::puts("written");
  std::fflush(stdout);
  ::Sleep(pause);
  if (files.cutToLength(file, bytes.size() - 1) != dc::FileError::None) return fault("cut");
  if (files.close(file) != dc::FileError::None) return fault("close");
  return 0;
}

int read(dc::FileSystem& files, const std::string& path) {
  dc::FileHandle file;
  if (files.openForReading(path, file) != dc::FileError::None) return fault("open");
  char buffer[4096];
  size_t count = 0;
  do {
    if (files.read(file, buffer, sizeof buffer, count) != dc::FileError::None) return fault("read");
    std::fwrite(buffer, 1, count, stdout);
  } while (count > 0);
  files.close(file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ::_setmode(_fileno(stdout), _O_BINARY);  // the file's bytes as they are
  dc::WindowsFileSystem files;
  const std::string action = argc > 2 ? argv[1] : "";
  if (action == "save" && argc == 5)
    return save(files, argv[2], argv[3], static_cast<DWORD>(std::atoi(argv[4])));
  if (action == "read" && argc == 3) return read(files, argv[2]);
  std::fputs("usage: file_lock_probe save FILE RECORD PAUSE-MS | read FILE\n", stderr);
  return 2;
}
