#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace dc::test {

// A fresh directory for one test, removed with everything in it afterwards.
struct TempDirectory {
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  std::filesystem::path path;
};

// Makes `dir` the current directory while it lives.
struct InDirectory {
  explicit InDirectory(const std::filesystem::path& dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  std::filesystem::path previous;
};

// While it lives, file access is checked as the user "nobody" when the tests
// run as root (root reads and writes everything); otherwise it changes
// nothing, since an ordinary user already meets the permissions.
struct AsOrdinaryUser {
  AsOrdinaryUser();
  ~AsOrdinaryUser();
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
  bool switched = false;
};
// The user a root run checks permissions as.
inline constexpr uid_t ordinaryUser = 65534;

void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

}  // namespace dc::test
