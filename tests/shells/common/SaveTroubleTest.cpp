// What the shells tell the player of a store in trouble: the game's own words, in the screen's
// language, never the store's technical reason.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/Assets.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "platform/TempDir.h"
#include "shells/common/SaveTrouble.h"

namespace {

using platform::SaveFault;

// A store whose last save went as told.
class ToldStore : public platform::MemoryPrefsStore {
 public:
  // Sets the fault and the error text straight into the fields inherited from the memory store, so
  // a case can name any pair of them without making a disk fail, including pairs that disagree.
  ToldStore(SaveFault fault, std::string error) {
    saveFault_ = fault;
    lastError_ = std::move(error);
  }
};

// Each call builds its own table, so an English and a Russian one can be held side by side; the
// language is chosen after the folder is read.
platform::LocalizationTable Texts(const std::string& language) {
  platform::LocalizationTable table;
  table.ReadFolder(platform::DirAssets(STREETLIFE_ASSETS_DIR));
  table.SetLanguage(language);
  return table;
}

// Both fields of the store matter. With no fault and an empty error the answer is empty, but with
// no fault and a text in the error it is the same sentence as for Failed. Comparing whole strings
// also proves that neither the path nor the system's wording in the technical text leaks through.
TEST(ShellsSaveTrouble, TheReasonIsTheGamesOwnInEitherLanguage) {
  const std::string technical = "cannot save prefs to /x/prefs.json: No space left on device";
  struct Case {
    SaveFault fault;
    std::string error;
    const char* english;
    const char* russian;
  } cases[] = {
      {SaveFault::None, "", "", ""},
      {SaveFault::NoSpace, technical,
       "The game could not be saved: there is no room left to save it",
       "Не удалось сохранить игру: для сохранения не осталось места"},
      {SaveFault::NotAllowed, technical, "The game could not be saved: saving there is not allowed",
       "Не удалось сохранить игру: сохранять туда запрещено"},
      {SaveFault::KeptAside, technical,
       "The game could not be saved: an unreadable save is in its place, and the game never "
       "writes over one",
       "Не удалось сохранить игру: на его месте лежит нечитаемое сохранение, а его игра не "
       "перезаписывает"},
      {SaveFault::Failed, technical, "The game could not be saved: the disk could not write it",
       "Не удалось сохранить игру: диск не смог его записать"},
      // A store that says something is wrong without saying what.
      {SaveFault::None, technical, "The game could not be saved: the disk could not write it",
       "Не удалось сохранить игру: диск не смог его записать"},
  };
  const platform::LocalizationTable english = Texts("English"), russian = Texts("Russian");
  for (const Case& k : cases) {
    const ToldStore store(k.fault, k.error);
    EXPECT_EQ(shells::SaveTrouble(store, english), k.english) << k.english;
    EXPECT_EQ(shells::SaveTrouble(store, russian), k.russian) << k.english;
  }
}

TEST(ShellsSaveTrouble, AStoreSetAsideOnOpeningIsNamedWhereItWent) {
  platform::TempDir dir;
  // The temporary stream is closed at the end of this statement, so the broken text is on disk
  // before the store opens the file.
  std::ofstream(dir / "prefs.json") << "{broken";
  platform::FilePrefsStore store(dir / "prefs.json");
  ASSERT_NE(store.keptAside(), "");
  // A search backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the rest of the name open.
  EXPECT_EQ(store.keptAside().rfind(dir / "prefs.json.corrupt-", 0), 0u) << store.keptAside();
  EXPECT_EQ(shells::SaveTrouble(store, Texts("Russian")),
            "Сохранённую игру не удалось прочитать; она отложена как " + store.keptAside() +
                ", и начинается новая");
  // The first save that goes in ends the trouble.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(shells::SaveTrouble(store, Texts("English")), "");
}

}  // namespace
