#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "hosts/system/user_folders.h"
#include "hosts/system/wide_text.h"
#include "platform/message_text.h"

namespace dc {

namespace {

std::string variable(const wchar_t* name) {
  const wchar_t* value = ::_wgetenv(name);
  return value != nullptr && value[0] != L'\0' ? narrowed(value) : "";
}

std::string lastError() {
  wchar_t text[256] = {};
  ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   ::GetLastError(), 0, text, 256, nullptr);
  std::string message = narrowed(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' '))
    message.pop_back();
  return message;
}

// The length of SERVER\SHARE\ at the start of `path`, or of all of it.
size_t shareLength(std::string_view path) {
  const size_t server = path.find_first_of("\\/");
  if (server == std::string_view::npos) return path.size();
  const size_t share = path.find_first_of("\\/", server + 1);
  return share == std::string_view::npos ? path.size() : share + 1;
}

}  // namespace

// Where the installer's Start-menu entry keeps the figures too.
std::string userDataFolder() {
  const std::string roaming = variable(L"APPDATA");
  return (roaming.empty() ? absolutePath(".") : roaming) + "\\Debt Clock";
}

std::string absolutePath(const std::string& path) { return narrowed(fullPath(widened(path))); }

// Where the folders that can be made begin in `folder`, after its root: C:\,
// \\SERVER\SHARE\ (a share's server and name are not folders), and the same
// in the \\?\ form.
size_t rootLength(const std::string& folder) {
  std::string_view rest = folder;
  size_t skipped = 0;
  if (rest.starts_with("\\\\?\\")) {
    skipped = 4;
    rest.remove_prefix(4);
    if (rest.starts_with("UNC\\")) return skipped + 4 + shareLength(rest.substr(4));
  } else if (rest.starts_with("\\\\") || rest.starts_with("//")) {
    return 2 + shareLength(rest.substr(2));
  }
  return skipped + std::min<size_t>(rest.size(), 3);
}

bool makeFolder(const std::string& folder, std::string& error) {
  for (size_t slash = folder.find_first_of("\\/", rootLength(folder));;
       slash = folder.find_first_of("\\/", slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!::CreateDirectoryW(systemPath(part).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      error = printable(part) + ": " + lastError();
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

std::string dataFolderFault(const std::string& folder) {
  const std::wstring path = systemPath(folder);
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "not a folder";
  if (::_waccess(path.c_str(), 2) != 0) return "cannot be written";
  return "";
}

}  // namespace dc
