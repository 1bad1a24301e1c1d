#include "views/frames.h"

#include <span>

#include "platform/graphics.h"
#include "platform/picture_format.h"
#include "platform/text_output.h"
#include "program/program.h"
#include "views/caption.h"

namespace dc {

namespace {

struct Box {
  int16_t x1, y1, x2, y2;
  Colour colour;
  bool outline;  // drawBox rather than fillBox
};

void drawBoxes(Screen& screen, std::span<const Box> boxes) {
  for (const Box& b : boxes) {
    if (b.outline)
      drawBox(screen, b.x1, b.y1, b.x2, b.y2, b.colour);
    else
      fillBox(screen, b.x1, b.y1, b.x2, b.y2, b.colour);
  }
}

// Each black field has a green outline and a red edge showing right and below.
constexpr Box figureBoxes[] = {
    {24, 60, 237, 116, Colour::LightBlue, false},
    {34, 70, 227, 106, Colour::LightMagenta, false},
    {45, 80, 222, 99, Colour::Red, false},
    {43, 78, 218, 95, Colour::Black, false},
    {43, 78, 219, 96, Colour::Green, true},
    {24, 156, 237, 212, Colour::LightBlue, false},
    {34, 166, 227, 202, Colour::LightMagenta, false},
    {83, 176, 175, 195, Colour::Red, false},
    {81, 174, 171, 191, Colour::Black, false},
    {81, 174, 172, 192, Colour::Green, true},
};
// A cyan box (250, 55)-(620, 300) with a dark grey box (254, 59)-(616, 295)
// over it, drawn as the four cyan edges and the interior: the same pixels,
// each set once, as the parade repaints the panel every twenty cars.
constexpr Box panelFrame[] = {
    {250, 55, 620, 58, Colour::Cyan, false},      {250, 296, 620, 300, Colour::Cyan, false},
    {250, 59, 253, 295, Colour::Cyan, false},     {617, 59, 620, 295, Colour::Cyan, false},
    {254, 59, 616, 295, Colour::DarkGrey, false},
};
constexpr Box lowerRightFrame[] = {
    {258, 302, 635, 479, Colour::Black, false},
    {261, 307, 612, 446, Colour::Cyan, false},
    {264, 310, 609, 443, Colour::Black, false},
};
constexpr Box lowerArea[] = {
    {0, 300, 635, 479, Colour::Black, false},
    {0, 220, 249, 479, Colour::Black, false},
};

}  // namespace

void drawFigureBoxes(Screen& screen) { drawBoxes(screen, figureBoxes); }
void drawPanelFrame(Screen& screen) { drawBoxes(screen, panelFrame); }
void drawLowerRightFrame(Screen& screen) { drawBoxes(screen, lowerRightFrame); }
void clearLowerArea(Screen& screen) { drawBoxes(screen, lowerArea); }

void printPerCapitaLine(Program& program) {
  Screen& screen = program.screen();
  moveCursor(screen, 25, 38);
  printText(screen, "Debt Burden per Capita = ", PrintEnd::StayOnLine);
  printFormatted(screen, "$##,###.##", program.state.debt.perCapita, PrintEnd::EndLine);
}

void printModelTexts(Program& program) {
  Screen& screen = program.screen();
  setTextColour(screen, Colour::LightGreen);
  moveCursor(screen, 9, 5);
  printText(screen, "Debt Burden per Taxpayer", PrintEnd::EndLine);
  drawLowerRightFrame(screen);
  printPerCapitaLine(program);
  setTextColour(screen, Colour::Yellow);
}

void printParadeTitle(Screen& screen) {
  printCaption(screen, {3, 35, "Debt Increase in Automobile Equivalents"});
}

void printKeyPrompt(Screen& screen) {
  moveCursor(screen, 30, 1);
  setTextColour(screen, Colour::Cyan);
  printText(screen, "Press [H]elp, [Q]uit, [T]oggle", PrintEnd::StayOnLine);
}

}  // namespace dc
