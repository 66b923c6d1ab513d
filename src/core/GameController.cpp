#include "core/GameController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/DigitGrouping.h"
#include "core/Healthbar.h"
#include "core/LifeExtras.h"
#include "core/Moodbar.h"
#include "core/Satietybar.h"
#include "core/SavedLife.h"
#include "core/SeededLife.h"
#include "core/StatusBox.h"
#include "core/ThingsController.h"
#include "frontend/MenuController.h"
#include "market/TradeController.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/NumberText.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Reflect.h"
#include "platform/Registry.h"
#include "shops/BusinessController.h"
#include "shops/GovernmentController.h"
#include "shops/HealthController.h"
#include "shops/MagicShopController.h"
#include "shops/MealDrinksController.h"
#include "shops/ThePropertyController.h"
#include "shops/TransportController.h"

namespace game {

namespace {

constexpr const char* kSaveKey = "SV";
constexpr const char* kSetAsideKey = "SV.corrupt";
constexpr const char* kSetAsideMessageKey = "Core.SaveSetAside";
constexpr const char* kNotSavedMessageKey = "Core.LifeNotSaved";
constexpr const char* kNotSetAsideMessageKey = "Core.SaveNotSetAside";

// Why a save failed, in the game's words.
constexpr platform::SaveFault kSaveFaults[] = {
    platform::SaveFault::NoSpace, platform::SaveFault::NotAllowed, platform::SaveFault::KeptAside,
    platform::SaveFault::Failed};
constexpr int32_t kCountdown = 10000;

struct Message {
  std::string GameController::*field;
  const char* name;  // the field's name, as the console and a dump show it
  const char* key;
};

// The message table, in the order it is filled and listed among the fields.
#define MESSAGE(field) \
  { &GameController::field, #field, "Other." #field }
const std::array<Message, 37> kMessages = {{
    MESSAGE(isBought),
    MESSAGE(HaventEnoughMoney),
    MESSAGE(StoleEat),
    MESSAGE(StoleHealth),
    MESSAGE(CurrencyRUB),
    MESSAGE(CurrencyDOLLAR),
    MESSAGE(YouRan),
    MESSAGE(NeedFlat),
    MESSAGE(Sneekers),
    // The table's key has a stray letter; the field's name has not.
    {&GameController::RespectHavent, "RespectHavent", "Other.RespectHaventk"},
    MESSAGE(LearnNumbers),
    MESSAGE(FinishSchool),
    MESSAGE(FinishPTY),
    MESSAGE(FinishMGY),
    MESSAGE(FinishOxford),
    MESSAGE(BuyDriverLicense),
    MESSAGE(BuyBike),
    MESSAGE(BuyCar),
    MESSAGE(BuyMayBach),
    MESSAGE(BuyHelicopter),
    MESSAGE(BuyYacht),
    MESSAGE(BuyBox),
    MESSAGE(BuyTent),
    MESSAGE(BuyApartment),
    MESSAGE(BuyCottage),
    MESSAGE(BuyOffice),
    MESSAGE(Immortal),
    MESSAGE(Stole),
    MESSAGE(HaventEnoughBottle),
    MESSAGE(HealthEndReason),
    MESSAGE(HealthAttention),
    MESSAGE(MoodEndReason),
    MESSAGE(MoodAttention),
    MESSAGE(SatietyEndReason),
    MESSAGE(SatietyAttention),
    MESSAGE(HaventMoney),
    MESSAGE(YouDie),
}};
#undef MESSAGE

// The saved possession flags and their members, in the record's order. One list serves saving
// and loading, so a flag can never be written under one name and read under another.
struct SavedFlag {
  int32_t GameController::Save::*member;
  bool ThingsController::*flag;
};
using S = GameController::Save;
using T = ThingsController;
const std::array<SavedFlag, 28> kSavedFlags = {{
    {&S::sSercretDrink, &T::SecrekDrink},
    {&S::sBuyBar, &T::BuyBar},
    {&S::sGym, &T::Gym},
    {&S::sPersonTrainer, &T::PersonTrainer},
    {&S::sSneakers, &T::Sneakers},
    {&S::sBike, &T::Bike},
    {&S::sLadaCar, &T::LadaCar},
    {&S::sMayBachCar, &T::MayBachCar},
    {&S::sHelicopter, &T::Helicopter},
    {&S::sYacht, &T::Yacht},
    {&S::sBox, &T::Box},
    {&S::sTent, &T::Tent},
    {&S::sFlat, &T::Flat},
    {&S::sFlatRent, &T::FlatRent},
    {&S::sCottage, &T::Cottage},
    {&S::sOffice, &T::Office},
    {&S::sNums, &T::Nums},
    {&S::sSchool, &T::School},
    {&S::sPTY, &T::PTY},
    {&S::sMGY, &T::MGY},
    {&S::sOcsford, &T::Ocsford},
    {&S::sDriverLicense, &T::DriverLicense},
    {&S::sOldBomj, &T::OldBomj},
    {&S::sCollectBottle, &T::BottleCollect},
    {&S::sPassFlat, &T::PassFlat},
    {&S::sCreateBand, &T::CreateBand},
    {&S::sPassOffice, &T::PassOffice},
    {&S::sCreateStartUP, &T::CreateStartUP},
}};

// Counters move by one at a time, but the console (and a hand-edited save) can put anything in
// them; a counter at its limit stays there rather than wrapping.
int32_t Plus(int32_t a, int32_t b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

void Show(platform::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}

void SetText(platform::Object* o, const std::string& text) {
  if (o) o->SetText(text);
}

// A bar the scene left out reads as full: a broken scene must not end a life on its own.
float Fill(const platform::Object* image) { return image ? image->fillAmount() : 1.0f; }

// Every message key, in both languages, or one fault listing all that are missing.
std::string CheckMessageKeys(const platform::Services& services) {
  std::string missing;
  std::vector<std::string> keys = GameController::MessageKeys();
  keys.push_back(kSetAsideMessageKey);
  keys.push_back(kNotSavedMessageKey);
  keys.push_back(kNotSetAsideMessageKey);
  for (platform::SaveFault fault : kSaveFaults) keys.push_back(platform::SaveFaultKey(fault));
  for (const std::string& key : keys)
    for (const char* language : {"Russian", "English"})
      if (!services.localization().Has(language, key))
        missing += (missing.empty() ? "" : ", ") + key + " (" + language + ")";
  if (missing.empty()) return "";
  return "Localization: the game's messages are missing: " + missing;
}

const bool kMessageCheck = (platform::AddStartupCheck(CheckMessageKeys), true);

// The text of a key in the current language; a missing key is reported and shows as itself, so
// a broken table can be seen on screen instead of ending the game.
// The Russian word for `n` of a thing: 1 день, 2 дня, 5 дней, 11 дней, 21 день.
const char* RussianPlural(int32_t n, const char* one, const char* few, const char* many) {
  const int64_t m = n < 0 ? -int64_t{n} : int64_t{n};
  if (m % 100 >= 11 && m % 100 <= 14) return many;
  if (m % 10 == 1) return one;
  if (m % 10 >= 2 && m % 10 <= 4) return few;
  return many;
}

std::string Lookup(const platform::Services& services, const std::string& key) {
  try {
    return services.localization().Get(key);
  } catch (const std::exception& e) {
    services.Log(std::string("GameController: ") + e.what());
    return key;
  }
}

// "The life was not saved: there is no room left to save it".
std::string WhyNotSaved(const platform::Services& services, const std::string& messageKey,
                        platform::SaveFault fault) {
  if (fault == platform::SaveFault::None) return Lookup(services, messageKey);
  return Lookup(services, messageKey) + ": " + Lookup(services, platform::SaveFaultKey(fault));
}

}  // namespace

const std::vector<std::string>& GameController::MessageKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const Message& m : kMessages) k.push_back(m.key);
    return k;
  }();
  return keys;
}

