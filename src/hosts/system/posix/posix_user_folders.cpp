#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "hosts/system/user_folders.h"

namespace dc {

namespace {

// A variable that freedesktop.org's folders take only as an absolute path.
std::string absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? value : "";
}

std::string homeFolder() {
  std::string home = absoluteVariable("HOME");
  if (home.empty())
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
      home = user->pw_dir;
  return home.empty() ? "/" : home;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder a line XDG_PICTURES_DIR="$HOME/Pictures" or "/abs/path" of
// user-dirs.dirs names, its shell escapes undone; empty for any other line.
std::string picturesDirOf(const std::string& line, const std::string& home) {
  static constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
  if (line.rfind(key, 0) != 0) return "";
  std::string value;
  for (size_t i = key.size(); i < line.size() && line[i] != '"'; ++i)
    value += line[i] == '\\' && i + 1 < line.size() ? line[++i] : line[i];
  if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
    return home + value.substr(5);
  return value.empty() || value.front() != '/' ? "" : value;
}

}  // namespace

std::string userDataFolder() {
  const std::string data = absoluteVariable("XDG_DATA_HOME");
  return (data.empty() ? homeFolder() + "/.local/share" : data) + "/debtclock";
}

std::string userPicturesFolder() {
  const std::string home = homeFolder();
  const std::string config = absoluteVariable("XDG_CONFIG_HOME");
  std::ifstream dirs((config.empty() ? home + "/.config" : config) + "/user-dirs.dirs");
  std::string pictures;
  for (std::string line; std::getline(dirs, line);)
    if (std::string named = picturesDirOf(line, home); !named.empty()) pictures = named;
  return !pictures.empty() && isFolder(pictures) ? pictures : home;
}

std::string absolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  char* current = ::getcwd(nullptr, 0);
  const std::string folder = current != nullptr ? current : ".";
  std::free(current);
  return folder + '/' + path;
}

bool makeFolder(const std::string& folder, std::string& error) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

std::string dataFolderFault(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0)
    return errno == ENOENT ? "no such folder" : std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "not a folder";
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return "cannot be written";
  return "";
}

}  // namespace dc
