// The clock in a pseudo-terminal this program drives as a terminal would.
//
// kitty: a terminal that answers the kitty graphics query and tells its cell
// size; every image the clock sends is decoded and held, piece by piece,
// against the headless screenshots of the run's clock steps: each piece has
// to be, pixel for pixel at the whole multiple the clock chose, the
// screenshot of one of them at its place. The picture the pieces make
// together at the end has to be the screen's, in every pixel that is the
// same in the screenshots after the "+" (the still part of the screen).
//
// slow: a reader that takes 300 bytes a second, and resizes: Q typed while
// the output is backed up ends the run within `bound` seconds, the
// terminal gets the way back, and pictures it fell behind on were dropped.
//
// capture: a capture of a terminal's window (a binary PPM) holds the
// screen at `scale`: wherever in the window the image stands, every pixel
// that is the same in all the screenshots given shows there as `scale` x
// `scale` pixels of its colour as xterm shows sixel's colours, which are
// given in whole percents: the nearest percent of each value, taken to 16
// bits (p * 65535 / 100) and shown in their top 8. No whole percent comes
// back as 85 or 170 (33 is 84, 67 is 171), so that is what has to show,
// exactly.
//
// usage: terminal_images kitty BINARY SCRIPT SCREENSHOT.png... + SCREENSHOT.png...
//        terminal_images capture CAPTURE.ppm SCALE SCREENSHOT.png...
//        terminal_images bench BINARY sixel|kitty SECONDS
//
// bench: the clock for SECONDS with the built-in figures in a terminal of
// 220 x 76 cells of 6 x 13 pixels (its size in pixels told by the
// pseudo-terminal) that answers as one of sixel or of kitty does, read as
// fast as it writes; prints its --stats record and its share of one core.
//        terminal_images slow BINARY cells|kitty
// run in a folder with the data file; ends with status 1 on a fault.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/terminal/terminal_picture.h"
#include "support/png_read.h"
#include "support/terminal_image_reader.h"

