/*
 * Feeds small CSV files to a localization table and checks the texts found and the exact wording
 * of the errors. A file starts with a header naming the languages, and its rows add keys to one
 * table shared by the files of a read. A read either replaces the whole table or throws one
 * LocalizationError listing the faults and leaves the old table in place. Get answers in the
 * language chosen by SetLanguage, so that call has to come first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Localization.h"

namespace platform {
namespace {

// The macro must expand to a string naming the folder that holds the Localization/good and
// Localization/broken fixtures.
std::string Fixtures() { return STREETLIFE_TEST_FIXTURES; }

// Turns a thrown LocalizationError into its text, so that a test can compare it with one
// EXPECT_EQ. The marker returned when nothing is thrown makes a missing error show up as a
// mismatch; exceptions of other types pass through.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const LocalizationError& e) {
    return e.what();
  }
  return "<no error>";
}

// Leaves the table switched to `language`, so a later plain Get answers in it too.
std::string Lookup(LocalizationTable& table, const std::string& language, const std::string& key) {
  table.SetLanguage(language);
  return table.Get(key);
}

TEST(Localization, FormatCases) {
  // Some cases hang on the order of the steps. Cells are trimmed before [comma] and [newline] are
  // replaced, so " a[newline] " becomes "a" plus a line break that survives. Outside quotes the
  // capitalised [Newline] is a real row end, so "k1,a,b[Newline]k2,c,d" holds two rows, while
  // [newline] only puts a break into the text. In the cell ""a" the first quote opens, the second
  // is content and the last closes, which gives "a.
  const struct {
    const char* name;
    const char* file;
    const char* language;
    const char* key;
    const char* text;
  } cases[] = {
      {"plain", "Key,Russian,English\nOther.Yes,Да,Yes\n", "Russian", "Other.Yes", "Да"},
      {"quoted comma and line break", "Key,Russian,English\nk,\"Привет, мир\nвторая\",b\n",
       "Russian", "k", "Привет, мир\nвторая"},
      {"[comma] outside quotes", "Key,Russian,English\nk,один[comma] два,b", "Russian", "k",
       "один, два"},
      {"[newline] outside quotes", "Key,Russian,English\nk,a[newline]b,c", "Russian", "k", "a\nb"},
      {"[Newline] inside quotes", "Key,Russian,English\nk,\"a[Newline]b\",c", "Russian", "k",
       "a\nb"},
      {"[Newline] outside quotes ends the row", "Key,Russian,English\nk1,a,b[Newline]k2,c,d",
       "Russian", "k2", "c"},
      {"[Newline] in the header", "Key,Russian,English[Newline]k,a,b", "English", "k", "b"},
      {"cells and header trimmed", "  Key , Russian ,\tEnglish \n k ,  a b  ,\" spaced \"",
       "English", "k", "spaced"},
      {"inner spaces kept", "Key,Russian,English\nk,  a  b  ,c", "Russian", "k", "a  b"},
      {"only ASCII space is trimmed", "Key,Russian,English\nk,\xC2\xA0да\xC2\xA0,c", "Russian", "k",
       "\xC2\xA0да\xC2\xA0"},
      {"[newline] at the edge survives trimming", "Key,Russian,English\nk, a[newline] ,c",
       "Russian", "k", "a\n"},
      {"[comma] at the edge survives trimming", "Key,Russian,English\nk,[comma]a ,c", "Russian",
       "k", ",a"},
      {"CRLF line ends", "Key,Russian,English\r\nk,a,b\r\nk2,c,d\r\n", "English", "k", "b"},
      {"CRLF inside quotes", "Key,Russian,English\r\nk,\"a\r\nb\",c\r\n", "Russian", "k", "a\nb"},
      {"byte order mark", "\xEF\xBB\xBFKey,Russian,English\nk,a,b", "English", "k", "b"},
      {"empty rows dropped", "\n\nKey,Russian,English\n\n   \n,,\nk,a,b\n\n", "English", "k", "b"},
      {"empty cells after the last language", "Key,Russian,English\nk,a,b,,\n", "English", "k",
       "b"},
      {"an empty text is a text", "Key,Russian,English\nk,,b", "Russian", "k", ""},
      {"a quote right after a quote is content", "Key,Russian,English\nk,\"\"a\",b", "Russian", "k",
       "\"a"},
      {"columns in any order", "Key,English,Russian\nk,Yes,Да", "Russian", "k", "Да"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalizationTable table;
    // Catching inside the loop turns a rejected file into a failure of its own case, and the
    // remaining cases still run.
    try {
      table.ReadFiles({{"case.csv", c.file}});
      EXPECT_EQ(Lookup(table, c.language, c.key), c.text);
    } catch (const LocalizationError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(Localization, LookupErrorsHaveTheirExactTexts) {
  LocalizationTable table;
  EXPECT_FALSE(table.isRead());
  EXPECT_EQ(ErrorOf([&] { table.Get("Other.Yes"); }), "Language not found: ");
  // The files of one read need not offer the same languages: the second has no English column.
  table.ReadFiles({{"a.csv", "Key,Russian,English\nOther.Yes,Да,Yes\n"},
                   {"b.csv", "Key,Russian\nOther.OnlyRussian,Только\n"}});
  EXPECT_TRUE(table.isRead());
  // Choosing an unknown language is accepted; the error comes only when a text is asked for.
  table.SetLanguage("German");
  EXPECT_EQ(ErrorOf([&] { table.Get("Other.Yes"); }), "Language not found: German");
  table.SetLanguage("English");
  EXPECT_EQ(ErrorOf([&] { table.Get("Other.No"); }), "Translation not found: Other.No");
  // A key of a file without the language is missing in that language only.
  EXPECT_EQ(ErrorOf([&] { table.Get("Other.OnlyRussian"); }),
            "Translation not found: Other.OnlyRussian");
  // Has takes the language as an argument, so the current one plays no part, and it answers false
  // for an unknown language where Get would throw.
  EXPECT_FALSE(table.Has("English", "Other.OnlyRussian"));
  EXPECT_TRUE(table.Has("Russian", "Other.OnlyRussian"));
  EXPECT_FALSE(table.Has("German", "Other.Yes"));
}

TEST(Localization, SeveralFilesMakeOneTable) {
  LocalizationTable table;
  table.ReadFiles({{"a.csv", "Key,Russian,English\nOther.Yes,Да,Yes\n"},
                   {"b.csv", "Key,English,Russian\nOther.No,No,Нет\n"}});
  // Languages are listed in the order in which they first appear, so the swapped columns of b.csv
  // change nothing. Its texts are matched to languages by the header and not by position.
  EXPECT_EQ(table.languages(), (std::vector<std::string>{"Russian", "English"}));
  EXPECT_EQ(Lookup(table, "Russian", "Other.No"), "Нет");
  EXPECT_EQ(Lookup(table, "English", "Other.Yes"), "Yes");
  // Reading again replaces the table.
  table.ReadFiles({{"c.csv", "Key,English\nOther.Maybe,Maybe\n"}});
  EXPECT_FALSE(table.Has("English", "Other.Yes"));
  EXPECT_EQ(table.languages(), std::vector<std::string>{"English"});
}

TEST(Localization, FolderIsReadInNameOrder) {
  DirAssets assets(Fixtures());
#ifdef __EMSCRIPTEN__
  // A web build may have no access to the folder on disk. An empty listing then skips the whole
  // test, including the part below that uses embedded assets.
  if (assets.List("Localization/good", ".csv").empty())
    GTEST_SKIP() << "fixtures are not reachable from this build";
#endif
  LocalizationTable table;
  table.ReadFolder(assets, "Localization/good");
  EXPECT_EQ(table.languages(), (std::vector<std::string>{"Russian", "English"}));
  EXPECT_EQ(Lookup(table, "Russian", "Other.Greeting"), "Привет, бродяга!\nДержись.");
  EXPECT_EQ(Lookup(table, "English", "Other.Greeting"), "Hello, tramp!\nHang on.");
  EXPECT_EQ(Lookup(table, "English", "Other.Price"), "Price, RUB");
  EXPECT_EQ(Lookup(table, "Russian", "Shop.Bread"), "Хлеб");

  // b.csv is given first on purpose: the error below names a.csv as the earlier definition, which
  // proves that files are read by name. The two "not read" entries would add header faults of
  // their own to the message if the subfolder or the .txt file were taken in.
  MemoryAssets embedded({{"Localization/b.csv", "Key,English\nk,from b\n"},
                         {"Localization/a.csv", "Key,English\nk,from a\n"},
                         {"Localization/sub/c.csv", "not read"},
                         {"Localization/readme.txt", "not read"}});
  try {
    table.ReadFolder(embedded);
    ADD_FAILURE() << "the key is in both files";
  } catch (const LocalizationError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Localization/b.csv:2: key \"k\" is already defined at Localization/a.csv:2");
  }
  // An empty folder is an error and not an empty table, so a wrong path does not go unnoticed.
  EXPECT_EQ(ErrorOf([&] { table.ReadFolder(MemoryAssets{}); }),
            "no .csv file in the folder \"Localization\" of embedded assets (0 files)");
}

TEST(Localization, EveryFaultOfEveryFileIsReportedWithItsLine) {
  DirAssets assets(Fixtures());
#ifdef __EMSCRIPTEN__
  if (assets.List("Localization/broken", ".csv").empty())
    GTEST_SKIP() << "fixtures are not reachable from this build";
#endif
  LocalizationTable table;
  // A good table is read first so that the end of the test can show it survives the failed read.
  // It also defines Other.Yes, yet the duplicate below is reported against A.csv: keys are
  // compared within the new read only.
  table.ReadFiles({{"ok.csv", "Key,English\nOther.Yes,Yes\n"}});
  table.SetLanguage("English");
  // One line for each fault, by file name and then by line. Reading goes on after a fault, so
  // A.csv and B.csv each report two.
  const std::string expected =
      "Localization/broken/A.csv:4: key \"Other.Short\" has 1 text but the header has 2 "
      "languages\n"
      "Localization/broken/A.csv:5: key \"Other.Extra\" has more texts than the header has "
      "languages (a comma in a text must be inside double quotes or written [comma])\n"
      "Localization/broken/B.csv:2: key \"Other.Yes\" is already defined at "
      "Localization/broken/A.csv:2\n"
      "Localization/broken/B.csv:3: a double quote is never closed\n"
      "Localization/broken/C.csv:1: the file has no header row\n"
      "Localization/broken/D.csv:1: the header has no language name in column 3";
  EXPECT_EQ(ErrorOf([&] { table.ReadFolder(assets, "Localization/broken"); }), expected);
  // The table read before is untouched.
  EXPECT_EQ(table.Get("Other.Yes"), "Yes");
  EXPECT_EQ(table.languages(), std::vector<std::string>{"English"});
}

TEST(Localization, FaultsOfTheHeader) {
  const struct {
    const char* file;
    const char* fault;
  } cases[] = {
      {"", "x.csv:1: the file has no header row"},
      {"\n \n", "x.csv:1: the file has no header row"},
      {"Key\nk,a\n", "x.csv:1: the header names no language"},
      {"Key,English,English\nk,a,b\n", "x.csv:1: the header names \"English\" twice"},
      {"\n\nKey,,English\n", "x.csv:3: the header has no language name in column 2"},
      {"Key,English\n,orphan\n", "x.csv:2: a row has no key"},
      {"Key,English\n\"open", "x.csv:2: a double quote is never closed"},
      {"Key,English\nk,\"", "x.csv:2: a double quote is never closed"},
      {"Key,English\nk,\"a\nb\"\nk,c\n", "x.csv:4: key \"k\" is already defined at x.csv:2"},
  };
  for (const auto& c : cases) {
    LocalizationTable table;
    EXPECT_EQ(ErrorOf([&] { table.ReadFiles({{"x.csv", c.file}}); }), c.fault) << c.file;
    // A first read that fails leaves the table unread, not partly filled.
    EXPECT_FALSE(table.isRead());
  }
}

TEST(Localization, SetLanguageTellsTheListener) {
  LocalizationTable table;
  table.ReadFiles({{"a.csv", "Key,Russian,English\nk,Да,Yes\n"}});
  std::vector<std::string> seen;
  // The callback looks up a text itself, so the new language must already be in force when
  // SetLanguage calls it. Were it called before the switch, the second entry would be "Да" again.
  table.onLanguageChanged = [&] { seen.push_back(table.Get("k")); };
  table.SetLanguage("Russian");
  table.SetLanguage("English");
  EXPECT_EQ(table.language(), "English");
  EXPECT_EQ(seen, (std::vector<std::string>{"Да", "Yes"}));
}

}  // namespace
}  // namespace platform
