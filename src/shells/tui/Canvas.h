// The screen as a grid of cells, drawn in memory first: the layout writes here, the terminal
// copies it out, and tests read it back as text. Each cell also remembers which pressable object
// was drawn on it last, so a mouse click finds what it hit and a window hides what lies under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shells/tui/Text.h"

namespace tui {

enum Attr : uint16_t {
  kBold = 1,
  kDim = 2,
  kReverse = 4,
  kUnderline = 8,
};

// The eight colours every colour terminal has; Default is the terminal's own.
enum class Ink : uint8_t { Default, Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

struct Style {
  uint16_t attr = 0;
  Ink fg = Ink::Default;
  Ink bg = Ink::Default;
  bool operator==(const Style&) const = default;
};

struct Cell {
  char32_t ch = U' ';  // 0: the right half of the wide character to its left
  Style style;
  bool operator==(const Cell&) const = default;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class Canvas {
 public:
  static constexpr int kNoOwner = -1;
  static constexpr int kBackground = -2;  // a window's own area: covers, but presses nothing

  Canvas(int width = 0, int height = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  const Cell& at(int x, int y) const { return cells_[Index(x, y)]; }
  Cell& at(int x, int y) { return cells_[Index(x, y)]; }
  int owner(int x, int y) const { return owners_[Index(x, y)]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Writes a line from (x, y), at most `maxWidth` columns; returns the columns written. A wide
  // character that would not fit whole is left out.
  int Put(int x, int y, const Line& line, Style style, int maxWidth);
  int Put(int x, int y, const std::string& utf8, Style style, int maxWidth);
  void Fill(const Rect& r, char32_t ch, Style style);
  // A single-line frame with the title in its top edge.
  void Frame(const Rect& r, Style style, const Line& title);
  // Marks the cells of `r` (clipped) as drawn by `owner`.
  void Own(const Rect& r, int owner);
  // The same, except for cells already owned by a later owner (a button inside a tappable image
  // keeps its own cells).
  void Claim(const Rect& r, int owner);
  // Copies rows [fromY, fromY + rows) of `src` to (x, y) here, cells and owners both; a cell
  // that `src` left unowned becomes `background`. What falls outside is clipped.
  void Blit(const Canvas& src, int fromY, int rows, int x, int y, int background);
  // Adds attributes to the cells of `r` whose owner is `owner` (focus, disabled, highlight).
  void AddAttr(const Rect& r, int owner, uint16_t attr);

  // One row as UTF-8, trailing spaces removed; the whole grid, rows joined by line feeds.
  std::string Row(int y) const;
  std::string Text() const;

  bool operator==(const Canvas& other) const {
    return width_ == other.width_ && height_ == other.height_ && cells_ == other.cells_;
  }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  void PutChar(int x, int y, char32_t ch, Style style);

  int width_, height_;
  std::vector<Cell> cells_;
  std::vector<int> owners_;
};

}  // namespace tui
