#include "hosts/terminal/terminal_host.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "hosts/shared/real_clock.h"
#include "hosts/terminal/terminal_frame.h"
#include "hosts/terminal/terminal_image.h"
#include "hosts/terminal/terminal_keys.h"
#include "hosts/terminal/terminal_kind.h"
#include "hosts/terminal/terminal_kitty.h"
#include "hosts/terminal/terminal_message.h"
#include "hosts/terminal/terminal_picture.h"
#include "hosts/terminal/terminal_replies.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace dc {

namespace {

// An Esc with nothing after it for this long is the Esc key; the bytes of a
// sequence come together, even over a slow line.
constexpr int64_t escapeWaitMicroseconds = 50'000;
// The keys a terminal's user expects the terminal's meaning of.
constexpr std::string_view ctrlC = "\x03", ctrlZ = "\x1a", ctrlL = "\x0c";
// Frames are counted by size up to this many bytes; larger ones in the last.
constexpr size_t frameSizeBuckets = 4096;
// How long the terminal has to answer what it shows; one that answers
// nothing costs this once at the start and after each resume. An answer
// that comes later still counts when it comes.
constexpr int answerWaitMilliseconds = 300;

// What the terminal was sent, for benchmarks.
struct Sent {
  int64_t frames = 0;        // writes of changes, whole screens apart
  int64_t frameBytes = 0;    // their bytes
  int64_t largestFrame = 0;  // bytes
  int64_t wholeScreens = 0;  // the first, and after resizes
  int64_t wholeScreenBytes = 0;
  int64_t dropped = 0;  // pictures the terminal never got, its output backed up
};

// What the host knows of how to show the screen.
struct PictureChoice {
  std::optional<PictureKind> asked;  // by --terminal-picture; nothing: the terminal's answers
  bool ask = false;                  // the terminal is asked what it shows
  bool plainQuestions = false;       // ... without the kitty query
};

}  // namespace

struct TerminalHost::Impl {
  Impl(std::unique_ptr<TerminalSession> session, RunOptions& options, TerminalKind kind,
       PictureChoice choice)
      : session(std::move(session)),
        core(std::move(options), std::cout, std::cerr),
        frame(kind),
        choice(choice) {}

  std::unique_ptr<TerminalSession> session;
  RealTimeCore core;
  TerminalFrame frame;
  PictureChoice choice;
  TerminalReplies replies;
  std::string partialReply;  // the start of an answer, its rest still to come
  // The screen as an image, where the terminal shows one and has room.
  std::optional<TerminalImage> image;
  DirtyBand held;  // rows changed that the terminal has not been sent yet
  TerminalKeyDecoder decoder;
  bool hungUp = false;    // nothing more can be written
  bool released = false;  // the console has the terminal: the screen is no longer shown
  bool tooSmall = false;
  bool firstFrame = true;
  int64_t lastInput = 0;  // steady microseconds of the last input bytes
  std::string input;
  std::string out;  // kept to spare an allocation per frame
  std::vector<std::string> keys;
  Sent sent;
  std::array<int64_t, frameSizeBuckets> frameSizes{};  // frames by their bytes

  // A terminal smaller than the screen gets a message asking for more room
  // instead of a clipped clock; the clock goes on underneath. A larger one
  // has the screen in its middle, each of its cells over as many of the
  // terminal's across and down as fit.
  void fitToSize() {
    const TerminalSession::Size size = session->size();
    placeImage(size);
    const bool small = !image && size.columns > 0 &&
                       (size.columns < textColumns || size.rows < textRows);
    const int scale = std::clamp(std::min(size.columns / textColumns, size.rows / textRows), 1,
                                 CellReader::largestScale);
    // A resized terminal may have moved or lost what it showed.
    frame.place(std::max(size.rows - textRows * scale, 0) / 2,
                std::max(size.columns - textColumns * scale, 0) / 2, scale);
    tooSmall = small;
    if (!small || released || hungUp) return;
    session->send("\x1b[0m\x1b[H\x1b[2J" + tooSmallMessage(size.columns, size.rows));
  }

  // The image at the largest multiple the terminal has room for, drawn
  // whole at the next show; nothing where it takes cells or has no room.
  void placeImage(TerminalSession::Size size) {
    const PictureKind kind = pictureFor(choice.asked, replies);
    // The terminal's own size in pixels is the one of now (a change of font
    // changes it); else the cell size it answered, else its text area's.
    const TerminalSession::Size pixels = session->pixels();
    int cellWidth = replies.cellWidth, cellHeight = replies.cellHeight;
    if (size.columns > 0 && pixels.columns > 0 && pixels.rows > 0) {
      cellWidth = pixels.columns / size.columns;
      cellHeight = pixels.rows / size.rows;
    } else if (size.columns > 0 && (cellWidth <= 0 || cellHeight <= 0)) {
      cellWidth = replies.areaWidth / size.columns;
      cellHeight = replies.areaHeight / size.rows;
    }
    const auto place = dc::placeImage(kind, size.columns, size.rows, cellWidth, cellHeight);
    if (image && image->kind() == PictureKind::Kitty && !place && !hungUp)
      session->send(kittyDeleteAll);
    if (place) {
      image.emplace(kind, *place);
    } else {
      image.reset();
    }
    session->setLeavePrefix(image && kind == PictureKind::Kitty ? kittyDeleteAll : "");
  }

