// The rules a life is played by. The classic rules are the game as it always was; a rule set
// names variant rules, each off unless its set turns it on. The rules and the sets made of them
// are named in assets/settings/rules.json; the player picks a set on the new-life panel and the
// life keeps it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {
class Assets;
}

namespace game {

struct RuleSet {
  std::string name = "classic";  // or "hard", or a single rule's name
  bool exchangeOncePerDay = false;
  bool exchangeDrifts = false;
  bool bonusAtZeroLikeAny = false;
  bool debtEndsLife = false;
  bool purchaseNeedsEveryCurrency = false;
  bool theftCooldownAlways = false;
  bool governmentOncePerMonth = false;
  bool russianPlurals = false;

  // Every rule by the name the settings file gives it.
  static const std::vector<std::pair<std::string, bool RuleSet::*>>& Rules();
};

class RuleBook {
 public:
  static constexpr const char* kFile = "settings/rules.json";

  // The book of the settings file; every fault (with the file and member) in `errors`. A
  // missing file is a book of the classic rules alone.
  static bool Load(const platform::Assets& assets, RuleBook& out, std::vector<std::string>& errors);
  static bool Parse(const std::string& text, RuleBook& out, std::vector<std::string>& errors);

  // The sets in the file's order, "classic" first.
  const std::vector<std::string>& setNames() const { return setNames_; }
  // A set by name, or one rule alone by its name (for measuring it); false for neither.
  bool Find(const std::string& name, RuleSet& out) const;

 private:
  std::vector<std::string> setNames_ = {"classic"};
  std::vector<std::vector<std::string>> setRules_ = {{}};
};

// The rule sets of a game's assets (read once per call; the file is small).
RuleBook GameRuleBook(const platform::Assets& assets);

}  // namespace game
