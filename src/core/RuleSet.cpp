/*
 * Reads rule sets from a JSON settings file and turns a chosen name into a RuleSet of flags. One
 * table ties each rule's name to its flag: parsing checks names against it, and finding a set
 * switches flags on through it. Parsing gathers its faults in one pass and replaces the caller's
 * book only when it found none. The same load also runs as a start-up check, which returns the
 * faults joined by line breaks.
 */
#include "core/RuleSet.h"

#include <algorithm>

#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/Registry.h"
#include "platform/Services.h"

namespace game {

const std::vector<std::pair<std::string, bool RuleSet::*>>& RuleSet::Rules() {
  // A new rule needs both a flag in RuleSet and a row here. Without the row, Parse refuses its
  // name and Find cannot switch it on.
  static const std::vector<std::pair<std::string, bool RuleSet::*>> rules = {
      {"exchangeOncePerDay", &RuleSet::exchangeOncePerDay},
      {"exchangeDrifts", &RuleSet::exchangeDrifts},
      {"bonusAtZeroLikeAny", &RuleSet::bonusAtZeroLikeAny},
      {"debtEndsLife", &RuleSet::debtEndsLife},
      {"purchaseNeedsEveryCurrency", &RuleSet::purchaseNeedsEveryCurrency},
      {"theftCooldownAlways", &RuleSet::theftCooldownAlways},
      {"governmentOncePerMonth", &RuleSet::governmentOncePerMonth},
      {"russianPlurals", &RuleSet::russianPlurals},
  };
  return rules;
}

namespace {

bool KnownRule(const std::string& name) {
  for (const auto& [rule, flag] : RuleSet::Rules())
    if (rule == name) return true;
  return false;
}

}  // namespace

bool RuleBook::Parse(const std::string& text, RuleBook& out, std::vector<std::string>& errors) {
  // The caller's list may already hold faults, so success means that the list has not grown, not
  // that it is empty.
  const size_t before = errors.size();
  auto fault = [&](const std::string& path, const std::string& what) {
    errors.push_back(std::string(kFile) + ": " + path + ": " + what);
  };
  std::string error;
  const platform::Json j = platform::ParseJson(text, &error);
  if (j.is_discarded() || !j.is_object()) {
    errors.push_back(std::string(kFile) + ": not a JSON object" +
                     (error.empty() ? "" : " (" + error + ")"));
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "rules" && it.key() != "sets")
      fault(platform::MemberName(it.key()), "unknown member");
  // This list is optional and only checked. Nothing from it enters the book, because the rules
  // themselves come from the table.
  if (j.contains("rules")) {
    const platform::Json& rules = j["rules"];
    if (!rules.is_array()) fault("rules", "expected a list");
    // The type is tested again because a fault does not stop the parse, and a value that is not a
    // list must not be indexed by number.
    for (size_t i = 0; rules.is_array() && i < rules.size(); ++i) {
      const std::string path = "rules[" + std::to_string(i) + "]";
      const platform::Json& r = rules[i];
      if (!r.is_object() || !r.contains("name") || !r["name"].is_string() ||
          (r.contains("says") && !r["says"].is_string()))
        fault(path, "expected {\"name\": text, \"says\": text}");
      else if (!KnownRule(r["name"].get<std::string>()))
        fault(path + ".name",
              "no rule \"" + platform::Excerpt(r["name"].get<std::string>()) + "\"");
    }
  }
  RuleBook book;
  // A new book already holds "classic" with an empty rule list. Both vectors are cleared so that
  // the file's own first set does not come second, and they must stay the same length, since Find
  // uses one index for both.
  book.setNames_.clear();
  book.setRules_.clear();
  if (!j.contains("sets") || !j["sets"].is_array()) {
    fault("sets", "expected a list");
  } else {
    const platform::Json& sets = j["sets"];
    for (size_t i = 0; i < sets.size(); ++i) {
      const std::string path = "sets[" + std::to_string(i) + "]";
      const platform::Json& s = sets[i];
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("rules") ||
          !s["rules"].is_array()) {
        fault(path, "expected {\"name\": text, \"rules\": [names]}");
        // Skipping the entry lets the lines below rely on its types; the fault already recorded
        // still fails the whole parse.
        continue;
      }
      const std::string name = s["name"].get<std::string>();
      // Find stops at the first match, so a second set of the same name could never be chosen.
      if (std::find(book.setNames_.begin(), book.setNames_.end(), name) != book.setNames_.end())
        fault(path + ".name", "\"" + platform::Excerpt(name) + "\" twice");
      // Find looks through the sets before the single rules, so a set called "debtEndsLife" would
      // hide the rule of that name.
      if (KnownRule(name)) fault(path + ".name", "a set cannot take a rule's name");
      std::vector<std::string> names;
      for (size_t k = 0; k < s["rules"].size(); ++k) {
        const platform::Json& r = s["rules"][k];
        if (!r.is_string() || !KnownRule(r.get<std::string>()))
          fault(path + ".rules[" + std::to_string(k) + "]", "no rule " + platform::Excerpt(r));
        else
          names.push_back(r.get<std::string>());
      }
      book.setNames_.push_back(name);
      book.setRules_.push_back(names);
    }
    // The emptiness test has to come first, because front() of an empty vector is undefined.
    if (book.setNames_.empty() || book.setNames_.front() != "classic" ||
        !book.setRules_.front().empty())
      fault("sets[0]", "the first set must be \"classic\", with no rules");
  }
  if (errors.size() != before) return false;
  out = std::move(book);
  return true;
}

bool RuleBook::Load(const platform::Assets& assets, RuleBook& out,
                    std::vector<std::string>& errors) {
  const std::optional<std::string> text = assets.Read(kFile);
  if (!text) {
    out = RuleBook();
    return true;
  }
  return Parse(*text, out, errors);
}

bool RuleBook::Find(const std::string& name, RuleSet& out) const {
  RuleSet set;
  set.name = name;
  for (size_t i = 0; i < setNames_.size(); ++i)
    if (setNames_[i] == name) {
      // Flags start off and are only switched on, so a set listing just "debtEndsLife" differs
      // from classic in that flag alone.
      for (const std::string& rule : setRules_[i])
        for (const auto& [n, flag] : RuleSet::Rules())
          if (n == rule) set.*flag = true;
      out = set;
      return true;
    }
  for (const auto& [n, flag] : RuleSet::Rules())
    if (n == name) {
      set.*flag = true;
      out = set;
      return true;
    }
  return false;
}

RuleBook GameRuleBook(const platform::Assets& assets) {
  RuleBook book;
  std::vector<std::string> errors;
  // The result can be ignored: on faults Parse leaves the book untouched, so the caller gets
  // classic alone.
  RuleBook::Load(assets, book, errors);
  return book;
}

// A broken rules file stops the game at start-up with its faults, as a broken scene does.
[[maybe_unused]] const bool kChecked = [] {
  platform::AddStartupCheck([](const platform::Services& services) -> std::string {
    RuleBook book;
    std::vector<std::string> errors;
    if (RuleBook::Load(services.assets(), book, errors)) return "";
    std::string all;
    for (const std::string& e : errors) all += (all.empty() ? "" : "\n") + e;
    return all;
  });
  return true;
}();

}  // namespace game
