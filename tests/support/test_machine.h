#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "hosts/headless/headless_host.h"
#include "hosts/system/posix/posix_console.h"
#include "hosts/system/posix/posix_file_system.h"
#include "platform/machine.h"
#include "platform/screen_text.h"

namespace dc::test {

// A headless machine at a fixed first reading, with an optional script, on
// the real console and on `files`, the real files without one.
// Without a script it runs until the routine under test stops idling.
struct TestMachine {
  explicit TestMachine(const std::string& clock = "1993-03-15 12:00:00",
                       const std::string& scriptText = "", FileSystem* files = nullptr);

  std::ostringstream textOut;
  std::ostringstream errorOut;
  PosixConsole console;
  PosixFileSystem realFiles;
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<Machine> machine;

  Screen& screen() { return machine->screen; }
};

// Failures name the pixel or the cell, what it holds and what it should.
::testing::AssertionResult pixelIs(const Screen& screen, int x, int y, int colour);
::testing::AssertionResult textAt(const Screen& screen, int row, int column,
                                  const std::string& text);
// Every pixel of the rectangle (corners inclusive) has the colour.
::testing::AssertionResult areaIs(const Screen& screen, int x1, int y1, int x2, int y2, int colour);

}  // namespace dc::test
