// Text as the terminal sees it: UTF-8 decoded into characters, each with the number of columns it
// takes, the game's `<b>…</b>` markup turned into a bold flag, and lines wrapped to a width.
//
// Texts come from scene files, the localization table and the save, so they are outside input:
// malformed UTF-8 becomes U+FFFD and control characters never reach the terminal, where an
// escape byte inside a name could otherwise move the cursor or change the terminal's settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tui {

struct Glyph {
  char32_t ch = U' ';
  bool bold = false;
};
using Line = std::vector<Glyph>;

// Columns taken by a character: 0 for combining marks, 2 for wide (CJK, emoji), else 1.
int CharWidth(char32_t ch);
int LineWidth(const Line& line);

// Decodes UTF-8; invalid or overlong sequences and surrogates each become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// Markup removed, `<b>` regions bold (unclosed bold runs to the end; other tags stay as text).
// Tabs become spaces, line feeds stay, every other control character is dropped.
Line Styled(std::string_view text, bool bold = false);

// Splits at line feeds and wraps each line at spaces to `width` columns; a word longer than the
// width is cut. Spaces at a wrap point are dropped. An empty text gives no lines.
std::vector<Line> Wrap(const Line& text, int width);

// The line cut to `width` columns, ending in "…" when something was cut.
Line Ellipsize(const Line& line, int width);

}  // namespace tui
