#include "platform/Localization.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"

namespace platform {

namespace {

bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsAsciiSpace(text[begin])) ++begin;
  while (end > begin && IsAsciiSpace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

bool IsBlank(const std::string& text) {
  for (char c : text)
    if (!IsAsciiSpace(c)) return false;
  return true;
}

std::vector<std::string> SplitCells(std::string_view row) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    const size_t comma = row.find(',', start);
    cells.push_back(Trim(row.substr(start, comma == std::string::npos ? comma : comma - start)));
    if (comma == std::string::npos) return cells;
    start = comma + 1;
  }
}

// "[comma]" and "[newline]" in a trimmed cell; one pass, as neither replacement makes a new token.
std::string Unescape(std::string cell) {
  if (cell.find('[') == std::string::npos) return cell;
  std::string out;
  out.reserve(cell.size());
  for (size_t i = 0; i < cell.size();) {
    if (cell.compare(i, 7, "[comma]") == 0) {
      out += ',';
      i += 7;
    } else if (cell.compare(i, 9, "[newline]") == 0) {
      out += '\n';
      i += 9;
    } else {
      out += cell[i++];
    }
  }
  return out;
}

const std::string kNewlineMark = "[Newline]";

struct Row {
  std::string text;
  int32_t line;  // the line of the file on which the row starts
};

std::string CountText(size_t count, const char* one, const char* many) {
  return ToText(static_cast<int64_t>(count)) + " " + (count == 1 ? one : many);
}

// Builds a table from files, collecting every fault instead of stopping at the first.
class TableBuilder {
 public:
  std::vector<std::string> faults;
  std::vector<std::string> languageOrder;
  std::map<std::string, std::map<std::string, std::string>> texts;

  // Adds the file's rows and its faults, in the order of their lines.
  void AddFile(const std::string& name, const std::string& contents) {
    if (CheckUtf8(name, contents)) AddRows(name, contents);
    std::stable_sort(fileFaults_.begin(), fileFaults_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& fault : fileFaults_) faults.push_back(std::move(fault.second));
    fileFaults_.clear();
  }

 private:
  void AddRows(const std::string& name, const std::string& contents) {
    std::vector<Row> rows;
    // After an unclosed quote the rows before it are still checked.
    const bool complete = SplitRows(name, Normalized(contents), rows);
    if (rows.empty() && !complete) return;
    if (rows.empty()) {
      Fault(name, 1, "the file has no header row");
      return;
    }
    const std::vector<std::string> header = SplitCells(rows[0].text);
    std::vector<std::string> languages(header.begin() + 1, header.end());
    bool headerOk = !languages.empty();
    if (languages.empty()) Fault(name, rows[0].line, "the header names no language");
    std::set<std::string> named;
    for (size_t i = 0; i < languages.size(); ++i) {
      const std::string column = ToText(static_cast<int64_t>(i + 2));
      if (languages[i].empty()) {
        Fault(name, rows[0].line, "the header has no language name in column " + column);
        headerOk = false;
      } else if (!named.insert(languages[i]).second) {
        Fault(name, rows[0].line, "the header names " + Excerpt(languages[i]) + " twice");
        headerOk = false;
      }
    }
    if (!headerOk) return;
    for (const auto& language : languages) {
      if (texts.emplace(language, std::map<std::string, std::string>{}).second)
        languageOrder.push_back(language);
    }
    for (size_t r = 1; r < rows.size(); ++r) AddRow(name, rows[r], languages);
  }

  void Fault(const std::string& file, int32_t line, const std::string& what) {
    fileFaults_.emplace_back(line, file + ":" + ToText(line) + ": " + what);
  }

  // A table is read as UTF-8 text; the first malformed byte of each line is named.
  bool CheckUtf8(const std::string& name, const std::string& contents) {
    bool ok = true;
    int32_t line = 1;
    size_t lineStart = 0;
    for (size_t at = 0; at <= contents.size(); ++at) {
      if (at < contents.size() && contents[at] != '\n') continue;
      const std::string_view text(contents.data() + lineStart, at - lineStart);
      if (const size_t bad = FirstInvalidUtf8(text); bad != std::string_view::npos) {
        Fault(name, line,
              "not UTF-8 text (byte " + ToText(static_cast<int64_t>(bad + 1)) + " of the line)");
        ok = false;
      }
      ++line;
      lineStart = at + 1;
    }
    return ok;
  }

