// What many lives add up to: per rule set and strategy, survival by age and the causes of
// death, net worth by age, the time to each milestone, what was bought, and where the money came
// from and went. Written as a plain table and as one self-contained HTML page with SVG plots.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "sim/Bot.h"

namespace sim {

struct Summary {
  std::string ruleSet, strategy;
  size_t lives = 0;
  std::vector<double> alive;  // share alive at each age from 18 to kAgeCap
  std::map<std::string, size_t> causes;
  // Quartiles of net worth at each age (of the lives alive then).
  std::vector<std::array<double, 3>> worth;
  struct Milestone {
    size_t reached = 0;
    double medianQuarterDays = 0;
    double medianAge = 0;    // 18 + median quarter-days in years
    double medianMoney = 0;  // roubles held when it was reached (a job: before its first shift)
  };
  std::map<std::string, Milestone> milestones;
  std::map<std::string, size_t> bought;          // lives that bought each entry at least once
  std::map<std::string, Flow> income, spending;  // means per life
  double medianPresses = 0;
  // Lives that owned the office and all six businesses before their end, and their median
  // quarter-day of it.
  size_t topOfLadder = 0;
  size_t topInFirstYear = 0;
};

Summary Summarize(const std::string& ruleSet, const std::string& strategy,
                  const std::vector<Life>& lives);

void WriteTable(std::ostream& out, const std::vector<Summary>& summaries);
void WriteHtml(std::ostream& out, const std::vector<Summary>& summaries, const std::string& title);

}  // namespace sim
