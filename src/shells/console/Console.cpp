#include "shells/console/Console.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/LifeCode.h"
#include "platform/DebugLog.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Reflect.h"

namespace console {

using platform::Json;
using platform::Object;

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::pair<std::string, std::string> SplitWord(const std::string& s) {
  std::string t = Trim(s);
  size_t sp = t.find_first_of(" \t");
  if (sp == std::string::npos) return {t, ""};
  return {t.substr(0, sp), Trim(t.substr(sp + 1))};
}

// A command's failure: printed as `error: <what>`.
struct Failure {
  std::string what;
};

// One step of a path: a name, or an index in brackets.
struct Step {
  std::string name;
  bool isIndex = false;
  size_t index = 0;
};

std::vector<Step> ParsePath(const std::string& path) {
  std::vector<Step> steps;
  size_t i = 0;
  std::string current;
  auto flush = [&] {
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
      if (close == std::string::npos) throw Failure{"unclosed [ in " + path};
      std::string digits = path.substr(i + 1, close - i - 1);
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
          digits.size() > 9)
        throw Failure{"bad index [" + digits + "] in " + path};
      steps.push_back({"", true, std::stoul(digits)});
      i = close + 1;
    } else {
      current += c;
      ++i;
    }
  }
  flush();
  if (steps.empty()) throw Failure{"empty path"};
  return steps;
}

// The root of a path: a whole component.
class ComponentRoot : public platform::FieldRef {
 public:
  explicit ComponentRoot(platform::Component* c) : c_(c) {}
  Json Get() const override { return platform::ComponentDump(*c_); }
  std::string Set(const Json&, const platform::ReadContext&) override {
    return "set a field of the component, not the component";
  }
  std::unique_ptr<FieldRef> Member(const std::string& name, std::string& error) override {
    return platform::ComponentMember(c_, name, error);
  }
  platform::Component* AsComponent() const override { return c_; }

 private:
  platform::Component* c_;
};

// The root of a `#id` path: a screen object.
class ObjectRoot : public platform::FieldRef {
 public:
  explicit ObjectRoot(Object* o) : o_(o) {}
  Json Get() const override { return o_->Facets(); }
  std::string Set(const Json&, const platform::ReadContext&) override {
    return "set a facet of the object, not the object";
  }
  std::unique_ptr<FieldRef> Member(const std::string& name, std::string& error) override {
    return platform::FacetRef(o_, name, error);
  }
  Object* AsObject() const override { return o_; }

 private:
  Object* o_;
};

}  // namespace

namespace {

// A value as one line of the console; text that is not UTF-8 (a hand-edited store, a broken
// table) shows with U+FFFD in place of the bad bytes instead of failing the command.
std::string Answer(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

Console::Console(ConsoleOptions options)
    : fps_(options.fps > 0 ? options.fps : 60), sleeping_(options.sleeping) {
  // The console answers `log` with what the game wrote; nothing goes to stderr behind its back.
  platform::GetDebugLog().SetCapture(true);
  platform::GetDebugLog().SetStderr(false);
  platform::GetDebugLog().Take();
  game_ = std::make_unique<app::Game>(std::move(options.game));
}

Console::~Console() = default;

void Console::Advance(long long frames) {
  // A steady frame's time as a float, as steady frames always had; many as their exact sum.
  const float frame = 1.0f / static_cast<float>(fps_);
  game_->runtime().Frame(static_cast<double>(frames) * frame);
  ++framesRun_;
  if (game_->runtime().quitRequested()) {
    game_->runtime().QuitApplication();
    finished_ = true;
  }
}

void Console::RunFrames(long long n) {
  if (!sleeping_) {
    for (long long i = 0; i < n && !finished_; ++i) Advance(1);
    return;
  }
  owed_ += n;
  while (owed_ > 0 && !finished_) {
    const double in = game_->runtime().NextFrameIn();
    long long frames = 1;
    if (in > 0) {
      // The first frame of the grid at or past the deadline; none within this stretch: sleep on.
      const double frame = 1.0f / static_cast<float>(fps_);
      const double toDeadline = std::ceil(in / frame - 1e-9);
      if (toDeadline > static_cast<double>(owed_)) return;
      frames = std::max(1LL, static_cast<long long>(toDeadline));
    }
    Advance(frames);
    owed_ -= frames;
  }
}

void Console::CatchUp() {
  if (owed_ == 0 || finished_) return;
  Advance(owed_);
  owed_ = 0;
}

std::optional<std::string> Console::Execute(const std::string& line) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == '#') return std::nullopt;
  auto [command, rest] = SplitWord(t);
  const bool passesTime = command == "frames" || command == "seconds";
  if (sleeping_ && !passesTime) CatchUp();
  std::string answer;
  try {
    answer = Dispatch(command, rest);
  } catch (const Failure& f) {
    answer = "error: " + f.what;
  } catch (const nlohmann::json::exception&) {
    // The library's own text names its internals, not the player's input.
    answer = "error: the value cannot be read or shown as JSON";
  } catch (const std::exception& e) {
    answer = std::string("error: ") + e.what();
  }
  // One line per command, whatever the message held.
  for (char& c : answer)
    if (c == '\n' || c == '\r') c = ' ';
  if (answer.rfind("error: ", 0) == 0) failed_ = true;
  // Whatever the command changed, the frames after it run.
  if (!passesTime) game_->runtime().Wake();
  if (!finished_ && game_->runtime().quitRequested() && command != "event") {
    game_->runtime().QuitApplication();
    finished_ = true;
  }
  return answer;
}