  // One line end for all: "\r\n" files must not leave a carriage return inside a quoted text.
  // A UTF-8 byte order mark is not part of the header.
  static std::string Normalized(const std::string& contents) {
    std::string text;
    text.reserve(contents.size());
    size_t i = contents.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < contents.size()) {
      const size_t cr = contents.find("\r\n", i);
      const size_t end = cr == std::string::npos ? contents.size() : cr;
      text.append(contents, i, end - i);
      i = cr == std::string::npos ? end : cr + 1;  // the line end's "\n" starts the next run
    }
    return text;
  }

  // Steps 1 to 3 in one scan of the file, so each row knows the line it starts on. False, after
  // a fault, when a quote is never closed; `rows` then holds the rows before it.
  bool SplitRows(const std::string& name, const std::string& text, std::vector<Row>& rows) {
    int32_t line = 1;
    Row row{"", 1};
    auto endRow = [&] {
      if (!IsBlank(row.text)) rows.push_back(row);
      row = Row{"", line};
    };
    for (size_t i = 0; i < text.size();) {
      // Plain characters up to the next one that may mean something, in one piece.
      if (const size_t next = std::min(text.find_first_of("[\n\"", i), text.size()); next > i) {
        row.text.append(text, i, next - i);
        i = next;
      } else if (text.compare(i, kNewlineMark.size(), kNewlineMark) == 0) {
        endRow();
        i += kNewlineMark.size();
      } else if (text[i] == '\n') {
        ++line;
        endRow();
        ++i;
      } else if (text[i] == '"') {
        // The closing quote is the next one after at least one character of content.
        const size_t close = i + 1 < text.size() ? text.find('"', i + 2) : std::string::npos;
        if (close == std::string::npos) {
          Fault(name, line, "a double quote is never closed");
          return false;
        }
        for (size_t j = i + 1; j < close;) {
          if (const size_t next = std::min(text.find_first_of("[,\n", j), close); next > j) {
            row.text.append(text, j, next - j);
            j = next;
          } else if (text.compare(j, kNewlineMark.size(), kNewlineMark) == 0) {
            row.text += "[newline]";
            j += kNewlineMark.size();
          } else {
            const char c = text[j++];
            if (c == '\n') ++line;
            if (c == ',')
              row.text += "[comma]";
            else if (c == '\n')
              row.text += "[newline]";
            else
              row.text += c;
          }
        }
        i = close + 1;
      } else {
        row.text += text[i++];
      }
    }
    endRow();
    return true;
  }

  void AddRow(const std::string& file, const Row& row, const std::vector<std::string>& languages) {
    std::vector<std::string> cells = SplitCells(row.text);
    // A row of empty cells is how a spreadsheet writes an empty row.
    if (std::all_of(cells.begin(), cells.end(), [](const auto& cell) { return cell.empty(); }))
      return;
    const std::string& key = cells[0];
    if (key.empty()) {
      Fault(file, row.line, "a row has no key");
      return;
    }
    const size_t textsGiven = cells.size() - 1;
    if (textsGiven < languages.size()) {
      Fault(file, row.line,
            "key " + Excerpt(key) + " has " + CountText(textsGiven, "text", "texts") +
                " but the header has " + CountText(languages.size(), "language", "languages"));
      return;
    }
    // Empty cells past the last language are what spreadsheets write; a text there means a
    // comma that should have been quoted, and taking the cells as they fall would show the wrong
    // text in every later language.
    for (size_t c = languages.size() + 1; c < cells.size(); ++c) {
      if (!cells[c].empty()) {
        Fault(file, row.line,
              "key " + Excerpt(key) +
                  " has more texts than the header has languages (a comma in a " +
                  "text must be inside double quotes or written [comma])");
        return;
      }
    }
    if (auto [it, added] = keyPlaces_.try_emplace(key, &file, row.line); !added) {
      Fault(file, row.line,
            "key " + Excerpt(key) + " is already defined at " + *it->second.first + ":" +
                ToText(it->second.second));
      return;
    }
    for (size_t l = 0; l < languages.size(); ++l)
      texts[languages[l]][key] = Unescape(std::move(cells[l + 1]));
  }

  // key -> the file (one of ReadFiles' names, which outlive the builder) and line it is on
  std::unordered_map<std::string, std::pair<const std::string*, int32_t>> keyPlaces_;
  std::vector<std::pair<int32_t, std::string>> fileFaults_;
};

// One fault a line; a table with thousands of faults names the first few and counts the rest.
constexpr size_t kFaultsShown = 20;

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size() && i < kFaultsShown; ++i)
    text += (text.empty() ? "" : "\n") + lines[i];
  if (lines.size() > kFaultsShown)
    text += "\n… and " + ToText(static_cast<int64_t>(lines.size() - kFaultsShown)) + " more";
  return text;
}

}  // namespace

void LocalizationTable::ReadFiles(const std::vector<std::pair<std::string, std::string>>& files) {
  TableBuilder builder;
  for (const auto& [name, contents] : files) builder.AddFile(name, contents);
  if (!builder.faults.empty()) throw LocalizationError(JoinLines(builder.faults));
  languageOrder_ = std::move(builder.languageOrder);
  texts_ = std::move(builder.texts);
  read_ = true;
}

void LocalizationTable::ReadFolder(const Assets& assets, const std::string& folder) {
  const std::vector<std::string> names = assets.List(folder, ".csv");
  if (names.empty()) {
    throw LocalizationError("no .csv file in the folder \"" + folder + "\" of " +
                            assets.Describe());
  }
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> faults;
  for (const auto& name : names) {
    const std::string path = folder + "/" + name;
    if (std::optional<std::string> contents = assets.Read(path)) {
      files.emplace_back(path, std::move(*contents));
    } else {
      faults.push_back(path + ": cannot be read from " + assets.Describe());
    }
  }
  // The readable files are still checked, so one run reports every fault; the table changes
  // only when there is none.
  LocalizationTable fresh;
  try {
    fresh.ReadFiles(files);
  } catch (const LocalizationError& e) {
    faults.push_back(e.what());
  }
  if (!faults.empty()) throw LocalizationError(JoinLines(faults));
  languageOrder_ = std::move(fresh.languageOrder_);
  texts_ = std::move(fresh.texts_);
  read_ = true;
}

void LocalizationTable::SetLanguage(const std::string& name) {
  language_ = name;
  if (onLanguageChanged) onLanguageChanged();
}

std::string LocalizationTable::Get(const std::string& key) const {
  auto language = texts_.find(language_);
  if (language == texts_.end()) throw LocalizationError("Language not found: " + language_);
  auto text = language->second.find(key);
  if (text == language->second.end()) throw LocalizationError("Translation not found: " + key);
  return text->second;
}

bool LocalizationTable::Has(const std::string& language, const std::string& key) const {
  auto texts = texts_.find(language);
  return texts != texts_.end() && texts->second.count(key) != 0;
}

}  // namespace platform
