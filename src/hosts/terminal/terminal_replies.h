#pragma once
#include <string>
#include <string_view>

namespace dc {

// What a terminal said of itself in answer to `terminalQuestions`.
struct TerminalReplies {
  bool answered = false;  // the device attributes came: every answer before them is in
  bool sixel = false;     // the attributes list 4
  bool kitty = false;     // the graphics query was answered OK
  int cellWidth = 0;      // pixels of one character cell, 0 when not told
  int cellHeight = 0;
  int areaWidth = 0;  // pixels of the text area, 0 when not told
  int areaHeight = 0;
};

// The kitty graphics query (a one-pixel image it is asked only to check), the
// cell and text area sizes in pixels, and last the primary device
// attributes, which every terminal of the VT100 line answers: once their
// answer is in, no other answer is still to come.
extern const std::string_view terminalQuestions;
// The questions without the kitty query, for a terminal that would print an
// application command it does not know (the Linux console).
extern const std::string_view terminalQuestionsPlain;

// Takes the answers out of `input` and notes what they say; the rest (keys
// typed meanwhile) stays, in order. With `holdPartial`, a tail that may be
// the start of an answer is kept back in `partial` until its rest comes, so
// that an answer cut in two by the line is not read as keys.
void takeReplies(std::string& input, TerminalReplies& replies, std::string& partial,
                 bool holdPartial);

}  // namespace dc
