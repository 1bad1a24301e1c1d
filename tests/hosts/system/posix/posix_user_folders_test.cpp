#include "hosts/system/user_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_directory.h"

namespace dc {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable while it lives.
struct EnvironmentValue {
  EnvironmentValue(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentValue() {
    if (previous)
      ::setenv(name, previous->c_str(), 1);
    else
      ::unsetenv(name);
  }
  const char* name;
  std::optional<std::string> previous;
};

struct Home {
  Home()
      : home("HOME", dir.path.string()), config("XDG_CONFIG_HOME", (dir.path / "config").string()) {
    for (const char* folder : {"Pictures", "My Pictures", "Bilder"})
      fs::create_directories(dir.path / folder);
    fs::create_directories(dir.path / "config");
  }
  fs::path list() const { return dir.path / "config" / "user-dirs.dirs"; }
  test::TempDirectory dir;
  EnvironmentValue home, config;
};

// The lines xdg-user-dir takes, as the shell reads them, and those it does
// not; the home folder where none names a folder there.
TEST(UserFolders, ThePicturesFolderIsReadAsXdgUserDirReadsIt) {
  const Home home;
  const std::string root = home.dir.path.string();
  struct Case {
    std::string lines;
    const char* folder;  // under the home folder; "" for the home folder itself
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "Pictures"},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", "Pictures"},
      {"XDG_PICTURES_DIR=\"${HOME}/Pictures\"\n", "Pictures"},
      {"  \tXDG_PICTURES_DIR=\"$HOME/Pictures\"", "Pictures"},
      {"export XDG_PICTURES_DIR=\"$HOME/Pictures\"  # the usual\n", "Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/My Pictures\"\n", "My Pictures"},
      {"XDG_PICTURES_DIR=$HOME/My\\ Pictures\n", "My Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/My\\ Pictures\"\n", ""},
      {"XDG_PICTURES_DIR=\"" + root + "/Bilder\"\n", "Bilder"},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder"},
      {"XDG_PICTURES_DIR='$HOME/Pictures'\n", ""},
      {"# XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/Missing\"\n", ""},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_PICTURES_DIR=\"\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Pictures\"\n", ""},
  };
  for (const Case& c : cases) {
    test::writeFile(home.list(), c.lines);
    const std::string expected = *c.folder ? root + "/" + c.folder : root;
    EXPECT_EQ(userPicturesFolder(), expected) << c.lines;
  }
}

// What stands in the list's place and is no small regular file is no list:
// nothing hangs or reads without end.
TEST(UserFolders, APicturesListThatIsNoSmallFileIsNone) {
  const Home home;
  const auto remake = [&] { fs::remove_all(home.list()); };
  remake();
  fs::create_directory(home.list());
  EXPECT_EQ(userPicturesFolder(), home.dir.path.string()) << "a folder";
  remake();
  ASSERT_EQ(::mkfifo(home.list().c_str(), 0600), 0);
  EXPECT_EQ(userPicturesFolder(), home.dir.path.string()) << "a pipe";
  remake();
  fs::create_symlink("/dev/zero", home.list());
  EXPECT_EQ(userPicturesFolder(), home.dir.path.string()) << "a link to a device";
  remake();
  test::writeFile(home.list(), "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
  fs::resize_file(home.list(), std::uintmax_t{1} << 31);
  EXPECT_EQ(userPicturesFolder(), home.dir.path.string()) << "a file of gigabytes";
}

}  // namespace
}  // namespace dc
