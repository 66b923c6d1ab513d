// The hero's state and the frame loop of a life: amounts, age and fated age, the day counters,
// the end-of-life countdown and the message table that every panel shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LifeSteps.h"
#include "core/RuleSet.h"
#include "platform/Component.h"
#include "platform/KeptText.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace game {

class Healthbar;
class SeededLife;
class Satietybar;
class Moodbar;
class MealDrinksController;
class TradeController;
class HealthController;
class ThePropertyController;
class ThingsController;
class TransportController;
class GovernmentController;
class BusinessController;

class GameController : public platform::Component {
 public:
  // The saved life, written as one JSON object with exactly these members in this order.
  struct Save {
    int32_t sBottlesValue = 0;
    int64_t sMoneyValue = 0;
    int64_t sDollarsValue = 0;
    float sHealthValue = 0;
    float sSatietyValue = 0;
    float sMoodValue = 0;
    int32_t sRespectValue = 0;
    int32_t sDayLiveValue = 0;
    std::string sTransportValue;
    std::string sPropertValue;
    std::string sJobValue;
    int32_t sSercretDrink = 0;
    int32_t sBuyBar = 0;
    int32_t sGym = 0;
    int32_t sPersonTrainer = 0;
    int32_t sSneakers = 0;
    int32_t sBike = 0;
    int32_t sLadaCar = 0;
    int32_t sMayBachCar = 0;
    int32_t sHelicopter = 0;
    int32_t sYacht = 0;
    int32_t sBox = 0;
    int32_t sTent = 0;
    int32_t sFlat = 0;
    int32_t sFlatRent = 0;
    int32_t sCottage = 0;
    int32_t sOffice = 0;
    int32_t sNums = 0;
    int32_t sSchool = 0;
    int32_t sPTY = 0;
    int32_t sMGY = 0;
    int32_t sOcsford = 0;
    int32_t sDriverLicense = 0;
    int32_t sOldBomj = 0;
    int32_t sCollectBottle = 0;
    int32_t sPassFlat = 0;
    int32_t sCreateBand = 0;
    int32_t sPassOffice = 0;
    int32_t sCreateStartUP = 0;
    int32_t sYear = 0;
    int32_t sMonth = 0;
    int32_t sDay = 0;
    int32_t sDayToDie = 0;
    std::string sName;

    template <class V>
    void visit(V& v) {
      v("sBottlesValue", sBottlesValue);
      v("sMoneyValue", sMoneyValue);
      v("sDollarsValue", sDollarsValue);
      v("sHealthValue", sHealthValue);
      v("sSatietyValue", sSatietyValue);
      v("sMoodValue", sMoodValue);
      v("sRespectValue", sRespectValue);
      v("sDayLiveValue", sDayLiveValue);
      v("sTransportValue", sTransportValue);
      v("sPropertValue", sPropertValue);
      v("sJobValue", sJobValue);
      v("sSercretDrink", sSercretDrink);
      v("sBuyBar", sBuyBar);
      v("sGym", sGym);
      v("sPersonTrainer", sPersonTrainer);
      v("sSneakers", sSneakers);
      v("sBike", sBike);
      v("sLadaCar", sLadaCar);
      v("sMayBachCar", sMayBachCar);
      v("sHelicopter", sHelicopter);
      v("sYacht", sYacht);
      v("sBox", sBox);
      v("sTent", sTent);
      v("sFlat", sFlat);
      v("sFlatRent", sFlatRent);
      v("sCottage", sCottage);
      v("sOffice", sOffice);
      v("sNums", sNums);
      v("sSchool", sSchool);
      v("sPTY", sPTY);
      v("sMGY", sMGY);
      v("sOcsford", sOcsford);
      v("sDriverLicense", sDriverLicense);
      v("sOldBomj", sOldBomj);
      v("sCollectBottle", sCollectBottle);
      v("sPassFlat", sPassFlat);
      v("sCreateBand", sCreateBand);
      v("sPassOffice", sPassOffice);
      v("sCreateStartUP", sCreateStartUP);
      v("sYear", sYear);
      v("sMonth", sMonth);
      v("sDay", sDay);
      v("sDayToDie", sDayToDie);
      v("sName", sName);
    }
  };

  platform::Object* MagicShop = nullptr;
  Healthbar* healthbar = nullptr;
  Satietybar* satietybar = nullptr;
  Moodbar* moodbar = nullptr;
  platform::Object* bottlebar = nullptr;
  platform::Object* rublebar = nullptr;
  platform::Object* dollarbar = nullptr;
  std::string respectbar;
  int32_t BottlesValue = 0;
  int64_t MoneyValue = 0;
  int64_t DollarsValue = 0;
  int32_t RespectValue = 0;
  std::string DayLiveValue;
  std::string TransportValue;
  std::string PropertValue;
  std::string JobValue;
  platform::Object* panelTrade = nullptr;
  platform::Object* panelMealandDrinks = nullptr;
  platform::Object* panelHealth = nullptr;
  platform::Object* panelJob = nullptr;
  platform::Object* panelTransport = nullptr;
  platform::Object* panelTheProperty = nullptr;
  platform::Object* panelGambleGames = nullptr;
  platform::Object* panelCourse = nullptr;
  platform::Object* panelBusiness = nullptr;
  platform::Object* panelGoverment = nullptr;
  platform::Object* panelMagicShop = nullptr;
  MealDrinksController* mealDrinksController = nullptr;
  TradeController* tradeController = nullptr;
  HealthController* healthController = nullptr;
  ThePropertyController* thePropertyController = nullptr;
  ThingsController* thingsController = nullptr;
  TransportController* transportController = nullptr;
  GovernmentController* governmentController = nullptr;
  BusinessController* businessController = nullptr;
  platform::Object* MagicShopImageFilled = nullptr;
  platform::Object* StartGamePanel = nullptr;
  platform::Object* SliderText = nullptr;
  platform::Object* NamePlaceHolder = nullptr;
  std::vector<std::string> Names;
  std::vector<std::string> NamesEN;
  platform::Object* restoreGameEnd = nullptr;
  platform::Object* textEndReason = nullptr;
  platform::Object* btnBonus = nullptr;
  int32_t dayToDie = 0;
  std::string Name;
  platform::Object* statusBox = nullptr;

