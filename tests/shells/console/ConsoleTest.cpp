/*
 * Drives the text console over the fixture scene, one command line in and one answer out, and
 * compares the answers as exact text. Each test builds its own console, but the commands inside a
 * test share its state, so their order matters: a read checks what the commands before it did.
 * Refusals are answers that begin with "error: ", and they also mark the console as failed. The
 * last tests hold the console to its own descriptions: the facets an object reports, the help and
 * the README.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "shells/console/Console.h"
#include "support/GameConsole.h"
#include "support/Probe.h"

namespace {

using support::Cmd;

// The rows run in order on one console. Setting count to 41 and calling Bump gives 42, and Combine
// with [false, 3] then leaves -3. A fill of 1.7 set through first.box reads back as 1 from #bare,
// so both names reach one object and the value is held to its range. The text after "prefs set SV
// " is kept as typed, double space included.
TEST(Console, AnswersEachCommandWithOneLine) {
  auto c = support::FixtureConsole();
  struct Case {
    const char* command;
    const char* answer;
  } cases[] = {
      {"scene", "\"Probe\""},
      {"get first.count", "1"},
      {"get first.big", "5000000000"},
      {"get first.level", "0.25"},
      {"get first.label", "\"Bye\""},
      {"get first.list[2]", "3"},
      {"get first.entries[1].cost", "-1"},
      {"get first.other", "\"second\""},
      {"get first.other.label", "\"two\""},
      {"get first.box.fill", "0.5"},
      {"get first.buttons[0].text", "\"Hello\""},
      {"get #panel.shown", "false"},
      {"get #inner.shownInHierarchy", "false"},
      {"set first.count 41", "ok"},
      {"call first.Bump", "ok"},
      {"get first.count", "42"},
      {"call first.Twice 21", "42"},
      {"call first.Combine [false, 3]", "ok"},
      {"get first.count", "-3"},
      {"set first.box.fill 1.7", "ok"},
      {"get #bare.fill", "1"},
      {"status", "\"ready\""},
      {"prefs has SV", "false"},
      {"prefs set SV {\"a\": 1}  two spaces", "ok"},
      {"prefs get SV", "\"{\\\"a\\\": 1}  two spaces\""},
      {"prefs delete SV", "ok"},
      {"prefs get SV", "null"},
  };
  for (const Case& k : cases) EXPECT_EQ(Cmd(*c, k.command), k.answer) << k.command;
  EXPECT_FALSE(c->failed());
}

// Each row must be refused without side effects, which the last read of count proves. The value
// 3000000000 is above 2147483647, the largest 32-bit signed integer, while the first test reads
// 5000000000 from first.big, so the limit belongs to the field and not to the console.
TEST(Console, RefusesWhatCannotBeDone) {
  auto c = support::FixtureConsole();
  const char* bad[] = {
      "get nobody.count",
      "get first.nothing",
      "get first.list[3]",
      "set first.count \"x\"",
      "set first.count 3000000000",
      "call first.Missing",
      "call first.Add",
      "call first.Add \"ten\"",
      "press #inner",
      "press #off",
      "press #statusBox",
      "frames -1",
      "slide #bump 3",
      "event nap",
      "rng sideways 1",
      "jump",
      "get #inner.colour",
      "set first.count {",
  };
  // Cmd stands twice here, but the second call runs only when the check fails, to show the answer
  // in the message.
  for (const char* command : bad)
    EXPECT_EQ(Cmd(*c, command).rfind("error: ", 0), 0u) << command << " → " << Cmd(*c, command);
  EXPECT_TRUE(c->failed());
  EXPECT_EQ(Cmd(*c, "get first.count"), "1") << "a refused command changes nothing";
}

// Pressing #show has to come before #inner, which the console refuses to press while it is hidden.
// The slider takes whole numbers from 18 to 60, so 25.4 arrives as 25 and 99 stops at 60.
TEST(Console, PressesRunTheirBindingsAndSlidersPassTheirValue) {
  auto c = support::FixtureConsole();
  EXPECT_EQ(Cmd(*c, "press first.buttons[0]"), "ok");
  EXPECT_EQ(Cmd(*c, "get first.count"), "12");
  EXPECT_EQ(Cmd(*c, "press #show"), "ok");
  EXPECT_EQ(Cmd(*c, "press #inner"), "ok");
  EXPECT_EQ(Cmd(*c, "get first.count"), "13");
  EXPECT_EQ(Cmd(*c, "slide #age 25.4"), "ok");
  EXPECT_EQ(Cmd(*c, "get first.level"), "25");
  EXPECT_EQ(Cmd(*c, "slide #age 99"), "ok");
  EXPECT_EQ(Cmd(*c, "get #age.value"), "60");
}

// At 30 frames a second the ticker's next step is due after 30 frames: 29 leave the count at 1 and
// one more makes it 2. Two seconds then add two steps, giving 4, and after the stop three more
// seconds add none.
TEST(Console, FramesAndSecondsDriveRoutines) {
  auto c = support::FixtureConsole("Probe", 30);
  EXPECT_EQ(Cmd(*c, "call first.StartTicker"), "ok");
  EXPECT_EQ(Cmd(*c, "get first.ticks"), "1") << "the first step runs at once";
  EXPECT_EQ(Cmd(*c, "frames 29"), "ok");
  EXPECT_EQ(Cmd(*c, "get first.ticks"), "1");
  EXPECT_EQ(Cmd(*c, "frames 1"), "ok");
  EXPECT_EQ(Cmd(*c, "get first.ticks"), "2");
  EXPECT_EQ(Cmd(*c, "seconds 2"), "ok");
  EXPECT_EQ(Cmd(*c, "get first.ticks"), "4");
  EXPECT_EQ(Cmd(*c, "call first.StopTicker"), "ok");
  EXPECT_EQ(Cmd(*c, "seconds 3"), "ok");
  EXPECT_EQ(Cmd(*c, "get first.ticks"), "4");
}

TEST(Console, ScriptedDrawsAndTheLog) {
  auto c = support::FixtureConsole();
  EXPECT_EQ(Cmd(*c, "rng fresh 3 1"), "ok");
  EXPECT_EQ(Cmd(*c, "rng engine 0.5"), "ok");
  EXPECT_EQ(Cmd(*c, "log"), "[]");
}

// The blank line and the comment give no output, the refused line does not stop the script, and
// "event quit" does, so the last read is never answered. Run returns 1 here, where one line was
// refused.
TEST(Console, RunsAScriptSkippingBlankLinesAndComments) {
  auto c = support::FixtureConsole();
  std::istringstream in(
      "# a comment\n\nget first.count\nget nobody\nevent quit\nget first.count\n");
  std::ostringstream out;
  EXPECT_EQ(c->Run(in, out), 1);
  EXPECT_EQ(out.str(), "1\nerror: no component \"nobody\" in scene Probe\nok\n");
}

TEST(Console, EventsReachEveryComponent) {
  auto c = support::FixtureConsole();
  for (const char* e : {"event pause", "event resume", "event blur", "event focus"})
    EXPECT_EQ(Cmd(*c, e), "ok");
  auto* first = c->game().runtime().scene()->FindComponent("first");
  // The cast is unchecked, so it relies on the fixture making "first" a Probe. Holding a reference
  // lets the check after "event quit" see the entry added later.
  auto& events = static_cast<probe::Probe*>(first)->events;
  // Only the last four entries are compared, so whatever was recorded before these events does not
  // matter.
  EXPECT_EQ(std::vector<std::string>(events.end() - 4, events.end()),
            (std::vector<std::string>{"Pause", "Resume", "Blur", "Focus"}));
  EXPECT_EQ(Cmd(*c, "event quit"), "ok");
  EXPECT_EQ(events.back(), "Quit");
  EXPECT_TRUE(c->finished());
}

TEST(Console, EveryFacetAnObjectReportsIsReachedByItsName) {
  auto c = support::FixtureConsole();
  EXPECT_EQ(Cmd(*c, "get #age.min"), "18");
  EXPECT_EQ(Cmd(*c, "get #age.max"), "60");
  EXPECT_EQ(Cmd(*c, "get #age.wholeNumbers"), "true");
  // Lowering the maximum to 30 first shows that the slide to 99 is held to the current range and
  // not to the one the fixture began with.
  EXPECT_EQ(Cmd(*c, "set #age.max 30"), "ok");
  EXPECT_EQ(Cmd(*c, "slide #age 99"), "ok");
  EXPECT_EQ(Cmd(*c, "get #age.value"), "30");
  EXPECT_EQ(Cmd(*c, "set #age.shownInHierarchy false"), "error: shownInHierarchy: read-only");
  EXPECT_EQ(Cmd(*c, "press #bump"), "ok");
  // The whole report of an object is the source of the names, so a facet added to it later is
  // checked here without touching the test. Each value read alone must have the same text as in
  // the report.
  for (const char* id : {"statusBox", "panel", "inner", "bump", "bare", "age", "keep"}) {
    nlohmann::json report = nlohmann::json::parse(Cmd(*c, std::string("get #") + id));
    ASSERT_TRUE(report.is_object()) << id;
    for (auto& [facet, value] : report.items())
      EXPECT_EQ(Cmd(*c, "get #" + std::string(id) + "." + facet), value.dump())
          << id << "." << facet;
  }
}

// The command table is the reference, and help and the README must match it in content and in
// order, so a command added, renamed or moved there has to change in the README too.
TEST(Console, HelpAndTheReadmeListEveryCommandOfTheTable) {
  auto c = support::FixtureConsole();
  std::vector<std::string> table;
  for (const console::Console::Command& command : console::Console::Commands())
    table.push_back(console::Console::Usage(command));
  std::vector<std::string> help;
  for (const auto& line : nlohmann::json::parse(Cmd(*c, "help"))) {
    std::string text = line.get<std::string>();
    // A help line is the usage, then ": ", then its description; cutting at the first ": " leaves
    // the usage alone.
    help.push_back(text.substr(0, text.find(": ")));
  }
  EXPECT_EQ(help, table);
  EXPECT_NE(Cmd(*c, "jump").find("(frames, seconds, press,"), std::string::npos);

  // The README's table of commands, first column, `|` unescaped.
  std::ifstream readme(std::string(STREETLIFE_ASSETS_DIR) + "/../README.md");
  ASSERT_TRUE(readme) << "README.md beside assets/";
  std::vector<std::string> documented;
  bool inTable = false;
  for (std::string line; std::getline(readme, line);) {
    if (line == "| command | answers |") inTable = true;
    // Lines that do not open with a backquoted cell, such as the header and the rule under it, are
    // passed over, and the first empty line after the header ends the table.
    if (!inTable || line.rfind("| `", 0) != 0) {
      if (inTable && line.empty()) break;
      continue;
    }
    // The three characters before the command are dropped. For a row that begins "| `help` |" the
    // closing mark is found at 7, so 7 - 3 = 4 characters are taken from position 3.
    std::string cell = line.substr(3, line.find("` |") - 3);
    // A bar inside a Markdown table cell is written with a backslash before it, while the usage
    // text has the bare bar. Each pass removes one backslash, so the loop ends.
    for (size_t at; (at = cell.find("\\|")) != std::string::npos;) cell.replace(at, 2, "|");
    documented.push_back(cell);
  }
  EXPECT_EQ(documented, table) << "README.md's console commands";
}

}  // namespace
