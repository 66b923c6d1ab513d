/*
 * Folds played lives into one summary per rule set and strategy, then prints the summaries as text
 * or as a web page. `Summarize` is the only step that reads a `Life`; both writers work from
 * finished summaries, so a new figure has to be gathered there first. Vectors by age start at 18,
 * so index `a` stands for age 18 + `a`, and the summing, tables and plots all rely on that offset.
 * The page draws its plots as inline SVG strings and ends with the same text that `WriteTable`
 * gives.
 */
#include "sim/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <sstream>

namespace sim {

namespace {

// Interpolates between the two sorted neighbours of the wanted rank. For {10, 20, 40, 80} and q =
// 0.25 the rank is 0.75, so the result is 10 + 10 * 0.75 = 17.5. The vector is taken by value
// because it is sorted here and the caller's order must stay. An empty one gives 0, which a reader
// can't tell from a true zero.
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double pos = q * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(std::floor(pos));
  // With one value, or q = 1, `lo` is already the last index; the clamp keeps `hi` inside the
  // vector.
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

// 1440 quarter-days: four a day, 30 days a month, 12 months. Milestone times are divided by it to
// become years.
constexpr double kQuarterDaysAYear = 4.0 * 30 * 12;
// These must match the milestone keys of a `Life` letter for letter; a name that isn't found makes
// `TopOfLadder` return -1 for every life.
const char* const kBusinesses[] = {"business 1", "business 2", "business 3",
                                   "business 4", "business 5", "business 6"};

// The quarter-day by which a life owned the office and all six businesses; -1 if it never did.
int64_t TopOfLadder(const Life& l) {
  // The ladder is complete when its last piece is, so the latest time wins: businesses at 100 to
  // 900 and the office at 1200 give 1200. One missing piece is enough for -1.
  int64_t at = -1;
  for (const char* m : kBusinesses) {
    auto it = l.milestones.find(m);
    if (it == l.milestones.end()) return -1;
    at = std::max(at, it->second);
  }
  auto office = l.milestones.find("office");
  if (office == l.milestones.end()) return -1;
  return std::max(at, office->second);
}

// Shortens an amount for a narrow column: 9500 stays "9500", 12345 becomes "12.3k" and 2500000
// becomes "2.50M". The unit is chosen by the absolute value while the signed value is printed, so
// a debt is scaled like a fortune.
std::string Num(double v) {
  char buf[64];
  const double a = std::fabs(v);
  if (a >= 1e9)
    std::snprintf(buf, sizeof buf, "%.2fG", v / 1e9);
  else if (a >= 1e6)
    std::snprintf(buf, sizeof buf, "%.2fM", v / 1e6);
  else if (a >= 1e4)
    std::snprintf(buf, sizeof buf, "%.1fk", v / 1e3);
  else
    std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

// Takes a share from 0 to 1, not a percentage: 0.256 gives "25.6%".
std::string Pct(double share) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", share * 100);
  return buf;
}

std::string Pad(const std::string& s, size_t width) {
  // Width in characters, not bytes: names may carry a rouble sign.
  size_t chars = 0;
  // UTF-8 continuation bytes have the top bits 10 and are not counted, so the three bytes of "₽"
  // count as one character. Text already as wide as the column comes back uncut, with no space
  // after it.
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  return chars >= width ? s : s + std::string(width - chars, ' ');
}

// Works in one pass over the input, so the ampersands it writes are not escaped a second time.
// Call it once per text, at the moment of output.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Rows of the text table only; the plots use every age. An age beyond the summary's range is
// skipped by `WriteTable`, so lowering the cap needs no change here.
const int kReportAges[] = {19, 20, 25, 30, 40, 50, 60, 70, 80, 90, 99};

}  // namespace

// Collects raw values from every life first and turns them into shares, quartiles and means
// afterwards. An empty list is allowed and gives zeros.
Summary Summarize(const std::string& ruleSet, const std::string& strategy,
                  const std::vector<Life>& lives) {
  Summary s;
  s.ruleSet = ruleSet;
  s.strategy = strategy;
  s.lives = lives.size();
  // Both ends are included, hence the + 1: index 0 is age 18 and the last index is `kAgeCap`.
  const size_t ages = kAgeCap - 18 + 1;
  s.alive.assign(ages, 0);
  s.worth.assign(ages, {0, 0, 0});
  std::vector<std::vector<double>> worth(ages);
  std::map<std::string, std::vector<double>> milestones, money;
  std::vector<double> presses;
  for (const Life& l : lives) {
    ++s.causes[l.cause];
    // A life counts as alive at the ages below the one it ended at: an end at 40 counts for 18 to
    // 39. A life stopped by the cap didn't die, so it counts at the cap age as well.
    for (size_t a = 0; a < ages; ++a)
      if (static_cast<int32_t>(18 + a) < l.endAge || (l.cause == "cap" && 18 + a <= kAgeCap))
        s.alive[a] += 1;
    // A life adds a value only for the ages it has a record of, so the samples shrink with age and
    // the quartiles describe those lives alone, not zeros for the others. The second bound guards
    // against records longer than the table.
    for (size_t a = 0; a < l.worthByAge.size() && a < ages; ++a)
      worth[a].push_back(l.worthByAge[a]);
    for (const auto& [name, qd] : l.milestones) milestones[name].push_back(static_cast<double>(qd));
    for (const auto& [name, m] : l.moneyAtMilestone) money[name].push_back(static_cast<double>(m));
    for (const std::string& b : l.bought) ++s.bought[b];
    // Flows are only summed here; the division by the number of lives comes after the loop.
    for (const auto& [k, f] : l.income) {
      Flow& t = s.income[k];
      t.money += f.money, t.dollars += f.dollars, t.bottles += f.bottles;
    }
    for (const auto& [k, f] : l.spending) {
      Flow& t = s.spending[k];
      t.money += f.money, t.dollars += f.dollars, t.bottles += f.bottles;
    }
    presses.push_back(static_cast<double>(l.presses));
    const int64_t top = TopOfLadder(l);
    // 0 is a valid time, and only -1 means never. The first year is quarter-days 0 to 1439, as
    // 1440 already belongs to the second.
    if (top >= 0) {
      ++s.topOfLadder;
      if (static_cast<double>(top) < kQuarterDaysAYear) ++s.topInFirstYear;
    }
  }
  // With no lives the counts are all 0, and dividing by 1 keeps them 0 instead of making NaN.
  const double n = lives.empty() ? 1.0 : static_cast<double>(lives.size());
  for (double& a : s.alive) a /= n;
  for (size_t a = 0; a < ages; ++a)
    s.worth[a] = {Quantile(worth[a], 0.25), Quantile(worth[a], 0.5), Quantile(worth[a], 0.75)};
  // A name is in the map only if some life reached it, so `v` is not empty here. The medians cover
  // the lives that reached the milestone, so `reached` must be read beside them.
  for (auto& [name, v] : milestones) {
    Summary::Milestone m;
    m.reached = v.size();
    m.medianQuarterDays = Quantile(v, 0.5);
    // A median of 2160 quarter-days is 1.5 years, so the age is 19.5.
    m.medianAge = 18 + m.medianQuarterDays / kQuarterDaysAYear;
    m.medianMoney = Quantile(money[name], 0.5);
    s.milestones[name] = m;
  }
  // Means are over all lives, also those without that source: if one of three lives earned 300
  // from it, the entry shows 100.
  const int64_t lifeCount = static_cast<int64_t>(std::max<size_t>(lives.size(), 1));
  for (auto* flows : {&s.income, &s.spending})
    for (auto& [k, f] : *flows)
      f.money /= lifeCount, f.dollars /= lifeCount, f.bottles /= lifeCount;
  s.medianPresses = Quantile(presses, 0.5);
  return s;
}

// Prints one block per summary, in the order given. Lines within a block follow the maps and so
// are sorted by name, not by time or amount. Each share is divided by at least 1, so a summary
// without lives prints zeros.
void WriteTable(std::ostream& out, const std::vector<Summary>& all) {
  for (const Summary& s : all) {
    out << "== " << s.ruleSet << " / " << s.strategy << ": " << s.lives << " lives, median "
        << Num(s.medianPresses) << " taps a life\n";
    out << "ends:";
    for (const auto& [cause, count] : s.causes)
      out << "  " << cause << " " << Pct(static_cast<double>(count) / std::max<size_t>(s.lives, 1));
    out << "\n";
    out << "office + six businesses: "
        << Pct(static_cast<double>(s.topOfLadder) / std::max<size_t>(s.lives, 1))
        << " of lives (in the first year: "
        << Pct(static_cast<double>(s.topInFirstYear) / std::max<size_t>(s.lives, 1)) << ")\n";
    out << Pad("age", 6) << Pad("alive", 9) << Pad("worth p25", 12) << Pad("median", 12) << "p75\n";
    for (int age : kReportAges) {
      const size_t a = static_cast<size_t>(age - 18);
      // Tested before any access, because `alive` and `worth` have the same length and are both
      // read at `a`.
      if (a >= s.alive.size()) continue;
      out << Pad(std::to_string(age), 6) << Pad(Pct(s.alive[a]), 9) << Pad(Num(s.worth[a][0]), 12)
          << Pad(Num(s.worth[a][1]), 12) << Num(s.worth[a][2]) << "\n";
    }
    out << Pad("milestone", 26) << Pad("reached", 10) << Pad("median age", 12)
        << "median ₽ then\n";
    for (const auto& [name, m] : s.milestones) {
      char age[32];
      std::snprintf(age, sizeof age, "%.2f", m.medianAge);
      out << Pad(name, 26)
          << Pad(Pct(static_cast<double>(m.reached) / std::max<size_t>(s.lives, 1)), 10)
          << Pad(age, 12) << Num(m.medianMoney) << "\n";
    }
    out << "bought (share of lives)\n";
    for (const auto& [entry, count] : s.bought)
      out << "  " << Pad(entry, 42)
          << Pct(static_cast<double>(count) / std::max<size_t>(s.lives, 1)) << "\n";
    out << Pad("money per life", 26) << Pad("in ₽", 12) << Pad("out ₽", 12) << Pad("in $", 10)
        << Pad("out $", 10) << "\n";
    // Some sources only bring money and others only take it, so the rows are the union of both
    // maps; the set also merges a name found in both.
    std::set<std::string> sources;
    for (const auto& [k, f] : s.income) sources.insert(k);
    for (const auto& [k, f] : s.spending) sources.insert(k);
    for (const std::string& k : sources) {
      // The summary is const, so `operator[]` can't be used on its maps; a missing side becomes an
      // empty flow.
      const Flow in = s.income.count(k) ? s.income.at(k) : Flow{};
      const Flow o = s.spending.count(k) ? s.spending.at(k) : Flow{};
      // The table has no column for bottles, so a source that moved nothing but bottles would be a
      // row of zeros.
      if (!in.money && !o.money && !in.dollars && !o.dollars) continue;
      out << "  " << Pad(k, 24) << Pad(Num(static_cast<double>(in.money)), 12)
          << Pad(Num(static_cast<double>(o.money)), 12)
          << Pad(Num(static_cast<double>(in.dollars)), 10) << Num(static_cast<double>(o.dollars))
          << "\n";
    }
    out << "\n";
  }
}

namespace {

// Indexed by a strategy's place in its group, in the plots and the timeline alike, so a strategy
// keeps its colour within a section. A ninth strategy gets the first colour again. The 8 in each
// `% 8` must follow the length of this list.
const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                "#ff7f0e", "#8c564b", "#17becf", "#7f7f7f"};

// One line plot: x the age, y a value per age; `logY` for money.
std::string Plot(const std::string& title,
                 const std::vector<std::pair<std::string, std::vector<double>>>& series, bool logY,
                 const std::string& yLabel) {
  // Sizes are in pixels. The wide right margin holds the legend and the left one the axis labels,
  // which leaves x from 70 to 490 and y from 30 to 280 for the curves.
  const double w = 640, h = 320, left = 70, right = 150, top = 30, bottom = 40;
  // Starting the logarithmic maximum at 10 keeps `lyMax` at 1 or more, so `Y` never divides by
  // zero, even when no value is positive.
  double yMin = logY ? 1 : 0, yMax = logY ? 10 : 1;
  for (const auto& [name, v] : series)
    for (double y : v)
      if (logY && y > 0) yMax = std::max(yMax, y);
  // Rounded up to a whole power of ten so that the top grid line is labelled: a maximum of 3000000
  // gives 7, an axis up to 10 million.
  const double lyMax = logY ? std::ceil(std::log10(yMax)) : 1;
  auto X = [&](double age) { return left + (age - 18) / (kAgeCap - 18) * (w - left - right); };
  // Maps a value to a fraction of the height, then flips it, since y grows downwards in SVG. On
  // the logarithmic axis 1000 of 10 million lies at 3/7 of the height. Values of 1 or less, debts
  // included, sit on the bottom line because their logarithm would be below the axis or undefined.
  auto Y = [&](double y) {
    double f = logY ? (y > 1 ? std::log10(y) / lyMax : 0) : (y - yMin) / (yMax - yMin);
    return top + (1 - f) * (h - top - bottom);
  };
  std::ostringstream s;
  s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
    << "' role='img' aria-label='" << Escape(title) << "'>";
  s << "<text x='" << left << "' y='18' font-weight='bold'>" << Escape(title) << "</text>";
  s << "<line x1='" << left << "' y1='" << h - bottom << "' x2='" << w - right << "' y2='"
    << h - bottom << "' stroke='#444'/><line x1='" << left << "' y1='" << top << "' x2='" << left
    << "' y2='" << h - bottom << "' stroke='#444'/>";
  for (int age = 20; age <= kAgeCap; age += 10)
    s << "<text x='" << X(age) - 8 << "' y='" << h - bottom + 16 << "' font-size='11'>" << age
      << "</text>";
  if (logY) {
    // Up to 11 powers of ten each get a line; from 12 on the step is 2, so the labels don't crowd.
    // The `max` keeps the step from being 0, which would loop for ever.
    for (int e = 0; e <= lyMax; e += std::max(1, static_cast<int>(lyMax) / 6))
      s << "<text x='4' y='" << Y(std::pow(10, e)) + 4 << "' font-size='11'>"
        << Escape(Num(std::pow(10, e))) << "</text><line x1='" << left << "' x2='" << w - right
        << "' y1='" << Y(std::pow(10, e)) << "' y2='" << Y(std::pow(10, e)) << "' stroke='#ddd'/>";
  } else {
    for (int p = 0; p <= 100; p += 25)
      s << "<text x='20' y='" << Y(p / 100.0) + 4 << "' font-size='11'>" << p
        << "%</text><line x1='" << left << "' x2='" << w - right << "' y1='" << Y(p / 100.0)
        << "' y2='" << Y(p / 100.0) << "' stroke='#ddd'/>";
  }
  s << "<text x='" << (w - right) / 2 << "' y='" << h - 6 << "' font-size='11'>age</text>";
  s << "<text x='4' y='" << top - 8 << "' font-size='11'>" << Escape(yLabel) << "</text>";
  for (size_t i = 0; i < series.size(); ++i) {
    const auto& [name, v] = series[i];
    const char* colour = kColours[i % 8];
    s << "<polyline fill='none' stroke='" << colour << "' stroke-width='2' points='";
    for (size_t a = 0; a < v.size(); ++a) s << X(18.0 + a) << "," << Y(v[a]) << " ";
    s << "'/><text x='" << w - right + 8 << "' y='" << top + 16 * (i + 1) << "' fill='" << colour
      << "' font-size='12'>" << Escape(name) << "</text>";
  }
  s << "</svg>";
  return s.str();
}

// Milestone timelines: one row per milestone, a dot at each strategy's median age.
std::string Timeline(const std::string& title, const std::vector<const Summary*>& group) {
  // The union over the group, so each strategy shares the same rows. The names are gathered first
  // because the height of the picture depends on their number: two rows give 30 + 32 + 30 = 92.
  std::set<std::string> names;
  for (const Summary* s : group)
    for (const auto& [n, m] : s->milestones) names.insert(n);
  const double w = 640, left = 130, right = 150, row = 16, top = 30;
  const double h = top + row * static_cast<double>(names.size()) + 30;
  auto X = [&](double age) { return left + (age - 18) / (kAgeCap - 18) * (w - left - right); };
  std::ostringstream s;
  s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
    << "' role='img' aria-label='" << Escape(title) << "'>";
  s << "<text x='4' y='18' font-weight='bold'>" << Escape(title) << "</text>";
  size_t r = 0;
  for (const std::string& n : names) {
    const double y = top + row * static_cast<double>(r++) + 10;
    s << "<text x='4' y='" << y + 4 << "' font-size='11'>" << Escape(n) << "</text><line x1='"
      << left << "' x2='" << w - right << "' y1='" << y << "' y2='" << y << "' stroke='#eee'/>";
    for (size_t i = 0; i < group.size(); ++i) {
      auto it = group[i]->milestones.find(n);
      // Doubling avoids rounding a half: of 5 lives, 2 are too few (4 < 5) and 3 are enough. The
      // row stays even when no strategy gets a dot.
      if (it == group[i]->milestones.end() || it->second.reached * 2 < group[i]->lives) continue;
      // Browsers show the nested title as a tooltip, which gives the exact age behind a dot.
      s << "<circle cx='" << X(it->second.medianAge) << "' cy='" << y << "' r='4' fill='"
        << kColours[i % 8] << "'><title>" << Escape(group[i]->strategy) << ": " << Escape(n)
        << " at " << it->second.medianAge << "</title></circle>";
    }
  }
  for (int age = 20; age <= kAgeCap; age += 10)
    s << "<text x='" << X(age) - 8 << "' y='" << h - 8 << "' font-size='11'>" << age << "</text>";
  for (size_t i = 0; i < group.size(); ++i)
    s << "<text x='" << w - right + 8 << "' y='" << top + 16 * (i + 1) << "' fill='"
      << kColours[i % 8] << "' font-size='12'>" << Escape(group[i]->strategy) << "</text>";
  s << "</svg>";
  return s.str();
}

}  // namespace

