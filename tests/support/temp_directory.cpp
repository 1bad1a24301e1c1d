/*
 * Gives tests scoped changes to their surroundings: a scratch directory, another current directory
 * or another effective user, each undone by a destructor. Two helpers move whole files as raw
 * bytes.
 */
#include "support/temp_directory.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dc::test {

TempDirectory::TempDirectory() {
  static std::atomic<int> serial{0};
  // The process id separates test processes running at once, the serial the directories within one
  // process.
  path = std::filesystem::temp_directory_path() /
         ("debtclock-unit-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // A test may have taken away its directory's permissions, and the owner needs them back to
  // delete entries. Errors are ignored because a destructor must not throw.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path, ignored);
}

InDirectory::InDirectory(const std::filesystem::path& dir)
    : previous(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

InDirectory::~InDirectory() { std::filesystem::current_path(previous); }

AsOrdinaryUser::AsOrdinaryUser() {
  if (::geteuid() != 0) return;
  // Only the effective user changes, so the destructor can switch back to root.
  if (::seteuid(ordinaryUser) != 0) throw std::runtime_error("cannot check files as nobody");
  switched = true;
}

AsOrdinaryUser::~AsOrdinaryUser() {
  // Going on as the wrong user would falsify later tests, so the run stops here.
  if (switched && ::seteuid(0) != 0) std::terminate();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace dc::test