namespace {

using namespace dc;
using Clock = std::chrono::steady_clock;

constexpr const char* clockStart = "1993-03-15 12:00:00";
const std::string kittyAnswer = "\x1b_Gi=31;OK\x1b\\";

int failures = 0;
void fail(const std::string& what) {
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  ++failures;
}

// The clock started on a new pseudo-terminal of `columns` x `rows`, of
// `cellWidth` x `cellHeight` pixels each where they are given.
pid_t startClock(int& master, int columns, int rows, const std::string& term,
                 const std::vector<std::string>& arguments, int cellWidth = 0,
                 int cellHeight = 0) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_xpixel = static_cast<unsigned short>(columns * cellWidth);
  size.ws_ypixel = static_cast<unsigned short>(rows * cellHeight);
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    setenv("TERM", term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("TMUX");
    unsetenv("STY");
    unsetenv("NO_COLOR");
    setenv("COLORTERM", "truecolor", 1);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// Bytes the terminal has for us within `milliseconds`, at most `most`.
std::string readSome(int master, int milliseconds, size_t most) {
  pollfd fd{master, POLLIN, 0};
  std::string bytes;
  if (poll(&fd, 1, milliseconds) <= 0) return bytes;
  std::vector<char> buffer(most);
  const ssize_t n = read(master, buffer.data(), most);
  if (n > 0) bytes.assign(buffer.data(), static_cast<size_t>(n));
  return bytes;
}

void writeAll(int master, const std::string& bytes) {
  if (write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    fail("cannot write to the pseudo-terminal");
}

// The exit status once the clock has ended, -1 while it runs.
int ended(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, WNOHANG) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int kitty(const std::string& binary, const std::string& script,
          const std::vector<std::string>& screenshots) {
  size_t later = 0;  // the first screenshot after the "+"
  while (later < screenshots.size() && screenshots[later] != "+") ++later;
  // 200 x 60 cells of 10 x 21 pixels, told only in answer to CSI 16 t: the
  // screen twice its size.
  constexpr int columns = 200, rows = 60, cellWidth = 10, cellHeight = 21;
  std::vector<test::IndexedImage> shots;
  for (const std::string& path : screenshots) {
    if (path == "+") continue;
    auto shot = test::readIndexedPng(path);
    if (!shot || shot->width != screenWidth || shot->height != screenHeight) {
      fail("cannot read the screenshot " + path);
      return 1;
    }
    shots.push_back(std::move(*shot));
  }
  const test::IndexedImage& last = shots.back();
  const auto still = [&](int x, int y) {
    for (size_t n = later; n < shots.size(); ++n)
      if (shots[n].at(x, y) != last.at(x, y)) return false;
    return true;
  };
  int master = -1;
  const pid_t child = startClock(master, columns, rows, "xterm-kitty",
                                 {binary, "--terminal", "--clock", clockStart, "--script", script,
                                  "--stats", "stats"});
  test::TerminalImageReader reader(columns, rows, cellWidth, cellHeight);
  // Everything the terminal got; answered: the questions answered so far.
  std::string seen;
  size_t answered = 0;
  int status = -1;
  const auto start = Clock::now();
  bool suspended = false;
  const auto answerQuestions = [&] {
    for (size_t at = seen.find("a=q"); at != std::string::npos; at = seen.find("a=q", at + 1)) {
      if (at < answered || seen.find("\x1b[c", at) == std::string::npos) continue;
      writeAll(master, kittyAnswer + "\x1b[6;21;10t\x1b[?62;22c");
      answered = seen.find("\x1b[c", at) + 3;
    }
  };
  while (status < 0 && Clock::now() - start < std::chrono::seconds(30)) {
    const std::string bytes = readSome(master, 50, 65536);
    seen += bytes;
    answerQuestions();
    if (answered > 0) reader.feed(bytes);
    // Ctrl+Z: the clock gives the terminal back and takes it again at once
    // (a pseudo-terminal's session has no shell to stop it), and asks again.
    if (!suspended && Clock::now() - start > std::chrono::seconds(2)) {
      writeAll(master, "\x1a");
      suspended = true;
    }
    status = ended(child);
  }
  for (std::string rest; !(rest = readSome(master, 100, 65536)).empty();) {
    seen += rest;
    reader.feed(rest);
  }
  size_t questions = 0;
  for (size_t at = seen.find("a=q"); at != std::string::npos; at = seen.find("a=q", at + 1))
    ++questions;
  if (questions != 2) fail("asked " + std::to_string(questions) + " times, not at the start and after Ctrl+Z");
  // Every ending removes the images, then leaves the alternate screen.
  const std::string deleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";
  for (const size_t back : {seen.find("\x1b[?1049l"), seen.rfind("\x1b[?1049l")})
    if (back == std::string::npos || back < deleteAll.size() + 30 ||
        seen.find(deleteAll, back - deleteAll.size() - 30) > back)
      fail("the images were not removed before the way back");
  if (status != 0) fail("the clock ended with status " + std::to_string(status));
  for (const std::string& fault : reader.faults()) fail(fault);
  const auto place = placeImage(PictureKind::Kitty, columns, rows, cellWidth, cellHeight);
  const int left = place->column * cellWidth, top = place->row * cellHeight, k = place->scale;
  // Each piece on its own, then what they make together.
  int pieces = 0, wrongPieces = 0, stillPixels = 0;
  for (const test::ReceivedImage& piece : reader.images()) {
    ++pieces;
    const int x0 = piece.column * cellWidth + piece.xOffset - left;
    const int y0 = piece.row * cellHeight + piece.yOffset - top;
    const bool inside = x0 >= 0 && y0 >= 0 && x0 + piece.width <= screenWidth * k &&
                        y0 + piece.height <= screenHeight * k;
    const auto matches = [&](const test::IndexedImage& shot) {
      for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x) {
          const Rgb want = palette[shot.at((x0 + x) / k, (y0 + y) / k)];
          if (piece.pixels[static_cast<size_t>(y) * piece.width + x] !=
              (static_cast<uint32_t>(want.r) << 16 | want.g << 8 | want.b))
            return false;
        }
      return true;
    };
    bool wrong = !inside;
    if (inside) {
      wrong = true;
      for (const auto& shot : shots) wrong = wrong && !matches(shot);
    }
    if (wrong && ++wrongPieces <= 3)
      fail("the piece at cell " + std::to_string(piece.row) + "," + std::to_string(piece.column) +
           " is not the screenshot's pixels there");
  }
  for (int y = 0; y < screenHeight * k; ++y)
    for (int x = 0; x < screenWidth * k; ++x) {
      if (!still(x / k, y / k)) continue;
      ++stillPixels;
      const Rgb want = palette[last.at(x / k, y / k)];
      if (reader.at(left + x, top + y) !=
          (static_cast<uint32_t>(want.r) << 16 | want.g << 8 | want.b)) {
        fail("the picture differs from the screenshot at " + std::to_string(x) + "," +
             std::to_string(y));
        y = screenHeight * k;
        break;
      }
    }
  if (pieces == 0 || reader.kittyReplaced() == 0) fail("no piece was replaced in place");
  if (wrongPieces > 0) fail(std::to_string(wrongPieces) + " pieces are no clock step's pixels");
  std::ifstream stats("stats");
  std::string line, median;
  while (std::getline(stats, line))
    if (line.rfind("terminal_frame_bytes_median ", 0) == 0) median = line.substr(28);
  std::printf("kitty at %d x (cells of %d x %d): %d pieces, %d replaced in place, %d still pixels"
              " of the screen held; %s bytes for a median tick\n",
              k, cellWidth, cellHeight, pieces, reader.kittyReplaced(), stillPixels / (k * k),
              median.c_str());
  return failures == 0 ? 0 : 1;
}

int slow(const std::string& binary, const std::string& kind, double bound) {
  constexpr int bytesPerSecond = 300;
  int master = -1;
  const std::string term = kind == "kitty" ? "xterm-kitty" : "xterm";
  const pid_t child = startClock(master, 80, 30, term,
                                 {binary, "--terminal", "--clock", clockStart, "--stats", "stats"});
  std::string seen;
  bool answered = kind != "kitty";
  auto next = Clock::now();
  const auto start = Clock::now();
  int resizes = 0;
  // Read at the slow pace for six seconds, resizing once a second.
  while (Clock::now() - start < std::chrono::seconds(6)) {
    next += std::chrono::milliseconds(100);
    std::this_thread::sleep_until(next);
    seen += readSome(master, 0, bytesPerSecond / 10);
    if (!answered && seen.find("\x1b[c") != std::string::npos) {
      writeAll(master, kittyAnswer + "\x1b[6;16;8t\x1b[?62;22c");
      answered = true;
    }
    const auto elapsed = Clock::now() - start;
    if (elapsed > std::chrono::seconds(resizes + 1) && resizes < 5) {
      winsize size{};
      size.ws_col = static_cast<unsigned short>(resizes % 2 ? 80 : 100);
      size.ws_row = static_cast<unsigned short>(resizes % 2 ? 30 : 40);
      ioctl(master, TIOCSWINSZ, &size);
      ++resizes;
    }
  }
  writeAll(master, "q");
  const auto typed = Clock::now();
  int status = -1;
  while ((status = ended(child)) < 0 && Clock::now() - typed < std::chrono::seconds(30)) {
    next += std::chrono::milliseconds(100);
    std::this_thread::sleep_until(next);
    seen += readSome(master, 0, bytesPerSecond / 10);
  }
  const double took = std::chrono::duration<double>(Clock::now() - typed).count();
  if (status < 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  for (std::string rest; !(rest = readSome(master, 200, 65536)).empty();) seen += rest;
  std::ifstream stats("stats");
  std::string line, dropped = "?";
  while (std::getline(stats, line))
    if (line.rfind("terminal_pictures_dropped ", 0) == 0) dropped = line.substr(26);
  std::printf("%s, a reader of %d bytes a second and %d resizes: Q ended the run in %.2f s"
              " (at most %.1f); %s pictures dropped\n",
              kind.c_str(), bytesPerSecond, resizes, took, bound, dropped.c_str());
  if (status != 0) fail("the clock ended with status " + std::to_string(status));
  if (took > bound) fail("Q took longer than the bound");
  if (dropped == "0" || dropped == "?") fail("no picture was dropped: the output never backed up");
  const size_t back = seen.rfind("\x1b[?1049l");
  if (back == std::string::npos || seen.find_first_not_of("\r\n", back + 8) != std::string::npos)
    fail("the terminal did not get the way back last");
  return failures == 0 ? 0 : 1;
}

int bench(const std::string& binary, const std::string& kind, const std::string& seconds) {
  {
    std::ofstream script("bench.txt");
    script << seconds << " end\n";
  }
  int master = -1;
  const auto start = Clock::now();
  const pid_t child = startClock(master, 220, 76, kind == "kitty" ? "xterm-kitty" : "xterm",
                                 {binary, "--terminal", "--clock", clockStart, "--script",
                                  "bench.txt", "--stats", "stats"},
                                 6, 13);
  std::string seen;
  bool answered = false;
  int status = 0;
  rusage usage{};
  for (;;) {
    const std::string bytes = readSome(master, 100, 65536);
    if (!answered) {
      seen += bytes;
      if (seen.find("\x1b[c") != std::string::npos) {
        writeAll(master, kind == "kitty" ? kittyAnswer + "\x1b[?62;22c" : "\x1b[?63;1;2;4;6c");
        answered = true;
      }
    }
    if (wait4(child, &status, WNOHANG, &usage) == child) break;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::ifstream stats("stats");
  std::string line;
  while (std::getline(stats, line)) std::printf("%s\n", line.c_str());
  std::printf("cpu_percent %.2f\n", 100 * cpu / wall);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

struct Capture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  Rgb at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

std::optional<Capture> readPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int most = 0;
  Capture capture;
  in >> magic >> capture.width >> capture.height >> most;
  in.get();
  if (magic != "P6" || most != 255 || capture.width <= 0 || capture.height <= 0) return {};
  capture.rgb.resize(static_cast<size_t>(capture.width) * capture.height * 3);
  in.read(reinterpret_cast<char*>(capture.rgb.data()), static_cast<std::streamsize>(capture.rgb.size()));
  if (!in) return {};
  return capture;
}

uint8_t throughPercent(uint8_t value) {
  const int percent = (value * 100 + 127) / 255;
  return static_cast<uint8_t>(percent * 65535 / 100 >> 8);
}

bool shows(Rgb got, int colour) {
  const Rgb want = palette[static_cast<size_t>(colour)];
  return got.r == throughPercent(want.r) && got.g == throughPercent(want.g) &&
         got.b == throughPercent(want.b);
}

int capture(const std::string& path, int k, const std::vector<std::string>& screenshots) {
  const auto window = readPpm(path);
  if (!window) {
    fail("cannot read the capture " + path);
    return 1;
  }
  std::vector<test::IndexedImage> shots;
  for (const std::string& name : screenshots) {
    auto shot = test::readIndexedPng(name);
    if (!shot) {
      fail("cannot read the screenshot " + name);
      return 1;
    }
    shots.push_back(std::move(*shot));
  }
  std::vector<std::pair<int, int>> still;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) {
      bool same = true;
      for (const auto& shot : shots) same = same && shot.at(x, y) == shots[0].at(x, y);
      if (same) still.emplace_back(x, y);
    }
  // Where the image stands: the offset at which a sample of the still
  // pixels all show.
  const auto holds = [&](int left, int top, size_t step) {
    for (size_t i = 0; i < still.size(); i += step) {
      const auto [x, y] = still[i];
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx)
          if (!shows(window->at(left + x * k + dx, top + y * k + dy), shots[0].at(x, y)))
            return false;
    }
    return true;
  };
  for (int top = 0; top + screenHeight * k <= window->height; ++top)
    for (int left = 0; left + screenWidth * k <= window->width; ++left) {
      if (!holds(left, top, 997) || !holds(left, top, 1)) continue;
      std::printf("%s holds the screen at %d x from (%d, %d): %zu still pixels of %d\n",
                  path.c_str(), k, left, top, still.size(), screenWidth * screenHeight);
      return 0;
    }
  fail(path + " does not hold the screen at " + std::to_string(k) + " x anywhere");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 4 && args[0] == "kitty")
    return kitty(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
  if (args.size() == 3 && args[0] == "slow") return slow(args[1], args[2], 3.0);
  if (args.size() == 4 && args[0] == "bench") return bench(args[1], args[2], args[3]);
  if (args.size() >= 4 && args[0] == "capture")
    return capture(args[1], std::stoi(args[2]),
                   std::vector<std::string>(args.begin() + 3, args.end()));
  std::fprintf(stderr,
               "usage: terminal_images kitty BINARY SCRIPT SCREENSHOT.png...\n"
               "       terminal_images slow BINARY cells|kitty\n"
               "       terminal_images capture CAPTURE.ppm SCALE SCREENSHOT.png...\n"
               "       terminal_images bench BINARY sixel|kitty SECONDS\n");
  return 2;
}
