#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "hosts/system/stop_requests.h"

namespace dc {

// The terminal on standard input and output, held for as long as the clock
// runs in it: raw input (no echo, no line editing, no signals from keys),
// the alternate screen, a hidden cursor and autowrap off. The terminal gets
// its settings back on every way out: the session's end, exit(), the stop
// signals (which end the run as the quit key does) and every other signal
// whose default ends the process (restored from the handler, then the signal
// goes on as before), even while the terminal's reader has stopped.
class TerminalSession {
 public:
  struct Size {
    int columns = 0;
    int rows = 0;
  };
  enum class Wake { TimedOut, Input, Signal, Hangup };

  // Nothing, with the reason in `error`, when standard input and output are
  // not both a terminal or the terminal will not take raw mode.
  static std::unique_ptr<TerminalSession> open(std::string& error);
  // True when standard input and output are both a terminal.
  static bool available();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Writes all the bytes, in one write where the terminal takes them so.
  void write(std::string_view bytes);
  // Writes what the terminal takes now and keeps the rest, which wait()
  // writes as the terminal takes it, so that keys and signals are read
  // meanwhile; in order after what is kept already. Where the terminal
  // could not be opened again without blocking, it writes all, as write().
  void send(std::string_view bytes);
  // True while bytes sent are still kept.
  bool backedUp() const { return !pending_.empty(); }
  Size size() const;
  // The terminal's text area in pixels, where it says; 0 x 0 where not.
  Size pixels() const;
  // Written before the way back on every ending, for what only a leave of
  // the alternate screen does not take away (images): at most 64 bytes.
  void setLeavePrefix(std::string_view bytes);

  // Waits at most `milliseconds` for input or a signal, writing what
  // send() kept as the terminal takes it; input read is appended to `input`.
  Wake wait(int milliseconds, std::string& input);
  // True once after each change of the terminal's size.
  bool takeResize();
  // True once a stop signal (SIGINT, SIGTERM or SIGHUP) has come.
  bool stopRequested() const;

  // Gives the terminal back as it was and stops the process group, as a
  // terminal's Ctrl+Z does; returns once continued (the shell's fg), with
  // the terminal taken again. What it showed is lost.
  void suspend();
  // True once after SIGTSTP came from outside: the host suspends.
  bool takeStopRequest();
  // True once after the process was continued from a stop it did not make
  // itself (SIGSTOP); raw mode is set again, what it showed may be lost.
  bool takeContinued();

  // Leaves the alternate screen and shows the cursor, so that text written
  // from here on stays on the terminal after the end; input stays raw.
  // What send() kept is dropped.
  void leaveScreen();

 private:
  explicit TerminalSession(std::unique_ptr<StopRequests> stops) : stops_(std::move(stops)) {}
  // Writes what the terminal takes of the kept bytes without waiting.
  void writeKept();
  void dropKept();

  std::unique_ptr<StopRequests> stops_;
  std::string pending_;
};

}  // namespace dc
