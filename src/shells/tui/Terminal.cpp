/*
 * Drives the terminal through curses: canvases go out as styled cells, and keys, clicks and
 * resizes come back as Events. The calls on Terminal work between Open and Close, with Suspend and
 * Resume as a pair inside that span; a caller sleeps in Wait and then drains Next, which does not
 * block. Signal handlers share file-level state with the class: two flags for the frame loop to
 * poll, and a copy of the user's settings with the bytes that reset the screen. g_active tells
 * whether that copy is needed, so it goes up once the copy is complete and down when the terminal
 * has been given back.
 */
#include "shells/tui/Terminal.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// <term.h> defines macros named after terminal capabilities; these two collide with names here.
#undef lines
#undef columns

namespace tui {

namespace {

// Number of the last quit signal, 0 until one comes. Handlers write this and g_suspend while other
// code reads them, hence volatile sig_atomic_t.
volatile sig_atomic_t g_quitSignal = 0;
volatile sig_atomic_t g_suspend = 0;

// What a crash handler needs to give the terminal back without calling into curses, which is
// not safe inside a signal handler: the settings from before, and the bytes that undo ours.
volatile sig_atomic_t g_active = 0;
struct termios g_savedTermios;
bool g_haveTermios = false;
char g_reset[512];
size_t g_resetLength = 0;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[sizeof(kCrashSignals) / sizeof(kCrashSignals[0])];

// The wheel reports as presses of buttons 4 and 5.
constexpr mmask_t kWheelUp = BUTTON4_PRESSED;
#ifdef BUTTON5_PRESSED
constexpr mmask_t kWheelDown = BUTTON5_PRESSED;
#else
// A zero mask adds nothing to mousemask, and a mouse state tested against it never matches.
constexpr mmask_t kWheelDown = 0;
#endif

// Key codes for the terminal's focus reports, past every code curses uses.
constexpr int kFocusIn = KEY_MAX + 1;
constexpr int kFocusOut = KEY_MAX + 2;

// xterm's mouse and focus reporting, off; written on every way out.
constexpr char kReportingOff[] = "\033[?1000l\033[?1002l\033[?1003l\033[?1006l\033[?1004l";

// Works from bytes prepared in advance, with write and tcsetattr, which a signal handler may call.
// Clearing g_active first keeps a second crash during the restore from starting it again.
void RestoreFromSignal() {
  if (!g_active) return;
  g_active = 0;
  if (g_resetLength) {
    ssize_t ignored = ::write(STDOUT_FILENO, g_reset, g_resetLength);
    (void)ignored;
  }
  if (g_haveTermios) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
}

void OnQuit(int signo) { g_quitSignal = signo; }
void OnSuspend(int) { g_suspend = 1; }

// The signal is blocked while its own handler runs, so raise leaves it pending. It is delivered on
// return, when the previous disposition is back in place to deal with it.
void OnCrash(int signo) {
  RestoreFromSignal();
  // Hand the signal on to whoever had it before (the default action, or a sanitizer's report).
  for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
    if (kCrashSignals[i] == signo) ::sigaction(signo, &g_previous[i], nullptr);
  ::raise(signo);
}

// Covers an exit while the screen is still open. After Close or Suspend g_active is 0 and nothing
// happens here; isendwin keeps curses mode from being ended twice.
void AtExit() {
  if (g_active && !isendwin()) endwin();
  RestoreFromSignal();
}

// tigetstr gives null for a capability the terminal lacks and -1 for a name that is not a string
// capability; neither adds anything. A string that does not fit is left out whole, as half an
// escape sequence could garble the screen.
void AddReset(const char* s) {
  if (!s || s == reinterpret_cast<const char*>(-1)) return;
  size_t n = std::strlen(s);
  if (g_resetLength + n >= sizeof(g_reset)) return;
  std::memcpy(g_reset + g_resetLength, s, n);
  g_resetLength += n;
}

short CursesInk(Ink ink, bool defaults, bool background) {
  switch (ink) {
    case Ink::Black:
      return COLOR_BLACK;
    case Ink::Red:
      return COLOR_RED;
    case Ink::Green:
      return COLOR_GREEN;
    case Ink::Yellow:
      return COLOR_YELLOW;
    case Ink::Blue:
      return COLOR_BLUE;
    case Ink::Magenta:
      return COLOR_MAGENTA;
    case Ink::Cyan:
      return COLOR_CYAN;
    case Ink::White:
      return COLOR_WHITE;
    case Ink::Default:
      break;
  }
  // Once use_default_colors has succeeded, curses takes -1 as the terminal's own colour. Otherwise
  // a real colour has to stand in: white text on black.
  if (defaults) return -1;
  return background ? COLOR_BLACK : COLOR_WHITE;
}

}  // namespace

namespace signals {

// Call once: a second call would store OnCrash in g_previous as its own predecessor, and its raise
// would come back to it.
void Install() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  // Writes to the terminal carry on after a signal; the wait (ppoll) wakes up regardless, as it
  // is never restarted, and the loop then sees the flag.
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = OnQuit;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(s, &sa, nullptr);
  sa.sa_handler = OnSuspend;
  ::sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &sa, nullptr);  // a closed terminal is noticed by the wait, not by dying
  sa.sa_handler = OnCrash;
  for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
    ::sigaction(kCrashSignals[i], &sa, &g_previous[i]);
}

