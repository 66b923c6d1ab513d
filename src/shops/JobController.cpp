/*
 * Handles presses on the jobs panel: looks the job up in shopJob, decides whether it may be
 * worked, then either settles one shift or tells the player what is missing. BuyBttn looks only at
 * bomjActive, while the twelve numbered buttons all go through Numbered, which gets codes from
 * CodesOf, tests them with NeedsOf and chooses between JobStandart and TextDraw. Gains and losses
 * land in the shared GameController, and possessions are only read from ThingsController. The
 * index picks the job entry and the number picks the requirements; nothing here ties the two
 * together, so the caller must pass an index that fits the button.
 */
#include "shops/JobController.h"

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"
#include "shops/Specifications.h"

namespace game {

// Defined in this source file, so other source files cannot instantiate it implicitly. The strings
// are independent of the member names: renaming a member does not rename its key.
template <class V>
void JobController::visit(V& v) {
  v("gameController", gameController);
  v("statusBox", statusBox);
  v("specifications", specifications);
  v("thingsController", thingsController);
  v("shopJob", shopJob);
  v("shopJobItemsText", shopJobItemsText);
  v("shopBttns", shopBttns);
}

// JobStandart and TextDraw can be reached by name like the buttons, which is why each repeats the
// entry and gameController checks instead of relying on its caller.
template <class V>
void JobController::operations(V& v) {
  v("updateCosts", &JobController::updateCosts);
  v("BuyBttn", &JobController::BuyBttn);
  v("BuyBttn1", &JobController::BuyBttn1);
  v("BuyBttn2", &JobController::BuyBttn2);
  v("BuyBttn3", &JobController::BuyBttn3);
  v("BuyBttn4", &JobController::BuyBttn4);
  v("BuyBttn5", &JobController::BuyBttn5);
  v("BuyBttn6", &JobController::BuyBttn6);
  v("BuyBttn7", &JobController::BuyBttn7);
  v("BuyBttn8", &JobController::BuyBttn8);
  v("BuyBttn9", &JobController::BuyBttn9);
  v("BuyBttn10", &JobController::BuyBttn10);
  v("BuyBttn11", &JobController::BuyBttn11);
  v("BuyBttn12", &JobController::BuyBttn12);
  v("JobStandart", &JobController::JobStandart);
  v("TextDraw", &JobController::TextDraw);
}

STREETLIFE_COMPONENT(JobController)

void JobController::Update() { updateCosts(); }

// The job texts are the scene's; there is no price to show and nothing to refresh.
void JobController::updateCosts() {}

// Without a ThingsController nothing counts as owned, so a job with any valid code is then
// refused.
bool JobController::Has(bool ThingsController::*flag) const {
  return thingsController && thingsController->*flag;
}

// Shared by NeedsOf and TextDraw, so the test and the explanation agree on what counts as a flat.
bool JobController::HasFlat() const {
  return Has(&ThingsController::Flat) || Has(&ThingsController::FlatRent);
}

void JobController::BuyBttn(int32_t index) {
  JobItem* job = CatalogueShop::Entry(services(), shopJob, index, "JobController.BuyBttn");
  // A job that is not bomjActive is ignored silently; no explanation is shown.
  if (!job || !gameController || !job->bomjActive) return;
  gameController->JobValue = job->name;
  // The shift is settled before DayLive here, whereas Numbered calls DayLive first.
  JobStandart(index);
  gameController->DayLive(1);
}

// Row number - 1 holds education, transport and property. Number 4 gives {6, 3, 2}, which NeedsOf
// reads as DriverLicense, LadaCar and Tent.
JobController::Codes JobController::CodesOf(int32_t number) {
  static constexpr Codes kCodes[] = {{1, 1, 0}, {1, 1, 0}, {2, 2, 2}, {6, 3, 2},
                                     {3, 3, 3}, {4, 3, 3}, {4, 3, 3}, {5, 4, 3},
                                     {5, 4, 4}, {5, 4, 5}, {5, 5, 5}, {5, 6, 5}};
  // Guards the table read. The zero codes returned for 0 or 13 produce an empty Needs, whose met()
  // is true, so an unknown number means no requirements.
  if (number < 1 || number > 12) return {};
  return kCodes[number - 1];
}

// Code c reads slot c - 1 of its ladder, so the order of these arrays is the meaning of the codes
// and must match the tables in TextDraw. Only the named rung is tested: education 4 checks MGY and
// does not ask for School.
JobController::Needs JobController::NeedsOf(Codes codes) const {
  static constexpr bool ThingsController::*kEducations[] = {
      &ThingsController::Nums, &ThingsController::School,  &ThingsController::PTY,
      &ThingsController::MGY,  &ThingsController::Ocsford, &ThingsController::DriverLicense};
  static constexpr bool ThingsController::*kTransports[] = {
      &ThingsController::Sneakers,   &ThingsController::Bike,       &ThingsController::LadaCar,
      &ThingsController::MayBachCar, &ThingsController::Helicopter, &ThingsController::Yacht};
  static constexpr bool ThingsController::*kHomes[] = {
      &ThingsController::Box, &ThingsController::Tent, &ThingsController::Flat,
      &ThingsController::Cottage, &ThingsController::Office};
  Needs needs;
  // Writes without a bounds check; items has three slots and each ladder adds at most one need.
  auto add = [&](const char* ladder, int32_t rung, bool met) {
    needs.items[needs.count++] = {ladder, rung, met};
  };
  // The range test must come before the array read; a code outside it adds no need at all.
  if (codes.education >= 1 && codes.education <= 6)
    add("education", codes.education, Has(kEducations[codes.education - 1]));
  if (codes.transport >= 1 && codes.transport <= 6)
    add("transport", codes.transport, Has(kTransports[codes.transport - 1]));
  // A flat of one's own or a rented one serves alike.
  if (codes.property >= 1 && codes.property <= 5)
    add("home", codes.property, codes.property == 3 ? HasFlat() : Has(kHomes[codes.property - 1]));
  return needs;
}

void JobController::Numbered(int32_t index, int32_t number) {
  JobItem* job = CatalogueShop::Entry(services(), shopJob, index, "JobController.BuyBttn");
  if (!job || !gameController) return;
  const Codes codes = CodesOf(number);
  // A refused job returns before JobValue, the day or any balance is touched.
  if (!NeedsOf(codes).met()) {
    TextDraw(index, codes.education, codes.transport, codes.property);
    return;
  }
  gameController->JobValue = job->name;
  gameController->DayLive(1);
  JobStandart(index);
}

void JobController::BuyBttn1(int32_t index) { Numbered(index, 1); }
void JobController::BuyBttn2(int32_t index) { Numbered(index, 2); }
void JobController::BuyBttn3(int32_t index) { Numbered(index, 3); }
void JobController::BuyBttn4(int32_t index) { Numbered(index, 4); }
void JobController::BuyBttn5(int32_t index) { Numbered(index, 5); }
void JobController::BuyBttn6(int32_t index) { Numbered(index, 6); }
void JobController::BuyBttn7(int32_t index) { Numbered(index, 7); }
void JobController::BuyBttn8(int32_t index) { Numbered(index, 8); }
void JobController::BuyBttn9(int32_t index) { Numbered(index, 9); }
void JobController::BuyBttn10(int32_t index) { Numbered(index, 10); }
void JobController::BuyBttn11(int32_t index) { Numbered(index, 11); }
void JobController::BuyBttn12(int32_t index) { Numbered(index, 12); }

// Does not test the needs itself; that is left to the buttons.
void JobController::JobStandart(int32_t index) {
  const JobItem* job =
      CatalogueShop::Entry(services(), shopJob, index, "JobController.JobStandart");
  if (!job || !gameController) return;
  const JobItem& j = *job;
  // The ranges are written as losses and the draw is negated: a health draw of 0.1 is passed on as
  // -0.1.
  Specifications::AddVital(gameController, methods::healthbar,
                           -services().random().Range(j.minHealth, j.maxHealth));
  Specifications::AddVital(gameController, methods::satietybar,
                           -services().random().Range(j.minSatiety, j.maxSatiety));
  Specifications::AddVital(gameController, methods::moodbar,
                           -services().random().Range(j.minMood, j.maxMood));

  // The range gives the size and the flag gives the sign: a draw of 3 adds 3 bottles with
  // BottlesPlus and takes 3 without it. Money and dollars work the same way.
  const int64_t r = Specifications::RandomBetween(services().random(), j.minBottle, j.maxBottle);
  CatalogueShop::Add(gameController->BottlesValue, j.BottlesPlus ? r : -r);

  const int64_t m = Specifications::RandomBetween(services().random(), j.minMoney, j.maxMoney);
  CatalogueShop::Add(gameController->MoneyValue, j.MoneyPlus ? m : -m);
  // The pay slip always reads "+", also for a job that costs money.
  CatalogueShop(gameController, statusBox)
      .Show(CatalogueShop::Compose("+", m, gameController->CurrencyRUB));

  const int64_t d = Specifications::RandomBetween(services().random(), j.minDollars, j.maxDollars);
  CatalogueShop::Add(gameController->DollarsValue, j.DollarPlus ? d : -d);

  // A risky job is judged by its own odds, not by the meal that shares its position.
  if (j.arrest >= 1 && specifications) specifications->arrestWithOdds(index, j.arrest);
}

// Changes no balance or possession. With codes {2, 2, 2} and nothing owned, FinishSchool, BuyBike
// and BuyTent are shown in turn, and BuyTent remains.
void JobController::TextDraw(int32_t index, int32_t education, int32_t transport,
                             int32_t property) {
  const JobItem* job = CatalogueShop::Entry(services(), shopJob, index, "JobController.TextDraw");
  if (!job || !gameController) return;
  const GameController& g = *gameController;
  CatalogueShop shop(gameController, statusBox, thingsController);

  // Each message replaces the one before; the last one due stays visible.
  if (g.RespectValue < job->respect) shop.Show(g.RespectHavent + platform::ToText(job->respect));

  // Local type that hides JobController::Need within this function; it pairs a possession with the
  // text shown when it is lacking.
  struct Need {
    bool ThingsController::*flag;
    const std::string* message;
  };
  // Holds pointers to the GameController's own strings, so the table is built on each call and
  // cannot be static like those in NeedsOf.
  const Need educations[] = {{&ThingsController::Nums, &g.LearnNumbers},
                             {&ThingsController::School, &g.FinishSchool},
                             {&ThingsController::PTY, &g.FinishPTY},
                             {&ThingsController::MGY, &g.FinishMGY},
                             {&ThingsController::Ocsford, &g.FinishOxford},
                             {&ThingsController::DriverLicense, &g.BuyDriverLicense}};
  const Need transports[] = {{&ThingsController::Sneakers, &g.Sneekers},
                             {&ThingsController::Bike, &g.BuyBike},
                             {&ThingsController::LadaCar, &g.BuyCar},
                             {&ThingsController::MayBachCar, &g.BuyMayBach},
                             {&ThingsController::Helicopter, &g.BuyHelicopter},
                             {&ThingsController::Yacht, &g.BuyYacht}};
  if (education >= 1 && education <= 6 && !Has(educations[education - 1].flag))
    shop.Show(*educations[education - 1].message);
  if (transport >= 1 && transport <= 6 && !Has(transports[transport - 1].flag))
    shop.Show(*transports[transport - 1].message);

  // Home codes follow the order of kHomes in NeedsOf; a new rung has to be added in both places.
  switch (property) {
    case 1:
      if (!Has(&ThingsController::Box)) shop.Show(g.BuyBox);
      break;
    case 2:
      if (!Has(&ThingsController::Tent)) shop.Show(g.BuyTent);
      break;
    case 3:
      if (!HasFlat()) shop.Show(g.BuyApartment);
      break;
    case 4:
      if (!Has(&ThingsController::Cottage)) shop.Show(g.BuyCottage);
      break;
    case 5:
      if (!Has(&ThingsController::Office)) shop.Show(g.BuyOffice);
      break;
    default:
      break;  // no home needed
  }
}

}  // namespace game
