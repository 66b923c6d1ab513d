/*
 * Draws text, fills and frames into a grid of cells, with a second grid of the same size holding
 * each cell's owner. Put, Fill and Frame write through PutChar, which clips and repairs split wide
 * characters, and they leave owners alone. Callers mark owners separately with Own or Claim, and
 * AddAttr then styles by those marks. Blit carries both grids from one canvas to another.
 */
#include "shells/tui/Canvas.h"

#include <algorithm>

namespace tui {

// Negative sizes become 0. Members initialise in declaration order, so cells_ can use the clamped
// sizes and owners_ the size of cells_.
Canvas::Canvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_)),
      owners_(cells_.size(), kNoOwner) {}

void Canvas::PutChar(int x, int y, char32_t ch, Style style) {
  if (!Inside(x, y)) return;
  // Never leave half of a wide character behind: the terminal would draw garbage there.
  if (at(x, y).ch == 0 && x > 0) at(x - 1, y).ch = U' ';
  // A 0 on the right means this cell held the left half of a wide character, so the orphaned right
  // half becomes a space.
  if (x + 1 < width_ && at(x + 1, y).ch == 0) at(x + 1, y).ch = U' ';
  at(x, y) = {ch, style};
}

int Canvas::Put(int x, int y, const Line& line, Style style, int maxWidth) {
  if (y < 0 || y >= height_) return 0;
  int col = 0;
  for (const Glyph& g : line) {
    int w = CharWidth(g.ch);
    if (w == 0) continue;  // combining marks: the terminal would stack them; we keep it simple
    if (col + w > maxWidth) break;
    Style s = style;
    if (g.bold) s.attr |= kBold;
    // A wide glyph with either half off the grid ends the line, while a narrow one off the grid is
    // merely not drawn and still counts in the result.
    if (w == 2 && (x + col + 1 >= width_ || x + col < 0)) break;
    PutChar(x + col, y, g.ch, s);
    if (w == 2) {
      // The right half lands on x + col + 1; if another wide character began there, its own right
      // half one cell further on must go too.
      if (x + col + 2 < width_ && at(x + col + 2, y).ch == 0) at(x + col + 2, y).ch = U' ';
      at(x + col + 1, y) = {0, s};
    }
    col += w;
  }
  return col;
}

int Canvas::Put(int x, int y, const std::string& utf8, Style style, int maxWidth) {
  return Put(x, y, tui::Styled(utf8), style, maxWidth);
}

void Canvas::Fill(const Rect& r, char32_t ch, Style style) {
  for (int y = std::max(0, r.y); y < std::min(height_, r.y + r.h); ++y)
    for (int x = std::max(0, r.x); x < std::min(width_, r.x + r.w); ++x) PutChar(x, y, ch, style);
}

void Canvas::Frame(const Rect& r, Style style, const Line& title) {
  if (r.w < 2 || r.h < 2) return;
  int right = r.x + r.w - 1, bottom = r.y + r.h - 1;
  for (int x = r.x + 1; x < right; ++x) {
    PutChar(x, r.y, U'─', style);
    PutChar(x, bottom, U'─', style);
  }
  for (int y = r.y + 1; y < bottom; ++y) {
    PutChar(r.x, y, U'│', style);
    PutChar(right, y, U'│', style);
  }
  PutChar(r.x, r.y, U'┌', style);
  PutChar(right, r.y, U'┐', style);
  PutChar(r.x, bottom, U'└', style);
  PutChar(right, bottom, U'┘', style);
  // In a frame 20 wide the title gets up to 14 columns from r.x + 2, with a space on each side.
  if (!title.empty() && r.w > 6) {
    Line t = Ellipsize(title, r.w - 6);
    Style ts = style;
    ts.attr |= kBold;
    PutChar(r.x + 1, r.y, U' ', style);
    int w = Put(r.x + 2, r.y, t, ts, r.w - 6);
    PutChar(r.x + 2 + w, r.y, U' ', style);
  }
}

void Canvas::Own(const Rect& r, int owner) {
  for (int y = std::max(0, r.y); y < std::min(height_, r.y + r.h); ++y)
    for (int x = std::max(0, r.x); x < std::min(width_, r.x + r.w); ++x)
      owners_[Index(x, y)] = owner;
}

// Unowned and background cells hold negative numbers, so owner 3 takes them and a cell of owner 1,
// but not one of owner 5.
void Canvas::Claim(const Rect& r, int owner) {
  for (int y = std::max(0, r.y); y < std::min(height_, r.y + r.h); ++y)
    for (int x = std::max(0, r.x); x < std::min(width_, r.x + r.w); ++x)
      if (owners_[Index(x, y)] < owner) owners_[Index(x, y)] = owner;
}

void Canvas::Blit(const Canvas& src, int fromY, int rows, int x, int y, int background) {
  for (int sy = std::max(0, fromY); sy < std::min(src.height_, fromY + rows); ++sy) {
    int ty = y + sy - fromY;
    if (ty < 0 || ty >= height_) continue;
    for (int sx = 0; sx < src.width_; ++sx) {
      int tx = x + sx;
      if (tx < 0 || tx >= width_) continue;
      cells_[Index(tx, ty)] = src.at(sx, sy);
      int owner = src.owner(sx, sy);
      owners_[Index(tx, ty)] = owner == kNoOwner ? background : owner;
    }
  }
}

void Canvas::AddAttr(const Rect& r, int owner, uint16_t attr) {
  for (int y = std::max(0, r.y); y < std::min(height_, r.y + r.h); ++y)
    for (int x = std::max(0, r.x); x < std::min(width_, r.x + r.w); ++x)
      if (owners_[Index(x, y)] == owner) cells_[Index(x, y)].style.attr |= attr;
}

std::string Canvas::Row(int y) const {
  std::u32string row;
  if (y < 0 || y >= height_) return "";
  // The 0 in a wide character's right half is skipped, so a row can yield fewer characters than
  // columns.
  for (int x = 0; x < width_; ++x)
    if (char32_t c = at(x, y).ch) row.push_back(c);
  while (!row.empty() && row.back() == U' ') row.pop_back();
  return EncodeUtf8(row);
}

std::string Canvas::Text() const {
  std::string out;
  for (int y = 0; y < height_; ++y) {
    if (y) out += '\n';
    out += Row(y);
  }
  return out;
}

}  // namespace tui
