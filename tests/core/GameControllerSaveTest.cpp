// The saved life: the record's members, when it is written, reading it back, and what happens to a
// text that is not a saved life of this game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameController.h"
#include "platform/Json.h"
#include "support/GameConsole.h"

namespace {

using platform::Json;
using support::Cmd;
using support::Get;
using support::NewLife;
using support::Ok;
using support::Text;

// The order counts, as the saved keys are compared with this list one by one. The day stands in it
// twice, as sDayLiveValue and sDay, and 28 of the 44 members are the flags listed in kFlags below.
const std::vector<std::string> kMembers = {
    "sBottlesValue",   "sMoneyValue",   "sDollarsValue",  "sHealthValue",
    "sSatietyValue",   "sMoodValue",    "sRespectValue",  "sDayLiveValue",
    "sTransportValue", "sPropertValue", "sJobValue",      "sSercretDrink",
    "sBuyBar",         "sGym",          "sPersonTrainer", "sSneakers",
    "sBike",           "sLadaCar",      "sMayBachCar",    "sHelicopter",
    "sYacht",          "sBox",          "sTent",          "sFlat",
    "sFlatRent",       "sCottage",      "sOffice",        "sNums",
    "sSchool",         "sPTY",          "sMGY",           "sOcsford",
    "sDriverLicense",  "sOldBomj",      "sCollectBottle", "sPassFlat",
    "sCreateBand",     "sPassOffice",   "sCreateStartUP", "sYear",
    "sMonth",          "sDay",          "sDayToDie",      "sName"};

// The saved flags, member by member (note the two spellings that differ).
const std::vector<std::pair<std::string, std::string>> kFlags = {
    {"sSercretDrink", "SecrekDrink"},
    {"sBuyBar", "BuyBar"},
    {"sGym", "Gym"},
    {"sPersonTrainer", "PersonTrainer"},
    {"sSneakers", "Sneakers"},
    {"sBike", "Bike"},
    {"sLadaCar", "LadaCar"},
    {"sMayBachCar", "MayBachCar"},
    {"sHelicopter", "Helicopter"},
    {"sYacht", "Yacht"},
    {"sBox", "Box"},
    {"sTent", "Tent"},
    {"sFlat", "Flat"},
    {"sFlatRent", "FlatRent"},
    {"sCottage", "Cottage"},
    {"sOffice", "Office"},
    {"sNums", "Nums"},
    {"sSchool", "School"},
    {"sPTY", "PTY"},
    {"sMGY", "MGY"},
    {"sOcsford", "Ocsford"},
    {"sDriverLicense", "DriverLicense"},
    {"sOldBomj", "OldBomj"},
    {"sCollectBottle", "BottleCollect"},
    {"sPassFlat", "PassFlat"},
    {"sCreateBand", "CreateBand"},
    {"sPassOffice", "PassOffice"},
    {"sCreateStartUP", "CreateStartUP"},
};

// Reads the save in two steps: the console answers with a JSON string that quotes the stored text,
// and that text is itself JSON. If the answer is not a string, the test is marked failed and a
// null value returned, since there is no text to take out of it.
Json SavedRecord(console::Console& c) {
  std::string answer = Cmd(c, "prefs get SV");
  Json quoted = platform::ParseJson(answer);
  EXPECT_TRUE(quoted.is_string()) << answer;
  if (!quoted.is_string()) return Json();
  Json record = platform::ParseJson(quoted.get<std::string>());
  EXPECT_TRUE(record.is_object()) << answer;
  return record;
}

TEST(GameControllerSave, RecordIsOneObjectOfTheFortyFourMembersInOrder) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  Ok(*c, "set GameController.MoneyValue 5000000000");
  Ok(*c, "set GameController.DollarsValue -7");
  Ok(*c, "set GameController.BottlesValue 12");
  Ok(*c, "set GameController.RespectValue 301");
  // 0.9 and 0.1 have no exact binary form. The record must hold the short digits: a float simply
  // widened to double would print 0.1 as 0.10000000149011612.
  Ok(*c, "set #imgHealthBar.fill 0.9");
  Ok(*c, "set #imgSatietybar.fill 0.1");
  Ok(*c, "set #imgMoodbar.fill 0");
  Ok(*c, "set GameController.currDayLive 7");
  Ok(*c, "set GameController._month 3");
  Ok(*c, "set ThingsController.Tent true");
  Ok(*c, "set ThingsController.Amulet true");  // not saved
  Ok(*c, "event pause");
  Json r = SavedRecord(*c);
  // The keys are collected as the record lists them, so this also needs a Json that keeps the
  // order of insertion; a sorted one would put sBike first.
  std::vector<std::string> names;
  for (auto it = r.begin(); it != r.end(); ++it) names.push_back(it.key());
  EXPECT_EQ(names, kMembers);
  EXPECT_EQ(r["sMoneyValue"].dump(), "5000000000");
  EXPECT_EQ(r["sDollarsValue"].dump(), "-7");
  EXPECT_EQ(r["sBottlesValue"].dump(), "12");
  EXPECT_EQ(r["sRespectValue"].dump(), "301");
  EXPECT_EQ(r["sHealthValue"].dump(), "0.9");
  EXPECT_EQ(r["sSatietyValue"].dump(), "0.1");
  EXPECT_EQ(r["sMoodValue"].dump(), "0");
  EXPECT_EQ(r["sDayLiveValue"], 7);
  EXPECT_EQ(r["sDay"], 7);
  EXPECT_EQ(r["sMonth"], 3);
  EXPECT_EQ(r["sYear"], 18);
  EXPECT_EQ(r["sDayToDie"], Get(*c, "GameController.dayToDie"));
  EXPECT_EQ(r["sName"], Get(*c, "GameController.Name"));
  // These three are written as empty strings and carry no state.
  for (const char* never : {"sTransportValue", "sPropertValue", "sJobValue"})
    EXPECT_EQ(r[never], "") << never;
  // Flags are written as the numbers 1 and 0, not as true and false. Only Tent was set among the
  // saved ones, so a flag under a wrong member shows here.
  for (const auto& [member, flag] : kFlags)
    EXPECT_EQ(r[member].dump(), member == "sTent" ? "1" : "0") << member;
}

