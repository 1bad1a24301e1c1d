#pragma once
#include <string>

namespace dc {

// The folders a desktop keeps for its user, as the system names them.

// The user's data folder for the clock, not made here: as freedesktop.org
// places it, $XDG_DATA_HOME/debtclock, else ~/.local/share/debtclock; on
// Windows %APPDATA%\Debt Clock, as the installer has it.
std::string userDataFolder();

// The user's pictures folder when it is there, else the home folder: as
// xdg-user-dir PICTURES gives it (the XDG_PICTURES_DIR of
// ~/.config/user-dirs.dirs). Not on Windows, where PrintScreen is the
// system's own.
std::string userPicturesFolder();

// `path` from the root, taken from the current directory when relative.
std::string absolutePath(const std::string& path);

// Makes `folder` and the folders on its way that are missing, private to
// the user. False, with `error` set, when it cannot.
bool makeFolder(const std::string& folder, std::string& error);

// Whether the data file can be kept in `folder`: an existing folder this
// process may make files in. Empty when so, else why not, in a few words.
std::string dataFolderFault(const std::string& folder);

}  // namespace dc
