#include "hosts/shared/script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace dc {
namespace {

std::optional<Script> parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  return parseScript(in, "s.txt", error);
}

std::vector<ScriptEvent> eventsOf(const Script& script) {
  std::vector<ScriptEvent> events;
  ScriptEvent event;
  std::string error;
  while (script.reader->next(event, error, false) == ScriptReader::Result::Event)
    events.push_back(event);
  return events;
}

TEST(Script, EventsWithTheirArguments) {
  std::string error;
  const auto script = parse(
      "# comment\n\n0 key q\n0.5 type  a b\n1 key enter\n1 key ctrl+c\n2 key f11\n"
      "2 key ctrl+end\n3 screenshot out.png\n3 text\n4 end\n",
      error);
  ASSERT_TRUE(script) << error;
  const auto e = eventsOf(*script);
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e[0].argument, "q");
  EXPECT_EQ(e[1].microseconds, 500'000);
  EXPECT_EQ(e[1].argument, " a b");  // blanks included
  EXPECT_EQ(e[2].argument, "\r");
  EXPECT_EQ(e[3].argument, "\x03");
  EXPECT_EQ(e[4].argument, extendedKey(scan::F11));
  EXPECT_EQ(e[5].argument, extendedKey(scan::CtrlEnd));
  EXPECT_EQ(e[6].argument, "out.png");
  EXPECT_EQ(e[8].action, ScriptEvent::Action::End);
}

TEST(Script, BadLinesNameTheLineAndTheFault) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"x key q\n", "s.txt:1: bad time \"x\""},
      {"1 key q\n0.5 key q\n", "s.txt:2: time 0.5 is before the line above"},
      {"1 key shift\n", "s.txt:1: unknown key \"shift\""},
      {"1 jump\n", "s.txt:1: unknown action \"jump\""},
      {"1\n", "s.txt:1: missing action"},
      {"1 screenshot\n", "s.txt:1: screenshot needs a file name"},
      {"1 text now\n", "s.txt:1: text takes no argument"},
      {"-1 end\n", "s.txt:1: bad time \"-1\""},
      // About three years at most.
      {"100000000.000001 end\n", "s.txt:1: bad time \"100000000.000001\""},
      {"1000000000009 end\n", "s.txt:1: bad time \"1000000000009\""},
      {"1 key \x1b[2J\n", "s.txt:1: unknown key \"\\x1b[2J\""},
      {"1 text\n2 type " + std::string(5000, 'a') + "\n",
       "s.txt:2: line longer than 4096 characters"},
      {"1 text\n" + std::string(5000, ' '), "s.txt:2: line longer than 4096 characters"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.text, error)) << c.text.substr(0, 40);
    EXPECT_EQ(error, c.error);
  }
}

TEST(Script, TheLatestTimeAndTheLongestLineAreTaken) {
  std::string error;
  auto script = parse("100000000 type " + std::string(4096 - 15, 'a') + "\n", error);
  ASSERT_TRUE(script) << error;
  const auto e = eventsOf(*script);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].microseconds, 100'000'000'000'000);
}

TEST(ScriptPlayer, TextDumpHeadsSayHowManyBeepsThereHaveBeen) {
  std::istringstream lines("1 text\n2 text\n3 text\n");
  std::string parseError;
  const std::optional<Script> script = parseScript(lines, "s.txt", parseError);
  ASSERT_TRUE(script) << parseError;
  std::ostringstream text, errors;
  ScriptPlayer player(*script, text, errors);
  Screen screen;
  KeyboardBuffer keyboard;
  player.reach(1'000'000, screen, keyboard);
  player.countBeep();
  player.countBeep();
  player.reach(2'000'000, screen, keyboard);
  player.countBeep();
  player.reach(3'000'000, screen, keyboard);
  std::vector<std::string> heads;
  std::istringstream dumped(text.str());
  for (std::string line; std::getline(dumped, line);)
    if (line.rfind("---", 0) == 0) heads.push_back(line);
  // Before the first beep the head is as it always was.
  EXPECT_EQ(heads, (std::vector<std::string>{"--- screen at 1", "--- screen at 2, beeps 2",
                                             "--- screen at 3, beeps 3"}));
}

}  // namespace
}  // namespace dc