TEST(GameControllerSave, WrittenOnPauseBlurQuitAndSaveAndLeaveOnly) {
  struct Case {
    const char* command;
    bool saves;
  } cases[] = {
      {"event pause", true},
      {"event resume", false},
      {"event blur", true},
      {"event focus", false},
      {"event quit", true},
      {"call GameController.mainMenu", true},
      {"call GameController.panelLevelMainMenu", false},
      {"call GameController.startNewGame", false},
  };
  // Each case has a console of its own, because a save written by one command would still be there
  // for the next.
  for (const Case& k : cases) {
    auto c = support::RealConsole("ru");
    NewLife(*c);
    EXPECT_EQ(Cmd(*c, "prefs has SV"), "false");
    Ok(*c, k.command);
    EXPECT_EQ(Cmd(*c, "prefs has SV"), k.saves ? "true" : "false") << k.command;
  }
}

TEST(GameControllerSave, ALifeComesBackAsItWasSaved) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  // Day 29 of month 11 is the last day before a rollover: with day 30 the next frame would begin a
  // new year and the comparison would fail. The money does not fit 32 bits, and the quotes and
  // Cyrillic letters in the name test the escaping.
  const char* state[] = {
      "set GameController.MoneyValue 5000000000",
      "set GameController.DollarsValue 1234567890123",
      "set GameController.BottlesValue -3",
      "set GameController.RespectValue 2147483647",
      "set #imgHealthBar.fill 0.25",
      "set #imgSatietybar.fill 0.1",
      "set #imgMoodbar.fill 0.3",
      "set GameController.currDayLive 29",
      "set GameController._dayPart 3",
      "set GameController._month 11",
      "set GameController._year 42",
      "set GameController.dayToDie 99999999",
      "set GameController.Name \"Пётр \\\"Шило\\\"\"",
      "set ThingsController.DateToDie true",
      "set ThingsController.Amulet true",
      "set ThingsController.InfiniteLife true",
  };
  for (const char* s : state) Ok(*c, s);
  // The button both saves and leaves. A scene change takes effect at the end of a frame and the
  // new scene starts in the following one, so two frames pass before a button of the menu is
  // pressed.
  Ok(*c, "press #btnSaveAndLeave");
  Ok(*c, "frames 2");
  Ok(*c, "press #buttonContinueGame");
  Ok(*c, "frames 2");
  struct Expect {
    const char* path;
    const char* value;
  } expected[] = {
      {"GameController.MoneyValue", "5000000000"},
      {"GameController.DollarsValue", "1234567890123"},
      {"GameController.BottlesValue", "-3"},
      {"GameController.RespectValue", "2147483647"},
      {"#imgHealthBar.fill", "0.25"},
      {"#imgSatietybar.fill", "0.1"},
      {"#imgMoodbar.fill", "0.3"},
      {"GameController.currDayLive", "29"},
      {"GameController._dayPart", "0"},  // an unfinished day's quarters are not kept
      {"GameController._month", "11"},
      {"GameController._year", "42"},
      {"GameController.dayToDie", "99999999"},
      {"GameController.Name", "\"Пётр \\\"Шило\\\"\""},
      {"#line1Text.text", "\"Пётр \\\"Шило\\\"\""},
      // The magic shop's purchases come back too (kept beside the record).
      {"ThingsController.DateToDie", "true"},
      {"ThingsController.Amulet", "true"},
      {"ThingsController.InfiniteLife", "true"},
      {"#StartGamePanel.shown", "false"},
      {"GameController.timeLeft", "10000"},
  };
  // Comparing the printed values checks all the digits of the large integers and the exact short
  // form of the bar fills.
  for (const Expect& e : expected) EXPECT_EQ(Get(*c, e.path).dump(), e.value) << e.path;
  EXPECT_EQ(Cmd(*c, "status"), "\"\"");
}

