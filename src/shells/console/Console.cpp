/*
 * Drives a game by text commands. Run reads lines and gives each to Execute, which splits off the
 * first word; Dispatch then finds that word's handler in the table of Commands(). Handlers that
 * take a path go through Resolve, which walks from a component or a `#id` object to the value
 * named. Time passes through RunFrames and Advance; in sleeping mode the steps not yet run wait in
 * owed_, and Execute has CatchUp settle them before a command that does not itself pass time. An
 * error sets failed_, which decides the exit status, and finished_ ends the loop.
 */
#include "shells/console/Console.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Options.h"
#include "core/LifeCode.h"
#include "platform/DebugLog.h"
#include "platform/Facets.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Reflect.h"

namespace console {

using platform::Json;
using platform::Object;

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  // Text of blanks alone has no first character to cut from, so it returns before the positions
  // are used.
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// " slide  #bar  0.5 " gives "slide" and "#bar  0.5": both parts are trimmed, and blanks inside
// the second stay. A single word leaves the second part empty.
std::pair<std::string, std::string> SplitWord(const std::string& s) {
  std::string t = Trim(s);
  size_t sp = t.find_first_of(" \t");
  if (sp == std::string::npos) return {t, ""};
  return {t.substr(0, sp), Trim(t.substr(sp + 1))};
}

using platform::Fail;
using platform::Result;

// One step of a path: a name, or an index in brackets.
struct Step {
  // Empty for an index step, whose position is in `index`.
  std::string name;
  bool isIndex = false;
  size_t index = 0;
};

// "a.b[2].c" gives the names a and b, the index 2 and the name c. Empty names add no step, so a
// path of dots alone ends as an empty path, which is an error.
Result<std::vector<Step>> ParsePath(const std::string& path) {
  std::vector<Step> steps;
  size_t i = 0;
  std::string current;
  auto flush = [&] {
    // After a "]" no name is pending, so the "." in "b[2].c" must not add an empty step.
    if (!current.empty()) steps.push_back({current});
    current.clear();
  };
  while (i < path.size()) {
    char c = path[i];
    if (c == '.') {
      flush();
      ++i;
    } else if (c == '[') {
      flush();
      size_t close = path.find(']', i);
      if (close == std::string::npos) return Fail("unclosed [ in " + path);
      std::string digits = path.substr(i + 1, close - i - 1);
      // Digits alone rule out signs and blanks, and nine of them at most stay below 1,000,000,000,
      // so std::stoul cannot overflow.
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
          digits.size() > 9)
        return Fail("bad index [" + digits + "] in " + path);
      steps.push_back({"", true, std::stoul(digits)});
      i = close + 1;
    } else {
      current += c;
      ++i;
    }
  }
  // The last name has no "." or "[" behind it to end it.
  flush();
  if (steps.empty()) return Fail("empty path");
  return steps;
}

// The root of a path: a whole component.
class ComponentRoot : public platform::FieldRef {
 public:
  explicit ComponentRoot(platform::Component* c) : c_(c) {}
  Json Get() const override { return platform::ComponentDump(*c_); }
  Result<> Set(const Json&, const platform::ReadContext&) override {
    return Fail("set a field of the component, not the component");
  }
  platform::FieldResult Member(const std::string& name) override {
    return platform::ComponentMember(c_, name);
  }
  // Call gets the component it invokes through this, and reports an error when the end of a path
  // gives null.
  platform::Component* AsComponent() const override { return c_; }

 private:
  // Not owned. Each command resolves its path anew, so the pointer need only last for one command.
  platform::Component* c_;
};

// The root of a `#id` path: a screen object.
class ObjectRoot : public platform::FieldRef {
 public:
  explicit ObjectRoot(Object* o) : o_(o) {}
  Json Get() const override { return platform::FacetReport(*o_); }
  Result<> Set(const Json&, const platform::ReadContext&) override {
    return Fail("set a facet of the object, not the object");
  }
  platform::FieldResult Member(const std::string& name) override {
    return platform::FacetRef(o_, name);
  }
  // Press, slide, type and SetActive reach the object through this.
  Object* AsObject() const override { return o_; }

