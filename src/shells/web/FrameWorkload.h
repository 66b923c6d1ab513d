// The frame that the web build and the native build are timed on, so that the two numbers
// compare like with like: a new life in the game scene, a few frames after it began, with every
// per-frame step run in every frame (a settled frame skips them and costs next to nothing, which
// says nothing of either compiler).
#pragma once

#include <memory>
#include <string>

#include "app/Game.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace web {

inline constexpr float kWorkloadFrameSeconds = 1.0f / 60.0f;
// Frames timed in one run: fifty seconds of play at 60 frames a second. Runs are short and many,
// so that the fastest of them (the one a busy machine disturbed least) can stand for the cost.
inline constexpr int kWorkloadFrames = 3000;

// The running game, or null with the reason in `error` (no menu yet, a scene that fails).
inline std::unique_ptr<app::Game> StartFrameWorkload(std::unique_ptr<platform::Assets> assets,
                                                     std::string& error) {
  app::GameOptions options;
  options.assets = std::move(assets);
  options.memoryPrefs = true;
  options.languageCode = "en";
  options.seed = 1;
  std::unique_ptr<app::Game> game;
  try {
    game = std::make_unique<app::Game>(std::move(options));
    app::Runtime& rt = game->runtime();
    for (int i = 0; i < 2; ++i) rt.Frame(kWorkloadFrameSeconds);
    platform::Component* menu = rt.scene() ? rt.scene()->FindComponent("MenuController") : nullptr;
    const platform::OpInfo* start = menu ? menu->type()->FindOperation("StartNewGame") : nullptr;
    if (!start) {
      error = "the first scene has no MenuController.StartNewGame";
      return nullptr;
    }
    if (const platform::Result<platform::Json> started =
            start->invoke(*menu, platform::Json::array());
        !started) {
      error = started.error();
      return nullptr;
    }
    for (int i = 0; i < 5; ++i) rt.Frame(kWorkloadFrameSeconds);
    if (!rt.scene() || rt.scene()->name != "GameScene") {
      error = "StartNewGame did not reach the game scene";
      return nullptr;
    }
    rt.RunEveryStep(true);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  return game;
}

}  // namespace web
