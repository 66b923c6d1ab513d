// The busy frame's workload (src/shells/web/FrameWorkload.h) as a program for node, so that the
// web build's frames can be counted in instructions under callgrind (bench/web's "count" part):
// `streetlife_wasm_frames N` starts the workload and runs N frames of it. Counted once with N
// frames and once with none, the difference over N is what a frame costs; time on a busy
// machine cannot tell apart what this can.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Game.h"
#include "shells/web/FrameWorkload.h"
#include "shells/web/PackedAssets.h"

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : web::kWorkloadFrames;
  std::string error;
  std::unique_ptr<app::Game> game = web::StartFrameWorkload(web::PackedAssets(), error);
  if (!game) {
    std::fprintf(stderr, "streetlife_wasm_frames: %s\n", error.c_str());
    return 1;
  }
  for (int i = 0; i < frames; ++i) game->runtime().Frame(web::kWorkloadFrameSeconds);
  std::printf("%d frames\n", frames);
  return 0;
}
