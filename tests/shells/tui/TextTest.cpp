#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/tui/Text.h"

namespace {

using tui::Line;

std::string Plain(const Line& l) {
  std::u32string s;
  for (const tui::Glyph& g : l) s.push_back(g.ch);
  return tui::EncodeUtf8(s);
}

std::string BoldMask(const Line& l) {
  std::string m;
  for (const tui::Glyph& g : l) m += g.bold ? 'B' : '.';
  return m;
}

TEST(TuiText, MarkupAndControlCharacters) {
  struct Case {
    const char* in;
    const char* text;
    const char* bold;
  } cases[] = {
      {"<b>Да: </b>+1", "Да: +1", "BBBB.."},
      {"<b>runs on", "runs on", "BBBBBBB"},
      {"a</b>b", "ab", ".."},
      {"<i>x</i>", "<i>x</i>", "........"},
      // An escape sequence inside a name must never reach the terminal as one.
      {"a\x1b[2Jb", "a[2Jb", "....."},
      {"tab\there", "tab here", "........"},
      {"cr\r\nlf", "cr\nlf", "....."},
      {"\xc2\x9b"
       "c1",
       "c1", ".."},  // C1 control (CSI) dropped
  };
  for (const Case& c : cases) {
    Line l = tui::Styled(c.in);
    EXPECT_EQ(Plain(l), c.text) << c.in;
    EXPECT_EQ(BoldMask(l), c.bold) << c.in;
  }
}

TEST(TuiText, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"Жи", U"Жи"},
      {"\xD0", U"\uFFFD"},  // cut short at the end
      {"\xD0"
       "a",
       U"\uFFFDa"},                     // cut short before ASCII
      {"\xC0\xAF", U"\uFFFD"},          // overlong "/"
      {"\xE0\x80\xAF", U"\uFFFD"},      // overlong, three bytes
      {"\xED\xA0\x80", U"\uFFFD"},      // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD"},  // past U+10FFFF
      {"\xFF\xFE", U"\uFFFD\uFFFD"},
      {"\xF0\x9F\x92\x8E", U"\U0001F48E"},  // four bytes, valid
  };
  for (const Case& c : cases) EXPECT_EQ(tui::DecodeUtf8(c.in), c.out) << c.in;
  EXPECT_EQ(tui::EncodeUtf8(tui::DecodeUtf8("Ёлка 😀")), "Ёлка 😀");
}

TEST(TuiText, WidthsOfCharacters) {
  EXPECT_EQ(tui::CharWidth(U'Ж'), 1);
  EXPECT_EQ(tui::CharWidth(U'a'), 1);
  EXPECT_EQ(tui::CharWidth(U'中'), 2);
  EXPECT_EQ(tui::CharWidth(U'\u0301'), 0);  // combining acute
  EXPECT_EQ(tui::CharWidth(U'\x1b'), 0);
  EXPECT_EQ(tui::LineWidth(tui::Styled("Здоровье")), 8);
}

TEST(TuiText, WrapsAtSpacesWithinTheWidth) {
  struct Case {
    const char* in;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Денег не хватает. Иди сдай бутылки.", 12, {"Денег не", "хватает. Иди", "сдай", "бутылки."}},
      {"Бутылки", 3, {"Бут", "ылк", "и"}},  // a word wider than the line is cut
      {"one\ntwo", 20, {"one", "two"}},
      {"a\n\nb", 20, {"a", "", "b"}},
      {"  indented", 20, {"  indented"}},
      {"", 10, {}},
      {"中文字", 4, {"中文", "字"}},  // wide characters never split across lines
      // An amount's digit groups stay together; other spaces after digits still break.
      {"1 500 000 руб. + 5 000 $", 18, {"1 500 000 руб. +", "5 000 $"}},
      {"за 120 руб.", 6, {"за 120", "руб."}},
      {"1 500 000", 5, {"1 500", " 000"}},  // wider than the line: cut like a long word
  };
  for (const Case& c : cases) {
    std::vector<Line> lines = tui::Wrap(tui::Styled(c.in), c.width);
    std::vector<std::string> got;
    for (const Line& l : lines) {
      got.push_back(Plain(l));
      EXPECT_LE(tui::LineWidth(l), c.width) << c.in;
    }
    EXPECT_EQ(got, c.lines) << c.in;
  }
}

TEST(TuiText, EllipsizeKeepsWithinWidth) {
  EXPECT_EQ(Plain(tui::Ellipsize(tui::Styled("Транспорт"), 5)), "Тран…");
  EXPECT_EQ(Plain(tui::Ellipsize(tui::Styled("Дом"), 5)), "Дом");
  EXPECT_EQ(Plain(tui::Ellipsize(tui::Styled("Дом"), 0)), "");
}

}  // namespace
