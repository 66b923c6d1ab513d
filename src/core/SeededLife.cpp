#include "core/SeededLife.h"

#include <chrono>

#include "app/Game.h"
#include "core/GameController.h"
#include "core/StatusBox.h"
#include "core/Texts.h"
#include "platform/DebugLog.h"
#include "platform/Json.h"
#include "platform/Localization.h"
#include "platform/NumberText.h"
#include "platform/PrefsStore.h"
#include "platform/Reflect.h"
#include "platform/Registry.h"

namespace game {

template <class V>
void SeededLife::visit(V& v) {
  v("gameController", gameController);
  v("codeText", codeText);
  v("journalCodeText", journalCodeText);
  v("statusBox", statusBox);
}

template <class V>
void SeededLife::operations(V& v) {
  v("LifeOfTheDay", &SeededLife::LifeOfTheDay);
  v("ReplayCode", &SeededLife::ReplayCode);
  v("LifeCode", &SeededLife::LifeCode);
}

STREETLIFE_COMPONENT(SeededLife)

namespace {

constexpr const char* kSaveKey = "SV";
constexpr const char* kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kCodeLength = 8;

const char* const kTexts[] = {"Seed.Code", "Seed.None", "Seed.BadCode", "Seed.Unreadable"};

std::string Lookup(const platform::Services& services, const std::string& key) {
  return LookupText(services, "SeededLife", key);
}

std::string CheckTexts(const platform::Services& services) {
  return MissingTexts(services, SeededLife::TextKeys(), "the life code's");
}

const bool kTextCheck = (platform::AddStartupCheck(CheckTexts), true);

// FNV-1a: which save a key was written beside.
std::string Fingerprint(const std::string& text) {
  uint64_t h = 0xcbf29ce484222325u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3u;
  }
  static const char* const hex = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = hex[h & 15];
  return out;
}

}  // namespace

const std::vector<std::string>& SeededLife::TextKeys() {
  static const std::vector<std::string> keys(std::begin(kTexts), std::end(kTexts));
  return keys;
}

std::string SeededLife::CodeOf(uint64_t seed) {
  std::string code(kCodeLength, '0');
  seed &= kSeedMask;
  for (int i = kCodeLength - 1; i >= 0; --i, seed >>= 5)
    code[static_cast<size_t>(i)] = kAlphabet[seed & 31];
  return code.substr(0, 4) + "-" + code.substr(4);
}

std::optional<uint64_t> SeededLife::SeedOfCode(const std::string& code) {
  uint64_t seed = 0;
  int length = 0;
  for (char c : code) {
    if (c == ' ' || c == '-' || c == '\t') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const char* at = nullptr;
    for (const char* p = kAlphabet; *p; ++p)
      if (*p == c) at = p;
    if (!at || ++length > kCodeLength) return std::nullopt;
    seed = seed << 5 | static_cast<uint64_t>(at - kAlphabet);
  }
  if (length != kCodeLength) return std::nullopt;
  return seed;
}

uint64_t SeededLife::DaySeed(int64_t daysSinceEpoch) {
  return platform::LifeSeed::Mix(static_cast<uint64_t>(daysSinceEpoch) ^ 0x5eed0fdau) & kSeedMask;
}

int64_t SeededLife::TodayUtc() {
  // The system clock counts from 1970-01-01 00:00 UTC, leap seconds aside, on every platform.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::floor<std::chrono::days>(now).count();
}

namespace {

// The key as it is written (ReadKey reads it member by member, to name what is wrong).
struct SeedKey {
  int32_t version = 1;
  std::string code;
  uint64_t engine = 0;
  uint64_t fresh = 0;
  std::string save;

  template <class V>
  void visit(V& v) {
    v("version", version);
    v("code", code);
    v("engine", engine);
    v("fresh", fresh);
    v("save", save);
  }
};

}  // namespace

std::string SeededLife::WriteKey(const platform::LifePosition& position, const std::string& save) {
  SeedKey key;
  key.code = CodeOf(position.seed);
  key.engine = position.engine;
  key.fresh = position.fresh;
  key.save = Fingerprint(save);
  return platform::WriteText(key);
}

std::vector<std::string> SeededLife::ReadKey(const std::string& text, const std::string& save,
                                             platform::LifePosition& out) {
  std::vector<std::string> faults;
  const platform::Json j = platform::ParseJson(text);
  if (!j.is_object()) return {"not a JSON object"};
  // The first stranger is named, the rest only counted: the key is outside input.
  std::string stranger;
  int64_t strangers = 0;
  for (const auto& [name, value] : j.items()) {
    if (name == "version" || name == "code" || name == "engine" || name == "fresh" ||
        name == "save")
      continue;
    if (strangers++ == 0) stranger = name;
  }
  if (strangers > 0)
    faults.push_back("unknown member " + platform::Excerpt(stranger) +
                     (strangers > 1 ? " and " + platform::ToText(strangers - 1) + " more" : ""));
  // Any 64-bit word is a state of a stream.
  const auto state = [&](const char* name, uint64_t& into) {
    const auto it = j.find(name);
    if (it == j.end() || !it->is_number_unsigned())
      faults.push_back(std::string(name) + ": not the state of a random source");
    else
      into = it->get<uint64_t>();
  };
  platform::LifePosition p;
  const auto version = j.find("version");
  if (version == j.end() || !version->is_number_integer())
    faults.push_back("version: missing");
  else if (*version != 1)
    faults.push_back("version " + version->dump() + ": not one this game reads");
  const auto code = j.find("code");
  const std::optional<uint64_t> seed =
      code != j.end() && code->is_string() ? SeedOfCode(code->get<std::string>()) : std::nullopt;
  if (!seed)
    faults.push_back("code: not a life code");
  else
    p.seed = *seed;
  state("engine", p.engine);
  state("fresh", p.fresh);
  const auto mark = j.find("save");
  if (mark == j.end() || !mark->is_string() || mark->get<std::string>() != Fingerprint(save))
    faults.push_back("save: written beside another save");
  if (faults.empty()) out = p;
  return faults;
}

