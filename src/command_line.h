#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/clock_steps.h"

namespace dc {

// Where the data file is kept: the current directory, the one --data-dir
// names, or the user's own data folder for the clock (--user-data).
enum class DataFolder { Current, Named, User };

// What Windows runs a screen saver for: full screen (/s), a live preview in
// the Screen Saver Settings (/p HWND), its settings (/c, or no argument).
enum class WindowsSaver { None, FullScreen, Preview, Settings };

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
  std::optional<bool> screenSaver;  // --screensaver allow (true) or block (false)
  // --xscreensaver-hack: the clock as XScreenSaver's hack, drawing into the
  // daemon's window (--root) or the one --window-id names.
  bool xscreensaverHack = false;
  bool saverRoot = false;
  // The window a screen saver's preview draws into (--window-id, or the /p
  // of debtclock.scr), or the one its settings window belongs to (/c:).
  std::optional<unsigned long> saverWindowId;
  // What Windows asks of debtclock.scr.
  WindowsSaver windowsSaver = WindowsSaver::None;

  // A screen saver only shows the figures: it never saves them.
  bool isScreenSaver() const { return xscreensaverHack || windowsSaver != WindowsSaver::None; }
  std::optional<std::string> statsPath;  // the --stats record, written at the end
  DataFolder dataFolder = DataFolder::Current;
  std::string dataDir;  // the folder --data-dir names
  bool help = false;
  bool version = false;
};

// Nothing, with a one-line `error`, for a bad option or value.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
// debtclock.scr's arguments, as Windows gives them: /s, /p HWND (or
// /p:HWND), /c or /c:HWND, or none; a dash for the slash and capitals do as
// well. The figures are the user's own (--user-data).
std::optional<CommandLine> parseScreenSaverArguments(const std::vector<std::string>& args,
                                                     std::string& error);
// "YYYY-MM-DD HH:MM:SS", a real date and time of day, or "YYYY-MM-DD", a
// real date at its midnight.
std::optional<LocalTime> parseClockText(const std::string& text);

extern const char* const usageText;

}  // namespace dc
