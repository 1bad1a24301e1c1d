#include "hosts/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/colour.h"
#include "platform/graphics.h"
#include "platform/text_output.h"

namespace dc {

// Each kind by name in the tests' names, which would otherwise show its bytes.
void PrintTo(const TerminalKind& kind, std::ostream* out) {
  constexpr const char* colours[] = {"no colour", "16 colours", "256 colours", "24-bit colour"};
  *out << colours[static_cast<int>(kind.colours)] << (kind.unicode ? ", UTF-8" : ", ASCII");
}

namespace {

constexpr Colour colour(int index) { return static_cast<Colour>(index); }

// Just enough of a terminal of 170 x 64 to replay what the frame writes:
// cursor positions, forward moves, colours, clears, ASCII, the block and
// the line characters; any other byte fails the test, as does a colour
// where the terminal takes none.
class ReplayTerminal {
 public:
  struct Cell {
    std::string text = " ";
    std::string foreground = "default";
    std::string background = "default";
  };

  static constexpr int rows = 64, columns = 170;
  bool unicode = true;

  void play(const std::string& bytes, ColourMode mode) {
    for (size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1b') {
        ASSERT_EQ(bytes.at(i + 1), '[');
        size_t end = i + 2;
        while (end < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[end]))) ++end;
        ASSERT_LT(end, bytes.size());
        control(bytes.substr(i + 2, end - i - 2), bytes[end], mode);
        i = end + 1;
      } else if (bytes.compare(i, 2, "\xe2\x96") == 0 || bytes.compare(i, 2, "\xe2\x94") == 0) {
        ASSERT_TRUE(unicode) << "a block character in an ASCII terminal";
        put(bytes.substr(i, 3));
        i += 3;
      } else {
        ASSERT_GE(bytes[i], ' ');
        ASSERT_LE(bytes[i], '~');
        put(std::string(1, bytes[i]));
        ++i;
      }
    }
  }

  const Cell& at(int row, int column) const { return cells_[(row - 1) * columns + column - 1]; }

 private:
  void put(const std::string& text) {
    ASSERT_TRUE(row_ >= 1 && row_ <= rows && column_ >= 1 && column_ <= columns)
        << "written outside the terminal at " << row_ << "," << column_;
    Cell& cell = cells_[(row_ - 1) * columns + column_ - 1];
    cell = {text, foreground_, background_};
    if (column_ < columns) ++column_;  // autowrap off
  }

  void control(const std::string& parameters, char final, ColourMode mode) {
    std::vector<int> numbers;
    size_t start = 0;
    while (start <= parameters.size()) {
      const size_t end = std::min(parameters.find(';', start), parameters.size());
      numbers.push_back(end > start ? std::stoi(parameters.substr(start, end - start)) : 0);
      start = end + 1;
    }
    switch (final) {
      case 'H':
        row_ = std::max(numbers[0], 1);
        column_ = numbers.size() > 1 ? std::max(numbers[1], 1) : 1;
        break;
      case 'C': column_ = std::min(column_ + std::max(numbers[0], 1), columns); break;
      case 'J':
        ASSERT_EQ(numbers[0], 2);
        cells_.fill(Cell{" ", "default", background_});
        break;
      case 'm':
        for (size_t i = 0; i < numbers.size(); ++i) {
          const int n = numbers[i];
          if (n == 0) {
            foreground_ = background_ = "default";
            continue;
          }
          ASSERT_NE(mode, ColourMode::None) << "a colour where the terminal takes none";
          if ((n == 38 || n == 48) && numbers.at(i + 1) == 5) {
            ASSERT_EQ(mode, ColourMode::Palette256);
            (n == 38 ? foreground_ : background_) = "256 " + std::to_string(numbers.at(i + 2));
            i += 2;
          } else if (n == 38 || n == 48) {
            ASSERT_EQ(mode, ColourMode::TrueColour);
            ASSERT_EQ(numbers.at(i + 1), 2);
            const std::string rgb = std::to_string(numbers.at(i + 2)) + "," +
                                    std::to_string(numbers.at(i + 3)) + "," +
                                    std::to_string(numbers.at(i + 4));
            (n == 38 ? foreground_ : background_) = rgb;
            i += 4;
          } else {
            ASSERT_EQ(mode, ColourMode::Standard);
            const bool fore = (n >= 30 && n <= 37) || (n >= 90 && n <= 97);
            const int standard = n % 10 + (n >= 90 ? 8 : 0);
            (fore ? foreground_ : background_) = "standard " + std::to_string(standard);
          }
        }
        break;
      default: FAIL() << "unexpected control " << final;
    }
  }

  std::array<Cell, rows * columns> cells_{};
  int row_ = 1, column_ = 1;
  std::string foreground_ = "default", background_ = "default";
};

