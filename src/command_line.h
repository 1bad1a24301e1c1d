#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/clock_steps.h"

namespace dc {

// Where the data file is kept: the current directory, the one --data-dir
// names, or the user's own data folder for the clock (--user-data).
enum class DataFolder { Current, Named, User };

struct CommandLine {
  bool headless = false;
  bool terminal = false;  // in the terminal, without trying for a window
  // --terminal-colours: "none", "16", "256" or "truecolor" in place of what
  // the terminal's name and terminfo say.
  std::optional<std::string> terminalColours;
  // --terminal-picture: "cells", "sixel", "kitty" or "auto" (the terminal's
  // answers decide).
  std::optional<std::string> terminalPicture;
  std::optional<std::string> scriptPath;
  std::optional<LocalTime> clockStart;
  int scale = 0;  // 0: the largest whole factor that fits the display
  bool fullscreen = false;
  std::optional<bool> screenSaver;       // --screensaver allow (true) or block (false)
  std::optional<std::string> statsPath;  // timing figures written at the end
  DataFolder dataFolder = DataFolder::Current;
  std::string dataDir;  // the folder --data-dir names
  bool help = false;
  bool version = false;
};

// Nothing, with a one-line `error`, for a bad option or value.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
// "YYYY-MM-DD HH:MM:SS", a real date and time of day, or "YYYY-MM-DD", a
// real date at its midnight.
std::optional<LocalTime> parseClockText(const std::string& text);

extern const char* const usageText;

}  // namespace dc