void SeededLife::Begin(uint64_t seed) {
  platform::LifeSeed* life = services().lifeSeed();
  if (!life) return;
  life->Begin(seed & kSeedMask);
  if (gameController) gameController->DrawNewLife();
  ShowCode();
}

std::string SeededLife::CodeLine() {
  const std::string code = LifeCode();
  return code.empty() ? Lookup(services(), "Seed.None")
                      : FillText(services(), "SeededLife", "Seed.Code", {{"code", code}});
}

void SeededLife::ShowCode() {
  const std::string line = CodeLine();
  for (platform::Object* text : {codeText, journalCodeText})
    if (text) text->SetText(line);
}

std::string SeededLife::LifeCode() {
  platform::LifeSeed* life = services().lifeSeed();
  const std::optional<platform::LifePosition> p = life ? life->position() : std::nullopt;
  return p ? CodeOf(p->seed) : "";
}

void SeededLife::Awake() {
  // Before GameController's (the scene lists this component first), whose new life draws its
  // name and fated age as it wakes: they must come from the seed already. A life is new, as
  // GameController decides it, when there is no save it can read.
  if (gameController) gameController->seededLife = this;
  platform::LifeSeed* life = services().lifeSeed();
  if (!life) return;
  platform::PrefsStore& prefs = services().prefs();
  const std::optional<std::string> saved = prefs.GetString(kSaveKey);
  GameController::Save readable;
  if (!saved || !GameController::ReadSave(*saved, readable).empty()) {
    life->Begin(life->NewLifeSeed() & kSeedMask);
    return;
  }
  const std::string& save = *saved;
  savedWith_ = save;
  life->End();
  const std::optional<std::string> key = prefs.GetString(kKey);
  if (!key) return;
  platform::LifePosition p;
  const std::vector<std::string> faults = ReadKey(*key, save, p);
  if (faults.empty()) {
    life->Resume(p);
    return;
  }
  // Kept for whoever wants to look, never read again; the life goes on unseeded.
  std::string all;
  for (const std::string& f : faults) all += (all.empty() ? "" : "; ") + f;
  services().Log(std::string("SeededLife: ") + kKey + " set aside as " + kSetAsideKey + ": " + all);
  prefs.SetString(kSetAsideKey, *key);
  prefs.DeleteKey(kKey);
  if (!prefs.Save()) services().Log("SeededLife: " + prefs.lastError());
  unreadable_ = true;
}

void SeededLife::Start() {
  ShowCode();
  if (unreadable_) ShowStatus(statusBox, Lookup(services(), "Seed.Unreadable"));
}

void SeededLife::KeyBesideSave(platform::PrefsStore& prefs) {
  const std::optional<std::string> save = prefs.GetString(kSaveKey);
  savedWith_ = save.value_or("");
  platform::LifeSeed* life = services().lifeSeed();
  const std::optional<platform::LifePosition> p = life ? life->position() : std::nullopt;
  // A life that is gone, or goes on unseeded, leaves no key that a later save could take for
  // its own.
  if (!save || !p)
    prefs.DeleteKey(kKey);
  else
    prefs.SetString(kKey, WriteKey(*p, *save));
}

void SeededLife::SaveKey() {
  platform::PrefsStore& prefs = services().prefs();
  if (prefs.GetString(kSaveKey).value_or("") == savedWith_) return;
  KeyBesideSave(prefs);
  if (!prefs.Save())
    services().Log("SeededLife: the life's seed was not saved: " + prefs.lastError());
}

void SeededLife::OnDestroy() {
  // Leaving through "save and leave" wrote the save and the key just now; leaving without
  // saving did not, and the key stays the one written beside the save that is there.
  if (gameController && gameController->seededLife == this) gameController->seededLife = nullptr;
  SaveKey();
  if (platform::LifeSeed* life = services().lifeSeed()) life->End();
}

namespace {
// A life is chosen while its new-life panel is up; after that it is the life being played.
bool Choosing(const GameController* g) {
  return g && g->isNewLife() && g->StartGamePanel && g->StartGamePanel->activeSelf();
}
}  // namespace

void SeededLife::LifeOfTheDay() {
  if (!Choosing(gameController)) return;
  Begin(DaySeed(TodayUtc()));
}

void SeededLife::ReplayCode(std::string code) {
  if (!Choosing(gameController)) return;
  const std::optional<uint64_t> seed = SeedOfCode(code);
  if (!seed) {
    ShowStatus(statusBox, Lookup(services(), "Seed.BadCode"));
    return;
  }
  Begin(*seed);
}

}  // namespace game