 private:
  Object* o_;
};

// A value as one line of the console; text that is not UTF-8 (a hand-edited store, a broken
// table) shows with U+FFFD in place of the bad bytes instead of failing the command.
std::string Answer(const Json& value) {
  // An indent of -1 makes the library write the whole value on one line, as each answer must be.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A parse failure shows as a discarded value, which becomes an error holding the parser's reason
// and an excerpt of the text.
Result<Json> ParseArgument(const std::string& text) {
  std::string error;
  Json j = platform::ParseJson(text, &error);
  if (j.is_discarded()) return Fail("not JSON (" + error + "): " + platform::Excerpt(text));
  return j;
}

// A fault in one line: the first is the one that stopped the command.
std::string FirstFault(const std::vector<std::string>& errors) {
  return errors.empty() ? "failed" : errors.front();
}

}  // namespace

// A rate of 0 or less becomes 60, because Advance and RunFrames divide by it.
Console::Console(ConsoleOptions options)
    : fps_(options.fps > 0 ? options.fps : 60), sleeping_(options.sleeping) {
  // The console answers `log` with what the game wrote; nothing goes to stderr behind its back.
  auto log = std::make_unique<platform::DebugLog>();
  log->SetCapture(true);
  log->SetStderr(false);
  // The log has to be in the game's options before they are moved into the Game below; it replaces
  // one the caller may have put there.
  options.game.log = std::move(log);
  game_ = std::make_unique<app::Game>(std::move(options.game));
}

Console::~Console() = default;

// Makes one runtime frame that spans `frames` steps: at 60 fps, Advance(30) is a single frame of
// about half a second. A quit requested by then is carried out here and ends the run.
void Console::Advance(long long frames) {
  // A steady frame's time as a float, as steady frames always had; many as their exact sum.
  const float frame = 1.0f / static_cast<float>(fps_);
  game_->runtime().Frame(static_cast<double>(frames) * frame);
  // Counts calls to the runtime, not steps, so a merged stretch adds one.
  ++framesRun_;
  if (game_->runtime().quitRequested()) {
    game_->runtime().QuitApplication();
    finished_ = true;
  }
}

// Awake, it runs n frames of one step each. Sleeping, it adds n to owed_ and runs a frame only
// where the runtime wants one; what remains stays owed for the next call or for CatchUp.
void Console::RunFrames(long long n) {
  if (!sleeping_) {
    for (long long i = 0; i < n && !finished_; ++i) Advance(1);
    return;
  }
  owed_ += n;
  while (owed_ > 0 && !finished_) {
    const double in = game_->runtime().NextFrameIn();
    long long frames = 1;
    // A wait of zero or less means a frame is wanted now, and it takes a single step.
    if (in > 0) {
      // The first frame of the grid at or past the deadline; none within this stretch: sleep on.
      const double frame = 1.0f / static_cast<float>(fps_);
      // At 60 fps a deadline 0.05 s away is 3 steps. The 1e-9 keeps a quotient such as
      // 3.0000000001, off by rounding alone, from becoming 4.
      const double toDeadline = std::ceil(in / frame - 1e-9);
      // Compared as a double before the cast, so a huge or infinite wait returns here and never
      // reaches the conversion to long long.
      if (toDeadline > static_cast<double>(owed_)) return;
      // A wait of less than a billionth of a step comes out as 0, and a frame of 0 steps would not
      // reduce owed_.
      frames = std::max(1LL, static_cast<long long>(toDeadline));
    }
    Advance(frames);
    owed_ -= frames;
  }
}

// Runs the slept-through steps as one long frame, so the next command meets the game at its
// present time. Ten owed steps become one Advance(10); RunFrames left them because the next
// deadline lay beyond them.
void Console::CatchUp() {
  if (owed_ == 0 || finished_) return;
  Advance(owed_);
  owed_ = 0;
}