template <class V>
void GameController::visit(V& v) {
  v("MagicShop", MagicShop);
  v("healthbar", healthbar);
  v("satietybar", satietybar);
  v("moodbar", moodbar);
  v("bottlebar", bottlebar);
  v("rublebar", rublebar);
  v("dollarbar", dollarbar);
  v("respectbar", respectbar);
  v("BottlesValue", BottlesValue);
  v("MoneyValue", MoneyValue);
  v("DollarsValue", DollarsValue);
  v("RespectValue", RespectValue);
  v("DayLiveValue", DayLiveValue);
  v("TransportValue", TransportValue);
  v("PropertValue", PropertValue);
  v("JobValue", JobValue);
  v("panelTrade", panelTrade);
  v("panelMealandDrinks", panelMealandDrinks);
  v("panelHealth", panelHealth);
  v("panelJob", panelJob);
  v("panelTransport", panelTransport);
  v("panelTheProperty", panelTheProperty);
  v("panelGambleGames", panelGambleGames);
  v("panelCourse", panelCourse);
  v("panelBusiness", panelBusiness);
  v("panelGoverment", panelGoverment);
  v("panelMagicShop", panelMagicShop);
  v("mealDrinksController", mealDrinksController);
  v("tradeController", tradeController);
  v("healthController", healthController);
  v("thePropertyController", thePropertyController);
  v("thingsController", thingsController);
  v("transportController", transportController);
  v("governmentController", governmentController);
  v("businessController", businessController);
  v("MagicShopImageFilled", MagicShopImageFilled);
  v("StartGamePanel", StartGamePanel);
  v("SliderText", SliderText);
  v("NamePlaceHolder", NamePlaceHolder);
  v("Names", Names);
  v("NamesEN", NamesEN);
  v("restoreGameEnd", restoreGameEnd);
  v("textEndReason", textEndReason);
  v("btnBonus", btnBonus);
  v("dayToDie", dayToDie);
  v("Name", Name);
  v("statusBox", statusBox);
  for (const Message& m : kMessages) v(m.name, this->*m.field);
  v("currDayLive", currDayLive);
  v("_day", _day);
  v("_year", _year);
  v("_month", _month);
  v("_dayPart", _dayPart);
  v("timeLeft", timeLeft);
  v("timeLeftMagicShop", timeLeftMagicShop);
  v("currOpenedPanel", currOpenedPanel);
  v("sv", sv);
}