  // The message table, filled from the localization table when the component is created.
  std::string isBought;
  std::string HaventEnoughMoney;
  std::string StoleEat;
  std::string StoleHealth;
  std::string CurrencyRUB;
  std::string CurrencyDOLLAR;
  std::string YouRan;
  std::string NeedFlat;
  std::string Sneekers;
  std::string RespectHavent;
  std::string LearnNumbers;
  std::string FinishSchool;
  std::string FinishPTY;
  std::string FinishMGY;
  std::string FinishOxford;
  std::string BuyDriverLicense;
  std::string BuyBike;
  std::string BuyCar;
  std::string BuyMayBach;
  std::string BuyHelicopter;
  std::string BuyYacht;
  std::string BuyBox;
  std::string BuyTent;
  std::string BuyApartment;
  std::string BuyCottage;
  std::string BuyOffice;
  std::string Immortal;
  std::string Stole;
  std::string HaventEnoughBottle;
  std::string HealthEndReason;
  std::string HealthAttention;
  std::string MoodEndReason;
  std::string MoodAttention;
  std::string SatietyEndReason;
  std::string SatietyAttention;
  std::string HaventMoney;
  std::string YouDie;

  int32_t currDayLive = 0;
  int32_t _day = 0;
  int32_t _year = 0;
  int32_t _month = 0;
  int32_t _dayPart = 0;
  int32_t timeLeft = 10000;
  int32_t timeLeftMagicShop = 2500;
  platform::Object* currOpenedPanel = nullptr;
  Save sv;
  // Whatever watches this life (the journal): told of its steps and of its saving. Not a field
  // of the scene.
  LifeObserver* lifeObserver = nullptr;
  // The life's seed, whose key goes into the same write as the save it belongs to (a process
  // killed between two writes would leave a key that no save matches). Not a field of the scene.
  SeededLife* seededLife = nullptr;
  // The rules this life is played by (classic unless the new-life panel chose others); kept
  // beside the save record, not in it.
  RuleSet rules;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  // The 37 localization keys of the message table, in table order.
  static const std::vector<std::string>& MessageKeys();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Calendar.
  void DayLive(int32_t dayPart);
  void DayDraw();
  // Save record.
  void SaveGame();
  int32_t boolToInt(bool val) { return val ? 1 : 0; }
  bool intToBool(int32_t val) { return val != 0; }
  // Routines.
  // The end-of-life countdown: one more start of it (a bar is empty, the hero is in debt), and
  // the end of all of them.
  void StartLoseTime();
  void StopLoseTime();
  // Its running starts, and how many groups of starts in step they make (the work of a frame).
  int64_t countdownStarts() const {
    int64_t n = 0;
    for (const CountdownGroup& group : countdown_) n += group.count;
    return n;
  }
  size_t countdownGroups() const { return countdown_.size(); }
  platform::Routine TimerForMagicShop();
  // Panels, new game and naming.
  void panelMealandDrinksOpenClick();
  void panelHealthOpenClick();
  void panelTradeOpenClick();
  void panelPropertyOpenClick();
  void panelTransportOpenClick();
  void panelStudyOpenClick();
  void panelGovernmentOpenClick();
  void panelJobOpenClick();
  void panelMagicShopOpenClick();
  void panelBusinessOpenClick();
  void panelGambleGamesOpenClick();
  void currPanelClose();
  void generateNewRandomName();
  // The draws of a new life: a name and the fated age.
  void DrawNewLife();
  bool isNewLife() const { return newLife_; }
  void OnValueChanged(float value);
  void startNewGame();
  void mainMenu();
  void panelLevelMainMenu();
  void LoseGame();

  // Reads a saved text into `out`; returns every fault found, and leaves `out` alone unless there
  // are none. A missing member reads as 0 or empty; a member of the wrong type, out of its
  // field's range or unknown to this record is a fault.
  static std::vector<std::string> ReadSave(const std::string& text, Save& out);

 private:
  bool newLife_ = false;
  // The game day on which the exchange last drew its prices (-1: not yet), for the rule that
  // draws them once a day.
  int32_t exchangeDrawnOn_ = -1;
  int32_t DayIndex() const;
  struct CountdownGroup {
    double waitStart;    // game time of the group's last step
    uint64_t waitFrame;  // the frame of it
    int64_t count;
  };
  std::vector<CountdownGroup> countdown_;
  bool left_ = false;  // the player has left this life: nothing saves it any more
  // The texts written every frame, made only when their numbers change.
  platform::KeptText<int32_t> bottlesText_, respectText_;
  platform::KeptText<int64_t> moneyText_, dollarsText_;
  platform::KeptText<int32_t, int32_t, bool, bool> dayText_;  // year, day, plurals, English

  void JoinCountdown(int64_t count);
  void StepCountdown();
  platform::Routine CountdownSteps();
  void LoadGame();
  void SetAsideSave(const std::string& text, const std::vector<std::string>& errors);
  void OpenPanel(platform::Object* panel);
  void ProposeName(const std::vector<std::string>& names);
  platform::Object* HealthImage() const;
  platform::Object* SatietyImage() const;
  platform::Object* MoodImage() const;
};

}  // namespace game