TEST(GameControllerSave, EachFlagTravelsUnderItsOwnMember) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  for (const auto& [member, flag] : kFlags) {
    // One console serves all the rounds, so the loop below sets the other flags to false
    // explicitly; the flag of the round before would otherwise stay on.
    SCOPED_TRACE(flag);
    // Out: only this flag set, only its member 1.
    for (const auto& [m, f] : kFlags)
      Ok(*c, "set ThingsController." + f + " " + (f == flag ? "true" : "false"));
    Ok(*c, "event pause");
    Json r = SavedRecord(*c);
    for (const auto& [m, f] : kFlags) EXPECT_EQ(r[m], m == member ? 1 : 0) << m;
    // In: only this member set (to any value but 0), only its flag true.
    Ok(*c, "prefs set SV {\"" + member + "\": -5, \"sYear\": 20, \"sDayToDie\": 80}");
    // Entering again must read the text just put in the store. A save on the way would replace it
    // with the running state, and the reading side would go untested.
    support::ReenterGame(*c);
    for (const auto& [m, f] : kFlags) EXPECT_EQ(Get(*c, "ThingsController." + f), f == flag) << f;
  }
}

TEST(GameControllerSave, MissingMembersReadAsZeroOrEmpty) {
  auto c = support::RealConsole("ru");
  Ok(*c,
     "prefs set SV {\"sDayLiveValue\": 5, \"sYear\": 30, \"sDayToDie\": 80, \"sHealthValue\": 1, "
     "\"sMoodValue\": 1}");
  Ok(*c, "call MenuController.ContinueGame");
  Ok(*c, "frames 2");
  // The second copy of the day is applied last: without it the day is 0.
  EXPECT_EQ(Get(*c, "GameController.currDayLive"), 0);
  // A record with few members is still a life to go on with: the given year is taken and the start
  // panel stays hidden.
  EXPECT_EQ(Get(*c, "GameController._year"), 30);
  EXPECT_EQ(Get(*c, "GameController.MoneyValue"), 0);
  EXPECT_EQ(Get(*c, "GameController.Name"), "");
  EXPECT_EQ(Get(*c, "#imgHealthBar.fill"), 1);
  EXPECT_EQ(Get(*c, "#imgSatietybar.fill"), 0);
  EXPECT_EQ(Get(*c, "#StartGamePanel.shown"), false);
  // The missing satiety reads as an empty bar, which raises its warning. Health and mood are given
  // as full so that no other warning takes its place.
  EXPECT_EQ(Cmd(*c, "status"), Json(Text(*c, "GameController.SatietyAttention")).dump());
}