std::string colourName(ColourMode mode, uint8_t colour) {
  if (mode == ColourMode::None) return "default";
  if (mode == ColourMode::Standard) return "standard " + std::to_string(standardColour(colour));
  if (mode == ColourMode::Palette256) return "256 " + std::to_string(colour256(colour));
  const Rgb& c = palette[colour];
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Every cell of the replayed terminal shows what the screen's cells are,
// read afresh; the screen's top left cell at the terminal's row and column 1
// plus the offsets.
::testing::AssertionResult showsScreen(const ReplayTerminal& terminal, const Screen& screen,
                                       TerminalKind kind, int rowOffset = 0, int columnOffset = 0,
                                       int scale = 1) {
  const ColourMode mode = kind.colours;
  CellReader reader(kind, scale);
  reader.readAll(screen);
  for (int row = 1; row <= reader.rows(); ++row)
    for (int column = 1; column <= reader.columns(); ++column) {
      const TerminalCell want = reader.cell(screen, row, column);
      const ReplayTerminal::Cell& got = terminal.at(row + rowOffset, column + columnOffset);
      const bool same = got.text == cellText(want) &&
                        got.background == colourName(mode, want.background) &&
                        (want.code == ' ' || got.foreground == colourName(mode, want.foreground));
      if (!same)
        return ::testing::AssertionFailure()
               << "cell " << row << "," << column << " shows \"" << got.text << "\" in "
               << got.foreground << " on " << got.background << ", should be \"" << cellText(want)
               << "\" in " << colourName(mode, want.foreground) << " on "
               << colourName(mode, want.background);
    }
  return ::testing::AssertionSuccess();
}

struct Frame : ::testing::TestWithParam<TerminalKind> {
  std::unique_ptr<Screen> owned = std::make_unique<Screen>();
  Screen& screen = *owned;
  TerminalFrame frame{GetParam()};
  ReplayTerminal terminal;
  ColourMode mode = GetParam().colours;

  void SetUp() override {
    terminal.unicode = GetParam().unicode;
    setDisplayMode(screen);
    setTextColour(screen, colour(10));
    moveCursor(screen, 6, 7);
    printText(screen, "$4,438,983,385,472.21", PrintEnd::StayOnLine);
    fillBox(screen, 100, 200, 300, 300, colour(4));
    drawBox(screen, 0, 0, 639, 479, colour(9));
    screen.takeDirty();
  }
  // What one frame writes after the drawing.
  std::string next() {
    std::string out;
    frame.update(screen, screen.takeDirty(), out);
    terminal.play(out, mode);
    return out;
  }
  void print(int row, int column, const char* text) {
    moveCursor(screen, row, column);
    printText(screen, text, PrintEnd::StayOnLine);
  }
};

TEST_P(Frame, FirstFrameClearsAndDrawsEveryCell) {
  std::string out;
  frame.update(screen, DirtyBand{}, out);
  EXPECT_EQ(out.rfind("\x1b[0", 0), 0u);
  EXPECT_NE(out.find("m\x1b[2J"), std::string::npos);
  terminal.play(out, mode);
  EXPECT_TRUE(showsScreen(terminal, screen, GetParam()));
}

TEST_P(Frame, OnlyTheCellsThatChangedWithTheLeastMovesAndColours) {
  next();
  // The last cells written, the frame's right edge, left its blue as the
  // foreground in force; the green comes in once.
  print(6, 27, "3");
  std::string colours;
  appendColourParameters(colours, mode, true, 10);
  EXPECT_EQ(next(), "\x1b[6;27H" + (colours.empty() ? "" : "\x1b[" + colours + "m") + "3");
  // Two digits either side of an unchanged comma: the comma is written
  // again rather than stepped over.
  print(6, 20, "6,9");
  EXPECT_EQ(next(), "\x1b[6;20H6,9");
  // Far apart on one row: a forward move.
  print(6, 8, "5");
  print(6, 19, "0");
  EXPECT_EQ(next(), "\x1b[6;8H5\x1b[10C0");
  // Nothing changed though the rows were drawn again.
  print(6, 7, "$4,538");
  next();
  print(6, 7, "$4,538");
  EXPECT_EQ(next(), "");
  EXPECT_TRUE(showsScreen(terminal, screen, GetParam()));
}

TEST_P(Frame, TheTerminalFollowsEveryKindOfChange) {
  next();
  const auto steps = {
      +[](Screen& s) { fillBox(s, 8, 8, 100, 40, colour(14)); },
      +[](Screen& s) { drawLine(s, 0, 479, 639, 0, colour(13)); },
      +[](Screen& s) {
        setTextColour(s, colour(3));
        moveCursor(s, 30, 1);
        printText(s, "Press [H]elp, [Q]uit, [T]oggle", PrintEnd::StayOnLine);
      },
      +[](Screen& s) { fillBox(s, 632, 464, 639, 479, colour(5)); },  // the last cell
      +[](Screen& s) { fillBox(s, 0, 0, 639, 479, colour(0)); },
  };
  for (const auto& step : steps) {
    step(screen);
    next();
    EXPECT_TRUE(showsScreen(terminal, screen, GetParam()));
  }
}

TEST_P(Frame, AfterForgettingTheNextFrameIsWhole) {
  next();
  frame.forget();
  std::string out;
  frame.update(screen, DirtyBand{}, out);
  EXPECT_EQ(out.rfind("\x1b[0", 0), 0u);
  EXPECT_NE(out.find("m\x1b[2J"), std::string::npos);
  ReplayTerminal fresh;
  fresh.unicode = GetParam().unicode;
  fresh.play(out, mode);
  EXPECT_TRUE(showsScreen(fresh, screen, GetParam()));
}

TEST_P(Frame, PlacedInTheMiddleOfALargerTerminal) {
  frame.place(5, 10);
  next();
  EXPECT_TRUE(showsScreen(terminal, screen, GetParam(), 5, 10));
  fillBox(screen, 0, 0, 7, 15, colour(14));
  print(30, 80, "X");
  next();
  EXPECT_TRUE(showsScreen(terminal, screen, GetParam(), 5, 10));
  // The margin stays as the clear left it.
  EXPECT_EQ(terminal.at(5, 11).text, " ");
  EXPECT_EQ(terminal.at(36, 91).text, " ");
}

TEST_P(Frame, EachCellOverTwoByTwoInATerminalTwiceTheSize) {
  frame.place(2, 5, 2);
  next();
  EXPECT_TRUE(showsScreen(terminal, screen, GetParam(), 2, 5, 2));
  fillBox(screen, 0, 0, 7, 15, colour(14));
  print(30, 80, "X");
  print(6, 13, "9");
  next();
  EXPECT_TRUE(showsScreen(terminal, screen, GetParam(), 2, 5, 2));
  EXPECT_EQ(terminal.at(61, 164).text, "X");
  // The figure reads as one run in the middle of the cells it covers, on
  // the upper of each screen row's two rows.
  std::string figure;
  for (int column = 1; column <= ReplayTerminal::columns; ++column)
    figure += terminal.at(2 + 11, column).text;
  EXPECT_NE(figure.find("$4,4389983,385,472.21"), std::string::npos) << figure;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Frame,
                         ::testing::Values(TerminalKind{ColourMode::Standard, true},
                                           TerminalKind{ColourMode::TrueColour, true},
                                           TerminalKind{ColourMode::Palette256, true},
                                           TerminalKind{ColourMode::Standard, false},
                                           TerminalKind{ColourMode::None, true}));

}  // namespace

}  // namespace dc