// Blank lines and lines starting with `#` give no answer at all; any other line gives one, with
// "error: " in front if the command failed.
std::optional<std::string> Console::Execute(const std::string& line) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == '#') return std::nullopt;
  auto [command, rest] = SplitWord(t);
  // These two add to the debt and work it off through RunFrames. A catch-up first would merge
  // their time into an extra frame the game had not asked for.
  const bool passesTime = command == "frames" || command == "seconds";
  if (sleeping_ && !passesTime) CatchUp();
  std::string answer;
  // Handlers report trouble as a failed Result, but the JSON library or the game may throw. Either
  // way it ends as an error line, and the run goes on with the next command.
  try {
    Result<std::string> done = Dispatch(command, rest);
    answer = done ? std::move(*done) : "error: " + FirstFault(done.errors());
  } catch (const nlohmann::json::exception&) {
    // The library's own text names its internals, not the player's input.
    answer = "error: the value cannot be read or shown as JSON";
  } catch (const std::exception& e) {
    answer = std::string("error: ") + e.what();
  }
  // One line per command, whatever the message held.
  for (char& c : answer)
    if (c == '\n' || c == '\r') c = ' ';
  // Testing the finished text counts caught exceptions and failed results alike.
  if (answer.rfind("error: ", 0) == 0) failed_ = true;
  // Whatever the command changed, the frames after it run.
  if (!passesTime) game_->runtime().Wake();
  // Advance carries out a quit requested by the time of a frame; a press or a call can request one
  // with no frame following, so it is done here as well.
  if (!finished_ && game_->runtime().quitRequested() && command != "event") {
    game_->runtime().QuitApplication();
    finished_ = true;
  }
  return answer;
}

// Each row holds a name, its arguments, what it answers and the handler. The table is static, so
// the span stays valid after the return.
std::span<const Console::Command> Console::Commands() {
  // The console's whole command set: `help`, `--help`, the unknown-command message and the
  // README's table are all this list.
  static const Command kCommands[] = {
      {"frames", "N", "ok after N frames", &Console::Frames},
      {"seconds", "S", "ok after round(S × fps) frames", &Console::Seconds},
      {"press", "REF",
       "ok after the object's on-click bindings ran; an error when it is hidden, disabled or "
       "unbound",
       &Console::PressObject},
      {"slide", "REF VALUE", "ok after setting a slider and running its binding",
       &Console::SlideObject},
      {"type", "REF TEXT", "ok after typing TEXT (the rest of the line) into an input box",
       &Console::TypeText},
      {"call", "PATH.OP [ARG]", "the result as JSON, or ok; several arguments as a JSON array",
       &Console::Call},
      {"get", "PATH", "the value as JSON (an object as its facets)", &Console::Get},
      {"set", "PATH JSON", "ok once the field or facet holds the value", &Console::Set},
      {"status", "", "the status box's text", &Console::Status},
      {"scene", "", "the scene's name", &Console::SceneName},
      {"event", "pause|resume|blur|focus|quit",
       "ok once the components handled it (quit ends the run)", &Console::Event},
      {"prefs", "has|get|set|delete KEY [TEXT]", "true/false, the string or null, ok",
       &Console::Prefs},
      {"export", "", "the life as last saved, as one code (a JSON string)", &Console::Export},
      {"import", "CODE", "ok once the code's life is the saved one (from the main menu only)",
       &Console::Import},
      {"rng", "fresh|engine V…", "ok; the next draws of that source return these values",
       &Console::Rng},
      {"log", "", "the debug-log lines since the last log, as a JSON array", &Console::Log},
      {"dump", "", "every component's fields, by component id", &Console::Dump},
      {"help", "", "this list, as a JSON array of lines", &Console::Help},
  };
  return kCommands;
}

// A command without arguments has "" there, and testing its first character avoids a trailing
// space after the name.
std::string Console::Usage(const Command& c) {
  return *c.arguments ? std::string(c.name) + " " + c.arguments : std::string(c.name);
}