// Writes one section per rule set, each with two plots, a timeline and two tables, and then the
// text tables. Style and pictures are inline, so the page needs no other file.
void WriteHtml(std::ostream& out, const std::vector<Summary>& all, const std::string& title) {
  // Kept in order of first appearance, which a set would lose, so the sections follow the order of
  // the summaries.
  std::vector<std::string> ruleSets;
  for (const Summary& s : all)
    if (std::find(ruleSets.begin(), ruleSets.end(), s.ruleSet) == ruleSets.end())
      ruleSets.push_back(s.ruleSet);
  out << "<!doctype html><html lang='en'><head><meta charset='utf-8'><title>" << Escape(title)
      << "</title><style>body{font-family:system-ui,sans-serif;margin:1em;color:#111}"
         "table{border-collapse:collapse;margin:.5em 0}td,th{border:1px solid #ccc;padding:2px 6px;"
         "text-align:right}th:first-child,td:first-child{text-align:left}.sets{display:flex;"
         "flex-wrap:wrap;gap:2em}svg{background:#fff}</style></head><body><h1>"
      << Escape(title) << "</h1>";
  out << "<p>Survival: the share of lives still going at each age. Net worth: roubles, dollars at "
         "59 ₽ and bottles at 9 ₽ (the dearest prices the exchange draws), median of the lives "
         "alive at that age, on a logarithmic scale. Timeline: the median age at which each "
         "strategy first reached each milestone, for milestones at least half its lives reached."
         "</p><div class='sets'>";
  for (const std::string& rs : ruleSets) {
    // These point into `all`, which is not changed while they are in use. The order of the group
    // decides colours, legends and table columns.
    std::vector<const Summary*> group;
    for (const Summary& s : all)
      if (s.ruleSet == rs) group.push_back(&s);
    std::vector<std::pair<std::string, std::vector<double>>> alive, worth;
    for (const Summary* s : group) {
      alive.push_back({s->strategy, s->alive});
      std::vector<double> median;
      // Index 1 is the median of the three quartiles.
      for (const auto& q : s->worth) median.push_back(q[1]);
      worth.push_back({s->strategy, median});
    }
    out << "<section><h2>Rules: " << Escape(rs) << "</h2>";
    out << Plot("Survival (" + rs + ")", alive, false, "alive") << "<br>";
    out << Plot("Median net worth (" + rs + ")", worth, true, "₽") << "<br>";
    out << Timeline("Milestones, median age (" + rs + ")", group);
    out << "<table><tr><th>strategy</th><th>lives</th><th>office + 6 businesses</th><th>in first "
           "year</th>";
    // Collected over the whole group before the heading is written, so that every row has the same
    // columns; a strategy without that cause shows 0.0%.
    std::set<std::string> causes;
    for (const Summary* s : group)
      for (const auto& [c, n] : s->causes) causes.insert(c);
    for (const std::string& c : causes) out << "<th>end: " << Escape(c) << "</th>";
    out << "</tr>";
    for (const Summary* s : group) {
      const double n = static_cast<double>(std::max<size_t>(s->lives, 1));
      out << "<tr><td>" << Escape(s->strategy) << "</td><td>" << s->lives << "</td><td>"
          << Pct(s->topOfLadder / n) << "</td><td>" << Pct(s->topInFirstYear / n) << "</td>";
      for (const std::string& c : causes)
        out << "<td>" << Pct(s->causes.count(c) ? s->causes.at(c) / n : 0) << "</td>";
      out << "</tr>";
    }
    out << "</table>";
    std::set<std::string> entries;
    for (const Summary* s : group)
      for (const auto& [e, n] : s->bought) entries.insert(e);
    out << "<table><tr><th>bought in share of lives</th>";
    for (const Summary* s : group) out << "<th>" << Escape(s->strategy) << "</th>";
    out << "</tr>";
    for (const std::string& e : entries) {
      out << "<tr><td>" << Escape(e) << "</td>";
      for (const Summary* s : group)
        out << "<td>"
            << Pct(s->bought.count(e)
                       ? static_cast<double>(s->bought.at(e)) / std::max<size_t>(s->lives, 1)
                       : 0)
            << "</td>";
      out << "</tr>";
    }
    out << "</table></section>";
  }
  out << "</div><h2>Tables</h2><pre>";
  // The tables go through a string first, because their text must be escaped before it stands
  // inside the page.
  std::ostringstream table;
  WriteTable(table, all);
  out << Escape(table.str()) << "</pre></body></html>\n";
}

}  // namespace sim
