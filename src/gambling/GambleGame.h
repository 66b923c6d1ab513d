// The slot machine: a tap pays the spin price and pulls the handle; the pull sets every reel
// spinning through the game's HandlePulled event; when all three reels rest again the machine
// reads them, shows "Prize: " and the prize, and pays it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace game {

class Row;

// An event whose handlers take no arguments. Handlers are added and removed one at a
// time, by the owner that added them; firing calls each in the order added.
class PullEvent {
 public:
  using Handler = std::function<void()>;
  void Add(const void* owner, Handler handler);
  // Removes the first handler of `owner`; nothing when it has none.
  void Remove(const void* owner);
  void Fire() const;
  size_t size() const { return handlers_.size(); }

 private:
  struct Entry {
    uint64_t serial;
    const void* owner;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  uint64_t nextSerial_ = 0;
};

class GambleGame : public platform::Component {
 public:
  // The game's one pull event, shared by the machine and its reels.
  static PullEvent& HandlePulled(platform::Services& services) {
    return services.Single<PullEvent>();
  }

  int32_t spinPrice = 0;  // MoneyValue must exceed it for a pull; a pull takes it
  platform::Object* statusBox = nullptr;
  std::vector<Row*> rows;  // the three reels, in order
  platform::Object* prizeText = nullptr;
  platform::Object* handle = nullptr;
  int32_t prizeValue = 0;
  bool resultsChecked = false;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Start() override;
  void Update() override;

  void OnMachineClick();
  platform::Routine PullHandle();
  void CheckResults();

  // The prize for three equal symbols, 0 for any other line.
  static int32_t PrizeFor(const std::string& a, const std::string& b, const std::string& c);
  // The winning lines in the order they are tested.
  struct Prize {
    const char* symbol;
    int32_t value;
  };
  static std::span<const Prize> Prizes();

 private:
  // The machine needs exactly its three reels; anything else is a broken scene.
  bool ReelsReady() const;
  bool AllAtRest() const;

  // A pull has been paid for and its stop not yet evaluated: the next evaluation pays the prize.
  bool prizeOwed_ = false;
};

}  // namespace game