// The first pass finds the widest usage text, since every row needs that width before the first
// can be written.
std::string Console::CommandsHelp() {
  size_t width = 0;
  for (const Command& c : Commands()) width = std::max(width, Usage(c).size());
  std::string text = "commands (one a line; each answers one line):\n";
  for (const Command& c : Commands()) text += app::OptionParser::Row(Usage(c), width, c.answers);
  return text;
}

Result<std::string> Console::Dispatch(const std::string& command, const std::string& rest) {
  // Names match whole and in exact case, and the row's member function runs on this console.
  for (const Command& c : Commands())
    if (command == c.name) return (this->*c.run)(rest);
  std::string names;
  for (const Command& c : Commands()) names += (names.empty() ? "" : ", ") + std::string(c.name);
  return Fail("unknown command \"" + command + "\" (" + names + ")");
}

// For "a.b[2]" it finds component a, asks it for member b, then asks that for index 2. `ref` is
// the value reached so far and `where` its path for messages.
platform::FieldResult Console::Resolve(const std::string& path) {
  app::Runtime& rt = game_->runtime();
  platform::Scene* scene = rt.scene();
  Result<std::vector<Step>> parsed = ParsePath(path);
  if (!parsed) return parsed.failure();
  const std::vector<Step>& steps = *parsed;
  std::unique_ptr<platform::FieldRef> ref;
  // There is a first step, because ParsePath refuses an empty path.
  std::string where = steps[0].name;
  // An index step has an empty name, so it is refused before the name is used to choose a root.
  if (steps[0].isIndex) return Fail("a path starts with a component or #object");
  if (where[0] == '#') {
    // The "#" only marks the kind of root and is not part of the id: "#statusBox" looks up
    // "statusBox".
    Object* o = rt.FindObject(where.substr(1));
    if (!o) return Fail("no object \"" + where + "\"");
    ref = std::make_unique<ObjectRoot>(o);
  } else {
    platform::Component* c = scene ? scene->FindComponent(where) : nullptr;
    if (!c) return Fail("no component \"" + where + "\" in scene " + (scene ? scene->name : ""));
    ref = std::make_unique<ComponentRoot>(c);
  }
  for (size_t i = 1; i < steps.size(); ++i) {
    platform::FieldResult next =
        steps[i].isIndex ? ref->Index(steps[i].index) : ref->Member(steps[i].name);
    // `where` has not grown yet, so the message names the last part that was found: a bad member
    // of a.b starts with "a.b: ".
    if (!next) return Fail(where + ": " + FirstFault(next.errors()));
    where += steps[i].isIndex ? "[" + std::to_string(steps[i].index) + "]" : "." + steps[i].name;
    // This destroys the reference the new one came from, so a reference must stay usable without
    // its parent.
    ref = std::move(*next);
  }
  return ref;
}

// Succeeds for a path whose end yields an object through AsObject, as a bare `#id` does. A
// component's path gets the second error.
Result<Object*> Console::ResolveObject(const std::string& path) {
  platform::FieldResult ref = Resolve(path);
  if (!ref) return ref.failure();
  Object* o = (*ref)->AsObject();
  if (!o) return Fail(path + " is not a screen object");
  return o;
}

Result<std::string> Console::Frames(const std::string& rest) {
  std::string t = Trim(rest);
  // Twelve digits at most fit easily in a long long, so std::stoll cannot overflow; a sign or a
  // point is refused as a non-digit.
  if (t.empty() || t.size() > 12 || t.find_first_not_of("0123456789") != std::string::npos)
    return Fail("expected a whole number of frames, found \"" + t + "\"");
  RunFrames(std::stoll(t));
  return std::string("ok");
}

Result<std::string> Console::Seconds(const std::string& rest) {
  Result<Json> s = ParseArgument(rest);
  if (!s) return s.failure();
  // The type is tested first because get<double> throws on a string or an object. The upper limit
  // keeps the frame count bounded: at 60 fps, 1e7 seconds are 600,000,000 frames.
  if (!s->is_number() || s->get<double>() < 0 || s->get<double>() > 1e7)
    return Fail("expected a number of seconds, found \"" + rest + "\"");
  // At 60 fps, 0.51 s is 30.6 and runs 31 frames.
  RunFrames(std::llround(s->get<double>() * fps_));
  return std::string("ok");
}