  // Asks the terminal what it shows and waits a little for the answer; keys
  // typed meanwhile are kept for the program.
  void askTerminal() {
    if (!choice.ask || hungUp) return;
    replies = {};
    partialReply.clear();
    session->send(choice.plainQuestions ? terminalQuestionsPlain : terminalQuestions);
    const int64_t until = steadyMicroseconds() + answerWaitMilliseconds * 1000;
    while (!replies.answered && !core.ending()) {
      const int64_t left = until - steadyMicroseconds();
      if (left <= 0) break;
      std::string got;
      const TerminalSession::Wake wake = session->wait(static_cast<int>((left + 999) / 1000), got);
      if (wake == TerminalSession::Wake::Hangup) {
        hungUp = true;
        core.end();
      } else if (wake == TerminalSession::Wake::Signal && session->stopRequested()) {
        core.end();
      }
      takeReplies(got, replies, partialReply, true);
      input += got;
    }
    input += partialReply;
    partialReply.clear();
  }

  // Ctrl+C, Ctrl+Z and Ctrl+L as a terminal's user expects them; false for
  // any other key, which goes to the program.
  bool terminalKey(const std::string& key, const KeyboardBuffer& keyboard) {
    if (key == ctrlC) {
      // A typed entry has Ctrl+C as its break key; everywhere else it ends
      // the run as Q does.
      if (keyboard.readingEntry) return false;
      core.end();
    } else if (key == ctrlZ) {
      suspend();
    } else if (key == ctrlL) {
      fitToSize();
    } else {
      return false;
    }
    return true;
  }

  // Gives the terminal back until the shell's fg; then the whole screen
  // again, and the clock has gone on meanwhile.
  void suspend() {
    if (hungUp) return;
    session->suspend();
    decoder = TerminalKeyDecoder();
    askTerminal();
    fitToSize();
  }

  // Sends what changed. While the terminal has not taken the last picture
  // yet, the rows that change are only noted: once it has, it gets the
  // newest picture, not those it fell behind on.
  void show(Screen& screen) {
    if (session->takeResize()) fitToSize();
    const DirtyBand band = screen.takeDirty();
    held.top = std::min(held.top, band.top);
    held.bottom = std::max(held.bottom, band.bottom);
    if (released || hungUp || tooSmall) {
      held = {};
      return;
    }
    if (session->backedUp()) {
      if (!band.empty()) ++sent.dropped;
      return;
    }
    out.clear();
    const bool whole = firstFrame || (image ? image->stale() : frame.stale());
    if (image) {
      image->update(screen, held, out);
    } else {
      frame.update(screen, held, out);
    }
    held = {};
    if (out.empty()) return;
    session->send(out);
    const auto bytes = static_cast<int64_t>(out.size());
    if (whole) {
      ++sent.wholeScreens;
      sent.wholeScreenBytes += bytes;
    } else {
      ++sent.frames;
      sent.frameBytes += bytes;
      ++frameSizes[std::min(out.size(), frameSizeBuckets - 1)];
      sent.largestFrame = std::max(sent.largestFrame, bytes);
    }
    firstFrame = false;
  }

  // Decodes what came in; true when a key went into the buffer.
  bool takeInput(KeyboardBuffer& keyboard, bool timedOut) {
    keys.clear();
    if (!input.empty()) {
      // An answer to the questions after their wait was over still counts.
      const bool answered = replies.answered;
      takeReplies(input, replies, partialReply, false);
      if (replies.answered && !answered) fitToSize();
      decoder.feed(input, keys);
      input.clear();
      lastInput = steadyMicroseconds();
    } else if (timedOut && decoder.waiting() &&
               steadyMicroseconds() - lastInput >= escapeWaitMicroseconds) {
      decoder.timeOut(keys);
    }
    bool pushed = false;
    for (const std::string& key : keys) {
      if (terminalKey(key, keyboard)) continue;
      keyboard.push(key);
      pushed = true;
    }
    return pushed || core.ending();
  }

  // SIGTSTP from outside stops as Ctrl+Z does; after a stop from outside
  // the whole screen is drawn again.
  void takeJobSignals() {
    if (session->takeStopRequest()) suspend();
    if (session->takeContinued()) {
      askTerminal();
      fitToSize();
    }
  }

