#include "command_line.h"

#include <cstdlib>
#include <string_view>

#include "platform/message_text.h"

namespace dc {

// Each system's own folders, and only the options its build takes: Windows
// has no terminal host and no XScreenSaver.
const char* const usageText =
    "Usage: debtclock [OPTION]...\n"
    "The U.S. national debt, growing in real time, in a 640 x 480 window.\n"
    "\n"
    "  --headless          run without a window on a virtual clock (needs --script)\n"
#ifndef _WIN32
    "  --terminal          run in the terminal instead of a window\n"
    "  --terminal-colours none|16|256|truecolor\n"
    "                      the colours the terminal takes (default: from TERM,\n"
    "                      COLORTERM, NO_COLOR and terminfo)\n"
    "  --terminal-picture cells|sixel|kitty|auto\n"
    "                      the screen as text cells or as an image (default: an\n"
    "                      image where the terminal answers that it shows one)\n"
#endif
    "  --script FILE       play the timed events of FILE (in a window: real seconds)\n"
    "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
    "                      start the clock at this local date and time of day\n"
    "                      (a date alone: its midnight)\n"
    "  --scale N           show each pixel N x N (default: the largest that fits)\n"
    "  --fullscreen        start in full screen (Alt+Enter or F11 toggles)\n"
    "  --screensaver allow|block\n"
    "                      let the screen saver start, or hold it off (default:\n"
    "                      allowed in a window, held off in full screen)\n"
#ifdef _WIN32
    "                      (the clock as Windows' screen saver is debtclock.scr)\n"
#else
    "  --xscreensaver-hack --root|--window-id ID\n"
    "                      be XScreenSaver's hack (not --screensaver): draw the\n"
    "                      clock into the daemon's window or window ID, read the\n"
    "                      figures only, take no keys\n"
#endif
    "  --data-dir DIR      keep the figures (KORVALDT.DAT) in the folder DIR\n"
    "  --user-data         keep them in the user's data folder for the clock,\n"
#ifdef _WIN32
    "                      %APPDATA%\\Debt Clock, made if missing; the Start-menu\n"
    "                      entry starts the clock so\n"
#else
    "                      $XDG_DATA_HOME/debtclock (~/.local/share/debtclock),\n"
    "                      made if missing; the menu entry starts the clock so\n"
#endif
    "  --stats FILE        at the end, write the ticks and clock steps (and, in a\n"
    "                      window, how well it kept time) to FILE\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Script lines: SECONDS ACTION [ARGUMENT], actions key NAME, type TEXT, text,\n"
    "screenshot FILE, end. Without --data-dir or --user-data the figures are kept\n"
#ifdef _WIN32
    "in KORVALDT.DAT in the current folder. PrintScreen is left to Windows.\n"
#else
    "in KORVALDT.DAT in the current directory. PrintScreen in the window saves\n"
    "a picture into the user's pictures folder (xdg-user-dir PICTURES).\n"
#endif
    "\n"
    "Exit status: 0 at every ordinary end; 1 when no window can be opened or its\n"
    "display is lost; 2 for a bad option, value or script line, or a data folder\n"
    "that is missing or cannot be written; 3 when an output (a text dump, a\n"
    "screenshot, the --stats file, this text) could not be written.\n"
#ifdef __EMSCRIPTEN__
    "\n"
    "This build under node is a test tool: screenshots need the pako module on\n"
    "NODE_PATH, scripts must be regular files, and docs/robustness.md lists its\n"
    "other limits.\n"
#endif
    ;

std::optional<LocalTime> parseClockText(const std::string& given) {
  // A date alone is its midnight.
  static constexpr std::string_view midnight = " 00:00:00";
  const std::string text = given.size() == 10 ? given + std::string(midnight) : given;
  // Every character of the form in its place: digits where it has them.
  static constexpr std::string_view form = "dddd-dd-dd dd:dd:dd";
  if (text.size() != form.size()) return std::nullopt;
  for (size_t i = 0; i < form.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (form[i] == 'd' ? !digit : text[i] != form[i]) return std::nullopt;
  }
  auto field = [&](size_t at, size_t length) {
    int value = 0;
    for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
  const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  if (year < 1 || !isRealDate({year, month, day}) || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  return LocalTime{{year, month, day}, ((hour * 60 + minute) * 60 + second) * 100};
}

std::optional<CommandLine> parseScreenSaverArguments(const std::vector<std::string>& args,
                                                     std::string& error) {
  CommandLine options;
  options.dataFolder = DataFolder::User;
  options.windowsSaver = WindowsSaver::Settings;
  if (args.empty()) return options;
  // The letter, and the window's number after a colon or as the next word.
  const std::string& first = args[0];
  char letter = first.size() >= 2 && (first[0] == '/' || first[0] == '-') ? first[1] : '\0';
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  std::string number;
  size_t used = 1;
  if (first.size() > 2) {
    if (first[2] == ':')
      number = first.substr(3);
    else
      letter = '\0';
  } else if (args.size() > 1) {
    number = args[used++];
  }
  if ((letter != 's' && letter != 'p' && letter != 'c') || used < args.size() ||
      (letter == 's' && !number.empty())) {
    error = "unknown screen saver arguments; expected /s, /p HWND or /c";
    return std::nullopt;
  }
  if (letter == 'p' && number.empty()) {
    error = "the screen saver's preview needs the window to draw into";
    return std::nullopt;
  }
  if (!number.empty()) {
    char* end = nullptr;
    const unsigned long id = number[0] == '-' ? 0 : std::strtoul(number.c_str(), &end, 10);
    if (id == 0 || *end != '\0') {
      error = "bad window " + quoted(number) + " for the screen saver";
      return std::nullopt;
    }
    options.saverWindowId = id;
  }
  if (letter == 's') options.windowsSaver = WindowsSaver::FullScreen;
  if (letter == 'p') options.windowsSaver = WindowsSaver::Preview;
  return options;
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg.resize(eq);
    }
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      error = "option " + arg + " needs a value";
      return std::nullopt;
    };
    auto noValue = [&] {
      if (inlineValue) error = "option " + arg + " takes no value";
      return !inlineValue;
    };
    if (arg == "--headless") {
      if (!noValue()) return std::nullopt;
      options.headless = true;
    } else if (arg == "--terminal") {
      if (!noValue()) return std::nullopt;
      options.terminal = true;
    } else if (arg == "--fullscreen") {
      if (!noValue()) return std::nullopt;
      options.fullscreen = true;
    } else if (arg == "--help" || arg == "-h") {
      if (!noValue()) return std::nullopt;
      options.help = true;
    } else if (arg == "--version") {
      if (!noValue()) return std::nullopt;
      options.version = true;
    } else if (arg == "--script") {
      auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "option --script needs a file name";
        return std::nullopt;
      }
      options.scriptPath = *v;
    } else if (arg == "--stats") {
      auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "option --stats needs a file name";
        return std::nullopt;
      }
      options.statsPath = *v;
    } else if (arg == "--data-dir") {
      auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "option --data-dir needs a folder";
        return std::nullopt;
      }
      options.dataFolder = DataFolder::Named;
      options.dataDir = *v;
    } else if (arg == "--user-data") {
      if (!noValue()) return std::nullopt;
      options.dataFolder = DataFolder::User;
    } else if (arg == "--clock") {
      auto v = value();
      if (!v) return std::nullopt;
      options.clockStart = parseClockText(*v);
      if (!options.clockStart) {
        error = "bad --clock " + quoted(*v) + ": expected \"YYYY-MM-DD HH:MM:SS\" or a date alone";
        return std::nullopt;
      }
    } else if (arg == "--screensaver") {
      auto v = value();
      if (!v) return std::nullopt;
      if (*v != "allow" && *v != "block") {
        error = "bad --screensaver " + quoted(*v) + ": expected allow or block";
        return std::nullopt;
      }
      options.screenSaver = *v == "allow";
    } else if (arg == "--xscreensaver-hack") {
      if (!noValue()) return std::nullopt;
      options.xscreensaverHack = true;
    } else if (arg == "--root" || arg == "-root") {
      // XScreenSaver's hacks take its options with one dash or two.
      if (!noValue()) return std::nullopt;
      options.saverRoot = true;
    } else if (arg == "--window-id" || arg == "-window-id") {
      auto v = value();
      if (!v) return std::nullopt;
      char* end = nullptr;
      const unsigned long id = v->empty() || (*v)[0] == '-' ? 0 : std::strtoul(v->c_str(), &end, 0);
      if (id == 0 || *end != '\0') {
        error = "bad --window-id " + quoted(*v) + ": expected a window's number";
        return std::nullopt;
      }
      options.saverWindowId = id;
    } else if (arg == "--terminal-colours") {
      auto v = value();
      if (!v) return std::nullopt;
      if (*v != "none" && *v != "16" && *v != "256" && *v != "truecolor") {
        error = "bad --terminal-colours " + quoted(*v) + ": expected none, 16, 256 or truecolor";
        return std::nullopt;
      }
      options.terminalColours = *v;
    } else if (arg == "--terminal-picture") {
      auto v = value();
      if (!v) return std::nullopt;
      if (*v != "cells" && *v != "sixel" && *v != "kitty" && *v != "auto") {
        error = "bad --terminal-picture " + quoted(*v) + ": expected cells, sixel, kitty or auto";
        return std::nullopt;
      }
      options.terminalPicture = *v;
    } else if (arg == "--scale") {
      auto v = value();
      if (!v) return std::nullopt;
      if (v->empty() || v->size() > 2 || v->find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(*v) < 1 || std::stoi(*v) > 16) {
        error = "bad --scale " + quoted(*v) + ": expected a whole number from 1 to 16";
        return std::nullopt;
      }
      options.scale = std::stoi(*v);
    } else {
      error = "unknown option " + quoted(arg);
      return std::nullopt;
    }
  }
  if (options.headless && options.terminal) {
    error = "--headless and --terminal cannot be used together";
    return std::nullopt;
  }
  if ((options.saverRoot || options.saverWindowId) && !options.xscreensaverHack) {
    error = "--root and --window-id go with --xscreensaver-hack";
    return std::nullopt;
  }
  if (options.xscreensaverHack && (options.headless || options.terminal)) {
    error = "--xscreensaver-hack cannot be used with --headless or --terminal";
    return std::nullopt;
  }
  if (options.headless && !options.scriptPath && !options.help && !options.version) {
    error = "--headless needs --script FILE";
    return std::nullopt;
  }
  return options;
}

}  // namespace dc