TEST(GameControllerSave, IntegersAreReadExactlyToTheirLimits) {
  auto c = support::RealConsole("ru");
  // The values are the ends of the 64-bit and 32-bit ranges. Reading them through a double would
  // spoil the first, as 9223372036854775807 rounds to 9223372036854775808.
  Ok(*c,
     "prefs set SV {\"sMoneyValue\": 9223372036854775807, \"sDollarsValue\": "
     "-9223372036854775808, \"sBottlesValue\": -2147483648, \"sRespectValue\": 2147483647, "
     "\"sDayToDie\": 99999999, \"sYear\": 77}");
  Ok(*c, "call MenuController.ContinueGame");
  Ok(*c, "frames 2");
  EXPECT_EQ(Get(*c, "GameController.MoneyValue").dump(), "9223372036854775807");
  EXPECT_EQ(Get(*c, "GameController.DollarsValue").dump(), "-9223372036854775808");
  EXPECT_EQ(Get(*c, "GameController.BottlesValue").dump(), "-2147483648");
  EXPECT_EQ(Get(*c, "GameController.RespectValue").dump(), "2147483647");
  // The bar shows no spaces because the text has 19 characters, and from twelve on GroupDigits
  // leaves a number as it is.
  EXPECT_EQ(Text(*c, "#rublebar.text"), "9223372036854775807");
}

TEST(GameControllerSave, AnUnreadableSaveIsSetAsideAndANewLifeBegins) {
  const std::string truncated =
      "{\"sBottlesValue\":0,\"sMoneyValue\":5000000000,\"sDollarsValue\":0,\"sHealthValue\":1,"
      "\"sSatietyV";
  // The cases go from texts that are not JSON, through JSON that is not an object, to objects with
  // a single fault: a wrong type, a number one past its limit such as 2147483648, an unknown
  // member, or a day or month out of range. One fault refuses the whole record: beside
  // sPocketWatch the year 30 is sound, yet the life begins at 18.
  const std::string cases[] = {
      "",
      "not json",
      truncated,
      "[1, 2]",
      "\"SV\"",
      "null",
      "{\"sMoneyValue\": \"lots\"}",
      "{\"sMoneyValue\": 1.5}",
      "{\"sMoneyValue\": 9223372036854775808}",
      "{\"sBottlesValue\": 2147483648}",
      "{\"sRespectValue\": -2147483649}",
      "{\"sHealthValue\": \"full\"}",
      "{\"sName\": 5}",
      "{\"sTent\": true}",
      "{\"sYear\": 30, \"sPocketWatch\": 1}",
      "{\"sDay\": 31}",
      "{\"sDayLiveValue\": -1}",
      "{\"sMonth\": 13}",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // A fresh console has nothing set aside yet, so the name SV.corrupt is free in each case.
    auto c = support::RealConsole("ru");
    Ok(*c, "prefs set SV " + text);
    Ok(*c, "call MenuController.ContinueGame");
    Ok(*c, "frames 2");
    // The text is moved, not copied: it is kept unchanged under the new name and SV is gone, so
    // the next save cannot overwrite it.
    EXPECT_EQ(Cmd(*c, "prefs get SV.corrupt"), Json(text).dump());
    EXPECT_EQ(Cmd(*c, "prefs has SV"), "false");
    EXPECT_EQ(Cmd(*c, "status"),
              Json("Сохранение не читается: оно отложено, начата новая жизнь (SV.corrupt)").dump());
    EXPECT_EQ(Get(*c, "#StartGamePanel.shown"), true);
    EXPECT_EQ(Get(*c, "GameController._year"), 18);
    EXPECT_EQ(Get(*c, "GameController.MoneyValue"), 0);
    EXPECT_EQ(Get(*c, "#imgHealthBar.fill"), 1);
    // A save that cannot be read is told to the player in the status and does not count as a
    // failure of the console.
    EXPECT_FALSE(c->failed());
  }
}

