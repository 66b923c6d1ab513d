// The localization table: every interface text by key and language, read from the comma-separated
// files of the assets folder "Localization".
//
// The file format, applied to each file in turn:
//   1. every "[Newline]" becomes a line break;
//   2. a stretch from a double quote to the next double quote at least one character later (it may
//      span lines) is replaced by its content, with each comma written "[comma]" and each line
//      feed "[newline]";
//   3. the text is split into rows at line breaks, dropping empty ones;
//   4. the first row is the header: the key column's title, then one language name per column;
//   5. every other row is split at commas, each cell trimmed, then "[comma]" in it becomes a comma
//      and "[newline]" a line feed; the first cell is the key, the others the texts in the
//      header's languages;
//   6. a key occurs once in all the files, and each row has a cell for every language.
// Line ends may be "\n" or "\r\n". Trimming removes ASCII white space only: it works on bytes,
// and no byte of a multi-byte UTF-8 character is ASCII, so Cyrillic text is never cut.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Assets;

// A broken localization file ("Main.csv:12: ..."), a missing language or a missing key.
class LocalizationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LocalizationTable {
 public:
  // Reads the files (name, contents) into a fresh table, in the order given. Faults of the files
  // are collected over all of them and thrown as one LocalizationError, a line each, naming the
  // file and the line; the table is then left as it was.
  void ReadFiles(const std::vector<std::pair<std::string, std::string>>& files);
  // Reads every ".csv" file of the folder, in name order.
  void ReadFolder(const Assets& assets, const std::string& folder = "Localization");
  bool isRead() const { return read_; }

  // Sets the language lookups use and tells onLanguageChanged. A name the table lacks is not an
  // error until a lookup.
  void SetLanguage(const std::string& name);
  const std::string& language() const { return language_; }

  // The key's text in the current language. Throws LocalizationError "Language not found: " +
  // language, or "Translation not found: " + key.
  std::string Get(const std::string& key) const;
  bool Has(const std::string& language, const std::string& key) const;
  // The languages of the headers, in the order they first appear.
  std::vector<std::string> languages() const { return languageOrder_; }

  // Called by every SetLanguage; the runtime uses it to refresh labels bound to keys.
  std::function<void()> onLanguageChanged;

 private:
  bool read_ = false;
  std::string language_;
  std::vector<std::string> languageOrder_;
  std::map<std::string, std::map<std::string, std::string>> texts_;  // language -> key -> text
};

}  // namespace platform
