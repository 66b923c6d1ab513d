#include "shells/tui/Tui.h"

#include <langinfo.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/DebugLog.h"
#include "platform/Localization.h"
#include "platform/Object.h"
#include "platform/PrefsStore.h"
#include "platform/Scene.h"
#include "shells/common/SaveTrouble.h"
#include "shells/tui/FileShare.h"
#include "shells/tui/Input.h"
#include "shells/tui/Terminal.h"
#include "shells/tui/Text.h"
#include "shells/tui/View.h"

namespace tui {

using platform::Object;

namespace {

constexpr double kMessageSeconds = 8;
// A frame that comes late (a slow terminal, the machine busy) passes the time that really went
// by, so the game's timers keep to the clock; past this much it is a stop, not a delay.
constexpr double kLongestFrame = 0.25;
// Empty reads in a row after the terminal said "ready": the input is gone (end of file).
constexpr int kEmptyReadsForHangUp = 100;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool Utf8Ctype() {
  const char* cs = nl_langinfo(CODESET);
  return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// Cyrillic needs a UTF-8 character type whatever the environment says; numbers never go
// through the locale, but the C one keeps any library call that does from changing a digit.
bool SetUpLocale() {
  std::setlocale(LC_ALL, "");
  if (!Utf8Ctype())
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "ru_RU.UTF-8"})
      if (std::setlocale(LC_CTYPE, name) && Utf8Ctype()) break;
  std::setlocale(LC_NUMERIC, "C");
  return Utf8Ctype();
}

std::string Directory(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

class Shell {
 public:
  Shell(app::Game& game, Terminal& term, int fps) : game_(game), term_(term), fps_(fps) {
    game_.runtime().onSceneChanged = [this] { SceneChanged(); };
  }
  ~Shell() { game_.runtime().onSceneChanged = nullptr; }

  // Plays until the player or a signal ends it; the game's quit handling has run on return.
  void Run();
  std::string farewell;  // said after the terminal is given back

 private:
  std::vector<Object*> Roots() const;
  void SceneChanged();
  void RunFrame(float seconds);
  void Draw(bool force = false);
  void Handle(const Event& e);
  void Suspend();
  // A line typed into an input: the keys go to it, not to the screen, until Enter or Esc.
  bool Typing(const Event& e);
  void ShowTyping();
  void Say(const std::string& message) {
    sceneMessage_ = message;
    sceneMessageUntil_ = Now() + kMessageSeconds;
    dirty_ = true;
  }

  void Ask(Object* target);
  void Answer(bool yes);

  app::Game& game_;
  Terminal& term_;
  int fps_;
  // The question before a destructive press: a window of the shell's own, over the scene.
  std::unique_ptr<Object> asking_;
  Object* askYes_ = nullptr;
  Object* askNo_ = nullptr;
  Object* asked_ = nullptr;  // the scene's button waiting for the answer
  int scroll_ = 0;
  WindowTracker windows_;
  Highlights highlights_;
  std::vector<Object*> open_;
  const Object* top_ = nullptr;
  View view_;
  const Object* focused_ = nullptr;  // compared with live targets only, never followed
  Object* typingInto_ = nullptr;     // the input being typed into; cleared with the scene
  std::u32string typed_;
  uint64_t drawnRevision_ = 0;
  bool dirty_ = true;
  bool quit_ = false;
  std::string message_, sceneMessage_;
  double sceneMessageUntil_ = 0;
  int width_ = -1, height_ = -1;
};

std::vector<Object*> Shell::Roots() const {
  std::vector<Object*> roots;
  if (platform::Scene* s = game_.runtime().scene())
    for (auto& r : s->roots) roots.push_back(r.get());
  for (auto& r : game_.runtime().persistent()) roots.push_back(r.get());
  // Layers of the services (the advert's banner and overlay) are drawn over the scene.
  for (auto& r : game_.runtime().layers()) roots.push_back(r.get());
  if (asking_) roots.push_back(asking_.get());
  return roots;
}

void Shell::Ask(Object* target) {
  asking_ = std::make_unique<Object>("confirm", "panel");
  Object* question = asking_->AddChild(std::make_unique<Object>("confirmQuestion", "text"));
  question->SetText(target->confirm);
  Object* row = asking_->AddChild(std::make_unique<Object>("confirmButtons", "group"));
  row->layout = "row";
  askYes_ = row->AddChild(std::make_unique<Object>("confirmYes", "button"));
  askYes_->SetText(!target->text().empty() ? target->text() : target->label);
  askYes_->style = "danger";
  askNo_ = row->AddChild(std::make_unique<Object>("confirmNo", "button"));
  const platform::LocalizationTable& table = game_.services().localization();
  askNo_->SetText(table.Has(table.language(), "Screen.ConfirmCancel")
                      ? table.Get("Screen.ConfirmCancel")
                      : std::string("Cancel"));
  askNo_->style = "close";
  // Only for the renderer: a press of these two never reaches the runtime.
  for (Object* b : {askYes_, askNo_}) {
    platform::Binding bind;
    bind.action = [] {};
    b->onClick().push_back(bind);
  }
  asked_ = target;
  dirty_ = true;
}

void Shell::Answer(bool yes) {
  Object* target = asked_;
  asking_.reset();
  askYes_ = askNo_ = asked_ = nullptr;
  dirty_ = true;
  if (!yes || !target) return;
  std::string why = game_.runtime().Press(target);
  if (!why.empty()) game_.log().Write(why);
}

void Shell::SceneChanged() {
  // The old scene's objects are gone: nothing that pointed into them may be used again.
  windows_.Reset();
  highlights_.Reset();
  open_.clear();
  top_ = nullptr;
  focused_ = nullptr;
  typingInto_ = nullptr;
  view_ = View{};
  dirty_ = true;
  // A question about a button of the old scene has nothing left to press.
  asking_.reset();
  askYes_ = askNo_ = asked_ = nullptr;
  scroll_ = 0;
}

// Longer than any code the game reads; a paste beyond it is cut, never kept growing.
constexpr size_t kLongestTyped = 65536;

void Shell::ShowTyping() {
  std::string line = tui::Say(Phrase::Typing, game_.services().localization().language());
  const auto fill = [&line](const std::string& mark, const std::string& value) {
    const size_t at = line.find(mark);
    if (at != std::string::npos) line.replace(at, mark.size(), value);
  };
  fill("{hint}", typingInto_ ? typingInto_->text() : "");
  // The end of a long line is where the typing happens.
  std::u32string shown = typed_.size() > 60 ? U"…" + typed_.substr(typed_.size() - 59) : typed_;
  fill("{text}", EncodeUtf8(shown));
  sceneMessage_ = line;
  sceneMessageUntil_ = Now() + 3600;
  dirty_ = true;
}

bool Shell::Typing(const Event& e) {
  if (!typingInto_) return false;
  switch (e.kind) {
    case Event::Char:
      if (typed_.size() < kLongestTyped) typed_ += e.ch;
      break;
    case Event::Backspace:
      if (!typed_.empty()) typed_.pop_back();
      break;
    case Event::Escape:
      typingInto_ = nullptr;
      sceneMessageUntil_ = 0;
      dirty_ = true;
      return true;
    case Event::Enter: {
      Object* input = typingInto_;
      typingInto_ = nullptr;
      sceneMessageUntil_ = 0;
      dirty_ = true;
      std::string why = game_.runtime().Enter(input, EncodeUtf8(typed_));
      if (!why.empty()) game_.log().Write(why);
      return true;
    }
    default:
      return false;  // resizes, focus and clicks go on as ever
  }
  ShowTyping();
  return true;
}

void Shell::RunFrame(float seconds) {
  try {
    game_.runtime().Frame(seconds);
  } catch (const std::exception& e) {
    // A scene that cannot be loaded leaves the current one running; the player is told.
    game_.log().Write(std::string("frame: ") + e.what());
    Say(e.what());
  }
}

void Shell::Draw(bool force) {
  double now = Now();
  std::string message = shells::SaveTrouble(game_.prefs(), game_.services().localization());
  if (message.empty() && now < sceneMessageUntil_) message = sceneMessage_;
  if (message != message_) {
    message_ = message;
    dirty_ = true;
  }
  if (term_.width() != width_ || term_.height() != height_) dirty_ = true;
  uint64_t revision = Object::LatestRevision();
  bool treeChanged = revision != drawnRevision_;
  bool expired = now >= highlights_.NextEnd();
  if (!force && !dirty_ && !treeChanged && !expired) return;

  std::vector<Object*> roots = Roots();
  if (treeChanged || expired) highlights_.Update(roots, now);
  if (treeChanged || dirty_) open_ = windows_.Update(roots);
  drawnRevision_ = revision;
  dirty_ = false;
  width_ = term_.width();
  height_ = term_.height();

  ViewInput in;
  in.roots = roots;
  in.windows = open_;
  in.highlights = &highlights_;
  in.language = game_.services().localization().language();
  in.message = message_;
  in.focused = focused_;
  const Object* top = open_.empty() ? nullptr : open_.back();
  if (top != top_) scroll_ = 0;  // a window opens at its top
  in.scroll = scroll_;
  View view = Render(in, width_, height_);
  scroll_ = view.scroll;

  // A window that has just opened takes the focus; otherwise the focus stays where it was while
  // it is in reach, and falls to the top window's first button when it is not.
  bool newTop = top != top_;
  top_ = top;
  int keep = focused_ ? view.Find(focused_) : -1;
  if (keep >= 0 && !view.targets[keep].enabled) keep = -1;
  if (newTop || keep < 0) {
    const Object* chosen = nullptr;
    for (int i : view.reach)
      if (view.targets[i].enabled && view.targets[i].layer == view.topLayer) {
        chosen = view.targets[i].object;
        break;
      }
    if (!chosen && keep >= 0) chosen = focused_;
    if (!chosen)
      for (int i : view.reach)
        if (view.targets[i].enabled) {
          chosen = view.targets[i].object;
          break;
        }
    if (chosen != focused_) {
      focused_ = chosen;
      in.focused = focused_;
      view = Render(in, width_, height_);
    }
  }
  if (!(view.canvas == view_.canvas)) term_.Present(view.canvas);
  view_ = std::move(view);
}

void Shell::Handle(const Event& e) {
  app::Runtime& rt = game_.runtime();
  switch (e.kind) {
    case Event::None:
      return;
    case Event::Resize:
      term_.Invalidate();
      view_ = View{};  // the next canvas differs: write all of it
      dirty_ = true;
      return;
    case Event::FocusIn:
    case Event::FocusOut:
      rt.Focus(e.kind == Event::FocusIn);
      return;
    default:
      break;
  }
  if (Typing(e)) {
    Draw();
    return;
  }
  Action a = Route(view_, focused_, e);
  try {
    switch (a.kind) {
      case Action::None:
        return;
      case Action::Quit:
        quit_ = true;
        return;
      case Action::Focus:
        focused_ = a.object;
        dirty_ = true;
        break;
      case Action::Scroll:
        scroll_ = std::max(0, scroll_ + static_cast<int>(a.value));
        dirty_ = true;
        break;
      case Action::Press: {
        focused_ = a.object;
        dirty_ = true;
        if (asking_ && (a.object == askYes_ || a.object == askNo_)) {
          Answer(a.object == askYes_);
          break;
        }
        if (!a.object->confirm.empty()) {
          Ask(a.object);
          break;
        }
        if (a.object->kind() == "input" && a.object->interactable()) {
          typingInto_ = a.object;
          typed_.clear();
          ShowTyping();
          break;
        }
        std::string why = rt.Press(a.object);
        if (!why.empty()) game_.log().Write(why);
        break;
      }
      case Action::Slide: {
        focused_ = a.object;
        dirty_ = true;
        std::string why = rt.Slide(a.object, a.value);
        if (!why.empty()) game_.log().Write(why);
        break;
      }
    }
  } catch (const std::exception& ex) {
    game_.log().Write(std::string("input: ") + ex.what());
    Say(ex.what());
  }
  // The next key of the same burst must meet the screen as this one left it.
  Draw();
}

void Shell::Suspend() {
  // Ctrl-Z: the game is paused (and saves) before the terminal goes back to the shell.
  game_.runtime().Pause(true);
  term_.Suspend();
  ::raise(SIGSTOP);
  term_.Resume();
  game_.runtime().Pause(false);
  view_ = View{};
  dirty_ = true;
}

void Shell::Run() {
  app::Runtime& rt = game_.runtime();
  const double period = 1.0 / fps_;
  // Frames run while the game has something to do and at the deadlines it names; in between the
  // shell sleeps until input, a signal, or the end of one of its own highlights and messages.
  double last = Now() - period, next = Now();
  double slept = 0;  // what the game asked the shell to wait after the last frame
  int emptyReads = 0;
  auto frame = [&](double now) {
    // A late frame passes the time that went by, up to a stop's worth past what was planned
    // (after a sleep with nothing pending the time slept changes nothing).
    const double longest = std::isinf(slept) ? kLongestFrame : slept + kLongestFrame;
    RunFrame(static_cast<float>(std::clamp(now - last, 0.0, longest)));
    last = now;
    slept = rt.NextFrameIn();
    next = last + std::max(period, slept);
  };
  while (!quit_) {
    if (signals::QuitSignal()) break;
    if (signals::TakeSuspend()) {
      Suspend();
      last = Now() - period;
      next = Now();
    }
    double now = Now();
    if (now >= next) {
      frame(now);
      if (rt.quitRequested()) break;
      Draw();
    }
    const double shellDeadline =
        std::min(highlights_.NextEnd(), sceneMessageUntil_ > now ? sceneMessageUntil_ : next);
    Terminal::Wake wake = term_.Wait(std::min(next, shellDeadline) - Now());
    if (wake == Terminal::Wake::HangUp) break;
    if (wake == Terminal::Wake::Timeout) {
      if (Now() < next) Draw();  // a highlight or a message ran out
      continue;
    }
    bool any = false;
    Event e;
    while (!quit_ && term_.Next(e)) {
      // What the input starts must wait from now: the time slept goes to the game first.
      if (!any && Now() - last > period) {
        frame(Now());
        if (rt.quitRequested()) break;
      }
      any = true;
      Handle(e);
    }
    if (any) next = std::min(next, last + period);
    if (wake == Terminal::Wake::Ready) {
      emptyReads = any ? 0 : emptyReads + 1;
      if (emptyReads >= kEmptyReadsForHangUp) break;
    }
    if (rt.quitRequested()) break;
  }
  // However the game ends, it ends through its own quit handling, which saves the life.
  rt.QuitApplication();
  if (!game_.prefs().Save())
    farewell = shells::SaveTrouble(game_.prefs(), game_.services().localization()) + " (" +
               game_.prefs().lastError() + ")";
}

}  // namespace

app::OptionParser Options(ShellOptions& options) {
  app::OptionParser parser("streetlife",
                           "Plays the game in this terminal; the life is saved when it ends.");
  app::AddGameOptions(parser, options.game);
  app::AddFrameRate(parser, options.fps);
  parser.Text("--log", "FILE",
              "write the debug log to FILE (default: streetlife.log beside the "
              "saved life)",
              options.logFile);
  return parser;
}

int Main(int argc, char** argv, std::span<const app::Subcommand> subcommands) {
  ShellOptions shell;
  app::OptionParser parser = Options(shell);
  app::AddSubcommands(parser, subcommands);
  if (std::optional<int> status = parser.Run(argc, argv, std::cout, std::cerr)) return *status;
  app::GameOptions options = std::move(shell.game);
  const int fps = shell.fps;
  const bool memoryPrefs = options.memoryPrefs;
  std::string logFile = shell.logFile;
  // Sharing (the summary, a life's code) writes a file beside the saved life and says where.
  auto fileShare = std::make_unique<FileShare>(Directory(
      options.prefsFile.empty() ? platform::FilePrefsStore::DefaultPath() : options.prefsFile));
  const FileShare& shared = *fileShare;
  options.share = std::move(fileShare);

  if (!SetUpLocale()) {
    std::cerr << "streetlife: no UTF-8 locale is available (tried the environment's and "
                 "C.UTF-8); the terminal game needs one\n";
    return 1;
  }

  // The debug log would draw over the screen on stderr; it goes to a file beside the store.
  auto gameLog = std::make_unique<platform::DebugLog>();
  platform::DebugLog& log = *gameLog;
  log.SetStderr(false);
  if (logFile.empty() && !memoryPrefs)
    logFile = Directory(options.prefsFile.empty() ? platform::FilePrefsStore::DefaultPath()
                                                  : options.prefsFile) +
              "/streetlife.log";
  if (!logFile.empty()) {
    std::error_code ignored;  // a folder that cannot be made only costs the log
    std::filesystem::create_directories(Directory(logFile), ignored);
    log.OpenFile(logFile);
  }

  signals::Install();
  std::unique_ptr<app::Game> game;
  try {
    options.log = std::move(gameLog);
    game = std::make_unique<app::Game>(std::move(options));
  } catch (const std::exception& e) {
    std::cerr << "streetlife: " << e.what() << "\n";
    return 1;
  }

  std::string failure, farewell;
  {
    Terminal term;
    std::string error;
    if (!term.Open(error)) {
      std::cerr << "streetlife: " << error << "\n";
      return 1;
    }
    Shell shell(*game, term, fps);
    try {
      shell.Run();
      farewell = shell.farewell;
    } catch (const std::exception& e) {
      failure = e.what();
      // Whatever broke, the life is still worth saving.
      try {
        game->runtime().QuitApplication();
        game->prefs().Save();
      } catch (const std::exception& again) {
        failure += std::string("; saving failed too: ") + again.what();
      }
    }
  }  // the terminal is given back here, before anything is printed
  // What was handed on, printed where it can be copied now that the screen is gone.
  for (const FileShare::Written& w : shared.written()) {
    std::string text = w.text;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::cout << "streetlife: written to " << w.path << ":\n" << text << "\n";
  }
  if (!failure.empty()) {
    std::cerr << "streetlife: " << failure << "\n";
    return 1;
  }
  if (!farewell.empty()) {
    std::cerr << "streetlife: " << farewell << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tui
