#include "views/frames.h"

#include <span>

#include "platform/graphics.h"
#include "platform/picture_format.h"
#include "platform/text_output.h"
#include "program/program.h"
#include "views/caption.h"

namespace dc {

void drawBoxes(Screen& screen, std::span<const Box> boxes) {
  for (const Box& b : boxes) {
    if (b.outline)
      drawBox(screen, b.area, b.colour);
    else
      fillBox(screen, b.area, b.colour);
  }
}

namespace {

// Each black field has a green outline and a red edge showing right and below.
constexpr Box figureBoxes[] = {
    {{24, 60, 237, 116}, Colour::LightBlue},
    {{34, 70, 227, 106}, Colour::LightMagenta},
    {{45, 80, 222, 99}, Colour::Red},
    {{43, 78, 218, 95}, Colour::Black},
    {{43, 78, 219, 96}, Colour::Green, true},
    {{24, 156, 237, 212}, Colour::LightBlue},
    {{34, 166, 227, 202}, Colour::LightMagenta},
    {{83, 176, 175, 195}, Colour::Red},
    {{81, 174, 171, 191}, Colour::Black},
    {{81, 174, 172, 192}, Colour::Green, true},
};
// A cyan box (250, 55)-(620, 300) with a dark grey box (254, 59)-(616, 295)
// over it, drawn as the four cyan edges and the interior: the same pixels,
// each set once, as the parade repaints the panel every twenty cars.
constexpr Box panelFrame[] = {
    {{250, 55, 620, 58}, Colour::Cyan},      {{250, 296, 620, 300}, Colour::Cyan},
    {{250, 59, 253, 295}, Colour::Cyan},     {{617, 59, 620, 295}, Colour::Cyan},
    {{254, 59, 616, 295}, Colour::DarkGrey},
};
constexpr Box lowerRightFrame[] = {
    {{258, 302, 635, 479}, Colour::Black},
    {{261, 307, 612, 446}, Colour::Cyan},
    {{264, 310, 609, 443}, Colour::Black},
};
constexpr Box lowerArea[] = {
    {{0, 300, 635, 479}, Colour::Black},
    {{0, 220, 249, 479}, Colour::Black},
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
