#include "hosts/web/browser_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "hosts/shared/real_clock.h"
#include "platform/keyboard.h"
#include "platform/placed_glyphs.h"
#include "platform/text_output.h"

// The page's side of the host (index.html): Module.page shows pixels on the
// canvas and waits for the next clock step or a key.
EM_JS(void, showOnCanvas, (const uint32_t* pixels, int left, int top, int width, int height),
      { Module.page.show(pixels, left, top, width, height); });
EM_ASYNC_JS(void, waitOnPage, (double milliseconds), { await Module.page.wait(milliseconds); });
// What the canvas shows: the clock step the program stands in (steps since
// the first reading, or since midnight), and whether the program runs.
EM_JS(void, noteStep, (double step), { Module.page.noteStep(step); });
EM_JS(void, noteRunning, (int running), { Module.page.noteRunning(running); });
// A key the program was given, at the step it reached the keyboard buffer.
EM_JS(void, noteKey, (int code, double step), { Module.page.noteKey(code, step); });
EM_JS(void, ringOnPage, (), { Module.page.bell(); });
EM_JS(void, noteAccepting, (int what), { Module.page.noteAccepting(what); });

namespace dc {

namespace {

BrowserHost* current = nullptr;

// How long a catching-up program runs before the page gets a turn.
constexpr int64_t catchUpSliceMicroseconds = 100'000;

// A key text as one number: the character code, or 256 + the scan code.
int pcKeyCode(const std::string& text) {
  return text.size() == 1 ? static_cast<unsigned char>(text[0])
                          : 256 + static_cast<unsigned char>(text[1]);
}

uint32_t canvasColour(const Rgb& colour) {
  return colour.r | uint32_t{colour.g} << 8 | uint32_t{colour.b} << 16 | 0xFF000000u;
}
const std::array<uint32_t, 16> canvasColours = [] {
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = canvasColour(palette[i]);
  return colours;
}();

}  // namespace

BrowserHost::BrowserHost(std::optional<LocalTime> start)
    : clock_(start), firstReading_(steadyMicroseconds()), seen_(positionNow()) {
  current = this;
}

BrowserHost::~BrowserHost() {
  if (current == this) current = nullptr;
}

StepPosition BrowserHost::positionNow() const {
  const int64_t sinceFirst = steadyMicroseconds() - firstReading_;
  // The local time is the costlier read; a clock from a given first reading
  // has no use for it.
  return clock_.position(clock_.countsFromFirstReading() ? LocalMoment{} : localMomentNow(),
                         sinceFirst);
}

void BrowserHost::start(const Screen&, KeyboardBuffer&) { noteRunning(1); }

LocalTime BrowserHost::now(const Screen&, KeyboardBuffer&) { return seen_.reading; }

void BrowserHost::idle(Screen& screen, KeyboardBuffer&) {
  for (;;) {
    const StepPosition now = positionNow();
    if (!(now.id == seen_.id)) {
      seen_ = nextStepToRead(clock_, seen_, now);
      if (seen_.id == now.id) {
        present(screen);
      } else if (steadyMicroseconds() - lastTurn_ > catchUpSliceMicroseconds) {
        present(screen);
        wait(0);
      }
      return;
    }
    present(screen);
    // Keys wait for the program's next poll, which follows at once: in the
    // buffer only from then on, as a headless run's keys are from the step
    // they come in, which makes the two comparable step for step. A wait
    // that reads no keys (an animation) waits for its steps all the same.
    if (keysStruck_ != keysSeenByIdle_) break;
    wait(now.untilNextStep);
    if (keysStruck_ != keysSeenByIdle_) break;
  }
  keysSeenByIdle_ = keysStruck_;
}

void BrowserHost::pollInput(KeyboardBuffer& keyboard) {
  for (; !keys_.empty(); keys_.pop_front()) {
    const std::string& key = keys_.front();
    keyboard.push(key);
    noteKey(pcKeyCode(key), static_cast<double>(seen_.id.step));
  }
}

void BrowserHost::present(Screen& screen) {
  if (console_) return;
  lastPresented_ = &screen;
  show(screen, false);
  noteStep(static_cast<double>(seen_.id.step));
}

void BrowserHost::write(std::string_view text) {
  const bool first = !console_;
  if (first) {
    noteRunning(0);
    console_.emplace();
    setDisplayMode(*console_);
    setTextColour(*console_, Colour::LightGrey);
  }
  Screen& console = *console_;
  lastPresented_ = &console;
  for (char ch : text) {
    if (ch == '\r')
      console.cursorColumn = 1;
    else if (ch == '\n')
      newLine(console);
    else
      putChar(console, ch);
  }
  show(console, first);
}

void BrowserHost::bell() { ringOnPage(); }

void BrowserHost::accepting(KeysAccepted what) {
  if (accepted_ == what) return;
  accepted_ = what;
  noteAccepting(static_cast<int>(what));
}

void BrowserHost::waitForKeyOrClick() {
  keys_.clear();
  clickedSinceWait_ = false;
  while (keys_.empty() && !clickedSinceWait_) wait(60'000'000);
  keys_.clear();
}

std::string BrowserHost::keyDown(const BrowserKey& press) {
  std::string text = pcKeyText(press);
  if (!text.empty()) {
    keys_.push_back(text);
    ++keysStruck_;
  }
  return text;
}

void BrowserHost::clicked() { clickedSinceWait_ = true; }

std::string BrowserHost::screenText() const {
  std::string text;
  if (lastPresented_ == nullptr) return text;
  for (const std::string& row : readScreenTextWithPlacedGlyphs(*lastPresented_)) text += row + '\n';
  return text;
}

void BrowserHost::show(Screen& screen, bool whole) {
  DirtyBand band = screen.takeDirty();
  // The canvas outlives the host: what an earlier run left there goes too.
  whole = whole || firstShow_;
  firstShow_ = false;
  if (whole) band = {0, screenHeight - 1};
  // The changed rows in runs, each sent as one rectangle over the columns
  // that changed in any of its rows.
  shown_.take(screen, band, whole,
              [&](const Rect& block) { send(block.y1, block.y2, block.x1, block.x2); });
}

void BrowserHost::send(int top, int bottom, int left, int right) {
  const int width = right - left + 1;
  const int rowsAtOnce = std::max(1, static_cast<int>(rgba_.size()) / width);
  for (int y = top; y <= bottom; y += rowsAtOnce) {
    const int rows = std::min(rowsAtOnce, bottom - y + 1);
    uint32_t* out = rgba_.data();
    for (int r = y; r < y + rows; ++r) {
      const uint8_t* in = shown_.row(r);
      // A pixel has four bit planes; nothing above them reaches the display.
      for (int x = left; x <= right; ++x) *out++ = canvasColours[in[x] & 0x0f];
    }
    showOnCanvas(rgba_.data(), left, y, width, rows);
  }
}

void BrowserHost::wait(int64_t microseconds) {
  waitOnPage(static_cast<double>(millisecondsAfter(microseconds)));
  lastTurn_ = steadyMicroseconds();
}

}  // namespace dc

// The page writes a key's KeyboardEvent key and code here, as UTF-8, and
// then calls debtclockKeyDown.
extern "C" EMSCRIPTEN_KEEPALIVE char* debtclockKeyBuffer() {
  static char buffer[128];
  return buffer;
}

// Called by the page for each keydown it does not keep for itself: 1 when
// the key goes to the program, 0 when it means nothing to it and the browser
// may use it.
extern "C" EMSCRIPTEN_KEEPALIVE int debtclockKeyDown(int ctrl, int alt) {
  const char* buffer = debtclockKeyBuffer();
  if (dc::current == nullptr) return 0;
  const std::string text = dc::current->keyDown(
      {std::string_view(buffer, strnlen(buffer, 63)),
       std::string_view(buffer + 64, strnlen(buffer + 64, 63)), ctrl != 0, alt != 0});
  return text.empty() ? 0 : 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE void debtclockClicked() {
  if (dc::current != nullptr) dc::current->clicked();
}

// The text rows of what the canvas shows, for the page's text view; valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* debtclockScreenText() {
  static std::string text;
  text = dc::current != nullptr ? dc::current->screenText() : std::string();
  return text.c_str();
}