int QuitSignal() { return g_quitSignal; }

bool TakeSuspend() {
  if (!g_suspend) return false;
  g_suspend = 0;
  return true;
}

}  // namespace signals

bool Terminal::Open(std::string& error) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    error =
        "standard input and output must be a terminal (`streetlife console` plays from a "
        "script)";
    return false;
  }
  g_haveTermios = ::tcgetattr(STDIN_FILENO, &g_savedTermios) == 0;
  SCREEN* s = newterm(nullptr, stdout, stdin);
  if (!s) {
    const char* term = std::getenv("TERM");
    error = std::string("cannot drive this terminal (TERM=") + (term ? term : "") + ")";
    return false;
  }
  set_term(s);
  // cup moves the cursor. screen_ is still null here, so Close would do nothing and this path has
  // to release the SCREEN itself.
  if (!tigetstr(const_cast<char*>("cup")) ||
      tigetstr(const_cast<char*>("cup")) == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(s);
    const char* term = std::getenv("TERM");
    error = std::string("this terminal cannot place text on the screen (TERM=") +
            (term ? term : "") + ")";
    return false;
  }
  screen_ = s;
  // Starts over, so a second Open does not append to the bytes of the first. g_active goes up
  // after the buffer is filled, because from then on a crash writes it out.
  g_resetLength = 0;
  AddReset(tigetstr(const_cast<char*>("sgr0")));
  AddReset(tigetstr(const_cast<char*>("cnorm")));
  AddReset(tigetstr(const_cast<char*>("rmkx")));
  AddReset(tigetstr(const_cast<char*>("rmcup")));
  AddReset(kReportingOff);
  g_active = 1;
  static bool registered = false;
  if (!registered) {
    std::atexit(AtExit);
    registered = true;
  }

  cbreak();  // Ctrl-C and Ctrl-Z stay signals, so they work even while a frame is slow
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // wget_wch now returns ERR at once when no input is waiting, which lets Next drain the queue and
  // leaves the sleeping to Wait.
  nodelay(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  if (has_colors()) {
    start_color();
    defaultColors_ = use_default_colors() == OK;
    color_ = true;
  }
  mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED | kWheelUp | kWheelDown, nullptr);
  mouseinterval(0);
  // Makes each focus report arrive as one key code; undefined, it would come in as Esc and two
  // characters.
  define_key("\033[I", kFocusIn);
  define_key("\033[O", kFocusOut);
  refresh();
  Reporting(true);
  return true;
}

void Terminal::Reporting(bool on) {
  // Focus reports let the game save when the player switches away; terminals that do not
  // know the sequence ignore it.
  std::fputs(on ? "\033[?1004h" : "\033[?1004l", stdout);
  std::fflush(stdout);
}

void Terminal::Close() {
  if (!screen_) return;
  mousemask(0, nullptr);
  curs_set(1);
  endwin();
  std::fputs(kReportingOff, stdout);
  std::fflush(stdout);
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  // Lowered only after curses is finished, so a crash during the steps above still restores the
  // terminal.
  g_active = 0;
  if (g_haveTermios) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
}

int Terminal::width() const { return screen_ ? COLS : 0; }
int Terminal::height() const { return screen_ ? LINES : 0; }

void Terminal::Invalidate() {
  if (screen_) clearok(curscr, TRUE);
}

void Terminal::Present(const Canvas& canvas) {
  if (!screen_) return;
  int w = std::min(canvas.width(), COLS), h = std::min(canvas.height(), LINES);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Cell& cell = canvas.at(x, y);
      // Writes nothing, so what curses already holds in this column stays.
      if (cell.ch == 0) continue;
      attr_t a = A_NORMAL;
      if (cell.style.attr & kBold) a |= A_BOLD;
      if (cell.style.attr & kDim) a |= A_DIM;
      if (cell.style.attr & kReverse) a |= A_REVERSE;
      if (cell.style.attr & kUnderline) a |= A_UNDERLINE;
      short pair = 0;
      if (color_ && (cell.style.fg != Ink::Default || cell.style.bg != Ink::Default)) {
        // One pair for each combination of the nine inks, counted from 1 because pair 0 is the
        // default: inks numbered 2 on 3 give 1 + 18 + 3 = 22. Pairs are made on first use, and an
        // index past the terminal's limit is drawn in pair 0.
        int index = 1 + static_cast<int>(cell.style.fg) * 9 + static_cast<int>(cell.style.bg);
        if (index < COLOR_PAIRS && index < 128) {
          if (!pairMade_[index]) {
            init_pair(static_cast<short>(index), CursesInk(cell.style.fg, defaultColors_, false),
                      CursesInk(cell.style.bg, defaultColors_, true));
            pairMade_[index] = true;
          }
          pair = static_cast<short>(index);
        }
      }
      wchar_t wc[2] = {static_cast<wchar_t>(cell.ch), 0};
      cchar_t cc;
      setcchar(&cc, wc, a, pair, nullptr);
      mvwadd_wch(stdscr, y, x, &cc);
    }
  }
  // curses sends only what differs from its picture of the terminal, so rewriting the whole canvas
  // above costs little output.
  wnoutrefresh(stdscr);
  doupdate();
}

