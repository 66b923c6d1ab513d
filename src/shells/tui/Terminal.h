// The real terminal, through ncursesw: opening and always restoring it, copying a canvas out,
// reading keys, clicks and resizes, and the signals that end or suspend the game.
#pragma once

#include <string>

#include "shells/tui/Canvas.h"
#include "shells/tui/Input.h"

namespace tui {

// Signals are only noted here; the frame loop acts on them, between frames, where the game's
// quit handling may run safely. Install before the terminal opens, so that curses leaves these
// signals to us instead of exiting on its own.
namespace signals {
void Install();
int QuitSignal();    // SIGINT, SIGTERM or SIGHUP once one has come, else 0
bool TakeSuspend();  // a Ctrl-Z has come since the last call
}  // namespace signals

class Terminal {
 public:
  Terminal() = default;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal() { Close(); }

  // False, with the reason, when standard input and output are not a usable terminal.
  bool Open(std::string& error);
  // Gives the terminal back as it was; safe to call twice.
  void Close();

  int width() const;
  int height() const;
  bool hasColor() const { return color_; }

  void Present(const Canvas& canvas);
  // Forgets what the terminal shows, so the next Present writes every cell (after a resize or
  // a suspend, when the screen may hold anything).
  void Invalidate();

  enum class Wake { Timeout, Ready, Interrupted, HangUp };
  Wake Wait(double seconds);
  // The next event already received; false when there is none.
  bool Next(Event& event);

  // Leaves the screen for a job-control stop, and takes it back afterwards.
  void Suspend();
  void Resume();

 private:
  void Reporting(bool on);

  void* screen_ = nullptr;  // SCREEN*
  bool color_ = false;
  bool defaultColors_ = false;
  bool pairMade_[128] = {};
};

}  // namespace tui
