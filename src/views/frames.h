#pragma once
#include <span>

#include "platform/colour.h"
#include "platform/rect.h"

namespace dc {

class Screen;
struct Program;

// A rectangle drawn in one colour, filled or as its outline.
struct Box {
  Rect area;
  Colour colour;
  bool outline = false;  // drawBox rather than fillBox
};
// Each box in turn.
void drawBoxes(Screen& screen, std::span<const Box> boxes);

// The framed boxes of the running debt and the debt per taxpayer.
void drawFigureBoxes(Screen& screen);
// The animation panel: cyan frame, dark grey interior.
void drawPanelFrame(Screen& screen);
// The frame of the parade statistics and the per-capita line.
void drawLowerRightFrame(Screen& screen);
// Blanks the chart's area and the whole width below the panel.
void clearLowerArea(Screen& screen);

// What a fresh evaluation of the model prints: the per-taxpayer caption in
// green, the lower right frame and the per-capita line. Leaves the text
// colour yellow.
void printModelTexts(Program& program);
// "Debt Burden per Capita = " and perCapita at row 25, column 38, in the
// current colour.
void printPerCapitaLine(Program& program);
// "Debt Increase in Automobile Equivalents" at row 3, column 35.
void printParadeTitle(Screen& screen);
// The key prompt on row 30, in cyan.
void printKeyPrompt(Screen& screen);

}  // namespace dc