Result<std::string> Console::PressObject(const std::string& rest) {
  Result<Object*> o = ResolveObject(rest);
  if (!o) return o.failure();
  // An empty string means the press went through; any other text is the reason it did not, and
  // becomes the error. Slide and Enter report in the same way.
  std::string why = game_->runtime().Press(*o);
  if (!why.empty()) return Fail(why);
  return std::string("ok");
}

Result<std::string> Console::SlideObject(const std::string& rest) {
  auto [ref, value] = SplitWord(rest);
  // The number is checked before the object is looked up, so a line wrong in both complains of the
  // number.
  Result<Json> v = ParseArgument(value);
  if (!v) return v.failure();
  if (!v->is_number()) return Fail("expected a number, found \"" + value + "\"");
  Result<Object*> o = ResolveObject(ref);
  if (!o) return o.failure();
  std::string why = game_->runtime().Slide(*o, v->get<float>());
  if (!why.empty()) return Fail(why);
  return std::string("ok");
}

Result<std::string> Console::TypeText(const std::string& rest) {
  // TEXT is the rest of the line as typed, spaces included.
  auto [ref, text] = SplitWord(rest);
  Result<Object*> o = ResolveObject(ref);
  if (!o) return o.failure();
  // A line with only REF enters an empty text.
  std::string why = game_->runtime().Enter(*o, text);
  if (!why.empty()) return Fail(why);
  return std::string("ok");
}

Result<std::string> Console::Call(const std::string& rest) {
  auto [path, arg] = SplitWord(rest);
  // The last dot parts target from operation: "a.b.Op 3" resolves a.b and hands [3] to Op.
  size_t dot = path.rfind('.');
  if (dot == std::string::npos) return Fail("expected PATH.OPERATION");
  std::string op = path.substr(dot + 1);
  platform::FieldResult target = Resolve(path.substr(0, dot));
  if (!target) return target.failure();
  Json args = Json::array();
  // An object is dealt with in this block and returns; past it, the target has to be a component.
  if (Object* o = (*target)->AsObject()) {
    if (op != "SetActive") return Fail("an object has only SetActive");
    Result<Json> v = ParseArgument(arg);
    if (!v) return v.failure();
    if (!v->is_boolean()) return Fail("SetActive takes true or false");
    o->SetActive(v->get<bool>());
    return std::string("ok");
  }
  platform::Component* c = (*target)->AsComponent();
  if (!c) return Fail(path.substr(0, dot) + " is not a component");
  const platform::OpInfo* info = c->type()->FindOperation(op);
  if (!info) return Fail(c->id() + " has no operation \"" + op + "\"");
  // With no argument on the line, `args` stays an empty array.
  if (!arg.empty()) {
    Result<Json> v = ParseArgument(arg);
    if (!v) return v.failure();
    // [1,2] is spread into two arguments only when the operation has more than one parameter.
    // Otherwise the array is itself one argument, and `args` becomes [[1,2]].
    if (info->params.size() > 1 && v->is_array())
      args = std::move(*v);
    else
      args.push_back(std::move(*v));
  }
  Result<Json> result = info->invoke(*c, args);
  if (!result) return Fail(c->id() + "." + op + ": " + FirstFault(result.errors()));
  // A null result is answered as ok, not as null.
  return result->is_null() ? std::string("ok") : Answer(*result);
}

Result<std::string> Console::Get(const std::string& rest) {
  platform::FieldResult ref = Resolve(rest);
  if (!ref) return ref.failure();
  // For a path that stops at its root, this is the component's dump or the object's facets.
  return Answer((*ref)->Get());
}

