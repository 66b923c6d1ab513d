#include "shells/web/Bridge.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/DebugLog.h"
#include "platform/Facets.h"
#include "platform/Localization.h"
#include "platform/NumberText.h"
#include "platform/Object.h"
#include "platform/PrefsStore.h"
#include "platform/Scene.h"
#include "shells/common/SaveTrouble.h"
#include "shells/common/Screen.h"
#include "shells/web/JsonText.h"

namespace web {

using platform::Json;
using platform::Object;
using shells::ShellText;

namespace {

// The browser's own name for what went wrong ("QuotaExceededError"), the part of the store's
// reason worth showing beside the game's words: whoever reports the trouble can name it.
std::string ErrorName(const std::string& error) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (size_t at = error.find("Error"); at != std::string::npos; at = error.find("Error", at + 1)) {
    size_t start = at;
    while (start > 0 && letter(error[start - 1])) --start;
    const size_t end = at + 5;
    if (start < at && error[start] >= 'A' && error[start] <= 'Z' &&
        (end == error.size() || !letter(error[end])))
      return error.substr(start, end - start);
  }
  return "";
}

// The page's <html lang>: screen readers pick their voice by it.
std::string LanguageTag(const std::string& language) {
  if (language == "Russian") return "ru";
  if (language == "English") return "en";
  return "";
}

}  // namespace

Bridge::Bridge(app::GameOptions options) {
  try {
    game_ = std::make_unique<app::Game>(std::move(options));
  } catch (const std::exception& e) {
    startupError_ = e.what();
    game_.reset();
    return;
  }
  // The old scene's objects are freed right after this is told; no handle may reach them.
  game_->runtime().onSceneChanged = [this] {
    objects_.clear();
    deferred_.clear();
    handles_.clear();
    roots_.clear();
    children_.clear();
    treeSent_ = false;
  };
}

Bridge::~Bridge() {
  if (game_) game_->runtime().onSceneChanged = nullptr;
}

std::vector<Object*> Bridge::Roots() const {
  std::vector<Object*> roots;
  app::Runtime& rt = game_->runtime();
  if (platform::Scene* scene = rt.scene())
    for (auto& r : scene->roots) roots.push_back(r.get());
  for (auto& p : rt.persistent()) roots.push_back(p.get());
  // The services' own trees (the advert's banner and overlay) come last: drawn over the scene.
  for (auto& l : rt.layers()) roots.push_back(l.get());
  return roots;
}

void Bridge::Describe(std::string& out, const Object& o, size_t handle, Children children) {
  out += "{\"h\":";
  AppendJsonNumber(out, uint64_t{handle});
  for (const platform::Facet& f : platform::Facets()) {
    if (!f.pageName || (f.carried && !f.carried(o))) continue;
    out += ",\"";
    out += f.pageName;
    out += "\":";
    AppendJson(out, f.get(o));
  }
  // What the page shows as it is, worked out here so that both shells write numbers alike.
  if (o.kind() == "image") {
    out += ",\"percent\":";
    AppendJsonString(out, shells::PercentText(o.fillAmount()));
  }
  if (o.kind() == "slider") {
    out += ",\"valueText\":";
    AppendJsonString(out, platform::ToText(o.value()));
  }
  if (!o.onClick().empty()) out += ",\"tap\":true";
  if (shells::ClosesWindow(o)) out += ",\"closes\":true";
  if (children == Children::Later && o.kind() == "panel" && !o.activeSelf()) {
    // A window that is not open: its contents are described when the page first shows it.
    deferred_[handle] = true;
    out += ",\"deferred\":true}";
    return;
  }
  if (children != Children::None) {
    out += ",\"children\":[";
    bool first = true;
    for (auto& child : o.children()) {
      size_t h = objects_.size();
      objects_.push_back(child.get());
      deferred_.push_back(false);
      handles_[child.get()] = h;
      children_[handle].push_back(child.get());
      children_.emplace_back();
      if (!first) out += ',';
      first = false;
      Describe(out, *child, h, Children::All);
    }
    out += ']';
  }
  out += '}';
}

