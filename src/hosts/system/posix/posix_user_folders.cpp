#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "hosts/system/small_file.h"
#include "hosts/system/user_folders.h"
#include "platform/message_text.h"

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

// The text of a variable in a line of user-dirs.dirs: HOME as the home
// folder, any other from the environment, "" when unset.
std::string variableValue(std::string_view name, const std::string& home) {
  if (name == "HOME") return home;
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? value : "";
}

bool isNameCharacter(char c) {
  return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A $NAME or ${NAME} at `i` (just past the $), expanded onto `value`; false
// when no name follows, the $ then being itself.
bool expandVariable(std::string_view line, size_t& i, const std::string& home, std::string& value) {
  const bool braced = i < line.size() && line[i] == '{';
  const size_t start = braced ? i + 1 : i;
  size_t end = start;
  while (end < line.size() && isNameCharacter(line[end])) ++end;
  if (end == start || (braced && (end == line.size() || line[end] != '}'))) return false;
  value += variableValue(line.substr(start, end - start), home);
  i = braced ? end + 1 : end;
  return true;
}

// The folder a line XDG_PICTURES_DIR=... of user-dirs.dirs names, read as
// the shell that xdg-user-dir runs on the file reads it: blanks before it,
// "export" before it, the value quoted in double quotes, single quotes or
// not at all, $HOME, ${HOME} and the like expanded outside single quotes,
// backslash escapes undone, the value ending at a blank outside quotes.
// Nothing for any other line.
std::optional<std::string> picturesDirOf(std::string_view line, const std::string& home) {
  auto skipBlanks = [&](size_t i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return i;
  };
  size_t i = skipBlanks(0);
  if (line.substr(i).starts_with("export ") || line.substr(i).starts_with("export\t"))
    i = skipBlanks(i + 7);
  static constexpr std::string_view key = "XDG_PICTURES_DIR=";
  if (!line.substr(i).starts_with(key)) return std::nullopt;
  std::string value;
  char quote = 0;
  for (i += key.size(); i < line.size(); ++i) {
    const char c = line[i];
    if (quote == '\'') {
      if (c == '\'')
        quote = 0;
      else
        value += c;
    } else if (c == '\\' && i + 1 < line.size()) {
      // Inside double quotes a backslash escapes only what is special there.
      const char next = line[i + 1];
      if (quote == '"' && next != '$' && next != '`' && next != '"' && next != '\\') value += c;
      value += next;
      ++i;
    } else if (c == '$') {
      ++i;
      if (!expandVariable(line, i, home, value)) value += '$';
      --i;
    } else if (c == '"' || (c == '\'' && quote == 0)) {
      quote = quote == c ? 0 : c;
    } else if (quote == 0 && (c == ' ' || c == '\t' || c == ';')) {
      break;
    } else {
      value += c;
    }
  }
  return value;
}

}  // namespace

std::string userDataFolder() {
  const std::string data = absoluteVariable("XDG_DATA_HOME");
  return (data.empty() ? homeFolder() + "/.local/share" : data) + "/debtclock";
}

std::string userPicturesFolder() {
  const std::string home = homeFolder();
  const std::string config = absoluteVariable("XDG_CONFIG_HOME");
  // A list of a few lines; anything larger is no such list.
  constexpr size_t largestList = 65536;
  const auto dirs =
      readSmallFile((config.empty() ? home + "/.config" : config) + "/user-dirs.dirs", largestList);
  std::string pictures;
  std::string_view rest = dirs ? std::string_view(*dirs) : std::string_view();
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    if (const auto named = picturesDirOf(rest.substr(0, end), home)) pictures = *named;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  // Only a folder from the root; the home folder otherwise, as for none.
  return !pictures.empty() && pictures.front() == '/' && isFolder(pictures) ? pictures : home;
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
      error = printable(part) + ": " + std::strerror(errno);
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
