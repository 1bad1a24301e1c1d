#include "support/test_machine.h"

#include "command_line.h"

namespace dc::test {

TestMachine::TestMachine(const std::string& clock, const std::string& scriptText,
                         FileSystem* files) {
  std::string error;
  // A far end keeps the run open for routines that read the clock.
  std::istringstream in(scriptText + "\n1000000 end\n");
  auto script = parseScript(in, "test", error);
  if (!script) throw std::runtime_error(error);
  host = std::make_unique<HeadlessHost>(
      RunOptions{.clockStart = parseClockText(clock), .script = std::move(*script)}, textOut,
      errorOut);
  machine = std::make_unique<Machine>(*host, console, files ? *files : realFiles);
}

::testing::AssertionResult pixelIs(const Screen& screen, int x, int y, int colour) {
  const int actual = screen.pixel(x, y);
  if (actual == colour) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is colour " << actual << ", expected " << colour;
}

::testing::AssertionResult textAt(const Screen& screen, int row, int column,
                                  const std::string& text) {
  std::string actual;
  for (size_t i = 0; i < text.size() && column + static_cast<int>(i) <= textColumns; ++i)
    actual += readCell(screen, row, column + static_cast<int>(i));
  if (actual == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row " << row << ", column " << column << " shows \""
                                       << actual << "\", expected \"" << text << "\"";
}

::testing::AssertionResult areaIs(const Screen& screen, int x1, int y1, int x2, int y2,
                                  int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (screen.pixel(x, y) != colour) return pixelIs(screen, x, y, colour);
  return ::testing::AssertionSuccess();
}

}  // namespace dc::test