Json Bridge::Notice() const {
  const platform::LocalizationTable& texts = game_->services().localization();
  Json n = Json::object();
  std::string save = shells::SaveTrouble(game_->prefs(), texts);
  if (const std::string name = ErrorName(saveError_); !save.empty() && !name.empty())
    save += " (" + name + ")";
  n["save"] = save;
  n["error"] = sceneError_;
  n["quit"] = quit_;
  n["lang"] = LanguageTag(texts.language());
  // The shell's own words, so that the page needs no table of its own.
  n["dismiss"] = ShellText(texts, "Web.Dismiss", "OK");
  // Only what is sure: whether the life was saved is the save notice's to say.
  n["closed"] = ShellText(texts, "Web.Closed", "The game is closed.");
  n["again"] = ShellText(texts, "Web.PlayAgain", "Play again");
  n["update"] = ShellText(texts, "Web.UpdateReady", "A new version of the game is ready.");
  n["reload"] = ShellText(texts, "Web.Reload", "Reload");
  n["cancel"] = ShellText(texts, "Screen.ConfirmCancel", "Cancel");
  return n;
}

std::string Bridge::Frame(double seconds) {
  if (!game_) return "";
  double dt = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  // A wait the game asked for is game time; a wait with nothing pending may pass as a stall.
  const double longest = std::isfinite(planned_) ? planned_ + kMaxFrameSeconds : kMaxFrameSeconds;
  if (dt > longest) dt = longest;
  if (!quit_) {
    try {
      game_->runtime().Frame(static_cast<float>(dt));
    } catch (const std::exception& e) {
      // A scene that cannot be built leaves the current one running; the player is told why.
      sceneError_ = e.what();
      ++noticeRevision_;
      game_->log().Write(std::string("web: ") + e.what());
    }
    AfterInput();
  }
  planned_ = NextFrameIn();
  return Report();
}

double Bridge::NextFrameIn() const {
  if (!game_ || quit_) return std::numeric_limits<double>::infinity();
  return game_->runtime().NextFrameIn();
}

void Bridge::AfterInput() {
  if (game_->runtime().quitRequested() && !quit_) Quit();
}

std::string Bridge::Report() {
  if (!game_) return "";
  if (std::string storeError = game_->prefs().lastError();
      storeError != saveError_ || game_->prefs().lastSaveFault() != saveFault_) {
    saveError_ = std::move(storeError);
    saveFault_ = game_->prefs().lastSaveFault();
    ++noticeRevision_;
  }
  if (const std::string& language = game_->services().localization().language();
      language != language_) {
    language_ = language;
    ++noticeRevision_;
  }

  // Objects kept across scenes join the roots without any object changing.
  if (treeSent_ && Roots() != roots_) treeSent_ = false;

  // The report's members, without the braces around them.
  std::string out;
  if (!treeSent_) {
    out = Rebuild();
  } else if (Object::LatestRevision() != reported_) {
    // Walk from the roots: every object reached is alive, whatever a handle might say.
    std::string changed;
    bool restructured = false;
    for (const Object* r : roots_)
      r->ForEach([&](const Object& o) {
        if (restructured) return false;
        auto it = handles_.find(&o);
        // A window the page has not built yet: only its own facets are news.
        const bool deferred = it != handles_.end() && deferred_[it->second];
        if (o.revision() > reported_) {
          std::vector<const Object*> now;
          for (auto& c : o.children()) now.push_back(c.get());
          if (it == handles_.end() || (!deferred && now != children_[it->second])) {
            restructured = true;
            return false;
          }
          if (!changed.empty()) changed += ',';
          Describe(changed, o, it->second, Children::None);
        }
        return !deferred;
      });
    if (restructured) {
      out = Rebuild();
    } else {
      reported_ = Object::LatestRevision();
      if (!changed.empty()) out = Partial() + changed + "]";
    }
  }

  if (noticeReported_ != noticeRevision_) {
    if (out.empty()) out = Partial() + "]";
    out += ",\"notice\":";
    AppendJson(out, Notice());
    noticeReported_ = noticeRevision_;
  }
  return out.empty() ? std::string() : "{" + out + "}";
}

