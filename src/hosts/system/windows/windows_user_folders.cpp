#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "hosts/system/user_folders.h"
#include "hosts/system/wide_text.h"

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

}  // namespace

// Where the installer's Start-menu entry keeps the figures too.
std::string userDataFolder() {
  const std::string roaming = variable(L"APPDATA");
  return (roaming.empty() ? absolutePath(".") : roaming) + "\\Debt Clock";
}

std::string absolutePath(const std::string& path) {
  wchar_t* full = ::_wfullpath(nullptr, widened(path).c_str(), 0);
  if (full == nullptr) return path;
  const std::string absolute = narrowed(full);
  std::free(full);
  return absolute;
}

bool makeFolder(const std::string& folder, std::string& error) {
  for (size_t slash = folder.find_first_of("\\/", 3);;
       slash = folder.find_first_of("\\/", slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!::CreateDirectoryW(widened(part).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      error = part + ": " + lastError();
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

std::string dataFolderFault(const std::string& folder) {
  const DWORD attributes = ::GetFileAttributesW(widened(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "not a folder";
  if (::_waccess(widened(folder).c_str(), 2) != 0) return "cannot be written";
  return "";
}

}  // namespace dc
