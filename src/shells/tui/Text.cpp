/*
 * Turns UTF-8 text into styled characters and fits them to terminal columns. Text goes through
 * Styled, which decodes it and resolves the bold tags, then through Wrap or Ellipsize, which
 * measure with CharWidth. The functions keep no state of their own, but widths depend on the C
 * library's locale, so that has to be set before anything is measured.
 */
#include "shells/tui/Text.h"

#include <cwchar>

namespace tui {

namespace {

// Both ends belong to the range, so a single character has first equal to last.
struct Range {
  char32_t first, last;
};

// Zero-width: combining marks (Cyrillic titlo among them), joiners, variation selectors.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064},
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// Two columns: East Asian wide and full-width forms, and the emoji blocks.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},
    {0x26C4, 0x26C5},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F5},
    {0x26FA, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x2753, 0x2755},   {0x2795, 0x2797},   {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x3FFFD},
};

template <size_t N>
bool In(const Range (&table)[N], char32_t ch) {
  for (const Range& r : table)
    if (ch >= r.first && ch <= r.last) return true;
  return false;
}

bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

}  // namespace

// Controls are answered first: wcwidth gives -1 for them, and they would otherwise fall through
// the tables and count as one column. The tables serve characters the library does not know.
int CharWidth(char32_t ch) {
  if (IsControl(ch)) return 0;
  // curses places characters by the C library's widths, so where the library knows a character
  // (a UTF-8 locale is set before the screen starts) its answer keeps the two in step.
  int w = ::wcwidth(static_cast<wchar_t>(ch));
  if (w >= 0) return w;
  if (In(kZeroWidth, ch)) return 0;
  if (In(kWide, ch)) return 2;
  return 1;
}

int LineWidth(const Line& line) {
  int w = 0;
  for (const Glyph& g : line) w += CharWidth(g.ch);
  return w;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
    if (b >= 0xF8) len = 0;
    // The lead byte's payload bits; each continuation byte then adds six. E2 82 AC starts as 2,
    // becomes 0x82 and ends as U+20AC.
    char32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    size_t j = 1;
    // A sequence that would run past the end fails here, before the loop could read beyond the
    // text.
    bool ok = len > 0 && i + len <= n;
    for (; ok && j < static_cast<size_t>(len); ++j) {
      unsigned char c = static_cast<unsigned char>(text[i + j]);
      if ((c & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (ok) {
      out.push_back(cp);
      i += len;
    } else {
      // Stepping past the lead byte guarantees progress. E2 82 41 gives one U+FFFD, skips 82 and
      // goes on with the letter A.
      out.push_back(U'\uFFFD');
      ++i;
      // Skip the continuation bytes of the broken sequence, so one fault is one replacement.
      while (i < n && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    // Surrogates have no UTF-8 form, so the replacement character is encoded instead; values past
    // U+10FFFF get the same three bytes at the end of the chain.
    if (c >= 0xD800 && c <= 0xDFFF) c = U'\uFFFD';
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out += "\xEF\xBF\xBD";
    }
  }
  return out;
}

// Tags are matched after decoding and do not nest: one closing tag ends bold however many opened
// it. With `bold` set the whole text is bold and the tags are merely removed.
Line Styled(std::string_view text, bool bold) {
  std::u32string chars = DecodeUtf8(text);
  Line out;
  out.reserve(chars.size());
  bool inBold = false;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars.compare(i, 3, U"<b>") == 0) {
      inBold = true;
      // Two here and one from the loop step over the three characters of the tag.
      i += 2;
      continue;
    }
    if (chars.compare(i, 4, U"</b>") == 0) {
      inBold = false;
      i += 3;
      continue;
    }
    char32_t c = chars[i];
    if (c == U'\t') c = U' ';
    if (c != U'\n' && IsControl(c)) continue;
    out.push_back({c, bold || inBold});
  }
  return out;
}

// Collects characters up to each line feed and wraps them as one paragraph. The text after the
// last line feed is a paragraph too, so "a\n" gives two lines, the second empty.
std::vector<Line> Wrap(const Line& text, int width) {
  std::vector<Line> lines;
  if (text.empty()) return lines;
  if (width < 1) width = 1;
  Line paragraph;
  auto wrapParagraph = [&](const Line& p) {
    Line current;
    int currentWidth = 0;
    size_t i = 0;
    while (i < p.size()) {
      // The next word and the spaces before it.
      size_t spaceEnd = i;
      while (spaceEnd < p.size() && p[spaceEnd].ch == U' ') ++spaceEnd;
      // A space between two digits groups them ("1 500 000"): an amount never breaks inside.
      auto grouping = [&](size_t k) {
        auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
        return k > 0 && k + 1 < p.size() && digit(p[k - 1].ch) && digit(p[k + 1].ch);
      };
      size_t wordEnd = spaceEnd;
      while (wordEnd < p.size() && (p[wordEnd].ch != U' ' || grouping(wordEnd))) ++wordEnd;
      int spaces = static_cast<int>(spaceEnd - i);
      int wordWidth = 0;
      for (size_t k = spaceEnd; k < wordEnd; ++k) wordWidth += CharWidth(p[k].ch);
      // The word moves down whole if it does not fit with its spaces: at width 10, "hello" and
      // "world" need 5 + 1 + 5 = 11 and are split; at 11 they share a line.
      if (currentWidth > 0 && currentWidth + spaces + wordWidth > width) {
        lines.push_back(std::move(current));
        current.clear();
        currentWidth = 0;
        spaces = 0;  // the spaces at the break are dropped
      }
      for (int s = 0; s < spaces && currentWidth < width; ++s) {
        current.push_back(p[i + s]);
        ++currentWidth;
      }
      // Cuts a word wider than the line: at width 4, "abcdefghij" becomes "abcd", "efgh" and "ij".
      // A grouped amount that is too wide is cut here as well.
      for (size_t k = spaceEnd; k < wordEnd; ++k) {
        int w = CharWidth(p[k].ch);
        // A line that holds nothing yet takes the character even if it is too wide, so a
        // two-column character at width 1 does not leave an empty line before it. A combining mark
        // adds 0 and stays on an exactly full line.
        if (currentWidth + w > width && currentWidth > 0) {
          lines.push_back(std::move(current));
          current.clear();
          currentWidth = 0;
        }
        current.push_back(p[k]);
        currentWidth += w;
      }
      i = wordEnd;
    }
    // Pushed even when empty, which keeps a blank line between two line feeds.
    lines.push_back(std::move(current));
  };
  for (const Glyph& g : text) {
    if (g.ch == U'\n') {
      wrapParagraph(paragraph);
      paragraph.clear();
    } else {
      paragraph.push_back(g);
    }
  }
  wrapParagraph(paragraph);
  return lines;
}

Line Ellipsize(const Line& line, int width) {
  if (LineWidth(line) <= width) return line;
  Line out;
  if (width < 1) return out;
  int w = 0;
  for (const Glyph& g : line) {
    int cw = CharWidth(g.ch);
    // One column is kept for the ellipsis: at width 5, "abcdefg" becomes "abcd…". A two-column
    // character that would cross the limit is left out, so the result can be a column short.
    if (w + cw > width - 1) break;
    out.push_back(g);
    w += cw;
  }
  out.push_back({U'…', false});
  return out;
}

}  // namespace tui