std::string Bridge::Partial() const {
  std::string out = "\"gen\":";
  AppendJsonNumber(out, uint64_t{generation_});
  out += ",\"full\":false,\"objects\":[";
  return out;
}

std::string Bridge::Rebuild() {
  objects_.clear();
  deferred_.clear();
  handles_.clear();
  children_.clear();
  roots_ = Roots();
  ++generation_;
  std::string tree = "\"gen\":";
  AppendJsonNumber(tree, uint64_t{generation_});
  tree += ",\"full\":true,\"roots\":[";
  for (Object* r : roots_) {
    size_t h = objects_.size();
    objects_.push_back(r);
    deferred_.push_back(false);
    handles_[r] = h;
    children_.emplace_back();
    if (h > 0) tree += ',';
    Describe(tree, *r, h, deferWindows_ ? Children::Later : Children::All);
  }
  tree += ']';
  reported_ = Object::LatestRevision();
  treeSent_ = true;
  return tree;
}

std::string Bridge::Expand(uint32_t generation, uint32_t handle) {
  if (!game_ || !treeSent_ || generation != generation_ || handle >= objects_.size() ||
      !deferred_[handle])
    return "";
  deferred_[handle] = false;
  children_[handle].clear();
  std::string out;
  Describe(out, *objects_[handle], handle, Children::All);
  return out;
}

Object* Bridge::Resolve(uint32_t generation, uint32_t handle, std::string& why) const {
  if (!game_) {
    why = "the game is not running";
    return nullptr;
  }
  if (quit_) {
    why = "the game is closed";
    return nullptr;
  }
  if (!treeSent_ || generation != generation_) {
    why = "the screen has changed since (tree " + std::to_string(generation) + ", now " +
          std::to_string(generation_) + ")";
    return nullptr;
  }
  if (handle >= objects_.size()) {
    why = "no object with handle " + std::to_string(handle);
    return nullptr;
  }
  return objects_[handle];
}

std::string Bridge::Press(uint32_t generation, uint32_t handle) {
  std::string why;
  Object* o = Resolve(generation, handle, why);
  if (!o) return why;
  try {
    why = game_->runtime().Press(o);
  } catch (const std::exception& e) {
    why = e.what();
    game_->log().Write("web: pressing " + o->id() + ": " + why);
  }
  AfterInput();
  return why;
}

std::string Bridge::Slide(uint32_t generation, uint32_t handle, double value) {
  std::string why;
  Object* o = Resolve(generation, handle, why);
  if (!o) return why;
  if (!std::isfinite(value)) return "not a number";
  try {
    why = game_->runtime().Slide(o, static_cast<float>(value));
  } catch (const std::exception& e) {
    why = e.what();
    game_->log().Write("web: moving " + o->id() + ": " + why);
  }
  AfterInput();
  return why;
}

std::string Bridge::Enter(uint32_t generation, uint32_t handle, const std::string& text) {
  std::string why;
  Object* o = Resolve(generation, handle, why);
  if (!o) return why;
  try {
    why = game_->runtime().Enter(o, text);
  } catch (const std::exception& e) {
    why = e.what();
    game_->log().Write("web: entering into " + o->id() + ": " + why);
  }
  AfterInput();
  return why;
}

void Bridge::Guarded(const char* what, const std::function<void()>& step) {
  // A throw must not unwind into the page's event handler: the game would stop there unseen.
  try {
    step();
  } catch (const std::exception& e) {
    sceneError_ = e.what();
    ++noticeRevision_;
    game_->log().Write(std::string("web: ") + what + ": " + e.what());
  }
}

void Bridge::Pause(bool paused) {
  if (!game_ || quit_) return;
  Guarded("pause", [&] { game_->runtime().Pause(paused); });
  AfterInput();
}

void Bridge::Focus(bool focused) {
  if (!game_ || quit_) return;
  Guarded("focus", [&] { game_->runtime().Focus(focused); });
  AfterInput();
}

void Bridge::Quit() {
  if (!game_ || quit_) return;
  quit_ = true;
  ++noticeRevision_;
  Guarded("quit", [&] { game_->runtime().QuitApplication(); });
}

}  // namespace web