Terminal::Wake Terminal::Wait(double seconds) {
  // Written this way round so that NaN, like a negative time, becomes 0 and the call only polls.
  if (!(seconds > 0)) seconds = 0;
  struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
  struct timespec ts;
  // Past a day is for ever: only input or a signal wakes the shell.
  const bool forever = !(seconds < 86400);
  if (!forever) {
    ts.tv_sec = static_cast<time_t>(seconds);
    // The fraction in nanoseconds: 1.25 s gives tv_sec 1 and tv_nsec 250000000.
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  }
  int r = ::ppoll(&fd, 1, forever ? nullptr : &ts, nullptr);
  if (r < 0) return errno == EINTR ? Wake::Interrupted : Wake::HangUp;
  if (r == 0) return Wake::Timeout;
  if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) return Wake::HangUp;
  return Wake::Ready;
}

// True means something was taken from the queue, even when e stays None, as for an unmapped key or
// a control character. A caller draining the queue goes on until false.
bool Terminal::Next(Event& e) {
  if (!screen_) return false;
  e = Event{};
  wint_t ch = 0;
  int r = wget_wch(stdscr, &ch);
  if (r == ERR) return false;
  if (r == KEY_CODE_YES) {
    switch (static_cast<int>(ch)) {
      case KEY_UP:
        e.kind = Event::Up;
        break;
      case KEY_DOWN:
        e.kind = Event::Down;
        break;
      case KEY_LEFT:
        e.kind = Event::Left;
        break;
      case KEY_RIGHT:
        e.kind = Event::Right;
        break;
      case KEY_BTAB:
        e.kind = Event::BackTab;
        break;
      case KEY_ENTER:
        e.kind = Event::Enter;
        break;
      case KEY_PPAGE:
        e.kind = Event::PageUp;
        break;
      case KEY_NPAGE:
        e.kind = Event::PageDown;
        break;
      case KEY_HOME:
        e.kind = Event::Home;
        break;
      case KEY_END:
        e.kind = Event::End;
        break;
      case KEY_BACKSPACE:
        e.kind = Event::Backspace;
        break;
      case KEY_RESIZE:
        e.kind = Event::Resize;
        break;
      case kFocusIn:
        e.kind = Event::FocusIn;
        break;
      case kFocusOut:
        e.kind = Event::FocusOut;
        break;
      case KEY_MOUSE: {
        MEVENT m;
        if (getmouse(&m) != OK) break;
        if (m.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) {
          e.kind = Event::Click;
          e.x = m.x;
          e.y = m.y;
        } else if (m.bstate & kWheelUp) {
          e.kind = Event::WheelUp;
        } else if (m.bstate & kWheelDown) {
          e.kind = Event::WheelDown;
        }
        break;
      }
      default:
        break;
    }
    return true;
  }
  switch (ch) {
    case L'\t':
      e.kind = Event::Tab;
      break;
    case L'\r':
    case L'\n':
      e.kind = Event::Enter;
      break;
    case 27:
      e.kind = Event::Escape;
      break;
    case 8:
    case 127:
      e.kind = Event::Backspace;
      break;
    default:
      if (ch >= 32 && ch != 127) {
        e.kind = Event::Char;
        e.ch = static_cast<char32_t>(ch);
      }
      break;
  }
  return true;
}

// Gives the terminal back as Close does but keeps the SCREEN for Resume. g_active goes down
// because a crash while suspended must not write reset bytes over another program's screen.
void Terminal::Suspend() {
  if (!screen_) return;
  Reporting(false);
  curs_set(1);
  endwin();
  std::fputs(kReportingOff, stdout);
  std::fflush(stdout);
  g_active = 0;
  if (g_haveTermios) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
}

void Terminal::Resume() {
  if (!screen_) return;
  // Raised before the modes change, so a crash halfway through is still undone.
  g_active = 1;
  reset_prog_mode();
  curs_set(0);
  clearok(curscr, TRUE);
  refresh();
  // The mouse reporting is part of curses' own mode; the focus reports are ours.
  mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED | kWheelUp | kWheelDown, nullptr);
  Reporting(true);
}

}  // namespace tui