  // Waits at most `milliseconds`; true when something came that the
  // program should see at once.
  bool wait(int milliseconds, KeyboardBuffer& keyboard) {
    if (decoder.waiting()) {
      const int64_t left = escapeWaitMicroseconds - (steadyMicroseconds() - lastInput);
      milliseconds = std::clamp(static_cast<int>((left + 999) / 1000), 0, milliseconds);
    }
    switch (session->wait(milliseconds, input)) {
      case TerminalSession::Wake::Input: return takeInput(keyboard, false);
      case TerminalSession::Wake::TimedOut: return takeInput(keyboard, true);
      case TerminalSession::Wake::Hangup:
        hungUp = true;
        core.end();
        return true;
      case TerminalSession::Wake::Signal:
        if (session->stopRequested()) core.end();
        takeJobSignals();
        return core.ending();
    }
    return false;
  }
};

std::unique_ptr<TerminalHost> TerminalHost::open(RunOptions options,
                                                 const std::optional<std::string>& colours,
                                                 const std::optional<std::string>& picture,
                                                 std::string& error) {
  PictureChoice choice;
  if (picture && *picture != "auto") {
    choice.asked = pictureKindNamed(*picture);
    if (!choice.asked) {
      error = "no such picture: " + *picture;
      return nullptr;
    }
  }
  std::optional<ColourMode> mode;
  if (colours) {
    mode = colourModeNamed(*colours);
    if (!mode) {
      error = "no such colours: " + *colours;
      return nullptr;
    }
  }
  const Environment environment = [](const char* name) { return std::getenv(name); };
  const TerminalKind kind = terminalKindFor(environment, mode);
  // Asked for an image, the terminal is asked its cell size wherever it is;
  // else only where it may show images at all.
  choice.ask = choice.asked ? *choice.asked != PictureKind::Cells : asksTerminal(environment);
  const char* term = environment("TERM");
  choice.plainQuestions = term && std::string_view(term) == "linux";
  auto session = TerminalSession::open(error);
  if (!session) return nullptr;
  return std::unique_ptr<TerminalHost>(
      new TerminalHost(std::make_unique<Impl>(std::move(session), options, kind, choice)));
}

bool TerminalHost::available() { return TerminalSession::available(); }

TerminalHost::TerminalHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalHost::~TerminalHost() = default;

void TerminalHost::start(const Screen&, KeyboardBuffer&) {
  impl_->askTerminal();
  impl_->fitToSize();
}

LocalTime TerminalHost::now(const Screen& screen, KeyboardBuffer& keyboard) {
  return impl_->core.now(screen, keyboard);
}

void TerminalHost::idle(Screen& screen, KeyboardBuffer& keyboard) {
  Impl& host = *impl_;
  host.show(screen);
  host.core.waitForStep(screen, keyboard, [&](int milliseconds) {
    const bool wake = host.wait(milliseconds, keyboard);
    if (host.session->takeResize()) {
      host.fitToSize();
      host.show(screen);
    }
    return wake;
  });
}

void TerminalHost::pollInput(KeyboardBuffer& keyboard) {
  // A bounded number of reads: a flood of input must not stall the clock.
  for (int i = 0; i < 4 && impl_->wait(0, keyboard); ++i) {}
}

bool TerminalHost::endRequested() const { return impl_->core.ending(); }

void TerminalHost::present(Screen& screen) { impl_->show(screen); }

void TerminalHost::write(std::string_view text) {
  Impl& host = *impl_;
  if (host.hungUp) return;
  host.released = true;
  host.session->leaveScreen();
  host.session->write(text);
}

void TerminalHost::bell() {
  if (!impl_->hungUp) impl_->session->send("\a");
}

RunStats TerminalHost::stats(int64_t ticks) const {
  const Sent& sent = impl_->sent;
  int64_t median = 0, counted = 0;
  for (size_t bytes = 0; bytes < frameSizeBuckets; ++bytes) {
    counted += impl_->frameSizes[bytes];
    if (2 * counted >= sent.frames) {
      median = static_cast<int64_t>(bytes);
      break;
    }
  }
  RunStats stats;
  stats.add("ticks", ticks);
  impl_->core.addStepsSeen(stats);
  stats.add("terminal_frames", sent.frames);
  stats.add("terminal_frame_bytes_median", median);
  stats.add("terminal_frame_bytes_max", sent.largestFrame);
  stats.add("terminal_bytes_per_tick",
            ticks > 0 ? static_cast<double>(sent.frameBytes) / static_cast<double>(ticks) : 0.0, 1);
  stats.add("terminal_whole_screens", sent.wholeScreens);
  stats.add("terminal_whole_screen_bytes", sent.wholeScreenBytes);
  stats.add("terminal_pictures_dropped", sent.dropped);
  return stats;
}

const ScriptOutcome& TerminalHost::outcome() const { return impl_->core.outcome(); }

}  // namespace dc