template <class V>
void GameController::operations(V& v) {
  v("SaveGame", &GameController::SaveGame);
  v("boolToInt", &GameController::boolToInt);
  v("intToBool", &GameController::intToBool);
  v("DayLive", &GameController::DayLive);
  v("DayDraw", &GameController::DayDraw);
  v("panelMealandDrinksOpenClick", &GameController::panelMealandDrinksOpenClick);
  v("panelHealthOpenClick", &GameController::panelHealthOpenClick);
  v("panelTradeOpenClick", &GameController::panelTradeOpenClick);
  v("panelPropertyOpenClick", &GameController::panelPropertyOpenClick);
  v("panelTransportOpenClick", &GameController::panelTransportOpenClick);
  v("panelStudyOpenClick", &GameController::panelStudyOpenClick);
  v("panelGovernmentOpenClick", &GameController::panelGovernmentOpenClick);
  v("panelJobOpenClick", &GameController::panelJobOpenClick);
  v("panelMagicShopOpenClick", &GameController::panelMagicShopOpenClick);
  v("panelBusinessOpenClick", &GameController::panelBusinessOpenClick);
  v("panelGambleGamesOpenClick", &GameController::panelGambleGamesOpenClick);
  v("currPanelClose", &GameController::currPanelClose);
  v("generateNewRandomName", &GameController::generateNewRandomName);
  v("OnValueChanged", &GameController::OnValueChanged);
  v("startNewGame", &GameController::startNewGame);
  v("mainMenu", &GameController::mainMenu);
  v("panelLevelMainMenu", &GameController::panelLevelMainMenu);
  v("LoseGame", &GameController::LoseGame);
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void GameController::Awake() {
  for (const Message& m : kMessages) this->*m.field = Lookup(services(), m.key);
  services().SetInstance(Self<GameController>());
  if (services().prefs().HasKey(kSaveKey)) LoadGame();
  // Decided now, not before the first frame: a pause in between saves this life, and it must be
  // a whole one (a name, the age of 18, a fated age), not an empty record whose fated age of 0
  // would end it at once when continued.
  newLife_ = !services().prefs().HasKey(kSaveKey);
  if (newLife_) {
    DrawNewLife();
    _year = 18;
  }
}

void GameController::Start() {
  Show(MagicShopImageFilled, false);
  if (newLife_) Show(StartGamePanel, true);
  services().clock().timeScale = 1;
}

void GameController::DrawNewLife() {
  generateNewRandomName();
  dayToDie = services().freshRandom().Range(71, 100);
}

void GameController::Update() {
  Show(btnBonus, true);
  bottlesText_.Show(
      bottlebar, [this] { return GroupDigits(BottlesValue); }, BottlesValue);
  moneyText_.Show(
      rublebar, [this] { return GroupDigits(MoneyValue); }, MoneyValue);
  dollarsText_.Show(
      dollarbar, [this] { return GroupDigits(DollarsValue); }, DollarsValue);
  respectText_.Keep(
      respectbar, [this] { return GroupDigits(RespectValue); }, RespectValue);
  DayDraw();
  if (thingsController) {
    thingsController->Property();
    thingsController->Transport();
  }
  if (timeLeft <= 0) Show(restoreGameEnd, true);
  if (MagicShopImageFilled && MagicShopImageFilled->fillAmount() <= 0 &&
      MagicShopImageFilled->activeSelf()) {
    StopRoutine("TimerForMagicShop");
    Show(MagicShop, false);
  }
  if (Fill(HealthImage()) > 0 && Fill(MoodImage()) > 0 && Fill(SatietyImage()) > 0) {
    StopLoseTime();
    timeLeft = kCountdown;
    Show(restoreGameEnd, false);
  }
  if (MoneyValue < 0 || DollarsValue < 0) {
    StartLoseTime();
    timeLeft = kCountdown;
    SetText(textEndReason, HaventMoney);
    // The countdown above never runs out while the bars are full; under this rule a debt ends
    // the life at once.
    if (rules.debtEndsLife) Show(restoreGameEnd, true);
  }
  if (_year >= dayToDie) {
    Show(restoreGameEnd, true);
    SetText(textEndReason, YouDie);
  }
}

void GameController::OnApplicationPause(bool paused) {
  if (paused) SaveGame();
}

void GameController::OnApplicationFocus(bool focused) {
  if (!focused) SaveGame();
}

void GameController::OnApplicationQuit() { SaveGame(); }

// The scene's widgets go with the scene; a published instance left behind would point at them.
void GameController::OnDestroy() { services().ReleaseInstance(this); }

platform::Object* GameController::HealthImage() const {
  return healthbar ? healthbar->imgHealthBar : nullptr;
}
platform::Object* GameController::SatietyImage() const {
  return satietybar ? satietybar->imgSatietybar : nullptr;
}
platform::Object* GameController::MoodImage() const {
  return moodbar ? moodbar->imgMoodbar : nullptr;
}

// ---- Routines -----------------------------------------------------------------------------------

// Each start of the countdown is a routine of its own: it waits a second, takes one from
// timeLeft, and goes on while something is left (it does not start at all when nothing is). The
// starts that wait from the same moment stay in step for good, so they are kept as one group with
// a count, stepped here once a frame (after the frame's work, as a routine is): a frame costs the
// same however long the countdown has run.
void GameController::StartLoseTime() {
  services().routines().NoteStart();
  if (timeLeft <= 0) return;
  const bool idle = countdown_.empty();
  JoinCountdown(1);
  if (idle) StartRoutine("CountdownSteps", CountdownSteps());
}

void GameController::StopLoseTime() {
  countdown_.clear();
  StopRoutine("CountdownSteps");
}

void GameController::JoinCountdown(int64_t count) {
  if (!countdown_.empty() && countdown_.back().waitStart == services().clock().time &&
      countdown_.back().waitFrame == services().clock().frameCount)
    countdown_.back().count += count;
  else
    countdown_.push_back({services().clock().time, services().clock().frameCount, count});
}

void GameController::StepCountdown() {
  int64_t due = 0;
  for (CountdownGroup& group : countdown_) {
    // As a routine's wait of one second: over in the first later frame at which a second has
    // passed, allowing for the rounding of a sum of frame times.
    if (group.waitFrame >= services().clock().frameCount ||
        services().clock().time - group.waitStart + 1e-6 < 1.0)
      continue;
    due += group.count;
    group.count = 0;
  }
  if (due == 0) return;
  std::erase_if(countdown_, [](const CountdownGroup& group) { return group.count == 0; });
  // One each, never past the lowest count; the k-th goes on while timeLeft is still above 0 after
  // its own step, so those that go on are the first (timeLeft - 1), all now in step.
  const int64_t before = timeLeft;
  timeLeft =
      static_cast<int32_t>(std::max<int64_t>(std::numeric_limits<int32_t>::min(), before - due));
  const int64_t goOn = std::clamp<int64_t>(before - 1, 0, due);
  if (goOn > 0) JoinCountdown(goOn);
}

// Sleeps until the earliest group is due (groups are kept in the order of their last step), so a
// frame with nothing due runs no routine.
platform::Routine GameController::CountdownSteps() {
  while (!countdown_.empty()) {
    const double due = countdown_.front().waitStart + 1.0 - services().clock().time;
    // A little early rather than a frame late (a wait is a float); each group's own test decides.
    co_await platform::WaitForSeconds(static_cast<float>(std::max(0.0, due - 1e-3)));
    StepCountdown();
  }
}

// The open magic shop's countdown: its image empties by 0.04 a second, so one opening lasts 25
// seconds before the frame loop closes the shop. The steps come out of one budget for the whole
// visit to the game scene, never refilled; once it is spent an open shop stays open until a new
// day closes it.
platform::Routine GameController::TimerForMagicShop() {
  while (timeLeftMagicShop > 0) {
    co_await platform::WaitForSeconds(1);
    // Several openings share the budget; it only goes down while there is something to count.
    if (timeLeftMagicShop > std::numeric_limits<int32_t>::min()) --timeLeftMagicShop;
    if (MagicShopImageFilled) {
      MagicShopImageFilled->SetFillAmount(MagicShopImageFilled->fillAmount() + -0.04f);
      MagicShopImageFilled->SetActive(true);
    }
  }
}

// ---- Calendar -----------------------------------------------------------------------------------

void GameController::DayLive(int32_t dayPart) {
  // A month's last day waits for the next frame to turn it into a month. Actions that come
  // before any frame does (several presses handled at once, a script) must not count the day
  // on past 30, where no frame would ever roll it again: the month ends first, as that frame
  // would have ended it.
  if (currDayLive == 30) DayDraw();
  _dayPart = Plus(_dayPart, dayPart);
  if (_dayPart != 4) return;
  _dayPart = 0;
  LifeStepScope day(lifeObserver, LifeStep::NewDay);
  currDayLive = Plus(currDayLive, 1);
  int32_t draw = services().freshRandom().Range(0, 20);
  services().Log("Секретная лавка = 1, а выпало = " + platform::ToText(draw));
  if (draw == 1) {
    StartRoutine("TimerForMagicShop", TimerForMagicShop());
    Show(MagicShop, true);
    if (MagicShopImageFilled) MagicShopImageFilled->SetFillAmount(1);
  } else {
    Show(MagicShop, false);
  }
  if (mealDrinksController) {
    LifeStepScope step(lifeObserver, LifeStep::DailyMeals);
    mealDrinksController->BuySecretDrink(10);
    mealDrinksController->BuyBar(11);
  }
  if (healthController) {
    LifeStepScope step(lifeObserver, LifeStep::DailyHealth);
    healthController->BuyGym(6);
    healthController->BuyPersonTrainer(7);
  }
  if (businessController) {
    LifeStepScope step(lifeObserver, LifeStep::DailyBusiness);
    businessController->BuyOlderBomj(0);
    businessController->BuyCollectBottle(1);
  }
}

void GameController::DayDraw() {
  _day = currDayLive;
  if (currDayLive == 30) {
    LifeStepScope month(lifeObserver, LifeStep::MonthEnd);
    currDayLive = 0;
    _month = Plus(_month, 1);
    if (thingsController && thingsController->FlatRent && thePropertyController) {
      LifeStepScope step(lifeObserver, LifeStep::Rent);
      thePropertyController->BuyButtonEveryMonth(3);
    }
    if (governmentController) {
      LifeStepScope step(lifeObserver, LifeStep::Government);
      for (int32_t service = 0; service < 5; ++service) governmentController->BuyBtton(service);
    }
    if (businessController) {
      LifeStepScope step(lifeObserver, LifeStep::MonthlyBusiness);
      businessController->BuyPassFlat(2);
      businessController->BuyCreateBand(3);
      businessController->BuyPassOffice(4);
      businessController->BuyCreateStartUP(5);
    }
  }
  if (_month == 12) {
    LifeStepScope birthday(lifeObserver, LifeStep::Birthday);
    currDayLive = 0;
    _month = 0;
    _year = Plus(_year, 1);
  }
  const bool english = ENLang(services());
  dayText_.Keep(
      DayLiveValue,
      [&]() -> std::string {
        if (english) return platform::ToText(_year) + " years " + platform::ToText(_day) + " days";
        if (rules.russianPlurals)
          return platform::ToText(_year) + " " + RussianPlural(_year, "год", "года", "лет") + " " +
                 platform::ToText(_day) + " " + RussianPlural(_day, "день", "дня", "дней");
        return platform::ToText(_year) + " лет " + platform::ToText(_day) + " дней";
      },
      _year, _day, rules.russianPlurals, english);
}

// ---- Save record --------------------------------------------------------------------------------

void GameController::SaveGame() {
  // Once the player has left the life, whatever comes later in the frame (a quit, a pause) must
  // not bring it back.
  if (left_) return;
  sv.sMoneyValue = MoneyValue;
  sv.sDollarsValue = DollarsValue;
  sv.sBottlesValue = BottlesValue;
  sv.sHealthValue = Fill(HealthImage());
  sv.sSatietyValue = Fill(SatietyImage());
  sv.sMoodValue = Fill(MoodImage());
  sv.sDayLiveValue = currDayLive;
  if (thingsController)
    for (const SavedFlag& f : kSavedFlags) sv.*f.member = boolToInt(thingsController->*f.flag);
  sv.sDay = currDayLive;
  sv.sMonth = _month;
  sv.sYear = _year;
  sv.sDayToDie = dayToDie;
  sv.sName = Name;
  sv.sRespectValue = RespectValue;
  platform::PrefsStore& prefs = services().prefs();
  prefs.SetString(kSaveKey, platform::WriteText(sv));
  LifeExtras extras;
  if (thingsController) {
    extras.sDateToDie = boolToInt(thingsController->DateToDie);
    extras.sAmulet = boolToInt(thingsController->Amulet);
  }
  extras.sRules = rules.name == "classic" ? "" : rules.name;
  extras.sExchangeDay = exchangeDrawnOn_;
  if (tradeController) {
    extras.sBottlePrice = tradeController->randomBottlePrice;
    extras.sDollarPrice = tradeController->randomDollarPrice;
  }
  if (governmentController) extras.sGovernmentMonths = governmentController->boughtInMonth;
  extras.Store(prefs);
  // What is kept beside the record goes into the same write.
  if (lifeObserver) lifeObserver->LifeSaving();
  if (seededLife) seededLife->KeyBesideSave(prefs);
  if (!prefs.Save()) {
    services().Log("GameController: the life was not saved: " + prefs.lastError());
    ShowStatus(statusBox, WhyNotSaved(services(), kNotSavedMessageKey, prefs.lastSaveFault()));
  }
}

std::vector<std::string> GameController::ReadSave(const std::string& text, Save& out) {
  std::vector<std::string> errors;
  platform::ReadContext ctx;
  ctx.errors = &errors;
  ctx.rejectUnknownMembers = true;
  Save record;
  std::string notJson;
  bool ok = platform::ReadRecordText(record, text, ctx, kSaveKey, notJson);
  if (!notJson.empty()) {
    errors.push_back(std::string(kSaveKey) + ": not valid JSON (" + notJson + ")");
    return errors;
  }
  // The calendar only ever rolls over at exactly 30 days and 12 months: a count past them would
  // never roll over again, and the life would stop ageing. Between frames the month is 0..11
  // (12 becomes the next year within the frame), while day 30 is real: a month's last frame.
  auto within = [&](const char* member, int32_t value, int32_t max) {
    if (value >= 0 && value <= max) return;
    errors.push_back(std::string(kSaveKey) + "." + member + ": value " + platform::ToText(value) +
                     " is outside 0.." + platform::ToText(max));
    ok = false;
  };
  if (ok) {
    within("sDayLiveValue", record.sDayLiveValue, 30);
    within("sDay", record.sDay, 30);
    within("sMonth", record.sMonth, 11);
  }
  if (ok) out = std::move(record);
  if (!ok && errors.empty()) errors.push_back(std::string(kSaveKey) + ": not a saved life");
  return errors;
}

void GameController::LoadGame() {
  platform::PrefsStore& prefs = services().prefs();
  std::string text = prefs.GetString(kSaveKey).value_or("");
  Save record;
  std::vector<std::string> errors = ReadSave(text, record);
  if (!errors.empty()) {
    SetAsideSave(text, errors);
    return;
  }
  sv = std::move(record);
  MoneyValue = sv.sMoneyValue;
  DollarsValue = sv.sDollarsValue;
  BottlesValue = sv.sBottlesValue;
  if (platform::Object* image = HealthImage()) image->SetFillAmount(sv.sHealthValue);
  if (platform::Object* image = SatietyImage()) image->SetFillAmount(sv.sSatietyValue);
  if (platform::Object* image = MoodImage()) image->SetFillAmount(sv.sMoodValue);
  currDayLive = sv.sDayLiveValue;
  if (thingsController)
    for (const SavedFlag& f : kSavedFlags) thingsController->*f.flag = intToBool(sv.*f.member);
  currDayLive = sv.sDay;
  _month = sv.sMonth;
  _year = sv.sYear;
  dayToDie = sv.sDayToDie;
  Name = sv.sName;
  RespectValue = sv.sRespectValue;
  // The magic shop's purchases: the record keeps eternal life as the fated age itself, the
  // other two beside it.
  std::vector<std::string> faults;
  const LifeExtras extras = LifeExtras::Load(prefs, faults);
  if (!faults.empty()) {
    std::string all;
    for (const std::string& f : faults) all += (all.empty() ? "" : "; ") + f;
    services().Log("GameController: " + all);
    if (!prefs.Save()) services().Log("GameController: " + prefs.lastError());
  }
  rules = RuleSet{};
  rules.name = extras.sRules.empty() ? "classic" : extras.sRules;
  if (!GameRuleBook(services().assets()).Find(rules.name, rules))
    services().Log("GameController: no rule set \"" + platform::Excerpt(rules.name) +
                   "\" in this game; the life goes on by the classic rules");
  exchangeDrawnOn_ = extras.sExchangeDay;
  if (tradeController && exchangeDrawnOn_ >= 0) {
    tradeController->randomBottlePrice = extras.sBottlePrice;
    tradeController->randomDollarPrice = extras.sDollarPrice;
  }
  if (governmentController) governmentController->boughtInMonth = extras.sGovernmentMonths;
  if (thingsController) {
    thingsController->DateToDie = extras.sDateToDie != 0;
    thingsController->Amulet = extras.sAmulet != 0;
    thingsController->InfiniteLife = dayToDie >= MagicShopController::kImmortalFrom;
  }
}

// A save this game cannot read is never overwritten unseen: it is moved to a key of its own
// (never over an earlier one) for whoever wants to mend it, and the player starts a new life.
void GameController::SetAsideSave(const std::string& text, const std::vector<std::string>& errors) {
  platform::PrefsStore& prefs = services().prefs();
  std::string key = kSetAsideKey;
  for (int32_t n = 2; prefs.HasKey(key) && n < 1000000; ++n)
    key = std::string(kSetAsideKey) + "." + platform::ToText(n);
  prefs.SetString(key, text);
  prefs.DeleteKey(kSaveKey);
  std::string all;
  for (const std::string& e : errors) all += (all.empty() ? "" : "; ") + e;
  if (!prefs.Save()) {
    // The copy is not stored: the player is not told it was.
    services().Log("GameController: the saved life cannot be read (" + all + ") nor set aside (" +
                   prefs.lastError() + "); a new life begins");
    ShowStatus(statusBox, WhyNotSaved(services(), kNotSetAsideMessageKey, prefs.lastSaveFault()));
    return;
  }
  services().Log("GameController: the saved life cannot be read (" + all + "); kept under \"" +
                 key + "\", a new life begins");
  ShowStatus(statusBox, Lookup(services(), kSetAsideMessageKey) + " (" + key + ")");
}

// ---- Panels, new game and naming ----------------------------------------------------------------

void GameController::OpenPanel(platform::Object* panel) {
  currOpenedPanel = panel;
  if (panel) panel->SetActive(!panel->activeSelf());
}

void GameController::panelMealandDrinksOpenClick() { OpenPanel(panelMealandDrinks); }
void GameController::panelHealthOpenClick() { OpenPanel(panelHealth); }
void GameController::panelPropertyOpenClick() { OpenPanel(panelTheProperty); }
void GameController::panelTransportOpenClick() { OpenPanel(panelTransport); }
void GameController::panelStudyOpenClick() { OpenPanel(panelCourse); }
void GameController::panelGovernmentOpenClick() { OpenPanel(panelGoverment); }
void GameController::panelJobOpenClick() { OpenPanel(panelJob); }
void GameController::panelMagicShopOpenClick() { OpenPanel(panelMagicShop); }
void GameController::panelBusinessOpenClick() { OpenPanel(panelBusiness); }

int32_t GameController::DayIndex() const {
  const int64_t days = (int64_t{_year} * 12 + _month) * 30 + currDayLive;
  return days > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                    : static_cast<int32_t>(days);
}

void GameController::panelTradeOpenClick() {
  const bool drawn = rules.exchangeOncePerDay && exchangeDrawnOn_ == DayIndex() &&
                     tradeController && tradeController->randomDollarPrice > 0;
  exchangeDrawnOn_ = DayIndex();
  if (drawn) {
    // Today's prices stand; the labels say them again.
    tradeController->ShowPrices();
  } else if (tradeController) {
    tradeController->RandomBottlePrice();
    if (rules.exchangeDrifts && tradeController->randomDollarPrice > 0)
      tradeController->DriftDollarPrice();
    else
      tradeController->RandomDollarPrice(0);
    tradeController->RandomDollarPrice(1);
  }
  OpenPanel(panelTrade);
}

void GameController::panelGambleGamesOpenClick() {
  if (RespectValue <= 300) {
    ShowStatus(statusBox, RespectHavent + " 300");
    return;
  }
  OpenPanel(panelGambleGames);
}

void GameController::currPanelClose() { Show(currOpenedPanel, false); }

void GameController::ProposeName(const std::vector<std::string>& names) {
  if (names.empty()) {
    services().Log("GameController: no names to choose from");
    return;
  }
  int32_t count = names.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                      ? std::numeric_limits<int32_t>::max()
                      : static_cast<int32_t>(names.size());
  const std::string& name = names[static_cast<size_t>(services().freshRandom().Range(0, count))];
  if (NamePlaceHolder) {
    NamePlaceHolder->SetText(name);
    Name = NamePlaceHolder->text();
  } else {
    Name = name;
  }
}

void GameController::generateNewRandomName() {
  if (RULang(services())) ProposeName(Names);
  if (ENLang(services())) ProposeName(NamesEN);
}

void GameController::OnValueChanged(float value) {
  // Toward zero, and held within the age's type: a plain cast of a huge value is undefined.
  double whole = std::trunc(static_cast<double>(value));
  if (!(whole >= std::numeric_limits<int32_t>::min())) whole = std::numeric_limits<int32_t>::min();
  if (whole > std::numeric_limits<int32_t>::max()) whole = std::numeric_limits<int32_t>::max();
  _year = static_cast<int32_t>(whole);
  SetText(SliderText, platform::ToText(value));
}

void GameController::startNewGame() { Show(StartGamePanel, false); }

void GameController::mainMenu() {
  SaveGame();
  left_ = true;
  services().engine().LoadScene("MainMenu");
}

void GameController::panelLevelMainMenu() {
  left_ = true;
  services().engine().LoadScene("MainMenu");
}

void GameController::LoseGame() {
  left_ = true;
  services().engine().LoadScene("MainMenu");
  platform::PrefsStore& prefs = services().prefs();
  DeleteSavedLife(prefs, kSaveKey);
  if (!prefs.Save()) services().Log("GameController: " + prefs.lastError());
}

STREETLIFE_COMPONENT(GameController)

}  // namespace game