Result<std::string> Console::Set(const std::string& rest) {
  auto [path, value] = SplitWord(rest);
  app::Runtime& rt = game_->runtime();
  platform::Scene* scene = rt.scene();
  // Lets the value being read name objects and components by id. The lookups hold the runtime by
  // reference and the current scene by pointer, so they are good for this command only.
  platform::ReadContext ctx;
  ctx.findObject = [&rt](const std::string& id) { return rt.FindObject(id); };
  ctx.findComponent = [scene](const std::string& id) {
    return scene ? scene->FindComponent(id) : nullptr;
  };
  platform::FieldResult ref = Resolve(path);
  if (!ref) return ref.failure();
  Result<Json> v = ParseArgument(value);
  if (!v) return v.failure();
  Result<> set = (*ref)->Set(*v, ctx);
  if (!set) return Fail(FirstFault(set.errors()));
  return std::string("ok");
}

Result<std::string> Console::Status(const std::string&) {
  // A scene without a status box answers an empty JSON string, not an error.
  Object* box = game_->runtime().FindObject("statusBox");
  return Answer(Json(box ? box->text() : ""));
}

Result<std::string> Console::SceneName(const std::string&) {
  platform::Scene* scene = game_->runtime().scene();
  // The name is an empty string when there is no scene.
  return Answer(Json(scene ? scene->name : ""));
}

Result<std::string> Console::Event(const std::string& rest) {
  app::Runtime& rt = game_->runtime();
  std::string e = Trim(rest);
  if (e == "pause")
    rt.Pause(true);
  else if (e == "resume")
    rt.Pause(false);
  else if (e == "blur")
    rt.Focus(false);
  else if (e == "focus")
    rt.Focus(true);
  else if (e == "quit") {
    // Quits at once instead of waiting for a frame. This command's answer is still printed,
    // because Run tests finished_ only before the next line.
    rt.QuitApplication();
    finished_ = true;
  } else
    return Fail("unknown event \"" + e + "\" (pause, resume, blur, focus, quit)");
  return std::string("ok");
}

Result<std::string> Console::Prefs(const std::string& rest) {
  auto [verb, tail] = SplitWord(rest);
  auto [key, text] = SplitWord(tail);
  platform::PrefsStore& prefs = game_->prefs();
  // Tested before the verb, so an unknown verb without a key is told about the key.
  if (key.empty()) return Fail("prefs " + verb + " needs a key");
  if (verb == "has") return std::string(prefs.HasKey(key) ? "true" : "false");
  if (verb == "get") {
    std::optional<std::string> v = prefs.GetString(key);
    // A missing key answers null without quotes; a stored empty string answers "" and a stored
    // "null" keeps its quotes.
    return v ? Answer(Json(*v)) : std::string("null");
  }
  if (verb == "set") {
    // TEXT is the rest of the line as typed, spaces included.
    size_t at = tail.find(key) + key.size();
    // Skips just one separator, so more blanks after it belong to the value: "name  Ann" stores "
    // Ann". A key with nothing behind it stores an empty string.
    std::string value = at < tail.size() ? tail.substr(at + 1) : "";
    prefs.SetString(key, value);
    return std::string("ok");
  }
  if (verb == "delete") {
    prefs.DeleteKey(key);
    return std::string("ok");
  }
  return Fail("unknown prefs command \"" + verb + "\" (has, get, set, delete)");
}

Result<std::string> Console::Export(const std::string&) {
  // The life as last saved, which is what another device would continue.
  std::string code;
  // `code` is used only once the result is ok.
  const ::game::LifeCodeResult r = ::game::LifeCode::Export(game_->prefs(), code);
  if (!r.ok()) return Fail(::game::LifeCode::Describe(r));
  return Json(code).dump();
}

Result<std::string> Console::Import(const std::string& rest) {
  // The life being played would save itself over the imported one.
  platform::Scene* scene = game_->runtime().scene();
  // Only a scene with another name refuses; with no scene there is no life in play to save over
  // the imported one.
  if (scene && scene->name != "MainMenu")
    return Fail("import from the main menu: the life being played would save over it");
  const ::game::LifeCodeResult r = ::game::LifeCode::Import(game_->prefs(), rest);
  if (!r.ok()) return Fail(::game::LifeCode::Describe(r));
  return std::string("ok");
}