TEST(GameControllerSave, ASecondUnreadableSaveDoesNotReplaceTheFirst) {
  auto c = support::RealConsole("en");
  Ok(*c, "prefs set SV first");
  Ok(*c, "call MenuController.ContinueGame");
  Ok(*c, "frames 2");
  // The new life is saved, then broken by hand again.
  Ok(*c, "event pause");
  // 1e99 is valid JSON but far beyond a 64-bit integer, so this record is refused too. With
  // SV.corrupt taken, it goes to SV.corrupt.2, and the status names that one.
  Ok(*c, "prefs set SV {\"sMoneyValue\": 1e99}");
  support::ReenterGame(*c);
  EXPECT_EQ(Cmd(*c, "prefs get SV.corrupt"), "\"first\"");
  EXPECT_EQ(Cmd(*c, "prefs get SV.corrupt.2"), "\"{\\\"sMoneyValue\\\": 1e99}\"");
  EXPECT_EQ(Cmd(*c, "status"),
            "\"The save could not be read: it was set aside, and a new life begins "
            "(SV.corrupt.2)\"");
}

TEST(GameControllerSave, AnEmptyBarIsSavedEmptyAndTheCountdownStartsAfresh) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  Ok(*c, "set #imgHealthBar.fill 0");
  Ok(*c, "seconds 10");
  // The countdown starts at 10000 and runs while the bar is empty; it must have fallen well below
  // that for the fresh start to show.
  EXPECT_LT(Get(*c, "GameController.timeLeft").get<int64_t>(), 9000);
  Ok(*c, "event pause");
  support::ReenterGame(*c);
  EXPECT_EQ(Get(*c, "#imgHealthBar.fill"), 0);
  // timeLeft is not a member of the record, so it begins at 10000 again. The bar is still empty,
  // so the frames of the re-entry may already have taken a little off, hence 9990 and not the
  // exact start.
  EXPECT_GT(Get(*c, "GameController.timeLeft").get<int64_t>(), 9990);
  // A new visit warns again.
  EXPECT_EQ(Cmd(*c, "status"), Json(Text(*c, "GameController.HealthAttention")).dump());
}

TEST(GameControllerSave, ReadSaveLeavesTheRecordAloneOnAFault) {
  game::GameController::Save record;
  // 42 marks the record, so that both a change after a fault and a leftover after a good read can
  // be seen.
  record.sMoneyValue = 42;
  std::vector<std::string> errors =
      game::GameController::ReadSave("{\"sYear\": 30, \"sMoneyValue\": \"x\"}", record);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("SV.sMoneyValue: ", 0), 0u) << errors[0];
  EXPECT_EQ(record.sMoneyValue, 42);
  // sYear was readable in the faulty text but is not taken over: the record is filled only when no
  // member has a fault.
  EXPECT_EQ(record.sYear, 0);
  EXPECT_TRUE(game::GameController::ReadSave("{\"sYear\": 30}", record).empty());
  EXPECT_EQ(record.sYear, 30);
  // A good read replaces the whole record instead of merging into it: the text has no sMoneyValue,
  // so the 42 gives way to 0.
  EXPECT_EQ(record.sMoneyValue, 0);
}

}  // namespace
