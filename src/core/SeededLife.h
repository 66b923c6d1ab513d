// Every new life has a seed, shown on the new-life panel as a short code: all the life's draws
// come from it, so the same code and the same actions in the same order give the same life. "Life
// of the day" takes the seed of the UTC date, the same for every player that day; a typed code
// replays that life. The seed and the place each random source has reached are saved under their
// own key beside the save, so Continue goes on with the same sequence. A life saved without the
// key (before seeds, or whose key could not be read) goes on unseeded, as the sources are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/SavedLife.h"
#include "platform/Component.h"
#include "platform/LifeSeed.h"
#include "platform/Object.h"

namespace game {

class GameController;

class SeededLife : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* codeText = nullptr;         // "Life code: …" on the new-life panel
  platform::Object* journalCodeText = nullptr;  // the same at the head of the journal
  platform::Object* statusBox = nullptr;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Puts the key beside the save now in `prefs` (the caller saves the store): GameController
  // does it for every save of the life, so that the two are written at once.
  void KeyBesideSave(platform::PrefsStore& prefs);

  // The new life begins again from the seed of today's UTC date, or from a typed code.
  void LifeOfTheDay();
  void ReplayCode(std::string code);
  // The code of this life's seed ("" for an unseeded life), and the line that shows it: "Life
  // code: XXXX-XXXX", or that the life has none.
  std::string LifeCode();
  std::string CodeLine();

  // ---- Codes and keys -------------------------------------------------------------------------

  static constexpr const char* kKey = kSeedKey;
  static constexpr const char* kSetAsideKey = "SV.seed.corrupt";
  // Seeds have 40 bits: eight characters of Crockford's base 32, shown as "XXXX-XXXX".
  static constexpr uint64_t kSeedMask = (uint64_t{1} << 40) - 1;
  static std::string CodeOf(uint64_t seed);
  // The seed of a typed code: case, spaces and hyphens do not matter, O reads as 0 and I and L as
  // 1; nullopt for anything else.
  static std::optional<uint64_t> SeedOfCode(const std::string& code);
  // The seed of a UTC date, counted in days since 1970-01-01.
  static uint64_t DaySeed(int64_t daysSinceEpoch);
  static int64_t TodayUtc();
  // The key's text for a place in a life, tied to the save it was written with; and back, with
  // every fault found (the key must belong to `save`).
  static std::string WriteKey(const platform::LifePosition& position, const std::string& save);
  static std::vector<std::string> ReadKey(const std::string& text, const std::string& save,
                                          platform::LifePosition& out);

  static const std::vector<std::string>& TextKeys();

 private:
  void Begin(uint64_t seed);
  void ShowCode();
  // Writes the key beside the save when the save changed since the key last was written.
  void SaveKey();
  std::string savedWith_;  // the save's text the key was last written beside
  bool unreadable_ = false;
};

}  // namespace game