std::string Console::Dispatch(const std::string& command, const std::string& rest) {
  app::Runtime& rt = game_->runtime();
  platform::Scene* scene = rt.scene();

  auto resolve = [&](const std::string& path) -> std::unique_ptr<platform::FieldRef> {
    std::vector<Step> steps = ParsePath(path);
    std::unique_ptr<platform::FieldRef> ref;
    std::string where = steps[0].name;
    if (steps[0].isIndex) throw Failure{"a path starts with a component or #object"};
    if (where[0] == '#') {
      Object* o = rt.FindObject(where.substr(1));
      if (!o) throw Failure{"no object \"" + where + "\""};
      ref = std::make_unique<ObjectRoot>(o);
    } else {
      platform::Component* c = scene ? scene->FindComponent(where) : nullptr;
      if (!c)
        throw Failure{"no component \"" + where + "\" in scene " + (scene ? scene->name : "")};
      ref = std::make_unique<ComponentRoot>(c);
    }
    for (size_t i = 1; i < steps.size(); ++i) {
      std::string error;
      std::unique_ptr<platform::FieldRef> next =
          steps[i].isIndex ? ref->Index(steps[i].index, error) : ref->Member(steps[i].name, error);
      if (!next) throw Failure{where + ": " + error};
      where += steps[i].isIndex ? "[" + std::to_string(steps[i].index) + "]" : "." + steps[i].name;
      ref = std::move(next);
    }
    return ref;
  };
  auto resolveObject = [&](const std::string& path) -> Object* {
    std::unique_ptr<platform::FieldRef> ref = resolve(path);
    Object* o = ref->AsObject();
    if (!o) throw Failure{path + " is not a screen object"};
    return o;
  };
  auto context = [&] {
    platform::ReadContext ctx;
    ctx.findObject = [&rt](const std::string& id) { return rt.FindObject(id); };
    ctx.findComponent = [scene](const std::string& id) {
      return scene ? scene->FindComponent(id) : nullptr;
    };
    return ctx;
  };
  auto parseJson = [](const std::string& text) {
    std::string error;
    Json j = platform::ParseJson(text, &error);
    if (j.is_discarded()) throw Failure{"not JSON (" + error + "): " + platform::Excerpt(text)};
    return j;
  };
  auto parseCount = [](const std::string& text) -> long long {
    std::string t = Trim(text);
    if (t.empty() || t.size() > 12 || t.find_first_not_of("0123456789") != std::string::npos)
      throw Failure{"expected a whole number of frames, found \"" + t + "\""};
    return std::stoll(t);
  };

  if (command == "frames") {
    RunFrames(parseCount(rest));
    return "ok";
  }
  if (command == "seconds") {
    Json s = parseJson(rest);
    if (!s.is_number() || s.get<double>() < 0 || s.get<double>() > 1e7)
      throw Failure{"expected a number of seconds, found \"" + rest + "\""};
    RunFrames(std::llround(s.get<double>() * fps_));
    return "ok";
  }
  if (command == "press") {
    std::string why = rt.Press(resolveObject(rest));
    if (!why.empty()) throw Failure{why};
    return "ok";
  }
  if (command == "slide") {
    auto [ref, value] = SplitWord(rest);
    Json v = parseJson(value);
    if (!v.is_number()) throw Failure{"expected a number, found \"" + value + "\""};
    std::string why = rt.Slide(resolveObject(ref), v.get<float>());
    if (!why.empty()) throw Failure{why};
    return "ok";
  }
  if (command == "export") {
    // The life as last saved, which is what another device would continue.
    std::string code;
    const game::LifeCodeResult r = game::LifeCode::Export(game_->prefs(), code);
    if (!r.ok()) throw Failure{game::LifeCode::Describe(r)};
    return Json(code).dump();
  }
  if (command == "import") {
    // The life being played would save itself over the imported one.
    if (scene && scene->name != "MainMenu")
      throw Failure{"import from the main menu: the life being played would save over it"};
    const game::LifeCodeResult r = game::LifeCode::Import(game_->prefs(), rest);
    if (!r.ok()) throw Failure{game::LifeCode::Describe(r)};
    return "ok";
  }
  if (command == "type") {
    // TEXT is the rest of the line as typed, spaces included.
    auto [ref, text] = SplitWord(rest);
    std::string why = rt.Enter(resolveObject(ref), text);
    if (!why.empty()) throw Failure{why};
    return "ok";
  }
  if (command == "call") {
    auto [path, arg] = SplitWord(rest);
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) throw Failure{"expected PATH.OPERATION"};
    std::string op = path.substr(dot + 1);
    std::unique_ptr<platform::FieldRef> target = resolve(path.substr(0, dot));
    Json args = Json::array();
    if (Object* o = target->AsObject()) {
      if (op != "SetActive") throw Failure{"an object has only SetActive"};
      Json v = parseJson(arg);
      if (!v.is_boolean()) throw Failure{"SetActive takes true or false"};
      o->SetActive(v.get<bool>());
      return "ok";
    }
    platform::Component* c = target->AsComponent();
    if (!c) throw Failure{path.substr(0, dot) + " is not a component"};
    const platform::OpInfo* info = c->type()->FindOperation(op);
    if (!info) throw Failure{c->id() + " has no operation \"" + op + "\""};
    if (!arg.empty()) {
      Json v = parseJson(arg);
      if (info->params.size() > 1 && v.is_array())
        args = v;
      else
        args.push_back(v);
    }
    std::string error;
    Json result = info->invoke(*c, args, error);
    if (!error.empty()) throw Failure{c->id() + "." + op + ": " + error};
    return result.is_null() ? "ok" : Answer(result);
  }
  if (command == "get") {
    return Answer(resolve(rest)->Get());
  }
  if (command == "set") {
    auto [path, value] = SplitWord(rest);
    std::string why = resolve(path)->Set(parseJson(value), context());
    if (!why.empty()) throw Failure{why};
    return "ok";
  }
  if (command == "status") {
    Object* box = rt.FindObject("statusBox");
    return Answer(Json(box ? box->text() : ""));
  }
  if (command == "scene") {
    return Answer(Json(scene ? scene->name : ""));
  }
  if (command == "event") {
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
      rt.QuitApplication();
      finished_ = true;
    } else
      throw Failure{"unknown event \"" + e + "\" (pause, resume, blur, focus, quit)"};
    return "ok";
  }
  if (command == "prefs") {
    auto [verb, tail] = SplitWord(rest);
    auto [key, text] = SplitWord(tail);
    platform::PrefsStore& prefs = game_->prefs();
    if (key.empty()) throw Failure{"prefs " + verb + " needs a key"};
    if (verb == "has") return prefs.HasKey(key) ? "true" : "false";
    if (verb == "get") {
      std::optional<std::string> v = prefs.GetString(key);
      return v ? Answer(Json(*v)) : "null";
    }
    if (verb == "set") {
      // TEXT is the rest of the line as typed, spaces included.
      size_t at = tail.find(key) + key.size();
      std::string value = at < tail.size() ? tail.substr(at + 1) : "";
      prefs.SetString(key, value);
      return "ok";
    }
    if (verb == "delete") {
      prefs.DeleteKey(key);
      return "ok";
    }
    throw Failure{"unknown prefs command \"" + verb + "\" (has, get, set, delete)"};
  }
  if (command == "rng") {
    auto [source, values] = SplitWord(rest);
    platform::ScriptedRandom* target = source == "fresh"    ? &game_->freshRandom()
                                       : source == "engine" ? &game_->engineRandom()
                                                            : nullptr;
    if (!target) throw Failure{"unknown random source \"" + source + "\" (fresh, engine)"};
    std::istringstream in(values);
    std::string word;
    std::vector<double> parsed;
    while (in >> word) {
      Json v = parseJson(word);
      if (!v.is_number()) throw Failure{"not a number: " + word};
      parsed.push_back(v.get<double>());
    }
    if (parsed.empty()) throw Failure{"rng " + source + " needs at least one value"};
    for (double v : parsed) target->Enqueue(v);
    return "ok";
  }
  if (command == "log") {
    Json lines = Json::array();
    for (auto& l : platform::GetDebugLog().Take()) lines.push_back(l);
    return Answer(lines);
  }
  if (command == "dump") {
    Json all = Json::object();
    if (scene)
      for (auto& c : scene->components) all[c->id()] = platform::ComponentDump(*c);
    return Answer(all);
  }
  throw Failure{
      "unknown command \"" + command +
      "\" (frames, seconds, press, slide, type, call, get, set, status, scene, event, prefs, "
      "export, import, "
      "rng, log, dump)"};
}

int Console::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!finished_ && std::getline(in, line)) {
    std::optional<std::string> answer = Execute(line);
    if (answer) out << *answer << std::endl;
  }
  return failed_ ? 1 : 0;
}

int Main(int argc, char** argv) {
  ConsoleOptions options;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    try {
      if (a == "--assets")
        options.game.assetsDir = value();
      else if (a == "--prefs")
        options.game.prefsFile = value();
      else if (a == "--memory-prefs")
        options.game.memoryPrefs = true;
      else if (a == "--lang")
        options.game.languageCode = value();
      else if (a == "--seed")
        options.game.seed = std::stoull(value());
      else if (a == "--fps") {
        options.fps = std::stoi(value());
        if (options.fps < 1 || options.fps > 1000) throw std::invalid_argument("--fps: 1..1000");
      } else if (a == "--sleeping")
        options.sleeping = true;
      else if (a == "--script")
        script = value();
      else
        throw std::invalid_argument("unknown option " + a);
    } catch (const std::exception& e) {
      std::cerr << "streetlife console: " << e.what() << "\n";
      return 2;
    }
  }
  try {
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