Result<std::string> Console::Rng(const std::string& rest) {
  auto [source, values] = SplitWord(rest);
  platform::ScriptedRandom* target = source == "fresh"    ? &game_->freshRandom()
                                     : source == "engine" ? &game_->engineRandom()
                                                          : nullptr;
  if (!target) return Fail("unknown random source \"" + source + "\" (fresh, engine)");
  std::istringstream in(values);
  std::string word;
  // Every word is parsed before the first is queued, so a bad one leaves the source as it was:
  // `rng fresh 0.1 x` queues nothing.
  std::vector<double> parsed;
  while (in >> word) {
    Result<Json> v = ParseArgument(word);
    if (!v) return v.failure();
    if (!v->is_number()) return Fail("not a number: " + word);
    parsed.push_back(v->get<double>());
  }
  if (parsed.empty()) return Fail("rng " + source + " needs at least one value");
  // Queued in the order typed.
  for (double v : parsed) target->Enqueue(v);
  return std::string("ok");
}

Result<std::string> Console::Log(const std::string&) {
  Json lines = Json::array();
  for (auto& l : game_->log().Take()) lines.push_back(l);
  // A logged line may hold bytes that are not UTF-8, on which a plain dump() would throw; Answer
  // replaces them.
  return Answer(lines);
}

Result<std::string> Console::Dump(const std::string&) {
  // Made an object from the start, so that having no scene answers {} and not null. Components are
  // keyed by id, so a second one with the same id would replace the first.
  Json all = Json::object();
  if (platform::Scene* scene = game_->runtime().scene())
    for (auto& c : scene->components) all[c->id()] = platform::ComponentDump(*c);
  return Answer(all);
}

Result<std::string> Console::Help(const std::string&) {
  Json lines = Json::array();
  for (const Command& c : Commands()) lines.push_back(Usage(c) + ": " + c.answers);
  return lines.dump();
}

int Console::Run(std::istream& in, std::ostream& out) {
  std::string line;
  // finished_ is tested before the read, so no line is taken from the input after a quit.
  while (!finished_ && std::getline(in, line)) {
    std::optional<std::string> answer = Execute(line);
    // std::endl flushes each answer, so a program at the other end of a pipe can read it before it
    // sends its next command.
    if (answer) out << *answer << std::endl;
  }
  // One failed command is enough for a 1, whatever the later ones answer.
  return failed_ ? 1 : 0;
}

// Ties the parser to the caller's `options` and `script`, which must therefore outlive it; Main
// reads them after the parser has run.
app::OptionParser Options(ConsoleOptions& options, std::string& script) {
  app::OptionParser parser("streetlife console",
                           "Runs the real scenes headlessly, reading commands from standard input "
                           "(or FILE) and answering each\nwith one line: a JSON value, ok, or "
                           "error: ... The exit status is 1 if any command failed.");
  app::AddGameOptions(parser, options.game);
  app::AddSeed(parser, options.game.seed);
  app::AddFrameRate(parser, options.fps);
  parser.Flag("--sleeping",
              "pass time as a shell that sleeps while the game is idle: frames run only where "
              "the game asks for one",
              options.sleeping);
  parser.Text("--script", "FILE", "read the commands from FILE instead", script);
  parser.Epilogue(Console::CommandsHelp());
  return parser;
}

// Status 2 means the console itself could not work, through an unreadable script or an exception
// that got this far. That keeps it apart from the 1 of a failed command.
int Main(int argc, char** argv) {
  ConsoleOptions options;
  std::string script;
  // A status from the parser ends the program here; without one the run goes on.
  if (std::optional<int> status = Options(options, script).Run(argc, argv, std::cout, std::cerr))
    return *status;
  try {
    // The parser was a temporary and is gone by now, so moving from `options` leaves nothing bound
    // to it.
    Console console(std::move(options));
    if (script.empty()) return console.Run(std::cin, std::cout);
    std::ifstream in(script);
    if (!in) {
      std::cerr << "streetlife console: cannot read " << script << "\n";
      return 2;
    }
    return console.Run(in, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "streetlife: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace console
